// The runtime class of KtDbPolyFaceMeshVertex.

#include "KtDbPolyFaceMeshVertex.h"

#include "KtDbSystemInternals.h"
#include "KtDbVertexImp.h"
#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbPolyFaceMeshVertex()
{
    return new KtDbPolyFaceMeshVertex;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbPolyFaceMeshVertex, KtDbVertex, L"AcDbPolyFaceMeshVertex", L"AcDbVertex", 19,
                  0, 0, makeKtDbPolyFaceMeshVertex, L"VERTEX", L"VuzoduDED Classes")

// ---- The position -----------------------------------------------------------------------------

KtGePoint3d KtDbPolyFaceMeshVertex::position() const
{
    assertReadEnabled();
    return static_cast<const KtDbVertexImp *>(
                   KtDbSystemInternals::getImpObject(const_cast<KtDbPolyFaceMeshVertex *>(this)))
            ->rawPosition();
}

Tavo::ErrorStatus KtDbPolyFaceMeshVertex::setPosition(const KtGePoint3d &position)
{
    assertWriteEnabled();
    static_cast<KtDbVertexImp *>(KtDbSystemInternals::getImpObject(this))->setRawPosition(position);
    return Tavo::eOk;
}
