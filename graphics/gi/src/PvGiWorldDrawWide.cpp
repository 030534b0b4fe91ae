// Wide and bulged polylines of the world-draw sink.

#include "KtDb2dPolyline.h"
#include "KtDb2dVertex.h"
#include "KtDbDatabase.h"
#include "KtDbDictionaryWithDefault.h"
#include "KtDbFunctions.h"
#include "KtDbLinetypeTableRecord.h"
#include "KtDbObjectIterator.h"
#include "KtDbPolyline.h"
#include "KtGeCircArc2d.h"
#include "KtGeCircArc3d.h"
#include "KtGeEllipArc3d.h"
#include "KtGeExtents3d.h"
#include "KtGeLineSeg2d.h"
#include "KtGeLineSeg3d.h"
#include "KtGePoint2d.h"
#include "KtGsView.h"
#include "KtRxClass.h"
#include "PvDoDisplayObject.h"
#include "PvDoPlineDegradeRecord.h"
#include "PvGiClipStack.h"
#include "PvGiContextImpl.h"
#include "PvGiLayerTraitsData.h"
#include "PvGiPlineHelper.h"
#include "PvGiPolyline.h"
#include "PvGiPolylineAction.h"
#include "PvGsViewImpl.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

using namespace PVGI_PLINE_HELPER;

namespace {

// Turns lightweight and 2D polylines into strokes, filled outlines and arcs for the world-draw
// sink. The public entry points wrap their input in a PvGiPolyline adapter, a 2D polyline is first
// read into a VertexChain, and control then reaches drawWidePolyline. That method fixes the
// linetype, the transform and the segment range, then walks the segments: thin ones gather in a
// point run that is flushed later, wide ones become quads or go to the linetype engine. A plain
// thin lightweight polyline takes a shorter loop instead. Both loops work in the same static
// scratch arrays, so one polyline has to be finished before the next begins.
constexpr double kZero = 1e-10;
constexpr double kThicknessZero = 1e-12;

// The faces of an outline with a thickness: points 4-7 lie over points 0-3.
const int kBoxFaces[30] = {4, 0, 1, 2, 3, 4, 0, 1, 5, 4, 4, 4, 5, 6, 7,
                           4, 2, 3, 7, 6, 4, 0, 3, 7, 4, 4, 1, 2, 6, 5};

/// A scratch point array of the regeneration, kept for the life of the process.
KtArray<KtGePoint3d> &scratch(int which)
{
    // Slot 0 holds the thin run, 1 the centre line, 2 the arc samples and 3 the outline of one
    // line segment. The arrays outlive the call, so a user must set the logical length to 0 before
    // filling one; otherwise points of an earlier polyline would be drawn again.
    static KtArray<KtGePoint3d> arrays[4] = {
            KtArray<KtGePoint3d>(64, 8), KtArray<KtGePoint3d>(64, 8), KtArray<KtGePoint3d>(64, 8),
            KtArray<KtGePoint3d>(64, 8)};
    return arrays[which];
}

// Accepts derived classes too. A null curve, or a class descriptor that is not there yet, gives
// false rather than a crash, so callers may pass the result of getDbPolyline() unchecked.
bool isLightweight(const KtDbCurve *curve)
{
    const KtRxClass *cls = KtDbPolyline::desc();
    return curve && cls && curve->isA() && curve->isA()->isDerivedFrom(cls);
}

bool is2dPolyline(const KtDbCurve *curve)
{
    const KtRxClass *cls = KtDb2dPolyline::desc();
    return curve && cls && curve->isA() && curve->isA()->isDerivedFrom(cls);
}

/// What the linetype of the polyline being drawn brings.
struct Pattern
{
    // A linetype can be present without being visible. The run is then still split at the vertices
    // as a pattern requires, but the linetype engine is not asked to draw it.
    bool has = false;
    bool visible = false;
    const KtDbLinetypeTableRecord *record = nullptr;
    double scale = 1.0;
};

/// The vertices of a 2D polyline without its spline control vertices, read once and held
/// (resident ones open for read) while the polyline is drawn. Segment i runs from vertex i to
/// the next, back to the first on a closed polyline. A vertex that cannot be read ends the
/// chain, which then holds the vertices before it.
class VertexChain : public PvGiPolyline
{
public:
    // The iterator yields an object id for database-resident vertices and a bare entity for the
    // others. Resident ones are opened here and stay open until the destructor runs, so the chain
    // should live no longer than the drawing needs.
    VertexChain(const PvGiPolyline &source, const KtDb2dPolyline *polyline)
        : m_source(source), m_pPolyline(polyline)
    {
        std::unique_ptr<KtDbObjectIterator> it(polyline->vertexIterator());
        if (!it)
            return;
        for (it->start(); !it->done(); it->step()) {
            KtDb2dVertex *vertex = nullptr;
            const KtDbObjectId id = it->objectId();
            bool opened = false;
            if (id.isValid()) {
                KtDbObject *object = nullptr;
                if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk || !object)
                    break;
                vertex = KtDb2dVertex::cast(object);
                // An object that is no 2D vertex ends the chain. It was opened just above and will
                // not be held, so it has to be closed here.
                if (!vertex) {
                    (void)object->close();
                    break;
                }
                opened = true;
            } else {
                vertex = KtDb2dVertex::cast(it->entity());
                if (!vertex)
                    break;
            }
            // Control vertices shape the spline but do not lie on the drawn curve. One that was
            // opened is closed at once, because the destructor sees just the vertices that were
            // pushed.
            if (vertex->vertexType() == KtDb::kSplineCtlVertex2d) {
                if (opened)
                    (void)vertex->close();
                continue;
            }
            m_vertices.push_back({vertex, opened});
        }
        // The joints ask for these at every segment: read once.
        m_constantWidth = -1.0;
        // The value -1 means that no width has been seen yet. Widths 2/2 and 2/2 give 2; widths
        // 2/2 and 2/3 differ within the second vertex, so the result is 0 and the loop stops. An
        // empty chain leaves -1, which the max below turns into 0.
        for (const Held &held : m_vertices) {
            const double start = held.vertex->startWidth();
            if (std::fabs(start - held.vertex->endWidth()) > kZero
                || (m_constantWidth >= 0.0 && std::fabs(start - m_constantWidth) > kZero)) {
                m_constantWidth = 0.0;
                break;
            }
            if (m_constantWidth < 0.0)
                m_constantWidth = start;
        }
        m_constantWidth = std::max(m_constantWidth, 0.0);
        // Kept apart from the constant width, since a constant width of 0 can mean either no width
        // at all or widths that vary. The wrap-around decision in drawWidePolyline needs to tell
        // these two cases apart.
        m_hasWidth = std::any_of(m_vertices.begin(), m_vertices.end(), [](const Held &held) {
            return std::fabs(held.vertex->startWidth()) > kZero
                   || std::fabs(held.vertex->endWidth()) > kZero;
        });
    }

