// Editing raster images: transforms, transformed copies, explosion, subentities, intersections,
// the swap of ids, and the image's rows of the curve and outline conversions.

#include "KtDb2dPolyline.h"
#include "KtDb3dPolyline.h"
#include "KtDb3dPolylineVertex.h"
#include "KtDbAuxiFun.h"
#include "KtDbCircle.h"
#include "KtDbFullSubentPath.h"
#include "KtDbLine.h"
#include "KtDbObjectIterator.h"
#include "KtDbPoint.h"
#include "KtDbPolyline.h"
#include "KtDbRasterImage.h"
#include "KtDbSpline.h"
#include "KtDbUtil.h"
#include "KtDbWipeout.h"
#include "KtGeCurve3d.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtGePolyline3d.h"
#include "PvRasterTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// The tests in this fixture build their own database and call addImage for the image they edit.
// The resulting frame, from (0,0) to (100,50) in the plane z = 0, is what the expected points and
// counts below are worked out from, so a change to its size or place changes those numbers too.
class KtDbRasterImageEditTest : public ::testing::Test
{
protected:
    void SetUp() override { pvEntityStartRuntime(); }

    /// An image of a definition without file (1024 × 768) spanning 100 × 50 at the origin.
    KtDbObjectId addImage(KtDbDatabase &db, const wchar_t *name = L"pic")
    {
        // The definition has to exist first because the image is made from its id. The name is a
        // parameter so that one drawing can hold two definitions, as the test of the id swap does.
        const KtDbObjectId def = pvRasterAddDefinition(db, name, L"pic.png");
        return pvRasterAddImage(db, def, KtGeVector3d(100, 0, 0), KtGeVector3d(0, 50, 0));
    }
};

} // namespace

TEST_F(KtDbRasterImageEditTest, OnlyUniformOrthogonalTransformsApply)
{
    KtDbDatabase db(true, true);
    PvRasterOpen<KtDbRasterImage> image(addImage(db), KtDb::kForWrite);
    KtGeMatrix3d stretch;
    // Only x is doubled, so the 100 × 50 frame would become 200 × 50: a scale that differs between
    // the axes.
    stretch(0, 0) = 2.0;
    EXPECT_EQ(image->transformBy(stretch), Tavo::eCannotScaleNonUniformly);
    KtGePoint3d origin;
    KtGeVector3d u;
    KtGeVector3d v;
    image->getOrientation(origin, u, v);
    // The refused call must leave the image untouched: u is still (100,0,0), not (200,0,0).
    EXPECT_TRUE(u.isEqualTo(KtGeVector3d(100, 0, 0)));
    // A mirror is uniformly scaled and orthogonal.
    KtGeMatrix3d mirror;
    mirror(0, 0) = -1.0;
    EXPECT_EQ(image->transformBy(mirror), Tavo::eOk);
    image->getOrientation(origin, u, v);
    // The mirror negates x and turns u from (100,0,0) into (-100,0,0); the width vector may thus
    // point backwards while its length stays 100.
    EXPECT_TRUE(u.isEqualTo(KtGeVector3d(-100, 0, 0)));
}

TEST_F(KtDbRasterImageEditTest, ExplodingGivesOneLinePerEdge)
{
    KtDbDatabase db(true, true);
    PvRasterOpen<KtDbRasterImage> image(addImage(db), KtDb::kForWrite);
    KtArray<KtRxObject *> pieces;
    ASSERT_EQ(image->explode(pieces), Tavo::eOk);
    EXPECT_EQ(pieces.length(), 4);
    for (KtRxObject *piece : pieces) {
        // The pieces belong to the caller, so they are deleted in the same pass that checks their
        // class.
        EXPECT_NE(KtDbLine::cast(piece), nullptr);
        delete piece;
    }
    // The first point is repeated at the end because a polygon boundary that is not closed is
    // refused. Four points therefore stand for three edges.
    KtArray<KtGePoint2d> triangle;
    for (const KtGePoint2d &p :
         {KtGePoint2d(10, 10), KtGePoint2d(90, 10), KtGePoint2d(50, 40), KtGePoint2d(10, 10)})
        triangle.append(p);
    ASSERT_EQ(image->setClipBoundary(KtDbRasterImage::kPoly, triangle), Tavo::eOk);
    // The array still holds the pointers deleted above. Emptying it keeps them out of the next
    // count and from being deleted twice.
    pieces.removeAll();
    ASSERT_EQ(image->explode(pieces), Tavo::eOk);
    EXPECT_EQ(pieces.length(), 3);
    for (KtRxObject *piece : pieces)
        delete piece;
}

