#pragma once

// Not public: the implementation part of every database object and its open/close protocol.

#include "KtDb.h"
#include "KtDbDwgVersion.h"
#include "KtDbHandleTable.h"
#include "KtDbObjectId.h"
#include "KtDbObjectNotifier.h"
#include "KtDbStub.h"
#include "KtRxObject.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"
#include "TavoUndo.h"

#include <cstddef>
#include <cstdint>

class KtDbAuditInfo;
class KtDbDatabase;
class KtDbDictionary;
class KtDbDwgFiler;
class KtDbDxfFiler;
class KtDbEntity;
class KtDbField;
class KtDbHandle;
class KtDbIdMapping;
class KtDbIdPair;
class KtDbObject;
class KtDbObjectContextDataManager;
class KtDbObjectReactor;
class KtDbReactorCollection;
class KtDbMemoryBlockBuffer;
class KtDbStub;
class KtDbUndoController;
class KtDbXData;
class KtGeMatrix3d;
class KtGsModel;
class KtGiDrawable;
class KtGiDrawableTraits;
class KtString;
class KtGiViewportDraw;
class KtGiWorldDraw;
class KtGsNode;
class KtRxClass;
struct resbuf;
struct _GUID;

/// What the object model asks of an object's database. The database installs its answers with
/// KtDbImpObject::setDatabaseServices; until then an object with a database behaves as one
/// without: no lock is violated, notifications are on, no event is fired, and no class record
/// can be counted, so no object can be bound.
class PVDATABASE_EXPORT KtDbObjectDatabaseServices
{
public:
    virtual ~KtDbObjectDatabaseServices();

    /// The database has a document lock that the current context does not hold.
    virtual bool isLockViolation(KtDbDatabase *db) = 0;
    /// The database's notifications are enabled.
    virtual bool notificationsEnabled(KtDbDatabase *db) = 0;
    /// A transaction rollback runs in the database.
    virtual bool isRollingBack(KtDbDatabase *db) = 0;
    /// The database still reads objects from its drawing file (it has an input filer).
    virtual bool isReadingFromFile(KtDbDatabase *db) = 0;
    /// The database is in the middle of reading a DXF file.
    virtual bool isReadingDxf(KtDbDatabase *db) = 0;
    /// Counts one more object of cls in the database's class dictionary, adding a record when
    /// needed; false when the database has no class dictionary.
    virtual bool addClassInstance(KtDbDatabase *db, const KtRxClass *cls) = 0;
    virtual void removeClassInstance(KtDbDatabase *db, const KtRxClass *cls) = 0;

    // The database's object events.
    virtual void objectOpenedForModify(KtDbDatabase *db, const KtDbObject *object) = 0;
    virtual void objectAppended(KtDbDatabase *db, const KtDbObject *object) = 0;
    virtual void objectModified(KtDbDatabase *db, const KtDbObject *object) = 0;
    virtual void objectErased(KtDbDatabase *db, const KtDbObject *object, bool erased) = 0;

    /// The database's undo controller; null (nothing recorded) unless a database answers.
    virtual KtDbUndoController *undoController(KtDbDatabase *db);
    /// Whether the database records no undo now: true without an undo controller or while
    /// the controller has recording stopped.
    virtual bool isUndoRecordingDisabled(KtDbDatabase *db);
    /// Whether nothing hears or records the database's object events now: no reactor of the
    /// database, no undo recording and no rollback. False unless a database answers.
    virtual bool isQuiet(KtDbDatabase *db);
    /// The nesting depth of the database's open transactions; 0 unless a database answers.
    virtual int transactionDepth(KtDbDatabase *db);
    /// Plays the undo data of the object on stub (held alone in data) back from its last
    /// sub-record down to the one starting at stopOffset, through the database's undo
    /// controller; stoppedAt gets the start of the sub-record before those replayed, or -1.
    /// eNotApplicable, nothing replayed, when the database has no controller that replays.
    virtual Tavo::ErrorStatus rollbackObject(KtDbDatabase *db, KtDbStub *stub,
                                             KtDbMemoryBlockBuffer &data, int stopOffset,
                                             int *stoppedAt);
    /// The graphics model that displays the database; null unless a database answers.
    virtual KtGsModel *gsModel(KtDbDatabase *db);
    /// The kind of file a save of the database in progress writes; 0 unless a database answers.
    virtual int saveFileTypeFormat(KtDbDatabase *db);
};

/// The optional members of an object in one heap block {capacity, length in use, bytes}, in the
/// order of their presence bits. An object without optional members has no block.
class PVDATABASE_EXPORT KtDbElasticData
{
public:
    KtDbElasticData() = default;
    ~KtDbElasticData();

    KtDbElasticData(const KtDbElasticData &) = delete;
    KtDbElasticData &operator=(const KtDbElasticData &) = delete;

    bool hasBlock() const { return m_pBlock != nullptr; }

    std::uint16_t capacity() const;
    std::uint16_t length() const;

