// A drawing that loads is whole: its tables, the named-object dictionary and both spaces with
// their layouts are there, so it saves as DXF and DWG and loads again; one that saved no active
// viewport gets one.
#include "KtDbBlockBegin.h"
#include "KtDbBlockEnd.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableImp.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbCircle.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpObject.h"
#include "KtDbLayout.h"
#include "KtDbLine.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSystemInternals.h"
#include "KtDbViewportTable.h"
#include "KtDbViewportTableImp.h"
#include "KtDbViewportTableRecord.h"
#include "PvDbSpaceContents.h"
#include "PvDwgTestSupport.h"
#include "PvEntityTestSupport.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// The database's own services, which give the class of every object added a class record, as a
// DWG file needs.
class PvDbLoadedDrawingWholeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pvEntityStartRuntime();
        pvDwgTestStartRuntime();
        m_former = KtDbImpObject::setDatabaseServices(&m_services);
    }

    void TearDown() override { (void)KtDbImpObject::setDatabaseServices(m_former); }

    PvTempDir m_temp{"loadedwhole"};

private:
    KtDbImpDatabaseServices m_services;
    KtDbObjectDatabaseServices *m_former = nullptr;
};

// What a whole drawing shows: its blocks by upper-cased name, each marked "framed" when its BLOCK and ENDBLK
// open; its layouts; the entities of model space by kind. Both spaces must open and name a
// layout that names them back.
struct WholeSummary
{
    std::map<std::wstring, std::string> blocks;
    std::set<std::wstring> layouts;
    std::map<std::wstring, int> model;
};

void wholeExpectSame(const WholeSummary &actual, const WholeSummary &expected)
{
    EXPECT_EQ(actual.blocks, expected.blocks);
    EXPECT_EQ(actual.layouts, expected.layouts);
    EXPECT_EQ(actual.model, expected.model);
}

WholeSummary wholeSummary(KtDbDatabase &db)
{
    WholeSummary summary;
    KtDbBlockTable *table = nullptr;
    EXPECT_EQ(db.getBlockTable(table, KtDb::kForRead), Tavo::eOk);
    if (!table)
        return summary;
    const KtDbObjectId spaces[] = {table->modelSpaceId(), table->paperSpaceId()};
    pvForEachBlockRecord(table, [&](KtDbBlockTableRecord *record, const wchar_t *name) {
        KtDbBlockBegin *begin = nullptr;
        KtDbBlockEnd *end = nullptr;
        const bool framed = record->openBlockBegin(begin, KtDb::kForRead) == Tavo::eOk
                            && record->openBlockEnd(end, KtDb::kForRead) == Tavo::eOk;
        // Framing objects, repaired ones too, are on a layer like any entity.
        const bool layered = framed && !begin->layerId().isNull() && !end->layerId().isNull();
        if (begin)
            (void)begin->close();
        if (end)
            (void)end->close();
        // The letter case of a space's name is not the concern here.
        std::wstring key = name ? name : L"?";
        for (wchar_t &c : key)
            c = static_cast<wchar_t>(std::towupper(c));
        // A block is listed once.
        EXPECT_EQ(summary.blocks.count(key), 0u) << std::string(key.begin(), key.end());
        summary.blocks[key] = !framed ? "unframed" : layered ? "framed" : "framed without a layer";
    });
    (void)table->close();
    for (const KtDbObjectId &id : spaces) {
        KtDbBlockTableRecord *record = nullptr;
        EXPECT_EQ(ktdbOpenObjectAs(id, record, KtDb::kForRead), Tavo::eOk);
        if (!record)
            continue;
        EXPECT_EQ(pvSpaceLayoutFault(record, id), "");
        (void)record->close();
    }
    summary.layouts = pvLayoutNames(db);
    summary.model = pvSpaceCounts(db);
    return summary;
}

} // namespace

