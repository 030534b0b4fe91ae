// The runtime class of KtDbTextStyleTableRecord.

#include "KtDbTextStyleTableRecord.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbTextStyleTableRecord()
{
    return new KtDbTextStyleTableRecord;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbTextStyleTableRecord, KtDbSymbolTableRecord, L"AcDbTextStyleTableRecord",
                  L"AcDbSymbolTableRecord", 19, 0, 0, makeKtDbTextStyleTableRecord, L"STYLE",
                  L"VuzoduDED Classes")
