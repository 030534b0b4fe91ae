/*
 * Tests the symbol table base class and its records: lookup by name, positions, iteration,
 * renaming, audit, filing, undo and cloning. Most tests use a table kind defined here, whose names
 * compare without case, and reach the implementation objects directly to set up states the public
 * calls would refuse. Filing tests write into a memory filer, rewind it and read it back, so the
 * order of writing and reading matters. Audit tests run a reporting pass before a fixing one and
 * compare the recorded findings. Objects are opened and closed by hand throughout, and one left
 * open can make a later open fail.
 */
#include "KtDbSymbolTable.h"

#include "KtDbAuditInfo.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDwgFilerBase.h"
#include "KtDbFilerController.h"
#include "KtDbFunctions.h"
#include "KtDbIdMapping.h"
#include "KtDbIdRefQueue.h"
#include "KtDbImpBlockTableRecord.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpIdMapping.h"
#include "KtDbImpXrecord.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLinetypeTable.h"
#include "KtDbLinetypeTableRecord.h"
#include "KtDbRegAppTable.h"
#include "KtDbRegAppTableRecord.h"
#include "KtDbSymbolTableImp.h"
#include "KtDbSymbolTableRecord.h"
#include "KtDbSymbolTableRecordImp.h"
#include "KtDbSystemInternals.h"
#include "KtDbViewportTable.h"
#include "KtDbViewportTableRecord.h"
#include "KtDbXrecord.h"
#include "KtDwgFileHandle.h"
#include "KtString.h"
#include "PvDbControllerOnlyFile.h"
#include "PvDbSymtabTestSupport.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// A table kind of the tests' own: names compare case-insensitively, and a null id stands for
// position 32767, as a table kind may answer for its special records.
class TestTableImp : public KtDbSymbolTableImp
{
public:
    explicit TestTableImp(KtDbObject *facade) : KtDbSymbolTableImp(facade, 4, 8, true) {}

    Tavo::ErrorStatus getIndexById(int &position, KtDbObjectId id) override
    {
        // The null id is answered before the base class sees it, so the lookup succeeds even
        // though no record has that id.
        if (id.isNull()) {
            position = 32767;
            return Tavo::eOk;
        }
        return KtDbSymbolTableImp::getIndexById(position, id);
    }
};

// The facade is built with a null implementation first, and the constructor body then installs a
// TestTableImp that points back to it. The implementation needs the facade's address, which is why
// it is made there. tableImp opens the inherited imp to the tests.
class TestTable : public KtDbSymbolTable
{
public:
    TestTable() : KtDbSymbolTable(static_cast<KtDbSystemInternals *>(nullptr))
    {
        KtDbSystemInternals::setImpObject(this, new TestTableImp(this));
    }

    KtDbSymbolTableImp *tableImp() const { return imp(); }
};

// Audit findings as "name|default" lines.
class RecordingAudit : public KtDbAuditInfo
{
public:
    // One line per finding, with three fields: name, value and default, as in
    // "AcDbLayerTableRecord|Record name is empty|" followed by the new name. The third argument of
    // printError is dropped.
    std::vector<std::wstring> lines;

    void printError(const wchar_t *name, const wchar_t *value, const wchar_t *,
                    const wchar_t *defaultValue) override
    {
        // A null argument becomes an empty field, so the number of bars stays the same and
        // searches for "|" plus a text still work.
        lines.push_back(std::wstring(name ? name : L"") + L"|" + (value ? value : L"") + L"|"
                        + (defaultValue ? defaultValue : L""));
    }
};

// A memory filer that files as a drawing file of the given version does.
class FileFiler : public PvDbSymtabMemoryFiler
{
public:
    // The type can be changed, so the same class also stands in for a copy filer and an undo
    // filer.
    explicit FileFiler(KtDb::KtDbDwgVersion version, int type = KtDb::kFileFiler)
        : PvDbSymtabMemoryFiler(type, version)
    {}
};

// The cast is unchecked: the table has to carry an implementation derived from KtDbSymbolTableImp.
// The same holds for recordImpOf and records.
KtDbSymbolTableImp *tableImpOf(KtDbSymbolTable *table)
{
    return static_cast<KtDbSymbolTableImp *>(KtDbSystemInternals::getImpObject(table));
}

KtDbSymbolTableRecordImp *recordImpOf(KtDbSymbolTableRecord *record)
{
    return static_cast<KtDbSymbolTableRecordImp *>(KtDbSystemInternals::getImpObject(record));
}

// Files a table of kind Table holding one record of kind Record that an external reference
// brought (the dependent flag), in a database with VISRETAIN as given; whether the record's
// entry reached the file.
template <class Table, class Record> bool dependentEntryFiled(bool visretain, bool fromXref = false)
{
    pvDbSymtabStartRuntime();
    // The database is a local that is destroyed on return, so the table, the copy and the record
    // are all closed before that.
    KtDbDatabase db(false, false);
    EXPECT_EQ(db.setVisretain(visretain), Tavo::eOk);
    auto *table = new Table;
    KtDbObjectId tableId;
    EXPECT_EQ(db.addKtDbObject(tableId, table), Tavo::eOk);
    auto *record = new Record;
    EXPECT_EQ(record->setName(L"XREF|THING"), Tavo::eOk);
    KtDbObjectId id;
    EXPECT_EQ(table->add(id, record), Tavo::eOk);
    // Compiled for block records alone, so other record types need no such setter. For them
    // fromXref has no effect.
    if constexpr (std::is_same<Record, KtDbBlockTableRecord>::value)
        EXPECT_EQ(record->setIsFromExternalReference(fromXref), Tavo::eOk);
    (void)recordImpOf(record)->setFlags(recordImpOf(record)->flags()
                                        | KtDbSymbolTableRecordImp::kDependent);
    EXPECT_TRUE(record->isDependent());
    (void)record->close();

    FileFiler out(KtDb::kDwgAC1027);
    EXPECT_EQ(tableImpOf(table)->dwgOutFields(&out), Tavo::eOk);
    // Reading has to start at the first item written, so the filer goes back to its beginning.
    out.rewind();
    // The copy lives in the same database, so the ids read back name the same records. Whether the
    // entry was filed then comes down to whether the copy lists the record's id.
    auto *copy = new TestTable;
    KtDbObjectId copyId;
    EXPECT_EQ(db.addKtDbObject(copyId, copy), Tavo::eOk);
    EXPECT_EQ(copy->tableImp()->dwgInFields(&out), Tavo::eOk);
    const bool filed = copy->has(id);
    (void)copy->close();
    (void)table->close();
    return filed;
}

// A filer (a wblock-clone filer unless told otherwise) that keeps the references handed to it.
class WblockReferenceFiler : public PvDbSymtabMemoryFiler
{
public:
    explicit WblockReferenceFiler(int type = KtDb::kWblockCloneFiler) : PvDbSymtabMemoryFiler(type)
    {}

    // Empties the queue until dequeue reports something other than eOk, and keeps the references
    // in the order they came out.
    Tavo::ErrorStatus addReferences(KtDbIdRefQueue &queue) override
    {
        KtDbObjectId id;
        KtDb::ReferenceType type;
        while (queue.dequeue(id, type) == Tavo::eOk)
            references.emplace_back(id, type);
        return Tavo::eOk;
    }

    std::vector<std::pair<KtDbObjectId, KtDb::ReferenceType>> references;
};

