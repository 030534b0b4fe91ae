// Near points of arcs, circles and lines as the user sees them on screen.

#include "TavoNearPoints.h"

#include "ITavoViewport.h"
#include "KtDbCurve.h"
#include "KtGeCircArc2d.h"
#include "KtGeContext.h"
#include "KtGeLinearEnt2d.h"
#include "KtGePlane.h"
#include "KtGePoint2d.h"
#include "KtGeUtility.h"
#include "TavoActiveDocument.h"
#include "TavoCommandGlobal.h"
#include "TavoDocContext.h"
#include "TavoDocData.h"
#include "TavoGraphics.h"
#include "TavoPrecision.h"
#include "TavoViewport.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kNearPi = 3.14159265358979323846;
constexpr double kNearTwoPi = 2.0 * kNearPi;
// Serves as the smallest usable length in this code, for vectors, radii and distances, and as the
// residual at which the ellipse search stops.
constexpr double kNearZero = 1e-10;
// Compared with the display Z of the circle's normal: at or below it the circle counts as edge-on
// and is handled as a segment, since its ellipse would have almost no height.
constexpr double kNearScreenPlane = 1e-6;

// Null when there is no active graphics object, so callers test the result before using any
// matrix.
const TavoViewport *nearActiveViewport()
{
    const TavoGraphics *graphics = GetActiveGraphics();
    return graphics ? graphics->activeTavoViewport() : nullptr;
}

// The point is taken by value because transformBy changes it in place; the caller's own point
// stays as it was.
KtGePoint3d nearTransformed(KtGePoint3d point, const KtGeMatrix3d &matrix)
{
    return point.transformBy(matrix);
}

KtGeVector3d nearTransformed(KtGeVector3d vector, const KtGeMatrix3d &matrix)
{
    return vector.transformBy(matrix);
}