TEST_F(PvDbLoadedDrawingWholeTest, DrawingsWithoutLayoutsOrBlockEndsSaveAndLoadAgain)
{
    if (!std::filesystem::exists(pvCorpusPath("INDEX.tsv")))
        GTEST_SKIP() << "no corpus";
    for (const char *name :
         {"dxf/ezdxf/integration_tests__data__no_layouts.dxf",
          "dxf/ezdxf/integration_tests__data__layout_missing_block_definition.dxf"}) {
        SCOPED_TRACE(name);
        KtDbDatabase db(false, true);
        ASSERT_EQ(db.dxfIn(pvWiden(pvCorpusPath(name)).c_str()), Tavo::eOk);
        const WholeSummary loaded = wholeSummary(db);
        EXPECT_EQ(loaded.blocks.count(L"*MODEL_SPACE"), 1u);
        EXPECT_EQ(loaded.blocks.count(L"*PAPER_SPACE"), 1u);
        EXPECT_EQ(loaded.layouts.count(L"Model") + loaded.layouts.count(L"Layout1"), 2u);
        for (const auto &block : loaded.blocks)
            EXPECT_EQ(block.second, "framed")
                    << std::string(block.first.begin(), block.first.end());

        const std::wstring dxf = m_temp.wpath("out.dxf");
        ASSERT_EQ(db.dxfOut(dxf.c_str(), 16, KtDb::kDwgAC1027), Tavo::eOk);
        KtDbDatabase fromDxf(false, true);
        ASSERT_EQ(fromDxf.dxfIn(dxf.c_str()), Tavo::eOk);
        wholeExpectSame(wholeSummary(fromDxf), loaded);

        for (KtDb::KtDbDwgVersion version :
             {KtDb::kDwgAC1015, KtDb::kDwgAC1018, KtDb::kDwgAC1027}) {
            SCOPED_TRACE(static_cast<int>(version));
            const std::wstring dwg = m_temp.wpath("out.dwg");
            ASSERT_EQ(db.saveAs(dwg.c_str(), false, version), Tavo::eOk);
            KtDbDatabase fromDwg(false, true);
            ASSERT_EQ(fromDwg.readDwgFile(dwg.c_str()), Tavo::eOk);
            wholeExpectSame(wholeSummary(fromDwg), loaded);
        }
    }
}

// The handles of the entities of db's model space, in its order.
std::vector<std::uint64_t> wholeModelHandles(KtDbDatabase &db)
{
    std::vector<std::uint64_t> handles;
    KtDbBlockTableRecord *model = nullptr;
    if (ktdbOpenObjectAs(db.currentSpaceId(), model, KtDb::kForRead) != Tavo::eOk)
        return handles;
    KtDbBlockTableRecordIterator *it = nullptr;
    if (model->newIterator(it) == Tavo::eOk) {
        for (; !it->done(); it->step()) {
            KtDbObjectId id;
            if (it->getEntityId(id) == Tavo::eOk)
                handles.push_back(id.handle().value());
        }
        delete it;
    }
    (void)model->close();
    return handles;
}

TEST_F(PvDbLoadedDrawingWholeTest, AnR2000ChainOfEntitiesKeptByHandleCrossesTheStubPages)
{
    // More entities than a page of the handle table holds: the 2000 file links each to the
    // entities beside its handle, some of them on the next page, and one erased entity leaves
    // a gap in the handles.
    KtDbDatabase db(true, true);
    KtDbBlockTableRecord *model = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(db.currentSpaceId(), model, KtDb::kForWrite), Tavo::eOk);
    KtDbObjectId erased;
    for (int i = 0; i < 4500; ++i) {
        auto *line = new KtDbLine(KtGePoint3d(i, 0, 0), KtGePoint3d(i, 1, 0));
        ASSERT_EQ(model->appendKtDbEntity(line), Tavo::eOk);
        if (i == 2000)
            erased = line->objectId();
        (void)line->close();
    }
    (void)model->close();
    KtDbObject *gone = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(gone, erased, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(gone->erase(), Tavo::eOk);
    (void)gone->close();
    const std::vector<std::uint64_t> written = wholeModelHandles(db);
    ASSERT_EQ(written.size(), 4499u);

    const std::wstring dwg = m_temp.wpath("chain.dwg");
    ASSERT_EQ(db.saveAs(dwg.c_str(), false, KtDb::kDwgAC1015), Tavo::eOk);
    KtDbDatabase read(false, true);
    ASSERT_EQ(read.readDwgFile(dwg.c_str()), Tavo::eOk);
    EXPECT_EQ(wholeModelHandles(read), written);
    ASSERT_EQ(read.closeInput(true), Tavo::eOk);
    EXPECT_EQ(wholeModelHandles(read), written);
}

