// The multileader's layout: content base point, MText location and landing points, the change
// of a side's text attachment, and the transformation.

#include "KtDbBlockReference.h"
#include "KtDbField.h"
#include "KtDbMLeaderImp.h"
#include "KtDbMLeaderObjectContextData.h"
#include "KtDbMText.h"
#include "KtDbOpenObjectAs.h"
#include "KtGeMatrix3d.h"
#include "KtGeTol.h"
#include "TavoMemory.h"

#include <cmath>
#include <string>

namespace {

constexpr double kMLeaderLayoutHalfPi = 1.5707963267948966;
// A frame or underline keeps this share of the text height off the text.
constexpr double kMLeaderLayoutMarginFactor = 0.1;
constexpr double kMLeaderLayoutScaleTol = 1e-10;
// Matrices closer than this to the identity change nothing.
constexpr double kMLeaderLayoutIdentityTol = 1e-6;

/// The text's up direction: t turned a quarter turn about axis.
KtGeVector3d mleaderLayoutUp(const KtGeVector3d &t, const KtGeVector3d &axis)
{
    // The vector is copied first because rotateBy turns the vector it is called on. With t = (1,
    // 0, 0) and axis = (0, 0, 1) the result is (0, 1, 0); reversing either argument turns up into
    // down.
    return KtGeVector3d(t).rotateBy(kMLeaderLayoutHalfPi, axis).normal();
}

// The result is null for an empty array and also when the first entry itself is null, so callers
// need just one test.
ML_LeaderRoot *mleaderLayoutFirstRoot(KtDbMLeaderObjectContextData *context)
{
    KtArray<ML_LeaderRoot *> &roots = *context->LeaderRootPtr();
    return roots.isEmpty() ? nullptr : roots[0];
}

/// The margin the frame and the vertical attachment keep from the text.
double mleaderLayoutMargin(const KtDbMText *mtext)
{
    // A text height of 2.5 gives a margin of 0.25.
    return kMLeaderLayoutMarginFactor * mtext->textHeight();
}

} // namespace

// ---- measures ----------------------------------------------------------------------------------

double
KtDbMLeaderImp::getLandingGapRelateToTextAlignmentDir(KtDbMLeaderObjectContextData *context) const
{
    return effectiveLandingGap(context);
}

// The measured width runs from one connection edge to the other. A block reference takes
// precedence over a text, and a context with neither has no width.
double KtDbMLeaderImp::calcContentWidth(KtDbMLeaderObjectContextData *context) const
{
    if (!context)
        return 0.0;
    if (context->blockRef()) {
        KtGePoint3d a;
        KtGePoint3d b;
        if (calcBlockReferenceWidth(a, b, context, true) != Tavo::eOk)
            return 0.0;
        return a.distanceTo(b);
    }
    // The landing gap counts on both sides of the text: a text 10 wide with a gap of 0.36 gives
    // 10.72. recomputeMultiLeaderLine uses the same sum for the far point, and the two must agree
    // or the leaders would miss the content's edge.
    if (const KtDbMText *mtext = context->mtext())
        return calcMTextFieldWidth(mtext) + 2.0 * effectiveLandingGap(context);
    return 0.0;
}

// The attachment stays on the text's top edge and just its column follows the alignment.
// recomputeTextLocation places the text for this very column, so the two have to change together.
// Without a context the multileader's own alignment decides.
int KtDbMLeaderImp::adjustAttachmentPoint(KtDbMLeaderObjectContextData *context) const
{
    const int alignment = context ? static_cast<int>(context->textAlignmentType())
                                  : static_cast<int>(m_textAlignmentType);
    switch (alignment) {
    case KtDbMLeaderStyle::kTextAlignCenter:
        return KtDbMText::kTopCenter;
    case KtDbMLeaderStyle::kTextAlignRight:
        return KtDbMText::kTopRight;
    default:
        return KtDbMText::kTopLeft;
    }
}

bool KtDbMLeaderImp::enableDogleg() const
{
    return isDoglegEnabled();
}

KtDbMLeaderStyle::ContentType KtDbMLeaderImp::contentType() const
{
    return m_contentType;
}

