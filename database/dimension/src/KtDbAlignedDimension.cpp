// The aligned dimension: its data, filing, grips, snaps, transform and listing.

#include "KtDbAlignedDimension.h"

#include "KtAlignedDimRecomputor.h"
#include "KtDbAlignedDimensionImp.h"
#include "KtDbAuditInfo.h"
#include "KtDbDatabase.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbDimStyleTableRecordImp.h"
#include "KtDbDimVarAccess.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbExtents.h"
#include "KtDbListOutput.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "KtRxClass.h"
#include "TavoResBuf.h"

#include <cmath>

namespace {
KtRxObject *makeKtDbAlignedDimension()
{
    return new KtDbAlignedDimension;
}

constexpr _GUID kAlignedClassId = {
        0xC5C4FB57, 0x5855, 0x4E3A, {0x88, 0x62, 0x40, 0x28, 0x1C, 0x28, 0x27, 0xD4}};
constexpr const wchar_t *kAlignedJogApp = L"ACAD_DSTYLE_DIMJAG_POSITION";
// The marker jogSymbolHeight() searches for in the extended data stored under kAlignedJogApp; the
// value found for it is the height.
constexpr int kAlignedJogHeightMarker = 388;
constexpr double kAlignedDefaultJogHeight = 1.5;
// One tolerance for several uses: angles, sines and cosines, lengths and the stored jog height are
// all compared with it.
constexpr double kAlignedTiny = 1e-10;

// DIMTMOVE, DIMGAP and DIMASZ by their group codes.
constexpr int kAlignedDimtmove = 279;
constexpr int kAlignedDimgap = 147;
constexpr int kAlignedDimasz = 41;
// This gap and the arrow size below apply when getDimVar yields no value.
constexpr double kAlignedDefaultGap = 0.09;
constexpr double kAlignedDefaultArrow = 0.18;
constexpr double kAlignedHalfPi = 1.5707963267948966;

// Labels of the database string table.
constexpr unsigned kAlignedListTextPoint = 11372;
constexpr unsigned kAlignedListFirstPoint = 11373;
constexpr unsigned kAlignedListSecondPoint = 11374;
constexpr unsigned kAlignedListDimLinePoint = 11375;
constexpr unsigned kAlignedListUserText = 11377;
constexpr unsigned kAlignedListAsMeasured = 11378;

/// The angle from a dimension line to its extension lines: square ones for no oblique angle.
double alignedObliqueOrSquare(double oblique)
{
    // A stored angle of 0 stands for square extension lines, so it must become a quarter turn
    // before it is used as a direction. An angle of 1.0472, about 60 degrees, is returned
    // unchanged.
    return std::fabs(oblique) <= kAlignedTiny ? kAlignedHalfPi : oblique;
}

/// The effective value of a dimension variable of the dimension; fallback without one.
double alignedDimReal(const KtDbDimensionImp *imp, int code, double fallback)
{
    // The buffer belongs to this function and is released below, so the number is copied out
    // first. The code must be that of a real variable, because the value is read from rreal
    // without looking at its type.
    resbuf *value = getDimVar(imp->dimStyleId(), code, imp->facade());
    const double real = value ? value->resval.rreal : fallback;
    (void)ktutRelRb(value);
    return real;
}

int alignedDimInt(const KtDbDimensionImp *imp, int code)
{
    resbuf *value = getDimVar(imp->dimStyleId(), code, imp->facade());
    // Without a value the result is 0. For DIMTMOVE that is the setting under which the dimension
    // line follows a dragged text.
    const int integer = value ? value->resval.rint : 0;
    (void)ktutRelRb(value);
    return integer;
}

/// How far a dragged text's dimension line stays from the text: two gaps and three arrows.
double alignedArrowRoom(const KtDbDimensionImp *imp)
{
    const double arrow = alignedDimReal(imp, kAlignedDimasz, kAlignedDefaultArrow);
    // With the fallback values this is (0.09 + 0.18) * 2 + 0.18 = 0.72 drawing units.
    return (alignedDimReal(imp, kAlignedDimgap, kAlignedDefaultGap) + arrow) * 2.0 + arrow;
}

} // namespace

KTRX_DEFINE_CLASS(KtDbAlignedDimension, KtDbDimension, L"AcDbAlignedDimension", L"AcDbDimension",
                  19, 0, 0, makeKtDbAlignedDimension, L"DIMENSION", L"VuzoduDED Classes")

KtDbAlignedDimension::KtDbAlignedDimension()
    : KtDbDimension(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The base was built with null internals, so the implementation is attached here, with a
    // pointer back to this facade.
    KtDbSystemInternals::setImpObject(this, new KtDbAlignedDimensionImp(this));
}

