// Curve entities as geometry curves: the dispatch by exact class and the arc's reference axis.

#include "KtDbCurveToGe.h"

#include "KtDbArc.h"
#include "KtDbCircle.h"
#include "KtDbEllipse.h"
#include "KtDbLine.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbRay.h"
#include "KtDbSpline.h"
#include "KtDbXline.h"
#include "KtGeCircArc3d.h"
#include "KtGeEllipArc3d.h"
#include "KtGeEntityId.h"
#include "KtGeInterval.h"
#include "KtGeLine3d.h"
#include "KtGeLineSeg3d.h"
#include "KtGeNurbCurve3d.h"
#include "KtGeRay3d.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Converts curve entities with KtDbCurveToGe and compares each result with the entity it came
// from. The suite set-up registers the runtime classes once, among them a line subclass declared
// here, because the dispatch under test chooses by runtime class. The tests then build entities on
// the stack, take the returned geometry curve into a unique_ptr, since the caller owns it, and
// check its type, ends, direction or angles through the shared helpers.
constexpr double kCurveToGePi = 3.141592653589793;

/// A line class of its own runtime class: the dispatch must not take it for a line.
class CurveToGeDerivedLine : public KtDbLine
{
    KTRX_DECLARE_CLASS(CurveToGeDerivedLine)
public:
    using KtDbLine::KtDbLine;
};

KtRxObject *makeCurveToGeDerivedLine()
{
    return new CurveToGeDerivedLine;
}

} // namespace

// KtDbLine is named as the parent, so by inheritance this class is a line; a dispatch that
// accepted subclasses would convert it.
KTRX_DEFINE_CLASS(CurveToGeDerivedLine, KtDbLine, L"CurveToGeDerivedLine", L"AcDbLine", 0, 0, 0,
                  makeCurveToGeDerivedLine, nullptr, nullptr)

class KtDbCurveToGeTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The runtime is process-wide and may already be up from another suite, so it is started
        // only when no instance exists.
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
        // The parent class has to be registered before the derived one, and the hierarchy is built
        // last so that it links both.
        CurveToGeDerivedLine::rxInit();
        ktrxBuildClassHierarchy();
    }

    static void expectPoint(const KtGePoint3d &actual, const KtGePoint3d &expected)
    {
        EXPECT_NEAR(actual.x, expected.x, 1e-9);
        EXPECT_NEAR(actual.y, expected.y, 1e-9);
        EXPECT_NEAR(actual.z, expected.z, 1e-9);
    }

    // A failed ASSERT leaves this helper but not the calling test; it keeps the comparison from
    // running on points that were not filled in.
    static void expectEnds(const KtGeCurve3d &curve, const KtDbCurve &entity)
    {
        KtGePoint3d geStart;
        KtGePoint3d geEnd;
        KtGePoint3d start;
        KtGePoint3d end;
        ASSERT_TRUE(curve.hasStartPoint(geStart));
        ASSERT_TRUE(curve.hasEndPoint(geEnd));
        ASSERT_EQ(entity.getStartPoint(start), Tavo::eOk);
        ASSERT_EQ(entity.getEndPoint(end), Tavo::eOk);
        expectPoint(geStart, start);
        expectPoint(geEnd, end);
    }
};

TEST_F(KtDbCurveToGeTest, DispatchTakesTheExactClass)
{
    KtDbLine line(KtGePoint3d(1, 2, 3), KtGePoint3d(4, 6, 3));
    KtDbRay ray;
    (void)ray.setBasePoint(KtGePoint3d(1, 1, 0));
    (void)ray.setUnitDir(KtGeVector3d(0, 1, 0));
    KtDbXline xline;
    (void)xline.setBasePoint(KtGePoint3d(0, 0, 5));
    (void)xline.setUnitDir(KtGeVector3d(1, 0, 0));
    KtDbCircle circle(KtGePoint3d(1, 0, 0), KtGeVector3d::kZAxis, 2.0);
    // The arc runs from 30 to 120 degrees, so its ends differ from each other and from the
    // zero-angle point.
    KtDbArc arc(KtGePoint3d(0, 0, 0), 1.0, kCurveToGePi / 6, 2 * kCurveToGePi / 3);
    KtDbEllipse ellipse(KtGePoint3d(0, 0, 0), KtGeVector3d::kZAxis, KtGeVector3d(2, 0, 0), 0.5,
                        0.25, 2.0);
    KtArray<KtGePoint3d> fit;
    fit.append(KtGePoint3d(0, 0, 0));
    fit.append(KtGePoint3d(1, 1, 0));
    fit.append(KtGePoint3d(3, 0, 0));
    KtDbSpline spline(fit);
    CurveToGeDerivedLine derived;

    struct Case
    {
        const char *name;
        const KtDbCurve *curve;
        KtGe::EntityId type;
    };

    const Case cases[] = {
            {"line", &line, KtGe::kLineSeg3d},       {"ray", &ray, KtGe::kRay3d},
            {"xline", &xline, KtGe::kLine3d},        {"circle", &circle, KtGe::kCircArc3d},
            {"arc", &arc, KtGe::kCircArc3d},         {"ellipse", &ellipse, KtGe::kEllipArc3d},
            {"spline", &spline, KtGe::kNurbCurve3d},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<KtGeCurve3d> curve(KtDbCurveToGe::curve3d(c.curve, true));
        ASSERT_NE(curve, nullptr);
        EXPECT_EQ(curve->type(), c.type);
        // Ends are compared for bounded open shapes and the ellipse arc. The circle has the same
        // geometry type as the arc, so the arc is picked out by its address; an xline has no ends
        // and a ray has no far one.
        if (c.type == KtGe::kLineSeg3d || c.type == KtGe::kEllipArc3d
            || c.type == KtGe::kNurbCurve3d || c.curve == &arc)
            expectEnds(*curve, *c.curve);
    }
    // The arc keeps its angles, not the full circle of its base rule.
    std::unique_ptr<KtGeCurve3d> arcCurve(KtDbCurveToGe::curve3d(&arc, false));
    EXPECT_FALSE(arcCurve->isClosed());
    // Both refusals give a null pointer, so there is nothing to own or delete here.
    EXPECT_EQ(KtDbCurveToGe::curve3d(&derived, false), nullptr);
    EXPECT_EQ(KtDbCurveToGe::curve3d(nullptr, false), nullptr);
}

