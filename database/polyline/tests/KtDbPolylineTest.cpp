// The lightweight polyline: its vertex arrays and their reading rules, segments, properties
// and the curve protocol.

#include "KtDbPolyline.h"

#include "KtDbPolylineImp.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSystemInternals.h"
#include "KtGeCircArc2d.h"
#include "KtGeCircArc3d.h"
#include "KtGeLineSeg2d.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeTol.h"
#include "KtGeVector3d.h"
#include "KtRxModuleGlobal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <utility>

namespace {

constexpr double kPlineTestPi = 3.14159265358979323846;

class KtDbPolylineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The module global outlives a single test, so the system is started only when it does not
        // exist yet. That has to come before the predefined classes are set up.
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
    }

    /// A polyline through points with the given bulges (missing ones are not stored).
    static void fill(KtDbPolyline &pline, std::initializer_list<KtGePoint2d> points,
                     std::initializer_list<double> bulges = {})
    {
        // Each vertex goes in at the running index, so the polyline has to be empty for the points
        // to end up in list order. A failing ASSERT here leaves only this helper; the calling test
        // runs on.
        unsigned int i = 0;
        for (const KtGePoint2d &p : points)
            ASSERT_EQ(pline.addVertexAt(i++, p), Tavo::eOk);
        // Bulges are set after all the points because setBulgeAt refuses an index that has no
        // vertex yet.
        i = 0;
        for (double b : bulges)
            ASSERT_EQ(pline.setBulgeAt(i++, b), Tavo::eOk);
    }

    // Reaches members that KtDbPolyline itself does not offer, such as the vertex identifiers. The
    // cast is unchecked and relies on the argument being a polyline.
    static KtDbPolylineImp *impOf(KtDbPolyline &pline)
    {
        return static_cast<KtDbPolylineImp *>(KtDbSystemInternals::getImpObject(&pline));
    }
};

void expectPoint(const KtGePoint3d &p, double x, double y, double z = 0.0)
{
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
    EXPECT_NEAR(p.z, z, 1e-9);
}

} // namespace

// A parameter's whole part is the segment index and its fraction the position along that segment.
// Parameter 1.5 is halfway up the second side, at (10,5), with distance 10 + 5 = 15; the end
// parameter of an open polyline is the vertex count less one.
TEST_F(KtDbPolylineTest, OpenAndClosedCornerParametersAndDistances)
{
    KtDbPolyline pline;
    fill(pline, {{0, 0}, {10, 0}, {10, 10}});
    double param = -1.0;
    ASSERT_EQ(pline.getEndParam(param), Tavo::eOk);
    EXPECT_EQ(param, 2.0);
    KtGePoint3d point;
    ASSERT_EQ(pline.getPointAtParam(1.5, point), Tavo::eOk);
    expectPoint(point, 10, 5);
    EXPECT_EQ(pline.getPointAtParam(-0.5, point), Tavo::eInvalidInput);
    double dist = 0.0;
    ASSERT_EQ(pline.getDistAtParam(1.5, dist), Tavo::eOk);
    EXPECT_DOUBLE_EQ(dist, 15.0);
    ASSERT_EQ(pline.getDistAtParam(2.0, dist), Tavo::eOk);
    EXPECT_DOUBLE_EQ(dist, 20.0);
    ASSERT_EQ(pline.getParamAtDist(15.0, param), Tavo::eOk);
    EXPECT_DOUBLE_EQ(param, 1.5);
    ASSERT_EQ(pline.getParamAtDist(20.0, param), Tavo::eOk);
    EXPECT_DOUBLE_EQ(param, 2.0);
    // The total length is 20, so 20.1 is refused and not clamped to the end.
    EXPECT_EQ(pline.getParamAtDist(20.1, param), Tavo::eInvalidInput);
    // A point on a shared vertex belongs to the end of the earlier segment.
    ASSERT_EQ(pline.getParamAtPoint(KtGePoint3d(10, 0, 0), param), Tavo::eOk);
    EXPECT_DOUBLE_EQ(param, 1.0);
    // Markers count from 1, so the result 1 is segment 0, in line with parameter 1.0 being the end
    // of that first segment.
    EXPECT_EQ(impOf(pline)->getGsMarkerByPoint(KtGePoint3d(10, 0, 0), param, KtGeTol()), 1);
    EXPECT_EQ(pline.getParamAtPoint(KtGePoint3d(5, 5, 0), param), Tavo::eInvalidInput);

    // Closing adds the segment from (10,10) to (0,0): the end parameter rises from 2 to 3, the
    // length grows by sqrt(200), and the end point becomes the start point.
    pline.setClosed(true);
    ASSERT_EQ(pline.getEndParam(param), Tavo::eOk);
    EXPECT_EQ(param, 3.0);
    ASSERT_EQ(pline.getPointAtParam(3.0 - 1e-11, point), Tavo::eOk);
    expectPoint(point, 0, 0);
    ASSERT_EQ(pline.getDistAtParam(3.0, dist), Tavo::eOk);
    EXPECT_DOUBLE_EQ(dist, 20.0 + std::sqrt(200.0));
    ASSERT_EQ(pline.getEndPoint(point), Tavo::eOk);
    expectPoint(point, 0, 0);
    // The end parameter of a closed polyline starts no segment.
    KtGeVector3d deriv;
    EXPECT_EQ(pline.getFirstDeriv(3.0, deriv), Tavo::eNotApplicable);
    // On a straight segment the first derivative is the whole vector from start to end, not a unit
    // vector: (0,0) - (10,10) = (-10,-10).
    ASSERT_EQ(pline.getFirstDeriv(2.5, deriv), Tavo::eOk);
    EXPECT_TRUE(deriv.isEqualTo(KtGeVector3d(-10, -10, 0)));
}

