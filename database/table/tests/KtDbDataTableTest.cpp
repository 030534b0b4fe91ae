// Data tables: their cells and columns, row and column edits, and their DWG and DXF forms.

#include "KtDbDataTable.h"

#include "KtDbDataTableImp.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbSystemInternals.h"
#include "PvDbDataTableFuzzDriver.h"
#include "PvDbDxfCorpusWalk.h"
#include "PvDbTableFileTestSupport.h"
#include "PvEntityTestSupport.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

KtDbDataTableImp *dataTableImp(KtDbDataTable &table)
{
    return static_cast<KtDbDataTableImp *>(KtDbSystemInternals::getImpObject(&table));
}

class KtDbDataTableTest : public PvEntityDatabaseTest
{
protected:
    KtDbDataTableTest() : PvEntityDatabaseTest(true) {}

    /// The id of the named objects dictionary: an object that really is in the database.
    KtDbObjectId someId() const { return db->namedObjectsDictionaryId(); }
};

KtDbDataCellArray dataTableRow(std::initializer_list<int> values)
{
    KtDbDataCellArray cells;
    for (const int value : values)
        cells.append(KtDbDataCell(value));
    return cells;
}

/// A table of every filed type: one column per type 1-11 and a column of type 0, two rows.
void fillEveryType(KtDbDataTable &table, const KtDbObjectId &id)
{
    (void)table.setTableName(L"every type");
    const KtDbDataCell rows[2][12] = {
            {KtDbDataCell(7), KtDbDataCell(2.5), KtDbDataCell(L"first"),
             KtDbDataCell(KtGePoint3d(1, 2, 3)), KtDbDataCell(id),
             KtDbDataCell(KtDbHardOwnershipId(id)), KtDbDataCell(KtDbSoftOwnershipId(id)),
             KtDbDataCell(KtDbHardPointerId(id)), KtDbDataCell(KtDbSoftPointerId(id)),
             KtDbDataCell(true), KtDbDataCell(KtGeVector3d(0, 0, 1)), KtDbDataCell()},
            {KtDbDataCell(-8), KtDbDataCell(-0.125), KtDbDataCell(L"second"),
             KtDbDataCell(KtGePoint3d(-4, 5, 6)), KtDbDataCell(KtDbObjectId()),
             KtDbDataCell(KtDbHardOwnershipId()), KtDbDataCell(KtDbSoftOwnershipId()),
             KtDbDataCell(KtDbHardPointerId(id)), KtDbDataCell(KtDbSoftPointerId()),
             KtDbDataCell(false), KtDbDataCell(KtGeVector3d(1, 0, 0)), KtDbDataCell()}};
    for (int c = 0; c < 12; ++c)
        (void)table.appendColumn(static_cast<KtDbDataCell::CellType>((c + 1) % 12),
                                 (L"c" + std::to_wstring(c)).c_str());
    for (const auto &row : rows) {
        KtDbDataCellArray cells;
        for (const KtDbDataCell &cell : row)
            cells.append(cell);
        (void)table.appendRow(cells);
    }
}

/// dxf: DXF files no cells for a column of type 0, so it comes back without them.
void expectSameTable(const KtDbDataTable &read, const KtDbDataTable &written, bool dxf = false)
{
    ASSERT_EQ(read.numColumns(), written.numColumns());
    ASSERT_EQ(read.numRows(), written.numRows());
    EXPECT_STREQ(read.tableName(), written.tableName());
    for (std::uint32_t c = 0; c < written.numColumns(); ++c) {
        SCOPED_TRACE(c);
        const KtDbDataColumn *a = nullptr;
        const KtDbDataColumn *b = nullptr;
        (void)read.getColumnAt(c, a);
        (void)written.getColumnAt(c, b);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->columnType(), b->columnType());
        EXPECT_STREQ(a->columnName(), b->columnName());
        // A column of type 0 files no cells: DWG gives it back with empty ones.
        if (b->columnType() == KtDbDataCell::kUnknown) {
            EXPECT_EQ(a->numCells(), dxf ? 0u : written.numRows());
            continue;
        }
        for (std::uint32_t r = 0; r < written.numRows(); ++r) {
            KtDbDataCell x, y;
            EXPECT_EQ(read.getCellAt(r, c, x), Tavo::eOk);
            EXPECT_EQ(written.getCellAt(r, c, y), Tavo::eOk);
            EXPECT_TRUE(x == y) << "row " << r;
        }
    }
}

} // namespace

