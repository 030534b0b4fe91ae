// Helices.

#include "KtDbHelix.h"

#include "KtDbDatabase.h"
#include "KtDbDwgFilerBase.h"
#include "KtDbHelixImp.h"
#include "KtDbMemoryBlockBuffer.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"
#include "KtGeNurbCurve3d.h"
#include "KtRxClass.h"
#include "PvDbDxfCorpusWalk.h"
#include "PvDbDxfFilerStub.h"
#include "PvDbHelixFuzzDriver.h"
#include "PvDbTestHost.h"
#include "PvEntityTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr double kHelixTestPi = 3.141592653589793;

// Sets the point and the vector tolerance to the same value, so one call serves comparisons of
// points and of vectors alike. The tests pass it where rounding from transforms or decimal text is
// expected.
KtGeTol helixTestTol(double tol)
{
    KtGeTol t;
    t.setPointTol(tol);
    t.setVectorTol(tol);
    return t;
}

// Reaches the implementation object, which is where helixFitData and isDefined are asked. The
// static_cast checks nothing, so the argument has to be a real KtDbHelix.
KtDbHelixImp *helixTestImp(KtDbHelix &helix)
{
    return static_cast<KtDbHelixImp *>(KtDbSystemInternals::getImpObject(&helix));
}

// Asks the curve itself, unlike helix.startPoint(), which the tests treat as a parameter.
// Comparing the two shows whether the spline followed the parameters. EXPECT is used because
// gtest's ASSERT macros need a function returning void.
KtGePoint3d helixTestStart(const KtDbHelix &helix)
{
    KtGePoint3d p;
    EXPECT_EQ(helix.getStartPoint(p), Tavo::eOk);
    return p;
}

KtGePoint3d helixTestEnd(const KtDbHelix &helix)
{
    KtGePoint3d p;
    EXPECT_EQ(helix.getEndPoint(p), Tavo::eOk);
    return p;
}

/// A defined helix about the z axis through the origin: base radius 2 (start point (2, 0, 0)),
/// top radius 4, two turns of height 1.5, counter-clockwise.
std::unique_ptr<KtDbHelix> helixTestCone()
{
    auto helix = std::make_unique<KtDbHelix>();
    EXPECT_EQ(helix->setStartPoint(KtGePoint3d(2, 0, 0)), Tavo::eOk);
    EXPECT_EQ(helix->setTopRadius(4), Tavo::eOk);
    // Under constraint 0 the turn height keeps the height, the turns then change it.
    EXPECT_EQ(helix->setTurnHeight(1.5), Tavo::eOk);
    // The order matters. From one turn of height 1, the turn height 1.5 keeps the height at 1 and
    // leaves 1 / 1.5 turns; two turns then keep 1.5 and raise the height to 3. The other way
    // round, the height would be 2 and the turns 2 / 1.5.
    EXPECT_EQ(helix->setTurns(2), Tavo::eOk);
    EXPECT_EQ(helix->setTwist(true), Tavo::eOk);
    // Comes last: until this call the setters change parameters only and the default spline stays.
    // After it each change made by the tests also regenerates the curve.
    EXPECT_EQ(helix->createHelix(), Tavo::eOk);
    return helix;
}

/// The angle of p about the z axis.
double helixTestAngle(const KtGePoint3d &p)
{
    // The result lies between -pi and pi and jumps at the negative x axis, so differences of two
    // angles hold only while the points don't cross it. z is ignored, which fits only helices
    // about the z axis through the origin.
    return std::atan2(p.y, p.x);
}

class KtDbHelixTest : public ::testing::Test
{
protected:
    // Runs before each test body of this fixture, so the tests can use class descriptors and
    // entities at once.
    void SetUp() override { pvEntityStartRuntime(); }
};

TEST_F(KtDbHelixTest, TheClassIsASplineNamedForFiles)
{
    KtRxClass *desc = KtDbHelix::desc();
    ASSERT_NE(desc, nullptr);
    // The registered names are the ones found in files, not the C++ class name: the DXF tests
    // below look for the same AcDbHelix marker and read under the entity name HELIX.
    EXPECT_STREQ(desc->name(), L"AcDbHelix");
    EXPECT_STREQ(desc->dxfName(), L"HELIX");
    EXPECT_STREQ(desc->appName(), L"VuzoduDED Classes");
    EXPECT_EQ(desc->myParent(), KtDbSpline::desc());
    // The created object belongs to the caller, hence the unique_ptr.
    std::unique_ptr<KtRxObject> made(desc->create());
    ASSERT_NE(KtDbHelix::cast(made.get()), nullptr);
    // Zeroed first, so a getClassID that returned eOk without writing would fail the two checks
    // below, which look at the first field and the last byte.
    GUID id{};
    ASSERT_EQ(KtDbHelix::cast(made.get())->getClassID(&id), Tavo::eOk);
    EXPECT_EQ(id.Data1, 0x5B886F78u);
    EXPECT_EQ(id.Data4[7], 0x34);
}

