// The jogged radius dimension: its data, filing, grips, snaps, transform and listing.

#include "KtDbRadialDimensionLarge.h"

#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbListOutput.h"
#include "KtDbRadialDimensionLargeImp.h"
#include "KtDbRxInitCallback.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"
#include "KtRadialDimLargeRecomputor.h"
#include "KtRxClass.h"
#include "TavoResBuf.h"

#include <cmath>

namespace {

// DIMJOGANG: the angle of the jog's middle segment to the dimension line.
constexpr int kJoggedJogAngleCode = 50;
constexpr double kJoggedPi = 3.14159265358979323846;
constexpr double kJoggedDefaultJogAngle = kJoggedPi / 4.0;
// At 0 and pi the jog's segments run parallel to the dimension line and meet it nowhere.
constexpr double kJoggedMinJogAngle = 1e-10;
// Both limits are themselves excluded by joggedAngleInRange, so code that clamps to the range has
// to land strictly between them.
constexpr double kJoggedMaxJogAngle = kJoggedPi - 1e-10;

// A NaN fails both comparisons and so counts as out of range.
bool joggedAngleInRange(double angle)
{
    return angle > kJoggedMinJogAngle && angle < kJoggedMaxJogAngle;
}

/// The nearest angle that makes a jog.
double joggedClampAngle(double angle)
{
    // NaN is tested first because it would fail both comparisons below and be returned unchanged.
    if (std::isnan(angle))
        return kJoggedDefaultJogAngle;
    // Steps to the next representable number inside the limit, since the limit itself would be
    // refused by setJogAngle. An angle of 0 becomes just over 1e-10, and 4.0 becomes just under pi
    // - 1e-10.
    if (angle <= kJoggedMinJogAngle)
        return std::nextafter(kJoggedMinJogAngle, 1.0);
    if (angle >= kJoggedMaxJogAngle)
        return std::nextafter(kJoggedMaxJogAngle, 0.0);
    return angle;
}

constexpr _GUID kRadialDimensionLargeClassId = {
        0xE8B20BB6, 0x80C4, 0x4F95, {0xBB, 0xF0, 0x26, 0xF5, 0x32, 0xB6, 0xE4, 0xB3}};

KtRxObject *makeKtDbRadialDimensionLarge()
{
    return new KtDbRadialDimensionLarge;
}

/// The counter-clockwise angle from one plane direction to another, in [0, 2 pi).
double joggedAngleFrom(const KtGeVector3d &from, const KtGeVector3d &to)
{
    // The difference of two atan2 results lies within one full turn either way, so one correction
    // is enough. From (0,1) to (1,0) it is -pi/2, which becomes 3 pi / 2. A zero vector counts as
    // pointing along x.
    double a = std::atan2(to.y, to.x) - std::atan2(from.y, from.x);
    while (a < 0.0)
        a += 2.0 * kJoggedPi;
    // Needed even after the loop above: a tiny negative difference plus 2 pi can round to exactly
    // 2 pi, which has to come back as 0.
    while (a >= 2.0 * kJoggedPi)
        a -= 2.0 * kJoggedPi;
    return a;
}

// Turns counter-clockwise for a positive angle, keeps the length in the plane and drops any z.
KtGeVector3d joggedRotated(const KtGeVector3d &v, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return KtGeVector3d(v.x * c - v.y * s, v.x * s + v.y * c, 0.0);
}

/// Where the plane lines p + t u and q + s v meet; false for parallel lines.
bool joggedIntersect(const KtGePoint3d &p, const KtGeVector3d &u, const KtGePoint3d &q,
                     const KtGeVector3d &v, KtGePoint3d &at)
{
    // The limit is absolute and tiny, so it refuses truly parallel or zero directions and lets
    // nearly parallel lines meet far away. The finite tests here and on the result catch the
    // overflow this can bring.
    const double det = u.x * v.y - u.y * v.x;
    if (std::fabs(det) <= 1e-300 || !std::isfinite(det))
        return false;
    // With p (0,0), u (4,0), q (1,1) and v (1,-1), det is -4 and t is -2 / -4 = 0.5, so the lines
    // meet at (2,0).
    const double t = ((q.x - p.x) * v.y - (q.y - p.y) * v.x) / det;
    at = KtGePoint3d(p.x + t * u.x, p.y + t * u.y, 0.0);
    // By now the output has been written, so on false it may hold an unusable point; callers must
    // look at the result first.
    return std::isfinite(at.x) && std::isfinite(at.y);
}

KtGePoint3d joggedMid(const KtGePoint3d &a, const KtGePoint3d &b)
{
    return KtGePoint3d((a.x + b.x) / 2.0, (a.y + b.y) / 2.0, 0.0);
}

} // namespace

