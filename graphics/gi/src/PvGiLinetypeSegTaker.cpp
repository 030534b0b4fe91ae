// The segment takers of the linetype engine and the widths of their outlines.

#include "PvGiLinetypeSegTaker.h"

#include "KtGeCircArc3d.h"
#include "KtGeCompositeCurve3d.h"
#include "KtGeContext.h"
#include "KtGeCurve3d.h"
#include "KtGeInterval.h"
#include "KtGeLineSeg3d.h"
#include "PvGiClipStack.h"
#include "PvGiContextImpl.h"
#include "PvGiPolylineAction.h"
#include "PvGiUnitVector.h"
#include "PvGsViewImpl.h"

#include <algorithm>
#include <cmath>

namespace {

// Widths, radii, thicknesses and parameter spans up to this size count as zero below, which keeps
// the divisions by a radius or a span away from vanishing divisors.
constexpr double kTakerZero = 1e-10;

bool nearlyZero(const KtGeVector3d &v)
{
    return std::fabs(v.x) <= kTakerZero && std::fabs(v.y) <= kTakerZero
           && std::fabs(v.z) <= kTakerZero;
}

/// The first derivative of curve at param, normalised; the zero vector where it vanishes.
KtGeVector3d unitTangent(const KtGeCurve3d &curve, double param, KtArray<KtGeVector3d> &scratch)
{
    // The array is a scratch that callers may reuse, so what an earlier evaluation left in it has
    // to go before its first entry is read as the derivative.
    scratch.setLogicalLength(0);
    (void)curve.evalPoint(param, 1, scratch);
    if (scratch.length() < 1)
        return KtGeVector3d(0.0, 0.0, 0.0);
    return unitOrZero(scratch[0]);
}

} // namespace

// ---- Width evaluators -------------------------------------------------------------------------

PvGiLinetypeWidthEvaluator::~PvGiLinetypeWidthEvaluator() = default;

// Turns n centre points into a ring of 2n points in place, one side forward and the other side
// back, without repeating the first point. With half width 1 towards y, the points (0,0), (4,0)
// become (0,1), (4,1), (4,-1), (0,-1).
void PvGiLinetypeWidthEvaluator::extendWidth(KtArray<KtGePoint3d> &points,
                                             const KtArray<double> &params) const
{
    const int n = points.length();
    points.setLogicalLength(2 * n);
    for (int i = 0; i < n; ++i) {
        const KtGeVector3d h = halfWidthAt(i < params.length() ? params[i] : 0.0, points[i]);
        // The far side goes first, while points[i] still holds the centre. Its index is n or more,
        // so no centre still to be read is overwritten.
        points[2 * n - 1 - i] = points[i] - h;
        points[i] = points[i] + h;
    }
}

PvGiLineSegWidthEvaluator::PvGiLineSegWidthEvaluator(double startWidth, double endWidth,
                                                     const KtGeLineSeg3d &segment,
                                                     const KtGeVector3d *normal)
    : m_startWidth(startWidth), m_endWidth(endWidth)
{
    // A segment has one direction, so its side vector is worked out once here and halfWidthAt only
    // scales it. Without a normal, a perpendicular of the direction serves instead.
    const KtGeVector3d direction = segment.direction();
    const KtGeVector3d side = normal ? unitOrZero(normal->crossProduct(direction))
                                     : unitOrZero(direction.perpVector());
    // Half a unit long, so that multiplying by a full width gives the offset from the centre line
    // to one edge.
    m_halfSide = side * 0.5;
}

KtGeVector3d PvGiLineSegWidthEvaluator::halfWidthAt(double param, const KtGePoint3d &) const
{
    // Expects param to run from 0 at the start to 1 at the end. Widths 2 and 4 at param 0.25 give
    // a width of 2.5 and an offset of 1.25.
    return m_halfSide * ((1.0 - param) * m_startWidth + param * m_endWidth);
}

PvGiCircArcWidthEvaluator::PvGiCircArcWidthEvaluator(double startWidth, double endWidth,
                                                     const KtGeCircArc3d &arc, double lower,
                                                     double upper)
    : m_arc(arc), m_lower(lower), m_upper(upper)
{
    // A dash wider than the circle would fold its inner edge through the centre.
    const double diameter = 2.0 * arc.radius();
    m_startWidth = std::min(startWidth, diameter);
    m_endWidth = std::min(endWidth, diameter);
    // Dividing by the span here leaves halfWidthAt a plain weighted sum. With bounds 0 and 2 and
    // widths 1 and 3 the stored values are 0.5 and 1.5, and param 1 gives 0.5 + 1.5 = 2.
    if (std::fabs(lower - upper) > kTakerZero) {
        m_startWidth /= upper - lower;
        m_endWidth /= upper - lower;
    }
}

