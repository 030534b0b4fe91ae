#pragma once

// Process-wide events about whole databases: the event interface, its implementation with one
// fire_ operation per event, the event reactor and the editor reactor.

#include "KtArray.h"
#include "KtDbObjectId.h"
#include "KtRxObject.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbDatabase;
class KtDbIdMapping;
class KtGeMatrix3d;
class KtGePoint3d;
class KtRxEventReactor;

/// Hears the events of whole databases. Every notification does nothing here.
class PVDATABASE_EXPORT KtRxEventReactor : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtRxEventReactor)
public:
    KtRxEventReactor() = default;
    ~KtRxEventReactor() override;

    virtual void dwgFileOpened(KtDbDatabase *db, const wchar_t *fileName);
    virtual void initialDwgFileOpenComplete(KtDbDatabase *db);
    virtual void databaseConstructed(KtDbDatabase *db);
    virtual void databaseToBeDestroyed(KtDbDatabase *db);
    virtual void beginSave(KtDbDatabase *db, const wchar_t *intendedName);
    virtual void saveComplete(KtDbDatabase *db, const wchar_t *actualName);
    virtual void abortSave(KtDbDatabase *db);
    virtual void beginDxfIn(KtDbDatabase *db);
    virtual void abortDxfIn(KtDbDatabase *db);
    virtual void dxfInComplete(KtDbDatabase *db);
    virtual void beginDxfOut(KtDbDatabase *db);
    virtual void abortDxfOut(KtDbDatabase *db);
    virtual void dxfOutComplete(KtDbDatabase *db);
    virtual void beginInsert(KtDbDatabase *to, const wchar_t *blockName, KtDbDatabase *from);
    virtual void beginInsert(KtDbDatabase *to, const KtGeMatrix3d &xform, KtDbDatabase *from);
    virtual void otherInsert(KtDbDatabase *to, KtDbIdMapping &idMap, KtDbDatabase *from);
    virtual void abortInsert(KtDbDatabase *to);
    virtual void endInsert(KtDbDatabase *to);
    virtual void wblockNotice(KtDbDatabase *db);
    virtual void beginWblock(KtDbDatabase *to, KtDbDatabase *from, const KtGePoint3d *&basePoint);
    virtual void beginWblock(KtDbDatabase *to, KtDbDatabase *from, KtDbObjectId blockId);
    virtual void beginWblock(KtDbDatabase *to, KtDbDatabase *from);
    virtual void otherWblock(KtDbDatabase *to, KtDbIdMapping &idMap, KtDbDatabase *from);
    virtual void abortWblock(KtDbDatabase *to);
    virtual void endWblock(KtDbDatabase *to);
    virtual void beginWblockObjects(KtDbDatabase *from, KtDbIdMapping &idMap);
    virtual void beginDeepClone(KtDbDatabase *to, KtDbIdMapping &idMap);
    virtual void beginDeepCloneXlation(KtDbIdMapping &idMap, Tavo::ErrorStatus *status);
    virtual void abortDeepClone(KtDbIdMapping &idMap);
    virtual void endDeepClone(KtDbIdMapping &idMap);
    virtual void partialOpenNotice(KtDbDatabase *db);
    virtual void beginAttach(KtDbDatabase *to, const wchar_t *fileName, KtDbDatabase *from);
    virtual void otherAttach(KtDbDatabase *to, KtDbDatabase *from);
    virtual void abortAttach(KtDbDatabase *to);
    virtual void endAttach(KtDbDatabase *to);
    virtual void redirected(KtDbObjectId newId, KtDbObjectId oldId);
    virtual void comandeered(KtDbDatabase *db, KtDbObjectId id, KtDbDatabase *from);
    virtual void beginRestore(KtDbDatabase *to, const wchar_t *blockName, KtDbDatabase *from);
    virtual void abortRestore(KtDbDatabase *to);
    virtual void endRestore(KtDbDatabase *to);
    virtual void xrefSubCommandStart(KtDbDatabase *db, int subcommand,
                                     const KtArray<KtDbObjectId> &ids,
                                     const KtArray<const wchar_t *> &names,
                                     const KtArray<const wchar_t *> &paths, bool &veto);
    virtual void xrefSubCommandAborted(KtDbDatabase *db, int subcommand,
                                       const KtArray<KtDbObjectId> &ids,
                                       const KtArray<const wchar_t *> &names,
                                       const KtArray<const wchar_t *> &paths);
    virtual void preXrefLockFile(KtDbDatabase *db, KtDbObjectId id);
};

