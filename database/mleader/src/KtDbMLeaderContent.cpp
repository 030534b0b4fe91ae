// The content of a multileader (MText or a block with its attribute values) and its text and
// block properties, applied to the current context data.

#include "KtDbAttribute.h"
#include "KtDbAttributeDefinition.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbField.h"
#include "KtDbMLeaderImp.h"
#include "KtDbMText.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSystemInternals.h"
#include "TavoMemory.h"

#include <cmath>
#include <cwchar>
#include <map>
#include <memory>
#include <vector>

namespace {

/// Paragraph-alignment codes an MText content may begin with; the index is the number kept in
/// textAlignInIpe.
const wchar_t *const kMLeaderContentPrefixes[5] = {L"", L"\\pxql;", L"\\pxqc;", L"\\pxqr;",
                                                   L"\\pxqj;"};

/// A text height change below this is none.
constexpr double kMLeaderContentHeightTol = 1e-10;

/// The key under which the multileader holds the field of the attribute of label index.
std::wstring mleaderContentAttFieldKey(short index)
{
    // Reading and writing an attribute's field must build the same key, so both go through here;
    // label index 3 gives MLEADER_ATTFIELD3. A changed spelling would leave fields already stored
    // under the old key unfound.
    return L"MLEADER_ATTFIELD" + std::to_wstring(index);
}

/// The MText attachment that shows text of alignment at the landing.
KtDbMText::AttachmentPoint mleaderContentAttachmentOf(KtDbMLeaderStyle::TextAlignmentType alignment)
{
    if (alignment == KtDbMLeaderStyle::kTextAlignLeft)
        return KtDbMText::kTopLeft;
    if (alignment == KtDbMLeaderStyle::kTextAlignRight)
        return KtDbMText::kTopRight;
    // Center and any value other than left or right end here, so the function always has an
    // answer. The result stays in the top row of the attachment grid; the vertical place of the
    // text is left to the location computed afterwards.
    return KtDbMText::kTopCenter;
}

/// The alignment an MText asks for: its paragraph prefix 1 to 3 when it has one, else its
/// attachment column; false for justified text, which asks for none.
bool mleaderContentAlignmentFrom(const KtDbMText &mtext, short prefix,
                                 KtDbMLeaderStyle::TextAlignmentType &alignment)
{
    // Prefixes 1 to 3 are left, center and right, and the cast relies on the alignment enum
    // counting in that order from 0: prefix 2 gives 1. Prefix 4 is justified and returns false,
    // leaving alignment as the caller set it, without falling back to the attachment.
    if (prefix >= 1 && prefix <= 3) {
        alignment = KtDbMLeaderStyle::TextAlignmentType(prefix - 1);
        return true;
    }
    if (prefix == 4)
        return false;
    const int attachment = int(mtext.attachment());
    // The attachments 1 to 9 run row by row, three to a row, so the column is the remainder: 6
    // gives (6 - 1) % 3 = 2, the same number as prefix 3. Values outside that range have no column
    // here and are refused before the arithmetic.
    if (attachment < 1 || attachment > 9)
        return false;
    alignment = KtDbMLeaderStyle::TextAlignmentType((attachment - 1) % 3);
    return true;
}

/// What a walk over the entities of a block found.
enum class MLeaderContentWalk { Free, HoldsSelf, Unreadable };

/// The blocks that the entities of block draw, in entity order: those of block references and
/// those of multileaders with block content. Nothing unless the block can be opened and walked
/// and does not hold the entity self.
MLeaderContentWalk mleaderContentNestedBlocks(KtDbObjectId block, KtDbObjectId self,
                                              std::vector<KtDbObjectId> &nested)
{
    KtDbBlockTableRecord *record = nullptr;
    // On success the record is open for read and has to be closed on each way out, and the
    // iterator deleted too once it exists. That is why the loop below leaves by break and not by
    // return.
    if (ktdbOpenObjectAs(block, record, KtDb::kForRead) != Tavo::eOk)
        return MLeaderContentWalk::Unreadable;
    KtDbBlockTableRecordIterator *iterator = nullptr;
    if (record->newIterator(iterator) != Tavo::eOk || !iterator) {
        (void)record->close();
        return MLeaderContentWalk::Unreadable;
    }
    MLeaderContentWalk found = MLeaderContentWalk::Free;
    for (iterator->start(); !iterator->done(); iterator->step()) {
        KtDbObjectId id;
        if (iterator->getEntityId(id) != Tavo::eOk)
            continue;
        // self is recognised by its id before anything is opened, so the break leaves no entity
        // open. A multileader that has no id yet has a null self, which must not be compared as if
        // it named an entity.
        if (!self.isNull() && id == self) {
            found = MLeaderContentWalk::HoldsSelf;
            break;
        }
        KtDbEntity *entity = nullptr;
        // An entity that cannot be opened is passed over like one that draws no block; it does not
        // make the whole block unreadable.
        if (ktdbOpenObjectAs(id, entity, KtDb::kForRead) != Tavo::eOk)
            continue;
        if (const KtDbBlockReference *reference = KtDbBlockReference::cast(entity)) {
            nested.push_back(reference->blockTableRecord());
        } else if (const KtDbMLeader *other = KtDbMLeader::cast(entity)) {
            // A multileader nests a block just as a reference does, but only while its content is
            // a block; with text content its block id may still be set and draws nothing.
            if (other->contentType() == KtDbMLeaderStyle::kContentBlock
                && !other->blockContentId().isNull())
                nested.push_back(other->blockContentId());
        }
        (void)entity->close();
    }
    delete iterator;
    (void)record->close();
    return found;
}

} // namespace

// ---- prefixes ----

const wchar_t *KtDbMLeaderImp::getMTextContentPrefixString(short index)
{
    // An index outside 1 to 4 is mapped to entry 0, so a value such as 7 from a damaged
    // textAlignInIpe cannot read past the table.
    return kMLeaderContentPrefixes[index >= 1 && index <= 4 ? index : 0];
}

// The result points into text itself and is no copy: it lives as long as text does, and a caller
// that frees the buffer must free the pointer it passed in, not the one it got back. For
// \pxqc;Pump the index becomes 2 and the result starts 6 characters in, at Pump.
const wchar_t *KtDbMLeaderImp::getContentsWithoutPrefix(const wchar_t *text, short &index)
{
    index = 0;
    if (!text)
        return text;
    // The search starts at 1 because 0 is the answer for no prefix. A prefix counts only at the
    // very start of the text; the same code further on stays part of the contents.
    for (short i = 1; i <= 4; ++i) {
        const std::size_t length = std::wcslen(kMLeaderContentPrefixes[i]);
        if (std::wcsncmp(text, kMLeaderContentPrefixes[i], length) == 0) {
            index = i;
            return text + length;
        }
    }
    return text;
}

// ---- text properties ----

Tavo::ErrorStatus KtDbMLeaderImp::setContentType(KtDbMLeaderStyle::ContentType type)
{
    // This records the type without exchanging the content held by the context data. The exchange
    // is done by setMText and setBlockContentId, which set m_contentType themselves.
    return setOverriddenField(m_contentType, type, KtDbMLeader::kOverrideContentType);
}

