#pragma once

// Not public: the memory filers behind the deep clone and wblock clone filers, and the filer
// that translates the ids of clones.

#include "KtDbDwgCopyFiler.h"
#include "KtDbIdRefQueue.h"
#include "KtDbObjectId.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "PvDatabaseExport.h"

class KtDbDeepCloneFiler;
class KtDbIdMapping;
class KtDbObject;

/// The copy filer of a deep clone: ownership writes note the owned object besides filing it,
/// so that the clone walk takes the owned objects next.
class PVDATABASE_EXPORT KtDbImpDeepCloneFiler : public KtDbDwgCopyFiler
{
public:
    KtDbImpDeepCloneFiler();
    ~KtDbImpDeepCloneFiler() override;

    KtDbImpDeepCloneFiler(const KtDbImpDeepCloneFiler &) = delete;
    KtDbImpDeepCloneFiler &operator=(const KtDbImpDeepCloneFiler &) = delete;

    int filerType() const override;
    /// A failed filer writes nothing; else the id's raw value, then (id, 3) noted.
    Tavo::ErrorStatus writeHardOwnershipId(const KtDbHardOwnershipId &id) override;
    /// As writeHardOwnershipId, noting (id, 2).
    Tavo::ErrorStatus writeSoftOwnershipId(const KtDbSoftOwnershipId &id) override;
    /// Appends every entry of queue; queue keeps them.
    Tavo::ErrorStatus addReferences(KtDbIdRefQueue &queue) override;
    /// True.
    bool usesReferences() const override;

    /// The facade this implementation belongs to; null for one made alone.
    virtual KtDbDeepCloneFiler *self() const { return m_pSelf; }

    /// Takes noted entries until an ownership one comes; false once none is left.
    virtual bool getNextOwnedObject(KtDbObjectId &id);
    /// False.
    virtual bool moreOwnedObjects() const;

    void setSelf(KtDbDeepCloneFiler *facade) { m_pSelf = facade; }

    KtDbIdRefQueue &referenceQueue() { return m_queue; }

    /// The mapping in use: the filer's own one until the clone code points it at the
    /// operation's mapping (null gives the own one back). Not owned.
    KtDbIdMapping *idMapping() const { return m_pMapping; }

    void setIdMapping(KtDbIdMapping *mapping);

protected:
    /// The next noted entry of one of the two kinds; the others are dropped.
    bool takeNext(KtDbObjectId &id, KtDb::ReferenceType first, KtDb::ReferenceType second);
    /// Appends (id, type); the queue's result.
    Tavo::ErrorStatus note(const KtDbObjectId &id, KtDb::ReferenceType type);

private:
    KtDbDeepCloneFiler *m_pSelf = nullptr;
    KtDbIdRefQueue m_queue{KtDbIdRefQueue::kPaged};
    KtDbIdMapping *m_pOwnMapping = nullptr;
    KtDbIdMapping *m_pMapping = nullptr;
};

/// The copy filer of a wblock clone: hard pointers are noted as well, and every owned object
/// written is marked owner-translated in the mapping in use.
class PVDATABASE_EXPORT KtDbWblockCloneFilerImp : public KtDbImpDeepCloneFiler
{
public:
    int filerType() const override;
    /// The copy filer's write, then (id, 1) noted.
    Tavo::ErrorStatus writeHardPointerId(const KtDbHardPointerId &id) override;
    /// The deep clone filer's writes, then setIdIsOwnerXlated (id).
    Tavo::ErrorStatus writeHardOwnershipId(const KtDbHardOwnershipId &id) override;
    Tavo::ErrorStatus writeSoftOwnershipId(const KtDbSoftOwnershipId &id) override;
    /// Appends every entry of queue; eOk.
    Tavo::ErrorStatus addReferences(KtDbIdRefQueue &queue) override;
    /// True.
    bool usesReferences() const override;

    /// Takes noted entries until a hard one (pointer or ownership) comes.
    virtual bool getNextHardObject(KtDbObjectId &id);
    /// False.
    virtual bool moreHardObjects() const;
    /// Wblock-clones every noted hard reference of the origin whose owner is not cloned itself
    /// into its owner's clone (or the destination database); 0 once the notes are used up.
    virtual int defaultProcessReferences(KtDbIdMapping &idMap);

