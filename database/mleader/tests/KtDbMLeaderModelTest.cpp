// The multileader's records: defaults, override bits, indexing, leader records, context data
// ownership, the runtime classes and the exported helpers.

#include "KtDbBlockReference.h"
#include "KtDbField.h"
#include "KtDbObjectContext.h"
#include "KtDbObjectContextData.h"
#include "KtRxClass.h"
#include "PvDbMemoryTestFiler.h"
#include "PvMLeaderTestSupport.h"
#include "TavoMemory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

// Builds multileaders and their records in memory, changes them through the public interface or
// directly, and compares the stored state with exact expected values. pvMLeaderImp opens the way
// from a KtDbMLeader to its implementation, and getMleaderContextData leads on to the context
// data, where leader roots own leader lines and the MText or block content hangs. Tests that need
// the fixture use TEST_F, while the plain record structs and some free functions are tested
// without it. Several ownership tests assert little in code and depend on running under a leak
// checker. Multileaders that are never posted belong to the test, which deletes them.
constexpr double kModelTol = 1e-12;

using KtDbMLeaderModelTest = PvMLeaderTest;

// Reads the implementation's fields directly, so a wrong initial value shows here even if a getter
// would hide it. The values matter when a multileader is used before any style or file has filled
// it.
TEST_F(KtDbMLeaderModelTest, NewMultileaderHasTheDefaultsOfItsRecords)
{
    // Never added to a database, so the unique_ptr is its sole owner and deletes it at the end of
    // the test.
    std::unique_ptr<KtDbMLeader> mleader(new KtDbMLeader);
    const KtDbMLeaderImp *imp = pvMLeaderImp(mleader.get());
    EXPECT_TRUE(imp->m_mleaderStyleId.isNull());
    EXPECT_EQ(imp->m_overrideFlags, 0u);
    EXPECT_EQ(imp->m_leaderLineType, KtDbMLeaderStyle::kLeaderStraight);
    EXPECT_EQ(imp->m_leaderLineColor.colorMethod(), KtCmEntityColor::kByBlock);
    EXPECT_EQ(imp->m_textColor.colorMethod(), KtCmEntityColor::kByBlock);
    EXPECT_EQ(imp->m_blockColor.colorMethod(), KtCmEntityColor::kByBlock);
    EXPECT_EQ(imp->m_leaderLineWeight, static_cast<KtDb::LineWeight>(-2));
    EXPECT_TRUE(imp->m_enableLanding);
    EXPECT_TRUE(imp->m_enableDogleg);
    EXPECT_DOUBLE_EQ(imp->m_arrowSize, 4.0);
    EXPECT_EQ(imp->m_contentType, KtDbMLeaderStyle::kContentNone);
    EXPECT_EQ(imp->m_textAttachmentDirection, KtDbMLeaderStyle::kAttachHorizontal);
    EXPECT_EQ(imp->m_textAlignmentType, KtDbMLeaderStyle::kTextAlignLeft);
    EXPECT_DOUBLE_EQ(imp->m_blockScale.sx, 1.0);
    EXPECT_DOUBLE_EQ(imp->m_blockScale.sz, 1.0);
    EXPECT_EQ(imp->m_textAttachmentPoint, 1);
    EXPECT_DOUBLE_EQ(imp->m_scale, 1.0);
    EXPECT_EQ(imp->m_version, 2);
    EXPECT_FALSE(imp->m_extendLeaderToText);
    EXPECT_TRUE(imp->m_blockLabels.isEmpty());
    EXPECT_TRUE(imp->m_arrowHeads.empty());
    EXPECT_NE(imp->contextDataManager(), nullptr) << "the entity keeps per-scale records";

    // Geometry and content live in the context data, which must exist from construction on: the
    // pointer is asserted before it is used, since the checks below dereference it.
    KtDbMLeaderObjectContextData *context = imp->getMleaderContextData();
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->numberMLeaders(), 0);
    EXPECT_DOUBLE_EQ(context->scaleOverAll(), 1.0);
    // Null content pointers agree with kContentNone above: a new multileader holds neither an
    // MText nor a block reference.
    EXPECT_EQ(context->mtext(), nullptr);
    EXPECT_EQ(context->blockRef(), nullptr);
    EXPECT_EQ(context->styleLeftAttachment(), KtDbMLeaderStyle::kAttachTopOfTopLine);
    EXPECT_EQ(context->styleTopAttachment(), KtDbMLeaderStyle::kAttachCenter);
    EXPECT_EQ(context->styleBottomAttachment(), KtDbMLeaderStyle::kAttachCenter);
    // The default plane has Z as its normal and Y as its second axis, which is why getAxis answers
    // Y two lines further down.
    EXPECT_TRUE(context->gePlanet().normal().isEqualTo(KtGeVector3d::kZAxis));
    EXPECT_TRUE(context->blockTransform().isEqualTo(KtGeMatrix3d::kIdentity));
    EXPECT_TRUE(context->getAxis().isEqualTo(KtGeVector3d::kYAxis));

    // Types 0 to 30 are the whole accepted range, one bit each in m_overrideFlags. Asking about 31
    // or more raises, so the loop must stop at 30.
    for (int type = 0; type <= 30; ++type)
        EXPECT_FALSE(mleader->isOverride(static_cast<KtDbMLeader::PropertyOverrideType>(type)))
                << type;
}

