// Attributes: tag, flags and field length, the multiline form, placement from a block,
// transform, drawing and the close hook.

#include "KtDbAttributeImp.h"

#include "KtDbAttribute.h"
#include "KtDbAttributeDefinition.h"
#include "KtDbDatabase.h"
#include "KtDbFieldHooks.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtDbMText.h"
#include "KtDbMTextImp.h"
#include "KtDbObjectContextData.h"
#include "KtDbObjectPointer.h"
#include "KtDbSystemInternals.h"
#include "KtGeContext.h"
#include "KtGiCommonDraw.h"
#include "KtGiContext.h"
#include "KtGiViewportDraw.h"
#include "KtGiWorldDraw.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "TavoInternalServices.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"

#include <cmath>
#include <string>

namespace {

// Implements attribute text whose inherited single-line data may be joined by an owned multiline
// object, m_mtext. Most setters first ask for write access and then change the members directly;
// placement from a block folds the text's geometry and the block matrix into one matrix and reads
// the text properties back out of it. When the multiline form exists, it is what gets drawn, while
// the single-line data remains the source it is rebuilt from. That rebuild happens in subClose
// once the graphics are marked modified, so m_text and the placement members must be up to date
// before the object closes.
constexpr _GUID kAttributeClassId = {
        0xF54C9E9F, 0x4B29, 0x41E3, {0x80, 0xDC, 0x80, 0x8A, 0x68, 0xF9, 0xE8, 0xF9}};
// A shear or scale factor this close to the identity is left out when setAttributeFromBlock
// composes its matrix.
constexpr double kAttTiny = 1e-10;
constexpr double kAttTwoPi = 6.283185307179586;
/// The drawable flag of an invisible entity.
constexpr std::uint32_t kAttDrawableInvisible = 16;
/// The form of a field's code that keeps its field references.
constexpr int kAttFieldCodeWithReferences = 2;
/// The host's answer for a variable it read.
constexpr int kAttHostRead = 5100;

/// Into [0, 2 pi); an infinite angle (one equal to itself minus 1) counts as 0.
double attNormalizedAngle(double angle)
{
    // Finite angles so large that subtracting 1 is lost in rounding are caught here as well. NaN
    // needs its own test because it compares unequal to everything.
    if (angle == angle - 1.0 || std::isnan(angle))
        return 0.0;
    angle = std::fmod(angle, kAttTwoPi);
    // fmod keeps the sign of its argument: -pi/2 stays -1.5708 and becomes 4.7124 here.
    if (angle < 0.0)
        angle += kAttTwoPi;
    // A tiny negative remainder such as -1e-20 rounds to exactly 2 pi when the turn is added; this
    // brings it back to 0, so the upper bound stays excluded.
    if (angle >= kAttTwoPi)
        angle -= kAttTwoPi;
    return angle;
}

KtDbMTextImp *attMTextImp(KtDbMText *mtext)
{
    return static_cast<KtDbMTextImp *>(KtDbSystemInternals::getImpObject(mtext));
}

const KtDbMTextImp *attMTextImp(const KtDbMText *mtext)
{
    return static_cast<const KtDbMTextImp *>(KtDbSystemInternals::getImpObject(mtext));
}

/// Moves the multiline form by a uniformly scaled, orthogonal matrix through its own setters:
/// location, normal and direction follow the matrix, the sizes its scale.
void attMoveMText(KtDbMText *mtext, const KtGeMatrix3d &xform)
{
    // Location, normal and direction are all read and transformed before the first setter runs, so
    // no setter can disturb a value that is still to be read.
    KtGePoint3d location = mtext->location();
    location.transformBy(xform);
    KtGeVector3d normal = mtext->normal();
    normal.transformBy(xform);
    KtGeVector3d direction = mtext->direction();
    direction.transformBy(xform);
    // A text height of 2.5 under a scale of 2 becomes 5; width and height are multiplied in the
    // same way.
    const double scale = xform.scale();
    (void)mtext->setNormal(normal);
    (void)mtext->setDirection(direction);
    (void)mtext->setLocation(location);
    (void)mtext->setTextHeight(mtext->textHeight() * scale);
    (void)mtext->setWidth(mtext->width() * scale);
    (void)mtext->setHeight(mtext->height() * scale);
}

/// The attachment of the multiline form for the single-line modes.
KtDbMText::AttachmentPoint attAttachmentForModes(int horizontal, int vertical)
{
    // Vertical 1, 2 and 3 select bottom, middle and top. Vertical 0 has no counterpart among the
    // attachments, so it gives top left whatever the horizontal mode, as does a horizontal mode
    // above 2.
    switch (horizontal) {
    case 0:
        return vertical == 1   ? KtDbMText::kBottomLeft
               : vertical == 2 ? KtDbMText::kMiddleLeft
                               : KtDbMText::kTopLeft;
    case 1:
        return vertical == 1   ? KtDbMText::kBottomCenter
               : vertical == 2 ? KtDbMText::kMiddleCenter
               : vertical == 3 ? KtDbMText::kTopCenter
                               : KtDbMText::kTopLeft;
    case 2:
        return vertical == 1   ? KtDbMText::kBottomRight
               : vertical == 2 ? KtDbMText::kMiddleRight
               : vertical == 3 ? KtDbMText::kTopRight
                               : KtDbMText::kTopLeft;
    default:
        return KtDbMText::kTopLeft;
    }
}

/// The multiline contents as one line: paragraph, underline and overline codes and unescaped
/// braces removed, escaped backslashes and braces unescaped.
KtString attSingleLineFromContents(const KtString &contents)
{
    // Two passes are needed so that an escaped character is not mistaken for a code. The contents
    // {\LAB}\PC give ABC, with nothing put in place of the paragraph break. Codes other than the
    // three removed here keep their backslash and stay in the text.
    const std::wstring in = contents.kwszPtr();
    std::wstring stripped;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const wchar_t c = in[i];
        // A backslash at the very end has no partner and is copied as plain text.
        if (c == L'\\' && i + 1 < in.size()) {
            const wchar_t next = in[i + 1];
            if (next == L'P' || next == L'L' || next == L'O') {
                ++i;
                continue;
            }
            // An escaped character is kept with its backslash for the second pass.
            stripped += c;
            stripped += next;
            // Stepping over the partner keeps a doubled backslash followed by P as text: the pair
            // is consumed here, the P is then an ordinary letter, and the second pass reduces the
            // pair to one backslash.
            ++i;
            continue;
        }
        if (c == L'{' || c == L'}')
            continue;
        stripped += c;
    }
    std::wstring out;
    for (std::size_t i = 0; i < stripped.size(); ++i) {
        const wchar_t c = stripped[i];
        if (c == L'\\' && i + 1 < stripped.size()
            && (stripped[i + 1] == L'\\' || stripped[i + 1] == L'{' || stripped[i + 1] == L'}')) {
            out += stripped[i + 1];
            ++i;
            continue;
        }
        out += c;
    }
    return KtString(out.c_str());
}

} // namespace

