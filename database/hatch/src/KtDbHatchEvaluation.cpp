// The hatch's line cache: boundary tessellation, evaluation through the graphics system, the
// solid-fill shell, the pattern origin.

#include "KtDbHatch.h"
#include "KtDbHatchImp.h"
#include "KtDbHostApplicationServices.h"
#include "KtGeContext.h"
#include "KtGeCurve2d.h"
#include "KtGeInterval.h"
#include "KtGeMatrix3d.h"
#include "KtGePolyline2dWithBulge.h"
#include "KtGiWorldDraw.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "TavoGiWorldDraw.h"
#include "TavoGiWorldGeometry.h"
#include "TavoInternalServices.h"
#include "TavoResBuf.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kEvalIntervalTol = 1e-12;
/// How near a vertex lies to a bridge to touch it.
constexpr double kEvalTouchTol = 1e-10;

bool evalIsCurveEdge(const KtGeCurve2d *edge)
{
    const KtGe::EntityId type = edge->type();
    return type == KtGe::kCircArc2d || type == KtGe::kEllipArc2d || type == KtGe::kNurbCurve2d;
}

/// The samples of a curve edge over its whole interval, the last replaced by the end point.
void evalSampleEdge(const KtGeCurve2d &edge, double deviation, KtArray<KtGePoint2d> &points)
{
    KtGeInterval range;
    edge.getInterval(range);
    range.setTolerance(kEvalIntervalTol);
    KtArray<double> params;
    points.setLogicalLength(0);
    edge.getSamplePoints(range.lowerBound(), range.upperBound(), deviation, points, params);
    if (!points.isEmpty())
        points.last() = edge.evalPoint(range.upperBound());
}

void evalSamplePolyline(const KtGePolyline2dWithBulge &polyline, double deviation,
                        KtArray<KtGePoint2d> &points)
{
    KtGeInterval range;
    polyline.getInterval(range);
    range.setTolerance(kEvalIntervalTol);
    KtArray<double> params;
    polyline.getSamplePoints(range.lowerBound(), range.upperBound(), deviation, points, params);
}

/// A segment of the tessellation before it is stored: its two ends, or the line edge it copies.
/// Segments are gathered first and stored at once, so the list of segments, whose elements are
/// dear to make, copy and destroy, is sized once instead of growing and copying as it fills.
struct EvalPendingSegment
{
    KtGePoint2d start;
    KtGePoint2d end;
    const KtGeLineSeg2d *line;
    int loop;
};

/// Appends the gathered segments to segments, in order.
void evalStoreSegments(const std::vector<EvalPendingSegment> &pending,
                       PvVector<KtGeLineSeg2d> &segments)
{
    const int old = segments.length();
    const int count = static_cast<int>(pending.size());
    if (count == 0)
        return;
    segments.setPhysicalLength(std::max(segments.physicalLength(), old + count));
    segments.setLogicalLength(old + count);
    for (int i = 0; i < count; ++i) {
        const EvalPendingSegment &p = pending[static_cast<std::size_t>(i)];
        KtGeLineSeg2d &out = segments[old + i];
        if (p.line)
            out = *p.line;
        else
            out.set(p.start, p.end);
    }
}

// ---- Triangulation of the solid fill --------------------------------------------------------

using EvalRing = std::vector<KtGePoint2d>;

double evalRingArea(const EvalRing &ring)
{
    double sum = 0.0;
    for (std::size_t i = 0, n = ring.size(); i < n; ++i) {
        const KtGePoint2d &a = ring[i];
        const KtGePoint2d &b = ring[(i + 1) % n];
        sum += a.x * b.y - b.x * a.y;
    }
    return 0.5 * sum;
}

