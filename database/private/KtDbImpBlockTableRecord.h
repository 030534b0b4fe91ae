#pragma once

// Not public: the implementation of block table records and of their entity iterator.

#include "KtArray.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbEntityImp.h"
#include "KtDbFileDependency.h"
#include "KtDbStubContainer.h"
#include "KtDbSymbolTableRecordImp.h"
#include "KtGePoint3d.h"
#include "KtString.h"
#include "PvDatabaseExport.h"

#include <cstdint>
#include <memory>
#include <vector>

class KtDbBlockTable;
class KtDbEntity;
class KtDbExtents;
class KtDbObjectIterator;
class KtDbXrefGraphNode;
class KtGsNode;

/// The entity list, names, properties and block references of a block table record.
class PVDATABASE_EXPORT KtDbImpBlockTableRecord : public KtDbSymbolTableRecordImp
{
public:
    /// Record flag bits (the symbol-table record's flag word).
    enum : std::uint16_t {
        kAnonymous = 0x1,
        kHasAttributeDefinitions = 0x2,
        kFromXref = 0x4,
        kFromOverlay = 0x8
    };

    /// Block state bits (m_blockFlags).
    enum : std::uint16_t {
        kXrefStateStale = 0x1,
        kUnloaded = 0x2,
        kXrefFileNotFound = 0x4,
        kIndexBits = 0x8 | 0x10,
        kDoNotDraw = 0x40,
        kDrawOrderStale = 0x200,
        kXrefExternalFlagged = 0x0400,  ///< set with kXrefProcessed by a resolve run
        kXrefProcessed = 0x0800,        ///< handled by the current xref run
        kXrefFromSavedPath = 0x1000,    ///< the file was found at the path saved in the record
        kXrefResolvedStored = 0x2000,   ///< a further resolved state, kept as stored
        kXrefDependencyChanged = 0x4000 ///< the file dependency entry reports a change
    };

    /// Partial undo operations of a block table record.
    enum BlockUndoOp : short {
        kUndoComments = 1,
        kUndoPathName = 2,
        kUndoOrigin = 3,
        kUndoLayoutId = 4,
        kUndoUnloaded = 5,
        kUndoBlockScaling = 6,
        kUndoExplodable = 7,
        kUndoInsertUnits = 8,
        kUndoPreviewIcon = 9,
        kUndoName = 10,
        kUndoOwnershipTransfer = 11,
        kUndoAppendEntity = 12,
        kUndoRemoveEntity = 13,
        kUndoBlockBeginId = 14,
        kUndoBlockEndId = 15
    };

    /// The page capacity of every entity list built here.
    static constexpr KtDbStubContainer::BufferType kEntityPageCapacity = 256;
    /// The page capacity of the first-and-last pair read from files of R13 to R2000.
    static constexpr KtDbStubContainer::BufferType kChainPageCapacity = 2;

    /// The container kinds: owned by the record, or lent by another record.
    enum : std::uint8_t { kOwnedList = 1, kBorrowedList = 2 };

    explicit KtDbImpBlockTableRecord(KtDbObject *facade);
    ~KtDbImpBlockTableRecord() override;

    KtDbBlockTableRecord *blockFacade() const;

