// Without the modeler module every region of a drawing is a placeholder that keeps its record:
// loaded from DXF and DWG, saved as the drawing's version, its modeler data comes back unchanged.

#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbEntity.h"
#include "KtDbRegion.h"
#include "PvDbDxfRuntimeTest.h"
#include "PvDbSpaceContents.h"
#include "PvDwgTestSupport.h"
#include "PvSpaModelerMgr.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

/// The lines of groups 1 and 3 of each REGION record of a text DXF file, by handle.
std::map<std::string, std::vector<std::string>> placeholderRegionLines(const std::string &path)
{
    std::map<std::string, std::vector<std::string>> found;
    // Binary mode keeps line ends the same on every platform; the carriage returns are then
    // stripped by hand below.
    std::ifstream in(path, std::ios::binary);
    std::string code;
    std::string value;
    bool inside = false;
    std::string handle;
    // A text DXF is a run of line pairs, group code and then value. Both reads must succeed, so an
    // unpaired last line is dropped, and one extra or missing line would shift every later pair.
    while (std::getline(in, code) && std::getline(in, value)) {
        if (!code.empty() && code.back() == '\r')
            code.pop_back();
        if (!value.empty() && value.back() == '\r')
            value.pop_back();
        // atoi skips the blanks that pad a code, so "  5" gives 5. Text that is no number gives 0
        // and would count as the start of a record.
        const int number = std::atoi(code.c_str());
        // Group 0 opens a new record and so also ends the previous one. After REGION the lines
        // count as inside; at the next group 0, say LINE, inside turns false and the handle is
        // forgotten.
        if (number == 0) {
            inside = value == "REGION";
            handle.clear();
            continue;
        }
        if (!inside)
            continue;
        // The first group 5 names the record and later ones are ignored. Groups 1 and 3 are kept
        // in file order, and those ahead of the handle are dropped, so a region without such lines
        // has no entry in the map.
        if (number == 5 && handle.empty())
            handle = value;
        else if ((number == 1 || number == 3) && !handle.empty())
            found[handle].push_back(value);
    }
    return found;
}

/// The REGION records of every block of db: placeholders, and regions of the class itself.
std::pair<int, int> placeholderRegions(KtDbDatabase &db)
{
    std::pair<int, int> found{0, 0};
    KtDbBlockTable *table = nullptr;
    // Without a block table the answer is 0 and 0, which the callers' checks on the placeholder
    // count turn into a failure.
    if (db.getBlockTable(table, KtDb::kForRead) != Tavo::eOk)
        return found;
    pvForEachBlockRecord(table, [&](KtDbBlockTableRecord *record, const wchar_t *) {
        pvForEachSpaceEntity(record->objectId(), [&](KtDbEntity *entity) {
            // A true region counts in second and is done with; anything else goes on to the
            // placeholder check.
            if (KtDbRegion::cast(entity)) {
                ++found.second;
                return;
            }
            const auto *placeholder = KtDbUndeadEntity::cast(entity);
            // The original class is asked for only on a placeholder; every other entity gives null
            // and is not counted.
            const KtDbProxyClass *original =
                    placeholder ? placeholder->proxyInfo().originalClass() : nullptr;
            // The null check of the name has to come first, because a wstring must not be built
            // from a null pointer. Placeholders of other classes are left out by the comparison.
            if (original && original->m_pDxfName && std::wstring(original->m_pDxfName) == L"REGION")
                ++found.first;
        });
    });
    (void)table->close();
    return found;
}

class KtDbRegionPlaceholderTest : public PvDbDxfRuntimeTest
{
protected:
    void SetUp() override
    {
        // The base starts the runtime pieces the manager call relies on, so it runs first.
        PvDbDxfRuntimeTest::SetUp();
        // The first start fails to load the module and records that it is missing.
        (void)getSpaModelerMgr()->getTavoSpaModeler();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // modeler present.
        ASSERT_FALSE(pvHasSpaModeler());
        ASSERT_TRUE(m_temp.isValid());
    }

    PvTempDir m_temp{"pvregionph"};
};

// One corpus drawing, found by the same base name as DXF and as DWG, with the version each format
// is saved in.
struct PlaceholderCase
{
    const char *name;
    KtDb::KtDbDwgVersion dwgVersion;
    KtDb::KtDbDwgVersion dxfVersion;
};

// The first drawing is saved as kDwgAC1014 in DWG but as kDwgAC1015 in DXF; the other two use one
// version for both formats.
const PlaceholderCase kPlaceholderCases[] = {
        {"test__test-data__example_r14", KtDb::kDwgAC1014, KtDb::kDwgAC1015},
        {"test__test-data__example_2004", KtDb::kDwgAC1018, KtDb::kDwgAC1018},
        {"test__test-data__example_2007", KtDb::kDwgAC1021, KtDb::kDwgAC1021},
};