KtDbAlignedDimension::KtDbAlignedDimension(const KtGePoint3d &xLine1Point,
                                           const KtGePoint3d &xLine2Point,
                                           const KtGePoint3d &dimLinePoint, const wchar_t *dimText,
                                           KtDbObjectId dimStyle)
    : KtDbDimension(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this,
                                      new KtDbAlignedDimensionImp(this, xLine1Point, xLine2Point,
                                                                  dimLinePoint, dimText, dimStyle));
}

// Takes an implementation made elsewhere. The unchecked cast in of() requires it to be a
// KtDbAlignedDimensionImp or a class derived from it.
KtDbAlignedDimension::KtDbAlignedDimension(KtDbSystemInternals *internals)
    : KtDbDimension(internals)
{}

KtDbAlignedDimension::~KtDbAlignedDimension() = default;

KtDbAlignedDimensionImp::KtDbAlignedDimensionImp(KtDbObject *facade) : KtDbDimensionImp(facade) {}

// The dimension line point goes to the base and is read back as m_definingPoint. The oblique angle
// is not an argument; it is set through setOblique or by reading a file.
KtDbAlignedDimensionImp::KtDbAlignedDimensionImp(KtDbObject *facade, const KtGePoint3d &xLine1Point,
                                                 const KtGePoint3d &xLine2Point,
                                                 const KtGePoint3d &dimLinePoint,
                                                 const wchar_t *text, const KtDbObjectId &styleId)
    : KtDbDimensionImp(facade, dimLinePoint, text, styleId),
      m_xLine1Point(xLine1Point),
      m_xLine2Point(xLine2Point)
{}

KtDbAlignedDimensionImp::~KtDbAlignedDimensionImp() = default;

namespace {
// The two overloads let the const and the non-const facade methods share one spelling, and they
// accept an aligned dimension only, where of() takes any dimension.
const KtDbAlignedDimensionImp *alignedImpOf(const KtDbAlignedDimension *dimension)
{
    return KtDbAlignedDimensionImp::of(dimension);
}

KtDbAlignedDimensionImp *alignedImpOf(KtDbAlignedDimension *dimension)
{
    return KtDbAlignedDimensionImp::of(dimension);
}
} // namespace

// The implementation getters of this kind make the read check as well, so they can also be called
// without the facade.
KtGePoint3d KtDbAlignedDimension::xLine1Point() const
{
    assertReadEnabled();
    return alignedImpOf(this)->xLine1Point();
}

Tavo::ErrorStatus KtDbAlignedDimension::setXLine1Point(const KtGePoint3d &point)
{
    return alignedImpOf(this)->setXLine1Point(point);
}

KtGePoint3d KtDbAlignedDimension::xLine2Point() const
{
    assertReadEnabled();
    return alignedImpOf(this)->xLine2Point();
}

Tavo::ErrorStatus KtDbAlignedDimension::setXLine2Point(const KtGePoint3d &point)
{
    return alignedImpOf(this)->setXLine2Point(point);
}

KtGePoint3d KtDbAlignedDimension::dimLinePoint() const
{
    assertReadEnabled();
    return alignedImpOf(this)->dimLinePoint();
}

Tavo::ErrorStatus KtDbAlignedDimension::setDimLinePoint(const KtGePoint3d &point)
{
    return alignedImpOf(this)->setDimLinePoint(point);
}

double KtDbAlignedDimension::oblique() const
{
    assertReadEnabled();
    return alignedImpOf(this)->oblique();
}

// The angle is in radians and is passed on without normalising. 0 means square extension lines, as
// alignedObliqueOrSquare reads it.
Tavo::ErrorStatus KtDbAlignedDimension::setOblique(double angle)
{
    return alignedImpOf(this)->setOblique(angle);
}

bool KtDbAlignedDimension::jogSymbolOn() const
{
    assertReadEnabled();
    return alignedImpOf(this)->jogSymbolOn();
}

Tavo::ErrorStatus KtDbAlignedDimension::setJogSymbolOn(bool on)
{
    return alignedImpOf(this)->setJogSymbolOn(on);
}

KtGePoint3d KtDbAlignedDimension::jogSymbolPosition() const
{
    assertReadEnabled();
    return alignedImpOf(this)->jogSymbolPosition();
}

Tavo::ErrorStatus KtDbAlignedDimension::setJogSymbolPosition(const KtGePoint3d &point)
{
    return alignedImpOf(this)->setJogSymbolPosition(point);
}

