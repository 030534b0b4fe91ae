// Solid and gradient fills: boundary loops joined edge by edge into closed point loops, text
// boxes cut out with the polygon clipper, one fill record for all loops.

#include "PvGiFillHatchRegenEngine.h"

#include "KtCmColor.h"
#include "KtDbHatch.h"
#include "KtDbHatchImp.h"
#include "KtGeCurve2d.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint3d.h"
#include "PvGiContextImpl.h"
#include "PvGrMatrix3d.h"
#include "PvPolygonClipper.h"
#include "PvTagFillOutInfo.h"

#include <algorithm>
#include <vector>

using AUXI_HATCH::PvGiPointLoop;
using AUXI_HATCH::PvGiPolyCache;

namespace {

// Loop type flags as the engine reads them.
constexpr int kFillLoopDerived = 0x04;
// A loop that passes the text box test and carries this flag gets no cache, so it is neither
// filled nor cut out of the fill.
constexpr int kFillLoopTextIsland = 0x80;
// Drops the loop whatever its other flags say.
constexpr int kFillLoopDuplicate = 0x100;

// How far a text box's box may miss the boundary's box and still be cut out.
constexpr double kFillBoxSlack = 1e-6;

/// The loop's points, plus its first once more when closing is asked, as a clipper contour.
void fillAddContour(EXPORTFUN::gpc_polygon &polygon, const PvGiPointLoop &loop, bool close)
{
    // The contour below points into this vector. gpc_add_contour copies the vertices, so the
    // vector may end with the function.
    std::vector<EXPORTFUN::gpc_point> points;
    points.reserve(static_cast<std::size_t>(loop.length()) + 1);
    for (const KtGePoint2d &p : loop)
        points.push_back({p.x, p.y});
    if (close && !loop.isEmpty())
        points.push_back({loop[0].x, loop[0].y});
    EXPORTFUN::gpc_vertex_list contour{static_cast<int>(points.size()), points.data()};
    EXPORTFUN::gpc_add_contour(&polygon, &contour, 0);
}

/// Frees the polygons however the cut ends.
struct FillPolygons
{
    // Zero contours and null arrays form GPC's empty polygon, which can take a first contour and
    // can also be freed without having been filled.
    EXPORTFUN::gpc_polygon subject{0, nullptr, nullptr};
    EXPORTFUN::gpc_polygon boxes{0, nullptr, nullptr};
    EXPORTFUN::gpc_polygon result{0, nullptr, nullptr};

    FillPolygons() = default;
    // A copy would hold the same contour arrays, and both destructors would free them.
    FillPolygons(const FillPolygons &) = delete;
    FillPolygons &operator=(const FillPolygons &) = delete;

    ~FillPolygons()
    {
        EXPORTFUN::gpc_free_polygon(&subject);
        EXPORTFUN::gpc_free_polygon(&boxes);
        EXPORTFUN::gpc_free_polygon(&result);
    }
};

} // namespace

PvGiFillHatchRegenEngine::PvGiFillHatchRegenEngine(const double &deviation, short kind,
                                                   double elevation, KtDbHatch *hatch,
                                                   PvGiWorldDrawImpl *worldDraw)
    : PvGiHatchRegenEngine(deviation, kind, elevation, hatch, worldDraw)
{}

PvGiFillHatchRegenEngine::~PvGiFillHatchRegenEngine() = default;

int PvGiFillHatchRegenEngine::LinearizePath(int loop)
{
    return linearizeLoop(loop);
}

// Sorts a loop by its flags and edges. A null result makes linearizeLoop drop the loop. A text box
// must carry the textbox flag, be no polyline and have exactly four edges, all line segments; a
// flagged loop with five edges, or with one arc, is filled like an ordinary boundary.
PvGiPolyCache *PvGiFillHatchRegenEngine::cacheForLoop(int loop, int flags)
{
    if (((flags & kLoopNotClosed) && !(flags & kFillLoopDerived)) || (flags & kFillLoopDuplicate))
        return nullptr;
    KtDbHatchImp *imp = hatchImp();
    const int edges = imp->getEdgeCountOfLoop(loop);
    bool textBox = (flags & kLoopTextbox) && !(flags & kLoopPolyline) && edges == 4;
    for (int i = 0; textBox && i < edges; ++i)
        textBox = imp->getEdgeTypeOfLoop(loop, i) == KtGe::kLineSeg2d;
    if (textBox && (flags & kFillLoopTextIsland))
        return nullptr;
    return textBox ? &m_textBoxes : &m_loops;
}

