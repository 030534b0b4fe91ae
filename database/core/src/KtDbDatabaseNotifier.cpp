#include "KtDbDatabaseNotifier.h"

#include "KtDbDatabaseReactor.h"
#include "KtDbImpDatabase.h"
#include "KtDbNotifierWalk.h"

namespace {

struct DatabaseNotifierTraits
{
    using Database = KtDbDatabase;
    using Object = KtDbObject;
    using Reactor = KtDbDatabaseReactor;
    using IdArray = KtArray<KtDbObjectId>;

    static bool notificationsEnabled(Database *db)
    {
        const KtDbImpDatabase *imp = KtDbImpDatabase::of(db);
        return imp && imp->notificationsEnabled();
    }

    static int reactorCount(Database *db)
    {
        KtDbImpDatabase *imp = KtDbImpDatabase::of(db);
        return imp ? imp->reactors().length() : 0;
    }

    // Reactors may remove others while they are told: positions past the end are empty.
    static Reactor *reactorAt(Database *db, int index)
    {
        KtDbImpDatabase *imp = KtDbImpDatabase::of(db);
        if (!imp || index < 0 || index >= imp->reactors().length())
            return nullptr;
        return imp->reactors()[index];
    }
};

} // namespace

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

void ktdbFireProxyResurrectionCompleted(KtDbDatabase *db, const wchar_t *appName,
                                        const KtArray<KtDbObjectId> &ids)
{
    KtDbDatabaseNotifier notifier(KtDbDatabaseNotifier::kResurrected, db);
    notifier.setIds(appName, ids);
    PvNotifier::send(&notifier);
}