TEST_F(KtDbPolylineTest, HalfCircleSegmentPointsAndDerivatives)
{
    // Both directions of travel: positive bulges turn counter-clockwise.
    struct Case
    {
        double bulge;
        double midY;
        double firstX;
    };

    // Both arcs run from (0,0) to (2,0) about (1,0) with radius 1. Bulge 1 passes below through
    // (1,-1) and bulge -1 above through (1,1); at the middle both travel in the +x direction.
    for (const Case &c : {Case{1.0, -1.0, 1.0}, Case{-1.0, 1.0, 1.0}}) {
        SCOPED_TRACE(c.bulge);
        KtDbPolyline pline;
        fill(pline, {{0, 0}, {2, 0}}, {c.bulge});
        EXPECT_EQ(pline.segType(0), KtDbPolyline::kArc);
        KtGePoint3d point;
        ASSERT_EQ(pline.getPointAtParam(0.5, point), Tavo::eOk);
        expectPoint(point, 1, c.midY);
        KtGeVector3d first;
        KtGeVector3d second;
        ASSERT_EQ(pline.getFirstDeriv(0.5, first), Tavo::eOk);
        ASSERT_EQ(pline.getSecondDeriv(0.5, second), Tavo::eOk);
        // The derivative has the length of the radius, 1, which is the derivative by angle. By
        // parameter it would be pi, as one parameter step sweeps pi radians. Code that combines
        // arc and line derivatives has to allow for this.
        EXPECT_TRUE(first.isEqualTo(KtGeVector3d(c.firstX, 0, 0)));
        // Towards the centre (1, 0).
        EXPECT_TRUE(second.isEqualTo(KtGeVector3d(0, -c.midY, 0)));
        double dist = 0.0;
        ASSERT_EQ(pline.getDistAtParam(1.0, dist), Tavo::eOk);
        // Radius 1 times a sweep of pi gives the length, so the distance pi / 2 below lies at
        // parameter 0.5.
        EXPECT_NEAR(dist, kPlineTestPi, 1e-12);
        double param = 0.0;
        ASSERT_EQ(pline.getParamAtPoint(KtGePoint3d(1, c.midY, 0), param), Tavo::eOk);
        EXPECT_NEAR(param, 0.5, 1e-9);
        ASSERT_EQ(pline.getParamAtDist(kPlineTestPi / 2, param), Tavo::eOk);
        EXPECT_NEAR(param, 0.5, 1e-12);
    }
    // Half a disc of radius 1 has the area pi / 2; the result carries the bulge's sign, so
    // clockwise arcs subtract when areas are summed.
    EXPECT_NEAR(ktdbSignedArcArea(KtGePoint2d(0, 0), KtGePoint2d(2, 0), 1.0), kPlineTestPi / 2,
                1e-12);
    EXPECT_NEAR(ktdbSignedArcArea(KtGePoint2d(0, 0), KtGePoint2d(2, 0), -1.0), -kPlineTestPi / 2,
                1e-12);
    EXPECT_DOUBLE_EQ(triangleArea(KtGePoint2d(0, 0), KtGePoint2d(1, 0), KtGePoint2d(0, 1)), 0.5);
}

