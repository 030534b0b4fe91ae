// The polyline reading interface and its lightweight and 2D adapters.

#include "PvGiPolyline.h"

#include "KtDb2dPolyline.h"
#include "KtDb2dVertex.h"
#include "KtDbEntity.h"
#include "KtDbObjectIterator.h"
#include "KtGeCircArc2d.h"
#include "KtGeCircArc3d.h"
#include "KtGeContext.h"
#include "KtGeLineSeg2d.h"
#include "KtGeLineSeg3d.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtRxClass.h"

#include <cmath>
#include <limits>
#include <memory>

// The root runtime class is registered as "VuRuVuvuvu".
KTRX_DEFINE_CLASS(PvGiPolyline, KtRxObject, L"PvGiPolyline", L"VuRuVuvuvu", 0, 0, 0, nullptr,
                  nullptr, nullptr)
KTRX_DEFINE_CLASS(PVGI_PLINE_HELPER::PvGiPolylineImpl, PvGiPolyline, L"PvGiPolylineImpl",
                  L"PvGiPolyline", 0, 0, 0, PVGI_PLINE_HELPER::makePvGiPolylineImpl, nullptr,
                  nullptr)
KTRX_DEFINE_CLASS(PVGI_PLINE_HELPER::PvGi2dPolylineImpl, PvGiPolyline, L"PvGi2dPolylineImpl",
                  L"PvGiPolyline", 0, 0, 0, PVGI_PLINE_HELPER::makePvGi2dPolylineImpl, nullptr,
                  nullptr)

PvGiPolyline::~PvGiPolyline() = default;

// Reads the ends through the virtual-style 2D getLineSegAt, so an adapter without its own version
// needs no extra code. The line is a local: where getLineSegAt leaves it untouched, start and end
// are still overwritten, with the ends of a default-constructed segment.
void PvGiPolyline::getLineSegPointsAt(std::uint32_t index, KtGePoint2d &start,
                                      KtGePoint2d &end) const
{
    KtGeLineSeg2d line;
    getLineSegAt(index, line);
    start = line.startPoint();
    end = line.endPoint();
}

