// Classification, point transforms and products of the graphics matrix.

#include "PvGrMatrix3d.h"

#include <cmath>

namespace {

constexpr double kTol = PvGrMatrix3d::kTolerance;
// Along an axis, both ends of a box count as one when they are this close.
constexpr double kBoxTol = 1e-10;

bool differs(double v, double identity)
{
    return std::fabs(v - identity) > kTol;
}

} // namespace

PvGrMatrix3d::PvGrMatrix3d(const KtGeMatrix3d &matrix) : m_matrix(matrix)
{
    analyse();
}

PvGrMatrix3d &PvGrMatrix3d::operator=(const KtGeMatrix3d &matrix)
{
    m_matrix = matrix;
    analyse();
    return *this;
}

unsigned int PvGrMatrix3d::analyse()
{
    const auto &e = m_matrix.entry;
    unsigned int c = 0;
    if (differs(e[0][3], 0.0) || differs(e[1][3], 0.0) || differs(e[2][3], 0.0))
        c |= kTranslation;
    if (differs(e[0][0], 1.0) || differs(e[1][1], 1.0) || differs(e[2][2], 1.0))
        c |= kScale;
    if (differs(e[0][1], 0.0) || differs(e[0][2], 0.0) || differs(e[1][0], 0.0)
        || differs(e[1][2], 0.0) || differs(e[2][0], 0.0) || differs(e[2][1], 0.0)
        || differs(e[3][0], 0.0) || differs(e[3][1], 0.0))
        c |= kOffDiagonal;
    if (differs(e[3][0], 0.0) || differs(e[3][1], 0.0) || differs(e[3][2], 0.0)
        || differs(e[3][3], 1.0))
        c |= kProjective;
    m_class = c;
    return c;
}

namespace {

// The paths of a point transform; the class bits choose one for every point of a call.
enum class PointPath { kIdentity, kTranslate, kScaleTranslate, kAffine, kProjective };

PointPath pointPath(unsigned int c)
{
    if (c == 2 || c == 3)
        return PointPath::kScaleTranslate;
    if (c == 1)
        return PointPath::kTranslate;
    if (c == 0)
        return PointPath::kIdentity;
    return (c & PvGrMatrix3d::kProjective) ? PointPath::kProjective : PointPath::kAffine;
}

template <PointPath Path>
inline KtGePoint3d transformAlong(const double (&e)[4][4], const KtGePoint3d &p)
{
    if (Path == PointPath::kScaleTranslate)
        return KtGePoint3d(e[0][0] * p.x + e[0][3], e[1][1] * p.y + e[1][3],
                           e[2][2] * p.z + e[2][3]);
    if (Path == PointPath::kTranslate)
        return KtGePoint3d(p.x + e[0][3], p.y + e[1][3], p.z + e[2][3]);
    if (Path == PointPath::kIdentity)
        return p;
    const double x = e[0][0] * p.x + e[0][1] * p.y + e[0][2] * p.z + e[0][3];
    const double y = e[1][0] * p.x + e[1][1] * p.y + e[1][2] * p.z + e[1][3];
    const double z = e[2][0] * p.x + e[2][1] * p.y + e[2][2] * p.z + e[2][3];
    if (Path == PointPath::kProjective) {
        const double w = e[3][0] * p.x + e[3][1] * p.y + e[3][2] * p.z + e[3][3];
        if (std::fabs(w) < kTol)
            return p;
        return KtGePoint3d(x / w, y / w, z / w);
    }
    return KtGePoint3d(x, y, z);
}

template <PointPath Path>
void transformAllAlong(const double (&e)[4][4], const KtGePoint3d *in, std::size_t count,
                       KtGePoint3d *out)
{
    for (std::size_t i = 0; i < count; ++i)
        out[i] = transformAlong<Path>(e, in[i]);
}

} // namespace

KtGePoint3d operator*(const PvGrMatrix3d &m, const KtGePoint3d &p)
{
    const auto &e = m.m_matrix.entry;
    switch (pointPath(m.m_class)) {
    case PointPath::kIdentity:
        return p;
    case PointPath::kTranslate:
        return transformAlong<PointPath::kTranslate>(e, p);
    case PointPath::kScaleTranslate:
        return transformAlong<PointPath::kScaleTranslate>(e, p);
    case PointPath::kAffine:
        return transformAlong<PointPath::kAffine>(e, p);
    case PointPath::kProjective:
        break;
    }
    return transformAlong<PointPath::kProjective>(e, p);
}

void PvGrTransformPoints(const PvGrMatrix3d &m, const KtGePoint3d *in, std::size_t count,
                         KtGePoint3d *out)
{
    if (!in || !out || count == 0)
        return;
    const auto &e = m.m_matrix.entry;
    switch (pointPath(m.m_class)) {
    case PointPath::kIdentity:
        if (in != out)
            transformAllAlong<PointPath::kIdentity>(e, in, count, out);
        return;
    case PointPath::kTranslate:
        transformAllAlong<PointPath::kTranslate>(e, in, count, out);
        return;
    case PointPath::kScaleTranslate:
        transformAllAlong<PointPath::kScaleTranslate>(e, in, count, out);
        return;
    case PointPath::kAffine:
        transformAllAlong<PointPath::kAffine>(e, in, count, out);
        return;
    case PointPath::kProjective:
        break;
    }
    transformAllAlong<PointPath::kProjective>(e, in, count, out);
}

PvGrMatrix3d operator*(const PvGrMatrix3d &l, const PvGrMatrix3d &r)
{
    PvGrMatrix3d out;
    auto &o = out.m_matrix.entry;
    const auto &a = l.m_matrix.entry;
    const auto &b = r.m_matrix.entry;
    if (l.m_class <= 3 && r.m_class <= 1) {
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j)
                o[i][j] = a[i][j];
            o[i][3] = a[i][0] * b[0][3] + a[i][1] * b[1][3] + a[i][2] * b[2][3] + a[i][3];
        }
    } else if (l.m_class <= 7 && r.m_class <= 7) {
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j)
                o[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
            o[i][3] = a[i][0] * b[0][3] + a[i][1] * b[1][3] + a[i][2] * b[2][3] + a[i][3];
        }
    } else {
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                o[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j]
                          + a[i][3] * b[3][j];
        out.analyse();
        return out;
    }
    o[3][0] = 0.0;
    o[3][1] = 0.0;
    o[3][2] = 0.0;
    o[3][3] = 1.0;
    out.analyse();
    return out;
}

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

void PvGrGetPlanarBoundary(const PvGrMatrix3d &m, KtGePoint3d &min, KtGePoint3d &max)
{
    const unsigned int c = m.m_class;
    if (c == 0) {
        min.z = 0.0;
        max.z = 0.0;
        return;
    }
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
    if (std::fabs(dz) > kBoxTol && !scaleOnly) {
        addX(e[0][2] * dz);
        addY(e[1][2] * dz);
    }
    min = KtGePoint3d(lox, loy, 0.0);
    max = KtGePoint3d(hix, hiy, 0.0);
}
