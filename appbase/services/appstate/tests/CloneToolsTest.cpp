// Tests of cloning objects between databases and of the proposed insertion point.
#include "CloneTools.h"

#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbCircle.h"
#include "KtDbDatabase.h"
#include "KtDbEntity.h"
#include "KtDbFunctions.h"
#include "KtDbIdMapping.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLayoutManager.h"
#include "KtDbLine.h"
#include "KtDbLongTransaction.h"
#include "KtDbSystemInternals.h"
#include "KtDbXline.h"
#include "PvSysvarTestSupport.h"
#include "TavoDocContext.h"
#include "TavoRtCodes.h"
#include "TavoTickCount.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "OrelInterfaceGetters.h"

namespace {

// A host whose user presses the cancel key from the given question on.
class CloneHost : public PvSysvarTestHost
{
public:
    bool userBreak(bool) const override { return ++questions >= breakAt && breakAt > 0; }

    mutable int questions = 0;
    int breakAt = 0; // 0: never
};

// The clock moves on two seconds at every look, so that every cancel check asks the user.
DWORD g_cloneTick = 0;

DWORD cloneClock()
{
    g_cloneTick += 2000;
    return g_cloneTick;
}

// The interface layer's registry, with its system-variable service, for the scope.
struct CloneRegistryScope
{
    CloneRegistryScope() : owned(TavoContextManager::InitTavoCtxMgr() == Tavo::eOk) {}

    ~CloneRegistryScope() { end(); }

    CloneRegistryScope(const CloneRegistryScope &) = delete;
    CloneRegistryScope &operator=(const CloneRegistryScope &) = delete;

    void end()
    {
        if (owned)
            TavoContextManager::DestoryTavoCtxMgr();
        owned = false;
    }

    bool owned;
};

// Writes down what the reactor heard, with the number of entities the destination held then.
class CloneReactor : public SmartCloneReactorInterface
{
public:
    explicit CloneReactor(std::function<int()> count) : m_count(std::move(count)) {}

    void entityWasCloned(const KtDbObjectId &source, const KtDbObjectId &clone, bool) override
    {
        sources.push_back(source);
        clones.push_back(clone);
        countsSeen.push_back(m_count());
    }

    std::vector<KtDbObjectId> sources;
    std::vector<KtDbObjectId> clones;
    std::vector<int> countsSeen;

private:
    std::function<int()> m_count;
};

// Two new drawings: the source holds a line from (1, 2, 0) to (5, 6, 0) and a circle whose
// extents run from (-1, 4, 0) to (3, 8, 0); the destination is the working database.
class CloneToolsTest : public ::testing::Test
{
protected:
    CloneToolsTest()
    {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
        source.reset(new KtDbDatabase(true, true));
        destination.reset(new KtDbDatabase(true, true));
        host.setWorkingDatabase(destination.get());
        m_savedHost = s_pServices;
        (void)ktdbSetHostApplicationServices(&host);
        m_savedClock = tavoSetTickCountProc(&cloneClock);
        line = append(source.get(), new KtDbLine(KtGePoint3d(1, 2, 0), KtGePoint3d(5, 6, 0)));
        circle = append(source.get(),
                        new KtDbCircle(KtGePoint3d(1, 6, 0), KtGeVector3d(0, 0, 1), 2.0));
        ids.append(line);
        ids.append(circle);
    }

    ~CloneToolsTest() override
    {
        (void)tavoSetTickCountProc(m_savedClock);
        (void)ktdbSetHostApplicationServices(m_savedHost);
        host.setWorkingDatabase(nullptr);
    }

    // The model space (model true) or the current paper space of db.
    static KtDbObjectId space(KtDbDatabase *db, bool model)
    {
        KtDbBlockTable *table = nullptr;
        EXPECT_EQ(db->getBlockTable(table, KtDb::kForRead), Tavo::eOk);
        if (!table)
            return KtDbObjectId();
        const KtDbObjectId id = model ? table->modelSpaceId() : table->paperSpaceId();
        (void)table->close();
        return id;
    }

    static KtDbObjectId modelSpace(KtDbDatabase *db) { return space(db, true); }

    static KtDbObjectId append(KtDbDatabase *db, KtDbEntity *entity)
    {
        KtDbObject *object = nullptr;
        KtDbObjectId id;
        EXPECT_EQ(ktdbOpenKtDbObject(object, modelSpace(db), KtDb::kForWrite), Tavo::eOk);
        auto *space = KtDbBlockTableRecord::cast(object);
        if (!space || space->appendKtDbEntity(id, entity) != Tavo::eOk)
            delete entity;
        else
            (void)entity->close();
        if (object)
            (void)object->close();
        return id;
    }

