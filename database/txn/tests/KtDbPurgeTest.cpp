// Purge and reference counting over real drawings: what stays a candidate, what the header keeps,
// the count of hard references, the graph purge, and the reference list of the ownership walks.

#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbFilerController.h"
#include "KtDbFunctions.h"
#include "KtDbGraph.h"
#include "KtDbIdFiler.h"
#include "KtDbIdRefQueue.h"
#include "KtDbImpObject.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLine.h"
#include "KtDbLinetypeTableRecord.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbProxyInfo.h"
#include "KtDbPurgeFiler.h"
#include "KtDbSymbolTable.h"
#include "KtDbUndeadEntity.h"
#include "KtDbUndeadObject.h"
#include "KtRxClass.h"
#include "PvDoublyLinkedList.h"
#include "PvDwgTestSupport.h"
#include "PvEntityTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// An object of the tests that hard-points at the objects in its list. As a block's purge
// preventer does, it may keep its pointers from a purge filer.
class PvPurgeTestObject : public KtDbObject
{
public:
    KTRX_DECLARE_CLASS(PvPurgeTestObject)

    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override
    {
        // The base class files its own fields first. The early return below then leaves out count
        // and ids together, so a purge filer sees no trace of the list while filers of other types
        // still do.
        Tavo::ErrorStatus es = KtDbObject::dwgOutFields(filer);
        if (es != Tavo::eOk)
            return es;
        if (hiddenFromPurge && filer->filerType() == KtDb::kPurgeFiler)
            return filer->filerStatus();
        (void)filer->writeInt32(static_cast<int>(uses.size()));
        for (const KtDbObjectId &id : uses)
            (void)filer->writeHardPointerId(id);
        return filer->filerStatus();
    }

    // Filed as hard pointers, the kind that both purge and countHardReferences take for a use. The
    // ids are not compared, so a target may occur several times and counts that often.
    std::vector<KtDbObjectId> uses;
    bool hiddenFromPurge = false;
};

namespace {
KtRxObject *makePurgeTestObject()
{
    return new PvPurgeTestObject;
}
} // namespace

KTRX_DEFINE_CLASS(PvPurgeTestObject, KtDbObject, L"PvPurgeTestObject", L"AcDbObject", 0, 0, 0,
                  makePurgeTestObject, L"PVPURGETESTOBJECT", L"Tests")

namespace {

// Copies into a vector, so that a result can be compared with an expected list in one check, order
// included.
std::vector<KtDbObjectId> purgeIdsOf(const KtArray<KtDbObjectId> &ids)
{
    std::vector<KtDbObjectId> out;
    for (int i = 0; i < ids.length(); ++i)
        out.push_back(ids[i]);
    return out;
}

KtArray<KtDbObjectId> purgeArray(std::initializer_list<KtDbObjectId> ids)
{
    KtArray<KtDbObjectId> out;
    for (const KtDbObjectId &id : ids)
        out.append(id);
    return out;
}

// An id filer that keeps the pointers written to it.
class PvPurgeRecordingIdFiler : public KtDbIdFiler
{
public:
    // Records the id instead of passing it on. Hard and soft pointers go into separate lists, so a
    // test can check the kind under which a reference was filed.
    Tavo::ErrorStatus writeHardPointerId(const KtDbHardPointerId &id) override
    {
        hard.push_back(id);
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writeSoftPointerId(const KtDbSoftPointerId &id) override
    {
        soft.push_back(id);
        return Tavo::eOk;
    }

    std::vector<KtDbObjectId> hard;
    std::vector<KtDbObjectId> soft;
};

// Gives a test a fresh database under the test's own services. The helpers return ids and close
// the objects they open, so purge can open them for its walk.
class Purge : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pvEntityStartRuntime();
        // The class is registered once per process, not once per test. rxInit comes before
        // ktrxBuildClassHierarchy, which links the registered classes into the class tree.
        static bool registered = false;
        if (!registered) {
            PvPurgeTestObject::rxInit();
            ktrxBuildClassHierarchy();
            registered = true;
        }
        // The services are set before the database is created, and the former ones are kept for
        // TearDown.
        former = KtDbImpObject::setDatabaseServices(&services);
        db = new KtDbDatabase(true, true);
    }

    void TearDown() override
    {
        // The database is deleted while the test's services are still in force; after that the
        // former ones return. In the other order the database would be torn down under services it
        // was not created with.
        delete db;
        KtDbImpObject::setDatabaseServices(former);
    }

