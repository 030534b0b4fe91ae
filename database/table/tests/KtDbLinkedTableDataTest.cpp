// Linked data and the structure of linked table data: registration, name and description with
// their filing, size, rows, columns, merged ranges and copying.

#include "KtDbLinkedTableData.h"

#include "KtDbDatabase.h"
#include "KtDbDxfFiler.h"
#include "KtDbLinkedTableDataImp.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"
#include "PvDbDxfFilerStub.h"
#include "PvDbMemoryTestFiler.h"
#include "PvDbTestHost.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Gives the tests the implementation object behind the public table, so they can read fields and
// call merge directly. The static_cast checks nothing at run time, so the argument must really be
// a linked table.
KtDbLinkedTableDataImp *ltdStructImp(KtDbLinkedTableData &table)
{
    return static_cast<KtDbLinkedTableDataImp *>(KtDbSystemInternals::getImpObject(&table));
}

// A null pointer becomes an empty string, because building a std::wstring from null is undefined.
// Comparisons made through this helper therefore can't tell null from empty.
std::wstring ltdStructText(const wchar_t *text)
{
    return text ? text : L"";
}

/// A DXF filer that keeps the text groups written and hands them back on reading, stopping at
/// the next subclass marker as the file filers do.
class LtdStructDxfFiler : public PvDbDxfSinkFiler
{
public:
    LtdStructDxfFiler() : PvDbDxfSinkFiler(KtDb::kDwgAC1027) {}

    // Written groups are appended here in order. A test may also fill the list by hand before
    // reading; reading doesn't remove anything.
    std::vector<std::pair<short, std::wstring>> groups;

    Tavo::ErrorStatus writeString(short code, const wchar_t *text) override
    {
        groups.emplace_back(code, text ? text : L"");
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writeString(short code, const KtString &text) override
    {
        // Forwards to the pointer overload, so both kinds of text are recorded by the same code.
        return writeString(code, text.kwszPtr());
    }

    Tavo::ErrorStatus readResBuf(resbuf *rb) override
    {
        // The marker with code 100 is left in place, so that a later atSubclassData can still
        // match it. The end of the list gives the same status as a marker.
        if (m_next >= groups.size() || groups[m_next].first == 100)
            return Tavo::eEndOfObject;
        rb->restype = groups[m_next].first;
        // The buffer only lends the stored text, and the cast is there because rstring is not
        // const. The pointer holds while groups stays unchanged, and the reader must neither write
        // to it nor free it.
        rb->resval.rstring = const_cast<wchar_t *>(groups[m_next].second.c_str());
        ++m_next;
        return Tavo::eOk;
    }

    bool atSubclassData(const wchar_t *name) override
    {
        // Only the group at the current position is tested, with no search ahead. On a mismatch
        // the position stays put, so the same group can still be read or tried under another name.
        if (m_next < groups.size() && groups[m_next].first == 100
            && groups[m_next].second == name) {
            ++m_next;
            return true;
        }
        return false;
    }

    void rewind() { m_next = 0; }

private:
    size_t m_next = 0;
};

class KtDbLinkedTableDataTest : public ::testing::Test
{
protected:
    // Runs before each test, so both calls must bear being repeated in one process. The runtime
    // comes up before the classes are initialised, and the tests need those classes for desc() and
    // for making objects.
    void SetUp() override
    {
        pvDbTestStartRuntime();
        ktdbRxInitPredefinedClasses();
    }

    /// A table of rows × cols with one merged range.
    static std::unique_ptr<KtDbLinkedTableData> merged(int rows, int cols, const KtCellRange &range)
    {
        // Ranges are given as top row, left column, bottom row, right column, with both ends
        // included: (2, 0, 5, 1) covers rows 2 to 5 and columns 0 to 1.
        auto table = std::make_unique<KtDbLinkedTableData>();
        // EXPECT is used because an ASSERT macro returns without a value, which does not compile
        // in a function that returns a pointer.
        EXPECT_EQ(table->setSize(rows, cols), Tavo::eOk);
        ltdStructImp(*table)->merge(range);
        return table;
    }

