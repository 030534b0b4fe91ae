// The runtime class of KtDb3dPolylineVertex.

#include "KtDb3dPolylineVertex.h"

#include "KtDbSystemInternals.h"
#include "KtDbVertexImp.h"
#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDb3dPolylineVertex()
{
    return new KtDb3dPolylineVertex;
}
} // namespace

KTRX_DEFINE_CLASS(KtDb3dPolylineVertex, KtDbVertex, L"AcDb3dPolylineVertex", L"AcDbVertex", 19, 0,
                  0, makeKtDb3dPolylineVertex, L"VERTEX", L"VuzoduDED Classes")

// ---- The position -----------------------------------------------------------------------------

KtGePoint3d KtDb3dPolylineVertex::position() const
{
    assertReadEnabled();
    return static_cast<const KtDbVertexImp *>(
                   KtDbSystemInternals::getImpObject(const_cast<KtDb3dPolylineVertex *>(this)))
            ->rawPosition();
}

Tavo::ErrorStatus KtDb3dPolylineVertex::setPosition(const KtGePoint3d &position)
{
    assertWriteEnabled();
    static_cast<KtDbVertexImp *>(KtDbSystemInternals::getImpObject(this))->setRawPosition(position);
    return Tavo::eOk;
}
