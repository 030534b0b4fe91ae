// The runtime class of KtDbSolid.

#include "KtDbSolid.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbSolid()
{
    return new KtDbSolid;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbSolid, KtDbEntity, L"AcDbSolid", L"AcDbEntity", 19, 0, 0, makeKtDbSolid,
                  L"SOLID", L"VuzoduDED Classes")
