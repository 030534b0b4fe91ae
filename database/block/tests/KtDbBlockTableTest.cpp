// The block table: the space slots, the add rules for "*" names, iteration over slots and
// records, lookup by stored name, filing of the slots and their undo, the audit of the slots and
// the preparation of R12 DXF output.

#include "KtDbBlockTable.h"

#include "KtDbAuditInfo.h"
#include "KtDbBlockTableImp.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDwgUndoFiler.h"
#include "KtDbIdMapping.h"
#include "KtDbImpBlockTableRecord.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpIdMapping.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbSymbolTableRecordImp.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"
#include "PvDbSymtabTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class KtDbBlockTableTest : public PvDbSymtabTableTest<KtDbBlockTable, KtDbBlockTableRecord>
{
protected:
    KtDbBlockTableImp *tableImp() const
    {
        return static_cast<KtDbBlockTableImp *>(KtDbSystemInternals::getImpObject(table));
    }

    /// A new block of that name added through the table, closed; es its add status.
    KtDbObjectId addBlock(const wchar_t *name, Tavo::ErrorStatus *es = nullptr)
    {
        auto *record = new KtDbBlockTableRecord;
        EXPECT_EQ(record->setName(name), Tavo::eOk);
        KtDbObjectId id;
        const Tavo::ErrorStatus status = table->add(id, record);
        if (es != nullptr)
            *es = status;
        if (status == Tavo::eOk)
            EXPECT_EQ(record->close(), Tavo::eOk);
        else
            delete record;
        return id;
    }

    /// Both spaces added while their slots are empty, and two blocks A and B.
    void addSpacesAndTwoBlocks()
    {
        modelSpace = addBlock(L"*Model_Space");
        paperSpace = addBlock(L"*Paper_Space");
        a = addBlock(L"A");
        b = addBlock(L"B");
    }

    /// The ids an iterator visits from the beginning or the end.
    std::vector<KtDbObjectId> walk(bool forward)
    {
        KtDbBlockTableIterator *iterator = nullptr;
        EXPECT_EQ(table->newIterator(iterator, forward), Tavo::eOk);
        std::vector<KtDbObjectId> ids;
        for (; !iterator->done() && ids.size() < 16; iterator->step(forward)) {
            KtDbObjectId id;
            EXPECT_EQ(iterator->getRecordId(id), Tavo::eOk);
            ids.push_back(id);
        }
        delete iterator;
        return ids;
    }

    static std::uint16_t flagsOf(KtDbObjectId id)
    {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead, true), Tavo::eOk);
        const std::uint16_t flags =
                static_cast<KtDbSymbolTableRecordImp *>(KtDbSystemInternals::getImpObject(object))
                        ->flags();
        (void)object->close();
        return flags;
    }

    KtDbObjectId modelSpace;
    KtDbObjectId paperSpace;
    KtDbObjectId a;
    KtDbObjectId b;
};

TEST_F(KtDbBlockTableTest, StarNamesFollowTheAddRules)
{
    struct Case
    {
        const wchar_t *name;
        Tavo::ErrorStatus second; // adding the name a second time
        bool anonymous;
    };

    const Case cases[] = {{L"*U", Tavo::eOk, true},
                          {L"*X|A", Tavo::eOk, true},
                          {L"*ABC", Tavo::eDuplicateRecordName, false},
                          {L"PLAIN", Tavo::eDuplicateRecordName, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::wstring(c.name));
        Tavo::ErrorStatus es = Tavo::eNotApplicable;
        const KtDbObjectId first = addBlock(c.name, &es);
        ASSERT_EQ(es, Tavo::eOk);
        const KtDbObjectId second = addBlock(c.name, &es);
        EXPECT_EQ(es, c.second);
        EXPECT_EQ((flagsOf(first) & 0x1) != 0, c.anonymous);
        if (c.second == Tavo::eOk) {
            EXPECT_NE(first, second);
        }
    }
    EXPECT_EQ(table->add(static_cast<KtDbBlockTableRecord *>(nullptr)), Tavo::eInvalidInput);
}

