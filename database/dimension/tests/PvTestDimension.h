#pragma once

// A small dimension kind for the tests of the dimension base: its recomputor emits a fixed line
// and a point on a layer of its own, and measures a fixed value, through the hooks every kind
// fills.

#include "KtDbDimension.h"
#include "KtDbDimensionImp.h"
#include "KtDbSystemInternals.h"
#include "KtDimRecomputor.h"

/// The dimension kind of the tests; rxInit it with pvTestDimensionStart.
class PvTestDimension : public KtDbDimension
{
    KTRX_DECLARE_CLASS(PvTestDimension)

public:
    PvTestDimension();
    PvTestDimension(const wchar_t *text, const KtDbObjectId &styleId);
};

/// The implementation of the test kind.
class PvTestDimensionImp : public KtDbDimensionImp
{
public:
    PvTestDimensionImp(KtDbObject *facade, const wchar_t *text, const KtDbObjectId &styleId);

    KtDimRecomputor *createRecomputor() override;

    int getDimTypeFlag() const override { return 7; }
};

/// Emits the line (0,0,0)-(10,0,0) and the point (5,5,0) on pointLayer, and measures 42.
class PvTestDimRecomputor : public KtDimRecomputor
{
public:
    explicit PvTestDimRecomputor(KtDbDimensionImp *dimension);

    void buildDimension(KtArray<KtDbEntity *> &entities, KtDbDimStyleTableRecord *style) override;
    void updateMeasurement(KtDbDimStyleTableRecord *style) override;

    /// The measured value of every test dimension.
    static constexpr double kMeasurement = 42.0;
    /// The layer the point is put on (null: none set).
    static KtDbObjectId pointLayer;
    /// The number of buildDimension calls since the last reset.
    static int builds;
};

/// Registers the test kind once (after the runtime and the predefined classes).
void pvTestDimensionStart();

/// The implementation of dimension.
inline KtDbDimensionImp *pvTestDimensionImp(KtDbDimension *dimension)
{
    return static_cast<KtDbDimensionImp *>(KtDbSystemInternals::getImpObject(dimension));
}