// Asks the public getters for the same defaults the previous test read from the fields, so a
// getter that reads the wrong record or scales a value is noticed.
TEST_F(KtDbMLeaderModelTest, NewMultileaderAnswersItsDefaultsThroughItsInterface)
{
    std::unique_ptr<KtDbMLeader> mleader(new KtDbMLeader);
    EXPECT_EQ(mleader->numLeaders(), 0);
    EXPECT_EQ(mleader->numLeaderLines(), 0);
    EXPECT_EQ(mleader->contentType(), KtDbMLeaderStyle::kContentNone);
    EXPECT_DOUBLE_EQ(mleader->arrowSize(), 4.0);
    EXPECT_EQ(mleader->leaderLineType(), KtDbMLeaderStyle::kLeaderStraight);
    EXPECT_TRUE(mleader->enableLanding());
    EXPECT_TRUE(mleader->enableDogleg());
    EXPECT_DOUBLE_EQ(mleader->scale(), 1.0);
    // With kContentNone there is nothing to show, so hasContent is false although the context data
    // itself exists.
    EXPECT_FALSE(mleader->hasContent());
    EXPECT_FALSE(mleader->extendLeaderToText());
    EXPECT_TRUE(mleader->MLeaderStyle().isNull());
    // The context holds the arrowhead multiplied by its overall scale.
    EXPECT_DOUBLE_EQ(pvMLeaderImp(mleader.get())->getMleaderContextData()->arrowHeadSize(), 4.0);
    // Context data of its own, outside a multileader, starts without an arrowhead.
    EXPECT_DOUBLE_EQ(KtDbMLeaderObjectContextData().arrowHeadSize(), 0.0);
}

// The setter must both store the value and mark the override. Comparing the whole word with 1u <<
// 30 also proves that no other bit was set along the way.
TEST_F(KtDbMLeaderModelTest, ExtendingLeadersToTheTextSetsOnlyItsOwnBit)
{
    std::unique_ptr<KtDbMLeader> mleader(new KtDbMLeader);
    ASSERT_EQ(mleader->setExtendLeaderToText(true), Tavo::eOk);
    EXPECT_EQ(pvMLeaderImp(mleader.get())->m_overrideFlags, 1u << 30);
    EXPECT_TRUE(mleader->extendLeaderToText());
    EXPECT_TRUE(mleader->isOverride(KtDbMLeader::kOverrideExtendLeaderToText));
}

// Follows the override word through a sequence of calls: bit 15 alone, then bits 15, 30 and 0
// together, then 30 and 0 once bit 15 is cleared. Each step compares the whole word, so a call
// that assigned the word instead of merging its bit would fail.
TEST_F(KtDbMLeaderModelTest, OverrideSetsAndClearsExactlyItsOwnBit)
{
    std::unique_ptr<KtDbMLeader> mleader(new KtDbMLeader);
    const KtDbMLeaderImp *imp = pvMLeaderImp(mleader.get());
    ASSERT_EQ(mleader->setOverride(KtDbMLeader::kOverrideTextColor, true), Tavo::eOk);
    EXPECT_EQ(imp->m_overrideFlags, 1u << 15);
    EXPECT_TRUE(mleader->isOverride(KtDbMLeader::kOverrideTextColor));

    // Left out, the second argument means true, so both calls set their bits. Bit 30 is the
    // highest one in use and bit 0 the lowest, which covers both ends of the word.
    ASSERT_EQ(mleader->setOverride(KtDbMLeader::kOverrideExtendLeaderToText), Tavo::eOk);
    ASSERT_EQ(mleader->setOverride(KtDbMLeader::kOverrideLeaderLineType), Tavo::eOk);
    EXPECT_EQ(imp->m_overrideFlags, (1u << 15) | (1u << 30) | 1u);

    // Clearing must mask out bit 15 only; the two bits set after it have to survive.
    ASSERT_EQ(mleader->setOverride(KtDbMLeader::kOverrideTextColor, false), Tavo::eOk);
    EXPECT_EQ(imp->m_overrideFlags, (1u << 30) | 1u);
    EXPECT_FALSE(mleader->isOverride(KtDbMLeader::kOverrideTextColor));
}

