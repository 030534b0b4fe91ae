/*
 * Turns geometry values into flat sequences of channel calls and back, through overloaded put and
 * get templates. The fields carry no names or tags, so a get must read in exactly the order its
 * put wrote. Arrays go through putBlock and getBlock, where counts taken from the data are tested
 * before they size an array. The curve readers gather their fields in locals and set the target
 * last; a count or value that fails a check gives eMakeMeProxy. Many single reads drop their
 * status and carry on with a default.
 */
#pragma once

// The binary field sequences shared by the DWG filing and the generic path of versioned filing.
// A channel maps each value kind to one filer operation; both forms write the same fields.

#include "KtArray.h"
#include "KtGeAugPolyline3d.h"
#include "KtGeBoundBlock2d.h"
#include "KtGeBoundBlock3d.h"
#include "KtGeBoundedPlane.h"
#include "KtGeCircArc2d.h"
#include "KtGeCircArc3d.h"
#include "KtGeCubicSplineCurve2d.h"
#include "KtGeCubicSplineCurve3d.h"
#include "KtGeEllipArc2d.h"
#include "KtGeEllipArc3d.h"
#include "KtGeInterval.h"
#include "KtGeKnotVector.h"
#include "KtGeLine2d.h"
#include "KtGeLine3d.h"
#include "KtGeLineSeg2d.h"
#include "KtGeLineSeg3d.h"
#include "KtGeMatrix2d.h"
#include "KtGeMatrix3d.h"
#include "KtGeNurbCurve2d.h"
#include "KtGeNurbCurve3d.h"
#include "KtGePlane.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGePolyline2d.h"
#include "KtGePolyline3d.h"
#include "KtGePosition2d.h"
#include "KtGePosition3d.h"
#include "KtGeRay2d.h"
#include "KtGeRay3d.h"
#include "KtGeScale2d.h"
#include "KtGeScale3d.h"
#include "KtGeTol.h"
#include "KtGeVector2d.h"
#include "KtGeVector3d.h"
#include "TavoErrorStatus.h"

class KtDbDwgFiler;

/// True when a NURBS curve of this degree may be built from these counts: one knot more than
/// control points and degree together, and either no weights or one per control point.
inline bool pvGeNurbCountsAgree(int degree, int knots, int points, int weights)
{
    // Degree 3 with 4 control points needs 4 + 3 + 1 = 8 knots, and either 0 or 4 weights. With 7
    // knots or 3 weights the answer is false.
    return degree >= 0 && points >= 0 && static_cast<long long>(knots) == points + degree + 1LL
           && (weights == 0 || weights == points);
}

