#pragma once

// What an audit reports to and asks of its caller.

#include "PvDatabaseExport.h"

#include <memory>

class ITavoTextWriter;
class KtDbObject;

/// The audit's side of one audit run: whether to fix, where findings go, and their counts. The
/// base counts what it is told and prints nothing; an audit run derives its own.
///
/// Every object audit answers eInvalidInput for a null audit record and then neither examines
/// nor changes anything.
class PVDATABASE_EXPORT KtDbAuditInfo
{
public:
    KtDbAuditInfo();
    virtual ~KtDbAuditInfo();

    KtDbAuditInfo(const KtDbAuditInfo &) = delete;
    KtDbAuditInfo &operator=(const KtDbAuditInfo &) = delete;
    /// A move hands the log writer over with the counts.
    KtDbAuditInfo(KtDbAuditInfo &&other) noexcept;
    KtDbAuditInfo &operator=(KtDbAuditInfo &&other) noexcept;

    /// Whether errors found are to be fixed.
    virtual bool fixErrors() const;
    /// One finding for object: the value found, its validation and the value it gets. The line
    /// starts with the object's class and handle: the base passes them as the name to the named
    /// form.
    virtual void printError(const KtDbObject *object, const wchar_t *value,
                            const wchar_t *validation, const wchar_t *defaultValue);
    /// One finding for the item called name: the value found, its validation and the value it
    /// gets. The base prints nothing.
    virtual void printError(const wchar_t *name, const wchar_t *value, const wchar_t *validation,
                            const wchar_t *defaultValue);
    /// One line of information about the run (totals, the file audited). The base prints
    /// nothing.
    virtual void printInfo(const wchar_t *text);
    /// Adds count to the errors found.
    virtual void errorsFound(int count);
    /// Adds count to the errors fixed.
    virtual void errorsFixed(int count);

    void setFixErrors(bool fix) { m_fixErrors = fix; }

    /// Asks for a regeneration of the drawing once the audit is over.
    void requestRegen() { m_regenRequested = true; }

    bool regenRequested() const { return m_regenRequested; }

    /// Where findings are printed; 2 and above also write the log.
    void setPrintDest(int dest) { m_printDest = dest; }

    int printDest() const { return m_printDest; }

    /// The writer of the audit log, owned from now on (a former one is deleted); null for none.
    void setLogWriter(ITavoTextWriter *writer);

    ITavoTextWriter *logWriter() const { return m_pLogWriter.get(); }

    int numErrors() const { return m_errors; }

    int numFixes() const { return m_fixes; }

    /// The entities the run looked at.
    int numEntities() const { return m_entities; }

    /// Adds count to the entities looked at.
    void addEntities(int count) { m_entities += count; }

private:
    bool m_regenRequested = false;
    bool m_fixErrors = false;
    int m_printDest = 0;
    std::unique_ptr<ITavoTextWriter> m_pLogWriter;
    int m_errors = 0;
    int m_fixes = 0;
    int m_entities = 0;
};