// Table-driven: each case calls one setter on a fresh multileader and lists the override bits that
// must be set afterwards, no more and no fewer. A new setter that marks an override needs a row
// here.
TEST_F(KtDbMLeaderModelTest, EachPropertySetterMarksItsOwnOverrides)
{
    // setScale and setTextAttachmentDirection are checked with the style synchronisation.
    // A block to show: an empty record of the block table.
    const KtDbObjectId block = addBlock(L"PvModelContent");

    using M = KtDbMLeader;
    using S = KtDbMLeaderStyle;
    // The lambdas capture red, given and block by reference, so these must outlive the loop that
    // calls them.
    KtCmColor red;
    ASSERT_EQ(red.setColorIndex(1), Tavo::eOk);
    // This MText is on the stack, so setMText on the multileader must not adopt the pointer. That
    // differs from setMtext on the context data, which takes ownership of a heap object.
    KtDbMText given;
    ASSERT_EQ(given.setContents(L"Given"), Tavo::eOk);
    ASSERT_EQ(given.setTextHeight(2.0), Tavo::eOk);

    // One row of the table: a label for failure messages, the call to make and the bits it should
    // leave set.
    struct Case
    {
        const char *setter;
        std::function<Tavo::ErrorStatus(M &)> set;
        // An initializer_list does not own its elements. The arrays behind it last as long as the
        // cases table because the table is brace-initialised in place; a Case copied to somewhere
        // that outlives the table would point at dead elements.
        std::initializer_list<M::PropertyOverrideType> bits;
    };

    // Some rows pass a null object id, and the override is still expected, so marking must not
    // depend on the id being set. setTextAttachmentType has four rows because each direction has a
    // bit of its own. Setters that bring in content mark kOverrideContentType as well as their own
    // bit.
    const Case cases[] = {
            {"setLeaderLineType",
             [](M &m) { return m.setLeaderLineType(S::kLeaderSpline); },
             {M::kOverrideLeaderLineType}},
            {"setLeaderLineColor",
             [&](M &m) { return m.setLeaderLineColor(red); },
             {M::kOverrideLeaderLineColor}},
            {"setLeaderLineTypeId",
             [](M &m) { return m.setLeaderLineTypeId(KtDbObjectId()); },
             {M::kOverrideLeaderLineTypeId}},
            {"setLeaderLineWeight",
             [](M &m) { return m.setLeaderLineWeight(KtDb::kLnWt050); },
             {M::kOverrideLeaderLineWeight}},
            {"setEnableLanding",
             [](M &m) { return m.setEnableLanding(false); },
             {M::kOverrideEnableLanding}},
            {"setLandingGap", [](M &m) { return m.setLandingGap(1.5); }, {M::kOverrideLandingGap}},
            {"setEnableDogleg",
             [](M &m) { return m.setEnableDogleg(false); },
             {M::kOverrideEnableDogleg}},
            {"setDoglegLength",
             [](M &m) { return m.setDoglegLength(3.0); },
             {M::kOverrideDoglegLength}},
            {"setArrowSymbolId",
             [](M &m) { return m.setArrowSymbolId(KtDbObjectId()); },
             {M::kOverrideArrowSymbolId}},
            {"setArrowSize", [](M &m) { return m.setArrowSize(1.0); }, {M::kOverrideArrowSize}},
            {"setContentType",
             [](M &m) { return m.setContentType(S::kContentMText); },
             {M::kOverrideContentType}},
            {"setTextStyleId",
             [](M &m) { return m.setTextStyleId(KtDbObjectId()); },
             {M::kOverrideTextStyleId}},
            {"setTextAttachmentType left",
             [](M &m) { return m.setTextAttachmentType(S::kAttachCenter, S::kDirectionLeft); },
             {M::kOverrideTextLeftAttachment}},
            {"setTextAttachmentType right",
             [](M &m) { return m.setTextAttachmentType(S::kAttachCenter, S::kDirectionRight); },
             {M::kOverrideTextRightAttachment}},
            {"setTextAttachmentType top",
             [](M &m) { return m.setTextAttachmentType(S::kAttachCenter, S::kDirectionTop); },
             {M::kOverrideTextTopAttachment}},
            {"setTextAttachmentType bottom",
             [](M &m) { return m.setTextAttachmentType(S::kAttachCenter, S::kDirectionBottom); },
             {M::kOverrideTextBottomAttachment}},
            {"setTextAngleType",
             [](M &m) { return m.setTextAngleType(S::kTextAngleHorizontal); },
             {M::kOverrideTextAngleType}},
            {"setTextAlignmentType",
             [](M &m) { return m.setTextAlignmentType(S::kTextAlignRight); },
             {M::kOverrideTextAlignmentType}},
            {"setTextColor", [&](M &m) { return m.setTextColor(red); }, {M::kOverrideTextColor}},
            {"setTextHeight", [](M &m) { return m.setTextHeight(3.0); }, {M::kOverrideTextHeight}},
            {"setEnableFrameText",
             [](M &m) { return m.setEnableFrameText(true); },
             {M::kOverrideEnableFrameText}},
            {"setMText",
             [&](M &m) { return m.setMText(&given); },
             // The text keeps the left alignment; its height differs from the held one.
             {M::kOverrideContentType, M::kOverrideTextHeight, M::kOverrideDefaultMText}},
            {"setBlockContentId",
             [&](M &m) { return m.setBlockContentId(block); },
             {M::kOverrideContentType, M::kOverrideBlockContentId}},
            {"setBlockColor", [&](M &m) { return m.setBlockColor(red); }, {M::kOverrideBlockColor}},
            {"setBlockScale",
             [](M &m) { return m.setBlockScale(KtGeScale3d(2.0)); },
             {M::kOverrideBlockScale}},
            {"setBlockRotation",
             [](M &m) { return m.setBlockRotation(0.5); },
             {M::kOverrideBlockRotation}},
            {"setBlockConnectionType",
             [](M &m) { return m.setBlockConnectionType(S::kConnectAtBasePoint); },
             {M::kOverrideBlockConnectionType}},
            {"setExtendLeaderToText",
             [](M &m) { return m.setExtendLeaderToText(true); },
             {M::kOverrideExtendLeaderToText}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.setter);
        // A new multileader per case keeps bits from adding up between rows. It has one leader
        // with one line, so setters that touch leaders have something to work on, and it must
        // start with no override bits or the exact comparison below would fail.
        std::unique_ptr<KtDbMLeader> mleader(makeMLeader(
                {{0, KtGePoint3d(8, 5, 0), KtGeVector3d::kXAxis, 1.0, {{0, {KtGePoint3d()}}}}}));
        ASSERT_EQ(c.set(*mleader), Tavo::eOk);
        // Enumerators are bit positions, not masks, so each is shifted before it is merged. For
        // setBlockContentId the result is the content type bit together with the block content
        // bit.
        std::uint32_t expected = 0;
        for (M::PropertyOverrideType bit : c.bits)
            expected |= 1u << bit;
        EXPECT_EQ(pvMLeaderImp(mleader.get())->m_overrideFlags, expected);
    }
}

