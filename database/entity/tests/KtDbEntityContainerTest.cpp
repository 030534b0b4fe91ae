// The entity container: admission and the two modes, insertion and removal, the iterator over
// its pages, DWG filing in both layouts with the bounded count, audit, copies and undo records.

#include "KtDbEntityContainer.h"

#include "KtDb2dPolyline.h"
#include "KtDb2dVertex.h"
#include "KtDbAuditInfo.h"
#include "KtDbCloneHooks.h"
#include "KtDbEntityContainerIterator.h"
#include "KtDbEntityImp.h"
#include "KtDbFunctions.h"
#include "KtDbObjectIterator.h"
#include "KtDbSequenceEnd.h"
#include "KtDbSystemInternals.h"
#include "PvDbMemoryTestFiler.h"
#include "PvDwgFileStreamFiler.h"
#include "PvEntityTestSupport.h"
#include "PvEntityUndoCounter.h"
#include "PvFlatMemBuf.h"

#include <string>
#include <vector>

namespace {

/// A memory filer of a chosen type and version that may carry audit information.
class EntityContainerTestFiler : public PvDbMemoryTestFiler
{
public:
    EntityContainerTestFiler(int type, KtDb::KtDbDwgVersion version) : m_type(type)
    {
        m_version = version;
    }

    int filerType() const override { return m_type; }

    KtDbAuditInfo *getAuditInfo() const override { return audit; }

    KtDbAuditInfo *audit = nullptr;

private:
    int m_type;
};

/// Keeps the texts of the errors it is shown.
class EntityContainerTestAudit : public KtDbAuditInfo
{
public:
    using KtDbAuditInfo::printError;

    void printError(const KtDbObject *, const wchar_t *value, const wchar_t *validation,
                    const wchar_t *defaultValue) override
    {
        shown.push_back(std::wstring(value) + L"|" + validation + L"|" + defaultValue);
    }

    std::vector<std::wstring> shown;
};

/// A polyline in the database owning a SEQEND-closed container of 2D vertices.
class KtDbEntityContainerTest : public PvEntityDatabaseTest
{
protected:
    void SetUp() override
    {
        PvEntityDatabaseTest::SetUp();
        auto *owner = new KtDb2dPolyline;
        ASSERT_EQ(db->addKtDbObject(ownerId, owner), Tavo::eOk);
        ownerImp = KtDbSystemInternals::getImpObject(owner);
        ASSERT_EQ(owner->close(), Tavo::eOk);
        list.setImpObject(ownerImp);
    }

    KtDbObjectId addVertex(KtDbEntityContainer &into)
    {
        auto *vertex = new KtDb2dVertex;
        const KtDbObjectId id = into.append(vertex);
        EXPECT_FALSE(id.isNull());
        EXPECT_EQ(vertex->close(), Tavo::eOk);
        return id;
    }

    KtDbObjectId addVertex() { return addVertex(list); }

    static std::vector<KtDbObjectId> entries(const KtDbEntityContainer &container)
    {
        std::vector<KtDbObjectId> out;
        for (auto *page = container.firstPage(); page; page = page->m_pNext)
            for (std::uint32_t i = 0; i < page->m_used; ++i)
                out.push_back(page->entries()[i]);
        return out;
    }

    static std::vector<KtDbObjectId> walk(KtDbSpaceIterator &iterator, bool backwards, bool skip)
    {
        std::vector<KtDbObjectId> out;
        for (iterator.start(backwards, skip); !iterator.done(); iterator.step(backwards, skip))
            out.push_back(iterator.objectId());
        return out;
    }

