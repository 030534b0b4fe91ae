// What the graphics system asks of the application that hosts it.
#pragma once

#include "KtGsDevice.h"
#include "PvGraphicsExport.h"

#include <functional>

class PvPlotConfigData;
struct resbuf;
class KtDbDwgFiler;
struct KtGsDCRect;

#include "KtDbObjectId.h"
#include "PvVector.h"

class TavoSelectSet;
struct TavoSelectedEntInfo;

/// The application's answers the graphics system needs while it draws: system variables, the
/// undo controller, the active graphics object, the plot manager. The application fills the table
/// when it starts; a member left empty gives the neutral answer its caller documents.
struct PVGRAPHICS_EXPORT PvGsHostServices
{
    /// Reads a system variable into value (ktedGetVar): 5100 when it was read, with its type and
    /// value written. Unset: nothing can be read.
    std::function<int(const wchar_t *name, resbuf *value)> ktedGetVar;
    /// The application's lineweight display scale (tavoGetLWDISPSCALE). Unset: 1.
    std::function<double()> tavoGetLWDISPSCALE;
    /// Whether a real-time pan or zoom is running (tavoCurPanOrZoom). Unset: false.
    std::function<bool()> tavoCurPanOrZoom;
    /// The plot configuration record of the plot manager's current job. Unset: null.
    std::function<PvPlotConfigData *()> currentPlotConfig;

    /// The active graphics object's cursor bookkeeping after a device cleared its whole surface
    /// (whole true, no rectangle) or the rectangle. Empty: nothing.
    std::function<void(KtGsDevice *device, const KtGsDCRect *rect, bool whole)> syncCursorState;
    /// The background of model space (true) or of paper space (false) as a device colour.
    /// Empty: the device keeps its background.
    std::function<KtGsColor(bool modelSpace)> getBKGColor;
    /// A new undo record of the op code in the current document's undo controller; null when
    /// there is none or undo is disabled. Empty: null.
    std::function<KtDbDwgFiler *(unsigned short opCode)> createTavoUndoFiler;
    /// Commits and releases a record made by createTavoUndoFiler.
    std::function<void(KtDbDwgFiler *filer)> commitAndReleaseTavoUndoFiler;

    /// The header of the drawing that is current in the application, or null without one.
    std::function<class KtDbHeaderVar *()> currentHeaderVar;
    /// Deletes the UCS icon that the graphics object keeps for view.
    std::function<void(class ITavoGraphics *graphics, class KtGsView *view)> deleteUcsIcon;

    // The application's selection set, as the view's selection registers its hits.
    /// Adds (entity, sub-entity or the null id, graphics marker, info, a copy of path or none)
    /// to set; the set takes info over in every case. Unset: nothing is registered and the view
    /// frees info.
    std::function<void(TavoSelectSet &set, KtDbObjectId id, KtDbObjectId subId, long long marker,
                       TavoSelectedEntInfo *info, const PvVector<KtDbObjectId> *path)>
            selectSetSelect;
    /// Whether the set keeps one entry per entity, sub-entity and marker. Unset: true.
    std::function<bool(const TavoSelectSet &set)> selectSetIsUnique;
    /// The set's entry count. Unset: 0.
    std::function<int(const TavoSelectSet &set)> selectSetCount;
    /// The info record of entry index, or null. Unset: null.
    std::function<TavoSelectedEntInfo *(TavoSelectSet &set, int index)> selectSetInfoAt;

    /// The padding of a maximized viewport from the view's graphics object
    /// (maximizedViewportPadding): false when the view has none; unset answers false.
    std::function<bool(const class KtGsView *view, int &padding)> maximizedViewportPadding;

    /// Reads a system variable as a 16-bit integer into value: 5100 when it was read, -5001
    /// otherwise. Unset: nothing is read.
    std::function<int(const wchar_t *name, short &value)> getShortVar;
    /// The active view of the active graphics object, or null. Unset: null.
    std::function<class KtGsView *()> activeGsView;
    /// Asks the active graphics object to repaint (its invalidation bits, and two flags of its
    /// invalidate). Unset: nothing.
    std::function<void(int bits, bool, bool)> invalidateActiveGraphics;

    /// The table of the process.
    static PvGsHostServices &instance();
};