bool KtDbAlignedDimension::jogSymbolIsUserDefPos() const
{
    assertReadEnabled();
    return alignedImpOf(this)->jogSymbolIsUserDefPos();
}

Tavo::ErrorStatus KtDbAlignedDimension::setJogSymbolIsUserDefPos(bool on)
{
    return alignedImpOf(this)->setJogSymbolIsUserDefPos(on);
}

double KtDbAlignedDimension::jogSymbolHeight() const
{
    assertReadEnabled();
    return alignedImpOf(this)->jogSymbolHeight();
}

Tavo::ErrorStatus KtDbAlignedDimension::getClassID(GUID *classId) const
{
    return alignedImpOf(this)->getClassID(classId);
}

KtDbAlignedDimensionImp *KtDbAlignedDimensionImp::of(KtDbDimension *dimension)
{
    return static_cast<KtDbAlignedDimensionImp *>(KtDbSystemInternals::getImpObject(dimension));
}

const KtDbAlignedDimensionImp *KtDbAlignedDimensionImp::of(const KtDbDimension *dimension)
{
    return static_cast<const KtDbAlignedDimensionImp *>(
            KtDbSystemInternals::getImpObject(dimension));
}

KtGePoint3d KtDbAlignedDimensionImp::xLine1Point() const
{
    assertReadEnabled();
    return m_xLine1Point;
}

Tavo::ErrorStatus KtDbAlignedDimensionImp::setXLine1Point(const KtGePoint3d &point)
{
    return setKindData(m_xLine1Point, point);
}

KtGePoint3d KtDbAlignedDimensionImp::xLine2Point() const
{
    assertReadEnabled();
    return m_xLine2Point;
}

Tavo::ErrorStatus KtDbAlignedDimensionImp::setXLine2Point(const KtGePoint3d &point)
{
    return setKindData(m_xLine2Point, point);
}

KtGePoint3d KtDbAlignedDimensionImp::dimLinePoint() const
{
    assertReadEnabled();
    return m_definingPoint;
}

Tavo::ErrorStatus KtDbAlignedDimensionImp::setDimLinePoint(const KtGePoint3d &point)
{
    return setKindData(m_definingPoint, point);
}

double KtDbAlignedDimensionImp::oblique() const
{
    assertReadEnabled();
    return m_obliqueAngle;
}

Tavo::ErrorStatus KtDbAlignedDimensionImp::setOblique(double angle)
{
    return setKindData(m_obliqueAngle, angle);
}

bool KtDbAlignedDimensionImp::jogSymbolOn() const
{
    assertReadEnabled();
    return KtDbDimensionImp::jogSymbolOn(dimension());
}

Tavo::ErrorStatus KtDbAlignedDimensionImp::setJogSymbolOn(bool on)
{
    // A first position for the jog, a quarter of the way between the origins: (0, 0) and (8, 4)
    // give (2, 1). It is worked out and passed along for switching off too.
    const KtGePoint3d quarter = m_xLine1Point + 0.25 * (m_xLine2Point - m_xLine1Point);
    return KtDbDimensionImp::setJogSymbolOn(dimension(), on, quarter);
}

KtGePoint3d KtDbAlignedDimensionImp::jogSymbolPosition() const
{
    assertReadEnabled();
    return KtDbDimensionImp::jogSymbolPosition(this);
}

Tavo::ErrorStatus KtDbAlignedDimensionImp::setJogSymbolPosition(const KtGePoint3d &point)
{
    return KtDbDimensionImp::setJogSymbolPosition(this, point);
}

bool KtDbAlignedDimensionImp::jogSymbolIsUserDefPos() const
{
    assertReadEnabled();
    return KtDbDimensionImp::jogSymbolUserDefPos(this);
}

// Setting a position and marking it as the user's are separate steps. moveGripPointsAt does both
// when the jog is dragged.
Tavo::ErrorStatus KtDbAlignedDimensionImp::setJogSymbolIsUserDefPos(bool on)
{
    (void)assertWriteEnabled(true, true);
    return KtDbDimensionImp::setJogSymbolUserDefPos(this, on);
}