    KtDbObjectId addLinetype(const wchar_t *name)
    {
        KtDbSymbolTable *table = nullptr;
        EXPECT_EQ(db->getLinetypeTable(table, KtDb::kForWrite), Tavo::eOk);
        auto *record = new KtDbLinetypeTableRecord;
        (void)record->setName(name);
        KtDbObjectId id;
        EXPECT_EQ(table->add(id, record), Tavo::eOk);
        (void)record->close();
        (void)table->close();
        return id;
    }

    KtDbObjectId addLayer(const wchar_t *name, const KtDbObjectId &linetype = KtDbObjectId())
    {
        KtDbSymbolTable *table = nullptr;
        EXPECT_EQ(db->getLayerTable(table, KtDb::kForWrite), Tavo::eOk);
        auto *record = new KtDbLayerTableRecord;
        (void)record->setName(name);
        // A null linetype leaves the record as constructed. Otherwise the layer holds the
        // reference that keeps the linetype from being offered.
        if (!linetype.isNull())
            record->setLinetypeObjectId(linetype);
        KtDbObjectId id;
        EXPECT_EQ(table->add(id, record), Tavo::eOk);
        (void)record->close();
        (void)table->close();
        return id;
    }

    KtDbObjectId addLine(const KtDbObjectId &layer)
    {
        auto *line = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0));
        // The layer is set before the line joins the current space. Through this reference a line
        // makes a use of its layer, which the purge and count tests build on.
        EXPECT_EQ(line->setLayer(layer), Tavo::eOk);
        KtDbBlockTableRecord *space = nullptr;
        EXPECT_EQ(ktdbOpenObjectAs(db->currentSpaceId(), space, KtDb::kForWrite), Tavo::eOk);
        KtDbObjectId id;
        EXPECT_EQ(space->appendKtDbEntity(id, line), Tavo::eOk);
        (void)space->close();
        (void)line->close();
        return id;
    }

    // A test object under key of the named object dictionary.
    KtDbObjectId addObject(const wchar_t *key, std::vector<KtDbObjectId> uses = {},
                           bool hidden = false)
    {
        // The list and the hiding flag are filled in before the dictionary takes the object. The
        // entry in the named object dictionary does not count as a use, so an object added here
        // stays a candidate until something points at it.
        auto *object = new PvPurgeTestObject;
        object->uses = std::move(uses);
        object->hiddenFromPurge = hidden;
        KtDbDictionary *nod = nullptr;
        EXPECT_EQ(db->getNamedObjectsDictionary(nod, KtDb::kForWrite), Tavo::eOk);
        KtDbObjectId id;
        EXPECT_EQ(nod->setAt(key, object, id), Tavo::eOk);
        (void)nod->close();
        (void)object->close();
        return id;
    }

    // Replaces the list of an existing object. Two objects that use each other need this: the
    // first has to exist before the second can name it, and gets its own list afterwards. id must
    // come from addObject.
    void setUses(const KtDbObjectId &id, std::vector<KtDbObjectId> uses)
    {
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
        dynamic_cast<PvPurgeTestObject *>(object)->uses = std::move(uses);
        (void)object->close();
    }

    void erase(const KtDbObjectId &id)
    {
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
        EXPECT_EQ(object->erase(), Tavo::eOk);
        (void)object->close();
    }

    PvEntityTestServices services;
    KtDbObjectDatabaseServices *former = nullptr;
    KtDbDatabase *db = nullptr;
};

} // namespace

TEST_F(Purge, UsedLayerAndTheLinetypeOfAnUnusedOneLeaveTheCandidates)
{
    const KtDbObjectId dashed = addLinetype(L"DASHED");
    const KtDbObjectId used = addLayer(L"USED");
    const KtDbObjectId unused = addLayer(L"UNUSED", dashed);
    const KtDbObjectId line = addLine(used);

    KtArray<KtDbObjectId> empty;
    EXPECT_EQ(db->purge(empty), Tavo::eOk);
    EXPECT_EQ(empty.length(), 0);

    KtArray<KtDbObjectId> ids = purgeArray({used, unused, dashed});
    EXPECT_EQ(db->purge(ids), Tavo::eOk);
    // used goes because the line sits on it. dashed goes because UNUSED refers to it, although
    // UNUSED is itself a candidate. Clearing such a chain thus takes two rounds, with the layer
    // erased in between.
    EXPECT_EQ(purgeIdsOf(ids), std::vector<KtDbObjectId>{unused})
            << "the linetype is used by a layer the walk reaches through its table";

    // Once the layer is gone, its linetype is offered; an erased candidate stays.
    erase(unused);
    ids = purgeArray({dashed, unused});
    EXPECT_EQ(db->purge(ids, true), Tavo::eOk);
    EXPECT_EQ(purgeIdsOf(ids), (std::vector<KtDbObjectId>{dashed, unused}));

    // The references of an erased object do not count.
    erase(line);
    ids = purgeArray({used});
    EXPECT_EQ(db->purge(ids), Tavo::eOk);
    EXPECT_EQ(purgeIdsOf(ids), std::vector<KtDbObjectId>{used});
}

