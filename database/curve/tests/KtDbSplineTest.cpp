// The spline: closing, planarity, LIST, grips, splitting, and its DWG and DXF filing with the
// flags older DWG files carry in extended data.

#include "KtDbSpline.h"

#include "KtDbAuditInfo.h"
#include "KtDbDwgFilerBase.h"
#include "KtDbMemoryBlockBuffer.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSplineImp.h"
#include "KtDbSystemInternals.h"
#include "KtGeCurve3d.h"
#include "KtGeInterval.h"
#include "KtGeMatrix3d.h"
#include "KtGeNurbCurve3d.h"
#include "KtGePlane.h"
#include "KtGeTol.h"
#include "KtGiBaseVectorizer.h"
#include "KtRxModuleGlobal.h"
#include "PvDbDxfFilerStub.h"
#include "PvDbTestHost.h"
#include "PvDbXDataTestSupport.h"
#include "PvDwgFileStreamFiler.h"
#include "PvEntityTestSupport.h"
#include "PvFlatMemBuf.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Repeated calls are expected, one from each test's SetUp: the runtime starts just when no module
// global exists yet, and the predefined classes are registered after it.
void splineTestStartRuntime()
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
}

// Gives read access to the implementation object behind the spline. Tests that change flags or
// parameterisation make the same cast without const.
const KtDbSplineImp *splineTestImp(const KtDbSpline &spline)
{
    return static_cast<const KtDbSplineImp *>(KtDbSystemInternals::getImpObject(&spline));
}

KtArray<KtGePoint3d> splineTestPoints(std::initializer_list<KtGePoint3d> points)
{
    KtArray<KtGePoint3d> array;
    for (const KtGePoint3d &p : points)
        array.append(p);
    return array;
}

KtArray<double> splineTestDoubles(std::initializer_list<double> values)
{
    KtArray<double> array;
    for (double v : values)
        array.append(v);
    return array;
}

/// A memory DWG filer of the given version. Int32 values equal to a key of replace are
/// written as the mapped value, to make records whose counts lie.
class SplineTestFiler : public KtDbDwgFilerBase<KtDbMemoryBlockBuffer>
{
public:
    explicit SplineTestFiler(KtDb::KtDbDwgVersion version) : m_version(version) {}

    // The filer presents itself as a file filer, not as one for copying or undo.
    int filerType() const override { return KtDb::kFileFiler; }

    Tavo::ErrorStatus dwgVersion(KtDb::KtDbDwgVersion &version,
                                 KtDb::MaintenanceReleaseVersion &release) const override
    {
        // One filer object is used for writing and then for reading, so both directions see the
        // same version.
        version = m_version;
        release = KtDb::kMaintenanceReleaseCurrent;
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writeInt32(int value) override
    {
        // The swap goes by value, not by position: with 11 mapped to -1, every Int32 of 11 in the
        // record is written as -1. A key should therefore be a number that stands for nothing but
        // the count under test.
        const auto swap = replace.find(value);
        return KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::writeInt32(
                swap == replace.end() ? value : swap->second);
    }

    // Needed between dwgOutFields and dwgInFields, since writing leaves the position at the end of
    // the record.
    void rewind() { (void)buffer().setPosition(0); }

    std::map<int, int> replace;

private:
    KtDb::KtDbDwgVersion m_version;
};

/// Keeps what LIST shows.
class SplineListHost : public PvDbTestHost
{
public:
    Tavo::ErrorStatus displayString(const wchar_t *text, int length) override
    {
        // The length bounds the copy, so no terminating null is needed. Pieces are joined, which
        // lets a test search for text that was shown in several calls.
        shown.append(text, static_cast<std::size_t>(length));
        return Tavo::eOk;
    }

    std::wstring shown;
};

/// A cubic through five points in the plane z = 0, tangents left to the fit.
KtDbSpline *splineTestFitSpline()
{
    return new KtDbSpline(
            splineTestPoints({KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0), KtGePoint3d(2, 0, 0),
                              KtGePoint3d(3, 1, 0), KtGePoint3d(4, 0, 0)}));
}

/// A rational cubic by control points: seven points, eleven knots.
KtDbSpline *splineTestControlSpline()
{
    // The counts have to agree: seven points plus degree three plus one makes eleven knots, with
    // one weight per point. Four equal knots at each end make the curve start at the first control
    // point and finish at the last, over the range 0 to 4. The z values 1 and 2 keep it out of any
    // single plane. The caller owns the result.
    return new KtDbSpline(
            3, true, false, false,
            splineTestPoints({KtGePoint3d(0, 0, 0), KtGePoint3d(1, 2, 0), KtGePoint3d(2, -1, 1),
                              KtGePoint3d(3, 2, 0), KtGePoint3d(4, 0, 2), KtGePoint3d(5, 1, 0),
                              KtGePoint3d(6, 0, 0)}),
            splineTestDoubles({0, 0, 0, 0, 1, 2, 3, 4, 4, 4, 4}),
            splineTestDoubles({1, 0.5, 2, 1, 1.5, 1, 1}), 1e-10, 1e-9);
}

// Starts the runtime before each test, so that splines can be built in the test bodies.
class KtDbSplineTest : public ::testing::Test
{
protected:
    void SetUp() override { splineTestStartRuntime(); }
};

TEST_F(KtDbSplineTest, DefaultSplineIsACubicThroughTwoPointsAndPlanarWithAZeroNormal)
{
    KtDbSpline spline;
    EXPECT_EQ(spline.degree(), 3);
    ASSERT_EQ(spline.numFitPoints(), 2);
    KtGePoint3d end;
    EXPECT_EQ(spline.getFitPointAt(1, end), Tavo::eOk);
    EXPECT_TRUE(end.isEqualTo(KtGePoint3d(1, 0, 0)));
    KtGeVector3d start;
    KtGeVector3d finish;
    EXPECT_EQ(spline.getFitTangents(start, finish), Tavo::eOk);
    EXPECT_TRUE(start.isEqualTo(KtGeVector3d(1, 0, 0)));
    EXPECT_TRUE(spline.isPlanar());
    // The default spline reports itself planar while its normal is still zero, so isPlanar alone
    // does not promise a usable normal.
    EXPECT_TRUE(spline.getNormal().isEqualTo(KtGeVector3d(0, 0, 0)));
}

