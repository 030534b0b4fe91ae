// The runtime class of KtDbPlaceHolder.

#include "KtDbPlaceHolder.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbPlaceHolder()
{
    return new KtDbPlaceHolder;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbPlaceHolder, KtDbObject, L"AcDbPlaceHolder", L"AcDbObject", 22, 42, 0,
                  makeKtDbPlaceHolder, L"ACDBPLACEHOLDER", L"VuzoduDED Classes")
