#pragma once

// The recomputor of jogged radius dimensions.

#include "KtDimRecomputor.h"

/// Measures the radius from the centre to the chord point and builds the dimension line from the
/// chord point toward the centre, its jog and its run to the override centre, with arrowhead,
/// text, extension arc and definition points.
class PVDATABASE_EXPORT KtRadialDimLargeRecomputor : public KtDimRecomputor
{
    KTRX_DECLARE_CLASS(KtRadialDimLargeRecomputor)

public:
    KtRadialDimLargeRecomputor();
    explicit KtRadialDimLargeRecomputor(KtDbDimensionImp *dimension);
    ~KtRadialDimLargeRecomputor() override;

    void getDimParams(const KtDbDimension *dimension) override;
    void setDimParams(KtDbDimension *dimension) const override;
    void buildDimension(KtArray<KtDbEntity *> &entities, KtDbDimStyleTableRecord *style) override;
    /// Nothing: the points are used as they are.
    void preprocessDimPoints(KtDbDimStyleTableRecord *style) override;
    void updateMeasurement(KtDbDimStyleTableRecord *style) override;

    int getDimTypeFlag() const override { return 9; }

    void formatDimStrWithLimsAndTols(KtString &text, bool limits, bool tolerance, double value,
                                     std::int16_t unit, double minusTol, double plusTol,
                                     std::int16_t tolZin, double tolHeight,
                                     std::int16_t tolPrecision, double roundOff, wchar_t separator,
                                     std::int16_t fracFormat, double textHeight, std::int16_t zin,
                                     std::int16_t precision, KtString post) override;

protected:
    KtGePoint3d mCenter;
    KtGePoint3d mChordPoint;
    KtGePoint3d mOverrideCenter;
    KtGePoint3d mJogPoint;
    double mJogAngle = 0.0;
    bool mExtArcOnRadial = false;
    double mExtArcStartAngle = 0.0;
    double mExtArcEndAngle = 0.0;
};

PVDATABASE_EXPORT KtRxObject *makeKtRadialDimLargeRecomputor();
