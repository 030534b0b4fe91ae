// Where a leader puts its last vertex against its annotation, and what it hands to the drawing
// system.

#include "KtDbDatabase.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbLeader.h"
#include "KtDbLeaderImp.h"
#include "KtDbSystemInternals.h"
#include "KtGiBaseVectorizer.h"
#include "PvLeaderTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

/// Keeps the polylines and polygons it is handed with the selection marker each was drawn under.
class LeaderDrawRecorder : public KtGiBaseVectorizer
{
public:
    // Keeps the point list and the marker in force at the time of the call; the normal and the
    // last argument play no part in these tests.
    bool polyline(std::uint32_t count, const KtGePoint3d *points, const KtGeVector3d *,
                  std::int64_t) const override
    {
        // The points are copied, so a test can look at them after worldDraw has returned.
        polylines.emplace_back(points, points + count);
        // One marker goes in for each point list, so polylineMarkers[i] belongs to polylines[i].
        // The polygon vectors pair up in the same way.
        polylineMarkers.push_back(traitsHolder().selectionMarker());
        return false;
    }

    bool polygon(std::uint32_t count, const KtGePoint3d *points) const override
    {
        polygons.emplace_back(points, points + count);
        polygonMarkers.push_back(traitsHolder().selectionMarker());
        return false;
    }

    // Merges both marker lists into a set: a marker used for several draws counts once and the
    // draw order is lost, so tests compare which markers occur, not how often.
    std::set<std::int64_t> markers() const
    {
        std::set<std::int64_t> all(polylineMarkers.begin(), polylineMarkers.end());
        all.insert(polygonMarkers.begin(), polygonMarkers.end());
        return all;
    }

    // Mutable because the drawing overrides are const and still have to record.
    mutable std::vector<std::vector<KtGePoint3d>> polylines;
    mutable std::vector<std::int64_t> polylineMarkers;
    mutable std::vector<std::vector<KtGePoint3d>> polygons;
    mutable std::vector<std::int64_t> polygonMarkers;
};

// Holds one leader at a time. Each layOut overwrites leaderId and leader, so a test has to close
// the previous leader before it lays out the next one.
class KtDbLeaderLayoutTest : public PvLeaderTest
{
protected:
    /// Attaches the annotation to a new leader through the points, lays it out and answers the
    /// layout's status; the leader stays open for write in `leader`.
    Tavo::ErrorStatus layOut(const KtDbObjectId &annotation,
                             std::initializer_list<KtGePoint3d> points)
    {
        leaderId = addLeader(points);
        leader = openLeader(leaderId, KtDb::kForWrite);
        leader->setDimensionStyle(standardStyle());
        // An EXPECT, because gtest's fatal ASSERT macros need a function that returns void. A
        // failed attach is reported and the layout still runs.
        EXPECT_EQ(leader->attachAnnotation(annotation), Tavo::eOk);
        return leader->evaluateLeader();
    }

    // The text comes back open for read, and the caller has to close it.
    KtDbMText *openText(const KtDbObjectId &id)
    {
        KtDbMText *text = nullptr;
        EXPECT_EQ(ktdbOpenObjectAs(id, text, KtDb::kForRead), Tavo::eOk);
        return text;
    }

    // Reads the flag from the leader's implementation object, so it may be called only while
    // `leader` is set and open, before the test closes it.
    bool hookDirection() const
    {
        return static_cast<const KtDbLeaderImp *>(KtDbSystemInternals::getImpObject(leader))
                ->context()
                .m_hookDirection;
    }

    KtDbObjectId leaderId;
    // This class has no teardown for the pointer: each test closes the leader it opened, or
    // deletes it if it was never added to a database.
    KtDbLeader *leader = nullptr;
};

} // namespace

