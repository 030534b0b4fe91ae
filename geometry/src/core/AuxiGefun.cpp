// Angle normalisation, the trigonometric equation, arc/arc intersection and point/line distance.
#include "AuxiGefun.h"

#include "KtGeConvert.h"
#include "KtGePlanarEntImp.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

const double kBand = 1e-10; // every comparison with 0 or 2pi

// Into [0, 2pi). The loops only run on finite values: a non-finite angle would never leave them.
void normOne(double &a)
{
    if (!std::isfinite(a))
        return;
    // Far out one turn is below the spacing of the doubles and the loops below would never
    // move: the exact remainder takes the whole turns off first.
    if (std::fabs(a) > 4096.0 * kTwoPi)
        a = std::fmod(a, kTwoPi);
    while (a < 0.0) {
        if (std::fabs(a) <= kBand) {
            a = 0.0;
            break;
        }
        a += kTwoPi;
    }
    if (std::fabs(a) <= kBand || std::fabs(a - kTwoPi) <= kBand) {
        a = 0.0;
        return;
    }
    while (a > kTwoPi) {
        a -= kTwoPi;
        if (std::fabs(a) <= kBand || std::fabs(a - kTwoPi) <= kBand) {
            a = 0.0;
            break;
        }
    }
}

bool onArc(const KtGePoint2d &point, const KtGePoint2d &center, double s, double e, double t)
{
    AUXI_GE_FUN::NormAng(&s, &e);
    if (std::fabs(e - s) < t)
        e += kTwoPi; // a closed arc is the full circle
    double theta = std::atan2(point.y - center.y, point.x - center.x);
    AUXI_GE_FUN::NormAng(&s, &theta);
    const double eps = 1e-6;
    return std::fabs(theta - s) <= eps || std::fabs(theta - kTwoPi - s) <= eps || theta <= e + eps;
}

} // namespace