Tavo::ErrorStatus KtDbMLeaderImp::setTextStyleId(KtDbObjectId textStyleId)
{
    Tavo::ErrorStatus es =
            setOverriddenField(m_textStyleId, textStyleId, KtDbMLeader::kOverrideTextStyleId);
    if (es != Tavo::eOk)
        return es;
    // The location is computed after the new style is on the MText, so that it is taken from the
    // text as it will be drawn. Without context data, or with block content, the style is just
    // kept in the member.
    KtDbMLeaderObjectContextData *context = currentContextData();
    if (KtDbMText *mtext = context ? context->mtext() : nullptr) {
        (void)mtext->setTextStyle(textStyleId);
        (void)mtext->setLocation(recomputeTextLocation(context));
    }
    return Tavo::eOk;
}

KtDbObjectId KtDbMLeaderImp::textStyleId() const
{
    assertReadEnabled();
    return m_textStyleId;
}

Tavo::ErrorStatus
KtDbMLeaderImp::setTextAttachmentType(KtDbMLeaderStyle::TextAttachmentType type,
                                      KtDbMLeaderStyle::LeaderDirectionType direction)
{
    // The four sides have separate members and separate override flags, so the generic field
    // setter is not enough: the side has to be chosen first, and write access is asked for once
    // before any of them changes.
    Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    switch (direction) {
    case KtDbMLeaderStyle::kDirectionLeft:
        m_textLeftAttachmentType = type;
        markOverride(KtDbMLeader::kOverrideTextLeftAttachment);
        break;
    case KtDbMLeaderStyle::kDirectionRight:
        m_textRightAttachmentType = type;
        markOverride(KtDbMLeader::kOverrideTextRightAttachment);
        break;
    case KtDbMLeaderStyle::kDirectionTop:
        m_textTopAttachmentType = type;
        markOverride(KtDbMLeader::kOverrideTextTopAttachment);
        break;
    case KtDbMLeaderStyle::kDirectionBottom:
        m_textBottomAttachmentType = type;
        markOverride(KtDbMLeader::kOverrideTextBottomAttachment);
        break;
    // An unknown direction is accepted without effect: no member changes, no override is marked
    // and the context data is not touched, yet the result is eOk.
    default:
        return Tavo::eOk;
    }
    (void)setObjectContextTextAttachmentType(currentContextData(), type, direction);
    return Tavo::eOk;
}

KtDbMLeaderStyle::TextAttachmentType
KtDbMLeaderImp::textAttachmentType(KtDbMLeaderStyle::LeaderDirectionType direction) const
{
    assertReadEnabled();
    switch (direction) {
    case KtDbMLeaderStyle::kDirectionLeft:
        return m_textLeftAttachmentType;
    case KtDbMLeaderStyle::kDirectionRight:
        return m_textRightAttachmentType;
    case KtDbMLeaderStyle::kDirectionTop:
        return m_textTopAttachmentType;
    // Bottom and every direction not named above share this answer, so a reader gets a value even
    // for a direction that the setter ignores.
    default:
        return m_textBottomAttachmentType;
    }
}

// The form without a direction stands for the left side alone, for reading as well as for writing.
// Setting through it leaves the right, top and bottom attachments as they were.
Tavo::ErrorStatus KtDbMLeaderImp::setTextAttachmentType(KtDbMLeaderStyle::TextAttachmentType type)
{
    return setTextAttachmentType(type, KtDbMLeaderStyle::kDirectionLeft);
}

KtDbMLeaderStyle::TextAttachmentType KtDbMLeaderImp::textAttachmentType() const
{
    return textAttachmentType(KtDbMLeaderStyle::kDirectionLeft);
}

Tavo::ErrorStatus KtDbMLeaderImp::setTextAngleType(KtDbMLeaderStyle::TextAngleType type)
{
    // The member has to hold the new type before the context is updated, since
    // setObjectContextTextAngleType takes no type and reads m_textAngleType.
    Tavo::ErrorStatus es =
            setOverriddenField(m_textAngleType, type, KtDbMLeader::kOverrideTextAngleType);
    if (es != Tavo::eOk)
        return es;
    (void)setObjectContextTextAngleType(currentContextData());
    return Tavo::eOk;
}

KtDbMLeaderStyle::TextAngleType KtDbMLeaderImp::textAngleType() const
{
    assertReadEnabled();
    return m_textAngleType;
}

Tavo::ErrorStatus KtDbMLeaderImp::setTextAlignmentType(KtDbMLeaderStyle::TextAlignmentType type)
{
    Tavo::ErrorStatus es =
            setOverriddenField(m_textAlignmentType, type, KtDbMLeader::kOverrideTextAlignmentType);
    if (es != Tavo::eOk)
        return es;
    (void)setObjectContextTextAlignmentType(currentContextData(), type);
    return Tavo::eOk;
}

KtDbMLeaderStyle::TextAlignmentType KtDbMLeaderImp::textAlignmentType() const
{
    assertReadEnabled();
    const KtDbMLeaderObjectContextData *context = currentContextData();
    // The context data has precedence over the member. The two can differ: setMText passes an
    // alignment found in the MText to the context through setObjectContextTextAlignmentType, which
    // does not write m_textAlignmentType. The member answers only when there is no context.
    return context ? context->textAlignmentType() : m_textAlignmentType;
}

Tavo::ErrorStatus KtDbMLeaderImp::setTextColor(const KtCmColor &color)
{
    Tavo::ErrorStatus es = setOverriddenField(m_textColor, color, KtDbMLeader::kOverrideTextColor);
    if (es != Tavo::eOk)
        return es;
    const KtDbMLeaderObjectContextData *context = currentContextData();
    if (KtDbMText *mtext = context ? context->mtext() : nullptr)
        (void)mtext->setColor(color);
    return Tavo::eOk;
}

KtCmColor KtDbMLeaderImp::textColor() const
{
    assertReadEnabled();
    return m_textColor;
}

// The context holds the height multiplied by its overall scale: a height of 2.5 at scale 4 is kept
// as 10, and textHeight divides by 4 to give 2.5 again. No member of the multileader is set here,
// so without context data the override is marked but the height itself is kept nowhere.
Tavo::ErrorStatus KtDbMLeaderImp::setTextHeight(double height)
{
    Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    if (KtDbMLeaderObjectContextData *context = currentContextData())
        (void)setObjectContextTextHeight(context->scaleOverAll() * height, context);
    markOverride(KtDbMLeader::kOverrideTextHeight);
    return Tavo::eOk;
}

double KtDbMLeaderImp::textHeight() const
{
    assertReadEnabled();
    // The height is known to the context data alone, so without one the answer is 0, which callers
    // should take as no height rather than as a size.
    const KtDbMLeaderObjectContextData *context = currentContextData();
    if (!context)
        return 0.0;
    const double scale = context->scaleOverAll();
    // A damaged overall scale of 0 gives the held height rather than a division by zero.
    return std::fabs(scale) < kMLeaderContentHeightTol ? context->textHeight()
                                                       : context->textHeight() / scale;
}