    // Closes just the vertices that the constructor opened; entities of a polyline outside a
    // database were handed over without an open and are left alone.
    ~VertexChain() override
    {
        for (const Held &held : m_vertices)
            if (held.opened)
                (void)held.vertex->close();
    }

    // Two copies would hold the same open vertices and close them twice.
    VertexChain(const VertexChain &) = delete;
    VertexChain &operator=(const VertexChain &) = delete;

    /// Vertex i, or null beyond the last.
    const KtDb2dVertex *vertex(std::uint32_t index) const
    {
        return index < m_vertices.size() ? m_vertices[index].vertex : nullptr;
    }

    /// The vertex ending segment index: the next one, or the first after the last.
    const KtDb2dVertex *endOf(std::uint32_t index) const
    {
        // With 4 vertices, index 2 gives vertex 3. Index 3 gives vertex 0 on a closed polyline and
        // null on an open one, where the last vertex starts no segment.
        if (index + 1 < m_vertices.size())
            return m_vertices[index + 1].vertex;
        return index < m_vertices.size() && isClosed() ? m_vertices.front().vertex : nullptr;
    }

    const KtDb2dPolyline *polyline2d() const { return m_pPolyline; }

    std::uint32_t numVerts() const override
    {
        return static_cast<std::uint32_t>(m_vertices.size());
    }

    bool isClosed() const override { return m_source.isClosed(); }

    KtGeVector3d normal() const override { return m_source.normal(); }

    double thickness() const override { return m_source.thickness(); }

    double getConstantWidth() const override { return m_constantWidth; }

    bool hasWidth() const override { return m_hasWidth; }

    bool hasPlinegen() const override { return m_source.hasPlinegen(); }

    double elevation() const override { return m_source.elevation(); }

    // The order of the tests matters: beyond the chain is kEmpty, the last vertex of an open chain
    // is kPoint, and coinciding ends are kCoincident whatever the bulge is. After these the start
    // vertex decides between the remaining types. The ends are compared in x and y alone.
    KtDbPolyline::SegType segType(std::uint32_t index) const override
    {
        const KtDb2dVertex *start = vertex(index);
        if (!start)
            return KtDbPolyline::kEmpty;
        const KtDb2dVertex *end = endOf(index);
        if (!end)
            return KtDbPolyline::kPoint;
        const KtGePoint3d a = start->position();
        const KtGePoint3d b = end->position();
        if (KtGePoint2d(a.x, a.y).isEqualTo(KtGePoint2d(b.x, b.y)))
            return KtDbPolyline::kCoincident;
        return static_cast<KtDbPolyline::SegType>(SegType(start));
    }

    void getLineSegAt(std::uint32_t index, KtGeLineSeg2d &segment) const override
    {
        GetLineSeg(vertex(index), endOf(index), m_pPolyline, segment);
    }

    void getLineSegAt(std::uint32_t index, KtGeLineSeg3d &segment) const override
    {
        // Without both ends the caller's segment is left as it was.
        if (!vertex(index) || !endOf(index))
            return;
        KtGeLineSeg2d flat;
        getLineSegAt(index, flat);
        // The flat points are in the plane of the polyline, so the elevation is put in as their z
        // before the plane is turned into world space.
        const KtGeMatrix3d toWorld = KtGeMatrix3d::planeToWorld(normal());
        const double z = elevation();
        segment.set(toWorld * KtGePoint3d(flat.startPoint().x, flat.startPoint().y, z),
                    toWorld * KtGePoint3d(flat.endPoint().x, flat.endPoint().y, z));
    }

    void getArcSegAt(std::uint32_t index, KtGeCircArc2d &arc) const override
    {
        GetArcSeg(vertex(index), endOf(index), m_pPolyline, arc);
    }

    void getArcSegAt(std::uint32_t index, KtGeCircArc3d &arc) const override
    {
        GetArcSeg(vertex(index), endOf(index), m_pPolyline, arc);
    }

    void getPointAt(std::uint32_t index, KtGePoint2d &point) const override
    {
        if (const KtDb2dVertex *v = vertex(index))
            point.set(v->position().x, v->position().y);
    }

    double getBulgeAt(std::uint32_t index) const override
    {
        const KtDb2dVertex *v = vertex(index);
        return v ? v->bulge() : 0.0;
    }

    // Beyond the last vertex both outputs stay untouched, so a caller should set them first, as
    // drawWidePolyline does with the constant width.
    void getWidthsAt(std::uint32_t index, double &startWidth, double &endWidth) const override
    {
        if (const KtDb2dVertex *v = vertex(index)) {
            startWidth = v->startWidth();
            endWidth = v->endWidth();
        }
    }

