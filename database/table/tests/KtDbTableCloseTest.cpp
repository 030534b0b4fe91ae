// A table closing, reacting to its table style, auditing and listing itself, and the content operations it offers.

#include "KtDbAuditInfo.h"
#include "KtDbFunctions.h"
#include "KtDbOpenObjectAs.h"
#include "PvDbTableTestSupport.h"
#include "PvDbTestHost.h"
#include "PvException.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Keeps what LIST shows.
class CloseListHost : public PvDbTestHost
{
public:
    Tavo::ErrorStatus displayString(const wchar_t *text, int length) override
    {
        // The length comes from the caller, so the text is not read up to a terminator. Successive
        // pieces are joined into one string, which lets a test search across the pieces.
        shown.append(text, static_cast<std::size_t>(length));
        return Tavo::eOk;
    }

    std::wstring shown;
};

// Keeps the findings an audit prints.
class CloseAuditInfo : public KtDbAuditInfo
{
public:
    void printError(const wchar_t *name, const wchar_t *value, const wchar_t *validation,
                    const wchar_t *defaultValue) override
    {
        // A null argument becomes an empty string, since building a std::wstring from a null
        // pointer is undefined. Each finding is one row in the order of the parameters: index 0 is
        // the name, 1 the value, 2 the validation and 3 the default.
        lines.push_back({name ? name : L"", value ? value : L"", validation ? validation : L"",
                         defaultValue ? defaultValue : L""});
    }

    std::vector<std::vector<std::wstring>> lines;
};

// Works on tables that live in a database, because what is tested happens at close. Tests
// therefore pass object ids around and reopen the table, and one open and close pair is often the
// whole step under test.
class KtDbTableCloseTest : public PvDbTableTest
{
protected:
    // A table of the database, closed once so that it is no longer new.
    KtDbObjectId closedTable(int rows, int columns)
    {
        KtDbTable *table = newTable(rows, columns);
        const KtDbObjectId id = appendToModelSpace(table);
        // An EXPECT is used because gtest's ASSERT macros return without a value and so cannot
        // stand in a function that returns an id. A failed close is reported and the id is still
        // handed back.
        EXPECT_EQ(table->close(), Tavo::eOk);
        return id;
    }

    // Opens the table, runs the body on it and closes it, so the body must not close it itself. A
    // failed assertion leaves just the function it stands in: a failed open skips the body while
    // the test goes on, and one failing inside the body ends the lambda while the close here still
    // runs.
    template <class F> void withTable(const KtDbObjectId &id, KtDb::OpenMode mode, F &&body)
    {
        KtDbTable *table = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(id, table, mode), Tavo::eOk);
        body(table, KtDbTableImp::of(table));
        ASSERT_EQ(table->close(), Tavo::eOk);
    }

    // Asks the style whether the table's id is among its persistent reactors. A style that cannot
    // be opened counts as not followed, so a false result covers both cases. Opening for read is
    // enough and leaves the style unchanged.
    bool styleFollowedBy(const KtDbObjectId &styleId, const KtDbObjectId &tableId)
    {
        KtDbTableStyle *style = nullptr;
        if (ktdbOpenObjectAs(styleId, style, KtDb::kForRead) != Tavo::eOk)
            return false;
        const bool listed = style->hasPersistentReactor(tableId);
        (void)style->close();
        return listed;
    }

    // Closes the style with its change bit set, which tells the tables that follow it.
    void announceStyleChange(const KtDbObjectId &styleId)
    {
        KtDbTableStyle *style = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(styleId, style, KtDb::kForWrite), Tavo::eOk);
        // The bit is or-ed into the present flags so that the others survive; flags of 0x03 would
        // become 0x0B. The notification belongs to the close that follows, not to this call.
        ASSERT_EQ(style->setBitFlags(style->bitFlags() | 0x08), Tavo::eOk);
        ASSERT_EQ(style->close(), Tavo::eOk);
    }

    KtDbObjectId newBlockRecord(const wchar_t *name)
    {
        // The record comes back open, so it is closed at once and just its id is kept for the
        // cells that are to show it.
        KtDbObjectId id;
        (void)addBlockRecord(name, id)->close();
        return id;
    }
};

} // namespace

