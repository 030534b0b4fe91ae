// The tables of the corpus drawings, loaded whole through the database's readers: their sizes,
// handles and cell texts, the "*T" block rebuilt from what was read, and all of it through DXF
// saves of two versions, DWG saves of four and a reload.

#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbMText.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbTable.h"
#include "PvDbDxfCorpusWalk.h"
#include "PvDbSpaceContents.h"
#include "PvEntityTestSupport.h"
#include "PvTestSupport.h"
#include "TavoMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct TableCorpusCase
{
    const char *path;
    int rows;
    int columns;
    /// The table's handle; empty when not checked.
    const wchar_t *handle;
    /// Texts some cell of the table holds.
    std::vector<std::wstring> texts;
    /// The width of every column; 0 when not checked.
    double columnWidth;
};

// Named by its path in the test's output.
void PrintTo(const TableCorpusCase &file, std::ostream *out)
{
    *out << file.path;
}

/// What a loaded table shows of itself and of its block.
struct TableCorpusSnapshot
{
    std::wstring handle;
    std::wstring blockName;
    int rows = 0;
    int columns = 0;
    std::vector<double> widths;
    std::vector<double> heights;
    /// By row, then column.
    std::vector<std::wstring> texts;
    /// The MText contents of the "*T" block, in its order.
    std::vector<std::wstring> blockTexts;
    /// The handles of the "*T" block's entities, in its order.
    std::vector<std::uint64_t> blockHandles;
};

const double kTableCorpusTol = 1e-9;

std::string tableCorpusNarrow(const std::wstring &text)
{
    return std::string(text.begin(), text.end());
}

/// The ids of the tables of the drawing's model space.
std::vector<KtDbObjectId> tableCorpusTables(KtDbDatabase &drawing)
{
    std::vector<KtDbObjectId> found;
    KtDbBlockTable *blocks = nullptr;
    if (drawing.getBlockTable(blocks, KtDb::kForRead) != Tavo::eOk) {
        ADD_FAILURE() << "no block table";
        return found;
    }
    KtDbBlockTableRecord *model = nullptr;
    const Tavo::ErrorStatus opened = blocks->getAt(L"*Model_Space", model, KtDb::kForRead);
    (void)blocks->close();
    if (opened != Tavo::eOk) {
        ADD_FAILURE() << "no model space";
        return found;
    }
    const KtDbObjectId modelId = model->objectId();
    (void)model->close();
    pvForEachSpaceEntity(modelId, [&found](KtDbEntity *entity) {
        if (KtDbTable::cast(entity))
            found.push_back(entity->objectId());
    });
    return found;
}

/// The handles of the block's entities, in its order.
std::vector<std::uint64_t> tableCorpusBlockHandles(const KtDbObjectId &blockId)
{
    std::vector<std::uint64_t> handles;
    KtDbBlockTableRecord *block = nullptr;
    if (ktdbOpenObjectAs(blockId, block, KtDb::kForRead) != Tavo::eOk)
        return handles;
    KtDbBlockTableRecordIterator *it = nullptr;
    (void)block->newIterator(it);
    for (; it && !it->done(); it->step()) {
        KtDbObjectId id;
        if (it->getEntityId(id) == Tavo::eOk)
            handles.push_back(id.handle().value());
    }
    delete it;
    (void)block->close();
    return handles;
}

/// Whether the drawing's named objects hold a field list.
bool tableCorpusHasFieldList(KtDbDatabase &drawing)
{
    KtDbObjectId id;
    return drawing.getIdFromNamedObjectsDictionary(L"ACAD_FIELDLIST", id) == Tavo::eOk
           && !id.isNull() && !id.isErased();
}

/// The contents of the MTexts of the block, in its order.
std::vector<std::wstring> tableCorpusBlockTexts(const KtDbObjectId &blockId)
{
    std::vector<std::wstring> texts;
    KtDbBlockTableRecord *block = nullptr;
    if (ktdbOpenObjectAs(blockId, block, KtDb::kForRead) != Tavo::eOk) {
        ADD_FAILURE() << "the table's block did not open";
        return texts;
    }
    (void)block->close();
    pvForEachSpaceEntity(blockId, [&texts](KtDbEntity *entity) {
        if (const KtDbMText *text = KtDbMText::cast(entity)) {
            wchar_t *contents = text->contents();
            texts.emplace_back(contents ? contents : L"");
            void *buffer = contents;
            ktutDelBuffer(buffer);
        }
    });
    return texts;
}

