// The VX table: records of any name, the viewport links and their DWG round trip.

#include "KtDbVXTable.h"

#include "KtDbSystemInternals.h"
#include "KtDbVXTableRecord.h"
#include "KtDbViewportTableImp.h"
#include "PvDbSymtabTestSupport.h"

#include <gtest/gtest.h>

namespace {
using VXTableTest = PvDbSymtabTableTest<KtDbVXTable, KtDbVXTableRecord>;

KtDbVXTableRecordImp *vxTestImp(KtDbVXTableRecord *record)
{
    return static_cast<KtDbVXTableRecordImp *>(KtDbSystemInternals::getImpObject(record));
}
} // namespace

TEST_F(VXTableTest, RecordsNeedNoUniqueOrAnyName)
{
    EXPECT_STREQ(table->dxfTableTypeName(), L"VX");
    KtDbObjectId ids[3];
    for (KtDbObjectId &id : ids) {
        auto *record = new KtDbVXTableRecord;
        ASSERT_EQ(table->add(id, record), Tavo::eOk);
        EXPECT_EQ(record->ownerId(), tableId);
        (void)record->close();
    }
    addRecord(L"1");
    addRecord(L"1");
    EXPECT_NE(ids[0], ids[1]);

    int count = 0;
    KtDbVXTableIterator *iterator = nullptr;
    ASSERT_EQ(table->newIterator(iterator), Tavo::eOk);
    for (; !iterator->done(); iterator->step()) {
        KtDbVXTableRecord *record = nullptr;
        ASSERT_EQ(iterator->getRecord(record), Tavo::eOk);
        ++count;
        (void)record->close();
    }
    delete iterator;
    EXPECT_EQ(count, 5);

    // The table audit accepts any name.
    auto *odd = new KtDbVXTableRecord;
    PvDbSymtabAudit audit;
    EXPECT_EQ(vxTestImp(odd)->verifyName(&audit), Tavo::eOk);
    EXPECT_TRUE(audit.lines.empty());
    delete odd;
}

TEST_F(VXTableTest, LinksAndOnStateSurviveDwgFiling)
{
    const KtDbObjectId previous = addRecord(L"1");
    auto *record = new KtDbVXTableRecord;
    EXPECT_FALSE(record->isViewportOn());
    record->setViewportOn(true);
    record->setViewportEntityId(tableId);
    record->setPrevActiveRecordId(previous);
    EXPECT_TRUE(record->isViewportOn());
    KtDbObjectId id;
    ASSERT_EQ(table->add(id, record), Tavo::eOk);

    for (const bool on : {true, false}) {
        record->setViewportOn(on);
        PvDbSymtabMemoryFiler filer;
        ASSERT_EQ(vxTestImp(record)->dwgOutFields(&filer), Tavo::eOk);
        const long long written = filer.tell();
        filer.rewind();
        auto *copy = new KtDbVXTableRecord;
        ASSERT_EQ(vxTestImp(copy)->dwgInFields(&filer), Tavo::eOk);
        EXPECT_EQ(copy->isViewportOn(), on);
        EXPECT_EQ(copy->viewportEntityId(), tableId);
        EXPECT_EQ(copy->prevActiveRecordId(), previous);
        EXPECT_EQ(filer.tell(), written);
        delete copy;
    }
    (void)record->close();
}
