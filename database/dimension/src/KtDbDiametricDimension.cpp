// The diameter dimension: its data, filing, grips, snaps, transform and listing.

#include "KtDbDiametricDimension.h"

#include "KtDbDiametricDimensionImp.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbListOutput.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "KtGeVector2d.h"
#include "KtRadialDimRecomputor.h"
#include "KtRxClass.h"
#include "TavoResBuf.h"

namespace {

// The half turn that moveGripPointsAt passes to turnChord when the far chord point is the grip
// being dragged. The chord point and the text grip pass 0.
constexpr double kDiametricPi = 3.14159265358979323846;

constexpr _GUID kDiametricDimensionClassId = {
        0x38573ED7, 0x4D5B, 0x462B, {0xA7, 0x16, 0x2B, 0xF9, 0x40, 0x05, 0x79, 0xD3}};

// Given to the class definition below as its way to create a default instance. The result already
// has its implementation object attached, because the default constructor does that.
KtRxObject *makeKtDbDiametricDimension()
{
    return new KtDbDiametricDimension;
}

} // namespace

// The DXF name is the general DIMENSION, so the kind of dimension is told by the
// AcDbDiametricDimension subclass. Both DXF methods below take that name from desc() instead of
// repeating the literal, so the reader and the writer stay in step.
KTRX_DEFINE_CLASS(KtDbDiametricDimension, KtDbDimension, L"AcDbDiametricDimension",
                  L"AcDbDimension", 19, 0, 0, makeKtDbDiametricDimension, L"DIMENSION",
                  L"VuzoduDED Classes")

KtDbDiametricDimension::KtDbDiametricDimension()
    : KtDbDimension(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The base is built with null internals, so the implementation object has to be attached here.
    // The accessors below reach their data through it and cannot work before this call.
    KtDbSystemInternals::setImpObject(this, new KtDbDiametricDimensionImp(this));
}

KtDbDiametricDimension::KtDbDiametricDimension(const KtGePoint3d &chordPoint,
                                               const KtGePoint3d &farChordPoint,
                                               double leaderLength, const wchar_t *dimText,
                                               KtDbObjectId dimStyle)
    : KtDbDimension(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(
            this, new KtDbDiametricDimensionImp(this, chordPoint, farChordPoint, leaderLength,
                                                dimText, dimStyle));
}

// For a caller that supplies its own internals: they go straight to the base and no diametric
// implementation is created here.
KtDbDiametricDimension::KtDbDiametricDimension(KtDbSystemInternals *internals)
    : KtDbDimension(internals)
{}

KtDbDiametricDimension::~KtDbDiametricDimension() = default;

KtDbDiametricDimensionImp::KtDbDiametricDimensionImp(KtDbObject *facade)
    : KtDbRadialDimensionImp(facade)
{}

KtDbDiametricDimensionImp::KtDbDiametricDimensionImp(KtDbObject *facade,
                                                     const KtGePoint3d &chordPoint,
                                                     const KtGePoint3d &farChordPoint,
                                                     double leaderLength, const wchar_t *text,
                                                     const KtDbObjectId &styleId)
    : KtDbRadialDimensionImp(facade, chordPoint, leaderLength, text, styleId)
{
    (void)setChordPoint(chordPoint);
    // The far chord point has no field of its own: it is kept in m_definingPoint, so code that
    // works on the defining point of a diameter dimension is working on this end of the diameter.
    m_definingPoint = farChordPoint;
    // m_definingPoint was written directly and not through setKindData, so the recompute flag and
    // the graphics notice are set by hand.
    m_recomputeFlag = true;
    recordGraphicsModified(true);
    (void)setLeaderLength(leaderLength);
}

KtDbDiametricDimensionImp::~KtDbDiametricDimensionImp() = default;

// The cast is unchecked. The dimension passed in must be one whose attached implementation is a
// KtDbDiametricDimensionImp, which holds for objects made by the two public constructors above.
KtDbDiametricDimensionImp *KtDbDiametricDimensionImp::of(KtDbDimension *dimension)
{
    return static_cast<KtDbDiametricDimensionImp *>(KtDbSystemInternals::getImpObject(dimension));
}

const KtDbDiametricDimensionImp *KtDbDiametricDimensionImp::of(const KtDbDimension *dimension)
{
    return static_cast<const KtDbDiametricDimensionImp *>(
            KtDbSystemInternals::getImpObject(dimension));
}

KtGePoint3d KtDbDiametricDimension::chordPoint() const
{
    // The getters that return dimension data check for read access here in the facade. The setters
    // forward straight away and hand back the implementation's status unchanged.
    assertReadEnabled();
    return KtDbDiametricDimensionImp::of(this)->chordPoint();
}