TEST_F(KtDbSplineTest, MergingIsRefusedAndLeavesBothSplinesAlone)
{
    KtDbSpline spline;
    KtArray<KtGePoint3d> fit;
    fit.append(KtGePoint3d(1, 0, 0));
    fit.append(KtGePoint3d(2, 1, 0));
    fit.append(KtGePoint3d(3, 0, 0));
    KtDbSpline other(fit, 3, 0.0);
    auto *imp = static_cast<KtDbSplineImp *>(KtDbSystemInternals::getImpObject(&spline));
    // The refusal has to leave both sides untouched: the default spline still has its two fit
    // points and the other its three.
    EXPECT_EQ(imp->mergeWith(splineTestImp(other)), Tavo::eNotImplementedYet);
    EXPECT_EQ(spline.numFitPoints(), 2);
    EXPECT_EQ(other.numFitPoints(), 3);
}

// For points that come out of curve evaluation, where the last digits may differ from the exact
// coordinates. The point tolerance is the one value changed.
KtGeTol splineTestLoose()
{
    KtGeTol tol;
    tol.setPointTol(1e-9);
    return tol;
}

/// A quadratic arch from (0,0,1) over (1,1,1) to (2,0,1), by control points only.
std::unique_ptr<KtDbSpline> splineTestArch()
{
    // Three points and degree two need six knots. At parameter 0.5 the control points weigh 1/4,
    // 1/2 and 1/4, so y is 0.5 * 2 = 1 and the apex is (1, 1, 1), below the middle control point.
    return std::make_unique<KtDbSpline>(
            2, false, false, false,
            splineTestPoints({KtGePoint3d(0, 0, 1), KtGePoint3d(1, 2, 1), KtGePoint3d(2, 0, 1)}),
            splineTestDoubles({0, 0, 0, 1, 1, 1}), KtArray<double>());
}

TEST_F(KtDbSplineTest, ObjectSnapsByMode)
{
    const std::unique_ptr<KtDbSpline> arch = splineTestArch();

    struct Case
    {
        KtDb::OsnapMode mode;
        Tavo::ErrorStatus status;
        std::vector<KtGePoint3d> points;
    };

    // Two kinds of empty result are told apart: perpendicular and tangent snaps are refused with
    // eNotImplementedYet, while the node snap succeeds and finds nothing on this arch.
    const Case cases[] = {
            {KtDb::kOsModeEnd, Tavo::eOk, {KtGePoint3d(0, 0, 1), KtGePoint3d(2, 0, 1)}},
            {KtDb::kOsModeMid, Tavo::eOk, {KtGePoint3d(1, 1, 1)}},
            {KtDb::kOsModePerp, Tavo::eNotImplementedYet, {}},
            {KtDb::kOsModeTan, Tavo::eNotImplementedYet, {}},
            {KtDb::kOsModeNear, Tavo::eOk, {KtGePoint3d(1, 1, 1)}},
            {KtDb::kOsModeNode, Tavo::eOk, {}},
    };
    // Seen from above, a pick high over the apex lands on it.
    const KtGePoint3d pick(1, 1, 9);
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        KtArray<KtGePoint3d> snaps;
        EXPECT_EQ(arch->getOsnapPoints(c.mode, 0, pick, pick, KtGeMatrix3d(), snaps), c.status);
        // The length has to match before the loop, because i indexes the expected points as well.
        ASSERT_EQ(snaps.length(), static_cast<int>(c.points.size()));
        for (int i = 0; i < snaps.length(); ++i)
            EXPECT_TRUE(
                    snaps[i].isEqualTo(c.points[static_cast<std::size_t>(i)], splineTestLoose()))
                    << snaps[i].x << "," << snaps[i].y << "," << snaps[i].z;
    }

    // A closed spline has one end snap only.
    const KtDbSpline circle(KtGePoint3d(0, 0, 0), KtGeVector3d(0, 0, 1), KtGeVector3d(1, 0, 0),
                            1.0);
    KtArray<KtGePoint3d> ends;
    EXPECT_EQ(circle.getOsnapPoints(KtDb::kOsModeEnd, 0, pick, pick, KtGeMatrix3d(), ends),
              Tavo::eOk);
    // Start and end of the full circle are the same point, so it is reported once.
    EXPECT_EQ(ends.length(), 1);
}

TEST_F(KtDbSplineTest, ProjectionStraighteningAreaAndDegreeKeepTheShape)
{
    const std::unique_ptr<KtDbSpline> arch = splineTestArch();

    // Projected onto z = 0 along an oblique direction: the control points slide with it.
    KtDbCurve *projected = nullptr;
    const KtGePlane ground(KtGePoint3d(0, 0, 0), KtGeVector3d(0, 0, 1));
    ASSERT_EQ(arch->getProjectedCurve(ground, KtGeVector3d(1, 0, 1), projected), Tavo::eOk);
    // The projected curve is a new object that the caller has to delete. The raw pointer is kept
    // beside its owner because the failure check further down reuses it.
    std::unique_ptr<KtDbCurve> owned(projected);
    auto *flat = static_cast<KtDbSpline *>(projected);
    ASSERT_EQ(flat->numControlPoints(), 3);
    KtGePoint3d cp;
    ASSERT_EQ(flat->getControlPointAt(1, cp), Tavo::eOk);
    // The middle control point (1, 2, 1) is one unit above the plane, so it moves by minus one
    // times (1, 0, 1) and lands on (0, 2, 0).
    EXPECT_TRUE(cp.isEqualTo(KtGePoint3d(0, 2, 0))) << cp.x << "," << cp.y << "," << cp.z;
    EXPECT_EQ(flat->degree(), 2);
    // A direction within the plane gives nothing.
    projected = flat;
    EXPECT_EQ(arch->getProjectedCurve(ground, KtGeVector3d(1, 0, 0), projected),
              Tavo::eInvalidInput);
    // The pointer held the earlier projection before the call, so finding null here shows that the
    // failing call itself cleared it. The earlier curve is still held by its owner.
    EXPECT_EQ(projected, nullptr);

    // The straight spline joins the two ends.
    KtDbSpline *straight = nullptr;
    // The new spline is also the caller's to delete. It keeps the end points of the arch, (0, 0,
    // 1) and (2, 0, 1), and drops the bend between them.
    ASSERT_EQ(arch->getSpline(straight), Tavo::eOk);
    std::unique_ptr<KtDbSpline> ownedStraight(straight);
    KtGePoint3d start;
    KtGePoint3d end;
    ASSERT_EQ(straight->getStartPoint(start), Tavo::eOk);
    ASSERT_EQ(straight->getEndPoint(end), Tavo::eOk);
    EXPECT_TRUE(start.isEqualTo(KtGePoint3d(0, 0, 1)));
    EXPECT_TRUE(end.isEqualTo(KtGePoint3d(2, 0, 1)));
    EXPECT_TRUE(straight->isLinear());

    // Raising the degree keeps the curve; reversing swaps its ends.
    ASSERT_EQ(arch->elevateDegree(4), Tavo::eOk);
    // The arch itself is changed from here on, which is why the projection check that expects
    // degree two comes earlier.
    EXPECT_EQ(arch->degree(), 4);
    KtArray<KtGePoint3d> mid;
    const KtGePoint3d pick(1, 5, 1);
    ASSERT_EQ(arch->getOsnapPoints(KtDb::kOsModeMid, 0, pick, pick, KtGeMatrix3d(), mid),
              Tavo::eOk);
    // The middle of the raised curve has to be the same apex (1, 1, 1) that the quadratic had.
    // This is what shows that the shape, and not just the degree number, is right.
    ASSERT_EQ(mid.length(), 1);
    EXPECT_TRUE(mid[0].isEqualTo(KtGePoint3d(1, 1, 1), splineTestLoose()));
    ASSERT_EQ(arch->reverseCurve(), Tavo::eOk);
    ASSERT_EQ(arch->getStartPoint(start), Tavo::eOk);
    // Before the reversal the curve started at (0, 0, 1); now it starts at its former end.
    EXPECT_TRUE(start.isEqualTo(KtGePoint3d(2, 0, 1)));

    // The whole-curve area of the rational unit circle, as close as a tolerance of 1e-4 of the
    // control box's diagonal allows.
    const KtDbSpline circle(KtGePoint3d(0, 0, 0), KtGeVector3d(0, 0, 1), KtGeVector3d(1, 0, 0),
                            1.0);
    double area = 0.0;
    ASSERT_EQ(circle.getArea(area), Tavo::eOk);
    // The bound of 2e-3 is wide because the area comes from an approximation with the tolerance
    // described above, not from the exact formula.
    EXPECT_NEAR(area, 3.141592653589793, 2e-3);
}