    KtDbCurve *getDbPolyline() const override { return m_source.getDbPolyline(); }

private:
    struct Held
    {
        KtDb2dVertex *vertex;
        bool opened;
    };

    // Held by reference: the source adapter must outlive the chain, because closure, normal,
    // thickness and elevation are still asked of it while drawing.
    const PvGiPolyline &m_source;
    const KtDb2dPolyline *m_pPolyline;
    std::vector<Held> m_vertices;
    double m_constantWidth = 0.0;
    bool m_hasWidth = false;
};

/// True when no segment from index from up to bound has a start or end width above 0, each
/// read as the segment loop of the wide polylines reads it (starting from the constant width).
bool thinPlineHasNoWidth(const KtDbPolyline &polyline, std::uint32_t from, std::uint32_t bound,
                         double constantWidth)
{
    // One segment with a width is enough to send the whole polyline to the full loop, since its
    // neighbours may need a joint with it. An empty range counts as having no width.
    for (std::uint32_t seg = from; seg < bound; ++seg) {
        double w0 = constantWidth;
        double w1 = constantWidth;
        (void)polyline.getWidthsAt(seg, w0, w1);
        if (w0 > 0.0 || w1 > 0.0)
            return false;
    }
    return true;
}

/// What the thin loop of a lightweight polyline takes from the frame of the wide loop.
struct ThinPlineFrame
{
    // The frame borrows the matrices and the normal from locals of drawWidePolyline, so it must
    // not be kept after that call. A null model means that points need no model transform, and a
    // null normal means that none could be formed.
    const PvGrMatrix3d &combined; // the polyline's plane under the model transform
    const KtGeMatrix3d *model;    // the model transform when it moves anything
    const KtGeVector3d *normal;   // handed to the draw stage
    double elevation;
    bool hasPattern = false;
    bool perSegment = false;
    bool accumulateArcs = false;
    bool straightOut = false; // the points go to the out stage without the draw stage
};

/// flushThinLineSegs of the thin loop, marker -1: where the draw and proc stages would only
/// pass the points on, they go to the out stage at once.
void thinPlineFlush(PvGiWorldDrawImpl &draw, KtArray<KtGePoint3d> &points,
                    const ThinPlineFrame &frame, bool oneByOne)
{
    if (!frame.straightOut) {
        flushThinLineSegs(&draw, points, frame.normal, nullptr, oneByOne, -1);
        return;
    }
    const int count = points.length();
    if (oneByOne) {
        // Neighbouring strokes share a point: p0, p1, p2 go out as p0-p1 and p1-p2. Writing the
        // test as i + 1 < count also covers an empty run and a single point, which draw nothing.
        for (int i = 0; i + 1 < count; ++i)
            draw.polylineOut(2, points.asArrayPtr() + i);
    } else if (count >= 2) {
        draw.polylineOut(count, points.asArrayPtr());
    }
    // The caller goes on appending to the same array, so points left here would be drawn a second
    // time by the next flush.
    points.setLogicalLength(0);
}

/// The segment loop of the wide polylines for a lightweight polyline that has no width, no
/// thickness and no linetype run across its vertices, without the outlines and joints: the
/// same points, in the same calls, as that loop draws.
void thinPlineDraw(PvGiWorldDrawImpl &draw, const KtDbPolyline &polyline, std::uint32_t from,
                   std::uint32_t bound, const ThinPlineFrame &frame)
{
    // One arc for every bulge, set afresh by each; one that cannot be had is a new arc.
    static KtGeCircArc3d s_arc;
    KtArray<KtGePoint3d> &thin = scratch(0);
    KtArray<KtGePoint3d> &samples = scratch(2);
    const auto map = [&frame](const KtGePoint2d &p) {
        return frame.combined * KtGePoint3d(p.x, p.y, frame.elevation);
    };
    const std::uint32_t vertexCount = polyline.numVerts();
    for (std::uint32_t seg = from; seg < bound; ++seg) {
        const KtDbPolyline::SegType type = polyline.segType(seg);
        // The point is added twice because a stroke needs two points; a segment of no length then
        // shows as a dot.
        if (type == KtDbPolyline::kCoincident) {
            KtGePoint2d p;
            (void)polyline.getPointAt(seg, p);
            thin.append(map(p));
            thin.append(map(p));
        } else if (type == KtDbPolyline::kArc) {
            if (polyline.getArcSegAt(seg, s_arc) != Tavo::eOk)
                s_arc = KtGeCircArc3d();
            // Radius and angles are read before the arc is transformed below, so the sample count
            // rests on the polyline's own radius. Moving the transform up would change the number
            // of points under a scaling model.
            const double radius = s_arc.radius();
            const int count = draw.GetNumSampleOfCurve(KtGe::kCircArc3d, s_arc.startAng(),
                                                       s_arc.endAng(), radius);
            if (frame.model)
                s_arc.transformBy(*frame.model);
            samples.setLogicalLength(0);
            s_arc.getSamplePoints(count, samples);
            // When a linetype starts afresh at the vertices, the arc must be a stroke of its own.
            // The lines gathered so far go out first to keep the drawing order, then the samples
            // go out as one connected stroke rather than in pairs.
            if (frame.accumulateArcs) {
                thin.append(samples);
            } else {
                thinPlineFlush(draw, thin, frame, frame.perSegment);
                thinPlineFlush(draw, samples, frame, false);
            }
        } else if (type == KtDbPolyline::kLine) {
            // A line segment ends at the next vertex, or at the first where the last closes.
            KtGePoint2d start;
            KtGePoint2d end;
            (void)polyline.getPointAt(seg, start);
            (void)polyline.getPointAt(seg + 1 < vertexCount ? seg + 1 : 0, end);
            // For vertices A, B, C without a pattern the run is A B C, as the end of one line is
            // the start of the next. With a pattern it is A B B C, so that each line brings both
            // its ends.
            if (frame.hasPattern || thin.isEmpty())
                thin.append(map(start));
            thin.append(map(end));
        }
    }
    thinPlineFlush(draw, thin, frame, frame.perSegment);
    thin.setLogicalLength(0);
    samples.setLogicalLength(0);
}

} // namespace

