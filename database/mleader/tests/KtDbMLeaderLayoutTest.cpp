// The multileader's layout: landing points, content base point, text location, side attachment
// changes and transformations.

#include "KtDbField.h"
#include "KtDbMLeaderImp.h"
#include "KtDbMLeaderObjectContextData.h"
#include "KtDbMText.h"
#include "KtGeMatrix3d.h"
#include "PvMLeaderTestSupport.h"
#include "TavoMemory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The bound is absolute and applies to one coordinate at a time. The layouts here add and scale
// values below about 100, where double rounding stays far under 1e-9, so a larger difference means
// a wrong position.
constexpr double kLayoutTestTol = 1e-9;

// Comparing coordinate by coordinate makes a failure name the axis that is off.
void layoutExpectNear(const KtGePoint3d &actual, const KtGePoint3d &expected)
{
    EXPECT_NEAR(actual.x, expected.x, kLayoutTestTol);
    EXPECT_NEAR(actual.y, expected.y, kLayoutTestTol);
    EXPECT_NEAR(actual.z, expected.z, kLayoutTestTol);
}

// The dogleg runs from the landing point along baseVector for doglegLength. In makeTwoSided the
// left root gives (5, 5) + 1 * (1, 0) = (6, 5) and the right one (40, 5) + 1 * (-1, 0) = (39, 5).
// A length of zero gives the landing point itself.
KtGePoint3d layoutDoglegEnd(const ML_LeaderRoot *root)
{
    return root->lastLeaderPoint + root->doglegLength * root->baseVector;
}

// The caller of contents() has to free the buffer it returns, so the text is copied into a
// std::wstring before the buffer is released. A null buffer reads as an empty string.
std::wstring layoutContentsOf(const KtDbMText *mtext)
{
    wchar_t *raw = mtext->contents();
    std::wstring text(raw ? raw : L"");
    void *buffer = raw;
    ktutDelBuffer(buffer);
    return text;
}

// Most multileaders of these tests stay outside any database and belong to a unique_ptr. The text
// field test is the exception: it works on an object added to the drawing, which it opens and
// closes instead of deleting.
class KtDbMLeaderLayoutTest : public PvMLeaderTest
{
protected:
    /// Leader 0 left of the text, leader 1 right of it, both with a dogleg of length 1.
    std::unique_ptr<KtDbMLeader> makeTwoSided()
    {
        // The two baseVectors point at each other, towards the text between the roots; that
        // direction, not the index, is what makes a root a left or a right one. The doglegs end at
        // x = 6 and x = 39 before any layout runs.
        std::unique_ptr<KtDbMLeader> mleader(
                makeMLeader({{0,
                              KtGePoint3d(5.0, 5.0, 0.0),
                              KtGeVector3d::kXAxis,
                              1.0,
                              {{0, {KtGePoint3d(0.0, 0.0, 0.0), KtGePoint3d(5.0, 5.0, 0.0)}}}},
                             {1,
                              KtGePoint3d(40.0, 5.0, 0.0),
                              -KtGeVector3d::kXAxis,
                              1.0,
                              {{1, {KtGePoint3d(50.0, 0.0, 0.0), KtGePoint3d(40.0, 5.0, 0.0)}}}}}));
        (void)context(mleader.get())->setLandingGap(0.5);
        return mleader;
    }

    // The tests keep this pointer across recomputeLayout() and transformBy() and read the results
    // through it, so it relies on those calls changing the context data in place.
    static KtDbMLeaderObjectContextData *context(KtDbMLeader *mleader)
    {
        return pvMLeaderImp(mleader)->getMleaderContextData();
    }

    // The position is an index into the root array and is not checked, so it must be below the
    // number of roots the multileader was made with. The returned root is the live one: writing to
    // it changes the multileader.
    static ML_LeaderRoot *root(KtDbMLeader *mleader, int position)
    {
        return (*context(mleader)->LeaderRootPtr())[position];
    }
};

} // namespace