TEST_F(KtDbSplineTest, GeometryCurveInAndOutIsACopyAndResetsThePlanarity)
{
    KtDbSpline spline;
    // The starting state matters: the spline has to be planar first, so that the later non-planar
    // answer can come from nothing but the new curve.
    ASSERT_TRUE(spline.isPlanar());
    auto *imp = static_cast<KtDbSplineImp *>(KtDbSystemInternals::getImpObject(&spline));

    // A twisted cubic leaves every plane.
    std::unique_ptr<KtDbSpline> twisted(splineTestControlSpline());
    KtGeNurbCurve3d source;
    ASSERT_EQ(splineTestImp(*twisted)->getGeSplineData(source), Tavo::eOk);
    // Replacing the geometry must also discard the old planarity answer. Without that the spline
    // would still call itself planar while holding the twisted curve's seven control points.
    ASSERT_EQ(imp->setFromGeSplineData(source), Tavo::eOk);
    EXPECT_FALSE(spline.isPlanar());
    EXPECT_EQ(spline.numControlPoints(), twisted->numControlPoints());

    KtGeCurve3d *out = nullptr;
    ASSERT_EQ(imp->getGeCurveData(out), Tavo::eOk);
    std::unique_ptr<KtGeCurve3d> owned(out);
    // The curve handed out is deleted by this test, so it must not be the one the spline keeps
    // inside; sharing it would lead to a double delete.
    ASSERT_NE(out, imp->nurbCurve3d());
    KtGePoint3d start;
    ASSERT_EQ(spline.getStartPoint(start), Tavo::eOk);
    KtGeInterval range;
    out->getInterval(range);
    // The curve's own lower bound is used instead of a fixed zero, so the check does not depend on
    // where the knots begin.
    EXPECT_TRUE(out->evalPoint(range.lowerBound()).isEqualTo(start));
}

// The first fit point is the origin and the last is (gap, 0, 0), so the gap is the distance
// between the ends. 5e-7 counts as closed and 2e-6 as open, which places the limit somewhere
// between the two.
TEST_F(KtDbSplineTest, ClosedAndPeriodicFollowTheGapBetweenTheEndFitPoints)
{
    struct Case
    {
        double gap;
        bool closed;
    };

    for (const Case &c : {Case{5e-7, true}, Case{2e-6, false}}) {
        KtDbSpline spline(splineTestPoints({KtGePoint3d(0, 0, 0), KtGePoint3d(2, 0, 0),
                                            KtGePoint3d(2, 2, 0), KtGePoint3d(c.gap, 0, 0)}));
        EXPECT_EQ(spline.isClosed(), c.closed) << c.gap;
        EXPECT_EQ(spline.isPeriodic(), c.closed) << c.gap;
    }
}

TEST_F(KtDbSplineTest, PlanarityIsComputedAfterAChange)
{
    std::unique_ptr<KtDbSpline> spline(splineTestFitSpline());
    EXPECT_TRUE(spline->getNormal().isEqualTo(KtGeVector3d(0, 0, 0))) << "not computed yet";
    (void)spline->removeFitPointAt(4);
    // The last fit point has just been removed, and this change is what triggers the computation.
    // The four points left all have z = 0 but zigzag in y, hence planar, not linear, and a normal
    // along z.
    EXPECT_TRUE(spline->isPlanar());
    EXPECT_FALSE(spline->isLinear());
    EXPECT_TRUE(spline->getNormal().isEqualTo(KtGeVector3d(0, 0, 1)));
    KtGePlane plane;
    // Preset to a different answer, so that kPlanar afterwards can have come from getPlane alone.
    KtDb::Planarity planarity = KtDb::kNonPlanar;
    EXPECT_EQ(spline->getPlane(plane, planarity), Tavo::eOk);
    EXPECT_EQ(planarity, KtDb::kPlanar);

    (void)spline->insertFitPointAt(2, KtGePoint3d(1.5, 0, 3));
    // The inserted point has z = 3 while the others stay at zero, so no plane holds them all. The
    // plane query then reports an error instead of giving a best fit.
    EXPECT_FALSE(spline->isPlanar());
    EXPECT_EQ(spline->getPlane(plane, planarity), Tavo::eNonCoplanarGeometry);

    KtDbSpline straight(
            splineTestPoints({KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0), KtGePoint3d(2, 0, 0)}));
    (void)straight.setFitTangents(KtGeVector3d(0, 0, 0), KtGeVector3d(0, 0, 0));
    (void)straight.insertFitPointAt(3, KtGePoint3d(3, 0, 0));
    // The four points all lie on the x axis, and the end tangents were set to zero beforehand.
    EXPECT_TRUE(straight.isLinear());
    EXPECT_EQ(straight.getPlane(plane, planarity), Tavo::eDegenerateGeometry);
    // Planarity is filled in even though the call returns an error: a line lies in many planes, so
    // there is no single plane to return, but the caller still learns that the spline is linear.
    EXPECT_EQ(planarity, KtDb::kLinear);
}

