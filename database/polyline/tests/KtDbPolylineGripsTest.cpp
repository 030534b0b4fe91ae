// Grips, stretch points and transforms of the lightweight polyline.

#include "KtDbPolyline.h"
#include "KtDbPolylineImp.h"
#include "KtDbSystemInternals.h"
#include "KtGeCircArc2d.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "PvEntityTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

namespace {

// The tests here build their polylines on the stack, so the runtime is started in SetUp, before a
// test body creates its first one.
class KtDbPolylineGripsTest : public ::testing::Test
{
protected:
    void SetUp() override { pvEntityStartRuntime(); }
};

// Reaches the implementation object behind the polyline, because the tests call getStretchPoints
// and moveStretchPointsAt there and not on the polyline. The cast is unchecked and relies on the
// object really being a KtDbPolylineImp.
KtDbPolylineImp *lwGripImp(KtDbPolyline &pline)
{
    return static_cast<KtDbPolylineImp *>(KtDbSystemInternals::getImpObject(&pline));
}

KtArray<int> lwGripIndices(std::initializer_list<int> values)
{
    KtArray<int> indices;
    for (int v : values)
        indices.append(v);
    return indices;
}

/// (0,0) -arc, bulge 1- (2,0) -line- (4,0): the arc's mid point is (1,-1).
void lwGripArcThenLine(KtDbPolyline &pline)
{
    // A bulge is the tangent of a quarter of the arc's included angle, so 1 is tan(45 degrees), a
    // half circle. It is stored at the vertex where the segment starts.
    ASSERT_EQ(pline.addVertexAt(0, KtGePoint2d(0, 0), 1.0), Tavo::eOk);
    ASSERT_EQ(pline.addVertexAt(1, KtGePoint2d(2, 0)), Tavo::eOk);
    ASSERT_EQ(pline.addVertexAt(2, KtGePoint2d(4, 0)), Tavo::eOk);
}

KtArray<KtGePoint3d> lwGripPoints(KtDbPolyline &pline)
{
    KtArray<KtGePoint3d> points;
    KtArray<int> modes;
    KtArray<int> ids;
    // This has to be EXPECT: a fatal ASSERT returns without a value and does not compile in a
    // function that returns one.
    EXPECT_EQ(pline.getGripPoints(points, modes, ids), Tavo::eOk);
    return points;
}

// Compares coordinates in the polyline's own plane only. The height is one elevation shared by all
// vertices, so tests that care about it check it separately.
void lwGripExpectVertex(KtDbPolyline &pline, unsigned int index, double x, double y)
{
    KtGePoint2d p;
    ASSERT_EQ(pline.getPointAt(index, p), Tavo::eOk);
    EXPECT_NEAR(p.x, x, 1e-9) << index;
    EXPECT_NEAR(p.y, y, 1e-9) << index;
}

double lwGripBulge(KtDbPolyline &pline, unsigned int index)
{
    double bulge = 0;
    EXPECT_EQ(pline.getBulgeAt(index, bulge), Tavo::eOk);
    return bulge;
}

} // namespace

TEST_F(KtDbPolylineGripsTest, GripsAreVerticesThenArcMidsThenTheirTopCopies)
{
    KtDbPolyline pline;
    lwGripArcThenLine(pline);
    KtArray<KtGePoint3d> grips = lwGripPoints(pline);
    // Three vertices plus one arc mid point. The straight segment adds no grip, so the arc's mid
    // grip has index 3, which the tests below rely on.
    ASSERT_EQ(grips.length(), 4);
    EXPECT_TRUE(grips[3].isEqualTo(KtGePoint3d(1, -1, 0)));

    ASSERT_EQ(pline.setThickness(5), Tavo::eOk);
    grips = lwGripPoints(pline);
    ASSERT_EQ(grips.length(), 8);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(grips[i + 4].isEqualTo(grips[i] + KtGeVector3d(0, 0, 5))) << i;
    KtArray<KtGePoint3d> stretch;
    ASSERT_EQ(lwGripImp(pline)->getStretchPoints(stretch), Tavo::eOk);
    // Stretch points are the three vertices and their three raised copies; unlike the grips, they
    // leave out the arc's mid point.
    EXPECT_EQ(stretch.length(), 6);

    KtDbPolyline empty;
    EXPECT_EQ(lwGripPoints(empty).length(), 0);
    ASSERT_EQ(lwGripImp(empty)->getStretchPoints(stretch), Tavo::eOk);
    // The array still holds the six points from the first polyline: the call on an empty one adds
    // nothing and does not clear what is there.
    EXPECT_EQ(stretch.length(), 6);
}

