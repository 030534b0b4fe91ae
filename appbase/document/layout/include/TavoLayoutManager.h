// The application's layout manager on the database side: switching the layout of the drawing
// on screen (undoably, with the editor's notifications), default and copy names of new
// layouts, cloning and importing layouts between databases.
#pragma once

#include "KtDbLayoutManager.h"
#include "PvAppBaseExport.h"

class KtDbDatabase;
class KtDbLayout;
class TavoDwgUndoFiler;
class TavoUndoController;

/// The database layout manager of the application. One instance per process (getInstance);
/// most operations are the base's, passed through unchanged.
class PVAPPBASE_EXPORT TavoLayoutManager : public KtDbLayoutManagerBase
{
    KTRX_DECLARE_CLASS(TavoLayoutManager)

public:
    /// The characters of the default-name buffer, terminator included.
    static constexpr int kDefaultNameBufferSize = 2049;
    /// The longest copy name, in characters (an escape still present counts as one).
    static constexpr int kMaxCopyNameLength = 256;

    TavoLayoutManager();
    ~TavoLayoutManager() override;

    /// The process's manager, made on first request.
    static TavoLayoutManager *getInstance();
    /// Deletes the manager; the next request makes a new one.
    static void destroyInstance();

    /// Makes the named layout current. eSetFailed when there is no such layout. In the
    /// document's own database the switch is recorded for undo, the active viewport is kept
    /// in the header and the layout's viewports are loaded; the editor and the reactors hear
    /// of it.
    Tavo::ErrorStatus setCurrentLayout(const wchar_t *name) override;
    /// setCurrentLayout with the layout's name; eSetFailed when it does not open.
    Tavo::ErrorStatus setCurrentLayoutId(KtDbObjectId layoutId) override;
    Tavo::ErrorStatus copyLayout(const wchar_t *sourceName, const wchar_t *newName) override;
    Tavo::ErrorStatus createLayout(const wchar_t *name, KtDbObjectId &layoutId,
                                   KtDbObjectId &blockId, KtDbDatabase *db = nullptr) override;
    Tavo::ErrorStatus renameLayout(const wchar_t *oldName, const wchar_t *newName) override;
    Tavo::ErrorStatus cloneLayout(KtDbLayout *layout, const wchar_t *newName,
                                  int tabOrder = 0) override;
    KtDbObjectId getNonRectVPIdFromClipId(KtDbObjectId clipId) override;
    bool isVpnumClipped(int number) override;
    int countLayouts(KtDbDatabase *db = nullptr) override;
    void addReactor(KtDbLayoutManagerReactor *reactor) override;
    void removeReactor(KtDbLayoutManagerReactor *reactor) override;
    /// The base's choice; when it finds none, a new layout named as the application layout
    /// manager proposes is created, answered, and created set true.
    Tavo::ErrorStatus candidateActivateLayout(KtDbObjectId &layoutId, bool &created,
                                              KtDbDatabase *db,
                                              const KtDbObjectId *excludedId = nullptr) override;
    using KtDbLayoutManagerBase::renameLayout;
    /// Renames the layout to the default name with number 1 ("Layout1").
    Tavo::ErrorStatus updateLayoutName(KtDbObjectId layoutId) override;
    /// A new heap string (free with _pvStrdupFree) holding a copy name of name that no layout has
    /// yet: "Layout1" gives "Layout1 (2)", "Plan(7)" gives "Plan(8)". Null for a null name.
    virtual wchar_t *getLayoutNameFromOldWithDefFormat(const wchar_t *name);

    /// The current layout's name (owned by the layout) or null.
    const wchar_t *currentLayoutName() const;
    /// The current layout's id, or null.
    KtDbObjectId currentLayoutId() const;
    /// A layout name no entry of the working database's layout dictionary begins with
    /// ("Layout1", "Layout2", ...), without regard to case; null when the dictionary does not
    /// open. The text lives in one buffer, valid until the next call.
    const wchar_t *defaultName();
    /// Clones layout and its block into targetDb; the copy's id, null for a null layout or
    /// when nothing was copied. newName only reaches the reactors; tabOrder is not used.
    KtDbObjectId cloneLayout(KtDbDatabase *targetDb, KtDbLayout *layout, const wchar_t *newName,
                             int tabOrder);
    /// Inserts the layout's block of sourceDb into targetDb as "*Paper_Space". eOk.
    Tavo::ErrorStatus importLayout(KtDbObjectId layoutId, KtDbDatabase *sourceDb,
                                   KtDbDatabase *targetDb);
};

/// The process's layout manager (TavoLayoutManager::getInstance).
PVAPPBASE_EXPORT TavoLayoutManager *tavoGetLayoutManager();

/// Opens the undo record of a layout switch from oldName to newName in controller (null: the
/// current document's) and turns the database's undo recording off until EndLayoutSwitch.
/// False when the database does not record undo (then nothing changes); true otherwise.
PVAPPBASE_EXPORT bool BeginLayoutSwitch(const wchar_t *oldName, const wchar_t *newName,
                                        TavoUndoController *controller);
/// Turns undo recording back on and closes the record when started (BeginLayoutSwitch's
/// answer) is true.
PVAPPBASE_EXPORT void EndLayoutSwitch(bool started, TavoUndoController *controller);
/// Replays a layout-switch record (two names read from filer): writes the same record again
/// for the opposite replay and makes the old layout current.
PVAPPBASE_EXPORT void SwitchLayoutUndoHandler(TavoUndoController *controller,
                                              TavoDwgUndoFiler *filer);
/// The same, making the new layout current.
PVAPPBASE_EXPORT void SwitchLayoutRedoHandler(TavoUndoController *controller,
                                              TavoDwgUndoFiler *filer);