TEST_F(KtDbCurveToGeTest, RayAndXlineRunAlongTheirUnitDirection)
{
    KtDbXline xline;
    (void)xline.setBasePoint(KtGePoint3d(0, 0, 5));
    (void)xline.setUnitDir(KtGeVector3d(0, 0, 1));
    std::unique_ptr<KtGeLine3d> line(KtDbCurveToGe::line3d(&xline));
    expectPoint(line->pointOnLine(), KtGePoint3d(0, 0, 5));
    EXPECT_TRUE(line->direction().isEqualTo(KtGeVector3d(0, 0, 1)));
    KtGeInterval range;
    line->getInterval(range);
    EXPECT_FALSE(range.isBounded());
}

TEST_F(KtDbCurveToGeTest, ArcMeasuresItsAnglesFromTheObjectXAxis)
{
    struct Case
    {
        const char *name;
        KtGeVector3d normal;
    };

    // Close to Z the axis comes from the world Y axis, further off from the world Z axis.
    const Case cases[] = {
            {"world Z", KtGeVector3d(0, 0, 1)},
            {"near Z", KtGeVector3d(0.01, 0, 0.99995)},
            {"tilted", KtGeVector3d(0.1, 0, 0.995)},
            {"down", KtGeVector3d(0, 0, -1)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const KtGeVector3d n = c.normal.normal();
        KtGeVector3d expected;
        // For n = (0.01, 0, 0.99995) both components are within 1/64 = 0.015625, so Y x n gives
        // about (0.99995, 0, -0.01). For the tilted normal x is about 0.1, so Z x n gives (0, 1,
        // 0) after normalising. Straight down, Y x n gives (-1, 0, 0), not the +X of world Z.
        if (n.isEqualTo(KtGeVector3d::kZAxis))
            expected = KtGeVector3d::kXAxis;
        else if (std::fabs(n.x) <= 1.0 / 64 && std::fabs(n.y) <= 1.0 / 64)
            expected = KtGeVector3d::kYAxis.crossProduct(n).normal();
        else
            expected = KtGeVector3d::kZAxis.crossProduct(n).normal();
        KtDbArc arc(KtGePoint3d(1, 2, 3), n, 2.0, 0.5, 2.0);
        std::unique_ptr<KtGeCircArc3d> curve(KtDbCurveToGe::circArc3d(&arc));
        ASSERT_NE(curve, nullptr);
        EXPECT_TRUE(curve->refVec().isEqualTo(expected));
        EXPECT_NEAR(curve->startAng(), 0.5, 1e-12);
        EXPECT_NEAR(curve->endAng(), 2.0, 1e-12);
        expectEnds(*curve, arc);
    }
}

TEST_F(KtDbCurveToGeTest, SplineGivesACopyOfItsCurve)
{
    KtArray<KtGePoint3d> fit;
    fit.append(KtGePoint3d(0, 0, 0));
    fit.append(KtGePoint3d(1, 2, 0));
    fit.append(KtGePoint3d(4, 0, 0));
    fit.append(KtGePoint3d(6, 1, 0));
    KtDbSpline spline(fit);
    std::unique_ptr<KtGeNurbCurve3d> first(KtDbCurveToGe::nurbCurve3d(&spline));
    std::unique_ptr<KtGeNurbCurve3d> second(KtDbCurveToGe::nurbCurve3d(&spline));
    ASSERT_NE(first, nullptr);
    // Two calls must return different objects: each unique_ptr deletes its own, and a shared curve
    // would be deleted twice.
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(first->numControlPoints(), second->numControlPoints());
    expectEnds(*first, spline);
}
