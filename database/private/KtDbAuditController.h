// The run of a database audit. Not public: the database's auditDatabase and tests use it.
#pragma once

#include "KtDbFilerController.h"
#include "KtDbObjectId.h"
#include "KtString.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <unordered_map>

class KtDbAuditFiler;
class KtDbAuditInfo;
class KtDbDatabase;
class KtDbDictionary;
class KtDbObject;
class KtRxClass;

/// Runs the audit of one database: the database-level audits, the header's references, then a
/// breadth-first walk over everything the symbol tables and the named object dictionary own,
/// auditing, owner-checking and value-checking each object, and the circular block references.
/// The walk's queue is the reference list of the base; one controller serves one run.
class PVDATABASE_EXPORT KtDbAuditController : public KtDbFilerController
{
public:
    /// The audit steps whose code lives with other classes. They are called through this table
    /// so that the run does not depend on how far those classes are; a test may put its own in.
    struct Steps
    {
        /// The audits of the database as a whole (default objects, header, layouts).
        void (*databaseAudits)(KtDbDatabase *db, KtDbAuditInfo *info);
        /// The circular block-reference audit; null runs none.
        void (*blockGraph)(KtDbDatabase *db, KtDbAuditInfo *info);
        /// Makes every reference object files to id null; object is open for write. Null: a
        /// twice-owned reference is reported but cannot be dropped.
        Tavo::ErrorStatus (*removeId)(KtDbObject *object, const KtDbObjectId &id);
    };

    /// The steps every run uses; the defaults are in place at start.
    static Steps &steps();

    explicit KtDbAuditController(KtDbDatabase *db = nullptr);
    ~KtDbAuditController() override;

    /// The whole run over db (this controller's database when null), reporting into
    /// auditInfo. eNullObjectPointer without audit information, eNoDatabase without database,
    /// else eOk: what an object audit finds or fails at is reported, never returned.
    Tavo::ErrorStatus auditDatabase(KtDbDatabase *db, KtDbAuditInfo *auditInfo);

    /// Sets the database and the audit state and starts the progress meter.
    void startDbAudit(KtDbDatabase *db, KtDbAuditInfo *auditInfo);
    /// Ends the progress meter.
    void endDbAudit();

    /// Audits the tree that root owns, root first, breadth first. A root that does not open
    /// ends the branch at once.
    void auditBranch(const KtDbObjectId &root, KtDbAuditInfo *auditInfo, KtDbAuditFiler &filer);
    /// Checks the classes of the well-known entries of the named object dictionary, then
    /// walks it as a branch; nothing when it does not open.
    void auditNamedDictionaries(const KtDbObjectId &dictionaryId, KtDbAuditInfo *auditInfo,
                                KtDbAuditFiler &filer);

    /// Queues id (owned by owner) for the walk, unless the walk has queued it already. True
    /// when queued, or when owner itself queued it before; false when another owner did, with
    /// that owner in firstOwner.
    bool queueOwned(const KtDbObjectId &id, KtDb::ReferenceType type, const KtDbObjectId &owner,
                    KtDbObjectId &firstOwner);

private:
    /// Audits, checks and files one object taken from the queue.
    void auditQueued(const KtDbObjectId &id, KtDbAuditInfo *auditInfo, KtDbAuditFiler &filer);
    /// Clears the ownership marks and forgets who queued what.
    void clearOwnership(KtDbDatabase *db);

    // The owner that queued each object since the marks were last cleared. The stub's mark says
    // that an object is queued; this says by whom, so that an owner filing the same object
    // twice is not taken for a second owner.
    std::unordered_map<const void *, KtDbObjectId> m_queuedBy;
};

/// Reports an entry key of dictionary whose object is not of expectedClass (or derived) and,
/// fixing, erases that object; the entry stays. An absent key or an object that does not open
/// is no finding.
PVDATABASE_EXPORT void auditNamedDictionaryEntry(const KtString &key, KtRxClass *expectedClass,
                                                 KtDbDictionary *dictionary,
                                                 KtDbAuditInfo *auditInfo);
/// The circular block-reference audit of db through the controller's steps.
PVDATABASE_EXPORT void auditBlockGraph(KtDbDatabase *db, KtDbAuditInfo *auditInfo);
