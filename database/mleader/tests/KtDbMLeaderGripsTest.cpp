// Grip and stretch points of multileaders and what dragging them does.

#include "KtGeMatrix3d.h"
#include "PvMLeaderTestSupport.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace {

using GripsTestStyle = KtDbMLeaderStyle;

// Compares each coordinate by itself, so a failure names the axis that is off. The checks are not
// fatal and the test carries on.
void expectPoint(const KtGePoint3d &actual, const KtGePoint3d &expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
    EXPECT_NEAR(actual.z, expected.z, 1e-9);
}

// A std::vector can be compared with a literal list in one check, and gtest prints both lists when
// they differ.
std::vector<int> kindsOf(const KtArray<int> &kinds)
{
    return std::vector<int>(kinds.begin(), kinds.end());
}

using GripsTestMLeader = std::unique_ptr<KtDbMLeader>;

} // namespace

// The grip order that most tests index into follows from makeLeft: 0 and 1 are the inner vertices,
// 2 the last vertex, 3 the landing, 4 the dogleg's middle, 5 its end and 6 the text. makeRight has
// one inner vertex, so its last vertex is grip 1.
class KtDbMLeaderGrips : public PvMLeaderTest
{
protected:
    /// A leader left of the text: landing (8, 5), dogleg 1 along x, one line (0,0) (2,3) (4,5).
    /// The leaders are built inside one expression: their point lists live only as long.
    KtDbMLeader *makeLeft(const wchar_t *contents = L"Multileader text")
    {
        // The dogleg runs from (8, 5) to (9, 5), so x = 9 is where the content side begins.
        // Passing null for the contents gives a multileader without text and therefore without the
        // text grip; the indices before it stay the same. The caller owns the result.
        return makeMLeader({{0,
                             KtGePoint3d(8.0, 5.0, 0.0),
                             KtGeVector3d::kXAxis,
                             1.0,
                             {{0,
                               {KtGePoint3d(0.0, 0.0, 0.0), KtGePoint3d(2.0, 3.0, 0.0),
                                KtGePoint3d(4.0, 5.0, 0.0)}}}}},
                           contents);
    }

    /// A leader right of the text: landing (20, 5), dogleg 1 against x, one line (26,1) (24,5).
    KtDbMLeader *makeRight(const wchar_t *contents = L"Multileader text")
    {
        // The mirror image: the dogleg runs from (20, 5) back to (19, 5), and a vertex left of x =
        // 19 has crossed to the other side. Leader and line both carry index 1, so it can stand
        // beside the left leader in one multileader.
        return makeMLeader({{1,
                             KtGePoint3d(20.0, 5.0, 0.0),
                             -KtGeVector3d::kXAxis,
                             1.0,
                             {{1, {KtGePoint3d(26.0, 1.0, 0.0), KtGePoint3d(24.0, 5.0, 0.0)}}}}},
                           contents);
    }

    static KtDbMLeaderImp *imp(const GripsTestMLeader &mleader)
    {
        return pvMLeaderImp(mleader.get());
    }

    // The pointer belongs to the context. A drag that takes the last line from a root removes the
    // root, so it has to be fetched again after such a move.
    static ML_LeaderRoot *root(const GripsTestMLeader &mleader, int index)
    {
        return imp(mleader)->getMleaderContextData()->getLeaderRoot(index);
    }

    // Points and kinds are parallel lists in which entry i of one describes entry i of the other,
    // hence the length check.
    static std::vector<int> kinds(const GripsTestMLeader &mleader)
    {
        KtArray<KtGePoint3d> points;
        KtArray<int> kinds;
        EXPECT_EQ(imp(mleader)->getGripPointsType(points, kinds), Tavo::eOk);
        EXPECT_EQ(points.length(), kinds.length());
        return kindsOf(kinds);
    }