TEST_F(KtDbSplineTest, ListShowsThePropertiesJoinedByCommas)
{
    // The host is a local object installed as the global services. It has to be taken out again
    // right after list() and before it goes out of scope, or the global pointer would dangle.
    SplineListHost host;
    (void)ktdbSetHostApplicationServices(&host);
    std::unique_ptr<KtDbSpline> spline(splineTestFitSpline());
    spline->list();
    (void)ktdbSetHostApplicationServices(nullptr);
    // The whole joined text is searched, so the order of the five properties and the commas
    // between them are part of what is tested.
    EXPECT_NE(host.shown.find(L"Open,Non-Periodic,Non-Rational,Planar,Non-Linear"),
              std::wstring::npos)
            << std::string(host.shown.begin(), host.shown.end());
    EXPECT_NE(host.shown.find(L"Number of fit points:"), std::wstring::npos);
    EXPECT_NE(host.shown.find(L"Order:"), std::wstring::npos);
}

TEST_F(KtDbSplineTest, GripsLeaveCoincidentFitPointsAndMovingDropsThem)
{
    // Fit points 1 and 2 are the same, (1, 1, 0).
    KtDbSpline spline(splineTestPoints({KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0),
                                        KtGePoint3d(1, 1, 0), KtGePoint3d(3, 0, 0)}));
    ASSERT_EQ(spline.numFitPoints(), 4);
    KtArray<KtGePoint3d> grips;
    KtArray<int> modes;
    KtArray<int> ids;
    ASSERT_EQ(spline.getGripPoints(grips, modes, ids), Tavo::eOk);
    // The coincident pair yields a single grip, so grip numbers do not match fit point numbers
    // after it: the fit point with index 3 is behind grip 2.
    EXPECT_EQ(grips.length(), 3);
    EXPECT_EQ(spline.numFitPoints(), 4) << "a read leaves the spline as it is";

    // Grip 2 is the last fit point once the duplicate is gone.
    KtArray<int> indices;
    indices.append(2);
    ASSERT_EQ(spline.moveGripPointsAt(indices, KtGeVector3d(0, 1, 0)), Tavo::eOk);
    ASSERT_EQ(spline.numFitPoints(), 3);
    KtGePoint3d moved;
    (void)spline.getFitPointAt(2, moved);
    // With the duplicate dropped, index 2 is (3, 0, 0), and the offset takes it to (3, 1, 0).
    EXPECT_TRUE(moved.isEqualTo(KtGePoint3d(3, 1, 0)));
    // A zero offset is refused as invalid input, not accepted as a move that changes nothing.
    EXPECT_EQ(spline.moveGripPointsAt(indices, KtGeVector3d(0, 0, 0)), Tavo::eInvalidInput);
}

TEST_F(KtDbSplineTest, SplittingSkipsRepeatedParametersAndStopsPastTheEnd)
{
    // A straight line from x = 0 to x = 4 over the parameters 0 to 1, so parameter 0.5 is the
    // point (2, 0, 0).
    KtDbSpline spline(1, false, false, false,
                      splineTestPoints({KtGePoint3d(0, 0, 0), KtGePoint3d(4, 0, 0)}),
                      splineTestDoubles({0, 0, 1, 1}), KtArray<double>(), 1e-10, 1e-9);
    KtArray<void *> curves;
    // The second 0.5 would cut off a piece of no length and is skipped; 2.0 is past the end at 1
    // and adds no cut. What is left is two pieces, 0 to 0.5 and 0.5 to 1.
    ASSERT_EQ(spline.getSplitCurves(splineTestDoubles({0.5, 0.5, 2.0}), curves), Tavo::eOk);
    ASSERT_EQ(curves.length(), 2);
    // The array carries untyped pointers and deletes nothing, so each piece is given an owner at
    // once.
    std::unique_ptr<KtDbSpline> first(static_cast<KtDbSpline *>(curves[0]));
    std::unique_ptr<KtDbSpline> second(static_cast<KtDbSpline *>(curves[1]));
    KtGePoint3d end;
    KtGePoint3d start;
    EXPECT_EQ(first->getEndPoint(end), Tavo::eOk);
    EXPECT_EQ(second->getStartPoint(start), Tavo::eOk);
    EXPECT_TRUE(end.isEqualTo(KtGePoint3d(2, 0, 0)));
    EXPECT_TRUE(start.isEqualTo(KtGePoint3d(2, 0, 0)));
    KtGePoint3d p;
    // The parameter is below the start of the range, and evaluation reports that instead of
    // extending the line.
    EXPECT_EQ(spline.getPointAtParam(-0.5, p), Tavo::eInvalidInput);
}

// Each version is run with a spline defined by fit points and one defined by control points. The
// second is rational and leaves the plane, so its weights and z values are exercised as well.
TEST_F(KtDbSplineTest, DwgRoundTripKeepsFitAndControlData)
{
    for (KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1015, KtDb::kDwgAC1024, KtDb::kDwgAC1027}) {
        for (bool byFit : {true, false}) {
            std::unique_ptr<KtDbSpline> source(byFit ? splineTestFitSpline()
                                                     : splineTestControlSpline());
            // A fresh filer for each combination keeps one record from running into the next.
            SplineTestFiler filer(version);
            ASSERT_EQ(source->dwgOutFields(&filer), Tavo::eOk);
            filer.rewind();
            KtDbSpline read;
            ASSERT_EQ(read.dwgInFields(&filer), Tavo::eOk) << version << " " << byFit;
            EXPECT_EQ(read.numFitPoints(), source->numFitPoints()) << version;
            EXPECT_EQ(read.numControlPoints(), source->numControlPoints()) << version;
            EXPECT_EQ(read.isRational(), source->isRational()) << version;
            // Equal counts do not prove equal shape, so the curves are also compared at two
            // parameters.
            for (double t : {0.3, 1.7}) {
                KtGePoint3d expected;
                KtGePoint3d got;
                (void)source->getPointAtParam(t, expected);
                (void)read.getPointAtParam(t, got);
                EXPECT_TRUE(got.isEqualTo(expected)) << version << " " << byFit << " " << t;
            }
        }
    }
}

