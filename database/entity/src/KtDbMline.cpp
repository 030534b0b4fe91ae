// The runtime class of KtDbMline.

#include "KtDbMline.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbMline()
{
    return new KtDbMline;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbMline, KtDbEntity, L"AcDbMline", L"AcDbEntity", 19, 0, 0, makeKtDbMline,
                  L"MLINE", L"VuzoduDED Classes")