// The last argument is passed on as the exclusive end index of the range, not as a count: 2 and 5
// draw segments 2, 3 and 4, and an end of 0 means up to the last segment. The result tells whether
// drawing was wanted at this point, not whether anything came out.
bool PvGiWorldDrawImpl::pline(const KtDbPolyline &polyline, std::uint32_t fromIndex,
                              std::uint32_t segmentCount) const
{
    auto *self = const_cast<PvGiWorldDrawImpl *>(this);
    if (!self->isCurrentSegmentNeedToDraw())
        return false;
    const PvGiPolylineImpl adapter(&polyline);
    (void)pline(adapter, fromIndex, segmentCount);
    return true;
}

bool PvGiWorldDrawImpl::plinelw(KtDbPolyline *polyline, TavoGiWorldDraw *, std::uint32_t fromIndex,
                                std::uint32_t segmentCount) const
{
    auto *self = const_cast<PvGiWorldDrawImpl *>(this);
    if (!polyline || !self->isCurrentSegmentNeedToDraw())
        return false;
    const PvGiPolylineImpl adapter(polyline);
    (void)pline(adapter, fromIndex, segmentCount);
    return true;
}

bool PvGiWorldDrawImpl::pline2d(KtDb2dPolyline *polyline, TavoGiWorldDraw *worldDraw,
                                std::uint32_t fromIndex, std::uint32_t segmentCount) const
{
    auto *self = const_cast<PvGiWorldDrawImpl *>(this);
    if (!polyline || !self->isCurrentSegmentNeedToDraw())
        return false;
    // A polyline in a database goes through plineForGi, which brings in the action object and may
    // draw into the given world draw. The result is true there whatever plineForGi reports.
    if (!polyline->objectId().isNull()) {
        const PvGi2dPolylineImpl adapter(polyline);
        (void)plineForGi(adapter, worldDraw, fromIndex, segmentCount);
        return true;
    }
    // A polyline outside a database is drawn through a lightweight copy.
    auto lightweight = std::make_unique<KtDbPolyline>();
    KtDbEntity *source = polyline;
    // If the conversion fails nothing is drawn, yet the call still returns true. The copy belongs
    // to this function and is gone after the call.
    if (lightweight->convertFrom(source, false) == Tavo::eOk) {
        if (worldDraw)
            (void)worldDraw->tavoGeometry().pline(*lightweight, fromIndex, segmentCount);
        else
            (void)pline(*lightweight, fromIndex, segmentCount);
    }
    return true;
}

bool PvGiWorldDrawImpl::pline(const PvGiPolyline &polyline, std::uint32_t fromIndex,
                              std::uint32_t bound) const
{
    auto *self = const_cast<PvGiWorldDrawImpl *>(this);
    if (!self->isCurrentSegmentNeedToDraw())
        return false;
    // A 2D polyline is drawn over its vertices read once, without its control vertices.
    if (is2dPolyline(polyline.getDbPolyline())) {
        // The cast rests on the class test just above. The chain is a local, so its vertices stay
        // open during the draw and are closed as this function returns.
        const VertexChain chain(polyline,
                                static_cast<const KtDb2dPolyline *>(polyline.getDbPolyline()));
        return drawWidePolyline(chain, *self, fromIndex, bound, false);
    }
    return drawWidePolyline(polyline, *self, fromIndex, bound, false);
}

bool PvGiWorldDrawImpl::plineForGi(const PvGiPolyline &polyline, TavoGiWorldDraw *worldDraw,
                                   std::uint32_t fromIndex, std::uint32_t bound) const
{
    auto *self = const_cast<PvGiWorldDrawImpl *>(this);
    const KtDbCurve *curve = polyline.getDbPolyline();
    // The action object works on the database polyline itself, so a curve of another class, or one
    // without an object id, is refused before anything is set up.
    if (!(isLightweight(curve) || is2dPolyline(curve)) || curve->objectId().isNull())
        return false;
    // A world draw of another implementation, or null, falls back to this object. When the two
    // differ, the view, the model transform and the linetype engine come from this object, while
    // the traits, the clip stack and the display object are those of the target.
    PvGiWorldDrawImpl *target = dynamic_cast<PvGiWorldDrawImpl *>(worldDraw);
    if (!target)
        target = self;
    if (!target->isCurrentSegmentNeedToDraw())
        return false;
    // A 2D polyline is read once, without its control vertices, so that the segment loop costs
    // no walk along the vertices per question.
    if (is2dPolyline(curve)) {
        const VertexChain chain(polyline, static_cast<const KtDb2dPolyline *>(curve));
        return drawWidePolyline(chain, *target, fromIndex, bound, true);
    }
    return drawWidePolyline(polyline, *target, fromIndex, bound, true);
}

