#pragma once

// Not public: the reactor list and notification switch a database keeps, the notifier that
// tells those reactors, and the process-wide list of active databases.

#include "KtArray.h"
#include "KtDbObjectId.h"
#include "PvDatabaseExport.h"
#include "PvNotifier.h"

class KtDbDatabase;
class KtDbDatabaseReactor;
class KtDbObject;

/// The reactors of one database and its notification switch. The database implementation holds
/// one for its owner database and forwards its reactor operations and fire_ members to it.
class PVDATABASE_EXPORT KtDbDatabaseReactors
{
public:
    /// Empty, notifications on. While it lives, ktdbDatabaseReactors(owner) answers it.
    explicit KtDbDatabaseReactors(KtDbDatabase *owner);
    ~KtDbDatabaseReactors();
    KtDbDatabaseReactors(const KtDbDatabaseReactors &) = delete;
    KtDbDatabaseReactors &operator=(const KtDbDatabaseReactors &) = delete;

    KtDbDatabase *database() const { return m_pDatabase; }

    /// Appends reactor unless it is null or already in the list.
    void addReactor(KtDbDatabaseReactor *reactor);
    /// Removes reactor when it is in the list; false when it is not.
    bool removeReactor(const KtDbDatabaseReactor *reactor);

    int reactorCount() const { return m_reactors.length(); }

    /// Null outside the list, so that a walk whose reactors remove others reads past the end
    /// safely.
    KtDbDatabaseReactor *reactorAt(int index) const;

    const KtArray<KtDbDatabaseReactor *> &reactors() const { return m_reactors; }

    bool notificationsEnabled() const { return m_enabled; }

    /// While off, no reactor hears anything, goodbye included, and nothing is kept for later.
    void setEnableNotification(bool enable) { m_enabled = enable; }

    void fire_objectAppended(const KtDbObject *object) const;
    void fire_objectUnAppended(const KtDbObject *object) const;
    void fire_objectReAppended(const KtDbObject *object) const;
    void fire_objectOpenedForModify(const KtDbObject *object) const;
    void fire_objectModified(const KtDbObject *object) const;
    void fire_objectErased(const KtDbObject *object, bool erased) const;
    void fire_headerSysVarWillChange(const wchar_t *name) const;
    void fire_headerSysVarChanged(const wchar_t *name, bool success) const;
    void fire_proxyResurrectionCompleted(const wchar_t *appName,
                                         const KtArray<KtDbObjectId> &objects) const;
    void fire_goodbye() const;

    /// Announces the newly built owner database: appends it to ktdbActiveDatabaseArray() unless
    /// it is there already.
    void fireDatabaseConstructed() const;
    /// Takes the owner database out of ktdbActiveDatabaseArray(); for the database teardown.
    void removeFromActiveDatabases() const;

private:
    KtDbDatabase *m_pDatabase;
    KtArray<KtDbDatabaseReactor *> m_reactors;
    bool m_enabled = true;
};

/// The reactor list of db; null when db has none.
PVDATABASE_EXPORT KtDbDatabaseReactors *ktdbDatabaseReactors(const KtDbDatabase *db);

/// The databases announced and not yet torn down, in the order they were built.
PVDATABASE_EXPORT KtArray<KtDbDatabase *> &ktdbActiveDatabaseArray();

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

    /// Nothing when the database has no reactor list or its notifications are off.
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
