// The runtime class of KtDbAbstractViewTable.

#include "KtDbAbstractViewTable.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbAbstractViewTable()
{
    return new KtDbAbstractViewTable;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbAbstractViewTable, KtDbSymbolTable, L"AcDbAbstractViewTable",
                  L"AcDbSymbolTable", 19, 0, 0, makeKtDbAbstractViewTable, L"TABLE",
                  L"VuzoduDED Classes")