    void read(std::uint16_t offset, void *out, std::uint16_t size) const;
    void overwrite(std::uint16_t offset, const void *value, std::uint16_t size);
    /// Inserts size bytes at offset, in spare capacity when they fit, else in a block of exactly
    /// the new length. false when the block cannot grow.
    bool insert(std::uint16_t offset, const void *value, std::uint16_t size);
    /// Removes size bytes at offset and shrinks the block to its new length; an empty block
    /// stays allocated.
    void remove(std::uint16_t offset, std::uint16_t size);
    /// Frees the block with all in it: for what comes and goes on most objects while a file is
    /// read, when it is all the block holds.
    void release();

private:
    struct Block
    {
        std::uint16_t capacity;
        std::uint16_t length;
        unsigned char bytes[1];
    };

    static Block *allocBlock(std::uint16_t capacity);

    Block *m_pBlock = nullptr;
};

/// The implementation of a database object: its ids, its open state, change flags and optional
/// members. The implementations of every other object class derive from it.
class PVDATABASE_EXPORT KtDbImpObject : public KtBaseClassWithNew
{
public:
    /// Bits of the state word.
    enum StateBits : std::uint32_t {
        kGraphicsModified = 0x00000001,
        kEraseToggled = 0x00000002,
        kXDataModified = 0x00000004,
        kModified = 0x00000008,
        kPartialUndoWritten = 0x00000010,
        kFullUndoWritten = 0x00000020,
        kSaveVersionOverride = 0x00000080,
        kNewObject = 0x00000100,
        kOwnerSet = 0x00000200,
        kUndoDisabled = 0x00000400,
        kCancelling = 0x00000800,
        kIsEntity = 0x00001000,
        kIgnoreLockedLayer = 0x00002000,
        kIdsInFlux = 0x00004000,
        kOpenedForModifySent = 0x00008000,
        kOpenForRead = 0x00010000,
        kTransactionRead = 0x00020000,
        kTransactionWriteAgain = 0x00040000,
        kTransactionResident = 0x00080000,
        kNotifying = 0x00100000,
        kOpenForNotify = 0x00200000,
        kOpenForWrite = 0x00400000,
        kOpenForUndo = 0x00800000,
        kTransactionOutside = 0x01000000,
        kTransactionCountReads = 0x02000000,
        kEraseDisplayPending = 0x10000000,
        kHasDataStorage = 0x20000000,
        /// Made in the room its facade's block keeps behind the facade: the facade's end ends
        /// it in place, and the block goes with the facade.
        kInFacadeBlock = 0x40000000,
        kOpenBits = 0x0FFF0000,
        kNewOpenForWrite = kNewObject | kOpenForWrite
    };

    /// Presence bits of the optional members, in their order in the elastic block.
    enum PresenceBits : std::uint8_t {
        kHasReactors = 0x01,
        kHasXData = 0x02,
        kHasXDictionary = 0x04,
        kHasUndoFiler = 0x08
    };

    static constexpr int kMaxReaders = 255;

    /// Implementations of 257 to 496 bytes (the base heap's pools stop at 256) come from
    /// chunks of the base heap's page pools, one run of units per size; the others from the
    /// base heap. The size given back on delete is that of the whole object, which the virtual
    /// destructor passes.
    static void *operator new(std::size_t size);
    static void operator delete(void *p, std::size_t size);

    static void *operator new(std::size_t, void *where) noexcept { return where; }

    static void operator delete(void *, void *) noexcept {}

    /// The facade being made at block keeps room bytes at room for its implementation, until
    /// the implementation takes it or the offer is withdrawn (a null block). One offer at a
    /// time: the heap serves one thread.
    static void offerFacadeRoom(const void *block, void *room, std::size_t bytes)
    {
        smFacadeRoom = {block, room, bytes};
    }

    /// The room its block keeps for facade's implementation when it holds size bytes, taken
    /// once; else null.
    static void *takeFacadeRoom(const KtDbObject *facade, std::size_t size)
    {
        if (smFacadeRoom.block != static_cast<const void *>(facade) || size > smFacadeRoom.bytes)
            return nullptr;
        void *room = smFacadeRoom.room;
        smFacadeRoom = {};
        return room;
    }

    /// Marks an implementation built in the room takeFacadeRoom gave.
    static void markInFacadeBlock(KtDbImpObject *imp) { imp->m_state |= kInFacadeBlock; }

    bool isInFacadeBlock() const { return (m_state & kInFacadeBlock) != 0; }

    /// A new implementation: open for write, new, without id.
    explicit KtDbImpObject(KtDbObject *facade);
    /// Deletes the reactor list, the extended data and the undo recorder.
    virtual ~KtDbImpObject();

    KtDbImpObject(const KtDbImpObject &) = delete;
    KtDbImpObject &operator=(const KtDbImpObject &) = delete;

