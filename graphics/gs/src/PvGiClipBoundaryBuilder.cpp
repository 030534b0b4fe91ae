// The world draw that collects the outline of a viewport's clip entity.

#include "PvGiClipBoundaryBuilder.h"

#include "KtDb2dPolyline.h"
#include "KtGeCircArc3d.h"
#include "KtGeEllipArc3d.h"
#include "KtGeLineSeg3d.h"
#include "KtGeMatrix3d.h"
#include "KtGiDrawable.h"
#include "PvDoComplexDisplayObject.h"
#include "PvGiPolyline.h"

#include <algorithm>

// Runs an entity's own world draw and keeps the polylines it gives as loops: points holds the
// vertices of the loops back to back, loopSizes the vertex count of each loop, loopCount their
// number. buildClipBoundary starts the draw, pline turns the segments of a polyline into runs of
// points, and polylineDraw joins a run to the last loop or opens a new one with it. The other
// primitives overridden here, such as meshes, text and rays, leave the loops alone. Nothing here
// empties the three members, so a second build adds to the loops of the first.
PvGiClipBoundaryBuilder::~PvGiClipBoundaryBuilder() = default;

// The result tells whether loops are held after the draw, not whether the entity's draw succeeded,
// as that return value is dropped. An entity that draws only text on a new builder gives false.
bool PvGiClipBoundaryBuilder::buildClipBoundary(KtGiDrawable *drawable)
{
    if (!drawable)
        return false;
    // The drawing wants a display object to draw into; nothing is written to it.
    PvDoComplexDisplayObject object;
    // The pushed object lives in this stack frame, so each path from here has to reach the pop
    // before the function returns.
    pushCurrentDisplayObject(&object);
    if (KtGiWorldDraw *worldDraw = giWorldDraw())
        (void)drawable->worldDraw(worldDraw);
    popCurrentDisplayObject();
    return loopCount != 0;
}

// Takes one run of points. Line A-B opens a loop of size 2; an arc sampled in 5 points from B to C
// extends it to 2 + 4 = 6; line C-A brings it to 7, with A stored at both ends. Null input or
// fewer than two points is skipped and still reported as true.
bool PvGiClipBoundaryBuilder::polylineDraw(int count, const KtGePoint3d *given,
                                           const KtGeVector3d *, const KtGeVector3d *, std::int64_t)
{
    if (!given || count <= 1)
        return true;
    // A run continues the last loop only if it starts at the last stored point and is not closed
    // in itself, so a full circle that begins there still becomes its own loop. The length test
    // keeps the index loopCount - 1 valid.
    const bool continues = loopCount > 0 && loopSizes.length() >= loopCount && !points.isEmpty()
                           && given[0].isEqualTo(points.last())
                           && !given[0].isEqualTo(given[count - 1]);
    if (continues) {
        // The shared vertex is already stored, hence count - 1 here and a start at 1 below. Size
        // and points must grow by the same amount, or the start of each later loop is computed
        // wrongly.
        loopSizes[loopCount - 1] += count - 1;
        for (int i = 1; i < count; ++i)
            points.append(given[i]);
        return true;
    }
    ++loopCount;
    loopSizes.push_back(count);
    for (int i = 0; i < count; ++i)
        points.append(given[i]);
    return true;
}

bool PvGiClipBoundaryBuilder::mesh(std::uint32_t, std::uint32_t, const KtGePoint3d *,
                                   const KtGiEdgeData *, const KtGiFaceData *,
                                   const KtGiVertexData *, bool) const
{
    return false;
}

bool PvGiClipBoundaryBuilder::shell(std::uint32_t, const KtGePoint3d *, std::uint32_t, const int *,
                                    const KtGiEdgeData *, const KtGiFaceData *,
                                    const KtGiVertexData *, const resbuf *, bool) const
{
    return false;
}

bool PvGiClipBoundaryBuilder::text(const KtGePoint3d &, const KtGeVector3d &, const KtGeVector3d &,
                                   double, double, double, const wchar_t *) const
{
    return false;
}

bool PvGiClipBoundaryBuilder::text(const KtGePoint3d &, const KtGeVector3d &, const KtGeVector3d &,
                                   const wchar_t *, int, bool, const KtGiTextStyle &) const
{
    return false;
}

bool PvGiClipBoundaryBuilder::xline(const KtGePoint3d &, const KtGePoint3d &) const
{
    return false;
}

bool PvGiClipBoundaryBuilder::ray(const KtGePoint3d &, const KtGePoint3d &) const
{
    return false;
}

bool PvGiClipBoundaryBuilder::draw(KtGiDrawable *) const
{
    return false;
}

// Push refuses and pop does nothing, so a clip boundary set during the draw leaves the collected
// loops unchanged.
bool PvGiClipBoundaryBuilder::pushClipBoundary(KtGiClipBoundary *)
{
    return false;
}

void PvGiClipBoundaryBuilder::popClipBoundary() {}

bool PvGiClipBoundaryBuilder::polylineEye(std::uint32_t, const KtGePoint3d *) const
{
    return false;
}

bool PvGiClipBoundaryBuilder::polygonEye(std::uint32_t, const KtGePoint3d *) const
{
    return false;
}

bool PvGiClipBoundaryBuilder::polylineDc(std::uint32_t, const KtGePoint3d *) const
{
    return false;
}

bool PvGiClipBoundaryBuilder::polygonDc(std::uint32_t, const KtGePoint3d *) const
{
    return false;
}

bool PvGiClipBoundaryBuilder::ownerDrawDc(int, int, int, int, int, const OwnerDraw *) const
{
    return false;
}