// The override type is used as a bit position in a 32-bit word whose highest type is 30. The
// values tried are the first one past the range, one equal to the word's width, a far larger one
// and a negative one.
TEST_F(KtDbMLeaderModelTest, OverrideTypeBeyondTheWordIsRaised)
{
    std::unique_ptr<KtDbMLeader> mleader(new KtDbMLeader);
    for (int type : {31, 32, 1000, -1}) {
        SCOPED_TRACE(type);
        const auto bad = static_cast<KtDbMLeader::PropertyOverrideType>(type);
        // Both the setter and the query raise a wide string pointer, so callers must catch const
        // wchar_t * and not an exception class. The cast to void silences the unused result.
        EXPECT_THROW((void)mleader->setOverride(bad, true), const wchar_t *);
        EXPECT_THROW((void)mleader->isOverride(bad), const wchar_t *);
    }
    EXPECT_EQ(pvMLeaderImp(mleader.get())->m_overrideFlags, 0u) << "a refused type sets nothing";
}

// An index is a stored label, not a place in the array: leader 7 is the second one made, and line
// indexes 0, 1 and 2 run on across both leaders. Code that used an index as an array position
// would find the wrong record or none.
TEST_F(KtDbMLeaderModelTest, LeadersAndLinesAreFoundByTheirIndexesNotTheirPositions)
{
    std::unique_ptr<KtDbMLeader> mleader(
            makeMLeader({{0, KtGePoint3d(1, 0, 0), KtGeVector3d::kXAxis, 1.0, {{0, {}}, {1, {}}}},
                         {7, KtGePoint3d(2, 0, 0), KtGeVector3d::kXAxis, 1.0, {{2, {}}}}}));
    KtDbMLeaderObjectContextData *context = pvMLeaderImp(mleader.get())->getMleaderContextData();
    // A hole left by a reader must not stop the scan.
    context->LeaderRootPtr()->insertAt(0, nullptr);
    // The null entry counts towards the number of leaders, so a loop up to numberMLeaders must
    // test each pointer before using it.
    ASSERT_EQ(context->numberMLeaders(), 3);

    ML_LeaderRoot *seventh = context->getLeaderRoot(7);
    ASSERT_NE(seventh, nullptr);
    // The inserted null moved the others up by one, so the leader with index 7 now sits at
    // position 2.
    EXPECT_EQ(seventh, (*context->LeaderRootPtr())[2]);
    // An index that no leader carries gives null, even though 3 is close to the array's length.
    EXPECT_EQ(context->getLeaderRoot(3), nullptr);

    ML_Leader *line = context->getLeaderLineByLeaderLineIndex(2);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->root, seventh);
    EXPECT_EQ(context->getLeaderLineByLeaderLineIndex(1)->root, context->getLeaderRoot(0));
    EXPECT_EQ(context->getLeaderLineByLeaderLineIndex(5), nullptr);
}

// A root distinguishes between having no landing point and having one at the origin by the flag
// hasLastLeaderPoint, which setLastLeaderPoint raises.
TEST(KtDbMLeaderRecordsTest, LandingPointIsRefusedUntilSet)
{
    ML_LeaderRoot root;
    // An unlikely starting value, so that a refused call writing to its output, even a zero point,
    // would be seen.
    const KtGePoint3d untouched(9, 9, 9);
    KtGePoint3d point = untouched;
    EXPECT_EQ(root.getLastLeaderPoint(point), Tavo::eInvalidContext);
    // Pins the number behind the enumerator, so that renumbering the status codes does not pass
    // unnoticed.
    EXPECT_EQ(Tavo::eInvalidContext, 335);
    EXPECT_TRUE(point.isEqualTo(untouched));

    const KtGePoint3d landing(1, 2, 3);
    root.setLastLeaderPoint(landing);
    EXPECT_TRUE(root.hasLastLeaderPoint);
    ASSERT_EQ(root.getLastLeaderPoint(point), Tavo::eOk);
    EXPECT_TRUE(point.isEqualTo(landing));
}

// A line's defaults are not those of the multileader: its colour starts as ByLayer where the
// multileader's is ByBlock, and its arrow size starts at 0 where the multileader's is 4. With no
// override flags set, none of them counts as a line's own choice yet.
TEST(KtDbMLeaderRecordsTest, NewLineHasItsOwnDefaults)
{
    const ML_Leader line;
    EXPECT_EQ(line.root, nullptr);
    EXPECT_EQ(line.leaderType, KtDbMLeaderStyle::kLeaderStraight);
    EXPECT_EQ(line.lineColor.colorMethod(), KtCmEntityColor::kByLayer);
    EXPECT_EQ(line.lineWeight, static_cast<KtDb::LineWeight>(-2));
    EXPECT_DOUBLE_EQ(line.arrowSize, 0.0);
    EXPECT_EQ(line.lineOverrideFlags, 0u);
    const ML_LeaderRoot root;
    EXPECT_FALSE(root.hasLastLeaderPoint);
    EXPECT_FALSE(root.hasBaseVector);
    // The zero vector is not a usable direction, so hasBaseVector has to be checked before
    // baseVector is read.
    EXPECT_TRUE(root.baseVector.isZeroLength());
    EXPECT_EQ(root.attachmentDirection, 0);
}

// The length of the given vector is dropped: (0, 3, 0) is stored as (0, 1, 0). Code that reads
// baseVector can multiply it by a length directly.
TEST(KtDbMLeaderRecordsTest, BaseVectorIsStoredNormalised)
{
    ML_LeaderRoot root;
    ASSERT_EQ(root.setBaseVector(KtGeVector3d(0, 3, 0)), Tavo::eOk);
    EXPECT_TRUE(root.hasBaseVector);
    EXPECT_TRUE(root.baseVector.isEqualTo(KtGeVector3d(0, 1, 0)));
}

