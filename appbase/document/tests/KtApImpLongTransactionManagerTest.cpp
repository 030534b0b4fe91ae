// Reference editing through the long-transaction manager: the refusals of a check-out, the
// layout's draw order set aside and back, the identity swap of a check-in, aborts, the class
// filter and the reactors.

#include "KtApLongTransactionManager.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbCircle.h"
#include "KtDbCloneHooks.h"
#include "KtDbCurve.h"
#include "KtDbDatabase.h"
#include "KtDbDatabaseReactor.h"
#include "KtDbDictionary.h"
#include "KtDbFunctions.h"
#include "KtDbIdMapping.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpDeepCloneFiler.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLine.h"
#include "KtDbLongTransaction.h"
#include "KtDbTransactionManager.h"
#include "KtGePoint3d.h"
#include "PvDbTestRecords.h"
#include "PvTestDocShell.h"
#include "TavoDocData.h"
#include "TavoGraphics.h"
#include "TavoUndoController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// Graphics that count regenerations and cursor redraws.
class PvLtRecordingGraphics : public TavoGraphics
{
public:
    // The two flags are dropped. Keeping each level in order lets a test check both how often and
    // at what level a regeneration was asked for.
    void invalidate(int level, bool, bool) override { levels.push_back(level); }

    void drawCursor() override { ++cursors; }

    std::vector<int> levels;
    int cursors = 0;
};

/// A reactor that writes down what it hears, one letter each.
class PvLtRecordingReactor : public KtApLongTransactionReactor
{
public:
    void beginCheckOut(KtDbLongTransaction &, KtArray<KtDbObjectId> &ids) override
    {
        heard += "o";
        // Takes the length of the array as the manager hands it over, before any copy is made.
        idCount = ids.length();
    }

    void endCheckOut(KtDbLongTransaction &) override { heard += "O"; }

    void beginCheckIn(KtDbLongTransaction &) override { heard += "i"; }

    void endCheckIn(KtDbLongTransaction &) override { heard += "I"; }

    void abortLongTransaction(KtDbLongTransaction &) override { heard += "a"; }

    // Small letters mark a beginning or an abort, capitals an end. A full round reads oOiI, an
    // aborted check-out oOa, and a check-in that fails after its start adds an i without an I.
    std::string heard;
    int idCount = 0;
};