KtGeVector3d PvGiCircArcWidthEvaluator::halfWidthAt(double param, const KtGePoint3d &point) const
{
    const double radius = m_arc.radius();
    if (std::fabs(radius) <= kTakerZero)
        return KtGeVector3d(0.0, 0.0, 0.0);
    const double width = (m_upper - param) * m_startWidth + (param - m_lower) * m_endWidth;
    // The offset is radial, so both edges stay concentric with the arc. It has unit direction only
    // because the point lies on the arc, at one radius from the centre.
    return (point - m_arc.center()) / radius * (width * 0.5);
}

PvGiCurveWidthEvaluator::PvGiCurveWidthEvaluator(double width, const KtGeCurve3d &curve,
                                                 const KtGeVector3d &normal)
    : m_width(width), m_curve(curve), m_normal(normal)
{}

KtGeVector3d PvGiCurveWidthEvaluator::halfWidthAt(double param, const KtGePoint3d &) const
{
    // The offset is square to both the tangent and the normal. Where the tangent vanishes it is
    // zero, and the two edges of the outline meet on the curve.
    const KtGeVector3d tangent = unitTangent(m_curve, param, m_derivatives);
    if (tangent.isZeroLength())
        return tangent;
    return tangent.crossProduct(m_normal) * (0.5 * m_width);
}

// Filled by the setWidths overload that takes only a composite. The evaluator made there points at
// this array rather than holding a copy, so the contents must stay as they are until its dashes
// are drawn.
KtArray<KtGeCurve3d *> PvGiCompositeCurveWidthEvaluator::m_sSubCurveArray;

PvGiCompositeCurveWidthEvaluator::PvGiCompositeCurveWidthEvaluator(
        const KtGeCompositeCurve3d *composite, const KtArray<double> *widths,
        const KtArray<KtGeCurve3d *> *subCurves, const KtGeVector3d &normal)
    : m_pComposite(composite), m_pWidths(widths), m_pSubCurves(subCurves), m_normal(normal)
{}

// Finds the sub-curve that param falls on, takes the width stored under the same index and offsets
// according to the kind of that sub-curve. The widths and sub-curves must therefore be in the
// composite's own order; an index without an entry in both gives a zero offset.
KtGeVector3d PvGiCompositeCurveWidthEvaluator::halfWidthAt(double param,
                                                           const KtGePoint3d &point) const
{
    const KtGeVector3d zero(0.0, 0.0, 0.0);
    if (!m_pComposite || !m_pWidths || !m_pSubCurves)
        return zero;
    int index = -1;
    const double local = m_pComposite->globalToLocalParam(param, index);
    if (index < 0 || index >= m_pWidths->length() || index >= m_pSubCurves->length())
        return zero;
    const double width = (*m_pWidths)[index];
    const KtGeCurve3d *sub = (*m_pSubCurves)[index];
    if (std::fabs(width) <= kTakerZero || !sub)
        return zero;
    // Lines and arcs need no derivative: a line has one direction, and the radius through the
    // point is square to an arc. Only the remaining kinds use the local parameter.
    if (sub->type() == KtGe::kLineSeg3d) {
        const auto *segment = static_cast<const KtGeLineSeg3d *>(sub);
        return unitOrZero(m_normal.crossProduct(segment->direction())) * (0.5 * width);
    }
    if (sub->type() == KtGe::kCircArc3d) {
        const auto *arc = static_cast<const KtGeCircArc3d *>(sub);
        if (std::fabs(arc->radius()) <= kTakerZero)
            return zero;
        return (point - arc->center()) / arc->radius() * (0.5 * width);
    }
    KtArray<KtGeVector3d> derivatives;
    const KtGeVector3d tangent = unitTangent(*sub, local, derivatives);
    return unitOrZero(m_normal.crossProduct(tangent)) * (0.5 * width);
}

// ---- The segment taker ------------------------------------------------------------------------

