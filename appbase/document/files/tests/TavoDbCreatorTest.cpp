#include "TavoDbCreator.h"

#include "KtDbDate.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbHeaderVar.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtDbMLeaderStyle.h"
#include "KtDbObjectPointer.h"
#include "KtDbTableStyle.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtDbXrefResolve.h"
#include "KtDwgFileHandle.h"
#include "KtRxModuleGlobal.h"
#include "PvEditorRecorder.h"
#include "PvTestSupport.h"
#include "TavoActiveDocument.h"
#include "TavoDbCreatorFuzzDriver.h"
#include "TavoDocData.h"
#include "TavoImpInternalServices.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct XrefCall
{
    KtDbDatabase *db;
    bool first;
    bool second;
};

std::vector<XrefCall> g_xrefCalls;

Tavo::ErrorStatus recordXrefs(KtDbDatabase *db, bool first, bool second)
{
    g_xrefCalls.push_back({db, first, second});
    return Tavo::eOk;
}

std::wstring widen(const std::string &text)
{
    return std::wstring(text.begin(), text.end());
}

const char kDwg2013[] = "dwg/libredwg/test__test-data__example_2013.dwg";
const char kDxf2013[] = "dxf/libredwg/test__test-data__example_2013.dxf";

std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class TavoDbCreatorTest : public ::testing::Test
{
protected:
    TavoDbCreatorTest() : m_formerHook(ktdbSetResolveXRefsHook(&recordXrefs))
    {
        g_xrefCalls.clear();
    }

    ~TavoDbCreatorTest() override { (void)ktdbSetResolveXRefsHook(m_formerHook); }

    bool openPending(const std::string &path, int shareMode)
    {
        return env.openPending(path, shareMode);
    }

    KtDbDatabase *owned(KtDbDatabase *db) { return env.owned(db); }

    PvCreatorTestEnv env;
    PvCreatorTestHost &host = env.host;
    PvCreatorTestDoc *doc = env.doc;
    TavoDocData *data = env.data;

private:
    KtDbResolveXRefsHook m_formerHook;
};

std::wstring dimStyleName(KtDbDatabase *db)
{
    KtDbObjectPointer<KtDbDimStyleTableRecord> style;
    const wchar_t *name = nullptr;
    if (style.open(db->dimstyle(), KtDb::kForRead) != Tavo::eOk || style->getName(name) != Tavo::eOk
        || !name)
        return std::wstring();
    return name;
}

} // namespace

