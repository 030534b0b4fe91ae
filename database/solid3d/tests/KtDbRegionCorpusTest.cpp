// Regions of the corpus with the stand-in modeler: loaded from DXF and DWG, saved as their own
// version and loaded again, their modeler data unchanged; the GUID extended data of older
// files taken in and given back once per save; R12 saves leaving the drawing's regions alone.

#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbBody.h"
#include "KtDbDatabase.h"
#include "KtDbEntity.h"
#include "KtDbExtents.h"
#include "KtDbFunctions.h"
#include "KtDbModelerGeometryImp.h"
#include "KtDbRegion.h"
#include "KtDbSystemInternals.h"
#include "PvDbDxfRuntimeTest.h"
#include "PvDbSpaceContents.h"
#include "PvDwgTestSupport.h"
#include "PvSpaModelerMgr.h"
#include "PvTestSupport.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

/// The groups of the entities of one type in a text DXF file, by handle, each as its code and
/// the value line as written (trailing blanks kept).
using RegionGroups = std::map<std::string, std::vector<std::pair<int, std::string>>>;

RegionGroups regionCorpusGroups(const std::string &path, const std::string &type)
{
    RegionGroups found;
    std::ifstream in(path, std::ios::binary);
    std::string code;
    std::string value;
    bool inside = false;
    std::string handle;
    std::vector<std::pair<int, std::string>> groups;
    auto strip = [](std::string &line) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
    };
    auto finish = [&]() {
        if (inside && !handle.empty())
            found[handle] = groups;
        inside = false;
        handle.clear();
        groups.clear();
    };
    while (std::getline(in, code) && std::getline(in, value)) {
        strip(code);
        strip(value);
        const int number = std::atoi(code.c_str());
        if (number == 0) {
            finish();
            inside = value == type;
            continue;
        }
        if (!inside)
            continue;
        if (number == 5 && handle.empty())
            handle = value;
        groups.emplace_back(number, value);
    }
    finish();
    return found;
}

/// Only the modeler-data lines (groups 1 and 3) of each entity.
RegionGroups regionCorpusSatLines(const RegionGroups &all)
{
    RegionGroups lines;
    for (const auto &entry : all)
        for (const auto &group : entry.second)
            if (group.first == 1 || group.first == 3)
                lines[entry.first].push_back(group);
    return lines;
}

/// The regions of the model space and their implementations.
std::vector<KtDbObjectId> regionCorpusIds(KtDbDatabase &db)
{
    std::vector<KtDbObjectId> ids;
    KtDbBlockTable *table = nullptr;
    if (db.getBlockTable(table, KtDb::kForRead) != Tavo::eOk)
        return ids;
    KtDbBlockTableRecord *space = nullptr;
    if (table->getAt(L"*Model_Space", space, KtDb::kForRead) == Tavo::eOk) {
        KtDbBlockTableRecordIterator *it = nullptr;
        (void)space->newIterator(it);
        for (; it && !it->done(); it->step()) {
            KtDbEntity *entity = nullptr;
            if (it->getEntity(entity, KtDb::kForRead) != Tavo::eOk)
                continue;
            if (KtDbRegion::cast(entity))
                ids.push_back(entity->objectId());
            (void)entity->close();
        }
        delete it;
        (void)space->close();
    }
    (void)table->close();
    return ids;
}

/// Whether every region of ids opens and holds a body.
int regionCorpusBodies(const std::vector<KtDbObjectId> &ids)
{
    int bodies = 0;
    for (const KtDbObjectId &id : ids) {
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, id, KtDb::kForRead, nullptr) != Tavo::eOk)
            continue;
        if (const KtDbRegion *region = KtDbRegion::cast(object))
            bodies += region->isNull() ? 0 : 1;
        (void)object->close();
    }
    return bodies;
}

