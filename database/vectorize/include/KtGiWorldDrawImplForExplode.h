// The vectorisers that break what a drawable draws into new, simple database entities.
#pragma once

#include "KtArray.h"
#include "KtCmColor.h"
#include "KtDbObjectId.h"
#include "KtGeVector3d.h"
#include "KtGiBaseVectorizer.h"
#include "KtGiGeometrySimplifier.h"
#include "TavoErrorStatus.h"

#include <cstddef>
#include <list>

class KtDbDatabase;
class KtDbEntity;
class KtDbPolyFaceMesh;
class KtDbSolid;
class KtDbSpline;
class KtGeNurbCurve3d;
class KtRxObject;

/// Turns every drawing call of one drawable into new entities that belong to no database:
/// polylines become lines and polylines, polygons solids, circles and arcs circles and arcs,
/// meshes and shells polygon or polyface meshes, styled text text, nested entities transformed
/// copies. The entities are the vectoriser's until getEntityArray hands them out; it never
/// deletes one it handed out. One vectoriser serves one explode.
class PVDATABASE_EXPORT KtGiWorldDrawImplForExplode : public KtGiBaseVectorizer,
                                                      public KtGiGeometrySimplifier
{
public:
    /// A drawing context of its own; styled text let through.
    KtGiWorldDrawImplForExplode();
    /// Frees the list, never the entities in it.
    ~KtGiWorldDrawImplForExplode() override;

    /// Draws entity into this vectoriser and appends the new entities after the array's
    /// elements. eOk when the array grew, else eCannotExplodeEntity.
    Tavo::ErrorStatus explode(const KtDbEntity *entity, KtArray<KtRxObject *> &entitySet);
    /// Appends every entity made, in order; the list stays as it is.
    void getEntityArray(KtArray<KtRxObject *> &entitySet) const;
    /// The database of the drawing context.
    KtDbDatabase *getDatabase() const;

    /// worldDraw, and viewportDraw when that answers false; answers worldDraw's answer.
    virtual bool worldDrawEntity(const KtDbEntity *entity);

    // Conveyor operations that make entities; conveyor geometry is in world coordinates.
    /// A circle of the current thickness; the extrusion is ignored.
    void circleProc(const KtGePoint3d &center, double radius, const KtGeVector3d &normal,
                    const KtGeVector3d *extrusion) override;
    /// The circle through the three points.
    void circleProc(const KtGePoint3d &first, const KtGePoint3d &second, const KtGePoint3d &third,
                    const KtGeVector3d *extrusion) override;
    /// An arc, and for sector and chord arcs a solid hatch after it; nothing when an
    /// extrusion is given.
    void circularArcProc(const KtGePoint3d &center, double radius, const KtGeVector3d &normal,
                         const KtGeVector3d &startVector, double sweepAngle, KtGiArcType arcType,
                         const KtGeVector3d *extrusion) override;
    /// The arc through the three points, then as the centre form.
    void circularArcProc(const KtGePoint3d &start, const KtGePoint3d &point, const KtGePoint3d &end,
                         KtGiArcType arcType, const KtGeVector3d *extrusion) override;
    /// A polygon mesh, or a polyface mesh when the faces carry colours, layers, visibility,
    /// materials or mappers. Nothing above 32766 rows or columns.
    void meshProc(int rows, int columns, const KtGePoint3d *vertices, const KtGiEdgeData *edgeData,
                  const KtGiFaceData *faceData, const KtGiVertexData *vertexData) override;
    /// A polyface mesh with a face record per facet. Nothing above 32766 vertices.
    void shellProc(int vertexCount, const KtGePoint3d *vertices, int faceListSize,
                   const int *faceList, const KtGiEdgeData *edgeData, const KtGiFaceData *faceData,
                   const KtGiVertexData *vertexData) override;
    /// A single-line text on a matching text style record.
    void textProc(const KtGePoint3d &position, const KtGeVector3d &u, const KtGeVector3d &v,
                  const wchar_t *text, int length, bool raw, const KtGiTextStyle *style,
                  const KtGeVector3d *extrusion) override;
    /// A multiline text whose contents begin with the style's font, width and decorations.
    virtual void mtextProc(const KtGePoint3d &position, const KtGeVector3d &u,
                           const KtGeVector3d &v, const wchar_t *text, int length, bool raw,
                           const KtGiTextStyle *style, const KtGeVector3d *extrusion);
    /// The solid of makeShell, when there is one.
    virtual void shellOut(int count, const KtGePoint3d *points);
    /// The spline of makeNurbs, when there is one.
    virtual void nurbsOut(const KtGeNurbCurve3d &curve);
    /// The entity of the general polyline maker, when there is one.
    virtual void polylineOut(int count, const KtGePoint3d *points);
    /// One face record of the current mesh; the normal is ignored.
    void facetOut(const int *face, const int *edgeIndices, const KtGeVector3d *normal) override;
    /// Appends entity unchanged.
    virtual void addTransformedCopy(KtDbEntity *entity);

    /// kKtGiForExplode.
    KtGiRegenType regenType() const override;

    // World geometry.
    /// The circle, under the model transform.
    bool circle(const KtGePoint3d &center, double radius,
                const KtGeVector3d &normal) const override;
    bool circle(const KtGePoint3d &first, const KtGePoint3d &second,
                const KtGePoint3d &third) const override;
    /// The arc (and the hatch of a sector or chord), under the model transform.
    bool circularArc(const KtGePoint3d &center, double radius, const KtGeVector3d &normal,
                     const KtGeVector3d &startVector, double sweepAngle,
                     KtGiArcType arcType = kKtGiArcSimple) const override;
    bool circularArc(const KtGePoint3d &start, const KtGePoint3d &point, const KtGePoint3d &end,
                     KtGiArcType arcType = kKtGiArcSimple) const override;
    /// Marker 1: a lightweight polyline (or a 3D polyline off a plane); any other: a line, a
    /// 2D polyline or a 3D polyline. false for fewer than two points.
    bool polyline(std::uint32_t count, const KtGePoint3d *points,
                  const KtGeVector3d *normal = nullptr,
                  std::int64_t subEntityMarker = -1) const override;
    /// Every point as a zero-length polyline.
    bool polypoint(std::uint32_t count, const KtGePoint3d *points,
                   const KtGeVector3d *normals = nullptr,
                   const std::int64_t *subEntityMarkers = nullptr) const override;
    /// Three or four points: a solid.
    bool polygon(std::uint32_t count, const KtGePoint3d *points) const override;
    /// The mesh of meshProc, under the model transform.
    bool mesh(std::uint32_t rows, std::uint32_t columns, const KtGePoint3d *vertices,
              const KtGiEdgeData *edgeData = nullptr, const KtGiFaceData *faceData = nullptr,
              const KtGiVertexData *vertexData = nullptr,
              bool autoGenerateNormals = true) const override;
    /// shellProc; the extended data and the last flag are ignored.
    bool shell(std::uint32_t vertexCount, const KtGePoint3d *vertices, std::uint32_t faceListSize,
               const int *faceList, const KtGiEdgeData *edgeData = nullptr,
               const KtGiFaceData *faceData = nullptr, const KtGiVertexData *vertexData = nullptr,
               const resbuf *xdata = nullptr, bool autoGenerateNormals = true) const override;
    bool xline(const KtGePoint3d &first, const KtGePoint3d &second) const override;
    bool ray(const KtGePoint3d &base, const KtGePoint3d &second) const override;
    /// The whole polyline (first segment 0, count 0) as a copy; other ranges draw nothing.
    bool pline(const KtDbPolyline &polyline, std::uint32_t fromIndex = 0,
               std::uint32_t segmentCount = 0) const override;
    /// A nested entity as a transformed copy, else as its exploded pieces; any other drawable
    /// draws itself here. Answers true.
    bool draw(KtGiDrawable *drawable) const override;
    using KtGiBaseVectorizer::pushModelTransform;
    /// Pushes the current top times transform, so that nested transforms compose as they do on
    /// display (a multiple insert pushes each cell's offset inside its block transform); true.
    bool pushModelTransform(const KtGeMatrix3d &transform) override;
    /// Exploded geometry is never clipped: true.
    bool pushClipBoundary(KtGiClipBoundary *boundary) override;
    void popClipBoundary() override;

    /// Transforms entity by the model transform when transform is set and the transform is not
    /// the identity (a transformed copy in its place when it cannot be transformed itself;
    /// dropped when neither works), gives it the current traits and appends it.
    void addEntity(KtDbEntity *entity, bool transform);
    /// Layer, colour index, linetype, linetype scale, lineweight and plot style of the current
    /// traits.
    void setCurrTraitsTo(KtDbEntity *entity);
    /// A text style record of the database for style: by name, else one of the same vertical,
    /// backward and upside-down flags, else a new "EXPLODED<n>" with the first free n. The null
    /// id when the table cannot be opened or the new record cannot be added.
    KtDbObjectId acceptableStyleRecordForDbText(const KtGiTextStyle &style);

protected:
    /// Gives entity the current traits and appends it, without a model transform.
    void appendWithTraits(KtDbEntity *entity);

    /// The number of entities made so far.
    std::size_t entityCount() const { return m_entities.size(); }

    /// Applies the model transform to the entities made from index first on, as addEntity does.
    void transformEntitiesFrom(std::size_t first);

    /// Closed when the last point repeats the first; a lightweight polyline in a plane, else a
    /// 3D polyline. Null for fewer than two points.
    KtDbEntity *makePolyline(int count, const KtGePoint3d *points);
    /// A line for two points; a 2D polyline in a plane, else a 3D polyline. The normal is not
    /// used.
    KtDbEntity *makePolyline(int count, const KtGePoint3d *points, const KtGeVector3d *normal);
    /// A solid of three or four points with the face normal; null for other counts.
    KtDbSolid *makePolygon(int count, const KtGePoint3d *points);
    KtDbSolid *makeShell(int count, const KtGePoint3d *points);
    /// A spline with the curve's fit data, else with its definition data; null without
    /// control points.
    KtDbSpline *makeNurbs(const KtGeNurbCurve3d &curve);
    void makeCircle(const KtGePoint3d &center, double radius, const KtGeVector3d &normal);

    KtGiWorldDrawImplForExplode *self() const
    {
        return const_cast<KtGiWorldDrawImplForExplode *>(this);
    }

private:
    KtDbEntity *make3dPolyline(int count, const KtGePoint3d *points, bool closed);

    std::list<KtDbEntity *> m_entities;
    const KtGiEdgeData *m_pCurrentEdgeData = nullptr;
    KtDbPolyFaceMesh *m_pCurrentMesh = nullptr;
};

