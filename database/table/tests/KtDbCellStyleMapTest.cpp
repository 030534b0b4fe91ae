// Cell style maps: their DWG and DXF forms, damaged counts, and the maps of the corpus drawings.

#include "KtDbCellStyleMap.h"

#include "KtDbCellStyleMapImp.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDxfInFiler.h"
#include "KtDbSystemInternals.h"
#include "KtDbTableStyle.h"
#include "PvDbCellStyleMapFuzzDriver.h"
#include "PvDbDxfCorpusWalk.h"
#include "PvDbTableFileTestSupport.h"
#include "PvEntityTestSupport.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

KtDbCellStyleMapImp *cellStyleMapImp(KtDbObject &map)
{
    return static_cast<KtDbCellStyleMapImp *>(KtDbSystemInternals::getImpObject(&map));
}

// A named cell style; with a body of its own when withData, so that the filing carries its
// format as well as its identity.
KtDbCellStyle cellStyleMapEntry(const wchar_t *name, int id, int cellClass, bool withData)
{
    KtDbCellStyle entry;
    entry.m_name = name;
    entry.m_id = id;
    entry.m_cellClass = cellClass;
    entry.m_kind = 5;
    if (withData) {
        entry.m_dataFlags = 1;
        entry.m_textHeight = 0.25 * id;
        entry.m_alignment = KtDb::kMiddleCenter;
        entry.m_marginOverride = 1;
        entry.m_margins[3] = 0.5 + id;
        entry.m_gridLines[4].m_hasData = 1;
        entry.m_gridLines[4].m_lineWeight = 30 + id;
    }
    return entry;
}

std::vector<std::wstring> cellStyleMapNames(KtDbObject &map)
{
    std::vector<std::wstring> names;
    for (const KtDbCellStyle &entry : cellStyleMapImp(map)->m_entries)
        names.emplace_back(entry.m_name.kwszPtr());
    return names;
}

// The entry's identity and, where it has one, its body as cellStyleMapEntry built it.
void cellStyleMapExpectEntry(const KtDbCellStyle &read, const KtDbCellStyle &written)
{
    EXPECT_EQ(read.m_name.compare(written.m_name), 0);
    EXPECT_EQ(read.m_id, written.m_id);
    EXPECT_EQ(read.m_cellClass, written.m_cellClass);
    EXPECT_EQ(read.m_kind, written.m_kind);
    EXPECT_EQ(read.m_dataFlags, written.m_dataFlags);
    EXPECT_DOUBLE_EQ(read.m_textHeight, written.m_textHeight);
    EXPECT_EQ(read.m_alignment, written.m_alignment);
    EXPECT_EQ(read.m_marginOverride, written.m_marginOverride);
    EXPECT_DOUBLE_EQ(read.m_margins[3], written.m_margins[3]);
    EXPECT_EQ(read.m_gridLines[4].m_hasData, written.m_gridLines[4].m_hasData);
    EXPECT_EQ(read.m_gridLines[4].m_lineWeight, written.m_gridLines[4].m_lineWeight);
}

// The map's DXF groups after its group 0, as the input filer hands them over.
Tavo::ErrorStatus cellStyleMapReadDxf(KtDbDatabase *db, const std::string &groups,
                                      KtDbCellStyleMap &map)
{
    PvEntityDxfGroups in(db, groups, false, "CELLSTYLEMAP");
    in.filer->haltAtClassBoundries(true);
    return map.dxfInFields(in.filer.get());
}

// The names of the entries in the order a DXF text lists them: the 300 group of each identity
// block.
std::vector<std::string> cellStyleMapFileNames(const PvTableDxfText &out)
{
    std::vector<std::string> names;
    bool identity = false;
    for (const auto &group : out.groups) {
        if (group.first == 1 || group.first == 309)
            identity = group.second == "CELLSTYLE_BEGIN";
        else if (identity && group.first == 300)
            names.push_back(group.second);
    }
    return names;
}