namespace PvGeBinaryFields {

// Item operations by type, so that the counted block can be one template.
template <class C> Tavo::ErrorStatus putItem(C &c, const KtGePoint2d &v)
{
    return c.putPoint2d(v);
}

// Points and vectors have their own channel operations although they hold the same numbers.
// putBlock picks the overload by element type, so another geometric element type needs a putItem
// and a getItem of its own.
template <class C> Tavo::ErrorStatus putItem(C &c, const KtGeVector2d &v)
{
    return c.putVector2d(v);
}

template <class C> Tavo::ErrorStatus putItem(C &c, const KtGePoint3d &v)
{
    return c.putPoint3d(v);
}

template <class C> Tavo::ErrorStatus putItem(C &c, const KtGeVector3d &v)
{
    return c.putVector3d(v);
}

template <class C> Tavo::ErrorStatus putItem(C &c, double v)
{
    return c.putDouble(v);
}

template <class C> Tavo::ErrorStatus putItem(C &c, int v)
{
    return c.putInt(v);
}

// The channel stores through the address, so v has to be an existing element: getBlockItems passes
// either a slot of an array already sized or a local item.
template <class C> Tavo::ErrorStatus getItem(C &c, KtGePoint2d &v)
{
    return c.getPoint2d(&v);
}

template <class C> Tavo::ErrorStatus getItem(C &c, KtGeVector2d &v)
{
    return c.getVector2d(&v);
}

template <class C> Tavo::ErrorStatus getItem(C &c, KtGePoint3d &v)
{
    return c.getPoint3d(&v);
}

template <class C> Tavo::ErrorStatus getItem(C &c, KtGeVector3d &v)
{
    return c.getVector3d(&v);
}

template <class C> Tavo::ErrorStatus getItem(C &c, double &v)
{
    return c.getDouble(&v);
}

template <class C> Tavo::ErrorStatus getItem(C &c, int &v)
{
    return c.getInt(&v);
}

// Reads that start from the value a failed read leaves.
template <class C> int readInt(C &c, int value)
{
    (void)c.getInt(&value);
    return value;
}

// The default of 0.0 matters to the 3D arcs: a radius whose read fails and stores nothing stays
// 0.0, which their radius test refuses.
template <class C> double readDouble(C &c, double value = 0.0)
{
    (void)c.getDouble(&value);
    return value;
}

// Goes through the channel's Boolean operation, while readBool below uses Bool. The two must match
// the put side: the NURBS flags are Bool, the flags of intervals, planes, blocks, arcs and cubic
// splines are Boolean. A failed read that stores nothing counts as false.
template <class C> bool readBoolean(C &c)
{
    bool value = false;
    (void)c.getBoolean(&value);
    return value;
}

template <class C> bool readBool(C &c)
{
    bool value = false;
    (void)c.getBool(&value);
    return value;
}

/// A count read from outside is used only when it is not negative and the data left can hold it.
template <class C> bool countFits(const C &c, int count)
{
    if (count < 0)
        return false;
    // A negative answer means the amount is unknown, and the count is let through; getBlockItems
    // then checks the reads one by one instead. With 4 items left, a count of 4 passes and 5 is
    // refused.
    const long long left = c.itemsLeft();
    return left < 0 || count <= left;
}

// Layout of a block: logical length, physical length, grow length, items. The logical length is
// written for both lengths and the grow length is fixed, so the array's own spare capacity and
// grow length are not filed. Three points give 3, 3, 8 and then the points.
template <class C, class T> void putBlock(C &c, const KtArray<T> &items)
{
    const int n = items.logicalLength();
    (void)c.putInt(n);
    (void)c.putInt(n);
    (void)c.putInt(8);
    for (int i = 0; i < n; ++i)
        (void)putItem(c, items[i]);
}

/// The items of a counted block whose counts passed. When the data left is known they go
/// straight into place; otherwise one by one, each read checked, so that a claimed count costs
/// no memory before the data is there.
template <class C, class T>
Tavo::ErrorStatus getBlockItems(C &c, KtArray<T> &target, int length, int physical, int grow)
{
    // Callers have already compared both counts with the data left and made sure that physical is
    // not below length, so the array can be sized in one step here.
    if (c.itemsLeft() >= 0) {
        target.setLogicalLength(length);
        target.setPhysicalLength(physical);
        target.setGrowLength(grow);
        for (int i = 0; i < length; ++i)
            (void)getItem(c, target[i]);
        return Tavo::eOk;
    }
    // Items collect in a local array, so a block that breaks off leaves target as it was.
    KtArray<T> items;
    for (int i = 0; i < length; ++i) {
        T item{};
        // If a block claims 1000000 items and only three can be read, three are appended and the
        // fourth read ends it with eMakeMeProxy. Memory grows with the data found, not with the
        // count claimed.
        if (getItem(c, item) != Tavo::eOk)
            return Tavo::eMakeMeProxy;
        items.append(item);
    }
    // The filed physical length plays no part on this path. The grow length is set after the
    // assignment, so the filed value is the one that remains.
    target = items;
    target.setGrowLength(grow);
    return Tavo::eOk;
}

// Reads what putBlock wrote. Lengths of zero pass the checks and give an empty array.
template <class C, class T> Tavo::ErrorStatus getBlock(C &c, KtArray<T> &target)
{
    // The two defaults make a failed start visible: if neither read stores a value, length is 18
    // and physical is 0, and 0 < 18 is refused below.
    const int length = readInt(c, 18);
    const int physical = readInt(c, 0);
    // Both counts are tested because both can size the array. Length 5 with physical 3 is refused
    // by the first comparison, and a negative length by countFits, whatever the physical length
    // is.
    if (physical < length || !countFits(c, length) || !countFits(c, physical))
        return Tavo::eMakeMeProxy;
    // The grow length lies between the counts and the items, so it has to be taken here before the
    // first item is read.
    const int grow = readInt(c, 0);
    return getBlockItems(c, target, length, physical, grow);
}

// The tolerance goes ahead of the block. getNurb reads these fields itself and does not call
// getKnots, so a change of this layout has to be made in both readers.
template <class C> void putKnots(C &c, const KtGeKnotVector &knots)
{
    (void)c.putDouble(knots.tolerance());
    putBlock(c, knots.getArray());
}

template <class C> Tavo::ErrorStatus getKnots(C &c, KtGeKnotVector &knots)
{
    const double tolerance = readDouble(c);
    KtArray<double> values;
    // The values land in a plain array first; when the block is refused, knots has not been
    // touched.
    const Tavo::ErrorStatus es = getBlock(c, values);
    if (es != Tavo::eOk)
        return es;
    knots = values;
    // The assignment above replaces the vector's contents, so the filed tolerance and the array's
    // lengths are applied after it.
    knots.setTolerance(tolerance);
    knots.setPhysicalLength(values.physicalLength());
    knots.setGrowLength(values.growLength());
    return Tavo::eOk;
}

// ---- elementary values ----

template <class C> Tavo::ErrorStatus put(C &c, const KtGePoint2d &v)
{
    return c.putPoint2d(v);
}

template <class C> Tavo::ErrorStatus get(C &c, KtGePoint2d &v)
{
    return c.getPoint2d(&v);
}

template <class C> Tavo::ErrorStatus put(C &c, const KtGeVector2d &v)
{
    return c.putVector2d(v);
}

template <class C> Tavo::ErrorStatus get(C &c, KtGeVector2d &v)
{
    return c.getVector2d(&v);
}

template <class C> Tavo::ErrorStatus put(C &c, const KtGePoint3d &v)
{
    return c.putPoint3d(v);
}

template <class C> Tavo::ErrorStatus get(C &c, KtGePoint3d &v)
{
    return c.getPoint3d(&v);
}

template <class C> Tavo::ErrorStatus put(C &c, const KtGeVector3d &v)
{
    return c.putVector3d(v);
}

template <class C> Tavo::ErrorStatus get(C &c, KtGeVector3d &v)
{
    return c.getVector3d(&v);
}

template <class C> Tavo::ErrorStatus put(C &c, const KtGeMatrix2d &m)
{
    // Row by row, nine doubles without a count: entry[1][0] is the fourth. The reader's loops must
    // nest in the same way, or the matrix would come back transposed.
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k)
            (void)c.putDouble(m.entry[r][k]);
    return Tavo::eOk;
}

