// The runtime class of KtDbLine.

#include "KtDbLine.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbLine()
{
    return new KtDbLine;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbLine, KtDbCurve, L"AcDbLine", L"AcDbCurve", 19, 0, 0, makeKtDbLine, L"LINE",
                  L"VuzoduDED Classes")
