// The object service over a default drawing: the current object and its statuses, appends to a
// space and to a polyline under construction, the walk over vertices, erase, swap, snapshots and
// what it asks the command context to draw.

#include "TavoObjectService.h"

#include "KtDb2dPolyline.h"
#include "KtDb2dVertex.h"
#include "KtDb2dVertexImp.h"
#include "KtDbAttribute.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockReferenceImp.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbEllipse.h"
#include "KtDbExUtil.h"
#include "KtDbFunctions.h"
#include "KtDbLine.h"
#include "KtDbObjectReactor.h"
#include "KtDbSequenceEnd.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbViewport.h"
#include "PvDbMemoryUndoController.h"
#include "PvEntityTestSupport.h"
#include "TavoCommandGlobal.h"
#include "TavoImpBuildInCommandContext.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

/// An undo controller that keeps the modified bits it is given.
class ObjSvcUndoController : public PvDbMemoryUndoController
{
public:
    // One element is added per call, so the length of the vector also tells how many times the
    // document was marked.
    void setDocModifiedTypeBit(short bits) override { modifiedBits.push_back(bits); }

    std::vector<short> modifiedBits;
};

/// A command context over the fixture's database that records what it is asked to draw.
class ObjSvcContext : public TavoImpBuildInCommandContext
{
public:
    // The base class gets a null pointer, so the database and the undo controller come from the
    // overrides below.
    explicit ObjSvcContext(KtDbDatabase *database)
        : TavoImpBuildInCommandContext(nullptr), db(database)
    {}

    KtDbDatabase *database() override { return db; }

    KtDbUndoController *undoController() override { return &undo; }

    TavoGraphics *graphics() override { return nullptr; }

    void regenEntity(KtDbEntity *entity, int flag) override
    {
        // The flag becomes part of the text, so one comparison of calls checks the kind of
        // drawing, its arguments and the order together.
        calls.push_back(L"regen " + std::to_wstring(flag));
        drawn = entity;
    }

    void drawEntity(KtDbEntity *entity, int option, bool flag, const KtGeMatrix3d *matrix,
                    const std::vector<int> *markers) override
    {
        // The word extra shows up when a matrix or markers are passed. An expected "draw 1 true"
        // therefore also states that both were null.
        calls.push_back(L"draw " + std::to_wstring(option) + (flag ? L" true" : L" false")
                        + (matrix || markers ? L" extra" : L""));
        drawn = entity;
    }

    void updateEntitiesGraphics(const std::vector<KtDbEntity *> &entities, const KtGeMatrix3d *,
                                ITavoProcInterrupter *, bool) override
    {
        // The number recorded is how many entities came in the batch, not an option: a single
        // entity gives "update 1".
        calls.push_back(L"update " + std::to_wstring(entities.size()));
        drawn = entities.empty() ? nullptr : entities.front();
    }

    void eraseEntityDisplay(const KtDbObjectId &id, bool flag1, bool flag2) override
    {
        calls.push_back(std::wstring(L"eraseDisplay") + (flag1 ? L" true" : L" false")
                        + (flag2 ? L" true" : L" false"));
        erasedDisplay = id;
    }

    // Borrowed from the fixture, which has to drop this context before it lets the database go.
    KtDbDatabase *db;
    ObjSvcUndoController undo;
    std::vector<std::wstring> calls;
    KtDbEntity *drawn = nullptr;
    KtDbObjectId erasedDisplay;
};

// Gives each test a fresh database, a recording context and a service joined to it. Tests may
// leave an object current or put aside, since TearDown closes what the service still holds.
class TavoObjectServiceTest : public PvEntityDatabaseTest
{
protected:
    TavoObjectServiceTest() : PvEntityDatabaseTest(true) {}

    void SetUp() override
    {
        PvEntityDatabaseTest::SetUp();
        context = std::make_unique<ObjSvcContext>(db.get());
        service.setContext(context.get());
        // The flag lives in a process-wide singleton, so it is set here and again in TearDown.
        // Otherwise a test that turns it off would change the vertex walks of the tests after it.
        TavoCommandGlobal::getInstance()->setAllVertices(1);
    }

    void TearDown() override
    {
        (void)service.close();
        // Each successful call brings back one object that was put aside, and that object is
        // closed before the next round. The loop ends when applySnapshot finds none left and
        // answers eNotApplicable.
        while (service.applySnapshot() == Tavo::eOk)
            (void)service.close();
        TavoCommandGlobal::getInstance()->setAllVertices(1);
        // The context points to the database and the service to the context, so the order is
        // service objects first, then the context, then the database in the base class.
        context.reset();
        PvEntityDatabaseTest::TearDown();
    }

