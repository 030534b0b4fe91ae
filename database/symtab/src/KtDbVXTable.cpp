// The runtime class of KtDbVXTable.

#include "KtDbVXTable.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbVXTable()
{
    return new KtDbVXTable;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbVXTable, KtDbSymbolTable, L"AcDbVXTable", L"AcDbSymbolTable", 19, 0, 0,
                  makeKtDbVXTable, L"TABLE", L"VuzoduDED Classes")
