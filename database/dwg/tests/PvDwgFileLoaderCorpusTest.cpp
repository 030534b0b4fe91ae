// Whole R13 to 2000 drawings of the corpus through the database's DWG read path: one result per
// file by the version the corpus index gives it, cut files, and the contents of known drawings.
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbClassDictionary.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbEntity.h"
#include "KtDbHandleTable.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayout.h"
#include "KtDbProxyClass.h"
#include "KtDbProxyInfo.h"
#include "KtDbStub.h"
#include "KtDbSystemInternals.h"
#include "KtDbUndeadEntity.h"
#include "KtDwgFileHandle.h"
#include "KtRxClass.h"
#include "PvDbDwgInFuzzDriver.h"
#include "PvDbDxfCorpusWalk.h"
#include "PvDbDxfRuntimeTest.h"
#include "PvDbRoundTrip.h"
#include "PvDbSpaceContents.h"
#include "PvDbTestHost.h"
#include "PvDwgExampleDrawing.h"
#include "PvDwgFileLoader.h"
#include "PvDwgTestSupport.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The model-space entities that a DXF file's text lists: the ENTITIES section less the entities
// flagged for paper space (group 67 = 1) and the sub-entities of polylines and references.
std::map<std::wstring, int> dxfTextModelSpaceCounts(const std::string &path)
{
    std::map<std::wstring, int> counts;
    std::string current;
    bool paper = false;
    auto flush = [&] {
        if (!current.empty() && !paper)
            ++counts[std::wstring(current.begin(), current.end())];
        current.clear();
        paper = false;
    };
    pvDwgForEachDxfEntitiesGroup(path, [&](const std::string &code, const std::string &value) {
        if (code == "0") {
            flush();
            if (value != "VERTEX" && value != "SEQEND" && value != "ATTRIB" && value != "ENDSEC")
                current = value;
        } else if (code == "67" && value == "1") {
            paper = true;
        }
    });
    // A section the file does not close still counts its last entity.
    flush();
    return counts;
}

class PvDwgLoaderCorpus : public PvDbDxfRuntimeTest
{
protected:
    void SetUp() override
    {
        PvDbDxfRuntimeTest::SetUp();
        pvDwgTestStartRuntime();
    }
};

} // namespace

TEST_F(PvDwgLoaderCorpus, EveryDwgFileAnswersAsItsVersionSays)
{
    const std::string dir = pvDbCorpusPath();
    if (!std::filesystem::exists(dir + "/INDEX.tsv"))
        GTEST_SKIP() << "no corpus at " << dir;
    const std::set<std::string> loadable = {"AC1012", "AC1014", "AC1015"};
    // The pre-R13 generations the R12 loader reads, and the two before "AC1001" it refuses.
    const std::set<std::string> r12 = {"AC1003", "AC1004", "AC1006", "AC1009"};
    const std::set<std::string> older = {"AC1.40", "AC2.10"};
    int loaded = 0;
    int r12Loaded = 0;
    for (const PvDwgCorpusEntry &entry : pvDwgCorpusEntries(dir, "dwg")) {
        SCOPED_TRACE(entry.path);
        KtDbDatabase db(false, true);
        const PvDwgLoad load = pvDwgReadAndClose(db, dir + "/" + entry.path);
        if (loadable.count(entry.version)) {
            ++loaded;
            EXPECT_EQ(load.read, Tavo::eOk);
            EXPECT_EQ(load.close, Tavo::eOk);
            EXPECT_LT(load.seconds, pvTimeLimit(2.0));
            // The header variables and their checksum fields end in the last byte of the data.
            EXPECT_LE(load.headerEndBit, load.headerBits);
            EXPECT_GT(load.headerEndBit, load.headerBits - 8);
        } else if (entry.version == "AC1032") {
            EXPECT_EQ(load.read, Tavo::eUnsupportedFileFormat);
        } else if (r12.count(entry.version)) {
            ++r12Loaded;
            EXPECT_EQ(load.read, Tavo::eOk);
            EXPECT_EQ(load.close, Tavo::eOk);
            EXPECT_LT(load.seconds, pvTimeLimit(2.0));
        } else if (older.count(entry.version)) {
            EXPECT_EQ(load.read, Tavo::eUnsupportedFileFormat);
        }
    }
    EXPECT_EQ(loaded, 30);
    EXPECT_EQ(r12Loaded, 8);
}

TEST_F(PvDwgLoaderCorpus, CutFilesAnswerAStatus)
{
    const std::string dir = pvDbCorpusPath();
    if (!std::filesystem::exists(dir + "/INDEX.tsv"))
        GTEST_SKIP() << "no corpus at " << dir;
    pvDwgExpectCutFilesAnswer(dir, pvDwgCorpusPaths(dir, "dwg", {"AC1015"}), "", pvTimeLimit(2.0));
}

TEST_F(PvDwgLoaderCorpus, HostileFilesAnswerAStatus)
{
    const std::string dir = pvDbCorpusPath();
    if (!std::filesystem::exists(dir + "/INDEX.tsv"))
        GTEST_SKIP() << "no corpus at " << dir;
    const std::vector<std::string> hostile =
            pvDwgCorpusPaths(dir, "hostile", {"AC1002", "AC1003", "AC1012"});
    pvDwgExpectFilesAnswer(dir, hostile, pvTimeLimit(2.0));
    EXPECT_EQ(hostile.size(), 17u);
}

