// The extents transform, compiled into the database library for the header-only box.

#include "KtGeExtents3d.h"

#include "KtGeMatrix3d.h"
#include "KtGeVector3d.h"

void KtGeExtents3d::transformBy(const KtGeMatrix3d &matrix)
{
    // The extents are taken before anything changes; reversed corners give negative ones.
    const double extent[3] = {m_max.x - m_min.x, m_max.y - m_min.y, m_max.z - m_min.z};
    const KtGeVector3d *axes[3] = {&KtGeVector3d::kXAxis, &KtGeVector3d::kYAxis,
                                   &KtGeVector3d::kZAxis};

    // The image of the box is the transformed minimum corner plus, for every axis, a segment
    // from nothing to the transformed edge of that axis: each step sweeps the box along one.
    m_min = matrix * m_min;
    m_max = m_min;
    for (int i = 0; i < 3; ++i) {
        const double d = extent[i];
        if (!(d > 1e-200 || d < -1e-200))
            continue;
        const KtGeVector3d w = matrix * (*axes[i] * d);
        const KtGePoint3d low = m_min + w;
        const KtGePoint3d high = m_max + w;
        addPoint(low);
        addPoint(high);
    }
}