TEST_F(KtDbRasterImageEditTest, MarkersStandForEdgesAndVertices)
{
    KtDbDatabase db(true, true);
    const KtDbObjectId id = addImage(db);
    PvRasterOpen<KtDbRasterImage> image(id, KtDb::kForRead);
    const KtGeMatrix3d identity;
    int count = 0;
    KtDbFullSubentPath *paths = nullptr;
    // Markers count from 1 while indexes count from 0, so marker 3 stands for edge 2 and marker 0
    // stands for nothing.
    EXPECT_EQ(image->getSubentPathsAtGsMarker(2, 0, KtGePoint3d(), identity, count, paths),
              Tavo::eInvalidInput);
    // The first argument is the subentity type: 2 for edges and 3 for vertices, as the subentPtr
    // calls further down show by giving a line for 2 and a point for 3.
    ASSERT_EQ(image->getSubentPathsAtGsMarker(2, 3, KtGePoint3d(), identity, count, paths),
              Tavo::eOk);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(paths[0].subentId().index(), 2);
    // The array comes from the call and is the caller's to free. It has to go before the next call
    // overwrites the pointer.
    delete[] paths;
    // Asked for vertices, the marker of an edge gives both its ends: marker 3 is edge 2, which
    // runs from vertex 2 to vertex 3.
    ASSERT_EQ(image->getSubentPathsAtGsMarker(3, 3, KtGePoint3d(), identity, count, paths),
              Tavo::eOk);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(paths[0].subentId().index(), 2);
    EXPECT_EQ(paths[1].subentId().index(), 3);
    delete[] paths;
    KtArray<std::intptr_t> markers;
    // The way back goes from vertex 0 to the marker of the edge that starts there, 0 + 1 = 1. Edge
    // 3 ends at the same vertex, yet one marker is returned.
    ASSERT_EQ(image->getGsMarkersAtSubentPath(KtDbFullSubentPath(id, 3, 0), markers), Tavo::eOk);
    ASSERT_EQ(markers.length(), 1);
    EXPECT_EQ(markers[0], 1);

    // The frame runs lower left, lower right, upper right, upper left.
    std::unique_ptr<KtDbEntity> edge(image->subentPtr(KtDbFullSubentPath(id, 2, 0)));
    // subentPtr hands over an entity that the caller owns, hence the unique_ptr. Edge 0 is the
    // bottom one, from vertex 0 to vertex 1.
    ASSERT_NE(KtDbLine::cast(edge.get()), nullptr);
    EXPECT_TRUE(KtDbLine::cast(edge.get())->startPoint().isEqualTo(KtGePoint3d(0, 0, 0)));
    EXPECT_TRUE(KtDbLine::cast(edge.get())->endPoint().isEqualTo(KtGePoint3d(100, 0, 0)));
    std::unique_ptr<KtDbEntity> vertex(image->subentPtr(KtDbFullSubentPath(id, 3, 2)));
    ASSERT_NE(KtDbPoint::cast(vertex.get()), nullptr);
    // Vertex 2 is the corner opposite the origin: (0,0) + (100,0) + (0,50) = (100,50).
    EXPECT_TRUE(KtDbPoint::cast(vertex.get())->position().isEqualTo(KtGePoint3d(100, 50, 0)));
    // An index beyond the four edges gives null, and so does type 1, which is neither of the two
    // types the image answers to here.
    EXPECT_EQ(image->subentPtr(KtDbFullSubentPath(id, 2, 99)), nullptr);
    EXPECT_EQ(image->subentPtr(KtDbFullSubentPath(id, 1, 0)), nullptr);
}