// A line stores no landing point of its own. Its calls pass through the root pointer, so lines
// under the same root share one point, and a line without a root has to refuse.
TEST(KtDbMLeaderRecordsTest, LineReachesTheLandingPointThroughItsRoot)
{
    ML_LeaderRoot root;
    // On the heap because the root deletes its lines; the root itself is on the stack and frees
    // this one at the end of the test.
    auto *line = new ML_Leader(&root);
    root.leaderLines.append(line);
    EXPECT_FALSE(line->isLastLeaderPoint());
    ASSERT_EQ(line->setLastLeaderPoint(KtGePoint3d(4, 5, 0)), Tavo::eOk);
    EXPECT_TRUE(line->isLastLeaderPoint());
    EXPECT_TRUE(root.lastLeaderPoint.isEqualTo(KtGePoint3d(4, 5, 0)));
    // Called without an argument, this lowers the flag but leaves the coordinates in the root.
    // That is why the line can still read (4, 5, 0) afterwards.
    ASSERT_EQ(line->setLastLeaderPointFlag(), Tavo::eOk);
    EXPECT_FALSE(root.hasLastLeaderPoint);
    // The point is read whatever the flag says.
    KtGePoint3d point;
    ASSERT_EQ(line->getLastLeaderPoint(point), Tavo::eOk);
    EXPECT_TRUE(point.isEqualTo(KtGePoint3d(4, 5, 0)));

    // All three calls answer eInvalidContext for a line without a root, and the getter leaves its
    // output as it was.
    ML_Leader orphan;
    const KtGePoint3d untouched(7, 7, 7);
    point = untouched;
    EXPECT_EQ(orphan.getLastLeaderPoint(point), Tavo::eInvalidContext);
    EXPECT_TRUE(point.isEqualTo(untouched));
    EXPECT_EQ(orphan.setLastLeaderPoint(KtGePoint3d()), Tavo::eInvalidContext);
    EXPECT_EQ(orphan.setLastLeaderPointFlag(), Tavo::eInvalidContext);
}

// Deleting a root frees its lines and the breaks kept in both; deleting a label frees its text
// buffer. The line must therefore not be deleted separately.
TEST(KtDbMLeaderRecordsTest, RecordsOwnWhatTheyHold)
{
    // Freed by their owners: the sanitizer's leak check is the assertion.
    auto *root = new ML_LeaderRoot;
    auto *line = new ML_Leader(root);
    line->breaks[0].push_back({KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0)});
    root->leaderLines.append(line);
    root->breaks.push_back({KtGePoint3d(2, 0, 0), KtGePoint3d(3, 0, 0)});
    delete root;

    auto *label = new ML_Label;
    ASSERT_EQ(ktutNewString(label->text, 4), Tavo::eOk);
    delete label;
}

// setMtext and setBlockRef take ownership and delete the object they replace. After such a call,
// pointers to the earlier content are dangling.
TEST_F(KtDbMLeaderModelTest, ReplacedContentIsFreedByTheContextData)
{
    auto context = std::make_unique<KtDbMLeaderObjectContextData>();
    auto *first = new KtDbMText;
    ASSERT_EQ(context->setMtext(first), Tavo::eOk);
    // Handing in the object already held must not delete it first, or the context data would keep
    // a freed pointer.
    ASSERT_EQ(context->setMtext(first), Tavo::eOk) << "the same object is kept";
    EXPECT_EQ(context->mtext(), first);
    auto *second = new KtDbMText;
    ASSERT_EQ(context->setMtext(second), Tavo::eOk);
    EXPECT_EQ(context->mtext(), second);

    ASSERT_EQ(context->setBlockRef(new KtDbBlockReference), Tavo::eOk);
    auto *reference = new KtDbBlockReference;
    ASSERT_EQ(context->setBlockRef(reference), Tavo::eOk);
    EXPECT_EQ(context->blockRef(), reference);
    // Null is the way to remove the content: the held reference is deleted and the pointer becomes
    // null.
    ASSERT_EQ(context->setBlockRef(nullptr), Tavo::eOk);
    EXPECT_EQ(context->blockRef(), nullptr);
    // The MText left is deleted with the context data.
}

// The height is kept twice, in the context data and in the MText. The first argument decides
// whether the MText follows: with false the context data goes to 3.0 while the MText stays at 1.0,
// with true both become 4.0.
TEST_F(KtDbMLeaderModelTest, TextHeightReachesTheMTextOnlyWhenAsked)
{
    auto context = std::make_unique<KtDbMLeaderObjectContextData>();
    auto *mtext = new KtDbMText;
    ASSERT_EQ(mtext->setTextHeight(1.0), Tavo::eOk);
    ASSERT_EQ(context->setMtext(mtext), Tavo::eOk);
    ASSERT_EQ(context->setTextHeight(false, 3.0), Tavo::eOk);
    EXPECT_DOUBLE_EQ(context->textHeight(), 3.0);
    EXPECT_DOUBLE_EQ(mtext->textHeight(), 1.0);
    ASSERT_EQ(context->setTextHeight(true, 4.0), Tavo::eOk);
    EXPECT_DOUBLE_EQ(mtext->textHeight(), 4.0);

    auto bare = std::make_unique<KtDbMLeaderObjectContextData>();
    EXPECT_EQ(bare->setTextHeight(true, 2.0), Tavo::eOk) << "no MText to reach";
    EXPECT_DOUBLE_EQ(bare->textHeight(), 2.0);
}

