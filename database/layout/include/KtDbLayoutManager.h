// The database side of layout management: creating, copying, renaming, deleting and activating
// the layouts of the working database, the reactors told of each change, and look-ups of
// layouts by name and id.
#pragma once

#include "KtDbObjectId.h"
#include "KtRxObject.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <cstdint>
#include <vector>

class KtDbDatabase;
class KtDbLayout;

/// Told before and after each change the layout manager makes. Every operation does nothing
/// here; a reactor overrides what it wants to hear.
class PVDATABASE_EXPORT KtDbLayoutManagerReactor : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtDbLayoutManagerReactor)

public:
    KtDbLayoutManagerReactor();
    ~KtDbLayoutManagerReactor() override;

    virtual void layoutCreated(const wchar_t *name, const KtDbObjectId &id);
    virtual void layoutToBeRemoved(const wchar_t *name, const KtDbObjectId &id);
    virtual void layoutRemoved(const wchar_t *name, const KtDbObjectId &id);
    virtual void abortLayoutRemoved(const wchar_t *name, const KtDbObjectId &id);
    virtual void layoutToBeCopied(const wchar_t *name, const KtDbObjectId &id);
    virtual void layoutCopied(const wchar_t *oldName, const KtDbObjectId &oldId,
                              const wchar_t *newName, const KtDbObjectId &newId);
    virtual void abortLayoutCopied(const wchar_t *name, const KtDbObjectId &id);
    virtual void layoutToBeRenamed(const wchar_t *oldName, const wchar_t *newName,
                                   const KtDbObjectId &id);
    virtual void layoutRenamed(const wchar_t *oldName, const wchar_t *newName,
                               const KtDbObjectId &id);
    virtual void abortLayoutRename(const wchar_t *oldName, const wchar_t *newName,
                                   const KtDbObjectId &id);
    virtual void layoutSwitched(const wchar_t *name, const KtDbObjectId &id);
    virtual void plotStyleTableChanged(const wchar_t *name, const KtDbObjectId &id);
    virtual void layoutsReordered();
};

/// Works on the layouts of the working database (or of a database given to an operation). The
/// application derives its own manager from this class. Reactors stay their owners'.
class PVDATABASE_EXPORT KtDbLayoutManagerBase : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtDbLayoutManagerBase)

public:
    /// The longest layout name, in characters.
    static constexpr int kMaxLayoutNameLength = 255;
    /// An operation that adds a layout refuses when the database holds more than this many.
    static constexpr int kMaxLayoutCount = 255;

    KtDbLayoutManagerBase();
    ~KtDbLayoutManagerBase() override;
    KtDbLayoutManagerBase(const KtDbLayoutManagerBase &) = delete;
    KtDbLayoutManagerBase &operator=(const KtDbLayoutManagerBase &) = delete;

    /// Makes the named layout current. eNoDatabase without a working database; eSetFailed when
    /// the layout, its block or the current layout is not found.
    virtual Tavo::ErrorStatus setCurrentLayout(const wchar_t *name);
    /// setCurrentLayout with the layout's name; the open status when it does not open.
    virtual Tavo::ErrorStatus setCurrentLayoutId(KtDbObjectId layoutId);
    /// The name of the layout of the current block (allowModel) or of the paper-space block; an
    /// empty text when that block is no layout block; null when nothing opens. The text points
    /// into the layout.
    virtual const wchar_t *findActiveLayout(bool allowModel);
    /// The model-space block when TILEMODE is on, else the paper-space block, of the working
    /// database; null without one.
    virtual KtDbObjectId getActiveLayoutBTRId();
    /// The named layout of the working database, open for read (or write); null when missing
    /// or it does not open. The caller closes it.
    virtual KtDbLayout *findLayoutNamed(const wchar_t *name, bool forWrite = false);
    /// Copies the layout sourceName (with its block) as newName.
    virtual Tavo::ErrorStatus copyLayout(const wchar_t *sourceName, const wchar_t *newName);
    /// Erases the named layout and its block, activating another one first when it is current.
    virtual Tavo::ErrorStatus deleteLayout(const wchar_t *name);
    /// A new layout with a new "*Paper_Space" block in database (the working one when null).
    virtual Tavo::ErrorStatus createLayout(const wchar_t *name, KtDbObjectId &layoutId,
                                           KtDbObjectId &blockId, KtDbDatabase *db = nullptr);
    virtual Tavo::ErrorStatus renameLayout(const wchar_t *oldName, const wchar_t *newName);
    /// Clones layout (open; closed on every path) and its block as newName at tabOrder (0 keeps
    /// the source's).
    virtual Tavo::ErrorStatus cloneLayout(KtDbLayout *layout, const wchar_t *newName,
                                          int tabOrder = 0);
    /// The viewport that uses clipId as its non-rectangular clip boundary; null when none.
    virtual KtDbObjectId getNonRectVPIdFromClipId(KtDbObjectId clipId);
    /// Whether the viewport of that number is clipped by an entity on a layer that is not
    /// frozen (see the source for the answers when something is missing).
    virtual bool isVpnumClipped(int number);
    /// The number of layouts of db (the working database when null); 0 without a database.
    virtual int countLayouts(KtDbDatabase *db = nullptr);
    /// Null and a reactor already listed are ignored.
    virtual void addReactor(KtDbLayoutManagerReactor *reactor);
    virtual void removeReactor(KtDbLayoutManagerReactor *reactor);
    /// Sets updateName to false and answers KtDbLayoutUtil::candidateActivateLayout.
    virtual Tavo::ErrorStatus candidateActivateLayout(KtDbObjectId &layoutId, bool &updateName,
                                                      KtDbDatabase *db,
                                                      const KtDbObjectId *excludedId = nullptr);
    /// Renames by the layout's present name; eRenameDoesNotExist when it does not open.
    virtual Tavo::ErrorStatus renameLayout(KtDbObjectId layoutId, const wchar_t *newName);
    /// eOk; the application's manager refreshes its tabs here.
    virtual Tavo::ErrorStatus updateLayoutName(KtDbObjectId layoutId);

    /// The active layout block of db; null without one.
    KtDbObjectId getActiveLayoutBTRId(KtDbDatabase *db);
    Tavo::ErrorStatus deepCloneLayoutAndBTR(KtDbLayout *layout, const wchar_t *newName,
                                            int tabOrder);
    /// Makes the layout block blockId the paper space of db, keeping the state of the layout
    /// being left.
    Tavo::ErrorStatus exchangeLayout(KtDbDatabase *db, KtDbObjectId blockId);
    /// Turns each viewport of the current VX table on or off as its record says.
    Tavo::ErrorStatus saveCurrentVpsStatus(KtDbDatabase *db);
    /// Copies the paper-space variables and the active viewport into the paper-space layout.
    Tavo::ErrorStatus saveCurrentLayoutStatus(KtDbDatabase *db);

    void sendLayoutCreated(const wchar_t *name, const KtDbObjectId &id);
    void sendLayoutToBeRemoved(const wchar_t *name, const KtDbObjectId &id);
    void sendLayoutRemoved(const wchar_t *name, const KtDbObjectId &id);
    void sendAbortLayoutRemove(const wchar_t *name, const KtDbObjectId &id);
    void sendLayoutToBeCopied(const wchar_t *name, const KtDbObjectId &id);
    void sendLayoutCopied(const wchar_t *oldName, const KtDbObjectId &oldId, const wchar_t *newName,
                          const KtDbObjectId &newId);
    void sendAbortLayoutCopy(const wchar_t *name, const KtDbObjectId &id);
    void sendLayoutToBeRename(const wchar_t *oldName, const wchar_t *newName,
                              const KtDbObjectId &id);
    void sendLayoutRenamed(const wchar_t *oldName, const wchar_t *newName, const KtDbObjectId &id);
    void sendAbortLayoutRename(const wchar_t *oldName, const wchar_t *newName,
                               const KtDbObjectId &id);
    void sendLayoutSwitched(const wchar_t *name, const KtDbObjectId &id);
    void sendPlotStyleTblChanged(const wchar_t *name, const KtDbObjectId &id);
    void sendLayoutsReordered();