    // The one merged range a case expects, or none where the edit removes it.
    static std::vector<KtCellRange> keptRanges(bool kept, const KtCellRange &expected)
    {
        // With kept false the expected range is ignored, so the {} in such a case is only a filler
        // and the comparison is against an empty list.
        return kept ? std::vector<KtCellRange>{expected} : std::vector<KtCellRange>{};
    }

    static std::vector<KtCellRange> ranges(KtDbLinkedTableData &table)
    {
        const KtArray<KtCellRange> &held = ltdStructImp(table)->m_mergedRanges;
        // Copies the list in its stored order, so comparisons with the result check the order of
        // the ranges as well as their values.
        return std::vector<KtCellRange>(held.begin(), held.end());
    }
};

} // namespace

TEST_F(KtDbLinkedTableDataTest, ClassesRegisterAsTheDrawingFormatNamesThem)
{
    struct Case
    {
        KtRxClass *cls;
        const wchar_t *name;
        const wchar_t *parent;
    };

    const Case cases[] = {
            {KtDbLinkedData::desc(), L"AcDbLinkedData", L"AcDbObject"},
            {KtDbLinkedTableData::desc(), L"AcDbLinkedTableData", L"AcDbLinkedData"},
    };
    for (const Case &c : cases) {
        // The trace shows the length of the name, 14 or 19, which is enough to tell the two cases
        // apart.
        SCOPED_TRACE(std::wstring(c.name).size());
        ASSERT_NE(c.cls, nullptr);
        EXPECT_EQ(std::wstring(c.cls->name()), c.name);
        // The assertions on the class and its parent stop the test before a null pointer is
        // followed.
        ASSERT_NE(c.cls->myParent(), nullptr);
        EXPECT_EQ(std::wstring(c.cls->myParent()->name()), c.parent);
        int version = 0;
        int release = 0;
        c.cls->getClassVersion(version, release);
        EXPECT_EQ(version, 27);
        EXPECT_EQ(release, 25);
        EXPECT_EQ(c.cls->proxyFlags(), 1152);
        EXPECT_EQ(ltdStructText(c.cls->dxfName()), L"");
        // create() hands over a new object, which the unique_ptr frees. The class is compared by
        // descriptor pointer, so an object of a parent class would not pass.
        std::unique_ptr<KtRxObject> made(c.cls->create());
        EXPECT_TRUE(made && made->isA() == c.cls);
    }
    EXPECT_EQ(KtDbLinkedData::rxInit(), KtDbLinkedData::desc());
    EXPECT_EQ(KtDbLinkedTableData::rxInit(nullptr), KtDbLinkedTableData::desc());
}

TEST_F(KtDbLinkedTableDataTest, LinkedDataKeepsItsTextsAndOnlyTheTableClears)
{
    KtDbLinkedData plain;
    EXPECT_EQ(plain.setName(L"n"), Tavo::eOk);
    EXPECT_EQ(plain.setDescription(L"d"), Tavo::eOk);
    // The base class refuses to clear and leaves both texts as they were; the table below
    // overrides this with a clear that works.
    EXPECT_EQ(plain.clear(), Tavo::eNotImplementedYet);
    EXPECT_EQ(ltdStructText(plain.name()), L"n");
    EXPECT_EQ(ltdStructText(plain.description()), L"d");
    EXPECT_FALSE(plain.isEmpty());

    KtDbLinkedTableData table;
    EXPECT_FALSE(table.isEmpty());
    (void)table.setName(L"n");
    (void)table.setDescription(L"d");
    (void)table.setSize(2, 2);
    ltdStructImp(table)->merge(KtCellRange(0, 0, 1, 1));
    // Clearing takes the rows, columns, merged ranges and the name, but the description stays.
    EXPECT_EQ(table.clear(), Tavo::eOk);
    EXPECT_EQ(table.numRows(), 0);
    // The column records are counted directly because numColumns() answers 0 for a table without
    // rows even when records remain, as the appending test shows.
    EXPECT_EQ(ltdStructImp(table)->m_columns.length(), 0);
    EXPECT_TRUE(ltdStructImp(table)->m_mergedRanges.isEmpty());
    EXPECT_EQ(ltdStructText(table.name()), L"");
    EXPECT_EQ(ltdStructText(table.description()), L"d");
    // isEmpty() is false for a new table and still false with no rows left, so it can't be used to
    // ask whether the table has content.
    EXPECT_FALSE(table.isEmpty());
}

