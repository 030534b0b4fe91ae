// The runtime class of KtDbBlockEnd.

#include "KtDbBlockEnd.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbBlockEnd()
{
    return new KtDbBlockEnd;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbBlockEnd, KtDbEntity, L"AcDbBlockEnd", L"AcDbEntity", 19, 0, 0,
                  makeKtDbBlockEnd, L"ENDBLK", L"VuzoduDED Classes")
