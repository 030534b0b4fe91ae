// The runtime class of KtDbDimStyleTable.

#include "KtDbDimStyleTable.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbDimStyleTable()
{
    return new KtDbDimStyleTable;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbDimStyleTable, KtDbSymbolTable, L"AcDbDimStyleTable", L"AcDbSymbolTable", 19,
                  0, 0, makeKtDbDimStyleTable, L"TABLE", L"VuzoduDED Classes")
