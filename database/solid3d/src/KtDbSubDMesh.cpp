// The subdivision mesh: its runtime class, facade, face walk, edge derivation, drawing and LIST.

#include "KtDbSubDMesh.h"

#include "KtDbExtents.h"
#include "KtDbListOutput.h"
#include "KtDbObjectBlock.h"
#include "KtDbRxInitCallback.h"
#include "KtDbSubDMeshImp.h"
#include "KtDbSystemInternals.h"
#include "KtGiSubEntityTraits.h"
#include "KtGiTypes.h"
#include "KtGiWorldDraw.h"
#include "KtGiWorldGeometry.h"
#include "KtRxClass.h"

#include <cstdint>
#include <unordered_set>

namespace {
KtRxObject *makeKtDbSubDMesh()
{
    return ktdbMakeInOneBlock<KtDbSubDMesh, KtDbSubDMeshImp>();
}

KtDbSubDMeshImp *subDMeshImpOf(const KtDbSubDMesh *mesh)
{
    return static_cast<KtDbSubDMeshImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbSubDMesh *>(mesh)));
}

/// Walks the face list: face(count, firstIndex) for every face in order. The walk stops at the
/// first face whose vertex count is not positive or runs past the end of the list.
template <class Visit> void subDMeshWalkFaces(const KtArray<std::int32_t> &faces, Visit visit)
{
    const int length = faces.length();
    int at = 0;
    while (at < length) {
        const std::int32_t count = faces[at];
        if (count <= 0 || count > length - at - 1)
            return;
        visit(count, at + 1);
        at += count + 1;
    }
}

/// The edge key of two vertex indices: the smaller one in the high word.
std::uint64_t subDMeshEdgeKey(std::int32_t a, std::int32_t b)
{
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32)
           | static_cast<std::uint32_t>(b);
}
} // namespace

KTDB_DEFINE_CLASS_WITH_CALLBACK(KtDbSubDMesh, KtDbEntity, L"AcDbSubDMesh", L"AcDbEntity", 29, 0, 0,
                                makeKtDbSubDMesh, L"MESH", L"AcDbSubDMesh|Description: subD mesh")

// ---- The facade -----------------------------------------------------------------------------

KtDbSubDMesh::KtDbSubDMesh() : KtDbEntity(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, ktdbNewImp<KtDbSubDMeshImp>(this));
}

KtDbSubDMesh::KtDbSubDMesh(KtDbSystemInternals *internals) : KtDbEntity(internals) {}

KtDbSubDMesh::~KtDbSubDMesh() = default;

Tavo::ErrorStatus KtDbSubDMesh::numOfEdges(int &count) const
{
    return subDMeshImpOf(this)->numOfEdges(count);
}

bool KtDbSubDMesh::worldDraw(KtGiWorldDraw *worldDraw)
{
    return subDMeshImpOf(this)->worldDraw(worldDraw);
}

Tavo::ErrorStatus KtDbSubDMesh::dwgInFields(KtDbDwgFiler *filer)
{
    return subDMeshImpOf(this)->dwgInFields(filer);
}

Tavo::ErrorStatus KtDbSubDMesh::dwgOutFields(KtDbDwgFiler *filer) const
{
    return subDMeshImpOf(this)->dwgOutFields(filer);
}

Tavo::ErrorStatus KtDbSubDMesh::dxfInFields(KtDbDxfFiler *filer)
{
    return subDMeshImpOf(this)->dxfInFields(filer);
}

Tavo::ErrorStatus KtDbSubDMesh::dxfOutFields(KtDbDxfFiler *filer) const
{
    return subDMeshImpOf(this)->dxfOutFields(filer);
}

// ---- The implementation -----------------------------------------------------------------------

bool KtDbSubDMeshImp::OverrideData::operator==(const OverrideData &other) const
{
    if (type != other.type)
        return false;
    switch (type) {
    case kColor:
        return color == other.color;
    case kMaterial:
        return material == other.material;
    case kTransparency:
        return transparency == other.transparency;
    default:
        return true;
    }
}

KtDbSubDMeshImp::KtDbSubDMeshImp(KtDbObject *facade) : KtDbEntityImp(facade) {}

KtDbSubDMeshImp::~KtDbSubDMeshImp() = default;

void KtDbSubDMeshImp::clear()
{
    m_blendCrease = 0;
    m_level = 0;
    m_vertices.setLogicalLength(0);
    m_faceList.setLogicalLength(0);
    m_edges.setLogicalLength(0);
    m_creases.setLogicalLength(0);
    // A fresh list frees the owned property lists at once.
    m_overrides = KtArray<OverrideElem>();
    m_derivedVertices.setLogicalLength(0);
    m_derivedNormals.setLogicalLength(0);
    m_derivedColors.setLogicalLength(0);
}

