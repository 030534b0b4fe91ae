// The nearest point of an ellipse and tangent segments. The ellipse entity is stood in for by
// a fake whose kind table hands out a geometry ellipse and whose parameter range is its own.

#include "KtDbCurveTangent.h"

#include "KtDbAuxiFun.h"
#include "KtDbCurveAuxi.h"
#include "KtDbEllipse.h"
#include "KtDbLine.h"
#include "KtDbPredefinedClasses.h"
#include "KtGeEllipArc3d.h"
#include "KtRxModuleGlobal.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kTangentTestPi = 3.14159265358979323846;

/// An ellipse of radii 2 and 1 about the origin between two parameters.
class TangentTestEllipse : public KtDbEllipse
{
public:
    // Parameter t stands for the point (2 cos t, sin t, 0), the major axis lying along X and the
    // minor along Y.
    TangentTestEllipse(double start, double end)
        : m_curve(KtGePoint3d::kOrigin, KtGeVector3d::kXAxis, KtGeVector3d::kYAxis, 2.0, 1.0, start,
                  end)
    {}

    Tavo::ErrorStatus getStartParam(double &param) const override
    {
        param = m_curve.startAng();
        return Tavo::eOk;
    }

    Tavo::ErrorStatus getEndParam(double &param) const override
    {
        param = m_curve.endAng();
        return Tavo::eOk;
    }

    KtGeEllipArc3d m_curve;
};

// The cast is unchecked, so while this function is installed for ellipses only a
// TangentTestEllipse may be passed in. The result is a fresh heap copy, and changing or deleting
// it leaves the entity's own curve alone.
KtGeCurve3d *tangentTestToGe(const KtDbEntity *entity)
{
    return new KtGeEllipArc3d(static_cast<const TangentTestEllipse *>(entity)->m_curve);
}

const KtDbAuxiCurveKind kTangentTestKind = {tangentTestToGe, nullptr, nullptr};

class CurveTangentTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The runtime system is started only if no global module exists yet, since another suite
        // of the same program may have started it.
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
    }

    void SetUp() override
    {
        // The kind table belongs to the whole program and not to this fixture object, so each test
        // installs the fake again.
        AUXI_DB_FUN::setCurveKind(AUXI_DB_FUN::kAuxEllipse, &kTangentTestKind);
    }

    // The real tables come back for the tests that follow in this program.
    void TearDown() override { ktdbRegisterCurveAuxiKinds(); }
};

} // namespace

TEST_F(CurveTangentTest, PointOnTheEllipseAndOffIt)
{
    const TangentTestEllipse full(0.0, 2.0 * kTangentTestPi);
    const double t = 2.0;
    // With t = 2 the point is about (-0.832, 0.909, 0), computed from the ellipse's own formula so
    // that it lies on the curve.
    const KtGePoint3d on(2.0 * std::cos(t), std::sin(t), 0.0);
    double param = -1.0;
    ASSERT_EQ(pointToParamByEllipse(&full, on, param), Tavo::eOk);
    EXPECT_NEAR(param, t, 1e-6);
    // A shift of 0.001 is already refused: the function wants a point on the curve and does not
    // project one onto it.
    const KtGePoint3d off(on.x, on.y + 0.001, 0.0);
    EXPECT_EQ(pointToParamByEllipse(&full, off, param), Tavo::eGeneralModelingFailure);
    EXPECT_EQ(pointToParamByEllipse(nullptr, on, param), Tavo::eDegenerateGeometry);
}

TEST_F(CurveTangentTest, ArcGivesItsNearerEndOutsideItsRange)
{
    const TangentTestEllipse quarter(0.0, kTangentTestPi / 2.0);

    struct Case
    {
        KtGePoint3d given;
        KtGePoint3d end;
        double param;
    };

    // The quarter runs from (2, 0) to (0, 1). The first point is about 1.35 from the start and
    // 2.15 from the end, so the start with parameter 0 wins; the second is about 0.51 from the end
    // and 2.66 from the start.
    const Case cases[] = {
            {KtGePoint3d(1.0, -0.9, 0.0), KtGePoint3d(2.0, 0.0, 0.0), 0.0},
            {KtGePoint3d(-0.5, 0.9, 0.0), KtGePoint3d(0.0, 1.0, 0.0), kTangentTestPi / 2.0}};
    for (const Case &c : cases) {
        KtGePoint3d result;
        double param = -1.0;
        getEllipseClosestPt(&quarter, c.given, result, param);
        EXPECT_TRUE(result.isEqualTo(c.end)) << c.given.x;
        EXPECT_NEAR(param, c.param, 1e-9);
    }
}

TEST_F(CurveTangentTest, TangentsRefuseOtherCurvesAndSkipNullOnes)
{
    KtDbLine line(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    KtDbCurve *curves[2] = {&line, nullptr};
    double points[2][3] = {{0, 0, 0}, {1, 1, 0}};
    // The sevens are marks: they must still be there after the refusal, which shows that a failing
    // call leaves both tangent outputs alone.
    double tangent1[3] = {7, 7, 7};
    double tangent2[3] = {7, 7, 7};
    EXPECT_EQ(getTangentPntsFromTwoCurves(curves, points, tangent1, tangent2),
              Tavo::eGeneralModelingFailure);
    EXPECT_EQ(tangent1[0], 7.0);
    EXPECT_EQ(tangent2[2], 7.0);

    double point1[3] = {1, 2, 3};
    double point2[3] = {4, 5, 6};
    // Two null curves are no error: the call succeeds and both points keep the coordinates they
    // came with.
    EXPECT_EQ(getTangentPntsFromTwoCurves(nullptr, 0.0, point1, nullptr, 0.0, point2), Tavo::eOk);
    EXPECT_EQ(point1[1], 2.0);
    EXPECT_EQ(point2[1], 5.0);
}
