// Entity lists of the function interface: reading an object as DXF groups, walking from one
// entity to the next, the last visible entity, erasing and restoring, the redisplay of a changed
// entity, and the list utilities that tell the value type of a group code.

#include "ITavoGraphics.h"
#include "KtDb2dPolyline.h"
#include "KtDb2dVertex.h"
#include "KtDb3dPolyline.h"
#include "KtDb3dPolylineVertex.h"
#include "KtDbAttribute.h"
#include "KtDbAuditInfo.h"
#include "KtDbBlockBegin.h"
#include "KtDbBlockEnd.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDxfBagOutFiler.h"
#include "KtDbExUtil.h"
#include "KtDbFaceRecord.h"
#include "KtDbGlobals.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLayout.h"
#include "KtDbLayoutImp.h"
#include "KtDbLinetypeTableRecord.h"
#include "KtDbObjectIterator.h"
#include "KtDbPolyFaceMesh.h"
#include "KtDbPolyFaceMeshVertex.h"
#include "KtDbPolygonMesh.h"
#include "KtDbPolygonMeshVertex.h"
#include "KtDbRegAppTable.h"
#include "KtDbSequenceEnd.h"
#include "KtDbSymbolTable.h"
#include "KtDbSymbolTableRecord.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbSystemInternals.h"
#include "KtDbViewport.h"
#include "KtEdFlatFunctions.h"
#include "KtRxModuleGlobal.h"
#include "PvGsGripManager.h"
#include "TavoDocContext.h"
#include "TavoFlatUtil.h"
#include "TavoGraphics.h"
#include "TavoLayoutManager.h"
#include "TavoMemory.h"
#include "TavoPromptStatus.h"
#include "TavoResBuf.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace {

KtDbDatabase *entWorkingDatabase()
{
    return s_pServices ? s_pServices->workingDatabase() : nullptr;
}

// The id a valid entity name carries; the null id for a null name, a wrong check word or an id
// that is not valid.
KtDbObjectId entIdOfName(const long long *name)
{
    KtDbObjectId id;
    // The check word is tested first, so an id is derived only from a name that passed.
    if (!name || ktdbValKey(name) != Tavo::eOk || ktdbGetObjectId(id, name) != Tavo::eOk)
        return KtDbObjectId();
    return id.isValid() ? id : KtDbObjectId();
}

// Both halves go to zero, so a caller who ignores the return code finds no stale name.
void entClearName(long long *name)
{
    if (name)
        name[0] = name[1] = 0;
}

// Fills name from id with its check word; RTFAILED for the null id.
int entNameOfId(long long *name, KtDbObjectId id)
{
    if (id.isNull() || ktdbGetHqsName(name, id) != Tavo::eOk) {
        entClearName(name);
        return Tavo::RTFAILED;
    }
    ktdbInitHqsNameKey(name);
    return Tavo::RTNORMAL;
}

// Closes an object opened here on every way out.
struct EntOpened
{
    // Null whenever nothing is open. Code that closes the object early must set this to null
    // itself, or the destructor closes it a second time; ktdbEntUpd and tavoIsEntCanErase do so.
    KtDbObject *object = nullptr;

    EntOpened() = default;

    EntOpened(KtDbObjectId id, KtDb::OpenMode mode, bool openErased)
    {
        if (ktdbOpenKtDbObject(object, id, mode, openErased) != Tavo::eOk)
            object = nullptr;
    }

    ~EntOpened()
    {
        if (object)
            (void)object->close();
    }

    // A copy would hold the same pointer, and both destructors would close it.
    EntOpened(const EntOpened &) = delete;
    EntOpened &operator=(const EntOpened &) = delete;

    // Null also when the open object is not an entity, while object itself stays set.
    KtDbEntity *entity() const { return KtDbEntity::cast(object); }
};

// Compares the class itself, so an object of a derived class does not match, where a cast would
// accept it.
bool entIsExactly(const KtDbObject *object, KtRxClass *cls)
{
    return object && cls && object->isA() == cls;
}

