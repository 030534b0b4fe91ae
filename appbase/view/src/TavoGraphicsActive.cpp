// The active GS view and the switch between viewports with its undo record; highlight and
// redisplay of entities.

#include "ITavoGsDevice.h"
#include "KtApDocImpManager.h"
#include "KtApDocument.h"
#include "KtApLayoutManagerImp.h"
#include "KtDbDatabase.h"
#include "KtDbEntity.h"
#include "KtDbEntityDrawHooks.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbLayout.h"
#include "KtDbLayoutImp.h"
#include "KtDbLayoutManager.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSystemInternals.h"
#include "KtDbUCSInfo.h"
#include "KtEditorImp.h"
#include "KtGsView.h"
#include "KtRxModuleGlobal.h"
#include "TavoActiveDocument.h"
#include "TavoDocContext.h"
#include "TavoDwgUndoFiler.h"
#include "TavoGlobalVars.h"
#include "TavoGraphics.h"
#include "TavoInternalServices.h"
#include "TavoSelectSet.h"
#include "TavoUndoController.h"
#include "TavoViewport.h"
#include "TavoViewportManager.h"

#include <cstdint>
#include <limits>

// Every real view of a device is the graphics system's KtGsView, so a view held through one
// of its interfaces is that class; the conversions are static and need nothing of the library.
static KtGsView *activeVpImpl(ITavoGsView *view)
{
    return ktgsViewOf(view);
}

static const KtGsView *activeVpImpl(const ITavoGsView *view)
{
    return ktgsViewOf(view);
}

// Lets the same call be written for what viewAt() and getGsViewByVpNumb() return and for a view
// held through its interface; overload resolution picks the conversion, and here there is nothing
// to convert.
static KtGsView *activeVpImpl(KtGsView *view)
{
    return view;
}

// Null passes through as null, so the result of a view lookup can be handed in unchecked and the
// caller tests once, afterwards.
static ITavoGsView *activeVpInterface(KtGsView *view)
{
    return view ? ktgsTavoViewOf(activeVpImpl(view)) : nullptr;
}

// The display device of the views: the GS manager's GUI device, always the graphics system's
// screen device.
static ITavoGsDevice *activeVpDevice(const TavoGraphics &graphics)
{
    // The device comes back const, but the callers change its views and borders, so the const is
    // dropped in this one place.
    return const_cast<ITavoGsDevice *>(graphics.getDisplayDevice());
}

// view as the view of the display device it is, or null when the device does not hold it: a
// view handed over through its KtGsView interface alone may be another implementation.
static ITavoGsView *activeVpDeviceView(const TavoGraphics &graphics, const KtGsView *view)
{
    // A null view or a missing device ends the loop before its first step, and the function
    // answers null.
    ITavoGsDevice *device = activeVpDevice(graphics);
    for (int i = 0; view && device && i < device->numViews(); ++i) {
        // The match is by address alone. Nothing is called on view before it is found among the
        // device's own views, because a foreign implementation must not be converted.
        if (device->viewAt(i) == view)
            return activeVpInterface(device->viewAt(i));
    }
    return nullptr;
}

// The document of the active window as the document manager has it, or null.
static KtApDocument *activeVpDocument()
{
    KtApDocImpManager *manager = getKtApDocImpManager();
    return manager ? manager->curDocument() : nullptr;
}

ITavoGsView *TavoGraphics::activeTavoGsView() const
{
    return m_activeView;
}

// The bare switch: it writes no undo record, leaves the layout's stored viewport, the borders, the
// UCS and the history alone, and fires no CVPORT event. activateGsView() does all of that.
void TavoGraphics::setActiveGsView(ITavoGsView *view)
{
    m_activeView = view;
    invalidateCursor();
}

// Null has two meanings here: the viewport was refused because it is null or has no view, or there
// was no earlier viewport to report. A caller that must tell them apart has to check the viewport
// itself.
ITavoViewport *TavoGraphics::setActiveTavoViewport(ITavoViewport *viewport)
{
    if (!viewport || !viewport->gsView())
        return nullptr;
    // Read before the assignment below, since the previous viewport is reachable only through the
    // view that is about to be replaced.
    ITavoViewport *previous =
            m_activeView ? activeVpImpl(m_activeView)->getTavoViewport() : nullptr;
    m_activeView = viewport->gsView();
    return previous;
}

bool TavoGraphics::isActiveGsView(const ITavoGsView *view) const
{
    // Plain pointer identity, so a null view matches while no view is active;
    // isActiveTavoViewport() rules out a null viewport before it asks.
    return view == m_activeView;
}

bool TavoGraphics::isActiveTavoViewport(const ITavoViewport *viewport) const
{
    return viewport && isActiveGsView(viewport->gsView());
}

ITavoGsView *TavoGraphics::activateGsViewByScreePoint(int x, int y)
{
    // A point over no view gives null, which activateGsView() refuses, so the result is null both
    // there and when the view under the point is already active.
    return activateGsView(activeVpInterface(getGsViewByScreenPoint(x, y)), true);
}

// Whether the working drawing shows model space in tiled viewports (TILEMODE 1; so without
// one).
static bool activeVpTiled()
{
    KtDbDatabase *db = s_pServices ? s_pServices->workingDatabase() : nullptr;
    // A missing database counts as tiled, so the callers treat that state like model space in
    // tiled viewports.
    return !db || db->tilemode();
}

// Stores the id of view's database viewport as the active viewport of the active layout; false
// when there is no active layout or it does not open for write.
static bool activeVpStoreInLayout(KtApLayoutManagerImp &layouts, const KtGsView &view)
{
    const wchar_t *name = layouts.findActiveLayout(true);
    KtDbLayout *layout = name ? layouts.findLayoutNamed(name, true) : nullptr;
    // Past this test the layout is open and has to be closed before returning; no path between
    // here and the close() may leave early.
    if (!layout)
        return false;
    if (auto *imp = static_cast<KtDbLayoutImp *>(KtDbSystemInternals::getImpObject(layout)))
        (void)imp->setActiveVpId(view.getDbViewportObjectId());
    (void)layout->close();
    // True says that the layout was opened, not that the id was accepted: the status of
    // setActiveVpId() is dropped.
    return true;
}

