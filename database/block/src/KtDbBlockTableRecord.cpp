// The runtime class of KtDbBlockTableRecord.

#include "KtDbBlockTableRecord.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbBlockTableRecord()
{
    return new KtDbBlockTableRecord;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbBlockTableRecord, KtDbSymbolTableRecord, L"AcDbBlockTableRecord",
                  L"AcDbSymbolTableRecord", 19, 0, 0, makeKtDbBlockTableRecord, L"BLOCK_RECORD",
                  L"MORVA")
