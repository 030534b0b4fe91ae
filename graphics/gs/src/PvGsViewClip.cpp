// The view's clip outline, its virtual boundary and its layer traits.

#include "ITavoViewport.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbFunctions.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLayerTableRecordImp.h"
#include "KtDbSymbolTable.h"
#include "KtDbSystemInternals.h"
#include "KtDbViewport.h"
#include "KtGeTol.h"
#include "KtGiBaseVectorizer.h"
#include "PvGiClipBoundaryBuilder.h"
#include "PvGiLayerTraitsData.h"
#include "PvGrMatrix3d.h"
#include "PvGsDeviceImpl.h"
#include "PvGsEnvironment.h"
#include "PvGsManagerImpl.h"
#include "PvGsViewImpl.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <cwctype>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "CGrPolygonRegion.h"

namespace {

/// What a layer is handed to draw itself for one layout viewport: it draws nothing, names that
/// viewport, and keeps in its traits holder the traits the layer gives there.
class PvClipLayerViewportDraw : public KtGiBaseVectorizer
{
public:
    explicit PvClipLayerViewportDraw(KtDbObjectId viewportId) : m_viewportId(viewportId) {}

    KtDbObjectId viewportObjectId() const override { return m_viewportId; }

private:
    // Null when the view has no connected viewport; initLayerInfoImp then hands this object to no
    // layer.
    KtDbObjectId m_viewportId;
};

/// value rounded half away from zero to a whole device coordinate, held inside the 32-bit
/// range; NaN gives 0.
int pvClipRound(double value)
{
    // Only NaN differs from itself. The test comes first because both range tests below are false
    // for NaN and would let it through to the cast.
    if (!(value == value))
        return 0;
    // The range is tested on the double, before rounding, because the result of lround is narrowed
    // to int: 3e9 stops here as INT_MAX instead of reaching the cast.
    if (value >= 2147483647.0)
        return INT_MAX;
    if (value <= -2147483648.0)
        return INT_MIN;
    // For example, 2.5 gives 3 and -2.5 gives -3.
    return static_cast<int>(std::lround(value));
}

// Lower-cases one character at a time, so the length never changes; null gives an empty string.
// Every name used as a key or compared in this file goes through here, which makes the matching of
// layer and block names blind to case.
std::wstring pvClipLower(const wchar_t *text)
{
    std::wstring lower = text ? text : L"";
    for (wchar_t &c : lower)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return lower;
}

/// The name of a symbol table record in lower case; empty when it has none.
std::wstring pvClipLowerName(const KtDbSymbolTableRecord &record)
{
    const wchar_t *name = nullptr;
    if (record.getName(name) != Tavo::eOk)
        return std::wstring();
    return pvClipLower(name);
}

/// Calls visit with each record of table, open for read, closing it after.
template <class Visit> bool pvClipForEachRecord(KtDbSymbolTable &table, Visit visit)
{
    // False means only that no iterator could be had. A record that does not open is skipped and
    // the walk still counts as done. Each record is closed as soon as visit returns, so a visitor
    // must keep ids or copies and not the record itself.
    KtDbSymbolTableIterator *it = nullptr;
    if (table.newIterator(it) != Tavo::eOk || !it)
        return false;
    for (; !it->done(); it->step()) {
        KtDbSymbolTableRecord *record = nullptr;
        if (it->getRecord(record, KtDb::kForRead) != Tavo::eOk || !record)
            continue;
        visit(*record);
        (void)record->close();
    }
    delete it;
    return true;
}

/// The (block name, layer name) pairs of the external references' layers and the layers of
/// them that take their traits from a drawing's layer of the same role.
struct PvClipXrefLayers
{
    // Keyed by the reference's block name, then the layer's own name inside the external drawing,
    // both in lower case.
    std::map<std::pair<std::wstring, std::wstring>, KtDbObjectId> byName;
    std::vector<KtDbObjectId> defpoints;
    std::vector<KtDbObjectId> zero;
    // Layers whose (block, layer) key was already taken in byName. They keep their layer name,
    // which is later compared with the whole lower-case name of a drawing's layer.
    std::vector<std::pair<std::wstring, KtDbObjectId>> duplicates;
};

} // namespace

// The clip outline.

PvGiClipBoundaryBuilder *PvGsViewImpl::newClipBoundaryBuilder() const
{
    // The caller owns the builder; buildClipBoundary deletes it after the trace.
    return new PvGiClipBoundaryBuilder;
}