// The full switch, in a fixed order: lock the document, write the undo record, store the viewport
// in the layout, unlock, then change borders, active view and UCS between the two CVPORT events.
// The result is the view when it became active. Null means no switch: view is null, has no
// viewport or is already active, or the layout manager or the active layout was not available.
ITavoGsView *TavoGraphics::activateGsView(ITavoGsView *view, bool notify)
{
    if (!view || !activeVpImpl(view)->getTavoViewport() || view == m_activeView)
        return nullptr;
    KtApLayoutManagerImp *layouts = KtApLayoutManagerImp::getInstance();
    if (!layouts)
        return nullptr;
    // The layout's active viewport is written under a write lock of the document, taken here
    // unless the document is locked already.
    KtApDocImpManager *documents = getKtApDocImpManager();
    // A document can only come from an existing manager, so a non-null document also proves that
    // documents is non-null for the lock calls.
    KtApDocument *document = activeVpDocument();
    bool locked = false;
    // Only a lock that succeeded here is remembered in locked. One held by a caller stays
    // untouched, and the UCS step further down still finds it.
    if (document && document->lockMode(true) == KtAp::kDocLockNotLocked)
        locked = documents->lockDocument(document, KtAp::kDocLockWrite, nullptr, nullptr, true)
                 == Tavo::eOk;
    ITavoGsView *old = m_activeView;
    // Must run before any border, weight or history entry changes: the record takes the present
    // values from the views and from m_viewportHistory, and a later call would save the new state
    // as the old one.
    if (old)
        switchViewportUndoBackup(old, view, notify);
    KtGsView *impl = activeVpImpl(view);
    const bool stored = activeVpStoreInLayout(*layouts, *impl);
    if (locked)
        (void)documents->unlockDocument(document);
    // Nothing visible has changed up to here, so a layout that could not be stored leaves the
    // former view active with its border and UCS icon as they were.
    if (!stored)
        return nullptr;

    ITavoGsDevice *device = activeVpDevice(*this);
    const bool tiled = activeVpTiled();
    // In a layout all views first lose border and UCS icon, and the new one gets them back below.
    // This clears whichever view had them, even when old is null. With tiled viewports the other
    // views keep their borders and differ from the active one by weight.
    if (!tiled && device) {
        for (int i = 0; i < device->numViews(); ++i) {
            if (KtGsView *each = activeVpImpl(device->viewAt(i))) {
                each->setViewportBorderVisibility(false);
                each->setUcsIconVisible(false);
                each->updateUcsIcon(0, false);
            }
        }
    }
    // Without notify the editor stays null, which suppresses both the event before the change and
    // the one after it, so they are fired as a pair or not at all.
    KtEditorImp *editor = notify ? KtEditorImp::getKtEditorObj() : nullptr;
    if (editor)
        editor->fire_sysVarWillChange(L"CVPORT");
    m_activeView = view;
    invalidateCursor();
    // While the document is locked (a command runs) the UCS of the viewport left is applied
    // now, and that of the new one when the lock ends.
    TavoGlobalVars *globals = tavoGetGlobalVars();
    document = activeVpDocument();
    // The lock taken above has been given back by now, so a locked mode here stems from outside
    // this function, such as a running command.
    if (globals && document && document->lockMode(true) != KtAp::kDocLockNotLocked) {
        KtDbUCSInfo ucs;
        const ITavoViewport *former = old ? activeVpImpl(old)->getTavoViewport() : nullptr;
        // A UCS that is still waiting means the viewport being left never had its own applied, so
        // it is skipped. Switching 2 to 3 to 4 under one lock applies the UCS of 2 and leaves that
        // of 3 waiting; the second switch applies nothing and leaves that of 4 waiting.
        if (former && !globals->ucsToApply() && former->getUCS(ucs) == Tavo::eOk)
            ::applyUCS(ucs, true);
        KtDbUCSInfo next;
        if (impl->getTavoViewport()->getUCS(next) == Tavo::eOk)
            globals->setUcsToApply(&next);
    }
    // Colour and weight are set together, so the colour is read first and written back unchanged.
    // Only the weight moves: 1 for the view being left, 3 for the one becoming active.
    KtGsColor color;
    int weight = 0;
    if (old) {
        activeVpImpl(old)->getViewportBorderProperties(color, weight);
        activeVpImpl(old)->setViewportBorderProperties(color, 1);
    }
    impl->getViewportBorderProperties(color, weight);
    impl->setViewportBorderProperties(color, 3);
    if (tiled) {
        impl->setViewportBorderVisibility(true);
    } else {
        // Window 1 is the paper-space overall view of the layout, which shows no border.
        KtGsClientViewInfo info;
        impl->clientViewInfo(info);
        if (info.tavoWindowId != 1) {
            impl->setViewportBorderVisibility(true);
            // The history is written here alone during a switch, so it records layout viewports
            // other than window 1, and no tiled ones.
            saveLastActiveViewport(view);
        }
    }
    impl->setUcsIconVisible(true);
    impl->updateUcsIcon(0, false);
    if (isAlphaDrawing())
        updateAlphaWindowVertexes();
    invalidate(kDirtyDevice, false, true);
    // Fired last, so that listeners find the new active view, its border and its UCS icon in
    // place.
    if (editor)
        editor->fire_sysVarChanged(L"CVPORT", true);
    return view;
}

// Fills the history from the application viewports the first time it is used: the first
// viewport of the walk ends up the most recent.
static void activeVpFillHistory(PvVector<int> &history, TavoGraphics &graphics)
{
    // A history that holds anything is left as it is, so calling this before each use costs one
    // test.
    if (!history.isEmpty())
        return;
    for (TavoViewportIterator walk(graphics.getDisplayDevice()); !walk.isDone(); walk.step()) {
        ITavoViewport *viewport = walk.viewport();
        const KtGsView *view = viewport ? activeVpImpl(viewport->gsView()) : nullptr;
        // Inserting at the front reverses the walk, because the most recent number is kept at the
        // end: viewports met as 2, 3, 4 give 4, 3, 2, and 2 counts as the latest. Views that show
        // paper space are left out.
        if (view && view->viewingSpace() == 0)
            history.insertAt(0, view->viewNumb());
    }
}

void TavoGraphics::saveLastActiveViewport(ITavoGsView *view)
{
    // Filled even when view is then refused, so the history exists after the first call whatever
    // the argument.
    activeVpFillHistory(m_viewportHistory, *this);
    if (!view || activeVpImpl(view)->viewingSpace() == 1)
        return;
    const int number = activeVpImpl(view)->viewNumb();
    // Moves the number to the end instead of adding it twice: a history of 2, 3, 4 becomes 2, 4, 3
    // when 3 is activated. Each number thus occurs once, and the list cannot grow with the count
    // of switches.
    PvVector<int> kept;
    for (int i = 0; i < m_viewportHistory.length(); ++i) {
        if (m_viewportHistory[i] != number)
            kept.push_back(m_viewportHistory[i]);
    }
    kept.push_back(number);
    m_viewportHistory = kept;
}

ITavoGsView *TavoGraphics::getLastActiveViewport()
{
    activeVpFillHistory(m_viewportHistory, *this);
    ITavoGsDevice *device = activeVpDevice(*this);
    if (!device)
        return nullptr;
    // From the newest number to the oldest. A number whose view is gone or hidden is passed over
    // but stays in the history, so the viewport can be answered again once it is visible.
    for (int i = m_viewportHistory.length() - 1; i >= 0; --i) {
        KtGsView *view = activeVpImpl(device->getGsViewByVpNumb(m_viewportHistory[i]));
        if (view && view->isVisible())
            return ktgsTavoViewOf(view);
    }
    return nullptr;
}

