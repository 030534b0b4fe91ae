// Polygon clip regions: the clipper's polygon set with its vertices rounded beside it.
#include "CGrPolygonRegion.h"

#include "KtGeMatrix3d.h"
#include "KtGePoint3d.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <new>

using EXPORTFUN::gpc_free_polygon;
using EXPORTFUN::gpc_op;
using EXPORTFUN::gpc_point;
using EXPORTFUN::gpc_polygon;
using EXPORTFUN::gpc_polygon_clip;
using EXPORTFUN::gpc_vertex_list;

namespace {

// Tests with an absolute tolerance of 1e-10, both ends included. A NaN difference fails both
// comparisons and counts as not near.
bool regionNear(double a, double b)
{
    const double d = a - b;
    return d >= -1e-10 && d <= 1e-10;
}

// Arrays of the polygon come from the C heap so that the clipper can release them.
template <typename T> T *allocRegionArray(std::size_t count)
{
    // A count of zero gives null here because calloc may itself answer null for zero bytes, which
    // the next test would take for exhausted memory.
    if (count == 0)
        return nullptr;
    // The zero fill matters: hole flags start at 0, and contours not yet filled have a null vertex
    // pointer and a zero count, so a half-built polygon can still be released.
    void *p = std::calloc(count, sizeof(T));
    if (!p)
        throw std::bad_alloc();
    return static_cast<T *>(p);
}

} // namespace

// The box starts inverted, with left and top at INT_MAX and right and bottom at INT_MIN, so that
// the first point compared replaces all four sides.
CGrPolygonRegion::CGrPolygonRegion(CreateRegionType type)
    : m_polygon{0, nullptr, nullptr},
      m_nativeHandle(nullptr),
      m_boxValid(false),
      m_box{INT_MAX, INT_MAX, INT_MIN, INT_MIN},
      m_shapeType(kNoContours),
      m_createKind(type)
{}

CGrPolygonRegion::~CGrPolygonRegion()
{
    gpc_free_polygon(&m_polygon);
}

// Both range tests are negated so that NaN, which fails every comparison, is caught before the
// cast, where converting it would be undefined. NaN comes out as INT_MIN.
LONG CGrPolygonRegion::roundCoordinate(double value)
{
    const double shifted = value + 0.5;
    // Values beyond the 32-bit range (or NaN) have no device point; they are pinned to the range
    // instead of overflowing the conversion.
    if (!(shifted > static_cast<double>(INT_MIN) - 1.0))
        return shifted > 0 ? INT_MAX : INT_MIN;
    if (!(shifted < static_cast<double>(INT_MAX) + 1.0))
        return INT_MAX;
    return static_cast<LONG>(shifted);
}

// Brings polygon, rounded points, counts, box flag and shape type back to empty together, since
// the other methods expect them to agree. The create kind survives, so callers that want another
// kind set it afterwards. It relies on gpc_free_polygon leaving the polygon with no contours,
// which makes a second release harmless.
void CGrPolygonRegion::clear()
{
    m_nativeHandle = nullptr;
    m_points.clear();
    m_counts.clear();
    gpc_free_polygon(&m_polygon);
    m_boxValid = false;
    m_shapeType = kNoContours;
}

void CGrPolygonRegion::setNull()
{
    clear();
}

void CGrPolygonRegion::setCreateType(CreateRegionType type)
{
    m_createKind = type;
}

CreateRegionType CGrPolygonRegion::getCreateType() const
{
    return m_createKind;
}

int CGrPolygonRegion::getType() const
{
    return m_shapeType;
}

// Must run after the contours change, because clip() reads the shape type of its operand to decide
// whether that operand counts. Four vertices all at (0, 0) in one contour give kSinglePoint; a
// single differing vertex leaves kPolygons. The comparison is exact, without tolerance.
void CGrPolygonRegion::checkType()
{
    if (!m_polygon.contours) {
        m_shapeType = kNoContours;
        return;
    }
    m_shapeType = m_polygon.contour_count > 0 ? kPolygons : kNoContours;
    // Several contours stay kPolygons even if each of them has shrunk to a point.
    if (m_polygon.contour_count != 1)
        return;
    const gpc_vertex_list &list = m_polygon.contours[0];
    for (int v = 1; v < list.vertex_count; ++v) {
        if (list.vertices[v].x != list.vertices[0].x || list.vertices[v].y != list.vertices[0].y)
            return;
    }
    m_shapeType = kSinglePoint;
}

