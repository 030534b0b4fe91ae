// The runtime class of KtDbViewTableRecord.

#include "KtDbViewTableRecord.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbViewTableRecord()
{
    return new KtDbViewTableRecord;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbViewTableRecord, KtDbAbstractViewTableRecord, L"AcDbViewTableRecord",
                  L"AcDbAbstractViewTableRecord", 19, 0, 0, makeKtDbViewTableRecord, L"VIEW",
                  L"VuzoduDED Classes")