TEST_F(KtDbRasterImageEditTest, LinesAndCirclesMeetTheFrame)
{
    KtDbDatabase db(true, true);
    PvRasterOpen<KtDbRasterImage> image(addImage(db), KtDb::kForRead);

    // The image is the object the call is made on and the line is the argument, so kExtendThisOne
    // means the image and kExtendArgument the line.
    struct Case
    {
        const char *name;
        KtGePoint3d a;
        KtGePoint3d b;
        KtDb::Intersect mode;
        int expected;
    } cases[] = {
            {"crossing", KtGePoint3d(-10, 25, 0), KtGePoint3d(110, 25, 0), KtDb::kExtendNeither, 2},
            {"short", KtGePoint3d(40, 25, 0), KtGePoint3d(60, 25, 0), KtDb::kExtendNeither, 0},
            {"short extended", KtGePoint3d(40, 25, 0), KtGePoint3d(60, 25, 0),
             KtDb::kExtendArgument, 2},
            // Extending the image changes nothing: its edges are never extended.
            {"image extended", KtGePoint3d(40, 25, 0), KtGePoint3d(60, 25, 0), KtDb::kExtendThisOne,
             0},
    };

    // The lines lie at y = 25, halfway up the frame. From x = -10 to 110 one crosses the left edge
    // at (0,25) and the right edge at (100,25). From 40 to 60 it stays inside and touches no edge
    // until it is extended, since the frame counts as four lines and not as a filled area.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbLine line(c.a, c.b);
        KtArray<KtGePoint3d> points;
        ASSERT_EQ(image->intersectWith(&line, c.mode, points), Tavo::eOk);
        EXPECT_EQ(points.length(), c.expected);
    }
    // About the lower left corner with radius 10, the circle meets the bottom edge at (10,0) and
    // the left edge at (0,10). The rest of it lies outside the image or in its interior.
    KtDbCircle circle(KtGePoint3d(0, 0, 0), KtGeVector3d::kZAxis, 10);
    KtArray<KtGePoint3d> points;
    ASSERT_EQ(image->intersectWith(&circle, KtDb::kExtendNeither, points), Tavo::eOk);
    EXPECT_EQ(points.length(), 2);
    // A null argument ends in a status of its own. The array still holds the circle's two points
    // here, so only the status is compared.
    EXPECT_EQ(image->intersectWith(nullptr, KtDb::kExtendNeither, points),
              Tavo::eNullEntityPointer);
}

