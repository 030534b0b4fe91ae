// Refitting an elliptical arc through its centre and three points: a Newton iteration for the
// axis direction and both semi-axes, with a circular arc as the fallback.

#include "KtDbEllipseFit.h"

#include "KtDbEllipseImp.h"
#include "KtGeCircArc3d.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"

#include <cmath>
#include <utility>

namespace {

// Smallest pivot accepted in the elimination and also the size of the residual at which the
// iteration counts as converged.
constexpr double kEllipseFitSingular = 1e-9;
constexpr double kEllipseFitZero = 1e-10;

/// Coordinates of point i along the axis (u) and across it (w).
void ellipseFitCoords(const KtGePoint3d *points, const double x[4], int i, double &dx, double &dy,
                      double &u, double &w)
{
    // Offsets are taken from points[0], the centre. With (x[0], x[1]) of unit length, u is the dot
    // product with the axis and w the cross product, so (u, w) is the point in the ellipse's own
    // frame.
    dx = points[i].x - points[0].x;
    dy = points[i].y - points[0].y;
    u = x[0] * dx + x[1] * dy;
    w = x[0] * dy - x[1] * dx;
}

/// The iteration's result accepted: semi-axes into p and q.
bool ellipseFitAccept(int steps, const double x[4], double &p, double &q)
{
    // rnewtns() returns 0 for a singular matrix and a count above the step limit when it does not
    // settle, so both failures are caught here.
    if (steps < 1 || steps > 1000)
        return false;
    if (std::fabs(x[2]) <= kEllipseFitZero || std::fabs(x[3]) <= kEllipseFitZero)
        return false;
    // The unknowns x[2] and x[3] are inverse squares of the semi-axes: 0.25 gives a semi-axis of
    // 2.
    p = 1.0 / std::sqrt(x[2]);
    q = 1.0 / std::sqrt(x[3]);
    // A negative x2 or x3 gives no number, which fails both tests.
    return std::fabs(p) > kEllipseFitZero && std::fabs(q) > kEllipseFitZero;
}

} // namespace

// Residuals of the four equations. The first three say that points 1 to 3 satisfy x[2]*u^2 +
// x[3]*w^2 = 1; the last keeps the axis direction at unit length, without which the scale of the
// direction and of the inverse squares could trade off freely.
void ff(const KtGePoint3d *points, const double x[4], double f[4])
{
    for (int i = 1; i <= 3; ++i) {
        double dx = 0.0;
        double dy = 0.0;
        double u = 0.0;
        double w = 0.0;
        ellipseFitCoords(points, x, i, dx, dy, u, w);
        f[i - 1] = x[2] * u * u + x[3] * w * w - 1.0;
    }
    f[3] = x[0] * x[0] + x[1] * x[1] - 1.0;
}

// Row-major matrix of the derivatives of ff(); the two must be changed together. Since u and w
// both depend on the direction, columns 0 and 1 each carry a term from either.
void fd(const KtGePoint3d *points, const double x[4], double j[16])
{
    for (int i = 1; i <= 3; ++i) {
        double dx = 0.0;
        double dy = 0.0;
        double u = 0.0;
        double w = 0.0;
        ellipseFitCoords(points, x, i, dx, dy, u, w);
        double *row = j + 4 * (i - 1);
        row[0] = 2.0 * (x[2] * u * dx + x[3] * w * dy);
        row[1] = 2.0 * (x[2] * u * dy - x[3] * w * dx);
        row[2] = u * u;
        row[3] = w * w;
    }
    j[12] = 2.0 * x[0];
    j[13] = 2.0 * x[1];
    j[14] = 0.0;
    j[15] = 0.0;
}

// Factors the matrix in place, with the multipliers below the diagonal and the upper triangle on
// and above it. The row exchanges go into pivots, and 1 is returned as soon as a pivot is too
// small.
int doolicp(double j[16], int pivots[4])
{
    for (int k = 0; k < 4; ++k) {
        int best = k;
        for (int r = k + 1; r < 4; ++r)
            if (std::fabs(j[4 * r + k]) > std::fabs(j[4 * best + k]))
                best = r;
        pivots[k] = best;
        // Whole rows are exchanged, including the multipliers already stored, so that the lower
        // triangle still matches the recorded order.
        if (best != k)
            for (int c = 0; c < 4; ++c)
                std::swap(j[4 * k + c], j[4 * best + c]);
        const double pivot = j[4 * k + k];
        // Written as a negated comparison so that a pivot that is not a number also counts as
        // singular.
        if (!(std::fabs(pivot) >= kEllipseFitSingular))
            return 1;
        for (int r = k + 1; r < 4; ++r) {
            const double m = j[4 * r + k] / pivot;
            j[4 * r + k] = m;
            for (int c = k + 1; c < 4; ++c)
                j[4 * r + c] -= m * j[4 * k + c];
        }
    }
    return 0;
}

