// The runtime class of KtDbBlockTable.

#include "KtDbBlockTable.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbBlockTable()
{
    return new KtDbBlockTable;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbBlockTable, KtDbSymbolTable, L"AcDbBlockTable", L"AcDbSymbolTable", 19, 0, 0,
                  makeKtDbBlockTable, L"TABLE", L"VuzoduDED Classes")
