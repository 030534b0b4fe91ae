// The viewport maximizer: one floating viewport of a layout enlarged over the drawing window,
// the others switched off, and the undo record that switches it back and forth.
#include "TavoVpMaximizerManager.h"

#include "ITavoGsDevice.h"
#include "KtApDocImpManager.h"
#include "KtApDocument.h"
#include "KtApImpDocument.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbViewport.h"
#include "KtEdFlatFunctions.h"
#include "KtGeMatrix3d.h"
#include "KtGsView.h"
#include "PvQtPainterWrapper.h"
#include "PvSysvarAccessors.h"
#include "TavoDocContext.h"
#include "TavoDocDataContext.h"
#include "TavoDwgUndoFiler.h"
#include "TavoGraphics.h"
#include "TavoUndoController.h"
#include "TavoUndoRecords.h"

#include "CTavoDwgDoc.h"

namespace {

// Locks the document and postpones repairs for the life of the guard.
class MaximizerDocGuard
{
public:
    MaximizerDocGuard(TavoVpMaximizerManager *manager, TavoGraphics *graphics)
        : m_manager(manager), m_graphics(graphics)
    {
        // Remembers whether the lock was obtained, so the destructor does not release a lock this
        // guard never took.
        m_locked = m_manager->lockDocument() == Tavo::eOk;
        if (m_graphics)
            m_graphics->setGraphicEditing(true);
    }

    ~MaximizerDocGuard()
    {
        // Runs on every return path of the caller, which keeps lock and unlock, and the start and
        // end of the graphic edit, in pairs.
        if (m_locked)
            m_manager->unlockDocument();
        if (m_graphics)
            m_graphics->endGraphicEdit();
    }

    // A copy would unlock the document and end the graphic edit a second time.
    MaximizerDocGuard(const MaximizerDocGuard &) = delete;
    MaximizerDocGuard &operator=(const MaximizerDocGuard &) = delete;

private:
    TavoVpMaximizerManager *m_manager;
    TavoGraphics *m_graphics;
    bool m_locked = false;
};

// Switches the undo recording of db off for the life of the scope, when it was on.
class MaximizerNoUndo
{
public:
    // Keeps the database just when recording is on. A nested scope finds recording off, stores
    // null and leaves it off at its end; the outer scope turns it back on.
    explicit MaximizerNoUndo(KtDbDatabase *db) : m_db(db && db->undoRecording() ? db : nullptr)
    {
        if (m_db)
            m_db->disableUndoRecording(true);
    }

    ~MaximizerNoUndo()
    {
        if (m_db)
            m_db->disableUndoRecording(false);
    }

    // A copy would switch recording on again while the original scope still needs it off.
    MaximizerNoUndo(const MaximizerNoUndo &) = delete;
    MaximizerNoUndo &operator=(const MaximizerNoUndo &) = delete;

private:
    KtDbDatabase *m_db;
};

// Returns null when there are no graphics or no active view. The cast removes the const of
// asViewImpl, because callers need a view they can change.
KtGsView *activeViewOf(TavoGraphics *graphics)
{
    KtGsView *view = graphics ? graphics->activeGsView() : nullptr;
    return view ? const_cast<KtGsView *>(view->asViewImpl()) : nullptr;
}

// Prefers the device the active view draws on and falls back to the display device of the
// graphics. The result can be null, so callers test it.
ITavoGsDevice *displayDeviceOf(TavoGraphics *graphics)
{
    if (KtGsView *view = activeViewOf(graphics))
        if (ITavoGsDevice *device = view->getDevice())
            return device;
    return graphics ? graphics->getDisplayDevice() : nullptr;
}

} // namespace

TavoVpMaximizerManager::TavoVpMaximizerManager(TavoDocContext *docContext)
    : m_docContext(docContext)
{}

// Looks the graphics up on first use and caches them. A null result is not kept as final: the next
// call looks again, so the manager can exist before the graphics do.
TavoGraphics *TavoVpMaximizerManager::myGraphics()
{
    if (!m_graphics && m_docContext && m_docContext->tavoDocDataContext())
        m_graphics = m_docContext->tavoDocDataContext()->graphics();
    return m_graphics;
}