// Every change of the outline in this file ends here: the integer overload, removal and
// buildClipBoundary all call it. It checks the contours, returns early when nothing changed,
// stores the points unrounded in device coordinates, and then makes m_clipRegion from rounded
// copies of them.
void PvGsViewImpl::setViewportClipRegion(int contourCount, const int *counts,
                                         const KtGePoint2d *points)
{
    // What is given, as it will be stored: no counts, a negative count or no points mean no
    // outline at all, so that the contours never name points the view does not have.
    std::vector<int> givenCounts;
    // 64 bits wide, so that adding two large int counts cannot overflow before the sum is compared
    // with INT_MAX.
    std::int64_t total = 0;
    if (counts && contourCount > 0) {
        givenCounts.assign(counts, counts + contourCount);
        for (int n : givenCounts) {
            // The total must fit in an int because the stored arrays have int lengths. One bad
            // count rejects the whole outline: -1 makes the next test clear all the counts.
            if (n < 0 || total + n > INT_MAX) {
                total = -1;
                break;
            }
            total += n;
        }
    }
    // Counts that are all zero end here too, so {0, 0} is stored as no contours, while {4, 3} goes
    // on with a total of 7.
    if (total <= 0 || !points) {
        givenCounts.clear();
        total = 0;
    }

    const int storedCount = m_clipContourCounts.length();
    // The comparison is by bytes, so an outline given again unchanged leaves the region alone. The
    // tests for zero lengths keep memcmp away from the pointers of empty arrays.
    if (storedCount == static_cast<int>(givenCounts.size()) && m_clipPoints.length() == total
        && (storedCount == 0
            || std::memcmp(m_clipContourCounts.asArrayPtr(), givenCounts.data(),
                           givenCounts.size() * sizeof(int))
                       == 0)
        && (total == 0
            || std::memcmp(m_clipPoints.asArrayPtr(), points,
                           static_cast<std::size_t>(total) * sizeof(KtGePoint2d))
                       == 0))
        return;

    // The counts come from the local copy and each right side is built in full before it is
    // assigned, so counts and points may both lie in the view's own arrays.
    m_clipContourCounts = PvVector<int>(givenCounts.data(), static_cast<int>(givenCounts.size()));
    m_clipPoints = total > 0 ? PvVector<KtGePoint2d>(points, static_cast<int>(total))
                             : PvVector<KtGePoint2d>();
    // Done before the early return, so that removing the outline also leaves a null region behind.
    m_clipRegion.setNull();
    if (total == 0)
        return;

    // From here on the stored copy: points may be the view's own earlier array.
    points = m_clipPoints.asArrayPtr();
    std::vector<tagPOINT> rounded(static_cast<std::size_t>(total));
    // The extents are taken from the unrounded points, because they are compared with the
    // rectangle below to within 1e-6; rounding could hide or invent a difference of up to half a
    // pixel.
    double minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (std::int64_t i = 0; i < total; ++i) {
        rounded[i].x = pvClipRound(points[i].x);
        rounded[i].y = pvClipRound(points[i].y);
        minX = std::min(minX, points[i].x);
        maxX = std::max(maxX, points[i].x);
        minY = std::min(minY, points[i].y);
        maxY = std::max(maxY, points[i].y);
    }
    // The region calls take unsigned counts. Negative counts were rejected above, so the
    // conversion changes no value.
    const std::vector<unsigned int> unsignedCounts(givenCounts.begin(), givenCounts.end());
    const auto contours = static_cast<unsigned int>(unsignedCounts.size());
    if (m_pDevice)
        (void)m_pDevice->createRegion(&m_clipRegion, rounded.data(), unsignedCounts.data(),
                                      contours, 1);
    else
        (void)m_clipRegion.create(rounded.data(), unsignedCounts.data(), contours, kPolygonRegion,
                                  1);

    // A viewport traced from its clip entity never shows more than its rectangle.
    KtDbViewport *viewport = getViewportByOldId(getDbViewportObjectId(), KtDb::kForRead);
    // With no viewport behind the view, the region stays as the whole outline.
    if (!viewport)
        return;
    if (viewport->nonRectClipEntityId().isValid()) {
        const KtGsDCRectDouble &r = m_viewport;
        // The corners of m_viewport may come in either order, so each side is sorted before use.
        const double left = std::min(r.m_min.x, r.m_max.x);
        const double right = std::max(r.m_min.x, r.m_max.x);
        const double top = std::min(r.m_min.y, r.m_max.y);
        const double bottom = std::max(r.m_min.y, r.m_max.y);
        constexpr double kSide = 1e-6;
        // An outline whose extents match the rectangle on all four sides needs no cut. With a
        // rectangle from 0 to 100, an outline reaching 100.5 differs by 0.5 and is cut.
        if (std::fabs(minX - left) > kSide || std::fabs(maxX - right) > kSide
            || std::fabs(minY - top) > kSide || std::fabs(maxY - bottom) > kSide) {
            CGrPolygonRegion rectangle(kPolygonRegion);
            (void)rectangle.createFromRect(pvClipRound(left), pvClipRound(top), pvClipRound(right),
                                           pvClipRound(bottom), kPolygonRegion, 1);
            // Only the region is cut. m_clipPoints keeps the full outline, so viewportClipRegion
            // still returns it as it was set.
            m_clipRegion.clip(rectangle, kRegionAnd);
        }
    }
    (void)viewport->close();
}

void PvGsViewImpl::setViewportClipRegion(int contourCount, const int *counts,
                                         const KtGsDCPoint *points)
{
    // The integer points are widened to doubles, and the other overload does the checking and
    // storing.
    std::vector<KtGePoint2d> converted;
    if (contourCount >= 1 && counts && points) {
        std::int64_t total = 0;
        // Only positive counts are added, to find how many points may be read. A negative count is
        // still passed on and makes the other overload drop the outline: {4, -1} converts four
        // points and then stores none.
        for (int i = 0; i < contourCount; ++i)
            if (counts[i] > 0)
                total += counts[i];
        // A total too large for an int converts nothing, so null points are passed on and the view
        // ends with no outline.
        if (total > INT_MAX)
            total = 0;
        converted.reserve(static_cast<std::size_t>(total));
        for (std::int64_t i = 0; i < total; ++i)
            converted.emplace_back(points[i].x, points[i].y);
    }
    setViewportClipRegion(contourCount, counts, converted.empty() ? nullptr : converted.data());
}

void PvGsViewImpl::removeViewportClipRegion()
{
    // The cast picks the overload; a bare nullptr would fit both point types and be ambiguous.
    setViewportClipRegion(0, nullptr, static_cast<const KtGePoint2d *>(nullptr));
}

void PvGsViewImpl::viewportClipRegion(PvVector<int> &counts, PvVector<KtGePoint2d> &points) const
{
    counts = m_clipContourCounts;
    points = m_clipPoints;
}

