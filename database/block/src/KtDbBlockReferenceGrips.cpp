// Grips, object snaps, extents and intersections of block references.

#include "KtDbAttribute.h"
#include "KtDbAttributeDefinition.h"
#include "KtDbBlockDrawScope.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockReferenceImp.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbEntityImp.h"
#include "KtDbExtents.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbMText.h"
#include "KtDbObjectIterator.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtRxModuleGlobal.h"
#include "TavoInternalServices.h"
#include "TavoResBuf.h"

#include <functional>
#include <memory>
#include <vector>

namespace {

// The path is shared by all calls of the same kind of walk on this thread, which is how a nested
// call sees the blocks that are already open above it.
std::vector<KtDbObjectId> &brgripPath(KtDbBlockReferenceImp::NestedWalk walk)
{
    return KtDbBlockReferenceImp::nestedRecordPath(walk);
}

/// GRIPBLOCK as the host reads it: on only for a read value that is not zero. Without a host,
/// or without its internal services, it is off.
bool brgripBlockGripsOn()
{
    TavoInternalServices *internal = s_pServices ? s_pServices->tavoInternalServices() : nullptr;
    if (!internal)
        return false;
    resbuf value{};
    // Asks for a short, but the answer may come back as a long, so the type is looked at again
    // before the value is taken from the union.
    value.restype = RB_SHORT;
    if (internal->pvGetSystemVar(L"GRIPBLOCK", &value) != RS_NORMAL)
        return false;
    if (value.restype == RB_LONG)
        return value.resval.rlong != 0;
    return value.resval.rint != 0;
}

/// The grips an attribute offers on its reference: none while it keeps its place in the block
/// or does not show, one for the multiline form or the left baseline alignment (which moves
/// the position alone), two otherwise.
int brgripAttributeGripCount(const KtDbAttribute *attribute)
{
    if (attribute->lockPositionInBlock() || attribute->isInvisible())
        return 0;
    if (attribute->isMTextAttribute())
        return 1;
    const bool leftBaseline = attribute->horizontalMode() == KtDb::kTextLeft
                              && attribute->verticalMode() == KtDb::kTextBase;
    return leftBaseline ? 1 : 2;
}

void brgripAppendAttributeGrips(const KtDbAttribute *attribute, KtArray<KtGePoint3d> &points)
{
    const int count = brgripAttributeGripCount(attribute);
    if (count == 0)
        return;
    if (attribute->isMTextAttribute()) {
        // The multiline text is handed over to the caller, so it is held and freed here. If there
        // is none, the attribute's position stands in, which keeps the promised count of one.
        const std::unique_ptr<KtDbMText> mtext(attribute->getMTextAttribute());
        points.append(mtext ? mtext->location() : attribute->position());
        return;
    }
    // The position comes first and the alignment point second. The order does not matter for
    // moving, as either grip moves the whole attribute.
    points.append(attribute->position());
    if (count == 2)
        points.append(attribute->alignmentPoint());
}

/// Visits the attributes of reference in list order, erased ones skipped: each opened in mode
/// when the reference is in a database, taken from the chain otherwise. visit answers false to
/// stop the walk. An attribute that cannot be opened ends the walk with its status when
/// stopOnFailure, else it is passed over.
Tavo::ErrorStatus brgripWalkAttributes(const KtDbBlockReference *reference, KtDb::OpenMode mode,
                                       bool stopOnFailure,
                                       const std::function<bool(KtDbAttribute *)> &visit)
{
    // Answered before an iterator is made, which spares references without attributes the
    // allocation.
    if (reference->holdsNoAttributes())
        return Tavo::eOk;
    const std::unique_ptr<KtDbObjectIterator> it(reference->attributeIterator());
    if (!it)
        return Tavo::eOk;
    const bool resident = !reference->objectId().isNull();
    for (it->start(); !it->done(); it->step()) {
        if (!resident) {
            // Outside a database the chain holds the attribute itself, so nothing is opened and
            // nothing may be closed; mode plays no part.
            KtDbAttribute *attribute = KtDbAttribute::cast(it->entity());
            if (attribute && !attribute->isErased() && !visit(attribute))
                break;
            continue;
        }
        KtDbObject *object = nullptr;
        const Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, it->objectId(), mode);
        if (es != Tavo::eOk) {
            if (stopOnFailure)
                return es;
            continue;
        }
        KtDbAttribute *attribute = KtDbAttribute::cast(object);
        // An object that is not an attribute does not stop the walk. It is closed before the
        // answer is acted on, so that stopping early leaves nothing open. Stopping is no failure
        // either: the walk still returns eOk, and a visitor with an error must carry it out by
        // itself.
        const bool goOn = !attribute || visit(attribute);
        (void)object->close();
        if (!goOn)
            break;
    }
    return Tavo::eOk;
}

