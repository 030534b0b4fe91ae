// The content of a multileader: MText with its alignment prefix, block content and the check
// that keeps a multileader out of its own block, and the text and block property setters.

#include "KtDbAttribute.h"
#include "KtDbAttributeDefinition.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbCircle.h"
#include "PvMLeaderTestSupport.h"
#include "TavoMemory.h"

#include <memory>
#include <string>

namespace {

// The helpers fill blocks in the database and give back ids instead of open objects. nest goes
// through appendTo, so a nested reference is stored and closed like any other entity and the
// checks that walk the blocks can open it.
class KtDbMLeaderContentTest : public PvMLeaderTest
{
protected:
    /// Appends entity to block and closes it; its id.
    KtDbObjectId appendTo(KtDbObjectId block, KtDbEntity *entity)
    {
        // Null until the open succeeds. The helper returns a value and so can only use EXPECT,
        // which carries on after a failure; the test for null below is what stops it.
        KtDbBlockTableRecord *record = nullptr;
        EXPECT_EQ(ktdbOpenObjectAs(block, record, KtDb::kForWrite), Tavo::eOk);
        KtDbObjectId id;
        if (!record) {
            // No block has taken the entity over, so it must be deleted here. The caller gets a
            // null id.
            delete entity;
            return id;
        }
        EXPECT_EQ(record->appendKtDbEntity(id, entity), Tavo::eOk);
        // Appending leaves the entity open. It has to be closed before others can open it by id,
        // and the caller must go on with the id rather than its pointer.
        EXPECT_EQ(entity->close(), Tavo::eOk);
        EXPECT_EQ(record->close(), Tavo::eOk);
        return id;
    }

    /// Places a reference of inner in outer.
    void nest(KtDbObjectId outer, KtDbObjectId inner)
    {
        appendTo(outer, new KtDbBlockReference(KtGePoint3d(1, 1, 0), inner));
    }
};

} // namespace

