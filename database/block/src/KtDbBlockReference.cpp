// The runtime class of KtDbBlockReference.

#include "KtDbBlockReference.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbBlockReference()
{
    return new KtDbBlockReference;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbBlockReference, KtDbEntity, L"AcDbBlockReference", L"AcDbEntity", 19, 0, 0,
                  makeKtDbBlockReference, L"INSERT", L"VuzoduDED Classes")