// By default the start point lies on the axis, so the base radius is 0 and the curve is a conical
// spiral out to the top radius 1.
TEST_F(KtDbHelixTest, CreateHelixWithTheDefaultsRisesOneTurnFromTheAxisToRadiusOne)
{
    KtDbHelix helix;
    EXPECT_EQ(helix.baseRadius(), 0.0);
    EXPECT_EQ(helix.topRadius(), 1.0);
    EXPECT_EQ(helix.turns(), 1.0);
    EXPECT_EQ(helix.turnHeight(), 1.0);
    EXPECT_TRUE(helix.axisVector().isEqualTo(KtGeVector3d::kZAxis));
    // Undefined, a new helix keeps the default spline, whatever is set.
    ASSERT_EQ(helix.setTopRadius(1.0), Tavo::eOk);
    EXPECT_EQ(helix.numFitPoints(), 2);
    EXPECT_TRUE(helixTestEnd(helix).isEqualTo(KtGePoint3d(1, 0, 0)));

    ASSERT_EQ(helix.createHelix(), Tavo::eOk);
    KtArray<KtGePoint3d> points;
    KtGeVector3d startTangent;
    KtGeVector3d endTangent;
    ASSERT_TRUE(helixTestImp(helix)->helixFitData(points, startTangent, endTangent));
    // Nine points bound eight equal steps of the single turn. Radius and height both grow from 0
    // to 1, so point i has both at i / 8: point 4 lies at radius 0.5 and z 0.5.
    ASSERT_EQ(points.length(), 9);
    for (int i = 0; i < points.length(); ++i) {
        const KtGePoint3d &p = points[i];
        EXPECT_NEAR(std::hypot(p.x, p.y), i / 8.0, 1e-12) << i;
        EXPECT_NEAR(p.z, i / 8.0, 1e-12) << i;
    }
    // Stored by control points, from the axis to (1, 0, 1).
    EXPECT_EQ(helix.numFitPoints(), 0);
    // The spline passes through the fit points and has more control points than there were points
    // to fit.
    EXPECT_GT(helix.numControlPoints(), 9);
    EXPECT_TRUE(helixTestStart(helix).isEqualTo(KtGePoint3d(0, 0, 0)));
    EXPECT_TRUE(helixTestEnd(helix).isEqualTo(KtGePoint3d(1, 0, 1)));
    // The end tangent must point up the helix, in the direction of travel, not back along it.
    EXPECT_GT(endTangent.z, 0.0);
}

TEST_F(KtDbHelixTest, BothHandednessesStartAtTheStartPointAndTurnTheirWay)
{
    for (bool counterClockwise : {true, false}) {
        SCOPED_TRACE(counterClockwise);
        std::unique_ptr<KtDbHelix> helix = helixTestCone();
        // Moves the start point a quarter turn round at the same distance 2 from the axis, so the
        // base radius is unchanged and only the starting direction differs.
        ASSERT_EQ(helix->setStartPoint(KtGePoint3d(0, 2, 0)), Tavo::eOk);
        ASSERT_EQ(helix->setTwist(counterClockwise), Tavo::eOk);
        EXPECT_TRUE(helixTestStart(*helix).isEqualTo(KtGePoint3d(0, 2, 0)));
        // Two whole turns come back to the starting direction, so both twists end at the same
        // point: radius 4 along y, height 2 * 1.5 = 3. The ends therefore can't tell the twists
        // apart, and a point shortly after the start has to be taken.
        EXPECT_TRUE(helixTestEnd(*helix).isEqualTo(KtGePoint3d(0, 4, 3)));
        KtGePoint3d early;
        double start = 0.0;
        double end = 0.0;
        ASSERT_EQ(helix->getStartParam(start), Tavo::eOk);
        ASSERT_EQ(helix->getEndParam(end), Tavo::eOk);
        ASSERT_EQ(helix->getPointAtParam(start + (end - start) * 0.05, early), Tavo::eOk);
        // The start lies at pi / 2. One twentieth of the parameter range is a small part of two
        // turns, so the point has not reached the jump of the angle at pi and the sign of the
        // difference gives the sense of turning.
        const double turned = helixTestAngle(early) - kHelixTestPi / 2;
        EXPECT_EQ(turned > 0.0, counterClockwise) << turned;
    }
}