Tavo::ErrorStatus KtDbDiametricDimension::setChordPoint(const KtGePoint3d &point)
{
    return KtDbDiametricDimensionImp::of(this)->setChordPoint(point);
}

KtGePoint3d KtDbDiametricDimension::farChordPoint() const
{
    assertReadEnabled();
    return KtDbDiametricDimensionImp::of(this)->farChordPoint();
}

Tavo::ErrorStatus KtDbDiametricDimension::setFarChordPoint(const KtGePoint3d &point)
{
    return KtDbDiametricDimensionImp::of(this)->setFarChordPoint(point);
}

double KtDbDiametricDimension::leaderLength() const
{
    assertReadEnabled();
    return KtDbDiametricDimensionImp::of(this)->leaderLength();
}

Tavo::ErrorStatus KtDbDiametricDimension::setLeaderLength(double value)
{
    return KtDbDiametricDimensionImp::of(this)->setLeaderLength(value);
}

double KtDbDiametricDimension::extArcStartAngle() const
{
    assertReadEnabled();
    return KtDbDiametricDimensionImp::of(this)->extArcStartAngle();
}

Tavo::ErrorStatus KtDbDiametricDimension::setExtArcStartAngle(double value)
{
    return KtDbDiametricDimensionImp::of(this)->setExtArcStartAngle(value);
}

double KtDbDiametricDimension::extArcEndAngle() const
{
    assertReadEnabled();
    return KtDbDiametricDimensionImp::of(this)->extArcEndAngle();
}

Tavo::ErrorStatus KtDbDiametricDimension::setExtArcEndAngle(double value)
{
    return KtDbDiametricDimensionImp::of(this)->setExtArcEndAngle(value);
}

Tavo::ErrorStatus KtDbDiametricDimension::getClassID(GUID *classId) const
{
    return KtDbDiametricDimensionImp::of(this)->getClassID(classId);
}

// No centre is stored with the dimension. Where one is needed, as in moveGripPointsAt, it is
// worked out as the midpoint between this point and the chord point.
KtGePoint3d KtDbDiametricDimensionImp::farChordPoint() const
{
    return m_definingPoint;
}

// The field goes to setKindData by reference together with its new value, the same route
// moveGripPointsAt takes for this point.
Tavo::ErrorStatus KtDbDiametricDimensionImp::setFarChordPoint(const KtGePoint3d &point)
{
    return setKindData(m_definingPoint, point);
}

// ---- DWG ------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbDiametricDimensionImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    // Calls the general dimension reader and so passes over KtDbRadialDimensionImp. The three
    // fields of this kind are read right after it, in the order dwgOutFields writes them: chord
    // point, far chord point, leader length. A change to one method needs the same change in the
    // other, or later data is read out of place.
    const Tavo::ErrorStatus es = KtDbDimensionImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->readPoint3d(&mChordPoint);
    (void)filer->readPoint3d(&m_definingPoint);
    (void)filer->readDouble(&mLeaderLength);
    // The results of the three reads are dropped, and the filer's own status answers for them
    // together.
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbDiametricDimensionImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    // The common dimension data must come first, as dwgInFields reads it first. If it fails, none
    // of the diametric fields are written.
    const Tavo::ErrorStatus es = KtDbDimensionImp::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writePoint3d(mChordPoint);
    (void)filer->writePoint3d(m_definingPoint);
    (void)filer->writeDouble(mLeaderLength);
    return filer->filerStatus();
}

// ---- DXF ------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbDiametricDimensionImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbDimensionImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // The chord groups are looked up under this class's subclass name, the same one dxfOutFields
    // writes them under.
    return dxfInChordGroups(filer, KtDbDiametricDimension::desc()->name());
}

Tavo::ErrorStatus KtDbDiametricDimensionImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbDimensionImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    // The diameter kind has always written its unused angle before the leader length.
    dxfOutChordGroups(filer, KtDbDiametricDimension::desc()->name(), true);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbDiametricDimensionImp::getClassID(_GUID *classId) const
{
    // A null pointer is accepted: nothing is written and the result is still eOk.
    if (classId)
        *classId = kDiametricDimensionClassId;
    return Tavo::eOk;
}

// ---- Snaps, grips, listing and transforms ---------------------------------------------------

Tavo::ErrorStatus KtDbDiametricDimensionImp::getGripPoints(KtArray<KtGePoint3d> &gripPoints,
                                                           KtArray<int> &, KtArray<int> &) const
{
    assertReadEnabled();
    // The order fixes the grip numbers that moveGripPointsAt receives: 0 is the chord point, 1 the
    // far chord point, 2 the text. Both have to change together. The two integer arrays are left
    // as they came.
    return appendKindGrips(gripPoints, {mChordPoint, m_definingPoint, textPosition()});
}

