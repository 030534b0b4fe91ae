#pragma once

// Not public: the three-point angular dimension's data, and the base of the two-line kind's.

#include "KtDbDimensionImp.h"

class KtDb3PointAngularDimension;

/// The two ray points and the vertex (world coordinates); the base's defining point is the arc
/// point. The two-line kind keeps its line points in the same fields.
class PVDATABASE_EXPORT KtDb3PointAngularDimensionImp : public KtDbDimensionImp
{
public:
    explicit KtDb3PointAngularDimensionImp(KtDbObject *facade);
    KtDb3PointAngularDimensionImp(KtDbObject *facade, const KtGePoint3d &centerPoint,
                                  const KtGePoint3d &xLine1Point, const KtGePoint3d &xLine2Point,
                                  const KtGePoint3d &arcPoint, const wchar_t *text,
                                  const KtDbObjectId &styleId);
    ~KtDb3PointAngularDimensionImp() override;

    static KtDb3PointAngularDimensionImp *of(KtDbDimension *dimension);
    static const KtDb3PointAngularDimensionImp *of(const KtDbDimension *dimension);

    // Each setter marks the block for rebuilding and records the graphics as modified.
    KtGePoint3d arcPoint() const;
    Tavo::ErrorStatus setArcPoint(const KtGePoint3d &point);
    KtGePoint3d xLine1Point() const;
    Tavo::ErrorStatus setXLine1Point(const KtGePoint3d &point);
    KtGePoint3d xLine2Point() const;
    Tavo::ErrorStatus setXLine2Point(const KtGePoint3d &point);
    KtGePoint3d centerPoint() const;
    Tavo::ErrorStatus setCenterPoint(const KtGePoint3d &point);

    // The kind's overrides, in slot order.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus getClassID(_GUID *classId) const override;
    Tavo::ErrorStatus dxfInFields_R12(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields_R12(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                     const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                                     const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints,
                                     KtArray<int> &geomIds) const override;
    Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &osnapModes,
                                    KtArray<int> &geomIds) const override;
    Tavo::ErrorStatus moveGripPointsAt(const KtArray<int> &indices,
                                       const KtGeVector3d &offset) override;
    using KtDbDimensionImp::getGripPoints;
    void list() const override;
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform) override;
    KtDimRecomputor *createRecomputor() override;

    int getDimTypeFlag() const override { return 5; }

protected:
    /// The ray points (13, 14) and the vertex (15).
    bool dxfInFlatGroup(const resbuf &rb) override;
    /// One point of a release-12 record; a plane point for a version before AC1005.
    void dxfOutFlatPoint(KtDbDxfFiler *filer, short code, const KtGePoint3d &point) const;

    KtGePoint3d m_xLine1Point;
    KtGePoint3d m_xLine2Point;
    KtGePoint3d m_centerPoint;
};