namespace {

constexpr double kPlineZero = 1e-10;

// One tolerance serves bulges, widths and width differences. Both limits are inclusive: 1e-10
// counts as zero, 2e-10 does not. A value that is not a number fails both comparisons and so
// counts as non-zero.
bool plineIsZero(double value)
{
    return value >= -kPlineZero && value <= kPlineZero;
}

bool plineNormalIsZAxis(const KtGeVector3d &normal)
{
    return normal.isEqualTo(KtGeVector3d::kZAxis);
}

// Takes the elevation as the height along the normal and then turns the point into world space.
// With the Z axis as normal the matrix is skipped, so (3, 4) at elevation 2 gives (3, 4, 2)
// without any rounding from a transform.
KtGePoint3d plineLift(const KtGePoint2d &point, double elevation, const KtGeVector3d &normal)
{
    KtGePoint3d lifted(point.x, point.y, elevation);
    if (!plineNormalIsZAxis(normal))
        lifted.transformBy(KtGeMatrix3d::planeToWorld(normal));
    return lifted;
}

// The arc from start to end with the bulge, or the zero-radius arc at start when the two
// coincide. False, with the arc unchanged, when the geometry refuses it.
bool plineBulgeArc(const KtGePoint2d &start, const KtGePoint2d &end, double bulge,
                   KtGeCircArc2d &arc)
{
    // Only a thrown wide-character string is turned into false; an exception of another type
    // passes through to the caller.
    try {
        // Coinciding ends have no chord to bend by the bulge, so this case must be sorted out
        // before the bulge overload is called.
        if (start.isEqualTo(end))
            arc.set(start, 0.0);
        else
            arc.set(start, end, bulge, false);
    } catch (const wchar_t *) {
        return false;
    }
    return true;
}

// The 3D arc of a 2D arc in the plane of the normal at the elevation; a clockwise 2D arc turns
// about the negated normal so that its angles keep their meaning.
void plineLiftArc(const KtGeCircArc2d &arc2d, double elevation, const KtGeVector3d &normal,
                  KtGeCircArc3d &arc)
{
    const KtGePoint2d c = arc2d.center();
    const KtGeVector2d ref = arc2d.refVec();
    KtGePoint3d center(c.x, c.y, elevation);
    // The reference vector is a direction, not a point: its third component stays 0, and the
    // elevation goes into the centre alone.
    KtGeVector3d refVec(ref.x, ref.y, 0.0);
    if (!plineNormalIsZAxis(normal)) {
        const KtGeMatrix3d toWorld = KtGeMatrix3d::planeToWorld(normal);
        center.transformBy(toWorld);
        refVec.transformBy(toWorld);
    }
    // The radius and both angles are copied unchanged from the 2D arc, so the turning sense is
    // carried by the sign of the normal alone.
    const KtGeVector3d arcNormal = arc2d.isClockWise() ? -normal : normal;
    arc.set(center, arcNormal, refVec, arc2d.radius(), arc2d.startAng(), arc2d.endAng());
}

// The 2D vertex the iterator stands on, opened for read by id when the chain holds ids (a
// resident polyline), else the chain's own object; null when it cannot be had. The caller
// closes a resident one (plineCloseVertex).
KtDb2dVertex *plineVertexAt(KtDbObjectIterator *iterator)
{
    const KtDbObjectId id = iterator->objectId();
    if (!id.isValid())
        return KtDb2dVertex::cast(iterator->entity());
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
        return nullptr;
    KtDb2dVertex *vertex = KtDb2dVertex::cast(object);
    // The object was opened here and the caller gets only null, so nobody else could close it.
    if (!vertex)
        (void)object->close();
    return vertex;
}

// Closes a vertex handed out by an iterator over a resident polyline.
void plineCloseVertex(KtDb2dVertex *vertex)
{
    if (vertex && vertex->objectId().isValid())
        (void)vertex->close();
}

// What the 2D adapter reads of one vertex; the vertex is closed again before it is used.
struct PlineVertexValues
{
    KtGePoint2d position;
    double bulge = 0.0;
    double startWidth = 0.0;
    double endWidth = 0.0;
};

// Calls visit(index, values) for the vertices in chain order while it answers true. The iterator
// passes over erased vertices and the walk over spline control vertices, which frame the curve
// but are not on it; a vertex that cannot be had (refusing the open, or of another class) ends
// the walk as if the polyline ended before it. Answers the number of vertices read.
template <class Visit> std::uint32_t plineWalk(const KtDb2dPolyline *polyline, Visit visit)
{
    if (!polyline)
        return 0;
    std::unique_ptr<KtDbObjectIterator> it(polyline->vertexIterator());
    if (!it)
        return 0;
    std::uint32_t count = 0;
    for (it->start(); !it->done(); it->step()) {
        KtDb2dVertex *vertex = plineVertexAt(it.get());
        if (!vertex)
            break;
        // Control vertices are skipped without raising count, so the indices seen by visitors
        // number the curve's own vertices: in a chain of control, A, control, B, A is 0 and B is
        // 1.
        if (vertex->vertexType() == KtDb::kSplineCtlVertex2d) {
            plineCloseVertex(vertex);
            continue;
        }
        PlineVertexValues values;
        const KtGePoint3d p = vertex->position();
        values.position.set(p.x, p.y);
        values.bulge = vertex->bulge();
        values.startWidth = vertex->startWidth();
        values.endWidth = vertex->endWidth();
        // Closed before visit runs, so no vertex stays open if the visitor stops the walk or
        // throws.
        plineCloseVertex(vertex);
        const bool more = visit(count, values);
        // Counted before the stop is obeyed, so the vertex that ended the walk is included;
        // readSegment depends on this.
        ++count;
        if (!more)
            break;
    }
    return count;
}

// A null polyline reads as an empty one of the adapter's own.
template <class Polyline> const Polyline *plineOrOwn(const Polyline *given, Polyline *&owned)
{
    if (given)
        return given;
    owned = new Polyline;
    return owned;
}

} // namespace