KtDbAttributeImp::KtDbAttributeImp(KtDbText *facade) : KtDbImpText(facade) {}

KtDbAttributeImp::~KtDbAttributeImp()
{
    // The state put aside for a save is held in a static map keyed by this address. Without this
    // call the entry would outlive the object, leak its multiline form and could be found by a
    // later attribute allocated at the same address.
    forgetKeptForSave();
    delete m_mtext;
}

// Hands out a separate copy that is not remembered here, so releasing it is up to the caller;
// tagConst gives access without a copy.
wchar_t *KtDbAttributeImp::tag() const
{
    assertReadEnabled();
    wchar_t *copy = nullptr;
    (void)ktutNewString(m_tag.kwszPtr(), copy);
    return copy;
}

// The pointer leads into m_tag itself, so it must not be held across a change of the tag or the
// end of the attribute.
const wchar_t *KtDbAttributeImp::tagConst() const
{
    assertReadEnabled();
    return m_tag.kwszPtr();
}

Tavo::ErrorStatus KtDbAttributeImp::setTag(const wchar_t *tag)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    // A null tag is stored as an empty one; otherwise the text is taken as given, with no check of
    // its characters or case.
    m_tag = tag != nullptr ? tag : L"";
    return Tavo::eOk;
}

namespace {
// Shared by the flag setters. flags refers to a member of imp, so write access is obtained before
// the bit changes; on failure the flags stay as they were, and the other bits are untouched in
// either case.
Tavo::ErrorStatus setAttributeFlag(KtDbAttributeImp &imp, std::uint8_t &flags, std::uint8_t bit,
                                   bool on)
{
    const Tavo::ErrorStatus es = imp.assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    if (on)
        flags |= bit;
    else
        flags &= static_cast<std::uint8_t>(~bit);
    return Tavo::eOk;
}
} // namespace

