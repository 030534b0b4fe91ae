// The aligned engine: text placed by the user, and leaders.

#include "KtAlignedRecomputorEngine.h"
#include "KtDbMText.h"
#include "KtGeMatrix3d.h"

void KtAlignedRecomputorEngine::adjustUserDefText0(double) {}

void KtAlignedRecomputorEngine::adjustUserDefText1(double, double) {}

void KtAlignedRecomputorEngine::adjustUserDefText2(double) {}

void KtAlignedRecomputorEngine::testTextLocation0() {}

bool KtAlignedRecomputorEngine::testTextLocation1(double)
{
    return false;
}

void KtAlignedRecomputorEngine::testTextLocation2(double) {}

void KtAlignedRecomputorEngine::testUserDefPlace0() {}

void KtAlignedRecomputorEngine::testUserDefPlace1() {}

void KtAlignedRecomputorEngine::testUserDefPlace2() {}

void KtAlignedRecomputorEngine::correctExtLinePoints(const KtGePoint3d &) {}

void KtAlignedRecomputorEngine::makeLeaderAsTextLine(const KtGePoint3d &, double, double) {}

void KtAlignedRecomputorEngine::makeLeaderOnDimLine(const KtGePoint3d &, const KtGePoint3d &) {}