    /// Records in the mapping in use that the owner of id's clone needs no translation: nothing
    /// for a null or erased id or without mapping.
    void setIdIsOwnerXlated(const KtDbObjectId &id);
};

/// The copy filer that files a clone out and back in, each id replaced through the id mapping:
/// a mapped id by its value, an unmapped one kept when it belongs to the filer's database and
/// made null otherwise. Filer type 4.
class PVDATABASE_EXPORT KtDbXlateFilerImp : public KtDbDwgCopyFiler
{
public:
    KTRX_DECLARE_CLASS(KtDbXlateFilerImp)

    KtDbXlateFilerImp();
    KtDbXlateFilerImp(int initialSize, int growStep);
    /// The mapping is not owned.
    explicit KtDbXlateFilerImp(KtDbIdMapping *mapping);

    int filerType() const override;
    /// False.
    bool usesReferences() const override;

    Tavo::ErrorStatus readHardOwnershipId(KtDbHardOwnershipId *id) override;
    Tavo::ErrorStatus writeHardOwnershipId(const KtDbHardOwnershipId &id) override;
    Tavo::ErrorStatus readSoftOwnershipId(KtDbSoftOwnershipId *id) override;
    Tavo::ErrorStatus writeSoftOwnershipId(const KtDbSoftOwnershipId &id) override;
    Tavo::ErrorStatus readHardPointerId(KtDbHardPointerId *id) override;
    Tavo::ErrorStatus writeHardPointerId(const KtDbHardPointerId &id) override;
    Tavo::ErrorStatus readSoftPointerId(KtDbSoftPointerId *id) override;
    Tavo::ErrorStatus writeSoftPointerId(const KtDbSoftPointerId &id) override;

    KtDbIdMapping *idMapping() const { return m_pMapping; }

    void setIdMapping(KtDbIdMapping *mapping) { m_pMapping = mapping; }

    /// Whether only objects whose ids are in flux are translated; true at start.
    bool inFluxOnly() const { return m_inFluxOnly; }

    void setInFluxOnly(bool inFluxOnly) { m_inFluxOnly = inFluxOnly; }

    /// Files object out and back in through the mapping (opened for write by id when it is not
    /// open so); the object's ids are then no longer in flux.
    void translateObjectIds(KtDbObject *object);
    /// Translates every cloned pair of idMap, each clone opened for write with its undo
    /// recording off meanwhile.
    void translateIds(KtDbIdMapping &idMap);

private:
    /// A raw id read, replaced through the mapping.
    Tavo::ErrorStatus readTranslated(KtDbObjectId &id);
    /// The id's mapped value written raw.
    Tavo::ErrorStatus writeTranslated(const KtDbObjectId &id);

    bool m_inFluxOnly = true;
    KtDbIdMapping *m_pMapping = nullptr;
};

/// A new translation filer; the caller deletes it.
PVDATABASE_EXPORT KtRxObject *makeKtDbXlateFilerImp();

/// A plain memory filer with array reads and writes, which carries entity data for insert and
/// wblock.
class PVDATABASE_EXPORT KtDbBlob : public KtDbDwgCopyFiler
{
public:
    KTRX_DECLARE_CLASS(KtDbBlob)

    /// size is both the initial buffer size and the growth step.
    explicit KtDbBlob(int size);

    /// Whether reading has reached the end of what was written.
    bool isEof() const;
    /// Bytes written.
    int length() const;

    Tavo::ErrorStatus rdPoints3d(KtGePoint3d *points, int count);
    Tavo::ErrorStatus wrPoints3d(const KtGePoint3d *points, int count);
    Tavo::ErrorStatus rdPoints2d(KtGePoint2d *points, int count);
    Tavo::ErrorStatus wrPoints2d(const KtGePoint2d *points, int count);
    Tavo::ErrorStatus rdDoubles(double *values, int count);
    Tavo::ErrorStatus wrDoubles(const double *values, int count);
    /// count hard pointer ids.
    Tavo::ErrorStatus rdObjectIds(KtDbObjectId *ids, int count);
    /// One hard pointer id; null when none could be read.
    KtDbObjectId rdObjectId();
    Tavo::ErrorStatus wrObjectId(const KtDbObjectId &id);
};

/// Installs the clone filers and block operations above for the object clone code (false takes
/// them away again when they are the ones installed).
PVDATABASE_EXPORT void ktdbInstallCloneFilers(bool install);