    static void erase(KtDbObjectId id)
    {
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite, nullptr), Tavo::eOk);
        ASSERT_EQ(object->erase(), Tavo::eOk);
        ASSERT_EQ(object->close(), Tavo::eOk);
    }

    static KtDbObjectId ownerOf(KtDbObjectId id)
    {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead, nullptr, true), Tavo::eOk);
        const KtDbObjectId owner = object ? object->ownerId() : KtDbObjectId();
        if (object) {
            EXPECT_EQ(object->close(), Tavo::eOk);
        }
        return owner;
    }

    static void link(KtDbObjectId id, KtDbObjectId previous, KtDbObjectId next)
    {
        KtDbEntity *entity = nullptr;
        ASSERT_EQ(ktdbOpenKtDbEntity(entity, id, KtDb::kForRead), Tavo::eOk);
        static_cast<KtDbEntityImp *>(KtDbSystemInternals::getImpObject(entity))
                ->attachEntityStub(previous, next);
        ASSERT_EQ(entity->close(), Tavo::eOk);
    }

    KtDbObjectId ownerId;
    KtDbImpObject *ownerImp = nullptr;
    KtDbEntitySeqEndContainer list;
};

using EntityContainerIds = std::vector<KtDbObjectId>;

} // namespace

TEST_F(KtDbEntityContainerTest, AppendsResidentSubEntitiesOwnedByTheOwnerAndRefusesOtherClasses)
{
    const KtDbObjectId a = addVertex();
    const KtDbObjectId b = addVertex();
    EXPECT_TRUE(list.idsMode());
    EXPECT_EQ(entries(list), (EntityContainerIds{a, b}));
    EXPECT_EQ(ownerOf(a), ownerId);
    EXPECT_EQ(ownerOf(b), ownerId);

    // A refused class leaves a null entry and stays the caller's.
    auto *end = new KtDbSequenceEnd;
    EXPECT_TRUE(list.append(end).isNull());
    EXPECT_TRUE(end->objectId().isNull());
    delete end;
    EXPECT_EQ(entries(list), (EntityContainerIds{a, b, KtDbObjectId()}));
    EXPECT_EQ(list.firstSubEntId(), a);
    EXPECT_TRUE(list.lastSubEntId().isNull());
}

TEST_F(KtDbEntityContainerTest, HoldsPointersUntilTheOwnerJoinsTheDatabase)
{
    auto *owner = new KtDb2dPolyline;
    KtDbEntitySeqEndContainer pending;
    pending.setImpObject(KtDbSystemInternals::getImpObject(owner));
    auto *first = new KtDb2dVertex;
    auto *second = new KtDb2dVertex;
    EXPECT_TRUE(pending.append(first).isNull());
    EXPECT_TRUE(pending.append(second).isNull());
    EXPECT_FALSE(pending.idsMode());
    EXPECT_EQ(entries(pending), (EntityContainerIds{KtDbEntityContainer::entryOf(first),
                                                    KtDbEntityContainer::entryOf(second)}));

    KtDbObjectId newOwner;
    ASSERT_EQ(db->addKtDbObject(newOwner, owner), Tavo::eOk);
    pending.makeDBROList();
    EXPECT_TRUE(pending.idsMode());
    const EntityContainerIds ids = entries(pending);
    ASSERT_EQ(ids.size(), 2u);
    for (const KtDbObjectId &id : ids) {
        EXPECT_EQ(id.database(), db.get());
        EXPECT_EQ(ownerOf(id), newOwner);
    }
    EXPECT_EQ(owner->close(), Tavo::eOk);
}