// A new drawing (modes 11 and 13) gets the metric defaults; the same default database in any
// other mode keeps the library's defaults.
TEST_F(TavoDbCreatorTest, NewDrawingsGetTheMetricDefaultsOnlyInTheNewDrawingModes)
{
    struct Case
    {
        int mode;
        bool metric;
    };

    for (const Case &c : {Case{11, true}, Case{13, true}, Case{8, false}}) {
        SCOPED_TRACE(c.mode);
        KtDbDatabase *former = doc->GetDatabase();
        ASSERT_EQ(ktdbCreateDatabase(nullptr, c.mode, L"load"), 0);
        KtDbDatabase *db = doc->GetDatabase();
        ASSERT_NE(db, nullptr);
        ASSERT_NE(db, former);
        owned(former);
        EXPECT_EQ(tavoGetCurrentDatabase(), db);
        EXPECT_EQ(host.workingDatabase(), db);
        EXPECT_EQ(db->undoRecording(), true);
        ASSERT_EQ(g_xrefCalls.size(), 1u);
        EXPECT_EQ(g_xrefCalls.back().db, db);
        EXPECT_TRUE(g_xrefCalls.back().first);
        EXPECT_FALSE(g_xrefCalls.back().second);
        g_xrefCalls.clear();
        // Every new drawing starts its times afresh.
        KtDbHeaderVar &header = KtDbImpDatabase::of(db)->headerVar();
        EXPECT_NE(header.tducreate().julianDay(), 0);
        EXPECT_EQ(header.tdindwg().julianDay(), 0);

        const bool limits = db->limmax().x == 420.0 && db->limmax().y == 297.0
                            && db->plimmax().x == 420.0 && db->plimmax().y == 297.0;
        EXPECT_EQ(limits, c.metric);
        EXPECT_EQ(db->measurement() == KtDb::kMetric, c.metric);
        EXPECT_EQ(db->insunits() == KtDb::kUnitsMillimeters, c.metric);
        EXPECT_EQ(dimStyleName(db) == L"ISO-25", c.metric);
        EXPECT_EQ(header.dimdsep() == L',', c.metric);
        EXPECT_EQ(data->_hatchPatternName, c.metric ? L"ANGLE" : L"ANSI31");
        if (!c.metric)
            continue;
        EXPECT_EQ(header.dimtxt(), 2.5);
        EXPECT_EQ(header.dimzin(), 8);
        EXPECT_EQ(db->textsize(), 2.5);
        EXPECT_EQ(db->cmlscale(), 20.0);
        KtDbObjectPointer<KtDbTextStyleTableRecord> text;
        ASSERT_EQ(text.open(db->textstyle(), KtDb::kForRead), Tavo::eOk);
        EXPECT_EQ(text->priorSize(), 2.5);
        (void)text.close();
        KtDbObjectPointer<KtDbTableStyle> table;
        if (table.open(db->tablestyle(), KtDb::kForRead) == Tavo::eOk) {
            EXPECT_EQ(table->horzCellMargin(), 1.5);
            EXPECT_EQ(table->textHeight(KtDbTableStyle::kDataRow), 4.5);
            EXPECT_EQ(table->textHeight(KtDbTableStyle::kHeaderRow), 4.5);
            EXPECT_EQ(table->textHeight(KtDbTableStyle::kTitleRow), 6.0);
            for (const wchar_t *cell : {L"_DATA", L"_TITLE", L"_HEADER"}) {
                EXPECT_EQ(table->margin(KtDb::kCellMarginLeft, cell), 1.5);
                EXPECT_EQ(table->margin(KtDb::kCellMarginTop, cell), 1.5);
                EXPECT_EQ(table->margin(KtDb::kCellMarginBottom, cell), 0.06);
            }
        }
        KtDbObjectPointer<KtDbMLeaderStyle> leader;
        ASSERT_EQ(leader.open(db->mleaderstyle(), KtDb::kForRead), Tavo::eOk);
        EXPECT_EQ(leader->arrowSize(), 4.0);
        EXPECT_EQ(leader->doglegLength(), 8.0);
        EXPECT_EQ(leader->breakSize(), 3.75);
        EXPECT_EQ(leader->landingGap(), 2.0);
        EXPECT_EQ(leader->textHeight(), 4.0);
    }
}

// A run starts a working progress meter when none runs and stops and deletes it at the end.
TEST_F(TavoDbCreatorTest, ARunStartsAndEndsTheWorkingProgressMeter)
{
    ASSERT_EQ(ktdbCreateDatabase(doc, 11, nullptr), 0);
    EXPECT_EQ(host.metersMade, 1);
    EXPECT_EQ(host.meters.stops, 1);
    EXPECT_EQ(host.meters.deletes, 1);
    EXPECT_EQ(getDefaultGlobals()->progressMeter(), nullptr);
}

