// The lightweight polyline's object snaps, intersections and segment subentities.

#include "KtDbArc.h"
#include "KtDbFullSubentPath.h"
#include "KtDbLine.h"
#include "KtDbPolyline.h"
#include "KtDbPredefinedClasses.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtRxModuleGlobal.h"
#include "PvPolylineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>

namespace {

/// A polyline whose explode gives its segments as lines and arcs, which the composite
/// intersection and closest point need to walk the polyline piece by piece.
class SnapExplodingPolyline : public KtDbPolyline
{
public:
    // Builds one new entity per segment through subentPtr and appends the raw pointers. The
    // entities belong to whoever receives the set, just as the tests below hold subentPtr results
    // in a unique_ptr.
    Tavo::ErrorStatus explode(KtArray<KtRxObject *> &entitySet) const override
    {
        // A closed polyline has one segment per vertex because the last one runs back to vertex 0;
        // an open one has one fewer. Four vertices give 3 segments when open and 4 when closed.
        const unsigned int segments = isClosed() ? numVerts() : numVerts() - 1;
        // Segment markers count from 1: marker s is the segment that starts at vertex s - 1, and
        // subentity type 2 is an edge. Starting at 0 would ask for a segment that subentPtr
        // answers with null.
        for (unsigned int s = 1; s <= segments; ++s)
            entitySet.append(subentPtr(KtDbFullSubentPath(KtDbObjectId(), 2, s)));
        return Tavo::eOk;
    }
};

class KtDbPolylineSnapTest : public PvPolylineFillTest<PvPolylineRxTest>
{
protected:
    // Vertices run counter-clockwise, so the markers are 1 bottom, 2 right, 3 top and, only when
    // closed, 4 for the left side. The expected indices in the tests follow this order.
    static void square(KtDbPolyline &pline, bool closed)
    {
        fill(pline, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {}, closed);
    }

    // Marker 0 stands for no picked segment, so the whole polyline answers. The status is checked
    // with EXPECT because the fatal ASSERT macros cannot be used in a function that returns a
    // value.
    static KtArray<KtGePoint3d> snap(const KtDbPolyline &pline, KtDb::OsnapMode mode,
                                     std::intptr_t marker = 0,
                                     const KtGePoint3d &pick = KtGePoint3d(),
                                     const KtGePoint3d &last = KtGePoint3d())
    {
        KtArray<KtGePoint3d> points;
        EXPECT_EQ(pline.getOsnapPoints(mode, marker, pick, last, KtGeMatrix3d::kIdentity, points),
                  Tavo::eOk);
        return points;
    }
};

void expectSnapPoint(const KtGePoint3d &p, double x, double y, double z = 0.0)
{
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
    EXPECT_NEAR(p.z, z, 1e-9);
}

// Searches without regard to order or count, for modes that may return more than one solution. The
// index-based checks elsewhere also pin the order of the points.
bool snapHolds(const KtArray<KtGePoint3d> &points, const KtGePoint3d &wanted)
{
    for (int i = 0; i < points.length(); ++i) {
        if (points[i].distanceTo(wanted) < 1e-6)
            return true;
    }
    return false;
}

} // namespace