// Record layout: number of from, number of to, notify, history length and its numbers, view count,
// then a number and a border flag for each view, last the border weights of from and to.
// switchViewportUndoHandler() reads exactly this order, so a change here needs the same change
// there. For a switch 2 to 3 with history 2, 3 the record starts 2, 3, notify, 2, 2, 3.
void TavoGraphics::switchViewportUndoBackup(const ITavoGsView *from, const ITavoGsView *to,
                                            bool notify)
{
    TavoUndoController *controller = curDocUndoController();
    // Without a controller, or when it makes no filer, the switch goes ahead with no undo record,
    // since nothing is reported to the caller.
    if (!controller || !from || !to)
        return;
    TavoDwgUndoFiler *filer = controller->createTavoUndoFiler(TavoUndo::kViewportSwitchRecord);
    if (!filer)
        return;
    const KtGsView *fromView = activeVpImpl(from);
    const KtGsView *toView = activeVpImpl(to);
    (void)filer->writeInt32(fromView->viewNumb());
    (void)filer->writeInt32(toView->viewNumb());
    (void)filer->writeBoolean(notify);
    (void)filer->writeInt32(m_viewportHistory.length());
    for (int i = 0; i < m_viewportHistory.length(); ++i)
        (void)filer->writeInt32(m_viewportHistory[i]);
    ITavoGsDevice *device = fromView->getDevice();
    // A missing device writes the count 0, which keeps the two weights at the place where the
    // reader expects them.
    const int count = device ? device->numViews() : 0;
    (void)filer->writeInt32(count);
    for (int i = 0; i < count; ++i) {
        const KtGsView *view = activeVpImpl(device->viewAt(i));
        // An empty slot is written as -1 without a border flag. The reader knows this and reads no
        // flag after a negative number; writing one would shift all that follows.
        if (!view) {
            (void)filer->writeInt32(-1);
            continue;
        }
        (void)filer->writeInt32(view->viewNumb());
        (void)filer->writeBoolean(view->isViewportBorderVisible());
    }
    // Filled by the calls below but not recorded: a switch leaves the colour alone, so the weight
    // is enough to restore the border.
    KtGsColor color;
    int weight = 0;
    fromView->getViewportBorderProperties(color, weight);
    (void)filer->writeInt32(weight);
    toView->getViewportBorderProperties(color, weight);
    (void)filer->writeInt32(weight);
    // The filer is released here for this one status only; after any other result the commit call
    // is relied on to have released it.
    if (controller->commitAndReleaseTavoUndoFiler(filer) == Tavo::eUndoOperationNotAvailable)
        controller->releaseTavoUndoFiler(filer);
}

// The space block of view's device for its viewing space: paper space unless it shows model
// space.
static KtDbObjectId hlSpaceIdOfView(const KtGsView *view)
{
    // Taken from the view's own device and not from the display device. A view without a device
    // gives a null id, which the highlight, draw and hide functions report as eNullObjectId.
    ITavoGsDevice *device = view->getDevice();
    if (!device)
        return KtDbObjectId();
    return view->viewingSpace() != 0 ? device->getPaperSpaceId() : device->getModelSpaceId();
}

// Answers 0 for model space, 1 for paper space and -1 when the owners lead to neither. The first
// two are the values of viewingSpace(), so callers compare the result with it directly. path runs
// from the space block to the entity; after -1 it holds an unfinished chain and must not be used.
int TavoGraphics::_getEntityPath(const KtDbEntity *entity, PvVector<KtDbObjectId> &path) const
{
    ITavoGsDevice *device = activeVpDevice(*this);
    if (!device || !entity)
        return -1;
    path.setLogicalLength(0);
    path.push_back(entity->objectId());
    KtDbObjectId owner = entity->ownerId();
    // An owner chain of a sound drawing is short; a cycle in a damaged one must not hang.
    for (int depth = 0; depth < 256; ++depth) {
        if (owner.isNull())
            return -1;
        // Inserted before the comparison, so that the space block itself heads the path. For an
        // entity E owned by P in model space M, path grows from E to P, E and then M, P, E, and
        // the result is 0.
        path.insertAt(0, owner);
        if (owner == device->getModelSpaceId())
            return 0;
        if (owner == device->getPaperSpaceId())
            return 1;
        KtDbEntity *parent = nullptr;
        // An owner that does not open as an entity ends the walk with -1, so it gets past nothing
        // but owners that are entities themselves.
        if (ktdbOpenObjectAs(owner, parent, KtDb::kForRead) != Tavo::eOk)
            return -1;
        owner = parent->ownerId();
        (void)parent->close();
    }
    return -1;
}

// Results: eNullPtr without a view, eNullObjectId when the view has no space block, 2 when the
// view refuses the highlight, else 0. A null id is no error and does nothing.
int TavoGraphics::highlightEntityAtVp(const KtDbObjectId &id, ITavoGsView *view, bool highlight,
                                      bool rollover)
{
    if (!view)
        return Tavo::eNullPtr;
    if (id.isNull())
        return 0;
    KtGsView *impl = activeVpImpl(view);
    const KtDbObjectId space = hlSpaceIdOfView(impl);
    if (space.isNull())
        return Tavo::eNullObjectId;
    ITavoGsDevice *device = activeVpDevice(*this);
    // Drawables waiting for regeneration get their repair first, so the highlight is set after it
    // and not before.
    if (device && device->hasDrawableNeedRegen())
        repairScreenRect(nullptr);
    KtArray<KtDbObjectId> ids;
    ids.append(id);
    if (!impl->highlight(space, ids, highlight, rollover))
        return 2;
    // Switching on is shown at once. Switching off only marks the device as dirty, and the change
    // appears with the next repaint, so many entities can be cleared without a redraw for each.
    if (highlight)
        repairScreenRectWhenHighlight(view, nullptr);
    else
        invalidate(kDirtyDevice, false, false);
    return 0;
}

int TavoGraphics::highlightEntityInAllVp(const KtDbObjectId &id, bool highlight, bool rollover)
{
    ITavoGsDevice *device = activeVpDevice(*this);
    int status = 0;
    for (int i = 0; device && i < device->numViews(); ++i)
        status = highlightEntityAtVp(id, activeVpInterface(device->viewAt(i)), highlight, rollover);
    return status;
}

int TavoGraphics::highlightSelectionSet(const TavoSelectSet &selectSet, bool highlight)
{
    return highlightSelectionSetAtVp(selectSet, m_activeView, highlight);
}

// Entries with a nested path are highlighted one at a time, all others in a single call with their
// ids collected. The 2 for a refusal comes from that collected call alone.
int TavoGraphics::highlightSelectionSetAtVp(const TavoSelectSet &selectSet, ITavoGsView *view,
                                            bool highlight)
{
    if (!view)
        return Tavo::eNullPtr;
    if (selectSet.isEmpty())
        return 0;
    KtGsView *impl = activeVpImpl(view);
    const KtDbObjectId space = hlSpaceIdOfView(impl);
    if (space.isNull())
        return Tavo::eNullObjectId;
    ITavoGsDevice *device = activeVpDevice(*this);
    if (highlight && device && device->hasDrawableNeedRegen())
        repairScreenRect(nullptr);
    KtDbObjectId firstId;
    if (!selectSet.getAt(0, firstId))
        return 0;
    KtDbEntity *first = nullptr;
    if (ktdbOpenObjectAs(firstId, first, KtDb::kForRead) != Tavo::eOk)
        return 0;
    // The first entry stands for the whole set: if it does not lie directly in the space this view
    // shows, nothing is highlighted and the result is 0. That is how a run over all views passes
    // over those of the other space without an error.
    const bool sameSpace = first->ownerId() == space;
    (void)first->close();
    if (!sameSpace)
        return 0;
    KtArray<KtDbObjectId> ids;
    for (std::int32_t i = 0; i < selectSet.length(); ++i) {
        // The iterator wants a writable set; it is used here for reading only, which is what makes
        // the cast acceptable on a const argument.
        const TavoSelectSet::Iterator entry(const_cast<TavoSelectSet *>(&selectSet), i);
        if (entry.isNestedEnt()) {
            PvVector<KtDbObjectId> path = entry.nestedEntFullPath();
            // The nested path starts below the space block, while the view expects the block at
            // its head: A, B becomes space, A, B.
            path.insertAt(0, space);
            (void)impl->highlight(path, highlight, false);
            continue;
        }
        KtDbObjectId id;
        if (selectSet.getAt(i, id))
            ids.append(id);
    }
    // A set of nested entries only leaves ids empty. The collected call is then skipped, yet the
    // repaint below still has to show what the loop highlighted.
    if (!ids.isEmpty() && !impl->highlight(space, ids, highlight, false))
        return 2;
    if (highlight)
        repairScreenRectWhenHighlight(view, nullptr);
    else
        invalidate(kDirtyDevice, false, false);
    return 0;
}