double KtDbAlignedDimensionImp::jogSymbolHeight() const
{
    assertReadEnabled();
    // Three sources in turn: the height in the dimension's own extended data, the height of its
    // style, and the constant 1.5. The chain returned here must be released on every path.
    resbuf *chain = facade()->xData(kAlignedJogApp);
    // factor points into the chain, so its number is copied to height before the chain is
    // released.
    const resbuf *factor = chain ? findDimXdataValue(chain, kAlignedJogHeightMarker) : nullptr;
    // Only a real value clearly different from zero counts as stored. A 0 or a value of another
    // type falls through to the style.
    const bool stored = factor && GetResvalTypeFromDxftype(factor->restype) == RB_REAL
                        && std::fabs(factor->resval.rreal) > kAlignedTiny;
    const double height = stored ? factor->resval.rreal : 0.0;
    (void)ktutRelRb(chain);
    if (stored)
        return height;
    KtDbDimStyleTableRecord *style = nullptr;
    // A style that cannot be opened, for example because the id is null, is no error here; the
    // default height is used.
    if (ktdbOpenObjectAs(m_dimStyleId, style, KtDb::kForRead) != Tavo::eOk || !style)
        return kAlignedDefaultJogHeight;
    const auto *styleImp = static_cast<const KtDbDimStyleTableRecordImp *>(
            KtDbSystemInternals::getImpObject(style));
    // Read while the style is still open; it has to be closed again before returning, or it would
    // stay open for reading.
    const double styleHeight = styleImp ? styleImp->jogSymbolHeight() : kAlignedDefaultJogHeight;
    (void)style->close();
    return styleHeight;
}

void KtDbAlignedDimensionImp::setElevation(double value, const KtGeMatrix3d &worldToPlane,
                                           const KtGeMatrix3d &planeToWorld)
{
    // The base handles what it holds itself. The two origins are members of this class, so they
    // are brought to the new height here with the same pair of matrices.
    KtDbDimensionImp::setElevation(value, worldToPlane, planeToWorld);
    recomputeElevation(m_xLine1Point, value, worldToPlane, planeToWorld);
    recomputeElevation(m_xLine2Point, value, worldToPlane, planeToWorld);
}

Tavo::ErrorStatus KtDbAlignedDimensionImp::getClassID(_GUID *classId) const
{
    if (classId)
        *classId = kAlignedClassId;
    return Tavo::eOk;
}

KtDimRecomputor *KtDbAlignedDimensionImp::createRecomputor()
{
    // The caller receives the new object; nothing here keeps a pointer to it.
    return new KtAlignedDimRecomputor(this);
}

// ---- DWG and DXF ------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbAlignedDimensionImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    // The base data come first. The fields after them are untagged, so they must be read in the
    // order dwgOutFields writes them: both origins, the dimension line point, the oblique angle.
    // The three-point kind differs, as its m_definingPoint comes first.
    const Tavo::ErrorStatus es = KtDbDimensionImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->readPoint3d(&m_xLine1Point);
    (void)filer->readPoint3d(&m_xLine2Point);
    (void)filer->readPoint3d(&m_definingPoint);
    (void)filer->readDouble(&m_obliqueAngle);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbAlignedDimensionImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbDimensionImp::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writePoint3d(m_xLine1Point);
    (void)filer->writePoint3d(m_xLine2Point);
    (void)filer->writePoint3d(m_definingPoint);
    (void)filer->writeDouble(m_obliqueAngle);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbAlignedDimensionImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbDimensionImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // If the filer is not at this class's marker there is nothing to read, and the origins and the
    // angle stay as they are.
    if (!filer->atSubclassData(KtDbAlignedDimension::desc()->name()))
        return Tavo::eOk;
    resbuf rb{};
    // Groups may come in any order; each is recognised by its code. The dimension line point is
    // not among them, since the definition point belongs to the common part read by the base.
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        switch (rb.restype) {
        case 13:
            m_xLine1Point = dxfPointOf(rb);
            break;
        case 14:
            m_xLine2Point = dxfPointOf(rb);
            break;
        case 52:
            m_obliqueAngle = rb.resval.rreal;
            break;
        default:
            // 12, 15, 16, 40 and 50 carry nothing of this kind, nor does any other group here.
            break;
        }
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbAlignedDimensionImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbDimensionImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    dxfOutKindPoints(filer, KtDbAlignedDimension::desc()->name(), m_xLine1Point, m_xLine2Point,
                     true);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbAlignedDimensionImp::dxfInFields_R12(KtDbDxfFiler *filer)
{
    return dxfInKindFlatRecord(filer);
}

// Returns true for a group that needs no further handling. It is asked about single groups because
// a record of this old format has no subclass markers to divide it.
bool KtDbAlignedDimensionImp::dxfInFlatGroup(const resbuf &rb)
{
    switch (rb.restype) {
    case 50:
        // Taken but not stored: an aligned dimension gets its direction from its origins, so a
        // rotation has no member to go to. Answering true keeps the group from being offered to
        // another reader.
        return true;
    case 52:
        m_obliqueAngle = rb.resval.rreal;
        return true;
    default:
        return dxfInFlatPoint(rb, 13, m_xLine1Point) || dxfInFlatPoint(rb, 14, m_xLine2Point);
    }
}

