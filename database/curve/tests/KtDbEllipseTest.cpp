// The ellipse: angle and parameter conversion, validation, splitting, grips and their fit,
// snaps, the curve extension lookup and filing.

#include "KtDbEllipse.h"

#include "KtDbAuditInfo.h"
#include "KtDbCurveImp.h"
#include "KtDbDwgFilerBase.h"
#include "KtDbEllipseCurvePE.h"
#include "KtDbEllipseFit.h"
#include "KtDbEllipseImp.h"
#include "KtDbMemoryBlockBuffer.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSystemInternals.h"
#include "KtGeEllipArc3d.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtGiBaseVectorizer.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvDbTestHost.h"
#include "PvEntityTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kEllipseTestPi = 3.141592653589793;
constexpr double kEllipseTestTwoPi = 2.0 * kEllipseTestPi;

// Called before each fixture test and by the fit test. The system start is guarded by the instance
// check, while the class registration is repeated on each call.
void ellipseTestStartRuntime()
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
}

/// A memory DWG filer of the given type and version.
class EllipseTestFiler : public KtDbDwgFilerBase<KtDbMemoryBlockBuffer>
{
public:
    explicit EllipseTestFiler(KtDb::KtDbDwgVersion version) : m_version(version) {}

    int filerType() const override { return KtDb::kFileFiler; }

    Tavo::ErrorStatus dwgVersion(KtDb::KtDbDwgVersion &version,
                                 KtDb::MaintenanceReleaseVersion &release) const override
    {
        // The entity asks the filer which version it is working with, so the value given to the
        // constructor governs both writing and reading.
        version = m_version;
        release = KtDb::kMaintenanceReleaseCurrent;
        return Tavo::eOk;
    }

    // Writing and reading share one buffer and one position. Without going back to 0, a read would
    // begin behind the last field written.
    void rewind() { (void)buffer().setPosition(0); }

private:
    KtDb::KtDbDwgVersion m_version;
};

template <typename T> KtArray<T> ellipseTestArray(std::initializer_list<T> values)
{
    KtArray<T> array;
    for (const T &value : values)
        array.append(value);
    return array;
}

/// Takes ownership of the curves a curve operation hands out.
std::vector<std::unique_ptr<KtDbEllipse>> ellipseTestTake(KtArray<void *> &curves)
{
    std::vector<std::unique_ptr<KtDbEllipse>> ellipses;
    // The array carries untyped pointers, so the cast holds only for arrays that an ellipse
    // operation filled with ellipses.
    for (int i = 0; i < curves.length(); ++i)
        ellipses.emplace_back(static_cast<KtDbEllipse *>(curves[i]));
    // Once the unique_ptrs own the pieces, the array must let go of the pointers; the tests pass
    // the same array to the next split, and a leftover entry would be owned twice.
    curves.removeAll();
    return ellipses;
}

void ellipseTestExpectParams(const KtDbEllipse &ellipse, double start, double end)
{
    double s = 0.0;
    double e = 0.0;
    ASSERT_EQ(ellipse.getStartParam(s), Tavo::eOk);
    ASSERT_EQ(ellipse.getEndParam(e), Tavo::eOk);
    EXPECT_NEAR(s, start, 1e-9);
    EXPECT_NEAR(e, end, 1e-9);
}

void ellipseTestExpectPoint(const KtGePoint3d &actual, const KtGePoint3d &expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-7);
    EXPECT_NEAR(actual.y, expected.y, 1e-7);
    EXPECT_NEAR(actual.z, expected.z, 1e-7);
}

class KtDbEllipseTest : public ::testing::Test
{
protected:
    void SetUp() override { ellipseTestStartRuntime(); }

    /// a = 2 along x, b = 1 along y, full.
    KtDbEllipse ellipse{KtGePoint3d(0, 0, 0), KtGeVector3d(0, 0, 1), KtGeVector3d(2, 0, 0), 0.5};
};

TEST_F(KtDbEllipseTest, DefaultIsTheUnitCircleClosedWithAreaPi)
{
    KtDbEllipse unit;
    EXPECT_TRUE(unit.center().isEqualTo(KtGePoint3d(0, 0, 0)));
    EXPECT_TRUE(unit.majorAxis().isEqualTo(KtGeVector3d(1, 0, 0)));
    EXPECT_EQ(unit.radiusRatio(), 1.0);
    ellipseTestExpectParams(unit, 0.0, kEllipseTestTwoPi);
    EXPECT_TRUE(unit.isClosed());
    double area = 0.0;
    ASSERT_EQ(unit.getArea(area), Tavo::eOk);
    EXPECT_NEAR(area, kEllipseTestPi, 1e-12);
    // Input the constructor cannot use leaves the unit circle silently.
    KtDbEllipse tilted(KtGePoint3d(5, 5, 5), KtGeVector3d(0, 0, 1), KtGeVector3d(1, 0, 1), 0.5);
    // The major axis (1, 0, 1) has a component along the normal (0, 0, 1). The constructor has no
    // status to return, so the centre still at the origin instead of (5, 5, 5) is the sign of the
    // refusal.
    EXPECT_TRUE(tilted.center().isEqualTo(KtGePoint3d(0, 0, 0)));
}

TEST_F(KtDbEllipseTest, AnglesAndParametersConvertWithinTheirTurn)
{
    // At 45 degrees the point has x = y, so 2 cos t = sin t and tan t = 2, which gives t = atan 2
    // = 1.10715. Angle and parameter differ because the radii differ.
    EXPECT_NEAR(ellipse.paramAtAngle(kEllipseTestPi / 4), 1.1071487177940904, 1e-12);
    EXPECT_NEAR(ellipse.angleAtParam(ellipse.paramAtAngle(kEllipseTestPi / 4)), kEllipseTestPi / 4,
                1e-12);
    // Values within a small tolerance of the ends of the turn land exactly on them, hence the
    // exact comparison: 5e-11 becomes 0, and a value just above two pi becomes two pi instead of
    // wrapping round to 0.
    EXPECT_EQ(ellipse.paramAtAngle(5e-11), 0.0);
    EXPECT_EQ(ellipse.angleAtParam(kEllipseTestTwoPi + 5e-11), kEllipseTestTwoPi);
    // An angle one turn up gives the parameter one turn up, and likewise below zero.
    EXPECT_NEAR(ellipse.paramAtAngle(kEllipseTestTwoPi + kEllipseTestPi / 4),
                kEllipseTestTwoPi + 1.1071487177940904, 1e-12);
    EXPECT_NEAR(ellipse.paramAtAngle(-kEllipseTestPi / 4), -1.1071487177940904, 1e-12);
    // On the axes angle and parameter agree, so three quarters of a turn maps to itself, in the
    // same turn.
    EXPECT_NEAR(ellipse.paramAtAngle(3 * kEllipseTestPi / 2), 3 * kEllipseTestPi / 2, 1e-12);
}