PvGiLinetypeSegTaker::PvGiLinetypeSegTaker(PvGiLinetypeEngineImpl *engine, PvGiWorldDrawImpl *sink,
                                           const KtGeCurve3d *curve, const KtGeVector3d *normal)
    : m_pSink(sink), m_pCurve(curve), m_pEngine(engine)
{
    // A null or zero normal leaves m_normal at its initial value, since the thickness vector and
    // the plane axes below are both derived from it.
    if (normal && !nearlyZero(*normal))
        m_normal = *normal;
    m_thickness = sink ? sink->subEntityTraits().thickness() : 0.0;
    if (std::fabs(m_thickness) > kTakerZero) {
        m_thicknessVector = m_normal * m_thickness;
        m_hasThickness = true;
    }
    KtGeMatrix3d planeToWorld;
    // The first two columns of the matrix are the x and y axes of the plane square to the normal.
    // They stand in for direction and side when a text finds no usable ones on the curve.
    planeToWorld.setToPlaneToWorld(m_normal);
    m_planeX = KtGeVector3d(planeToWorld(0, 0), planeToWorld(1, 0), planeToWorld(2, 0));
    m_planeY = KtGeVector3d(planeToWorld(0, 1), planeToWorld(1, 1), planeToWorld(2, 1));
    if (curve) {
        KtGeInterval interval(1e-12);
        curve->getInterval(interval);
        m_lower = interval.lowerBound();
        m_upper = interval.upperBound();
    }
    // Shapes are copied from the cache only where their drawn records stand for them: not
    // through a clip boundary, and with a thickness only in the line modes.
    PvGsViewImpl *view = sink ? sink->getCurrentGsView() : nullptr;
    if (view && !sink->clipStack()) {
        const int mode = view->mode();
        m_shapeCache = m_hasThickness ? mode <= 2 : mode < 8;
    }
}

PvGiLinetypeSegTaker::~PvGiLinetypeSegTaker()
{
    // The taker owns its evaluator; the setWidths overloads delete the old one before they make
    // another.
    delete m_pWidthEvaluator;
}

bool PvGiLinetypeSegTaker::abortGeneration() const
{
    return m_pSink && m_pSink->regenAbort();
}

// Chooses the evaluator from the kind of curve. Arcs and lines may taper from startWidth to
// endWidth, while other curves get an evaluator only if both widths agree.
void PvGiLinetypeSegTaker::setWidths(double startWidth, double endWidth)
{
    if (!m_pCurve)
        return;
    // Zero widths keep the dashes thin rather than making outlines of no width.
    if (std::fabs(startWidth) <= kTakerZero && std::fabs(endWidth) <= kTakerZero)
        return;
    // Set even if no evaluator follows, as for a tapering spline. For that reason dot and dash
    // test both the flag and the pointer, and draw thin when either is missing.
    m_widths = true;
    delete m_pWidthEvaluator;
    m_pWidthEvaluator = nullptr;
    if (m_pCurve->type() == KtGe::kCircArc3d) {
        m_pWidthEvaluator = new PvGiCircArcWidthEvaluator(
                startWidth, endWidth, *static_cast<const KtGeCircArc3d *>(m_pCurve), m_lower,
                m_upper);
    } else if (m_pCurve->type() == KtGe::kLineSeg3d) {
        m_pWidthEvaluator = new PvGiLineSegWidthEvaluator(
                startWidth, endWidth, *static_cast<const KtGeLineSeg3d *>(m_pCurve), &m_normal);
    } else if (std::fabs(startWidth - endWidth) <= kTakerZero) {
        m_pWidthEvaluator = new PvGiCurveWidthEvaluator(startWidth, *m_pCurve, m_normal);
    }
}

// Takes the sub-curves from the composite itself and hands the shared array on to the overload
// below. Without a composite the array is emptied, so that no sub-curves of an earlier one are
// found.
void PvGiLinetypeSegTaker::setWidths(const KtGeCompositeCurve3d *composite,
                                     const KtGeVector3d *normal, const KtArray<double> *widths)
{
    if (!m_pCurve)
        return;
    if (composite)
        composite->getCurveList(PvGiCompositeCurveWidthEvaluator::m_sSubCurveArray);
    else
        PvGiCompositeCurveWidthEvaluator::m_sSubCurveArray.setLogicalLength(0);
    setWidths(&PvGiCompositeCurveWidthEvaluator::m_sSubCurveArray, composite, normal, widths);
}