template <class C> Tavo::ErrorStatus get(C &c, KtGeMatrix2d &m)
{
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k)
            (void)c.getDouble(&m.entry[r][k]);
    return Tavo::eOk;
}

template <class C> Tavo::ErrorStatus put(C &c, const KtGeMatrix3d &m)
{
    // Sixteen doubles in the same row order as the 2D matrix, so entry[1][0] is the fifth here.
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k)
            (void)c.putDouble(m.entry[r][k]);
    return Tavo::eOk;
}

template <class C> Tavo::ErrorStatus get(C &c, KtGeMatrix3d &m)
{
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k)
            (void)c.getDouble(&m.entry[r][k]);
    return Tavo::eOk;
}

template <class C> Tavo::ErrorStatus put(C &c, const KtGeScale2d &s)
{
    (void)c.putDouble(s.sx);
    (void)c.putDouble(s.sy);
    return Tavo::eOk;
}

template <class C> Tavo::ErrorStatus get(C &c, KtGeScale2d &s)
{
    // Each factor is read in its own statement. As arguments of set() the reads could run in any
    // order, since C++ does not fix the order in which arguments are evaluated.
    const double x = readDouble(c);
    const double y = readDouble(c);
    s.set(x, y);
    return Tavo::eOk;
}

template <class C> Tavo::ErrorStatus put(C &c, const KtGeScale3d &s)
{
    (void)c.putDouble(s.sx);
    (void)c.putDouble(s.sy);
    (void)c.putDouble(s.sz);
    return Tavo::eOk;
}

template <class C> Tavo::ErrorStatus get(C &c, KtGeScale3d &s)
{
    const double x = readDouble(c);
    const double y = readDouble(c);
    const double z = readDouble(c);
    s.set(x, y, z);
    return Tavo::eOk;
}

template <class C> Tavo::ErrorStatus put(C &c, const KtGeTol &t)
{
    (void)c.putDouble(t.pointTol());
    (void)c.putDouble(t.vectorTol());
    return Tavo::eOk;
}

template <class C> Tavo::ErrorStatus get(C &c, KtGeTol &t)
{
    // The point tolerance is filed first, so these two statements must keep their order; both are
    // plain doubles, and a swap would go unnoticed.
    t.setPointTol(readDouble(c));
    t.setVectorTol(readDouble(c));
    return Tavo::eOk;
}

template <class C> Tavo::ErrorStatus put(C &c, const KtGeInterval &v)
{
    // Starting values for the case that getBounds leaves an unbounded side alone. Both bounds are
    // filed in every case, so the sequence has the same length for bounded and unbounded
    // intervals.
    double lower = 0.0;
    double upper = 0.0;
    v.getBounds(lower, upper);
    (void)c.putDouble(v.tolerance());
    (void)c.putBoolean(v.isBoundedBelow());
    (void)c.putBoolean(v.isBoundedAbove());
    (void)c.putDouble(lower);
    (void)c.putDouble(upper);
    return Tavo::eOk;
}

/// Bounds as the flags say; the filed tolerance is dropped, the interval keeps its own.
inline void setInterval(KtGeInterval &v, bool below, bool above, double lower, double upper)
{
    if (below && above) {
        v.set(lower, upper);
        return;
    }
    // The interval is reset first, then takes only the flagged bounds. With below true, above
    // false, lower 2 and upper 7, setLower(2) is called and the 7 is ignored.
    v.set();
    if (below)
        v.setLower(lower);
    if (above)
        v.setUpper(upper);
}

// The leading tolerance is not used but must still be read, because the flags and bounds come
// after it.
template <class C> Tavo::ErrorStatus get(C &c, KtGeInterval &v)
{
    (void)readDouble(c);
    const bool below = readBoolean(c);
    const bool above = readBoolean(c);
    const double lower = readDouble(c);
    const double upper = readDouble(c);
    setInterval(v, below, above, lower, upper);
    return Tavo::eOk;
}

// Handles arrays of the element types that have a putItem overload: 2D and 3D points and vectors,
// doubles and ints.
template <class C, class T> Tavo::ErrorStatus put(C &c, const KtArray<T> &v)
{
    putBlock(c, v);
    return Tavo::eOk;
}

