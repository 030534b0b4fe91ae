// The runtime class of KtDbRegAppTableRecord.

#include "KtDbRegAppTableRecord.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbRegAppTableRecord()
{
    return new KtDbRegAppTableRecord;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbRegAppTableRecord, KtDbSymbolTableRecord, L"AcDbRegAppTableRecord",
                  L"AcDbSymbolTableRecord", 19, 0, 0, makeKtDbRegAppTableRecord, L"APPID",
                  L"VuzoduDED Classes")
