// The mesh and shell entries of the world draw: a mesh becomes a shell of one quadrilateral per
// cell (or, in wireframe, one closed polyline per cell), and a shell is brought into world
// coordinates for the shell stage.

#include "KtGeMatrix3d.h"
#include "KtGiEdgeData.h"
#include "KtGiFaceData.h"
#include "KtGiVertexData.h"
#include "PvGiClipStack.h"
#include "PvGiContextImpl.h"
#include "PvGiUnitVector.h"
#include "PvGrMatrix3d.h"
#include "PvGsViewImpl.h"

#include <array>
#include <climits>
#include <cstdint>
#include <vector>

namespace {

bool isGouraudMode(int mode)
{
    return mode == 5 || mode == 7;
}

/// Smooth normals of a mesh's vertices: each vertex averages the normals of the (up to four)
/// cells it is a corner of, also across a seam where the mesh closes on itself, and points
/// against the cells' cross products (row direction by column direction).
std::vector<KtGeVector3d> meshVertexNormals(int rows, int columns, const KtGePoint3d *points)
{
    auto at = [columns](int i, int j) { return static_cast<std::size_t>(i) * columns + j; };
    bool closedColumns = columns > 1;
    for (int i = 0; i < rows && closedColumns; ++i)
        closedColumns = points[at(i, 0)].isEqualTo(points[at(i, columns - 1)]);
    bool closedRows = rows > 1;
    for (int j = 0; j < columns && closedRows; ++j)
        closedRows = points[at(0, j)].isEqualTo(points[at(rows - 1, j)]);

    // Slot k of a vertex holds the normal of the cell of which it is corner (i, j), (i, j + 1),
    // (i + 1, j) or (i + 1, j + 1); slots no cell reaches stay zero.
    std::vector<std::array<KtGeVector3d, 4>> slots(static_cast<std::size_t>(rows) * columns);
    for (auto &s : slots)
        s.fill(KtGeVector3d(0.0, 0.0, 0.0));
    for (int i = 0; i + 1 < rows; ++i)
        for (int j = 0; j + 1 < columns; ++j) {
            const KtGePoint3d &p00 = points[at(i, j)];
            const KtGePoint3d &p01 = points[at(i, j + 1)];
            const KtGePoint3d &p10 = points[at(i + 1, j)];
            const KtGePoint3d &p11 = points[at(i + 1, j + 1)];
            const KtGeVector3d n1 = (p01 - p00).crossProduct(p10 - p00);
            const KtGeVector3d n2 = (p10 - p11).crossProduct(p01 - p11);
            const KtGeVector3d cell = unitOrZero(unitOrZero(n1) + unitOrZero(n2));
            slots[at(i, j)][0] = cell;
            slots[at(i, j + 1)][1] = cell;
            slots[at(i + 1, j)][2] = cell;
            slots[at(i + 1, j + 1)][3] = cell;
            if (closedColumns && j == 0) {
                slots[at(i, columns - 1)][0] = cell;
                slots[at(i + 1, columns - 1)][2] = cell;
            }
            if (closedColumns && j == columns - 2) {
                slots[at(i, 0)][1] = cell;
                slots[at(i + 1, 0)][3] = cell;
            }
            if (closedRows && i == 0) {
                slots[at(rows - 1, j)][0] = cell;
                slots[at(rows - 1, j + 1)][1] = cell;
            }
            if (closedRows && i == rows - 2) {
                slots[at(0, j)][2] = cell;
                slots[at(0, j + 1)][3] = cell;
            }
        }

    std::vector<KtGeVector3d> normals(slots.size());
    for (std::size_t k = 0; k < slots.size(); ++k) {
        const std::array<KtGeVector3d, 4> &s = slots[k];
        normals[k] = -unitOrZero(s[0] + s[1] + s[2] + s[3]);
    }
    return normals;
}

/// For every edge of every cell's face (top row edge, left column edge, bottom row edge, right
/// column edge), the number of that edge in the mesh's own numbering: the row edges row by row,
/// then the column edges column by column.
std::vector<int> meshFaceEdges(int rows, int columns)
{
    const int rowEdges = rows * (columns - 1);
    std::vector<int> edges;
    edges.reserve(static_cast<std::size_t>(rows - 1) * (columns - 1) * 4);
    for (int i = 0; i + 1 < rows; ++i)
        for (int j = 0; j + 1 < columns; ++j) {
            edges.push_back(i * (columns - 1) + j);
            edges.push_back(rowEdges + j * (rows - 1) + i);
            edges.push_back((i + 1) * (columns - 1) + j);
            edges.push_back(rowEdges + (j + 1) * (rows - 1) + i);
        }
    return edges;
}

/// The entries of values taken in the order of indices; empty for a null array.
template <class T> std::vector<T> gather(const T *values, const std::vector<int> &indices)
{
    std::vector<T> out;
    if (!values)
        return out;
    out.reserve(indices.size());
    for (const int index : indices)
        out.push_back(values[index]);
    return out;
}

/// The edge data of a mesh renumbered for the shell of its cells: four entries per face, for
/// every attribute the mesh's edge data has.
class MeshFaceEdgeData
{
public:
    MeshFaceEdgeData(const KtGiEdgeData &meshEdges, const std::vector<int> &faceEdges)
        : m_visibility(gather(meshEdges.visibility(), faceEdges)),
          m_colors(gather(meshEdges.colors(), faceEdges)),
          m_trueColors(gather(meshEdges.trueColors(), faceEdges)),
          m_layers(gather(meshEdges.layerIds(), faceEdges)),
          m_linetypes(gather(meshEdges.linetypeIds(), faceEdges)),
          m_markers(gather(meshEdges.selectionMarkers(), faceEdges))
    {
        if (meshEdges.visibility())
            m_data.setVisibility(m_visibility.data());
        if (meshEdges.colors())
            m_data.setColors(m_colors.data());
        if (meshEdges.trueColors())
            m_data.setTrueColors(m_trueColors.data());
        if (meshEdges.layerIds())
            m_data.setLayers(m_layers.data());
        if (meshEdges.linetypeIds())
            m_data.setLineTypes(m_linetypes.data());
        if (meshEdges.selectionMarkers())
            m_data.setSelectionMarkers(m_markers.data());
    }