void PvGsViewImpl::viewportClipRegion(PvVector<int> &counts, PvVector<KtGsDCPoint> &points) const
{
    // The counts need no conversion, because each stored point gives exactly one rounded point in
    // the same order.
    counts = m_clipContourCounts;
    // Drops whatever the caller's array held, since the points are appended.
    points.setLogicalLength(0);
    for (const KtGePoint2d &p : m_clipPoints) {
        KtGsDCPoint rounded;
        // The same rounding as for the region, so these points are the ones the region was made
        // from, before any cut to the rectangle.
        rounded.x = pvClipRound(p.x);
        rounded.y = pvClipRound(p.y);
        points.push_back(rounded);
    }
}

CGrPolygonRegion *PvGsViewImpl::getClipRegion()
{
    // The region belongs to the view and is replaced by the next change of outline; it is null
    // while there is no outline.
    return &m_clipRegion;
}

// Gives the view its outline from the viewport's clip entity, either by carrying kept vertices to
// the device again or by tracing the entity. Returns true only when an outline was passed to
// setViewportClipRegion; on false the stored outline is as it was.
bool PvGsViewImpl::buildClipBoundary()
{
    if (tavoWindowId() < 2 || !m_pDevice)
        return false;
    auto *overall = dynamic_cast<PvGsViewImpl *>(m_pDevice->overallView());
    if (!overall)
        return false;
    // The traced points are in paper space, so it is the overall view's matrix, not this view's
    // own, that takes them to the device.
    const KtGeMatrix3d toDevice = overall->worldToDeviceMatrix();

    // Kept vertices are divided into loops by the stored counts. Without an outline there are no
    // such counts, so the vertices are dropped and the entity is traced again.
    if (m_clipContourCounts.isEmpty() || m_clipPoints.isEmpty())
        m_pDevice->setViewClipRgnVertices(this, nullptr, 0);

    // The paper-space vertices kept from an earlier trace only need carrying to the device.
    if (const KtGePoint3d *kept = m_pDevice->getViewClipRgnVertices(this)) {
        // Only the coordinates change on this path; the loops keep their sizes. The kept vertices
        // come without a length and are read up to the number of stored points, so the two must
        // stay in step, as they do when the trace below sets both together.
        const std::vector<int> counts(m_clipContourCounts.begin(), m_clipContourCounts.end());
        std::vector<KtGePoint2d> points;
        points.reserve(static_cast<std::size_t>(m_clipPoints.length()));
        for (int i = 0; i < m_clipPoints.length(); ++i) {
            const KtGePoint3d p = toDevice * kept[i];
            points.emplace_back(p.x, p.y);
        }
        setViewportClipRegion(static_cast<int>(counts.size()), counts.data(), points.data());
        return true;
    }

    KtDbViewport *viewport = getViewportByOldId(getDbViewportObjectId(), KtDb::kForRead);
    if (!viewport)
        return false;
    KtDbObject *entity = nullptr;
    const bool opened = ktdbOpenKtDbObject(entity, viewport->nonRectClipEntityId(), KtDb::kForRead,
                                           nullptr, true)
                                == Tavo::eOk
                        && entity;
    (void)viewport->close();
    // The viewport is already closed here, whether or not the entity opened; from now on only the
    // entity is open, and it is closed after the trace.
    if (!opened)
        return false;

    PvGiClipBoundaryBuilder *builder = newClipBoundaryBuilder();
    bool built = false;
    if (builder) {
        // The view and the database must be set before buildClipBoundary runs on the entity.
        builder->setCurrentGsView(overall);
        KtDbDatabase *database =
                m_pDevice->getManager() ? m_pDevice->getManager()->getDatabase() : nullptr;
        // The manager's database comes first; the entity's own stands in when there is no manager
        // or it has no database.
        builder->context()->setDatabase(database ? database : entity->database());
        built = builder->buildClipBoundary(entity->drawable());

        // A boundary whose sizes do not account for its points is not used.
        const int loops = builder->loopCount;
        std::int64_t total = 0;
        // For example, two loops of 5 and 4 need exactly 9 points. The loop stops at the first
        // negative size, and an inconsistent result leaves the earlier outline in place.
        bool consistent = built && loops > 0 && builder->loopSizes.length() >= loops;
        for (int i = 0; consistent && i < loops; ++i) {
            consistent = builder->loopSizes[i] >= 0;
            total += builder->loopSizes[i];
        }
        consistent = consistent && total == builder->points.length();
        if (consistent) {
            std::vector<KtGePoint2d> points;
            points.reserve(static_cast<std::size_t>(total));
            for (int i = 0; i < builder->points.length(); ++i) {
                const KtGePoint3d p = toDevice * builder->points[i];
                points.emplace_back(p.x, p.y);
            }
            // loopSizes may be longer than the number of loops, so only the leading entries are
            // taken.
            const std::vector<int> sizes(builder->loopSizes.begin(),
                                         builder->loopSizes.begin() + loops);
            setViewportClipRegion(loops, sizes.data(), points.data());
            // The vertices are kept as traced, before toDevice, so that after a zoom or pan of the
            // paper a later call only has to apply the new matrix.
            m_pDevice->setViewClipRgnVertices(this, builder->points.asArrayPtr(),
                                              builder->points.length());
        } else {
            built = false;
        }
    }
    (void)entity->close();
    delete builder;
    return built;
}

