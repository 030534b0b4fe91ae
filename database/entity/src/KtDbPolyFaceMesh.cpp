// The runtime class of KtDbPolyFaceMesh and the vertices and faces that explode builds.

#include "KtDbPolyFaceMesh.h"

#include "KtDbEntityImp.h"
#include "KtDbFaceRecord.h"
#include "KtDbPolyFaceMeshVertex.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"

#include <vector>

namespace {
KtRxObject *makeKtDbPolyFaceMesh()
{
    return new KtDbPolyFaceMesh;
}

/// The owned vertices and face records.
class PvDbPolyFaceMeshData : public KtDbEntityImp
{
public:
    explicit PvDbPolyFaceMeshData(KtDbObject *facade) : KtDbEntityImp(facade) {}

    ~PvDbPolyFaceMeshData() override
    {
        for (KtDbPolyFaceMeshVertex *vertex : vertices)
            delete vertex;
        for (KtDbFaceRecord *face : faces)
            delete face;
    }

    std::vector<KtDbPolyFaceMeshVertex *> vertices;
    std::vector<KtDbFaceRecord *> faces;
};

PvDbPolyFaceMeshData *polyFaceMeshData(const KtDbPolyFaceMesh *mesh)
{
    return static_cast<PvDbPolyFaceMeshData *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbPolyFaceMesh *>(mesh)));
}
} // namespace

KTRX_DEFINE_CLASS(KtDbPolyFaceMesh, KtDbEntity, L"AcDbPolyFaceMesh", L"AcDbEntity", 19, 0, 0,
                  makeKtDbPolyFaceMesh, L"POLYLINE", L"VuzoduDED Classes")

KtDbPolyFaceMesh::KtDbPolyFaceMesh() : KtDbEntity(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new PvDbPolyFaceMeshData(this));
}

KtDbPolyFaceMesh::~KtDbPolyFaceMesh() = default;

Tavo::ErrorStatus KtDbPolyFaceMesh::appendVertex(KtDbPolyFaceMeshVertex *vertex)
{
    if (vertex == nullptr)
        return Tavo::eNullEntityPointer;
    assertWriteEnabled();
    polyFaceMeshData(this)->vertices.push_back(vertex);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPolyFaceMesh::appendFaceRecord(KtDbFaceRecord *face)
{
    if (face == nullptr)
        return Tavo::eNullEntityPointer;
    assertWriteEnabled();
    polyFaceMeshData(this)->faces.push_back(face);
    return Tavo::eOk;
}

int KtDbPolyFaceMesh::numVertices() const
{
    assertReadEnabled();
    return static_cast<int>(polyFaceMeshData(this)->vertices.size());
}

int KtDbPolyFaceMesh::numFaces() const
{
    assertReadEnabled();
    return static_cast<int>(polyFaceMeshData(this)->faces.size());
}

const KtDbPolyFaceMeshVertex *KtDbPolyFaceMesh::vertexAt(int index) const
{
    assertReadEnabled();
    const auto &vertices = polyFaceMeshData(this)->vertices;
    if (index < 0 || static_cast<std::size_t>(index) >= vertices.size())
        return nullptr;
    return vertices[static_cast<std::size_t>(index)];
}

const KtDbFaceRecord *KtDbPolyFaceMesh::faceRecordAt(int index) const
{
    assertReadEnabled();
    const auto &faces = polyFaceMeshData(this)->faces;
    if (index < 0 || static_cast<std::size_t>(index) >= faces.size())
        return nullptr;
    return faces[static_cast<std::size_t>(index)];
}