// As with the plain radius dimension, the public class forwards to an attached implementation,
// here KtDbRadialDimensionLargeImp. That holds the chord point, override centre and jog point
// beside the base's defining point, while the jog angle is kept as a dimension variable. The class
// name again serves as the DXF subclass marker.
KTDB_DEFINE_CLASS_WITH_CALLBACK(KtDbRadialDimensionLarge, KtDbDimension,
                                L"AcDbRadialDimensionLarge", L"AcDbDimension", 25, 0, 1025,
                                makeKtDbRadialDimensionLarge, L"LARGE_RADIAL_DIMENSION",
                                L"VuzoduDED Classes")

KtDbRadialDimensionLarge::KtDbRadialDimensionLarge()
    : KtDbDimension(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbRadialDimensionLargeImp(this));
}

KtDbRadialDimensionLarge::KtDbRadialDimensionLarge(const KtGePoint3d &center,
                                                   const KtGePoint3d &chordPoint,
                                                   const KtGePoint3d &overrideCenter,
                                                   const KtGePoint3d &jogPoint, double jogAngle,
                                                   const wchar_t *dimText, KtDbObjectId dimStyle)
    : KtDbDimension(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The implementation has to be attached before the jog angle is set, because that call finds
    // it through the object. The angle is not a constructor argument of the implementation, which
    // has no field for it.
    KtDbSystemInternals::setImpObject(
            this, new KtDbRadialDimensionLargeImp(this, center, chordPoint, overrideCenter,
                                                  jogPoint, dimText, dimStyle));
    // A constructor cannot refuse: an angle without a jog becomes the nearest one with a jog.
    (void)KtDbRadialDimensionLargeImp::of(this)->setJogAngle(joggedClampAngle(jogAngle));
}

KtDbRadialDimensionLarge::KtDbRadialDimensionLarge(KtDbSystemInternals *internals)
    : KtDbDimension(internals)
{}

KtDbRadialDimensionLarge::~KtDbRadialDimensionLarge() = default;

KtDbRadialDimensionLargeImp::KtDbRadialDimensionLargeImp(KtDbObject *facade)
    : KtDbDimensionImp(facade)
{}

KtDbRadialDimensionLargeImp::KtDbRadialDimensionLargeImp(
        KtDbObject *facade, const KtGePoint3d &center, const KtGePoint3d &chordPoint,
        const KtGePoint3d &overrideCenter, const KtGePoint3d &jogPoint, const wchar_t *text,
        const KtDbObjectId &styleId)
    : KtDbDimensionImp(facade, center, text, styleId),
      mChordPoint(chordPoint),
      mOverrideCenter(overrideCenter),
      mJogPoint(jogPoint)
{
    m_recomputeFlag = true;
}

KtDbRadialDimensionLargeImp::~KtDbRadialDimensionLargeImp() = default;

KtDbRadialDimensionLargeImp *KtDbRadialDimensionLargeImp::of(KtDbRadialDimensionLarge *dimension)
{
    return static_cast<KtDbRadialDimensionLargeImp *>(KtDbSystemInternals::getImpObject(dimension));
}

const KtDbRadialDimensionLargeImp *
KtDbRadialDimensionLargeImp::of(const KtDbRadialDimensionLarge *dimension)
{
    return static_cast<const KtDbRadialDimensionLargeImp *>(
            KtDbSystemInternals::getImpObject(dimension));
}

KtGePoint3d KtDbRadialDimensionLarge::center() const
{
    assertReadEnabled();
    return KtDbRadialDimensionLargeImp::of(this)->center();
}

Tavo::ErrorStatus KtDbRadialDimensionLarge::setCenter(const KtGePoint3d &point)
{
    return KtDbRadialDimensionLargeImp::of(this)->setCenter(point);
}

