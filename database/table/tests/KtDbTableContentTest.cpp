// Table content and table geometry: cell-style names through the table style, row heights and
// column widths, the content's filing, the geometry grid in DWG and DXF with damaged counts, the
// corpus drawings' objects, and the fuzz seeds.

#include "KtDbTableContent.h"

#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbSystemInternals.h"
#include "KtDbTableContentImp.h"
#include "KtDbTableGeometry.h"
#include "KtDbTableGeometryImp.h"
#include "KtDbTableStyle.h"
#include "PvDbDxfCorpusWalk.h"
#include "PvDbTableContentFuzzDriver.h"
#include "PvDbTableFileTestSupport.h"
#include "PvEntityTestSupport.h"
#include "PvException.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

KtDbTableContentImp *contentImp(KtDbObject *object)
{
    return static_cast<KtDbTableContentImp *>(KtDbSystemInternals::getImpObject(object));
}

KtDbTableGeometryImp *geometryImp(KtDbObject *object)
{
    return static_cast<KtDbTableGeometryImp *>(KtDbSystemInternals::getImpObject(object));
}

std::wstring contentText(const wchar_t *text)
{
    return text ? std::wstring(text) : std::wstring(L"<null>");
}

// The status a call throws as a PvErrorStatus; eOk when it throws none.
template <class Call> Tavo::ErrorStatus contentThrown(Call call)
{
    try {
        call();
    } catch (const PvErrorStatus &error) {
        return error.errorType();
    }
    return Tavo::eOk;
}

/// A database with a table style holding one cell style of its own, and a content of 3 rows of
/// 4 cells bound to it.
class KtDbTableContentTest : public PvEntityDatabaseTest
{
protected:
    KtDbTableContentTest() : PvEntityDatabaseTest(true) {}

    void SetUp() override
    {
        PvEntityDatabaseTest::SetUp();
        auto *style = new KtDbTableStyle;
        ASSERT_EQ(db->addKtDbObject(styleId, style), Tavo::eOk);
        const wchar_t *custom = style->createCellStyle();
        ASSERT_NE(custom, nullptr);
        customName = custom;
        ASSERT_EQ(style->close(), Tavo::eOk);
        ASSERT_EQ(content.setSize(3, 4), Tavo::eOk);
    }

    void TearDown() override
    {
        for (KtDbObject *object : m_resident)
            (void)object->close();
        m_resident.clear();
        PvEntityDatabaseTest::TearDown();
    }

    /// The object added to the database, open for write until the test ends.
    template <class T> T *resident(T *object)
    {
        KtDbObjectId id;
        EXPECT_EQ(db->addKtDbObject(id, object), Tavo::eOk);
        m_resident.push_back(object);
        return object;
    }

    /// A DXF input filer over the groups of one object of that type.
    std::unique_ptr<PvEntityDxfGroups> dxfOf(const std::string &groups,
                                             const std::string &type = "TABLEGEOMETRY")
    {
        auto in = std::make_unique<PvEntityDxfGroups>(db.get(), groups, false, type);
        in->filer->haltAtClassBoundries(true);
        return in;
    }

    KtDbObjectId styleId;
    std::wstring customName;
    KtDbTableContent content;
    std::vector<KtDbObject *> m_resident;
};

/// Answers its own name for every row, to show that a cell without a style asks the row through
/// the object's own operation.
class ContentWithOwnRows : public KtDbTableContent
{
public:
    const wchar_t *cellStyle(int row, int col) const override
    {
        return col == -1 ? L"own row" : KtDbTableContent::cellStyle(row, col);
    }
};

/// A 2 x 3 grid whose cell (1, 2) holds one data record, every field set.
void contentFillGeometry(KtDbTableGeometryImp &grid, const KtDbObjectId &id)
{
    ASSERT_TRUE(grid.setGridSize(2, 3));
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 3; ++c) {
            KtCellGeometry &cell = grid.m_cells[r][c];
            cell.m_flags = 10 * r + c;
            cell.m_width = 1.5 + c;
            cell.m_height = 0.25 + r;
        }
    }
    KtCellGeometry &cell = grid.m_cells[1][2];
    cell.m_objectId = id;
    KtDbCellGeometryData data;
    data.m_vector1 = KtGeVector3d(1, 2, 3);
    data.m_vector2 = KtGeVector3d(-1, 0.5, 0);
    for (int i = 0; i < 4; ++i)
        data.m_values[i] = 0.5 * (i + 1);
    cell.m_data.append(data);
    cell.m_dataCount = 1;
}

