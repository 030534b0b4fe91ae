// 3D polylines of the world-draw sink: one two-point polyline per segment, named by the vertex
// it starts at, and the frame of the spline control vertices when the drawing shows it.

#include "KtDb3dPolyline.h"
#include "KtDb3dPolylineVertex.h"
#include "KtDbDatabase.h"
#include "KtDbObjectIterator.h"
#include "PvGiContextImpl.h"

#include <memory>
#include <vector>

namespace {

// Walks the vertices of a 3D polyline once and draws each segment as soon as its end vertex is
// open, so at most two vertices are open at a time. Points pass through the current model matrix
// before they are drawn or stored. Two names go with a segment: a selection marker that counts
// from 1, and the object id of its start vertex, packed into an integer by pline3dMarker.
std::int64_t pline3dMarker(KtDbObjectId id)
{
    return static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(static_cast<KtDbStub *>(id)));
}

/// Passes over erased vertices, which the polyline no longer has.
void pline3dSkipErased(KtDbObjectIterator &it)
{
    while (!it.done() && it.objectId().isErased())
        it.step();
}

} // namespace

bool PvGiWorldDrawImpl::pline3d(KtDb3dPolyline *polyline, TavoGiWorldDraw *, std::uint32_t,
                                std::uint32_t) const
{
    auto *self = const_cast<PvGiWorldDrawImpl *>(this);
    if (!polyline || !self->isCurrentSegmentNeedToDraw())
        return false;
    KtDbDatabase *database = polyline->database();
    if (!database)
        database = m_context.database();
    if (!database)
        return false;
    const bool frameOn = database->splframe();
    // The matrix is read once, before the walk, and serves every vertex.
    const PvGrMatrix3d transform = m_models.empty() ? PvGrMatrix3d() : m_models.back().matrix;
    std::unique_ptr<KtDbObjectIterator> it(polyline->vertexIterator());
    if (!it)
        return false;
    it->start();

    KtDb3dPolylineVertex *current = nullptr;
    KtGePoint3d currentPoint;
    KtGePoint3d firstPoint;
    std::vector<KtGePoint3d> frame;
    PvGiSubEntityTraitsImpl &traits = subEntityTraits();
    std::int64_t counter = 1;
    for (;;) {
        pline3dSkipErased(*it);
        if (it->done()) {
            // The closing segment runs from the last vertex to the first and takes the next
            // number: a closed polyline of three plain vertices gives markers 1, 2 and 3. A
            // polyline without vertices draws nothing and still returns true.
            if (current && polyline->isClosed()) {
                traits.setSelectionMarker(counter);
                const KtGePoint3d segment[2] = {currentPoint, firstPoint};
                self->polylineDraw(2, segment, nullptr, nullptr,
                                   pline3dMarker(current->objectId()));
            }
            if (current)
                (void)current->close();
            // The frame is drawn after the segments as one polyline, with -1 in place of a vertex
            // id.
            if (!frame.empty())
                self->polylineDraw(static_cast<int>(frame.size()), frame.data(), nullptr, nullptr,
                                   -1);
            return true;
        }
        if (!current) {
            if (polyline->openVertex(current, it->objectId(), KtDb::kForRead) != Tavo::eOk
                || !current)
                return false;
            it->step();
            pline3dSkipErased(*it);
            currentPoint = transform * current->position();
            firstPoint = currentPoint;
            if (it->done()) {
                // A single vertex: its point, as a segment of no length.
                traits.setSelectionMarker(counter);
                const KtGePoint3d point[2] = {currentPoint, currentPoint};
                self->polylineDraw(2, point, nullptr, nullptr, pline3dMarker(current->objectId()));
                (void)current->close();
                return true;
            }
        }
        KtDb3dPolylineVertex *next = nullptr;
        // Segments drawn before a vertex fails to open stay drawn, although the result is false.
        if (polyline->openVertex(next, it->objectId(), KtDb::kForRead) != Tavo::eOk || !next) {
            (void)current->close();
            return false;
        }
        const KtGePoint3d nextPoint = transform * next->position();
        if (frameOn && next->vertexType() == KtDb::kControlVertex3d) {
            frame.push_back(nextPoint);
        } else {
            traits.setSelectionMarker(counter);
            const KtGePoint3d segment[2] = {currentPoint, nextPoint};
            // The marker needs the id of the start vertex, so current is closed only after the
            // draw; next then takes its place and stays open for the following segment.
            self->polylineDraw(2, segment, nullptr, nullptr, pline3dMarker(current->objectId()));
        }
        (void)current->close();
        current = next;
        currentPoint = nextPoint;
        it->step();
        ++counter;
    }
}