// The evaluator is given the composite, the widths and the sub-curves by pointer, so they have to
// outlive its use. A missing normal means the z axis.
void PvGiLinetypeSegTaker::setWidths(const KtArray<KtGeCurve3d *> *subCurves,
                                     const KtGeCompositeCurve3d *composite,
                                     const KtGeVector3d *normal, const KtArray<double> *widths)
{
    if (!m_pCurve)
        return;
    m_widths = true;
    delete m_pWidthEvaluator;
    m_pWidthEvaluator = new PvGiCompositeCurveWidthEvaluator(
            composite, widths, subCurves, normal ? *normal : KtGeVector3d(0.0, 0.0, 1.0));
}

void PvGiLinetypeSegTaker::polygonProc(int count, const KtGePoint3d *points,
                                       const KtGeVector3d *normal, const KtGeVector3d *extrusion,
                                       bool solid)
{
    if (!m_pSink)
        return;
    // With a clip boundary the polygon goes through the clip stack, which gets the sink to pass
    // the result on to; the solid flag travels only on the direct path.
    if (PvGiClipStack *clip = m_pSink->clipStack())
        clip->clip3DPolygon(m_pSink, count, points, normal, extrusion);
    else
        m_pSink->polygonProc(count, points, normal, extrusion, solid);
}

// Widens the centre points in ring into an outline in place and sends it off, so the caller's
// samples are gone afterwards. The evaluator must exist, which dot and dash check first. The
// thickness goes along as the extrusion.
void PvGiLinetypeSegTaker::sendRing(KtArray<KtGePoint3d> &ring, const KtArray<double> &params,
                                    bool solid)
{
    m_pWidthEvaluator->extendWidth(ring, params);
    polygonProc(ring.length(), ring.asArrayPtr(), &m_normal,
                m_hasThickness ? &m_thicknessVector : nullptr, solid);
}

void PvGiLinetypeSegTaker::dot(double param, std::int64_t marker)
{
    if (!m_pCurve || !m_pSink)
        return;
    const KtGePoint3d q = m_pCurve->evalPoint(param);
    if (m_widths && m_pWidthEvaluator) {
        // Across the width: a two-point piece.
        m_samples.setLogicalLength(0);
        m_params.setLogicalLength(0);
        m_samples.append(q);
        m_params.append(param);
        // A single sample widens to two points: at (5,0) on a line along x with normal z and width
        // 2, these are (5,1) and (5,-1).
        sendRing(m_samples, m_params, true);
        return;
    }
    // A thin dot is a polyline whose two points coincide.
    const KtGePoint3d both[2] = {q, q};
    m_pSink->polylineDraw(2, both, &m_normal, nullptr, marker);
}

// Samples the curve between the two parameters and sends the result either as one thin polyline or
// as one or more outlines. No samples, no output.
void PvGiLinetypeSegTaker::dash(double from, double to, std::int64_t marker)
{
    if (!m_pCurve || !m_pSink)
        return;
    const double tol = KtGeContext::gTol.pointTol();
    m_samples.setLogicalLength(0);
    m_params.setLogicalLength(0);
    m_pCurve->getSamplePoints(from, to, tol, m_samples, m_params);
    const int n = m_samples.length();
    if (n == 0)
        return;
    if (!m_widths || !m_pWidthEvaluator) {
        m_pSink->polylineDraw(n, m_samples.asArrayPtr(), &m_normal, nullptr, marker);
        return;
    }
    // A marker of 0 asks for an outline that is not solid; other values, -1 included, give a solid
    // one.
    const bool solid = marker != 0;
    const KtGe::EntityId kind = m_pCurve->type();
    // Lines and arcs have no corners inside, so their samples make a single outline.
    if (kind == KtGe::kCircArc3d || kind == KtGe::kLineSeg3d) {
        sendRing(m_samples, m_params, solid);
        return;
    }
    // Elsewhere two samples sharing a parameter mark a corner where two pieces meet: each run
    // between corners gets its own outline, so that none bridges the corner.
    KtArray<KtGePoint3d> run;
    KtArray<double> runParams;
    for (int i = 0; i < n; ++i) {
        run.append(m_samples[i]);
        const double p = i < m_params.length() ? m_params[i] : 0.0;
        if (i + 1 < n) {
            const double next = i + 1 < m_params.length() ? m_params[i + 1] : p;
            // Parameters 0, 1, 1, 2 show the split: the two 1s lie within the tolerance, so the
            // first closes the run 0, 1 and the second opens the run 1, 2.
            if (std::fabs(next - p) > tol) {
                runParams.append(p);
                continue;
            }
            // Pulled back a little so that the evaluator looks up the piece before the corner, and
            // with it that piece's width and direction, instead of the one after it. At 0 there is
            // no room to pull back.
            runParams.append(std::fabs(p) <= kTakerZero ? p : p - tol);
        } else {
            runParams.append(p);
        }
        sendRing(run, runParams, solid);
        run.setLogicalLength(0);
        runParams.setLogicalLength(0);
    }
}

