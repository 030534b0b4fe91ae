// The editor, its notifiers, the second editor reactor, the input point filter, the UI context
// and the free notification functions.

#include "KtEditorImp.h"

#include "KtEdEditorNotifier.h"
#include "TavoActiveDocument.h"
#include "TavoDocData.h"

KTRX_DEFINE_CLASS(KtEditor, KtRxEvent, L"AcEditor", L"AcRxEvent", 0, 0, 0, nullptr, nullptr,
                  nullptr)
KTRX_DEFINE_CLASS(KtEditorImp, KtEditor, L"AcEditorImp", L"AcEditor", 0, 0, 0, makeKtEditorImp,
                  nullptr, nullptr)
KTRX_DEFINE_CLASS(KtEditorReactor2, KtEditorReactor, L"AcEditorReactor2", L"AcEditorReactor", 0, 0,
                  0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtEdInputPointFilter, KtRxObject, L"AcEdInputPointFilter", L"VuRuVuvuvu", 0, 0, 0,
                  nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtEdUIContext, KtRxObject, L"AcEdUIContext", L"VuRuVuvuvu", 0, 0, 0, nullptr,
                  nullptr, nullptr)

namespace {

KtEditorImp *g_editorObj = nullptr;

template <class Notifier, class... Args>
void sendEditorNotifier(KtEditorImp *editor, typename Notifier::Member member, Args &&...args)
{
    Notifier notifier(editor, member, std::forward<Args>(args)...);
    PvNotifier::send(&notifier);
}

template <class Notifier> Tavo::ErrorStatus sendEditorVetoNotifier(Notifier &notifier)
{
    PvNotifier::send(&notifier);
    return notifier.result();
}

} // namespace

// Reactor classes.

bool ktedIsEditorReactor(const KtRxEventReactor *reactor, bool second)
{
    if (!reactor)
        return false;
    KtRxClass *wanted = second ? KtEditorReactor2::desc() : KtEditorReactor::desc();
    // A reactor of a class the class system does not know (or before its classes are
    // registered) answers through its C++ type.
    if (wanted && reactor->isA())
        return ktrxIsKindOf(reactor, wanted);
    return second ? dynamic_cast<const KtEditorReactor2 *>(reactor) != nullptr
                  : dynamic_cast<const KtEditorReactor *>(reactor) != nullptr;
}

// Notifiers.

void KtEdEditorNotifier::fireSafely(KtRxEventReactor *reactor)
{
    try {
        fire(reactor);
    } catch (...) {
        // A reactor's failure is its own; the others still hear the event.
    }
}

bool KtEdEditorNotifier::accepts(const KtRxEventReactor *reactor) const
{
    return ktedIsEditorReactor(reactor);
}

void KtEdEditorNotifier::notify()
{
    KtEditorImp *ed = editor();
    if (!ed)
        return;
    const KtArray<KtRxEventReactor *> &reactorList = ed->reactorSlots();
    // The length is read again at every step: reactors added by a reactor are reached too.
    for (int i = 0; i < reactorList.length(); ++i) {
        KtRxEventReactor *reactor = reactorList[i];
        if (reactor && accepts(reactor))
            fireSafely(reactor);
    }
}

int KtEdEditorNotifier::notifyWithVeto(bool allowVeto)
{
    KtEditorImp *ed = editor();
    if (!ed)
        return -1;
    const KtArray<KtRxEventReactor *> &reactorList = ed->reactorSlots();
    for (int i = 0; i < reactorList.length(); ++i) {
        KtRxEventReactor *reactor = reactorList[i];
        if (!reactor || !accepts(reactor))
            continue;
        auto *editorReactor = static_cast<KtEditorReactor *>(reactor);
        KtEditorImp::setReactorVetoActivated(editorReactor, allowVeto);
        fireSafely(reactor);
        // A reactor that left the list while it was told may be gone: its byte is not read.
        if (i >= reactorList.length() || reactorList[i] != reactor)
            continue;
        const bool vetoed = KtEditorImp::isReactorVetoed(editorReactor);
        KtEditorImp::clearReactorVeto(editorReactor);
        if (vetoed)
            return i;
    }
    return -1;
}