    // ---- The entity list --------------------------------------------------------------------
    Tavo::ErrorStatus appendKtDbEntity(KtDbObjectId &id, KtDbEntity *entity);
    /// The same checks and effects without the undo record and without the draw-order mark; the
    /// entity, read from a file, keeps the linetype scale it was read with.
    Tavo::ErrorStatus appendDBROKtDbEntity(KtDbEntity *entity);
    static bool isValidSubentityClass(const KtRxClass *cls);
    /// The record on owner when opening it for write, appendDBROKtDbEntity(entity) and closing it
    /// again would tell nobody anything and leave the record as the append alone leaves it: its
    /// database has no reactors, no document lock against the caller, no undo recording and no
    /// open transaction; the record is in memory, closed, not new, unchanged since its last
    /// close, outside transactions, without reactors or undo data, of the block record class
    /// itself, with its BLOCK and ENDBLK in place and its draw order current, and the entity
    /// marks no attribute definitions on it. Null otherwise: the caller opens the record.
    static KtDbImpBlockTableRecord *quietAppendTarget(KtDbObjectId owner, const KtDbEntity *entity);
    /// The record on owner when opening it for write, changing its members and closing it again
    /// would tell nobody anything: quietAppendTarget's conditions but those on an entity.
    static KtDbImpBlockTableRecord *quietWriteTarget(KtDbObjectId owner);
    /// appendDBROKtDbEntity on a record quietAppendTarget answered, without its open and close;
    /// listable tells that the entity's class passed isValidSubentityClass already.
    Tavo::ErrorStatus appendDBROKtDbEntityQuietly(KtDbEntity *entity, bool listable = false);
    /// quietAppendTarget(owner, entity) and appendDBROKtDbEntityQuietly on the record it answers,
    /// in one step: true with es the append's status when there is such a record, false (es left
    /// alone) when the caller opens the record itself. quietDb: a database the caller found
    /// isQuietForLoad for this append, not asked again.
    static bool appendReadEntityQuietly(KtDbObjectId owner, KtDbEntity *entity, bool listable,
                                        Tavo::ErrorStatus &es,
                                        const KtDbDatabase *quietDb = nullptr);
    /// Makes the entities held by pointer database residents when the record has joined a
    /// database.
    void makeDBROList();
    KtDbStubContainer *subContainer() const;
    /// Replaces the entity list; a borrowed list is never deleted by this record.
    void setSubContainer(KtDbStubContainer *list, bool borrowed);

    bool entitiesResident() const { return m_entitiesResident; }

    /// True while the entity list holds only the first and the last entity that a file of R13
    /// to R2000 named, read while the drawing was loading.
    bool entityListPostponed() const { return m_entityListPostponed; }

    /// Completes a postponed entity list: from the first entity on, each entity's link to the
    /// next one that the file gave it is followed; where the chain breaks or comes back to an
    /// entity it has visited, the last entity closes the list.
    void takePostponedEntityChain();

    Tavo::ErrorStatus newIterator(KtDbBlockTableRecordIterator *&iterator, bool atBeginning,
                                  bool skipDeleted) const;
    Tavo::ErrorStatus newIterator(KtDbObjectIterator *&iterator, bool atBeginning, bool skipDeleted,
                                  bool sorted) const;
    Tavo::ErrorStatus openBlockBegin(KtDbBlockBegin *&blockBegin, KtDb::OpenMode mode);
    Tavo::ErrorStatus openBlockEnd(KtDbBlockEnd *&blockEnd, KtDb::OpenMode mode);
    Tavo::ErrorStatus changeBlockBeginId(KtDbObjectId id);
    Tavo::ErrorStatus changeBlockEndId(KtDbObjectId id);

    KtDbObjectId blockBeginId() const { return m_blockBeginId; }

    KtDbObjectId blockEndId() const { return m_blockEndId; }

    /// The value the DXF reader gives the framing ids of a record until it meets the record's
    /// BLOCK and ENDBLK.
    static KtDbObjectId dxfPlaceholderId();

    /// The DXF reader stores the ids of the BLOCK and ENDBLK it meets directly.
    void setBlockBeginIdFromDxf(KtDbObjectId id) { m_blockBeginId = id; }

    void setBlockEndIdFromDxf(KtDbObjectId id) { m_blockEndId = id; }

    Tavo::ErrorStatus verifyBlock(KtDbBlockTableRecord *record);
    /// Gives the record a new BLOCK or ENDBLK where it has none, the DXF reader's placeholder or
    /// one the caller found lost (beginLost, endLost), as after a damaged file. eOk, or the
    /// status of the first that could not be made.
    Tavo::ErrorStatus repairFraming(bool beginLost, bool endLost);