TEST_F(KtDbPolylineTest, MissingEntriesReadTheirDefaultsAndAddingPadsOnlyNewEntries)
{
    KtDbPolyline pline;
    fill(pline, {{0, 0}, {1, 0}, {2, 0}});
    KtDbPolylineImp *imp = impOf(pline);
    // A read polyline: three points, one bulge, no widths or identifiers.
    ASSERT_EQ(pline.minimizeMemory(), Tavo::eOk);
    ASSERT_EQ(pline.setBulgeAt(0, 0.25), Tavo::eOk);
    double bulge = -1.0;
    // Vertex 2 exists but has no stored bulge, so it reads as 0 with eOk. Index 3 has no vertex
    // and is an error, yet the output is still set to 0, which is why `bulge` is put back to -1
    // before each call.
    EXPECT_EQ(pline.getBulgeAt(2, bulge), Tavo::eOk);
    EXPECT_EQ(bulge, 0.0);
    bulge = -1.0;
    EXPECT_EQ(pline.getBulgeAt(3, bulge), Tavo::eInvalidIndex);
    EXPECT_EQ(bulge, 0.0);
    // The last vertex of an open polyline starts no segment and counts as a point; an index past
    // the vertices is empty.
    EXPECT_EQ(pline.segType(2), KtDbPolyline::kPoint);
    EXPECT_EQ(pline.segType(3), KtDbPolyline::kEmpty);
    // A vertex may be inserted at any index up to the vertex count, which appends it. With three
    // vertices, index 3 works and 5 would leave a gap.
    EXPECT_EQ(pline.addVertexAt(5, KtGePoint2d(9, 9)), Tavo::eInvalidIndex);
    // Only vertex 0 has a stored bulge at this point. Entries 1 and 2 must be filled with zeros
    // first, or the 0.5 would land on vertex 1 instead of vertex 3.
    ASSERT_EQ(pline.addVertexAt(3, KtGePoint2d(3, 0), 0.5), Tavo::eOk);
    for (const auto &[index, expected] :
         {std::pair<unsigned, double>{0, 0.25}, {1, 0.0}, {2, 0.0}, {3, 0.5}}) {
        ASSERT_EQ(pline.getBulgeAt(index, bulge), Tavo::eOk);
        EXPECT_EQ(bulge, expected) << index;
    }
    // An identifier past the identifier array pads it with zeros; past the vertices it is
    // refused and nothing grows.
    ASSERT_EQ(imp->addVertexAt(4, KtGePoint2d(4, 0), 0, 0, 0, 7), Tavo::eOk);
    EXPECT_EQ(imp->getVertexIdentifierAt(4), 7);
    EXPECT_EQ(imp->getVertexIdentifierAt(1), 0);
    // There are five vertices now, so 5 is the first index refused. The huge index shows that the
    // check comes before any padding of the array.
    EXPECT_EQ(imp->setVertexIdentifierAt(5, 3), Tavo::eInvalidIndex);
    EXPECT_EQ(imp->setVertexIdentifierAt(1000000, 3), Tavo::eInvalidIndex);
    EXPECT_EQ(imp->getVertexIdentifierAt(5), 0);
    ASSERT_EQ(imp->setVertexIdentifierAt(2, 3), Tavo::eOk);
    EXPECT_EQ(imp->getVertexIdentifierAt(2), 3);
    EXPECT_TRUE(imp->hasVertexIdentifiers());

    // Removing takes the vertex's entries along.
    ASSERT_EQ(pline.removeVertexAt(2), Tavo::eOk);
    // Later entries move down by one in every array: identifier 7 goes from index 4 to 3 and bulge
    // 0.5 from 3 to 2. An array left out would pair its values with the wrong vertices.
    EXPECT_EQ(pline.numVerts(), 4u);
    EXPECT_EQ(imp->getVertexIdentifierAt(3), 7);
    ASSERT_EQ(pline.getBulgeAt(2, bulge), Tavo::eOk);
    EXPECT_EQ(bulge, 0.5);
    EXPECT_EQ(pline.removeVertexAt(4), Tavo::eInvalidIndex);
    // The point, bulge and width setters report eInvalidInput for a bad index, where removal, the
    // getters and the identifier setter report eInvalidIndex.
    EXPECT_EQ(pline.setPointAt(4, KtGePoint2d()), Tavo::eInvalidInput);
    EXPECT_EQ(pline.setBulgeAt(4, 1.0), Tavo::eInvalidInput);
    EXPECT_EQ(pline.setWidthsAt(4, 1.0, 1.0), Tavo::eInvalidInput);

    KtDbPolyline single;
    // The last remaining vertex cannot be removed, and an empty polyline gives the same status, so
    // the vertex count is judged before the index.
    EXPECT_EQ(single.removeVertexAt(0), Tavo::eDegenerateGeometry);
    fill(single, {{1, 1}});
    EXPECT_EQ(single.removeVertexAt(0), Tavo::eDegenerateGeometry);
    EXPECT_EQ(single.numVerts(), 1u);
    // Closing a single vertex gives it no segment, so it still counts as a point.
    single.setClosed(true);
    EXPECT_EQ(single.segType(0), KtDbPolyline::kPoint);
}

