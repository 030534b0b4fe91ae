#pragma once

// What an audit reports to and asks of its caller.

#include "KtDbHandle.h"
#include "KtDbObjectId.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <memory>

class ITavoTextWriter;
class KtDbObject;
class KtRxClass;

/// The audit's side of one audit run: whether to fix, where findings go, and their counts. The
/// base prints each line to the command line, to the audit log or to both, as its print
/// destination says; a derived record may take the lines itself.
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
    /// starts with the name of the object's runtime class, which the base passes as the name to
    /// the named form; an empty name for a null object.
    virtual void printError(const KtDbObject *object, const wchar_t *value,
                            const wchar_t *validation, const wchar_t *defaultValue);
    /// One finding for the item called name: the value found, its validation and the value it
    /// gets. The line is the four texts separated by single blanks (a null text counts as
    /// empty); it is routed by the print destination. The counts are not touched.
    virtual void printError(const wchar_t *name, const wchar_t *value, const wchar_t *validation,
                            const wchar_t *defaultValue);
    /// One line of information about the run (totals, the file audited), routed as a finding's
    /// line. Nothing for a null or empty text.
    virtual void printInfo(const wchar_t *text);
    /// Adds count to the errors found.
    virtual void errorsFound(int count);
    /// Adds count to the errors fixed.
    virtual void errorsFixed(int count);

    void setFixErrors(bool fix) { m_fixErrors = fix; }

    /// Asks for a regeneration of the drawing once the audit is over.
    void requestRegen() { m_regenRequested = true; }

    bool regenRequested() const { return m_regenRequested; }

    /// Where lines go: 1 the command line, 2 the audit log, 3 both (the default); any other
    /// value prints nothing. The log part is skipped while there is no log writer.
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

    void resetNumEntities() { m_entities = 0; }

    void incNumEntities() { ++m_entities; }

    /// Prints format filled with the entity count (one integer argument) as an information
    /// line; nothing for a null or empty format.
    void printNumEntities(const wchar_t *format);

    /// 1: an audit makes a single pass.
    int auditPass() const { return 1; }

    /// Recover services that are not offered: each answers eNotImplementedYet and changes
    /// nothing.
    Tavo::ErrorStatus fetchObject(KtDbObjectId originalId, KtDbObjectId &newId,
                                  KtRxClass *objectClass, bool uneraseIfPossible = false,
                                  bool createIfNotFound = true, bool externalDbOk = false);
    Tavo::ErrorStatus registerObject(KtDbHandle handle, bool objIsValid, KtRxClass *objectClass);
    Tavo::ErrorStatus updateObject(KtDbHandle handle, bool setFileObjIsValid,
                                   bool setFileObjIsInvalid, bool setFileObjClass,
                                   bool setNewObjIsValid, bool setNewObjIsInvalid,
                                   bool setNewObjClass, bool setNewObjectId,
                                   KtRxClass *fileObjClass, KtRxClass *newObjClass,
                                   KtDbObjectId newObjectId);

private:
    /// Shows line on the command line, writes it to the log, or both.
    void printLine(const wchar_t *line);

    bool m_regenRequested = false;
    bool m_fixErrors = false;
    int m_printDest = 3;
    std::unique_ptr<ITavoTextWriter> m_pLogWriter;
    int m_errors = 0;
    int m_fixes = 0;
    int m_entities = 0;
};