TEST_F(KtDbMLeaderContentTest, ParagraphPrefixesAreRecognisedInOrder)
{
    struct Case
    {
        const wchar_t *text;
        short number;
        const wchar_t *rest;
    };

    // The letters l, c, r and j give the numbers 1 to 4. A code counts only at the very start, so
    // the one after "Plain " stays in the text and the number is 0.
    const Case cases[] = {
            {L"\\pxql;Left", 1, L"Left"},
            {L"\\pxqc;Centre", 2, L"Centre"},
            {L"\\pxqr;Right", 3, L"Right"},
            {L"\\pxqj;Justified", 4, L"Justified"},
            {L"Plain \\pxqr;", 0, L"Plain \\pxqr;"},
            {L"", 0, L""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        // Starts outside the range of results, so the 0 of a text without prefix must have been
        // written by the call.
        short number = -1;
        EXPECT_EQ(std::wstring(KtDbMLeaderImp::getContentsWithoutPrefix(c.text, number)),
                  std::wstring(c.rest));
        EXPECT_EQ(number, c.number);
    }
    // The way back from number to prefix: 3 gives the code for right. Numbers beyond either end of
    // the range, such as 7 and -1, give an empty string and no error.
    EXPECT_EQ(std::wstring(KtDbMLeaderImp::getMTextContentPrefixString(3)), L"\\pxqr;");
    EXPECT_EQ(std::wstring(KtDbMLeaderImp::getMTextContentPrefixString(7)), L"");
    EXPECT_EQ(std::wstring(KtDbMLeaderImp::getMTextContentPrefixString(-1)), L"");
}

TEST_F(KtDbMLeaderContentTest, AnAttachmentOfNoSideIsNotStored)
{
    std::unique_ptr<KtDbMLeader> mleader(makeMLeader({}));
    KtDbMLeaderImp *imp = pvMLeaderImp(mleader.get());
    // The flags are compared with this state, so the test does not depend on which overrides the
    // multileader already has.
    const std::uint32_t before = imp->m_overrideFlags;
    ASSERT_EQ(mleader->setTextAttachmentType(KtDbMLeaderStyle::kAttachBottomLine,
                                             KtDbMLeaderStyle::kDirectionUnknown),
              Tavo::eOk);
    // A direction that names no side is accepted with eOk but changes neither the flags nor the
    // stored types; the left side still has its old attachment.
    EXPECT_EQ(imp->m_overrideFlags, before);
    EXPECT_EQ(mleader->textAttachmentType(KtDbMLeaderStyle::kDirectionLeft),
              KtDbMLeaderStyle::kAttachTopOfTopLine);

    ASSERT_EQ(mleader->setTextAttachmentType(KtDbMLeaderStyle::kAttachCenter,
                                             KtDbMLeaderStyle::kDirectionTop),
              Tavo::eOk);
    // Each override is one bit whose position is the enum value, and exactly one bit is added
    // here.
    EXPECT_EQ(imp->m_overrideFlags, before | (1u << KtDbMLeader::kOverrideTextTopAttachment));
    EXPECT_EQ(mleader->textAttachmentType(KtDbMLeaderStyle::kDirectionTop),
              KtDbMLeaderStyle::kAttachCenter);

    ASSERT_EQ(mleader->setExtendLeaderToText(true), Tavo::eOk);
    // Masking out the earlier flags leaves the bits set by this test: the top attachment from
    // before and the extension from this call, and no others.
    EXPECT_EQ(imp->m_overrideFlags & ~before,
              (1u << KtDbMLeader::kOverrideTextTopAttachment)
                      | (1u << KtDbMLeader::kOverrideExtendLeaderToText));
    EXPECT_TRUE(mleader->extendLeaderToText());
}

TEST_F(KtDbMLeaderContentTest, AParagraphPrefixSetsTheAlignment)
{
    std::unique_ptr<KtDbMLeader> mleader(makeMLeader(
            {{0, KtGePoint3d(8, 5, 0), KtGeVector3d::kXAxis, 1.0, {{0, {KtGePoint3d(0, 0, 0)}}}}}));
    KtDbMLeaderImp *imp = pvMLeaderImp(mleader.get());
    KtDbMText given;
    // The prefix is the only thing here that names an alignment; the attachment point is left as
    // it was constructed.
    ASSERT_EQ(given.setContents(L"\\pxqr;Right aligned"), Tavo::eOk);
    ASSERT_EQ(given.setTextHeight(2.5), Tavo::eOk);
    ASSERT_EQ(mleader->setMText(&given), Tavo::eOk);

    // The same number that getContentsWithoutPrefix reports for this prefix. It is kept on the
    // multileader because the held text no longer contains it.
    EXPECT_EQ(imp->m_textAlignInIpe, 3);
    KtDbMText *held = imp->getMleaderContextData()->mtext();
    ASSERT_NE(held, nullptr);
    wchar_t *contents = held->contents();
    // The prefix has been cut off, so the text does not carry its alignment twice.
    EXPECT_EQ(std::wstring(contents), L"Right aligned");
    void *buffer = contents;
    ktutDelBuffer(buffer);
    EXPECT_EQ(mleader->textAlignmentType(), KtDbMLeaderStyle::kTextAlignRight);
    // A text given by the caller departs from the style in several ways at once: alignment,
    // content type and default text all become overrides.
    EXPECT_TRUE(mleader->isOverride(KtDbMLeader::kOverrideTextAlignmentType));
    EXPECT_TRUE(mleader->isOverride(KtDbMLeader::kOverrideTextSwitchAlignment));
    EXPECT_TRUE(mleader->isOverride(KtDbMLeader::kOverrideContentType));
    EXPECT_TRUE(mleader->isOverride(KtDbMLeader::kOverrideDefaultMText));
    EXPECT_EQ(mleader->contentType(), KtDbMLeaderStyle::kContentMText);

    // Justified text names no alignment: the attachment point decides.
    KtDbMText justified;
    ASSERT_EQ(justified.setContents(L"\\pxqj;Justified"), Tavo::eOk);
    ASSERT_EQ(justified.setTextHeight(2.5), Tavo::eOk);
    ASSERT_EQ(justified.setAttachment(KtDbMText::kTopRight), Tavo::eOk);
    ASSERT_EQ(mleader->setMText(&justified), Tavo::eOk);
    // The number of the justified prefix is kept although it maps to no alignment type; the right
    // alignment then comes from the top right attachment.
    EXPECT_EQ(imp->m_textAlignInIpe, 4);
    EXPECT_EQ(mleader->textAlignmentType(), KtDbMLeaderStyle::kTextAlignRight);
}

TEST_F(KtDbMLeaderContentTest, WithoutAnMTextTheStyleGivesIt)
{
    // The style must be closed again before the multileader needs it, so it is filled completely
    // before the multileader is built.
    KtDbMLeaderStyle *style = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(testStyle(), style, KtDb::kForWrite), Tavo::eOk);
    KtDbMText model;
    ASSERT_EQ(model.setContents(L"From the style"), Tavo::eOk);
    ASSERT_EQ(model.setTextHeight(0.3), Tavo::eOk);
    ASSERT_EQ(style->setDefaultMText(&model), Tavo::eOk);
    ASSERT_EQ(style->close(), Tavo::eOk);

    std::unique_ptr<KtDbMLeader> mleader(makeMLeader(
            {{0, KtGePoint3d(8, 5, 0), KtGeVector3d::kXAxis, 1.0, {{0, {KtGePoint3d(0, 0, 0)}}}}}));
    KtDbMLeaderImp *imp = pvMLeaderImp(mleader.get());
    KtDbMLeaderObjectContextData *context = imp->getMleaderContextData();
    // A scale other than 1 separates the height stored in the context from the height the
    // multileader reports.
    ASSERT_EQ(context->setScaleOverAll(2.0), Tavo::eOk);
    // Null asks for the default text of the style instead of removing the text.
    ASSERT_EQ(mleader->setMText(nullptr), Tavo::eOk);

    const KtDbMText *held = context->mtext();
    ASSERT_NE(held, nullptr);
    wchar_t *contents = held->contents();
    EXPECT_EQ(std::wstring(contents), L"From the style");
    void *buffer = contents;
    ktutDelBuffer(buffer);
    // The style's height, scaled like every height the context holds.
    EXPECT_DOUBLE_EQ(held->textHeight(), 0.6);
    // The multileader divides the scale out again: the context holds 0.3 * 2 = 0.6 and the caller
    // sees 0.3.
    EXPECT_DOUBLE_EQ(mleader->textHeight(), 0.3);
    EXPECT_EQ(mleader->contentType(), KtDbMLeaderStyle::kContentMText);
    // Content taken from the style is no departure from it, so these two flags stay clear, unlike
    // after a text supplied by the caller.
    EXPECT_FALSE(mleader->isOverride(KtDbMLeader::kOverrideContentType));
    EXPECT_FALSE(mleader->isOverride(KtDbMLeader::kOverrideDefaultMText));

    // Without a style there is no source for the default text, so the same call has to fail with
    // an error.
    imp->m_mleaderStyleId = KtDbObjectId();
    EXPECT_EQ(mleader->setMText(nullptr), Tavo::eNullObjectId);
}