TEST_F(KtDbBlockTableTest, ReservedNamesFindTheSlots)
{
    KtDbObjectId id = a;
    EXPECT_EQ(table->getAt(L"*model_space", id), Tavo::eOk);
    EXPECT_TRUE(id.isNull()) << "an empty slot still answers";
    EXPECT_TRUE(table->has(L"*PAPER_SPACE"));

    addSpacesAndTwoBlocks();
    EXPECT_EQ(table->modelSpaceId(), modelSpace);
    EXPECT_EQ(table->paperSpaceId(), paperSpace);
    EXPECT_EQ(table->getAt(L"*model_space", id), Tavo::eOk);
    EXPECT_EQ(id, modelSpace);
    EXPECT_EQ(KtDbSystemInternals::getImpDatabase(db)->headerVar().modelSpace(), modelSpace);
    EXPECT_TRUE(table->has(paperSpace));
    EXPECT_FALSE(table->has(KtDbObjectId()));

    KtDbBlockTableRecord *record = nullptr;
    ASSERT_EQ(table->getAt(L"*Paper_Space", record, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(record->objectId(), paperSpace);
    EXPECT_EQ(record->close(), Tavo::eOk);

    // A further paper space is an ordinary member and leaves the slot alone.
    Tavo::ErrorStatus es = Tavo::eNotApplicable;
    const KtDbObjectId layout = addBlock(L"*Paper_Space", &es);
    EXPECT_EQ(es, Tavo::eOk);
    EXPECT_EQ(table->paperSpaceId(), paperSpace);
    int index = -1;
    EXPECT_EQ(table->getIndexById(index, layout), Tavo::eOk);
}

TEST_F(KtDbBlockTableTest, IterationVisitsTheSlotsThenTheRecords)
{
    addSpacesAndTwoBlocks();
    // The spaces were added while their slots were empty, so they are list members too: the
    // walk still visits each record once.
    EXPECT_EQ(walk(true), (std::vector<KtDbObjectId>{modelSpace, paperSpace, a, b}));
    EXPECT_EQ(walk(false), (std::vector<KtDbObjectId>{b, a, paperSpace, modelSpace}));

    KtDbBlockTableIterator *iterator = nullptr;
    ASSERT_EQ(table->newIterator(iterator), Tavo::eOk);
    KtDbObjectId id;
    EXPECT_EQ(iterator->seek(paperSpace), Tavo::eOk);
    iterator->step();
    EXPECT_EQ(iterator->getRecordId(id), Tavo::eOk);
    EXPECT_EQ(id, a);
    EXPECT_EQ(iterator->seek(modelSpace), Tavo::eOk);
    KtDbBlockTableRecord *record = nullptr;
    ASSERT_EQ(iterator->getRecord(record), Tavo::eOk);
    EXPECT_EQ(record->objectId(), modelSpace);
    EXPECT_EQ(record->close(), Tavo::eOk);
    EXPECT_EQ(iterator->seek(static_cast<const KtDbBlockTableRecord *>(nullptr)),
              Tavo::eInvalidInput);
    delete iterator;

    // An erased record is passed over.
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, a, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(object->erase(), Tavo::eOk);
    EXPECT_EQ(object->close(), Tavo::eOk);
    EXPECT_EQ(walk(true), (std::vector<KtDbObjectId>{modelSpace, paperSpace, b}));
}

TEST_F(KtDbBlockTableTest, LookupByStoredNameFindsTheFirstAnonymousBlock)
{
    addSpacesAndTwoBlocks();
    const KtDbObjectId u1 = addBlock(L"*U");
    (void)addBlock(L"*U");
    KtDbObjectId id;
    EXPECT_EQ(table->getAtOrdinary(L"*u", id), Tavo::eOk);
    EXPECT_EQ(id, u1);
    id = a;
    EXPECT_EQ(table->getAtOrdinary(L"*NONE", id), Tavo::eOk);
    EXPECT_EQ(id, a) << "no match leaves the id alone";
    EXPECT_EQ(table->getAtOrdinary(L"*Model_Space", id), Tavo::eOk);
    EXPECT_EQ(id, modelSpace);
}

// While a drawing loads, the table keeps its records' stored names aside so that each add need
// not walk it: the answers must be those of the walk, also for a record put into a slot or
// renamed behind the adds.
TEST_F(KtDbBlockTableTest, AddsWhileLoadingRefuseWhatTheWalkRefuses)
{
    for (const bool loading : {false, true}) {
        SCOPED_TRACE(loading ? "loading" : "not loading");
        if (loading) {
            TearDown();
            SetUp();
        }
        KtDbImpDatabase::of(db)->setLoadState(loading, loading ? 1 : -1, 0);
        Tavo::ErrorStatus es = Tavo::eNotApplicable;
        for (int i = 0; i < 40; ++i) {
            (void)addBlock((L"*D" + std::to_wstring(i)).c_str(), &es);
            ASSERT_EQ(es, Tavo::eOk);
        }
        (void)addBlock(L"*d17", &es);
        EXPECT_EQ(es, Tavo::eDuplicateRecordName);
        (void)addBlock(L"*D40", &es);
        EXPECT_EQ(es, Tavo::eOk);
        (void)addBlock(L"*D40", &es);
        EXPECT_EQ(es, Tavo::eDuplicateRecordName) << "a name the table just took";

        // A record a reader puts into the empty paper space slot, outside the list.
        auto *slotted = new KtDbBlockTableRecord;
        ASSERT_EQ(slotted->setName(L"*XYZ"), Tavo::eOk);
        KtDbObjectId slottedId;
        ASSERT_EQ(db->addKtDbObject(slottedId, slotted), Tavo::eOk);
        ASSERT_EQ(slotted->close(), Tavo::eOk);
        tableImp()->setSpaceId(false, slottedId);
        (void)addBlock(L"*XYZ", &es);
        EXPECT_EQ(es, Tavo::eDuplicateRecordName);

        // A record renamed by the table after the names were kept.
        KtDbObjectId renamedId = addBlock(L"*OLD", &es);
        ASSERT_EQ(es, Tavo::eOk);
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, renamedId, KtDb::kForRead, false), Tavo::eOk);
        auto *renamedImp =
                static_cast<KtDbSymbolTableRecordImp *>(KtDbSystemInternals::getImpObject(object));
        EXPECT_EQ(tableImp()->_renameRecord(renamedImp, L"*OLD", L"*NEW", true), Tavo::eOk);
        (void)object->close();
        (void)addBlock(L"*NEW", &es);
        EXPECT_EQ(es, Tavo::eDuplicateRecordName);
        (void)addBlock(L"*OLD", &es);
        EXPECT_EQ(es, Tavo::eOk);
        KtDbImpDatabase::of(db)->setLoadState(false, -1, 0);
    }
}

