#pragma once

// A text of a given size for the frame and engine tests: its extents are a box of that size
// around its location while it runs along the X axis, and the same box turned on its side
// otherwise, so that a test sees whether it was measured unrotated.

#include "KtDbExtents.h"
#include "KtDbMText.h"

#include <cmath>

class PvDimBoxText : public KtDbMText
{
public:
    PvDimBoxText(double width, double height, const KtGePoint3d &location)
        : m_width(width), m_height(height)
    {
        (void)setLocation(location);
    }

    Tavo::ErrorStatus getGeomExtents(KtDbExtents &extents) const override
    {
        const bool alongX = std::fabs(direction().y) < 1e-12;
        const double halfX = (alongX ? m_width : m_height) / 2.0;
        const double halfY = (alongX ? m_height : m_width) / 2.0;
        const KtGePoint3d at = location();
        extents = KtDbExtents(KtGePoint3d(at.x - halfX, at.y - halfY, at.z),
                              KtGePoint3d(at.x + halfX, at.y + halfY, at.z));
        return Tavo::eOk;
    }

private:
    double m_width;
    double m_height;
};