    // Changes the style shared by the multileaders of the test, so call it before the drag it is
    // meant to influence. The style has to be closed again, or the move could not open it to read
    // the flag.
    void setAlwaysLeft(bool alwaysLeft)
    {
        KtDbMLeaderStyle *style = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(testStyle(), style, KtDb::kForWrite), Tavo::eOk);
        EXPECT_EQ(style->setTextAlignAlwaysLeft(alwaysLeft), Tavo::eOk);
        EXPECT_EQ(style->close(), Tavo::eOk);
    }

    /// The index of the first grip of kind, or -1.
    static int gripOfKind(const GripsTestMLeader &mleader, int kind)
    {
        // Used where the index depends on how many vertices and roots come first. A missing kind
        // gives -1, which the move itself refuses.
        const std::vector<int> all = kinds(mleader);
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i] == kind)
                return static_cast<int>(i);
        return -1;
    }

    /// Drags grip index of mleader by offset.
    static void drag(const GripsTestMLeader &mleader, int index, const KtGeVector3d &offset)
    {
        // Exactly one index is passed, and this matters: a single grip is moved according to its
        // kind, while two or more move the whole multileader.
        KtArray<int> indices;
        indices.append(index);
        EXPECT_EQ(mleader->moveGripPointsAt(indices, offset), Tavo::eOk);
    }
};

TEST_F(KtDbMLeaderGrips, AHorizontalTextWithOneLeftRootOffersVerticesLandingAndContent)
{
    GripsTestMLeader mleader(makeLeft());
    KtArray<KtGePoint3d> points;
    KtArray<int> kinds;
    ASSERT_EQ(imp(mleader)->getGripPointsType(points, kinds), Tavo::eOk);
    // The vertices come first, then the three dogleg grips, then the text. Kind 1 is an inner
    // vertex and 2 the last one; 9, 11 and 13 are the landing, middle and end of the dogleg at x =
    // 8, 8.5 and 9.
    EXPECT_EQ(kindsOf(kinds), (std::vector<int>{1, 1, 2, 9, 11, 13, 19}));
    ASSERT_EQ(points.length(), 7);
    expectPoint(points[2], KtGePoint3d(4.0, 5.0, 0.0));
    expectPoint(points[3], KtGePoint3d(8.0, 5.0, 0.0));
    expectPoint(points[4], KtGePoint3d(8.5, 5.0, 0.0));
    expectPoint(points[5], KtGePoint3d(9.0, 5.0, 0.0));
    expectPoint(points[6], imp(mleader)->getMleaderContextData()->toleranceLocation());

    // The displayed list has the same points; the osnap and geometry arrays stay as they are.
    KtArray<KtGePoint3d> shown;
    KtArray<int> osnapModes;
    KtArray<int> geomIds;
    // One entry is put in beforehand, so that both clearing the array and adding to it would show
    // up in the length check below.
    osnapModes.append(7);
    ASSERT_EQ(mleader->getGripPoints(shown, osnapModes, geomIds), Tavo::eOk);
    ASSERT_EQ(shown.length(), 7);
    // The displayed text grip is compared with the text's own location, whereas the internal list
    // above is compared with the context's tolerance location.
    expectPoint(shown[6], imp(mleader)->getMleaderContextData()->mtext()->location());
    EXPECT_EQ(osnapModes.length(), 1);
    EXPECT_TRUE(geomIds.isEmpty());
}

