// The owned sub-entity chain of polylines, meshes and block references: changes with their undo
// records, replay, copying and the audit against the owner.

#include "KtDbComplexEntBaseImp.h"

#include "KtCmColor.h"
#include "KtDb2dPolyline.h"
#include "KtDb3dPolyline.h"
#include "KtDbAuditInfo.h"
#include "KtDbBlockReference.h"
#include "KtDbDwgFiler.h"
#include "KtDbFaceRecord.h"
#include "KtDbFunctions.h"
#include "KtDbObject.h"
#include "KtDbObjectIterator.h"
#include "KtDbPolyFaceMesh.h"
#include "KtDbPolygonMesh.h"
#include "KtDbSymbolTableRecord.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"
#include "KtString.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Takes the numerically larger code as the worse one, so it depends on the order of the status
// enumerators.
Tavo::ErrorStatus complexEntWorse(Tavo::ErrorStatus a, Tavo::ErrorStatus b)
{
    return std::max(a, b);
}

// The name of a symbol table record, empty when it does not open.
KtString complexEntRecordName(KtDbObjectId id)
{
    KtString name;
    KtDbObject *object = nullptr;
    // An empty name covers a null id and a failed open alike; callers use the result in message
    // texts, where an empty string does no harm.
    if (id.isNull() || ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk || !object)
        return name;
    // An object that is not a symbol table record leaves the name empty but still has to be closed
    // below.
    if (const KtDbSymbolTableRecord *record = KtDbSymbolTableRecord::cast(object))
        (void)record->getName(name);
    (void)object->close();
    return name;
}

// Closes an object opened by the replay on every path out.
struct ComplexEntCloser
{
    // The deleter closes instead of deleting, because the database owns the object. A unique_ptr
    // does not call it for a null pointer.
    void operator()(KtDbObject *object) const { (void)object->close(); }
};

using ComplexEntOpened = std::unique_ptr<KtDbObject, ComplexEntCloser>;

} // namespace

// No chain is created here; makeChain does that separately.
template <class Imp, class Facade>
KtDbComplexEntBaseImp<Imp, Facade>::KtDbComplexEntBaseImp(KtDbObject *facade) : Imp(facade)
{}

template <class Imp, class Facade>
KtDbComplexEntBaseImp<Imp, Facade>::~KtDbComplexEntBaseImp() = default;

// Creates the chain and points it back at this entity. It runs from const methods too, hence the
// const_cast. A chain already held would be destroyed by the assignment, along with its contents.
template <class Imp, class Facade>
KtDbEntitySeqEndContainer &KtDbComplexEntBaseImp<Imp, Facade>::makeChain() const
{
    m_pChain = std::make_unique<KtDbEntitySeqEndContainer>(8);
    m_pChain->setImpObject(const_cast<KtDbComplexEntBaseImp *>(this));
    return *m_pChain;
}

template <class Imp, class Facade> KtDbImpObject *KtDbComplexEntBaseImp<Imp, Facade>::dbObjectImp()
{
    return this;
}

// Comes first in each operation that changes the chain. The second argument is true for a
// database-resident owner alone.
template <class Imp, class Facade>
Tavo::ErrorStatus KtDbComplexEntBaseImp<Imp, Facade>::openForChainChange()
{
    // The chain writes its own undo records: no automatic full record of the owner.
    return this->assertWriteEnabled(false, !this->objectId().isNull());
}

// Writes the record applyPartialUndo reads back: the class, the operation, the id before the new
// entries, their count and their ids. Inserting B and C after A writes A, 2, B, C. Any change to
// this order must be made in both places. Without an undo filer nothing is recorded.
template <class Imp, class Facade>
void KtDbComplexEntBaseImp<Imp, Facade>::writeInsertUndo(KtDbObjectId after,
                                                         const KtDbObjectId *ids, int count)
{
    KtDbDwgFiler *filer = this->undoFiler();
    if (!filer)
        return;
    (void)filer->writeAddress(this->facade()->isA());
    (void)filer->writeInt16(kUndoInserted);
    (void)filer->writeHardOwnershipId(after);
    (void)filer->writeInt32(count);
    for (int i = 0; i < count; ++i)
        (void)filer->writeHardOwnershipId(ids[i]);
}

// Takes the defaults from the entity's own database, so it has to run after the entity has been
// put into the chain of a resident owner.
template <class Imp, class Facade>
void KtDbComplexEntBaseImp<Imp, Facade>::applyDefaults(KtDbEntity *entity)
{
    if (entity)
        entity->setDatabaseDefaults(entity->database());
}