TEST_F(KtDbEntityContainerTest, SubEntitiesJoiningWithTheirOwnerRecordNoAppendOfTheirOwn)
{
    PvEntityUndoServices services;
    KtDbObjectDatabaseServices *former = KtDbImpObject::setDatabaseServices(&services);
    auto *owner = new KtDb2dPolyline;
    KtDbEntitySeqEndContainer pending;
    pending.setImpObject(KtDbSystemInternals::getImpObject(owner));
    KtDb2dVertex *vertices[] = {new KtDb2dVertex, new KtDb2dVertex};
    for (KtDb2dVertex *vertex : vertices)
        (void)pending.append(vertex);
    KtDbObjectId newOwner;
    ASSERT_EQ(db->addKtDbObject(newOwner, owner), Tavo::eOk);
    pending.makeDBROList();
    ASSERT_EQ(owner->close(), Tavo::eOk);

    // The owner's first close records its append; its sub-entities record none and are no
    // longer new, so that their changes record undo.
    const PvEntityUndoCounter &undo = services.counter;
    EXPECT_EQ(undo.count(newOwner, TavoUndo::kAppend), 1);
    for (KtDb2dVertex *vertex : vertices) {
        const KtDbObjectId id = vertex->objectId();
        ASSERT_FALSE(id.isNull());
        EXPECT_FALSE(KtDbSystemInternals::getImpObject(vertex)->isNewObject());
        EXPECT_EQ(undo.count(id, TavoUndo::kAppend), 0);
        KtDbEntity *entity = nullptr;
        ASSERT_EQ(ktdbOpenKtDbEntity(entity, id, KtDb::kForWrite), Tavo::eOk);
        ASSERT_EQ(entity->setColorIndex(3), Tavo::eOk);
        ASSERT_EQ(entity->close(), Tavo::eOk);
        EXPECT_EQ(undo.count(id, TavoUndo::kFullState), 1);
    }
    KtDbImpObject::setDatabaseServices(former);
}

TEST_F(KtDbEntityContainerTest, APointerListOwnsItsEntities)
{
    auto *owner = new KtDb2dPolyline;
    {
        KtDbEntitySeqEndContainer pending(2);
        pending.setImpObject(KtDbSystemInternals::getImpObject(owner));
        for (int i = 0; i < 5; ++i)
            (void)pending.append(new KtDb2dVertex);
        EXPECT_FALSE(pending.removeLast().isNull()); // deleted by the list
        EXPECT_EQ(pending.count(), 4);
        // A pointer list takes no id beside its pointers.
        KtDbEntitySeqEndContainer resident;
        resident.setImpObject(ownerImp);
        (void)addVertex(resident);
        resident.setImpObject(KtDbSystemInternals::getImpObject(owner));
        auto *refused = new KtDb2dVertex;
        EXPECT_TRUE(resident.append(refused).isNull());
        EXPECT_EQ(resident.count(), 1);
        delete refused;
        resident.setImpObject(ownerImp);
    } // the remaining four are deleted with the list
    delete owner;
}

TEST_F(KtDbEntityContainerTest, InsertsAfterAPredecessorAcrossPages)
{
    KtDbEntitySeqEndContainer small(2);
    small.setImpObject(ownerImp);
    const KtDbObjectId a = addVertex(small);
    const KtDbObjectId b = addVertex(small);
    const KtDbObjectId c = addVertex(small);

    auto insert = [&](const KtDbObjectId &after) {
        KtDbEntity *predecessor = nullptr;
        if (!after.isNull()) {
            EXPECT_EQ(ktdbOpenKtDbEntity(predecessor, after, KtDb::kForRead), Tavo::eOk);
        }
        auto *vertex = new KtDb2dVertex;
        const KtDbObjectId id = small.insertAt(predecessor, vertex);
        EXPECT_EQ(vertex->close(), Tavo::eOk);
        if (predecessor) {
            EXPECT_EQ(predecessor->close(), Tavo::eOk);
        }
        return id;
    };
    const KtDbObjectId first = insert(KtDbObjectId());
    const KtDbObjectId afterB = insert(b); // b is the last of a full page
    const KtDbObjectId afterA = insert(a);
    EXPECT_EQ(entries(small), (EntityContainerIds{first, a, afterA, b, afterB, c}));

    // A predecessor that is not listed appends; the array form keeps its order.
    KtDbEntity *stranger = nullptr;
    ASSERT_EQ(ktdbOpenKtDbEntity(stranger, ownerId, KtDb::kForRead), Tavo::eOk);
    KtArray<KtDbEntity *> three;
    for (int i = 0; i < 3; ++i)
        three.append(new KtDb2dVertex);
    const KtArray<KtDbObjectId> ids = small.insertAt(stranger, three);
    EXPECT_EQ(stranger->close(), Tavo::eOk);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(three[i]->close(), Tavo::eOk);
    ASSERT_EQ(ids.length(), 3);
    EXPECT_EQ(entries(small),
              (EntityContainerIds{first, a, afterA, b, afterB, c, ids[0], ids[1], ids[2]}));
}