// Adds helpers that open a record by id, change it and close it again, so a test need not hold it
// open between steps. An ASSERT inside setErased ends just the helper, and the test goes on.
class SymbolTableTest : public PvDbSymtabTableTest<TestTable, KtDbSymbolTableRecord>
{
protected:
    static void setErased(KtDbObjectId id, bool erased)
    {
        KtDbObject *object = nullptr;
        // Opened with erased objects allowed, as the helper also brings erased records back.
        ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite, true), Tavo::eOk);
        EXPECT_EQ(object->erase(erased), Tavo::eOk);
        EXPECT_EQ(object->close(), Tavo::eOk);
    }

    static Tavo::ErrorStatus rename(KtDbObjectId id, const wchar_t *name)
    {
        KtDbObject *object = nullptr;
        // Erased records are not allowed here, so renaming one returns the error of the open and
        // changes nothing.
        Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, id, KtDb::kForWrite, false);
        if (es != Tavo::eOk)
            return es;
        es = KtDbSymbolTableRecord::cast(object)->setName(name);
        (void)object->close();
        return es;
    }

    std::vector<std::wstring> walk(bool forward, bool skipErased) const
    {
        KtDbSymbolTableIterator *iterator = nullptr;
        EXPECT_EQ(table->newIterator(iterator, forward, skipErased), Tavo::eOk);
        std::vector<std::wstring> out;
        // The direction and the erased rule are given to both newIterator and step. The first
        // decides where the walk starts and the second how it goes on, so the two have to agree.
        for (; !iterator->done(); iterator->step(forward, skipErased)) {
            KtDbObjectId id;
            EXPECT_EQ(iterator->getRecordId(id), Tavo::eOk);
            out.push_back(nameOf(id));
        }
        KtDbObjectId none;
        // Past the end there is no id to give. For an empty table this is reached at once, without
        // a single step.
        EXPECT_EQ(iterator->getRecordId(none), Tavo::eIteratorDone);
        delete iterator;
        return out;
    }
};

} // namespace

TEST_F(SymbolTableTest, NameTakenInOtherCaseIsRefusedBeforeTheRecordJoinsTheDatabase)
{
    const KtDbObjectId wall = addRecord(L"Wall");
    auto *twin = new KtDbSymbolTableRecord;
    ASSERT_EQ(twin->setName(L"WALL"), Tavo::eOk);
    KtDbObjectId id;
    // "WALL" equals "Wall" in this table, so the add is refused and the id stays null.
    EXPECT_EQ(table->add(id, twin), Tavo::eDuplicateRecordName);
    EXPECT_TRUE(id.isNull());
    // Nothing is left behind: the refused record is still the caller's own.
    EXPECT_TRUE(twin->objectId().isNull());
    EXPECT_TRUE(twin->ownerId().isNull());
    // Allowed because the record never became an object of the database; once added, it would no
    // longer be the test's to delete.
    delete twin;
    EXPECT_EQ(table->numRecords(), 1);
    EXPECT_EQ(table->getAt(L"wALL", id), Tavo::eOk);
    EXPECT_EQ(id, wall);

    EXPECT_EQ(table->add(nullptr), Tavo::eInvalidInput);
}

TEST_F(SymbolTableTest, ErasedRecordsAreSkippedAndALiveTwinWinsTheLookup)
{
    const KtDbObjectId first = addRecord(L"Wall");
    setErased(first, true);
    KtDbObjectId id;
    // Lookup by name skips erased records, while lookup by id still finds them, because the entry
    // stays in the list.
    EXPECT_FALSE(table->has(L"Wall"));
    EXPECT_TRUE(table->has(first));
    // An erased match is told apart from a missing name: eWasErased here, eKeyNotFound for "Door"
    // below. The id is null unless the third argument admits erased records.
    EXPECT_EQ(table->getAt(L"Wall", id), Tavo::eWasErased);
    EXPECT_TRUE(id.isNull());
    EXPECT_EQ(table->getAt(L"Wall", id, true), Tavo::eOk);
    EXPECT_EQ(id, first);

    // The name is free again once its holder is erased, so a twin can be added. Both entries stay
    // in the list, hence two records.
    const KtDbObjectId second = addRecord(L"WALL");
    EXPECT_EQ(table->numRecords(), 2);
    // Whichever of the two the index meets first, the live one is found.
    for (bool secondLive : {true, false}) {
        // The live twin is erased before the other is brought back, so the table does not hold two
        // live records of one name at any moment.
        if (!secondLive) {
            setErased(second, true);
            setErased(first, false);
        }
        EXPECT_TRUE(table->has(L"wall"));
        EXPECT_EQ(table->getAt(L"wall", id), Tavo::eOk);
        EXPECT_EQ(id, secondLive ? second : first);
    }

    // Empty and null names are refused as keys, before any question of whether a record has them.
    EXPECT_EQ(table->getAt(L"", id), Tavo::eInvalidKey);
    EXPECT_EQ(table->getAt(nullptr, id), Tavo::eInvalidKey);
    EXPECT_EQ(table->getAt(L"Door", id), Tavo::eKeyNotFound);
    EXPECT_FALSE(table->has(L""));
}