    // ---- Names --------------------------------------------------------------------------------
    Tavo::ErrorStatus getName(wchar_t *&name) const override;
    Tavo::ErrorStatus getName(KtString &name) const override;
    Tavo::ErrorStatus getName(const wchar_t *&name) const override;
    Tavo::ErrorStatus setName(const wchar_t *name) override;
    Tavo::ErrorStatus getOrdinaryName(const wchar_t *&name) const;
    Tavo::ErrorStatus setNameFromDXF(KtString name, int version);
    /// The name rule: true when name needs no index. name may be cut and upper-cased;
    /// presented receives the name as it is presented.
    static bool verifyNameWithIndex(KtString &name, KtString &presented, int version);
    void adjustNameWithIndex(KtDbBlockTable *table, int index);
    static void adjustNameWithIndex(KtDbBlockTableRecord *record, KtDbBlockTable *table, int index);
    void getNameWithIndex(const KtString &baseName, KtString &presented, KtDbBlockTable *table,
                          int index) const;

    /// The presented name as the block table sets it when it adds the record.
    void setIndexedName(const KtString &name) { m_indexedName = name; }

    const KtString &indexedName() const { return m_indexedName; }

    bool hasIndexBits() const { return (m_blockFlags & kIndexBits) == kIndexBits; }

    void setIndexBits(bool on);
    /// Presents the stored name as read from a file of version: a name with the record's index
    /// (*Paper_Space0) as it stands, marking whether the index is part of it.
    void presentStoredName(int version);
    KtDbObjectId _getOwnerTableId(KtDbDatabase *db) const override;

    // ---- Properties ---------------------------------------------------------------------------
    const KtString &comments() const { return m_comments; }

    /// cleaned = the description with every carriage return and line feed made a space; false
    /// when there was none (cleaned is then the description unchanged).
    static bool commentsWithoutLineBreaks(const KtString &comments, KtString &cleaned);

    Tavo::ErrorStatus setComments(const wchar_t *comments);

    const KtString &pathName() const { return m_xrefPath.fileName(); }

    Tavo::ErrorStatus setPathName(const wchar_t *path);

    const KtGePoint3d &origin() const { return m_origin; }

    Tavo::ErrorStatus setOrigin(const KtGePoint3d &origin);

    const KtArray<std::uint8_t> &previewIcon() const { return m_previewIcon; }

    Tavo::ErrorStatus setPreviewIcon(const KtArray<std::uint8_t> &previewIcon);
    KtDb::UnitsValue blockInsertUnits() const;
    Tavo::ErrorStatus setBlockInsertUnits(KtDb::UnitsValue units);

    std::uint8_t blockScaling() const { return m_blockScaling; }

    Tavo::ErrorStatus setBlockScaling(std::uint8_t scaling);

    bool explodable() const { return m_explodable; }

    Tavo::ErrorStatus setExplodable(bool explodable);

    KtDbObjectId layoutId() const { return m_layoutId; }

    Tavo::ErrorStatus setLayoutId(KtDbObjectId layoutId);
    /// Record flags that carry no partial undo: the setter makes a full undo copy.
    Tavo::ErrorStatus setRecordFlag(std::uint16_t bit, bool on);

    bool hasRecordFlag(std::uint16_t bit) const { return (flags() & bit) != 0; }

    std::uint16_t blockFlags() const { return m_blockFlags; }

    void setBlockFlag(std::uint16_t bit, bool on);
    Tavo::ErrorStatus setIsUnloaded(bool unloaded);

    KtDbDatabase *xrefDatabase() const { return m_xrefDatabase; }

    Tavo::ErrorStatus setXrefDatabase(KtDbDatabase *xrefDatabase);

    KtArray<KtDbObjectId> &nestedXrefIds() { return m_nestedXrefIds; }

    /// Write check with a full undo copy; the nested xref list becomes the block ids of the
    /// nodes that node's edges lead to, in edge order. eOk.
    Tavo::ErrorStatus xrefGraphNodeToNestedXref(const KtDbXrefGraphNode *node);
    /// Gives the nested xref list back to node's graph, last id first: a known node gets an edge
    /// from node; with createMissing an erased nested record is un-erased and becomes a node;
    /// other ids leave the list. eOwnerNotSet for a node outside a graph.
    Tavo::ErrorStatus nestedXrefToXrefGraphNode(KtDbXrefGraphNode *&node, bool createMissing);

