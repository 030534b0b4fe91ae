// The rotated dimension: its data, filing and listing.

#include "KtDbRotatedDimension.h"

#include "KtDbAlignedDimension.h"
#include "KtDbDatabase.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbExtents.h"
#include "KtDbListOutput.h"
#include "KtDbRotatedDimensionImp.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"
#include "KtRotatedDimRecomputor.h"
#include "KtRxClass.h"
#include "TavoResBuf.h"

#include <cmath>

namespace {

// Puts the public rotated dimension over an implementation object that holds the data. Facade
// calls fetch that object and forward to it, and the constructors must attach it before a call can
// work. The implementation builds on the aligned one, sharing its two extension-line points and
// oblique angle, and adds the rotation. Filing runs the inherited part first and stops on its
// error, then handles the rotation. DWG, DXF and the flat R12 form each have a reader and a writer
// that must agree on where the rotation stands.
constexpr _GUID kRotatedClassId = {
        0xD56A106B, 0xF89F, 0x4B59, {0xAC, 0xC9, 0xB8, 0x46, 0x1E, 0x31, 0x07, 0xCA}};
// Threshold of the R12 writer: a rotation or oblique angle no larger than this in size counts as
// zero and is left out.
constexpr double kRotatedTiny = 1e-10;

// The labels of LIST in the database's string module.
constexpr unsigned kRotatedListHorizontal = 11384;
constexpr unsigned kRotatedListRotation = 11386;

// Passed to the class registration below, so a dimension can be created without knowing its type.
// It starts without points or rotation from a caller.
KtRxObject *makeKtDbRotatedDimension()
{
    return new KtDbRotatedDimension;
}

} // namespace

// DIMENSION is the record name and does not by itself tell the kind. The class names written under
// group 100 do that, and dxfInFields looks for them.
KTRX_DEFINE_CLASS(KtDbRotatedDimension, KtDbDimension, L"AcDbRotatedDimension", L"AcDbDimension",
                  19, 0, 0, makeKtDbRotatedDimension, L"DIMENSION", L"VuzoduDED Classes")

KtDbRotatedDimension::KtDbRotatedDimension()
    : KtDbDimension(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The base starts with null internals because the implementation object needs the facade's
    // address, which exists only now.
    KtDbSystemInternals::setImpObject(this, new KtDbRotatedDimensionImp(this));
}

KtDbRotatedDimension::KtDbRotatedDimension(double rotation, const KtGePoint3d &xLine1Point,
                                           const KtGePoint3d &xLine2Point,
                                           const KtGePoint3d &dimLinePoint, const wchar_t *dimText,
                                           KtDbObjectId dimStyle)
    : KtDbDimension(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The rotation goes in with the points, since the implementation's constructor passes only the
    // rest to its bases and then sets the angle itself.
    KtDbSystemInternals::setImpObject(this, new KtDbRotatedDimensionImp(this, rotation, xLine1Point,
                                                                        xLine2Point, dimLinePoint,
                                                                        dimText, dimStyle));
}

// Takes an implementation object made by the caller and creates none here. It must be a
// KtDbRotatedDimensionImp or derive from it, because of() casts to that type without a check.
KtDbRotatedDimension::KtDbRotatedDimension(KtDbSystemInternals *internals)
    : KtDbDimension(internals)
{}

KtDbRotatedDimension::~KtDbRotatedDimension() = default;

KtDbRotatedDimensionImp::KtDbRotatedDimensionImp(KtDbObject *facade)
    : KtDbAlignedDimensionImp(facade)
{}

KtDbRotatedDimensionImp::KtDbRotatedDimensionImp(KtDbObject *facade, double rotation,
                                                 const KtGePoint3d &xLine1Point,
                                                 const KtGePoint3d &xLine2Point,
                                                 const KtGePoint3d &dimLinePoint,
                                                 const wchar_t *text, const KtDbObjectId &styleId)
    : KtDbAlignedDimensionImp(facade, xLine1Point, xLine2Point, dimLinePoint, text, styleId)
{
    // The bases took the points, the text and the style (or, without one, the working
    // database's current settings as overrides); the setter marks the new dimension for its
    // first block.
    (void)setRotation(rotation);
}

KtDbRotatedDimensionImp::~KtDbRotatedDimensionImp() = default;

KtGePoint3d KtDbRotatedDimension::xLine1Point() const
{
    // The point, oblique and rotation getters assert read access on the facade before touching the
    // implementation; the matching setters have no assert here and hand back the implementation's
    // status.
    assertReadEnabled();
    return KtDbRotatedDimensionImp::of(this)->xLine1Point();
}