TEST_F(KtDbEntityContainerTest, RemovesByIdAndRefusesAnUnlistedId)
{
    const KtDbObjectId a = addVertex();
    const KtDbObjectId b = addVertex();
    const KtDbObjectId c = addVertex();
    EXPECT_EQ(list.findPrevItr(a), list.begItr());
    EXPECT_EQ(list.at(list.findPrevItr(c)), b);
    EXPECT_EQ(list.remove(b), b);
    EXPECT_EQ(entries(list), (EntityContainerIds{a, c}));
    EXPECT_THROW(list.remove(b), const wchar_t *);
    EXPECT_EQ(list.removeLast(), c);
    EXPECT_EQ(entries(list), (EntityContainerIds{a}));
}

TEST_F(KtDbEntityContainerTest, IteratesPagesPassingEmptyOnesAndErasedEntries)
{
    KtDbEntitySeqEndContainer paged(2);
    paged.setImpObject(ownerImp);
    const KtDbObjectId a = addVertex(paged);
    const KtDbObjectId b = addVertex(paged);
    const KtDbObjectId c = addVertex(paged);
    (void)paged.insertPage(paged.firstPage()); // pages [A, B], [], [C]
    ASSERT_EQ(paged.pageCount(), 3);

    KtDbEntityContainerIterator iterator(&paged);
    EXPECT_EQ(walk(iterator, false, true), (EntityContainerIds{a, b, c}));
    EXPECT_EQ(walk(iterator, true, true), (EntityContainerIds{c, b, a}));
    erase(b);
    EXPECT_EQ(walk(iterator, false, true), (EntityContainerIds{a, c}));
    EXPECT_EQ(walk(iterator, true, true), (EntityContainerIds{c, a}));
    EXPECT_EQ(walk(iterator, false, false), (EntityContainerIds{a, b, c}));
    EXPECT_EQ(iterator.entity(KtDb::kForRead, false), nullptr);

    EXPECT_EQ(iterator.setPosition(c), Tavo::eOk);
    EXPECT_EQ(iterator.objectId(), c);
    EXPECT_EQ(iterator.setPosition(ownerId), Tavo::eOk);
    EXPECT_TRUE(iterator.done());

    // The factory starts at either end, skipping as asked.
    for (bool atBeginning : {true, false}) {
        std::unique_ptr<KtDbSpaceIterator> made(
                KtDbSpaceIterator::createIterator(&paged, atBeginning, true, false));
        EXPECT_EQ(made->objectId(), atBeginning ? a : c);
        made->step(!atBeginning, true);
        EXPECT_EQ(made->objectId(), atBeginning ? c : a);
    }

    // The public iterator and the successor walk agree.
    std::unique_ptr<KtDbObjectIterator> objects(paged.newIterator());
    EntityContainerIds seen;
    for (; !objects->done(); objects->step())
        seen.push_back(objects->objectId());
    EXPECT_EQ(seen, (EntityContainerIds{a, c}));
    EXPECT_EQ(paged.entNext(a), c);
    EXPECT_TRUE(paged.entNext(c).isNull());
    EXPECT_EQ(paged.firstSubEntId(), a);
}

