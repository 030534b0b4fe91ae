// The runtime class of KtDbOle2Frame.

#include "KtDbOle2Frame.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbOle2Frame()
{
    return new KtDbOle2Frame;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbOle2Frame, KtDbOleFrame, L"AcDbOle2Frame", L"AcDbOleFrame", 19, 0, 0,
                  makeKtDbOle2Frame, L"OLE2FRAME", L"VuzoduDED Classes")