TEST_F(KtDbEllipseTest, SetValidatesBeforeChangingAnything)
{
    const KtGePoint3d c(1, 2, 3);
    const KtGeVector3d z(0, 0, 1);
    // A ratio of exactly 1 is the largest accepted. The calls after it each break one rule: ratio
    // above 1, ratio too small, axis not perpendicular to the normal, axis of zero length, and
    // equal start and end.
    EXPECT_EQ(ellipse.set(c, z, KtGeVector3d(3, 0, 0), 1.0), Tavo::eOk);
    EXPECT_EQ(ellipse.set(c, z, KtGeVector3d(3, 0, 0), 1.0000001), Tavo::eDegenerateGeometry);
    EXPECT_EQ(ellipse.set(c, z, KtGeVector3d(3, 0, 0), 1e-7), Tavo::eDegenerateGeometry);
    EXPECT_EQ(ellipse.set(c, z, KtGeVector3d(3, 0, 1), 0.5), Tavo::eDegenerateGeometry);
    EXPECT_EQ(ellipse.set(c, z, KtGeVector3d(0, 0, 0), 0.5), Tavo::eDegenerateGeometry);
    EXPECT_EQ(ellipse.set(c, z, KtGeVector3d(3, 0, 0), 0.5, 1.0, 1.0), Tavo::eDegenerateGeometry);
    // The values are still those of the one accepted call, so none of the refused calls stored a
    // part of its input.
    EXPECT_TRUE(ellipse.majorAxis().isEqualTo(KtGeVector3d(3, 0, 0)));
    EXPECT_EQ(ellipse.radiusRatio(), 1.0);
    EXPECT_EQ(ellipse.setRadiusRatio(1.0000001), Tavo::eDegenerateGeometry);

    ASSERT_EQ(ellipse.set(c, z, KtGeVector3d(0, 4, 0), 0.5, 0.0, kEllipseTestPi / 2), Tavo::eOk);
    EXPECT_FALSE(ellipse.isClosed());
    // The minor axis is normal x major x ratio: (0, 0, 1) x (0, 4, 0) = (-4, 0, 0), times 0.5
    // gives (-2, 0, 0). The end at pi/2 is the centre plus that vector, (-1, 2, 3).
    EXPECT_TRUE(ellipse.minorAxis().isEqualTo(KtGeVector3d(-2, 0, 0)));
    KtGePoint3d end;
    ASSERT_EQ(ellipse.getEndPoint(end), Tavo::eOk);
    ellipseTestExpectPoint(end, KtGePoint3d(-1, 2, 3));
    KtGePoint3d center;
    KtGeVector3d normal;
    KtGeVector3d major;
    double ratio = 0.0;
    // Both outputs start with values other than the expected ones, so an output left unwritten
    // would show.
    double from = 1.0;
    double to = 0.0;
    ASSERT_EQ(ellipse.get(center, normal, major, ratio, from, to), Tavo::eOk);
    EXPECT_EQ(from, 0.0);
    EXPECT_NEAR(to, kEllipseTestPi / 2, 1e-12);
    EXPECT_EQ(ratio, 0.5);
}

TEST_F(KtDbEllipseTest, GeometryArcReplacesTheEllipseFacingTheGivenNormal)
{
    // The conversion from a geometry arc is a method of the implementation object, so the test
    // reaches behind the entity for it.
    auto *imp = static_cast<KtDbEllipseImp *>(KtDbSystemInternals::getImpObject(&ellipse));
    // Radii 2 and 1 about (1, 2, 3) over a quarter turn put the start at (3, 2, 3) and the end at
    // (1, 3, 3).
    const KtGeEllipArc3d quarter(KtGePoint3d(1, 2, 3), KtGeVector3d(1, 0, 0), KtGeVector3d(0, 1, 0),
                                 2.0, 1.0, 0.0, kEllipseTestPi / 2);

    struct Case
    {
        const KtGeVector3d *normal;
        KtGeVector3d expectedNormal;
        KtGePoint3d start;
        KtGePoint3d end;
    };

    const KtGeVector3d up(0, 0, 1);
    const KtGeVector3d down(0, 0, -1);
    const Case cases[] = {
            {nullptr, up, KtGePoint3d(3, 2, 3), KtGePoint3d(1, 3, 3)},
            {&up, up, KtGePoint3d(3, 2, 3), KtGePoint3d(1, 3, 3)},
            {&down, down, KtGePoint3d(1, 3, 3), KtGePoint3d(3, 2, 3)},
    };
    // Without a normal the arc's own one is kept. Facing the opposite way, the same points are run
    // through in the other direction, so start and end change places while the shape stays.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expectedNormal.z);
        ASSERT_EQ(imp->setFromGeEllipseData(quarter, c.normal), Tavo::eOk);
        EXPECT_TRUE(ellipse.center().isEqualTo(KtGePoint3d(1, 2, 3)));
        EXPECT_TRUE(ellipse.normal().isEqualTo(c.expectedNormal));
        EXPECT_NEAR(ellipse.majorAxis().length(), 2.0, 1e-12);
        EXPECT_NEAR(ellipse.radiusRatio(), 0.5, 1e-12);
        EXPECT_FALSE(ellipse.isClosed());
        KtGePoint3d start;
        KtGePoint3d end;
        ASSERT_EQ(ellipse.getStartPoint(start), Tavo::eOk);
        ASSERT_EQ(ellipse.getEndPoint(end), Tavo::eOk);
        ellipseTestExpectPoint(start, c.start);
        ellipseTestExpectPoint(end, c.end);
    }

    // Shapes the ellipse cannot hold leave it as it was.
    ASSERT_EQ(imp->setFromGeEllipseData(quarter), Tavo::eOk);
    // In turn: a minor radius longer than the major one (ratio 2), a minor radius of zero, and an
    // arc whose start equals its end.
    const KtGeEllipArc3d refused[] = {
            KtGeEllipArc3d(KtGePoint3d(0, 0, 0), KtGeVector3d(1, 0, 0), KtGeVector3d(0, 1, 0), 1.0,
                           2.0),
            KtGeEllipArc3d(KtGePoint3d(0, 0, 0), KtGeVector3d(1, 0, 0), KtGeVector3d(0, 1, 0), 2.0,
                           0.0),
            KtGeEllipArc3d(KtGePoint3d(0, 0, 0), KtGeVector3d(1, 0, 0), KtGeVector3d(0, 1, 0), 2.0,
                           1.0, 1.0, 1.0),
    };
    for (const KtGeEllipArc3d &arc : refused) {
        EXPECT_EQ(imp->setFromGeEllipseData(arc), Tavo::eDegenerateGeometry);
        EXPECT_TRUE(ellipse.center().isEqualTo(KtGePoint3d(1, 2, 3)));
        EXPECT_NEAR(ellipse.radiusRatio(), 0.5, 1e-12);
    }
}

