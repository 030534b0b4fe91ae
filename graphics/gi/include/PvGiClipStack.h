// One level of the nested clip boundaries of a world draw.
#pragma once

#include "PvGraphicsExport.h"

class KtGePoint3d;
class KtGeVector3d;
class PvGiWorldDrawImpl;

/// One level of the clip boundaries pushed on a world draw; the parent is the level below.
class PVGRAPHICS_EXPORT PvGiClipStack
{
public:
    explicit PvGiClipStack(PvGiClipStack *parent);

    /// Draws the visible part of a filled piece through the world draw's polygonProc with the
    /// normal, the extrusion and a closed outline.
    void clip3DPolygon(PvGiWorldDrawImpl *worldDraw, int count, const KtGePoint3d *points,
                       const KtGeVector3d *normal, const KtGeVector3d *extrusion);

private:
    PvGiClipStack *m_pParent;
};