TEST_F(KtDbLinkedTableDataTest, LinkedDataFilesNameAndDescription)
{
    for (const wchar_t *name : {L"Table 1", L""}) {
        SCOPED_TRACE(std::wstring(name).size());
        KtDbLinkedData source;
        (void)source.setName(name);
        (void)source.setDescription(L"from the sheet \u00e9");
        PvDbMemoryTestFiler filer;
        ASSERT_EQ(source.dwgOutFields(&filer), Tavo::eOk);
        filer.rewindForRead();
        // The object read into starts with another name, so the case with the empty name proves
        // that an empty text replaces the old one instead of being skipped.
        KtDbLinkedData back;
        (void)back.setName(L"old");
        ASSERT_EQ(back.dwgInFields(&filer), Tavo::eOk);
        EXPECT_EQ(ltdStructText(back.name()), name);
        EXPECT_EQ(ltdStructText(back.description()), L"from the sheet \u00e9");
    }

    // The common groups are written only for an object of a database.
    KtDbDatabase db(false, true);
    // Once added, the object is ended with close() and not with delete. The setters and the filing
    // have to run before that, while it is still open.
    auto *source = new KtDbLinkedData;
    ASSERT_EQ(db.addKtDbObject(source), Tavo::eOk);
    (void)source->setName(L"n");
    (void)source->setDescription(L"d");
    LtdStructDxfFiler dxf;
    ASSERT_EQ(source->dxfOutFields(&dxf), Tavo::eOk);
    ASSERT_EQ(source->close(), Tavo::eOk);
    // Guards the step back of three from the end on the next line. Only the last three groups are
    // compared, so the number of common groups before them is left open.
    ASSERT_GE(dxf.groups.size(), 3u);
    const std::vector<std::pair<short, std::wstring>> tail(dxf.groups.end() - 3, dxf.groups.end());
    const std::vector<std::pair<short, std::wstring>> expected = {
            {100, L"AcDbLinkedData"}, {1, L"n"}, {300, L"d"}};
    EXPECT_EQ(tail, expected);

    // Groups before the marker belong to no subclass of this class.
    LtdStructDxfFiler in;
    // Groups are taken by code and not by position: code 2 is passed over, and 300 may come before
    // 1.
    in.groups = {{100, L"AcDbLinkedData"}, {2, L"skipped"}, {300, L"desc"}, {1, L"name"}};
    KtDbLinkedData back;
    ASSERT_EQ(back.dxfInFields(&in), Tavo::eOk);
    EXPECT_EQ(ltdStructText(back.name()), L"name");
    EXPECT_EQ(ltdStructText(back.description()), L"desc");

    // The first group has code 1, so no marker matches at the start. Reading still answers eOk,
    // but neither text is touched: the name stays as set and the description stays empty.
    LtdStructDxfFiler unmarked;
    unmarked.groups = {{1, L"name"}, {300, L"desc"}};
    KtDbLinkedData kept;
    (void)kept.setName(L"kept");
    EXPECT_EQ(kept.dxfInFields(&unmarked), Tavo::eOk);
    EXPECT_EQ(ltdStructText(kept.name()), L"kept");
    EXPECT_EQ(ltdStructText(kept.description()), L"");
}

