#pragma once

// Not public: the notifier that tells the reactors of a database.

#include "KtArray.h"
#include "KtDbObjectId.h"
#include "PvDatabaseExport.h"
#include "PvNotifier.h"

class KtDbDatabase;
class KtDbDatabaseReactor;
class KtDbObject;

/// One notification to the reactors of a database, built on the sender's stack and handed to
/// PvNotifier::send.
class PVDATABASE_EXPORT KtDbDatabaseNotifier final : public PvNotifier
{
public:
    enum Kind {
        kObjectMember = 0, ///< the member with (database, object)
        kErased = 1,       ///< objectErased (database, object, erased)
        kWillChange = 2,   ///< headerSysVarWillChange (database, name)
        kChanged = 3,      ///< headerSysVarChanged (database, name, success)
        kResurrected = 4,  ///< proxyResurrectionCompleted (database, application name, ids)
        kGoodbye = 5       ///< goodbye (database)
    };

    using ReactorMember = void (KtDbDatabaseReactor::*)(const KtDbDatabase *, const KtDbObject *);

    KtDbDatabaseNotifier(Kind kind, KtDbDatabase *db) : m_kind(kind), m_pDatabase(db) {}

    void setObject(const KtDbObject *object, ReactorMember member)
    {
        m_pObject = object;
        m_member = member;
    }

    void setObject(const KtDbObject *object, bool erased)
    {
        m_pObject = object;
        m_flag = erased;
    }

    void setName(const wchar_t *name, bool success = false)
    {
        m_pName = name;
        m_flag = success;
    }

    void setIds(const wchar_t *appName, const KtArray<KtDbObjectId> &ids)
    {
        m_pName = appName;
        m_pIds = &ids;
    }

    /// Calls every reactor of the database in order; nothing while its notifications are off.
    /// The number of calls is fixed before the first, and a reactor removed by an earlier one
    /// is not called.
    void notify() override;

private:
    Kind m_kind;
    KtDbDatabase *m_pDatabase;
    const KtDbObject *m_pObject = nullptr;
    const wchar_t *m_pName = nullptr;
    ReactorMember m_member = nullptr;
    bool m_flag = false;
    const KtArray<KtDbObjectId> *m_pIds = nullptr;
};

/// Tells the reactors of db that appName's proxies were resurrected as ids.
PVDATABASE_EXPORT void ktdbFireProxyResurrectionCompleted(KtDbDatabase *db, const wchar_t *appName,
                                                          const KtArray<KtDbObjectId> &ids);