// Depth is left out on purpose: two points on one line of sight are at distance 0 here, however
// far apart they are in the world.
double nearScreenDistance(const KtGePoint3d &a, const KtGePoint3d &b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The direction towards the viewer in the world: the display Z axis. The view's own direction
// vector carries the eye distance, which says nothing about the direction.
KtGeVector3d nearViewDirection(const ITavoViewport &viewport)
{
    return nearTransformed(KtGeVector3d::kZAxis, viewport.dcs2wcsMtx());
}

// Whether the view looks straight at the plane of normal, from either side.
bool nearFaceOn(const KtGeVector3d &view, const KtGeVector3d &normal)
{
    const double lv = view.length(), ln = normal.length();
    if (lv < kNearZero || ln < kNearZero)
        return false;
    // Dividing by both lengths leaves the sine of the angle between the vectors, which is near 0
    // at 0 and at 180 degrees, so neither vector has to be of unit length or point a given way.
    return view.crossProduct(normal).length() / (lv * ln) < 1e-10;
}

// What pointNearByArc and pointNearByCircle share: the screen point of the circle that the pick
// designates, carried onto the plane in the frame (w). onArc receives whether the designated
// point is known to lie on the arc (decided), for the edge-on case that tries both points on
// the line of sight, and for a circle of radius zero.
struct NearOnCircle
{
    KtGePoint3d w;
    KtGePoint3d dcs;
    bool decided = false;
    bool onArc = false;
};

// Works in display coordinates, with the pick taken relative to the centre, and picks one of three
// shapes for the circle on screen: a true circle when face-on, an ellipse when tilted, a segment
// when edge-on. Each helper takes r relative to the centre and hands it back as an absolute
// display point. The angles matter only when arc is true.
void nearDesignate(const ITavoViewport &viewport, const KtGeCoordinateSystem &frame,
                   const KtGePoint3d &pick, const KtGePoint3d &centre, double radius,
                   double startAngle, double endAngle, const KtGeVector3d &normal, double elevation,
                   bool arc, NearOnCircle &out)
{
    const KtGeMatrix3d &toDcs = viewport.wcs2dcsMtx();
    const KtGeMatrix3d &fromDcs = viewport.dcs2wcsMtx();
    const KtGeMatrix3d frameToWorld = frame.meToWcs();
    const KtGeMatrix3d worldToFrame = frame.wcsToMe();
    // The pick arrives in the viewport's ACS, while the centre is in the frame of the normal and
    // has its z replaced by elevation; both must reach display coordinates before they can be
    // subtracted.
    const KtGePoint3d p = nearTransformed(nearTransformed(pick, viewport.acs2wcsMtx()), toDcs);
    const KtGePoint3d c = nearTransformed(
            nearTransformed(KtGePoint3d(centre.x, centre.y, elevation), frameToWorld), toDcs);
    const KtGeVector3d n = nearTransformed(normal, toDcs);
    KtGePoint3d r(p.x - c.x, p.y - c.y, p.z - c.z);
    // Arc angles are measured in the frame, so a display point has to go back through the world
    // into the frame before its angle about the centre can be tested.
    const auto onArcAt = [&](const KtGePoint3d &dcs) {
        const KtGePoint3d inFrame = nearTransformed(nearTransformed(dcs, fromDcs), worldToFrame);
        return ktgeOnArc(tavoNormalizeAngle(std::atan2(inFrame.y - centre.y, inFrame.x - centre.x)),
                         startAngle, endAngle);
    };

    if (nearFaceOn(nearViewDirection(viewport), normal)) {
        if (std::fabs(radius) > kNearZero) {
            (void)getPointForSamePlanar(c, radius, r);
        } else {
            r = c;
            // With no radius the point is the centre itself and has no angle to test, so it is
            // declared on the arc here.
            out.decided = out.onArc = true;
        }
    } else {
        // Turning by -phi brings the projected normal onto +Y and the long axis of the outline
        // onto X, as both helpers expect. A normal projected along +X has angle 0, so phi becomes
        // 270 degrees, and turning by -270 carries +X to +Y. The matrix back undoes the turn.
        const double phi = tavoNormalizeAngle(std::atan2(n.y, n.x) - kNearPi / 2.0);
        r.transformBy(KtGeMatrix3d::rotation(-phi, KtGeVector3d::kZAxis));
        const KtGeMatrix3d back = KtGeMatrix3d::rotation(phi, KtGeVector3d::kZAxis);
        if (std::fabs(n.z) > kNearScreenPlane) {
            getPontForDCS(c, back, n, radius, r);
        } else {
            // Edge-on, one screen point covers two points of the circle, at equal depths before
            // and behind the centre. The helper returns the one at +depth; an arc may hold just
            // the other, so both are tried. For a full circle the first one stands.
            const double depth = getPointForWCS(c, back, radius, r);
            if (arc) {
                out.decided = true;
                out.onArc = onArcAt(r);
                if (!out.onArc) {
                    // The other crossing of the line of sight.
                    r.z -= 2.0 * depth;
                    out.onArc = onArcAt(r);
                }
            }
        }
    }
    // The tilted case keeps the depth of the pick, so its point is usually off the circle's plane.
    // Sliding it along the line of sight puts it on the plane z = elevation without moving it on
    // screen. If no projection is found, w stays as computed.
    KtGePoint3d w = nearTransformed(nearTransformed(r, fromDcs), worldToFrame);
    const KtGeVector3d sight = nearTransformed(nearViewDirection(viewport), worldToFrame);
    KtGePoint3d onPlane;
    if (ktgeGetProjectionPoint(onPlane, w, sight,
                               KtGePlane(KtGePoint3d(0.0, 0.0, elevation), KtGeVector3d::kZAxis)))
        w = onPlane;
    out.w = w;
    out.dcs = r;
}

} // namespace

double tavoNormalizeAngle(double angle)
{
    if (!std::isfinite(angle))
        return 0.0;
    double turns = angle / kNearTwoPi;
    if (turns > std::numeric_limits<std::int32_t>::max())
        turns -= std::floor(turns);
    else if (turns < std::numeric_limits<std::int32_t>::min())
        turns -= std::ceil(turns);
    else
        turns -= std::trunc(turns);
    double reduced = turns * kNearTwoPi;
    if (reduced < 0.0)
        reduced += kNearTwoPi;
    // A tiny negative angle such as -1e-20 rounds to exactly two pi when the full turn is added;
    // this brings it back to 0 and keeps the upper bound exclusive.
    if (reduced >= kNearTwoPi)
        reduced -= kNearTwoPi;
    return reduced;
}