// One document on a new database with two blocks: Door, holding two lines, and Frame, which starts
// empty. Model space serves as the layout into which entities are checked out. The database is a
// raw pointer and has to outlive the document that uses it.
class KtApImpLongTransactionManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The clone hooks are shared by the whole process, so the former set is copied before the
        // filers replace it, and TearDown can put it back.
        formerHooks = KtDbCloneHooks::current();
        ktdbInstallCloneFilers(true);
        db = new KtDbDatabase(true, true);
        shellDoc = shell.addDocument();
        shellDoc->view->graphics = &graphics;
        // The database has to be set before the undo controller is asked for, since a document
        // without one answers null.
        shellDoc->SetDatabase(db);
        // The document's undo controller brings its transaction manager.
        EXPECT_NE(shellDoc->document()->undoController(), nullptr);
        door = addBlock(L"Door");
        frame = addBlock(L"Frame");
        // The two lines start at the origin and differ only in their ends, x = 1 for leaf and x =
        // 2 for knob. That is how they are told apart after an edit.
        leaf = addLine(door, KtGePoint3d(1, 0, 0));
        knob = addLine(door, KtGePoint3d(2, 0, 0));
        manager.addReactor(&reactor);
        // The layout keeps a draw order of its own.
        KtDbObject *object = nullptr;
        // Opened for write because the call below, with true as its last argument, may have to
        // create the table under the layout.
        EXPECT_EQ(ktdbOpenKtDbObject(object, modelSpace(), KtDb::kForWrite), Tavo::eOk);
        KtDbObject *sortents = nullptr;
        EXPECT_EQ(KtDbBlockTableRecord::cast(object)->getSortentsTable(sortents, KtDb::kForRead,
                                                                       true),
                  Tavo::eOk);
        // The id is kept so that drawOrderKey can recognise this very table. Another table found
        // under one of the keys would not count.
        sortentsId = sortents->objectId();
        (void)sortents->close();
        (void)object->close();
    }

    void TearDown() override
    {
        // The document goes before its database.
        shell.docTemplate.docs.clear();
        // Deleted only after the documents are gone, and before the former clone hooks return.
        delete db;
        KtDbCloneHooks::install(&formerHooks);
    }

    KtDbObjectId modelSpace() const { return KtDbImpDatabase::of(db)->headerVar().modelSpace(); }

    KtDbObjectId addBlock(const wchar_t *name) { return pvDbTestAddBlock(db, name); }

    // Adds a new entity to a block and returns its id. The block takes the entity over, so the
    // pointer is closed here and must not be deleted or used by the caller afterwards.
    static KtDbObjectId append(KtDbObjectId owner, KtDbEntity *entity)
    {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, owner, KtDb::kForWrite), Tavo::eOk);
        KtDbObjectId id;
        EXPECT_EQ(KtDbBlockTableRecord::cast(object)->appendKtDbEntity(id, entity), Tavo::eOk);
        (void)entity->close();
        (void)object->close();
        return id;
    }

    static KtDbObjectId addLine(KtDbObjectId owner, const KtGePoint3d &end)
    {
        return append(owner, new KtDbLine(KtGePoint3d(0, 0, 0), end));
    }

    static KtGePoint3d endOf(KtDbObjectId line)
    {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, line, KtDb::kForRead), Tavo::eOk);
        // If the open fails, the test goes on with the origin as the answer. No expected end point
        // in these tests is the origin, so the comparison fails too instead of crashing.
        const KtGePoint3d end = object ? KtDbLine::cast(object)->endPoint() : KtGePoint3d();
        if (object)
            (void)object->close();
        return end;
    }

    static int visibilityOf(KtDbObjectId id)
    {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
        // The answer is 0 for a shown entity and 1 for a hidden one. A failed open gives -1, which
        // matches neither.
        const int visibility = object ? KtDbEntity::cast(object)->visibility() : -1;
        if (object)
            (void)object->close();
        return visibility;
    }

    /// The key under which the layout's extension dictionary holds its draw order.
    std::wstring drawOrderKey() const
    {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, modelSpace(), KtDb::kForRead), Tavo::eOk);
        const KtDbObjectId dictionaryId = object->extensionDictionary();
        (void)object->close();
        EXPECT_EQ(ktdbOpenKtDbObject(object, dictionaryId, KtDb::kForRead), Tavo::eOk);
        std::wstring key;
        // Both keys are tried and the hits joined. A table held under both would give the two
        // names run together and one held under neither an empty string, so neither state can pass
        // for an expected one.
        for (const wchar_t *candidate : {L"ACAD_SORTENTS", L"ACAD_REFEDIT"}) {
            KtDbObjectId id;
            if (KtDbDictionary::cast(object)->getAt(candidate, id) == Tavo::eOk && id == sortentsId)
                key += candidate;
        }
        (void)object->close();
        return key;
    }

    /// The entities of model space that are not erased, apart from the long transaction's.
    std::vector<KtDbObjectId> modelSpaceEntities() const
    {
        std::vector<KtDbObjectId> ids;
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, modelSpace(), KtDb::kForRead), Tavo::eOk);
        KtDbBlockTableRecordIterator *iterator = nullptr;
        EXPECT_EQ(KtDbBlockTableRecord::cast(object)->newIterator(iterator), Tavo::eOk);
        for (; !iterator->done(); iterator->step()) {
            KtDbObjectId id;
            if (iterator->getEntityId(id) == Tavo::eOk)
                ids.push_back(id);
        }
        // The iterator belongs to the caller and is deleted while its block is still open.
        delete iterator;
        (void)object->close();
        return ids;
    }

    TavoDocData *docData() const { return ktedDocDataByDocContext(shellDoc->GetTavoDocContext()); }

    // Lists both lines without a null id between them, so a check-out copies both. A null id would
    // turn those after it into objects edited in place.
    KtArray<KtDbObjectId> doorLines() const
    {
        KtArray<KtDbObjectId> ids;
        ids.append(leaf);
        ids.append(knob);
        return ids;
    }

    // Declared first and so destroyed last, after the graphics that the document's view points to.
    // TearDown has cleared the documents by then, so nothing uses the graphics once they are gone.
    PvTestAppShell shell;
    KtDbCloneHooks formerHooks;
    KtDbDatabase *db = nullptr;
    PvTestDwgDoc *shellDoc = nullptr;
    PvLtRecordingGraphics graphics;
    PvLtRecordingReactor reactor;
    KtApImpLongTransactionManager manager;
    KtDbObjectId door;
    KtDbObjectId frame;
    KtDbObjectId leaf;
    KtDbObjectId knob;
    KtDbObjectId sortentsId;
};

} // namespace

