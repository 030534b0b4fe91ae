// The recomputor of two-line angular dimensions.

#include "Kt2LineAngularDimRecomputor.h"

#include "KtDb2LineAngularDimension.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtGeMatrix3d.h"
#include "KtRxClass.h"

KTRX_DEFINE_CLASS(Kt2LineAngularDimRecomputor, Kt3PointAngularDimRecomputor,
                  L"Kt2LineAngularDimRecomputor", L"DIMRECOMPUTOR", 0, 0, 0,
                  makeKt2LineAngularDimRecomputor, nullptr, nullptr)

KtRxObject *makeKt2LineAngularDimRecomputor()
{
    return new Kt2LineAngularDimRecomputor;
}

Kt2LineAngularDimRecomputor::Kt2LineAngularDimRecomputor() = default;

Kt2LineAngularDimRecomputor::Kt2LineAngularDimRecomputor(KtDbDimensionImp *dimension)
    : Kt3PointAngularDimRecomputor(dimension)
{}

Kt2LineAngularDimRecomputor::~Kt2LineAngularDimRecomputor() = default;

void Kt2LineAngularDimRecomputor::getDimParams(const KtDbDimension *dimension)
{
    Kt3PointAngularDimRecomputor::getDimParams(dimension);
}

void Kt2LineAngularDimRecomputor::setDimParams(KtDbDimension *dimension) const
{
    Kt3PointAngularDimRecomputor::setDimParams(dimension);
}

void Kt2LineAngularDimRecomputor::buildDimension(KtArray<KtDbEntity *> &entities,
                                                 KtDbDimStyleTableRecord *style)
{
    Kt3PointAngularDimRecomputor::buildDimension(entities, style);
}

void Kt2LineAngularDimRecomputor::updateMeasurement(KtDbDimStyleTableRecord *style)
{
    Kt3PointAngularDimRecomputor::updateMeasurement(style);
}

void Kt2LineAngularDimRecomputor::calculateBoundVecsRad(KtGePoint3d &center, KtGeVector3d &vector1,
                                                        KtGeVector3d &vector2, double &radius,
                                                        std::int32_t &quadrant) const
{
    center = KtGePoint3d::kOrigin;
    vector1 = KtGeVector3d();
    vector2 = KtGeVector3d();
    radius = 0.0;
    quadrant = 0;
}
