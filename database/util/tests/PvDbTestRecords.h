// Records the database tests add to a drawing's symbol tables.
#pragma once

#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"

#include <gtest/gtest.h>

/// A new Record named name in table, which is open for write; both are closed.
template <typename Record, typename Table>
inline KtDbObjectId pvDbTestAddRecord(Table *table, const wchar_t *name)
{
    auto *record = new Record;
    EXPECT_EQ(record->setName(name), Tavo::eOk);
    KtDbObjectId id;
    EXPECT_EQ(table->add(id, record), Tavo::eOk);
    (void)record->close();
    (void)table->close();
    return id;
}

/// A new, empty block named name in db.
inline KtDbObjectId pvDbTestAddBlock(KtDbDatabase *db, const wchar_t *name)
{
    KtDbBlockTable *table = nullptr;
    EXPECT_EQ(db->getBlockTable(table, KtDb::kForWrite), Tavo::eOk);
    return pvDbTestAddRecord<KtDbBlockTableRecord>(table, name);
}