TableCorpusSnapshot tableCorpusMeasure(const KtDbObjectId &id)
{
    TableCorpusSnapshot snapshot;
    KtDbTable *table = nullptr;
    if (ktdbOpenObjectAs(id, table, KtDb::kForRead) != Tavo::eOk) {
        ADD_FAILURE() << "the table did not open";
        return snapshot;
    }
    wchar_t handle[20] = {};
    table->objectId().handle().getIntoAsciiBuffer(handle);
    snapshot.handle = handle;
    snapshot.rows = table->numRows();
    snapshot.columns = table->numColumns();
    for (int column = 0; column < snapshot.columns; ++column)
        snapshot.widths.push_back(table->columnWidth(column));
    for (int row = 0; row < snapshot.rows; ++row)
        snapshot.heights.push_back(table->rowHeight(row));
    for (int row = 0; row < snapshot.rows; ++row) {
        for (int column = 0; column < snapshot.columns; ++column) {
            wchar_t *text = table->textString(row, column);
            snapshot.texts.emplace_back(text ? text : L"");
            void *buffer = text;
            ktutDelBuffer(buffer);
        }
    }
    const KtDbObjectId blockId = table->blockTableRecord();
    (void)table->close();
    KtDbBlockTableRecord *block = nullptr;
    if (ktdbOpenObjectAs(blockId, block, KtDb::kForRead) == Tavo::eOk) {
        KtString name;
        if (block->getName(name) == Tavo::eOk)
            snapshot.blockName = name.kwszPtr();
        (void)block->close();
    }
    snapshot.blockTexts = tableCorpusBlockTexts(blockId);
    snapshot.blockHandles = tableCorpusBlockHandles(blockId);
    return snapshot;
}

/// The MText contents of the table's block once rebuilt from the table.
std::vector<std::wstring> tableCorpusRebuiltTexts(const KtDbObjectId &id)
{
    KtDbTable *table = nullptr;
    if (ktdbOpenObjectAs(id, table, KtDb::kForWrite) != Tavo::eOk) {
        ADD_FAILURE() << "the table did not open for write";
        return {};
    }
    EXPECT_EQ(table->recomputeTableBlock(true), Tavo::eOk);
    const KtDbObjectId blockId = table->blockTableRecord();
    (void)table->close();
    return tableCorpusBlockTexts(blockId);
}

/// The loaded table's counts, sizes and texts are those of the first load.
void tableCorpusExpectSame(const TableCorpusSnapshot &found, const TableCorpusSnapshot &expected)
{
    EXPECT_EQ(found.handle, expected.handle);
    ASSERT_EQ(found.rows, expected.rows);
    ASSERT_EQ(found.columns, expected.columns);
    for (int column = 0; column < found.columns; ++column)
        EXPECT_NEAR(found.widths[column], expected.widths[column], kTableCorpusTol) << column;
    for (int row = 0; row < found.rows; ++row)
        EXPECT_NEAR(found.heights[row], expected.heights[row], kTableCorpusTol) << row;
    EXPECT_EQ(found.texts, expected.texts);
    EXPECT_EQ(found.blockName.substr(0, 2), L"*T");
    // The block the file holds comes back: it is rebuilt only when the table changes.
    EXPECT_EQ(found.blockTexts, expected.blockTexts);
    EXPECT_EQ(found.blockHandles.size(), expected.blockHandles.size());
}

class KtDbTableCorpusTest : public ::testing::TestWithParam<TableCorpusCase>
{
protected:
    void SetUp() override
    {
        if (!pvDbHasCorpus())
            GTEST_SKIP() << "no corpus at " << pvDbCorpusPath();
        pvEntityStartRuntime();
    }

    static bool isDwg(const std::string &path)
    {
        return path.size() > 4 && path.compare(path.size() - 4, 4, ".dwg") == 0;
    }

    /// The drawing read whole, every object loaded.
    static Tavo::ErrorStatus load(KtDbDatabase &drawing, const std::wstring &path, bool dwg)
    {
        if (!dwg)
            return drawing.dxfIn(path.c_str());
        const Tavo::ErrorStatus read = drawing.readDwgFile(path.c_str());
        return read != Tavo::eOk ? read : drawing.closeInput(true);
    }
};

} // namespace