private:
    template <typename Call> void notifyAll(Call call);

    std::vector<KtRxObject *> *m_pReactors = nullptr;
};

/// The layout manager the host hands out (KtDbHostApplicationServices::layoutManager); the
/// application derives its own from it.
class PVDATABASE_EXPORT KtDbLayoutManager : public KtDbLayoutManagerBase
{
public:
    KtDbLayoutManager();
    ~KtDbLayoutManager() override;
};

/// Look-ups of layouts by name and id.
class PVDATABASE_EXPORT KtDbLayoutUtil
{
public:
    /// A new copy of the layout's name (free it with delete[]); the open status on failure.
    static Tavo::ErrorStatus layoutName(wchar_t *&name, const KtDbObjectId &layoutId,
                                        KtDbDatabase *db);
    /// The layout dictionary entry of name (the look-up status); eNoDatabase without db; eOk
    /// and a null id when the dictionary does not open.
    static Tavo::ErrorStatus layoutId(KtDbObjectId &layoutId, const wchar_t *name,
                                      KtDbDatabase *db);
    /// The block of the named layout; the look-up or open status on failure.
    static Tavo::ErrorStatus layoutBTRId(KtDbObjectId &blockId, const wchar_t *name,
                                         KtDbDatabase *db);
    /// Both; without blockId only the look-up is made and layoutId is not written.
    static Tavo::ErrorStatus layoutAndBTRId(KtDbObjectId *layoutId, KtDbObjectId *blockId,
                                            const wchar_t *name, KtDbDatabase *db);
    /// The current block (model space when TILEMODE is on, paper space otherwise) and its
    /// layout; the open status on failure.
    static Tavo::ErrorStatus currentLayoutAndBTRId(KtDbObjectId *layoutId, KtDbObjectId *blockId,
                                                   KtDbDatabase *db);
    /// The last layout in dictionary order that is neither the model layout, nor excludedId
    /// (the current layout when null), nor erased. eNullObjectId when there is none.
    static Tavo::ErrorStatus candidateActivateLayout(KtDbObjectId &layoutId, KtDbDatabase *db,
                                                     const KtDbObjectId *excludedId = nullptr);
};

/// The database of the host application services; null without services.
PVDATABASE_EXPORT KtDbDatabase *ktdbWorkingDatabase();
/// The model-space and current paper-space blocks of db; null ids when the block table does not
/// open.
PVDATABASE_EXPORT void ktdbLayoutSpaceBlocks(KtDbDatabase *db, KtDbObjectId &modelSpace,
                                             KtDbObjectId &paperSpace);
/// eNotImplementedYet: layouts need no setup.
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbDoSetupForLayouts(KtDbDatabase *db, std::uintptr_t &token);
/// eNotImplementedYet.
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbClearSetupForLayouts(std::uintptr_t token);