TEST_F(KtDbBlockTableTest, IndexedBlocksPresentTheirIndex)
{
    addSpacesAndTwoBlocks();
    for (int i = 0; table->numRecords() < 12; ++i)
        (void)addBlock((L"B" + std::to_wstring(i)).c_str());
    const KtDbObjectId anonymous = addBlock(L"*U");
    const KtDbObjectId layout = addBlock(L"*Paper_Space");
    EXPECT_EQ(nameOf(anonymous), L"*U12");
    EXPECT_EQ(nameOf(layout), L"*Paper_Space13");
    EXPECT_EQ(nameOf(modelSpace), L"*Model_Space") << "a slot record carries no index";
    KtDbObjectId id;
    EXPECT_EQ(table->getAt(L"*u12", id), Tavo::eOk);
    EXPECT_EQ(id, anonymous);
    EXPECT_EQ(table->getAtOrdinary(L"*U", id), Tavo::eOk);
    EXPECT_EQ(id, anonymous);
}

// A cloned anonymous block joins the table under a new index, also when the name it had in its
// own drawing is taken here and the rule says to keep what is there.
TEST_F(KtDbBlockTableTest, ClonedAnonymousBlockTakesANewIndex)
{
    addSpacesAndTwoBlocks();
    const KtDbObjectId present = addBlock(L"*U");
    ASSERT_EQ(nameOf(present), L"*U4");
    KtDbIdMapping mapping;
    KtDbImpIdMapping *mappingImp = KtDbSystemInternals::getImpIdMapping(&mapping);
    mappingImp->setDuplicateRecordCloning(KtDb::kDrcIgnore);
    mappingImp->setDeepCloneContext(KtDb::kDcObjects);
    ASSERT_EQ(mapping.setDestDb(db), Tavo::eOk);

    // Stored as *U, presented with the index it had in its own drawing.
    auto *clone = new KtDbBlockTableRecord;
    ASSERT_EQ(clone->setName(L"*U"), Tavo::eOk);
    auto *cloneImp =
            static_cast<KtDbImpBlockTableRecord *>(KtDbSystemInternals::getImpObject(clone));
    cloneImp->setIndexedName(L"*U4");
    (void)cloneImp->setFlags(KtDbImpBlockTableRecord::kAnonymous);
    KtDbObjectId cloneId;
    ASSERT_EQ(db->addKtDbObject(cloneId, clone), Tavo::eOk);
    KtDbIdPair pair(cloneId, cloneId, true);
    EXPECT_EQ(cloneImp->appendToOwner(pair, table, mapping), Tavo::eOk);
    EXPECT_EQ(clone->ownerId(), tableId);
    ASSERT_EQ(clone->close(), Tavo::eOk);
    EXPECT_EQ(nameOf(cloneId), L"*U5");
    EXPECT_EQ(nameOf(present), L"*U4");
}