template <class Imp, class Facade>
KtDbObjectId KtDbComplexEntBaseImp<Imp, Facade>::append(KtDbEntity *entity)
{
    const bool resident = !this->objectId().isNull();
    (void)openForChainChange();
    // Must be read before the append, since afterwards the new entity itself is the last one and
    // the undo record would name it as its own predecessor.
    const KtDbObjectId last = chain().lastSubEntId();
    const KtDbObjectId id = chain().append(entity);
    // Undo and defaults matter to a resident owner only. A null id means there is no entry to
    // record.
    if (!resident || id.isNull())
        return id;
    writeInsertUndo(last, &id, 1);
    applyDefaults(entity);
    return id;
}

// Common path for a normal insertion and for the replay of a removal. A null after stands for the
// front of the chain and is filed as a null id. withDefaults is false in the replay, which must
// leave the entity's own layer, colour and linetype alone.
template <class Imp, class Facade>
KtDbObjectId KtDbComplexEntBaseImp<Imp, Facade>::insertOne(const KtDbEntity *after,
                                                           KtDbEntity *entity, bool withDefaults)
{
    const bool resident = !this->objectId().isNull();
    (void)openForChainChange();
    const KtDbObjectId id = chain().insertAt(after, entity);
    if (!resident || id.isNull())
        return id;
    writeInsertUndo(after ? after->objectId() : KtDbObjectId(), &id, 1);
    if (withDefaults)
        applyDefaults(entity);
    return id;
}

template <class Imp, class Facade>
KtDbObjectId KtDbComplexEntBaseImp<Imp, Facade>::insertAt(const KtDbEntity *after,
                                                          KtDbEntity *entity)
{
    return insertOne(after, entity, true);
}

template <class Imp, class Facade>
KtArray<KtDbObjectId>
KtDbComplexEntBaseImp<Imp, Facade>::insertAt(const KtDbEntity *after,
                                             const KtArray<KtDbEntity *> &entities)
{
    const bool resident = !this->objectId().isNull();
    (void)openForChainChange();
    KtArray<KtDbObjectId> ids = chain().insertAt(after, entities);
    // Besides ending the non-resident case, this check guards the address of ids[0] below, which
    // needs at least one element.
    if (!resident || ids.isEmpty())
        return ids;
    // One record covers the whole group, so a single undo step takes all of them out again.
    writeInsertUndo(after ? after->objectId() : KtDbObjectId(), &ids[0], ids.length());
    for (int i = 0; i < entities.length(); ++i)
        applyDefaults(entities[i]);
    return ids;
}

// Takes one entry out of the chain; the entity itself is not deleted here. An id that is not in
// the chain gives eInvalidInput and leaves no undo record.
template <class Imp, class Facade>
Tavo::ErrorStatus KtDbComplexEntBaseImp<Imp, Facade>::removeSubEnt(KtDbObjectId id)
{
    (void)openForChainChange();
    const auto position = chain().findItr(id);
    if (position == chain().endItr())
        return Tavo::eInvalidInput;
    // The predecessor has to be looked up before the removal, while the chain still knows the
    // position. It stays null for the first entry, which the replay takes as an insertion at the
    // front. Removing B from A, B, C files A and then B.
    KtDbObjectId previous;
    if (position != chain().begItr())
        previous = chain().at(chain().findPrevItr(id));
    (void)chain().remove(id);
    if (this->objectId().isNull())
        return Tavo::eOk;
    if (KtDbDwgFiler *filer = this->undoFiler()) {
        (void)filer->writeAddress(this->facade()->isA());
        (void)filer->writeInt16(kUndoRemoved);
        (void)filer->writeHardOwnershipId(previous);
        (void)filer->writeHardOwnershipId(id);
    }
    return Tavo::eOk;
}

// Walks the pages and counts on across them: with 8 entries used in the first page, the third
// entry of the second has index 10. An id that is not found gives 0xFFFFFFFF, which callers must
// test before using the result as a position.
template <class Imp, class Facade>
unsigned KtDbComplexEntBaseImp<Imp, Facade>::getIndex(KtDbObjectId id) const
{
    unsigned index = 0;
    for (auto *page = chain().firstPage(); page; page = page->m_pNext) {
        const KtDbObjectId *entries = page->entries();
        for (std::uint32_t i = 0; i < page->m_used; ++i, ++index) {
            if (entries[i] == id)
                return index;
        }
        // Stops at the page the chain names as its last, whatever its next pointer holds.
        if (page == chain().lastPage())
            break;
    }
    return 0xFFFFFFFFu;
}