Tavo::ErrorStatus KtDbAlignedDimensionImp::dxfOutFields_R12(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbDimensionImp::dxfOutFields_R12(filer);
    if (es != Tavo::eOk)
        return es;
    dxfOutFlatPoints(filer, m_xLine1Point, m_xLine2Point);
    // A zero angle is left out. On reading, a missing group 52 leaves m_obliqueAngle untouched,
    // which is 0 only if it was 0 before.
    if (m_obliqueAngle != 0.0)
        (void)filer->writeDouble(52, m_obliqueAngle);
    return filer->filerStatus();
}

// ---- Snaps, grips and grip editing -------------------------------------------------------------

Tavo::ErrorStatus KtDbAlignedDimensionImp::getOsnapPoints(
        KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark, const KtGePoint3d &pickPoint,
        const KtGePoint3d &lastPoint, const KtGeMatrix3d &viewXform,
        KtArray<KtGePoint3d> &snapPoints, KtArray<int> &geomIds) const
{
    assertReadEnabled();
    // Only node snaps are answered here; all other modes go to the base with the arguments
    // unchanged.
    if (osnapMode != KtDb::kOsModeNode)
        return KtDbDimensionImp::getOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint,
                                                viewXform, snapPoints, geomIds);
    // Points are appended, so whatever the caller already collected in the array is kept.
    snapPoints.append(m_xLine1Point);
    snapPoints.append(m_xLine2Point);
    snapPoints.append(m_definingPoint);
    snapPoints.append(textPosition());
    return Tavo::eOk;
}

// Finds the corner that is not stored: where the dimension line meets the first extension line.
// The direction of the extension lines comes from the second origin and the dimension line point,
// and turning it back by the oblique angle gives the dimension line. With origins (0, 0) and (10,
// 0) and the point (10, 5), e is (0, 5), the dimension line runs along x at y = 5, and the end is
// (0, 5).
KtGePoint3d KtDbAlignedDimensionImp::firstDimLineEnd() const
{
    const KtGeMatrix3d toPlane = KtGeMatrix3d::worldToPlane(m_normal);
    const KtGePoint3d dimLine = toPlane * m_definingPoint;
    const KtGePoint3d a1 = planeFlat(toPlane * m_xLine1Point);
    const KtGePoint3d a2 = planeFlat(toPlane * m_xLine2Point);
    const KtGeVector3d e = planeFlat(dimLine) - a2;
    KtGePoint3d end;
    // Without a direction from the second origin to the dimension line, or with a dimension line
    // along the extension lines, there is no line to end on: the first origin stands for it.
    if (e.length() <= kAlignedTiny
        || !planeCut(planeFlat(dimLine), planeTurned(e, -alignedObliqueOrSquare(m_obliqueAngle)),
                     a1, e, end))
        return m_xLine1Point;
    // The cut was made with flattened points, so the height of the dimension line is put back
    // before the return to world coordinates.
    end.z = dimLine.z;
    return KtGeMatrix3d::planeToWorld(m_normal) * end;
}

Tavo::ErrorStatus KtDbAlignedDimensionImp::getGripPoints(KtArray<KtGePoint3d> &gripPoints,
                                                         KtArray<int> &, KtArray<int> &) const
{
    assertReadEnabled();
    // moveGripPointsAt relies on this order: 0 and 1 are the origins, 2 the computed first end, 3
    // the stored dimension line point, 4 the text.
    gripPoints.append(m_xLine1Point);
    gripPoints.append(m_xLine2Point);
    gripPoints.append(firstDimLineEnd());
    gripPoints.append(m_definingPoint);
    gripPoints.append(textPosition());
    // The jog comes last so that the other indices stay the same whether or not it is shown; index
    // 5 exists only with a visible jog.
    if (KtDbDimensionImp::jogSymbolOn(dimension()))
        gripPoints.append(KtDbDimensionImp::jogSymbolPosition(this));
    return Tavo::eOk;
}

