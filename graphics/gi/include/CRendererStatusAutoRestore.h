// Clips a renderer to a view's viewport for the span of a scope and restores it afterwards.
#pragma once

#include "PvGraphicsExport.h"

class CGrPolygonRegion;
class KtGePoint2d;
class PvGrRenderer;
class PvGsViewImpl;

/// While it lives the renderer is clipped to the view's viewport clip outline and draws with
/// system graphics when the viewport the view shows has a non-rectangular clip entity; when it
/// ends the renderer's clip region and system-graphics switch are put back. A null renderer or
/// view makes it do nothing. Neither is owned; both must outlive the guard.
class PVGRAPHICS_EXPORT CRendererStatusAutoRestore
{
public:
    CRendererStatusAutoRestore(PvGrRenderer *renderer, PvGsViewImpl *view);
    ~CRendererStatusAutoRestore();
    CRendererStatusAutoRestore(const CRendererStatusAutoRestore &) = delete;
    CRendererStatusAutoRestore &operator=(const CRendererStatusAutoRestore &) = delete;

    /// Fills region with count contours of device points (counts[i] points each, taken in turn
    /// from points), rounded to integer pixels with halves away from zero, through the
    /// renderer's device when it has one. False, region untouched, when count is below 1, a
    /// count is negative, the counts add up to 0 or an argument is null.
    bool transClip(int count, const int *counts, const KtGePoint2d *points,
                   CGrPolygonRegion *region);

private:
    bool m_active = false;
    PvGrRenderer *m_pRenderer = nullptr;
    CGrPolygonRegion *m_pSavedClip = nullptr; ///< owned
    bool m_savedUseGdi = false;
};
