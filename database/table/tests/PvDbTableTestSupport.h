#pragma once

// Tables built in code for the tests: a table style in the database and tables of given rows,
// columns and sizes on it, in model space or outside any database.

#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbTable.h"
#include "KtDbTableContent.h"
#include "KtDbTableImp.h"
#include "KtDbTableStyle.h"
#include "KtRxClass.h"
#include "PvEntityTestSupport.h"

#include <gtest/gtest.h>

#include <string>

class PvDbTableTest : public PvEntityDatabaseTest
{
protected:
    explicit PvDbTableTest(bool productServices = false)
        : PvEntityDatabaseTest(true, productServices)
    {}

    void SetUp() override
    {
        PvEntityDatabaseTest::SetUp();
        (void)KtDbTable::rxInit();
        // The table's class joins its parents only then, and model space takes entities only.
        ktrxBuildClassHierarchy();
    }

    /// A new table style in the database, under a name of its own.
    KtDbObjectId addStyle()
    {
        const std::wstring name = L"Style" + std::to_wstring(m_styles++);
        auto *style = new KtDbTableStyle;
        KtDbObjectId id;
        EXPECT_EQ(style->postTableStyleToDb(db.get(), name.c_str(), id), Tavo::eOk);
        (void)style->close();
        return id;
    }

    /// A table of rows x columns on a new style, rows of the given height and columns of the
    /// given width, with the row styles of a new table ("_TITLE", "_HEADER", "_DATA"...). The
    /// caller owns it; it belongs to no database.
    KtDbTable *newTable(int rows, int columns, double rowHeight = 1.0, double columnWidth = 2.0)
    {
        auto *table = new KtDbTable;
        table->setDatabaseDefaults(db.get());
        EXPECT_EQ(table->setTableStyle(addStyle()), Tavo::eOk);
        EXPECT_EQ(table->setNumRows(rows), Tavo::eOk);
        EXPECT_EQ(table->setNumColumns(columns), Tavo::eOk);
        EXPECT_EQ(table->generateLayout(), Tavo::eOk);
        for (int row = 0; row < rows; ++row)
            EXPECT_EQ(table->setRowHeight(row, rowHeight), Tavo::eOk);
        for (int column = 0; column < columns; ++column)
            EXPECT_EQ(table->setColumnWidth(column, columnWidth), Tavo::eOk);
        return table;
    }

    /// Appends the table to model space; it stays open for write, the caller closes it.
    KtDbObjectId appendToModelSpace(KtDbTable *table)
    {
        KtDbBlockTable *blocks = nullptr;
        EXPECT_EQ(db->getBlockTable(blocks, KtDb::kForRead), Tavo::eOk);
        KtDbBlockTableRecord *model = nullptr;
        EXPECT_EQ(blocks->getAt(L"*Model_Space", model, KtDb::kForWrite), Tavo::eOk);
        (void)blocks->close();
        KtDbObjectId id;
        EXPECT_EQ(model->appendKtDbEntity(id, table), Tavo::eOk);
        (void)model->close();
        return id;
    }

    /// The colour of the colour index.
    static KtCmColor colorOf(unsigned short index)
    {
        KtCmColor color;
        EXPECT_EQ(color.setColorIndex(index), Tavo::eOk);
        return color;
    }

    /// The cell values of the tests' overrides and custom data, one of each kind.
    static KtTableVariant boolValue(bool value)
    {
        KtTableVariant variant;
        variant.setBool(value);
        return variant;
    }

    static KtTableVariant int16Value(short value)
    {
        KtTableVariant variant;
        variant.setInt16(value);
        return variant;
    }

    static KtTableVariant doubleValue(double value)
    {
        KtTableVariant variant;
        variant.setDouble(value);
        return variant;
    }

    static KtTableVariant colorValue(unsigned short index)
    {
        KtTableVariant variant;
        variant.setCmColor(colorOf(index));
        return variant;
    }

    static KtTableVariant idValue(const KtDbObjectId &id)
    {
        KtTableVariant variant;
        variant.setObjectId(id);
        return variant;
    }

    /// A new block record of the name in the database's block table, its id in id; it stays
    /// open for write, the caller closes it.
    KtDbBlockTableRecord *addBlockRecord(const wchar_t *name, KtDbObjectId &id)
    {
        KtDbBlockTable *blocks = nullptr;
        EXPECT_EQ(db->getBlockTable(blocks, KtDb::kForWrite), Tavo::eOk);
        auto *record = new KtDbBlockTableRecord;
        EXPECT_EQ(record->setName(name), Tavo::eOk);
        EXPECT_EQ(blocks->add(id, record), Tavo::eOk);
        (void)blocks->close();
        return record;
    }

private:
    int m_styles = 0;
};