// 2D polylines are walked segment by segment, arcs along their bulge; only the last segment is
// extended; spline-fit ones meet the frame through their spline.
TEST_F(KtDbRasterImageEditTest, TwoDimensionalPolylinesMeetTheFrameBySegment)
{
    KtDbDatabase db(true, true);
    PvRasterOpen<KtDbRasterImage> image(addImage(db), KtDb::kForRead);
    // Builds a polyline that belongs to no database. The bulge at a vertex shapes the segment that
    // starts there, so the last value of an open polyline has no segment to bend.
    auto polyline = [](KtDb::Poly2dType type, std::initializer_list<KtGePoint3d> points,
                       std::initializer_list<double> bulges) {
        KtArray<KtGePoint3d> vertices;
        for (const KtGePoint3d &p : points)
            vertices.append(p);
        KtArray<double> b;
        for (double value : bulges)
            b.append(value);
        // An empty bulge list is passed as null, which leaves the segments straight.
        return std::make_unique<KtDb2dPolyline>(type, vertices, 0.0, false, 0.0, 0.0,
                                                b.isEmpty() ? nullptr : &b);
    };

    // A clockwise half circle about (50,25) of radius 30 whose chord lies inside the image: it
    // leaves through the top edge twice.
    auto arc = polyline(KtDb::kSimplePoly2d, {KtGePoint3d(20, 25, 0), KtGePoint3d(80, 25, 0)},
                        {-1.0, 0.0});
    KtArray<KtGePoint3d> points;
    // A bulge is the tangent of a quarter of the swept angle, so -1 is 180° clockwise: from
    // (20,25) over (50,55) to (80,25). The chord stays inside the frame, so testing it in place of
    // the arc would find nothing.
    ASSERT_EQ(image->intersectWith(arc.get(), KtDb::kExtendNeither, points), Tavo::eOk);
    ASSERT_EQ(points.length(), 2);
    for (const KtGePoint3d &p : points) {
        // On the circle y reaches 50 where (x - 50)² = 30² - 25² = 275, at x = 50 ± 16.58 or so.
        // The peak at y = 55 is 5 above the top edge, hence two points.
        EXPECT_NEAR(p.y, 50.0, 1e-9);
        EXPECT_NEAR(std::fabs(p.x - 50.0), std::sqrt(900.0 - 625.0), 1e-9);
    }

    // Below the image: extended, only the last segment reaches it, at (40,0) and (100,30).
    auto open = polyline(KtDb::kSimplePoly2d,
                         {KtGePoint3d(10, -20, 0), KtGePoint3d(20, -10, 0), KtGePoint3d(30, -5, 0)},
                         {});
    points.removeAll();
    // Both segments end below y = 0, so unextended they meet nothing.
    ASSERT_EQ(image->intersectWith(open.get(), KtDb::kExtendNeither, points), Tavo::eOk);
    EXPECT_EQ(points.length(), 0);
    // The last segment climbs 5 for 10 in x: from (30,-5) it reaches y = 0 at x = 40 and x = 100
    // at y = 30. The first climbs 10 for 10 and, were it extended as well, would add (30,0) and
    // (80,50).
    ASSERT_EQ(image->intersectWith(open.get(), KtDb::kExtendBothOperands, points), Tavo::eOk);
    ASSERT_EQ(points.length(), 2);
    // Flags instead of indexes keep the check independent of the order in which the points come
    // back.
    bool bottom = false;
    bool right = false;
    for (const KtGePoint3d &p : points) {
        bottom = bottom || p.isEqualTo(KtGePoint3d(40, 0, 0));
        right = right || p.isEqualTo(KtGePoint3d(100, 30, 0));
    }
    EXPECT_TRUE(bottom && right);

    // In the drawing its vertices are opened through the database; a closed one also meets the
    // frame along its closing segment.
    auto closed = polyline(
            KtDb::kSimplePoly2d,
            {KtGePoint3d(50, 25, 0), KtGePoint3d(150, 25, 0), KtGePoint3d(150, 35, 0)}, {});
    // The first segment crosses x = 100 at y = 25. The closing one, from (150,35) back to (50,25),
    // crosses it at y = 30. Left open, the polyline would give one point instead of two.
    ASSERT_EQ(closed->makeClosed(), Tavo::eOk);
    // release() gives the polyline up to the drawing; from here on it is reached through its id
    // and no longer through the unique_ptr.
    const KtDbObjectId closedId = pvRasterAddToModelSpace(db, closed.release());
    ASSERT_FALSE(closedId.isNull());
    {
        PvRasterOpen<KtDb2dPolyline> resident(closedId, KtDb::kForRead);
        ASSERT_TRUE(resident.get());
        points.removeAll();
        ASSERT_EQ(image->intersectWith(resident.get(), KtDb::kExtendNeither, points), Tavo::eOk);
        EXPECT_EQ(points.length(), 2);
    }

    // A cubic spline fit through points left of, inside and right of the image.
    auto spline = polyline(KtDb::kCubicSplinePoly2d,
                           {KtGePoint3d(-20, 20, 0), KtGePoint3d(0, 25, 0), KtGePoint3d(50, 30, 0),
                            KtGePoint3d(100, 25, 0), KtGePoint3d(120, 20, 0)},
                           {});
    points.removeAll();
    ASSERT_EQ(image->intersectWith(spline.get(), KtDb::kExtendNeither, points), Tavo::eOk);
    ASSERT_EQ(points.length(), 2);
    // Only x is compared, because the height at which the curve passes the left and right edges
    // depends on the shape of the spline.
    for (const KtGePoint3d &p : points)
        EXPECT_TRUE(std::fabs(p.x) < 1e-6 || std::fabs(p.x - 100.0) < 1e-6);
}

