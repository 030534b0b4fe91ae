// The runtime class of KtDbTrace.

#include "KtDbTrace.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbTrace()
{
    return new KtDbTrace;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbTrace, KtDbEntity, L"AcDbTrace", L"AcDbEntity", 19, 0, 0, makeKtDbTrace,
                  L"TRACE", L"VuzoduDED Classes")