    // Virtual operations, in slot order. Cloning and fields are done through hooks that their
    // libraries install; without those hooks they answer eNotImplementedYet (or null).
    virtual Tavo::ErrorStatus setOwnerId(KtDbObjectId owner, bool markAppended);
    virtual Tavo::ErrorStatus subOpen(KtDb::OpenMode mode);
    virtual Tavo::ErrorStatus subCancel();
    virtual Tavo::ErrorStatus subClose();
    virtual Tavo::ErrorStatus subErase(bool erasing);
    virtual Tavo::ErrorStatus subHandOverTo(KtDbObject *newObject);
    virtual Tavo::ErrorStatus subSwapIdWith(KtDbObjectId otherId, bool swapXdata, bool swapExtDict);
    virtual Tavo::ErrorStatus swapReferences(const KtDbIdMapping &idMap);
    virtual Tavo::ErrorStatus audit(KtDbAuditInfo *auditInfo);
    virtual Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer);
    virtual Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const;
    virtual Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer);
    virtual Tavo::ErrorStatus dxfOut(KtDbDxfFiler *filer, bool allXdFlag,
                                     unsigned char *regAppTable) const;
    virtual Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const;
    /// kDrcIgnore.
    virtual KtDb::DuplicateRecordCloning mergeStyle() const;
    virtual resbuf *xData(const wchar_t *regappName) const;
    virtual Tavo::ErrorStatus setXData(const resbuf *xdata, bool internal);
    virtual bool isAnnotative() const;
    virtual Tavo::ErrorStatus applyPartialUndo(KtDbDwgFiler *undoFiler, KtRxClass *classObj);
    virtual void addPersistentReactor(KtDbObjectId objId);
    virtual Tavo::ErrorStatus removePersistentReactor(KtDbObjectId objId);
    virtual void recvPropagateModify(const KtDbObject *subObj);
    /// Fires the database's appended, erased or modified event for the object.
    virtual void xmitPropagateModify() const;
    virtual Tavo::ErrorStatus deepClone(KtDbObject *owner, KtDbObject *&clonedObject,
                                        KtDbIdMapping &idMap, bool isPrimary) const;
    virtual Tavo::ErrorStatus wblockClone(KtRxObject *owner, KtDbObject *&clonedObject,
                                          KtDbIdMapping &idMap, bool isPrimary) const;
    // Receivers of the notifications of objects this one is a persistent reactor of.
    virtual void cancelled(const KtDbObject *dbObj);
    virtual void copied(const KtDbObject *dbObj, const KtDbObject *newObj);
    virtual void erased(const KtDbObject *dbObj, bool erasing);
    virtual void goodbye(const KtDbObject *dbObj);
    virtual void openedForModify(const KtDbObject *dbObj);
    virtual void modified(const KtDbObject *dbObj);
    virtual void subObjModified(const KtDbObject *dbObj, const KtDbObject *subObj);
    virtual void modifyUndone(const KtDbObject *dbObj);
    virtual void modifiedXData(const KtDbObject *dbObj);
    virtual void unappended(const KtDbObject *dbObj);
    virtual void reappended(const KtDbObject *dbObj);
    virtual void objectClosed(KtDbObjectId objId);
    virtual void modifiedGraphics(const KtDbEntity *dbEnt);
    virtual KtRxObject *clone() const;
    virtual Tavo::ErrorStatus copyFrom(const KtRxObject *other);
    virtual Tavo::ErrorStatus getObjectSaveVersion(const KtDbDwgFiler *filer,
                                                   KtDb::KtDbDwgVersion &version,
                                                   KtDb::MaintenanceReleaseVersion &release);
    virtual Tavo::ErrorStatus getObjectSaveVersion(const KtDbDxfFiler *filer,
                                                   KtDb::KtDbDwgVersion &version,
                                                   KtDb::MaintenanceReleaseVersion &release);
    virtual Tavo::ErrorStatus composeForLoad(KtDbObject *object, int fileType,
                                             KtDb::KtDbDwgVersion version);
    virtual Tavo::ErrorStatus decomposeForSave(KtDb::KtDbDwgVersion version,
                                               KtDbObject *&replaceObj, KtDbObjectId &replaceId,
                                               bool &exchangeXData);
    /// Has the database compose the object (composeForLoad with the save's version) once the
    /// save in progress is done, so that what decomposeForSave put aside for the older file
    /// comes back. Nothing for an object outside a database.
    void takeBackAfterSave() const;
    virtual KtGiDrawable *drawable();
    virtual std::uint32_t setAttributes(KtGiDrawableTraits *traits);
    virtual bool worldDraw(KtGiWorldDraw *worldDraw);
    virtual void viewportDraw(KtGiViewportDraw *viewportDraw);
    virtual bool isPersistent() const;
    virtual KtDbObjectId id() const;
    virtual void setGsNode(KtGsNode *node);
    virtual KtGsNode *gsNode() const;
    virtual Tavo::ErrorStatus getClassID(_GUID *classId) const;
    virtual Tavo::ErrorStatus setField(const wchar_t *propName, KtDbField *field,
                                       KtDbObjectId &fieldId);
    virtual Tavo::ErrorStatus removeField(KtDbObjectId fieldId);
    virtual Tavo::ErrorStatus removeField(const wchar_t *propName, KtDbObjectId &returnId);
    virtual Tavo::ErrorStatus removeField(const wchar_t *propName);
    virtual Tavo::ErrorStatus dxfInFields_R12(KtDbDxfFiler *filer);
    virtual Tavo::ErrorStatus dxfOutFields_R12(KtDbDxfFiler *filer) const;
    virtual KtDbObject *entityContainer();
    virtual Tavo::ErrorStatus copyFromContextData(KtDbObject *other);
    /// The manager of the object's context data records; null for objects that keep none.
    virtual KtDbObjectContextDataManager *contextDataManager() const;
    /// Enters a clone in its destination dictionary owner under its source's entry name, or maps
    /// it to an entry of that name by the duplicate-record rule. eInvalidOwnerObject, eNoDatabase,
    /// the dictionary's or the swap's error, else the status of opening the source's owner.
    virtual Tavo::ErrorStatus appendToOwner(KtDbIdPair &pair, KtDbObject *owner,
                                            KtDbIdMapping &idMap);
    /// The dictionary owner a clone joins and the database it joins in (the mapping's destination,
    /// else the owner's); eInvalidOwnerObject without a dictionary owner, eNoDatabase without one.
    static Tavo::ErrorStatus appendOwnerDictionary(KtDbObject *owner, const KtDbIdMapping &idMap,
                                                   KtDbDatabase *&destDb,
                                                   KtDbDictionary *&dictionary);
    virtual bool hasXData(const wchar_t *regappName) const;
    virtual unsigned short classId4DwgOut(KtDb::KtDbDwgVersion version) const;
    virtual Tavo::ErrorStatus xlateObjReferenceShip(const KtDbIdMapping &idMap, void *xlateFiler,
                                                    bool keepOwner, bool flag, bool keepOwner2);
    /// Points each 1005 item that names an object of the mapping at its mapped object; eOk, or
    /// the status of storing the changed extended data.
    Tavo::ErrorStatus xlateXDataHandles(const KtDbIdMapping &idMap);

    // Filing of the common part of every object.
    /// The object record: the facade's dwgInFields, then the extended data by filer type.
    Tavo::ErrorStatus dwgIn(KtDbDwgFiler *filer);
    /// The facade's dwgOutFields, then the extended data by filer type.
    Tavo::ErrorStatus dwgOut(KtDbDwgFiler *filer) const;
    /// Persistent reactors, extension dictionary and, above version 29, the data-storage flag.
    Tavo::ErrorStatus dwgInRefs(KtDbDwgFiler *filer);
    Tavo::ErrorStatus dwgOutRefs(KtDbDwgFiler *filer) const;
    /// The extended-data block: a 16-bit size (0 for none), the data, the closing 0.
    Tavo::ErrorStatus dwgInXData(KtDbDwgFiler *filer);
    Tavo::ErrorStatus dwgOutXData(KtDbDwgFiler *filer) const;
    /// The object from DXF: halting at class boundaries, extended data around the fields, and
    /// eSomeInputDataLeftUnread set on the filer for groups the fields leave before the end.
    /// What a filer or a class throws comes back as its status (eBadDxfSequence without one).
    Tavo::ErrorStatus dxfIn(KtDbDxfFiler *filer);
    Tavo::ErrorStatus dxfInXData(KtDbDxfFiler *filer, bool clearFirst);
    /// The version and maintenance release of the object's runtime class; a class whose objects
    /// were born in another release than the class record says answers its own.
    virtual Tavo::ErrorStatus getObjectBirthVersion(KtDb::KtDbDwgVersion &version,
                                                    KtDb::MaintenanceReleaseVersion &release) const;
    /// The handle, then the facade's dwgOutFields; the first error.
    Tavo::ErrorStatus recordOutForConvert(KtDbDwgFiler *filer) const;
    /// A handle (not used), then the facade's dwgInFields; the first error.
    Tavo::ErrorStatus recordInForConvert(KtDbDwgFiler *filer);

    // Fields.
    /// The "ACAD_FIELD" entry of the extension dictionary; null when there is none.
    KtDbObjectId getFieldDictionary() const;
    /// Opens the "ACAD_FIELD" dictionary in mode. eKeyNotFound without extension dictionary or
    /// entry, the open errors.
    Tavo::ErrorStatus getFieldDictionary(KtDbDictionary *&dictionary, KtDb::OpenMode mode) const;
    bool hasFields() const;
    /// fieldId = the field of name. eNotApplicable for an object without id, the lookup errors.
    Tavo::ErrorStatus getField(const wchar_t *name, KtDbObjectId &fieldId) const;
    /// Replaces this object's fields by a copy of the text field of source: a new "TEXT" field
    /// with the source field's code and copies of its children (none when it has no children).
    /// eNullPtr for a null source, eOk when source has no extension dictionary, else the status
    /// of finding the source's field dictionary and its "TEXT" field.
    Tavo::ErrorStatus CopyFieldFrom(KtDbImpObject *source);
    /// code = the code (in the form flags names) of the "TEXT" field; false, code empty, when
    /// the object has none.
    bool GetFieldCode(KtString &code, int flags) const;

    // Cloning.
    /// In the wblock contexts 3 and 9, objects of the paper-space block are not cloned.
    bool isWblockSkipped(const KtDbIdMapping &idMap) const;
    /// With a destination dictionary for owner and duplicate-record cloning 1, an entry of this
    /// object's name there stands for the clone: the pair is recorded and mapped is true.
    Tavo::ErrorStatus mapToDestinationEntry(KtRxObject *owner, KtDbIdMapping &idMap,
                                            KtDbIdPair &pair, bool pairKnown, bool &mapped) const;
    /// The copying part of a wblock clone: the object's data through a wblock-clone filer into
    /// a new object of the destination (this object itself in context 6), its owner, the pair,
    /// and with followHardReferences the objects it hard-references. A clone that fails on the
    /// way is erased; clonedObject is then null. With ownerAlways a primary clone is not
    /// appended to a block table record: it takes the owner's id as any other clone does.
    Tavo::ErrorStatus wblockCopy(KtRxObject *owner, KtDbObject *&clonedObject, KtDbIdMapping &idMap,
                                 KtDbIdPair &pair, bool pairKnown, bool followHardReferences,
                                 bool ownerAlways = false) const;
    /// Moves this object, open for write, out of its database into destDb: it gets a new id
    /// there, and its former id is redirected to the new one so that references to it still
    /// reach it. eOk when it is in destDb already; eLockViolation, or eInvalidInput when destDb
    /// does not take it (the object then stays where it was).
    Tavo::ErrorStatus moveToDatabase(KtDbDatabase *destDb);
    /// Opens the object of id in mode, hands out its owner and closes it; the open status.
    static Tavo::ErrorStatus getOwnerIdById(const KtDbObjectId &id, KtDbObjectId &owner,
                                            KtDb::OpenMode mode);

    // Extended data and extension dictionary.
    /// The whole extended data becomes a copy of source.
    Tavo::ErrorStatus setXData(const KtDbXData &source);
    Tavo::ErrorStatus xDataTransformBy(const KtGeMatrix3d &xform);
    bool isAnnotativeByXdata() const;
    Tavo::ErrorStatus createExtensionDictionary();
    KtDbObjectId extensionDictionary() const;
    Tavo::ErrorStatus releaseExtensionDictionary();
    Tavo::ErrorStatus clearExtensionDictionary();
    Tavo::ErrorStatus setExtensionDictionary(KtDbObjectId id);
    Tavo::ErrorStatus auditXData(KtDbAuditInfo *auditInfo);

    // Identity.
    KtDbObject *facade() const { return m_pFacade; }

    KtDbObjectId objectId() const { return m_objectId; }

    KtDbObjectId ownerId() const { return m_ownerId; }

    /// 0 without id.
    void getKtDbHandle(KtDbHandle &handle) const;
    /// The id's database; null without id.
    KtDbDatabase *database() const;
    /// The kind of file the database's save in progress writes (0 none or DWG, 1 text DXF,
    /// 2 binary DXF); 0 without database.
    int curSaveFileTypeFormat() const;

    // Opening and closing.
    /// Checks the mode against the open state, then asks the facade's subOpen; a refused open
    /// leaves state and read count as they were. eLockViolation, eWasNotifying,
    /// eWasOpenForNotify, eWasOpenForRead, eWasOpenForWrite, eWasOpenForUndo, eInvalidOpenState,
    /// eAtMaxReaders or subOpen's status.
    Tavo::ErrorStatus open(KtDb::OpenMode mode, bool ignoreLockedLayer);
    /// open(KtDb::kForRead, false), called directly within the library.
    PVDATABASE_NO_EXPORT Tavo::ErrorStatus openForRead();
    /// eWasNotifying, eWasOpenForUndo, eWasOpenForWrite, eInvalidOpenState,
    /// eHadMultipleReaders (two or more readers without evenWithReaders), or open's status.
    Tavo::ErrorStatus upgradeOpen(bool evenWithReaders);
    /// eWasNotOpenForWrite, or the status of the close and the read open.
    Tavo::ErrorStatus downgradeOpen();
    Tavo::ErrorStatus upgradeFromNotify(bool &wasWritable);
    Tavo::ErrorStatus downgradeToNotify(bool wasWritable);
    /// eNoDatabase without id or undo recorder; eCloseWasNotifying while notifying.
    Tavo::ErrorStatus cancel();
    /// eNoDatabase without id, ePermanentlyErased without facade, subClose's error.
    Tavo::ErrorStatus close();
    /// close() of an object of one of this library's own classes, whose facade passes a change
    /// on as the base class does: the first close of a new object that nobody hears (no reactor
    /// on it or its database, no undo recording) then only clears the marks of its open.
    /// quietDb: a database the caller found isQuietForLoad for this close, not asked again.
    Tavo::ErrorStatus closeOwnClass(const KtDbDatabase *quietDb = nullptr);
    /// eNotImplementedYet; nothing happens.
    Tavo::ErrorStatus closeAndPage(bool onlyWhenClean);
    /// eOk for a notifying object open for read, else eInvalidOpenState.
    Tavo::ErrorStatus _openReadChackState() const;
    /// eInvalidOpenState.
    Tavo::ErrorStatus _openWriteChackState() const;
    /// eLockViolation when the object's database has a document lock the current context does
    /// not hold, else eOk.
    Tavo::ErrorStatus _lockStateInWriteMode() const;
    bool isReallyClosing() const;

    void assertReadEnabled() const {}

    void assertNotifyEnabled() const {}

    /// Marks the stub modified; tells the reactors and the database of the first change of an
    /// open that is not the object's creation, marks an entity's graphics changed while undo
    /// records, and starts the undo record of the change (none for a new object).
    Tavo::ErrorStatus assertWriteEnabled(bool autoUndo, bool recordModified);

    // State.
    std::uint32_t state() const { return m_state; }

    bool isReadEnabled() const { return (m_state & kOpenBits) != 0; }

    bool isWriteEnabled() const
    {
        return (m_state & (kOpenForWrite | kOpenForUndo)) && !isNotifying();
    }

    bool isNotifyEnabled() const { return (m_state & kOpenForNotify) != 0; }

    bool isNotifying() const { return (m_state & kNotifying) != 0; }

    bool isUndoing() const { return (m_state & kOpenForUndo) != 0; }

    /// Marks the object as having undo data applied to it; its close clears the mark.
    void setIsUndoing(bool undoing)
    {
        undoing ? m_state |= kOpenForUndo : m_state &= ~kOpenForUndo;
    }

    bool isCancelling() const { return (m_state & kCancelling) != 0; }

    bool isTransactionResident() const { return (m_state & kTransactionResident) != 0; }

    bool isNewObject() const { return m_objectId.isNull() || (m_state & kNewObject) != 0; }

    /// Ends the new state of an object that its owner adds to the database with itself: its
    /// first close records no append of its own, and later changes record undo. The modified
    /// marks that first close would give it are set here.
    void clearNewObjectMark()
    {
        if (!(m_state & kNewObject))
            return;
        m_state = (m_state & ~kNewObject) | kGraphicsModified | kModified;
        markStubModified();
    }

    bool isErased() const { return !m_objectId.isNull() && m_objectId.isErased(); }

    bool isEraseStatusToggled() const { return (m_state & kEraseToggled) != 0; }

    bool isModified() const;
    bool isModifiedXData() const;
    bool isModifiedGraphics() const;
    bool isAProxy() const;

    bool isAnEntity() const { return (m_state & kIsEntity) != 0; }

    /// Ends the reading of an object from a file: not open, not new, not modified.
    void clearLoadMarks()
    {
        m_state &= ~(kOpenBits | kNewObject | kModified | kGraphicsModified | kXDataModified);
    }

    void setIsNotifying(bool notifying)
    {
        notifying ? m_state |= kNotifying : m_state &= ~kNotifying;
    }

    void markOpenIgnoreLockedLayer(bool ignore)
    {
        ignore ? m_state |= kIgnoreLockedLayer : m_state &= ~kIgnoreLockedLayer;
    }

    bool isMarkOpenIgnoreLockedLayer() const { return (m_state & kIgnoreLockedLayer) != 0; }

    void setKtDbObjectIdsInFlux(bool inFlux);

    bool isKtDbObjectIdsInFlux() const { return (m_state & kIdsInFlux) != 0; }

    void disableUndoRecording(bool disable);

    bool hasSaveVersionOverride() const { return (m_state & kSaveVersionOverride) != 0; }

    void setHasSaveVersionOverride(bool hasOverride);

    KtDbDwgFiler *undoFiler() const { return getUndoFilerPtr(); }

    /// Starts a partial undo record of cls with code on the undo filer and answers the filer;
    /// null when no partial record is to be written now (a new object, undo off or rolling back,
    /// a full record written already, no partial record started, or, with skipWhileCancelling,
    /// a cancelled change).
    KtDbDwgFiler *beginPartialUndoRecord(const KtRxClass *cls, short code,
                                         bool skipWhileCancelling = false);

    // Erasure, hand-over and id swapping.
    /// Erases (true) or unerases (false). eOk at once when the erase state is already that;
    /// eNoDatabase without id, ePermanentlyErased without facade, subErase's or the undo
    /// recorder's error.
    Tavo::ErrorStatus erase(bool erasing);
    /// Gives this object's id, handle, owner and reactors to newObject, which must have no id.
    /// eObjectToBeDeleted on success (the caller deletes this object); eInvalidContext inside a
    /// transaction, eIllegalReplacement without id or when newObject has one, or
    /// subHandOverTo's or the undo recorder's error.
    Tavo::ErrorStatus handOverTo(KtDbObject *newObject, bool keepXData, bool keepExtDict);
    /// Exchanges ids (and owners, reactors, optionally extended data and extension
    /// dictionaries) with the object of otherId. eNoDatabase, eWrongDatabase across databases,
    /// the other object's open error or subSwapIdWith's.
    Tavo::ErrorStatus swapIdWith(KtDbObjectId otherId, bool swapXData, bool swapExtDicts);

    // Undo recording.
    /// Prepares the undo recorder and starts a sub-record: the full state (autoUndo, once per
    /// open) or code, whose data the caller writes next. eOk when nothing is to be recorded;
    /// eOutOfMemory when no recorder can be made; the recorder's write error.
    Tavo::ErrorStatus _readyForRecordingModify(bool autoUndo, TavoUndo::OptionCode code);
    /// Hands the recorder's data to the undo controller and deletes the recorder; a recorder
    /// whose data could not be handed over stays.
    void saveObjectUndoData();
    /// Records the append of a new object at its first close.
    Tavo::ErrorStatus _handleCloseNewCreateObj();
    /// Records that the object's stub is redirected: with keepObject the object's address
    /// (it stays in memory), else its class name and full state so that undo can rebuild it.
    Tavo::ErrorStatus _setStubRedirected(bool keepObject);
    /// Records that a redirection to stub was undone; the object stops being new.
    Tavo::ErrorStatus _setUndidStubRedirected(KtDbStub *stub, bool keepObject);

    void deleteUndoFiler();
    /// Plays the changes recorded in this open back through the database's undo controller: in
    /// a transaction those of the top level, which loses its offset, else all of them. eOk when
    /// nothing is to be or can be played back.
    Tavo::ErrorStatus rollbackRecordedChanges();

    // Optional members; an absent one reads as its default, and setting the default removes it.
    std::uint8_t presenceBits() const { return m_presence; }

    const KtDbElasticData &elasticData() const { return m_elastic; }

    /// The block of the optional members is shared: a subclass keeps optional data of its own
    /// after the members, which take the first memberBytes() bytes. The members come and go
    /// without disturbing what follows them.
    KtDbElasticData &sharedElasticData() { return m_elastic; }

    std::uint16_t memberBytes() const { return smEDataOffsetTable[m_presence & 0x0F]; }

    /// The defaults of the optional members; an object without reactors keeps no list at all.
    static constexpr KtDbReactorCollection *ReactorsDefVal = nullptr;
    static constexpr KtDbXData *XDataPtrDefVal = nullptr;
    static constexpr KtDbObjectId XDictionaryIdDefVal{};
    static constexpr KtDbDwgFiler *UndoFilerPtrDefVal = nullptr;

    KtDbReactorCollection *getReactors() const;
    void setReactors(KtDbReactorCollection *reactors);
    KtDbXData *getXDataPtr() const;
    /// Takes xdata over and deletes the former block.
    void setXDataPtr(KtDbXData *xdata);
    KtDbObjectId getXDictionaryId() const;
    void setXDictionaryId(KtDbObjectId id);
    KtDbDwgFiler *getUndoFilerPtr() const;
    void setUndoFilerPtr(KtDbDwgFiler *filer);

    // Reactors.
    /// Adds a transient reactor once; the object need not be open for write.
    void addReactor(KtDbObjectReactor *reactor);
    /// Removing the last transient reactor takes the list away and clears the stub's bit.
    void removeReactor(KtDbObjectReactor *reactor);
    /// Removes objId without write access or undo; eNullIterator without a non-empty list.
    Tavo::ErrorStatus forceRemovePersistentReactor(KtDbObjectId objId);
    bool hasPersistentReactor(KtDbObjectId objId) const;
    /// The list when it has entries, else null.
    KtDbReactorCollection *reactors() const;

    /// The object has its own list with at least one entry. Most objects have no list at all,
    /// which their presence bits tell without a look at the optional members.
    bool hasReactorList() const { return (m_presence & kHasReactors) && reactors() != nullptr; }

    /// Removes every persistent reactor and keeps the transient ones.
    void clearPersisentReactor();
    /// Reactors hear goodbye, the list goes back to the default and the object stops being new.
    void sayGoodbye();

    // Sending to the reactors; each sends nothing when the object has no reactors.
    /// The reactor member to transient reactors, the object member to persistent ones, with
    /// the object as argument.
    void notifyReactors(KtDbObjectNotifier::ReactorMember reactorMember,
                        KtDbObjectNotifier::ObjectMember objectMember);
    /// The same with the object and second as arguments.
    void notifyReactors(KtDbObjectNotifier::ReactorMember2 reactorMember,
                        KtDbObjectNotifier::ObjectMember2 objectMember, const KtDbObject *second);
    /// A notification whose calls follow from its kind alone (closed, copied, close batch).
    void notifyReactors(KtDbObjectNotifier::Kind kind, const KtDbObject *data);
    void notifyReactors(KtDbObjectNotifier::Kind kind,
                        KtDbObjectNotifier::ReactorMember reactorMember,
                        KtDbObjectNotifier::ObjectMember objectMember, const KtDbObject *data);

    /// The byte offset of each optional member, by the presence bits of the members before it.
    static const std::uint16_t smEDataOffsetTable[16];

    static KtDbObjectDatabaseServices *databaseServices();
    /// The drawing version a filer files as (the current one when it does not say).
    static int filerVersion(const KtDbDwgFiler *filer);
    static int filerVersion(const KtDbDxfFiler *filer);
    /// Installs the database's answers (null removes them); answers the former ones.
    static KtDbObjectDatabaseServices *setDatabaseServices(KtDbObjectDatabaseServices *services);

