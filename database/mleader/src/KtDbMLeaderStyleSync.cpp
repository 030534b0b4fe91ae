// A multileader following its style: synchronisation, overrides, scale, the switch of leaders
// between the sides of the content, the text attachment direction, notifications and posting.

#include "KtDbBlockReference.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDimAssoc.h"
#include "KtDbExtents.h"
#include "KtDbField.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbMLeaderImp.h"
#include "KtDbMLeaderObjectContextDataImp.h"
#include "KtDbMLeaderStyle.h"
#include "KtDbMText.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbPointRef.h"
#include "KtDbRegAppTable.h"
#include "KtDbRegAppTableRecord.h"
#include "KtDbSystemInternals.h"
#include "KtRxModuleGlobal.h"
#include "TavoResBuf.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Absolute tolerance, not a relative one. A scale whose magnitude is below it counts as zero, and
// an overall scale within it of 1 counts as 1.
constexpr double kMLeaderSyncTol = 1e-10;
constexpr const wchar_t *kMLeaderSyncVersionApp = L"ACAD_MLEADERVER";

// The enum value is used as the bit position in m_overrideFlags, so a value of 3 gives the mask 8.
// Values must stay below 32, because a wider shift of a 32-bit unsigned is undefined.
std::uint32_t mleaderSyncBit(KtDbMLeader::PropertyOverrideType type)
{
    return 1u << static_cast<unsigned>(type);
}

/// Closes the style when it goes out of scope.
struct MLeaderSyncStyle
{
    // Stays null until open succeeds, and the destructor relies on that to decide whether there is
    // anything to close.
    KtDbMLeaderStyle *style = nullptr;

    Tavo::ErrorStatus open(KtDbObjectId id) { return ktdbOpenObjectAs(id, style, KtDb::kForRead); }

    // Closing here covers the early returns of the callers, which therefore must not close the
    // style themselves or keep the pointer beyond the scope.
    ~MLeaderSyncStyle()
    {
        if (style)
            (void)style->close();
    }
};

} // namespace

// ---- Synchronisation ------------------------------------------------------------------------