// End snaps come from the vertices, so opening or closing the square does not change their number,
// while mid snaps come from the segments and go from 3 to 4 when it is closed.
TEST_F(KtDbPolylineSnapTest, EndAndMidPointsOfOpenClosedAndThickSquares)
{
    KtDbPolyline open;
    square(open, false);
    EXPECT_EQ(snap(open, KtDb::kOsModeEnd).length(), 4);
    const KtArray<KtGePoint3d> openMids = snap(open, KtDb::kOsModeMid);
    ASSERT_EQ(openMids.length(), 3);
    // Index 2 is the third segment, (10,10) to (0,10), whose middle is (5,10). The left side is
    // missing here because the polyline is open.
    expectSnapPoint(openMids[2], 5, 10);

    KtDbPolyline closed;
    square(closed, true);
    const KtArray<KtGePoint3d> mids = snap(closed, KtDb::kOsModeMid);
    ASSERT_EQ(mids.length(), 4);
    // The closing segment comes last: (0,10) back to (0,0) has its middle at (0,5).
    expectSnapPoint(mids[3], 0, 5);

    // Thickness doubles the snaps: first the four base points, then the same four raised along the
    // normal. Index 5 is therefore vertex 1 again, 5 = 4 + 1, at z = 2.
    ASSERT_EQ(closed.setThickness(2.0), Tavo::eOk);
    const KtArray<KtGePoint3d> ends = snap(closed, KtDb::kOsModeEnd);
    ASSERT_EQ(ends.length(), 8);
    expectSnapPoint(ends[1], 10, 0);
    expectSnapPoint(ends[5], 10, 0, 2);
    EXPECT_EQ(snap(closed, KtDb::kOsModeMid).length(), 8);
}

TEST_F(KtDbPolylineSnapTest, MidPointOfAnArcSegmentLiesOnTheArc)
{
    KtDbPolyline pline;
    // Bulge 1 is a half circle, here about (1,0) with radius 1. Counter-clockwise from (0,0) to
    // (2,0) it passes below the chord, so its middle is (1,-1) and not the chord's middle (1,0).
    fill(pline, {{0, 0}, {2, 0}}, {1.0});
    const KtArray<KtGePoint3d> mids = snap(pline, KtDb::kOsModeMid);
    ASSERT_EQ(mids.length(), 1);
    expectSnapPoint(mids[0], 1, -1);
}

TEST_F(KtDbPolylineSnapTest, PerpendicularUsesChordsAndSkipsTheClosingSegmentUnlessPicked)
{
    KtDbPolyline pline;
    square(pline, true);
    const KtGePoint3d last(-5, 5, 0);
    // Feet are dropped on the unbounded line through each segment, so they may lie outside it:
    // from (-5,5) the bottom line y = 0 gives (-5,0), although that side only spans x from 0 to
    // 10. The closing side would give (0,5), which must be absent while nothing is picked.
    const KtArray<KtGePoint3d> feet = snap(pline, KtDb::kOsModePerp, 0, KtGePoint3d(), last);
    ASSERT_EQ(feet.length(), 3);
    expectSnapPoint(feet[0], -5, 0);
    expectSnapPoint(feet[1], 10, 5);
    expectSnapPoint(feet[2], -5, 10);

    // Marker 4 picks the closing segment, which now answers, and it alone.
    const KtArray<KtGePoint3d> picked = snap(pline, KtDb::kOsModePerp, 4, KtGePoint3d(), last);
    ASSERT_EQ(picked.length(), 1);
    expectSnapPoint(picked[0], 0, 5);
}

TEST_F(KtDbPolylineSnapTest, NearestFollowsTheViewDirection)
{
    SnapExplodingPolyline pline;
    square(pline, false);
    // The pick lies 7 above the polyline's plane and, seen along z, 1 from the bottom side, 5 from
    // the right and 9 from the top. The bottom wins, and the result lies in the plane at (5,0,0).
    const KtArray<KtGePoint3d> near = snap(pline, KtDb::kOsModeNear, 0, KtGePoint3d(5, 1, 7));
    ASSERT_EQ(near.length(), 1);
    expectSnapPoint(near[0], 5, 0);
}