TEST_F(KtApImpLongTransactionManagerTest, CheckOutRefusesBadRequestsBeforeItMakesAnything)
{
    // Frame needs an entity of its own, so that a request can mix the entities of two owners.
    const KtDbObjectId inFrame = addLine(frame, KtGePoint3d(5, 0, 0));

    // Each row spoils one thing in a request that would otherwise do: the list, the destination,
    // the class of an object or the common owner. The last row shows that a separator does not
    // excuse a second owner.
    const struct
    {
        const char *name;
        std::vector<KtDbObjectId> ids;
        KtDbObjectId destination;
        Tavo::ErrorStatus expected;
    } cases[] = {
            {"no ids", {}, modelSpace(), Tavo::eInvalidInput},
            {"separators only",
             {KtDbObjectId(), KtDbObjectId()},
             modelSpace(),
             Tavo::eInvalidInput},
            {"no destination", {leaf}, KtDbObjectId(), Tavo::eInvalidInput},
            {"a block that is no layout's", {leaf}, frame, Tavo::eWrongObjectType},
            {"a symbol table record", {leaf, db->layerZero()}, modelSpace(), Tavo::eNotAnEntity},
            {"entities of two blocks", {leaf, inFrame}, modelSpace(), Tavo::eInvalidOwnerObject},
            {"two blocks across the separator",
             {leaf, KtDbObjectId(), inFrame},
             modelSpace(),
             Tavo::eInvalidOwnerObject},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        KtArray<KtDbObjectId> ids;
        for (const KtDbObjectId &id : c.ids)
            ids.append(id);
        // The mapping and the id are new for each row, so nothing left by an earlier request can
        // hide what this one does.
        KtDbIdMapping errors;
        KtDbObjectId transId;
        EXPECT_EQ(manager.checkOut(transId, ids, c.destination, errors), c.expected);
        EXPECT_TRUE(transId.isNull());
        EXPECT_EQ(manager.currentLongTransactionFor(shellDoc->document()), KtDbObjectId());
    }
    // The refusals come before the first notification, before any copy and before the draw order
    // is moved to its other key.
    EXPECT_EQ(reactor.heard, "");
    EXPECT_EQ(modelSpaceEntities().size(), 0u);
    EXPECT_EQ(drawOrderKey(), L"ACAD_SORTENTS");
}