void contentExpectGeometry(const KtDbTableGeometryImp &grid, const KtDbObjectId &id)
{
    ASSERT_EQ(grid.m_rowCount, 2);
    ASSERT_EQ(grid.m_columnCount, 3);
    ASSERT_EQ(grid.m_cells.length(), 2);
    for (int r = 0; r < 2; ++r) {
        ASSERT_EQ(grid.m_cells[r].length(), 3);
        for (int c = 0; c < 3; ++c) {
            const KtCellGeometry &cell = grid.m_cells[r][c];
            EXPECT_EQ(cell.m_flags, 10 * r + c);
            EXPECT_DOUBLE_EQ(cell.m_width, 1.5 + c);
            EXPECT_DOUBLE_EQ(cell.m_height, 0.25 + r);
            EXPECT_EQ(cell.m_dataCount, (r == 1 && c == 2) ? 1 : 0);
            EXPECT_EQ(cell.m_data.length(), cell.m_dataCount);
        }
    }
    const KtCellGeometry &cell = grid.m_cells[1][2];
    EXPECT_EQ(cell.m_objectId, id);
    ASSERT_EQ(cell.m_data.length(), 1);
    EXPECT_TRUE(cell.m_data[0].m_vector1.isEqualTo(KtGeVector3d(1, 2, 3)));
    EXPECT_TRUE(cell.m_data[0].m_vector2.isEqualTo(KtGeVector3d(-1, 0.5, 0)));
    for (int i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(cell.m_data[0].m_values[i], 0.5 * (i + 1));
    EXPECT_EQ(cell.m_data[0].m_reserved, 0);
}

} // namespace

TEST_F(KtDbTableContentTest, WithoutATableStyleThereAreNoNamesAndSettingOneIsRefused)
{
    for (const auto &address : std::vector<std::pair<int, int>>{{-1, 0}, {0, -1}, {1, 1}, {-1, -1}})
        EXPECT_EQ(content.cellStyle(address.first, address.second), nullptr);
    EXPECT_EQ(contentThrown([&] { (void)content.setCellStyle(1, 1, L"_DATA"); }),
              Tavo::eNotApplicable);
    EXPECT_EQ(contentImp(&content)->getCell(1, 1)->m_cellStyleId, 0);
}

TEST_F(KtDbTableContentTest, CellStyleNamesResolveThroughTheTableStyle)
{
    ASSERT_EQ(content.setTableStyleId(styleId), Tavo::eOk);
    EXPECT_EQ(content.tableStyleId(), styleId);
    KtDbTableContentImp *imp = contentImp(&content);

    // A name the style does not know gives a row "_DATA", a column and a cell no style of
    // their own.
    ASSERT_EQ(content.setCellStyle(1, -1, L"unknown"), Tavo::eOk);
    EXPECT_EQ(contentText(content.cellStyle(1, -1)), L"_DATA");
    ASSERT_EQ(content.setCellStyle(-1, 2, customName.c_str()), Tavo::eOk);
    EXPECT_EQ(contentText(content.cellStyle(-1, 2)), customName);
    ASSERT_EQ(content.setCellStyle(-1, 2, L"unknown"), Tavo::eOk);
    EXPECT_EQ(imp->getColumnData(2)->m_cellStyleId, 0);
    ASSERT_EQ(content.setCellStyle(1, 3, customName.c_str()), Tavo::eOk);
    EXPECT_EQ(contentText(content.cellStyle(1, 3)), customName);
    ASSERT_EQ(content.setCellStyle(1, 3, L"unknown"), Tavo::eOk);
    EXPECT_EQ(imp->getCell(1, 3)->m_cellStyleId, 0);

    // A cell without its own style reports its row's; a row without one the style's name for 0,
    // which is also the answer for an address outside the table.
    EXPECT_EQ(contentText(content.cellStyle(1, 3)), L"_DATA");
    ASSERT_EQ(content.setCellStyle(2, -1, L"_TITLE"), Tavo::eOk);
    EXPECT_EQ(contentText(content.cellStyle(2, 0)), L"_TITLE");
    const std::wstring unnamed = contentText(content.cellStyle(0, -1));
    EXPECT_EQ(contentText(content.cellStyle(0, 0)), unnamed);
    EXPECT_EQ(contentText(content.cellStyle(7, 7)), unnamed);

    // The whole table and addresses outside it are missing cells: nothing is stored.
    for (const auto &address :
         std::vector<std::pair<int, int>>{{-1, -1}, {3, 0}, {0, 4}, {-1, 9}}) {
        SCOPED_TRACE(address.first * 100 + address.second);
        EXPECT_EQ(contentThrown([&] {
                      (void)content.setCellStyle(address.first, address.second, L"_TITLE");
                  }),
                  Tavo::eInvalidInput);
    }
}

