// The transformation type of the graphics layer: a 4 by 4 matrix with class bits.
#pragma once

#include "KtGeMatrix3d.h"
#include "KtGePoint3d.h"
#include "PvGrPoint2d.h"
#include "PvGraphicsExport.h"

#include <cmath>
#include <cstddef>
#include <utility>

/// A KtGeMatrix3d together with bits that tell which parts of it differ from the identity, so
/// that point transforms and products can skip what the bits show to be unnecessary. The bits
/// describe the entries as they were when analyse() last ran: code that writes the entries
/// directly must call analyse() before the value is used. A plain value owning nothing.
class PVGRAPHICS_EXPORT PvGrMatrix3d
{
public:
    /// Class bits; they combine by OR, 0 is the identity.
    enum ClassBits : unsigned int {
        kTranslation = 1, ///< a translation entry is not 0
        kScale = 2,       ///< a diagonal entry of the 3 by 3 block is not 1
        kOffDiagonal = 4, ///< an off-diagonal entry of the 3 by 3 block (or (3,0), (3,1)) is not 0
        kProjective = 8   ///< the bottom row is not (0, 0, 0, 1)
    };

    /// Every test of analyse() compares with this fixed tolerance, strictly (2^-52).
    static constexpr double kTolerance = 2.220446049250313e-16;

    /// The identity, of the identity kind, shared by everything that needs a matrix to hand
    /// back when none can be built.
    static const PvGrMatrix3d kIdentity;

    PvGrMatrix3d() = default;
    /// Copies the entries and analyses them.
    explicit PvGrMatrix3d(const KtGeMatrix3d &matrix);
    PvGrMatrix3d &operator=(const KtGeMatrix3d &matrix);

    /// Recomputes the class bits from the entries, stores and returns them.
    unsigned int analyse();

    unsigned int classBits() const { return m_class; }

    double operator()(unsigned int row, unsigned int col) const { return m_matrix(row, col); }

    KtGeMatrix3d m_matrix;
    unsigned int m_class = 0;
};

/// The point transformed along the path the class bits choose.
KtGePoint3d operator*(const PvGrMatrix3d &m, const KtGePoint3d &p);
/// out[i] = m * in[i] for the count points, the path chosen once for all of them; out may be
/// in itself. Null arrays do nothing.
void PvGrTransformPoints(const PvGrMatrix3d &m, const KtGePoint3d *in, std::size_t count,
                         KtGePoint3d *out);
/// The product l r (r applies first), analysed.
PvGrMatrix3d operator*(const PvGrMatrix3d &l, const PvGrMatrix3d &r);
/// The 2D transform of (x, y); the third row and column are not read, and a projective matrix
/// gives (0, 0).
PVGRAPHICS_EXPORT PvGrPoint2d<double> operator*(const PvGrMatrix3d &m,
                                                const PvGrPoint2d<double> &p);

/// Replaces the box (min, max) by the 2D bounding rectangle of its image under m; both z
/// values become 0.
PVGRAPHICS_EXPORT void PvGrGetPlanarBoundary(const PvGrMatrix3d &m, KtGePoint3d &min,
                                             KtGePoint3d &max);

/// The inverse of all four rows of m into out (Gauss-Jordan with partial pivoting); false, out
/// untouched, for a singular m.
inline bool PvGrFullInverse(const KtGeMatrix3d &m, KtGeMatrix3d &out)
{
    double a[4][8];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            a[r][c] = m(r, c);
            a[r][c + 4] = r == c ? 1.0 : 0.0;
        }
    for (int c = 0; c < 4; ++c) {
        int pivot = c;
        for (int r = c + 1; r < 4; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c]))
                pivot = r;
        if (!(std::fabs(a[pivot][c]) > 1e-300))
            return false;
        if (pivot != c)
            for (int k = 0; k < 8; ++k)
                std::swap(a[c][k], a[pivot][k]);
        const double scale = a[c][c];
        for (int k = 0; k < 8; ++k)
            a[c][k] /= scale;
        for (int r = 0; r < 4; ++r) {
            if (r == c || a[r][c] == 0.0)
                continue;
            const double factor = a[r][c];
            for (int k = 0; k < 8; ++k)
                a[r][k] -= factor * a[c][k];
        }
    }
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out(r, c) = a[r][c + 4];
    return true;
}

// The core of the matrix is inline: both the graphics module and the application, which binds
// the module by name and calls none of its functions, transform points with it.

inline const PvGrMatrix3d PvGrMatrix3d::kIdentity{};

namespace pvGrMatrixDetail {

inline bool differs(double v, double identity)
{
    return std::fabs(v - identity) > PvGrMatrix3d::kTolerance;
}

} // namespace pvGrMatrixDetail

inline PvGrMatrix3d::PvGrMatrix3d(const KtGeMatrix3d &matrix) : m_matrix(matrix)
{
    analyse();
}

inline PvGrMatrix3d &PvGrMatrix3d::operator=(const KtGeMatrix3d &matrix)
{
    m_matrix = matrix;
    analyse();
    return *this;
}