TEST_F(KtApImpLongTransactionManagerTest, FilteredClassesAndTheirDerivedClassesAreMappedToNull)
{
    const KtDbObjectId ring =
            append(door, new KtDbCircle(KtGePoint3d(0, 0, 0), KtGeVector3d(0, 0, 1), 1.0));
    EXPECT_EQ(manager.addClassFilter(nullptr), Tavo::eNullObjectPointer);
    // A filter also takes in derived classes, so one on KtDbEntity or KtDbObject would shut out
    // every entity. Both are refused.
    EXPECT_EQ(manager.addClassFilter(KtDbEntity::desc()), Tavo::eWrongObjectType);
    EXPECT_EQ(manager.addClassFilter(KtDbObject::desc()), Tavo::eWrongObjectType);
    EXPECT_EQ(manager.addClassFilter(KtDbLine::desc()), Tavo::eOk);
    // Adding a class a second time is no error.
    EXPECT_EQ(manager.addClassFilter(KtDbLine::desc()), Tavo::eOk);
    EXPECT_TRUE(manager.isFiltered(KtDbLine::desc()));
    // Filtering reaches down to derived classes and not up: a filter on lines leaves their base
    // class alone.
    EXPECT_FALSE(manager.isFiltered(KtDbCurve::desc()));

    KtArray<KtDbObjectId> ids = doorLines();
    // The circle is not filtered, yet the request fails as a whole because of the two lines beside
    // it.
    ids.append(ring);
    KtDbIdMapping errors;
    KtDbObjectId transId;
    EXPECT_EQ(manager.checkOut(transId, ids, modelSpace(), errors), Tavo::eLongTransReferenceError);
    for (const KtDbObjectId &line : {leaf, knob}) {
        // The pair starts with the line as its own value, so the null read back below must come
        // from the mapping.
        KtDbIdPair pair(line, line, true);
        ASSERT_TRUE(errors.compute(pair));
        EXPECT_EQ(pair.value(), KtDbObjectId());
    }
    KtDbIdPair circlePair(ring, KtDbObjectId(), false);
    // Only the objects that were turned down are entered in the mapping, so a caller can tell them
    // from the acceptable ones.
    EXPECT_FALSE(errors.compute(circlePair));

    // A base class filters what derives from it at check-out, though only the class itself
    // reads as filtered.
    KtApImpLongTransactionManager curves;
    EXPECT_EQ(curves.addClassFilter(KtDbCurve::desc()), Tavo::eOk);
    KtArray<KtDbObjectId> circleOnly;
    circleOnly.append(ring);
    EXPECT_EQ(curves.checkOut(transId, circleOnly, modelSpace(), errors),
              Tavo::eLongTransReferenceError);
    EXPECT_FALSE(curves.isFiltered(KtDbCircle::desc()));
    EXPECT_EQ(modelSpaceEntities().size(), 0u);
}

TEST_F(KtApImpLongTransactionManagerTest, CheckInBringsTheEditBackUnderTheOriginalIds)
{
    KtArray<KtDbObjectId> ids = doorLines();
    KtDbIdMapping errors;
    KtDbObjectId transId;
    ASSERT_EQ(manager.checkOut(transId, ids, modelSpace(), errors), Tavo::eOk);
    ASSERT_FALSE(transId.isNull());
    EXPECT_EQ(reactor.heard, "oO");
    EXPECT_EQ(reactor.idCount, 2);
    EXPECT_EQ(manager.currentLongTransactionFor(shellDoc->document()), transId);
    EXPECT_EQ(docData()->curLongTransaction(), transId);
    // While the edit lasts, the layout's own table is held under the second key, and check-in
    // moves it back.
    EXPECT_EQ(drawOrderKey(), L"ACAD_REFEDIT");
    // The original is hidden as long as its copy stands in the layout, or both would show.
    EXPECT_EQ(visibilityOf(leaf), 1);

    // One check-out at a time.
    KtDbObjectId second;
    // The refused request leaves its id null and does not disturb the running one, which is
    // checked in further down.
    EXPECT_EQ(manager.checkOut(second, ids, modelSpace(), errors), Tavo::eNotTopTransaction);
    EXPECT_TRUE(second.isNull());

    // The copies in the layout are edited.
    const std::vector<KtDbObjectId> copies = modelSpaceEntities();
    ASSERT_EQ(copies.size(), 2u);
    for (const KtDbObjectId &copy : copies) {
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, copy, KtDb::kForWrite), Tavo::eOk);
        auto *line = KtDbLine::cast(object);
        // The edit is an offset, so it does not matter which copy comes first: (1,0,0) becomes
        // (1,7,0) and (2,0,0) becomes (2,7,0).
        EXPECT_EQ(line->setEndPoint(line->endPoint() + KtGeVector3d(0, 7, 0)), Tavo::eOk);
        (void)object->close();
    }

    ASSERT_EQ(manager.checkIn(transId, errors), Tavo::eOk);
    EXPECT_EQ(reactor.heard, "oOiI");
    // The ids that were checked out now lead to the edited geometry, so whatever refers to them
    // stays valid. A check-in that left the result under the copies' ids would fail here.
    EXPECT_EQ(endOf(leaf), KtGePoint3d(1, 7, 0));
    EXPECT_EQ(endOf(knob), KtGePoint3d(2, 7, 0));
    EXPECT_EQ(visibilityOf(leaf), 0);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, leaf, KtDb::kForRead), Tavo::eOk);
    // The edit was made in model space, so ownership has to return to Door along with the id.
    EXPECT_EQ(object->ownerId(), door);
    (void)object->close();
    EXPECT_EQ(modelSpaceEntities().size(), 0u);
    EXPECT_EQ(drawOrderKey(), L"ACAD_SORTENTS");
    EXPECT_EQ(manager.currentLongTransactionFor(shellDoc->document()), KtDbObjectId());
    // The id itself does not become null. Whoever keeps it has to ask whether it is erased.
    EXPECT_TRUE(transId.isErased());
    // Check-out and check-in together cause a single regeneration, at level 4, and a single redraw
    // of the cursor.
    EXPECT_EQ(graphics.levels, std::vector<int>{4});
    EXPECT_EQ(graphics.cursors, 1);

    // A check-out may follow again.
    ASSERT_EQ(manager.checkOut(second, ids, modelSpace(), errors), Tavo::eOk);
    EXPECT_EQ(manager.abortLongTransaction(second), Tavo::eOk);
}