KtEdEditorBeginSave::KtEdEditorBeginSave(KtEditorImp *editor, KtDbDatabase *db,
                                         const wchar_t *fileName)
    : KtEdEditorNotifier3(editor, &KtRxEventReactor::beginSave, db, fileName)
{}

void KtEdEditorBeginSave::notify()
{
    m_result = Tavo::eOk;
    const TavoDocData *data = GetTavoAppCtxActiveDocData();
    const bool allowVeto = !data || data->_allowSaveVeto;
    const int vetoing = notifyWithVeto(allowVeto);
    if (vetoing < 0)
        return;
    KtDbDatabase *db = std::get<0>(m_args);
    if (KtEditorImp *ed = editor())
        ed->KtDbEventImp::fire_abortSave(db);
    abortBelow(vetoing + 1, [db](KtEditorReactor *reactor) { reactor->abortSave(db); });
    m_result = Tavo::eVetoed;
}

KtEdEditorBeginQuit::KtEdEditorBeginQuit(KtEditorImp *editor)
    : KtEdEditorNotifier17(editor, &KtEditorReactor::beginQuit)
{}

void KtEdEditorBeginQuit::notify()
{
    m_result = Tavo::eOk;
    const int vetoing = notifyWithVeto(true);
    if (vetoing < 0)
        return;
    abortBelow(vetoing, [](KtEditorReactor *reactor) { reactor->quitAborted(); });
    m_result = Tavo::eVetoed;
}

void KtEdEditorBeginClose::fire(KtRxEventReactor *reactor)
{
    auto *editorReactor = static_cast<KtEditorReactor *>(reactor);
    editorReactor->beginClose(m_pDb);
    if (ktedIsEditorReactor(reactor, true))
        static_cast<KtEditorReactor2 *>(editorReactor)->docCloseWillStart(m_pDb);
}

KtEdEditorBeginDocClose::KtEdEditorBeginDocClose(KtEditorImp *editor, KtDbDatabase *db)
    : KtEdEditorNotifierOf(editor, &KtEditorReactor2::beginDocClose, db), m_pDb(db)
{}

void KtEdEditorBeginDocClose::notify()
{
    m_result = Tavo::eOk;
    const int vetoing = notifyWithVeto(true);
    if (vetoing < 0)
        return;
    KtDbDatabase *db = m_pDb;
    abortBelow(vetoing, [db](KtEditorReactor *reactor) {
        static_cast<KtEditorReactor2 *>(reactor)->docCloseAborted(db);
    });
    m_result = Tavo::eVetoed;
}

void KtEdEditorXrefSubcommand::notify()
{
    m_result = notifyWithVeto(m_activity == 0 || m_activity == 2) < 0 ? Tavo::eOk : Tavo::eVetoed;
}

void KtEdEditorNotifier20::fire(KtRxEventReactor *reactor)
{
    (static_cast<KtEditorReactor *>(reactor)->*m_member)(m_pDb, m_activity, m_id);
}

void KtEdEditorNotifier21::fire(KtRxEventReactor *reactor)
{
    (static_cast<KtEditorReactor *>(reactor)->*m_member)(m_pDb, m_activity, m_path);
}

void KtEdEditorNotifier22::fire(KtRxEventReactor *reactor)
{
    static_cast<KtEditorReactor *>(reactor)->xrefSubcommandPathItem(m_activity, m_id, m_path);
}

// The public editor and the classes modules implement.

KtEditor::~KtEditor() = default;

KtEditorReactor2::~KtEditorReactor2() = default;

void KtEditorReactor2::beginDocClose(KtDbDatabase *) {}

void KtEditorReactor2::docCloseAborted(KtDbDatabase *) {}

void KtEditorReactor2::docCloseWillStart(KtDbDatabase *) {}

void KtEditorReactor2::layoutToBeSwitched(const wchar_t *, const wchar_t *) {}

void KtEditorReactor2::dwgViewResized(std::int64_t) {}

KtEdInputPointFilter::~KtEdInputPointFilter() = default;

KtEdInputPointFilter *KtEdInputPointFilter::revokeInputFilter(KtEdInputPointFilter *filter)
{
    return filter;
}

KtEdUIContext::~KtEdUIContext() = default;

void *KtEdUIContext::getMenuContext(const KtRxClass *, const KtDbObjectIdArray &,
                                    const KtArray<KtDbFullSubentPath> &)
{
    return nullptr;
}

