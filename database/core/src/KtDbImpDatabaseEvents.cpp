// The notifications of a database: each one is a database notifier that calls the database's
// reactors. The object notifications, sent for every object a load makes, are not packaged while
// the database has no reactor to call.

#include "KtDbDatabase.h"
#include "KtDbDatabaseNotifier.h"
#include "KtDbDatabaseReactor.h"
#include "KtDbImpDatabase.h"
#include "KtRxEvent.h"

namespace {

// Turns changes in a database into notifier objects and hands them to PvNotifier::send. Five of
// the object events differ only in the reactor method to call, so they pass its member pointer to
// one helper; erasing carries a flag instead and builds its own notifier. The variable-name events
// share a second helper. Proxy resurrection goes through a free function, and construction through
// the event object.
void sendObjectNotification(KtDbDatabase *db, const KtDbObject *object,
                            KtDbDatabaseNotifier::ReactorMember member)
{
    KtDbDatabaseNotifier notifier(KtDbDatabaseNotifier::kObjectMember, db);
    notifier.setObject(object, member);
    PvNotifier::send(&notifier);
}

void sendNameNotification(KtDbDatabase *db, KtDbDatabaseNotifier::Kind kind, const wchar_t *name,
                          bool success)
{
    KtDbDatabaseNotifier notifier(kind, db);
    notifier.setName(name, success);
    PvNotifier::send(&notifier);
}

} // namespace

void KtDbImpDatabase::fire_objectAppended(const KtDbObject *object)
{
    if (m_reactors.isEmpty())
        return;
    sendObjectNotification(m_pOwner, object, &KtDbDatabaseReactor::objectAppended);
}

void KtDbImpDatabase::fire_objectUnAppended(const KtDbObject *object)
{
    if (m_reactors.isEmpty())
        return;
    sendObjectNotification(m_pOwner, object, &KtDbDatabaseReactor::objectUnAppended);
}

void KtDbImpDatabase::fire_objectReAppended(const KtDbObject *object)
{
    if (m_reactors.isEmpty())
        return;
    sendObjectNotification(m_pOwner, object, &KtDbDatabaseReactor::objectReAppended);
}

void KtDbImpDatabase::fire_objectOpenedForModify(const KtDbObject *object)
{
    if (m_reactors.isEmpty())
        return;
    sendObjectNotification(m_pOwner, object, &KtDbDatabaseReactor::objectOpenedForModify);
}

void KtDbImpDatabase::fire_objectModified(const KtDbObject *object)
{
    if (m_reactors.isEmpty())
        return;
    sendObjectNotification(m_pOwner, object, &KtDbDatabaseReactor::objectModified);
}

void KtDbImpDatabase::fire_objectErased(const KtDbObject *object, bool erased)
{
    if (m_reactors.isEmpty())
        return;
    // The erased flag takes the place of a member pointer, so one event serves both an erase
    // (true) and an unerase (false).
    KtDbDatabaseNotifier notifier(KtDbDatabaseNotifier::kErased, m_pOwner);
    notifier.setObject(object, erased);
    PvNotifier::send(&notifier);
}

void KtDbImpDatabase::fire_headerSysVarWillChange(const wchar_t *name)
{
    // There is no outcome before the change, so success is a fixed false here;
    // fire_headerSysVarChanged passes the caller's result.
    sendNameNotification(m_pOwner, KtDbDatabaseNotifier::kWillChange, name, false);
}

void KtDbImpDatabase::fire_headerSysVarChanged(const wchar_t *name, bool success)
{
    sendNameNotification(m_pOwner, KtDbDatabaseNotifier::kChanged, name, success);
}

void KtDbImpDatabase::fire_proxyResurrectionCompleted(const wchar_t *appName,
                                                      const KtArray<KtDbObjectId> &ids)
{
    ktdbFireProxyResurrectionCompleted(m_pOwner, appName, ids);
}

void KtDbImpDatabase::fire_goodbye()
{
    // Unlike the object events, this one does not look at m_reactors first: the notifier is built
    // and sent even when that list is empty.
    KtDbDatabaseNotifier notifier(KtDbDatabaseNotifier::kGoodbye, m_pOwner);
    PvNotifier::send(&notifier);
}

void KtDbImpDatabase::fireDatabaseConstructed()
{
    // A null event object skips only the announcement; the database still joins the active array.
    if (KtDbEventImp *event = ktdbEventImp())
        event->fire_databaseConstructed(m_pOwner);
    // Appended after the event, so handlers running during it do not yet find the database here
    // through this call.
    ktdbActiveDatabaseArray().append(m_pOwner);
}