// Opening a 2013 drawing prints its version, binds the database and keeps its drawing times;
// the share mode decides whether the document becomes read-only.
TEST_F(TavoDbCreatorTest, ADrawingFileOpensWithItsVersionAndAccess)
{
    struct Case
    {
        int shareMode;
        bool readOnly;
    };

    // A copy of its own: the share modes lock the file, and other test programs read the same
    // corpus drawing at the same time.
    PvTempDir dir("dbcreator");
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.path() + "/drawing.dwg";
    std::error_code copyError;
    ASSERT_TRUE(std::filesystem::copy_file(pvCorpusPath(kDwg2013), path, copyError));
    KtDbDatabase reference(false, false);
    ASSERT_EQ(reference.readDwgFile(widen(path).c_str()), Tavo::eOk);
    const int created = reference.tducreate().julianDay();
    ASSERT_NE(created, 0);

    for (const Case &c : {Case{0x10, false}, Case{0x20, true}}) {
        SCOPED_TRACE(c.shareMode);
        doc->closePending();
        owned(doc->GetDatabase());
        doc->SetDatabase(nullptr);
        doc->caption.clear();
        doc->fileType = 1;
        host.printed.clear();
        ASSERT_TRUE(openPending(path, c.shareMode));
        KtDwgFileHandle *handle = data->_pendingDwgFile;
        ASSERT_EQ(ktdbCreateDatabase(doc, 8, nullptr), 0);
        KtDbDatabase *db = doc->GetDatabase();
        ASSERT_NE(db, nullptr);
        EXPECT_EQ(tavoGetCurrentDatabase(), db);
        EXPECT_EQ(host.workingDatabase(), db);
        EXPECT_EQ(db->inputFiler(), nullptr);
        EXPECT_NE(host.printed.find(L"\nOpen a 2013 DWG file."), std::wstring::npos)
                << std::string(host.printed.begin(), host.printed.end());
        EXPECT_EQ(db->originalFileVersion(), 31);
        EXPECT_EQ(db->tducreate().julianDay(), created);
        EXPECT_EQ(data->_loadStatus, 0);
        ASSERT_EQ(g_xrefCalls.size(), 1u);
        EXPECT_EQ(g_xrefCalls.back().db, db);
        g_xrefCalls.clear();
        if (c.readOnly) {
            EXPECT_EQ(data->_pendingDwgFile, nullptr);
            EXPECT_EQ(doc->fileType, 0x8001);
            const std::wstring suffix = L" - Read Only";
            ASSERT_GT(doc->caption.size(), suffix.size());
            EXPECT_EQ(doc->caption.substr(doc->caption.size() - suffix.size()), suffix);
            EXPECT_EQ(doc->caption.substr(0, doc->caption.size() - suffix.size()), widen(path));
        } else {
            // A writeable file stays open for the document.
            EXPECT_EQ(data->_pendingDwgFile, handle);
            EXPECT_EQ(doc->fileType, 1);
            EXPECT_TRUE(doc->caption.empty());
        }
    }
}

