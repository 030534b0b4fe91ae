// The radius dimension: its data, filing, grips, snaps, transform and listing.

#include "KtDbRadialDimension.h"

#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbListOutput.h"
#include "KtDbRadialDimensionImp.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "KtGeScale3d.h"
#include "KtGeVector2d.h"
#include "KtRadialDimRecomputor.h"
#include "KtRxClass.h"
#include "TavoResBuf.h"

#include <cmath>

namespace {

constexpr double kRadialPi = 3.14159265358979323846;

constexpr _GUID kRadialDimensionClassId = {
        0xA0291E93, 0xB1E9, 0x40BB, {0xB0, 0xA3, 0x0D, 0xF0, 0xEB, 0x37, 0xCC, 0x00}};

// Given to the class registration below, so an object can be made from its class alone. Its
// geometry is then filled in by filing or by the setters.
KtRxObject *makeKtDbRadialDimension()
{
    return new KtDbRadialDimension;
}

} // namespace

// The registered class is a thin front: its public methods forward to the KtDbRadialDimensionImp
// attached in the constructors, which holds the data and does the filing, grips and transforms.
// The name AcDbRadialDimension matters beyond registration, because the DXF code takes the
// subclass marker from desc()->name() for both writing and reading.
KTRX_DEFINE_CLASS(KtDbRadialDimension, KtDbDimension, L"AcDbRadialDimension", L"AcDbDimension", 19,
                  0, 0, makeKtDbRadialDimension, L"DIMENSION", L"VuzoduDED Classes")

KtDbRadialDimension::KtDbRadialDimension()
    : KtDbDimension(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The base constructor was given a null implementation on purpose; the one for this kind is
    // attached here, and the forwarding methods depend on it.
    KtDbSystemInternals::setImpObject(this, new KtDbRadialDimensionImp(this));
}

KtDbRadialDimension::KtDbRadialDimension(const KtGePoint3d &center, const KtGePoint3d &chordPoint,
                                         double leaderLength, const wchar_t *dimText,
                                         KtDbObjectId dimStyle)
    : KtDbDimension(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(
            this,
            new KtDbRadialDimensionImp(this, center, chordPoint, leaderLength, dimText, dimStyle));
}

// Passes on an implementation the caller already has, so unlike the other constructors it attaches
// none.
KtDbRadialDimension::KtDbRadialDimension(KtDbSystemInternals *internals) : KtDbDimension(internals)
{}

KtDbRadialDimension::~KtDbRadialDimension() = default;

KtDbRadialDimensionImp::KtDbRadialDimensionImp(KtDbObject *facade) : KtDbDimensionImp(facade) {}

KtDbRadialDimensionImp::KtDbRadialDimensionImp(KtDbObject *facade, const KtGePoint3d &center,
                                               const KtGePoint3d &chordPoint, double leaderLength,
                                               const wchar_t *text, const KtDbObjectId &styleId)
    : KtDbDimensionImp(facade, center, text, styleId),
      mChordPoint(chordPoint),
      mLeaderLength(leaderLength)
{
    m_recomputeFlag = true;
}

// The same without a centre: m_definingPoint keeps whatever the base constructor gives it until
// setCenter or filing supplies one.
KtDbRadialDimensionImp::KtDbRadialDimensionImp(KtDbObject *facade, const KtGePoint3d &chordPoint,
                                               double leaderLength, const wchar_t *text,
                                               const KtDbObjectId &styleId)
    : KtDbDimensionImp(facade, text, styleId), mChordPoint(chordPoint), mLeaderLength(leaderLength)
{
    m_recomputeFlag = true;
}

KtDbRadialDimensionImp::~KtDbRadialDimensionImp() = default;

// The cast is unchecked and the parameter is the general dimension type, so the caller must pass a
// dimension whose implementation really is of this kind.
KtDbRadialDimensionImp *KtDbRadialDimensionImp::of(KtDbDimension *dimension)
{
    return static_cast<KtDbRadialDimensionImp *>(KtDbSystemInternals::getImpObject(dimension));
}

