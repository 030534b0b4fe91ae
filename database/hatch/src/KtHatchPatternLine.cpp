// Transforming one family of hatch lines.

#include "KtHatchPatternLine.h"

#include "KtGeMatrix2d.h"

#include <cmath>

// A unit vector along the line is transformed; its new direction gives the angle, and its length,
// 2 under a doubling, scales the dashes.
void KtHatchPatternLine::transformBy(const KtGeMatrix2d &m)
{
    mBasePoint.transformBy(m);
    mOffset.transformBy(m);
    KtGeVector2d direction(std::cos(mAngle), std::sin(mAngle));
    direction.transformBy(m);
    mAngle = direction.angle();
    const double factor = direction.length();
    for (int i = 0; i < mDashes.length(); ++i)
        mDashes[i] *= factor;
}
