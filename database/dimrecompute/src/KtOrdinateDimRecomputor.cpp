// The recomputor of ordinate dimensions.

#include "KtOrdinateDimRecomputor.h"

#include "KtDbOrdinateDimension.h"
#include "KtDbOrdinateDimensionImp.h"
#include "KtGeMatrix3d.h"
#include "KtRecomputorEngine.h"
#include "KtRxClass.h"

KTRX_DEFINE_CLASS(KtOrdinateDimRecomputor, KtDimRecomputor, L"KtOrdinateDimRecomputor",
                  L"DIMRECOMPUTOR", 0, 0, 0, makeKtOrdinateDimRecomputor, nullptr, nullptr)

KtRxObject *makeKtOrdinateDimRecomputor()
{
    return new KtOrdinateDimRecomputor;
}

KtOrdinateDimRecomputor::KtOrdinateDimRecomputor() = default;

KtOrdinateDimRecomputor::KtOrdinateDimRecomputor(KtDbDimensionImp *dimension)
    : KtDimRecomputor(dimension)
{}

KtOrdinateDimRecomputor::~KtOrdinateDimRecomputor() = default;

void KtOrdinateDimRecomputor::getDimParams(const KtDbDimension *) {}

void KtOrdinateDimRecomputor::setDimParams(KtDbDimension *) const {}

void KtOrdinateDimRecomputor::buildDimension(KtArray<KtDbEntity *> &, KtDbDimStyleTableRecord *) {}

void KtOrdinateDimRecomputor::preprocessDimPoints(KtDbDimStyleTableRecord *) {}

void KtOrdinateDimRecomputor::updateMeasurement(KtDbDimStyleTableRecord *) {}
