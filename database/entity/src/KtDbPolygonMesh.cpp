// The runtime class of KtDbPolygonMesh and the sizes and vertices that explode builds.

#include "KtDbPolygonMesh.h"

#include "KtDbEntityImp.h"
#include "KtDbPolygonMeshVertex.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"

#include <vector>

namespace {
KtRxObject *makeKtDbPolygonMesh()
{
    return new KtDbPolygonMesh;
}

/// The sizes and the owned vertices.
class PvDbPolygonMeshData : public KtDbEntityImp
{
public:
    explicit PvDbPolygonMeshData(KtDbObject *facade) : KtDbEntityImp(facade) {}

    ~PvDbPolygonMeshData() override
    {
        for (KtDbPolygonMeshVertex *vertex : vertices)
            delete vertex;
    }

    std::vector<KtDbPolygonMeshVertex *> vertices;
    short mSize = 0;
    short nSize = 0;
};

PvDbPolygonMeshData *polygonMeshData(const KtDbPolygonMesh *mesh)
{
    return static_cast<PvDbPolygonMeshData *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbPolygonMesh *>(mesh)));
}
} // namespace

KTRX_DEFINE_CLASS(KtDbPolygonMesh, KtDbEntity, L"AcDbPolygonMesh", L"AcDbEntity", 19, 0, 0,
                  makeKtDbPolygonMesh, L"POLYLINE", L"VuzoduDED Classes")

KtDbPolygonMesh::KtDbPolygonMesh() : KtDbEntity(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new PvDbPolygonMeshData(this));
}

KtDbPolygonMesh::~KtDbPolygonMesh() = default;

short KtDbPolygonMesh::mSize() const
{
    assertReadEnabled();
    return polygonMeshData(this)->mSize;
}

Tavo::ErrorStatus KtDbPolygonMesh::setMSize(short size)
{
    assertWriteEnabled();
    polygonMeshData(this)->mSize = size;
    return Tavo::eOk;
}

short KtDbPolygonMesh::nSize() const
{
    assertReadEnabled();
    return polygonMeshData(this)->nSize;
}

Tavo::ErrorStatus KtDbPolygonMesh::setNSize(short size)
{
    assertWriteEnabled();
    polygonMeshData(this)->nSize = size;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPolygonMesh::appendVertex(KtDbPolygonMeshVertex *vertex)
{
    if (vertex == nullptr)
        return Tavo::eNullEntityPointer;
    assertWriteEnabled();
    polygonMeshData(this)->vertices.push_back(vertex);
    return Tavo::eOk;
}

int KtDbPolygonMesh::numVertices() const
{
    assertReadEnabled();
    return static_cast<int>(polygonMeshData(this)->vertices.size());
}

const KtDbPolygonMeshVertex *KtDbPolygonMesh::vertexAt(int index) const
{
    assertReadEnabled();
    const auto &vertices = polygonMeshData(this)->vertices;
    if (index < 0 || static_cast<std::size_t>(index) >= vertices.size())
        return nullptr;
    return vertices[static_cast<std::size_t>(index)];
}