TEST_F(KtDbTableContentTest, ACellWithoutAStyleAsksTheRowThroughTheObjectsOwnOperation)
{
    ContentWithOwnRows own;
    ASSERT_EQ(own.setSize(2, 2), Tavo::eOk);
    ASSERT_EQ(own.setTableStyleId(styleId), Tavo::eOk);
    EXPECT_EQ(contentText(own.cellStyle(1, 1)), L"own row");
    ASSERT_EQ(own.setCellStyle(1, 1, L"_HEADER"), Tavo::eOk);
    EXPECT_EQ(contentText(own.cellStyle(1, 1)), L"_HEADER");
}

TEST_F(KtDbTableContentTest, AStyleIdThatDoesNotOpenAsATableStyleChangesNothing)
{
    ASSERT_EQ(content.setTableStyleId(db->namedObjectsDictionaryId()), Tavo::eOk);
    EXPECT_EQ(content.setCellStyle(1, -1, L"_TITLE"), Tavo::eNullObjectPointer);
    EXPECT_EQ(contentImp(&content)->getRow(1)->m_cellStyleId, 0);
    EXPECT_EQ(content.cellStyle(1, -1), nullptr);
}

TEST_F(KtDbTableContentTest, RowHeightsAndColumnWidthsOnlyForRecordsThatExist)
{
    ASSERT_EQ(content.setRowHeight(2, 0.75), Tavo::eOk);
    EXPECT_DOUBLE_EQ(content.rowHeight(2), 0.75);
    ASSERT_EQ(content.setColumnWidth(3, 2.5), Tavo::eOk);
    EXPECT_DOUBLE_EQ(content.columnWidth(3), 2.5);
    for (int missing : {-1, 3, 99}) {
        SCOPED_TRACE(missing);
        EXPECT_DOUBLE_EQ(content.rowHeight(missing), 0.0);
        EXPECT_EQ(content.setRowHeight(missing, 1.0), Tavo::eInvalidInput);
    }
    for (int missing : {-1, 4, 99}) {
        SCOPED_TRACE(missing);
        EXPECT_DOUBLE_EQ(content.columnWidth(missing), 0.0);
        EXPECT_EQ(contentThrown([&] { (void)content.setColumnWidth(missing, 1.0); }),
                  Tavo::eInvalidIndex);
    }
    EXPECT_DOUBLE_EQ(content.columnWidth(3), 2.5);
}

