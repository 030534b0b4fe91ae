// The pre-R13 drawings of the corpus through the database's DWG read path: the readable ones
// hold what the ENTITIES section of their DXF twin lists, the oldest generations are refused,
// and damaged ones answer in time.
#include "KtDb2dPolyline.h"
#include "KtDb3dPolyline.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbHeaderVar.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayout.h"
#include "KtDbLayoutImp.h"
#include "KtDbObjectIterator.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbPolyFaceMesh.h"
#include "KtDbPolygonMesh.h"
#include "KtDbSystemInternals.h"
#include "KtDbText.h"
#include "KtDbVXTableRecord.h"
#include "KtDbViewport.h"
#include "PvDbSpaceContents.h"
#include "PvDwgCorpusFixture.h"
#include "PvDwgTestSupport.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The entities of a DXF file's ENTITIES section by name, the vertices and attributes apart, the
// sequence ends not at all; a 3D line counts as a line.
std::map<std::wstring, int> r12CorpusDxfEntities(const std::string &path)
{
    std::map<std::wstring, int> counts;
    pvDwgForEachDxfEntitiesGroup(path, [&](const std::string &code, const std::string &value) {
        if (code != "0" || value == "SEQEND" || value == "ENDSEC")
            return;
        // Vertices and attributes count apart, under their owners' kinds.
        const std::string name = value == "3DLINE"   ? "LINE"
                                 : value == "VERTEX" ? "POLYLINE:VERTEX"
                                 : value == "ATTRIB" ? "INSERT:ATTRIB"
                                                     : value;
        ++counts[std::wstring(name.begin(), name.end())];
    });
    return counts;
}

// The number of sub-entities an iterator walks (deleted with it).
int r12CorpusWalk(KtDbObjectIterator *it)
{
    int count = 0;
    for (; it && !it->done(); it->step())
        ++count;
    delete it;
    return count;
}

// Model space as the DXF twin counts it: entities by DXF name, and the vertices of polylines
// and meshes and the attributes of inserts apart.
std::map<std::wstring, int> r12CorpusLoadedEntities(KtDbDatabase &db)
{
    std::map<std::wstring, int> counts = pvSpaceCounts(db);
    int vertices = 0;
    int attributes = 0;
    pvForEachSpaceEntity(pvSpaceId(db), [&](KtDbEntity *entity) {
        if (auto *p2 = KtDb2dPolyline::cast(entity))
            vertices += r12CorpusWalk(p2->vertexIterator());
        else if (auto *p3 = KtDb3dPolyline::cast(entity))
            vertices += r12CorpusWalk(p3->vertexIterator());
        else if (auto *grid = KtDbPolygonMesh::cast(entity))
            vertices += r12CorpusWalk(grid->vertexIterator());
        else if (auto *faces = KtDbPolyFaceMesh::cast(entity))
            vertices += r12CorpusWalk(faces->vertexIterator());
        else if (auto *reference = KtDbBlockReference::cast(entity))
            attributes += r12CorpusWalk(reference->attributeIterator());
    });
    if (vertices)
        counts[L"POLYLINE:VERTEX"] = vertices;
    if (attributes)
        counts[L"INSERT:ATTRIB"] = attributes;
    return counts;
}

class PvDwgR12Corpus : public PvDwgCorpusFixture
{};

} // namespace

// Every readable pre-R13 file opens in time with the entities of its twin; the generations
// before "AC1001" are refused as unsupported.
TEST_F(PvDwgR12Corpus, ReadableFilesHoldTheirTwinsEntities)
{
    const std::string &dir = m_dir;
    int readable = 0;
    int refused = 0;
    int compared = 0;
    for (const PvDwgCorpusEntry &entry : pvDwgCorpusEntries(dir, "dwg")) {
        const std::string &v = entry.version;
        const bool r12 = v == "AC1003" || v == "AC1004" || v == "AC1006" || v == "AC1009";
        const bool older = v == "AC1.40" || v == "AC2.10";
        if (!r12 && !older)
            continue;
        SCOPED_TRACE(entry.path);
        KtDbDatabase db(false, true);
        const PvDwgLoad load = pvDwgReadAndClose(db, dir + "/" + entry.path);
        if (older) {
            ++refused;
            EXPECT_EQ(load.read, Tavo::eUnsupportedFileFormat);
            continue;
        }
        ++readable;
        EXPECT_EQ(load.read, Tavo::eOk);
        EXPECT_EQ(load.close, Tavo::eOk);
        EXPECT_LT(load.seconds, pvTimeLimit(2.0));
        if (load.read != Tavo::eOk)
            continue;
        // The twin: the same name under dxf/ with the extension .dxf.
        std::string twin = "dxf/" + entry.path.substr(4);
        twin.replace(twin.size() - 4, 4, ".dxf");
        if (!std::filesystem::exists(dir + "/" + twin))
            continue;
        ++compared;
        const std::map<std::wstring, int> expected = r12CorpusDxfEntities(dir + "/" + twin);
        EXPECT_EQ(r12CorpusLoadedEntities(db), expected);
    }
    EXPECT_EQ(readable, 8);
    EXPECT_EQ(refused, 3);
    EXPECT_EQ(compared, 7);
}