TEST_F(Purge, SoftPointersKeepNothingAndBuiltInObjectsAreNeverOffered)
{
    // The dictionary entry is a soft ownership, the object's list hard pointers.
    const KtDbObjectId target = addObject(L"TARGET");
    const KtDbObjectId user = addObject(L"USER", {target});
    KtArray<KtDbObjectId> ids = purgeArray({target, user});
    EXPECT_EQ(db->purge(ids), Tavo::eOk);
    // USER points at TARGET and takes it out. USER itself is reached through its dictionary entry
    // alone, which is a soft ownership and keeps nothing.
    EXPECT_EQ(purgeIdsOf(ids), std::vector<KtDbObjectId>{user});

    // A block's purge preventer shows no reference to its block to a purge filer.
    const KtDbObjectId block = addObject(L"BLOCK");
    (void)addObject(L"PREVENTER", {block}, true);
    ids = purgeArray({block});
    EXPECT_EQ(db->purge(ids), Tavo::eOk);
    EXPECT_EQ(purgeIdsOf(ids), std::vector<KtDbObjectId>{block});

    std::vector<KtDbObjectId> builtIn;
    // Some of these ids may be null in a new database and are skipped. The check for at least
    // three makes sure that the purge below is not tried on a nearly empty list.
    for (const KtDbObjectId &id : {db->globalMaterial(), db->byBlockMaterial(),
                                   db->scaleListDictionaryId(), db->clayer(), db->celtype()}) {
        if (!id.isNull())
            builtIn.push_back(id);
    }
    ASSERT_GE(builtIn.size(), 3u);
    // Empties the array for reuse, since it still holds the block from the purge before.
    ids.setLogicalLength(0);
    for (const KtDbObjectId &id : builtIn)
        ids.append(id);
    EXPECT_EQ(db->purge(ids), Tavo::eOk);
    EXPECT_EQ(ids.length(), 0);
}

TEST_F(Purge, CountsAddUpAndFollowTheLastOccurrence)
{
    const KtDbObjectId layer = addLayer(L"COUNTED");
    (void)addLine(layer);
    (void)addLine(layer);
    const KtDbObjectId target = addObject(L"TARGET");
    (void)addObject(L"USER", {target, target, target});
    const KtDbObjectId erased = addObject(L"ERASED");
    erase(erased);

    // target stands at positions 1 and 3. USER points at it three times, and the three references
    // are counted at position 3, while position 1 remains 0.
    KtArray<KtDbObjectId> ids = purgeArray({layer, target, erased, target});
    KtArray<unsigned int> counts;
    EXPECT_EQ(db->countHardReferences(ids, counts), Tavo::eOk);
    ASSERT_EQ(counts.length(), 4);
    // Two lines sit on the layer, one reference from each.
    EXPECT_EQ(counts[0], 2u);
    EXPECT_EQ(counts[1], 0u) << "a repeated id counts into its last counter";
    EXPECT_EQ(counts[2], 0u);
    EXPECT_EQ(counts[3], 3u);

    // The same array goes in a second time, so the new counts are added to the old ones: 2 becomes
    // 4 and 3 becomes 6. A caller who wants fresh figures starts with an empty array.
    EXPECT_EQ(db->countHardReferences(ids, counts), Tavo::eOk);
    EXPECT_EQ(counts[0], 4u) << "counters are not reset";
    EXPECT_EQ(counts[3], 6u);
}