TEST_F(PvDbLoadedDrawingWholeTest, AModelSpaceTheBlockTableDoesNotListIsFoundAgain)
{
    // The file's block table has no model space, though it lists the record among its other
    // blocks; the header still names it, or does not.
    for (const bool headerNamesIt : {true, false}) {
        SCOPED_TRACE(headerNamesIt);
        KtDbDatabase db(true, true);
        KtDbBlockTable *table = nullptr;
        ASSERT_EQ(db.getBlockTable(table, KtDb::kForWrite), Tavo::eOk);
        KtDbBlockTableRecord *model = nullptr;
        ASSERT_EQ(table->getAt(L"*Model_Space", model, KtDb::kForWrite), Tavo::eOk);
        const KtDbObjectId modelId = model->objectId();
        for (KtDbEntity *entity :
             {static_cast<KtDbEntity *>(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(4, 3, 0))),
              static_cast<KtDbEntity *>(
                      new KtDbCircle(KtGePoint3d(1, 1, 0), KtGeVector3d::kZAxis, 2))}) {
            ASSERT_EQ(model->appendKtDbEntity(entity), Tavo::eOk);
            (void)entity->close();
        }
        // The table lists it among its other blocks, so the file keeps it.
        auto *tableImp = static_cast<KtDbBlockTableImp *>(KtDbSystemInternals::getImpObject(table));
        tableImp->setSpaceId(true, KtDbObjectId());
        KtDbObjectId listed;
        ASSERT_EQ(tableImp->_add(listed, model, false, false), Tavo::eOk);
        (void)model->close();
        (void)table->close();
        if (!headerNamesIt)
            KtDbSystemInternals::getImpDatabase(&db)->setModelSpace(KtDbObjectId());
        const std::wstring dwg = m_temp.wpath("nomodel.dwg");
        ASSERT_EQ(db.saveAs(dwg.c_str(), false, KtDb::kDwgAC1018), Tavo::eOk);

        KtDbDatabase read(false, true);
        ASSERT_EQ(read.readDwgFile(dwg.c_str()), Tavo::eOk);
        ASSERT_EQ(read.getBlockTable(table, KtDb::kForRead), Tavo::eOk);
        EXPECT_EQ(table->modelSpaceId().handle().value(), modelId.handle().value());
        (void)table->close();
        const WholeSummary summary = wholeSummary(read);
        EXPECT_EQ(summary.model, (std::map<std::wstring, int>{{L"LINE", 1}, {L"CIRCLE", 1}}));
        EXPECT_EQ(summary.blocks.count(L"*MODEL_SPACE"), 1u);
    }
}

TEST_F(PvDbLoadedDrawingWholeTest, ADamagedDrawingThatLoadsHasItsBlockTableAndSaves)
{
    // A 2004 drawing with a few bytes changed: its block table no longer reads.
    KtDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile(pvWiden(pvTestDataPath("damaged_block_table_2004.dwg")).c_str()),
              Tavo::eOk);
    const WholeSummary loaded = wholeSummary(db);
    EXPECT_EQ(loaded.blocks.count(L"*MODEL_SPACE"), 1u);
    EXPECT_EQ(loaded.blocks.count(L"*PAPER_SPACE"), 1u);
    for (const auto &block : loaded.blocks)
        EXPECT_EQ(block.second, "framed") << std::string(block.first.begin(), block.first.end());

    const std::wstring dxf = m_temp.wpath("damaged.dxf");
    ASSERT_EQ(db.dxfOut(dxf.c_str(), 16, KtDb::kDwgAC1027), Tavo::eOk);
    KtDbDatabase fromDxf(false, true);
    ASSERT_EQ(fromDxf.dxfIn(dxf.c_str()), Tavo::eOk);
    wholeExpectSame(wholeSummary(fromDxf), loaded);

    // The objects the damage made unreadable are missing from the file, which says so.
    const std::wstring dwg = m_temp.wpath("damaged.dwg");
    const Tavo::ErrorStatus saved = db.saveAs(dwg.c_str(), false, KtDb::kDwgAC1018);
    EXPECT_TRUE(saved == Tavo::eOk || saved == Tavo::eSomeInputDataLeftUnread) << saved;
    KtDbDatabase fromDwg(false, true);
    ASSERT_EQ(fromDwg.readDwgFile(dwg.c_str()), Tavo::eOk);
    wholeExpectSame(wholeSummary(fromDwg), loaded);
}