const KtDbRadialDimensionImp *KtDbRadialDimensionImp::of(const KtDbDimension *dimension)
{
    return static_cast<const KtDbRadialDimensionImp *>(
            KtDbSystemInternals::getImpObject(dimension));
}

KtGePoint3d KtDbRadialDimension::center() const
{
    assertReadEnabled();
    return KtDbRadialDimensionImp::of(this)->center();
}

Tavo::ErrorStatus KtDbRadialDimension::setCenter(const KtGePoint3d &point)
{
    return KtDbRadialDimensionImp::of(this)->setCenter(point);
}

KtGePoint3d KtDbRadialDimension::chordPoint() const
{
    assertReadEnabled();
    return KtDbRadialDimensionImp::of(this)->chordPoint();
}

Tavo::ErrorStatus KtDbRadialDimension::setChordPoint(const KtGePoint3d &point)
{
    return KtDbRadialDimensionImp::of(this)->setChordPoint(point);
}

double KtDbRadialDimension::leaderLength() const
{
    assertReadEnabled();
    return KtDbRadialDimensionImp::of(this)->leaderLength();
}

// The write check and the recompute request are made by the implementation's setter, so nothing is
// checked here.
Tavo::ErrorStatus KtDbRadialDimension::setLeaderLength(double value)
{
    return KtDbRadialDimensionImp::of(this)->setLeaderLength(value);
}

double KtDbRadialDimension::extArcStartAngle() const
{
    assertReadEnabled();
    return KtDbRadialDimensionImp::of(this)->extArcStartAngle();
}

Tavo::ErrorStatus KtDbRadialDimension::setExtArcStartAngle(double value)
{
    return KtDbRadialDimensionImp::of(this)->setExtArcStartAngle(value);
}

double KtDbRadialDimension::extArcEndAngle() const
{
    assertReadEnabled();
    return KtDbRadialDimensionImp::of(this)->extArcEndAngle();
}

Tavo::ErrorStatus KtDbRadialDimension::setExtArcEndAngle(double value)
{
    return KtDbRadialDimensionImp::of(this)->setExtArcEndAngle(value);
}

Tavo::ErrorStatus KtDbRadialDimension::getClassID(GUID *classId) const
{
    return KtDbRadialDimensionImp::of(this)->getClassID(classId);
}

// The centre has no field of its own in this class; it is the base's defining point, which is why
// filing and transforms handle m_definingPoint next to mChordPoint.
KtGePoint3d KtDbRadialDimensionImp::center() const
{
    return m_definingPoint;
}

Tavo::ErrorStatus KtDbRadialDimensionImp::setCenter(const KtGePoint3d &point)
{
    return setKindData(m_definingPoint, point);
}

KtGePoint3d KtDbRadialDimensionImp::chordPoint() const
{
    return mChordPoint;
}

Tavo::ErrorStatus KtDbRadialDimensionImp::setChordPoint(const KtGePoint3d &point)
{
    return setKindData(mChordPoint, point);
}

double KtDbRadialDimensionImp::leaderLength() const
{
    return mLeaderLength;
}

// Stores the value as given, zero and negative lengths included, and asks for a recompute because
// the drawn leader depends on it.
Tavo::ErrorStatus KtDbRadialDimensionImp::setLeaderLength(double value)
{
    (void)assertWriteEnabled(true, true);
    mLeaderLength = value;
    m_recomputeFlag = true;
    return Tavo::eOk;
}

// The extension arc angles are not fields here; the base's static helpers find them through the
// dimension passed in.
double KtDbRadialDimensionImp::extArcStartAngle() const
{
    return KtDbDimensionImp::extArcStartAngle(this);
}

Tavo::ErrorStatus KtDbRadialDimensionImp::setExtArcStartAngle(double value)
{
    (void)KtDbDimensionImp::setExtArcStartAngle(this, value);
    return Tavo::eOk;
}