// ---- closing ----------------------------------------------------------------------------------

// The first close of a new table drops a block it did not bring along and attaches the table to
// its style; a later close attaches nothing.
TEST_F(KtDbTableCloseTest, TheFirstCloseDropsAForeignBlockAndFollowsTheStyle)
{
    for (const bool cloned : {false, true}) {
        SCOPED_TRACE(cloned ? "block cloned with the table" : "block of another table");
        // The block of another table, as a copy of that table would point at it.
        KtDbObjectId foreign;
        // The first close of the other table has built its block, which is why the id read here is
        // expected to be set.
        withTable(closedTable(2, 2), KtDb::kForRead,
                  [&](KtDbTable *other, KtDbTableImp *) { foreign = other->blockTableRecord(); });
        ASSERT_FALSE(foreign.isNull());
        KtDbTable *table = newTable(2, 2);
        const KtDbObjectId styleId = table->tableStyle();
        ASSERT_EQ(table->setBlockTableRecord(foreign), Tavo::eOk);
        // Both bits get the same value, so the mask 0x06 is cleared in the first pass and set in
        // the second. Nothing else differs between the passes.
        KtDbTableImp::of(table)->setCloneFlagBit(0x04 | 0x02, cloned);
        const KtDbObjectId id = appendToModelSpace(table);
        // Adding the table to model space does not attach it to the style yet, so the attachment
        // found after the close is the work of the close.
        EXPECT_FALSE(styleFollowedBy(styleId, id));
        ASSERT_EQ(table->close(), Tavo::eOk);

        EXPECT_TRUE(styleFollowedBy(styleId, id));
        withTable(id, KtDb::kForRead, [&](KtDbTable *opened, KtDbTableImp *imp) {
            // Comparing with the loop variable covers both passes: the block must differ from the
            // foreign one when the flags were clear and be the same one when they were set.
            EXPECT_EQ(opened->blockTableRecord() == foreign, cloned);
            EXPECT_FALSE(opened->blockTableRecord().isNull());
            // The clone flags are used up by the first close, so they cannot influence a later
            // one.
            EXPECT_EQ(imp->cloneFlags(), 0);
        });

        // Not new any more: a style that forgot the table does not get it back.
        KtDbTableStyle *style = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(styleId, style, KtDb::kForWrite), Tavo::eOk);
        // The link is removed by hand from the style's side. If a later close attached the table
        // again, the last check of this pass would find it.
        ASSERT_EQ(style->removePersistentReactor(id), Tavo::eOk);
        ASSERT_EQ(style->close(), Tavo::eOk);
        // The empty body is intended: opening for write and closing is all that is needed to run a
        // second close.
        withTable(id, KtDb::kForWrite, [](KtDbTable *, KtDbTableImp *) {});
        EXPECT_FALSE(styleFollowedBy(styleId, id));
    }
}

// A block the new table built for itself during this open stays its block.
TEST_F(KtDbTableCloseTest, ANewTableKeepsTheBlockItBuiltItself)
{
    KtDbTable *table = newTable(2, 2);
    appendToModelSpace(table);
    // The block is built after the table joins model space and before its first close. The close
    // thus meets a new table that already has a block, as in the foreign case, but has to keep
    // this one.
    ASSERT_EQ(table->recomputeTableBlock(true), Tavo::eOk);
    const KtDbObjectId built = table->blockTableRecord();
    ASSERT_FALSE(built.isNull());
    ASSERT_EQ(table->close(), Tavo::eOk);
    EXPECT_EQ(table->blockTableRecord(), built);
}

