// The arcball of 3D orbit: where its circles sit, their hit circles on the device and the
// rotations a pointer step gives.
#include "KtGi3dOrbitBase.h"

#include "PvGsModuleClasses.h"
#include "PvTestActiveDocument.h"
#include "TavoGraphics.h"
#include "TavoViewport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// A top view of 80 × 60 world units centred on the origin over a device of 800 × 600 pixels: ten
// pixels a unit, device y down.
class OrbitTestView : public PvGsViewImpl
{
public:
    KtGeMatrix3d worldToDeviceMatrix() const override
    {
        KtGeMatrix3d m;
        m(0, 0) = 10.0;
        m(1, 1) = -10.0;
        m(0, 3) = 400.0;
        m(1, 3) = 300.0;
        return m;
    }

    KtGeVector3d viewDir() const override { return KtGeVector3d::kZAxis; }

    KtGePoint3d position() const override { return KtGePoint3d(0.0, 0.0, 1.0); }

    KtGePoint3d target() const override { return KtGePoint3d::kOrigin; }

    KtGeVector3d upVector() const override { return KtGeVector3d::kYAxis; }

    KtGePoint3d dcsOrigin() const override { return KtGePoint3d::kOrigin; }

    double fieldWidth() const override { return 80.0; }

    double fieldHeight() const override { return 60.0; }

    void getViewport(KtGsDCRectDouble &rect) const override
    {
        rect.m_min = {0.0, 0.0};
        rect.m_max = {800.0, 600.0};
    }
};

void expectPoint(const KtGePoint3d &actual, const KtGePoint3d &expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
    EXPECT_NEAR(actual.z, expected.z, 1e-9);
}

} // namespace

TEST(Tavo3dOrbit, TheArcballFillsTheSmallerSideOfTheFieldWithHandlesOnItsFourSides)
{
    // An up vector of any length; the sides lie along up × viewDir.
    const KtGePoint3d target(1.0, 2.0, 3.0);
    const Tavo3dOrbit::Arcball ball = Tavo3dOrbit::arcball(target, KtGeVector3d(0.0, 2.0, 0.0),
                                                           KtGeVector3d::kZAxis, 100.0, 60.0);
    const double r = 28.236;
    EXPECT_NEAR(ball.free.radius, r, 1e-12);
    expectPoint(ball.free.center, target);
    for (const Tavo3dOrbit::Circle *handle : {&ball.top, &ball.bottom, &ball.left, &ball.right})
        EXPECT_NEAR(handle->radius, 1.6602768, 1e-12);
    expectPoint(ball.top.center, KtGePoint3d(1.0, 2.0 + r, 3.0));
    expectPoint(ball.bottom.center, KtGePoint3d(1.0, 2.0 - r, 3.0));
    expectPoint(ball.right.center, KtGePoint3d(1.0 + r, 2.0, 3.0));
    expectPoint(ball.left.center, KtGePoint3d(1.0 - r, 2.0, 3.0));

    // The smaller side rules whichever it is.
    EXPECT_NEAR(
            Tavo3dOrbit::arcball(target, KtGeVector3d::kYAxis, KtGeVector3d::kZAxis, 60.0, 100.0)
                    .free.radius,
            r, 1e-12);
}

TEST(Tavo3dOrbit, HitCirclesOnAnEightHundredBySixHundredDevice)
{
    const KtGePoint2d low(0.0, 0.0);
    const KtGePoint2d high(800.0, 600.0);
    const KtGePoint3d t(5.0, 5.0, 0.0);

    struct Case
    {
        const char *name;
        KtGePoint3d center;
        double x, y, radius;
    };

    const Case cases[] = {
            {"the free circle", t, 400.0, 300.0, 282.36},
            {"right of the target", KtGePoint3d(9.0, 5.0, 0.0), 682.36, 300.0, 17.64},
            {"left of it", KtGePoint3d(1.0, 5.0, 0.0), 117.64, 300.0, 17.64},
            {"above it: up the device", KtGePoint3d(5.0, 9.0, 0.0), 400.0, 17.64, 17.64},
            {"below it", KtGePoint3d(5.0, 1.0, 0.0), 400.0, 582.36, 17.64},
            {"within the tolerance: the free circle", KtGePoint3d(6.0, 4.0, 0.0), 400.0, 300.0,
             282.36},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Tavo3dOrbit::HitCircle hit = Tavo3dOrbit::hitCircle(c.center, t, 1.5, low, high);
        EXPECT_NEAR(hit.center.x, c.x, 1e-9);
        EXPECT_NEAR(hit.center.y, c.y, 1e-9);
        EXPECT_NEAR(hit.radius, c.radius, 1e-9);
    }
    const Tavo3dOrbit::HitCircle handle{KtGePoint2d(682.36, 300.0), 17.64};
    EXPECT_TRUE(Tavo3dOrbit::isInside(handle, KtGePoint2d(690.0, 310.0)));
    EXPECT_FALSE(Tavo3dOrbit::isInside(handle, KtGePoint2d(701.0, 300.0)));
}

