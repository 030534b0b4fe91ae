// The drag engine of a document: the context its callbacks read, the six states it runs through
// and the dragger that owns them.
#pragma once

#include "KtArray.h"
#include "KtDbObjectId.h"
#include "KtGePoint3d.h"
#include "PvAppBaseExport.h"
#include "PvVector.h"
#include "TavoDragInterrupter.h"
#include "TavoErrorStatus.h"

#include <cstdint>
#include <map>

class DragContext;
class KtDbDwgFiler;
class KtDbObject;
class KtDbUndoController;
class KtGiDrawable;
class KtRxClass;
class TavoDocContext;
class TavoDragger;
class TavoGraphics;
class TavoSelectSet;

namespace TavoDrag {

/// What a state, a sampler or an updater answers. Keywords answer their 1-based number; any
/// value not listed here ends the drag and is passed on (jig statuses such as -7 and -17).
enum eStatus : std::int32_t {
    kNormal = 0,    ///< a point was sampled, or the objects were updated
    kNull = -1,     ///< null input
    kError = -2,    ///< a callback was called without its data, an object failed to open, or a
                    ///< drag is already running
    kOther = -3,    ///< sampler: input of another kind; updater: nothing visible changed
    kAccepted = -4, ///< a point was picked or typed; the final update follows
    kCancel = -5,   ///< cancelled
    kNoChange = -6, ///< nothing changed
    kRedraw = -8    ///< nothing changed, but the image is drawn again
};

/// Produces the next drag point (current UCS) into point; a status.
typedef int (*SamplerFn)(void *data, KtGePoint3d &point, const DragContext *context);
/// Changes the dragged objects to match the context's drag point; a status. The final update
/// sees the context's status kAccepted.
typedef int (*UpdaterFn)(void *data, const DragContext *context);
/// Draws extra things after the screen was repaired; same form as the updater.
typedef UpdaterFn RegenFn;

/// One state of the drag loop.
class PVAPPBASE_EXPORT State
{
public:
    virtual ~State();
    /// The state's number: 0 initial, 1 sampler, 2 update, 3 regen, 4 idle, 5 exit.
    virtual int state() const = 0;
    /// Does the state's work; the status the context keeps.
    virtual int subProcess(DragContext *context) = 0;
    /// The number of the next state by the context's status, or -1 to stop.
    virtual int nextState(DragContext *context) = 0;
};

/// Takes the drag point from the base point, the drag objects from the selection set (clones
/// or the objects themselves, each backed up) and posts a cursor record so that the first
/// sample comes at once.
class PVAPPBASE_EXPORT InitialState : public State
{
public:
    int state() const override { return 0; }

    int subProcess(DragContext *context) override;
    int nextState(DragContext *context) override;
};

/// Runs the sampler; whatever it leaves in its point becomes the drag point.
class PVAPPBASE_EXPORT SamplerState : public State
{
public:
    int state() const override { return 1; }

    int subProcess(DragContext *context) override;
    int nextState(DragContext *context) override;
};

/// Restores the clones from their backups (not before the first update) and runs the updater
/// with the database's undo recording stopped.
class PVAPPBASE_EXPORT UpdateState : public State
{
public:
    int state() const override { return 2; }

    int subProcess(DragContext *context) override;
    int nextState(DragContext *context) override;

    /// True until the first update ran.
    bool isFirstUpdate() const { return m_firstUpdate; }

private:
    void restoreBeforeUpdate(DragContext *context);

    bool m_firstUpdate = true;
    bool m_controllerLooked = false;
    KtDbUndoController *m_pUndoController = nullptr; // the database's, found on first use
};

/// Shows the clones as short-term graphics, repairs the screen and runs the custom
/// regeneration callback.
class PVAPPBASE_EXPORT RegenState : public State
{
public:
    int state() const override { return 3; }

    int subProcess(DragContext *context) override;
    int nextState(DragContext *context) override;
};

/// Does nothing while the sampler saw nothing new.
class PVAPPBASE_EXPORT IdleState : public State
{
public:
    int state() const override { return 4; }

    int subProcess(DragContext *context) override;
    int nextState(DragContext *context) override;
};

/// Runs the final update after an accepted input, takes the short-term graphics off and drops
/// the drag objects.
class PVAPPBASE_EXPORT ExitState : public State
{
public:
    int state() const override { return 5; }

    int subProcess(DragContext *context) override;
    int nextState(DragContext *context) override;
};

} // namespace TavoDrag

