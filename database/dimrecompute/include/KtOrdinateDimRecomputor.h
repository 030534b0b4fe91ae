#pragma once

// The recomputor of ordinate dimensions.

#include "KtDimRecomputor.h"

/// Measures the X or Y distance of the feature point from the origin and builds the leader,
/// with its dog-leg, the text and the definition points; the text is measured by a plain
/// KtRecomputorEngine.
class PVDATABASE_EXPORT KtOrdinateDimRecomputor : public KtDimRecomputor
{
    KTRX_DECLARE_CLASS(KtOrdinateDimRecomputor)

public:
    KtOrdinateDimRecomputor();
    explicit KtOrdinateDimRecomputor(KtDbDimensionImp *dimension);
    ~KtOrdinateDimRecomputor() override;

    void getDimParams(const KtDbDimension *dimension) override;
    void setDimParams(KtDbDimension *dimension) const override;
    void buildDimension(KtArray<KtDbEntity *> &entities, KtDbDimStyleTableRecord *style) override;
    /// Nothing: the points are used as they are.
    void preprocessDimPoints(KtDbDimStyleTableRecord *style) override;
    void updateMeasurement(KtDbDimStyleTableRecord *style) override;

    int getDimTypeFlag() const override { return 6; }

protected:
    KtGePoint3d mDefiningPoint;
    KtGePoint3d mLeaderEndPoint;
    bool mUseXAxis = false;
};

PVDATABASE_EXPORT KtRxObject *makeKtOrdinateDimRecomputor();
