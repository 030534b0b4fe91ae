// The event object, its notifiers, the event reactor and the editor reactor.

#include "KtRxEvent.h"

#include "KtDbEventNotifier.h"
#include "KtRxDictionary.h"
#include "KtRxModuleGlobal.h"

// Tells registered reactors about saves, inserts, block writes, deep clones and the life of
// databases. Each fire method of the event object builds a notifier on the stack, which carries
// the arguments, and gives it to PvNotifier::send. The notifier's notify takes a list of the
// reactors and calls them in list order. Saving differs: it can be vetoed, and the reactors
// already told are then sent abortSave. The reactor classes have empty bodies, so a derived class
// overrides just the notifications it needs.
KTRX_DEFINE_CLASS(KtRxEvent, KtRxObject, L"AcRxEvent", L"VuRuVuvuvu", 0, 0, 0, nullptr, nullptr,
                  nullptr)
KTRX_DEFINE_CLASS(KtRxEventReactor, KtRxObject, L"AcRxEventReactor", L"VuRuVuvuvu", 0, 0, 0,
                  nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtEditorReactor, KtRxEventReactor, L"AcEditorReactor", L"AcRxEventReactor", 0, 0,
                  0, nullptr, nullptr, nullptr)

KtDbEventImp *ktdbEventImp()
{
    // The event object is looked up by name on each call and never kept here. Null comes back when
    // the registry or the entry is absent, or when the entry is of another class, so callers must
    // test the result.
    KtRxDictionary *registry = ktrxSysRegistry();
    KtRxObject *object = registry ? registry->at(L"KtRxEvent") : nullptr;
    if (!object || !KtRxEvent::cast(object))
        return nullptr;
    // The runtime class only says it is an event object; the library needs its own part of it.
    return dynamic_cast<KtDbEventImp *>(object);
}

Tavo::ErrorStatus ktdbSendInitialDwgFileOpenComplete(KtDbDatabase *db)
{
    // Without an event object there is nobody to tell, and the caller still gets eOk.
    if (KtDbEventImp *event = ktdbEventImp())
        event->fire_initialDwgFileOpenComplete(db);
    return Tavo::eOk;
}

// Notifiers.

KtArray<KtRxEventReactor *> KtDbEventNotifier::reactors() const
{
    KtArray<KtRxEventReactor *> list(0, 8);
    // A notifier without an event object yields an empty list, so the loop in notify simply does
    // not run.
    if (m_pEvent)
        m_pEvent->getRxEventReactorRef(list);
    return list;
}

void KtDbEventNotifier::notify()
{
    // The list is taken once, before the first call, so a reactor added during a callback waits
    // for the next event. One removed during a callback is still in this list and must stay alive
    // until the loop ends. Null entries are skipped.
    const KtArray<KtRxEventReactor *> list = reactors();
    for (KtRxEventReactor *reactor : list)
        if (reactor)
            fire(reactor);
}

void KtDbEventBeginSave::fire(KtRxEventReactor *reactor)
{
    // Passes on one reactor only; the handling of a veto is in notify, which needs the position of
    // the reactor in the list.
    reactor->beginSave(m_pDb, m_fileName);
}

void KtDbEventBeginSave::notify()
{
    // The result starts as eOk, so a missing event object or a list without a veto lets the save
    // go on.
    m_result = Tavo::eOk;
    if (!m_pEvent)
        return;
    // The veto state lives in the event object, not in the notifier. It is armed before the first
    // reactor is called and put back to 0 at the end.
    m_pEvent->setBeginSaveVetoState(KtDbEventImp::kVetoArmed);
    const KtArray<KtRxEventReactor *> list = reactors();
    for (int i = 0; i < list.length(); ++i) {
        if (!list[i])
            continue;
        fire(list[i]);
        // The state is tested after each single call, so that the loop knows which reactor was the
        // last one told about the save.
        if (!(m_pEvent->beginSaveVetoState() & KtDbEventImp::kVetoed))
            continue;
        // The reactors told so far, the vetoing one included, hear that the save is off. With four
        // reactors and a veto at index 2, those at 0, 1 and 2 get abortSave, and the one at 3 gets
        // neither beginSave nor abortSave.
        for (int j = 0; j <= i; ++j)
            if (list[j])
                list[j]->abortSave(m_pDb);
        m_result = Tavo::eVetoed;
        break;
    }
    // Reached with and without a veto, because the loop is left by break and not by return. A
    // return inside the loop would leave the state set for whatever comes after the save.
    m_pEvent->setBeginSaveVetoState(0);
}

