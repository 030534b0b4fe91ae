// The runtime class of KtDbPolygonMeshVertex.

#include "KtDbPolygonMeshVertex.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbPolygonMeshVertex()
{
    return new KtDbPolygonMeshVertex;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbPolygonMeshVertex, KtDbVertex, L"AcDbPolygonMeshVertex", L"AcDbVertex", 19, 0,
                  0, makeKtDbPolygonMeshVertex, L"VERTEX", L"VuzoduDED Classes")
