/*
 * Walks symbol tables through the extended iterators and compares the visited names with expected
 * lists. The fixture builds a small database by hand and puts the table ids in its header, and the
 * iterators are then created from that database. A walk runs createIterator, then prepare, then a
 * loop of done, record and step, and ends with close. Who closes a visited record depends on the
 * mode: the caller by default, the iterator when it keeps records open, or the transaction when
 * one is passed. The transaction double counts the requests it gets and holds what it opened, so
 * the tests can see which path a walk took.
 */
#include "KtDbSymbolTableExIterator.h"

#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbSymbolTableRecordImp.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbSystemInternals.h"
#include "KtDbTextStyleTable.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtDbTransactionManager.h"
#include "PvDbSymtabTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using KtDbSymbolUtilities::SymbolTableExIterator;

namespace {

/// A transaction that opens what it is asked for and keeps it open until it ends.
class ExIteratorTransaction : public KtTransaction
{
public:
    // Runs even when a failed ASSERT leaves a test early. The transaction is a local of the test
    // body, so its objects are closed before TearDown deletes the database.
    ~ExIteratorTransaction() override { end(); }

    Tavo::ErrorStatus getObject(KtDbObject *&object, KtDbObjectId id, KtDb::OpenMode mode,
                                bool openErased) override
    {
        // Counted before the search below, so a request answered from the held objects counts as
        // well.
        ++asked;
        if (openErased)
            ++askedErased;
        // An object already held is handed back instead of being opened a second time. This keeps
        // objects free of duplicates, so end closes each one exactly once.
        for (KtDbObject *held : objects) {
            if (held->objectId() == id) {
                object = held;
                // A held object that is open for read is upgraded in place when write access is
                // asked for; the caller then gets the status of the upgrade, with object already
                // set.
                return mode == KtDb::kForWrite && !held->isWriteEnabled() ? held->upgradeOpen()
                                                                          : Tavo::eOk;
            }
        }
        const Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, id, mode, openErased);
        // A failed open is not stored, because end expects every stored object to close with eOk.
        if (es == Tavo::eOk)
            objects.push_back(object);
        return es;
    }

    Tavo::ErrorStatus markObjectPageable(KtDbObject *) override { return Tavo::eOk; }

    Tavo::ErrorStatus getAllObjects(KtArray<void *, KtArrayMemCopyReallocator<void *>> &) override
    {
        return Tavo::eOk;
    }

    void end()
    {
        // Emptying the list afterwards makes a second call harmless: a test may call end itself
        // and the destructor calls it again.
        for (KtDbObject *object : objects)
            EXPECT_EQ(object->close(), Tavo::eOk);
        objects.clear();
    }

    std::vector<KtDbObject *> objects;
    int asked = 0;
    int askedErased = 0;
};

