// The linetype scale of one drawing pass of a view.
#pragma once

#include "PvGraphicsExport.h"

class KtDbDatabase;
class PvGiWorldDrawImpl;

/// While it lives, the world draw's linetype scale is multiplied by the drawing's LTSCALE and,
/// for a floating viewport (viewport number above 1) while PSLTSCALE is on, by the view's
/// paper-space linetype scale; its end divides the same factors out again. A null world draw
/// or database, and a factor that is not positive, change nothing.
class PVGRAPHICS_EXPORT PvGsAutoChangeLineType
{
public:
    PvGsAutoChangeLineType(PvGiWorldDrawImpl *worldDraw, KtDbDatabase *database);
    ~PvGsAutoChangeLineType();
    PvGsAutoChangeLineType(const PvGsAutoChangeLineType &) = delete;
    PvGsAutoChangeLineType &operator=(const PvGsAutoChangeLineType &) = delete;

private:
    PvGiWorldDrawImpl *m_pWorldDraw = nullptr;
    double m_drawingScale = 0.0;  ///< applied LTSCALE, 0 when none was
    double m_viewportScale = 0.0; ///< applied paper-space scale, 0 when none was
};