TEST_F(KtDbLinkedTableDataTest, SetSizeMakesRecordsOfTheirKindAndDropsMergesOnlyWhenShrinking)
{
    KtDbLinkedTableData table;
    ASSERT_EQ(table.setSize(3, 4), Tavo::eOk);
    // Fetched once and used across the later setSize calls, which relies on resizing changing this
    // object in place.
    KtDbLinkedTableDataImp *imp = ltdStructImp(table);
    ASSERT_EQ(table.numRows(), 3);
    ASSERT_EQ(table.numColumns(), 4);
    ASSERT_EQ(imp->m_columns.length(), 4);
    for (const KtDbColumnData &column : imp->m_columns) {
        // New columns start with width 1.0 and format kind 3, new rows with height 0.0 and format
        // kind 2. The copy test uses the width and height defaults to show that nothing was
        // copied.
        EXPECT_EQ(column.m_width, 1.0);
        EXPECT_EQ(column.m_format.m_kind, 3);
    }
    for (const KtDbRowData &row : imp->m_rows) {
        EXPECT_EQ(row.m_cells.length(), 4);
        EXPECT_EQ(row.m_height, 0.0);
        EXPECT_EQ(row.m_format.m_kind, 2);
    }

    imp->merge(KtCellRange(0, 0, 1, 1));
    ASSERT_EQ(table.setSize(3, 5), Tavo::eOk);
    EXPECT_EQ(imp->m_mergedRanges.length(), 1);
    EXPECT_EQ(table.numColumns(), 5);
    // The range covers rows 0 and 1 and would still fit into two rows, yet it goes: shrinking
    // drops the whole list and does not clip or filter it.
    ASSERT_EQ(table.setSize(2, 5), Tavo::eOk);
    EXPECT_TRUE(imp->m_mergedRanges.isEmpty());

    // Shrinking and growing again gives default cells, not the ones dropped.
    (void)table.setToolTip(1, 4, L"tip");
    // Column 4, which holds the tool tip, is dropped here, so the column 4 made by the next call
    // must come up blank.
    ASSERT_EQ(table.setSize(2, 3), Tavo::eOk);
    ASSERT_EQ(table.setSize(2, 5), Tavo::eOk);
    EXPECT_EQ(std::wstring(table.getToolTip(1, 4).kwszPtr()), L"");
}

TEST_F(KtDbLinkedTableDataTest, AppendingAndInsertingAnswerTheFirstNewIndex)
{
    KtDbLinkedTableData empty;
    // Without rows, the two column records are stored but numColumns() still reports 0. The answer
    // is the index of the first new record.
    EXPECT_EQ(empty.appendColumn(2), 0);
    EXPECT_EQ(empty.numColumns(), 0);
    EXPECT_EQ(ltdStructImp(empty)->m_columns.length(), 2);

    KtDbLinkedTableData table;
    (void)table.setSize(2, 2);
    // A count of zero changes nothing, but the answers differ: -1 for rows and 0 for columns. A 0
    // from a column call is therefore also what a real insertion at the front would answer.
    EXPECT_EQ(table.appendRow(0), -1);
    EXPECT_EQ(table.insertRow(1, 0), -1);
    EXPECT_EQ(table.appendColumn(0), 0);
    EXPECT_EQ(table.insertColumn(1, 0), 0);
    EXPECT_EQ(table.numRows(), 2);
    EXPECT_EQ(table.numColumns(), 2);

    // An index of -1 means the end: two rows become four and the first new one is 2. An index past
    // the end, such as 9 with four rows, is also taken as the end and answers 4.
    EXPECT_EQ(table.insertRow(-1, 2), 2);
    EXPECT_EQ(table.numRows(), 4);
    EXPECT_EQ(table.insertRow(9, 1), 4);
    EXPECT_EQ(table.appendColumn(1), 2);
    EXPECT_EQ(table.insertColumn(-1, 1), 3);
    EXPECT_EQ(table.numColumns(), 4);
    // Adding columns must lengthen the cells of each existing row, and rows added earlier must
    // match too, or rows and column records would disagree.
    for (const KtDbRowData &row : ltdStructImp(table)->m_rows) {
        EXPECT_EQ(row.m_cells.length(), 4);
        EXPECT_EQ(row.m_format.m_kind, 2);
    }

    // Inserted records take the place given and push the old ones on.
    (void)table.setColumnName(1, L"B");
    (void)table.setToolTip(1, 1, L"old");
    // Two columns put in at 1 move the old column 1 to 3. The row inserted below then moves the
    // old row 1 to 2, so the tool tip set at (1, 1) is found at (2, 3).
    EXPECT_EQ(table.insertColumn(1, 2), 1);
    EXPECT_EQ(std::wstring(table.getColumnName(3).kwszPtr()), L"B");
    EXPECT_EQ(ltdStructImp(table)->m_columns[1].m_format.m_kind, 3);
    EXPECT_EQ(table.insertRow(1, 1), 1);
    EXPECT_EQ(std::wstring(table.getToolTip(2, 3).kwszPtr()), L"old");
    EXPECT_EQ(table.numColumns(), 6);
}