TEST_F(KtDbEllipseTest, ParameterSettersStayWithinOneTurnAndRefuseAnEmptyArc)
{
    // 7.0 lies past the end at two pi, so the start is brought down one turn to about 0.717 and
    // the end keeps its value.
    ASSERT_EQ(ellipse.setStartParam(7.0), Tavo::eOk);
    ellipseTestExpectParams(ellipse, 7.0 - kEllipseTestTwoPi, kEllipseTestTwoPi);

    KtDbEllipse full(KtGePoint3d(0, 0, 0), KtGeVector3d(0, 0, 1), KtGeVector3d(2, 0, 0), 0.5);
    // Start and end would coincide in both of these calls. An end of two pi with a start of 0 is a
    // full turn instead, and is accepted.
    EXPECT_EQ(full.setStartParam(kEllipseTestTwoPi), Tavo::eDegenerateGeometry);
    EXPECT_EQ(full.setEndParam(0.0), Tavo::eDegenerateGeometry);
    EXPECT_EQ(full.setEndParam(kEllipseTestTwoPi), Tavo::eOk);
    ellipseTestExpectParams(full, 0.0, kEllipseTestTwoPi);
    // Far-out values come back near the arc instead of hanging the setters.
    KtDbEllipse far;
    // At 1e300 neighbouring doubles are much further apart than two pi, so taking off one turn at
    // a time would never change the value.
    ASSERT_EQ(far.setStartParam(1e300), Tavo::eOk);
    double s = 0.0;
    ASSERT_EQ(far.getStartParam(s), Tavo::eOk);
    EXPECT_GE(s, -kEllipseTestTwoPi);
    EXPECT_LT(s, kEllipseTestTwoPi);
    double param = 0.0;
    // What matters is that the call returns with an ordinary result after the huge start value;
    // success and refusal are both accepted.
    EXPECT_NE(far.getParamAtPoint(KtGePoint3d(1, 0, 0), param), Tavo::eNotImplementedYet);
    // An end below the start is taken one turn later.
    ASSERT_EQ(full.setStartParam(2.0), Tavo::eOk);
    // With the start at 2.0, an end of 1.0 becomes 1 + two pi, about 7.283, so the arc still runs
    // forward.
    ASSERT_EQ(full.setEndParam(1.0), Tavo::eOk);
    ellipseTestExpectParams(full, 2.0, 1.0 + kEllipseTestTwoPi);
}

TEST_F(KtDbEllipseTest, PointsOutsideTheArcSnapToTheNearerEnd)
{
    ASSERT_EQ(ellipse.setEndParam(kEllipseTestPi / 2), Tavo::eOk);
    double param = -1.0;
    KtGePoint3d point;
    ASSERT_EQ(ellipse.getPointAtParam(1.0, point), Tavo::eOk);
    ASSERT_EQ(ellipse.getParamAtPoint(point, param), Tavo::eOk);
    EXPECT_NEAR(param, 1.0, 1e-9);

    // The arc covers 0 to pi/2, about 1.571. Parameter 3.5 is 1.93 past the end but 2.78 short of
    // the start one turn on, so the end is expected; 5.5 is only 0.78 short of it, so the start
    // is.
    const struct
    {
        double at;
        double expected;
    } cases[] = {{2.0, kEllipseTestPi / 2}, {5.5, 0.0}, {3.5, kEllipseTestPi / 2}};

    for (const auto &c : cases) {
        ASSERT_EQ(ellipse.getPointAtParam(c.at, point), Tavo::eOk);
        // The refusal still fills in the parameter of the nearer end, so a caller can use it after
        // eInvalidInput.
        EXPECT_EQ(ellipse.getParamAtPoint(point, param), Tavo::eInvalidInput) << c.at;
        EXPECT_NEAR(param, c.expected, 1e-9) << c.at;
    }
}

TEST_F(KtDbEllipseTest, DistancesAndDerivativesFollowTheArc)
{
    double dist = 0.0;
    ASSERT_EQ(ellipse.getDistAtParam(kEllipseTestTwoPi, dist), Tavo::eOk);
    EXPECT_NEAR(dist, 9.688448220547675, 1e-6); // circumference of a = 2, b = 1
    double param = 0.0;
    // By symmetry a quarter of the circumference ends on the minor axis, at parameter pi/2. At
    // other fractions length and parameter are not proportional.
    ASSERT_EQ(ellipse.getParamAtDist(dist / 4, param), Tavo::eOk);
    EXPECT_NEAR(param, kEllipseTestPi / 2, 1e-6);
    KtGeVector3d first;
    KtGeVector3d second;
    ASSERT_EQ(ellipse.getFirstDeriv(kEllipseTestPi / 2, first), Tavo::eOk);
    ASSERT_EQ(ellipse.getSecondDeriv(0.0, second), Tavo::eOk);
    // The point is (2 cos t, sin t). Its first derivative (-2 sin t, cos t) at pi/2 and its second
    // (-2 cos t, -sin t) at 0 both come to (-2, 0, 0).
    EXPECT_TRUE(first.isEqualTo(KtGeVector3d(-2, 0, 0)));
    EXPECT_TRUE(second.isEqualTo(KtGeVector3d(-2, 0, 0)));
}

