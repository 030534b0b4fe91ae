// The runtime class of KtDbFace.

#include "KtDbFace.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbFace()
{
    return new KtDbFace;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbFace, KtDbEntity, L"AcDbFace", L"AcDbEntity", 19, 0, 0, makeKtDbFace,
                  L"3DFACE", L"VuzoduDED Classes")
