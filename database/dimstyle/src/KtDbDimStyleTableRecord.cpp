// The runtime class of KtDbDimStyleTableRecord.

#include "KtDbDimStyleTableRecord.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbDimStyleTableRecord()
{
    return new KtDbDimStyleTableRecord;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbDimStyleTableRecord, KtDbSymbolTableRecord, L"AcDbDimStyleTableRecord",
                  L"AcDbSymbolTableRecord", 19, 0, 0, makeKtDbDimStyleTableRecord, L"DIMSTYLE",
                  L"VuzoduDED Classes")
