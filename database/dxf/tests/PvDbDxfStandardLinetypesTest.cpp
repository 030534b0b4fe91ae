// A DXF file whose LTYPE table lacks ByBlock, ByLayer and Continuous, or that has no LTYPE table
// at all, loads as a drawing holding the three, as a new drawing does, so that every file saved
// from it carries them and reads back with its layers' and entities' linetypes.
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbEntity.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLinetypeTable.h"
#include "KtDbLinetypeTableRecord.h"
#include "KtDbOpenObjectAs.h"
#include "PvDbDwgClasses.h"
#include "PvEntityTestSupport.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string slNarrow(const wchar_t *text)
{
    std::string out;
    for (const wchar_t *p = text; p && *p; ++p)
        out += static_cast<char>(*p);
    return out;
}

// The name of the record id, "null" for none and "?" when it does not open.
std::string slName(KtDbObjectId id)
{
    if (id.isNull())
        return "null";
    KtDbSymbolTableRecord *record = nullptr;
    if (ktdbOpenObjectAs(id, record, KtDb::kForRead) != Tavo::eOk)
        return "?";
    const wchar_t *name = nullptr;
    (void)record->getName(name);
    std::string out = slNarrow(name);
    (void)record->close();
    return out;
}

struct Linetypes
{
    std::string standard;           // the database's three, by their names
    std::string handles;            // and by their handles
    std::vector<std::string> table; // the linetype table in iteration order
    std::map<std::string, std::string> layers;
    std::vector<std::string> entities; // model space: layer and linetype of each
};

Linetypes slLinetypes(KtDbDatabase &db)
{
    Linetypes out;
    out.standard = slName(db.byBlockLinetype()) + " " + slName(db.byLayerLinetype()) + " "
                   + slName(db.continuousLinetype());
    for (const KtDbObjectId id :
         {db.byBlockLinetype(), db.byLayerLinetype(), db.continuousLinetype()}) {
        wchar_t buffer[17] = {};
        id.handle().getIntoAsciiBuffer(buffer);
        out.handles += (out.handles.empty() ? "" : " ") + slNarrow(buffer);
    }
    KtDbLinetypeTable *linetypes = nullptr;
    if (db.getLinetypeTable(linetypes, KtDb::kForRead) == Tavo::eOk) {
        KtDbLinetypeTableIterator *it = nullptr;
        if (linetypes->newIterator(it) == Tavo::eOk && it) {
            for (; !it->done(); it->step()) {
                KtDbObjectId id;
                if (it->getRecordId(id) == Tavo::eOk)
                    out.table.push_back(slName(id));
            }
            delete it;
        }
        (void)linetypes->close();
    }
    KtDbLayerTable *layers = nullptr;
    if (db.getLayerTable(layers, KtDb::kForRead) == Tavo::eOk) {
        KtDbLayerTableIterator *it = nullptr;
        if (layers->newIterator(it) == Tavo::eOk && it) {
            for (; !it->done(); it->step()) {
                KtDbLayerTableRecord *layer = nullptr;
                if (it->getRecord(layer, KtDb::kForRead) != Tavo::eOk)
                    continue;
                const wchar_t *name = nullptr;
                (void)layer->getName(name);
                out.layers[slNarrow(name)] = slName(layer->linetypeObjectId());
                (void)layer->close();
            }
            delete it;
        }
        (void)layers->close();
    }
    KtDbBlockTableRecord *model = nullptr;
    if (ktdbOpenObjectAs(db.currentSpaceId(), model, KtDb::kForRead) == Tavo::eOk) {
        KtDbBlockTableRecordIterator *it = nullptr;
        (void)model->newIterator(it);
        for (; it && !it->done(); it->step()) {
            KtDbEntity *entity = nullptr;
            if (it->getEntity(entity, KtDb::kForRead) != Tavo::eOk)
                continue;
            out.entities.push_back(slNarrow(entity->isA()->name()) + " " + slName(entity->layerId())
                                   + " " + slName(entity->linetypeId()));
            (void)entity->close();
        }
        delete it;
        (void)model->close();
    }
    return out;
}

