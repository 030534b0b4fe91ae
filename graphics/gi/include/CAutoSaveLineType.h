// Keeps the linetype and the fill type of a world draw's traits for the span of a scope.
#pragma once

#include "KtDbObjectId.h"
#include "PvGraphicsExport.h"

class KtGiWorldDraw;

/// Takes the linetype off the world draw's sub-entity traits while it lives (glyphs are drawn
/// without one) and, when it ends, sets the linetype it found back and the fill type it found,
/// whatever was set in between. A null world draw makes it do nothing. The world draw is not
/// owned and must outlive the guard.
class PVGRAPHICS_EXPORT CAutoSaveLineType
{
public:
    explicit CAutoSaveLineType(KtGiWorldDraw *worldDraw);
    ~CAutoSaveLineType();
    CAutoSaveLineType(const CAutoSaveLineType &) = delete;
    CAutoSaveLineType &operator=(const CAutoSaveLineType &) = delete;

private:
    KtGiWorldDraw *m_pWorldDraw;
    KtDbObjectId m_savedLineType; ///< null when the traits carried none
    int m_savedFillType;          ///< a KtGiFillType; 2 (never) without a world draw
};