TEST_F(KtDbTableContentTest, TheTableStyleIdTravelsInEveryForm)
{
    KtDbTableContent &content = *resident(new KtDbTableContent);
    ASSERT_EQ(content.setSize(3, 4), Tavo::eOk);
    ASSERT_EQ(content.setTableStyleId(styleId), Tavo::eOk);
    ASSERT_EQ(content.setRowHeight(1, 0.5), Tavo::eOk);

    PvTableMemoryFiler dwg;
    ASSERT_EQ(content.dwgOutFields(&dwg), Tavo::eOk);
    dwg.rewindForRead();
    KtDbTableContent fromDwg;
    ASSERT_EQ(fromDwg.dwgInFields(&dwg), Tavo::eOk);
    EXPECT_EQ(fromDwg.tableStyleId(), styleId);
    EXPECT_DOUBLE_EQ(fromDwg.rowHeight(1), 0.5);

    // The embedded form: the data only when asked, the style always.
    for (bool withData : {true, false}) {
        SCOPED_TRACE(withData);
        PvTableMemoryFiler embedded;
        ASSERT_EQ(contentImp(&content)->dwgOut(&embedded, withData), Tavo::eOk);
        embedded.rewindForRead();
        KtDbTableContent read;
        ASSERT_EQ(contentImp(&read)->dwgIn(&embedded, withData), Tavo::eOk);
        EXPECT_EQ(read.tableStyleId(), styleId);
        EXPECT_EQ(read.numRows(), withData ? 3 : 0);
        EXPECT_EQ(embedded.buffer().position(), embedded.buffer().length());
    }

    PvTableDxfText out;
    ASSERT_EQ(content.dxfOutFields(&out), Tavo::eOk);
    ASSERT_GE(out.groups.size(), 2u);
    EXPECT_EQ(out.groups[out.groups.size() - 2].second, "AcDbTableContent");
    EXPECT_EQ(out.groups.back().first, 340);
    auto in = dxfOf(out.text, "TABLECONTENT");
    KtDbTableContent &fromDxf = *resident(new KtDbTableContent);
    ASSERT_EQ(fromDxf.dxfInFields(in->filer.get()), Tavo::eOk);
    EXPECT_EQ(fromDxf.tableStyleId(), styleId);
    EXPECT_EQ(fromDxf.numRows(), 3);
}

TEST_F(KtDbTableContentTest, ARecordWithoutTheContentMarkerKeepsTheStyleId)
{
    KtDbTableContent &plain = *resident(new KtDbTableContent);
    PvTableDxfText out;
    ASSERT_EQ(plain.dxfOutFields(&out), Tavo::eOk);
    const std::size_t marker = out.text.find("100\nAcDbTableContent\n");
    ASSERT_NE(marker, std::string::npos);
    auto in = dxfOf(out.text.substr(0, marker), "TABLECONTENT");
    KtDbTableContent &read = *resident(new KtDbTableContent);
    ASSERT_EQ(read.setTableStyleId(styleId), Tavo::eOk);
    ASSERT_EQ(read.dxfInFields(in->filer.get()), Tavo::eOk);
    EXPECT_EQ(read.tableStyleId(), styleId);
}

TEST_F(KtDbTableContentTest, AGeometryOfTwoByThreeWritesSixCellsAndReadsBackEveryField)
{
    KtDbObjectId cellObject = db->namedObjectsDictionaryId();
    KtDbTableGeometry &geometry = *resident(new KtDbTableGeometry);
    ASSERT_NO_FATAL_FAILURE(contentFillGeometry(*geometryImp(&geometry), cellObject));

    PvTableMemoryFiler dwg;
    ASSERT_EQ(geometry.dwgOutFields(&dwg), Tavo::eOk);
    dwg.rewindForRead();
    KtDbTableGeometry fromDwg;
    ASSERT_EQ(fromDwg.dwgInFields(&dwg), Tavo::eOk);
    EXPECT_EQ(dwg.buffer().position(), dwg.buffer().length());
    contentExpectGeometry(*geometryImp(&fromDwg), cellObject);

    PvTableDxfText out;
    ASSERT_EQ(geometry.dxfOutFields(&out), Tavo::eOk);
    EXPECT_EQ(out.joinedValuesOf(92), "6");
    EXPECT_EQ(out.joinedValuesOf(94), "0,0,0,0,0,1");
    EXPECT_EQ(out.joinedValuesOf(95), "0");
    auto in = dxfOf(out.text);
    KtDbTableGeometry &fromDxf = *resident(new KtDbTableGeometry);
    ASSERT_EQ(fromDxf.dxfInFields(in->filer.get()), Tavo::eOk);
    contentExpectGeometry(*geometryImp(&fromDxf), cellObject);
}

