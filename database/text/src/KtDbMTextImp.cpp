// Multiline text: properties, the attachment move, contents with fields, background, columns
// and the layout cache.

#include "KtDbMTextImp.h"

#include "KtDbDatabase.h"
#include "KtDbFieldHooks.h"
#include "KtDbFunctions.h"
#include "KtDbObjectContextData.h"
#include "KtDbObjectContextDataImp.h"
#include "KtDbObjectPointer.h"
#include "KtDbRtfConverter.h"
#include "KtDbSystemInternals.h"
#include "KtDbTextStyleTableImp.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtGeContext.h"
#include "KtGeMatrix3d.h"
#include "KtGiSubEntityTraits.h"
#include "KtGiTextStyle.h"
#include "KtGiWorldDraw.h"
#include "PvException.h"
#include "TavoMemory.h"

#include <cmath>

namespace {

constexpr _GUID kMTextClassId = {
        0xC73F5263, 0x1B70, 0x403F, {0xAA, 0xC5, 0xDC, 0xB4, 0xE2, 0xC7, 0x55, 0x5B}};
// Lengths and factors closer than this count as equal, and sizes up to this count as not set.
constexpr double kMTextTiny = 1e-10;
constexpr double kMTextTwoPi = 6.283185307179586;
// Passed to the field hook whenever the code here wants the value of a field as text.
constexpr int kMTextEvaluatedForm = 2;
constexpr int kMTextKeepChildren = 0x80;
constexpr int kMTextMaxColumns = 100;
// getEDThickness returns the address of this constant, so it has to outlive the call.
const double kMTextNoThickness = 0.0;

bool mtextIsZero(double value)
{
    return std::fabs(value) <= kMTextTiny;
}

/// 0 for the left column, 1/2 for the centre, 1 for the right.
double mtextColumnFraction(int attachment)
{
    // Attachments count from 1 to 9 along the rows, three to a row. For 6 this gives (5 % 3) * 0.5
    // = 1, the right column.
    return ((attachment - 1) % 3) * 0.5;
}

/// 0 for the top row, 1/2 for the middle, 1 for the bottom.
double mtextRowFraction(int attachment)
{
    // Integer division picks the row before the scaling, so 6 gives (5 / 3) * 0.5 = 0.5, the
    // middle row. Writing the factor first would break this.
    return ((attachment - 1) / 3) * 0.5;
}

KtString mtextFieldValue(const KtDbObject *field)
{
    return KtDbFieldHooks::codeOf(field, kMTextEvaluatedForm);
}

// The hooks are optional function pointers. With no isTextField hook installed, no field counts as
// a text field.
bool mtextIsTextField(const KtDbObject *field)
{
    const KtDbFieldHooks &hooks = KtDbFieldHooks::current();
    return field && hooks.isTextField && hooks.isTextField(field);
}

// The class is checked before the static_cast, which checks nothing itself. Context data of
// another class yields null.
KtDbMTextObjectContextDataImp *mtextContextImp(KtDbObjectContextData *data)
{
    if (!KtDbMTextObjectContextData::cast(data))
        return nullptr;
    return static_cast<KtDbMTextObjectContextDataImp *>(KtDbSystemInternals::getImpObject(data));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Renderer data.

void KtMTextRendererData::setHorizontalMode(KtDb::TextHorzMode mode)
{
    if (mode != KtDb::kTextLeft && mode != KtDb::kTextCenter && mode != KtDb::kTextRight)
        throw L"eNotApplicable";
    // Keeps the row of the attachment and changes only its column, relying on the three modes
    // counting 0, 1, 2 from the left. With attachment 5 the row starts at 4, and a mode of 2 gives
    // 6. An attachment outside 4 to 9 is treated as top row.
    const int column = static_cast<int>(mode);
    int first = 1;
    if (m_attachment >= 4 && m_attachment <= 6)
        first = 4;
    else if (m_attachment >= 7 && m_attachment <= 9)
        first = 7;
    m_attachment = static_cast<std::uint8_t>(first + column);
}

void KtMTextRendererData::setVerticalMode(KtDb::TextVertMode mode)
{
    if (mode != KtDb::kTextBottom && mode != KtDb::kTextVertMid && mode != KtDb::kTextTop)
        throw PvErrorStatus(Tavo::eNotApplicable);
    // Rows counted from the bottom: bottom 2, middle 1, top 0 rows of three above the top.
    const int row = mode == KtDb::kTextBottom ? 2 : (mode == KtDb::kTextVertMid ? 1 : 0);
    // Keeps the column and replaces the row. With attachment 6 the column is 3, so a bottom mode
    // gives 2 * 3 + 3 = 9. An attachment that is in neither the centre nor the right column counts
    // as left.
    int column = 1;
    if (m_attachment == 2 || m_attachment == 5 || m_attachment == 8)
        column = 2;
    else if (m_attachment == 3 || m_attachment == 6 || m_attachment == 9)
        column = 3;
    m_attachment = static_cast<std::uint8_t>(row * 3 + column);
}

// Stores a direction of unit length whatever comes in. The audit info and the object id are not
// used here.
void KtMTextRendererData::setXDirWithCheck(const KtGeVector3d &direction, KtDbAuditInfo *,
                                           KtDbObjectId)
{
    const double t = KtGeContext::gTol.vectorTol();
    m_direction = direction;
    const double squared =
            direction.x * direction.x + direction.y * direction.y + direction.z * direction.z;
    // The squared length is tested first, which spares the square root for vectors that are
    // already unit. Those, and the ones the next test lets through, keep their exact components,
    // so reading and writing a drawing does not make them drift.
    if (std::fabs(squared - 1.0) <= t * t)
        return;
    const double length = std::sqrt(squared);
    if (std::fabs(length - 1.0) <= t)
        return;
    // Too short to be divided by its length, so the X axis takes its place. Everything longer is
    // normalised, even if it is shorter than the tolerance itself.
    if (length < t * t) {
        m_direction = KtGeVector3d::kXAxis;
        return;
    }
    m_direction = KtGeVector3d(direction.x / length, direction.y / length, direction.z / length);
}

// ---------------------------------------------------------------------------------------------
// Construction.

KtDbMTextImp::KtDbMTextImp(KtDbMText *facade) : KtDbTextObjBaseImp(facade)
{
    (void)m_backgroundColor.setColorMethod(KtCmEntityColor::kNone);
    m_backgroundTransparency.serializeIn(0);
    createContextDataManager();
}

KtDbMTextImp::~KtDbMTextImp() = default;

Tavo::ErrorStatus KtDbMTextImp::getClassID(_GUID *classId) const
{
    // A null pointer is accepted and still reports success.
    if (classId)
        *classId = kMTextClassId;
    return Tavo::eOk;
}

// ---------------------------------------------------------------------------------------------
// Properties.

#define PV_MTEXT_WRITE()                                                                           \
    do {                                                                                           \
        const Tavo::ErrorStatus writeStatus = assertWriteEnabled(true, true);                      \
        if (writeStatus != Tavo::eOk)                                                              \
            return writeStatus;                                                                    \
    } while (false)

KtGePoint3d KtDbMTextImp::location() const
{
    assertReadEnabled();
    return m_location;
}

// Location, style, sizes and the like shape the cached layout, so their setters drop it. The next
// makeFragments call builds it anew, which means several changes in a row cost one layout only. A
// new setter for such a property has to do the same.
Tavo::ErrorStatus KtDbMTextImp::setLocation(const KtGePoint3d &location)
{
    PV_MTEXT_WRITE();
    m_location = location;
    dropFragments();
    return Tavo::eOk;
}

KtGeVector3d KtDbMTextImp::normal() const
{
    assertReadEnabled();
    return m_normal;
}

Tavo::ErrorStatus KtDbMTextImp::setNormal(const KtGeVector3d &normal)
{
    PV_MTEXT_WRITE();
    dropFragments();
    const double t = KtGeContext::gTol.vectorTol();
    const double length = normal.length();
    // A vector too short to give a direction is ignored with eOk, and the present normal stays.
    // The Z axis is used only if the present one is degenerate too, so that a usable normal is
    // left in every case.
    if (length <= t) {
        if (m_normal.length() <= t)
            m_normal = KtGeVector3d::kZAxis;
        return Tavo::eOk;
    }
    m_normal = KtGeVector3d(normal.x / length, normal.y / length, normal.z / length);
    return Tavo::eOk;
}

KtGeVector3d KtDbMTextImp::direction() const
{
    assertReadEnabled();
    return m_direction;
}

Tavo::ErrorStatus KtDbMTextImp::setDirection(const KtGeVector3d &direction)
{
    PV_MTEXT_WRITE();
    dropFragments();
    // A null vector would make the direction the Z axis, which is the normal: the text frame
    // would collapse. The present direction stays instead.
    if (direction.length() <= KtGeContext::gTol.vectorTol())
        return Tavo::eOk;
    m_direction = direction.normal();
    return Tavo::eOk;
}

// The rotation is not stored. It is derived from the direction, brought into the plane of the
// normal, so changing the normal can change the angle reported.
double KtDbMTextImp::rotation() const
{
    assertReadEnabled();
    KtGeVector3d inPlane = m_direction;
    inPlane.transformBy(KtGeMatrix3d::worldToPlane(m_normal));
    double angle = std::atan2(inPlane.y, inPlane.x);
    // The result runs from about 0 up to 2 pi, so -pi/2 is returned as 3 pi/2. A negative angle
    // within the tolerance stays as it is, since adding a full turn would make rounding noise near
    // 0 look like almost 2 pi.
    if (angle < -kMTextTiny)
        angle += kMTextTwoPi;
    return angle;
}

Tavo::ErrorStatus KtDbMTextImp::setRotation(double angle)
{
    PV_MTEXT_WRITE();
    // The inverse of rotation(): the unit vector of the angle is built in the text plane and then
    // taken to world coordinates. The present normal is used, so the normal should be set before
    // the rotation.
    KtGeVector3d direction(std::cos(angle), std::sin(angle), 0.0);
    direction.transformBy(KtGeMatrix3d::planeToWorld(m_normal));
    m_direction = direction.normal();
    dropFragments();
    return Tavo::eOk;
}

double KtDbMTextImp::width() const
{
    assertReadEnabled();
    return m_width;
}

Tavo::ErrorStatus KtDbMTextImp::setWidth(double width)
{
    PV_MTEXT_WRITE();
    m_width = width;
    dropFragments();
    return Tavo::eOk;
}

double KtDbMTextImp::height() const
{
    assertReadEnabled();
    return m_height;
}

Tavo::ErrorStatus KtDbMTextImp::setHeight(double height)
{
    PV_MTEXT_WRITE();
    // Negative and negligible heights become 0.0, which means that no height is set.
    // setAttachmentMovingLocation then falls back to the measured height.
    m_height = height > kMTextTiny ? height : 0.0;
    return Tavo::eOk;
}

double KtDbMTextImp::textHeight() const
{
    assertReadEnabled();
    return m_textHeight;
}

Tavo::ErrorStatus KtDbMTextImp::setTextHeight(double height)
{
    PV_MTEXT_WRITE();
    m_textHeight = height;
    dropFragments();
    return Tavo::eOk;
}

KtDbObjectId KtDbMTextImp::textStyle() const
{
    assertReadEnabled();
    return textStyleId();
}

Tavo::ErrorStatus KtDbMTextImp::setTextStyleId(KtDbObjectId style)
{
    PV_MTEXT_WRITE();
    (void)setTextStyle(style);
    dropFragments();
    return Tavo::eOk;
}

KtDbMText::AttachmentPoint KtDbMTextImp::attachment() const
{
    assertReadEnabled();
    return static_cast<KtDbMText::AttachmentPoint>(m_attachment);
}

// Changes only which point of the text sits at the location, so the text itself shifts.
// setAttachmentMovingLocation is the variant that moves the location instead.
Tavo::ErrorStatus KtDbMTextImp::setAttachment(KtDbMText::AttachmentPoint attachment)
{
    PV_MTEXT_WRITE();
    m_attachment = static_cast<std::uint8_t>(attachment);
    dropFragments();
    return Tavo::eOk;
}

// Changes the attachment and moves the location with it, so that the text stays where it is. The
// shift is the distance between the two attachment points on the text box, turned by the rotation.
// The box size comes from the defined width and height where these are set, otherwise from the
// layout.
Tavo::ErrorStatus KtDbMTextImp::setAttachmentMovingLocation(KtDbMText::AttachmentPoint attachment)
{
    const int next = static_cast<int>(attachment);
    // Checked before the object is opened for writing, so an invalid attachment changes nothing.
    // The fraction helpers also depend on the range 1 to 9.
    if (next < 1 || next > 9)
        return Tavo::eInvalidInput;
    PV_MTEXT_WRITE();
    const int old = m_attachment;
    if (next == old)
        return Tavo::eOk;
    // Works on a copy, and the member is replaced only after the shift is known. The layout is
    // built first because the extents read below are valid only afterwards.
    KtGePoint3d location = m_location;
    (void)makeFragments();

    bool vertical = false;
    {
        // The inner block closes the style before the layout is built again further down, since
        // makeFragments opens the same record itself. If the style does not open, the text counts
        // as horizontal.
        KtDbObjectPointer<KtDbTextStyleTableRecord> style(textStyleId(), KtDb::kForRead);
        if (style.openStatus() == Tavo::eOk && style.object()) {
            // Flow directions 0, 3 and 4 are vertical by themselves, and 5 and above leave it to
            // the text style. What remains, 1 and 2, stays horizontal.
            if (m_flowDirection == 0 || m_flowDirection == 3 || m_flowDirection == 4)
                vertical = true;
            else if (m_flowDirection >= 5)
                vertical = style->isVertical();
        }
    }

    double x = 0.0;
    double y = 0.0;
    double c = 0.0;
    if (m_vertical) {
        x = mtextIsZero(m_height) ? m_extentsWidth : m_height;
        y = mtextIsZero(m_width) ? m_extentsHeight : m_width;
        dropFragments();
        (void)makeFragments();
        c = m_extentsHeight;
    } else {
        // The height falls back in two steps: first to the measured extents, then, if these are
        // zero as well, to the height of one line of text.
        y = m_height;
        if (mtextIsZero(y))
            y = mtextIsZero(m_extentsHeight) ? m_textHeight : m_extentsHeight;
        x = mtextIsZero(m_width) ? m_extentsWidth : m_width;
    }
    const double v = vertical ? c : y;
    // Rows count downwards while y grows upwards, hence the reversed order in the second
    // difference. From attachment 1 to 9 on a box 10 wide and 4 high, du is (1 - 0) * 10 = 10 and
    // dv is (0 - 1) * 4 = -4, so at rotation 0 the location goes 10 to the right and 4 down.
    const double du = (mtextColumnFraction(next) - mtextColumnFraction(old)) * x;
    const double dv = (mtextRowFraction(old) - mtextRowFraction(next)) * v;
    const double r = rotation();
    location.x += du * std::cos(r) - dv * std::sin(r);
    location.y += du * std::sin(r) + dv * std::cos(r);
    m_location = location;
    m_attachment = static_cast<std::uint8_t>(next);
    dropFragments();
    return Tavo::eOk;
}

KtDbMText::FlowDirection KtDbMTextImp::flowDirection() const
{
    assertReadEnabled();
    return static_cast<KtDbMText::FlowDirection>(m_flowDirection);
}

Tavo::ErrorStatus KtDbMTextImp::setFlowDirection(KtDbMText::FlowDirection direction)
{
    PV_MTEXT_WRITE();
    m_flowDirection = static_cast<std::uint8_t>(direction);
    dropFragments();
    return Tavo::eOk;
}

KtDb::LineSpacingStyle KtDbMTextImp::lineSpacingStyle() const
{
    assertReadEnabled();
    return static_cast<KtDb::LineSpacingStyle>(m_lineSpacingStyle);
}

Tavo::ErrorStatus KtDbMTextImp::setLineSpacingStyle(KtDb::LineSpacingStyle style)
{
    PV_MTEXT_WRITE();
    // An unknown style is replaced by kAtLeast without an error, so the caller may read back
    // something other than it set.
    m_lineSpacingStyle = static_cast<std::int16_t>(
            style == KtDb::kAtLeast || style == KtDb::kExactly ? style : KtDb::kAtLeast);
    dropFragments();
    return Tavo::eOk;
}

double KtDbMTextImp::lineSpacingFactor() const
{
    assertReadEnabled();
    return m_lineSpacingFactor;
}

Tavo::ErrorStatus KtDbMTextImp::setLineSpacingFactor(double factor)
{
    PV_MTEXT_WRITE();
    // Factors outside 0.25 to 4 are not clamped but replaced by 1.0, so 5.0 is stored as 1.0 and
    // still reports eOk. The tolerance lets a limit pass that is off by rounding.
    if (factor > 4.0 + kMTextTiny || factor < 0.25 - kMTextTiny)
        factor = 1.0;
    m_lineSpacingFactor = factor;
    dropFragments();
    return Tavo::eOk;
}

// Returns a fresh copy that the caller owns and has to release. It stays null if the copy cannot
// be made.
wchar_t *KtDbMTextImp::contents() const
{
    assertReadEnabled();
    wchar_t *copy = nullptr;
    (void)ktutNewString(m_contents.kwszPtr(), copy);
    return copy;
}

// The measured values are outputs of the layout, so this and the getters after it build the
// fragments before they read the member. The first call after a change is therefore much dearer
// than the next ones.
double KtDbMTextImp::actualWidth() const
{
    assertReadEnabled();
    (void)makeFragments();
    return m_extentsWidth;
}

double KtDbMTextImp::actualHeight() const
{
    (void)makeFragments();
    return m_extentsHeight;
}

double KtDbMTextImp::ascent() const
{
    assertReadEnabled();
    (void)makeFragments();
    return m_ascent;
}

double KtDbMTextImp::descent() const
{
    assertReadEnabled();
    (void)makeFragments();
    return m_descent;
}

void KtDbMTextImp::getEcs(KtGeMatrix3d &ecs) const
{
    assertReadEnabled();
    // Only the orientation of the text plane is given. Location and rotation do not enter into it.
    ecs = KtGeMatrix3d::planeToWorld(m_normal);
}

// Returns an address instead of a value: the shared zero if the low bit says that no thickness is
// stored, otherwise a member refreshed by each call. A caller that keeps the pointer sees that
// member change later, so it should copy the value.
const double *KtDbMTextImp::getEDThickness() const
{
    if (!(m_elasticThickness & 1))
        return &kMTextNoThickness;
    m_edThickness = optionalThickness();
    return &m_edThickness;
}

void KtDbMTextImp::setEDThickness(const double &thickness)
{
    storeOptionalThickness(thickness);
    // The low bit records whether a thickness other than zero is stored, and getEDThickness relies
    // on it. The other bits are left as they are.
    m_elasticThickness = static_cast<std::uint8_t>(thickness != 0.0 ? (m_elasticThickness | 1)
                                                                    : (m_elasticThickness & ~1));
}

// ---------------------------------------------------------------------------------------------
// Background.

bool KtDbMTextImp::backgroundFillOn() const
{
    assertReadEnabled();
    return (m_backgroundFlags & kBackgroundFill) != 0;
}

Tavo::ErrorStatus KtDbMTextImp::setBackgroundFill(bool on)
{
    PV_MTEXT_WRITE();
    // Only the one bit changes. Colour, scale and transparency are kept when the fill goes off, so
    // switching it on again brings the former look back.
    m_backgroundFlags = static_cast<std::uint8_t>(on ? (m_backgroundFlags | kBackgroundFill)
                                                     : (m_backgroundFlags & ~kBackgroundFill));
    return Tavo::eOk;
}

bool KtDbMTextImp::useBackgroundColorOn() const
{
    assertReadEnabled();
    return (m_backgroundFlags & kBackgroundUseColor) != 0;
}

Tavo::ErrorStatus KtDbMTextImp::setUseBackgroundColor(bool on)
{
    PV_MTEXT_WRITE();
    m_backgroundFlags = static_cast<std::uint8_t>(on ? (m_backgroundFlags | kBackgroundUseColor)
                                                     : (m_backgroundFlags & ~kBackgroundUseColor));
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMTextImp::getBackgroundFillColor(KtCmColor &color) const
{
    assertReadEnabled();
    color = m_backgroundColor;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMTextImp::setBackgroundFillColor(const KtCmColor &color)
{
    PV_MTEXT_WRITE();
    m_backgroundColor = color;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMTextImp::getBackgroundScaleFactor(double &factor) const
{
    assertReadEnabled();
    factor = m_backgroundScaleFactor;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMTextImp::setBackgroundScaleFactor(double factor)
{
    // Accepted are 1 to 5 and four negative values, which are compared with a tolerance since they
    // may come from a calculation. So 1.5 and -2.5 pass, while 0.5 and -3 are refused before the
    // object is opened for writing.
    bool accepted = factor >= 1.0 && factor <= 5.0;
    for (const double special : {-1.1, -2.2, -1.25, -2.5})
        accepted = accepted || std::fabs(factor - special) <= kMTextTiny;
    if (!accepted)
        return Tavo::eInvalidInput;
    PV_MTEXT_WRITE();
    m_backgroundScaleFactor = factor;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMTextImp::getBackgroundTransparency(KtCmTransparency &transparency) const
{
    assertReadEnabled();
    transparency = m_backgroundTransparency;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMTextImp::setBackgroundTransparency(const KtCmTransparency &transparency)
{
    PV_MTEXT_WRITE();
    m_backgroundTransparency = transparency;
    return Tavo::eOk;
}

// ---------------------------------------------------------------------------------------------
// Contents and fields.

Tavo::ErrorStatus KtDbMTextImp::setContents(const wchar_t *contents)
{
    // The write check comes first because storeContentsWithFields makes none itself. A null
    // pointer is taken as empty text.
    PV_MTEXT_WRITE();
    return storeContentsWithFields(KtString(contents ? contents : L""));
}

// Stores new text and then brings an attached text field in line with it. Child fields whose value
// still occurs in the text survive as placeholders in the field code, the others are removed, and
// a field left without children is removed altogether. The contents are assigned at the start and
// stay assigned even if the field work fails afterwards.
Tavo::ErrorStatus KtDbMTextImp::storeContentsWithFields(const KtString &contents)
{
    dropFragments();
    m_contents = contents;
    if (!hasFields())
        return Tavo::eOk;

    KtDbObjectId fieldId;
    const Tavo::ErrorStatus lookup = getField(L"TEXT", fieldId);
    if (lookup != Tavo::eOk)
        return lookup;
    KtDbObject *field = nullptr;
    Tavo::ErrorStatus es = ktdbOpenKtDbObject(field, fieldId, KtDb::kForWrite);
    if (es != Tavo::eOk || !field)
        return es != Tavo::eOk ? es : Tavo::eNullObjectPointer;

    // The hooks are tested before each use, since the field code may not be installed.
    const KtDbFieldHooks &hooks = KtDbFieldHooks::current();
    // The placeholders go into this copy only. m_contents keeps the plain text as it was passed
    // in.
    std::wstring working = contents.kwszPtr();
    int replaced = 0;
    int index = 0;
    // The child count is asked anew on each pass because removals shrink it. The index advances
    // when a child stays or cannot be removed, and stands still after a removal, so each pass
    // either moves on or shortens the list and the loop ends.
    while (hooks.childCount && hooks.childAt && index < hooks.childCount(field)) {
        const KtDbObjectId childId = hooks.childAt(field, index);
        KtDbObject *child = nullptr;
        if (ktdbOpenKtDbObject(child, childId, KtDb::kForWrite) != Tavo::eOk || !child) {
            ++index;
            continue;
        }
        const KtString value = mtextFieldValue(child);
        (void)child->close();
        // Takes the first occurrence of the value. With the text "A 12 B 7" and children worth
        // "12" and "7", the code becomes "A %%<\_FldIdx 0>%% B %%<\_FldIdx 1>%%". A replaced value
        // is out of the copy, so a second child with the same value finds the next occurrence.
        const std::size_t at = working.find(value.kwszPtr());
        if (at != std::wstring::npos) {
            KtString placeholder;
            placeholder.format(L"%%<\\_FldIdx %d>%%", replaced++);
            working.replace(at, static_cast<std::size_t>(value.length()), placeholder.kwszPtr());
            ++index;
            continue;
        }
        // The value is gone from the text: the child goes, and the next one takes its index.
        if (field->removeField(childId) != Tavo::eOk)
            ++index;
    }

    // Children are left, so the parent field stays and gets the text with placeholders as its
    // code, with the flag that keeps its children. Without the hook for this the call reports
    // eNotImplementedYet.
    if (hooks.childCount && hooks.childCount(field) > 0) {
        es = hooks.setFieldCode
                     ? hooks.setFieldCode(field, working.c_str(), kMTextKeepChildren, nullptr, 0)
                     : Tavo::eNotImplementedYet;
        (void)field->close();
        return es;
    }
    (void)field->close();
    // The field has to be closed before this point, because the removal works on the same object
    // through its id.
    return KtDbImpObject::removeField(fieldId);
}

Tavo::ErrorStatus KtDbMTextImp::setContentsRTF(const wchar_t *rtf)
{
    KtString contents;
    // RTF that does not read keeps the contents as they were, and is no failure of the text.
    if (ktDbConvertRtfToMText(contents, rtf) != Tavo::eOk)
        return Tavo::eOk;
    // Goes through setContents, so converted text gets the same write check and the same matching
    // of fields as plain text.
    return setContents(contents.kwszPtr());
}

// Attaches the field through the base class and, if it is a text field, takes its evaluated value
// as contents at once. The returned status is that of the attaching.
Tavo::ErrorStatus KtDbMTextImp::setField(const wchar_t *propName, KtDbField *field,
                                         KtDbObjectId &fieldId)
{
    PV_MTEXT_WRITE();
    const Tavo::ErrorStatus status = KtDbImpObject::setField(propName, field, fieldId);
    const KtDbFieldHooks &hooks = KtDbFieldHooks::current();
    const KtDbObject *object = field && hooks.fieldObject ? hooks.fieldObject(field) : nullptr;
    if (mtextIsTextField(object)) {
        m_contents = mtextFieldValue(object);
        dropFragments();
    }
    return status;
}

// The removals only pass the call on. None of them touches m_contents, so the text last taken from
// the field stays visible as plain text.
Tavo::ErrorStatus KtDbMTextImp::removeField(KtDbObjectId fieldId)
{
    return KtDbImpObject::removeField(fieldId);
}

Tavo::ErrorStatus KtDbMTextImp::removeField(const wchar_t *propName, KtDbObjectId &returnId)
{
    return KtDbImpObject::removeField(propName, returnId);
}

Tavo::ErrorStatus KtDbMTextImp::removeField(const wchar_t *propName)
{
    return KtDbImpObject::removeField(propName);
}

// Freezes the field: its value is copied into the contents and then the field is removed. The
// order matters, since the value can no longer be asked for after the removal. Text without fields
// is refused with eNotApplicable.
Tavo::ErrorStatus KtDbMTextImp::convertFieldToText()
{
    if (!hasFields())
        return Tavo::eNotApplicable;
    KtDbObjectId fieldId;
    const Tavo::ErrorStatus lookup = getField(L"TEXT", fieldId);
    if (lookup != Tavo::eOk)
        return lookup;
    {
        // The inner block exists for its end, where the pointer closes the field ahead of the
        // removal.
        KtDbObjectPointer<KtDbObject> field(fieldId, KtDb::kForWrite);
        if (field.openStatus() != Tavo::eOk)
            return field.openStatus();
        m_contents = mtextFieldValue(field.object());
        dropFragments();
    }
    // Closed first: the removal opens the field dictionary.
    return removeField(fieldId);
}

Tavo::ErrorStatus KtDbMTextImp::updateTextStrWithFieldValue()
{
    // Takes the value of the field over only if the graphics were modified. A missing field, or
    // one that does not open, is no error and leaves the contents alone.
    if (!isModifiedGraphics())
        return Tavo::eOk;
    dropFragments();
    KtDbObjectId fieldId;
    if (!hasFields() || getField(L"TEXT", fieldId) != Tavo::eOk)
        return Tavo::eOk;
    KtDbObjectPointer<KtDbObject> field(fieldId, KtDb::kForWrite);
    if (field.openStatus() == Tavo::eOk && field.object())
        m_contents = mtextFieldValue(field.object());
    return Tavo::eOk;
}

// ---------------------------------------------------------------------------------------------
// Columns.

Tavo::ErrorStatus KtDbMTextImp::setDynamicColumns(double width, double gutter, bool autoHeight)
{
    PV_MTEXT_WRITE();
    KtDbObjectContextData *data = getCurrentContextData(facade());
    // Column settings may also live in the context data of the current scale. Without such data,
    // or with the default one, the entity's own members are set. The test below is separate, so
    // default data of the matching class is updated together with the entity and the two agree.
    if (!data || data->isDefaultContextData()) {
        m_columnType = KtDbMText::kDynamicColumns;
        m_columnGutter = gutter;
        m_columnWidth = width;
        m_columnAutoHeight = autoHeight;
        dropFragments();
    }
    if (KtDbMTextObjectContextDataImp *scale = mtextContextImp(data)) {
        scale->m_columnType = KtDbMText::kDynamicColumns;
        scale->m_gutter = gutter;
        scale->m_columnWidth = width;
        scale->m_autoHeight = autoHeight;
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMTextImp::setStaticColumns(double width, double gutter, int count)
{
    PV_MTEXT_WRITE();
    KtDbObjectContextData *data = getCurrentContextData(facade());
    // The same split between the entity and the context data as in setDynamicColumns.
    if (!data || data->isDefaultContextData()) {
        m_columnType = KtDbMText::kStaticColumns;
        m_columnGutter = gutter;
        m_columnWidth = width;
        if (count >= 1 && count <= kMTextMaxColumns) {
            // Heights already set survive a change of the count and only new entries are zeroed.
            // Going from 2 to 4 columns keeps entries 0 and 1 and sets 2 and 3 to 0.0.
            const int old = m_columnHeights.length();
            m_columnHeights.setLogicalLength(count);
            for (int i = old; i < count; ++i)
                m_columnHeights[i] = 0.0;
            m_columnCount = count;
            dropFragments();
        }
    }
    if (KtDbMTextObjectContextDataImp *scale = mtextContextImp(data)) {
        scale->m_columnType = KtDbMText::kStaticColumns;
        scale->m_gutter = gutter;
        scale->m_columnWidth = width;
        scale->m_columnCount = count;
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMTextImp::getColumnType(KtDbMText::ColumnType &type) const
{
    assertReadEnabled();
    type = static_cast<KtDbMText::ColumnType>(m_columnType);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMTextImp::setColumnType(KtDbMText::ColumnType type)
{
    PV_MTEXT_WRITE();
    // Changes the type alone. Count, width, gutter and heights are kept, also when the type
    // becomes kNoColumns, and apply again once columns are switched back on.
    m_columnType = type;
    dropFragments();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMTextImp::getColumnAutoHeight(bool &autoHeight) const
{
    assertReadEnabled();
    autoHeight = m_columnAutoHeight;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMTextImp::setColumnAutoHeight(bool autoHeight)
{
    PV_MTEXT_WRITE();
    // Automatic height is a matter of dynamic columns only. Static columns refuse it, so the type
    // has to be set first.
    if (m_columnType != KtDbMText::kDynamicColumns)
        return Tavo::eNotApplicable;
    m_columnAutoHeight = autoHeight;
    dropFragments();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMTextImp::getColumnCount(int &count) const
{
    assertReadEnabled();
    count = m_columnCount;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMTextImp::setColumnCount(int count)
{
    // The argument is checked before the type, so an invalid count gives eInvalidInput even on
    // text without columns, where a valid one would give eNotApplicable.
    if (count < 1 || count > kMTextMaxColumns)
        return Tavo::eInvalidInput;
    PV_MTEXT_WRITE();
    if (m_columnType == KtDbMText::kNoColumns)
        return Tavo::eNotApplicable;
    // The array of heights follows the count. Shrinking cuts off the heights at the end, and
    // growing again later brings zeros, not the old values.
    const int old = m_columnHeights.length();
    m_columnHeights.setLogicalLength(count);
    for (int i = old; i < count; ++i)
        m_columnHeights[i] = 0.0;
    m_columnCount = count;
    dropFragments();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMTextImp::getColumnWidth(double &width) const
{
    assertReadEnabled();
    width = m_columnWidth;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMTextImp::setColumnWidth(double width)
{
    // A column needs a real width, so zero and negligible values are refused. A gutter of zero is
    // allowed by setColumnGutterWidth, as columns may touch.
    if (width <= kMTextTiny)
        return Tavo::eInvalidInput;
    PV_MTEXT_WRITE();
    if (m_columnType == KtDbMText::kNoColumns)
        return Tavo::eNotApplicable;
    m_columnWidth = width;
    dropFragments();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMTextImp::getColumnGutterWidth(double &width) const
{
    assertReadEnabled();
    width = m_columnGutter;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMTextImp::setColumnGutterWidth(double width)
{
    if (width < 0.0)
        return Tavo::eInvalidInput;
    PV_MTEXT_WRITE();
    if (m_columnType == KtDbMText::kNoColumns)
        return Tavo::eNotApplicable;
    m_columnGutter = width;
    dropFragments();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMTextImp::getColumnFlowReversed(bool &reversed) const
{
    assertReadEnabled();
    reversed = m_columnFlowReversed;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMTextImp::setColumnFlowReversed(bool reversed)
{
    PV_MTEXT_WRITE();
    if (m_columnType == KtDbMText::kNoColumns)
        return Tavo::eNotApplicable;
    m_columnFlowReversed = reversed;
    dropFragments();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMTextImp::getColumnHeight(int index, double &height) const
{
    assertReadEnabled();
    // An index outside the stored heights gives 0.0 with eOk. That covers columns whose height was
    // never set, but it also hides a wrong index from the caller.
    height = index >= 0 && index < m_columnHeights.length() ? m_columnHeights[index] : 0.0;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMTextImp::setColumnHeight(int index, double height)
{
    PV_MTEXT_WRITE();
    // The bound is the column count and not the length of the array, which may be shorter. The
    // block below closes that gap, so with 3 columns and 1 stored height, index 2 is valid and
    // entry 1 is filled with 0.0.
    if (height < 0.0 || index < 0 || index >= m_columnCount)
        return Tavo::eInvalidInput;
    // Heights read from a file may be fewer than the count.
    if (index >= m_columnHeights.length()) {
        const int old = m_columnHeights.length();
        m_columnHeights.setLogicalLength(index + 1);
        for (int i = old; i <= index; ++i)
            m_columnHeights[i] = 0.0;
    }
    m_columnHeights[index] = height;
    dropFragments();
    return Tavo::eOk;
}

// ---------------------------------------------------------------------------------------------
// The layout cache.

Tavo::ErrorStatus KtDbMTextImp::makeFragments(KtGiWorldDraw *worldDraw) const
{
    // Brings the cached layout up to date and does nothing if it already is. It is const because
    // getters call it, so the cache and the style stamp have to be changeable in a const object. A
    // null style id skips the style check and goes on with the layout.
    const KtDbObjectId styleId = textStyleId();
    if (!styleId.isNull()) {
        KtDbObjectPointer<KtDbTextStyleTableRecord> style(styleId, KtDb::kForRead);
        if (style.openStatus() != Tavo::eOk)
            return style.openStatus();
        const auto *styleImp = static_cast<const KtDbTextStyleTableRecordImp *>(
                KtDbSystemInternals::getImpObject(style.object()));
        // Editing a text style does not notify the texts that use it. Instead the style carries a
        // stamp, and a stamp other than the one remembered here means that the layout was made
        // with older settings. This has to come before the test for existing fragments, or a stale
        // layout would be taken as current.
        if (styleImp && styleImp->changeStamp() != m_textStyleStamp) {
            dropFragments();
            m_textStyleStamp = styleImp->changeStamp();
        }
    }
    if (hasFragments())
        return Tavo::eOk;
    // A given draw context receives the entity colour before the text is laid out. Otherwise a
    // context meant for measuring is used.
    if (worldDraw) {
        worldDraw->subEntityTraits().setTrueColor(color().entityColor());
    } else {
        worldDraw = getMtextExtentWorldDraw();
        // Without any context there is no layout, yet the result is eOk. Callers then read
        // whatever extents the members hold.
        if (!worldDraw)
            return Tavo::eOk;
    }
    // The layout arises as part of drawing the text, which is why a draw context is needed even
    // when only the extents are wanted.
    drawMText(worldDraw, false);
    return Tavo::eOk;
}