/// Layers "Walls", "doors", "Axes", "Dim|Hidden" (dependent) and "Erased" (erased), text styles
/// "Standard" and "Ltypeshp" (shape file), blocks "Door" and "Site" (from an xref), in a
/// database without default contents.
class KtDbSymbolTableExIteratorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The runtime has to be up before the first database is created.
        pvDbSymtabStartRuntime();
        db = new KtDbDatabase(false, false);
        // The iterators find their tables through the ids in this header. The UCS table is left
        // out, and MissingTableOrPatternVisitsNothing depends on that.
        KtDbHeaderVar &header = KtDbSystemInternals::getImpDatabase(db)->headerVar();
        header._setlayerTable(install(new KtDbLayerTable));
        header._settextStyleTable(install(new KtDbTextStyleTable));
        header._setblockTable(install(new KtDbBlockTable));

        (void)add<KtDbLayerTableRecord>(L"Walls", 0);
        (void)add<KtDbLayerTableRecord>(L"doors", 0);
        (void)add<KtDbLayerTableRecord>(L"Axes", 0);
        (void)add<KtDbLayerTableRecord>(L"Dim|Hidden", 0x10);
        // Erased after it was added, so it keeps its place at the end of the layer table; a walk
        // that includes erased records lists it last.
        const KtDbObjectId erased = add<KtDbLayerTableRecord>(L"Erased", 0);
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, erased, KtDb::kForWrite), Tavo::eOk);
        EXPECT_EQ(object->erase(), Tavo::eOk);
        EXPECT_EQ(object->close(), Tavo::eOk);

        (void)add<KtDbTextStyleTableRecord>(L"Standard", 0);
        const KtDbObjectId shapes = add<KtDbTextStyleTableRecord>(L"Ltypeshp", 0);
        // ASSERT rather than EXPECT, since the next line uses the object the open returns.
        ASSERT_EQ(ktdbOpenKtDbObject(object, shapes, KtDb::kForWrite), Tavo::eOk);
        KtDbTextStyleTableRecord::cast(object)->setIsShapeFile(true);
        EXPECT_EQ(object->close(), Tavo::eOk);

        (void)add<KtDbBlockTableRecord>(L"Door", 0);
        (void)add<KtDbBlockTableRecord>(L"Site", 0x04);
    }

    void TearDown() override { delete db; }

    // Makes the table an object of the database, closes it and returns the id for the header to
    // store.
    KtDbObjectId install(KtDbSymbolTable *table)
    {
        KtDbObjectId id;
        EXPECT_EQ(db->addKtDbObject(id, table), Tavo::eOk);
        EXPECT_EQ(table->close(), Tavo::eOk);
        return id;
    }

    /// A record added to its table through the services, with the given flag word.
    template <class Record> KtDbObjectId add(const wchar_t *name, std::uint16_t flags)
    {
        // The pointer type of record picks the addThroughServices overload, so a further record
        // type needs an overload of its own.
        Record *record = nullptr;
        KtDbObjectId id;
        const Tavo::ErrorStatus es = addThroughServices(record, name, id);
        EXPECT_EQ(es, Tavo::eOk);
        if (!record)
            return id;
        // The flags go straight to the implementation object once the record is in its table. With
        // 0 the record keeps the flags the service gave it.
        if (flags != 0)
            (void)static_cast<KtDbSymbolTableRecordImp *>(KtDbSystemInternals::getImpObject(record))
                    ->setFlags(flags);
        EXPECT_EQ(record->close(), Tavo::eOk);
        return id;
    }

    Tavo::ErrorStatus addThroughServices(KtDbLayerTableRecord *&record, const wchar_t *name,
                                         KtDbObjectId &id)
    {
        return ktdbGetSymbolSvc()->addKtDbLayerTableRecord(record, name, db, &id);
    }

    Tavo::ErrorStatus addThroughServices(KtDbTextStyleTableRecord *&record, const wchar_t *name,
                                         KtDbObjectId &id)
    {
        return ktdbGetSymbolSvc()->addKtDbTextStyleTableRecord(record, name, db, &id);
    }

    Tavo::ErrorStatus addThroughServices(KtDbBlockTableRecord *&record, const wchar_t *name,
                                         KtDbObjectId &id)
    {
        return ktdbGetSymbolSvc()->addKtDbBlockTableRecord(record, name, db, &id);
    }

    /// The names the iterator of kind visits with options and pattern, joined by ",".
    std::wstring visit(int kind, int options, const wchar_t *pattern, bool keepOpen = false,
                       KtTransaction *transaction = nullptr)
    {
        SymbolTableExIterator *it = KtDbSymbolUtilities::newSymbolTableExIterator(
                kind, db, options, pattern, keepOpen, transaction);
        if (!it)
            return L"<none>";
        (void)it->createIterator(db);
        // Moves to the first match, so it has to come before the first call of done.
        it->prepare(pattern);
        std::wstring names;
        for (; !it->done(); it->step()) {
            KtDbSymbolTableRecord *record = nullptr;
            EXPECT_EQ(it->record(record), Tavo::eOk);
            if (!record)
                break;
            const wchar_t *name = nullptr;
            (void)record->getName(name);
            // The name is copied before the record is closed. The comma goes in front of all names
            // but the first: Walls and then Axes become "Walls,Axes".
            names += (names.empty() ? L"" : L",") + std::wstring(name ? name : L"");
            // With keepOpen the iterator still owns the open record, and with a transaction the
            // transaction does; closing it here would take it away from them.
            if (!keepOpen && !transaction)
                (void)record->close();
        }
        EXPECT_EQ(it->close(), Tavo::eOk);
        delete it;
        return names;
    }

    KtDbDatabase *db = nullptr;
};

} // namespace