/// Draws the save form of the entity (R12): no lightweight polylines, lines for rays and
/// xlines, point lists for elliptical arcs and NURBS curves.
class PVDATABASE_EXPORT KtGiWorldDrawImplForExplodeAsR12 : public KtGiWorldDrawImplForExplode
{
public:
    /// The entity's saveAs with save type 1; its answer.
    bool worldDrawEntity(const KtDbEntity *entity) override;
    /// Nothing: a lightweight polyline is never copied.
    bool pline(const KtDbPolyline &polyline, std::uint32_t fromIndex = 0,
               std::uint32_t segmentCount = 0) const override;
    /// As ray.
    bool xline(const KtGePoint3d &first, const KtGePoint3d &second) const override;
    /// A zero-length line at base; true.
    bool ray(const KtGePoint3d &base, const KtGePoint3d &second) const override;
    /// Sampled points through drawTypedArc.
    void ellipArcProc(const KtGeEllipArc3d &arc, const KtGePoint3d *endPoints, KtGiArcType arcType,
                      const KtGeVector3d *extrusion) override;
    /// Sampled points through polylineProc.
    void nurbsProc(const KtGeNurbCurve3d &curve) override;
};

/// Explodes an entity whose picture is a block of other entities: nested copies that lie on
/// layer 0 or take a property ByBlock get the exploded entity's, resolved through its layer
/// where its own is ByLayer.
class PVDATABASE_EXPORT KtGiWorldDrawImplForExplodeBlockRefGeometry
    : public KtGiWorldDrawImplForExplode
{
public:
    /// Attribute definitions are skipped; true.
    bool draw(KtGiDrawable *drawable) const override;
    /// Records the entity's layer, linetype, lineweight, material and colour and its database's
    /// layer 0 and ByBlock and ByLayer records, then the base's.
    std::uint32_t setAttributes(KtGiDrawable *drawable) override;
    /// Resolves the copy's properties, then appends it.
    void addTransformedCopy(KtDbEntity *entity) override;

    /// Layer 0 and the ByBlock linetype, lineweight, material and colour become the owner's.
    void setCurrTraitsTo(KtDbEntity *entity);

private:
    KtDbObjectId m_ownerLayer;
    KtDbObjectId m_ownerLinetype;
    KtDbObjectId m_ownerMaterial;
    KtDb::LineWeight m_ownerLineWeight = static_cast<KtDb::LineWeight>(-3);
    KtCmColor m_ownerColor;
    KtDbObjectId m_layerZero;
    KtDbObjectId m_byBlockLinetype;
    KtDbObjectId m_byLayerLinetype;
    KtDbObjectId m_byBlockMaterial;
    KtDbObjectId m_byLayerMaterial;
};

