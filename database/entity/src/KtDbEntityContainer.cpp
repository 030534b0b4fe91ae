// The list of sub-entities of a complex entity: admission, insertion and removal, navigation,
// DWG and DXF filing, resolution of the chained layout of older files, audit and property
// propagation.

#include "KtDbEntityContainer.h"

#include "KtDbAuditInfo.h"
#include "KtDbDatabase.h"
#include "KtDbDwgFiler.h"
#include "KtDbDwgFilerUtil.h"
#include "KtDbDxfFiler.h"
#include "KtDbEntity.h"
#include "KtDbEntityContainerIterator.h"
#include "KtDbEntityImp.h"
#include "KtDbFilerController.h"
#include "KtDbFunctions.h"
#include "KtDbImpObject.h"
#include "KtDbObjectIterator.h"
#include "KtDbProxyEntity.h"
#include "KtDbSystemInternals.h"
#include "KtString.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

KtDbEntityImp *entityContainerImpOf(KtDbEntity *entity)
{
    return static_cast<KtDbEntityImp *>(KtDbSystemInternals::getImpObject(entity));
}

KtDb::KtDbDwgVersion entityContainerVersion(const KtDbDwgFiler *filer)
{
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(version, release);
    return version;
}

} // namespace

KtDbEntityContainer::KtDbEntityContainer(unsigned pageCapacity) : List(pageCapacity) {}

KtDbEntityContainer::~KtDbEntityContainer()
{
    freeNonDBROList();
    dropCache();
}

KtDbImpObject *KtDbEntityContainer::dbObjectImp() const
{
    return m_pOwner;
}

void KtDbEntityContainer::setImpObject(KtDbImpObject *owner)
{
    m_pOwner = owner;
}

KtDbObjectId KtDbEntityContainer::ownerId() const
{
    return m_pOwner ? m_pOwner->objectId() : KtDbObjectId();
}

KtDbObject *KtDbEntityContainer::ownerObject() const
{
    return m_pOwner ? m_pOwner->facade() : nullptr;
}

void KtDbEntityContainer::dropCache() const
{
    delete m_pCache;
    m_pCache = nullptr;
}

KtDbObjectId KtDbEntityContainer::entryOf(const KtDbEntity *entity)
{
    return KtDbObjectId(reinterpret_cast<KtDbStub *>(const_cast<KtDbEntity *>(entity)));
}

KtDbEntity *KtDbEntityContainer::entityOf(KtDbObjectId entry)
{
    return reinterpret_cast<KtDbEntity *>(static_cast<KtDbStub *>(entry));
}

// ---- Admission, insertion, removal ----------------------------------------------------------

KtDbObjectId KtDbEntityContainer::appendEntity(KtDbEntity *entity)
{
    if (!entity || !isValidSubentityClass(entity->isA()))
        return KtDbObjectId();
    const KtDbObjectId owner = ownerId();
    if (owner.isNull()) {
        m_idsMode = 0;
        return entryOf(entity);
    }
    KtDbDatabase *db = m_pOwner->database();
    if (!db)
        return entity->objectId();
    KtDbObjectId id;
    if (db->addKtDbObject(id, entity) != Tavo::eOk)
        return entity->objectId();
    entity->setOwnerId(owner);
    return id;
}

KtDbObjectId KtDbEntityContainer::append(KtDbEntity *entity)
{
    closeInput();
    const bool ownerHasId = !ownerId().isNull();
    if (!ownerHasId && m_idsMode && count() > 0)
        return KtDbObjectId();
    const KtDbObjectId entry = appendEntity(entity);
    List::append(entry);
    dropCache();
    return ownerHasId ? entry : KtDbObjectId();
}

namespace {

// The slot right after position (moving into the next page after the last entry of a page).
template <class Position> Position entityContainerSlotAfter(Position position)
{
    ++position.index;
    if (position.page && position.index >= position.page->m_used && position.page->m_pNext
        && position.page->m_pNext->m_used > 0) {
        position.page = position.page->m_pNext;
        position.index = 0;
    }
    return position;
}

} // namespace

