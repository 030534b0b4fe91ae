// The hatch engines' common part: loop caches, sampling of boundary curves and bulged polylines,
// the clip boundary's round trip and the choice of engine.

#include "PvGiHatchRegenEngine.h"

#include "KtArray.h"
#include "KtDbHatch.h"
#include "KtDbHatchImp.h"
#include "KtDbSystemInternals.h"
#include "KtGeCircArc2d.h"
#include "KtGeContext.h"
#include "KtGeEllipArc2d.h"
#include "KtGeExtents2d.h"
#include "KtGeExtents3d.h"
#include "KtGeMatrix3d.h"
#include "KtGePolyline2dWithBulge.h"
#include "KtGeSplineEnt2d.h"
#include "PvAssert.h"
#include "PvGiClipStack.h"
#include "PvGiContextImpl.h"
#include "PvGiFillHatchRegenEngine.h"
#include "PvGiLayerTraitsData.h"
#include "PvGiPatternHatchRegenEngine.h"
#include "PvGrMatrix3d.h"
#include "PvGsViewImpl.h"

#include <algorithm>
#include <memory>

int PvGiHatchRegenEngine::g_nMaxHatch = 100000;
// One counter for all engines; every constructor sets it to zero, so creating an engine while
// another is counting restarts the count.
int PvGiHatchRegenEngine::g_nTotalNumberOfLines = 0;

namespace {

constexpr double kLoopCloseTolerance = 1e-6;

} // namespace

