// The runtime class of KtDbFaceRecord.

#include "KtDbFaceRecord.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbFaceRecord()
{
    return new KtDbFaceRecord;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbFaceRecord, KtDbVertex, L"AcDbFaceRecord", L"AcDbVertex", 19, 0, 0,
                  makeKtDbFaceRecord, L"VERTEX", L"VuzoduDED Classes")
