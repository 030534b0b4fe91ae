// Single-line text: construction, properties, justification and measured extents.

#include "KtDbImpText.h"

#include "KtDbDatabase.h"
#include "KtDbObjectContext.h"
#include "KtDbObjectContextData.h"
#include "KtDbObjectPointer.h"
#include "KtDbSystemInternals.h"
#include "KtDbText.h"
#include "KtDbTextStyleTableImp.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtFont.h"
#include "KtGeContext.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtGiImpTextStyle.h"
#include "KtGiTextStyle.h"
#include "KtGiWorldDrawForExtent.h"
#include "TavoMemory.h"

#include <cmath>

namespace {

constexpr _GUID kTextClassId = {
        0xD0CE7E11, 0x3E40, 0x4264, {0xA6, 0x38, 0x88, 0x44, 0x23, 0xB1, 0x11, 0x7B}};
constexpr double kTextPi = 3.141592653589793;
constexpr double kTextTwoPi = 6.283185307179586;
// This is 85 degrees in radians, the steepest slant in either direction that setOblique accepts.
constexpr double kTextMaxOblique = 1.4835298641951802;
constexpr double kTextTiny = 1e-10;
constexpr double kTextHugeRotation = 1e16;
const wchar_t *const kTextAnnotationScales = L"ACDB_ANNOTATIONSCALES";

// The position accessors skip the plane transform when this is true, because with a +Z normal the
// plane's coordinates already are world coordinates.
bool textIsZAxis(const KtGeVector3d &normal)
{
    return normal.isEqualTo(KtGeVector3d::kZAxis);
}

/// What one measurement gives: the box corners and the pen after the last character.
struct KtDbImpTextMeasure
{
    KtGePoint3d min;
    KtGePoint3d max;
    KtGePoint3d end;
};

// Empty text is not measured at all, so the result keeps its default-constructed points. The
// callers that divide by a measured width or height therefore test it against kTextTiny first.
KtDbImpTextMeasure textMeasure(KtGiTextStyle &style, const KtString &text)
{
    KtDbImpTextMeasure m;
    if (!text.isEmpty()) {
        KtGiWorldDrawForExtent draw;
        (void)draw.textExtentsBox(style, text.kwszPtr(), text.length(), 0, m.min, m.max, &m.end);
    }
    return m;
}

// A trailing blank moves the pen without adding ink, so the box stops short of the true end of the
// line. The justification code uses this to choose between the box edge and the pen. Only the
// plain space character counts.
bool textEndsInSpace(const KtString &text)
{
    const int n = text.length();
    return n > 0 && text.kwszPtr()[n - 1] == L' ';
}

// A style for which no font is found counts as not SHX, so its width is then taken from the pen
// and not from the box.
bool textFontIsShx(const KtGiTextStyle &style)
{
    KtFont *font = ktgiGetFont(&style);
    return font && font->isShxFont();
}

/// The angle from reference to v about the Z axis in [0, 2pi), plus pi for backward text.
double textAngle(const KtGeVector3d &reference, const KtGeVector3d &v, bool backward)
{
    double a = reference.angleTo(v, KtGeVector3d::kZAxis);
    if (backward) {
        // Backward text runs against its direction, hence the extra half turn. A vector at 3pi/2
        // gives 5pi/2, which is brought back to pi/2.
        a += kTextPi;
        if (a > kTextTwoPi)
            a -= kTextTwoPi;
    }
    return a;
}

/// height as stored for object: given at the current annotation scale s of db, kept relative
/// to the default record's scale d (height * s / d); as given when the object keeps no record
/// of its own at that scale.
double textAnnotativeHeight(const KtDbObject *object, KtDbDatabase *db, double height)
{
    const auto *extension =
            KtDbObjectContextPE::cast(object->queryX(KtDbObjectContextInterface::desc()));
    KtDbObjectContextManager *manager = db ? db->objectContextManager() : nullptr;
    const KtDbObjectContextCollection *collection =
            manager ? manager->contextCollection(kTextAnnotationScales) : nullptr;
    const KtDbObjectContext *context = collection ? collection->currentContext(object) : nullptr;
    if (!extension || !context)
        return height;
    const auto *data =
            KtDbAnnotScaleObjectContextData::cast(extension->getContextData(object, *context));
    const auto *defaultData = KtDbAnnotScaleObjectContextData::cast(
            extension->getDefaultContextData(object, kTextAnnotationScales));
    double s = 0.0;
    // The height is converted only when the object has a record for the current scale that is not
    // the default one and whose scale can be read and is not practically zero. In all other cases
    // the stored height is the given one.
    if (!data || data == defaultData || data->isDefaultContextData()
        || data->getScale(s) != Tavo::eOk || std::fabs(s) <= kTextTiny)
        return height;
    // A missing or unreadable default record counts as scale 1.
    double d = 1.0;
    if (defaultData && defaultData->getScale(d) != Tavo::eOk)
        d = 1.0;
    // A default record of scale 0 would make the height infinite.
    if (std::fabs(d) <= kTextTiny)
        return height;
    // With height 3, s = 0.5 and d = 1 the stored height is 1.5. Drawing multiplies by d / s, so
    // at the same scale the text comes out 3 high again.
    return height * s / d;
}

} // namespace