// The open message names the version of the file read, for every DWG and DXF version there is a
// name for.
TEST_F(TavoDbCreatorTest, TheOpenMessageNamesTheFileVersion)
{
    struct Case
    {
        const char *file;
        int mode;
        const wchar_t *message;
    };

    const Case cases[] = {
            {"dwg/libredwg/test__test-data__example_r14.dwg", 8, L"\nOpen a R14 DWG file."},
            {"dwg/libredwg/test__test-data__sample_2000.dwg", 8, L"\nOpen a 2000 DWG file."},
            {"dwg/libredwg/test__test-data__example_2004.dwg", 8, L"\nOpen a 2004 DWG file."},
            {"dwg/libredwg/test__test-data__example_2007.dwg", 8, L"\nOpen a 2007 DWG file."},
            {"dwg/libredwg/test__test-data__example_2010.dwg", 8, L"\nOpen a 2010 DWG file."},
            {"dxf/libredwg/test__test-data__sample_r14.dxf", 9, L"\nOpen a R14 DXF file."},
            {"dxf/libredwg/test__test-data__sample_2000.dxf", 9, L"\nOpen a 2000 DXF file."},
            {"dxf/libredwg/test__test-data__sample_2004.dxf", 9, L"\nOpen a 2004 DXF file."},
            {"dxf/libredwg/test__test-data__sample_2007.dxf", 9, L"\nOpen a 2007 DXF file."},
            {"dxf/libredwg/test__test-data__sample_2010.dxf", 9, L"\nOpen a 2010 DXF file."},
            {"dxf/libredwg/test__test-data__sample_2013.dxf", 9, L"\nOpen a 2013 DXF file."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        env.releaseDrawing();
        host.printed.clear();
        const std::string path = pvCorpusPath(c.file);
        if (c.mode == 8)
            ASSERT_TRUE(openPending(path, 0x20));
        else
            env.nameDocument(path);
        ASSERT_EQ(ktdbCreateDatabase(doc, c.mode, nullptr), 0);
        EXPECT_EQ(host.printed, c.message);
    }
}

// A template opened as a new drawing prints nothing, gets the metric defaults of a new drawing
// only from the default creator (not here) and lets its file go.
TEST_F(TavoDbCreatorTest, ATemplateOpenedAsANewDrawingPrintsNothing)
{
    ASSERT_TRUE(openPending(pvCorpusPath(kDwg2013), 0x20));
    doc->named = false;
    ASSERT_EQ(ktdbCreateDatabase(doc, 11, nullptr), 0);
    KtDbDatabase *db = doc->GetDatabase();
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(host.printed.find(L"Open a"), std::wstring::npos);
    EXPECT_EQ(db->originalFileVersion(), 31);
    EXPECT_EQ(data->_pendingDwgFile, nullptr);
    EXPECT_TRUE(doc->caption.empty());
    EXPECT_EQ(doc->fileType, 1);
    // Mode 11 is not an open of a drawing file: its times start afresh.
    EXPECT_EQ(KtDbImpDatabase::of(db)->headerVar().tdindwg().julianDay(), 0);
}

// A DWG file whose load fails leaves no database, the handle closed and status 1.
TEST_F(TavoDbCreatorTest, AFailedDrawingLoadLeavesNoDatabase)
{
    const std::string bytes = readFile(pvCorpusPath(kDwg2013));
    ASSERT_GT(bytes.size(), 4096u);
    const std::string cut = env.writeFile("cut.dwg", bytes.data(), 4096);
    ASSERT_FALSE(cut.empty());
    // The file header is whole: the handle opens and the load itself fails.
    ASSERT_TRUE(openPending(cut, 0x20));

    KtDbDatabase *other = owned(new KtDbDatabase(true, false));
    tavoSetCurrentDatabase(other);
    EXPECT_EQ(ktdbCreateDatabase(doc, 8, nullptr), -1);
    EXPECT_EQ(doc->GetDatabase(), nullptr);
    EXPECT_EQ(tavoGetCurrentDatabase(), nullptr);
    EXPECT_EQ(data->_pendingDwgFile, nullptr);
    EXPECT_EQ(data->_loadStatus, 1);
    EXPECT_GE(doc->dwgCloses, 1);
    EXPECT_TRUE(g_xrefCalls.empty());
}

// A DXF file loads in mode 9 without a pending drawing file; a damaged one leaves no current
// database, not even the one current before.
TEST_F(TavoDbCreatorTest, DxfFilesLoadAndFailWithoutACurrentDatabase)
{
    doc->nameStr = widen(pvCorpusPath(kDxf2013));
    ASSERT_EQ(ktdbCreateDatabase(doc, 9, nullptr), 0);
    KtDbDatabase *db = doc->GetDatabase();
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(tavoGetCurrentDatabase(), db);
    EXPECT_EQ(host.workingDatabase(), db);
    EXPECT_NE(host.printed.find(L"\nOpen a 2013 DXF file."), std::wstring::npos);
    EXPECT_EQ(g_xrefCalls.size(), 1u);
    EXPECT_EQ(doc->dxfCloses, 0);

    const char damaged[] = "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\nnot a number\n";
    const std::string bad = env.writeFile("bad.dxf", damaged, sizeof damaged - 1);
    ASSERT_FALSE(bad.empty());
    doc->nameStr = widen(bad);
    owned(db);
    doc->SetDatabase(nullptr);
    EXPECT_EQ(ktdbCreateDatabase(doc, 9, nullptr), -1);
    EXPECT_EQ(tavoGetCurrentDatabase(), nullptr);
    EXPECT_EQ(doc->GetDatabase(), nullptr);
    EXPECT_EQ(doc->dxfCloses, 1);
    EXPECT_EQ(data->_loadStatus, 1);
}

// Opening a drawing file keeps a creation time it has and gives one without it the current
// time; every other mode starts the times afresh.
TEST_F(TavoDbCreatorTest, DrawingTimesFollowTheMode)
{
    struct Case
    {
        int mode;
        int created;
        bool stamped;
        bool editingKept;
    };

    const int today = KtDbDate(KtDbDate::kInitUniversalTime).julianDay();
    for (const Case &c :
         {Case{8, 2450000, false, true}, Case{9, 2450000, false, true}, Case{8, 0, true, true},
          Case{11, 2450000, true, false}, Case{1, 2450000, true, false}}) {
        SCOPED_TRACE(c.mode * 10 + int(c.stamped));
        KtDbDatabase *db = owned(new KtDbDatabase(true, false));
        KtDbHeaderVar &header = KtDbImpDatabase::of(db)->headerVar();
        KtDbDate date;
        date.setJulianDate(c.created, 1000);
        ASSERT_EQ(header._setTduCreate(&date), Tavo::eOk);
        ASSERT_EQ(header._setTduUpdate(&date), Tavo::eOk);
        KtDbDate editing;
        editing.setJulianDate(3, 5000);
        ASSERT_EQ(header._setTddInDwg(&editing), Tavo::eOk);
        tavoSetCurrentDatabase(db);

        TavoDbByFileCreator creator(doc);
        creator.startLoad(c.mode, nullptr);
        creator.updateTime();
        creator.endLoad();
        EXPECT_EQ(header.tducreate().julianDay() >= today, c.stamped);
        EXPECT_EQ(header.tduupdate().julianDay() >= today, c.stamped);
        EXPECT_EQ(header.tdindwg().julianDay(), c.editingKept ? 3 : 0);
    }
}

// While the host recovers, a DXF file is read with auditing and the recovering state is cleared;
// a repaired DWG file marks the drawing modified.
TEST_F(TavoDbCreatorTest, RecoveringReadsAuditedAndMarksTheRepair)
{
    host.internal.setIsRecovering(true);
    doc->nameStr = widen(pvCorpusPath(kDxf2013));
    ASSERT_EQ(ktdbCreateDatabase(doc, 9, nullptr), 0);
    EXPECT_FALSE(host.internal.isRecovering());
    ASSERT_NE(doc->GetDatabase(), nullptr);
    EXPECT_EQ(tavoGetCurrentDatabase(), doc->GetDatabase());
    owned(doc->GetDatabase());
    doc->SetDatabase(nullptr);

    host.internal.setRecoverCmdFixed(true);
    ASSERT_TRUE(openPending(pvCorpusPath(kDwg2013), 0x20));
    ASSERT_EQ(ktdbCreateDatabase(doc, 8, nullptr), 0);
    EXPECT_EQ(data->_dbmod, 64);
    host.internal.setRecoverCmdFixed(false);
}

// The failure clean-up keeps the two password statuses for their messages, reports nothing for
// a missing language file and 1 for everything else.
TEST_F(TavoDbCreatorTest, TheFailureCleanUpFixesTheLoadStatus)
{
    struct Case
    {
        std::int16_t status;
        std::int16_t fixed;
    };

    for (const Case &c :
         {Case{1202, 1202}, Case{1203, 1203}, Case{302, 0}, Case{0, 1}, Case{5, 1}}) {
        SCOPED_TRACE(c.status);
        TavoDbByFileCreator creator(doc);
        creator.startLoad(8, nullptr);
        data->_loadStatus = c.status;
        creator.abortFailLoad();
        EXPECT_EQ(data->_loadStatus, c.fixed);
        creator.endLoad();
    }
}

// A drawing that was loaded, made current and working and then given up (the read check failed)
// leaves nothing behind: no current, bound or working database points at the deleted one.
TEST_F(TavoDbCreatorTest, AGivenUpDrawingLeavesNoWorkingDatabaseBehind)
{
    // Opened exclusively, so a private copy: other test programs read the corpus meanwhile.
    const std::string bytes = readFile(pvCorpusPath(kDwg2013));
    ASSERT_FALSE(bytes.empty());
    const std::string copy = env.writeFile("given-up.dwg", bytes.data(), bytes.size());
    ASSERT_FALSE(copy.empty());
    ASSERT_TRUE(openPending(copy, 0x10));
    TavoDbByFileCreator creator(doc);
    creator.startLoad(8, nullptr);
    ASSERT_TRUE(creator.doDbLoad());
    ASSERT_NE(creator.database(), nullptr);
    ASSERT_EQ(host.workingDatabase(), creator.database());
    creator.abortFailLoad();
    creator.endLoad();
    EXPECT_EQ(creator.database(), nullptr);
    EXPECT_EQ(tavoGetCurrentDatabase(), nullptr);
    EXPECT_EQ(doc->GetDatabase(), nullptr);
    EXPECT_EQ(host.workingDatabase(), nullptr);
    EXPECT_EQ(data->_pendingDwgFile, nullptr);
}

/// Keeps the databases the editor announces the closing of.
class BeginCloseRecorder : public KtEditorReactor
{
public:
    BeginCloseRecorder() { m_scope.editor()->addReactor(this); }

    ~BeginCloseRecorder() override { m_scope.editor()->removeReactor(this); }

    void beginClose(KtDbDatabase *db) override { closed.push_back(db); }

    std::vector<KtDbDatabase *> closed;

private:
    PvTestEditorScope m_scope;
};

TEST_F(TavoDbCreatorTest, CurrentDatabaseFunctions)
{
    BeginCloseRecorder recorder;
    KtDbDatabase *first = owned(new KtDbDatabase(true, false));
    KtDbDatabase *second = owned(new KtDbDatabase(true, false));
    EXPECT_EQ(ktdbSetCurrentDatabase(first), nullptr);
    EXPECT_EQ(ktdbSetCurrentDatabase(second), first);
    ktdbMakeDatabaseCurrent(first);
    EXPECT_EQ(tavoGetCurrentDatabase(), first);
    EXPECT_EQ(activeHeader(), &KtDbImpDatabase::of(first)->headerVar());

    data->setModelSpaceBlockId(first->currentSpaceId());
    ASSERT_FALSE(data->modelSpaceBlockId().isNull());
    ktdbReleaseCurrentDb();
    EXPECT_EQ(tavoGetCurrentDatabase(), nullptr);
    EXPECT_TRUE(data->modelSpaceBlockId().isNull());
    EXPECT_TRUE(data->paperSpaceBlockId().isNull());

    // A new current drawing is made the working one but is not current yet.
    ktdbMakeDatabaseCurrent(second);
    ASSERT_TRUE(ktdbCreateCurrentDb());
    EXPECT_EQ(recorder.closed, std::vector<KtDbDatabase *>{second});
    KtDbDatabase *made = owned(host.workingDatabase());
    EXPECT_NE(made, nullptr);
    EXPECT_NE(made, second);
    EXPECT_EQ(tavoGetCurrentDatabase(), nullptr);
    EXPECT_TRUE(ktdbCloseDatabaseInput(made, false));
    EXPECT_FALSE(ktdbCloseDatabaseInput(nullptr, false));
}

// Every seed of the open harness runs through its driver, and so do cut copies of a real
// drawing and of its DXF twin.
TEST(TavoOpenFuzz, SeedsAndCutFilesReplay)
{
    namespace fs = std::filesystem;
    PvCreatorTestEnv env;
    ASSERT_FALSE(env.dir.empty());
    int seeds = 0;
    for (const auto &entry : fs::directory_iterator(fs::path(PV_FUZZ_SEED_DIR) / "appbase-open")) {
        const std::string bytes = readFile(entry.path().string());
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_EQ(tavoOpenFuzz(env, reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size()),
                  0);
        ++seeds;
    }
    EXPECT_GE(seeds, 2);
    for (const char *name : {kDwg2013, kDxf2013}) {
        const std::string bytes = readFile(pvCorpusPath(name));
        ASSERT_GT(bytes.size(), 70000u);
        for (std::size_t cut :
             {std::size_t(0), std::size_t(6), std::size_t(200), std::size_t(70000), bytes.size()}) {
            SCOPED_TRACE(cut);
            EXPECT_EQ(tavoOpenFuzz(env, reinterpret_cast<const uint8_t *>(bytes.data()), cut), 0);
        }
    }
}

TEST(TavoTextshxTest, AnExistingFontKeepsItsSubstitute)
{
    TavoTextshxMap map;
    AddTextshxname(map, KtString(L"romans"), KtString(L"simplex"));
    AddTextshxname(map, KtString(L"romans"), KtString(L"txt"));
    EXPECT_TRUE(FindTextshxname(map, KtString(L"romans")));
    EXPECT_FALSE(FindTextshxname(map, KtString(L"ROMANS")));
    ASSERT_EQ(map.size(), 1u);
    EXPECT_EQ(map.begin()->second.compare(L"simplex"), 0);
}
