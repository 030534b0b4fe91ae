#pragma once

// A leader line with an arrowhead and an annotation.

#include "KtCmColor.h"
#include "KtDbCurve.h"
#include "KtDbObjectId.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"

class KtDbDimStyleTableRecord;
class KtDbSystemInternals;

/// A path of vertices from an arrowhead (vertex 0) to an annotation (an MText, a tolerance frame
/// or a block reference), straight or fitted by a spline, with a hook line derived from its last
/// segment. Its dimension variables come from its dimension style with per-leader overrides in
/// its "ACAD" extended data. Reads need the leader open for read, changes open for write, except
/// where a line says otherwise.
class PVDATABASE_EXPORT KtDbLeader : public KtDbCurve
{
    KTRX_DECLARE_CLASS(KtDbLeader)
public:
    /// No vertices, no annotation, arrowhead on, straight, in the XY plane at the origin.
    KtDbLeader();
    ~KtDbLeader() override;

    /// Moves every vertex from the leader's plane into plane; no open check.
    virtual Tavo::ErrorStatus setPlane(const KtGePlane &plane);
    virtual KtGeVector3d normal() const;
    virtual int numVertices() const;
    /// The point projected onto the leader's plane is appended; false, nothing appended, when it
    /// equals the last vertex.
    virtual bool appendVertex(const KtGePoint3d &point);
    /// The number of vertices left; no open check.
    virtual int removeLastVertex();
    /// (0, 0, 0) without vertices.
    virtual KtGePoint3d firstVertex() const;
    virtual KtGePoint3d lastVertex() const;
    /// eInvalidIndex, point untouched, for an index outside the vertices.
    virtual Tavo::ErrorStatus vertexAt(int index, KtGePoint3d &point) const;
    /// The point projected onto the plane replaces the vertex; false, nothing changed, for an
    /// index outside the vertices or a point on one of the vertex's neighbours.
    virtual bool setVertexAt(int index, const KtGePoint3d &point);
    /// The arrowhead flag, false while DIMASZ is zero.
    virtual bool hasArrowHead() const;
    virtual void enableArrowHead();
    virtual void disableArrowHead();
    virtual bool hasHookLine() const;
    virtual void setToSplineLeader();
    virtual void setToStraightLeader();
    virtual bool isSplined() const;
    /// No open check.
    virtual KtDbHardPointerId dimensionStyle() const;
    /// No open check.
    virtual void setDimensionStyle(const KtDbHardPointerId &styleId);
    /// The annotation becomes an MText, tolerance frame or block reference of that id (another
    /// class leaves the leader without one); eOk. The leader is not laid out again.
    virtual Tavo::ErrorStatus attachAnnotation(const KtDbObjectId &annotationId);
    /// eNotApplicable when no annotation is attached.
    virtual Tavo::ErrorStatus detachAnnotation();
    virtual KtDbObjectId annotationObjId() const;
    /// Places the last vertex against the annotation: eNotApplicable without annotation or for
    /// one that does not fit the leader's plane, eNullObjectId when it cannot be opened,
    /// eDegenerateGeometry with fewer than two vertices.
    virtual Tavo::ErrorStatus evaluateLeader();
    virtual KtGeVector3d annotationOffset() const;
    virtual Tavo::ErrorStatus setAnnotationOffset(const KtGeVector3d &offset);

