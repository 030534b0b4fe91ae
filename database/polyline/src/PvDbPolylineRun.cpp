// The vertex runs of polylines and the arcs of their bulged segments.

#include "PvDbPolylineRun.h"

#include "KtDb2dPolyline.h"
#include "KtDb2dVertex.h"
#include "KtDb3dPolyline.h"
#include "KtDb3dPolylineVertex.h"
#include "KtDbChainVertexAccess.h"
#include "KtGeCircArc3d.h"

#include <cmath>

namespace {

constexpr double kRunStraightBulge = 1e-10;

} // namespace

Tavo::ErrorStatus pvDbRead2dPolylineRun(const KtDb2dPolyline &polyline,
                                        KtArray<KtGePoint3d> &positions, KtArray<double> &bulges)
{
    return ktdbWalkChainVertices<KtDb2dVertex>(
            polyline, KtDbChainFailure::Stop, [&](const KtDb2dVertex *vertex) {
                positions.append(polyline.vertexPosition(*vertex));
                bulges.append(vertex->bulge());
            });
}

Tavo::ErrorStatus pvDbRead3dPolylineRun(const KtDb3dPolyline &polyline,
                                        KtArray<KtGePoint3d> &positions)
{
    return ktdbWalkChainVertices<KtDb3dPolylineVertex>(
            polyline, KtDbChainFailure::Stop,
            [&](const KtDb3dPolylineVertex *vertex) { positions.append(vertex->position()); });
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