namespace {

using WholeGroups = std::vector<std::pair<std::string, std::string>>;

WholeGroups wholeReadGroups(const std::string &path)
{
    WholeGroups groups;
    std::ifstream in(path, std::ios::binary);
    std::string code, value;
    while (std::getline(in, code) && std::getline(in, value)) {
        for (std::string *text : {&code, &value}) {
            if (!text->empty() && text->back() == '\r')
                text->pop_back();
        }
        code.erase(0, code.find_first_not_of(' '));
        groups.emplace_back(code, value);
    }
    return groups;
}

void wholeWriteGroups(const std::string &path, const WholeGroups &groups)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const auto &group : groups)
        out << group.first << '\n' << group.second << '\n';
}

// The value of group code within the record that starts at begin (its group 0).
std::string *wholeGroup(WholeGroups &groups, std::size_t begin, const char *code)
{
    for (std::size_t i = begin + 1; i < groups.size() && groups[i].first != "0"; ++i) {
        if (groups[i].first == code)
            return &groups[i].second;
    }
    return nullptr;
}

// Each block by its exact name, with the handles of its record, its BLOCK and its ENDBLK.
std::map<std::wstring, std::string> wholeFraming(KtDbDatabase &db)
{
    std::map<std::wstring, std::string> framing;
    KtDbBlockTable *table = nullptr;
    EXPECT_EQ(db.getBlockTable(table, KtDb::kForRead), Tavo::eOk);
    pvForEachBlockRecord(table, [&](KtDbBlockTableRecord *record, const wchar_t *name) {
        KtDbBlockBegin *begin = nullptr;
        KtDbBlockEnd *end = nullptr;
        std::string text;
        wchar_t own[17] = L"";
        record->objectId().handle().getIntoAsciiBuffer(own);
        for (const wchar_t *p = own; *p; ++p)
            text += static_cast<char>(*p);
        for (KtDbEntity *marker : {record->openBlockBegin(begin, KtDb::kForRead) == Tavo::eOk
                                           ? static_cast<KtDbEntity *>(begin)
                                           : nullptr,
                                   record->openBlockEnd(end, KtDb::kForRead) == Tavo::eOk
                                           ? static_cast<KtDbEntity *>(end)
                                           : nullptr}) {
            wchar_t handle[17] = L"-";
            if (marker) {
                marker->objectId().handle().getIntoAsciiBuffer(handle);
                (void)marker->close();
            }
            text += '/';
            for (const wchar_t *p = handle; *p; ++p)
                text += static_cast<char>(*p);
        }
        framing[name ? name : L"?"] = text;
    });
    if (table)
        (void)table->close();
    return framing;
}

} // namespace

