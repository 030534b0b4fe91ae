// The runtime class of KtDbBlockBegin.

#include "KtDbBlockBegin.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbBlockBegin()
{
    return new KtDbBlockBegin;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbBlockBegin, KtDbEntity, L"AcDbBlockBegin", L"AcDbEntity", 19, 0, 0,
                  makeKtDbBlockBegin, L"BLOCK", L"VuzoduDED Classes")
