// Whole drawings of the corpus through the database's DXF load: one result per file, by the
// version the corpus index gives it, and the contents of a few known drawings.
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbEntity.h"
#include "KtDbLayout.h"
#include "KtDbProxyClass.h"
#include "KtDbProxyInfo.h"
#include "KtDbUndeadEntity.h"
#include "KtRxClass.h"
#include "PvDbDxfRuntimeTest.h"
#include "PvDbSpaceContents.h"
#include "PvEntityTestSupport.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>

namespace {

// Loads drawings from a corpus directory and compares what comes back with what is known about
// them. The first test walks the rows of INDEX.tsv, loads each DXF row into a database of its own,
// picks the expected status from the version column and at the end checks how many rows fell into
// each group. The other two load named drawings and compare entity counts per DXF name. All three
// go through loadInto and build their paths on the directory found here, which PV_CORPUS_DIR
// overrides; where the corpus is absent they skip instead of failing.
std::string loadCorpusDir()
{
    if (const char *dir = std::getenv("PV_CORPUS_DIR"))
        return dir;
    return pvCorpusDir();
}

struct LoadResult
{
    Tavo::ErrorStatus status = Tavo::eOk;
    double seconds = 0;
};

// The clock starts after the path is widened, so seconds covers dxfIn alone. The status is handed
// back unjudged, because the callers expect different answers.
LoadResult loadInto(KtDbDatabase &db, const std::string &path)
{
    const std::wstring wide = std::filesystem::path(path).wstring();
    const auto start = std::chrono::steady_clock::now();
    LoadResult result;
    result.status = db.dxfIn(wide.c_str(), nullptr);
    result.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return result;
}

class PvDbDxfLoadCorpus : public PvDbDxfRuntimeTest
{};

} // namespace

TEST_F(PvDbDxfLoadCorpus, EveryDxfFileAnswersAsItsVersionSays)
{
    const std::string dir = loadCorpusDir();
    std::ifstream index(dir + "/INDEX.tsv");
    if (!index)
        GTEST_SKIP() << "no corpus at " << dir;
    // A version must be in this set or the next, or match one of the names compared below. Any
    // other value fails the test, so a new kind of file in the index needs an expected answer here
    // first.
    const std::set<std::string> loadable = {"AC1012", "AC1014", "AC1015", "AC1018",
                                            "AC1021", "AC1024", "AC1027"};
    const std::set<std::string> older = {"AC2.10", "AC1003", "AC1004", "AC1006"};
    // Damaged drawings, which may answer an error: path and why.
    const std::map<std::string, std::string> damaged = {};
    // Rows met per group. The totals at the end use it to catch rows that no longer reach their
    // branch; without them an empty index would pass.
    std::map<std::string, int> seen;
    std::string line;
    while (std::getline(index, line)) {
        std::istringstream fields(line);
        std::string path, kind, version;
        // The first three tab-separated columns are read. A row with fewer leaves the rest empty,
        // and an empty kind is skipped.
        std::getline(fields, path, '\t');
        std::getline(fields, kind, '\t');
        std::getline(fields, version, '\t');
        if (kind != "dxf" && kind != "hostile")
            continue;
        // rfind from position 0 is a prefix test: hostile/dxf/a.dxf goes on, while
        // hostile/other/a.bin is left out.
        if (kind == "hostile" && path.rfind("hostile/dxf/", 0) != 0)
            continue;
        // The prefix is seven characters long, so "binary AC1015" becomes "AC1015" and a binary
        // file is held to the same answer as a text file of that version.
        if (version.rfind("binary ", 0) == 0)
            version = version.substr(7);
        SCOPED_TRACE(path + " " + version);
        KtDbDatabase db(false, true);
        // Taken before the load, so that a refused AC1032 file can be shown to have left the
        // object count as it was.
        const std::int32_t before = db.approxNumObjects();
        const LoadResult result = loadInto(db, dir + "/" + path);
        // This stands before the hostile rows are sorted out, so the time limit binds them too.
        EXPECT_LT(result.seconds, pvTimeLimit(2.0));
        // A hostile file may answer any status; what is tested is that the load comes back, and in
        // time.
        if (kind == "hostile") {
            ++seen["hostile"];
            continue;
        }
        if (loadable.count(version)) {
            ++seen["loadable"];
            // A path listed in damaged still counts as loadable, so listing one leaves that total
            // unchanged.
            if (!damaged.count(path)) {
                EXPECT_EQ(result.status, Tavo::eOk);
            }
        } else if (version == "AC1032") {
            ++seen["AC1032"];
            EXPECT_EQ(result.status, Tavo::eUnknownDxfFileFormat);
            EXPECT_EQ(db.approxNumObjects(), before);
        } else if (version == "AC1009" || version == "no header") {
            // A file without a header is held to the same refusal as AC1009.
            ++seen["R12"];
            EXPECT_EQ(result.status, Tavo::eUnsupportedFileFormat);
        } else if (older.count(version)) {
            ++seen["older"];
            EXPECT_EQ(result.status, Tavo::eNotImplementedYet);
        } else {
            ADD_FAILURE() << "a version the test does not know";
        }
    }
    // These totals follow the index: adding or removing a DXF row there means changing the
    // matching number here. A group never met reads as 0 and fails.
    EXPECT_EQ(seen["loadable"], 115);
    EXPECT_EQ(seen["AC1032"], 29);
    EXPECT_EQ(seen["R12"], 18);
    EXPECT_EQ(seen["older"], 9);
    EXPECT_EQ(seen["hostile"], 55);
}