void TavoVpMaximizerManager::setMaximizedState(short state)
{
    // VPMAXIMIZEDSTATE is read-only for users: its getter answers this state.
    m_maximizedState = state;
}

// On success the caller must call unlockDocument, which undoes both the lock and the pushDbmod
// made here.
Tavo::ErrorStatus TavoVpMaximizerManager::lockDocument()
{
    KtApDocument *doc = m_docContext ? m_docContext->document() : nullptr;
    KtApDocImpManager *manager = getKtApDocImpManager();
    if (!doc || !manager)
        return Tavo::eNoDocument;
    doc->pushDbmod();
    const Tavo::ErrorStatus es =
            manager->lockDocument(doc, KtAp::kDocLockWrite, nullptr, nullptr, true);
    // When the lock is refused, unlockDocument will not follow, so the pushed value is popped here
    // to keep push and pop balanced.
    if (es != Tavo::eOk)
        (void)doc->popDbmod();
    return es;
}

void TavoVpMaximizerManager::unlockDocument()
{
    KtApDocument *doc = m_docContext ? m_docContext->document() : nullptr;
    KtApDocImpManager *manager = getKtApDocImpManager();
    if (!doc || !manager)
        return;
    (void)manager->unlockDocument(doc);
    (void)doc->popDbmod();
}

// Returns false and leaves rect untouched when the document has no drawing view to measure.
bool TavoVpMaximizerManager::getClientRectOfView(CRect *rect) const
{
    if (!rect || !m_docContext)
        return false;
    ITavoAppInterface *app = GetTavoAppInterface();
    CTavoDwgView *view = app ? app->GetTavoDwgViewOf(m_docContext->document()) : nullptr;
    if (!view)
        return false;
    view->GetClientRect(*rect);
    return true;
}

// Computes the paper-space size and center of the window area inside the margins. For a 1000 by
// 600 window, a margin of 10 and a matrix with 0.01 paper units per pixel and y reversed, the
// width is 9.8 and the height 5.8.
bool TavoVpMaximizerManager::maximizedFrame(const KtGeMatrix3d &deviceToPaper, const CRect &rect,
                                            double &width, double &height, KtGePoint3d &center)
{
    // A window no larger than both margins leaves nothing to show the viewport in, and the view
    // height would be divided by a frame of no height.
    if (rect.bottom - rect.top <= 2 * kMargin || rect.right - rect.left <= 2 * kMargin)
        return false;
    const double right = static_cast<double>(rect.right);
    const double bottom = static_cast<double>(rect.bottom);
    // Point a is the upper right corner and b the lower left one in window coordinates, where y
    // grows downward. The subtraction below is positive when paper y grows upward.
    const KtGePoint3d a = deviceToPaper * KtGePoint3d(right - kMargin, kMargin, 0.0);
    const KtGePoint3d b = deviceToPaper * KtGePoint3d(kMargin, bottom - kMargin, 0.0);
    width = a.x - b.x;
    height = a.y - b.y;
    center = deviceToPaper
             * KtGePoint3d((rect.right - rect.left) / 2.0, (rect.bottom - rect.top) / 2.0, 0.0);
    // A matrix that mirrors or turns the frame can give a negative or zero extent, which is
    // rejected as well.
    return height > 0.0 && width > 0.0;
}

// Makes a layer editable and visible for a short time and reports in state what was changed: 1 for
// locked, 2 for frozen, 4 for off. A layer that was locked and off gives 5. The same state must
// later go to restoreLayer. False means the layer could not be opened and nothing was changed.
bool TavoVpMaximizerManager::checkLayer(KtDbObjectId layerId, int &state)
{
    state = 0;
    if (layerId.isNull())
        return true;
    // The layer change is temporary and is reversed by restoreLayer, so it is kept out of the undo
    // recording.
    MaximizerNoUndo noUndo(layerId.database());
    KtDbLayerTableRecord *layer = nullptr;
    if (ktdbOpenObjectAs(layerId, layer, KtDb::kForWrite) != Tavo::eOk)
        return false;
    if (layer->isLocked()) {
        layer->setIsLocked(false);
        state |= 1;
    }
    if (layer->isFrozen()) {
        (void)layer->setIsFrozen(false);
        state |= 2;
    }
    if (layer->isOff()) {
        layer->setIsOff(false);
        state |= 4;
    }
    (void)layer->close();
    return true;
}

