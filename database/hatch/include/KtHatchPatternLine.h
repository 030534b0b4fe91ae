#pragma once

// One family of parallel hatch lines.

#include "KtArray.h"
#include "KtGePoint2d.h"
#include "KtGeVector2d.h"
#include "PvDatabaseExport.h"

class KtGeMatrix2d;

/// Angle in radians, a base point one line passes through, the offset from one line to the
/// next and the dash lengths (empty for a continuous line). A pattern held by the pattern
/// manager gives the offset along and across the line; a hatch's placed lines give it in plane
/// coordinates. Copying copies the dashes.
class PVDATABASE_EXPORT KtHatchPatternLine
{
public:
    /// Maps the base point by m and the offset by m as a vector; the direction of the lines is
    /// mapped too, and every dash is scaled by the length m gives the unit direction.
    void transformBy(const KtGeMatrix2d &m);

    double mAngle = 0.0;
    KtGePoint2d mBasePoint;
    KtGeVector2d mOffset;
    KtArray<double> mDashes{0, 8};
};