KtGePoint3d KtDbRadialDimensionLarge::chordPoint() const
{
    assertReadEnabled();
    return KtDbRadialDimensionLargeImp::of(this)->chordPoint();
}

Tavo::ErrorStatus KtDbRadialDimensionLarge::setChordPoint(const KtGePoint3d &point)
{
    return KtDbRadialDimensionLargeImp::of(this)->setChordPoint(point);
}

KtGePoint3d KtDbRadialDimensionLarge::overrideCenter() const
{
    assertReadEnabled();
    return KtDbRadialDimensionLargeImp::of(this)->overrideCenter();
}

Tavo::ErrorStatus KtDbRadialDimensionLarge::setOverrideCenter(const KtGePoint3d &point)
{
    return KtDbRadialDimensionLargeImp::of(this)->setOverrideCenter(point);
}

KtGePoint3d KtDbRadialDimensionLarge::jogPoint() const
{
    assertReadEnabled();
    return KtDbRadialDimensionLargeImp::of(this)->jogPoint();
}

Tavo::ErrorStatus KtDbRadialDimensionLarge::setJogPoint(const KtGePoint3d &point)
{
    return KtDbRadialDimensionLargeImp::of(this)->setJogPoint(point);
}

double KtDbRadialDimensionLarge::jogAngle() const
{
    assertReadEnabled();
    return KtDbRadialDimensionLargeImp::of(this)->jogAngle();
}

Tavo::ErrorStatus KtDbRadialDimensionLarge::setJogAngle(double value)
{
    return KtDbRadialDimensionLargeImp::of(this)->setJogAngle(value);
}

double KtDbRadialDimensionLarge::extArcStartAngle() const
{
    assertReadEnabled();
    return KtDbRadialDimensionLargeImp::of(this)->extArcStartAngle();
}

Tavo::ErrorStatus KtDbRadialDimensionLarge::setExtArcStartAngle(double value)
{
    return KtDbRadialDimensionLargeImp::of(this)->setExtArcStartAngle(value);
}

double KtDbRadialDimensionLarge::extArcEndAngle() const
{
    assertReadEnabled();
    return KtDbRadialDimensionLargeImp::of(this)->extArcEndAngle();
}

Tavo::ErrorStatus KtDbRadialDimensionLarge::setExtArcEndAngle(double value)
{
    return KtDbRadialDimensionLargeImp::of(this)->setExtArcEndAngle(value);
}

// This and the two setters after it change nothing and ignore their point; the status tells the
// caller that the operation does not apply to this dimension.
Tavo::ErrorStatus KtDbRadialDimensionLarge::setOverrideCenterPP(const KtGePoint3d &point)
{
    (void)point;
    return Tavo::eNotApplicable;
}

Tavo::ErrorStatus KtDbRadialDimensionLarge::setJogPointPP(const KtGePoint3d &point)
{
    (void)point;
    return Tavo::eNotApplicable;
}

Tavo::ErrorStatus KtDbRadialDimensionLarge::setTextPositionPP(const KtGePoint3d &point)
{
    (void)point;
    return Tavo::eNotApplicable;
}

Tavo::ErrorStatus KtDbRadialDimensionLarge::getClassID(GUID *classId) const
{
    return KtDbRadialDimensionLargeImp::of(this)->getClassID(classId);
}

KtGePoint3d KtDbRadialDimensionLargeImp::center() const
{
    return m_definingPoint;
}

Tavo::ErrorStatus KtDbRadialDimensionLargeImp::setCenter(const KtGePoint3d &point)
{
    return setKindData(m_definingPoint, point);
}

KtGePoint3d KtDbRadialDimensionLargeImp::chordPoint() const
{
    return mChordPoint;
}

Tavo::ErrorStatus KtDbRadialDimensionLargeImp::setChordPoint(const KtGePoint3d &point)
{
    return setKindData(mChordPoint, point);
}

KtGePoint3d KtDbRadialDimensionLargeImp::overrideCenter() const
{
    return mOverrideCenter;
}

Tavo::ErrorStatus KtDbRadialDimensionLargeImp::setOverrideCenter(const KtGePoint3d &point)
{
    return setKindData(mOverrideCenter, point);
}

KtGePoint3d KtDbRadialDimensionLargeImp::jogPoint() const
{
    return mJogPoint;
}

