#include "KtDbLinetypeTable.h"

#include "KtDbAuditInfo.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDwgFilerBase.h"
#include "KtDbFunctions.h"
#include "KtDbImpXrecord.h"
#include "KtDbLinetypeTableImp.h"
#include "KtDbLinetypeTableRecord.h"
#include "KtDbLinetypeTableRecordImp.h"
#include "KtDbSymbolTableRecordImp.h"
#include "KtDbSystemInternals.h"
#include "KtDbXrecord.h"
#include "KtString.h"
#include "PvDbSymtabTestSupport.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

class LinetypeTableTest : public PvDbSymtabTableTest<KtDbLinetypeTable, KtDbLinetypeTableRecord>
{
protected:
    KtDbLinetypeTableImp *imp() const
    {
        return static_cast<KtDbLinetypeTableImp *>(KtDbSystemInternals::getImpObject(table));
    }

    // The default contents: ByBlock, ByLayer, Continuous.
    void addDefaults()
    {
        byBlock = addRecord(L"ByBlock");
        byLayer = addRecord(L"ByLayer");
        continuous = addRecord(L"Continuous");
    }

    std::vector<std::wstring> walk(bool forward) const
    {
        KtDbLinetypeTableIterator *iterator = nullptr;
        EXPECT_EQ(table->newIterator(iterator, forward, true), Tavo::eOk);
        std::vector<std::wstring> out;
        for (; !iterator->done(); iterator->step(forward, true)) {
            KtDbLinetypeTableRecord *record = nullptr;
            EXPECT_EQ(iterator->getRecord(record), Tavo::eOk);
            if (record == nullptr)
                break;
            const wchar_t *name = nullptr;
            (void)record->getName(name);
            out.push_back(name);
            (void)record->close();
        }
        // A finished walk answers no record at all.
        KtDbObjectId none;
        EXPECT_EQ(iterator->getRecordId(none), Tavo::eIteratorDone);
        delete iterator;
        return out;
    }

    std::vector<std::wstring> listNames() const
    {
        std::vector<std::wstring> out;
        for (int i = 0; i < table->numRecords(); ++i)
            out.push_back(table->recordAt(i).isNull() ? L"-" : nameOf(table->recordAt(i)));
        return out;
    }

    KtDbObjectId byBlock;
    KtDbObjectId byLayer;
    KtDbObjectId continuous;
};

using LinetypeNames = std::vector<std::wstring>;

} // namespace

TEST_F(LinetypeTableTest, SlotsComeFirstInBothDirections)
{
    addDefaults();
    (void)addRecord(L"Dashed");
    EXPECT_EQ(table->numRecords(), 2);
    EXPECT_EQ(walk(true), (LinetypeNames{L"ByBlock", L"ByLayer", L"Continuous", L"Dashed"}));
    EXPECT_EQ(walk(false), (LinetypeNames{L"Dashed", L"Continuous", L"ByLayer", L"ByBlock"}));

    // Seeking a slot's record lands before the ordinary records.
    KtDbLinetypeTableIterator *iterator = nullptr;
    ASSERT_EQ(table->newIterator(iterator), Tavo::eOk);
    EXPECT_EQ(iterator->seek(byLayer), Tavo::eOk);
    iterator->step();
    KtDbObjectId id;
    EXPECT_EQ(iterator->getRecordId(id), Tavo::eOk);
    EXPECT_EQ(id, continuous);
    EXPECT_EQ(iterator->seek(static_cast<const KtDbLinetypeTableRecord *>(nullptr)),
              Tavo::eInvalidInput);
    delete iterator;
}

TEST_F(LinetypeTableTest, OnlySlotsStillWalkBackwards)
{
    byBlock = addRecord(L"ByBlock");
    byLayer = addRecord(L"ByLayer");
    EXPECT_EQ(walk(false), (LinetypeNames{L"ByLayer", L"ByBlock"}));
}

