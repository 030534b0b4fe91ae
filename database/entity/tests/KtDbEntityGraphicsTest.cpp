// The entity protocol slots: class id, the refusing defaults, the bounding-box intersection and
// the order in which the graphics model and the reactors hear of an entity.

#include "KtDbBlockReference.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbCloneHooks.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbEntity.h"
#include "KtDbEntityDrawHooks.h"
#include "KtDbEntityImp.h"
#include "KtDbEntityReactor.h"
#include "KtDbExtents.h"
#include "KtDbGuid.h"
#include "KtDbHeaderVar.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpObject.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSymbolTable.h"
#include "KtDbSystemInternals.h"
#include "KtGeLineSeg3d.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtGeVector3d.h"
#include "KtGiMapper.h"
#include "KtGsModel.h"
#include "KtRxModuleGlobal.h"
#include "PvDbTestHost.h"
#include "PvEntityTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

/// An entity whose extents are a fixed box.
class EntityGraphicsBox : public KtDbEntity
{
public:
    EntityGraphicsBox(const KtGePoint3d &lo, const KtGePoint3d &hi) : m_box(lo, hi) {}

    Tavo::ErrorStatus getGeomExtents(KtDbExtents &extents) const override
    {
        extents = m_box;
        return Tavo::eOk;
    }

private:
    KtDbExtents m_box;
};

/// A straight segment that the fake line intersection below meets.
class EntityGraphicsSegment : public KtDbEntity
{
public:
    EntityGraphicsSegment(const KtGePoint3d &start, const KtGePoint3d &end) : segment(start, end) {}

    KtGeLineSeg3d segment;
};

struct EntityGraphicsLineCalls
{
    int calls = 0;
    int failAtCall = 0; ///< 0: never
    KtDb::Intersect lastType = KtDb::kExtendNeither;
    std::intptr_t lastMarker = 0;
};

EntityGraphicsLineCalls g_entityGraphicsLine;

/// The intersection of the edge with an EntityGraphicsSegment; a failing call appends a point
/// first, so that the caller must drop it again.
Tavo::ErrorStatus entityGraphicsLineIntersect(const KtGePoint3d &start, const KtGePoint3d &end,
                                              const KtDbEntity *other, KtDb::Intersect intType,
                                              const KtGePlane *, KtArray<KtGePoint3d> &points,
                                              std::intptr_t otherGsMarker)
{
    EntityGraphicsLineCalls &state = g_entityGraphicsLine;
    ++state.calls;
    state.lastType = intType;
    state.lastMarker = otherGsMarker;
    if (state.calls == state.failAtCall) {
        points.append(start);
        return Tavo::eInvalidInput;
    }
    const auto *segment = dynamic_cast<const EntityGraphicsSegment *>(other);
    if (!segment)
        return Tavo::eNotImplementedYet;
    KtGePoint3d hit;
    if (KtGeLineSeg3d(start, end).intersectWith(segment->segment, hit))
        points.append(hit);
    return Tavo::eOk;
}

/// Installs the fake line intersection for one test.
class EntityGraphicsBoxIntersect : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pvDbTestStartRuntime();
        g_entityGraphicsLine = EntityGraphicsLineCalls();
        PvDbEntityDrawHooks hooks = PvDbEntityDrawHooks::current();
        hooks.lineIntersect = &entityGraphicsLineIntersect;
        m_former = PvDbEntityDrawHooks::install(&hooks);
    }

    void TearDown() override { PvDbEntityDrawHooks::install(&m_former); }

private:
    PvDbEntityDrawHooks m_former;
};

} // namespace

TEST(EntityGraphics, ClassIdIsTheEntityClassId)
{
    pvDbTestStartRuntime();
    KtDbEntity entity;
    GUID id;
    std::memset(&id, 0, sizeof id);
    ASSERT_EQ(entity.getClassID(&id), Tavo::eOk);
    EXPECT_EQ(id.Data1, 0x7BC619F9u);
    EXPECT_EQ(id.Data2, 0xDA39);
    EXPECT_EQ(id.Data3, 0x49B0);
    const std::uint8_t tail[8] = {0xA9, 0x94, 0x60, 0xC0, 0x39, 0x97, 0xCD, 0xE8};
    EXPECT_EQ(std::memcmp(id.Data4, tail, 8), 0);
}

