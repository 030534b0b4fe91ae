#pragma once

// The state of an in-place edit of a referenced block: where the edited objects come from, the
// work set of objects being edited, the sources hidden meanwhile and the reference-editing layer
// of the edited block reference.

#include "KtArray.h"
#include "KtDbObject.h"

class KtDbBlockReference;
class KtDbEntity;
class KtDbIdMapping;
class KtDbLongTransactionImp;
class KtString;

/// Walks the work set of a long transaction. The caller of newWorkSetIterator owns it.
class PVDATABASE_EXPORT KtDbLongTransWorkSetIterator : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtDbLongTransWorkSetIterator)
public:
    ~KtDbLongTransWorkSetIterator() override;

    /// To the first entry that is not skipped. Without includeErased an entry removed from the
    /// work set whose object is erased is skipped; without includeRemoved every entry that is
    /// not primary is skipped.
    virtual void start(bool includeErased, bool includeRemoved) = 0;
    virtual bool done() = 0;
    /// To the next entry that is not skipped.
    virtual void step() = 0;
    /// The current entry's object; null when done.
    virtual KtDbObjectId objectId() const = 0;
    virtual bool curObjectIsErased() const = 0;
    virtual bool curObjectIsRemoved() const = 0;
    virtual bool curObjectIsPrimary() const = 0;

protected:
    KtDbLongTransWorkSetIterator() = default;
};