// Copies the chain of another entity into this one. The result is eOk also when there was nothing
// to copy, so it does not prove that entries were taken over; eInvalidInput means the source was
// null or not a database object.
template <class Imp, class Facade>
Tavo::ErrorStatus
KtDbComplexEntBaseImp<Imp, Facade>::copyContainerDataFrom(const KtRxObject *source)
{
    const KtDbObject *object = source ? KtDbObject::cast(source) : nullptr;
    if (!object)
        return Tavo::eInvalidInput;
    // Done before copying so that the chain already refers to its new owner when entries arrive.
    chain().setImpObject(dbObjectImp());
    const KtRxClass *cls = object->isA();
    // Compares exact classes, not ancestry: a source of a class derived from one of these five
    // copies nothing.
    if (cls != KtDb3dPolyline::desc() && cls != KtDb2dPolyline::desc()
        && cls != KtDbPolygonMesh::desc() && cls != KtDbBlockReference::desc()
        && cls != KtDbPolyFaceMesh::desc())
        return Tavo::eOk;
    // The five classes take either instance; one whose implementation has no chain copies nothing.
    const KtDbImpObject *imp = KtDbSystemInternals::getImpObject(object);
    // The two instances of the template are unrelated types with no common chain accessor, so each
    // needs its own dynamic_cast.
    KtDbEntitySeqEndContainer *from = nullptr;
    if (auto *curve = dynamic_cast<const KtDbComplexEntBaseImp<KtDbCurveImp, KtDbCurve> *>(imp))
        from = const_cast<KtDbEntitySeqEndContainer *>(&curve->chain());
    else if (auto *entity =
                     dynamic_cast<const KtDbComplexEntBaseImp<KtDbEntityImp, KtDbEntity> *>(imp))
        from = const_cast<KtDbEntitySeqEndContainer *>(&entity->chain());
    // Copying a chain onto itself is skipped, since the source would be changed while it is being
    // read.
    if (from && from != &chain())
        chain().copyFrom(from);
    return Tavo::eOk;
}

// Writes the owner, the number of sub-entities, one class address if there are any, and then the
// fields of each. deSerializeComplexEnt reads exactly this order.
template <class Imp, class Facade>
Tavo::ErrorStatus KtDbComplexEntBaseImp<Imp, Facade>::serializeComplexEnt(KtDbDwgFiler *filer)
{
    // Only a chain of entity pointers is filed here: a resident owner's sub-entities are
    // database objects of their own.
    if (!filer || !this->objectId().isNull())
        return Tavo::eNotApplicable;
    // The owner's status is kept and returned at the end; the count and the sub-entities are
    // written even when it is not eOk.
    const Tavo::ErrorStatus es = this->facade()->dwgOut(filer);
    // The zero has to be written, because the reader expects a count after the owner's fields in
    // every case.
    if (chain().count() <= 0) {
        (void)filer->writeInt32(0);
        return es;
    }
    KtDbObjectIterator *iterator = chain().newIterator(true, true);
    if (!iterator) {
        (void)filer->writeInt32(0);
        return Tavo::eNullIterator;
    }
    // The count written is the number of records that follow, so that the reader never takes
    // one sub-entity's fields for another's.
    std::vector<KtDbEntity *> subs;
    for (iterator->start(); !iterator->done(); iterator->step()) {
        if (KtDbEntity *sub = iterator->entity())
            subs.push_back(sub);
    }
    delete iterator;
    (void)filer->writeInt32(static_cast<int>(subs.size()));
    // One address, taken from the first sub-entity, stands for all the records. It is left out for
    // an empty list, and the reader skips it for a count of 0.
    if (!subs.empty())
        (void)filer->writeAddress(subs.front()->isA());
    for (KtDbEntity *sub : subs)
        (void)sub->dwgOut(filer);
    return es;
}