TEST_F(KtDbMLeaderContentTest, ABlockTakesThePlaceOfTheMText)
{
    const KtDbObjectId tag = addBlock(L"TAG");
    appendTo(tag, new KtDbCircle(KtGePoint3d(0, 0, 0), KtGeVector3d::kZAxis, 1.0));

    std::unique_ptr<KtDbMLeader> mleader(makeMLeader(
            {{0, KtGePoint3d(8, 5, 0), KtGeVector3d::kXAxis, 1.0, {{0, {KtGePoint3d(0, 0, 0)}}}}}));
    KtDbMLeaderObjectContextData *context = pvMLeaderImp(mleader.get())->getMleaderContextData();
    // Set before the block, so that the reference created for it and the later scale both have to
    // take the factor 2 into account.
    ASSERT_EQ(context->setScaleOverAll(2.0), Tavo::eOk);
    ASSERT_EQ(mleader->setBlockContentId(tag), Tavo::eOk);
    EXPECT_EQ(mleader->contentType(), KtDbMLeaderStyle::kContentBlock);
    EXPECT_EQ(mleader->blockContentId(), tag);
    // A context shows one kind of content at a time, so setting the block must drop the text.
    EXPECT_EQ(context->mtext(), nullptr);
    KtDbBlockReference *reference = context->blockRef();
    ASSERT_NE(reference, nullptr);
    EXPECT_EQ(reference->blockTableRecord(), tag);
    EXPECT_TRUE(mleader->isOverride(KtDbMLeader::kOverrideContentType));
    EXPECT_TRUE(mleader->isOverride(KtDbMLeader::kOverrideBlockContentId));
    // The context keeps the transform separately from the reference. The two must agree now and
    // again after each change of rotation or scale.
    EXPECT_TRUE(context->blockTransform().isEqualTo(reference->blockTransform()));

    // Rotation and scale are the multileader's, the scale times the overall scale.
    ASSERT_EQ(mleader->setBlockRotation(0.5), Tavo::eOk);
    // reference is the pointer fetched before the call, so the setters have to change the held
    // reference in place and not exchange it.
    EXPECT_DOUBLE_EQ(reference->rotation(), 0.5);
    ASSERT_EQ(mleader->setBlockScale(KtGeScale3d(1.5)), Tavo::eOk);
    // The reference gets 1.5 * 2 = 3, while blockScale still reports the 1.5 that was set.
    EXPECT_DOUBLE_EQ(reference->scaleFactors().sx, 3.0);
    EXPECT_DOUBLE_EQ(mleader->blockScale().sx, 1.5);
    EXPECT_TRUE(context->blockTransform().isEqualTo(reference->blockTransform()));
}

