// Multileader landings at the rows of their text, and the text re-anchored to the side away
// from its leader.

#include "KtDbBlockReference.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbCircle.h"
#include "KtFontServices.h"
#include "KtRxDictionary.h"
#include "KtRxModuleGlobal.h"
#include "PvDbTextBoxFont.h"
#include "PvMLeaderTestSupport.h"
#include "TavoMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <string>

namespace {

using AnchorTestStyle = KtDbMLeaderStyle;

using AnchorTestMLeader = std::unique_ptr<KtDbMLeader>;

// Returns a copy of the text's contents as a string and releases the buffer that contents() handed
// out. The copy is made before the release, and a null buffer reads as an empty string, so callers
// can compare the result directly.
std::wstring anchorTestContents(const KtDbMText *text)
{
    wchar_t *contents = text->contents();
    std::wstring result = contents ? contents : L"";
    void *buffer = contents;
    ktutDelBuffer(buffer);
    return result;
}

// Measures the height as the distance between the first and third bounding points. The first two
// points span the top edge and the next two the bottom edge, so this is the length of the left
// side, which holds for rotated text too. Fewer than three points count as no height.
double anchorTestBoxHeight(const KtDbMText *text)
{
    KtArray<KtGePoint3d> corners;
    text->getBoundingPoints(corners);
    return corners.length() < 3 ? 0.0 : corners[0].distanceTo(corners[2]);
}

} // namespace

/// The multileader fixture with text measured by a font whose characters are boxes.
class KtDbMLeaderAnchor : public PvMLeaderTest
{
protected:
    // Replaces the font service in the system registry for the length of one test, so that row
    // heights come from m_font and not from fonts installed on the machine. TearDown puts the
    // registry back.
    void SetUp() override
    {
        PvMLeaderTest::SetUp();
        // SetUp runs before every test, but the class registration and the hierarchy build belong
        // to the process, so a static flag lets them run once.
        static bool registered = false;
        if (!registered) {
            (void)KtFontServices::rxInit();
            ktrxBuildClassHierarchy();
            registered = true;
        }
        // The service must have its font before it is entered in the registry, since a lookup may
        // use it from then on.
        m_service.font = &m_font;
        // The entry must be read before atPut replaces it; afterwards the former service could no
        // longer be found. It is null when nothing was registered under that name.
        m_formerService = ktrxSysRegistry()->at(L"KtDbFontService");
        (void)ktrxSysRegistry()->atPut(L"KtDbFontService", &m_service);
    }

    // Undoes SetUp in reverse order: the registry first, the base fixture last.
    void TearDown() override
    {
        // The registry holds a pointer to a member of this fixture, which is destroyed after the
        // test. The entry therefore has to go back to the former service, or be removed when there
        // was none.
        if (m_formerService)
            (void)ktrxSysRegistry()->atPut(L"KtDbFontService", m_formerService);
        else
            (void)ktrxSysRegistry()->remove(L"KtDbFontService");
        PvMLeaderTest::TearDown();
    }

    static KtDbMLeaderImp *imp(const AnchorTestMLeader &mleader)
    {
        return pvMLeaderImp(mleader.get());
    }

    // The context data belongs to the multileader, so the returned pointer must not be used after
    // the unique_ptr has let it go.
    static KtDbMLeaderObjectContextData *context(const AnchorTestMLeader &mleader)
    {
        return imp(mleader)->getMleaderContextData();
    }

    /// One root of one line, left of the text (dogleg along x) or right of it. The leader is
    /// built inside one expression: its point lists live only as long.
    KtDbMLeader *makeOneRoot(bool right, const wchar_t *contents = L"Multileader text")
    {
        // Both variants use root index 0, line index 0 and a dogleg of length 1, with the base
        // vector pointing from the landing towards the text: from x = 40 back along -x here, from
        // x = 8 along +x below. The caller owns the returned multileader.
        if (right)
            return makeMLeader({{0,
                                 KtGePoint3d(40.0, 5.0, 0.0),
                                 -KtGeVector3d::kXAxis,
                                 1.0,
                                 {{0, {KtGePoint3d(50.0, 0.0, 0.0)}}}}},
                               contents);
        return makeMLeader({{0,
                             KtGePoint3d(8.0, 5.0, 0.0),
                             KtGeVector3d::kXAxis,
                             1.0,
                             {{0, {KtGePoint3d(0.0, 0.0, 0.0)}}}}},
                           contents);
    }

