// The runtime class of KtDbMLeader and its leader queries.

#include "KtDbMLeader.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbMLeader()
{
    return new KtDbMLeader;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbMLeader, KtDbEntity, L"AcDbMLeader", L"AcDbEntity", 27, 0, 0, makeKtDbMLeader,
                  L"MULTILEADER", L"VuzoduDED Classes")

Tavo::ErrorStatus KtDbMLeader::getLeaderIndex(int, int &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeader::getLeaderLineIndexes(int, KtArray<int> &leaderLineIndexes) const
{
    leaderLineIndexes.setLogicalLength(0);
    return Tavo::eNotImplementedYet;
}
