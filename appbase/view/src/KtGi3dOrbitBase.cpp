// The arcball of 3D orbit: the circles, their hit circles on the device and the rotation of a
// pointer step.
#include "KtGi3dOrbitBase.h"

#include "KtGeCircArc2d.h"
#include "KtGiDrawableTraits.h"
#include "KtGiGeometry.h"
#include "KtGiViewport.h"
#include "KtGiViewportDraw.h"
#include "KtGiViewportGeometry.h"
#include "KtGsView.h"
#include "Tavo3dOrbitCmdTarget.h"
#include "TavoDocContext.h"
#include "TavoGraphics.h"
#include "TavoViewport.h"

#include <algorithm>
#include <cmath>

KTRX_DEFINE_CLASS(KtGi3dOrbitBase, KtGiDrawable, L"KtGi3dOrbitBase", L"AcGiDrawable", 0, 0, 0,
                  nullptr, nullptr, nullptr)

namespace Tavo3dOrbit {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Closer to the screen centre than this, the pointer's angle around it is not stable.
constexpr double kRollDeadZone = 5.0;
// An axis shorter than this has no direction.
constexpr double kNoAxis = 1e-10;

// Lifts a pointer vector onto the unit ball, or brings it back onto it from outside.
KtGeVector3d onBall(KtGeVector3d v)
{
    // (2,0,0) lies outside and is scaled to (1,0,0). (0.6,0,0) lies inside, keeps x and y, and
    // gets z = 0.8. In the second case x and y squared sum to at most one, so the root is real.
    const double squared = v.x * v.x + v.y * v.y + v.z * v.z;
    if (squared > 1.0)
        return v / std::sqrt(squared);
    v.z = std::sqrt(1.0 - v.x * v.x - v.y * v.y);
    return v;
}

} // namespace

// Lays out the free ball around the target and four handle circles centred on its rim. The smaller
// field side sets the radius, so the ball keeps its proportion in wide and tall views alike.
Arcball arcball(const KtGePoint3d &target, const KtGeVector3d &upVector,
                const KtGeVector3d &viewDir, double fieldWidth, double fieldHeight)
{
    const double radius = std::min(fieldHeight, fieldWidth) * 0.5 * kBallRatio;
    const double handle = kHandleRatio * radius;
    KtGeVector3d up = upVector;
    // A vector too short to have a direction stays as it is, which avoids a division by almost
    // zero.
    if (up.length() > kNoAxis)
        up = up / up.length();
    // With up (0,1,0) and viewDir (0,0,1) the product is (1,0,0), the right-hand side. The order
    // of the factors decides which handle is left and which is right.
    KtGeVector3d side = up.crossProduct(viewDir);
    if (side.length() > kNoAxis)
        side = side / side.length();
    Arcball ball;
    ball.free = {target, radius};
    ball.top = {target + up * radius, handle};
    ball.bottom = {target - up * radius, handle};
    ball.left = {target - side * radius, handle};
    ball.right = {target + side * radius, handle};
    return ball;
}

Arcball arcball(const KtGsView &view)
{
    return arcball(view.target(), view.upVector(), view.viewDir(), view.fieldWidth(),
                   view.fieldHeight());
}

// Tells from the offset between center and target which of the five circles is meant, and returns
// that circle in device units. The horizontal offset is tested first, and an offset within the
// tolerance both ways means the free ball.
HitCircle hitCircle(const KtGePoint3d &center, const KtGePoint3d &target, double tolerance,
                    const KtGePoint2d &deviceMin, const KtGePoint2d &deviceMax)
{
    const double width = deviceMax.x - deviceMin.x;
    const double height = deviceMax.y - deviceMin.y;
    // The same proportions as in arcball, applied to the device rectangle. On an 800 by 600 device
    // half is 300 and the middle is (400,300).
    const double half = std::min(width, height) * 0.5;
    const double ball = kBallRatio * half;
    const double handle = kHandleRatio * half;
    const KtGePoint2d middle(deviceMin.x + width * 0.5, deviceMin.y + height * 0.5);
    if (center.x > target.x + tolerance)
        return {KtGePoint2d(middle.x + ball, middle.y), handle};
    if (center.x < target.x - tolerance)
        return {KtGePoint2d(middle.x - ball, middle.y), handle};
    // Display y grows up, device y down.
    if (center.y > target.y + tolerance)
        return {KtGePoint2d(middle.x, middle.y - ball), handle};
    if (center.y < target.y - tolerance)
        return {KtGePoint2d(middle.x, middle.y + ball), handle};
    return {middle, ball};
}

bool isInside(const HitCircle &circle, const KtGePoint2d &point)
{
    return KtGeCircArc2d(circle.center, circle.radius).isInside(point);
}

Rotation rotationBetween(KtGeVector3d from, KtGeVector3d to)
{
    from = onBall(from);
    to = onBall(to);
    Rotation rotation;
    // Both vectors have unit length here, so the length of the product is the sine of the angle
    // between them.
    rotation.axis = from.crossProduct(to);
    // x is the first argument, so the azimuth is measured from the Y axis towards X.
    rotation.azimuth = std::atan2(rotation.axis.x, rotation.axis.y);
    const double length = rotation.axis.length();
    // An axis in the XY plane has z = 0 and gives a quarter turn plus a quarter turn, that is kPi.
    // Vectors that coincide leave no axis, and the branch avoids dividing by its zero length.
    rotation.polar =
            std::fabs(length) > kNoAxis
                    ? std::acos(std::clamp(rotation.axis.z / length, -1.0, 1.0)) + kPi / 2.0
                    : kPi / 2.0;
    // The ball turns by twice the angle between the vectors: 30 degrees apart gives a length of
    // 0.5 and a rotation of 60 degrees. The minimum keeps rounding from pushing the argument of
    // asin above one.
    rotation.angle = 2.0 * std::asin(std::min(1.0, length));
    return rotation;
}