namespace AUXI_GE_FUN {

void NormAng(double *first, double *second)
{
    if (!first)
        return;
    const bool equalOnEntry = second && std::fabs(*first - *second) <= kBand;
    normOne(*first);
    if (!second)
        return;
    if (equalOnEntry) {
        *second = *first;
        return;
    }
    normOne(*second);
    if (std::fabs(*first - *second) <= kBand)
        *first = *second;
    else if (*second < *first)
        *second += kTwoPi;
}

int SolveTrigEquation(double a, double b, double c, int &count, double &x1, double &x2)
{
    // Rescale extreme coefficients so that hypot and the quotient below stay well conditioned.
    if (std::fabs(a) > 100000.0 && std::fabs(b) > 100000.0 && std::fabs(c) > 100000.0) {
        a /= 100000.0;
        b /= 100000.0;
        c /= 100000.0;
    }
    if (std::fabs(a) < 1e-5 && std::fabs(b) < 1e-5 && std::fabs(c) < 1e-5) {
        a *= 100000.0;
        b *= 100000.0;
        c *= 100000.0;
    }
    count = 0;
    const double r = std::hypot(a, b);
    if (std::fabs(r) <= 1e-9)
        return -1;
    const double phi = std::atan2(b, a);
    x1 = phi;
    double k = -c / r;
    if (std::fabs(k) > 1.000000001)
        return 0;
    count = 2;
    if (k > 0.999999999)
        k = 1.0;
    else if (k < -0.999999999)
        k = -1.0;
    const double delta = std::acos(k);
    x2 = phi + delta;
    x1 = phi - delta;
    return 0;
}

bool KtGe_isCircularBetween(double start, double end, double &angle, double tol)
{
    if (!std::isfinite(angle))
        return false;
    const double lo = start - tol;
    const double hi = end + tol;
    double a = angle;
    if (!std::isfinite(lo) || !std::isfinite(hi))
        return false;
    // Whole turns far away cannot be stepped off one at a time.
    if (std::fabs(a - lo) > 4096.0 * kTwoPi)
        a = lo + std::fmod(a - lo, kTwoPi);
    // Bounded: where lo is so large that a turn is below its spacing, stepping cannot move.
    for (int i = 0; a < lo && i < 8192; ++i)
        a += kTwoPi;
    for (int i = 0; a > hi && i < 8192; ++i)
        a -= kTwoPi;
    angle = a;
    return a >= lo;
}

bool KtaAngleEqual(double a, double b, double tol)
{
    return std::fabs(a - b) <= tol;
}

short ArcxArc(const KtGePoint2d &c1, double r1, double s1, double e1, const KtGePoint2d &c2,
              double r2, double s2, double e2, int &count, KtGePoint2d &p1, KtGePoint2d &p2,
              const KtGeTol &tol)
{
    count = 0;
    const double t = tol.pointTol();
    r1 = std::fabs(r1);
    r2 = std::fabs(r2);
    if (r1 < t || r2 < t)
        return -1;

    const double dx = c2.x - c1.x;
    const double dy = c2.y - c1.y;
    const double m = std::hypot(dx, dy);
    if (m - t > r1 + r2 || std::fabs(r1 - r2) > t + m)
        return -1;

    if (std::fabs(m) <= 1e-10) {
        // One circle: the arcs meet only where one ends and the other starts.
        if (std::fabs(r1 - r2) > 1e-10)
            return -1;
        for (double extent : {std::fabs(e1 - s1), std::fabs(e2 - s2)}) {
            if (std::fabs(extent - kTwoPi) <= 1e-10 || extent <= 1e-10)
                return -1;
        }
        normOne(s1);
        normOne(e1);
        normOne(s2);
        normOne(e2);
        short status = 0;
        if (std::fabs(s1 - e2) <= 1e-10) {
            p1 = KtGePoint2d(c1.x + r1 * std::cos(s1), c1.y + r1 * std::sin(s1));
            ++count;
            status |= 1 | 2;
        }
        if (std::fabs(s2 - e1) <= 1e-10) {
            p2 = KtGePoint2d(c1.x + r1 * std::cos(s2), c1.y + r1 * std::sin(s2));
            ++count;
            status |= 4 | 8;
        }
        return status;
    }

    // Product form of (r1^2 + m^2 - r2^2) / (2 m r1), kinder to cancellation.
    const double cosA = (r1 + m - r2) * (r1 + m + r2) / (2.0 * m * r1) - 1.0;
    if (std::fabs(cosA) > 1.000001)
        return -1;
    const double rc = r1 * cosA;
    const double h = std::sqrt(std::max(0.0, r1 * r1 - rc * rc));
    const double q = rc / m;

    if (std::fabs(std::fabs(cosA) - 1.0) <= 1e-6) {
        p1 = KtGePoint2d(c1.x + q * dx, c1.y + q * dy);
        const bool on1 = onArc(p1, c1, s1, e1, t);
        const bool on2 = onArc(p1, c2, s2, e2, t);
        short status = (on1 ? 1 : 0) | (on2 ? 2 : 0);
        count = (on1 && on2) ? 1 : 0;
        return status;
    }

    const double hm = h / m;
    p1 = KtGePoint2d(c1.x + q * dx - hm * dy, c1.y + q * dy + hm * dx);
    p2 = KtGePoint2d(c1.x + q * dx + hm * dy, c1.y + q * dy - hm * dx);
    short status = 0;
    if (onArc(p1, c1, s1, e1, t))
        status |= 1;
    if (onArc(p1, c2, s2, e2, t))
        status |= 2;
    if (onArc(p2, c1, s1, e1, t))
        status |= 4;
    if (onArc(p2, c2, s2, e2, t))
        status |= 8;
    const bool p1Both = (status & 3) == 3;
    const bool p2Both = (status & 12) == 12;
    count = (p1Both ? 1 : 0) + (p2Both ? 1 : 0);
    if (p2Both && !p1Both) {
        std::swap(p1, p2);
        status = static_cast<short>(((status & 3) << 2) | ((status >> 2) & 3));
    }
    return status;
}

signed char PtLineDist(const KtGePoint2d &p, const KtGePoint2d &a, const KtGePoint2d &b,
                       double *distance, KtGePoint2d &foot)
{
    const double ux0 = b.x - a.x;
    const double uy0 = b.y - a.y;
    const double len = std::hypot(ux0, uy0);
    if (len <= 1e-10) {
        foot = a;
        if (distance)
            *distance = std::hypot(p.x - a.x, p.y - a.y);
        return -1;
    }
    const double ux = ux0 / len;
    const double uy = uy0 / len;
    const double along = (p.x - a.x) * ux + (p.y - a.y) * uy;
    foot = KtGePoint2d(a.x + along * ux, a.y + along * uy);
    if (distance)
        *distance = std::hypot(p.x - foot.x, p.y - foot.y);
    // The dominant axis keeps the test away from a nearly constant coordinate.
    const bool useY = std::fabs(uy) > std::fabs(ux);
    const double f = useY ? foot.y : foot.x;
    const double fa = useY ? a.y : a.x;
    const double fb = useY ? b.y : b.x;
    return (f - fb) * (f - fa) <= 0.0 ? 1 : 0;
}

} // namespace AUXI_GE_FUN

bool AUXI_GE_FUN::ProjectVector(const KtGePlanarEntImp &plane, const KtGeVector3d &v,
                                const KtGeVector3d &direction, KtGeVector3d &result,
                                const KtGeTol &tol)
{
    KtGePoint3d origin;
    KtGePoint3d tip;
    if (!plane.project(KtGePoint3d::kOrigin, direction, origin, tol)
        || !plane.project(KtGePoint3d::kOrigin + v, direction, tip, tol))
        return false;
    result = tip - origin;
    return true;
}