// Sets again just the properties whose bits checkLayer returned. State 0 means the layer was not
// touched, so it need not be opened.
void TavoVpMaximizerManager::restoreLayer(KtDbObjectId layerId, int state)
{
    if (layerId.isNull() || state == 0)
        return;
    MaximizerNoUndo noUndo(layerId.database());
    KtDbLayerTableRecord *layer = nullptr;
    if (ktdbOpenObjectAs(layerId, layer, KtDb::kForWrite) != Tavo::eOk)
        return;
    if (state & 1)
        layer->setIsLocked(true);
    if (state & 2)
        (void)layer->setIsFrozen(true);
    if (state & 4)
        layer->setIsOff(true);
    (void)layer->close();
}

// Runs in this order: undo record, making the viewport current, backup, enlargement. If a step
// fails, the member state is cleared and paper space is made current again if it was left here.
Tavo::ErrorStatus TavoVpMaximizerManager::maximizeViewport(KtDbObjectId id)
{
    if (isMaximized())
        return Tavo::eNotApplicable;
    if (id.isNull())
        return Tavo::eNullObjectId;
    TavoGraphics *graphics = myGraphics();
    // The guard lives to the end of the method, so the document stays locked through the rollback
    // as well.
    MaximizerDocGuard guard(this, graphics);
    // Without undo the maximizer still works; only the record is missing.
    (void)undoBackup();

    // Set before backupDbVpData and setAllViewport run, since both work on this member. The undo
    // record above was written earlier and therefore still holds the state without a maximized
    // viewport.
    m_maximizedVpId = id;
    m_switchedFromPaperSpace = false;
    KtDbViewport *viewport = nullptr;
    bool done = false;
    if (ktdbOpenObjectAs(id, viewport, KtDb::kForRead) == Tavo::eOk) {
        bool current = true;
        if (ktedGetCurViewportObjectId() != id) {
            KtDbDatabase *db = id.database();
            // From paper space, model space has to be entered before a floating viewport can be
            // made current. The flag records the switch so that minimizing returns to paper space.
            if (db && ktedGetCurViewportObjectId() == db->paperSpaceVportId()) {
                current = ktedMspace() == Tavo::eOk;
                m_switchedFromPaperSpace = current;
            }
            current = current && ktedSetCurrentVPort(viewport->number()) == Tavo::eOk;
        }
        if (current) {
            KtGsView *view = activeViewOf(graphics);
            setMaximizedState(1);
            // The backup must come first, because makeMaximize overwrites the very values it
            // saves. If the backup fails, the viewport is not enlarged.
            done = backupDbVpData() == Tavo::eOk && makeMaximize(viewport, view) == Tavo::eOk;
        }
        (void)viewport->close();
    }
    if (done)
        return Tavo::eOk;

    if (m_switchedFromPaperSpace)
        (void)ktedPspace();
    m_switchedFromPaperSpace = false;
    m_maximizedVpId = KtDbObjectId();
    clearBackup();
    // No viewport is maximized after a failure, whatever step it came at.
    setMaximizedState(0);
    return Tavo::eNotApplicable;
}

// Copies the properties that makeMaximize changes, plus the view center, into the members.
// restorDbVpData and the undo record both depend on this copy.
Tavo::ErrorStatus TavoVpMaximizerManager::backupDbVpData()
{
    if (m_maximizedVpId.isNull())
        return Tavo::eNullEntityPointer;
    KtDbViewport *viewport = nullptr;
    if (ktdbOpenObjectAs(m_maximizedVpId, viewport, KtDb::kForRead) != Tavo::eOk)
        return Tavo::eNullEntityPointer;
    m_savedNonRectClipEntityId = viewport->nonRectClipEntityId();
    m_savedNonRectClipOn = viewport->isNonRectClipOn();
    m_savedLocked = viewport->isLocked();
    m_savedViewCenter = viewport->viewCenter();
    m_savedCenterPoint = viewport->centerPoint();
    m_savedViewHeight = viewport->viewHeight();
    m_savedHeight = viewport->height();
    m_savedWidth = viewport->width();
    // Set after the values are stored; restorDbVpData and writeUndo use them just when this flag
    // is true.
    m_backupValid = true;
    (void)viewport->close();
    return Tavo::eOk;
}