// A simple 3D polyline is walked segment by segment, also seen through a projection plane.
TEST_F(KtDbRasterImageEditTest, ThreeDimensionalPolylinesMeetTheFrameBySegment)
{
    KtDbDatabase db(true, true);
    PvRasterOpen<KtDbRasterImage> image(addImage(db), KtDb::kForRead);
    // Three vertices at y = 25 and height z. The middle one lies above or in the image's interior,
    // so the segment from x = -10 to 50 crosses the left edge and the one from 50 to 110 the right
    // edge.
    auto polyline = [](double z) {
        auto made = std::make_unique<KtDb3dPolyline>();
        for (const KtGePoint3d &p :
             {KtGePoint3d(-10, 25, z), KtGePoint3d(50, 25, z), KtGePoint3d(110, 25, z)}) {
            // The vertex passes to the polyline on appending, so nothing here deletes it.
            auto *vertex = new KtDb3dPolylineVertex;
            (void)vertex->setPosition(p);
            (void)made->appendVertex(vertex);
        }
        return made;
    };
    auto flat = polyline(0.0);
    KtArray<KtGePoint3d> points;
    ASSERT_EQ(image->intersectWith(flat.get(), KtDb::kExtendNeither, points), Tavo::eOk);
    EXPECT_EQ(points.length(), 2);

    // Ten units above the plane of the image the segments pass over the edges without touching
    // them: the call succeeds with no points.
    auto raised = polyline(10.0);
    points.removeAll();
    ASSERT_EQ(image->intersectWith(raised.get(), KtDb::kExtendNeither, points), Tavo::eOk);
    EXPECT_EQ(points.length(), 0);
    // Projected along z the crossings at x = 0 and x = 100 appear again.
    const KtGePlane ground(KtGePoint3d(0, 0, 0), KtGeVector3d::kZAxis);
    ASSERT_EQ(image->intersectWith(raised.get(), KtDb::kExtendNeither, ground, points), Tavo::eOk);
    ASSERT_EQ(points.length(), 2);
    // The points reported are those on the image, at z = 0, and not the ones above them on the
    // polyline at z = 10.
    for (const KtGePoint3d &p : points)
        EXPECT_NEAR(p.z, 0.0, 1e-9);
}

// A spline-fit 3D polyline meets the frame along its spline, not along the chords between its
// fit vertices.
TEST_F(KtDbRasterImageEditTest, ASplineFit3dPolylineMeetsTheFrameAlongItsSpline)
{
    KtDbDatabase db(true, true);
    PvRasterOpen<KtDbRasterImage> image(addImage(db), KtDb::kForRead);
    // The control points arch over the image. Their first chord, from (-30,5) to (10,60), passes
    // the left edge at y = 46.25, whereas a cubic spline is only drawn towards its inner control
    // points. Points taken from the chords would therefore miss the curve.
    KtArray<KtGePoint3d> control;
    for (const KtGePoint3d &p : {KtGePoint3d(-30, 5, 0), KtGePoint3d(10, 60, 0),
                                 KtGePoint3d(70, 60, 0), KtGePoint3d(130, 5, 0)})
        control.append(p);
    KtDb3dPolyline polyline(KtDb::kCubicSplinePoly3d, control);
    // Makes sure the polyline is of the curve type; a simple one would be walked along its
    // straight segments and the test would say nothing about splines.
    ASSERT_EQ(polyline.polyType(), KtDb::kCubicSplinePoly3d);
    KtArray<KtGePoint3d> points;
    ASSERT_EQ(image->intersectWith(&polyline, KtDb::kExtendNeither, points), Tavo::eOk);
    // getSpline returns a spline that the caller owns; the unique_ptr takes it over once the
    // status is known to be good.
    KtDbSpline *made = nullptr;
    ASSERT_EQ(polyline.getSpline(made), Tavo::eOk);
    std::unique_ptr<KtDbSpline> spline(made);
    // The loop below tests nothing when there are no points, so an empty result has to fail here.
    ASSERT_FALSE(points.isEmpty());
    for (const KtGePoint3d &p : points) {
        KtGePoint3d onSpline;
        // No coordinates are fixed in advance: a point is right when its nearest point on the
        // polyline's own spline is less than 1e-6 away.
        ASSERT_EQ(spline->getClosestPointTo(p, onSpline), Tavo::eOk);
        EXPECT_LT(p.distanceTo(onSpline), 1e-6) << p.x << "," << p.y;
    }
}