TEST_F(KtDbEllipseTest, ProjectionGivesAnEllipseAndClosestPointsHonourTheExtension)
{
    const double h = std::sqrt(0.5);
    // The plane is tilted by 45 degrees about the x axis. The major axis is parallel to the ground
    // and keeps its length 2, while the minor axis shrinks from 1 to h = 0.7071, so the ratio
    // becomes 0.5 h, about 0.354.
    KtDbEllipse tilted(KtGePoint3d(0, 0, 5), KtGeVector3d(0, -h, h), KtGeVector3d(2, 0, 0), 0.5);
    const KtGePlane ground(KtGePoint3d(0, 0, 0), KtGeVector3d(0, 0, 1));
    KtDbCurve *projected = nullptr;
    ASSERT_EQ(tilted.getOrthoProjectedCurve(ground, projected), Tavo::eOk);
    std::unique_ptr<KtDbCurve> owner(projected);
    auto *flat = KtDbEllipse::cast(projected);
    ASSERT_NE(flat, nullptr);
    EXPECT_NEAR(flat->majorAxis().length(), 2.0, 1e-9);
    EXPECT_NEAR(flat->radiusRatio(), 0.5 * h, 1e-9);
    EXPECT_NEAR(flat->center().z, 0.0, 1e-9);
    EXPECT_TRUE(flat->isClosed());
    // The pointer is set to something other than null so that the check below proves the failing
    // call clears it. The first result already belongs to owner. The direction (1, 0, 0) lies in
    // the target plane, so there is no projection along it.
    projected = reinterpret_cast<KtDbCurve *>(&tilted);
    EXPECT_EQ(tilted.getProjectedCurve(ground, KtGeVector3d(1, 0, 0), projected),
              Tavo::eInvalidInput);
    EXPECT_EQ(projected, nullptr);

    ASSERT_EQ(ellipse.setEndParam(kEllipseTestPi / 2), Tavo::eOk);
    KtGePoint3d closest;
    // Seen from (-3, 0, 0), the quarter arc's nearest point is its end (0, 1, 0). With the
    // extension allowed the rest of the ellipse counts too, and (-2, 0, 0) is nearer.
    ASSERT_EQ(ellipse.getClosestPointTo(KtGePoint3d(-3, 0, 0), closest, false), Tavo::eOk);
    ellipseTestExpectPoint(closest, KtGePoint3d(0, 1, 0));
    ASSERT_EQ(ellipse.getClosestPointTo(KtGePoint3d(-3, 0, 0), closest, true), Tavo::eOk);
    ellipseTestExpectPoint(closest, KtGePoint3d(-2, 0, 0));
}

TEST_F(KtDbEllipseTest, SplittingAClosedEllipseWrapsAroundAndAnOpenOneKeepsItsEnds)
{
    KtArray<void *> curves;
    // One cut opens a full ellipse without dividing it: a single piece runs from 1 once round to 1
    // + two pi and still counts as closed.
    ASSERT_EQ(ellipse.getSplitCurves(ellipseTestArray<double>({1.0}), curves), Tavo::eOk);
    auto pieces = ellipseTestTake(curves);
    ASSERT_EQ(pieces.size(), 1u);
    ellipseTestExpectParams(*pieces[0], 1.0, 1.0 + kEllipseTestTwoPi);
    EXPECT_TRUE(pieces[0]->isClosed());

    ASSERT_EQ(ellipse.getSplitCurves(ellipseTestArray<double>({1.0, 2.0}), curves), Tavo::eOk);
    pieces = ellipseTestTake(curves);
    ASSERT_EQ(pieces.size(), 2u);
    ellipseTestExpectParams(*pieces[0], 1.0, 2.0);
    // The last piece runs across the old seam at two pi back to the first cut, so its end is given
    // one turn up.
    ellipseTestExpectParams(*pieces[1], 2.0, 1.0 + kEllipseTestTwoPi);

    ASSERT_EQ(ellipse.setEndParam(kEllipseTestPi), Tavo::eOk);
    ASSERT_EQ(ellipse.getSplitCurves(ellipseTestArray<double>({kEllipseTestPi / 2}), curves),
              Tavo::eOk);
    pieces = ellipseTestTake(curves);
    ASSERT_EQ(pieces.size(), 2u);
    ellipseTestExpectParams(*pieces[0], 0.0, kEllipseTestPi / 2);
    ellipseTestExpectParams(*pieces[1], kEllipseTestPi / 2, kEllipseTestPi);
    // A cut at the arc's own start yields the whole arc and no empty piece in front of it.
    ASSERT_EQ(ellipse.getSplitCurves(ellipseTestArray<double>({0.0}), curves), Tavo::eOk);
    pieces = ellipseTestTake(curves);
    ASSERT_EQ(pieces.size(), 1u);
    ellipseTestExpectParams(*pieces[0], 0.0, kEllipseTestPi);
    // A point off the arc refuses the whole split.
    EXPECT_EQ(
            ellipse.getSplitCurves(ellipseTestArray<KtGePoint3d>({KtGePoint3d(0, -1, 0)}), curves),
            Tavo::eInvalidInput);
    EXPECT_EQ(curves.length(), 0);
}

TEST_F(KtDbEllipseTest, DraggingAnAxisEndPastTheOtherAxisExchangesThem)
{
    KtArray<KtGePoint3d> grips;
    KtArray<int> modes;
    KtArray<int> ids;
    ASSERT_EQ(ellipse.getGripPoints(grips, modes, ids), Tavo::eOk);
    ASSERT_EQ(grips.length(), 5);
    ellipseTestExpectPoint(grips[1], KtGePoint3d(0, 1, 0));
    // Grip 0 sits at (2, 0, 0), and the move takes it to 0.5 from the centre. That is shorter than
    // the other radius of 1, so the y axis becomes the major one; otherwise the ratio would be 2.
    ASSERT_EQ(ellipse.moveGripPointsAt(ellipseTestArray<int>({0}), KtGeVector3d(-1.5, 0, 0)),
              Tavo::eOk);
    EXPECT_TRUE(ellipse.majorAxis().isEqualTo(KtGeVector3d(0, 1, 0)));
    EXPECT_NEAR(ellipse.minorAxis().length(), 0.5, 1e-12);
    EXPECT_EQ(ellipse.moveGripPointsAt(KtArray<int>(), KtGeVector3d(1, 0, 0)), Tavo::eInvalidInput);
    // Moving two grips together shifts the whole ellipse by the offset and does not reshape it.
    ASSERT_EQ(ellipse.moveGripPointsAt(ellipseTestArray<int>({1, 2}), KtGeVector3d(1, 1, 0)),
              Tavo::eOk);
    EXPECT_TRUE(ellipse.center().isEqualTo(KtGePoint3d(1, 1, 0)));
}