bool KtDbAttributeImp::isInvisible() const
{
    assertReadEnabled();
    return (m_attFlags & kInvisible) != 0;
}

Tavo::ErrorStatus KtDbAttributeImp::setInvisible(bool invisible)
{
    return setAttributeFlag(*this, m_attFlags, kInvisible, invisible);
}

bool KtDbAttributeImp::isConstant() const
{
    assertReadEnabled();
    return (m_attFlags & kConstant) != 0;
}

Tavo::ErrorStatus KtDbAttributeImp::setConstant(bool constant)
{
    return setAttributeFlag(*this, m_attFlags, kConstant, constant);
}

bool KtDbAttributeImp::isVerifiable() const
{
    assertReadEnabled();
    return (m_attFlags & kVerifiable) != 0;
}

Tavo::ErrorStatus KtDbAttributeImp::setVerifiable(bool verify)
{
    return setAttributeFlag(*this, m_attFlags, kVerifiable, verify);
}

bool KtDbAttributeImp::isPreset() const
{
    assertReadEnabled();
    return (m_attFlags & kPreset) != 0;
}

Tavo::ErrorStatus KtDbAttributeImp::setPreset(bool preset)
{
    return setAttributeFlag(*this, m_attFlags, kPreset, preset);
}

bool KtDbAttributeImp::lockPositionInBlock() const
{
    assertReadEnabled();
    return (m_attFlags & kLockPosition) != 0;
}

Tavo::ErrorStatus KtDbAttributeImp::setLockPositionInBlock(bool locked)
{
    return setAttributeFlag(*this, m_attFlags, kLockPosition, locked);
}

std::uint16_t KtDbAttributeImp::fieldLength() const
{
    assertReadEnabled();
    return m_fieldLength;
}

Tavo::ErrorStatus KtDbAttributeImp::setFieldLength(std::uint16_t length)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    m_fieldLength = length;
    return Tavo::eOk;
}

// Replaces just the bits covered by kFiledFlags. Bits outside that mask keep their present value,
// which is why a caller that wants them changed must do so itself; assembleFlags is the reverse
// direction with the same mask.
void KtDbAttributeImp::disassembleFlags(std::uint8_t flags)
{
    m_attFlags = static_cast<std::uint8_t>((m_attFlags & ~kFiledFlags) | (flags & kFiledFlags));
}

std::uint8_t KtDbAttributeImp::assembleFlags() const
{
    return static_cast<std::uint8_t>(m_attFlags & kFiledFlags);
}

// Attributes and definitions share this implementation type, as the cast in setAttributeFromBlock
// shows, so the run-time class of the facade has to decide. Without a facade the answer is false.
bool KtDbAttributeImp::isDefinition() const
{
    const KtDbObject *object = facade();
    return object != nullptr && object->isA()->isDerivedFrom(KtDbAttributeDefinition::desc());
}

Tavo::ErrorStatus KtDbAttributeImp::getClassID(_GUID *classId) const
{
    // A null pointer is accepted: nothing is written and the call still succeeds.
    if (classId)
        *classId = kAttributeClassId;
    return Tavo::eOk;
}

// ---------------------------------------------------------------------------------------------
// Placement from a block.

Tavo::ErrorStatus KtDbAttributeImp::setAttributeFromBlock(const KtGeMatrix3d &blockTransform)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    KtDbObject *object = facade();
    // The call goes through the facade and not straight to transformBy of this class, so an
    // override on the facade takes part.
    auto *entity = static_cast<KtDbEntity *>(object);
    return entity->transformBy(blockTransform);
}