// The vertices or attributes of a complex entity; null for other classes. The caller deletes it.
KtDbObjectIterator *entSubIterator(const KtDbEntity *owner)
{
    if (const auto *p = KtDb2dPolyline::cast(owner))
        return p->vertexIterator();
    if (const auto *p = KtDb3dPolyline::cast(owner))
        return p->vertexIterator();
    if (const auto *p = KtDbPolygonMesh::cast(owner))
        return p->vertexIterator();
    if (const auto *p = KtDbPolyFaceMesh::cast(owner))
        return p->vertexIterator();
    if (const auto *p = KtDbBlockReference::cast(owner))
        return p->attributeIterator();
    return nullptr;
}

// The sequence end of a complex entity open for read; the null id when it has none.
KtDbObjectId entSequenceEndId(KtDbEntity *owner)
{
    KtDbSequenceEnd *end = nullptr;
    // Starts as a failure, so an owner of any other class falls through to the null id.
    Tavo::ErrorStatus es = Tavo::eNotThatKindOfClass;
    if (auto *p = KtDb2dPolyline::cast(owner))
        es = p->openSequenceEnd(end, KtDb::kForRead);
    else if (auto *p = KtDb3dPolyline::cast(owner))
        es = p->openSequenceEnd(end, KtDb::kForRead);
    else if (auto *p = KtDbPolygonMesh::cast(owner))
        es = p->openSequenceEnd(end, KtDb::kForRead);
    else if (auto *p = KtDbPolyFaceMesh::cast(owner))
        es = p->openSequenceEnd(end, KtDb::kForRead);
    else if (auto *p = KtDbBlockReference::cast(owner))
        es = p->openSequenceEnd(end, KtDb::kForRead);
    if (es != Tavo::eOk || !end)
        return KtDbObjectId();
    // The id is read while the sequence end is still open; the pointer must not be used after the
    // close.
    const KtDbObjectId id = end->objectId();
    (void)end->close();
    return id;
}

// The first sub-entity of a complex entity of one of the classes that lead into them.
KtDbObjectId entFirstSubEntity(const KtDbEntity *entity)
{
    if (!entIsExactly(entity, KtDb2dPolyline::desc())
        && !entIsExactly(entity, KtDb3dPolyline::desc())
        && !entIsExactly(entity, KtDbPolygonMesh::desc())
        && !entIsExactly(entity, KtDbPolyFaceMesh::desc())
        && !entIsExactly(entity, KtDbBlockReference::desc()))
        return KtDbObjectId();
    KtDbObjectIterator *it = entSubIterator(entity);
    KtDbObjectId first;
    if (it) {
        it->start();
        // Without sub-entities first stays null, and findNextEntity then goes on to the next
        // entity of the block, passing over the sequence end.
        if (!it->done())
            first = it->objectId();
    }
    delete it;
    return first;
}

// The sub-entity after entity in its owner, else the owner's sequence end; the null id for
// other classes.
KtDbObjectId entNextSubEntity(const KtDbEntity *entity)
{
    const bool face = entIsExactly(entity, KtDbFaceRecord::desc());
    if (!face && !entIsExactly(entity, KtDb2dVertex::desc())
        && !entIsExactly(entity, KtDb3dPolylineVertex::desc())
        && !entIsExactly(entity, KtDbPolygonMeshVertex::desc())
        && !entIsExactly(entity, KtDbPolyFaceMeshVertex::desc())
        && !entIsExactly(entity, KtDbAttribute::desc()))
        return KtDbObjectId();
    // The owner is opened even when erased, so the walk can go on from a vertex of an erased
    // polyline.
    EntOpened owner(entity->ownerId(), KtDb::kForRead, true);
    KtDbEntity *ownerEntity = owner.entity();
    // A face record is followed only inside a polyface mesh.
    if (!ownerEntity || (face && !KtDbPolyFaceMesh::cast(ownerEntity)))
        return KtDbObjectId();
    KtDbObjectIterator *it = entSubIterator(ownerEntity);
    if (!it)
        return KtDbObjectId();
    KtDbObjectId next;
    bool found = false;
    // found is set one turn before it is used. With vertices A, B and C, starting at B sets it on
    // the second turn and takes C on the third; starting at C ends the loop with found set and
    // next null, which leads to the sequence end.
    for (it->start(); !it->done(); it->step()) {
        if (found) {
            next = it->objectId();
            break;
        }
        found = it->objectId() == entity->objectId();
    }
    delete it;
    // The entity did not turn up in its owner's iterator, so there is no position to go on from,
    // and the sequence end would be a wrong answer.
    if (!found)
        return KtDbObjectId();
    return next.isNull() ? entSequenceEndId(ownerEntity) : next;
}