// Solves in place from the factors of doolicp(): forward through the unit lower triangle, then
// backward through the upper one. The diagonal test repeats the limit of the factorization.
int trilr(const double j[16], double b[4])
{
    for (int r = 1; r < 4; ++r)
        for (int c = 0; c < r; ++c)
            b[r] -= j[4 * r + c] * b[c];
    for (int r = 3; r >= 0; --r) {
        const double diagonal = j[4 * r + r];
        if (!(std::fabs(diagonal) >= kEllipseFitSingular))
            return 1;
        for (int c = r + 1; c < 4; ++c)
            b[r] -= j[4 * r + c] * b[c];
        b[r] /= diagonal;
    }
    return 0;
}

// Each outer pass builds and factors the matrix once, then takes innerSteps corrections with it,
// recomputing only the residuals. x is changed in place, even when 0 is returned later for a
// singular matrix.
int rnewtns(const KtGePoint3d *points, int maxSteps, int innerSteps, double x[4])
{
    double f[4];
    double j[16];
    int pivots[4];
    ff(points, x, f);
    int k = 1;
    for (;;) {
        fd(points, x, j);
        if (doolicp(j, pivots) != 0)
            return 0;
        for (int step = 0; step < innerSteps; ++step) {
            // The right side must undergo the same exchanges as the matrix, in the same order,
            // before the solve.
            for (int i = 0; i < 4; ++i)
                if (pivots[i] != i)
                    std::swap(f[i], f[pivots[i]]);
            (void)trilr(j, f);
            for (int i = 0; i < 4; ++i)
                x[i] -= f[i];
            ff(points, x, f);
        }
        const double norm = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2] + f[3] * f[3]);
        if (k > maxSteps)
            return k;
        ++k;
        if (!(norm > kEllipseFitSingular))
            return k;
    }
}

bool sloveEquations(const KtGePoint3d *points, double x[4])
{
    const int steps = rnewtns(points, 1000, 4, x);
    double p = 0.0;
    double q = 0.0;
    const bool accepted = ellipseFitAccept(steps, x, p, q);
    // On return these slots hold semi-axes instead of inverse squares, so x cannot serve as the
    // start of another run. A result refused for its step count leaves zeros here.
    x[2] = p;
    x[3] = q;
    return accepted;
}

// Expects the centre in points[0] and the start, an inner point and the end in points[1] to
// points[3], all in plane coordinates. The array may be reordered, and elevation supplies the
// height along the normal.
void setEllipticarcProp(KtGePoint3d *points, const KtGeVector3d &normal, double elevation,
                        const KtGeMatrix3d &planeToWorld, KtDbEllipseImp *ellipse,
                        bool keepOnFailure)
{
    if (!ellipse)
        return;
    const KtGeVector3d first = points[2] - points[1];
    const KtGeVector3d second = points[3] - points[2];
    // A negative cross product means the points run clockwise. Exchanging start and end makes them
    // counterclockwise, the direction in which the angles below are measured.
    if (first.crossProduct(second).z < 0.0)
        std::swap(points[1], points[3]);

    double x[4] = {1.5, 6.5, -1.5, 7.0};
    const int steps = rnewtns(points, 1000, 4, x);
    double p = 0.0;
    double q = 0.0;
    if (ellipseFitAccept(steps, x, p, q)) {
        KtGeVector3d direction(x[0], x[1], 0.0);
        double length = p;
        double ratio = q / p;
        // The fit does not say which semi-axis is longer, while set() refuses a ratio above 1. If
        // p is 2 and q is 4, the axis is turned by a quarter turn, the length becomes 4 and the
        // ratio 0.5.
        if (q > p) {
            direction.set(-x[1], x[0], 0.0);
            length = q;
            ratio = p / q;
        }
        const KtGeVector3d unit = direction.normal();
        const double startAngle = unit.angleTo(points[1] - points[0], KtGeVector3d::kZAxis);
        const double endAngle = unit.angleTo(points[3] - points[0], KtGeVector3d::kZAxis);
        KtGeVector3d major = unit * length;
        major.transformBy(planeToWorld);
        KtGePoint3d center(points[0].x, points[0].y, elevation);
        center.transformBy(planeToWorld);
        (void)ellipse->set(center, normal, major, ratio, startAngle, endAngle);
        return;
    }
    // From here on the fit has failed. The caller chooses between an unchanged ellipse and a
    // circular arc.
    if (keepOnFailure)
        return;
    // The circle passes through the three curve points, so its centre replaces points[0].
    const KtGeCircArc3d circle(points[1], points[2], points[3]);
    const KtGePoint3d c = circle.center();
    // A circle has no preferred axis, so a fixed unit vector at 45 degrees serves as the major
    // axis, and both angles are measured from it.
    const KtGeVector3d reference(std::sqrt(0.5), std::sqrt(0.5), 0.0);
    const double startAngle = reference.angleTo(points[1] - c, KtGeVector3d::kZAxis);
    const double endAngle = reference.angleTo(points[3] - c, KtGeVector3d::kZAxis);
    KtGeVector3d major = reference * circle.radius();
    major.transformBy(planeToWorld);
    KtGePoint3d center(c.x, c.y, elevation);
    center.transformBy(planeToWorld);
    (void)ellipse->set(center, normal, major, 1.0, startAngle, endAngle);
}