void PvGiFillHatchRegenEngine::finishLoop(PvGiPolyCache &cache)
{
    PvGiPointLoop *last = cache.last();
    // A closed triangle takes four points, its first one repeated, so anything shorter encloses no
    // area and is removed. MakeClosed has already snapped ends that nearly meet; a wider gap than
    // the deviation gets the first point appended, and a smaller one is left as it is.
    if (last && last->length() >= 4) {
        if (last->first().distanceTo(last->last()) > m_deviation)
            last->push_back(last->first());
    } else {
        cache.RemoveLast();
    }
}

// Puts the first edge straight into the cache's current loop and joins each later one through a
// scratch loop. It is re-entered for polylines: SamplePolylineEdge calls it again for every bulged
// segment, with an arc as the edge. Returns -1 when the edge yields no points.
int PvGiFillHatchRegenEngine::AddCurve(HatchEdge &edge, PvGiPolyCache *cache)
{
    if (!startEdge(edge, cache))
        return -1;
    const KtGeCurve2d *curve = edge.curve();
    const KtGePolyline2dWithBulge *polyline = edge.polyline();
    const int samples = polyline ? 0 : GetNumSampleOfCurve(curve);

    // The edge's own points, into target's current loop.
    const auto sample = [&](PvGiPolyCache *target) {
        // The polyline test comes first because curve is not used for such an edge and samples is
        // 0.
        if (polyline)
            return SamplePolylineEdge(*polyline, target);
        appendCurveSamples(*curve, samples, target);
        return target->current()->isEmpty() ? -1 : 0;
    };
    if (cache->current()->isEmpty())
        return sample(cache);

    // JoinLoop may turn the new edge round, so its points are gathered apart from the loop first.
    // The scratch cache frees them on return.
    PvGiPolyCache scratch;
    (void)scratch.StartNewPoly();
    (void)sample(&scratch);
    PvGiPointLoop &next = *scratch.current();
    if (next.isEmpty())
        return -1;
    PvGiPointLoop &loop = *cache->last();
    if (!AUXI_HATCH::JoinLoop(loop, next)) {
        // A gap: bridged by a straight segment.
        AUXI_HATCH::Copy(loop, next, 0, next.length());
        // The flag covers the whole hatch, not just this loop: Generate then closes every loop and
        // text box explicitly.
        m_gap = true;
    }
    return 0;
}