TEST_F(KtDbEntityContainerTest, IteratorOverAnEmptyOrPointerList)
{
    KtDbEntitySeqEndContainer empty;
    KtDbEntityContainerIterator none(&empty);
    none.start(false, true);
    EXPECT_TRUE(none.done());
    EXPECT_TRUE(none.objectId().isNull());

    auto *owner = new KtDb2dPolyline;
    {
        KtDbEntitySeqEndContainer pointers;
        pointers.setImpObject(KtDbSystemInternals::getImpObject(owner));
        auto *first = new KtDb2dVertex;
        auto *second = new KtDb2dVertex;
        (void)pointers.append(first);
        (void)pointers.append(second);
        KtDbEntityContainerIterator iterator(&pointers);
        iterator.start(true, true);
        EXPECT_EQ(iterator.entity(KtDb::kForRead, false), second);
        EXPECT_TRUE(iterator.objectId().isNull());
        iterator.step(true, true);
        EXPECT_EQ(iterator.entity(KtDb::kForRead, false), first);
        iterator.step(true, true);
        EXPECT_TRUE(iterator.done());
        EXPECT_THROW(iterator.entity(KtDb::kForRead, false), const wchar_t *);
    }
    delete owner;
}

TEST_F(KtDbEntityContainerTest, FilesIdsToMemoryAndNewerFilesAndNothingToUndo)
{
    const KtDbObjectId a = addVertex();
    const KtDbObjectId b = addVertex();
    erase(b);
    const KtDbObjectId c = addVertex();
    // In memory the count leads; erased entries are not filed.
    EntityContainerTestFiler memory(KtDb::kIdFiler, KtDb::kDwgAC1018);
    ASSERT_EQ(list.KtDbEntityContainer::dwgOutFields(&memory), Tavo::eOk);
    memory.rewindForRead();
    KtDbEntitySeqEndContainer copy;
    copy.setImpObject(ownerImp);
    ASSERT_EQ(copy.KtDbEntityContainer::dwgInFields(&memory), Tavo::eOk);
    EXPECT_EQ(entries(copy), (EntityContainerIds{a, c}));

    // In a newer file the handles come first and the count lies in the object's data.
    EntityContainerTestFiler file(KtDb::kFileFiler, KtDb::kDwgAC1018);
    ASSERT_EQ(list.KtDbEntityContainer::dwgOutFields(&file), Tavo::eOk);
    file.rewindForRead();
    KtDbHardOwnershipId first;
    KtDbHardOwnershipId second;
    int count = 0;
    ASSERT_EQ(file.readHardOwnershipId(&first), Tavo::eOk);
    ASSERT_EQ(file.readHardOwnershipId(&second), Tavo::eOk);
    ASSERT_EQ(file.readInt32(&count), Tavo::eOk);
    EXPECT_EQ((EntityContainerIds{first, second}), (EntityContainerIds{a, c}));
    EXPECT_EQ(count, 2);

    EntityContainerTestFiler undo(KtDb::kUndoFiler, KtDb::kDwgCurrent);
    ASSERT_EQ(list.KtDbEntityContainer::dwgOutFields(&undo), Tavo::eOk);
    EXPECT_TRUE(undo.bytes().empty());
}

TEST_F(KtDbEntityContainerTest, ACountTheFilerCannotDeliverLeavesTheListAsItWas)
{
    const KtDbObjectId a = addVertex();
    for (int count : {-1, 1000000000}) {
        SCOPED_TRACE(count);
        EntityContainerTestFiler filer(KtDb::kFileFiler, KtDb::kDwgAC1018);
        ASSERT_EQ(filer.writeInt32(count), Tavo::eOk);
        filer.rewindForRead();
        EXPECT_NE(list.KtDbEntityContainer::dwgInFields(&filer), Tavo::eOk);
        EXPECT_EQ(entries(list), (EntityContainerIds{a}));
    }
    // A file stream holds the count and far fewer bytes than that many handles take.
    PvFlatMemBuf buf;
    {
        PvDwgFileStreamFiler out;
        (void)out.setDatabase(db.get());
        (void)out.setDwgVer(KtDb::kDwgAC1018, KtDb::kMaintenanceReleaseCurrent);
        out.openW(&buf, nullptr);
        ASSERT_EQ(out.writeInt32(100000), Tavo::eOk);
        ASSERT_EQ(out.writeInt32(0), Tavo::eOk);
        out.close();
    }
    buf.rewind();
    PvDwgFileStreamFiler in;
    (void)in.setDatabase(db.get());
    (void)in.setDwgVer(KtDb::kDwgAC1018, KtDb::kMaintenanceReleaseCurrent);
    in.openR(&buf, nullptr);
    EXPECT_EQ(list.KtDbEntityContainer::dwgInFields(&in), Tavo::eDwgObjectImproperlyRead);
    EXPECT_EQ(entries(list), (EntityContainerIds{a}));
}