double angleToRadian(double degrees)
{
    return degrees * kTextPi / 180.0;
}

KtDbImpText::KtDbImpText(KtDbText *facade) : KtDbTextObjBaseImp(facade)
{
    createContextDataManager();
}

KtDbImpText::~KtDbImpText() = default;

// ---------------------------------------------------------------------------------------------
// Points.

KtGePoint3d KtDbImpText::ocsPosition() const
{
    // Both points are held as 2D coordinates in the plane of m_normal and share one m_elevation.
    // Setting either point therefore also changes the z of the other.
    return KtGePoint3d(m_position.x, m_position.y, m_elevation);
}

KtGePoint3d KtDbImpText::ocsAlignmentPoint() const
{
    return KtGePoint3d(m_alignment.x, m_alignment.y, m_elevation);
}

void KtDbImpText::setOcsPosition(const KtGePoint3d &point)
{
    m_position.set(point.x, point.y);
    m_elevation = point.z;
}

void KtDbImpText::setOcsAlignmentPoint(const KtGePoint3d &point)
{
    m_alignment.set(point.x, point.y);
    m_elevation = point.z;
}

// Returns the world point: the stored plane coordinates are carried out of the plane of m_normal.
// setPosition does the reverse.
KtGePoint3d KtDbImpText::position() const
{
    assertReadEnabled();
    KtGePoint3d p = ocsPosition();
    if (!textIsZAxis(m_normal))
        p.transformBy(KtGeMatrix3d::planeToWorld(m_normal));
    return p;
}

// The record of an annotation scale supplies only x and y; the elevation is the entity's own for
// every scale. A null record falls back to the entity's point.
KtGePoint3d KtDbImpText::position(KtDbTextObjectContextData *data) const
{
    if (!data)
        return position();
    assertReadEnabled();
    const KtGePoint2d at = data->positionInEcs();
    KtGePoint3d p(at.x, at.y, m_elevation);
    if (!textIsZAxis(m_normal))
        p.transformBy(KtGeMatrix3d::planeToWorld(m_normal));
    return p;
}

Tavo::ErrorStatus KtDbImpText::setPosition(const KtGePoint3d &position)
{
    return setPosition(position, nullptr);
}

// Takes a world point and stores it in plane coordinates. With a record, x and y go to that
// record; the entity's own point changes only if the record is null or the default one. The
// elevation goes to the entity in both cases, since the record's point is 2D.
Tavo::ErrorStatus KtDbImpText::setPosition(const KtGePoint3d &position,
                                           KtDbTextObjectContextData *data)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    KtGePoint3d p = position;
    if (!textIsZAxis(m_normal))
        p.transformBy(KtGeMatrix3d::worldToPlane(m_normal));
    if (data)
        data->setPositionInEcs(KtGePoint2d(p.x, p.y));
    // The entity's own point is the default scale's; another scale's point lives in its data.
    if (!data || data->isDefaultContextData())
        setOcsPosition(p);
    else
        m_elevation = p.z;
    // The setters mark the graphics as modified because subClose tests that state before it
    // justifies the text again.
    recordGraphicsModified(true);
    return Tavo::eOk;
}

