#pragma once

// Not public: what a database hears of modules being loaded and unloaded.

#include "KtRxDLinkerReactor.h"
#include "PvDatabaseExport.h"

class KtDbDatabase;

/// Passes the dynamic linker's notices on loading and unloading to its database, which brings
/// placeholders of newly loaded classes back and turns objects of unloaded classes into
/// placeholders. Lives as long as the database.
class PVDATABASE_EXPORT KtDbAppAware : public KtRxDLinkerReactor
{
public:
    explicit KtDbAppAware(KtDbDatabase *db) : m_pDatabase(db) {}

    void rxAppLoaded(const wchar_t *moduleName) override;
    void rxAppWillBeUnloaded(const wchar_t *moduleName) override;
    void rxAppUnloaded(const wchar_t *moduleName) override;
    void rxAppUnloadAborted(const wchar_t *moduleName) override;

    KtDbDatabase *database() const { return m_pDatabase; }

private:
    KtDbDatabase *m_pDatabase;
};