// Handles the selected grips one after the other in the given order, reading the points afresh
// each time, so a later index sees what an earlier one changed. DIMTMOVE and whether the text is
// at its default place decide if the dimension line follows the text, the text follows the line,
// or the two move apart.
Tavo::ErrorStatus KtDbAlignedDimensionImp::moveGripPointsAt(const KtArray<int> &indices,
                                                            const KtGeVector3d &offset)
{
    if (indices.isEmpty() || offset.isZeroLength())
        return Tavo::eInvalidInput;
    (void)assertWriteEnabled(true, true);
    recordGraphicsModified(true);
    const bool jogShown = KtDbDimensionImp::jogSymbolOn(dimension());
    const int count = indices.length();
    // With every grip selected the dimension is simply shifted as a whole. The test looks at the
    // number of indices alone, so it counts on each being listed once.
    if ((jogShown && count == 6) || (!jogShown && count == 5))
        return transformBy(KtGeMatrix3d::translation(offset));

    const KtGeMatrix3d toPlane = KtGeMatrix3d::worldToPlane(m_normal);
    const KtGeMatrix3d toWorld = KtGeMatrix3d::planeToWorld(m_normal);
    const KtGeVector3d d = toPlane * offset;
    // The offset without its part along the normal. World points are moved by offset, points in
    // the plane by this one.
    const KtGeVector3d flatD(d.x, d.y, 0.0);
    const double h = (toPlane * m_definingPoint).z;
    const double obliqueOrSquare = alignedObliqueOrSquare(m_obliqueAngle);
    // Turns a dimension line direction into that of the extension lines: (10, 0) becomes (0, 10)
    // when they are square. firstDimLineEnd makes the opposite turn.
    const auto extension = [obliqueOrSquare](const KtGeVector3d &v) {
        return planeTurned(v, obliqueOrSquare);
    };
    const auto inPlane = [&toPlane](const KtGePoint3d &world) {
        return planeFlat(toPlane * world);
    };
    // Takes the point by value because its height is overwritten: the flat results below have z =
    // 0 and must return to the height the dimension line had before the edit.
    const auto storeDimLine = [&](KtGePoint3d point) {
        point.z = h;
        m_definingPoint = toWorld * point;
    };
    const double shift = alignedArrowRoom(this);
    const int tmove = alignedDimInt(this, kAlignedDimtmove);
    // Text and jog position before the edit. Later steps compare with them to learn whether an
    // earlier index has already moved the text or the jog.
    const KtGePoint2d textStart = m_textMidPoint;
    const KtGePoint3d jogStart = KtDbDimensionImp::jogSymbolPosition(this);
    const KtGeVector3d planeX = KtGeVector3d::kXAxis;
    bool textMoved = false;

    // Where the line along v meets the extension line from origin; fallback when the two run
    // parallel, so that a degenerate dimension keeps its point instead of an undefined one.
    const auto meet = [&](const KtGePoint3d &through, const KtGeVector3d &v,
                          const KtGePoint3d &origin, const KtGePoint3d &fallback) {
        KtGePoint3d cut;
        return planeCut(through, v, origin, extension(v), cut) ? cut : fallback;
    };
    // The point the dimension line passes to follow a text: the text itself, or, for a text
    // beyond both crossings f1 and f2 in the plane's X, the text moved back by the room of the
    // arrowheads.
    const auto following = [&](const KtGePoint3d &text, const KtGePoint3d &f1,
                               const KtGePoint3d &f2) {
        // With crossings at x = 0 and 10 and a room of 0.72, a text at x = 12 gives 11.28 and one
        // at -3 gives -2.28, while a text at 5, between the crossings, is returned as it is.
        if (text.x > std::max(f1.x, f2.x))
            return text - shift * planeX;
        if (text.x < std::min(f1.x, f2.x))
            return text + shift * planeX;
        return text;
    };

    for (int n = 0; n < count; ++n) {
        const int index = indices[n];
        // Read inside the loop, since the cases below write to these members.
        const KtGePoint3d a1 = inPlane(m_xLine1Point);
        const KtGePoint3d a2 = inPlane(m_xLine2Point);
        const KtGePoint3d dimLine = inPlane(m_definingPoint);
        const KtGePoint3d text(m_textMidPoint.x, m_textMidPoint.y, 0.0);
        switch (index) {
        case 0:
        case 1: {
            // Only a text placed by the user calls for work here. With a default text the
            // dimension line point stays as it is and just the origin moves.
            if (!isUsingDefaultTextPosition()) {
                const KtGePoint3d newA1 = index == 0 ? a1 + flatD : a1;
                const KtGePoint3d newA2 = index == 1 ? a2 + flatD : a2;
                const KtGeVector3d v = newA2 - newA1;
                // Unless DIMTMOVE is 0, the line keeps passing through its old point and only
                // takes the new direction.
                KtGePoint3d through = dimLine;
                if (tmove == 0) {
                    const KtGePoint3d k = textMoved ? text + flatD : text;
                    const KtGePoint3d f1 = meet(k, v, newA1, k);
                    const KtGePoint3d f2 = meet(k, v, newA2, k);
                    through = following(k, f1, f2);
                }
                // The result is put on the extension line of the second origin. With origins (0,
                // 0) and (10, 0), line point (10, 5) and the second origin dragged to (10, 10),
                // the line through (10, 5) along (1, 1) meets the extension line from (10, 10)
                // along (-1, 1) at (12.5, 7.5).
                storeDimLine(meet(through, v, newA2, dimLine));
            }
            KtGePoint3d &origin = index == 0 ? m_xLine1Point : m_xLine2Point;
            // Moved last, because the points above were derived from the old origins, and by the
            // full offset, including any part along the normal.
            origin += offset;
            break;
        }
        case 2:
        case 3:
        case 4: {
            const KtGeVector3d v = a2 - a1;
            // With DIMTMOVE other than 0, a text dragged alone moves freely and the dimension line
            // stays where it is.
            if (tmove != 0 && count == 1 && index == 4) {
                m_textMidPoint.set(m_textMidPoint.x + d.x, m_textMidPoint.y + d.y);
                m_userTextPosition = true;
                break;
            }
            // A default text has no position of its own to keep, so shifting the dimension line
            // point is enough.
            if (isUsingDefaultTextPosition() && index != 4) {
                m_definingPoint += offset;
                break;
            }
            // Grips 2, 3 and 4 may be selected together; this flag is there so that a text already
            // moved for one of them is not moved again for the next.
            if (!textMoved) {
                m_textMidPoint.set(m_textMidPoint.x + d.x, m_textMidPoint.y + d.y);
                if ((count == 1 && index == 4) || !isUsingDefaultTextPosition()) {
                    m_userTextPosition = true;
                    textMoved = true;
                }
            }
            KtGePoint3d newDimLine;
            if (tmove != 0) {
                // Only the part of the drag across the dimension line takes effect. With the
                // second origin at (10, 0), square extension lines and the line at (10, 5), an
                // offset of (3, 2) gives the line y = 7 and the stored point (10, 7), not (13, 7).
                newDimLine = meet(dimLine + flatD, v, a2, dimLine);
                if (!textMoved) {
                    // Computed from textStart and not from the current midpoint, which was already
                    // shifted a few lines above and would otherwise get the offset twice.
                    m_textMidPoint.set(textStart.x + d.x, textStart.y + d.y);
                    m_elevation = h;
                    m_userTextPosition = true;
                    textMoved = true;
                }
            } else {
                const KtGePoint3d moved(m_textMidPoint.x, m_textMidPoint.y, 0.0);
                // The two crossings of the dragged dimension line with the extension lines. They
                // only tell following() whether the text lies between them or beyond.
                const KtGePoint3d f2 = meet(inPlane(m_definingPoint + offset), v, a2, moved);
                const KtGePoint3d f1 = meet(
                        inPlane(KtDbAlignedDimensionImp::firstDimLineEnd()) + flatD, v, a1, moved);
                // With DIMTMOVE 0 the text leads. For the same horizontal dimension, a text moved
                // to (5, 8) puts the line at y = 8, stored as (10, 8) on the second extension
                // line.
                newDimLine = meet(following(moved, f1, f2), v, a2, dimLine);
                m_userTextPosition = true;
            }
            if (indices.contains(5)
                && !KtDbDimensionImp::jogSymbolPosition(this).isEqualTo(jogStart))
                newDimLine += flatD;
            storeDimLine(newDimLine);
            break;
        }
        case 5: {
            // The jog is moved by the whole offset and then set to the height of the dimension
            // line, so a drag along the normal does not lift it off the line.
            KtGePoint3d jog = toPlane * (KtDbDimensionImp::jogSymbolPosition(this) + offset);
            jog.z = h;
            const Tavo::ErrorStatus es =
                    KtDbDimensionImp::setJogSymbolPosition(this, toWorld * jog);
            if (es != Tavo::eOk)
                return es;
            (void)KtDbDimensionImp::setJogSymbolUserDefPos(this, true);
            if (isUsingDefaultTextPosition()) {
                m_definingPoint += offset;
            } else if (count == 1) {
                // For a jog dragged alone the text takes the step from the old line to the
                // parallel through the jog, measured along the second extension line. With the
                // line at (10, 5) and the jog dragged to (4, 7), q is (10, 7) and the text moves
                // by (0, 2).
                const KtGeVector3d v = a2 - a1;
                const KtGePoint3d q = meet(planeFlat(jog), v, a2, dimLine);
                m_textMidPoint.set(m_textMidPoint.x + q.x - dimLine.x,
                                   m_textMidPoint.y + q.y - dimLine.y);
            } else if (m_textMidPoint.isEqualTo(textStart)) {
                // Reached only while the text is still at textStart, so a text that another index
                // has moved is not shifted a second time.
                m_textMidPoint.set(m_textMidPoint.x + d.x, m_textMidPoint.y + d.y);
                m_elevation += d.z;
            }
            break;
        }
        default:
            break;
        }
    }
    m_recomputeFlag = true;
    return Tavo::eOk;
}