// The event object.

KtRxEvent::~KtRxEvent() = default;

KtDbEventImp::~KtDbEventImp() = default;

namespace {

// The member parameter takes its type from the notifier class and not from the argument. That type
// picks the right overload when the address of beginWblock or beginInsert is passed, so a notifier
// class must match the signature it is used for.
template <class Notifier, class... Args>
void sendEventNotifier(KtDbEventImp *event, typename Notifier::Member member, Args &&...args)
{
    Notifier notifier(event, member, std::forward<Args>(args)...);
    // The notifier is a local object, so send must be done with it when it returns.
    PvNotifier::send(&notifier);
}

} // namespace

void KtDbEventImp::fire_initialDwgFileOpenComplete(KtDbDatabase *db)
{
    sendEventNotifier<KtDbEventNotifier2>(this, &KtRxEventReactor::initialDwgFileOpenComplete, db);
}

void KtDbEventImp::fire_dwgFileOpened(KtDbDatabase *db, const wchar_t *fileName)
{
    sendEventNotifier<KtDbEventNotifier1>(this, &KtRxEventReactor::dwgFileOpened, db, fileName);
}

void KtDbEventImp::fire_databaseConstructed(KtDbDatabase *db)
{
    sendEventNotifier<KtDbEventNotifier2>(this, &KtRxEventReactor::databaseConstructed, db);
}

void KtDbEventImp::fire_databaseToBeDestroyed(KtDbDatabase *db)
{
    sendEventNotifier<KtDbEventNotifier2>(this, &KtRxEventReactor::databaseToBeDestroyed, db);
}

Tavo::ErrorStatus KtDbEventImp::fire_beginSave(KtDbDatabase *db, const wchar_t *intendedName)
{
    // The notifier is built by hand here, and not through sendEventNotifier, because its result
    // has to be read after sending: eVetoed if a reactor stopped the save, otherwise eOk.
    KtDbEventBeginSave notifier(this, db, intendedName);
    PvNotifier::send(&notifier);
    return notifier.result();
}

void KtDbEventImp::fire_saveComplete(KtDbDatabase *db, const wchar_t *actualName)
{
    sendEventNotifier<KtDbEventNotifier3>(this, &KtRxEventReactor::saveComplete, db, actualName);
}

void KtDbEventImp::fire_abortSave(KtDbDatabase *db)
{
    sendEventNotifier<KtDbEventNotifier2>(this, &KtRxEventReactor::abortSave, db);
}

void KtDbEventImp::fire_beginDeepClone(KtDbDatabase *to, KtDbIdMapping &idMap)
{
    // This notifier class serves any reactor method that takes a database and an id mapping;
    // beginWblockObjects uses it too, but there the database is the source.
    sendEventNotifier<KtDbEventNotifier10>(this, &KtRxEventReactor::beginDeepClone, to, idMap);
}

void KtDbEventImp::fire_beginDeepCloneXlation(KtDbIdMapping &idMap, Tavo::ErrorStatus *status)
{
    // The status goes along as a pointer, so the reactors are given the address and not a copy of
    // the value.
    sendEventNotifier<KtDbEventNotifier11>(this, &KtRxEventReactor::beginDeepCloneXlation, idMap,
                                           status);
}

void KtDbEventImp::fire_abortDeepClone(KtDbIdMapping &idMap)
{
    sendEventNotifier<KtDbEventNotifier12>(this, &KtRxEventReactor::abortDeepClone, idMap);
}

void KtDbEventImp::fire_endDeepClone(KtDbIdMapping &idMap)
{
    sendEventNotifier<KtDbEventNotifier12>(this, &KtRxEventReactor::endDeepClone, idMap);
}

void KtDbEventImp::fire_wblockNotice(KtDbDatabase *db)
{
    sendEventNotifier<KtDbEventNotifier2>(this, &KtRxEventReactor::wblockNotice, db);
}