TEST_F(KtDbLeaderLayoutTest, MTextAttachmentSidesPlaceTheLastVertexOneGapAway)
{
    const struct
    {
        const char *name;
        KtGePoint3d location;
        KtDbMText::AttachmentPoint attachment;
        // The layout may rewrite the text's own attachment: a top left text on the leader's left
        // ends as middle right, a centred one on its right as middle left, while top left on the
        // right stays.
        KtDbMText::AttachmentPoint after;
        // Not simply the side the text lies on: the first and third texts are both to the right,
        // yet the first expects false and the third true.
        bool hookDirection;
        double gapSign; // the last vertex is location + offset + gapSign * g * direction
    } cases[] = {
            {"top left, to the right",
             {20, 10, 0},
             KtDbMText::kTopLeft,
             KtDbMText::kTopLeft,
             false,
             -1.0},
            {"top left, to the left",
             {-40, 10, 0},
             KtDbMText::kTopLeft,
             KtDbMText::kMiddleRight,
             true,
             1.0},
            {"centre, to the right",
             {20, 10, 0},
             KtDbMText::kMiddleCenter,
             KtDbMText::kMiddleLeft,
             true,
             -1.0},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const KtDbObjectId text = addMText(c.location, c.attachment);
        ASSERT_EQ(layOut(text, {KtGePoint3d(0, 0, 0), KtGePoint3d(5, 5, 0), KtGePoint3d(6, 5, 0)}),
                  Tavo::eOk);
        // The sign of the gap only tells whether the text is boxed, so the distance is its
        // magnitude.
        const double g = std::fabs(leader->dimgap());
        // The offset of the formula above is left out, which holds only while it is zero. With g =
        // 0.1 the cases give x = 19.9, -39.9 and 19.9, all at y = 10.
        const KtGePoint3d expected = c.location + c.gapSign * g * KtGeVector3d::kXAxis;
        EXPECT_TRUE(leader->lastVertex().isEqualTo(expected))
                << leader->lastVertex().x << "," << leader->lastVertex().y;
        // The layout moves the third vertex from (6, 5, 0) to its new place; it neither appends
        // one nor drops one.
        EXPECT_EQ(leader->numVertices(), 3);
        EXPECT_EQ(hookDirection(), c.hookDirection);
        EXPECT_GT(leader->annoHeight(), 0.0);
        // Has to come before the next pass, where layOut overwrites the pointer.
        ASSERT_EQ(leader->close(), Tavo::eOk);
        KtDbMText *mtext = openText(text);
        EXPECT_EQ(mtext->attachment(), c.after);
        ASSERT_EQ(mtext->close(), Tavo::eOk);
    }
}

TEST_F(KtDbLeaderLayoutTest, AboveTheLineTextDropsTheLastVertexBelowIt)
{
    const KtDbObjectId text = addMText(KtGePoint3d(20, 10, 0), KtDbMText::kTopLeft);
    leaderId = addLeader({KtGePoint3d(0, 0, 0), KtGePoint3d(5, 5, 0), KtGePoint3d(6, 5, 0)});
    leader = openLeader(leaderId, KtDb::kForWrite);
    // The override must be in place before evaluateLeader reads it. layOut attaches and evaluates
    // in one go, which leaves no room for it, so this test does the steps itself.
    ASSERT_EQ(leader->setDimtad(1), Tavo::eOk);
    ASSERT_EQ(leader->attachAnnotation(text), Tavo::eOk);
    ASSERT_EQ(leader->evaluateLeader(), Tavo::eOk);
    const double g = std::fabs(leader->dimgap());
    const double h = leader->annoHeight();
    // One gap to the left of the text and, from its top, down by the text height and one more gap.
    // With g = 0.1 and h = 0.5 that is (19.9, 9.4, 0).
    const KtGePoint3d expected = KtGePoint3d(20 - g, 10 - (g + h), 0);
    EXPECT_TRUE(leader->lastVertex().isEqualTo(expected));
    ASSERT_EQ(leader->close(), Tavo::eOk);
}

TEST_F(KtDbLeaderLayoutTest, ATolerranceFrameToTheLeftTakesTheLastVertexToItsRightEnd)
{
    // The frame's corners 0 and 1 span its width, which the leader keeps as the annotation's
    // "height": a frame left of the vertex is met at its right end.
    const KtDbObjectId frame =
            appendToModelSpace(new PvLeaderTestFrame(KtGePoint3d(-20, 4, 0), 2.0, 8.0));
    ASSERT_EQ(layOut(frame, {KtGePoint3d(0, 0, 0), KtGePoint3d(-5, 5, 0)}), Tavo::eOk);
    // The location's x of -20 plus the width of 8 gives -12; y stays that of the frame. Unlike
    // with text, no gap is added.
    EXPECT_TRUE(leader->lastVertex().isEqualTo(KtGePoint3d(-12, 4, 0)));
    EXPECT_TRUE(hookDirection());
    EXPECT_DOUBLE_EQ(leader->annoHeight(), 8.0);
    EXPECT_DOUBLE_EQ(leader->annoWidth(), 2.0);
    ASSERT_EQ(leader->close(), Tavo::eOk);

    // A frame right of the vertex is met at its location.
    const KtDbObjectId right =
            appendToModelSpace(new PvLeaderTestFrame(KtGePoint3d(10, 5, 0), 2.0, 8.0));
    ASSERT_EQ(layOut(right, {KtGePoint3d(0, 0, 0), KtGePoint3d(5, 5, 0)}), Tavo::eOk);
    EXPECT_TRUE(leader->lastVertex().isEqualTo(KtGePoint3d(10, 5, 0)));
    EXPECT_FALSE(hookDirection());
    ASSERT_EQ(leader->close(), Tavo::eOk);
}

