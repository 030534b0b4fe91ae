// The shell stage of the world draw: a shell's vertex list, the triangles of its faces (split
// into convex pieces in each face's plane) and its edges, and the shell helper that sets the
// traits of each face and edge meanwhile.

#include "KtDbDatabase.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "KtGiEdgeData.h"
#include "KtGiFaceData.h"
#include "KtGiVertexData.h"
#include "PvDoDisplayObject.h"
#include "PvDoShellRecord.h"
#include "PvGeTess.h"
#include "PvGiContextImpl.h"
#include "PvGiLayerTraitsData.h"
#include "PvGiShellHelper.h"
#include "PvGsViewImpl.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

/// Triangles of 3D shells drawn as outlines in the hidden-line mode.
constexpr int kOutlineTrianglesProperty = 0x02;

// By-layer has two spellings, the colour's own by-layer state and the colour index 256. Code that
// looks for unresolved colours must go through this test to catch both.
bool isByLayerColor(const KtCmEntityColor &color)
{
    return color.isByLayer() || (color.isByACI() && color.colorIndex() == 256);
}

// Modes 3 to 7 fill faces whatever the fill setting says. Read with drawsEdges: modes 4 and 5 draw
// faces only, 3, 6 and 7 draw both, and 0 to 2 draw edges, with faces added only for a filled
// shell.
bool isFaceMode(int mode)
{
    return mode >= 3 && mode <= 7;
}

bool drawsEdges(int mode)
{
    return mode != 4 && mode != 5;
}

/// A loop of fewer than three vertices counts one edge, so that the edge data of the faces
/// after it stays aligned whether it is drawn or not.
int edgesOfLoop(int count)
{
    return count < 3 ? 1 : count;
}

/// The number of integers of the face starting at pos (its loop and the hole loops following
/// it), or 0 when a loop runs past the end of the list; valid tells whether every index lies
/// within the vertices. pos must hold a positive count.
int shellFaceSpan(const int *list, long long size, long long pos, long long vertexCount,
                  bool &valid)
{
    // Example: in the list 4,0,1,2,3,-3,4,5,6 the outer loop moves end from 0 to 5, the -3 found
    // there opens a hole and moves it to 9, and the span is 9.
    valid = true;
    long long end = pos;
    bool outer = true;
    while (end < size && (outer || list[end] < 0)) {
        // Widened before the negation, because the smallest int has no positive counterpart in an
        // int.
        const long long n = outer ? list[end] : -static_cast<long long>(list[end]);
        outer = false;
        // A loop of n indices needs n entries after its count. This test has to come before the
        // index loop, which would otherwise read past the list.
        if (n > size - end - 1)
            return 0;
        // A bad index clears valid but doesn't stop the walk: the caller still needs the full span
        // to step over the face and reach the next one.
        for (long long k = 1; k <= n; ++k)
            valid = valid && list[end + k] >= 0 && list[end + k] < vertexCount;
        end += n + 1;
    }
    return static_cast<int>(end - pos);
}

/// The face list at pos: -1, pos stepped past it, for a count of 0 or a hole without a face
/// before it; else shellFaceSpan of the face starting there.
int shellNextFace(const int *list, long long size, long long &pos, long long vertexCount,
                  bool &valid)
{
    const int n = list[pos];
    if (n <= 0) {
        // A stray hole is stepped over whole, count and indices: -3 moves pos by 4. This may carry
        // pos beyond the list, so callers compare it with size before reading again.
        pos += n == 0 ? 1 : 1 - static_cast<long long>(n);
        return -1;
    }
    return shellFaceSpan(list, size, pos, vertexCount, valid);
}

/// Clears the world draw's current shell helper however the shell stage ends.
class CurrentShellScope
{
public:
    CurrentShellScope(PvGiWorldDrawImpl &worldDraw, PvGiShellHelper &helper)
        : m_worldDraw(worldDraw)
    {
        m_worldDraw.setCurrentShellHelper(&helper);
    }

    // The scope is declared after the helper it registers, so it is destroyed first and the world
    // draw never holds a pointer to a destroyed helper.
    ~CurrentShellScope() { m_worldDraw.setCurrentShellHelper(nullptr); }

    CurrentShellScope(const CurrentShellScope &) = delete;
    CurrentShellScope &operator=(const CurrentShellScope &) = delete;

private:
    PvGiWorldDrawImpl &m_worldDraw;
};

