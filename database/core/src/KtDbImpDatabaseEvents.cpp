// The notifications of a database. Its reactors hear them once the database notifier sends
// them; until then a notification reaches nobody.

#include "KtDbDatabase.h"
#include "KtDbImpDatabase.h"

void KtDbImpDatabase::fire_objectAppended(const KtDbObject *) {}

void KtDbImpDatabase::fire_objectUnAppended(const KtDbObject *) {}

void KtDbImpDatabase::fire_objectReAppended(const KtDbObject *) {}

void KtDbImpDatabase::fire_objectOpenedForModify(const KtDbObject *) {}

void KtDbImpDatabase::fire_objectModified(const KtDbObject *) {}

void KtDbImpDatabase::fire_objectErased(const KtDbObject *, bool) {}

void KtDbImpDatabase::fire_headerSysVarWillChange(const wchar_t *) {}

void KtDbImpDatabase::fire_headerSysVarChanged(const wchar_t *, bool) {}

void KtDbImpDatabase::fire_goodbye() {}

void KtDbImpDatabase::fireDatabaseConstructed()
{
    ktdbActiveDatabaseArray().append(m_pOwner);
}