/// Everything a drag callback may read: the callbacks, the document, the selection set and its
/// drag objects with their backups, the base and drag points and the short-term graphics shown.
class PVAPPBASE_EXPORT DragContext
{
public:
    /// A selected object's id and the object dragged for it (its clone, or itself).
    typedef std::pair<KtDbObjectId, KtDbObject *> DragObjectPair;

    DragContext(TavoDragger *dragger, TavoDocContext *docContext);
    /// Deletes the backups, the clones and the updated set.
    ~DragContext();

    DragContext(const DragContext &) = delete;
    DragContext &operator=(const DragContext &) = delete;

    /// Drops backups, drag objects and the entries of the updated set; clone objects on, status 0, no selection set, no
    /// callbacks, base point at the origin, nothing shown and update on accept on. The drag
    /// point, the world base point and the graphics cache stay.
    void reset();
    /// Drops backups, drag objects (by the clone flag in force) and the entries of the updated
    /// set, then takes the arguments.
    /// A set holding a modeler entity is always dragged as clones.
    void reset(int status, bool cloneObjects, const KtGePoint3d &basePoint, TavoSelectSet *sset,
               void *samplerData, TavoDrag::SamplerFn sampler, void *updaterData,
               TavoDrag::UpdaterFn updater, void *regenData, TavoDrag::RegenFn regen);

    /// Whether an entry of sset opens as a modeler entity; false for null. Entries that do not
    /// open are skipped.
    bool checkAcisEntityInSSet(const TavoSelectSet *sset) const;

    /// Stores point (UCS) with its world form through the active viewport.
    void setBasePoint(const KtGePoint3d &point);
    void setDragPoint(const KtGePoint3d &point);

    /// Nothing: the dispatcher's rubber band keeps its own points.
    void setRubberbandBasePoint() {}

    void setRubberbandDragPoint() {}

    /// Fills the graphics cache; whether there are graphics.
    bool makeRubberbandReady();
    /// The document's graphics, found on first need; null without.
    TavoGraphics *graphics();

    /// Whether object has a backup; false for null.
    bool objectDataHasBackuped(KtDbObject *object) const;
    /// object's backup filer, made and entered on first request; null for null, or when no
    /// filer can be made.
    KtDbDwgFiler *getDataBackupAt(KtDbObject *object);
    /// Files object into its backup once. eOk for null, a modeler entity or an object backed
    /// up already; eFilerError without filer; else the filing's status.
    Tavo::ErrorStatus backupObjectData(KtDbObject *object);
    /// Brings dragObject back to its backed-up state. Modeler entities and tables are replaced
    /// by a fresh clone of source (dragObject is deleted and may become null; the short-term
    /// drawable that showed it is taken off). eOk for a null drag object; eNotApplicable
    /// without backup; eFilerError without filer; else the filing's status.
    Tavo::ErrorStatus restoreObjectData(KtDbObject *source, KtDbObject *&dragObject);
    /// Deletes every backup.
    void clearDataBackup();
    /// Deletes the drag objects when they are clones and empties the list.
    void clearDragObjects();

    /// The set in which updaters list the entries they changed; made empty on first request,
    /// owned by the context.
    TavoSelectSet *updatedSSet();
    TavoSelectSet *updatedSSet() const;
    /// Empties the updated set.
    void clearUpdatedSSet();

    /// The first pair of id, or null.
    DragObjectPair *findDragObjectPair(KtDbObjectId id);

    /// Shows drawables as one short-term drawable of the graphics (taking off the one shown).
    void addShorttermGraphics(const PvVector<KtGiDrawable *> &drawables);
    /// Takes the shown short-term drawable off.
    void removeShorttermGraphics();

    // What the callbacks read.
    TavoDragger *dragger() const { return m_pDragger; }

    TavoDocContext *docContext() const { return m_pDocContext; }

    int status() const { return m_status; }

    void setStatus(int status) { m_status = status; }

    TavoSelectSet *selectionSet() const { return m_pSelectionSet; }

    bool cloneObjects() const { return m_cloneObjects; }

    const KtGePoint3d &basePoint() const { return m_basePoint; }

    const KtGePoint3d &dragPoint() const { return m_dragPoint; }

    const KtGePoint3d &basePointWcs() const { return m_basePointWcs; }

    const KtGePoint3d &dragPointWcs() const { return m_dragPointWcs; }