/// Appends the grips of the entities of record, attribute definitions left out, each entity's
/// points placed by xform; nested references give the grips of their own blocks.
void brgripAppendRecordGrips(const KtDbBlockTableRecord *record, const KtGeMatrix3d &xform,
                             KtDbDatabase *db, KtArray<KtGePoint3d> &points,
                             KtArray<int> &osnapModes, KtArray<int> &geomIds)
{
    KtDbBlockTableRecordIterator *raw = nullptr;
    if (record->newIterator(raw, true, true) != Tavo::eOk || !raw) {
        // A failing call may have made an iterator all the same; deleting null does nothing.
        delete raw;
        return;
    }
    const std::unique_ptr<KtDbBlockTableRecordIterator> it(raw);
    for (; !it->done(); it->step(true, true)) {
        KtDbEntity *entity = nullptr;
        if (it->getEntity(entity, KtDb::kForRead) != Tavo::eOk || !entity)
            continue;
        KtArray<KtGePoint3d> own;
        if (KtDbAttributeDefinition::cast(entity)) {
            // A definition has its grips on the attributes of each reference.
        } else if (const KtDbBlockReference *nested = KtDbBlockReference::cast(entity)) {
            // These points already lie in the coordinates of this record, as the nested block
            // transform has been applied; xform below adds only this level. With plain shifts, a
            // point at the origin of a block nested at (10, 0, 0) becomes (10, 0, 0) here, and
            // (110, 0, 0) if xform shifts by 100 in x.
            getSubEntGripPoints(nested, own, db);
        } else {
            (void)entity->getGripPoints(own, osnapModes, geomIds);
        }
        (void)entity->close();
        for (int i = 0; i < own.length(); ++i)
            points.append(KtGePoint3d(own[i]).transformBy(xform));
    }
}

/// The simple entities of entity's explosion, nested references exploded in their place; a
/// nested reference of a block on the path of this walk is dropped. The pieces are the
/// caller's.
void brgripExplodeToSimple(const KtDbEntity *entity, std::vector<std::unique_ptr<KtRxObject>> &out)
{
    KtArray<KtRxObject *> pieces;
    const Tavo::ErrorStatus es = entity->explode(pieces);
    // Ownership of the pieces is taken before the status is looked at, so that what a failed
    // explosion left behind is freed as well.
    std::vector<std::unique_ptr<KtRxObject>> owned;
    for (int i = 0; i < pieces.length(); ++i)
        owned.emplace_back(pieces[i]);
    if (es != Tavo::eOk)
        return;
    std::vector<KtDbObjectId> &path = brgripPath(KtDbBlockReferenceImp::NestedWalk::kExplode);
    for (auto &piece : owned) {
        const KtDbBlockReference *nested = KtDbBlockReference::cast(piece.get());
        if (!nested) {
            if (piece)
                out.push_back(std::move(piece));
            continue;
        }
        const KtDbObjectId recordId = nested->blockTableRecord();
        // Ends cycles. If A holds a reference to B and B one to A, exploding A makes the path A,
        // then A and B; the inner reference to A is found on it and dropped.
        if (KtDbBlockDrawPathEntry::holds(path, recordId))
            continue;
        // The entry lasts for this turn of the loop only, so a second reference to the same block
        // beside this one is exploded too.
        const KtDbBlockDrawPathEntry entry(path, recordId);
        brgripExplodeToSimple(nested, out);
    }
}

const KtDbEntityImp *brgripEntityImpOf(const KtDbEntity *entity)
{
    return static_cast<const KtDbEntityImp *>(KtDbSystemInternals::getImpObject(entity));
}