protected:
    void setStateBits(std::uint32_t bits) { m_state |= bits; }

    void clearStateBits(std::uint32_t bits) { m_state &= ~bits; }

private:
    friend class KtDbStub;
    friend class KtDbImpObjectReactorSide;
    friend class KtDbTransactionMarks;

    // The steps below are the library's own: not exported, they are called directly and can be
    // inlined where they are defined.

    /// Reads a 102 brace group to its close: code 330 as persistent reactors, 360 as the
    /// extension dictionary.
    PVDATABASE_NO_EXPORT void dxfInBraces(KtDbDxfFiler *filer, short code);
    /// The persistent reactors of a DWG record, appended to the list.
    PVDATABASE_NO_EXPORT Tavo::ErrorStatus dwgInReactors(KtDbDwgFiler *filer);
    PVDATABASE_NO_EXPORT Tavo::ErrorStatus _openInReadMode();
    PVDATABASE_NO_EXPORT Tavo::ErrorStatus _openInWriteMode(KtDb::OpenMode mode);
    PVDATABASE_NO_EXPORT Tavo::ErrorStatus _closeObject();
    PVDATABASE_NO_EXPORT Tavo::ErrorStatus closeFor(bool ownClass);
    /// What a close does once the class's own subClose has agreed.
    PVDATABASE_NO_EXPORT Tavo::ErrorStatus closeAfterSubClose(bool ownClass);
    PVDATABASE_NO_EXPORT Tavo::ErrorStatus _closeWriteOpenedObject(bool ownClass);
    PVDATABASE_NO_EXPORT void _ensureBitClose();
    PVDATABASE_NO_EXPORT void handleCloseNotifications();
    void releaseReader(std::uint32_t readBits);
    PVDATABASE_NO_EXPORT bool rollingBack() const;
    PVDATABASE_NO_EXPORT bool recordsUndo() const;
    PVDATABASE_NO_EXPORT Tavo::ErrorStatus writeFullState(KtDbDwgFiler *recorder);
    PVDATABASE_NO_EXPORT bool notificationsEnabled() const;
    /// The database's services say that nothing hears or records its object events now.
    PVDATABASE_NO_EXPORT bool databaseIsQuiet() const;
    KtDbStub *stub() const;
    /// open's read of an object nobody holds open.
    PVDATABASE_NO_EXPORT Tavo::ErrorStatus openUnopenedForRead(bool ignoreLockedLayer);
    int readCount() const;
    void setReadCount(int count);
    void markStubModified() const;
    /// assertWriteEnabled's marks of a stubbed object: its stub modified and, for an entity
    /// changed while its database records undo, its graphics.
    void markStubModifiedForWrite(bool recordModified);
    /// assertWriteEnabled past the case of a new object with a stub.
    Tavo::ErrorStatus assertWriteEnabledFully(bool autoUndo, bool recordModified);

    PVDATABASE_NO_EXPORT void setMember(std::uint8_t bit, const void *value, std::uint16_t size,
                                        bool isDefault);
    PVDATABASE_NO_EXPORT bool getMember(std::uint8_t bit, void *out, std::uint16_t size) const;

    struct FacadeRoom
    {
        const void *block = nullptr;
        void *room = nullptr;
        std::size_t bytes = 0;
    };

    static FacadeRoom smFacadeRoom;

    KtDbObject *m_pFacade;
    KtDbElasticData m_elastic;
    KtDbObjectId m_ownerId;
    KtDbObjectId m_objectId;
    std::uint32_t m_state = kNewOpenForWrite;
    std::uint8_t m_presence = 0;
};