TEST_F(PvDbLoadedDrawingWholeTest, BlocksWithBrokenOwnerHandlesKeepTheirNamesAndFraming)
{
    // A new drawing written as DXF, then damaged as other programs' files are: the paper space
    // BLOCK names no record, its ENDBLK names the model space, and one more paper space comes
    // with a BLOCK and an ENDBLK whose record is missing.
    const std::string written = m_temp.path("new.dxf");
    {
        KtDbDatabase db(true, true);
        ASSERT_EQ(db.dxfOut(pvWiden(written).c_str(), 16, KtDb::kDwgAC1027), Tavo::eOk);
    }
    WholeGroups groups = wholeReadGroups(written);
    std::string modelHandle, paperRecord, paperBegin, paperEnd;
    std::size_t paperEndAt = 0;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (groups[i].first != "0")
            continue;
        std::string *name = wholeGroup(groups, i, "2");
        std::string *owner = wholeGroup(groups, i, "330");
        if (groups[i].second == "BLOCK_RECORD" && name && *name == "*Model_Space") {
            modelHandle = *wholeGroup(groups, i, "5");
        } else if (groups[i].second == "BLOCK_RECORD" && name && *name == "*Paper_Space") {
            paperRecord = *wholeGroup(groups, i, "5");
        } else if (groups[i].second == "BLOCK" && name && *name == "*Paper_Space" && owner) {
            paperBegin = *wholeGroup(groups, i, "5");
            *owner = "FFFF0";
        } else if (groups[i].second == "ENDBLK" && !paperBegin.empty() && paperEnd.empty()) {
            ASSERT_NE(owner, nullptr);
            ASSERT_FALSE(modelHandle.empty());
            paperEnd = *wholeGroup(groups, i, "5");
            *owner = modelHandle;
            paperEndAt = i;
        }
    }
    ASSERT_FALSE(paperEnd.empty());
    // The new pairs take the next handles of the drawing.
    std::vector<std::string> handles;
    for (std::size_t i = 0; i + 1 < groups.size(); ++i) {
        if (groups[i].first == "9" && groups[i].second == "$HANDSEED") {
            const unsigned long seed = std::stoul(groups[i + 1].second, nullptr, 16);
            for (unsigned long h = seed; h <= seed + 4; ++h) {
                char text[17];
                std::snprintf(text, sizeof text, "%lX", h);
                handles.emplace_back(text);
            }
            groups[i + 1].second = handles.back();
        }
    }
    ASSERT_EQ(handles.size(), 5u);
    const std::string &beginHandle = handles[0];
    const std::string &endHandle = handles[1];
    std::size_t next = paperEndAt + 1;
    while (groups[next].first != "0")
        ++next;
    const WholeGroups second = {{"0", "BLOCK"},
                                {"5", beginHandle},
                                {"330", "FFFF1"},
                                {"100", "AcDbEntity"},
                                {"8", "0"},
                                {"100", "AcDbBlockBegin"},
                                {"2", "*Paper_Space7"},
                                {"70", "0"},
                                {"10", "0.0"},
                                {"20", "0.0"},
                                {"30", "0.0"},
                                {"3", "*Paper_Space7"},
                                {"1", ""},
                                {"0", "ENDBLK"},
                                {"5", endHandle},
                                {"330", "FFFF1"},
                                {"100", "AcDbEntity"},
                                {"8", "0"},
                                {"100", "AcDbBlockEnd"},
                                // A block without a name.
                                {"0", "BLOCK"},
                                {"5", handles[2]},
                                {"330", "FFFF2"},
                                {"100", "AcDbEntity"},
                                {"8", "0"},
                                {"100", "AcDbBlockBegin"},
                                {"70", "0"},
                                {"10", "0.0"},
                                {"20", "0.0"},
                                {"30", "0.0"},
                                {"0", "ENDBLK"},
                                {"5", handles[3]},
                                {"330", "FFFF2"},
                                {"100", "AcDbEntity"},
                                {"8", "0"},
                                {"100", "AcDbBlockEnd"}};
    groups.insert(groups.begin() + static_cast<std::ptrdiff_t>(next), second.begin(), second.end());
    const std::string damaged = m_temp.path("damaged.dxf");
    wholeWriteGroups(damaged, groups);

    KtDbDatabase db(false, true);
    ASSERT_EQ(db.dxfIn(pvWiden(damaged).c_str()), Tavo::eOk);
    const std::map<std::wstring, std::string> loaded = wholeFraming(db);
    // Every BLOCK and ENDBLK of the file frames the block it stands in, under the name filed;
    // a missing record takes the handle its BLOCK and ENDBLK name, and a block without a name
    // is an anonymous one.
    EXPECT_EQ(loaded.at(L"*Paper_Space"), paperRecord + "/" + paperBegin + "/" + paperEnd);
    EXPECT_EQ(loaded.at(L"*Paper_Space7"), "FFFF1/" + beginHandle + "/" + endHandle);
    EXPECT_EQ(loaded.count(L"*Model_Space"), 1u);
    ASSERT_EQ(loaded.size(), 5u);
    const auto anonymous = std::find_if(loaded.begin(), loaded.end(), [](const auto &block) {
        return block.first.rfind(L"*U", 0) == 0;
    });
    ASSERT_NE(anonymous, loaded.end());
    EXPECT_EQ(anonymous->second, "FFFF2/" + handles[2] + "/" + handles[3]);

    const std::wstring dxf = m_temp.wpath("again.dxf");
    ASSERT_EQ(db.dxfOut(dxf.c_str(), 16, KtDb::kDwgAC1027), Tavo::eOk);
    KtDbDatabase fromDxf(false, true);
    ASSERT_EQ(fromDxf.dxfIn(dxf.c_str()), Tavo::eOk);
    EXPECT_EQ(wholeFraming(fromDxf), loaded);
    for (KtDb::KtDbDwgVersion version :
         {KtDb::kDwgAC1014, KtDb::kDwgAC1015, KtDb::kDwgAC1018, KtDb::kDwgAC1027}) {
        SCOPED_TRACE(static_cast<int>(version));
        const std::wstring dwg = m_temp.wpath("again.dwg");
        ASSERT_EQ(db.saveAs(dwg.c_str(), false, version), Tavo::eOk);
        KtDbDatabase fromDwg(false, true);
        ASSERT_EQ(fromDwg.readDwgFile(dwg.c_str()), Tavo::eOk);
        EXPECT_EQ(wholeFraming(fromDwg), loaded);
    }
}