namespace AUXI_HATCH {

// The cache owns its loops; pointers from current(), last() or poly() end with it.
PvGiPolyCache::~PvGiPolyCache()
{
    Clear();
}

// The new loop is both the last in the list and the current one, which is where AddVertex writes.
int PvGiPolyCache::StartNewPoly()
{
    m_pCurrent = new PvGiPointLoop(16, 16);
    m_polys.push_back(m_pCurrent);
    return 0;
}

// Moves the last point onto the first when they are closer than the tolerance; it adds no point.
// With 1e-6, ends 5e-7 apart become equal, while ends 0.1 apart stay open for finishLoop to deal
// with.
void PvGiPolyCache::MakeClosed(double tolerance)
{
    if (!m_pCurrent || m_pCurrent->length() < 2)
        return;
    const KtGePoint2d first = m_pCurrent->first();
    if (first.distanceTo(m_pCurrent->last()) < tolerance)
        m_pCurrent->last() = first;
}

void PvGiPolyCache::Clear()
{
    for (PvGiPointLoop *poly : m_polys)
        delete poly;
    m_polys.setLogicalLength(0);
    m_pCurrent = nullptr;
}

// The loop before the removed one becomes current again, so points added without a StartNewPoly
// would extend that older loop.
void PvGiPolyCache::RemoveLast()
{
    if (m_polys.isEmpty())
        return;
    delete m_polys.last();
    m_polys.setLogicalLength(m_polys.length() - 1);
    m_pCurrent = m_polys.isEmpty() ? nullptr : m_polys.last();
}

// A quarter turn counterclockwise: (1, 0) becomes (0, 1).
KtGeVector2d TurnLeft(const KtGeVector2d &v)
{
    return KtGeVector2d(-v.y, v.x);
}

// Turns about the Z axis whatever the second argument is, and keeps z.
KtGeVector3d TurnLeft(const KtGeVector3d &v, const KtGeVector3d &)
{
    return KtGeVector3d(-v.y, v.x, v.z);
}

// Appends up to count points of source from index first on, with the range cut to what source
// holds. JoinLoop relies on that: it passes 1 and the full length to get everything but the first
// point. An empty source gives -1; an empty range gives 0.
int Copy(PvGiPointLoop &destination, const PvGiPointLoop &source, int first, int count)
{
    if (source.isEmpty())
        return -1;
    const int from = std::max(first, 0);
    const int to = std::min(source.length(), from + std::max(count, 0));
    for (int i = from; i < to; ++i)
        destination.push_back(source[i]);
    return 0;
}

namespace {

// Squared distances: an edge continues the loop, or one of its ends meets an end of the loop.
constexpr double kHatchJoinSquared = 1e-10;
// The square of a distance of 1e-6, against 1e-5 for the constant above. An edge that runs on from
// the loop's end may thus be further off than one that has to be turned round.
constexpr double kHatchMeetSquared = 1e-12;

double hatchSquared(const KtGePoint2d &a, const KtGePoint2d &b)
{
    const double dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// Projects the four corners of the box onto the direction. The direction is not normalized, so the
// limits scale with its length. For the box (0, 0) to (2, 1) and direction (1, 1) the corners give
// 0, 1, 2 and 3, hence the limits 0 and 3.
void hatchProjectCorners(const double (&xs)[2], const double (&ys)[2], double dx, double dy,
                         double &minimum, double &maximum)
{
    minimum = 1e300;
    maximum = -1e300;
    for (double x : xs)
        for (double y : ys) {
            const double d = x * dx + y * dy;
            minimum = std::min(minimum, d);
            maximum = std::max(maximum, d);
        }
}

} // namespace

void GetMinMax(const KtGeExtents2d &box, const KtGeVector2d &direction, double &minimum,
               double &maximum)
{
    const double xs[2] = {box.minPoint().x, box.maxPoint().x};
    const double ys[2] = {box.minPoint().y, box.maxPoint().y};
    hatchProjectCorners(xs, ys, direction.x, direction.y, minimum, maximum);
}

// Works in the XY plane: the z of the box and of the direction is ignored.
void GetMinMax(const KtGeExtents3d &box, const KtGeVector3d &direction, double &minimum,
               double &maximum)
{
    const double xs[2] = {box.minPoint().x, box.maxPoint().x};
    const double ys[2] = {box.minPoint().y, box.maxPoint().y};
    hatchProjectCorners(xs, ys, direction.x, direction.y, minimum, maximum);
}

// Appends next to loop where two of their ends meet, storing the shared point once. Either loop
// may come out reversed. On false both are unchanged, and the caller decides how to bridge the
// gap.
bool JoinLoop(PvGiPointLoop &loop, PvGiPointLoop &next)
{
    if (loop.isEmpty() || next.isEmpty())
        return false;
    const KtGePoint2d cs = loop.first(), ce = loop.last();
    const KtGePoint2d ns = next.first(), ne = next.last();
    // The names pair the ends: e is loop end to next start, l loop end to next end, s both starts,
    // o loop start to next end.
    const double e = hatchSquared(ce, ns), l = hatchSquared(ce, ne);
    const double s = hatchSquared(cs, ns), o = hatchSquared(cs, ne);
    if (e <= kHatchJoinSquared) {
        (void)Copy(loop, next, 1, next.length());
        return true;
    }
    if (l >= kHatchMeetSquared && s >= kHatchMeetSquared && o >= kHatchMeetSquared)
        return false;
    // The edge runs the other way or meets the loop's start: turn one or both round so that
    // the edge continues the loop.
    const double t = std::min({s, o, e, l});
    // The closest pair decides, with near ties going to the earlier branch. Take loop (0,0) (1,0)
    // and next (2,0) (1,0): s is 4, o is 1, l is 0, so next is reversed and the result is (0,0)
    // (1,0) (2,0).
    if (s - t <= kHatchJoinSquared) {
        std::reverse(loop.begin(), loop.end());
    } else if (o - t <= kHatchJoinSquared) {
        std::reverse(loop.begin(), loop.end());
        std::reverse(next.begin(), next.end());
    } else {
        std::reverse(next.begin(), next.end());
    }
    // The joint takes next's coordinates, so copying can start at index 1 without leaving a tiny
    // step.
    loop.last() = next.first();
    (void)Copy(loop, next, 1, next.length());
    return true;
}

} // namespace AUXI_HATCH

using AUXI_HATCH::PvGiPointLoop;
using AUXI_HATCH::PvGiPolyCache;

PvGiHatchRegenEngine::PvGiHatchRegenEngine(const double &deviation, short kind, double elevation,
                                           KtDbHatch *hatch, PvGiWorldDrawImpl *worldDraw)
    : m_pHatch(hatch),
      m_pWorldDraw(worldDraw),
      m_elevation(elevation),
      m_deviation(deviation),
      m_kind(kind)
{
    g_nTotalNumberOfLines = 0;
}

PvGiHatchRegenEngine::~PvGiHatchRegenEngine() = default;

// The inverted extents mark them as empty, which growExtents tests for.
void PvGiHatchRegenEngine::Clear()
{
    m_loops.Clear();
    m_textBoxes.Clear();
    m_extMin.set(1e38, 1e38);
    m_extMax.set(-1e38, -1e38);
    m_trackExtents = false;
}

// Adds nothing. An engine that samples bulged polylines has to override it, because
// SamplePolylineEdge sends its arcs here.
int PvGiHatchRegenEngine::AddCurve(HatchEdge &, PvGiPolyCache *)
{
    return 0;
}

int PvGiHatchRegenEngine::LinearizePath(int)
{
    return 0;
}

int PvGiHatchRegenEngine::Generate()
{
    return 0;
}

// Drops the pointers without deleting, as the helper does not own the hatch or the world draw.
PvGiHatchHelper::~PvGiHatchHelper()
{
    m_pHatch = nullptr;
    m_pWorldDraw = nullptr;
}

// Asks the world draw how many points a curve needs. Null curves and types not listed, such as
// line segments, take 2, their two ends.
int PvGiHatchRegenEngine::GetNumSampleOfCurve(const KtGeCurve2d *curve)
{
    if (!curve || !m_pWorldDraw)
        return 2;
    switch (curve->type()) {
    case KtGe::kCircArc2d: {
        const auto *arc = static_cast<const KtGeCircArc2d *>(curve);
        // A circular arc is measured as an ellipse arc whose major radius is its radius.
        return m_pWorldDraw->GetNumSampleOfCurve(KtGe::kEllipArc2d, arc->startAng(), arc->endAng(),
                                                 arc->radius());
    }
    case KtGe::kEllipArc2d: {
        const auto *arc = static_cast<const KtGeEllipArc2d *>(curve);
        return m_pWorldDraw->GetNumSampleOfCurve(KtGe::kEllipArc2d, arc->startAng(), arc->endAng(),
                                                 arc->majorRadius());
    }
    case KtGe::kNurbCurve2d: {
        const auto *spline = static_cast<const KtGeSplineEnt2d *>(curve);
        return m_pWorldDraw->GetNumSampleOfCurve(curve, spline->startParam(), spline->endParam(),
                                                 0.0);
    }
    default:
        return 2;
    }
}

// On empty extents, where a minimum exceeds its maximum, the first point becomes both corners.
void PvGiHatchRegenEngine::growExtents(const KtGePoint2d &point)
{
    if (m_extMin.x > m_extMax.x || m_extMin.y > m_extMax.y) {
        m_extMin = point;
        m_extMax = point;
        return;
    }
    m_extMin.x = std::min(m_extMin.x, point.x);
    m_extMin.y = std::min(m_extMin.y, point.y);
    m_extMax.x = std::max(m_extMax.x, point.x);
    m_extMax.y = std::max(m_extMax.y, point.y);
}

// Adds to the cache's current loop, so StartNewPoly must have run. Where the assertion is compiled
// out, a missing loop means the point is dropped.
int PvGiHatchRegenEngine::AddVertex(const KtGePoint2d &point, PvGiPolyCache *cache)
{
    if (m_trackExtents)
        growExtents(point);
    PV_ASSERT(cache && cache->current() && "AddVertex needs a current loop");
    if (cache && cache->current())
        cache->current()->push_back(point);
    return 0;
}

void PvGiHatchRegenEngine::appendCurveSamples(const KtGeCurve2d &curve, int count,
                                              PvGiPolyCache *cache)
{
    KtArray<KtGePoint2d> samples(count > 0 ? count : 2, 8);
    curve.getSamplePoints(count, samples);
    for (const KtGePoint2d &p : samples)
        AddVertex(p, cache);
}

// Returns -1 for a polyline without vertices. Straight segments add their points directly; bulged
// ones become arcs and go through the virtual AddCurve, so the derived engine samples and joins
// them.
int PvGiHatchRegenEngine::SamplePolylineEdge(const KtGePolyline2dWithBulge &polyline,
                                             PvGiPolyCache *cache)
{
    const KtArray<KtGePoint2d> &vertices = polyline.mVertices;
    const KtArray<double> &bulges = polyline.mBulges;
    const int n = vertices.length();
    const int m = bulges.length();
    if (n == 0)
        return -1;
    // Without bulges each vertex gives one point. The segment lambda below adds both ends, so A,
    // B, C in straight segments come out as A, B, B, C.
    if (m == 0) {
        for (int i = 0; i < n; ++i)
            AddVertex(!polyline.mClosed && i == n - 1 ? vertices[0] : vertices[i], cache);
        if (polyline.mClosed)
            AddVertex(vertices[0], cache);
        return 0;
    }

    const double t = KtGeContext::gTol.vectorTol();
    KtGeCircArc2d arc;
    const auto segment = [&](const KtGePoint2d &from, const KtGePoint2d &to, double bulge) {
        // Within the tolerance the bulge counts as zero, since an almost flat arc would need an
        // enormous radius.
        if (bulge >= -t && bulge <= t) {
            AddVertex(from, cache);
            AddVertex(to, cache);
            return;
        }
        try {
            arc.set(from, to, bulge, false);
        } catch (const wchar_t *) {
            // Coincident vertices make no arc: the segment stays a straight one, so the loop
            // keeps its shape and nothing leaves the regeneration.
            AddVertex(from, cache);
            AddVertex(to, cache);
            return;
        }
        // The edge points at the local arc, which is reused for the next segment, so AddCurve must
        // not keep the pointer.
        HatchEdge edge{&arc, false};
        (void)AddCurve(edge, cache);
    };
    // Missing bulges count as zero: 4 vertices with 2 bulges give two segments that may be arcs
    // and a straight third.
    for (int i = 0; i + 1 < n; ++i)
        segment(vertices[i], vertices[i + 1], i < m ? bulges[i] : 0.0);
    // The closing segment takes the bulge of the last vertex, which exists when there are at least
    // as many bulges as vertices. A single vertex has no closing segment.
    if (polyline.mClosed && n >= 2)
        segment(vertices[n - 1], vertices[0], m >= n ? bulges[n - 1] : 0.0);
    return 0;
}

// Makes sure there is a loop to write to and reports whether the edge has any geometry. A loop
// begun by linearizeLoop is kept, so its edges gather in one loop.
bool PvGiHatchRegenEngine::startEdge(const HatchEdge &edge, PvGiPolyCache *cache)
{
    if (!cache)
        return false;
    if (!cache->current())
        (void)cache->StartNewPoly();
    return edge.curve() || edge.polyline();
}

PvGiPolyCache *PvGiHatchRegenEngine::cacheForLoop(int, int flags)
{
    return (flags & kLoopTextbox) ? &m_textBoxes : &m_loops;
}

void PvGiHatchRegenEngine::finishLoop(PvGiPolyCache &) {}

// Turns one hatch loop into points in the cache chosen by cacheForLoop. Returns -1 for a bad index
// or a loop the engine refuses, 0 for a loop the hatch style leaves out, and otherwise what
// AddCurve reported.
int PvGiHatchRegenEngine::linearizeLoop(int loop)
{
    KtDbHatchImp *imp = hatchImp();
    if (!imp || !m_pHatch || loop < 0 || loop >= m_pHatch->numLoops())
        return -1;
    const int flags = imp->getFlagOfLoop(loop);
    PvGiPolyCache *cache = cacheForLoop(loop, flags);
    if (!cache)
        return -1;
    const int style = static_cast<int>(m_pHatch->hatchStyle());
    // Style bit 1 keeps external and outermost loops, bit 2 just the external ones, and style 0
    // keeps all. An outermost loop that is not external is therefore kept under 1 and skipped
    // under 2. This has to run before StartNewPoly, or a skipped loop would leave an empty one
    // behind.
    if (((style & 1) && !(flags & (kLoopExternal | kLoopOutermost)))
        || ((style & 2) && !(flags & kLoopExternal)))
        return 0;

    (void)cache->StartNewPoly();
    int result = 0;
    if (flags & kLoopPolyline) {
        const KtGePolyline2dWithBulge *polyline = imp->getEdgePlineOfLoop(loop);
        if (!polyline)
            return 0;
        HatchEdge edge{polyline, true};
        result = AddCurve(edge, cache);
        if (result != 0)
            return result;
    } else {
        const int edges = imp->getEdgeCountOfLoop(loop);
        // The loop just started stays in the cache empty, so readers of the cache must accept
        // loops without points.
        if (edges == 0)
            return 0;
        // The fill engine refuses open loops that are not derived, so there this is reached by
        // derived ones.
        if (flags & kLoopNotClosed)
            m_gap = true;
        for (int i = 0; i < edges; ++i) {
            const KtGeCurve2d *curve = imp->getEdgeOfLoop(loop, i);
            if (!curve)
                continue;
            HatchEdge edge{curve, false};
            // Unlike in the polyline branch, an edge without points does not end the loop; the
            // remaining edges are still joined.
            result = AddCurve(edge, cache);
        }
    }
    // Snapping comes before finishLoop, which would otherwise measure the unsnapped ends.
    cache->MakeClosed(kLoopCloseTolerance);
    finishLoop(*cache);
    return result;
}

KtDbHatchImp *PvGiHatchRegenEngine::hatchImp() const
{
    return static_cast<KtDbHatchImp *>(KtDbSystemInternals::getImpObject(m_pHatch));
}

// The right-hand factor applies first: hatch plane to model by the normal, then model to world.
// The elevation is not part of it; callers put it in as the z of each point.
KtGeMatrix3d PvGiHatchRegenEngine::planeToWorld() const
{
    KtGeMatrix3d modelToWorld;
    if (m_pWorldDraw)
        m_pWorldDraw->getModelToWorldTransform(modelToWorld);
    const KtGeVector3d normal = m_pHatch ? m_pHatch->normal() : KtGeVector3d::kZAxis;
    return modelToWorld * KtGeMatrix3d::planeToWorld(normal);
}

// Replaces the cache's loops by their clipped versions. The points go to world space, where the
// clip stack works, and return by the inverse matrix. Clipping may change the number of loops. The
// caller must have checked the world draw and its clip stack.
void PvGiHatchRegenEngine::clipCache(PvGiPolyCache &cache, const KtGeMatrix3d &toWorld,
                                     const KtGeMatrix3d &fromWorld)
{
    const PvGrMatrix3d forward(toWorld);
    const PvGrMatrix3d backward(fromWorld);
    PvVector<KtArray<KtGePoint3d>> polygons(cache.count(), 8);
    for (int i = cache.count() - 1; i >= 0; --i) {
        const PvGiPointLoop &loop = cache.poly(i);
        KtArray<KtGePoint3d> world(loop.length(), 8);
        // Loops and points are both handed over last to first, so order and direction differ from
        // the cache's.
        for (int k = loop.length() - 1; k >= 0; --k)
            world.append(forward * KtGePoint3d(loop[k].x, loop[k].y, m_elevation));
        polygons.push_back(world);
    }
    m_pWorldDraw->clipStack()->clip2DPolygons(polygons);
    // The old loops can go now, because polygons holds world copies of their points.
    cache.Clear();
    for (const KtArray<KtGePoint3d> &world : polygons) {
        (void)cache.StartNewPoly();
        for (const KtGePoint3d &p : world) {
            // The way back yields the elevation as z again, so dropping it loses nothing.
            const KtGePoint3d plane = backward * p;
            const KtGePoint2d point(plane.x, plane.y);
            if (m_trackExtents)
                growExtents(point);
            cache.current()->push_back(point);
        }
    }
}

// Without a clip stack both caches stay as they are. The result is true in either case.
bool PvGiHatchRegenEngine::xclipBoundary()
{
    if (!m_pWorldDraw || !m_pWorldDraw->clipStack())
        return true;
    const KtGeMatrix3d toWorld = planeToWorld();
    const KtGeMatrix3d fromWorld = toWorld.inverse();
    clipCache(m_loops, toWorld, fromWorld);
    clipCache(m_textBoxes, toWorld, fromWorld);
    return true;
}

// Runs one regeneration from start to end: engine by fill type, loops linearized, then Generate.
// Returns 1 when Generate succeeds, and 0 for a missing hatch or world draw, a frozen layer, a
// hatch without loops or a failed Generate.
int PvGiHatchHelper::hatchGenerate()
{
    if (!m_pHatch || !m_pWorldDraw)
        return 0;
    if (PvGsViewImpl *view = m_pWorldDraw->getCurrentGsView()) {
        const PvGiLayerTraitsData *layer = view->getLayerTraits(m_pHatch->layerId());
        if (layer && (layer->flags & PvGiLayerTraitsData::kFrozen))
            return 0;
    }
    const double elevation = m_pHatch->elevation();
    const double deviation = m_pWorldDraw->deviation(kKtGiMaxDevForCurve, KtGePoint3d::kOrigin);
    std::unique_ptr<PvGiHatchRegenEngine> engine;
    if (m_pHatch->isSolidFill())
        engine = std::make_unique<PvGiFillHatchRegenEngine>(deviation, 1, elevation, m_pHatch,
                                                            m_pWorldDraw);
    else
        engine = std::make_unique<PvGiPatternHatchRegenEngine>(deviation, 1, elevation, m_pHatch,
                                                               m_pWorldDraw);
    const int loops = m_pHatch->numLoops();
    if (loops == 0)
        return 0;
    engine->loopCache().Clear();
    engine->textBoxCache().Clear();
    // The result is ignored on purpose of the loop: a refused loop gives -1, and the others must
    // still be processed.
    for (int i = loops - 1; i >= 0; --i)
        (void)engine->LinearizePath(i);
    return engine->Generate() == 0 ? 1 : 0;
}