void KtDbEventImp::fire_beginWblock(KtDbDatabase *to, KtDbDatabase *from,
                                    const KtGePoint3d *&basePoint)
{
    // The three beginWblock events differ in their last argument: a base point here, then a block
    // id, then nothing. Notifier classes 7, 8 and 9 select the matching reactor overload.
    sendEventNotifier<KtDbEventNotifier7>(this, &KtRxEventReactor::beginWblock, to, from,
                                          basePoint);
}

void KtDbEventImp::fire_beginWblock(KtDbDatabase *to, KtDbDatabase *from, KtDbObjectId blockId)
{
    sendEventNotifier<KtDbEventNotifier8>(this, &KtRxEventReactor::beginWblock, to, from, blockId);
}

void KtDbEventImp::fire_beginWblock(KtDbDatabase *to, KtDbDatabase *from)
{
    sendEventNotifier<KtDbEventNotifier9>(this, &KtRxEventReactor::beginWblock, to, from);
}

void KtDbEventImp::fire_otherWblock(KtDbDatabase *to, KtDbIdMapping &idMap, KtDbDatabase *from)
{
    sendEventNotifier<KtDbEventNotifier6>(this, &KtRxEventReactor::otherWblock, to, idMap, from);
}

void KtDbEventImp::fire_abortWblock(KtDbDatabase *to)
{
    sendEventNotifier<KtDbEventNotifier2>(this, &KtRxEventReactor::abortWblock, to);
}

void KtDbEventImp::fire_endWblock(KtDbDatabase *to)
{
    sendEventNotifier<KtDbEventNotifier2>(this, &KtRxEventReactor::endWblock, to);
}

void KtDbEventImp::fire_beginInsert(KtDbDatabase *to, const wchar_t *blockName, KtDbDatabase *from)
{
    // Notifier class 4 selects the beginInsert overload with a block name; class 5, in the next
    // method, selects the one with a matrix.
    sendEventNotifier<KtDbEventNotifier4>(this, &KtRxEventReactor::beginInsert, to, blockName,
                                          from);
}

void KtDbEventImp::fire_beginInsert(KtDbDatabase *to, const KtGeMatrix3d &xform, KtDbDatabase *from)
{
    sendEventNotifier<KtDbEventNotifier5>(this, &KtRxEventReactor::beginInsert, to, xform, from);
}

void KtDbEventImp::fire_otherInsert(KtDbDatabase *to, KtDbIdMapping &idMap, KtDbDatabase *from)
{
    sendEventNotifier<KtDbEventNotifier6>(this, &KtRxEventReactor::otherInsert, to, idMap, from);
}

void KtDbEventImp::fire_abortInsert(KtDbDatabase *to)
{
    sendEventNotifier<KtDbEventNotifier2>(this, &KtRxEventReactor::abortInsert, to);
}

void KtDbEventImp::fire_endInsert(KtDbDatabase *to)
{
    sendEventNotifier<KtDbEventNotifier2>(this, &KtRxEventReactor::endInsert, to);
}

void KtDbEventImp::fire_beginWblockObjects(KtDbDatabase *from, KtDbIdMapping &idMap)
{
    sendEventNotifier<KtDbEventNotifier10>(this, &KtRxEventReactor::beginWblockObjects, from,
                                           idMap);
}

// The event reactor: every notification is empty.

KtRxEventReactor::~KtRxEventReactor() = default;

void KtRxEventReactor::dwgFileOpened(KtDbDatabase *, const wchar_t *) {}

void KtRxEventReactor::initialDwgFileOpenComplete(KtDbDatabase *) {}

void KtRxEventReactor::databaseConstructed(KtDbDatabase *) {}

void KtRxEventReactor::databaseToBeDestroyed(KtDbDatabase *) {}

// The default does not object, so a reactor without an override of its own never stops a save.
void KtRxEventReactor::beginSave(KtDbDatabase *, const wchar_t *) {}

void KtRxEventReactor::saveComplete(KtDbDatabase *, const wchar_t *) {}

void KtRxEventReactor::abortSave(KtDbDatabase *) {}

void KtRxEventReactor::beginDxfIn(KtDbDatabase *) {}