/// Frees the contours of one face: those built for it and the pieces the tessellator chained.
class FaceContours
{
public:
    FaceContours() = default;
    FaceContours(const FaceContours &) = delete;
    FaceContours &operator=(const FaceContours &) = delete;

    // The pieces are gathered into m_contours before anything is deleted, because following next
    // through a deleted contour would read freed memory.
    ~FaceContours()
    {
        for (PvGeTess::Contour *c = m_pPieces; c; c = c->next)
            remember(c);
        for (PvGeTess::Contour *c : m_contours)
            delete c;
    }

    // Keeps each contour once. A contour built for the face can also turn up in the chain of
    // pieces, and a second entry would delete it twice.
    void remember(PvGeTess::Contour *contour)
    {
        for (PvGeTess::Contour *c : m_contours)
            if (c == contour)
                return;
        m_contours.push_back(contour);
    }

    // Stores only the head of the chain; the pieces behind it are walked in the destructor. The
    // chain must therefore stay linked until this object goes.
    void setPieces(PvGeTess::Contour *pieces) { m_pPieces = pieces; }

private:
    std::vector<PvGeTess::Contour *> m_contours;
    PvGeTess::Contour *m_pPieces = nullptr;
};

} // namespace

// The shell helper.

PvGiShellHelper::PvGiShellHelper(PvGiWorldDrawImpl &worldDraw, const KtCmEntityColor &color,
                                 KtDbObjectId layerId, KtDbObjectId linetypeId)
    : m_worldDraw(worldDraw),
      m_shellColor(color),
      m_shellLayer(layerId),
      m_shellLinetype(linetypeId)
{}

PvGiShellHelper::~PvGiShellHelper() = default;

// Takes a copy, so the helper doesn't depend on the caller's array. An empty or null list leaves
// the earlier state as it is; shellFaceOut and triangleOut then return early if no vertices were
// ever set.
void PvGiShellHelper::setShellVertexList(unsigned int count, const KtGePoint3d *points)
{
    if (count == 0 || !points)
        return;
    m_pVertices.reset(new KtGePoint3d[count]);
    std::copy(points, points + count, m_pVertices.get());
    m_vertexCount = count;
    // The plane points belong to the old vertices. Dropping them makes planePoints size the buffer
    // again for the new count.
    m_planePoints.clear();
}

// One buffer serves all faces of the shell, with a slot for each shell vertex. It is not cleared
// between faces, so only the slots written for the current face hold usable points.
std::vector<KtGePoint2d> &PvGiShellHelper::planePoints()
{
    if (m_planePoints.size() < m_vertexCount)
        m_planePoints.resize(m_vertexCount);
    return m_planePoints;
}

// Resolves a by-layer or by-block colour in place and returns whether it did. False means either
// that the colour was already concrete or that its layer could not be looked up; applyColor tells
// these apart by testing the colour again.
bool PvGiShellHelper::affectColor(KtCmEntityColor &color) const
{
    if (isByLayerColor(color)) {
        PvGsViewImpl *view = m_worldDraw.getCurrentGsView();
        if (!view)
            return false;
        // The layer is read from the current traits, so the layer of the face or edge must be set
        // before its colour is resolved.
        const PvGiLayerTraitsData *layer =
                view->getLayerTraits(m_worldDraw.subEntityTraits().layerId());
        if (!layer)
            return false;
        color = layer->color;
        return true;
    }
    if (color.isByBlock() || (color.isByACI() && color.colorIndex() == 0)) {
        color = m_worldDraw.getByBlockTraits().trueColor();
        return true;
    }
    return false;
}

// True colours win over colour indices, and the shell's colour stands in when neither array is
// given. The face flag keeps edge colours out of m_currentColor, which triangleOut hands to the
// shaded record.
void PvGiShellHelper::applyColor(const KtCmEntityColor *trueColors, const short *colors, int index,
                                 bool face)
{
    PvGiSubEntityTraitsImpl &traits = m_worldDraw.subEntityTraits();
    if (!trueColors && !colors) {
        traits.setTrueColor(m_shellColor);
        if (face)
            m_currentColor = m_shellColor;
        return;
    }
    KtCmEntityColor color;
    if (trueColors)
        color = trueColors[index];
    else
        (void)color.setColorIndex(colors[index]);
    (void)affectColor(color);
    // A layer the view does not know leaves the colour as it was.
    if (isByLayerColor(color))
        return;
    if (face)
        m_currentColor = color;
    traits.setTrueColor(color);
}