TEST_F(KtDbLeaderLayoutTest, LayoutRefusesWhatItCannotPlace)
{
    // Z = 3 lifts the text off the plane Z = 0 that holds the leader's vertices, so there is no
    // place in the plane to lead to.
    const KtDbObjectId text = addMText(KtGePoint3d(20, 10, 3), KtDbMText::kTopLeft);
    EXPECT_EQ(layOut(text, {KtGePoint3d(0, 0, 0), KtGePoint3d(5, 5, 0)}), Tavo::eNotApplicable);
    // A refused layout leaves the path as it was.
    EXPECT_TRUE(leader->lastVertex().isEqualTo(KtGePoint3d(5, 5, 0)));
    ASSERT_EQ(leader->close(), Tavo::eOk);
    const KtDbObjectId onPlane = addMText(KtGePoint3d(20, 10, 0), KtDbMText::kTopLeft);
    // A single vertex makes no segment, and this gets a status of its own, even though the text
    // now lies in the plane.
    EXPECT_EQ(layOut(onPlane, {KtGePoint3d(0, 0, 0)}), Tavo::eDegenerateGeometry);
    ASSERT_EQ(leader->close(), Tavo::eOk);
    // Built without layOut, which would attach an annotation: here the leader has none to be laid
    // out against.
    leaderId = addLeader({KtGePoint3d(0, 0, 0), KtGePoint3d(5, 5, 0)});
    leader = openLeader(leaderId, KtDb::kForWrite);
    EXPECT_EQ(leader->evaluateLeader(), Tavo::eNotApplicable);
    ASSERT_EQ(leader->close(), Tavo::eOk);
}

TEST_F(KtDbLeaderLayoutTest, SelectionMarkersNameTheArrowSegmentsSplineAndHook)
{
    const KtDbObjectId straight = addLeader({KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0),
                                             KtGePoint3d(10, 10, 0), KtGePoint3d(20, 10, 0)});
    leader = openLeader(straight, KtDb::kForRead);
    LeaderDrawRecorder recorder;
    EXPECT_TRUE(leader->worldDraw(&recorder));
    // Four vertices make three segments, which take the markers 4, 5 and 6 next to the arrow's 1.
    // Comparing whole sets also fails on an extra marker, such as one for a hook.
    EXPECT_EQ(recorder.markers(), (std::set<std::int64_t>{1, 4, 5, 6}));
    ASSERT_EQ(recorder.polygons.size(), 1u);
    // The filled arrowhead: tip on the first vertex, 1/3 of its length wide.
    const double size = leader->dimasz() * leader->dimscale();
    EXPECT_TRUE(recorder.polygons[0][0].isEqualTo(KtGePoint3d(0, 0, 0)));
    // Half the width lies on either side of the segment, which runs along X. For a size of 0.18
    // the back corners are (0.18, -0.03) and (0.18, 0.03).
    EXPECT_TRUE(recorder.polygons[0][1].isEqualTo(KtGePoint3d(size, -size / 6.0, 0)));
    EXPECT_TRUE(recorder.polygons[0][2].isEqualTo(KtGePoint3d(size, size / 6.0, 0)));
    // The first segment starts behind the arrowhead.
    EXPECT_TRUE(recorder.polylines[0][0].isEqualTo(KtGePoint3d(size, 0, 0)));
    ASSERT_EQ(leader->close(), Tavo::eOk);

    // A spline leader with a hook: arrow, hook part and curve.
    const KtDbObjectId text = addMText(KtGePoint3d(40, 20, 0), KtDbMText::kMiddleLeft);
    ASSERT_EQ(layOut(text, {KtGePoint3d(0, 0, 0), KtGePoint3d(10, 10, 0), KtGePoint3d(20, 20, 0)}),
              Tavo::eOk);
    leader->setToSplineLeader();
    ASSERT_EQ(leader->setDimtad(1), Tavo::eOk);
    KtDbDimStyleTableRecord effective;
    // Fills the record with the style as the leader sees it, overrides included: the 1 was set on
    // the leader alone.
    leader->getDimstyleData(&effective);
    EXPECT_EQ(effective.dimtad(), 1);
    // A fresh recorder, since the first one still holds the markers of the straight leader.
    LeaderDrawRecorder spline;
    EXPECT_TRUE(leader->worldDraw(&spline));
    // The segment markers 4 and up are gone: the two stretches between the three vertices are now
    // one curve.
    EXPECT_EQ(spline.markers(), (std::set<std::int64_t>{1, 5001, 5002}));
    ASSERT_EQ(leader->close(), Tavo::eOk);
}