bool evalInside(const EvalRing &ring, const KtGePoint2d &p)
{
    bool inside = false;
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const KtGePoint2d &a = ring[i];
        const KtGePoint2d &b = ring[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

double evalCross(const KtGePoint2d &o, const KtGePoint2d &a, const KtGePoint2d &b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

/// Whether segments ab and cd cross at a point inside both.
bool evalProperlyCross(const KtGePoint2d &a, const KtGePoint2d &b, const KtGePoint2d &c,
                       const KtGePoint2d &d)
{
    const double d1 = evalCross(a, b, c);
    const double d2 = evalCross(a, b, d);
    const double d3 = evalCross(c, d, a);
    const double d4 = evalCross(c, d, b);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

/// Whether p lies on segment ab strictly between its ends.
bool evalTouchesInside(const KtGePoint2d &a, const KtGePoint2d &b, const KtGePoint2d &p)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double squared = dx * dx + dy * dy;
    const double along = (p.x - a.x) * dx + (p.y - a.y) * dy;
    if (along <= 0.0 || along >= squared)
        return false;
    const double cross = evalCross(a, b, p);
    return cross * cross <= kEvalTouchTol * kEvalTouchTol * squared;
}

/// Whether segment ab crosses an edge of ring or passes through one of its vertices: a bridge
/// through a vertex would make the ring touch itself there.
bool evalCrossesRing(const EvalRing &ring, const KtGePoint2d &a, const KtGePoint2d &b)
{
    for (std::size_t i = 0, n = ring.size(); i < n; ++i)
        if (evalProperlyCross(a, b, ring[i], ring[(i + 1) % n]) || evalTouchesInside(a, b, ring[i]))
            return true;
    return false;
}

/// Joins each hole into the counter-clockwise outer ring through a bridge to its rightmost
/// vertex; holes are clockwise. bridges gets one flag per vertex of the joined ring: the edge
/// to the next vertex is a bridge. False when a hole finds no clear bridge (it is then left
/// out).
bool evalBridgeHoles(EvalRing &outer, std::vector<EvalRing> holes, std::vector<char> &bridges)
{
    bridges.assign(outer.size(), 0);
    std::sort(holes.begin(), holes.end(), [](const EvalRing &a, const EvalRing &b) {
        auto maxX = [](const EvalRing &r) {
            double m = r[0].x;
            for (const KtGePoint2d &p : r)
                m = std::max(m, p.x);
            return m;
        };
        return maxX(a) > maxX(b);
    });
    bool bridged = true;
    for (std::size_t h = 0; h < holes.size(); ++h) {
        const EvalRing &hole = holes[h];
        std::size_t m = 0;
        for (std::size_t i = 1; i < hole.size(); ++i)
            if (hole[i].x > hole[m].x)
                m = i;
        const KtGePoint2d &mp = hole[m];
        // The nearest outer vertex that a bridge reaches without crossing anything: candidates
        // are tried nearest first (the first of equally near ones), so only the few nearest
        // are tested against every ring instead of each vertex nearer than the last one found.
        std::vector<double> squared(outer.size());
        for (std::size_t i = 0; i < outer.size(); ++i) {
            const double dx = outer[i].x - mp.x;
            const double dy = outer[i].y - mp.y;
            squared[i] = dx * dx + dy * dy;
        }
        std::size_t best = outer.size();
        for (std::size_t tried = 0; tried < outer.size(); ++tried) {
            std::size_t next = outer.size();
            for (std::size_t i = 0; i < outer.size(); ++i)
                if (squared[i] >= 0.0 && (next == outer.size() || squared[i] < squared[next]))
                    next = i;
            squared[next] = -1.0;
            bool blocked = evalCrossesRing(outer, mp, outer[next]);
            for (std::size_t k = h; !blocked && k < holes.size(); ++k)
                blocked = evalCrossesRing(holes[k], mp, outer[next]);
            if (!blocked) {
                best = next;
                break;
            }
        }
        if (best == outer.size()) {
            bridged = false; // no clear bridge: the hole is left out rather than drawn across
            continue;
        }
        const long at = static_cast<long>(best) + 1;
        EvalRing merged(outer.begin(), outer.begin() + at);
        std::vector<char> flags(bridges.begin(), bridges.begin() + at);
        flags.back() = 1;
        for (std::size_t k = 0; k <= hole.size(); ++k) {
            merged.push_back(hole[(m + k) % hole.size()]);
            flags.push_back(k == hole.size() ? 1 : 0);
        }
        merged.push_back(outer[best]);
        flags.push_back(bridges[best]);
        merged.insert(merged.end(), outer.begin() + at, outer.end());
        flags.insert(flags.end(), bridges.begin() + at, bridges.end());
        outer.swap(merged);
        bridges.swap(flags);
    }
    return bridged;
}

/// Fills rings by the even-odd rule where ear clipping finds no ear (runs of vertices on one
/// line, as islands in rows give, make the bridged ring touch itself): the band between each
/// two heights of their vertices is cut into trapezoids between the edges crossing it, paired
/// from the left. The corners are appended to points; triangles index points.
void evalTrapezoids(const std::vector<const EvalRing *> &rings, EvalRing &points,
                    std::vector<int> &triangles)
{
    std::vector<double> heights;
    for (const EvalRing *ring : rings)
        for (const KtGePoint2d &p : *ring)
            heights.push_back(p.y);
    std::sort(heights.begin(), heights.end());
    heights.erase(std::unique(heights.begin(), heights.end()), heights.end());

    struct Crossing
    {
        double low, middle, high;
    };

    std::vector<Crossing> crossings;
    for (std::size_t h = 0; h + 1 < heights.size(); ++h) {
        const double y0 = heights[h];
        const double y1 = heights[h + 1];
        const double ym = 0.5 * (y0 + y1);
        crossings.clear();
        for (const EvalRing *ring : rings) {
            for (std::size_t k = 0, n = ring->size(); k < n; ++k) {
                const KtGePoint2d &p = (*ring)[k];
                const KtGePoint2d &q = (*ring)[(k + 1) % n];
                if (p.y == q.y || std::min(p.y, q.y) > y0 || std::max(p.y, q.y) < y1)
                    continue;
                const auto at = [&](double y) {
                    return p.x + (q.x - p.x) * (y - p.y) / (q.y - p.y);
                };
                crossings.push_back({at(y0), at(ym), at(y1)});
            }
        }
        std::sort(crossings.begin(), crossings.end(),
                  [](const Crossing &a, const Crossing &b) { return a.middle < b.middle; });
        for (std::size_t c = 0; c + 1 < crossings.size(); c += 2) {
            const int first = static_cast<int>(points.size());
            points.emplace_back(crossings[c].low, y0);
            points.emplace_back(crossings[c + 1].low, y0);
            points.emplace_back(crossings[c + 1].high, y1);
            points.emplace_back(crossings[c].high, y1);
            triangles.insert(triangles.end(), {first, first + 1, first + 2});
            triangles.insert(triangles.end(), {first, first + 2, first + 3});
        }
    }
}

/// Ear clipping of a counter-clockwise ring; triangles as index triples into ring. False when
/// a rest without ears is left (the triangles then cover only part of the ring).
bool evalEarClip(const EvalRing &ring, std::vector<int> &triangles)
{
    std::vector<int> open(ring.size());
    for (std::size_t i = 0; i < ring.size(); ++i)
        open[i] = static_cast<int>(i);
    std::size_t guard = 0;
    std::size_t i = 0;
    while (open.size() > 3 && guard < open.size()) {
        const std::size_t n = open.size();
        const int ia = open[(i + n - 1) % n];
        const int ib = open[i % n];
        const int ic = open[(i + 1) % n];
        const KtGePoint2d &a = ring[ia];
        const KtGePoint2d &b = ring[ib];
        const KtGePoint2d &c = ring[ic];
        bool ear = evalCross(a, b, c) > 0.0;
        // Only a vertex within the triangle's box can lie in the triangle.
        const double lowX = std::min({a.x, b.x, c.x});
        const double highX = std::max({a.x, b.x, c.x});
        const double lowY = std::min({a.y, b.y, c.y});
        const double highY = std::max({a.y, b.y, c.y});
        for (std::size_t k = 0; ear && k < n; ++k) {
            const KtGePoint2d &p = ring[open[k]];
            if (p.x < lowX || p.x > highX || p.y < lowY || p.y > highY)
                continue;
            if (p == a || p == b || p == c)
                continue;
            ear = !(evalCross(a, b, p) >= 0.0 && evalCross(b, c, p) >= 0.0
                    && evalCross(c, a, p) >= 0.0);
        }
        if (ear) {
            triangles.insert(triangles.end(), {ia, ib, ic});
            open.erase(open.begin() + static_cast<long>(i % n));
            guard = 0;
            if (i >= open.size())
                i = 0;
        } else {
            ++guard;
            i = (i + 1) % n;
        }
    }
    if (open.size() == 3)
        triangles.insert(triangles.end(), {open[0], open[1], open[2]});
    return open.size() <= 3;
}

} // namespace

// ---- Accessors ------------------------------------------------------------------------------

void clearStrokeCache(KtDbHatchImp *hatch)
{
    KtDbHatchImp::clearStrokeCache(hatch);
}

int KtDbHatchImp::numHatchLines() const
{
    assertReadEnabled();
    return m_solidFill ? 0 : m_lineStarts.length();
}

Tavo::ErrorStatus KtDbHatchImp::getHatchLineDataAt(int index, KtGePoint2d &start,
                                                   KtGePoint2d &end) const
{
    assertReadEnabled();
    if (isGradient())
        return Tavo::eNotApplicable;
    if (index < 0 || index >= numHatchLines())
        return Tavo::eInvalidInput;
    start = m_lineStarts[index];
    end = m_lineEnds[index];
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbHatchImp::getHatchLineDataAt(int index, KtGePoint3d &start,
                                                   KtGePoint3d &end) const
{
    KtGePoint2d s;
    KtGePoint2d e;
    const Tavo::ErrorStatus es = getHatchLineDataAt(index, s, e);
    if (es != Tavo::eOk)
        return es;
    const KtGeMatrix3d toWorld = KtGeMatrix3d::planeToWorld(m_normal);
    start = toWorld * KtGePoint3d(s.x, s.y, m_elevation);
    end = toWorld * KtGePoint3d(e.x, e.y, m_elevation);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbHatchImp::getHatchLinesData(KtArray<KtGePoint2d> &starts,
                                                  KtArray<KtGePoint2d> &ends) const
{
    assertReadEnabled();
    if (isGradient())
        return Tavo::eNotApplicable;
    starts = m_lineStarts;
    ends = m_lineEnds;
    return Tavo::eOk;
}

// ---- Tessellation ---------------------------------------------------------------------------

Tavo::ErrorStatus KtDbHatchImp::fillSegmentLoopLtArrays(PvVector<KtGeLineSeg2d> &segments,
                                                        KtArray<int> &segmentLoops,
                                                        KtArray<int> &loopTypes) const
{
    segments.setPhysicalLength(std::max(segments.physicalLength(), 1024));
    segmentLoops.setPhysicalLength(std::max(segmentLoops.physicalLength(), 1024));
    segmentLoops.setGrowLength(256);
    loopTypes.setPhysicalLength(std::max(loopTypes.physicalLength(), m_loops.length()));
    loopTypes.setGrowLength(8);
    const bool offset = !m_offsetVector.isZeroLength(KtGeContext::gTol);
    KtArray<KtGePoint2d> points(128, 128);
    std::vector<EvalPendingSegment> pending;
    pending.reserve(static_cast<std::size_t>(segments.physicalLength() - segments.length()));
    int number = 0;
    for (const Loop &loop : m_loops) {
        const int type = loop.loopType;
        if (m_solidFill && (type & (KtDbHatch::kNotClosed | KtDbHatch::kDuplicate)))
            continue;
        if ((type & KtDbHatch::kTextbox) && (type & KtDbHatch::kTextIsland))
            continue;
        loopTypes.append(type);
        auto add = [&](const KtGePoint2d &a, const KtGePoint2d &b) {
            pending.push_back({a, b, nullptr, number});
        };
        if (loop.isPolyline()) {
            if (loop.polyline) {
                points.setLogicalLength(0);
                evalSamplePolyline(*loop.polyline, m_curveDeviation, points);
                if (offset)
                    for (KtGePoint2d &p : points)
                        p += m_offsetVector;
                for (int i = 0; i + 1 < points.length(); ++i)
                    add(points[i], points[i + 1]);
            }
        } else if (loop.edges) {
            bool first = true;
            for (const KtGeCurve2d *edge : *loop.edges) {
                if (!edge)
                    continue;
                const bool curve = evalIsCurveEdge(edge);
                const bool line = edge->type() == KtGe::kLineSeg2d;
                if (!curve && !line)
                    continue;
                const auto *lineEdge = line ? static_cast<const KtGeLineSeg2d *>(edge) : nullptr;
                KtGePoint2d begin;
                if (curve) {
                    evalSampleEdge(*edge, m_curveDeviation, points);
                    if (points.isEmpty())
                        continue;
                    begin = points[0];
                } else {
                    begin = lineEdge->startPoint();
                }
                if (m_solidFill && !first && (!pending.empty() || !segments.isEmpty())) {
                    const KtGePoint2d last = pending.empty()       ? segments.last().endPoint()
                                             : pending.back().line ? pending.back().line->endPoint()
                                                                   : pending.back().end;
                    if (!last.isEqualTo(begin, KtGeContext::gTol))
                        add(last, begin);
                }
                if (curve) {
                    for (int i = 0; i + 1 < points.length(); ++i)
                        add(points[i], points[i + 1]);
                } else {
                    pending.push_back({begin, begin, lineEdge, number});
                }
                first = false;
            }
        }
        ++number;
    }
    evalStoreSegments(pending, segments);
    segmentLoops.setPhysicalLength(
            std::max(segmentLoops.physicalLength(),
                     segmentLoops.length() + static_cast<int>(pending.size())));
    for (const EvalPendingSegment &p : pending)
        segmentLoops.append(p.loop);
    return Tavo::eOk;
}

int KtDbHatchImp::fillSegmentLoopLtArrays(PvVector<PvVector<KtGeLineSeg2d>> &loopSegments) const
{
    loopSegments = PvVector<PvVector<KtGeLineSeg2d>>();
    loopSegments.setLogicalLength(m_loops.length());
    int total = 0;
    KtArray<KtGePoint2d> points(128, 128);
    std::vector<EvalPendingSegment> pending;
    for (int l = 0; l < m_loops.length(); ++l) {
        const Loop &loop = m_loops[l];
        pending.clear();
        auto add = [&](const KtGePoint2d &a, const KtGePoint2d &b) {
            pending.push_back({a, b, nullptr, l});
        };
        if (loop.isPolyline()) {
            if (loop.polyline) {
                points.setLogicalLength(0);
                evalSamplePolyline(*loop.polyline, 0.0, points);
                for (int i = 0; i + 1 < points.length(); ++i)
                    add(points[i], points[i + 1]);
            }
        } else if (loop.edges) {
            for (const KtGeCurve2d *edge : *loop.edges) {
                if (!edge)
                    continue;
                if (evalIsCurveEdge(edge)) {
                    evalSampleEdge(*edge, 0.0, points);
                    for (int i = 0; i + 1 < points.length(); ++i)
                        add(points[i], points[i + 1]);
                } else if (edge->type() == KtGe::kLineSeg2d) {
                    pending.push_back({KtGePoint2d(), KtGePoint2d(),
                                       static_cast<const KtGeLineSeg2d *>(edge), l});
                }
            }
        }
        // Stored at its exact length: the list needs no trimming.
        PvVector<KtGeLineSeg2d> &out = loopSegments[l];
        evalStoreSegments(pending, out);
        out.setPhysicalLength(out.length());
        total += out.length();
    }
    return total;
}

bool LineSegComparer::operator()(const SegDescript &a, const SegDescript &b) const
{
    const KtGeLineSeg2d &sa = (*segments)[a.loop][a.segment];
    const KtGeLineSeg2d &sb = (*segments)[b.loop][b.segment];
    const KtGePoint2d p = a.end ? sa.startPoint() : sa.endPoint();
    const KtGePoint2d q = b.end ? sb.startPoint() : sb.endPoint();
    if (q.x - tolerance > p.x)
        return true;
    if (p.x > q.x + tolerance)
        return false;
    return q.y - tolerance > p.y;
}

// ---- Evaluation -----------------------------------------------------------------------------

Tavo::ErrorStatus KtDbHatchImp::evaluateHatch(bool)
{
    assertReadEnabled();
    return evaluateHatchInto(currentHatchContextData());
}

Tavo::ErrorStatus KtDbHatchImp::evaluateOwnLines()
{
    // Each evaluation replaces the segments of the one before instead of piling up behind them.
    m_lineStarts.setLogicalLength(0);
    m_lineEnds.setLogicalLength(0);
    setShellCache(nullptr);
    m_evaluated = true;
    if (m_loops.isEmpty())
        return Tavo::eOk;

    PvVector<KtGeLineSeg2d> segments(1024, 256);
    KtArray<int> segmentLoops(1024, 256);
    KtArray<int> loopTypes(m_loops.length(), 8);
    (void)fillSegmentLoopLtArrays(segments, segmentLoops, loopTypes);
    if (segments.isEmpty() || (m_solidFill && segments.length() <= 2))
        return Tavo::eOk;

    if (m_solidFill) {
        buildShellCache(segments, segmentLoops);
        return Tavo::eOk;
    }

    TavoInternalServices *internal = s_pServices ? s_pServices->tavoInternalServices() : nullptr;
    auto *hatch = static_cast<KtDbHatch *>(facade());
    KtGiWorldDraw *draw = internal ? internal->pvGetEvaluateHatchWorldDraw(hatch) : nullptr;
    if (!draw || !draw->isA()->isDerivedFrom(TavoGiWorldDraw::desc()))
        return Tavo::eOk;
    auto *tavo = static_cast<TavoGiWorldDraw *>(draw);
    (void)tavo->tavoGeometry().drawHatch(hatch, tavo);
    return Tavo::eOk;
}

void KtDbHatchImp::buildShellCache(const PvVector<KtGeLineSeg2d> &segments,
                                   const KtArray<int> &segmentLoops)
{
    // One ring per included loop, from the segment starts.
    std::vector<EvalRing> rings;
    for (int i = 0; i < segments.length(); ++i) {
        const std::size_t number = static_cast<std::size_t>(segmentLoops[i]);
        if (rings.size() <= number)
            rings.resize(number + 1);
        const KtGePoint2d p = segments[i].startPoint();
        if (rings[number].empty() || !rings[number].back().isEqualTo(p, KtGeContext::gTol))
            rings[number].push_back(p);
    }
    for (EvalRing &ring : rings)
        if (ring.size() > 1 && ring.front().isEqualTo(ring.back(), KtGeContext::gTol))
            ring.pop_back();
    rings.erase(std::remove_if(rings.begin(), rings.end(),
                               [](const EvalRing &r) {
                                   return r.size() < 3 || std::fabs(evalRingArea(r)) <= 0.0;
                               }),
                rings.end());

    // Nesting depth: even rings are filled, odd ones are holes in their nearest container. A
    // ring's box rules most others out before the point test walks it.
    const std::size_t n = rings.size();
    std::vector<double> areas(n);
    std::vector<KtGePoint2d> lows(n);
    std::vector<KtGePoint2d> highs(n);
    for (std::size_t i = 0; i < n; ++i) {
        areas[i] = std::fabs(evalRingArea(rings[i]));
        lows[i] = highs[i] = rings[i][0];
        for (const KtGePoint2d &p : rings[i]) {
            lows[i].set(std::min(lows[i].x, p.x), std::min(lows[i].y, p.y));
            highs[i].set(std::max(highs[i].x, p.x), std::max(highs[i].y, p.y));
        }
    }
    std::vector<int> depth(n, 0);
    std::vector<int> parent(n, -1);
    for (std::size_t i = 0; i < n; ++i) {
        const KtGePoint2d &p = rings[i][0];
        for (std::size_t j = 0; j < n; ++j) {
            if (i == j || p.x < lows[j].x || p.x > highs[j].x || p.y < lows[j].y || p.y > highs[j].y
                || !evalInside(rings[j], p))
                continue;
            ++depth[i];
            if (parent[i] < 0 || areas[j] < areas[static_cast<std::size_t>(parent[i])])
                parent[i] = static_cast<int>(j);
        }
    }

    auto *cache = new KtDbHatchShellCache;
    for (std::size_t i = 0; i < n; ++i) {
        if (depth[i] % 2)
            continue;
        EvalRing outer = rings[i];
        if (evalRingArea(outer) < 0)
            std::reverse(outer.begin(), outer.end());
        std::vector<EvalRing> holes;
        for (std::size_t k = 0; k < n; ++k) {
            if (parent[k] != static_cast<int>(i) || depth[k] != depth[i] + 1)
                continue;
            EvalRing hole = rings[k];
            if (evalRingArea(hole) > 0)
                std::reverse(hole.begin(), hole.end());
            holes.push_back(hole);
        }
        EvalRing shape = outer;
        std::vector<char> bridges;
        const bool bridged = evalBridgeHoles(shape, holes, bridges);
        std::vector<int> triangles;
        int count = static_cast<int>(shape.size());
        if (!bridged || !evalEarClip(shape, triangles)) {
            // An island without a bridge would be filled over, and a fan of a rest without ears
            // would cover islands and overlap itself; the trapezoids of the outer ring and its
            // holes fill exactly, their edges shown nowhere.
            triangles.clear();
            shape.clear();
            count = 0;
            std::vector<const EvalRing *> parts{&outer};
            for (const EvalRing &hole : holes)
                parts.push_back(&hole);
            evalTrapezoids(parts, shape, triangles);
        }
        const int base = cache->vertices.length();
        for (const KtGePoint2d &p : shape)
            cache->vertices.append(KtGePoint3d(p.x, p.y, 0.0));
        for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
            cache->faceList.append(3);
            for (int c = 0; c < 3; ++c) {
                const int a = triangles[t + c];
                const int b = triangles[t + (c + 1) % 3];
                cache->faceList.append(base + a);
                // Edges along the boundary show; diagonals and bridges to islands do not.
                const bool boundary =
                        a < count && b < count
                        && (((a + 1) % count == b && !bridges[static_cast<std::size_t>(a)])
                            || ((b + 1) % count == a && !bridges[static_cast<std::size_t>(b)]));
                cache->edgeVisibility.append(boundary ? 1 : 0);
            }
        }
    }
    if (isGradient() && !m_gradientColors.isEmpty()) {
        const KtCmEntityColor first = m_gradientColors[0].entityColor();
        for (int v = 0; v < cache->vertices.length(); ++v)
            cache->vertexColors.append(first);
    }
    setShellCache(cache);
}

// ---- Pattern origin -------------------------------------------------------------------------

Tavo::ErrorStatus KtDbHatchImp::setOriginPoint(const KtGePoint2d &point)
{
    (void)assertWriteEnabled(true, true);
    const double xyz[3] = {point.x, point.y, 0.0};
    resbuf *data = ktutBuildList(1001, L"ACAD", 1010, xyz, RB_NONE);
    const Tavo::ErrorStatus es = setXData(data, false);
    ktutRelRb(data);
    return es;
}