// The plane is built from an origin and two axes, (0, 1, 0) and (0, 0, 1). getAxis must give the
// second, not the first and not the normal (1, 0, 0).
TEST_F(KtDbMLeaderModelTest, AxisIsThePlanesSecondAxis)
{
    auto context = std::make_unique<KtDbMLeaderObjectContextData>();
    const KtGePlane tilted(KtGePoint3d(1, 1, 1), KtGeVector3d(0, 1, 0), KtGeVector3d(0, 0, 1));
    ASSERT_EQ(context->setgePlanet(tilted), Tavo::eOk);
    EXPECT_TRUE(context->getAxis().isEqualTo(KtGeVector3d(0, 0, 1)));
}

// A source of another class, or null, copies nothing but still answers eOk, so the status alone
// does not tell a caller whether anything was copied.
TEST_F(KtDbMLeaderModelTest, ContextDataCopiesOnlyItsOwnClass)
{
    auto context = std::make_unique<KtDbMLeaderObjectContextData>();
    ASSERT_EQ(context->setLandingGap(2.0), Tavo::eOk);
    KtDbMText stranger;
    EXPECT_EQ(context->copyFrom(&stranger), Tavo::eOk);
    EXPECT_EQ(context->copyFrom(nullptr), Tavo::eOk);
    EXPECT_DOUBLE_EQ(context->landingGap(), 2.0);

    // One of its own class is copied whole, leaders and content as new records of its own.
    std::unique_ptr<KtDbMLeader> mleader(makeMLeader(
            {{5, KtGePoint3d(8, 5, 0), KtGeVector3d::kXAxis, 1.0, {{2, {KtGePoint3d()}}}}}));
    KtDbMLeaderObjectContextData *source = pvMLeaderImp(mleader.get())->getMleaderContextData();
    ASSERT_EQ(source->setLandingGap(0.75), Tavo::eOk);
    // Gives the target content of its own, so the copy has something to replace and must free it.
    ASSERT_EQ(context->setMtext(new KtDbMText), Tavo::eOk);
    EXPECT_EQ(context->copyFrom(source), Tavo::eOk);
    EXPECT_DOUBLE_EQ(context->landingGap(), 0.75);
    ASSERT_EQ(context->numberMLeaders(), 1);
    // Different pointers show a deep copy: both sides delete their own records, and a shared one
    // would be freed twice.
    EXPECT_NE(context->getLeaderRoot(5), source->getLeaderRoot(5));
    ASSERT_NE(context->getLeaderLineByLeaderLineIndex(2), nullptr);
    ASSERT_NE(context->mtext(), nullptr);
    EXPECT_NE(context->mtext(), source->mtext());
}

// Scale-dependent lookups all lead back to the one context data held by the multileader, whatever
// collection name is passed. The default lookup answers null for null and for an entity that is
// not a multileader.
TEST_F(KtDbMLeaderModelTest, TheMultileadersOwnContextDataIsCurrentAtEveryScale)
{
    std::unique_ptr<KtDbMLeader> mleader(makeMLeader({}));
    KtDbMLeaderObjectContextData *own = pvMLeaderImp(mleader.get())->getMleaderContextData();
    EXPECT_EQ(getMLeaderAnnoScaleDefaultContextData(mleader.get()), own);
    EXPECT_EQ(getMLeaderAnnoScaleDefaultContextData(nullptr), nullptr);
    KtDbMText text;
    EXPECT_EQ(getMLeaderAnnoScaleDefaultContextData(&text), nullptr);

    KtDbObjectContextPE *protocol = KtDbObjectContextPE::getObjectContextPE(mleader.get());
    ASSERT_NE(protocol, nullptr);
    for (const wchar_t *collection : {L"ACDB_ANNOTATIONSCALES", L"ANY_OTHER"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(collection)));
        EXPECT_EQ(protocol->getCurrentContextDataEx(mleader.get(), KtString(collection), true),
                  own);
    }
    EXPECT_EQ(pvMLeaderImp(mleader.get())->currentContextData(), own);
}

// The protocol object found for a multileader must create context data of the multileader's class,
// not of a general base, since callers cast the result.
TEST_F(KtDbMLeaderModelTest, ContextProtocolMakesMultileaderContextData)
{
    std::unique_ptr<KtDbMLeader> mleader(makeMLeader({}));
    KtDbObjectContextPE *protocol = KtDbObjectContextPE::getObjectContextPE(mleader.get());
    ASSERT_NE(protocol, nullptr);
    KtDbObjectContext *scale = pvEntityAnnotationScales(db.get())->currentContext(mleader.get());
    ASSERT_NE(scale, nullptr);
    KtDbObjectContextData *made = protocol->createContextData(mleader.get(), *scale, *scale);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(KtDbMLeaderObjectContextData::cast(made), nullptr);
    // The new context data is not attached to the multileader, so the caller has to delete it.
    delete made;
}

// The label and arrowhead are put straight into the implementation, which then owns them. After
// the delete, imp and label must not be touched.
TEST_F(KtDbMLeaderModelTest, DestroyingAMultileaderFreesItsRecords)
{
    // Leaders, lines, content and labels go with the multileader: the leak check is the
    // assertion.
    KtDbMLeader *mleader = makeMLeader(
            {{0, KtGePoint3d(8, 5, 0), KtGeVector3d::kXAxis, 1.0, {{0, {KtGePoint3d(0, 0, 0)}}}}});
    KtDbMLeaderImp *imp = pvMLeaderImp(mleader);
    auto *label = new ML_Label;
    ASSERT_EQ(ktutNewString(label->text, 8), Tavo::eOk);
    imp->m_blockLabels.append(label);
    imp->m_arrowHeads[0] = ML_ArrowHeadPool{true, KtDbObjectId()};
    delete mleader;
}

