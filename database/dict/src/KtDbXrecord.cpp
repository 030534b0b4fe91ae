// The runtime class of KtDbXrecord.

#include "KtDbXrecord.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbXrecord()
{
    return new KtDbXrecord;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbXrecord, KtDbObject, L"AcDbXrecord", L"AcDbObject", 19, 0, 0, makeKtDbXrecord,
                  L"XRECORD", L"VuzoduDED Classes")