// The entity after id in block (see ktdbEntNext); the null id when there is none.
KtDbObjectId findNextEntity(KtDbObjectId id, KtDbObjectId block)
{
    // The entity whose place in the block is looked up: the entity itself, unless it is a sequence
    // end.
    KtDbObjectId subject = id;
    bool blockBegin = false;
    {
        // The inner scope closes the entity before the block record is opened. Only subject and
        // blockBegin are carried out of it.
        EntOpened opened(id, KtDb::kForRead, true);
        KtDbEntity *entity = opened.entity();
        if (!entity)
            return KtDbObjectId();
        // Going down into sub-entities comes before going sideways, and both come before the block
        // is searched. A polyline is thus followed by its first vertex, not by the next entity of
        // the block.
        KtDbObjectId found = entFirstSubEntity(entity);
        if (found.isNull())
            found = entNextSubEntity(entity);
        if (!found.isNull())
            return found;
        // After the sequence end the complex entity is finished, so the search resumes behind its
        // owner, which is what the block lists.
        if (KtDbSequenceEnd::cast(entity))
            subject = entity->ownerId();
        // A block begin leads to the first entity, but only of the block that owns it; for any
        // other block the answer is the null id.
        blockBegin = KtDbBlockBegin::cast(entity) != nullptr;
        if (blockBegin && entity->ownerId() != block)
            return KtDbObjectId();
    }
    EntOpened record(block, KtDb::kForRead, false);
    auto *btr = KtDbBlockTableRecord::cast(record.object);
    KtDbBlockTableRecordIterator *it = nullptr;
    if (!btr || btr->newIterator(it, true, true) != Tavo::eOk || !it) {
        // it is null or holds an iterator handed out despite an error; delete is right for both.
        delete it;
        return KtDbObjectId();
    }
    KtDbObjectId next;
    if (blockBegin) {
        if (!it->done())
            (void)it->getEntityId(next);
    } else if (!subject.isNull() && subject.isValid() && it->seek(subject) == Tavo::eOk
               && !it->done()) {
        // The seek has put the iterator on subject itself, so one step is needed to pass it. When
        // the seek fails, because subject is not found in this block, next stays null and
        // ktdbEntNext can try another block.
        it->step(true, true);
        if (!it->done())
            (void)it->getEntityId(next);
    }
    delete it;
    return next;
}

// The layer of entity is off or frozen.
bool checkEntLayer(const KtDbEntity *entity)
{
    // A layer that cannot be opened gives false, so its entities count as visible.
    EntOpened layer(entity->layerId(), KtDb::kForRead, false);
    auto *record = KtDbLayerTableRecord::cast(layer.object);
    return record && (record->isOff() || record->isFrozen());
}

// The overall viewport of the layout layoutId, or null.
KtDbObjectId entOverallViewport(KtDbObjectId layoutId)
{
    EntOpened layout(layoutId, KtDb::kForRead, false);
    auto *object = KtDbLayout::cast(layout.object);
    // The static_cast relies on the cast to KtDbLayout just above; an object of another class
    // would have a different implementation behind it.
    auto *imp = object ? static_cast<KtDbLayoutImp *>(KtDbSystemInternals::getImpObject(object))
                       : nullptr;
    return imp ? imp->overallVportId() : KtDbObjectId();
}

// The last visible entity of block (see ktdbEntLast); the null id when it holds none.
KtDbObjectId getLastEntIdFromBTR(KtDbObjectId block, bool modelSpace)
{
    EntOpened record(block, KtDb::kForRead, false);
    auto *btr = KtDbBlockTableRecord::cast(record.object);
    KtDbBlockTableRecordIterator *it = nullptr;
    // The first argument is false here and in step below: the walk starts at the end of the block
    // and runs backwards, so the first entity accepted is the last one drawn.
    if (!btr || btr->newIterator(it, false, true) != Tavo::eOk || !it) {
        delete it;
        return KtDbObjectId();
    }
    // Model space is not searched for an overall viewport; its null id switches off the test in
    // the loop.
    const KtDbObjectId overall =
            modelSpace ? KtDbObjectId() : entOverallViewport(btr->getLayoutId());
    KtDbObjectId last;
    KtDbObjectId overallSeen;
    for (; !it->done(); it->step(false, true)) {
        KtDbObjectId id;
        if (it->getEntityId(id) != Tavo::eOk)
            continue;
        // The overall viewport is set aside, not dropped: it is returned only when the paper space
        // block yields no other entity.
        if (!modelSpace && !overall.isNull() && id == overall) {
            overallSeen = id;
            continue;
        }
        last = id;
        EntOpened entity(id, KtDb::kForRead, false);
        // An entity that cannot be opened ends the walk just as a visible one does; only a layer
        // that is off or frozen sends the walk on to the entity before it.
        if (!entity.entity() || !checkEntLayer(entity.entity()))
            break;
    }
    delete it;
    return last.isNull() ? overallSeen : last;
}

