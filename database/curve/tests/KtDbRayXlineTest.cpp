// Rays and construction lines: parameters, projection, split, grips, LIST and filing.

#include "KtDbDatabase.h"
#include "KtDbExtents.h"
#include "KtDbHeaderVar.h"
#include "KtDbImpDatabase.h"
#include "KtDbLine.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbRay.h"
#include "KtDbRayImp.h"
#include "KtDbSystemInternals.h"
#include "KtDbXline.h"
#include "KtDbXlineImp.h"
#include "KtGeLine3d.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtGeRay3d.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvDbDxfFilerStub.h"
#include "PvDbMemoryTestFiler.h"
#include "PvDbTestHost.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

/// A DXF output file filer that counts the groups written.
class RayXlineCountingFiler : public PvDbDxfSinkFiler
{
public:
    using PvDbDxfSinkFiler::PvDbDxfSinkFiler;

    // Strings, points and vectors are the kinds counted. The values are dropped, since the test
    // just asks whether anything was written.
    Tavo::ErrorStatus writeString(short, const wchar_t *) override { return count(); }

    Tavo::ErrorStatus writePoint3d(short, const KtGePoint3d &, int) override { return count(); }

    Tavo::ErrorStatus writeVector3d(short, const KtGeVector3d &, int) override { return count(); }

    int groups = 0;

private:
    Tavo::ErrorStatus count()
    {
        ++groups;
        return Tavo::eOk;
    }
};

class KtDbRayXlineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The registry may already be up from an earlier test in the same process, so it is
        // created just once.
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
    }

    /// Takes ownership of the curves handed out.
    static std::vector<std::unique_ptr<KtDbCurve>> take(KtArray<void *> &curves)
    {
        std::vector<std::unique_ptr<KtDbCurve>> owned;
        // The cast goes to the common base because a split mixes lines and rays. Tests then use
        // the classes' own cast to learn what each piece is.
        for (int i = 0; i < curves.length(); ++i)
            owned.emplace_back(static_cast<KtDbCurve *>(curves[i]));
        // Ownership has moved to the unique_ptrs, so the raw pointers must not stay behind. This
        // also makes the array ready for the next call.
        curves.removeAll();
        return owned;
    }
};

TEST_F(KtDbRayXlineTest, RayParametersStartAtTheBasePoint)
{
    KtDbRay ray;
    (void)ray.setBasePoint(KtGePoint3d(1, 2, 3));
    (void)ray.setUnitDir(KtGeVector3d(2, 0, 0));
    // The setter normalises: (2,0,0) is stored as (1,0,0). That is why ray parameters equal
    // distances.
    EXPECT_TRUE(ray.unitDir().isEqualTo(KtGeVector3d(1, 0, 0)));
    double param = -1.0;
    EXPECT_EQ(ray.getParamAtPoint(KtGePoint3d(1, 2, 3), param), Tavo::eOk);
    EXPECT_EQ(param, 0.0);
    // One unit behind the base point the parameter would be -1, which a ray doesn't have.
    EXPECT_EQ(ray.getParamAtPoint(KtGePoint3d(0, 2, 3), param), Tavo::eInvalidInput);
    // As with a line, being 1e-9 off the ray is already too far.
    EXPECT_EQ(ray.getParamAtPoint(KtGePoint3d(5, 2 + 1e-9, 3), param), Tavo::eInvalidInput);
    EXPECT_EQ(ray.getDistAtPoint(KtGePoint3d(5, 2, 3), param), Tavo::eOk);
    // From x = 1 to x = 5 the distance is 4, which is also the parameter.
    EXPECT_DOUBLE_EQ(param, 4.0);
    KtGePoint3d point;
    EXPECT_EQ(ray.getPointAtParam(-1.0, point), Tavo::eInvalidInput);
    // The far side is unbounded, so there is no end point to give and no area either.
    EXPECT_EQ(ray.getEndPoint(point), Tavo::eNotApplicable);
    double area = 7.0;
    EXPECT_EQ(ray.getArea(area), Tavo::eNotApplicable);
    // The refused call leaves the caller's value alone.
    EXPECT_EQ(area, 7.0);
}