TEST_F(KtApImpLongTransactionManagerTest,
       AbortThrowsTheCopiesAwayUnlessKeptAndLeavesTheDrawOrderAside)
{
    KtArray<KtDbObjectId> ids = doorLines();
    KtDbIdMapping errors;
    KtDbObjectId transId;
    ASSERT_EQ(manager.checkOut(transId, ids, modelSpace(), errors), Tavo::eOk);

    // While a check-in runs, the transaction cannot be aborted.
    KtDbObject *object = nullptr;
    // The transaction is opened only to set the mark and closed again before the abort, which has
    // to open it itself.
    ASSERT_EQ(ktdbOpenKtDbObject(object, transId, KtDb::kForWrite), Tavo::eOk);
    KtDbIdMapping running;
    // A transaction counts as being checked in while it has an active mapping, so a local one is
    // enough to imitate that. It has to be taken out again before the abort below can succeed.
    KtDbLongTransaction::cast(object)->_setActiveIdMap(&running);
    (void)object->close();
    EXPECT_EQ(manager.abortLongTransaction(transId), Tavo::eInProcessOfCommitting);
    ASSERT_EQ(ktdbOpenKtDbObject(object, transId, KtDb::kForWrite), Tavo::eOk);
    KtDbLongTransaction::cast(object)->_setActiveIdMap(nullptr);
    (void)object->close();

    EXPECT_EQ(manager.abortLongTransaction(transId), Tavo::eOk);
    // There is one a for two calls: the refused abort told the reactor nothing.
    EXPECT_EQ(reactor.heard, "oOa");
    EXPECT_EQ(modelSpaceEntities().size(), 0u);
    EXPECT_EQ(visibilityOf(leaf), 0);
    EXPECT_EQ(endOf(leaf), KtGePoint3d(1, 0, 0));
    // A check-in puts the table back under its first key, an abort does not. The next check-out
    // therefore starts with the table already set aside and must accept that.
    EXPECT_EQ(drawOrderKey(), L"ACAD_REFEDIT");
    EXPECT_EQ(manager.currentLongTransactionFor(shellDoc->document()), KtDbObjectId());
    EXPECT_TRUE(transId.isErased());

    // Kept: the copies stay in the layout.
    ASSERT_EQ(manager.checkOut(transId, ids, modelSpace(), errors), Tavo::eOk);
    EXPECT_EQ(manager.abortLongTransaction(transId, true), Tavo::eOk);
    // Exactly 2 and not 4, because the copies of the first check-out were thrown away by the first
    // abort.
    EXPECT_EQ(modelSpaceEntities().size(), 2u);
}