// The kind numbers encode side, attachment and role. Horizontal vertices are 1 and 2 on the left
// and 3 and 4 on the right; vertical ones are 7 and 8 along x and 5 and 6 against it. Turning the
// dogleg off, or using splines, replaces its three grips by a single one, 15 on the left and 16 on
// the right. Kind 19 is the text and is missing for other content.
TEST_F(KtDbMLeaderGrips, KindsFollowTheSideTheAttachmentAndTheContent)
{
    struct Case
    {
        const char *name;
        bool right;
        bool vertical;
        bool doglegOff;
        GripsTestStyle::LeaderType lineType;
        GripsTestStyle::ContentType content;
        std::vector<int> expected;
    };

    const Case cases[] = {
            {"right root",
             true,
             false,
             false,
             GripsTestStyle::kLeaderStraight,
             GripsTestStyle::kContentMText,
             {3, 4, 10, 12, 14, 19}},
            {"dogleg switched off",
             false,
             false,
             true,
             GripsTestStyle::kLeaderStraight,
             GripsTestStyle::kContentMText,
             {1, 1, 2, 15, 19}},
            {"spline lines on the right",
             true,
             false,
             false,
             GripsTestStyle::kLeaderSpline,
             GripsTestStyle::kContentMText,
             {3, 4, 16, 19}},
            {"vertical attachment along x",
             false,
             true,
             false,
             GripsTestStyle::kLeaderStraight,
             GripsTestStyle::kContentMText,
             {7, 7, 8, 18, 19}},
            {"vertical attachment against x",
             true,
             true,
             false,
             GripsTestStyle::kLeaderStraight,
             GripsTestStyle::kContentMText,
             {5, 6, 17, 19}},
            {"block content keeps the three dogleg grips",
             false,
             false,
             false,
             GripsTestStyle::kLeaderStraight,
             GripsTestStyle::kContentBlock,
             {1, 1, 2, 9, 11, 13}},
            {"block content without dogleg",
             false,
             true,
             true,
             GripsTestStyle::kLeaderStraight,
             GripsTestStyle::kContentBlock,
             {7, 7, 8, 15}},
            {"tolerance content has no dogleg grip",
             false,
             false,
             false,
             GripsTestStyle::kLeaderStraight,
             GripsTestStyle::kContentTolerance,
             {1, 1, 2}},
            {"invisible lines leave the content grip",
             false,
             false,
             false,
             GripsTestStyle::kLeaderInvisible,
             GripsTestStyle::kContentMText,
             {19}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        GripsTestMLeader mleader(c.right ? makeRight() : makeLeft());
        KtDbMLeaderImp *i = imp(mleader);
        // The fields are set straight on the implementation, with no new layout. The geometry
        // stays that of makeLeft or makeRight, and just the choice of kinds is tested, not the
        // positions.
        i->m_textAttachmentDirection =
                c.vertical ? GripsTestStyle::kAttachVertical : GripsTestStyle::kAttachHorizontal;
        i->m_enableDogleg = !c.doglegOff;
        i->m_leaderLineType = c.lineType;
        i->m_contentType = c.content;
        EXPECT_EQ(kinds(mleader), c.expected);
    }
}

TEST_F(KtDbMLeaderGrips, ACentredTextPutsItsGripInTheMiddleOfItsBox)
{
    GripsTestMLeader mleader(makeLeft());
    KtDbMLeaderObjectContextData *context = imp(mleader)->getMleaderContextData();
    ASSERT_EQ(context->setTextAlignmentType(GripsTestStyle::kTextAlignCenter), Tavo::eOk);
    KtArray<KtGePoint3d> corners;
    context->mtext()->getBoundingPoints(corners);
    ASSERT_EQ(corners.length(), 4);
    // Corners 0 and 3 lie diagonally opposite, so half the way between them is the centre of the
    // box, also when the text is turned.
    const KtGePoint3d middle = corners[0] + (corners[3] - corners[0]) / 2.0;

    KtArray<KtGePoint3d> shown;
    KtArray<int> osnapModes;
    KtArray<int> geomIds;
    ASSERT_EQ(mleader->getGripPoints(shown, osnapModes, geomIds), Tavo::eOk);
    expectPoint(shown.last(), middle);

    // The internal list takes the box middle only for a vertical attachment.
    KtArray<KtGePoint3d> points;
    KtArray<int> kinds;
    ASSERT_EQ(imp(mleader)->getGripPointsType(points, kinds), Tavo::eOk);
    expectPoint(points.last(), context->toleranceLocation());
    imp(mleader)->m_textAttachmentDirection = GripsTestStyle::kAttachVertical;
    // Both lists are emptied before the second call, so the last entry can only come from the
    // vertical attachment.
    points.setLogicalLength(0);
    kinds.setLogicalLength(0);
    ASSERT_EQ(imp(mleader)->getGripPointsType(points, kinds), Tavo::eOk);
    expectPoint(points.last(), middle);
}

// Refused moves must leave the geometry alone, so the first vertex is checked after the errors and
// once more after the unknown kinds.
TEST_F(KtDbMLeaderGrips, MovingRefusesNoIndicesAZeroOffsetAndAnIndexOutsideTheList)
{
    GripsTestMLeader mleader(makeLeft());
    KtArray<int> none;
    EXPECT_EQ(mleader->moveGripPointsAt(none, KtGeVector3d(1.0, 0.0, 0.0)), Tavo::eInvalidInput);
    KtArray<int> first;
    first.append(0);
    EXPECT_EQ(mleader->moveGripPointsAt(first, KtGeVector3d(0.0, 0.0, 0.0)), Tavo::eInvalidInput);
    // The multileader has seven grips, so 0 to 6 are valid and these two values lie just outside
    // at either end.
    for (int index : {-1, 7}) {
        KtArray<int> outside;
        outside.append(index);
        EXPECT_EQ(mleader->moveGripPointsAt(outside, KtGeVector3d(1.0, 0.0, 0.0)),
                  Tavo::eInvalidIndex);
    }
    expectPoint(root(mleader, 0)->leaderLines[0]->points[0], KtGePoint3d::kOrigin);
    // Kinds outside the table move nothing and still answer eOk.
    EXPECT_EQ(imp(mleader)->moveGripPointsAtNew(20, KtGePoint3d::kOrigin, KtGeVector3d::kXAxis),
              Tavo::eOk);
    EXPECT_EQ(imp(mleader)->moveGripPointsAtNew(0, KtGePoint3d::kOrigin, KtGeVector3d::kXAxis),
              Tavo::eOk);
    expectPoint(root(mleader, 0)->leaderLines[0]->points[0], KtGePoint3d::kOrigin);
}

TEST_F(KtDbMLeaderGrips, AnInnerVertexMovesAloneAndOnlyOnItsSide)
{
    GripsTestMLeader mleader(makeLeft(nullptr));
    // Grip 1 is the vertex (2, 3), which goes to (3, 4). Its neighbours must stay, as an inner
    // vertex has no bearing on the landing or the content.
    drag(mleader, 1, KtGeVector3d(1.0, 1.0, 0.0));
    const KtArray<KtGePoint3d> &points = root(mleader, 0)->leaderLines[0]->points;
    expectPoint(points[0], KtGePoint3d(0.0, 0.0, 0.0));
    expectPoint(points[1], KtGePoint3d(3.0, 4.0, 0.0));
    expectPoint(points[2], KtGePoint3d(4.0, 5.0, 0.0));
    // The same vertex asked for on the right side is not found.
    EXPECT_FALSE(imp(mleader)->pvMoveGripMode0(imp(mleader)->getMleaderContextData(), 2,
                                               KtGePoint3d(3.0, 4.0, 0.0), KtGeVector3d::kXAxis));
}

// The end of the dogleg is fixed at (9, 5) while its start slides along the line. Landing and
// length must therefore change together, so that their sum stays at x = 9.
TEST_F(KtDbMLeaderGrips, TheLandingGripShortensTheDoglegButNotPastItsEnd)
{
    struct Case
    {
        const char *name;
        double along;
        double landingX;
        double doglegLength;
    };

    const Case cases[] = {
            {"beyond the dogleg end", 1.5, 8.0, 1.0},
            {"within the dogleg", 0.25, 8.25, 0.75},
            {"away from the content", -1.0, 7.0, 2.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        GripsTestMLeader mleader(makeLeft(nullptr));
        // The 0.5 in y has to be ignored, since only the part of the offset along the dogleg
        // counts. Moving 0.25 gives a landing at 8.25 and a length of 0.75; moving -1 gives 7 and
        // 2. Moving 1.5 would put the start at 9.5, beyond the end, so nothing changes.
        drag(mleader, 3, KtGeVector3d(c.along, 0.5, 0.0));
        const ML_LeaderRoot *r = root(mleader, 0);
        expectPoint(r->lastLeaderPoint, KtGePoint3d(c.landingX, 5.0, 0.0));
        EXPECT_NEAR(r->doglegLength, c.doglegLength, 1e-12);
        // The dogleg end stays where it was.
        expectPoint(r->lastLeaderPoint + r->doglegLength * r->baseVector,
                    KtGePoint3d(9.0, 5.0, 0.0));
    }
}

TEST_F(KtDbMLeaderGrips, TheDoglegEndGripLengthensTheDoglegAndCarriesTheContent)
{
    GripsTestMLeader mleader(makeLeft(nullptr));
    KtDbMLeaderObjectContextData *context = imp(mleader)->getMleaderContextData();
    // Without text, the tolerance location stands in for the content's position. Placed at the
    // dogleg end, it shows by how much the content is carried along.
    ASSERT_EQ(context->setToleranceLocation(KtGePoint3d(9.0, 5.0, 0.0)), Tavo::eOk);

    // Back beyond the landing point: refused.
    drag(mleader, 5, KtGeVector3d(-1.5, 0.0, 0.0));
    // An end dragged from 9 to 7.5 would lie before the landing at 8 and turn the dogleg round.
    // The whole move is dropped, and the content stays too.
    EXPECT_NEAR(root(mleader, 0)->doglegLength, 1.0, 1e-12);
    expectPoint(context->toleranceLocation(), KtGePoint3d(9.0, 5.0, 0.0));

    // Again only the part along the dogleg counts: 0.5 makes the length 1.5 and takes the content
    // to x = 9.5, while the 3 in y has no effect.
    drag(mleader, 5, KtGeVector3d(0.5, 3.0, 0.0));
    EXPECT_NEAR(root(mleader, 0)->doglegLength, 1.5, 1e-12);
    expectPoint(root(mleader, 0)->lastLeaderPoint, KtGePoint3d(8.0, 5.0, 0.0));
    expectPoint(context->toleranceLocation(), KtGePoint3d(9.5, 5.0, 0.0));
    expectPoint(root(mleader, 0)->leaderLines[0]->points.last(), KtGePoint3d(4.0, 5.0, 0.0));
}

TEST_F(KtDbMLeaderGrips, TheMiddleGripMovesContentAndLandingsButNoVertex)
{
    GripsTestMLeader mleader(makeLeft(nullptr));
    KtDbMLeaderObjectContextData *context = imp(mleader)->getMleaderContextData();
    ASSERT_EQ(context->setToleranceLocation(KtGePoint3d(9.0, 5.0, 0.0)), Tavo::eOk);
    // Unlike the grips at either end, the middle one follows the offset in any direction. The
    // dogleg and content shift by 2 in y, and the line keeps its last vertex at (4, 5), so the
    // link between the two becomes slanted.
    drag(mleader, 4, KtGeVector3d(0.0, 2.0, 0.0));
    expectPoint(context->toleranceLocation(), KtGePoint3d(9.0, 7.0, 0.0));
    expectPoint(root(mleader, 0)->lastLeaderPoint, KtGePoint3d(8.0, 7.0, 0.0));
    expectPoint(root(mleader, 0)->leaderLines[0]->points.last(), KtGePoint3d(4.0, 5.0, 0.0));
}

TEST_F(KtDbMLeaderGrips, ALastVertexDraggedOnItsOwnSideOnlyMoves)
{
    GripsTestMLeader mleader(makeLeft(nullptr));
    // The vertex goes to (4, 6). It is still left of the dogleg end at x = 9, so the line stays
    // with its root.
    drag(mleader, 2, KtGeVector3d(0.0, 1.0, 0.0));
    ASSERT_EQ(root(mleader, 0)->leaderLines.length(), 1);
    expectPoint(root(mleader, 0)->leaderLines[0]->points.last(), KtGePoint3d(4.0, 6.0, 0.0));
}

// Moving a line to the other side needs the style. The test makes sure that a failure there comes
// before anything is changed: the line must not be taken from its old root without arriving at a
// new one.
TEST_F(KtDbMLeaderGrips, ALineCrossingTheContentStaysWhenTheStyleCannotBeRead)
{
    GripsTestMLeader mleader(makeLeft(nullptr));
    // A null id cannot be opened, which stands for a style that is missing from the drawing.
    imp(mleader)->m_mleaderStyleId = KtDbObjectId();
    // Beyond the dogleg end (9, 5): the line would move to a new root on the right.
    drag(mleader, 2, KtGeVector3d(10.0, 0.0, 0.0));
    ASSERT_EQ(imp(mleader)->getMleaderContextData()->numberMLeaders(), 1);
    const ML_LeaderRoot *r = root(mleader, 0);
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->leaderLines.length(), 1);
    const KtArray<KtGePoint3d> &points = r->leaderLines[0]->points;
    // All three points must be there and the dragged one back at (4, 5), not at (14, 5).
    ASSERT_EQ(points.length(), 3);
    expectPoint(points[0], KtGePoint3d(0.0, 0.0, 0.0));
    expectPoint(points[2], KtGePoint3d(4.0, 5.0, 0.0));
}

TEST_F(KtDbMLeaderGrips, StretchPointsAreTheLandingsThenTheVertices)
{
    GripsTestMLeader mleader(makeLeft(nullptr));
    KtArray<KtGePoint3d> points;
    ASSERT_EQ(mleader->getStretchPoints(points), Tavo::eOk);
    // Three points for the dogleg, in the order middle, landing, end, and then the three vertices
    // of the line.
    ASSERT_EQ(points.length(), 6);
    expectPoint(points[0], KtGePoint3d(8.5, 5.0, 0.0));
    expectPoint(points[1], KtGePoint3d(8.0, 5.0, 0.0));
    expectPoint(points[2], KtGePoint3d(9.0, 5.0, 0.0));
    expectPoint(points[5], KtGePoint3d(4.0, 5.0, 0.0));

    // Without the dogleg only its end.
    imp(mleader)->m_enableDogleg = false;
    // Emptied so that the count below covers the second call alone: the dogleg end and three
    // vertices make four.
    points.setLogicalLength(0);
    ASSERT_EQ(mleader->getStretchPoints(points), Tavo::eOk);
    ASSERT_EQ(points.length(), 4);
    expectPoint(points[0], KtGePoint3d(9.0, 5.0, 0.0));
}

// Covers the case where a root already exists on the other side. The line must join that root
// instead of getting a new one, and the text alignment must follow the side that is left.
TEST_F(KtDbMLeaderGrips, ALastVertexDraggedAcrossJoinsTheRootOnTheOtherSide)
{
    GripsTestMLeader mleader(
            makeMLeader({{0,
                          KtGePoint3d(8.0, 5.0, 0.0),
                          KtGeVector3d::kXAxis,
                          1.0,
                          {{0,
                            {KtGePoint3d(0.0, 0.0, 0.0), KtGePoint3d(2.0, 3.0, 0.0),
                             KtGePoint3d(4.0, 5.0, 0.0)}}}},
                         {1,
                          KtGePoint3d(20.0, 5.0, 0.0),
                          -KtGeVector3d::kXAxis,
                          1.0,
                          {{1, {KtGePoint3d(26.0, 1.0, 0.0), KtGePoint3d(24.0, 5.0, 0.0)}}}}},
                        nullptr));
    // The grips are listed root by root. The left root takes indices 0 to 5, so the right root's
    // vertices are 6 and 7, and 7 is the last vertex at (24, 5). There is no 19 because there is
    // no text.
    EXPECT_EQ(kinds(mleader), (std::vector<int>{1, 1, 2, 9, 11, 13, 3, 4, 10, 12, 14}));
    KtDbMLeaderObjectContextData *context = imp(mleader)->getMleaderContextData();
    // Starts at the value that the crossing must replace; otherwise the check at the end would
    // prove nothing.
    ASSERT_EQ(context->setTextAlignmentType(GripsTestStyle::kTextAlignRight), Tavo::eOk);
    // Right of the dogleg end (19, 5) of the right root the vertex only moves.
    drag(mleader, 7, KtGeVector3d(-3.0, 0.0, 0.0));
    ASSERT_EQ(context->numberMLeaders(), 2);
    // 24 - 3 = 21 is still right of the limit at 19. The next drag starts from here, and 21 - 7 =
    // 14 lies beyond it.
    expectPoint(root(mleader, 1)->leaderLines[0]->points.last(), KtGePoint3d(21.0, 5.0, 0.0));

    // Left of it the line leaves its root, which goes with its last line, for the left root.
    drag(mleader, 7, KtGeVector3d(-7.0, 0.0, 0.0));
    ASSERT_EQ(context->numberMLeaders(), 1);
    const ML_LeaderRoot *left = root(mleader, 0);
    ASSERT_NE(left, nullptr);
    // The line that came over is added after the root's own line, so it is found at position 1.
    // Its points are kept in their order, with the dragged one at (14, 5).
    ASSERT_EQ(left->leaderLines.length(), 2);
    const KtArray<KtGePoint3d> &points = left->leaderLines[1]->points;
    ASSERT_EQ(points.length(), 2);
    expectPoint(points[0], KtGePoint3d(26.0, 1.0, 0.0));
    expectPoint(points[1], KtGePoint3d(14.0, 5.0, 0.0));
    EXPECT_EQ(context->textAlignmentType(), GripsTestStyle::kTextAlignLeft);
}

TEST_F(KtDbMLeaderGrips, ALastVertexDraggedAcrossWithoutRootThereMakesOneWithTheOldDogleg)
{
    GripsTestMLeader mleader(makeRight(nullptr));
    drag(mleader, 1, KtGeVector3d(-10.0, 0.0, 0.0));
    KtDbMLeaderObjectContextData *context = imp(mleader)->getMleaderContextData();
    ASSERT_EQ(context->numberMLeaders(), 1);
    // Taken by position, because the new root gets an index of its own that the test does not know
    // beforehand.
    const ML_LeaderRoot *made = (*context->LeaderRootPtr())[0];
    EXPECT_NE(made->leaderIndex, 1);
    // The direction is added to the origin so that the point comparison can be used for a vector.
    // It is the reverse of the old root's, which pointed against x.
    expectPoint(KtGePoint3d::kOrigin + made->baseVector, KtGePoint3d(1.0, 0.0, 0.0));
    EXPECT_NEAR(made->doglegLength, 1.0, 1e-12);
    ASSERT_EQ(made->leaderLines.length(), 1);
    const KtArray<KtGePoint3d> &points = made->leaderLines[0]->points;
    ASSERT_EQ(points.length(), 2);
    expectPoint(points[0], KtGePoint3d(26.0, 1.0, 0.0));
    expectPoint(points[1], KtGePoint3d(14.0, 5.0, 0.0));
    // The dogleg of the new root ends where the old one did: at the content's centre (19, 5).
    expectPoint(made->lastLeaderPoint, KtGePoint3d(18.0, 5.0, 0.0));
    // The carried-over dogleg length is no override of the user's.
    EXPECT_FALSE(mleader->isOverride(KtDbMLeader::kOverrideDoglegLength));
}

// Once more than one grip is picked, the kinds no longer matter: grips 0 and 3 would each move
// something different alone, but together they shift everything by the same offset.
TEST_F(KtDbMLeaderGrips, SeveralGripsOrAStretchMoveTheWholeMultileader)
{
    for (bool stretch : {false, true}) {
        SCOPED_TRACE(stretch ? "stretch" : "two grips");
        GripsTestMLeader mleader(makeLeft());
        KtDbMLeaderObjectContextData *context = imp(mleader)->getMleaderContextData();
        // Laid out first, so that the move is all that changes.
        imp(mleader)->recomputeLayout(context);
        // Location and landing are copied, so they keep their old values while the multileader
        // moves.
        const KtGePoint3d location = context->mtext()->location();
        const KtGePoint3d landing = root(mleader, 0)->lastLeaderPoint;
        KtArray<int> indices;
        indices.append(0);
        // 99 is beyond the end of the list, yet the stretch accepts it and moves everything. A
        // single grip index out of range is refused instead.
        indices.append(stretch ? 99 : 3);
        const KtGeVector3d offset(1.0, 2.0, 0.0);
        if (stretch)
            ASSERT_EQ(mleader->moveStretchPoints(indices, offset), Tavo::eOk);
        else
            ASSERT_EQ(mleader->moveGripPointsAt(indices, offset), Tavo::eOk);
        const ML_LeaderRoot *r = root(mleader, 0);
        expectPoint(r->leaderLines[0]->points[0], KtGePoint3d(1.0, 2.0, 0.0));
        expectPoint(r->leaderLines[0]->points[2], KtGePoint3d(5.0, 7.0, 0.0));
        expectPoint(r->lastLeaderPoint, landing + offset);
        expectPoint(context->mtext()->location(), location + offset);
    }
}

// The same drag is done under two styles. The root changes sides both times, and just the
// alignment and the attachment of the text may differ.
TEST_F(KtDbMLeaderGrips,
       ALineDraggedPastTheTextLandsOnTheOtherSideAndTurnsTheTextUnlessTheStyleKeepsItLeft)
{
    struct Case
    {
        const char *name;
        bool alwaysLeft;
        GripsTestStyle::TextAlignmentType alignment;
        KtDbMText::AttachmentPoint attachment;
    };

    const Case cases[] = {
            {"text follows its leader", false, GripsTestStyle::kTextAlignRight,
             KtDbMText::kTopRight},
            {"style keeps the text left", true, GripsTestStyle::kTextAlignLeft,
             KtDbMText::kTopLeft},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setAlwaysLeft(c.alwaysLeft);
        GripsTestMLeader mleader(makeLeft());
        KtDbMLeaderObjectContextData *context = imp(mleader)->getMleaderContextData();
        // Both cases start from left-aligned text that has been laid out, and the attachment is
        // checked before the drag. A right attachment afterwards must then come from the move.
        ASSERT_EQ(context->setTextAlignmentType(GripsTestStyle::kTextAlignLeft), Tavo::eOk);
        imp(mleader)->recomputeLayout(context);
        ASSERT_EQ(context->mtext()->attachment(), KtDbMText::kTopLeft);
        // Kind 2 is the last vertex of a left leader, at (4, 5). The drag of 100 takes it to (104,
        // 5), past the text whatever its width.
        const int last = gripOfKind(mleader, 2);
        ASSERT_GE(last, 0);
        // Far right of the text: the only root goes, a new one on the right takes the line.
        drag(mleader, last, KtGeVector3d(100.0, 0.0, 0.0));
        ASSERT_EQ(context->numberMLeaders(), 1);
        const ML_LeaderRoot *made = (*context->LeaderRootPtr())[0];
        // The new dogleg points against x, from the line back towards the text, which is what
        // marks a root on the right.
        EXPECT_LT(made->baseVector.dotProduct(KtGeVector3d::kXAxis), 0.0);
        EXPECT_NEAR(made->doglegLength, 1.0, 1e-12);
        ASSERT_EQ(made->leaderLines.length(), 1);
        // The new root lands at the text's right side; the line ends at the dragged vertex.
        const KtArray<KtGePoint3d> &points = made->leaderLines[0]->points;
        ASSERT_EQ(points.length(), 3);
        expectPoint(points[0], KtGePoint3d(0.0, 0.0, 0.0));
        expectPoint(points[1], KtGePoint3d(2.0, 3.0, 0.0));
        expectPoint(points[2], KtGePoint3d(104.0, 5.0, 0.0));
        ASSERT_TRUE(made->hasLastLeaderPoint);
        // The exact landing depends on the width of the text, so it is only bounded: right of the
        // text's location and left of the dragged vertex.
        EXPECT_LT(made->lastLeaderPoint.x, 104.0);
        EXPECT_GT(made->lastLeaderPoint.x, context->mtext()->location().x);
        EXPECT_EQ(context->textAlignmentType(), c.alignment);
        EXPECT_EQ(context->mtext()->attachment(), c.attachment);
    }
}

// With the flag set, a crossing must leave the alignment alone rather than force it to left. That
// is why the text starts out right-aligned: a result of left would show that it had been changed.
TEST_F(KtDbMLeaderGrips, ALineJoiningTheRootOppositeKeepsTheAlignmentOfAnAlwaysLeftStyle)
{
    setAlwaysLeft(true);
    GripsTestMLeader mleader(
            makeMLeader({{0,
                          KtGePoint3d(8.0, 5.0, 0.0),
                          KtGeVector3d::kXAxis,
                          1.0,
                          {{0, {KtGePoint3d(0.0, 0.0, 0.0), KtGePoint3d(4.0, 5.0, 0.0)}}}},
                         {1,
                          KtGePoint3d(20.0, 5.0, 0.0),
                          -KtGeVector3d::kXAxis,
                          1.0,
                          {{1, {KtGePoint3d(26.0, 1.0, 0.0), KtGePoint3d(24.0, 5.0, 0.0)}}}}},
                        nullptr));
    KtDbMLeaderObjectContextData *context = imp(mleader)->getMleaderContextData();
    ASSERT_EQ(context->setTextAlignmentType(GripsTestStyle::kTextAlignRight), Tavo::eOk);
    // Kind 4 is the last vertex of the right leader. It goes from 24 to 14, past the dogleg end at
    // 19, and its line joins the left root, which then has two lines.
    drag(mleader, gripOfKind(mleader, 4), KtGeVector3d(-10.0, 0.0, 0.0));
    ASSERT_EQ(context->numberMLeaders(), 1);
    ASSERT_EQ(root(mleader, 0)->leaderLines.length(), 2);
    EXPECT_EQ(context->textAlignmentType(), GripsTestStyle::kTextAlignRight);
}