TEST_F(KtDbTableContentTest, GeometryGroupsEndCellsAndRecordsWhereTheyShould)
{
    // 94 0 ends the first cell at once; in the second cell's record a 95 of 7 does not end it,
    // so 43 after it still belongs to the record.
    auto in = dxfOf("100\nAcDbTableGeometry\n90\n1\n91\n2\n92\n2\n"
                    "93\n5\n40\n2.0\n41\n3.0\n94\n0\n"
                    "93\n6\n94\n1\n10\n1.0\n20\n2.0\n30\n3.0\n95\n7\n43\n9.5\n95\n0\n"
                    "999\nskipped\n");
    KtDbTableGeometry geometry;
    ASSERT_EQ(geometry.dxfInFields(in->filer.get()), Tavo::eOk);
    const KtDbTableGeometryImp &grid = *geometryImp(&geometry);
    ASSERT_EQ(grid.m_cells.length(), 1);
    ASSERT_EQ(grid.m_cells[0].length(), 2);
    EXPECT_EQ(grid.m_cells[0][0].m_flags, 5);
    EXPECT_DOUBLE_EQ(grid.m_cells[0][0].m_height, 3.0);
    EXPECT_EQ(grid.m_cells[0][0].m_data.length(), 0);
    const KtCellGeometry &second = grid.m_cells[0][1];
    EXPECT_EQ(second.m_flags, 6);
    ASSERT_EQ(second.m_data.length(), 1);
    EXPECT_TRUE(second.m_data[0].m_vector1.isEqualTo(KtGeVector3d(1, 2, 3)));
    EXPECT_DOUBLE_EQ(second.m_data[0].m_values[0], 9.5);

    // A 92 before the sizes reads no cells.
    auto early = dxfOf("100\nAcDbTableGeometry\n92\n4\n90\n2\n91\n2\n");
    KtDbTableGeometry none;
    ASSERT_EQ(none.dxfInFields(early->filer.get()), Tavo::eOk);
    EXPECT_EQ(geometryImp(&none)->m_cells.length(), 0);
    EXPECT_EQ(geometryImp(&none)->m_rowCount, 2);

    // Without its marker the record reads nothing and succeeds.
    auto unmarked = dxfOf("90\n2\n91\n2\n");
    KtDbTableGeometry untouched;
    ASSERT_EQ(untouched.dxfInFields(unmarked->filer.get()), Tavo::eOk);
    EXPECT_EQ(geometryImp(&untouched)->m_rowCount, 0);
}