TEST_F(KtDbPolylineTest, WidthsFollowTheConstantWidthUntilAVertexHasItsOwn)
{
    KtDbPolyline pline;
    ASSERT_EQ(pline.setConstantWidth(2.0), Tavo::eOk);
    EXPECT_EQ(pline.setConstantWidth(-1.0), Tavo::eInvalidInput);
    // Width pairs of -1, of 0 and the defaulted ones all leave the vertex without widths of its
    // own, so the three vertices read the constant width 2.
    ASSERT_EQ(pline.addVertexAt(0, KtGePoint2d(0, 0), 0, -1, -1), Tavo::eOk);
    ASSERT_EQ(pline.addVertexAt(1, KtGePoint2d(1, 0), 0, 0, 0), Tavo::eOk);
    ASSERT_EQ(pline.addVertexAt(2, KtGePoint2d(2, 0)), Tavo::eOk);
    double start = 0.0;
    double end = 0.0;
    for (unsigned int i = 0; i < 3; ++i) {
        ASSERT_EQ(pline.getWidthsAt(i, start, end), Tavo::eOk);
        EXPECT_EQ(start, 2.0);
        EXPECT_EQ(end, 2.0);
    }
    EXPECT_EQ(pline.getWidthsAt(3, start, end), Tavo::eInvalidIndex);
    double width = 0.0;
    ASSERT_EQ(pline.getConstantWidth(width), Tavo::eOk);
    EXPECT_EQ(width, 2.0);
    // hasWidth looks at widths stored per vertex; a constant width alone does not count.
    EXPECT_FALSE(pline.hasWidth());

    // Storing every vertex's widths hides the constant width; minimizing drops them again.
    ASSERT_EQ(pline.maximizeMemory(), Tavo::eOk);
    EXPECT_EQ(pline.getConstantWidth(width), Tavo::eInvalidInput);
    EXPECT_TRUE(pline.hasWidth());
    EXPECT_FALSE(pline.isOnlyLines());
    ASSERT_EQ(pline.minimizeMemory(), Tavo::eOk);
    ASSERT_EQ(pline.getConstantWidth(width), Tavo::eOk);
    EXPECT_EQ(width, 2.0);

    // A negative width is kept by setWidthsAt, made 0 by addVertexAt.
    ASSERT_EQ(pline.setWidthsAt(1, -1.0, 3.0), Tavo::eOk);
    // Giving vertex 1 its own widths makes the width array necessary. The other vertices must be
    // filled from the constant width, so vertex 0 still reads 2 and not 0.
    ASSERT_EQ(pline.getWidthsAt(0, start, end), Tavo::eOk);
    EXPECT_EQ(start, 2.0);
    ASSERT_EQ(pline.getWidthsAt(1, start, end), Tavo::eOk);
    EXPECT_EQ(start, -1.0);
    EXPECT_EQ(end, 3.0);
    // One positive width is enough to store the pair, here with -5 turned into 0. Inserting at the
    // front also shifts the other entries, so the vertex holding (-1, 3) is at index 2 from now
    // on.
    ASSERT_EQ(pline.addVertexAt(0, KtGePoint2d(-1, 0), 0, -5, 4), Tavo::eOk);
    ASSERT_EQ(pline.getWidthsAt(0, start, end), Tavo::eOk);
    EXPECT_EQ(start, 0.0);
    EXPECT_EQ(end, 4.0);
    // A new constant width replaces the stored ones: index 2 held (-1, 3) and now reads 3 at both
    // ends.
    ASSERT_EQ(pline.setConstantWidth(3.0), Tavo::eOk);
    ASSERT_EQ(pline.getWidthsAt(2, start, end), Tavo::eOk);
    EXPECT_EQ(start, 3.0);
    EXPECT_EQ(end, 3.0);

    // Bulge summaries: an array of zeros is no longer "only lines".
    KtDbPolyline lines;
    fill(lines, {{0, 0}, {1, 0}});
    // Adding vertices stores their bulges; minimizing drops the zeros.
    EXPECT_FALSE(lines.isOnlyLines());
    ASSERT_EQ(lines.minimizeMemory(), Tavo::eOk);
    EXPECT_TRUE(lines.isOnlyLines());
    ASSERT_EQ(lines.setBulgeAt(0, 0.0), Tavo::eOk);
    // isOnlyLines asks whether bulges are stored, hasBulges whether one of them differs from zero.
    // A single stored 0 therefore makes both false.
    EXPECT_FALSE(lines.isOnlyLines());
    EXPECT_FALSE(lines.hasBulges());
}

