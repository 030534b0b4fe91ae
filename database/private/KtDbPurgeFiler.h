#pragma once

// Not public: finding which objects of a set nothing refers to.

#include "KtArray.h"
#include "KtDbDwgFiler.h"
#include "KtDbFilerForwarding.h"
#include "KtDbIdRefQueue.h"
#include "KtDbObjectId.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <deque>
#include <map>

class KtDbDatabase;
class KtDbPurgeController;

/// A DWG filer that discards everything: every read and write answers eOk and changes nothing.
class PVDATABASE_EXPORT KtDbNULLDwgFiler : public KtDbDwgFiler
{
public:
    KtDbNULLDwgFiler() = default;

    Tavo::ErrorStatus filerStatus() const override { return Tavo::eOk; }

    int filerType() const override { return KtDb::kFileFiler; }

    void setFilerStatus(Tavo::ErrorStatus) override {}

    void resetFilerStatus() override { setFilerStatus(Tavo::eOk); }

    KTDB_FILER_REFERENCE_READS(KTDB_FILER_DECLARE_OVERRIDE)
    Tavo::ErrorStatus writeHardOwnershipId(const KtDbHardOwnershipId &id) override;
    Tavo::ErrorStatus writeSoftOwnershipId(const KtDbSoftOwnershipId &id) override;
    Tavo::ErrorStatus writeHardPointerId(const KtDbHardPointerId &id) override;
    Tavo::ErrorStatus writeSoftPointerId(const KtDbSoftPointerId &id) override;
    KTDB_FILER_VALUE_OPERATIONS(KTDB_FILER_DECLARE_OVERRIDE)
    Tavo::ErrorStatus readBytes(void *bytes, unsigned int count) override;
    Tavo::ErrorStatus writeBytes(const void *bytes, unsigned int count) override;
    Tavo::ErrorStatus seek(int offset, int method) override;

    long long tell() const override { return 0; }
};

/// Passes every value on to an inner filer and keeps the objects that the ownership writes
/// name in its own queue, for a walk over the ownership tree.
class PVDATABASE_EXPORT KtDbOwnerFiler : public KtDbDwgFiler
{
public:
    KTRX_DECLARE_CLASS(KtDbOwnerFiler)

    /// inner is not owned and outlives the filer.
    explicit KtDbOwnerFiler(KtDbDwgFiler &inner);

    Tavo::ErrorStatus filerStatus() const override;
    int filerType() const override;
    void setFilerStatus(Tavo::ErrorStatus status) override;
    void resetFilerStatus() override;
    Tavo::ErrorStatus dwgVersion(KtDb::KtDbDwgVersion &version,
                                 KtDb::MaintenanceReleaseVersion &release) const override;
    KTDB_FILER_REFERENCE_READS(KTDB_FILER_DECLARE_OVERRIDE)
    /// The inner filer's write, then the id queued as owned (kind 3).
    Tavo::ErrorStatus writeHardOwnershipId(const KtDbHardOwnershipId &id) override;
    /// The same with kind 2.
    Tavo::ErrorStatus writeSoftOwnershipId(const KtDbSoftOwnershipId &id) override;
    Tavo::ErrorStatus writeHardPointerId(const KtDbHardPointerId &id) override;
    Tavo::ErrorStatus writeSoftPointerId(const KtDbSoftPointerId &id) override;
    KTDB_FILER_VALUE_OPERATIONS(KTDB_FILER_DECLARE_OVERRIDE)
    Tavo::ErrorStatus readBytes(void *bytes, unsigned int count) override;
    Tavo::ErrorStatus writeBytes(const void *bytes, unsigned int count) override;
    Tavo::ErrorStatus seek(int offset, int method) override;
    long long tell() const override;
    /// Appends every entry of queue to the own queue; queue keeps its entries.
    Tavo::ErrorStatus addReferences(KtDbIdRefQueue &queue) override;
    /// True.
    bool usesReferences() const override;
    KtDbAuditInfo *getAuditInfo() const override;
    KtDbFilerController *controller() const override;