TEST_F(KtDbTableContentTest, GeometryCountsTheDataDoesNotBackAreRefused)
{
    // Negative sizes, a product past 32 bits, more cells than the record holds, and a negative
    // or unbacked data count: each answers the filer's error and allocates nothing.
    const char *const records[] = {
            "90\n-2\n91\n3\n92\n-6\n",
            "90\n100000\n91\n100000\n92\n1410065408\n",
            "90\n65536\n91\n65537\n92\n65537\n",
            "90\n2000000\n91\n1000\n92\n2000000000\n93\n1\n94\n0\n",
            "90\n1\n91\n1\n92\n1\n93\n1\n94\n-1\n",
            "90\n1\n91\n1\n92\n1\n93\n1\n94\n2147483647\n10\n0\n20\n0\n30\n0\n95\n0\n",
    };
    for (const char *record : records) {
        SCOPED_TRACE(record);
        auto in = dxfOf(std::string("100\nAcDbTableGeometry\n") + record);
        KtDbTableGeometry geometry;
        EXPECT_NE(geometry.dxfInFields(in->filer.get()), Tavo::eOk);
        EXPECT_EQ(geometryImp(&geometry)->m_cells.length(), 0);
        EXPECT_EQ(geometryImp(&geometry)->m_rowCount, 0);
        EXPECT_EQ(geometryImp(&geometry)->m_columnCount, 0);
    }

    // DWG: the same counts against the bytes left.
    const int dwgCounts[][3] = {{-1, 4, -4}, {4, -1, -4}, {50000, 50000, 0}, {1000, 1000, 1000000}};
    for (const auto &counts : dwgCounts) {
        SCOPED_TRACE(counts[0]);
        PvTableMemoryFiler filer;
        for (int value : counts)
            ASSERT_EQ(filer.writeInt32(value), Tavo::eOk);
        filer.rewindForRead();
        KtDbTableGeometry geometry;
        EXPECT_NE(geometry.dwgInFields(&filer), Tavo::eOk);
        EXPECT_EQ(geometryImp(&geometry)->m_cells.length(), 0);
    }
    PvTableMemoryFiler unbacked;
    for (int value : {1, 1, 1, 0})
        ASSERT_EQ(unbacked.writeInt32(value), Tavo::eOk);
    (void)unbacked.writeDouble(1.0);
    (void)unbacked.writeDouble(1.0);
    (void)unbacked.writeSoftPointerId(KtDbSoftPointerId());
    (void)unbacked.writeInt32(1000000);
    unbacked.rewindForRead();
    KtDbTableGeometry geometry;
    EXPECT_NE(geometry.dwgInFields(&unbacked), Tavo::eOk);
    EXPECT_EQ(geometryImp(&geometry)->m_cells.length(), 0);
}

namespace {

struct ContentCorpusObject
{
    std::string path;
    std::wstring type;
    std::wstring handle;
    int rows = 0;
    int columns = 0;
    int styleIdSet = 0;
};

// The grid of a geometry or the size of a content, with the table style's presence.
void contentCorpusMeasure(KtDbObject *object, ContentCorpusObject &found)
{
    if (KtDbTableGeometry::cast(object)) {
        const KtDbTableGeometryImp *grid = geometryImp(object);
        found.rows = grid->m_rowCount;
        found.columns = grid->m_columnCount;
        EXPECT_EQ(grid->m_cells.length(), grid->m_rowCount);
        for (int r = 0; r < grid->m_cells.length(); ++r)
            EXPECT_EQ(grid->m_cells[r].length(), grid->m_columnCount);
    } else if (KtDbTableContent *content = KtDbTableContent::cast(object)) {
        found.rows = content->numRows();
        found.columns = content->numColumns();
        found.styleIdSet = content->tableStyleId().isNull() ? 0 : 1;
    }
}

// The objects of a drawing by handle, measured. These objects are what an older save left for
// its tables in their round-trip records: a table takes its content copy back on load and
// erases it, and a record the file lists for recomposition goes on load with the geometry
// object it owns; they are measured as they were read. A file written after the load holds
// none of them (afterSave).
void contentCorpusExpectDrawing(KtDbDatabase &drawing, const std::vector<ContentCorpusObject> &all,
                                bool afterSave = false)
{
    for (const ContentCorpusObject &expected : all) {
        SCOPED_TRACE(std::string(expected.handle.begin(), expected.handle.end()));
        KtDbObjectId id;
        const Tavo::ErrorStatus looked =
                drawing.getKtDbObjectId(id, false, KtDbHandle(expected.handle.c_str()));
        if (looked != Tavo::eOk && afterSave)
            continue;
        ASSERT_EQ(looked, Tavo::eOk);
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead, true), Tavo::eOk);
        EXPECT_TRUE(expected.type == L"TABLEGEOMETRY" ? KtDbTableGeometry::cast(object) != nullptr
                                                      : KtDbTableContent::cast(object) != nullptr)
                << object->isA()->name();
        ContentCorpusObject found;
        contentCorpusMeasure(object, found);
        EXPECT_EQ(found.rows, expected.rows);
        EXPECT_EQ(found.columns, expected.columns);
        EXPECT_EQ(found.styleIdSet, expected.styleIdSet);
        (void)object->close();
    }
}

} // namespace