    KtDbObjectId modelSpace() const { return ktdbGetSymbolSvc()->blockModelSpaceId(db.get()); }

    KtDbObjectId paperSpace() const { return ktdbGetSymbolSvc()->blockPaperSpaceId(db.get()); }

    /// A line added to space and closed.
    KtDbObjectId addLine(const KtDbObjectId &space, double x = 0)
    {
        KtDbObjectId id;
        auto *line = new KtDbLine(KtGePoint3d(x, 0, 0), KtGePoint3d(x + 10, 0, 0));
        // The append leaves the line open, hence the close that follows. EXPECT is used because
        // the fatal ASSERT macros cannot stand in a function that returns a value.
        EXPECT_EQ(service.appendEntity(space, id, line), Tavo::eOk);
        EXPECT_EQ(line->close(), Tavo::eOk);
        return id;
    }

    /// The owner of id's object, read with it closed again.
    static KtDbObjectId ownerOf(const KtDbObjectId &id)
    {
        KtDbObject *object = nullptr;
        // A null id stands for a failed open. It differs from any real owner, so a comparison in
        // the calling test then fails instead of passing by chance.
        if (ktdbOpenKtDbObject(object, id, KtDb::kForRead, nullptr) != Tavo::eOk)
            return KtDbObjectId();
        const KtDbObjectId owner = object->ownerId();
        (void)object->close();
        return owner;
    }

    /// Whether id's object is closed: it opens for write.
    static bool isClosed(const KtDbObjectId &id)
    {
        KtDbObject *object = nullptr;
        // Opening for write is refused while the service holds the object, even just for read, and
        // that refusal is what gives false. The last argument admits erased objects, so an erased
        // and closed line still counts as closed.
        if (ktdbOpenKtDbObject(object, id, KtDb::kForWrite, nullptr, true) != Tavo::eOk)
            return false;
        (void)object->close();
        return true;
    }

    // The last argument of the open lets an erased object through, without which the flag could
    // not be read. An object that cannot be opened answers false as well.
    static bool isErased(const KtDbObjectId &id)
    {
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, id, KtDb::kForRead, nullptr, true) != Tavo::eOk)
            return false;
        const bool erased = object->isErased();
        (void)object->close();
        return erased;
    }

    /// A 2D polyline appended through the service with vertices at x = 0, 1, 2..., ended by a
    /// sequence end; the vertex at controlIndex (if any) is a spline control vertex.
    KtDbObjectId addPolyline(int vertices, std::vector<KtDbObjectId> &ids, int controlIndex = -1)
    {
        // From this append on the polyline is under construction, which is why the vertices below
        // go to it although they name no owner. Its id is saved now because each later append
        // changes the current object.
        EXPECT_EQ(service.appendEntity(new KtDb2dPolyline, 0), Tavo::eOk);
        const KtDbObjectId polyline = service.id();
        for (int i = 0; i < vertices; ++i) {
            auto *vertex = new KtDb2dVertex(KtGePoint3d(i, 0, 0));
            // The type is set on the implementation object before the append, while the vertex is
            // still outside the database. With the default index of -1 no vertex matches and all
            // stay ordinary.
            if (i == controlIndex)
                static_cast<KtDb2dVertexImp *>(KtDbSystemInternals::getImpObject(vertex))
                        ->setVertexType(KtDb::kSplineCtlVertex2d);
            EXPECT_EQ(service.appendEntity(vertex, 0), Tavo::eOk);
            ids.push_back(service.id());
        }
        // The sequence end finishes the construction, so entities appended afterwards go to a
        // space again. It stays current, and the close below releases it.
        EXPECT_EQ(service.appendEntity(new KtDbSequenceEnd, 0), Tavo::eOk);
        EXPECT_EQ(service.close(), Tavo::eOk);
        return polyline;
    }

    std::unique_ptr<ObjSvcContext> context;
    TavoObjectService service;
};

} // namespace