KtGePoint3d KtDbImpText::alignmentPoint() const
{
    assertReadEnabled();
    KtGePoint3d p = ocsAlignmentPoint();
    if (!textIsZAxis(m_normal))
        p.transformBy(KtGeMatrix3d::planeToWorld(m_normal));
    return p;
}

// Stores the point only. The insertion point that follows from it is worked out later by
// adjustAlignment, so between this call and the close the two points may not match the
// justification.
Tavo::ErrorStatus KtDbImpText::setAlignmentPoint(const KtGePoint3d &point)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    KtGePoint3d p = point;
    if (!textIsZAxis(m_normal))
        p.transformBy(KtGeMatrix3d::worldToPlane(m_normal));
    setOcsAlignmentPoint(p);
    recordGraphicsModified(true);
    return Tavo::eOk;
}

bool KtDbImpText::isDefaultAlignment() const
{
    assertReadEnabled();
    return (m_horizontalMode == KtDb::kTextLeft && m_verticalMode == KtDb::kTextBase)
           || m_horizontalMode == KtDb::kTextMid;
}

// ---------------------------------------------------------------------------------------------
// Plane, thickness and the scalar properties.

Tavo::ErrorStatus KtDbImpText::setNormal(const KtGeVector3d &normal)
{
    // The test comes before the write check, so a rejected normal leaves the object untouched.
    // Written as a negated comparison, it also rejects a NaN length. Callers get a thrown wide
    // string here, not an error status.
    const double length = normal.length();
    if (!(length > KtGeContext::gTol.vectorTol()))
        throw L"eInvalidInput";
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    // The stored normal has unit length. The plane coordinates of both points are kept as they
    // are, so a new normal moves the text in world space unless the points are set again
    // afterwards.
    m_normal = normal / length;
    recordGraphicsModified(true);
    return Tavo::eOk;
}

// The plane passes through the world insertion point, and the answer is kPlanar whatever the
// thickness.
Tavo::ErrorStatus KtDbImpText::getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const
{
    assertReadEnabled();
    plane.set(position(), m_normal);
    planarity = KtDb::kPlanar;
    return Tavo::eOk;
}

double KtDbImpText::thickness() const
{
    assertReadEnabled();
    return m_thickness;
}

Tavo::ErrorStatus KtDbImpText::setThickness(double thickness)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    m_thickness = thickness;
    recordGraphicsModified(true);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpText::setOblique(double angle)
{
    // Reduces the angle to [0, 2pi) and then to [-pi, pi), so that a slant given as a nearly full
    // turn is seen as a small negative one: 350 degrees is 6.109, which becomes -0.175, or -10
    // degrees.
    double a = angle - std::floor(angle / kTextTwoPi) * kTextTwoPi;
    if (a >= kTextPi)
        a -= kTextTwoPi;
    // The small allowance lets exactly 85 degrees through after rounding, while 100 degrees fails.
    // The negated form also turns away NaN, and a refused angle changes nothing because the write
    // check comes later.
    if (!(std::fabs(a) <= kTextMaxOblique + 1e-12))
        return Tavo::eInvalidInput;
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    m_oblique = a;
    recordGraphicsModified(true);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpText::setRotation(double angle)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    // The angle is kept as given and not reduced to one turn, so 7.0 stays 7.0; only values above
    // the huge limit are replaced by 0.
    m_rotation = angle > kTextHugeRotation ? 0.0 : angle;
    recordGraphicsModified(true);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpText::setHeight(double height)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    // Annotative text keeps its height relative to the default scale, and draw applies the scale
    // in use. Storing the given height directly would make the text show at the wrong size at any
    // scale with a record of its own.
    const bool annotative = isAnnotative() || isAnnotativeByXdata();
    m_height = annotative ? textAnnotativeHeight(facade(), database(), height) : height;
    recordGraphicsModified(true);
    return Tavo::eOk;
}

// The factor is not checked. A negative one is allowed and makes draw flip the backward flag.
Tavo::ErrorStatus KtDbImpText::setWidthFactor(double factor)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    m_widthFactor = factor;
    recordGraphicsModified(true);
    return Tavo::eOk;
}