template <class C, class T> Tavo::ErrorStatus get(C &c, KtArray<T> &v)
{
    return getBlock(c, v);
}

template <class C> Tavo::ErrorStatus put(C &c, const KtGeKnotVector &v)
{
    putKnots(c, v);
    return Tavo::eOk;
}

template <class C> Tavo::ErrorStatus get(C &c, KtGeKnotVector &v)
{
    return getKnots(c, v);
}

template <class C> Tavo::ErrorStatus put(C &c, const KtGePosition2d &v)
{
    return c.putPoint2d(v.point2d());
}

template <class C> Tavo::ErrorStatus get(C &c, KtGePosition2d &v)
{
    KtGePoint2d p;
    (void)c.getPoint2d(&p);
    v.set(p);
    return Tavo::eOk;
}

template <class C> Tavo::ErrorStatus put(C &c, const KtGePosition3d &v)
{
    (void)c.putPoint3d(v.point3d());
    return Tavo::eOk;
}

template <class C> Tavo::ErrorStatus get(C &c, KtGePosition3d &v)
{
    KtGePoint3d p;
    (void)c.getPoint3d(&p);
    v.set(p);
    return Tavo::eOk;
}

// Takes the common base, so that planes and bounded planes share one layout: the reversed flag,
// the origin and the two vectors reported by get().
template <class C> void putPlanar(C &c, const KtGePlanarEnt &v)
{
    KtGePoint3d origin;
    KtGeVector3d u;
    KtGeVector3d w;
    v.get(origin, u, w);
    (void)c.putBoolean(v.isNormalReversed());
    (void)c.putPoint3d(origin);
    (void)c.putVector3d(u);
    (void)c.putVector3d(w);
}

// P must be constructible from an origin and two vectors and must offer reverseNormal().
template <class C, class P> Tavo::ErrorStatus getPlanar(C &c, P &v)
{
    const bool reversed = readBoolean(c);
    KtGePoint3d origin;
    KtGeVector3d u;
    KtGeVector3d w;
    (void)c.getPoint3d(&origin);
    (void)c.getVector3d(&u);
    (void)c.getVector3d(&w);
    v = P(origin, u, w);
    // Reversal has to follow the assignment, which replaces the whole object and with it any
    // reversal made earlier.
    if (reversed)
        v.reverseNormal();
    return Tavo::eOk;
}

template <class C> Tavo::ErrorStatus put(C &c, const KtGePlane &v)
{
    putPlanar(c, v);
    return Tavo::eOk;
}

template <class C> Tavo::ErrorStatus get(C &c, KtGePlane &v)
{
    return getPlanar(c, v);
}

template <class C> Tavo::ErrorStatus put(C &c, const KtGeBoundedPlane &v)
{
    putPlanar(c, v);
    return Tavo::eOk;
}

template <class C> Tavo::ErrorStatus get(C &c, KtGeBoundedPlane &v)
{
    return getPlanar(c, v);
}

// The box flag leads, followed by the base point and the side vectors: two here, three in the 3D
// overload.
template <class C> Tavo::ErrorStatus put(C &c, const KtGeBoundBlock2d &v)
{
    KtGePoint2d base;
    KtGeVector2d d1;
    KtGeVector2d d2;
    v.get(base, d1, d2);
    (void)c.putBoolean(v.isBox());
    (void)c.putPoint2d(base);
    (void)c.putVector2d(d1);
    (void)c.putVector2d(d2);
    return Tavo::eOk;
}

template <class C> Tavo::ErrorStatus get(C &c, KtGeBoundBlock2d &v)
{
    const bool box = readBoolean(c);
    KtGePoint2d base;
    KtGeVector2d d1;
    KtGeVector2d d2;
    (void)c.getPoint2d(&base);
    (void)c.getVector2d(&d1);
    (void)c.getVector2d(&d2);
    v.setToBox(box);
    v.set(base, d1, d2);
    return Tavo::eOk;
}

template <class C> Tavo::ErrorStatus put(C &c, const KtGeBoundBlock3d &v)
{
    KtGePoint3d base;
    KtGeVector3d d1;
    KtGeVector3d d2;
    KtGeVector3d d3;
    v.get(base, d1, d2, d3);
    (void)c.putBoolean(v.isBox());
    (void)c.putPoint3d(base);
    (void)c.putVector3d(d1);
    (void)c.putVector3d(d2);
    (void)c.putVector3d(d3);
    return Tavo::eOk;
}

template <class C> Tavo::ErrorStatus get(C &c, KtGeBoundBlock3d &v)
{
    const bool box = readBoolean(c);
    KtGePoint3d base;
    KtGeVector3d d1;
    KtGeVector3d d2;
    KtGeVector3d d3;
    (void)c.getPoint3d(&base);
    (void)c.getVector3d(&d1);
    (void)c.getVector3d(&d2);
    (void)c.getVector3d(&d3);
    v.setToBox(box);
    v.set(base, d1, d2, d3);
    return Tavo::eOk;
}