// Either kind of content counts, whatever content type the multileader is set to; getTextLocation
// and getBlockPosition also test the type.
bool KtDbMLeaderImp::hasContent() const
{
    const KtDbMLeaderObjectContextData *context = currentContextData();
    return context && (context->mtext() || context->blockRef());
}

// The lines are summed over the leaders of the current context data, so two leaders with 2 and 1
// lines give 3. Null leader entries are passed over, and without a context the count is 0.
int KtDbMLeaderImp::numLeaderLines() const
{
    KtDbMLeaderObjectContextData *context = currentContextData();
    if (!context)
        return 0;
    context->setModified(true);
    const KtArray<ML_LeaderRoot *> &roots = *context->LeaderRootPtr();
    int count = 0;
    for (int i = 0; i < roots.length(); ++i) {
        if (roots[i])
            count += roots[i]->leaderLines.length();
    }
    return count;
}

// A missing context or text gives eNullPtr, and a text that is present while the content type is
// another gives eInvalidContext. The output is written on success only.
Tavo::ErrorStatus KtDbMLeaderImp::getTextLocation(KtGePoint3d &location) const
{
    const KtDbMLeaderObjectContextData *context = currentContextData();
    if (!context || !context->mtext())
        return Tavo::eNullPtr;
    if (m_contentType != KtDbMLeaderStyle::kContentMText)
        return Tavo::eInvalidContext;
    location = context->mtext()->location();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMLeaderImp::getBlockPosition(KtGePoint3d &position) const
{
    const KtDbMLeaderObjectContextData *context = currentContextData();
    if (!context)
        return Tavo::eNullPtr;
    // Here a missing block reference gives eInvalidContext, whereas getTextLocation answers
    // eNullPtr for a missing text.
    if (!context->blockRef() || m_contentType != KtDbMLeaderStyle::kContentBlock)
        return Tavo::eInvalidContext;
    position = context->blockRef()->position();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMLeaderImp::recomputeBreakPoints()
{
    return Tavo::eNotImplementedYet;
}

// ---- the layout order --------------------------------------------------------------------------

Tavo::ErrorStatus KtDbMLeaderImp::recomputeContentPosition(KtDbMLeaderObjectContextData *context,
                                                           KtGePoint3d &point) const
{
    // The point is found from the leader towards the content: the landing point, then the dogleg,
    // then, for a leader on the right or on top, a step across the content to its base edge. The
    // result is only returned; storing it in the context is left to the caller.
    if (!context)
        return Tavo::eInvalidContext;
    context->setModified(true);
    if (context->numberMLeaders() == 0)
        return Tavo::eInvalidContext;

    // The content hangs on the root of the side the text is aligned to.
    const bool vertical = textAttachmentDirection(context) == KtDbMLeaderStyle::kAttachVertical;
    // Right alignment asks for the right leader, or the top one when the attachment is vertical.
    // Left and centre alignment both ask for the left or bottom one.
    KtDbMLeaderStyle::LeaderDirectionType wanted;
    if (context->textAlignmentType() == KtDbMLeaderStyle::kTextAlignRight)
        wanted = vertical ? KtDbMLeaderStyle::kDirectionTop : KtDbMLeaderStyle::kDirectionRight;
    else
        wanted = vertical ? KtDbMLeaderStyle::kDirectionBottom : KtDbMLeaderStyle::kDirectionLeft;
    ML_LeaderRoot *root = getMLeaderLineInfoByLeaderLineIndex(context, wanted);
    // When that side has no leader, or there is no text, the first leader is used. A block
    // therefore hangs on the first leader whatever the alignment says.
    if (!root || !context->mtext())
        root = mleaderLayoutFirstRoot(context);
    if (!root)
        return Tavo::eNullPtr;
    // The side is taken from the leader actually chosen, not from the one wanted, because the
    // fallback may have picked a leader on another side.
    const KtDbMLeaderStyle::LeaderDirectionType side = baseVectorAxisDirectionReleation(root);

    KtGePoint3d p;
    // A leader whose landing point is not set can't place the content, and the output point is
    // left as it was.
    if (root->getLastLeaderPoint(p) != Tavo::eOk)
        return Tavo::eInvalidContext;
    // This is the end of the dogleg, where the leader meets the content: a landing point (4, 2)
    // with a dogleg of 0.36 along (1, 0) gives (4.36, 2).
    p += root->doglegLength * root->baseVector;

    if (context->blockRef()
        && context->blockConnectionType() == KtDbMLeaderStyle::kConnectAtBasePoint
        && !isDoglegEnabled()) {
        // A block joined at its base point sits exactly on the leader's end, so neither its width
        // nor its side moves the point.
        point = p;
        return Tavo::eOk;
    }

    const double w = calcContentWidth(context);
    const KtDbMText *mtext = context->mtext();
    // The base point lies on the content's left edge, while a leader on the right ends at the
    // opposite edge. The point therefore moves over the whole width: an end at (20, 5) with base
    // vector (-1, 0) and a width of 10.72 gives (9.28, 5).
    if (side == KtDbMLeaderStyle::kDirectionRight) {
        // The two sides may attach at different heights of the text. This difference carries the
        // point from the right side's height to the left side's, which is the one
        // recomputeTextLocation works from.
        const KtGeVector3d e = recomputeMTextDirectionByTextAttachmentType(
                                       context, context->styleRightAttachment())
                               - recomputeMTextDirectionByTextAttachmentType(
                                       context, context->styleLeftAttachment());
        if (isSingleLeaderLineMTextContent()) {
            const KtGeVector3d t = mtext->direction();
            const bool along = m_textAngleType == KtDbMLeaderStyle::kTextAngleAlongLeader;
            // The move follows the text's own direction here, not the base vector: forward when
            // the text runs along the leader, backward for the other angle types.
            p += (along ? w : -w) * t;
            KtGeVector3d u = mleaderLayoutUp(along ? t : -t, normal());
            // The up vector gives just the line of the shift. Its sense is taken from the
            // attachment difference, so a negative product flips it before the length is applied.
            if (e.dotProduct(u) < 0.0)
                u = -u;
            p += e.length() * u;
        } else {
            // The base vector points from the leader to the content, so adding the width along it
            // crosses the content to the far edge.
            p += w * root->baseVector;
            p += e;
        }
    } else if (side == KtDbMLeaderStyle::kDirectionTop && mtext) {
        const KtGeVector3d u = mleaderLayoutUp(mtext->direction(), mtext->normal());
        // A leader on top ends at the upper edge, and the base point belongs at the lower one.
        // With a field height of 5 and a text height of 2.5 the point goes down by 5 + 2 * 0.25 =
        // 5.5, the same height that recomputeMultiLeaderLine goes up again.
        p -= (calcMTextFieldHeight(mtext) + 2.0 * mleaderLayoutMargin(mtext)) * u;
    }
    point = p;
    return Tavo::eOk;
}

// The location is derived from the content base point stored in the context, so that point has to
// be up to date before the call. Data that is not a multileader's context gives the origin.
KtGePoint3d KtDbMLeaderImp::recomputeTextLocation(KtDbObjectContextData *data) const
{
    KtDbMLeaderObjectContextData *context = KtDbMLeaderObjectContextData::cast(data);
    if (!context)
        return KtGePoint3d::kOrigin;
    const double g = effectiveLandingGap(context);
    KtGeVector3d axis;
    getAxis(axis);
    KtGePoint3d b = context->toleranceLocation();
    const KtDbMText *mtext = context->mtext();
    // Without a text there is no width or direction to work with, so only the gap along the axis
    // is added.
    if (!mtext)
        return b + g * axis;

    const KtGeVector3d t = mtext->direction();
    const double w = calcMTextFieldWidth(mtext);
    // A text that runs against the axis, or at a right angle to it, starts at the far end of the
    // content. The test is made on the text's direction and not on a stored flag.
    bool left = axis.dotProduct(t) <= 0.0;
    // For a single leader line with its text along the leader, the first leader's base vector can
    // force the same choice even when the text runs with the axis.
    if (isSingleLeaderLineMTextContent()) {
        const ML_LeaderRoot *root = mleaderLayoutFirstRoot(context);
        if (root && root->attachmentDirection == KtDbMLeaderStyle::kAttachHorizontal
            && root->baseVector.dotProduct(axis) <= 0.0
            && m_textAngleType == KtDbMLeaderStyle::kTextAngleAlongLeader)
            left = true;
    }
    // After this step the point is the text's starting edge, one gap inside the content. With a
    // gap of 0.36 and a width of 10 it moves back 10.36 along the text in the one case and forward
    // 0.36 in the other.
    if (left)
        b -= (g + w) * t;
    else
        b += g * t;

    const int a = context->textAlignmentType();
    // With leaders above or below, the text is centred on the point whatever its alignment. For a
    // width of 10 a left attachment moves back 5 and a right one forward 5; either way the text
    // covers 5 on each side. A centred attachment needs no move.
    if (textAttachmentDirection(context) == KtDbMLeaderStyle::kAttachVertical) {
        if (a == KtDbMLeaderStyle::kTextAlignLeft)
            b -= (w / 2.0) * t;
        else if (a == KtDbMLeaderStyle::kTextAlignRight)
            b += (w / 2.0) * t;
        const KtGeVector3d u = mleaderLayoutUp(t, mtext->normal());
        // The attachment is at the text's top, so the point rises from the content's lower edge by
        // one margin and the text's height. With a height of 5 and a margin of 0.25 that is 5.25,
        // which leaves the second margin free above.
        return b + (calcMTextFieldHeight(mtext) + mleaderLayoutMargin(mtext)) * u;
    }
    // From the starting edge the location moves to the attachment's column: for a width of 10 it
    // is 5 for centre, 10 for right and nothing for left.
    if (a == KtDbMLeaderStyle::kTextAlignCenter)
        b += (w / 2.0) * t;
    else if (a == KtDbMLeaderStyle::kTextAlignRight)
        b += w * t;
    // The right side's difference of attachments is in the content base point already.
    return b + recomputeMTextDirectionByTextAttachmentType(context, context->styleLeftAttachment());
}

// This goes the opposite way to recomputeContentPosition: the content stays put and the landing
// points of the leaders are moved to meet it. It must therefore follow any change of base point,
// text location or text size.
void KtDbMLeaderImp::recomputeMultiLeaderLine(KtDbMLeaderObjectContextData *context)
{
    if (!context)
        return;
    const bool vertical = textAttachmentDirection(context) == KtDbMLeaderStyle::kAttachVertical;
    KtGeVector3d axis;
    getAxis(axis);
    const KtDbMText *mtext = context->mtext();

    // The content's near and far points.
    KtGePoint3d p1;
    KtGePoint3d p2;
    // The content type is tested together with the object, so a block or text that doesn't match
    // the current type is not measured here.
    if (context->blockRef() && m_contentType == KtDbMLeaderStyle::kContentBlock) {
        if (calcBlockReferenceWidth(p1, p2, context, false) != Tavo::eOk)
            return;
    } else if (mtext && m_contentType == KtDbMLeaderStyle::kContentMText) {
        // For a text the near point is the stored base point; a stale one would pull the leaders
        // to the old place.
        p1 = context->toleranceLocation();
        KtGeVector3d v = axis;
        if (isSingleLeaderLineMTextContent()) {
            context->setModified(true);
            // A single line's text may be turned away from the axis, so the width is laid out
            // along the text's own direction.
            if (m_textAngleType == KtDbMLeaderStyle::kTextAngleRightReading) {
                v = mtext->direction();
            } else if (m_textAngleType == KtDbMLeaderStyle::kTextAngleAlongLeader) {
                v = mtext->direction();
                const ML_LeaderRoot *root = mleaderLayoutFirstRoot(context);
                // Along the leader, the text's direction is kept only for a horizontal leader that
                // points the same way as the axis. In the other cases, no leader at all among
                // them, the far point lies against the text's direction.
                if (!root || root->attachmentDirection != KtDbMLeaderStyle::kAttachHorizontal
                    || root->baseVector.dotProduct(axis) <= 0.0)
                    v = -v;
            }
        }
        KtGeVector3d u = mleaderLayoutUp(v, normal());
        if (!vertical) {
            const double w = calcMTextFieldWidth(mtext) + 2.0 * effectiveLandingGap(context);
            p2 = p1 + w * v;
            const KtGeVector3d e = recomputeMTextDirectionByTextAttachmentType(
                                           context, context->styleRightAttachment())
                                   - recomputeMTextDirectionByTextAttachmentType(
                                           context, context->styleLeftAttachment());
            // The up vector is given the sense of the attachment difference, so that taking its
            // length away below undoes the shift.
            if (e.dotProduct(u) <= 0.0)
                u = -u;
            // recomputeContentPosition added this difference on its way from a right leader to the
            // base point. Taking it off again leads back to that leader's end, so a layout in
            // which nothing has changed leaves the leader where it is.
            p2 -= e.length() * u.normal();
        } else {
            // The far point is the upper edge: the text's height plus a margin below and one
            // above, matching the top case of recomputeContentPosition.
            p2 = p1 + (calcMTextFieldHeight(mtext) + 2.0 * mleaderLayoutMargin(mtext)) * u;
        }
    } else {
        // With no measurable content both points become the freshly computed base point, which is
        // also stored in the context. If it can't be found, the leaders stay as they are.
        if (recomputeContentPosition(context, p1) != Tavo::eOk)
            return;
        p2 = p1;
        (void)context->setToleranceLocation(p1);
    }

    context->setModified(true);
    KtArray<ML_LeaderRoot *> &roots = *context->LeaderRootPtr();
    if (roots.isEmpty())
        return;
    const KtGeVector3d m = mtext && vertical ? mtext->direction() : p2 - p1;
    for (int i = 0; i < roots.length(); ++i) {
        context->setModified(true);
        ML_LeaderRoot *root = roots[i];
        // A leader without a landing point is skipped, because setting one here would also turn on
        // its flag.
        if (!root || !root->hasLastLeaderPoint)
            continue;
        // For leaders at the sides, a base vector that runs with the line from near to far point
        // belongs to the near edge. One that runs against it, as a right leader's does, belongs to
        // the far edge.
        const KtGePoint3d &target = m.dotProduct(root->baseVector) <= 0.0 ? p2 : p1;
        const KtGeVector3d d = root->doglegLength * root->baseVector;
        // The landing point is set back from the content by the dogleg: a target of (10, 5) and a
        // dogleg of 0.36 along (1, 0) give (9.64, 5). A leader that already ends there within the
        // tolerance is not rewritten.
        if (!target.isEqualTo(root->lastLeaderPoint + d))
            root->setLastLeaderPoint(target - d);
    }
}

// The order matters, since each step reads what the one before stored: the base point comes from
// the leaders, the text location from the base point, and the leader ends from both. If no base
// point can be computed, the stored one is kept and the other steps still run.
void KtDbMLeaderImp::recomputeLayout(KtDbMLeaderObjectContextData *context)
{
    if (!context)
        return;
    KtGePoint3d base;
    if (recomputeContentPosition(context, base) == Tavo::eOk)
        (void)context->setToleranceLocation(base);
    if (KtDbMText *mtext = context->mtext())
        (void)mtext->setLocation(recomputeTextLocation(context));
    recomputeMultiLeaderLine(context);
}

// ---- a side's text attachment ------------------------------------------------------------------

Tavo::ErrorStatus
KtDbMLeaderImp::setObjectContextTextAttachmentType(KtDbMLeaderObjectContextData *context,
                                                   KtDbMLeaderStyle::TextAttachmentType type,
                                                   KtDbMLeaderStyle::LeaderDirectionType side)
{
    if (!context)
        return Tavo::eInvalidContext;
    // The sides that have a leader are looked up before the change, because an underlined
    // attachment on a side without a leader puts no underline on the text.
    const bool hasLeft =
            getMLeaderLineInfoByLeaderLineIndex(context, KtDbMLeaderStyle::kDirectionLeft)
            != nullptr;
    const bool hasRight =
            getMLeaderLineInfoByLeaderLineIndex(context, KtDbMLeaderStyle::kDirectionRight)
            != nullptr;
    // The old state has to be read before the switch below overwrites an attachment; afterwards it
    // could not be told whether a leading underline code came from the attachment.
    const bool wasUnderlined =
            context->styleLeftAttachment() == KtDbMLeaderStyle::kAttachAllLinesUnderlined
            || context->styleRightAttachment() == KtDbMLeaderStyle::kAttachAllLinesUnderlined;

    switch (side) {
    case KtDbMLeaderStyle::kDirectionTop:
        (void)context->setStyleTopAttachment(type);
        break;
    case KtDbMLeaderStyle::kDirectionRight:
        (void)context->setStyleRightAttachment(type);
        break;
    case KtDbMLeaderStyle::kDirectionLeft:
        (void)context->setStyleLeftAttachment(type);
        break;
    default:
        (void)context->setStyleBottomAttachment(type);
        break;
    }

    // This is the new state, after the switch: either side is enough, but only if it has a leader.
    const bool underline =
            (hasLeft
             && context->styleLeftAttachment() == KtDbMLeaderStyle::kAttachAllLinesUnderlined)
            || (hasRight
                && context->styleRightAttachment() == KtDbMLeaderStyle::kAttachAllLinesUnderlined);
    KtDbMText *mtext = context->mtext();
    // Without a text the new attachment is still stored, and there is nothing to edit or lay out.
    if (!mtext)
        return Tavo::eOk;

    // The text to edit: the "TEXT" field's code when there is one, else the contents.
    KtDbField *field = nullptr;
    KtDbObjectId fieldId;
    // If the field can't be found or opened, the pointer stays null and the text's contents are
    // edited instead.
    if (getField(L"TEXT", fieldId) == Tavo::eOk)
        (void)ktdbOpenObjectAs(fieldId, field, KtDb::kForWrite);
    wchar_t *raw = field ? field->getFieldCode(KtDbField::kFieldValueText) : mtext->contents();
    // The characters are copied before the buffer is released below. A null buffer is taken as an
    // empty text.
    std::wstring text(raw ? raw : L"");
    void *buffer = raw;
    ktutDelBuffer(buffer);
    const std::wstring before = text;
    const std::wstring code = KtDbMText::underlineOn();
    // The old code is removed only from the very start of the text, and just once, so underlining
    // further inside stays.
    if (wasUnderlined && text.compare(0, code.size(), code) == 0)
        text.erase(0, code.size());
    // Removing first and inserting afterwards keeps the code from piling up. If the text was
    // underlined and still is, it comes out equal to the earlier one and nothing is written. A
    // framed text doesn't get the code.
    if (underline && !m_enableFrameText)
        text.insert(0, code);
    if (field) {
        if (text != before) {
            // A code that begins with a backslash would otherwise be read as the name of an
            // evaluator: a text field stays a text field with the underline code in front.
            const bool textField = std::wstring(field->evaluatorId()) == L"_text";
            (void)field->setFieldCode(text.c_str(),
                                      KtDbField::kFieldKeepChildren
                                              | (textField ? KtDbField::kFieldPlainText : 0));
        }
        (void)field->close();
    } else if (text != before) {
        (void)mtext->setContents(text.c_str());
    }

    context->setModified(true);
    // The base point is derived again only when there is exactly one leader. With more, the stored
    // point is kept and the text and leader ends are laid out around it.
    if (context->numberMLeaders() == 1) {
        KtGePoint3d base;
        if (recomputeContentPosition(context, base) == Tavo::eOk)
            (void)context->setToleranceLocation(base);
    }
    (void)mtext->setLocation(recomputeTextLocation(context));
    // The text has its new contents and location by now, so the leader ends are matched to its new
    // size.
    recomputeMultiLeaderLine(context);
    return Tavo::eOk;
}

// ---- transformation ----------------------------------------------------------------------------

Tavo::ErrorStatus KtDbMLeaderImp::transformBy(const KtGeMatrix3d &xform)
{
    Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    // A matrix this close to the identity counts as success and leaves the geometry, flags and
    // extended data alone.
    KtGeTol identityTol;
    identityTol.setPointTol(kMLeaderLayoutIdentityTol);
    identityTol.setVectorTol(kMLeaderLayoutIdentityTol);
    if (xform.isEqualTo(KtGeMatrix3d::kIdentity, identityTol))
        return Tavo::eOk;
    KtDbMLeaderObjectContextData *context = currentContextData();
    if (!context)
        return Tavo::eNullPtr;

    context->setModified(true);
    KtArray<ML_LeaderRoot *> &roots = *context->LeaderRootPtr();
    for (int i = 0; i < roots.length(); ++i) {
        ML_LeaderRoot *root = roots[i];
        if (!root)
            continue;
        // The point is changed directly, without the setter, because its flag is already on.
        if (root->hasLastLeaderPoint)
            root->lastLeaderPoint.transformBy(xform);
        // Length and direction are transformed as one vector, so scaling and turning are both
        // picked up: a length of 2 along (1, 0) scaled by 3 becomes (6, 0), which gives the base
        // vector (1, 0) and the length 6.
        KtGeVector3d dogleg = root->doglegLength * root->baseVector;
        dogleg.transformBy(xform);
        if (!dogleg.isZeroLength()) {
            (void)root->setBaseVector(dogleg);
        } else {
            // A dogleg of no length still has a direction, and it turns with the rest.
            KtGeVector3d base = root->baseVector;
            base.transformBy(xform);
            if (!base.isZeroLength())
                (void)root->setBaseVector(base);
        }
        // The length is taken from the transformed vector, since setBaseVector keeps the direction
        // only.
        root->doglegLength = dogleg.length();
        for (int j = 0; j < root->leaderLines.length(); ++j) {
            ML_Leader *line = root->leaderLines[j];
            if (!line)
                continue;
            for (int k = 0; k < line->points.length(); ++k)
                line->points[k].transformBy(xform);
        }
    }

    KtGePoint3d origin;
    KtGeVector3d xAxis;
    KtGeVector3d yAxis;
    // The old plane is held as a copy, because its normal is still needed further down.
    const KtGePlane oldPlane = context->gePlanet();
    oldPlane.getCoordSystem(origin, xAxis, yAxis);
    origin.transformBy(xform);
    KtGeVector3d newX = xAxis;
    KtGeVector3d newY = yAxis;
    bool mirrored = false;
    // A negative determinant means that the matrix mirrors; one of zero takes the same path.
    if (xform.det() <= 0.0) {
        KtGeVector3d xt = xAxis;
        xt.transformBy(xform);
        // The sign tells whether the mirror reverses the text's axis. A mirror in the y axis sends
        // (1, 0, 0) to (-1, 0, 0), a product of -1. A mirror in the x axis leaves it alone, a
        // product of 1, and needs no swap.
        if (xAxis.dotProduct(xt) <= 0.0) {
            // The text would read backwards: turn the axis round and swap the alignment.
            if (m_textAlignmentType != KtDbMLeaderStyle::kTextAlignCenter) {
                KtDbMLeaderStyle *style = nullptr;
                // The style must be open to learn whether it forces left alignment. If it can't be
                // opened, the alignment stays as it is.
                if (ktdbOpenObjectAs(m_mleaderStyleId, style, KtDb::kForRead) == Tavo::eOk) {
                    if (!style->textAlignAlwaysLeft()) {
                        const KtDbMLeaderStyle::TextAlignmentType a = context->textAlignmentType();
                        if (a == KtDbMLeaderStyle::kTextAlignLeft)
                            (void)context->setTextAlignmentType(KtDbMLeaderStyle::kTextAlignRight);
                        else if (a == KtDbMLeaderStyle::kTextAlignRight)
                            (void)context->setTextAlignmentType(KtDbMLeaderStyle::kTextAlignLeft);
                        // The alignment now belongs to this multileader and may differ from the
                        // style's, so it is marked as an override.
                        markOverride(KtDbMLeader::kOverrideTextAlignmentType);
                    }
                    (void)style->close();
                }
            }
            // Reversing the mirrored axis restores the reading direction: (-1, 0, 0) becomes (1,
            // 0, 0).
            newX = -xt;
            m_textDirectionNegative = !m_textDirectionNegative;
            // Setting the same type again runs the underline and layout steps of that method with
            // the alignment already swapped.
            if (context->styleLeftAttachment() == KtDbMLeaderStyle::kAttachAllLinesUnderlined)
                (void)setObjectContextTextAttachmentType(
                        context, KtDbMLeaderStyle::kAttachAllLinesUnderlined,
                        KtDbMLeaderStyle::kDirectionLeft);
            if (context->styleRightAttachment() == KtDbMLeaderStyle::kAttachAllLinesUnderlined)
                (void)setObjectContextTextAttachmentType(
                        context, KtDbMLeaderStyle::kAttachAllLinesUnderlined,
                        KtDbMLeaderStyle::kDirectionRight);
            mirrored = true;
        } else {
            newX = xt;
        }
        KtGeVector3d n = oldPlane.normal();
        n.transformBy(xform);
        // The y axis is built from the new x axis and the transformed normal, not transformed
        // itself. A mirror in the x axis would otherwise turn (0, 1, 0) into (0, -1, 0) and stand
        // the content on its head.
        newY = KtGeVector3d(newX).rotateBy(kMLeaderLayoutHalfPi, n.normal());
        if (textAttachmentDirection(context) == KtDbMLeaderStyle::kAttachVertical) {
            // Landing point and dogleg end swap, so the dogleg still points at the text.
            for (int i = 0; i < roots.length(); ++i) {
                ML_LeaderRoot *root = roots[i];
                if (!root)
                    continue;
                // The dogleg is taken before the base vector is reversed; read afterwards, it
                // would move the landing point away from the old dogleg end.
                const KtGeVector3d dogleg = root->doglegLength * root->baseVector;
                (void)root->setBaseVector(-root->baseVector);
                if (root->hasLastLeaderPoint)
                    root->lastLeaderPoint += dogleg;
            }
        }
    } else {
        newX.transformBy(xform);
        newY.transformBy(xform);
    }
    // The axes have picked up the matrix's scale, and the plane is to be built from unit vectors.
    newX.normalize();
    newY.normalize();

    KtDbMText *mtext = context->mtext();
    if (mtext) {
        (void)mtext->transformBy(xform);
    } else if (KtDbBlockReference *blockRef = context->blockRef()) {
        (void)blockRef->transformBy(xform);
        (void)context->setBlockTransform(blockRef->blockTransform());
    }
    (void)context->setgePlanet(KtGePlane(origin, newX, newY));

    KtGePoint3d base;
    // The leaders have been transformed already, so the base point can be derived from them.
    // Without a usable leader the old base point is transformed directly.
    const bool placed = recomputeContentPosition(context, base) == Tavo::eOk;
    if (!placed) {
        base = context->toleranceLocation();
        base.transformBy(xform);
    }
    (void)context->setToleranceLocation(base);

    const double s = xform.scale();
    // The sizes are plain numbers that the matrix doesn't reach, so they are multiplied here: with
    // a scale of 2 an arrowhead of 0.18 becomes 0.36. The false passed with the text height leaves
    // the MText alone, as it has been given the whole matrix above.
    if (std::fabs(s - 1.0) > kMLeaderLayoutScaleTol) {
        (void)context->setArrowHeadSize(context->arrowHeadSize() * s);
        (void)context->setLandingGap(effectiveLandingGap(context) * s);
        (void)context->setTextHeight(false, context->textHeight() * s);
        markOverride(KtDbMLeader::kOverrideScale);
    }

    KtGeVector3d axis;
    // The axis is asked for after the new plane has been stored in the context.
    getAxis(axis);
    // A mirror turns the base edge into the opposite one. Content from 0 to 8 with its base at 0
    // lands on -8 to 0 when mirrored at 0, so the base has to move back by 8. This is needed only
    // when no leader placed the point.
    if (!placed && mirrored && (mtext || context->blockRef()))
        (void)context->setToleranceLocation(context->toleranceLocation()
                                            - calcContentWidth(context) * axis);
    if (mtext) {
        const int attachment = adjustAttachmentPoint(context);
        // A swapped alignment needs another attachment column, and it is set before the location
        // because recomputeTextLocation works for the new column.
        if (mtext->attachment() != attachment)
            (void)mtext->setAttachment(static_cast<KtDbMText::AttachmentPoint>(attachment));
        (void)mtext->setLocation(recomputeTextLocation(context));
        // A mirror has decided the flag already; a text kept readable reads along the new axis.
        if (!mirrored)
            m_textDirectionNegative = mtext->direction().dotProduct(axis) < 0.0;
    }

    // The leader ends come last, as they depend on the base point, the text and the sizes settled
    // above.
    recomputeMultiLeaderLine(context);
    (void)xDataTransformBy(xform);
    return Tavo::eOk;
}