/// Hands each simple entity of reference's explosion, with its implementation, to
/// visit(entity, imp); nothing where block is being exploded already further up this walk.
template <typename Visit>
void brgripForEachPiece(const KtDbEntity *reference, KtDbObjectId block, Visit visit)
{
    // Owns the pieces until the last visit has returned, so visit must not keep the entity or its
    // implementation.
    std::vector<std::unique_ptr<KtRxObject>> pieces;
    std::vector<KtDbObjectId> &path = brgripPath(KtDbBlockReferenceImp::NestedWalk::kExplode);
    if (KtDbBlockDrawPathEntry::holds(path, block))
        return;
    {
        // The inner scope takes the block off the path before the visits begin. Were it still
        // there, a visit leading to another walk over the same block, such as one for a second
        // reference to it, would find nothing.
        const KtDbBlockDrawPathEntry entry(path, block);
        brgripExplodeToSimple(reference, pieces);
    }
    for (const auto &piece : pieces) {
        const auto *entity = KtDbEntity::cast(piece.get());
        // A piece that is no entity is passed over.
        if (const KtDbEntityImp *imp = entity ? brgripEntityImpOf(entity) : nullptr)
            visit(entity, imp);
    }
}

/// Whether an insertion snap is offered: outside a database, or placed in model or paper
/// space; a reference nested in another block gives none.
bool brgripOffersInsertionSnap(const KtDbBlockReference *reference)
{
    KtDbDatabase *db = reference->database();
    if (!db)
        return true;
    const KtDbSymbolUtilities::Services *symbols = ktdbGetSymbolSvc();
    if (!symbols)
        return false;
    const KtDbObjectId owner = reference->ownerId();
    return !owner.isNull()
           && (owner == symbols->blockModelSpaceId(db) || owner == symbols->blockPaperSpaceId(db));
}

} // namespace

// One path per thread and per kind of walk, so that a grip walk does not block a snap walk over
// the same block. The value of walk is the index: it must lie between 0 and 3, and a further kind
// needs a longer array.
std::vector<KtDbObjectId> &KtDbBlockReferenceImp::nestedRecordPath(NestedWalk walk)
{
    thread_local std::vector<KtDbObjectId> paths[4];
    return paths[static_cast<int>(walk)];
}