Tavo::ErrorStatus KtDbRotatedDimension::setXLine1Point(const KtGePoint3d &point)
{
    return KtDbRotatedDimensionImp::of(this)->setXLine1Point(point);
}

KtGePoint3d KtDbRotatedDimension::xLine2Point() const
{
    assertReadEnabled();
    return KtDbRotatedDimensionImp::of(this)->xLine2Point();
}

Tavo::ErrorStatus KtDbRotatedDimension::setXLine2Point(const KtGePoint3d &point)
{
    return KtDbRotatedDimensionImp::of(this)->setXLine2Point(point);
}

KtGePoint3d KtDbRotatedDimension::dimLinePoint() const
{
    assertReadEnabled();
    return KtDbRotatedDimensionImp::of(this)->dimLinePoint();
}

Tavo::ErrorStatus KtDbRotatedDimension::setDimLinePoint(const KtGePoint3d &point)
{
    return KtDbRotatedDimensionImp::of(this)->setDimLinePoint(point);
}

double KtDbRotatedDimension::oblique() const
{
    assertReadEnabled();
    return KtDbRotatedDimensionImp::of(this)->oblique();
}

Tavo::ErrorStatus KtDbRotatedDimension::setOblique(double angle)
{
    const Tavo::ErrorStatus es = KtDbRotatedDimensionImp::of(this)->setOblique(angle);
    // The status is held in es so that the graphics can be marked as modified before it is
    // returned, whatever it says.
    recordGraphicsModified(true);
    return es;
}

double KtDbRotatedDimension::rotation() const
{
    assertReadEnabled();
    return KtDbRotatedDimensionImp::of(this)->rotation();
}

Tavo::ErrorStatus KtDbRotatedDimension::setRotation(double angle)
{
    return KtDbRotatedDimensionImp::of(this)->setRotation(angle);
}

bool KtDbRotatedDimension::jogSymbolOn() const
{
    // This helper takes the facade itself, while the jog position helpers below take the
    // implementation object.
    return KtDbDimensionImp::jogSymbolOn(this);
}

Tavo::ErrorStatus KtDbRotatedDimension::setJogSymbolOn(bool on)
{
    return KtDbRotatedDimensionImp::of(this)->setJogSymbolOn(on);
}

KtGePoint3d KtDbRotatedDimension::jogSymbolPosition() const
{
    return KtDbDimensionImp::jogSymbolPosition(KtDbRotatedDimensionImp::of(this));
}

Tavo::ErrorStatus KtDbRotatedDimension::setJogSymbolPosition(const KtGePoint3d &point)
{
    return KtDbDimensionImp::setJogSymbolPosition(KtDbRotatedDimensionImp::of(this), point);
}

Tavo::ErrorStatus KtDbRotatedDimension::getClassID(GUID *classId) const
{
    return KtDbRotatedDimensionImp::of(this)->getClassID(classId);
}

KtDbRotatedDimensionImp *KtDbRotatedDimensionImp::of(KtDbRotatedDimension *dimension)
{
    // An unchecked cast: it holds because the constructors here attach a KtDbRotatedDimensionImp.
    // A null or foreign dimension is not caught.
    return static_cast<KtDbRotatedDimensionImp *>(KtDbSystemInternals::getImpObject(dimension));
}

const KtDbRotatedDimensionImp *KtDbRotatedDimensionImp::of(const KtDbRotatedDimension *dimension)
{
    return static_cast<const KtDbRotatedDimensionImp *>(
            KtDbSystemInternals::getImpObject(dimension));
}

double KtDbRotatedDimensionImp::rotation() const
{
    assertReadEnabled();
    return m_rotation;
}

Tavo::ErrorStatus KtDbRotatedDimensionImp::setRotation(double angle)
{
    // The angle is handed on without being brought into one turn here. Code that needs that, such
    // as list() and transformBy(), calls normalizeAngle itself.
    return setKindData(m_rotation, angle);
}

// ---- DWG ------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbRotatedDimensionImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    // DWG fields carry no group codes, so position alone identifies them: the aligned part comes
    // first, then the rotation. A field added here needs its twin at the same place in
    // dwgOutFields, or the values after it shift.
    const Tavo::ErrorStatus es = KtDbAlignedDimensionImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->readDouble(&m_rotation);
    // The result of readDouble is dropped above; a failed read is reported through the filer's own
    // status.
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbRotatedDimensionImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    // Mirrors the order of dwgInFields. If the aligned part fails, no rotation is written.
    const Tavo::ErrorStatus es = KtDbAlignedDimensionImp::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeDouble(m_rotation);
    return filer->filerStatus();
}

