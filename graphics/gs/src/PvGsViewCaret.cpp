// The caret line drawn straight onto the screen and the centre the 3D orbit turns about.

#include "ITavoViewport.h"
#include "KtCmEntityColor.h"
#include "KtDbEntity.h"
#include "KtDbExtents.h"
#include "KtEdFlatFunctions.h"
#include "PvGrRenderer.h"
#include "PvGsCaretLine.h"
#include "PvGsDeviceImpl.h"
#include "PvGsViewImpl.h"
#include "TavoPromptStatus.h"
#include "TavoResBuf.h"

#include <cmath>

#include "CGrPolygonRegion.h"
#include "CRendererStatusAutoRestore.h"

namespace {

/// How far, in pixels, a caret end may lie from its anchor: device coordinates beyond it would
/// lose their precision or overflow.
constexpr double kFarthestPixels = 1e6;

/// Pulls point to kFarthestPixels from anchor when it lies farther.
void pullTowards(KtGePoint3d &point, const KtGePoint3d &anchor, double pixel)
{
    const KtGeVector3d away = point - anchor;
    const double length = away.length();
    // The anchor's own end (and one next to it) stays where it is.
    if (!(length > 1e-6) || !(std::log10(length) - std::log10(pixel) > 6.0))
        return;
    // The end moves along its own direction, so the line keeps its slope. With pixel 0.5 and an
    // end 2,000,000 units away the ratio is 4,000,000, above 10^6, and the end lands 500,000 units
    // from the anchor.
    point = anchor + away / length * (kFarthestPixels * pixel);
}

/// The sums of the corners found inside the view: of boxes wholly inside and of the others.
struct CornerSums
{
    KtGeVector3d whole;
    int wholeCount = 0;
    KtGeVector3d partial;
    int partialCount = 0;
};

} // namespace

// Shortens a line that reaches far out without turning it: both ends are pulled towards one anchor
// on the segment, close to hint. A pixel size that is zero, negative or not finite leaves the ends
// untouched.
void adjustLinePt(KtGePoint3d &start, KtGePoint3d &end, KtGePoint3d hint, double pixel)
{
    if (!(pixel > 0.0) || !std::isfinite(pixel))
        return;
    const KtGeVector3d along = end - start;
    KtGePoint3d anchor = hint.distanceTo(end) < hint.distanceTo(start) ? end : start;
    if (!along.isZeroLength()) {
        const KtGeVector3d d = along.normal();
        const KtGePoint3d foot = start + d * (hint - start).dotProduct(d);
        // The foot counts only on the segment, where the directions to it and from it agree. From
        // (0,0) to (10,0), hint (4,3) gives foot (4,0), which is taken; hint (15,3) gives (15,0),
        // where they oppose, so the nearer end (10,0) stays the anchor.
        if (foot.isEqualTo(start) || foot.isEqualTo(end)
            || (foot - start).normal().isEqualTo((end - foot).normal()))
            anchor = foot;
    }
    pullTowards(start, anchor, pixel);
    pullTowards(end, anchor, pixel);
}

bool PvGsViewImpl::drawCaretLine(KtGePoint3d start, KtGePoint3d end)
{
    ITavoGrRenderer *renderer = m_pDevice ? m_pDevice->getRenderer() : nullptr;
    if (!renderer || !isVisible() || !m_pViewport)
        return false;

    // The regions outlive the guard, which hands the renderer its own clip back.
    CGrPolygonRegion outline(kPolygonRegion);
    CGrPolygonRegion rectangle(kPolygonRegion);
    CRendererStatusAutoRestore restore(dynamic_cast<PvGrRenderer *>(renderer), this);

    // Set before the pen, whose colour is computed from the renderer's current draw mode.
    const unsigned int oldMode = renderer->setDrawMode(10);
    renderer->beginDraw(this);
    KtCmEntityColor foreground;
    (void)foreground.setColorIndex(7);
    (void)renderer->setPen(m_pDevice->getRGBColor(foreground, renderer->getDrawMode()), 1, 0, 0);

    PvVector<int> counts;
    PvVector<KtGePoint2d> points;
    viewportClipRegion(counts, points);
    long total = 0;
    for (int i = 0; i < counts.length(); ++i)
        total += counts[i] > 0 ? counts[i] : 0;
    // An outline that names more points than it holds is not used.
    if (total > 1 && total <= points.length())
        (void)restore.transClip(counts.length(), counts.asArrayPtr(), points.asArrayPtr(),
                                &outline);
    KtGsDCRect pixels;
    getViewport(pixels);
    (void)m_pDevice->createRegionFromRect(&rectangle, pixels.m_min.x, pixels.m_min.y,
                                          pixels.m_max.x, pixels.m_max.y, 1);
    if (outline.isNull()) {
        renderer->setClipRgn(&rectangle);
    } else {
        outline.clip(rectangle, kRegionAnd);
        renderer->setClipRgn(&outline);
        (void)renderer->useGDI(true);
    }

    KtGePoint3d line[2];
    (void)m_pViewport->ucs2wcs(start, line[0]);
    (void)m_pViewport->ucs2wcs(end, line[1]);
    const KtGsDCRectDouble &r = m_viewport;
    // The middle of the viewport taken back to world coordinates, so that the stretch of line kept
    // is the one near what the view shows.
    const KtGePoint3d hint =
            KtGePoint3d((r.m_min.x + r.m_max.x) / 2.0, (r.m_min.y + r.m_max.y) / 2.0, 0.0)
                    .transformBy(worldToDeviceMatrix().inverse());
    // A field 100 units wide over 1000 pixels gives a pixel of 0.1. A viewport of zero width gives
    // infinity or NaN, which adjustLinePt turns away.
    adjustLinePt(line[0], line[1], hint, fieldWidth() / (r.m_max.x - r.m_min.x));

    (void)renderer->polylineOut(line, 2, false);
    renderer->endDraw();
    (void)renderer->setDrawMode(oldMode);
    return true;
}