double KtDbRadialDimensionImp::extArcEndAngle() const
{
    return KtDbDimensionImp::extArcEndAngle(this);
}

Tavo::ErrorStatus KtDbRadialDimensionImp::setExtArcEndAngle(double value)
{
    (void)KtDbDimensionImp::setExtArcEndAngle(this, value);
    return Tavo::eOk;
}

// ---- Turning about the centre ---------------------------------------------------------------

bool KtDbRadialDimensionImp::lineCut(const KtGePoint2d &p, const KtGeVector2d &dp,
                                     const KtGePoint2d &q, const KtGeVector2d &dq, KtGePoint2d &at)
{
    // The cross product is zero for parallel directions and otherwise divides the step along the
    // first line. With p (0,0), dp (2,0), q (3,-1) and dq (0,1) it is 2.
    const double cross = dp.x * dq.y - dp.y * dq.x;
    // The cross product equals both lengths times the sine of the angle between them, so comparing
    // it with this product tests the angle alone, whatever the drawing's scale. A zero direction
    // gives a zero product and is refused too. On refusal the output point is left untouched.
    const double scale = dp.length() * dq.length();
    if (scale <= 0.0 || std::fabs(cross) <= 1e-12 * scale)
        return false;
    const KtGeVector2d pq = q - p;
    // In the example above pq is (3,-1), so s is 3 / 2 = 1.5 and the lines meet at (3,0).
    const double s = (pq.x * dq.y - pq.y * dq.x) / cross;
    at = p + dp * s;
    return true;
}

bool KtDbRadialDimensionImp::turnChord(const KtGePoint2d &centre, const KtGePoint2d &chord,
                                       const KtGePoint2d &dragged, double extraTurn,
                                       ChordTurn &turn)
{
    // Both vectors point to the centre, so the angle between them is the turn of the chord point
    // about it. Only the direction of the drag counts, not its distance. Each refusal below comes
    // before the result is written, so a false return leaves turn unchanged.
    const KtGeVector2d w = centre - chord;
    const KtGeVector2d u = centre - dragged;
    // A chord point on the centre or a drag onto it gives no direction to turn to.
    if (w.isZeroLength() || u.isZeroLength())
        return false;
    // The cross and dot products give a signed turn, counter-clockwise positive, which is then
    // brought to a positive angle. With the centre at (0,0), the chord point at (1,0) and a drag
    // to (0,2), w is (-1,0), u is (0,-2) and the turn is a quarter.
    double a = std::atan2(w.x * u.y - w.y * u.x, w.dotProduct(u));
    if (a < 0.0)
        a += 2.0 * kRadialPi;
    // A drag along the present radial line turns nothing. The test stands before extraTurn is
    // added, so such a drag is refused even when an extra turn is asked for.
    if (a == 0.0)
        return false;
    // u is not turned along with the angle. An extra half turn therefore still cuts the same
    // radial line, but on the far side of the centre.
    a += extraTurn;
    turn.angle = a;
    turn.chordLine = w;
    // The centre and the old and new chord points form an isosceles triangle, whose base angle is
    // (pi - a) / 2; turning w back by it gives the line from the old point to the new one. For the
    // quarter turn above that is 45 degrees clockwise, direction (-1,1), and the line from (1,0)
    // meets the new radial line at (0,1), with the radius of 1 kept.
    turn.chordLine.rotateBy(2.0 * kRadialPi - (kRadialPi - a) / 2.0);
    // The chord of a half turn runs through the centre and meets the new radial line nowhere
    // in particular: the turned chord point is taken directly then.
    if (!lineCut(chord, turn.chordLine, centre, u, turn.chord)) {
        // Turning w by the full angle gives the new chord point without any intersection: for
        // chord (1,0) about (0,0) a half turn makes back (1,0) and the point (-1,0).
        KtGeVector2d back = w;
        back.rotateBy(a);
        turn.chord = centre - back;
    }
    return true;
}