// ---- cells and columns -----------------------------------------------------------------------

TEST(KtDbDataCell, ValuesKeepTheirTypesAndCompareByTypeAndValue)
{
    const KtDbDataCell vector(KtGeVector3d(1, 2, 3));
    const KtDbDataCell point(KtGePoint3d(1, 2, 3));
    EXPECT_EQ(vector.type(), KtDbDataCell::kVector);
    EXPECT_EQ(point.type(), KtDbDataCell::kPoint);
    EXPECT_EQ(static_cast<KtGePoint3d>(vector), KtGePoint3d(1, 2, 3));
    EXPECT_EQ(static_cast<KtGeVector3d>(vector), KtGeVector3d(1, 2, 3));
    EXPECT_TRUE(vector != point);
    // The variant's tolerance for doubles.
    EXPECT_TRUE(KtDbDataCell(1.0) == KtDbDataCell(1.0 + 1e-11));
    EXPECT_FALSE(KtDbDataCell(1.0) == KtDbDataCell(1.1));
    EXPECT_FALSE(KtDbDataCell(1) == KtDbDataCell(true));

    KtDbDataCell cell(L"text");
    EXPECT_STREQ(static_cast<const wchar_t *>(cell), L"text");
    const KtDbDataCell copy(cell);
    EXPECT_EQ(copy.type(), KtDbDataCell::kCharPtr);
    EXPECT_STREQ(static_cast<const wchar_t *>(copy), L"text");
    cell = 42;
    EXPECT_EQ(cell.type(), KtDbDataCell::kInteger);
    EXPECT_EQ(static_cast<int>(cell), 42);
    // init empties the type only; an empty cell copies as an empty cell.
    cell.init();
    EXPECT_EQ(cell.type(), KtDbDataCell::kUnknown);
    KtDbDataCell other(2.0);
    other = cell;
    EXPECT_EQ(other.type(), KtDbDataCell::kUnknown);
    cell = cell;
    EXPECT_EQ(cell.type(), KtDbDataCell::kUnknown);
}

TEST(KtDbDataColumn, LengthsAndCellEdits)
{
    KtDbDataColumn column(KtDbDataCell::kInteger, L"n");
    (void)column.appendCell(KtDbDataCell(1));
    (void)column.appendCell(KtDbDataCell(2));
    EXPECT_EQ(column.setPhysicalLength(5), Tavo::eOk);
    EXPECT_EQ(column.numCells(), 5u);
    EXPECT_EQ(column.physicalLength(), 5u);
    KtDbDataCell cell;
    for (std::uint32_t i = 2; i < 5; ++i) {
        EXPECT_EQ(column.getCellAt(i, cell), Tavo::eOk);
        EXPECT_EQ(cell.type(), KtDbDataCell::kUnknown);
    }
    EXPECT_EQ(column.setPhysicalLength(3), Tavo::eOk);
    EXPECT_EQ(column.numCells(), 5u);

    // Past the end: reading answers eNotApplicable and leaves the cell, inserting and removing
    // answer eInvalidInput, writing is ignored.
    cell = 99;
    EXPECT_EQ(column.getCellAt(5, cell), Tavo::eNotApplicable);
    EXPECT_EQ(static_cast<int>(cell), 99);
    EXPECT_EQ(column.insertCellAt(5, cell), Tavo::eInvalidInput);
    EXPECT_EQ(column.removeCellAt(5), Tavo::eInvalidInput);
    EXPECT_EQ(column.setCellAt(5, cell), Tavo::eOk);
    EXPECT_EQ(column.numCells(), 5u);

    EXPECT_EQ(column.insertCellAt(0, KtDbDataCell(0)), Tavo::eOk);
    EXPECT_EQ(column.removeCellAt(5), Tavo::eOk);
    EXPECT_EQ(column.numCells(), 5u);
    EXPECT_EQ(column.getCellAt(2, cell), Tavo::eOk);
    EXPECT_EQ(static_cast<int>(cell), 2);

    std::uint32_t index = 77;
    EXPECT_EQ(column.getIndexAtCell(cell, index), Tavo::eNotImplementedYet);
    EXPECT_EQ(index, 77u);
    EXPECT_EQ(column.setGrowLength(0), Tavo::eOk);
    EXPECT_EQ(column.growLength(), 8u);

    KtDbDataColumn copy;
    copy = column;
    EXPECT_EQ(copy.numCells(), 5u);
    EXPECT_STREQ(copy.columnName(), L"n");
    EXPECT_EQ(copy.columnType(), KtDbDataCell::kInteger);
}

