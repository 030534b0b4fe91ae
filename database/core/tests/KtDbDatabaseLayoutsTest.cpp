// The xref chain, the xref attach steps, undo answers without a controller and the recompose
// set of a database.

#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpDictionary.h"
#include "KtDbLayout.h"
#include "KtDbLayoutImp.h"
#include "KtDbLine.h"
#include "KtDbLinetypeTable.h"
#include "KtDbLinetypeTableRecord.h"
#include "KtDbObject.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSystemInternals.h"
#include "KtDbViewport.h"
#include "KtDbXrecord.h"
#include "KtRxModuleGlobal.h"
#include "PvDbMemoryUndoController.h"
#include "PvDbTestHost.h"
#include "PvHeap.h"
#include "PvRxLinkerTestHost.h"
#include "PvTestSupport.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>

namespace {

// Starts the runtime once for the suite and gives the tests a way to the implementation object. It
// holds no drawing: each test builds its own databases, so what tests share is process-wide state,
// such as the registered classes and the current host services.
class KtDbDatabaseLayouts : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The runtime may already be up when another suite ran earlier in the same process, so it
        // is started only when there is no global instance. The predefined classes are registered
        // after it.
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
    }

    // Most of the calls tested sit on the implementation object and not on the facade. The pointer
    // belongs to the database and is valid only while that lives.
    static KtDbImpDatabase *impOf(KtDbDatabase *db)
    {
        return KtDbSystemInternals::getImpDatabase(db);
    }
};

// Internal services that make (and own) the undo controller a drawing read for attaching asks for.
class XrefUndoInternalServices : public PvRxTestInternalServices
{
public:
    KtDbUndoController *createDBUndoController(bool forDatabase, KtDbDatabase *db) override
    {
        // The request is noted before it is answered, so a refused one still counts and still
        // shows its arguments.
        ++asked;
        askedForDatabase = forDatabase;
        askedDb = db;
        if (!makes)
            return nullptr;
        // A further request replaces the controller made before and destroys it, so a database
        // must not still be using the former one.
        made = std::make_unique<PvDbMemoryUndoController>();
        return made.get();
    }

    bool makes = true;
    int asked = 0;
    bool askedForDatabase = false;
    KtDbDatabase *askedDb = nullptr;
    // Owns the controller while the database holds a plain pointer to it. The host must therefore
    // outlive the database.
    std::unique_ptr<PvDbMemoryUndoController> made;
};

using XrefUndoHost = PvDbTestHostWith<XrefUndoInternalServices>;

} // namespace

TEST_F(KtDbDatabaseLayouts, XrefDatabasesChainAtTheEnd)
{
    auto owner = std::make_unique<KtDbDatabase>(false, true);
    auto a = std::make_unique<KtDbDatabase>(false, true);
    auto b = std::make_unique<KtDbDatabase>(false, true);
    KtDbImpDatabase *imp = impOf(owner.get());
    // A database is refused as its own xref, and the refusal leaves the link null.
    EXPECT_EQ(imp->setXrefDatabase(owner.get()), Tavo::eInvalidInput);
    EXPECT_EQ(imp->xrefDatabase(), nullptr);
    ASSERT_EQ(imp->setXrefDatabase(a.get()), Tavo::eOk);
    // The second call does not replace a. It walks to the end of the chain, which gives owner -> a
    // -> b.
    ASSERT_EQ(imp->setXrefDatabase(b.get()), Tavo::eOk);
    EXPECT_EQ(imp->xrefDatabase(), a.get());
    EXPECT_EQ(impOf(a.get())->xrefDatabase(), b.get());
    EXPECT_EQ(impOf(b.get())->xrefDatabase(), nullptr);
    EXPECT_FALSE(imp->hasActiveXref());

    // A database that heads a chain of its own is not taken in.
    auto c = std::make_unique<KtDbDatabase>(false, true);
    // Called on a, in the middle of the owner's chain, this still appends at the end: b gets c as
    // its next.
    ASSERT_EQ(impOf(a.get())->setXrefDatabase(c.get()), Tavo::eOk); // a -> b -> c
    EXPECT_EQ(impOf(b.get())->xrefDatabase(), c.get());
    // Here a already heads a -> b -> c, so linking it behind c would close a ring. The call
    // answers eOk and leaves c's link null, so the status alone does not tell whether a link was
    // made.
    EXPECT_EQ(impOf(c.get())->setXrefDatabase(a.get()), Tavo::eOk);
    EXPECT_EQ(impOf(c.get())->xrefDatabase(), nullptr);
    // The links are cleaned while all four databases are alive. The pointers then release them in
    // reverse order of declaration, c first.
    for (KtDbDatabase *db : {owner.get(), a.get(), b.get(), c.get()})
        impOf(db)->cleanXrefDatabase();
}

