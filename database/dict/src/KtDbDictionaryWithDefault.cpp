// The runtime class of KtDbDictionaryWithDefault.

#include "KtDbDictionaryWithDefault.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbDictionaryWithDefault()
{
    return new KtDbDictionaryWithDefault;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbDictionaryWithDefault, KtDbDictionary, L"AcDbDictionaryWithDefault",
                  L"AcDbDictionary", 19, 0, 0, makeKtDbDictionaryWithDefault,
                  L"ACDBDICTIONARYWDFLT", L"VuzoduDED Classes")