TEST(KtDbEllipseFitTest, ThreePointsAboutACentreGiveTheEllipseOrACircularFallback)
{
    ellipseTestStartRuntime();
    const double h = std::sqrt(0.5);
    const KtGeMatrix3d identity;
    for (const bool reversed : {false, true}) {
        KtDbEllipse fitted;
        // Element 0 is the centre and the other three lie on the curve. The middle one, (sqrt 2,
        // h), is the point at parameter pi/4 for radii 2 and 1.
        KtGePoint3d points[4] = {KtGePoint3d(0, 0, 0), KtGePoint3d(2, 0, 0),
                                 KtGePoint3d(std::sqrt(2.0), h, 0), KtGePoint3d(0, 1, 0)};
        // With first and last exchanged the points run clockwise about the normal. The fit must
        // still give an arc that runs counter-clockwise from (2, 0, 0) to (0, 1, 0).
        if (reversed)
            std::swap(points[1], points[3]);
        auto *imp = static_cast<KtDbEllipseImp *>(KtDbSystemInternals::getImpObject(&fitted));
        setEllipticarcProp(points, KtGeVector3d(0, 0, 1), 0.0, identity, imp, false);
        EXPECT_NEAR(fitted.majorAxis().length(), 2.0, 1e-9) << reversed;
        EXPECT_NEAR(fitted.radiusRatio(), 0.5, 1e-9) << reversed;
        KtGePoint3d start;
        KtGePoint3d end;
        ASSERT_EQ(fitted.getStartPoint(start), Tavo::eOk);
        ASSERT_EQ(fitted.getEndPoint(end), Tavo::eOk);
        ellipseTestExpectPoint(start, KtGePoint3d(2, 0, 0));
        ellipseTestExpectPoint(end, KtGePoint3d(0, 1, 0));
    }
    // A half ellipse makes the system singular: the circle through the points replaces it.
    KtDbEllipse fallback;
    // The two outer points lie opposite each other about the centre, so they put the same
    // condition on an ellipse centred there, and the three points no longer settle its shape.
    KtGePoint3d half[4] = {KtGePoint3d(0, 0, 0), KtGePoint3d(2, 0, 0), KtGePoint3d(0, 1, 0),
                           KtGePoint3d(-2, 0, 0)};
    double x[4] = {1.5, 6.5, -1.5, 7.0};
    // A result of 0 is how the solver reports that it found no solution.
    EXPECT_EQ(rnewtns(half, 1000, 4, x), 0);
    auto *imp = static_cast<KtDbEllipseImp *>(KtDbSystemInternals::getImpObject(&fallback));
    setEllipticarcProp(half, KtGeVector3d(0, 0, 1), 0.0, identity, imp, false);
    // The circle through (2, 0), (0, 1) and (-2, 0) has its centre at (0, -1.5) and radius 2.5: 1
    // + 1.5 = 2.5, and sqrt(4 + 2.25) = 2.5. The given centre is dropped.
    EXPECT_TRUE(fallback.center().isEqualTo(KtGePoint3d(0, -1.5, 0)));
    EXPECT_NEAR(fallback.majorAxis().length(), 2.5, 1e-9);
    EXPECT_EQ(fallback.radiusRatio(), 1.0);
    // With keep-on-failure nothing changes.
    KtDbEllipse kept;
    imp = static_cast<KtDbEllipseImp *>(KtDbSystemInternals::getImpObject(&kept));
    setEllipticarcProp(half, KtGeVector3d(0, 0, 1), 0.0, identity, imp, true);
    EXPECT_TRUE(kept.majorAxis().isEqualTo(KtGeVector3d(1, 0, 0)));
}

TEST_F(KtDbEllipseTest, DraggingAnArcGripRefitsItThroughTheMovedPoint)
{
    // Quarter arc of a = 2, b = 1 in a plane at z = 3 with normal +z.
    KtDbEllipse arc(KtGePoint3d(0, 0, 3), KtGeVector3d(0, 0, 1), KtGeVector3d(2, 0, 0), 0.5, 0.0,
                    kEllipseTestPi / 2);
    KtArray<KtGePoint3d> grips;
    KtArray<int> modes;
    KtArray<int> ids;
    ASSERT_EQ(arc.getGripPoints(grips, modes, ids), Tavo::eOk);
    ASSERT_EQ(grips.length(), 4);
    // Grip 3 is the arc's end, moved from (0, 1, 3) to (0, 2, 3). Start, middle point and centre
    // are held while the ellipse is fitted again.
    ASSERT_EQ(arc.moveGripPointsAt(ellipseTestArray<int>({3}), KtGeVector3d(0, 1, 0)), Tavo::eOk);
    KtGePoint3d start;
    KtGePoint3d end;
    ASSERT_EQ(arc.getStartPoint(start), Tavo::eOk);
    ASSERT_EQ(arc.getEndPoint(end), Tavo::eOk);
    ellipseTestExpectPoint(start, KtGePoint3d(2, 0, 3));
    ellipseTestExpectPoint(end, KtGePoint3d(0, 2, 3));
    EXPECT_TRUE(arc.center().isEqualTo(KtGePoint3d(0, 0, 3)));
    double param = 0.0;
    EXPECT_EQ(arc.getParamAtPoint(grips[2], param), Tavo::eOk); // still through the middle

    // Dropping the start grip onto the centre moves the centre between start and end first.
    KtDbEllipse other(KtGePoint3d(0, 0, 0), KtGeVector3d(0, 0, 1), KtGeVector3d(2, 0, 0), 0.5, 0.0,
                      kEllipseTestPi / 2);
    ASSERT_EQ(other.moveGripPointsAt(ellipseTestArray<int>({1}), KtGeVector3d(-2, 0, 0)),
              Tavo::eOk);
    EXPECT_FALSE(other.center().isEqualTo(KtGePoint3d(0, 0, 0)));
}