TEST(EntityGraphics, RefusingDefaults)
{
    pvDbTestStartRuntime();
    KtDbEntity entity;
    KtDbEntity other;
    const KtDbFullSubentPath path;
    KtArray<KtGePoint3d> points;
    KtArray<int> ids;
    KtDbGripDataPtrArray grips;
    KtDbVoidPtrArray appData;
    KtArray<KtDbFullSubentPath> paths;
    const KtGePoint3d origin;
    const KtGeVector3d x(1, 0, 0);
    const KtGePlane plane;

    struct Case
    {
        const char *slot;
        std::function<Tavo::ErrorStatus()> call;
        Tavo::ErrorStatus expected;
    };

    const std::vector<Case> cases = {
            {"getPlane",
             [&] {
                 KtGePlane p;
                 KtDb::Planarity planarity = KtDb::kPlanar;
                 return entity.getPlane(p, planarity);
             },
             Tavo::eNotApplicable},
            {"getSubentClassId",
             [&] {
                 CLSID id;
                 return entity.getSubentClassId(path, &id);
             },
             Tavo::eNotImplementedYet},
            {"getGripPointsAtSubentPath",
             [&] { return entity.getGripPointsAtSubentPath(path, grips, 1.0, 3, x, 0); },
             Tavo::eNotImplementedYet},
            {"moveGripPointsAtSubentPaths",
             [&] { return entity.moveGripPointsAtSubentPaths(paths, appData, x, 0); },
             Tavo::eNotImplementedYet},
            {"getOsnapPoints",
             [&] {
                 return entity.getOsnapPoints(KtDb::kOsModeEnd, 0, origin, origin,
                                              KtGeMatrix3d::kIdentity, points);
             },
             Tavo::eNotImplementedYet},
            {"getOsnapPoints with ids",
             [&] {
                 return entity.getOsnapPoints(KtDb::kOsModeEnd, 0, origin, origin,
                                              KtGeMatrix3d::kIdentity, points, ids);
             },
             Tavo::eNotImplementedYet},
            {"getGripPoints grip data", [&] { return entity.getGripPoints(grips, 1.0, 3, x, 0); },
             Tavo::eNotImplementedYet},
            {"moveGripPointsAt grip data", [&] { return entity.moveGripPointsAt(appData, x, 0); },
             Tavo::eNotImplementedYet},
            {"intersectWith",
             [&] { return entity.intersectWith(&other, KtDb::kExtendNeither, points); },
             Tavo::eNotImplementedYet},
            {"intersectWith plane",
             [&] { return entity.intersectWith(&other, KtDb::kExtendNeither, plane, points); },
             Tavo::eNotImplementedYet},
            {"highlight", [&] { return entity.highlight(); }, Tavo::eNotSupportedInDwgApi},
            {"unhighlight", [&] { return entity.unhighlight(path, true); },
             Tavo::eNotSupportedInDwgApi},
            {"explodeToBlock", [&] { return entity.explodeToBlock(nullptr); },
             Tavo::eNullObjectPointer},
            {"getMaterialMapper",
             [&] {
                 KtGiMapper mapper;
                 return entity.getMaterialMapper(mapper);
             },
             Tavo::eNotImplementedYet},
            {"setMaterialMapper", [&] { return entity.setMaterialMapper(nullptr); },
             Tavo::eNotImplementedYet},
            {"getGripEntityUCS",
             [&] {
                 KtGeVector3d normal(7, 7, 7);
                 KtGePoint3d at(7, 7, 7);
                 KtGeVector3d axis(7, 7, 7);
                 const Tavo::ErrorStatus es = entity.getGripEntityUCS(nullptr, normal, at, axis);
                 EXPECT_EQ(at, KtGePoint3d(7, 7, 7));
                 return es;
             },
             Tavo::eOk},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.call(), c.expected) << c.slot;
    EXPECT_TRUE(points.isEmpty());

    int numPaths = 5;
    KtDbFullSubentPath stale;
    KtDbFullSubentPath *found = &stale;
    EXPECT_EQ(
            entity.getSubentPathsAtGsMarker(1, 0, origin, KtGeMatrix3d::kIdentity, numPaths, found),
            Tavo::eNotImplementedYet);
    EXPECT_EQ(numPaths, 0);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(entity.collisionType(), KtDb::kCollisionTypeSolid);
    entity.dragStatus(KtDb::kDragEnd);
    entity.gripStatus(KtDb::kGripsDone);
    entity.subentGripStatus(KtDb::kGripsToBeDeleted, path);
}

