// The runtime class of KtDbMInsertBlock.

#include "KtDbMInsertBlock.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbMInsertBlock()
{
    return new KtDbMInsertBlock;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbMInsertBlock, KtDbBlockReference, L"AcDbMInsertBlock", L"AcDbBlockReference",
                  19, 0, 0, makeKtDbMInsertBlock, L"INSERT", L"VuzoduDED Classes")
