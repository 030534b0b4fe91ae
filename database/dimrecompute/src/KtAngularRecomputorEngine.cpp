// The angular engine: set-up, the fit and the dimension arc.

#include "KtAngularRecomputorEngine.h"

#include "KtGeMatrix3d.h"

KtAngularRecomputorEngine::KtAngularRecomputorEngine() = default;

void KtAngularRecomputorEngine::tranformBy(const KtGeMatrix3d &xform)
{
    KtRecomputorEngine::tranformBy(xform);
}

void KtAngularRecomputorEngine::setAszParams(double length1, double length2, double size,
                                             std::uint16_t flags)
{
    KtRecomputorEngine::setAszParams(length1, length2, size, flags);
}

KtGeVector3d KtAngularRecomputorEngine::getMiddleVector()
{
    return mMidDir;
}

void KtAngularRecomputorEngine::testDimExtLineOrder() {}

double KtAngularRecomputorEngine::measurement()
{
    return 0.0;
}

void KtAngularRecomputorEngine::calcExtLinePoints() {}

void KtAngularRecomputorEngine::calcDimExtLineDir() {}

double KtAngularRecomputorEngine::chordAngle(double length) const
{
    return KtRecomputorEngine::chordAngle(length, mRadius);
}

void KtAngularRecomputorEngine::fitTextAndArrows(bool, bool, bool) {}

bool KtAngularRecomputorEngine::isTextIn(const KtGePoint3d &, const KtGePoint3d &)
{
    return false;
}

void KtAngularRecomputorEngine::adjustTextAndArrowsPlace(std::uint16_t, bool) {}

void KtAngularRecomputorEngine::calcExtLineAngles() {}

void KtAngularRecomputorEngine::calcDimArcPoint() {}

void KtAngularRecomputorEngine::correctDimArcPoint() {}

void KtAngularRecomputorEngine::applyFlipArrows() {}

void KtAngularRecomputorEngine::calcDirectionArrows() {}

void KtAngularRecomputorEngine::prepareDimArc() {}

void KtAngularRecomputorEngine::addTailDimLineArc(double, bool) {}

void KtAngularRecomputorEngine::intersectTextBoxWithDimArc(bool) {}

void KtAngularRecomputorEngine::calcTextAngles() {}