// The order of the points is a contract with moveGripPointsAt: index 0 is the insertion point,
// then come the attributes' grips in list order, then those of the block's contents. With one left
// baseline attribute and one centred one, both visible and not locked, the attributes take 1 and
// then 2 and 3, and the block starts at 4.
Tavo::ErrorStatus KtDbBlockReference::getGripPoints(KtArray<KtGePoint3d> &gripPoints,
                                                    KtArray<int> &osnapModes,
                                                    KtArray<int> &geomIds) const
{
    assertReadEnabled();
    gripPoints.append(position());
    const bool blockGrips = brgripBlockGripsOn();
    (void)brgripWalkAttributes(this, KtDb::kForRead, false, [&](KtDbAttribute *attribute) {
        brgripAppendAttributeGrips(attribute, gripPoints);
        return true;
    });
    if (!blockGrips)
        return Tavo::eOk;
    const KtDbObjectId recordId = blockTableRecord();
    std::vector<KtDbObjectId> &path = brgripPath(KtDbBlockReferenceImp::NestedWalk::kGrips);
    // A reference whose block is already on the path still gives its own position and its
    // attributes, but does not go down into the block again.
    if (recordId.isNull() || KtDbBlockDrawPathEntry::holds(path, recordId))
        return Tavo::eOk;
    KtDbObject *object = nullptr;
    // A record that does not open is no error: the points gathered so far stand.
    if (ktdbOpenKtDbObject(object, recordId, KtDb::kForRead) != Tavo::eOk)
        return Tavo::eOk;
    // The block's grips lie where the block is drawn: under the block transform alone, for an
    // external reference as for any other block.
    if (const KtDbBlockTableRecord *record = KtDbBlockTableRecord::cast(object)) {
        const KtDbBlockDrawPathEntry entry(path, recordId);
        brgripAppendRecordGrips(record, blockTransform(), database(), gripPoints, osnapModes,
                                geomIds);
    }
    (void)object->close();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbBlockReference::getGripPoints(KtDbGripDataPtrArray &, double, int,
                                                    const KtGeVector3d &, int) const
{
    return Tavo::eNotImplementedYet;
}

// Reads the indices by the numbering of getGripPoints. Index 0 or a grip of the block's contents
// moves the whole reference; an attribute's grip moves that attribute alone, and only once, even
// if both of its grips are selected.
Tavo::ErrorStatus KtDbBlockReference::moveGripPointsAt(const KtArray<int> &indices,
                                                       const KtGeVector3d &offset)
{
    if (indices.isEmpty() || offset.isZeroLength())
        return Tavo::eInvalidInput;
    assertWriteEnabled();
    recordGraphicsModified(true);
    const bool blockGrips = brgripBlockGripsOn();
    const KtGeMatrix3d move = KtGeMatrix3d::translation(offset);
    // Looked for ahead of everything else, wherever it stands in the list: the whole reference
    // moves, and the other indices are not acted on.
    for (int i = 0; i < indices.length(); ++i) {
        if (indices[i] == 0)
            return transformBy(move);
    }
    if (blockGrips) {
        // The sum is also the highest attribute index, since numbering starts at 1 after the
        // insertion point. With three attribute grips, index 3 is still an attribute's, and index
        // 4 is the block's first and moves the reference.
        int attributeGrips = 0;
        const Tavo::ErrorStatus es =
                brgripWalkAttributes(this, KtDb::kForRead, true, [&](KtDbAttribute *attribute) {
                    attributeGrips += brgripAttributeGripCount(attribute);
                    return true;
                });
        if (es != Tavo::eOk)
            return es;
        for (int i = 0; i < indices.length(); ++i) {
            if (indices[i] > attributeGrips)
                return transformBy(move);
        }
    }
    const bool resident = !objectId().isNull();
    // A working copy, because indices that are done with are erased from it while the loop runs.
    std::vector<int> remaining(indices.asArrayPtr(), indices.asArrayPtr() + indices.length());
    for (std::size_t k = 0; k < remaining.size(); ++k) {
        const int index = remaining[k];
        // Index of the first grip of the attribute being visited. For counts 1 and 2 and index 3,
        // the first attribute covers only 1, so first becomes 2; the second covers 2 and 3 and is
        // the one to move.
        int first = 1;
        // Carries a failure out of the visitor, which can only stop the walk; es reports just the
        // attributes that could not be opened.
        Tavo::ErrorStatus moved = Tavo::eOk;
        const Tavo::ErrorStatus es =
                brgripWalkAttributes(this, KtDb::kForRead, true, [&](KtDbAttribute *attribute) {
                    const int count = brgripAttributeGripCount(attribute);
                    if (index < first || index >= first + count) {
                        first += count;
                        return true;
                    }
                    // All attributes are opened for read, and only the one that moves is raised to
                    // write. Outside a database nothing was opened, so there is nothing to raise.
                    if (resident && (moved = attribute->upgradeOpen()) != Tavo::eOk)
                        return false;
                    moved = attribute->transformBy(move);
                    attribute->recordGraphicsModified(true);
                    // Every grip of this attribute is done: none of them moves it again.
                    for (std::size_t j = remaining.size(); j-- > k + 1;) {
                        if (remaining[j] >= first && remaining[j] < first + count)
                            remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(j));
                    }
                    // The attribute has been found, so the rest of the list need not be opened. An
                    // index that belongs to no attribute runs through the whole walk and moves
                    // nothing.
                    return false;
                });
        if (es != Tavo::eOk)
            return es;
        if (moved != Tavo::eOk)
            return moved;
    }
    return Tavo::eOk;
}