// The DXF text from the map's subclass marker on; the object part before it differs between
// objects.
std::string cellStyleMapSubclassText(const PvTableDxfText &out)
{
    const std::size_t at = out.text.find("100\nAcDbCellStyleMap\n");
    return at == std::string::npos ? std::string() : out.text.substr(at);
}

class KtDbCellStyleMapTest : public PvEntityDatabaseTest
{
protected:
    KtDbCellStyleMapTest() : PvEntityDatabaseTest(true) {}

    /// A new map in the database, open for write; its object part is filed only there.
    KtDbCellStyleMap *addMap()
    {
        auto *map = new KtDbCellStyleMap;
        if (db->addKtDbObject(map) != Tavo::eOk) {
            delete map;
            return nullptr;
        }
        return map;
    }
};

} // namespace

TEST_F(KtDbCellStyleMapTest, RegistersUnderItsDrawingClassNames)
{
    KtRxClass *cls = ktrxFindClass(L"AcDbCellStyleMap");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls, KtDbCellStyleMap::desc());
    EXPECT_STREQ(cls->dxfName(), L"CELLSTYLEMAP");
    EXPECT_STREQ(cls->appName(), L"VuzoduDED Classes");
    EXPECT_EQ(cls->myParent(), KtDbObject::desc());
    EXPECT_EQ(cls->proxyFlags(), 1152);
    int dwgVersion = 0;
    int maintenance = 0;
    cls->getClassVersion(dwgVersion, maintenance);
    EXPECT_EQ(dwgVersion, 27);
    EXPECT_EQ(maintenance, 1);
    std::unique_ptr<KtRxObject> made(cls->create());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->isA(), cls);
    EXPECT_EQ(cellStyleMapImp(*KtDbCellStyleMap::cast(made.get()))->m_entries.length(), 0);
}

TEST_F(KtDbCellStyleMapTest, DxfListsSecondThirdFirstThenTheRestAndReadsThemBackInPlace)
{
    const std::vector<KtDbCellStyle> all = {
            cellStyleMapEntry(L"A", 1, 2, true), cellStyleMapEntry(L"B", 2, 1, false),
            cellStyleMapEntry(L"C", 3, 1, true), cellStyleMapEntry(L"D", 4, 2, true),
            cellStyleMapEntry(L"E", 5, 0, false)};

    // Maps of fewer than three entries write only the entries they hold.
    const struct
    {
        int entries;
        std::vector<std::string> written;
    } cases[] = {{0, {}},
                 {1, {"A"}},
                 {2, {"B", "A"}},
                 {3, {"B", "C", "A"}},
                 {4, {"B", "C", "A", "D"}},
                 {5, {"B", "C", "A", "D", "E"}}};

    for (const auto &c : cases) {
        SCOPED_TRACE(c.entries);
        KtDbCellStyleMap *map = addMap();
        ASSERT_NE(map, nullptr);
        std::vector<std::wstring> list;
        for (int i = 0; i < c.entries; ++i) {
            cellStyleMapImp(*map)->m_entries.append(all[i]);
            list.emplace_back(all[i].m_name.kwszPtr());
        }
        PvTableDxfText out;
        ASSERT_EQ(map->dxfOutFields(&out), Tavo::eOk);
        EXPECT_EQ(map->close(), Tavo::eOk);
        EXPECT_EQ(out.valuesOf(100).back(), "AcDbCellStyleMap");
        EXPECT_EQ(cellStyleMapFileNames(out), c.written);
        EXPECT_EQ(out.valuesOf(90).front(), std::to_string(c.entries));

        // Each entry comes back to its slot with its format.
        KtDbCellStyleMap read;
        ASSERT_EQ(cellStyleMapReadDxf(db.get(), out.text, read), Tavo::eOk);
        ASSERT_EQ(cellStyleMapNames(read), list);
        for (int i = 0; i < c.entries; ++i)
            cellStyleMapExpectEntry(cellStyleMapImp(read)->m_entries[i], all[i]);
    }
}