TEST_F(KtDbPolylineSnapTest, PickedArcSegmentAnswersCentreAndTangent)
{
    KtDbPolyline pline;
    // Only the first segment gets a bulge; the second stays straight. Marker 1 picks the half
    // circle about (1,0).
    fill(pline, {{0, 0}, {2, 0}, {2, 5}}, {1.0});
    const KtArray<KtGePoint3d> centre = snap(pline, KtDb::kOsModeCen, 1);
    ASSERT_EQ(centre.length(), 1);
    expectSnapPoint(centre[0], 1, 0);
    // Without a picked segment the polyline serves neither mode.
    EXPECT_EQ(snap(pline, KtDb::kOsModeCen).length(), 0);

    // From (3,0) the centre (1,0) is 2 away and the radius is 1, so the tangent points lie at 60
    // degrees either side of the x axis: (1 + 0.5, ±sqrt(0.75)). The arc is the lower half, hence
    // the negative y. Whether the other solution comes back too is left open.
    const KtArray<KtGePoint3d> tangent =
            snap(pline, KtDb::kOsModeTan, 1, KtGePoint3d(), KtGePoint3d(3, 0, 0));
    EXPECT_TRUE(snapHolds(tangent, KtGePoint3d(1.5, -std::sqrt(0.75), 0)));
    EXPECT_EQ(snap(pline, KtDb::kOsModeTan).length(), 0);
}

TEST_F(KtDbPolylineSnapTest, EmptyPolylineAddsNothingAndKeepsEarlierPoints)
{
    KtDbPolyline pline;
    for (KtDb::OsnapMode mode : {KtDb::kOsModeEnd, KtDb::kOsModeMid, KtDb::kOsModePerp,
                                 KtDb::kOsModeNear, KtDb::kOsModeQuad}) {
        SCOPED_TRACE(static_cast<int>(mode));
        KtArray<KtGePoint3d> points;
        // The array is seeded because getOsnapPoints adds to what the caller passes in. A mode
        // that cleared the array, or added a default point for an empty polyline, would fail the
        // checks below.
        points.append(KtGePoint3d(1, 2, 3));
        EXPECT_EQ(pline.getOsnapPoints(mode, 0, KtGePoint3d(), KtGePoint3d(),
                                       KtGeMatrix3d::kIdentity, points),
                  Tavo::eOk);
        ASSERT_EQ(points.length(), 1);
        expectSnapPoint(points[0], 1, 2, 3);
    }
}

TEST_F(KtDbPolylineSnapTest, SubentityByMarkerIsALineOrArcOfThatSegment)
{
    KtDbPolyline open;
    fill(open, {{0, 0}, {10, 0}, {10, 10}});
    // Three vertices in an open polyline make two segments, so marker 3 is past the end and marker
    // 0 is below the first. The last call has a valid marker but type 3, which is not an edge.
    // Each gives null instead of an entity.
    EXPECT_EQ(open.subentPtr(KtDbFullSubentPath(KtDbObjectId(), 2, 3)), nullptr);
    EXPECT_EQ(open.subentPtr(KtDbFullSubentPath(KtDbObjectId(), 2, 0)), nullptr);
    EXPECT_EQ(open.subentPtr(KtDbFullSubentPath(KtDbObjectId(), 3, 1)), nullptr);

    KtDbPolyline closed;
    fill(closed, {{0, 0}, {10, 0}, {10, 10}}, {}, true);
    ASSERT_EQ(closed.setThickness(3.0), Tavo::eOk);
    // Once closed, marker 3 is valid and runs from vertex 2 at (10,10) back to vertex 0. The line
    // takes over the polyline's thickness. The unique_ptr is needed because the caller owns the
    // returned entity.
    std::unique_ptr<KtDbEntity> closing(closed.subentPtr(KtDbFullSubentPath(KtDbObjectId(), 2, 3)));
    const KtDbLine *line = KtDbLine::cast(closing.get());
    ASSERT_NE(line, nullptr);
    expectSnapPoint(line->startPoint(), 10, 10);
    expectSnapPoint(line->endPoint(), 0, 0);
    EXPECT_DOUBLE_EQ(line->thickness(), 3.0);

    // Bulge indices count from 0 and markers from 1, so index 2 is the segment of marker 3. Its
    // chord is sqrt(200) long; a half circle has half of that as radius and the chord's middle
    // (5,5) as centre.
    ASSERT_EQ(closed.setBulgeAt(2, -1.0), Tavo::eOk);
    // The reset deletes the earlier line entity, so `line` must not be used from here on.
    closing.reset(closed.subentPtr(KtDbFullSubentPath(KtDbObjectId(), 2, 3)));
    const KtDbArc *arc = KtDbArc::cast(closing.get());
    ASSERT_NE(arc, nullptr);
    EXPECT_NEAR(arc->radius(), std::sqrt(200.0) / 2.0, 1e-9);
    expectSnapPoint(arc->center(), 5, 5);
}

