// The aligned engine: text at its default position.

#include "KtAlignedRecomputorEngine.h"
#include "KtDbMText.h"
#include "KtGeMatrix3d.h"

void KtAlignedRecomputorEngine::adjustTextLocation(std::int16_t, double) {}

void KtAlignedRecomputorEngine::adjustTextByHor(double) {}

void KtAlignedRecomputorEngine::adjustTextByVert() {}

void KtAlignedRecomputorEngine::calcVerticalDirection() {}

double KtAlignedRecomputorEngine::verticalDistToText()
{
    return 0.0;
}

void KtAlignedRecomputorEngine::expandExtLine() {}

void KtAlignedRecomputorEngine::textToOutside(double) {}

void KtAlignedRecomputorEngine::rotTextToOutside() {}

void KtAlignedRecomputorEngine::textAndArrowToOutside() {}

void KtAlignedRecomputorEngine::textOnlyToOutside() {}

void KtAlignedRecomputorEngine::applyDimMoveForDefaultPos(std::int16_t, double) {}

void KtAlignedRecomputorEngine::makeLeader(const KtGePoint3d &, const KtGeVector3d &) {}
