// The working object of ZOOM: the view of the current viewport as centre, height and width in
// display coordinates, read from and written to the viewport's database record.
#pragma once

#include "KtDbObjectId.h"
#include "KtGeExtents2d.h"
#include "KtGeExtents3d.h"
#include "KtGePoint2d.h"
#include "PvBiCmdsApi.h"

class ITavoBuildInCommandContext;
class TavoAcquireInput;
class TavoSelectSet;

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
    /// The view of the drawing's extents, with the limits unless extentsOnly; false, the object
    /// unchanged, without an active view or when neither extents nor limits give a box.
    bool calcCurViewportExtent(bool extentsOnly);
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

    // The options of the ZOOM command, each one run of a prompt sequence.
    /// The main prompt, asked again after text that is no scale.
    void doZoomCmd();
    /// Carries out the main prompt's answer status; sets again when it is to be asked again.
    void doZoomOperate(int status, TavoAcquireInput &input, bool &again);
    /// Zooms by a typed scale of kind 0 (relative to the limits), 1 (nX) or 2 (nXP).
    void zoomScale(short kind, double scale);
    /// The real-time zoom: the view's zoom target is active until Esc, Enter or a reply.
    void zoomRealTimeSelect();
    /// The window zoom, the first corner being the last point when firstCornerKnown; the
    /// status of acquireWindow.
    int zoomWindow(bool firstCornerKnown);
    /// zoomWindow after a line feed when the first corner is known.
    int zoomWindowSelect(bool firstCornerKnown);
    /// Asks for the window and leaves it, in display coordinates, in the working box:
    /// 5100, or -5002 when cancelled or when the corners coincide.
    int acquireWindow(bool firstCornerKnown);
    void zoomAllSelect();
    void zoomExtentsSelect();
    void zoomCenterSelect();
    void zoomLeftSelect();
    void zoomScaleSelect();
    void zoomPreviousSelect();
    void zoomObjectSelect();
    /// The scale-or-height prompt of Center and Left: the new height in m_viewHeight with
    /// 5100, 5000 (the height unchanged) or -5002. Text that is no scale is asked again.
    int acquireScale(TavoAcquireInput *input);
    /// The height at the scale-or-height prompt, asked with flags, and the width at the view's
    /// ratio; false, the view forgotten, when the user ended the option there.
    bool acquireViewHeight(TavoAcquireInput &input, unsigned flags);
    /// The view that shows the objects of selection.
    void calcViewportExtentObjects(TavoSelectSet *selection);
    /// The box of the objects of selection in display coordinates; lower and upper are left
    /// alone (and a regeneration is marked) when no box can be had.
    void calcObjectsExtent(TavoSelectSet *selection, KtGePoint2d &lower, KtGePoint2d &upper);

private:
    /// Fits the working box into the view at the present ratio; withMargin grows it by three
    /// pixels of the view's height first and gives a box of no size the height 1.
    void fitWorkingBox(bool withMargin);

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