// Collects the insertion point, the snaps of the block's contents and those of the attributes. The
// block is searched in its own coordinates, the attributes in those of the reference.
Tavo::ErrorStatus
KtDbBlockReference::getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                   const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                                   const KtGeMatrix3d &viewXform, KtArray<KtGePoint3d> &snapPoints,
                                   KtArray<int> &geomIds) const
{
    assertReadEnabled();
    const KtDbObjectId recordId = blockTableRecord();
    if (recordId.isNull())
        return Tavo::eOk;
    if (osnapMode == KtDb::kOsModeIns && brgripOffersInsertionSnap(this))
        snapPoints.append(position());

    std::vector<KtDbObjectId> &path = brgripPath(KtDbBlockReferenceImp::NestedWalk::kSnaps);
    // A block already on the path is not searched again, but the attributes of this reference
    // still are.
    if (!KtDbBlockDrawPathEntry::holds(path, recordId)) {
        KtDbObject *object = nullptr;
        Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, recordId, KtDb::kForRead);
        if (es != Tavo::eOk)
            return es;
        if (const KtDbBlockTableRecord *record = KtDbBlockTableRecord::cast(object)) {
            // The points go into the block by the inverse, and the snaps found come back by xform.
            // For a block scaled by 2 and shifted to x = 10, a pick at x = 14 becomes 2 inside,
            // and a snap found at 2 comes back as 14. The view gets xform multiplied in on the
            // right, so that it can take block coordinates directly.
            const KtGeMatrix3d xform = blockTransform();
            const KtGeMatrix3d inverse = xform.inverse();
            KtArray<KtGePoint3d> inBlock;
            {
                // The entry ends with these braces, before the snaps are carried over and the
                // record is closed.
                const KtDbBlockDrawPathEntry entry(path, recordId);
                (void)getOsnapPointsFromBTR(record, osnapMode, gsSelectionMark,
                                            KtGePoint3d(pickPoint).transformBy(inverse),
                                            KtGePoint3d(lastPoint).transformBy(inverse),
                                            viewXform * xform, inBlock, geomIds);
            }
            for (int i = 0; i < inBlock.length(); ++i)
                snapPoints.append(KtGePoint3d(inBlock[i]).transformBy(xform));
        }
        es = object->close();
        if (es != Tavo::eOk)
            return es;
    }
    // The attributes take the points and the view unchanged, as they are not placed by the block
    // transform.
    return brgripWalkAttributes(this, KtDb::kForRead, true, [&](KtDbAttribute *attribute) {
        (void)attribute->getOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint, viewXform,
                                        snapPoints, geomIds);
        return true;
    });
}

Tavo::ErrorStatus KtDbBlockReference::getOsnapPoints(KtDb::OsnapMode osnapMode,
                                                     std::intptr_t gsSelectionMark,
                                                     const KtGePoint3d &pickPoint,
                                                     const KtGePoint3d &lastPoint,
                                                     const KtGeMatrix3d &viewXform,
                                                     KtArray<KtGePoint3d> &snapPoints) const
{
    // Needed by the full form only; the ids are dropped here.
    KtArray<int> geomIds;
    return getOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint, viewXform, snapPoints,
                          geomIds);
}

Tavo::ErrorStatus KtDbBlockReference::geomExtentsBestFit(KtDbExtents &extents,
                                                         const KtGeMatrix3d &) const
{
    return getGeomExtents(extents);
}

// Gives the grips of the block's contents in the coordinates of the space that holds the
// reference, without its own insertion point or attributes. It calls itself through
// brgripAppendRecordGrips for deeper levels and uses the same path as
// KtDbBlockReference::getGripPoints, so a cycle ends whichever of the two began the walk.
void getSubEntGripPoints(const KtDbBlockReference *reference, KtArray<KtGePoint3d> &gripPoints,
                         KtDbDatabase *db)
{
    if (!reference || !db)
        return;
    const KtDbObjectId recordId = reference->blockTableRecord();
    std::vector<KtDbObjectId> &path = brgripPath(KtDbBlockReferenceImp::NestedWalk::kGrips);
    if (recordId.isNull() || KtDbBlockDrawPathEntry::holds(path, recordId))
        return;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, recordId, KtDb::kForRead) != Tavo::eOk)
        return;
    const KtDbBlockTableRecord *record = KtDbBlockTableRecord::cast(object);
    bool known = record != nullptr;
    if (known && record->xrefStatus() != KtDb::kXrefNone) {
        // An external reference is known to db only by the record of its name there.
        const wchar_t *name = nullptr;
        KtDbBlockTable *table = nullptr;
        KtDbObjectId sameName;
        // The order of the tests matters: the table is opened only once there is a name to look
        // for, and stays null otherwise.
        known = record->getName(name) == Tavo::eOk && name
                && db->getBlockTable(table, KtDb::kForRead) == Tavo::eOk && table;
        // Tests the table and not known, so that a table that was opened is closed whether or not
        // the name is found.
        if (table) {
            known = known && table->getAt(name, sameName) == Tavo::eOk && !sameName.isNull();
            (void)table->close();
        }
    }
    if (known) {
        // The modes and ids gathered on nested levels end here; only the points go back to the
        // caller.
        KtArray<int> osnapModes;
        KtArray<int> geomIds;
        const KtDbBlockDrawPathEntry entry(path, recordId);
        brgripAppendRecordGrips(record, reference->blockTransform(), db, gripPoints, osnapModes,
                                geomIds);
    }
    (void)object->close();
}

