#pragma once

// Not public: the memory filers behind the deep clone and wblock clone filers, and the filer
// that translates the ids of clones.

#include "KtDbDwgCopyFiler.h"
#include "KtDbIdRefQueue.h"
#include "KtDbObjectId.h"
#include "PvDatabaseExport.h"

class KtDbIdMapping;

/// The copy filer of a deep clone: ownership writes note the owned object besides filing it.
/// The clone walk that consumes the notes comes with the cloning of objects.
class PVDATABASE_EXPORT KtDbImpDeepCloneFiler : public KtDbDwgCopyFiler
{
public:
    KtDbImpDeepCloneFiler();

    int filerType() const override;
    Tavo::ErrorStatus writeHardOwnershipId(const KtDbHardOwnershipId &id) override;
    Tavo::ErrorStatus writeSoftOwnershipId(const KtDbSoftOwnershipId &id) override;
    /// Appends every entry of queue; queue keeps them.
    Tavo::ErrorStatus addReferences(KtDbIdRefQueue &queue) override;
    /// True.
    bool usesReferences() const override;

    /// Takes noted entries until an ownership one comes; false once none is left.
    virtual bool getNextOwnedObject(KtDbObjectId &id);
    /// False.
    virtual bool moreOwnedObjects() const;

    KtDbIdRefQueue &referenceQueue() { return m_queue; }

protected:
    /// The next noted entry of one of the two kinds; the others are dropped.
    bool takeNext(KtDbObjectId &id, KtDb::ReferenceType first, KtDb::ReferenceType second);
    Tavo::ErrorStatus note(const KtDbObjectId &id, KtDb::ReferenceType type);

private:
    KtDbIdRefQueue m_queue{KtDbIdRefQueue::kPaged};
};

/// The copy filer of a wblock clone: hard pointers are noted as well.
class PVDATABASE_EXPORT KtDbWblockCloneFilerImp : public KtDbImpDeepCloneFiler
{
public:
    int filerType() const override;
    Tavo::ErrorStatus writeHardPointerId(const KtDbHardPointerId &id) override;

    /// Takes noted entries until a hard one (pointer or ownership) comes.
    virtual bool getNextHardObject(KtDbObjectId &id);
    /// False.
    virtual bool moreHardObjects() const;
};

/// The copy filer that files a clone out and back in, each id replaced through the id mapping.
/// Filer type 4. The replacement itself comes with the translation of clones: until then ids
/// pass unchanged.
class PVDATABASE_EXPORT KtDbXlateFilerImp : public KtDbDwgCopyFiler
{
public:
    KTRX_DECLARE_CLASS(KtDbXlateFilerImp)

    KtDbXlateFilerImp();
    KtDbXlateFilerImp(int initialSize, int growStep);
    /// The mapping is not owned.
    explicit KtDbXlateFilerImp(KtDbIdMapping *mapping);

    int filerType() const override;

    KtDbIdMapping *idMapping() const { return m_pMapping; }

private:
    KtDbIdMapping *m_pMapping = nullptr;
};