// True means near is the designated point and lies on the arc. False means either that near is the
// arc end closer on screen, or, without an active viewport, that near was not touched. The pick
// and near are in ACS, the centre in the frame of the normal.
bool pointNearByArc(const KtGePoint3d &pick, KtGePoint3d &near, const KtGePoint3d &centre,
                    double radius, double startAngle, double endAngle, const KtGeVector3d &normal,
                    double elevation)
{
    KtGeCoordinateSystem frame;
    frame.setZAxis(normal);
    const TavoViewport *viewport = nearActiveViewport();
    if (!viewport)
        return false;
    NearOnCircle designated;
    nearDesignate(*viewport, frame, pick, centre, radius, startAngle, endAngle, normal, elevation,
                  true, designated);
    bool onArc = designated.onArc;
    // The face-on and tilted cases leave the question open; the angle is then taken from w, which
    // is already in the frame and on the plane.
    if (!designated.decided)
        onArc = ktgeOnArc(tavoNormalizeAngle(
                                  std::atan2(designated.w.y - centre.y, designated.w.x - centre.x)),
                          startAngle, endAngle);
    if (onArc) {
        near = nearTransformed(nearTransformed(designated.w, frame.meToWcs()),
                               viewport->wcs2acsMtx());
        return true;
    }
    KtGeMatrix3d frameToWorld;
    KtGePoint3d nearDcs;
    // Here frameToWorld and nearDcs just receive by-products of the call; the answer is written to
    // near.
    getNearPoint(viewport, centre, startAngle, endAngle, radius, elevation, frameToWorld, frame,
                 nearDcs, designated.w, near);
    return false;
}

// Follows the same path as pointNearByArc but accepts any point of the full circle, so the two
// angles have no effect on the result. It returns false, leaving near unset, when there is no
// active viewport.
bool pointNearByCircle(const KtGePoint3d &pick, KtGePoint3d &near, const KtGePoint3d &centre,
                       double radius, double startAngle, double endAngle,
                       const KtGeVector3d &normal, double elevation)
{
    KtGeCoordinateSystem frame;
    frame.setZAxis(normal);
    const TavoViewport *viewport = nearActiveViewport();
    if (!viewport)
        return false;
    NearOnCircle designated;
    nearDesignate(*viewport, frame, pick, centre, radius, startAngle, endAngle, normal, elevation,
                  false, designated);
    near = nearTransformed(nearTransformed(designated.w, frame.meToWcs()), viewport->wcs2acsMtx());
    return true;
}

// Chooses between the two arc ends by their screen distance to nearInFrame, not by distance in
// space, and gives the chosen one in ACS. A null viewport leaves all outputs unchanged.
void getNearPoint(const ITavoViewport *viewport, const KtGePoint3d &centre, double startAngle,
                  double endAngle, double radius, double elevation, KtGeMatrix3d &frameToWorld,
                  const KtGeCoordinateSystem &frame, KtGePoint3d &nearDcs,
                  const KtGePoint3d &nearInFrame, KtGePoint3d &result)
{
    if (!viewport)
        return;
    frameToWorld = frame.meToWcs();
    const KtGePoint3d s(centre.x + radius * std::cos(startAngle),
                        centre.y + radius * std::sin(startAngle), elevation);
    const KtGePoint3d e(centre.x + radius * std::cos(endAngle),
                        centre.y + radius * std::sin(endAngle), elevation);
    const KtGeMatrix3d &toDcs = viewport->wcs2dcsMtx();
    const KtGePoint3d sWorld = nearTransformed(s, frameToWorld);
    const KtGePoint3d eWorld = nearTransformed(e, frameToWorld);
    nearDcs = nearTransformed(nearTransformed(nearInFrame, frameToWorld), toDcs);
    // The comparison is strict, so with equal distances, as for ends that coincide on screen, the
    // end point is taken.
    const bool start = nearScreenDistance(nearDcs, nearTransformed(sWorld, toDcs))
                       < nearScreenDistance(nearDcs, nearTransformed(eWorld, toDcs));
    result = nearTransformed(start ? sWorld : eWorld, viewport->wcs2acsMtx());
}

