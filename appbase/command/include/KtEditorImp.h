// The editor: the single broadcaster of editor events, the reactor classes that hear them, the
// input point filter and UI context interfaces modules implement, and the free notification
// functions the rest of the application calls.
#pragma once

#include "KtArray.h"
#include "KtDbFullSubentPath.h"
#include "KtDbObjectId.h"
#include "KtRxEvent.h"
#include "PvAppBaseExport.h"
#include "TavoErrorStatus.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class KtDbDatabase;
class KtDbIdMapping;
class KtApDocument;
class KtDbCustomOsnapMode;
class KtGeCurve3d;
class KtGiViewportDraw;
class KtGeMatrix3d;
class KtGePoint3d;
class KtRxClass;

/// The public editor, published in the system registry as "KtEditor" and "KtRxEvent". Plug-in
/// modules register their editor reactors with it. It is a database event object as well, so
/// that the database library fires its database events through the same registry entry.
class PVAPPBASE_EXPORT KtEditor : public KtDbEventImp
{
    KTRX_DECLARE_CLASS(KtEditor)
public:
    ~KtEditor() override;

    /// Registers reactor once; the editor never deletes a reactor.
    void addReactor(KtRxEventReactor *reactor) override = 0;
    /// Unregisters reactor; an unknown reactor changes nothing.
    void removeReactor(KtRxEventReactor *reactor) override = 0;
};

/// An editor reactor with the notifications of closing a document, switching layouts and
/// resizing a drawing view. Every notification does nothing here.
class PVAPPBASE_EXPORT KtEditorReactor2 : public KtEditorReactor
{
    KTRX_DECLARE_CLASS(KtEditorReactor2)
public:
    KtEditorReactor2() = default;
    ~KtEditorReactor2() override;

    /// The document of db is about to close; may be vetoed.
    virtual void beginDocClose(KtDbDatabase *db);
    /// An earlier reactor's beginDocClose was answered by a later reactor's veto.
    virtual void docCloseAborted(KtDbDatabase *db);
    /// Follows beginClose for the same database.
    virtual void docCloseWillStart(KtDbDatabase *db);
    virtual void layoutToBeSwitched(const wchar_t *oldLayoutName, const wchar_t *newLayoutName);
    virtual void dwgViewResized(std::int64_t hwndDwgView);
};

/// A module's filter of the points the input point manager hands on. The manager keeps one
/// current filter.
class PVAPPBASE_EXPORT KtEdInputPointFilter : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtEdInputPointFilter)
public:
    ~KtEdInputPointFilter() override;

    /// Called by the input point manager for each input point, before the monitors. The filter
    /// may replace the point (changedPoint, newPoint in world coordinates), the tooltip
    /// (changedTooltip, newTooltip: null empties it; the text needs to stay valid only until the
    /// call returns), whether the snap glyph shows, and ask for the point again (retry). The
    /// answer is not used.
    virtual Tavo::ErrorStatus processInputPoint(
            bool &changedPoint, KtGePoint3d &newPoint, bool &showSnapGlyph, bool &changedTooltip,
            const wchar_t *&newTooltip, bool &retry, KtGiViewportDraw *drawContext,
            KtApDocument *document, bool pointComputed, int history, const KtGePoint3d &lastPoint,
            const KtGePoint3d &rawPoint, const KtGePoint3d &grippedPoint,
            const KtGePoint3d &cartesianSnappedPoint, const KtGePoint3d &osnappedPoint,
            unsigned osnapMask, const KtArray<KtDbCustomOsnapMode *> &customOsnapModes,
            unsigned osnapOverrides, const KtArray<KtDbCustomOsnapMode *> &customOsnapOverrides,
            const KtArray<KtDbObjectId> &apertureEntities,
            const KtArray<KtArray<KtDbObjectId>> &nestedApertureEntities,
            const KtArray<std::int64_t> &apertureGsMarkers,
            const KtArray<KtDbObjectId> &keyPointEntities,
            const KtArray<KtArray<KtDbObjectId>> &nestedKeyPointEntities,
            const KtArray<std::int64_t> &keyPointGsMarkers,
            const KtArray<KtGeCurve3d *> &alignmentPaths, const KtGePoint3d &computedPoint,
            const wchar_t *tooltip) = 0;
    /// Asked by the manager when filter (this one) is revoked: the answer becomes the current
    /// filter unless it is the revoked filter itself, in which case no filter remains. The
    /// default answers filter.
    virtual KtEdInputPointFilter *revokeInputFilter(KtEdInputPointFilter *filter);
};

