#pragma once

// Not public: the two-line angular dimension's data.

#include "KtDb3PointAngularDimensionImp.h"

class KtDb2LineAngularDimension;

/// The four line points in the three-point kind's fields (first line start and end in the ray
/// points, second line start in the vertex) and the base's defining point (second line end);
/// the arc point in a field of its own, in world coordinates (files hold it in the plane).
class PVDATABASE_EXPORT KtDb2LineAngularDimensionImp : public KtDb3PointAngularDimensionImp
{
public:
    explicit KtDb2LineAngularDimensionImp(KtDbObject *facade);
    KtDb2LineAngularDimensionImp(KtDbObject *facade, const KtGePoint3d &xLine1Start,
                                 const KtGePoint3d &xLine1End, const KtGePoint3d &xLine2Start,
                                 const KtGePoint3d &xLine2End, const KtGePoint3d &arcPoint,
                                 const wchar_t *text, const KtDbObjectId &styleId);
    ~KtDb2LineAngularDimensionImp() override;

    static KtDb2LineAngularDimensionImp *of(KtDbDimension *dimension);
    static const KtDb2LineAngularDimensionImp *of(const KtDbDimension *dimension);

    // Each setter marks the block for rebuilding and records the graphics as modified.
    KtGePoint3d lineArcPoint() const;
    Tavo::ErrorStatus setLineArcPoint(const KtGePoint3d &point);
    KtGePoint3d xLine1Start() const;
    Tavo::ErrorStatus setXLine1Start(const KtGePoint3d &point);
    KtGePoint3d xLine1End() const;
    Tavo::ErrorStatus setXLine1End(const KtGePoint3d &point);
    KtGePoint3d xLine2Start() const;
    Tavo::ErrorStatus setXLine2Start(const KtGePoint3d &point);
    KtGePoint3d xLine2End() const;
    Tavo::ErrorStatus setXLine2End(const KtGePoint3d &point);

    /// The arc point in plane coordinates (unchanged for the normal +Z).
    KtGePoint3d ocsArcDefPt() const;
    /// Takes a stored arc point from plane to world coordinates (nothing for the normal +Z).
    void toWcsArcDefPt();
    /// True when the counter-clockwise angle about +Z from first to second is at most pi.
    static bool isAngleDirectionBetweenVectors(const KtGeVector3d &first,
                                               const KtGeVector3d &second);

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
    using KtDb3PointAngularDimensionImp::getGripPoints;
    void list() const override;
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform) override;
    KtDimRecomputor *createRecomputor() override;

    int getDimTypeFlag() const override { return 2; }

protected:
    /// The line points (13, 14, 15) and the arc point (16).
    bool dxfInFlatGroup(const resbuf &rb) override;
    /// True for the normal +Z (global tolerance): plane and world coordinates agree.
    bool normalIsPlaneZ() const;

    KtGePoint3d m_arcPoint;
};
