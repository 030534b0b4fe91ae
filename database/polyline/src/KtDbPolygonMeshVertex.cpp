// The runtime class of KtDbPolygonMeshVertex.

#include "KtDbPolygonMeshVertex.h"

#include "KtDbSystemInternals.h"
#include "KtDbVertexImp.h"
#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbPolygonMeshVertex()
{
    return new KtDbPolygonMeshVertex;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbPolygonMeshVertex, KtDbVertex, L"AcDbPolygonMeshVertex", L"AcDbVertex", 19, 0,
                  0, makeKtDbPolygonMeshVertex, L"VERTEX", L"VuzoduDED Classes")

// ---- The position -----------------------------------------------------------------------------

KtGePoint3d KtDbPolygonMeshVertex::position() const
{
    assertReadEnabled();
    return static_cast<const KtDbVertexImp *>(
                   KtDbSystemInternals::getImpObject(const_cast<KtDbPolygonMeshVertex *>(this)))
            ->rawPosition();
}

Tavo::ErrorStatus KtDbPolygonMeshVertex::setPosition(const KtGePoint3d &position)
{
    assertWriteEnabled();
    static_cast<KtDbVertexImp *>(KtDbSystemInternals::getImpObject(this))->setRawPosition(position);
    return Tavo::eOk;
}