TEST_F(KtDbBlockTableTest, SlotsFileAfterTheRecordsAndUndoPutsThemBack)
{
    addSpacesAndTwoBlocks();
    PvDbSymtabMemoryFiler filer;
    ASSERT_EQ(table->dwgOutFields(&filer), Tavo::eOk);

    auto *copy = new KtDbBlockTable;
    KtDbObjectId copyId;
    ASSERT_EQ(db->addKtDbObject(copyId, copy), Tavo::eOk);
    filer.rewind();
    ASSERT_EQ(copy->dwgInFields(&filer), Tavo::eOk);
    EXPECT_EQ(copy->modelSpaceId(), modelSpace);
    EXPECT_EQ(copy->paperSpaceId(), paperSpace);
    EXPECT_EQ(copy->numRecords(), table->numRecords());
    EXPECT_EQ(copy->close(), Tavo::eOk);

    // Removing a reserved name empties its slot; inserting it back fills the slot.
    int indexPosition = 0;
    int listPosition = 0;
    EXPECT_EQ(tableImp()->_removeAt(L"*MODEL_SPACE", indexPosition, listPosition), Tavo::eOk);
    EXPECT_TRUE(table->modelSpaceId().isNull());
    EXPECT_EQ(listPosition, -1);
    EXPECT_EQ(tableImp()->_insertAt(L"*Model_Space", -1, modelSpace, -1, modelSpace), Tavo::eOk);
    EXPECT_EQ(table->modelSpaceId(), modelSpace);

    // Replaying the table's own records: opcode 2 then 1, then one it does not know.
    KtDbDwgUndoFiler record(nullptr, TavoUndo::kObjectRecord);
    (void)record.writeInt16(KtDbBlockTableImp::kUndoPaperSpace);
    (void)record.writeHardOwnershipId(KtDbHardOwnershipId(a));
    (void)record.writeInt16(KtDbBlockTableImp::kUndoModelSpace);
    (void)record.writeHardOwnershipId(KtDbHardOwnershipId());
    (void)record.writeInt16(77);
    ASSERT_EQ(record.seek(0, 0), Tavo::eOk);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(table->applyPartialUndo(&record, KtDbBlockTable::desc()), Tavo::eOk);
    EXPECT_EQ(table->paperSpaceId(), a);
    EXPECT_TRUE(table->modelSpaceId().isNull());
    EXPECT_NE(table->applyPartialUndo(&record, KtDbBlockTable::desc()), Tavo::eOk)
            << "a record of nothing left fails";
}