// Returns a newly allocated copy that the caller has to free. textStringConst gives the text
// without a copy.
wchar_t *KtDbImpText::textString() const
{
    assertReadEnabled();
    wchar_t *copy = nullptr;
    (void)ktutNewString(m_text.kwszPtr(), copy);
    return copy;
}

// The pointer leads into m_text, so it must not be kept beyond the next change of the text or the
// life of the object.
const wchar_t *KtDbImpText::textStringConst() const
{
    assertReadEnabled();
    return m_text.kwszPtr();
}

Tavo::ErrorStatus KtDbImpText::setTextString(const wchar_t *text)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    // A null pointer is taken as empty text.
    m_text = text ? text : L"";
    recordGraphicsModified(true);
    KtDbObjectId fieldId;
    // An explicit text replaces the field that supplied it. The base class's removeField is named
    // on purpose: the override in this class would first copy the field's evaluated text into
    // m_text and so undo the assignment above. If the field stayed attached, takeFieldText could
    // overwrite the new text at close.
    if (hasFields() && getField(L"TEXT", fieldId) == Tavo::eOk && !fieldId.isNull())
        (void)KtDbImpObject::removeField(fieldId);
    return Tavo::eOk;
}

bool KtDbImpText::isMirroredInX() const
{
    assertReadEnabled();
    return (m_generation & kMirroredInX) != 0;
}

// Sets or clears only its own bit, leaving the Y flag alone. Mirroring in X is what measuring and
// drawing treat as backward text. The cast is needed because the bit operators work on int.
Tavo::ErrorStatus KtDbImpText::mirrorInX(bool mirrored)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    m_generation = static_cast<std::uint8_t>(mirrored ? (m_generation | kMirroredInX)
                                                      : (m_generation & ~kMirroredInX));
    recordGraphicsModified(true);
    return Tavo::eOk;
}

bool KtDbImpText::isMirroredInY() const
{
    assertReadEnabled();
    return (m_generation & kMirroredInY) != 0;
}

// The Y flag makes the text upside down, just as the X flag makes it backward.
Tavo::ErrorStatus KtDbImpText::mirrorInY(bool mirrored)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    m_generation = static_cast<std::uint8_t>(mirrored ? (m_generation | kMirroredInY)
                                                      : (m_generation & ~kMirroredInY));
    recordGraphicsModified(true);
    return Tavo::eOk;
}

KtDb::TextHorzMode KtDbImpText::horizontalMode() const
{
    assertReadEnabled();
    return static_cast<KtDb::TextHorzMode>(m_horizontalMode);
}

// The mode is stored without a range check and without moving the text. adjustAlignment refuses
// values beyond kTextFit, and the insertion point follows the new mode when the edited text is
// closed.
Tavo::ErrorStatus KtDbImpText::setHorizontalMode(KtDb::TextHorzMode mode)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    m_horizontalMode = static_cast<std::uint8_t>(mode);
    recordGraphicsModified(true);
    return Tavo::eOk;
}

KtDb::TextVertMode KtDbImpText::verticalMode() const
{
    assertReadEnabled();
    return static_cast<KtDb::TextVertMode>(m_verticalMode);
}

Tavo::ErrorStatus KtDbImpText::setVerticalMode(KtDb::TextVertMode mode)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    m_verticalMode = static_cast<std::uint8_t>(mode);
    recordGraphicsModified(true);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpText::correctSpelling()
{
    return Tavo::eNotImplementedYet;
}

// A null pointer is accepted and still answers eOk.
Tavo::ErrorStatus KtDbImpText::getClassID(_GUID *classId) const
{
    if (classId)
        *classId = kTextClassId;
    return Tavo::eOk;
}

// Aligned, like Fit and Left below, counts only together with the baseline vertical mode. These
// three tests read the fields directly, without the read check that the property getters make.
bool KtDbImpText::is_Justify_Aligned() const
{
    return m_horizontalMode == KtDb::kTextAlign && m_verticalMode == KtDb::kTextBase;
}

bool KtDbImpText::is_Justify_Fit() const
{
    return m_horizontalMode == KtDb::kTextFit && m_verticalMode == KtDb::kTextBase;
}

bool KtDbImpText::is_Justify_Left() const
{
    return m_horizontalMode == KtDb::kTextLeft && m_verticalMode == KtDb::kTextBase;
}