// Whether owner is one of the dictionaries whose entries are not erased through lists.
bool entIsGuardedDictionary(KtDbDatabase *db, KtDbObjectId id)
{
    const KtDbObjectId guarded[] = {db->namedObjectsDictionaryId(), db->mLStyleDictionaryId(),
                                    db->groupDictionaryId(),        db->layoutDictionaryId(),
                                    db->plotSettingsDictionaryId(), db->plotStyleNameDictionaryId(),
                                    db->tableStyleDictionaryId(),   db->mleaderStyleDictionaryId(),
                                    db->materialDictionaryId()};
    // Null entries are skipped, so a dictionary the database does not have cannot match a null id.
    for (const KtDbObjectId &candidate : guarded)
        if (!candidate.isNull() && candidate == id)
            return true;
    return false;
}

// An erased name or a missing record.
bool entRecordGone(KtDbObjectId id)
{
    return id.isNull() || !id.isValid() || id.isErased();
}

// The extended data of the applications in ids appended to list behind a group -3.
void entAppendXData(resbuf *list, const KtDbObject *object, const KtArray<KtDbObjectId> &ids)
{
    // list must not be null: the new nodes are hung behind its last one and from then on belong to
    // it.
    resbuf *tail = ktutLastResBuf(list);
    resbuf *mark = nullptr;
    for (int i = 0; i < ids.length(); ++i) {
        EntOpened record(ids[i], KtDb::kForRead, false);
        auto *app = KtDbSymbolTableRecord::cast(record.object);
        const wchar_t *name = nullptr;
        if (!app || app->getName(name) != Tavo::eOk || !name)
            continue;
        // Data returned here has to be released or linked into list on every path below.
        resbuf *data = object->xData(name);
        if (!data)
            continue;
        // The -3 node is made only when the first application with data turns up, so an object
        // without matching data gets no empty group.
        if (!mark) {
            mark = ktutNewRb(-3);
            if (!mark) {
                (void)ktutRelRb(data);
                // The data was not linked yet and has been released; list stays intact and ends
                // where it did before.
                return;
            }
            mark->restype = -3;
            tail->rbnext = mark;
            tail = mark;
        }
        tail->rbnext = data;
        // data is a chain of its own, so the tail moves to its last node; stopping at its head
        // would make the next application overwrite the rest.
        tail = ktutLastResBuf(data);
    }
}

// The list of the object of name; with apps, the extended data of the matching applications.
resbuf *entListOf(const long long *name, const resbuf *apps)
{
    const KtDbObjectId id = entIdOfName(name);
    if (id.isNull())
        return nullptr;
    // Erased objects are not opened, so an erased entity has no list.
    EntOpened opened(id, KtDb::kForRead, false);
    KtDbObject *object = opened.object;
    if (!object)
        return nullptr;
    KtArray<KtDbObjectId> ids;
    bool withApps = false;
    for (const resbuf *app = apps; app; app = app->rbnext) {
        if (app->restype != RB_STRING || !app->resval.rstring)
            continue;
        // Set by the mere presence of a string node, even if no registered application matches it.
        // Nodes of other types and null strings are passed over.
        withApps = true;
        bool found = false;
        (void)getMatchRegAppTable(object->database(), app->resval.rstring, ids, found);
    }
    KtDbDxfBagOutFiler filer(true, object->database());
    // The chain is fetched only after the name, the groups and the end check have all succeeded,
    // so a partly written object yields null instead of a short list.
    if (filer.initObjRbName(name[0]) != Tavo::eOk
        || object->dxfOut(&filer, false, nullptr) != Tavo::eOk || filer.checkEOF() != Tavo::eOk)
        return nullptr;
    resbuf *list = filer.getRbChain();
    if (!list)
        return nullptr;
    if (!withApps)
        list->resval.rlname[1] = name[1];
    else if (ids.length() > 0)
        entAppendXData(list, object, ids);
    return list;
}

} // namespace