TEST_F(KtDbCellStyleMapTest, DxfCountsTheCellStyleGroupsAndMatchesMarkersWithoutCase)
{
    // Group 90 says one; three "CELLSTYLE" groups make three entries. The second entry's
    // markers are in lower case; the first block comes before any "CELLSTYLE" group and still
    // makes an entry of its own.
    const std::string groups =
            "100\nAcDbCellStyleMap\n90\n1\n"
            "1\nCELLSTYLE_BEGIN\n90\n7\n91\n1\n300\n_LOOSE\n309\nCELLSTYLE_END\n"
            "300\ncellstyle\n1\ntableformat_begin\n90\n5\n170\n1\n"
            "309\nTABLEFORMAT_END\n1\ncellstyle_begin\n90\n8\n91\n2\n"
            "300\n_TITLE\n309\nCELLSTYLE_END\n"
            "300\nCELLSTYLE\n1\nCELLSTYLE_BEGIN\n300\n_DATA\n309\nCELLSTYLE_END\n"
            "300\nCELLSTYLE\n";
    KtDbCellStyleMap read;
    ASSERT_EQ(cellStyleMapReadDxf(db.get(), groups, read), Tavo::eOk);
    // The file's first three entries go to list slots 1, 2 and 0.
    ASSERT_EQ(cellStyleMapNames(read),
              (std::vector<std::wstring>{L"_DATA", L"_LOOSE", L"_TITLE", L""}));
    const KtDbCellStyleMapImp::EntryArray &entries = cellStyleMapImp(read)->m_entries;
    EXPECT_EQ(entries[1].m_id, 7);
    EXPECT_EQ(entries[2].m_id, 8);
    EXPECT_EQ(entries[2].m_cellClass, 2);
    EXPECT_EQ(entries[2].m_kind, 5);
    EXPECT_EQ(entries[2].m_dataFlags, 1);

    // Without its subclass marker nothing of the map is read and what it held stays.
    KtDbCellStyleMap untouched;
    cellStyleMapImp(untouched)->m_entries.append(cellStyleMapEntry(L"kept", 1, 0, false));
    EXPECT_EQ(cellStyleMapReadDxf(db.get(), "90\n3\n300\nCELLSTYLE\n", untouched), Tavo::eOk);
    EXPECT_EQ(cellStyleMapNames(untouched), std::vector<std::wstring>{L"kept"});
}

