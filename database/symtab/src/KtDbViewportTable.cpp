// The runtime class of KtDbViewportTable.

#include "KtDbViewportTable.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbViewportTable()
{
    return new KtDbViewportTable;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbViewportTable, KtDbAbstractViewTable, L"AcDbViewportTable",
                  L"AcDbAbstractViewTable", 19, 0, 0, makeKtDbViewportTable, L"TABLE",
                  L"VuzoduDED Classes")