TEST_F(KtDbEllipseTest, SnapsDependOnWhetherTheEllipseIsFull)
{
    const KtGeMatrix3d view;

    // The arc runs from 45 to 135 degrees in parameter, so of the four quadrant points just (0, 1,
    // 0) is on it. End and middle snaps need an open arc. Tangent succeeds for both shapes but
    // yields no point.
    const struct
    {
        KtDb::OsnapMode mode;
        int full;
        int arc;
    } cases[] = {{KtDb::kOsModeEnd, 0, 2},  {KtDb::kOsModeMid, 0, 1},  {KtDb::kOsModeCen, 1, 1},
                 {KtDb::kOsModeQuad, 4, 1}, {KtDb::kOsModeNear, 1, 1}, {KtDb::kOsModeTan, 0, 0}};

    KtDbEllipse arc(KtGePoint3d(0, 0, 0), KtGeVector3d(0, 0, 1), KtGeVector3d(2, 0, 0), 0.5,
                    kEllipseTestPi / 4, 3 * kEllipseTestPi / 4);
    for (const auto &c : cases) {
        KtArray<KtGePoint3d> fullPoints;
        KtArray<KtGePoint3d> arcPoints;
        ASSERT_EQ(ellipse.getOsnapPoints(c.mode, 0, KtGePoint3d(0, 3, 0), KtGePoint3d(), view,
                                         fullPoints),
                  Tavo::eOk);
        ASSERT_EQ(
                arc.getOsnapPoints(c.mode, 0, KtGePoint3d(0, 3, 0), KtGePoint3d(), view, arcPoints),
                Tavo::eOk);
        EXPECT_EQ(fullPoints.length(), c.full) << c.mode;
        EXPECT_EQ(arcPoints.length(), c.arc) << c.mode;
        // The pick point (0, 3, 0) lies straight above the arc's top, so the near snap and the one
        // quadrant snap meet in the same point.
        if (c.mode == KtDb::kOsModeQuad || c.mode == KtDb::kOsModeNear)
            ellipseTestExpectPoint(arcPoints[0], KtGePoint3d(0, 1, 0));
    }
}

TEST_F(KtDbEllipseTest, TransformationAcceptsNonUniformScaling)
{
    KtGeMatrix3d stretch;
    stretch.setToScaling(3.0); // uniform first: the ratio stays
    ASSERT_EQ(ellipse.transformBy(stretch), Tavo::eOk);
    EXPECT_NEAR(ellipse.majorAxis().length(), 6.0, 1e-12);
    EXPECT_NEAR(ellipse.radiusRatio(), 0.5, 1e-12);
    KtGeMatrix3d squash;
    // The radii are now 6 and 3. Stretching y by ten makes them 6 and 30, so the axes are
    // exchanged and the ratio is 6/30 = 0.2, which keeps it from exceeding 1.
    squash.entry[1][1] = 10.0; // the minor axis becomes the longer one
    ASSERT_EQ(ellipse.transformBy(squash), Tavo::eOk);
    EXPECT_NEAR(ellipse.majorAxis().length(), 30.0, 1e-9);
    EXPECT_NEAR(ellipse.radiusRatio(), 0.2, 1e-12);
    KtGeMatrix3d collapse;
    collapse.entry[0][0] = collapse.entry[1][1] = collapse.entry[2][2] = 0.0;
    EXPECT_EQ(ellipse.transformBy(collapse), Tavo::eInvalidInput);
}

/// An extension that records what the ellipse hands it.
class EllipseTestCurvePE : public KtDbEllipseCurvePE
{
public:
    using KtDbEllipseCurvePE::extend;

    Tavo::ErrorStatus getOffsetCurves(const KtDbCurve *curve, double distance,
                                      KtArray<void *> &) const override
    {
        lastCurve = curve;
        lastValue = distance;
        return Tavo::eOk;
    }

    // Replaces the form that takes a value. Declaring any extend here would hide the base's other
    // overloads, so the using-declaration keeps the form that takes a point visible in this class.
    Tavo::ErrorStatus extend(KtDbCurve *curve, double value) const override
    {
        lastCurve = curve;
        lastValue = value;
        return Tavo::eOk;
    }

    // The extension methods are const, so the recorded arguments have to be mutable.
    mutable const KtDbCurve *lastCurve = nullptr;
    mutable double lastValue = 0.0;
};

TEST_F(KtDbEllipseTest, OffsetAndExtendGoThroughTheAttachedExtensionOnly)
{
    // The module attaches the real extensions at start-up; start from detached ones.
    KtDbCurvePE::removeExtensions();
    KtArray<void *> curves;
    EXPECT_EQ(ellipse.getOffsetCurves(1.0, curves), Tavo::eNotApplicable);
    EXPECT_EQ(ellipse.extend(1.0), Tavo::eNotApplicable);
    EXPECT_EQ(ellipse.extend(true, KtGePoint3d(2, 0, 0)), Tavo::eNotApplicable);

    // The real extension registers later; a fake one stands in for it here.
    KtDbCurvePE::rxInit();
    // The base extension class is registered before the derived one, and the hierarchy is rebuilt
    // before the descriptors are asked about their relation.
    KtDbEllipseCurvePE::rxInit();
    ktrxBuildClassHierarchy();
    ASSERT_TRUE(KtDbEllipseCurvePE::desc()->isDerivedFrom(KtDbCurvePE::desc()));
    EllipseTestCurvePE extension;
    // The class descriptor outlives this test while the extension is a local object, so it has to
    // be detached again before the test ends.
    KtDbEllipse::desc()->addX(KtDbEllipseCurvePE::desc(), &extension);
    EXPECT_EQ(ellipse.getOffsetCurves(0.25, curves), Tavo::eOk);
    EXPECT_EQ(extension.lastCurve, &ellipse);
    EXPECT_EQ(extension.lastValue, 0.25);
    EXPECT_EQ(ellipse.extend(1.5), Tavo::eOk);
    EXPECT_EQ(extension.lastValue, 1.5);
    // The inherited extend by point is the real one: an end moved onto the start is refused.
    EXPECT_EQ(ellipse.extend(false, KtGePoint3d(2, 0, 0)), Tavo::eDegenerateGeometry);
    KtDbEllipse::desc()->delX(KtDbEllipseCurvePE::desc());
    EXPECT_EQ(ellipse.getOffsetCurves(1.0, curves), Tavo::eNotApplicable);
    // The detached extensions belong to the whole process; tests that run later expect them
    // attached.
    KtDbCurvePE::addExtensions();
}

