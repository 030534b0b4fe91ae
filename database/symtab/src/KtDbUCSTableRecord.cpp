// The runtime class of KtDbUCSTableRecord.

#include "KtDbUCSTableRecord.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbUCSTableRecord()
{
    return new KtDbUCSTableRecord;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbUCSTableRecord, KtDbSymbolTableRecord, L"AcDbUCSTableRecord",
                  L"AcDbSymbolTableRecord", 19, 0, 0, makeKtDbUCSTableRecord, L"UCS",
                  L"VuzoduDED Classes")