// ---------------------------------------------------------------------------------------------
// Justification.

bool KtDbImpText::drawingStyle(KtGiTextStyle &style) const
{
    // The smart pointer closes the record on every way out. On false the style may hold anything,
    // including values from an earlier text, so the caller has to reset it as draw does.
    KtDbObjectPointer<KtDbTextStyleTableRecord> record(textStyleId(), KtDb::kForRead);
    if (record.openStatus() != Tavo::eOk)
        return false;
    auto *recordImp = static_cast<KtDbTextStyleTableRecordImp *>(
            KtDbSystemInternals::getImpObject(record.object()));
    return recordImp && recordImp->getDrawGiTextStyle(style) == Tavo::eOk;
}

// Starts from the text style record and then puts the text's own slant, height and width factor
// over it. The height is m_height without any annotation scale, so justification works at the
// default scale.
void KtDbImpText::measuringStyle(KtGiTextStyle &style, bool withOblique) const
{
    (void)fromKtDbTextStyle(style, textStyleId());
    style.setObliquingAngle(withOblique ? m_oblique : 0.0);
    style.setTextSize(m_height);
    style.setXScale(m_widthFactor);
    // The mirroring flags are combined with OR: a text can add mirroring to its style but cannot
    // switch off what the style asks for.
    style.setUpsideDown((m_generation & kMirroredInY) != 0 || style.isUpsideDown());
    style.setBackward((m_generation & kMirroredInX) != 0 || style.isBackward());
}

