#pragma once

// Layer states: named snapshots of every layer's properties and of the current layer, kept in
// the drawing under the layer table and restored wholly or for a chosen set of properties; the
// manager that a database owns, the reactors it tells, and the layer-state files.

#include "KtArray.h"
#include "KtDbObjectId.h"
#include "KtRxObject.h"
#include "KtString.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbDatabase;
class KtDbXrecord;
class KtDbLayerStateManagerImp;

/// Hears what a layer-state manager does; every notification does nothing by default.
class PVDATABASE_EXPORT KtDbLayerStateManagerReactor : public KtRxObject
{
public:
    KTRX_DECLARE_CLASS(KtDbLayerStateManagerReactor)

    ~KtDbLayerStateManagerReactor() override = default;

    virtual void layerStateCreated(const wchar_t *, const KtDbObjectId &) {}

    /// Never sent.
    virtual void layerStateCompareFailed(const wchar_t *, const KtDbObjectId &) {}

    virtual void layerStateToBeRestored(const wchar_t *, const KtDbObjectId &) {}

    virtual void layerStateRestored(const wchar_t *, const KtDbObjectId &) {}

    /// Never sent.
    virtual void abortLayerStateRestore(const wchar_t *, const KtDbObjectId &) {}

    virtual void layerStateToBeDeleted(const wchar_t *, const KtDbObjectId &) {}

    virtual void layerStateDeleted(const wchar_t *) {}

    virtual void abortLayerStateDelete(const wchar_t *, const KtDbObjectId &) {}

    virtual void layerStateToBeRenamed(const wchar_t *, const wchar_t *) {}

    virtual void layerStateRenamed(const wchar_t *, const wchar_t *) {}

    virtual void abortLayerStateRename(const wchar_t *, const wchar_t *) {}
};

/// The layer states of one database. Operations answer a status; where a stored state cannot
/// be read they answer eNotApplicable.
class PVDATABASE_EXPORT KtDbLayerStateManager : public KtRxObject
{
public:
    KTRX_DECLARE_CLASS(KtDbLayerStateManager)

    /// What a restore applies; the bits below 0x400 are also the per-layer flags of a state.
    enum LayerStateMask : std::uint32_t {
        kNone = 0x0,
        kOn = 0x1,
        kFrozen = 0x2,
        kLocked = 0x4,
        kPlot = 0x8,
        kNewViewport = 0x10,
        kColor = 0x20,
        kLineType = 0x40,
        kLineWeight = 0x80,
        kPlotStyle = 0x100,
        kCurrentViewport = 0x200,
        kHidden = 0x8000,
        kAll = 0x3FF
    };

    KtDbLayerStateManager();
    ~KtDbLayerStateManager() override;
    KtDbLayerStateManager(const KtDbLayerStateManager &) = delete;
    KtDbLayerStateManager &operator=(const KtDbLayerStateManager &) = delete;

    void setDatabase(KtDbDatabase *db);
    KtDbDatabase *getDatabase() const;

    /// False for null or a reactor already added. Reactors are not owned.
    bool addReactor(KtDbLayerStateManagerReactor *reactor);
    bool removeReactor(KtDbLayerStateManagerReactor *reactor);