TEST_F(TavoObjectServiceTest, NullIdsObjectsAndMissingSnapshotsHaveTheirStatuses)
{
    // Closing with nothing current counts as success, so callers need not check for an object
    // first.
    EXPECT_EQ(service.close(), Tavo::eOk);
    EXPECT_EQ(service.setObject(KtDbObjectId()), Tavo::eNullObjectId);
    EXPECT_EQ(service.setObject(nullptr, true), Tavo::eNullObjectPointer);
    EXPECT_EQ(service.applySnapshot(), Tavo::eNotApplicable);
    EXPECT_EQ(service.appendEntity(nullptr, 0), Tavo::eInvalidInput);
    EXPECT_EQ(service.appendDatabase(), Tavo::eNullObjectPointer);
    EXPECT_EQ(service.upGradeOpen(), Tavo::eNullObjectPointer);
    EXPECT_EQ(service.next(), Tavo::eIllegalEntityType);
    EXPECT_EQ(service.classId(), 0);
    // With no object at all the two custom queries differ: the object query answers true, while
    // the entity query answers false.
    EXPECT_TRUE(service.isCustomObject());
    EXPECT_FALSE(service.isCustomEntity());

    KtDbObjectId id;
    // This line lives on the stack, so the refusals below must leave ownership with the caller. An
    // append that deleted its argument on failure would break here.
    KtDbLine line;
    EXPECT_EQ(service.appendEntity(KtDbObjectId(), id, &line), Tavo::eNoInternalSpace);
    // updateAppendEntity expects an entity that already has an id. This line was never added to
    // the database, so the missing handle is reported before the target matters.
    EXPECT_EQ(service.updateAppendEntity(modelSpace(), &line), Tavo::eNullHandle);
    // A line takes no sub-entities.
    const KtDbObjectId target = addLine(modelSpace());
    EXPECT_EQ(service.appendEntity(target, id, &line), Tavo::eInvalidInput);
}

TEST_F(TavoObjectServiceTest, AnObjectOpenedByIdIsClosedAndAnOwnedOneDeleted)
{
    const KtDbObjectId line = addLine(modelSpace());
    // Setting by id opens the object for read. The service then counts as readable but not
    // writable, and others cannot open the line for write until close.
    ASSERT_EQ(service.setObject(line), Tavo::eOk);
    EXPECT_TRUE(service.isDBRO());
    EXPECT_TRUE(service.isReadable());
    EXPECT_FALSE(service.isWritable());
    EXPECT_EQ(service.id(), line);
    EXPECT_FALSE(isClosed(line));
    EXPECT_EQ(service.close(), Tavo::eOk);
    EXPECT_EQ(service.object(), nullptr);
    EXPECT_TRUE(isClosed(line));

    // Outside the database: an owned object goes with close (the sanitizer sees a leak
    // otherwise), one not owned stays current and stays its caller's.
    ASSERT_EQ(service.setObject(new KtDbLine, true), Tavo::eOk);
    EXPECT_TRUE(service.isOwned());
    EXPECT_EQ(service.close(), Tavo::eOk);
    EXPECT_EQ(service.object(), nullptr);
    KtDbLine kept;
    // With false as the second argument the service merely borrows the object. close answers eOk
    // and keeps it current, and setting another object replaces it without deleting it, as a stack
    // object requires.
    ASSERT_EQ(service.setObject(&kept, false), Tavo::eOk);
    EXPECT_EQ(service.close(), Tavo::eOk);
    EXPECT_EQ(service.object(), &kept);
    EXPECT_EQ(service.setObject(line), Tavo::eOk);
    EXPECT_EQ(service.close(), Tavo::eOk);
}

