// The recomputor of jogged radius dimensions.

#include "KtRadialDimLargeRecomputor.h"

#include "KtDbDimStyleTableRecord.h"
#include "KtDbRadialDimensionLarge.h"
#include "KtGeMatrix3d.h"
#include "KtRxClass.h"

KTRX_DEFINE_CLASS(KtRadialDimLargeRecomputor, KtDimRecomputor, L"KtRadialDimLargeRecomputor",
                  L"DIMRECOMPUTOR", 0, 0, 0, makeKtRadialDimLargeRecomputor, nullptr, nullptr)

KtRxObject *makeKtRadialDimLargeRecomputor()
{
    return new KtRadialDimLargeRecomputor;
}

KtRadialDimLargeRecomputor::KtRadialDimLargeRecomputor() = default;

KtRadialDimLargeRecomputor::KtRadialDimLargeRecomputor(KtDbDimensionImp *dimension)
    : KtDimRecomputor(dimension)
{}

KtRadialDimLargeRecomputor::~KtRadialDimLargeRecomputor() = default;

void KtRadialDimLargeRecomputor::getDimParams(const KtDbDimension *dimension)
{
    KtDimRecomputor::getDimParams(dimension);
}

void KtRadialDimLargeRecomputor::setDimParams(KtDbDimension *dimension) const
{
    KtDimRecomputor::setDimParams(dimension);
}

void KtRadialDimLargeRecomputor::buildDimension(KtArray<KtDbEntity *> &entities,
                                                KtDbDimStyleTableRecord *style)
{
    KtDimRecomputor::buildDimension(entities, style);
}

void KtRadialDimLargeRecomputor::preprocessDimPoints(KtDbDimStyleTableRecord *style)
{
    (void)style;
}

void KtRadialDimLargeRecomputor::updateMeasurement(KtDbDimStyleTableRecord *style)
{
    KtDimRecomputor::updateMeasurement(style);
}

void KtRadialDimLargeRecomputor::formatDimStrWithLimsAndTols(
        KtString &text, bool limits, bool tolerance, double value, std::int16_t unit,
        double minusTol, double plusTol, std::int16_t tolZin, double tolHeight,
        std::int16_t tolPrecision, double roundOff, wchar_t separator, std::int16_t fracFormat,
        double textHeight, std::int16_t zin, std::int16_t precision, KtString post)
{
    KtDimRecomputor::formatDimStrWithLimsAndTols(
            text, limits, tolerance, value, unit, minusTol, plusTol, tolZin, tolHeight,
            tolPrecision, roundOff, separator, fracFormat, textHeight, zin, precision, post);
}