// ---- curves ----

// Lines and rays: the point on the line and the step to the point at parameter 1.
template <class C, class L> Tavo::ErrorStatus putLine2d(C &c, const L &v)
{
    // With this point at (2, 3) and the point at parameter 1 at (5, 3), the fields are (2, 3) and
    // the vector (3, 0). The length of the vector is filed as it is, not normalised.
    const KtGePoint2d p = v.pointOnLine();
    (void)c.putPoint2d(p);
    (void)c.putVector2d(v.evalPoint(1.0) - p);
    return Tavo::eOk;
}

template <class C, class L> Tavo::ErrorStatus putLine3d(C &c, const L &v)
{
    const KtGePoint3d p = v.pointOnLine();
    (void)c.putPoint3d(p);
    (void)c.putVector3d(v.evalPoint(1.0) - p);
    return Tavo::eOk;
}

// L can be any type with set(point, vector). Lines, rays and segments share this reader, so their
// writers must all file one point and one vector.
template <class C, class L> Tavo::ErrorStatus getLine2d(C &c, L &v)
{
    KtGePoint2d p;
    KtGeVector2d d;
    (void)c.getPoint2d(&p);
    (void)c.getVector2d(&d);
    v.set(p, d);
    return Tavo::eOk;
}

template <class C, class L> Tavo::ErrorStatus getLine3d(C &c, L &v)
{
    KtGePoint3d p;
    KtGeVector3d d;
    (void)c.getPoint3d(&p);
    (void)c.getVector3d(&d);
    v.set(p, d);
    return Tavo::eOk;
}

template <class C> Tavo::ErrorStatus put(C &c, const KtGeLine2d &v)
{
    return putLine2d(c, v);
}

template <class C> Tavo::ErrorStatus get(C &c, KtGeLine2d &v)
{
    return getLine2d(c, v);
}

template <class C> Tavo::ErrorStatus put(C &c, const KtGeRay2d &v)
{
    return putLine2d(c, v);
}

template <class C> Tavo::ErrorStatus get(C &c, KtGeRay2d &v)
{
    return getLine2d(c, v);
}

template <class C> Tavo::ErrorStatus put(C &c, const KtGeLine3d &v)
{
    return putLine3d(c, v);
}

template <class C> Tavo::ErrorStatus get(C &c, KtGeLine3d &v)
{
    return getLine3d(c, v);
}

template <class C> Tavo::ErrorStatus put(C &c, const KtGeRay3d &v)
{
    return putLine3d(c, v);
}

template <class C> Tavo::ErrorStatus get(C &c, KtGeRay3d &v)
{
    return getLine3d(c, v);
}

// A segment is filed from its end points: start (1, 1) and end (4, 5) give the point (1, 1) and
// the vector (3, 4). The vector carries the length, so the end is recovered as start plus vector.
template <class C> Tavo::ErrorStatus put(C &c, const KtGeLineSeg2d &v)
{
    (void)c.putPoint2d(v.startPoint());
    (void)c.putVector2d(v.endPoint() - v.startPoint());
    return Tavo::eOk;
}

template <class C> Tavo::ErrorStatus get(C &c, KtGeLineSeg2d &v)
{
    return getLine2d(c, v);
}

// Same fields as the 2D segment, in the form that getLine3d expects.
template <class C> Tavo::ErrorStatus put(C &c, const KtGeLineSeg3d &v)
{
    (void)c.putPoint3d(v.startPoint());
    (void)c.putVector3d(v.endPoint() - v.startPoint());
    return Tavo::eOk;
}

template <class C> Tavo::ErrorStatus get(C &c, KtGeLineSeg3d &v)
{
    return getLine3d(c, v);
}

template <class C> Tavo::ErrorStatus put(C &c, const KtGeCircArc2d &v)
{
    (void)c.putPoint2d(v.center());
    (void)c.putVector2d(v.refVec());
    (void)c.putDouble(v.radius());
    (void)c.putDouble(v.startAng());
    (void)c.putDouble(v.endAng());
    (void)c.putBoolean(v.isClockWise());
    return Tavo::eOk;
}

template <class C> Tavo::ErrorStatus get(C &c, KtGeCircArc2d &v)
{
    KtGePoint2d center;
    KtGeVector2d ref;
    (void)c.getPoint2d(&center);
    (void)c.getVector2d(&ref);
    // The filed order differs from the parameter order of set(), where the reference vector comes
    // after the angles. Locals keep the two orders apart.
    const double radius = readDouble(c);
    const double start = readDouble(c);
    const double end = readDouble(c);
    const bool clockwise = readBoolean(c);
    v.set(center, radius, start, end, ref, clockwise);
    return Tavo::eOk;
}