TEST_F(KtDbMLeaderContentTest, WithoutABlockTheStyleGivesIt)
{
    const KtDbObjectId tag = addBlock(L"TAG");
    appendTo(tag, new KtDbCircle(KtGePoint3d(0, 0, 0), KtGeVector3d::kZAxis, 1.0));
    std::unique_ptr<KtDbMLeader> mleader(makeMLeader(
            {{0, KtGePoint3d(8, 5, 0), KtGeVector3d::kXAxis, 1.0, {{0, {KtGePoint3d(0, 0, 0)}}}}}));
    KtDbMLeaderObjectContextData *context = pvMLeaderImp(mleader.get())->getMleaderContextData();

    // A style without a block has none to give: the MText stays.
    EXPECT_EQ(mleader->setBlockContentId(KtDbObjectId()), Tavo::eInvalidContext);
    // The refusal must come before the text is dropped, otherwise the multileader would be left
    // with no content.
    EXPECT_NE(context->mtext(), nullptr);
    EXPECT_EQ(mleader->contentType(), KtDbMLeaderStyle::kContentMText);

    KtDbMLeaderStyle *style = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(testStyle(), style, KtDb::kForWrite), Tavo::eOk);
    // Gives the style a block, so the very call that failed above can now succeed.
    ASSERT_EQ(style->setBlockId(tag), Tavo::eOk);
    ASSERT_EQ(style->close(), Tavo::eOk);
    ASSERT_EQ(mleader->setBlockContentId(KtDbObjectId()), Tavo::eOk);
    EXPECT_EQ(mleader->blockContentId(), tag);
    ASSERT_NE(context->blockRef(), nullptr);
    EXPECT_EQ(context->blockRef()->blockTableRecord(), tag);
    EXPECT_EQ(context->mtext(), nullptr);
    // The style's block is no override.
    EXPECT_FALSE(mleader->isOverride(KtDbMLeader::kOverrideContentType));
    EXPECT_FALSE(mleader->isOverride(KtDbMLeader::kOverrideBlockContentId));

    // A missing style and a style without a block are told apart: this gives eNullObjectId, the
    // other eInvalidContext.
    pvMLeaderImp(mleader.get())->m_mleaderStyleId = KtDbObjectId();
    EXPECT_EQ(mleader->setBlockContentId(KtDbObjectId()), Tavo::eNullObjectId);
}