// ---- the table -------------------------------------------------------------------------------

TEST_F(KtDbDataTableTest, ColumnsAndRows)
{
    KtDbDataTable table;
    EXPECT_EQ(table.numRows(), 0u);
    (void)table.appendColumn(KtDbDataCell::kInteger, L"a");
    const KtDbDataColumn *column = nullptr;
    (void)table.getColumnAt(0, column);
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->numCells(), 0u);
    (void)table.appendColumn(KtDbDataCell::kInteger, L"b");
    (void)table.appendRow(dataTableRow({1, 2}));
    (void)table.appendRow(dataTableRow({3, 4}));
    (void)table.appendRow(dataTableRow({5, 6}));
    // A row of the wrong width changes nothing.
    (void)table.appendRow(dataTableRow({7}));
    EXPECT_EQ(table.numRows(), 3u);
    // A new column gets an empty cell per row; one inserted at the count is not added.
    (void)table.appendColumn(KtDbDataCell::kDouble, L"c");
    (void)table.insertColumnAt(3, KtDbDataCell::kDouble, L"not added");
    (void)table.insertColumnAt(0, KtDbDataCell::kCharPtr, L"first");
    EXPECT_EQ(table.numColumns(), 4u);
    (void)table.getColumnAt(3, column);
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->numCells(), 3u);
    (void)table.getColumnAt(4, column);
    EXPECT_EQ(column, nullptr);

    // The names are searched; a missing one is reported, not answered with column 0.
    std::uint32_t index = 99;
    EXPECT_EQ(table.getColumnIndexAtName(L"b", index), Tavo::eOk);
    EXPECT_EQ(index, 2u);
    index = 99;
    EXPECT_EQ(table.getColumnIndexAtName(L"missing", index), Tavo::eKeyNotFound);
    EXPECT_EQ(index, 99u);
    wchar_t *name = nullptr;
    EXPECT_EQ(table.getColumnNameAt(0, name), Tavo::eOk);
    EXPECT_STREQ(name, L"first");
    delete[] name;
    EXPECT_EQ(table.getColumnNameAt(4, name), Tavo::eInvalidInput);
    EXPECT_EQ(name, nullptr);

    KtDbDataCell cell;
    EXPECT_EQ(table.getCellAt(0, 4, cell), Tavo::eInvalidInput);
    EXPECT_EQ(table.getCellAt(3, 1, cell), Tavo::eInvalidInput);
    EXPECT_EQ(table.getCellAt(1, 2, cell), Tavo::eOk);
    EXPECT_EQ(static_cast<int>(cell), 4);

    KtDbDataCellArray row;
    row.append(KtDbDataCell(L"x"));
    (void)table.getRowAt(2, row);
    ASSERT_EQ(row.length(), 5);
    EXPECT_EQ(static_cast<int>(row[2]), 5);
    row.removeAt(0);
    (void)table.insertRowAt(0, row);
    EXPECT_EQ(table.numRows(), 4u);
    (void)table.removeRowAt(1);
    (void)table.getCellAt(0, 1, cell);
    EXPECT_EQ(static_cast<int>(cell), 5);
    (void)table.getCellAt(1, 1, cell);
    EXPECT_EQ(static_cast<int>(cell), 3);
    (void)table.setCellAt(1, 1, KtDbDataCell(30));
    (void)table.getCellAt(1, 1, cell);
    EXPECT_EQ(static_cast<int>(cell), 30);

    (void)table.setNumRowsPhysicalSize(6);
    EXPECT_EQ(table.numRows(), 6u);
    KtDbDataTable copy;
    copy = table;
    expectSameTable(copy, table);
    (void)table.setNumColsPhysicalSize(1);
    EXPECT_EQ(table.numColumns(), 1u);
    (void)table.removeColumnAt(0);
    EXPECT_EQ(table.numColumns(), 0u);
    EXPECT_EQ(table.numRows(), 0u);
    EXPECT_EQ(copy.numColumns(), 4u);
}

