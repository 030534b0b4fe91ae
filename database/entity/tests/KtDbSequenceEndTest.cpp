// The sequence end and the container it closes: its creation, shadows, DXF groups, the walk on
// to it, its filing, its share of property changes and its audit.

#include "KtDbSequenceEnd.h"

#include "KtDb2dPolyline.h"
#include "KtDb2dVertex.h"
#include "KtDbAuditInfo.h"
#include "KtDbEntityContainer.h"
#include "KtDbFunctions.h"
#include "KtDbSystemInternals.h"
#include "PvDbDxfBagTestSupport.h"
#include "PvDbDxfGroupRecorder.h"
#include "PvDbMemoryTestFiler.h"
#include "PvEntityTestSupport.h"
#include "PvEntityUndoCounter.h"

#include <string>
#include <vector>

namespace {

/// A DXF output filer of a chosen type that also keeps the codes of the ids written.
class SequenceEndTestDxfFiler : public PvDbDxfRecordingOutFiler
{
public:
    explicit SequenceEndTestDxfFiler(int type) : m_type(type) {}

    // Replaces the type reported to the objects being written, so one recorder can act as a file
    // filer or a bag filer.
    int filerType() const override { return m_type; }

    // Ids are kept here and not passed on to the base class, so tests look for them in ids and not
    // among the recorded groups.
    Tavo::ErrorStatus writeObjectId(short code, const KtDbObjectId &id) override
    {
        ids.emplace_back(code, id);
        return Tavo::eOk;
    }

    std::vector<std::pair<short, KtDbObjectId>> ids;

private:
    int m_type;
};

// Memory filer that reports a chosen type, since the container decides by that type what it files.
class SequenceEndTestDwgFiler : public PvDbMemoryTestFiler
{
public:
    explicit SequenceEndTestDwgFiler(int type) : m_type(type) {}

    int filerType() const override { return m_type; }

private:
    int m_type;
};

// Collects audit messages instead of printing them. The using declaration keeps the other
// printError overloads visible, which the override below would otherwise hide.
class SequenceEndTestAudit : public KtDbAuditInfo
{
public:
    using KtDbAuditInfo::printError;

    void printError(const KtDbObject *, const wchar_t *value, const wchar_t *validation,
                    const wchar_t *defaultValue) override
    {
        // Value, validation and default are joined by bars, so one string comparison covers all
        // three.
        shown.push_back(std::wstring(value) + L"|" + validation + L"|" + defaultValue);
    }

    std::vector<std::wstring> shown;
};

// Sets up a polyline in the database and a separate container bound to it. Entities put into the
// container are owned by the polyline, but the container is not the polyline's own vertex list:
// what a test appends through one does not show up in the other.
class KtDbSequenceEndTest : public PvEntityDatabaseTest
{
protected:
    void SetUp() override
    {
        PvEntityDatabaseTest::SetUp();
        auto *owner = new KtDb2dPolyline;
        ASSERT_EQ(db->addKtDbObject(ownerId, owner), Tavo::eOk);
        // Binding comes before any append, as the container takes the owner and its database from
        // this object.
        list.setImpObject(KtDbSystemInternals::getImpObject(owner));
        ASSERT_EQ(owner->close(), Tavo::eOk);
    }

    // Appends a vertex and closes it at once, so that later code can open it by id in any mode.
    KtDbObjectId addVertex()
    {
        auto *vertex = new KtDb2dVertex;
        const KtDbObjectId id = list.append(vertex);
        EXPECT_EQ(vertex->close(), Tavo::eOk);
        return id;
    }

    KtDbObjectId ownerId;
    KtDbEntitySeqEndContainer list;
};

} // namespace

TEST_F(KtDbSequenceEndTest, NeverCastsOrReceivesShadows)
{
    KtDbSequenceEnd end;
    // The setters report success yet change nothing, so code that sets shadows on a whole set of
    // entities meets no error here.
    EXPECT_EQ(end.setCastShadows(true), Tavo::eOk);
    EXPECT_EQ(end.setReceiveShadows(true), Tavo::eOk);
    EXPECT_FALSE(end.castShadows());
    EXPECT_FALSE(end.receiveShadows());
    // Asked as an entity, too.
    const KtDbEntity &asEntity = end;
    // Goes through the base class, where a method that merely hid the base one would give a
    // different answer.
    EXPECT_FALSE(asEntity.castShadows());
    EXPECT_FALSE(asEntity.receiveShadows());
    EXPECT_STREQ(KtDbSequenceEnd::desc()->dxfName(), L"SEQEND");
}