// Both axes come before both radii, and the angles close the sequence. Unlike the 3D arcs, the 2D
// arcs have no reserved double and their readers do not test the radii.
template <class C> Tavo::ErrorStatus put(C &c, const KtGeEllipArc2d &v)
{
    (void)c.putPoint2d(v.center());
    (void)c.putVector2d(v.majorAxis());
    (void)c.putVector2d(v.minorAxis());
    (void)c.putDouble(v.majorRadius());
    (void)c.putDouble(v.minorRadius());
    (void)c.putDouble(v.startAng());
    (void)c.putDouble(v.endAng());
    return Tavo::eOk;
}

template <class C> Tavo::ErrorStatus get(C &c, KtGeEllipArc2d &v)
{
    KtGePoint2d center;
    KtGeVector2d major;
    KtGeVector2d minor;
    (void)c.getPoint2d(&center);
    (void)c.getVector2d(&major);
    (void)c.getVector2d(&minor);
    const double majorRadius = readDouble(c);
    const double minorRadius = readDouble(c);
    const double start = readDouble(c);
    const double end = readDouble(c);
    v.set(center, major, minor, majorRadius, minorRadius, start, end);
    return Tavo::eOk;
}

// The reserved double that closes a 3D arc in the forms that carry one: 0 within 1e-10.
template <class C> bool reservedDoubleOk(C &c)
{
    // A channel without the reserved double must not consume a value here, as its writer filed
    // none.
    if (!c.reservedDouble())
        return true;
    const double reserved = readDouble(c);
    // Both limits are inclusive, so 1e-10 passes and 1e-9 does not. NaN fails both comparisons and
    // is refused.
    return reserved <= 1e-10 && reserved >= -1e-10;
}

template <class C> Tavo::ErrorStatus put(C &c, const KtGeCircArc3d &v)
{
    (void)c.putPoint3d(v.center());
    (void)c.putVector3d(v.normal());
    (void)c.putVector3d(v.refVec());
    (void)c.putDouble(v.radius());
    (void)c.putDouble(v.startAng());
    (void)c.putDouble(v.endAng());
    // The reader asks the channel the same question in reservedDoubleOk, so both sides have to
    // agree for a given form; otherwise everything after the arc shifts by one double.
    if (c.reservedDouble())
        (void)c.putDouble(0.0);
    return Tavo::eOk;
}

template <class C> Tavo::ErrorStatus get(C &c, KtGeCircArc3d &v)
{
    KtGePoint3d center;
    KtGeVector3d normal;
    KtGeVector3d ref;
    (void)c.getPoint3d(&center);
    (void)c.getVector3d(&normal);
    (void)c.getVector3d(&ref);
    const double radius = readDouble(c);
    // Written as a negated comparison so that NaN is refused along with zero and negative radii.
    // On refusal v is unchanged, but the fields after the radius have not been read.
    if (!(radius > 0.0))
        return Tavo::eMakeMeProxy;
    const double start = readDouble(c);
    const double end = readDouble(c);
    if (!reservedDoubleOk(c))
        return Tavo::eMakeMeProxy;
    v.set(center, normal, ref, radius, start, end);
    return Tavo::eOk;
}

template <class C> Tavo::ErrorStatus put(C &c, const KtGeEllipArc3d &v)
{
    (void)c.putPoint3d(v.center());
    (void)c.putVector3d(v.majorAxis());
    (void)c.putVector3d(v.minorAxis());
    (void)c.putDouble(v.majorRadius());
    (void)c.putDouble(v.minorRadius());
    (void)c.putDouble(v.startAng());
    (void)c.putDouble(v.endAng());
    if (c.reservedDouble())
        (void)c.putDouble(0.0);
    return Tavo::eOk;
}

template <class C> Tavo::ErrorStatus get(C &c, KtGeEllipArc3d &v)
{
    KtGePoint3d center;
    KtGeVector3d major;
    KtGeVector3d minor;
    (void)c.getPoint3d(&center);
    (void)c.getVector3d(&major);
    (void)c.getVector3d(&minor);
    const double majorRadius = readDouble(c);
    // Each radius is tested as soon as it is read, with the same NaN-catching form as in the
    // circular arc.
    if (!(majorRadius > 0.0))
        return Tavo::eMakeMeProxy;
    const double minorRadius = readDouble(c);
    if (!(minorRadius > 0.0))
        return Tavo::eMakeMeProxy;
    const double start = readDouble(c);
    const double end = readDouble(c);
    // The closing double is checked before set(), so an arc refused here leaves v with its former
    // geometry.
    if (!reservedDoubleOk(c))
        return Tavo::eMakeMeProxy;
    v.set(center, major, minor, majorRadius, minorRadius, start, end);
    return Tavo::eOk;
}

// Cubic splines, polylines and augmented polylines: fit data gathered into local arrays.
template <class C, class S, class P, class V> Tavo::ErrorStatus putCubic(C &c, const S &v)
{
    KtGeKnotVector knots(1e-9);
    knots = v.knots();
    // One count sizes both arrays, so each fit point has its derivative at the same index and the
    // two blocks are filed with equal lengths.
    const int n = v.numFitPoints();
    KtArray<P> points;
    KtArray<V> derivs;
    points.setLogicalLength(n);
    derivs.setLogicalLength(n);
    for (int i = 0; i < n; ++i) {
        points[i] = v.fitPointAt(i);
        derivs[i] = v.firstDerivAt(i);
    }
    (void)c.putBoolean(v.isPeriodic());
    // The order of knots, points and derivatives is repeated by the calls in getCubic.
    putKnots(c, knots);
    putBlock(c, points);
    putBlock(c, derivs);
    return Tavo::eOk;
}