    // Effective dimension variables: the override, else the style's, else "Standard"'s.
    virtual double dimasz() const;
    virtual KtCmColor dimclrd() const;
    virtual double dimgap() const;
    virtual KtDb::LineWeight dimlwd() const;
    virtual KtDbObjectId dimldrblk() const;
    virtual bool dimsah() const;
    virtual double dimscale() const;
    virtual int dimtad() const;
    virtual KtDbObjectId dimtxsty() const;
    virtual double dimtxt() const;
    // Overrides of this leader; eOk.
    virtual Tavo::ErrorStatus setDimasz(double value);
    /// Keeps only the colour index.
    virtual Tavo::ErrorStatus setDimclrd(KtCmColor value);
    virtual Tavo::ErrorStatus setDimgap(double value);
    virtual Tavo::ErrorStatus setDimldrblk(KtDbObjectId value);
    /// The arrowhead block of that name, made when it is a built-in one; the lookup's error.
    virtual Tavo::ErrorStatus setDimldrblk(const wchar_t *name);
    virtual Tavo::ErrorStatus setDimlwd(KtDb::LineWeight value);
    virtual Tavo::ErrorStatus setDimsah(bool value);
    virtual Tavo::ErrorStatus setDimscale(double value);
    virtual Tavo::ErrorStatus setDimtad(int value);
    virtual Tavo::ErrorStatus setDimtxsty(KtDbObjectId value);
    virtual Tavo::ErrorStatus setDimtxt(double value);
    /// Does nothing.
    virtual void setDimVars();

    /// The height and width of the annotation's box, as the last layout or load found them.
    double annoHeight() const;
    double annoWidth() const;
    /// Fills record with the style's variables and this leader's overrides.
    void getDimstyleData(KtDbDimStyleTableRecord *record) const;
    /// Stores as overrides every variable of record that differs from the style; eInvalidInput
    /// for a null record.
    Tavo::ErrorStatus setDimstyleData(KtDbDimStyleTableRecord *record);
    /// The same from the record of that id; the open's error as it is.
    Tavo::ErrorStatus setDimstyleData(KtDbObjectId recordId);

    // Reactions to the annotation, whose persistent reactor the leader is.
    void copied(const KtDbObject *object, const KtDbObject *newObject) override;
    void erased(const KtDbObject *object, bool erasing = true) override;
    void goodbye(const KtDbObject *object) override;
    void modified(const KtDbObject *object) override;

    Tavo::ErrorStatus getClassID(GUID *classId) const override;
    Tavo::ErrorStatus setColorIndex(unsigned short index, bool doSubents = true) override;
    /// False for an annotative leader in an ordinary regeneration, which is drawn per viewport.
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    void viewportDraw(KtGiViewportDraw *viewportDraw) override;
    /// True.
    bool isPlanar() const override;
    Tavo::ErrorStatus getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const override;
    /// Every vertex, in order.
    Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &osnapModes,
                                    KtArray<int> &geomIds) const override;
    using KtDbEntity::getGripPoints;
    /// eInvalidInput without index or for a zero offset; moving the last vertex moves the
    /// annotation offset too.
    Tavo::ErrorStatus moveGripPointsAt(const KtArray<int> &indices,
                                       const KtGeVector3d &offset) override;
    using KtDbEntity::moveGripPointsAt;
    /// End, mid, perpendicular and nearest points; eInvalidInput for another mode of a straight
    /// leader, eDegenerateGeometry with fewer than two vertices.
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                     const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                                     const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints) const override;
    using KtDbEntity::getOsnapPoints;
    /// eOutOfRange when no part of the path meets other.
    Tavo::ErrorStatus intersectWith(const KtDbEntity *other, KtDb::Intersect intType,
                                    KtArray<KtGePoint3d> &points, std::intptr_t thisGsMarker = 0,
                                    std::intptr_t otherGsMarker = 0) const override;
    Tavo::ErrorStatus intersectWith(const KtDbEntity *other, KtDb::Intersect intType,
                                    const KtGePlane &projPlane, KtArray<KtGePoint3d> &points,
                                    std::intptr_t thisGsMarker = 0,
                                    std::intptr_t otherGsMarker = 0) const override;
    /// eCannotScaleNonUniformly for a matrix that is not uniformly scaled and orthogonal.
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform) override;
    /// eNotImplementedYet.
    Tavo::ErrorStatus getSpline(KtDbSpline *&spline) const override;

protected:
    explicit KtDbLeader(KtDbSystemInternals *internals);
};
