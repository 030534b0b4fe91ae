// The counting and printing base of audit runs.
#include "KtDbAuditInfo.h"

#include "KtDbFunctions.h"
#include "KtDbObject.h"
#include "KtRxClass.h"
#include "KtString.h"
#include "TavoFlatUtil.h"
#include "TavoTextWriter.h"

#include <string>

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
    // Checks of values that belong to no object (a colour index, say) report with an empty
    // subject rather than lose their line.
    const KtRxClass *cls = object != nullptr ? object->isA() : nullptr;
    printError(cls != nullptr ? cls->name() : L"", value, validation, defaultValue);
}

void KtDbAuditInfo::printError(const wchar_t *name, const wchar_t *value, const wchar_t *validation,
                               const wchar_t *defaultValue)
{
    // Empty texts keep their blanks, so the columns of the log stay countable.
    std::wstring line = name ? name : L"";
    line += L' ';
    line += value ? value : L"";
    line += L' ';
    line += validation ? validation : L"";
    line += L' ';
    line += defaultValue ? defaultValue : L"";
    printLine(line.c_str());
}

void KtDbAuditInfo::printInfo(const wchar_t *text)
{
    if (text == nullptr || *text == L'\0')
        return;
    printLine(text);
}

void KtDbAuditInfo::printLine(const wchar_t *line)
{
    if (m_printDest != 1 && m_printDest != 2 && m_printDest != 3)
        return;
    // The line is shown as text, never as a format: names may hold a percent sign.
    if (m_printDest != 2)
        (void)ktutPrintf(L"%ls\n", line);
    if (m_printDest != 1 && m_pLogWriter)
        m_pLogWriter->writeTLine(line);
}

void KtDbAuditInfo::printNumEntities(const wchar_t *format)
{
    if (format == nullptr || *format == L'\0')
        return;
    // The caller's format, filled the way every audit message is.
    const KtString text = ktdbFormatErrMessage(format, m_entities);
    printInfo(text.kwszPtr());
}

Tavo::ErrorStatus KtDbAuditInfo::fetchObject(KtDbObjectId, KtDbObjectId &, KtRxClass *, bool, bool,
                                             bool)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbAuditInfo::registerObject(KtDbHandle, bool, KtRxClass *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbAuditInfo::updateObject(KtDbHandle, bool, bool, bool, bool, bool, bool, bool,
                                              KtRxClass *, KtRxClass *, KtDbObjectId)
{
    return Tavo::eNotImplementedYet;
}

void KtDbAuditInfo::errorsFound(int count)
{
    m_errors += count;
}

void KtDbAuditInfo::errorsFixed(int count)
{
    m_fixes += count;
}