Tavo::ErrorStatus KtDbMLeaderImp::setEnableFrameText(bool enable)
{
    Tavo::ErrorStatus es =
            setOverriddenField(m_enableFrameText, enable, KtDbMLeader::kOverrideEnableFrameText);
    if (es != Tavo::eOk)
        return es;
    // Underlined rows end at the frame: their attachment is laid out again.
    KtDbMLeaderObjectContextData *context = currentContextData();
    if (!context)
        return Tavo::eOk;
    // The type given is the one the side already has; the call is made for the layout it brings,
    // not for a change of value. Sides with another attachment are left alone.
    if (context->styleLeftAttachment() == KtDbMLeaderStyle::kAttachAllLinesUnderlined)
        (void)setObjectContextTextAttachmentType(context,
                                                 KtDbMLeaderStyle::kAttachAllLinesUnderlined,
                                                 KtDbMLeaderStyle::kDirectionLeft);
    if (context->styleRightAttachment() == KtDbMLeaderStyle::kAttachAllLinesUnderlined)
        (void)setObjectContextTextAttachmentType(context,
                                                 KtDbMLeaderStyle::kAttachAllLinesUnderlined,
                                                 KtDbMLeaderStyle::kDirectionRight);
    return Tavo::eOk;
}

bool KtDbMLeaderImp::enableFrameText() const
{
    assertReadEnabled();
    return m_enableFrameText;
}

Tavo::ErrorStatus KtDbMLeaderImp::setExtendLeaderToText(bool extend)
{
    return setOverriddenField(m_extendLeaderToText, extend,
                              KtDbMLeader::kOverrideExtendLeaderToText);
}

bool KtDbMLeaderImp::extendLeaderToText() const
{
    assertReadEnabled();
    return m_extendLeaderToText;
}

// ---- block properties ----

KtDbObjectId KtDbMLeaderImp::blockContentId() const
{
    assertReadEnabled();
    return m_blockContentId;
}

Tavo::ErrorStatus KtDbMLeaderImp::setBlockColor(const KtCmColor &color)
{
    Tavo::ErrorStatus es =
            setOverriddenField(m_blockColor, color, KtDbMLeader::kOverrideBlockColor);
    if (es != Tavo::eOk)
        return es;
    const KtDbMLeaderObjectContextData *context = currentContextData();
    if (KtDbBlockReference *block = context ? context->blockRef() : nullptr)
        (void)block->setColor(color);
    return Tavo::eOk;
}

KtCmColor KtDbMLeaderImp::blockColor() const
{
    assertReadEnabled();
    return m_blockColor;
}

// The steps depend on each other. The block is moved first, then the leader lines are fitted to
// it, and the block transform is stored last because it contains the position; stored earlier it
// would describe the place the block has just left. Without a block reference nothing happens.
void KtDbMLeaderImp::relayBlockContent(KtDbMLeaderObjectContextData *context)
{
    KtDbBlockReference *block = context ? context->blockRef() : nullptr;
    if (!block)
        return;
    (void)block->setPosition(recomputePosition(context));
    recomputeMultiLeaderLine(context);
    (void)context->setBlockTransform(block->blockTransform());
}

Tavo::ErrorStatus KtDbMLeaderImp::setBlockScale(const KtGeScale3d &scale)
{
    Tavo::ErrorStatus es =
            setOverriddenField(m_blockScale, scale, KtDbMLeader::kOverrideBlockScale);
    if (es != Tavo::eOk)
        return es;
    // The member keeps the scale as given, while the reference gets it times the overall scale: a
    // block scale of 2 at overall scale 10 is drawn at 20, and blockScale still returns 2. A
    // changed size moves the connection point, so the content is laid out again.
    KtDbMLeaderObjectContextData *context = currentContextData();
    KtDbBlockReference *block = context ? context->blockRef() : nullptr;
    if (!block)
        return Tavo::eOk;
    (void)block->setScaleFactors(scale * context->scaleOverAll());
    relayBlockContent(context);
    return Tavo::eOk;
}

KtGeScale3d KtDbMLeaderImp::blockScale() const
{
    assertReadEnabled();
    return m_blockScale;
}

Tavo::ErrorStatus KtDbMLeaderImp::setBlockRotation(double rotation)
{
    Tavo::ErrorStatus es =
            setOverriddenField(m_blockRotation, rotation, KtDbMLeader::kOverrideBlockRotation);
    if (es != Tavo::eOk)
        return es;
    KtDbMLeaderObjectContextData *context = currentContextData();
    KtDbBlockReference *block = context ? context->blockRef() : nullptr;
    if (!block)
        return Tavo::eOk;
    // m_blockRotation is relative to the axis of the multileader, while the reference wants an
    // angle in its own coordinate system; the offset of the axis is added for the reference only.
    // setBlockContentId forms the same sum for a new reference, and the two must stay alike or the
    // block would turn when its content changes.
    KtGeVector3d axis;
    getAxis(axis);
    (void)block->setRotation(rotation + calcEcsDirNormalReleateVal(axis));
    relayBlockContent(context);
    return Tavo::eOk;
}

double KtDbMLeaderImp::blockRotation() const
{
    assertReadEnabled();
    return m_blockRotation;
}

Tavo::ErrorStatus KtDbMLeaderImp::setBlockConnectionType(KtDbMLeaderStyle::BlockConnectionType type)
{
    Tavo::ErrorStatus es = setOverriddenField(m_blockConnectionType, type,
                                              KtDbMLeader::kOverrideBlockConnectionType);
    if (es != Tavo::eOk)
        return es;
    (void)setObjectContextBlockConnectionType(currentContextData(), type);
    return Tavo::eOk;
}

KtDbMLeaderStyle::BlockConnectionType KtDbMLeaderImp::blockConnectionType() const
{
    assertReadEnabled();
    const KtDbMLeaderObjectContextData *context = currentContextData();
    // As with the text alignment, the context data answers first and the member is the fallback
    // for a multileader without one.
    return context ? context->blockConnectionType() : m_blockConnectionType;
}

// ---- context-level operations ----

