// The recomputor of aligned dimensions: parameters, measurement and text.

#include "KtAlignedDimRecomputor.h"

#include "KtDbAlignedDimension.h"
#include "KtDbAlignedDimensionImp.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtGeMatrix3d.h"
#include "KtRxClass.h"

KTRX_DEFINE_CLASS(KtAlignedDimRecomputor, KtDimRecomputor, L"KtAlignedDimRecomputor",
                  L"DIMRECOMPUTOR", 0, 0, 0, makeKtAlignedDimRecomputor, nullptr, nullptr)

KtRxObject *makeKtAlignedDimRecomputor()
{
    return new KtAlignedDimRecomputor;
}

KtAlignedDimRecomputor::KtAlignedDimRecomputor() = default;

KtAlignedDimRecomputor::KtAlignedDimRecomputor(KtDbDimensionImp *dimension)
    : KtDimRecomputor(dimension)
{}

KtAlignedDimRecomputor::~KtAlignedDimRecomputor() = default;

void KtAlignedDimRecomputor::getDimParams(const KtDbDimension *) {}

void KtAlignedDimRecomputor::setDimParams(KtDbDimension *) const {}

void KtAlignedDimRecomputor::preprocessDimPoints(KtDbDimStyleTableRecord *) {}

void KtAlignedDimRecomputor::updateMeasurement(KtDbDimStyleTableRecord *) {}

void KtAlignedDimRecomputor::formatMeasurement(KtString &, const KtDbDimStyleTableRecord *) {}

void KtAlignedDimRecomputor::calculateExtLinePoints(KtGePoint3d &, KtGePoint3d &, KtGePoint3d &,
                                                    KtGePoint3d &, const KtGePoint3d &,
                                                    const KtGePoint3d &, const KtGePoint3d &)
{}