    KtDbObjectId layerStatesDictionaryId(bool create = false);
    bool hasLayerState(const wchar_t *name);
    Tavo::ErrorStatus saveLayerState(const wchar_t *name, std::uint32_t mask);
    /// Captures every layer (and, with a viewport, which layers it freezes) under name,
    /// replacing a state of that name in any letter case.
    Tavo::ErrorStatus saveLayerState(const wchar_t *name, std::uint32_t mask,
                                     const KtDbObjectId &viewportId);
    Tavo::ErrorStatus restoreLayerState(const wchar_t *name);
    /// A null mask or a mask of -1 applies the stored mask; restoreFlags are not used.
    Tavo::ErrorStatus restoreLayerState(const wchar_t *name, const KtDbObjectId &viewportId,
                                        int restoreFlags = 0, const std::uint32_t *mask = nullptr);
    Tavo::ErrorStatus setLayerStateMask(const wchar_t *name, std::uint32_t mask);
    Tavo::ErrorStatus getLayerStateMask(const wchar_t *name, std::uint32_t &mask);
    Tavo::ErrorStatus deleteLayerState(const wchar_t *name);
    Tavo::ErrorStatus renameLayerState(const wchar_t *oldName, const wchar_t *newName);
    Tavo::ErrorStatus importLayerState(const wchar_t *fileName);
    Tavo::ErrorStatus importLayerState(const wchar_t *fileName, KtString &name);
    Tavo::ErrorStatus exportLayerState(const wchar_t *name, const wchar_t *fileName);
    Tavo::ErrorStatus setLayerStateDescription(const wchar_t *name, const wchar_t *description);
    /// description = a new buffer (ktutDelBuffer frees it) holding the description; null on
    /// failure.
    Tavo::ErrorStatus getLayerStateDescription(const wchar_t *name, wchar_t *&description);
    /// Throws the status when the state is missing or has no viewport group.
    bool layerStateHasViewportData(const wchar_t *name);
    /// eNotImplementedYet.
    Tavo::ErrorStatus importLayerStateFromDb(const wchar_t *name, KtDbDatabase *source);
    /// Appends the names of the stored states, without those hidden (mask bit 0x8000) unless
    /// includeHidden.
    Tavo::ErrorStatus getLayerStateNames(KtArray<KtString> &names, bool includeHidden = true,
                                         bool includeDependent = true);
    Tavo::ErrorStatus getLastRestoredLayerState(KtString &name, KtDbObjectId &id);
    /// The layers the state names; with invert those of the drawing it does not name, appended.
    Tavo::ErrorStatus getLayerStateLayers(KtArray<KtString> &layers, const wchar_t *name,
                                          bool invert = false);
    /// False: states are not compared.
    bool compareLayerStateToDb(const wchar_t *name, const KtDbObjectId &viewportId);
    Tavo::ErrorStatus addLayerStateLayers(const wchar_t *name,
                                          const KtArray<KtDbObjectId> &layerIds);
    Tavo::ErrorStatus removeLayerStateLayers(const wchar_t *name,
                                             const KtArray<KtString> &layerNames);
    /// False: no stored state is dependent.
    bool isDependentLayerState(const wchar_t *name);

private:
    friend class KtDbLayerState;
    KtDbLayerStateManagerImp *m_pImp;
};

/// The stored states of a database. Members that fail throw the Tavo::ErrorStatus.
class PVDATABASE_EXPORT KtDbLayerState
{
public:
    enum ImportResult { kImported = 0, kAlreadyExists = 1 };

    static bool has(KtDbDatabase *db, const KtString &name);
    static KtDbObjectId dictionaryId(KtDbDatabase *db, bool create);
    static void save(KtDbDatabase *db, const KtString &name, std::uint32_t mask,
                     const KtDbObjectId &viewportId);
    static void restore(KtDbDatabase *db, const KtString &name, int restoreFlags,
                        std::uint32_t mask, const KtDbObjectId &viewportId);
    static void setMask(KtDbDatabase *db, const KtString &name, std::uint32_t mask);
    static int mask(KtDbDatabase *db, const KtString &name);
    static void setDescription(KtDbDatabase *db, const KtString &name, const KtString &text);
    static KtString description(KtDbDatabase *db, const KtString &name);
    static bool hasViewportData(KtDbDatabase *db, const KtString &name);
    static void remove(KtDbDatabase *db, const KtString &name);
    static void rename(KtDbDatabase *db, const KtString &oldName, const KtString &newName);
    static void exportData(KtDbDatabase *db, const KtString &name, const KtString &fileName);
    static Tavo::ErrorStatus addLayerStateLayers(const KtString &name,
                                                 const KtArray<KtDbObjectId> &layerIds);
    static Tavo::ErrorStatus removeLayerStateLayers(KtDbDatabase *db, const KtString &name,
                                                    const KtArray<KtString> &layerNames);
};

/// The state's xrecord open for write, or null; with create the missing dictionaries and the
/// xrecord are made.
PVDATABASE_EXPORT KtDbXrecord *layerState(KtDbDatabase *db, const KtString &name, bool create);
/// Reads one state from a layer-state file; result 0 when it was added, 1 when a state of that
/// name existed (nothing changes then).
PVDATABASE_EXPORT Tavo::ErrorStatus importLayerState(KtDbDatabase *db, const wchar_t *fileName,
                                                     KtString &name,
                                                     KtDbLayerState::ImportResult &result);
