#pragma once

// The manager that resolves the xrefs of a drawing that has just been loaded: it reads the file
// of every xref block and of every xref nested in them, merges them into the host, cuts cycles
// and purges what nothing uses any more.

#include "KtDbXrefManager.h"

class KtDbSymbolTableRecord;

/// True when db has an xref-dependent layer; the first one found loses its resolved flags when
/// it has a linetype. False as well without a database or layer table.
PVDATABASE_EXPORT bool checkLayerIsDependent(KtDbDatabase *db);
/// Appends the xref block table records of db to ids, in block table order: eOk, eNoDatabase
/// for a null db, or the failure of getting the block table. Records that do not open are
/// passed over.
PVDATABASE_EXPORT Tavo::ErrorStatus getExternalReferenceBTR(KtDbDatabase *db,
                                                            KtArray<KtDbObjectId> &ids);

/// One resolve run lives on the stack of ktdbResolveCurrentXRefs.
class PVDATABASE_EXPORT KtDbXrefResolveManager : public KtDbXrefManager
{
    KTRX_DECLARE_CLASS(KtDbXrefResolveManager)
public:
    /// The first flag set, the second clear.
    explicit KtDbXrefResolveManager(KtDbDatabase *host);
    KtDbXrefResolveManager(KtDbDatabase *host, bool firstFlag, bool secondFlag);
    ~KtDbXrefResolveManager() override;

    // The run.
    /// checkIsDependent; with work, a goodbye block reactor the host has already is detached
    /// from its old block. eOk.
    Tavo::ErrorStatus initialize();
    /// Whether there is anything to resolve: a dependent layer (unless the second flag is set)
    /// or an xref block.
    bool checkIsDependent();
    /// Loads every xref block not handled yet, then post-processes: eNotImplementedYet with
    /// XLOADCTL 2 and flags other than (first set, second clear), else the post-processing's
    /// status.
    Tavo::ErrorStatus doProcessCurXrefs();
    /// processXref for each listed block that this run has not handled yet; eOk.
    Tavo::ErrorStatus processXrefBlkTblRec();
    /// Marks the host as a root of xrefs. eOk.
    Tavo::ErrorStatus postDoProcessCurXrefs();

    // One xref and its nested xrefs.
    /// Loads the xref of blockId and then each nested xref its merge queued: eOk, or the open
    /// failure of the record, or the first failure of loading (the xref database read so far
    /// then goes to the host).
    Tavo::ErrorStatus processXref(KtDbObjectId blockId, KtDbObjectId &result) override;
    /// Turns the answer of openXrefFile into the record's state.
    Tavo::ErrorStatus postOpenXrefFile(KtDbDatabase *&xrefDb, KtDbBlockTableRecord *&record,
                                       KtDbXrefManager *manager, int iteration, FileStaus status,
                                       bool &loaded, KtDbObjectId &result);
    /// Resolves a drawing that was read into its block; a failure leaves the block unresolved.
    Tavo::ErrorStatus processXrefFileLoaded(KtDbDatabase *&xrefDb, KtDbBlockTableRecord *&record,
                                            KtDbXrefManager *manager, int iteration, bool &loaded,
                                            KtDbObjectId &result);
    /// With a path info: finds and reads the file of record. A record without a live reference
    /// answers 6, an unloaded one 1; a path that the host calls remote is not fetched and
    /// answers 5. Without a path info, the base version.
    FileStaus openXrefFile(bool existing, KtDbXrefPathInfo *pathInfo, KtDbDatabase *&xrefDb,
                           KtDbBlockTableRecord *&record) override;
    /// The internal services' drawing path for the working database, else the host's file name.
    KtString getHostDwgName() const;
    /// eOk when the manager's path name is a local one; eInetValidURL when the host calls it
    /// remote: such a path is never fetched.
    Tavo::ErrorStatus updateXrefHostPathName() const;
    /// As the base version, but the status of the merge is not looked at.
    Tavo::ErrorStatus resolveXref(KtDbDatabase *&xrefDb, KtDbBlockTableRecord *&record) override;
    /// Flag 0x0004 and state bits 0x0400 and 0x0800; eInvalidInput for null.
    Tavo::ErrorStatus setExternalReferenceFlag(KtDbBlockTableRecord *record) override;
    /// The base steps, then state bit 0x4000 when the file dependency entry is missing or
    /// reports a change; closes the record. eNullPtr for a null database or record.
    Tavo::ErrorStatus setBlockTableRecordInfo(KtDbDatabase *xrefDb,
                                              KtDbBlockTableRecord *record) override;
    /// Whether the file dependency entry of an xref record is missing or reports a change.
    bool hasXrefChanged(KtDbBlockTableRecord *record);
    /// Takes the references that lie in xrefDb out of the host's xref blocks and hands xrefDb
    /// to the host; xrefDb becomes null.
    Tavo::ErrorStatus removeBlockReferencesFromXrefDb(KtDbDatabase *&xrefDb) override;

    // After all xrefs.
    /// Cuts cycles, stores the nested lists, and purges unreferenced xref blocks and
    /// unresolved dependent symbols.
    Tavo::ErrorStatus postProcessXrefChanges(KtDbObjectId blockId) override;
    /// Walks the xref blocks of the graph's root drawing: eInvalidInput for a graph without
    /// nodes or root, eNoDatabase for a root without database, else the first failure.
    Tavo::ErrorStatus purgeUnreferencedXrefsFromBlock(KtDbXrefGraph &graph) override;
    /// One xref block (open for read): blocks the run did not reach are marked, left
    /// unresolved when nothing live inserts them, and erased when nothing inserts them at all.
    Tavo::ErrorStatus purgeUnreferencedXrefsFromBlkTblRec(KtDbXrefGraph &graph,
                                                          KtDbBlockTableRecord *record);
    /// Erases record (open for write) and node, together with the xref blocks that only they
    /// contain, deepest first; the walk keeps its own stack, so the depth of nesting is not
    /// bounded by the call stack. The first failure is answered.
    Tavo::ErrorStatus purgeNestedXrefFromBlock(KtDbBlockTableRecord *record,
                                               KtDbXrefGraphNode *node);
    /// purgeUnresolvedXrefsFromSymbol for the block, layer, linetype, text style, registered
    /// application and dimension style tables: eInvalidInput, eNoDatabase as above.
    Tavo::ErrorStatus purgeUnresolvedXrefsFromSymbols(KtDbXrefGraph &graph);
    /// The dependent, unresolved layers, linetypes and text styles of tableId: eInvalidInput
    /// for a null id, else the first failure to open the table or a record.
    Tavo::ErrorStatus purgeUnresolvedXrefsFromSymbol(KtDbObjectId tableId, KtDbXrefGraph &graph);
    /// Erases record (open for read) or makes it an ordinary record, unless it belongs to an
    /// xref of the graph that is attached but not resolved. eOk.
    Tavo::ErrorStatus purgeUnresolvedXrefsFromSpcSymbol(KtDbSymbolTableRecord *record,
                                                        KtDbXrefGraph &graph);

    bool firstFlag() const { return m_firstFlag; }

    bool secondFlag() const { return m_secondFlag; }

    bool hasWork() const { return m_hasWork; }

    const KtArray<KtDbObjectId> &xrefBlocks() const { return m_xrefBlocks; }

private:
    bool m_firstFlag = true;
    bool m_secondFlag = false;
    bool m_hasWork = false;
    KtArray<KtDbObjectId> m_xrefBlocks;
};