// Even-odd test with a ray running from the point towards larger x: each edge crossed flips the
// answer. No polygon or no points gives false.
bool PvGsViewImpl::isInside(const KtGePoint2d *polygon, int count, const KtGePoint2d &point)
{
    if (!polygon || count < 1)
        return false;
    // Half-open crossings: an edge counts when it has one end strictly above the ray and one
    // not, so a vertex on the ray is counted once, and a zero-length edge (the repeated
    // closing point of a traced loop) bounds nothing and never counts.
    bool inside = false;
    for (int i = 0; i < count; ++i) {
        const KtGePoint2d &a = polygon[i];
        // The index wraps, so the last point joins the first and a polygon need not repeat its
        // starting point.
        const KtGePoint2d &b = polygon[(i + 1) % count];
        if ((a.y > point.y) == (b.y > point.y))
            continue;
        // The test above lets through only edges whose ends differ in y, so the divisor is never
        // zero. For the square from (0, 0) to (10, 10) and the point (5, 5), the right side gives
        // x = 10 and counts, the left gives x = 0 and does not: one crossing, inside.
        const double x = a.x + (point.y - a.y) * (b.x - a.x) / (b.y - a.y);
        // The comparison is strict, so a point exactly on the left side of that square is inside
        // and one on its right side is outside. Shapes that share a side therefore do not both
        // claim a point on it.
        if (x > point.x)
            inside = !inside;
    }
    return inside;
}

// The point is in device coordinates, like the stored outline and m_viewport. An outline, when
// there is one, decides alone; the rectangle is used only without one.
bool PvGsViewImpl::pointInViewport(const KtGePoint2d &point) const
{
    const int contours = m_clipContourCounts.length();
    if (contours > 0) {
        int containing = 0;
        int start = 0;
        for (int i = 0; i < contours; ++i) {
            const int n = m_clipContourCounts[i];
            // Stops before reading past the stored points if the counts ask for more than there
            // are.
            if (n < 0 || start + n > m_clipPoints.length())
                break;
            if (isInside(m_clipPoints.asArrayPtr() + start, n, point))
                ++containing;
            start += n;
        }
        // A contour inside another cuts a hole: a point within both is contained twice and lies
        // outside, while one between them is contained once and lies inside.
        return containing % 2 == 1;
    }
    const KtGsDCRectDouble &r = m_viewport;
    // All four edges of the rectangle belong to the viewport.
    return point.x >= std::min(r.m_min.x, r.m_max.x) && point.x <= std::max(r.m_min.x, r.m_max.x)
           && point.y >= std::min(r.m_min.y, r.m_max.y)
           && point.y <= std::max(r.m_min.y, r.m_max.y);
}

// The virtual boundary.

