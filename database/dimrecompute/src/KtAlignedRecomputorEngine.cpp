// The aligned engine: set-up, the text box and the fit.

#include "KtAlignedRecomputorEngine.h"

#include "KtDbMText.h"
#include "KtGeMatrix3d.h"

KtAlignedRecomputorEngine::KtAlignedRecomputorEngine() = default;

void KtAlignedRecomputorEngine::tranformBy(const KtGeMatrix3d &) {}

void KtAlignedRecomputorEngine::preprocessData(double, bool, double) {}

int KtAlignedRecomputorEngine::getIntersectionPoints(KtGePoint3d &, KtGePoint3d &, bool)
{
    return 0;
}

double KtAlignedRecomputorEngine::lengthTextOnDimLine()
{
    return 0.0;
}

double KtAlignedRecomputorEngine::lengthTextOnXDir()
{
    return 0.0;
}

bool KtAlignedRecomputorEngine::testTextInside()
{
    return false;
}

double KtAlignedRecomputorEngine::distanceToHorText()
{
    return 0.0;
}

bool KtAlignedRecomputorEngine::testTextBetweenExtLines()
{
    return false;
}

void KtAlignedRecomputorEngine::correctTextDirection() {}

void KtAlignedRecomputorEngine::fitTextAndArrows(bool, bool, bool) {}

void KtAlignedRecomputorEngine::adjustTextAndArrowsPlace(std::uint16_t, bool) {}