Tavo::ErrorStatus KtDbRadialDimensionLargeImp::setJogPoint(const KtGePoint3d &point)
{
    return setKindData(mJogPoint, point);
}

// Reads the angle from the dimension variables, with a quarter of pi as the fallback. Clamping
// happens on each read and the stored value is not rewritten, so callers such as the grip code and
// the listing can rely on an angle strictly between the limits.
double KtDbRadialDimensionLargeImp::jogAngle() const
{
    // A file or a style may hold an angle without a jog; what reaches the drawing has one.
    return joggedClampAngle(dimVarDouble(kJoggedJogAngleCode, kJoggedDefaultJogAngle));
}

// Unlike the constructor, this refuses an angle that makes no jog, NaN included, and leaves the
// stored one as it was.
Tavo::ErrorStatus KtDbRadialDimensionLargeImp::setJogAngle(double value)
{
    (void)assertWriteEnabled(true, true);
    if (!joggedAngleInRange(value))
        return Tavo::eInvalidInput;
    const Tavo::ErrorStatus es = setDimVarDouble(kJoggedJogAngleCode, value);
    // The recompute is requested only when the variable was really stored.
    if (es == Tavo::eOk) {
        m_recomputeFlag = true;
        recordGraphicsModified(true);
    }
    return es;
}

double KtDbRadialDimensionLargeImp::extArcStartAngle() const
{
    return KtDbDimensionImp::extArcStartAngle(this);
}

Tavo::ErrorStatus KtDbRadialDimensionLargeImp::setExtArcStartAngle(double value)
{
    (void)KtDbDimensionImp::setExtArcStartAngle(this, value);
    return Tavo::eOk;
}

double KtDbRadialDimensionLargeImp::extArcEndAngle() const
{
    return KtDbDimensionImp::extArcEndAngle(this);
}

Tavo::ErrorStatus KtDbRadialDimensionLargeImp::setExtArcEndAngle(double value)
{
    (void)KtDbDimensionImp::setExtArcEndAngle(this, value);
    return Tavo::eOk;
}

// ---- DWG ------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbRadialDimensionLargeImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    // The base's part is read first; the untagged values after it have to come in the order
    // dwgOutFields writes them. Each later point is read only if the one before succeeded, so the
    // first failing point's status is the one returned.
    const Tavo::ErrorStatus es = KtDbDimensionImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    Tavo::ErrorStatus step = filer->readPoint3d(&m_definingPoint);
    if (step == Tavo::eOk)
        step = filer->readPoint3d(&mChordPoint);
    // The value must be consumed although it is dropped: it stands between the chord point and the
    // override centre, and skipping it would shift both points that follow.
    if (step == Tavo::eOk) {
        // A leader length the kind has no use for.
        double unused = 0.0;
        (void)filer->readDouble(&unused);
        step = filer->readPoint3d(&mOverrideCenter);
    }
    if (step == Tavo::eOk)
        step = filer->readPoint3d(&mJogPoint);
    return step != Tavo::eOk ? step : filer->filerStatus();
}

Tavo::ErrorStatus KtDbRadialDimensionLargeImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbDimensionImp::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    Tavo::ErrorStatus step = filer->writePoint3d(m_definingPoint);
    if (step == Tavo::eOk)
        step = filer->writePoint3d(mChordPoint);
    // Fills the place of the leader length that dwgInFields reads and discards.
    if (step == Tavo::eOk)
        step = filer->writeDouble(0.0);
    if (step == Tavo::eOk)
        step = filer->writePoint3d(mOverrideCenter);
    if (step == Tavo::eOk)
        step = filer->writePoint3d(mJogPoint);
    return step != Tavo::eOk ? step : filer->filerStatus();
}

