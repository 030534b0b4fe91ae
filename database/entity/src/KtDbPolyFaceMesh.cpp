// The runtime class of KtDbPolyFaceMesh.

#include "KtDbPolyFaceMesh.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbPolyFaceMesh()
{
    return new KtDbPolyFaceMesh;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbPolyFaceMesh, KtDbEntity, L"AcDbPolyFaceMesh", L"AcDbEntity", 19, 0, 0,
                  makeKtDbPolyFaceMesh, L"POLYLINE", L"VuzoduDED Classes")