// Runs action over every view of the display device; the last non-zero status, else 0.
template <typename Action> static int activeVpEachView(TavoGraphics &graphics, Action action)
{
    ITavoGsDevice *device = activeVpDevice(graphics);
    int status = 0;
    for (int i = 0; device && i < device->numViews(); ++i) {
        ITavoGsView *view = activeVpInterface(device->viewAt(i));
        if (!view)
            continue;
        const int es = action(view);
        // A later success does not clear an earlier failure: results 0, 2, 0 from three views give
        // 2.
        if (es != 0)
            status = es;
    }
    return status;
}

int TavoGraphics::highlightSelectionSetInAllVp(const TavoSelectSet &selectSet, bool highlight)
{
    return activeVpEachView(*this, [&](ITavoGsView *view) {
        return highlightSelectionSetAtVp(selectSet, view, highlight);
    });
}

// views holds positions in the device's view list, as viewAt() takes them, not viewport numbers.
// An empty list stands for all views, and a position without a view is skipped.
int TavoGraphics::highlightSelectionSetAtVps(const TavoSelectSet &selectSet,
                                             const PvVector<int> &views, bool highlight)
{
    ITavoGsDevice *device = activeVpDevice(*this);
    if (!device)
        return 0;
    if (views.isEmpty())
        return highlightSelectionSetInAllVp(selectSet, highlight);
    int status = 0;
    for (int i = 0; i < views.length(); ++i) {
        ITavoGsView *view = activeVpInterface(device->viewAt(views[i]));
        if (!view)
            continue;
        const int es = highlightSelectionSetAtVp(selectSet, view, highlight);
        if (es != 0)
            status = es;
    }
    return status;
}

// Takes one of three ways: while a graphic edit runs the repair is only recorded; when something
// is stale the device is updated; otherwise only the UCS icon, the grips and the overlays are
// drawn. A null rect stands for the whole view. Without a view or device just the drawing window
// is repainted.
void TavoGraphics::repairScreenRectWhenHighlight(ITavoGsView *view, const KtGsDCRect *rect)
{
    if (isGraphicEditing()) {
        // Postponed: only recorded, also while repairs are disabled, which this repair ignores.
        const bool disabled = isRepairDisabled();
        disableRepairScreen(false);
        repairScreenRect(rect);
        disableRepairScreen(disabled);
        return;
    }
    KtGsView *impl = view ? activeVpImpl(view) : nullptr;
    ITavoGsDevice *device = impl ? impl->getDevice() : nullptr;
    if (device) {
        if (needsFullUpdate() || device->hasDrawableNeedRegen()
            || device->hasInvalidScreenGraphCache()) {
            // Nothing the update does reaches the undo file.
            KtDbDatabase *db = ktdbWorkingDatabase();
            // The earlier state is saved because the call below takes a "disable" flag. Handing
            // back !recording afterwards restores it: true was recording and gives disable false,
            // false was not recording and stays disabled.
            const bool recording = db && db->undoRecording();
            if (db)
                db->disableUndoRecording(true);
            // The device gets the address of a local copy, so the caller's const rectangle is not
            // exposed to it.
            KtGsDCRect area;
            if (rect)
                area = *rect;
            (void)device->update(rect ? &area : nullptr);
            if (db)
                db->disableUndoRecording(!recording);
            // As after the screen's own repair: nothing stale or postponed is left.
            m_needFullUpdate = false;
            m_repairPending = false;
        } else {
            impl->drawUcsIcon(0);
            KtGsDCRect grips;
            if (rect) {
                grips = *rect;
            } else {
                // The inverted extreme rectangle lets the device draw the grips of the whole view.
                grips.m_min = {std::numeric_limits<int>::max(), std::numeric_limits<int>::max()};
                grips.m_max = {std::numeric_limits<int>::min(), std::numeric_limits<int>::min()};
            }
            device->drawGripNodeInVp(impl, grips);
            if (rect)
                (void)device->invalidate(*rect);
            else
                (void)device->invalidate();
        }
        markCursorGraphicsUpdated();
        // These marks are drawn only while some view is active; the drawables after them are drawn
        // either way.
        if (activeGsView()) {
            drawOSnapMarks();
            drawBlipMarks();
            drawShortTermDrawables();
        }
        drawShortTermGiDrawables();
        // The selection window goes over the overlays.
        updateAlphaDisplay();
    }
    // Reached by both drawing ways and also without a device; the postponed way has returned
    // before.
    repaintDrawingView();
}

// Keeps the graphic-edit flag of graphics as it was when made, whatever happens meanwhile.
class HlGraphicEditingKeeper
{
public:
    explicit HlGraphicEditingKeeper(TavoGraphics &graphics)
        : m_graphics(graphics), m_editing(graphics.isGraphicEditing())
    {}

    ~HlGraphicEditingKeeper() { restore(); }

    /// Sets the flag back now (again at the end).
    void restore() { m_graphics.setGraphicEditing(m_editing); }

    // A copy would set the flag back a second time at the end of its own life, possibly over a
    // newer value.
    HlGraphicEditingKeeper(const HlGraphicEditingKeeper &) = delete;
    HlGraphicEditingKeeper &operator=(const HlGraphicEditingKeeper &) = delete;

private:
    // Held by reference, so the graphics must outlive the keeper; here it is a local of functions
    // working on that very object.
    TavoGraphics &m_graphics;
    bool m_editing;
};

// The path of the owner walk: the space of the active view, then the entity's owners down to the
// entity. False when an owner is null or cannot be opened.
static bool hlOwnerWalkPath(const KtDbEntity *entity, const KtGsView *active,
                            PvVector<KtDbObjectId> &path)
{
    // Unlike _getEntityPath(), this walk accepts one end only, the space of the given view. An
    // entity of the other space therefore gives false, and its redraw is dropped.
    const KtDbObjectId space = hlSpaceIdOfView(active);
    path.setLogicalLength(0);
    path.push_back(space);
    path.insertAt(1, entity->objectId());
    KtDbObjectId owner = entity->ownerId();
    for (int depth = 0; depth < 256; ++depth) {
        if (owner.isNull())
            return false;
        if (owner == space)
            return true;
        // Position 1 keeps the space in front and puts each further owner before those found
        // earlier: S, E becomes S, P, E and then S, Q, P, E when Q owns P.
        path.insertAt(1, owner);
        KtDbEntity *parent = nullptr;
        if (ktdbOpenObjectAs(owner, parent, KtDb::kForRead) != Tavo::eOk)
            return false;
        owner = parent->ownerId();
        (void)parent->close();
    }
    // Reached after 256 owners without meeting the space, which is also how a cycle in the owners
    // ends.
    return false;
}

// Whether entity is drawn from the database (resident, with an id) rather than directly.
static bool hlIsResident(const KtDbEntity *entity)
{
    return entity->isPersistent() && !entity->objectId().isNull();
}

