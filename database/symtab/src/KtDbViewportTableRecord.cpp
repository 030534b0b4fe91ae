// The runtime class of KtDbViewportTableRecord.

#include "KtDbViewportTableRecord.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbViewportTableRecord()
{
    return new KtDbViewportTableRecord;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbViewportTableRecord, KtDbAbstractViewTableRecord, L"AcDbViewportTableRecord",
                  L"AcDbAbstractViewTableRecord", 19, 0, 0, makeKtDbViewportTableRecord, L"VPORT",
                  L"VuzoduDED Classes")