Tavo::ErrorStatus KtDbMLeaderImp::setObjectContextTextAngleType(KtDbObjectContextData *data)
{
    (void)assertWriteEnabled(true, true);
    KtDbMLeaderObjectContextData *context = KtDbMLeaderObjectContextData::cast(data);
    KtDbMText *mtext = context ? context->mtext() : nullptr;
    // With block content, or before the context has an MText, there is no direction to set and the
    // call succeeds without effect. setMText may therefore call this only once m_contentType and
    // the MText are in place.
    if (!mtext || m_contentType != KtDbMLeaderStyle::kContentMText)
        return Tavo::eOk;
    KtGeVector3d axis;
    getAxis(axis);
    // Text that runs against the axis starts from the reversed axis. The right-reading test below
    // uses the same reversed vector, so right reading is measured against the way this multileader
    // runs.
    if (m_textDirectionNegative)
        axis.negate();
    KtGeVector3d direction = axis;

    // Following the leader makes sense for one line only, as several lines have no common
    // direction. In the other cases, and for horizontal text, the direction stays that of the
    // axis.
    if (isSingleLeaderLineMTextContent()
        && m_textAngleType != KtDbMLeaderStyle::kTextAngleHorizontal) {
        KtArray<ML_LeaderRoot *> &roots = *context->LeaderRootPtr();
        ML_LeaderRoot *root = roots.isEmpty() ? nullptr : roots.first();
        ML_Leader *line =
                root && !root->leaderLines.isEmpty() ? root->leaderLines.first() : nullptr;
        if (!line)
            return Tavo::eOk;
        KtGePoint3d landing;
        Tavo::ErrorStatus es = line->getLastLeaderPoint(landing);
        if (es != Tavo::eOk)
            return es;
        if (line->points.isEmpty())
            return Tavo::eOk;
        // The direction is taken from the last point of the line to the far end of the dogleg, not
        // to the landing, so it ends where the content begins. If both coincide there is no
        // direction to normalize, and the text keeps the one it has.
        const KtGeVector3d dogleg = root->baseVector * root->doglegLength;
        KtGeVector3d along = (landing + dogleg) - line->points.last();
        if (along.isZeroLength())
            return Tavo::eOk;
        along.normalize();
        // The text follows the last segment: a landing pointing back flips to the other end.
        if (along.dotProduct(root->baseVector) < 0.0) {
            // Moving the landing by two doglegs and reversing the base vector leaves the content
            // end in place. With landing (0,0), dogleg (2,0) and last point (5,0), along is
            // (-1,0); the landing moves to (4,0), the base vector turns to (-1,0), and the dogleg
            // still ends at (2,0).
            root->setLastLeaderPoint(landing + dogleg * 2.0);
            (void)root->setBaseVector(-root->baseVector);
        }
        // Right-reading text must not end up against the axis, so the direction is turned by half
        // a circle when it does. In the example of landing (4,0) and axis (1,0), (-1,0) becomes
        // (1,0) again.
        if (m_textAngleType == KtDbMLeaderStyle::kTextAngleRightReading
            && along.dotProduct(axis) < 0.0)
            along.negate();
        direction = along;
    }

    if (mtext->direction().isEqualTo(direction))
        return Tavo::eOk;
    (void)mtext->setDirection(direction);
    // After a turn the content base is found first and stored as tolerance location; the text
    // location is computed from the context after that. If the base cannot be found the stored one
    // stays and the location is still brought up to date.
    KtGePoint3d base;
    if (recomputeContentPosition(context, base) == Tavo::eOk)
        (void)context->setToleranceLocation(base);
    return mtext->setLocation(recomputeTextLocation(context));
}

