// Scales a world draw's linetypes by the drawing's LTSCALE for the span of a scope.
#pragma once

#include "PvGraphicsExport.h"

class KtDbDatabase;
class PvGiWorldDrawImpl;

/// While it lives, the world draw's linetype scale is multiplied by the database's LTSCALE and,
/// for a floating viewport (viewport number above 1) when PSLTSCALE is on, by the paper-space
/// linetype scale of the world draw's view; its end divides the same factor out again. A null
/// world draw or database, or a factor that is not positive, changes nothing. Neither is owned.
class PVGRAPHICS_EXPORT PvGsAutoChangeLineType
{
public:
    PvGsAutoChangeLineType(PvGiWorldDrawImpl *worldDraw, KtDbDatabase *database);
    ~PvGsAutoChangeLineType();
    PvGsAutoChangeLineType(const PvGsAutoChangeLineType &) = delete;
    PvGsAutoChangeLineType &operator=(const PvGsAutoChangeLineType &) = delete;

    /// The factor applied; 1 when none was.
    double factor() const { return m_factor; }

private:
    PvGiWorldDrawImpl *m_pWorldDraw = nullptr; ///< null when nothing was applied
    double m_factor = 1.0;
};