// Under the database's own services, which give each class of an object added a class record, as
// a DWG file needs.
class PvDbDxfStandardLinetypesTest : public PvEntityDatabaseTest
{
protected:
    PvDbDxfStandardLinetypesTest() : PvEntityDatabaseTest(false, true) {}

    void SetUp() override
    {
        PvEntityDatabaseTest::SetUp();
        ktdbRxInitDwgClasses();
    }

    PvTempDir m_temp{"dxfstdlinetypes"};
};

const std::vector<std::string> kEntities = {
        "AcDbLine WALLS ByLayer",
        "AcDbCircle 0 ByBlock",
        "AcDbLine 0 Continuous",
        "AcDbCircle WALLS DASHED",
};

TEST_F(PvDbDxfStandardLinetypesTest, TheThreeStandardLinetypesAreThereAfterLoadAndEverySave)
{
    struct Case
    {
        const char *fixture;
        std::vector<std::string> table; // after the load
        std::map<std::string, std::string> layers;
        std::vector<std::string> entities;
        const char *handles; // of the three after the load; null: new ones
    };

    const Case cases[] = {
            // No LTYPE table: the layers name Continuous before any linetype is read.
            {"r15_linetypes_none.dxf",
             {"ByBlock", "ByLayer", "Continuous"},
             {{"0", "Continuous"}, {"WALLS", "Continuous"}},
             {kEntities.begin(), kEntities.end() - 1},
             nullptr},
            // The table holds only DASHED; the LAYER table after it names DASHED.
            {"r15_linetypes_dashed.dxf",
             {"ByBlock", "ByLayer", "Continuous", "DASHED"},
             {{"0", "Continuous"}, {"WALLS", "DASHED"}},
             kEntities,
             nullptr},
            // The file's own standard records, as written.
            {"r15_linetypes_full.dxf",
             {"ByBlock", "ByLayer", "Continuous", "DASHED"},
             {{"0", "Continuous"}, {"WALLS", "DASHED"}},
             kEntities,
             "14 15 16"},
    };

    struct Save
    {
        const char *name;
        bool dwg;
        KtDb::KtDbDwgVersion version;
    };

    const Save saves[] = {
            {"dxf2013", false, KtDb::kDwgAC1027},
            {"dxf2000", false, KtDb::kDwgAC1015},
            {"dwg2013", true, KtDb::kDwgAC1027},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fixture);
        const std::wstring fixture =
                (std::filesystem::path(PV_TEST_SOURCE_DIR) / "tests" / "testdata" / c.fixture)
                        .wstring();
        auto db = std::make_unique<KtDbDatabase>(false, true);
        ASSERT_EQ(db->dxfIn(fixture.c_str()), Tavo::eOk);
        const Linetypes loaded = slLinetypes(*db);
        EXPECT_EQ(loaded.standard, "ByBlock ByLayer Continuous");
        EXPECT_EQ(loaded.table, c.table);
        EXPECT_EQ(loaded.layers, c.layers);
        EXPECT_EQ(loaded.entities, c.entities);
        if (c.handles)
            EXPECT_EQ(loaded.handles, c.handles);

        for (const Save &s : saves) {
            SCOPED_TRACE(s.name);
            const std::wstring path =
                    m_temp.wpath(std::string(c.fixture) + "." + s.name + (s.dwg ? ".dwg" : ".dxf"));
            ASSERT_EQ(s.dwg ? db->saveAs(path.c_str(), false, s.version)
                            : db->dxfOut(path.c_str(), 16, s.version),
                      Tavo::eOk);
            KtDbDatabase read(false, true);
            ASSERT_EQ(s.dwg ? read.readDwgFile(path.c_str()) : read.dxfIn(path.c_str()), Tavo::eOk);
            const Linetypes again = slLinetypes(read);
            EXPECT_EQ(again.standard, loaded.standard);
            EXPECT_EQ(again.handles, loaded.handles);
            EXPECT_EQ(again.table, loaded.table);
            EXPECT_EQ(again.layers, loaded.layers);
            EXPECT_EQ(again.entities, loaded.entities);
        }
    }
}

} // namespace