TEST_F(KtDbPolylineTest, SegmentKindsAndTheirGeometry)
{
    struct Case
    {
        KtGePoint2d end;
        double bulge;
        KtDbPolyline::SegType type;
    };

    // The limit between line and arc lies between 1e-11 and 2e-10 in the bulge's absolute value,
    // so the sign does not matter. Coinciding end points are decided before the bulge: the last
    // case has bulge 1 and is still no arc.
    for (const Case &c :
         {Case{{2, 0}, 1e-11, KtDbPolyline::kLine}, Case{{2, 0}, 2e-10, KtDbPolyline::kArc},
          Case{{2, 0}, -2e-10, KtDbPolyline::kArc}, Case{{0, 0}, 1.0, KtDbPolyline::kCoincident}}) {
        SCOPED_TRACE(c.bulge);
        KtDbPolyline pline;
        fill(pline, {{0, 0}, c.end}, {c.bulge});
        EXPECT_EQ(pline.segType(0), c.type);
        // Starts as a recognizable circle about (5,5), so that a failed call which wrote to it
        // would show.
        KtGeCircArc2d arc(KtGePoint2d(5, 5), 1.0);
        const Tavo::ErrorStatus es = pline.getArcSegAt(0, arc);
        if (c.type == KtDbPolyline::kArc) {
            EXPECT_EQ(es, Tavo::eOk);
            EXPECT_TRUE(arc.startPoint().isEqualTo(KtGePoint2d(0, 0), KtGeTol()));
        } else {
            // Straight and zero-length segments have no arc; the one passed in is kept.
            EXPECT_EQ(es, Tavo::eInvalidInput);
            EXPECT_TRUE(arc.center().isEqualTo(KtGePoint2d(5, 5)));
        }
        // Index 1 is the last vertex of an open polyline. It exists but starts no segment, so both
        // segment getters refuse it.
        EXPECT_EQ(pline.getArcSegAt(1, arc), Tavo::eInvalidIndex);
        KtGeLineSeg2d line;
        EXPECT_EQ(pline.getLineSegAt(1, line), Tavo::eInvalidIndex);
    }

    // A closed polyline of two vertices has a closing segment back to vertex 0.
    KtDbPolyline pline;
    // The second bulge sits on the last vertex and has no effect until the polyline is closed,
    // when it shapes the segment from (4,0) back to (0,0).
    fill(pline, {{0, 0}, {4, 0}}, {0.0, 1.0});
    pline.setClosed(true);
    EXPECT_EQ(pline.segType(1), KtDbPolyline::kArc);
    KtGeLineSeg2d line;
    ASSERT_EQ(pline.getLineSegAt(1, line), Tavo::eOk);
    EXPECT_TRUE(line.startPoint().isEqualTo(KtGePoint2d(4, 0)));
    EXPECT_TRUE(line.endPoint().isEqualTo(KtGePoint2d(0, 0)));
    KtGeCircArc2d arc;
    ASSERT_EQ(pline.getArcSegAt(1, arc), Tavo::eOk);
    // The chord is 4 long, so the half circle has radius 2 about (2,0). Counter-clockwise from
    // (4,0) its middle is (2,2), which onSegAt finds at 1.5: the segment index 1 plus half.
    EXPECT_NEAR(arc.radius(), 2.0, 1e-12);
    double param = -1.0;
    EXPECT_TRUE(pline.onSegAt(1, KtGePoint2d(2, 2), param));
    EXPECT_NEAR(param, 1.5, 1e-9);
    EXPECT_TRUE(pline.onSegAt(0, KtGePoint2d(1, 0), param));
    // The first segment is 4 long, so (1,0) lies a quarter of the way along it.
    EXPECT_NEAR(param, 0.25, 1e-12);
    EXPECT_FALSE(pline.onSegAt(0, KtGePoint2d(1, 1), param));
    // The point is a vertex of the polyline, but there is no segment 3, so the answer is false.
    EXPECT_FALSE(pline.onSegAt(3, KtGePoint2d(0, 0), param));
}