/// Adds the notifications of the command editor; the application fires them. Every
/// notification does nothing here.
class PVDATABASE_EXPORT KtEditorReactor : public KtRxEventReactor
{
    KTRX_DECLARE_CLASS(KtEditorReactor)
public:
    KtEditorReactor() = default;
    ~KtEditorReactor() override;

    using KtRxEventReactor::preXrefLockFile;
    using KtRxEventReactor::xrefSubCommandStart;

    virtual void unknownCommand(const wchar_t *cmdName, KtArray<void *> *al);
    virtual void commandWillStart(const wchar_t *cmdName);
    virtual void commandEnded(const wchar_t *cmdName);
    virtual void commandCancelled(const wchar_t *cmdName);
    virtual void commandFailed(const wchar_t *cmdName);
    virtual void lispWillStart(const wchar_t *expression);
    virtual void lispEnded();
    virtual void lispCancelled();
    virtual void beginClose(KtDbDatabase *db);
    virtual void beginDwgOpen(const wchar_t *fileName);
    virtual void endDwgOpen(const wchar_t *fileName, KtDbDatabase *db);
    virtual void sysVarChanged(const wchar_t *varName, bool success);
    virtual void sysVarWillChange(const wchar_t *varName);
    virtual void xrefSubcommandBindItem(KtDbDatabase *db, int activity, KtDbObjectId blockId);
    virtual void xrefSubcommandAttachItem(KtDbDatabase *db, int activity, const wchar_t *path);
    virtual void xrefSubcommandOverlayItem(KtDbDatabase *db, int activity, const wchar_t *path);
    virtual void xrefSubcommandDetachItem(KtDbDatabase *db, int activity, KtDbObjectId blockId);
    virtual void xrefSubcommandPathItem(int activity, KtDbObjectId blockId, const wchar_t *path);
    virtual void xrefSubcommandReloadItem(KtDbDatabase *db, int activity, KtDbObjectId blockId);
    virtual void xrefSubcommandUnloadItem(KtDbDatabase *db, int activity, KtDbObjectId blockId);
    virtual void undoSubcommandAuto(int activity, bool state);
    virtual void undoSubcommandControl(int activity, int option);
    virtual void undoSubcommandBegin(int activity);
    virtual void undoSubcommandEnd(int activity);
    virtual void undoSubcommandMark(int activity);
    virtual void undoSubcommandBack(int activity);
    virtual void undoSubcommandNumber(int activity, int number);
    virtual void pickfirstModified();
    virtual void layoutSwitched(const wchar_t *layoutName);
    virtual void docFrameMovedOrResized(long hwndDocFrame, bool moved);
    virtual void mainFrameMovedOrResized(long hwndMainFrame, bool moved);
    virtual void beginDoubleClick(const KtGePoint3d &clickPoint);
    virtual void beginRightClick(const KtGePoint3d &clickPoint);
    virtual void toolbarBitmapSizeWillChange(bool large);
    virtual void toolbarBitmapSizeChanged(bool large);
    virtual void objectsLazyLoaded(const KtArray<KtDbObjectId> &ids);
    virtual void beginQuit();
    virtual void quitAborted();
    virtual void quitWillStart();
    virtual void modelessOperationWillStart(const wchar_t *contextStr);
    virtual void modelessOperationEnded(const wchar_t *contextStr);
    virtual void cmdIUnkModified(const wchar_t *strCommand);
    virtual void xrefSubCommandStart(int subcommand, const KtArray<KtDbObjectId> &ids,
                                     const KtArray<const wchar_t *> &names,
                                     const KtArray<const wchar_t *> &paths, bool &veto);
    virtual void preXrefLockFile(KtDbObjectId id);
    virtual void viewChanged();

    /// eNotApplicable unless the application armed the veto around this notification;
    /// otherwise marks it vetoed and answers eOk.
    Tavo::ErrorStatus veto();

    /// The application arms the veto before a notification that may be vetoed...
    void activateVeto() { m_veto = 1; }

    /// ...and reads and clears it afterwards.
    bool isVetoed()
    {
        const bool vetoed = (m_veto & 2) != 0;
        m_veto = 0;
        return vetoed;
    }