TEST_F(TavoObjectServiceTest, ClassQueriesSortComplexSubAndCustomObjects)
{
    struct Case
    {
        const char *name;
        // A factory rather than a pointer, so that each object is created when its turn comes and
        // goes straight into the service's ownership.
        std::function<KtDbObject *()> make;
        bool complex;
        bool sub;
        bool custom;
    };

    const Case cases[] = {
            {"line", [] { return new KtDbLine; }, false, false, false},
            {"2d polyline", [] { return new KtDb2dPolyline; }, true, false, false},
            {"block reference", [] { return new KtDbBlockReference; }, true, false, false},
            {"2d vertex", [] { return new KtDb2dVertex; }, false, true, false},
            // An attribute is a sub-entity only under a block reference.
            {"attribute without owner", [] { return new KtDbAttribute; }, false, false, false},
            {"ellipse", [] { return new KtDbEllipse; }, false, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The service owns the object, so setting the next one deletes the one before. The close
        // after the loop takes care of the last.
        ASSERT_EQ(service.setObject(c.make(), true), Tavo::eOk);
        EXPECT_TRUE(service.isEntity());
        EXPECT_EQ(service.isComplexEntity(), c.complex);
        EXPECT_EQ(service.isSubEntity(), c.sub);
        // Both custom queries are held to the same column because all the cases are entities. They
        // part ways when nothing is current.
        EXPECT_EQ(service.isCustomObject(), c.custom);
        EXPECT_EQ(service.isCustomEntity(), c.custom);
        EXPECT_NE(service.classId(), 0);
    }
    EXPECT_EQ(service.close(), Tavo::eOk);
}

TEST_F(TavoObjectServiceTest, APolylineTakesItsVerticesAndItsSequenceEndEndsIt)
{
    ASSERT_EQ(service.appendEntity(new KtDb2dPolyline, 0), Tavo::eOk);
    const KtDbObjectId polyline = service.id();
    EXPECT_EQ(ownerOf(polyline), modelSpace());
    // The complex descriptor remembers which entity is collecting sub-entities. Later appends
    // depend on it, not on the current object, which moves on to each new vertex.
    EXPECT_EQ(service.complexDesc().complexId, polyline);
    EXPECT_TRUE(service.isReadable());
    EXPECT_FALSE(service.isWritable());

    for (int i = 0; i < 3; ++i) {
        // The 0 asks for model space, yet the vertex lands in the polyline: a construction in
        // progress takes precedence for entities that fit it.
        ASSERT_EQ(service.appendEntity(new KtDb2dVertex(KtGePoint3d(i, 0, 0)), 0), Tavo::eOk);
        EXPECT_EQ(ownerOf(service.id()), polyline);
        EXPECT_TRUE(service.isSubEntity());
    }
    ASSERT_EQ(service.appendEntity(new KtDbSequenceEnd, 0), Tavo::eOk);
    // The null id shows that the construction is over, and so the line appended below goes to
    // model space.
    EXPECT_TRUE(service.complexDesc().complexId.isNull());
    // The polyline's own sequence end is current.
    EXPECT_EQ(ktdbGetEntityType(service.object()), KtDbExUtil::kSequenceEnd);
    EXPECT_EQ(ownerOf(service.id()), polyline);

    ASSERT_EQ(service.appendEntity(new KtDbLine, 0), Tavo::eOk);
    EXPECT_EQ(ownerOf(service.id()), modelSpace());
    // Every append marked the document modified.
    EXPECT_EQ(context->undo.modifiedBits, std::vector<short>(6, 1));

    // Paper space is asked for with 1.
    ASSERT_EQ(service.appendEntity(new KtDbLine, 1), Tavo::eOk);
    EXPECT_EQ(ownerOf(service.id()), paperSpace());
}

TEST_F(TavoObjectServiceTest, ALineDuringAPolylineFailsOnceThenGoesToTheSpace)
{
    ASSERT_EQ(service.appendEntity(new KtDb2dPolyline, 0), Tavo::eOk);
    const KtDbObjectId polyline = service.id();
    KtDbObjectId id;
    // On the stack again: this form of appendEntity, with a target and an id, leaves a refused
    // entity to its caller.
    KtDbLine probe;
    // The polyline the service holds is the target: it is upgraded for the try and stays read.
    EXPECT_EQ(service.appendEntity(polyline, id, &probe), Tavo::eIllegalEntityType);
    EXPECT_TRUE(service.isReadable());
    EXPECT_FALSE(service.isWritable());

    auto *line = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(5, 5, 0));
    // The line does not fit the polyline, but the call still succeeds. The service gives up the
    // construction, clears the descriptor and adds the line to model space.
    ASSERT_EQ(service.appendEntity(line, 0), Tavo::eOk);
    EXPECT_EQ(service.object(), line);
    EXPECT_EQ(ownerOf(service.id()), modelSpace());
    EXPECT_TRUE(service.complexDesc().complexId.isNull());

    // A vertex with nothing under construction is refused by the space; the service keeps it
    // and lets it go with the next current object.
    auto *stray = new KtDb2dVertex;
    // The status is an error, yet the vertex now belongs to the service. The test must not delete
    // it, or it would be freed twice.
    EXPECT_EQ(service.appendEntity(stray, 0), Tavo::eIllegalEntityType);
    EXPECT_EQ(service.object(), stray);
    EXPECT_TRUE(service.isOwned());
}

TEST_F(TavoObjectServiceTest, WithoutADatabaseAnEntityIsRefusedAndDeleted)
{
    service.setContext(nullptr);
    // Without a context there is no database to append to. Unlike the stray vertex refused by a
    // space, this line is deleted at once and nothing becomes current.
    EXPECT_EQ(service.appendEntity(new KtDbLine, 0), Tavo::eInvalidInput);
    EXPECT_EQ(service.object(), nullptr);
}

