// The runtime class of KtDbLinetypeTable.

#include "KtDbLinetypeTable.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbLinetypeTable()
{
    return new KtDbLinetypeTable;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbLinetypeTable, KtDbSymbolTable, L"AcDbLinetypeTable", L"AcDbSymbolTable", 19,
                  0, 0, makeKtDbLinetypeTable, L"TABLE", L"VuzoduDED Classes")