// Returns false for an invisible face, before any trait is touched. Without face data the shell's
// own colour and layer are set again for each face.
bool PvGiShellHelper::setFaceTraits(const KtGiFaceData *faceData, int faceIndex)
{
    PvGiSubEntityTraitsImpl &traits = m_worldDraw.subEntityTraits();
    if (!faceData) {
        traits.setTrueColor(m_shellColor);
        traits.setLayer(m_shellLayer);
        m_currentColor = m_shellColor;
        m_currentLayer = m_shellLayer;
        return true;
    }
    if (faceData->visibility() && faceData->visibility()[faceIndex] == 0)
        return false;
    m_currentLayer = faceData->layerIds() ? faceData->layerIds()[faceIndex] : m_shellLayer;
    // Set before applyColor, which looks up a by-layer colour through this layer.
    traits.setLayer(m_currentLayer);
    applyColor(faceData->trueColors(), faceData->colors(), faceIndex, true);
    if (const std::int64_t *markers = faceData->selectionMarkers()) {
        traits.setSelectionMarker(markers[faceIndex]);
        m_currentMarker = static_cast<std::int32_t>(markers[faceIndex]);
    }
    return true;
}

// Returns false for an invisible edge and leaves the traits alone. With useShellLayer the edge's
// own layer is ignored, which shellProc asks for in every mode above 0. Arrays for line types and
// markers are optional, and a missing one leaves that trait as it stands.
bool PvGiShellHelper::setEdgeTraits(const KtGiEdgeData *edgeData, int edgeIndex, bool useShellLayer)
{
    if (!edgeData)
        return true;
    if (edgeData->visibility() && edgeData->visibility()[edgeIndex] == 0)
        return false;
    PvGiSubEntityTraitsImpl &traits = m_worldDraw.subEntityTraits();
    if (useShellLayer || !edgeData->layerIds())
        traits.setLayer(m_shellLayer);
    else
        traits.setLayer(edgeData->layerIds()[edgeIndex]);
    applyColor(edgeData->trueColors(), edgeData->colors(), edgeIndex, false);
    if (const KtDbObjectId *linetypes = edgeData->linetypeIds())
        traits.setLineType(linetypes[edgeIndex]);
    if (const std::int64_t *markers = edgeData->selectionMarkers())
        traits.setSelectionMarker(markers[edgeIndex]);
    return true;
}

// The shell stage.

