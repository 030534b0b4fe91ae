#include "KtDbDatabaseNotifier.h"

#include "KtDbDatabaseReactor.h"
#include "KtDbNotifierWalk.h"

#include <unordered_map>

namespace {

// Which reactor list belongs to which database. Entries come and go with the lists; the map
// itself is never freed, so that lists torn down at process exit still find it.
std::unordered_map<const KtDbDatabase *, KtDbDatabaseReactors *> &reactorLists()
{
    static auto *lists = new std::unordered_map<const KtDbDatabase *, KtDbDatabaseReactors *>;
    return *lists;
}

struct DatabaseNotifierTraits
{
    using Database = KtDbDatabase;
    using Object = KtDbObject;
    using Reactor = KtDbDatabaseReactor;
    using IdArray = KtArray<KtDbObjectId>;

    static bool notificationsEnabled(Database *db)
    {
        const KtDbDatabaseReactors *list = ktdbDatabaseReactors(db);
        return list && list->notificationsEnabled();
    }

    static int reactorCount(Database *db)
    {
        const KtDbDatabaseReactors *list = ktdbDatabaseReactors(db);
        return list ? list->reactorCount() : 0;
    }

    static Reactor *reactorAt(Database *db, int index)
    {
        const KtDbDatabaseReactors *list = ktdbDatabaseReactors(db);
        return list ? list->reactorAt(index) : nullptr;
    }
};

void sendDatabaseMember(KtDbDatabase *db, const KtDbObject *object,
                        KtDbDatabaseNotifier::ReactorMember member)
{
    KtDbDatabaseNotifier notifier(KtDbDatabaseNotifier::kObjectMember, db);
    notifier.setObject(object, member);
    PvNotifier::send(&notifier);
}

} // namespace

KtDbDatabaseReactors::KtDbDatabaseReactors(KtDbDatabase *owner) : m_pDatabase(owner)
{
    if (owner)
        reactorLists()[owner] = this;
}

KtDbDatabaseReactors::~KtDbDatabaseReactors()
{
    auto &lists = reactorLists();
    auto found = lists.find(m_pDatabase);
    if (found != lists.end() && found->second == this)
        lists.erase(found);
}

void KtDbDatabaseReactors::addReactor(KtDbDatabaseReactor *reactor)
{
    if (!reactor)
        return;
    for (KtDbDatabaseReactor *existing : m_reactors) {
        if (existing == reactor)
            return;
    }
    m_reactors.append(reactor);
}

bool KtDbDatabaseReactors::removeReactor(const KtDbDatabaseReactor *reactor)
{
    for (int i = 0; i < m_reactors.length(); ++i) {
        if (m_reactors[i] == reactor) {
            m_reactors.removeAt(i);
            return true;
        }
    }
    return false;
}

KtDbDatabaseReactor *KtDbDatabaseReactors::reactorAt(int index) const
{
    return index >= 0 && index < m_reactors.length() ? m_reactors[index] : nullptr;
}

void KtDbDatabaseReactors::fire_objectAppended(const KtDbObject *object) const
{
    sendDatabaseMember(m_pDatabase, object, &KtDbDatabaseReactor::objectAppended);
}

void KtDbDatabaseReactors::fire_objectUnAppended(const KtDbObject *object) const
{
    sendDatabaseMember(m_pDatabase, object, &KtDbDatabaseReactor::objectUnAppended);
}

void KtDbDatabaseReactors::fire_objectReAppended(const KtDbObject *object) const
{
    sendDatabaseMember(m_pDatabase, object, &KtDbDatabaseReactor::objectReAppended);
}

void KtDbDatabaseReactors::fire_objectOpenedForModify(const KtDbObject *object) const
{
    sendDatabaseMember(m_pDatabase, object, &KtDbDatabaseReactor::objectOpenedForModify);
}

void KtDbDatabaseReactors::fire_objectModified(const KtDbObject *object) const
{
    sendDatabaseMember(m_pDatabase, object, &KtDbDatabaseReactor::objectModified);
}

void KtDbDatabaseReactors::fire_objectErased(const KtDbObject *object, bool erased) const
{
    KtDbDatabaseNotifier notifier(KtDbDatabaseNotifier::kErased, m_pDatabase);
    notifier.setObject(object, erased);
    PvNotifier::send(&notifier);
}

void KtDbDatabaseReactors::fire_headerSysVarWillChange(const wchar_t *name) const
{
    KtDbDatabaseNotifier notifier(KtDbDatabaseNotifier::kWillChange, m_pDatabase);
    notifier.setName(name);
    PvNotifier::send(&notifier);
}

void KtDbDatabaseReactors::fire_headerSysVarChanged(const wchar_t *name, bool success) const
{
    KtDbDatabaseNotifier notifier(KtDbDatabaseNotifier::kChanged, m_pDatabase);
    notifier.setName(name, success);
    PvNotifier::send(&notifier);
}

void KtDbDatabaseReactors::fire_proxyResurrectionCompleted(
        const wchar_t *appName, const KtArray<KtDbObjectId> &objects) const
{
    KtDbDatabaseNotifier notifier(KtDbDatabaseNotifier::kResurrected, m_pDatabase);
    notifier.setIds(appName, objects);
    PvNotifier::send(&notifier);
}

void KtDbDatabaseReactors::fire_goodbye() const
{
    KtDbDatabaseNotifier notifier(KtDbDatabaseNotifier::kGoodbye, m_pDatabase);
    PvNotifier::send(&notifier);
}

void KtDbDatabaseReactors::fireDatabaseConstructed() const
{
    // The database-constructed event comes with the event object.
    KtArray<KtDbDatabase *> &active = ktdbActiveDatabaseArray();
    for (KtDbDatabase *db : active) {
        if (db == m_pDatabase)
            return;
    }
    active.append(m_pDatabase);
}

void KtDbDatabaseReactors::removeFromActiveDatabases() const
{
    KtArray<KtDbDatabase *> &active = ktdbActiveDatabaseArray();
    for (int i = 0; i < active.length(); ++i) {
        if (active[i] == m_pDatabase) {
            active.removeAt(i);
            return;
        }
    }
}

KtDbDatabaseReactors *ktdbDatabaseReactors(const KtDbDatabase *db)
{
    auto &lists = reactorLists();
    auto found = lists.find(db);
    return found != lists.end() ? found->second : nullptr;
}

KtArray<KtDbDatabase *> &ktdbActiveDatabaseArray()
{
    static KtArray<KtDbDatabase *> active(0, 8);
    return active;
}

void KtDbDatabaseNotifier::notify()
{
    KtDbDatabaseNotification<DatabaseNotifierTraits> notification;
    notification.kind = m_kind;
    notification.database = m_pDatabase;
    notification.object = m_pObject;
    notification.name = m_pName;
    notification.objectOp = m_member;
    notification.flag = m_flag;
    notification.ids = m_pIds;
    notification.send();
}