TEST_F(KtDbTableCloseTest, ANewTableWithoutStyleTakesTheCurrentOne)
{
    const KtDbObjectId current = db->tablestyle();
    ASSERT_FALSE(current.isNull());
    // Built directly and not through newTable, because the table must have no style. The database
    // defaults leave the style null as well, which the assertion below confirms before the close
    // is tried.
    auto *table = new KtDbTable;
    table->setDatabaseDefaults(db.get());
    ASSERT_TRUE(table->tableStyle().isNull());
    const KtDbObjectId id = appendToModelSpace(table);
    ASSERT_EQ(table->close(), Tavo::eOk);
    withTable(id, KtDb::kForRead, [&](KtDbTable *opened, KtDbTableImp *imp) {
        EXPECT_EQ(opened->tableStyle(), current);
        // The table and its content each answer for the style, and the close has to bring both to
        // the current one.
        EXPECT_EQ(imp->getContentPtr()->tableStyleId(), current);
    });
    EXPECT_TRUE(styleFollowedBy(current, id));
}

// A close after a change asking for a new block rebuilds it, unless regeneration is suppressed,
// when that one close skips it and lifts the suppression.
TEST_F(KtDbTableCloseTest, ACloseAfterAChangeRebuildsUnlessSuppressedOnce)
{
    const KtDbObjectId id = closedTable(2, 2);
    KtDbObjectId recordId;
    withTable(id, KtDb::kForRead,
              [&](KtDbTable *opened, KtDbTableImp *) { recordId = opened->blockTableRecord(); });
    // Walks the table's block record and counts its entities. The iterator belongs to the caller
    // and is deleted here, and the record is closed so that the next table close can rewrite it.
    // EXPECT is needed because the lambda returns a value.
    const auto entityCount = [&]() {
        int count = 0;
        KtDbBlockTableRecord *record = nullptr;
        EXPECT_EQ(ktdbOpenObjectAs(recordId, record, KtDb::kForRead), Tavo::eOk);
        KtDbBlockTableRecordIterator *it = nullptr;
        EXPECT_EQ(record->newIterator(it), Tavo::eOk);
        for (; !it->done(); it->step())
            ++count;
        delete it;
        (void)record->close();
        return count;
    };
    // The count matches one entity for each cell edge: with 2 rows and 2 columns there are 3 * 2
    // horizontal and 3 * 2 vertical edges, 12 together.
    ASSERT_EQ(entityCount(), 12);

    // The content grows by a row without asking for a new block itself; the grip edit's flag
    // does.
    const auto growAndClose = [&](bool suppress) {
        // Each call adds one row, so the content goes from 2 to 3 rows in the suppressed call and
        // from 3 to 4 in the other. The rebuild is left to the close at the end of withTable.
        withTable(id, KtDb::kForWrite, [&](KtDbTable *opened, KtDbTableImp *imp) {
            ASSERT_EQ(imp->setSize(opened->numRows() + 1, 2), Tavo::eOk);
            imp->setTableFlagBit(0x01, true);
            imp->suppressRegenerateTable(suppress);
        });
    };
    growAndClose(true);
    // The content already has 3 rows here while the block still shows 2, as the suppressed close
    // left it alone.
    EXPECT_EQ(entityCount(), 12);
    withTable(id, KtDb::kForRead, [](KtDbTable *, KtDbTableImp *imp) {
        EXPECT_FALSE(imp->isRegenerateTableSuppressed());
    });
    growAndClose(false);
    // The rebuild catches up with both added rows: 4 rows and 2 columns give 5 * 2 horizontal and
    // 3 * 4 vertical edges, 22 together. A rebuild for one row would give 4 * 2 + 3 * 3 = 17.
    EXPECT_EQ(entityCount(), 22);
}

TEST_F(KtDbTableCloseTest, AnErasedTableLeavesItsStyle)
{
    const KtDbObjectId id = closedTable(2, 2);
    KtDbObjectId styleId;
    withTable(id, KtDb::kForWrite, [&](KtDbTable *opened, KtDbTableImp *) {
        styleId = opened->tableStyle();
        // The link is checked before erasing, so the negative result after the close cannot come
        // from a table that was never attached.
        EXPECT_TRUE(styleFollowedBy(styleId, id));
        ASSERT_EQ(opened->erase(true), Tavo::eOk);
    });
    EXPECT_FALSE(styleFollowedBy(styleId, id));
}