void KtEdUIContext::OnUpdateMenu() {}

// The editor.

KtRxObject *makeKtEditorImp()
{
    return new KtEditorImp;
}

KtEditorImp::KtEditorImp() = default;

KtEditorImp::~KtEditorImp()
{
    if (g_editorObj == this)
        g_editorObj = nullptr;
}

KtEditorImp *KtEditorImp::getKtEditorObj()
{
    return g_editorObj;
}

void KtEditorImp::setKtEditorObj(KtEditorImp *editor)
{
    g_editorObj = editor;
}

void KtEditorImp::addReactor(KtRxEventReactor *reactor)
{
    if (!reactor)
        return;
    int emptySlot = -1;
    for (int i = m_reactors.length() - 1; i >= 0; --i) {
        if (m_reactors[i] == reactor)
            return;
        if (!m_reactors[i] && emptySlot < 0)
            emptySlot = i;
    }
    if (emptySlot >= 0)
        m_reactors[emptySlot] = reactor;
    else
        m_reactors.append(reactor);
}

void KtEditorImp::removeReactor(KtRxEventReactor *reactor)
{
    if (!reactor)
        return;
    for (int i = 0; i < m_reactors.length(); ++i) {
        if (m_reactors[i] == reactor) {
            // The slot stays: a walk under way keeps its place.
            m_reactors[i] = nullptr;
            return;
        }
    }
}

void KtEditorImp::getRxEventReactorRef(KtArray<KtRxEventReactor *> &reactors)
{
    for (KtRxEventReactor *reactor : m_reactors)
        if (reactor && !ktedIsEditorReactor(reactor))
            reactors.append(reactor);
}

int KtEditorImp::reactorCount() const
{
    int count = 0;
    for (KtRxEventReactor *reactor : m_reactors)
        if (reactor)
            ++count;
    return count;
}

bool KtEditorImp::isReactorVetoed(const KtEditorReactor *reactor)
{
    return reactor && (reactor->vetoState() & KtDbEventImp::kVetoed) != 0;
}

void KtEditorImp::setReactorVetoActivated(KtEditorReactor *reactor, bool activated)
{
    // Armed afresh: a veto mark left from an earlier notification (by a reactor that left the
    // list while it was told, so that its byte was not cleared) does not count again.
    if (reactor)
        reactor->setVetoState(activated ? KtDbEventImp::kVetoArmed : 0);
}

void KtEditorImp::clearReactorVeto(KtEditorReactor *reactor)
{
    if (reactor)
        reactor->setVetoState(0);
}

bool KtEditorImp::addDefaultContextMenu(KtEdUIContext *context, void *menu, const wchar_t *appName)
{
    if (!context || !menu)
        return false;
    for (const auto &entry : m_contextMenus)
        if (entry.second->menu == menu)
            return false;
    auto record = std::make_unique<DefaultContextMenu>();
    record->menu = menu;
    record->appName = appName ? appName : L"";
    // A context that has a menu keeps it; the new record is dropped.
    m_contextMenus.emplace(context, std::move(record));
    return true;
}

bool KtEditorImp::removeDefaultContextMenu(KtEdUIContext *context)
{
    if (!context)
        return false;
    return m_contextMenus.erase(context) != 0;
}

void *KtEditorImp::defaultContextMenu(const KtEdUIContext *context) const
{
    auto found = m_contextMenus.find(context);
    return found == m_contextMenus.end() ? nullptr : found->second->menu;
}

const wchar_t *KtEditorImp::defaultContextMenuAppName(const KtEdUIContext *context) const
{
    auto found = m_contextMenus.find(context);
    return found == m_contextMenus.end() ? nullptr : found->second->appName.c_str();
}

// Database events: the plain event reactors through the base, then the editor reactors.

void KtEditorImp::fire_initialDwgFileOpenComplete(KtDbDatabase *db)
{
    KtDbEventImp::fire_initialDwgFileOpenComplete(db);
    sendEditorNotifier<KtEdEditorNotifier2>(this, &KtRxEventReactor::initialDwgFileOpenComplete,
                                            db);
}