// The native kind is judged by its handle, the others by their contours. A region collapsed to one
// point still has a contour and so is not null.
bool CGrPolygonRegion::isNull() const
{
    if (m_createKind != kNativeRegion)
        return !m_polygon.contours || m_polygon.contour_count <= 0;
    return m_nativeHandle == nullptr;
}

// Rebuilds points and counts from the polygon.
void CGrPolygonRegion::appendRounded()
{
    m_points.clear();
    m_counts.clear();
    // A polygon without contours leaves both lists empty, which getRegionBox() and getClipData()
    // take as nothing to report.
    if (!m_polygon.contours)
        return;
    for (int c = 0; c < m_polygon.contour_count; ++c) {
        const gpc_vertex_list &list = m_polygon.contours[c];
        for (int v = 0; v < list.vertex_count; ++v)
            m_points.push_back(tagPOINT{roundCoordinate(list.vertices[v].x),
                                        roundCoordinate(list.vertices[v].y)});
        m_counts.push_back(static_cast<unsigned>(list.vertex_count));
    }
}

// Expects an already cleared region, because it overwrites the polygon's pointers and appends to
// the point lists. The points of all contours lie one after another: with counts 4 and 3, the
// second contour starts at points[4].
void CGrPolygonRegion::fromIntegerPoints(const tagPOINT *points, const unsigned *counts,
                                         unsigned contourCount)
{
    try {
        m_polygon.contour_holes = allocRegionArray<int>(contourCount);
        m_polygon.contours = allocRegionArray<gpc_vertex_list>(contourCount);
        if (contourCount && !m_polygon.contours)
            throw std::bad_alloc();
        // The count is set after both arrays exist, so if either allocation throws, clear() does
        // not walk contours that are not there.
        m_polygon.contour_count = static_cast<int>(contourCount);
        std::size_t k = 0;
        for (unsigned i = 0; i < contourCount; ++i) {
            gpc_vertex_list &list = m_polygon.contours[i];
            list.vertices = allocRegionArray<gpc_point>(counts[i]);
            list.vertex_count = static_cast<int>(counts[i]);
            for (unsigned v = 0; v < counts[i]; ++v, ++k) {
                list.vertices[v] = gpc_point{static_cast<double>(points[k].x),
                                             static_cast<double>(points[k].y)};
                m_points.push_back(points[k]);
            }
            m_counts.push_back(counts[i]);
        }
    } catch (...) {
        // Each block is stored in m_polygon as soon as it is allocated, so clear() can release
        // whatever was built before the failure.
        clear();
        throw;
    }
}

bool CGrPolygonRegion::create(const tagPOINT *points, const unsigned *counts, unsigned contourCount,
                              CreateRegionType type, int)
{
    // The old content goes first, so the points passed in must not be the ones getClipData() lent
    // from this same region.
    clear();
    m_createKind = type;
    // For the native kind the points are not read; the region stays empty and the result is still
    // true.
    if (type == kNativeRegion)
        return true;
    fromIntegerPoints(points, counts, contourCount);
    checkType();
    return true;
}

bool CGrPolygonRegion::create(const tagPOINT *points, unsigned pointCount, CreateRegionType type,
                              int unused)
{
    return create(points, &pointCount, 1, type, unused);
}

bool CGrPolygonRegion::createFromRect(int a, int b, int c, int d, CreateRegionType type, int unused)
{
    // The corners go round the outline, so neighbours share one coordinate: 2, 3, 7, 9 gives
    // (2,3), (2,9), (7,9), (7,3). Another order could make the outline cross itself.
    const tagPOINT corners[4] = {{a, b}, {a, d}, {c, d}, {c, b}};
    return create(corners, 4u, type, unused);
}