    // The live entities of db's model space.
    static int entityCount(KtDbDatabase *db)
    {
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, modelSpace(db), KtDb::kForRead) != Tavo::eOk)
            return -1;
        auto *space = KtDbBlockTableRecord::cast(object);
        KtDbBlockTableRecordIterator *it = nullptr;
        int count = 0;
        if (space && space->newIterator(it) == Tavo::eOk && it) {
            for (; !it->done(); it->step())
                ++count;
            delete it;
        }
        (void)object->close();
        return count;
    }

    // The id of a new layer called name in db.
    static KtDbObjectId addLayer(KtDbDatabase *db, const wchar_t *name)
    {
        KtDbLayerTable *table = nullptr;
        KtDbObjectId id;
        EXPECT_EQ(db->getLayerTable(table, KtDb::kForWrite), Tavo::eOk);
        if (!table)
            return id;
        auto *record = new KtDbLayerTableRecord;
        EXPECT_EQ(record->setName(name), Tavo::eOk);
        if (table->add(id, record) == Tavo::eOk)
            (void)record->close();
        else
            delete record;
        (void)table->close();
        return id;
    }

    // Whether db has a layer called name that is not erased.
    static bool hasLayer(KtDbDatabase *db, const wchar_t *name)
    {
        KtDbLayerTable *table = nullptr;
        if (db->getLayerTable(table, KtDb::kForRead) != Tavo::eOk || !table)
            return false;
        KtDbObjectId id;
        const bool found = table->getAt(name, id, false) == Tavo::eOk && !id.isErased();
        (void)table->close();
        return found;
    }

    // Puts the entity of id on layer.
    static void putOnLayer(const KtDbObjectId &id, const KtDbObjectId &layer)
    {
        KtDbEntity *entity = nullptr;
        ASSERT_EQ(ktdbOpenKtDbEntity(entity, id, KtDb::kForWrite), Tavo::eOk);
        EXPECT_EQ(entity->setLayer(layer), Tavo::eOk);
        (void)entity->close();
    }

    void setUcsOrigin(const KtGePoint3d &origin)
    {
        KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(destination.get());
        ASSERT_NE(imp, nullptr);
        ASSERT_EQ(imp->headerVar().setUcsorg(origin), Tavo::eOk);
    }

    PvSysvarMapsScope maps;
    CloneRegistryScope registry;
    CloneHost host;
    std::unique_ptr<KtDbDatabase> source;
    std::unique_ptr<KtDbDatabase> destination;
    KtDbObjectId line;
    KtDbObjectId circle;
    KtArray<KtDbObjectId> ids;

private:
    KtDbHostApplicationServices *m_savedHost = nullptr;
    TavoTickCountProc m_savedClock = nullptr;
};

} // namespace

TEST_F(CloneToolsTest, InsertPointIsTheLowestCornerWithTheUcsElevation)
{
    setUcsOrigin(KtGePoint3d(10, 20, 7.5));
    const KtGePoint3d point = CloneTools::findInsertPoint(ids);
    EXPECT_DOUBLE_EQ(point.x, -1.0);
    EXPECT_DOUBLE_EQ(point.y, 2.0);
    EXPECT_DOUBLE_EQ(point.z, 7.5);

    const KtGePoint3d none = CloneTools::findInsertPoint(KtArray<KtDbObjectId>());
    EXPECT_DOUBLE_EQ(none.x, 0.0);
    EXPECT_DOUBLE_EQ(none.y, 0.0);
    EXPECT_DOUBLE_EQ(none.z, 7.5);

    // An xline has no extents: its base point counts.
    KtDbXline *xline = new KtDbXline;
    ASSERT_EQ(xline->setBasePoint(KtGePoint3d(-4, 3, -2)), Tavo::eOk);
    KtArray<KtDbObjectId> withXline(ids);
    withXline.append(append(source.get(), xline));
    const KtGePoint3d lowest = CloneTools::findInsertPoint(withXline);
    EXPECT_DOUBLE_EQ(lowest.x, -4.0);
    EXPECT_DOUBLE_EQ(lowest.y, 2.0);
    EXPECT_DOUBLE_EQ(lowest.z, 7.5); // z is the elevation, not the lowest point's
}

TEST_F(CloneToolsTest, ClonesIntoAnotherDatabaseOrTheSameOne)
{
    struct Case
    {
        const char *name;
        bool sameDatabase;
    };

    for (const Case &c : {Case{"between databases", false}, Case{"within one database", true}}) {
        SCOPED_TRACE(c.name);
        KtDbDatabase *target = c.sameDatabase ? source.get() : destination.get();
        host.setWorkingDatabase(target);
        const int before = entityCount(target);
        CloneTools::SmartCloneSession session;
        KtArray<KtDbObjectId> cloned;
        EXPECT_EQ(session.smartCloneToDb(source.get(), ids, target, cloned), RTNORM);
        EXPECT_EQ(session.status(), RTNORM);
        ASSERT_EQ(cloned.length(), 2);
        EXPECT_EQ(entityCount(target), before + 2);
        for (int i = 0; i < cloned.length(); ++i) {
            EXPECT_EQ(cloned[i].database(), target);
            EXPECT_NE(cloned[i], line);
            EXPECT_NE(cloned[i], circle);
        }
        EXPECT_EQ(entityCount(source.get()), c.sameDatabase ? 4 : 2);
    }
}