    /// Takes entries until an ownership one (kind 2 or 3) comes; false once the queue is empty.
    virtual bool getNextOwnedObject(KtDbObjectId &id);
    /// False.
    virtual bool moreOwnedObjects() const;
    /// The same for kinds 1 and 3, from the same queue.
    virtual bool getNextHardObject(KtDbObjectId &id);
    /// False.
    virtual bool moreHardObjects() const;

    /// The references gathered so far.
    KtDbIdRefQueue &referenceQueue() { return m_queue; }

private:
    KtDbDwgFiler &m_inner;
    KtDbIdRefQueue m_queue{KtDbIdRefQueue::kPaged};
};

/// Takes the references an object or the header writes while a purge runs. A hard pointer to an
/// id takes it out of the array being purged and marks its stub as referenced; an ownership
/// reference queues the owned object for the controller to visit, and a hard one marks it too.
/// Soft pointers keep nothing alive. Filer type 8, at the version of the filer it wraps.
class PVDATABASE_EXPORT KtDbPurgeFiler : public KtDbOwnerFiler
{
public:
    KTRX_DECLARE_CLASS(KtDbPurgeFiler)

    KtDbPurgeFiler(KtArray<KtDbObjectId> &ids, KtDbPurgeController *controller);

    Tavo::ErrorStatus writeHardPointerId(const KtDbHardPointerId &id) override;
    Tavo::ErrorStatus writeHardOwnershipId(const KtDbHardOwnershipId &id) override;
    Tavo::ErrorStatus writeSoftOwnershipId(const KtDbSoftOwnershipId &id) override;
    Tavo::ErrorStatus writeSoftPointerId(const KtDbSoftPointerId &id) override;
    /// Each entry of queue, taken out of it, as a write of its kind; eOk.
    Tavo::ErrorStatus addReferences(KtDbIdRefQueue &queue) override;

    Tavo::ErrorStatus filerStatus() const override { return Tavo::eOk; }

    int filerType() const override { return KtDb::kPurgeFiler; }

    /// The next queued owned object; false when the queue is empty.
    bool getNextOwnedObject(KtDbObjectId &id) override;

    KtDbPurgeController *purgeController() const { return m_pController; }

    /// One reference of the given kind.
    virtual Tavo::ErrorStatus addAReference(const KtDbObjectId &id, KtDb::ReferenceType type);

private:
    KtDbNULLDwgFiler m_null;
    KtArray<KtDbObjectId> &m_ids;
    KtDbPurgeController *m_pController;
    std::deque<KtDbObjectId> m_owned;
};

/// Counts the hard pointers to the ids it maps, each into its own counter; every other reference
/// is taken as by the purge filer, so that owned objects are still visited.
class PVDATABASE_EXPORT KtDbCountFiler : public KtDbPurgeFiler
{
public:
    /// counters maps ids to the counters they add to; the counters outlive the filer.
    KtDbCountFiler(std::map<KtDbObjectId, unsigned int *> counters,
                   KtDbPurgeController *controller);

    Tavo::ErrorStatus writeHardPointerId(const KtDbHardPointerId &id) override;

private:
    KtArray<KtDbObjectId> m_none;
    std::map<KtDbObjectId, unsigned int *> m_counters;
};

/// Runs a purge: clears the referenced marks of the whole database, lets the header write its
/// references, then visits the owned objects the filer queues.
class PVDATABASE_EXPORT KtDbPurgeController
{
public:
    KtDbPurgeController() = default;
    virtual ~KtDbPurgeController() = default;

    /// eOk, or eNoDatabase for a null database.
    virtual Tavo::ErrorStatus purge(KtDbDatabase *db, KtDbPurgeFiler *filer);

protected:
    /// Clears the referenced mark of every stub in use of db.
    static void clearReferencedMarks(KtDbDatabase *db);
    /// Lets the header variables of db write their references through the filer.
    virtual Tavo::ErrorStatus writeHeader(KtDbDatabase *db, KtDbPurgeFiler *filer);
    /// Lets the object of id write its references. Objects have no reference writer yet: the
    /// object is opened for read and closed again.
    virtual Tavo::ErrorStatus writeObject(KtDbObjectId id, KtDbPurgeFiler *filer);
};