TEST_F(TavoObjectServiceTest, TheWalkVisitsTheVerticesAndEndsAfterTheLast)
{
    std::vector<KtDbObjectId> vertices;
    // Three vertices with index 1 as the control vertex: the full walk gives 0, 1, 2 and the
    // filtered one 0, 2.
    const KtDbObjectId polyline = addPolyline(3, vertices, 1);
    ASSERT_EQ(vertices.size(), 3u);

    // The walk starts on the polyline itself, so the first call of next reaches the first vertex
    // and three calls reach the third.
    ASSERT_EQ(service.setObject(polyline), Tavo::eOk);
    for (const KtDbObjectId &vertex : vertices) {
        ASSERT_EQ(service.next(), Tavo::eOk);
        EXPECT_EQ(service.id(), vertex);
    }
    // Reaching the end does not clear the current object: the last vertex stays current and open.
    EXPECT_EQ(service.next(), Tavo::eIteratorDone);
    EXPECT_EQ(service.id(), vertices.back());
    // The iterator is gone: the next step starts at the current vertex and ends again.
    EXPECT_EQ(service.next(), Tavo::eIteratorDone);

    // rewind goes to the first vertex, not back to the polyline, so a call of next after it would
    // give the second.
    ASSERT_EQ(service.rewind(), Tavo::eOk);
    EXPECT_EQ(service.id(), vertices.front());

    // Without the all-vertices flag the control vertex is skipped, also from a vertex on.
    TavoCommandGlobal::getInstance()->setAllVertices(0);
    // Starting from a vertex instead of the polyline makes next find its place in the owner first.
    // From vertex 0 it passes over control vertex 1 and stops at 2.
    ASSERT_EQ(service.setObject(vertices.front()), Tavo::eOk);
    ASSERT_EQ(service.next(), Tavo::eOk);
    EXPECT_EQ(service.id(), vertices[2]);
    EXPECT_EQ(service.next(), Tavo::eIteratorDone);

    const KtDbObjectId line = addLine(modelSpace());
    ASSERT_EQ(service.setObject(line), Tavo::eOk);
    // A line has no vertices to walk, so the iterator cannot be set up on it.
    EXPECT_EQ(service.syncIterator(false), Tavo::eIllegalEntityType);
}

TEST_F(TavoObjectServiceTest, EraseFlagsChooseTheEntityTheDisplayAndPaperSpaceViewports)
{
    // Flag 0 erases the current entity and leaves it current; 2 also erases its display.
    const KtDbObjectId first = addLine(modelSpace());
    ASSERT_EQ(service.setObject(first), Tavo::eOk);
    EXPECT_EQ(service.eraseEntity(nullptr, 0), Tavo::eOk);
    // The erased line can still be asked through the service because erasing did not close it. It
    // went back to open for read afterwards.
    EXPECT_TRUE(service.object()->isErased());
    EXPECT_TRUE(service.isReadable());
    EXPECT_FALSE(service.isWritable());
    EXPECT_TRUE(context->calls.empty());
    const KtDbObjectId second = addLine(modelSpace(), 20);
    ASSERT_EQ(service.setObject(second), Tavo::eOk);
    EXPECT_EQ(service.eraseEntity(nullptr, 2), Tavo::eOk);
    // Flag 0 above recorded nothing, so this single entry comes from flag 2 alone.
    EXPECT_EQ(context->calls, std::vector<std::wstring>{L"eraseDisplay true false"});
    EXPECT_EQ(context->erasedDisplay, second);
    EXPECT_EQ(service.close(), Tavo::eOk);
    EXPECT_TRUE(isErased(second));

    // The current entity handed over by pointer stays current, open for read, and is closed
    // once, by the service.
    const KtDbObjectId third = addLine(modelSpace(), 40);
    ASSERT_EQ(service.setObject(third), Tavo::eOk);
    EXPECT_EQ(service.eraseEntity(service.entity(), 0), Tavo::eOk);
    // The helper can open the line although the service holds it, because several readers may
    // share an object. The open for write in isClosed is refused until the service closes.
    EXPECT_TRUE(isErased(third));
    EXPECT_TRUE(service.isReadable());
    EXPECT_FALSE(isClosed(third));
    EXPECT_EQ(service.close(), Tavo::eOk);
    EXPECT_TRUE(isClosed(third));

    // Flag 1 takes vertices only.
    KtDbLine loose;
    // The refusal comes back as a status and the line, which lives on the stack, stays with the
    // test.
    EXPECT_EQ(service.eraseEntity(&loose, 1), Tavo::eInvalidInput);

    // A paper-space viewport stays while TILEMODE is off, unless flag 4 is given.
    KtDbObjectId viewport;
    auto *entity = new KtDbViewport;
    ASSERT_EQ(service.appendEntity(paperSpace(), viewport, entity), Tavo::eOk);
    // The same viewport gives false while TILEMODE is on and true once it is off, so the answer
    // depends on the drawing's mode and not just on the entity.
    EXPECT_FALSE(ktedIsPaperspaceBigVp(entity));
    ASSERT_EQ(db->setTilemode(false), Tavo::eOk);
    EXPECT_TRUE(ktedIsPaperspaceBigVp(entity));
    EXPECT_FALSE(ktedIsPaperspaceBigVp(nullptr));
    // The append leaves the viewport open. It is closed here so that the service can open it by id
    // and raise it to write for the erase.
    EXPECT_EQ(entity->close(), Tavo::eOk);
    ASSERT_EQ(service.setObject(viewport), Tavo::eOk);
    // Keeping the viewport is not reported as an error: the status is eOk either way, so a caller
    // has to look at isErased to know the outcome.
    EXPECT_EQ(service.eraseEntity(nullptr, 0), Tavo::eOk);
    EXPECT_FALSE(service.object()->isErased());
    EXPECT_EQ(service.eraseEntity(nullptr, 4), Tavo::eOk);
    EXPECT_TRUE(service.object()->isErased());
}

