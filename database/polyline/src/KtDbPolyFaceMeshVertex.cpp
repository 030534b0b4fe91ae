// The runtime class of KtDbPolyFaceMeshVertex.

#include "KtDbPolyFaceMeshVertex.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbPolyFaceMeshVertex()
{
    return new KtDbPolyFaceMeshVertex;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbPolyFaceMeshVertex, KtDbVertex, L"AcDbPolyFaceMeshVertex", L"AcDbVertex", 19,
                  0, 0, makeKtDbPolyFaceMeshVertex, L"VERTEX", L"VuzoduDED Classes")