TEST_F(PvDbDxfLoadCorpus, KnownDrawingsHoldTheirEntities)
{
    const std::string dir = loadCorpusDir();
    if (!std::filesystem::exists(dir + "/INDEX.tsv"))
        GTEST_SKIP() << "no corpus at " << dir;

    struct Case
    {
        const char *path;
        std::map<std::wstring, int> counts;
    };

    // Shared by the .dxf and .dxfb files of example_2000, so both forms must give the same counts.
    const std::map<std::wstring, int> example2000 = {{L"LINE", 8},        {L"ARC", 2},
                                                     {L"LWPOLYLINE", 11}, {L"POLYLINE", 2},
                                                     {L"TEXT", 2},        {L"INSERT", 10}};
    const Case cases[] = {
            {"dxf/libredwg/test__test-data__sample_2013.dxf",
             {{L"LINE", 3}, {L"CIRCLE", 1}, {L"LWPOLYLINE", 1}, {L"TEXT", 1}}},
            {"dxf/libredwg/test__test-data__example_2000.dxf", example2000},
            {"dxf/libredwg/test__test-data__example_2000.dxfb", example2000},
            {"dxf/ezdxf/integration_tests__data__duplicate_handles.dxf",
             {{L"LINE", 111}, {L"TEXT", 19}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        KtDbDatabase db(false, true);
        ASSERT_EQ(loadInto(db, dir + "/" + c.path).status, Tavo::eOk);
        const std::map<std::wstring, int> counts = pvSpaceCounts(db);
        // Just the types named in the case are compared. Others in the space don't fail it, and a
        // type that is missing counts as 0.
        for (const auto &[name, count] : c.counts) {
            const auto found = counts.find(name);
            EXPECT_EQ(found == counts.end() ? 0 : found->second, count)
                    << std::string(name.begin(), name.end());
        }
        if (std::string(c.path).find("example_2000") != std::string::npos) {
            EXPECT_GE(pvLayoutNames(db).size(), 2u);
        }
    }
}

// The model-space record of this drawing is stored as "*U" with its true name in extended data;
// the drawing loads with the record as model space under its own handle and every block whole.
TEST_F(PvDbDxfLoadCorpus, R14DrawingWithItsModelSpaceUnderAnAnonymousNameLoadsWhole)
{
    const std::string dir = loadCorpusDir();
    const std::string path = dir + "/dxf/libredwg/test__test-data__example_r14.dxf";
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "no corpus at " << dir;
    KtDbDatabase db(false, true);
    ASSERT_EQ(loadInto(db, path).status, Tavo::eOk);
    // The proxy counts under the class it stands for.
    const std::map<std::wstring, int> model{
            {L"3DFACE", 2},      {L"3DSOLID", 1},     {L"ARC", 2},      {L"ATTDEF", 2},
            {L"DIMENSION", 9},   {L"ELLIPSE", 1},     {L"HATCH", 1},    {L"INSERT", 12},
            {L"LINE", 8},        {L"LWPOLYLINE", 11}, {L"MLINE", 1},    {L"MTEXT", 1},
            {L"MULTILEADER", 1}, {L"POINT", 1},       {L"POLYLINE", 2}, {L"RAY", 1},
            {L"REGION", 2},      {L"SOLID", 1},       {L"SPLINE", 2},   {L"TEXT", 2},
            {L"TOLERANCE", 1},   {L"WIPEOUT", 2},     {L"XLINE", 1}};
    // Here whole maps are compared, so a type that isn't listed fails as surely as a wrong count.
    EXPECT_EQ(pvSpaceCounts(db), model);
    const std::map<std::wstring, int> paper{{L"VIEWPORT", 1}};
    EXPECT_EQ(pvSpaceCounts(db, true), paper);
    EXPECT_EQ(pvBlockRecordCount(db), 16);

    // Stays open until the end of the test, because the blocks below are looked up through it.
    KtDbBlockTable *table = nullptr;
    ASSERT_EQ(db.getBlockTable(table, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(table->modelSpaceId().handle(), KtDbHandle(L"1F"));
    EXPECT_EQ(table->paperSpaceId().handle(), KtDbHandle(L"55"));

    struct Block
    {
        const wchar_t *name;
        std::map<std::wstring, int> counts;
    };

    const Block blocks[] = {
            {L"BLOKO", {{L"ATTDEF", 1}, {L"LINE", 4}}},
            {L"CIRKLO_PUNKTOJ", {{L"CIRCLE", 1}, {L"POINT", 12}}},
            {L"*T14", {{L"LINE", 32}, {L"MTEXT", 7}}},
    };
    for (const Block &block : blocks) {
        SCOPED_TRACE(std::string(block.name, block.name + std::wcslen(block.name)));
        KtDbObjectId id;
        ASSERT_EQ(table->getAt(block.name, id), Tavo::eOk);
        std::map<std::wstring, int> counts;
        pvForEachSpaceEntity(id, [&](KtDbEntity *entity) { ++counts[entity->isA()->dxfName()]; });
        EXPECT_EQ(counts, block.counts);
    }
    (void)table->close();
}
