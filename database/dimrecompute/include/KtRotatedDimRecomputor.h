#pragma once

// The recomputor of rotated (horizontal, vertical and rotated) dimensions.

#include "KtAlignedDimRecomputor.h"

/// Measures the two extension-line origins projected onto the direction of the rotation; the
/// block is built as the aligned kind builds it.
class PVDATABASE_EXPORT KtRotatedDimRecomputor : public KtAlignedDimRecomputor
{
    KTRX_DECLARE_CLASS(KtRotatedDimRecomputor)

public:
    KtRotatedDimRecomputor();
    explicit KtRotatedDimRecomputor(KtDbDimensionImp *dimension);
    ~KtRotatedDimRecomputor() override;

    void getDimParams(const KtDbDimension *dimension) override;
    void setDimParams(KtDbDimension *dimension) const override;
    void preprocessDimPoints(KtDbDimStyleTableRecord *style) override;
    void updateMeasurement(KtDbDimStyleTableRecord *style) override;

    int getDimTypeFlag() const override { return 0; }

    void calculateExtLinePoints(KtGePoint3d &a, KtGePoint3d &b, KtGePoint3d &c, KtGePoint3d &d,
                                const KtGePoint3d &p1, const KtGePoint3d &p2,
                                const KtGePoint3d &p3) override;
};

PVDATABASE_EXPORT KtRxObject *makeKtRotatedDimRecomputor();