inline unsigned int PvGrMatrix3d::analyse()
{
    const auto &e = m_matrix.entry;
    unsigned int c = 0;
    if (pvGrMatrixDetail::differs(e[0][3], 0.0) || pvGrMatrixDetail::differs(e[1][3], 0.0)
        || pvGrMatrixDetail::differs(e[2][3], 0.0))
        c |= kTranslation;
    if (pvGrMatrixDetail::differs(e[0][0], 1.0) || pvGrMatrixDetail::differs(e[1][1], 1.0)
        || pvGrMatrixDetail::differs(e[2][2], 1.0))
        c |= kScale;
    if (pvGrMatrixDetail::differs(e[0][1], 0.0) || pvGrMatrixDetail::differs(e[0][2], 0.0)
        || pvGrMatrixDetail::differs(e[1][0], 0.0) || pvGrMatrixDetail::differs(e[1][2], 0.0)
        || pvGrMatrixDetail::differs(e[2][0], 0.0) || pvGrMatrixDetail::differs(e[2][1], 0.0)
        || pvGrMatrixDetail::differs(e[3][0], 0.0) || pvGrMatrixDetail::differs(e[3][1], 0.0))
        c |= kOffDiagonal;
    if (pvGrMatrixDetail::differs(e[3][0], 0.0) || pvGrMatrixDetail::differs(e[3][1], 0.0)
        || pvGrMatrixDetail::differs(e[3][2], 0.0) || pvGrMatrixDetail::differs(e[3][3], 1.0))
        c |= kProjective;
    m_class = c;
    return c;
}

namespace pvGrMatrixDetail {

// The paths of a point transform; the class bits choose one for every point of a call.
enum class PointPath { kIdentity, kTranslate, kScaleTranslate, kAffine, kProjective };

inline PointPath pointPath(unsigned int c)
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
        if (std::fabs(w) < PvGrMatrix3d::kTolerance)
            return p;
        return KtGePoint3d(x / w, y / w, z / w);
    }
    return KtGePoint3d(x, y, z);
}

template <PointPath Path>
inline void transformAllAlong(const double (&e)[4][4], const KtGePoint3d *in, std::size_t count,
                              KtGePoint3d *out)
{
    for (std::size_t i = 0; i < count; ++i)
        out[i] = transformAlong<Path>(e, in[i]);
}

} // namespace pvGrMatrixDetail

inline KtGePoint3d operator*(const PvGrMatrix3d &m, const KtGePoint3d &p)
{
    const auto &e = m.m_matrix.entry;
    switch (pvGrMatrixDetail::pointPath(m.m_class)) {
    case pvGrMatrixDetail::PointPath::kIdentity:
        return p;
    case pvGrMatrixDetail::PointPath::kTranslate:
        return pvGrMatrixDetail::transformAlong<pvGrMatrixDetail::PointPath::kTranslate>(e, p);
    case pvGrMatrixDetail::PointPath::kScaleTranslate:
        return pvGrMatrixDetail::transformAlong<pvGrMatrixDetail::PointPath::kScaleTranslate>(e, p);
    case pvGrMatrixDetail::PointPath::kAffine:
        return pvGrMatrixDetail::transformAlong<pvGrMatrixDetail::PointPath::kAffine>(e, p);
    case pvGrMatrixDetail::PointPath::kProjective:
        break;
    }
    return pvGrMatrixDetail::transformAlong<pvGrMatrixDetail::PointPath::kProjective>(e, p);
}

inline void PvGrTransformPoints(const PvGrMatrix3d &m, const KtGePoint3d *in, std::size_t count,
                                KtGePoint3d *out)
{
    if (!in || !out || count == 0)
        return;
    const auto &e = m.m_matrix.entry;
    switch (pvGrMatrixDetail::pointPath(m.m_class)) {
    case pvGrMatrixDetail::PointPath::kIdentity:
        if (in != out)
            pvGrMatrixDetail::transformAllAlong<pvGrMatrixDetail::PointPath::kIdentity>(e, in,
                                                                                        count, out);
        return;
    case pvGrMatrixDetail::PointPath::kTranslate:
        pvGrMatrixDetail::transformAllAlong<pvGrMatrixDetail::PointPath::kTranslate>(e, in, count,
                                                                                     out);
        return;
    case pvGrMatrixDetail::PointPath::kScaleTranslate:
        pvGrMatrixDetail::transformAllAlong<pvGrMatrixDetail::PointPath::kScaleTranslate>(
                e, in, count, out);
        return;
    case pvGrMatrixDetail::PointPath::kAffine:
        pvGrMatrixDetail::transformAllAlong<pvGrMatrixDetail::PointPath::kAffine>(e, in, count,
                                                                                  out);
        return;
    case pvGrMatrixDetail::PointPath::kProjective:
        break;
    }
    pvGrMatrixDetail::transformAllAlong<pvGrMatrixDetail::PointPath::kProjective>(e, in, count,
                                                                                  out);
}

inline PvGrMatrix3d operator*(const PvGrMatrix3d &l, const PvGrMatrix3d &r)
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