Tavo::ErrorStatus KtDbMLeaderImp::syncMLeaderStyleData(bool clearOverrides)
{
    // Copies from the style each property whose override bit is clear and leaves the others at
    // their local values. Plain members are assigned directly. Where a setter does the work, the
    // bit is usually cleared right after it, so that the property goes on following the style
    // whatever the setter did to the flags.
    Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    KtDbMLeaderObjectContextData *context = currentContextData();
    if (!context)
        return Tavo::eNullPtr;
    MLeaderSyncStyle opened;
    es = opened.open(m_mleaderStyleId);
    if (es != Tavo::eOk)
        return es;
    const KtDbMLeaderStyle *style = opened.style;

    // Has to come before the first follows test. With every bit dropped here, the whole style is
    // applied below; with false, the existing overrides survive.
    if (clearOverrides)
        m_overrideFlags = 0;
    // Reads the flags at the moment of the call, not a snapshot, so a bit set or cleared by an
    // earlier step affects the tests that come after it.
    auto follows = [this](KtDbMLeader::PropertyOverrideType type) {
        return (m_overrideFlags & mleaderSyncBit(type)) == 0;
    };
    auto clear = [this](KtDbMLeader::PropertyOverrideType type) {
        m_overrideFlags &= ~mleaderSyncBit(type);
    };

    // The setter pattern used throughout: call the setter, then clear the bit. Without the clear,
    // a setter that marks an override would make the next synchronisation skip this property.
    if (follows(KtDbMLeader::kOverrideLeaderLineType)) {
        (void)setLeaderLineType(style->leaderLineType());
        clear(KtDbMLeader::kOverrideLeaderLineType);
    }
    if (follows(KtDbMLeader::kOverrideLeaderLineColor))
        m_leaderLineColor = style->leaderLineColor();
    if (follows(KtDbMLeader::kOverrideLeaderLineTypeId))
        m_leaderLineTypeId = style->leaderLineTypeId();
    if (follows(KtDbMLeader::kOverrideLeaderLineWeight))
        m_leaderLineWeight = style->leaderLineWeight();
    if (follows(KtDbMLeader::kOverrideEnableLanding))
        m_enableLanding = style->enableLanding();
    if (follows(KtDbMLeader::kOverrideLandingGap)) {
        (void)setLandingGap(style->landingGap());
        clear(KtDbMLeader::kOverrideLandingGap);
    }
    if (follows(KtDbMLeader::kOverrideEnableDogleg)) {
        (void)setEnableDogleg(style->enableDogleg());
        clear(KtDbMLeader::kOverrideEnableDogleg);
    }
    if (follows(KtDbMLeader::kOverrideDoglegLength)) {
        (void)setDoglegLength(style->doglegLength());
        clear(KtDbMLeader::kOverrideDoglegLength);
    }
    if (follows(KtDbMLeader::kOverrideArrowSymbolId))
        m_arrowSymbolId = style->arrowSymbolId();
    if (follows(KtDbMLeader::kOverrideArrowSize)) {
        (void)setArrowSize(style->arrowSize());
        clear(KtDbMLeader::kOverrideArrowSize);
    }

    // The content is exchanged only inside a database and only when the type really changes. The
    // comparison must therefore run before m_contentType is overwritten below.
    if (follows(KtDbMLeader::kOverrideContentType)) {
        const KtDbMLeaderStyle::ContentType type = style->contentType();
        if (database() && type != m_contentType) {
            // The new type alone is not enough to touch the content: the text or the block must
            // itself still follow the style, otherwise the local content stays and only the type
            // is updated.
            if (type == KtDbMLeaderStyle::kContentMText
                && follows(KtDbMLeader::kOverrideDefaultMText)) {
                (void)setMText(nullptr);
            } else if (type == KtDbMLeaderStyle::kContentBlock
                       && follows(KtDbMLeader::kOverrideBlockContentId)) {
                (void)setBlockContentId(style->blockId());
                // Both bits are cleared because one call settles the type and the block together.
                // The later block step tests the block bit again and would be skipped if it were
                // left set.
                clear(KtDbMLeader::kOverrideContentType);
                clear(KtDbMLeader::kOverrideBlockContentId);
            }
        }
        m_contentType = type;
        clear(KtDbMLeader::kOverrideContentType);
    }
    if (follows(KtDbMLeader::kOverrideTextStyleId)) {
        (void)setTextStyleId(style->textStyleId());
        clear(KtDbMLeader::kOverrideTextStyleId);
    }

    // The member is assigned directly instead of through setTextAttachmentDirection, which would
    // mark an override. It must be set before the call, since autoSwitchDogleg, reached from
    // there, reads the member and not the argument.
    if (follows(KtDbMLeader::kOverrideTextAttachmentDirection)) {
        m_textAttachmentDirection = style->textAttachmentDirection();
        (void)syncCtxDataToMLeaderline(context, m_textAttachmentDirection);
    }

    // Ties together the three things that differ from one side of the text to the next, so that
    // one loop can handle the four attachments.
    struct Side
    {
        KtDbMLeader::PropertyOverrideType bit;
        KtDbMLeaderStyle::LeaderDirectionType side;
        // A pointer to member, so the table can be static and shared by all multileaders; the
        // object is supplied in the loop.
        KtDbMLeaderStyle::TextAttachmentType KtDbMLeaderImp::*member;
    };

    static const Side kSides[] = {
            {KtDbMLeader::kOverrideTextTopAttachment, KtDbMLeaderStyle::kDirectionTop,
             &KtDbMLeaderImp::m_textTopAttachmentType},
            {KtDbMLeader::kOverrideTextBottomAttachment, KtDbMLeaderStyle::kDirectionBottom,
             &KtDbMLeaderImp::m_textBottomAttachmentType},
            {KtDbMLeader::kOverrideTextLeftAttachment, KtDbMLeaderStyle::kDirectionLeft,
             &KtDbMLeaderImp::m_textLeftAttachmentType},
            {KtDbMLeader::kOverrideTextRightAttachment, KtDbMLeaderStyle::kDirectionRight,
             &KtDbMLeaderImp::m_textRightAttachmentType},
    };
    for (const Side &side : kSides) {
        if (!follows(side.bit))
            continue;
        // The value goes to the member and then to the context, so the two agree. Sides with an
        // override keep both values.
        this->*side.member = style->textAttachmentType(side.side);
        (void)setObjectContextTextAttachmentType(context, this->*side.member, side.side);
    }

    if (follows(KtDbMLeader::kOverrideTextAngleType)) {
        (void)setTextAngleType(style->textAngleType());
        clear(KtDbMLeader::kOverrideTextAngleType);
    }
    // No member is written here: the alignment lives in the context data, which is also where
    // getOverridedMLeaderStyle reads it back.
    if (follows(KtDbMLeader::kOverrideTextAlignmentType))
        (void)setObjectContextTextAlignmentType(context, style->textAlignmentType());
    if (follows(KtDbMLeader::kOverrideTextColor)) {
        (void)setTextColor(style->textColor());
        clear(KtDbMLeader::kOverrideTextColor);
    }
    // The context receives the height already multiplied by its overall scale. A style height of
    // 2.5 at an overall scale of 4 is passed as 10. If the scale step at the end then goes from 4
    // to 2, the ratio 0.5 turns 10 into 5, which is again 2.5 times the scale.
    if (follows(KtDbMLeader::kOverrideTextHeight))
        (void)setObjectContextTextHeight(style->textHeight() * context->scaleOverAll(), context);
    if (follows(KtDbMLeader::kOverrideEnableFrameText)) {
        (void)setEnableFrameText(style->enableFrameText());
        clear(KtDbMLeader::kOverrideEnableFrameText);
    }

    // Runs only when the context holds a text. When the style's content is not text, the text is
    // taken out of the context directly, without going through setMText.
    if (follows(KtDbMLeader::kOverrideDefaultMText) && context->mtext()) {
        if (style->contentType() == KtDbMLeaderStyle::kContentMText)
            (void)setMText(nullptr);
        else
            (void)context->setMtext(nullptr);
    }
    // Runs only when the context holds a block reference. A style with a block and block content
    // replaces it; in the other cases the reference is dropped.
    if (follows(KtDbMLeader::kOverrideBlockContentId) && context->blockRef()) {
        const KtDbObjectId block = style->blockId();
        if (!block.isNull() && style->contentType() == KtDbMLeaderStyle::kContentBlock) {
            (void)setBlockContentId(block);
            clear(KtDbMLeader::kOverrideContentType);
            clear(KtDbMLeader::kOverrideBlockContentId);
        } else {
            // The id is stored even when it is null, so that it matches the style. A null id also
            // makes modified ignore block notifications.
            m_blockContentId = block;
            (void)context->setBlockRef(nullptr);
        }
    }

    if (follows(KtDbMLeader::kOverrideBlockColor)) {
        (void)setBlockColor(style->blockColor());
        clear(KtDbMLeader::kOverrideBlockColor);
    }
    if (follows(KtDbMLeader::kOverrideBlockScale)) {
        (void)setBlockScale(style->blockScale());
        clear(KtDbMLeader::kOverrideBlockScale);
    }
    if (follows(KtDbMLeader::kOverrideBlockRotation)) {
        (void)setBlockRotation(style->blockRotation());
        clear(KtDbMLeader::kOverrideBlockRotation);
    }
    // Order matters: the connection type decides where the content is joined, so it is stored
    // first, then the block is positioned, and the leader lines are recomputed last against the
    // final position.
    if (follows(KtDbMLeader::kOverrideBlockConnectionType)) {
        m_blockConnectionType = style->blockConnectionType();
        (void)context->setblockConnectionType(m_blockConnectionType);
        if (KtDbBlockReference *reference = context->blockRef())
            (void)reference->setPosition(recomputePosition(context));
        recomputeMultiLeaderLine(context);
    }

    // Comes last because updateContentScale2 multiplies the sizes already in the context by the
    // ratio of new to old scale. Sizes written after it would miss that change.
    if (follows(KtDbMLeader::kOverrideScale)) {
        double scale = style->annotative() ? 1.0 : style->scale();
        // An annotative style counts as 1, and so does a scale that is zero or negative: both 0
        // and -2 become 1. This keeps a zero from becoming the divisor of the next rescaling.
        if (std::fabs(scale) < kMLeaderSyncTol || scale < 0.0)
            scale = 1.0;
        // Assigned directly, since setScale would mark the scale as overridden.
        m_scale = scale;
        (void)updateContentScale2(scale, context);
        clear(KtDbMLeader::kOverrideScale);
    }
    // Results of the individual setters are dropped, so success means that the style was read and
    // every step was tried, not that each property was accepted.
    return Tavo::eOk;
}

