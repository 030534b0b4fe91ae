// The runtime class of KtDbVXTableRecord.

#include "KtDbVXTableRecord.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbVXTableRecord()
{
    return new KtDbVXTableRecord;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbVXTableRecord, KtDbSymbolTableRecord, L"AcDbVXTableRecord",
                  L"AcDbSymbolTableRecord", 19, 0, 0, makeKtDbVXTableRecord, L"VX",
                  L"VuzoduDED Classes")
