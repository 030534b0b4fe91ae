// The recomputor base: the common flow of measuring and building a dimension's entities.

#include "KtDimRecomputor.h"

KtDimRecomputor::KtDimRecomputor() = default;

KtDimRecomputor::KtDimRecomputor(KtDbDimensionImp *dimension) : mDimImp(dimension) {}

KtDimRecomputor::~KtDimRecomputor() = default;

Tavo::ErrorStatus KtDimRecomputor::recomputeForBuildBlock(KtArray<KtDbEntity *> &, bool)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDimRecomputor::getDimValueWithRecompute(double &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDimRecomputor::getFormatStrWithRecompute(KtString &, double, const wchar_t *)
{
    return Tavo::eNotImplementedYet;
}

void KtDimRecomputor::getDimParams(const KtDbDimension *) {}

void KtDimRecomputor::setDimParams(KtDbDimension *) const {}

void KtDimRecomputor::buildDimension(KtArray<KtDbEntity *> &, KtDbDimStyleTableRecord *) {}

void KtDimRecomputor::preprocessDimPoints(KtDbDimStyleTableRecord *) {}

void KtDimRecomputor::updateMeasurement(KtDbDimStyleTableRecord *) {}