TEST_F(SymbolTableTest, OpeningByNameAndPositions)
{
    // The fixture's table is open, so it is closed here to be opened for read and then for write
    // again. The last open is needed before addRecord can add to it.
    EXPECT_EQ(table->close(), Tavo::eOk);
    KtDbObject *object = nullptr;
    int position = 5;
    {
        ASSERT_EQ(ktdbOpenKtDbObject(object, tableId, KtDb::kForRead), Tavo::eOk);
        auto *open = static_cast<KtDbSymbolTable *>(object);
        // An empty list leaves the position as it was.
        EXPECT_EQ(open->getIndexById(position, tableId), Tavo::eRecordNotInTable);
        EXPECT_EQ(position, 5);
        (void)object->close();
    }
    ASSERT_EQ(ktdbOpenKtDbObject(object, tableId, KtDb::kForWrite), Tavo::eOk);
    const KtDbObjectId a = addRecord(L"ByBlock");
    const KtDbObjectId b = addRecord(L"ByLayer");

    KtDbSymbolTableRecord *record = nullptr;
    ASSERT_EQ(table->getAt(L"BYLAYER", record, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(record->objectId(), b);
    (void)record->close();

    KtDbObjectId id;
    // Positions start at 0. With ByBlock at 0 and ByLayer at 1, both 2 and -1 lie outside the
    // list.
    EXPECT_EQ(table->getAtIndex(0, id), Tavo::eOk);
    EXPECT_EQ(id, a);
    EXPECT_EQ(table->getAtIndex(2, id), Tavo::eRecordNotInTable);
    EXPECT_EQ(table->getAtIndex(-1, id), Tavo::eRecordNotInTable);
    EXPECT_EQ(table->getIndexById(position, b), Tavo::eOk);
    EXPECT_EQ(position, 1);
    // The table's own id is no record of it. In a list with entries a failed search sets the
    // position to -1, whereas in the empty list above it left the 5 alone.
    EXPECT_EQ(table->getIndexById(position, tableId), Tavo::eRecordNotInTable);
    EXPECT_EQ(position, -1);
    // The table kind answers for the null id.
    EXPECT_EQ(table->getIndexById(position, KtDbObjectId()), Tavo::eOk);
    EXPECT_EQ(position, 32767);
}

TEST_F(SymbolTableTest, ATableCannotBeErased)
{
    // The refusal comes from the table itself, and the erased state stays as it was.
    EXPECT_EQ(table->erase(), Tavo::eCannotBeErasedByCaller);
    EXPECT_FALSE(table->isErased());
}

TEST_F(SymbolTableTest, IteratorsWalkInTableOrderAndSkipErasedRecords)
{
    EXPECT_TRUE(walk(true, true).empty());
    EXPECT_TRUE(walk(false, true).empty());
    const KtDbObjectId byBlock = addRecord(L"ByBlock");
    addRecord(L"ByLayer");
    const KtDbObjectId continuous = addRecord(L"Continuous");
    EXPECT_EQ(walk(true, true), (std::vector<std::wstring>{L"ByBlock", L"ByLayer", L"Continuous"}));
    EXPECT_EQ(walk(false, true),
              (std::vector<std::wstring>{L"Continuous", L"ByLayer", L"ByBlock"}));

    // Erasing the first and the last record makes both directions start on an erased entry, so the
    // skipping has to work for the starting position as well as for the steps.
    setErased(byBlock, true);
    setErased(continuous, true);
    EXPECT_EQ(walk(true, true), (std::vector<std::wstring>{L"ByLayer"}));
    EXPECT_EQ(walk(false, true), (std::vector<std::wstring>{L"ByLayer"}));
    EXPECT_EQ(walk(true, false).size(), 3U);

    KtDbSymbolTableIterator *iterator = nullptr;
    ASSERT_EQ(table->newIterator(iterator), Tavo::eOk);
    // The three refusals differ: an id the table lacks, a record that is erased, and a null record
    // pointer each have their own status.
    EXPECT_EQ(iterator->seek(KtDbObjectId()), Tavo::eRecordNotInTable);
    EXPECT_EQ(iterator->seek(continuous), Tavo::eWasErased);
    EXPECT_EQ(iterator->seek(static_cast<const KtDbSymbolTableRecord *>(nullptr)),
              Tavo::eNullObjectPointer);
    // The iterator made earlier finds the record as soon as it is no longer erased, so seek looks
    // at the state at the time of the call.
    setErased(continuous, false);
    EXPECT_EQ(iterator->seek(continuous), Tavo::eOk);
    KtDbObjectId id;
    EXPECT_EQ(iterator->getRecordId(id), Tavo::eOk);
    EXPECT_EQ(id, continuous);
    delete iterator;
}

TEST_F(SymbolTableTest, RenamingGoesThroughTheTable)
{
    const KtDbObjectId abc = addRecord(L"Abc");
    addRecord(L"Mid");
    const KtDbObjectId zed = addRecord(L"Zed");

    // A change of case only keeps the index entry.
    EXPECT_EQ(rename(abc, L"ABC"), Tavo::eOk);
    EXPECT_EQ(nameOf(abc), L"ABC");
    // "mid" collides with "Mid" because case does not count. The failed renames here leave "ABC"
    // in place, as the check after them shows.
    EXPECT_EQ(rename(abc, L"mid"), Tavo::eDuplicateRecordName);
    // For a record in a table, an empty name and a null name are both refused, with different
    // statuses.
    EXPECT_EQ(rename(abc, L""), Tavo::eNullObjectPointer);
    EXPECT_EQ(rename(abc, nullptr), Tavo::eInvalidInput);
    EXPECT_EQ(nameOf(abc), L"ABC");

    // Moving to the other end of the index: found by the new name only.
    EXPECT_EQ(rename(abc, L"Zzz"), Tavo::eOk);
    EXPECT_EQ(rename(zed, L"Aaa"), Tavo::eOk);
    KtDbObjectId id;
    EXPECT_EQ(table->getAt(L"zzz", id), Tavo::eOk);
    EXPECT_EQ(id, abc);
    EXPECT_EQ(table->getAt(L"aaa", id), Tavo::eOk);
    EXPECT_EQ(id, zed);
    EXPECT_EQ(table->getAt(L"Abc", id), Tavo::eKeyNotFound);
    // The index runs in name order, not in the order of adding. After the renames the record added
    // first is Zzz and stands last, the one added third is Aaa and stands first, and Mid stays
    // between them.
    KtDbSymbolIndexer &index = table->tableImp()->nameIndex();
    std::vector<std::wstring> order;
    for (int i = 0; i < index.count(); ++i)
        order.emplace_back(index.getSymbolByIndex(i).kwszPtr());
    EXPECT_EQ(order, (std::vector<std::wstring>{L"Aaa", L"Mid", L"Zzz"}));

    // Without owner an empty name is ignored.
    KtDbSymbolTableRecord loose;
    ASSERT_EQ(loose.setName(L"Loose"), Tavo::eOk);
    EXPECT_EQ(loose.setName(L""), Tavo::eOk);
    EXPECT_EQ(nameOf(KtDbObjectId()), L"?");
    const wchar_t *name = nullptr;
    ASSERT_EQ(loose.getName(name), Tavo::eOk);
    EXPECT_STREQ(name, L"Loose");
}

TEST_F(SymbolTableTest, AuditRemovesRepeatedEntriesAndRenamesTwinNames)
{
    const KtDbObjectId wall = addRecord(L"Wall");
    const KtDbObjectId twin = addRecord(L"Door");
    {
        // Renamed behind the table's back, as a damaged file can leave it.
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, twin, KtDb::kForWrite), Tavo::eOk);
        auto *imp =
                static_cast<KtDbSymbolTableRecordImp *>(KtDbSystemInternals::getImpObject(object));
        // Sets the name on the record alone, without telling the table. The index still has the
        // record under Door's place, so two records now carry names that compare equal.
        EXPECT_EQ(imp->_rawSetName(L"WALL"), Tavo::eOk);
        (void)object->close();
    }
    KtDbObjectId listed;
    // An entry cannot be set without a record: the null pointer is refused, and the audits below
    // see just the twin names.
    ASSERT_EQ(table->tableImp()->_setAt(2, listed, nullptr, false, false), Tavo::eInvalidInput);

    // The index still holds the renamed record where "Door" was: "Wall" comes later in index
    // order and is the one renamed.
    RecordingAudit report;
    // Without the fix flag the audit reports the clash and leaves both names, so the fixing run
    // below finds the same error again.
    EXPECT_EQ(table->audit(&report), Tavo::eLeftErrorsUnfixed);
    ASSERT_EQ(report.lines.size(), 1U);
    EXPECT_NE(report.lines[0].find(L"Duplicate record name \"Wall\""), std::wstring::npos);
    EXPECT_EQ(nameOf(wall), L"Wall");

    RecordingAudit fix;
    fix.setFixErrors(true);
    EXPECT_EQ(table->audit(&fix), Tavo::eFixedAllErrors);
    EXPECT_EQ(fix.numFixes(), 1);
    // The generated name comes from the record's id, so the test can work out the expected name on
    // its own.
    const std::wstring generated = ktdbAuditGenName(wall).kwszPtr();
    // Searching backwards from position 0 can match at the very start only, which makes this a
    // test for the prefix.
    EXPECT_EQ(generated.rfind(L"$KTDB_AUDIT_GENERATED_", 0), 0U);
    EXPECT_EQ(nameOf(wall), generated);
    // The index was rebuilt: both names are found.
    KtDbObjectId id;
    // "wall" now leads to the record that began as Door, since that one kept the name "WALL" and
    // the original Wall got the generated name.
    EXPECT_EQ(table->getAt(L"wall", id), Tavo::eOk);
    EXPECT_EQ(id, twin);
    EXPECT_EQ(table->getAt(generated.c_str(), id), Tavo::eOk);
    EXPECT_EQ(id, wall);

    // A third run without findings shows that the repair left the names and the index in
    // agreement.
    RecordingAudit clean;
    EXPECT_EQ(table->audit(&clean), Tavo::eOk);
    EXPECT_TRUE(clean.lines.empty());
}