    /// The veto byte itself (bit 0 allowed, bit 1 vetoed), for the event objects that arm and
    /// read it around their own notifications.
    unsigned char vetoState() const { return m_veto; }

    void setVetoState(unsigned char state) { m_veto = state; }

private:
    unsigned char m_veto = 0;
};

/// The event object: the application supplies the reactor list.
class PVDATABASE_EXPORT KtRxEvent : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtRxEvent)
public:
    ~KtRxEvent() override;

    virtual void addReactor(KtRxEventReactor *reactor) = 0;
    virtual void removeReactor(KtRxEventReactor *reactor) = 0;
};

/// The library's side of the event object: one fire_ operation per event, each reaching the
/// reactors the application lists in getRxEventReactorRef.
class PVDATABASE_EXPORT KtDbEventImp : public KtRxEvent
{
public:
    /// Veto state bits of a begin-save.
    enum { kVetoArmed = 1, kVetoed = 2 };

    ~KtDbEventImp() override;

    /// Fills reactors with the reactors the events shall reach.
    virtual void getRxEventReactorRef(KtArray<KtRxEventReactor *> &reactors) = 0;

    virtual void fire_initialDwgFileOpenComplete(KtDbDatabase *db);
    virtual void fire_dwgFileOpened(KtDbDatabase *db, const wchar_t *fileName);
    virtual void fire_databaseConstructed(KtDbDatabase *db);
    virtual void fire_databaseToBeDestroyed(KtDbDatabase *db);
    /// eVetoed when a reactor vetoed; every reactor told so far then hears abortSave.
    virtual Tavo::ErrorStatus fire_beginSave(KtDbDatabase *db, const wchar_t *intendedName);
    virtual void fire_saveComplete(KtDbDatabase *db, const wchar_t *actualName);
    virtual void fire_abortSave(KtDbDatabase *db);
    virtual void fire_beginDeepClone(KtDbDatabase *to, KtDbIdMapping &idMap);
    virtual void fire_beginDeepCloneXlation(KtDbIdMapping &idMap, Tavo::ErrorStatus *status);
    virtual void fire_abortDeepClone(KtDbIdMapping &idMap);
    virtual void fire_endDeepClone(KtDbIdMapping &idMap);
    virtual void fire_wblockNotice(KtDbDatabase *db);
    virtual void fire_beginWblock(KtDbDatabase *to, KtDbDatabase *from,
                                  const KtGePoint3d *&basePoint);
    virtual void fire_beginWblock(KtDbDatabase *to, KtDbDatabase *from, KtDbObjectId blockId);
    virtual void fire_beginWblock(KtDbDatabase *to, KtDbDatabase *from);
    virtual void fire_otherWblock(KtDbDatabase *to, KtDbIdMapping &idMap, KtDbDatabase *from);
    virtual void fire_abortWblock(KtDbDatabase *to);
    virtual void fire_endWblock(KtDbDatabase *to);
    virtual void fire_beginInsert(KtDbDatabase *to, const wchar_t *blockName, KtDbDatabase *from);
    virtual void fire_beginInsert(KtDbDatabase *to, const KtGeMatrix3d &xform, KtDbDatabase *from);
    virtual void fire_otherInsert(KtDbDatabase *to, KtDbIdMapping &idMap, KtDbDatabase *from);
    virtual void fire_abortInsert(KtDbDatabase *to);
    virtual void fire_endInsert(KtDbDatabase *to);
    virtual void fire_beginWblockObjects(KtDbDatabase *from, KtDbIdMapping &idMap);

    /// The begin-save veto state (kVetoArmed, kVetoed). The library arms, tests and clears it;
    /// the application's event object sets kVetoed when one of its reactors vetoes.
    int beginSaveVetoState() const { return m_beginSaveVeto; }

    void setBeginSaveVetoState(int state) { m_beginSaveVeto = state; }

private:
    int m_beginSaveVeto = 0;
};

/// The event object registered as "KtRxEvent" in the system registry when it is a KtDbEventImp,
/// else null; events are skipped without one.
PVDATABASE_EXPORT KtDbEventImp *ktdbEventImp();

/// Fires initialDwgFileOpenComplete for db; eOk.
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbSendInitialDwgFileOpenComplete(KtDbDatabase *db);
