// The state of one shell while the world draw writes its faces and edges, and the normal of a
// face loop given by vertex indices.
#pragma once

#include "KtCmEntityColor.h"
#include "KtDbObjectId.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "PvGraphicsExport.h"

#include <cstdint>
#include <memory>
#include <vector>

class KtGiEdgeData;
class KtGiFaceData;
class PvDoDisplayRecord;
class PvDoShellRecord;
class PvGiWorldDrawImpl;

/// Reads the vertices of a shell by the indices of its face list.
class PvGiShellFaceIterator
{
public:
    explicit PvGiShellFaceIterator(const KtGePoint3d *vertices) : m_pVertices(vertices) {}

    const KtGePoint3d &operator[](int index) const { return m_pVertices[index]; }

private:
    const KtGePoint3d *m_pVertices;
};

/// Sums the cross products of the fan of a loop of count vertices (indices into iterator) about
/// its first vertex: a fan triangle turning the same way as the positive sum so far joins it, one
/// turning the other way joins negative. The first triangle always joins positive. Both sums are
/// zero for fewer than three vertices.
template <class Iterator>
void pvgiSquareValues(int count, const Iterator &iterator, const int *indices,
                      KtGeVector3d &positive, KtGeVector3d &negative)
{
    positive.set(0.0, 0.0, 0.0);
    negative.set(0.0, 0.0, 0.0);
    if (count < 3 || !indices)
        return;
    const KtGePoint3d &first = iterator[indices[0]];
    for (int k = 1; k + 1 < count; ++k) {
        const KtGeVector3d c =
                (iterator[indices[k + 1]] - first).crossProduct(iterator[indices[k]] - first);
        if (c.dotProduct(positive) >= 0.0)
            positive += c;
        else
            negative += c;
    }
}

/// The unit normal of a loop: −Z for a loop running counter-clockwise seen from +Z. Where the
/// two turning sums cancel (a figure of eight) the part turning against the first triangle
/// gives the normal; the zero vector when neither can be normalised.
template <class Iterator>
KtGeVector3d pvgiFaceNormal(int count, const Iterator &iterator, const int *indices)
{
    KtGeVector3d positive;
    KtGeVector3d negative;
    pvgiSquareValues(count, iterator, indices, positive, negative);
    KtGeVector3d sum = positive + negative;
    if (!sum.isZeroLength())
        return sum.normal();
    if (!negative.isZeroLength())
        return negative.normal();
    return KtGeVector3d(0.0, 0.0, 0.0);
}

/// The shell being output by the world draw's shell stage, reached by the face and triangle
/// stages through the world draw's current shell helper: a copy of its world vertices, the
/// records its triangles go to, and the colour, layer and marker of the face being drawn. It
/// sets the world draw's traits per face and per edge and lives for one shell.
class PVGRAPHICS_EXPORT PvGiShellHelper
{
public:
    /// color, layer and linetype are the shell's own, to which faces without data return.
    PvGiShellHelper(PvGiWorldDrawImpl &worldDraw, const KtCmEntityColor &color,
                    KtDbObjectId layerId, KtDbObjectId linetypeId);
    ~PvGiShellHelper();
    PvGiShellHelper(const PvGiShellHelper &) = delete;
    PvGiShellHelper &operator=(const PvGiShellHelper &) = delete;

    /// Replaces the vertex copy by count points; nothing for a zero count or null points.
    void setShellVertexList(unsigned int count, const KtGePoint3d *points);

    unsigned int vertexCount() const { return m_vertexCount; }

    /// The vertex copy in world coordinates, or null before setShellVertexList.
    const KtGePoint3d *vertices() const { return m_pVertices.get(); }

    /// Resolves a colour by layer through the view's traits of the entity traits' layer and a
    /// colour by block to the by-block colour; true when it was replaced. A by-layer colour
    /// whose layer the view does not know, and every other colour, stay as they are.
    bool affectColor(KtCmEntityColor &color) const;
    /// Sets colour, layer and selection marker of face number faceIndex on the world draw's
    /// traits (the shell's colour and layer without face data); false when the face is
    /// invisible.
    bool setFaceTraits(const KtGiFaceData *faceData, int faceIndex);
    /// Sets colour, layer, linetype and selection marker of edge number edgeIndex; the layer is
    /// the shell's when useShellLayer is set or the data has no layers. False when the edge is
    /// invisible.
    bool setEdgeTraits(const KtGiEdgeData *edgeData, int edgeIndex, bool useShellLayer);

    /// The shaded record that collects the triangles, or null; not owned.
    PvDoShellRecord *shadedShellRecord() const { return m_pShadedShell; }

    void setShadedShellRecord(PvDoShellRecord *record) { m_pShadedShell = record; }

    /// The vertex-list record the triangle records refer to, or null; owned by its display
    /// object.
    PvDoDisplayRecord *vertexListRecord() const { return m_pVertexList; }

    void setVertexListRecord(PvDoDisplayRecord *record) { m_pVertexList = record; }

    const KtCmEntityColor &currentColor() const { return m_currentColor; }

    KtDbObjectId currentLayer() const { return m_currentLayer; }

    /// The low half of the current face's selection marker.
    std::int32_t currentMarker() const { return m_currentMarker; }

    const KtCmEntityColor &shellColor() const { return m_shellColor; }

    KtDbObjectId shellLayer() const { return m_shellLayer; }

    KtDbObjectId shellLinetype() const { return m_shellLinetype; }

    /// Whether the shell's faces are filled; unfilled triangles serve selection and hiding.
    bool filled() const { return m_filled; }

    void setFilled(bool filled) { m_filled = filled; }

    /// Scratch points of a face projected into its plane, as many as the vertices and indexed
    /// like them; only the entries of the face being split are meaningful.
    std::vector<KtGePoint2d> &planePoints();

private:
    /// Sets the colour of a face (which also becomes the current colour) or an edge: a true
    /// colour, else an index, else the shell's.
    void applyColor(const KtCmEntityColor *trueColors, const short *colors, int index, bool face);

    unsigned int m_vertexCount = 0;
    std::unique_ptr<KtGePoint3d[]> m_pVertices;
    PvGiWorldDrawImpl &m_worldDraw;
    PvDoShellRecord *m_pShadedShell = nullptr;
    PvDoDisplayRecord *m_pVertexList = nullptr;
    KtCmEntityColor m_currentColor;
    KtDbObjectId m_currentLayer;
    std::int32_t m_currentMarker = 0;
    KtCmEntityColor m_shellColor;
    KtDbObjectId m_shellLayer;
    KtDbObjectId m_shellLinetype;
    bool m_filled = false;
    std::vector<KtGePoint2d> m_planePoints;
};