TEST_F(SymbolTableTest, AuditOfTheSameIdListedTwiceKeepsTheLaterEntry)
{
    const KtDbObjectId wall = addRecord(L"Wall");
    auto *record = static_cast<KtDbSymbolTableRecord *>(nullptr);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, wall, KtDb::kForRead), Tavo::eOk);
    record = KtDbSymbolTableRecord::cast(object);
    KtDbObjectId id;
    // Writes the record that stands at position 0 into position 1 too. The list then holds one id
    // twice, and numRecords counts both entries.
    ASSERT_EQ(table->tableImp()->_setAt(1, id, record, false, false), Tavo::eOk);
    (void)object->close();
    ASSERT_EQ(table->numRecords(), 2);

    RecordingAudit fix;
    fix.setFixErrors(true);
    EXPECT_EQ(table->audit(&fix), Tavo::eFixedAllErrors);
    ASSERT_EQ(fix.lines.size(), 1U);
    EXPECT_NE(fix.lines[0].find(L"|Multiple entries of reference ("), std::wstring::npos);
    EXPECT_EQ(table->numRecords(), 2);
    // The earlier entry is set to null rather than taken out, so the later one keeps position 1
    // and the count stays 2. Walks pass over the null entry.
    EXPECT_TRUE(table->recordAt(0).isNull());
    EXPECT_EQ(table->recordAt(1), wall);
    EXPECT_EQ(walk(true, true), (std::vector<std::wstring>{L"Wall"}));
}

TEST_F(SymbolTableTest, DwgFieldsRoundTripAndSkipNullEntries)
{
    const KtDbObjectId wall = addRecord(L"Wall");
    const KtDbObjectId door = addRecord(L"Door");
    setErased(wall, true);

    FileFiler out(KtDb::kDwgAC1027);
    ASSERT_EQ(table->tableImp()->dwgOutFields(&out), Tavo::eOk);
    out.rewind();
    auto *copy = new TestTable;
    KtDbObjectId copyId;
    // The copy joins the same database, so the ids read from the filer lead to the original
    // records.
    ASSERT_EQ(db->addKtDbObject(copyId, copy), Tavo::eOk);
    ASSERT_EQ(copy->tableImp()->dwgInFields(&out), Tavo::eOk);
    // The erased record went out as a null id, and a null id is not read back.
    EXPECT_EQ(copy->numRecords(), 1);
    KtDbObjectId id;
    // The name was not typed into the copy anywhere; it can be found because the copy has the
    // record's id and gets the name from there.
    EXPECT_EQ(copy->getAt(L"DOOR", id), Tavo::eOk);
    EXPECT_EQ(id, door);
    (void)copy->close();
}

TEST(SymbolTableFiling, RecordsOfExternalReferencesFileByTableAndVisretain)
{
    using LayerFiled = decltype(&dependentEntryFiled<KtDbLayerTable, KtDbLayerTableRecord>);

    // The expected results follow the kind of table. Dependent layers and linetypes are filed only
    // with VISRETAIN on, applications with it on or off. A dependent block is filed when it is
    // itself the external reference, and not otherwise, even with VISRETAIN on. The viewport
    // record is left out although VISRETAIN is on.
    const struct
    {
        const char *name;
        // The instances of dependentEntryFiled share one function type, so the layer's type fits
        // them all. Default arguments are not part of that type, so the call through the pointer
        // passes both values.
        LayerFiled filed;
        bool visretain;
        bool fromXref;
        bool expected;
    } cases[] = {
            {"layer, VISRETAIN on", &dependentEntryFiled<KtDbLayerTable, KtDbLayerTableRecord>,
             true, false, true},
            {"layer, VISRETAIN off", &dependentEntryFiled<KtDbLayerTable, KtDbLayerTableRecord>,
             false, false, false},
            {"linetype, VISRETAIN off",
             &dependentEntryFiled<KtDbLinetypeTable, KtDbLinetypeTableRecord>, false, false, false},
            {"linetype of the table's database",
             &dependentEntryFiled<KtDbLinetypeTable, KtDbLinetypeTableRecord>, true, false, true},
            {"application, VISRETAIN off",
             &dependentEntryFiled<KtDbRegAppTable, KtDbRegAppTableRecord>, false, false, true},
            {"application, VISRETAIN on",
             &dependentEntryFiled<KtDbRegAppTable, KtDbRegAppTableRecord>, true, false, true},
            {"external-reference block", &dependentEntryFiled<KtDbBlockTable, KtDbBlockTableRecord>,
             false, true, true},
            {"other dependent block", &dependentEntryFiled<KtDbBlockTable, KtDbBlockTableRecord>,
             true, false, false},
            {"viewport record", &dependentEntryFiled<KtDbViewportTable, KtDbViewportTableRecord>,
             true, false, false},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.filed(c.visretain, c.fromXref), c.expected);
    }
}

TEST(SymbolTableFiling, WblockFilerHearsOfTheActiveViewportRecords)
{
    pvDbSymtabStartRuntime();
    KtDbDatabase db(false, false);
    auto *table = new KtDbViewportTable;
    KtDbObjectId tableId;
    ASSERT_EQ(db.addKtDbObject(tableId, table), Tavo::eOk);
    std::vector<KtDbObjectId> ids;
    // Two of the three names are the active one, written in different case, and the table accepts
    // both. "Other" is there to show that not every record is reported.
    for (const wchar_t *name : {L"*Active", L"Other", L"*ACTIVE"}) {
        auto *record = new KtDbViewportTableRecord;
        ASSERT_EQ(record->setName(name), Tavo::eOk);
        // A null id is put in first, so that add can write the new id straight into the vector.
        ids.emplace_back();
        ASSERT_EQ(table->add(ids.back(), record), Tavo::eOk);
        (void)record->close();
    }
    WblockReferenceFiler wblock;
    EXPECT_EQ(tableImpOf(table)->dwgOutFields(&wblock), Tavo::eOk);
    using Reference = std::pair<KtDbObjectId, KtDb::ReferenceType>;
    // The records at 0 and 2 are announced as hard pointers, in table order; the one at 1 is not.
    EXPECT_EQ(wblock.references, (std::vector<Reference>{{ids[0], KtDb::kHardPointerRef},
                                                         {ids[2], KtDb::kHardPointerRef}}));
    // The same class with another filer type: the references depend on the type of the filer, not
    // on its ability to take them.
    WblockReferenceFiler copy(KtDb::kCopyFiler);
    EXPECT_EQ(tableImpOf(table)->dwgOutFields(&copy), Tavo::eOk);
    EXPECT_TRUE(copy.references.empty());
    (void)table->close();
}

TEST_F(SymbolTableTest, RecordFlagsFileByVersion)
{
    struct Case
    {
        KtDb::KtDbDwgVersion version;
        int type;
    };

    const Case cases[] = {{KtDb::kDwgAC1018, KtDb::kFileFiler},
                          {KtDb::kDwgAC1021, KtDb::kFileFiler},
                          {KtDb::kDwgAC1027, KtDb::kCopyFiler}};
    const KtDbObjectId wall = addRecord(L"Wall");
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.version) * 10 + c.type);
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, wall, KtDb::kForWrite), Tavo::eOk);
        auto *imp =
                static_cast<KtDbSymbolTableRecordImp *>(KtDbSystemInternals::getImpObject(object));
        (void)imp->setFlags(0x20 | 0x01);
        FileFiler filer(c.version, c.type);
        ASSERT_EQ(imp->dwgOutFields(&filer), Tavo::eOk);
        // The flags are set to 0 after the rewind, so whatever dwgInFields leaves in them was read
        // from the filer and is no remainder of the earlier value.
        filer.rewind();
        (void)imp->setFlags(0);
        ASSERT_EQ(imp->dwgInFields(&filer), Tavo::eOk);
        const wchar_t *name = nullptr;
        (void)KtDbSymbolTableRecord::cast(object)->getName(name);
        EXPECT_STREQ(name, L"Wall");
        // A file keeps only the xref bits of the base (and the 2004 form the referenced
        // bit); other filers keep the whole low byte.
        const unsigned expected = c.type != KtDb::kFileFiler      ? 0x21U
                                  : c.version <= KtDb::kDwgAC1018 ? 0x60U
                                                                  : 0x00U;
        EXPECT_EQ(imp->flags(), expected);
        (void)object->close();
    }
}