// The left dogleg ends at the content base point and the right one at the far side of the text,
// one content width away, shifted by the difference of the two sides' attachments.
TEST_F(KtDbMLeaderLayoutTest, TwoRootsOnOppositeSidesMeetBothEndsOfTheText)
{
    // Equal attachments on both sides make the shift zero, so the first case checks the width
    // alone. The second case gives the right side another attachment and brings the shift in.
    const struct
    {
        KtDbMLeaderStyle::TextAttachmentType left;
        KtDbMLeaderStyle::TextAttachmentType right;
    } cases[] = {
            {KtDbMLeaderStyle::kAttachMiddleOfTopLine, KtDbMLeaderStyle::kAttachMiddleOfTopLine},
            {KtDbMLeaderStyle::kAttachMiddleOfTopLine,
             KtDbMLeaderStyle::kAttachBottomOfTopLineUnderlined},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.right));
        std::unique_ptr<KtDbMLeader> mleader = makeTwoSided();
        KtDbMLeaderImp *imp = pvMLeaderImp(mleader.get());
        KtDbMLeaderObjectContextData *data = context(mleader.get());
        (void)data->setStyleLeftAttachment(c.left);
        (void)data->setStyleRightAttachment(c.right);
        // This step moves the roots to the content and leaves the content where it is, which is
        // why the base point read below serves as the fixed reference for both sides.
        imp->recomputeMultiLeaderLine(data);

        const KtGePoint3d base = data->toleranceLocation();
        // The content is the text plus a landing gap of 0.5 on each side, so a text 4 wide would
        // put the right dogleg's end 5 from the base point.
        const double width = imp->calcMTextFieldWidth(data->mtext()) + 2.0 * 0.5;
        // The gaps alone add up to 1.0. A width no greater than that would mean the text measured
        // as empty, and the check of the far end would prove nothing about the text.
        ASSERT_GT(width, 1.0);
        // The base point already includes the left side's offset, so only the difference between
        // the sides counts for the right root. It is subtracted from the far end below.
        const KtGeVector3d shift = imp->recomputeMTextDirectionByTextAttachmentType(data, c.right)
                                   - imp->recomputeMTextDirectionByTextAttachmentType(data, c.left);
        layoutExpectNear(layoutDoglegEnd(root(mleader.get(), 0)), base);
        layoutExpectNear(layoutDoglegEnd(root(mleader.get(), 1)),
                         base + width * KtGeVector3d::kXAxis - shift);
        // Only the landing points follow the content.
        EXPECT_EQ(root(mleader.get(), 1)->leaderLines[0]->points[1], KtGePoint3d(40.0, 5.0, 0.0));
    }
}

// The whole order: the content hangs on the left root, the text sits a landing gap after it,
// and the right root is pulled to the text's far end.
TEST_F(KtDbMLeaderLayoutTest, TheLayoutOrderPlacesTextBetweenTheRoots)
{
    std::unique_ptr<KtDbMLeader> mleader = makeTwoSided();
    KtDbMLeaderImp *imp = pvMLeaderImp(mleader.get());
    KtDbMLeaderObjectContextData *data = context(mleader.get());
    (void)data->setStyleLeftAttachment(KtDbMLeaderStyle::kAttachMiddleOfTopLine);
    (void)data->setStyleRightAttachment(KtDbMLeaderStyle::kAttachMiddleOfTopLine);

    // The order matters: the content position comes from the left root's dogleg end, the text
    // location from the content position, and the right root's landing point from the text's
    // width. Run in another order, a later step would read a stale position.
    imp->recomputeLayout(data);

    // The left landing point at x = 5 plus the dogleg of 1 gives 6.
    layoutExpectNear(data->toleranceLocation(), KtGePoint3d(6.0, 5.0, 0.0));
    const KtGeVector3d up = imp->recomputeMTextDirectionByTextAttachmentType(
            data, KtDbMLeaderStyle::kAttachMiddleOfTopLine);
    // The text starts one landing gap after the base point, 6 + 0.5 = 6.5, and is moved by the
    // offset its left attachment asks for.
    layoutExpectNear(data->mtext()->location(), KtGePoint3d(6.5, 5.0, 0.0) + up);
    layoutExpectNear(layoutDoglegEnd(root(mleader.get(), 0)), KtGePoint3d(6.0, 5.0, 0.0));
    // The added 1.0 is the landing gap of 0.5 on both sides of the text. Both sides use the same
    // attachment here, so the right end needs no shift.
    const double width = imp->calcMTextFieldWidth(data->mtext()) + 1.0;
    layoutExpectNear(layoutDoglegEnd(root(mleader.get(), 1)), KtGePoint3d(6.0 + width, 5.0, 0.0));
}