/// A module's context for context menus; the application stores UI contexts (with commands and
/// as keys of the default context menus) and never calls them.
class PVAPPBASE_EXPORT KtEdUIContext : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtEdUIContext)
public:
    ~KtEdUIContext() override;

    /// The menu for objects of cls; null when the context has none.
    virtual void *getMenuContext(const KtRxClass *cls, const KtDbObjectIdArray &ids) = 0;
    /// As above for sub-entities; null here.
    virtual void *getMenuContext(const KtRxClass *cls, const KtDbObjectIdArray &ids,
                                 const KtArray<KtDbFullSubentPath> &subentPaths);
    /// The user chose the menu item cmdId.
    virtual void onCommand(unsigned int cmdId) = 0;
    /// Does nothing here.
    virtual void OnUpdateMenu();
};

/// The editor's implementation: the reactor list, the default context menus and the flag that
/// lets documents be operated on. Every fire_ operation reaches the registered reactors in
/// array order; database events reach the plain event reactors first, through the base.
/// Reactor exceptions never leave a fire_ operation.
class PVAPPBASE_EXPORT KtEditorImp : public KtEditor
{
    KTRX_DECLARE_CLASS(KtEditorImp)
public:
    KtEditorImp();
    KtEditorImp(const KtEditorImp &) = delete;
    KtEditorImp &operator=(const KtEditorImp &) = delete;
    /// Frees the reactor array (not the reactors) and the context menus (not their menu
    /// handles); clears the editor of the process when it is this one.
    ~KtEditorImp() override;

    /// The editor of the process, or null before the editor module made it and after it is
    /// gone.
    static KtEditorImp *getKtEditorObj();
    /// Makes editor (or null) the editor of the process.
    static void setKtEditorObj(KtEditorImp *editor);

    /// The array is searched from its last slot: a reactor already present changes nothing;
    /// otherwise it takes the highest empty slot, or is appended. A null reactor is ignored.
    void addReactor(KtRxEventReactor *reactor) override;
    /// Empties the first slot holding reactor; the array does not shrink.
    void removeReactor(KtRxEventReactor *reactor) override;
    /// Appends every registered reactor that is not an editor reactor.
    void getRxEventReactorRef(KtArray<KtRxEventReactor *> &reactors) override;

    void fire_initialDwgFileOpenComplete(KtDbDatabase *db) override;
    void fire_dwgFileOpened(KtDbDatabase *db, const wchar_t *fileName) override;
    void fire_databaseConstructed(KtDbDatabase *db) override;
    void fire_databaseToBeDestroyed(KtDbDatabase *db) override;
    /// The base's answer when it is not eOk; eVetoed when an editor reactor vetoed (the plain
    /// event reactors and the editor reactors up to the vetoing one then hear abortSave);
    /// else eOk.
    Tavo::ErrorStatus fire_beginSave(KtDbDatabase *db, const wchar_t *intendedName) override;
    void fire_saveComplete(KtDbDatabase *db, const wchar_t *actualName) override;
    void fire_abortSave(KtDbDatabase *db) override;
    void fire_beginDeepClone(KtDbDatabase *to, KtDbIdMapping &idMap) override;
    void fire_beginDeepCloneXlation(KtDbIdMapping &idMap, Tavo::ErrorStatus *status) override;
    void fire_abortDeepClone(KtDbIdMapping &idMap) override;
    void fire_endDeepClone(KtDbIdMapping &idMap) override;
    void fire_wblockNotice(KtDbDatabase *db) override;
    void fire_beginWblock(KtDbDatabase *to, KtDbDatabase *from,
                          const KtGePoint3d *&basePoint) override;
    void fire_beginWblock(KtDbDatabase *to, KtDbDatabase *from, KtDbObjectId blockId) override;
    void fire_beginWblock(KtDbDatabase *to, KtDbDatabase *from) override;
    void fire_otherWblock(KtDbDatabase *to, KtDbIdMapping &idMap, KtDbDatabase *from) override;
    void fire_abortWblock(KtDbDatabase *to) override;
    void fire_endWblock(KtDbDatabase *to) override;
    // The insert events reach the plain event reactors only, through the base.
    using KtDbEventImp::fire_abortInsert;
    using KtDbEventImp::fire_beginInsert;
    using KtDbEventImp::fire_endInsert;
    using KtDbEventImp::fire_otherInsert;
    void fire_beginWblockObjects(KtDbDatabase *from, KtDbIdMapping &idMap) override;