bool PvGiClipBoundaryBuilder::createTraitRecord()
{
    return false;
}

bool PvGiClipBoundaryBuilder::createTraitsForRegenDraw(KtGiDrawable *)
{
    return false;
}

// The matrix is dropped here; pline fetches the model transform itself and applies it to its
// points.
void PvGiClipBoundaryBuilder::setFinalModelTransMatrix(const KtGeMatrix3d &) {}

bool PvGiClipBoundaryBuilder::polylineProc(int, const KtGePoint3d *, const KtGeVector3d *,
                                           const KtGeVector3d *, std::int64_t)
{
    return false;
}

void PvGiClipBoundaryBuilder::polylineOut(int, const KtGePoint3d *) {}

bool PvGiClipBoundaryBuilder::polygonDraw(int, const KtGePoint3d *)
{
    return false;
}

void PvGiClipBoundaryBuilder::polygonProc(int, const KtGePoint3d *, const KtGeVector3d *,
                                          const KtGeVector3d *, bool)
{}

void PvGiClipBoundaryBuilder::polygonOut(int, const KtGePoint3d *) {}

void PvGiClipBoundaryBuilder::shellProc(int, const KtGePoint3d *, int, const int *,
                                        const KtGiEdgeData *, const KtGiFaceData *,
                                        const KtGiVertexData *)
{}

void PvGiClipBoundaryBuilder::triangleOut(const int *, const KtGeVector3d *) {}

bool PvGiClipBoundaryBuilder::affectTrait(PvGiSubEntityTraitsImpl &)
{
    return false;
}

void PvGiClipBoundaryBuilder::fillPath(std::shared_ptr<const KtGiPolyPolygon3d>,
                                       const KtGePoint3d *, bool)
{}

void PvGiClipBoundaryBuilder::polylineOutForHide(int, const KtGePoint3d *) {}

void PvGiClipBoundaryBuilder::textoutTTFRecordInfo(PvDoTextOutRecordInfo *, PvGsViewImpl *) {}

void PvGiClipBoundaryBuilder::mtext(const KtDbMText &) {}

// Sends the segments from fromIndex up to, but not including, bound to polylineDraw one at a time;
// they join up again because each starts where the one before ended. A bound of 0 means up to the
// last segment. With 4 vertices an open polyline has 3 segments, so fromIndex 1 and bound 0 give
// segments 1 and 2.
bool PvGiClipBoundaryBuilder::pline(const PvGiPolyline &polyline, std::uint32_t fromIndex,
                                    std::uint32_t bound)
{
    const bool transformed = hasModelTransform();
    KtGeMatrix3d model;
    if (transformed)
        getModelToWorldTransform(model);

    const std::uint32_t vertices = polyline.numVerts();
    // A closed polyline has one more segment, from the last vertex back to the first. The test for
    // zero vertices keeps the unsigned subtraction from wrapping to a huge count.
    const std::uint32_t segments =
            polyline.isClosed() ? vertices : (vertices > 0 ? vertices - 1 : 0);
    std::uint32_t first = fromIndex;
    std::uint32_t end = bound != 0 ? bound : segments;
    // A 2D polyline entity gives its whole outline, vertex after vertex.
    const KtDbCurve *entity = polyline.getDbPolyline();
    if (entity && entity->isA() == KtDb2dPolyline::desc()) {
        first = 0;
        end = segments;
    }
    // There are no segments past the last vertex to ask for.
    end = std::min(end, segments);

    KtArray<KtGePoint3d> samples;
    KtArray<double> parameters;
    for (std::uint32_t i = first; i < end; ++i) {
        switch (polyline.segType(i)) {
        case KtDbPolyline::kLine: {
            // The segment lies in the polyline's plane, where its arcs lie too, so that a
            // line and an arc sharing a vertex meet there.
            KtGeLineSeg3d line;
            polyline.getLineSegAt(i, line);
            KtGePoint3d ends[2] = {line.startPoint(), line.endPoint()};
            if (transformed) {
                ends[0].transformBy(model);
                ends[1].transformBy(model);
            }
            (void)polylineDraw(2, ends, nullptr, nullptr, -1);
            break;
        }
        case KtDbPolyline::kArc: {
            KtGeCircArc3d arc;
            polyline.getArcSegAt(i, arc);
            // A model transform with unequal scales turns a circle into an ellipse, so the arc is
            // made elliptical before it is transformed.
            KtGeEllipArc3d curve(arc);
            if (transformed)
                curve.transformBy(model);
            // Both arrays are reused from arc to arc and emptied first, so that samples of an
            // earlier arc are not sent again.
            samples.setLogicalLength(0);
            parameters.setLogicalLength(0);
            // Sampling follows the transform, so the allowed deviation is taken at the transformed
            // centre and applies to the arc at its final size.
            curve.getSamplePoints(curve.startAng(), curve.endAng(),
                                  deviation(kKtGiMaxDevForCircle, curve.center()), samples,
                                  parameters);
            (void)polylineDraw(samples.length(), samples.asArrayPtr(), nullptr, nullptr, -1);
            break;
        }
        default:
            // Points and coincident vertices add nothing to an outline.
            break;
        }
    }
    return true;
}

// The output points are not written, so a caller must not read them after the false.
bool PvGiClipBoundaryBuilder::textExtentsBox(const KtGiTextStyle &, const wchar_t *, int,
                                             unsigned int, KtGePoint3d &, KtGePoint3d &,
                                             KtGePoint3d *, KtGePoint3d *, KtGePoint3d *)
{
    return false;
}

PvDoDisplayObject *PvGiClipBoundaryBuilder::createTraitsForViewportDraw(KtGiDrawable *)
{
    return nullptr;
}