// ---- Change of style ------------------------------------------------------------------------

Tavo::ErrorStatus KtDbMLeaderImp::setMLeaderStyle(KtDbObjectId styleId)
{
    // Moves the reactor from the old style to the new one, stores the id, rescales the content and
    // then synchronises, keeping the overrides.
    Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    KtDbObject *self = facade();
    // The reactor is registered by object id, so this part is done only for a multileader that is
    // in a database. Outside one, just the id is changed.
    if (database()) {
        KtDbMLeaderStyle *next = nullptr;
        // The new style is opened before anything is altered. If that fails, the old id and the
        // old reactor are still in place, and the caller gets eInvalidOpenState whatever the cause
        // was.
        if (ktdbOpenObjectAs(styleId, next, KtDb::kForWrite) != Tavo::eOk || !next)
            return Tavo::eInvalidOpenState;
        // Setting the same style again leaves its reactor as it is, but the rescaling and
        // synchronisation below still run.
        if (styleId != m_mleaderStyleId) {
            KtDbMLeaderStyle *current = nullptr;
            // An old style that cannot be opened does not stop the change: its reactor is skipped
            // and the new style still receives one.
            if (ktdbOpenObjectAs(m_mleaderStyleId, current, KtDb::kForWrite) == Tavo::eOk
                && current) {
                (void)current->removePersistentReactor(self->objectId());
                (void)current->close();
            }
            next->addPersistentReactor(self->objectId());
        }
        (void)next->close();
    }
    m_mleaderStyleId = styleId;

    // The write-opened pointer is closed by now, so the style is opened again, this time for read.
    // If that fails the scaling is skipped, and the synchronisation at the end attempts its own
    // open and returns the error.
    KtDbMLeaderStyle *style = nullptr;
    if (ktdbOpenObjectAs(styleId, style, KtDb::kForRead) == Tavo::eOk && style) {
        // Copied out first because the style is closed before the value is used.
        const bool annotative = style->annotative();
        (void)style->close();
        m_enableAnnotationScale = annotative;
        KtDbMLeaderObjectContextData *context = currentContextData();
        if (annotative) {
            double scale = 1.0;
            // The context's own scale is applied only if its overall scale differs from 1. At an
            // overall scale of exactly 1 the content keeps its size here.
            if (context && context->getScale(scale) == Tavo::eOk
                && std::fabs(context->scaleOverAll() - 1.0) > kMLeaderSyncTol)
                (void)updateContentScale2(scale, context);
        } else {
            (void)updateContentScale2(m_scale, context);
        }
    }
    // The flags are kept, so local overrides carry over to the new style.
    return syncMLeaderStyleData(false);
}

KtDbObjectId KtDbMLeaderImp::MLeaderStyle() const
{
    assertReadEnabled();
    return m_mleaderStyleId;
}

// ---- The style with the multileader's overrides ----------------------------------------------