TEST_F(CloneToolsTest, ReactorHearsOfTheClonesOnlyAfterAllWereMade)
{
    KtDbDatabase *target = destination.get();
    CloneReactor reactor([this] { return entityCount(destination.get()); });
    CloneTools::SmartCloneSession session;
    session.setSmartCloneReactor(&reactor);
    KtArray<KtDbObjectId> cloned;
    ASSERT_EQ(session.smartCloneToDb(source.get(), ids, target, cloned), RTNORM);
    ASSERT_EQ(reactor.clones.size(), 2u);
    EXPECT_EQ(reactor.countsSeen, (std::vector<int>{2, 2}));
    EXPECT_EQ(reactor.sources, (std::vector<KtDbObjectId>{line, circle}));
    EXPECT_EQ(reactor.clones[0], cloned[0]);
    EXPECT_EQ(reactor.clones[1], cloned[1]);
}

TEST_F(CloneToolsTest, CancelledRunLeavesTheTargetAsItWas)
{
    struct Case
    {
        const char *name;
        bool withReactor;
    };

    // The line brings its layer along; a cancelled run must take that back as well.
    putOnLayer(line, addLayer(source.get(), L"Walls"));
    for (const Case &c : {Case{"without a reactor", false}, Case{"with a reactor", true}}) {
        SCOPED_TRACE(c.name);
        KtDbDatabase *target = destination.get();
        const int before = entityCount(target);
        ASSERT_FALSE(hasLayer(target, L"Walls"));
        CloneReactor reactor([] { return 0; });
        CloneTools::SmartCloneSession session;
        if (c.withReactor)
            session.setSmartCloneReactor(&reactor);
        host.questions = 0;
        host.breakAt = 1; // the first check, right after the first clone
        KtArray<KtDbObjectId> cloned;
        cloned.append(line); // whatever the caller had is gone after a failed run
        EXPECT_EQ(session.smartCloneToDb(source.get(), ids, target, cloned), RTCAN);
        EXPECT_EQ(session.status(), RTCAN);
        EXPECT_EQ(host.questions, 1);
        EXPECT_EQ(cloned.length(), 0);
        EXPECT_EQ(entityCount(target), before);
        EXPECT_FALSE(hasLayer(target, L"Walls"));
        EXPECT_TRUE(reactor.clones.empty());
    }
}

TEST_F(CloneToolsTest, ReferencesPointIntoTheTargetWhenTheLastIdIsSkipped)
{
    putOnLayer(line, addLayer(source.get(), L"Walls"));
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, circle, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(object->erase(), Tavo::eOk);
    (void)object->close();

    KtDbDatabase *target = destination.get();
    CloneTools::SmartCloneSession session;
    KtArray<KtDbObjectId> cloned;
    ASSERT_EQ(session.smartCloneToDb(source.get(), ids, target, cloned), RTNORM);
    ASSERT_EQ(cloned.length(), 1);
    KtDbEntity *entity = nullptr;
    ASSERT_EQ(ktdbOpenKtDbEntity(entity, cloned[0], KtDb::kForRead), Tavo::eOk);
    const KtDbObjectId layer = entity->layerId();
    (void)entity->close();
    EXPECT_EQ(layer.database(), target);
    EXPECT_TRUE(hasLayer(target, L"Walls"));
}

TEST_F(CloneToolsTest, CancelCheckAsksTheUserAtMostOnceASecond)
{
    CloneTools::SmartCloneSession session;
    host.breakAt = 1;
    g_cloneTick = 10000;
    std::uint32_t last = 11000; // the clock reads 12000 next: 1000 ms passed
    EXPECT_TRUE(session.hasContinue(40, last));
    EXPECT_EQ(host.questions, 0);
    EXPECT_EQ(last, 11000u);
    EXPECT_EQ(session.progressPercent(), 40);
    last = 12999; // 1001 ms before the next look at 14000
    EXPECT_FALSE(session.hasContinue(50, last));
    EXPECT_EQ(last, 14000u);
    EXPECT_EQ(session.status(), RTCAN);
}