template <class C, class S, class P, class V> Tavo::ErrorStatus getCubic(C &c, S &v)
{
    const bool periodic = readBoolean(c);
    KtGeKnotVector knots(1e-9);
    KtArray<P> points;
    KtArray<V> derivs;
    // The || chain runs from left to right, which keeps the filed order, and stops at the first
    // block that is refused. The curve is built only when all three have been read.
    if (getKnots(c, knots) != Tavo::eOk || getBlock(c, points) != Tavo::eOk
        || getBlock(c, derivs) != Tavo::eOk)
        return Tavo::eMakeMeProxy;
    v = S(knots, points, derivs, periodic);
    return Tavo::eOk;
}

template <class C> Tavo::ErrorStatus put(C &c, const KtGeCubicSplineCurve2d &v)
{
    // The types are spelled out because P and V appear in no function parameter and cannot be
    // deduced.
    return putCubic<C, KtGeCubicSplineCurve2d, KtGePoint2d, KtGeVector2d>(c, v);
}

template <class C> Tavo::ErrorStatus get(C &c, KtGeCubicSplineCurve2d &v)
{
    return getCubic<C, KtGeCubicSplineCurve2d, KtGePoint2d, KtGeVector2d>(c, v);
}

template <class C> Tavo::ErrorStatus put(C &c, const KtGeCubicSplineCurve3d &v)
{
    return putCubic<C, KtGeCubicSplineCurve3d, KtGePoint3d, KtGeVector3d>(c, v);
}

template <class C> Tavo::ErrorStatus get(C &c, KtGeCubicSplineCurve3d &v)
{
    return getCubic<C, KtGeCubicSplineCurve3d, KtGePoint3d, KtGeVector3d>(c, v);
}

// Field order: evaluation mode, periodic flag, degree, knot tolerance and knots, weights, points.
// The weights come before the points, unlike the order in getDefinitionData. The rational flag is
// not filed; the reader goes by the weights block alone.
template <class C, class N, class P> Tavo::ErrorStatus putNurb(C &c, const N &v, bool periodicFlag)
{
    int degree = 0;
    bool rational = false;
    bool periodic = false;
    KtGeKnotVector knots;
    KtArray<P> points;
    KtArray<double> weights;
    v.getDefinitionData(degree, rational, periodic, knots, points, weights);
    (void)c.putBool(v.evalMode());
    (void)c.putBool(periodicFlag && periodic);
    (void)c.putInt(degree);
    putKnots(c, knots);
    putBlock(c, weights);
    putBlock(c, points);
    return Tavo::eOk;
}

/// The three counts of one NURBS block; the grow length must match the knots'.
template <class C>
bool getNurbCounts(C &c, int defaultLength, int defaultGrow, int knotGrow, bool checkGrow,
                   int &length, int &grow)
{
    // Follows the same three-number head as getBlock, but with defaults chosen per block. For the
    // weights, 15 against a physical length of 0 is refused when neither read stores a value.
    length = readInt(c, defaultLength);
    const int physical = readInt(c, 0);
    if (physical < length || !countFits(c, length) || !countFits(c, physical))
        return false;
    // putBlock files 8 in each block, so the knots' 8 is matched by the weights' and the points'
    // 8. The knots are read first and have nothing to compare with, hence checkGrow.
    grow = readInt(c, defaultGrow);
    return !checkGrow || grow == knotGrow;
}

template <class C, class N, class P> Tavo::ErrorStatus getNurb(C &c, N &v)
{
    const bool evalMode = readBool(c);
    // A true periodic flag ends the read here. The curve below is therefore built with its
    // periodic argument false.
    if (readBool(c))
        return Tavo::eMakeMeProxy;
    const int degree = readInt(c, 2);
    // From here on the fields are those of putKnots: the tolerance, the three counts and the knot
    // values.
    const double tolerance = readDouble(c);

    int knotCount = 0;
    int knotGrow = 0;
    if (!getNurbCounts(c, 18, 0, 0, false, knotCount, knotGrow))
        return Tavo::eMakeMeProxy;
    KtArray<double> knotValues;
    // The filed physical length has served only as a check; the array is sized to the item count,
    // which is passed for both lengths.
    if (getBlockItems(c, knotValues, knotCount, knotCount, knotGrow) != Tavo::eOk)
        return Tavo::eMakeMeProxy;

    int weightCount = 0;
    int grow = 0;
    if (!getNurbCounts(c, 15, 8, knotGrow, true, weightCount, grow))
        return Tavo::eMakeMeProxy;
    KtArray<double> weights;
    if (getBlockItems(c, weights, weightCount, weightCount, grow) != Tavo::eOk)
        return Tavo::eMakeMeProxy;

    int pointCount = 0;
    if (!getNurbCounts(c, 0, 0, knotGrow, true, pointCount, grow))
        return Tavo::eMakeMeProxy;
    KtArray<P> points;
    if (getBlockItems(c, points, pointCount, pointCount, grow) != Tavo::eOk)
        return Tavo::eMakeMeProxy;

    // The curve indexes knots, weights and points together by the degree.
    if (!pvGeNurbCountsAgree(degree, knotCount, pointCount, weightCount))
        return Tavo::eMakeMeProxy;
    // Reached only when degree and counts fit together, so the constructor receives consistent
    // arrays. For degree 2 and 5 points that means 8 knots and 0 or 5 weights.
    KtGeKnotVector knots(knotValues, tolerance);
    v = N(degree, knots, points, weights, false);
    // Set last, because the assignment above replaces the whole curve, including its evaluation
    // mode.
    v.setEvalMode(evalMode);
    return Tavo::eOk;
}

