// The runtime class of KtDbLongTransaction.

#include "KtDbLongTransaction.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbLongTransaction()
{
    return new KtDbLongTransaction;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbLongTransaction, KtDbObject, L"AcDbLongTransaction", L"AcDbObject", 22, 42, 0,
                  makeKtDbLongTransaction, L"LONG_TRANSACTION", L"VuzoduDED Classes")
