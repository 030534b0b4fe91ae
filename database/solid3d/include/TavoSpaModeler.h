// The solid modeler module as the database sees it: an object of the loadable module
// "PvSpaModeler.dll" (libPvSpaModeler.so) that owns every modeler entity (body, lump, shell,
// face, edge, vertex, curve). The database keeps only opaque pointers to them and asks the
// module object for everything it needs to know.
#pragma once

#include "KtArray.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <cstdint>
#include <utility>
#include <vector>

class KtCmEntityColor;
class KtDbCurve;
class KtDbDwgFiler;
class KtDbEntity;
class KtDbRegion;
class KtGeCircArc3d;
class KtGeEllipArc3d;
class KtGeExtents3d;
class KtGeMatrix3d;
class KtGePoint2d;
class KtGePoint3d;
class KtGeVector3d;
class KtGiCommonDraw;
class KtGiWorldDraw;
class PvStreamBuf;
class TavoSpaAcisSubEntity;

/// A modeler entity: only the module knows what it is. The kinds below are the same opaque type
/// under the names the callers use.
class TavoSpaEntity;
using TavoSpaBody = TavoSpaEntity;
using TavoSpaLump = TavoSpaEntity;
using TavoSpaShell = TavoSpaEntity;
using TavoSpaFace = TavoSpaEntity;
using TavoSpaEdge = TavoSpaEntity;
using TavoSpaVertex = TavoSpaEntity;
using TavoSpaCurve = TavoSpaEntity;

/// A sub-entity table built by the module from a list of vertices, edges or faces.
class TavoSpaTable;

/// A list of modeler entities; the list does not own them. Lists that the module fills hold
/// pointers into the body unless the operation says the caller owns them.
using TavoSpaEntityList = KtArray<TavoSpaEntity *>;

/// Database entities handed to or made by the module (the caller owns made ones).
using TavoSpaDbEntityArray = KtArray<KtDbEntity *>;

/// The tables of one body in the order vertex (kind 0), edge (kind 1), face (kind 2); the table
/// operations receive the address of the first and a kind (3 releases all three).
using TavoSpaTableGroup = TavoSpaTable *[3];

/// The mesh of one face as the module answers it. Empty per-vertex or per-edge arrays mean
/// "none"; the face list is counts followed by vertex indexes, as the shell drawing takes it.
struct TavoSpaFaceMesh
{
    std::vector<KtGePoint3d> vertices;
    std::vector<std::int32_t> faceList;
    std::vector<KtGeVector3d> vertexNormals;
    std::vector<std::uint8_t> edgeVisibility;
    std::vector<std::int16_t> edgeColors;
};

/// The area description of a planar region, in the plane's own 2D system until
/// transformAreaProperties re-expresses it in the origin and axes given.
struct TavoSpaAreaProperties
{
    double perimeter = 0.0;
    double area = 0.0;
    double centroid[2] = {0.0, 0.0};
    double momentsOfInertia[2] = {0.0, 0.0};
    double productOfInertia = 0.0;
    double extentsMin[2] = {0.0, 0.0};
    double extentsMax[2] = {0.0, 0.0};
};

/// The module object. The database calls it through these slots only; every slot has a
/// default here that answers "nothing" (false, null, an empty list, or eGeneralModelingFailure
/// for operations that build or measure), so a module overrides what it can do.
class PVDATABASE_EXPORT TavoSpaModeler
{
public:
    TavoSpaModeler();
    TavoSpaModeler(const TavoSpaModeler &) = delete;
    TavoSpaModeler &operator=(const TavoSpaModeler &) = delete;
    virtual ~TavoSpaModeler();