void KtEditorImp::fire_dwgFileOpened(KtDbDatabase *db, const wchar_t *fileName)
{
    KtDbEventImp::fire_dwgFileOpened(db, fileName);
    sendEditorNotifier<KtEdEditorNotifier1>(this, &KtRxEventReactor::dwgFileOpened, db, fileName);
}

void KtEditorImp::fire_databaseConstructed(KtDbDatabase *db)
{
    KtDbEventImp::fire_databaseConstructed(db);
    sendEditorNotifier<KtEdEditorNotifier2>(this, &KtRxEventReactor::databaseConstructed, db);
}

void KtEditorImp::fire_databaseToBeDestroyed(KtDbDatabase *db)
{
    KtDbEventImp::fire_databaseToBeDestroyed(db);
    sendEditorNotifier<KtEdEditorNotifier2>(this, &KtRxEventReactor::databaseToBeDestroyed, db);
}

Tavo::ErrorStatus KtEditorImp::fire_beginSave(KtDbDatabase *db, const wchar_t *intendedName)
{
    const Tavo::ErrorStatus es = KtDbEventImp::fire_beginSave(db, intendedName);
    if (es != Tavo::eOk)
        return es;
    KtEdEditorBeginSave notifier(this, db, intendedName);
    return sendEditorVetoNotifier(notifier);
}

void KtEditorImp::fire_saveComplete(KtDbDatabase *db, const wchar_t *actualName)
{
    KtDbEventImp::fire_saveComplete(db, actualName);
    sendEditorNotifier<KtEdEditorNotifier3>(this, &KtRxEventReactor::saveComplete, db, actualName);
}

void KtEditorImp::fire_abortSave(KtDbDatabase *db)
{
    KtDbEventImp::fire_abortSave(db);
    sendEditorNotifier<KtEdEditorNotifier2>(this, &KtRxEventReactor::abortSave, db);
}

void KtEditorImp::fire_beginDeepClone(KtDbDatabase *to, KtDbIdMapping &idMap)
{
    KtDbEventImp::fire_beginDeepClone(to, idMap);
    sendEditorNotifier<KtEdEditorNotifier10>(this, &KtRxEventReactor::beginDeepClone, to, idMap);
}

void KtEditorImp::fire_beginDeepCloneXlation(KtDbIdMapping &idMap, Tavo::ErrorStatus *status)
{
    KtDbEventImp::fire_beginDeepCloneXlation(idMap, status);
    sendEditorNotifier<KtEdEditorNotifier11>(this, &KtRxEventReactor::beginDeepCloneXlation, idMap,
                                             status);
}

void KtEditorImp::fire_abortDeepClone(KtDbIdMapping &idMap)
{
    KtDbEventImp::fire_abortDeepClone(idMap);
    sendEditorNotifier<KtEdEditorNotifier12>(this, &KtRxEventReactor::abortDeepClone, idMap);
}

void KtEditorImp::fire_endDeepClone(KtDbIdMapping &idMap)
{
    KtDbEventImp::fire_endDeepClone(idMap);
    sendEditorNotifier<KtEdEditorNotifier12>(this, &KtRxEventReactor::endDeepClone, idMap);
}

void KtEditorImp::fire_wblockNotice(KtDbDatabase *db)
{
    KtDbEventImp::fire_wblockNotice(db);
    sendEditorNotifier<KtEdEditorNotifier2>(this, &KtRxEventReactor::wblockNotice, db);
}

void KtEditorImp::fire_beginWblock(KtDbDatabase *to, KtDbDatabase *from,
                                   const KtGePoint3d *&basePoint)
{
    KtDbEventImp::fire_beginWblock(to, from, basePoint);
    sendEditorNotifier<KtEdEditorNotifier7>(this, &KtRxEventReactor::beginWblock, to, from,
                                            basePoint);
}

void KtEditorImp::fire_beginWblock(KtDbDatabase *to, KtDbDatabase *from, KtDbObjectId blockId)
{
    KtDbEventImp::fire_beginWblock(to, from, blockId);
    sendEditorNotifier<KtEdEditorNotifier8>(this, &KtRxEventReactor::beginWblock, to, from,
                                            blockId);
}

void KtEditorImp::fire_beginWblock(KtDbDatabase *to, KtDbDatabase *from)
{
    KtDbEventImp::fire_beginWblock(to, from);
    sendEditorNotifier<KtEdEditorNotifier9>(this, &KtRxEventReactor::beginWblock, to, from);
}