extern "C" resbuf *ktdbEntGet(const long long *entityName)
{
    return entListOf(entityName, nullptr);
}

// With apps null, or holding no string nodes, the result is the same as that of ktdbEntGet.
extern "C" resbuf *ktdbEntGetX(const long long *entityName, const resbuf *apps)
{
    return entListOf(entityName, apps);
}

// The return value says that the table could be read; whether a name matched is told by found.
// found is only ever set to true, so the caller must clear it first. ids is added to, not emptied,
// which lets entListOf collect several patterns in one array.
bool getMatchRegAppTable(KtDbDatabase *db, const wchar_t *pattern, KtArray<KtDbObjectId> &ids,
                         bool &found)
{
    if (!db || !pattern)
        return false;
    KtDbRegAppTable *table = nullptr;
    if (db->getRegAppTable(table, KtDb::kForRead) != Tavo::eOk || !table)
        return false;
    KtDbSymbolTableIterator *it = nullptr;
    if (table->newIterator(it, true, true) != Tavo::eOk || !it) {
        (void)table->close();
        return false;
    }
    for (; !it->done(); it->step(true, true)) {
        KtDbSymbolTableRecord *record = nullptr;
        if (it->getRecord(record, KtDb::kForRead, false) != Tavo::eOk || !record)
            continue;
        const wchar_t *name = nullptr;
        // The name is compared and the id read while the record is open, since the name pointer
        // comes from the record.
        const bool match = !record->isErased() && record->getName(name) == Tavo::eOk && name
                           && ktutWcMatchEx(name, pattern, true);
        const KtDbObjectId id = record->objectId();
        (void)record->close();
        if (match) {
            bool listed = false;
            // Overlapping patterns must not list an application twice, or its data would be
            // appended twice: AB* after A* finds the same records again and adds nothing, yet
            // still sets found.
            for (int i = 0; i < ids.length() && !listed; ++i)
                listed = ids[i] == id;
            if (!listed)
                ids.append(id);
            found = true;
        }
    }
    delete it;
    (void)table->close();
    return true;
}

extern "C" int ktdbEntLast(long long name[2])
{
    if (!name)
        return Tavo::RTFAILED;
    // Cleared before anything can fail, so each failure below leaves a null name.
    entClearName(name);
    KtDbDatabase *db = entWorkingDatabase();
    if (!db)
        return Tavo::RTFAILED;
    const KtDbSymbolUtilities::Services *symbols = ktdbGetSymbolSvc();
    if (!symbols)
        return Tavo::RTFAILED;
    // Model space has priority: paper space is searched only when model space gives no entity at
    // all, whichever space is active.
    KtDbObjectId last = getLastEntIdFromBTR(symbols->blockModelSpaceId(db), true);
    if (last.isNull())
        last = getLastEntIdFromBTR(symbols->blockPaperSpaceId(db), false);
    return entNameOfId(name, last);
}