TEST_F(KtDbEntityContainerTest, AChainedListReadsBackUnchanged)
{
    const EntityContainerIds vertices{addVertex(), addVertex(), addVertex()};
    EntityContainerTestFiler out(KtDb::kFileFiler, KtDb::kDwgAC1015);
    ASSERT_EQ(list.KtDbEntityContainer::dwgOutFields(&out), Tavo::eOk);
    out.rewindForRead();
    KtDbSoftPointerId first;
    KtDbSoftPointerId last;
    ASSERT_EQ(out.readSoftPointerId(&first), Tavo::eOk);
    ASSERT_EQ(out.readSoftPointerId(&last), Tavo::eOk);
    EXPECT_EQ(first, vertices[0]);
    EXPECT_EQ(last, vertices[2]);

    out.rewindForRead();
    EntityContainerTestAudit audit;
    out.audit = &audit;
    KtDbEntitySeqEndContainer read;
    read.setImpObject(ownerImp);
    ASSERT_EQ(read.KtDbEntityContainer::dwgInFields(&out), Tavo::eOk);
    EXPECT_EQ(entries(read), vertices);
    EXPECT_TRUE(read.pendingFirstId().isNull());
    EXPECT_TRUE(audit.shown.empty());
    EXPECT_EQ(audit.numErrors(), 0);
}

TEST_F(KtDbEntityContainerTest, AShortChainIsCompletedFromItsLastReferenceDuringRecover)
{
    KtDbEntitySeqEndContainer source;
    source.setImpObject(ownerImp);
    const EntityContainerIds v{addVertex(source), addVertex(source), addVertex(source),
                               addVertex(source)};
    // The chain breaks after the second vertex; the last two still link backwards.
    link(v[0], KtDbObjectId(), v[1]);
    link(v[1], v[0], KtDbObjectId());
    link(v[2], v[1], v[3]);
    link(v[3], v[2], KtDbObjectId());
    EntityContainerTestFiler filer(KtDb::kFileFiler, KtDb::kDwgAC1015);
    ASSERT_EQ(filer.writeSoftPointerId(v[0]), Tavo::eOk);
    ASSERT_EQ(filer.writeSoftPointerId(v[3]), Tavo::eOk);
    filer.rewindForRead();
    EntityContainerTestAudit audit;
    filer.audit = &audit;
    ASSERT_EQ(list.KtDbEntityContainer::dwgInFields(&filer), Tavo::eOk);
    EXPECT_EQ(entries(list), v);
    ASSERT_EQ(audit.shown.size(), 1u);
    EXPECT_NE(audit.shown[0].find(L"does not match to last reference"), std::wstring::npos);
    EXPECT_NE(audit.shown[0].find(L"|Invalid|Repaired"), std::wstring::npos);
    EXPECT_EQ(audit.numErrors(), 1);
    EXPECT_EQ(audit.numFixes(), 1);
}

