// Scales a world draw's linetypes by the drawing's LTSCALE for the span of a scope.
#pragma once

#include "PvGraphicsExport.h"

class KtDbDatabase;
class PvGiWorldDrawImpl;

/// While it lives, the world draw's linetype scale is multiplied by the database's LTSCALE and,
/// for a floating viewport (window number above 1) when PSLTSCALE is on, by the paper-space
/// linetype scale of the world draw's view; its end divides each factor applied out again. A
/// null world draw or database changes nothing, and a factor that is not positive is not
/// applied. Neither is owned.
class PVGRAPHICS_EXPORT PvGsAutoChangeLineType
{
public:
    PvGsAutoChangeLineType(PvGiWorldDrawImpl *worldDraw, KtDbDatabase *database);
    ~PvGsAutoChangeLineType();
    PvGsAutoChangeLineType(const PvGsAutoChangeLineType &) = delete;
    PvGsAutoChangeLineType &operator=(const PvGsAutoChangeLineType &) = delete;

    /// The product of the factors applied; 1 when none was.
    double factor() const;

    bool isScaleApplied() const { return m_scaleApplied; }

    bool isPaperScaleApplied() const { return m_paperScaleApplied; }

private:
    double m_linetypeScale = 1.0;
    double m_paperLinetypeScale = 1.0;
    bool m_scaleApplied = false;
    bool m_paperScaleApplied = false;
    PvGiWorldDrawImpl *m_pWorldDraw = nullptr;
};