KtDbObjectId KtDbEntityContainer::insertAt(const KtDbEntity *after, KtDbEntity *entity)
{
    KtArray<KtDbEntity *> one;
    one.append(entity);
    const KtArray<KtDbObjectId> ids = insertAt(after, one);
    return ids.length() > 0 ? ids[0] : KtDbObjectId();
}

KtArray<KtDbObjectId> KtDbEntityContainer::insertAt(const KtDbEntity *after,
                                                    const KtArray<KtDbEntity *> &entities)
{
    KtArray<KtDbObjectId> result;
    closeInput();
    const bool ownerHasId = !ownerId().isNull();
    if (!ownerHasId && m_idsMode && count() > 0)
        return result;
    Position position = begin();
    if (after) {
        KtDbObjectId key;
        if (ownerHasId) {
            key = after->objectId();
            if (key.isNull())
                return result;
        } else {
            if (!after->objectId().isNull())
                return result;
            key = entryOf(after);
        }
        const Position found = find(key);
        position = (found.page && found.index < found.page->m_used)
                           ? entityContainerSlotAfter(found)
                           : Position{}; // not listed: appended
    }
    for (int i = 0; i < entities.length(); ++i) {
        const KtDbObjectId entry = appendEntity(entities[i]);
        const Position placed = List::insert(position, entry);
        position = entityContainerSlotAfter(placed);
        result.append(ownerHasId ? entry : KtDbObjectId());
    }
    dropCache();
    return result;
}

KtDbObjectId KtDbEntityContainer::remove(KtDbObjectId id)
{
    dropCache();
    return List::remove(find(id));
}

void KtDbEntityContainer::remove(KtDbEntity *entity)
{
    if (!entity)
        return;
    KtDbObjectId key;
    if (!ownerId().isNull()) {
        key = entity->objectId();
    } else {
        m_idsMode = 0;
        key = entryOf(entity);
    }
    dropCache();
    (void)List::remove(find(key));
}

KtDbObjectId KtDbEntityContainer::removeLast()
{
    dropCache();
    const KtDbObjectId entry = List::removeLast();
    if (m_pOwner && ownerId().isNull() && !entry.isNull())
        delete entityOf(entry);
    return entry;
}

template <class Visit> void KtDbEntityContainer::forEachEntry(Visit visit) const
{
    for (Page *page = firstPage(); page; page = page->m_pNext) {
        for (std::uint32_t i = 0; i < page->m_used; ++i)
            visit(page->entries()[i]);
    }
}

template <class Visit> void KtDbEntityContainer::forEachForRead(Visit visit) const
{
    forEachEntry([&](KtDbObjectId entry) {
        if (!m_idsMode) {
            if (KtDbEntity *entity = entityOf(entry))
                visit(entity);
            return;
        }
        KtDbEntity *entity = nullptr;
        if (ktdbOpenKtDbEntity(entity, entry, KtDb::kForRead) == Tavo::eOk && entity) {
            visit(entity);
            (void)entity->close();
        }
    });
}

std::vector<KtDbObjectId> KtDbEntityContainer::liveIds() const
{
    std::vector<KtDbObjectId> ids;
    if (m_idsMode) {
        KtDbEntityContainerIterator iterator(this);
        for (iterator.start(false, true); !iterator.done(); iterator.step(false, true))
            ids.push_back(iterator.objectId());
    }
    return ids;
}

void KtDbEntityContainer::freeNonDBROList()
{
    dropCache();
    if (!m_idsMode) {
        forEachEntry([](KtDbObjectId entry) {
            if (!entry.isNull())
                delete entityOf(entry);
        });
    }
    m_idsMode = 1;
    clear();
}

void KtDbEntityContainer::makeDBROList()
{
    if (m_idsMode)
        return;
    const KtDbObjectId owner = ownerId();
    KtDbDatabase *db = m_pOwner ? m_pOwner->database() : nullptr;
    if (owner.isNull() || !db)
        return;
    forEachEntry([&](KtDbObjectId &entry) {
        KtDbEntity *entity = entityOf(entry);
        if (!entity)
            return;
        const bool added = entity->objectId().isNull();
        if (!added) {
            (void)entity->upgradeOpen();
        } else {
            KtDbObjectId id;
            if (db->addKtDbObject(id, entity) != Tavo::eOk) {
                // An entity the database refuses cannot be listed by id.
                delete entity;
                entry = KtDbObjectId();
                return;
            }
        }
        entity->setOwnerId(owner);
        entity->setDatabaseDefaults(db);
        entry = entity->objectId();
        // The owner's append record stands for the sub-entities it brings along.
        if (added)
            KtDbSystemInternals::getImpObject(entity)->clearNewObjectMark();
        (void)entity->close();
    });
    m_idsMode = 1;
    dropCache();
}