TEST_F(KtDbDatabaseLayouts, ReadyAttachXrefWithoutControllerOrFlagRefuses)
{
    auto db = std::make_unique<KtDbDatabase>(false, true);
    KtDbImpDatabase *imp = impOf(db.get());
    ASSERT_EQ(imp->undoController(), nullptr);
    // With no attach under way there is nothing to end (false), and none can begin here (true).
    // Neither refusal leaves a controller behind.
    EXPECT_EQ(imp->readyAttachXref(false), Tavo::eInvalidInput);
    EXPECT_EQ(imp->readyAttachXref(true), Tavo::eInvalidInput);
    EXPECT_EQ(imp->undoController(), nullptr);
    // Without a controller nothing records and nothing can be switched.
    EXPECT_TRUE(imp->undoRecording());
    EXPECT_TRUE(db->undoRecording());
    // The two answers are not opposites in this state: undoRecording() and
    // isUndoRecordingDisabled() are both true, so one cannot be derived from the other while there
    // is no controller.
    EXPECT_TRUE(imp->isUndoRecordingDisabled());
    imp->disableUndoRecording(true);
    EXPECT_TRUE(imp->undoRecording());
}

TEST_F(KtDbDatabaseLayouts, ReadyAttachXrefAsksTheHostForAnUndoControllerOfItsOwn)
{
    auto db = std::make_unique<KtDbDatabase>(false, true);
    KtDbImpDatabase *imp = impOf(db.get());
    // The host services are one global pointer. The former value is put back at the end so that
    // later tests do not see this local host.
    KtDbHostApplicationServices *former = s_pServices;
    XrefUndoHost host;
    s_pServices = &host;

    // No internal services, or none made: refused, nothing stored.
    host.withInternal = false;
    // The two failures have their own statuses: eInvalidInput when the host has no internal
    // services, eOutOfMemory when they are there but return no controller.
    EXPECT_EQ(imp->readyAttachXref(true), Tavo::eInvalidInput);
    host.withInternal = true;
    host.internal.makes = false;
    EXPECT_EQ(imp->readyAttachXref(true), Tavo::eOutOfMemory);
    EXPECT_EQ(imp->undoController(), nullptr);
    // The request that got null still reached the host, made for a database and naming this one.
    EXPECT_TRUE(host.internal.askedForDatabase);
    EXPECT_EQ(host.internal.askedDb, db.get());

    // An xref block already set: refused without asking.
    auto *block = new KtDbXrecord;
    KtDbObjectId blockId;
    // An Xrecord stands in for the xref block. The refusal below comes with it, so what counts is
    // that the id is set, not that it names a block table record.
    ASSERT_EQ(db->addKtDbObject(blockId, block), Tavo::eOk);
    ASSERT_EQ(block->close(), Tavo::eOk);
    imp->setXrefBlockId(blockId);
    host.internal.makes = true;
    // The count is reset so that zero afterwards proves the block check comes before the host is
    // asked.
    host.internal.asked = 0;
    EXPECT_EQ(imp->readyAttachXref(true), Tavo::eInvalidInput);
    EXPECT_EQ(host.internal.asked, 0);

    // Otherwise the controller made is stored and the attach can be ended once.
    imp->setXrefBlockId(KtDbObjectId());
    ASSERT_EQ(imp->readyAttachXref(true), Tavo::eOk);
    EXPECT_EQ(imp->undoController(), host.internal.made.get());
    EXPECT_EQ(imp->readyAttachXref(true), Tavo::eOk);
    // Starting needs a null block id, but ending is accepted once the block is set, which is the
    // order an attach goes through. The first false call ends the attach, so the second finds none
    // to end and is refused.
    imp->setXrefBlockId(blockId);
    EXPECT_EQ(imp->readyAttachXref(false), Tavo::eOk);
    EXPECT_EQ(imp->readyAttachXref(false), Tavo::eInvalidInput);

    // Locals go in reverse order, so host and its controller would be destroyed before db.
    // Resetting db first lets the database close down while both still exist.
    db.reset();
    s_pServices = former;
}

