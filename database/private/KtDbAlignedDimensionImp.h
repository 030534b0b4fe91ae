#pragma once

// Not public: the aligned dimension's data and the base of the rotated kind's.

#include "KtDbDimensionImp.h"

class KtDbAlignedDimension;

/// The two extension-line origins (world coordinates); the base's defining point is the
/// dimension-line point and its oblique angle the angle of the extension lines.
class PVDATABASE_EXPORT KtDbAlignedDimensionImp : public KtDbDimensionImp
{
public:
    explicit KtDbAlignedDimensionImp(KtDbObject *facade);
    KtDbAlignedDimensionImp(KtDbObject *facade, const KtGePoint3d &xLine1Point,
                            const KtGePoint3d &xLine2Point, const KtGePoint3d &dimLinePoint,
                            const wchar_t *text, const KtDbObjectId &styleId);
    ~KtDbAlignedDimensionImp() override;

    /// The implementation of an aligned or rotated dimension.
    static KtDbAlignedDimensionImp *of(KtDbDimension *dimension);
    static const KtDbAlignedDimensionImp *of(const KtDbDimension *dimension);

    // The defining points and the oblique angle; each setter marks the block for rebuilding
    // and records the graphics as modified.
    KtGePoint3d xLine1Point() const;
    Tavo::ErrorStatus setXLine1Point(const KtGePoint3d &point);
    KtGePoint3d xLine2Point() const;
    Tavo::ErrorStatus setXLine2Point(const KtGePoint3d &point);
    KtGePoint3d dimLinePoint() const;
    Tavo::ErrorStatus setDimLinePoint(const KtGePoint3d &point);
    double oblique() const;
    Tavo::ErrorStatus setOblique(double angle);

    // The jog symbol.
    bool jogSymbolOn() const;
    Tavo::ErrorStatus setJogSymbolOn(bool on);
    KtGePoint3d jogSymbolPosition() const;
    Tavo::ErrorStatus setJogSymbolPosition(const KtGePoint3d &point);
    bool jogSymbolIsUserDefPos() const;
    Tavo::ErrorStatus setJogSymbolIsUserDefPos(bool on);
    double jogSymbolHeight() const;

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

    int getDimTypeFlag() const override { return 1; }

    /// The world XY angle of the transformed dimension line's direction, in [0, 2 pi).
    double calObliqueByMat(const KtGeMatrix3d &xform) const;
    /// The oblique angle from the reference angle of calObliqueByMat.
    void resetOblique(double angle);
    /// The end of the dimension line on the first extension line (world): grip 2.
    KtGePoint3d firstDimLineEnd() const;

protected:
    /// Moves the two extension-line origins into the plane at value as well.
    void setElevation(double value, const KtGeMatrix3d &worldToPlane,
                      const KtGeMatrix3d &planeToWorld) override;

    KtGePoint3d m_xLine1Point;
    KtGePoint3d m_xLine2Point;
};