// Takes pt relative to the centre and returns it absolute, pushed radially onto the circle. With
// centre (10, 5), radius 2 and pt (3, 4), d is 5 and the result is (11.2, 6.6). True reports a
// radius too small to give a direction.
bool getPointForSamePlanar(const KtGePoint3d &centre, double radius, KtGePoint3d &pt)
{
    if (std::fabs(radius) <= kNearZero) {
        pt = centre;
        return true;
    }
    double d = std::hypot(pt.x, pt.y);
    if (d <= kNearZero) {
        // A pick on the centre: the point towards display +X.
        pt.x += 1.0;
        d = 1.0;
    }
    pt.set(pt.x * radius / d + centre.x, pt.y * radius / d + centre.y, centre.z);
    return false;
}

// Expects pt relative to the centre and already turned so that the segment lies on X. With radius
// 5 and x 3 the depth is 4, the other leg of the right triangle; x 7 is cut to 5 and the depth is
// 0. The caller needs the returned depth to reach the opposite crossing.
double getPointForWCS(const KtGePoint3d &centre, const KtGeMatrix3d &rotation, double radius,
                      KtGePoint3d &pt)
{
    // The outline has no height in this view, so the nearest point on it ignores how far the pick
    // is from the line.
    pt.y = 0.0;
    if (std::fabs(pt.x) > std::fabs(radius))
        pt.x *= std::fabs(radius) / std::fabs(pt.x);
    double depth = 0.0;
    // At the end of the segment, and for a circle of radius zero, the line of sight touches.
    if (std::fabs(std::fabs(pt.x) - std::fabs(radius)) > kNearZero)
        depth = radius * std::sin(std::acos(std::fabs(pt.x) / std::fabs(radius)));
    KtGePoint3d turned(pt.x, 0.0, depth);
    turned.transformBy(rotation);
    pt.set(turned.x + centre.x, turned.y + centre.y, turned.z + centre.z);
    return depth;
}

void getPontForDCS(const KtGePoint3d &centre, const KtGeMatrix3d &rotation,
                   const KtGeVector3d &normalDcs, double radius, KtGePoint3d &pt)
{
    // The outline is an ellipse with semi-axis a across the projected normal (x) and b along it
    // (y); the nearest point (a cos t, b sin t) makes
    // f(t) = a x sin t - b y cos t - (a^2 - b^2) sin t cos t zero.
    const double tilt = tavoNormalizeAngle(
            std::atan2(std::fabs(normalDcs.z), std::hypot(normalDcs.x, normalDcs.y)));
    // The tilt is the angle between the normal and the screen plane, and its sine is the
    // foreshortening of the short axis: radius 10 with a normal 30 degrees out of the screen plane
    // gives a = 10 and b = 5.
    const double a = std::fabs(radius);
    const double b = a * std::sin(tilt);
    const double x = pt.x, y = pt.y;
    // The nearest point of an ellipse lies in the same quadrant as the pick, so the search is held
    // to that quarter turn; without the bounds a Newton step could jump to another root of f, such
    // as the farthest point.
    double lo, hi;
    if (y >= 0.0) {
        lo = x > 0.0 ? 0.0 : kNearPi / 2.0;
    } else {
        lo = x > 0.0 ? 3.0 * kNearPi / 2.0 : kNearPi;
    }
    hi = lo + kNearPi / 2.0;
    // Starts at the end of the short axis on the pick's side, which is a bound of either quadrant
    // on that side.
    double t = y >= 0.0 ? kNearPi / 2.0 : 3.0 * kNearPi / 2.0;
    t = std::clamp(t, lo, hi);
    const double k = a * a - b * b;
    for (int step = 0; step < 12; ++step) {
        const double s = std::sin(t), c = std::cos(t);
        const double f = a * x * s - b * y * c - k * s * c;
        if (std::fabs(f) <= kNearZero)
            break;
        const double df = a * x * c + b * y * s - k * (c * c - s * s);
        // A vanishing slope gives no usable step, so the current t is kept instead of dividing by
        // it.
        if (std::fabs(df) <= std::numeric_limits<double>::min())
            break;
        const double next = std::clamp(t - f / df, lo, hi);
        const bool settled = std::fabs(next - t) <= 1e-6;
        // The last small step is still applied before leaving; after twelve steps without
        // settling, the latest t is used.
        t = next;
        if (settled)
            break;
    }
    // pt.z is still the pick's depth relative to the centre and passes through unchanged;
    // nearDesignate later moves the point onto the plane.
    KtGePoint3d onOutline(a * std::cos(t), b * std::sin(t), pt.z);
    onOutline.transformBy(rotation);
    pt.set(onOutline.x + centre.x, onOutline.y + centre.y, onOutline.z + centre.z);
}