// With a definition, its properties, text, flags and multiline form are taken over first; with
// null, the attribute is placed again from its own data. Both ways then build one matrix from text
// space to the world and let setAttributeFromMatrix split it. Unlike transformBy, this does not
// require a uniformly scaled matrix.
Tavo::ErrorStatus KtDbAttributeImp::setAttributeFromBlock(const KtDbAttributeDefinition *definition,
                                                          const KtGeMatrix3d &blockTransform)
{
    (void)assertWriteEnabled(true, true);
    KtGePoint3d position;
    KtGePoint3d alignment;
    KtGeVector3d normal;
    double height = 0.0;
    double width = 0.0;
    double rotation = 0.0;
    double oblique = 0.0;
    double thick = 0.0;
    const auto *defImp = definition ? static_cast<const KtDbAttributeImp *>(
                                 KtDbSystemInternals::getImpObject(definition))
                                    : nullptr;
    if (defImp) {
        // The properties overwrite the extended data, which is taken over afterwards.
        resbuf *xdata = definition->xData(nullptr);
        (void)setPropertiesFrom(*defImp, true);
        if (xdata) {
            (void)facade()->setXData(xdata);
            (void)ktutRelRb(xdata);
        }
        // These are the definition's values before the block transform. setAttributeFromMatrix
        // later replaces the normal, position, alignment, rotation, height and width factor, while
        // text, style and modes stay as copied here.
        m_normal = defImp->m_normal;
        m_position = defImp->m_position;
        m_alignment = defImp->m_alignment;
        m_elevation = defImp->m_elevation;
        (void)setThickness(defImp->thickness());
        m_oblique = defImp->m_oblique;
        m_rotation = defImp->m_rotation;
        m_height = defImp->m_height;
        m_widthFactor = defImp->m_widthFactor;
        // Just the two mirror bits come from the definition; the remaining generation bits of this
        // attribute are preserved.
        m_generation =
                static_cast<std::uint8_t>((m_generation & ~(kMirroredInX | kMirroredInY))
                                          | (defImp->m_generation & (kMirroredInX | kMirroredInY)));
        m_text = defImp->m_text;
        m_textStyleId = defImp->textStyleId();
        m_horizontalMode = defImp->m_horizontalMode;
        m_verticalMode = defImp->m_verticalMode;
        m_fieldLength = defImp->m_fieldLength;
        m_tag = defImp->m_tag;
        disassembleFlags(defImp->m_attFlags);
        // The lock bit is copied on its own, so it follows the definition in both directions
        // whether or not kFiledFlags covers it.
        if (defImp->m_attFlags & kLockPosition)
            m_attFlags |= kLockPosition;
        else
            m_attFlags &= static_cast<std::uint8_t>(~kLockPosition);
        // getMTextAttribute returns a clone, so the two objects never own the same form. A
        // definition without a form leaves one already present here in place.
        if (defImp->m_mtext) {
            delete m_mtext;
            m_mtext = defImp->getMTextAttribute();
        }
        // The value must equal the form's contents, formatting codes included, because the close
        // hook writes m_text back into the form.
        if (m_mtext) {
            wchar_t *contents = m_mtext->contents();
            m_text = contents ? contents : L"";
            void *buffer = contents;
            ktutDelBuffer(buffer);
        }
        position = defImp->position();
        alignment = defImp->alignmentPoint();
        normal = defImp->m_normal;
        height = defImp->m_height;
        width = defImp->m_widthFactor;
        rotation = defImp->m_rotation;
        oblique = defImp->m_oblique;
        thick = defImp->thickness();
    } else {
        position = this->position();
        alignment = alignmentPoint();
        normal = m_normal;
        height = m_height;
        width = m_widthFactor;
        rotation = m_rotation;
        oblique = m_oblique;
        thick = thickness();
    }
    // The horizontal scale of text space is height times width factor: height 2.5 and factor 0.8
    // give 2.
    const double w = width * height;

    // The plane-to-world matrix of the text's plane.
    KtGeVector3d x0 = normal.perpVector();
    KtGeVector3d n = normal;
    n.normalize(KtGeContext::gTol);
    KtGeVector3d y0 = n.crossProduct(x0);
    y0.normalize(KtGeContext::gTol);
    KtGeMatrix3d plane;
    plane.setCoordSystem(KtGePoint3d::kOrigin, x0, y0, n);
    // In plane coordinates z is the signed distance of the text's plane from the origin along the
    // normal.
    KtGePoint3d inPlane = position;
    inPlane.transformBy(plane.inverse());
    const double elevation = inPlane.z;

    // The points pass through the block matrix alone and travel separately, because the composed
    // matrix is used just for directions and lengths.
    position.transformBy(blockTransform);
    alignment.transformBy(blockTransform);

    KtGeMatrix3d r;
    r(0, 0) = std::cos(rotation);
    r(0, 1) = -std::sin(rotation);
    r(1, 0) = std::sin(rotation);
    r(1, 1) = std::cos(rotation);
    r(2, 3) = elevation;
    // Factors act from right to left: rotation within the plane, then plane to world, then the
    // block. Shear and scales are appended on the right below, so they act first; the height is
    // thus applied before the lean, and the lean before the rotation.
    KtGeMatrix3d m = blockTransform * plane * r;
    // The tangent is tested too because an oblique of half a turn is not small, yet shears
    // nothing.
    if (std::fabs(oblique) > kAttTiny && std::fabs(std::tan(oblique)) > kAttTiny) {
        KtGeMatrix3d k;
        k(0, 1) = std::tan(oblique);
        m = m * k;
    }
    if (std::fabs(w - 1.0) > kAttTiny) {
        KtGeMatrix3d sx;
        sx(0, 0) = w;
        m = m * sx;
    }
    if (std::fabs(height - 1.0) > kAttTiny) {
        KtGeMatrix3d sy;
        sy(1, 1) = height;
        m = m * sy;
    }
    setAttributeFromMatrix(m, position, alignment, thick);
    return Tavo::eOk;
}

