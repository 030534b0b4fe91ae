// The quick box classifier of one clip level.
#pragma once

#include "KtGeExtents2d.h"
#include "KtGeExtents3d.h"
#include "PvGraphicsExport.h"

/// A 2D box with optional front and back planes. intersectExts tells whether a box lies
/// wholly inside (1), partly inside (2) or wholly outside (3).
class PVGRAPHICS_EXPORT PvGiSpatialFilter
{
public:
    enum Result { kInside = 1, kCrossing = 2, kOutside = 3 };

    PvGiSpatialFilter() = default;

    void set(const KtGeExtents2d &box, bool backClip, double backDistance, bool frontClip,
             double frontDistance);
    void get(KtGeExtents2d &box, bool &backClip, double &backDistance, bool &frontClip,
             double &frontDistance) const;

    /// Classifies box. An invalid box (a minimum above its maximum) is outside.
    int intersectExts(const KtGeExtents3d &box) const;

private:
    KtGeExtents2d m_box;
    bool m_backClip = false;
    bool m_frontClip = false;
    double m_backDistance = 0.0;
    double m_frontDistance = 0.0;
};