TEST_F(KtDbPolylineTest, TiltedPolylineMapsItsVerticesAndArcsToWorld)
{
    KtDbPolyline pline;
    fill(pline, {{0, 0}, {2, 0}}, {1.0});
    ASSERT_EQ(pline.setNormal(KtGeVector3d(1, 0, 0)), Tavo::eOk);
    // Vertices are stored as 2D points in the polyline's plane. A world point is (x, y, elevation)
    // turned by planeToWorld of the normal, so vertex 1 is (2,0,3) before the turn.
    pline.setElevation(3.0);
    const KtGeMatrix3d toWorld = KtGeMatrix3d::planeToWorld(KtGeVector3d(1, 0, 0));
    KtGePoint3d expected(2, 0, 3);
    expected.transformBy(toWorld);
    KtGePoint3d point;
    ASSERT_EQ(pline.getPointAt(1, point), Tavo::eOk);
    EXPECT_TRUE(point.isEqualTo(expected));
    ASSERT_EQ(pline.getEndPoint(point), Tavo::eOk);
    EXPECT_TRUE(point.isEqualTo(expected));
    KtGeCircArc3d arc;
    ASSERT_EQ(pline.getArcSegAt(0, arc), Tavo::eOk);
    EXPECT_TRUE(arc.endPoint().isEqualTo(expected));
    // The half circle's middle in plane coordinates, at the same elevation. It is used in both
    // directions: parameter 0.5 must give this point, and the point must give 0.5 back.
    KtGePoint3d mid(1, -1, 3);
    mid.transformBy(toWorld);
    ASSERT_EQ(pline.getPointAtParam(0.5, point), Tavo::eOk);
    EXPECT_TRUE(point.isEqualTo(mid));
    double param = 0.0;
    ASSERT_EQ(pline.getParamAtPoint(mid, param), Tavo::eOk);
    EXPECT_NEAR(param, 0.5, 1e-9);
    KtGePlane plane;
    // Set to the opposite of the expected answer, so that a call which left it alone would be
    // noticed.
    KtDb::Planarity planarity = KtDb::kNonPlanar;
    ASSERT_EQ(pline.getPlane(plane, planarity), Tavo::eOk);
    EXPECT_EQ(planarity, KtDb::kPlanar);
    EXPECT_TRUE(plane.isOn(mid));
}