TEST_F(KtDbRayXlineTest, ProjectionAlongTheRayItselfIsRefused)
{
    KtDbRay ray;
    (void)ray.setBasePoint(KtGePoint3d(0, 0, 5));
    (void)ray.setUnitDir(KtGeVector3d(1, 0, -1));
    KtDbCurve *projected = &ray; // must come back null
    // Projecting along the ray's own direction would shrink it to a point, which no ray can
    // represent.
    EXPECT_EQ(ray.getProjectedCurve(KtGePlane::kXYPlane, KtGeVector3d(1, 0, -1), projected),
              Tavo::eInvalidInput);
    EXPECT_EQ(projected, nullptr);
    // This direction runs parallel to the plane, so the projection would never reach it.
    EXPECT_EQ(ray.getProjectedCurve(KtGePlane::kXYPlane, KtGeVector3d(1, 0, 0), projected),
              Tavo::eInvalidInput);
    // Straight down z, the base (0,0,5) drops to the origin. The direction loses its z part and is
    // normalised again to (1,0,0).
    ASSERT_EQ(ray.getProjectedCurve(KtGePlane::kXYPlane, KtGeVector3d(0, 0, 1), projected),
              Tavo::eOk);
    std::unique_ptr<KtDbRay> flat(KtDbRay::cast(projected));
    ASSERT_NE(flat, nullptr);
    EXPECT_TRUE(flat->basePoint().isEqualTo(KtGePoint3d(0, 0, 0)));
    EXPECT_TRUE(flat->unitDir().isEqualTo(KtGeVector3d(1, 0, 0)));

    KtDbXline xline;
    (void)xline.setUnitDir(KtGeVector3d(0, 1, 1));
    EXPECT_EQ(xline.getProjectedCurve(KtGePlane::kXYPlane, KtGeVector3d(0, 1, 1), projected),
              Tavo::eInvalidInput);
    // Before this call the pointer still named the ray that flat owns. A failure must reset it to
    // null, or a caller might free the same object twice.
    EXPECT_EQ(projected, nullptr);
}

TEST_F(KtDbRayXlineTest, OffsetsAndFlatProjectionsKeepTheClassAndDirection)
{
    // Base (0,0,2) along +x: the copies keep their class and direction; those made as copies of
    // the source (offset in a plane, flat projection) keep its colour too.
    std::unique_ptr<KtDbCurve> sources[2] = {std::make_unique<KtDbRay>(),
                                             std::make_unique<KtDbXline>()};
    for (auto &source : sources) {
        SCOPED_TRACE(source->isA()->name());
        // Exactly one of these two pointers is non-null for each source. The lambdas below use ray
        // as the switch between the two classes, which have the same accessors but are cast
        // separately.
        auto *ray = KtDbRay::cast(source.get());
        auto *xline = KtDbXline::cast(source.get());
        const auto base = [&](const KtDbCurve *curve) {
            return ray ? KtDbRay::cast(curve)->basePoint() : KtDbXline::cast(curve)->basePoint();
        };
        const auto direction = [&](const KtDbCurve *curve) {
            return ray ? KtDbRay::cast(curve)->unitDir() : KtDbXline::cast(curve)->unitDir();
        };
        if (ray) {
            (void)ray->setBasePoint(KtGePoint3d(0, 0, 2));
            (void)ray->setUnitDir(KtGeVector3d(3, 0, 0));
        } else {
            (void)xline->setBasePoint(KtGePoint3d(0, 0, 2));
            (void)xline->setUnitDir(KtGeVector3d(3, 0, 0));
        }
        ASSERT_EQ(source->setColorIndex(3), Tavo::eOk);

        KtArray<void *> curves;
        ASSERT_EQ(source->getOffsetCurves(1.5, curves), Tavo::eOk);
        // Measured with +z as the normal, this offset goes the other way: the first copy lies at y
        // = 1.5 and this one at y = -2.
        ASSERT_EQ(source->getOffsetCurvesGivenPlaneNormal(KtGeVector3d::kZAxis, 2.0, curves),
                  Tavo::eOk);
        // The x axis is the direction of the source, so it can't be the plane's normal. The call
        // must also add nothing, or the count of 2 below would fail.
        EXPECT_EQ(source->getOffsetCurvesGivenPlaneNormal(KtGeVector3d::kXAxis, 2.0, curves),
                  Tavo::eInvalidInput);
        const auto offsets = take(curves);
        ASSERT_EQ(offsets.size(), 2u);
        KtDbCurve *projected = nullptr;
        ASSERT_EQ(source->getOrthoProjectedCurve(KtGePlane::kXYPlane, projected), Tavo::eOk);
        // The result is taken over at once, since the next call reuses the same pointer variable.
        std::unique_ptr<KtDbCurve> flat(projected);
        // Seen along x, the source is a single point in the YZ plane, so this projection is
        // refused.
        EXPECT_EQ(source->getOrthoProjectedCurve(KtGePlane::kYZPlane, projected),
                  Tavo::eInvalidInput);

        // In the order of the copies below: the offset by 1.5, the offset by 2 to the other side,
        // and the projection, which drops z from 2 to 0.
        const KtGePoint3d wantBase[3] = {KtGePoint3d(0, 1.5, 2), KtGePoint3d(0, -2, 2),
                                         KtGePoint3d(0, 0, 0)};
        const KtDbCurve *copies[3] = {offsets[0].get(), offsets[1].get(), flat.get()};
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            // A class mismatch has to stop the test here, because base and direction dereference
            // the result of a cast to the source's class.
            ASSERT_EQ(copies[i]->isA(), source->isA());
            EXPECT_TRUE(base(copies[i]).isEqualTo(wantBase[i]));
            EXPECT_TRUE(direction(copies[i]).isEqualTo(KtGeVector3d::kXAxis));
            EXPECT_EQ(copies[i]->colorIndex(), 3);
        }
    }
}