TEST_F(KtDbCellStyleMapTest, DwgKeepsTheEntriesInListOrder)
{
    KtDbCellStyleMap map;
    const std::vector<KtDbCellStyle> written = {cellStyleMapEntry(L"_DATA", 1, 2, true),
                                                cellStyleMapEntry(L"_TITLE", 2, 1, false),
                                                cellStyleMapEntry(L"_HEADER", 3, 1, true),
                                                cellStyleMapEntry(L"Notes\u00e9", 101, 2, true)};
    for (const KtDbCellStyle &entry : written)
        cellStyleMapImp(map)->m_entries.append(entry);
    PvTableMemoryFiler filer;
    ASSERT_EQ(map.dwgOutFields(&filer), Tavo::eOk);
    filer.rewindForRead();
    KtDbCellStyleMap read;
    cellStyleMapImp(read)->m_entries.append(cellStyleMapEntry(L"stale", 9, 0, false));
    ASSERT_EQ(read.dwgInFields(&filer), Tavo::eOk);
    EXPECT_EQ(filer.buffer().position(), filer.buffer().length());
    const KtDbCellStyleMapImp::EntryArray &entries = cellStyleMapImp(read)->m_entries;
    ASSERT_EQ(entries.length(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        cellStyleMapExpectEntry(entries[i], written[i]);
    }
}

TEST_F(KtDbCellStyleMapTest, DwgRefusesDamagedCountsAndKeepsWholeEntriesOfAShortRecord)
{
    // A negative count, and one no record of this length can hold, are refused before anything
    // is reserved. A record that runs short, or whose second format record is damaged, keeps the
    // whole entry before it.
    const struct
    {
        int count;
        bool damagedSecond;
        std::vector<std::wstring> kept;
    } cases[] = {{-1, false, {}},
                 {-0x7FFFFFFF, false, {}},
                 {0x7FFFFFFF, false, {}},
                 {3, false, {L"_TITLE"}},
                 {2, true, {L"_TITLE"}}};

    for (const auto &c : cases) {
        SCOPED_TRACE(c.count);
        KtDbCellStyleMap source;
        PvTableMemoryFiler filer;
        ASSERT_EQ(cellStyleMapImp(source)->KtDbImpObject::dwgOutFields(&filer), Tavo::eOk);
        (void)filer.writeInt32(c.count);
        (void)cellStyleMapEntry(L"_TITLE", 2, 1, true).dwgOut(&filer);
        (void)filer.writeInt32(2);
        (void)filer.writeInt32(1);
        (void)filer.writeString(L"_TITLE");
        if (c.damagedSecond) {
            // A format record that announces nine grid lines, then an identity.
            (void)filer.writeInt32(5);
            (void)filer.writeInt16(1);
            for (int i = 0; i < 2; ++i)
                (void)filer.writeInt32(0);
            (void)KtCmColor().dwgOutAsTrueColor(&filer);
            for (int i = 0; i < 5; ++i)
                (void)filer.writeInt32(0);
            (void)filer.writeString(L"");
            (void)filer.writeDouble(0.0);
            (void)filer.writeDouble(1.0);
            (void)filer.writeInt32(1);
            (void)KtCmColor().dwgOutAsTrueColor(&filer);
            (void)filer.writeHardPointerId(KtDbHardPointerId());
            (void)filer.writeDouble(0.18);
            (void)filer.writeInt16(0);
            (void)filer.writeInt32(9);
            (void)filer.writeInt32(3);
            (void)filer.writeInt32(2);
            (void)filer.writeString(L"_DATA");
        }
        filer.rewindForRead();
        KtDbCellStyleMap read;
        cellStyleMapImp(read)->m_entries.append(cellStyleMapEntry(L"stale", 9, 0, false));
        const Tavo::ErrorStatus es = read.dwgInFields(&filer);
        EXPECT_NE(es, Tavo::eOk);
        EXPECT_EQ(filer.filerStatus(), es);
        if (c.count < 0 || c.damagedSecond) {
            EXPECT_EQ(es, Tavo::eDwgObjectImproperlyRead);
        }
        EXPECT_EQ(cellStyleMapNames(read), c.kept);
    }
}

namespace {

// The map of the first table style of db that carries one in its extension dictionary, open for
// read; null when no table style does.
KtDbObject *cellStyleMapOfTableStyles(KtDbDatabase &db)
{
    KtDbDictionary *styles = nullptr;
    if (db.getTableStyleDictionary(styles, KtDb::kForRead) != Tavo::eOk)
        return nullptr;
    KtDbObject *found = nullptr;
    std::unique_ptr<KtDbDictionaryIterator> it(styles->newIterator());
    for (; it && !it->done() && !found; it->next()) {
        KtDbObject *style = nullptr;
        if (it->getObject(style, KtDb::kForRead) != Tavo::eOk)
            continue;
        const KtDbObjectId extId = style->extensionDictionary();
        (void)style->close();
        KtDbObject *ext = nullptr;
        if (extId.isNull() || ktdbOpenKtDbObject(ext, extId, KtDb::kForRead) != Tavo::eOk)
            continue;
        KtDbObjectId mapId;
        if (auto *dictionary = KtDbDictionary::cast(ext))
            (void)dictionary->getAt(L"ACAD_ROUNDTRIP_2008_TABLESTYLE_CELLSTYLEMAP", mapId);
        (void)ext->close();
        if (!mapId.isNull())
            (void)ktdbOpenKtDbObject(found, mapId, KtDb::kForRead);
    }
    it.reset();
    (void)styles->close();
    return found;
}

// The first three cell style names of every table style of db; a style with fewer names adds
// what it has.
std::vector<std::vector<std::wstring>> cellStyleMapStyleNames(KtDbDatabase &db)
{
    std::vector<std::vector<std::wstring>> all;
    KtDbDictionary *styles = nullptr;
    if (db.getTableStyleDictionary(styles, KtDb::kForRead) != Tavo::eOk)
        return all;
    std::unique_ptr<KtDbDictionaryIterator> it(styles->newIterator());
    for (; it && !it->done(); it->next()) {
        KtDbObject *object = nullptr;
        if (it->getObject(object, KtDb::kForRead) != Tavo::eOk)
            continue;
        std::vector<std::wstring> names;
        if (auto *style = KtDbTableStyle::cast(object)) {
            KtArray<KtString> list;
            (void)style->getCellStyles(list);
            for (int i = 0; i < list.length() && i < 3; ++i)
                names.emplace_back(list[i].kwszPtr());
        }
        (void)object->close();
        all.push_back(names);
    }
    it.reset();
    (void)styles->close();
    return all;
}

} // namespace

// Every cell style map of the corpus's text DXF files reads as title, header and data styles
// and comes back the same from its own DXF form.
TEST_F(KtDbCellStyleMapTest, CorpusMapsReadAndRoundTripThroughDxf)
{
    if (!pvDbHasCorpus())
        GTEST_SKIP() << "no corpus at " << pvDbCorpusPath();
    const std::vector<std::wstring> listed = {L"_DATA", L"_TITLE", L"_HEADER"};
    const std::vector<std::string> inFile = {"_TITLE", "_HEADER", "_DATA"};
    int maps = 0;
    (void)pvDbWalkCorpusDxfObjects<KtDbDxfInFiler>(
            "AC1012", "AC1027",
            [](const PvDbCorpusDxfFile &file) {
                return file.bytes.find("CELLSTYLEMAP") != std::string::npos;
            },
            [](const std::wstring &section) { return section == L"OBJECTS"; },
            [&](const std::wstring &type, KtDbDxfInFiler &filer, const PvDbCorpusDxfFile &) {
                if (type != L"CELLSTYLEMAP")
                    return true;
                ++maps;
                filer.haltAtClassBoundries(true);
                KtDbCellStyleMap *map = addMap();
                if (!map) {
                    ADD_FAILURE() << "no map";
                    return false;
                }
                EXPECT_EQ(map->dxfInFields(&filer), Tavo::eOk);
                // The data style first, as a table style lists its own.
                EXPECT_EQ(cellStyleMapNames(*map), listed);

                // Written again, the file lists title, header and data as before, and reads
                // back to the same groups.
                PvTableDxfText out;
                EXPECT_EQ(map->dxfOutFields(&out), Tavo::eOk);
                EXPECT_EQ(map->close(), Tavo::eOk);
                EXPECT_EQ(cellStyleMapFileNames(out), inFile);
                KtDbCellStyleMap *again = addMap();
                if (!again) {
                    ADD_FAILURE() << "no map";
                    return false;
                }
                EXPECT_EQ(cellStyleMapReadDxf(db.get(), out.text, *again), Tavo::eOk);
                PvTableDxfText outAgain;
                EXPECT_EQ(again->dxfOutFields(&outAgain), Tavo::eOk);
                EXPECT_EQ(again->close(), Tavo::eOk);
                EXPECT_EQ(cellStyleMapSubclassText(outAgain), cellStyleMapSubclassText(out));
                return true;
            });
    EXPECT_EQ(maps, 78);
}

// A drawing whose recompose record names its table style folds the style's map back into the
// style on load; the cell styles survive a save in DXF and DWG.
TEST_F(KtDbCellStyleMapTest, CorpusDrawingKeepsItsMapThroughASave)
{
    if (!pvDbHasCorpus())
        GTEST_SKIP() << "no corpus at " << pvDbCorpusPath();
    PvTempDir temp("pvcellstylemap");
    ASSERT_TRUE(temp.isValid());
    const std::vector<std::vector<std::wstring>> expected = {{L"_DATA", L"_TITLE", L"_HEADER"}};
    KtDbDatabase drawing(false, true);
    const std::string path = pvDbCorpusPath() + "/dxf/libredwg/test__test-data__2010__gh209_1.dxf";
    ASSERT_EQ(drawing.dxfIn(pvWiden(path).c_str()), Tavo::eOk);
    EXPECT_EQ(cellStyleMapOfTableStyles(drawing), nullptr);
    EXPECT_EQ(cellStyleMapStyleNames(drawing), expected);

    const struct
    {
        bool dwg;
        KtDb::KtDbDwgVersion version;
        const char *file;
    } saves[] = {{false, KtDb::kDwgAC1027, "again.dxf"},
                 {true, KtDb::kDwgAC1027, "again2013.dwg"},
                 {true, KtDb::kDwgAC1018, "again2004.dwg"}};

    for (const auto &save : saves) {
        SCOPED_TRACE(save.file);
        const std::wstring saved = temp.wpath(save.file);
        ASSERT_EQ(save.dwg ? drawing.saveAs(saved.c_str(), false, save.version)
                           : drawing.dxfOut(saved.c_str(), 16, save.version),
                  Tavo::eOk);
        KtDbDatabase reloaded(false, true);
        ASSERT_EQ(save.dwg ? reloaded.readDwgFile(saved.c_str()) : reloaded.dxfIn(saved.c_str()),
                  Tavo::eOk);
        EXPECT_EQ(cellStyleMapStyleNames(reloaded), expected);
    }
}

// Every seed of the cell style map fuzzer runs through its driver, so the driver is built and
// kept sound.
TEST(PvDbCellStyleMapFuzz, SeedsReplay)
{
    const std::vector<PvFuzzSeed> seeds = pvFuzzSeeds("cell-style-map");
    for (const PvFuzzSeed &seed : seeds) {
        SCOPED_TRACE(seed.name);
        EXPECT_EQ(pvFuzzDbCellStyleMap(seed.bytes.data(), seed.bytes.size()), 0);
    }
    EXPECT_FALSE(seeds.empty());
}

// The maps of DWG drawings of the corpus fold their three styles, listed title, header and data
// in the file, back into the table style's data, title and header slots on load, and the style
// keeps them through a DXF save and load as through a DWG one.
TEST_F(KtDbCellStyleMapTest, CorpusDwgMapsKeepTheirOrderThroughDxfAndDwg)
{
    if (!pvDbHasCorpus())
        GTEST_SKIP() << "no corpus at " << pvDbCorpusPath();
    PvTempDir temp("pvcellstylemapdwg");
    ASSERT_TRUE(temp.isValid());
    const std::vector<std::vector<std::wstring>> expected = {{L"_DATA", L"_TITLE", L"_HEADER"}};
    for (const char *file :
         {"test__test-data__example_2000.dwg", "test__test-data__example_2004.dwg",
          "test__test-data__example_2007.dwg"}) {
        SCOPED_TRACE(file);
        KtDbDatabase drawing(false, true);
        const std::string path = pvDbCorpusPath() + "/dwg/libredwg/" + file;
        ASSERT_EQ(drawing.readDwgFile(pvWiden(path).c_str()), Tavo::eOk);
        EXPECT_EQ(cellStyleMapOfTableStyles(drawing), nullptr);
        EXPECT_EQ(cellStyleMapStyleNames(drawing), expected);

        for (const bool dwg : {false, true}) {
            SCOPED_TRACE(dwg ? "DWG 2013" : "DXF 2013");
            const std::wstring saved = temp.wpath(dwg ? "again.dwg" : "again.dxf");
            ASSERT_EQ(dwg ? drawing.saveAs(saved.c_str(), false, KtDb::kDwgAC1027)
                          : drawing.dxfOut(saved.c_str(), 16, KtDb::kDwgAC1027),
                      Tavo::eOk);
            KtDbDatabase reloaded(false, true);
            ASSERT_EQ(dwg ? reloaded.readDwgFile(saved.c_str()) : reloaded.dxfIn(saved.c_str()),
                      Tavo::eOk);
            EXPECT_EQ(cellStyleMapStyleNames(reloaded), expected);
        }
    }
}