TEST_F(CloneToolsTest, WithoutTheSystemVariableServiceNothingIsCloned)
{
    ASSERT_TRUE(registry.owned);
    registry.end();
    KtDbDatabase *target = destination.get();
    CloneTools::SmartCloneSession session;
    KtArray<KtDbObjectId> cloned;
    EXPECT_EQ(session.smartCloneToDb(source.get(), ids, target, cloned), RTERROR);
    EXPECT_EQ(entityCount(target), 0);
    EXPECT_EQ(cloned.length(), 0);
}

TEST_F(CloneToolsTest, PostProcessingNeedsALiveSourceAndClone)
{
    CloneTools::SmartCloneSession session;
    KtArray<KtDbObjectId> cloned;
    KtDbLongTransaction *transaction = nullptr;
    EXPECT_FALSE(session.postProcessing(KtDbIdPair(), ids, cloned, transaction, destination.get(),
                                        false));
    EXPECT_FALSE(session.postProcessing(KtDbIdPair(line, KtDbObjectId(), true), ids, cloned,
                                        transaction, destination.get(), false));
    // A clone that is no entity is handled but not listed.
    EXPECT_TRUE(session.postProcessing(KtDbIdPair(line, modelSpace(destination.get()), true), ids,
                                       cloned, transaction, destination.get(), false));
    EXPECT_EQ(cloned.length(), 0);
    EXPECT_TRUE(session.postProcessing(KtDbIdPair(line, circle, true), ids, cloned, transaction,
                                       destination.get(), false));
    ASSERT_EQ(cloned.length(), 1);
    EXPECT_EQ(cloned[0], circle);
}

// While an xref is edited in place its clones join the edit's work set; in an edit of a block
// of the same drawing they stay out.
TEST_F(CloneToolsTest, ClonesJoinTheWorkSetOfAnXrefEditedInPlace)
{
    KtDbBlockTable *table = nullptr;
    ASSERT_EQ(source->getBlockTable(table, KtDb::kForWrite), Tavo::eOk);
    auto *record = new KtDbBlockTableRecord;
    ASSERT_EQ(record->setName(L"Plan"), Tavo::eOk);
    KtDbObjectId plan;
    ASSERT_EQ(table->add(plan, record), Tavo::eOk);
    (void)record->close();
    (void)table->close();

    for (int type : {int(KtDbLongTransaction::kSameDb), int(KtDbLongTransaction::kXrefDb)}) {
        SCOPED_TRACE(type);
        auto *transaction = new KtDbLongTransaction;
        transaction->_setType(type);
        transaction->_setOriginBlock(plan);
        transaction->_setDestinationBlock(modelSpace(source.get()));
        KtDbObjectId id;
        ASSERT_EQ(source->addKtDbObject(id, transaction), Tavo::eOk);
        KtDbIdMapping mapping;
        transaction->_setActiveIdMap(&mapping);
        KtArray<KtDbObjectId> inPlace;
        inPlace.append(line);
        ASSERT_EQ(transaction->_initWorkSet(KtArray<KtDbObjectId>(), inPlace), Tavo::eOk);
        transaction->_setActiveIdMap(nullptr);

        CloneTools::SmartCloneSession session;
        KtArray<KtDbObjectId> cloned;
        EXPECT_TRUE(session.postProcessing(KtDbIdPair(line, circle, true), ids, cloned, transaction,
                                           source.get(), true));
        EXPECT_EQ(transaction->workSetHas(circle), type == KtDbLongTransaction::kXrefDb);
        EXPECT_EQ(cloned.length(), 1);
        // A clone in the work set already is left as it is.
        EXPECT_TRUE(session.postProcessing(KtDbIdPair(line, circle, true), ids, cloned, transaction,
                                           source.get(), true));
        ASSERT_EQ(transaction->erase(true), Tavo::eOk);
        (void)transaction->close();
    }
}

TEST_F(CloneToolsTest, ClonesGoIntoTheSpaceTheDestinationShows)
{
    // The destination, the working database, shows its paper layout.
    KtDbLayoutManager layouts;
    ASSERT_EQ(layouts.setCurrentLayout(L"Layout1"), Tavo::eOk);
    ASSERT_FALSE(destination->tilemode());
    KtDbDatabase *target = destination.get();
    CloneTools::SmartCloneSession session;
    KtArray<KtDbObjectId> cloned;
    ASSERT_EQ(session.smartCloneToDb(source.get(), ids, target, cloned), RTNORM);
    ASSERT_EQ(cloned.length(), 2);
    EXPECT_EQ(entityCount(target), 0); // nothing in model space
    for (int i = 0; i < cloned.length(); ++i) {
        KtDbEntity *entity = nullptr;
        ASSERT_EQ(ktdbOpenKtDbEntity(entity, cloned[i], KtDb::kForRead), Tavo::eOk);
        EXPECT_EQ(entity->ownerId(), space(target, false));
        (void)entity->close();
    }
}