TEST_F(KtDbRayXlineTest, SplitsGiveLinesBetweenRays)
{
    KtDbRay ray;
    (void)ray.setUnitDir(KtGeVector3d(1, 0, 0));
    // Cuts at 2 and 5 give a line from 0 to 2, a line from 2 to 5 and a ray starting at 5. The
    // last piece stays a ray because it is unbounded.
    KtArray<double> params;
    params.append(2.0);
    params.append(5.0);
    KtArray<void *> curves;
    ASSERT_EQ(ray.getSplitCurves(params, curves), Tavo::eOk);
    auto pieces = take(curves);
    ASSERT_EQ(pieces.size(), 3u);
    ASSERT_NE(KtDbLine::cast(pieces[1].get()), nullptr);
    EXPECT_TRUE(KtDbLine::cast(pieces[1].get())->endPoint().isEqualTo(KtGePoint3d(5, 0, 0)));
    ASSERT_NE(KtDbRay::cast(pieces[2].get()), nullptr);
    EXPECT_TRUE(KtDbRay::cast(pieces[2].get())->basePoint().isEqualTo(KtGePoint3d(5, 0, 0)));
    // A parameter behind the base point refuses the call, even though the other two are valid.
    params.append(-1.0);
    EXPECT_EQ(ray.getSplitCurves(params, curves), Tavo::eInvalidInput);
    // Takes over and frees whatever the array may hold, so the next split starts from an empty
    // one.
    take(curves);

    KtDbXline xline;
    (void)xline.setUnitDir(KtGeVector3d(1, 0, 0));
    // A construction line has parameters on both sides of its base, so -3 is a valid cut here.
    params.removeAll();
    params.append(-3.0);
    params.append(4.0);
    ASSERT_EQ(xline.getSplitCurves(params, curves), Tavo::eOk);
    pieces = take(curves);
    ASSERT_EQ(pieces.size(), 3u);
    const KtDbRay *before = KtDbRay::cast(pieces[0].get());
    ASSERT_NE(before, nullptr);
    EXPECT_TRUE(before->basePoint().isEqualTo(KtGePoint3d(-3, 0, 0)));
    // The first piece runs backwards. It starts at the cut x = -3 and points along -x, because a
    // ray can only run away from its base.
    EXPECT_TRUE(before->unitDir().isEqualTo(KtGeVector3d(-1, 0, 0)));
    const KtDbRay *after = KtDbRay::cast(pieces[2].get());
    ASSERT_NE(after, nullptr);
    EXPECT_TRUE(after->basePoint().isEqualTo(KtGePoint3d(4, 0, 0)));

    // By points: the same pieces; a point off the line splits nothing.
    KtArray<KtGePoint3d> points;
    points.append(KtGePoint3d(-3, 0, 0));
    points.append(KtGePoint3d(4, 0, 0));
    ASSERT_EQ(xline.getSplitCurves(points, curves), Tavo::eOk);
    pieces = take(curves);
    ASSERT_EQ(pieces.size(), 3u);
    ASSERT_NE(KtDbLine::cast(pieces[1].get()), nullptr);
    EXPECT_TRUE(KtDbLine::cast(pieces[1].get())->startPoint().isEqualTo(KtGePoint3d(-3, 0, 0)));
    EXPECT_TRUE(KtDbLine::cast(pieces[1].get())->endPoint().isEqualTo(KtGePoint3d(4, 0, 0)));
    // This point is one unit off the line. The call fails as a whole and hands out none of the
    // pieces the two good points would give.
    points.append(KtGePoint3d(1, 1, 0));
    EXPECT_EQ(xline.getSplitCurves(points, curves), Tavo::eInvalidInput);
    EXPECT_TRUE(take(curves).empty());
}

TEST_F(KtDbRayXlineTest, SplitPiecesKeepTheExtendedData)
{
    KtDbRay ray;
    KtDbXline xline;
    (void)ray.setUnitDir(KtGeVector3d(1, 0, 0));
    (void)xline.setUnitDir(KtGeVector3d(1, 0, 0));
    for (KtDbCurve *curve : {static_cast<KtDbCurve *>(&ray), static_cast<KtDbCurve *>(&xline)}) {
        // A minimal chain: the application name as group 1001, then one real number, 2.5. The test
        // releases it right after setXData, so it is not read again later.
        resbuf *list = ktutBuildList(1001, L"PVAPP", 1040, 2.5, RB_NONE);
        ASSERT_EQ(curve->setXData(list), Tavo::eOk);
        (void)ktutRelRb(list);
    }
    KtArray<double> params;
    params.append(2.0);
    params.append(5.0);
    for (const KtDbCurve *curve :
         {static_cast<const KtDbCurve *>(&ray), static_cast<const KtDbCurve *>(&xline)}) {
        KtArray<void *> curves;
        ASSERT_EQ(curve->getSplitCurves(params, curves), Tavo::eOk);
        const auto pieces = take(curves);
        ASSERT_EQ(pieces.size(), 3u) << curve->isA()->name();
        for (const auto &piece : pieces) {
            // The chain returned has to be released by the caller. Its first node is the
            // application name and the value sits in the second.
            resbuf *chain = piece->xData(L"PVAPP");
            // The value is read out before the chain is released. If either node is missing it
            // becomes NaN, which compares unequal to everything, so the check fails without
            // following a null pointer.
            const double value =
                    chain && chain->rbnext ? chain->rbnext->resval.rreal : std::nan("");
            (void)ktutRelRb(chain);
            EXPECT_DOUBLE_EQ(value, 2.5) << curve->isA()->name() << " " << piece->isA()->name();
        }
    }
}