bool CGrPolygonRegion::create(const KtGePoint3d *points, const unsigned *counts,
                              unsigned contourCount, CreateRegionType type, int)
{
    clear();
    m_createKind = type;
    try {
        m_polygon.contour_holes = allocRegionArray<int>(contourCount);
        m_polygon.contours = allocRegionArray<gpc_vertex_list>(contourCount);
        m_polygon.contour_count = static_cast<int>(contourCount);
        std::size_t k = 0;
        for (unsigned i = 0; i < contourCount; ++i) {
            gpc_vertex_list &list = m_polygon.contours[i];
            list.vertices = allocRegionArray<gpc_point>(counts[i]);
            list.vertex_count = static_cast<int>(counts[i]);
            for (unsigned v = 0; v < counts[i]; ++v, ++k) {
                // The polygon keeps the unrounded x and y for later clipping and transforming,
                // while the point list gets device coordinates: an x of 2.6 stays 2.6 here and
                // becomes 3 there. The z value is dropped.
                list.vertices[v] = gpc_point{points[k].x, points[k].y};
                m_points.push_back(
                        tagPOINT{roundCoordinate(points[k].x), roundCoordinate(points[k].y)});
            }
            m_counts.push_back(counts[i]);
        }
    } catch (...) {
        clear();
        throw;
    }
    checkType();
    return true;
}

bool CGrPolygonRegion::createFromRect(const KtGePoint3d &p, const KtGePoint3d &q,
                                      CreateRegionType type, int unused)
{
    const KtGePoint3d corners[4] = {KtGePoint3d(p.x, p.y, 0.0), KtGePoint3d(p.x, q.y, 0.0),
                                    KtGePoint3d(q.x, q.y, 0.0), KtGePoint3d(q.x, p.y, 0.0)};
    const unsigned count = 4;
    return create(corners, &count, 1, type, unused);
}

void CGrPolygonRegion::copy(const CGrPolygonRegion &other)
{
    // Without this test, clear() would wipe the source of a self-copy before it was read.
    if (&other == this)
        return;
    clear();
    m_createKind = other.m_createKind;
    // A source without points passes on its create kind and nothing else.
    if (other.m_points.empty())
        return;
    try {
        const int count = std::max(0, other.m_polygon.contour_count);
        const std::size_t n = static_cast<std::size_t>(count);
        m_polygon.contour_holes = allocRegionArray<int>(n);
        m_polygon.contours = allocRegionArray<gpc_vertex_list>(n);
        m_polygon.contour_count = count;
        for (int c = 0; c < count; ++c) {
            const gpc_vertex_list &from = other.m_polygon.contours[c];
            gpc_vertex_list &to = m_polygon.contours[c];
            to.vertices = allocRegionArray<gpc_point>(static_cast<std::size_t>(from.vertex_count));
            to.vertex_count = from.vertex_count;
            // Hole flags are copied too, because the clipper can produce holes; a source without a
            // flag array counts as having none.
            m_polygon.contour_holes[c] =
                    other.m_polygon.contour_holes ? other.m_polygon.contour_holes[c] : 0;
            for (int v = 0; v < from.vertex_count; ++v)
                to.vertices[v] = from.vertices[v];
        }
        appendRounded();
    } catch (...) {
        clear();
        throw;
    }
    m_shapeType = other.m_shapeType;
}

// Replaces this polygon by the result of the operation with the other one. Squares from 0 to 10
// and from 5 to 15 on both axes leave, under kRegionAnd, the square from 5 to 10. Points, counts,
// box and shape type are then derived anew from the result. If either region is of the native
// kind, nothing changes.
void CGrPolygonRegion::clip(const CGrPolygonRegion &other, OperateMode mode)
{
    if (m_createKind == kNativeRegion || other.m_createKind == kNativeRegion)
        return;
    m_nativeHandle = nullptr;
    m_points.clear();
    m_counts.clear();
    m_boxValid = false;
    gpc_polygon result{0, nullptr, nullptr};
    // The clipper does not change the clip polygon it is handed (excluded counts come back).
    auto *otherPolygon = const_cast<gpc_polygon *>(&other.m_polygon);
    try {
        // The mode is cast straight to gpc_op, so the values of OperateMode must stay in step with
        // the clipper's own.
        gpc_polygon_clip(static_cast<gpc_op>(mode), &m_polygon, otherPolygon, &result, false);
    } catch (...) {
        // The point lists are already empty by now, so the polygon is dropped as well rather than
        // left without matching points.
        clear();
        throw;
    }
    if (other.m_shapeType != kNoContours) {
        gpc_free_polygon(&m_polygon);
        // A shallow copy that hands the arrays over to this region; result must not be freed after
        // it.
        m_polygon = result;
    } else {
        // An operand without contours leaves this region's polygon as it was, whatever the mode,
        // so even kRegionAnd with an empty region does not empty this one.
        gpc_free_polygon(&result);
    }
    if (other.m_shapeType != kNoContours && mode == kRegionAnd
        && (!m_polygon.contours || m_polygon.contour_count <= 0)) {
        // Nothing is left: a region that hides everything, but is not null.
        const tagPOINT origin[4] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}};
        // The four equal points make checkType() answer kSinglePoint. isNull() is then false, and
        // a later clip() with this region as operand still takes effect instead of being skipped
        // as empty.
        create(origin, 4u, kPolygonRegion);
    } else {
        try {
            appendRounded();
        } catch (...) {
            clear();
            throw;
        }
    }
    m_boxValid = false;
    checkType();
}