TEST_F(Purge, ReferencesKeptByPlaceholdersCountAsUses)
{
    // Placeholders of classes without filing keep their references as read; the hard ones keep
    // their targets from a purge and count, the soft ones keep nothing.
    const KtDbObjectId byEntity = addLayer(L"BY_PLACEHOLDER_ENTITY");
    const KtDbObjectId byObject = addLinetype(L"BY_PLACEHOLDER_OBJECT");
    const KtDbObjectId softly = addLayer(L"SOFTLY_REFERENCED");
    auto *entity = new KtDbUndeadEntity;
    // The reference is put into the placeholder's list by hand, as if it had been read from a
    // drawing. The kind stored with the id decides whether it counts as a use.
    entity->proxyInfo().references().push_back({byEntity, KtDb::kHardPointerRef});
    entity->proxyInfo().references().push_back({softly, KtDb::kSoftPointerRef});
    KtDbBlockTableRecord *space = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(db->currentSpaceId(), space, KtDb::kForWrite), Tavo::eOk);
    KtDbObjectId entityId;
    EXPECT_EQ(space->appendKtDbEntity(entityId, entity), Tavo::eOk);
    (void)space->close();
    (void)entity->close();

    auto *object = new KtDbUndeadObject;
    object->proxyInfo().references().push_back({byObject, KtDb::kHardPointerRef});
    KtDbDictionary *nod = nullptr;
    ASSERT_EQ(db->getNamedObjectsDictionary(nod, KtDb::kForWrite), Tavo::eOk);
    KtDbObjectId objectId;
    EXPECT_EQ(nod->setAt(L"PLACEHOLDER", object, objectId), Tavo::eOk);
    (void)nod->close();
    (void)object->close();

    KtArray<KtDbObjectId> ids = purgeArray({byEntity, byObject, softly});
    EXPECT_EQ(db->purge(ids), Tavo::eOk);
    EXPECT_EQ(purgeIdsOf(ids), std::vector<KtDbObjectId>{softly});

    // The purge has cut the array down to softly, so the three ids are put together again for the
    // count. The hard references then count once each and the soft one not at all.
    ids = purgeArray({byEntity, byObject, softly});
    KtArray<unsigned int> counts;
    EXPECT_EQ(db->countHardReferences(ids, counts), Tavo::eOk);
    ASSERT_EQ(counts.length(), 3);
    EXPECT_EQ(counts[0], 1u);
    EXPECT_EQ(counts[1], 1u);
    EXPECT_EQ(counts[2], 0u);

    KtDbObjectIdGraph graph;
    // The graph takes over the nodes, so they are not deleted here.
    for (const KtDbObjectId &id : {byEntity, byObject, softly})
        graph.addNode(new KtDbObjectIdGraphNode(id));
    EXPECT_EQ(db->purge(graph), Tavo::eOk);
    ASSERT_EQ(graph.numNodes(), 1);
    EXPECT_EQ(static_cast<KtDbObjectIdGraphNode *>(graph.node(0))->id(), softly);

    // An id filer sees the kept references with their kinds.
    PvPurgeRecordingIdFiler filer;
    KtDbObject *opened = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(opened, entityId, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(opened->dwgOut(&filer), Tavo::eOk);
    (void)opened->close();
    // The placeholder files other references of an entity as well, so the test looks for the two
    // ids instead of comparing whole lists.
    EXPECT_NE(std::find(filer.hard.begin(), filer.hard.end(), byEntity), filer.hard.end());
    EXPECT_NE(std::find(filer.soft.begin(), filer.soft.end(), softly), filer.soft.end());
}