// ---- Transform and listing --------------------------------------------------------------------

Tavo::ErrorStatus KtDbAlignedDimensionImp::transformBy(const KtGeMatrix3d &xform)
{
    // A scale that differs by axis would change the angles between dimension line and extension
    // lines, so it is refused before anything is modified.
    if (!xform.isUniScaledOrtho())
        return Tavo::eCannotScaleNonUniformly;
    (void)assertWriteEnabled(true, true);
    recordGraphicsModified(true);
    Tavo::ErrorStatus es = _startTransformBy(xform);
    if (es != Tavo::eOk)
        return es;
    const bool obliqued = std::fabs(m_obliqueAngle) > kAlignedTiny;
    // Must be taken before the points are transformed, because calObliqueByMat applies xform to
    // them itself; afterwards the transform would count twice.
    const double reference = obliqued ? calObliqueByMat(xform) : 0.0;
    es = _transformBy(xform);
    if (es != Tavo::eOk)
        return es;
    // This class moves its own points, the base's m_definingPoint among them. The oblique angle is
    // restored only afterwards, since resetOblique measures against the transformed origins.
    m_definingPoint.transformBy(xform);
    m_xLine1Point.transformBy(xform);
    m_xLine2Point.transformBy(xform);
    if (obliqued)
        resetOblique(reference);
    (void)_endTransformBy(xform);
    return Tavo::eOk;
}