TEST_F(EntityGraphicsBoxIntersect, ACornerCrossingIsReportedOnceAfterTheEarlierPoints)
{
    EntityGraphicsBox box(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 1));
    // Through the corner (1, 1, 0), where three edges meet.
    EntityGraphicsSegment line(KtGePoint3d(2, 0, 0), KtGePoint3d(0, 2, 0));
    KtArray<KtGePoint3d> points;
    points.append(KtGePoint3d(1, 1, 0)); // already there: not the caller's to lose
    ASSERT_EQ(box.boundingBoxIntersectWith(&line, KtDb::kExtendBothOperands, points, 5, 9),
              Tavo::eOk);
    EXPECT_EQ(g_entityGraphicsLine.calls, 12);
    EXPECT_EQ(g_entityGraphicsLine.lastType, KtDb::kExtendArgument);
    EXPECT_EQ(g_entityGraphicsLine.lastMarker, 9);
    ASSERT_EQ(points.length(), 2);
    EXPECT_TRUE(points[0].isEqualTo(KtGePoint3d(1, 1, 0)));
    EXPECT_TRUE(points[1].isEqualTo(KtGePoint3d(1, 1, 0)));

    // A flat box skips its four zero-length edges; "extend this" leaves the edges as they are.
    g_entityGraphicsLine = EntityGraphicsLineCalls();
    EntityGraphicsBox flat(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0));
    KtArray<KtGePoint3d> flatPoints;
    const KtGePlane plane;
    ASSERT_EQ(flat.boundingBoxIntersectWith(&line, KtDb::kExtendThisOne, plane, flatPoints, 0, 0),
              Tavo::eOk);
    EXPECT_EQ(g_entityGraphicsLine.calls, 8);
    EXPECT_EQ(g_entityGraphicsLine.lastType, KtDb::kExtendNeither);
    ASSERT_EQ(flatPoints.length(), 1);
    EXPECT_TRUE(flatPoints[0].isEqualTo(KtGePoint3d(1, 1, 0)));
}

TEST_F(EntityGraphicsBoxIntersect, AFailingEdgeDropsWhatThisCallAppended)
{
    EntityGraphicsBox box(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 1));
    EntityGraphicsSegment line(KtGePoint3d(2, 0, 0), KtGePoint3d(0, 2, 0));
    KtArray<KtGePoint3d> points;
    points.append(KtGePoint3d(5, 5, 5));
    g_entityGraphicsLine.failAtCall = 7; // after the corner was found
    EXPECT_EQ(box.boundingBoxIntersectWith(&line, KtDb::kExtendNeither, points, 0, 0),
              Tavo::eInvalidInput);
    EXPECT_EQ(g_entityGraphicsLine.calls, 7);
    ASSERT_EQ(points.length(), 1);
    EXPECT_TRUE(points[0].isEqualTo(KtGePoint3d(5, 5, 5)));

    // Extents that fail are answered before any edge.
    KtDbEntity plain;
    g_entityGraphicsLine = EntityGraphicsLineCalls();
    EXPECT_EQ(plain.boundingBoxIntersectWith(&line, KtDb::kExtendNeither, points, 0, 0),
              Tavo::eInvalidExtents);
    EXPECT_EQ(g_entityGraphicsLine.calls, 0);
}

namespace {

std::vector<std::string> g_entityGraphicsEvents;

class EntityGraphicsModel : public KtGsModel
{
public:
    void onAdded(KtGiDrawable *, KtDbObjectId parent) override { record("added", parent); }

    void onModified(KtGiDrawable *, KtDbObjectId parent) override { record("modified", parent); }

    void onErased(KtGiDrawable *, KtDbObjectId parent) override { record("erased", parent); }

    KtDbObjectId expectedParent;

private:
    void record(const char *what, KtDbObjectId parent)
    {
        g_entityGraphicsEvents.emplace_back(std::string(what)
                                            + (parent == expectedParent ? "" : " (wrong parent)"));
    }
};

class EntityGraphicsReactor : public KtDbEntityReactor
{
public:
    void modifiedGraphics(const KtDbEntity *) override
    {
        g_entityGraphicsEvents.emplace_back("reactor");
    }

