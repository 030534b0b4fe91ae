/*
 * Carries the arguments of one selection call. The pointers are stored as given and not freed
 * here, and reset() empties the object for another use.
 */
#include "TavoSelectorParamsEx.h"

TavoSelectorParamsEx::TavoSelectorParamsEx(resbuf *filterList, TavoSelUtil::MarkEnum markKey,
                                           const double *first, const double *second)
    : mark(markKey), filter(filterList), firstPoint(first), secondPoint(second), points(0, 8)
{}

void TavoSelectorParamsEx::reset()
{
    mark = TavoSelUtil::kMarkNone;
    literal = KtString();
    filter = nullptr;
    firstPoint = nullptr;
    secondPoint = nullptr;
    group = KtDbObjectId();
    points.setLogicalLength(0);
}
