#pragma once

// The per-form arithmetic behind the point, line, polyline and polygon records: how a world
// point is stored, how a stored point is transformed and measured, which hit test and which
// renderer entries it takes.

#include "ITavoGrRenderer.h"
#include "KtGeExtents3d.h"
#include "KtGePoint3d.h"
#include "PvDoDrawInfo.h"
#include "PvDoHitTest.h"
#include "PvDoPolyline2dLongRecord.h"
#include "PvDoSelectorLink.h"
#include "PvGrMatrix3d.h"
#include "PvGrPoint2d.h"
#include "PvGsEnvironment.h"
#include "PvGsViewImpl.h"
#include "PvHeap.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <type_traits>

/// 32-bit integers in drawing space, rounded when stored and after every transform.
struct PvDoLongForm
{
    using Point = PvGrPoint2d<int>;
    using Selection = PvDoRecordSelection<int, PvGrPoint2d<int>>;

    static Point store(const KtGePoint3d &p)
    {
        return {pvDoRoundToLong(p.x), pvDoRoundToLong(p.y)};
    }

    static Point mapped(const PvGrMatrix3d &m, const Point &p)
    {
        const PvGrPoint2d<double> q = m * PvGrPoint2d<double>{double(p.x), double(p.y)};
        return {pvDoRoundToLong(q.x), pvDoRoundToLong(q.y)};
    }

    static KtGePoint3d extentPoint(const PvGrMatrix3d &m, const Point &p)
    {
        const Point q = mapped(m, p);
        return KtGePoint3d(q.x, q.y, 0.0);
    }
};

/// Doubles in drawing space, used unchanged.
struct PvDoDoubleForm
{
    using Point = PvGrPoint2d<double>;
    using Selection = PvDoRecordSelection<double, PvGrPoint2d<double>>;

    static Point store(const KtGePoint3d &p) { return {p.x, p.y}; }

    static Point mapped(const PvGrMatrix3d &m, const Point &p) { return m * p; }

    static KtGePoint3d extentPoint(const PvGrMatrix3d &m, const Point &p)
    {
        const Point q = m * p;
        return KtGePoint3d(q.x, q.y, 0.0);
    }
};

/// World points, transformed with the projective division.
struct PvDo3dForm
{
    using Point = KtGePoint3d;
    using Selection = PvDoRecordSelection<double, KtGePoint3d>;

    static Point store(const KtGePoint3d &p) { return p; }

    static Point mapped(const PvGrMatrix3d &m, const Point &p) { return m * p; }

    static KtGePoint3d extentPoint(const PvGrMatrix3d &m, const Point &p) { return m * p; }
};

namespace PvDoPointRecordOps {

template <class Form>
void transform(typename Form::Point *points, unsigned int count, const PvGrMatrix3d &m)
{
    for (unsigned int i = 0; i < count; ++i)
        points[i] = Form::mapped(m, points[i]);
}

template <class Form>
void grow(KtGeExtents3d &ext, const typename Form::Point *points, unsigned int count,
          const PvGrMatrix3d &m)
{
    if constexpr (std::is_same<Form, PvDoLongForm>::value) {
        // Under the identity each coordinate is rounded on its own, and the rounding never
        // reverses an order: the box is that of the extreme coordinates rounded, two points
        // added instead of all of them (the first paint measures every record so).
        if (m.classBits() == 0 && count > 0) {
            int lowX = points[0].x, highX = lowX, lowY = points[0].y, highY = lowY;
            for (unsigned int i = 1; i < count; ++i) {
                lowX = std::min(lowX, points[i].x);
                highX = std::max(highX, points[i].x);
                lowY = std::min(lowY, points[i].y);
                highY = std::max(highY, points[i].y);
            }
            ext.addPoint(Form::extentPoint(m, {lowX, lowY}));
            ext.addPoint(Form::extentPoint(m, {highX, highY}));
            return;
        }
    }
    for (unsigned int i = 0; i < count; ++i)
        ext.addPoint(Form::extentPoint(m, points[i]));
}

template <class Form>
bool select(const PvDoSelectorLink &link, const PvGrMatrix3d &m, const typename Form::Point *points,
            unsigned int count, long long &marker)
{
    marker = 0;
    return Form::Selection::selectPolylineRecordHelper(link, m, points, int(count));
}

// A record's points come from the heap its record comes from: a regeneration makes a point
// array for nearly every record, and the C library's heap would take each in fresh small pages
// with a header of its own.
template <class Point> Point *allocatePoints(unsigned int count)
{
    static_assert(std::is_trivially_copyable<Point>::value
                          && std::is_trivially_destructible<Point>::value,
                  "points are kept as plain storage");
    void *raw = _pvMalloc(std::size_t(count ? count : 1) * sizeof(Point));
    if (!raw)
        throw std::bad_alloc();
    return static_cast<Point *>(raw);
}

/// Frees an array of storeAll or duplicate; null is ignored.
template <class Point> void releasePoints(Point *points)
{
    _pvFree(points);
}

/// A new array holding count stored forms of points; the caller frees it with releasePoints.
template <class Form> typename Form::Point *storeAll(const KtGePoint3d *points, unsigned int count)
{
    using Point = typename Form::Point;
    Point *out = allocatePoints<Point>(count);
    for (unsigned int i = 0; i < count; ++i)
        new (out + i) Point(Form::store(points[i]));
    return out;
}

/// A new array holding count copies of points, freed with releasePoints; null for none.
template <class Form>
typename Form::Point *duplicate(const typename Form::Point *points, unsigned int count)
{
    using Point = typename Form::Point;
    if (!points || count == 0)
        return nullptr;
    Point *out = allocatePoints<Point>(count);
    for (unsigned int i = 0; i < count; ++i)
        new (out + i) Point(points[i]);
    return out;
}

/// Whether a polygon is drawn as its outline instead of filled: while highlighting over an
/// outline-on-background environment, when the brush has the background's colour; otherwise
/// while a pan or zoom runs with hatches hidden during it.
bool polygonAsOutline(PvDoDrawInfo &drawInfo, ITavoGrRenderer &renderer);

/// A polygon's hit test: never with flag 4; otherwise the closed chain of its points, the
/// closing edge tested as one more segment.
template <class Form>
bool selectPolygon(const PvDoSelectorLink &link, const PvGrMatrix3d &m, unsigned int flag,
                   const typename Form::Point *points, unsigned int count, long long &marker)
{
    if (flag & kPvDoNoColorPolygon)
        return false;
    marker = 0;
    return Form::Selection::selectClosedPolylineRecordHelper(link, m, points, int(count));
}

/// Outline or fill of a polygon of any form, with the pen width of the outline restored.
template <class Form>
bool drawPolygon(PvDoDrawInfo &drawInfo, const typename Form::Point *points, unsigned int count)
{
    ITavoGrRenderer *renderer = drawInfo.renderer;
    if (!renderer)
        return false;
    if (!polygonAsOutline(drawInfo, *renderer))
        return renderer->polygonOut(points, int(count), false);
    const int width = renderer->setPenWidth(1);
    const bool result = renderer->polylineOut(points, int(count), true);
    renderer->setPenWidth(width);
    return result;
}

} // namespace PvDoPointRecordOps