    void dragCloneToBeDeleted(const KtDbEntity *, const KtDbEntity *) override
    {
        g_entityGraphicsEvents.emplace_back("clone to be deleted");
    }
};

class EntityGraphicsNotify : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pvDbTestStartRuntime();
        ktdbRxInitPredefinedClasses();
        g_entityGraphicsEvents.clear();
        m_former = KtDbImpObject::setDatabaseServices(&m_services);
        db = new KtDbDatabase(false, false);
        auto *table = new KtDbSymbolTable;
        ASSERT_EQ(db->addKtDbObject(owner, table), Tavo::eOk);
        ASSERT_EQ(table->close(), Tavo::eOk);
        // Erasing looks for the block table.
        auto *blocks = new KtDbSymbolTable;
        KtDbObjectId blocksId;
        ASSERT_EQ(db->addKtDbObject(blocksId, blocks), Tavo::eOk);
        ASSERT_EQ(blocks->close(), Tavo::eOk);
        KtDbSystemInternals::getImpDatabase(db)->headerVar()._setblockTable(blocksId);
        model.expectedParent = owner;
        db->setGsModel(&model);
    }

    void TearDown() override
    {
        db->setGsModel(nullptr);
        delete db;
        KtDbImpObject::setDatabaseServices(m_former);
    }

    /// A new owned entity with the reactor, closed.
    KtDbObjectId addEntity()
    {
        auto *entity = new KtDbEntity;
        entity->setOwnerId(owner);
        KtDbObjectId id;
        EXPECT_EQ(db->addKtDbObject(id, entity), Tavo::eOk);
        entity->addReactor(&reactor);
        EXPECT_EQ(entity->close(), Tavo::eOk);
        return id;
    }

    KtDbEntity *openForWrite(KtDbObjectId id)
    {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
        return KtDbEntity::cast(object);
    }

    KtDbDatabase *db = nullptr;
    KtDbObjectId owner;
    EntityGraphicsModel model;
    EntityGraphicsReactor reactor;

private:
    PvEntityTestServices m_services;
    KtDbObjectDatabaseServices *m_former = nullptr;
};

using EntityGraphicsEvents = std::vector<std::string>;

} // namespace

TEST_F(EntityGraphicsNotify, CloseTellsTheModelThenTheReactors)
{
    const KtDbObjectId id = addEntity();
    ASSERT_FALSE(g_entityGraphicsEvents.empty());
    EXPECT_EQ(g_entityGraphicsEvents.front(), "added");

    // A read open changes nothing and says nothing.
    g_entityGraphicsEvents.clear();
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
    ASSERT_EQ(object->close(), Tavo::eOk);
    EXPECT_EQ(g_entityGraphicsEvents, EntityGraphicsEvents{});

    KtDbEntity *entity = openForWrite(id);
    ASSERT_NE(entity, nullptr);
    entity->recordGraphicsModified(true);
    ASSERT_EQ(entity->close(), Tavo::eOk);
    EXPECT_EQ(g_entityGraphicsEvents, (EntityGraphicsEvents{"modified", "reactor"}));

    // Erasing: the erase itself tells the model (the entity is its own drawable); the close tells
    // it of the change, then of the erasure, then the reactors.
    g_entityGraphicsEvents.clear();
    entity = openForWrite(id);
    ASSERT_EQ(entity->erase(), Tavo::eOk);
    EXPECT_EQ(g_entityGraphicsEvents, EntityGraphicsEvents{"erased"});
    ASSERT_EQ(entity->close(), Tavo::eOk);
    EXPECT_EQ(g_entityGraphicsEvents,
              (EntityGraphicsEvents{"erased", "modified", "erased", "reactor"}));
}

