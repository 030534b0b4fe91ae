// The world draw that collects the outline of a viewport's clip entity.
#pragma once

#include "KtArray.h"
#include "KtGePoint3d.h"
#include "PvGiContextImpl.h"
#include "PvGraphicsExport.h"
#include "PvVector.h"

class KtGiDrawable;

/// Lets a drawable draw itself and keeps only the outlines it draws as polylines, joined into
/// closed loops of world points. Until the collecting draw is built it collects nothing, so a
/// view keeps the rectangle of a viewport whose clip entity it cannot trace.
class PVGRAPHICS_EXPORT PvGiClipBoundaryBuilder : public PvGiWorldDrawImpl
{
public:
    PvGiClipBoundaryBuilder() = default;
    ~PvGiClipBoundaryBuilder() override;

    /// True when at least one loop has been collected; false for null.
    virtual bool buildClipBoundary(KtGiDrawable *drawable);

    int loopCount = 0;                 ///< loops collected
    PvVector<int> loopSizes;           ///< points of each loop, in the order collected
    KtArray<KtGePoint3d> points{0, 8}; ///< all loops' points one after another
};