TEST_F(KtDbPolylineGripsTest, MovingGripsKeepsArcsThroughTheirMidPoints)
{
    {
        SCOPED_TRACE("mid grip alone reshapes the arc only");
        KtDbPolyline pline;
        lwGripArcThenLine(pline);
        ASSERT_EQ(pline.moveGripPointsAt(lwGripIndices({3}), KtGeVector3d(0, -1, 0)), Tavo::eOk);
        lwGripExpectVertex(pline, 0, 0, 0);
        lwGripExpectVertex(pline, 1, 2, 0);
        KtGePoint3d mid;
        // Parameter 0.5 is halfway along segment 0. The mid point goes from (1,-1) to (1,-2) while
        // both ends stay.
        ASSERT_EQ(pline.getPointAtParam(0.5, mid), Tavo::eOk);
        EXPECT_TRUE(mid.isEqualTo(KtGePoint3d(1, -2, 0)));
    }
    {
        SCOPED_TRACE("a vertex alone refits the arc through its old mid point");
        KtDbPolyline pline;
        lwGripArcThenLine(pline);
        ASSERT_EQ(pline.moveGripPointsAt(lwGripIndices({1}), KtGeVector3d(1, 0, 0)), Tavo::eOk);
        lwGripExpectVertex(pline, 1, 3, 0);
        KtGeCircArc2d arc;
        ASSERT_EQ(pline.getArcSegAt(0, arc), Tavo::eOk);
        // Vertex 1 is now at (3,0), and the circle through (0,0), (1,-1) and (3,0) has its centre
        // at (1.5,0.5). The old mid point only has to lie on the new arc; it is no longer its
        // middle.
        EXPECT_NEAR(arc.center().distanceTo(KtGePoint2d(1, -1)), arc.radius(), 1e-9);
    }
    {
        SCOPED_TRACE("both ends with the mid grip move the arc whole");
        KtDbPolyline pline;
        lwGripArcThenLine(pline);
        ASSERT_EQ(pline.moveGripPointsAt(lwGripIndices({0, 1, 3}), KtGeVector3d(0, 1, 0)),
                  Tavo::eOk);
        lwGripExpectVertex(pline, 0, 0, 1);
        lwGripExpectVertex(pline, 1, 2, 1);
        // Vertex 2 was not among the moved grips, so the straight segment tilts, now running from
        // (2,1) to (4,0).
        lwGripExpectVertex(pline, 2, 4, 0);
        EXPECT_NEAR(lwGripBulge(pline, 0), 1.0, 1e-12);
    }
}

TEST_F(KtDbPolylineGripsTest, AllGripsTranslateTheWholePolylineAndBadInputIsRefused)
{
    KtDbPolyline pline;
    lwGripArcThenLine(pline);
    // With every grip selected the move is a translation in space: the x part shifts the vertices
    // and the z part goes into the elevation, which a partial selection cannot change.
    ASSERT_EQ(pline.moveGripPointsAt(lwGripIndices({0, 1, 2, 3}), KtGeVector3d(1, 0, 2)),
              Tavo::eOk);
    lwGripExpectVertex(pline, 0, 1, 0);
    EXPECT_DOUBLE_EQ(pline.elevation(), 2.0);

    // Along the normal alone: valid, but the vertex moves nowhere and the elevation stays.
    ASSERT_EQ(pline.moveGripPointsAt(lwGripIndices({2}), KtGeVector3d(0, 0, 3)), Tavo::eOk);
    // The 5 comes from the earlier translation, 4 + 1; this move added nothing to it.
    lwGripExpectVertex(pline, 2, 5, 0);
    EXPECT_DOUBLE_EQ(pline.elevation(), 2.0);

    // An empty selection and a zero offset are errors, whereas a selection made up only of unknown
    // indices, further down, succeeds without effect.
    EXPECT_EQ(pline.moveGripPointsAt(KtArray<int>(), KtGeVector3d(1, 0, 0)), Tavo::eInvalidInput);
    EXPECT_EQ(pline.moveGripPointsAt(lwGripIndices({0}), KtGeVector3d(0, 0, 0)),
              Tavo::eInvalidInput);
    EXPECT_EQ(lwGripImp(pline)->moveStretchPointsAt(KtArray<int>(), KtGeVector3d(1, 0, 0)),
              Tavo::eInvalidInput);
    // Indices that name no grip change nothing.
    ASSERT_EQ(pline.moveGripPointsAt(lwGripIndices({-1, 99}), KtGeVector3d(1, 0, 0)), Tavo::eOk);
    ASSERT_EQ(lwGripImp(pline)->moveStretchPointsAt(lwGripIndices({-1, 99}), KtGeVector3d(1, 0, 0)),
              Tavo::eOk);
    lwGripExpectVertex(pline, 0, 1, 0);
    lwGripExpectVertex(pline, 2, 5, 0);
}