// Entities look for their database's model only while some database has one: setting the same
// model again, dropping another database's and deleting a database with its model still set
// must leave this database's model counted.
TEST_F(EntityGraphicsNotify, ModelStaysHeardWhateverOtherDatabasesDo)
{
    const KtDbObjectId id = addEntity();
    EXPECT_TRUE(KtDbImpDatabase::anyGsModel());
    db->setGsModel(&model);
    {
        EntityGraphicsModel otherModel;
        KtDbDatabase other(false, false);
        other.setGsModel(&otherModel);
        other.setGsModel(nullptr);
        other.setGsModel(nullptr);
        other.setGsModel(&otherModel);
    }
    EXPECT_TRUE(KtDbImpDatabase::anyGsModel());
    g_entityGraphicsEvents.clear();
    KtDbEntity *entity = openForWrite(id);
    ASSERT_NE(entity, nullptr);
    entity->recordGraphicsModified(true);
    ASSERT_EQ(entity->close(), Tavo::eOk);
    EXPECT_EQ(g_entityGraphicsEvents, (EntityGraphicsEvents{"modified", "reactor"}));

    // Without any model the close tells the reactors alone.
    db->setGsModel(nullptr);
    EXPECT_FALSE(KtDbImpDatabase::anyGsModel());
    g_entityGraphicsEvents.clear();
    entity = openForWrite(id);
    ASSERT_NE(entity, nullptr);
    entity->recordGraphicsModified(true);
    ASSERT_EQ(entity->close(), Tavo::eOk);
    EXPECT_EQ(g_entityGraphicsEvents, EntityGraphicsEvents{"reactor"});
    db->setGsModel(&model);
}

TEST_F(EntityGraphicsNotify, RecordingNowSendsOnceAndClearsTheMark)
{
    const KtDbObjectId id = addEntity();
    g_entityGraphicsEvents.clear();
    KtDbEntity *entity = openForWrite(id);
    ASSERT_NE(entity, nullptr);
    entity->recordGraphicsModified(true);
    EXPECT_EQ(g_entityGraphicsEvents, EntityGraphicsEvents{});
    entity->recordGraphicsModified(false);
    EXPECT_EQ(g_entityGraphicsEvents, (EntityGraphicsEvents{"modified", "reactor"}));
    // The mark is gone: the close has nothing more to say.
    ASSERT_EQ(entity->close(), Tavo::eOk);
    EXPECT_EQ(g_entityGraphicsEvents, (EntityGraphicsEvents{"modified", "reactor"}));
}

TEST_F(EntityGraphicsNotify, GraphicsFlushAnswersByDatabase)
{
    KtDbEntity loose;
    EXPECT_EQ(static_cast<KtDbEntityImp *>(KtDbSystemInternals::getImpObject(&loose))
                      ->queueForGraphicsFlush(),
              Tavo::eNotInDatabase);

    const KtDbObjectId id = addEntity();
    g_entityGraphicsEvents.clear();
    KtDbEntity *entity = openForWrite(id);
    ASSERT_NE(entity, nullptr);
    auto *imp = static_cast<KtDbEntityImp *>(KtDbSystemInternals::getImpObject(entity));
    // Nothing marked: nothing sent.
    EXPECT_EQ(imp->queueForGraphicsFlush(), Tavo::eOk);
    EXPECT_EQ(g_entityGraphicsEvents, EntityGraphicsEvents{});
    entity->recordGraphicsModified(true);
    // Not the working database (there is none here).
    EXPECT_EQ(imp->queueForGraphicsFlush(), Tavo::eNotCurrentDatabase);
    EXPECT_EQ(g_entityGraphicsEvents, (EntityGraphicsEvents{"modified", "reactor"}));
    ASSERT_EQ(entity->close(), Tavo::eOk);
    EXPECT_EQ(g_entityGraphicsEvents, (EntityGraphicsEvents{"modified", "reactor"}));
}

namespace {

struct EntityGraphicsHighlight
{
    KtDbObjectId id;
    bool allViewports;
    bool on;
};

std::vector<EntityGraphicsHighlight> g_entityGraphicsHighlights;

void entityGraphicsHighlight(KtDbObjectId id, bool allViewports, bool on)
{
    g_entityGraphicsHighlights.push_back({id, allViewports, on});
}

/// Answers markers for every subentity path.
class EntityGraphicsMarked : public KtDbEntity
{
public:
    Tavo::ErrorStatus getGsMarkersAtSubentPath(const KtDbFullSubentPath &,
                                               KtArray<std::intptr_t> &markers) const override
    {
        markers.append(1);
        return Tavo::eOk;
    }
};

} // namespace