// ---- following the style ----------------------------------------------------------------------

// The title row's merge follows the title suppression the style notification finds: a row that
// comes back as a title is merged only while all its cells are empty.
TEST_F(KtDbTableCloseTest, AStyleChangeMergesABackTitleRowOnlyWhenEmpty)
{
    for (const bool filled : {false, true}) {
        SCOPED_TRACE(filled ? "a text in the first row" : "an empty first row");
        const KtDbObjectId id = closedTable(3, 3);
        KtDbObjectId styleId;
        withTable(id, KtDb::kForWrite, [&](KtDbTable *opened, KtDbTableImp *imp) {
            styleId = opened->tableStyle();
            // The first close may already have merged the title row. It is split here so that a
            // merge found later must come from the style notification.
            if (opened->isMergedCell(0, 0)) {
                ASSERT_EQ(opened->unmergeCells(0, 0, 0, 2), Tavo::eOk);
            }
            // The title state is set on the implementation object and not through
            // suppressTitleRow, so that the table remembers a suppressed title in bit 0x20 while
            // the title is no longer suppressed. The notification has to notice the difference.
            imp->setTableFlagBit(0x20, true);
            imp->setValue(3, KtTableVariant(KtVariant(short(0))));
            // The text goes into the second cell, so a check of the first cell alone would wrongly
            // take the row for empty.
            if (filled)
                imp->getCell(0, 1)->setText(L"abc");
        });
        announceStyleChange(styleId);
        withTable(id, KtDb::kForRead, [&](KtDbTable *opened, KtDbTableImp *imp) {
            EXPECT_FALSE(opened->isTitleSuppressed());
            EXPECT_EQ(opened->isMergedCell(0, 0), !filled);
            // Three bits are checked at once: of 0x20, 0x10 and 0x08 just 0x10 may be left. Bit
            // 0x20 is therefore cleared whether or not the row was merged.
            EXPECT_EQ(imp->tableFlagBits() & 0x38, 0x10);
        });
    }
}

// A title that the style now suppresses is split again; a style closed without its change bit
// leaves the table as it was.
TEST_F(KtDbTableCloseTest, AStyleChangeSplitsASuppressedTitleAndOtherClosesDoNothing)
{
    const KtDbObjectId id = closedTable(3, 3);
    KtDbObjectId styleId;
    withTable(id, KtDb::kForWrite, [&](KtDbTable *opened, KtDbTableImp *imp) {
        styleId = opened->tableStyle();
        ASSERT_EQ(opened->mergeCells(0, 0, 0, 2), Tavo::eOk);
        ASSERT_EQ(opened->suppressTitleRow(true), Tavo::eOk);
        // Cleared after the suppression, so the bit says the title is shown while the title is in
        // fact suppressed. This is the reverse of the state in the test before, and the merge made
        // above is still in place.
        imp->setTableFlagBit(0x20, false);
    });

    KtDbTableStyle *style = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(styleId, style, KtDb::kForWrite), Tavo::eOk);
    // Clears the one bit and keeps the others, so 0x0B would become 0x03. The style is still
    // opened for write and closed, which shows that a close without the bit does not reach the
    // table.
    ASSERT_EQ(style->setBitFlags(style->bitFlags() & ~0x08u), Tavo::eOk);
    ASSERT_EQ(style->close(), Tavo::eOk);
    withTable(id, KtDb::kForRead, [&](KtDbTable *opened, KtDbTableImp *imp) {
        EXPECT_TRUE(opened->isMergedCell(0, 0));
        EXPECT_EQ(imp->tableFlagBits() & 0x20, 0);
    });

    announceStyleChange(styleId);
    withTable(id, KtDb::kForRead, [&](KtDbTable *opened, KtDbTableImp *imp) {
        EXPECT_FALSE(opened->isMergedCell(0, 0));
        // Bit 0x20 must now be set and bit 0x08 clear. Bit 0x10 is outside the mask and is not
        // checked here.
        EXPECT_EQ(imp->tableFlagBits() & 0x28, 0x20);
    });
}