TEST_F(TavoObjectServiceTest, FlagEightDropsThePolylineUnderConstruction)
{
    ASSERT_EQ(service.appendEntity(new KtDb2dPolyline, 0), Tavo::eOk);
    const KtDbObjectId polyline = service.id();
    ASSERT_FALSE(service.complexDesc().complexId.isNull());
    // Flag 8 does two things here: it erases the polyline and it clears the descriptor. If the id
    // stayed behind, the next vertex would be sent to an erased owner.
    EXPECT_EQ(service.eraseEntity(nullptr, 8), Tavo::eOk);
    EXPECT_TRUE(service.complexDesc().complexId.isNull());
    EXPECT_EQ(service.close(), Tavo::eOk);
    EXPECT_TRUE(isErased(polyline));
}

TEST_F(TavoObjectServiceTest, ASnapshotPutsTheObjectAsideAndTheDestructorClosesIt)
{
    const KtDbObjectId first = addLine(modelSpace());
    const KtDbObjectId second = addLine(modelSpace(), 20);
    ASSERT_EQ(service.setObject(first), Tavo::eOk);
    // The object moves to the snapshot without being closed, which leaves the service empty and
    // ready for another one.
    service.doSnapshot();
    EXPECT_EQ(service.object(), nullptr);
    EXPECT_EQ(service.snapshotCount(), 1u);
    ASSERT_EQ(service.setObject(second), Tavo::eOk);
    // Taking up a snapshot first closes what is current, here the second line, and then makes the
    // first one current again with its open state.
    EXPECT_EQ(service.applySnapshot(), Tavo::eOk);
    EXPECT_TRUE(isClosed(second));
    EXPECT_EQ(service.id(), first);
    EXPECT_TRUE(service.isDBRO());
    // With no snapshot left the call reports eNotApplicable, but it has still closed the current
    // object, as the next check shows.
    EXPECT_EQ(service.applySnapshot(), Tavo::eNotApplicable);
    EXPECT_TRUE(isClosed(first));

    // A walk put aside is taken up where it stood.
    std::vector<KtDbObjectId> vertices;
    const KtDbObjectId polyline = addPolyline(3, vertices);
    ASSERT_EQ(service.setObject(polyline), Tavo::eOk);
    // One step puts the walk on vertex 0 before it is put aside. The iterator is kept with the
    // object, so the step after the return gives vertex 1.
    ASSERT_EQ(service.next(), Tavo::eOk);
    service.doSnapshot();
    ASSERT_EQ(service.applySnapshot(), Tavo::eOk);
    ASSERT_EQ(service.next(), Tavo::eOk);
    EXPECT_EQ(service.id(), vertices[1]);
    EXPECT_EQ(service.close(), Tavo::eOk);

    {
        // The inner service leaves the block with two snapshots and an owned line. Its destructor
        // has to close both database lines and delete the third, and the write opens below prove
        // the first part.
        TavoObjectService inner;
        ASSERT_EQ(inner.setObject(first), Tavo::eOk);
        inner.doSnapshot();
        ASSERT_EQ(inner.setObject(second), Tavo::eOk);
        inner.doSnapshot();
        ASSERT_EQ(inner.setObject(new KtDbLine, true), Tavo::eOk);
    }
    EXPECT_TRUE(isClosed(first));
    EXPECT_TRUE(isClosed(second));
}

TEST_F(TavoObjectServiceTest, DrawingGoesThroughTheContextByResidence)
{
    const KtDbObjectId line = addLine(modelSpace());
    ASSERT_EQ(service.setObject(line), Tavo::eOk);
    // An object in the database takes the paths for a single entity: regenerate gives "regen 1"
    // and redraw gives "draw 1 true".
    service.regenerate();
    service.redraw(true);
    EXPECT_EQ(context->drawn, service.object());
    KtDbLine loose;
    // Lent, not given: the service must not delete this stack object. Since close would leave it
    // current, the test ends by setting a null object, so that no pointer to it remains.
    ASSERT_EQ(service.setObject(&loose, false), Tavo::eOk);
    service.regenerate();
    service.redraw(false);
    EXPECT_EQ(context->drawn, &loose);
    // The first two entries belong to the line in the database. The loose line has no place there,
    // so both its calls go through the batch update with one entity.
    EXPECT_EQ(context->calls,
              (std::vector<std::wstring>{L"regen 1", L"draw 1 true", L"update 1", L"update 1"}));
    (void)service.setObject(nullptr, false);
}