TEST_F(KtDbMLeaderModelTest, ReadingARecordAgainFreesWhatItReplaces)
{
    // As an undo reads a record into the live multileader: what it held before goes, nothing of
    // it leaks (the sanitizer's leak check) and nothing is kept twice.
    std::unique_ptr<KtDbMLeader> source(makeMLeader(
            {{4, KtGePoint3d(8, 5, 0), KtGeVector3d::kXAxis, 1.0, {{6, {KtGePoint3d(0, 0, 0)}}}}}));
    KtDbMLeaderImp *sourceImp = pvMLeaderImp(source.get());
    auto *label = new ML_Label;
    ASSERT_EQ(ktutNewString(L"A-1", label->text), Tavo::eOk);
    sourceImp->m_blockLabels.append(label);
    sourceImp->m_arrowHeads[0] = ML_ArrowHeadPool{true, KtDbObjectId()};
    // Arrowheads are filed up to R2007.
    PvMLeaderDwgFiler filer(KtDb::kDwgAC1021);
    ASSERT_EQ(source->dwgOutFields(&filer), Tavo::eOk);

    // Unlike the source in every list: leaders 0 and 1 against 4, two labels against one,
    // arrowhead key 3 against 0, and a block reference the source lacks. Anything not cleared
    // before reading would be left visible.
    std::unique_ptr<KtDbMLeader> target(makeMLeader(
            {{0, KtGePoint3d(), KtGeVector3d::kXAxis, 0.0, {{0, {KtGePoint3d(1, 1, 0)}}}},
             {1, KtGePoint3d(), -KtGeVector3d::kXAxis, 0.0, {{1, {KtGePoint3d(-1, 1, 0)}}}}},
            L"Held before"));
    KtDbMLeaderImp *imp = pvMLeaderImp(target.get());
    for (int i = 0; i < 2; ++i) {
        auto *held = new ML_Label;
        ASSERT_EQ(ktutNewString(L"old", held->text), Tavo::eOk);
        imp->m_blockLabels.append(held);
    }
    imp->m_arrowHeads[3] = ML_ArrowHeadPool{false, KtDbObjectId()};
    KtDbMLeaderObjectContextData *context = imp->getMleaderContextData();
    ASSERT_EQ(context->setBlockRef(new KtDbBlockReference), Tavo::eOk);

    // The first pass replaces different records; the second reads the same ones over themselves,
    // which would show entries being appended instead of replaced.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        // Writing and each reading leave the filer at the end of its data, so it has to go back to
        // the start first.
        filer.rewind();
        ASSERT_EQ(target->dwgInFields(&filer), Tavo::eOk);
        // Pointers to the context data taken before an undo stay valid, because reading refills
        // the object instead of making another.
        EXPECT_EQ(context, imp->getMleaderContextData()) << "the context data is read in place";
        EXPECT_EQ(context->numberMLeaders(), 1);
        EXPECT_NE(context->getLeaderRoot(4), nullptr);
        EXPECT_EQ(context->getLeaderRoot(0), nullptr);
        ASSERT_NE(context->getLeaderLineByLeaderLineIndex(6), nullptr);
        EXPECT_EQ(context->getLeaderLineByLeaderLineIndex(6)->root, context->getLeaderRoot(4));
        ASSERT_NE(context->mtext(), nullptr);
        // contents() hands over a buffer that the caller must free. The comparison is an EXPECT
        // and not an ASSERT, so a mismatch does not leave the test before the buffer is released.
        wchar_t *contents = context->mtext()->contents();
        EXPECT_STREQ(contents, L"Multileader text");
        void *buffer = contents;
        ktutDelBuffer(buffer);
        EXPECT_EQ(context->blockRef(), nullptr);
        ASSERT_EQ(imp->m_blockLabels.length(), 1);
        EXPECT_EQ(std::wstring(imp->m_blockLabels[0]->text), L"A-1");
        ASSERT_EQ(imp->m_arrowHeads.size(), 1u);
        // The held arrowhead was marked false and the filed one true, so size 1 with true means
        // the old entry went and the new one came in.
        EXPECT_TRUE(imp->m_arrowHeads.begin()->second.isDefault);
    }
}

// The sum adds each character code times its position, counted from 1: for "abc" that is 97 * 1 +
// 98 * 2 + 99 * 3 = 590. Null and the empty string both give 0, so the sum cannot tell them apart.
TEST(KtDbMLeaderFreeFunctionsTest, CheckSumWeighsEachCharacterByItsPosition)
{
    EXPECT_DOUBLE_EQ(dbmleaderi::computeCheckSum(nullptr), 0.0);
    EXPECT_DOUBLE_EQ(dbmleaderi::computeCheckSum(L""), 0.0);
    EXPECT_DOUBLE_EQ(dbmleaderi::computeCheckSum(L"abc"), 590.0);
    // A character beyond the 16-bit range counts with its whole code.
    EXPECT_DOUBLE_EQ(dbmleaderi::computeCheckSum(L"a\U0001F600"), 97.0 + 2.0 * 0x1F600);
}

// Reversing twice gives the starting direction back, and kDirectionUnknown stays unknown since it
// has no opposite.
TEST(KtDbMLeaderFreeFunctionsTest, ReverseDirectionSwapsSides)
{
    struct Case
    {
        KtDbMLeaderStyle::LeaderDirectionType in;
        KtDbMLeaderStyle::LeaderDirectionType out;
    };

    const Case cases[] = {
            {KtDbMLeaderStyle::kDirectionUnknown, KtDbMLeaderStyle::kDirectionUnknown},
            {KtDbMLeaderStyle::kDirectionLeft, KtDbMLeaderStyle::kDirectionRight},
            {KtDbMLeaderStyle::kDirectionRight, KtDbMLeaderStyle::kDirectionLeft},
            {KtDbMLeaderStyle::kDirectionTop, KtDbMLeaderStyle::kDirectionBottom},
            {KtDbMLeaderStyle::kDirectionBottom, KtDbMLeaderStyle::kDirectionTop},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.in));
        EXPECT_EQ(getReverseDir(c.in), c.out);
    }
}

