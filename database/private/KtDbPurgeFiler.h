#pragma once

// Not public: finding which objects of a set nothing refers to.

#include "KtArray.h"
#include "KtDbDwgFiler.h"
#include "KtDbFilerController.h"
#include "KtDbFilerForwarding.h"
#include "KtDbGraph.h"
#include "KtDbIdRefQueue.h"
#include "KtDbObjectId.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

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
/// name in its own queue, for a walk over the ownership tree. Runtime class "KtDbOwnerFiler".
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

/// Takes the references an object or the header writes while a purge walks the database. Hard
/// pointers and hard ownerships mark their targets as used; ownerships lead the walk on to the
/// owned objects, through the controller's pending list. Soft pointers keep nothing. Filer
/// type 8.
class PVDATABASE_EXPORT KtDbPurgeFiler : public KtDbOwnerFiler
{
public:
    KTRX_DECLARE_CLASS(KtDbPurgeFiler)

    /// ids is the candidate list, controller the walk; neither is owned.
    KtDbPurgeFiler(KtArray<KtDbObjectId> &ids, KtDbPurgeController *controller);

    /// addAReference (id, 1); eOk.
    Tavo::ErrorStatus writeHardPointerId(const KtDbHardPointerId &id) override;
    /// addAReference (id, 3); eOk. Nothing goes into the own queue.
    Tavo::ErrorStatus writeHardOwnershipId(const KtDbHardOwnershipId &id) override;
    /// addAReference (id, 2); eOk.
    Tavo::ErrorStatus writeSoftOwnershipId(const KtDbSoftOwnershipId &id) override;
    /// Ignored; eOk.
    Tavo::ErrorStatus writeSoftPointerId(const KtDbSoftPointerId &id) override;
    /// Takes every entry out of queue into addAReference; eOk.
    Tavo::ErrorStatus addReferences(KtDbIdRefQueue &queue) override;

    bool usesReferences() const override { return true; }

    Tavo::ErrorStatus filerStatus() const override { return Tavo::eOk; }

    int filerType() const override { return KtDb::kPurgeFiler; }

    /// The purge controller.
    KtDbFilerController *controller() const override;

    KtDbPurgeController *purgeController() const { return m_pController; }

    /// One reference of the given kind: eInvalidObjectId for an erased (or null) id, else eOk.
    virtual Tavo::ErrorStatus addAReference(const KtDbObjectId &id, KtDb::ReferenceType type);

    /// Takes the first occurrence of id, and of each id its stub redirects to, out of the
    /// candidate list; the end of the chain is marked used. eOk. The walk does not call it.
    Tavo::ErrorStatus referenceId(const KtDbObjectId &id);

private:
    KtDbNULLDwgFiler m_null;
    KtArray<KtDbObjectId> &m_ids;
    KtDbPurgeController *m_pController;
};

/// Counts the hard references to the ids it maps, each into the caller's counter of that id;
/// the walk goes on as in a purge. Its runtime class is that of the purge filer.
class PVDATABASE_EXPORT KtDbCountFiler : public KtDbPurgeFiler
{
public:
    /// counters maps ids to the counters they add to; the counters outlive the filer.
    KtDbCountFiler(std::map<KtDbObjectId, unsigned int *> counters,
                   KtDbPurgeController *controller);

    Tavo::ErrorStatus addAReference(const KtDbObjectId &id, KtDb::ReferenceType type) override;

private:
    void count(const KtDbObjectId &id);

    KtArray<KtDbObjectId> m_none;
    std::map<KtDbObjectId, unsigned int *> m_counters;
};

/// An owner filer of the purge kind meant for counting references; nothing makes one, and its
/// reference operations answer eNotImplementedYet.
class PVDATABASE_EXPORT KtDbRefCountFiler : public KtDbOwnerFiler
{
public:
    KtDbRefCountFiler();

    Tavo::ErrorStatus filerStatus() const override { return Tavo::eOk; }