Tavo::ErrorStatus KtDbMLeaderImp::getOverridedMLeaderStyle(KtDbMLeaderStyle &target)
{
    // Starts the target as a copy of the style and then writes over it each listed property whose
    // override bit is set. The target belongs to the caller; the multileader and its style are not
    // changed.
    assertReadEnabled();
    KtDbMLeaderObjectContextData *context = currentContextData();
    if (!context)
        return Tavo::eNullPtr;
    MLeaderSyncStyle opened;
    const Tavo::ErrorStatus es = opened.open(m_mleaderStyleId);
    if (es != Tavo::eOk)
        return es;
    (void)target.copyFrom(opened.style);

    // The inverse of the follows test in syncMLeaderStyleData: true where the multileader's own
    // value wins.
    auto set = [this](KtDbMLeader::PropertyOverrideType type) {
        return (m_overrideFlags & mleaderSyncBit(type)) != 0;
    };
    if (set(KtDbMLeader::kOverrideLeaderLineType))
        (void)target.setLeaderLineType(m_leaderLineType);
    if (set(KtDbMLeader::kOverrideLeaderLineColor))
        (void)target.setLeaderLineColor(m_leaderLineColor);
    if (set(KtDbMLeader::kOverrideLeaderLineTypeId))
        (void)target.setLeaderLineTypeId(m_leaderLineTypeId);
    if (set(KtDbMLeader::kOverrideLeaderLineWeight))
        (void)target.setLeaderLineWeight(m_leaderLineWeight);
    if (set(KtDbMLeader::kOverrideEnableLanding))
        (void)target.setEnableLanding(m_enableLanding);
    // Some values are read from the current context and not from members, because the context is
    // where the rescaling and the attachment updates store them.
    if (set(KtDbMLeader::kOverrideLandingGap))
        (void)target.setLandingGap(context->landingGap());
    if (set(KtDbMLeader::kOverrideEnableDogleg))
        (void)target.setEnableDogleg(isDoglegEnabled());
    if (set(KtDbMLeader::kOverrideDoglegLength))
        (void)target.setDoglegLength(doglegLength());
    if (set(KtDbMLeader::kOverrideArrowSymbolId))
        (void)target.setArrowSymbolId(m_arrowSymbolId);
    if (set(KtDbMLeader::kOverrideArrowSize))
        (void)target.setArrowSize(arrowSize());
    if (set(KtDbMLeader::kOverrideContentType))
        (void)target.setContentType(m_contentType);
    if (set(KtDbMLeader::kOverrideTextStyleId))
        (void)target.setTextStyleId(m_textStyleId);
    if (set(KtDbMLeader::kOverrideTextLeftAttachment))
        (void)target.setTextAttachmentType(context->styleLeftAttachment(),
                                           KtDbMLeaderStyle::kDirectionLeft);
    if (set(KtDbMLeader::kOverrideTextRightAttachment))
        (void)target.setTextAttachmentType(context->styleRightAttachment(),
                                           KtDbMLeaderStyle::kDirectionRight);
    if (set(KtDbMLeader::kOverrideTextAngleType))
        (void)target.setTextAngleType(m_textAngleType);
    if (set(KtDbMLeader::kOverrideTextAlignmentType))
        (void)target.setTextAlignmentType(context->textAlignmentType());
    if (set(KtDbMLeader::kOverrideTextColor))
        (void)target.setTextColor(m_textColor);
    if (set(KtDbMLeader::kOverrideTextHeight))
        (void)target.setTextHeight(context->textHeight());
    if (set(KtDbMLeader::kOverrideEnableFrameText))
        (void)target.setEnableFrameText(m_enableFrameText);
    // The bit alone is not enough: without a text in the context, the default text copied from the
    // style stays in the target.
    if (set(KtDbMLeader::kOverrideDefaultMText) && context->mtext())
        (void)target.setDefaultMText(context->mtext());
    if (set(KtDbMLeader::kOverrideTextAttachmentDirection))
        (void)target.setTextAttachmentDirection(textAttachmentDirection());
    if (set(KtDbMLeader::kOverrideTextTopAttachment))
        (void)target.setTextAttachmentType(context->styleTopAttachment(),
                                           KtDbMLeaderStyle::kDirectionTop);
    if (set(KtDbMLeader::kOverrideTextBottomAttachment))
        (void)target.setTextAttachmentType(context->styleBottomAttachment(),
                                           KtDbMLeaderStyle::kDirectionBottom);
    if (set(KtDbMLeader::kOverrideExtendLeaderToText))
        (void)target.setExtendLeaderToText(m_extendLeaderToText);
    // The same guard as for the text: with no block reference in the context, the style's block id
    // is kept.
    if (set(KtDbMLeader::kOverrideBlockContentId) && context->blockRef())
        (void)target.setBlockId(m_blockContentId);
    if (set(KtDbMLeader::kOverrideBlockScale))
        (void)target.setBlockScale(m_blockScale);
    if (set(KtDbMLeader::kOverrideBlockRotation))
        (void)target.setBlockRotation(m_blockRotation);
    if (set(KtDbMLeader::kOverrideBlockConnectionType))
        (void)target.setBlockConnectionType(context->blockConnectionType());
    return Tavo::eOk;
}