// ---- a new table's arrangement and the emptiness of legacy rows -------------------------------

TEST_F(KtDbTableCloseTest, ANewTableGetsItsTitleMergeAndRowStyles)
{
    // Each inner list gives the expected row styles from the top, and its length is also the row
    // count: first a table of a single title row, then one with title, header and data.
    const std::vector<std::vector<std::wstring>> expected = {{L"_TITLE"},
                                                             {L"_TITLE", L"_HEADER", L"_DATA"}};
    for (const auto &styles : expected) {
        const int rows = static_cast<int>(styles.size());
        KtDbTable *table = newTable(rows, 3);
        // The rows start out as data rows, so title and header can only come from the call below.
        // Column -1 addresses the row as a whole.
        for (int row = 0; row < rows; ++row)
            ASSERT_EQ(table->setCellStyle(row, -1, L"_DATA"), Tavo::eOk);
        KtDbTableImp::subCloseNewTable(table);
        for (int row = 0; row < rows; ++row)
            EXPECT_EQ(std::wstring(table->cellStyle(row, -1)), styles[row]) << row;
        // The last column is asked, which shows that the merge reaches across all three columns.
        EXPECT_TRUE(table->isMergedCell(0, 2));
        // The table was never added to a database, so the test still owns it and has to delete it.
        delete table;
    }

    // Content after the first cell keeps the row apart.
    KtDbTable *table = newTable(2, 3);
    ASSERT_EQ(table->setTextString(0, 2, L"kept"), Tavo::eOk);
    KtDbTableImp::subCloseNewTable(table);
    EXPECT_FALSE(table->isMergedCell(0, 0));
    delete table;
}

TEST_F(KtDbTableCloseTest, ALegacyRowIsEmptyUntilACellHoldsABlockFieldOrText)
{
    KtDbTable *table = newTable(2, 2);
    KtDbTableImp *imp = KtDbTableImp::of(table);
    EXPECT_TRUE(imp->isRowEmpty(0));
    // The table has two rows, so row 5 does not exist; it counts as empty and is not an error.
    EXPECT_TRUE(imp->isRowEmpty(5));
    EXPECT_FALSE(KtDbTableImp::isCellNotEmpty(nullptr));

    KtTableCell *cell = imp->getCell(1, 1);
    ASSERT_NE(cell, nullptr);
    // The cell type alone does not fill the row. It stays empty until the cell also has the id of
    // a block.
    cell->m_cellType = KtDb::kBlockCell;
    EXPECT_TRUE(imp->isRowEmpty(1));
    cell->m_objectId = newBlockRecord(L"Shown");
    EXPECT_FALSE(imp->isRowEmpty(1));

    cell = imp->getCell(0, 0);
    cell->setText(L"abc");
    EXPECT_FALSE(imp->isRowEmpty(0));
    // The text is still in the cell, but with an unknown type it is not looked at, so the row
    // counts as empty again.
    cell->m_cellType = KtDb::kUnknownCell;
    EXPECT_TRUE(imp->isRowEmpty(0));
    delete table;
}

// ---- audit, listing and the class id --------------------------------------------------------

