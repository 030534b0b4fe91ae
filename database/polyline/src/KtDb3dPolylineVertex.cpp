// The runtime class of KtDb3dPolylineVertex.

#include "KtDb3dPolylineVertex.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDb3dPolylineVertex()
{
    return new KtDb3dPolylineVertex;
}
} // namespace

KTRX_DEFINE_CLASS(KtDb3dPolylineVertex, KtDbVertex, L"AcDb3dPolylineVertex", L"AcDbVertex", 19, 0,
                  0, makeKtDb3dPolylineVertex, L"VERTEX", L"VuzoduDED Classes")
