// Measurement formatting: the dimension text of a measured value.

#include "KtDimRecomputor.h"

// Placeholders until the formatter is built: they write nothing.

void KtDimRecomputor::formatMeasurement(KtString &, KtDbDimStyleTableRecord *) {}

void KtDimRecomputor::formatDimStr(KtString &, double, std::int16_t, std::int16_t, double,
                                   std::int16_t, wchar_t, std::int16_t, bool, bool, double)
{}

void KtDimRecomputor::formatDimStrWithLimsAndTols(KtString &, bool, bool, double, std::int16_t,
                                                  double, double, std::int16_t, double,
                                                  std::int16_t, double, wchar_t, std::int16_t,
                                                  double, std::int16_t, std::int16_t, KtString)
{}