// Brings the dependent values in line with the justification, working in plane coordinates. For
// most modes the alignment point is fixed and m_position is computed from it. Left/baseline keeps
// m_position and clears the alignment point. Aligned and fitted text normally keeps both points
// and gets its rotation, plus its height or width factor, from them. The database argument is not
// used.
Tavo::ErrorStatus KtDbImpText::adjustAlignment(const KtDbDatabase *)
{
    // The modes are stored unchecked, so they are tested here before anything is changed.
    if (m_verticalMode > KtDb::kTextTop || m_horizontalMode > KtDb::kTextFit)
        return Tavo::eInvalidInput;
    const KtGePoint3d a = ocsAlignmentPoint();
    KtGiTextStyle style;
    measuringStyle(style);
    KtFont *font = ktgiGetFont(&style);
    const bool shx = font && font->isShxFont() && !m_text.isEmpty();
    const bool endsInSpace = textEndsInSpace(m_text);
    // For the modes that compute an offset, d runs from the alignment point to the insertion point
    // along the text's own unrotated axes; the end of the method mirrors and rotates it.
    KtGeVector3d d(0.0, 0.0, 0.0);
    const int h = m_horizontalMode;
    const int v = m_verticalMode;

    if (!style.isVertical()) {
        // The insertion point alone places such text, so the alignment point is set to the origin.
        if (h == KtDb::kTextLeft && v == KtDb::kTextBase) {
            m_alignment.set(0.0, 0.0);
            return Tavo::eOk;
        }
        // The nominal height is enough here, so nothing is measured. With height 2 the baseline
        // starts 1 below the alignment point.
        if (h == KtDb::kTextLeft && v == KtDb::kTextVertMid) {
            d.y = -m_height / 2.0;
        } else if (h == KtDb::kTextLeft && v == KtDb::kTextTop) {
            d.y = -m_height;
        } else {
            KtDbImpTextMeasure m;
            if (h == KtDb::kTextCenter || h == KtDb::kTextMid) {
                m = textMeasure(style, m_text);
                double w;
                if (shx && endsInSpace) {
                    w = m.end.x;
                } else if (shx) {
                    // Counting the left gap twice centres the ink itself. With ink from 0.2 to 4.2
                    // the width is 4.4, the offset is -2.2, and the ink then runs from -2.0 to 2.0
                    // about the alignment point.
                    w = m.max.x + (m.min.x > 0.0 ? m.min.x : 0.0);
                } else {
                    // Other fonts are centred between the ink that hangs out to the left and the
                    // pen. With min.x = -0.2 and end.x = 4 the width is 3.8, so the line runs from
                    // -2.1 to 2.1.
                    w = m.end.x + (m.min.x < 0.0 ? m.min.x : 0.0);
                }
                d.x = -w / 2.0;
            } else if (h == KtDb::kTextRight) {
                m = textMeasure(style, m_text);
                // SHX text ends at its last ink, unless a trailing blank has to count; other fonts
                // end at the pen.
                d.x = -((shx && !endsInSpace) ? m.max.x : m.end.x);
            } else if (h == KtDb::kTextAlign || h == KtDb::kTextFit) {
                // Aligned text solves for the height, so it is measured at size 1: a width of 5
                // per unit of height over a distance of 10 gives height 2.
                if (h == KtDb::kTextAlign)
                    style.setTextSize(1.0);
                // The old width factor must not enter the measurement, since it is about to be
                // replaced.
                style.setXScale(1.0);
                const KtGePoint3d p = ocsPosition();
                // Coinciding points give no direction and no length to fill, so rotation and width
                // factor return to their defaults and the height stays.
                if (a.isEqualTo(p, KtGeContext::gTol)) {
                    m_rotation = 0.0;
                    m_widthFactor = 1.0;
                    return Tavo::eOk;
                }
                // From here d is the vector between the two points and no longer an offset. This
                // branch returns by itself, so the value never reaches the placement at the end.
                d = a - p;
                m = textMeasure(style, m_text);
                const double w = (shx && !endsInSpace) ? m.max.x : m.end.x;
                const double rotation = textAngle(KtGeVector3d::kXAxis, d, style.isBackward());
                m_rotation = rotation > kTextHugeRotation ? 0.0 : rotation;
                const double len = d.length();
                if (h == KtDb::kTextAlign) {
                    m_widthFactor = 1.0;
                    // Text without measurable width keeps its height, as the division would have
                    // no meaning.
                    if (std::fabs(w) > kTextTiny)
                        m_height = len / w;
                } else {
                    // Fitted text keeps its height and stretches: a natural width of 8 over a
                    // distance of 12 gives a factor of 1.5.
                    m_widthFactor = std::fabs(w) > kTextTiny ? len / w : 1.0;
                }
                return Tavo::eOk;
            }
            // Middle text is centred on its measured box whatever the vertical mode says. A box
            // from -0.5 to 1.5 gives an offset of -0.5.
            if (h == KtDb::kTextMid) {
                d.y = -(m.max.y + m.min.y) / 2.0;
            } else if (v == KtDb::kTextTop) {
                d.y = -m_height;
            } else if (v == KtDb::kTextVertMid) {
                d.y = -m_height / 2.0;
            } else if (v == KtDb::kTextBottom) {
                // Raises the baseline by the depth of the descenders, scaled from font units: size
                // 2, above 10 and below -3 give 0.6. Without a font, or with no height above the
                // baseline, the offset is 0.
                d.y = font && std::fabs(font->getAbove()) > kTextTiny
                              ? style.textSize() * std::fabs(font->getBelow()) / font->getAbove()
                              : 0.0;
            }
        }
    } else {
        if (h == KtDb::kTextLeft) {
            if (v == KtDb::kTextBase)
                m_alignment.set(0.0, 0.0);
            else
                m_position.set(a.x, a.y);
            return Tavo::eOk;
        }
        if (h == KtDb::kTextCenter || h == KtDb::kTextMid) {
            const KtDbImpTextMeasure m = textMeasure(style, m_text);
            // Vertical text is centred along its column. A box from -6 to 0 gives an offset of 3,
            // so half the column lies above the alignment point.
            d.y = -(m.max.y + m.min.y) / 2.0;
        } else if (h == KtDb::kTextRight) {
            const KtDbImpTextMeasure m = textMeasure(style, m_text);
            // For the same box from -6 to 0 the offset is 6, which puts the lower end of the
            // column at the alignment point.
            d.y = -(m.max.y + m.min.y);
        } else if (h == KtDb::kTextAlign) {
            const KtGePoint3d p = ocsPosition();
            if (a.isEqualTo(p, KtGeContext::gTol)) {
                m_rotation = 0.0;
                const KtDbImpTextMeasure m = textMeasure(style, m_text);
                const double dy = -(m.max.y + m.min.y);
                // With coinciding points the text keeps its height, and the alignment point is
                // moved instead to the far end of the measured column: for an offset of 6 it lands
                // 6 below the insertion point.
                m_alignment.set(a.x, a.y - dy);
                m_position.set(a.x, a.y);
                return Tavo::eOk;
            }
            style.setTextSize(1.0);
            const KtDbImpTextMeasure m = textMeasure(style, m_text);
            // The column runs down from the insertion point, so its upward direction is from the
            // alignment point to the insertion point. If the one is straight above the other, the
            // rotation is 0.
            const KtGeVector3d dv = p - a;
            const double rotation = textAngle(KtGeVector3d::kYAxis, dv, style.isBackward());
            m_rotation = rotation > kTextHugeRotation ? 0.0 : rotation;
            m_widthFactor = 1.0;
            const double span = m.max.y - m.min.y;
            if (std::fabs(span) > kTextTiny)
                m_height = dv.length() / span;
            return Tavo::eOk;
        }
    }
    // Mirrored text extends to the other side of its insertion point, so the offset changes sign
    // with it. This must precede the rotation, because mirroring acts along the text's own axes.
    if (style.isBackward())
        d.x = -d.x;
    if (style.isUpsideDown())
        d.y = -d.y;
    const double c = std::cos(m_rotation);
    const double s = std::sin(m_rotation);
    // Rotates the offset and adds it to the alignment point. An offset of (-2, 0) at 90 degrees
    // becomes (0, -2), so the text starts 2 below the alignment point and runs up to it.
    m_position.set(a.x + d.x * c - d.y * s, a.y + d.x * s + d.y * c);
    return Tavo::eOk;
}