bool PvGiWorldDrawImpl::drawWidePolyline(const PvGiPolyline &polyline, PvGiWorldDrawImpl &target,
                                         std::uint32_t fromIndex, std::uint32_t bound,
                                         bool withAction) const
{
    PvGiSubEntityTraitsImpl &traits = target.subEntityTraits();

    // The pattern, decided as for every figure: the layer, the enclosing reference and the
    // plot style resolve the linetype, and a pattern not longer than a pixel is not visible.
    Pattern pattern;
    pattern.visible = linetypeDecision(traits, pattern.record, pattern.scale, pattern.has);
    // Without a pattern the record and the scale go back to neutral values, so that nothing the
    // decision left in them reaches the flush calls.
    if (!pattern.has) {
        pattern.record = nullptr;
        pattern.scale = 1.0;
    }

    // The frame: the plane of the polyline under the current model transform.
    const KtGeVector3d ownNormal = polyline.normal();
    KtGeMatrix3d model;
    model(3, 3) = 0.0; // stays 0 while there is no model transform
    getModelToWorldTransform(model);
    // A real transform has 1 in this corner, so the 0 set above reveals whether one was delivered.
    // An identity transform counts as a model but not as one that moves, which spares the matrix
    // product and the transforms of arcs and thickness.
    const bool hasModel = model(3, 3) != 0.0;
    const bool modelMoves = hasModel && !model.isEqualTo(KtGeMatrix3d::kIdentity);
    PvGrMatrix3d combined(KtGeMatrix3d::planeToWorld(ownNormal));
    if (modelMoves)
        combined = PvGrMatrix3d(model) * combined;
    KtGeVector3d passedNormal = ownNormal;
    bool hasNormal = true;
    if (hasModel) {
        KtGeVector3d x = KtGeVector3d::kXAxis;
        KtGeVector3d y = KtGeVector3d::kYAxis;
        x.transformBy(model);
        y.transformBy(model);
        passedNormal = x.crossProduct(y);
        // A transform that flattens X or Y, or makes them parallel, gives a zero cross product.
        // Such a vector cannot be normalized, so the drawing calls then receive a null normal.
        hasNormal = !passedNormal.isZeroLength();
        if (hasNormal)
            passedNormal.normalize();
    }
    const KtGeVector3d *normal = hasNormal ? &passedNormal : nullptr;
    KtGeVector3d thickVector;
    const KtGeVector3d *thick = nullptr;
    if (std::fabs(polyline.thickness()) > kThicknessZero) {
        // The thickness keeps its sign, so a negative one extrudes against the normal. The model
        // acts on the vector as well: thickness 2 under a uniform scale of 3 gives a vector of
        // length 6.
        thickVector = ownNormal * polyline.thickness();
        if (modelMoves)
            thickVector.transformBy(model);
        thick = &thickVector;
    }
    const double elevation = polyline.elevation();
    auto map = [&](const KtGePoint2d &p) { return combined * KtGePoint3d(p.x, p.y, elevation); };

    // The segments drawn.
    const std::uint32_t vertexCount = polyline.numVerts();
    const bool closed = polyline.isClosed();
    // Four vertices make 4 segments when closed and 3 when open. The test for 0 is needed because
    // subtracting 1 from an unsigned 0 would wrap to a huge count.
    const std::uint32_t segments = vertexCount == 0 ? 0 : (closed ? vertexCount : vertexCount - 1);
    // An end of 0 asks for the whole polyline. A lone vertex has no segment to loop over, so it is
    // drawn here as a dot of two equal points.
    if (bound == 0) {
        if (vertexCount == 0)
            return true;
        if (vertexCount == 1) {
            KtGePoint2d p;
            polyline.getPointAt(0, p);
            const KtGePoint3d dot[2] = {map(p), map(p)};
            target.polylineDraw(2, dot, normal, nullptr, -1);
            return true;
        }
        bound = segments;
    }
    // An end past the last segment is cut back: 9 on an open polyline with 4 vertices becomes 3.
    // The loops below rely on this to keep their segment indices within the polyline.
    bound = std::min(bound, segments);
    if (fromIndex >= bound)
        return true;

    const double cw = polyline.getConstantWidth();
    const bool constantWidth = std::fabs(cw) > kZero;
    const bool plinegen = polyline.hasPlinegen();
    const bool wholeClosed = closed && fromIndex == 0 && bound == vertexCount;
    // With a constant width and a pattern running across the vertices, the segments are not
    // outlined one by one. Their centre points collect in the thin run, and the width is applied
    // when that run is flushed.
    const bool widthRun = constantWidth && plinegen && pattern.has;
    const bool perSegment = !plinegen && pattern.has;
    // Lets a pattern that runs around a whole closed polyline start at vertex 1 instead of vertex
    // 0. Varying widths rule this out, since their segments are drawn singly and need the joints
    // in plain order.
    const bool wrapAround =
            plinegen && wholeClosed && pattern.has && (constantWidth || !polyline.hasWidth());
    // Arcs join the thin run unless a pattern has to start afresh at the vertices of a polyline
    // without a constant width.
    const bool accumulateArcs = constantWidth || !pattern.has || plinegen;
    const CPlineLineTypeData linetypeData{normal, pattern.record, pattern.scale};

    KtArray<KtGePoint3d> &thin = scratch(0);
    KtArray<KtGePoint3d> &centre = scratch(1);
    KtArray<KtGePoint3d> &samples = scratch(2);
    // Holds the four corners of a line segment in the polyline's plane, not yet transformed: 0 and
    // 1 are right and left at the start, 2 and 3 are left and right at the end. The joint code
    // below depends on this order.
    KtArray<KtGePoint3d> &outline = scratch(3);
    thin.setLogicalLength(0);
    centre.setLogicalLength(0);
    samples.setLogicalLength(0);
    outline.setLogicalLength(0);

    // A lightweight polyline without widths, thickness or a linetype run across its vertices
    // is drawn as thin strokes only: the joints, the degrade record and the outlines of the
    // loop below have nothing to do for it. A derived world draw may draw otherwise there, so
    // only this class takes the short loop.
    if (!withAction && !constantWidth && !thick && !(plinegen && pattern.has) && &target == this
        && typeid(polyline) == typeid(PvGiPolylineImpl)
        && typeid(target) == typeid(PvGiWorldDrawImpl)) {
        // The exact type test above is what permits this cast; an adapter of another type, such as
        // VertexChain, wraps a different class.
        const auto *lightweight = static_cast<const KtDbPolyline *>(polyline.getDbPolyline());
        if (thinPlineHasNoWidth(*lightweight, fromIndex, bound, cw)) {
            ThinPlineFrame frame{combined, modelMoves ? &model : nullptr, normal, elevation};
            frame.hasPattern = pattern.has;
            frame.perSegment = perSegment;
            frame.accumulateArcs = accumulateArcs;
            // The draw stage only passes the points on where it finds no visible linetype (the
            // decision above, over the same traits), no thickness, no clip level and no
            // polyline linetype data.
            frame.straightOut = !pattern.visible && !target.clipStack()
                                && !target.linetypePolylineData()
                                && !(normal && std::fabs(traits.thickness()) > 1e-10);
            thinPlineDraw(target, *lightweight, fromIndex, bound, frame);
            return true;
        }
    }

    // The joints: over the vertices themselves when the polyline is a vertex chain.
    const auto *chain = dynamic_cast<const VertexChain *>(&polyline);
    // A true result means that the end corners in the points also fit the start of the second
    // line, so they may be carried over to it.
    auto lineWithLine = [&](std::uint32_t a, std::uint32_t b, KtArray<KtGePoint3d> &points) {
        if (chain)
            return jointLineWithLine(polyline, chain->vertex(a), chain->endOf(a), chain->vertex(b),
                                     chain->endOf(b), chain->polyline2d(), points);
        return jointLineWithLine(polyline, a, b, points);
    };
    auto lineWithArc = [&](std::uint32_t line, std::uint32_t arc, KtArray<KtGePoint3d> &points) {
        if (chain)
            return jointLineWithArc(polyline, chain->vertex(line), chain->endOf(line),
                                    chain->vertex(arc), chain->endOf(arc), chain->polyline2d(),
                                    points);
        return jointLineWithArc(polyline, line, arc, points);
    };
    // Gives the start corners, right and left, of the line that follows the arc. A false result
    // leaves that line with the corners of its own outline.
    auto arcWithLine = [&](const KtGeCircArc2d &arc, std::uint32_t arcIndex, std::uint32_t line,
                           KtGePoint3d &right, KtGePoint3d &left) {
        if (chain)
            return jointArcWithLine(polyline, arc, chain->vertex(arcIndex), chain->vertex(line),
                                    chain->endOf(line), chain->polyline2d(), right, left);
        return jointArcWithLine(polyline, arc, arcIndex, line, right, left);
    };

    std::unique_ptr<PvGiPolylineActionBase> action;
    if (withAction) {
        action.reset(ktgiCreatePolylineAction(pattern.has, is2dPolyline(polyline.getDbPolyline()),
                                              perSegment));
        action->setWorldDraw(&target);
        action->init(polyline.getDbPolyline(), fromIndex);
    }
    const bool markSegments = withAction && isLightweight(polyline.getDbPolyline());
    // The action is asked anew at each flush, because its current sub-id can change as the
    // segments advance. Without an action the marker is -1.
    auto marker = [&]() -> std::int64_t { return action ? action->curSubId() : -1; };
    PvGiLinetypeEngineImpl *engine = linetypeEngine();
    // The run already holds transformed points, so the constant width has to be multiplied by the
    // model scale to match them. Without a visible pattern or a constant width the run goes out as
    // thin strokes.
    auto flushLinetyped = [&]() {
        if (pattern.has && pattern.visible && constantWidth)
            fushLineSegsLineType(&target, thin, engine, linetypeData, cw * m_modelScale,
                                 perSegment);
        else
            flushThinLineSegs(&target, thin, normal, thick, perSegment, marker());
    };

    // The joint carried from one segment to the next.
    KtGePoint3d savedRight;
    KtGePoint3d savedLeft;
    bool startAdjusted = false;
    // The first line of a closed polyline meets the last segment, which the loop reaches only at
    // the end. That joint is worked out beforehand, so the start corners are ready when the first
    // outline is built.
    if (closed && polyline.segType(fromIndex) == KtDbPolyline::kLine) {
        const std::uint32_t last = bound - 1;
        const KtDbPolyline::SegType lastType = polyline.segType(last);
        if (lastType == KtDbPolyline::kLine) {
            if (lineWithLine(last, fromIndex, outline)) {
                // The end corners of the last line become the start corners of the first: 3 is the
                // right one and later replaces corner 0, 2 is the left one and later replaces
                // corner 1.
                savedRight = outline[3];
                savedLeft = outline[2];
                startAdjusted = true;
            }
        } else if (lastType == KtDbPolyline::kArc) {
            KtGeCircArc2d arc;
            polyline.getArcSegAt(last, arc);
            startAdjusted = arcWithLine(arc, last, fromIndex, savedRight, savedLeft);
        }
    }

    // The degrade record of a constant-width polyline, filled in at the end.
    PvDoDisplayRecord *degrade = nullptr;
    PvDoDisplayObject *current = target.getCurrentDisplayObject();
    if (!pattern.has && current && constantWidth) {
        // The 2D records are made only when there is a view. The code that fills them in at the
        // end relies on this when it uses m_pView without a test.
        const bool threeD = !m_pView || m_pView->mode() > 1;
        if (threeD)
            degrade = new PvDoPlineDegrade3dRecord;
        else if (target.integerCoordinates())
            degrade = new PvDoPlineDegrade2dLongRecord;
        else
            degrade = new PvDoPlineDegrade2dDoubleRecord;
        target.createTraitRecord();
        // The record goes in before the loop draws, so it stands ahead of the outlines it is to
        // skip. The display object holds it from here on; the pointer is kept merely to fill it in
        // later and is not deleted here.
        current->addWorldDrawRecord(degrade);
    }

    // A clip stack takes the quad before the view mode is looked at. Otherwise modes above 2 get a
    // four-point polygon, or a box when there is a thickness, and the remaining cases get a
    // polygon closed by repeating its first point.
    auto drawQuad = [&](const KtGePoint3d quad[4]) {
        if (target.clipStack()) {
            target.clipStack()->clip3DPolygon(&target, 4, quad, normal, thick);
            return;
        }
        if (m_pView && m_pView->mode() > 2) {
            if (thick) {
                KtGePoint3d box[8];
                for (int i = 0; i < 4; ++i) {
                    box[i] = quad[i];
                    box[i + 4] = quad[i] + *thick;
                }
                // The 30 is the length of the face list: 6 faces, each a count of 4 followed by 4
                // point indices.
                target.shellProc(8, box, 30, kBoxFaces, nullptr, nullptr, nullptr);
            } else {
                target.polygonProc(4, quad, normal, nullptr, false);
            }
            return;
        }
        const KtGePoint3d closedQuad[5] = {quad[0], quad[1], quad[2], quad[3], quad[0]};
        target.polygonProc(5, closedQuad, normal, thick, false);
    };

    for (std::uint32_t counter = fromIndex; counter < bound; ++counter) {
        std::uint32_t seg = counter;
        // With 4 segments the order is 1, 2, 3, 0, so the run both begins and ends at vertex 1.
        if (wrapAround)
            seg = counter + 1 < bound ? counter + 1 : fromIndex;
        if (action) {
            action->beginSegment(thin);
            // Selection markers count from 1, so segment 0 carries marker 1. The number follows
            // the segment drawn, not the loop counter, which differs from it when the order wraps
            // around.
            if (markSegments)
                traits.setSelectionMarker(static_cast<std::int64_t>(seg) + 1);
        }
        double w0 = cw;
        double w1 = cw;
        if (!constantWidth)
            polyline.getWidthsAt(seg, w0, w1);
        // In a width run no segment counts as wide here, even with a width above 0, because
        // outlining it as well would draw it twice.
        const bool wide = !widthRun && (w0 > 0.0 || w1 > 0.0);
        const KtDbPolyline::SegType type = polyline.segType(seg);

        if (type == KtDbPolyline::kCoincident) {
            KtGePoint2d p;
            polyline.getPointAt(seg, p);
            thin.append(map(p));
            thin.append(map(p));
        } else if (type == KtDbPolyline::kArc) {
            KtGeCircArc3d arc;
            polyline.getArcSegAt(seg, arc);
            const double radius = arc.radius();
            // A model that scales unevenly turns a circular arc into an elliptical one, so the
            // samples are taken from an elliptical arc that can follow it. The radius was read
            // before from the arc in the polyline's own units.
            KtGeEllipArc3d curve(arc);
            if (modelMoves)
                curve.transformBy(model);
            const int count =
                    GetNumSampleOfCurve(KtGe::kCircArc3d, arc.startAng(), arc.endAng(), radius);
            samples.setLogicalLength(0);
            curve.getSamplePoints(count, samples);
            // Half the width may not exceed the radius, or the inner edge would pass beyond the
            // centre. With radius 1 a width of 5 becomes 2, and the inner edge just reaches the
            // centre.
            w0 = std::min(w0, 2.0 * radius);
            w1 = std::min(w1, 2.0 * radius);
            if (degrade) // the centre line is only the degrade record's
                centre.append(samples);
            if (wide) {
                flushThinLineSegs(&target, thin, normal, thick, perSegment, marker());
                bool done = false;
                // If the engine reports that it did not draw the arc, the code below falls back to
                // a solid band. The engine gets the transformed arc, hence the scaled widths.
                if (pattern.visible) {
                    KtGeCircArc3d moved(arc);
                    if (modelMoves)
                        moved.transformBy(model);
                    done = engine->tessellate(moved, combined.m_matrix, w0 * m_modelScale,
                                              w1 * m_modelScale, &target, pattern.record,
                                              pattern.scale, 1.0);
                }
                if (!done && samples.length() >= 2) {
                    const PvGiArcWidthEval width(w0, w1, radius, samples, curve.center());
                    // The count must be taken before extendWidth, which grows the array to both
                    // edges: one forwards in 0 to n-1, the other backwards in n to 2n-1. For n = 3
                    // the first quad is 0, 1, 4, 5 and the second is 1, 2, 3, 4.
                    const int n = samples.length();
                    extendWidth(samples, width);
                    for (int k = 0; k + 1 < n; ++k) {
                        const KtGePoint3d quad[4] = {samples[k], samples[k + 1],
                                                     samples[2 * n - 2 - k],
                                                     samples[2 * n - 1 - k]};
                        if (target.clipStack())
                            target.clipStack()->clip3DPolygon(&target, 4, quad, normal, thick);
                        else
                            target.polygonProc(4, quad, normal, thick, false);
                    }
                }
            } else if (accumulateArcs) {
                thin.append(samples);
            } else {
                flushThinLineSegs(&target, thin, normal, thick, perSegment, marker());
                flushThinLineSegs(&target, samples, normal, thick, false, marker());
            }
            // Corners carried from an earlier segment end at this arc. A line directly after it
            // gets new ones, fitted to the end of the arc; the step from the last segment back to
            // the first was handled before the loop.
            startAdjusted = false;
            const std::uint32_t next = seg + 1;
            if (!widthRun && !pattern.has && next < bound
                && polyline.segType(next) == KtDbPolyline::kLine) {
                KtGeCircArc2d arc2d;
                polyline.getArcSegAt(seg, arc2d);
                startAdjusted = arcWithLine(arc2d, seg, next, savedRight, savedLeft);
            }
        } else if (type == KtDbPolyline::kLine) {
            KtGePoint2d from;
            KtGePoint2d to;
            polyline.getLineSegPointsAt(seg, from, to);
            const KtGePoint3d start = map(from);
            const KtGePoint3d end = map(to);
            if (degrade) {
                // The start goes in once, since each later segment continues from the point before
                // it: lines A-B and B-C give A, B, C.
                if (centre.isEmpty())
                    centre.append(start);
                centre.append(end);
            }
            if (wide) {
                // The thin segments gathered so far go out first, so that the wide one is drawn
                // after them, in the order of the polyline.
                flushThinLineSegs(&target, thin, normal, thick, perSegment, marker());
                bool done = false;
                if (pattern.visible) {
                    const KtGeLineSeg3d segment3d(start, end);
                    done = engine->tessellate(segment3d, combined.m_matrix, w0 * m_modelScale,
                                              w1 * m_modelScale, &target, pattern.record,
                                              pattern.scale);
                }
                if (!done) {
                    std::uint32_t next = seg + 1;
                    bool hasNext = next < bound;
                    // On a closed polyline the last segment is joined to the first one drawn, the
                    // counterpart of the joint computed ahead of the loop.
                    if (!hasNext && closed) {
                        next = fromIndex;
                        hasNext = true;
                    }
                    const KtDbPolyline::SegType nextType =
                            hasNext ? polyline.segType(next) : KtDbPolyline::kEmpty;
                    // Stays false when an arc follows: the outline is then fitted to the arc at
                    // its end, but an arc takes no start corners from the line before it.
                    bool mitred = false;
                    KtGeLineSeg2d line; // set, as the polyline gives it: exact end points
                    line.set(from, to);
                    outline.setLogicalLength(0);
                    if (nextType == KtDbPolyline::kArc)
                        (void)lineWithArc(seg, next, outline);
                    else if (nextType == KtDbPolyline::kLine)
                        mitred = lineWithLine(seg, next, outline);
                    else
                        getPlineSegmentPoints(line, w0, w1, elevation, outline);
                    // A joint that could not be formed may leave fewer than four corners. The
                    // plain outline of the segment then stands in, so the segment is still drawn,
                    // without a fitted end.
                    if (outline.length() < 4)
                        getPlineSegmentPoints(line, w0, w1, elevation, outline);
                    if (outline.length() >= 4) {
                        // The carried corners must be used before the block below overwrites them
                        // with this segment's end corners. They are in plane coordinates like the
                        // outline, so this also has to precede the mapping into the quad.
                        if (startAdjusted) {
                            outline[0] = savedRight;
                            outline[1] = savedLeft;
                        }
                        if (mitred) {
                            savedRight = outline[3];
                            savedLeft = outline[2];
                            startAdjusted = true;
                        } else {
                            startAdjusted = false;
                        }
                        KtGePoint3d quad[4];
                        for (int i = 0; i < 4; ++i)
                            quad[i] = combined * outline[i];
                        drawQuad(quad);
                    }
                }
            } else {
                if (pattern.has || thin.isEmpty())
                    thin.append(start);
                thin.append(end);
                // A thin line has no corners to hand on; stale ones would distort the start of a
                // wide line after it.
                startAdjusted = false;
            }
        }

        if (action) {
            // Bit 1 of the strategy asks for a flush after each segment, bit 2 for one after the
            // loop. The flush comes before nextSegment, which is told how many points are still
            // waiting.
            if (action->flushStrategy() & 1)
                flushLinetyped();
            // The action may end the drawing early. Control then still reaches the block after the
            // loop, so waiting points can be flushed and the action is ended properly.
            if (!action->nextSegment(static_cast<std::uint32_t>(thin.length())))
                break;
        }
    }

    if (action) {
        if (action->flushStrategy() & 2)
            flushLinetyped();
        action->end();
        action.reset();
    } else if (pattern.has && pattern.visible && constantWidth) {
        fushLineSegsLineType(&target, thin, engine, linetypeData, cw * m_modelScale, perSegment);
    } else {
        flushThinLineSegs(&target, thin, normal, thick, perSegment, -1);
    }
    thin.setLogicalLength(0);

    // Asked for again, because the drawing calls in between may have changed the current display
    // object. If there is none now, or the centre line has fewer than two points, the record keeps
    // no vertices.
    current = target.getCurrentDisplayObject();
    if (degrade && centre.length() >= 2 && current) {
        const unsigned int count = static_cast<unsigned int>(centre.length());
        if (auto *solid = dynamic_cast<PvDoPlineDegrade3dRecord *>(degrade)) {
            solid->setMaxWidth(cw);
            solid->setVertexList(count, centre.asArrayPtr());
        } else {
            // Grows to the longest centre line met so far and does not shrink, so the record must
            // be given the count and not the size of the vector.
            static std::vector<KtGePoint3d> s_flat;
            if (s_flat.size() < count)
                s_flat.resize(count);
            const PvGrMatrix3d &toLimit = m_pView->wcsTo2dLimitMatrix(false);
            for (unsigned int i = 0; i < count; ++i)
                s_flat[i] = toLimit * centre[static_cast<int>(i)];
            const double width = combined.classBits() != 0 ? cw * m_modelScale : cw;
            if (auto *asLong = dynamic_cast<PvDoPlineDegrade2dLongRecord *>(degrade)) {
                asLong->setMaxWidth(width);
                asLong->setVertexList(count, s_flat.data());
            } else if (auto *asDouble = dynamic_cast<PvDoPlineDegrade2dDoubleRecord *>(degrade)) {
                asDouble->setMaxWidth(width);
                asDouble->setVertexList(count, s_flat.data());
            }
        }
        if (target.growExtents()) {
            KtGeExtents3d box;
            for (const KtGePoint3d &p : centre)
                box.addPoint(p);
            target.addToCurrentExtents(box);
        }
        // Done last on purpose: the tail is now the final record the loop added, so the span from
        // the degrade record to it covers the outlines drawn in between.
        degrade->setSkipRecord(current->getDisplyRecordTail());
    }
    centre.setLogicalLength(0);
    samples.setLogicalLength(0);
    outline.setLogicalLength(0);
    return true;
}
