#pragma once

// The base of database reactors.

#include "KtArray.h"
#include "KtDbObjectId.h"
#include "KtRxObject.h"
#include "PvDatabaseExport.h"

class KtDbDatabase;
class KtDbObject;

/// Derive from it, override the notifications you need and attach an instance to a database.
/// Every notification does nothing here. The database does not own its reactors.
class PVDATABASE_EXPORT KtDbDatabaseReactor : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtDbDatabaseReactor)
public:
    KtDbDatabaseReactor() = default;
    ~KtDbDatabaseReactor() override;

    virtual void objectAppended(const KtDbDatabase *db, const KtDbObject *obj);
    virtual void objectUnAppended(const KtDbDatabase *db, const KtDbObject *obj);
    virtual void objectReAppended(const KtDbDatabase *db, const KtDbObject *obj);
    virtual void objectOpenedForModify(const KtDbDatabase *db, const KtDbObject *obj);
    virtual void objectModified(const KtDbDatabase *db, const KtDbObject *obj);
    virtual void objectErased(const KtDbDatabase *db, const KtDbObject *obj, bool erased);
    virtual void headerSysVarWillChange(const KtDbDatabase *db, const wchar_t *name);
    virtual void headerSysVarChanged(const KtDbDatabase *db, const wchar_t *name, bool success);
    virtual void proxyResurrectionCompleted(const KtDbDatabase *db, const wchar_t *appName,
                                            const KtArray<KtDbObjectId> &objects);
    virtual void goodbye(const KtDbDatabase *db);
};