TEST(KtDbTableContentCorpusTest, TheCorpusObjectsLoadAsTheirClassesAndKeepTheirSizes)
{
    if (!pvDbHasCorpus())
        GTEST_SKIP() << "no corpus at " << pvDbCorpusPath();
    pvEntityStartRuntime();
    // Every object read by itself first.
    std::vector<ContentCorpusObject> all;
    (void)pvDbWalkCorpusDxfObjects<KtDbDxfInFiler>(
            "AC1012", "AC1027",
            [](const PvDbCorpusDxfFile &file) {
                return file.bytes.find("TABLEGEOMETRY") != std::string::npos;
            },
            [](const std::wstring &section) { return section == L"OBJECTS"; },
            [&](const std::wstring &type, KtDbDxfInFiler &filer, const PvDbCorpusDxfFile &file) {
                if (type != L"TABLEGEOMETRY" && type != L"TABLECONTENT")
                    return true;
                ContentCorpusObject found;
                found.path = file.path;
                found.type = type;
                resbuf rb{};
                if (filer.readResBuf(&rb) == Tavo::eOk && rb.restype == 5 && rb.resval.rstring)
                    found.handle = rb.resval.rstring;
                (void)filer.pushBackItem();
                KtDbObject *object = PvDbTableContentFuzz::newObject(type == L"TABLEGEOMETRY");
                EXPECT_EQ(filer.database()->addKtDbObject(object), Tavo::eOk);
                filer.haltAtClassBoundries(true);
                EXPECT_EQ(object->dxfIn(&filer), Tavo::eOk)
                        << std::string(type.begin(), type.end());
                contentCorpusMeasure(object, found);
                (void)object->close();
                all.push_back(found);
                return true;
            });
    int geometries = 0;
    int contents = 0;
    std::map<std::string, std::vector<ContentCorpusObject>> byFile;
    for (const ContentCorpusObject &found : all) {
        (found.type == L"TABLEGEOMETRY" ? geometries : contents) += 1;
        byFile[found.path].push_back(found);
        if (found.type == L"TABLEGEOMETRY"
            && found.path.find("example_2000.dxf") != std::string::npos) {
            EXPECT_EQ(found.rows, 20);
            EXPECT_EQ(found.columns, 9);
        }
        if (found.path.find("acad_table_simple.dxf") != std::string::npos) {
            EXPECT_EQ(found.rows, 3);
            EXPECT_EQ(found.columns, 3);
        }
    }
    EXPECT_EQ(geometries, 6);
    EXPECT_EQ(contents, 6);

    // Then in the whole drawing, saved as DXF AC1027 and loaded again.
    PvTempDir temp("pvtablecontentcorpus");
    ASSERT_TRUE(temp.isValid());
    for (const auto &file : byFile) {
        SCOPED_TRACE(file.first);
        KtDbDatabase drawing(false, true);
        ASSERT_EQ(drawing.dxfIn(pvWiden(pvDbCorpusPath() + "/" + file.first).c_str()), Tavo::eOk);
        ASSERT_NO_FATAL_FAILURE(contentCorpusExpectDrawing(drawing, file.second));
        const std::wstring again = temp.wpath("again.dxf");
        ASSERT_EQ(drawing.dxfOut(again.c_str(), 16, KtDb::kDwgAC1027), Tavo::eOk);
        KtDbDatabase reloaded(false, true);
        ASSERT_EQ(reloaded.dxfIn(again.c_str()), Tavo::eOk);
        ASSERT_NO_FATAL_FAILURE(contentCorpusExpectDrawing(reloaded, file.second, true));
    }
}

// Every seed of the table content fuzzer runs through its driver, so the driver is built and
// kept sound.
TEST(PvDbTableContentFuzz, SeedsReplay)
{
    const std::vector<PvFuzzSeed> seeds = pvFuzzSeeds("table-content");
    for (const PvFuzzSeed &seed : seeds) {
        SCOPED_TRACE(seed.name);
        EXPECT_EQ(pvFuzzDbTableContent(seed.bytes.data(), seed.bytes.size()), 0);
    }
    EXPECT_FALSE(seeds.empty());
}
