#pragma once

// A block definition: the entities of one block, model space or a paper space.

#include "KtArray.h"
#include "KtDb.h"
#include "KtDbSymbolTableRecord.h"
#include "KtGePoint3d.h"
#include "KtRxClass.h"

#include <cstdint>

class KtDbBlockBegin;
class KtDbBlockEnd;
class KtDbBlockReferenceIdIterator;
class KtDbDatabase;
class KtDbBlockTableRecordIterator;
class KtDbEntity;
class KtDbExtents;
class KtDbImpBlockTableRecord;
class KtDbImpBlockTableRecordIterator;
class KtDbObjectIterator;

using KtDbObjectIdArray = KtArray<KtDbObjectId>;

/// A block definition: the entities of one block, model space or a paper space. The record owns
/// its entities, lists them in append order and frames them with a block begin and a block end
/// object. An anonymous block is stored under a short prefix (*U, *X ...) and presented with its
/// index in the block table appended.
class PVDATABASE_EXPORT KtDbBlockTableRecord : public KtDbSymbolTableRecord
{
    KTRX_DECLARE_CLASS(KtDbBlockTableRecord)
public:
    /// How references to the block may be scaled.
    enum BlockScaling : int { kAny = 0, kUniform = 1 };

    KtDbBlockTableRecord();
    ~KtDbBlockTableRecord() override;

    /// As rxInit, registering the class with an application-name callback; a class registered
    /// already is answered as it stands.
    static KtRxClass *rxInit(AppNameChangeFuncPtr callback);

    // The entity list.
    /// Appends entity. eNotInDatabase for a record outside a database that holds resident
    /// entries, eNullObjectPointer, eIllegalEntityType (block begin or end, sequence end, vertex,
    /// face record, attribute), eAlreadyInDb for an entity of another owner, eOwnerNotInDatabase
    /// for an entity with an id appended to a record outside a database.
    Tavo::ErrorStatus appendKtDbEntity(KtDbEntity *entity);
    /// The same; id = the id under which the entity is listed (the entity itself while the
    /// record is not in a database).
    Tavo::ErrorStatus appendKtDbEntity(KtDbObjectId &id, KtDbEntity *entity);
    /// A new iterator over the entities, started with the two flags; null on failure.
    Tavo::ErrorStatus newIterator(KtDbBlockTableRecordIterator *&iterator, bool atBeginning = true,
                                  bool skipDeleted = true) const;
    /// Opens the framing objects, creating them on first use. eInvalidContext (null out) for a
    /// record without a database.
    Tavo::ErrorStatus openBlockBegin(KtDbBlockBegin *&blockBegin, KtDb::OpenMode mode);
    Tavo::ErrorStatus openBlockEnd(KtDbBlockEnd *&blockEnd, KtDb::OpenMode mode);
    /// Takes the entities of ids over from their owners.
    virtual Tavo::ErrorStatus assumeOwnershipOf(KtDbObjectIdArray entitiesToMove);

    // Names and properties.
    Tavo::ErrorStatus comments(wchar_t *&comments) const;
    Tavo::ErrorStatus comments(const wchar_t *&comments) const;
    Tavo::ErrorStatus setComments(const wchar_t *comments);
    Tavo::ErrorStatus pathName(wchar_t *&path) const;
    Tavo::ErrorStatus pathName(const wchar_t *&path) const;
    Tavo::ErrorStatus setPathName(const wchar_t *path);
    KtGePoint3d origin() const;
    Tavo::ErrorStatus setOrigin(const KtGePoint3d &origin);
    bool hasPreviewIcon() const;
    Tavo::ErrorStatus getPreviewIcon(KtArray<std::uint8_t> &previewIcon) const;
    Tavo::ErrorStatus setPreviewIcon(const KtArray<std::uint8_t> &previewIcon);
    KtDb::UnitsValue blockInsertUnits() const;
    Tavo::ErrorStatus setBlockInsertUnits(KtDb::UnitsValue units);
    BlockScaling blockScaling() const;
    Tavo::ErrorStatus setBlockScaling(BlockScaling scaling);
    bool explodable() const;
    Tavo::ErrorStatus setExplodable(bool explodable);
    KtDbObjectId getLayoutId() const;
    Tavo::ErrorStatus setLayoutId(const KtDbObjectId &layoutId);
    bool isLayout() const;
    bool isAnonymous() const;
    bool hasAttributeDefinitions() const;
    bool isFromExternalReference() const;
    Tavo::ErrorStatus setIsFromExternalReference(bool fromXref);
    bool isFromOverlayReference() const;
    Tavo::ErrorStatus setIsFromOverlayReference(bool fromOverlay);
    bool isUnloaded() const;
    Tavo::ErrorStatus setIsUnloaded(bool unloaded);
    /// The loaded database of a resolved external reference; null otherwise.
    KtDbDatabase *xrefDatabase(bool includeUnresolved = false) const;
    Tavo::ErrorStatus setXrefDatabase(KtDbDatabase *xrefDatabase);
    Tavo::ErrorStatus setTempXrefPath(const wchar_t *path);
    Tavo::ErrorStatus removeTempXrefPath();
    Tavo::ErrorStatus postProcessAnnotativeBTR(int &stripCount, bool query = false,
                                               bool redirect = false);
    Tavo::ErrorStatus addAnnoScalestoBlkRefs(bool scale = false);