// ---- DXF ------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbRotatedDimensionImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    // Calls the general dimension reader and passes over the aligned one, because the loop below
    // reads the aligned section itself and must catch group 50 there.
    const Tavo::ErrorStatus es = KtDbDimensionImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // A record without the aligned section is accepted: points, rotation and oblique angle keep
    // the values they had.
    if (!filer->atSubclassData(KtDbAlignedDimension::desc()->name()))
        return Tavo::eOk;
    resbuf rb{};
    // Groups may come in any order, and a repeated one overwrites the earlier value. The loop
    // stops at the first status other than eOk.
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        switch (rb.restype) {
        case 12: // the block position of old writers; the dimension part holds it
            break;
        case 13:
            m_xLine1Point = dxfPointOf(rb);
            break;
        case 14:
            m_xLine2Point = dxfPointOf(rb);
            break;
        case 50:
            m_rotation = rb.resval.rreal;
            break;
        case 52:
            m_obliqueAngle = rb.resval.rreal;
            break;
        // Groups not known here are offered to the shared reader. Its answer is ignored, so an
        // unknown group does not stop the loop.
        default:
            (void)dxfReadData(filer, rb.restype, rb);
            break;
        }
    }
    // The second marker may be missing too, which is no error, since the rotation was already read
    // from the aligned section.
    if (!filer->atSubclassData(KtDbRotatedDimension::desc()->name()))
        return Tavo::eOk;
    // dxfOutFields puts nothing of its own after this marker, so whatever follows goes to the
    // shared reader.
    while (filer->readResBuf(&rb) == Tavo::eOk)
        (void)dxfReadData(filer, rb.restype, rb);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbRotatedDimensionImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbDimensionImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    // The points go under the aligned class name, and the rotation follows before the next group
    // 100. That keeps group 50 inside the section where dxfInFields looks for it; written after
    // the second marker, it would miss the case that sets m_rotation.
    dxfOutKindPoints(filer, KtDbAlignedDimension::desc()->name(), m_xLine1Point, m_xLine2Point,
                     false);
    (void)filer->writeDouble(50, m_rotation);
    (void)filer->writeString(100, KtDbRotatedDimension::desc()->name());
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbRotatedDimensionImp::getClassID(_GUID *classId) const
{
    // A null pointer is accepted: nothing is written and the result is still eOk.
    if (classId)
        *classId = kRotatedClassId;
    return Tavo::eOk;
}

// ---- DXF, R12 form --------------------------------------------------------------------------

Tavo::ErrorStatus KtDbRotatedDimensionImp::dxfInFields_R12(KtDbDxfFiler *filer)
{
    return dxfInKindFlatRecord(filer);
}

// Takes group 50 itself and leaves every other group to the aligned version, passing on its
// answer. True tells the caller that the group was used.
bool KtDbRotatedDimensionImp::dxfInFlatGroup(const resbuf &rb)
{
    if (rb.restype != 50)
        return KtDbAlignedDimensionImp::dxfInFlatGroup(rb);
    m_rotation = rb.resval.rreal;
    return true;
}

Tavo::ErrorStatus KtDbRotatedDimensionImp::dxfOutFields_R12(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbDimensionImp::dxfOutFields_R12(filer);
    if (es != Tavo::eOk)
        return es;
    // The R12 form has no subclass markers, so points and angles follow the general part in one
    // flat run of groups.
    dxfOutFlatPoints(filer, m_xLine1Point, m_xLine2Point);
    // A rotation of 0 or 1e-11 writes no group 50, while 0.5 does. A reader then meets no such
    // group and leaves m_rotation as it was.
    if (std::fabs(m_rotation) > kRotatedTiny)
        (void)filer->writeDouble(50, m_rotation);
    if (std::fabs(m_obliqueAngle) > kRotatedTiny)
        (void)filer->writeDouble(52, m_obliqueAngle);
    return filer->filerStatus();
}

// ---- LIST -----------------------------------------------------------------------------------

void KtDbRotatedDimensionImp::list() const
{
    assertReadEnabled();
    KtDbDimensionImp::list();
    // For the test that follows, a rotation 5e-7 below a whole turn becomes 5e-7 after the shift
    // and prints as horizontal; 0.001 becomes 0.001001 and prints as a number.
    listLinearPoints();
    // The shift lets a rotation a hair below a whole turn count as horizontal too.
    if (normalizeAngle(m_rotation + 1e-6) < 2e-6)
        list_printfStrData(kRotatedListHorizontal, true);
    else
        list_printfReal(m_rotation, kRotatedListRotation);
    listLinearText();
}

KtDimRecomputor *KtDbRotatedDimensionImp::createRecomputor()
{
    // Each call allocates a new recomputor bound to this object; no pointer to it is kept here.
    return new KtRotatedDimRecomputor(this);
}