extern "C" int ktdbEntNext(const long long *entityName, long long next[2])
{
    if (!next)
        return Tavo::RTFAILED;
    KtDbDatabase *db = entWorkingDatabase();
    const KtDbSymbolUtilities::Services *symbols = ktdbGetSymbolSvc();
    // A null name asks for the first entity of the space shown in the active view. This form needs
    // active graphics with a view; the form with a name does not.
    if (!entityName) {
        TavoGraphics *graphics = GetActiveGraphics();
        KtGsView *view = graphics ? graphics->activeGsView() : nullptr;
        if (!view || !db || !symbols) {
            entClearName(next);
            return Tavo::RTFAILED;
        }
        const bool paper = graphics->isPaperSpaceView(view);
        KtDbGlobals *globals = s_pServices ? s_pServices->workingGlobals() : nullptr;
        KtDbObjectId block;
        if (globals)
            block = paper ? globals->paperSpaceBlockId() : globals->modelSpaceBlockId();
        // The working globals are asked first; the symbol services fill in when there are no
        // globals or they give a null id.
        if (block.isNull())
            block = paper ? symbols->blockPaperSpaceId(db) : symbols->blockModelSpaceId(db);
        EntOpened record(block, KtDb::kForRead, false);
        auto *btr = KtDbBlockTableRecord::cast(record.object);
        KtDbBlockTableRecordIterator *it = nullptr;
        if (!btr || btr->newIterator(it, true, true) != Tavo::eOk || !it) {
            delete it;
            entClearName(next);
            return Tavo::RTFAILED;
        }
        KtDbObjectId first;
        if (!it->done())
            (void)it->getEntityId(first);
        delete it;
        // RTNORMAL alone does not prove that an entity was found; callers starting a walk must
        // also look at the name.
        if (first.isNull()) {
            entClearName(next); // an empty space: no name, and no failure
            return Tavo::RTNORMAL;
        }
        return entNameOfId(next, first);
    }
    // The id is taken before next is written, so a caller may pass the same array for both and
    // step through the drawing in place.
    const KtDbObjectId id = entIdOfName(entityName);
    if (id.isNull() || !symbols) {
        entClearName(next);
        return Tavo::RTFAILED;
    }
    // The blocks are looked up in the database the entity belongs to, which need not be the
    // working one.
    KtDbDatabase *owning = id.database();
    KtDbObjectId found = findNextEntity(id, symbols->blockModelSpaceId(owning));
    if (found.isNull())
        found = findNextEntity(id, symbols->blockPaperSpaceId(owning));
    // Reached for entities of other block definitions, and for the last entity of model or paper
    // space. For the latter the owner is searched once more, finds nothing, and the call fails,
    // which is how a walk ends.
    if (found.isNull()) {
        KtDbObjectId owner;
        {
            EntOpened opened(id, KtDb::kForRead, true);
            if (opened.object)
                owner = opened.object->ownerId();
        }
        // The owner of a vertex or attribute is an entity and not a block record; those are not
        // searched for here.
        bool isBlock = false;
        {
            EntOpened ownerObject(owner, KtDb::kForRead, false);
            isBlock = KtDbBlockTableRecord::cast(ownerObject.object) != nullptr;
        }
        if (isBlock)
            found = findNextEntity(id, owner);
    }
    if (found.isNull()) {
        entClearName(next);
        return Tavo::RTFAILED;
    }
    return entNameOfId(next, found);
}

extern "C" int ktdbEntUpd(const long long *entityName)
{
    const KtDbObjectId id = entIdOfName(entityName);
    if (id.isNull())
        return Tavo::RTFAILED;
    EntOpened opened(id, KtDb::kForRead, false);
    KtDbEntity *entity = opened.entity();
    if (!entity)
        return Tavo::RTFAILED;
    TavoGraphics *graphics = GetActiveGraphics();
    if (!graphics)
        return Tavo::RTFAILED;
    // These only mark the beginning or end of something and are refused before anything is
    // redrawn.
    if (KtDbBlockBegin::cast(entity) || KtDbBlockEnd::cast(entity) || KtDbSequenceEnd::cast(entity))
        return Tavo::RTFAILED;
    ITavoGripManager *grips = graphics->gripManager();
    // Noted before the regeneration, so that the grips can be rebuilt and drawn afterwards on the
    // new graphics.
    const bool hadGrips = grips && grips->findGrips(entity, nullptr);
    // Vertices and attributes are redisplayed through their owner, so the whole polyline or block
    // reference is regenerated.
    if (KtDbVertex::cast(entity) || KtDbAttribute::cast(entity)) {
        EntOpened owner(entity->ownerId(), KtDb::kForRead, false);
        if (KtDbEntity *ownerEntity = owner.entity())
            graphics->regenEntity(static_cast<const KtDbEntity *>(ownerEntity), false);
    } else {
        graphics->regenEntity(static_cast<const KtDbEntity *>(entity), false);
    }
    if (hadGrips) {
        (void)grips->updateDrawable(entity);
        grips->drawGrips(static_cast<KtGiDrawable *>(entity));
    }
    (void)opened.object->close();
    // The entity was closed by hand so that it is no longer open during the screen repair; null
    // keeps the destructor from closing it again.
    opened.object = nullptr;
    graphics->repairScreenRect(nullptr);
    return Tavo::RTNORMAL;
}