Tavo::ErrorStatus KtDbSubDMeshImp::numOfEdges(int &count) const
{
    assertReadEnabled();
    if (m_vertices.isEmpty())
        return Tavo::eInvalidContext;
    long long sum = 0;
    subDMeshWalkFaces(m_faceList, [&sum](std::int32_t n, int) { sum += n; });
    count = static_cast<int>(sum);
    return Tavo::eOk;
}

int KtDbSubDMeshImp::numOfFaces() const
{
    int faces = 0;
    subDMeshWalkFaces(m_faceList, [&faces](std::int32_t, int) { ++faces; });
    return faces;
}

void KtDbSubDMeshImp::updateEdges()
{
    if (!m_edges.isEmpty())
        return;
    long long sides = 0;
    subDMeshWalkFaces(m_faceList, [&sides](std::int32_t n, int) { sides += n; });
    // Two entries per face vertex at most; the walk bounds it by the face list's length.
    m_edges.setPhysicalLength(static_cast<int>(2 * sides));
    std::unordered_set<std::uint64_t> seen;
    seen.reserve(static_cast<std::size_t>(sides));
    const int vertexCount = m_vertices.length();
    auto addEdge = [&](std::int32_t a, std::int32_t b) {
        if (a < 0 || b < 0 || a >= vertexCount || b >= vertexCount)
            return;
        if (b < a)
            std::swap(a, b);
        if (seen.insert(subDMeshEdgeKey(a, b)).second) {
            m_edges.append(a);
            m_edges.append(b);
        }
    };
    subDMeshWalkFaces(m_faceList, [&](std::int32_t n, int first) {
        for (int i = 0; i + 1 < n; ++i)
            addEdge(m_faceList[first + i], m_faceList[first + i + 1]);
        addEdge(m_faceList[first + n - 1], m_faceList[first]);
    });
    m_edges.setPhysicalLength(m_edges.length());
    // One crease per edge: those already read are kept, an edge beyond them has none.
    const int edges = m_edges.length() / 2;
    if (m_creases.length() > edges)
        m_creases.setLogicalLength(edges);
    m_creases.setPhysicalLength(edges);
    while (m_creases.length() < edges)
        m_creases.append(0.0);
}

// ---- Drawing ----------------------------------------------------------------------------------

bool KtDbSubDMeshImp::worldDraw(KtGiWorldDraw *worldDraw)
{
    assertReadEnabled();
    if (m_vertices.isEmpty())
        return false;
    switch (worldDraw->regenType()) {
    case kKtGiStandardDisplay:
    case kKtGiSaveWorldDrawForProxy:
    case kKtGiForExtents:
        (void)subWorldDrawViaPolylines(worldDraw);
        break;
    default:
        break;
    }
    return false;
}

bool KtDbSubDMeshImp::subWorldDrawViaShells(KtGiWorldDraw *) const
{
    return false;
}

bool KtDbSubDMeshImp::subWorldDrawViaPolylines(KtGiWorldDraw *worldDraw) const
{
    if (m_level != 0 && m_derivedColors.isEmpty())
        return false;
    KtGiSubEntityTraits &traits = worldDraw->subEntityTraits();
    KtGiWorldGeometry &geometry = worldDraw->geometry();
    const int vertexCount = m_vertices.length();
    const int edgeCount = m_edges.length() / 2;
    for (int k = 0; k < edgeCount; ++k) {
        const std::int32_t a = m_edges[2 * k];
        const std::int32_t b = m_edges[2 * k + 1];
        if (a < 0 || b < 0 || a >= vertexCount || b >= vertexCount)
            continue;
        traits.setSelectionMarker(8 * static_cast<std::int64_t>(k) + 2);
        const KtGePoint3d points[2] = {m_vertices[a], m_vertices[b]};
        (void)geometry.polyline(2, points, nullptr, -1);
    }
    traits.setSelectionGeom(true);
    for (int k = 0; k < vertexCount; ++k) {
        const KtGePoint3d points[2] = {m_vertices[k], m_vertices[k]};
        (void)geometry.polyline(2, points, nullptr, 8 * static_cast<std::int64_t>(k) + 3);
    }
    traits.setSelectionGeom(false);
    return false;
}

// ---- LIST ---------------------------------------------------------------------------------------

void KtDbSubDMeshImp::list() const
{
    assertReadEnabled();
    KtDbEntityImp::list();
    list_printfInt(m_vertices.isEmpty() ? 0 : numOfFaces(), 11566);
    list_printfInt(m_vertices.length(), 11567);
    list_printfStr(L"", 11568);
    KtDbExtents extents;
    (void)KtDbEntityImp::getGeomExtents(extents);
    list_printfPoint3d(extents.minPoint(), 11569);
    list_printfPoint3d(extents.maxPoint(), 11570);
}