void PvGsViewImpl::recalVirtualBoundary()
{
    // Without a device or a manager, the boundary and its flags stay as they were.
    if (!m_pDevice)
        return;
    PvGsManagerImpl *manager = m_pDevice->getManager();
    if (!manager)
        return;

    // 1. The visible field in the 2D regular plane, and the resolution of the boundary.
    const PvGrMatrix3d toPlane(wcsTo2dRpMatrix());
    // Read from right to left: device to world by the inverse, then world to the plane.
    const PvGrMatrix3d deviceToPlane = toPlane * PvGrMatrix3d(worldToDeviceMatrix().inverse());
    const KtGsDCRectDouble &r = m_viewport;
    KtGePoint3d low(r.m_min.x, r.m_min.y, 0.0);
    KtGePoint3d high(r.m_max.x, r.m_max.y, 0.0);
    // Replaces both corners in place, so from here on low and high bound the visible field in
    // plane coordinates.
    PvGrGetPlanarBoundary(deviceToPlane, low, high);
    const KtGePoint3d centre((low.x + high.x) / 2.0, (low.y + high.y) / 2.0, 0.0);
    // A view without a rectangle yet counts as one pixel, so that nothing divides by zero.
    const double side = std::max(
            1.0, std::max(std::fabs(r.m_max.x - r.m_min.x), std::fabs(r.m_max.y - r.m_min.y)));
    // With a longer side of 1024 pixels this is 2^30 / 2^10 = 1048576 units for each pixel.
    const double unitsPerPixel = 1073741824.0 / side; // 2^30 device units over the view

    // 2, 3. The environment and the viewport.
    const double keptViewSize = m_virtualViewSize;
    m_virtualViewSize = 1024.0;
    const PvGsEnvironment *environment = m_pDevice->environment();
    bool locked = false;
    // Whether the drawing's extents lie within the visible field.
    bool extentsInField = false;
    const KtDbObjectId viewportId = getDbViewportObjectId();
    if (viewportId.isValid()) {
        KtGiDrawable *drawable = PvGsManagerImpl::getInterface(
                static_cast<std::uint64_t>(
                        reinterpret_cast<std::uintptr_t>(static_cast<KtDbStub *>(viewportId))),
                false);
        // A drawable that is not a viewport leaves locked false and the window ids untouched.
        if (const KtDbViewport *viewport = KtDbViewport::cast(drawable)) {
            locked = viewport->isLocked();
            const int number = viewport->number();
            // Only a positive number replaces the window ids the view already has.
            if (number > 0) {
                m_windowId = static_cast<unsigned short>(number);
                m_clientViewInfo.tavoWindowId = number;
            }
        }
        // Every drawable obtained above is released, including one that turned out not to be a
        // viewport.
        if (drawable)
            PvGsManagerImpl::releaseInterface(drawable);
    }
    m_allEntInRegenBoundary = false;

    // A view that drew its visible field alone regenerates within the boundary it has, while
    // the plane is the same and the field lies inside it: what it draws then is what a first
    // regeneration of that boundary drew. The drawing's extents are known now.
    KtDbDatabase *database = manager->getDatabase();
    // The comparisons are strict, so a field that touches the boundary causes a new one. A pending
    // request to narrow also rules this path out, since it needs a boundary worked out afresh.
    if (m_boundaryNarrowed && !m_narrowNextBoundary && toPlane.m_matrix.isEqualTo(m_narrowedPlane)
        && low.x > m_virtualMin.x && low.y > m_virtualMin.y && high.x < m_virtualMax.x
        && high.y < m_virtualMax.y) {
        // Cleared here, so one narrowed regeneration allows this reuse only once.
        m_boundaryNarrowed = false;
        m_virtualViewSize = keptViewSize;
        if (database) {
            KtGePoint3d extMin = database->extmin();
            KtGePoint3d extMax = database->extmax();
            // Brings the extents into the plane, where they can be compared directly with
            // m_virtualMin and m_virtualMax.
            PvGrGetPlanarBoundary(toPlane, extMin, extMax);
            m_allEntInRegenBoundary = extMin.x > m_virtualMin.x && extMin.y > m_virtualMin.y
                                      && extMax.x < m_virtualMax.x && extMax.y < m_virtualMax.y;
        }
        return;
    }

    // 4. The size factor.
    const double width = fieldWidth();
    const double height = fieldHeight();
    // Used as it is when there is no database or the field has no size.
    double factor = 8.0;
    const bool otherViewportCurrent = environment && environment->tileMode == 0
                                      && tavoWindowId() >= 2
                                      && environment->currentViewport != tavoWindowId();
    if (locked || otherViewportCurrent) {
        // With a side of 1000 pixels the factor is 1.002, which makes 1002 pixels, one more at
        // each end.
        factor = 1.0 + 2.0 / side; // one pixel beyond the visible field
    } else if (database && width > 0.0 && height > 0.0) {
        const bool paper = viewingSpace() == 1;
        KtGePoint3d extMin = paper ? database->pextmin() : database->extmin();
        KtGePoint3d extMax = paper ? database->pextmax() : database->extmax();
        PvGrGetPlanarBoundary(toPlane, extMin, extMax);
        // The boundary is centred on the view, so what counts is the farther of the two extents on
        // each axis. With the centre at 0 and extents from -50 to 300, dx is 300; a field 100 wide
        // then needs a factor of 6.
        const double dx = std::max(std::fabs(extMin.x - centre.x), std::fabs(extMax.x - centre.x));
        const double dy = std::max(std::fabs(extMin.y - centre.y), std::fabs(extMax.y - centre.y));
        factor = std::max(2.0 * dx / width, 2.0 * dy / height);
        m_allEntInRegenBoundary = true;
        // Written as a negation so that a NaN factor is caught as well.
        if (!(factor <= 8192.0)) {
            // Extents far beyond the view: a moderate boundary, the rest regenerates on demand.
            factor = 512.0;
            m_allEntInRegenBoundary = false;
        } else if (factor > 1024.0) {
            // Between 1024 and 8192, eight times the factor would pass the limit of 8192, so the
            // limit itself is used. The extents still fit, because the factor needed is no larger.
            factor = 8192.0;
        } else if (factor < 1.0) {
            extentsInField = true;
            // Everything is already visible; the boundary still gets room around the field to pan
            // and zoom out in.
            factor = 8.0;
        } else {
            // The needed factor lies between 1 and 1024 here, so the result lies between 8 and
            // 8192: the 6 from the example above becomes 48.
            factor *= 8.0;
        }
    }

    // 5. The boundary.
    m_virtualViewSize = factor;
    // A factor of 8 and a field 100 wide give a half width of 400, so the boundary is 800 wide
    // around the centre.
    const KtGeVector3d half(factor * width / 2.0, factor * height / 2.0, 0.0);
    m_virtualMin = centre - half;
    m_virtualMax = centre + half;

    // 6. The field may not shrink below what the boundary's coordinates can resolve.
    const double largest = std::max({std::fabs(m_virtualMin.x), std::fabs(m_virtualMin.y),
                                     std::fabs(m_virtualMax.x), std::fabs(m_virtualMax.y)});
    // This allows each pixel of height 2^-48 of the largest coordinate. A double has 53
    // significant bits, so that leaves at least 16 representable steps for each pixel even at the
    // far edge of the boundary.
    m_minimumZoomField = std::fabs(r.m_max.y - r.m_min.y) * largest * std::ldexp(1.0, -48);
    // The second limit is the size of one boundary unit. A field 100 high, a factor of 8 and
    // 1048576 units for each pixel give 800 / 1048576, about 0.00076; the larger limit holds.
    m_minimumZoomField = std::max(m_minimumZoomField, height * factor / unitsPerPixel);

    // A first regeneration asked to draw the visible field alone culls against the field and a
    // margin on each side, the boundary staying as it is.
    const bool narrow = m_narrowNextBoundary;
    // The request is used up by this calculation even if the conditions below refuse it.
    m_narrowNextBoundary = false;
    m_boundaryNarrowed = false;
    const double pixelsWide = std::fabs(r.m_max.x - r.m_min.x);
    const double pixelsHigh = std::fabs(r.m_max.y - r.m_min.y);
    // A locked or non-current viewport already has a boundary only one pixel beyond its field, and
    // a field that holds all the extents leaves nothing outside to cull. The pixel sizes must be
    // at least 1 because the margin divides by them.
    if (narrow && !locked && !otherViewportCurrent && !extentsInField && !isPerspective()
        && environment && environment->tileMode != 0 && pixelsWide >= 1.0 && pixelsHigh >= 1.0) {
        // Turns the margin from pixels into plane units: a field 200 units wide over 1000 pixels
        // makes each margin pixel 0.2 units.
        const KtGeVector3d margin(kNarrowMarginPixels * (high.x - low.x) / pixelsWide,
                                  kNarrowMarginPixels * (high.y - low.y) / pixelsHigh, 0.0);
        const KtGePoint3d narrowMin = low - margin;
        const KtGePoint3d narrowMax = high + margin;
        // The narrowed box must lie strictly inside the full boundary; otherwise it would save
        // nothing and the full boundary is used.
        if (narrowMin.x > m_virtualMin.x && narrowMin.y > m_virtualMin.y
            && narrowMax.x < m_virtualMax.x && narrowMax.y < m_virtualMax.y) {
            m_narrowMin = KtGePoint3d(narrowMin.x, narrowMin.y, 0.0);
            m_narrowMax = KtGePoint3d(narrowMax.x, narrowMax.y, 0.0);
            // Remembered so that the next calculation can tell whether the plane is still the same
            // before it reuses the boundary.
            m_narrowedPlane = toPlane.m_matrix;
            m_boundaryNarrowed = true;
        }
    }
}