TEST_F(KtDbSequenceEndTest, IsCreatedOnceForAnOwnerInADatabase)
{
    list.addSeqEndIfNotPresent();
    const KtDbObjectId end = list.seqEndId();
    ASSERT_FALSE(end.isNull());
    // A second call must find the existing sequence end and keep its id, not replace it.
    list.addSeqEndIfNotPresent();
    EXPECT_EQ(list.seqEndId(), end);
    KtDbSequenceEnd *opened = nullptr;
    ASSERT_EQ(list.openSequenceEnd(opened, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(opened->ownerId(), ownerId);
    EXPECT_EQ(opened->close(), Tavo::eOk);

    // An owner outside a database gets none.
    auto *loose = new KtDb2dPolyline;
    KtDbEntitySeqEndContainer other;
    other.setImpObject(KtDbSystemInternals::getImpObject(loose));
    other.addSeqEndIfNotPresent();
    EXPECT_TRUE(other.seqEndId().isNull());
    // This polyline was not added to a database, so the test still owns it.
    delete loose;
}

TEST_F(KtDbSequenceEndTest, RecordsItsOwnAppendOnlyUnderAnOwnerThatWasThereBefore)
{
    PvEntityUndoServices services;
    // The former services are kept and put back at the end, since the counter lives on this test's
    // stack.
    KtDbObjectDatabaseServices *former = KtDbImpObject::setDatabaseServices(&services);
    const PvEntityUndoCounter &undo = services.counter;
    // Returns the id of a polyline's sequence end, or a null id if it has none. It closes what it
    // opens, so it can be called as soon as the polyline is closed.
    auto seqEndOf = [](KtDbObjectId polylineId) {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, polylineId, KtDb::kForWrite), Tavo::eOk);
        KtDbSequenceEnd *end = nullptr;
        KtDbObjectId id;
        if (KtDb2dPolyline::cast(object)->openSequenceEnd(end, KtDb::kForRead) == Tavo::eOk) {
            id = end->objectId();
            EXPECT_EQ(end->close(), Tavo::eOk);
        }
        EXPECT_EQ(object->close(), Tavo::eOk);
        return id;
    };

    // A new polyline: its own append record undoes the sequence end it got with its vertices.
    auto *fresh = new KtDb2dPolyline;
    KtDbObjectId freshId;
    ASSERT_EQ(db->addKtDbObject(freshId, fresh), Tavo::eOk);
    // The polyline stays open from its creation through both appends, so all of this belongs to
    // the same new object.
    for (int i = 0; i < 2; ++i) {
        KtDbObjectId vertexId;
        auto *vertex = new KtDb2dVertex;
        ASSERT_EQ(fresh->appendVertex(vertexId, vertex), Tavo::eOk);
        ASSERT_EQ(vertex->close(), Tavo::eOk);
    }
    ASSERT_EQ(fresh->close(), Tavo::eOk);
    const KtDbObjectId freshEnd = seqEndOf(freshId);
    ASSERT_FALSE(freshEnd.isNull());
    EXPECT_EQ(undo.count(freshId, TavoUndo::kAppend), 1);
    // A record of its own would be redundant, as undoing the polyline's append removes the
    // sequence end too.
    EXPECT_EQ(undo.count(freshEnd, TavoUndo::kAppend), 0);

    // A polyline closed before its first vertex: the sequence end made then records its own
    // append, or undoing the vertex would leave it behind.
    auto *closed = new KtDb2dPolyline;
    KtDbObjectId closedId;
    ASSERT_EQ(db->addKtDbObject(closedId, closed), Tavo::eOk);
    ASSERT_EQ(closed->close(), Tavo::eOk);
    KtDbObject *object = nullptr;
    // Reopening makes the polyline an object that was there before, which is what separates this
    // half from the first.
    ASSERT_EQ(ktdbOpenKtDbObject(object, closedId, KtDb::kForWrite), Tavo::eOk);
    KtDbObjectId vertexId;
    auto *vertex = new KtDb2dVertex;
    ASSERT_EQ(KtDb2dPolyline::cast(object)->appendVertex(vertexId, vertex), Tavo::eOk);
    ASSERT_EQ(vertex->close(), Tavo::eOk);
    ASSERT_EQ(object->close(), Tavo::eOk);
    const KtDbObjectId closedEnd = seqEndOf(closedId);
    ASSERT_FALSE(closedEnd.isNull());
    EXPECT_EQ(undo.count(closedEnd, TavoUndo::kAppend), 1);
    KtDbImpObject::setDatabaseServices(former);
}