TEST_F(KtApImpLongTransactionManagerTest, ObjectsEditedInPlaceStayWhereTheyAre)
{
    KtArray<KtDbObjectId> ids;
    ids.append(leaf);
    // The null id is a separator: leaf before it is copied into the layout, knob after it is
    // edited where it stands.
    ids.append(KtDbObjectId());
    ids.append(knob);
    KtDbIdMapping errors;
    KtDbObjectId transId;
    ASSERT_EQ(manager.checkOut(transId, ids, modelSpace(), errors), Tavo::eOk);
    ASSERT_EQ(modelSpaceEntities().size(), 1u);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, transId, KtDb::kForRead), Tavo::eOk);
    auto *transaction = KtDbLongTransaction::cast(object);
    // An object edited in place is its own origin, whereas the copy in the layout leads back to
    // leaf.
    EXPECT_EQ(transaction->originObject(knob), knob);
    EXPECT_EQ(transaction->originObject(modelSpaceEntities()[0]), leaf);
    (void)object->close();
    // No copy stands in for knob, so it must stay visible.
    EXPECT_EQ(visibilityOf(knob), 0);

    ASSERT_EQ(manager.checkIn(transId, errors), Tavo::eOk);
    // Knob is both origin and edited object. Check-in must leave it out when it clears away the
    // copies, or it would erase the block's own line.
    EXPECT_FALSE(knob.isErased());
    EXPECT_FALSE(leaf.isErased());
    EXPECT_EQ(modelSpaceEntities().size(), 0u);
}

TEST_F(KtApImpLongTransactionManagerTest, LockedLayersOfTheBlockAreUnlockedOnlyWhileTheEditGoesBack)
{
    KtDbLayerTable *table = nullptr;
    ASSERT_EQ(db->getLayerTable(table, KtDb::kForWrite), Tavo::eOk);
    auto *layer = new KtDbLayerTableRecord;
    ASSERT_EQ(layer->setName(L"Frozen hinges"), Tavo::eOk);
    KtDbObjectId layerId;
    ASSERT_EQ(table->add(layerId, layer), Tavo::eOk);
    (void)table->close();
    (void)layer->close();
    for (const KtDbObjectId &line : {leaf, knob}) {
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, line, KtDb::kForWrite), Tavo::eOk);
        ASSERT_EQ(KtDbEntity::cast(object)->setLayer(layerId), Tavo::eOk);
        (void)object->close();
    }
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, layerId, KtDb::kForWrite), Tavo::eOk);
    // The layer is locked only after the lines were moved to it, because a locked layer stands in
    // the way of opening its entities for write.
    KtDbLayerTableRecord::cast(object)->setIsLocked(true);
    (void)object->close();

    KtArray<KtDbObjectId> ids = doorLines();
    KtDbIdMapping errors;
    KtDbObjectId transId;
    ASSERT_EQ(manager.checkOut(transId, ids, modelSpace(), errors), Tavo::eOk);
    // Hiding the original means changing an entity on a locked layer, and the check-out manages
    // that without a request from the caller.
    EXPECT_EQ(visibilityOf(leaf), 1);
    const std::vector<KtDbObjectId> copies = modelSpaceEntities();
    ASSERT_EQ(copies.size(), 2u);
    // The copy lies on the same locked layer as its original, so it takes the forced open to edit
    // it.
    ASSERT_EQ(ktdbForceOpenObjectOnLockedLayer(object, copies[0], KtDb::kForWrite), Tavo::eOk);
    auto *line = KtDbLine::cast(object);
    const KtGePoint3d edited = line->endPoint() + KtGeVector3d(0, 0, 3);
    EXPECT_EQ(line->setEndPoint(edited), Tavo::eOk);
    (void)object->close();

    ASSERT_EQ(manager.checkIn(transId, errors), Tavo::eOk);
    // The first copy may stem from either line, so the result is (1,0,3) under leaf or (2,0,3)
    // under knob.
    EXPECT_TRUE(endOf(leaf) == edited || endOf(knob) == edited);
    EXPECT_EQ(visibilityOf(leaf), 0);
    EXPECT_EQ(visibilityOf(knob), 0);
    EXPECT_EQ(modelSpaceEntities().size(), 0u);
    ASSERT_EQ(ktdbOpenKtDbObject(object, layerId, KtDb::kForRead), Tavo::eOk);
    // Check-in has to lock the layer again once the edit is back, or the user's lock would be
    // lost.
    EXPECT_TRUE(KtDbLayerTableRecord::cast(object)->isLocked());
    (void)object->close();
}