/// The REGION records of every block of db (placeholders of regions included) and how many of
/// them are regions with a body.
std::pair<int, int> regionCorpusEverywhere(KtDbDatabase &db)
{
    std::pair<int, int> found{0, 0};
    KtDbBlockTable *table = nullptr;
    if (db.getBlockTable(table, KtDb::kForRead) != Tavo::eOk)
        return found;
    pvForEachBlockRecord(table, [&](KtDbBlockTableRecord *record, const wchar_t *) {
        pvForEachSpaceEntity(record->objectId(), [&](KtDbEntity *entity) {
            const wchar_t *name = entity->isA()->dxfName();
            if (const auto *placeholder = KtDbUndeadEntity::cast(entity))
                if (const KtDbProxyClass *original = placeholder->proxyInfo().originalClass())
                    name = original->m_pDxfName;
            if (!name || std::wstring(name) != L"REGION")
                return;
            ++found.first;
            if (const KtDbRegion *region = KtDbRegion::cast(entity))
                found.second += region->isNull() ? 0 : 1;
        });
    });
    (void)table->close();
    return found;
}

class KtDbRegionCorpusTest : public PvDbDxfRuntimeTest
{
protected:
    void SetUp() override
    {
        PvDbDxfRuntimeTest::SetUp();
        ASSERT_TRUE(pvHasSpaModeler());
        ASSERT_NE(getSpaModelerMgr()->getTavoSpaModeler(), nullptr) << "no modeler module";
        ASSERT_TRUE(m_temp.isValid());
    }

    PvTempDir m_temp{"pvregion"};
};

struct RegionCorpusCase
{
    const char *name;
    KtDb::KtDbDwgVersion version;
    int regions;
    /// The DXF version it is saved as: its own, R2000 for an R14 file (no R14 DXF is written).
    KtDb::KtDbDwgVersion dxfVersion;
};

const RegionCorpusCase kRegionCorpus[] = {
        {"test__test-data__example_r14", KtDb::kDwgAC1014, 2, KtDb::kDwgAC1015},
        {"test__test-data__2000__TS1", KtDb::kDwgAC1015, 1, KtDb::kDwgAC1015},
        {"test__test-data__example_2004", KtDb::kDwgAC1018, 2, KtDb::kDwgAC1018},
        {"test__test-data__example_2007", KtDb::kDwgAC1021, 2, KtDb::kDwgAC1021},
        {"test__test-data__example_2013", KtDb::kDwgAC1027, 2, KtDb::kDwgAC1027},
};

// Saved as DXF of its own version, a region writes the modeler data it was read with.
TEST_F(KtDbRegionCorpusTest, DxfRegionsKeepTheirModelerDataByteForByte)
{
    for (const RegionCorpusCase &c : kRegionCorpus) {
        SCOPED_TRACE(c.name);
        const std::string source = pvCorpusPath(std::string("dxf/libredwg/") + c.name + ".dxf");
        KtDbDatabase db(false, true);
        ASSERT_EQ(db.dxfIn(std::filesystem::path(source).wstring().c_str()), Tavo::eOk);
        const std::vector<KtDbObjectId> ids = regionCorpusIds(db);
        ASSERT_EQ(static_cast<int>(ids.size()), c.regions);
        EXPECT_EQ(regionCorpusBodies(ids), c.regions);

        const std::string saved = m_temp.path("saved.dxf");
        ASSERT_EQ(db.dxfOut(std::filesystem::path(saved).wstring().c_str(), 16, c.dxfVersion),
                  Tavo::eOk);
        const RegionGroups before = regionCorpusGroups(source, "REGION");
        const RegionGroups after = regionCorpusGroups(saved, "REGION");
        ASSERT_EQ(after.size(), before.size());
        if (static_cast<int>(c.dxfVersion) < 30) {
            EXPECT_EQ(regionCorpusSatLines(after), regionCorpusSatLines(before));
            ASSERT_FALSE(regionCorpusSatLines(after).empty());
        } else {
            // A 2013 file keeps the body in its data-storage section: the entity has 290 and 2.
            for (const auto &entry : after) {
                bool guid = false;
                for (const auto &group : entry.second) {
                    EXPECT_NE(group.first, 1);
                    guid = guid || group.first == 2;
                }
                EXPECT_TRUE(guid);
            }
        }

        KtDbDatabase reread(false, true);
        ASSERT_EQ(reread.dxfIn(std::filesystem::path(saved).wstring().c_str()), Tavo::eOk);
        EXPECT_EQ(regionCorpusBodies(regionCorpusIds(reread)), c.regions);
        // A second save writes the same again.
        const std::string again = m_temp.path("again.dxf");
        ASSERT_EQ(reread.dxfOut(std::filesystem::path(again).wstring().c_str(), 16, c.dxfVersion),
                  Tavo::eOk);
        EXPECT_EQ(regionCorpusSatLines(regionCorpusGroups(again, "REGION")),
                  regionCorpusSatLines(after));
    }
}