// Enlarges the viewport to the window frame, tells the device, and switches the other viewports
// off. The caller passes the viewport open and closes it afterwards.
Tavo::ErrorStatus TavoVpMaximizerManager::makeMaximize(KtDbViewport *viewport, KtGsView *view)
{
    CRect rect{};
    if (!viewport || !getClientRectOfView(&rect))
        return Tavo::eNotApplicable;
    ITavoGsDevice *device = view ? view->getDevice() : nullptr;
    // Without a view, or with a view that has no device, the display device of the document's
    // graphics is used.
    if (!device)
        device = displayDeviceOf(myGraphics());
    // The overall view shows the paper sheet, so its matrix relates window pixels to the paper
    // coordinates in which a viewport's size and center are given.
    KtGsView *overallView = device ? device->overallView() : nullptr;
    const KtGsView *overall = overallView ? overallView->asViewImpl() : nullptr;
    if (!overall)
        return Tavo::eNotApplicable;

    int layerState = 0;
    const KtDbObjectId layerId = viewport->layerId();
    // Entities on a locked layer refuse to be opened for write, so the layer is opened up before
    // the upgrade below. From here on the method must pass through restoreLayer before it returns.
    if (!checkLayer(layerId, layerState))
        return Tavo::eOnLockedLayer;

    Tavo::ErrorStatus es = Tavo::eOk;
    double newWidth = 0.0;
    double newHeight = 0.0;
    KtGePoint3d center;
    // Starts as paper to device and becomes device to paper when inverted; a singular matrix has
    // no inverse and ends the attempt.
    KtGeMatrix3d deviceToPaper = overall->worldToDeviceMatrix();
    if (deviceToPaper.isSingular())
        es = Tavo::eNotApplicable;
    else
        deviceToPaper.invert();
    if (es == Tavo::eOk && !maximizedFrame(deviceToPaper, rect, newWidth, newHeight, center))
        es = Tavo::eNotApplicable;

    const double viewHeight = viewport->viewHeight();
    const double height = viewport->height();
    bool upgraded = false;
    // The caller opened the viewport for read. The flag remembers that the upgrade happened here,
    // so the viewport goes back to read afterwards, while one that arrived open for write stays
    // that way.
    if (es == Tavo::eOk && !viewport->isWriteEnabled()) {
        es = viewport->upgradeOpen();
        upgraded = es == Tavo::eOk;
    }
    if (es == Tavo::eOk) {
        // A clip boundary has the shape and place of the small viewport and would cut the enlarged
        // one, so it is detached. The backup keeps its id for restoring.
        if (viewport->isNonRectClipOn()) {
            (void)viewport->setNonRectClipEntityId(KtDbObjectId());
            (void)viewport->setNonRectClipOff();
        }
        if (viewport->isLocked())
            (void)viewport->setUnlocked();
        (void)viewport->setViewHeight(viewHeight * height / newHeight);
        (void)viewport->setHeight(newHeight);
        (void)viewport->setWidth(newWidth);
        (void)viewport->setCenterPoint(center);
        if (upgraded)
            es = viewport->downgradeOpen();
    }
    // The device is told after the database viewport has its new frame, and the other viewports
    // are switched off last, so an earlier failure leaves them on.
    if (es == Tavo::eOk) {
        device->setViewMaximize(viewport->objectId());
        es = setAllViewport();
    }
    // Reached on success and failure alike once checkLayer has succeeded, so the layer gets its
    // properties back.
    restoreLayer(layerId, layerState);
    return es;
}

