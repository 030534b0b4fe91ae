#pragma once

// The common base of the two xref managers: it finds and reads the file of one xref block of a
// host drawing, merges the xref drawing's symbol tables into the host, links the block to the
// xref drawing's model space, leaves the block unresolved when any of this fails, and keeps the
// queue of the nested xrefs found while merging.

#include "KtArray.h"
#include "KtDbObjectId.h"
#include "KtRxObject.h"
#include "KtString.h"

#include <cstdint>

class KtDbBlockTableRecord;
class KtDbDatabase;
class KtDbGoodbyeBlockReactor;
class KtDbIdMapping;
class KtDbNestedList;
class KtDbSymbolTable;
class KtDbXrefGraph;
class KtDbXrefGraphNode;
class KtDbXrefSymbolStyleInfo;
struct KtFileDependencyInfo;

/// The names of the xref being processed: block name, path name (the path saved in the block or
/// given by the caller) and found path (for the manager: the full path the file was read from;
/// for a path info handed to openXrefFile: the full path of the drawing that contains the
/// nested xref, empty for a top-level xref).
class PVDATABASE_EXPORT KtDbXrefPathInfo
{
public:
    KtDbXrefPathInfo() = default;
    /// Copies of the three texts; null gives an empty one.
    KtDbXrefPathInfo(const wchar_t *blockName, const wchar_t *pathName, const wchar_t *foundPath);

    /// Empties all three.
    void initialize();

    KtString m_blockName;
    KtString m_pathName;
    KtString m_foundPath;
};

/// One element of the nested xref queue (16 bytes): the block table record of the nested xref
/// in the host and the database that contains the nested xref.
struct KtDbNestedXrefEntry
{
    KtDbObjectId blockId;
    KtDbDatabase *database = nullptr;
};

