// The quick box classifier of one clip level.

#include "PvGiSpatialFilter.h"

namespace {

// Sorts a 3D box against a clip level as inside, outside or crossing, using a rectangle in x and y
// and optional back and front planes in z. set replaces the whole state in one call, get hands the
// same values back, and intersectExts only reads them. Comparisons are widened by kTolerance, so a
// box that merely touches a limit still counts as within it.
constexpr double kTolerance = 1e-10;

} // namespace

void PvGiSpatialFilter::set(const KtGeExtents2d &box, bool backClip, double backDistance,
                            bool frontClip, double frontDistance)
{
    m_box = box;
    m_backClip = backClip;
    m_backDistance = backDistance;
    m_frontClip = frontClip;
    m_frontDistance = frontDistance;
}

void PvGiSpatialFilter::get(KtGeExtents2d &box, bool &backClip, double &backDistance,
                            bool &frontClip, double &frontDistance) const
{
    box = m_box;
    backClip = m_backClip;
    backDistance = m_backDistance;
    frontClip = m_frontClip;
    frontDistance = m_frontDistance;
}

int PvGiSpatialFilter::intersectExts(const KtGeExtents3d &box) const
{
    const KtGePoint3d &low = box.minPoint();
    const KtGePoint3d &high = box.maxPoint();
    // A box whose low exceeds its high on some axis is empty and counts as outside, even where the
    // filter limits nothing.
    if (low.x > high.x || low.y > high.y || low.z > high.z)
        return kOutside;

    const KtGePoint2d &filterLow = m_box.minPoint();
    const KtGePoint2d &filterHigh = m_box.maxPoint();
    bool insideXY = true;
    bool outsideXY = false;
    // A filter without a box of its own does not limit x and y.
    if (filterLow.x <= filterHigh.x && filterLow.y <= filterHigh.y) {
        const bool insideX =
                low.x >= filterLow.x - kTolerance && high.x <= filterHigh.x + kTolerance;
        const bool insideY =
                low.y >= filterLow.y - kTolerance && high.y <= filterHigh.y + kTolerance;
        const bool outsideX =
                low.x > filterHigh.x + kTolerance || high.x < filterLow.x - kTolerance;
        const bool outsideY =
                low.y > filterHigh.y + kTolerance || high.y < filterLow.y - kTolerance;
        insideXY = insideX && insideY;
        outsideXY = outsideX || outsideY;
    }

    // With back at 0 and front at 10, z from -5 to 5 is crossing but not beyond, while 12 to 15 is
    // both.
    const bool crossingZ = (m_backClip && low.z < m_backDistance - kTolerance)
                           || (m_frontClip && high.z > m_frontDistance + kTolerance);
    const bool beyondZ = (m_frontClip && low.z > m_frontDistance + kTolerance)
                         || (m_backClip && high.z < m_backDistance - kTolerance);

    // beyondZ implies crossingZ once empty boxes are gone, so a box past a plane cannot pass as
    // inside here.
    if (insideXY && !crossingZ)
        return kInside;
    if (outsideXY || beyondZ)
        return kOutside;
    return kCrossing;
}