// ---- DXF ------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbRadialDimensionLargeImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbDimensionImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Without this marker the points keep their values and the result is eOk. The centre and the
    // jog angle are not among the groups read below.
    if (!filer->atSubclassData(KtDbRadialDimensionLarge::desc()->name()))
        return Tavo::eOk;
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        switch (rb.restype) {
        case 13:
            mOverrideCenter = dxfPointOf(rb);
            break;
        case 14:
            mJogPoint = dxfPointOf(rb);
            break;
        case 15:
            mChordPoint = dxfPointOf(rb);
            break;
        // Other groups are dropped, among them 16 and 40, which dxfOutFields writes as zeros
        // without meaning for this kind.
        default:
            break;
        }
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbRadialDimensionLargeImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbDimensionImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(100, KtDbRadialDimensionLarge::desc()->name());
    (void)filer->writePoint3d(13, mOverrideCenter);
    (void)filer->writePoint3d(14, mJogPoint);
    (void)filer->writePoint3d(15, mChordPoint);
    // A resbuf chain shows the group every radial kind has, at zero.
    if (filer->filerType() == KtDb::kBagFiler)
        (void)filer->writePoint3d(16, KtGePoint3d::kOrigin);
    (void)filer->writeDouble(40, 0.0);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbRadialDimensionLargeImp::getClassID(_GUID *classId) const
{
    if (classId)
        *classId = kRadialDimensionLargeClassId;
    return Tavo::eOk;
}

// ---- Snaps, grips, listing and transforms ---------------------------------------------------

Tavo::ErrorStatus KtDbRadialDimensionLargeImp::getOsnapPoints(
        KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark, const KtGePoint3d &pickPoint,
        const KtGePoint3d &lastPoint, const KtGeMatrix3d &viewXform,
        KtArray<KtGePoint3d> &snapPoints, KtArray<int> &geomIds) const
{
    // The override centre is offered for snapping and the true centre is not.
    return kindOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint, viewXform, snapPoints,
                           geomIds, {mChordPoint, mOverrideCenter, mJogPoint, textPosition()});
}

Tavo::ErrorStatus KtDbRadialDimensionLargeImp::getGripPoints(KtArray<KtGePoint3d> &gripPoints,
                                                             KtArray<int> &, KtArray<int> &) const
{
    // The order fixes the grip indices and must match the grip array in moveGripPointsAt: chord
    // point, override centre, jog point, text.
    return appendKindGrips(gripPoints, {mChordPoint, mOverrideCenter, mJogPoint, textPosition()});
}