// Runs after all loops are linearized. It clips the caches, turns the plane points into world
// points, and passes one array per loop with its count to hatchOut, where loops and counts match
// by index.
int PvGiFillHatchRegenEngine::Generate()
{
    if (!m_pHatch || !m_pWorldDraw)
        return -1;
    (void)m_pWorldDraw->createTraitRecord();

    auto *info = new PvTagFillOutInfo;
    const KtGeMatrix3d toWorld = planeToWorld();
    info->fillMatrix = PvGrMatrix3d(toWorld);
    PvGiFuncForHatchRegen::get_IsGra(m_pHatch, info->kind);
    if (info->kind == PvTagFillOutInfo::kGradient) {
        info->setGradientName(m_pHatch->gradientName());
        (void)PvGiFuncForHatchRegen::get_trueClrStream(m_pHatch, &info->colors, &info->colorCount);
        info->shift = static_cast<int>(m_pHatch->gradientShift());
        info->angle = m_pHatch->gradientAngle();
    }

    (void)xclipBoundary();

    // Refers into info, so the points and the record share one matrix.
    const PvGrMatrix3d &matrix = info->fillMatrix;
    PvVector<KtGePoint3d *> loops;
    PvVector<int> counts;
    const auto toWorldPoint = [&](double x, double y) {
        return matrix * KtGePoint3d(x, y, m_elevation);
    };

    if (m_textBoxes.isEmpty()) {
        // hatchGenerate fills the cache from the hatch's last loop to its first, so with no clip
        // stack this backward walk restores the hatch's own order.
        for (int i = m_loops.count() - 1; i >= 0; --i) {
            const PvGiPointLoop &loop = m_loops.poly(i);
            // With m_gap set, a loop of 4 points is sent as 5, the last repeating the first. An
            // empty loop gets no extra point, since there is no first one to repeat.
            const int count = loop.length() + (m_gap && !loop.isEmpty() ? 1 : 0);
            if (count < 3)
                continue;
            auto *points = new KtGePoint3d[count];
            for (int k = 0; k < loop.length(); ++k)
                points[k] = toWorldPoint(loop[k].x, loop[k].y);
            if (count > loop.length())
                points[count - 1] = points[0];
            loops.push_back(points);
            counts.push_back(count);
        }
    } else {
        FillPolygons polygons;
        // Inverted limits, so the first point sets both corners. Without any boundary point they
        // stay inverted and every text box is skipped below.
        KtGePoint2d low(1e20, 1e20), high(-1e20, -1e20);
        for (int i = 0; i < m_loops.count(); ++i) {
            const PvGiPointLoop &loop = m_loops.poly(i);
            fillAddContour(polygons.subject, loop, m_gap);
            for (const KtGePoint2d &p : loop) {
                low.set(std::min(low.x, p.x), std::min(low.y, p.y));
                high.set(std::max(high.x, p.x), std::max(high.y, p.y));
            }
        }
        // The slack for the upper side is added once here; for the lower side it is added to each
        // box's own upper corner in the test below. A box starting 5e-7 past the boundary still
        // counts as touching.
        high.set(high.x + kFillBoxSlack, high.y + kFillBoxSlack);

        // The union of the text boxes starts from a contour of nothing.
        EXPORTFUN::gpc_point origin[5] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}};
        EXPORTFUN::gpc_vertex_list none{5, origin};
        EXPORTFUN::gpc_add_contour(&polygons.boxes, &none, 0);
        for (int i = m_textBoxes.count() - 1; i >= 0; --i) {
            const PvGiPointLoop &box = m_textBoxes.poly(i);
            KtGePoint2d boxLow(1e20, 1e20), boxHigh(-1e20, -1e20);
            for (const KtGePoint2d &p : box) {
                boxLow.set(std::min(boxLow.x, p.x), std::min(boxLow.y, p.y));
                boxHigh.set(std::max(boxHigh.x, p.x), std::max(boxHigh.y, p.y));
            }
            const int vertices = box.length() + (m_gap && !box.isEmpty() ? 1 : 0);
            // Boxes clear of the boundary's extents cannot change the difference, so they are
            // spared the union.
            if (boxLow.x > high.x || boxLow.y > high.y || low.x > boxHigh.x + kFillBoxSlack
                || low.y > boxHigh.y + kFillBoxSlack || vertices < 3)
                continue;
            EXPORTFUN::gpc_polygon one{0, nullptr, nullptr};
            fillAddContour(one, box, m_gap);
            // Uniting the boxes first lets overlapping ones be cut out as a single area.
            EXPORTFUN::gpc_polygon_clip(EXPORTFUN::GPC_UNION, &polygons.boxes, &one,
                                        &polygons.boxes);
            EXPORTFUN::gpc_free_polygon(&one);
        }
        EXPORTFUN::gpc_polygon_clip(EXPORTFUN::GPC_DIFF, &polygons.subject, &polygons.boxes,
                                    &polygons.result, false);
        for (int c = 0; c < polygons.result.contour_count; ++c) {
            const EXPORTFUN::gpc_vertex_list &contour = polygons.result.contours[c];
            if (contour.vertex_count < 2)
                continue;
            // GPC leaves the closing edge of a contour implicit, so the first point is added
            // again: a square of 4 vertices becomes 5 points.
            const int count = contour.vertex_count + 1;
            auto *points = new KtGePoint3d[count];
            for (int k = 0; k < contour.vertex_count; ++k)
                points[k] = toWorldPoint(contour.vertices[k].x, contour.vertices[k].y);
            points[count - 1] = points[0];
            loops.push_back(points);
            counts.push_back(count);
        }
    }

    m_pWorldDraw->hatchOut(loops, counts, info);
    // Cleared so that a gap in this hatch does not force closing points on a later run of the same
    // engine.
    m_gap = false;
    return 0;
}

namespace PvGiFuncForHatchRegen {

// Gives 1 for a gradient, 0 for a solid fill and -1 for neither; a null hatch leaves kind
// untouched. The gradient test has to come first, because hatchGenerate picks the fill engine by
// isSolidFill, so a gradient that gets here answers yes to both.
void get_IsGra(const KtDbHatch *hatch, int &kind)
{
    if (!hatch)
        return;
    kind = hatch->isGradient() ? 1 : hatch->isSolidFill() ? 0 : -1;
}

// Replaces the caller's array with a copy of the hatch's gradient colors. On entry *colors must be
// null or come from new[], and the caller owns the new array.
bool get_trueClrStream(const KtDbHatch *hatch, KtCmColor **colors, int *count)
{
    if (!hatch || !count || !colors)
        return false;
    // The old array goes before the query, so a failed call leaves null and a count of 0, not
    // stale colors.
    delete[] * colors;
    *colors = nullptr;
    *count = 0;
    unsigned int n = 0;
    KtCmColor *source = nullptr;
    float *values = nullptr;
    if (hatch->getGradientColors(n, source, values) != Tavo::eOk || n == 0)
        return false;
    if (source) {
        *colors = new KtCmColor[n];
        for (unsigned int i = 0; i < n; ++i)
            (*colors)[i] = source[i];
        *count = static_cast<int>(n);
    }
    return true;
}

} // namespace PvGiFuncForHatchRegen