// ---- Navigation -----------------------------------------------------------------------------

KtDbObjectIterator *KtDbEntityContainer::newIterator(bool, bool) const
{
    return KtDbSystemInternals::newKtDbObjectIterator(
            KtDbSpaceIterator::createIterator(this, true, true, false));
}

KtDbObjectId KtDbEntityContainer::firstSubEntId() const
{
    KtDbEntityContainerIterator iterator(this);
    iterator.start(false, true);
    return iterator.objectId();
}

KtDbObjectId KtDbEntityContainer::lastSubEntId() const
{
    if (count() == 0)
        return KtDbObjectId();
    for (Page *page = lastPage(); page; page = page->m_pPrev) {
        if (page->m_used > 0)
            return page->entries()[page->m_used - 1];
    }
    return KtDbObjectId();
}

KtDbEntityContainer::Position KtDbEntityContainer::findPrevItr(KtDbObjectId id) const
{
    const Position found = find(id);
    if (found == end() || found == begin())
        return found;
    if (found.index > 0)
        return Position{found.page, found.index - 1};
    for (Page *page = found.page->m_pPrev; page; page = page->m_pPrev) {
        if (page->m_used > 0)
            return Position{page, page->m_used - 1};
    }
    return begin();
}

KtDbObjectId KtDbEntityContainer::entNext(const KtDbObjectId &id)
{
    if (!m_pCache || m_pCache->done() || m_pCache->objectId() != id) {
        dropCache();
        m_pCache = newIterator();
        (void)m_pCache->setPosition(id);
    }
    if (m_pCache->done())
        return KtDbObjectId();
    m_pCache->step(false, true);
    return m_pCache->done() ? KtDbObjectId() : m_pCache->objectId();
}