void PvGiWorldDrawImpl::shellProc(int vertexCount, const KtGePoint3d *vertices, int faceListSize,
                                  const int *faceList, const KtGiEdgeData *edgeData,
                                  const KtGiFaceData *faceData, const KtGiVertexData *vertexData)
{
    if (vertexCount < 2 || !vertices || !faceList || faceListSize < 2 || !m_pView)
        return;
    PvGiSubEntityTraitsImpl &traits = subEntityTraits();
    createTraitRecord();
    // Without a display object no record took the traits; the faces still need them resolved.
    if (traits.traitsChanged()) {
        m_affectedTraits = traits;
        (void)affectTrait(m_affectedTraits);
    }
    if (!isCurrentSegmentNeedToDraw())
        return;
    PvGiFillTypeAutoRestore fillType(this, m_pView->viewDir());
    // The helper gets the resolved traits, not the raw ones, so faces and edges without data of
    // their own fall back on values that affectTrait has already worked on.
    PvGiShellHelper helper(*this, m_affectedTraits.trueColor(), m_affectedTraits.layerId(),
                           m_affectedTraits.lineTypeId());
    CurrentShellScope scope(*this, helper);

    const int mode = m_pView->mode();
    const bool faces = isFaceMode(mode);
    KtDbDatabase *database = m_context.database();
    // Filling needs both the fill type of the traits and the database's fill mode; without a
    // database the shell counts as unfilled.
    const bool filled = traits.fillType() == kKtGiFillAlways && database && database->fillmode();
    helper.setFilled(filled);
    const auto count = static_cast<unsigned int>(vertexCount);
    const KtCmEntityColor *vertexColors = vertexData ? vertexData->trueColors() : nullptr;

    PvDoDisplayObject *current = getCurrentDisplayObject();
    if ((filled || faces) && current) {
        PvDoDisplayRecord *record = nullptr;
        // The kind of list chosen here must match the kind of triangle chosen in triangleOut: 3D
        // above mode 1, otherwise 2D with integer or double coordinates. triangleOut casts the
        // list dynamically, so a mismatch would leave its triangles with a null list.
        if (mode > 1) {
            auto *list = new PvDoShellVertexList3dRecord;
            list->setVertexList(count, vertices);
            if (vertexColors)
                list->setVertexColors(vertexColors);
            record = list;
        } else {
            // Modes 0 and 1 store flattened points. The helper still receives the original 3D
            // vertices further down, since face normals, extents and edges are computed from
            // those.
            std::vector<KtGePoint3d> flat(count);
            PvGrTransformPoints(m_pView->wcsTo2dLimitMatrix(false), vertices, count, flat.data());
            if (m_integerCoordinates) {
                auto *list = new PvDoShellVertexList2dLongRecord;
                list->setVertexList(count, flat.data());
                if (vertexColors)
                    list->setVertexColors(vertexColors);
                record = list;
            } else {
                auto *list = new PvDoShellVertexList2dDoubleRecord;
                list->setVertexList(count, flat.data());
                if (vertexColors)
                    list->setVertexColors(vertexColors);
                record = list;
            }
        }
        appendRecord(record);
        // The triangles refer to this record, so it is appended ahead of them and remembered here.
        // Its presence also decides whether the face pass runs at all.
        helper.setVertexListRecord(record);
    }
    helper.setShellVertexList(count, vertices);
    // Held here until the faces are done, so that an abort does not leave it behind.
    std::unique_ptr<PvDoShellRecord> shaded;
    if (faces && current) {
        shaded = std::make_unique<PvDoShellRecord>();
        shaded->setVertexList(count, vertices, vertexData ? vertexData->normals() : nullptr);
        helper.setShadedShellRecord(shaded.get());
    }

    const long long size = faceListSize;
    // Without a list record (a shell neither filled nor in a face mode, or no display object) the
    // faces are skipped and control goes on to the edges.
    if (helper.vertexListRecord()) {
        const KtGeVector3d *faceNormals = faceData ? faceData->normals() : nullptr;
        int face = 0;
        for (long long pos = 0; pos < size;) {
            if (regenAbort())
                return;
            bool valid = true;
            // A count of 0 is skipped; so is a hole without a face before it.
            const int span = shellNextFace(faceList, size, pos, vertexCount, valid);
            if (span < 0)
                continue;
            if (span == 0)
                break;
            // Counted before the validity and visibility tests, so that a skipped face still uses
            // up its entry in the face data and normals.
            const int index = face++;
            const int *part = faceList + pos;
            pos += span;
            if (!valid || !helper.setFaceTraits(faceData, index))
                continue;
            if (mode <= 2 && !isCurrentSegmentNeedToDraw())
                continue;
            createTraitRecord();
            shellFaceOut(span, part, faceNormals ? &faceNormals[index] : nullptr);
        }
        // The last face leaves its own colour and layer in the traits. They are put back so that
        // edges drawn without edge data take the shell's values instead.
        traits.setTrueColor(helper.shellColor());
        traits.setLayer(helper.shellLayer());
        createTraitRecord();
        if (shaded) {
            // The helper lets go of the record before ownership passes to appendRecord.
            helper.setShadedShellRecord(nullptr);
            appendRecord(shaded.release());
        }
    }

    if (!drawsEdges(mode))
        return;
    // The edges of a filled shell serve selection only.
    const bool selectionGeom = traits.selectionGeom();
    // The flag changes for the edge pass only, so every way out from here on must reach the
    // restoring call at the end. That is why the loops below break on an abort where the face pass
    // returns.
    traits.setSelectionGeom(filled);
    // Face visibility hides edges only outside the face modes. In modes 3, 6 and 7 the edges of an
    // invisible face are still drawn.
    const std::uint8_t *visibility = faceData && !faces ? faceData->visibility() : nullptr;
    std::vector<KtGePoint3d> points;
    int face = 0;
    int edge = 0;
    // A second walk over the same list. It must skip and stop exactly as the face pass does, or
    // face and edge would drift from the entries of the caller's data arrays.
    for (long long pos = 0; pos < size;) {
        if (regenAbort())
            break;
        bool valid = true;
        const int span = shellNextFace(faceList, size, pos, vertexCount, valid);
        if (span < 0)
            continue;
        if (span == 0)
            break;
        // A face with an index outside the vertices is passed over like an invisible one.
        const bool visible = valid && (!visibility || visibility[face] != 0);
        ++face;
        const long long end = pos + span;
        bool aborted = false;
        for (; pos < end && !aborted; pos += 1 + std::abs(faceList[pos])) {
            const int loopCount = std::abs(faceList[pos]);
            const int *loop = faceList + pos + 1;
            const int edges = edgesOfLoop(loopCount);
            if (!visible) {
                // Hidden loops still use up their edge entries: after a hidden square the next
                // loop starts four entries further on.
                edge += edges;
                continue;
            }
            if (!edgeData) {
                // Without edge data a loop goes out as one closed polyline, its first point
                // repeated at the end: a square gives five points.
                points.resize(static_cast<std::size_t>(loopCount) + 1);
                for (int k = 0; k < loopCount; ++k)
                    points[k] = vertices[loop[k]];
                points[loopCount] = points[0];
                polylineDraw(loopCount + 1, points.data(), nullptr, nullptr, -1);
                continue;
            }
            // The edge counter advances in the loop header, so an invisible edge, left by
            // continue, is counted too.
            for (int k = 0; k < edges; ++k, ++edge) {
                if (regenAbort()) {
                    // The break leaves only the innermost loop; the flag ends the two around it.
                    aborted = true;
                    break;
                }
                if (!helper.setEdgeTraits(edgeData, edge, mode > 0)
                    || !isCurrentSegmentNeedToDraw())
                    continue;
                // The remainder closes the loop: in a square, edge 3 runs from vertex 3 to vertex
                // 0. A loop of two vertices gives the single segment between them, not one there
                // and one back.
                const KtGePoint3d segment[2] = {vertices[loop[k]],
                                                vertices[loop[(k + 1) % loopCount]]};
                polylineDraw(2, segment, nullptr, nullptr, -1);
            }
        }
        if (aborted)
            break;
        pos = end;
    }
    // Also after an abort: a selection-only flag left on would mark what is drawn next.
    traits.setSelectionGeom(selectionGeom);
}

