#pragma once

// The static helpers that the xref graph, the xref managers and the mergers share.

#include "KtDb.h"
#include "KtDbObjectId.h"
#include "KtString.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbBlockTable;
class KtDbBlockTableRecord;
class KtDbDatabase;
class KtDbSymbolTableRecord;
class KtDbXrefGraph;
class KtDbXrefGraphNode;

class PVDATABASE_EXPORT KtDbXrefServices
{
public:
    KtDbXrefServices() = delete;

    // The xref graph.

    /// Resets graph and fills it with the root (status resolved) and one node per xref block of
    /// host, without edges. The three flags are only ever set: anyLoadedOrMissing for a
    /// resolved, missing or unresolved xref, anySubState4 for a resolved one whose record keeps
    /// the further resolved state, anyMissing for a missing or unresolved one. A failure leaves
    /// the graph empty; a missing table iterator gives eOutOfMemory.
    static Tavo::ErrorStatus getHostDwgXrefGraphAndXrefState(KtDbDatabase *host,
                                                             KtDbXrefGraph &graph,
                                                             bool &anyLoadedOrMissing,
                                                             bool &anySubState4, bool &anyMissing);
    /// The walk over an open block table.
    static Tavo::ErrorStatus getHostDwgXrefGraphAndXrefStateByBlockTable(KtDbBlockTable *table,
                                                                         KtDbXrefGraph &graph,
                                                                         bool &anyLoadedOrMissing,
                                                                         bool &anySubState4,
                                                                         bool &anyMissing);
    /// One open record: a node for an xref, nothing for another block.
    static Tavo::ErrorStatus
    getHostDwgXrefGraphAndXrefStateByBlockRecord(KtDbBlockTableRecord *record, KtDbXrefGraph &graph,
                                                 bool &anyLoadedOrMissing, bool &anySubState4,
                                                 bool &anyMissing);
    /// The node's resolved sub-state from the record's state bits: 4, 2, 3, else 1.
    static void updateXrefNodeResolvedStateByBlockRecord(const KtDbBlockTableRecord *record,
                                                         KtDbXrefGraphNode *node);
    /// The file name of database; for the working database the host's current drawing name.
    static KtString getDwgFileNameByHostDb(KtDbDatabase *database);
    /// The block of the host's goodbye block reactor; null without one.
    static KtDbObjectId getGoodbyeBlockIdFormHostDb(KtDbDatabase *database);

    // Xref manager and file loading.

    /// The internal services of the host application services; null without them.
    static class TavoInternalServices *getTavoInternalServices();
    /// XLOADCTL as the internal services read it; 0 when it cannot be read.
    static int xrefLoadControl();
    /// Whether path names the drawing of database (file names compared without case).
    static bool isHostDbFileName(const wchar_t *path, KtDbDatabase *database);
    /// Stores path as the record's path name.
    static Tavo::ErrorStatus setXrefFullPath(class KtDbImpBlockTableRecord *record,
                                             const wchar_t *path, bool full);

    // Symbol-table merging and the mergers.

    /// Marks the linetype and the text styles of its shapes resolved with the xref block.
    /// eNullObjectId for a null block, eWrongObjectType for another record, the first failure.
    static Tavo::ErrorStatus lineTypeDependentsResolved(KtDbObjectId linetypeId,
                                                        KtDbObjectId xrefBlockId);
    /// Marks the text style resolved with the xref block; eWrongObjectType for another record.
    static Tavo::ErrorStatus textStyleDependentsResolved(KtDbObjectId textStyleId,
                                                         KtDbObjectId xrefBlockId);
    /// A dependent open record is marked resolved with the xref block and stays open (for
    /// write); an independent one is closed (eOk) and one of another database than the block's
    /// is closed with eWrongDatabase. A closed record's pointer becomes null.
    static Tavo::ErrorStatus recordOnlyDependentsResolved(KtDbSymbolTableRecord *&record,
                                                          KtDbObjectId xrefBlockId);
    /// Whether the block's path names the host's own drawing (names compared without case),
    /// also as the local copy of a remote host document.
    static bool isReferenceToHostDatabase(const KtDbBlockTableRecord *record, KtDbDatabase *host);

    // Attachment and resolution.

    /// Marks host as a root of xrefs when xref databases have been handed to it, so that it
    /// deletes them with itself even after a failed run.
    static void keepXrefDatabasesWithHost(KtDbDatabase *host);
};