TEST_F(EntityGraphicsNotify, HighlightGoesToTheHostByIdOrByPath)
{
    PvDbTestHost host;
    (void)ktdbSetHostApplicationServices(&host);
    PvDbEntityDrawHooks hooks = PvDbEntityDrawHooks::current();
    hooks.highlight = &entityGraphicsHighlight;
    const PvDbEntityDrawHooks former = PvDbEntityDrawHooks::install(&hooks);
    g_entityGraphicsHighlights.clear();

    const KtDbObjectId id = addEntity();
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
    const KtDbEntity *entity = KtDbEntity::cast(object);
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(entity->highlight(), Tavo::eOk);
    EXPECT_EQ(entity->unhighlight(KtDbFullSubentPath(), true), Tavo::eOk);
    // A subentity needs the entity's markers, which the base does not have.
    KtDbObjectIdArray path;
    path.append(owner);
    path.append(id);
    const KtDbFullSubentPath edge(path, KtDbSubentId(2, 1));
    EXPECT_EQ(entity->highlight(edge), Tavo::eNotApplicable);
    ASSERT_EQ(object->close(), Tavo::eOk);

    EntityGraphicsMarked marked;
    EXPECT_EQ(marked.highlight(edge, true), Tavo::eOk);
    KtDbObjectIdArray none;
    EXPECT_EQ(marked.highlight(KtDbFullSubentPath(none, KtDbSubentId(2, 1))), Tavo::eOk);

    PvDbEntityDrawHooks::install(&former);
    (void)ktdbSetHostApplicationServices(nullptr);
    ASSERT_EQ(g_entityGraphicsHighlights.size(), 5u);

    const struct
    {
        KtDbObjectId id;
        bool all;
        bool on;
    } expected[] = {{id, false, true},
                    {id, true, false},
                    {owner, true, true},
                    {id, true, true},
                    {KtDbObjectId(), false, true}};

    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(g_entityGraphicsHighlights[i].id, expected[i].id) << i;
        EXPECT_EQ(g_entityGraphicsHighlights[i].allViewports, expected[i].all) << i;
        EXPECT_EQ(g_entityGraphicsHighlights[i].on, expected[i].on) << i;
    }
}

namespace {

int g_entityGraphicsAppends = 0;
KtDbDatabase *g_entityGraphicsDb = nullptr;

Tavo::ErrorStatus entityGraphicsExplode(const KtDbEntity *, KtArray<KtRxObject *> &entitySet)
{
    entitySet.append(new KtDbEntity);
    entitySet.append(new KtDbEntity);
    return Tavo::eOk;
}

/// Takes the first piece into the drawing and refuses the second.
Tavo::ErrorStatus entityGraphicsAppend(KtDbObject *, KtDbObject *entity)
{
    if (++g_entityGraphicsAppends > 1)
        return Tavo::eInvalidInput;
    KtDbObjectId id;
    return g_entityGraphicsDb->addKtDbObject(id, entity);
}

} // namespace

TEST_F(EntityGraphicsNotify, ExplodeToBlockAppendsEveryPieceAndAnswersTheLastAppend)
{
    PvDbEntityDrawHooks drawHooks = PvDbEntityDrawHooks::current();
    drawHooks.explode = &entityGraphicsExplode;
    const PvDbEntityDrawHooks formerDraw = PvDbEntityDrawHooks::install(&drawHooks);
    KtDbBlockTableRecord block;
    KtDbEntity entity;
    KtArray<KtDbObjectId> ids;

    // Without a block module no piece is kept, and none is leaked.
    KtDbCloneHooks cloneHooks = KtDbCloneHooks::current();
    cloneHooks.appendEntity = nullptr;
    const KtDbCloneHooks formerClone = KtDbCloneHooks::install(&cloneHooks);
    EXPECT_EQ(entity.explodeToBlock(&block, &ids), Tavo::eNotImplementedYet);
    EXPECT_TRUE(ids.isEmpty());

    cloneHooks.appendEntity = &entityGraphicsAppend;
    (void)KtDbCloneHooks::install(&cloneHooks);
    g_entityGraphicsAppends = 0;
    g_entityGraphicsDb = db;
    EXPECT_EQ(entity.explodeToBlock(&block, &ids), Tavo::eInvalidInput);
    EXPECT_EQ(g_entityGraphicsAppends, 2);
    ASSERT_EQ(ids.length(), 1);
    KtDbObject *piece = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(piece, ids[0], KtDb::kForRead), Tavo::eOk);
    EXPECT_NE(KtDbEntity::cast(piece), nullptr);
    EXPECT_EQ(piece->close(), Tavo::eOk);

    KtDbCloneHooks::install(&formerClone);
    PvDbEntityDrawHooks::install(&formerDraw);
}