Tavo::ErrorStatus
KtDbMLeaderImp::setObjectContextTextAlignmentType(KtDbObjectContextData *data,
                                                  KtDbMLeaderStyle::TextAlignmentType type)
{
    KtDbMLeaderObjectContextData *context = KtDbMLeaderObjectContextData::cast(data);
    if (!context)
        return Tavo::eInvalidContext;
    (void)context->setTextAlignmentType(type);
    // The alignment is shown through the attachment point of the MText. Changing that point alone
    // would shift the text about its location, so the location is computed again right after it.
    if (KtDbMText *mtext = context->mtext()) {
        (void)mtext->setAttachment(mleaderContentAttachmentOf(type));
        (void)mtext->setLocation(recomputeTextLocation(context));
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMLeaderImp::setObjectContextTextHeight(double height,
                                                             KtDbObjectContextData *data)
{
    // height is already in the scale of the context, that is, with the overall scale applied by
    // the caller. setTextHeight multiplies before calling, whereas setMText passes the height of
    // its MText unchanged.
    KtDbMLeaderObjectContextData *context = KtDbMLeaderObjectContextData::cast(data);
    if (!context)
        return Tavo::eOk;
    (void)context->setTextHeight(true, height);
    KtDbMText *mtext = context->mtext();
    // A taller text changes where the content meets its leaders. The order is base, text location,
    // leader lines: the lines are fitted last because they have to end at the content in its new
    // place.
    KtGePoint3d base;
    if (!mtext || recomputeContentPosition(context, base) != Tavo::eOk)
        return Tavo::eOk;
    (void)context->setToleranceLocation(base);
    (void)mtext->setLocation(recomputeTextLocation(context));
    recomputeMultiLeaderLine(context);
    return Tavo::eOk;
}

Tavo::ErrorStatus
KtDbMLeaderImp::setObjectContextBlockConnectionType(KtDbObjectContextData *data,
                                                    KtDbMLeaderStyle::BlockConnectionType type)
{
    KtDbMLeaderObjectContextData *context = KtDbMLeaderObjectContextData::cast(data);
    if (!context)
        return Tavo::eInvalidContext;
    (void)context->setblockConnectionType(type);
    if (KtDbBlockReference *block = context->blockRef()) {
        KtGePoint3d base;
        if (recomputeContentPosition(context, base) == Tavo::eOk)
            (void)context->setToleranceLocation(base);
        (void)block->setPosition(recomputePosition(context));
    }
    // The leader lines are fitted again even without a block reference, after the block has moved
    // if there is one.
    recomputeMultiLeaderLine(context);
    return Tavo::eOk;
}

// Turns the whole arrangement and not just the text: the MText, the doglegs of the left and right
// leader roots, the content base and the plane of the context. direction must be a unit vector in
// that plane, because it is multiplied by dogleg lengths and widths to give points. Roots on the
// top and bottom sides are not changed.
Tavo::ErrorStatus KtDbMLeaderImp::setObjectContextTextDir(KtDbObjectContextData *data,
                                                          const KtGeVector3d &direction)
{
    KtDbMLeaderObjectContextData *context = KtDbMLeaderObjectContextData::cast(data);
    if (!context)
        return Tavo::eNullPtr;
    // The width is measured before the MText is turned. It is used further down as the distance
    // between the left and the right end of the content.
    const double width = calcContentWidth(context);
    if (KtDbMText *mtext = context->mtext())
        (void)mtext->setDirection(direction);

    // The roots are sorted into sides before any base vector changes, since the side is read from
    // the root itself and would come out differently halfway through the turn.
    std::vector<ML_LeaderRoot *> left;
    std::vector<ML_LeaderRoot *> right;
    for (ML_LeaderRoot *root : *context->LeaderRootPtr()) {
        const KtDbMLeaderStyle::LeaderDirectionType side = baseVectorAxisDirectionReleation(root);
        if (side == KtDbMLeaderStyle::kDirectionLeft)
            left.push_back(root);
        else if (side == KtDbMLeaderStyle::kDirectionRight)
            right.push_back(root);
    }
    const bool straight = m_leaderLineType == KtDbMLeaderStyle::kLeaderStraight;
    if (!left.empty()) {
        for (ML_LeaderRoot *root : left) {
            if (!root->hasLastLeaderPoint)
                continue;
            const KtGePoint3d landing = root->lastLeaderPoint;
            const double length = root->doglegLength;
            // The first left root with a landing is the anchor. Take landing (0,0), base vector
            // (1,0), dogleg length 2 and direction (0,1). For straight leaders the landing stays
            // and the content base goes to (0,2). Otherwise the landing moves to (2,-2), so that
            // the turned dogleg still ends at the old point (2,0).
            if (straight)
                (void)context->setToleranceLocation(landing + direction * length);
            else
                root->setLastLeaderPoint(landing + (root->baseVector - direction) * length);
            break;
        }
        // This loop has to follow the anchor, whose computation still needs the old base vector.
        // Left doglegs point along the direction, towards the content.
        for (ML_LeaderRoot *root : left) {
            if (root->hasBaseVector)
                (void)root->setBaseVector(direction);
        }
        // Right doglegs point back at the content, against the direction. Their landings are
        // counted from the content base at the left end: width 10 and dogleg length 2 put a
        // landing 12 along the direction.
        for (ML_LeaderRoot *root : right) {
            if (root->hasBaseVector)
                (void)root->setBaseVector(-direction);
            if (root->hasLastLeaderPoint)
                root->setLastLeaderPoint(context->toleranceLocation()
                                         + direction * (root->doglegLength + width));
        }
    } else if (!right.empty()) {
        for (ML_LeaderRoot *root : right) {
            if (!root->hasLastLeaderPoint)
                continue;
            const KtGePoint3d landing = root->lastLeaderPoint;
            const double length = root->doglegLength;
            // With right roots alone, the anchor is on the far side of the content. For straight
            // leaders the base is found by going back over dogleg and width: a landing at 20 along
            // the direction, length 2 and width 10 give 8.
            if (straight) {
                (void)context->setToleranceLocation(landing - direction * (length + width));
            } else {
                // The new landing is chosen so that the dogleg, once reversed to -direction, ends
                // where the old one did: going back by length from moved gives landing +
                // baseVector * length. The old base vector is needed here, so the loop that
                // replaces it comes later.
                const KtGePoint3d moved = landing + root->baseVector * length + direction * length;
                root->setLastLeaderPoint(moved);
                (void)context->setToleranceLocation(moved - direction * width);
            }
            break;
        }
        for (ML_LeaderRoot *root : right) {
            if (root->hasBaseVector)
                (void)root->setBaseVector(-direction);
        }
    }

    const KtGePlane plane = context->gePlanet();
    KtGePoint3d origin;
    KtGeVector3d xAxis;
    KtGeVector3d yAxis;
    plane.getCoordSystem(origin, xAxis, yAxis);
    // The plane keeps its origin and its normal and turns about them: the new x axis is the text
    // direction, and the y axis is that direction turned a quarter about the normal. For direction
    // (0,1) and normal +z, up becomes (-1,0).
    KtGeVector3d up = direction;
    up.rotateBy(M_PI / 2.0, plane.normal());
    (void)context->setgePlanet(KtGePlane(origin, direction, up));
    return Tavo::eOk;
}

double KtDbMLeaderImp::calcTextHeightWithAdjustFactor(const KtDbObjectContextData *data) const
{
    const KtDbMLeaderObjectContextData *context = KtDbMLeaderObjectContextData::cast(data);
    const KtDbMText *mtext = context ? context->mtext() : nullptr;
    if (!mtext)
        return 0.0;
    // A fifth of the text height is added to the height of the text field: a field of 10 with text
    // height 2.5 gives 10 + 0.5 = 10.5. Without an MText the result is 0.
    return calcMTextFieldHeight(mtext) + 0.2 * mtext->textHeight();
}

// ---- content ----

bool KtDbMLeaderImp::checkBlockContentSuccess(KtDbObjectId block) const
{
    // Depth first over the nested references: a block met again while it is still being
    // walked is a cycle, which drawing, extents and explode would follow for ever. A block met
    // again after its walk (a part shared by two references) was found free already. A nested
    // block that cannot be read draws nothing and is passed over.
    enum class Mark { OnPath, Done };

    // One level of the walk: a block, the blocks it draws, and the index of the next one to look
    // at. Keeping the levels in a vector instead of calling recursively means deep nesting does
    // not use up the call stack.
    struct Frame
    {
        KtDbObjectId block;
        std::vector<KtDbObjectId> nested;
        std::size_t next = 0;
    };

    if (block.isNull())
        return false;
    // The block must not hold this multileader at any depth, or drawing its content would draw the
    // multileader again. The id is handed to each walk so that nested blocks are tested as well.
    const KtDbObjectId self = objectId();
    std::map<KtDbObjectId, Mark> marks;
    std::vector<Frame> path(1);
    path.back().block = block;
    // The outermost block is judged more strictly than nested ones: if it cannot be read it is
    // refused, since it is itself to become the content.
    if (mleaderContentNestedBlocks(block, self, path.back().nested) != MLeaderContentWalk::Free)
        return false;
    marks[block] = Mark::OnPath;
    while (!path.empty()) {
        Frame &top = path.back();
        if (top.next == top.nested.size()) {
            marks[top.block] = Mark::Done;
            path.pop_back();
            continue;
        }
        // next is advanced before the child is walked, so that the walk goes on with the following
        // sibling on its return. The id is copied out because push_back below may move the frames,
        // after which top must not be used.
        const KtDbObjectId child = top.nested[top.next++];
        const auto known = marks.find(child);
        if (known != marks.end()) {
            // If A draws B and B draws A, A is still on the path when it is met again and the
            // content is refused. If A draws B and C and both draw D, D is done by the time C
            // reaches it and is skipped.
            if (known->second == Mark::OnPath)
                return false;
            continue;
        }
        Frame frame;
        frame.block = child;
        const MLeaderContentWalk walk = mleaderContentNestedBlocks(child, self, frame.nested);
        if (walk == MLeaderContentWalk::HoldsSelf)
            return false;
        if (walk == MLeaderContentWalk::Unreadable) {
            // Marking the unreadable block as done keeps it from being opened again for each
            // further reference to it.
            marks[child] = Mark::Done;
            continue;
        }
        marks[child] = Mark::OnPath;
        path.push_back(std::move(frame));
    }
    return true;
}

Tavo::ErrorStatus KtDbMLeaderImp::setMText(const KtDbMText *given)
{
    Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    KtDbMLeaderObjectContextData *context = currentContextData();
    if (!context)
        return Tavo::eNullPtr;

    // Without an MText the style's default one is used; this operation owns that copy.
    std::unique_ptr<KtDbMText> fromStyle;
    const KtDbMText *source = given;
    if (given) {
        markOverride(KtDbMLeader::kOverrideContentType);
        markOverride(KtDbMLeader::kOverrideDefaultMText);
    } else {
        // Text from the style marks no override, so it goes on counting as the style's own; a
        // given MText marks both the content type and the default text as overridden.
        KtDbMLeaderStyle *style = nullptr;
        if (ktdbOpenObjectAs(m_mleaderStyleId, style, KtDb::kForRead) != Tavo::eOk)
            return Tavo::eNullObjectId;
        fromStyle.reset(style->defaultMText());
        (void)style->close();
        if (!fromStyle)
            return Tavo::eInvalidContext;
        // The style's height is unscaled, while heights in the context include the overall scale.
        // Scaling the copy here makes it comparable with the target further down: 2.5 at scale 4
        // becomes 10, and no height override is marked by mistake. A given MText is taken at the
        // height it has.
        if (fromStyle->setTextHeight(fromStyle->textHeight() * context->scaleOverAll())
            != Tavo::eOk)
            return Tavo::eInvalidContext;
        source = fromStyle.get();
    }
    m_contentType = KtDbMLeaderStyle::kContentMText;

    KtDbMText *target = context->mtext();
    if (!target) {
        // A new target starts from the properties of the multileader and its context, not from the
        // source. The comparisons at the end then show which properties of the source really
        // differ. The height is set after the scaling, so the scaling has no part in it. From
        // setMtext on the context holds the object.
        target = new KtDbMText;
        target->setDatabaseDefaults(database());
        (void)target->setNormal(context->gePlanet().normal());
        KtGeVector3d axis;
        getAxis(axis);
        (void)target->setDirection(axis);
        (void)target->setTextStyle(m_textStyleId);
        (void)target->setColor(m_textColor);
        (void)target->setAttachment(mleaderContentAttachmentOf(context->textAlignmentType()));
        (void)target->transformBy(KtGeMatrix3d::scaling(context->scaleOverAll()));
        (void)target->setTextHeight(context->textHeight());
        (void)target->setWidth(source->width());
        (void)context->setMtext(target);
    }

    (void)target->setFlowDirection(source->flowDirection());
    // A different direction turns the leaders and the plane with the text, so it goes through
    // setObjectContextTextDir. The target is already in the context at this point, which that call
    // relies on.
    if (!source->direction().isEqualTo(target->direction()))
        (void)setObjectContextTextDir(context, source->direction());
    (void)target->setLineSpacingFactor(source->lineSpacingFactor());
    (void)target->setLineSpacingStyle(source->lineSpacingStyle());
    short prefix = 0;
    {
        // The alignment prefix is cut off and kept as a number in m_textAlignInIpe, so the target
        // holds plain contents. getContentsWithoutPrefix returns a pointer into contents; the
        // buffer may be freed only after setContents, and by its original address.
        wchar_t *contents = source->contents();
        (void)target->setContents(getContentsWithoutPrefix(contents, prefix));
        void *buffer = contents;
        ktutDelBuffer(buffer);
    }
    m_textAlignInIpe = prefix;
    // From here on a property is copied only if the source can supply it. When a getter fails, the
    // target keeps its value instead of receiving the initial value of the local variable.
    KtCmColor fill;
    if (source->getBackgroundFillColor(fill) == Tavo::eOk)
        (void)target->setBackgroundFillColor(fill);
    double fillScale = 0.0;
    if (source->getBackgroundScaleFactor(fillScale) == Tavo::eOk)
        (void)target->setBackgroundScaleFactor(fillScale);
    KtCmTransparency transparency;
    if (source->getBackgroundTransparency(transparency) == Tavo::eOk)
        (void)target->setBackgroundTransparency(transparency);
    (void)target->setUseBackgroundColor(source->useBackgroundColorOn());
    (void)target->setBackgroundFill(source->backgroundFillOn());
    KtDbMText::ColumnType columns = KtDbMText::kNoColumns;
    if (source->getColumnType(columns) == Tavo::eOk)
        (void)target->setColumnType(columns);
    bool autoHeight = false;
    if (source->getColumnAutoHeight(autoHeight) == Tavo::eOk)
        (void)target->setColumnAutoHeight(autoHeight);
    double columnWidth = 0.0;
    if (source->getColumnWidth(columnWidth) == Tavo::eOk)
        (void)target->setColumnWidth(columnWidth);
    double gutter = 0.0;
    if (source->getColumnGutterWidth(gutter) == Tavo::eOk)
        (void)target->setColumnGutterWidth(gutter);
    bool reversed = false;
    if (source->getColumnFlowReversed(reversed) == Tavo::eOk)
        (void)target->setColumnFlowReversed(reversed);
    int columnCount = 0;
    // The count is set before the heights because each height belongs to a column by index. With a
    // count of 0 the loop does nothing.
    if (source->getColumnCount(columnCount) == Tavo::eOk) {
        (void)target->setColumnCount(columnCount);
        for (int i = 0; i < columnCount; ++i) {
            double columnHeight = 0.0;
            if (source->getColumnHeight(i, columnHeight) == Tavo::eOk)
                (void)target->setColumnHeight(i, columnHeight);
        }
    }
    (void)target->setUseWordBreak(source->useWordBreak());
    (void)target->setHeight(source->height());

    copyTextField(source);

    (void)context->setBlockRef(nullptr);

    // The block reference is gone and the text is filled in, so the layout can be computed for the
    // new content. With a base found, the text is placed, the lines are fitted to it and the angle
    // type is applied, which may turn the text once more.
    KtGePoint3d base;
    if (recomputeContentPosition(context, base) == Tavo::eOk) {
        (void)context->setToleranceLocation(base);
        (void)target->setLocation(recomputeTextLocation(context));
        recomputeMultiLeaderLine(context);
        (void)setObjectContextTextAngleType(context);
    } else {
        (void)target->setLocation(source->location());
        // Without a base from the leaders, the text stays where the source has it. The content
        // base is set back from there by the landing gap along the axis: location (10,0), axis
        // (1,0) and gap 2 give (8,0).
        KtGeVector3d axis;
        getAxis(axis);
        (void)context->setToleranceLocation(source->location() - axis * context->landingGap());
        (void)target->setLocation(recomputeTextLocation(context));
    }

    m_textAttachmentPoint = std::int16_t(source->attachment());
    // The prefix found earlier is used here because it has already been cut from the target. The
    // alignment goes to the context only if it differs, so that an MText agreeing with the
    // multileader leaves no override behind.
    KtDbMLeaderStyle::TextAlignmentType alignment = KtDbMLeaderStyle::kTextAlignLeft;
    if (mleaderContentAlignmentFrom(*source, prefix, alignment)
        && alignment != context->textAlignmentType()) {
        (void)setObjectContextTextAlignmentType(context, alignment);
        markOverride(KtDbMLeader::kOverrideTextAlignmentType);
        markOverride(KtDbMLeader::kOverrideTextSwitchAlignment);
    }
    // Compared with a tolerance, since both heights may come from multiplications by the scale; a
    // rounding difference alone must not mark an override.
    if (std::fabs(source->textHeight() - target->textHeight()) > kMLeaderContentHeightTol) {
        (void)setObjectContextTextHeight(source->textHeight(), context);
        markOverride(KtDbMLeader::kOverrideTextHeight);
    }
    if (source->textStyle() != target->textStyle())
        (void)target->setTextStyle(source->textStyle());
    if (source->color() != target->color())
        (void)target->setColor(source->color());
    (void)target->setWidth(source->width());
    if (m_internalUseFlag)
        (void)target->setVisibility(source->visibility());
    // Underlined rows are laid out last, because alignment, height, style and width of the text
    // have all been able to change above and the rows depend on them.
    if (context->styleLeftAttachment() == KtDbMLeaderStyle::kAttachAllLinesUnderlined)
        (void)setObjectContextTextAttachmentType(context,
                                                 KtDbMLeaderStyle::kAttachAllLinesUnderlined,
                                                 KtDbMLeaderStyle::kDirectionLeft);
    if (context->styleRightAttachment() == KtDbMLeaderStyle::kAttachAllLinesUnderlined)
        (void)setObjectContextTextAttachmentType(context,
                                                 KtDbMLeaderStyle::kAttachAllLinesUnderlined,
                                                 KtDbMLeaderStyle::kDirectionRight);
    return Tavo::eOk;
}

// The field is kept on the multileader itself, not on the MText in the context. The old one is
// removed before looking for a new one, so text without a field leaves none behind that could
// belong to earlier contents.
void KtDbMLeaderImp::copyTextField(const KtDbMText *source)
{
    KtDbObject *self = facade();
    (void)self->removeField(L"TEXT");
    KtDbField *field = nullptr;
    if (source->getField(L"TEXT", field, KtDb::kForRead) != Tavo::eOk || !field)
        return;
    auto *copy = new KtDbField;
    const Tavo::ErrorStatus copied = ktdbCopyField(field, copy);
    (void)field->close();
    // Once setField has succeeded the copy belongs to the multileader and is only closed; before
    // that it is still owned here and has to be discarded.
    KtDbObjectId copyId;
    if (copied != Tavo::eOk || self->setField(L"TEXT", copy, copyId) != Tavo::eOk) {
        // A field that cannot be taken over is dropped; the text keeps its contents.
        ktdbDiscardNewObject(copy);
        return;
    }
    (void)copy->close();
}

Tavo::ErrorStatus KtDbMLeaderImp::setBlockContentId(KtDbObjectId block)
{
    Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    // A null id asks for the block of the style. The flag remembers this, because block is
    // replaced below and overrides are marked for a block given by the caller only.
    const bool given = !block.isNull();
    if (!given) {
        KtDbMLeaderStyle *style = nullptr;
        if (ktdbOpenObjectAs(m_mleaderStyleId, style, KtDb::kForRead) != Tavo::eOk)
            return Tavo::eNullObjectId;
        block = style->blockId();
        (void)style->close();
        if (block.isNull())
            return Tavo::eInvalidContext;
    }
    // The check comes before the first change to the multileader, so a refused block leaves
    // content type, context and block id as they were.
    if (!checkBlockContentSuccess(block))
        return Tavo::eInvalidObjectId;
    m_contentType = KtDbMLeaderStyle::kContentBlock;

    KtDbMLeaderObjectContextData *context = currentContextData();
    if (context) {
        KtDbBlockReference *reference = context->blockRef();
        bool placed = true;
        if (reference) {
            (void)reference->setBlockTableRecord(block);
        } else {
            // A new reference is made at the origin and moved into place below, once the context
            // holds it and the position can be computed. An existing reference is pointed at the
            // new block instead and keeps its other properties.
            KtGeVector3d axis;
            getAxis(axis);
            reference = recomputeBlockReference(block, KtGePoint3d::kOrigin,
                                                m_blockScale * context->scaleOverAll(),
                                                m_blockRotation + calcEcsDirNormalReleateVal(axis),
                                                static_cast<KtDbEntity *>(facade()));
            if (reference)
                (void)context->setBlockRef(reference);
            else
                placed = false;
        }
        // The MText is given up only when there is a reference to take its place.
        if (placed) {
            (void)context->setMtext(nullptr);
            KtGePoint3d base;
            if (recomputeContentPosition(context, base) == Tavo::eOk) {
                (void)context->setToleranceLocation(base);
                (void)reference->setPosition(recomputePosition(context));
                recomputeMultiLeaderLine(context);
            } else {
                // Without a base from the leaders, the block is measured and the end that comes
                // first along the axis becomes the base: for a = (5,0), b = (0,0) and axis (1,0)
                // the product is -5, so b is taken. If it cannot be measured the reference is
                // removed again.
                KtGePoint3d a;
                KtGePoint3d b;
                if (calcBlockReferenceWidth(a, b, context, false) != Tavo::eOk) {
                    (void)context->setBlockRef(nullptr);
                    placed = false;
                } else {
                    KtGeVector3d axis;
                    getAxis(axis);
                    (void)context->setToleranceLocation((b - a).dotProduct(axis) >= 0.0 ? a : b);
                    (void)reference->setPosition(recomputePosition(context));
                }
            }
        }
        // The transform is stored after the reference has reached its final position.
        // getBlockAttributeValue falls back on this stored transform when the context has no
        // reference.
        if (placed) {
            (void)context->setBlockTransform(context->blockRef()->blockTransform());
            if (given) {
                markOverride(KtDbMLeader::kOverrideContentType);
                markOverride(KtDbMLeader::kOverrideBlockContentId);
            }
        }
    }

    // The multileader hears its content block change; the block it had before no longer tells.
    if (database()) {
        KtDbBlockTableRecord *record = nullptr;
        if (ktdbOpenObjectAs(block, record, KtDb::kForWrite) == Tavo::eOk) {
            (void)record->close();
            if (!m_blockContentId.isNull() && m_blockContentId != block) {
                KtDbObject *previous = nullptr;
                if (ktdbOpenKtDbObject(previous, m_blockContentId, KtDb::kForWrite) == Tavo::eOk) {
                    (void)previous->removePersistentReactor(objectId());
                    (void)previous->close();
                }
            }
        }
    }
    // The member is replaced only now, as the steps above still need the id of the earlier block.
    m_blockContentId = block;
    setBlockRefAttributes();
    // The type and the block id of the multileader are set by now in either case; the status tells
    // whether the context also has a reference that draws the block.
    return context && context->blockRef() ? Tavo::eOk : Tavo::eInvalidObjectId;
}

// ---- attribute values of block content ----

Tavo::ErrorStatus
KtDbMLeaderImp::findContentAttributeDefinition(KtDbObjectId attdefId,
                                               KtDbAttributeDefinition *&definition) const
{
    // On success the definition is returned open for read and the caller has to close it; record
    // and iterator are released here.
    definition = nullptr;
    KtDbBlockTableRecord *record = nullptr;
    Tavo::ErrorStatus es = ktdbOpenObjectAs(m_blockContentId, record, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    if (!record->hasAttributeDefinitions()) {
        (void)record->close();
        return Tavo::eKeyNotFound;
    }
    KtDbBlockTableRecordIterator *iterator = nullptr;
    es = record->newIterator(iterator);
    if (es != Tavo::eOk || !iterator) {
        (void)record->close();
        return es != Tavo::eOk ? es : Tavo::eKeyNotFound;
    }
    // The block is searched instead of opening attdefId directly, so that a definition belonging
    // to some other block is reported as eKeyNotFound.
    for (iterator->start(); !iterator->done(); iterator->step()) {
        KtDbObjectId id;
        if (iterator->getEntityId(id) != Tavo::eOk || id != attdefId)
            continue;
        (void)ktdbOpenObjectAs(id, definition, KtDb::kForRead);
        break;
    }
    delete iterator;
    (void)record->close();
    return definition ? Tavo::eOk : Tavo::eKeyNotFound;
}

// The label remains part of m_blockLabels; callers change it in place and must not delete it. Null
// means that no value was set for the definition and its own default text applies.
ML_Label *KtDbMLeaderImp::blockLabelOf(KtDbObjectId attdefId) const
{
    if (attdefId.isNull())
        return nullptr;
    for (ML_Label *label : m_blockLabels) {
        if (label && label->attDefId == attdefId)
            return label;
    }
    return nullptr;
}

Tavo::ErrorStatus KtDbMLeaderImp::getBlockAttributeValue(KtDbObjectId attdefId,
                                                         KtDbAttribute *&attribute) const
{
    assertReadEnabled();
    if (attdefId.isNull())
        return Tavo::eInvalidInput;
    const KtDbMLeaderObjectContextData *context = currentContextData();
    if (!context)
        return Tavo::eInvalidContext;
    KtDbAttributeDefinition *definition = nullptr;
    Tavo::ErrorStatus es = findContentAttributeDefinition(attdefId, definition);
    if (es != Tavo::eOk)
        return es;
    // The new attribute belongs to the caller, who receives it only at the very end; every error
    // return comes before it is made, so none of them has to delete it. It starts as a copy of the
    // definition in the place of the block, and a label, if there is one, replaces the text.
    auto *made = new KtDbAttribute;
    const KtDbBlockReference *reference = context->blockRef();
    const KtGeMatrix3d transform =
            reference ? reference->blockTransform() : context->blockTransform();
    (void)made->setAttributeFromBlock(definition, transform);
    const ML_Label *label = blockLabelOf(attdefId);
    if (label)
        (void)made->setTextString(label->text ? label->text : L"");
    (void)made->adjustAlignment(definition->database());
    (void)definition->close();

    if (made->isMTextAttribute()) {
        // The MText obtained here is changed, put back with setMTextAttribute and then deleted;
        // without being put back, the changes would be lost with it. Width and contents are
        // replaced only when a label holds a value.
        if (KtDbMText *mtext = made->getMTextAttribute()) {
            (void)mtext->transformBy(transform);
            if (label) {
                (void)mtext->setWidth(label->width);
                (void)mtext->setContents(label->text ? label->text : L"");
            }
            (void)mtext->setNormal(context->gePlanet().normal());
            (void)made->setMTextAttribute(mtext);
            delete mtext;
        }
    }

    if (label) {
        // The multileader keeps the field under a key made from the label index, while the
        // attribute expects it under TEXT. A copy is given to the attribute, so the one stored in
        // the multileader stays where it is.
        KtDbField *field = nullptr;
        const std::wstring key = mleaderContentAttFieldKey(label->uiIndex);
        if (facade()->getField(key.c_str(), field, KtDb::kForRead) == Tavo::eOk && field) {
            auto *copy = new KtDbField;
            const Tavo::ErrorStatus copied = ktdbCopyField(field, copy);
            (void)field->close();
            KtDbObjectId copyId;
            if (copied != Tavo::eOk || made->setField(L"TEXT", copy, copyId) != Tavo::eOk)
                ktdbDiscardNewObject(copy);
            else
                (void)copy->close();
        }
    }
    attribute = made;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMLeaderImp::getBlockAttributeValue(KtDbObjectId attdefId,
                                                         wchar_t *&value) const
{
    assertReadEnabled();
    if (attdefId.isNull())
        return Tavo::eInvalidInput;
    // A stored value answers without opening the block. Either way the caller receives a string of
    // its own to free; a label without text gives an empty string, not a null pointer.
    if (const ML_Label *label = blockLabelOf(attdefId))
        return ktutNewString(label->text ? label->text : L"", value);
    KtDbAttributeDefinition *definition = nullptr;
    const Tavo::ErrorStatus es = findContentAttributeDefinition(attdefId, definition);
    if (es != Tavo::eOk)
        return es;
    value = definition->textString();
    (void)definition->close();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMLeaderImp::setBlockAttributeValue(KtDbObjectId attdefId,
                                                         const KtDbAttribute *attribute)
{
    Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    if (!attribute || attdefId.isNull())
        return Tavo::eInvalidInput;
    const KtDbMText *mtext = nullptr;
    if (attribute->isMTextAttribute()) {
        mtext = attribute->getMTextAttributeConst();
        if (!mtext)
            return Tavo::eNullEntityPointer;
    }
    // The text is a buffer owned by this function and is freed on both paths below, after its
    // contents have gone into the label. Width matters only for multiline attributes and is 0 for
    // the others.
    wchar_t *text = mtext ? mtext->contents() : attribute->textString();
    const double width = mtext ? mtext->width() : 0.0;

    ML_Label *label = blockLabelOf(attdefId);
    if (label) {
        (void)ktutUpdString(text, label->text);
        label->width = width;
    } else {
        int index = 0;
        KtDbObjectId found = attdefId;
        // Without a label the definition must be found in the content block, which also yields the
        // index for the new label. An id not found there is ignored with eOk and no label is made.
        if (!findAttributeDefiniton(m_blockContentId, found, index, true)) {
            void *buffer = text;
            ktutDelBuffer(buffer);
            return Tavo::eOk;
        }
        label = new ML_Label;
        label->uiIndex = short(index);
        label->attDefId = attdefId;
        (void)ktutNewString(text ? text : L"", label->text);
        label->width = width;
        m_blockLabels.append(label);
    }
    void *buffer = text;
    ktutDelBuffer(buffer);

    // The key comes from the label and not from index, which is unknown when the label existed
    // already. The old field under this key goes first, so a value without a field does not keep
    // the one before it.
    const std::wstring key = mleaderContentAttFieldKey(label->uiIndex);
    (void)facade()->removeField(key.c_str());
    const KtDbObject *holder = mtext ? static_cast<const KtDbObject *>(mtext) : attribute;
    KtDbObjectId fieldId;
    // No field id means plain text, and the work is done. An id whose field cannot be opened is
    // reported as an error, although the text itself is already in the label by then.
    if (holder->getField(L"TEXT", fieldId) != Tavo::eOk)
        return Tavo::eOk;
    KtDbField *field = nullptr;
    if (holder->getField(L"TEXT", field, KtDb::kForRead) != Tavo::eOk || !field)
        return Tavo::eNullEntityPointer;
    auto *copy = new KtDbField;
    const Tavo::ErrorStatus copied = ktdbCopyField(field, copy);
    (void)field->close();
    KtDbObjectId copyId;
    if (copied != Tavo::eOk || facade()->setField(key.c_str(), copy, copyId) != Tavo::eOk) {
        // A field that cannot be stored is dropped and the call still succeeds, since the label
        // holds the text as it was when the value was set.
        ktdbDiscardNewObject(copy);
        return Tavo::eOk;
    }
    (void)copy->close();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMLeaderImp::setBlockAttributeValue(KtDbObjectId attdefId,
                                                         const wchar_t *value)
{
    Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    if (ML_Label *label = blockLabelOf(attdefId))
        return ktutUpdString(value, label->text);
    int index = 0;
    KtDbObjectId found = attdefId;
    // The null test comes first and keeps a null id from being looked up. As in the other form, an
    // id that is not found adds no label and returns eOk.
    if (attdefId.isNull() || !findAttributeDefiniton(m_blockContentId, found, index, true))
        return Tavo::eOk;
    auto *label = new ML_Label;
    label->uiIndex = short(index);
    label->attDefId = attdefId;
    (void)ktutNewString(value ? value : L"", label->text);
    // From here the list holds the label, and the next call for this definition finds it through
    // blockLabelOf and updates its text in place.
    m_blockLabels.append(label);
    return Tavo::eOk;
}
