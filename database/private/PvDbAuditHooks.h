#pragma once

// Not public: how object audits report their errors until the audit record class is in place.

#include "PvDatabaseExport.h"

class KtDbAuditInfo;
class KtDbObject;

/// What an object audit asks of its audit record. The owner of the audit record installs an
/// answer; without one no fixing is asked for and nothing is printed or counted.
class PVDATABASE_EXPORT PvDbAuditHooks
{
public:
    virtual ~PvDbAuditHooks();

    /// The audit fixes what it finds.
    virtual bool fixErrors(const KtDbAuditInfo *info) = 0;
    /// One error of object: the faulty item, its value, what it should be and what it becomes.
    virtual void printError(KtDbAuditInfo *info, const KtDbObject *object, const wchar_t *name,
                            const wchar_t *value, const wchar_t *validation,
                            const wchar_t *defaultValue) = 0;
    virtual void errorsFound(KtDbAuditInfo *info, int count) = 0;
    virtual void errorsFixed(KtDbAuditInfo *info, int count) = 0;

    /// The installed answer, or null.
    static PvDbAuditHooks *current();
    /// Installs hooks (null removes them); answers the former ones.
    static PvDbAuditHooks *install(PvDbAuditHooks *hooks);
};