    virtual void fire_commandWillStart(const wchar_t *cmdName);
    virtual void fire_commandEnded(const wchar_t *cmdName);
    virtual void fire_commandCancelled(const wchar_t *cmdName);
    virtual void fire_commandFailed(const wchar_t *cmdName);
    virtual void fire_lispWillStart(const wchar_t *expression);
    virtual void fire_lispEnded();
    virtual void fire_lispCancelled();
    virtual void fire_modelessOperationWillStart(const wchar_t *contextStr);
    virtual void fire_modelessOperationEnded(const wchar_t *contextStr);
    virtual void fire_pickfirstModified();
    virtual void fire_sysVarChanged(const wchar_t *varName, bool success);
    virtual void fire_sysVarWillChange(const wchar_t *varName);
    virtual void fire_quitWillStart();
    /// The xref item events may be vetoed only for the activity codes 0 and 2: eVetoed when a
    /// reactor vetoed (the later ones are not told), else eOk.
    virtual Tavo::ErrorStatus fire_xrefSubcommandAttachItem(KtDbDatabase *db, int activity,
                                                            const wchar_t *path);
    virtual Tavo::ErrorStatus fire_xrefSubcommandOverlayItem(KtDbDatabase *db, int activity,
                                                             const wchar_t *path);
    virtual Tavo::ErrorStatus fire_xrefSubcommandDetachItem(KtDbDatabase *db, int activity,
                                                            KtDbObjectId blockId);
    virtual Tavo::ErrorStatus fire_xrefSubcommandBindItem(KtDbDatabase *db, int activity,
                                                          KtDbObjectId blockId);
    virtual Tavo::ErrorStatus fire_xrefSubcommandPathItem(int activity, KtDbObjectId blockId,
                                                          const wchar_t *newPath);
    virtual Tavo::ErrorStatus fire_xrefSubcommandReloadItem(KtDbDatabase *db, int activity,
                                                            KtDbObjectId blockId);
    virtual Tavo::ErrorStatus fire_xrefSubcommandUnloadItem(KtDbDatabase *db, int activity,
                                                            KtDbObjectId blockId);
    /// Tells nobody; eOk.
    virtual Tavo::ErrorStatus fire_xrefSubCommandStart(int subcommand,
                                                       const KtArray<KtDbObjectId> &ids,
                                                       const KtArray<const wchar_t *> &names,
                                                       const KtArray<const wchar_t *> &paths);
    virtual void fire_beginAttach(KtDbDatabase *to, const wchar_t *fileName, KtDbDatabase *from);
    virtual void fire_otherAttach(KtDbDatabase *to, KtDbDatabase *from);
    virtual void fire_abortAttach(KtDbDatabase *to);
    virtual void fire_endAttach(KtDbDatabase *to);
    virtual void fire_redirected(KtDbObjectId newId, KtDbObjectId oldId);
    virtual void fire_comandeered(KtDbDatabase *db, KtDbObjectId id, KtDbDatabase *from);
    /// Reaches KtEditorReactor2 reactors only.
    virtual void fire_layoutToBeSwitched(const wchar_t *oldLayoutName,
                                         const wchar_t *newLayoutName);
    virtual void fire_layoutSwitched(const wchar_t *layoutName);
    virtual void fire_beginDoubleClick(const KtGePoint3d &clickPoint);
    /// fileName is a buffer the reactors may see changed by an earlier one.
    virtual void fire_beginDwgOpen(wchar_t *fileName);
    virtual void fire_endDwgOpen(const wchar_t *fileName, KtDbDatabase *db);

