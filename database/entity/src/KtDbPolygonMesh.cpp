// The runtime class of KtDbPolygonMesh.

#include "KtDbPolygonMesh.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbPolygonMesh()
{
    return new KtDbPolygonMesh;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbPolygonMesh, KtDbEntity, L"AcDbPolygonMesh", L"AcDbEntity", 19, 0, 0,
                  makeKtDbPolygonMesh, L"POLYLINE", L"VuzoduDED Classes")