template <class C> Tavo::ErrorStatus put(C &c, const KtGeNurbCurve2d &v)
{
    // The last argument lets the periodic flag of a 2D curve through to the file. The 3D overload
    // passes false and so files a false flag for periodic curves too.
    return putNurb<C, KtGeNurbCurve2d, KtGePoint2d>(c, v, true);
}

template <class C> Tavo::ErrorStatus get(C &c, KtGeNurbCurve2d &v)
{
    return getNurb<C, KtGeNurbCurve2d, KtGePoint2d>(c, v);
}

template <class C> Tavo::ErrorStatus put(C &c, const KtGeNurbCurve3d &v)
{
    return putNurb<C, KtGeNurbCurve3d, KtGePoint3d>(c, v, false);
}

template <class C> Tavo::ErrorStatus get(C &c, KtGeNurbCurve3d &v)
{
    return getNurb<C, KtGeNurbCurve3d, KtGePoint3d>(c, v);
}

// Only the fit points are filed. The reader builds a new polyline from them, so other state of the
// object is not carried over.
template <class C, class L, class P> Tavo::ErrorStatus putPolyline(C &c, const L &v)
{
    KtArray<P> points;
    const int n = v.numFitPoints();
    points.setLogicalLength(n);
    for (int i = 0; i < n; ++i)
        points[i] = v.fitPointAt(i);
    putBlock(c, points);
    return Tavo::eOk;
}

template <class C, class L, class P> Tavo::ErrorStatus getPolyline(C &c, L &v)
{
    KtArray<P> points;
    if (getBlock(c, points) != Tavo::eOk)
        return Tavo::eMakeMeProxy;
    // The polyline is replaced only after the whole block has been accepted.
    v = L(points);
    return Tavo::eOk;
}

template <class C> Tavo::ErrorStatus put(C &c, const KtGePolyline2d &v)
{
    return putPolyline<C, KtGePolyline2d, KtGePoint2d>(c, v);
}

template <class C> Tavo::ErrorStatus get(C &c, KtGePolyline2d &v)
{
    return getPolyline<C, KtGePolyline2d, KtGePoint2d>(c, v);
}

template <class C> Tavo::ErrorStatus put(C &c, const KtGePolyline3d &v)
{
    return putPolyline<C, KtGePolyline3d, KtGePoint3d>(c, v);
}

template <class C> Tavo::ErrorStatus get(C &c, KtGePolyline3d &v)
{
    return getPolyline<C, KtGePolyline3d, KtGePoint3d>(c, v);
}

template <class C> Tavo::ErrorStatus put(C &c, const KtGeAugPolyline3d &v)
{
    const int n = v.numFitPoints();
    KtArray<KtGePoint3d> points;
    KtArray<KtGeVector3d> vectors;
    points.setLogicalLength(n);
    vectors.setLogicalLength(n);
    // Points and vectors are gathered by the same index, so item i of the second block belongs to
    // fit point i.
    for (int i = 0; i < n; ++i) {
        points[i] = v.fitPointAt(i);
        vectors[i] = v.getVector(i);
    }
    // The knots go out with their own tolerance ahead of them, followed by two blocks of n items
    // each.
    putKnots(c, v.knots());
    putBlock(c, points);
    putBlock(c, vectors);
    return Tavo::eOk;
}

template <class C> Tavo::ErrorStatus get(C &c, KtGeAugPolyline3d &v)
{
    KtGeKnotVector knots;
    KtArray<KtGePoint3d> points;
    KtArray<KtGeVector3d> vectors;
    // Same left-to-right reading as in getCubic, but no periodic flag precedes the knots. The
    // first refusal stops the sequence and leaves v unchanged.
    if (getKnots(c, knots) != Tavo::eOk || getBlock(c, points) != Tavo::eOk
        || getBlock(c, vectors) != Tavo::eOk)
        return Tavo::eMakeMeProxy;
    v = KtGeAugPolyline3d(knots, points, vectors);
    return Tavo::eOk;
}

} // namespace PvGeBinaryFields