// The table reads with its file's sizes and texts, rebuilds the block the file holds, and keeps
// all of it through a save as DXF and DWG of the newest and of a code-page version.
TEST_P(KtDbTableCorpusTest, TheTableLoadsAndKeepsItsCellsAndBlockThroughSaves)
{
    const TableCorpusCase &file = GetParam();
    KtDbDatabase drawing(false, true);
    ASSERT_EQ(load(drawing, pvWiden(pvDbCorpusPath() + "/" + file.path), isDwg(file.path)),
              Tavo::eOk);
    const std::vector<KtDbObjectId> tables = tableCorpusTables(drawing);
    ASSERT_EQ(tables.size(), 1u);
    const TableCorpusSnapshot loaded = tableCorpusMeasure(tables[0]);
    EXPECT_EQ(loaded.rows, file.rows);
    EXPECT_EQ(loaded.columns, file.columns);
    if (file.handle) {
        EXPECT_EQ(loaded.handle, file.handle);
    }
    for (const std::wstring &text : file.texts)
        EXPECT_NE(std::find(loaded.texts.begin(), loaded.texts.end(), text), loaded.texts.end())
                << tableCorpusNarrow(text);
    if (file.columnWidth > 0.0) {
        for (double width : loaded.widths)
            EXPECT_NEAR(width, file.columnWidth, kTableCorpusTol);
    }
    EXPECT_EQ(loaded.blockName.substr(0, 2), L"*T");
    ASSERT_FALSE(loaded.blockTexts.empty());

    const bool hadFieldList = tableCorpusHasFieldList(drawing);
    PvTempDir temp("pvtablecorpus");
    ASSERT_TRUE(temp.isValid());

    struct Save
    {
        bool dwg;
        KtDb::KtDbDwgVersion version;
        const char *name;
    };

    for (const Save &save : {Save{false, KtDb::kDwgAC1027, "again2013.dxf"},
                             Save{false, KtDb::kDwgAC1018, "again2004.dxf"},
                             Save{true, KtDb::kDwgAC1027, "again2013.dwg"},
                             Save{true, KtDb::kDwgAC1018, "again2004.dwg"},
                             Save{true, KtDb::kDwgAC1015, "again2000.dwg"},
                             Save{true, KtDb::kDwgAC1014, "again14.dwg"}}) {
        SCOPED_TRACE(save.name);
        const std::wstring saved = temp.wpath(save.name);
        ASSERT_EQ(save.dwg ? drawing.saveAs(saved.c_str(), false, save.version)
                           : drawing.dxfOut(saved.c_str(), 16, save.version),
                  Tavo::eOk);
        KtDbDatabase reloaded(false, true);
        ASSERT_EQ(load(reloaded, saved, save.dwg), Tavo::eOk);
        const std::vector<KtDbObjectId> again = tableCorpusTables(reloaded);
        ASSERT_EQ(again.size(), 1u);
        ASSERT_NO_FATAL_FAILURE(tableCorpusExpectSame(tableCorpusMeasure(again[0]), loaded));
        EXPECT_EQ(tableCorpusRebuiltTexts(again[0]), loaded.blockTexts);
    }
    // The saves left the drawing as it was: the table, its block's very entities, and no field
    // list the saves made for their files.
    const TableCorpusSnapshot after = tableCorpusMeasure(tables[0]);
    ASSERT_NO_FATAL_FAILURE(tableCorpusExpectSame(after, loaded));
    EXPECT_EQ(after.blockHandles, loaded.blockHandles);
    EXPECT_EQ(tableCorpusHasFieldList(drawing), hadFieldList);
    // Nor do they leave the block to be rebuilt at the table's next close.
    KtDbTable *table = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(tables[0], table, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(table->close(), Tavo::eOk);
    EXPECT_EQ(tableCorpusMeasure(tables[0]).blockHandles, loaded.blockHandles);
    EXPECT_EQ(tableCorpusRebuiltTexts(tables[0]), loaded.blockTexts);
}

namespace {

std::vector<TableCorpusCase> tableCorpusCases()
{
    std::vector<TableCorpusCase> cases;
    for (const char *path : {"dxf/libredwg/test__test-data__example_2000.dxf",
                             "dxf/libredwg/test__test-data__example_2004.dxf",
                             "dxf/libredwg/test__test-data__example_2007.dxf",
                             "dxf/libredwg/test__test-data__example_2010.dxf",
                             "dxf/libredwg/test__test-data__example_2013.dxf",
                             "dwg/libredwg/test__test-data__example_r13.dwg",
                             "dwg/libredwg/test__test-data__example_r14.dwg",
                             "dwg/libredwg/test__test-data__example_2000.dwg",
                             "dwg/libredwg/test__test-data__example_2004.dwg",
                             "dwg/libredwg/test__test-data__example_2007.dwg",
                             "dwg/libredwg/test__test-data__example_2010.dwg",
                             "dwg/libredwg/test__test-data__example_2013.dwg"})
        cases.push_back({path, 20, 9, L"4F2", {}, 0.0});
    cases.push_back({"dxf/libredwg/test__test-data__2000__TS1.dxf",
                     3,
                     5,
                     nullptr,
                     {L"some text", L"some texst"},
                     0.0});
    cases.push_back({"dxf/ezdxf/examples_dxf__acad_table_simple.dxf", 3, 3, nullptr, {}, 152.0});
    return cases;
}

// "example_2000_dxf", "2000__TS1_dxf" and the like.
std::string tableCorpusCaseName(const ::testing::TestParamInfo<TableCorpusCase> &info)
{
    std::string name = info.param.path;
    name = name.substr(name.find_last_of('/') + 1);
    const std::string prefix = "test__test-data__";
    if (name.compare(0, prefix.size(), prefix) == 0)
        name = name.substr(prefix.size());
    for (char &c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Corpus, KtDbTableCorpusTest, ::testing::ValuesIn(tableCorpusCases()),
                         tableCorpusCaseName);
