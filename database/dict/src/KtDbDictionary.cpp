// The runtime class of KtDbDictionary.

#include "KtDbDictionary.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbDictionary()
{
    return new KtDbDictionary;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbDictionary, KtDbObject, L"AcDbDictionary", L"AcDbObject", 19, 0, 0,
                  makeKtDbDictionary, L"DICTIONARY", L"VuzoduDED Classes")