// Adds the block's contents and the visible attributes to extents, which keeps what it already
// held. A record or an attribute that does not open ends the call with its status, and extents may
// by then have grown.
Tavo::ErrorStatus KtDbBlockReferenceImp::getGeomExtents(KtDbExtents &extents) const
{
    assertReadEnabled();
    KtDbObject *object = nullptr;
    Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, m_blockRecordId, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    const KtDbBlockTableRecord *record = KtDbBlockTableRecord::cast(object);
    if (!record) {
        (void)object->close();
        return Tavo::eNotThatKindOfClass;
    }
    const KtDb::XrefStatus xref = record->xrefStatus();
    // There are no contents to measure for such an external reference, so the general entity's
    // answer is given instead.
    if (xref == KtDb::kXrefFileNotFound || xref == KtDb::kXrefUnresolved) {
        (void)object->close();
        return KtDbEntityImp::getGeomExtents(extents);
    }
    KtDbExtents contents;
    (void)record->getGeomExtents(contents);
    // The record measures its contents from its base point.
    contents.transformBy(blockTransform() * KtGeMatrix3d::translation(record->origin().asVector()));
    extents.addExt(contents);
    es = object->close();
    if (es != Tavo::eOk)
        return es;
    const auto *reference = static_cast<const KtDbBlockReference *>(facade());
    return brgripWalkAttributes(reference, KtDb::kForRead, true, [&](KtDbAttribute *attribute) {
        KtDbExtents own;
        // An attribute that has no extents to give is passed over and does not fail the whole
        // call.
        if (!attribute->isInvisible() && attribute->getGeomExtents(own) == Tavo::eOk)
            extents.addExt(own);
        return true;
    });
}

// Intersects other with each simple entity of the exploded reference and gathers the results in
// points. The first argument is not used: the pieces come from this object's own facade. A piece
// that fails is passed over, and a block that yields no pieces adds no points; both still return
// eOk.
Tavo::ErrorStatus KtDbBlockReferenceImp::intersectWith(const KtDbEntity *, const KtDbEntity *other,
                                                       KtDb::Intersect intType, int thisExtend,
                                                       int otherExtend,
                                                       KtArray<KtGePoint3d> &points,
                                                       std::intptr_t thisGsMarker,
                                                       std::intptr_t otherGsMarker) const
{
    assertReadEnabled();
    brgripForEachPiece(static_cast<const KtDbEntity *>(facade()), m_blockRecordId,
                       [&](const KtDbEntity *entity, const KtDbEntityImp *imp) {
                           (void)imp->intersectWith(entity, other, intType, thisExtend, otherExtend,
                                                    points, thisGsMarker, otherGsMarker);
                       });
    return Tavo::eOk;
}

// The same walk for the form with a projection plane: projPlane and projected go unchanged to each
// piece, so any projecting is left to the pieces.
Tavo::ErrorStatus KtDbBlockReferenceImp::intersectWith(
        const KtDbEntity *, const KtDbEntity *other, KtDb::Intersect intType, int thisExtend,
        int otherExtend, const KtGePlane &projPlane, KtArray<KtGePoint3d> &points,
        std::intptr_t thisGsMarker, std::intptr_t otherGsMarker, bool projected) const
{
    assertReadEnabled();
    brgripForEachPiece(static_cast<const KtDbEntity *>(facade()), m_blockRecordId,
                       [&](const KtDbEntity *entity, const KtDbEntityImp *imp) {
                           (void)imp->intersectWith(entity, other, intType, thisExtend, otherExtend,
                                                    projPlane, points, thisGsMarker, otherGsMarker,
                                                    projected);
                       });
    return Tavo::eOk;
}