TEST_F(KtDbSplineTest, Version31RecordsChooseFitOrControlDataByParameterisation)
{
    // From version 31 the flags say whether fit data follows: any parameterisation but 15
    // (control points only) sends the fit points, and the reader keeps both values.
    struct Case
    {
        int param;
        bool carriesFit;
    };

    const Case cases[] = {{0, true}, {2, true}, {15, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.param);
        std::unique_ptr<KtDbSpline> source(splineTestFitSpline());
        auto *sourceImp =
                static_cast<KtDbSplineImp *>(KtDbSystemInternals::getImpObject(source.get()));
        // Setting the number does not by itself refit the curve; the two cases with fit data call
        // interpolateFitDataBy afterwards, so that the curve and the stored number agree before
        // the record is written.
        sourceImp->setKnotParameterization(c.param);
        // The curve of fit data follows its parameterisation, as a spline read from a file does.
        if (c.carriesFit)
            sourceImp->interpolateFitDataBy(c.param);
        SplineTestFiler filer(KtDb::kDwgAC1027);
        ASSERT_EQ(source->dwgOutFields(&filer), Tavo::eOk);
        filer.rewind();
        KtDbSpline read;
        ASSERT_EQ(read.dwgInFields(&filer), Tavo::eOk);
        const KtDbSplineImp *imp = splineTestImp(read);
        EXPECT_EQ(imp->knotParameterization(), c.param);
        // The flag has to follow the parameterisation in both directions: set for 0 and 2, clear
        // for 15.
        EXPECT_EQ((imp->splineFlags() & KtDbSplineImp::kCarriesFitData) != 0, c.carriesFit);
        EXPECT_EQ(read.numControlPoints(), source->numControlPoints());
        if (c.carriesFit) {
            // These checks apply just to records that carry fit data. The fit point at index 3 is
            // compared by its coordinates, which a matching count alone would not cover.
            EXPECT_TRUE(imp->splineFlags() & KtDbSplineImp::kFitMethod);
            ASSERT_EQ(read.numFitPoints(), 5);
            KtGePoint3d fit;
            ASSERT_EQ(read.getFitPointAt(3, fit), Tavo::eOk);
            EXPECT_TRUE(fit.isEqualTo(KtGePoint3d(3, 1, 0)));
        }
        KtGePoint3d expected;
        KtGePoint3d got;
        (void)source->getPointAtParam(0.7, expected);
        (void)read.getPointAtParam(0.7, got);
        EXPECT_TRUE(got.isEqualTo(expected, splineTestLoose()));
    }
}

TEST_F(KtDbSplineTest, Version31FitRecordsKeepTheShapeOfTheirParameterisation)
{
    // Planar cubics of four control points, a single span whose length is the one the
    // parameterisation gives the chord between the ends (Bezier knots for equal steps), turned
    // into fit-method splines as a DXF reader leaves them, come back from a version 31 record of
    // their fit data with the same control points.
    struct Case
    {
        int param;
        double span;
    };

    // The ends are (0, 0, 0) and (7, 1, 0), so the chord is the root of 49 + 1, about 7.07. The
    // spans in the table are then about 7.07 for parameterisation 0, about 2.66, its square root,
    // for 1, and 1 for 2.
    const double chord = std::sqrt(50.0);
    const Case cases[] = {{0, chord}, {1, std::sqrt(chord)}, {2, 1.0}};
    for (const Case &c : cases) {
        const int param = c.param;
        SCOPED_TRACE(param);
        const double u = c.span;
        // Four equal knots at each end and none between leave one polynomial span, so four control
        // points describe the whole curve. A span that did not fit the parameterisation would be
        // lost when the curve is rebuilt from fit data.
        std::unique_ptr<KtDbSpline> source(new KtDbSpline(
                3, false, false, false,
                splineTestPoints({KtGePoint3d(0, 0, 0), KtGePoint3d(2, 27, 0),
                                  KtGePoint3d(9, 25, 0), KtGePoint3d(7, 1, 0)}),
                splineTestDoubles({0, 0, 0, 0, u, u, u, u}), KtArray<double>(), 1e-10, 1e-9));
        auto *imp = static_cast<KtDbSplineImp *>(KtDbSystemInternals::getImpObject(source.get()));
        // The method flag and the parameterisation are in place before rebuildFitData, which
        // derives the fit points from the control points.
        imp->setSplineFlags(KtDbSplineImp::kFitMethod);
        imp->setKnotParameterization(param);
        imp->rebuildFitData();
        ASSERT_GE(source->numFitPoints(), 2);
        SplineTestFiler filer(KtDb::kDwgAC1027);
        ASSERT_EQ(source->dwgOutFields(&filer), Tavo::eOk);
        filer.rewind();
        KtDbSpline read;
        ASSERT_EQ(read.dwgInFields(&filer), Tavo::eOk);
        EXPECT_EQ(splineTestImp(read)->knotParameterization(), param);
        // The count is settled first, since the loop asks both splines for the same indices.
        ASSERT_EQ(read.numControlPoints(), source->numControlPoints());
        for (int i = 0; i < read.numControlPoints(); ++i) {
            KtGePoint3d expected;
            KtGePoint3d got;
            (void)source->getControlPointAt(i, expected);
            (void)read.getControlPointAt(i, got);
            EXPECT_TRUE(got.isEqualTo(expected, splineTestLoose())) << i;
        }
        KtGePoint3d start;
        KtGePoint3d end;
        (void)read.getStartPoint(start);
        (void)read.getEndPoint(end);
        // The ends are checked against the literal corner points as well, so the test does not
        // rest on comparing two splines with each other alone.
        EXPECT_TRUE(start.isEqualTo(KtGePoint3d(0, 0, 0), splineTestLoose()));
        EXPECT_TRUE(end.isEqualTo(KtGePoint3d(7, 1, 0), splineTestLoose()));
    }
}