TEST_F(KtDbEllipseTest, DwgFieldsRoundTripAndMendANormalAlongZ)
{
    ASSERT_EQ(ellipse.set(KtGePoint3d(1, 2, 3), KtGeVector3d(0, 0, -1), KtGeVector3d(0, 4, 0), 0.25,
                          0.5, 2.0),
              Tavo::eOk);
    const auto version = static_cast<KtDb::KtDbDwgVersion>(27);
    EllipseTestFiler filer(version);
    ASSERT_EQ(ellipse.dwgOutFields(&filer), Tavo::eOk);
    filer.rewind();
    KtDbEllipse back;
    ASSERT_EQ(back.dwgInFields(&filer), Tavo::eOk);
    EXPECT_TRUE(back.center().isEqualTo(KtGePoint3d(1, 2, 3)));
    EXPECT_TRUE(back.majorAxis().isEqualTo(KtGeVector3d(0, 4, 0)));
    EXPECT_TRUE(back.normal().isEqualTo(KtGeVector3d(0, 0, -1)));
    EXPECT_EQ(back.radiusRatio(), 0.25);
    double s = 0.0;
    double e = 0.0;
    // The expected parameters are taken from the ellipse that was written, so this compares the
    // two entities and not the literals given to set.
    ASSERT_EQ(ellipse.getStartParam(s), Tavo::eOk);
    ASSERT_EQ(ellipse.getEndParam(e), Tavo::eOk);
    ellipseTestExpectParams(back, s, e);

    // A normal read as (0, 0, 0) is taken as (0, 0, -1); a record set refuses keeps the old one.
    EllipseTestFiler raw(version);
    // A plain curve writes the fields common to entities, so the ellipse fields written by hand
    // follow at the place where the reader looks for them: centre, major axis, normal, ratio,
    // start and end.
    KtDbCurve entityPart;
    ASSERT_EQ(entityPart.dwgOutFields(&raw), Tavo::eOk);
    (void)raw.writePoint3d(KtGePoint3d(0, 0, 0));
    (void)raw.writeVector3d(KtGeVector3d(3, 0, 0));
    (void)raw.writeVector3d(KtGeVector3d(0, 0, 0));
    (void)raw.writeDouble(0.5);
    (void)raw.writeDouble(0.0);
    (void)raw.writeDouble(kEllipseTestTwoPi);
    raw.rewind();
    KtDbEllipse mended;
    ASSERT_EQ(mended.dwgInFields(&raw), Tavo::eOk);
    EXPECT_TRUE(mended.normal().isEqualTo(KtGeVector3d(0, 0, -1)));
    EXPECT_TRUE(mended.majorAxis().isEqualTo(KtGeVector3d(3, 0, 0)));
}

TEST_F(KtDbEllipseTest, SavingToAnOldVersionKeepsTheEllipseInTheDrawing)
{
    KtDbObject *replacement = nullptr;
    KtDbObjectId replacementId;
    bool exchange = false;
    // Success without a replacement object means the ellipse itself stays; it must be neither
    // erased nor altered by the call.
    EXPECT_EQ(ellipse.decomposeForSave(KtDb::kDwgAC1009, replacement, replacementId, exchange),
              Tavo::eOk);
    EXPECT_EQ(replacement, nullptr);
    EXPECT_FALSE(ellipse.isErased());
    EXPECT_TRUE(ellipse.majorAxis().isEqualTo(KtGeVector3d(2, 0, 0)));
    KtArray<KtRxObject *> pieces;
    EXPECT_EQ(ellipse.explode(pieces), Tavo::eCannotExplodeEntity);
}

} // namespace