TEST(Tavo3dOrbit, ACircleWorksOutItsHitCircleFromTheActiveViewOnce)
{
    OrbitTestView view;
    TavoGraphics graphics;
    TavoViewport viewport;
    view.setTavoViewport(&viewport);
    viewport.initialize(&graphics, &view, nullptr);
    graphics.setActiveGsView(&view);
    PvTestActiveDocument document;
    document.activeGraphics = &graphics;

    const Tavo3dOrbit::Arcball ball = Tavo3dOrbit::arcball(view);
    KtGi3dOrbitBase free;
    free.setCircleCenter(ball.free.center);
    free.setCircleRadius(ball.free.radius);
    KtGi3dOrbitBase right;
    right.setCircleCenter(ball.right.center);
    right.setCircleRadius(ball.right.radius);

    EXPECT_TRUE(right.insideCircle(CPoint{680, 305}));
    EXPECT_NEAR(right.hitCircle().center.x, 682.36, 1e-9);
    EXPECT_NEAR(right.hitCircle().center.y, 300.0, 1e-9);
    EXPECT_NEAR(right.hitCircle().radius, 17.64, 1e-9);
    EXPECT_TRUE(free.insideCircle(CPoint{680, 305})) << "inside both";
    EXPECT_NEAR(free.hitCircle().radius, 282.36, 1e-9);
    EXPECT_FALSE(free.insideCircle(CPoint{0, 0}));

    // The hit circle stays what it was worked out as.
    right.setCircleCenter(ball.left.center);
    EXPECT_TRUE(right.insideCircle(CPoint{680, 305}));

    graphics.setActiveGsView(nullptr);
    KtGi3dOrbitBase fresh;
    EXPECT_FALSE(fresh.insideCircle(CPoint{400, 300})) << "no active view";
    view.setTavoViewport(nullptr);
}

TEST(Tavo3dOrbit, PointerStepsGiveRotationsAboutTheScreenAxes)
{
    // No motion: no axis, a polar angle of a right angle, no turn.
    const Tavo3dOrbit::Rotation none =
            Tavo3dOrbit::rotationBetween(KtGeVector3d(0.2, 0.1, 0.0), KtGeVector3d(0.2, 0.1, 0.0));
    EXPECT_NEAR(none.axis.length(), 0.0, 1e-15);
    EXPECT_DOUBLE_EQ(none.polar, kPi / 2.0);
    EXPECT_DOUBLE_EQ(none.angle, 0.0);

    // A horizontal step turns about the vertical screen axis only, so up stays up.
    const Tavo3dOrbit::Rotation across =
            Tavo3dOrbit::rotationBetween(KtGeVector3d(0.1, 0.0, 0.0), KtGeVector3d(0.3, 0.0, 0.0));
    EXPECT_NEAR(across.axis.x, 0.0, 1e-15);
    EXPECT_NEAR(across.axis.z, 0.0, 1e-15);
    EXPECT_GT(across.axis.y, 0.0);
    EXPECT_NEAR(across.azimuth, 0.0, 1e-15);
    EXPECT_NEAR(across.polar, kPi, 1e-12);
    // Twice the angle between the points lifted onto the ball.
    EXPECT_NEAR(across.angle, 2.0 * (std::asin(0.3) - std::asin(0.1)), 1e-12);

    // Points outside the ball are brought back onto it: the step between two of them on the
    // rim still turns about the view axis.
    const Tavo3dOrbit::Rotation rim =
            Tavo3dOrbit::rotationBetween(KtGeVector3d(2.0, 0.0, 0.0), KtGeVector3d(0.0, 2.0, 0.0));
    EXPECT_NEAR(rim.axis.z, 1.0, 1e-12);
    EXPECT_NEAR(rim.angle, kPi, 1e-12);
}

TEST(Tavo3dOrbit, RollFollowsThePointersAngleAroundTheCentre)
{
    const KtGePoint2d center(400.0, 300.0);
    double angle = 1.0;
    // Straight away from the centre: no roll.
    ASSERT_TRUE(Tavo3dOrbit::rollAngle(KtGePoint2d(410.0, 300.0), KtGePoint2d(450.0, 300.0), center,
                                       angle));
    EXPECT_NEAR(angle, 0.0, 1e-7);
    // A quarter turn each way.
    ASSERT_TRUE(Tavo3dOrbit::rollAngle(KtGePoint2d(410.0, 300.0), KtGePoint2d(400.0, 290.0), center,
                                       angle));
    EXPECT_NEAR(angle, kPi / 2.0, 1e-12);
    ASSERT_TRUE(Tavo3dOrbit::rollAngle(KtGePoint2d(410.0, 300.0), KtGePoint2d(400.0, 310.0), center,
                                       angle));
    EXPECT_NEAR(angle, -kPi / 2.0, 1e-12);
    // Within five pixels of the centre the angle is not stable: nothing.
    angle = 1.0;
    EXPECT_FALSE(Tavo3dOrbit::rollAngle(KtGePoint2d(403.0, 303.0), KtGePoint2d(450.0, 300.0),
                                        center, angle));
    EXPECT_FALSE(Tavo3dOrbit::rollAngle(KtGePoint2d(450.0, 300.0), KtGePoint2d(400.0, 304.0),
                                        center, angle));
    EXPECT_EQ(angle, 1.0);
}
