// The runtime class of KtDbAttribute.

#include "KtDbAttribute.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbAttribute()
{
    return new KtDbAttribute;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbAttribute, KtDbText, L"AcDbAttribute", L"AcDbText", 19, 0, 0,
                  makeKtDbAttribute, L"ATTRIB", L"VuzoduDED Classes")
