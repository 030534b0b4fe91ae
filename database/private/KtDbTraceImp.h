#pragma once

// Not public: the data and the work of the trace and the 2D solid.

#include "KtDbEntityImp.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"

/// Four corners in world coordinates, and a thickness and a normal kept only while they differ
/// from 0 and (0, 0, 1). The outline runs through the corners 0, 1, 3, 2.
class PVDATABASE_EXPORT KtDbTraceImp : public KtDbEntityImp
{
public:
    explicit KtDbTraceImp(KtDbObject *facade);
    KtDbTraceImp(KtDbObject *facade, const KtGePoint3d &pt0, const KtGePoint3d &pt1,
                 const KtGePoint3d &pt2, const KtGePoint3d &pt3);
    ~KtDbTraceImp() override;

    Tavo::ErrorStatus getPointAt(unsigned short index, KtGePoint3d &point) const;
    Tavo::ErrorStatus setPointAt(unsigned short index, const KtGePoint3d &point);

    void setEDThickness(double thickness) { storeOptionalThickness(thickness); }

    double getEDThickness() const { return optionalThickness(); }

    double thickness() const override { return getEDThickness(); }

    virtual Tavo::ErrorStatus setThickness(double thickness);

    void setNormalVector(const KtGeVector3d &normal) { storeOptionalNormal(normal); }

    KtGeVector3d getNormalVector() const { return optionalNormal(); }

    /// The corners, taken as points in the plane of the normal, into world coordinates.
    void toWcsPoints();
    /// Corner index in the plane of the normal.
    KtGePoint3d ocsPoints(unsigned short index) const;

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields_R12(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields_R12(KtDbDxfFiler *filer) const override;
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    /// Shells with edge markers and visibilities, filled when seen along the normal.
    void viewportDraw(KtGiViewportDraw *viewportDraw) override;
    Tavo::ErrorStatus getClassID(_GUID *classId) const override;

    /// Never casts or receives shadows.
    bool castShadows() const override { return false; }

    bool receiveShadows() const override { return false; }

    /// The outline 0, 1, 3, 2 against other; the trace itself is never extended.
    Tavo::ErrorStatus intersectWith(const KtDbEntity *thisEntity, const KtDbEntity *other,
                                    KtDb::Intersect intType, int thisExtend, int otherExtend,
                                    KtArray<KtGePoint3d> &points, std::intptr_t thisGsMarker,
                                    std::intptr_t otherGsMarker) const override;
    Tavo::ErrorStatus intersectWith(const KtDbEntity *thisEntity, const KtDbEntity *other,
                                    KtDb::Intersect intType, int thisExtend, int otherExtend,
                                    const KtGePlane &projPlane, KtArray<KtGePoint3d> &points,
                                    std::intptr_t thisGsMarker, std::intptr_t otherGsMarker,
                                    bool projected) const override;
    /// The snap points of the edge the marker names (0 to 3 the outline, 4 to 7 its raised
    /// copy and 8 to 11 the upright edges of a thick trace).
    virtual Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode mode, std::intptr_t marker,
                                             const KtGePoint3d &pickPoint,
                                             const KtGePoint3d &lastPoint,
                                             const KtGeMatrix3d &viewXform,
                                             KtArray<KtGePoint3d> &snapPoints) const;

    Tavo::ErrorStatus getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const;
    Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints) const;
    Tavo::ErrorStatus moveGripPointsAt(const KtArray<int> &indices,
                                       const KtGeVector3d &offset) override;
    virtual Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform);
    void list() const override;

protected:
    /// The extents pass: the box of the corners and, when thick, of their raised copies.
    void reportExtents(KtGiWorldDraw *worldDraw) const;
    /// The corner moved along the normal by the thickness.
    KtGePoint3d raised(int index) const;
    /// The database the drawing uses: the entity's own, else the draw context's.
    KtDbDatabase *drawDatabase(KtGiWorldDraw *worldDraw) const;
    /// The outline walk shared by both intersection forms; projPlane may be null.
    Tavo::ErrorStatus outlineIntersectWith(const KtDbEntity *other, KtDb::Intersect intType,
                                           const KtGePlane *projPlane, KtArray<KtGePoint3d> &points,
                                           std::intptr_t otherGsMarker) const;

    KtGePoint3d m_corners[4];
};

/// The 2D solid: the trace's data, drawn as its outline and unfilled outside a database.
class PVDATABASE_EXPORT KtDbSolidImp : public KtDbTraceImp
{
public:
    using KtDbTraceImp::KtDbTraceImp;
    ~KtDbSolidImp() override;

    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    void viewportDraw(KtGiViewportDraw *viewportDraw) override;
    Tavo::ErrorStatus getClassID(_GUID *classId) const override;
    /// The trace's transformation, then the extended data's points and distances.
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform) override;
    /// The trace's grip move, but opened for write before the inputs are checked.
    Tavo::ErrorStatus moveGripPointsAt(const KtArray<int> &indices,
                                       const KtGeVector3d &offset) override;
    /// End points: every grip point; mid points: of the corner pairs (0, 1), (0, 2), (1, 3),
    /// (2, 3). The marker, pick point, last point and view are not looked at.
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode mode, std::intptr_t marker,
                                     const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                                     const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints) const override;
};
