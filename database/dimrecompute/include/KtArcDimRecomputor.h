#pragma once

// The recomputor of arc length dimensions.

#include "KtDimRecomputor.h"

/// Measures the length of the arc between the two extension-line points about the centre,
/// formats it as a linear value and builds the concentric dimension arc with its arc symbol
/// (DIMARCSYM), extension lines, arrowheads, text, leader and definition points.
class PVDATABASE_EXPORT KtArcDimRecomputor : public KtDimRecomputor
{
    KTRX_DECLARE_CLASS(KtArcDimRecomputor)

public:
    KtArcDimRecomputor();
    explicit KtArcDimRecomputor(KtDbDimensionImp *dimension);
    ~KtArcDimRecomputor() override;

    void getDimParams(const KtDbDimension *dimension) override;
    void setDimParams(KtDbDimension *dimension) const override;
    void buildDimension(KtArray<KtDbEntity *> &entities, KtDbDimStyleTableRecord *style) override;
    /// Nothing: the points are used as they are.
    void preprocessDimPoints(KtDbDimStyleTableRecord *style) override;
    void updateMeasurement(KtDbDimStyleTableRecord *style) override;

    int getDimTypeFlag() const override { return 8; }

protected:
    KtGePoint3d mDimArcPoint;
    KtGePoint3d mXLine1Point;
    KtGePoint3d mXLine2Point;
    KtGePoint3d mCenterPoint;
    bool mArcHasLeader = false;
    std::int16_t mArcSymbolType = 0;
    KtGePoint3d mLeader1Point;
    KtGePoint3d mLeader2Point;
};

PVDATABASE_EXPORT KtRxObject *makeKtArcDimRecomputor();