TEST_F(KtDbRegionPlaceholderTest, DxfRegionsAreKeptByPlaceholders)
{
    // An ASSERT leaves the whole test, not just the round, so a drawing that fails to load also
    // stops the ones after it.
    for (const PlaceholderCase &c : kPlaceholderCases) {
        SCOPED_TRACE(c.name);
        const std::string source = pvCorpusPath(std::string("dxf/libredwg/") + c.name + ".dxf");
        KtDbDatabase db(false, true);
        ASSERT_EQ(db.dxfIn(std::filesystem::path(source).wstring().c_str()), Tavo::eOk);
        const std::pair<int, int> regions = placeholderRegions(db);
        EXPECT_EQ(regions.first, 2);
        EXPECT_EQ(regions.second, 0);
        // The file name is the same in each round, so a save has to replace the file of the round
        // before.
        const std::string saved = m_temp.path("saved.dxf");
        ASSERT_EQ(db.dxfOut(std::filesystem::path(saved).wstring().c_str(), 16, c.dxfVersion),
                  Tavo::eOk);
        // The maps are compared with their keys, so a changed handle fails here just as a changed,
        // missing or reordered data line does.
        EXPECT_EQ(placeholderRegionLines(saved), placeholderRegionLines(source));
    }
}

TEST_F(KtDbRegionPlaceholderTest, DwgRegionsAreKeptByPlaceholders)
{
    for (const PlaceholderCase &c : kPlaceholderCases) {
        SCOPED_TRACE(c.name);
        KtDbDatabase db(false, true);
        ASSERT_EQ(
                pvDwgReadAndClose(db, pvCorpusPath(std::string("dwg/libredwg/") + c.name + ".dwg"))
                        .read,
                Tavo::eOk);
        const std::pair<int, int> regions = placeholderRegions(db);
        // The number of regions is left open here; what counts is that there are some, and that
        // the reread drawing gives the same pair.
        EXPECT_GT(regions.first, 0);
        EXPECT_EQ(regions.second, 0);
        const std::string saved = m_temp.path("saved.dwg");
        ASSERT_EQ(db.saveAs(std::filesystem::path(saved).wstring().c_str(), false, c.dwgVersion),
                  Tavo::eOk);
        KtDbDatabase reread(false, true);
        ASSERT_EQ(pvDwgReadAndClose(reread, saved).read, Tavo::eOk);
        EXPECT_EQ(placeholderRegions(reread), regions);
    }
}

// A drawing whose first region is renamed BODY: the body is kept by a placeholder too.
TEST_F(KtDbRegionPlaceholderTest, BodyEntityIsKeptByAPlaceholder)
{
    const std::string original = pvCorpusPath("dxf/libredwg/test__test-data__example_2000.dxf");
    std::ifstream in(original, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The pattern takes in the line ends, so REGION matches only as a whole line. It also relies
    // on the text having been read in binary mode, with its carriage returns.
    const std::size_t at = text.find("\nREGION\r\n");
    ASSERT_NE(at, std::string::npos);
    // The match starts at the newline, so the name begins at + 1 and has 6 characters. With at =
    // 100, characters 101 to 106 become the four of BODY, and the line end after them stays.
    text.replace(at + 1, 6, "BODY");
    const std::string source = m_temp.path("body.dxf");
    // The stream is a temporary, closed at the end of this statement, so the whole text is on disk
    // before dxfIn opens the file.
    std::ofstream(source, std::ios::binary) << text;

    KtDbDatabase db(false, true);
    ASSERT_EQ(db.dxfIn(std::filesystem::path(source).wstring().c_str()), Tavo::eOk);
    EXPECT_EQ(pvSpaceCounts(db)[L"BODY"], 1);
    const std::string saved = m_temp.path("saved-body.dxf");
    ASSERT_EQ(db.dxfOut(std::filesystem::path(saved).wstring().c_str(), 16, KtDb::kDwgAC1015),
              Tavo::eOk);
    std::ifstream back(saved, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(back)),
                              std::istreambuf_iterator<char>());
    EXPECT_NE(written.find("\nBODY\r\n"), std::string::npos);
    // The regions and the body together keep every modeler-data line of the file.
    const auto before = placeholderRegionLines(original);
    // An empty map would let the loop below pass without checking a single line.
    ASSERT_FALSE(before.empty());
    // The lines are searched in the whole saved text and not by record, because
    // placeholderRegionLines would not collect the record that is now a BODY.
    for (const auto &entry : before)
        for (const std::string &line : entry.second)
            EXPECT_NE(written.find(line), std::string::npos) << entry.first;
}

} // namespace