// An entity outside the database is drawn at once. For a resident one the views are told that its
// path was modified, and a full update is requested; the drawing itself comes with a later repair.
void TavoGraphics::regenEntity(const KtDbEntity *entity, bool allViews)
{
    if (!entity || !m_activeView)
        return;
    if (!hlIsResident(entity)) {
        // The direct drawing takes a writable drawable, while this form promises the caller a
        // const entity.
        KtGiDrawable *drawable = const_cast<KtDbEntity *>(entity);
        if (allViews)
            directGenerateInAllView(drawable, nullptr, nullptr);
        else
            directGenerate(drawable, nullptr, nullptr);
        return;
    }
    KtGsView *active = activeVpImpl(m_activeView);
    ITavoGsDevice *device = activeVpDevice(*this);
    if (!device)
        return;
    PvVector<KtDbObjectId> path;
    if (!hlOwnerWalkPath(entity, active, path))
        return;
    if (allViews) {
        for (int i = 0; i < device->numViews(); ++i) {
            if (KtGsView *view = activeVpImpl(device->viewAt(i)))
                (void)view->onChanged(path, ITavoGsView::kModified);
        }
    } else {
        (void)active->onChanged(path, ITavoGsView::kModified);
    }
    setNeedFullUpdate();
}

// The form the other drawEntity() overloads end in. views holds positions in the device's view
// list, and an empty list stands for all views. The path is built from the active view's space, so
// nothing is drawn for a resident entity that lies elsewhere, whichever views are asked for.
void TavoGraphics::drawEntity(const KtDbEntity *entity, int mode, const PvVector<int> &views,
                              const KtGeMatrix3d *transform, const PvVector<int> *subEntityIndexes)
{
    if (!entity || !m_activeView)
        return;
    if (!hlIsResident(entity)) {
        KtGiDrawable *drawable = const_cast<KtDbEntity *>(entity);
        // Direct drawing knows two targets only: a list with entries means the active view, an
        // empty one all views. The mode and the sub-entity indexes play no part in it.
        if (!views.isEmpty())
            directGenerate(drawable, transform, nullptr);
        else
            directGenerateInAllView(drawable, transform, nullptr);
        return;
    }
    KtGsView *active = activeVpImpl(m_activeView);
    ITavoGsDevice *device = activeVpDevice(*this);
    if (!device)
        return;
    PvVector<KtDbObjectId> path;
    if (!hlOwnerWalkPath(entity, active, path))
        return;
    const int count = views.isEmpty() ? device->numViews() : views.length();
    for (int i = 0; i < count; ++i) {
        KtGsView *view = activeVpImpl(device->viewAt(views.isEmpty() ? i : views[i]));
        if (view)
            view->drawEntity(path, unsigned(mode), transform, subEntityIndexes, nullptr);
    }
}

// For the active view alone, its position in the device has to be found first, because the list
// form takes positions. If the device does not hold the active view, nothing is drawn.
void TavoGraphics::drawEntity(const KtDbEntity *entity, int mode, bool allViews,
                              const KtGeMatrix3d *transform, const PvVector<int> *subEntityIndexes)
{
    if (allViews) {
        drawEntity(entity, mode, PvVector<int>(), transform, subEntityIndexes);
        return;
    }
    ITavoGsDevice *device = activeVpDevice(*this);
    if (!device)
        return;
    for (int i = 0; i < device->numViews(); ++i) {
        // The slot is tested before the comparison: an empty one converts to null and would match
        // a null m_activeView.
        if (device->viewAt(i) && activeVpInterface(device->viewAt(i)) == m_activeView) {
            PvVector<int> views;
            views.push_back(i);
            drawEntity(entity, mode, views, transform, subEntityIndexes);
            return;
        }
    }
}

void TavoGraphics::drawEntity(const KtDbObjectId &id, int mode, const PvVector<int> &views,
                              const KtGeMatrix3d *transform, const PvVector<int> *subEntityIndexes)
{
    KtDbEntity *entity = nullptr;
    if (ktdbOpenObjectAs(id, entity, KtDb::kForRead) != Tavo::eOk)
        return;
    // The entity stays open for read until the drawing is done, since the call works on the object
    // itself; it is closed right after.
    drawEntity(static_cast<const KtDbEntity *>(entity), mode, views, transform, subEntityIndexes);
    (void)entity->close();
}

void TavoGraphics::drawEntity(const KtDbObjectId &id, int mode, bool allViews,
                              const KtGeMatrix3d *transform, const PvVector<int> *subEntityIndexes)
{
    KtDbEntity *entity = nullptr;
    if (ktdbOpenObjectAs(id, entity, KtDb::kForRead) != Tavo::eOk)
        return;
    drawEntity(static_cast<const KtDbEntity *>(entity), mode, allViews, transform,
               subEntityIndexes);
    (void)entity->close();
}

// Draws the entity in its erasing pass first and tells the views that it is gone afterwards. An
// entity whose owners reach neither space gets the drawing only, as there is no path to report.
void TavoGraphics::eraseEntityDisplay(const KtDbEntity *entity, bool allViews, bool repair)
{
    ITavoGsDevice *device = activeVpDevice(*this);
    if (!entity || !device)
        return;
    HlGraphicEditingKeeper keeper(*this);
    drawEntity(entity, 4, allViews, nullptr, nullptr);
    PvVector<KtDbObjectId> path;
    const int space = _getEntityPath(entity, path);
    if (space != -1) {
        if (allViews) {
            for (int i = 0; i < device->numViews(); ++i) {
                KtGsView *view = activeVpImpl(device->viewAt(i));
                // Only views showing the entity's own space are told; the path begins with that
                // space block and means nothing to the others.
                if (view && view->viewingSpace() == space)
                    (void)view->onChanged(path, ITavoGsView::kErased);
            }
        } else if (m_activeView && activeVpImpl(m_activeView)->viewingSpace() == space) {
            (void)activeVpImpl(m_activeView)->onChanged(path, ITavoGsView::kErased);
        }
    }
    // Put back before the repair and not left to the destructor: the flag decides whether a repair
    // is carried out or postponed, and that must follow the caller's state and not one left by the
    // drawing.
    keeper.restore();
    if (repair)
        repairScreenRect(nullptr);
}

void TavoGraphics::directGenerate(KtGiDrawable *drawable, const KtGeMatrix3d *transform,
                                  ITavoProcInterrupter *interrupter)
{
    if (m_activeView)
        m_activeView->fastDrawEntity(drawable, transform, interrupter);
}

void TavoGraphics::directGenerateInAllView(KtGiDrawable *drawable, const KtGeMatrix3d *transform,
                                           ITavoProcInterrupter *interrupter)
{
    // The drawing in all views also goes through the active view, so without one nothing is drawn
    // in any view.
    if (m_activeView)
        m_activeView->fastDrawEntityInAllView(drawable, transform, interrupter);
}