// A drawing of paper space alone keeps its paper in the header's limits and names no current
// viewport: its layout gets a sheet on those limits, and the sheet's viewport is current.
// The texts of an R11 drawing stand where they stood once it is saved and read again: the loader
// places a justified text about its alignment point, as the DWG and DXF readers do.
TEST_F(PvDwgR12Corpus, TextsStandWhereTheyStoodOnceSavedAndReadAgain)
{
    const std::string path = m_dir + "/dwg/libredwg/test__test-data__r11__ACEB10.dwg";
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "corpus drawing missing";
    const auto positions = [](KtDbDatabase &db) {
        std::map<std::string, KtGePoint3d> found;
        pvForEachSpaceEntity(pvSpaceId(db, true), [&](KtDbEntity *entity) {
            if (const KtDbText *text = KtDbText::cast(entity))
                found[std::to_string(entity->objectId().handle().value())] = text->position();
        });
        return found;
    };
    KtDbDatabase db(false, true);
    ASSERT_EQ(pvDwgReadAndClose(db, path).read, Tavo::eOk);
    const std::map<std::string, KtGePoint3d> before = positions(db);
    ASSERT_GT(before.size(), 50u);
    PvTempDir temp("r12texts");
    ASSERT_TRUE(temp.isValid());
    const std::wstring saved = temp.wpath("aceb10.dxf");
    ASSERT_EQ(db.dxfOut(saved.c_str(), 16, KtDb::kDwgAC1027), Tavo::eOk);
    KtDbDatabase back(false, true);
    ASSERT_EQ(back.dxfIn(saved.c_str()), Tavo::eOk);
    const std::map<std::string, KtGePoint3d> after = positions(back);
    ASSERT_EQ(after.size(), before.size());
    int moved = 0;
    for (const auto &[handle, position] : before) {
        const auto found = after.find(handle);
        ASSERT_NE(found, after.end()) << handle;
        moved += found->second.distanceTo(position) > 1e-9;
    }
    EXPECT_EQ(moved, 0);
}

TEST_F(PvDwgR12Corpus, APaperSpaceDrawingsLayoutHasASheetOnItsLimits)
{
    const std::string path = m_dir + "/dwg/libredwg/test__test-data__r11__ACEB10.dwg";
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "corpus drawing missing";
    KtDbDatabase db(false, true);
    ASSERT_EQ(pvDwgReadAndClose(db, path).read, Tavo::eOk);
    ASSERT_FALSE(db.tilemode());

    KtDbBlockTableRecord *space = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(KtDbSystemInternals::getImpDatabase(&db)->headerVar().paperSpace(),
                               space, KtDb::kForRead),
              Tavo::eOk);
    const KtDbObjectId layoutId = space->getLayoutId();
    (void)space->close();
    KtDbLayout *layout = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(layoutId, layout, KtDb::kForRead), Tavo::eOk);
    KtGePoint2d low, high;
    layout->getLimits(low, high);
    double paperLow[2] = {}, paperHigh[2] = {};
    auto *imp = static_cast<KtDbLayoutImp *>(KtDbSystemInternals::getImpObject(layout));
    EXPECT_EQ(imp->getBorders(paperLow, paperHigh, nullptr, nullptr), Tavo::eOk);
    (void)layout->close();

    const struct
    {
        const char *name;
        double value;
        double expected;
    } values[] = {{"limits low x", low.x, 0.0},         {"limits low y", low.y, 0.0},
                  {"limits high x", high.x, 44.0},      {"limits high y", high.y, 34.0},
                  {"paper low x", paperLow[0], 0.0},    {"paper low y", paperLow[1], 0.0},
                  {"paper high x", paperHigh[0], 44.0}, {"paper high y", paperHigh[1], 34.0}};

    for (const auto &v : values) {
        SCOPED_TRACE(v.name);
        EXPECT_NEAR(v.value, v.expected, 1e-9);
    }

    KtDbVXTableRecord *record = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(KtDbSystemInternals::getImpDatabase(&db)->headerVar().topvpind(),
                               record, KtDb::kForRead),
              Tavo::eOk);
    const KtDbObjectId sheetId = record->viewportEntityId();
    (void)record->close();
    KtDbViewport *sheet = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(sheetId, sheet, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(sheet->number(), 1);
    EXPECT_TRUE(sheet->isActiveViewport());
    (void)sheet->close();
}

// The pre-R13 files of the hostile set answer, with a drawing or a status, in time.
TEST_F(PvDwgR12Corpus, HostileFilesAnswerAStatus)
{
    const std::string &dir = m_dir;
    const std::vector<std::string> hostile = pvDwgCorpusPaths(dir, "hostile", {"AC1002", "AC1003"});
    pvDwgExpectFilesAnswer(dir, hostile, pvTimeLimit(2.0));
    EXPECT_EQ(hostile.size(), 15u);
}