// The form used for edited text. It first makes sure that the alignment point is usable and then
// leaves the justification to adjustAlignment.
Tavo::ErrorStatus KtDbImpText::adjustAlignmentAndMovingPoint(const KtDbDatabase *db)
{
    KtGePoint3d a = ocsAlignmentPoint();
    const KtGePoint3d p = ocsPosition();
    // Here an alignment point at the plane's origin counts as not set and takes the insertion
    // point's place. justifyAsRead differs: there the origin is a real point.
    if (std::fabs(a.x) <= kTextTiny && std::fabs(a.y) <= kTextTiny) {
        m_alignment.set(p.x, p.y);
        a = p;
    }
    KtGiTextStyle style;
    measuringStyle(style);
    if (!style.isVertical()) {
        const int h = m_horizontalMode;
        if (h == KtDb::kTextLeft) {
            if (m_verticalMode == KtDb::kTextBase) {
                m_alignment.set(0.0, 0.0);
                return Tavo::eOk;
            }
            m_position.set(a.x, a.y);
        } else if ((h == KtDb::kTextAlign || h == KtDb::kTextFit)
                   && a.isEqualTo(p, KtGeContext::gTol)) {
            // Measured at the text's own height and width, so that the justification below
            // keeps both.
            const KtDbImpTextMeasure m = textMeasure(style, m_text);
            // For this purpose a trailing blank in SHX text does not count; the ink edge is always
            // taken.
            double w = textFontIsShx(style) ? m.max.x : m.end.x;
            if (style.isBackward())
                w = -w;
            // Spreads the points along the plane's X axis: text 4 wide at (1, 1) gets its
            // alignment point at (5, 1). adjustAlignment then takes the rotation from this new
            // direction.
            m_alignment.set(p.x + w, a.y);
        }
    }
    return adjustAlignment(db);
}

void KtDbImpText::textFieldsRead(bool alignmentGiven)
{
    justifyAsRead(alignmentGiven);
}

void KtDbImpText::justifyAsRead(bool alignmentGiven)
{
    const int h = m_horizontalMode;
    // The flag stays 0 for text that its first point places and becomes 1 for every other
    // justification, even when the points coincide and nothing is recomputed.
    m_justifiedAsRead = 0;
    if (h == KtDb::kTextLeft && m_verticalMode == KtDb::kTextBase)
        return;
    m_justifiedAsRead = 1;
    // The first point a file holds is what its writer measured with its own fonts, and other
    // writers leave it at the alignment point: the alignment point is what places the text. An
    // alignment point at the origin is one like any other; only a missing one is the first
    // point, so that a text read again stays where it was.
    if (!alignmentGiven)
        m_alignment = m_position;
    // adjustAlignment would reset the rotation and width factor of horizontal text with coinciding
    // points, so such text keeps the values it was read with.
    if ((h == KtDb::kTextAlign || h == KtDb::kTextFit)
        && ocsAlignmentPoint().isEqualTo(ocsPosition(), KtGeContext::gTol))
        return;
    (void)adjustAlignment(database());
}