Tavo::ErrorStatus KtDbDiametricDimensionImp::moveGripPointsAt(const KtArray<int> &indices,
                                                              const KtGeVector3d &offset)
{
    (void)assertWriteEnabled(true, true);
    recordGraphicsModified(true);
    if (indices.isEmpty() || offset.isZeroLength())
        return Tavo::eInvalidInput;
    // With several grips selected the whole dimension is translated, whichever grips they are, so
    // the diameter keeps its length and direction. A single grip turns the dimension about its
    // centre instead.
    if (indices.length() > 1) {
        (void)transformBy(KtGeMatrix3d::translation(offset));
        m_recomputeFlag = true;
        return Tavo::eOk;
    }
    const int index = indices[0];
    // An index outside the three grips is ignored and not reported as an error.
    if (index < 0 || index > 2)
        return Tavo::eOk;

    // The turn is worked out in two dimensions, in the plane given by the normal. There x and y
    // lie in the plane and z is the height along the normal, which is put back when the points
    // return to world coordinates.
    const KtGeMatrix3d toPlane = KtGeMatrix3d::worldToPlane(m_normal);
    const KtGeMatrix3d toWorld = KtGeMatrix3d::planeToWorld(m_normal);
    const KtGePoint3d chordPlane = toPlane * mChordPoint;
    const KtGePoint3d farPlane = toPlane * m_definingPoint;
    const KtGePoint2d chord(chordPlane.x, chordPlane.y);
    const KtGePoint2d farChord(farPlane.x, farPlane.y);
    // For a chord point at (0, 0) and a far chord point at (10, 0) the centre is (5, 0).
    const KtGePoint2d centre(0.5 * (chord.x + farChord.x), 0.5 * (chord.y + farChord.y));
    // textPosition() is a world point and serves grip 2; the two tests below replace it for grips
    // 0 and 1.
    KtGePoint3d grip = textPosition();
    if (index == 0)
        grip = mChordPoint;
    else if (index == 1)
        grip = m_definingPoint;
    // The offset is a world vector, so it is added before the change to plane coordinates. The
    // part of it along the normal is dropped when x and y are taken.
    const KtGePoint3d movedPlane = toPlane * (grip + offset);
    const KtGePoint2d moved(movedPlane.x, movedPlane.y);

    ChordTurn turn;
    // The far chord point looks at the centre from the other side.
    if (!turnChord(centre, chord, moved, index == 1 ? kDiametricPi : 0.0, turn))
        return Tavo::eOk;
    // The vector across the diameter is turned by the angle the chord point turned, which keeps
    // its length. With (0, 0) and (10, 0), a quarter turn that brings the chord point to (5, -5)
    // makes (10, 0) into (0, 10), so the far point lands on (5, 5) and the centre stays at (5, 0).
    KtGeVector2d across = farChord - chord;
    across.rotateBy(turn.angle);
    // Both ends are written back at chordPlane.z, the height of the chord point, so the far point
    // takes over that height.
    const KtGePoint2d newFar = turn.chord + across;
    // m_textMidPoint is used without toPlane because it is held in plane coordinates, with its
    // height in m_elevation. textPosition() gives a world point.
    const KtGePoint2d text(m_textMidPoint.x, m_textMidPoint.y);
    // A dragged text grip leaves the text at the dragged place. For the other two grips lineCut
    // replaces this value with a point on the line through the centre and the dragged place.
    KtGePoint2d newText = moved;
    // Where the chord runs along the new diameter line the text has no point to slide to on
    // it and stays.
    if (index != 2 && !lineCut(text, turn.chordLine, centre, centre - moved, newText))
        newText = text;

    (void)setKindData(m_definingPoint, toWorld * KtGePoint3d(newFar.x, newFar.y, chordPlane.z));
    (void)setChordPoint(toWorld * KtGePoint3d(turn.chord.x, turn.chord.y, chordPlane.z));
    (void)setTextPosition(toWorld * KtGePoint3d(newText.x, newText.y, m_elevation), true);
    return Tavo::eOk;
}

void KtDbDiametricDimensionImp::list() const
{
    assertReadEnabled();
    KtDbDimensionImp::list();
    list_printfWcsPt3dToUcs(textPosition(), 11372);
    list_printfStrWithDefault(m_dimensionText, 11377, 11378);
    list_printfWcsPt3dToUcs(mChordPoint, 11380);
    list_printfWcsPt3dToUcs(m_definingPoint, 11393);
    list_printfReal(mLeaderLength, 11390);
}

// Gives out a new recomputor bound to this implementation. This method keeps no pointer to it.
KtDimRecomputor *KtDbDiametricDimensionImp::createRecomputor()
{
    return new KtDiametricDimRecomputor(this);
}