TEST_F(KtDbDataTableTest, DwgKeepsEveryCellType)
{
    KtDbDataTable written;
    fillEveryType(written, someId());
    PvTableMemoryFiler filer;
    ASSERT_EQ(written.dwgOutFields(&filer), Tavo::eOk);
    filer.rewindForRead();
    KtDbDataTable read;
    ASSERT_EQ(read.dwgInFields(&filer), Tavo::eOk);
    EXPECT_EQ(filer.buffer().position(), filer.buffer().length());
    expectSameTable(read, written);
    KtDbDataCell cell;
    ASSERT_EQ(read.getCellAt(1, 7, cell), Tavo::eOk);
    EXPECT_EQ(cell.type(), KtDbDataCell::kHardPtrId);
    EXPECT_EQ(static_cast<KtDbObjectId>(cell), someId());
}

TEST_F(KtDbDataTableTest, DamagedDwgCountsAreRefused)
{
    struct Case
    {
        int columns;
        int rows;
    };

    // Negative counts, and counts far beyond what the record holds (their product overflows
    // 32 bits).
    for (const Case &c : {Case{-1, 1}, Case{1, -1}, Case{0x10000, 0x10000}, Case{2, 0x7FFFFFFF}}) {
        SCOPED_TRACE(std::to_string(c.columns) + " x " + std::to_string(c.rows));
        KtDbDataTable written;
        PvTableMemoryFiler filer;
        ASSERT_EQ(dataTableImp(written)->KtDbImpObject::dwgOutFields(&filer), Tavo::eOk);
        (void)filer.writeInt16(2);
        (void)filer.writeInt32(c.columns);
        (void)filer.writeInt32(c.rows);
        (void)filer.writeString(L"");
        for (int i = 0; i < 4; ++i) {
            (void)filer.writeInt32(KtDbDataCell::kUnknown);
            (void)filer.writeString(L"c");
        }
        filer.rewindForRead();
        KtDbDataTable read;
        EXPECT_NE(read.dwgInFields(&filer), Tavo::eOk);
        EXPECT_LT(static_cast<long long>(read.numColumns()) * read.numRows(), 100);
    }
}

TEST_F(KtDbDataTableTest, DxfMarkerFollowsTheVersion)
{
    // In the database: the common data of a 2000 file names the owner.
    auto *table = new KtDbDataTable;
    ASSERT_EQ(db->addKtDbObject(table), Tavo::eOk);
    KtDbDataTable &written = *table;
    fillEveryType(written, someId());
    for (const auto version : {KtDb::kDwgAC1015, KtDb::kDwgAC1018, KtDb::kDwgAC1027}) {
        SCOPED_TRACE(version);
        PvTableDxfText out(version);
        ASSERT_EQ(written.dxfOutFields(&out), Tavo::eOk);
        const std::string marker = version == KtDb::kDwgAC1015 ? "ACDBDATATABLE" : "AcDbDataTable";
        const std::vector<std::string> markers = out.valuesOf(100);
        EXPECT_NE(std::find(markers.begin(), markers.end(), marker), markers.end());
        EXPECT_EQ(out.valuesOf(90), std::vector<std::string>{"12"});
        EXPECT_EQ(out.valuesOf(91), std::vector<std::string>{"2"});
        EXPECT_EQ(out.valuesOf(340).size(), 2u);
        EXPECT_EQ(out.valuesOf(71), (std::vector<std::string>{"1", "0"}));

        // Read back by a reader of the same version, and not by one of the other marker.
        for (const char *acadVersion : {"AC1015", "AC1027"}) {
            const bool matching =
                    (std::string(acadVersion) == "AC1015") == (version == KtDb::kDwgAC1015);
            SCOPED_TRACE(acadVersion);
            KtDbDataTable read;
            PvDbObjectFuzz::readDxfEntity(
                    *db, acadVersion, "DATATABLE",
                    reinterpret_cast<const std::uint8_t *>(out.text.data()), out.text.size(),
                    [&](KtDbDxfFiler *filer) { (void)read.dxfInFields(filer); });
            if (matching)
                expectSameTable(read, written, true);
            else
                EXPECT_EQ(read.numColumns(), 0u);
        }
    }
    EXPECT_EQ(table->close(), Tavo::eOk);
}

