// The object service that built-in commands reach entities through: one current database object
// at a time, entities appended to a space or to a complex entity under construction, erased or
// swapped, the walk over sub-entities and a stack of snapshots.
#pragma once

#include "KtDbObjectId.h"
#include "PvAppBaseExport.h"
#include "TavoErrorStatus.h"

#include <vector>

class ITavoBuildInCommandContext;
class KtDbEntity;
class KtDbObject;
class KtDbObjectIterator;
class KtDbViewport;
class KtRxClass;

/// What doSnapshot puts aside: the current object with its flags and where the walk stood.
struct PVAPPBASE_EXPORT TavoObjectServiceSnapshot
{
    KtDbObjectId id;
    KtDbObject *object = nullptr;
    bool owned = false;
    bool resident = false;
    /// The id the iterator stood at; null when there was no iterator.
    KtDbObjectId position;
};

/// Where appended entities go: the block table record that receives them and the complex entity
/// under construction (null when none).
class PVAPPBASE_EXPORT TavoComplexDBRODesc
{
public:
    /// Clears the complex entity when entity is null or is that complex entity.
    void resetComplex(const KtDbEntity *entity = nullptr);
    /// After entity was appended: a sequence end ends the complex entity, an entity that takes
    /// sub-entities becomes the one under construction; otherwise clearOwner clears the owner.
    void postAppendEntity(const KtDbEntity *entity, bool clearOwner);

    KtDbObjectId ownerId;
    KtDbObjectId complexId;
};

/// Follows the current built-in command context, which gives the database, the graphics and the
/// drawing operations (not owned). The current object is open for read while it is current; one
/// opened by id (database-resident) is closed when it stops being current, and one outside the
/// database is deleted then when the service owns it. An entity handed to an append belongs to
/// the service or the database from then on. UI thread only.
class PVAPPBASE_EXPORT TavoObjectService
{
public:
    TavoObjectService() = default;
    /// Closes the current object, then restores and closes every snapshot, newest first.
    ~TavoObjectService();
    TavoObjectService(const TavoObjectService &) = delete;
    TavoObjectService &operator=(const TavoObjectService &) = delete;

    /// Binds the service to context (null unbinds).
    void setContext(ITavoBuildInCommandContext *context) { m_pContext = context; }

    ITavoBuildInCommandContext *context() const { return m_pContext; }

    // The current object.
    /// Ends the walk and lets the current object go: a resident one is closed (its close status
    /// is the answer), an owned one deleted; one that is neither stays current. eOk otherwise.
    Tavo::ErrorStatus close();
    /// Opens id for read and makes it current and resident. eNullObjectId, or the open's status.
    Tavo::ErrorStatus setObject(const KtDbObjectId &id);
    /// Makes object current: resident when it has an id, else with the owned flag.
    /// eNullObjectPointer for null.
    Tavo::ErrorStatus setObject(KtDbObject *object, bool owned);
    bool isReadable() const;
    bool isWritable() const;

    KtDbObjectId id() const { return m_id; }

    KtDbObject *object() const { return m_pObject; }

    /// The current object when it is an entity, else null.
    KtDbEntity *entity() const;
    KtRxClass *rxClass() const;
    bool isEntity() const;
    /// A 3D or 2D polyline, polygon mesh, block reference or polyface mesh (exact class).
    bool isComplexEntity() const;
    /// A face record, a vertex of a polyline or mesh, or an attribute owned by a block reference.
    bool isSubEntity() const;
    /// isCustomObject for an entity; false without one.
    bool isCustomEntity() const;
    /// True without an object, for a class without a fixed type number, and for the classes
    /// that the service treats as custom ones (ellipse, lightweight polyline, spline, leader and
    /// the dimensions with their own class).
    bool isCustomObject() const;
    /// The fixed type number of the current object's class; 0 without object or number.
    unsigned short classId() const;

    /// Whether the current object was opened by id.
    bool isDBRO() const { return m_resident; }

    /// Forward to the current object; eNullObjectPointer without one.
    Tavo::ErrorStatus upGradeOpen();
    Tavo::ErrorStatus downGradeOpen();
    /// Makes entity current (resident when it has an id, not owned), marks its graphics modified
    /// and downgrades its open to read.
    void setEntityCurrent(KtDbEntity *entity);

