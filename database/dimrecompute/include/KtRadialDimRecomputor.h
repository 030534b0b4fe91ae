#pragma once

// The recomputors of radius and diameter dimensions.

#include "KtDimRecomputor.h"

/// Measures the distance from the defining point (the centre) to the chord point, puts "R" in
/// front of the text and builds the dimension line, arrowhead, centre mark, extension arc, text
/// and definition points; a leader length set on the dimension becomes a user text position.
class PVDATABASE_EXPORT KtRadialDimRecomputor : public KtDimRecomputor
{
    KTRX_DECLARE_CLASS(KtRadialDimRecomputor)

public:
    KtRadialDimRecomputor();
    explicit KtRadialDimRecomputor(KtDbDimensionImp *dimension);
    ~KtRadialDimRecomputor() override;

    void getDimParams(const KtDbDimension *dimension) override;
    void setDimParams(KtDbDimension *dimension) const override;
    void buildDimension(KtArray<KtDbEntity *> &entities, KtDbDimStyleTableRecord *style) override;
    /// Nothing: the points are used as they are.
    void preprocessDimPoints(KtDbDimStyleTableRecord *style) override;
    void updateMeasurement(KtDbDimStyleTableRecord *style) override;

    int getDimTypeFlag() const override { return 4; }

    /// The base's text with "R" (a diameter "%%c") in front, unless post holds "<>".
    void formatDimStrWithLimsAndTols(KtString &text, bool limits, bool tolerance, double value,
                                     std::int16_t unit, double minusTol, double plusTol,
                                     std::int16_t tolZin, double tolHeight,
                                     std::int16_t tolPrecision, double roundOff, wchar_t separator,
                                     std::int16_t fracFormat, double textHeight, std::int16_t zin,
                                     std::int16_t precision, KtString post) override;

protected:
    /// The extension arc of the dimension's implementation object.
    void getRadialArcParams();

    KtGePoint3d mChordPoint;
    double mLeaderLength = 0.0;
    bool mExtArcOnRadial = false;
    double mExtArcStartAngle = 0.0;
    double mExtArcEndAngle = 0.0;
    bool mLeaderApplied = false;
};

/// The radius recomputor on the two chord points of a diameter; the far chord point is the
/// defining point.
class PVDATABASE_EXPORT KtDiametricDimRecomputor : public KtRadialDimRecomputor
{
    KTRX_DECLARE_CLASS(KtDiametricDimRecomputor)

public:
    KtDiametricDimRecomputor();
    explicit KtDiametricDimRecomputor(KtDbDimensionImp *dimension);
    ~KtDiametricDimRecomputor() override;

    void getDimParams(const KtDbDimension *dimension) override;
    void setDimParams(KtDbDimension *dimension) const override;

    int getDimTypeFlag() const override { return 3; }
};

PVDATABASE_EXPORT KtRxObject *makeKtRadialDimRecomputor();
PVDATABASE_EXPORT KtRxObject *makeKtDiametricDimRecomputor();