TEST_F(Purge, GraphKeepsUnusedCandidatesWithTheEdgesBetweenThem)
{
    KtDbObjectIdGraph emptyGraph;
    EXPECT_EQ(db->purge(emptyGraph), Tavo::eOk);
    EXPECT_EQ(emptyGraph.numNodes(), 0);

    // Builds a graph of nodes without edges; the edges found later are made by the purge. The
    // purge changes the graph it is given, so a new one is built for each further round.
    const auto graphOf = [](std::initializer_list<KtDbObjectId> ids) {
        auto *graph = new KtDbObjectIdGraph;
        for (const KtDbObjectId &id : ids)
            (void)graph->addNode(new KtDbObjectIdGraphNode(id));
        return graph;
    };
    // Lists the edges as pairs of from and to. They are sorted because the order in which the
    // purge adds them is not what the test is about.
    const auto edges = [](const KtDbObjectIdGraph &graph) {
        std::vector<std::pair<KtDbObjectId, KtDbObjectId>> out;
        for (int i = 0; i < graph.numNodes(); ++i) {
            const auto *from = static_cast<const KtDbObjectIdGraphNode *>(graph.node(i));
            for (int j = 0; j < from->numOut(); ++j)
                out.emplace_back(from->id(),
                                 static_cast<const KtDbObjectIdGraphNode *>(from->out(j))->id());
        }
        std::sort(out.begin(), out.end());
        return out;
    };

    // A layer nothing uses and its linetype: both stay, the layer pointing at the linetype.
    const KtDbObjectId linetype = addLinetype(L"DASHED");
    const KtDbObjectId layer = addLayer(L"UNUSED", linetype);
    std::unique_ptr<KtDbObjectIdGraph> graph(graphOf({layer, linetype}));
    EXPECT_EQ(db->purge(*graph), Tavo::eOk);
    ASSERT_EQ(graph->numNodes(), 2);
    // This differs from the purge of an array, where the reference from an unused layer takes its
    // linetype out. In the graph the linetype stays, and the edge tells the caller that the layer
    // is in its way.
    EXPECT_EQ(edges(*graph),
              (std::vector<std::pair<KtDbObjectId, KtDbObjectId>>{{layer, linetype}}));
    (void)addLine(layer);
    graph.reset(graphOf({layer, linetype}));
    EXPECT_EQ(db->purge(*graph), Tavo::eOk);
    // The line uses the layer, the layer uses the linetype, so the use passes along the edge and
    // neither node is left.
    EXPECT_EQ(graph->numNodes(), 0) << "an outside use takes both out";

    // Two candidates that use each other: B, walked first, also gets an edge to itself.
    const KtDbObjectId a = addObject(L"A");
    const KtDbObjectId b = addObject(L"B", {a});
    setUses(a, {b});
    graph.reset(graphOf({a, b}));
    EXPECT_EQ(db->purge(*graph), Tavo::eOk);
    ASSERT_EQ(graph->numNodes(), 2);
    std::vector<std::pair<KtDbObjectId, KtDbObjectId>> expected{{a, b}, {b, a}, {b, b}};
    // Sorted like the result of edges, because the order of ids does not have to follow the order
    // in which the objects were added.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(edges(*graph), expected);
    (void)addObject(L"OUTSIDE", {b});
    graph.reset(graphOf({a, b}));
    EXPECT_EQ(db->purge(*graph), Tavo::eOk);
    // OUTSIDE points at B alone, but B points at A, so the use reaches both and the cycle does not
    // hold them in the graph.
    EXPECT_EQ(graph->numNodes(), 0);
}

TEST_F(Purge, ReferenceListTakesTheMaskedEntriesAndEmptiesTheQueue)
{
    const KtDbObjectId first = addObject(L"FIRST");
    const KtDbObjectId second = addObject(L"SECOND");
    const KtDbObjectId gone = addObject(L"GONE");
    erase(gone);
    // Six entries go in and two come out on the first transfer. The ownership of the erased object
    // and the null id are dropped, and so are the two pointer entries, which leaves the soft
    // ownership of first and the hard ownership of second.
    KtDbIdRefQueue queue(KtDbIdRefQueue::kPaged);
    (void)queue.enqueue(first, KtDb::kSoftOwnershipRef);
    (void)queue.enqueue(first, KtDb::kHardPointerRef);
    (void)queue.enqueue(gone, KtDb::kHardOwnershipRef);
    (void)queue.enqueue(KtDbObjectId(), KtDb::kHardOwnershipRef);
    (void)queue.enqueue(second, KtDb::kHardOwnershipRef);
    (void)queue.enqueue(second, KtDb::kSoftPointerRef);

    // The id filer hands the queue on to its controller's list.
    KtDbFilerController controller;
    KtDbIdFiler filer;
    filer.setController(&controller);
    EXPECT_EQ(filer.addReferences(queue), Tavo::eOk);
    EXPECT_EQ(queue.count(), 0);
    std::vector<PvDbTypedId> taken;
    PvDbTypedId entry;
    // Popping empties the controller's list, so the second part of the test starts from nothing
    // and can expect a count of one.
    while (controller.referenceList().popFront(entry))
        taken.push_back(entry);
    EXPECT_EQ(taken, (std::vector<PvDbTypedId>{{first, KtDb::kSoftOwnershipRef},
                                               {second, KtDb::kHardOwnershipRef}}));

    // Any mask: the hard kinds.
    (void)queue.enqueue(first, KtDb::kSoftOwnershipRef);
    (void)queue.enqueue(first, KtDb::kHardPointerRef);
    // Given mask 1, the list takes the hard pointer and passes over the soft ownership that the
    // first transfer accepted. The queue is emptied all the same, so an entry that is passed over
    // is not kept for a later call.
    controller.referenceList().addReference(queue, 1);
    EXPECT_EQ(queue.count(), 0);
    ASSERT_EQ(controller.referenceList().count(), 1);
    EXPECT_EQ(controller.referenceList().head()->value,
              (PvDbTypedId{first, KtDb::kHardPointerRef}));
}