    // Block references.
    /// Appends the live references to ids; with directOnly false also those that insert it
    /// through nested blocks. forceValidity reads the whole drawing in first (eNoDatabase
    /// without one).
    Tavo::ErrorStatus getBlockReferenceIds(KtDbObjectIdArray &ids, bool directOnly = true,
                                           bool forceValidity = false) const;
    /// ids = the erased references.
    Tavo::ErrorStatus getErasedBlockReferenceIds(KtDbObjectIdArray &ids);
    Tavo::ErrorStatus newBlockReferenceIdIterator(KtDbBlockReferenceIdIterator *&iterator) const;
    KtDb::XrefStatus xrefStatus() const;

    // Draw order, extents and drawing.
    Tavo::ErrorStatus getSortentsTable(KtDbObject *&sortents, KtDb::OpenMode mode,
                                       bool createIfNecessary = false);
    /// Accumulates the extents of the entities into extents.
    Tavo::ErrorStatus getGeomExtents(KtDbExtents &extents) const;
    /// Draws the entities nested in worldDraw; a record already being drawn draws nothing.
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    /// The record itself.
    KtGiDrawable *drawable() override;
    /// The graphics system's node of the record, kept (not owned) by the record.
    void setGsNode(KtGsNode *node) override;
    KtGsNode *gsNode() const override;

    // The object's own operations.
    Tavo::ErrorStatus subGetClassID(_GUID *classId) const;

protected:
    /// For derived records, which set their own implementation.
    explicit KtDbBlockTableRecord(KtDbSystemInternals *);

    KtDbImpBlockTableRecord *imp() const;
};

/// Walks the entities of a block table record, forwards or backwards.
class PVDATABASE_EXPORT KtDbBlockTableRecordIterator
{
public:
    explicit KtDbBlockTableRecordIterator(KtDbImpBlockTableRecordIterator *imp);
    ~KtDbBlockTableRecordIterator();

    KtDbBlockTableRecordIterator(const KtDbBlockTableRecordIterator &) = delete;
    KtDbBlockTableRecordIterator &operator=(const KtDbBlockTableRecordIterator &) = delete;

    /// Positions at the first (or last) live entry, passing over null and erased ones.
    void start(bool atBeginning = true, bool skipDeleted = true);
    bool done() const;
    /// eNullHandle when done.
    Tavo::ErrorStatus getEntityId(KtDbObjectId &entityId) const;
    /// Opens the current entity; eNullHandle when done.
    Tavo::ErrorStatus getEntity(KtDbEntity *&entity, KtDb::OpenMode mode,
                                bool openErasedEntity = false) const;
    KtDbBlockTableRecord *blockTableRecord() const;
    void step(bool forward = true, bool skipDeleted = true);
    /// Restarts and moves to id; done when the list does not hold it. eNullObjectId for null.
    Tavo::ErrorStatus seek(KtDbObjectId id);
    /// The same with the entity's id; eNullEntityPointer for null.
    Tavo::ErrorStatus seek(const KtDbEntity *entity);

private:
    KtDbImpBlockTableRecordIterator *m_pImp;
};

/// The layer states that attaching xrefDb to hostDb brought in are kept as they are: nothing is
/// cleaned.
PVDATABASE_EXPORT void ktdbCleanXrefLayerStates(KtDbDatabase *hostDb, KtDbDatabase *xrefDb,
                                                bool first, bool second);