// Highlights (on) or takes the highlight off entity in the views of viewport numbers.
static void hlEntityInViews(TavoGraphics &graphics, const KtDbEntity *entity,
                            const PvVector<int> &viewports, bool on, bool repair)
{
    if (!entity)
        return;
    HlGraphicEditingKeeper keeper(graphics);
    ITavoGsDevice *device = activeVpDevice(graphics);
    bool drawn = false;
    if (hlIsResident(entity) && device) {
        PvVector<KtDbObjectId> path;
        const int space = graphics._getEntityPath(entity, path);
        if (space != -1) {
            const int count = viewports.isEmpty() ? device->numViews() : viewports.length();
            for (int i = 0; i < count; ++i) {
                // viewports holds viewport numbers, not positions as in drawEntity(), hence the
                // lookup by number. Empty stands for all views; a number without a view is
                // skipped.
                KtGsView *found = viewports.isEmpty() ? device->viewAt(i)
                                                      : device->getGsViewByVpNumb(viewports[i]);
                KtGsView *view = found ? activeVpImpl(found) : nullptr;
                if (view && view->viewingSpace() == space)
                    (void)view->highlight(path, on, false);
            }
            // The full update is requested before the repair so that the repair finds the request.
            // Both happen whatever repair says; that flag adds the one at the end.
            graphics.setNeedFullUpdate();
            graphics.repairScreenRect(nullptr);
            drawn = true;
        }
    }
    // Taken for an entity that is not in the database and for one whose owners lead to neither
    // space, since no view can find those by path.
    if (!drawn)
        graphics.drawEntity(entity, 1, viewports, nullptr, nullptr);
    keeper.restore();
    if (repair)
        graphics.repairScreenRect(nullptr);
}

// The same for an id that opens as an entity.
static void hlIdInViews(TavoGraphics &graphics, const KtDbObjectId &id,
                        const PvVector<int> &viewports, bool on, bool repair)
{
    KtDbEntity *entity = nullptr;
    if (ktdbOpenObjectAs(id, entity, KtDb::kForRead) != Tavo::eOk)
        return;
    hlEntityInViews(graphics, entity, viewports, on, repair);
    (void)entity->close();
}

// The same for a path below the space block.
static void hlPathInViews(TavoGraphics &graphics, const PvVector<KtDbObjectId> &path,
                          const PvVector<int> &viewports, bool on, bool repair)
{
    ITavoGsDevice *device = activeVpDevice(graphics);
    // The first id must be valid, because the space is derived from its owner; an empty path or a
    // null id is ignored silently.
    if (path.isEmpty() || path[0].isNull() || !device)
        return;
    KtDbObject *first = nullptr;
    // Opened as a plain object, since nothing but its owner is needed; it is closed before the
    // views are touched.
    if (ktdbOpenKtDbObject(first, path[0], KtDb::kForRead) != Tavo::eOk)
        return;
    const KtDbObjectId owner = first->ownerId();
    (void)first->close();
    int space = -1;
    // A null owner is ruled out first, otherwise it would match a device that has no space block
    // set.
    if (!owner.isNull() && owner == device->getModelSpaceId())
        space = 0;
    else if (!owner.isNull() && owner == device->getPaperSpaceId())
        space = 1;
    if (space == -1)
        return;
    PvVector<KtDbObjectId> full = path;
    // The views expect the space block at the head: a path A, B with A in model space M is passed
    // on as M, A, B. The caller's path stays as it is because full is a copy.
    full.insertAt(0, owner);
    const int count = viewports.isEmpty() ? device->numViews() : viewports.length();
    for (int i = 0; i < count; ++i) {
        KtGsView *found =
                viewports.isEmpty() ? device->viewAt(i) : device->getGsViewByVpNumb(viewports[i]);
        KtGsView *view = found ? activeVpImpl(found) : nullptr;
        if (view && view->viewingSpace() == space)
            (void)view->highlight(full, on, false);
    }
    // The path form does not repair the screen itself; it marks the device as dirty, and without
    // repair not even that.
    if (repair)
        graphics.invalidate(TavoGraphics::kDirtyDevice, viewports.isEmpty(), true);
}

// An empty viewports list means every view. The three highlightEntity() forms and their
// dehighlightEntity() counterparts share one helper per kind of argument and differ only in the on
// flag.
void TavoGraphics::highlightEntity(const KtDbEntity *entity, const PvVector<int> &viewports,
                                   bool repair)
{
    hlEntityInViews(*this, entity, viewports, true, repair);
}

void TavoGraphics::highlightEntity(const KtDbObjectId &id, const PvVector<int> &viewports,
                                   bool repair)
{
    hlIdInViews(*this, id, viewports, true, repair);
}

void TavoGraphics::highlightEntity(const PvVector<KtDbObjectId> &path,
                                   const PvVector<int> &viewports, bool repair)
{
    hlPathInViews(*this, path, viewports, true, repair);
}

void TavoGraphics::dehighlightEntity(const KtDbEntity *entity, const PvVector<int> &viewports,
                                     bool repair)
{
    hlEntityInViews(*this, entity, viewports, false, repair);
}

void TavoGraphics::dehighlightEntity(const KtDbObjectId &id, const PvVector<int> &viewports,
                                     bool repair)
{
    hlIdInViews(*this, id, viewports, false, repair);
}

void TavoGraphics::dehighlightEntity(const PvVector<KtDbObjectId> &path,
                                     const PvVector<int> &viewports, bool repair)
{
    hlPathInViews(*this, path, viewports, false, repair);
}

int TavoGraphics::drawSelectionSet(const TavoSelectSet &selectSet, int mode)
{
    return drawSelectionSetAtVp(selectSet, m_activeView, mode);
}

// Stops at the first entry that does not open and returns its status; entries before it have been
// drawn by then. In a run over several views each view begins with the first entry again.
int TavoGraphics::drawSelectionSetAtVp(const TavoSelectSet &selectSet, ITavoGsView *view, int mode)
{
    if (!view)
        return Tavo::eNullPtr;
    if (selectSet.isEmpty())
        return 0;
    KtGsView *impl = activeVpImpl(view);
    if (hlSpaceIdOfView(impl).isNull())
        return Tavo::eNullObjectId;
    for (std::int32_t i = 0; i < selectSet.length(); ++i) {
        KtDbObjectId mainId;
        KtDbObjectId secondId;
        (void)selectSet.getAt(i, mainId, secondId);
        KtDbEntity *entity = nullptr;
        const Tavo::ErrorStatus es = ktdbOpenObjectAs(mainId, entity, KtDb::kForRead);
        if (es != Tavo::eOk)
            return es;
        PvVector<KtDbObjectId> path;
        // The path result doubles as the space test: an entry of the other space does not match,
        // nor does the -1 of an entry without a path, and both are skipped without an error.
        if (_getEntityPath(entity, path) == impl->viewingSpace()) {
            if (!secondId.isNull())
                path.push_back(secondId);
            impl->drawEntity(path, unsigned(mode), nullptr, nullptr, nullptr);
        }
        (void)entity->close();
    }
    return 0;
}

int TavoGraphics::drawSelectionSetAtVps(const TavoSelectSet &selectSet, const PvVector<int> &views,
                                        int mode)
{
    ITavoGsDevice *device = activeVpDevice(*this);
    if (!device)
        return 0;
    if (views.isEmpty())
        return drawSelectionSetInAllVp(selectSet, mode);
    int status = 0;
    for (int i = 0; i < views.length(); ++i) {
        ITavoGsView *view = activeVpInterface(device->viewAt(views[i]));
        if (!view)
            continue;
        const int es = drawSelectionSetAtVp(selectSet, view, mode);
        if (es != 0)
            status = es;
    }
    return status;
}

int TavoGraphics::drawSelectionSetInAllVp(const TavoSelectSet &selectSet, int mode)
{
    return activeVpEachView(
            *this, [&](ITavoGsView *view) { return drawSelectionSetAtVp(selectSet, view, mode); });
}