void KtEditorImp::fire_otherWblock(KtDbDatabase *to, KtDbIdMapping &idMap, KtDbDatabase *from)
{
    KtDbEventImp::fire_otherWblock(to, idMap, from);
    sendEditorNotifier<KtEdEditorNotifier6>(this, &KtRxEventReactor::otherWblock, to, idMap, from);
}

void KtEditorImp::fire_abortWblock(KtDbDatabase *to)
{
    KtDbEventImp::fire_abortWblock(to);
    sendEditorNotifier<KtEdEditorNotifier2>(this, &KtRxEventReactor::abortWblock, to);
}

void KtEditorImp::fire_endWblock(KtDbDatabase *to)
{
    KtDbEventImp::fire_endWblock(to);
    sendEditorNotifier<KtEdEditorNotifier2>(this, &KtRxEventReactor::endWblock, to);
}

void KtEditorImp::fire_beginWblockObjects(KtDbDatabase *from, KtDbIdMapping &idMap)
{
    KtDbEventImp::fire_beginWblockObjects(from, idMap);
    sendEditorNotifier<KtEdEditorNotifier10>(this, &KtRxEventReactor::beginWblockObjects, from,
                                             idMap);
}

// Editor events: the editor reactors only.

void KtEditorImp::fire_commandWillStart(const wchar_t *cmdName)
{
    sendEditorNotifier<KtEdEditorNotifier14>(this, &KtEditorReactor::commandWillStart, cmdName);
}

void KtEditorImp::fire_commandEnded(const wchar_t *cmdName)
{
    sendEditorNotifier<KtEdEditorNotifier14>(this, &KtEditorReactor::commandEnded, cmdName);
}

void KtEditorImp::fire_commandCancelled(const wchar_t *cmdName)
{
    sendEditorNotifier<KtEdEditorNotifier14>(this, &KtEditorReactor::commandCancelled, cmdName);
}

void KtEditorImp::fire_commandFailed(const wchar_t *cmdName)
{
    sendEditorNotifier<KtEdEditorNotifier14>(this, &KtEditorReactor::commandFailed, cmdName);
}

void KtEditorImp::fire_lispWillStart(const wchar_t *expression)
{
    sendEditorNotifier<KtEdEditorNotifier14>(this, &KtEditorReactor::lispWillStart, expression);
}

void KtEditorImp::fire_lispEnded()
{
    sendEditorNotifier<KtEdEditorNotifier17>(this, &KtEditorReactor::lispEnded);
}

void KtEditorImp::fire_lispCancelled()
{
    sendEditorNotifier<KtEdEditorNotifier17>(this, &KtEditorReactor::lispCancelled);
}

void KtEditorImp::fire_modelessOperationWillStart(const wchar_t *contextStr)
{
    sendEditorNotifier<KtEdEditorNotifier14>(this, &KtEditorReactor::modelessOperationWillStart,
                                             contextStr);
}

void KtEditorImp::fire_modelessOperationEnded(const wchar_t *contextStr)
{
    sendEditorNotifier<KtEdEditorNotifier14>(this, &KtEditorReactor::modelessOperationEnded,
                                             contextStr);
}

void KtEditorImp::fire_pickfirstModified()
{
    sendEditorNotifier<KtEdEditorNotifier17>(this, &KtEditorReactor::pickfirstModified);
}

void KtEditorImp::fire_sysVarChanged(const wchar_t *varName, bool success)
{
    sendEditorNotifier<KtEdEditorNotifier16>(this, &KtEditorReactor::sysVarChanged, varName,
                                             success);
}

void KtEditorImp::fire_sysVarWillChange(const wchar_t *varName)
{
    sendEditorNotifier<KtEdEditorNotifier14>(this, &KtEditorReactor::sysVarWillChange, varName);
}

void KtEditorImp::fire_quitWillStart()
{
    sendEditorNotifier<KtEdEditorNotifier17>(this, &KtEditorReactor::quitWillStart);
}

Tavo::ErrorStatus KtEditorImp::fire_xrefSubcommandAttachItem(KtDbDatabase *db, int activity,
                                                             const wchar_t *path)
{
    KtEdEditorNotifier21 notifier(this, &KtEditorReactor::xrefSubcommandAttachItem, db, activity,
                                  path);
    return sendEditorVetoNotifier(notifier);
}