TEST_F(KtDbSymbolTableExIteratorTest, WalksWithPatternsAndFilters)
{
    using KtDbSymbolUtilities::kBlockTable;
    using KtDbSymbolUtilities::kLayerTable;
    using KtDbSymbolUtilities::kTextStyleTable;

    struct Case
    {
        const char *name;
        int kind;
        int options;
        const wchar_t *pattern;
        bool keepOpen;
        const wchar_t *expected;
    };

    // The layers stand in the table as Walls, doors, Axes, Dim|Hidden. Under 0x0400 the pattern
    // "*S" matches the three names ending in "s"; under 0x8000 it matches none, as their last
    // letter is lower case. The sorted results ignore case: doors comes between Dim|Hidden and
    // Walls, where an order by character code would put it last.
    const Case cases[] = {
            {"every live layer", kLayerTable, 0, nullptr, false, L"Walls,doors,Axes,Dim|Hidden"},
            {"erased included", kLayerTable, 0x0008, nullptr, false,
             L"Walls,doors,Axes,Dim|Hidden,Erased"},
            {"equal without case", kLayerTable, 0, L"DOORS", false, L"doors"},
            {"exact case misses", kLayerTable, 0x0001, L"DOORS", false, L""},
            {"exact case hits", kLayerTable, 0x0001, L"doors", false, L"doors"},
            {"wildcard without case", kLayerTable, 0x0400, L"*S", false, L"Walls,doors,Axes"},
            {"wildcard with case", kLayerTable, 0x8000, L"*s", false, L"Walls,doors,Axes"},
            {"wildcard with case, upper", kLayerTable, 0x8000, L"*S", false, L""},
            {"dependent only", kLayerTable, 0x0010, nullptr, false, L"Dim|Hidden"},
            {"keep open", kLayerTable, 0x0400, L"*a*", true, L"Walls,Axes"},
            {"no shape files", kTextStyleTable, 0x0040, nullptr, false, L"Standard"},
            {"shape files only", kTextStyleTable, 0x0020, nullptr, false, L"Ltypeshp"},
            {"every block", kBlockTable, 0, nullptr, false, L"Door,Site"},
            {"xref blocks only", kBlockTable, 0x0080, nullptr, false, L"Site"},
            {"sorted array with pattern", kLayerTable, 0x0600, L"*s", false, L"Axes,doors,Walls"},
            {"table-order array", kLayerTable, 0x0100, nullptr, false,
             L"Walls,doors,Axes,Dim|Hidden"},
            {"sorted array", kLayerTable, 0x0002, nullptr, false, L"Axes,Dim|Hidden,doors,Walls"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(visit(c.kind, c.options, c.pattern, c.keepOpen), c.expected);
        // Through a transaction the same records are found, and it keeps them open.
        ExIteratorTransaction transaction;
        // A new transaction per case starts both counters at zero. keepOpen is false here, as the
        // transaction does the holding.
        EXPECT_EQ(visit(c.kind, c.options, c.pattern, false, &transaction), c.expected);
        EXPECT_GT(transaction.asked, 0);
        // Erased records may be asked for just when the options contain 0x0008, which is the
        // "erased included" case.
        EXPECT_EQ(transaction.askedErased > 0, (c.options & 0x0008) != 0);
        for (KtDbObject *object : transaction.objects)
            EXPECT_TRUE(object->isReadEnabled());
    }
    EXPECT_EQ(visit(9, 0, nullptr), L"<none>");
}

TEST_F(KtDbSymbolTableExIteratorTest, RecordsOpenForWriteThroughATransaction)
{
    ExIteratorTransaction transaction;
    // Axes is the third layer, so the search passes Walls and doors first. The transaction then
    // holds three objects, with Axes at the back.
    KtDbSymbolUtilities::KtDbLayerTableExIterator it(db, 0, L"Axes", false, &transaction);
    (void)it.createIterator(db);
    it.prepare(L"Axes");
    ASSERT_FALSE(it.done());
    KtDbSymbolTableRecord *record = nullptr;
    // The search already holds Axes for read, so the transaction upgrades that object and its list
    // does not grow to four.
    ASSERT_EQ(it.record(record, KtDb::kForWrite), Tavo::eOk);
    EXPECT_TRUE(record->isWriteEnabled());
    // The match was looked for through the transaction too: it holds each record it passed.
    EXPECT_EQ(transaction.objects.size(), 3u);
    EXPECT_EQ(transaction.objects.back(), record);
    it.step();
    EXPECT_TRUE(it.done());
    EXPECT_TRUE(record->isWriteEnabled()) << "the transaction, not the walk, closes it";
    transaction.end();
    EXPECT_FALSE(record->isReadEnabled());
}

TEST_F(KtDbSymbolTableExIteratorTest, ArrayEntriesAnswerForTheCurrentPosition)
{
    KtDbSymbolUtilities::KtDbLayerTableExIterator it(db, 0x0600, L"*s", false);
    (void)it.createIterator(db);
    it.prepare(L"*s");
    // The pattern leaves Axes, doors and Walls in the array, in sorted order, so the first
    // position answers for Axes although it was added last.
    ASSERT_EQ(it.nameArray().size(), 3u);
    EXPECT_TRUE(it.isSortNameArrayBuilded());
    ASSERT_TRUE(it.isCurIndexValid());
    EXPECT_EQ(std::wstring(it.symRecName().kwszPtr()), L"Axes");
    KtDbObjectId id;
    EXPECT_EQ(it.recordId(id), Tavo::eOk);
    EXPECT_EQ(id, it.recordId());
    KtDbObjectId axes;
    // The id is fetched a second way, by name through the services, to show that the array entry
    // leads to the right record.
    ASSERT_EQ(ktdbGetSymbolSvc()->layerNameToObjectId(axes, L"Axes", db), Tavo::eOk);
    EXPECT_EQ(id, axes);
    // Three steps over three entries go one past the last. From there the form returning an id
    // gives a null id, while the forms with a status give eIteratorDone.
    for (int i = 0; i < 3; ++i)
        it.step();
    EXPECT_TRUE(it.done());
    EXPECT_FALSE(it.isCurIndexValid());
    EXPECT_TRUE(it.recordId().isNull());
    EXPECT_EQ(it.recordId(id), Tavo::eIteratorDone);
    KtDbSymbolTableRecord *record = nullptr;
    EXPECT_EQ(it.record(record), Tavo::eIteratorDone);
}

TEST_F(KtDbSymbolTableExIteratorTest, MissingTableOrPatternVisitsNothing)
{
    // No UCS table in this database.
    KtDbSymbolUtilities::KtDbUCSTableExIterator ucs(db, 0x0100, nullptr, false);
    // Without a table there is no iterator, yet prepare and done may still be called. Reading a
    // record then gives eInvalidOpenState, unlike the eIteratorDone at the end of a real walk.
    EXPECT_EQ(ucs.createIterator(db), nullptr);
    EXPECT_NE(ucs.status(), Tavo::eOk);
    ucs.prepare(nullptr);
    EXPECT_TRUE(ucs.done());
    KtDbSymbolTableRecord *record = nullptr;
    EXPECT_EQ(ucs.record(record), Tavo::eInvalidOpenState);
    KtDbObjectId id;
    EXPECT_EQ(ucs.recordId(id), Tavo::eInvalidOpenState);

    // A wildcard walk needs a pattern. The error is in the status right after construction, before
    // createIterator or prepare.
    KtDbSymbolUtilities::KtDbLayerTableExIterator wild(db, 0x8000, nullptr, false);
    EXPECT_EQ(wild.status(), Tavo::eInvalidInput);

    // At the end of a walk.
    KtDbSymbolUtilities::KtDbLayerTableExIterator layers(db, 0, L"Axes", false);
    (void)layers.createIterator(db);
    layers.prepare(L"Axes");
    ASSERT_FALSE(layers.done());
    layers.step();
    EXPECT_TRUE(layers.done());
    EXPECT_EQ(layers.record(record), Tavo::eIteratorDone);
    EXPECT_EQ(layers.recordId(id), Tavo::eIteratorDone);
}

TEST_F(KtDbSymbolTableExIteratorTest, KeepOpenUpgradesTheHeldRecord)
{
    KtDbSymbolUtilities::KtDbLayerTableExIterator it(db, 0, L"Walls", true);
    (void)it.createIterator(db);
    it.prepare(L"Walls");
    ASSERT_FALSE(it.done());
    KtDbSymbolTableRecord *read = nullptr;
    ASSERT_EQ(it.record(read), Tavo::eOk);
    EXPECT_TRUE(read->isReadEnabled());
    KtDbSymbolTableRecord *write = nullptr;
    // Asking again at the same position upgrades the record the iterator holds, so both calls
    // return the same pointer.
    ASSERT_EQ(it.record(write, KtDb::kForWrite), Tavo::eOk);
    EXPECT_EQ(write, read);
    EXPECT_TRUE(write->isWriteEnabled());
    // Taken before step, because step closes the record and the pointer should not be relied on
    // afterwards.
    const KtDbObjectId id = write->objectId();
    it.step();
    EXPECT_TRUE(it.done());
    // The held record was closed by step: it opens again for write.
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
    EXPECT_EQ(object->close(), Tavo::eOk);
}