TEST_F(LinetypeTableTest, SpecialNamesAndPositions)
{
    EXPECT_FALSE(table->has(L"BYBLOCK"));
    KtDbObjectId id;
    EXPECT_EQ(table->getAt(L"ByBlock", id), Tavo::eOk);
    EXPECT_TRUE(id.isNull());

    addDefaults();
    EXPECT_EQ(table->getAt(L"bylayer", id), Tavo::eOk);
    EXPECT_EQ(id, byLayer);
    EXPECT_TRUE(table->has(L"BYBLOCK"));
    EXPECT_TRUE(table->has(byBlock));
    // The slots stay out of the record list.
    EXPECT_EQ(table->numRecords(), 1);

    int position = 0;
    EXPECT_EQ(table->getIndexById(position, KtDbObjectId()), Tavo::eOk);
    EXPECT_EQ(position, 32767);
    EXPECT_EQ(table->getIndexById(position, byBlock), Tavo::eOk);
    EXPECT_EQ(position, 32766);
    EXPECT_EQ(table->getAtIndex(32766, id), Tavo::eOk);
    EXPECT_EQ(id, byBlock);
    EXPECT_EQ(table->getAtIndex(32767, id), Tavo::eOk);
    EXPECT_EQ(id, byLayer);

    KtDbLinetypeTableRecord *record = nullptr;
    ASSERT_EQ(table->getAt(L"BYLAYER", record, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(record->objectId(), byLayer);
    (void)record->close();

    // A second ByBlock is refused and never joins the database.
    auto *twin = new KtDbLinetypeTableRecord;
    ASSERT_EQ(twin->setName(L"BYBLOCK"), Tavo::eOk);
    EXPECT_EQ(table->add(twin), Tavo::eDuplicateRecordName);
    EXPECT_TRUE(twin->objectId().isNull());
    delete twin;
    EXPECT_EQ(table->add(static_cast<KtDbLinetypeTableRecord *>(nullptr)), Tavo::eInvalidInput);
}

TEST_F(LinetypeTableTest, SlotsFileWithTheTable)
{
    addDefaults();
    PvDbSymtabMemoryFiler out(KtDb::kCopyFiler);
    ASSERT_EQ(imp()->dwgOutFields(&out), Tavo::eOk);
    out.rewind();
    auto *copy = new KtDbLinetypeTable;
    KtDbObjectId copyId;
    ASSERT_EQ(db->addKtDbObject(copyId, copy), Tavo::eOk);
    auto *copyImp = static_cast<KtDbLinetypeTableImp *>(KtDbSystemInternals::getImpObject(copy));
    ASSERT_EQ(copyImp->dwgInFields(&out), Tavo::eOk);
    EXPECT_EQ(copyImp->byBlockId(), byBlock);
    EXPECT_EQ(copyImp->byLayerId(), byLayer);
    EXPECT_EQ(copy->numRecords(), 1);
    (void)copy->close();
}

TEST_F(LinetypeTableTest, PartialUndoRestoresASlot)
{
    addDefaults();
    // An undo record of the ByLayer slot holding the ByBlock record.
    auto *filer = new PvDbSymtabMemoryFiler(KtDb::kUndoFiler);
    (void)filer->writeInt16(KtDbLinetypeTableImp::kUndoByLayerSlot);
    (void)filer->writeHardOwnershipId(KtDbHardOwnershipId(byBlock));
    filer->rewind();
    EXPECT_EQ(imp()->applyPartialUndo(filer, KtDbLinetypeTable::desc()), Tavo::eOk);
    EXPECT_EQ(imp()->byLayerId(), byBlock);
    EXPECT_EQ(imp()->byBlockId(), byBlock);
    delete filer;
}

TEST_F(LinetypeTableTest, AuditMovesContinuousFirst)
{
    addDefaults();
    const KtDbObjectId dashed = addRecord(L"Dashed");
    const KtDbObjectId hidden = addRecord(L"Hidden");
    ASSERT_EQ(imp()->makeRecordFirst(dashed, 0), Tavo::eOk);
    ASSERT_EQ(imp()->makeRecordFirst(continuous, 2), Tavo::eOk);
    ASSERT_EQ(listNames(), (LinetypeNames{L"Dashed", L"Hidden", L"Continuous"}));
    (void)hidden;

    PvDbSymtabAudit report;
    EXPECT_EQ(table->audit(&report), Tavo::eLeftErrorsUnfixed);
    EXPECT_EQ(report.lines,
              (LinetypeNames{L"Linetype Continuous has invalid index 2|Not 0|Set to 0"}));
    EXPECT_EQ(listNames(), (LinetypeNames{L"Dashed", L"Hidden", L"Continuous"}));

    PvDbSymtabAudit fix;
    fix.setFixErrors(true);
    EXPECT_EQ(table->audit(&fix), Tavo::eFixedAllErrors);
    EXPECT_EQ(listNames(), (LinetypeNames{L"Continuous", L"Hidden", L"Dashed"}));
    EXPECT_EQ(walk(true),
              (LinetypeNames{L"ByBlock", L"ByLayer", L"Continuous", L"Hidden", L"Dashed"}));
}

TEST_F(LinetypeTableTest, AuditCreatesAMissingContinuousAndFillsEmptySlots)
{
    (void)addRecord(L"Dashed");
    PvDbSymtabAudit fix;
    fix.setFixErrors(true);
    EXPECT_EQ(table->audit(&fix), Tavo::eFixedAllErrors);
    EXPECT_EQ(fix.lines,
              (LinetypeNames{L"Linetype Continuous missing|Invalid|Created",
                             L"Linetype Continuous has invalid index 1|Not 0|Set to 0"}));
    EXPECT_EQ(listNames(), (LinetypeNames{L"Continuous", L"Dashed"}));
    EXPECT_EQ(nameOf(imp()->byBlockId()), L"ByBlock");
    EXPECT_EQ(nameOf(imp()->byLayerId()), L"ByLayer");
    EXPECT_EQ(db->byLayerLinetype(), imp()->byLayerId());
}

TEST_F(LinetypeTableTest, AuditRepairsSlotsHoldingOtherRecords)
{
    addDefaults();
    // The slots hold each other's records.
    ASSERT_EQ(imp()->_insertAt(L"ByBlock", 0, byLayer, 0, byLayer), Tavo::eOk);
    ASSERT_EQ(imp()->_insertAt(L"ByLayer", 0, byBlock, 0, byBlock), Tavo::eOk);
    PvDbSymtabAudit fix;
    fix.setFixErrors(true);
    EXPECT_EQ(table->audit(&fix), Tavo::eFixedAllErrors);
    EXPECT_EQ(fix.lines.size(), 2U);
    EXPECT_EQ(imp()->byBlockId(), byBlock);
    EXPECT_EQ(imp()->byLayerId(), byLayer);
    EXPECT_EQ(db->byLayerLinetype(), byLayer);
    EXPECT_EQ(listNames(), (LinetypeNames{L"Continuous"}));
}

TEST_F(LinetypeTableTest, AuditMakesAMisplacedSlotRecordOrdinary)
{
    addDefaults();
    const KtDbObjectId dashed = addRecord(L"Dashed");
    ASSERT_EQ(imp()->makeRecordFirst(continuous, 0), Tavo::eOk);
    // The ByBlock slot holds Dashed, which is also no longer an ordinary record.
    int indexPosition = -1;
    int listPosition = -1;
    ASSERT_EQ(imp()->_removeAt(L"Dashed", indexPosition, listPosition), Tavo::eOk);
    ASSERT_EQ(imp()->_insertAt(L"ByBlock", 0, dashed, 0, dashed), Tavo::eOk);

    PvDbSymtabAudit fix;
    fix.setFixErrors(true);
    EXPECT_EQ(table->audit(&fix), Tavo::eFixedAllErrors);
    EXPECT_EQ(fix.lines,
              (LinetypeNames{L"Linetype ByBlock has invalid name \"Dashed\"|ByBlock|ByBlock"}));
    EXPECT_EQ(listNames(), (LinetypeNames{L"Continuous", L"Dashed"}));
    EXPECT_NE(imp()->byBlockId(), dashed);
    EXPECT_EQ(nameOf(imp()->byBlockId()), L"ByBlock");
    EXPECT_NE(imp()->byBlockId(), byBlock);
}

TEST_F(LinetypeTableTest, AuditTakesAnOrdinaryByLayerIntoItsSlot)
{
    addDefaults();
    const KtDbObjectId foo = addRecord(L"Foo");
    // A damaged file: an ordinary record named ByLayer, the slot holding Foo.
    int indexPosition = -1;
    int listPosition = -1;
    ASSERT_EQ(imp()->_removeAt(L"Foo", indexPosition, listPosition), Tavo::eOk);
    ASSERT_EQ(imp()->_insertAt(L"ByLayer", 0, foo, 0, foo), Tavo::eOk);
    const KtDbObjectId strayId = addRecord(L"Stray");
    KtDbObject *stray = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(stray, strayId, KtDb::kForWrite), Tavo::eOk);
    auto *strayImp =
            static_cast<KtDbSymbolTableRecordImp *>(KtDbSystemInternals::getImpObject(stray));
    ASSERT_EQ(strayImp->_rawSetName(L"ByLayer"), Tavo::eOk);
    (void)stray->close();
    imp()->rebuildIndex();
    ASSERT_EQ(listNames(), (LinetypeNames{L"Continuous", L"ByLayer"}));

    PvDbSymtabAudit fix;
    fix.setFixErrors(true);
    EXPECT_EQ(table->audit(&fix), Tavo::eFixedAllErrors);
    EXPECT_EQ(fix.lines,
              (LinetypeNames{L"Linetype ByLayer has invalid name Foo|ByLayer|ByLayer",
                             L"Linetype ByLayer placed in ordinary list|Invalid|Removed"}));
    EXPECT_EQ(imp()->byLayerId(), strayId);
    EXPECT_EQ(listNames(), (LinetypeNames{L"Continuous", L"Foo"}));
    KtDbObjectId id;
    EXPECT_EQ(table->getAt(L"foo", id), Tavo::eOk);
    EXPECT_EQ(id, foo);
}

TEST_F(LinetypeTableTest, LoadingRestoresElementFlagsKeptForAnOlderFormat)
{
    for (const bool moreData : {true, false}) {
        SCOPED_TRACE(moreData);
        auto *record = new KtDbLinetypeTableRecord;
        ASSERT_EQ(record->setName(moreData ? L"Gas" : L"Water"), Tavo::eOk);
        record->setNumDashes(3);
        KtDbObjectId id;
        ASSERT_EQ(table->add(id, record), Tavo::eOk);
        KtDbXrecord *xrecord = createXrecord(record, L"ACAD_XREC_ROUNDTRIP");
        ASSERT_NE(xrecord, nullptr);

        // Three integers: the count 3, then the flags of the first two elements.
        resbuf *chain = ktutBuildList(102, L"ACAD_ROUNDTRIP_2011_LINETYPE", RB_NONE);
        resbuf *chunk = ktutNewRb(310);
        void *bytes = nullptr;
        ASSERT_EQ(ktutNewBuffer(bytes, 12), Tavo::eOk);
        const unsigned char data[12] = {3, 0, 0, 0, 8, 0, 1, 0, 0x0A, 0, 0, 0};
        std::memcpy(bytes, data, sizeof data);
        chunk->resval.rbinary.clen = 12;
        chunk->resval.rbinary.buf = static_cast<char *>(bytes);
        chain->rbnext = chunk;
        if (moreData)
            chunk->rbnext = ktutBuildList(1, L"kept", RB_NONE);
        ASSERT_EQ(xrecord->setFromRbChain(*chain, db), Tavo::eOk);
        (void)ktutRelRb(chain);
        (void)xrecord->close();

        auto *imp =
                static_cast<KtDbSymbolTableRecordImp *>(KtDbSystemInternals::getImpObject(record));
        EXPECT_EQ(imp->composeForLoad(record, 0, KtDb::kDwgAC1018), Tavo::eOk);
        // Only the low 16 bits of each integer count.
        KtDbLinetypeTableRecordImp *recordImp = static_cast<KtDbLinetypeTableRecordImp *>(imp);
        EXPECT_EQ(recordImp->dashes()[0].flags, 8);
        EXPECT_EQ(recordImp->dashes()[1].flags, 0x0A);
        EXPECT_EQ(recordImp->dashes()[2].flags, 0);
        EXPECT_EQ(record->extensionDictionary().isNull(), !moreData);
        if (moreData) {
            KtDbObject *dictionary = nullptr;
            ASSERT_EQ(ktdbOpenKtDbObject(dictionary, record->extensionDictionary(), KtDb::kForRead),
                      Tavo::eOk);
            KtDbObject *entry = nullptr;
            ASSERT_EQ(KtDbDictionary::cast(dictionary)
                              ->getAt(L"ACAD_XREC_ROUNDTRIP", entry, KtDb::kForRead),
                      Tavo::eOk);
            resbuf *rest = nullptr;
            ASSERT_EQ(KtDbXrecord::cast(entry)->rbChain(&rest, db), Tavo::eOk);
            ASSERT_NE(rest, nullptr);
            EXPECT_EQ(rest->restype, 1);
            EXPECT_EQ(rest->rbnext, nullptr);
            (void)ktutRelRb(rest);
            (void)entry->close();
            (void)dictionary->close();
        }
        (void)record->close();
    }
}