// The text's top corner of its alignment: a landing gap after the content base point for a
// horizontal leader, above it by the text's height and margin for a vertical one.
TEST_F(KtDbMLeaderLayoutTest, TextLocationFollowsAlignmentAndAttachmentDirection)
{
    // Each row gives the expected distance from the base point in multiples of measured sizes, so
    // the table holds whatever width the font gives the text.
    const struct
    {
        short direction;
        KtDbMLeaderStyle::TextAlignmentType alignment;
        double widths;  // along the text, in text widths
        double gaps;    // along the text, in landing gaps
        double heights; // up, in text heights plus a margin
    } cases[] = {
            {0, KtDbMLeaderStyle::kTextAlignLeft, 0.0, 1.0, 0.0},
            {0, KtDbMLeaderStyle::kTextAlignCenter, 0.5, 1.0, 0.0},
            {0, KtDbMLeaderStyle::kTextAlignRight, 1.0, 1.0, 0.0},
            // A vertical leader keeps no landing gap.
            {1, KtDbMLeaderStyle::kTextAlignLeft, -0.5, 0.0, 1.0},
            {1, KtDbMLeaderStyle::kTextAlignCenter, 0.0, 0.0, 1.0},
            {1, KtDbMLeaderStyle::kTextAlignRight, 0.5, 0.0, 1.0},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.direction * 10 + static_cast<int>(c.alignment));
        std::unique_ptr<KtDbMLeader> mleader(
                makeMLeader({{0, KtGePoint3d(5.0, 5.0, 0.0), KtGeVector3d::kXAxis, 1.0, {}}}));
        KtDbMLeaderImp *imp = pvMLeaderImp(mleader.get());
        KtDbMLeaderObjectContextData *data = context(mleader.get());
        // The direction is written straight to the root, since the description passed to
        // makeMLeader has no place for it. recomputeTextLocation() picks the horizontal or
        // vertical rule from it, so it has to be set first.
        root(mleader.get(), 0)->attachmentDirection = c.direction;
        (void)data->setLandingGap(0.5);
        (void)data->setTextAlignmentType(c.alignment);
        (void)data->setStyleLeftAttachment(KtDbMLeaderStyle::kAttachTopOfTopLine);
        (void)data->setToleranceLocation(KtGePoint3d(10.0, 5.0, 0.0));
        const KtDbMText *mtext = data->mtext();
        const double w = imp->calcMTextFieldWidth(mtext);
        // The margin above the text is a tenth of the text height. A field height of 2.5 with a
        // text height of 2.5 would give h = 2.75.
        const double h = imp->calcMTextFieldHeight(mtext) + 0.1 * mtext->textHeight();
        ASSERT_GT(w, 1.0);
        // The attachment offset belongs to horizontal leaders. For a vertical one the expected
        // point has none, although the style's left attachment is set in both cases.
        const KtGeVector3d offset = c.direction == 0
                                            ? imp->recomputeMTextDirectionByTextAttachmentType(
                                                    data, KtDbMLeaderStyle::kAttachTopOfTopLine)
                                            : KtGeVector3d();

        // For a text 4 wide, a horizontal leader with right alignment expects x = 10 + 4 + 0.5 =
        // 14.5. A vertical one with left alignment expects x = 10 - 2 = 8, and y raised by h, so
        // that the text is centred over the leader.
        layoutExpectNear(imp->recomputeTextLocation(data),
                         KtGePoint3d(10.0 + c.widths * w + c.gaps * 0.5, 5.0 + c.heights * h, 0.0)
                                 + offset);
    }

    // Text reading against the axis is placed before the content base point.
    std::unique_ptr<KtDbMLeader> backwards(
            makeMLeader({{0, KtGePoint3d(5.0, 5.0, 0.0), KtGeVector3d::kXAxis, 1.0, {}}}));
    KtDbMLeaderImp *imp = pvMLeaderImp(backwards.get());
    KtDbMLeaderObjectContextData *data = context(backwards.get());
    (void)data->setLandingGap(0.5);
    (void)data->mtext()->setDirection(-KtGeVector3d::kXAxis);
    const double w = imp->calcMTextFieldWidth(data->mtext());
    // The base point is not set here, so the x of 10 is the one makeMLeader gives. The location
    // lies a whole text width beyond the gap, at 10.5 + w, and text reading towards negative x
    // runs from there back to 10.5.
    const KtGePoint3d expected =
            KtGePoint3d(10.0 + 0.5 + w, 5.0, 0.0)
            + imp->recomputeMTextDirectionByTextAttachmentType(data, data->styleLeftAttachment());
    layoutExpectNear(imp->recomputeTextLocation(data), expected);

    // Without MText the location is a landing gap along the axis; without context the origin.
    (void)data->setMtext(nullptr);
    // With no MText there is no width to align by and no attachment offset, which leaves 10 + 0.5.
    layoutExpectNear(imp->recomputeTextLocation(data), KtGePoint3d(10.5, 5.0, 0.0));
    layoutExpectNear(imp->recomputeTextLocation(nullptr), KtGePoint3d::kOrigin);
}

