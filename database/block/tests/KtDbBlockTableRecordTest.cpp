// Block table records: the entity list, its iterator, names, properties and block references.

#include "KtDbBlockTableRecord.h"

#include "KtDbAttribute.h"
#include "KtDbAttributeDefinition.h"
#include "KtDbBlockBegin.h"
#include "KtDbBlockEnd.h"
#include "KtDbBlockTable.h"
#include "KtDbImpBlockTableRecord.h"
#include "KtDbLine.h"
#include "PvEntityTestSupport.h"

#include <gtest/gtest.h>

namespace {
/// A database with a block table; records are added to it by name.
class KtDbBlockTableRecordTest : public PvEntityDatabaseTest
{
protected:
    void SetUp() override
    {
        PvEntityDatabaseTest::SetUp();
        auto *table = new KtDbBlockTable;
        KtDbObjectId tableId;
        ASSERT_EQ(db->addKtDbObject(tableId, table), Tavo::eOk);
        ASSERT_EQ(table->close(), Tavo::eOk);
        KtDbSystemInternals::getImpDatabase(db.get())->headerVar()._setblockTable(tableId);
    }

    /// Adds record under name to the block table and leaves it open for write.
    KtDbBlockTableRecord *addRecord(const wchar_t *name, KtDbBlockTableRecord *record = nullptr)
    {
        if (!record)
            record = new KtDbBlockTableRecord;
        EXPECT_EQ(record->setName(name), Tavo::eOk);
        KtDbBlockTable *table = nullptr;
        EXPECT_EQ(db->getBlockTable(table, KtDb::kForWrite), Tavo::eOk);
        KtDbObjectId id;
        EXPECT_EQ(table->add(id, record), Tavo::eOk);
        EXPECT_EQ(table->close(), Tavo::eOk);
        return record;
    }

    static KtDbImpBlockTableRecord *imp(KtDbBlockTableRecord *record)
    {
        return static_cast<KtDbImpBlockTableRecord *>(KtDbSystemInternals::getImpObject(record));
    }

    static KtDbLine *newLine(double x)
    {
        return new KtDbLine(KtGePoint3d(x, 0, 0), KtGePoint3d(x, 1, 0));
    }

    /// The ids the iterator visits from the beginning (forward) or the end.
    static KtDbObjectIdArray walk(KtDbBlockTableRecord *record, bool forward, bool skip)
    {
        KtDbObjectIdArray ids;
        KtDbBlockTableRecordIterator *it = nullptr;
        EXPECT_EQ(record->newIterator(it, forward, skip), Tavo::eOk);
        for (; !it->done(); it->step(forward, skip)) {
            KtDbObjectId id;
            EXPECT_EQ(it->getEntityId(id), Tavo::eOk);
            ids.append(id);
        }
        delete it;
        return ids;
    }
};
} // namespace

TEST_F(KtDbBlockTableRecordTest, EntityWithIdAppendedOutsideDatabaseIsRefused)
{
    KtDbBlockTableRecord *space = addRecord(L"Owner");
    KtDbLine *line = newLine(0);
    KtDbObjectId lineId;
    ASSERT_EQ(space->appendKtDbEntity(lineId, line), Tavo::eOk);
    ASSERT_EQ(line->close(), Tavo::eOk);

    KtDbBlockTableRecord loose;
    KtDbObject *opened = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(opened, lineId, KtDb::kForWrite), Tavo::eOk);
    EXPECT_EQ(loose.appendKtDbEntity(KtDbEntity::cast(opened)), Tavo::eOwnerNotInDatabase);
    EXPECT_EQ(opened->close(), Tavo::eOk);

    KtDbAttribute attribute;
    EXPECT_EQ(loose.appendKtDbEntity(&attribute), Tavo::eIllegalEntityType);
    EXPECT_EQ(loose.appendKtDbEntity(nullptr), Tavo::eNullObjectPointer);
    EXPECT_EQ(space->close(), Tavo::eOk);
}
