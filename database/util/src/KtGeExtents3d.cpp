// The extents transform, compiled into the database library for the header-only box.

#include "KtGeExtents3d.h"

#include "KtGeMatrix3d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"

namespace {

// The sums of the geometry library's matrix products, term for term, so that the result is the
// same to the bit, kept where the compiler can inline them: a regeneration transforms the box of
// every entity it draws, and the calls across the libraries cost more than the sums.
KtGePoint3d boxTimesPoint(const KtGeMatrix3d &matrix, const KtGePoint3d &p)
{
    const auto &e = matrix.entry;
    const double w = e[3][0] * p.x + e[3][1] * p.y + e[3][2] * p.z + e[3][3];
    return KtGePoint3d((e[0][0] * p.x + e[0][1] * p.y + e[0][2] * p.z + e[0][3]) / w,
                       (e[1][0] * p.x + e[1][1] * p.y + e[1][2] * p.z + e[1][3]) / w,
                       (e[2][0] * p.x + e[2][1] * p.y + e[2][2] * p.z + e[2][3]) / w);
}

KtGeVector3d boxTimesVector(const KtGeMatrix3d &matrix, const KtGeVector3d &v)
{
    const auto &e = matrix.entry;
    return KtGeVector3d(e[0][0] * v.x + e[0][1] * v.y + e[0][2] * v.z,
                        e[1][0] * v.x + e[1][1] * v.y + e[1][2] * v.z,
                        e[2][0] * v.x + e[2][1] * v.y + e[2][2] * v.z);
}

} // namespace

void KtGeExtents3d::transformBy(const KtGeMatrix3d &matrix)
{
    // The extents are taken before anything changes; reversed corners give negative ones.
    const double extent[3] = {m_max.x - m_min.x, m_max.y - m_min.y, m_max.z - m_min.z};
    const KtGeVector3d *axes[3] = {&KtGeVector3d::kXAxis, &KtGeVector3d::kYAxis,
                                   &KtGeVector3d::kZAxis};

    // The image of the box is the transformed minimum corner plus, for every axis, a segment
    // from nothing to the transformed edge of that axis: each step sweeps the box along one.
    m_min = boxTimesPoint(matrix, m_min);
    m_max = m_min;
    for (int i = 0; i < 3; ++i) {
        const double d = extent[i];
        if (!(d > 1e-200 || d < -1e-200))
            continue;
        const KtGeVector3d w = boxTimesVector(matrix, *axes[i] * d);
        const KtGePoint3d low = m_min + w;
        const KtGePoint3d high = m_max + w;
        addPoint(low);
        addPoint(high);
    }
}