    // ---- Block references ---------------------------------------------------------------------
    const KtArray<KtDbObjectId> &blockReferenceIds() const { return m_blockReferenceIds; }

    bool hasBlockReference() const;
    Tavo::ErrorStatus getBlockReferenceIds(KtDbObjectIdArray &ids, bool directOnly,
                                           bool forceValidity) const;
    Tavo::ErrorStatus getErasedBlockReferenceIds(KtDbObjectIdArray &ids) const;
    Tavo::ErrorStatus appendBlockReferences(const KtDbImpBlockTableRecord *other);
    void removeBlockReferences(const KtDbDatabase *db);

    /// Forgets every reference (the record open for write); the references register again
    /// when they are audited with fixing.
    void clearBlockReferences()
    {
        m_blockReferenceIds.setLogicalLength(0);
        m_blockReferenceIdsSorted = 0;
        dropReferenceHash();
    }

    Tavo::ErrorStatus eraseBlockReferences(bool erase);
    /// Registers referenceId with record; false for a null record or id.
    static bool addReferenceId(KtDbBlockTableRecord *record, KtDbObjectId referenceId);
    /// addReferenceId on a record quietWriteTarget answered, without its open and close: a
    /// change marks the record's stub modified, all the write assertion leaves when nobody hears.
    bool addReferenceIdQuietly(KtDbObjectId referenceId);
    /// Unregisters referenceId and closes record; the status of the close.
    static Tavo::ErrorStatus removeReferenceId(KtDbBlockTableRecord *record,
                                               KtDbObjectId referenceId);
    static void removeReferenceId(KtDbObjectId recordId, KtDbObjectId referenceId);
    static bool verifyReferenceId(KtDbObjectId recordId, KtDbObjectId referenceId);
    KtDb::XrefStatus xrefStatus() const;

    // ---- Filing (filled in by the filing code) -----------------------------------------------
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus entityContainer_dwgOutFields(KtDbDwgFiler *filer) const;
    /// The entity list of the attached drawing's model space through filer; the status of
    /// opening that record, or of its filing.
    Tavo::ErrorStatus xrefModelSpaceDwgOut(KtDbDwgFiler *filer) const;
    Tavo::ErrorStatus composeForLoad(KtDbObject *object, int fileType,
                                     KtDb::KtDbDwgVersion version) override;
    Tavo::ErrorStatus decomposeForSave(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                       KtDbObjectId &replaceId, bool &exchangeXData) override;
    /// Takes block scaling and explodability from the "Edit" xrecord of the extension
    /// dictionary's "AcDbBlockTableRecordData" and removes that xrecord; eOk.
    Tavo::ErrorStatus readBlockTableRecordData();
    /// Removes what an R14 file keeps in the extension dictionary: "ACAD_BLKREFS", and for an
    /// external reference "ACAD_UNLOAD", which marks it unloaded; a dictionary left empty goes.
    void dropR14DictionaryEntries();
    Tavo::ErrorStatus getBlockInsertUnits();
    Tavo::ErrorStatus saveBlockTableRecordData();
    Tavo::ErrorStatus composeSubents();

    // ---- Audit and partial undo (filled in by the audit code) --------------------------------
    Tavo::ErrorStatus audit(KtDbAuditInfo *auditInfo) override;
    Tavo::ErrorStatus entityContainer_audit(KtDbAuditInfo *auditInfo);
    Tavo::ErrorStatus applyPartialUndo(KtDbDwgFiler *undoFiler, KtRxClass *classObj) override;
    /// Applies opcode 11, whose operands follow on undoFiler.
    Tavo::ErrorStatus applyOwnershipUndo(KtDbDwgFiler *undoFiler);
    void _recordBlkBEModify(bool blockBegin);

