// The aligned engine: the jog symbol.

#include "KtAlignedRecomputorEngine.h"
#include "KtDbMText.h"
#include "KtGeMatrix3d.h"

void KtAlignedRecomputorEngine::caleDimJogMidpoint(KtGePoint3d &, double, std::uint16_t,
                                                   std::uint16_t)
{}

bool KtAlignedRecomputorEngine::makeJogSymbol(KtGePoint3d, double, KtArray<KtGePoint3d> &, bool,
                                              bool)
{
    return false;
}
