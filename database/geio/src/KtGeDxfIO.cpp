/*
 * Writes geometry values to a DXF filer as a run of coded groups and reads them back in the same
 * order. Nothing in the stream names the value or its fields, so an outFields and its inFields
 * must list the same groups in step. Writers go through the putItem overloads and putFlag, and
 * readers pull groups through a GroupReader that holds the filer and the last group. A group that
 * cannot be read or has an unexpected code ends the read with eMakeMeProxy. Blocks, knots, planes,
 * lines and splines share templates, and the unfiled types are refused at the end.
 */
#include "KtGeDxfIO.h"

#include "KtDbDxfFiler.h"
#include "PvGeBinaryFields.h"
#include "TavoResBuf.h"

const KtGeLibVersion KtGeDxfIO::KtGeDxfIOVersion(254, 254, 254, 254);

namespace {

// The code decides which member of the result buffer holds the data, so GroupReader pairs 10 with
// rpoint, 40 with rreal, 70 with rint and 90 with rlong. Changing a code here means checking its
// pair there.
constexpr short kPointCode = 10;
constexpr short kRealCode = 40;
constexpr short kFlagCode = 70;
constexpr short kCountCode = 90;
// No writer here uses this code. It is only tested in readArcClosing, to recognise a group that
// belongs to whatever follows the arc.
constexpr short kClosingBoolCode = 290;

/// Reads one group at a time and answers false when it cannot be read or has another code.
class GroupReader
{
public:
    // The filer is borrowed, not owned, so it has to outlive the reader.
    explicit GroupReader(KtDbDxfFiler *filer) : m_filer(filer) {}

    // A group with the wrong code has already been taken from the filer when this answers false,
    // and it is not pushed back. A caller therefore cannot try a second code after a failure.
    bool next(short code)
    {
        // Clears the buffer first, so nothing from the group before can be mistaken for data of
        // this one.
        m_rb = resbuf{};
        return m_filer->readResBuf(&m_rb) == Tavo::eOk && m_rb.restype == code;
    }

    // The type of the target picks the overload and with it the expected code: a KtGePoint2d asks
    // for 10, a double for 40. The target is written only after the code check, so a failed item
    // leaves it as it was.
    bool item(KtGePoint2d &v)
    {
        if (!next(kPointCode))
            return false;
        // Only the first two coordinates are used, and a third one in the group is ignored.
        v.set(m_rb.resval.rpoint[0], m_rb.resval.rpoint[1]);
        return true;
    }

    // Vectors share code 10 with points, so a point and a vector filed in swapped order would
    // still pass the code check.
    bool item(KtGeVector2d &v)
    {
        if (!next(kPointCode))
            return false;
        v.set(m_rb.resval.rpoint[0], m_rb.resval.rpoint[1]);
        return true;
    }

    bool item(KtGePoint3d &v)
    {
        if (!next(kPointCode))
            return false;
        v.set(m_rb.resval.rpoint[0], m_rb.resval.rpoint[1], m_rb.resval.rpoint[2]);
        return true;
    }

    bool item(KtGeVector3d &v)
    {
        if (!next(kPointCode))
            return false;
        v.set(m_rb.resval.rpoint[0], m_rb.resval.rpoint[1], m_rb.resval.rpoint[2]);
        return true;
    }

    bool item(double &v)
    {
        if (!next(kRealCode))
            return false;
        v = m_rb.resval.rreal;
        return true;
    }

    // Counts and the degree of a NURBS curve come through here, as do the items of an int array.
    bool item(int &v)
    {
        if (!next(kCountCode))
            return false;
        v = m_rb.resval.rlong;
        return true;
    }

    // Any non-zero value counts as true. That lets one method read both the flags written by
    // writeBoolean and the 0 or 1 that putNurb writes with writeInt16.
    bool flag(bool &v)
    {
        if (!next(kFlagCode))
            return false;
        v = m_rb.resval.rint != 0;
        return true;
    }

    const resbuf &last() const { return m_rb; }