TEST_F(KtDbLinkedTableDataTest, DeletingRefusesBadIndicesAndNeverEmptiesTheTable)
{
    KtDbLinkedTableData table;
    (void)table.setSize(5, 4);
    // Deleting all five rows is refused, as are the indices -1 and 5, since valid rows are 0 to 4.
    // None of the refused calls changes the table.
    EXPECT_EQ(table.deleteRow(0, table.numRows()), Tavo::eInvalidInput);
    EXPECT_EQ(table.deleteRow(-1, 1), Tavo::eInvalidInput);
    EXPECT_EQ(table.deleteRow(5, 1), Tavo::eInvalidInput);
    EXPECT_EQ(table.numRows(), 5);
    EXPECT_EQ(table.deleteRow(2, 0), Tavo::eOk);
    EXPECT_EQ(table.numRows(), 5);
    // A row count that runs past the end is cut to what is there: rows 1 to 4 go and row 0
    // remains.
    EXPECT_EQ(table.deleteRow(1, 1000), Tavo::eOk);
    EXPECT_EQ(table.numRows(), 1);

    // Column counts are not cut as row counts are: 2 + 3 passes the four columns, so the call is
    // refused. Index 4 is refused even with a count of zero.
    EXPECT_EQ(table.deleteColumn(2, 3), Tavo::eInvalidInput);
    EXPECT_EQ(table.deleteColumn(4, 0), Tavo::eInvalidInput);
    EXPECT_EQ(table.numColumns(), 4);
    (void)table.setColumnName(3, L"D");
    EXPECT_EQ(table.deleteColumn(1, 2), Tavo::eOk);
    EXPECT_EQ(std::wstring(table.getColumnName(1).kwszPtr()), L"D");
    // Unlike the rows, the columns may all be deleted. The row itself stays, with no cells in it.
    EXPECT_EQ(table.deleteColumn(0, 2), Tavo::eOk);
    EXPECT_EQ(table.numColumns(), 0);
    EXPECT_EQ(table.numRows(), 1);
}