namespace PVGI_PLINE_HELPER {

// ---- Lightweight adapter ----------------------------------------------------------------------

PvGiPolylineImpl::PvGiPolylineImpl() : m_pOwned(new KtDbPolyline)
{
    m_pPolyline = m_pOwned;
}

PvGiPolylineImpl::PvGiPolylineImpl(KtDbPolyline *polyline)
    : PvGiPolylineImpl(static_cast<const KtDbPolyline *>(polyline))
{}

PvGiPolylineImpl::PvGiPolylineImpl(const KtDbPolyline *polyline)
{
    m_pPolyline = plineOrOwn(polyline, m_pOwned);
}

PvGiPolylineImpl::~PvGiPolylineImpl()
{
    delete m_pOwned;
}

// The clone borrows the same polyline, even where this adapter owns it, and owns nothing itself.
// It must therefore not be used after that polyline's owner is gone. The caller owns the returned
// adapter.
PvGiPolylineImpl *PvGiPolylineImpl::clone() const
{
    return new PvGiPolylineImpl(m_pPolyline);
}

std::uint32_t PvGiPolylineImpl::numVerts() const
{
    return m_pPolyline->numVerts();
}

bool PvGiPolylineImpl::isClosed() const
{
    return m_pPolyline->isClosed();
}

KtGeVector3d PvGiPolylineImpl::normal() const
{
    return m_pPolyline->normal();
}

double PvGiPolylineImpl::thickness() const
{
    return m_pPolyline->thickness();
}

double PvGiPolylineImpl::getConstantWidth() const
{
    // The status is dropped, so 0.0 stands as the answer when the call sets no width.
    double width = 0.0;
    (void)m_pPolyline->getConstantWidth(width);
    return width;
}

bool PvGiPolylineImpl::hasWidth() const
{
    return m_pPolyline->hasWidth();
}

bool PvGiPolylineImpl::hasPlinegen() const
{
    return m_pPolyline->hasPlinegen();
}

double PvGiPolylineImpl::elevation() const
{
    return m_pPolyline->elevation();
}

KtDbPolyline::SegType PvGiPolylineImpl::segType(std::uint32_t index) const
{
    return m_pPolyline->segType(index);
}

void PvGiPolylineImpl::getLineSegAt(std::uint32_t index, KtGeLineSeg2d &segment) const
{
    (void)m_pPolyline->getLineSegAt(index, segment);
}

void PvGiPolylineImpl::getLineSegAt(std::uint32_t index, KtGeLineSeg3d &segment) const
{
    (void)m_pPolyline->getLineSegAt(index, segment);
}

void PvGiPolylineImpl::getLineSegPointsAt(std::uint32_t index, KtGePoint2d &start,
                                          KtGePoint2d &end) const
{
    // A line segment ends at the next vertex, or at the first where the last closes the ring.
    const std::uint32_t next = index + 1 < m_pPolyline->numVerts() ? index + 1 : 0;
    (void)m_pPolyline->getPointAt(index, start);
    (void)m_pPolyline->getPointAt(next, end);
}

void PvGiPolylineImpl::getArcSegAt(std::uint32_t index, KtGeCircArc2d &arc) const
{
    (void)m_pPolyline->getArcSegAt(index, arc);
}

void PvGiPolylineImpl::getArcSegAt(std::uint32_t index, KtGeCircArc3d &arc) const
{
    (void)m_pPolyline->getArcSegAt(index, arc);
}

void PvGiPolylineImpl::getPointAt(std::uint32_t index, KtGePoint2d &point) const
{
    (void)m_pPolyline->getPointAt(index, point);
}

void PvGiPolylineImpl::getPointAt(std::uint32_t index, KtGePoint3d &point) const
{
    (void)m_pPolyline->getPointAt(index, point);
}

double PvGiPolylineImpl::getBulgeAt(std::uint32_t index) const
{
    double bulge = 0.0;
    (void)m_pPolyline->getBulgeAt(index, bulge);
    return bulge;
}

void PvGiPolylineImpl::getWidthsAt(std::uint32_t index, double &startWidth, double &endWidth) const
{
    (void)m_pPolyline->getWidthsAt(index, startWidth, endWidth);
}

// Hands out the polyline itself, not a copy, and casts away the const it may have been given with.
// Ownership does not pass to the caller.
KtDbCurve *PvGiPolylineImpl::getDbPolyline() const
{
    return const_cast<KtDbPolyline *>(m_pPolyline);
}

double PvGiPolylineImpl::hasBulges() const
{
    return m_pPolyline->hasBulges() ? 1.0 : 0.0;
}

// The creation function registered with the runtime class: it makes an adapter over an empty
// polyline of its own, which the caller then owns.
KtRxObject *makePvGiPolylineImpl()
{
    return new PvGiPolylineImpl;
}

// ---- 2D adapter -------------------------------------------------------------------------------

struct PvGi2dPolylineImpl::Segment
{
    bool found = false;  // index names a vertex read
    bool hasEnd = false; // false at the last vertex of an open polyline
    KtGePoint2d start;
    KtGePoint2d end;
    double bulge = 0.0;
};

PvGi2dPolylineImpl::PvGi2dPolylineImpl() : m_pOwned(new KtDb2dPolyline)
{
    m_pPolyline = m_pOwned;
}

PvGi2dPolylineImpl::PvGi2dPolylineImpl(KtDb2dPolyline *polyline)
    : PvGi2dPolylineImpl(static_cast<const KtDb2dPolyline *>(polyline))
{}

PvGi2dPolylineImpl::PvGi2dPolylineImpl(const KtDb2dPolyline *polyline)
{
    m_pPolyline = plineOrOwn(polyline, m_pOwned);
}

PvGi2dPolylineImpl::~PvGi2dPolylineImpl()
{
    delete m_pOwned;
}

PvGi2dPolylineImpl *PvGi2dPolylineImpl::clone() const
{
    return new PvGi2dPolylineImpl(m_pPolyline);
}

// Collects start, bulge and end in a single walk that stops at the vertex after index. With four
// vertices, index 1 stops after vertex 2 with count 3, so the end is known. Index 3 runs off the
// chain with count 4: found is true, and the end is the first vertex if the polyline is closed,
// else missing. Index 4 is not found.
PvGi2dPolylineImpl::Segment PvGi2dPolylineImpl::readSegment(std::uint32_t index) const
{
    Segment segment;
    KtGePoint2d first;
    const std::uint32_t count =
            plineWalk(m_pPolyline, [&](std::uint32_t i, const PlineVertexValues &v) {
                // Remembered on every walk, because whether the closing segment needs it shows
                // only once the chain has run out.
                if (i == 0)
                    first = v.position;
                if (i == index) {
                    segment.start = v.position;
                    segment.bulge = v.bulge;
                } else if (i == index + 1) {
                    segment.end = v.position;
                    return false;
                }
                return true;
            });
    segment.found = index < count;
    if (!segment.found)
        return segment;
    if (index + 1 < count) {
        segment.hasEnd = true;
    } else if (m_pPolyline->isClosed()) {
        // A closed polyline of one vertex comes here as well, with its end equal to its start;
        // segType then answers kCoincident.
        segment.end = first;
        segment.hasEnd = true;
    }
    return segment;
}

// Counts by walking the whole chain, so spline control vertices are left out and the count agrees
// with the indices the other getters take. Callers in a loop do better to keep the result.
std::uint32_t PvGi2dPolylineImpl::numVerts() const
{
    return plineWalk(m_pPolyline, [](std::uint32_t, const PlineVertexValues &) { return true; });
}

bool PvGi2dPolylineImpl::isClosed() const
{
    return m_pPolyline->isClosed();
}

KtGeVector3d PvGi2dPolylineImpl::normal() const
{
    return m_pPolyline->normal();
}

double PvGi2dPolylineImpl::thickness() const
{
    return m_pPolyline->thickness();
}

// Looks for one width shared by both ends of every vertex and stops at the first that differs.
// Widths 2/2 and 2/2 give 2; 2/2 and 3/3 give 0, as does a single tapering 2/3.
double PvGi2dPolylineImpl::getConstantWidth() const
{
    // Negative means that no width has been taken yet; the first vertex read replaces it and the
    // later ones are compared with that value.
    double candidate = -1.0;
    bool varies = false;
    (void)plineWalk(m_pPolyline, [&](std::uint32_t, const PlineVertexValues &v) {
        if (!plineIsZero(v.startWidth - v.endWidth)) {
            varies = true;
            return false;
        }
        if (candidate < 0.0)
            candidate = v.startWidth;
        if (!plineIsZero(candidate - v.startWidth)) {
            varies = true;
            return false;
        }
        return true;
    });
    return varies ? 0.0 : candidate;
}

bool PvGi2dPolylineImpl::hasWidth() const
{
    bool wide = false;
    (void)plineWalk(m_pPolyline, [&](std::uint32_t, const PlineVertexValues &v) {
        // Overwriting is enough, since the walk stops at the first vertex with a width and wide
        // then keeps that answer.
        wide = !plineIsZero(v.startWidth) || !plineIsZero(v.endWidth);
        return !wide;
    });
    return wide;
}

bool PvGi2dPolylineImpl::hasPlinegen() const
{
    return m_pPolyline->isLinetypeGenerationOn();
}

double PvGi2dPolylineImpl::elevation() const
{
    return m_pPolyline->elevation();
}

// The order of the tests matters: an index out of range is kEmpty, the last vertex of an open
// polyline is kPoint, and coinciding ends are kCoincident whatever their bulge. Only then does the
// bulge choose between line and arc.
KtDbPolyline::SegType PvGi2dPolylineImpl::segType(std::uint32_t index) const
{
    const Segment segment = readSegment(index);
    if (!segment.found)
        return KtDbPolyline::kEmpty;
    if (!segment.hasEnd)
        return KtDbPolyline::kPoint;
    if (segment.start.isEqualTo(segment.end))
        return KtDbPolyline::kCoincident;
    return plineIsZero(segment.bulge) ? KtDbPolyline::kLine : KtDbPolyline::kArc;
}

// An index that starts no segment, past the end or at the last vertex of an open polyline, leaves
// the caller's line as it was.
void PvGi2dPolylineImpl::getLineSegAt(std::uint32_t index, KtGeLineSeg2d &line) const
{
    const Segment segment = readSegment(index);
    if (segment.found && segment.hasEnd)
        line.set(segment.start, segment.end);
}

void PvGi2dPolylineImpl::getLineSegAt(std::uint32_t index, KtGeLineSeg3d &line) const
{
    const Segment segment = readSegment(index);
    if (!segment.found || !segment.hasEnd)
        return;
    const double z = elevation();
    const KtGeVector3d n = normal();
    line.set(plineLift(segment.start, z, n), plineLift(segment.end, z, n));
}

void PvGi2dPolylineImpl::getArcSegAt(std::uint32_t index, KtGeCircArc2d &arc) const
{
    const Segment segment = readSegment(index);
    if (!segment.found || !segment.hasEnd)
        return;
    if (!plineIsZero(segment.bulge)) {
        (void)plineBulgeArc(segment.start, segment.end, segment.bulge, arc);
        return;
    }
    // A straight segment: its three points are collinear, and the geometry then leaves the
    // arc as it was.
    KtGePoint2d mid((segment.start.x + segment.end.x) / 2, (segment.start.y + segment.end.y) / 2);
    KtGe::ErrorCondition error = KtGe::kOk;
    arc.set(segment.start, mid, segment.end, error);
}

// Builds the arc in the polyline's plane first and lifts it last, so each early return leaves the
// caller's arc unchanged.
void PvGi2dPolylineImpl::getArcSegAt(std::uint32_t index, KtGeCircArc3d &arc) const
{
    const Segment segment = readSegment(index);
    if (!segment.found || !segment.hasEnd)
        return;
    KtGeCircArc2d arc2d;
    if (!plineIsZero(segment.bulge)) {
        if (!plineBulgeArc(segment.start, segment.end, segment.bulge, arc2d))
            return;
    } else {
        KtGePoint2d mid((segment.start.x + segment.end.x) / 2,
                        (segment.start.y + segment.end.y) / 2);
        KtGe::ErrorCondition error = KtGe::kOk;
        arc2d.set(segment.start, mid, segment.end, error);
        // Without this test a straight segment would lift the default arc2d as if it were a
        // result.
        if (error != KtGe::kOk)
            return;
    }
    plineLiftArc(arc2d, elevation(), normal(), arc);
}

// The visitor passes the earlier vertices and stops at index. When the chain ends before that, the
// point keeps the caller's value, which the 3D getter uses to detect a missing vertex.
void PvGi2dPolylineImpl::getPointAt(std::uint32_t index, KtGePoint2d &point) const
{
    (void)plineWalk(m_pPolyline, [&](std::uint32_t i, const PlineVertexValues &v) {
        if (i < index)
            return true;
        point = v.position;
        return false;
    });
}

void PvGi2dPolylineImpl::getPointAt(std::uint32_t index, KtGePoint3d &point) const
{
    // Not a number marks a point the 2D getter left alone.
    KtGePoint2d planar(std::numeric_limits<double>::quiet_NaN(), 0.0);
    getPointAt(index, planar);
    if (std::isnan(planar.x))
        return;
    point = plineLift(planar, elevation(), normal());
}

// Answers 0.0, the bulge of a straight segment, when the index is past the end.
double PvGi2dPolylineImpl::getBulgeAt(std::uint32_t index) const
{
    double bulge = 0.0;
    (void)plineWalk(m_pPolyline, [&](std::uint32_t i, const PlineVertexValues &v) {
        if (i < index)
            return true;
        bulge = v.bulge;
        return false;
    });
    return bulge;
}

// Past the last vertex the polyline's default widths are answered, so both outputs are set in
// every case, unlike in the point getters.
void PvGi2dPolylineImpl::getWidthsAt(std::uint32_t index, double &startWidth,
                                     double &endWidth) const
{
    bool found = false;
    (void)plineWalk(m_pPolyline, [&](std::uint32_t i, const PlineVertexValues &v) {
        if (i < index)
            return true;
        startWidth = v.startWidth;
        endWidth = v.endWidth;
        found = true;
        return false;
    });
    if (found)
        return;
    startWidth = m_pPolyline->defaultStartWidth();
    endWidth = m_pPolyline->defaultEndWidth();
}

KtDbCurve *PvGi2dPolylineImpl::getDbPolyline() const
{
    return const_cast<KtDb2dPolyline *>(m_pPolyline);
}

// Answers 1.0 or 0.0 in a double, as the lightweight adapter does, and stops at the first vertex
// that has a bulge.
double PvGi2dPolylineImpl::hasBulges() const
{
    bool bulged = false;
    (void)plineWalk(m_pPolyline, [&](std::uint32_t, const PlineVertexValues &v) {
        bulged = !plineIsZero(v.bulge);
        return !bulged;
    });
    return bulged ? 1.0 : 0.0;
}

KtRxObject *makePvGi2dPolylineImpl()
{
    return new PvGi2dPolylineImpl;
}

// ---- Segments from vertex pairs ---------------------------------------------------------------

int SegType(const KtDb2dVertex *vertex)
{
    // Judges by the start vertex alone: a null vertex counts as a line, and coinciding ends are
    // not told apart as segType does.
    if (!vertex)
        return KtDbPolyline::kLine;
    return plineIsZero(vertex->bulge()) ? KtDbPolyline::kLine : KtDbPolyline::kArc;
}

// The polyline is only tested for null; the points come from the vertices with their third
// coordinate dropped. A null argument leaves the segment unchanged.
void GetLineSeg(const KtDb2dVertex *a, const KtDb2dVertex *b, const KtDb2dPolyline *polyline,
                KtGeLineSeg2d &segment)
{
    if (!a || !b || !polyline)
        return;
    const KtGePoint3d start = a->position();
    const KtGePoint3d end = b->position();
    segment.set(KtGePoint2d(start.x, start.y), KtGePoint2d(end.x, end.y));
}

// The bulge of a, the start vertex, shapes the arc; that of b belongs to the next segment. A
// straight a leaves the arc unchanged.
void GetArcSeg(const KtDb2dVertex *a, const KtDb2dVertex *b, const KtDb2dPolyline *,
               KtGeCircArc2d &arc)
{
    if (!a || !b || plineIsZero(a->bulge()))
        return;
    const KtGePoint3d start = a->position();
    const KtGePoint3d end = b->position();
    (void)plineBulgeArc(KtGePoint2d(start.x, start.y), KtGePoint2d(end.x, end.y), a->bulge(), arc);
}

void GetArcSeg(const KtDb2dVertex *a, const KtDb2dVertex *b, const KtDb2dPolyline *polyline,
               KtGeCircArc3d &arc)
{
    if (!a || !b || !polyline || plineIsZero(a->bulge()))
        return;
    // A local arc rather than one shared by every call: an arc the 2D step refused must not
    // hand on the previous call's arc.
    KtGeCircArc2d arc2d;
    const KtGePoint3d start = a->position();
    const KtGePoint3d end = b->position();
    if (!plineBulgeArc(KtGePoint2d(start.x, start.y), KtGePoint2d(end.x, end.y), a->bulge(), arc2d))
        return;
    plineLiftArc(arc2d, polyline->elevation(), polyline->normal(), arc);
}

// Moves a window of three neighbouring vertices on by one, wrapping at the end of the chain.
// Answers 0 when the next vertex was found directly, 1 when the iterator went back to the start,
// and 2 when nothing was found without wrapping. With A, B, C in the window and the iterator on C,
// the call closes A, wraps, and leaves B, C, A with the answer 1.
int StepIterator(KtDbObjectIterator *iterator, KtDb2dVertex *window[3], std::uint32_t &counter,
                 std::uint32_t limit)
{
    if (!window)
        return 2;
    // The oldest vertex is closed before the iterator moves, since after a wrap the same vertex
    // may have to be opened again.
    plineCloseVertex(window[0]);
    window[0] = window[1];
    window[1] = window[2];
    window[2] = nullptr;
    int result = 2;
    if (!iterator)
        return result;
    // The counter belongs to the caller and runs on across calls, so it bounds the whole
    // traversal. Skipped vertices use it up too: from 0 with a limit of 4, six steps are allowed
    // in all. This also ends the loop on a chain of nothing but control vertices.
    while (counter < limit + 2) {
        ++counter;
        iterator->step();
        if (iterator->done()) {
            iterator->start();
            result = 1;
            if (iterator->done())
                return result; // no vertex at all
        }
        KtDb2dVertex *vertex = plineVertexAt(iterator);
        if (vertex && vertex->vertexType() != KtDb::kSplineCtlVertex2d) {
            window[2] = vertex;
            return result == 2 ? 0 : 1;
        }
        // A control vertex is closed and passed over. A vertex that could not be had is null here
        // and is passed over too, whereas plineWalk would end at it.
        plineCloseVertex(vertex);
    }
    return result;
}

} // namespace PVGI_PLINE_HELPER

// Scales about point instead of the origin: the last column is the shift that keeps point in
// place. With scale 2 and point 3 on one axis the shift is 3 - 6 = -3, so 3 maps to 6 - 3 = 3 and
// 5 maps to 10 - 3 = 7, twice as far from 3 as before.
KtGeMatrix3d pvgiScaleMatrix(const KtGeVector3d &scale, const KtGePoint3d &point)
{
    KtGeMatrix3d matrix;
    matrix(0, 0) = scale.x;
    matrix(1, 1) = scale.y;
    matrix(2, 2) = scale.z;
    matrix(0, 3) = point.x - scale.x * point.x;
    matrix(1, 3) = point.y - scale.y * point.y;
    matrix(2, 3) = point.z - scale.z * point.z;
    return matrix;
}