// ---- DWG ------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbEntityContainer::dwgOutFields(KtDbDwgFiler *filer) const
{
    const_cast<KtDbEntityContainer *>(this)->closeInput();
    const int type = filer->filerType();
    if (type == KtDb::kUndoFiler)
        return filer->filerStatus();
    if (type == KtDb::kFileFiler) {
        if (entityContainerVersion(filer) <= KtDb::kDwgAC1015)
            return saveAc15List(filer);
        const std::vector<KtDbObjectId> ids = fileIds(filer);
        for (const KtDbObjectId &id : ids)
            (void)filer->writeHardOwnershipId(id);
        (void)filer->writeInt32(static_cast<int>(ids.size()));
        return filer->filerStatus();
    }
    const std::vector<KtDbObjectId> ids = liveIds();
    (void)filer->writeInt32(static_cast<int>(ids.size()));
    for (const KtDbObjectId &id : ids)
        (void)filer->writeHardOwnershipId(id);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbEntityContainer::readIdList(KtDbDwgFiler *filer)
{
    int count = 0;
    if (filer->readInt32(&count) != Tavo::eOk)
        return filer->filerStatus();
    // The count comes from the data: a count that the filer cannot deliver leaves the list as
    // it was.
    if (count < 0 || !KtDbDwgFilerUtil::idsMayFollow(filer, count)) {
        filer->setFilerStatus(Tavo::eDwgObjectImproperlyRead);
        return filer->filerStatus();
    }
    std::vector<KtDbObjectId> ids;
    for (int i = 0; i < count; ++i) {
        KtDbHardOwnershipId id;
        if (filer->readHardOwnershipId(&id) != Tavo::eOk)
            return filer->filerStatus();
        ids.push_back(id);
    }
    freeNonDBROList();
    for (const KtDbObjectId &id : ids)
        List::append(id);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbEntityContainer::dwgInFields(KtDbDwgFiler *filer)
{
    const int type = filer->filerType();
    if (type == KtDb::kUndoFiler)
        return filer->filerStatus();
    if (type == KtDb::kCopyFiler) {
        // The copy's sub-entities come from copyFrom: the ids are read past.
        int count = 0;
        if (filer->readInt32(&count) != Tavo::eOk)
            return filer->filerStatus();
        for (int i = 0; i < count; ++i) {
            KtDbHardOwnershipId id;
            if (filer->readHardOwnershipId(&id) != Tavo::eOk)
                break;
        }
        return filer->filerStatus();
    }
    if (type == KtDb::kFileFiler && entityContainerVersion(filer) <= KtDb::kDwgAC1015)
        return loadAc15List(filer);
    const Tavo::ErrorStatus es = readIdList(filer);
    m_pendingFirst = KtDbObjectId();
    m_pendingLast = KtDbObjectId();
    dropCache();
    return es;
}

Tavo::ErrorStatus KtDbEntityContainer::loadAc15List(KtDbDwgFiler *filer)
{
    KtDbSoftPointerId first;
    KtDbSoftPointerId last;
    if (filer->readSoftPointerId(&first) != Tavo::eOk
        || filer->readSoftPointerId(&last) != Tavo::eOk)
        return filer->filerStatus();
    // The chain replaces whatever the list held.
    freeNonDBROList();
    m_pendingFirst = first;
    m_pendingLast = last;
    return loadAc15Content(filer);
}

Tavo::ErrorStatus KtDbEntityContainer::loadAc15Content(KtDbDwgFiler *filer)
{
    if (m_pendingFirst.isNull())
        return Tavo::eOk;
    closeInput(filer->getAuditInfo());
    return filer->filerStatus();
}

std::vector<KtDbObjectId> KtDbEntityContainer::fileIds(KtDbDwgFiler *filer) const
{
    std::vector<KtDbObjectId> ids = liveIds();
    KtDbFilerController *controller = filer->controller();
    const std::vector<KtDbObjectId> *kept =
            controller && !ownerId().isNull() ? controller->keptSubEntities(ownerId()) : nullptr;
    if (kept) {
        for (const KtDbObjectId &id : *kept) {
            if (std::find(ids.begin(), ids.end(), id) == ids.end())
                ids.push_back(id);
        }
    }
    return ids;
}

Tavo::ErrorStatus KtDbEntityContainer::saveAc15List(KtDbDwgFiler *filer) const
{
    const std::vector<KtDbObjectId> ids = fileIds(filer);
    (void)filer->writeSoftPointerId(ids.empty() ? KtDbObjectId() : ids.front());
    (void)filer->writeSoftPointerId(ids.empty() ? KtDbObjectId() : ids.back());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        KtDbEntity *entity = nullptr;
        if (ktdbOpenKtDbEntity(entity, ids[i], KtDb::kForRead) == Tavo::eOk && entity) {
            entityContainerImpOf(entity)->attachEntityStub(i > 0 ? ids[i - 1] : KtDbObjectId(),
                                                           i + 1 < ids.size() ? ids[i + 1]
                                                                              : KtDbObjectId());
            (void)entity->close();
        }
        if (KtDbFilerController *controller = filer->controller())
            controller->addReference(ids[i], KtDb::kHardOwnershipRef);
    }
    return filer->filerStatus();
}

namespace {

// Opens id for read (erased allowed) and takes its chain links; false when it does not open,
// is no entity or has no links.
bool entityContainerTakeLinks(KtDbObjectId id, KtDbObjectId &previous, KtDbObjectId &next)
{
    KtDbEntity *entity = nullptr;
    if (ktdbOpenKtDbEntity(entity, id, KtDb::kForRead, true) != Tavo::eOk || !entity)
        return false;
    const bool linked = entityContainerImpOf(entity)->detachEntityStub(previous, next);
    (void)entity->close();
    return linked;
}

} // namespace

void KtDbEntityContainer::closeInput(KtDbAuditInfo *auditInfo)
{
    if (m_pendingFirst.isNull() && m_pendingLast.isNull())
        return;
    dropCache();
    // A link taken is forgotten by the entity, so a chain that runs in a circle ends when it
    // comes back to an entity it has visited.
    KtDbObjectId id = m_pendingFirst;
    while (!id.isNull()) {
        List::append(id);
        KtDbObjectId previous;
        KtDbObjectId next;
        if (!entityContainerTakeLinks(id, previous, next))
            break;
        id = next;
    }
    const KtDbObjectId listLast = lastSubEntId();
    if (auditInfo && listLast != m_pendingLast) {
        KtString message;
        message.format(L"Last entity %ls does not match to last reference %ls in container",
                       ktdbGetObjectHNameI(listLast).kwszPtr(),
                       ktdbGetObjectHNameI(m_pendingLast).kwszPtr());
        auditInfo->printError(ownerObject(), message.kwszPtr(), L"Invalid", L"Repaired");
        auditInfo->errorsFound(1);
        auditInfo->errorsFixed(1);
        KtDbObjectId inserted;
        id = m_pendingLast;
        while (!id.isNull() && id != listLast) {
            KtDbObjectId previous;
            KtDbObjectId next;
            KtDbEntity *entity = nullptr;
            if (ktdbOpenKtDbEntity(entity, id, KtDb::kForRead, true) != Tavo::eOk || !entity)
                break;
            (void)entity->close();
            if (inserted.isNull())
                List::append(id);
            else
                insertBefore(inserted, id);
            inserted = id;
            if (!entityContainerTakeLinks(id, previous, next))
                break;
            id = previous;
        }
    }
    m_pendingFirst = KtDbObjectId();
    m_pendingLast = KtDbObjectId();
    dropCache();
}

void KtDbEntityContainer::insertBefore(KtDbObjectId before, KtDbObjectId id)
{
    (void)List::insert(find(before), id);
}

// ---- DXF ------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbEntityContainer::dxfOutFields(KtDbDxfFiler *filer) const
{
    forEachForRead([&](KtDbEntity *entity) { (void)entity->dxfOutFields(filer); });
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbEntityContainer::dxfOut(KtDbDxfFiler *filer, bool allXdata,
                                              KtDbSymbolTable *) const
{
    // An R12 file has no proxy records: a kept sub-entity stays out of it, as the kept entities
    // of a space do.
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(version, release);
    const bool r12 = static_cast<int>(version) < static_cast<int>(KtDb::kDwgAC1012);
    forEachForRead([&](KtDbEntity *entity) {
        if (!(r12 && KtDbProxyEntity::cast(entity)))
            (void)entity->dxfOut(filer, allXdata);
    });
    return Tavo::eOk;
}

// ---- Audit ----------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbEntityContainer::audit(KtDbAuditInfo *auditInfo)
{
    if (!auditInfo) {
        closeInput();
        return Tavo::eOk;
    }
    const int errorsBefore = auditInfo->numErrors();
    const int fixesBefore = auditInfo->numFixes();
    closeInput(auditInfo);
    Tavo::ErrorStatus chainResult = Tavo::eOk;
    const int newErrors = auditInfo->numErrors() - errorsBefore;
    if (newErrors != 0)
        chainResult = newErrors == auditInfo->numFixes() - fixesBefore ? Tavo::eFixedAllErrors
                                                                       : Tavo::eLeftErrorsUnfixed;
    if (!m_idsMode)
        return chainResult;

    std::map<KtDbStub *, int> occurrences;
    forEachEntry([&](KtDbObjectId id) {
        if (!id.isErased())
            ++occurrences[id];
    });
    const bool fix = auditInfo->fixErrors();
    int errors = 0;
    forEachEntry([&](KtDbObjectId &entry) {
        const KtDbObjectId id = entry;
        if (id.isErased())
            return;
        int &seen = occurrences[id];
        if (seen > 1) {
            --seen;
            KtString message;
            message.format(L"Multiple entries of reference %ls", ktdbGetObjectHNameI(id).kwszPtr());
            auditInfo->printError(ownerObject(), message.kwszPtr(), L"Invalid", L"Removed");
            ++errors;
            if (fix)
                entry = KtDbObjectId();
        }
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, id, KtDb::kForRead, nullptr) == Tavo::eOk && object) {
            if (!isValidSubentityClass(object->isA())) {
                KtString message;
                message.format(L"Invalid subentity type %ls", ktdbGetObjectHName(object).kwszPtr());
                auditInfo->printError(ownerObject(), message.kwszPtr(), L"Invalid", L"Removed");
                ++errors;
                if (fix)
                    entry = KtDbObjectId();
            }
            (void)object->close();
        }
    });
    Tavo::ErrorStatus listResult = Tavo::eOk;
    if (errors > 0) {
        auditInfo->errorsFound(errors);
        listResult = Tavo::eLeftErrorsUnfixed;
        if (fix) {
            auditInfo->errorsFixed(errors);
            listResult = Tavo::eFixedAllErrors;
        }
    }
    dropCache();
    return std::max(chainResult, listResult);
}

