// Short constructors for the tables of the linear-entity tests.
#pragma once

#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector2d.h"
#include "KtGeVector3d.h"

inline KtGePoint3d P(double x, double y, double z)
{
    return KtGePoint3d(x, y, z);
}

inline KtGeVector3d V(double x, double y, double z)
{
    return KtGeVector3d(x, y, z);
}

inline KtGePoint2d P2(double x, double y)
{
    return KtGePoint2d(x, y);
}

// Braced values would be ambiguous between the point and the vector overloads.
inline KtGeVector2d V2(double x, double y)
{
    return KtGeVector2d(x, y);
}