// Accepts any database object, not only entities. Objects outside a database, symbol table
// records, sub-entities and the guarded dictionaries are refused, and a viewport gets a test of
// its own.
bool tavoIsEntCanErase(const KtDbObject *object)
{
    KtDbDatabase *db = object ? object->database() : nullptr;
    if (!db || KtDbSymbolTableRecord::cast(object))
        return false;
    if (const KtDbEntity *entity = KtDbEntity::cast(object))
        if (ktdbIsSubEnt(entity))
            return false;
    if (KtDbDictionary::cast(object) && entIsGuardedDictionary(db, object->objectId()))
        return false;
    // Entries of these three dictionaries are protected as well as the dictionaries themselves;
    // entries of the other guarded ones are not refused here.
    const KtDbObjectId owner = object->ownerId();
    if (!owner.isNull()
        && (owner == db->plotStyleNameDictionaryId() || owner == db->plotSettingsDictionaryId()
            || owner == db->layoutDictionaryId()))
        return false;
    if (entIsExactly(object, KtDbViewport::desc())) {
        TavoLayoutManager *layouts = TavoLayoutManager::getInstance();
        const KtDbObjectId current = layouts ? layouts->currentLayoutId() : KtDbObjectId();
        EntOpened layout(current, KtDb::kForRead, false);
        // Without a current layout the overall viewport cannot be told apart, so no viewport may
        // be erased.
        if (!KtDbLayout::cast(layout.object))
            return false;
        (void)layout.object->close();
        // The layout is closed before entOverallViewport opens it again by its id.
        layout.object = nullptr;
        return entOverallViewport(current) != object->objectId();
    }
    return true;
}

bool ktdbEntDelImpl(const long long *entityName)
{
    const KtDbObjectId id = entIdOfName(entityName);
    if (id.isNull())
        return false;
    // Erased objects must open too, since the same call restores them. The object is opened for
    // read first and upgraded to write only once the checks have passed, so a refused object is
    // never open for write.
    EntOpened opened(id, KtDb::kForRead, true);
    KtDbObject *object = opened.object;
    if (!object || !tavoIsEntCanErase(object) || object->upgradeOpen() != Tavo::eOk)
        return false;
    // Read before the call below flips the state: an erased object is restored, any other is
    // erased, so two calls bring it back.
    const bool restoring = object->isErased();
    (void)object->erase(!restoring);
    if (restoring) {
        if (KtDbEntity *entity = KtDbEntity::cast(object)) {
            // The layer or linetype may have been erased while the entity was; the restored entity
            // is then moved to layer 0 or linetype Continuous, so it does not refer to a missing
            // record.
            if (entRecordGone(entity->layerId()))
                (void)entity->setLayer(L"0", true);
            if (entRecordGone(entity->linetypeId()))
                (void)entity->setLinetype(L"Continuous", true);
        }
        KtDbAuditInfo audit;
        (void)object->audit(&audit);
    }
    (void)object->downgradeOpen();
    return true;
}

extern "C" int ktdbEntDel(const long long *entityName)
{
    if (!entityName)
        return Tavo::RTFAILED;
    const long long name[2] = {entityName[0], entityName[1]};
    return ktdbEntDelImpl(name) ? Tavo::RTNORMAL : Tavo::RTFAILED;
}

int convertDxfTypeToResType(int code)
{
    // Codes from 5000 up already are value types and pass through, so 5018 stays 5018. RB_DXF0 is
    // the exception: it stands for group code 0 and is looked up as such.
    if (code >= 5000 && code != RB_DXF0)
        return code;
    if (code >= 80 && code <= 89)
        return RB_SHORT;
    if (code == -5 || code == -3)
        return RB_STRING;
    return GetResvalTypeFromDxftype(code == RB_DXF0 ? 0 : code);
}