// Works on the rounded points and keeps the result until a change resets m_boxValid. A native or
// empty region yields the inverted box, left greater than right, which is not cached.
void CGrPolygonRegion::getRegionBox(CGrDCRect &box)
{
    if (m_boxValid) {
        box = m_box;
        return;
    }
    box = CGrDCRect{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    if (m_createKind == kNativeRegion || m_points.empty())
        return;
    for (const tagPOINT &p : m_points) {
        box.left = std::min<std::int64_t>(box.left, p.x);
        box.top = std::min<std::int64_t>(box.top, p.y);
        box.right = std::max<std::int64_t>(box.right, p.x);
        box.bottom = std::max<std::int64_t>(box.bottom, p.y);
    }
    m_box = box;
    m_boxValid = true;
}

// Lends the region's own arrays, which the caller must not free and which are good until the
// region is next changed or destroyed. The counts tell how many consecutive points belong to each
// contour.
void CGrPolygonRegion::getClipData(tagPOINT **points, unsigned **counts, unsigned *contourCount)
{
    if (m_points.empty()) {
        *points = nullptr;
        *counts = nullptr;
        *contourCount = 0;
        return;
    }
    *points = m_points.data();
    *counts = m_counts.data();
    *contourCount = static_cast<unsigned>(m_counts.size());
}

// Moves vertices and rounded points in place, with k running through the flat point list in step
// with the contours. Rounding starts from the transformed doubles, so repeated transforms do not
// add up rounding errors. Vertices enter at z 0 and the resulting z is dropped.
CGrPolygonRegion &CGrPolygonRegion::transformBy(const KtGeMatrix3d &matrix)
{
    if (m_createKind != kPolygonRegion || !m_polygon.contours || m_polygon.contour_count <= 0)
        return *this;
    std::size_t k = 0;
    for (std::size_t c = 0;
         c < m_counts.size() && c < static_cast<std::size_t>(m_polygon.contour_count); ++c) {
        gpc_vertex_list &list = m_polygon.contours[c];
        for (int v = 0; v < list.vertex_count; ++v, ++k) {
            KtGePoint3d p(list.vertices[v].x, list.vertices[v].y, 0.0);
            p.transformBy(matrix);
            list.vertices[v] = gpc_point{p.x, p.y};
            if (k < m_points.size())
                m_points[k] = tagPOINT{roundCoordinate(p.x), roundCoordinate(p.y)};
        }
    }
    m_boxValid = false;
    m_nativeHandle = nullptr;
    return *this;
}

// Accepts one contour of four vertices with sides parallel to the axes, whichever direction the
// first side takes. The stored outline must not repeat its first vertex at the end, as five
// vertices fail. Four equal points pass, so the collapsed region that clip() can leave also counts
// as a rectangle.
bool CGrPolygonRegion::isRectangle() const
{
    if (!m_polygon.contours || m_createKind != kPolygonRegion || m_polygon.contour_count != 1
        || m_polygon.contours[0].vertex_count != 4)
        return false;
    const gpc_point *p = m_polygon.contours[0].vertices;
    const gpc_point &a = p[0];
    const gpc_point &b = p[1];
    const gpc_point &c = p[2];
    const gpc_point &d = p[3];
    // This case has the first side horizontal: (2,3), (7,3), (7,9), (2,9). The outline from
    // createFromRect() starts with a vertical side and is matched by the last test.
    if (regionNear(a.x, d.x) && regionNear(a.y, b.y))
        return regionNear(b.x, c.x) && regionNear(c.y, d.y);
    return regionNear(a.y, d.y) && regionNear(a.x, b.x) && regionNear(b.y, c.y)
           && regionNear(c.x, d.x);
}

void *CGrPolygonRegion::getHRGN(int) const
{
    return nullptr;
}

void *CGrPolygonRegion::getHRGNCopy(int) const
{
    return nullptr;
}