// The vertices of a polyline in the drawing are opened one by one: one that cannot be opened
// ends the call with the open's status.
TEST_F(KtDbRasterImageEditTest, APolylineVertexThatCannotBeOpenedEndsTheCall)
{
    KtDbDatabase db(true, true);
    PvRasterOpen<KtDbRasterImage> image(addImage(db), KtDb::kForRead);
    // Both kinds of polyline get the same straight run along y = 25, so the same two crossings are
    // expected of them.
    KtArray<KtGePoint3d> run;
    for (const KtGePoint3d &p :
         {KtGePoint3d(-10, 25, 0), KtGePoint3d(50, 25, 0), KtGePoint3d(110, 25, 0)})
        run.append(p);
    const KtDbObjectId ids[] = {
            pvRasterAddToModelSpace(db, new KtDb2dPolyline(KtDb::kSimplePoly2d, run)),
            pvRasterAddToModelSpace(db, new KtDb3dPolyline(KtDb::kSimplePoly3d, run)),
    };
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k == 0 ? "2D" : "3D");
        KtDbObject *polyline = nullptr;
        // Opened with the plain call, the polyline needs the matching close at the end of the
        // pass.
        ASSERT_EQ(ktdbOpenKtDbObject(polyline, ids[k], KtDb::kForRead), Tavo::eOk);
        // The two classes have a vertexIterator of their own, so k decides the cast. The iterator
        // is owned here and has to be started before its first id is read.
        std::unique_ptr<KtDbObjectIterator> it(
                k == 0 ? KtDb2dPolyline::cast(polyline)->vertexIterator()
                       : KtDb3dPolyline::cast(polyline)->vertexIterator());
        it->start();
        KtDbObject *first = nullptr;
        // Held open for write, the first vertex cannot be opened for read by intersectWith, and
        // that open's status comes back as the result of the whole call.
        ASSERT_EQ(ktdbOpenKtDbObject(first, it->objectId(), KtDb::kForWrite), Tavo::eOk);
        KtArray<KtGePoint3d> points;
        EXPECT_EQ(image->intersectWith(KtDbEntity::cast(polyline), KtDb::kExtendNeither, points),
                  Tavo::eWasOpenForWrite);
        // With the vertex closed the same call succeeds, so the failure came from the open vertex
        // alone.
        ASSERT_EQ(first->close(), Tavo::eOk);
        // The failed call is not checked for points it may have added, so the array is emptied
        // before the count.
        points.removeAll();
        EXPECT_EQ(image->intersectWith(KtDbEntity::cast(polyline), KtDb::kExtendNeither, points),
                  Tavo::eOk);
        EXPECT_EQ(points.length(), 2);
        ASSERT_EQ(polyline->close(), Tavo::eOk);
    }
}

TEST_F(KtDbRasterImageEditTest, ATransformedCopyGetsAReactorOfItsOwn)
{
    KtDbDatabase db(true, true);
    const KtDbObjectId id = addImage(db);
    // Declared outside the block because the copy is used after the source has been released
    // there.
    KtDbEntity *copy = nullptr;
    {
        PvRasterOpen<KtDbRasterImage> image(id, KtDb::kForRead);
        ASSERT_EQ(
                image->getTransformedCopy(KtGeMatrix3d::translation(KtGeVector3d(10, 0, 0)), copy),
                Tavo::eOk);
    }
    auto *clone = KtDbRasterImage::cast(copy);
    ASSERT_NE(clone, nullptr);
    // The copy already has an id, so it lives in the drawing and is closed at the end, not
    // deleted.
    EXPECT_FALSE(clone->objectId().isNull());
    EXPECT_FALSE(clone->reactorId().isNull());
    PvRasterOpen<KtDbRasterImage> image(id, KtDb::kForRead);
    // Had the copy kept the id it was cloned with, two images would hang on one reactor.
    EXPECT_NE(clone->reactorId(), image->reactorId());
    KtGePoint3d origin;
    KtGeVector3d u;
    KtGeVector3d v;
    clone->getOrientation(origin, u, v);
    // The translation moves the insertion point from (0,0) to (10,0); the source was open only for
    // read.
    EXPECT_TRUE(origin.isEqualTo(KtGePoint3d(10, 0, 0)));
    (void)clone->close();
    // An image outside any database gives no transformed copy, not even for the identity matrix.
    KtDbRasterImage loose;
    EXPECT_EQ(loose.getTransformedCopy(KtGeMatrix3d(), copy), Tavo::eNullObjectPointer);
}