// Stretch points follow another rule than grips: the arc keeps its height over the chord, not its
// old mid point. The bulge is height over half the chord, so a chord grown from 2 to 4 at height 1
// gives 1/2. Turning the chord to (0,2) keeps its length 2 and therefore the bulge 1.
TEST_F(KtDbPolylineGripsTest, StretchingOneEndOfAnArcKeepsItsHeightAndTurnsItWithTheChord)
{
    const struct
    {
        const char *name;
        KtGeVector3d offset;
        double x, y, bulge;
    } cases[] = {{"chord doubled: height 1 over 4", KtGeVector3d(2, 0, 0), 4, 0, 0.5},
                 {"chord turned a quarter", KtGeVector3d(-2, 2, 0), 0, 2, 1.0}};

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbPolyline pline;
        ASSERT_EQ(pline.addVertexAt(0, KtGePoint2d(0, 0), 1.0), Tavo::eOk);
        ASSERT_EQ(pline.addVertexAt(1, KtGePoint2d(2, 0)), Tavo::eOk);
        ASSERT_EQ(lwGripImp(pline)->moveStretchPointsAt(lwGripIndices({1}), c.offset), Tavo::eOk);
        lwGripExpectVertex(pline, 0, 0, 0);
        lwGripExpectVertex(pline, 1, c.x, c.y);
        EXPECT_NEAR(lwGripBulge(pline, 0), c.bulge, 1e-9);
    }
}

TEST_F(KtDbPolylineGripsTest, TransformScalesWidthsAndThicknessMirrorsBulgesRefusesSkew)
{
    KtDbPolyline pline;
    lwGripArcThenLine(pline);
    ASSERT_EQ(pline.setWidthsAt(1, 1, 3), Tavo::eOk);
    ASSERT_EQ(pline.setThickness(1.5), Tavo::eOk);
    pline.setElevation(1);
    ASSERT_EQ(pline.transformBy(KtGeMatrix3d::scaling(2)), Tavo::eOk);
    // Everything measured in lengths doubles: x from 4 to 8, elevation from 1 to 2, thickness from
    // 1.5 to 3, and the widths from 1 and 3 to 2 and 6.
    lwGripExpectVertex(pline, 2, 8, 0);
    EXPECT_DOUBLE_EQ(pline.elevation(), 2.0);
    EXPECT_DOUBLE_EQ(pline.thickness(), 3.0);
    double start = 0, end = 0;
    ASSERT_EQ(pline.getWidthsAt(1, start, end), Tavo::eOk);
    EXPECT_DOUBLE_EQ(start, 2.0);
    EXPECT_DOUBLE_EQ(end, 6.0);

    // Mirrored in a plane across the polyline: every bulge changes sign.
    const KtGePlane across(KtGePoint3d(0, 0, 0), KtGeVector3d(1, 0, 0));
    ASSERT_EQ(pline.transformBy(KtGeMatrix3d::mirroring(across)), Tavo::eOk);
    EXPECT_DOUBLE_EQ(lwGripBulge(pline, 0), -1.0);
    KtGePoint3d mid;
    ASSERT_EQ(pline.getPointAtParam(0.5, mid), Tavo::eOk);
    // The mid point was (1,-1,1), scaled to (2,-2,2) and then mirrored in x. Had the bulge kept
    // its sign, the arc would pass on the other side, at y = 2.
    EXPECT_TRUE(mid.isEqualTo(KtGePoint3d(-2, -2, 2))) << mid.x << "," << mid.y << "," << mid.z;

    KtGeMatrix3d skew;
    // A factor on x alone would turn arcs into ellipses, which a bulge cannot describe, so the
    // transform must be refused and the thickness left as it was.
    skew.entry[0][0] = 2;
    EXPECT_EQ(pline.transformBy(skew), Tavo::eCannotScaleNonUniformly);
    EXPECT_DOUBLE_EQ(pline.thickness(), 3.0);
}