// Recovers the text properties from what the composed matrix does to the three unit axes: their
// directions give normal, rotation and oblique, their lengths height, width factor and thickness.
// Position and alignment must already be in world coordinates.
void KtDbAttributeImp::setAttributeFromMatrix(const KtGeMatrix3d &composed,
                                              const KtGePoint3d &position,
                                              const KtGePoint3d &alignment, double thickness)
{
    KtGeVector3d xAxis = KtGeVector3d::kXAxis;
    KtGeVector3d yAxis = KtGeVector3d::kYAxis;
    KtGeVector3d zAxis = KtGeVector3d::kZAxis;
    xAxis.transformBy(composed);
    yAxis.transformBy(composed);
    zAxis.transformBy(composed);
    KtGeVector3d x = xAxis;
    x.normalize();
    KtGeVector3d y = yAxis;
    y.normalize();
    // The normal comes from the text's own x and y directions, not from the transformed z axis. A
    // block mirrored in x turns x to (-1, 0, 0) and leaves y, so the normal becomes (0, 0, -1).
    KtGeVector3d n = x.crossProduct(y);
    n.normalize();

    KtGeVector3d px = n.perpVector();
    px.normalize();
    KtGeVector3d py = n.crossProduct(px);
    py.normalize();
    // Expresses both axes in the frame of the text's plane, where their z vanishes and plain
    // two-dimensional angles can be taken.
    const KtGeMatrix3d toPlane = KtGeMatrix3d::alignCoordSys(
            KtGePoint3d::kOrigin, px, py, n, KtGePoint3d::kOrigin, KtGeVector3d::kXAxis,
            KtGeVector3d::kYAxis, KtGeVector3d::kZAxis);
    xAxis.transformBy(toPlane);
    yAxis.transformBy(toPlane);

    // Must be set before the points are converted, since worldToPlane reads m_normal.
    m_normal = n;
    KtGePoint3d p = position;
    p.transformBy(KtGeMatrix3d::worldToPlane(m_normal));
    setOcsPosition(p);
    KtGePoint3d a = alignment;
    a.transformBy(KtGeMatrix3d::worldToPlane(m_normal));
    m_alignment.set(a.x, a.y);

    (void)setThickness(thickness * zAxis.length());
    const double rotation = attNormalizedAngle(std::atan2(xAxis.y, xAxis.x));
    m_rotation = rotation;
    // Measured from the plane's y axis, this still contains the rotation. With rotation 30 and
    // oblique 15 degrees the y axis points at 105 degrees, giving -15, normalized to 345; adding
    // the rotation yields 375, which is 15 plus a full turn.
    const double lean = attNormalizedAngle(std::atan2(yAxis.x, yAxis.y));
    // The text's setter refuses a lean beyond its limit and keeps the angle copied before.
    (void)setOblique(rotation + lean);
    const double xLength = xAxis.length();
    // Area divided by base gives the height perpendicular to the baseline, so the lean does not
    // count. For axes of length 2 and 2.5 at right angles, 5 / 2 gives height 2.5 and the width
    // factor is 2 / 2.5 = 0.8. A collapsed x axis gives height 0 and factor 1 without a division
    // by zero.
    const double h = xLength > 0.0 ? xAxis.crossProduct(yAxis).length() / xLength : 0.0;
    m_height = h;
    m_widthFactor = h > 0.0 ? xLength / h : 1.0;
    // subClose does nothing further unless the graphics are modified, so this mark is what gets
    // the multiline form rebuilt.
    recordGraphicsModified(true);
}