// The DWG twins keep every region: a region with its body, or a placeholder where the body
// could not be read (never a region saved without it); a save in the drawing's own version
// reads back the same.
TEST_F(KtDbRegionCorpusTest, DwgRegionsLoadAndSaveWithTheirBodies)
{
    for (const RegionCorpusCase &c : kRegionCorpus) {
        SCOPED_TRACE(c.name);
        KtDbDatabase db(false, true);
        ASSERT_EQ(
                pvDwgReadAndClose(db, pvCorpusPath(std::string("dwg/libredwg/") + c.name + ".dwg"))
                        .read,
                Tavo::eOk);
        const std::pair<int, int> read = regionCorpusEverywhere(db);
        EXPECT_GT(read.first, 0);
        if (static_cast<int>(c.version) < 24)
            EXPECT_EQ(read.second, read.first);
        // This drawing's table content has no class number for an R2000 file: the save fails
        // for a record that is no region.
        if (std::string(c.name).find("TS1") != std::string::npos)
            continue;

        const std::string saved = m_temp.path("saved.dwg");
        ASSERT_EQ(db.saveAs(std::filesystem::path(saved).wstring().c_str(), false, c.version),
                  Tavo::eOk);
        KtDbDatabase reread(false, true);
        ASSERT_EQ(pvDwgReadAndClose(reread, saved).read, Tavo::eOk);
        EXPECT_EQ(regionCorpusEverywhere(reread), read);
    }
}

// Older files carry the revision GUID in extended data: one set per saved region however often
// the drawing is saved, and the open drawing's regions keep none.
TEST_F(KtDbRegionCorpusTest, GuidExtendedDataIsWrittenOncePerSaveAndTakenBack)
{
    const std::string source = pvCorpusPath("dxf/libredwg/test__test-data__example_2000.dxf");
    KtDbDatabase db(false, true);
    ASSERT_EQ(db.dxfIn(std::filesystem::path(source).wstring().c_str()), Tavo::eOk);
    const std::vector<KtDbObjectId> ids = regionCorpusIds(db);
    ASSERT_FALSE(ids.empty());
    // The GUID items of each region, values without their padding.
    auto guidItems = [](const RegionGroups &all) {
        std::map<std::string, std::vector<std::string>> items;
        for (const auto &entry : all) {
            bool inside = false;
            for (const auto &group : entry.second) {
                if (group.first == 1001)
                    inside = group.second == "ACAD_OBJECT_CHANGE_GUID";
                else if (inside && group.first >= 1000) {
                    const std::size_t first = group.second.find_first_not_of(' ');
                    items[entry.first].push_back(
                            first == std::string::npos ? "" : group.second.substr(first));
                }
            }
        }
        return items;
    };
    const auto sourceGuids = guidItems(regionCorpusGroups(source, "REGION"));
    ASSERT_FALSE(sourceGuids.empty());
    for (int save = 0; save < 2; ++save) {
        const std::string saved = m_temp.path("guid" + std::to_string(save) + ".dxf");
        ASSERT_EQ(db.dxfOut(std::filesystem::path(saved).wstring().c_str(), 16, KtDb::kDwgAC1015),
                  Tavo::eOk);
        // The GUIDs read come back as they were; a region that had none writes a zero one.
        const auto savedGuids = guidItems(regionCorpusGroups(saved, "REGION"));
        for (const auto &entry : sourceGuids) {
            ASSERT_TRUE(savedGuids.count(entry.first)) << entry.first;
            EXPECT_EQ(savedGuids.at(entry.first), entry.second) << entry.first;
        }
        for (const auto &entry : regionCorpusGroups(saved, "REGION")) {
            int names = 0;
            int items = 0;
            bool counting = false;
            for (const auto &group : entry.second) {
                if (group.first == 1001) {
                    counting = group.second == "ACAD_OBJECT_CHANGE_GUID";
                    names += counting ? 1 : 0;
                } else if (counting && (group.first == 1070 || group.first == 1071)) {
                    ++items;
                }
            }
            EXPECT_EQ(names, 1) << entry.first;
            EXPECT_EQ(items, 12) << entry.first;
        }
        for (const KtDbObjectId &id : ids) {
            KtDbObject *object = nullptr;
            ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead, nullptr), Tavo::eOk);
            resbuf *xdata = object->xData(L"ACAD_OBJECT_CHANGE_GUID");
            EXPECT_EQ(xdata, nullptr);
            (void)ktutRelRb(xdata);
            (void)object->close();
        }
    }

    // An R12 file holds no region; the drawing keeps its own.
    const std::string r12 = m_temp.path("r12.dxf");
    ASSERT_EQ(db.dxfOut(std::filesystem::path(r12).wstring().c_str(), 16, KtDb::kDwgAC1009),
              Tavo::eOk);
    EXPECT_TRUE(regionCorpusGroups(r12, "REGION").empty());
    EXPECT_EQ(regionCorpusBodies(regionCorpusIds(db)), static_cast<int>(ids.size()));
}

