// The runtime class of KtDbRegAppTable.

#include "KtDbRegAppTable.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbRegAppTable()
{
    return new KtDbRegAppTable;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbRegAppTable, KtDbSymbolTable, L"AcDbRegAppTable", L"AcDbSymbolTable", 19, 0,
                  0, makeKtDbRegAppTable, L"TABLE", L"VuzoduDED Classes")