TEST_F(KtDbEntityContainerTest, AuditReportsEveryRepeatOfAnIdButTheLast)
{
    const KtDbObjectId a = addVertex();
    (void)list.List::append(a);
    (void)list.List::append(a);
    for (bool fix : {false, true}) {
        SCOPED_TRACE(fix);
        EntityContainerTestAudit audit;
        audit.setFixErrors(fix);
        EXPECT_EQ(list.KtDbEntityContainer::audit(&audit),
                  fix ? Tavo::eFixedAllErrors : Tavo::eLeftErrorsUnfixed);
        ASSERT_EQ(audit.shown.size(), 2u);
        EXPECT_EQ(audit.shown[0].find(L"Multiple entries of reference"), 0u);
        EXPECT_EQ(audit.numErrors(), 2);
    }
    EXPECT_EQ(entries(list), (EntityContainerIds{KtDbObjectId(), KtDbObjectId(), a}));
}

TEST_F(KtDbEntityContainerTest, AuditRemovesASubEntityOfARefusedClassWhenFixing)
{
    auto *end = new KtDbSequenceEnd;
    KtDbObjectId endId;
    ASSERT_EQ(db->addKtDbObject(endId, end), Tavo::eOk);
    ASSERT_EQ(end->close(), Tavo::eOk);
    const KtDbObjectId a = addVertex();
    (void)list.List::append(endId);
    EntityContainerTestAudit audit;
    audit.setFixErrors(true);
    EXPECT_EQ(list.KtDbEntityContainer::audit(&audit), Tavo::eFixedAllErrors);
    ASSERT_EQ(audit.shown.size(), 1u);
    EXPECT_EQ(audit.shown[0].find(L"Invalid subentity type AcDbSequenceEnd"), 0u);
    EXPECT_EQ(entries(list), (EntityContainerIds{a, KtDbObjectId()}));
}

TEST_F(KtDbEntityContainerTest, CopiesCloneSubEntitiesAndIdCopiesShareThem)
{
    const KtDbObjectId a = addVertex();
    const KtDbObjectId b = addVertex();
    erase(a);
    KtDbEntitySeqEndContainer shared;
    shared.setImpObject(ownerImp);
    shared.setIdsFrom(&list);
    EXPECT_EQ(entries(shared), (EntityContainerIds{b}));

    KtDbCloneHooks hooks = KtDbCloneHooks::current();
    hooks.newShallowCopyFiler = [](KtDbDatabase *) -> KtDbDwgFiler * {
        return new PvDbMemoryTestFiler;
    };
    const KtDbCloneHooks former = KtDbCloneHooks::install(&hooks);
    KtDbEntitySeqEndContainer cloned;
    cloned.setImpObject(ownerImp);
    cloned.copyFrom(&list);
    KtDbCloneHooks::install(&former);
    const EntityContainerIds copies = entries(cloned);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_NE(copies[0], b);
    EXPECT_EQ(ownerOf(copies[0]), ownerId);
}

TEST_F(KtDbEntityContainerTest, PartialUndoRecordKeepsEveryEntry)
{
    const KtDbObjectId a = addVertex();
    (void)list.List::append(KtDbObjectId());
    const KtDbObjectId b = addVertex();
    EntityContainerTestFiler filer(KtDb::kUndoFiler, KtDb::kDwgCurrent);
    list.writePartialUndo(&filer);
    filer.rewindForRead();
    KtDbEntitySeqEndContainer restored;
    restored.readPartialUndo(&filer);
    EXPECT_EQ(entries(restored), (EntityContainerIds{a, KtDbObjectId(), b}));
}

TEST_F(KtDbEntityContainerTest, PassesPropertiesToEverySubEntity)
{
    const KtDbObjectId a = addVertex();
    const KtDbObjectId b = addVertex();
    list.setSubentsColorIndex(3);
    list.setSubentsLinetypeScale(2.5);
    for (const KtDbObjectId &id : {a, b}) {
        KtDbEntity *entity = nullptr;
        ASSERT_EQ(ktdbOpenKtDbEntity(entity, id, KtDb::kForRead), Tavo::eOk);
        EXPECT_EQ(entity->colorIndex(), 3);
        EXPECT_DOUBLE_EQ(entity->linetypeScale(), 2.5);
        EXPECT_EQ(entity->close(), Tavo::eOk);
    }
}