TEST_F(KtDbRayXlineTest, RayGripsTurnOrMoveItAndOldDxfFilesGetNothing)
{
    KtDbRay ray;
    (void)ray.setUnitDir(KtGeVector3d(1, 0, 0));
    KtArray<KtGePoint3d> grips;
    KtArray<int> modes;
    KtArray<int> ids;
    ASSERT_EQ(ray.getGripPoints(grips, modes, ids), Tavo::eOk);
    ASSERT_EQ(grips.length(), 2);
    // The second grip lies 500 units from the base along the direction.
    EXPECT_TRUE(grips[1].isEqualTo(KtGePoint3d(500, 0, 0)));
    KtArray<int> second;
    second.append(1);
    // Grip 1 goes from (500,0,0) to (500,500,0), and the ray turns to point at it. The base point
    // stays.
    ASSERT_EQ(ray.moveGripPointsAt(second, KtGeVector3d(0, 500, 0)), Tavo::eOk);
    EXPECT_TRUE(ray.unitDir().isEqualTo(KtGeVector3d(1, 1, 0).normal()));
    EXPECT_TRUE(ray.basePoint().isEqualTo(KtGePoint3d(0, 0, 0)));
    // With the base grip also in the list the ray is moved and not turned, whatever the other
    // index would do alone.
    second.append(0);
    ASSERT_EQ(ray.moveGripPointsAt(second, KtGeVector3d(0, 2, 0)), Tavo::eOk);
    EXPECT_TRUE(ray.basePoint().isEqualTo(KtGePoint3d(0, 2, 0)));
    // A zero offset is an error even with valid indices.
    EXPECT_EQ(ray.moveGripPointsAt(second, KtGeVector3d(0, 0, 0)), Tavo::eInvalidInput);

    // DWG gives the ray back; a pre-R13 DXF file gets nothing from the ray itself.
    PvDbMemoryTestFiler filer;
    KtDbRay source;
    (void)source.setBasePoint(KtGePoint3d(1, 2, 3));
    ASSERT_EQ(source.dwgOutFields(&filer), Tavo::eOk);
    // Writing left the position at the end of the data, so it has to go back before reading.
    filer.rewindForRead();
    KtDbRay back;
    ASSERT_EQ(back.dwgInFields(&filer), Tavo::eOk);
    EXPECT_TRUE(back.basePoint().isEqualTo(KtGePoint3d(1, 2, 3)));
    // No direction was set on the source, so this is the one a new ray starts with, +z.
    EXPECT_TRUE(back.unitDir().isEqualTo(KtGeVector3d::kZAxis));

    RayXlineCountingFiler r12(KtDb::kDwgAC1009);
    EXPECT_EQ(ray.dxfOutFields(&r12), Tavo::eOk);
    // The call still succeeds: the ray's own groups are skipped without reporting an error.
    EXPECT_EQ(r12.groups, 0);
    RayXlineCountingFiler current(KtDb::kDwgAC1027);
    EXPECT_EQ(ray.dxfOutFields(&current), Tavo::eOk);
    // A lower bound, because the string, point and vector groups are counted together and the
    // exact mix is not the point here.
    EXPECT_GE(current.groups, 3);
}