    // For readArcClosing, which accepts more than one code and may have to push the group back.
    // Reading through this pointer bypasses m_rb.
    KtDbDxfFiler *filer() const { return m_filer; }

private:
    KtDbDxfFiler *m_filer;
    // The latest group read by next, even one whose code did not match.
    resbuf m_rb{};
};

// The static type of the argument chooses the group code. These overloads must be declared before
// the templates that call them, such as putBlock and putSingle.
void putItem(KtDbDxfFiler *f, const KtGePoint2d &v)
{
    (void)f->writePoint2d(kPointCode, v, -1);
}

void putItem(KtDbDxfFiler *f, const KtGeVector2d &v)
{
    (void)f->writeVector2d(kPointCode, v, -1);
}

void putItem(KtDbDxfFiler *f, const KtGePoint3d &v)
{
    (void)f->writePoint3d(kPointCode, v, -1);
}

void putItem(KtDbDxfFiler *f, const KtGeVector3d &v)
{
    (void)f->writeVector3d(kPointCode, v, -1);
}

// A literal must be written as a double to land here: 0.0 goes out under 40, while a plain 0 would
// pick the int overload and go out under 90.
void putItem(KtDbDxfFiler *f, double v)
{
    (void)f->writeDouble(kRealCode, v, -1);
}

void putItem(KtDbDxfFiler *f, int v)
{
    (void)f->writeInt32(kCountCode, v);
}

// Has its own name because a bool handed to putItem would be promoted to int and filed under 90,
// where the reader's flag method expects 70.
void putFlag(KtDbDxfFiler *f, bool v)
{
    (void)f->writeBoolean(kFlagCode, v);
}

// Three counts and then the items. An array of 3 points gives 3, 3 and 8 under code 90, followed
// by three groups of code 10. An empty array gives 0, 0 and 8 and nothing more.
template <class T> void putBlock(KtDbDxfFiler *f, const KtArray<T> &items)
{
    const int n = items.logicalLength();
    putItem(f, n);
    // Stands in the place that readCounts takes as the physical length. Filing it equal to the
    // logical length meets the rule there that it must not be smaller.
    putItem(f, n);
    // The growth length is filed as 8 whatever the array itself uses. getNurb demands the same
    // growth in its three blocks, so a value that varied from block to block would make it refuse
    // the curve.
    putItem(f, 8);
    for (int i = 0; i < n; ++i)
        putItem(f, items[i]);
}

// The tolerance goes ahead of the block, and both readKnots and getNurb take it in that order.
void putKnots(KtDbDxfFiler *f, const KtGeKnotVector &knots)
{
    putItem(f, knots.tolerance());
    putBlock(f, knots.getArray());
}

/// The three counts of a block: the second not below the first, neither negative.
bool readCounts(GroupReader &r, int &length, int &grow)
{
    // Used for the check alone and not handed back. Counts of 3 and 2 fail because 2 is below 3,
    // and the growth group is then left unread.
    int physical = 0;
    if (!r.item(length) || !r.item(physical) || length < 0 || physical < length || !r.item(grow))
        return false;
    return true;
}

/// The items of a block whose counts passed, gathered as they arrive: a DXF filer cannot tell
/// how much data is left, so a claimed count costs nothing until its groups are there.
template <class T> bool readItems(GroupReader &r, KtArray<T> &items, int length)
{
    // A length of 0 reads nothing and succeeds. On a failure the items gathered so far stay in the
    // array, so callers pass a local one and drop it.
    for (int i = 0; i < length; ++i) {
        T item{};
        if (!r.item(item))
            return false;
        items.append(item);
    }
    return true;
}

// Reads what putBlock wrote. The target is replaced only once the counts and every item have
// arrived, so a block that breaks off leaves it as it was.
template <class T> Tavo::ErrorStatus readBlock(GroupReader &r, KtArray<T> &target)
{
    int length = 0;
    int grow = 0;
    KtArray<T> items;
    if (!readCounts(r, length, grow) || !readItems(r, items, length))
        return Tavo::eMakeMeProxy;
    target = items;
    // Set after the assignment, so the filed growth length is the one that stays.
    target.setGrowLength(grow);
    return Tavo::eOk;
}

// Counterpart of putKnots. The knot values are gathered in an array of their own and assigned in
// one step when the block is complete.
Tavo::ErrorStatus readKnots(GroupReader &r, KtGeKnotVector &knots)
{
    double tolerance = 0.0;
    if (!r.item(tolerance))
        return Tavo::eMakeMeProxy;
    knots.setTolerance(tolerance);
    KtArray<double> values;
    if (readBlock(r, values) != Tavo::eOk)
        return Tavo::eMakeMeProxy;
    knots = values;
    // Set once more after the assignment, so the knots end up with the filed tolerance whatever
    // assigning an array does to it.
    knots.setTolerance(tolerance);
    // readBlock put the filed growth length on the local array, so it is carried over to the knots
    // here.
    knots.setGrowLength(values.growLength());
    return Tavo::eOk;
}

/// The group after a 3D arc: a 290 stays for the caller, a 40 of 0 is taken, anything else fails.
bool readArcClosing(GroupReader &r)
{
    // Read into a local buffer straight from the filer, because next would insist on one code.
    resbuf rb{};
    if (r.filer()->readResBuf(&rb) != Tavo::eOk)
        return false;
    if (rb.restype == kClosingBoolCode) {
        (void)r.filer()->pushBackItem();
        return true;
    }
    // A small range rather than an exact zero: 5e-11 passes and 0.5 fails. A value that is not a
    // number fails both comparisons and is refused as well.
    return rb.restype == kRealCode && rb.resval.rreal <= 1e-10 && rb.resval.rreal >= -1e-10;
}

// Decides whether the 3D arcs end with an extra 0.0 group, which depends on the version the filer
// reports.
bool writesArcClosing(KtDbDxfFiler *f)
{
    // Both start at the current values, so if the call leaves them alone the answer is the one for
    // the current version.
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)f->dwgVersion(version, release);
    return static_cast<int>(version) >= 30;
}

// Serves the point and vector types, whose whole form is one group.
template <class T> Tavo::ErrorStatus putSingle(KtDbDxfFiler *f, const T &v)
{
    putItem(f, v);
    return Tavo::eOk;
}

template <class T> Tavo::ErrorStatus getSingle(KtDbDxfFiler *f, T &v)
{
    GroupReader r(f);
    // Read into a local first, so the caller's value changes only on success.
    T value{};
    if (!r.item(value))
        return Tavo::eMakeMeProxy;
    v = value;
    return Tavo::eOk;
}

// Reads a point and then a vector, for lines, rays and segments alike. The point and vector types
// cannot be deduced from the arguments, so callers name all three.
template <class L, class P, class V> Tavo::ErrorStatus getLine(KtDbDxfFiler *f, L &v)
{
    GroupReader r(f);
    P p;
    V d;
    if (!r.item(p) || !r.item(d))
        return Tavo::eMakeMeProxy;
    v.set(p, d);
    return Tavo::eOk;
}