    // ---- Ownership transfer, draw order, extents and drawing ----------------------------------
    virtual Tavo::ErrorStatus assumeOwnershipOf(KtDbObjectIdArray &entityIds);
    Tavo::ErrorStatus assumeOwnershipOf(KtDbObjectIdArray &entityIds, KtDbObjectIdArray &ownerIds,
                                        bool hasAttributeDefinitions);
    Tavo::ErrorStatus assumeOwnershipOf(KtArray<KtDbEntity *> &entities,
                                        KtArray<KtDbBlockTableRecord *> &owners,
                                        bool hasAttributeDefinitions);
    Tavo::ErrorStatus getSortentsTable(KtDbObject *&sortents, KtDb::OpenMode mode,
                                       bool createIfNecessary);
    void updateSortEntsTable();
    /// The non-null ids of the entity list, erased ones included, in list order or, when
    /// drawOrder is asked and the record has a draw-order table, in draw order.
    std::vector<KtDbObjectId> entityIdsInOrder(bool drawOrder) const;
    /// entityIdsInOrder (false) as a snapshot shared with the record: the one of the last call
    /// while the list still holds exactly its ids in its order, else a new one, kept.
    std::shared_ptr<const std::vector<KtDbObjectId>> entityIdsInListOrder() const;
    Tavo::ErrorStatus getGeomExtents(KtDbExtents &extents) const;
    KtGiDrawable *drawable() override;
    std::uint32_t setAttributes(KtGiDrawableTraits *traits) override;
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    void viewportDraw(KtGiViewportDraw *viewportDraw) override;

    void setGsNode(KtGsNode *node) override { m_gsNode = node; }

    KtGsNode *gsNode() const override { return m_gsNode; }

    Tavo::ErrorStatus getClassID(_GUID *classId) const override;

    KtDbObject *entityContainer() override { return nullptr; }

    Tavo::ErrorStatus subClose() override;
    /// Keeps the xref path's entry in the database's file dependencies in step.
    Tavo::ErrorStatus subErase(bool erasing) override;

protected:
    /// After a save the names and index marking as they were before it; from a file the name
    /// it kept, read as a name from a file of version is.
    void takeBackName(const KtString &name, KtDb::KtDbDwgVersion version, bool afterSave) override;

private:
    /// quietWriteTarget, taken into the entity append's check as well; the database's questions
    /// are left out for quietDb.
    [[gnu::always_inline]] static inline KtDbImpBlockTableRecord *
    quietTargetOf(KtDbObjectId owner, const KtDbDatabase *quietDb = nullptr);
    /// Registers referenceId (not null); with quiet, nobody hears the record's open.
    bool addReference(KtDbObjectId referenceId, bool quiet);
    /// referenceId (not null) is in the reference list.
    bool hasReference(KtDbObjectId referenceId);

    /// The list changed other than by an append, or its ascending part did: the hash of the
    /// rest is out of date.
    void dropReferenceHash()
    {
        m_referenceHash.clear();
        m_referenceHashed = 0;
    }

    /// With quiet, nobody hears the record's open (quietAppendTarget); with listable, the
    /// entity's class passed isValidSubentityClass already; with read, the entity comes from a
    /// file and keeps its linetype scale (the database's defaults fill only what it lacks).
    Tavo::ErrorStatus appendEntity(KtDbObjectId &id, KtDbEntity *entity, bool recordUndo,
                                   bool quiet = false, bool listable = false, bool read = false);
    /// Creates the framing object of the given class under id (begin or end) when missing.
    Tavo::ErrorStatus createFramingObject(bool blockBegin);
    /// The undo filer of a partial record of this class with code; null when none is recorded.
    KtDbDwgFiler *beginUndo(BlockUndoOp code);
    /// The presented name, recomputed when it still lacks its index.
    const KtString &presentedName() const;

