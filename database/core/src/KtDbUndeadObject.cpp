// The runtime class of KtDbUndeadObject.

#include "KtDbUndeadObject.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbUndeadObject()
{
    return new KtDbUndeadObject;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbUndeadObject, KtDbProxyObject, L"KtDbUndeadObject", L"AcDbProxyObject", 19, 0,
                  0, makeKtDbUndeadObject, L"ACAD_PROXY_OBJECT", L"VuzoduDED Classes")
