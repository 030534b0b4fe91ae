// The recomputor of rotated dimensions.

#include "KtRotatedDimRecomputor.h"

#include "KtDbRotatedDimension.h"
#include "KtDbRotatedDimensionImp.h"
#include "KtGeMatrix3d.h"
#include "KtRxClass.h"

KTRX_DEFINE_CLASS(KtRotatedDimRecomputor, KtAlignedDimRecomputor, L"KtRotatedDimRecomputor",
                  L"DIMRECOMPUTOR", 0, 0, 0, makeKtRotatedDimRecomputor, nullptr, nullptr)

KtRxObject *makeKtRotatedDimRecomputor()
{
    return new KtRotatedDimRecomputor;
}

KtRotatedDimRecomputor::KtRotatedDimRecomputor() = default;

KtRotatedDimRecomputor::KtRotatedDimRecomputor(KtDbDimensionImp *dimension)
    : KtAlignedDimRecomputor(dimension)
{
    mRotation = 0.0;
}

KtRotatedDimRecomputor::~KtRotatedDimRecomputor() = default;

void KtRotatedDimRecomputor::getDimParams(const KtDbDimension *) {}

void KtRotatedDimRecomputor::setDimParams(KtDbDimension *) const {}

void KtRotatedDimRecomputor::preprocessDimPoints(KtDbDimStyleTableRecord *) {}

void KtRotatedDimRecomputor::updateMeasurement(KtDbDimStyleTableRecord *) {}

void KtRotatedDimRecomputor::calculateExtLinePoints(KtGePoint3d &, KtGePoint3d &, KtGePoint3d &,
                                                    KtGePoint3d &, const KtGePoint3d &,
                                                    const KtGePoint3d &, const KtGePoint3d &)
{}