// A hand-over to another entity passes the owner on; one to an object of another kind is
// refused.
TEST_F(EntityGraphicsNotify, HandOverPassesTheOwnerToAnEntityOnly)
{
    KtDbEntity *old = openForWrite(addEntity());
    ASSERT_NE(old, nullptr);
    auto *dictionary = new KtDbDictionary;
    EXPECT_EQ(old->handOverTo(dictionary), Tavo::eIllegalReplacement);
    delete dictionary;
    EXPECT_EQ(old->ownerId(), owner);

    auto *replacement = new KtDbEntity;
    EXPECT_EQ(old->handOverTo(replacement), Tavo::eObjectToBeDeleted);
    EXPECT_EQ(replacement->ownerId(), owner);
    EXPECT_EQ(replacement->database(), db);
    EXPECT_TRUE(old->ownerId().isNull());
    delete old;
    EXPECT_EQ(replacement->close(), Tavo::eOk);
}

// The clone of a drag about to go away is announced to the transient entity reactors.
TEST_F(EntityGraphicsNotify, CloneToBeDeletedGoesToTheEntityReactors)
{
    KtDbEntity *entity = openForWrite(addEntity());
    ASSERT_NE(entity, nullptr);
    g_entityGraphicsEvents.clear();
    KtDbEntity clone;
    static_cast<KtDbEntityImp *>(KtDbSystemInternals::getImpObject(entity))
            ->sendCloneToBeDeletedNotification(&clone);
    EXPECT_EQ(g_entityGraphicsEvents, EntityGraphicsEvents{"clone to be deleted"});
    g_entityGraphicsEvents.clear();
    EXPECT_EQ(entity->close(), Tavo::eOk);
}

namespace {

int g_breakPieces = 0;
Tavo::ErrorStatus g_breakExplode = Tavo::eOk;

/// Explodes into g_breakPieces plain entities, answering g_breakExplode.
Tavo::ErrorStatus entityBreakExplode(const KtDbEntity *, KtArray<KtRxObject *> &entitySet)
{
    for (int i = 0; i < g_breakPieces; ++i)
        entitySet.append(new KtDbEntity);
    return g_breakExplode;
}

/// A drawing with its block table and model space, and an explode that gives plain entities.
class EntityBreakToBlock : public PvEntityDatabaseTest
{
protected:
    EntityBreakToBlock() : PvEntityDatabaseTest(true) {}

    void SetUp() override
    {
        PvEntityDatabaseTest::SetUp();
        PvDbEntityDrawHooks hooks = PvDbEntityDrawHooks::current();
        hooks.explode = &entityBreakExplode;
        m_former = PvDbEntityDrawHooks::install(&hooks);
    }

    void TearDown() override
    {
        PvDbEntityDrawHooks::install(&m_former);
        PvEntityDatabaseTest::TearDown();
    }

private:
    PvDbEntityDrawHooks m_former;
};

} // namespace

TEST_F(EntityBreakToBlock, PiecesStandInForTheEntity)
{
    enum class Stand { Untouched, Erased, PieceReturned, Piece, Reference };

    const struct
    {
        const char *name;
        int pieces;
        Tavo::ErrorStatus explode;
        bool handOver;
        Stand stand;
    } cases[] = {
            {"explode refused", 2, Tavo::eNotApplicable, true, Stand::Untouched},
            {"no piece", 0, Tavo::eOk, true, Stand::Erased},
            {"one piece handed over", 1, Tavo::eOk, true, Stand::Piece},
            {"one piece kept by the caller", 1, Tavo::eOk, false, Stand::PieceReturned},
            {"two pieces in a block", 2, Tavo::eOk, true, Stand::Reference},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        g_breakPieces = c.pieces;
        g_breakExplode = c.explode;
        KtDbObject *space = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(space, db->currentSpaceId(), KtDb::kForWrite), Tavo::eOk);
        auto *model = KtDbBlockTableRecord::cast(space);
        ASSERT_NE(model, nullptr);
        auto *entity = new KtDbEntity;
        KtDbObjectId id;
        ASSERT_EQ(model->appendKtDbEntity(id, entity), Tavo::eOk);
        ASSERT_EQ(model->close(), Tavo::eOk);

        KtDbEntity *result = KtDbEntityImp::BreakToBlock(entity, KtDb::kDwgAC1009, c.handOver);
        const bool handedOver = entity->objectId().isNull();
        EXPECT_EQ(handedOver, c.stand == Stand::Piece || c.stand == Stand::Reference);
        EXPECT_EQ(result != nullptr,
                  c.stand == Stand::PieceReturned || c.stand == Stand::Reference);
        if (handedOver)
            delete entity;
        else
            EXPECT_EQ(entity->close(), Tavo::eOk);
        if (c.stand == Stand::PieceReturned) {
            EXPECT_TRUE(result->objectId().isNull());
            delete result;
        }

        KtDbObject *standing = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(standing, id, KtDb::kForRead, true), Tavo::eOk);
        EXPECT_EQ(standing->isErased(), c.stand == Stand::Erased);
        auto *reference = KtDbBlockReference::cast(standing);
        EXPECT_EQ(reference != nullptr, c.stand == Stand::Reference);
        if (reference) {
            EXPECT_EQ(result, standing);
            KtDbObject *block = nullptr;
            ASSERT_EQ(ktdbOpenKtDbObject(block, reference->blockTableRecord(), KtDb::kForRead),
                      Tavo::eOk);
            auto *record = KtDbBlockTableRecord::cast(block);
            ASSERT_NE(record, nullptr);
            EXPECT_TRUE(record->isAnonymous());
            KtDbBlockTableRecordIterator *walk = nullptr;
            ASSERT_EQ(record->newIterator(walk), Tavo::eOk);
            int held = 0;
            for (; !walk->done(); walk->step())
                ++held;
            delete walk;
            EXPECT_EQ(held, 2);
            EXPECT_EQ(block->close(), Tavo::eOk);
        }
        EXPECT_EQ(standing->close(), Tavo::eOk);
    }
}