// ---------------------------------------------------------------------------------------------
// The multiline form.

bool KtDbAttributeImp::isMTextAttribute() const
{
    assertReadEnabled();
    return m_mtext != nullptr;
}

// Returns a clone owned by the caller, or null for a single-line attribute. The TEXT field is
// carried over in a separate step after cloning.
KtDbMText *KtDbAttributeImp::getMTextAttribute() const
{
    assertReadEnabled();
    if (!m_mtext)
        return nullptr;
    auto *copy = static_cast<KtDbMText *>(m_mtext->clone());
    if (copy)
        (void)cloneMTextField(m_mtext, copy);
    return copy;
}

// The form remains the attribute's property; the pointer dies when the form is replaced, converted
// or deleted.
const KtDbMText *KtDbAttributeImp::getMTextAttributeConst() const
{
    assertReadEnabled();
    return m_mtext;
}

// On success the attribute owns mtext; if write access is refused, it stays with the caller. Null,
// or the form already held, changes nothing, so this cannot be used to remove a form;
// convertIntoMTextAttribute with false does that.
Tavo::ErrorStatus KtDbAttributeImp::setMTextAttribute(KtDbMText *mtext)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    if (!mtext || mtext == m_mtext)
        return Tavo::eOk;
    wchar_t *contents = mtext->contents();
    m_text = contents ? contents : L"";
    void *buffer = contents;
    ktutDelBuffer(buffer);
    delete m_mtext;
    m_mtext = mtext;
    recordGraphicsModified(true);
    return Tavo::eOk;
}

// Takes ownership as setMTextAttribute does, but null removes the form and m_text is left alone.
Tavo::ErrorStatus KtDbAttributeImp::setMTextAttributeDefinition(KtDbMText *mtext)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    // Passing the form already held must not delete it, or m_mtext would dangle.
    if (mtext != m_mtext)
        delete m_mtext;
    m_mtext = mtext;
    recordGraphicsModified(true);
    return Tavo::eOk;
}

// Converting towards multiline builds a form just when none exists, so an existing one keeps its
// codes. Converting back flattens the contents to one line and deletes the form; formatting
// removed on the way cannot be recovered by converting again.
Tavo::ErrorStatus KtDbAttributeImp::convertIntoMTextAttribute(bool toMultiline,
                                                              KtDbObjectContextData *data)
{
    if (toMultiline) {
        if (!m_mtext)
            return updateMTextAttribute(data);
        return Tavo::eOk;
    }
    if (!m_mtext)
        return Tavo::eOk;
    wchar_t *contents = m_mtext->contents();
    m_text = attSingleLineFromContents(KtString(contents ? contents : L""));
    void *buffer = contents;
    ktutDelBuffer(buffer);
    delete m_mtext;
    m_mtext = nullptr;
    recordGraphicsModified(true);
    return Tavo::eOk;
}