TEST_F(KtDbDatabaseLayouts, XrefStateKeepsWhatIsSet)
{
    auto db = std::make_unique<KtDbDatabase>(false, true);
    KtDbImpDatabase *imp = impOf(db.get());
    EXPECT_EQ(imp->originalXrefFullPath(), nullptr);
    const wchar_t path[] = L"/drawings/site.dwg";
    imp->setOriginalXrefFullPath(path);
    ASSERT_NE(imp->originalXrefFullPath(), nullptr);
    EXPECT_NE(imp->originalXrefFullPath(), path); // a copy
    EXPECT_STREQ(imp->originalXrefFullPath(), path);
    imp->setOriginalXrefFullPath(L"/other.dwg");
    EXPECT_STREQ(imp->originalXrefFullPath(), L"/other.dwg");
    // Null clears the stored path, and the getter answers null again, as it did before a path was
    // set.
    imp->setOriginalXrefFullPath(nullptr);
    EXPECT_EQ(imp->originalXrefFullPath(), nullptr);
    imp->setOriginalXrefFullPath(path); // freed with the database

    imp->setXrefFileSize(1234);
    imp->setXrefFileModifyData(99);
    EXPECT_EQ(imp->xrefFileSize(), 1234);
    EXPECT_EQ(imp->xrefFileModifyData(), 99);
    EXPECT_EQ(db->restoreOriginalXrefSymbols(), Tavo::eNotImplementedYet);
    EXPECT_EQ(db->restoreForwardingXrefSymbols(), Tavo::eNotImplementedYet);
    // False even though this database has just stored the very same path: keeping a path as the
    // original one does not make it a match.
    EXPECT_FALSE(KtDbImpDatabase::hasReferenceSameFile(path));
}

TEST_F(KtDbDatabaseLayouts, WithoutLayoutsOrRecomposeDataNothingIsFound)
{
    auto db = std::make_unique<KtDbDatabase>(false, true);
    KtDbImpDatabase *imp = impOf(db.get());
    auto *object = new KtDbObject;
    KtDbObjectId id;
    ASSERT_EQ(db->addKtDbObject(id, object), Tavo::eOk);
    EXPECT_EQ(object->close(), Tavo::eOk);
    imp->addToRecompose(id);
    // Adding the same id twice is accepted quietly.
    imp->addToRecompose(id);
    // The id was put in the recompose set, yet the answer is false: isRecomposed() goes by the
    // data in the named-object dictionary and not by that set.
    EXPECT_FALSE(imp->isRecomposed(id)); // no named-object dictionary
    EXPECT_FALSE(imp->isRecomposed(KtDbObjectId()));
    imp->clearRecomposeSet();

    // Without a layout dictionary there is no name at all, not a default "Layout1", so there is
    // nothing to free here either.
    EXPECT_EQ(KtDbImpDatabase::getNextNewLayoutName(db.get()), nullptr);
    KtArray<KtDbObjectId> ids;
    // The test pins only that the call fails and leaves the array empty, not which status it
    // gives.
    EXPECT_NE(db->getViewportArray(ids, true), Tavo::eOk);
    EXPECT_EQ(ids.length(), 0);
    EXPECT_NE(imp->getViewportArrayInBTR(KtDbObjectId(), ids, true), Tavo::eOk);
    EXPECT_EQ(db->gsHighlightModel(), nullptr);
}

namespace {

// A database with a layout dictionary holding layouts under the names given; the first layout
// shows block.
struct LayoutsFixtureDb
{
    // Built without the default drawing, so the layout dictionary holds the names given and
    // nothing else.
    std::unique_ptr<KtDbDatabase> db = std::make_unique<KtDbDatabase>(false, true);
    KtDbObjectId dictId;

    // Adds one layout for each name. The block is a by-value parameter used up by the first
    // layout; with the default null id the layouts have no block.
    explicit LayoutsFixtureDb(std::initializer_list<const wchar_t *> names,
                              KtDbObjectId block = KtDbObjectId())
    {
        auto *dict = new KtDbDictionary;
        // EXPECT is used throughout because the ASSERT macros return from the function, which a
        // constructor does not allow.
        EXPECT_EQ(db->addKtDbObject(dictId, dict), Tavo::eOk);
        // The header variable is what makes this dictionary the layout dictionary. Without it the
        // dictionary would be just another object in the database, and the layout calls would not
        // find it.
        KtDbSystemInternals::getImpDatabase(db.get())->headerVar()._setlayoutDictionary(dictId);
        for (const wchar_t *name : names) {
            auto *layout = new KtDbLayout;
            KtDbObjectId id;
            EXPECT_EQ(dict->setAt(name, layout, id), Tavo::eOk);
            if (!block.isNull()) {
                EXPECT_EQ(layout->setBlockTableRecordId(block), Tavo::eOk);
                // Cleared after the first use, so the following layouts skip this branch.
                block = KtDbObjectId();
            }
            EXPECT_EQ(layout->close(), Tavo::eOk);
        }
        EXPECT_EQ(dict->close(), Tavo::eOk);
    }
};

} // namespace