TEST_F(KtApImpLongTransactionManagerTest,
       AFailedCheckInAbortsTheDocumentsTransactionAndStaysCurrent)
{
    // A long transaction whose work set was never built.
    auto *transaction = new KtDbLongTransaction;
    transaction->_setType(KtDbLongTransaction::kSameDb);
    transaction->_setOriginBlock(door);
    transaction->_setDestinationBlock(modelSpace());
    KtDbObjectId transId;
    ASSERT_EQ(db->addKtDbObject(transId, transaction), Tavo::eOk);
    (void)transaction->close();
    // The manager takes the current transaction from the document's data, so setting it there is
    // enough to make this one current without a check-out.
    docData()->setCurLongTransaction(transId);

    KtDbIdMapping errors;
    EXPECT_EQ(manager.checkIn(transId, errors), Tavo::eInvalidOwnerObject);
    // The beginning was announced before the failure was found. Neither an end nor an abort
    // follows, so a reactor cannot count on hearing one.
    EXPECT_EQ(reactor.heard, "i");
    EXPECT_EQ(manager.currentLongTransactionFor(shellDoc->document()), transId);
    EXPECT_FALSE(transId.isErased());
    // The transaction of the document, when its undo controller hands out a manager, is
    // aborted again.
    if (KtDbTransactionManager *transactions = shellDoc->document()->transactionManager())
        EXPECT_EQ(transactions->numActiveTransactions(), 0);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, transId, KtDb::kForRead), Tavo::eOk);
    // The mapping has to be cleared on the failing path too. If it stayed, the abort below would
    // be refused with eInProcessOfCommitting and the transaction could not be got rid of.
    EXPECT_EQ(KtDbLongTransaction::cast(object)->activeIdMap(), nullptr);
    (void)object->close();

    // Neither an erased transaction nor an object of another class is checked in.
    EXPECT_EQ(manager.abortLongTransaction(transId), Tavo::eOk);
    EXPECT_EQ(manager.checkIn(transId, errors), Tavo::eWasErased);
    // Door is a live object, so here the class is what is refused, not the state.
    EXPECT_EQ(manager.checkIn(door, errors), Tavo::eNotThatKindOfClass);
}

TEST_F(KtApImpLongTransactionManagerTest, ObjectsOfAnotherDrawingGoThroughWblockCloneBothWays)
{
    KtDbDatabase other(true, true);
    KtDbBlockTable *table = nullptr;
    ASSERT_EQ(other.getBlockTable(table, KtDb::kForWrite), Tavo::eOk);
    auto *record = new KtDbBlockTableRecord;
    ASSERT_EQ(record->setName(L"Window"), Tavo::eOk);
    KtDbObjectId window;
    ASSERT_EQ(table->add(window, record), Tavo::eOk);
    (void)record->close();
    (void)table->close();
    // The line is owned by a block of the second database, while the check-out below aims at the
    // model space of the first.
    const KtDbObjectId pane = addLine(window, KtGePoint3d(4, 0, 0));

    KtArray<KtDbObjectId> ids;
    ids.append(pane);
    KtDbIdMapping errors;
    KtDbObjectId transId;
    ASSERT_EQ(manager.checkOut(transId, ids, modelSpace(), errors), Tavo::eOk);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, transId, KtDb::kForRead), Tavo::eOk);
    // The kind of transaction follows from the databases: the ids belong to one drawing and the
    // destination to another.
    EXPECT_EQ(KtDbLongTransaction::cast(object)->type(), KtDbLongTransaction::kUnrelatedDb);
    (void)object->close();
    const std::vector<KtDbObjectId> copies = modelSpaceEntities();
    ASSERT_EQ(copies.size(), 1u);
    // The copy has to live in the drawing being edited, not in the one it came from.
    EXPECT_EQ(copies[0].database(), db);
    ASSERT_EQ(ktdbOpenKtDbObject(object, copies[0], KtDb::kForWrite), Tavo::eOk);
    EXPECT_EQ(KtDbLine::cast(object)->setEndPoint(KtGePoint3d(4, 4, 0)), Tavo::eOk);
    (void)object->close();

    ASSERT_EQ(manager.checkIn(transId, errors), Tavo::eOk);
    EXPECT_EQ(endOf(pane), KtGePoint3d(4, 4, 0));
    // The edit crosses back into the second drawing under the old id, so pane ends at (4,4,0)
    // without having changed its database.
    EXPECT_EQ(pane.database(), &other);
    EXPECT_EQ(modelSpaceEntities().size(), 0u);
}

