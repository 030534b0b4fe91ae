// The runtime class of KtDbLeader.

#include "KtDbLeader.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbLeader()
{
    return new KtDbLeader;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbLeader, KtDbCurve, L"AcDbLeader", L"AcDbCurve", 19, 0, 0, makeKtDbLeader,
                  L"LEADER", L"VuzoduDED Classes")
