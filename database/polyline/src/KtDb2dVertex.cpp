// The runtime class of KtDb2dVertex.

#include "KtDb2dVertex.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDb2dVertex()
{
    return new KtDb2dVertex;
}
} // namespace

KTRX_DEFINE_CLASS(KtDb2dVertex, KtDbVertex, L"AcDb2dVertex", L"AcDbVertex", 19, 0, 0,
                  makeKtDb2dVertex, L"VERTEX", L"VuzoduDED Classes")
