// The counting base of audit runs.
#include "KtDbAuditInfo.h"

#include "KtDbFunctions.h"
#include "KtString.h"
#include "TavoTextWriter.h"

KtDbAuditInfo::KtDbAuditInfo() = default;

KtDbAuditInfo::~KtDbAuditInfo() = default;

KtDbAuditInfo::KtDbAuditInfo(KtDbAuditInfo &&other) noexcept = default;

KtDbAuditInfo &KtDbAuditInfo::operator=(KtDbAuditInfo &&other) noexcept = default;

void KtDbAuditInfo::setLogWriter(ITavoTextWriter *writer)
{
    if (writer != m_pLogWriter.get())
        m_pLogWriter.reset(writer);
}

bool KtDbAuditInfo::fixErrors() const
{
    return m_fixErrors;
}

void KtDbAuditInfo::printError(const KtDbObject *object, const wchar_t *value,
                               const wchar_t *validation, const wchar_t *defaultValue)
{
    const KtString name = ktdbGetObjectHName(object);
    printError(name.kwszPtr(), value, validation, defaultValue);
}

void KtDbAuditInfo::printError(const wchar_t *, const wchar_t *, const wchar_t *, const wchar_t *)
{}

void KtDbAuditInfo::printInfo(const wchar_t *) {}

void KtDbAuditInfo::errorsFound(int count)
{
    m_errors += count;
}

void KtDbAuditInfo::errorsFixed(int count)
{
    m_fixes += count;
}
