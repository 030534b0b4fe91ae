#pragma once

// Not public: finding which objects of a set nothing refers to.

#include "KtArray.h"
#include "KtDbObjectId.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <deque>
#include <map>

class KtDbDatabase;
class KtDbPurgeController;

/// Takes the references an object or the header writes while a purge runs. A hard pointer to an
/// id takes it out of the array being purged and marks its stub as referenced; an ownership
/// reference queues the owned object for the controller to visit, and a hard one marks it too.
/// Soft pointers keep nothing alive.
class PVDATABASE_EXPORT KtDbPurgeFiler
{
public:
    KtDbPurgeFiler(KtArray<KtDbObjectId> &ids, KtDbPurgeController *controller);
    virtual ~KtDbPurgeFiler() = default;

    KtDbPurgeFiler(const KtDbPurgeFiler &) = delete;
    KtDbPurgeFiler &operator=(const KtDbPurgeFiler &) = delete;

    virtual Tavo::ErrorStatus writeHardPointerId(const KtDbObjectId &id);
    virtual Tavo::ErrorStatus writeHardOwnershipId(const KtDbObjectId &id);
    virtual Tavo::ErrorStatus writeSoftOwnershipId(const KtDbObjectId &id);
    virtual Tavo::ErrorStatus writeSoftPointerId(const KtDbObjectId &id);

    /// The next queued owned object; false when the queue is empty.
    bool getNextOwnedObject(KtDbObjectId &id);

    KtDbPurgeController *controller() const { return m_pController; }

private:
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

    Tavo::ErrorStatus writeHardPointerId(const KtDbObjectId &id) override;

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
    /// Lets the header variables of db write their references. The header record has no writer
    /// yet: nothing is written.
    virtual Tavo::ErrorStatus writeHeader(KtDbDatabase *db, KtDbPurgeFiler *filer);
    /// Lets the object of id write its references. Objects have no reference writer yet: the
    /// object is opened for read and closed again.
    virtual Tavo::ErrorStatus writeObject(KtDbObjectId id, KtDbPurgeFiler *filer);
};