TEST_F(KtDbDataTableTest, DxfCellsBeforeAnyColumnGoToTheFirst)
{
    PvEntityDxfGroups in(db.get(), "100\nAcDbDataTable\n93\n5\n93\n6\n92\n3\n2\nnames\n3\nx\n",
                         false, "DATATABLE");
    in.filer->haltAtClassBoundries(true);
    KtDbDataTable read;
    ASSERT_EQ(read.dxfInFields(in.filer.get()), Tavo::eOk);
    ASSERT_EQ(read.numColumns(), 1u);
    EXPECT_EQ(read.numRows(), 3u);
    KtDbDataCell cell;
    (void)read.getCellAt(2, 0, cell);
    EXPECT_STREQ(static_cast<const wchar_t *>(cell), L"x");
    // A cell of another kind than its column's type (an integer in a text column), and a
    // column shorter than the first, are saved with the type's zero value, not thrown on.
    PvEntityDxfGroups mixed(db.get(),
                            "100\nAcDbDataTable\n92\n3\n2\nt\n93\n5\n3\nb\n92\n1\n2\nn\n93\n9\n",
                            false, "DATATABLE");
    mixed.filer->haltAtClassBoundries(true);
    KtDbDataTable odd;
    ASSERT_EQ(odd.dxfInFields(mixed.filer.get()), Tavo::eOk);
    ASSERT_EQ(odd.numColumns(), 2u);
    EXPECT_EQ(odd.numRows(), 2u);
    PvTableMemoryFiler dwg;
    ASSERT_EQ(odd.dwgOutFields(&dwg), Tavo::eOk);
    dwg.rewindForRead();
    KtDbDataTable fromDwg;
    ASSERT_EQ(fromDwg.dwgInFields(&dwg), Tavo::eOk);
    ASSERT_EQ(fromDwg.getCellAt(0, 0, cell), Tavo::eOk);
    EXPECT_STREQ(static_cast<const wchar_t *>(cell), L"");
    ASSERT_EQ(fromDwg.getCellAt(1, 0, cell), Tavo::eOk);
    EXPECT_STREQ(static_cast<const wchar_t *>(cell), L"b");
    ASSERT_EQ(fromDwg.getCellAt(1, 1, cell), Tavo::eOk);
    EXPECT_EQ(static_cast<int>(cell), 0);

    // A table without columns reads back without them.
    PvEntityDxfGroups empty(db.get(), "100\nAcDbDataTable\n70\n2\n90\n0\n91\n0\n1\n\n", false,
                            "DATATABLE");
    empty.filer->haltAtClassBoundries(true);
    KtDbDataTable none;
    ASSERT_EQ(none.dxfInFields(empty.filer.get()), Tavo::eOk);
    EXPECT_EQ(none.numColumns(), 0u);
}

// The data table of a drawing's map data, 4 columns of 15 rows, read and saved again.
TEST_F(KtDbDataTableTest, DrawingTableLoadsAndRoundTrips)
{
    std::ifstream file(pvTestDataPath("gh209-data-table-groups.txt"), std::ios::binary);
    const std::string groups((std::istreambuf_iterator<char>(file)),
                             std::istreambuf_iterator<char>());
    ASSERT_FALSE(groups.empty());
    PvEntityDxfGroups in(db.get(), groups, false, "DATATABLE");
    in.filer->haltAtClassBoundries(true);
    // In the database: the common data of a file name the owner.
    auto *table = new KtDbDataTable;
    ASSERT_EQ(db->addKtDbObject(table), Tavo::eOk);
    KtDbDataTable &read = *table;
    ASSERT_EQ(read.dxfInFields(in.filer.get()), Tavo::eOk);
    ASSERT_EQ(read.numColumns(), 4u);
    EXPECT_EQ(read.numRows(), 15u);
    std::uint32_t index = 0;
    EXPECT_EQ(read.getColumnIndexAtName(L"StyleCoExistanceType", index), Tavo::eOk);
    EXPECT_EQ(index, 3u);
    KtDbDataCell cell;
    ASSERT_EQ(read.getCellAt(8, 1, cell), Tavo::eOk);
    EXPECT_STREQ(static_cast<const wchar_t *>(cell), L"Ade Query");
    ASSERT_EQ(read.getCellAt(6, 2, cell), Tavo::eOk);
    EXPECT_EQ(cell.type(), KtDbDataCell::kInteger);
    EXPECT_EQ(static_cast<int>(cell), 2);

    PvTableDxfText out(KtDb::kDwgAC1027);
    ASSERT_EQ(read.dxfOutFields(&out), Tavo::eOk);
    PvEntityDxfGroups again(db.get(), out.text, false, "DATATABLE");
    again.filer->haltAtClassBoundries(true);
    KtDbDataTable reread;
    ASSERT_EQ(reread.dxfInFields(again.filer.get()), Tavo::eOk);
    expectSameTable(reread, read, true);
    EXPECT_EQ(table->close(), Tavo::eOk);
}

