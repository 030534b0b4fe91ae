// The grid snap of a drawing view.
#pragma once

#include "KtGePoint3d.h"
#include "PvAppBaseExport.h"

class KtGsView;

/// Moves a UCS point onto the snap grid of a view: the rectangular or isometric grid of the
/// view's snap settings, rotated by the snap angle about the grid's base point. The view is the
/// pipeline's view; its settings are read from the active graphics. Plug-ins are built against
/// this slot order.
class PVAPPBASE_EXPORT ITavoGridSnapManager
{
public:
    virtual ~ITavoGridSnapManager();
    /// Always true; result is point on the nearest grid node and keeps point's z.
    virtual bool doGridSnap(const KtGePoint3d &point, KtGsView *view, KtGePoint3d &result) = 0;
    /// point (UCS) in grid coordinates; only result's x and y are written.
    virtual void transUCS2GridCS(const KtGePoint3d &point, KtGsView *view, KtGePoint3d &result) = 0;
    /// point (grid coordinates) in the UCS; only result's x and y are written.
    virtual void transGridCS2UCS(const KtGePoint3d &point, KtGsView *view, KtGePoint3d &result) = 0;
    /// The nearest node of the isometric grid to point (grid coordinates): result is point with
    /// new x and y.
    virtual void doISOPlaneGridSnap(const KtGePoint3d &point, KtGsView *view,
                                    KtGePoint3d &result) = 0;
    /// The nearest node of the rectangular grid to point (grid coordinates).
    virtual void doRectGridSnap(const KtGePoint3d &point, KtGsView *view, KtGePoint3d &result) = 0;
};

/// The grid snap each graphics holds; it keeps no data. A step of 0 (or one that is not a finite
/// number) leaves that coordinate where it is.
class PVAPPBASE_EXPORT TavoGridSnapManager : public ITavoGridSnapManager
{
public:
    bool doGridSnap(const KtGePoint3d &point, KtGsView *view, KtGePoint3d &result) override;
    void transUCS2GridCS(const KtGePoint3d &point, KtGsView *view, KtGePoint3d &result) override;
    void transGridCS2UCS(const KtGePoint3d &point, KtGsView *view, KtGePoint3d &result) override;
    void doISOPlaneGridSnap(const KtGePoint3d &point, KtGsView *view, KtGePoint3d &result) override;
    void doRectGridSnap(const KtGePoint3d &point, KtGsView *view, KtGePoint3d &result) override;

    /// The nearest multiple of step to value, halves going away from zero; values up to 1e-10
    /// count as not positive. value itself for a step of 0 or one that is not finite.
    static double nearestGridStep(double value, double step);
};

/// The grid snap of the active graphics, or null.
PVAPPBASE_EXPORT TavoGridSnapManager *tavoGetGridSnapManager();