// ---- The taker of 2D polylines ----------------------------------------------------------------

PvGiPolylineLinetypeSegTaker::PvGiPolylineLinetypeSegTaker(PvGiLinetypeEngineImpl *engine,
                                                           PvGiWorldDrawImpl *sink,
                                                           const KtGeCurve3d *curve,
                                                           const KtGeVector3d *normal,
                                                           const PvVector<double> *starts,
                                                           const PvGiPlineDataWithLtype *data)
    : PvGiLinetypeSegTaker(engine, sink, curve, normal), m_pStarts(starts), m_pData(data)
{}

// The segment holding param is the one before the first start greater than it. With starts 0, 2,
// 5, param 2 gives index 1, as a vertex belongs to the segment it begins, and param 6 gives the
// last index, 2. Starts must ascend.
int PvGiPolylineLinetypeSegTaker::findIndex(double param, int first) const
{
    const int n = m_pStarts ? m_pStarts->length() : 0;
    for (int i = std::max(first, 0); i < n; ++i)
        if (param < (*m_pStarts)[i])
            return std::max(0, i - 1);
    return std::max(0, n - 1);
}

// An index without a record yields -1. Since that is not 0, a wide dash drawn with it still comes
// out solid.
std::int64_t PvGiPolylineLinetypeSegTaker::markerOf(int index) const
{
    if (!m_pData || index < 0 || index >= m_pData->length())
        return -1;
    const PlineSegData *segment = (*m_pData)[index];
    return segment ? segment->subId : -1;
}

void PvGiPolylineLinetypeSegTaker::dot(double param, std::int64_t)
{
    PvGiLinetypeSegTaker::dot(param, markerOf(findIndex(param, 0)));
}

// Cuts the dash at the vertices so that each part carries the marker of its own segment; the
// marker passed in is ignored. With starts 0, 2, 5, a dash from 1 to 6 becomes 1 to 2, 2 to 5 and
// 5 to 6.
void PvGiPolylineLinetypeSegTaker::dash(double from, double to, std::int64_t)
{
    const int records = m_pData ? m_pData->length() : 0;
    const int starts = m_pStarts ? m_pStarts->length() : 0;
    if (records == 0 || starts == 0) {
        PvGiLinetypeSegTaker::dash(from, to, -1);
        return;
    }
    const int first = findIndex(from, 0);
    // The search resumes at the first segment, which is enough because to does not lie before
    // from.
    const int last = findIndex(to, first);
    for (int i = first; i <= last; ++i) {
        const double a = i == first ? from : (*m_pStarts)[i];
        const double b = i == last || i + 1 >= starts ? to : std::min(to, (*m_pStarts)[i + 1]);
        // A dash that ends right on a vertex has nothing of the next segment.
        if (last > first && b - a <= kTakerZero)
            continue;
        PvGiLinetypeSegTaker::dash(a, b, markerOf(i));
    }
}

// ---- The linetype override --------------------------------------------------------------------

TempOverrideLinetype::TempOverrideLinetype(PvGiWorldDrawImpl *sink,
                                           KtGiLinetypeApplierImpl *applier,
                                           const KtDbLinetypeTableRecord *record, double scale,
                                           bool active)
    : m_pSink(sink), m_pApplier(applier), m_active(active)
{
    if (!m_active)
        return;
    // Has to be read before the sink's linetype is cleared below, or the destructor would put back
    // the empty one.
    if (m_pSink)
        m_savedLinetype = m_pSink->subEntityTraits().lineTypeId();
    if (m_pApplier)
        m_pApplier->setLinetype(record, scale);
    // The pieces come back through the line pipeline: without a linetype there, nothing is
    // divided twice.
    if (m_pSink)
        m_pSink->subEntityTraits().setLineType(KtDbObjectId());
}

TempOverrideLinetype::~TempOverrideLinetype()
{
    // An inactive override changed nothing, so there is nothing to undo. An active one restores
    // the sink's saved linetype, but the applier is only reset, not returned to what it held
    // before.
    if (!m_active)
        return;
    if (m_pSink)
        m_pSink->subEntityTraits().setLineType(m_savedLinetype);
    if (m_pApplier)
        m_pApplier->reset();
}
