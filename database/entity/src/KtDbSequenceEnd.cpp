// The runtime class of KtDbSequenceEnd.

#include "KtDbSequenceEnd.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbSequenceEnd()
{
    return new KtDbSequenceEnd;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbSequenceEnd, KtDbEntity, L"AcDbSequenceEnd", L"AcDbEntity", 19, 0, 0,
                  makeKtDbSequenceEnd, L"SEQEND", L"VuzoduDED Classes")
