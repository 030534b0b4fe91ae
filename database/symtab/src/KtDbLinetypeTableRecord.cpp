// The runtime class of KtDbLinetypeTableRecord.

#include "KtDbLinetypeTableRecord.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbLinetypeTableRecord()
{
    return new KtDbLinetypeTableRecord;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbLinetypeTableRecord, KtDbSymbolTableRecord, L"AcDbLinetypeTableRecord",
                  L"AcDbSymbolTableRecord", 19, 0, 0, makeKtDbLinetypeTableRecord, L"LTYPE",
                  L"VuzoduDED Classes")