    std::uint16_t m_blockFlags = kIndexBits;
    KtDbObjectId m_layoutId;
    KtGePoint3d m_origin;
    KtString m_comments;
    mutable KtString m_indexedName;
    // The names and index marking before a save to an older format, which may rename the record.
    KtString m_storedNameBeforeSave;
    KtString m_indexedNameBeforeSave;
    std::uint16_t m_indexBitsBeforeSave = kIndexBits;
    // A save renamed the dynamic block anonymous for its file; the take-back names it again.
    bool m_anonymousForSave = false;
    KtArray<std::uint8_t> m_previewIcon;
    KtDbStubContainer *m_pEntityList = nullptr;
    // entityIdsInListOrder's last snapshot. It is checked against the list at each use: the
    // list's blocks are written in place by many hands, and a list can be borrowed.
    mutable std::shared_ptr<const std::vector<KtDbObjectId>> m_pListOrder;
    KtArray<KtDbObjectId> m_blockReferenceIds;
    // How many of m_blockReferenceIds, from the first, are in strictly ascending order.
    // References register in the order they load, mostly the order of their ids: that part of the
    // list is then searched by halves when one registers, and only the rest end to end.
    std::int32_t m_blockReferenceIdsSorted = 0;
    // The rest of the list, hashed by stub once it is long: references that register in no
    // order of their stubs (a DWG file's objects load in an order of their own) would otherwise
    // be walked end to end at every registration. Open addressing, a power of two of slots,
    // null for an empty one; it holds the list's entries from the ascending part's end up to
    // m_referenceHashed, and takes the ones appended since then at the next search.
    std::vector<KtDbStub *> m_referenceHash;
    std::int32_t m_referenceHashed = 0;
    std::int32_t m_referenceHashCount = 0;
    KtDbObjectId m_blockBeginId;
    KtDbObjectId m_blockEndId;
    // The external-reference path; the file dependency that tracks it belongs to the
    // external-reference manager.
    KtDbFileDependency m_xrefPath{L"ACAD:XRef"};
    KtArray<KtDbObjectId> m_nestedXrefIds;
    KtDbDatabase *m_xrefDatabase = nullptr;
    KtGsNode *m_gsNode = nullptr;
    std::int16_t m_insertUnits = 0;
    std::uint8_t m_blockScaling = 0;
    bool m_explodable = true;
    bool m_entitiesResident = true;
    bool m_entityListPostponed = false;
};

/// The walk of a record's entity list behind KtDbBlockTableRecordIterator.
class PVDATABASE_EXPORT KtDbImpBlockTableRecordIterator
{
public:
    explicit KtDbImpBlockTableRecordIterator(const KtDbBlockTableRecord *record);

    void start(bool atBeginning, bool skipDeleted);

    bool done() const { return m_iterator.done(); }

    Tavo::ErrorStatus getEntityId(KtDbObjectId &id) const;
    Tavo::ErrorStatus getEntity(KtDbEntity *&entity, KtDb::OpenMode mode, bool openErased) const;

    KtDbBlockTableRecord *blockTableRecord() const { return m_pRecord; }

    void step(bool forward, bool skipDeleted);
    Tavo::ErrorStatus seek(KtDbObjectId id);

private:
    KtDbBlockTableRecord *m_pRecord;
    // A list held before the record joined a database has entity pointers, not stubs: nothing
    // in it can be tested for erasure.
    bool m_resident;
    KtDbStubContainerIterator m_iterator;
};

/// The implementations of the block begin and block end markers: no field of their own.
class PVDATABASE_EXPORT KtDbBlockBeginImp : public KtDbEntityImp
{
public:
    explicit KtDbBlockBeginImp(KtDbObject *facade);
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields_R12(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields_R12(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus appendToOwner(KtDbIdPair &pair, KtDbObject *owner,
                                    KtDbIdMapping &idMap) override;

    // A marker draws nothing: it neither casts nor receives shadows, whatever it is told.
    bool castShadows() const override { return false; }

    bool receiveShadows() const override { return false; }

    Tavo::ErrorStatus setCastShadows(bool) override { return Tavo::eOk; }

    Tavo::ErrorStatus setReceiveShadows(bool) override { return Tavo::eOk; }
};

class PVDATABASE_EXPORT KtDbBlockEndImp : public KtDbEntityImp
{
public:
    explicit KtDbBlockEndImp(KtDbObject *facade);
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus appendToOwner(KtDbIdPair &pair, KtDbObject *owner,
                                    KtDbIdMapping &idMap) override;

    bool castShadows() const override { return false; }

    bool receiveShadows() const override { return false; }

    Tavo::ErrorStatus setCastShadows(bool) override { return Tavo::eOk; }

    Tavo::ErrorStatus setReceiveShadows(bool) override { return Tavo::eOk; }
};