TEST_F(KtDbRasterImageEditTest, SwappedImagesKeepTheirReactors)
{
    KtDbDatabase db(true, true);
    const KtDbObjectId first = addImage(db);
    const KtDbObjectId second = addImage(db, L"other");
    KtDbObjectId firstReactor;
    KtDbObjectId secondReactor;
    {
        // Both images are opened only inside this block, so that neither is still held when the
        // first is opened for write for the swap.
        PvRasterOpen<KtDbRasterImage> a(first, KtDb::kForRead);
        PvRasterOpen<KtDbRasterImage> b(second, KtDb::kForRead);
        ASSERT_TRUE(a.get() && b.get());
        firstReactor = a->reactorId();
        secondReactor = b->reactorId();
    }
    ASSERT_FALSE(firstReactor.isNull());
    {
        PvRasterOpen<KtDbRasterImage> a(first, KtDb::kForWrite);
        // The other image is named by its id and is not open here.
        ASSERT_EQ(a->swapIdWith(second), Tavo::eOk);
    }
    // Each image now answers to the other id; its reactor is owned by that id.
    for (const KtDbObjectId id : {first, second}) {
        PvRasterOpen<KtDbRasterImage> image(id, KtDb::kForRead);
        ASSERT_TRUE(image.get());
        // The reactor is looked up through the image that now answers to the id. Comparing its
        // owner with that same id fails if the swap moves the images but leaves the owners as they
        // were.
        PvRasterOpen<KtDbObject> reactor(image->reactorId(), KtDb::kForRead);
        ASSERT_TRUE(reactor.get());
        EXPECT_EQ(reactor->ownerId(), id);
    }
}

// The curve conversion gives the boundary as a loop closed once; the outline is a polyline for
// the image and nothing for a wipeout.
TEST_F(KtDbRasterImageEditTest, TheConversionsGiveTheBoundary)
{
    KtDbDatabase db(true, true);
    PvRasterOpen<KtDbRasterImage> image(addImage(db), KtDb::kForRead);
    // This wipeout belongs to no database; its square is closed by repeating the first point.
    KtDbWipeout wipeout;
    KtArray<KtGePoint3d> square;
    for (const KtGePoint3d &p : {KtGePoint3d(0, 0, 0), KtGePoint3d(4, 0, 0), KtGePoint3d(4, 4, 0),
                                 KtGePoint3d(0, 4, 0), KtGePoint3d(0, 0, 0)})
        square.append(p);
    wipeout.setBoundary(square);
    // The casts give both elements the same pointer type, which the braced list needs.
    for (const KtDbEntity *entity : {static_cast<const KtDbEntity *>(image.get()),
                                     static_cast<const KtDbEntity *>(&wipeout)}) {
        // The loop is expected to be the same whether or not an exact curve is asked for.
        for (const bool exact : {false, true}) {
            std::unique_ptr<KtGeCurve3d> curve(KtDbUtil::asKtGeCurve(entity, false, exact));
            ASSERT_NE(curve, nullptr);
            // The cast is unchecked and relies on both entities giving a polyline curve.
            auto *loop = static_cast<KtGePolyline3d *>(curve.get());
            // Four corners and the first one repeated make five points; closing the loop a second
            // time would make six.
            ASSERT_EQ(loop->numFitPoints(), 5);
            EXPECT_TRUE(loop->fitPointAt(0).isEqualTo(loop->fitPointAt(4)));
        }
    }
    KtArray<KtDbCurve *> curves;
    EXPECT_EQ(AUXI_DB_FUN::CalEntBoundary(*image.get(), curves, true, 0.0), 0);
    ASSERT_EQ(curves.length(), 1);
    auto *polyline = KtDbPolyline::cast(curves[0]);
    ASSERT_NE(polyline, nullptr);
    // The outline has five vertices for the four corners and carries the closed flag besides.
    EXPECT_EQ(polyline->numVerts(), 5u);
    EXPECT_TRUE(polyline->isClosed());
    delete curves[0];
    // The array still holds the pointer deleted above when it is passed again. The empty result
    // thus shows that the call clears it, and the 0 that having no outline is not an error.
    EXPECT_EQ(AUXI_DB_FUN::CalEntBoundary(wipeout, curves, false, 0.0), 0);
    EXPECT_TRUE(curves.isEmpty());
}