Tavo::ErrorStatus KtEditorImp::fire_xrefSubcommandOverlayItem(KtDbDatabase *db, int activity,
                                                              const wchar_t *path)
{
    KtEdEditorNotifier21 notifier(this, &KtEditorReactor::xrefSubcommandOverlayItem, db, activity,
                                  path);
    return sendEditorVetoNotifier(notifier);
}

Tavo::ErrorStatus KtEditorImp::fire_xrefSubcommandDetachItem(KtDbDatabase *db, int activity,
                                                             KtDbObjectId blockId)
{
    KtEdEditorNotifier20 notifier(this, &KtEditorReactor::xrefSubcommandDetachItem, db, activity,
                                  blockId);
    return sendEditorVetoNotifier(notifier);
}

Tavo::ErrorStatus KtEditorImp::fire_xrefSubcommandBindItem(KtDbDatabase *db, int activity,
                                                           KtDbObjectId blockId)
{
    KtEdEditorNotifier20 notifier(this, &KtEditorReactor::xrefSubcommandBindItem, db, activity,
                                  blockId);
    return sendEditorVetoNotifier(notifier);
}

Tavo::ErrorStatus KtEditorImp::fire_xrefSubcommandPathItem(int activity, KtDbObjectId blockId,
                                                           const wchar_t *newPath)
{
    KtEdEditorNotifier22 notifier(this, activity, blockId, newPath);
    return sendEditorVetoNotifier(notifier);
}

Tavo::ErrorStatus KtEditorImp::fire_xrefSubcommandReloadItem(KtDbDatabase *db, int activity,
                                                             KtDbObjectId blockId)
{
    KtEdEditorNotifier20 notifier(this, &KtEditorReactor::xrefSubcommandReloadItem, db, activity,
                                  blockId);
    return sendEditorVetoNotifier(notifier);
}

Tavo::ErrorStatus KtEditorImp::fire_xrefSubcommandUnloadItem(KtDbDatabase *db, int activity,
                                                             KtDbObjectId blockId)
{
    KtEdEditorNotifier20 notifier(this, &KtEditorReactor::xrefSubcommandUnloadItem, db, activity,
                                  blockId);
    return sendEditorVetoNotifier(notifier);
}

Tavo::ErrorStatus KtEditorImp::fire_xrefSubCommandStart(int, const KtArray<KtDbObjectId> &,
                                                        const KtArray<const wchar_t *> &,
                                                        const KtArray<const wchar_t *> &)
{
    return Tavo::eOk;
}

void KtEditorImp::fire_beginAttach(KtDbDatabase *to, const wchar_t *fileName, KtDbDatabase *from)
{
    sendEditorNotifier<KtEdEditorNotifier4>(this, &KtRxEventReactor::beginAttach, to, fileName,
                                            from);
}

void KtEditorImp::fire_otherAttach(KtDbDatabase *to, KtDbDatabase *from)
{
    sendEditorNotifier<KtEdEditorNotifier9>(this, &KtRxEventReactor::otherAttach, to, from);
}

void KtEditorImp::fire_abortAttach(KtDbDatabase *to)
{
    sendEditorNotifier<KtEdEditorNotifier2>(this, &KtRxEventReactor::abortAttach, to);
}

void KtEditorImp::fire_endAttach(KtDbDatabase *to)
{
    sendEditorNotifier<KtEdEditorNotifier2>(this, &KtRxEventReactor::endAttach, to);
}

void KtEditorImp::fire_redirected(KtDbObjectId newId, KtDbObjectId oldId)
{
    sendEditorNotifier<KtEdEditorNotifier18>(this, &KtRxEventReactor::redirected, newId, oldId);
}

void KtEditorImp::fire_comandeered(KtDbDatabase *db, KtDbObjectId id, KtDbDatabase *from)
{
    sendEditorNotifier<KtEdEditorNotifier19>(this, &KtRxEventReactor::comandeered, db, id, from);
}

void KtEditorImp::fire_layoutToBeSwitched(const wchar_t *oldLayoutName,
                                          const wchar_t *newLayoutName)
{
    sendEditorNotifier<KtEdEditorLayoutToBeSwitched>(this, &KtEditorReactor2::layoutToBeSwitched,
                                                     oldLayoutName, newLayoutName);
}