TEST_F(KtDbSplineTest, DwgCountsBelowZeroOrBeyondTheDataFail)
{
    // A case names the true count as the writer files it and the number put in its place.
    struct Case
    {
        bool byFit;
        int count;
        int lie;
    };

    // Eleven knots and seven control points; five fit points.
    const Case cases[] = {{false, 11, -1},     {false, 11, 1 << 28}, {false, 7, -5},
                          {false, 7, 1 << 30}, {true, 5, -1},        {true, 5, 1 << 29}};
    for (const Case &c : cases) {
        std::unique_ptr<KtDbSpline> source(c.byFit ? splineTestFitSpline()
                                                   : splineTestControlSpline());
        SplineTestFiler filer(KtDb::kDwgAC1024);
        // The spline itself stays valid, and writing succeeds; the wrong count exists in the
        // record alone. With 1 << 28 knots of eight bytes each, a reader that believed the count
        // would ask for 2 GiB.
        filer.replace[c.count] = c.lie;
        ASSERT_EQ(source->dwgOutFields(&filer), Tavo::eOk);
        filer.rewind();
        KtDbSpline read;
        // Negative and oversized counts end in the same error, whether they stand for knots,
        // control points or fit points.
        EXPECT_EQ(read.dwgInFields(&filer), Tavo::eGeneralModelingFailure)
                << c.count << " as " << c.lie;
        // The spline being read began as the default one, so two fit points mean that the failed
        // read replaced nothing.
        EXPECT_EQ(read.numFitPoints(), 2) << "the spline keeps its data";
    }
}

TEST_F(KtDbSplineTest, DwgFitPointsCloserThanTheToleranceMergeAndFarOnesFail)
{
    struct Case
    {
        double step;
        Tavo::ErrorStatus status;
        int points;
    };

    // The step is the distance between the last two fit points. At 1e-11 they merge on reading and
    // four points become three. At 2e16 the read fails and the default spline's two points remain.
    for (const Case &c :
         {Case{1e-11, Tavo::eOk, 3}, Case{2e16, Tavo::eGeneralModelingFailure, 2}}) {
        KtDbSpline source(splineTestPoints({KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0),
                                            KtGePoint3d(2, 0, 0), KtGePoint3d(3, 0, 0)}));
        (void)source.setFitPointAt(3, KtGePoint3d(2 + c.step, 0, 0));
        // The source has to keep all four points, close pair included; otherwise the merging seen
        // later could have happened before the record was written.
        ASSERT_EQ(source.numFitPoints(), 4);
        SplineTestFiler filer(KtDb::kDwgAC1024);
        ASSERT_EQ(source.dwgOutFields(&filer), Tavo::eOk);
        filer.rewind();
        KtDbSpline read;
        EXPECT_EQ(read.dwgInFields(&filer), c.status) << c.step;
        EXPECT_EQ(read.numFitPoints(), c.points) << c.step;
    }
}

/// The spline read from the groups after "AcDbSpline".
Tavo::ErrorStatus splineTestDxfIn(KtDbSpline &spline, const std::string &groups)
{
    // The database and the filer last just for this call, while the spline belongs to the caller
    // and lives on.
    KtDbDatabase db(false, true);
    PvEntityDxfGroups in(&db, "100\nAcDbEntity\n8\n0\n100\nAcDbSpline\n" + groups);
    // Reading then halts at the next subclass marker instead of running on past the spline's own
    // groups.
    in.filer->haltAtClassBoundries(true);
    return spline.dxfInFields(in.filer.get());
}

TEST_F(KtDbSplineTest, DxfControlPointsWithoutWeightsReadWithUnitWeights)
{
    // Degree 3, eight knots and four control points: (0, 0), (1, 2), (2, 2) and (3, 0). The knots
    // leave a single span, so at parameter 0.5 the points weigh 1, 3, 3 and 1 eighths: x is (3 + 6
    // + 3) / 8 = 1.5 and y is (6 + 6) / 8 = 1.5.
    const std::string cubic = "71\n3\n72\n8\n73\n4\n40\n0\n40\n0\n40\n0\n40\n0\n40\n1\n40\n1\n"
                              "40\n1\n40\n1\n10\n0\n20\n0\n30\n0\n10\n1\n20\n2\n30\n0\n"
                              "10\n2\n20\n2\n30\n0\n10\n3\n20\n0\n30\n0\n";
    // Flags 12 add the rational bit, 4, to 8, though no weight group 41 follows. Both spellings
    // have to give the same curve.
    for (const char *flags : {"70\n8\n", "70\n12\n"}) {
        KtDbSpline spline;
        ASSERT_EQ(splineTestDxfIn(spline, flags + cubic), Tavo::eOk) << flags;
        ASSERT_EQ(spline.numControlPoints(), 4);
        KtGePoint3d mid;
        ASSERT_EQ(spline.getPointAtParam(0.5, mid), Tavo::eOk);
        EXPECT_TRUE(mid.isEqualTo(KtGePoint3d(1.5, 1.5, 0)))
                << flags << " " << mid.x << "," << mid.y;
    }
    // No knots, and knots that cannot go with the control points.
    const std::string twoPoints = "70\n8\n71\n1\n10\n0\n20\n0\n30\n0\n10\n1\n20\n0\n30\n0\n";
    // Two control points of degree one need 2 + 1 + 1 = 4 knots, so the three knots 0, 1, 1 cannot
    // belong to them.
    for (const std::string knots : {"", "40\n0\n40\n1\n40\n1\n"}) {
        KtDbSpline bad;
        EXPECT_EQ(splineTestDxfIn(bad, twoPoints + knots), Tavo::eGeneralModelingFailure) << knots;
        EXPECT_EQ(bad.numFitPoints(), 2) << "the spline keeps its data";
    }
}

/// Captures the groups a spline writes.
class SplineTestDxfOut : public PvDbDxfSinkFiler
{
public:
    // The version is chosen per test, because what a spline writes depends on it.
    explicit SplineTestDxfOut(KtDb::KtDbDwgVersion version) : PvDbDxfSinkFiler(version) {}

