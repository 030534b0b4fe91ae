#pragma once

// Not public: the rotated dimension's data.

#include "KtDbAlignedDimensionImp.h"

class KtDbRotatedDimension;

/// The aligned data with the rotation of the dimension line (radians in the dimension plane).
class PVDATABASE_EXPORT KtDbRotatedDimensionImp : public KtDbAlignedDimensionImp
{
public:
    explicit KtDbRotatedDimensionImp(KtDbObject *facade);
    KtDbRotatedDimensionImp(KtDbObject *facade, double rotation, const KtGePoint3d &xLine1Point,
                            const KtGePoint3d &xLine2Point, const KtGePoint3d &dimLinePoint,
                            const wchar_t *text, const KtDbObjectId &styleId);
    ~KtDbRotatedDimensionImp() override;

    static KtDbRotatedDimensionImp *of(KtDbRotatedDimension *dimension);
    static const KtDbRotatedDimensionImp *of(const KtDbRotatedDimension *dimension);

    double rotation() const;
    /// Marks the block for rebuilding and records the graphics as modified.
    Tavo::ErrorStatus setRotation(double angle);

    // The kind's overrides, in slot order.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus getClassID(_GUID *classId) const override;
    Tavo::ErrorStatus dxfInFields_R12(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields_R12(KtDbDxfFiler *filer) const override;
    // Grips, snaps and the transform.
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                     const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                                     const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints,
                                     KtArray<int> &geomIds) const override;
    Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &osnapModes,
                                    KtArray<int> &geomIds) const override;
    Tavo::ErrorStatus moveGripPointsAt(const KtArray<int> &indices,
                                       const KtGeVector3d &offset) override;
    using KtDbAlignedDimensionImp::getGripPoints;
    void list() const override;
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform) override;
    KtDimRecomputor *createRecomputor() override;

    int getDimTypeFlag() const override { return 0; }

    /// The oblique angle from the extension lines' world angle of calObliqueByMat, against the
    /// rotation; 0 for extension lines along or across the dimension line.
    void resetOblique(double angle);

protected:
    double m_rotation = 0.0;
};