// Right-aligned text hangs on the first right-side root; without one, on the first root. A
// root above the text hangs it below.
TEST_F(KtDbMLeaderLayoutTest, RightAlignmentPicksTheFirstRightRoot)
{
    std::unique_ptr<KtDbMLeader> mleader = makeTwoSided();
    KtDbMLeaderImp *imp = pvMLeaderImp(mleader.get());
    KtDbMLeaderObjectContextData *data = context(mleader.get());
    (void)data->setTextAlignmentType(KtDbMLeaderStyle::kTextAlignRight);
    KtGePoint3d base;
    // The result comes back through base, and the status tells whether a usable root was found. It
    // needs no earlier layout: the roots are read as they were made.
    ASSERT_EQ(imp->recomputeContentPosition(data, base), Tavo::eOk);
    const double width = imp->calcContentWidth(data);
    // The right root's dogleg ends at 39; the content starts one content width before it.
    layoutExpectNear(base, KtGePoint3d(39.0 - width, 5.0, 0.0));

    std::unique_ptr<KtDbMLeader> leftOnly(
            makeMLeader({{0, KtGePoint3d(5.0, 5.0, 0.0), KtGeVector3d::kXAxis, 1.0, {}}}));
    KtDbMLeaderObjectContextData *leftData = context(leftOnly.get());
    (void)leftData->setTextAlignmentType(KtDbMLeaderStyle::kTextAlignRight);
    // The single root points along +X, so it is a left-side one and the search for a right-side
    // root finds nothing. The content then starts at that root's dogleg end, 5 + 1 = 6, with no
    // width taken off in spite of the right alignment.
    ASSERT_EQ(pvMLeaderImp(leftOnly.get())->recomputeContentPosition(leftData, base), Tavo::eOk);
    layoutExpectNear(base, KtGePoint3d(6.0, 5.0, 0.0));

    // A vertical root above the text hangs the text's top below its dogleg end.
    std::unique_ptr<KtDbMLeader> above(
            makeMLeader({{0, KtGePoint3d(5.0, 9.0, 0.0), -KtGeVector3d::kYAxis, 1.0, {}}}));
    KtDbMLeaderObjectContextData *aboveData = context(above.get());
    root(above.get(), 0)->attachmentDirection = KtDbMLeaderStyle::kAttachVertical;
    KtDbMLeaderImp *aboveImp = pvMLeaderImp(above.get());
    ASSERT_EQ(aboveImp->recomputeContentPosition(aboveData, base), Tavo::eOk);
    // The drop holds the margin of a tenth of the text height twice, once above and once below the
    // text. The dogleg ends at y = 9 - 1 = 8, so the base point lies at 8 - drop, and a text top
    // placed one height and one margin above it stays a margin below the dogleg.
    const double drop = aboveImp->calcMTextFieldHeight(aboveData->mtext())
                        + 0.2 * aboveData->mtext()->textHeight();
    layoutExpectNear(base, KtGePoint3d(5.0, 8.0 - drop, 0.0));

    std::unique_ptr<KtDbMLeader> bare(makeMLeader({}));
    // A context without roots is reported as an error instead of giving a default position.
    EXPECT_EQ(pvMLeaderImp(bare.get())->recomputeContentPosition(context(bare.get()), base),
              Tavo::eInvalidContext);
    // A root that has no landing point cannot carry the content, even though its coordinates are
    // still stored. This comes last because it spoils the root for the checks above.
    root(leftOnly.get(), 0)->hasLastLeaderPoint = false;
    EXPECT_EQ(pvMLeaderImp(leftOnly.get())->recomputeContentPosition(leftData, base),
              Tavo::eInvalidContext);
}