    int filerType() const override { return KtDb::kPurgeFiler; }

    /// Ignored; eOk.
    Tavo::ErrorStatus writeSoftPointerId(const KtDbSoftPointerId &id) override;
    Tavo::ErrorStatus writeHardPointerId(const KtDbHardPointerId &id) override;
    Tavo::ErrorStatus addReferences(KtDbIdRefQueue &queue) override;
    Tavo::ErrorStatus referenceId(const KtDbObjectId &id);

private:
    KtDbNULLDwgFiler m_null;
};

/// Runs a purge walk: clears the used and queued marks of the whole database, lets the header
/// write its references into the filer, then writes every object the pending list names, oldest
/// first, so that the walk goes breadth first down the ownership tree.
class PVDATABASE_EXPORT KtDbPurgeController : public KtDbFilerController
{
public:
    KtDbPurgeController() = default;
    ~KtDbPurgeController() override = default;

    /// eOk; eNoDatabase for a null database, eInvalidInput for a null filer.
    virtual Tavo::ErrorStatus purge(KtDbDatabase *db, KtDbPurgeFiler *filer);
};

/// The filer of a graph purge. The result graph holds the candidates; an internal graph holds a
/// node for each candidate (flag 0x04) and for each object a candidate owns directly, with an
/// edge for each reference one of them makes to another. A reference from anything else marks
/// its target, and everything the target reaches, as used (0x02). collapseGraph leaves in the
/// result graph the candidates nothing outside uses, with edges to the candidates they use.
class PVDATABASE_EXPORT KtDbGraphPurgeFiler : public KtDbOwnerFiler
{
public:
    /// result is the caller's and outlives the filer. Every candidate is opened and written once
    /// to find the objects it owns.
    explicit KtDbGraphPurgeFiler(KtDbObjectIdGraph &result);
    ~KtDbGraphPurgeFiler() override;

    KtDbGraphPurgeFiler(const KtDbGraphPurgeFiler &) = delete;
    KtDbGraphPurgeFiler &operator=(const KtDbGraphPurgeFiler &) = delete;

    /// referenceId (id); eOk.
    Tavo::ErrorStatus writeHardPointerId(const KtDbHardPointerId &id) override;
    /// Queued as owned, then referenceId (id) for a non-null id; eOk.
    Tavo::ErrorStatus writeHardOwnershipId(const KtDbHardOwnershipId &id) override;
    /// Queued as owned; no use.
    Tavo::ErrorStatus writeSoftOwnershipId(const KtDbSoftOwnershipId &id) override;
    /// Ignored; eOk.
    Tavo::ErrorStatus writeSoftPointerId(const KtDbSoftPointerId &id) override;
    /// Takes every entry out of queue into the write of its kind; eOk.
    Tavo::ErrorStatus addReferences(KtDbIdRefQueue &queue) override;

    bool usesReferences() const override { return true; }

    Tavo::ErrorStatus filerStatus() const override { return Tavo::eOk; }

    int filerType() const override { return KtDb::kPurgeFiler; }

    /// One use of id from the object being written (an edge) or from outside the candidates
    /// (the 0x02 mark down everything id reaches); the id its stub redirects to is used too.
    Tavo::ErrorStatus referenceId(const KtDbObjectId &id);
    /// The object whose references come next: null for none, else its internal node unless it
    /// has none or is used already.
    void setReferencingIdNodePtr(const KtDbObjectId &id);
    /// Takes the used candidates out of the result graph and adds the edges between the others.
    Tavo::ErrorStatus collapseGraph();

    /// Nodes of the internal graph.
    int numInternalNodes() const { return m_internal.numNodes(); }

private:
    KtDbObjectIdGraphNode *addInternalNode(const KtDbObjectId &id);

    KtDbNULLDwgFiler m_null;
    KtDbObjectIdGraph &m_result;
    KtDbObjectIdGraph m_internal;
    KtDbObjectIdGraphNode *m_pReferencing = nullptr;
};