TEST_F(SymbolTableTest, MangledClonesStopWhenTheTableRefusesForAnotherReason)
{
    addRecord(L"Wall");
    addRecord(L"$0$Wall");
    KtDbIdMapping mapping;
    KtDbImpIdMapping *mappingImp = KtDbSystemInternals::getImpIdMapping(&mapping);
    // Under this rule a clone whose name is taken gets a new prefix and is tried again, in place
    // of being mapped to the record that has the name.
    mappingImp->setDuplicateRecordCloning(KtDb::kDrcMangleName);
    ASSERT_EQ(mapping.setDestDb(db), Tavo::eOk);

    auto *clone = new KtDbSymbolTableRecord;
    ASSERT_EQ(clone->setName(L"Wall"), Tavo::eOk);
    KtDbObjectId cloneId;
    // The clone becomes an object of the database first and has no owner yet; appendToOwner is
    // what puts it in the table.
    ASSERT_EQ(db->addKtDbObject(cloneId, clone), Tavo::eOk);
    auto *cloneImp =
            static_cast<KtDbSymbolTableRecordImp *>(KtDbSystemInternals::getImpObject(clone));
    KtDbIdPair pair(cloneId, cloneId, true);
    EXPECT_EQ(cloneImp->appendToOwner(pair, table, mapping), Tavo::eOk);
    EXPECT_EQ(clone->ownerId(), tableId);
    (void)clone->close();
    // Each round puts a prefix before the name tried last. "Wall" is taken and so is "$0$Wall", so
    // the next try is "$1$$0$Wall", which is free.
    EXPECT_EQ(nameOf(cloneId), L"$1$$0$Wall");

    // A table that cannot take records (not open for write) ends the rounds at once.
    auto *other = new KtDbSymbolTableRecord;
    ASSERT_EQ(other->setName(L"Wall"), Tavo::eOk);
    KtDbObjectId otherId;
    ASSERT_EQ(db->addKtDbObject(otherId, other), Tavo::eOk);
    // The table is opened again for read only, so that it refuses a record for a reason other than
    // its name.
    ASSERT_EQ(table->close(), Tavo::eOk);
    KtDbObject *readOnly = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(readOnly, tableId, KtDb::kForRead), Tavo::eOk);
    auto *otherImp =
            static_cast<KtDbSymbolTableRecordImp *>(KtDbSystemInternals::getImpObject(other));
    KtDbIdPair otherPair(otherId, otherId, true);
    (void)otherImp->appendToOwner(otherPair, readOnly, mapping);
    EXPECT_TRUE(other->ownerId().isNull());
    (void)other->close();
    // Three names are taken by now, so the rounds reach "$2$$1$$0$Wall". That name is free, but
    // the add still fails, and the rounds stop there instead of adding prefixes without end. The
    // clone keeps the last name tried and has no owner.
    EXPECT_EQ(nameOf(otherId), L"$2$$1$$0$Wall");
    (void)readOnly->close();
    // The test has closed the table itself through readOnly, so the pointer is cleared to keep it
    // from being taken for an open table.
    table = nullptr;
}