TEST_F(KtDbMLeaderLayoutTest, UniformScaleTwoDoublesSizesAndMarksTheScale)
{
    for (const short direction : {0, 1}) {
        SCOPED_TRACE(direction);
        std::unique_ptr<KtDbMLeader> mleader(
                makeMLeader({{0, KtGePoint3d(5.0, 5.0, 0.0), KtGeVector3d::kXAxis, 1.0, {}}}));
        KtDbMLeaderObjectContextData *data = context(mleader.get());
        root(mleader.get(), 0)->attachmentDirection = direction;
        (void)data->setArrowHeadSize(0.18);
        (void)data->setLandingGap(0.4);

        // The scaling is about the origin, so positions double as well as sizes: the landing point
        // (5, 5) ends at (10, 10).
        ASSERT_EQ(mleader->transformBy(KtGeMatrix3d::scaling(2.0)), Tavo::eOk);

        EXPECT_DOUBLE_EQ(data->arrowHeadSize(), 0.36);
        // The text height is held twice, in the context data and in the MText, and both must grow
        // together. The 5.0 is twice the 2.5 that the multileader starts with.
        EXPECT_DOUBLE_EQ(data->textHeight(), 5.0);
        EXPECT_DOUBLE_EQ(data->mtext()->textHeight(), 5.0);
        // A vertical leader keeps no landing gap.
        EXPECT_DOUBLE_EQ(data->landingGap(), direction == 0 ? 0.8 : 0.0);
        // The override records that the scale no longer comes from the style.
        EXPECT_TRUE(mleader->isOverride(KtDbMLeader::kOverrideScale));
        EXPECT_DOUBLE_EQ(root(mleader.get(), 0)->doglegLength, 2.0);
        layoutExpectNear(root(mleader.get(), 0)->lastLeaderPoint, KtGePoint3d(10.0, 10.0, 0.0));
    }
}

TEST_F(KtDbMLeaderLayoutTest, MirroringKeepsTheTextReadable)
{
    // kOwn leaves the style the multileader was made with, kAlwaysLeft points it at the style
    // added below, and kMissing gives it a null id.
    enum class Style { kOwn, kAlwaysLeft, kMissing };

    const struct
    {
        KtDbMLeaderStyle::TextAlignmentType before;
        Style style;
        KtDbMLeaderStyle::TextAlignmentType after;
        bool overridden;
    } cases[] = {
            {KtDbMLeaderStyle::kTextAlignLeft, Style::kOwn, KtDbMLeaderStyle::kTextAlignRight,
             true},
            {KtDbMLeaderStyle::kTextAlignRight, Style::kOwn, KtDbMLeaderStyle::kTextAlignLeft,
             true},
            {KtDbMLeaderStyle::kTextAlignCenter, Style::kOwn, KtDbMLeaderStyle::kTextAlignCenter,
             false},
            // A style that keeps text left-aligned, or one that cannot be opened, keeps the
            // alignment; the text is still turned round.
            {KtDbMLeaderStyle::kTextAlignLeft, Style::kAlwaysLeft, KtDbMLeaderStyle::kTextAlignLeft,
             false},
            {KtDbMLeaderStyle::kTextAlignLeft, Style::kMissing, KtDbMLeaderStyle::kTextAlignLeft,
             false},
    };

    const KtDbObjectId alwaysLeft = addStyle(L"PvAlwaysLeft");
    KtDbMLeaderStyle *style = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(alwaysLeft, style, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(style->setTextAlignAlwaysLeft(true), Tavo::eOk);
    // The style is closed before the loop so that the mirror can open it and read the flag.
    ASSERT_EQ(style->close(), Tavo::eOk);

    for (const auto &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.before) * 10 + static_cast<int>(c.style));
        std::unique_ptr<KtDbMLeader> mleader(
                makeMLeader({{0, KtGePoint3d(5.0, 5.0, 0.0), KtGeVector3d::kXAxis, 1.0, {}}}));
        KtDbMLeaderImp *imp = pvMLeaderImp(mleader.get());
        KtDbMLeaderObjectContextData *data = context(mleader.get());
        // The alignment is stored in the multileader and in its context data. Both are set so that
        // they agree before the mirror, which reads the one and must update what the other shows.
        imp->m_textAlignmentType = c.before;
        (void)data->setTextAlignmentType(c.before);
        if (c.style == Style::kAlwaysLeft)
            imp->m_mleaderStyleId = alwaysLeft;
        else if (c.style == Style::kMissing)
            imp->m_mleaderStyleId = KtDbObjectId();

        // This mirror turns x into -x, which would leave the text reading backwards if its axes
        // were mirrored too.
        ASSERT_EQ(mleader->transformBy(KtGeMatrix3d::mirroring(KtGePlane::kYZPlane)), Tavo::eOk);

        EXPECT_EQ(data->textAlignmentType(), c.after);
        EXPECT_EQ(mleader->isOverride(KtDbMLeader::kOverrideTextAlignmentType), c.overridden);
        EXPECT_TRUE(imp->m_textDirectionNegative);
        KtGePoint3d origin;
        KtGeVector3d xAxis;
        KtGeVector3d yAxis;
        // A mirrored plane would have its x axis along -X. Keeping +X and +Y is what leaves the
        // text readable, whatever happens to its alignment.
        data->gePlanet().getCoordSystem(origin, xAxis, yAxis);
        EXPECT_TRUE(xAxis.isEqualTo(KtGeVector3d::kXAxis));
        EXPECT_TRUE(yAxis.isEqualTo(KtGeVector3d::kYAxis));
        // The leader, now right of the text, points back at it.
        EXPECT_TRUE(root(mleader.get(), 0)->baseVector.isEqualTo(-KtGeVector3d::kXAxis));
        // The attachment point worked out from the context has to match the one the MText carries,
        // so the mirror must leave the two in step.
        EXPECT_EQ(imp->adjustAttachmentPoint(data), static_cast<int>(data->mtext()->attachment()));
    }
}