// Switches off the other viewports of the paper space block and lists them. A viewport that cannot
// be changed is skipped without failing the whole step.
Tavo::ErrorStatus TavoVpMaximizerManager::setAllViewport()
{
    KtDbDatabase *db = m_maximizedVpId.database();
    const KtDbObjectId paperId = db ? ktdbGetSymbolSvc()->blockPaperSpaceId(db) : KtDbObjectId();
    if (m_maximizedVpId.isNull() || paperId.isNull())
        return Tavo::eNullObjectId;
    KtDbBlockTableRecord *paper = nullptr;
    Tavo::ErrorStatus es = ktdbOpenObjectAs(paperId, paper, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    KtDbBlockTableRecordIterator *iterator = nullptr;
    if (paper->newIterator(iterator, true, true) == Tavo::eOk && iterator) {
        for (; !iterator->done(); iterator->step()) {
            KtDbEntity *entity = nullptr;
            if (iterator->getEntity(entity, KtDb::kForRead) != Tavo::eOk || !entity)
                continue;
            // Compares the exact class, so entities of other classes, derived ones included, are
            // passed over.
            KtDbViewport *viewport =
                    entity->isA() == KtDbViewport::desc() ? KtDbViewport::cast(entity) : nullptr;
            // Viewports that are already off are not listed; otherwise restoreAllViewport would
            // turn on one the user had switched off.
            if (viewport && entity->objectId() != m_maximizedVpId && viewport->isOn()) {
                int layerState = 0;
                const KtDbObjectId layerId = entity->layerId();
                if (checkLayer(layerId, layerState) && entity->upgradeOpen() == Tavo::eOk) {
                    // Listed just when the layer was made editable and the entity could be
                    // upgraded, so the list holds the viewports handled here and no others.
                    m_switchedOffVps.append(entity->objectId());
                    (void)viewport->setOff();
                    (void)entity->downgradeOpen();
                }
                // If checkLayer failed, the state is 0 and this call does nothing.
                restoreLayer(layerId, layerState);
            }
            (void)entity->close();
        }
    }
    // The iterator from newIterator belongs to the caller. Deleting it is harmless when none was
    // created, since the pointer is then null.
    delete iterator;
    (void)paper->close();
    return Tavo::eOk;
}

// Reverses maximizeViewport: the device first, then the viewport's own values, the other viewports
// and the space. The undo record is written before these steps so that it describes the maximized
// state.
Tavo::ErrorStatus TavoVpMaximizerManager::minimizeViewport()
{
    if (!isMaximized())
        return Tavo::eNotApplicable;
    TavoGraphics *graphics = myGraphics();
    MaximizerDocGuard guard(this, graphics);
    (void)undoBackup();
    if (ITavoGsDevice *device = displayDeviceOf(graphics))
        device->setViewMinimize(m_maximizedVpId);
    (void)restorDbVpData();
    restoreAllViewport();
    if (m_switchedFromPaperSpace)
        (void)ktedPspace();
    setMaximizedState(0);
    // Must come last, because the steps above still read the viewport id, the backup, the list and
    // the paper space flag.
    minimizeCleanup();
    return Tavo::eOk;
}

// Writes the backup into the database viewport. It does not clear the backup; minimizeCleanup does
// that.
Tavo::ErrorStatus TavoVpMaximizerManager::restorDbVpData()
{
    if (!m_backupValid)
        return Tavo::eNotApplicable;
    KtDbViewport *viewport = nullptr;
    if (ktdbOpenObjectAs(m_maximizedVpId, viewport, KtDb::kForWrite) != Tavo::eOk)
        return Tavo::eNullEntityPointer;
    int layerState = 0;
    const KtDbObjectId layerId = viewport->layerId();
    // If the layer cannot be opened, no value has been written yet, so the viewport is closed as
    // it was found.
    if (!checkLayer(layerId, layerState)) {
        (void)viewport->close();
        return Tavo::eOnLockedLayer;
    }
    (void)viewport->setNonRectClipEntityId(m_savedNonRectClipEntityId);
    (void)(m_savedNonRectClipOn ? viewport->setNonRectClipOn() : viewport->setNonRectClipOff());
    (void)(m_savedLocked ? viewport->setLocked() : viewport->setUnlocked());
    (void)viewport->setViewCenter(m_savedViewCenter);
    (void)viewport->setViewHeight(m_savedViewHeight);
    (void)viewport->setHeight(m_savedHeight);
    (void)viewport->setWidth(m_savedWidth);
    (void)viewport->setCenterPoint(m_savedCenterPoint);
    (void)viewport->close();
    restoreLayer(layerId, layerState);
    return Tavo::eOk;
}

// Turns on the viewports listed by setAllViewport. One that no longer opens, for instance because
// it was erased, is skipped and the rest are still handled. The list itself stays filled until
// minimizeCleanup.
void TavoVpMaximizerManager::restoreAllViewport()
{
    for (int i = 0; i < m_switchedOffVps.length(); ++i) {
        KtDbViewport *viewport = nullptr;
        if (ktdbOpenObjectAs(m_switchedOffVps[i], viewport, KtDb::kForWrite) != Tavo::eOk)
            continue;
        int layerState = 0;
        const KtDbObjectId layerId = viewport->layerId();
        (void)checkLayer(layerId, layerState);
        (void)viewport->setOn();
        restoreLayer(layerId, layerState);
        (void)viewport->close();
    }
}

// Invalidates the backup and resets its values, so that a later undo record ends after the
// validity flag.
void TavoVpMaximizerManager::clearBackup()
{
    m_savedNonRectClipEntityId = KtDbObjectId();
    m_backupValid = false;
    m_savedNonRectClipOn = false;
    m_savedLocked = false;
    m_savedViewHeight = m_savedHeight = m_savedWidth = 0.0;
    m_savedViewCenter = KtGePoint2d();
    m_savedCenterPoint = KtGePoint3d();
}

void TavoVpMaximizerManager::minimizeCleanup()
{
    m_maximizedVpId = KtDbObjectId();
    m_switchedOffVps.setLogicalLength(0);
    clearBackup();
    m_switchedFromPaperSpace = false;
}

// Stores the manager's present state as one undo record. Call it before changing the members,
// since undo returns to what they hold now.
Tavo::ErrorStatus TavoVpMaximizerManager::undoBackup()
{
    KtApDocument *doc = m_docContext ? m_docContext->document() : nullptr;
    KtApImpDocument *imp = doc ? KtApImpDocument::getImpl(doc) : nullptr;
    if (!imp)
        return Tavo::eNoDocument;
    TavoUndoController *controller = imp->undoController();
    TavoDwgUndoFiler *filer =
            controller ? controller->createTavoUndoFiler(TavoUndo::kVpMaximizerRecord) : nullptr;
    if (!filer)
        return Tavo::eNullPtr;
    (void)writeUndo(filer);
    // This call also releases the filer, so it must not be used afterwards.
    return controller->commitAndReleaseTavoUndoFiler(filer);
}

// The order of the writes is the record format and must match readUndo exactly. With nothing
// maximized the record is a null id, false, count 0 and false. With two viewports switched off and
// a valid backup, it has the id, flag, count 2, two ids, validity flag and eight saved values, 14
// in all.
Tavo::ErrorStatus TavoVpMaximizerManager::writeUndo(TavoDwgUndoFiler *filer) const
{
    if (!filer)
        return Tavo::eNullPtr;
    Tavo::ErrorStatus es = filer->writeHardPointerId(m_maximizedVpId);
    if (es == Tavo::eOk)
        es = filer->writeBool(m_switchedFromPaperSpace);
    // The count precedes the ids because readUndo needs it to know how many follow. It is stored
    // in 16 bits, so the list must not exceed 32767 entries.
    if (es == Tavo::eOk)
        es = filer->writeInt16(static_cast<short>(m_switchedOffVps.length()));
    for (int i = 0; es == Tavo::eOk && i < m_switchedOffVps.length(); ++i)
        es = filer->writeHardPointerId(m_switchedOffVps[i]);
    if (es == Tavo::eOk)
        es = filer->writeBool(m_backupValid);
    // Without a valid backup the record ends here; readUndo stops at the same place when it reads
    // false.
    if (es != Tavo::eOk || !m_backupValid)
        return es;
    es = filer->writeHardPointerId(m_savedNonRectClipEntityId);
    if (es == Tavo::eOk)
        es = filer->writeBool(m_savedNonRectClipOn);
    if (es == Tavo::eOk)
        es = filer->writeBool(m_savedLocked);
    if (es == Tavo::eOk)
        es = filer->writeDouble(m_savedViewHeight);
    if (es == Tavo::eOk)
        es = filer->writeDouble(m_savedHeight);
    if (es == Tavo::eOk)
        es = filer->writeDouble(m_savedWidth);
    if (es == Tavo::eOk)
        es = filer->writePoint2d(m_savedViewCenter);
    if (es == Tavo::eOk)
        es = filer->writePoint3d(m_savedCenterPoint);
    return es;
}

// Restores the members from a record and switches the device to match. It does not write to the
// database viewports. Reading stops at the first error, and the backup is then cleared.
Tavo::ErrorStatus TavoVpMaximizerManager::readUndo(TavoDwgUndoFiler *filer)
{
    if (!filer)
        return Tavo::eNullPtr;
    // Kept before the member is overwritten, because the device needs the id of the viewport that
    // was maximized until now in order to minimize it.
    const KtDbObjectId previous = m_maximizedVpId;
    KtDbHardPointerId id;
    Tavo::ErrorStatus es = filer->readHardPointerId(&id);
    if (es != Tavo::eOk)
        return es;
    m_maximizedVpId = id;
    if (ITavoGsDevice *device = displayDeviceOf(myGraphics())) {
        // A null id in the record stands for the state without a maximized viewport.
        if (!m_maximizedVpId.isNull())
            device->setViewMaximize(m_maximizedVpId);
        else
            device->setViewMinimize(previous);
    }
    es = filer->readBool(&m_switchedFromPaperSpace);
    short count = 0;
    if (es == Tavo::eOk)
        es = filer->readInt16(&count);
    // A count below zero cannot have been written; read it as no viewport.
    m_switchedOffVps.setLogicalLength(0);
    for (short i = 0; es == Tavo::eOk && i < count; ++i) {
        KtDbHardPointerId off;
        es = filer->readHardPointerId(&off);
        if (es == Tavo::eOk)
            m_switchedOffVps.append(off);
    }
    bool valid = false;
    if (es == Tavo::eOk)
        es = filer->readBool(&valid);
    if (es != Tavo::eOk || !valid) {
        clearBackup();
        return es;
    }
    // The clip id goes into a local and reaches the member after the remaining values have been
    // read.
    KtDbHardPointerId clip;
    es = filer->readHardPointerId(&clip);
    if (es == Tavo::eOk)
        es = filer->readBool(&m_savedNonRectClipOn);
    if (es == Tavo::eOk)
        es = filer->readBool(&m_savedLocked);
    if (es == Tavo::eOk)
        es = filer->readDouble(&m_savedViewHeight);
    if (es == Tavo::eOk)
        es = filer->readDouble(&m_savedHeight);
    if (es == Tavo::eOk)
        es = filer->readDouble(&m_savedWidth);
    if (es == Tavo::eOk)
        es = filer->readPoint2d(&m_savedViewCenter);
    if (es == Tavo::eOk)
        es = filer->readPoint3d(&m_savedCenterPoint);
    if (es != Tavo::eOk) {
        clearBackup();
        return es;
    }
    m_savedNonRectClipEntityId = clip;
    // The backup becomes valid again after its last value was read, so a partly read record cannot
    // be used for restoring.
    m_backupValid = true;
    return Tavo::eOk;
}

// Serves undo and redo alike: each run writes the present state as the opposite record and then
// loads the given one.
Tavo::ErrorStatus TavoVpMaximizerManager::undoHandler(TavoUndoController *controller,
                                                      TavoDwgUndoFiler *filer)
{
    if (!controller || !filer)
        return Tavo::eNullPtr;
    // Must precede readUndo, which overwrites the members this record has to save. If no filer is
    // available, the undo still runs, without a record for the way back.
    if (TavoDwgUndoFiler *redo = controller->createTavoUndoFiler(TavoUndo::kVpMaximizerRecord)) {
        (void)writeUndo(redo);
        (void)controller->commitAndReleaseTavoUndoFiler(redo);
    }
    return readUndo(filer);
}

// Returns null when no document context is active, so callers have to test the result.
TavoVpMaximizerManager *tavoActiveVpMaximizerManager()
{
    TavoDocContext *context = GetTavoAppCtxActiveDocContext();
    return context ? context->vpMaximizerManager() : nullptr;
}

// The caller must pass the address of a short in value. With no active document the state reads as
// 0, the same as not maximized.
bool ktGetVPMAXIMIZEDSTATE(short, const PvSysvarLink *, void *value)
{
    if (!value)
        return false;
    const TavoVpMaximizerManager *manager = tavoActiveVpMaximizerManager();
    *static_cast<short *>(value) = manager ? manager->maximizedState() : 0;
    return true;
}
