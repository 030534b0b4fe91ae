#include "TavoSelectorParamsEx.h"

TavoSelectorParamsEx::TavoSelectorParamsEx(resbuf *filterList, TavoSelUtil::MarkEnum markKey,
                                           const double *first, const double *second)
    : mark(markKey), filter(filterList), firstPoint(first), secondPoint(second), points(0, 8)
{}

KtGePoint3d TavoSelectorParamsEx::firstPoint3d() const
{
    return firstPoint ? KtGePoint3d(firstPoint[0], firstPoint[1], firstPoint[2]) : KtGePoint3d();
}

KtGePoint3d TavoSelectorParamsEx::secondPoint3d() const
{
    return secondPoint ? KtGePoint3d(secondPoint[0], secondPoint[1], secondPoint[2])
                       : KtGePoint3d();
}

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