void KtRxEventReactor::abortDxfIn(KtDbDatabase *) {}

void KtRxEventReactor::dxfInComplete(KtDbDatabase *) {}

void KtRxEventReactor::beginDxfOut(KtDbDatabase *) {}

void KtRxEventReactor::abortDxfOut(KtDbDatabase *) {}

void KtRxEventReactor::dxfOutComplete(KtDbDatabase *) {}

// Two overloads share this name, and beginWblock has three. In C++ a derived class that declares
// one of them hides the others for calls made through the derived type.
void KtRxEventReactor::beginInsert(KtDbDatabase *, const wchar_t *, KtDbDatabase *) {}

void KtRxEventReactor::beginInsert(KtDbDatabase *, const KtGeMatrix3d &, KtDbDatabase *) {}

void KtRxEventReactor::otherInsert(KtDbDatabase *, KtDbIdMapping &, KtDbDatabase *) {}

void KtRxEventReactor::abortInsert(KtDbDatabase *) {}

void KtRxEventReactor::endInsert(KtDbDatabase *) {}

void KtRxEventReactor::wblockNotice(KtDbDatabase *) {}

void KtRxEventReactor::beginWblock(KtDbDatabase *, KtDbDatabase *, const KtGePoint3d *&) {}

void KtRxEventReactor::beginWblock(KtDbDatabase *, KtDbDatabase *, KtDbObjectId) {}

void KtRxEventReactor::beginWblock(KtDbDatabase *, KtDbDatabase *) {}

void KtRxEventReactor::otherWblock(KtDbDatabase *, KtDbIdMapping &, KtDbDatabase *) {}

void KtRxEventReactor::abortWblock(KtDbDatabase *) {}

void KtRxEventReactor::endWblock(KtDbDatabase *) {}

void KtRxEventReactor::beginWblockObjects(KtDbDatabase *, KtDbIdMapping &) {}

void KtRxEventReactor::beginDeepClone(KtDbDatabase *, KtDbIdMapping &) {}

// The status is left as it came, so a reactor without an override reports no error.
void KtRxEventReactor::beginDeepCloneXlation(KtDbIdMapping &, Tavo::ErrorStatus *) {}

void KtRxEventReactor::abortDeepClone(KtDbIdMapping &) {}

void KtRxEventReactor::endDeepClone(KtDbIdMapping &) {}

void KtRxEventReactor::partialOpenNotice(KtDbDatabase *) {}

void KtRxEventReactor::beginAttach(KtDbDatabase *, const wchar_t *, KtDbDatabase *) {}

void KtRxEventReactor::otherAttach(KtDbDatabase *, KtDbDatabase *) {}

void KtRxEventReactor::abortAttach(KtDbDatabase *) {}

void KtRxEventReactor::endAttach(KtDbDatabase *) {}

void KtRxEventReactor::redirected(KtDbObjectId, KtDbObjectId) {}

void KtRxEventReactor::comandeered(KtDbDatabase *, KtDbObjectId, KtDbDatabase *) {}

void KtRxEventReactor::beginRestore(KtDbDatabase *, const wchar_t *, KtDbDatabase *) {}

void KtRxEventReactor::abortRestore(KtDbDatabase *) {}

void KtRxEventReactor::endRestore(KtDbDatabase *) {}

// The last argument is a flag passed by reference; the empty body leaves the caller's value in
// place.
void KtRxEventReactor::xrefSubCommandStart(KtDbDatabase *, int, const KtArray<KtDbObjectId> &,
                                           const KtArray<const wchar_t *> &,
                                           const KtArray<const wchar_t *> &, bool &)
{}

void KtRxEventReactor::xrefSubCommandAborted(KtDbDatabase *, int, const KtArray<KtDbObjectId> &,
                                             const KtArray<const wchar_t *> &,
                                             const KtArray<const wchar_t *> &)
{}

void KtRxEventReactor::preXrefLockFile(KtDbDatabase *, KtDbObjectId) {}

// The editor reactor: every notification is empty.

KtEditorReactor::~KtEditorReactor() = default;

void KtEditorReactor::unknownCommand(const wchar_t *, KtArray<void *> *) {}

