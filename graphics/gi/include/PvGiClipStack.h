// One level of the nested clip boundaries of a world draw.
#pragma once

#include "PvGraphicsExport.h"

class KtGePoint3d;
class KtGeVector3d;

/// One level of the clip boundaries pushed on a world draw; the parent is the level below.
class PVGRAPHICS_EXPORT PvGiClipStack
{
public:
    explicit PvGiClipStack(PvGiClipStack *parent);

    /// 0 when the figure through the points lies partly inside this level and every level
    /// below, 1 wholly inside, 2 wholly outside; draws nothing.
    int clipTextExtent(int count, const KtGePoint3d *points, const KtGeVector3d *normal,
                       const KtGeVector3d *extrusion, int baseMarker);

private:
    PvGiClipStack *m_pParent;
};