TEST_F(KtDbPolylineTest, ThicknessAndNormalTakeRoomOnlyOffTheirDefaults)
{
    KtDbPolyline pline;
    EXPECT_EQ(pline.thickness(), 0.0);
    ASSERT_EQ(pline.setThickness(2.5), Tavo::eOk);
    ASSERT_EQ(pline.setNormal(KtGeVector3d(0, 2, 0)), Tavo::eOk);
    EXPECT_EQ(pline.thickness(), 2.5);
    // Kept as given, not normalized.
    EXPECT_TRUE(pline.normal().isEqualTo(KtGeVector3d(0, 2, 0)));
    // Putting the thickness back to its default must not disturb the normal, which is still off
    // its default here.
    ASSERT_EQ(pline.setThickness(0.0), Tavo::eOk);
    EXPECT_EQ(pline.thickness(), 0.0);
    EXPECT_TRUE(pline.normal().isEqualTo(KtGeVector3d(0, 2, 0)));
    // A normal this close to the z axis is stored as exactly the default, so reading it gives 1.0
    // and not 1 + 1e-13. That is why the check on n.z below is exact.
    ASSERT_EQ(pline.setNormal(KtGeVector3d(0, 0, 1 + 1e-13)), Tavo::eOk);
    const KtGeVector3d n = pline.normal();
    EXPECT_EQ(n.z, 1.0);
    EXPECT_TRUE(KtDbPolylineImp::NormalVectorEqualToDefVal(n));
}

TEST_F(KtDbPolylineTest, ResetKeepsLeadingVerticesAndAddsOriginVertices)
{
    KtDbPolyline pline;
    fill(pline, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}, {0.5, 0.5, 0.5});
    pline.setClosed(true);
    pline.setPlinegen(true);
    // Keeps the first two vertices and drops the other two; the closed and plinegen flags are
    // cleared as well, even though vertices are kept.
    pline.reset(true, 2);
    EXPECT_EQ(pline.numVerts(), 2u);
    EXPECT_FALSE(pline.isClosed());
    EXPECT_FALSE(pline.hasPlinegen());
    // Growing again never brings back the points dropped before.
    pline.reset(true, 4);
    // The two vertices added are at the origin with bulge 0. Vertex 2 had the point (3,3) and
    // bulge 0.5 before the first reset, so either value showing up again would mean stale entries
    // were reused.
    ASSERT_EQ(pline.numVerts(), 4u);
    KtGePoint2d point;
    ASSERT_EQ(pline.getPointAt(1, point), Tavo::eOk);
    EXPECT_TRUE(point.isEqualTo(KtGePoint2d(2, 2)));
    for (unsigned int i : {2u, 3u}) {
        ASSERT_EQ(pline.getPointAt(i, point), Tavo::eOk);
        EXPECT_EQ(point.x, 0.0);
        EXPECT_EQ(point.y, 0.0);
        double bulge = -1.0;
        ASSERT_EQ(pline.getBulgeAt(i, bulge), Tavo::eOk);
        EXPECT_EQ(bulge, 0.0);
    }
    // Without keeping vertices the count does not create any: the polyline ends up empty, not with
    // three origin vertices.
    pline.reset(false, 3);
    EXPECT_EQ(pline.numVerts(), 0u);
    EXPECT_FALSE(pline.hasBulges());
    EXPECT_TRUE(pline.isOnlyLines());
}