// Rebuilds the multiline form from the single-line data, creating it if needed. The contents are
// overwritten with m_text, so an edit made to the form alone is lost here.
Tavo::ErrorStatus KtDbAttributeImp::updateMTextAttribute(KtDbObjectContextData *data)
{
    if (!m_mtext)
        m_mtext = new KtDbMText;
    KtDbMText *mtext = m_mtext;
    (void)attMTextImp(mtext)->setPropertiesFrom(*this, true);
    (void)mtext->setContents(m_text.kwszPtr());

    // The single-line position lies on the baseline, while the form is first attached at its top
    // left, one text height further up. With rotation 90 degrees, height 2.5 and normal Z, up is
    // (-1, 0, 0) and the location moves by -2.5 in x.
    KtGeVector3d up = KtGeVector3d::kYAxis;
    up.rotateBy(m_rotation, KtGeVector3d::kZAxis);
    up.transformBy(KtGeMatrix3d::planeToWorld(m_normal));
    (void)mtext->setLocation(position(KtDbTextObjectContextData::cast(data)) + m_height * up);
    (void)mtext->setAttachment(KtDbMText::kTopLeft);
    // Left and baseline modes have no matching attachment, so the attribute itself switches to top
    // alignment, with the alignment point one height above the position. This change stays on the
    // attribute after the rebuild.
    if (m_horizontalMode == 0 && m_verticalMode == 0) {
        m_verticalMode = 3;
        m_alignment.set(m_position.x, m_position.y + m_height);
    }
    (void)mtext->setNormal(m_normal);
    (void)mtext->setRotation(m_rotation);
    (void)mtext->setTextHeight(m_height);
    (void)mtext->setTextStyle(textStyleId());
    (void)mtext->setAttachmentMovingLocation(
            attAttachmentForModes(m_horizontalMode, m_verticalMode));
    // The field goes with the form as a copy of the attribute's own.
    KtDbObjectId fieldId;
    if (hasFields() && getField(L"TEXT", fieldId) == Tavo::eOk)
        (void)attMTextImp(mtext)->CopyFieldFrom(this);
    // The form takes the placement of the current scale when the attribute keeps one.
    if (const auto *scaled = KtDbMTextAttributeObjectContextData::cast(data)) {
        if (KtDbMTextObjectContextData *mtextData = scaled->getMTextObjectContextData())
            attMTextImp(mtext)->copyFromContextData(mtext, mtextData, nullptr);
    }
    return Tavo::eOk;
}

// True just when a TEXT field was found and copied. A missing object, a missing field or a null
// field id gives false and leaves target as it was.
bool KtDbAttributeImp::cloneMTextField(const KtDbMText *source, KtDbMText *target)
{
    if (!source || !target)
        return false;
    const KtDbMTextImp *sourceImp = attMTextImp(source);
    KtDbObjectId fieldId;
    if (!sourceImp || sourceImp->getField(L"TEXT", fieldId) != Tavo::eOk || fieldId.isNull())
        return false;
    return attMTextImp(target)->CopyFieldFrom(const_cast<KtDbMTextImp *>(sourceImp)) == Tavo::eOk;
}

// ---------------------------------------------------------------------------------------------
// Transform, drawing and the close hook.

Tavo::ErrorStatus KtDbAttributeImp::transformBy(const KtGeMatrix3d &xform)
{
    // Tested before write access is requested, so a refused matrix leaves the attribute
    // unmodified.
    if (!xform.isUniScaledOrtho())
        return Tavo::eCannotScaleNonUniformly;
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    recordGraphicsModified(true);
    // If the text cannot be transformed, the form is not moved either, which keeps the two
    // together.
    const Tavo::ErrorStatus text = KtDbImpText::transformBy(xform);
    if (text != Tavo::eOk)
        return text;
    // The close hook rebuilds the form from the transformed single-line data as well. A form
    // that cannot transform itself is moved through its setters.
    if (m_mtext) {
        // The form is moved at once and not left to the close hook, because drawing uses it while
        // the attribute is still open.
        const Tavo::ErrorStatus moved = m_mtext->transformBy(xform);
        if (moved == Tavo::eNotApplicable || moved == Tavo::eCannotScaleNonUniformly)
            attMoveMText(m_mtext, xform);
    }
    return Tavo::eOk;
}