    /// The drag objects in selection-set order.
    const KtArray<DragObjectPair> &dragObjects() const { return m_dragObjects; }

    KtArray<DragObjectPair> &dragObjects() { return m_dragObjects; }

    /// The backups by drag object.
    const std::map<KtDbObject *, KtDbDwgFiler *> &dataBackups() const { return m_dataBackups; }

    TavoDragInterrupter *interrupter() { return &m_interrupter; }

    /// The handle of the short-term drawable shown, -1 for none.
    std::int64_t shortTermHandle() const { return m_shortTermHandle; }

    /// On after every reset; a caller clears it after init to suppress the final update.
    bool updateOnAccept() const { return m_updateOnAccept; }

    void setUpdateOnAccept(bool update) { m_updateOnAccept = update; }

    // The callbacks as the states run them.
    int callSampler(KtGePoint3d &point) const;
    int callUpdater() const;

    bool hasCustomRegen() const { return m_pRegen != nullptr; }

    int callCustomRegen() const;

    /// Whether the clone and container filing of a drag applies to object: it is a 2D or 3D
    /// polyline or a polygon mesh (curve-based), or a block reference or polyface mesh, by its
    /// exact class.
    static bool isComplexEntWithContainer(const KtDbObject *object, bool &curveBased);

private:
    KtGePoint3d toWorld(const KtGePoint3d &point);

    void *m_pSamplerData = nullptr;
    TavoDrag::SamplerFn m_pSampler = nullptr;
    void *m_pUpdaterData = nullptr;
    TavoDrag::UpdaterFn m_pUpdater = nullptr;
    void *m_pRegenData = nullptr;
    TavoDrag::RegenFn m_pRegen = nullptr;
    TavoDragger *m_pDragger = nullptr;
    TavoDocContext *m_pDocContext = nullptr;
    TavoGraphics *m_pGraphics = nullptr;
    std::int32_t m_status = 0;
    TavoSelectSet *m_pSelectionSet = nullptr;             // not owned
    mutable TavoSelectSet *m_pUpdatedSSet = nullptr;      // owned
    std::map<KtDbObject *, KtDbDwgFiler *> m_dataBackups; // filers owned
    KtArray<DragObjectPair> m_dragObjects{0, 8};
    KtRxClass *m_pBackupFilerClass = nullptr;
    bool m_cloneObjects = true;
    KtGePoint3d m_basePoint;
    KtGePoint3d m_dragPoint;
    KtGePoint3d m_basePointWcs;
    KtGePoint3d m_dragPointWcs;
    TavoDragInterrupter m_interrupter;
    std::int64_t m_shortTermHandle = -1;
    bool m_updateOnAccept = true;
};

/// The drag engine of one document, embedded in its context: init stores a drag, drag runs it.
/// A document runs at most one drag at a time.
class PVAPPBASE_EXPORT TavoDragger : public DragContext
{
public:
    /// A dragger of docContext (null: none, as in tests of the engine alone).
    explicit TavoDragger(TavoDocContext *docContext = nullptr);
    ~TavoDragger();

    TavoDragger(const TavoDragger &) = delete;
    TavoDragger &operator=(const TavoDragger &) = delete;

    /// Prepares a drag of sset (null: a jig drag, which only runs the callbacks) from basePoint
    /// (UCS). -2 while a drag runs, its final update included (nothing changes), else 0.
    int init(bool cloneObjects, const KtGePoint3d &basePoint, TavoSelectSet *sset,
             void *samplerData, TavoDrag::SamplerFn sampler, void *updaterData,
             TavoDrag::UpdaterFn updater, void *regenData = nullptr,
             TavoDrag::RegenFn regen = nullptr);
    /// Runs the drag prepared by init to its end; the final status: 0 or above for a keyword
    /// (its number), -4 accepted, -1 null input, -5 cancelled, or what a callback ended it with.
    /// -2 when a drag is already running. Always ends with reset().
    int drag();
    /// Deletes the state objects.
    void releaseStates();

    /// Whether a drag runs (until its exit state is entered).
    bool isDragging() const { return m_dragging; }

private:
    /// Whether drag runs, its exit state included: the states exist only then. A callback of
    /// the exit state (the final update) sees isDragging false but cannot start another drag.
    bool isRunning() const { return m_dragging || m_states[0] != nullptr; }

    bool m_dragging = false;
    TavoDrag::State *m_states[6] = {};
};