namespace {

/// The data table of handle in drawing with its column and row counts, after "erased " when it
/// was erased; "none" when the drawing has no such object.
std::string dataTableShape(KtDbDatabase &drawing, const char *handle)
{
    KtDbObjectId id;
    KtDbObject *object = nullptr;
    if (drawing.getKtDbObjectId(id, false, KtDbHandle(std::stoull(handle, nullptr, 16)))
                != Tavo::eOk
        || ktdbOpenKtDbObject(object, id, KtDb::kForRead, true) != Tavo::eOk)
        return "none";
    const std::wstring cls = object->isA()->name();
    std::string shape = "class " + std::string(cls.begin(), cls.end());
    if (const KtDbDataTable *table = KtDbDataTable::cast(object))
        shape = std::to_string(table->numColumns()) + " x " + std::to_string(table->numRows());
    if (object->isErased())
        shape = "erased " + shape;
    (void)object->close();
    return shape;
}

} // namespace

// The data tables of the corpus drawings, DXF and DWG, load as data tables with their columns
// and rows. One that holds the cell data of a table's round-trip record, which the file lists
// for recomposition, goes with that record when the table takes it back on load: neither the
// drawing nor a 2013 DXF file written from it keeps it. The others come through the file.
TEST_F(KtDbDataTableTest, CorpusTablesLoadAndSurviveADxfSave)
{
    if (!pvDbHasCorpus())
        GTEST_SKIP() << "no corpus at " << pvDbCorpusPath();

    struct Case
    {
        const char *file;
        const char *handle;
        const char *shape;
        const char *shapeAgain;
    };

    PvTempDir temp("pvdatatablecorpus");
    ASSERT_TRUE(temp.isValid());
    for (const Case &c :
         {Case{"test__test-data__2010__gh209_1.dxf", "91", "4 x 15", "4 x 15"},
          Case{"test__test-data__2000__TS1.dxf", "2FF", "erased 4 x 15", "none"},
          Case{"test__test-data__example_2000.dxf", "C34", "erased 4 x 180", "none"},
          Case{"test__test-data__example_2004.dxf", "F48", "erased 4 x 180", "none"},
          Case{"test__test-data__example_r13.dwg", "105E", "erased 4 x 180", "none"}}) {
        SCOPED_TRACE(c.file);
        KtDbDatabase drawing(false, true);
        const std::string name(c.file);
        const bool dwg = name.substr(name.size() - 4) == ".dwg";
        const std::wstring path =
                pvWiden(pvDbCorpusPath() + (dwg ? "/dwg/libredwg/" : "/dxf/libredwg/") + name);
        ASSERT_EQ(dwg ? drawing.readDwgFile(path.c_str()) : drawing.dxfIn(path.c_str()), Tavo::eOk);
        EXPECT_EQ(dataTableShape(drawing, c.handle), c.shape);
        const std::wstring dxf = temp.wpath("again.dxf");
        ASSERT_EQ(drawing.dxfOut(dxf.c_str(), 16, KtDb::kDwgAC1027), Tavo::eOk);
        KtDbDatabase again(false, true);
        ASSERT_EQ(again.dxfIn(dxf.c_str()), Tavo::eOk);
        EXPECT_EQ(dataTableShape(again, c.handle), c.shapeAgain);
    }
}

// Every seed of the data table fuzzer runs through its driver, so the driver is built and kept
// sound.
TEST(PvDbDataTableFuzz, SeedsReplay)
{
    const std::vector<PvFuzzSeed> seeds = pvFuzzSeeds("data-table");
    for (const PvFuzzSeed &seed : seeds) {
        SCOPED_TRACE(seed.name);
        EXPECT_EQ(pvFuzzDbDataTable(seed.bytes.data(), seed.bytes.size()), 0);
    }
    EXPECT_FALSE(seeds.empty());
}