TEST_F(KtDbSequenceEndTest, BagFilerGetsTheOwnerAsGroupMinusTwo)
{
    list.addSeqEndIfNotPresent();
    KtDbSequenceEnd *end = nullptr;
    ASSERT_EQ(list.openSequenceEnd(end, KtDb::kForRead), Tavo::eOk);
    for (int type : {KtDb::kBagFiler, KtDb::kFileFiler}) {
        SCOPED_TRACE(type);
        SequenceEndTestDxfFiler filer(type);
        ASSERT_EQ(end->dxfOutFields(&filer), Tavo::eOk);
        // The owner is expected as the last id written; the empty check has to come first, because
        // back() on an empty vector is undefined.
        const bool hasOwner = !filer.ids.empty() && filer.ids.back().first == -2
                              && filer.ids.back().second == ownerId;
        EXPECT_EQ(hasOwner, type == KtDb::kBagFiler);
    }
    EXPECT_EQ(end->close(), Tavo::eOk);
}

TEST_F(KtDbSequenceEndTest, ReadFromABagGivesThePolylineVerticesTheirDefaultWidths)
{
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, ownerId, KtDb::kForWrite, nullptr), Tavo::eOk);
    auto *polyline = KtDb2dPolyline::cast(object);
    ASSERT_NE(polyline, nullptr);
    ASSERT_EQ(polyline->setDefaultStartWidth(0.25), Tavo::eOk);
    ASSERT_EQ(polyline->setDefaultEndWidth(0.75), Tavo::eOk);
    // The last two arguments are the start and end widths. The negative start width means that
    // none was given, while 2.0 is a real width.
    auto *vertex = new KtDb2dVertex(KtGePoint3d(1, 2, 0), 0.0, -1.0, 2.0);
    KtDbObjectId vertexId;
    ASSERT_EQ(polyline->appendVertex(vertexId, vertex), Tavo::eOk);
    ASSERT_EQ(vertex->close(), Tavo::eOk);
    ASSERT_EQ(polyline->close(), Tavo::eOk);
    // Gives the fixture's container its own sequence end, owned by the same polyline. The vertex
    // was appended to the polyline and not to this container, so the widths can reach it only
    // through the owner.
    list.addSeqEndIfNotPresent();

    KtDbSequenceEnd *end = nullptr;
    // Opened for write because the same object is filed out and then read back in.
    ASSERT_EQ(list.openSequenceEnd(end, KtDb::kForWrite), Tavo::eOk);
    KtDbDxfBagOutFiler out;
    ASSERT_EQ(end->dxfOutFields(&out), Tavo::eOk);
    PvBagChain chain(out.getRbChain());
    KtDbDxfBagInFiler in(chain.get(), db.get());
    EXPECT_EQ(end->dxfInFields(&in), Tavo::eOk);
    ASSERT_EQ(end->close(), Tavo::eOk);

    ASSERT_EQ(ktdbOpenKtDbObject(object, vertexId, KtDb::kForRead, nullptr), Tavo::eOk);
    vertex = KtDb2dVertex::cast(object);
    ASSERT_NE(vertex, nullptr);
    // The missing start width becomes the polyline's default of 0.25; the end width keeps its 2.0
    // and does not take the default of 0.75.
    EXPECT_EQ(vertex->startWidth(), 0.25);
    EXPECT_EQ(vertex->endWidth(), 2.0);
    EXPECT_EQ(vertex->close(), Tavo::eOk);
}

TEST_F(KtDbSequenceEndTest, WalkGoesOnFromTheLastSubEntityToTheSequenceEnd)
{
    const KtDbObjectId a = addVertex();
    const KtDbObjectId b = addVertex();
    list.addSeqEndIfNotPresent();
    EXPECT_EQ(list.entNext(a), b);
    EXPECT_EQ(list.entNext(b), list.seqEndId());
    // Nothing follows the sequence end, so a null id ends the walk.
    EXPECT_TRUE(list.entNext(list.seqEndId()).isNull());
    // The owner is not in the list; an id the container does not hold leads to the sequence end as
    // well.
    EXPECT_EQ(list.entNext(ownerId), list.seqEndId());
}

