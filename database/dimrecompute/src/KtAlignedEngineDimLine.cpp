// The aligned engine: dimension line pieces, arrowheads, tails and the lower text.

#include "KtAlignedRecomputorEngine.h"
#include "KtDbMText.h"
#include "KtGeMatrix3d.h"

void KtAlignedRecomputorEngine::intersectDimLineWithText() {}

void KtAlignedRecomputorEngine::calcDirectionArrows() {}

void KtAlignedRecomputorEngine::calcDimLinesPoints() {}

void KtAlignedRecomputorEngine::correctDimLinesPoints() {}

void KtAlignedRecomputorEngine::addDimLineTails(double) {}

void KtAlignedRecomputorEngine::adjustTextLineForDimsd(bool, bool) {}

void KtAlignedRecomputorEngine::adjustLeaderForDimsd(bool, bool) {}

void KtAlignedRecomputorEngine::applyAddedText(KtDbMText *, KtArray<KtGePoint3d> &) {}
