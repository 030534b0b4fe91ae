#pragma once

// One family of parallel hatch lines.

#include "KtArray.h"
#include "KtGePoint2d.h"
#include "KtGeVector2d.h"
#include "PvDatabaseExport.h"

/// Angle in radians, a base point one line passes through, the offset from one line to the
/// next and the dash lengths (empty for a continuous line). A pattern held by the pattern
/// manager gives the offset along and across the line; a hatch's placed lines give it in plane
/// coordinates. Copying copies the dashes.
class PVDATABASE_EXPORT KtHatchPatternLine
{
public:
    double mAngle = 0.0;
    KtGePoint2d mBasePoint;
    KtGeVector2d mOffset;
    KtArray<double> mDashes{0, 8};
};