double KtDbAlignedDimensionImp::calObliqueByMat(const KtGeMatrix3d &xform) const
{
    // The direction the second extension line will have after the transform, obtained without
    // changing the members. Its angle is measured in x and y alone.
    const KtGeVector3d e = xform * m_definingPoint - xform * m_xLine2Point;
    return normalizeAngle(std::atan2(e.y, e.x));
}

// Turns the absolute direction of the extension lines back into an angle relative to the dimension
// line. With no horizontal rotation, origins along 30 degrees and extension lines at 90 degrees
// leave an oblique angle of 60.
void KtDbAlignedDimensionImp::resetOblique(double angle)
{
    const KtGeVector3d v = m_xLine2Point - m_xLine1Point;
    const double dimension = normalizeAngle(std::atan2(v.y, v.x));
    double oblique = normalizeAngle(angle - m_horizontalRotation - dimension);
    // Extension lines along or across the dimension line are no obliquing.
    if (std::fabs(std::sin(oblique)) <= kAlignedTiny
        || std::fabs(std::cos(oblique)) <= kAlignedTiny)
        oblique = 0.0;
    // Extension lines at 90 degrees to the dimension line have a cosine of 0 and are stored as 0,
    // the same value a dimension without obliquing holds, so alignedObliqueOrSquare treats both
    // alike.
    m_obliqueAngle = oblique;
}

void KtDbAlignedDimensionImp::list() const
{
    assertReadEnabled();
    // The common data are listed first, then the points, and the text at the end; the line
    // handling in listLinearText depends on the points coming right before it.
    KtDbDimensionImp::list();
    listLinearPoints();
    listLinearText();
}

void KtDbAlignedDimensionImp::listLinearPoints() const
{
    list_printfPoint3d(m_definingPoint, kAlignedListDimLinePoint);
    list_printfPoint3d(textPosition(), kAlignedListTextPoint);
    list_printfPoint3d(m_xLine1Point, kAlignedListFirstPoint);
    list_printfPoint3d(m_xLine2Point, kAlignedListSecondPoint);
}

void KtDbAlignedDimensionImp::listLinearText() const
{
    // An empty text stands for the measured value, so a label is printed in its place.
    if (m_dimensionText.isEmpty())
        // On a line of its own: the default text alone would run on after the last point.
        list_printfStrData(kAlignedListAsMeasured, true);
    else
        list_printfStr(m_dimensionText.kwszPtr(), kAlignedListUserText);
}