// Either pointer being null is refused with eInvalidInput, while two fields with nothing to copy
// are a success, so callers need not test for an empty source.
TEST_F(KtDbMLeaderModelTest, CopyFieldRefusesNullObjects)
{
    KtDbField source;
    KtDbField target;
    EXPECT_EQ(ktdbCopyField(nullptr, &target), Tavo::eInvalidInput);
    EXPECT_EQ(ktdbCopyField(&source, nullptr), Tavo::eInvalidInput);
    EXPECT_EQ(ktdbCopyField(nullptr, nullptr), Tavo::eInvalidInput);
    // Objects without fields copy nothing and succeed.
    EXPECT_EQ(ktdbCopyField(&source, &target), Tavo::eOk);
}

// Pins the names, parents, versions, proxy flags and application names the two classes register
// with. Files carry such class data for custom objects, so changing a value here affects how
// drawings are exchanged, not only this test.
TEST_F(KtDbMLeaderModelTest, RuntimeClassesAreRegisteredWithTheirFileIdentity)
{
    struct Case
    {
        KtRxClass *cls;
        const wchar_t *name;
        KtRxClass *parent;
        int maintenance;
        int proxyFlags;
        const wchar_t *appName;
    };

    const Case cases[] = {
            {KtDbMLeader::desc(), L"AcDbMLeader", KtDbEntity::desc(), 25, 1025,
             L"ACDB_MLEADER_CLASS"},
            {KtDbMLeaderObjectContextData::desc(), L"AcDbMLeaderObjectContextData",
             KtDbAnnotScaleObjectContextData::desc(), 0, 1153, L"VuzoduDED Classes"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
        ASSERT_NE(c.cls, nullptr);
        // The lookup by name must give the very object desc() returns; two class objects under one
        // name would break casts, which compare class pointers.
        EXPECT_EQ(c.cls, ktrxFindClass(c.name));
        EXPECT_EQ(c.cls->myParent(), c.parent);
        int dwgVersion = 0;
        int maintenance = 0;
        c.cls->getClassVersion(dwgVersion, maintenance);
        EXPECT_EQ(dwgVersion, 27);
        EXPECT_EQ(maintenance, c.maintenance);
        EXPECT_EQ(c.cls->proxyFlags(), c.proxyFlags);
        ASSERT_NE(c.cls->appName(), nullptr);
        EXPECT_EQ(std::wstring(c.cls->appName()), c.appName);
        // A second registration answers the registered class.
        EXPECT_EQ(c.cls == KtDbMLeader::desc() ? KtDbMLeader::rxInit()
                                               : KtDbMLeaderObjectContextData::rxInit(),
                  c.cls);
    }
    std::unique_ptr<KtDbMLeader> mleader(new KtDbMLeader);
    EXPECT_EQ(mleader->isA(), KtDbMLeader::desc());
    auto context = std::make_unique<KtDbMLeaderObjectContextData>();
    EXPECT_EQ(context->isA(), KtDbMLeaderObjectContextData::desc());
}

// An empty callback: the test needs only a function of the right signature to select the rxInit
// overload that takes one.
void mleaderModelAppNameChange(const KtRxClass *, wchar_t *&, int) {}

// By now the classes are registered, so rxInit with a callback, or with a null one, must return
// the existing class and not make a second.
TEST_F(KtDbMLeaderModelTest, RegistrationWithACallbackAnswersTheRegisteredClass)
{
    EXPECT_EQ(KtDbMLeader::rxInit(mleaderModelAppNameChange), KtDbMLeader::desc());
    EXPECT_EQ(KtDbMLeader::rxInit(nullptr), KtDbMLeader::desc());
    EXPECT_EQ(KtDbMLeaderObjectContextData::rxInit(mleaderModelAppNameChange),
              KtDbMLeaderObjectContextData::desc());
}

// Erasing only marks an object in the database; its records remain so that the erase can be
// undone. The test looks at a leader line after the erase to prove it.
TEST_F(KtDbMLeaderModelTest, PostedMultileaderKeepsItsRecordsThroughOpenAndErase)
{
    const KtDbObjectId id = addSimpleMLeader();
    ASSERT_FALSE(id.isNull());
    KtDbMLeader *mleader = openMLeader(id, KtDb::kForWrite);
    ASSERT_NE(mleader, nullptr);
    KtDbMLeaderObjectContextData *context = pvMLeaderImp(mleader)->getMleaderContextData();
    ASSERT_EQ(context->numberMLeaders(), 1);
    ASSERT_NE(context->mtext(), nullptr);
    EXPECT_EQ(mleader->erase(), Tavo::eOk);
    // Closing ends the write access, without which the object could not be opened for reading
    // below. The pointer is not used again until the object is reopened.
    EXPECT_EQ(mleader->close(), Tavo::eOk);

    mleader = nullptr;
    // The last argument lets an erased object be opened; by default opening one is refused.
    ASSERT_EQ(ktdbOpenObjectAs(id, mleader, KtDb::kForRead, true), Tavo::eOk);
    EXPECT_TRUE(mleader->isErased());
    EXPECT_EQ(pvMLeaderImp(mleader)
                      ->getMleaderContextData()
                      ->getLeaderLineByLeaderLineIndex(0)
                      ->points.length(),
              2);
    EXPECT_EQ(mleader->close(), Tavo::eOk);
}

} // namespace
