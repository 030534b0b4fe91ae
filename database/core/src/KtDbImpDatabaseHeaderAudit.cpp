// The database's header record through the audit filer.

#include "KtDbHeaderVar.h"
#include "KtDbIdFiler.h"
#include "KtDbImpDatabase.h"

Tavo::ErrorStatus KtDbImpDatabase::dwgOutForAudit(KtDbAuditFiler *filer) const
{
    return m_headerVar.dwgOutForAudit(filer);
}

Tavo::ErrorStatus KtDbImpDatabase::dwgInForAudit(KtDbAuditFiler *filer)
{
    return m_headerVar.dwgInForAudit(filer);
}
