// Line and circle descriptors: small values for snapping and picking in display coordinates.
#include "KtGeCircArc2d.h"
#include "KtGeCircle2dDesc.h"
#include "KtGeContext.h"
#include "KtGeErrorCondition.h"
#include "KtGeLine2dDesc.h"

#include <algorithm>
#include <cmath>

KtGeLine2dDesc::KtGeLine2dDesc(const double *p1, const double *p2)
    : KtGeLine2dDesc(p1[0], p1[1], p2[0], p2[1])
{}

KtGeLine2dDesc::KtGeLine2dDesc(const KtGePoint2d &p1, const KtGePoint2d &p2)
    : KtGeLine2dDesc(p1.x, p1.y, p2.x, p2.y)
{}

KtGeLine2dDesc::KtGeLine2dDesc(double x1, double y1, double x2, double y2)
    : mDeltaY(y2 - y1), mDeltaX(x2 - x1), mX1(x1), mY1(y1), mX2(x2), mY2(y2)
{}

bool KtGeLine2dDesc::intersect(const KtGeLine2dDesc &other, KtGePoint2d &point) const
{
    const double c = other.mDeltaY * mDeltaX - mDeltaY * other.mDeltaX;
    if (std::fabs(c) <= 1e-10)
        return false;
    // Relative test as well: two long, nearly parallel lines have a large cross product.
    if (std::fabs(mDeltaX * other.mDeltaX + mDeltaY * other.mDeltaY) * 1e-8 > std::fabs(c))
        return false;
    const double k1 = mX1 * mDeltaY - mY1 * mDeltaX;
    const double k2 = other.mX1 * other.mDeltaY - other.mY1 * other.mDeltaX;
    point.x = (mDeltaX * k2 - other.mDeltaX * k1) / c;
    point.y = (mDeltaY * k2 - other.mDeltaY * k1) / c;
    return true;
}

void KtGeLine2dDesc::nearPt(const KtGePoint2d &p, KtGePoint2d &result, double tol) const
{
    const double dx2 = mDeltaX * mDeltaX;
    const double dy2 = mDeltaY * mDeltaY;
    const double len2 = dx2 + dy2;
    if (tol > len2) {
        result.set(mX1, mY1);
        return;
    }
    const double dxy = mDeltaX * mDeltaY;
    result.x = (dx2 * p.x + dy2 * mX1 + dxy * (p.y - mY1)) / len2;
    result.y = (dy2 * p.y + dx2 * mY1 + dxy * (p.x - mX1)) / len2;
}

void KtGeLine2dDesc::nearPtOnLine(const KtGePoint2d &p, KtGePoint2d &result, double tol) const
{
    const double len2 = mDeltaX * mDeltaX + mDeltaY * mDeltaY;
    nearPt(p, result, tol);
    if (tol > len2)
        return;
    const double d1 = (result.x - mX1) * (result.x - mX1) + (result.y - mY1) * (result.y - mY1);
    const double d2 = (result.x - mX2) * (result.x - mX2) + (result.y - mY2) * (result.y - mY2);
    if (d1 > len2 || d2 > len2) {
        if (d1 > d2)
            result.set(mX2, mY2);
        else
            result.set(mX1, mY1);
    }
}

bool KtGeCircle2dDesc::operator==(const KtGeCircle2dDesc &other) const
{
    return mCenter.isEqualTo(other.mCenter, KtGeContext::gTol)
           && std::fabs(mRadius - other.mRadius) <= 1e-10;
}

int KtGeCircle2dDesc::intersect(const KtGeCircle2dDesc &other, KtArray<KtGePoint2d> &points,
                                double) const
{
    points.setLogicalLength(0);
    if (std::fabs(mRadius) <= 1e-10 && std::fabs(other.mRadius) <= 1e-10)
        return 0;
    const bool thisLarger = mRadius > other.mRadius;
    const KtGeCircle2dDesc &big = thisLarger ? *this : other;
    const KtGeCircle2dDesc &small = thisLarger ? other : *this;
    const double R = big.mRadius;
    const double r = small.mRadius;
    const double dx = small.mCenter.x - big.mCenter.x;
    const double dy = small.mCenter.y - big.mCenter.y;
    // Solving along the dominant axis keeps the chord slope finite.
    const bool yDominant = std::fabs(dy) > std::fabs(dx);
    const double l = yDominant ? dy : dx;
    const double f = yDominant ? dx : dy;
    if (std::fabs(l) < R * 1e-12)
        return 0;
    const double u = -f / l;
    const double v = (r * r - (f * f + l * l) - R * R) / (-2.0 * l);
    const double A = 1.0 + u * u;
    const double B = 2.0 * u * v;
    const double C = v * v - R * R;
    const double D = B * B - 4.0 * A * C;
    const double T = R * 8e-12
                     * std::max(std::max(big.mCenter.x, small.mCenter.x),
                                std::max(big.mCenter.y, small.mCenter.y));
    if (D < 0.0 && std::fabs(D) >= T)
        return 0;
    const double s = std::sqrt(std::fabs(D));
    const double w1 = (s - B) / (2.0 * A);
    const double w2 = (-B - s) / (2.0 * A);
    auto toPoint = [&](double w) {
        const double z = u * w + v;
        return yDominant ? KtGePoint2d(big.mCenter.x + w, big.mCenter.y + z)
                         : KtGePoint2d(big.mCenter.x + z, big.mCenter.y + w);
    };
    const KtGePoint2d q1 = toPoint(w1);
    const KtGePoint2d q2 = toPoint(w2);
    if (s <= 1e-10) {
        points.append(q1);
        return 1;
    }
    if (std::fabs(D) < T) {
        points.append(KtGePoint2d((q1.x + q2.x) / 2.0, (q1.y + q2.y) / 2.0));
        return 1;
    }
    points.append(q1);
    points.append(q2);
    return 2;
}

bool KtGeCircle2dDesc::canConstruct(const KtGePoint2d &p1, const KtGePoint2d &p2,
                                    const KtGePoint2d &p3)
{
    KtGeCircArc2d arc;
    KtGe::ErrorCondition error = KtGe::kOk;
    arc.set(p1, p2, p3, error);
    if (error != KtGe::kOk)
        return false;
    mCenter = arc.center();
    mRadius = arc.radius();
    return true;
}