// Restores the state written by serializeComplexEnt into this entity. Existing sub-entities are
// reused: the chain is first brought to the filed length, then each one reads its fields in place.
template <class Imp, class Facade>
Tavo::ErrorStatus KtDbComplexEntBaseImp<Imp, Facade>::deSerializeComplexEnt(KtDbDwgFiler *filer)
{
    if (!filer || !this->objectId().isNull())
        return Tavo::eNotApplicable;
    Tavo::ErrorStatus es = this->facade()->dwgIn(filer);
    if (es != Tavo::eOk)
        return es;
    int count = 0;
    es = filer->readInt32(&count);
    if (es != Tavo::eOk)
        return es;
    void *address = nullptr;
    if (count > 0) {
        es = filer->readAddress(&address);
        if (es != Tavo::eOk)
            return es;
    }
    // With 3 held and 5 filed, two are created; with 5 held and 3 filed, the last two are removed.
    const int held = chain().count();
    if (count > held) {
        // The class was written by this process from a live sub-entity, so the address names a
        // registered runtime class.
        auto *cls = static_cast<KtRxClass *>(address);
        if (!cls)
            return Tavo::eFilerError;
        chain().setImpObject(dbObjectImp());
        const auto *owner = KtDbEntity::cast(this->facade());
        for (int i = held; i < count; ++i) {
            KtRxObject *made = cls->create();
            KtDbEntity *sub = made ? KtDbEntity::cast(made) : nullptr;
            if (!sub) {
                // The class made an object that is not an entity, or made nothing; deleting a null
                // pointer is harmless, so both cases share this path.
                delete made;
                return Tavo::eFilerError;
            }
            // New sub-entities start with the owner's properties; their own filed values are read
            // over them further down.
            if (owner)
                (void)sub->setPropertiesFrom(owner, true);
            (void)chain().append(sub);
        }
    } else {
        for (int i = count; i < held; ++i)
            (void)chain().removeLast();
    }
    if (count <= 0)
        return Tavo::eOk;
    KtDbObjectIterator *iterator = chain().newIterator(true, true);
    if (!iterator)
        return Tavo::eFilerError;
    int read = 0;
    // Counting the records read keeps the loop from consuming filer data beyond the last
    // sub-entity, which belongs to whatever was written next.
    for (iterator->start(); !iterator->done() && read < count; iterator->step()) {
        KtDbEntity *sub = iterator->entity();
        if (!sub)
            continue;
        (void)sub->dwgIn(filer);
        ++read;
    }
    delete iterator;
    return Tavo::eOk;
}

// Replays one chain change by performing the opposite one. Because insertOne and removeSubEnt
// write undo records of their own, the replay itself can be reversed in turn.
template <class Imp, class Facade>
Tavo::ErrorStatus KtDbComplexEntBaseImp<Imp, Facade>::applyPartialUndo(KtDbDwgFiler *undoFiler,
                                                                       KtRxClass *classObj)
{
    // The records above are filed under the exact class of the facade, so a different class means
    // the record belongs to a base class and goes there unread.
    if (classObj != this->facade()->isA())
        return Imp::applyPartialUndo(undoFiler, classObj);
    if (!undoFiler || !classObj)
        return Tavo::eInvalidInput;
    short op = 0;
    Tavo::ErrorStatus es = undoFiler->readInt16(&op);
    // The filer's own status is preferred as the more specific cause; the read result serves when
    // the filer reports none.
    if (es != Tavo::eOk)
        return undoFiler->filerStatus() != Tavo::eOk ? undoFiler->filerStatus() : es;

    if (op == kUndoRemoved) {
        KtDbHardOwnershipId previousId;
        KtDbHardOwnershipId removedId;
        if (undoFiler->readHardOwnershipId(&previousId) != Tavo::eOk
            || undoFiler->readHardOwnershipId(&removedId) != Tavo::eOk)
            return Tavo::eFilerError;
        ComplexEntOpened previous;
        // A null id means the removed entity was the first. previous then stays empty and
        // insertOne puts the entity back at the front.
        if (!previousId.isNull()) {
            KtDbObject *object = nullptr;
            if ((es = ktdbOpenKtDbObject(object, previousId, KtDb::kForRead, true)) != Tavo::eOk)
                return es;
            previous.reset(object);
        }
        KtDbObject *object = nullptr;
        if ((es = ktdbOpenKtDbObject(object, removedId, KtDb::kForWrite, true)) != Tavo::eOk)
            return es;
        // Wrapped at once, so that the object is closed on each path from here on. The predecessor
        // likewise stays open until the insertion is done.
        ComplexEntOpened removed(object);
        // The entity comes back as it was: no database defaults over its own properties.
        const KtDbObjectId id =
                insertOne(KtDbEntity::cast(previous.get()), KtDbEntity::cast(removed.get()), false);
        return id.isNull() ? Tavo::eInvalidInput : Tavo::eOk;
    }

    // Takes out each inserted entry by its id. The after id is not needed for that but must be
    // read, since it stands before the count in the record.
    if (op == kUndoInserted) {
        KtDbHardOwnershipId after;
        int count = 0;
        if (undoFiler->readHardOwnershipId(&after) != Tavo::eOk
            || undoFiler->readInt32(&count) != Tavo::eOk)
            return Tavo::eFilerError;
        for (int i = 0; i < count; ++i) {
            KtDbHardOwnershipId id;
            if (undoFiler->readHardOwnershipId(&id) != Tavo::eOk)
                return Tavo::eFilerError;
            (void)removeSubEnt(id);
        }
        return Tavo::eOk;
    }
    // An unknown operation is ignored and not reported as an error.
    return Tavo::eOk;
}