// A line is filed as a point on it and the step to parameter 1. If the point is (1, 2) and the
// line at 1.0 is (4, 6), the groups hold (1, 2) and (3, 4).
template <class L> Tavo::ErrorStatus putLine2d(KtDbDxfFiler *f, const L &v)
{
    const KtGePoint2d p = v.pointOnLine();
    putItem(f, p);
    putItem(f, v.evalPoint(1.0) - p);
    return Tavo::eOk;
}

template <class L> Tavo::ErrorStatus putLine3d(KtDbDxfFiler *f, const L &v)
{
    const KtGePoint3d p = v.pointOnLine();
    putItem(f, p);
    // The difference of two points is a vector, which selects the vector overload of putItem.
    putItem(f, v.evalPoint(1.0) - p);
    return Tavo::eOk;
}

// Takes the common base class, so KtGePlane and KtGeBoundedPlane are filed by the same code. The
// flag goes first because getPlanar reads it first.
void putPlanar(KtDbDxfFiler *f, const KtGePlanarEnt &v)
{
    KtGePoint3d origin;
    KtGeVector3d u;
    KtGeVector3d w;
    v.get(origin, u, w);
    putFlag(f, v.isNormalReversed());
    putItem(f, origin);
    putItem(f, u);
    putItem(f, w);
}

template <class P> Tavo::ErrorStatus getPlanar(KtDbDxfFiler *f, P &v)
{
    GroupReader r(f);
    bool reversed = false;
    KtGePoint3d origin;
    KtGeVector3d u;
    KtGeVector3d w;
    if (!r.flag(reversed) || !r.item(origin) || !r.item(u) || !r.item(w))
        return Tavo::eMakeMeProxy;
    // The plane is built from its origin and two axes and only then reversed, since the
    // constructor is not told about the flag.
    v = P(origin, u, w);
    if (reversed)
        v.reverseNormal();
    return Tavo::eOk;
}

// Files the periodic flag, the knots, the fit points and the first derivatives, in the order
// getCubic expects. Points and derivatives are parallel arrays with one entry for each fit point.
template <class S, class P, class V> Tavo::ErrorStatus putCubic(KtDbDxfFiler *f, const S &v)
{
    KtGeKnotVector knots(1e-9);
    knots = v.knots();
    const int n = v.numFitPoints();
    KtArray<P> points;
    KtArray<V> derivs;
    // Both arrays are given their full length up front, because the loop assigns by index and does
    // not append.
    points.setLogicalLength(n);
    derivs.setLogicalLength(n);
    for (int i = 0; i < n; ++i) {
        points[i] = v.fitPointAt(i);
        derivs[i] = v.firstDerivAt(i);
    }
    putFlag(f, v.isPeriodic());
    putKnots(f, knots);
    putBlock(f, points);
    putBlock(f, derivs);
    return Tavo::eOk;
}

template <class S, class P, class V> Tavo::ErrorStatus getCubic(KtDbDxfFiler *f, S &v)
{
    GroupReader r(f);
    bool periodic = false;
    KtGeKnotVector knots(1e-9);
    KtArray<P> points;
    KtArray<V> derivs;
    // The tests run from left to right and stop at the first failure, so their order is the file
    // order and must not be rearranged.
    if (!r.flag(periodic) || readKnots(r, knots) != Tavo::eOk || readBlock(r, points) != Tavo::eOk
        || readBlock(r, derivs) != Tavo::eOk)
        return Tavo::eMakeMeProxy;
    // The curve is built anew from the locals, so a failed read leaves the caller's spline
    // untouched.
    v = S(knots, points, derivs, periodic);
    return Tavo::eOk;
}

// Order on file: evaluation mode, periodic flag, degree, knots with their tolerance, weights,
// points. The is2d argument affects only how the two flags are written.
template <class N, class P> Tavo::ErrorStatus putNurb(KtDbDxfFiler *f, const N &v, bool is2d)
{
    int degree = 0;
    bool rational = false;
    bool periodic = false;
    KtGeKnotVector knots;
    KtArray<P> points;
    KtArray<double> weights;
    // The rational flag is fetched along with the rest but not filed. The reader hands the weights
    // block to the constructor in its place.
    v.getDefinitionData(degree, rational, periodic, knots, points, weights);
    if (is2d) {
        putFlag(f, v.evalMode());
        putFlag(f, periodic);
    } else {
        // The 3D curve files its flags as integers and never claims to be periodic.
        (void)f->writeInt16(kFlagCode, v.evalMode() ? 1 : 0);
        (void)f->writeInt16(kFlagCode, 0);
    }
    putItem(f, degree);
    putKnots(f, knots);
    // Weights come before points, although getDefinitionData and the constructor name them the
    // other way round.
    putBlock(f, weights);
    putBlock(f, points);
    return Tavo::eOk;
}