// The ends a and b are in ACS, but pt is in display coordinates both on entry and on return.
// Without an active viewport pt is unchanged and the status is eInvalidInput.
Tavo::ErrorStatus getNearPtDcs(const KtGePoint3d &a, const KtGePoint3d &b, KtGePoint3d &pt)
{
    const TavoViewport *viewport = nearActiveViewport();
    if (!viewport)
        return Tavo::eInvalidInput;
    // The right-hand factor applies first: ACS to world, then world to display.
    const KtGeMatrix3d acsToDcs = viewport->wcs2dcsMtx() * viewport->acs2wcsMtx();
    const KtGePoint3d pa = nearTransformed(a, acsToDcs);
    const KtGePoint3d pb = nearTransformed(b, acsToDcs);
    const double qx = pt.x, qy = pt.y;
    const double dx = pb.x - pa.x, dy = pb.y - pa.y;
    const double lengthSqr = dx * dx + dy * dy;
    // Guards the division by lengthSqr below; the fixed floor holds even if the dynamic tolerance
    // is smaller.
    if (lengthSqr <= std::max(TavoPrecision::dynamicFuzzySqr(), kNearZero * kNearZero)) {
        // Seen end-on the line is one screen point, at the depth of its nearer end.
        pt = pa.z >= pb.z ? pa : pb;
        return Tavo::eOk;
    }
    // u is not clamped, so the line is treated as endless: from (0, 0) to (10, 0), a pick at (4,
    // 3) gives u = 0.4 and the foot (4, 0), while a pick at x = 15 gives u = 1.5, beyond b.
    const double u = ((qx - pa.x) * dx + (qy - pa.y) * dy) / lengthSqr;
    pt.x = pa.x + u * dx;
    pt.y = pa.y + u * dy;
    if (std::fabs(dx) > std::fabs(dy))
        pt.z = pa.z + (pb.z - pa.z) * (qx - pa.x) / dx;
    else
        pt.z = pa.z + (pb.z - pa.z) * (qy - pa.y) / dy;
    return Tavo::eOk;
}

// Works on the entity held by the command's object service; when there is no service or the entity
// is not a curve, result keeps the value the caller passed in.
void currentEntityNearestPoint(const KtGePoint3d &pt, const KtGeVector3d &direction,
                               KtGePoint3d &result)
{
    TavoObjectService *service = TavoCommandGlobal::getInstance()->objectService();
    KtDbCurve *curve = service ? KtDbCurve::cast(service->entity()) : nullptr;
    if (curve)
        (void)curve->getClosestPointTo(pt, direction, result, false);
}

// Leaves the points in the active document's data and returns their number. Without an active
// document it returns 0 even if the arc and line meet, as there is nowhere to store the points.
int calIntersectPt(const KtGeCircArc2d &arc, const KtGeLinearEnt2d &line)
{
    int count = 0;
    KtGePoint2d first, second;
    (void)arc.intersectWith(line, count, first, second);
    if (count <= 0)
        return count;
    TavoDocData *data = GetTavoAppCtxActiveDocData();
    if (!data)
        return 0;
    // With a single intersection the second slot keeps its earlier content, so readers must go by
    // the returned count.
    data->_intersectPt[0] = first;
    if (count >= 2)
        data->_intersectPt[1] = second;
    return count;
}
