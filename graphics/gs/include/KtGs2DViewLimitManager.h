// The test whether a point of a given size still fits a 2D view's limits.
#pragma once

#include "KtGePoint3d.h"
#include "PvGraphicsExport.h"

/// Tells whether something of the size at the point is inside what the view can show.
class PVGRAPHICS_EXPORT KtGs2DViewLimitManager
{
public:
    virtual ~KtGs2DViewLimitManager();
    virtual bool testView(const KtGePoint3d &point, double size) = 0;
};