    Tavo::ErrorStatus writeInt16(short code, short value) override
    {
        ints[code] = value;
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writeInt32(short code, int value) override
    {
        ints[code] = value;
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writePoint3d(short code, const KtGePoint3d &, int) override
    {
        ++points[code];
        return Tavo::eOk;
    }

    std::map<int, int> ints;
    std::map<int, int> points;
};

TEST_F(KtDbSplineTest, DxfFitMethodWithAnotherParameterisationKeepsTheCountButNoFitPoints)
{
    // Five fit points, marked below as fit method with parameterisation 1.
    std::unique_ptr<KtDbSpline> spline(splineTestFitSpline());
    auto *imp = static_cast<KtDbSplineImp *>(KtDbSystemInternals::getImpObject(spline.get()));
    imp->setSplineFlags(KtDbSplineImp::kFitMethod);
    imp->setKnotParameterization(1);
    SplineTestDxfOut out(KtDb::kDwgAC1027);
    ASSERT_EQ(spline->dxfOutFields(&out), Tavo::eOk);
    // Both bits have to be set together; the mask keeps the spline's other flags out of the
    // comparison.
    EXPECT_EQ(out.ints[70] & (1024 | 64), 1024 | 64);
    EXPECT_EQ(out.ints[74], 5);
    // Group 74 still says five although not one point of group 11 is written, so a reader of these
    // groups must not take the count as a promise that points follow.
    EXPECT_EQ(out.points.count(11), 0u);

    SplineTestDxfOut r12(KtDb::kDwgAC1009);
    ASSERT_EQ(spline->dxfOutFields(&r12), Tavo::eOk);
    // For the R12 version the call succeeds, yet no integer group comes out, neither flags nor
    // degree nor counts.
    EXPECT_TRUE(r12.ints.empty());
}

class KtDbSplineDbTest : public KtDbSplineTest
{
protected:
    void SetUp() override
    {
        // The order matters: the runtime comes first, then the test's services, then the database
        // that is created under them. The application name is registered last because it needs the
        // database.
        KtDbSplineTest::SetUp();
        former = KtDbImpObject::setDatabaseServices(&services);
        db = new KtDbDatabase(false, true);
        pvXdRegisterApps(db, {L"ACAD"});
    }

    void TearDown() override
    {
        // The database goes while the test's services are still installed, and the former ones
        // return afterwards. Restoring them also keeps later tests from reaching the services
        // member of a destroyed fixture.
        delete db;
        KtDbImpObject::setDatabaseServices(former);
    }

    PvEntityTestServices services;
    KtDbObjectDatabaseServices *former = nullptr;
    KtDbDatabase *db = nullptr;
};

bool splineTestHasXData(const KtDbSpline &spline, const wchar_t *app)
{
    // The chain begins with the application name, so data is present just when something follows
    // that first link. The answer is taken before the chain is released.
    resbuf *chain = spline.xData(app);
    const bool found = chain && chain->rbnext;
    (void)ktutRelRb(chain);
    return found;
}

TEST_F(KtDbSplineDbTest, PeriodicSplineSavedAsVersion29CarriesItsFlagsInExtendedData)
{
    auto *spline = new KtDbSpline;
    // Flags 11 are 8 + 2 + 1: planar, periodic and closed. Of the four fit points the first and
    // the last are both the origin, so the geometry closes as the flags say.
    ASSERT_EQ(splineTestDxfIn(*spline, "70\n11\n71\n3\n74\n4\n11\n0\n21\n0\n31\n0\n"
                                       "11\n2\n21\n0\n31\n0\n11\n1\n21\n2\n31\n0\n"
                                       "11\n0\n21\n0\n31\n0\n"),
              Tavo::eOk);
    // From here the database owns the spline, so the test closes it at the end and does not delete
    // it.
    ASSERT_EQ(db->addKtDbObject(spline), Tavo::eOk);
    EXPECT_TRUE(splineTestImp(*spline)->splineFlags() & KtDbSplineImp::kPeriodic);

    KtDbObject *replaceObj = nullptr;
    KtDbObjectId replaceId;
    bool exchange = false;
    // Preparing for the older version is what attaches the extended data, so it has to run before
    // the spline is written.
    ASSERT_EQ(spline->decomposeForSave(KtDb::kDwgAC1024, replaceObj, replaceId, exchange),
              Tavo::eOk);
    EXPECT_TRUE(splineTestHasXData(*spline, L"ACAD_SPLINE_DATA"));
    EXPECT_TRUE(splineTestHasXData(*spline, L"ACAD_SPLINE_DATA2"));

    // The file holds no flags: the loaded spline gets them back from the extended data.
    SplineTestFiler filer(KtDb::kDwgAC1024);
    ASSERT_EQ(spline->dwgOutFields(&filer), Tavo::eOk);
    filer.rewind();
    auto *read = new KtDbSpline;
    ASSERT_EQ(db->addKtDbObject(read), Tavo::eOk);
    ASSERT_EQ(read->dwgInFields(&filer), Tavo::eOk);
    auto *readImp = static_cast<KtDbSplineImp *>(KtDbSystemInternals::getImpObject(read));
    // The flag is cleared by hand, since the closed fit points might have set it on reading.
    // Finding it again later then proves that composeForLoad restored it.
    readImp->setSplineFlags(readImp->splineFlags() & ~KtDbSplineImp::kPeriodic);
    if (!splineTestHasXData(*read, L"ACAD_SPLINE_DATA")) {
        // The memory filer carries no extended data: hand it over as the loader would.
        resbuf *all = spline->xData(nullptr);
        // The chain is released by this test after it has been handed over.
        ASSERT_EQ(read->setXData(all), Tavo::eOk);
        (void)ktutRelRb(all);
    }
    ASSERT_EQ(readImp->composeForLoad(read, 0, KtDb::kDwgAC1024), Tavo::eOk);
    EXPECT_TRUE(readImp->splineFlags() & KtDbSplineImp::kPeriodic);
    // The two entries are just a means of transport: once the flags are back on the spline they
    // are removed.
    EXPECT_FALSE(splineTestHasXData(*read, L"ACAD_SPLINE_DATA"));
    EXPECT_FALSE(splineTestHasXData(*read, L"ACAD_SPLINE_DATA2"));
    EXPECT_EQ(read->close(), Tavo::eOk);
    EXPECT_EQ(spline->close(), Tavo::eOk);
}

TEST_F(KtDbSplineDbTest, SplineComposedFromAnR12FileStaysWhenItDoesNotBreakUp)
{
    // A spline does not explode, so nothing could stand in for it: it is kept, not erased.
    auto *spline = new KtDbSpline(1, false, false, false,
                                  splineTestPoints({KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0)}),
                                  splineTestDoubles({0, 0, 1, 1}), KtArray<double>(), 1e-10, 1e-9);
    // The id is kept so that it can be compared after composing; the same id on an object that is
    // not erased shows that the spline was not exchanged.
    KtDbObjectId id;
    ASSERT_EQ(db->addKtDbObject(id, spline), Tavo::eOk);
    auto *imp = static_cast<KtDbSplineImp *>(KtDbSystemInternals::getImpObject(spline));
    EXPECT_EQ(imp->composeForLoad(spline, 0, KtDb::kDwgAC1009), Tavo::eOk);
    EXPECT_EQ(spline->objectId(), id);
    EXPECT_FALSE(spline->isErased());
    EXPECT_EQ(spline->close(), Tavo::eOk);
}

/// Keeps the texts of the errors it is shown.
class SplineTestAudit : public KtDbAuditInfo
{
public:
    using KtDbAuditInfo::printError;

