// The runtime class of KtDbLayerTable.

#include "KtDbLayerTable.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbLayerTable()
{
    return new KtDbLayerTable;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbLayerTable, KtDbSymbolTable, L"AcDbLayerTable", L"AcDbSymbolTable", 19, 0, 0,
                  makeKtDbLayerTable, L"TABLE", L"VuzoduDED Classes")