TEST_F(TavoObjectServiceTest, ASwapKeepsTheIdWithTheNewEntity)
{
    const KtDbObjectId line = addLine(modelSpace());
    ASSERT_EQ(service.setObject(line), Tavo::eOk);
    KtDbObject *former = service.object();
    auto *replacement = new KtDbLine(KtGePoint3d(1, 1, 0), KtGePoint3d(2, 2, 0));
    // Here eObjectToBeDeleted is the expected answer and not a failure: the swap has happened, and
    // the checks below find the new line under the old id.
    EXPECT_EQ(service.swapWithCurrent(replacement), Tavo::eObjectToBeDeleted);
    EXPECT_EQ(service.id(), line);
    EXPECT_EQ(service.object(), replacement);
    // The former object is compared by address and not read, so the check does not depend on
    // whether it still exists.
    EXPECT_NE(service.object(), former);
    EXPECT_TRUE(service.isReadable());
    EXPECT_EQ(ownerOf(line), modelSpace());
    EXPECT_EQ(service.close(), Tavo::eOk);
    EXPECT_TRUE(isClosed(line));
}

TEST_F(TavoObjectServiceTest, TheHeldEntityIsAppendedAndAnEntityWithAnIdOnlyWhereItFits)
{
    auto *line = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(3, 0, 0));
    // The service owns the line until the append below hands it to the database. From then on
    // isOwned is false and isDBRO true, so close closes it instead of deleting it.
    ASSERT_EQ(service.setObject(line, true), Tavo::eOk);
    KtDbObjectId id;
    ASSERT_EQ(service.appendDatabase(modelSpace(), id), Tavo::eOk);
    EXPECT_FALSE(id.isNull());
    EXPECT_EQ(service.object(), line);
    EXPECT_EQ(service.id(), id);
    EXPECT_TRUE(service.isDBRO());
    EXPECT_FALSE(service.isOwned());
    EXPECT_FALSE(service.isWritable());
    EXPECT_EQ(ownerOf(id), modelSpace());
    // Appending the held entity marks the document once, just as the appends of new entities do.
    EXPECT_EQ(context->undo.modifiedBits, std::vector<short>(1, 1));
    EXPECT_EQ(service.close(), Tavo::eOk);

    std::vector<KtDbObjectId> vertices;
    const KtDbObjectId polyline = addPolyline(2, vertices);
    const KtDbObjectId other = addLine(modelSpace(), 5);

    struct Case
    {
        const char *name;
        KtDbObjectId target;
        KtDbObjectId entity;
        Tavo::ErrorStatus status;
    };

    const Case cases[] = {
            {"vertex into a space", modelSpace(), vertices[0], Tavo::eIllegalEntityType},
            {"line into a polyline", polyline, other, Tavo::eIllegalEntityType},
            {"line into a line", id, other, Tavo::eOk},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, c.entity, KtDb::kForRead, nullptr), Tavo::eOk);
        // The owner is noted before the call and compared after the close. It must be the same in
        // all three cases, even where the status is eOk, so a fitting target does not move the
        // entity.
        const KtDbObjectId owner = object->ownerId();
        EXPECT_EQ(service.updateAppendEntity(c.target, KtDbEntity::cast(object)), c.status);
        (void)object->close();
        EXPECT_EQ(ownerOf(c.entity), owner);
    }
}