// A device coordinate of a box, truncated to whole pixels within what a device point holds.
static int hlDevicePixel(double value)
{
    // Both tests are written negated so that a NaN, which fails every comparison, lands here and
    // gives the smallest value. Converting it, or a number out of range, to an integer would be
    // undefined. Examples: 12.9 gives 12, -3.7 gives -3, 1e12 gives the largest int.
    if (!(value > double(std::numeric_limits<int>::min())))
        return std::numeric_limits<int>::min();
    if (!(value < double(std::numeric_limits<int>::max())))
        return std::numeric_limits<int>::max();
    return int(std::int64_t(value));
}

int TavoGraphics::hideSelectionSetDisplayAtVp(const TavoSelectSet &selectSet, ITavoGsView *view,
                                              bool hide)
{
    // Tested before the view, so an empty set gives 0 even without a view.
    if (selectSet.isEmpty())
        return 0;
    if (!view)
        return Tavo::eNullPtr;
    KtGsView *impl = activeVpImpl(view);
    const KtDbObjectId space = hlSpaceIdOfView(impl);
    if (space.isNull())
        return Tavo::eNullObjectId;
    // Starts without valid extents and grows to the box around all entries, so that one repair
    // covers the whole set instead of one for each entity.
    KtGeExtents3d shown;
    for (std::int32_t i = 0; i < selectSet.length(); ++i) {
        KtDbObjectId id;
        if (!selectSet.getAt(i, id))
            continue;
        // Each entry is addressed as lying directly in the space block of the view; the second id
        // of a nested entry is not looked at.
        PvVector<KtDbObjectId> path;
        path.push_back(space);
        path.push_back(id);
        KtGeExtents3d box;
        impl->hideEntityDisplay(path, hide, box);
        // A box without valid extents has corners that mean nothing; adding them would ruin the
        // union.
        if (box.isValidExtents()) {
            shown.addPoint(box.minPoint());
            shown.addPoint(box.maxPoint());
        }
    }
    invalidate(kDirtyDevice, false, false);
    // Nothing to repaint when the view answered no box.
    if (shown.isValidExtents()) {
        KtGsDCRect rect;
        rect.m_min = {hlDevicePixel(shown.minPoint().x), hlDevicePixel(shown.minPoint().y)};
        rect.m_max = {hlDevicePixel(shown.maxPoint().x), hlDevicePixel(shown.maxPoint().y)};
        repairScreenRect(&rect);
    }
    return 0;
}

int TavoGraphics::hideSelectionSetDisplayInAllVp(const TavoSelectSet &selectSet, bool hide)
{
    return activeVpEachView(*this, [&](ITavoGsView *view) {
        return hideSelectionSetDisplayAtVp(selectSet, view, hide);
    });
}

// The host's highlighter of the entity base: the application's internal services highlight id
// through the active graphics, in its active view or in every view.
static void hlEntityHook(KtDbObjectId id, bool allViewports, bool on)
{
    // Before the host services exist, or after they are gone, a request is dropped silently.
    TavoInternalServices *services = s_pServices ? s_pServices->tavoInternalServices() : nullptr;
    if (!services)
        return;
    if (allViewports)
        (void)services->pvHighlightEntityInAllVp(id, on, false);
    else
        (void)services->pvHighlightEntityAtVp(id, on, false);
}

void tavoInstallEntityHighlightHook()
{
    // Starts from the hooks in force, so that installing this one leaves the others of the table
    // as they are.
    PvDbEntityDrawHooks hooks = PvDbEntityDrawHooks::current();
    hooks.highlight = &hlEntityHook;
    (void)PvDbEntityDrawHooks::install(&hooks);
}

void tavoRemoveEntityHighlightHook()
{
    PvDbEntityDrawHooks hooks = PvDbEntityDrawHooks::current();
    // Removes its own function only; a highlighter that somebody else has put in its place
    // meanwhile stays.
    if (hooks.highlight != &hlEntityHook)
        return;
    hooks.highlight = nullptr;
    (void)PvDbEntityDrawHooks::install(&hooks);
}

KtGsView *TavoGraphics::activeGsView() const
{
    return m_activeView ? activeVpImpl(m_activeView) : nullptr;
}

TavoViewport *TavoGraphics::activeTavoViewport() const
{
    // The application viewports of the views are TavoViewports: the graphics make them when
    // they set up a view.
    const ITavoViewport *viewport =
            m_activeView ? activeVpImpl(m_activeView)->getTavoViewport() : nullptr;
    return const_cast<TavoViewport *>(static_cast<const TavoViewport *>(viewport));
}

// Undoes a switch by reading the record in the order switchViewportUndoBackup() writes it. For a
// switch 2 to 3, viewport 2 becomes active again, with the history, the border visibility and the
// border weights from before. A read that fails ends the handler with the filer's status.
Tavo::ErrorStatus TavoGraphics::switchViewportUndoHandler(TavoUndoController *controller,
                                                          TavoDwgUndoFiler *filer)
{
    ITavoGsDevice *device = activeVpDevice(*this);
    if (!controller || !filer || !device)
        return Tavo::eNullPtr;
    int fromNumber = 0;
    int toNumber = 0;
    bool notify = false;
    if (filer->readInt32(&fromNumber) != Tavo::eOk || filer->readInt32(&toNumber) != Tavo::eOk
        || filer->readBoolean(&notify) != Tavo::eOk)
        return filer->filerStatus();
    // The record holds numbers and not pointers, so it can outlive the view objects; a number that
    // no longer has a view ends the handler before anything has changed.
    KtGsView *from = device->getGsViewByVpNumb(fromNumber);
    KtGsView *to = device->getGsViewByVpNumb(toNumber);
    if (!from || !to)
        return Tavo::ErrorStatus(511);
    // Writes the opposite record, with the two views swapped, so that this step can be reversed
    // too. It must come before the restoring below, because it saves the history, borders and
    // weights as they are now.
    switchViewportUndoBackup(ktgsTavoViewOf(to), ktgsTavoViewOf(from), notify);
    int count = 0;
    if (filer->readInt32(&count) != Tavo::eOk)
        return filer->filerStatus();
    // A count beyond what the record can hold is a damaged record.
    if (count < 0 || count > filer->recordLength() / 4)
        return Tavo::eInvalidInput;
    // Collected in a local first: the member is replaced only after all numbers have been read, so
    // a record that breaks off leaves the history whole.
    PvVector<int> history;
    for (int i = 0; i < count; ++i) {
        int number = 0;
        if (filer->readInt32(&number) != Tavo::eOk)
            return filer->filerStatus();
        history.push_back(number);
    }
    m_viewportHistory = history;
    if (filer->readInt32(&count) != Tavo::eOk)
        return filer->filerStatus();
    // Each entry takes at least one 32-bit number, so the same bound serves here although most
    // carry a flag as well. With a record length of 40 a count above 10 is refused.
    if (count < 0 || count > filer->recordLength() / 4)
        return Tavo::eInvalidInput;
    for (int i = 0; i < count; ++i) {
        int number = 0;
        if (filer->readInt32(&number) != Tavo::eOk)
            return filer->filerStatus();
        // An empty slot, recorded as -1 with no flag behind it; reading one here would put all
        // later values out of step.
        if (number < 0)
            continue;
        bool visible = false;
        if (filer->readBoolean(&visible) != Tavo::eOk)
            return filer->filerStatus();
        KtGsView *view = device->getGsViewByVpNumb(number);
        if (!view)
            return Tavo::ErrorStatus(511);
        view->setViewportBorderVisibility(visible);
    }
    int weight = 0;
    KtGsColor color;
    int current = 0;
    if (filer->readInt32(&weight) != Tavo::eOk)
        return filer->filerStatus();
    // The colour is fetched to be written back unchanged; current just takes the weight of now and
    // is not used. The recorded weights come in the order from, to.
    from->getViewportBorderProperties(color, current);
    from->setViewportBorderProperties(color, weight);
    if (filer->readInt32(&weight) != Tavo::eOk)
        return filer->filerStatus();
    to->getViewportBorderProperties(color, current);
    to->setViewportBorderProperties(color, weight);
    KtEditorImp *editor = notify ? KtEditorImp::getKtEditorObj() : nullptr;
    if (editor)
        editor->fire_sysVarWillChange(L"CVPORT");
    // The view the switch had left becomes active again. The events around it follow the recorded
    // notify, so a silent switch is also undone silently.
    m_activeView = ktgsTavoViewOf(from);
    invalidateCursor();
    if (editor)
        editor->fire_sysVarChanged(L"CVPORT", true);
    invalidate(2, false, false);
    return Tavo::eOk;
}

