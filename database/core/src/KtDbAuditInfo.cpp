// The counting base of audit runs.
#include "KtDbAuditInfo.h"

KtDbAuditInfo::~KtDbAuditInfo() = default;

bool KtDbAuditInfo::fixErrors() const
{
    return m_fixErrors;
}

void KtDbAuditInfo::printError(const KtDbObject *, const wchar_t *, const wchar_t *,
                               const wchar_t *)
{}

void KtDbAuditInfo::errorsFound(int count)
{
    m_errors += count;
}

void KtDbAuditInfo::errorsFixed(int count)
{
    m_fixes += count;
}