// Gathers the whole definition in locals, checks that the parts fit together and only then builds
// the curve.
template <class N, class P> Tavo::ErrorStatus getNurb(KtDbDxfFiler *f, N &v)
{
    GroupReader r(f);
    bool evalMode = false;
    bool periodic = false;
    int degree = 0;
    double tolerance = 0.0;
    // A set periodic flag is refused, in keeping with the false given to the constructor below.
    // The knot tolerance is read here because the knots are taken apart by hand.
    if (!r.flag(evalMode) || !r.flag(periodic) || periodic || !r.item(degree) || !r.item(tolerance))
        return Tavo::eMakeMeProxy;
    int knotCount = 0;
    int knotGrow = 0;
    KtArray<double> knotValues;
    // readKnots is not used here, because the knot count and growth length are needed for the
    // checks that follow.
    if (!readCounts(r, knotCount, knotGrow) || !readItems(r, knotValues, knotCount))
        return Tavo::eMakeMeProxy;
    int weightCount = 0;
    int grow = 0;
    KtArray<double> weights;
    // The growth length must match that of the knots. putBlock files 8 for each block, so curves
    // written here pass, while 8 for the knots and 16 for the weights would be refused before any
    // weight is read.
    if (!readCounts(r, weightCount, grow) || grow != knotGrow
        || !readItems(r, weights, weightCount))
        return Tavo::eMakeMeProxy;
    int pointCount = 0;
    KtArray<P> points;
    if (!readCounts(r, pointCount, grow) || grow != knotGrow || !readItems(r, points, pointCount))
        return Tavo::eMakeMeProxy;
    // The curve indexes knots, weights and points together by the degree.
    if (!pvGeNurbCountsAgree(degree, knotCount, pointCount, weightCount))
        return Tavo::eMakeMeProxy;
    v = N(degree, KtGeKnotVector(knotValues, tolerance), points, weights, false);
    // The constructor takes no evaluation mode, so it is set afterwards.
    v.setEvalMode(evalMode);
    return Tavo::eOk;
}

// Only the fit points are filed, as a single block. A polyline without points gives a block with a
// length of 0.
template <class L, class P> Tavo::ErrorStatus putPolyline(KtDbDxfFiler *f, const L &v)
{
    KtArray<P> points;
    const int n = v.numFitPoints();
    points.setLogicalLength(n);
    for (int i = 0; i < n; ++i)
        points[i] = v.fitPointAt(i);
    putBlock(f, points);
    return Tavo::eOk;
}

template <class L, class P> Tavo::ErrorStatus getPolyline(KtDbDxfFiler *f, L &v)
{
    GroupReader r(f);
    KtArray<P> points;
    if (readBlock(r, points) != Tavo::eOk)
        return Tavo::eMakeMeProxy;
    // Rebuilt from the points alone, once the complete block has been read.
    v = L(points);
    return Tavo::eOk;
}

} // namespace

// ---- elementary values ----

#define KTGE_DXFIO_SINGLE(T)                                                                       \
    Tavo::ErrorStatus KtGeDxfIO::outFields(KtDbDxfFiler *filer, const T &value)                    \
    {                                                                                              \
        return putSingle(filer, value);                                                            \
    }                                                                                              \
    Tavo::ErrorStatus KtGeDxfIO::inFields(KtDbDxfFiler *filer, T &value)                           \
    {                                                                                              \
        return getSingle(filer, value);                                                            \
    }
// Each line defines an outFields and inFields pair. The type has to have both a putItem and a
// GroupReader::item overload.
KTGE_DXFIO_SINGLE(KtGePoint2d)
KTGE_DXFIO_SINGLE(KtGeVector2d)
KTGE_DXFIO_SINGLE(KtGePoint3d)
KTGE_DXFIO_SINGLE(KtGeVector3d)
#undef KTGE_DXFIO_SINGLE