    /// Frees a modeler entity made or restored by the module; nothing for null.
    virtual void deleteEntity(TavoSpaEntity *entity);
    /// The curve under an edge (owned by the edge), or null.
    virtual TavoSpaCurve *getEdgeCurve(const TavoSpaEdge *edge);
    /// Removes the faces' and edges' own colours from the body.
    virtual Tavo::ErrorStatus removeSubentColors(TavoSpaBody *body);
    /// Brings a body read from an old file (version 23 or less) up to date.
    virtual Tavo::ErrorStatus processLegacyBody(TavoSpaBody *body);
    /// Appends the body's grip points.
    virtual Tavo::ErrorStatus getGripPoints(const TavoSpaBody *body,
                                            std::vector<KtGePoint3d> &points);
    /// Whether the body is a spline curve with a control frame.
    virtual bool isSplineCurve(const TavoSpaEntity *body);
    /// Whether the curve is a circle, an ellipse or an arc of one.
    virtual bool isEllipticalCurve(const TavoSpaCurve *curve);
    /// Whether the edge has collapsed to a point.
    virtual bool isDegenerateEdge(const TavoSpaEdge *edge);
    /// The point of the edge closest to point.
    virtual Tavo::ErrorStatus getClosestPointOnEdge(const TavoSpaEdge *edge,
                                                    const KtGePoint3d &point, KtGePoint3d &closest);
    /// The centre of a face.
    virtual Tavo::ErrorStatus getFaceCenter(const TavoSpaFace *face, KtGePoint3d &center);
    /// Whether any face or edge of the body has its own colour.
    virtual bool hasSubentColors(const TavoSpaBody *body);
    /// The body's box.
    virtual Tavo::ErrorStatus getExtents(const TavoSpaBody *body, KtGeExtents3d &extents);
    /// Drops the module's record of the changes made since the last call.
    virtual void deleteBulletins();
    /// Whether the body is a solid (or empty) and so may be held by a 3D solid.
    virtual bool isSolidBody(const TavoSpaBody *body);
    /// A box of the three lengths, centred on the origin.
    virtual Tavo::ErrorStatus createBox(double xLength, double yLength, double zLength,
                                        TavoSpaBody *&body);
    /// The modeler's length resolution.
    virtual double getDistanceTolerance();
    /// A wedge of the three lengths.
    virtual Tavo::ErrorStatus createWedge(double xLength, double yLength, double zLength,
                                          TavoSpaBody *&body);
    /// Whether the body holds nothing.
    virtual bool isEmptyBody(const TavoSpaBody *body);
    /// Hands the current colour to the faces of body that show entityColor.
    virtual Tavo::ErrorStatus applyEntityColor(const KtCmEntityColor &current, TavoSpaBody *body,
                                               const KtCmEntityColor &entityColor);
    /// Writes the entities to the file of that name, as text (SAT) or binary. eNotApplicable,
    /// with nothing written, when they have no form of that kind (binary data asked for as text).
    virtual Tavo::ErrorStatus saveEntitiesToFile(const TavoSpaEntityList &entities,
                                                 const wchar_t *fileName, bool text);
    /// Writes the entities into a DWG filer (a file filer's object record, a flat filer's
    /// data-storage stream, an undo or paging filer); arg1 and arg2 are passed as 0.
    /// eNotApplicable, with nothing written, when the filer's form cannot hold them.
    virtual Tavo::ErrorStatus saveEntitiesToFiler(const TavoSpaEntityList &entities,
                                                  KtDbDwgFiler *filer, int arg1, int arg2);
    /// Whether the entity is a body.
    virtual bool isBody(const TavoSpaEntity *entity);
    /// Records colour on the entity.
    virtual Tavo::ErrorStatus attachColor(TavoSpaEntity *entity, const KtCmEntityColor &color,
                                          int option);
    /// Reads the entities of the file of that name into list (the caller owns them).
    /// eMakeMeProxy when the data is of a kind the module cannot read.
    virtual Tavo::ErrorStatus restoreEntitiesFromFile(TavoSpaEntityList &list,
                                                      const wchar_t *fileName, bool text);
    /// Reads the entities from a DWG filer (stream null) or from a stream (filer null) into
    /// list. flag is the caller's idea of the data's form; a module that can tell text from
    /// binary data by its first bytes may ignore it.
    virtual Tavo::ErrorStatus restoreEntitiesFromStream(TavoSpaEntityList &list,
                                                        KtDbDwgFiler *filer, PvStreamBuf *stream,
                                                        bool flag);
    /// The two end points of an edge.
    virtual Tavo::ErrorStatus getEdgeEndPoints(const TavoSpaEdge *edge, KtGePoint3d &start,
                                               KtGePoint3d &end);
    /// Whether the edge is a straight line.
    virtual bool isStraightEdge(const TavoSpaEdge *edge);
    /// The faces an edge bounds.
    virtual Tavo::ErrorStatus getEdgeFaces(const TavoSpaEdge *edge, TavoSpaEntityList &faces);
    /// The perimeter of a region body.
    virtual Tavo::ErrorStatus getPerimeter(const TavoSpaBody *body, double &length);
    /// A deep copy of the entity (the caller owns it).
    virtual Tavo::ErrorStatus copyEntity(const TavoSpaEntity *entity, TavoSpaEntity *&copy);
    /// The version the next writes produce (0: the module's own).
    virtual void setSaveVersion(int version);
    /// Whether the module can write data of that version (ACISOUTVER's numbers).
    virtual bool isValidSaveVersion(int version);
    /// Called once after the module is loaded; false when it cannot work.
    virtual bool initialize();
    /// Called before the module is unloaded.
    virtual void terminate();
    virtual void setDeleteBulletins(bool on);
    virtual bool getDeleteBulletins();
    /// The edges that bound the body's faces.
    virtual Tavo::ErrorStatus getFaceEdgeList(const TavoSpaBody *body, TavoSpaEntityList &edges);
    /// The body's free (wire) edges.
    virtual Tavo::ErrorStatus getWireEdgeList(const TavoSpaBody *body, TavoSpaEntityList &edges);
    /// Draws the body's render mesh at deviation with smoothing; reuse asks for the mesh made
    /// by the last call. False when nothing was drawn.
    virtual bool drawRenderMesh(const TavoSpaBody *body, KtGiWorldDraw *draw, double deviation,
                                int smoothing, bool reuse, double tolerance,
                                const KtCmEntityColor &color, TavoSpaAcisSubEntity *accessor);
    /// Transforms the body in place; on failure the body is as before.
    virtual Tavo::ErrorStatus transformBody(TavoSpaBody *body, const KtGeMatrix3d &matrix);
    virtual Tavo::ErrorStatus createFrustum(double height, double xRadius, double yRadius,
                                            double topXRadius, TavoSpaBody *&body);
    virtual Tavo::ErrorStatus createTorus(double majorRadius, double minorRadius,
                                          TavoSpaBody *&body);
    virtual Tavo::ErrorStatus createSphere(double radius, TavoSpaBody *&body);
    /// The edges of a face.
    virtual Tavo::ErrorStatus getEdgesOfFace(const TavoSpaFace *face, TavoSpaEntityList &edges);
    /// The mass properties of a solid body: inertia is a 3 by 3 tensor, row-major.
    virtual Tavo::ErrorStatus getMassProperties(double &scratchA, double &scratchB, double &volume,
                                                KtGePoint3d &centroid, double inertia[9],
                                                double principalMoments[3],
                                                KtGeVector3d principalAxes[3], KtGePoint3d &lower,
                                                KtGePoint3d &upper, const TavoSpaBody *body);
    virtual Tavo::ErrorStatus createPyramid(int sides, double height, double xRadius,
                                            double yRadius, double topRadius, TavoSpaBody *&body);
    /// Topology walk: null where there is no such entity.
    virtual TavoSpaLump *getFirstLump(const TavoSpaBody *body);
    virtual TavoSpaLump *getShellLump(const TavoSpaShell *shell);
    virtual TavoSpaFace *getFirstFace(const TavoSpaShell *shell);
    virtual TavoSpaFace *getNextFace(const TavoSpaFace *face);
    virtual TavoSpaShell *getFaceShell(const TavoSpaFace *face);
    virtual TavoSpaShell *getNextShell(const TavoSpaShell *shell);
    virtual TavoSpaShell *getFirstShell(const TavoSpaLump *lump);
    virtual TavoSpaLump *getNextLump(const TavoSpaLump *lump);
    /// Whether the edge has a curve under it.
    virtual bool hasEdgeGeometry(const TavoSpaEdge *edge);
    /// Sets the module's drawing option and answers the value it had.
    virtual int swapOption(int value);
    /// The entity's own colour; false when it has none.
    virtual bool getColor(const TavoSpaEntity *entity, KtCmEntityColor &color);
    /// The silhouette edges of a face seen from location toward target (the caller owns them):
    /// the number of edges, 0 for none, -1 when no silhouette can be made.
    virtual int getFaceSilhouette(const TavoSpaFace *face, const KtGePoint3d &location,
                                  const KtGePoint3d &target, bool perspective,
                                  TavoSpaEntityList &edges);
    /// Whether a silhouette stays valid under the matrix.
    virtual bool keepsSilhouette(const KtGeMatrix3d &matrix);
    /// The isolines of a face in u and v for the isoline count; false when it has none.
    virtual bool getFaceIsolineCounts(const TavoSpaFace *face, int count, int &uCount, int &vCount);
    /// The isoline edges of a face (the caller owns them): their number, 0 for none, -1 when
    /// the isolines cannot be made.
    virtual int getFaceIsolines(const TavoSpaFace *face, int uCount, int vCount,
                                TavoSpaEntityList &isolines);
    /// Whether the edge is not drawn.
    virtual bool isEdgeSkipped(const TavoSpaEdge *edge);
    virtual bool isLinearEdge(const TavoSpaEdge *edge);
    /// The edge's curve when it is circular or elliptical, else null.
    virtual TavoSpaCurve *getEllipticalEdgeCurve(const TavoSpaEdge *edge);
    virtual Tavo::ErrorStatus getLineEdgeData(const TavoSpaEdge *edge, KtGePoint3d &start,
                                              KtGePoint3d &end);
    /// Three points of the full circle of a closed circular edge.
    virtual Tavo::ErrorStatus getCircleEdgeData(const TavoSpaEdge *edge, KtGePoint3d &first,
                                                KtGePoint3d &second, KtGePoint3d &third);
    /// Start, middle and end point of an arc edge.
    virtual Tavo::ErrorStatus getArcEdgeData(const TavoSpaEdge *edge, KtGePoint3d &start,
                                             KtGePoint3d &middle, KtGePoint3d &end);
    virtual bool isClosedEdge(const TavoSpaEdge *edge);
    virtual Tavo::ErrorStatus getEdgeParamRange(const TavoSpaEdge *edge, double &start,
                                                double &end);
    /// The number of points of a tessellation of the edge between the parameters at
    /// deviation, at most maxPoints.
    virtual Tavo::ErrorStatus getEdgePointCount(const TavoSpaEdge *edge, double start, double end,
                                                double deviation, int maxPoints, int &count);
    /// count points of the edge between the parameters (a module that keeps the edge's
    /// points answers those).
    virtual Tavo::ErrorStatus getEdgePoints(const TavoSpaEdge *edge, double start, double end,
                                            int count, std::vector<KtGePoint3d> &points);
    /// Point index of a spline's control frame.
    virtual Tavo::ErrorStatus getControlFrame(const TavoSpaEntity *body, int index,
                                              KtGePoint3d &point);
    virtual int getControlFrameCount(const TavoSpaEntity *body);
    /// Releases the table of kind (3: all three) and clears it in the group.
    virtual void releaseSubentTables(TavoSpaTable **group, int kind);
    /// Entry index (from 0) of the table of kind, or null.
    virtual TavoSpaEntity *getSubentByIndex(TavoSpaTable **group, int kind, std::int64_t index);
    virtual bool isVertex(const TavoSpaEntity *entity);
    virtual bool isEdge(const TavoSpaEntity *entity);
    virtual bool isFace(const TavoSpaEntity *entity);
    /// The index (from 0) of entity in the table of kind; -2 when it is not there.
    virtual std::int64_t findSubentIndex(TavoSpaTable **group, int kind,
                                         const TavoSpaEntity *entity);
    virtual Tavo::ErrorStatus getVertexList(const TavoSpaBody *body, TavoSpaEntityList &vertices,
                                            int option);
    /// A table of the list's entities (the caller releases it with releaseSubentTables).
    virtual TavoSpaTable *buildSubentTable(const TavoSpaEntityList &list);
    virtual Tavo::ErrorStatus getEdgeList(const TavoSpaBody *body, TavoSpaEntityList &edges,
                                          int option);
    virtual Tavo::ErrorStatus getFaceList(const TavoSpaBody *body, TavoSpaEntityList &faces,
                                          int option);
    /// The body's own transform; false when it has none.
    virtual bool getBodyTransform(const TavoSpaBody *body, KtGeMatrix3d &transform);
    /// The mesh of a face for the regeneration type.
    virtual Tavo::ErrorStatus getFaceMesh(const TavoSpaFace *face, int regenType,
                                          TavoSpaAcisSubEntity *accessor,
                                          const KtCmEntityColor &color, TavoSpaFaceMesh &mesh);
    /// Whether the edge wires must be made again after the matrix (instead of transformed).
    virtual bool needsWireRegen(const KtGeMatrix3d &matrix);
    /// Boolean of two bodies (operation 0 union, 1 intersection, 2 subtraction); on success the
    /// result is body and other is consumed (null).
    virtual Tavo::ErrorStatus booleanOperation(TavoSpaBody *&other, TavoSpaBody *&body,
                                               int operation);
    /// Whether the body is a region (planar faces only).
    virtual bool isRegion(const TavoSpaBody *body);
    /// Sweeps the region body in place along the path's wire body.
    virtual Tavo::ErrorStatus sweepRegionAlongPath(TavoSpaBody *&body, const TavoSpaBody *path,
                                                   int option, int flags, double taperAngle);
    /// A solid body made by extruding the region.
    virtual Tavo::ErrorStatus extrudeRegion(const KtDbRegion *region, double height,
                                            double taperAngle, TavoSpaBody *&body);
    /// Tells the module that a region now holds the body.
    virtual void adoptBody(TavoSpaBody *body);
    virtual Tavo::ErrorStatus getArea(const TavoSpaBody *body, double &area);
    virtual Tavo::ErrorStatus getAreaProperties(TavoSpaAreaProperties &properties,
                                                const TavoSpaBody *body);
    virtual Tavo::ErrorStatus transformAreaProperties(TavoSpaAreaProperties &properties,
                                                      const KtGePoint3d &origin,
                                                      const KtGeVector3d &xAxis,
                                                      const KtGeVector3d &yAxis);
    /// A point and the normal of a region body's plane.
    virtual Tavo::ErrorStatus getPlane(const TavoSpaBody *body, KtGePoint3d &point,
                                       KtGeVector3d &normal);
    /// Whether the face is single-sided.
    virtual bool getFaceSidedness(const TavoSpaFace *face);
    /// Builders for the hidden-line views. Kind 0 makes the edge of the arc; kind 2 (a closed
    /// curve) its edge and the region it bounds. The answer is the number of bodies made,
    /// written to edge and region (null where none was made); the caller owns them.
    virtual int createCircleArcEdgeOrRegion(const KtGeCircArc3d &arc, const KtCmEntityColor &color,
                                            int kind, TavoSpaBody *&edge, TavoSpaBody *&region);
    virtual int createEllipseEdgeOrRegion(const KtGeEllipArc3d &arc, const KtCmEntityColor &color,
                                          int kind, TavoSpaBody *&edge, TavoSpaBody *&region);
    /// Kind 0 appends one edge of the open chain of points to edges, kind 1 one region of the
    /// closed chain to regions. forHide marks a hatch pattern line.
    virtual int createPolylineEdgeOrRegion(int count, const KtGePoint3d *points,
                                           const KtCmEntityColor &color, int kind,
                                           TavoSpaEntityList &edges, TavoSpaEntityList &regions,
                                           bool forHide);
    /// Gives a face (type 1) or an edge (type 2) its own colour.
    virtual Tavo::ErrorStatus setFaceColor(TavoSpaEntity *subentity, int type,
                                           const KtCmEntityColor &color);
    /// Sweeps the profile along the path; the result replaces profile.
    virtual Tavo::ErrorStatus sweep(TavoSpaBody *&profile, TavoSpaBody *path, int option,
                                    const KtGePoint3d &pointA, const KtGePoint3d &pointB,
                                    const KtGePoint3d &profilePoint, const KtGeMatrix3d &matrix,
                                    bool solid, double valueA, double valueB, double valueC);
    /// Lofts through the section bodies along the guides and path (either may be absent);
    /// loftData is the caller's option record.
    virtual Tavo::ErrorStatus loft(const TavoSpaEntityList &sections,
                                   const TavoSpaEntityList &guides, const TavoSpaBody *path,
                                   const void *loftData, int option, int flags, TavoSpaBody *&body);
    /// Revolves body in place about the axis; badAxis tells an axis the profile crosses.
    virtual Tavo::ErrorStatus revolve(TavoSpaBody *&body, const KtGePoint3d &axisPoint,
                                      const KtGeVector3d &axisDirection, bool &badAxis, int option,
                                      double angle, double startAngle, double draftAngle,
                                      double twistAngle, int flags);
    /// Slices the body by the plane through point with normal.
    virtual Tavo::ErrorStatus sliceBody(TavoSpaBody *body, const KtGePoint3d &point,
                                        const KtGeVector3d &normal);
    /// A wire body of a curve entity.
    virtual Tavo::ErrorStatus makeBodyWireFromEntity(TavoSpaBody *&body, const KtDbEntity *entity);
    /// A modeler entity of a database entity.
    virtual Tavo::ErrorStatus makeModelerEntityFromEntity(TavoSpaEntity *&modelerEntity,
                                                          const KtDbEntity *entity);
    /// A database entity (region, body or 3D solid, or a curve of an edge) of a modeler entity.
    virtual Tavo::ErrorStatus makeEntityFromModelerEntity(KtDbEntity *&entity,
                                                          const TavoSpaEntity *modelerEntity,
                                                          const KtGeVector3d &normal, bool flag);
    virtual Tavo::ErrorStatus makeRegionFromEntity(KtDbRegion *&region, const KtDbEntity *entity);
    /// Regions of the closed loops among the curves (the caller owns them).
    virtual Tavo::ErrorStatus makeRegionsFromEntities(TavoSpaDbEntityArray &regions,
                                                      const TavoSpaDbEntityArray &curves, int flag);
    virtual bool isPlanarFace(const TavoSpaEntity *entity);
    /// A body holding a copy of the face (the caller owns it).
    virtual Tavo::ErrorStatus makeBodyFromFace(const TavoSpaFace *face, TavoSpaBody *&body);
    virtual Tavo::ErrorStatus imprint(TavoSpaBody *body, TavoSpaEntity *tool);
    virtual Tavo::ErrorStatus cleanBody(TavoSpaBody *body);
    /// The face editing operations take the public entity whose body they change; an empty
    /// face list means all faces where the operation allows it.
    virtual Tavo::ErrorStatus offsetFaces(KtDbEntity *entity, const TavoSpaEntityList &faces,
                                          double distance);
    virtual Tavo::ErrorStatus shellBody(KtDbEntity *entity, const TavoSpaEntityList &faces,
                                        double thickness);
    virtual Tavo::ErrorStatus taperFaces(KtDbEntity *entity, const TavoSpaEntityList &faces,
                                         const KtGePoint3d &basePoint,
                                         const KtGeVector3d &draftVector, double angle);
    virtual Tavo::ErrorStatus removeFaces(KtDbEntity *entity, const TavoSpaEntityList &faces);
    virtual Tavo::ErrorStatus transformFaces(KtDbEntity *entity, const TavoSpaEntityList &faces,
                                             const KtGeMatrix3d &matrix);
    /// Splits the entity's body into its lumps; the new entities go to newEntities.
    virtual Tavo::ErrorStatus separateBody(KtDbEntity *entity, TavoSpaDbEntityArray &newEntities);
    virtual Tavo::ErrorStatus extrudeFaces(KtDbEntity *entity, const TavoSpaEntityList &faces,
                                           double height, double taperAngle);
    virtual Tavo::ErrorStatus extrudeFacesAlongPath(KtDbEntity *entity,
                                                    const TavoSpaEntityList &faces,
                                                    const TavoSpaBody *path);
    /// The hidden-line image of the bodies and curves seen from eye toward target, drawn into
    /// draw; entities pairs each database entity with its matrix.
    virtual Tavo::ErrorStatus computeHiddenLines(
            const TavoSpaEntityList &bodies, const TavoSpaEntityList &curves,
            const std::vector<std::pair<const KtDbEntity *, const KtGeMatrix3d *>> &entities,
            const KtGePoint3d &eye, const KtGePoint3d &target, double deviation,
            KtGiWorldDraw *draw, bool flag);
    /// Centre, normal, major axis, radius ratio and the parameter range of an elliptical curve.
    virtual Tavo::ErrorStatus getEllipseData(const TavoSpaCurve *curve, KtGePoint3d &center,
                                             KtGeVector3d &normal, KtGeVector3d &majorAxis,
                                             double &radiusRatio, double &startParam,
                                             double &endParam);
};

/// The entry "createTavoSpaModeler" of the module file: a new module object, or null.
extern "C" {
typedef TavoSpaModeler *(*PvCreateTavoSpaModelerProc)();
}