// Expects exactly one face, its outer loop followed by its holes, and works on the vertices of the
// current shell helper. A triangle goes straight out; anything larger is projected into its plane,
// broken into convex pieces and sent to triangleOut as fans.
void PvGiWorldDrawImpl::shellFaceOut(int count, const int *faceList, const KtGeVector3d *normal)
{
    PvGiShellHelper *shell = m_pCurrentShellHelper;
    if (!shell || !shell->vertices() || !faceList || count < 2 || faceList[0] <= 0)
        return;
    bool valid = true;
    // The span must use up the whole count; leftover entries after the last hole, or one bad
    // index, reject the face.
    if (shellFaceSpan(faceList, count, 0, shell->vertexCount(), valid) != count || !valid)
        return;
    const int loopCount = faceList[0];
    const int *outer = faceList + 1;
    // Three vertices and no hole make four integers. Such a face needs no plane, so even a
    // triangle with no area is passed on.
    if (loopCount == 3 && count == 4) {
        triangleOut(outer, normal);
        return;
    }
    const PvGiShellFaceIterator iterator(shell->vertices());
    const KtGeVector3d computed = pvgiFaceNormal(loopCount, iterator, outer);
    if (computed.isZeroLength() && count >= 4) {
        // All on one line: a strip keeps the face's vertices selectable.
        for (int k = 0; k + 2 < loopCount; ++k)
            triangleOut(outer + k, &KtGeVector3d::kZAxis);
        return;
    }
    KtGeVector3d projection = computed;
    KtGeVector3d passed = computed;
    if (normal) {
        // The sign tells whether the given normal lies on the same side as the one computed from
        // the loop. Close to zero, the given normal is either null or lies within the face, and
        // the face is dropped.
        const double d = normal->dotProduct(computed);
        if (std::fabs(d) <= 1e-10)
            return;
        // The plane is viewed from the computed normal's side either way. With computed (0,0,1)
        // and given (0,0,-1), d is -1 and the projection stays (0,0,1), so the outer loop isn't
        // mirrored before it is broken up.
        if (d >= 0.0)
            projection = *normal;
        passed = *normal;
    }
    if (passed.isZeroLength())
        return;

    KtGeMatrix3d toPlane;
    toPlane.setToWorldToPlane(projection);
    std::vector<KtGePoint2d> &plane = shell->planePoints();
    const KtGePoint3d *vertices = shell->vertices();
    // Projects the outer loop and the holes alike. Points are stored under their shell index, so
    // the contours and the resulting triangles can use shell indices without a mapping table.
    for (int pos = 0; pos < count; pos += 1 + std::abs(faceList[pos]))
        for (int k = 1, n = std::abs(faceList[pos]); k <= n; ++k) {
            const int index = faceList[pos + k];
            const KtGePoint3d p = toPlane * vertices[index];
            plane[index].set(p.x, p.y);
        }

    FaceContours contours;
    // The contours work on this buffer, so it must not be resized until the pieces have been
    // turned into triangles.
    PvGeTess::Contour *first = PvGeTess::Contour::create(plane.data(), true);
    contours.remember(first);
    for (int k = 0; k < loopCount; ++k)
        first->addVertex(outer[k], 0);
    PvGeTess::Contour *last = first;
    // Counts of holes are negative, so 1 minus the count steps over a hole: -3 moves pos by 4. The
    // holes are chained behind the outer contour in list order, and breakToConvex is called on the
    // head of that chain.
    for (int pos = loopCount + 1; pos < count; pos += 1 - faceList[pos]) {
        PvGeTess::Contour *hole = PvGeTess::Contour::create(plane.data(), true);
        contours.remember(hole);
        for (int k = 1; k <= -faceList[pos]; ++k)
            hole->addVertex(faceList[pos + k], 0);
        last->next = hole;
        last = hole;
    }
    PvGeTess::Contour *pieces = first->breakToConvex(0);
    contours.setPieces(pieces);

    for (PvGeTess::Contour *piece = pieces; piece; piece = piece->next) {
        const PvGeTess::Vertex *h = piece->head;
        // The vertices of a piece form a ring. An empty ring, or one vertex linked to itself,
        // yields nothing.
        if (!h || h->next == h)
            continue;
        int triangle[3] = {static_cast<int>(h->index), static_cast<int>(h->next->index),
                           static_cast<int>(h->next->index)};
        // A piece of two vertices goes out as a triangle with its second corner repeated.
        if (h->next->next == h) {
            triangleOut(triangle, &passed);
            continue;
        }
        // Fans the convex piece out from its head: the ring 7,8,9,10 gives 7-8-9 and 7-9-10, and
        // the walk stops at 10, whose next is the head.
        for (const PvGeTess::Vertex *a = h->next; a->next != h; a = a->next) {
            triangle[1] = static_cast<int>(a->index);
            triangle[2] = static_cast<int>(a->next->index);
            triangleOut(triangle, &passed);
        }
    }
}