// A mirror of a vertically attached multileader swaps each root's landing point and dogleg end.
TEST_F(KtDbMLeaderLayoutTest, MirroringAVerticalLeaderSwapsItsDoglegEnds)
{
    // The landing point is (5, 0) and the dogleg ends at (5, 2). The plain mirror gives (-5, 0)
    // and (-5, 2), and the swap then makes (-5, 2) the landing point with the dogleg running down
    // to (-5, 0).
    std::unique_ptr<KtDbMLeader> mleader(
            makeMLeader({{0, KtGePoint3d(5.0, 0.0, 0.0), KtGeVector3d::kYAxis, 2.0, {}}}));
    ML_LeaderRoot *leader = root(mleader.get(), 0);
    leader->attachmentDirection = KtDbMLeaderStyle::kAttachVertical;
    // With no text or block to lay out, the expected points follow from the mirror and the swap
    // alone.
    pvMLeaderImp(mleader.get())->m_contentType = KtDbMLeaderStyle::kContentNone;
    context(mleader.get())->setMtext(nullptr);

    ASSERT_EQ(mleader->transformBy(KtGeMatrix3d::mirroring(KtGePlane::kYZPlane)), Tavo::eOk);

    EXPECT_TRUE(leader->baseVector.isEqualTo(-KtGeVector3d::kYAxis));
    layoutExpectNear(leader->lastLeaderPoint, KtGePoint3d(-5.0, 2.0, 0.0));
    layoutExpectNear(layoutDoglegEnd(leader), KtGePoint3d(-5.0, 0.0, 0.0));
}

TEST_F(KtDbMLeaderLayoutTest, IdentityChangesNothing)
{
    std::unique_ptr<KtDbMLeader> mleader(
            makeMLeader({{0,
                          KtGePoint3d(5.0, 5.0, 0.0),
                          KtGeVector3d::kXAxis,
                          1.0,
                          {{0, {KtGePoint3d(0.0, 0.0, 0.0), KtGePoint3d(5.0, 5.0, 0.0)}}}}}));
    KtDbMLeaderObjectContextData *data = context(mleader.get());
    KtGeMatrix3d nearlyIdentity;
    // Element (0, 3) is the translation along x. The shift of 5e-7 is well above kLayoutTestTol,
    // so applying it would move the base point to 10.0000005 and fail the last check: the matrix
    // must count as the identity and be dropped.
    nearlyIdentity(0, 3) = 5e-7;

    ASSERT_EQ(mleader->transformBy(nearlyIdentity), Tavo::eOk);

    EXPECT_EQ(root(mleader.get(), 0)->leaderLines[0]->points[0], KtGePoint3d::kOrigin);
    // Staying at x = 10 also shows that no layout ran, as that would have hung the content on the
    // dogleg's end at x = 6.
    layoutExpectNear(data->toleranceLocation(), KtGePoint3d(10.0, 5.0, 0.0));
}