void PvGsViewImpl::widenBoundary()
{
    // Only marks the cache invalid, and only after a narrowed regeneration. m_boundaryNarrowed
    // stays set so that the next recalVirtualBoundary can find and keep the full boundary.
    if (m_boundaryNarrowed)
        m_viewFlags |= kCacheInvalidFlag;
}

double PvGsViewImpl::getVirtualViewSize() const
{
    // How many times larger the boundary is than the visible field, as last worked out by
    // recalVirtualBoundary.
    return m_virtualViewSize;
}

bool PvGsViewImpl::getVirtualBoundary(KtGePoint3d &minPoint, KtGePoint3d &maxPoint) const
{
    // These are the full bounds in the 2D regular plane, even while a narrowed box is in use.
    minPoint = m_virtualMin;
    maxPoint = m_virtualMax;
    return true;
}

bool PvGsViewImpl::isAllEntInRegenBoundary() const
{
    // False can also mean that the extents were not measured, as for a locked viewport.
    return m_allEntInRegenBoundary;
}

// The layer traits.

PvGsViewLayerInfo::~PvGsViewLayerInfo()
{
    clearLayerTraits();
}

// One traits object may stand under several layer ids, because a drawing's layer lends its own to
// external layers. Deleting through ownedTraits, which lists each object once, avoids deleting it
// twice; the map must be emptied as well, since its pointers are dead afterwards.
void PvGsViewLayerInfo::clearLayerTraits()
{
    for (PvGiLayerTraitsData *traits : ownedTraits)
        delete traits;
    ownedTraits.clear();
    layerTraits.clear();
}

// Returns null for a layer without an entry. The view owns the result, which lasts only until the
// layer info is next filled.
const PvGiLayerTraitsData *PvGsViewImpl::getLayerTraits(KtDbObjectId layerId) const
{
    const auto it = m_layerInfo.layerTraits.find(layerId);
    return it == m_layerInfo.layerTraits.end() ? nullptr : it->second;
}

void PvGsViewImpl::createDefaultLayerTraits(KtDbObjectId layerId)
{
    auto *traits = new PvGiLayerTraitsData;
    m_layerInfo.ownedTraits.push_back(traits);
    // Takes the place of any traits the layer had. The earlier object stays in ownedTraits until
    // the next clearing, since other layer ids may still point to it.
    m_layerInfo.layerTraits[layerId] = traits;
}

bool PvGsViewImpl::isLayerZero(KtDbObjectId id) const
{
    if (id.isNull())
        return false;
    // The ids include layer zero of each loaded external reference, not just that of the drawing
    // itself.
    return m_layerInfo.layerZeroIds.count(id) != 0;
}

void PvGsViewImpl::rebuildLayerInfo()
{
    // Only sets the mark; the traits stay in use until initLayerInfo runs and clears it.
    m_layerInfo.needRebuild = true;
}

bool PvGsViewImpl::initLayerInfo(KtDbDatabase *database)
{
    m_layerInfo.clearLayerTraits();
    m_layerInfo.layerZeroIds.clear();
    // Without a viewport object the database argument is not used; the databases are found through
    // the drawables the view shows.
    if (m_pViewport)
        (void)initLayerInfoImp(database);
    else
        initLayerInfoForUserView();
    m_layerInfo.needRebuild = false;
    return true;
}

void PvGsViewImpl::collectDatabase(std::vector<KtDbDatabase *> &databases) const
{
    for (const ScreenGraphPair &pair : m_screenGraphs) {
        KtGiDrawable *drawable = pair.drawable;
        // A drawable without a valid id has no database object to open.
        if (!drawable || !drawable->id().isValid())
            continue;
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, drawable->id(), KtDb::kForRead, KtDbBlockTableRecord::desc())
                    != Tavo::eOk
            || !object)
            continue;
        KtDbDatabase *database = object->database();
        (void)object->close();
        // Adds each database once, in order of first appearance, and keeps what the caller's list
        // already held.
        if (database && std::find(databases.begin(), databases.end(), database) == databases.end())
            databases.push_back(database);
    }
}

void PvGsViewImpl::initLayerInfoForUserView()
{
    std::vector<KtDbDatabase *> databases;
    collectDatabase(databases);
    // All the databases fill the same tables, which initLayerInfo emptied beforehand, so the
    // entries add up.
    for (KtDbDatabase *database : databases)
        (void)initLayerInfoImp(database);
}

