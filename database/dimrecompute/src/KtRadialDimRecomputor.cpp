// The recomputors of radius and diameter dimensions.

#include "KtRadialDimRecomputor.h"

#include "KtDbDiametricDimension.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbRadialDimension.h"
#include "KtGeMatrix3d.h"
#include "KtRxClass.h"

KTRX_DEFINE_CLASS(KtRadialDimRecomputor, KtDimRecomputor, L"KtRadialDimRecomputor",
                  L"DIMRECOMPUTOR", 0, 0, 0, makeKtRadialDimRecomputor, nullptr, nullptr)

KtRxObject *makeKtRadialDimRecomputor()
{
    return new KtRadialDimRecomputor;
}

KtRadialDimRecomputor::KtRadialDimRecomputor() = default;

KtRadialDimRecomputor::KtRadialDimRecomputor(KtDbDimensionImp *dimension)
    : KtDimRecomputor(dimension)
{}

KtRadialDimRecomputor::~KtRadialDimRecomputor() = default;

void KtRadialDimRecomputor::getDimParams(const KtDbDimension *dimension)
{
    KtDimRecomputor::getDimParams(dimension);
}

void KtRadialDimRecomputor::setDimParams(KtDbDimension *dimension) const
{
    KtDimRecomputor::setDimParams(dimension);
}

void KtRadialDimRecomputor::buildDimension(KtArray<KtDbEntity *> &entities,
                                           KtDbDimStyleTableRecord *style)
{
    KtDimRecomputor::buildDimension(entities, style);
}

void KtRadialDimRecomputor::preprocessDimPoints(KtDbDimStyleTableRecord *style)
{
    (void)style;
}

void KtRadialDimRecomputor::updateMeasurement(KtDbDimStyleTableRecord *style)
{
    KtDimRecomputor::updateMeasurement(style);
}

void KtRadialDimRecomputor::formatDimStrWithLimsAndTols(
        KtString &text, bool limits, bool tolerance, double value, std::int16_t unit,
        double minusTol, double plusTol, std::int16_t tolZin, double tolHeight,
        std::int16_t tolPrecision, double roundOff, wchar_t separator, std::int16_t fracFormat,
        double textHeight, std::int16_t zin, std::int16_t precision, KtString post)
{
    KtDimRecomputor::formatDimStrWithLimsAndTols(
            text, limits, tolerance, value, unit, minusTol, plusTol, tolZin, tolHeight,
            tolPrecision, roundOff, separator, fracFormat, textHeight, zin, precision, post);
}

KTRX_DEFINE_CLASS(KtDiametricDimRecomputor, KtRadialDimRecomputor, L"KtDiametricDimRecomputor",
                  L"DIMRECOMPUTOR", 0, 0, 0, makeKtDiametricDimRecomputor, nullptr, nullptr)

KtRxObject *makeKtDiametricDimRecomputor()
{
    return new KtDiametricDimRecomputor;
}

KtDiametricDimRecomputor::KtDiametricDimRecomputor() = default;

KtDiametricDimRecomputor::KtDiametricDimRecomputor(KtDbDimensionImp *dimension)
    : KtRadialDimRecomputor(dimension)
{}

KtDiametricDimRecomputor::~KtDiametricDimRecomputor() = default;

void KtDiametricDimRecomputor::getDimParams(const KtDbDimension *dimension)
{
    KtRadialDimRecomputor::getDimParams(dimension);
}

void KtDiametricDimRecomputor::setDimParams(KtDbDimension *dimension) const
{
    KtRadialDimRecomputor::setDimParams(dimension);
}