void TavoGraphics::highlightSelectionSet(const TavoSelectSet *set, bool highlight)
{
    if (set)
        (void)highlightSelectionSet(*set, highlight);
}

// The cast selects the overload taking the interface. Without it the call would resolve to this
// very function and never end.
void TavoGraphics::setActiveTavoViewport(TavoViewport *viewport)
{
    (void)setActiveTavoViewport(static_cast<ITavoViewport *>(viewport));
}

// Copies the pointers only, in their order; the drawables remain the caller's.
static PvVector<KtGiDrawable *> hlDrawableList(const std::vector<KtGiDrawable *> &drawables)
{
    PvVector<KtGiDrawable *> list;
    for (KtGiDrawable *drawable : drawables)
        list.push_back(drawable);
    return list;
}

void TavoGraphics::directGenerate(const std::vector<KtGiDrawable *> &drawables,
                                  const KtGeMatrix3d *transform, ITavoProcInterrupter *interrupter)
{
    if (m_activeView)
        (void)m_activeView->fastDrawEntities(hlDrawableList(drawables), transform, interrupter);
}

void TavoGraphics::directGenerateInAllView(const std::vector<KtGiDrawable *> &drawables,
                                           const KtGeMatrix3d *transform,
                                           ITavoProcInterrupter *interrupter)
{
    if (m_activeView)
        m_activeView->fastDrawEntitiesInAllView(hlDrawableList(drawables), transform, interrupter);
}

// The forms taking a writable entity are those of the entity forms further down.
void TavoGraphics::regenEntity(KtDbEntity *entity, int allViews)
{
    // The cast and the comparison lead to the const form with a bool. Passing both arguments on
    // unchanged would call this function again.
    regenEntity(static_cast<const KtDbEntity *>(entity), allViews != 0);
}

void TavoGraphics::drawEntity(KtDbEntity *entity, int mode, bool allViews,
                              const KtGeMatrix3d *transform, const std::vector<int> *markers)
{
    // Null and empty stay distinct: without markers a null pointer is passed on, while an empty
    // vector arrives as an empty list.
    PvVector<int> indexes;
    if (markers) {
        for (int index : *markers)
            indexes.push_back(index);
    }
    drawEntity(static_cast<const KtDbEntity *>(entity), mode, allViews, transform,
               markers ? &indexes : nullptr);
}

void TavoGraphics::eraseEntityDisplay(KtDbEntity *entity, bool allViews, bool repair)
{
    // The cast is needed for more than clarity: the two forms differ only in const, and without it
    // this function would call itself endlessly.
    eraseEntityDisplay(static_cast<const KtDbEntity *>(entity), allViews, repair);
}

void TavoGraphics::eraseEntityDisplay(const KtDbObjectId &id, bool allViews, bool repair)
{
    KtDbEntity *entity = nullptr;
    if (ktdbOpenObjectAs(id, entity, KtDb::kForRead) != Tavo::eOk)
        return;
    eraseEntityDisplay(static_cast<const KtDbEntity *>(entity), allViews, repair);
    (void)entity->close();
}

// Screen-point pipeline
KtGsView *TavoGraphics::getGsViewByScreenPoint(int x, int y) const
{
    ITavoGsDevice *device = activeVpDevice(*this);
    // The topmost view is taken where views overlap; a point over no view, or a missing device,
    // gives null.
    return device ? device->getTopGsViewOnDevicePoint(KtGePoint2d(double(x), double(y))) : nullptr;
}

// A view held as KtGsView alone may be another implementation of that interface; only the
// views of the display device are the graphics system's.
void TavoGraphics::activateGsView(KtGsView *view)
{
    if (ITavoGsView *real = activeVpDeviceView(*this, view))
        (void)activateGsView(real, true);
}

void TavoGraphics::saveLastActiveViewport(KtGsView *view)
{
    // A view that the display device does not hold is ignored, so its number never enters the
    // history.
    if (ITavoGsView *real = activeVpDeviceView(*this, view))
        saveLastActiveViewport(real);
}

int TavoGraphics::highlightSelectionSetInAllVp(const TavoSelectSet *set, bool highlight)
{
    // Without a set or a view nothing is drawn.
    if (!set || !m_activeView)
        return 1;
    return highlightSelectionSetInAllVp(*set, highlight);
}

void TavoGraphics::highlightEntity(const KtDbObjectId &id, const std::vector<int> &viewports,
                                   bool highlight)
{
    // The list is converted because the working forms take the library's vector; an empty one
    // keeps its meaning of all views. This form repairs the screen in either case.
    PvVector<int> numbers;
    for (int number : viewports)
        numbers.push_back(number);
    if (highlight)
        highlightEntity(id, numbers, true);
    else
        dehighlightEntity(id, numbers, true);
}

void TavoGraphics::dehighlightEntity(const KtDbObjectId &id)
{
    dehighlightEntity(id, PvVector<int>(), true);
}

Tavo::ErrorStatus ktedSetCurrentVPortImp(int number, bool activate)
{
    TavoViewport *viewport = tavoActiveViewport();
    KtGsView *view = viewport ? activeVpImpl(viewport->gsView()) : nullptr;
    if (!view)
        return Tavo::eInvalidInput;
    const int current = view->viewNumb();
    // While paper space is being viewed, no other number than the current one is accepted.
    if (isViewingPaperSpace() && number != current)
        return Tavo::eOutOfRange;
    KtDbDatabase *db = ktdbWorkingDatabase();
    // Number 1 is valid with tiled viewports only; in a layout it is the overall view of the sheet
    // and not a viewport to enter. A missing database counts as not tiled here.
    if (number == 1 && !(db && db->tilemode()))
        return Tavo::eOutOfRange;
    // Comes after the range checks, so a number that is refused gives an error even when it is the
    // current one.
    if (number == current)
        return Tavo::eOk;
    TavoGraphics *graphics = GetActiveGraphics();
    ITavoGsDevice *device = graphics ? activeVpDevice(*graphics) : nullptr;
    KtGsView *target = device ? device->getGsViewByVpNumb(number) : nullptr;
    if (!target)
        return Tavo::eInvalidInput;
    // A locked current view blocks the switch but is not reported: the drawing is still
    // invalidated and the result is eOk. A caller that needs to know has to look at the active
    // view afterwards.
    if (target != view && !graphics->isViewLocked(view))
        (void)graphics->activateGsView(activeVpInterface(target), activate);
    graphics->invalidate(TavoGraphics::kDirtyGeometry, false, false);
    return Tavo::eOk;
}