// The small steps of the open and close protocol, taken several times for every object a load
// builds: inline, so that none costs a call.

inline KtDbStub *KtDbImpObject::stub() const
{
    return static_cast<KtDbStub *>(m_objectId);
}

inline KtDbDatabase *KtDbImpObject::database() const
{
    const KtDbStub *own = stub();
    if (!own)
        return nullptr;
    // The id's database: through the redirection chain to the page and its table.
    const KtDbHandleTable *table = const_cast<KtDbStub *>(own)->resolved()->page()->table();
    return table ? table->database() : nullptr;
}

inline int KtDbImpObject::readCount() const
{
    const KtDbStub *own = stub();
    return own ? own->readCount() : 0;
}

inline void KtDbImpObject::setReadCount(int count)
{
    if (KtDbStub *own = stub()) {
        own->clearBits(KtDbStub::kReadCountMask);
        own->setBits(static_cast<std::uint32_t>(count) & KtDbStub::kReadCountMask);
    }
}

inline void KtDbImpObject::releaseReader(std::uint32_t readBits)
{
    const int count = readCount();
    if (count > 0)
        setReadCount(count - 1);
    if (count <= 1)
        m_state &= ~readBits;
}

inline void KtDbImpObject::markStubModified() const
{
    if (KtDbStub *own = stub())
        own->resolved()->setBits(KtDbStub::kModified);
}

inline Tavo::ErrorStatus KtDbImpObject::assertWriteEnabled(bool autoUndo, bool recordModified)
{
    // Every setter of a load asks this of a new object, which sends no notice and records no
    // undo: once an entity's graphics mark is settled, only the stub is marked.
    if ((m_state & kNewObject) && !m_objectId.isNull()) {
        if (!recordModified || !isAnEntity() || (m_state & kGraphicsModified))
            markStubModified();
        else
            markStubModifiedForWrite(recordModified);
        return Tavo::eOk;
    }
    return assertWriteEnabledFully(autoUndo, recordModified);
}
