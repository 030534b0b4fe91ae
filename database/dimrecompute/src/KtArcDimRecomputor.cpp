// The recomputor of arc length dimensions.

#include "KtArcDimRecomputor.h"

#include "KtDbArcDimension.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtGeMatrix3d.h"
#include "KtRxClass.h"

KTRX_DEFINE_CLASS(KtArcDimRecomputor, KtDimRecomputor, L"KtArcDimRecomputor", L"DIMRECOMPUTOR", 0,
                  0, 0, makeKtArcDimRecomputor, nullptr, nullptr)

KtRxObject *makeKtArcDimRecomputor()
{
    return new KtArcDimRecomputor;
}

KtArcDimRecomputor::KtArcDimRecomputor() = default;

KtArcDimRecomputor::KtArcDimRecomputor(KtDbDimensionImp *dimension) : KtDimRecomputor(dimension) {}

KtArcDimRecomputor::~KtArcDimRecomputor() = default;

void KtArcDimRecomputor::getDimParams(const KtDbDimension *dimension)
{
    KtDimRecomputor::getDimParams(dimension);
}

void KtArcDimRecomputor::setDimParams(KtDbDimension *dimension) const
{
    KtDimRecomputor::setDimParams(dimension);
}

void KtArcDimRecomputor::buildDimension(KtArray<KtDbEntity *> &entities,
                                        KtDbDimStyleTableRecord *style)
{
    KtDimRecomputor::buildDimension(entities, style);
}

void KtArcDimRecomputor::preprocessDimPoints(KtDbDimStyleTableRecord *style)
{
    (void)style;
}

void KtArcDimRecomputor::updateMeasurement(KtDbDimStyleTableRecord *style)
{
    KtDimRecomputor::updateMeasurement(style);
}