// ---- Scale ----------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbMLeaderImp::setScale(double scale)
{
    // Checked before write access is requested, so rejected input leaves the object unchanged. 0.5
    // passes; 0 and -1 return eInvalidInput.
    if (scale < 0.0 || std::fabs(scale) < kMLeaderSyncTol)
        return Tavo::eInvalidInput;
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    m_scale = scale;
    // From here on syncMLeaderStyleData leaves the scale alone until the overrides are cleared.
    markOverride(KtDbMLeader::kOverrideScale);
    return updateContentScale2(scale, currentContextData());
}

double KtDbMLeaderImp::scale() const
{
    assertReadEnabled();
    return m_scale;
}

Tavo::ErrorStatus KtDbMLeaderImp::updateContentScale2(double newScale,
                                                      KtDbMLeaderObjectContextData *context)
{
    // Rescales by ratio: the sizes in the context already include the old scale, so they are
    // multiplied by new over old. From 2 to 5 the ratio is 2.5, and an arrow of 4 becomes 10. The
    // scale member is left to the callers, which set it when they need to.
    if (!context)
        return Tavo::eInvalidContext;
    const double oldScale = context->scaleOverAll();
    // A damaged overall scale of 0 rescales from 1 rather than dividing by zero.
    const double from = std::fabs(oldScale) < kMLeaderSyncTol ? 1.0 : oldScale;
    const double r = newScale / from;
    (void)context->setScaleOverAll(newScale);
    (void)context->setArrowHeadSize(context->arrowHeadSize() * r);
    (void)context->setLandingGap(context->landingGap() * r);
    (void)context->setTextHeight(true, context->textHeight() * r);

    auto small = [](double value) { return std::fabs(value) < kMLeaderSyncTol; };
    // Multiplying a zero size leaves it zero. Such a size is taken from the style instead,
    // provided it is not an override, since a zero set on purpose has to be able to stay.
    const bool arrowFromStyle =
            small(context->arrowHeadSize()) && !isOverride(KtDbMLeader::kOverrideArrowSize);
    const bool gapFromStyle =
            small(context->landingGap()) && !isOverride(KtDbMLeader::kOverrideLandingGap);
    const bool heightFromStyle =
            small(context->textHeight()) && !isOverride(KtDbMLeader::kOverrideTextHeight);
    if (arrowFromStyle || gapFromStyle || heightFromStyle) {
        // The style is opened only when a size has to come from it. If it cannot be opened, the
        // sizes keep their values and the rescaling goes on.
        MLeaderSyncStyle opened;
        if (opened.open(m_mleaderStyleId) == Tavo::eOk) {
            const KtDbMLeaderStyle *style = opened.style;
            if (small(context->arrowHeadSize()))
                (void)context->setArrowHeadSize(style->arrowSize() * r);
            if (small(context->landingGap()))
                (void)context->setLandingGap(style->landingGap() * r);
            if (small(context->textHeight()))
                (void)context->setTextHeight(true, style->textHeight() * r);
        }
    }

    // The factors are multiplied, not replaced, which preserves a block scaled differently per
    // axis. The transform kept in the context is then refreshed from the reference so that both
    // describe the same placement.
    if (KtDbBlockReference *reference = context->blockRef()) {
        (void)reference->setScaleFactors(reference->scaleFactors() * r);
        (void)context->setBlockTransform(reference->blockTransform());
    }
    KtArray<ML_LeaderRoot *> &roots = *context->LeaderRootPtr();
    for (ML_LeaderRoot *root : roots) {
        // A zero old scale has already been replaced by 1 in the divisor, so this division is
        // defined as well.
        if (root)
            root->doglegLength = root->doglegLength * newScale / from;
    }

    // With exactly one root the content is moved to suit its leader. With none or several, the
    // content stays and the lines are recomputed to meet it.
    if (roots.length() == 1) {
        KtGePoint3d base;
        // Not being able to find a base point is not reported as an error: the sizes are already
        // rescaled, and only the repositioning is left out.
        if (recomputeContentPosition(context, base) != Tavo::eOk)
            return Tavo::eOk;
        (void)context->setToleranceLocation(base);
        // The base point is stored in the context first, because the text and block positions are
        // both recomputed from the context.
        if (KtDbMText *mtext = context->mtext())
            (void)mtext->setLocation(recomputeTextLocation(context));
        if (KtDbBlockReference *reference = context->blockRef())
            (void)reference->setPosition(recomputePosition(context));
    } else {
        recomputeMultiLeaderLine(context);
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMLeaderImp::updateContentScale(KtDbMLeaderObjectContextData *context)
{
    // Applies the scale the context reports for itself, whereas setScale applies a value given by
    // the caller.
    if (!context)
        return Tavo::eInvalidContext;
    double scale = 1.0;
    const Tavo::ErrorStatus es = context->getScale(scale);
    if (es != Tavo::eOk)
        return es;
    // An overall scale of 1 is left as it is and reported as success, even if the scale just read
    // is different.
    if (std::fabs(context->scaleOverAll() - 1.0) > kMLeaderSyncTol)
        return updateContentScale2(scale, context);
    return Tavo::eOk;
}

// ---- Leaders changing sides -----------------------------------------------------------------

Tavo::ErrorStatus KtDbMLeaderImp::autoSwitchDogleg(KtDbMLeaderObjectContextData *context)
{
    // Moves each leader line to the root on the side from which it now reaches the content,
    // creating roots that are needed and removing those left without lines. Afterwards the text
    // alignment may be adapted to the side of a single remaining root.
    if (!context)
        return Tavo::eNullPtr;
    // A single leader line with text that is not kept horizontal is exempt, and its line stays
    // where it is.
    if (isSingleLeaderLineMTextContent()
        && m_textAngleType != KtDbMLeaderStyle::kTextAngleHorizontal)
        return Tavo::eOk;
    KtGePoint3d centre;
    (void)getContentGeomMidPoint(centre, context);

    KtArray<ML_LeaderRoot *> &roots = *context->LeaderRootPtr();
    // Both walks go by index and read the length again on each pass, because roots and lines are
    // added and removed on the way, which would invalidate the iterators of a range loop.
    int at = 0;
    while (at < roots.length()) {
        ML_LeaderRoot *root = roots[at];
        if (!root) {
            ++at;
            continue;
        }
        bool removed = false;
        int lineAt = 0;
        while (lineAt < root->leaderLines.length()) {
            ML_Leader *line = root->leaderLines[lineAt];
            // A line without points has no last vertex to measure from, so it stays with its root.
            if (!line || line->points.isEmpty()) {
                ++lineAt;
                continue;
            }
            // Points from the end of the line nearest the content to the centre. With the centre
            // at (10, 5) and the last vertex at (4, 5) it is (6, 0), and the side is derived from
            // that together with the attachment direction.
            const KtGeVector3d v = centre - line->points.last();
            const KtDbMLeaderStyle::LeaderDirectionType side =
                    calcLeaderType(context, m_textAttachmentDirection, v);
            if (side == baseVectorAxisDirectionReleation(root)) {
                ++lineAt;
                continue;
            }
            ML_LeaderRoot *target = getMLeaderLineInfoByLeaderLineIndex(context, side);
            if (!target) {
                int index = -1;
                // If no root can be made, the line stays where it is. The index must still
                // advance, or the loop would try the same line forever.
                if (addLeader(context, index, m_textAttachmentDirection) != Tavo::eOk) {
                    ++lineAt;
                    continue;
                }
                target = context->getLeaderRoot(index);
                if (!target) {
                    ++lineAt;
                    continue;
                }
                // A new root takes over the dogleg length of the one the line leaves, so changing
                // sides does not change the length. Its base vector comes from the side.
                target->doglegLength = root->doglegLength;
                (void)setLeaderLineBaseVector(context, target, getXDirection(side));
            }
            // The line object itself is handed over, not copied. The array entries and the back
            // pointer have to change together, or the line would point to a root that no longer
            // lists it.
            target->leaderLines.append(line);
            // The index is not advanced afterwards, since the next line slides into this place:
            // taking B out of A, B, C at index 1 puts C at 1.
            root->leaderLines.removeAt(lineAt);
            line->root = target;
            if (root->leaderLines.isEmpty()) {
                (void)removeLeader(context, root);
                // The root must not be used after its removal. The flag keeps the outer index
                // where it is, so the root that follows is not skipped.
                removed = true;
                break;
            }
        }
        if (!removed)
            ++at;
    }

    // Evaluated after the moves, because they decide whether one root is left. Centred text has no
    // side to favour, and with several roots there is no single side to follow.
    if (!isOverride(KtDbMLeader::kOverrideTextSwitchAlignment)
        && m_contentType == KtDbMLeaderStyle::kContentMText
        && context->textAlignmentType() != KtDbMLeaderStyle::kTextAlignCenter && roots.length() == 1
        && roots[0]) {
        MLeaderSyncStyle opened;
        // A style that cannot be opened is treated like one that does not force left alignment, so
        // the alignment is still adapted.
        if (opened.open(m_mleaderStyleId) != Tavo::eOk || !opened.style->textAlignAlwaysLeft()) {
            KtGeVector3d axis;
            // The sign of the dot product selects the alignment. With an axis of (1, 0, 0), a base
            // vector of (-1, 0, 0) gives -1 and right alignment, and (1, 0, 0) gives left. A
            // perpendicular vector gives 0 and falls to the right.
            getAxis(axis);
            (void)setObjectContextTextAlignmentType(context,
                                                    axis.dotProduct(roots[0]->baseVector) <= 0.0
                                                            ? KtDbMLeaderStyle::kTextAlignRight
                                                            : KtDbMLeaderStyle::kTextAlignLeft);
        }
    }
    return Tavo::eOk;
}

// ---- Text attachment direction --------------------------------------------------------------

Tavo::ErrorStatus
KtDbMLeaderImp::setTextAttachmentDirection(KtDbMLeaderStyle::TextAttachmentDirection direction)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    // Set before the context is synchronised, since the side calculation reads this member. The
    // result of that call is dropped, so without a context the direction is stored and eOk
    // returned.
    m_textAttachmentDirection = direction;
    markOverride(KtDbMLeader::kOverrideTextAttachmentDirection);
    (void)syncCtxDataToMLeaderline(currentContextData(), direction);
    return Tavo::eOk;
}

KtDbMLeaderStyle::TextAttachmentDirection KtDbMLeaderImp::textAttachmentDirection() const
{
    assertReadEnabled();
    return textAttachmentDirection(currentContextData());
}

Tavo::ErrorStatus
KtDbMLeaderImp::syncCtxDataToMLeaderline(KtDbMLeaderObjectContextData *context,
                                         KtDbMLeaderStyle::TextAttachmentDirection direction)
{
    // Writes the direction to the roots, derives a new base point from the text, then lets lines
    // change sides and recomputes them. Without a text it stops after the roots.
    if (!context)
        return Tavo::eInvalidContext;
    KtArray<ML_LeaderRoot *> &roots = *context->LeaderRootPtr();
    for (ML_LeaderRoot *root : roots) {
        if (root)
            root->attachmentDirection = static_cast<short>(direction);
    }
    const KtDbMText *mtext = context->mtext();
    if (!mtext)
        return Tavo::eOk;
    KtGePoint3d p;
    if (direction != KtDbMLeaderStyle::kAttachHorizontal) {
        (void)recomputeTextLocationInVerticDir(context, p);
    } else {
        // Works back from the text location along the text direction. With the text at (20, 0),
        // direction (1, 0), gap 2 and width 10, the base comes to x = 18 for left, 13 for centred
        // and 8 for right alignment, before the attachment offset is taken off.
        const KtGeVector3d u = mtext->direction();
        const double w = calcMTextFieldWidth(mtext);
        // The array may be empty or its first entry null; the gap is then 0.
        const ML_LeaderRoot *first = roots.isEmpty() ? nullptr : roots[0];
        const double g = first && first->attachmentDirection != KtDbMLeaderStyle::kAttachVertical
                                 ? context->landingGap()
                                 : 0.0;
        p = mtext->location() - g * u;
        if (context->textAlignmentType() == KtDbMLeaderStyle::kTextAlignRight)
            p -= w * u;
        else if (context->textAlignmentType() == KtDbMLeaderStyle::kTextAlignCenter)
            p -= w * u / 2.0;
        p -= recomputeMTextDirectionByTextAttachmentType(context, context->styleLeftAttachment());
    }
    (void)context->setToleranceLocation(p);
    (void)autoSwitchDogleg(context);
    // Must follow autoSwitchDogleg, because lines may belong to other roots by then.
    recomputeMultiLeaderLine(context);
    return Tavo::eOk;
}

Tavo::ErrorStatus
KtDbMLeaderImp::recomputeTextLocationInVerticDir(KtDbMLeaderObjectContextData *context,
                                                 KtGePoint3d &point)
{
    // Finds the point under the middle of the text, one text height field plus a small margin away
    // from its location. On failure the output point is left untouched.
    const KtDbMText *mtext = context ? context->mtext() : nullptr;
    if (!mtext)
        return Tavo::eInvalidContext;
    const double h = calcMTextFieldHeight(mtext);
    const double w = calcMTextFieldWidth(mtext);
    // The margin is a tenth of the text height, so it grows with the text.
    const double m = mtext->textHeight() / 10.0;
    KtGePoint3d location = mtext->location();
    const KtGeVector3d u = mtext->direction();
    // Shifts the location to the middle of the width. Centred text is already there and needs no
    // shift.
    if (context->textAlignmentType() == KtDbMLeaderStyle::kTextAlignLeft)
        location += u * (w / 2.0);
    else if (context->textAlignmentType() == KtDbMLeaderStyle::kTextAlignRight)
        location -= u * (w / 2.0);
    // Turning the text direction by 90 degrees about the normal gives the text's upward direction,
    // also for rotated text. For left-aligned text at (0, 10) with direction (1, 0), width 8,
    // height 4 and text height 5, the margin is 0.5 and the point is (4, 5.5).
    KtGeVector3d v = u;
    v.rotateBy(M_PI / 2.0, mtext->normal());
    point = location - (h + m) * v;
    return Tavo::eOk;
}

// ---- Association --------------------------------------------------------------------------

Tavo::ErrorStatus KtDbMLeaderImp::updateLeaderLinePosition()
{
    // Follows the association stored in the extension dictionary to the points the leaders are
    // attached to, and moves the lines there. A multileader without that dictionary returns
    // eInvalidContext.
    const KtDbObjectId dictionaryId = extensionDictionary();
    if (dictionaryId.isNull())
        return Tavo::eInvalidContext;
    KtDbDictionary *dictionary = nullptr;
    Tavo::ErrorStatus es = ktdbOpenObjectAs(dictionaryId, dictionary, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    KtDbObjectId assocId;
    // The result is checked only after the dictionary is closed, so it is released on both paths.
    es = dictionary->getAt(L"ACAD_DIMASSOC", assocId);
    (void)dictionary->close();
    if (es != Tavo::eOk)
        return es;
    KtDbDimAssoc *assoc = nullptr;
    es = ktdbOpenObjectAs(assocId, assoc, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    KtDbMLeaderObjectContextData *context = currentContextData();
    // The association is opened by hand here, so this early return has to close it too.
    if (!context) {
        (void)assoc->close();
        return Tavo::eInvalidContext;
    }
    // A point reference that evaluates moves its line's first vertex; references that cannot
    // be evaluated leave the line where it is.
    std::vector<std::pair<int, KtGePoint3d>> moves;
    // The moves are collected first and applied after the association is closed, so setVertex does
    // not run while the roots and lines are being walked.
    for (const ML_LeaderRoot *root : *context->LeaderRootPtr()) {
        if (!root)
            continue;
        for (const ML_Leader *line : root->leaderLines) {
            if (!line)
                continue;
            // The association's references are looked up by leader line index, the same number
            // that later tells setVertex which line to move.
            const KtDbPointRef *ref = assoc->pointRef(line->leaderLineIndex);
            KtGePoint3d point;
            if (ref && ref->evalPoint(point) == Tavo::eOk)
                moves.emplace_back(line->leaderLineIndex, point);
        }
    }
    (void)assoc->close();
    for (const auto &move : moves)
        (void)setVertex(move.first, 0, move.second);
    (void)autoSwitchDogleg(context);
    return Tavo::eOk;
}

// ---- Notifications --------------------------------------------------------------------------

void KtDbMLeaderImp::modified(const KtDbObject *dbObj)
{
    // The base class is notified first, for every object. The rest reacts only to the block
    // definition used as content, whose change can alter the size and attributes of the block.
    KtDbEntityImp::modified(dbObj);
    if (isErased() || !dbObj || m_blockContentId.isNull() || dbObj->objectId() != m_blockContentId)
        return;
    KtDbMLeaderObjectContextData *context = currentContextData();
    if (!context)
        return;
    // During a notification the object is not open for ordinary writing. The flag records its
    // earlier state and must go unchanged to the matching downgrade, so no return may be added
    // between the two.
    bool wasWritable = false;
    if (facade()->upgradeFromNotify(wasWritable) != Tavo::eOk)
        return;
    if (KtDbBlockReference *reference = context->blockRef())
        (void)reference->setPosition(recomputePosition(context));
    // The lines are recomputed after the block has been repositioned, as they run to its new
    // place.
    recomputeMultiLeaderLine(context);
    setBlockRefAttributes();
    (void)facade()->downgradeToNotify(wasWritable);
}

Tavo::ErrorStatus KtDbMLeaderImp::fieldEvaluated(int)
{
    // Changes no content; it only passes through assertWriteEnabled, so that the object is treated
    // as written to.
    if (!currentContextData())
        return Tavo::eNullPtr;
    KtDbObject *self = facade();
    if (isWriteEnabled())
        return assertWriteEnabled(true, true);
    // Opened for write just for the assertion and then taken back to read, as the caller had it.
    // If the upgrade fails, the step is skipped and eOk is still returned.
    if (self->upgradeOpen() == Tavo::eOk) {
        (void)assertWriteEnabled(true, true);
        (void)self->downgradeOpen();
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMLeaderImp::fieldModified(KtDbField *, int)
{
    // Hands the context its own text again, so setMtext has to cope with receiving the pointer it
    // already holds.
    KtDbMLeaderObjectContextData *context = currentContextData();
    if (!context)
        return Tavo::eNullPtr;
    (void)context->setMtext(context->mtext());
    return Tavo::eOk;
}

// ---- Posting ------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbMLeaderImp::postMLeaderToDb(KtDbDatabase *db)
{
    // Appends the multileader to the current space of the database. The new object id is not
    // passed on; the caller can ask the object for it.
    if (!db)
        return Tavo::eNoDatabase;
    KtDbBlockTableRecord *space = nullptr;
    if (ktdbOpenObjectAs(db->currentSpaceId(), space, KtDb::kForWrite) == Tavo::eOk && space) {
        KtDbObjectId id;
        const Tavo::ErrorStatus es =
                space->appendKtDbEntity(id, static_cast<KtDbEntity *>(facade()));
        (void)space->close();
        // The space is closed before the result is returned, so a failed append does not leave it
        // open for write.
        return es;
    }
    // The multileader that has no space to go to still carries the version mark.
    (void)mleaderRegApp(kMLeaderSyncVersionApp, db);
    // Extended data must begin with a registered application name under group 1001, which is why
    // the name is registered just before. The list is released here whether or not setXData
    // succeeds.
    if (resbuf *mark = ktutBuildList(1001, kMLeaderSyncVersionApp, RB_NONE)) {
        (void)facade()->setXData(mark);
        (void)ktutRelRb(mark);
    }
    // Marking the object does not count as posting: the caller still learns that it was not
    // appended and so still has to deal with it.
    return Tavo::eNoDatabase;
}

Tavo::ErrorStatus KtDbMLeaderImp::mleaderRegApp(const wchar_t *name, KtDbDatabase *db)
{
    // Falls back to the working database when none is given. With no database or no name there is
    // nothing to register, which is not an error.
    if (!db && s_pServices)
        db = s_pServices->workingDatabase();
    if (!db || !name)
        return Tavo::eOk;
    KtDbRegAppTable *table = nullptr;
    if (db->getSymbolTable(table, KtDb::kForRead) != Tavo::eOk || !table)
        return Tavo::eOk;
    // The table is opened for read and upgraded only if the name is missing, so repeated calls do
    // not write to it or add a duplicate.
    if (!table->has(name) && table->upgradeOpen() == Tavo::eOk) {
        auto *record = new KtDbRegAppTableRecord;
        // Once added, the record belongs to the database and may only be closed. If naming or
        // adding fails it still belongs to this function and is deleted.
        if (record->setName(name) == Tavo::eOk && table->add(record) == Tavo::eOk)
            (void)record->close();
        else
            delete record;
    }
    (void)table->close();
    // Returned even if the name could not be added, so callers cannot take it as proof of
    // registration.
    return Tavo::eOk;
}