TEST_F(KtDbMLeaderContentTest, ABlockHoldingTheMultileaderIsRefusedAtAnyDepth)
{
    const KtDbObjectId outer = addBlock(L"OUTER");
    const KtDbObjectId inner = addBlock(L"INNER");
    const KtDbObjectId user = addBlock(L"USER");
    // Two blocks lead to the inner one, each through one reference, so neither holds the
    // multileader itself.
    nest(outer, inner);
    appendTo(user, new KtDbBlockReference(KtGePoint3d(0, 0, 0), inner));

    // The multileader lives in the inner block.
    KtDbMLeader *made = makeMLeader({});
    // appendTo closes the multileader, so made is not used after this; the object is opened again
    // by its id.
    const KtDbObjectId id = appendTo(inner, made);
    KtDbMLeader *mleader = openMLeader(id, KtDb::kForWrite);
    ASSERT_NE(mleader, nullptr);
    KtDbMLeaderImp *imp = pvMLeaderImp(mleader);

    // The inner block is the multileader's own owner. The other two reach it one level down, so
    // the check has to follow nested references and not only compare owners.
    EXPECT_EQ(mleader->setBlockContentId(inner), Tavo::eInvalidObjectId);
    EXPECT_EQ(mleader->setBlockContentId(outer), Tavo::eInvalidObjectId);
    EXPECT_EQ(mleader->setBlockContentId(user), Tavo::eInvalidObjectId);
    // After three refusals the content must be untouched: still a text, and no block id stored.
    EXPECT_EQ(mleader->contentType(), KtDbMLeaderStyle::kContentMText);
    EXPECT_NE(imp->getMleaderContextData()->mtext(), nullptr);
    EXPECT_TRUE(mleader->blockContentId().isNull());
    // The check itself rejects a null id, while an existing block with nothing in it passes.
    EXPECT_FALSE(imp->checkBlockContentSuccess(KtDbObjectId()));
    EXPECT_TRUE(imp->checkBlockContentSuccess(addBlock(L"EMPTY")));
    EXPECT_EQ(mleader->close(), Tavo::eOk);
}

TEST_F(KtDbMLeaderContentTest, ACycleOfNestedBlocksIsRefusedAndASharedBlockIsNot)
{
    const KtDbObjectId a = addBlock(L"A");
    const KtDbObjectId b = addBlock(L"B");
    const KtDbObjectId c = addBlock(L"C");
    const KtDbObjectId shared = addBlock(L"SHARED");
    // The references form a diamond: C holds A and B, and both hold SHARED. Walking down from C
    // meets SHARED twice, on two separate paths.
    nest(a, shared);
    nest(b, shared);
    nest(c, a);
    nest(c, b);
    // This multileader is in none of the blocks, so any refusal below comes from the blocks' own
    // cycle and not from the owner check.
    std::unique_ptr<KtDbMLeader> mleader(makeMLeader({}));
    KtDbMLeaderImp *imp = pvMLeaderImp(mleader.get());
    EXPECT_TRUE(imp->checkBlockContentSuccess(c)) << "two ways to one block are no cycle";

    // Closes the ring C to A to SHARED and back to C. A block now counts as a cycle because it
    // appears again below itself, not merely because it was seen before.
    nest(shared, c);
    EXPECT_FALSE(imp->checkBlockContentSuccess(c));
    EXPECT_FALSE(imp->checkBlockContentSuccess(shared));
    // The ring is found from whichever of its members the walk starts, and the setter passes the
    // refusal on without changing the content.
    EXPECT_EQ(mleader->setBlockContentId(a), Tavo::eInvalidObjectId);
    EXPECT_EQ(mleader->contentType(), KtDbMLeaderStyle::kContentMText);
}