TEST_F(KtDbDatabaseLayouts, NextNewLayoutNameTakesTheFirstFreeNumber)
{
    // The number is the first one free, not one past the highest: with Layout1 and Layout3 held,
    // the answer is Layout2 and not Layout4. LAYOUT1 occupies number 1 because case is ignored,
    // and Model occupies none.
    const struct
    {
        const char *name;
        std::initializer_list<const wchar_t *> held;
        const wchar_t *expected;
    } cases[] = {
            {"empty", {}, L"Layout1"},
            {"gap", {L"Layout1", L"Layout3"}, L"Layout2"},
            {"case-blind", {L"LAYOUT1", L"Model"}, L"Layout2"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LayoutsFixtureDb fixture(c.held);
        wchar_t *name = KtDbImpDatabase::getNextNewLayoutName(fixture.db.get());
        ASSERT_NE(name, nullptr);
        EXPECT_STREQ(name, c.expected);
        // The name is allocated for the caller, who frees it with _pvFree.
        _pvFree(name);
    }
}

TEST_F(KtDbDatabaseLayouts, ViewportArraysLeaveTheOverallViewportOut)
{
    auto db = std::make_unique<KtDbDatabase>(false, true);
    KtDbImpDatabase *imp = impOf(db.get());
    auto *record = new KtDbBlockTableRecord;
    KtDbObjectId recordId;
    ASSERT_EQ(db->addKtDbObject(recordId, record), Tavo::eOk);
    auto *emptyRecord = new KtDbBlockTableRecord;
    KtDbObjectId emptyId;
    ASSERT_EQ(db->addKtDbObject(emptyId, emptyRecord), Tavo::eOk);
    EXPECT_EQ(emptyRecord->close(), Tavo::eOk);
    KtArray<KtDbObjectId> viewports;
    // Lines and viewports alternate, so the block holds line, viewport, line, viewport, line,
    // viewport. The query has to pick viewports by type and keep their order, not count on
    // positions.
    for (int i = 0; i < 3; ++i) {
        auto *line = new KtDbLine;
        ASSERT_EQ(record->appendKtDbEntity(line), Tavo::eOk);
        EXPECT_EQ(line->close(), Tavo::eOk);
        auto *viewport = new KtDbViewport;
        KtDbObjectId id;
        ASSERT_EQ(record->appendKtDbEntity(id, viewport), Tavo::eOk);
        EXPECT_EQ(viewport->close(), Tavo::eOk);
        viewports.append(id);
    }
    // The record is open for write up to here and has to be closed before the query, which gets
    // just its id and must open it.
    EXPECT_EQ(record->close(), Tavo::eOk);

    KtArray<KtDbObjectId> ids;
    // With false the first viewport of the block, the overall one, is left out: of viewports 0, 1
    // and 2 the result holds 1 and 2. With true all three come back.
    ASSERT_EQ(imp->getViewportArrayInBTR(recordId, ids, false), Tavo::eOk);
    ASSERT_EQ(ids.length(), 2);
    EXPECT_EQ(ids[0], viewports[1]);
    EXPECT_EQ(ids[1], viewports[2]);
    // Emptied between calls so that the length checked next comes from that call alone.
    ids.setLogicalLength(0);
    ASSERT_EQ(imp->getViewportArrayInBTR(recordId, ids, true), Tavo::eOk);
    EXPECT_EQ(ids.length(), 3);
    ids.setLogicalLength(0);
    // A block without viewports is a success with an empty list, whereas a null block id is an
    // error.
    ASSERT_EQ(imp->getViewportArrayInBTR(emptyId, ids, true), Tavo::eOk);
    EXPECT_EQ(ids.length(), 0);

    // Through the layout dictionary: only layouts count, each with its own block.
    LayoutsFixtureDb fixture({L"Layout1"});
    KtDbImpDatabase *otherImp = impOf(fixture.db.get());
    ids.setLogicalLength(0);
    // The fixture's layout has no block. It adds nothing and does not turn the result into an
    // error.
    ASSERT_EQ(otherImp->getViewportArray(ids, false), Tavo::eOk);
    EXPECT_EQ(ids.length(), 0);
}

TEST_F(KtDbDatabaseLayouts, FacadeAnswersOfItsOwn)
{
    const struct
    {
        int weight;
        bool valid;
    } weights[] = {{25, true}, {0, true},  {211, true}, {-1, true},
                   {-3, true}, {7, false}, {212, false}};

    for (const auto &w : weights) {
        SCOPED_TRACE(w.weight);
        EXPECT_EQ(KtDbDatabase::isValidLineWeight(w.weight), w.valid);
        // The number comes back unchanged, also for 7 and 212, which isValidLineWeight() rejects.
        // Nothing is rounded to a neighbouring weight.
        EXPECT_EQ(KtDbDatabase::getNearestLineWeight(w.weight), w.weight);
    }
    EXPECT_STREQ(ktdbDimStyleStandardName(static_cast<KtDb::MeasurementValue>(0)), L"Standard");
    EXPECT_STREQ(ktdbDimStyleStandardName(static_cast<KtDb::MeasurementValue>(1)), L"ISO-25");

    auto db = std::make_unique<KtDbDatabase>(false, true);
    const std::int16_t before = db->pickstyle();
    // One more than the current value is sure to differ from it, so the check below shows that the
    // refused call changed nothing.
    EXPECT_EQ(db->setPickstyle(static_cast<std::int16_t>(before + 1)), Tavo::eNotImplementedYet);
    EXPECT_EQ(db->pickstyle(), before);
    EXPECT_EQ(db->setDelUsedObj(0), Tavo::eNotImplementedYet);
    EXPECT_EQ(db->transactionManager(), nullptr);
    EXPECT_EQ(db->auditXData(nullptr), Tavo::eNotImplementedYet);
}

namespace {

// The layouts of db's layout dictionary: name and tab order.
std::map<std::wstring, int> layoutsTabOrders(KtDbDatabase *db)
{
    std::map<std::wstring, int> orders;
    KtDbDictionary *dict = nullptr;
    // A dictionary that cannot be opened gives an empty map, which no caller here takes for a good
    // result.
    if (db->getLayoutDictionary(dict, KtDb::kForRead) != Tavo::eOk)
        return orders;
    std::unique_ptr<KtDbDictionaryIterator> it(dict->newIterator());
    for (; it && !it->done(); it->next()) {
        KtDbObject *object = nullptr;
        // An entry that cannot be opened, such as an erased one, is missing from the map.
        if (it->getObject(object, KtDb::kForRead) != Tavo::eOk)
            continue;
        // An entry that is no layout is kept under a marked name with order -1: Stray would appear
        // as "!Stray". A leftover one thus makes the comparison with the expected map fail instead
        // of going unnoticed.
        if (KtDbLayout *layout = KtDbLayout::cast(object))
            orders[it->name()] = layout->getTabOrder();
        else
            orders[std::wstring(L"!") + it->name()] = -1;
        (void)object->close();
    }
    (void)dict->close();
    return orders;
}

} // namespace

TEST_F(KtDbDatabaseLayouts, AdjustLayoutsMendsTheDictionaryAfterAnOldRead)
{
    const std::map<std::wstring, int> defaults = {{L"Model", 0}, {L"Layout1", 1}, {L"Layout2", 2}};
    auto db = std::make_unique<KtDbDatabase>(true, true);
    // Checks the starting point, so that the same comparison after the repair means something.
    ASSERT_EQ(layoutsTabOrders(db.get()), defaults);
    KtDbDictionary *dict = nullptr;
    ASSERT_EQ(db->getLayoutDictionary(dict, KtDb::kForWrite), Tavo::eOk);
    // Layout2 leaves the dictionary, a record that is no layout and a layout without block
    // come in.
    KtDbObjectId layout2;
    // This takes out the entry only. The layout object stays in the database, and the repair can
    // put it back under its name and tab order.
    ASSERT_EQ(dict->remove(L"Layout2", layout2), Tavo::eOk);
    auto *stray = new KtDbXrecord;
    KtDbObjectId strayId;
    ASSERT_EQ(dict->setAt(L"Stray", stray, strayId), Tavo::eOk);
    (void)stray->close();
    auto *blockless = new KtDbLayout;
    KtDbObjectId blocklessId;
    ASSERT_EQ(dict->setAt(L"Blockless", blockless, blocklessId), Tavo::eOk);
    (void)blockless->close();
    (void)dict->close();

    // A null database is accepted and does nothing.
    KtAdjustLayouts(nullptr);
    KtAdjustLayouts(db.get());
    // One call mends all three: Layout2 is back with order 2, and Stray and Blockless are gone.
    EXPECT_EQ(layoutsTabOrders(db.get()), defaults);
    KtDbObject *object = nullptr;
    // The layout without a block is erased, not just unlisted, so opening it without asking for
    // erased objects fails.
    EXPECT_EQ(ktdbOpenKtDbObject(object, blocklessId, KtDb::kForRead, false), Tavo::eWasErased);
    // The record that was no layout is only taken out of the dictionary.
    ASSERT_EQ(ktdbOpenKtDbObject(object, strayId, KtDb::kForRead, false), Tavo::eOk);
    (void)object->close();

    // The paper-space block loses its layout: it gets a new one under the first free name.
    KtDbBlockTable *table = nullptr;
    ASSERT_EQ(db->getBlockTable(table, KtDb::kForRead), Tavo::eOk);
    KtDbBlockTableRecord *paper = nullptr;
    ASSERT_EQ(table->getAt(L"*Paper_Space", paper, KtDb::kForWrite), Tavo::eOk);
    (void)table->close();
    const KtDbObjectId former = paper->getLayoutId();
    const KtDbObjectId paperId = paper->objectId();
    // Both sides of the link are cut: the block forgets its layout here, and the layout itself is
    // erased below. The ids were read first because they are needed for the checks afterwards.
    ASSERT_EQ(paper->setLayoutId(KtDbObjectId()), Tavo::eOk);
    (void)paper->close();
    ASSERT_EQ(ktdbOpenKtDbObject(object, former, KtDb::kForWrite, false), Tavo::eOk);
    ASSERT_EQ(object->erase(), Tavo::eOk);
    (void)object->close();
    KtAdjustLayouts(db.get());
    const std::map<std::wstring, int> now = layoutsTabOrders(db.get());
    // Erasing the layout freed its name, so the new one is Layout1 again and the total is back at
    // three. The differing layout id below proves that it is a new object and not the erased one
    // revived.
    ASSERT_EQ(now.count(L"Layout1"), 1u);
    EXPECT_EQ(now.size(), 3u);
    ASSERT_EQ(ktdbOpenKtDbObject(object, paperId, KtDb::kForRead, false), Tavo::eOk);
    KtDbBlockTableRecord *record = KtDbBlockTableRecord::cast(object);
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(record->getLayoutId().isNull());
    EXPECT_NE(record->getLayoutId(), former);
    (void)object->close();
}

TEST_F(KtDbDatabaseLayouts, RecomposeDataNamesTheRecomposedObjects)
{
    auto db = std::make_unique<KtDbDatabase>(true, true);
    KtDbImpDatabase *imp = impOf(db.get());
    auto *listed = new KtDbObject;
    KtDbObjectId listedId;
    ASSERT_EQ(db->addKtDbObject(listedId, listed), Tavo::eOk);
    (void)listed->close();
    auto *other = new KtDbObject;
    KtDbObjectId otherId;
    ASSERT_EQ(db->addKtDbObject(otherId, other), Tavo::eOk);
    (void)other->close();

    // The chain has a single entry that refers to the listed object by its ads name. It is
    // released once the Xrecord has taken its contents.
    resbuf *chain = ktutNewRb(330);
    ASSERT_EQ(ktdbGetHqsName(chain->resval.rlname, listedId), Tavo::eOk);
    auto *data = new KtDbXrecord;
    ASSERT_EQ(data->setFromRbChain(*chain, db.get()), Tavo::eOk);
    (void)ktutRelRb(chain);
    KtDbDictionary *named = nullptr;
    ASSERT_EQ(db->getNamedObjectsDictionary(named, KtDb::kForWrite), Tavo::eOk);
    KtDbObjectId dataId;
    // isRecomposed() finds the data under this key in the named-object dictionary.
    ASSERT_EQ(named->setAt(L"ACDB_RECOMPOSE_DATA", data, dataId), Tavo::eOk);
    (void)data->close();
    (void)named->close();

    // addToRecompose() was not called in this test, so the answer comes from the Xrecord alone.
    // The other object is in the same database but not in the record, and is therefore not
    // recomposed.
    EXPECT_TRUE(imp->isRecomposed(listedId));
    EXPECT_FALSE(imp->isRecomposed(otherId));
    EXPECT_FALSE(imp->isRecomposed(KtDbObjectId()));
}

TEST_F(KtDbDatabaseLayouts, AfterALoadThePaperSpaceViewportsGetTheirVXTable)
{
    auto db = std::make_unique<KtDbDatabase>(true, true);
    KtDbImpDatabase *imp = impOf(db.get());
    KtDbBlockTable *table = nullptr;
    ASSERT_EQ(db->getBlockTable(table, KtDb::kForRead), Tavo::eOk);
    KtDbBlockTableRecord *paper = nullptr;
    ASSERT_EQ(table->getAt(L"*Paper_Space", paper, KtDb::kForWrite), Tavo::eOk);
    (void)table->close();
    const KtDbObjectId layoutId = paper->getLayoutId();
    KtArray<KtDbObjectId> viewports;
    // Two viewports are needed so that the active one can later be a different one from the first.
    for (int i = 0; i < 2; ++i) {
        auto *viewport = new KtDbViewport;
        KtDbObjectId id;
        ASSERT_EQ(paper->appendKtDbEntity(id, viewport), Tavo::eOk);
        (void)viewport->close();
        viewports.append(id);
    }
    (void)paper->close();

    // The VX table of a record: its owner.
    const auto tableOfRecordOf = [](KtDbObjectId viewportId) {
        KtDbViewport *viewport = nullptr;
        if (ktdbOpenObjectAs(viewportId, viewport, KtDb::kForRead) != Tavo::eOk)
            return KtDbObjectId();
        const KtDbObjectId recordId = viewport->vxTableRecordId();
        (void)viewport->close();
        KtDbObject *record = nullptr;
        if (ktdbOpenKtDbObject(record, recordId, KtDb::kForRead) != Tavo::eOk)
            return KtDbObjectId();
        const KtDbObjectId owner = record->ownerId();
        (void)record->close();
        return owner;
    };

    // A drawing read without a VX table: a new one, filled from the block's viewports, and the
    // layout's list built from it.
    const KtDbObjectId former = db->VXTableId();
    // A null id puts the database in the state of a drawing read without a VX table. The former id
    // is kept to show that a new table was made.
    imp->setVXTableId(KtDbObjectId());
    ASSERT_EQ(imp->buildVXTableAssocLayout(), Tavo::eOk);
    const KtDbObjectId built = db->VXTableId();
    ASSERT_TRUE(built.isValid());
    EXPECT_NE(built, former);
    KtDbLayout *layout = nullptr;
    // Opened for write because the active viewport is set through it further down. It must be
    // closed again before the table is rebuilt.
    ASSERT_EQ(ktdbOpenObjectAs(layoutId, layout, KtDb::kForWrite), Tavo::eOk);
    auto *layoutImp = static_cast<KtDbLayoutImp *>(KtDbSystemInternals::getImpObject(layout));
    EXPECT_EQ(layoutImp->vxTable(), built);
    // The layout's list holds both viewports in the order they were appended, the first one
    // included.
    EXPECT_EQ(layout->getViewportArray(), viewports);
    // The second viewport is the active one when the table is filled again.
    ASSERT_EQ(layoutImp->setActiveVpId(viewports[1]), Tavo::eOk);
    (void)layout->close();
    for (const KtDbObjectId &id : viewports)
        EXPECT_EQ(tableOfRecordOf(id), built);

    // A drawing with its VX table: the layout's listed viewports fill it.
    ASSERT_EQ(imp->buildVXTableAssocLayout(), Tavo::eOk);
    // The existing table is kept and filled again, not replaced by another.
    EXPECT_EQ(db->VXTableId(), built);
    KtDbViewport *active = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(viewports[1], active, KtDb::kForRead), Tavo::eOk);
    // The header variable follows the layout's active viewport: it names the VX table record of
    // viewports[1], set above, and not that of the first.
    EXPECT_EQ(imp->headerVar().topvpind(), active->vxTableRecordId());
    (void)active->close();

    // Without a paper-space layout: the layout's open status.
    ASSERT_EQ(db->getBlockTable(table, KtDb::kForRead), Tavo::eOk);
    ASSERT_EQ(table->getAt(L"*Paper_Space", paper, KtDb::kForWrite), Tavo::eOk);
    (void)table->close();
    // Only the block's link to its layout is cut. The layout object still exists, but the build
    // reaches it through the block and so fails.
    ASSERT_EQ(paper->setLayoutId(KtDbObjectId()), Tavo::eOk);
    (void)paper->close();
    EXPECT_NE(imp->buildVXTableAssocLayout(), Tavo::eOk);
}