    // Appending.
    /// The current object appended to the current space; the out id is dropped.
    Tavo::ErrorStatus appendDatabase();
    Tavo::ErrorStatus appendDatabase(KtDbObjectId &id);
    Tavo::ErrorStatus appendDatabase(const KtDbObjectId &ownerId);
    /// The current object appended to ownerId; on success it becomes current again. The
    /// document is marked modified. eNullObjectPointer without current object.
    Tavo::ErrorStatus appendDatabase(const KtDbObjectId &ownerId, KtDbObjectId &id);
    /// Appends entity to the complex entity under construction, else to the space: 1 paper
    /// space, any other non-zero value the current space, 0 model space. An entity that does not
    /// fit the complex entity goes to the space instead. The entity becomes current.
    Tavo::ErrorStatus appendEntity(KtDbEntity *entity, char space);
    /// Appends a new entity to target: a block table record (which becomes the owner), or a
    /// polyline, mesh or block reference that takes it as a sub-entity. eNoInternalSpace for
    /// the null id, eIllegalEntityType for an entity that target does not take, eInvalidInput
    /// for a target of another kind.
    Tavo::ErrorStatus appendEntity(const KtDbObjectId &target, KtDbObjectId &id,
                                   KtDbEntity *entity);
    /// Appends an entity that has an id already to target. eNullHandle without id,
    /// eNoInternalSpace for the null target, eIllegalEntityType for a marker or sub-entity into a
    /// block table record or an entity that a complex target does not take; eOk for a target of
    /// another kind, which takes nothing.
    Tavo::ErrorStatus updateAppendEntity(const KtDbObjectId &target, KtDbEntity *entity);

    /// Forgets the complex entity under construction.
    void resetComplex() { m_complex.resetComplex(); }

    const TavoComplexDBRODesc &complexDesc() const { return m_complex; }

    // Erasing, swapping, walking and drawing.
    /// flags: 1 erase the vertex entity; 8 drop the complex entity (when entity is null or is
    /// it) and erase the current object as with 2; otherwise erase entity, or the current object
    /// when it is null, and with 2 also its display. A paper-space viewport is left alone while
    /// TILEMODE is off unless 4 is given. A given entity is closed afterwards, unless it is the
    /// current object, which stays current open for read. eOk, or eInvalidInput for flag 1
    /// without a vertex.
    Tavo::ErrorStatus eraseEntity(KtDbEntity *entity, unsigned char flags);
    /// Hands the current entity's identity over to entity, which takes its place.
    /// eObjectToBeDeleted when it did (the old object is gone); otherwise entity is deleted and
    /// the hand-over's status answered, unless the context refuses a hand-over: then doSwap.
    Tavo::ErrorStatus swapWithCurrent(KtDbEntity *entity);
    /// Adds entity to the current entity's database, swaps ids with it and erases the old one;
    /// entity becomes current under the old id. On failure entity is deleted (before the swap)
    /// or closed, and the status answered.
    Tavo::ErrorStatus doSwap(KtDbEntity *entity);
    /// Makes the next sub-entity current. eIteratorDone after the last one (the walk ends).
    Tavo::ErrorStatus next();
    /// Starts the walk over again and makes its first entity current.
    Tavo::ErrorStatus rewind();
    /// A new walk over the current object, or with subEntity over its owner.
    /// eIllegalEntityType when that object has no sub-entities.
    Tavo::ErrorStatus syncIterator(bool subEntity);
    void releaseIterator();
    /// Regenerates the current entity (one outside the database is drawn at once).
    void regenerate();
    /// Draws the current entity with flag (one outside the database is regenerated).
    void redraw(bool flag);
    /// Puts the current object aside; nothing is current afterwards.
    void doSnapshot();
    /// Closes the current object and restores the newest snapshot. eNotApplicable without one.
    Tavo::ErrorStatus applySnapshot();

    std::size_t snapshotCount() const { return m_snapshots.size(); }

    /// Whether the service deletes the current object when it stops being current.
    bool isOwned() const { return m_owned; }

private:
    /// Lets the current object go as close does, leaving the walk alone.
    Tavo::ErrorStatus closeObject();
    /// Makes the object of id current, opened for read, keeping the walk.
    Tavo::ErrorStatus takeFromWalk(const KtDbObjectId &id);
    /// Whether the walk may stop at id's object: not erased, and while the command globals ask
    /// for it, no spline-frame or control vertex.
    bool walkTakes(const KtDbObjectId &id) const;
    /// Appends entity to target; update: the entity has an id already.
    Tavo::ErrorStatus appendTo(const KtDbObjectId &target, KtDbObjectId &id, KtDbEntity *entity,
                               bool update);
    /// The document's undo controller records a change of the drawing.
    void markModified();
    /// The space block of space in the context's database.
    KtDbObjectId spaceOwner(char space) const;

    ITavoBuildInCommandContext *m_pContext = nullptr;
    KtDbObjectId m_id;
    KtDbObject *m_pObject = nullptr;
    bool m_resident = false;
    KtDbObjectIterator *m_pIterator = nullptr; // owned
    bool m_owned = false;
    std::vector<TavoObjectServiceSnapshot *> m_snapshots; // owned, newest last
    TavoComplexDBRODesc m_complex;
};

/// True when object is transaction-resident and open for read, or open neither for write nor
/// for undo, also while it notifies (a downgrade would have nothing to do). Asks without
/// changing the open.
PVAPPBASE_EXPORT bool ktdbIsObjectOpenForRead(const KtDbObject *object);
/// True for a viewport whose database has TILEMODE off; false for null or one outside a database.
PVAPPBASE_EXPORT bool ktedIsPaperspaceBigVp(const KtDbViewport *viewport);