// ---- DWG ------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbRadialDimensionImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    // The base's part comes first in the stream and must be consumed before this kind's values.
    // These carry no tags, so their order here has to match dwgOutFields exactly: centre, chord
    // point, leader length.
    const Tavo::ErrorStatus es = KtDbDimensionImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->readPoint3d(&m_definingPoint);
    (void)filer->readPoint3d(&mChordPoint);
    (void)filer->readDouble(&mLeaderLength);
    // The single reads are not checked one by one; the filer's own status answers for them
    // together.
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbRadialDimensionImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    // Writes the base part first and then the same three values in the order dwgInFields reads
    // them; change the two methods together.
    const Tavo::ErrorStatus es = KtDbDimensionImp::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writePoint3d(m_definingPoint);
    (void)filer->writePoint3d(mChordPoint);
    (void)filer->writeDouble(mLeaderLength);
    return filer->filerStatus();
}

// ---- DXF ------------------------------------------------------------------------------------

void KtDbRadialDimensionImp::dxfOutChordGroups(KtDbDxfFiler *filer, const wchar_t *marker,
                                               bool angleFirst) const
{
    // A resbuf chain shows every group the other kinds have, the unused ones at zero, so that its
    // readers find every dimension alike.
    const bool bag = filer->filerType() == KtDb::kBagFiler;
    (void)filer->writeString(100, marker);
    // These placeholders come before group 15 and the next one after it, so that the chain lists
    // its point groups in ascending order.
    if (bag) {
        (void)filer->writePoint3d(13, KtGePoint3d::kOrigin);
        (void)filer->writePoint3d(14, KtGePoint3d::kOrigin);
    }
    (void)filer->writePoint3d(15, mChordPoint);
    if (bag)
        (void)filer->writePoint3d(16, KtGePoint3d::kOrigin);
    // The caller chooses whether the unused angle stands before or after the leader length; either
    // way it is written at most once, and not at all outside a resbuf chain.
    if (bag && angleFirst)
        (void)filer->writeDouble(50, 0.0);
    (void)filer->writeDouble(40, mLeaderLength);
    if (bag && !angleFirst)
        (void)filer->writeDouble(50, 0.0);
}

Tavo::ErrorStatus KtDbRadialDimensionImp::dxfInChordGroups(KtDbDxfFiler *filer,
                                                           const wchar_t *marker)
{
    // Data without this marker is no error: the chord point and leader length simply keep their
    // present values.
    if (!filer->atSubclassData(marker))
        return Tavo::eOk;
    resbuf rb{};
    // The loop stops at the first read that does not succeed, be it the end of the data or a
    // failure; the filer status returned afterwards tells the two apart.
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        switch (rb.restype) {
        case 15:
            mChordPoint = dxfPointOf(rb);
            break;
        case 40:
            mLeaderLength = rb.resval.rreal;
            break;
        // Groups that dxfOutChordGroups writes as zero placeholders. They are swallowed here so
        // that they do not reach dxfReadData as if they were data.
        case 13:
        case 14:
        case 16:
        case 50:
            break;
        default:
            (void)dxfReadData(filer, rb.restype, rb);
            break;
        }
    }
    return filer->filerStatus();
}

void KtDbRadialDimensionImp::dxfOutChordFlat(KtDbDxfFiler *filer) const
{
    // A release before AC1005 keeps plane points only.
    if (filerVersion(filer) < 12)
        (void)filer->writePoint2d(15, KtGePoint2d(mChordPoint.x, mChordPoint.y));
    else
        (void)filer->writePoint3d(15, mChordPoint);
    (void)filer->writeDouble(40, mLeaderLength);
}

Tavo::ErrorStatus KtDbRadialDimensionImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbDimensionImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    // With false, the zero angle follows the leader length in a resbuf chain: 40, then 50.
    dxfOutChordGroups(filer, KtDbRadialDimension::desc()->name(), false);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbRadialDimensionImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbDimensionImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    return dxfInChordGroups(filer, KtDbRadialDimension::desc()->name());
}