TEST_F(KtDbDatabaseLayouts, LinetypeFilesLoadIntoTheDrawingAndReplaceDefinitions)
{
    PvTempDir dir;
    // The pattern is a dash of .5 and a gap of .25, written as a negative number. Its length is
    // the sum of the absolute values, .5 + .25 = 0.75.
    ASSERT_TRUE(dir.writeFile("small.lin", "*DASHED,Dashed __ __\nA,.5,-.25\n"));
    const std::wstring file = dir.wpath("small.lin");
    auto db = std::make_unique<KtDbDatabase>(true, true);
    // The pattern length of DASHED; -1 when the drawing has none.
    const auto dashedLength = [&db](double setTo) {
        KtDbLinetypeTable *table = nullptr;
        if (db->getLinetypeTable(table, KtDb::kForRead) != Tavo::eOk)
            return -1.0;
        KtDbLinetypeTableRecord *record = nullptr;
        const Tavo::ErrorStatus es = table->getAt(L"DASHED", record, KtDb::kForWrite);
        (void)table->close();
        if (es != Tavo::eOk)
            return -1.0;
        const double length = record->patternLength();
        if (setTo >= 0.0)
            record->setPatternLength(setTo);
        (void)record->close();
        return length;
    };
    // The lower-case name finds *DASHED in the file, so the lookup ignores case.
    ASSERT_EQ(db->loadLineTypeFile(L"dashed", file.c_str()), Tavo::eOk);
    // Reads 0.75 and then leaves 9.0 in the record, so that the next load has a wrong value to
    // replace.
    EXPECT_DOUBLE_EQ(dashedLength(9.0), 0.75);
    // Loaded again: the record takes the file's definition back.
    ASSERT_EQ(db->loadLineTypeFile(L"DASHED", file.c_str()), Tavo::eOk);
    // 0.75 and not 9.0: an existing record is redefined from the file and not kept as it was.
    EXPECT_DOUBLE_EQ(dashedLength(-1.0), 0.75);
    EXPECT_NE(db->loadLineTypeFile(L"DASHED", dir.wpath("missing.lin").c_str()), Tavo::eOk);
}

