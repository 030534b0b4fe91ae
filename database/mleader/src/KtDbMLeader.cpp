// The runtime class of KtDbMLeader and its leader queries.

#include "KtDbMLeader.h"

#include "KtRxClass.h"

// Registered without factory and DXF name: until multileaders are read and drawn, files keep
// their multileaders as they are, and the class is only registered where a caller needs it.
KTRX_DEFINE_CLASS(KtDbMLeader, KtDbEntity, L"AcDbMLeader", L"AcDbEntity", 27, 0, 0, nullptr,
                  nullptr, L"VuzoduDED Classes")

Tavo::ErrorStatus KtDbMLeader::getLeaderIndex(int, int &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeader::getLeaderLineIndexes(int, KtArray<int> &leaderLineIndexes) const
{
    leaderLineIndexes.setLogicalLength(0);
    return Tavo::eNotImplementedYet;
}