// No drawing of the corpus holds a BODY: one is made of a corpus drawing whose first region is
// renamed, so that the body carries the region's modeler data.
std::string regionCorpusBodyDrawing(const std::string &folder)
{
    const std::string source = pvCorpusPath("dxf/libredwg/test__test-data__example_2000.dxf");
    std::ifstream in(source, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t at = text.find("\nREGION\r\n");
    if (at == std::string::npos)
        return {};
    text.replace(at + 1, 6, "BODY");
    const std::string made = folder + "/body.dxf";
    std::ofstream(made, std::ios::binary) << text;
    return made;
}

TEST_F(KtDbRegionCorpusTest, BodyEntityKeepsItsModelerData)
{
    const std::string source = regionCorpusBodyDrawing(m_temp.path());
    ASSERT_FALSE(source.empty());
    KtDbDatabase db(false, true);
    ASSERT_EQ(db.dxfIn(std::filesystem::path(source).wstring().c_str()), Tavo::eOk);
    int bodies = 0;
    pvForEachSpaceEntity(pvSpaceId(db), [&](KtDbEntity *entity) {
        if (const KtDbBody *body = KtDbBody::cast(entity))
            bodies += body->isNull() ? 0 : 1;
    });
    EXPECT_EQ(bodies, 1);
    const std::string saved = m_temp.path("saved-body.dxf");
    ASSERT_EQ(db.dxfOut(std::filesystem::path(saved).wstring().c_str(), 16, KtDb::kDwgAC1015),
              Tavo::eOk);
    const RegionGroups lines = regionCorpusSatLines(regionCorpusGroups(saved, "BODY"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines, regionCorpusSatLines(regionCorpusGroups(source, "BODY")));
}

} // namespace

// A body emptied after a 2013 save goes into the next 2013 file without the record the first
// save left in the drawing's data-storage records.
TEST_F(KtDbRegionCorpusTest, ABodyEmptiedAfterA2013SaveIsSavedEmpty)
{
    const std::string source = regionCorpusBodyDrawing(m_temp.path());
    ASSERT_FALSE(source.empty());
    KtDbDatabase db(false, true);
    ASSERT_EQ(db.dxfIn(std::filesystem::path(source).wstring().c_str()), Tavo::eOk);
    auto bodiesOf = [](KtDbDatabase &in, bool empty) {
        int bodies = 0;
        pvForEachSpaceEntity(pvSpaceId(in), [&](KtDbEntity *entity) {
            if (KtDbBody *body = KtDbBody::cast(entity)) {
                bodies += body->isNull() ? 0 : 1;
                if (empty) {
                    entity->upgradeOpen();
                    EXPECT_EQ(body->setBody(nullptr), Tavo::eOk);
                }
            }
        });
        return bodies;
    };
    ASSERT_EQ(bodiesOf(db, false), 1);
    const std::string first = m_temp.path("first.dwg");
    ASSERT_EQ(db.saveAs(std::filesystem::path(first).wstring().c_str(), false, KtDb::kDwgAC1027),
              Tavo::eOk);
    (void)bodiesOf(db, true);
    const std::string second = m_temp.path("second.dwg");
    ASSERT_EQ(db.saveAs(std::filesystem::path(second).wstring().c_str(), false, KtDb::kDwgAC1027),
              Tavo::eOk);
    KtDbDatabase reread(false, true);
    ASSERT_EQ(pvDwgReadAndClose(reread, second).read, Tavo::eOk);
    EXPECT_EQ(bodiesOf(reread, false), 0);
}