TEST_F(KtDbDatabaseLayouts, LayoutsOfOtherDatabasesLeaveTheLayoutDictionary)
{
    auto db = std::make_unique<KtDbDatabase>(true, true);
    auto other = std::make_unique<KtDbDatabase>(true, true);
    KtDbImpDatabase *imp = impOf(db.get());
    KtDbObjectId foreignId;
    {
        KtDbDictionary *dict = nullptr;
        ASSERT_EQ(other->getLayoutDictionary(dict, KtDb::kForRead), Tavo::eOk);
        // Both drawings have a Layout2 of their own. This id belongs to the other database, which
        // is what makes the entry added below foreign.
        ASSERT_EQ(dict->getAt(L"Layout2", foreignId), Tavo::eOk);
        (void)dict->close();
    }
    KtDbDictionary *dict = nullptr;
    ASSERT_EQ(db->getLayoutDictionary(dict, KtDb::kForWrite), Tavo::eOk);
    const int before = dict->numEntries();
    // Nothing foreign: nothing removed.
    EXPECT_EQ(imp->clearNonCurrentDbLayoutInLayoutDict(dict), Tavo::eOk);
    EXPECT_EQ(dict->numEntries(), before);
    // An entry naming a layout of the other drawing goes; the drawing's own stay.
    auto *dictImp = static_cast<KtDbImpDictionary *>(KtDbSystemInternals::getImpObject(dict));
    // The implementation call enters a bare id under a name. The setAt() used elsewhere in these
    // tests takes a new object to add, which would make it the drawing's own.
    ASSERT_EQ(dictImp->_setAt(L"Foreign", foreignId), Tavo::eOk);
    (void)dict->close();
    // With null the call opens the drawing's own layout dictionary, which is why the dictionary is
    // closed first.
    EXPECT_EQ(imp->clearNonCurrentDbLayoutInLayoutDict(nullptr), Tavo::eOk);
    ASSERT_EQ(db->getLayoutDictionary(dict, KtDb::kForRead), Tavo::eOk);
    EXPECT_FALSE(dict->has(L"Foreign"));
    // The foreign entry had raised the count to before + 1. Being back at before shows that
    // exactly one entry went.
    EXPECT_EQ(dict->numEntries(), before);
    (void)dict->close();

    auto empty = std::make_unique<KtDbDatabase>(false, true);
    // With null and no layout dictionary in the drawing there is nothing to open, and the call
    // fails.
    EXPECT_NE(impOf(empty.get())->clearNonCurrentDbLayoutInLayoutDict(nullptr), Tavo::eOk);
}