TEST_F(KtDbLinkedTableDataTest, MergedRowsFollowDeletedRows)
{
    struct Case
    {
        const char *name;
        int row;
        int count;
        bool kept;
        KtCellRange expected;
    };

    // The range starts as rows 2 to 5. It loses the deleted rows inside it and moves up by those
    // deleted above it. For "from above to inside", rows 1 to 3 go, rows 4 and 5 survive, and they
    // become rows 1 and 2.
    const Case cases[] = {
            {"inside", 3, 1, true, {2, 0, 4, 1}},
            {"over the top", 1, 2, true, {1, 0, 3, 1}},
            {"the whole range", 2, 4, false, {}},
            {"over the bottom", 4, 3, true, {2, 0, 3, 1}},
            {"from above to inside", 1, 3, true, {1, 0, 2, 1}},
            {"below", 7, 2, true, {2, 0, 5, 1}},
            {"above", 0, 2, true, {0, 0, 3, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto table = merged(10, 3, KtCellRange(2, 0, 5, 1));
        ASSERT_EQ(table->deleteRow(c.row, c.count), Tavo::eOk);
        EXPECT_EQ(ranges(*table), keptRanges(c.kept, c.expected));
    }
}

TEST_F(KtDbLinkedTableDataTest, MergedColumnsFollowInsertedAndDeletedColumns)
{
    struct Case
    {
        const char *name;
        bool insert;
        int col;
        int count;
        bool kept;
        KtCellRange expected;
    };

    // The range starts as columns 3 to 5. Inserting at 3 or before moves it, at 4 or 5 widens it,
    // and at 6 or later leaves it. Deleting columns 2 and 3 leaves the old 4 and 5, which become 2
    // and 3.
    const Case cases[] = {
            {"insert inside widens", true, 4, 2, true, {0, 3, 1, 7}},
            {"insert at the left edge moves", true, 3, 2, true, {0, 5, 1, 7}},
            {"insert right of it leaves it", true, 6, 1, true, {0, 3, 1, 5}},
            {"insert two in widens", true, 5, 1, true, {0, 3, 1, 6}},
            {"delete inside shrinks", false, 4, 1, true, {0, 3, 1, 4}},
            {"delete over the left edge", false, 2, 2, true, {0, 2, 1, 3}},
            {"delete the whole range", false, 3, 3, false, {}},
            {"delete left of it moves", false, 0, 2, true, {0, 1, 1, 3}},
            {"delete over the right edge", false, 5, 2, true, {0, 3, 1, 4}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto table = merged(3, 8, KtCellRange(0, 3, 1, 5));
        if (c.insert)
            EXPECT_EQ(table->insertColumn(c.col, c.count), c.col);
        else
            ASSERT_EQ(table->deleteColumn(c.col, c.count), Tavo::eOk);
        EXPECT_EQ(ranges(*table), keptRanges(c.kept, c.expected));
    }
}

TEST_F(KtDbLinkedTableDataTest, MergedRowsFollowInsertedRows)
{
    struct Case
    {
        const char *name;
        int row;
        KtCellRange expected;
    };

    // Two rows go in each time. At row 3 the range 2 to 5 grows to 2 to 7; at row 2, its own top,
    // it moves whole to 4 to 7.
    const Case cases[] = {
            {"inside widens", 3, {2, 0, 7, 1}},
            {"at the top moves", 2, {4, 0, 7, 1}},
            {"below leaves it", 6, {2, 0, 5, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto table = merged(10, 2, KtCellRange(2, 0, 5, 1));
        EXPECT_EQ(table->insertRow(c.row, 2), c.row);
        const std::vector<KtCellRange> now = ranges(*table);
        // Stops the case before now[0] is read from an empty list.
        ASSERT_EQ(now.size(), 1u);
        EXPECT_EQ(now[0], c.expected);
    }
}

TEST_F(KtDbLinkedTableDataTest, InsertionPutsTheRangesItChangesAtTheEndOfTheList)
{
    struct Case
    {
        const char *name;
        bool columns;
        int at;
        std::vector<KtCellRange> expected;
    };

    // Four ranges of a 6 × 6 table, listed from the bottom right to the top left.
    const std::vector<KtCellRange> start = {{4, 4, 5, 5}, {4, 0, 5, 1}, {0, 4, 1, 5}, {0, 0, 1, 1}};
    const Case cases[] = {
            // Widened ones first (top row down), then moved ones (right to left, bottom up).
            {"columns", true, 1, {{0, 0, 1, 2}, {4, 0, 5, 2}, {4, 5, 5, 6}, {0, 5, 1, 6}}},
            {"rows", false, 4, {{0, 4, 1, 5}, {0, 0, 1, 1}, {5, 4, 6, 5}, {5, 0, 6, 1}}},
            {"moved only", true, 3, {{4, 0, 5, 1}, {0, 0, 1, 1}, {4, 5, 5, 6}, {0, 5, 1, 6}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto table = std::make_unique<KtDbLinkedTableData>();
        ASSERT_EQ(table->setSize(6, 6), Tavo::eOk);
        // The ranges don't overlap, and merging them one by one gives the list its starting order,
        // on which the expected results depend.
        for (const KtCellRange &range : start)
            ltdStructImp(*table)->merge(range);
        if (c.columns)
            EXPECT_EQ(table->insertColumn(c.at, 1), c.at);
        else
            EXPECT_EQ(table->insertRow(c.at, 1), c.at);
        // Untouched ranges keep their old order at the front. In "rows", the two ranges at the top
        // stay first, and the two starting at row 4 follow, moved to row 5, the right one before
        // the left.
        EXPECT_EQ(ranges(*table), c.expected);
    }
}

TEST_F(KtDbLinkedTableDataTest, MergeLookupsAndUnmerge)
{
    auto table = merged(4, 4, KtCellRange(1, 1, 2, 2));
    KtDbLinkedTableDataImp *imp = ltdStructImp(*table);
    imp->merge(KtCellRange(0, 0, 0, 0));
    EXPECT_TRUE(imp->isMerged(2, 2));
    EXPECT_FALSE(imp->isMerged(3, 3));
    EXPECT_EQ(imp->getMergeRange(2, 1), KtCellRange(1, 1, 2, 2));
    // (0, 0, 0, 0) is the answer for a cell in no range, but also for cell (0, 0) in its own
    // one-cell range below. The result alone does not tell these apart.
    EXPECT_EQ(imp->getMergeRange(3, 3), KtCellRange(0, 0, 0, 0));
    EXPECT_EQ(imp->getMergeRange(0, 0), KtCellRange(0, 0, 0, 0));

    // Same top, bottom and left with a right at least the given one.
    imp->merge(KtCellRange(1, 1, 2, 3));
    imp->merge(KtCellRange(1, 1, 2, 1));
    // Of the ranges starting at (1, 1), those with right column 2 and 3 are removed and the one
    // with right column 1 stays.
    imp->unmerge(KtCellRange(1, 1, 2, 2));
    const std::vector<KtCellRange> expected = {KtCellRange(0, 0, 0, 0), KtCellRange(1, 1, 2, 1)};
    EXPECT_EQ(ranges(*table), expected);
}

TEST_F(KtDbLinkedTableDataTest, CopyFromCopiesCellsRowsAndMergesOnlyWhenTheyFit)
{
    KtDbLinkedTableData source;
    (void)source.setSize(3, 3);
    (void)source.setText(1, 1, L"x");
    (void)source.setToolTip(1, 2, L"tip");
    ltdStructImp(source)->m_rows[1].m_height = 7.0;
    ltdStructImp(source)->m_rows[1].m_cellStyleId = 5;
    ltdStructImp(source)->m_columns[2].m_width = 3.0;
    ltdStructImp(source)->m_tableFormat.m_kind = 9;
    ltdStructImp(source)->merge(KtCellRange(1, 1, 2, 2));
    // Anchored outside the copied range: not copied.
    ltdStructImp(source)->merge(KtCellRange(0, 0, 1, 0));

    KtDbLinkedTableData small;
    (void)small.setSize(2, 2);
    // The 3 × 3 range does not fit into 2 × 2, so nothing is copied, not even cell (1, 1), which
    // has a place in the target. The status is still eOk, so it does not show whether anything was
    // copied.
    EXPECT_EQ(small.copyFrom(&source, 0, KtCellRange(0, 0, 2, 2), KtCellRange(0, 0, 0, 0), nullptr),
              Tavo::eOk);
    EXPECT_EQ(std::wstring(small.getText(1, 1).kwszPtr()), L"");
    EXPECT_TRUE(ltdStructImp(small)->m_mergedRanges.isEmpty());

    KtDbLinkedTableData target;
    (void)target.setSize(4, 4);
    ltdStructImp(target)->merge(KtCellRange(2, 2, 3, 3));
    const KtCellRange from(1, 1, 2, 2);
    // Only the top left cell matters here: a single cell is given, yet 2 × 2 cells are written.
    // Source rows move down by one and columns stay, so (1, 1) lands at (2, 1) and (1, 2) at (2,
    // 2).
    const KtCellRange to(2, 1, 2, 1);
    ASSERT_EQ(target.copyFrom(&source, 0x1000000 | 0x2000000 | 0x8000000, from, to, nullptr),
              Tavo::eOk);
    EXPECT_EQ(std::wstring(target.getText(2, 1).kwszPtr()), L"x");
    EXPECT_EQ(std::wstring(target.getToolTip(2, 2).kwszPtr()), L"tip");
    KtDbLinkedTableDataImp *imp = ltdStructImp(target);
    // Row 2 takes its height and style from source row 1, while column 2 takes its width from
    // source column 2, following the same shift.
    EXPECT_EQ(imp->m_rows[2].m_height, 7.0);
    EXPECT_EQ(imp->m_rows[2].m_cellStyleId, 5);
    EXPECT_EQ(imp->m_columns[2].m_width, 3.0);
    EXPECT_EQ(imp->m_tableFormat.m_kind, 9);
    // The copied merge replaces the one it overlaps.
    const std::vector<KtCellRange> expected = {KtCellRange(2, 1, 3, 2)};
    EXPECT_EQ(ranges(target), expected);

    KtDbLinkedTableData plain;
    (void)plain.setSize(4, 4);
    // With this option value and the same ranges, the row height and column width keep their
    // defaults and no merged range comes over.
    ASSERT_EQ(plain.copyFrom(&source, 0x10000, from, to, nullptr), Tavo::eOk);
    EXPECT_EQ(ltdStructImp(plain)->m_rows[2].m_height, 0.0);
    EXPECT_EQ(ltdStructImp(plain)->m_columns[2].m_width, 1.0);
    EXPECT_TRUE(ltdStructImp(plain)->m_mergedRanges.isEmpty());

    // The whole table, onto itself shifted: what is read is the table before the copy.
    KtDbLinkedTableData self;
    (void)self.setSize(3, 1);
    (void)self.setText(0, 0, L"a");
    (void)self.setText(1, 0, L"b");
    // Rows 0 and 1 go to rows 1 and 2. Copying in place from the top would overwrite "b" before it
    // was read and leave "a" in row 2 as well.
    ASSERT_EQ(self.copyFrom(&self, 0, KtCellRange(0, 0, 1, 0), KtCellRange(1, 0, 1, 0), nullptr),
              Tavo::eOk);
    EXPECT_EQ(std::wstring(self.getText(1, 0).kwszPtr()), L"a");
    EXPECT_EQ(std::wstring(self.getText(2, 0).kwszPtr()), L"b");

    KtDbLinkedTableData whole;
    (void)whole.setSize(3, 3);
    ASSERT_EQ(whole.copyFrom(&source, 0), Tavo::eOk);
    EXPECT_EQ(std::wstring(whole.getText(1, 1).kwszPtr()), L"x");
    // Copying the whole table brings both source ranges, including the one at (0, 0) that the
    // partial copy left out.
    EXPECT_EQ(ranges(whole).size(), 2u);
}