TEST_F(KtDbSequenceEndTest, FilesItsIdAfterTheListButNotToACopy)
{
    const KtDbObjectId a = addVertex();
    list.addSeqEndIfNotPresent();

    struct Case
    {
        int type;
        bool listed;
        bool seqEnd;
    };

    // An id filer passes on both the list and the sequence end, while an undo filer passes on the
    // sequence end alone.
    for (const Case &c : {Case{KtDb::kIdFiler, true, true}, Case{KtDb::kCopyFiler, true, false},
                          Case{KtDb::kUndoFiler, false, true}}) {
        SCOPED_TRACE(c.type);
        SequenceEndTestDwgFiler filer(c.type);
        ASSERT_EQ(list.dwgOutFields(&filer), Tavo::eOk);
        filer.rewindForRead();
        KtDbEntitySeqEndContainer read;
        // The container read into is bound to the same owner as the one written.
        read.setImpObject(list.dbObjectImp());
        ASSERT_EQ(read.dwgInFields(&filer), Tavo::eOk);
        // Under a copy filer the vertex is not expected back in the list, whatever the listed flag
        // says.
        EXPECT_EQ(read.count() == 1 && read.firstSubEntId() == a,
                  c.listed && c.type != KtDb::kCopyFiler);
        // For the copy, the default-constructed id stands for no sequence end: a copy must not
        // point at the one of its source.
        EXPECT_EQ(read.seqEndId(), c.seqEnd ? list.seqEndId() : KtDbObjectId());
    }
}

TEST_F(KtDbSequenceEndTest, DxfFileGetsTheSubEntitiesThenTheSequenceEnd)
{
    (void)addVertex();
    (void)addVertex();
    list.addSeqEndIfNotPresent();
    for (int type : {KtDb::kFileFiler, KtDb::kBagFiler}) {
        SCOPED_TRACE(type);
        SequenceEndTestDxfFiler filer(type);
        ASSERT_EQ(list.dxfOut(&filer, false, nullptr), Tavo::eOk);
        std::vector<std::wstring> records;
        // Group 0 starts a record in DXF, so its texts give the order of the entities. The
        // sequence end must come last, as it closes the run of vertices. A bag receives no
        // sub-entity records.
        for (const PvDbDxfGroup &group : filer.groups)
            if (group.code == 0)
                records.push_back(group.text);
        EXPECT_EQ(records, type == KtDb::kFileFiler
                                   ? (std::vector<std::wstring>{L"VERTEX", L"VERTEX", L"SEQEND"})
                                   : std::vector<std::wstring>{});
    }
}

TEST_F(KtDbSequenceEndTest, PropertyChangesReachTheSequenceEnd)
{
    const KtDbObjectId a = addVertex();
    list.addSeqEndIfNotPresent();
    list.setSubentsColorIndex(5);
    // One change made on the container must reach both the vertex and the sequence end, although
    // the latter is not an entry of the list.
    for (const KtDbObjectId &id : {a, list.seqEndId()}) {
        KtDbEntity *entity = nullptr;
        ASSERT_EQ(ktdbOpenKtDbEntity(entity, id, KtDb::kForRead), Tavo::eOk);
        EXPECT_EQ(entity->colorIndex(), 5);
        EXPECT_EQ(entity->close(), Tavo::eOk);
    }
}

TEST_F(KtDbSequenceEndTest, AuditReportsAMissingSequenceEndAndCreatesOneWhenFixing)
{
    // A chain with nothing to close needs no sequence end.
    SequenceEndTestAudit empty;
    // Fixing is switched on to show that an empty chain gets no sequence end even then.
    empty.setFixErrors(true);
    EXPECT_EQ(list.audit(&empty), Tavo::eOk);
    EXPECT_TRUE(empty.shown.empty());
    EXPECT_TRUE(list.seqEndId().isNull());

    (void)addVertex();
    // The round without fixing has to run first: it reports the gap and leaves it, so the second
    // round still finds something to repair.
    for (bool fix : {false, true}) {
        SCOPED_TRACE(fix);
        SequenceEndTestAudit audit;
        audit.setFixErrors(fix);
        EXPECT_EQ(list.audit(&audit), fix ? Tavo::eFixedAllErrors : Tavo::eLeftErrorsUnfixed);
        // The message is the same in both rounds; only the status and the container tell whether
        // the sequence end was created.
        EXPECT_EQ(audit.shown, std::vector<std::wstring>{L"Entry object SEQEND|Invalid|Created"});
        EXPECT_EQ(list.seqEndId().isNull(), !fix);
    }
    // A further audit finds nothing, which shows that the repair lasted beyond the audit that made
    // it.
    SequenceEndTestAudit clean;
    EXPECT_EQ(list.audit(&clean), Tavo::eOk);
    EXPECT_TRUE(clean.shown.empty());
}
