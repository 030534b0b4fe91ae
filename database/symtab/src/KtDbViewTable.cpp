// The runtime class of KtDbViewTable.

#include "KtDbViewTable.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbViewTable()
{
    return new KtDbViewTable;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbViewTable, KtDbAbstractViewTable, L"AcDbViewTable", L"AcDbAbstractViewTable",
                  19, 0, 0, makeKtDbViewTable, L"TABLE", L"VuzoduDED Classes")