Tavo::ErrorStatus KtDbRadialDimensionImp::getClassID(_GUID *classId) const
{
    // A null pointer is accepted: nothing is written and the result is still eOk.
    if (classId)
        *classId = kRadialDimensionClassId;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbRadialDimensionImp::dxfInFields_R12(KtDbDxfFiler *filer)
{
    return dxfInKindFlatRecord(filer);
}

// Returns true when the group belongs to this kind and has been stored, and false to leave it to
// the caller. Groups other than the chord point's and 40 are not consumed.
bool KtDbRadialDimensionImp::dxfInFlatGroup(const resbuf &rb)
{
    if (dxfInFlatPoint(rb, 15, mChordPoint))
        return true;
    if (rb.restype != 40)
        return false;
    mLeaderLength = rb.resval.rreal;
    return true;
}

Tavo::ErrorStatus KtDbRadialDimensionImp::dxfOutFields_R12(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbDimensionImp::dxfOutFields_R12(filer);
    if (es != Tavo::eOk)
        return es;
    // The flat form has no subclass marker, so the chord groups follow the base's directly.
    dxfOutChordFlat(filer);
    return filer->filerStatus();
}

// ---- Snaps, grips, listing and transforms ---------------------------------------------------

Tavo::ErrorStatus KtDbRadialDimensionImp::getOsnapPoints(
        KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark, const KtGePoint3d &pickPoint,
        const KtGePoint3d &lastPoint, const KtGeMatrix3d &viewXform,
        KtArray<KtGePoint3d> &snapPoints, KtArray<int> &geomIds) const
{
    assertReadEnabled();
    return kindOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint, viewXform, snapPoints,
                           geomIds, {mChordPoint, m_definingPoint, textPosition()});
}

Tavo::ErrorStatus KtDbRadialDimensionImp::getGripPoints(KtArray<KtGePoint3d> &gripPoints,
                                                        KtArray<int> &, KtArray<int> &) const
{
    assertReadEnabled();
    // The order fixes the grip indices that moveGripPointsAt switches on: 0 the centre, 1 the
    // chord point, 2 the text. The snap points are listed in another order, so the two lists are
    // not interchangeable.
    return appendKindGrips(gripPoints, {m_definingPoint, mChordPoint, textPosition()});
}