void PvGiWorldDrawImpl::triangleOut(const int *indices, const KtGeVector3d *normal)
{
    (void)normal;
    PvGiShellHelper *shell = m_pCurrentShellHelper;
    // Without a display object there is nothing to append to, so the extents aren't extended
    // either.
    if (!indices || !shell || !shell->vertices() || !getCurrentDisplayObject() || !m_pView)
        return;
    const long long vertexCount = shell->vertexCount();
    // Checked before the indices are used to read the corners; one index outside the vertices
    // drops the whole triangle.
    for (int k = 0; k < 3; ++k)
        if (indices[k] < 0 || indices[k] >= vertexCount)
            return;
    const KtGePoint3d *vertices = shell->vertices();
    const KtGePoint3d corners[3] = {vertices[indices[0]], vertices[indices[1]],
                                    vertices[indices[2]]};
    addToExtents(3, corners);

    PvDoDisplayRecord *list = shell->vertexListRecord();
    PvDoDisplayRecord *record = nullptr;
    // Same choice as for the vertex list in shellProc, so each cast finds the type it asks for.
    if (m_pView->mode() > 1) {
        auto *triangle =
                new PvDoShellTriangle3dRecord(indices[0], indices[1], indices[2],
                                              dynamic_cast<PvDoShellVertexList3dRecord *>(list));
        if (m_context.property() & kOutlineTrianglesProperty)
            triangle->addFlag(kPvDoFlag2);
        record = triangle;
    } else if (m_integerCoordinates) {
        record = new PvDoShellTriangle2dLongRecord(
                indices[0], indices[1], indices[2],
                dynamic_cast<PvDoShellVertexList2dLongRecord *>(list));
    } else {
        record = new PvDoShellTriangle2dDoubleRecord(
                indices[0], indices[1], indices[2],
                dynamic_cast<PvDoShellVertexList2dDoubleRecord *>(list));
    }
    // An unfilled shell gets this far in the face modes, where shellProc creates the vertex list
    // regardless of filling.
    if (!shell->filled())
        record->addFlag(1);
    appendRecord(record);
    // In the face modes each triangle is also added to the shared shaded record, with the colour
    // and layer that setFaceTraits stored for the current face. setFaceTraits must therefore run
    // before the face is sent out.
    if (PvDoShellRecord *shaded = shell->shadedShellRecord())
        shaded->addTriangeFace(indices, shell->currentColor(), shell->currentLayer(),
                               KtGeVector3d(0.0, 0.0, 0.0));
}