// ---- Property propagation -------------------------------------------------------------------

template <class Visit> void KtDbEntityContainer::forEachForWrite(Visit visit)
{
    if (!m_idsMode) {
        // Held in memory: the entities are the container's own.
        forEachEntry([&](KtDbObjectId entry) {
            if (KtDbEntity *entity = entityOf(entry))
                visit(entity);
        });
        return;
    }
    for (const KtDbObjectId &id : liveIds()) {
        KtDbEntity *entity = nullptr;
        if (ktdbOpenKtDbEntity(entity, id, KtDb::kForWrite, true) != Tavo::eOk || !entity)
            continue;
        visit(entity);
        (void)entity->close();
    }
}

void KtDbEntityContainer::setSubentsColorIndex(unsigned short index)
{
    forEachForWrite([&](KtDbEntity *e) { (void)e->setColorIndex(index, false); });
}

void KtDbEntityContainer::setSubentsColor(const KtCmColor &color)
{
    forEachForWrite([&](KtDbEntity *e) { (void)e->setColor(color, false); });
}

void KtDbEntityContainer::setSubentsTransparency(const KtCmTransparency &transparency)
{
    forEachForWrite([&](KtDbEntity *e) { (void)e->setTransparency(transparency, false); });
}

void KtDbEntityContainer::setSubentsDatabaseDefaults(KtDbDatabase *db)
{
    forEachForWrite([&](KtDbEntity *e) { entityContainerImpOf(e)->setDatabaseDefaults(db, true); });
}