Tavo::ErrorStatus KtGeDxfIO::outFields(KtDbDxfFiler *filer, const KtGeMatrix2d &value)
{
    // Nine reals, row by row. With r = 1 and k = 2 the entry is the sixth group, after 1 * 3 + 2 =
    // 5 others.
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k)
            putItem(filer, value.entry[r][k]);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtGeDxfIO::inFields(KtDbDxfFiler *filer, KtGeMatrix2d &value)
{
    GroupReader r(filer);
    // Walks the entries in the order they were written, with row as the outer loop. Since every
    // group has code 40, swapped loops would give a transposed matrix without any error.
    for (int row = 0; row < 3; ++row)
        for (int k = 0; k < 3; ++k)
            if (!r.item(value.entry[row][k]))
                return Tavo::eMakeMeProxy;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtGeDxfIO::outFields(KtDbDxfFiler *filer, const KtGeMatrix3d &value)
{
    // Sixteen reals, row by row, so the entry with r = 2 and k = 1 is the tenth group.
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k)
            putItem(filer, value.entry[r][k]);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtGeDxfIO::inFields(KtDbDxfFiler *filer, KtGeMatrix3d &value)
{
    GroupReader r(filer);
    // Needs the same row order as the writer. A missing group stops the read at once.
    for (int row = 0; row < 4; ++row)
        for (int k = 0; k < 4; ++k)
            if (!r.item(value.entry[row][k]))
                return Tavo::eMakeMeProxy;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtGeDxfIO::outFields(KtDbDxfFiler *filer, const KtGeScale2d &value)
{
    putItem(filer, value.sx);
    putItem(filer, value.sy);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtGeDxfIO::inFields(KtDbDxfFiler *filer, KtGeScale2d &value)
{
    GroupReader r(filer);
    double x = 0.0;
    double y = 0.0;
    // Both factors are read before set is called, so the scale never holds one new and one old
    // value.
    if (!r.item(x) || !r.item(y))
        return Tavo::eMakeMeProxy;
    value.set(x, y);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtGeDxfIO::outFields(KtDbDxfFiler *filer, const KtGeScale3d &value)
{
    putItem(filer, value.sx);
    putItem(filer, value.sy);
    putItem(filer, value.sz);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtGeDxfIO::inFields(KtDbDxfFiler *filer, KtGeScale3d &value)
{
    GroupReader r(filer);
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    // Reads three groups where the 2D scale reads two. A stream written from a 2D scale lacks the
    // third factor.
    if (!r.item(x) || !r.item(y) || !r.item(z))
        return Tavo::eMakeMeProxy;
    value.set(x, y, z);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtGeDxfIO::outFields(KtDbDxfFiler *filer, const KtGeTol &value)
{
    // Point tolerance first, vector tolerance second. Both go out under code 40, so the reader
    // tells them apart by position alone.
    putItem(filer, value.pointTol());
    putItem(filer, value.vectorTol());
    return Tavo::eOk;
}

Tavo::ErrorStatus KtGeDxfIO::inFields(KtDbDxfFiler *filer, KtGeTol &value)
{
    GroupReader r(filer);
    double tol = 0.0;
    if (!r.item(tol))
        return Tavo::eMakeMeProxy;
    value.setPointTol(tol);
    if (!r.item(tol))
        return Tavo::eMakeMeProxy;
    value.setVectorTol(tol);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtGeDxfIO::outFields(KtDbDxfFiler *filer, const KtGeInterval &value)
{
    // Both bounds are filed even when a flag says that side is open, which keeps the form at five
    // groups. Starting from zero gives each a defined value.
    double lower = 0.0;
    double upper = 0.0;
    value.getBounds(lower, upper);
    putItem(filer, value.tolerance());
    putFlag(filer, value.isBoundedBelow());
    putFlag(filer, value.isBoundedAbove());
    putItem(filer, lower);
    putItem(filer, upper);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtGeDxfIO::inFields(KtDbDxfFiler *filer, KtGeInterval &value)
{
    GroupReader r(filer);
    double tolerance = 0.0;
    bool below = false;
    bool above = false;
    double lower = 0.0;
    double upper = 0.0;
    if (!r.item(tolerance) || !r.flag(below) || !r.flag(above) || !r.item(lower) || !r.item(upper))
        return Tavo::eMakeMeProxy;
    // The flags and bounds go together to the helper in PvGeBinaryFields, which applies them to
    // the interval.
    PvGeBinaryFields::setInterval(value, below, above, lower, upper);
    return Tavo::eOk;
}

// Defines the pair for an array of T by way of putBlock and readBlock. The eOk from outFields is
// fixed and does not depend on the filer.
#define KTGE_DXFIO_ARRAY(T)                                                                        \
    Tavo::ErrorStatus KtGeDxfIO::outFields(KtDbDxfFiler *filer, const KtArray<T> &value)           \
    {                                                                                              \
        putBlock(filer, value);                                                                    \
        return Tavo::eOk;                                                                          \
    }                                                                                              \
    Tavo::ErrorStatus KtGeDxfIO::inFields(KtDbDxfFiler *filer, KtArray<T> &value)                  \
    {                                                                                              \
        GroupReader r(filer);                                                                      \
        return readBlock(r, value);                                                                \
    }
// For each item type, putItem and GroupReader::item decide the code, so a double array files its
// items under 40 and an int array under 90, the same code as its counts.
KTGE_DXFIO_ARRAY(KtGePoint2d)
KTGE_DXFIO_ARRAY(KtGeVector2d)
KTGE_DXFIO_ARRAY(KtGePoint3d)
KTGE_DXFIO_ARRAY(KtGeVector3d)
KTGE_DXFIO_ARRAY(double)
KTGE_DXFIO_ARRAY(int)
#undef KTGE_DXFIO_ARRAY

Tavo::ErrorStatus KtGeDxfIO::outFields(KtDbDxfFiler *filer, const KtGeKnotVector &value)
{
    putKnots(filer, value);
    return Tavo::eOk;
}

// Reads straight into the caller's knots, unlike the curve readers, which pass a local knot
// vector.
Tavo::ErrorStatus KtGeDxfIO::inFields(KtDbDxfFiler *filer, KtGeKnotVector &value)
{
    GroupReader r(filer);
    return readKnots(r, value);
}

Tavo::ErrorStatus KtGeDxfIO::outFields(KtDbDxfFiler *filer, const KtGePosition2d &value)
{
    putItem(filer, value.point2d());
    return Tavo::eOk;
}

// Takes one group of code 10, so it also accepts what was written from a KtGePoint2d.
Tavo::ErrorStatus KtGeDxfIO::inFields(KtDbDxfFiler *filer, KtGePosition2d &value)
{
    GroupReader r(filer);
    KtGePoint2d p;
    if (!r.item(p))
        return Tavo::eMakeMeProxy;
    value.set(p);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtGeDxfIO::outFields(KtDbDxfFiler *filer, const KtGePosition3d &value)
{
    putItem(filer, value.point3d());
    return Tavo::eOk;
}

// Accepts what was written from a KtGePoint3d, since both are one group of code 10.
Tavo::ErrorStatus KtGeDxfIO::inFields(KtDbDxfFiler *filer, KtGePosition3d &value)
{
    GroupReader r(filer);
    KtGePoint3d p;
    if (!r.item(p))
        return Tavo::eMakeMeProxy;
    value.set(p);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtGeDxfIO::outFields(KtDbDxfFiler *filer, const KtGePlane &value)
{
    putPlanar(filer, value);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtGeDxfIO::inFields(KtDbDxfFiler *filer, KtGePlane &value)
{
    return getPlanar(filer, value);
}

// Has the same four groups as KtGePlane, so the stream does not show that the plane was a bounded
// one.
Tavo::ErrorStatus KtGeDxfIO::outFields(KtDbDxfFiler *filer, const KtGeBoundedPlane &value)
{
    putPlanar(filer, value);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtGeDxfIO::inFields(KtDbDxfFiler *filer, KtGeBoundedPlane &value)
{
    return getPlanar(filer, value);
}

// Files the box flag, the base point and two side vectors. The flag goes first, and the vectors
// are filed whether or not it is set.
Tavo::ErrorStatus KtGeDxfIO::outFields(KtDbDxfFiler *filer, const KtGeBoundBlock2d &value)
{
    KtGePoint2d base;
    KtGeVector2d d1;
    KtGeVector2d d2;
    value.get(base, d1, d2);
    putFlag(filer, value.isBox());
    putItem(filer, base);
    putItem(filer, d1);
    putItem(filer, d2);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtGeDxfIO::inFields(KtDbDxfFiler *filer, KtGeBoundBlock2d &value)
{
    GroupReader r(filer);
    bool box = false;
    KtGePoint2d base;
    KtGeVector2d d1;
    KtGeVector2d d2;
    if (!r.flag(box) || !r.item(base) || !r.item(d1) || !r.item(d2))
        return Tavo::eMakeMeProxy;
    // The flag is applied first, so set runs on a block that is already in its filed mode.
    value.setToBox(box);
    value.set(base, d1, d2);
    return Tavo::eOk;
}

// As for the 2D block but with a third side vector, which makes five groups in all.
Tavo::ErrorStatus KtGeDxfIO::outFields(KtDbDxfFiler *filer, const KtGeBoundBlock3d &value)
{
    KtGePoint3d base;
    KtGeVector3d d1;
    KtGeVector3d d2;
    KtGeVector3d d3;
    value.get(base, d1, d2, d3);
    putFlag(filer, value.isBox());
    putItem(filer, base);
    putItem(filer, d1);
    putItem(filer, d2);
    putItem(filer, d3);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtGeDxfIO::inFields(KtDbDxfFiler *filer, KtGeBoundBlock3d &value)
{
    GroupReader r(filer);
    bool box = false;
    KtGePoint3d base;
    KtGeVector3d d1;
    KtGeVector3d d2;
    KtGeVector3d d3;
    if (!r.flag(box) || !r.item(base) || !r.item(d1) || !r.item(d2) || !r.item(d3))
        return Tavo::eMakeMeProxy;
    // Applied in the same order as for the 2D block, the flag before the base and sides.
    value.setToBox(box);
    value.set(base, d1, d2, d3);
    return Tavo::eOk;
}

// ---- curves ----

#define KTGE_DXFIO_LINE(T, DIM)                                                                    \
    Tavo::ErrorStatus KtGeDxfIO::outFields(KtDbDxfFiler *filer, const T &value)                    \
    {                                                                                              \
        return putLine##DIM(filer, value);                                                         \
    }                                                                                              \
    Tavo::ErrorStatus KtGeDxfIO::inFields(KtDbDxfFiler *filer, T &value)                           \
    {                                                                                              \
        return getLine<T, KtGePoint##DIM, KtGeVector##DIM>(filer, value);                          \
    }
// The second argument is pasted onto names: 2d turns into putLine2d, KtGePoint2d and KtGeVector2d.
// It has to match the dimension of the type before it.
KTGE_DXFIO_LINE(KtGeLine2d, 2d)
KTGE_DXFIO_LINE(KtGeRay2d, 2d)
KTGE_DXFIO_LINE(KtGeLine3d, 3d)
KTGE_DXFIO_LINE(KtGeRay3d, 3d)
#undef KTGE_DXFIO_LINE

Tavo::ErrorStatus KtGeDxfIO::outFields(KtDbDxfFiler *filer, const KtGeLineSeg2d &value)
{
    // The end is filed as an offset from the start. A segment from (1, 1) to (4, 5) gives the
    // point (1, 1) and the vector (3, 4).
    putItem(filer, value.startPoint());
    putItem(filer, value.endPoint() - value.startPoint());
    return Tavo::eOk;
}

Tavo::ErrorStatus KtGeDxfIO::inFields(KtDbDxfFiler *filer, KtGeLineSeg2d &value)
{
    // The shared line reader fits because a segment can also be set from a point and a vector.
    return getLine<KtGeLineSeg2d, KtGePoint2d, KtGeVector2d>(filer, value);
}

Tavo::ErrorStatus KtGeDxfIO::outFields(KtDbDxfFiler *filer, const KtGeLineSeg3d &value)
{
    putItem(filer, value.startPoint());
    // Must stay a difference. The end point itself also has code 10, so getLine would accept it
    // and take it for the offset.
    putItem(filer, value.endPoint() - value.startPoint());
    return Tavo::eOk;
}

Tavo::ErrorStatus KtGeDxfIO::inFields(KtDbDxfFiler *filer, KtGeLineSeg3d &value)
{
    return getLine<KtGeLineSeg3d, KtGePoint3d, KtGeVector3d>(filer, value);
}

// Center, reference vector, radius, the two angles, then the direction flag. The angles only have
// their meaning together with the reference vector and the direction, so all of them are filed.
Tavo::ErrorStatus KtGeDxfIO::outFields(KtDbDxfFiler *filer, const KtGeCircArc2d &value)
{
    putItem(filer, value.center());
    putItem(filer, value.refVec());
    putItem(filer, value.radius());
    putItem(filer, value.startAng());
    putItem(filer, value.endAng());
    putFlag(filer, value.isClockWise());
    return Tavo::eOk;
}

Tavo::ErrorStatus KtGeDxfIO::inFields(KtDbDxfFiler *filer, KtGeCircArc2d &value)
{
    GroupReader r(filer);
    KtGePoint2d center;
    KtGeVector2d ref;
    double radius = 0.0;
    double start = 0.0;
    double end = 0.0;
    bool clockwise = false;
    if (!r.item(center) || !r.item(ref) || !r.item(radius) || !r.item(start) || !r.item(end)
        || !r.flag(clockwise))
        return Tavo::eMakeMeProxy;
    // set takes its arguments in another order than the file: the reference vector is the second
    // group but the fifth argument.
    value.set(center, radius, start, end, ref, clockwise);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtGeDxfIO::outFields(KtDbDxfFiler *filer, const KtGeEllipArc2d &value)
{
    putItem(filer, value.center());
    putItem(filer, value.majorAxis());
    putItem(filer, value.minorAxis());
    putItem(filer, value.majorRadius());
    putItem(filer, value.minorRadius());
    putItem(filer, value.startAng());
    putItem(filer, value.endAng());
    return Tavo::eOk;
}

// Two vectors and then four reals follow the center. Within each run the codes are equal, so a
// swapped pair would pass unnoticed.
Tavo::ErrorStatus KtGeDxfIO::inFields(KtDbDxfFiler *filer, KtGeEllipArc2d &value)
{
    GroupReader r(filer);
    KtGePoint2d center;
    KtGeVector2d major;
    KtGeVector2d minor;
    double majorRadius = 0.0;
    double minorRadius = 0.0;
    double start = 0.0;
    double end = 0.0;
    if (!r.item(center) || !r.item(major) || !r.item(minor) || !r.item(majorRadius)
        || !r.item(minorRadius) || !r.item(start) || !r.item(end))
        return Tavo::eMakeMeProxy;
    value.set(center, major, minor, majorRadius, minorRadius, start, end);
    return Tavo::eOk;
}

// Starts with the center and normal, which a 2D arc does not have. Direction is not filed as a
// flag as it is for the 2D circular arc.
Tavo::ErrorStatus KtGeDxfIO::outFields(KtDbDxfFiler *filer, const KtGeCircArc3d &value)
{
    putItem(filer, value.center());
    putItem(filer, value.normal());
    putItem(filer, value.refVec());
    putItem(filer, value.radius());
    putItem(filer, value.startAng());
    putItem(filer, value.endAng());
    // The closing group depends on the filer's version. It must be the literal 0.0 to go out under
    // 40, the code readArcClosing checks.
    if (writesArcClosing(filer))
        putItem(filer, 0.0);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtGeDxfIO::inFields(KtDbDxfFiler *filer, KtGeCircArc3d &value)
{
    GroupReader r(filer);
    KtGePoint3d center;
    KtGeVector3d normal;
    KtGeVector3d ref;
    double radius = 0.0;
    double start = 0.0;
    double end = 0.0;
    // The radius test is written as a negated comparison, so a value that is not a number is
    // refused along with zero and negative ones. It stands before readArcClosing, so a bad radius
    // ends the read before the closing group is touched.
    if (!r.item(center) || !r.item(normal) || !r.item(ref) || !r.item(radius) || !r.item(start)
        || !r.item(end) || !(radius > 0.0) || !readArcClosing(r))
        return Tavo::eMakeMeProxy;
    value.set(center, normal, ref, radius, start, end);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtGeDxfIO::outFields(KtDbDxfFiler *filer, const KtGeEllipArc3d &value)
{
    putItem(filer, value.center());
    putItem(filer, value.majorAxis());
    putItem(filer, value.minorAxis());
    putItem(filer, value.majorRadius());
    putItem(filer, value.minorRadius());
    putItem(filer, value.startAng());
    putItem(filer, value.endAng());
    // Same version rule as for the circular arc, so the two writers have to stay alike.
    if (writesArcClosing(filer))
        putItem(filer, 0.0);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtGeDxfIO::inFields(KtDbDxfFiler *filer, KtGeEllipArc3d &value)
{
    GroupReader r(filer);
    KtGePoint3d center;
    KtGeVector3d major;
    KtGeVector3d minor;
    double majorRadius = 0.0;
    double minorRadius = 0.0;
    double start = 0.0;
    double end = 0.0;
    // Both radii must be above zero before the closing group is looked at. All fields are in
    // locals, so a refusal leaves the caller's arc as it was.
    if (!r.item(center) || !r.item(major) || !r.item(minor) || !r.item(majorRadius)
        || !r.item(minorRadius) || !r.item(start) || !r.item(end) || !(majorRadius > 0.0)
        || !(minorRadius > 0.0) || !readArcClosing(r))
        return Tavo::eMakeMeProxy;
    value.set(center, major, minor, majorRadius, minorRadius, start, end);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtGeDxfIO::outFields(KtDbDxfFiler *filer, const KtGeCubicSplineCurve2d &value)
{
    // The template arguments pair the curve with its own point and vector types. They cannot be
    // deduced from the call, so each dimension names them.
    return putCubic<KtGeCubicSplineCurve2d, KtGePoint2d, KtGeVector2d>(filer, value);
}

Tavo::ErrorStatus KtGeDxfIO::inFields(KtDbDxfFiler *filer, KtGeCubicSplineCurve2d &value)
{
    return getCubic<KtGeCubicSplineCurve2d, KtGePoint2d, KtGeVector2d>(filer, value);
}

Tavo::ErrorStatus KtGeDxfIO::outFields(KtDbDxfFiler *filer, const KtGeCubicSplineCurve3d &value)
{
    return putCubic<KtGeCubicSplineCurve3d, KtGePoint3d, KtGeVector3d>(filer, value);
}

Tavo::ErrorStatus KtGeDxfIO::inFields(KtDbDxfFiler *filer, KtGeCubicSplineCurve3d &value)
{
    return getCubic<KtGeCubicSplineCurve3d, KtGePoint3d, KtGeVector3d>(filer, value);
}

Tavo::ErrorStatus KtGeDxfIO::outFields(KtDbDxfFiler *filer, const KtGeNurbCurve2d &value)
{
    // The last argument selects the 2D way of writing the flags, through putFlag and with the
    // curve's own periodic value.
    return putNurb<KtGeNurbCurve2d, KtGePoint2d>(filer, value, true);
}

Tavo::ErrorStatus KtGeDxfIO::inFields(KtDbDxfFiler *filer, KtGeNurbCurve2d &value)
{
    return getNurb<KtGeNurbCurve2d, KtGePoint2d>(filer, value);
}

Tavo::ErrorStatus KtGeDxfIO::outFields(KtDbDxfFiler *filer, const KtGeNurbCurve3d &value)
{
    // Passing false makes both flags go out through writeInt16, with the periodic one fixed at 0.
    return putNurb<KtGeNurbCurve3d, KtGePoint3d>(filer, value, false);
}

Tavo::ErrorStatus KtGeDxfIO::inFields(KtDbDxfFiler *filer, KtGeNurbCurve3d &value)
{
    // The same reader serves both dimensions, because flag accepts either way of writing them.
    return getNurb<KtGeNurbCurve3d, KtGePoint3d>(filer, value);
}

Tavo::ErrorStatus KtGeDxfIO::outFields(KtDbDxfFiler *filer, const KtGePolyline2d &value)
{
    return putPolyline<KtGePolyline2d, KtGePoint2d>(filer, value);
}

Tavo::ErrorStatus KtGeDxfIO::inFields(KtDbDxfFiler *filer, KtGePolyline2d &value)
{
    return getPolyline<KtGePolyline2d, KtGePoint2d>(filer, value);
}

Tavo::ErrorStatus KtGeDxfIO::outFields(KtDbDxfFiler *filer, const KtGePolyline3d &value)
{
    return putPolyline<KtGePolyline3d, KtGePoint3d>(filer, value);
}

Tavo::ErrorStatus KtGeDxfIO::inFields(KtDbDxfFiler *filer, KtGePolyline3d &value)
{
    return getPolyline<KtGePolyline3d, KtGePoint3d>(filer, value);
}

// Files the knots, the fit points and one vector for each fit point. Unlike the cubic splines, no
// flag comes first.
Tavo::ErrorStatus KtGeDxfIO::outFields(KtDbDxfFiler *filer, const KtGeAugPolyline3d &value)
{
    const int n = value.numFitPoints();
    KtArray<KtGePoint3d> points;
    KtArray<KtGeVector3d> vectors;
    // Sized to the number of fit points before the loop, which fills both arrays by index.
    points.setLogicalLength(n);
    vectors.setLogicalLength(n);
    for (int i = 0; i < n; ++i) {
        points[i] = value.fitPointAt(i);
        vectors[i] = value.getVector(i);
    }
    putKnots(filer, value.knots());
    putBlock(filer, points);
    putBlock(filer, vectors);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtGeDxfIO::inFields(KtDbDxfFiler *filer, KtGeAugPolyline3d &value)
{
    GroupReader r(filer);
    KtGeKnotVector knots;
    KtArray<KtGePoint3d> points;
    KtArray<KtGeVector3d> vectors;
    // Three reads in file order. The first failure skips the rest, and the caller's polyline is
    // not changed.
    if (readKnots(r, knots) != Tavo::eOk || readBlock(r, points) != Tavo::eOk
        || readBlock(r, vectors) != Tavo::eOk)
        return Tavo::eMakeMeProxy;
    value = KtGeAugPolyline3d(knots, points, vectors);
    return Tavo::eOk;
}

#define KTGE_DXFIO_REFUSE(T)                                                                       \
    Tavo::ErrorStatus KtGeDxfIO::outFields(KtDbDxfFiler *, const T &)                              \
    {                                                                                              \
        return Tavo::eNotImplementedYet;                                                           \
    }                                                                                              \
    Tavo::ErrorStatus KtGeDxfIO::inFields(KtDbDxfFiler *, T &)                                     \
    {                                                                                              \
        return Tavo::eNotImplementedYet;                                                           \
    }
// Gives each unfiled type a pair that leaves the filer alone, so no group is written or consumed
// and the stream position stays where it was.
KTGE_UNFILED_TYPES(KTGE_DXFIO_REFUSE)
#undef KTGE_DXFIO_REFUSE