TEST_F(KtDbTableCloseTest, AnAuditReplacesAnErasedStyleByTheCurrentOne)
{
    const KtDbObjectId id = closedTable(2, 2);
    KtDbObjectId styleId;
    withTable(id, KtDb::kForRead,
              [&](KtDbTable *opened, KtDbTableImp *) { styleId = opened->tableStyle(); });
    {
        CloseAuditInfo info;
        withTable(id, KtDb::kForRead, [&](KtDbTable *opened, KtDbTableImp *) {
            EXPECT_EQ(opened->audit(&info), Tavo::eOk);
        });
        EXPECT_TRUE(info.lines.empty());
    }
    KtDbTableStyle *style = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(styleId, style, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(style->erase(true), Tavo::eOk);
    ASSERT_EQ(style->close(), Tavo::eOk);

    {
        // A second reader keeps the table from being written: the error is found, not fixed.
        CloseAuditInfo info;
        info.setFixErrors(true);
        // The table is opened for read twice and audited through the inner open. The outer one is
        // still held, so the audit cannot turn its own open into a write.
        withTable(id, KtDb::kForRead, [&](KtDbTable *, KtDbTableImp *) {
            withTable(id, KtDb::kForRead, [&](KtDbTable *opened, KtDbTableImp *) {
                EXPECT_EQ(opened->audit(&info), Tavo::eLeftErrorsUnfixed);
            });
        });
        EXPECT_EQ(info.lines.size(), 1u);
        EXPECT_EQ(info.numErrors(), 1);
        EXPECT_EQ(info.numFixes(), 0);
        withTable(id, KtDb::kForRead, [&](KtDbTable *opened, KtDbTableImp *) {
            EXPECT_EQ(opened->tableStyle(), styleId);
        });
    }
    // Reporting has to come before fixing: the first pass leaves the erased style in place for the
    // second to find. In the other order the second pass would have nothing to report.
    for (const bool fix : {false, true}) {
        SCOPED_TRACE(fix ? "fixing" : "reporting");
        CloseAuditInfo info;
        info.setFixErrors(fix);
        withTable(id, KtDb::kForRead, [&](KtDbTable *opened, KtDbTableImp *) {
            EXPECT_EQ(opened->audit(&info), fix ? Tavo::eFixedAllErrors : Tavo::eLeftErrorsUnfixed);
        });
        ASSERT_EQ(info.lines.size(), 1u);
        // The finding names the old style by its handle in parentheses, even in the fixing pass
        // where the table has already moved on to another style.
        const std::wstring value =
                L"Table Style (" + std::wstring(ktdbGetObjectHNameI(styleId).kwszPtr()) + L")";
        EXPECT_EQ(info.lines[0][1], value);
        EXPECT_EQ(info.lines[0][2], L"Invalid");
        EXPECT_EQ(info.lines[0][3], L"Set to Default");
        EXPECT_EQ(info.numErrors(), 1);
        EXPECT_EQ(info.numFixes(), fix ? 1 : 0);
    }
    withTable(id, KtDb::kForRead, [&](KtDbTable *opened, KtDbTableImp *imp) {
        EXPECT_EQ(opened->tableStyle(), db->tablestyle());
        EXPECT_EQ(imp->getContentPtr()->tableStyleId(), db->tablestyle());
    });
}

TEST_F(KtDbTableCloseTest, ListingShowsPlaceSizesAndStyleName)
{
    // The host lives on the stack and is registered globally, so it has to be taken out again
    // before the test ends.
    CloseListHost host;
    (void)ktdbSetHostApplicationServices(&host);
    // The row and column counts differ, so a listing that swapped them would fail.
    const KtDbObjectId id = closedTable(3, 4);
    withTable(id, KtDb::kForRead, [](KtDbTable *opened, KtDbTableImp *) { opened->list(); });
    (void)ktdbSetHostApplicationServices(nullptr);
    std::size_t at = 0;
    for (const wchar_t *label :
         {L"Position:", L"Normal:", L"Horizontal Dir:", L"Number of columns:", L"4",
          L"Number of rows:", L"3", L"Table Style:", L"Style0"}) {
        // Each search starts where the last label was found, so the labels must appear in this
        // order and each number must follow its own label.
        const std::size_t found = host.shown.find(label, at);
        ASSERT_NE(found, std::wstring::npos) << label << "\n" << host.shown;
        at = found;
    }
}

TEST_F(KtDbTableCloseTest, TheClassIdIsTheTables)
{
    KtDbTable table;
    GUID id{};
    ASSERT_EQ(table.getClassID(&id), Tavo::eOk);
    EXPECT_EQ(id.Data1, 0x0A848CBDu);
    EXPECT_EQ(id.Data2, 0xAE9C);
    EXPECT_EQ(id.Data3, 0x4D45);
    EXPECT_EQ(id.Data4[7], 0xD2);
}

// ---- the content interface --------------------------------------------------------------------

TEST_F(KtDbTableCloseTest, SetSizeRefusesAZeroCountAndKeepsBothModelsTogether)
{
    KtDbTable *table = newTable(2, 3);
    KtDbTableImp *imp = KtDbTableImp::of(table);
    // A zero in either place is refused before anything changes. The four checks below would show
    // a model that had already taken the other, valid count.
    EXPECT_EQ(table->setSize(0, 3), Tavo::eInvalidInput);
    EXPECT_EQ(table->setSize(3, 0), Tavo::eInvalidInput);
    EXPECT_EQ(imp->legacyRowCount(), 2);
    EXPECT_EQ(imp->legacyColumnCount(), 3);
    EXPECT_EQ(imp->getContentPtr()->numRows(), 2);
    EXPECT_EQ(imp->getContentPtr()->numColumns(), 3);

    ASSERT_EQ(table->setSize(4, 5), Tavo::eOk);
    EXPECT_EQ(imp->legacyRowCount(), 4);
    EXPECT_EQ(imp->legacyColumnCount(), 5);
    EXPECT_EQ(table->numRows(), 4);
    EXPECT_EQ(table->numColumns(), 5);
    delete table;
}

TEST_F(KtDbTableCloseTest, ACellIsEmptyUntilAContentHoldsSomething)
{
    std::unique_ptr<KtDbTable> table(newTable(2, 2));
    KtDbTableContent *content = KtDbTableImp::of(table.get())->getContentPtr();
    EXPECT_TRUE(table->isEmpty(0, 0));

    ASSERT_GE(table->createContent(0, 1, 0), 0);
    // A content that exists but holds an empty text leaves the cell empty, so what counts is the
    // value and not the number of contents.
    ASSERT_EQ(content->setText(0, 1, 0, L""), Tavo::eOk);
    EXPECT_TRUE(table->isEmpty(0, 1));
    ASSERT_EQ(content->setText(0, 1, 0, L"x"), Tavo::eOk);
    EXPECT_FALSE(table->isEmpty(0, 1));

    ASSERT_GE(table->createContent(1, 0, 0), 0);
    ASSERT_EQ(content->setBlockTableRecordId(1, 0, 0, newBlockRecord(L"Cell")), Tavo::eOk);
    EXPECT_EQ(table->contentType(1, 0, 0), KtDb::kCellContentTypeBlock);
    EXPECT_FALSE(table->isEmpty(1, 0));
    // Setting a null block id empties the cell again, although its content has not been removed.
    ASSERT_EQ(content->setBlockTableRecordId(1, 0, 0, KtDbObjectId()), Tavo::eOk);
    EXPECT_TRUE(table->isEmpty(1, 0));
}

// What the content interface accepts without doing anything, and the few checks of its own.
TEST_F(KtDbTableCloseTest, TheContentInterfaceAnswersItsOwnWay)
{
    const KtDbObjectId id = closedTable(2, 2);
    withTable(id, KtDb::kForRead, [](KtDbTable *opened, KtDbTableImp *) {
        // Refused before the write assertion, which a table open for read would fail.
        EXPECT_EQ(opened->setCellStyle(0, 0, nullptr), Tavo::eInvalidInput);
        EXPECT_EQ(opened->updateDataLink(0, 0, KtDb::kUpdateDirectionSourceToData,
                                         KtDb::kUpdateOptionNone),
                  Tavo::eNotImplementedYet);
        EXPECT_EQ(
                opened->updateDataLink(KtDb::kUpdateDirectionDataToSource, KtDb::kUpdateOptionNone),
                Tavo::eNotImplementedYet);
        EXPECT_EQ(opened->getIterator(), nullptr);
        EXPECT_EQ(opened->getIterator(nullptr, 0), nullptr);
        // These values are arbitrary marks: the call reports success but leaves both arguments
        // untouched.
        double width = 7.0;
        double height = 8.0;
        EXPECT_EQ(opened->getIndicatorSize(width, height), Tavo::eOk);
        EXPECT_EQ(width, 7.0);
        EXPECT_EQ(height, 8.0);
        EXPECT_EQ(opened->getMergeRange(0, 0), KtCellRange());
    });
    withTable(id, KtDb::kForWrite, [](KtDbTable *opened, KtDbTableImp *) {
        // The marker is an address made to look like a template and is never dereferenced. It
        // shows that createTemplate reports success without writing to its output pointer.
        auto *marker = reinterpret_cast<KtDbTableTemplate *>(&opened);
        KtDbTableTemplate *made = marker;
        EXPECT_EQ(opened->createTemplate(made, 0), Tavo::eOk);
        EXPECT_EQ(made, marker);
        EXPECT_EQ(opened->fill(KtCellRange(0, 0, 0, 0), KtCellRange(1, 0, 1, 0), 0), Tavo::eOk);
        // The content refuses no rows at all; the table reports success as it always does.
        EXPECT_EQ(opened->insertRowsAndInherit(1, 0, 0), Tavo::eOk);
        EXPECT_EQ(opened->insertColumnsAndInherit(1, 0, 0), Tavo::eOk);
        EXPECT_EQ(opened->numRows(), 2);
        ASSERT_EQ(opened->insertRowsAndInherit(1, 0, 2), Tavo::eOk);
        EXPECT_EQ(opened->numRows(), 4);
        EXPECT_EQ(opened->setCellStyle(1, -1, L"_HEADER"), Tavo::eOk);
        EXPECT_EQ(std::wstring(opened->cellStyle(1, -1)), L"_HEADER");
        EXPECT_EQ(opened->setToolTip(0, 0, L"tip"), Tavo::eOk);
        EXPECT_STREQ(opened->getToolTip(0, 0).kwszPtr(), L"tip");
        ASSERT_EQ(opened->setRotation(0.5), Tavo::eOk);
        EXPECT_DOUBLE_EQ(opened->rotation(), 0.5);
    });
}

TEST_F(KtDbTableCloseTest, CopyingFromAnotherTableTakesItsContent)
{
    KtDbTable *source = newTable(2, 2);
    ASSERT_EQ(source->setTextString(1, 1, L"copied"), Tavo::eOk);
    KtDbTable *target = newTable(2, 2);
    const KtCellRange all(0, 0, 1, 1);
    KtCellRange result;
    ASSERT_EQ(target->copyFrom(source, 0, all, all, &result), Tavo::eOk);
    EXPECT_STREQ(KtDbTableImp::of(target)->getContentPtr()->getText(1, 1).kwszPtr(), L"copied");
    // The cast gives the null pointer a table type, so the call goes to the overload that takes a
    // table.
    EXPECT_EQ(target->copyFrom(static_cast<const KtDbTable *>(nullptr), 0, all, all, &result),
              Tavo::eInvalidInput);
    delete source;
    delete target;
}

TEST_F(KtDbTableCloseTest, ABlockRebuiltBeforeTheCloseLeavesTheLegacySizesFollowingTheContent)
{
    KtDbTable *table = newTable(2, 2, 3.0, 5.0);
    const KtDbObjectId id = appendToModelSpace(table);
    ASSERT_EQ(table->recomputeTableBlock(true), Tavo::eOk);
    ASSERT_EQ(table->close(), Tavo::eOk);

    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
    const KtDbTableImp *imp = KtDbTableImp::of(KtDbTable::cast(object));
    // The lengths are asserted first because index 1 is read below. Height and width were given as
    // 3.0 and 5.0, so mixing up the two lists would show.
    ASSERT_EQ(imp->legacyRowHeights().length(), 2);
    ASSERT_EQ(imp->legacyColumnWidths().length(), 2);
    EXPECT_DOUBLE_EQ(imp->legacyRowHeights()[1], 3.0);
    EXPECT_DOUBLE_EQ(imp->legacyColumnWidths()[1], 5.0);
    (void)object->close();
}