namespace {

/// An entity that has no extents.
class EntityGraphicsNothing : public KtDbEntity
{
public:
    Tavo::ErrorStatus getGeomExtents(KtDbExtents &) const override { return Tavo::eNullExtents; }
};

class BlockExtents : public PvEntityDatabaseTest
{
protected:
    BlockExtents() : PvEntityDatabaseTest(true) {}

    // A block at origin holding entities; it is handed out open for read.
    KtDbBlockTableRecord *block(const KtGePoint3d &origin, std::vector<KtDbEntity *> entities)
    {
        auto *record = new KtDbBlockTableRecord;
        EXPECT_EQ(record->setName(L"PARTS"), Tavo::eOk);
        EXPECT_EQ(record->setOrigin(origin), Tavo::eOk);
        KtDbSymbolTable *blocks = nullptr;
        EXPECT_EQ(db->getBlockTable(blocks, KtDb::kForWrite), Tavo::eOk);
        EXPECT_EQ(blocks->add(record), Tavo::eOk);
        (void)blocks->close();
        for (KtDbEntity *entity : entities) {
            EXPECT_EQ(record->appendKtDbEntity(entity), Tavo::eOk);
            (void)entity->close();
        }
        (void)record->downgradeOpen();
        return record;
    }
};

} // namespace

TEST_F(BlockExtents, EntitiesAreGatheredAroundTheBlockOrigin)
{
    KtDbBlockTableRecord *record =
            block(KtGePoint3d(10, 0, 0),
                  {new EntityGraphicsBox(KtGePoint3d(10, 0, 0), KtGePoint3d(11, 1, 1)),
                   new EntityGraphicsNothing,
                   new EntityGraphicsBox(KtGePoint3d(12, -1, 0), KtGePoint3d(13, 0, 0))});
    KtDbExtents box(KtGePoint3d(-50, -50, -50), KtGePoint3d(50, 50, 50));
    EXPECT_EQ(box.addBlockExt(record), Tavo::eOk);
    EXPECT_EQ(box.minPoint(), KtGePoint3d(0, -1, 0));
    EXPECT_EQ(box.maxPoint(), KtGePoint3d(3, 1, 1));
    (void)record->close();
}

TEST_F(BlockExtents, ABlockWithoutExtentsLeavesTheBoxAlone)
{
    KtDbBlockTableRecord *record = block(KtGePoint3d(0, 0, 0), {new EntityGraphicsNothing});
    KtDbExtents box(KtGePoint3d(1, 2, 3), KtGePoint3d(4, 5, 6));
    EXPECT_EQ(box.addBlockExt(record), Tavo::eNullExtents);
    EXPECT_EQ(box.minPoint(), KtGePoint3d(1, 2, 3));
    EXPECT_EQ(box.maxPoint(), KtGePoint3d(4, 5, 6));
    (void)record->close();
}