/// The abstract base of the resolve and attach managers. A manager lives for one run on the
/// stack of the function that starts it.
class PVDATABASE_EXPORT KtDbXrefManager : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtDbXrefManager)
public:
    /// The answer of openXrefFile.
    enum FileStaus : int32_t {
        kXrefFileRead = 0,   ///< the file was read into a new xref database
        kXrefUnloaded = 1,   ///< the xref is unloaded
        kXrefReused = 2,     ///< an already loaded database was reused
        kXrefUnusable = 4,   ///< the file or the request cannot be used
        kXrefNotFound = 5,   ///< the file was not found
        kXrefNoReference = 6 ///< no live block reference, or no file handle could be opened
    };

    /// The host drawing; null takes the working database of the host application services.
    explicit KtDbXrefManager(KtDbDatabase *host = nullptr);
    ~KtDbXrefManager() override;

    KtDbXrefManager(const KtDbXrefManager &) = delete;
    KtDbXrefManager &operator=(const KtDbXrefManager &) = delete;

    // Virtual operations, in slot order.
    /// Resolves or attaches the xref of blockId; result gets the block made or resolved.
    virtual Tavo::ErrorStatus processXref(KtDbObjectId blockId, KtDbObjectId &result) = 0;
    /// After a run: cycles, node changes, unresolved trees and unreferenced xrefs.
    virtual Tavo::ErrorStatus postProcessXrefChanges(KtDbObjectId blockId);
    /// Queues {record, database} unless the record was processed in this run (false).
    virtual bool prepareNestedXref(KtDbDatabase *database, KtDbBlockTableRecord *record,
                                   KtDbNestedList &queue);
    /// Finds and reads the xref's file; without a path info only the record's state is set.
    virtual FileStaus openXrefFile(bool existing, KtDbXrefPathInfo *pathInfo, KtDbDatabase *&xrefDb,
                                   KtDbBlockTableRecord *&record);
    /// Creates the block when there is none, merges the xref drawing and links the block.
    virtual Tavo::ErrorStatus resolveXref(KtDbDatabase *&xrefDb, KtDbBlockTableRecord *&record);
    /// True with VISRETAIN set, for a table other than layer, linetype and text style.
    virtual bool hasDeleteAllDependentSymbols(KtDbSymbolTable *table) const;
    /// Sets flag 0x0004 (xref) and state bit 0x0800 (processed).
    virtual Tavo::ErrorStatus setExternalReferenceFlag(KtDbBlockTableRecord *record);
    /// Hands the xref database to the host, which deletes it; xrefDb becomes null.
    virtual Tavo::ErrorStatus removeBlockReferencesFromXrefDb(KtDbDatabase *&xrefDb);
    /// eOk; nothing is restored.
    virtual Tavo::ErrorStatus restoreSymbols(KtDbDatabase *xrefDb, KtDbBlockTableRecord *record);
    /// Makes the record show the xref database's model space and closes it.
    virtual Tavo::ErrorStatus setBlockTableRecordInfo(KtDbDatabase *xrefDb,
                                                      KtDbBlockTableRecord *record);
    /// Erases the xref-dependent records of the host table tableId as the rules say.
    virtual Tavo::ErrorStatus purgeDependentSymbol(KtDbObjectId recordId, KtDbObjectId tableId,
                                                   KtDbBlockTableRecord *record);
    /// Clears the run's marks and leaves unreferenced resolved xrefs unresolved.
    virtual Tavo::ErrorStatus purgeUnreferencedXrefsFromBlock(KtDbXrefGraph &graph);

    // Per-record operations.
    /// Path info block name and path name from the record; current xref block := its id.
    Tavo::ErrorStatus getBlockTableRecordInfo(KtDbBlockTableRecord *record);
    /// Looks for the file through the internal services: 0 found (or copyName), 2 the loaded
    /// database is reused (xrefDb set), 5 not found.
    FileStaus findXrefFile(KtDbBlockTableRecord *record, KtDbXrefPathInfo *pathInfo,
                           const KtString &searchName, const KtString &hostDrawingName,
                           KtDbDatabase *&xrefDb, KtString &foundPath, bool copyName);
    /// Only asks the internal services' xrefFindFile for the host; false without services.
    bool findXrefFile(const wchar_t *storedPath, const wchar_t *referencingPath,
                      const wchar_t *blockName, KtString &found);
    /// True only when the record's loaded xref database refers to the same file and its model
    /// space holds an entity.
    bool xrefFileNotModify(KtDbBlockTableRecord *record, const wchar_t *path,
                           const wchar_t *foundPath);
    /// Reads the drawing at path into a new database (xrefDb): 0, 4 unusable or 6 no handle.
    FileStaus readXrefFile(const wchar_t *path, KtDbDatabase *&xrefDb);
    /// The file's stamp (seconds since 1980 in local time, second rounded down to even) and
    /// size: 0, or -1 when the file cannot be queried (stamp 0, size unchanged).
    static int getXrefFileInfo(const wchar_t *path, int64_t &stamp, int32_t &size);
    /// Puts the text "XRef <path name>" at the origin of the record.
    Tavo::ErrorStatus createXrefPathTextToBlock(KtDbBlockTableRecord *record);
    /// Detaches the record from the xref drawing, clears its resolved state and purges.
    Tavo::ErrorStatus processXrefUnresolved(KtDbBlockTableRecord *record);
    /// purgeDependentSymbol for the host's six tables, then the references inside the xref.
    Tavo::ErrorStatus purgeDependentSymbols(KtDbObjectId recordId, KtDbBlockTableRecord *record);
    /// A new xref block named by the path info, open for write; null on failure.
    KtDbBlockTableRecord *createXrefBlockTableRecord();
    /// The whole symbol-table merge of xrefDb into the host inside one deep clone.
    Tavo::ErrorStatus mergeSymbolTablesToHostDb(KtDbDatabase *xrefDb);
    /// The six table mergers and the dictionary merger in order.
    Tavo::ErrorStatus cloneXrefSymbolTables(KtDbDatabase *xrefDb, KtDbIdMapping &mapping);
    /// The erased xref or overlay blocks of xrefDb, and those that do not open.
    Tavo::ErrorStatus getSkipListWithXref(KtDbDatabase *xrefDb, KtArray<KtDbObjectId> &list);
    /// Reads every text style of the host; changes nothing.
    Tavo::ErrorStatus updateMergeTextStyle();
    /// The next queued nested xref that is still to be processed, open for write (null when
    /// the queue runs empty); database (when not null) gets the database that contains it.
    /// The queue is that of manager, or this manager's when manager is null.
    Tavo::ErrorStatus getNextNestedXref(KtDbBlockTableRecord *&record, KtDbXrefManager *manager,
                                        KtDbDatabase **database);
    /// The file dependency entry of the xref's file; created when missing.
    Tavo::ErrorStatus getXrefFileDependencyInfo(KtDbBlockTableRecord *record,
                                                KtFileDependencyInfo *&info);
    /// The goodbye block reactor of db, created when missing and create is true.
    static KtDbGoodbyeBlockReactor *getGoodbyeBlockReactor(KtDbDatabase *db, bool create);
    /// Builds the host's xref graph into graph and cuts every cycle.
    Tavo::ErrorStatus checkHostFileCycles(KtDbObjectId blockId, bool warn, KtDbXrefGraph &graph);
    /// Stores or gives back the nested xref list of the node's record.
    Tavo::ErrorStatus postProcessXrefNodeChanges(KtDbXrefGraphNode *node);

    // Reset operations.
    /// Offers the xref blocks of tableId to prepareNestedXref and resolves its dependents.
    Tavo::ErrorStatus setXrefSymbolUnresolved(KtDbBlockTableRecord *record, KtDbObjectId tableId);
    /// Brings the record back to the state of a resolved xref of xrefDb.
    Tavo::ErrorStatus setXrefUnresolved(KtDbDatabase *xrefDb, KtDbBlockTableRecord *record);

    // Run state.
    KtDbDatabase *hostDatabase() const { return m_host; }

    KtDbObjectId currentXrefBlock() const { return m_currentXrefBlock; }

    void setCurrentXrefBlock(KtDbObjectId id) { m_currentXrefBlock = id; }

    KtDbXrefSymbolStyleInfo *styleInfo() const { return m_styleInfo; }

    KtDbXrefPathInfo *pathInfo() const { return m_pathInfo; }

    KtDbNestedList &nestedQueue() const { return *m_nestedQueue; }

    bool keepDictionaries() const { return m_keepDictionaries != 0; }

    bool fullPath() const { return m_fullPath != 0; }

    bool cachedDependency() const { return m_cachedDependency != 0; }

protected:
    KtDbDatabase *m_host = nullptr;
    KtDbObjectId m_currentXrefBlock;
    KtDbXrefSymbolStyleInfo *m_styleInfo = nullptr;
    KtDbXrefPathInfo *m_pathInfo = nullptr;
    KtDbNestedList *m_nestedQueue = nullptr;
    uint8_t m_keepDictionaries = 0;
    uint8_t m_fullPath = 1;
    uint8_t m_cachedDependency = 0;
};