bool PvGsViewImpl::initLayerInfoImp(KtDbDatabase *database)
{
    if (!database)
        return false;
    // Only the key matters, since isLayerZero just asks whether the id is present.
    m_layerInfo.layerZeroIds[database->layerZero()] = 0;

    // The layers of the loaded external references, by block and layer name.
    PvClipXrefLayers xref;
    KtDbBlockTable *blocks = nullptr;
    if (database->getBlockTable(blocks, KtDb::kForRead) != Tavo::eOk || !blocks)
        return false;
    std::vector<std::pair<std::wstring, KtDbDatabase *>> references;
    const bool walked = pvClipForEachRecord(*blocks, [&](KtDbSymbolTableRecord &record) {
        auto *block = KtDbBlockTableRecord::cast(&record);
        // Ordinary blocks and unloaded references have no external layers to match.
        if (!block || block->xrefStatus() == KtDb::kXrefNone
            || block->xrefStatus() == KtDb::kXrefUnloaded)
            return;
        // Only the name and the database are noted here, so the external layer tables are opened
        // after the block table is closed.
        if (KtDbDatabase *external = block->xrefDatabase(false))
            references.emplace_back(pvClipLowerName(record), external);
    });
    (void)blocks->close();
    if (!walked)
        return false;

    std::vector<KtDbDatabase *> seen;
    for (const auto &reference : references) {
        KtDbDatabase *external = reference.second;
        // Done before the check for repeats; adding the same id again changes nothing.
        m_layerInfo.layerZeroIds[external->layerZero()] = 0;
        // A drawing referenced under two block names is walked once, so its layers are filed under
        // the first name only.
        if (std::find(seen.begin(), seen.end(), external) != seen.end())
            continue;
        seen.push_back(external);
        KtDbLayerTable *layers = nullptr;
        if (external->getLayerTable(layers, KtDb::kForRead) != Tavo::eOk || !layers)
            continue;
        (void)pvClipForEachRecord(*layers, [&](KtDbSymbolTableRecord &record) {
            const std::wstring name = pvClipLowerName(record);
            const KtDbObjectId id = record.objectId();
            // These two names are kept apart because each external drawing can have its own; all
            // of them take their traits from the one layer of that name in the drawing.
            if (name == L"defpoints") {
                xref.defpoints.push_back(id);
            } else if (name == L"0") {
                xref.zero.push_back(id);
            } else {
                // Layer Walls of the reference Plan is filed as ("plan", "walls").
                const auto key = std::make_pair(reference.first, name);
                if (xref.byName.count(key))
                    xref.duplicates.emplace_back(name, id);
                else
                    xref.byName[key] = id;
            }
        });
        (void)layers->close();
    }

    // A layer may look different in the layout viewport the view shows: its colour, linetype,
    // lineweight, plot style and transparency may each be its own there.
    KtDbObjectId viewportId;
    // The viewport is opened just to learn its id and closed again before the layers are walked.
    if (KtDbViewport *viewport = getConnectedViewport()) {
        viewportId = viewport->objectId();
        (void)viewport->close();
    }
    PvClipLayerViewportDraw viewportDraw(viewportId);

    // The drawing's layers; each lends its record to the external layers it stands for.
    KtDbLayerTable *layers = nullptr;
    if (database->getLayerTable(layers, KtDb::kForRead) != Tavo::eOk || !layers)
        return false;
    const bool listed = pvClipForEachRecord(*layers, [&](KtDbSymbolTableRecord &record) {
        auto *layer = KtDbLayerTableRecord::cast(&record);
        if (!layer)
            return;
        const std::wstring h = pvClipLowerName(record);
        KtDbObjectId external;
        // A layer named Plan|Walls splits at the bar into block "plan" and layer "walls". A name
        // without a bar leaves external null.
        const std::size_t bar = h.find(L'|');
        if (bar != std::wstring::npos) {
            const std::wstring block = h.substr(0, bar);
            // Tries the full name first, as in ("plan", "plan|walls"), and then the part after the
            // bar, ("plan", "walls").
            auto found = xref.byName.find(std::make_pair(block, h));
            if (found == xref.byName.end())
                found = xref.byName.find(std::make_pair(block, h.substr(bar + 1)));
            if (found != xref.byName.end())
                external = found->second;
        }

        auto *traits = new PvGiLayerTraitsData;
        // Listed as owned at once; the map entries made further down only borrow it.
        m_layerInfo.ownedTraits.push_back(traits);
        traits->flags = 0;
        if (layer->isFrozen())
            traits->flags |= PvGiLayerTraitsData::kFrozen;
        if (layer->isOff())
            traits->flags |= PvGiLayerTraitsData::kOff;
        if (layer->isPlottable())
            traits->flags |= PvGiLayerTraitsData::kPlottable;
        if (layer->isLocked())
            traits->flags |= PvGiLayerTraitsData::kLocked;
        traits->lineweight = static_cast<int>(layer->lineWeight());
        traits->color = layer->entityColor();
        traits->linetypeId = layer->linetypeObjectId();
        traits->plotStyleNameId = layer->plotStyleNameId();
        // A layer answers false from worldDraw when it has overrides for some viewport; it then
        // gives the traits of this one through viewportDraw.
        if (!viewportId.isNull() && !layer->worldDraw(&viewportDraw)) {
            // The values given for this viewport replace the general ones set above; the flags are
            // left alone.
            layer->viewportDraw(&viewportDraw);
            const KtGiSubEntityTraits &drawn = viewportDraw.subEntityTraits();
            traits->color = drawn.trueColor();
            traits->linetypeId = drawn.lineTypeId();
            traits->lineweight = static_cast<int>(drawn.lineWeight());
            (void)drawn.getPlotStyleNameId(traits->plotStyleNameId);
        }
        bool isOverride = false;
        const auto *layerImp = static_cast<const KtDbLayerTableRecordImp *>(
                KtDbSystemInternals::getImpObject(layer));
        // Transparency does not come through the drawing above, so the value for the viewport is
        // asked of the implementation object.
        const KtCmTransparency transparency =
                viewportId.isNull() || !layerImp ? layer->transparency()
                                                 : layerImp->transparency(viewportId, isOverride);
        // Any other kind of transparency leaves alpha at the value a new traits object starts
        // with.
        if (transparency.isByAlpha())
            traits->alpha = transparency.alpha();
        const wchar_t *name = nullptr;
        // Stored with its original spelling, unlike h, which is only for matching.
        if (layer->getName(name) == Tavo::eOk && name)
            traits->name = name;

        if (h == L"defpoints")
            for (const KtDbObjectId &id : xref.defpoints)
                m_layerInfo.layerTraits[id] = traits;
        if (h == L"0")
            for (const KtDbObjectId &id : xref.zero)
                m_layerInfo.layerTraits[id] = traits;
        // From here the layer and its external counterpart share one traits object, so a flag
        // changed through either id shows under both.
        m_layerInfo.layerTraits[layer->objectId()] = traits;
        if (!external.isNull())
            m_layerInfo.layerTraits[external] = traits;
        for (const auto &duplicate : xref.duplicates)
            if (duplicate.first == h)
                m_layerInfo.layerTraits[duplicate.second] = traits;
    });
    (void)layers->close();
    // Tested after the table is closed, so that no path leaves it open.
    if (!listed)
        return false;

    // The layers frozen in this view's viewport only.
    if (KtDbViewport *viewport = getConnectedViewport()) {
        KtArray<KtDbObjectId> frozen;
        if (viewport->getFrozenLayerList(frozen) == Tavo::eOk)
            for (int i = 0; i < frozen.length(); ++i) {
                // Must follow the walk over the layers, because only ids that already have an
                // entry can be marked.
                const auto it = m_layerInfo.layerTraits.find(frozen[i]);
                if (it != m_layerInfo.layerTraits.end())
                    it->second->flags |= PvGiLayerTraitsData::kFrozen;
            }
        (void)viewport->close();
    }
    return true;
}

