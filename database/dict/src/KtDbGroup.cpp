// The runtime class of KtDbGroup.

#include "KtDbGroup.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbGroup()
{
    return new KtDbGroup;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbGroup, KtDbObject, L"AcDbGroup", L"AcDbObject", 23, 14, 0, makeKtDbGroup,
                  L"GROUP", L"VuzoduDED Classes")