/// The block-reference explode for dimensions: the definition points are left out.
class PVDATABASE_EXPORT KtGiWorldDrawImplForExplodeDimension
    : public KtGiWorldDrawImplForExplodeBlockRefGeometry
{
public:
    /// Points (exactly KtDbPoint) are skipped; true.
    bool draw(KtGiDrawable *drawable) const override;
};

/// The explode of leaders: NURBS curves become splines with their definition.
class PVDATABASE_EXPORT KtGiWorldDrawImplForExplodeLeader : public KtGiWorldDrawImplForExplode
{
public:
    /// The spline of makeSpline, under the model transform.
    void nurbs(const KtGeNurbCurve3d &curve);
    /// A spline with the curve's degree, flags, control points, full knot vector and weights.
    KtDbSpline *makeSpline(const KtGeNurbCurve3d &curve);
};

/// The explode of hatches: each shell facet becomes a solid.
class PVDATABASE_EXPORT KtGiWorldDrawImplForExplodeHatch : public KtGiWorldDrawImplForExplode
{
public:
    /// Every facet to facetOut; no mesh, no vertex limit.
    void shellProc(int vertexCount, const KtGePoint3d *vertices, int faceListSize,
                   const int *faceList, const KtGiEdgeData *edgeData, const KtGiFaceData *faceData,
                   const KtGiVertexData *vertexData) override;
    /// A solid of a facet of three or four vertices.
    void facetOut(const int *face, const int *edgeIndices, const KtGeVector3d *normal) override;
    /// The given normal, else the face normal; null for counts other than 3 and 4.
    KtDbSolid *makePolygon(int count, const KtGePoint3d *points, const KtGeVector3d *normal);
};