void KtDbEntityContainer::setSubentsColorId(KtDbObjectId id)
{
    forEachForWrite([&](KtDbEntity *e) { (void)entityContainerImpOf(e)->setColorId(id, false); });
}

void KtDbEntityContainer::setSubentsLayer(KtDbObjectId id)
{
    forEachForWrite([&](KtDbEntity *e) { (void)e->setLayer(id, false, true); });
}

void KtDbEntityContainer::setSubentsLinetype(KtDbObjectId id)
{
    forEachForWrite([&](KtDbEntity *e) { (void)e->setLinetype(id, false); });
}

void KtDbEntityContainer::setSubentsMaterial(KtDbObjectId id)
{
    forEachForWrite([&](KtDbEntity *e) { (void)e->setMaterial(id, false); });
}

void KtDbEntityContainer::setSubentsVisualStyle(KtDbObjectId id, int type)
{
    forEachForWrite(
            [&](KtDbEntity *e) { (void)entityContainerImpOf(e)->setVisualStyle(id, type, false); });
}

void KtDbEntityContainer::setSubentsPlotStyleName(KtDb::PlotStyleNameType type, KtDbObjectId id)
{
    forEachForWrite([&](KtDbEntity *e) { (void)e->setPlotStyleName(type, id, false); });
}

void KtDbEntityContainer::setSubentsMaterialMapper(const KtGiMapper *)
{
    // Entities keep no material mapper yet: there is nothing to pass on.
}

void KtDbEntityContainer::setSubentsLinetypeScale(double scale)
{
    forEachForWrite([&](KtDbEntity *e) { (void)e->setLinetypeScale(scale, false); });
}

void KtDbEntityContainer::setSubentsVisibility(int visibility)
{
    forEachForWrite([&](KtDbEntity *e) { (void)e->setVisibility(visibility, false); });
}

void KtDbEntityContainer::setSubentsLineWeight(KtDb::LineWeight weight)
{
    forEachForWrite([&](KtDbEntity *e) { (void)e->setLineWeight(weight, false); });
}

void KtDbEntityContainer::setSubentsPropertiesFrom(const KtDbEntity *source)
{
    forEachForWrite([&](KtDbEntity *e) { (void)e->setPropertiesFrom(source, false); });
}

