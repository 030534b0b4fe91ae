// The runtime class of KtDb3dSolid.

#include "KtDb3dSolid.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDb3dSolid()
{
    return new KtDb3dSolid;
}
} // namespace

KTRX_DEFINE_CLASS(KtDb3dSolid, KtDbEntity, L"AcDb3dSolid", L"AcDbEntity", 19, 0, 0, makeKtDb3dSolid,
                  L"3DSOLID", L"VuzoduDED Classes")