/// The normal of the polygon p[0..n-1] from the summed cross products
/// (p[i] - p[0]) x (p[i-1] - p[0]): counter-clockwise seen from +Z gives -Z.
template <class PointArray>
KtGeVector3d ktGiSquareValues(int n, const PointArray &p, KtGeVector3d &opposite)
{
    KtGeVector3d along(0.0, 0.0, 0.0);
    opposite.set(0.0, 0.0, 0.0);
    for (int i = 2; i < n; ++i) {
        const KtGeVector3d c = (p[i] - p[0]).crossProduct(p[i - 1] - p[0]);
        if (c.dotProduct(along) >= 0.0)
            along += c;
        else
            opposite += c;
    }
    return along;
}

template <class PointArray> KtGeVector3d ktGiFaceNormal(int n, const PointArray &p)
{
    KtGeVector3d opposite;
    KtGeVector3d sum = ktGiSquareValues(n, p, opposite);
    sum += opposite;
    if (sum.length() > 0.0)
        return sum.normal();
    if (opposite.length() > 0.0)
        return opposite.normal();
    return opposite;
}

/// The entity base's explode drawer: an explode vectoriser for entity.
PVDATABASE_EXPORT Tavo::ErrorStatus ktgiExplodeEntity(const KtDbEntity *entity,
                                                      KtArray<KtRxObject *> &entitySet);
/// Installs ktgiExplodeEntity as the entity base's explode drawer.
PVDATABASE_EXPORT void ktgiExplodeStartUp();
/// Withdraws what ktgiExplodeStartUp installed.
PVDATABASE_EXPORT void ktgiExplodeShutDown();
