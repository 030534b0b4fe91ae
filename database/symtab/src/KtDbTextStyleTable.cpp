// The runtime class of KtDbTextStyleTable.

#include "KtDbTextStyleTable.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbTextStyleTable()
{
    return new KtDbTextStyleTable;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbTextStyleTable, KtDbSymbolTable, L"AcDbTextStyleTable", L"AcDbSymbolTable",
                  19, 0, 0, makeKtDbTextStyleTable, L"TABLE", L"VuzoduDED Classes")
