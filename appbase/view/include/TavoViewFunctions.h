// What a viewport looks at, changed through its database record: the view direction, the
// framing of the drawing's extents and the restoring of a named view.
#pragma once

#include "KtDb.h"
#include "KtGePoint2d.h"
#include "PvAppBaseExport.h"

class KtDbDatabase;
class KtDbObjectId;
class KtDbViewTableRecord;
class KtDbViewport;
class KtDbViewportTableRecord;
class KtGeVector3d;
class KtGsView;

/// The display-coordinate centre, height and width (when width is given) of the drawing in
/// view: its world extents, else the drawing limits of the space it shows (as deep as they are
/// wide). False, outputs untouched, when neither gives a box.
PVAPPBASE_EXPORT bool zoomExtentsFactors(KtGsView *view, KtGePoint2d &centre, double &height,
                                         double *width);

/// Widens a framing of the active view by six pixels each way and raises the height to what the
/// width needs at the view's proportions; false without active graphics or viewport.
PVAPPBASE_EXPORT bool adjustViewDrawingSize(double &width, double &height);

/// Sets direction and twist 0 on an open record, then the twist that keeps the drawing upright
/// unless keepWorldView is set and WORLDVIEW is on, or the UCS is the world system.
PVAPPBASE_EXPORT void changeViewportTableRecordViewDir(KtDbViewportTableRecord *record,
                                                       const KtGeVector3d &direction,
                                                       bool keepWorldView);
PVAPPBASE_EXPORT void changeViewportViewDir(KtDbViewport *viewport, const KtGeVector3d &direction,
                                            bool keepWorldView);

/// Sets centre and height (and width on a view-table record, whose width a viewport entity
/// takes from its shape) on a record open for read.
PVAPPBASE_EXPORT void changeViewportTableRecordViewPos(KtDbViewportTableRecord *record,
                                                       const KtGePoint2d &centre, double height,
                                                       double width);
PVAPPBASE_EXPORT void changeViewportViewPos(KtDbViewport *viewport, const KtGePoint2d &centre,
                                            double height, double width);

/// Turns the active view to look along direction (towards the viewer), saving it for zoom
/// previous first, frames the drawing's extents and repairs the screen. The view's lock state
/// is kept.
PVAPPBASE_EXPORT void changeViewPt(const KtGeVector3d &direction, bool keepWorldView);
/// changeViewPt without keeping the world view, then a redraw; false without active graphics or
/// viewport.
PVAPPBASE_EXPORT bool setViewPt(const KtGeVector3d &direction);
/// Turns the active view to the orthographic view, and with UCSORTHO on the UCS to match; true
/// when it ran to the end.
PVAPPBASE_EXPORT bool setOrthoViewPt(KtDb::OrthographicView view);

/// Restores the named view viewId into the active viewport, switching to the view's layout and
/// UCS when it has them; the further parameters are not used. False without active graphics,
/// viewport or a view record to read.
PVAPPBASE_EXPORT bool restoreViewById(const KtDbObjectId &viewId, KtDbDatabase *database,
                                      const KtDbObjectId &unused, int flags);
/// Copies the named view into a model-space viewport record open for read.
PVAPPBASE_EXPORT void restoreViewInfoModel(KtDbViewportTableRecord *record,
                                           const KtDbViewTableRecord *view);
/// Copies the named view (not its width) into a viewport entity open for read.
PVAPPBASE_EXPORT void restoreViewInfoPaper(KtDbViewport *viewport, const KtDbViewTableRecord *view);