void KtEditorImp::fire_layoutSwitched(const wchar_t *layoutName)
{
    sendEditorNotifier<KtEdEditorNotifier14>(this, &KtEditorReactor::layoutSwitched, layoutName);
}

void KtEditorImp::fire_beginDoubleClick(const KtGePoint3d &clickPoint)
{
    sendEditorNotifier<KtEdEditorNotifier27>(this, &KtEditorReactor::beginDoubleClick, clickPoint);
}

void KtEditorImp::fire_beginDwgOpen(wchar_t *fileName)
{
    sendEditorNotifier<KtEdEditorNotifier13>(this, &KtEditorReactor::beginDwgOpen,
                                             static_cast<const wchar_t *>(fileName));
}

void KtEditorImp::fire_endDwgOpen(const wchar_t *fileName, KtDbDatabase *db)
{
    sendEditorNotifier<KtEdEditorNotifier30>(this, &KtEditorReactor::endDwgOpen, fileName, db);
}

void KtEditorImp::fire_beginClose(KtDbDatabase *db)
{
    KtEdEditorBeginClose notifier(this, db);
    PvNotifier::send(&notifier);
}

Tavo::ErrorStatus KtEditorImp::fire_beginQuit()
{
    KtEdEditorBeginQuit notifier(this);
    return sendEditorVetoNotifier(notifier);
}

Tavo::ErrorStatus KtEditorImp::fire_beginDocCloseOrAbort(KtDbDatabase *db)
{
    KtEdEditorBeginDocClose notifier(this, db);
    return sendEditorVetoNotifier(notifier);
}

// The free notification functions.

void ktedEditorCommandWillStart(const wchar_t *cmdName)
{
    if (KtEditorImp *editor = KtEditorImp::getKtEditorObj())
        editor->fire_commandWillStart(cmdName);
}

void ktedEditorCommandEnded(const wchar_t *cmdName)
{
    if (KtEditorImp *editor = KtEditorImp::getKtEditorObj())
        editor->fire_commandEnded(cmdName);
}

void ktedEditorCommandCancelled(const wchar_t *cmdName)
{
    if (KtEditorImp *editor = KtEditorImp::getKtEditorObj())
        editor->fire_commandCancelled(cmdName);
}

void ktedEditorCommandFailed(const wchar_t *cmdName)
{
    if (KtEditorImp *editor = KtEditorImp::getKtEditorObj())
        editor->fire_commandFailed(cmdName);
}

void ktedEditorLispWillStart(const wchar_t *expression)
{
    if (KtEditorImp *editor = KtEditorImp::getKtEditorObj())
        editor->fire_lispWillStart(expression);
}

void ktedEditorLispEnded()
{
    if (KtEditorImp *editor = KtEditorImp::getKtEditorObj())
        editor->fire_lispEnded();
}

void ktedEditorLispCancelled()
{
    if (KtEditorImp *editor = KtEditorImp::getKtEditorObj())
        editor->fire_lispCancelled();
}

void ktedEditorPickfirstModified()
{
    if (KtEditorImp *editor = KtEditorImp::getKtEditorObj())
        editor->fire_pickfirstModified();
}

void ktedEditorSysVarChanged(const wchar_t *varName, bool success)
{
    KtEditorImp *editor = KtEditorImp::getKtEditorObj();
    if (editor && editor->canOperateDoc())
        editor->fire_sysVarChanged(varName, success);
}

void ktedEditorSysVarWillChange(const wchar_t *varName)
{
    KtEditorImp *editor = KtEditorImp::getKtEditorObj();
    if (editor && editor->canOperateDoc())
        editor->fire_sysVarWillChange(varName);
}

void ktedSendModelessOperationStart(const wchar_t *contextStr)
{
    if (KtEditorImp *editor = KtEditorImp::getKtEditorObj())
        editor->fire_modelessOperationWillStart(contextStr);
}

void ktedSendModelessOperationEnded(const wchar_t *contextStr)
{
    if (KtEditorImp *editor = KtEditorImp::getKtEditorObj())
        editor->fire_modelessOperationEnded(contextStr);
}