// The "*Active" records of db's viewport table: for each its centre, height and whether it holds
// a view the drawing saved, as "(x, y) h saved" or "... made".
std::vector<std::string> wholeActiveViews(KtDbDatabase &db)
{
    std::vector<std::string> views;
    KtDbViewportTable *table = nullptr;
    if (db.getViewportTable(table, KtDb::kForRead) != Tavo::eOk)
        return views;
    KtDbViewportTableIterator *it = nullptr;
    if (table->newIterator(it) == Tavo::eOk) {
        for (; !it->done(); it->step()) {
            KtDbViewportTableRecord *record = nullptr;
            if (it->getRecord(record, KtDb::kForRead) != Tavo::eOk)
                continue;
            const wchar_t *name = nullptr;
            std::wstring key = record->getName(name) == Tavo::eOk && name ? name : L"";
            for (wchar_t &c : key)
                c = static_cast<wchar_t>(std::towupper(c));
            if (key == L"*ACTIVE") {
                const auto *imp = static_cast<const KtDbViewportTableRecordImp *>(
                        KtDbSystemInternals::getImpObject(record));
                char text[96];
                std::snprintf(text, sizeof text, "(%g, %g) %g %s", record->centerPoint().x,
                              record->centerPoint().y, record->height(),
                              imp->holdsNoSavedView() ? "made" : "saved");
                views.emplace_back(text);
            }
            (void)record->close();
        }
        delete it;
    }
    (void)table->close();
    return views;
}

// A new drawing whose "*Active" viewport shows (7, 8) at height 3, or which has none.
void wholeSetActiveView(KtDbDatabase &db, bool keep)
{
    KtDbViewportTable *table = nullptr;
    ASSERT_EQ(db.getViewportTable(table, KtDb::kForRead), Tavo::eOk);
    KtDbViewportTableRecord *record = nullptr;
    const Tavo::ErrorStatus es = table->getAt(L"*Active", record, KtDb::kForWrite);
    (void)table->close();
    ASSERT_EQ(es, Tavo::eOk);
    record->setCenterPoint(KtGePoint2d(7, 8));
    record->setHeight(3);
    if (!keep)
        EXPECT_EQ(record->erase(), Tavo::eOk);
    (void)record->close();
}

TEST_F(PvDbLoadedDrawingWholeTest, ADrawingThatSavedNoActiveViewportGetsOneMarkedAsNotSaved)
{
    // The defaults of a new imperial drawing; the display frames the drawing in such a record.
    const std::string made = "(10.4299, 4.5) 9 made";
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "saved with its active viewport" : "saved without");
        KtDbDatabase db(true, true);
        wholeSetActiveView(db, keep);
        const std::vector<std::string> expected{keep ? "(7, 8) 3 saved" : made};
        const std::wstring dxf = m_temp.wpath("view.dxf");
        ASSERT_EQ(db.dxfOut(dxf.c_str(), 16, KtDb::kDwgAC1015), Tavo::eOk);
        KtDbDatabase fromDxf(false, true);
        ASSERT_EQ(fromDxf.dxfIn(dxf.c_str()), Tavo::eOk);
        EXPECT_EQ(wholeActiveViews(fromDxf), expected);
        for (KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1015, KtDb::kDwgAC1027}) {
            SCOPED_TRACE(static_cast<int>(version));
            const std::wstring dwg = m_temp.wpath("view.dwg");
            ASSERT_EQ(db.saveAs(dwg.c_str(), false, version), Tavo::eOk);
            KtDbDatabase fromDwg(false, true);
            ASSERT_EQ(fromDwg.readDwgFile(dwg.c_str()), Tavo::eOk);
            EXPECT_EQ(wholeActiveViews(fromDwg), expected);
        }
    }

    // A DXF file without a viewport table.
    const std::string header = "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n"
                               "  0\nENDSEC\n  0\nEOF\n";
    ASSERT_TRUE(m_temp.writeFile("header.dxf", header));
    KtDbDatabase bare(false, true);
    ASSERT_EQ(bare.dxfIn(m_temp.wpath("header.dxf").c_str()), Tavo::eOk);
    EXPECT_EQ(wholeActiveViews(bare), std::vector<std::string>{made});
}
