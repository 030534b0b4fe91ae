#pragma once

// The manager that attaches a drawing file to a host as a new xref block, together with the
// xrefs nested in it.

#include "KtDbXrefManager.h"

/// One attach run lives on the stack of ktdbAttachXref.
class PVDATABASE_EXPORT KtDbXrefAttachManager : public KtDbXrefManager
{
    KTRX_DECLARE_CLASS(KtDbXrefAttachManager)
public:
    /// Copies both texts (null gives an empty one); fullPath is the base's full-path flag.
    KtDbXrefAttachManager(KtDbDatabase *host, const wchar_t *pathName, const wchar_t *blockName,
                          bool fullPath);
    ~KtDbXrefAttachManager() override;

    /// Opens the file named by the manager's path and block name as a new xref, then each
    /// nested xref its merge queued: eOk (result null when no block was made), or the first
    /// failure of loading (the xref database read so far then goes to the host).
    Tavo::ErrorStatus processXref(KtDbObjectId blockId, KtDbObjectId &result) override;
    /// Cuts cycles and stores the nested lists; no purge.
    Tavo::ErrorStatus postProcessXrefChanges(KtDbObjectId blockId) override;
    /// False for a record handled in this run that has a live reference; otherwise queues it,
    /// clears its processed mark and answers true.
    bool prepareNestedXref(KtDbDatabase *database, KtDbBlockTableRecord *record,
                           KtDbNestedList &queue) override;
    /// The base version.
    FileStaus openXrefFile(bool existing, KtDbXrefPathInfo *pathInfo, KtDbDatabase *&xrefDb,
                           KtDbBlockTableRecord *&record) override;
    /// The base version.
    Tavo::ErrorStatus resolveXref(KtDbDatabase *&xrefDb, KtDbBlockTableRecord *&record) override;
    /// The base version.
    virtual Tavo::ErrorStatus getNextNestedXref(KtDbBlockTableRecord *&record,
                                                KtDbXrefManager *manager, KtDbDatabase **database);

    /// Turns the answer of openXrefFile into the record's state.
    Tavo::ErrorStatus postOpenXrefFile(KtDbDatabase *&xrefDb, KtDbBlockTableRecord *&record,
                                       KtDbXrefManager *manager, int iteration, FileStaus status,
                                       KtDbObjectId &result);
    /// Resolves a drawing that was read into its block; a failure leaves the block unresolved.
    Tavo::ErrorStatus processXrefFileLoaded(KtDbDatabase *&xrefDb, KtDbBlockTableRecord *&record,
                                            KtDbXrefManager *manager, int iteration,
                                            KtDbObjectId &result);

    const KtString &blockName() const { return m_blockName; }

    const KtString &pathName() const { return m_pathName; }

private:
    KtString m_blockName;
    KtString m_pathName;
};