TEST_F(KtApImpLongTransactionManagerTest, TheRefeditMonitorListensToTheDatabaseOfTheCurrentEdit)
{
    /// Counts the objects appended to the database it listens to.
    class Monitor : public KtDbDatabaseReactor
    {
    public:
        // Holds a reference to a counter in the test body, so it must be unregistered before that
        // counter goes out of scope.
        explicit Monitor(int &appended) : m_appended(appended) {}

        void objectAppended(const KtDbDatabase *, const KtDbObject *) override { ++m_appended; }

    private:
        int &m_appended;
    };

    // The document context is given no manager in the calls below. It has to find the current edit
    // through this static pointer.
    KtApImpLongTransactionManager::setLTMObj(&manager);
    TavoDocContext *context = shellDoc->GetTavoDocContext();
    int idle = 0;
    // No long transaction: the monitor is only kept.
    context->registerRefeditMonitorReactor(new Monitor(idle));
    // The line goes into the document's own database, and the count still stays 0 because the
    // monitor was not attached to it.
    addLine(door, KtGePoint3d(3, 0, 0));
    EXPECT_EQ(idle, 0);
    context->unRegisterRefeditMonitorReactor(db);

    KtArray<KtDbObjectId> ids = doorLines();
    KtDbIdMapping errors;
    KtDbObjectId transId;
    ASSERT_EQ(manager.checkOut(transId, ids, modelSpace(), errors), Tavo::eOk);
    int appended = 0;
    // Registered after the check-out, so the copies made by it are not counted, only the line
    // added next.
    context->registerRefeditMonitorReactor(new Monitor(appended));
    addLine(modelSpace(), KtGePoint3d(3, 0, 0));
    EXPECT_EQ(appended, 1);
    context->unRegisterRefeditMonitorReactor(db);
    // The count stays at 1, which shows that unregistering detached the monitor from the database.
    addLine(modelSpace(), KtGePoint3d(4, 0, 0));
    EXPECT_EQ(appended, 1);
    EXPECT_EQ(manager.abortLongTransaction(transId), Tavo::eOk);
    // The pointer is static and would outlast the fixture's manager, so it is cleared before that
    // is destroyed.
    KtApImpLongTransactionManager::setLTMObj(nullptr);
}

TEST(KtApLongTransactionReactorTest, AVetoCountsOnlyWhereOneIsAllowed)
{
    KtApLongTransactionReactor reactor;
    EXPECT_EQ(reactor.veto(), Tavo::eNotApplicable);
    // A refused veto leaves no trace in the flags.
    EXPECT_EQ(reactor.flags(), 0);
    // With the permission set, a veto is accepted and recorded as a second flag beside it, and the
    // permission itself remains.
    reactor.setFlags(KtApLongTransactionReactor::kVetoAllowed);
    EXPECT_EQ(reactor.veto(), Tavo::eOk);
    EXPECT_EQ(reactor.flags(),
              KtApLongTransactionReactor::kVetoAllowed | KtApLongTransactionReactor::kVetoed);
}

TEST(KtApLongTransactionManagerFor, ADocumentWithoutShellDocumentContextOrDataHasNone)
{
    KtApImpLongTransactionManager manager;
    // No shell exists here, so the manager has to answer a null document with a null id before it
    // looks for a context or its data.
    EXPECT_EQ(manager.currentLongTransactionFor(nullptr), KtDbObjectId());
}
