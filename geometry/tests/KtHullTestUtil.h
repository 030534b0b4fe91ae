// Builds the point lists of the hull tests.
#pragma once

#include "KtArray.h"
#include "KtGePoint2d.h"

#include <initializer_list>

inline KtArray<KtGePoint2d> points2d(std::initializer_list<KtGePoint2d> list)
{
    KtArray<KtGePoint2d> points;
    for (const KtGePoint2d &p : list)
        points.append(p);
    return points;
}