// Compares layer, linetype and colour of each sub-entity with the owner's and, when fixing, copies
// the owner's value. The result counts deviations, not entities: a vertex with a wrong layer and a
// wrong colour adds 2.
template <class Imp, class Facade>
int KtDbComplexEntBaseImp<Imp, Facade>::auditSubEntities(KtDbAuditInfo *auditInfo)
{
    const bool fix = auditInfo->fixErrors();
    const auto *owner = static_cast<const KtDbEntity *>(this->facade());
    const KtDbObjectId ownerLayer = owner->layerId();
    const KtDbObjectId ownerLinetype = owner->linetypeId();
    const KtCmColor ownerColor = owner->color();
    int found = 0;
    std::unique_ptr<KtDbObjectIterator> it(chain().newIterator());
    for (it->start(); !it->done(); it->step()) {
        KtDbObject *object = nullptr;
        // Opened for write just when errors are to be fixed. A sub-entity that does not open is
        // passed over without being counted.
        if (ktdbOpenKtDbObject(object, it->objectId(), fix ? KtDb::kForWrite : KtDb::kForRead)
                    != Tavo::eOk
            || !object)
            continue;
        ComplexEntOpened opened(object);
        KtDbEntity *sub = KtDbEntity::cast(object);
        // Face records are exempt from matching the owner, and so is anything that is not an
        // entity.
        if (!sub || sub->isA()->isDerivedFrom(KtDbFaceRecord::desc()))
            continue;
        if (sub->layerId() != ownerLayer) {
            ++found;
            const KtString value =
                    ktdbFormatErrMessage(L"Layer %ls doesn't match to owner",
                                         ktdbGetObjectHNameI(sub->layerId()).kwszPtr());
            const KtString proposal = ktdbFormatErrMessage(
                    L"Set to default layer \"%ls\"", complexEntRecordName(ownerLayer).kwszPtr());
            auditInfo->printError(sub, value.kwszPtr(), L"Should match to owner",
                                  proposal.kwszPtr());
            if (fix)
                (void)sub->setLayer(ownerLayer, false);
        }
        if (sub->linetypeId() != ownerLinetype) {
            ++found;
            const KtString value =
                    ktdbFormatErrMessage(L"Linetype %ls doesn't match to owner",
                                         ktdbGetObjectHNameI(sub->linetypeId()).kwszPtr());
            const KtString proposal =
                    ktdbFormatErrMessage(L"Set to default linetype \"%ls\"",
                                         complexEntRecordName(ownerLinetype).kwszPtr());
            auditInfo->printError(sub, value.kwszPtr(), L"Should match to owner",
                                  proposal.kwszPtr());
            if (fix)
                (void)sub->setLinetype(ownerLinetype, false);
        }
        if (sub->entityColor() != owner->entityColor()) {
            ++found;
            const KtString value = ktdbFormatErrMessage(L"Color %d doesn't match to owner",
                                                        static_cast<int>(sub->colorIndex()));
            const KtString proposal =
                    ktdbFormatErrMessage(L"Set to %d", static_cast<int>(ownerColor.colorIndex()));
            auditInfo->printError(sub, value.kwszPtr(), L"Should match to owner",
                                  proposal.kwszPtr());
            if (fix)
                (void)sub->setColor(ownerColor, false);
        }
    }
    return found;
}

