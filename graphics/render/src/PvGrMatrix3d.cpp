// The two-dimensional transform and the planar boundary of the graphics matrix.

#include "PvGrMatrix3d.h"

#include <cmath>

namespace {

// Along an axis, both ends of a box count as one when they are this close.
constexpr double kBoxTol = 1e-10;

} // namespace

// The class value is tested from the most special forms down to the general one, so an equality
// test must come before the bit test. Classes 2 and 3 read just the diagonal and the translation,
// class 1 the translation alone.
PvGrPoint2d<double> operator*(const PvGrMatrix3d &m, const PvGrPoint2d<double> &p)
{
    const auto &e = m.m_matrix.entry;
    const unsigned int c = m.m_class;
    if (c == 2 || c == 3)
        return {e[0][0] * p.x + e[0][3], e[1][1] * p.y + e[1][3]};
    if (c == 1)
        return {p.x + e[0][3], p.y + e[1][3]};
    if (c == 0)
        return p;
    if (c & PvGrMatrix3d::kProjective)
        return {0.0, 0.0};
    return {e[0][0] * p.x + e[0][1] * p.y + e[0][3], e[1][0] * p.x + e[1][1] * p.y + e[1][3]};
}

// The box is replaced in place by the rectangle that its image covers in x and y, with z set to
// zero.
void PvGrGetPlanarBoundary(const PvGrMatrix3d &m, KtGePoint3d &min, KtGePoint3d &max)
{
    const unsigned int c = m.m_class;
    if (c == 0) {
        min.z = 0.0;
        max.z = 0.0;
        return;
    }
    // A pure shift keeps the order of the two corners, so moving both is enough.
    if (c == 1) {
        min = m * min;
        max = m * max;
        min.z = 0.0;
        max.z = 0.0;
        return;
    }
    if (c & PvGrMatrix3d::kProjective) {
        // Each axis contributes both ends only when they differ, so a flat box takes 4 corners
        // and a point 1.
        const double xs[2] = {min.x, max.x};
        const double ys[2] = {min.y, max.y};
        const double zs[2] = {min.z, max.z};
        const int nx = std::fabs(max.x - min.x) > kBoxTol ? 2 : 1;
        const int ny = std::fabs(max.y - min.y) > kBoxTol ? 2 : 1;
        const int nz = std::fabs(max.z - min.z) > kBoxTol ? 2 : 1;
        // The first corner seeds both bounds, so no starting value can widen the result.
        bool first = true;
        KtGePoint3d lo, hi;
        for (int i = 0; i < nx; ++i)
            for (int j = 0; j < ny; ++j)
                for (int k = 0; k < nz; ++k) {
                    const KtGePoint3d q = m * KtGePoint3d(xs[i], ys[j], zs[k]);
                    if (first) {
                        lo = hi = q;
                        first = false;
                        continue;
                    }
                    if (q.x < lo.x)
                        lo.x = q.x;
                    if (q.y < lo.y)
                        lo.y = q.y;
                    if (q.x > hi.x)
                        hi.x = q.x;
                    if (q.y > hi.y)
                        hi.y = q.y;
                }
        min = KtGePoint3d(lo.x, lo.y, 0.0);
        max = KtGePoint3d(hi.x, hi.y, 0.0);
        return;
    }
    const auto &e = m.m_matrix.entry;
    const double dx = max.x - min.x;
    const double dy = max.y - min.y;
    const double dz = max.z - min.z;
    const KtGePoint3d o = m * min;
    double lox = o.x, hix = o.x, loy = o.y, hiy = o.y;
    // Starting from the image of min, a positive edge component pushes the high bound and a
    // negative one the low bound. With o.x = 10, e[0][0] = 2, e[0][1] = -1, dx = 3 and dy = 4, the
    // steps +6 and -4 give x from 6 to 16 without visiting the corners.
    auto addX = [&](double v) { (v > 0.0 ? hix : lox) += v; };
    auto addY = [&](double v) { (v > 0.0 ? hiy : loy) += v; };
    const bool scaleOnly = c == 2 || c == 3;
    if (std::fabs(dx) > kBoxTol) {
        addX(e[0][0] * dx);
        if (!scaleOnly)
            addY(e[1][0] * dx);
    }
    if (std::fabs(dy) > kBoxTol) {
        addY(e[1][1] * dy);
        if (!scaleOnly)
            addX(e[0][1] * dy);
    }
    // Depth reaches x and y through off-diagonal terms alone, which the scale classes do not have.
    if (std::fabs(dz) > kBoxTol && !scaleOnly) {
        addX(e[0][2] * dz);
        addY(e[1][2] * dz);
    }
    min = KtGePoint3d(lox, loy, 0.0);
    max = KtGePoint3d(hix, hiy, 0.0);
}
