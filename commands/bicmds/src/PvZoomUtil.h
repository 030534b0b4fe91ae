// The working object of ZOOM: the view of the current viewport as centre, height and width in
// display coordinates, read from and written to the viewport's database record.
#pragma once

#include "KtDbObjectId.h"
#include "KtGeExtents2d.h"
#include "KtGeExtents3d.h"
#include "KtGePoint2d.h"
#include "PvBiCmdsApi.h"

class ITavoBuildInCommandContext;

/// One object lives on the stack for one run of ZOOM. It is not copied.
class PvZoomUtil
{
public:
    explicit PvZoomUtil(ITavoBuildInCommandContext *context);
    ~PvZoomUtil();

    PvZoomUtil(const PvZoomUtil &) = delete;
    PvZoomUtil &operator=(const PvZoomUtil &) = delete;

    /// Forgets height, width and viewport; centre, box, scale and the regeneration mark stay.
    void clearCurViewPortData();
    /// The width-to-height ratio of the active view; 1.5 without one or for a ratio near 0.
    double calcWidthHeightRatio();
    /// Reads the view of the active viewport's record.
    void calCurViewPortData();
    /// Saves the view for ZOOM Previous, writes it into the record and asks for a regeneration
    /// (regen) or a redraw at the next screen repair.
    void updateCurViewPortData(bool regen);
    /// The view of the drawing's extents, with the limits unless extentsOnly.
    void calcCurViewportExtent(bool extentsOnly);
    /// ZOOM Extents (true) or All (false).
    void zoomAllOrExtents(bool extents);
    /// Sets the active view to the extents (or limits) enlarged by a tenth, reporting the view
    /// before and after and the extents box in display coordinates; 5100, or -5001 on failure.
    int zoomToLimitAndExtents(KtGePoint2d &oldCenter, double &oldWidth, double &oldHeight,
                              KtGePoint2d &newCenter, double &newWidth, double &newHeight,
                              KtGeExtents3d &box);
    /// The view height for a scale typed as nXP.
    double getPaperSpaceScale(double scale);

    /// The dynamic zoom: an overview of the drawing with a view box that follows the cursor.
    int zoomDynamicSelect();

private:
    ITavoBuildInCommandContext *m_pContext;
    KtGePoint2d m_viewCenter;
    KtGePoint2d m_lowerLeft;
    KtGePoint2d m_upperRight;
    double m_scale = 0.0;
    double m_viewHeight = 0.0;
    double m_viewWidth = 0.0;
    KtDbObjectId m_viewportId;
    bool m_regenRequired = false;
};

/// Places a box of the given half height and half width at centre, shifted into area, and adds
/// its corners to result.
PVBICMDS_API_CXX void calcDynamicExt(const KtGeExtents2d &area, const KtGePoint2d &centre,
                                     double halfHeight, double halfWidth, KtGeExtents2d &result);