TEST_F(KtDbMLeaderContentTest, AttributeValuesOfBlockContentAreKeptByDefinition)
{
    const KtDbObjectId pin = addBlock(L"PIN");
    // Its id is kept as an example of an entity of the block that is not an attribute definition.
    const KtDbObjectId circle =
            appendTo(pin, new KtDbCircle(KtGePoint3d(0, 0, 0), KtGeVector3d::kZAxis, 1.0));
    const KtDbObjectId number = appendTo(
            pin, new KtDbAttributeDefinition(KtGePoint3d(0.5, 0, 0), L"?", L"NUM", L"Number"));
    std::unique_ptr<KtDbMLeader> mleader(makeMLeader(
            {{0, KtGePoint3d(8, 5, 0), KtGeVector3d::kXAxis, 1.0, {{0, {KtGePoint3d(0, 0, 0)}}}}}));
    ASSERT_EQ(mleader->setBlockContentId(pin), Tavo::eOk);

    // Returns the value as a string, or a marker when the call fails or yields null. The pointer
    // starts as null, so the release has a defined value to work on even after a failed call.
    auto valueOf = [&](KtDbObjectId id) {
        wchar_t *text = nullptr;
        const Tavo::ErrorStatus es = mleader->getBlockAttributeValue(id, text);
        const std::wstring value = es == Tavo::eOk && text ? text : L"<none>";
        void *buffer = text;
        ktutDelBuffer(buffer);
        return value;
    };

    EXPECT_EQ(valueOf(number), L"?") << "the definition's own text until a value is set";
    ASSERT_EQ(mleader->setBlockAttributeValue(number, L"42"), Tavo::eOk);
    EXPECT_EQ(valueOf(number), L"42");

    KtDbAttribute *attribute = nullptr;
    ASSERT_EQ(mleader->getBlockAttributeValue(number, attribute), Tavo::eOk);
    ASSERT_NE(attribute, nullptr);
    // This overload hands out an attribute that belongs to the caller; the unique_ptr frees it at
    // the end of the test, while the plain pointer is used for the checks.
    std::unique_ptr<KtDbAttribute> owned(attribute);
    EXPECT_EQ(std::wstring(attribute->textStringConst()), L"42");
    // Placed where the block reference puts the definition.
    const KtDbBlockReference *reference =
            pvMLeaderImp(mleader.get())->getMleaderContextData()->blockRef();
    ASSERT_NE(reference, nullptr);
    // The definition sits at (0.5, 0) in the block, so its position has to go through the same
    // transform as the rest of the block.
    EXPECT_TRUE(attribute->position().isEqualTo(
            KtGePoint3d(0.5, 0, 0).transformBy(reference->blockTransform())));

    // Only the text of the caller's attribute changes here. The multileader takes the value over
    // with the next call.
    ASSERT_EQ(attribute->setTextString(L"7"), Tavo::eOk);
    ASSERT_EQ(mleader->setBlockAttributeValue(number, attribute), Tavo::eOk);
    EXPECT_EQ(valueOf(number), L"7");

    // Ids that are no definition of the block.
    EXPECT_EQ(mleader->getBlockAttributeValue(circle, attribute), Tavo::eKeyNotFound);
    // The owned attribute stays with its unique_ptr, so the call above could reuse the plain
    // pointer as its output without losing it.
    wchar_t *text = nullptr;
    EXPECT_EQ(mleader->getBlockAttributeValue(circle, text), Tavo::eKeyNotFound);
    // A null id is an error of the argument, eInvalidInput, and differs from a valid id that
    // matches no definition, eKeyNotFound.
    EXPECT_EQ(mleader->getBlockAttributeValue(KtDbObjectId(), text), Tavo::eInvalidInput);
    EXPECT_EQ(mleader->setBlockAttributeValue(KtDbObjectId(), owned.get()), Tavo::eInvalidInput);
    const int labels = pvMLeaderImp(mleader.get())->m_blockLabels.length();
    // Setting a value for an entity that is no definition reports success but must not add a
    // label, so the length is compared with the one taken before.
    ASSERT_EQ(mleader->setBlockAttributeValue(circle, L"x"), Tavo::eOk);
    EXPECT_EQ(pvMLeaderImp(mleader.get())->m_blockLabels.length(), labels);
}