// A segment's arc turns about the polyline's normal: a clockwise one runs from the segment's
// second vertex to its first, the way associative point references read a negative bulge.
TEST_F(KtDbPolylineSnapTest, SubentityArcTurnsAboutThePolylineNormal)
{
    struct Case
    {
        double bulge;
        KtGeVector3d normal;
        // The vertex, 0 or 1, at which the resulting arc is expected to start.
        int startVertex;
    };

    // The bulge's sign alone decides the start vertex: -1 and -0.5 both start at vertex 1, and
    // turning the normal over or tilting it changes nothing. The tilted normal has length 1, since
    // 0.36 + 0.64 = 1.
    const Case cases[] = {{-1.0, KtGeVector3d(0, 0, 1), 1},
                          {-0.5, KtGeVector3d(0, 0, 1), 1},
                          {1.0, KtGeVector3d(0, 0, 1), 0},
                          {-1.0, KtGeVector3d(0, 0, -1), 1},
                          {-1.0, KtGeVector3d(0.6, 0, 0.8), 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bulge);
        KtDbPolyline pline;
        fill(pline, {{0, 0}, {10, 0}, {10, 10}}, {c.bulge});
        ASSERT_EQ(pline.setNormal(c.normal), Tavo::eOk);
        std::unique_ptr<KtDbEntity> piece(
                pline.subentPtr(KtDbFullSubentPath(KtDbObjectId(), 2, 1)));
        const KtDbArc *arc = KtDbArc::cast(piece.get());
        ASSERT_NE(arc, nullptr);
        // The arc keeps the polyline's normal even for a negative bulge. Direction is expressed by
        // swapping the ends, so code that flipped the normal instead would fail here.
        EXPECT_TRUE(arc->normal().isEqualTo(c.normal));
        KtGePoint3d start;
        KtGePoint3d end;
        KtGePoint3d first;
        KtGePoint3d second;
        ASSERT_EQ(arc->getStartPoint(start), Tavo::eOk);
        ASSERT_EQ(arc->getEndPoint(end), Tavo::eOk);
        // The 3D getPointAt gives the vertex in world coordinates, as the arc's ends are, so the
        // comparison also holds on the tilted plane. `1 - startVertex` is the segment's other end.
        ASSERT_EQ(pline.getPointAt(c.startVertex, first), Tavo::eOk);
        ASSERT_EQ(pline.getPointAt(1 - c.startVertex, second), Tavo::eOk);
        EXPECT_TRUE(start.isEqualTo(first));
        EXPECT_TRUE(end.isEqualTo(second));
    }
}