TEST_F(KtDbBlockTableTest, R12DxfOutputLeavesBlocksOutOfTheFileAndNotTheDrawing)
{
    addSpacesAndTwoBlocks();
    const KtDbObjectId user = addBlock(L"$MODEL_SPACE");
    const KtDbObjectId layout = addBlock(L"*Paper_Space");
    // The paper space as a file's reader leaves it: stored in capitals, presented as spelt.
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, paperSpace, KtDb::kForWrite), Tavo::eOk);
    auto *paperImp =
            static_cast<KtDbImpBlockTableRecord *>(KtDbSystemInternals::getImpObject(object));
    ASSERT_EQ(paperImp->_rawSetName(L"*PAPER_SPACE"), Tavo::eOk);
    paperImp->setIndexedName(L"*Paper_Space");
    ASSERT_EQ(object->close(), Tavo::eOk);

    KtDbImpDatabase *dbImp = KtDbSystemInternals::getImpDatabase(db);
    KtDbObject *replacement = nullptr;
    KtDbObjectId replacementId;
    bool exchange = false;
    // A DWG save of that version is no DXF file: nothing changes.
    ASSERT_EQ(table->decomposeForSave(KtDb::kDwgAC1009, replacement, replacementId, exchange),
              Tavo::eOk);
    EXPECT_EQ(nameOf(modelSpace), L"*Model_Space");

    dbImp->setSaveFileType(1);
    ASSERT_EQ(table->decomposeForSave(KtDb::kDwgAC1009, replacement, replacementId, exchange),
              Tavo::eOk);
    dbImp->setSaveFileType(0);
    EXPECT_EQ(nameOf(modelSpace), L"$MODEL_SPACE");
    EXPECT_EQ(nameOf(paperSpace), L"$PAPER_SPACE");
    EXPECT_FALSE(user.isErased());
    EXPECT_FALSE(layout.isErased());
    EXPECT_TRUE(tableImp()->isLeftOutOfR12Dxf(user));
    EXPECT_TRUE(tableImp()->isLeftOutOfR12Dxf(layout));
    EXPECT_FALSE(tableImp()->isLeftOutOfR12Dxf(modelSpace));
    EXPECT_FALSE(tableImp()->isLeftOutOfR12Dxf(a));

    tableImp()->restoreAfterR12DxfSave();
    EXPECT_EQ(nameOf(modelSpace), L"*Model_Space");
    EXPECT_EQ(nameOf(paperSpace), L"*Paper_Space");
    ASSERT_EQ(ktdbOpenKtDbObject(object, paperSpace, KtDb::kForRead), Tavo::eOk);
    const wchar_t *stored = nullptr;
    ASSERT_EQ(paperImp->getOrdinaryName(stored), Tavo::eOk);
    EXPECT_STREQ(stored, L"*PAPER_SPACE");
    ASSERT_EQ(object->close(), Tavo::eOk);
    EXPECT_FALSE(tableImp()->isLeftOutOfR12Dxf(user));
    KtDbObjectId id;
    EXPECT_EQ(table->getAt(L"$MODEL_SPACE", id), Tavo::eOk);
    EXPECT_EQ(id, user);
}