// Layers frozen in the view's viewport.

void PvGsViewImpl::freezeLayer(KtDbObjectId layerId)
{
    setLayerFrozenInViewport(layerId, true);
}

void PvGsViewImpl::thawLayer(KtDbObjectId layerId)
{
    setLayerFrozenInViewport(layerId, false);
}

// Changes the viewport and the view's copy of the traits together, so the new state shows without
// filling the layer info again. Does nothing for window id 0 or when the viewport cannot be opened
// for write.
void PvGsViewImpl::setLayerFrozenInViewport(KtDbObjectId layerId, bool frozen)
{
    if (tavoWindowId() == 0)
        return;
    KtDbViewport *viewport = getViewportByOldId(getDbViewportObjectId(), KtDb::kForWrite);
    if (!viewport)
        return;
    KtArray<KtDbObjectId> layers;
    layers.append(layerId);
    if (frozen)
        (void)viewport->freezeLayersInViewport(layers);
    else
        (void)viewport->thawLayersInViewport(layers);
    // A layer without an entry is changed in the viewport only.
    const auto it = m_layerInfo.layerTraits.find(layerId);
    if (it != m_layerInfo.layerTraits.end()) {
        if (frozen)
            it->second->flags |= PvGiLayerTraitsData::kFrozen;
        else
            it->second->flags &= ~PvGiLayerTraitsData::kFrozen;
    }
    (void)viewport->close();
}

void PvGsViewImpl::clearFrozenLayers()
{
    if (tavoWindowId() == 0)
        return;
    KtDbViewport *viewport = getViewportByOldId(getDbViewportObjectId(), KtDb::kForWrite);
    if (!viewport)
        return;
    KtArray<KtDbObjectId> frozen;
    // The list has to be read before the layers are thawed, because afterwards it no longer tells
    // which traits to update.
    if (viewport->getFrozenLayerList(frozen) == Tavo::eOk)
        for (int i = 0; i < frozen.length(); ++i) {
            const auto it = m_layerInfo.layerTraits.find(frozen[i]);
            if (it != m_layerInfo.layerTraits.end())
                it->second->flags &= ~PvGiLayerTraitsData::kFrozen;
        }
    (void)viewport->thawAllLayersInViewport();
    (void)viewport->close();
}

// Null for window id 0 or when the viewport does not open. Otherwise the viewport is open for read
// and the caller must close it.
KtDbViewport *PvGsViewImpl::getConnectedViewport() const
{
    if (tavoWindowId() == 0)
        return nullptr;
    return getViewportByOldId(getDbViewportObjectId(), KtDb::kForRead);
}

// Null for a null id, a failed open or an object that is not a viewport. Otherwise the viewport is
// open in the given mode and the caller must close it.
KtDbViewport *PvGsViewImpl::getViewportByOldId(KtDbObjectId id, KtDb::OpenMode mode)
{
    if (id.isNull())
        return nullptr;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, mode, KtDbViewport::desc()) != Tavo::eOk || !object)
        return nullptr;
    return KtDbViewport::cast(object);
}

// Works like getViewportByOldId but accepts an object of any class; here too the caller closes
// what it gets.
KtDbObject *PvGsViewImpl::getVpObjectByOldId(KtDbObjectId id, KtDb::OpenMode mode)
{
    if (id.isNull())
        return nullptr;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, mode, nullptr) != Tavo::eOk)
        return nullptr;
    return object;
}
