#pragma once

// Shared by the block tests: a database with a block table, records added to it, and an audit
// information object that notes every finding.

#include "KtDbAuditInfo.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbEntity.h"
#include "KtDbImpBlockTableRecord.h"
#include "KtDbImpDatabase.h"
#include "KtDbSystemInternals.h"
#include "PvEntityTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

/// Notes every finding as "message|validation|repair".
class PvBlockAuditLog : public KtDbAuditInfo
{
public:
    explicit PvBlockAuditLog(bool fix) { setFixErrors(fix); }

    using KtDbAuditInfo::printError;

    void printError(const KtDbObject *, const wchar_t *value, const wchar_t *validation,
                    const wchar_t *repair) override
    {
        lines.push_back(std::wstring(value) + L"|" + validation + L"|" + repair);
    }

    std::vector<std::wstring> lines;
};

/// A database with an empty block table; records are added to it by name.
class PvBlockDatabaseTest : public PvEntityDatabaseTest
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

    /// Adds record (a new one when null) under name to the block table, left open for write.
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

    /// Opens the record of id; null when it is none.
    static KtDbBlockTableRecord *openRecord(KtDbObjectId id, KtDb::OpenMode mode)
    {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, id, mode, false), Tavo::eOk);
        return KtDbBlockTableRecord::cast(object);
    }

    static KtDbImpBlockTableRecord *recordImp(KtDbBlockTableRecord *record)
    {
        return static_cast<KtDbImpBlockTableRecord *>(KtDbSystemInternals::getImpObject(record));
    }

    /// Appends entity to the record of recordId and closes both; the entity's id.
    static KtDbObjectId appendClosed(KtDbObjectId recordId, KtDbEntity *entity)
    {
        KtDbBlockTableRecord *record = openRecord(recordId, KtDb::kForWrite);
        KtDbObjectId id;
        EXPECT_EQ(record->appendKtDbEntity(id, entity), Tavo::eOk);
        EXPECT_EQ(record->close(), Tavo::eOk);
        EXPECT_EQ(entity->close(), Tavo::eOk);
        return id;
    }
};