TEST_F(KtDbRayXlineTest, SnapsAndTransformsOfRaysAndXlines)
{
    KtDbRay ray;
    (void)ray.setUnitDir(KtGeVector3d(1, 0, 0));
    KtDbXline xline;
    (void)xline.setUnitDir(KtGeVector3d(1, 0, 0));

    struct Case
    {
        const KtDbCurve *curve;
        KtDb::OsnapMode mode;
        // The last point picked, which the perpendicular snap starts from. The pick point is the
        // same (-2,5,0) in every case.
        KtGePoint3d last;
        std::vector<KtGePoint3d> expected;
    };

    // The bounded side makes the difference. From (-3,4,0) the foot is x = -3, behind the ray's
    // base, so the ray gives no snap and the construction line does. For the nearest snap the ray
    // stops at its base, while the line gives x = -2. The base answers as an end for the ray and
    // as the middle for the construction line.
    const Case cases[] = {
            {&ray, KtDb::kOsModeEnd, KtGePoint3d(), {KtGePoint3d(0, 0, 0)}},
            {&ray, KtDb::kOsModeMid, KtGePoint3d(), {}},
            {&ray, KtDb::kOsModePerp, KtGePoint3d(3, 4, 0), {KtGePoint3d(3, 0, 0)}},
            {&ray, KtDb::kOsModePerp, KtGePoint3d(-3, 4, 0), {}},
            {&ray, KtDb::kOsModeNear, KtGePoint3d(), {KtGePoint3d(0, 0, 0)}},
            {&xline, KtDb::kOsModeEnd, KtGePoint3d(), {}},
            {&xline, KtDb::kOsModeMid, KtGePoint3d(), {KtGePoint3d(0, 0, 0)}},
            {&xline, KtDb::kOsModePerp, KtGePoint3d(-3, 4, 0), {KtGePoint3d(-3, 0, 0)}},
            {&xline, KtDb::kOsModeNear, KtGePoint3d(), {KtGePoint3d(-2, 0, 0)}},
    };
    for (const Case &c : cases) {
        KtArray<KtGePoint3d> snaps;
        EXPECT_EQ(c.curve->getOsnapPoints(c.mode, 0, KtGePoint3d(-2, 5, 0), c.last, KtGeMatrix3d(),
                                          snaps),
                  Tavo::eOk);
        // A wrong count has to end the test, since the loop below indexes snaps by the expected
        // size.
        ASSERT_EQ(static_cast<size_t>(snaps.length()), c.expected.size()) << c.mode;
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_TRUE(snaps[static_cast<int>(i)].isEqualTo(c.expected[i])) << c.mode;
    }
    // A new matrix is the identity, so this doubles x alone. It is refused even though the ray and
    // the line run along x and would keep their direction.
    KtGeMatrix3d stretch;
    stretch(0, 0) = 2.0;
    EXPECT_EQ(ray.transformBy(stretch), Tavo::eCannotScaleNonUniformly);
    EXPECT_EQ(xline.transformBy(stretch), Tavo::eCannotScaleNonUniformly);
    // The refusal leaves the direction as it was.
    EXPECT_TRUE(ray.unitDir().isEqualTo(KtGeVector3d(1, 0, 0)));
}

TEST_F(KtDbRayXlineTest, XlineParametersHaveBothSignsAndNoEnds)
{
    KtDbXline xline;
    (void)xline.setBasePoint(KtGePoint3d(1, 1, 0));
    (void)xline.setUnitDir(KtGeVector3d(0, 1, 0));
    double param = 0.0;
    EXPECT_EQ(xline.getParamAtPoint(KtGePoint3d(1, -2, 0), param), Tavo::eOk);
    // From the base (1,1,0) along +y, the point at y = -2 has parameter -3. A ray would refuse it.
    EXPECT_DOUBLE_EQ(param, -3.0);
    double dist = 0.0;
    // Distance has no sign: parameter -3 is 3 units from the base point.
    EXPECT_EQ(xline.getDistAtParam(-3.0, dist), Tavo::eOk);
    EXPECT_DOUBLE_EQ(dist, 3.0);
    KtGePoint3d point;
    // Without ends there is no start point to give and nothing to extend.
    EXPECT_EQ(xline.getStartPoint(point), Tavo::eNotApplicable);
    EXPECT_EQ(xline.extend(2.0), Tavo::eNotApplicable);
    // A scale that makes the direction vanish keeps the old one.
    ASSERT_EQ(xline.transformBy(KtGeMatrix3d::scaling(1e-13)), Tavo::eOk);
    EXPECT_TRUE(xline.unitDir().isEqualTo(KtGeVector3d(0, 1, 0)));
}

/// A host whose active view has a height, and which keeps what LIST shows.
class RayXlineViewHost : public PvDbTestHost
{
public:
    class Internal : public PvDbTestInternalServices
    {
    public:
        double pvGetViewHeight() override { return viewHeight; }

        // Zero until a test sets it.
        double viewHeight = 0.0;
    };

    // Returns the nested service object, so that the height a test sets on viewInternal is the one
    // the entities see.
    TavoInternalServices *tavoInternalServices() override { return &viewInternal; }

    Tavo::ErrorStatus displayString(const wchar_t *text, int length) override
    {
        // Appends exactly the given number of characters and doesn't look for a terminator. Pieces
        // of a line may arrive in separate calls and are joined here.
        shown.append(text, static_cast<std::size_t>(length));
        return Tavo::eOk;
    }

    Internal viewInternal;
    std::wstring shown;
};

/// Installs the host for one test.
struct RayXlineHostScope
{
    // Declared as a member so that it is built before the constructor body installs it, and still
    // exists when the destructor body removes it.
    RayXlineViewHost host;