/// The state of an in-place edit of a referenced block. The application's long-transaction
/// manager fills the kind, the two blocks and the active id map, then builds the work set with
/// _initWorkSet once the checked-out objects are cloned.
class PVDATABASE_EXPORT KtDbLongTransaction : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbLongTransaction)
public:
    /// Where the origin block lives.
    enum Type : int {
        kSameDb = 0, ///< in the destination's database
        kXrefDb = 1, ///< in an external reference bound into the destination's database
        kUnrelatedDb ///< in any other database
    };

    /// Kind -1, null blocks, no work set.
    KtDbLongTransaction();
    ~KtDbLongTransaction() override;

    /// An unerase is refused (eCannotBeErasedByCaller) unless undo replays it; an erase first
    /// puts the edited block reference back on its layer and erases the temporary layer.
    Tavo::ErrorStatus subErase(bool erasing) override;

    // Queries; the object is to be open for read.
    int type() const;
    KtDbObjectId originBlock() const;
    KtDbObjectId destinationBlock() const;
    /// The mapping of the clone operation in progress; null when none runs.
    KtDbIdMapping *activeIdMap() const;
    bool disallowDrawOrder() const;
    /// The origin of a work-set entry: the source it was cloned from, the id itself for an
    /// object worked on in place, null for an object without origin, for a null id, an id not
    /// in the work set or when there is no work set.
    KtDbObjectId originObject(KtDbObjectId id) const;
    /// A new iterator over the work set, started with the two flags: eOk. eNoWorkSet, iterator
    /// null, before the work set is built.
    Tavo::ErrorStatus newWorkSetIterator(KtDbLongTransWorkSetIterator *&iterator,
                                         bool includeErased = false,
                                         bool includeRemoved = false) const;
    // Each query again under its underscored name, which the plain one calls.
    int _type() const;
    KtDbObjectId _originBlock() const;
    KtDbObjectId _destinationBlock() const;
    KtDbIdMapping *_activeIdMap() const;
    bool _disallowDrawOrder() const;
    KtDbObjectId _originObject(KtDbObjectId id) const;
    Tavo::ErrorStatus _newWorkSetIterator(KtDbLongTransWorkSetIterator *&iterator,
                                          bool includeErased = false,
                                          bool includeRemoved = false) const;
    /// The name of the origin block: a copy from ktutNewString that the caller frees with
    /// ktutDelBuffer, or the text. The failure of opening the block is returned.
    Tavo::ErrorStatus getLongTransactionName(wchar_t *&name) const;
    Tavo::ErrorStatus getLongTransactionName(KtString &name) const;
    Tavo::ErrorStatus _getLongTransactionName(wchar_t *&name) const;
    Tavo::ErrorStatus _getLongTransactionName(KtString &name) const;
    /// Whether id is in the work set and not removed from it; an erased object counts only
    /// with includeErased. False without work set or for a null id.
    bool workSetHas(KtDbObjectId id, bool includeErased = false) const;
    bool _workSetHas(KtDbObjectId id, bool includeErased = false) const;
    /// Nothing to do: the draw order of the work set is kept by the editing application.
    void regenWorkSetWithDrawOrder();
    void _regenWorkSetWithDrawOrder();

    // Work-set changes; the object is made writable.
    /// Adds the entity of id as a primary object, with the objects it references (the hard
    /// references for an xref or another database, the owned objects for the same database)
    /// as secondary ones. The object must be in memory. eNoActiveTransactions without work
    /// set, eNullObjectId, eWasErased, eWrongDatabase (neither block's database), eNotAnEntity,
    /// eInvalidOwnerObject (owned by neither block), eSelfReference (a reference to the origin
    /// block), eWrongObjectType (a class the host filters out), eNullObjectPointer (not in
    /// memory). A primary whose walk fails leaves the work set again.
    Tavo::ErrorStatus addToWorkSet(KtDbObjectId id);
    /// As addToWorkSet; primary false adds a secondary object.
    Tavo::ErrorStatus _addToWorkSet(KtDbObjectId id, bool primary);
    /// Marks id and the objects it owns as removed from the work set (a primary owned object
    /// stays). eNoActiveTransactions, eNullObjectId, eKeyNotFound (not in the work set).
    Tavo::ErrorStatus removeFromWorkSet(KtDbObjectId id);
    /// As removeFromWorkSet; without primaryToo a primary object stays.
    Tavo::ErrorStatus _removeFromWorkSet(KtDbObjectId id, bool primaryToo);
    /// Recomputes the secondary objects from the primary ones that are not erased: what they
    /// reference joins, what none references any more is marked removed.
    /// eNoActiveTransactions without work set.
    Tavo::ErrorStatus syncWorkSet();
    Tavo::ErrorStatus _syncWorkSet();

    // Set by the long-transaction manager; the object is made writable.
    void _setType(int type);
    void _setOriginBlock(KtDbObjectId id);
    void _setDestinationBlock(KtDbObjectId id);
    /// The manager clears it again before it lets go of the object; a mapping still set when
    /// the object is destroyed is destroyed with it.
    void _setActiveIdMap(KtDbIdMapping *idMap);
    /// eOk.
    Tavo::ErrorStatus _setDisallowDrawOrder(bool disallow);
    Tavo::ErrorStatus setDisallowDrawOrder(bool disallow);

    /// Builds the work set once the objects are cloned: the cloned pairs of the active id map
    /// (primary when their source is among clonedPrimaryIds), then inPlaceIds as their own
    /// origins. Primary sources that were visible are hidden meanwhile. eInvalidIdMap without
    /// active id map, eInvalidInput for two empty lists, eNotNewlyCreated when the work set is
    /// built already, eNullObjectId without origin or destination block, else the first failure.
    Tavo::ErrorStatus _initWorkSet(const KtArray<KtDbObjectId> &clonedPrimaryIds,
                                   const KtArray<KtDbObjectId> &inPlaceIds);
    Tavo::ErrorStatus initWorkSet(const KtArray<KtDbObjectId> &clonedPrimaryIds,
                                  const KtArray<KtDbObjectId> &inPlaceIds);
    /// The checks of _initWorkSet.
    Tavo::ErrorStatus _checkoutInit(int clonedCount, int inPlaceCount);
    /// The last step of _initWorkSet: inPlaceIds join as their own origins.
    Tavo::ErrorStatus _finishInit(int count, const KtArray<KtDbObjectId> &inPlaceIds);

    /// Makes the hidden sources visible again (the list is kept); the first failing open.
    Tavo::ErrorStatus _renewDisplay();
    /// on: remembers blockRefId (the first one given stays) and moves that reference to a new
    /// locked layer "<layer>-RefEdit<n>" that takes over the look of its layer; off: moves it
    /// back and erases the temporary layer when nothing else uses it. eNullObjectId for on
    /// without any reference, eWrongDatabase for a reference of another database, the open or
    /// layer error.
    Tavo::ErrorStatus _setBlockReferenceToRefEditLayer(bool on, KtDbObjectId blockRefId);
    Tavo::ErrorStatus setBlockReferenceToRefEditLayer(bool on, KtDbObjectId blockRefId);

    /// Sets (on) or clears the long-transaction mark of the object of id.
    static void _setLongTransStatus(KtDbObjectId id, bool on);

private:
    KtDbLongTransactionImp *imp() const;
};