bool KtDbAttributeImp::worldDraw(KtGiWorldDraw *worldDraw)
{
    assertReadEnabled();
    if (m_mtext)
        return m_mtext->worldDraw(worldDraw);
    return KtDbImpText::worldDraw(worldDraw);
}

void KtDbAttributeImp::viewportDraw(KtGiViewportDraw *viewportDraw)
{
    assertReadEnabled();
    if (m_mtext) {
        m_mtext->viewportDraw(viewportDraw);
        return;
    }
    KtDbEntityImp::viewportDraw(viewportDraw);
}

// setAttributes reads the result as follows: 0 hides all attributes, 1 hides those flagged
// invisible, other values hide none. Without a database the answer is 1, so the flag is respected.
short KtDbAttributeImp::attmodeOf(const KtDbDatabase *db)
{
    if (!db)
        return 1;
    // The user's setting governs every drawing shown; a host that keeps none leaves it to the
    // drawing's own header.
    TavoInternalServices *internal = s_pServices ? s_pServices->tavoInternalServices() : nullptr;
    resbuf value{};
    // The result union may be read as a short just for these type codes; another type, or a host
    // that did not answer, falls through to the drawing's value.
    if (internal && internal->pvGetSystemVar(L"ATTMODE", &value) == kAttHostRead
        && (value.restype == 70 || value.restype == RB_SHORT || value.restype == 280))
        return value.resval.rint;
    return db->attmode();
}

std::uint32_t KtDbAttributeImp::setAttributes(KtGiDrawableTraits *traits)
{
    std::uint32_t flags = KtDbImpText::setAttributes(traits);
    const int mode = attmodeOf(database());
    // An attribute flagged invisible is hidden in mode 1 but shown in mode 2. The bit is added to
    // the base flags, so hiding decided by the base class is kept.
    if (mode == 0 || (mode == 1 && (m_attFlags & kInvisible) != 0))
        flags |= kAttDrawableInvisible;
    return flags;
}

// Brings the multiline form into line with the single-line data after a change. An unmodified
// attribute leaves right after the base class has closed.
Tavo::ErrorStatus KtDbAttributeImp::subClose()
{
    const Tavo::ErrorStatus es = KtDbImpText::subClose();
    if (!isModifiedGraphics())
        return es;
    // A DXF load joins the lines of a file into the form it read from the file's record; that
    // form and the position it was loaded at are what the file says, not an edit to follow. So
    // are they when a save gives the attribute back what it put aside for the file.
    const KtDbImpDatabase *db = KtDbImpDatabase::of(database());
    const bool keepForm =
            isUndoing() || (db != nullptr && (db->isReadingDxf() || db->isTakingBackSave()));
    // After a real edit the loaded point no longer applies. decomposeForSave restores
    // m_loadedPosition while this mark is set, so a stale mark would put a moved attribute back at
    // its old place in the saved file.
    if (!keepForm)
        m_loadedPositionValid = 0;
    if (m_mtext) {
        KtDbMTextImp *mtextImp = attMTextImp(m_mtext);
        mtextImp->dropFragments();
        if (mtextImp->hasFields()) {
            KtDbObjectId fieldId;
            if (mtextImp->getField(L"TEXT", fieldId) == Tavo::eOk) {
                KtDbObjectPointer<KtDbObject> field(fieldId, KtDb::kForRead);
                // A field that cannot be opened, or one with empty code, leaves the form's
                // contents as they are.
                if (field.object()) {
                    const KtString code =
                            KtDbFieldHooks::codeOf(field.object(), kAttFieldCodeWithReferences);
                    if (!code.isEmpty())
                        mtextImp->m_contents = code;
                }
            }
        }
    }
    // The rebuild changes members, so it is limited to an object open for write. The context data
    // lets the form take the placement of the current scale.
    if (!keepForm && m_mtext && isWriteEnabled())
        (void)updateMTextAttribute(getCurrentContextData(facade()));
    return Tavo::eOk;
}