    RayXlineHostScope() { (void)ktdbSetHostApplicationServices(&host); }

    // Runs even when an ASSERT leaves the test early. Otherwise the services pointer would outlive
    // the host, and a later test that counts on having no host would find one.
    ~RayXlineHostScope() { (void)ktdbSetHostApplicationServices(nullptr); }
};

TEST_F(KtDbRayXlineTest, XlineGripsReachATenthOfTheViewHeightBothWays)
{
    // The base point is set below but the direction is not, so the first part of this test works
    // with the zero direction of a new construction line.
    KtDbXline xline;
    KtArray<KtGePoint3d> grips;
    KtArray<int> modes;
    KtArray<int> ids;
    {
        // Without a host, and with the zero direction of a new line, the grips coincide.
        (void)xline.setBasePoint(KtGePoint3d(1, 2, 3));
        ASSERT_EQ(xline.getGripPoints(grips, modes, ids), Tavo::eOk);
        ASSERT_EQ(grips.length(), 3);
        EXPECT_TRUE(grips[1].isEqualTo(KtGePoint3d(1, 2, 3)));
        EXPECT_TRUE(grips[2].isEqualTo(KtGePoint3d(1, 2, 3)));
    }

    // Installed only now, because the part above needs to run without a host. It stays in force
    // for the moves in the loop below, which depend on the same view height.
    RayXlineHostScope scope;
    // A tenth of 100 puts the outer grips 10 units from the base, at x = 10 and x = -10.
    scope.host.viewInternal.viewHeight = 100.0;
    (void)xline.setBasePoint(KtGePoint3d(0, 0, 0));
    (void)xline.setUnitDir(KtGeVector3d(1, 0, 0));
    // Emptied so that the count of 3 below comes from this call alone.
    grips.removeAll();
    ASSERT_EQ(xline.getGripPoints(grips, modes, ids), Tavo::eOk);
    ASSERT_EQ(grips.length(), 3);
    EXPECT_TRUE(grips[0].isEqualTo(KtGePoint3d(0, 0, 0)));
    EXPECT_TRUE(grips[1].isEqualTo(KtGePoint3d(10, 0, 0)));
    EXPECT_TRUE(grips[2].isEqualTo(KtGePoint3d(-10, 0, 0)));

    struct Case
    {
        const char *name;
        std::vector<int> indices;
        KtGeVector3d offset;
        // The two failing cases also state a base and direction, namely the initial ones, because
        // a refused move must change nothing.
        Tavo::ErrorStatus status;
        KtGePoint3d base;
        KtGeVector3d direction;
    };

    // Grip 1 goes from (10,0,0) to (10,10,0), which gives the direction (1,1,0). Grip 2 goes from
    // (-10,0,0) to (-10,10,0); as it lies on the negative side, the direction is the one pointing
    // away from it, (1,-1,0). Two grips together move the whole line, even though the base grip 0
    // is not among them.
    const Case cases[] = {
            {"grip 1 turns",
             {1},
             KtGeVector3d(0, 10, 0),
             Tavo::eOk,
             KtGePoint3d(0, 0, 0),
             KtGeVector3d(1, 1, 0).normal()},
            {"grip 2 turns",
             {2},
             KtGeVector3d(0, 10, 0),
             Tavo::eOk,
             KtGePoint3d(0, 0, 0),
             KtGeVector3d(1, -1, 0).normal()},
            {"base moves",
             {0},
             KtGeVector3d(0, 10, 0),
             Tavo::eOk,
             KtGePoint3d(0, 10, 0),
             KtGeVector3d(1, 0, 0)},
            {"several move",
             {1, 2},
             KtGeVector3d(0, 10, 0),
             Tavo::eOk,
             KtGePoint3d(0, 10, 0),
             KtGeVector3d(1, 0, 0)},
            {"no index",
             {},
             KtGeVector3d(0, 10, 0),
             Tavo::eInvalidInput,
             KtGePoint3d(0, 0, 0),
             KtGeVector3d(1, 0, 0)},
            {"zero offset",
             {1},
             KtGeVector3d(0, 0, 0),
             Tavo::eInvalidInput,
             KtGePoint3d(0, 0, 0),
             KtGeVector3d(1, 0, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for every case, with the base at the origin, so no case inherits the result
        // of the one before.
        KtDbXline moved;
        (void)moved.setUnitDir(KtGeVector3d(1, 0, 0));
        KtArray<int> indices;
        for (int index : c.indices)
            indices.append(index);
        EXPECT_EQ(moved.moveGripPointsAt(indices, c.offset), c.status);
        EXPECT_TRUE(moved.basePoint().isEqualTo(c.base));
        EXPECT_TRUE(moved.unitDir().isEqualTo(c.direction));
    }
}

/// The value of the LIST line that starts at from: the text after its label, without spaces.
std::wstring rayXlineListValue(const std::wstring &shown, std::size_t from)
{
    // The caller must have checked that the label exists: from has to be a valid position with a
    // colon after it.
    const std::size_t colon = shown.find(L':', from);
    const std::size_t end = shown.find(L'\n', colon);
    // The last line may have no line break. The length is then left open, so the text runs to the
    // end of the string.
    std::wstring value = shown.substr(colon + 1, end == std::wstring::npos ? end : end - colon - 1);
    // A value made of nothing but spaces becomes empty here, because the search then returns npos
    // and erase removes everything.
    value.erase(0, value.find_first_not_of(L' '));
    // Also drops a carriage return before the line break. When nothing is left to keep, npos plus
    // one wraps to 0 and the string stays empty.
    value.erase(value.find_last_not_of(L" \r") + 1);
    return value;
}

TEST_F(KtDbRayXlineTest, ListPrintsTheAngleOutOfTheUcsPlaneForRaysOnly)
{
    RayXlineHostScope scope;

    struct Case
    {
        const char *name;
        bool ray;
        KtGeVector3d direction;
        const wchar_t *inPlane;
        const wchar_t *fromPlane; // null: no such line
    };

    // Angles are in radians from 0 up to a full turn. Direction (1,1,0) gives 0.785398, an eighth
    // of a turn. A ray falling by the same angle shows 6.283185 - 0.785398 = 5.497787, not a
    // negative number, and -y gives three quarters of a turn, 4.712389. The construction line
    // rises just as steeply as the ray but gets no second angle.
    const Case cases[] = {
            {"ray in the plane", true, KtGeVector3d(1, 1, 0), L"0.785398", nullptr},
            {"ray rising", true, KtGeVector3d(1, 0, 1), L"0", L"0.785398"},
            {"ray falling", true, KtGeVector3d(1, 0, -1), L"0", L"5.497787"},
            {"ray backwards", true, KtGeVector3d(0, -1, 0), L"4.712389", nullptr},
            {"xline rising", false, KtGeVector3d(1, 0, 1), L"0", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The host lives through all the cases and keeps appending, so the text of the previous
        // case has to go first.
        scope.host.shown.clear();
        KtDbRay ray;
        KtDbXline xline;
        KtDbCurve *curve = &xline;
        if (c.ray) {
            (void)ray.setBasePoint(KtGePoint3d(1, 2, 3));
            (void)ray.setUnitDir(c.direction);
            curve = &ray;
        } else {
            (void)xline.setBasePoint(KtGePoint3d(1, 2, 3));
            (void)xline.setUnitDir(c.direction);
        }
        curve->list();
        const std::wstring &shown = scope.host.shown;
        EXPECT_NE(shown.find(L"Start point:"), std::wstring::npos) << shown;
        EXPECT_NE(shown.find(L"Unit direction:"), std::wstring::npos);
        const std::size_t inPlane = shown.find(L"Angle in UCS XY plane:");
        ASSERT_NE(inPlane, std::wstring::npos);
        const std::size_t fromPlane = shown.find(L"Angle from UCS XY plane:");
        // Cut down to the label's own line, so that a number elsewhere in the listing can't
        // satisfy the search.
        const std::wstring inPlaneLine =
                shown.substr(inPlane, shown.find(L'\n', inPlane) - inPlane);
        EXPECT_NE(inPlaneLine.find(c.inPlane), std::wstring::npos) << inPlaneLine;
        // Without a slope out of the plane the second label must be absent altogether, not shown
        // with a zero angle.
        if (!c.fromPlane) {
            EXPECT_EQ(fromPlane, std::wstring::npos);
            continue;
        }
        ASSERT_NE(fromPlane, std::wstring::npos);
        EXPECT_EQ(rayXlineListValue(shown, fromPlane), c.fromPlane);
    }
}

TEST_F(KtDbRayXlineTest, ListMeasuresInTheCurrentUcs)
{
    RayXlineHostScope scope;
    KtDbDatabase db(false, false);
    KtDbHeaderVar &header = KtDbImpDatabase::of(&db)->headerVar();
    // The UCS is turned a quarter turn about z: its x axis is the world's y and its y axis the
    // world's -x.
    ASSERT_EQ(header.setUcsxdir(KtGeVector3d(0, 1, 0)), Tavo::eOk);
    ASSERT_EQ(header.setUcsydir(KtGeVector3d(-1, 0, 0)), Tavo::eOk);
    // LIST takes the UCS from the working database, since the construction line itself belongs to
    // none.
    scope.host.setWorkingDatabase(&db);
    KtDbXline xline;
    (void)xline.setUnitDir(KtGeVector3d(0, 1, 0));
    xline.list();
    const std::wstring &shown = scope.host.shown;
    const std::size_t inPlane = shown.find(L"Angle in UCS XY plane:");
    ASSERT_NE(inPlane, std::wstring::npos) << shown;
    // The line runs along the world's +y, which is the x axis of this UCS. The angle is therefore
    // 0, where the world axes would give 1.570796.
    EXPECT_EQ(rayXlineListValue(shown, inPlane), L"0.000000");
    const std::size_t direction = shown.find(L"Unit direction:");
    ASSERT_NE(direction, std::wstring::npos);
    // The direction is converted as well: world (0,1,0) is listed as (1,0,0).
    EXPECT_EQ(rayXlineListValue(shown, direction), L"X=   1.000000  Y=   0.000000  Z=   0.000000");
    // The database is declared after the host and so is destroyed before it. Clearing the pointer
    // keeps the host from holding a database that no longer exists.
    scope.host.setWorkingDatabase(nullptr);
}

TEST_F(KtDbRayXlineTest, UnboundedLinesAskToBeDrawnPerViewport)
{
    KtDbLine line(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    KtDbRay ray;
    KtDbXline xline;
    // The flags of an ordinary bounded line serve as the baseline, so the checks below need not
    // know the other bits.
    const std::uint32_t bounded = line.setAttributes(nullptr);
    EXPECT_EQ(bounded & 0x100u, 0u);
    // Equality, not just a test of the bit: a ray may differ from a bounded line in 0x100 and in
    // nothing else.
    EXPECT_EQ(ray.setAttributes(nullptr), bounded | 0x100u);
    EXPECT_EQ(xline.setAttributes(nullptr), bounded | 0x100u);
    // Nothing is drawn for all views at once, so there is no box either.
    KtDbExtents extents;
    EXPECT_EQ(ray.getGeomExtents(extents), Tavo::eInvalidExtents);
    EXPECT_EQ(xline.getGeomExtents(extents), Tavo::eInvalidExtents);
}

TEST_F(KtDbRayXlineTest, GeometryBridgesGiveAndTakeTheLine)
{
    KtDbRay ray;
    (void)ray.setBasePoint(KtGePoint3d(1, 2, 3));
    (void)ray.setUnitDir(KtGeVector3d(0, 1, 0));
    auto *rayImp = static_cast<KtDbRayImp *>(KtDbSystemInternals::getImpObject(&ray));
    KtGeCurve3d *curve = nullptr;
    ASSERT_EQ(rayImp->getGeCurveData(curve, KtGeContext::gTol), Tavo::eOk);
    // The caller owns the curve, as with a line.
    std::unique_ptr<KtGeCurve3d> owned(curve);
    // Has to hold before the unchecked cast to KtGeRay3d further down.
    ASSERT_EQ(curve->type(), KtGe::kRay3d);
    KtGePoint3d start;
    ASSERT_TRUE(curve->hasStartPoint(start));
    EXPECT_TRUE(start.isEqualTo(KtGePoint3d(1, 2, 3)));
    EXPECT_TRUE(static_cast<KtGeRay3d *>(curve)->direction().isEqualTo(KtGeVector3d(0, 1, 0)));

    KtGeRay3d other(KtGePoint3d(5, 0, 0), KtGeVector3d(2, 0, 0));
    // The normal is optional, and null is accepted because a ray has none. The given direction
    // (2,0,0) is stored with unit length.
    ASSERT_EQ(rayImp->setFromGeRayData(other, nullptr, KtGeContext::gTol), Tavo::eOk);
    EXPECT_TRUE(ray.basePoint().isEqualTo(KtGePoint3d(5, 0, 0)));
    EXPECT_TRUE(ray.unitDir().isEqualTo(KtGeVector3d(1, 0, 0)));

    KtDbXline xline;
    auto *xlineImp = static_cast<KtDbXlineImp *>(KtDbSystemInternals::getImpObject(&xline));
    // The length 4 of the direction is dropped in the same way, leaving (0,0,1).
    ASSERT_EQ(xlineImp->setFromGeLineData(KtGeLine3d(KtGePoint3d(0, 1, 0), KtGeVector3d(0, 0, 4)),
                                          nullptr, KtGeContext::gTol),
              Tavo::eOk);
    EXPECT_TRUE(xline.basePoint().isEqualTo(KtGePoint3d(0, 1, 0)));
    EXPECT_TRUE(xline.unitDir().isEqualTo(KtGeVector3d(0, 0, 1)));
    KtGeLine3d line;
    ASSERT_EQ(xlineImp->getGeLineData(line, KtGeContext::gTol), Tavo::eOk);
    // The base lies at z = 0 and the direction is +z, so a point at z = -8 is on the geometry only
    // if it is unbounded on both sides.
    EXPECT_TRUE(line.isOn(KtGePoint3d(0, 1, -8)));
    EXPECT_TRUE(line.direction().isEqualTo(KtGeVector3d(0, 0, 1)));
    ASSERT_EQ(xlineImp->getGeCurveData(curve, KtGeContext::gTol), Tavo::eOk);
    // Until here owned still held the ray from the first call, so overwriting the raw pointer lost
    // nothing. The reset frees that ray and takes over the line.
    owned.reset(curve);
    EXPECT_EQ(curve->type(), KtGe::kLine3d);
}

} // namespace