    void printError(const KtDbObject *, const wchar_t *value, const wchar_t *,
                    const wchar_t *) override
    {
        // A null value is stored as empty text, so each report still takes one place in the list
        // and the order of reports is preserved.
        shown.push_back(value ? value : L"");
    }

    std::vector<std::wstring> shown;
};

TEST_F(KtDbSplineDbTest, AuditErasesASplineWhoseControlPointsCoincideWhenFixing)
{
    for (bool fix : {false, true}) {
        // Each round needs its own spline, because the round that fixes erases the one it audits.
        // Both control points are (1, 1, 0), so the line has no length.
        auto *spline =
                new KtDbSpline(1, false, false, false,
                               splineTestPoints({KtGePoint3d(1, 1, 0), KtGePoint3d(1, 1, 0)}),
                               splineTestDoubles({0, 0, 1, 1}), KtArray<double>(), 1e-10, 1e-9);
        ASSERT_EQ(db->addKtDbObject(spline), Tavo::eOk);
        SplineTestAudit audit;
        audit.setFixErrors(fix);
        // Without fixing, the error is reported and the spline stays. With fixing there is nothing
        // to repair it from, so it is erased and the status says the error was unrecoverable.
        EXPECT_EQ(spline->audit(&audit),
                  fix ? Tavo::eUnrecoverableErrors : Tavo::eLeftErrorsUnfixed);
        // The common data of an entity in this bare database is reported first.
        ASSERT_FALSE(audit.shown.empty());
        EXPECT_EQ(audit.shown.back(), L"Control points of spline is coincident");
        EXPECT_EQ(spline->isErased(), fix);
        EXPECT_EQ(spline->close(), Tavo::eOk);
    }
}

/// Keeps the polylines it is handed.
class SplineTestDraw : public KtGiBaseVectorizer
{
public:
    bool polyline(std::uint32_t count, const KtGePoint3d *points, const KtGeVector3d *,
                  std::int64_t) const override
    {
        // The points are copied, since the array belongs to the caller and may be gone after the
        // call. Returning false lets the drawing go on.
        polylines.emplace_back(points, points + count);
        return false;
    }

    // Mutable because polyline is const in the base class and still has to record.
    mutable std::vector<std::vector<KtGePoint3d>> polylines;
};

TEST_F(KtDbSplineDbTest, DrawingSamplesTheCurveAndAddsTheFrameWhenSplframeIsOn)
{
    auto *spline = splineTestControlSpline();
    ASSERT_EQ(db->addKtDbObject(spline), Tavo::eOk);
    for (bool frame : {false, true}) {
        // The setting lives in the database, not on the spline, so the spline has to be added
        // there for it to take effect.
        ASSERT_EQ(db->setSplframe(frame), Tavo::eOk);
        SplineTestDraw draw;
        EXPECT_TRUE(spline->worldDraw(&draw));
        // The curve comes first and the frame second; the count is checked before either is
        // indexed.
        ASSERT_EQ(draw.polylines.size(), frame ? 2u : 1u);
        // The spline has seven control points, so more than seven points mean a sampled curve and
        // not the control polygon. The ends still match exactly, because the curve starts and
        // finishes at its end control points.
        EXPECT_GT(draw.polylines[0].size(), 7u);
        EXPECT_TRUE(draw.polylines[0].front().isEqualTo(KtGePoint3d(0, 0, 0)));
        EXPECT_TRUE(draw.polylines[0].back().isEqualTo(KtGePoint3d(6, 0, 0)));
        if (frame) {
            // The frame is the control polygon itself: seven points, the third of which is a
            // control point that the curve need not pass through.
            ASSERT_EQ(draw.polylines[1].size(), 7u);
            EXPECT_TRUE(draw.polylines[1][2].isEqualTo(KtGePoint3d(2, -1, 1)));
        }
    }
    EXPECT_EQ(spline->close(), Tavo::eOk);
}

TEST_F(KtDbSplineDbTest, DwgRecordWhoseKnotCountExceedsTheFileFails)
{
    // A bit-stream record of version 29 whose knot count says 100000 where 11 follow; the
    // first byte is the entity fuzzer's form byte.
    std::ifstream file(PV_TESTDATA_DIR "/spline-knot-count-beyond-data.bin", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // An unreadable file gives an empty string and stops the test here, before the size minus one
    // is computed below.
    ASSERT_GT(bytes.size(), 1u);
    PvFlatMemBuf buf;
    // The leading form byte is not part of the record, so the copy begins one byte later; the
    // buffer is then rewound for reading.
    buf.writeBytes(bytes.data() + 1, static_cast<std::uint32_t>(bytes.size() - 1));
    buf.rewind();
    auto *spline = new KtDbSpline;
    ASSERT_EQ(db->addKtDbObject(spline), Tavo::eOk);
    PvDwgFileStreamFiler filer;
    (void)filer.setDatabase(db);
    (void)filer.setDwgVer(KtDb::kDwgAC1024, KtDb::kMaintenanceReleaseCurrent);
    // Database and version are set before the buffer is opened.
    filer.openR(&buf, nullptr);
    // The record has to end in an error when the data runs out, and the spline must still be the
    // default one with two fit points.
    EXPECT_EQ(spline->dwgInFields(&filer), Tavo::eGeneralModelingFailure);
    EXPECT_EQ(spline->numFitPoints(), 2) << "the spline keeps its data";
    EXPECT_EQ(spline->close(), Tavo::eOk);
}

TEST(PvDbToleranceComparisonTest, StrictComparisonsExcludeTheBound)
{
    // A value equal to the tolerance is not yet positive and, mirrored, not yet negative, but it
    // does count as zero. Just beyond it, at 2e-3, the answers change over, so zero and non-zero
    // never hold together.
    EXPECT_FALSE(PvPositive(1e-3, 1e-3));
    EXPECT_TRUE(PvPositive(2e-3, 1e-3));
    EXPECT_FALSE(PvNegative(-1e-3, 1e-3));
    EXPECT_TRUE(PvZero(-1e-3, 1e-3));
    EXPECT_TRUE(PvNonZero(-2e-3, 1e-3));
    // For pairs, a difference of about one tolerance is still equality: 1.001 counts as less than
    // or equal to 1.0 and not as greater.
    EXPECT_TRUE(PvEqual(1.0, 1.001, 1e-3));
    EXPECT_TRUE(PvLessOrEqual(1.001, 1.0, 1e-3));
    EXPECT_FALSE(PvGreater(1.001, 1.0, 1e-3));
    EXPECT_TRUE(PvGreaterOrEqual(0.999, 1.0, 1e-3));
}

} // namespace
