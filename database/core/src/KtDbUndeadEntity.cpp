// The runtime class of KtDbUndeadEntity.

#include "KtDbUndeadEntity.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbUndeadEntity()
{
    return new KtDbUndeadEntity;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbUndeadEntity, KtDbProxyEntity, L"KtDbUndeadEntity", L"AcDbProxyEntity", 19, 0,
                  0, makeKtDbUndeadEntity, L"ACAD_PROXY_ENTITY", L"VuzoduDED Classes")