TEST_F(SymbolTableTest, LoadingRestoresLongNamesKeptForAnOlderFormat)
{
    struct Case
    {
        const wchar_t *shortName;
        const wchar_t *expected;
        Tavo::ErrorStatus status;
        bool valid;
    };

    // The first case restores the long name because the stored short name is the record's own. In
    // the second the short name is a different one, so the record keeps its name, still with eOk.
    // The third has no long name in its data, which is an error that changes nothing.
    const Case cases[] = {{L"MY-LONG_LAYER_1_", L"My-Long.Layer(1)", Tavo::eOk, true},
                          {L"OTHER", L"MY-LONG_LAYER_1_", Tavo::eOk, true},
                          {L"MY-LONG_LAYER_1_", L"MY-LONG_LAYER_1_", Tavo::eInvalidResBuf, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        const KtDbObjectId id = addRecord(L"MY-LONG_LAYER_1_");
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
        KtDbXrecord *xrecord = createXrecord(object, L"ACAD_XREC_ROUNDTRIP");
        ASSERT_NE(xrecord, nullptr);
        // The chain is a heading, the short name under group 1 and the long name under group 2.
        // The invalid form simply ends before group 2.
        resbuf *chain = c.valid ? ktutBuildList(102, L"EXTNAMES", 1, c.shortName, 2,
                                                L"My-Long.Layer(1)", RB_NONE)
                                : ktutBuildList(102, L"EXTNAMES", 1, c.shortName, RB_NONE);
        ASSERT_EQ(xrecord->setFromRbChain(*chain, db), Tavo::eOk);
        (void)ktutRelRb(chain);
        (void)xrecord->close();
        auto *imp =
                static_cast<KtDbSymbolTableRecordImp *>(KtDbSystemInternals::getImpObject(object));
        EXPECT_EQ(imp->composeForLoad(object, 0, KtDb::kDwgAC1014), c.status);
        // After a successful load the extension dictionary is gone, also when the name did not
        // match. After an error it stays, with the xrecord in it.
        EXPECT_EQ(object->extensionDictionary().isNull(), c.valid);
        (void)object->close();
        EXPECT_EQ(nameOf(id), c.expected);
        KtDbObjectId found;
        // Found by name through the table, so the restored name reached the index as well as the
        // record.
        EXPECT_EQ(table->getAt(c.expected, found), Tavo::eOk);
        EXPECT_EQ(found, id);
        // Out of the way of the next case.
        EXPECT_EQ(rename(id, (std::wstring(L"Done") + std::to_wstring(&c - cases)).c_str()),
                  Tavo::eOk);
    }
}

TEST_F(SymbolTableTest, RecordsConvertedOneByOneAreNotComposedByTheirTable)
{
    const KtDbObjectId id = addRecord(L"MY-LONG_LAYER_1_");
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
    KtDbXrecord *xrecord = createXrecord(object, L"ACAD_XREC_ROUNDTRIP");
    ASSERT_NE(xrecord, nullptr);
    resbuf *chain =
            ktutBuildList(102, L"EXTNAMES", 1, L"MY-LONG_LAYER_1_", 2, L"Long.Name", RB_NONE);
    ASSERT_EQ(xrecord->setFromRbChain(*chain, db), Tavo::eOk);
    (void)ktutRelRb(chain);
    (void)xrecord->close();
    (void)object->close();

    PvDbControllerOnlyFile file;
    KtDbImpDatabase *dbImp = KtDbImpDatabase::of(db);
    // While this file is attached the database reports that it converts objects one by one, and
    // the table then leaves its records alone: the call returns eOk and the name does not change.
    dbImp->attachInputFile(&file);
    ASSERT_TRUE(dbImp->isPerObjectConverting());
    EXPECT_EQ(table->tableImp()->composeForLoad(table, 0, KtDb::kDwgAC1014), Tavo::eOk);
    // Detached before the second call, and before the local file object goes out of scope while
    // the database would still refer to it.
    dbImp->detachInputFile();
    EXPECT_EQ(nameOf(id), L"MY-LONG_LAYER_1_");
    // The same call with the same arguments now restores the long name, so the attached file was
    // the sole cause of the difference.
    EXPECT_EQ(table->tableImp()->composeForLoad(table, 0, KtDb::kDwgAC1014), Tavo::eOk);
    EXPECT_EQ(nameOf(id), L"Long.Name");
}

TEST_F(SymbolTableTest, PartialUndoTakesRecordsOutAndPutsThemBack)
{
    const KtDbObjectId wall = addRecord(L"Wall");
    // Writes an undo record the way the table reads it: the operation, the place in the index with
    // the record's id, then the place in the list with the id again. A moved index has the
    // operation alone. The filer comes back rewound, and the caller deletes it.
    auto undoRecord = [&](short op, int indexPosition, int listPosition) {
        auto *filer = new FileFiler(KtDb::kDwgCurrent, KtDb::kUndoFiler);
        (void)filer->writeInt16(op);
        if (op != KtDbSymbolTableImp::kUndoIndexMoved) {
            (void)filer->writeInt32(indexPosition);
            (void)filer->writeSoftOwnershipId(KtDbSoftOwnershipId(wall));
            (void)filer->writeInt32(listPosition);
            (void)filer->writeSoftOwnershipId(KtDbSoftOwnershipId(wall));
        }
        filer->rewind();
        return filer;
    };

    struct Case
    {
        short op;
        int indexPosition;
        Tavo::ErrorStatus status;
        int records;
    };

    // The cases share one table and build on each other, so their order matters. Undoing the add
    // takes the record out (1 to 0), and doing so again fails as nothing is left. Putting it back
    // at position 1 of an empty table fails, at position 0 it works (0 to 1). The moved index is
    // not applicable and leaves the record there.
    const Case cases[] = {{KtDbSymbolTableImp::kUndoRecordAdded, 0, Tavo::eOk, 0},
                          {KtDbSymbolTableImp::kUndoRecordAdded, 0, Tavo::eFilerError, 0},
                          {KtDbSymbolTableImp::kUndoRecordRemoved, 1, Tavo::eFilerError, 0},
                          {KtDbSymbolTableImp::kUndoRecordRemoved, 0, Tavo::eOk, 1},
                          {KtDbSymbolTableImp::kUndoIndexMoved, 0, Tavo::eNotApplicable, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.op * 10 + c.indexPosition);
        FileFiler *filer = undoRecord(c.op, c.indexPosition, c.indexPosition);
        EXPECT_EQ(table->applyPartialUndo(filer, KtDbSymbolTable::desc()), c.status);
        delete filer;
        EXPECT_EQ(table->numRecords(), c.records);
        // Count and name lookup have to agree after each step, which shows that the list and the
        // index were changed together or not at all.
        EXPECT_EQ(table->has(L"WALL"), c.records == 1);
    }
    EXPECT_EQ(table->applyPartialUndo(nullptr, KtDbSymbolTable::desc()), Tavo::eInvalidInput);
}

TEST(SymbolTableRecordAudit, XrefDependenceAgreesWithTheBlockOfTheReference)
{
    pvDbSymtabStartRuntime();
    // Made with its default contents, unlike the other databases so far, so the block and layer
    // tables can be fetched from it.
    KtDbDatabase db;
    KtDbBlockTable *blocks = nullptr;
    ASSERT_EQ(db.getBlockTable(blocks, KtDb::kForWrite), Tavo::eOk);
    // Relies on blocks being open for write, so both calls have to come before the table is
    // closed.
    auto addBlock = [&](const wchar_t *name, bool fromXref) {
        auto *block = new KtDbBlockTableRecord;
        EXPECT_EQ(block->setName(name), Tavo::eOk);
        KtDbObjectId id;
        EXPECT_EQ(blocks->add(id, block), Tavo::eOk);
        if (fromXref) {
            EXPECT_EQ(block->setIsFromExternalReference(true), Tavo::eOk);
            EXPECT_EQ(block->setPathName(L"xr.dwg"), Tavo::eOk);
        }
        (void)block->close();
        return id;
    };
    const KtDbObjectId xref = addBlock(L"XR", true);
    const KtDbObjectId plain = addBlock(L"PLAIN", false);
    (void)blocks->close();

    struct Case
    {
        const wchar_t *name;
        bool dependent;
        KtDbObjectId blockId;
        const wchar_t *finding; // empty: sound
        const wchar_t *fix;
        bool dependentAfter;
        KtDbObjectId blockIdAfter;
    };

    // A is sound. B has no block id, and the prefix XR of its name supplies it. C points to a
    // block that is no external reference, so it loses both the flag and the id. D has a valid
    // reference and a bar in its name and just lacks the flag, which is set. E is independent and
    // points to an ordinary block, so its id is cleared.
    const Case cases[] = {
            {L"XR|A", true, xref, L"", L"", true, xref},
            {L"XR|B", true, KtDbObjectId(), L"but XRefBlockId (XR)", L"Created", true, xref},
            {L"XR|C", true, plain, L"but Xref BlockRecord (", L"Removed dependence", false,
             KtDbObjectId()},
            {L"XR|D", false, xref, L"is valid and name has vertical bar", L"Set to True", true,
             xref},
            {L"XR|E", false, plain, L"is not Null", L"Set to Null", false, KtDbObjectId()},
    };
    KtDbLayerTable *layers = nullptr;
    ASSERT_EQ(db.getLayerTable(layers, KtDb::kForWrite), Tavo::eOk);
    for (const Case &c : cases) {
        SCOPED_TRACE(std::wstring(c.name).size());
        auto *layer = new KtDbLayerTableRecord;
        ASSERT_EQ(layer->setName(c.name), Tavo::eOk);
        ASSERT_EQ(layers->add(layer), Tavo::eOk);
        KtDbSymbolTableRecordImp *imp = recordImpOf(layer);
        // The dependent bit is cleared first and set again by case, so the state tested does not
        // hang on what adding a name with a bar did to the flags.
        const std::uint16_t flags = imp->flags() & ~KtDbSymbolTableRecordImp::kDependent;
        (void)imp->setFlags(c.dependent ? flags | KtDbSymbolTableRecordImp::kDependent : flags);
        (void)imp->setXrefBlockId(c.blockId);
        // The reporting pass comes first and has to leave the record unchanged; otherwise the
        // fixing pass would not find the same single error.
        for (bool fixing : {false, true}) {
            RecordingAudit audit;
            audit.setFixErrors(fixing);
            const Tavo::ErrorStatus es = imp->verifyXrefDependence(&audit);
            if (!*c.finding) {
                EXPECT_EQ(es, Tavo::eOk);
                EXPECT_TRUE(audit.lines.empty());
                continue;
            }
            EXPECT_EQ(es, fixing ? Tavo::eFixedAllErrors : Tavo::eLeftErrorsUnfixed);
            ASSERT_EQ(audit.lines.size(), 1U);
            EXPECT_NE(audit.lines[0].find(c.finding), std::wstring::npos) << audit.lines[0];
            // The bar in front ties the text to the start of a field, so the proposed fix is
            // matched and not words inside the finding.
            EXPECT_NE(audit.lines[0].find(std::wstring(L"|") + c.fix), std::wstring::npos);
        }
        EXPECT_EQ(layer->isDependent(), c.dependentAfter);
        EXPECT_EQ(imp->xrefBlockId(), c.blockIdAfter);
        (void)layer->close();
    }
    (void)layers->close();
}

// The character check: anonymous names pass whole, blanks and bars may not end a name, and the
// first character outside the valid ranges is reported by its position.
TEST(SymbolTableRecordAudit, CharacterCheckFindsTheFirstInvalidCharacter)
{
    struct Case
    {
        const wchar_t *name;
        // The position counts from 0, and -1 means that the whole name passes.
        int position;
    };

    // A leading star lets the rest through unchecked: "*A/B" passes, while "A/B" is reported at 1.
    // A star further in is invalid itself, as in "A*B". A blank inside "Layer 1" is fine, but at
    // either end it is reported. The two values 0x2102 and 0x2103 stand on both sides of the edge
    // of a valid range.
    for (const Case &c :
         {Case{L"Layer 1", -1}, Case{L"*U5", -1}, Case{L"*A/B", -1}, Case{L" A", 0}, Case{L"A ", 1},
          Case{L"|A", 0}, Case{L"A|", 1}, Case{L"A*B", 1}, Case{L"A/B", 1}, Case{L"AB\"", 2},
          Case{L"A\x7F", 1}, Case{L"A\x2102", 1}, Case{L"A\x2103", -1}, Case{L"A\U0001F600", -1}}) {
        SCOPED_TRACE(std::wstring(c.name).size());
        EXPECT_EQ(KtDbSymbolTableRecordImp::verifyName(c.name), c.position);
    }
}

// The name audit proposes a generated name for an empty or invalid name and for a bar in an
// independent record's name, and the xref block's name as prefix of a dependent record's name
// without bar; only a fixing audit stores the proposal.
TEST(SymbolTableRecordAudit, NameAuditProposesNamesTheRecordMayHold)
{
    pvDbSymtabStartRuntime();
    KtDbDatabase db;
    KtDbBlockTable *blocks = nullptr;
    ASSERT_EQ(db.getBlockTable(blocks, KtDb::kForWrite), Tavo::eOk);
    auto *block = new KtDbBlockTableRecord;
    ASSERT_EQ(block->setName(L"XR"), Tavo::eOk);
    KtDbObjectId xref;
    ASSERT_EQ(blocks->add(xref, block), Tavo::eOk);
    (void)block->close();
    (void)blocks->close();
    KtDbLayerTable *layers = nullptr;
    ASSERT_EQ(db.getLayerTable(layers, KtDb::kForWrite), Tavo::eOk);
    // A layer whose id later serves as a block id, for the case of a dependent record that points
    // to something other than a block.
    auto *notABlock = new KtDbLayerTableRecord;
    ASSERT_EQ(notABlock->setName(L"NotABlock"), Tavo::eOk);
    KtDbObjectId layerId;
    ASSERT_EQ(layers->add(layerId, notABlock), Tavo::eOk);
    (void)notABlock->close();

    struct Case
    {
        const wchar_t *name;
        bool dependent;
        KtDbObjectId blockId;
        const wchar_t *finding; // empty: sound
        const wchar_t *fixed;   // null: a generated name
    };

    // For "D" the missing prefix comes from the block, giving "XR|D". For "A/B" and the
    // independent "XR|C" no part of the name can be kept, so the generated name is proposed.
    const Case cases[] = {
            {L"Plain", false, KtDbObjectId(), L"", L"Plain"},
            {L"A/B", false, KtDbObjectId(), L"Character(s) in record name", nullptr},
            {L"XR|C", false, KtDbObjectId(), L"Non Xref-dependent record contains vertical bar.",
             nullptr},
            {L"D", true, xref,
             L"Is externally dependent on an Xref, but name (D) has no vertical bar", L"XR|D"},
            {L"XR|E", true, xref, L"", L"XR|E"},
            // The id names a layer: no block lends its name.
            {L"F", true, layerId, L"", L"F"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::wstring(c.name));
        auto *layer = new KtDbLayerTableRecord;
        // The layer joins its table under a plain name, and _rawSetName then gives it the name
        // under test without the table having a say.
        ASSERT_EQ(layer->setName(L"Temporary"), Tavo::eOk);
        ASSERT_EQ(layers->add(layer), Tavo::eOk);
        KtDbSymbolTableRecordImp *imp = recordImpOf(layer);
        ASSERT_EQ(imp->_rawSetName(c.name), Tavo::eOk);
        const std::uint16_t flags = imp->flags() & ~KtDbSymbolTableRecordImp::kDependent;
        (void)imp->setFlags(c.dependent ? flags | KtDbSymbolTableRecordImp::kDependent : flags);
        (void)imp->setXrefBlockId(c.blockId);
        // Built from the object id, so it can be worked out only after the layer was added.
        const std::wstring generated = ktdbAuditGenName(layer->objectId()).kwszPtr();
        const std::wstring fixed = c.fixed ? c.fixed : generated;
        for (bool fixing : {false, true}) {
            RecordingAudit audit;
            audit.setFixErrors(fixing);
            const Tavo::ErrorStatus es = imp->verifyName(&audit);
            const wchar_t *name = nullptr;
            ASSERT_EQ(layer->getName(name), Tavo::eOk);
            if (!*c.finding) {
                EXPECT_EQ(es, Tavo::eOk);
                EXPECT_TRUE(audit.lines.empty());
                EXPECT_EQ(std::wstring(name), fixed);
                continue;
            }
            EXPECT_EQ(es, fixing ? Tavo::eFixedAllErrors : Tavo::eLeftErrorsUnfixed);
            ASSERT_EQ(audit.lines.size(), 1U);
            // The whole line is compared. Its last field holds the proposed name in the reporting
            // pass too, although the name is stored only when fixing.
            EXPECT_EQ(audit.lines[0],
                      std::wstring(L"AcDbLayerTableRecord|") + c.finding + L"|" + fixed);
            EXPECT_EQ(audit.numErrors(), 1);
            EXPECT_EQ(std::wstring(name), fixing ? fixed : std::wstring(c.name));
        }
        (void)layer->close();
    }

    (void)layers->close();

    // A record without name (here one that no table holds) gets a generated one, which the
    // check of characters then passes.
    auto *layer = new KtDbLayerTableRecord;
    KtDbObjectId unnamed;
    // The record needs an object id, since its generated name is made from it, but it joins no
    // table and so has no name.
    ASSERT_EQ(db.addKtDbObject(unnamed, layer), Tavo::eOk);
    KtDbSymbolTableRecordImp *imp = recordImpOf(layer);
    RecordingAudit audit;
    audit.setFixErrors(true);
    EXPECT_EQ(imp->verifyName(&audit), Tavo::eFixedAllErrors);
    const std::wstring generated = ktdbAuditGenName(layer->objectId()).kwszPtr();
    EXPECT_EQ(audit.lines,
              std::vector<std::wstring>{std::wstring(L"AcDbLayerTableRecord|Record name is empty|")
                                        + generated});
    const wchar_t *name = nullptr;
    ASSERT_EQ(layer->getName(name), Tavo::eOk);
    EXPECT_EQ(std::wstring(name), generated);
    (void)layer->close();
}

// Cloning objects into another drawing keeps, under the ignore rule, the record of the same
// name the destination has; applications are always kept so. Other owners are refused, and
// the contexts no operation sets are not cloned.
TEST_F(SymbolTableTest, WblockCloneKeepsTheDestinationsRecordUnderTheIgnoreRule)
{
    const KtDbObjectId wall = addRecord(L"Wall");
    // The test table takes records of different classes, so an application and an ordinary record
    // can go through the same steps.
    auto *application = new KtDbRegAppTableRecord;
    ASSERT_EQ(application->setName(L"APP"), Tavo::eOk);
    KtDbObjectId applicationId;
    ASSERT_EQ(table->add(applicationId, application), Tavo::eOk);
    ASSERT_EQ(application->close(), Tavo::eOk);

    KtDbDatabase dest(false, false);
    auto *destTable = new TestTable;
    KtDbObjectId destTableId;
    ASSERT_EQ(dest.addKtDbObject(destTableId, destTable), Tavo::eOk);
    KtDbObjectId destWall;
    KtDbObjectId destApplication;
    // The destination gets records of the same two names, so each clone below meets a record that
    // is already there.
    for (const bool app : {false, true}) {
        KtDbSymbolTableRecord *record = app ? new KtDbRegAppTableRecord : new KtDbSymbolTableRecord;
        ASSERT_EQ(record->setName(app ? L"APP" : L"Wall"), Tavo::eOk);
        ASSERT_EQ(destTable->add(app ? destApplication : destWall, record), Tavo::eOk);
        ASSERT_EQ(record->close(), Tavo::eOk);
    }

    struct Case
    {
        KtDbObjectId source;
        KtDb::DeepCloneType context;
        KtDb::DuplicateRecordCloning rule;
        Tavo::ErrorStatus status;
        KtDbObjectId kept; // the destination record the mapping gives the source, or null
    };

    // With wall the rule decides: under the ignore rule the destination's record stands in for it.
    // The application is kept even though its case asks for replacement. The two reserved contexts
    // return eNotImplementedYet and leave no entry in the mapping.
    const Case cases[] = {
            {wall, KtDb::kDcWblkObjects, KtDb::kDrcIgnore, Tavo::eOk, destWall},
            {wall, KtDb::kDcWblock, KtDb::kDrcIgnore, Tavo::eOk, destWall},
            {applicationId, KtDb::kDcWblkObjects, KtDb::kDrcReplace, Tavo::eOk, destApplication},
            {wall, KtDb::kDcReserved3, KtDb::kDrcIgnore, Tavo::eNotImplementedYet, KtDbObjectId()},
            {wall, KtDb::kDcReserved9, KtDb::kDrcNotApplicable, Tavo::eNotImplementedYet,
             KtDbObjectId()}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.context * 10 + c.rule);
        KtDbIdMapping mapping;
        KtDbImpIdMapping *mappingImp = KtDbSystemInternals::getImpIdMapping(&mapping);
        mappingImp->setDeepCloneContext(c.context);
        mappingImp->setDuplicateRecordCloning(c.rule);
        ASSERT_EQ(mapping.setDestDb(&dest), Tavo::eOk);
        KtDbObject *source = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(source, c.source, KtDb::kForRead), Tavo::eOk);
        // Starts out non-null on purpose, so the null found afterwards shows that wblockClone
        // cleared it. No new object is made in any of these cases.
        KtDbObject *clone = source;
        EXPECT_EQ(source->wblockClone(destTable, clone, mapping, true), c.status);
        EXPECT_EQ(clone, nullptr);
        // The mapping is asked by source id. A kept record is entered as the value but not marked
        // as cloned, which lets later steps tell it from a newly made one.
        KtDbIdPair pair(c.source, KtDbObjectId(), false);
        EXPECT_EQ(mapping.compute(pair), !c.kept.isNull());
        EXPECT_EQ(pair.value(), c.kept);
        EXPECT_FALSE(pair.isCloned());
        ASSERT_EQ(source->close(), Tavo::eOk);
    }

    // A record already cloned is left alone; an owner that is no table, or none, is refused.
    KtDbIdMapping mapping;
    KtDbImpIdMapping *mappingImp = KtDbSystemInternals::getImpIdMapping(&mapping);
    mappingImp->setDeepCloneContext(KtDb::kDcWblkObjects);
    mappingImp->setDuplicateRecordCloning(KtDb::kDrcIgnore);
    ASSERT_EQ(mapping.setDestDb(&dest), Tavo::eOk);
    // The wall is mapped to the application on purpose. Had the clone looked the name up again,
    // the value would have changed to destWall.
    ASSERT_EQ(mapping.assign(KtDbIdPair(wall, destApplication, true)), Tavo::eOk);
    KtDbObject *source = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(source, wall, KtDb::kForRead), Tavo::eOk);
    KtDbObject *clone = nullptr;
    EXPECT_EQ(source->wblockClone(destTable, clone, mapping, true), Tavo::eOk);
    KtDbIdPair pair(wall, KtDbObjectId(), false);
    ASSERT_TRUE(mapping.compute(pair));
    EXPECT_EQ(pair.value(), destApplication);
    KtDbObject *notATable = nullptr;
    // A record of the destination serves as an owner that is a real, open object but no table.
    ASSERT_EQ(ktdbOpenKtDbObject(notATable, destWall, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(source->wblockClone(notATable, clone, mapping, true), Tavo::eInvalidOwnerObject);
    EXPECT_EQ(source->wblockClone(nullptr, clone, mapping, true), Tavo::eInvalidOwnerObject);
    ASSERT_EQ(notATable->close(), Tavo::eOk);
    ASSERT_EQ(destTable->close(), Tavo::eOk);

    // The destination database as owner: the table is the one the mapping gives this table.
    KtDbIdMapping byDatabase;
    KtDbImpIdMapping *byDatabaseImp = KtDbSystemInternals::getImpIdMapping(&byDatabase);
    byDatabaseImp->setDeepCloneContext(KtDb::kDcWblkObjects);
    byDatabaseImp->setDuplicateRecordCloning(KtDb::kDrcIgnore);
    ASSERT_EQ(byDatabase.setDestDb(&dest), Tavo::eOk);
    // With a database as owner, this entry is the link from the source table to the destination
    // table. The lookup by name then goes on as before and arrives at destWall.
    ASSERT_EQ(byDatabase.assign(KtDbIdPair(tableId, destTableId, true)), Tavo::eOk);
    EXPECT_EQ(source->wblockClone(&dest, clone, byDatabase, true), Tavo::eOk);
    KtDbIdPair viaDatabase(wall, KtDbObjectId(), false);
    ASSERT_TRUE(byDatabase.compute(viaDatabase));
    EXPECT_EQ(viaDatabase.value(), destWall);
    ASSERT_EQ(source->close(), Tavo::eOk);
}

// A block presents its name with its place in its owner's list; a clone joining a table is
// looked up by the name it holds of itself.
TEST(SymbolTableRecordClone, AJoiningBlockIsLookedUpByItsOwnName)
{
    pvDbSymtabStartRuntime();
    // Created with its default contents, because the test needs the paper space block that is
    // already in the table.
    std::unique_ptr<KtDbDatabase> db(new KtDbDatabase(true, false));
    KtDbBlockTable *blocks = nullptr;
    ASSERT_EQ(db->getBlockTable(blocks, KtDb::kForWrite), Tavo::eOk);
    const KtDbObjectId paperSpace = blocks->paperSpaceId();
    // A second layout block: listed after the spaces, its presented name carries its place.
    auto *layout = new KtDbBlockTableRecord;
    // The same stored name as the existing paper space. The block table accepts it and shows the
    // block under a name with a number.
    ASSERT_EQ(layout->setName(L"*Paper_Space"), Tavo::eOk);
    KtDbObjectId layoutId;
    ASSERT_EQ(blocks->add(layoutId, layout), Tavo::eOk);
    // As a clone comes from its filer: presented by its stored name, still naming the table.
    auto *layoutImp =
            static_cast<KtDbImpBlockTableRecord *>(KtDbSystemInternals::getImpObject(layout));
    layoutImp->setIndexedName(L"*Paper_Space");

    KtDbIdMapping mapping;
    KtDbImpIdMapping *mappingImp = KtDbSystemInternals::getImpIdMapping(&mapping);
    mappingImp->setDuplicateRecordCloning(KtDb::kDrcIgnore);
    mappingImp->setDeepCloneContext(KtDb::kDcReserved6);
    ASSERT_EQ(mapping.setDestDb(db.get()), Tavo::eOk);
    // The pair says at first that the layout is its own clone. appendToOwner changes it, so the
    // values checked below come from that call.
    KtDbIdPair pair(layoutId, layoutId, true);
    ASSERT_EQ(mapping.assign(pair), Tavo::eOk);
    // Under the insert context the clone stands for the table's record of its own name.
    EXPECT_TRUE(KtDbSymbolTableRecord_appendToOwner(pair, blocks, mapping, layout));
    // The stored name "*Paper_Space" leads to the first paper space block. Looked up by its
    // presented name, the layout would have found itself instead.
    EXPECT_EQ(pair.value(), paperSpace);
    EXPECT_FALSE(pair.isCloned());
    // Its owner is back, and with it the presented name.
    EXPECT_EQ(layout->ownerId(), blocks->objectId());
    const wchar_t *name = nullptr;
    ASSERT_EQ(layout->getName(name), Tavo::eOk);
    EXPECT_STREQ(name, L"*Paper_Space1");
    (void)layout->close();
    (void)blocks->close();
}