TEST_F(TavoObjectServiceTest, DoSwapPutsTheNewEntityUnderTheOldId)
{
    const KtDbObjectId line = addLine(modelSpace());
    ASSERT_EQ(service.setObject(line), Tavo::eOk);
    KtDbObject *former = service.object();
    auto *replacement = new KtDbLine(KtGePoint3d(1, 1, 0), KtGePoint3d(2, 2, 0));
    // Unlike swapWithCurrent, which answers eObjectToBeDeleted, doSwap finishes the exchange
    // itself and reports plain eOk.
    ASSERT_EQ(service.doSwap(replacement), Tavo::eOk);
    EXPECT_EQ(service.id(), line);
    EXPECT_EQ(service.object(), replacement);
    EXPECT_NE(service.object(), former);
    EXPECT_FALSE(isErased(line));
    // The id alone would look the same without a swap. The start point of 1,1 belongs to the
    // replacement, while the original line began at 0,0.
    EXPECT_EQ(KtDbLine::cast(service.object())->startPoint(), KtGePoint3d(1, 1, 0));
    EXPECT_EQ(service.close(), Tavo::eOk);

    // The old entity went under the id the new one was given, erased.
    int live = 0;
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, modelSpace(), KtDb::kForRead, nullptr), Tavo::eOk);
    KtDbBlockTableRecordIterator *it = nullptr;
    // The iterator is asked to skip erased entities, both here and in each step. Of the two lines
    // in model space the old one is erased, so the count is 1.
    ASSERT_EQ(KtDbBlockTableRecord::cast(object)->newIterator(it, true, true), Tavo::eOk);
    for (; !it->done(); it->step(true, true))
        ++live;
    // newIterator hands the iterator to the caller. It is deleted while the block record it walks
    // is still open.
    delete it;
    (void)object->close();
    EXPECT_EQ(live, 1);

    // Without a current entity the new one is deleted and nothing is swapped.
    EXPECT_EQ(service.doSwap(new KtDbLine), Tavo::eNullObjectPointer);
}

TEST_F(TavoObjectServiceTest, OpenForReadIsAskedWithoutChangingTheOpen)
{
    const KtDbObjectId id = addLine(modelSpace());
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite, nullptr), Tavo::eOk);
    // Open for write does not count as open for read, although a writer can read as well. After
    // the downgrade the same pointer answers true.
    EXPECT_FALSE(ktdbIsObjectOpenForRead(object));
    EXPECT_TRUE(object->isWriteEnabled());
    EXPECT_EQ(object->downgradeOpen(), Tavo::eOk);
    EXPECT_TRUE(ktdbIsObjectOpenForRead(object));
    EXPECT_EQ(object->close(), Tavo::eOk);
    EXPECT_FALSE(ktdbIsObjectOpenForRead(nullptr));

    // A reactor told of the change sees the object notifying, no longer open for write.
    struct Watcher : KtDbObjectReactor
    {
        void modified(const KtDbObject *changed) override
        {
            // Both answers are stored during the callback because the notifying state ends with
            // it. Asking after close would say nothing about the moment of the change.
            notifying = changed->isNotifying();
            openForRead = ktdbIsObjectOpenForRead(changed);
        }

        bool notifying = false;
        bool openForRead = false;
    } watcher;

    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite, nullptr), Tavo::eOk);
    // The watcher lives on the stack, so it has to be taken off the line before the test returns.
    // Otherwise the line would keep a pointer to a dead object.
    object->addReactor(&watcher);
    ASSERT_EQ(KtDbLine::cast(object)->setStartPoint(KtGePoint3d(0, 1, 0)), Tavo::eOk);
    EXPECT_EQ(object->close(), Tavo::eOk);
    // This has to hold first: if the reactor had not been told, openForRead would still have its
    // initial false and the next check would mislead.
    ASSERT_TRUE(watcher.notifying);
    EXPECT_TRUE(watcher.openForRead);
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead, nullptr), Tavo::eOk);
    object->removeReactor(&watcher);
    EXPECT_EQ(object->close(), Tavo::eOk);
}

TEST_F(TavoObjectServiceTest, AReferenceWhoseAttributesFollowTakesThemUntilItsSequenceEnd)
{
    auto *reference = new KtDbBlockReference;
    // The flag is set before the append, because that is when the service decides whether the
    // reference starts a construction. The last check shows that a reference without it does not.
    static_cast<KtDbBlockReferenceImp *>(KtDbSystemInternals::getImpObject(reference))
            ->setHasAttributes(true);
    ASSERT_EQ(service.appendEntity(reference, 0), Tavo::eOk);
    const KtDbObjectId referenceId = service.id();
    EXPECT_EQ(service.complexDesc().complexId, referenceId);

    ASSERT_EQ(service.appendEntity(new KtDbAttribute, 0), Tavo::eOk);
    EXPECT_EQ(ownerOf(service.id()), referenceId);
    // The same class gives false without an owner, so it is the block reference above it that
    // makes the attribute a sub-entity.
    EXPECT_TRUE(service.isSubEntity());
    ASSERT_EQ(service.appendEntity(new KtDbSequenceEnd, 0), Tavo::eOk);
    // The sequence end belongs to the reference like the attributes before it, even though it is
    // also what ends the construction.
    EXPECT_EQ(ownerOf(service.id()), referenceId);
    EXPECT_TRUE(service.complexDesc().complexId.isNull());

    // A reference without following attributes is a plain entity for the appends.
    ASSERT_EQ(service.appendEntity(new KtDbBlockReference, 0), Tavo::eOk);
    EXPECT_TRUE(service.complexDesc().complexId.isNull());
}
