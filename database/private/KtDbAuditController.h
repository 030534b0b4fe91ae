// The run of a database audit.
#pragma once

#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbAuditInfo;
class KtDbDatabase;

/// Runs the audit of one database. This controller audits the header variables and counts the
/// entities of the drawing; the walk over every object's own audit is not part of it yet.
class PVDATABASE_EXPORT KtDbAuditController
{
public:
    explicit KtDbAuditController(KtDbDatabase *db = nullptr) : m_pDb(db) {}

    /// The whole run over db, reporting into auditInfo. eNullObjectPointer without audit
    /// information, eNoDatabase without database, else eOk.
    Tavo::ErrorStatus auditDatabase(KtDbDatabase *db, KtDbAuditInfo *auditInfo);

private:
    KtDbDatabase *m_pDb;
};
