// The angular engine: where the text goes.

#include "KtAngularRecomputorEngine.h"

#include <cmath>

// Placeholders until the text placement is built: the text stays where the fit left it.

void KtAngularRecomputorEngine::adjustUserDefText0(double) {}

void KtAngularRecomputorEngine::adjustUserDefText1(double, double) {}

void KtAngularRecomputorEngine::adjustUserDefText2(double) {}

void KtAngularRecomputorEngine::adjustTextByHor(double) {}

void KtAngularRecomputorEngine::adjustTextByVert() {}

void KtAngularRecomputorEngine::adjustTextLocation(std::int16_t, double) {}

void KtAngularRecomputorEngine::adjustTextBySpecialVect() {}

void KtAngularRecomputorEngine::textToOutside(double, double) {}

void KtAngularRecomputorEngine::textAndArrowToOutside() {}

void KtAngularRecomputorEngine::textOnlyToOutside() {}

void KtAngularRecomputorEngine::applyDimMoveForDefaultPos(std::uint16_t) {}

void KtAngularRecomputorEngine::correctTextDir() {}

void KtAngularRecomputorEngine::addUnderline() {}

bool KtAngularRecomputorEngine::makeExtensionArc(std::uint16_t)
{
    return false;
}

void KtAngularRecomputorEngine::intersectTextBoxWithExtDimArc(KtArray<KtGePoint3d> &) {}

KtGeVector3d KtAngularRecomputorEngine::radialDirection(const KtGePoint3d &point) const
{
    KtGeVector3d v = point - mArcCenter;
    v.z = 0.0;
    const double length = v.length();
    return length > 1e-10 ? v / length : KtGeVector3d(0.0, 0.0, 0.0);
}

KtGeVector3d KtAngularRecomputorEngine::tangentDirection(const KtGePoint3d &point) const
{
    const KtGeVector3d radial = radialDirection(point);
    // radial x Z: a quarter turn clockwise.
    return KtGeVector3d(radial.y, -radial.x, 0.0);
}

double KtAngularRecomputorEngine::textHalfExtent(double angle)
{
    return std::fabs(std::cos(angle)) * textWidth(true) / 2.0
           + std::fabs(std::sin(angle)) * textHeight(true) / 2.0;
}

double KtAngularRecomputorEngine::frameGap() const
{
    return mTextFrame ? mGap : 0.0;
}