TEST_F(KtDbMLeaderContentTest, ACycleThroughTheContentOfAnotherMultileaderIsRefused)
{
    // The multileader lives in HOLDER; CARRIER holds a second multileader showing HOLDER.
    const KtDbObjectId holder = addBlock(L"HOLDER");
    // No block reference links the two blocks. The only way from CARRIER to HOLDER is the content
    // of the second multileader.
    const KtDbObjectId carrier = addBlock(L"CARRIER");
    const KtDbObjectId id = appendTo(holder, makeMLeader({}));
    KtDbMLeader *second = makeMLeader({});
    // This is accepted: the second multileader is not yet in a block, and the one inside HOLDER
    // shows text, so nothing leads back.
    ASSERT_EQ(second->setBlockContentId(holder), Tavo::eOk);
    appendTo(carrier, second);

    KtDbMLeader *mleader = openMLeader(id, KtDb::kForWrite);
    ASSERT_NE(mleader, nullptr);
    // The walk runs from CARRIER through the second multileader's content to HOLDER, the owner of
    // this one. It has to treat a multileader's block content like a nested reference.
    EXPECT_EQ(mleader->setBlockContentId(carrier), Tavo::eInvalidObjectId);
    EXPECT_EQ(mleader->contentType(), KtDbMLeaderStyle::kContentMText);
    EXPECT_EQ(mleader->close(), Tavo::eOk);
}

TEST_F(KtDbMLeaderContentTest, ANewTextDirectionTurnsTheLeadersAndThePlane)
{
    // Neither root has a leader line, so only landings, doglegs and the content have to turn. The
    // dogleg lengths 2 and 1 differ, which shows which one enters each result.
    std::unique_ptr<KtDbMLeader> mleader(
            makeMLeader({{0, KtGePoint3d(8, 5, 0), KtGeVector3d::kXAxis, 2.0, {}},
                         {1, KtGePoint3d(30, 5, 0), -KtGeVector3d::kXAxis, 1.0, {}}}));
    KtDbMLeaderImp *imp = pvMLeaderImp(mleader.get());
    KtDbMLeaderObjectContextData *context = imp->getMleaderContextData();
    // Measured before the turn, because it is the distance that separates the two doglegs
    // afterwards.
    const double width = imp->calcContentWidth(context);
    ASSERT_EQ(imp->setObjectContextTextDir(context, KtGeVector3d::kYAxis), Tavo::eOk);

    // The left leader keeps its landing; the content moves to the end of its dogleg.
    EXPECT_TRUE(context->toleranceLocation().isEqualTo(KtGePoint3d(8, 7, 0)));
    // The base point above is the left landing (8, 5) plus its dogleg of 2 along the new
    // direction, which gives (8, 7).
    const ML_LeaderRoot *left = context->getLeaderRoot(0);
    const ML_LeaderRoot *right = context->getLeaderRoot(1);
    EXPECT_TRUE(left->baseVector.isEqualTo(KtGeVector3d::kYAxis));
    EXPECT_TRUE(right->baseVector.isEqualTo(-KtGeVector3d::kYAxis));
    // From the base point the right landing lies across the whole content and one dogleg of length
    // 1 further, now along y instead of x.
    EXPECT_TRUE(right->lastLeaderPoint.isEqualTo(KtGePoint3d(8, 7, 0)
                                                 + KtGeVector3d::kYAxis * (1.0 + width)));
    EXPECT_TRUE(context->mtext()->direction().isEqualTo(KtGeVector3d::kYAxis));
    KtGePoint3d origin;
    KtGeVector3d xAxis;
    KtGeVector3d yAxis;
    context->gePlanet().getCoordSystem(origin, xAxis, yAxis);
    // The plane turns with the text: its x axis is the new direction and its y axis the
    // perpendicular to it in the drawing plane, -x for a text along y.
    EXPECT_TRUE(xAxis.isEqualTo(KtGeVector3d::kYAxis));
    EXPECT_TRUE(yAxis.isEqualTo(-KtGeVector3d::kXAxis));

    EXPECT_EQ(imp->setObjectContextTextDir(nullptr, KtGeVector3d::kYAxis), Tavo::eNullPtr);
}