void KtDbImpText::getRawExts(KtGePoint3d &min, KtGePoint3d &max, double &height, double &length,
                             double &below) const
{
    KtGiTextStyle style;
    measuringStyle(style, true);
    // The corners start at zero because the result of the measurement is ignored; the sums below
    // then have defined values even if it writes nothing.
    min.set(0.0, 0.0, 0.0);
    max.set(0.0, 0.0, 0.0);
    (void)style.imp()->textExtentsBox(m_text.kwszPtr(), -1, 0, min, max, getMtextExtentWorldDraw());
    height = max.y - min.y;
    length = max.x - min.x;
    if (style.isUpsideDown()) {
        height = -height;
        min.y = -min.y;
    }
    if (style.isBackward()) {
        length = -length;
        min.x = -min.x;
    }
    if (m_generation & kMirroredInY)
        max.y = -max.y;
    if (m_generation & kMirroredInX)
        max.x = -max.x;
    // Negating both corners reverses their order: ink from 0.2 to 4 becomes -0.2 to -4, and the
    // swap makes it -4 to -0.2.
    if (max.x < min.x)
        std::swap(min.x, max.x);
    if (min.y > max.y)
        std::swap(min.y, max.y);
    KtFont *font = ktgiGetFont(&style);
    below = font && std::fabs(font->getAbove()) > kTextTiny
                    ? style.textSize() * std::fabs(font->getBelow()) / font->getAbove()
                    : 0.0;
}

void KtDbImpText::getBoundingPoints(KtArray<KtGePoint3d> &points) const
{
    KtGePoint3d min;
    KtGePoint3d max;
    double height = 0.0;
    double length = 0.0;
    double below = 0.0;
    getRawExts(min, max, height, length, below);
    const KtGePoint3d p = ocsPosition();
    const double x0 = p.x + min.x;
    const double y0 = p.y + min.y;
    points.setLogicalLength(0);
    // For unmirrored text the order is top left, top right, bottom left, bottom right. This is not
    // an order that goes round the box, so a caller drawing an outline has to exchange the last
    // two.
    points.append(KtGePoint3d(x0, y0 + height, p.z));
    points.append(KtGePoint3d(x0 + length, y0 + height, p.z));
    points.append(KtGePoint3d(x0, y0, p.z));
    points.append(KtGePoint3d(x0 + length, y0, p.z));
    const bool rotated = std::fabs(m_rotation) > kTextTiny;
    const bool ocs = !textIsZAxis(m_normal);
    for (int i = 0; i < 4; ++i) {
        // The rotation is about the insertion point and the plane's own Z axis, so it has to come
        // before the transform to world space.
        if (rotated)
            points[i].rotateBy(m_rotation, KtGeVector3d::kZAxis, p);
        if (ocs)
            points[i].transformBy(KtGeMatrix3d::planeToWorld(m_normal));
    }
}

Tavo::ErrorStatus KtDbImpText::subClose()
{
    // The base class closes first, and if it fails the text is neither justified nor given its
    // field's text.
    const Tavo::ErrorStatus base = KtDbEntityImp::subClose();
    if (base != Tavo::eOk)
        return base;
    Tavo::ErrorStatus es = Tavo::eOk;
    KtDbDatabase *db = database();
    // What a load or a save gives the text is what the drawing holds, not an edit to follow.
    if (isWriteEnabled() && isModifiedGraphics() && !isUndoing() && !isErased()
        && !KtDbSystemInternals::isDatabaseLoading(db)
        && !KtDbSystemInternals::isDatabaseSaving(db))
        es = adjustAlignmentAndMovingPoint(db);
    // A text open only for read is not changed behind its back.
    if (isWriteEnabled())
        takeFieldText();
    // A failed justification is reported only after the field's text has been taken, so it does
    // not hold that step back.
    return es;
}
