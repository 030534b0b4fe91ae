// The runtime class of KtDbLayerTableRecord.

#include "KtDbLayerTableRecord.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbLayerTableRecord()
{
    return new KtDbLayerTableRecord;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbLayerTableRecord, KtDbSymbolTableRecord, L"AcDbLayerTableRecord",
                  L"AcDbSymbolTableRecord", 19, 0, 0, makeKtDbLayerTableRecord, L"LAYER",
                  L"VuzoduDED Classes")
