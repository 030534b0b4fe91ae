// Exact extents of a character's arc after a transform has made it elliptical.

#include "PvCircArcForShxFont.h"

#include "KtGeExtents3d.h"
#include "KtGeMatrix3d.h"

#include <cmath>
#include <initializer_list>

namespace {

constexpr double kCircArcTwoPi = 6.28318530717958647692;

} // namespace

void PvCircArcForShxFont::set(const KtGePoint3d &center, const KtGeVector3d &majorDirection,
                              const KtGeVector3d &minorDirection, double majorRadius,
                              double minorRadius, double start, double end)
{
    m_center = center;
    // The radii are folded into the axis vectors, so a later transform changes direction and
    // length together.
    m_major = majorDirection.normal() * majorRadius;
    m_minor = minorDirection.normal() * minorRadius;
    double sweep = end - start;
    // An infinite or NaN angle would spread through fmod into every point; the arc shrinks to its
    // point at parameter 0 instead.
    if (!std::isfinite(start) || !std::isfinite(sweep)) {
        start = 0.0;
        sweep = 0.0;
    }
    start = std::fmod(start, kCircArcTwoPi);
    if (start < 0.0)
        start += kCircArcTwoPi;
    // A start of 1 and an end of 0.5 give -0.5 + 2 pi, about 5.78. A positive sweep is kept as it
    // is, even beyond a full turn.
    if (sweep < 0.0)
        sweep = std::fmod(sweep, kCircArcTwoPi) + kCircArcTwoPi;
    if (minorRadius > majorRadius) {
        // The same points with the longer axis first: t' = t + 3 pi / 2.
        const KtGeVector3d major = m_major;
        m_major = m_minor;
        m_minor = major * -1.0;
        // Check with the old t = 0: at t' = 3 pi / 2 the cosine is 0 and the sine -1, which gives
        // minus the new minor axis, the old major one.
        start = std::fmod(start + 1.5 * kCircArcTwoPi / 2.0, kCircArcTwoPi);
    }
    m_start = start;
    m_sweep = sweep;
}

// Start and sweep stay as they are, because an affine map keeps the form centre + major cos t +
// minor sin t. The axes may stop being perpendicular, which getGeomExtents does not rely on.
void PvCircArcForShxFont::transformBy(const KtGeMatrix3d &matrix)
{
    m_center.transformBy(matrix);
    m_major.transformBy(matrix);
    m_minor.transformBy(matrix);
}

KtGePoint3d PvCircArcForShxFont::pointAt(double parameter) const
{
    const double c = std::cos(parameter);
    const double s = std::sin(parameter);
    return KtGePoint3d(m_center.x + m_major.x * c + m_minor.x * s,
                       m_center.y + m_major.y * c + m_minor.y * s,
                       m_center.z + m_major.z * c + m_minor.z * s);
}

void PvCircArcForShxFont::getGeomExtents(KtGeExtents3d &extents) const
{
    extents.addPoint(pointAt(m_start));
    extents.addPoint(pointAt(m_start + m_sweep));
    const double axes[3][2] = {
            {m_major.x, m_minor.x}, {m_major.y, m_minor.y}, {m_major.z, m_minor.z}};
    for (const auto &axis : axes) {
        // This coordinate is constant along the arc, so the end points already cover it.
        if (axis[0] == 0.0 && axis[1] == 0.0)
            continue;
        // a cos t + b sin t is extreme where tan t = b / a, twice a turn.
        const double first = std::atan2(axis[1], axis[0]);
        for (double t : {first, first + kCircArcTwoPi / 2.0}) {
            // Measures from the start in the arc's direction: with start 3 pi / 2 and sweep pi, t
            // = 0 gives pi / 2 and lies on the arc.
            double offset = std::fmod(t - m_start, kCircArcTwoPi);
            if (offset < 0.0)
                offset += kCircArcTwoPi;
            if (offset <= m_sweep)
                extents.addPoint(pointAt(m_start + offset));
        }
    }
}