// Copies only the value; type picks the member of the union, and code matters just for group -3.
// The other fields of destination are left to the caller.
int makeNewRebufByCurDxfBuf(const resbuf *source, resbuf *destination, int type, int code)
{
    if (!source || !destination)
        return Tavo::RTFAILED;
    switch (type) {
    case RB_REAL:
    case RB_ANGLE:
    case RB_ORIENT:
    case RB_INT64:
        // The four types share one copy of the raw 8 bytes, which keeps the value bit for bit.
        std::memcpy(&destination->resval, &source->resval, 8);
        return Tavo::RTNORMAL;
    case RB_POINT2D:
    case RB_POINT3D:
        for (int i = 0; i < 3; ++i)
            destination->resval.rpoint[i] = source->resval.rpoint[i];
        // A 2D point has no meaningful third coordinate, so whatever the source holds there is
        // replaced by zero.
        if (type == RB_POINT2D)
            destination->resval.rpoint[2] = 0.0;
        return Tavo::RTNORMAL;
    case RB_SHORT:
        destination->resval.rint = source->resval.rint;
        return Tavo::RTNORMAL;
    case RB_STRING:
        // Group -3 only marks the start of extended data, as in entAppendXData, and its value is
        // not read as a string.
        if (code == -3)
            return Tavo::RTNORMAL;
        if (source->resval.rstring) {
            wchar_t *copy = nullptr;
            if (ktutNewString(source->resval.rstring, copy) != Tavo::eOk || !copy)
                return Tavo::RTFAILED;
            // The destination gets its own string, so either list can be released without harming
            // the other. A null source string is accepted and copies nothing.
            destination->resval.rstring = copy;
        }
        return Tavo::RTNORMAL;
    case RB_ENAME:
    case RB_PICKSET:
        destination->resval.rlname[0] = source->resval.rlname[0];
        destination->resval.rlname[1] = source->resval.rlname[1];
        return Tavo::RTNORMAL;
    case RB_LONG:
        destination->resval.rlong = source->resval.rlong;
        return Tavo::RTNORMAL;
    case RB_VOID:
    case RB_LIST_BEGIN:
    case RB_LIST_END:
    case 5018: // dot
    case RB_NIL:
    case RB_TRUE:
        // These types carry no value; -1 is stored in its place.
        destination->resval.rint = -1;
        return Tavo::RTNORMAL;
    case RB_BINARY: {
        const short length = source->resval.rbinary.clen;
        // A negative length would become a huge size in the allocation below, and a length without
        // a buffer has nothing to copy.
        if (length < 0 || (length > 0 && !source->resval.rbinary.buf))
            return Tavo::RTFAILED;
        destination->resval.rbinary.clen = length;
        // Cleared before the allocation, so a failure cannot leave a stray pointer for the release
        // of the list.
        destination->resval.rbinary.buf = nullptr;
        if (length == 0)
            return Tavo::RTNORMAL;
        char *bytes = static_cast<char *>(std::calloc(static_cast<std::size_t>(length), 1));
        if (!bytes)
            return Tavo::RTFAILED;
        std::memcpy(bytes, source->resval.rbinary.buf, static_cast<std::size_t>(length));
        destination->resval.rbinary.buf = bytes;
        return Tavo::RTNORMAL;
    }
    default:
        return Tavo::RTFAILED;
    }
}

// Makes a deep copy of list. The copies keep the group code in restype; the value type from
// convertDxfTypeToResType only steers how the value is copied. On any failure the partial copy is
// released and *converted stays null.
int convertDxfResbufToResType(const resbuf *list, resbuf **converted)
{
    if (!converted)
        return Tavo::RTFAILED;
    *converted = nullptr;
    if (!list)
        return Tavo::RTFAILED;
    resbuf *head = nullptr;
    resbuf *tail = nullptr;
    for (const resbuf *item = list; item; item = item->rbnext) {
        // RB_DXF0 is written back as plain group code 0; all other codes stay as they are.
        const int code = item->restype == RB_DXF0 ? 0 : item->restype;
        resbuf *copy = ktutNewRb(code);
        if (!copy) {
            (void)ktutRelRb(head);
            return Tavo::RTFAILED;
        }
        copy->restype = static_cast<short>(code);
        (tail ? tail->rbnext : head) = copy;
        tail = copy;
        // The copy is already linked, so releasing head on failure frees it with the rest. The
        // type is derived from the code of the source node, not from the rewritten one.
        if (makeNewRebufByCurDxfBuf(item, copy, convertDxfTypeToResType(item->restype), code)
            != Tavo::RTNORMAL) {
            (void)ktutRelRb(head);
            return Tavo::RTFAILED;
        }
    }
    *converted = head;
    return Tavo::RTNORMAL;
}