// Runs the base audit, the chain's own audit, the comparison with the owner and the curve type
// check, in that order. An unrecoverable error in one of the first two ends it, because the later
// steps walk the chain.
template <class Imp, class Facade>
Tavo::ErrorStatus KtDbComplexEntBaseImp<Imp, Facade>::audit(KtDbAuditInfo *auditInfo)
{
    Tavo::ErrorStatus result = Imp::audit(auditInfo);
    if (result == Tavo::eUnrecoverableErrors || !auditInfo)
        return result;
    const Tavo::ErrorStatus chainStatus = chain().audit(auditInfo);
    if (chainStatus == Tavo::eUnrecoverableErrors)
        return chainStatus;
    // Statuses are merged instead of replaced, so a worse result from an earlier step is not
    // hidden by a later one.
    result = complexEntWorse(result, chainStatus);

    // subEntAudit decides per entity kind whether the sub-entities have to share the owner's
    // properties; for other kinds the comparison is left out.
    int found = subEntAudit() == SubEntAudit::kMatchOwner ? auditSubEntities(auditInfo) : 0;
    // The permitted values are those of the DXF smooth surface type: 0 for none, 5 quadratic, 6
    // cubic and 8 Bezier. Any other value is reported and set to 0 when fixing.
    if (m_curveType != 0 && m_curveType != 5 && m_curveType != 6 && m_curveType != 8) {
        ++found;
        const KtString value = ktdbFormatErrMessage(L"Curves and smooth surface type (%d)",
                                                    static_cast<int>(m_curveType));
        const KtString validation = ktdbFormatErrMessage(L"Not %d, %d, %d, or %d", 0, 5, 6, 8);
        const KtString proposal = ktdbFormatErrMessage(L"Set to %d", 0);
        auditInfo->printError(this->facade(), value.kwszPtr(), validation.kwszPtr(),
                              proposal.kwszPtr());
        if (auditInfo->fixErrors() && this->assertWriteEnabled(true, true) == Tavo::eOk)
            m_curveType = 0;
    }
    if (found == 0)
        return result;
    // These totals hold the deviations counted in this method and in auditSubEntities; they do not
    // include what the chain's audit found.
    auditInfo->errorsFound(found);
    if (!auditInfo->fixErrors())
        return complexEntWorse(result, Tavo::eLeftErrorsUnfixed);
    auditInfo->errorsFixed(found);
    return complexEntWorse(result, Tavo::eFixedAllErrors);
}

// Reads the chain alone. The base method is not called, so a derived class has to file the
// entity's own data itself, in the same order as for writing.
template <class Imp, class Facade>
Tavo::ErrorStatus KtDbComplexEntBaseImp<Imp, Facade>::dwgInFields(KtDbDwgFiler *filer)
{
    return chain().dwgInFields(filer);
}

template <class Imp, class Facade>
Tavo::ErrorStatus KtDbComplexEntBaseImp<Imp, Facade>::dwgOutFields(KtDbDwgFiler *filer) const
{
    return chain().dwgOutFields(filer);
}

// The owner has to be complete in the output before its sub-entities follow, as DXF expects for a
// polyline and its vertices. If the owner fails, no sub-entities are written.
template <class Imp, class Facade>
Tavo::ErrorStatus KtDbComplexEntBaseImp<Imp, Facade>::dxfOut(KtDbDxfFiler *filer, bool allXdFlag,
                                                             unsigned char *regAppTable) const
{
    const Tavo::ErrorStatus es = Imp::dxfOut(filer, allXdFlag, regAppTable);
    if (es != Tavo::eOk)
        return es;
    return chain().dxfOut(filer, allXdFlag, nullptr);
}

template <class Imp, class Facade>
Tavo::ErrorStatus KtDbComplexEntBaseImp<Imp, Facade>::composeForLoad(KtDbObject *object,
                                                                     int fileType,
                                                                     KtDb::KtDbDwgVersion version)
{
    const Tavo::ErrorStatus es = Imp::composeForLoad(object, fileType, version);
    // Done whatever the base returned, so that the chain has its end marker after loading; the
    // base's status is still what the caller gets.
    chain().addSeqEndIfNotPresent();
    return es;
}

template <class Imp, class Facade>
Tavo::ErrorStatus KtDbComplexEntBaseImp<Imp, Facade>::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                                       KtDbObject *&replaceObj,
                                                                       KtDbObjectId &replaceId,
                                                                       bool &exchangeXData)
{
    return Imp::decomposeForSave(version, replaceObj, replaceId, exchangeXData);
}

// The member bodies are in this source file, so just the instances named here can be linked. A
// further pair of base classes needs its own line.
template class KtDbComplexEntBaseImp<KtDbCurveImp, KtDbCurve>;
template class KtDbComplexEntBaseImp<KtDbEntityImp, KtDbEntity>;
