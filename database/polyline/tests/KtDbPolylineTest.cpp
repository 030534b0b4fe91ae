// The lightweight polyline: its vertex arrays and their reading rules, segments, properties
// and the curve protocol.

#include "KtDbPolyline.h"

#include "KtDbPolylineImp.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSystemInternals.h"
#include "KtGeCircArc2d.h"
#include "KtGeCircArc3d.h"
#include "KtGeLineSeg2d.h"
#include "KtGePlane.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtRxModuleGlobal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

namespace {

constexpr double kPlineTestPi = 3.14159265358979323846;

class KtDbPolylineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
    }

    /// A polyline through points with the given bulges (missing ones are not stored).
    static void fill(KtDbPolyline &pline, std::initializer_list<KtGePoint2d> points,
                     std::initializer_list<double> bulges = {})
    {
        unsigned int i = 0;
        for (const KtGePoint2d &p : points)
            ASSERT_EQ(pline.addVertexAt(i++, p), Tavo::eOk);
        i = 0;
        for (double b : bulges)
            ASSERT_EQ(pline.setBulgeAt(i++, b), Tavo::eOk);
    }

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
    EXPECT_EQ(pline.getParamAtDist(20.1, param), Tavo::eInvalidInput);
    // A point on a shared vertex belongs to the end of the earlier segment.
    ASSERT_EQ(pline.getParamAtPoint(KtGePoint3d(10, 0, 0), param), Tavo::eOk);
    EXPECT_DOUBLE_EQ(param, 1.0);
    EXPECT_EQ(impOf(pline)->getGsMarkerByPoint(KtGePoint3d(10, 0, 0), param, KtGeTol()), 1);
    EXPECT_EQ(pline.getParamAtPoint(KtGePoint3d(5, 5, 0), param), Tavo::eInvalidInput);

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
        EXPECT_TRUE(first.isEqualTo(KtGeVector3d(c.firstX, 0, 0)));
        // Towards the centre (1, 0).
        EXPECT_TRUE(second.isEqualTo(KtGeVector3d(0, -c.midY, 0)));
        double dist = 0.0;
        ASSERT_EQ(pline.getDistAtParam(1.0, dist), Tavo::eOk);
        EXPECT_NEAR(dist, kPlineTestPi, 1e-12);
        double param = 0.0;
        ASSERT_EQ(pline.getParamAtPoint(KtGePoint3d(1, c.midY, 0), param), Tavo::eOk);
        EXPECT_NEAR(param, 0.5, 1e-9);
        ASSERT_EQ(pline.getParamAtDist(kPlineTestPi / 2, param), Tavo::eOk);
        EXPECT_NEAR(param, 0.5, 1e-12);
    }
    EXPECT_NEAR(ktdbSignedArcArea(KtGePoint2d(0, 0), KtGePoint2d(2, 0), 1.0), kPlineTestPi / 2,
                1e-12);
    EXPECT_NEAR(ktdbSignedArcArea(KtGePoint2d(0, 0), KtGePoint2d(2, 0), -1.0), -kPlineTestPi / 2,
                1e-12);
    EXPECT_DOUBLE_EQ(triangleArea(KtGePoint2d(0, 0), KtGePoint2d(1, 0), KtGePoint2d(0, 1)), 0.5);
}