TEST_F(KtDbPolylineTest, ShortPolylinesAndZeroLengthSegments)
{
    KtDbPolyline empty;
    double param = -1.0;
    // The call fails but still sets the output to 0, which is why the parameter starts at -1.
    EXPECT_EQ(empty.getEndParam(param), Tavo::eDegenerateGeometry);
    EXPECT_EQ(param, 0.0);
    // Distance 0 is accepted on an empty polyline and gives parameter 0; a positive distance is
    // beyond its length and refused.
    ASSERT_EQ(empty.getParamAtDist(0.0, param), Tavo::eOk);
    EXPECT_EQ(param, 0.0);
    EXPECT_EQ(empty.getParamAtDist(1.0, param), Tavo::eInvalidInput);
    KtGePoint3d point;
    EXPECT_EQ(empty.getStartPoint(point), Tavo::eDegenerateGeometry);
    KtGePlane plane;
    KtDb::Planarity planarity = KtDb::kNonPlanar;
    // No plane can be given without vertices, but the planarity is still reported as planar along
    // with the error.
    EXPECT_EQ(empty.getPlane(plane, planarity), Tavo::eDegenerateGeometry);
    EXPECT_EQ(planarity, KtDb::kPlanar);
    double dist = 0.0;
    EXPECT_EQ(empty.getDistAtParam(0.0, dist), Tavo::eDegenerateGeometry);
    EXPECT_EQ(empty.getParamAtPoint(point, param), Tavo::eInvalidInput);
    KtDbSpline *spline = nullptr;
    EXPECT_EQ(empty.getSpline(spline), Tavo::eNotApplicable);
    EXPECT_EQ(empty.getStartParam(param), Tavo::eOk);
    EXPECT_EQ(param, 0.0);

    // A repeated vertex is a segment of length 0 that the distance walk steps over.
    KtDbPolyline pline;
    // The parameters run 0 to 1 over length 4, 1 to 2 over length 0 and 2 to 3 over length 3.
    // Distance 5 is 4 + 0 + 1, a third into the last segment; parameter 2.5 is 4 + 0 + 1.5 = 5.5.
    fill(pline, {{0, 0}, {4, 0}, {4, 0}, {4, 3}});
    ASSERT_EQ(pline.getParamAtDist(5.0, param), Tavo::eOk);
    EXPECT_NEAR(param, 2.0 + 1.0 / 3.0, 1e-12);
    ASSERT_EQ(pline.getDistAtParam(2.5, dist), Tavo::eOk);
    EXPECT_DOUBLE_EQ(dist, 5.5);
    ASSERT_EQ(pline.getPointAtParam(1.5, point), Tavo::eOk);
    expectPoint(point, 4, 0);
    KtGeVector3d deriv;
    // A point on the zero-length segment is well defined, as the call above shows, but it has no
    // direction, so the derivative is refused.
    EXPECT_EQ(pline.getFirstDeriv(1.5, deriv), Tavo::eNotApplicable);
    // The end of an open polyline belongs to its last segment.
    ASSERT_EQ(pline.getFirstDeriv(3.0, deriv), Tavo::eOk);
    EXPECT_TRUE(deriv.isEqualTo(KtGeVector3d(0, 3, 0)));
    // Anything past the end parameter is invalid input, unlike the zero-length segment, where the
    // parameter is valid but the derivative does not apply.
    EXPECT_EQ(pline.getFirstDeriv(3.1, deriv), Tavo::eInvalidInput);
    EXPECT_EQ(pline.getDistAtParam(3.1, dist), Tavo::eInvalidInput);
}