TEST_F(PvDwgLoaderCorpus, KnownDrawingsHoldTheirEntities)
{
    const std::string dir = pvDbCorpusPath();
    if (!std::filesystem::exists(dir + "/INDEX.tsv"))
        GTEST_SKIP() << "no corpus at " << dir;

    struct Twin
    {
        const char *dwg;
        const char *dxf;
        bool before2000;
        // An R13 file holds a hatch as a reference of an anonymous block, read as the hatch.
        bool hatchesAsReferences = false;
    };

    const Twin twins[] = {{"dwg/libredwg/test__test-data__example_2000.dwg",
                           "dxf/libredwg/test__test-data__example_2000.dxf", false},
                          {"dwg/libredwg/test__test-data__example_r13.dwg",
                           "dxf/libredwg/test__test-data__example_r13.dxf", true, true},
                          {"dwg/libredwg/test__test-data__example_r14.dwg",
                           "dxf/libredwg/test__test-data__example_r14.dxf", true}};
    // The kinds both files of a pair keep as they are. The R13 and R14 twins write tables and
    // arc dimensions as references of anonymous blocks, so these count as INSERT there.
    const wchar_t *const kinds[] = {L"LINE",   L"ARC",     L"LWPOLYLINE", L"POLYLINE", L"TEXT",
                                    L"MTEXT",  L"INSERT",  L"DIMENSION",  L"SPLINE",   L"ELLIPSE",
                                    L"3DFACE", L"SOLID",   L"ATTDEF",     L"XLINE",    L"RAY",
                                    L"REGION", L"3DSOLID", L"TOLERANCE",  L"MLINE",    L"WIPEOUT"};
    for (const Twin &twin : twins) {
        SCOPED_TRACE(twin.dwg);
        KtDbDatabase db(false, true);
        ASSERT_EQ(pvDwgReadAndClose(db, dir + "/" + twin.dwg).read, Tavo::eOk);
        std::map<std::wstring, int> counts = pvSpaceCounts(db);
        const std::map<std::wstring, int> expected = dxfTextModelSpaceCounts(dir + "/" + twin.dxf);
        ASSERT_FALSE(expected.empty());
        if (twin.before2000)
            counts[L"INSERT"] += counts[L"ACAD_TABLE"] + counts[L"ARC_DIMENSION"];
        if (twin.hatchesAsReferences) {
            EXPECT_EQ(counts[L"HATCH"], 1);
            counts[L"INSERT"] += counts[L"HATCH"];
        }
        for (const wchar_t *kind : kinds) {
            const auto found = counts.find(kind);
            const auto wanted = expected.find(kind);
            EXPECT_EQ(found == counts.end() ? 0 : found->second,
                      wanted == expected.end() ? 0 : wanted->second)
                    << std::string(kind, kind + std::wcslen(kind));
        }
    }

    // The 2000 drawing: its twin's model space as the DXF reader gives it, a viewport in its
    // active paper space and its three layouts.
    KtDbDatabase db(false, true);
    ASSERT_EQ(pvDwgReadAndClose(db, dir + "/" + twins[0].dwg).read, Tavo::eOk);
    pvDwgExpectExampleDrawing(db);
    EXPECT_GE(pvSpaceCounts(db, true)[L"VIEWPORT"], 1);
}

// Every seed of the DWG read path's fuzzer runs through its driver, which keeps it sound.
TEST_F(PvDwgLoaderCorpus, FuzzSeedsReplay)
{
    const std::vector<PvFuzzSeed> seeds = pvFuzzSeeds("dwg-in");
    for (const PvFuzzSeed &seed : seeds) {
        SCOPED_TRACE(seed.name);
        EXPECT_EQ(pvFuzzDwgIn(seed.bytes.data(), seed.bytes.size()), 0);
    }
    EXPECT_FALSE(seeds.empty());
}

namespace {

// A host that has every section read through a CRC stream: the loader then reads its records
// through the stream's calls, not from the mapped file in place.
class CheckedStreamHost : public PvDbTestHost
{
public:
    bool doFullCRCCheck() override { return true; }
};

} // namespace

// The records of an R13 to 2000 file read from the mapped file in place give every object, entity
// and layer that reading them through a stream gives.
TEST_F(PvDwgLoaderCorpus, RecordsReadInPlaceAsThroughTheStream)
{
    const std::string dir = pvDbCorpusPath();
    if (!std::filesystem::exists(dir + "/INDEX.tsv"))
        GTEST_SKIP() << "no corpus at " << dir;
    for (const char *path : {"dwg/libredwg/test__test-data__example_2000.dwg",
                             "dwg/libredwg/test__test-data__example_r13.dwg",
                             "dwg/libredwg/test__test-data__example_r14.dwg"}) {
        SCOPED_TRACE(path);
        KtDbDatabase mapped(false, true);
        ASSERT_EQ(pvRoundTripLoad(mapped, dir + "/" + path), Tavo::eOk);
        KtDbDatabase streamed(false, true);
        KtDbHostApplicationServices *former = s_pServices;
        CheckedStreamHost host;
        (void)ktdbSetHostApplicationServices(&host);
        const Tavo::ErrorStatus es = pvRoundTripLoad(streamed, dir + "/" + path);
        (void)ktdbSetHostApplicationServices(former);
        ASSERT_EQ(es, Tavo::eOk);
        const std::string inPlace = pvRoundTripDigestText(pvRoundTripDigest(mapped, true));
        EXPECT_GT(inPlace.size(), 1000u);
        EXPECT_EQ(inPlace, pvRoundTripDigestText(pvRoundTripDigest(streamed, true)));
    }
}