void KtEditorReactor::commandWillStart(const wchar_t *) {}

void KtEditorReactor::commandEnded(const wchar_t *) {}

void KtEditorReactor::commandCancelled(const wchar_t *) {}

void KtEditorReactor::commandFailed(const wchar_t *) {}

void KtEditorReactor::lispWillStart(const wchar_t *) {}

void KtEditorReactor::lispEnded() {}

void KtEditorReactor::lispCancelled() {}

void KtEditorReactor::beginClose(KtDbDatabase *) {}

void KtEditorReactor::beginDwgOpen(const wchar_t *) {}

void KtEditorReactor::endDwgOpen(const wchar_t *, KtDbDatabase *) {}

void KtEditorReactor::sysVarChanged(const wchar_t *, bool) {}

void KtEditorReactor::sysVarWillChange(const wchar_t *) {}

void KtEditorReactor::xrefSubcommandBindItem(KtDbDatabase *, int, KtDbObjectId) {}

void KtEditorReactor::xrefSubcommandAttachItem(KtDbDatabase *, int, const wchar_t *) {}

void KtEditorReactor::xrefSubcommandOverlayItem(KtDbDatabase *, int, const wchar_t *) {}

void KtEditorReactor::xrefSubcommandDetachItem(KtDbDatabase *, int, KtDbObjectId) {}

void KtEditorReactor::xrefSubcommandPathItem(int, KtDbObjectId, const wchar_t *) {}

void KtEditorReactor::xrefSubcommandReloadItem(KtDbDatabase *, int, KtDbObjectId) {}

void KtEditorReactor::xrefSubcommandUnloadItem(KtDbDatabase *, int, KtDbObjectId) {}

void KtEditorReactor::undoSubcommandAuto(int, bool) {}

void KtEditorReactor::undoSubcommandControl(int, int) {}

void KtEditorReactor::undoSubcommandBegin(int) {}

void KtEditorReactor::undoSubcommandEnd(int) {}

void KtEditorReactor::undoSubcommandMark(int) {}

void KtEditorReactor::undoSubcommandBack(int) {}

void KtEditorReactor::undoSubcommandNumber(int, int) {}

void KtEditorReactor::pickfirstModified() {}

void KtEditorReactor::layoutSwitched(const wchar_t *) {}

void KtEditorReactor::docFrameMovedOrResized(long, bool) {}

void KtEditorReactor::mainFrameMovedOrResized(long, bool) {}

void KtEditorReactor::beginDoubleClick(const KtGePoint3d &) {}

void KtEditorReactor::beginRightClick(const KtGePoint3d &) {}

void KtEditorReactor::toolbarBitmapSizeWillChange(bool) {}

void KtEditorReactor::toolbarBitmapSizeChanged(bool) {}

void KtEditorReactor::objectsLazyLoaded(const KtArray<KtDbObjectId> &) {}

void KtEditorReactor::beginQuit() {}

void KtEditorReactor::quitAborted() {}

void KtEditorReactor::quitWillStart() {}

void KtEditorReactor::modelessOperationWillStart(const wchar_t *) {}

void KtEditorReactor::modelessOperationEnded(const wchar_t *) {}

void KtEditorReactor::cmdIUnkModified(const wchar_t *) {}

// Takes no database, unlike the method of the same name in the base reactor. It is therefore a
// separate method and not an override of that one; preXrefLockFile below stands in the same
// relation to its namesake.
void KtEditorReactor::xrefSubCommandStart(int, const KtArray<KtDbObjectId> &,
                                          const KtArray<const wchar_t *> &,
                                          const KtArray<const wchar_t *> &, bool &)
{}

void KtEditorReactor::preXrefLockFile(KtDbObjectId) {}

void KtEditorReactor::viewChanged() {}

Tavo::ErrorStatus KtEditorReactor::veto()
{
    // Bit 0 says that a veto is accepted at this moment. Without it the call changes nothing and
    // answers eNotApplicable.
    if (!(m_veto & 1))
        return Tavo::eNotApplicable;
    // Bit 1 records the veto and bit 0 stays set, so 1 becomes 3. A second call finds 3, leaves it
    // at 3 and answers eOk again.
    m_veto |= 2;
    return Tavo::eOk;
}