// Overwrites point with its device position, so a caller that still needs the world point passes a
// copy. The edges count as inside, and depth is not tested.
bool PvGsViewImpl::_isPtExtInVp(KtGePoint3d &point, long left, long top, long right, long bottom)
{
    point.transformBy(worldToDeviceMatrix());
    return point.x >= double(left) && point.x <= double(right) && point.y >= double(top)
           && point.y <= double(bottom);
}

// Collects, in world coordinates, the extents' corners that fall inside the rectangle. Only the
// first count entries of points belong to this entity: the array is reused and never shrunk, so
// older corners may follow. A null entity or one without extents gives count 0.
void PvGsViewImpl::_tavoCalInVp(KtDbEntity *entity, int &count, KtArray<KtGePoint3d> &points,
                                long left, long top, long right, long bottom)
{
    count = 0;
    KtDbExtents box;
    if (!entity || entity->getGeomExtents(box) != Tavo::eOk)
        return;
    const KtGePoint3d low = box.minPoint();
    const KtGePoint3d high = box.maxPoint();
    const double xs[4] = {low.x, low.x, high.x, high.x};
    const double ys[4] = {low.y, high.y, high.y, low.y};
    for (int corner = 0; corner < 8; ++corner) {
        const KtGePoint3d world(xs[corner % 4], ys[corner % 4], corner < 4 ? low.z : high.z);
        KtGePoint3d device = world;
        if (!_isPtExtInVp(device, left, top, right, bottom))
            continue;
        if (count < points.length())
            points[count] = world;
        else
            (void)points.append(world);
        ++count;
    }
}

bool PvGsViewImpl::CalculateRotateCenter(KtGePoint3d &centre)
{
    const long left = static_cast<long>(m_viewport.m_min.x);
    const long top = static_cast<long>(m_viewport.m_min.y);
    const long right = static_cast<long>(m_viewport.m_max.x);
    const long bottom = static_cast<long>(m_viewport.m_max.y);
    CornerSums sums;
    KtArray<KtGePoint3d> corners;
    auto take = [&](KtDbEntity *entity) {
        int count = 0;
        _tavoCalInVp(entity, count, corners, left, top, right, bottom);
        KtGeVector3d &sum = count == 8 ? sums.whole : sums.partial;
        for (int i = 0; i < count; ++i)
            sum += corners[i].asVector();
        (count == 8 ? sums.wholeCount : sums.partialCount) += count;
    };

    long long selection[2] = {0, 0};
    // A selection set obtained here replaces the shown drawables altogether: if none of its
    // entities has a corner in view, the centre falls back to the target, not to the other
    // drawables.
    if (ktedSSGet(L"_I", nullptr, nullptr, nullptr, selection) == Tavo::RTNORMAL) {
        std::int32_t length = 0;
        if (ktedSSLength(selection, &length) == Tavo::RTNORMAL) {
            for (std::int32_t i = 0; i < length; ++i) {
                long long name[2] = {0, 0};
                KtDbObjectId id;
                if (ktedSSName(selection, i, name) != Tavo::RTNORMAL
                    || ktdbGetObjectId(id, name) != Tavo::eOk)
                    continue;
                KtDbObject *object = nullptr;
                if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk || !object)
                    continue;
                // The cast gives null for an object that is not an entity, which adds no corners;
                // the object is closed either way.
                take(KtDbEntity::cast(object));
                (void)object->close();
            }
        }
        (void)ktedSSFree(selection);
    } else {
        forEachShownDrawable([&take](KtGiDrawable *drawable) {
            if (KtDbEntity *entity = KtDbEntity::cast(drawable))
                take(entity);
        });
    }

    // Boxes wholly in view decide alone: two centred at (0,0,0) and (10,0,0) give 16 corners and
    // the centre (5,0,0). Partly visible ones serve only when there is no whole box, each weighted
    // by its visible corners. The tests also keep the divisors from being zero.
    if (sums.wholeCount != 0)
        centre = KtGePoint3d::kOrigin + sums.whole / sums.wholeCount;
    else if (sums.partialCount != 0)
        centre = KtGePoint3d::kOrigin + sums.partial / sums.partialCount;
    else
        centre = m_target;
    return true;
}