TEST_F(KtDbLeaderLayoutTest, AShortFirstSegmentDrawsNoArrowhead)
{
    leader = new KtDbLeader;
    ASSERT_TRUE(leader->appendVertex(KtGePoint3d(0, 0, 0)));
    // A first segment of 0.3 is too short here for the arrowhead, so the path is not cut back to
    // make room for one either.
    ASSERT_TRUE(leader->appendVertex(KtGePoint3d(0.3, 0, 0)));
    LeaderDrawRecorder recorder;
    EXPECT_TRUE(leader->worldDraw(&recorder));
    EXPECT_TRUE(recorder.polygons.empty());
    // Outside a database the path is one polyline from the first vertex.
    ASSERT_EQ(recorder.polylines.size(), 1u);
    EXPECT_TRUE(recorder.polylines[0][0].isEqualTo(KtGePoint3d(0, 0, 0)));
    // The leader was never added to a database, so the test still owns it and deletes it instead
    // of closing it.
    delete leader;
}

TEST_F(KtDbLeaderLayoutTest, ANegativeGapBoxesTheTextOneGapOutside)
{
    const KtDbObjectId text = addMText(KtGePoint3d(20, 10, 0), KtDbMText::kTopLeft);
    ASSERT_EQ(layOut(text, {KtGePoint3d(0, 0, 0), KtGePoint3d(5, 5, 0), KtGePoint3d(6, 5, 0)}),
              Tavo::eOk);
    // Set after the layout, so the last vertex was placed with the style's gap and the negative
    // value acts only on the drawing.
    ASSERT_EQ(leader->setDimgap(-0.1), Tavo::eOk);
    LeaderDrawRecorder recorder;
    EXPECT_TRUE(leader->worldDraw(&recorder));
    KtDbMText *mtext = openText(text);
    KtArray<KtGePoint3d> corners;
    mtext->getBoundingPoints(corners);
    ASSERT_EQ(mtext->close(), Tavo::eOk);
    ASSERT_EQ(corners.length(), 4);
    // The box is the last polyline drawn, after the path.
    const std::vector<KtGePoint3d> &box = recorder.polylines.back();
    // Four corners and the first one again, which closes the outline.
    ASSERT_EQ(box.size(), 5u);
    // Corner 0 is the upper left one, pushed out to the left and up. For a corner at (20, 10, 0)
    // the box starts at (19.9, 10.1, 0).
    EXPECT_TRUE(box[0].isEqualTo(corners[0] + KtGeVector3d(-0.1, 0.1, 0)));
    // The indices differ on purpose: the box runs round its outline, so the corner opposite the
    // first is number 2, while getBoundingPoints gives that corner as number 3.
    EXPECT_TRUE(box[2].isEqualTo(corners[3] + KtGeVector3d(0.1, -0.1, 0)));
    EXPECT_TRUE(box[4].isEqualTo(box[0]));
    ASSERT_EQ(leader->close(), Tavo::eOk);
}

TEST_F(KtDbLeaderLayoutTest, AZeroLengthArrowBlockLetsThePathReachTheTip)
{
    const struct
    {
        const char *block;
        bool reachesTip;
    } cases[] = {{"_Oblique", true}, {"_MyArrow", false}};

    for (const auto &c : cases) {
        SCOPED_TRACE(c.block);
        KtDbBlockTable *blocks = nullptr;
        ASSERT_EQ(db->getBlockTable(blocks, KtDb::kForWrite), Tavo::eOk);
        auto *arrow = new KtDbBlockTableRecord;
        // Widening character by character is enough because both block names are plain ASCII.
        const std::string name = c.block;
        ASSERT_EQ(arrow->setName(std::wstring(name.begin(), name.end()).c_str()), Tavo::eOk);
        KtDbObjectId arrowId;
        // The name has to be set before this call. From here on the database owns the record, so
        // it is closed, not deleted, and arrowId can be given to the leader.
        ASSERT_EQ(blocks->add(arrowId, arrow), Tavo::eOk);
        ASSERT_EQ(arrow->close(), Tavo::eOk);
        ASSERT_EQ(blocks->close(), Tavo::eOk);
        leaderId = addLeader({KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0)});
        leader = openLeader(leaderId, KtDb::kForWrite);
        ASSERT_EQ(leader->setDimldrblk(arrowId), Tavo::eOk);
        LeaderDrawRecorder recorder;
        EXPECT_TRUE(leader->worldDraw(&recorder));
        // A block arrowhead is drawn as a reference, not as the built-in triangle.
        EXPECT_TRUE(recorder.polygons.empty());
        ASSERT_FALSE(recorder.polylines.empty());
        // Checks both outcomes in one line: for "_Oblique" the path must start on the vertex, for
        // "_MyArrow" it must not, as room is left for the block.
        EXPECT_EQ(recorder.polylines[0][0].isEqualTo(KtGePoint3d(0, 0, 0)), c.reachesTip);
        ASSERT_EQ(leader->close(), Tavo::eOk);
    }
}
