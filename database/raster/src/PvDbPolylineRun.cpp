// The vertex runs of polylines and the arcs of their bulged segments.

#include "PvDbPolylineRun.h"

#include "KtDb2dPolyline.h"
#include "KtDb2dVertex.h"
#include "KtDb3dPolyline.h"
#include "KtDb3dPolylineVertex.h"
#include "KtDbObjectIterator.h"
#include "KtGeCircArc3d.h"

#include <cmath>
#include <memory>

namespace {

constexpr double kRunStraightBulge = 1e-10;

/// Walks the vertex iterator, handing each live vertex of class Vertex to take. A resident
/// polyline's vertices open for read by id; an erased one is passed over, any other failure
/// ends the walk with its status.
template <class Vertex, class Take>
Tavo::ErrorStatus runWalk(KtDbObjectIterator *iterator, bool resident, Take take)
{
    std::unique_ptr<KtDbObjectIterator> it(iterator);
    if (!it)
        return Tavo::eOk;
    for (it->start(); !it->done(); it->step()) {
        if (!resident) {
            const Vertex *vertex = Vertex::cast(it->entity());
            if (vertex && !vertex->isErased())
                take(*vertex);
            continue;
        }
        KtDbObject *object = nullptr;
        const Tavo::ErrorStatus es =
                ktdbOpenKtDbObject(object, it->objectId(), KtDb::kForRead, false);
        // A vertex removed from the chain is still walked by the iterator.
        if (es == Tavo::eWasErased)
            continue;
        if (es != Tavo::eOk)
            return es;
        if (const Vertex *vertex = Vertex::cast(object))
            take(*vertex);
        (void)object->close();
    }
    return Tavo::eOk;
}

} // namespace

Tavo::ErrorStatus pvDbRead2dPolylineRun(const KtDb2dPolyline &polyline,
                                        KtArray<KtGePoint3d> &positions, KtArray<double> &bulges)
{
    return runWalk<KtDb2dVertex>(polyline.vertexIterator(), !polyline.objectId().isNull(),
                                 [&](const KtDb2dVertex &vertex) {
                                     positions.append(polyline.vertexPosition(vertex));
                                     bulges.append(vertex.bulge());
                                 });
}

Tavo::ErrorStatus pvDbRead3dPolylineRun(const KtDb3dPolyline &polyline,
                                        KtArray<KtGePoint3d> &positions)
{
    return runWalk<KtDb3dPolylineVertex>(
            polyline.vertexIterator(), !polyline.objectId().isNull(),
            [&](const KtDb3dPolylineVertex &vertex) { positions.append(vertex.position()); });
}

bool pvDbBulgedSegmentArc(const KtGePoint3d &a, const KtGePoint3d &b, double bulge,
                          const KtGeVector3d &normal, KtGeCircArc3d &arc)
{
    if (std::fabs(bulge) <= kRunStraightBulge || a.isEqualTo(b) || normal.isZeroLength())
        return false;
    // The arc's middle lies off the chord's midpoint by the sagitta (bulge × half the chord), to
    // the right of the chord for a positive (anticlockwise) bulge.
    const KtGeVector3d chord = b - a;
    const KtGeVector3d right = chord.crossProduct(normal).normal();
    const KtGePoint3d middle = a + chord * 0.5 + right * (bulge * chord.length() * 0.5);
    KtGe::ErrorCondition error = KtGe::kOk;
    arc.set(a, middle, b, error);
    return error == KtGe::kOk;
}
