// Reference editing in place: the long-transaction manager and its reactors.
#pragma once

#include "KtArray.h"
#include "KtDbObjectId.h"
#include "KtRxObject.h"
#include "PvAppBaseExport.h"
#include "TavoErrorStatus.h"

#include <set>

class KtApDocument;
class KtDbIdMapping;
class KtDbLongTransaction;
class KtRxClass;

/// A reactor to check-outs, check-ins and aborts of long transactions. Every notification does
/// nothing here.
class PVAPPBASE_EXPORT KtApLongTransactionReactor : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtApLongTransactionReactor)
public:
    /// Bit 0 of the flags: a veto is allowed; bit 1: a veto was made.
    enum Flags : unsigned char { kVetoAllowed = 0x01, kVetoed = 0x02 };

    KtApLongTransactionReactor() = default;
    ~KtApLongTransactionReactor() override;

    virtual void beginCheckOut(KtDbLongTransaction &transaction, KtArray<KtDbObjectId> &originList);
    virtual void endCheckOut(KtDbLongTransaction &transaction);
    virtual void beginCheckIn(KtDbLongTransaction &transaction);
    virtual void endCheckIn(KtDbLongTransaction &transaction);
    virtual void abortLongTransaction(KtDbLongTransaction &transaction);

    /// eNotApplicable unless a veto is allowed; then marks the veto, eOk. The manager allows
    /// none, so no reactor can stop a long transaction.
    Tavo::ErrorStatus veto();

    unsigned char flags() const { return m_flags; }

    void setFlags(unsigned char flags) { m_flags = flags; }

private:
    unsigned char m_flags = 0;
};

/// The public long-transaction manager, published in the system registry as
/// "KtApLongTransactionManager".
class PVAPPBASE_EXPORT KtApLongTransactionManager : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtApLongTransactionManager)
public:
    ~KtApLongTransactionManager() override;

    /// Clones the entities of ids (one owner block; a null id separates the objects to clone
    /// from those edited in place) into the layout block destBlock and makes them the work set
    /// of a new long transaction, the current one of the current document. blockRef, when
    /// given, goes to the reference-editing layer.
    virtual Tavo::ErrorStatus checkOut(KtDbObjectId &transId, KtArray<KtDbObjectId> &ids,
                                       KtDbObjectId destBlock, KtDbIdMapping &errorMap,
                                       KtDbObjectId blockRef = KtDbObjectId()) = 0;
    /// Brings the edited work set back into the origin block; the origin objects keep their
    /// ids. The clones stay in the layout with keepObjects.
    virtual Tavo::ErrorStatus checkIn(KtDbObjectId transId, KtDbIdMapping &errorMap,
                                      bool keepObjects = false) = 0;
    /// Throws the edit away; the clones stay in the layout with keepObjects.
    virtual Tavo::ErrorStatus abortLongTransaction(KtDbObjectId transId,
                                                   bool keepObjects = false) = 0;
    /// The current long transaction of document; null when there is none or the document has
    /// no shell document, context or data.
    virtual KtDbObjectId currentLongTransactionFor(const KtApDocument *document) const = 0;
    virtual void addReactor(KtApLongTransactionReactor *reactor) = 0;
    virtual void removeReactor(KtApLongTransactionReactor *reactor) = 0;
    /// Entities of type and of its derived classes can no longer be checked out.
    virtual Tavo::ErrorStatus addClassFilter(KtRxClass *type) = 0;
    /// type itself is in the filter.
    virtual bool isFiltered(KtRxClass *type) const = 0;

protected:
    KtApLongTransactionManager() = default;
};

/// The application's long-transaction manager. The editor module makes the one of the process.
class PVAPPBASE_EXPORT KtApImpLongTransactionManager : public KtApLongTransactionManager
{
    KTRX_DECLARE_CLASS(KtApImpLongTransactionManager)
public:
    KtApImpLongTransactionManager();
    ~KtApImpLongTransactionManager() override;
    KtApImpLongTransactionManager(const KtApImpLongTransactionManager &) = delete;
    KtApImpLongTransactionManager &operator=(const KtApImpLongTransactionManager &) = delete;

    /// eInvalidInput for no ids or an invalid destination, eWrongDatabase when the destination
    /// lives in an external reference's database, eNoDocument without a current document with
    /// data, eNotTopTransaction while the current document has a current long transaction, eWrongObjectType for a block that is no layout's,
    /// eNotAnEntity, eInvalidOwnerObject for entities without or of differing owners,
    /// eLongTransReferenceError when an entity's class is filtered (each such entity is mapped
    /// to the null id in errorMap), or the open, add or clone error.
    Tavo::ErrorStatus checkOut(KtDbObjectId &transId, KtArray<KtDbObjectId> &ids,
                               KtDbObjectId destBlock, KtDbIdMapping &errorMap,
                               KtDbObjectId blockRef = KtDbObjectId()) override;
    /// The open error of the transaction, eInvalidOwnerObject for an empty work set, or the
    /// clone, swap or reference error; after a failure the document's transaction is aborted
    /// and the long transaction stays current.
    Tavo::ErrorStatus checkIn(KtDbObjectId transId, KtDbIdMapping &errorMap,
                              bool keepObjects = false) override;
    /// The open error, eInProcessOfCommitting while a check-in runs, else the status of
    /// erasing the clones.
    Tavo::ErrorStatus abortLongTransaction(KtDbObjectId transId, bool keepObjects = false) override;
    KtDbObjectId currentLongTransactionFor(const KtApDocument *document) const override;
    void addReactor(KtApLongTransactionReactor *reactor) override;
    void removeReactor(KtApLongTransactionReactor *reactor) override;
    /// eNullObjectPointer for null, eWrongObjectType for the classes of objects and entities
    /// themselves, eOk (once listed) otherwise.
    Tavo::ErrorStatus addClassFilter(KtRxClass *type) override;
    bool isFiltered(KtRxClass *type) const override;

    /// Erases each object of ids that opens for write and is owned by ownerBlock. eNullObjectId
    /// for a null owner, else eOk.
    static Tavo::ErrorStatus _eraseObjects(KtDbObjectId ownerBlock,
                                           const KtArray<KtDbObjectId> &ids);

    /// The manager of the process, or null.
    static KtApImpLongTransactionManager *getLTMObj();
    /// Makes manager (or null) the manager of the process; not owned here.
    static void setLTMObj(KtApImpLongTransactionManager *manager);

private:
    /// An entity of ids has a class of the filter or one derived from it.
    bool isFilteredEntity(const KtRxClass *type) const;

    KtArray<KtDbObjectId> m_primaryIds;
    KtArray<KtDbObjectId> m_secondaryIds;
    KtArray<KtDbObjectId> m_unlockedLayers;
    KtArray<KtDbObjectId> m_swappedIds;
    KtArray<KtRxClass *> m_classFilter;
    std::set<KtApLongTransactionReactor *> m_reactors;

    static KtApImpLongTransactionManager *s_pLTMObj;
};

/// The manager of the process, or null.
PVAPPBASE_EXPORT KtApLongTransactionManager *ktapLongTransactionManagerPtr();
