// The runtime class of KtDbUCSTable.

#include "KtDbUCSTable.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbUCSTable()
{
    return new KtDbUCSTable;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbUCSTable, KtDbSymbolTable, L"AcDbUCSTable", L"AcDbSymbolTable", 19, 0, 0,
                  makeKtDbUCSTable, L"TABLE", L"VuzoduDED Classes")