// A dogleg of no length keeps a direction, and that direction turns with the multileader.
TEST_F(KtDbMLeaderLayoutTest, AZeroLengthDoglegTurnsWithTheMultileader)
{
    std::unique_ptr<KtDbMLeader> mleader(
            makeMLeader({{0, KtGePoint3d(5.0, 5.0, 0.0), KtGeVector3d::kXAxis, 0.0, {}}}));
    // A quarter turn takes +X to +Y. With a length of zero both ends of the dogleg are the same
    // point, so the new direction cannot be found from them; the vector itself has to be turned.
    ASSERT_EQ(
            mleader->transformBy(KtGeMatrix3d::rotation(1.5707963267948966, KtGeVector3d::kZAxis)),
            Tavo::eOk);
    const ML_LeaderRoot *leader = root(mleader.get(), 0);
    EXPECT_TRUE(leader->baseVector.isEqualTo(KtGeVector3d::kYAxis));
    EXPECT_DOUBLE_EQ(leader->doglegLength, 0.0);
    // A rotation changes no size, so it must not mark the scale as overridden.
    EXPECT_FALSE(mleader->isOverride(KtDbMLeader::kOverrideScale));
}

// Switching a side away from "all lines underlined" takes a leading underline code off the
// text, and switching to it puts one on unless the text is framed.
TEST_F(KtDbMLeaderLayoutTest, UnderlinedAttachmentEditsTheUnderlineCode)
{
    // The second row shows that only an underline code is taken off: a text starting with another
    // code keeps it. The last row shows that a framed text gets no underline although its
    // attachment changes.
    const struct
    {
        const wchar_t *contents;
        KtDbMLeaderStyle::TextAttachmentType from;
        KtDbMLeaderStyle::TextAttachmentType to;
        bool framed;
        const wchar_t *expected;
    } cases[] = {
            {L"\\Lnote", KtDbMLeaderStyle::kAttachAllLinesUnderlined,
             KtDbMLeaderStyle::kAttachMiddleOfTopLine, false, L"note"},
            {L"\\Cnote", KtDbMLeaderStyle::kAttachAllLinesUnderlined,
             KtDbMLeaderStyle::kAttachMiddleOfTopLine, false, L"\\Cnote"},
            {L"note", KtDbMLeaderStyle::kAttachMiddleOfTopLine,
             KtDbMLeaderStyle::kAttachAllLinesUnderlined, false, L"\\Lnote"},
            {L"note", KtDbMLeaderStyle::kAttachMiddleOfTopLine,
             KtDbMLeaderStyle::kAttachAllLinesUnderlined, true, L"note"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(std::wstring(c.contents) + L" -> " + c.expected);
        std::unique_ptr<KtDbMLeader> mleader(makeMLeader(
                {{0, KtGePoint3d(5.0, 5.0, 0.0), KtGeVector3d::kXAxis, 1.0, {}}}, c.contents));
        KtDbMLeaderImp *imp = pvMLeaderImp(mleader.get());
        KtDbMLeaderObjectContextData *data = context(mleader.get());
        imp->m_enableFrameText = c.framed;
        (void)data->setStyleLeftAttachment(c.from);

        // The edit depends on the attachment being left as well as the new one, so the old value
        // has to be in the context before this call. From "\Lnote" the two characters of the code
        // go, which leaves "note".
        ASSERT_EQ(imp->setObjectContextTextAttachmentType(data, c.to,
                                                          KtDbMLeaderStyle::kDirectionLeft),
                  Tavo::eOk);

        // The attachment is stored in all four cases, including those where the text stays as it
        // was.
        EXPECT_EQ(data->styleLeftAttachment(), c.to);
        EXPECT_EQ(layoutContentsOf(data->mtext()), c.expected);
    }
}

// With a "TEXT" field the underline code is edited in the field's code, not in the MText, and
// the field stays a text field.
TEST_F(KtDbMLeaderLayoutTest, UnderlinedAttachmentEditsTheTextField)
{
    const struct
    {
        const wchar_t *code;
        KtDbMLeaderStyle::TextAttachmentType from;
        KtDbMLeaderStyle::TextAttachmentType to;
        const wchar_t *expected;
    } cases[] = {
            {L"\\Lnote", KtDbMLeaderStyle::kAttachAllLinesUnderlined,
             KtDbMLeaderStyle::kAttachMiddleOfTopLine, L"note"},
            {L"note", KtDbMLeaderStyle::kAttachMiddleOfTopLine,
             KtDbMLeaderStyle::kAttachAllLinesUnderlined, L"\\Lnote"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(std::wstring(c.code) + L" -> " + c.expected);
        // The field is stored as an object of its own under the multileader, so this multileader
        // has to be in the drawing. The text "shown" differs from both field codes, so an edit
        // made in the wrong place is seen.
        const KtDbObjectId id = addMLeader(
                {{0, KtGePoint3d(5.0, 5.0, 0.0), KtGeVector3d::kXAxis, 1.0, {}}}, L"shown");
        KtDbMLeader *mleader = openMLeader(id, KtDb::kForWrite);
        ASSERT_NE(mleader, nullptr);
        auto *field = new KtDbField;
        ASSERT_EQ(field->setFieldCode(c.code, KtDbField::kFieldPlainText), Tavo::eOk);
        KtDbObjectId fieldId;
        ASSERT_EQ(mleader->setField(L"TEXT", field, fieldId), Tavo::eOk);
        // Once setField() has succeeded the drawing owns the field, so it is closed and not
        // deleted. It must be closed before the attachment changes, because that call opens the
        // field to rewrite its code.
        ASSERT_EQ(field->close(), Tavo::eOk);
        KtDbMLeaderImp *imp = pvMLeaderImp(mleader);
        KtDbMLeaderObjectContextData *data = context(mleader);
        (void)data->setStyleLeftAttachment(c.from);

        ASSERT_EQ(imp->setObjectContextTextAttachmentType(data, c.to,
                                                          KtDbMLeaderStyle::kDirectionLeft),
                  Tavo::eOk);

        EXPECT_EQ(layoutContentsOf(data->mtext()), L"shown");
        // The field is opened again through its id, so the check reads what was stored in the
        // drawing.
        ASSERT_EQ(ktdbOpenObjectAs(fieldId, field, KtDb::kForRead), Tavo::eOk);
        wchar_t *raw = field->getFieldCode(KtDbField::kFieldValueText);
        EXPECT_EQ(std::wstring(raw ? raw : L""), c.expected);
        void *buffer = raw;
        ktutDelBuffer(buffer);
        // Rewriting the code could also have changed which evaluator handles the field; the id
        // shows that it is still the plain text one.
        EXPECT_STREQ(field->evaluatorId(), L"_text");
        ASSERT_EQ(field->close(), Tavo::eOk);
        ASSERT_EQ(mleader->close(), Tavo::eOk);
    }
}

TEST_F(KtDbMLeaderLayoutTest, SmallQueriesAnswerByContent)
{
    std::unique_ptr<KtDbMLeader> mleader(
            makeMLeader({{0,
                          KtGePoint3d(5.0, 5.0, 0.0),
                          KtGeVector3d::kXAxis,
                          1.0,
                          {{0, {KtGePoint3d::kOrigin}}, {1, {KtGePoint3d::kOrigin}}}},
                         {1,
                          KtGePoint3d(40.0, 5.0, 0.0),
                          -KtGeVector3d::kXAxis,
                          1.0,
                          {{2, {KtGePoint3d::kOrigin}}}}}));
    KtDbMLeaderImp *imp = pvMLeaderImp(mleader.get());
    // The lines are counted over all roots, 2 + 1 = 3.
    EXPECT_EQ(imp->numLeaderLines(), 3);
    EXPECT_TRUE(imp->hasContent());
    KtGePoint3d location;
    EXPECT_EQ(imp->getTextLocation(location), Tavo::eOk);
    layoutExpectNear(location, context(mleader.get())->mtext()->location());
    // The multileader holds text, so asking for a block's position is an error and not a point at
    // the origin.
    EXPECT_EQ(imp->getBlockPosition(location), Tavo::eInvalidContext);

    // MText held while the content type says block.
    imp->m_contentType = KtDbMLeaderStyle::kContentBlock;
    // The MText is still there, but the content type decides whether its location may be given.
    EXPECT_EQ(imp->getTextLocation(location), Tavo::eInvalidContext);
    (void)context(mleader.get())->setMtext(nullptr);
    // The type still says block, yet the status changes to eNullPtr: a missing MText is reported
    // ahead of a content type that does not fit.
    EXPECT_EQ(imp->getTextLocation(location), Tavo::eNullPtr);
    // The type alone does not count as content. It says block, but the context holds neither a
    // text nor a block.
    EXPECT_FALSE(imp->hasContent());
    EXPECT_EQ(mleader->recomputeBreakPoints(), Tavo::eNotImplementedYet);
}