// One grip reshapes the dimension while its radius is kept; several grips move it as a whole. An
// empty index list or a zero offset is refused before anything is recorded.
Tavo::ErrorStatus KtDbRadialDimensionImp::moveGripPointsAt(const KtArray<int> &indices,
                                                           const KtGeVector3d &offset)
{
    (void)assertWriteEnabled(true, true);
    if (indices.isEmpty() || offset.isZeroLength())
        return Tavo::eInvalidInput;
    recordGraphicsModified(true);
    // The number of indices decides, not which ones they are. A translation leaves the leader
    // length alone, since its scale is 1.
    if (indices.length() > 1) {
        (void)transformBy(KtGeMatrix3d::translation(offset));
        m_recomputeFlag = true;
        return Tavo::eOk;
    }

    // The geometry is worked out in two dimensions in the dimension's own plane and taken back to
    // world coordinates when stored.
    const KtGeMatrix3d toPlane = KtGeMatrix3d::worldToPlane(m_normal);
    const KtGeMatrix3d toWorld = KtGeMatrix3d::planeToWorld(m_normal);
    const KtGePoint3d cp = toPlane * m_definingPoint;
    const KtGePoint3d hp = toPlane * mChordPoint;
    // The stored text point is already in plane coordinates, with its height in m_elevation, so it
    // is not multiplied by toPlane; textPosition() below is a world point and is.
    const KtGePoint3d t(m_textMidPoint.x, m_textMidPoint.y, m_elevation);
    const KtGePoint2d c2(cp.x, cp.y);
    const KtGePoint2d h2(hp.x, hp.y);
    const KtGePoint2d t2(t.x, t.y);
    const double radius = c2.distanceTo(h2);

    switch (indices[0]) {
    case 0: {
        const KtGePoint3d moved = toPlane * (m_definingPoint + offset);
        const KtGePoint2d cn(moved.x, moved.y);
        // The chord point aims at the text; with the text on the new centre it keeps its
        // direction.
        KtGeVector2d toText = t2 - cn;
        if (toText.isZeroLength())
            toText = h2 - c2;
        // Example with radius 5 and text at (10,0): a centre moved to (10,-10) sees the text along
        // (0,1), so the chord point becomes (10,-5). If neither the text nor the old chord point
        // gives a direction, the radius is zero and the chord point falls on the centre.
        const KtGePoint2d chord = toText.isZeroLength() ? cn : cn + toText.normal() * radius;
        (void)setChordPoint(toWorld * KtGePoint3d(chord.x, chord.y, cp.z));
        (void)setCenter(toWorld * KtGePoint3d(cn.x, cn.y, cp.z));
        break;
    }
    case 1:
    case 2: {
        // The two grips share the turn about the centre and differ in what was dragged: dragged
        // text stays where it was dropped and the chord point turns towards it, while a dragged
        // chord point takes the text along.
        const bool text = indices[0] == 2;
        const KtGePoint3d moved =
                text ? toPlane * (textPosition() + offset) : toPlane * (mChordPoint + offset);
        const KtGePoint2d m2(moved.x, moved.y);
        ChordTurn turn;
        if (!turnChord(c2, h2, m2, 0.0, turn))
            break;
        // The text slides along the chord onto the new radial line; where that line runs along
        // the chord there is no such point and the text stays.
        KtGePoint2d newText = m2;
        // Moving the text parallel to the chord keeps its distance from the centre if it was on
        // the old radial line. With the centre at (0,0), chord (1,0), text (3,0) and a drag to
        // (0,2), the text goes along (-1,1) to (0,3).
        if (!text && !lineCut(t2, turn.chordLine, c2, c2 - m2, newText))
            newText = t2;
        (void)setChordPoint(toWorld * KtGePoint3d(turn.chord.x, turn.chord.y, text ? cp.z : hp.z));
        (void)setTextPosition(toWorld * KtGePoint3d(newText.x, newText.y, t.z), true);
        // Only a drag of the text itself makes its position a chosen one; text that merely
        // followed the chord point does not.
        if (text)
            useSetTextPosition();
        break;
    }
    default:
        break;
    }
    m_recomputeFlag = true;
    return Tavo::eOk;
}

void KtDbRadialDimensionImp::list() const
{
    assertReadEnabled();
    KtDbDimensionImp::list();
    list_printfWcsPt3dToUcs(textPosition(), 11372);
    list_printfStrWithDefault(m_dimensionText, 11377, 11378);
    list_printfWcsPt3dToUcs(m_definingPoint, 11376);
    list_printfWcsPt3dToUcs(mChordPoint, 11380);
    list_printfReal(mLeaderLength, 11390);
}

Tavo::ErrorStatus KtDbRadialDimensionImp::transformBy(const KtGeMatrix3d &xform)
{
    const Tavo::ErrorStatus es = transformKindPoints(xform, {&m_definingPoint, &mChordPoint});
    // The leader length is scaled only once the points have been transformed, so a refused
    // transform leaves it in step with them.
    if (es == Tavo::eOk)
        scaleLeaderLength(xform);
    return es;
}

void KtDbRadialDimensionImp::scaleLeaderLength(const KtGeMatrix3d &xform)
{
    // A length cannot be multiplied by the matrix, so its scale factor is extracted first: a
    // uniform scale by 2 turns a leader of 3 into 6, while a move or a rotation leaves it at 3.
    KtGeScale3d scale;
    (void)scale.extractScale(xform);
    mLeaderLength *= scale.sx;
}

KtDimRecomputor *KtDbRadialDimensionImp::createRecomputor()
{
    return new KtRadialDimRecomputor(this);
}
