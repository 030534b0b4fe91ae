// The recomputor of three-point angular dimensions, and the angle text of both angular kinds.

#include "Kt3PointAngularDimRecomputor.h"

#include "KtDb3PointAngularDimension.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtGeMatrix3d.h"
#include "KtRxClass.h"

KTRX_DEFINE_CLASS(Kt3PointAngularDimRecomputor, KtDimRecomputor, L"Kt3PointAngularDimRecomputor",
                  L"DIMRECOMPUTOR", 0, 0, 0, makeKt3PointAngularDimRecomputor, nullptr, nullptr)

KtRxObject *makeKt3PointAngularDimRecomputor()
{
    return new Kt3PointAngularDimRecomputor;
}

Kt3PointAngularDimRecomputor::Kt3PointAngularDimRecomputor() = default;

Kt3PointAngularDimRecomputor::Kt3PointAngularDimRecomputor(KtDbDimensionImp *dimension)
    : KtDimRecomputor(dimension)
{}

Kt3PointAngularDimRecomputor::~Kt3PointAngularDimRecomputor() = default;

void Kt3PointAngularDimRecomputor::getDimParams(const KtDbDimension *dimension)
{
    KtDimRecomputor::getDimParams(dimension);
}

void Kt3PointAngularDimRecomputor::setDimParams(KtDbDimension *dimension) const
{
    KtDimRecomputor::setDimParams(dimension);
}

void Kt3PointAngularDimRecomputor::buildDimension(KtArray<KtDbEntity *> &entities,
                                                  KtDbDimStyleTableRecord *style)
{
    KtDimRecomputor::buildDimension(entities, style);
}

void Kt3PointAngularDimRecomputor::preprocessDimPoints(KtDbDimStyleTableRecord *style)
{
    (void)style;
}

void Kt3PointAngularDimRecomputor::updateMeasurement(KtDbDimStyleTableRecord *style)
{
    KtDimRecomputor::updateMeasurement(style);
}

void Kt3PointAngularDimRecomputor::formatMeasurement(KtString &text,
                                                     const KtDbDimStyleTableRecord *style)
{
    KtDimRecomputor::formatMeasurement(text, style);
}

void Kt3PointAngularDimRecomputor::formatDimStr(KtString &text, double value, std::int16_t unit,
                                                std::int16_t precision, double roundOff,
                                                std::int16_t zin, wchar_t separator,
                                                std::int16_t fracFormat, bool inStack,
                                                bool plainFraction, double fracHeight)
{
    KtDimRecomputor::formatDimStr(text, value, unit, precision, roundOff, zin, separator,
                                  fracFormat, inStack, plainFraction, fracHeight);
}