TEST_F(KtDbMLeaderContentTest, TextOfASingleLineWithoutDoglegFollowsItsLastSegment)
{
    // direction and landingAfter are the expected results; landing, dogleg and vertex describe the
    // single root and the one point of its line.
    struct Case
    {
        const char *name;
        KtDbMLeaderStyle::TextAngleType angle;
        KtGePoint3d landing;
        KtGeVector3d dogleg;
        KtGePoint3d vertex;
        KtGeVector3d direction;
        KtGePoint3d landingAfter;
    };

    // The direction runs from the vertex to the end of the dogleg. For "along" that end is (8, 5)
    // + (1, 0) = (9, 5), and subtracting (0, -3) gives (9, 8). Right reading turns (-11, -3) round
    // to (11, 3). For the turned landing the end stays at (9, 5) and the direction is -x, so the
    // landing moves to x = 9 + 1 = 10.
    const Case cases[] = {
            {"along", KtDbMLeaderStyle::kTextAngleAlongLeader, KtGePoint3d(8, 5, 0),
             KtGeVector3d::kXAxis, KtGePoint3d(0, -3, 0), KtGeVector3d(9, 8, 0).normal(),
             KtGePoint3d(8, 5, 0)},
            {"along, upside down", KtDbMLeaderStyle::kTextAngleAlongLeader, KtGePoint3d(20, 5, 0),
             -KtGeVector3d::kXAxis, KtGePoint3d(30, 8, 0), KtGeVector3d(-11, -3, 0).normal(),
             KtGePoint3d(20, 5, 0)},
            {"right reading", KtDbMLeaderStyle::kTextAngleRightReading, KtGePoint3d(20, 5, 0),
             -KtGeVector3d::kXAxis, KtGePoint3d(30, 8, 0), KtGeVector3d(11, 3, 0).normal(),
             KtGePoint3d(20, 5, 0)},
            // The last segment runs against the landing: the landing turns to its other end.
            {"turned landing", KtDbMLeaderStyle::kTextAngleAlongLeader, KtGePoint3d(8, 5, 0),
             KtGeVector3d::kXAxis, KtGePoint3d(20, 5, 0), -KtGeVector3d::kXAxis,
             KtGePoint3d(10, 5, 0)},
            {"horizontal", KtDbMLeaderStyle::kTextAngleHorizontal, KtGePoint3d(8, 5, 0),
             KtGeVector3d::kXAxis, KtGePoint3d(0, -3, 0), KtGeVector3d::kXAxis,
             KtGePoint3d(8, 5, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<KtDbMLeader> mleader(
                makeMLeader({{0, c.landing, c.dogleg, 1.0, {{0, {c.vertex}}}}}));
        KtDbMLeaderObjectContextData *context =
                pvMLeaderImp(mleader.get())->getMleaderContextData();
        // The angle types come into play here for a single root with a single line once the dogleg
        // is off, so it is switched off before the type is set. The checks read the state after
        // both calls.
        ASSERT_EQ(mleader->setEnableDogleg(false), Tavo::eOk);
        ASSERT_EQ(mleader->setTextAngleType(c.angle), Tavo::eOk);
        EXPECT_TRUE(context->mtext()->direction().isEqualTo(c.direction));
        EXPECT_TRUE(context->getLeaderRoot(0)->lastLeaderPoint.isEqualTo(c.landingAfter));
    }
}