    const KtGiEdgeData *data() const { return &m_data; }

private:
    std::vector<std::uint8_t> m_visibility;
    std::vector<short> m_colors;
    std::vector<KtCmEntityColor> m_trueColors;
    std::vector<KtDbObjectId> m_layers;
    std::vector<KtDbObjectId> m_linetypes;
    std::vector<std::int64_t> m_markers;
    KtGiEdgeData m_data;
};

} // namespace

bool PvGiWorldDrawImpl::mesh(std::uint32_t rows, std::uint32_t columns, const KtGePoint3d *vertices,
                             const KtGiEdgeData *edgeData, const KtGiFaceData *faceData,
                             const KtGiVertexData *vertexData, bool) const
{
    auto *self = const_cast<PvGiWorldDrawImpl *>(this);
    if (!self->isCurrentSegmentNeedToDraw() || !vertices || rows == 0 || columns == 0)
        return false;
    // Vertex indices, edge numbers and the face list are ints.
    const std::uint64_t vertexCount = std::uint64_t(rows) * columns;
    const std::uint64_t cellCount = std::uint64_t(rows - 1) * (columns - 1);
    if (vertexCount > INT_MAX || cellCount * 5 > INT_MAX || 2 * vertexCount > INT_MAX)
        return false;
    const int r = static_cast<int>(rows);
    const int c = static_cast<int>(columns);
    const int mode = m_pView ? m_pView->mode() : 0;

    // Smooth shading needs vertex normals; the caller's colours and orientation go along. They
    // are kept in a vertex data of this call, so the caller's never points at them afterwards.
    std::vector<KtGeVector3d> normals;
    KtGiVertexData smooth;
    const KtGiVertexData *shellVertexData = nullptr;
    if (isGouraudMode(mode) && !(vertexData && vertexData->normals())) {
        normals = meshVertexNormals(r, c, vertices);
        if (vertexData) {
            smooth.setTrueColors(vertexData->trueColors());
            smooth.setOrientationFlag(vertexData->orientationFlag());
        }
        smooth.setNormals(normals.data());
        shellVertexData = &smooth;
    }

    std::vector<int> faces;
    faces.reserve(static_cast<std::size_t>(cellCount) * 5);
    for (int i = 0; i + 1 < r; ++i)
        for (int j = 0; j + 1 < c; ++j) {
            const int top = i * c + j;
            const int bottom = top + c;
            faces.insert(faces.end(), {4, top + 1, top, bottom, bottom + 1});
        }
    const auto faceListSize = static_cast<std::uint32_t>(faces.size());

    if (edgeData) {
        const MeshFaceEdgeData faceEdges(*edgeData, meshFaceEdges(r, c));
        (void)shell(static_cast<std::uint32_t>(vertexCount), vertices, faceListSize, faces.data(),
                    faceEdges.data(), faceData, shellVertexData, nullptr, true);
        return true;
    }
    if (mode > 2 || m_traits.fillType() == kKtGiFillAlways) {
        (void)shell(static_cast<std::uint32_t>(vertexCount), vertices, faceListSize, faces.data(),
                    nullptr, faceData, shellVertexData, nullptr, true);
        return true;
    }
    // Wireframe: each cell's outline, so inner edges are drawn twice. A cell the face data
    // hides (the filler cells of a fitted polygon mesh) is left out.
    const std::uint8_t *visibility = faceData ? faceData->visibility() : nullptr;
    std::array<KtGePoint3d, 5> outline;
    for (std::size_t cell = 0; cell < static_cast<std::size_t>(cellCount); ++cell) {
        if (visibility && visibility[cell] == 0)
            continue;
        const int *face = faces.data() + cell * 5 + 1;
        for (int k = 0; k < 4; ++k)
            outline[k] = vertices[face[k]];
        outline[4] = outline[0];
        (void)polyline(5, outline.data(), nullptr, -1);
    }
    return true;
}