namespace {

/// The groups of one ELLIPSE record after the entity's own, read into ellipse.
Tavo::ErrorStatus ellipseTestReadDxf(KtDbEllipse &ellipse, const std::string &groups)
{
    KtDbDatabase db(false, true);
    // The record opens with the handle, the entity subclass marker and the layer, so that the base
    // class finds its groups before those of the ellipse.
    PvEntityDxfGroups record(&db, "5\n2A\n100\nAcDbEntity\n8\n0\n" + groups);
    // Reading stops at each subclass marker, which lets the entity part end before the ellipse
    // groups begin.
    record.filer->haltAtClassBoundries(true);
    return ellipse.dxfInFields(record.filer.get());
}

TEST_F(KtDbEllipseTest, DxfRecordsWithAnOutOfRangeRatioOrNoSubclassAreNotTaken)
{
    // Groups 10, 20 and 30 give the centre (1, 2, 0); 11, 21 and 31 give the major axis as a
    // vector from it, (4, 0, 0).
    const std::string axes = "10\n1\n20\n2\n30\n0\n11\n4\n21\n0\n31\n0\n";
    KtDbEllipse read;
    ASSERT_EQ(ellipseTestReadDxf(read, "100\nAcDbEllipse\n" + axes + "40\n0.5\n41\n1.0\n42\n2.0\n"),
              Tavo::eOk);
    EXPECT_TRUE(read.center().isEqualTo(KtGePoint3d(1, 2, 0)));
    EXPECT_TRUE(read.majorAxis().isEqualTo(KtGeVector3d(4, 0, 0)));
    ellipseTestExpectParams(read, 1.0, 2.0);

    KtDbEllipse refused;
    // The ratio exceeds 1 by 2e-10, which is refused, whereas the 5e-11 of the next record passes
    // the reader's check. There the geometry is still not taken, so the axis remains (1, 0, 0).
    EXPECT_EQ(ellipseTestReadDxf(refused, "100\nAcDbEllipse\n" + axes
                                                  + "40\n1.0000000002\n41\n1.0\n42\n2.0\n"),
              Tavo::eInvalidInput);
    EXPECT_TRUE(refused.majorAxis().isEqualTo(KtGeVector3d(1, 0, 0)));
    // Within the reader's own margin but above 1: the geometry stays, the parameters are taken.
    KtDbEllipse margin;
    EXPECT_EQ(ellipseTestReadDxf(margin, "100\nAcDbEllipse\n" + axes
                                                 + "40\n1.00000000005\n41\n1.0\n42\n2.0\n"),
              Tavo::eOk);
    EXPECT_TRUE(margin.majorAxis().isEqualTo(KtGeVector3d(1, 0, 0)));
    ellipseTestExpectParams(margin, 1.0, 2.0);

    KtDbEllipse unmarked;
    // Without the ellipse marker the groups are passed over, yet the read reports success; the
    // centre left at the origin shows that nothing was taken.
    EXPECT_EQ(ellipseTestReadDxf(unmarked, axes + "40\n0.5\n41\n1.0\n42\n2.0\n"), Tavo::eOk);
    EXPECT_TRUE(unmarked.center().isEqualTo(KtGePoint3d(0, 0, 0)));
}

TEST_F(KtDbEllipseTest, AuditReportsACollapsedMinorAxis)
{
    // Outside a database the entity base finds errors of its own: count the ellipse's on top.
    KtDbEllipse sound;
    KtDbAuditInfo base;
    const Tavo::ErrorStatus baseStatus = sound.audit(&base);
    EXPECT_NE(baseStatus, Tavo::eUnrecoverableErrors);

    KtGeMatrix3d flatten;
    flatten.entry[1][1] = 0.0; // the minor axis collapses; the ratio becomes 0
    // Flattening a single axis is accepted, unlike the matrix that reduces everything to a point,
    // and this is how an ellipse with ratio 0 comes about.
    ASSERT_EQ(ellipse.transformBy(flatten), Tavo::eOk);
    KtDbAuditInfo info;
    info.setFixErrors(false);
    EXPECT_EQ(ellipse.audit(&info), Tavo::eLeftErrorsUnfixed);
    EXPECT_EQ(info.numErrors(), base.numErrors() + 1);
    KtDbAuditInfo fixing;
    fixing.setFixErrors(true);
    KtDbAuditInfo fixingBase;
    // The base count is taken again with fixing switched on, so that both sides of the comparison
    // below ran in the same mode.
    fixingBase.setFixErrors(true);
    (void)KtDbEllipse().audit(&fixingBase);
    // The collapsed axis is counted as one fix more than the base's, although the status calls the
    // errors unrecoverable.
    EXPECT_EQ(ellipse.audit(&fixing), Tavo::eUnrecoverableErrors);
    EXPECT_EQ(fixing.numFixes(), fixingBase.numFixes() + 1);
}

/// A host that keeps what LIST shows.
class EllipseTestListHost : public PvDbTestHost
{
public:
    Tavo::ErrorStatus displayString(const wchar_t *text, int length) override
    {
        // The text comes with its length, so the append does not depend on a terminating null.
        shown.append(text, static_cast<std::size_t>(length));
        return Tavo::eOk;
    }

    bool shows(const wchar_t *label) const { return shown.find(label) != std::wstring::npos; }

    std::wstring shown;
};

TEST_F(KtDbEllipseTest, ListShowsTheEndsOnlyForAnArc)
{
    // The services pointer is process-wide and this host is local, so it is reset to null at the
    // end of the test.
    EllipseTestListHost host;
    (void)ktdbSetHostApplicationServices(&host);
    ellipse.list();
    EXPECT_TRUE(host.shows(L"Center point:"));
    EXPECT_TRUE(host.shows(L"Minor Axis vector:"));
    EXPECT_TRUE(host.shows(L"Major/Minor axis ratio:"));
    EXPECT_TRUE(host.shows(L"Elliptical Arc Length:"));
    EXPECT_FALSE(host.shows(L"Start Point:"));
    EXPECT_FALSE(host.shows(L"End angle:"));
    // Emptied so that the labels found next can only come from the second listing.
    host.shown.clear();
    ASSERT_EQ(ellipse.setEndParam(kEllipseTestPi), Tavo::eOk);
    ellipse.list();
    EXPECT_TRUE(host.shows(L"Start Point:"));
    EXPECT_TRUE(host.shows(L"End angle:"));
    (void)ktdbSetHostApplicationServices(nullptr);
}

/// A vectoriser that keeps the polylines it is given.
class EllipseTestVectorizer : public KtGiBaseVectorizer
{
public:
    double deviation(KtGiDeviationType, const KtGePoint3d &) const override { return 1e-3; }

    bool polyline(std::uint32_t count, const KtGePoint3d *points, const KtGeVector3d *normal,
                  std::int64_t marker) const override
    {
        // Each call replaces the stored points, so the recorder holds the last polyline. The
        // test's checks on both ends therefore hold only if one polyline spans the whole arc.
        drawn.assign(points, points + count);
        // A null normal is recorded as the zero vector, which the test can tell apart from the
        // expected (0, 0, 1).
        drawnNormal = normal ? *normal : KtGeVector3d(0, 0, 0);
        drawnMarker = marker;
        return true;
    }

    mutable std::vector<KtGePoint3d> drawn;
    mutable KtGeVector3d drawnNormal;
    mutable std::int64_t drawnMarker = 0;
};

TEST_F(KtDbEllipseTest, WorldDrawIsOnePolylineAlongTheArc)
{
    ASSERT_EQ(ellipse.setEndParam(kEllipseTestPi / 2), Tavo::eOk);
    EllipseTestVectorizer vectorizer;
    EXPECT_TRUE(ellipse.worldDraw(&vectorizer));
    ASSERT_GT(vectorizer.drawn.size(), 4u);
    ellipseTestExpectPoint(vectorizer.drawn.front(), KtGePoint3d(2, 0, 0));
    ellipseTestExpectPoint(vectorizer.drawn.back(), KtGePoint3d(0, 1, 0));
    // Each vertex has to satisfy x²/4 + y² = 1; the allowed deviation of 1e-3 applies to the
    // chords between the vertices, not to the vertices.
    for (const KtGePoint3d &p : vectorizer.drawn)
        EXPECT_NEAR(p.x * p.x / 4 + p.y * p.y, 1.0, 1e-9);
    EXPECT_TRUE(vectorizer.drawnNormal.isEqualTo(KtGeVector3d(0, 0, 1)));
    EXPECT_EQ(vectorizer.drawnMarker, -1);
}

} // namespace