TEST_F(KtDbBlockTableTest, AuditGivesASpaceRecordItsName)
{
    addSpacesAndTwoBlocks();
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, modelSpace, KtDb::kForWrite), Tavo::eOk);
    EXPECT_EQ(KtDbBlockTableRecord::cast(object)->setName(L"WRONG"), Tavo::eOk);
    EXPECT_EQ(object->close(), Tavo::eOk);

    PvDbSymtabAudit audit;
    EXPECT_EQ(table->audit(&audit), Tavo::eLeftErrorsUnfixed);
    ASSERT_EQ(audit.lines.size(), 1u);
    EXPECT_EQ(audit.lines[0], L"\"*Model_Space\" record name \"WRONG\"|Invalid|Repaired");
    EXPECT_EQ(nameOf(modelSpace), L"WRONG");

    audit.lines.clear();
    audit.setFixErrors(true);
    EXPECT_EQ(table->audit(&audit), Tavo::eFixedAllErrors);
    EXPECT_EQ(nameOf(modelSpace), L"*Model_Space");
    KtDbObjectId id;
    EXPECT_EQ(table->getAt(L"WRONG", id), Tavo::eKeyNotFound) << "the name index follows";
}

TEST_F(KtDbBlockTableTest, AuditRemovesAForeignEntryAndRenewsTheRecordsAfterIt)
{
    modelSpace = addBlock(L"*Model_Space");
    auto *layer = new KtDbLayerTableRecord;
    ASSERT_EQ(layer->setName(L"NotABlock"), Tavo::eOk);
    KtDbObjectId foreign;
    ASSERT_EQ(tableImp()->_add(foreign, layer, false, true), Tavo::eOk);
    ASSERT_EQ(layer->close(), Tavo::eOk);
    a = addBlock(L"A");
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, a, KtDb::kForWrite), Tavo::eOk);
    auto *record = KtDbBlockTableRecord::cast(object);
    ASSERT_TRUE(KtDbImpBlockTableRecord::addReferenceId(record, modelSpace));
    ASSERT_EQ(record->close(), Tavo::eOk);

    PvDbSymtabAudit audit;
    audit.setFixErrors(true);
    EXPECT_EQ(table->audit(&audit), Tavo::eFixedAllErrors);
    ASSERT_EQ(audit.lines.size(), 1u);
    EXPECT_EQ(audit.lines[0].rfind(L"Entry object ", 0), 0u) << audit.lines[0];
    EXPECT_NE(audit.lines[0].find(L"|Invalid|Removed"), std::wstring::npos);
    EXPECT_FALSE(table->has(foreign));
    // The record behind the removed entry forgets its references until they are audited.
    ASSERT_EQ(ktdbOpenKtDbObject(object, a, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(static_cast<KtDbImpBlockTableRecord *>(KtDbSystemInternals::getImpObject(object))
                      ->blockReferenceIds()
                      .length(),
              0);
    EXPECT_EQ(object->close(), Tavo::eOk);
}

TEST(KtDbBlockTableFacade, WithoutImplementationAnswersNullPtr)
{
    pvDbSymtabStartRuntime();

    struct Bare : KtDbBlockTable
    {
        Bare() : KtDbBlockTable(static_cast<KtDbSystemInternals *>(nullptr)) {}
    } bare;

    KtDbObjectId id;
    EXPECT_EQ(bare.add(id, static_cast<KtDbBlockTableRecord *>(nullptr)), Tavo::eNullPtr);
    EXPECT_EQ(bare.getClassID(nullptr), Tavo::eNullPtr);
    KtDbBlockTable table;
    EXPECT_EQ(table.getClassID(nullptr), Tavo::eNotImplementedYet);
    EXPECT_STREQ(table.dxfTableTypeName(), L"BLOCK_RECORD");
    EXPECT_STREQ(KtDbBlockTable::desc()->name(), L"AcDbBlockTable");
}

} // namespace