// Gives the signed angle in radians between two pointer positions as seen from the centre. False
// means that one of them is in the dead zone, and angle is then not written.
bool rollAngle(const KtGePoint2d &last, const KtGePoint2d &point, const KtGePoint2d &center,
               double &angle)
{
    const double ax = last.x - center.x;
    const double ay = last.y - center.y;
    const double bx = point.x - center.x;
    const double by = point.y - center.y;
    const double a = std::hypot(ax, ay);
    const double b = std::hypot(bx, by);
    if (a < kRollDeadZone || b < kRollDeadZone)
        return false;
    angle = std::acos(std::clamp((ax * bx + ay * by) / (a * b), -1.0, 1.0));
    // With y growing down, a step from (10,0) to (0,-10) around the centre gives 100 and keeps +90
    // degrees, a counterclockwise turn on the screen; a step to (0,10) gives -100 and turns the
    // sign.
    if (!(bx * ay - ax * by > 0.0))
        angle = -angle;
    return true;
}

} // namespace Tavo3dOrbit

KtGi3dOrbitBase::KtGi3dOrbitBase(TavoDragCmdTarget *owner) : m_owner(owner) {}

KtGi3dOrbitBase::~KtGi3dOrbitBase() = default;

std::uint32_t KtGi3dOrbitBase::setAttributes(KtGiDrawableTraits *traits)
{
    if (traits) {
        traits->setColor(1);
        // A pixel line weight n is passed as n - 256.
        traits->setLineWeight(static_cast<KtDb::LineWeight>(-255));
        traits->setLayer(KtDbObjectId());
        // An outline, whatever the traits were left with.
        traits->setFillType(kKtGiFillNever);
    }
    return 256;
}

// False leaves the drawing to viewportDraw, which is needed because the circle has to face each
// view's own direction.
bool KtGi3dOrbitBase::worldDraw(KtGiWorldDraw *)
{
    return false;
}

void KtGi3dOrbitBase::viewportDraw(KtGiViewportDraw *viewportDraw)
{
    if (!viewportDraw)
        return;
    // The arcball follows zooms and pans of the view.
    if (auto *target = dynamic_cast<Tavo3dOrbitCmdTarget *>(m_owner))
        target->update();
    // A view's direction is the eye's offset from the target, of any length.
    KtGeVector3d normal = viewportDraw->viewport().viewDir();
    // A direction of zero length is passed on as it is, since dividing by it would give no usable
    // normal.
    if (normal.length() > 0.0)
        normal = normal / normal.length();
    (void)viewportDraw->geometry().circle(m_circleCenter, m_circleRadius, normal);
}

bool KtGi3dOrbitBase::isPersistent() const
{
    return false;
}

KtDbObjectId KtGi3dOrbitBase::id() const
{
    return KtDbObjectId();
}

void KtGi3dOrbitBase::setGsNode(KtGsNode *node)
{
    m_gsNode = node;
}

KtGsNode *KtGi3dOrbitBase::gsNode() const
{
    return m_gsNode;
}

void KtGi3dOrbitBase::setCircleCenter(const KtGePoint3d &center)
{
    m_circleCenter = center;
}

void KtGi3dOrbitBase::setCircleRadius(double radius)
{
    m_circleRadius = radius;
}

// Tests a device point against the circle as it lies on the screen. The device circle is kept
// between calls and worked out anew only while m_screenCircleStale is set; without an active view
// the answer is false and the flag stays.
bool KtGi3dOrbitBase::insideCircle(CPoint point)
{
    TavoGraphics *graphics = GetActiveGraphics();
    KtGsView *active = graphics ? graphics->activeGsView() : nullptr;
    const KtGsView *view = active ? active->asViewImpl() : nullptr;
    if (!view)
        return false;
    if (m_screenCircleStale) {
        TavoViewport *viewport = graphics->activeTavoViewport();
        KtGePoint3d center = m_circleCenter;
        KtGePoint3d target = view->target();
        KtGsDCRectDouble rect{};
        view->getViewport(rect);
        const KtGePoint2d deviceMin(rect.m_min.x, rect.m_min.y);
        const KtGePoint2d deviceMax(rect.m_max.x, rect.m_max.y);
        // Half the smaller device side times the ball ratio is the ball's radius on the device,
        // the length that is converted to display units below.
        const double half = std::min(deviceMax.x - deviceMin.x, deviceMax.y - deviceMin.y) * 0.5;
        double tolerance = 0.0;
        if (viewport) {
            (void)viewport->wcs2dcs(m_circleCenter, center);
            (void)viewport->wcs2dcs(view->target(), target);
            KtGeVector3d span;
            // Handle centres lie one ball radius from the target and the free ball lies on it, so
            // three quarters of that radius tells them apart with room for rounding.
            if (viewport->scs2dcs(KtGeVector3d(Tavo3dOrbit::kBallRatio * half, 0.0, 0.0), span))
                tolerance = std::fabs(span.x) * 0.75;
        }
        const Tavo3dOrbit::HitCircle circle =
                Tavo3dOrbit::hitCircle(center, target, tolerance, deviceMin, deviceMax);
        m_screenCenter = circle.center;
        m_screenRadius = circle.radius;
        m_screenCircleStale = false;
    }
    return Tavo3dOrbit::isInside({m_screenCenter, m_screenRadius}, KtGePoint2d(point.x, point.y));
}