// Dragging one grip recomputes the others so that the radius, the jog angle and the order of
// points along the dimension line stay consistent. A drag that would break this returns eOk with
// the points unchanged, before the recompute is requested.
Tavo::ErrorStatus KtDbRadialDimensionLargeImp::moveGripPointsAt(const KtArray<int> &indices,
                                                                const KtGeVector3d &offset)
{
    (void)assertWriteEnabled(true, true);
    if (indices.isEmpty() || offset.isZeroLength())
        return Tavo::eInvalidInput;
    recordGraphicsModified(true);
    // Several grips together move the whole dimension, and the status is that of the transform.
    if (indices.length() >= 2)
        return transformBy(KtGeMatrix3d::translation(offset));
    const int index = indices[0];
    // An unknown index is ignored without an error. The test must come before the index is used on
    // the four-element array below.
    if (index < 0 || index > 3)
        return Tavo::eOk;

    const KtGeMatrix3d toPlane = KtGeMatrix3d::worldToPlane(m_normal);
    const KtGeMatrix3d toWorld = KtGeMatrix3d::planeToWorld(m_normal);
    // The names used from here on: c is the chord point, o the override centre, j the jog point, t
    // the text and z the true centre, all in the dimension's plane. n0 is where the dragged grip
    // would land.
    const KtGePoint3d c = planeFlat(toPlane, mChordPoint);
    const KtGePoint3d o = planeFlat(toPlane, mOverrideCenter);
    const KtGePoint3d j = planeFlat(toPlane, mJogPoint);
    const KtGePoint3d t = planeFlat(toPlane, textPosition());
    const KtGePoint3d z = planeFlat(toPlane, m_definingPoint);
    const KtGePoint3d grip[4] = {c, o, j, t};
    const KtGeVector3d d = toPlane * offset;
    const KtGePoint3d n0(grip[index].x + d.x, grip[index].y + d.y, 0.0);
    // The working points carry no height, so the heights are remembered here and put back when
    // storing: this one for the chord point and override centre, the elevation for the text and
    // jog point.
    const double chordZ = (toPlane * mChordPoint).z;
    const double textZ = m_elevation;
    const double r = z.distanceTo(c);
    const double dT = z.distanceTo(t);
    // True when the text is nearer the true centre than the chord point is. Text exactly on the
    // circle counts as outside. The cases below refuse or correct drags that would change this
    // side.
    const bool inside = r > dT;
    const double jog = jogAngle();
    const KtGeVector3d radial = z - c;

    // The direction of the jog's middle segment, turned to the side the override centre lies.
    const auto jogDirection = [&](const KtGePoint3d &chord, const KtGePoint3d &over) {
        const KtGeVector3d toCenter = z - chord;
        double sign = 1.0;
        if (inside) {
            // An angle over pi means the override centre lies clockwise of the chord direction, so
            // the jog turns clockwise. With z at (0,0), chord (10,0) and override centre (5,-2)
            // the angle is about 338 degrees and the sign is -1.
            if (joggedAngleFrom(toCenter, z - over) > kJoggedPi)
                sign = -1.0;
        } else {
            // Here the angle runs the other way, from the override centre to the chord point.
            // About 20 degrees keeps the positive sign, while 100 or 340 degrees gives the
            // negative one.
            const double g = joggedAngleFrom(z - over, toCenter);
            if ((g > kJoggedPi / 3.0 && g < kJoggedPi) || g > 5.0 * kJoggedPi / 3.0)
                sign = -1.0;
        }
        return joggedRotated(toCenter, sign * jog);
    };
    // A zero vector has no direction and is passed through instead of being normalised.
    const auto unit = [](const KtGeVector3d &v) { return v.isZeroLength() ? v : v.normal(); };
    const auto storeText = [&](const KtGePoint3d &at) {
        (void)setTextPosition(toWorld * KtGePoint3d(at.x, at.y, textZ), true);
    };
    const auto storeJog = [&](const KtGePoint3d &at) {
        (void)setJogPoint(toWorld * KtGePoint3d(at.x, at.y, textZ));
    };

    switch (index) {
    case 0: {
        // The turn from the override centre's direction to the dragged one; for text outside the
        // circle it decides below on which side of the chord point the text goes.
        const double a = joggedAngleFrom(z - o, z - n0);
        // Only the direction of the drag counts; the point is put back on the circle. With z at
        // (0,0) and a radius of 10, a drag to (0,25) gives (0,10).
        const KtGePoint3d n = z + unit(n0 - z) * r;
        // Keeps the distance between text and chord point. With the old chord at (10,0), text at
        // (7,0) and the new chord at (0,10), u is (0,-3) and the text goes to (0,7).
        const KtGeVector3d u = unit(z - n) * c.distanceTo(t);
        const bool towardCenter = inside || (a > kJoggedPi / 3.0 && a < 5.0 * kJoggedPi / 3.0);
        const KtGePoint3d text = towardCenter ? n + u : n - u;
        (void)setChordPoint(toWorld * KtGePoint3d(n.x, n.y, chordZ));
        // The jog point is kept midway between the override centre and the chord point, so it has
        // to follow when either moves.
        storeJog(joggedMid(o, n));
        storeText(text);
        break;
    }
    case 1: {
        // The override centre must stay on the same side of the circle as the text. With a radius
        // of 10 and the text inside, a drag to a distance of 12 is refused.
        if ((r > z.distanceTo(n0)) != inside)
            return Tavo::eOk;
        const KtGePoint3d jNew = joggedMid(c, n0);
        KtGePoint3d p1;
        // p1 is the end of the jog's middle segment on the dimension line. Without such a point
        // the drag is dropped, and nothing has been stored yet.
        if (!joggedIntersect(c, radial, jNew, jogDirection(c, n0), p1))
            return Tavo::eOk;
        KtGePoint3d text = t;
        // The two vectors agree in direction only while the text lies between p1 and the chord
        // point. Once the jog has moved past the text, the text is put at the jog's end.
        if (!(c - t).isCodirectionalTo(t - p1))
            text = p1;
        (void)setOverrideCenter(toWorld * KtGePoint3d(n0.x, n0.y, chordZ));
        storeJog(jNew);
        storeText(text);
        break;
    }
    case 2: {
        // The middle segment keeps its direction and is only shifted sideways, so this one vector
        // serves for both the old and the dragged position.
        const KtGeVector3d w = jogDirection(c, o);
        KtGePoint3d p2;
        KtGePoint3d q1;
        KtGePoint3d q2;
        // p2 and q2 are the old and new ends of the segment on the line through the override
        // centre, and q1 is its new end on the line through the chord point.
        if (!joggedIntersect(o, radial, j, w, p2) || !joggedIntersect(c, radial, n0, w, q1)
            || !joggedIntersect(o, radial, n0, w, q2))
            return Tavo::eOk;
        const double q1Distance = q1.distanceTo(z);
        // The jog's end on the dimension line may not cross the circle: it stays within the radius
        // for inside text and beyond it for outside text.
        if (inside ? q1Distance > r : q1Distance < r)
            return Tavo::eOk;
        // The jog cannot pass the override centre.
        if ((q2 - p2).isCodirectionalTo(o - p2) && q2.distanceTo(p2) > p2.distanceTo(o))
            return Tavo::eOk;
        // The same betweenness test as for the override centre: text that the jog has passed moves
        // to the jog's end, other text is left alone.
        if (!(c - t).isCodirectionalTo(t - q1))
            storeText(q1);
        // Stores the middle of the new segment, not the dragged point itself. With q1 at (6,0) and
        // q2 at (4,-2) it is (5,-1).
        storeJog(joggedMid(q1, q2));
        break;
    }
    // Index 3, the text, since other values have returned above. The chord point swings round the
    // true centre to face the dragged text, and the jog follows.
    default: {
        const KtGePoint3d cNew = z + unit(n0 - z) * r;
        const KtGePoint3d jNew = joggedMid(cNew, o);
        if ((r > z.distanceTo(n0)) != inside)
            return Tavo::eOk;
        // The sign is chosen as in jogDirection, but for the new chord point. For outside text a
        // swing of more than 60 degrees from the override centre's direction, either way, is
        // refused.
        const double a = joggedAngleFrom(z - o, z - cNew);
        double sign = 1.0;
        if (!inside) {
            if (a > kJoggedPi / 3.0 && a < 5.0 * kJoggedPi / 3.0)
                return Tavo::eOk;
            if (a > 5.0 * kJoggedPi / 3.0)
                sign = -1.0;
        } else if (joggedAngleFrom(z - cNew, z - o) > kJoggedPi) {
            sign = -1.0;
        }
        const KtGeVector3d toCenter = z - cNew;
        KtGePoint3d p;
        // Every refusal lies before the first store below, so a rejected drag leaves jog, chord
        // point and text as they were.
        if (!joggedIntersect(cNew, toCenter, jNew, joggedRotated(toCenter, sign * jog), p))
            return Tavo::eOk;
        // Text is on the stretch when its distances to both ends add up to the stretch's length.
        // With p (4,0), chord (10,0) and text (12,0) the sum is 10 against 6, so the text is put
        // half a unit from the jog towards the chord point, at (4.5,0).
        KtGePoint3d text = n0;
        // The text stays on the dimension line between the jog and the chord point.
        if (text.distanceTo(p) + text.distanceTo(cNew) > p.distanceTo(cNew) + 1e-10)
            text = inside ? p - unit(toCenter) * 0.5 : p + unit(toCenter) * 0.5;
        storeJog(jNew);
        (void)setChordPoint(toWorld * KtGePoint3d(cNew.x, cNew.y, chordZ));
        storeText(text);
        break;
    }
    }
    m_recomputeFlag = true;
    return Tavo::eOk;
}

void KtDbRadialDimensionLargeImp::list() const
{
    KtDbDimensionImp::list();
    list_printfPoint3d(textPosition(), 11372);
    list_printfPoint3d(m_definingPoint, 11376);
    list_printfPoint3d(mOverrideCenter, 11387);
    list_printfPoint3d(mChordPoint, 11380);
    list_printfPoint3d(mJogPoint, 11381);
    // Shows the clamped angle that drawing uses, which can differ from a stored one that makes no
    // jog.
    list_printfReal(jogAngle(), 11395);
    list_printfStrWithDefault(m_dimensionText, 11377, 11378);
}

// Only points need transforming: this kind stores no leader length to scale, and the jog angle is
// left as it is.
Tavo::ErrorStatus KtDbRadialDimensionLargeImp::transformBy(const KtGeMatrix3d &xform)
{
    return transformKindPoints(xform,
                               {&m_definingPoint, &mChordPoint, &mOverrideCenter, &mJogPoint});
}

KtDimRecomputor *KtDbRadialDimensionLargeImp::createRecomputor()
{
    return new KtRadialDimLargeRecomputor(this);
}
