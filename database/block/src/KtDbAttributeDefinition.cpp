// The runtime class of KtDbAttributeDefinition.

#include "KtDbAttributeDefinition.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbAttributeDefinition()
{
    return new KtDbAttributeDefinition;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbAttributeDefinition, KtDbText, L"AcDbAttributeDefinition", L"AcDbText", 19, 0,
                  0, makeKtDbAttributeDefinition, L"ATTDEF", L"VuzoduDED Classes")