bool PvGiWorldDrawImpl::shell(std::uint32_t vertexCount, const KtGePoint3d *vertices,
                              std::uint32_t faceListSize, const int *faceList,
                              const KtGiEdgeData *edgeData, const KtGiFaceData *faceData,
                              const KtGiVertexData *vertexData, const resbuf *, bool) const
{
    auto *self = const_cast<PvGiWorldDrawImpl *>(this);
    if (!self->isCurrentSegmentNeedToDraw() || vertexCount < 2 || !vertices || !faceList
        || faceListSize < 2 || vertexCount > INT_MAX || faceListSize > INT_MAX)
        return false;

    KtGiVertexData local;
    const KtGiVertexData *shellVertexData = nullptr;
    if (vertexData) {
        local.setTrueColors(vertexData->trueColors());
        local.setNormals(vertexData->normals());
        local.setOrientationFlag(vertexData->orientationFlag());
        shellVertexData = &local;
    }

    const KtGeVector3d *noNormal = nullptr;
    KtGeVector3d unused;
    const KtGePoint3d *world = toWorld(vertexCount, vertices, noNormal, unused);
    // The shared point buffer could be taken over by what the edges draw (a linetype's texts
    // and shapes), so the shell keeps its own copy.
    std::vector<KtGePoint3d> transformed;
    std::vector<KtGeVector3d> normals;
    if (world != vertices) {
        transformed.assign(world, world + vertexCount);
        world = transformed.data();
        if (vertexData && vertexData->normals()) {
            const KtGeMatrix3d &matrix = m_models.back().matrix.m_matrix;
            // A mirroring transform would turn the normals inward.
            const double sign = matrix.det() < 0.0 ? -1.0 : 1.0;
            normals.assign(vertexData->normals(), vertexData->normals() + vertexCount);
            for (KtGeVector3d &n : normals)
                n = n.transformBy(matrix) * sign;
            local.setNormals(normals.data());
        }
    }
    // Under a clip boundary the clip stack cuts the faces and sends the pieces on.
    if (PvGiClipStack *clip = self->clipStack())
        clip->clipShell(self, static_cast<int>(vertexCount), world, static_cast<int>(faceListSize),
                        faceList, edgeData, faceData, shellVertexData);
    else
        self->shellProc(static_cast<int>(vertexCount), world, static_cast<int>(faceListSize),
                        faceList, edgeData, faceData, shellVertexData);
    return true;
}