TEST_F(KtDbHelixTest, TheConstraintChoosesWhatTheSettersKeep)
{
    enum class Op { Turns, TurnHeight, Height };

    // value is what the setter chosen by op receives; turns and turnHeight are the results
    // expected afterwards. The expected height is not listed because it is always their product.
    struct Case
    {
        const char *name;
        int constraint;
        Op op;
        double value;
        double turns;
        double turnHeight;
    };

    // From one turn of height 1.
    const Case cases[] = {
            {"turns, constraint 0: the height grows", 0, Op::Turns, 2, 2, 1},
            {"turns, constraint 1: the height stays", 1, Op::Turns, 2, 2, 0.5},
            {"turns, constraint 2: as 1", 2, Op::Turns, 2, 2, 0.5},
            {"turn height, constraint 0: the height stays", 0, Op::TurnHeight, 0.25, 4, 0.25},
            {"turn height, constraint 1: the turns stay", 1, Op::TurnHeight, 0.25, 1, 0.25},
            {"turn height, constraint 2: as 0", 2, Op::TurnHeight, 0.25, 4, 0.25},
            {"height, constraint 0: more turns", 0, Op::Height, 3, 3, 1},
            {"height, constraint 1: higher turns", 1, Op::Height, 3, 1, 3},
            {"height, constraint 2: as 1", 2, Op::Height, 3, 1, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbHelix helix;
        // The helix has to be defined before the setter runs, otherwise the curve would not be
        // regenerated and the check of its end would see the default spline.
        ASSERT_EQ(helix.createHelix(), Tavo::eOk);
        ASSERT_EQ(helix.setConstrain(c.constraint), Tavo::eOk);
        const Tavo::ErrorStatus es = c.op == Op::Turns        ? helix.setTurns(c.value)
                                     : c.op == Op::TurnHeight ? helix.setTurnHeight(c.value)
                                                              : helix.setHeight(c.value);
        ASSERT_EQ(es, Tavo::eOk);
        // Height is turns times turn height, so setting one value leaves the constraint to pick
        // which of the other two gives way. Two turns under constraint 1 keep the height 1 and
        // halve the turn height to 0.5; a turn height of 0.25 under constraint 0 keeps the height
        // 1 and needs 1 / 0.25 = 4 turns.
        EXPECT_DOUBLE_EQ(helix.turns(), c.turns);
        EXPECT_DOUBLE_EQ(helix.turnHeight(), c.turnHeight);
        EXPECT_DOUBLE_EQ(helix.height(), c.turns * c.turnHeight);
        // The curve follows: it ends at the new height.
        EXPECT_NEAR(helixTestEnd(helix).z, c.turns * c.turnHeight, 1e-9);
    }
}

TEST_F(KtDbHelixTest, ANegativeHeightReversesTheAxis)
{
    KtDbHelix helix;
    ASSERT_EQ(helix.createHelix(), Tavo::eOk);
    // The sign goes into the axis and the height is kept positive: the helix is 3 high along -z,
    // so the curve ends at z = -3.
    ASSERT_EQ(helix.setHeight(-3), Tavo::eOk);
    EXPECT_DOUBLE_EQ(helix.height(), 3.0);
    EXPECT_TRUE(helix.axisVector().isEqualTo(-KtGeVector3d::kZAxis));
    EXPECT_NEAR(helixTestEnd(helix).z, -3.0, 1e-9);
}

TEST_F(KtDbHelixTest, SettersThatWouldDivideByZeroOrLeaveNoTurnsChangeNothing)
{
    // The turn height vanishes under constraint 0, the turns under constraint 1 (as a file may
    // hold them): the height cannot be had, nothing is thrown and the axis stays.
    for (int constraint : {0, 1}) {
        SCOPED_TRACE(constraint);
        KtDbHelix helix;
        // The setters refuse zero, so these states are brought in by reading. Group 42 is the turn
        // height, 41 the turns and 280 the constraint. Constraint 0 would need height / turn
        // height for the new turns, constraint 1 height / turns for the new turn height, and in
        // each case the divisor is the zero just read.
        const std::string groups = constraint == 0 ? "42\n0\n280\n0\n" : "41\n0\n280\n1\n";
        PvEntityDxfGroups in(nullptr,
                             "100\nAcDbEntity\n8\n0\n100\nAcDbSpline\n100\nAcDbHelix\n" + groups,
                             false, "HELIX");
        in.filer->haltAtClassBoundries(true);
        ASSERT_EQ(helix.dxfInFields(in.filer.get()), Tavo::eOk);
        const KtGePoint3d end = helixTestEnd(helix);
        Tavo::ErrorStatus es = Tavo::eOk;
        // A negative height is used on purpose: it would also reverse the axis, so the check of
        // the axis below shows that the call is refused before anything is written.
        EXPECT_NO_THROW(es = helix.setHeight(-2));
        EXPECT_EQ(es, Tavo::eNotApplicable);
        EXPECT_TRUE(helix.axisVector().isEqualTo(KtGeVector3d::kZAxis));
        EXPECT_TRUE(helixTestEnd(helix).isEqualTo(end));
    }

    KtDbHelix helix;
    ASSERT_EQ(helix.createHelix(), Tavo::eOk);
    const KtGePoint3d end = helixTestEnd(helix);
    // Turns must be greater than zero, and the turn height, the height and the length of the axis
    // vector must not be zero. These are bad arguments and give eInvalidInput, whereas a good
    // height that the stored state can't take gave eNotApplicable above.
    EXPECT_EQ(helix.setTurns(0), Tavo::eInvalidInput);
    EXPECT_EQ(helix.setTurns(-1), Tavo::eInvalidInput);
    EXPECT_EQ(helix.setTurnHeight(0), Tavo::eInvalidInput);
    EXPECT_EQ(helix.setHeight(0), Tavo::eInvalidInput);
    EXPECT_EQ(helix.setAxisVector(KtGeVector3d(0, 0, 0)), Tavo::eInvalidInput);
    EXPECT_EQ(helix.turns(), 1.0);
    EXPECT_EQ(helix.turnHeight(), 1.0);
    EXPECT_TRUE(helix.axisVector().isEqualTo(KtGeVector3d::kZAxis));
    EXPECT_TRUE(helixTestEnd(helix).isEqualTo(end));
}

TEST_F(KtDbHelixTest, APointCountFromNoTurnsIsRefusedByTheRegeneration)
{
    // A file may hold no turns: the curve read with it stays.
    KtDbHelix helix;
    PvEntityDxfGroups in(nullptr, "100\nAcDbEntity\n8\n0\n100\nAcDbSpline\n100\nAcDbHelix\n41\n0\n",
                         false, "HELIX");
    in.filer->haltAtClassBoundries(true);
    ASSERT_EQ(helix.dxfInFields(in.filer.get()), Tavo::eOk);
    KtArray<KtGePoint3d> points;
    KtGeVector3d startTangent;
    KtGeVector3d endTangent;
    // With no turns there is no number of points to compute, so no fit data is produced.
    EXPECT_FALSE(helixTestImp(helix)->helixFitData(points, startTangent, endTangent));
    // The radius is stored first and the regeneration fails afterwards. The status is that of the
    // regeneration: the parameter reads 2 although the call reports an error, and the curve keeps
    // its old end.
    EXPECT_EQ(helix.setTopRadius(2), Tavo::eInvalidInput);
    EXPECT_EQ(helix.topRadius(), 2.0);
    EXPECT_TRUE(helixTestEnd(helix).isEqualTo(KtGePoint3d(1, 0, 0)));
    // With no turns the height is 0 as well, leaving the way from base radius 0 to top radius 2.
    EXPECT_EQ(helix.totalLength(), 2.0) << "the straight line between the radii";
}

TEST_F(KtDbHelixTest, TotalLengthAndSlope)
{
    // Equal radii: the formula would divide by zero.
    KtDbHelix cylinder;
    // A start point at distance 1 makes the base radius equal to the default top radius. One turn
    // unrolls to a right triangle with sides 2 pi and 1, whose hypotenuse is the length. No
    // createHelix is needed, since length and slope come from the parameters.
    ASSERT_EQ(cylinder.setStartPoint(KtGePoint3d(1, 0, 0)), Tavo::eOk);
    EXPECT_DOUBLE_EQ(cylinder.totalLength(), std::sqrt(4 * kHelixTestPi * kHelixTestPi + 1));
    EXPECT_DOUBLE_EQ(cylinder.turnSlope(), 0.0);

    // A cone: the closed formula against the length of the generated curve.
    std::unique_ptr<KtDbHelix> cone = helixTestCone();
    double end = 0.0;
    double curveLength = 0.0;
    ASSERT_EQ(cone->getEndParam(end), Tavo::eOk);
    ASSERT_EQ(cone->getDistAtParam(end, curveLength), Tavo::eOk);
    // The tolerance is one part in a thousand because the curve is a spline fitted through points
    // of the helix, not the helix itself.
    EXPECT_NEAR(cone->totalLength(), curveLength, curveLength * 1e-3);
    // The slope is the angle between the side of the cone and the axis: the radius grows by 4 - 2
    // = 2 over the height 2 * 1.5 = 3. With equal radii it is 0, as for the cylinder above.
    EXPECT_DOUBLE_EQ(cone->turnSlope(), std::atan2(2.0, 3.0));
}

TEST_F(KtDbHelixTest, PointsAndAxisKeepTheStartPointInTheBasePlane)
{
    KtDbHelix helix;
    ASSERT_EQ(helix.setAxisPoint(KtGePoint3d(1, 1, 1), false), Tavo::eOk);
    // The point is projected along the axis into the plane through the axis point, so z 9 becomes
    // 1. From (1, 1, 1) the offset is then (3, 4, 0), which gives the radius 5.
    ASSERT_EQ(helix.setStartPoint(KtGePoint3d(4, 5, 9)), Tavo::eOk);
    EXPECT_TRUE(helix.startPoint().isEqualTo(KtGePoint3d(4, 5, 1)));
    EXPECT_DOUBLE_EQ(helix.baseRadius(), 5.0);
    // The axis point takes the start point along unless told not to.
    ASSERT_EQ(helix.setAxisPoint(KtGePoint3d(2, 1, 1), true), Tavo::eOk);
    EXPECT_TRUE(helix.startPoint().isEqualTo(KtGePoint3d(5, 5, 1)));
    // A new axis projects the start point again, into the plane x = 2.
    ASSERT_EQ(helix.setAxisVector(KtGeVector3d(3, 0, 0)), Tavo::eOk);
    EXPECT_TRUE(helix.axisVector().isEqualTo(KtGeVector3d::kXAxis));
    EXPECT_TRUE(helix.startPoint().isEqualTo(KtGePoint3d(2, 5, 1)));
    // Radius along the same direction; from a start point on the axis, perpendicular to it.
    ASSERT_EQ(helix.setBaseRadius(2), Tavo::eOk);
    EXPECT_TRUE(helix.startPoint().isEqualTo(KtGePoint3d(2, 3, 1)));
    // A zero radius puts the start point on the axis and loses its direction. The next radius has
    // to pick a new one, so the test fixes only its length and that it is perpendicular to the
    // axis.
    ASSERT_EQ(helix.setBaseRadius(0), Tavo::eOk);
    ASSERT_EQ(helix.setBaseRadius(3), Tavo::eOk);
    EXPECT_DOUBLE_EQ(helix.baseRadius(), 3.0);
    EXPECT_NEAR((helix.startPoint() - helix.axisPoint()).dotProduct(helix.axisVector()), 0.0,
                1e-12);
}

TEST_F(KtDbHelixTest, GripsMoveTheWholeHelixOrScaleItsRadii)
{
    std::unique_ptr<KtDbHelix> helix = helixTestCone();
    KtArray<KtGePoint3d> grips;
    KtArray<int> modes;
    KtArray<int> ids;
    ASSERT_EQ(helix->getGripPoints(grips, modes, ids), Tavo::eOk);
    ASSERT_EQ(grips.length(), 2);
    // The index of a grip is its meaning: 0 is the start point and 1 the axis point.
    // moveGripPointsAt takes the same indices.
    EXPECT_TRUE(grips[0].isEqualTo(KtGePoint3d(2, 0, 0)));
    EXPECT_TRUE(grips[1].isEqualTo(KtGePoint3d(0, 0, 0)));

    KtArray<int> axis;
    axis.append(1);
    const KtGePoint3d end = helixTestEnd(*helix);
    // Moving the axis grip shifts axis point, start point and curve together and leaves the radii
    // alone.
    ASSERT_EQ(helix->moveGripPointsAt(axis, KtGeVector3d(1, 2, 3)), Tavo::eOk);
    EXPECT_TRUE(helix->axisPoint().isEqualTo(KtGePoint3d(1, 2, 3)));
    EXPECT_TRUE(helix->startPoint().isEqualTo(KtGePoint3d(3, 2, 3)));
    EXPECT_TRUE(helixTestEnd(*helix).isEqualTo(end + KtGeVector3d(1, 2, 3)));
    EXPECT_DOUBLE_EQ(helix->topRadius(), 4.0);

    KtArray<int> start;
    start.append(0);
    // The start point goes from (3, 2, 3) to (5, 2, 3), so its distance from the axis at (1, 2, 3)
    // doubles from 2 to 4. The top radius is scaled by the same ratio, from 4 to 8.
    ASSERT_EQ(helix->moveGripPointsAt(start, KtGeVector3d(2, 0, 0)), Tavo::eOk);
    EXPECT_DOUBLE_EQ(helix->baseRadius(), 4.0);
    EXPECT_DOUBLE_EQ(helix->topRadius(), 8.0);
    EXPECT_TRUE(helixTestStart(*helix).isEqualTo(KtGePoint3d(5, 2, 3)));

    // From a start point on the axis there is no ratio: the top radius stays.
    KtDbHelix onAxis;
    ASSERT_EQ(onAxis.createHelix(), Tavo::eOk);
    ASSERT_EQ(onAxis.moveGripPointsAt(start, KtGeVector3d(0, 3, 0)), Tavo::eOk);
    EXPECT_DOUBLE_EQ(onAxis.baseRadius(), 3.0);
    EXPECT_DOUBLE_EQ(onAxis.topRadius(), 1.0);

    // An empty list of grips and a zero offset are refused as invalid input rather than accepted
    // as moves that do nothing.
    EXPECT_EQ(helix->moveGripPointsAt(KtArray<int>(), KtGeVector3d(1, 0, 0)), Tavo::eInvalidInput);
    EXPECT_EQ(helix->moveGripPointsAt(start, KtGeVector3d(0, 0, 0)), Tavo::eInvalidInput);
}

TEST_F(KtDbHelixTest, TransformsCarryTheParametersAndMirrorsToggleTheTwist)
{
    std::unique_ptr<KtDbHelix> helix = helixTestCone();
    // Scaling doubles the lengths, that is both radii and the turn height, but not the count of
    // turns, and the axis keeps unit length. The end goes from (4, 0, 3) to (8, 0, 6).
    ASSERT_EQ(helix->transformBy(KtGeMatrix3d::scaling(2, KtGePoint3d(0, 0, 0))), Tavo::eOk);
    EXPECT_DOUBLE_EQ(helix->baseRadius(), 4.0);
    EXPECT_DOUBLE_EQ(helix->topRadius(), 8.0);
    EXPECT_DOUBLE_EQ(helix->turns(), 2.0);
    EXPECT_DOUBLE_EQ(helix->turnHeight(), 3.0);
    EXPECT_TRUE(helix->axisVector().isEqualTo(KtGeVector3d::kZAxis));
    EXPECT_TRUE(helixTestEnd(*helix).isEqualTo(KtGePoint3d(8, 0, 6)));

    ASSERT_EQ(helix->transformBy(KtGeMatrix3d::rotation(kHelixTestPi / 2, KtGeVector3d::kXAxis,
                                                        KtGePoint3d(0, 0, 0))),
              Tavo::eOk);
    EXPECT_TRUE(helix->axisVector().isEqualTo(-KtGeVector3d::kYAxis));
    EXPECT_TRUE(helix->twist());

    // The mirror plane x = 0 contains the axis, so the axis stays where it is and only the sense
    // of turning flips.
    KtGePlane mirror(KtGePoint3d(0, 0, 0), KtGeVector3d::kXAxis);
    ASSERT_EQ(helix->transformBy(KtGeMatrix3d::mirroring(mirror)), Tavo::eOk);
    EXPECT_FALSE(helix->twist());
    // Regenerated, the mirrored helix still lies where the mirror put it.
    const KtGePoint3d mirroredEnd = helixTestEnd(*helix);
    // Setting the radius to its present value changes no parameter but forces a regeneration. It
    // compares the curve moved by the matrix with one built from the transformed parameters; both
    // must end at (-8, -6, 0).
    ASSERT_EQ(helix->setTopRadius(helix->topRadius()), Tavo::eOk);
    EXPECT_TRUE(helixTestEnd(*helix).isEqualTo(mirroredEnd, helixTestTol(1e-9)));

    // A new matrix is the identity, so this stretches x alone. A helix has one radius at each
    // height and can't hold the oval result, so the transform is refused before the parameters
    // change.
    KtGeMatrix3d squash;
    squash(0, 0) = 2.0;
    EXPECT_EQ(helix->transformBy(squash), Tavo::eCannotScaleNonUniformly);
    EXPECT_DOUBLE_EQ(helix->topRadius(), 8.0);

    KtArray<KtGePoint3d> snaps;
    EXPECT_EQ(helix->getOsnapPoints(KtDb::kOsModeEnd, 0, KtGePoint3d(), KtGePoint3d(),
                                    KtGeMatrix3d(), snaps),
              Tavo::eNotImplementedYet);
    EXPECT_TRUE(snaps.isEmpty());
}

/// A memory DWG filer of one version.
class HelixTestDwgFiler : public KtDbDwgFilerBase<KtDbMemoryBlockBuffer>
{
public:
    // Presents itself as a file filer, so objects write what they would write to a drawing file.
    int filerType() const override { return KtDb::kFileFiler; }

    Tavo::ErrorStatus dwgVersion(KtDb::KtDbDwgVersion &version,
                                 KtDb::MaintenanceReleaseVersion &release) const override
    {
        version = KtDb::kDwgAC1027;
        release = KtDb::kMaintenanceReleaseCurrent;
        return Tavo::eOk;
    }

    // Goes back to the start of the buffer. It is needed between dwgOutFields and dwgInFields,
    // since the same filer and position serve both writing and reading.
    void rewind() { (void)buffer().setPosition(0); }
};

TEST_F(KtDbHelixTest, DwgRoundTripKeepsTheParametersAndTheCurveAndDefinesTheHelix)
{
    std::unique_ptr<KtDbHelix> source = helixTestCone();
    ASSERT_EQ(source->setConstrain(1), Tavo::eOk);
    // Carries the start point along, from (2, 0, 0) to (3, 2, 3), so the file holds a helix away
    // from the origin.
    ASSERT_EQ(source->setAxisPoint(KtGePoint3d(1, 2, 3), true), Tavo::eOk);
    HelixTestDwgFiler filer;
    ASSERT_EQ(source->dwgOutFields(&filer), Tavo::eOk);
    filer.rewind();
    KtDbHelix read;
    ASSERT_EQ(read.dwgInFields(&filer), Tavo::eOk);
    EXPECT_TRUE(read.axisPoint().isEqualTo(KtGePoint3d(1, 2, 3)));
    EXPECT_TRUE(read.startPoint().isEqualTo(KtGePoint3d(3, 2, 3)));
    EXPECT_EQ(read.topRadius(), 4.0);
    EXPECT_EQ(read.turns(), 2.0);
    EXPECT_EQ(read.turnHeight(), 1.5);
    EXPECT_TRUE(read.twist());
    EXPECT_EQ(read.constrain(), 1);
    EXPECT_TRUE(helixTestEnd(read).isEqualTo(helixTestEnd(*source)));
    // Read from a file the helix is defined: a change regenerates.
    ASSERT_EQ(read.setTurns(4), Tavo::eOk);
    EXPECT_NEAR(helixTestEnd(read).z, 6.0, 1e-9) << "constraint 1 keeps the height";
    EXPECT_EQ(helixTestImp(read)->isDefined(), true);
}

/// Writes the groups it is given as DXF text.
class HelixTestDxfText : public PvDbDxfSinkFiler
{
public:
    explicit HelixTestDxfText(KtDb::KtDbDwgVersion version) : PvDbDxfSinkFiler(version) {}

    Tavo::ErrorStatus writeString(short code, const wchar_t *text) override
    {
        // Each wide character is narrowed to one byte, which is enough for the plain ASCII names
        // written here.
        add(code, std::string(text, text + std::wcslen(text)));
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writeString(short code, const KtString &text) override
    {
        return writeString(code, text.kwszPtr());
    }

    Tavo::ErrorStatus writeInt8(short code, char value) override { return number(code, value); }

    Tavo::ErrorStatus writeInt16(short code, short value) override { return number(code, value); }

    Tavo::ErrorStatus writeInt32(short code, int value) override { return number(code, value); }

    Tavo::ErrorStatus writeBool(short code, bool value) override { return number(code, value); }

    Tavo::ErrorStatus writeDouble(short code, double value, int) override
    {
        add(code, real(value));
        return Tavo::eOk;
    }

    // A point becomes three groups whose codes lie 10 apart: code 11 gives x in 11, y in 21 and z
    // in 31. The precision argument is ignored, as real() always writes full precision.
    Tavo::ErrorStatus writePoint3d(short code, const KtGePoint3d &p, int) override
    {
        add(code, real(p.x));
        add(code + 10, real(p.y));
        add(code + 20, real(p.z));
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writeVector3d(short code, const KtGeVector3d &v, int) override
    {
        return writePoint3d(code, KtGePoint3d(v.x, v.y, v.z), -1);
    }

    std::string text;
    std::vector<int> codes;

private:
    Tavo::ErrorStatus number(short code, int value)
    {
        add(code, std::to_string(value));
        return Tavo::eOk;
    }

    static std::string real(double value)
    {
        char buf[40];
        // Seventeen significant digits let each double be read back exactly, so the round trip can
        // compare with EXPECT_EQ, while %g still writes 4 and 1.5 in their short form.
        std::snprintf(buf, sizeof buf, "%.17g", value);
        return buf;
    }

    void add(int code, const std::string &value)
    {
        codes.push_back(code);
        // One line for the code and one for the value, the layout in which PvEntityDxfGroups is
        // given its text, so the output can be fed straight back.
        text += std::to_string(code) + "\n" + value + "\n";
    }
};

TEST_F(KtDbHelixTest, DxfWritesItsGroupsInEveryVersionAndReadsThemBack)
{
    std::unique_ptr<KtDbHelix> source = helixTestCone();
    ASSERT_EQ(source->setConstrain(1), Tavo::eOk);
    HelixTestDxfText out(KtDb::kDwgAC1027);
    ASSERT_EQ(source->dxfOutFields(&out), Tavo::eOk);
    EXPECT_NE(out.text.find("100\nAcDbSpline\n"), std::string::npos);
    const std::size_t helixAt = out.text.find("100\nAcDbHelix\n");
    ASSERT_NE(helixAt, std::string::npos);
    // The order and the values are both fixed: axis point (10), start point (11), axis vector
    // (12), top radius (40), turns (41), turn height (42), twist (290) and constraint (280). The
    // base radius is not written, as it follows from the start point and the axis.
    EXPECT_EQ(out.text.substr(helixAt),
              "100\nAcDbHelix\n90\n27\n91\n1\n10\n0\n20\n0\n30\n0\n11\n2\n21\n0\n31\n0\n"
              "12\n0\n22\n0\n32\n1\n40\n4\n41\n2\n42\n1.5\n290\n1\n280\n1\n");

    // A release-12 file gets no spline groups, the helix groups all the same.
    HelixTestDxfText r12(KtDb::kDwgAC1009);
    ASSERT_EQ(source->dxfOutFields(&r12), Tavo::eOk);
    EXPECT_EQ(r12.text.find("AcDbSpline"), std::string::npos);
    // Position 0 means that nothing comes before the helix marker.
    EXPECT_EQ(r12.text.find("100\nAcDbHelix\n90\n27\n"), 0u);

    KtDbHelix read;
    // Groups the helix doesn't know follow its own; reading must pass over them without an error
    // and without changing a parameter.
    PvEntityDxfGroups in(nullptr, out.text + "999\nextra\n73\n5\n", false, "HELIX");
    in.filer->haltAtClassBoundries(true);
    ASSERT_EQ(read.dxfInFields(in.filer.get()), Tavo::eOk);
    EXPECT_TRUE(read.startPoint().isEqualTo(KtGePoint3d(2, 0, 0)));
    EXPECT_EQ(read.topRadius(), 4.0);
    EXPECT_EQ(read.turns(), 2.0);
    EXPECT_EQ(read.turnHeight(), 1.5);
    EXPECT_TRUE(read.twist());
    EXPECT_EQ(read.constrain(), 1);
    EXPECT_EQ(read.numControlPoints(), source->numControlPoints());
    EXPECT_TRUE(helixTestEnd(read).isEqualTo(helixTestEnd(*source)));
    EXPECT_TRUE(helixTestImp(read)->isDefined());

    // Without its marker only the spline is read and the helix stays undefined.
    KtDbHelix bare;
    // Cuts the text just before the helix marker, leaving the spline groups whole.
    const std::string splineOnly = out.text.substr(0, helixAt);
    PvEntityDxfGroups plain(nullptr, splineOnly, false, "HELIX");
    plain.filer->haltAtClassBoundries(true);
    ASSERT_EQ(bare.dxfInFields(plain.filer.get()), Tavo::eOk);
    EXPECT_EQ(bare.turns(), 1.0);
    EXPECT_FALSE(helixTestImp(bare)->isDefined());
    EXPECT_EQ(bare.numControlPoints(), source->numControlPoints());
}

/// Keeps what LIST shows.
class HelixListHost : public PvDbTestHost
{
public:
    Tavo::ErrorStatus displayString(const wchar_t *text, int length) override
    {
        // Takes exactly length characters, so the text need not end in a null.
        shown.append(text, static_cast<std::size_t>(length));
        return Tavo::eOk;
    }

    std::wstring shown;
};

TEST_F(KtDbHelixTest, ListShowsTheParametersInOrder)
{
    HelixListHost host;
    (void)ktdbSetHostApplicationServices(&host);
    helixTestCone()->list();
    (void)ktdbSetHostApplicationServices(nullptr);
    std::size_t at = 0;
    // Each search starts where the last label was found, so a label that is present but out of
    // order fails as well.
    for (const wchar_t *label : {L"Center point:", L"Length:", L"Base radius:", L"Top radius:",
                                 L"Turns:", L"Step Dist:", L"Axis:"}) {
        const std::size_t found = host.shown.find(label, at);
        ASSERT_NE(found, std::wstring::npos) << std::string(host.shown.begin(), host.shown.end());
        at = found;
    }
    EXPECT_EQ(host.shown.find(L"Fit point"), std::wstring::npos) << "not the spline's lines";
}

TEST_F(KtDbHelixTest, TheFuzzSeedsReplay)
{
    int seeds = 0;
    for (const auto &entry : fs::directory_iterator(fs::path(PV_TEST_SOURCE_DIR) / ".." / ".."
                                                    / "fuzz" / "corpus" / "helix")) {
        std::ifstream in(entry.path(), std::ios::binary);
        // The extra parentheses round the first argument keep this from being parsed as a function
        // declaration.
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        EXPECT_EQ(pvFuzzDbHelix(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size()), 0);
        ++seeds;
    }
    // With an empty folder the loop would check nothing and the test would still pass.
    EXPECT_GT(seeds, 0);
}

// The corpus's helix keeps its parameters through a DXF save and reload.
class KtDbHelixCorpusTest : public PvEntityDatabaseTest
{};

/// The helix of handle 1BF in db, checked against the corpus file's values.
void helixTestCheckCorpusHelix(KtDbDatabase &db)
{
    KtDbObjectId id;
    ASSERT_EQ(db.getKtDbObjectId(id, false, KtDbHandle(0x1BF)), Tavo::eOk);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
    auto *helix = KtDbHelix::cast(object);
    ASSERT_NE(helix, nullptr) << object->isA()->name();
    EXPECT_TRUE(helix->startPoint().isEqualTo(KtGePoint3d(3.604312273600513, 13.15303857240865, 0),
                                              helixTestTol(1e-12)));
    EXPECT_TRUE(helix->axisPoint().isEqualTo(KtGePoint3d(2.254053240352249, 13.3778454279583, 0),
                                             helixTestTol(1e-12)));
    EXPECT_NEAR(helix->topRadius(), 6.827831659934211, 1e-12);
    EXPECT_EQ(helix->turns(), 3.0);
    EXPECT_NEAR(helix->turnHeight(), 1.0 / 3.0, 1e-15);
    EXPECT_TRUE(helix->twist());
    EXPECT_EQ(helix->constrain(), 1);
    EXPECT_EQ(helix->numControlPoints(), 44);
    // The stored curve must begin at the start point parameter, so spline and parameters are shown
    // to describe the same helix.
    EXPECT_TRUE(helixTestStart(*helix).isEqualTo(helix->startPoint(), helixTestTol(1e-9)));
    (void)object->close();
}

TEST_F(KtDbHelixCorpusTest, TheCorpusHelixKeepsItsParametersThroughADxfSave)
{
    const std::string path = pvDbCorpusPath() + "/dxf/libredwg/test__test-data__2007__Helix.dxf";
    if (!std::ifstream(path).good())
        GTEST_SKIP() << "no corpus file " << path;
    HelixListHost host;
    (void)ktdbSetHostApplicationServices(&host);
    KtDbDatabase loaded(false, true);
    ASSERT_EQ(loaded.dxfIn(std::wstring(path.begin(), path.end()).c_str()), Tavo::eOk);
    // A failed ASSERT in the helper leaves only the helper; the test goes on to the save and to
    // the removal of its folder.
    helixTestCheckCorpusHelix(loaded);

    std::string folder = (fs::temp_directory_path() / "pvhelixXXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs the string's own writable buffer,
    // and folder then holds the real name.
    ASSERT_NE(::mkdtemp(&folder[0]), nullptr);
    const std::string saved = folder + "/helix.dxf";
    const std::wstring savedWide(saved.begin(), saved.end());
    // EXPECT rather than ASSERT from here on, so a failure still reaches the reset of the host
    // services and the removal of the folder.
    EXPECT_EQ(loaded.dxfOut(savedWide.c_str()), Tavo::eOk);
    KtDbDatabase reloaded(false, true);
    EXPECT_EQ(reloaded.dxfIn(savedWide.c_str()), Tavo::eOk);
    // The reloaded drawing has to pass the same checks as the first one, with the same tolerances,
    // so the save may lose no precision beyond them.
    helixTestCheckCorpusHelix(reloaded);
    (void)ktdbSetHostApplicationServices(nullptr);
    std::error_code ec;
    // The overload with an error code doesn't throw on a file system error, so a folder that can't
    // be removed doesn't fail the test.
    fs::remove_all(folder, ec);
}

} // namespace