    // Changes the style that the test multileaders use, so callers run it before they build one.
    // The style is closed again here so that later code can open it. A failing ASSERT leaves only
    // this helper, not the test that called it.
    void setAlwaysLeft(bool alwaysLeft)
    {
        KtDbMLeaderStyle *style = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(testStyle(), style, KtDb::kForWrite), Tavo::eOk);
        EXPECT_EQ(style->setTextAlignAlwaysLeft(alwaysLeft), Tavo::eOk);
        EXPECT_EQ(style->close(), Tavo::eOk);
    }

private:
    // Declared before the service that points to it, so the font is destroyed after the service.
    PvDbTextBoxFont m_font;
    PvDbTextBoxService m_service;
    // Kept only to be put back by TearDown; the fixture does not own it.
    KtRxObject *m_formerService = nullptr;
};

TEST_F(KtDbMLeaderAnchor, RowsAreTheHeightEachParagraphAdds)
{
    struct Case
    {
        const char *name;
        const wchar_t *contents;
        int rows;
    };

    // \P separates paragraphs and \L switches underlining on. The last entry already begins with
    // \L, which covers the path where no second one may be added.
    const Case cases[] = {
            {"one paragraph", L"Row", 1},
            {"three paragraphs", L"One\\PTwo\\PThree", 3},
            {"already underlined", L"\\LOne\\PTwo", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AnchorTestMLeader mleader(makeOneRoot(false, c.contents));
        const KtDbMText *text = context(mleader)->mtext();
        // Starts at a value no measurement can give, so the check of the count shows that the call
        // wrote it.
        int count = -1;
        KtArray<double> rows;
        ASSERT_TRUE(imp(mleader)->getMTextRowHeights(context(mleader), count, rows));
        ASSERT_EQ(count, c.rows);
        ASSERT_EQ(rows.length(), c.rows);
        for (int i = 0; i < rows.length(); ++i)
            EXPECT_GT(rows[i], 0.0);
        // The rows add up to the height of the underlined text; measuring leaves it as it was.
        auto underlined = std::make_unique<KtDbMText>();
        // The comparison text is a copy, so underlining it leaves the multileader's own text
        // alone. That matters for the later check that the contents are still those of the case.
        ASSERT_EQ(underlined->copyFrom(text), Tavo::eOk);
        std::wstring measured = c.contents;
        // The rows are measured on underlined text, so the copy needs the same prefix: "Row"
        // becomes "\LRow", while "\LOne\PTwo" stays as it is.
        if (measured.compare(0, 2, L"\\L") != 0)
            measured = L"\\L" + measured;
        ASSERT_EQ(underlined->setContents(measured.c_str()), Tavo::eOk);
        EXPECT_NEAR(std::accumulate(rows.begin(), rows.end(), 0.0),
                    anchorTestBoxHeight(underlined.get()), 1e-9);
        EXPECT_EQ(anchorTestContents(text), std::wstring(c.contents));

        // Both results are reset, so the values of the first call cannot satisfy the checks on the
        // second. GetMTextRowHeights reports an error status where getMTextRowHeights reports a
        // bool.
        count = -1;
        rows.setLogicalLength(0);
        EXPECT_EQ(imp(mleader)->GetMTextRowHeights(context(mleader), count, rows), Tavo::eOk);
        EXPECT_EQ(count, c.rows);
    }
}

TEST_F(KtDbMLeaderAnchor, WithoutTextThereAreNoRowsAndNoPoints)
{
    // Null contents build a multileader without any MText, which is a different case from an MText
    // that is present but has no height.
    AnchorTestMLeader mleader(makeOneRoot(false, nullptr));
    // A start value that must survive: without a text the call returns false and leaves count
    // alone, whereas for a text of no height it sets count to 0.
    int count = 7;
    KtArray<double> rows;
    EXPECT_FALSE(imp(mleader)->getMTextRowHeights(context(mleader), count, rows));
    EXPECT_EQ(count, 7);
    EXPECT_EQ(imp(mleader)->GetMTextRowHeights(context(mleader), count, rows), Tavo::eNoClassId);
    // Three different coordinates, so that a write to even one of them by a failing call would
    // show.
    KtGePoint3d out(1.0, 2.0, 3.0);
    EXPECT_FALSE(imp(mleader)->recomputePoint1(
            context(mleader), AnchorTestStyle::kAttachMiddleOfText, KtGePoint3d::kOrigin, out));
    EXPECT_EQ(out, KtGePoint3d(1.0, 2.0, 3.0));
    EXPECT_EQ(imp(mleader)->RecomputePoint1(context(mleader), AnchorTestStyle::kAttachMiddleOfText,
                                            KtGePoint3d::kOrigin, out),
              Tavo::eNoClassId);
    EXPECT_EQ(imp(mleader)->RecomputePoint2(context(mleader), AnchorTestStyle::kAttachMiddleOfText,
                                            KtGePoint3d::kOrigin, out, true),
              Tavo::eNoClassId);
}

TEST_F(KtDbMLeaderAnchor, AttachmentTypesLandAtTheirRowsBelowThePoint)
{
    // Two paragraphs are the least that tell the top line from the bottom line.
    AnchorTestMLeader mleader(makeOneRoot(false, L"Top\\PBottom"));
    KtDbMLeaderObjectContextData *ctx = context(mleader);
    int count = 0;
    KtArray<double> rows;
    ASSERT_TRUE(imp(mleader)->getMTextRowHeights(ctx, count, rows));
    ASSERT_EQ(count, 2);
    // The expected distances are built from the measured rows and not from fixed numbers, so they
    // hold for whatever heights the font gives. With rows of 4 and 6, full would be 10.
    const double full = rows[0] + rows[1];
    const KtGePoint3d p(3.0, 20.0, 0.0);

    struct Case
    {
        AnchorTestStyle::TextAttachmentType type;
        double below;
    };

    // Distances run down from the given point. With rows of 4 and 6 the middle of the top line
    // lies at 2, the bottom of the top line at 4 and the middle of the bottom line at 10 - 6 / 2 =
    // 7. The all-lines-underlined type lands like the bottom of the top line, and the centre type
    // does not shift the point.
    const Case cases[] = {
            {AnchorTestStyle::kAttachTopOfTopLine, 0.0},
            {AnchorTestStyle::kAttachMiddleOfTopLine, rows[0] / 2.0},
            {AnchorTestStyle::kAttachMiddleOfBottomLine, full - rows[1] / 2.0},
            {AnchorTestStyle::kAttachBottomOfTopLine, rows[0]},
            {AnchorTestStyle::kAttachAllLinesUnderlined, rows[0]},
            {AnchorTestStyle::kAttachCenter, 0.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        KtGePoint3d out;
        ASSERT_TRUE(imp(mleader)->recomputePoint1(ctx, c.type, p, out));
        // The text runs along x, so a landing moves only across the rows and x must stay.
        EXPECT_NEAR(out.x, p.x, 1e-9);
        EXPECT_NEAR(out.y, p.y - c.below, 1e-6);
        // The twin above the point, with the up direction doubled.
        ASSERT_EQ(imp(mleader)->RecomputePoint2(ctx, c.type, p, out, true), Tavo::eOk);
        // With a distance of 2 below p the first call gives p.y - 2, and this one gives p.y + 4,
        // because the flag doubles the up direction.
        EXPECT_NEAR(out.y, p.y + 2.0 * c.below, 1e-6);
    }
    // Measuring works with an underlined form of the contents; the prefix must not remain in the
    // multileader's text after all these calls.
    EXPECT_EQ(anchorTestContents(ctx->mtext()), std::wstring(L"Top\\PBottom"));
}

TEST_F(KtDbMLeaderAnchor, ASingleRootTextTurnsToTheSideAwayFromItsLeader)
{
    struct Case
    {
        const char *name;
        bool right;
        bool alwaysLeft;
        KtDbMText::AttachmentPoint before;
        KtDbMText::AttachmentPoint after;
    };

    // The side is chosen from the root's direction unless the style says always left, which wins.
    // So a right leader gives top right, except under an always-left style, where even a text that
    // starts at top right goes back to top left.
    const Case cases[] = {
            {"right leader turns top left to top right", true, false, KtDbMText::kTopLeft,
             KtDbMText::kTopRight},
            {"left leader turns top right to top left", false, false, KtDbMText::kTopRight,
             KtDbMText::kTopLeft},
            {"an always-left style keeps top left on the right", true, true, KtDbMText::kTopLeft,
             KtDbMText::kTopLeft},
            {"an always-left style turns top right back to top left", true, true,
             KtDbMText::kTopRight, KtDbMText::kTopLeft},
            {"a left leader with an always-left style", false, true, KtDbMText::kTopRight,
             KtDbMText::kTopLeft},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Set in every pass, because the style outlives the multileader and would otherwise carry
        // the flag over from the previous case.
        setAlwaysLeft(c.alwaysLeft);
        AnchorTestMLeader mleader(makeOneRoot(c.right));
        KtDbMText *text = context(mleader)->mtext();
        ASSERT_EQ(text->setAttachment(c.before), Tavo::eOk);
        ASSERT_EQ(text->setWidth(12.0), Tavo::eOk);
        // A copy, not a reference, so it still holds the old position after the update.
        const KtGePoint3d location = text->location();
        // Given a value other than the expected result, so the 0 checked at the end proves that
        // the update wrote the field.
        context(mleader)->getLeaderRoot(0)->attachmentDirection = 1;
        EXPECT_EQ(imp(mleader)->UpdateTextAlignment(0), Tavo::eOk);
        EXPECT_EQ(context(mleader)->mtext()->attachment(), c.after);
        // UpdateTextAlignment changes the attachment in place. The location and width stay, so the
        // text body swings to the other side of the same point; moving the location by the width
        // is done by RecomputeMLeaderData2.
        EXPECT_EQ(context(mleader)->mtext()->location(), location);
        EXPECT_NEAR(context(mleader)->mtext()->width(), 12.0, 1e-12);
        EXPECT_EQ(context(mleader)->getLeaderRoot(0)->attachmentDirection, 0);
    }
}

TEST_F(KtDbMLeaderAnchor, ReanchoringRefusesAMissingRootAndAStyleThatCannotBeRead)
{
    AnchorTestMLeader mleader(makeOneRoot(true));
    // The multileader has one root, index 0, so index 3 names none and both calls must refuse it.
    EXPECT_EQ(imp(mleader)->UpdateTextAlignment(3), Tavo::eInvalidInput);
    EXPECT_EQ(imp(mleader)->RecomputeMLeaderData2(3, AnchorTestStyle::kContentMText),
              Tavo::eInvalidInput);
    // With a null style id the always-left flag cannot be read, so the side cannot be decided.
    imp(mleader)->m_mleaderStyleId = KtDbObjectId();
    context(mleader)->getLeaderRoot(0)->attachmentDirection = 1;
    EXPECT_NE(imp(mleader)->UpdateTextAlignment(0), Tavo::eOk);
    // The failure has to come before any change: the direction keeps its marker 1, and the text
    // stays top left although a leader on the right would have turned it.
    EXPECT_EQ(context(mleader)->getLeaderRoot(0)->attachmentDirection, 1);
    EXPECT_EQ(context(mleader)->mtext()->attachment(), KtDbMText::kTopLeft);
    // Without text content there is nothing to re-anchor.
    AnchorTestMLeader bare(makeOneRoot(true, nullptr));
    EXPECT_EQ(imp(bare)->RecomputeMLeaderData(0), Tavo::eOk);
}

TEST_F(KtDbMLeaderAnchor, ANewLandingMeetsTheTextAtItsSideAndRow)
{
    AnchorTestMLeader mleader(makeOneRoot(false, L"Top\\PBottom"));
    KtDbMLeaderObjectContextData *ctx = context(mleader);
    // The gap of 0.5 and the dogleg of 1 differ, so a landing that left out one of them would miss
    // the expected x.
    ASSERT_EQ(ctx->setLandingGap(0.5), Tavo::eOk);
    ASSERT_EQ(ctx->setStyleLeftAttachment(AnchorTestStyle::kAttachMiddleOfTopLine), Tavo::eOk);
    int count = 0;
    KtArray<double> rows;
    ASSERT_TRUE(imp(mleader)->getMTextRowHeights(ctx, count, rows));
    EXPECT_EQ(imp(mleader)->updateConnectionPoint(ctx, 0), 1);
    // Top left text at (10, 5): the landing gap and the dogleg to its left, half a row down.
    const KtGePoint3d landing = ctx->getLeaderRoot(0)->lastLeaderPoint;
    // The landing comes to x = 8.5. Starting at the text's left edge, the gap leads to 9.5 and the
    // dogleg to 8.5.
    EXPECT_NEAR(landing.x, 10.0 - 0.5 - 1.0, 1e-9);
    EXPECT_NEAR(landing.y, 5.0 - rows[0] / 2.0, 1e-6);
    // A root index without root changes nothing.
    EXPECT_EQ(imp(mleader)->updateConnectionPoint(ctx, 9), 1);
}

TEST_F(KtDbMLeaderAnchor, TheBlockChordCrossesTheBlockGeometry)
{
    const KtDbObjectId emptyId = addBlock(L"PvEmpty");
    // With its centre at (0, 1) and radius 1 the circle passes through the block's base point at
    // its lowest point. One shape thus gives a chord with two crossings and a chord that only
    // touches.
    auto *circle = new KtDbCircle(KtGePoint3d(0.0, 1.0, 0.0), KtGeVector3d::kZAxis, 1.0);
    circle->setDatabaseDefaults(db.get());
    const KtDbObjectId ringId = addBlock(L"PvRing", {circle});

    AnchorTestMLeader mleader(makeOneRoot(false, nullptr));
    KtDbMLeaderObjectContextData *ctx = context(mleader);
    int count = -1;
    KtGePoint3d origin, centre, right, left;
    // The count of crossings through the chord of type; the points are kept for the checks.
    const auto crossings = [&](AnchorTestStyle::BlockConnectionType type) {
        // Reset before each call, so a count left over from the previous chord cannot pass for a
        // new one.
        count = -1;
        EXPECT_EQ(imp(mleader)->RecomputeIntersectWithBlock(ctx, type, count, origin, centre, right,
                                                            left),
                  Tavo::eOk);
        return count;
    };
    // With no block reference at all the call still succeeds and reports no crossings; the same
    // holds below for a block without geometry.
    EXPECT_EQ(crossings(AnchorTestStyle::kConnectAtExtentsMiddle), 0);

    ASSERT_EQ(ctx->setBlockRef(new KtDbBlockReference(KtGePoint3d(5.0, 5.0, 0.0), emptyId)),
              Tavo::eOk);
    EXPECT_EQ(crossings(AnchorTestStyle::kConnectAtExtentsMiddle), 0);

    ASSERT_EQ(ctx->setBlockRef(new KtDbBlockReference(KtGePoint3d(5.0, 5.0, 0.0), ringId)),
              Tavo::eOk);
    // Through the middle of the extents the chord meets the circle on both sides.
    ASSERT_EQ(crossings(AnchorTestStyle::kConnectAtExtentsMiddle), 2);
    // The points are in the block's own coordinates: the reference sits at (5, 5), yet the centre
    // is (0, 1) and the crossings lie one radius to either side of it.
    EXPECT_EQ(origin, KtGePoint3d::kOrigin);
    EXPECT_EQ(centre, KtGePoint3d(0.0, 1.0, 0.0));
    EXPECT_EQ(right, KtGePoint3d(1.0, 1.0, 0.0));
    EXPECT_EQ(left, KtGePoint3d(-1.0, 1.0, 0.0));
    // Through the base point it touches the circle's bottom.
    EXPECT_GE(crossings(AnchorTestStyle::kConnectAtBasePoint), 1);
}

TEST_F(KtDbMLeaderAnchor, ASingleHorizontalRootReanchorsTheTextAndLandsBesideIt)
{
    // L is the location before the call, w the text width and g the landing gap. Take w = 40 and g
    // = 0.5 for a right leader whose text turns from top left to top right: the location becomes L
    // + 40, while the reference point is L - 0.5. With factors of -1 throughout, they become L -
    // 40 and L - 40.5.
    struct Case
    {
        const char *name;
        bool right;
        bool alwaysLeft;
        KtDbMText::AttachmentPoint before;
        KtDbMText::AttachmentPoint after;
        AnchorTestStyle::TextAlignmentType alignment;
        double moveByWidth; // new location: L + moveByWidth × w along x
        double referenceWidth; // reference point: L + (referenceWidth × w + referenceGap × g) along x
        double referenceGap;
    };

    // b is +x on the left and -x on the right.
    const Case cases[] = {
            {"left, top left: alignment only", false, false, KtDbMText::kTopLeft,
             KtDbMText::kTopLeft, AnchorTestStyle::kTextAlignLeft, 0.0, 0.0, -1.0},
            {"left, top right: turns top left where it is", false, false, KtDbMText::kTopRight,
             KtDbMText::kTopLeft, AnchorTestStyle::kTextAlignLeft, 0.0, 0.0, -1.0},
            {"right, top left: the text turns top right at its far edge", true, false,
             KtDbMText::kTopLeft, KtDbMText::kTopRight, AnchorTestStyle::kTextAlignRight, 1.0, 0.0,
             -1.0},
            {"right, always left, top right: back to top left", true, true, KtDbMText::kTopRight,
             KtDbMText::kTopLeft, AnchorTestStyle::kTextAlignLeft, -1.0, -1.0, -1.0},
            {"right, always left, top left: alignment only", true, true, KtDbMText::kTopLeft,
             KtDbMText::kTopLeft, AnchorTestStyle::kTextAlignLeft, 0.0, 0.0, -1.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setAlwaysLeft(c.alwaysLeft);
        AnchorTestMLeader mleader(makeOneRoot(c.right));
        KtDbMLeaderObjectContextData *ctx = context(mleader);
        ASSERT_EQ(ctx->setLandingGap(0.5), Tavo::eOk);
        // Both sides attach at the top of the top line, which adds no vertical shift. The
        // reference point then keeps the y of the text, and the checks can concentrate on x.
        ASSERT_EQ(ctx->setStyleLeftAttachment(AnchorTestStyle::kAttachTopOfTopLine), Tavo::eOk);
        ASSERT_EQ(ctx->setStyleRightAttachment(AnchorTestStyle::kAttachTopOfTopLine), Tavo::eOk);
        // Centre is the expected result of no case, so each check of the alignment shows that the
        // recompute wrote it.
        ASSERT_EQ(ctx->setTextAlignmentType(AnchorTestStyle::kTextAlignCenter), Tavo::eOk);
        KtDbMText *text = ctx->mtext();
        ASSERT_EQ(text->setAttachment(c.before), Tavo::eOk);
        ASSERT_EQ(text->setWidth(40.0), Tavo::eOk);
        // The width that moves the text is the larger of the set width and the measured one. It is
        // taken before the recompute, like the location, because the expected values refer to the
        // old state.
        const double w = std::max(40.0, text->actualWidth());
        const KtGePoint3d L = text->location();
        ASSERT_EQ(imp(mleader)->RecomputeMLeaderData2(0, AnchorTestStyle::kContentMText),
                  Tavo::eOk);
        EXPECT_EQ(ctx->mtext()->attachment(), c.after);
        EXPECT_EQ(ctx->textAlignmentType(), c.alignment);
        EXPECT_NEAR(ctx->mtext()->location().x, L.x + c.moveByWidth * w, 1e-9);
        // Top of the top line: the base point is the reference point, the landing a dogleg
        // away from it.
        const double reference = L.x + c.referenceWidth * w + c.referenceGap * 0.5;
        EXPECT_NEAR(ctx->toleranceLocation().x, reference, 1e-9);
        EXPECT_NEAR(ctx->toleranceLocation().y, L.y, 1e-9);
        // The landing lies one dogleg length against the base vector. On the left that is
        // reference - 1; on the right, where b is -1, it is reference + 1.
        const double b = c.right ? -1.0 : 1.0;
        EXPECT_NEAR(ctx->getLeaderRoot(0)->lastLeaderPoint.x, reference - b * 1.0, 1e-9);
    }
}

TEST_F(KtDbMLeaderAnchor, TheRecomputeLeavesSeveralHorizontalRootsAndOtherContentAlone)
{
    // Two roots with opposite base vectors leave no single side to turn the text to.
    AnchorTestMLeader mleader(makeMLeader({{0,
                                            KtGePoint3d(8.0, 5.0, 0.0),
                                            KtGeVector3d::kXAxis,
                                            1.0,
                                            {{0, {KtGePoint3d::kOrigin}}}},
                                           {1,
                                            KtGePoint3d(40.0, 5.0, 0.0),
                                            -KtGeVector3d::kXAxis,
                                            1.0,
                                            {{1, {KtGePoint3d(50.0, 0.0, 0.0)}}}}}));
    KtDbMLeaderObjectContextData *ctx = context(mleader);
    // Copied by value, since ctx would otherwise report the point after the recompute.
    const KtGePoint3d base = ctx->toleranceLocation();
    for (AnchorTestStyle::ContentType type :
         {AnchorTestStyle::kContentMText, AnchorTestStyle::kContentTolerance}) {
        SCOPED_TRACE(static_cast<int>(type));
        // The call succeeds without doing anything, so the checks that follow compare attachment,
        // base point and landing with the values from before.
        EXPECT_EQ(imp(mleader)->RecomputeMLeaderData2(1, type), Tavo::eOk);
        EXPECT_EQ(ctx->mtext()->attachment(), KtDbMText::kTopLeft);
        EXPECT_EQ(ctx->toleranceLocation(), base);
        EXPECT_EQ(ctx->getLeaderRoot(1)->lastLeaderPoint, KtGePoint3d(40.0, 5.0, 0.0));
    }
}

TEST_F(KtDbMLeaderAnchor, ABlockConnectedAtItsBasePointWithoutDoglegLandsFromItsPosition)
{
    const KtDbObjectId blockId = addBlock(L"PvAnchorBlock");

    AnchorTestMLeader mleader(makeOneRoot(false, nullptr));
    KtDbMLeaderObjectContextData *ctx = context(mleader);
    auto *block = new KtDbBlockReference(KtGePoint3d(5.0, 6.0, 0.0), blockId);
    // A scale other than 1 shows that the block transform is rebuilt with the scale and not only
    // with the position.
    ASSERT_EQ(block->setScaleFactors(KtGeScale3d(2.0)), Tavo::eOk);
    ASSERT_EQ(ctx->setBlockRef(block), Tavo::eOk);
    ASSERT_EQ(ctx->setblockConnectionType(AnchorTestStyle::kConnectAtBasePoint), Tavo::eOk);
    // Both members are set on the implementation directly, so nothing is recomputed until the call
    // under test.
    imp(mleader)->m_contentType = AnchorTestStyle::kContentBlock;
    imp(mleader)->m_enableDogleg = false;
    ASSERT_EQ(imp(mleader)->RecomputeMLeaderData2(0, AnchorTestStyle::kContentBlock), Tavo::eOk);
    EXPECT_EQ(ctx->toleranceLocation(), KtGePoint3d(5.0, 6.0, 0.0));
    // The dogleg is switched off, but the landing is still set back by the root's length of 1
    // along +x: 5 - 1 = 4.
    EXPECT_EQ(ctx->getLeaderRoot(0)->lastLeaderPoint, KtGePoint3d(4.0, 6.0, 0.0));
    // The block transform places and scales the block.
    KtGePoint3d corner(1.0, 1.0, 0.0);
    corner.transformBy(ctx->blockTransform());
    // Scaling comes before the move: (1, 1) doubles to (2, 2), and adding the position (5, 6)
    // gives (7, 8).
    EXPECT_EQ(corner, KtGePoint3d(7.0, 8.0, 0.0));
}

TEST_F(KtDbMLeaderAnchor, ATextOfNoHeightLandsByItsTextHeight)
{
    AnchorTestMLeader mleader(makeOneRoot(false, L""));
    KtDbMLeaderObjectContextData *ctx = context(mleader);
    // Guards the premise of the test; a text with a height would take the ordinary path through
    // the rows.
    ASSERT_LT(ctx->mtext()->actualHeight(), 1e-10);
    int count = -1;
    KtArray<double> rows;
    // The text exists but has no rows, so the call returns false and still writes a count of 0.
    EXPECT_FALSE(imp(mleader)->getMTextRowHeights(ctx, count, rows));
    EXPECT_EQ(count, 0);

    struct Case
    {
        AnchorTestStyle::TextAttachmentType type;
        double below;
    };

    // Text height 2.5; without rows the row types fall back on it too.
    const Case cases[] = {
            {AnchorTestStyle::kAttachMiddleOfText, 1.25},
            {AnchorTestStyle::kAttachBottomOfBottomLine, 2.5},
            {AnchorTestStyle::kAttachBottomLine, 2.5},
            {AnchorTestStyle::kAttachMiddleOfTopLine, 1.25},
            {AnchorTestStyle::kAttachMiddleOfBottomLine, 1.25},
            {AnchorTestStyle::kAttachBottomOfTopLineUnderlined, 2.5},
    };
    const KtGePoint3d p(3.0, 20.0, 0.0);
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        KtGePoint3d out;
        ASSERT_TRUE(imp(mleader)->recomputePoint1(ctx, c.type, p, out));
        EXPECT_NEAR(out.y, p.y - c.below, 1e-9);
    }
    EXPECT_EQ(anchorTestContents(ctx->mtext()), std::wstring());
}

TEST_F(KtDbMLeaderAnchor, AVerticalRootLandsOnTheFramedTextBox)
{
    // Here the landing is measured from the middle of the box's top or bottom edge, not from a row
    // at the side.
    struct Case
    {
        const char *name;
        bool right;
        KtDbMText::AttachmentPoint after;
        AnchorTestStyle::TextAlignmentType alignment;
        double moveByWidth; // new location: L + moveByWidth × w along x
        bool atTop;         // the landing at the top of the box, else at its bottom
    };

    const Case cases[] = {
            {"along x: the text stays top left", false, KtDbMText::kTopLeft,
             AnchorTestStyle::kTextAlignLeft, 0.0, false},
            {"against x: the text turns top right at its far edge", true, KtDbMText::kTopRight,
             AnchorTestStyle::kTextAlignRight, 1.0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setAlwaysLeft(false);
        AnchorTestMLeader mleader(makeOneRoot(c.right));
        // Set on the implementation directly, so the recompute is what carries the vertical
        // direction over to the root.
        imp(mleader)->m_textAttachmentDirection = AnchorTestStyle::kAttachVertical;
        KtDbMLeaderObjectContextData *ctx = context(mleader);
        KtDbMText *text = ctx->mtext();
        ASSERT_EQ(text->setWidth(40.0), Tavo::eOk);
        const double w = std::max(40.0, text->actualWidth());
        const KtGePoint3d L = text->location();
        ASSERT_EQ(imp(mleader)->RecomputeMLeaderData2(0, AnchorTestStyle::kContentMText),
                  Tavo::eOk);
        EXPECT_EQ(ctx->getLeaderRoot(0)->attachmentDirection, AnchorTestStyle::kAttachVertical);
        EXPECT_EQ(ctx->mtext()->attachment(), c.after);
        EXPECT_EQ(ctx->textAlignmentType(), c.alignment);
        EXPECT_NEAR(ctx->mtext()->location().x, L.x + c.moveByWidth * w, 1e-9);

        // The frame lies a tenth of the text height outside the text's box.
        KtArray<KtGePoint3d> corners;
        // Read after the recompute, because the expected frame belongs to the text at its new
        // place.
        ctx->mtext()->getBoundingPoints(corners);
        ASSERT_EQ(corners.length(), 4);
        // The text height is 2.5, so the margin is 0.25.
        const double margin = 0.1 * 2.5;
        // The first two corners bound the top edge and the last two the bottom edge; halfway
        // between each pair is the point where a vertical leader meets the box.
        const KtGePoint3d top = corners[0] + (corners[1] - corners[0]) / 2.0;
        const KtGePoint3d bottom = corners[2] + (corners[3] - corners[2]) / 2.0;
        const KtGePoint3d base = ctx->toleranceLocation();
        EXPECT_NEAR(base.x, bottom.x, 1e-9);
        // The base point lies below the bottom edge in both cases, even when the landing is at the
        // top.
        EXPECT_NEAR(base.y, bottom.y - margin, 1e-9);
        // Read back from the root after the recompute, so the expected landing follows the vector
        // the root has now. Its dogleg length is 1.
        const KtGeVector3d b = ctx->getLeaderRoot(0)->baseVector;
        const KtGePoint3d from = c.atTop ? top + KtGeVector3d(0.0, margin, 0.0) : base;
        const KtGePoint3d landing = ctx->getLeaderRoot(0)->lastLeaderPoint;
        EXPECT_NEAR(landing.x, (from - 1.0 * b).x, 1e-9);
        EXPECT_NEAR(landing.y, (from - 1.0 * b).y, 1e-9);
    }
}