    /// Each editor reactor hears beginClose and, when it is a KtEditorReactor2, docCloseWillStart
    /// right after it.
    void fire_beginClose(KtDbDatabase *db);
    /// eVetoed when a reactor vetoed (the reactors before it then hear quitAborted, the later
    /// ones nothing), else eOk.
    Tavo::ErrorStatus fire_beginQuit();
    /// beginDocClose to the KtEditorReactor2 reactors: eVetoed when one vetoed (the ones before
    /// it then hear docCloseAborted), else eOk.
    Tavo::ErrorStatus fire_beginDocCloseOrAbort(KtDbDatabase *db);

    /// Whether the reactor has vetoed since its veto byte was last cleared.
    static bool isReactorVetoed(const KtEditorReactor *reactor);
    /// Allows (or forbids) the reactor's veto for the next notification.
    static void setReactorVetoActivated(KtEditorReactor *reactor, bool activated);
    static void clearReactorVeto(KtEditorReactor *reactor);

    /// False while a drawing is being opened: the shell's view ignores the mouse and the
    /// system-variable notification functions fire nothing.
    bool canOperateDoc() const { return m_canOperateDoc; }

    void setCanOperateDoc(bool canOperate) { m_canOperateDoc = canOperate; }

    /// Keeps menu (and a copy of appName) as the default context menu of context: false when
    /// either pointer is null or some context already has menu; true otherwise, also when
    /// context already has a menu (which stays).
    bool addDefaultContextMenu(KtEdUIContext *context, void *menu, const wchar_t *appName);
    /// Forgets the default context menu of context; false when it has none.
    bool removeDefaultContextMenu(KtEdUIContext *context);
    /// The default context menu of context and its application name; null when it has none.
    void *defaultContextMenu(const KtEdUIContext *context) const;
    const wchar_t *defaultContextMenuAppName(const KtEdUIContext *context) const;

    /// The reactor slots in order; removed reactors leave null slots.
    const KtArray<KtRxEventReactor *> &reactorSlots() const { return m_reactors; }

    /// The number of registered reactors (the non-null slots).
    int reactorCount() const;

private:
    struct DefaultContextMenu
    {
        void *menu = nullptr;
        std::wstring appName;
    };

    std::map<const KtEdUIContext *, std::unique_ptr<DefaultContextMenu>> m_contextMenus;
    KtArray<KtRxEventReactor *> m_reactors{0, 8};
    bool m_canOperateDoc = false;
};

/// Makes a new editor for the class system; the caller owns it.
PVAPPBASE_EXPORT KtRxObject *makeKtEditorImp();

// Notifications on the editor of the process; each does nothing when there is no editor.
PVAPPBASE_EXPORT void ktedEditorCommandWillStart(const wchar_t *cmdName);
PVAPPBASE_EXPORT void ktedEditorCommandEnded(const wchar_t *cmdName);
PVAPPBASE_EXPORT void ktedEditorCommandCancelled(const wchar_t *cmdName);
PVAPPBASE_EXPORT void ktedEditorCommandFailed(const wchar_t *cmdName);
PVAPPBASE_EXPORT void ktedEditorLispWillStart(const wchar_t *expression);
PVAPPBASE_EXPORT void ktedEditorLispEnded();
PVAPPBASE_EXPORT void ktedEditorLispCancelled();
PVAPPBASE_EXPORT void ktedEditorPickfirstModified();
/// Fires only while the editor can operate documents.
PVAPPBASE_EXPORT void ktedEditorSysVarChanged(const wchar_t *varName, bool success);
/// Fires only while the editor can operate documents.
PVAPPBASE_EXPORT void ktedEditorSysVarWillChange(const wchar_t *varName);
PVAPPBASE_EXPORT void ktedSendModelessOperationStart(const wchar_t *contextStr);
PVAPPBASE_EXPORT void ktedSendModelessOperationEnded(const wchar_t *contextStr);