// ---- Newer data for older versions ----------------------------------------------------------

Tavo::ErrorStatus KtDbEntityContainer::composeSubents(KtDbObject *object, int fileType,
                                                      KtDb::KtDbDwgVersion version)
{
    if (m_idsMode)
        return Tavo::eOk;
    for (Page *page = firstPage(); page; page = page->m_pNext) {
        for (std::uint32_t i = 0; i < page->m_used; ++i) {
            if (KtDbEntity *entity = entityOf(page->entries()[i]))
                (void)entityContainerImpOf(entity)->composeForLoad(object, fileType, version);
        }
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbEntityContainer::decomposeSubents(KtDb::KtDbDwgVersion version,
                                                        KtDbObject *&replaceObj,
                                                        KtDbObjectId &replaceId,
                                                        bool &exchangeXData)
{
    if (!m_idsMode)
        return Tavo::eOk;
    std::vector<KtDbObjectId> ids;
    KtDbEntityContainerIterator iterator(this);
    for (iterator.start(false, true); !iterator.done(); iterator.step(false, true))
        ids.push_back(iterator.objectId());
    for (const KtDbObjectId &id : ids) {
        KtDbEntity *entity = nullptr;
        if (ktdbOpenKtDbEntity(entity, id, KtDb::kForWrite) != Tavo::eOk || !entity)
            continue;
        (void)entityContainerImpOf(entity)->decomposeForSave(version, replaceObj, replaceId,
                                                             exchangeXData);
        (void)entity->close();
    }
    return Tavo::eOk;
}

// ---- Copies and undo records ----------------------------------------------------------------

void KtDbEntityContainer::copyFrom(KtDbEntityContainer *source)
{
    if (!source)
        return;
    m_pendingFirst = KtDbObjectId();
    m_pendingLast = KtDbObjectId();
    freeNonDBROList();
    source->closeInput();
    const bool ownerHasId = !ownerId().isNull();
    auto take = [&](const KtDbEntity *original) {
        auto *copy = static_cast<KtDbEntity *>(original->clone());
        if (!copy)
            return;
        const KtDbObjectId entry = append(copy);
        if (!ownerHasId) {
            // Held by pointer now, unless the list refused it.
            if (count() == 0 || lastSubEntId() != entryOf(copy))
                delete copy;
            return;
        }
        if (entry.isNull() && copy->objectId().isNull())
            delete copy;
        else
            (void)copy->close();
    };
    if (!source->m_idsMode) {
        for (Page *page = source->firstPage(); page; page = page->m_pNext) {
            for (std::uint32_t i = 0; i < page->m_used; ++i) {
                if (KtDbEntity *entity = entityOf(page->entries()[i]))
                    take(entity);
            }
        }
        return;
    }
    std::vector<KtDbObjectId> ids;
    KtDbEntityContainerIterator iterator(source);
    for (iterator.start(false, true); !iterator.done(); iterator.step(false, true))
        ids.push_back(iterator.objectId());
    for (const KtDbObjectId &id : ids) {
        KtDbEntity *entity = nullptr;
        if (ktdbOpenKtDbEntity(entity, id, KtDb::kForRead) != Tavo::eOk || !entity)
            continue;
        take(entity);
        (void)entity->close();
    }
}

void KtDbEntityContainer::setIdsFrom(KtDbEntityContainer *source)
{
    if (!source)
        return;
    m_pendingFirst = KtDbObjectId();
    m_pendingLast = KtDbObjectId();
    freeNonDBROList();
    source->closeInput();
    if (!source->m_idsMode)
        return;
    KtDbEntityContainerIterator iterator(source);
    for (iterator.start(false, true); !iterator.done(); iterator.step(false, true))
        List::append(iterator.objectId());
}

void KtDbEntityContainer::writePartialUndo(KtDbDwgFiler *filer) const
{
    (void)filer->writeInt32(count());
    for (Page *page = firstPage(); page; page = page->m_pNext) {
        for (std::uint32_t i = 0; i < page->m_used; ++i)
            (void)filer->writeHardOwnershipId(page->entries()[i]);
    }
}

void KtDbEntityContainer::readPartialUndo(KtDbDwgFiler *filer)
{
    (void)readIdList(filer);
    dropCache();
}