TEST_F(KtDbPolylineSnapTest, SubentPathsAcceptWholeAnyMarkerAndEdgesInRange)
{
    KtDbPolyline pline;
    square(pline, false);
    int count = -1;
    KtDbFullSubentPath *paths = nullptr;

    struct Case
    {
        const char *name;
        std::uint32_t type;
        std::intptr_t marker;
        Tavo::ErrorStatus status;
    };

    // The upper limit for edges is the vertex count, not the segment count: marker 4 is accepted
    // on this open square of three segments, and 5 is refused. Type 3, the whole polyline, accepts
    // marker 0, which an edge does not.
    const Case cases[] = {
            {"edge marker 0", 2, 0, Tavo::eInvalidInput},
            {"edge past the vertices", 2, 5, Tavo::eInvalidInput},
            {"vertex type", 1, 1, Tavo::eInvalidInput},
            {"whole at marker 0", 3, 0, Tavo::eOk},
            {"edge 4 of 4 vertices", 2, 4, Tavo::eOk},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The outputs get values that no successful call leaves, so that a refused call can be
        // shown not to touch them.
        count = -1;
        paths = nullptr;
        ASSERT_EQ(pline.getSubentPathsAtGsMarker(c.type, c.marker, KtGePoint3d(),
                                                 KtGeMatrix3d::kIdentity, count, paths),
                  c.status);
        if (c.status != Tavo::eOk) {
            EXPECT_EQ(count, -1);
            EXPECT_EQ(paths, nullptr);
            continue;
        }
        ASSERT_EQ(count, 1);
        ASSERT_NE(paths, nullptr);
        EXPECT_EQ(paths[0].objectIds().length(), 1);
        EXPECT_EQ(paths[0].subentId().type(), c.type);
        EXPECT_EQ(paths[0].subentId().index(), c.marker);
        // The path array is allocated for the caller, who has to release it with delete[].
        delete[] paths;
    }
}

TEST_F(KtDbPolylineSnapTest, ExtendThisOneExtendsOnlyTheEndPiecesOfAnOpenPolyline)
{
    // Each line crosses the extension of one piece: x = -5 meets the first piece's line y = 0, y =
    // 20 meets the middle piece's line x = 10, and x = 25 meets the last piece's line y = 10. None
    // of them touches the polyline itself.
    KtDbLine beforeFirst(KtGePoint3d(-5, -5, 0), KtGePoint3d(-5, 5, 0));
    KtDbLine aboveMiddle(KtGePoint3d(5, 20, 0), KtGePoint3d(15, 20, 0));
    KtDbLine pastLast(KtGePoint3d(25, 5, 0), KtGePoint3d(25, 15, 0));

    SnapExplodingPolyline open;
    fill(open, {{0, 0}, {10, 0}, {10, 10}, {20, 10}});
    KtArray<KtGePoint3d> points;
    ASSERT_EQ(open.intersectWith(&beforeFirst, KtDb::kExtendThisOne, points), Tavo::eOk);
    ASSERT_EQ(points.length(), 1);
    expectSnapPoint(points[0], -5, 0);
    points.setLogicalLength(0);
    // Extended upwards, the middle piece would meet this line at (10,20). It is not an end piece,
    // so nothing is reported.
    ASSERT_EQ(open.intersectWith(&aboveMiddle, KtDb::kExtendThisOne, points), Tavo::eOk);
    EXPECT_EQ(points.length(), 0);
    ASSERT_EQ(open.intersectWith(&pastLast, KtDb::kExtendThisOne, points), Tavo::eOk);
    ASSERT_EQ(points.length(), 1);
    expectSnapPoint(points[0], 25, 10);
    points.setLogicalLength(0);
    // The same line as before, but without extension: the last piece stops at x = 20 and never
    // reaches x = 25.
    ASSERT_EQ(open.intersectWith(&pastLast, KtDb::kExtendNeither, points), Tavo::eOk);
    EXPECT_EQ(points.length(), 0);

    SnapExplodingPolyline closed;
    fill(closed, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {}, true);
    // A closed polyline has no end pieces to extend, so (-5,0), which the open one reported, is
    // absent here.
    ASSERT_EQ(closed.intersectWith(&beforeFirst, KtDb::kExtendThisOne, points), Tavo::eOk);
    EXPECT_EQ(points.length(), 0);
    KtDbLine across(KtGePoint3d(5, -5, 0), KtGePoint3d(5, 15, 0));
    // Ordinary crossings still count on a closed polyline: x = 5 cuts the bottom and top sides, at
    // (5,0) and (5,10).
    ASSERT_EQ(closed.intersectWith(&across, KtDb::kExtendThisOne, points), Tavo::eOk);
    EXPECT_EQ(points.length(), 2);
}
