#include "PvFileTestWriter.h"
#include "PvMorvaResource.h"
#include "PvSysvarValue.h"
#include "PvTestActiveDocument.h"
#include "TavoCmdMainLoop.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"
#include "TavoSaveDrawing.h"
#include "TavoSaveFileHelper.h"
#include "TavoTickCount.h"
#include "TavoUserPreference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <regex>
#include <string>

#include "CKtUiPathname.h"
#include "CTavoDwgDoc.h"

namespace {

// A drawing document of the shell as autosave sees it: its name (none when unnamed), its title
// and the autosave file name it records.
class PvAutoSaveDoc : public CTavoDwgDoc
{
public:
    KtDbDatabase *GetDatabase() const override { return database; }

    // A null name is what makes the drawing unnamed; there is no separate flag to keep in step.
    bool IsNamedDrawing() const override { return name != nullptr; }

    CKtUiPathname *GetDocumentName() const override { return name.get(); }

    const wchar_t *GetTitle() const override { return title.c_str(); }

    KtString GetAutoSaveFileName() const override { return KtString(autoSaveName.c_str()); }

    // Keeps the name for the next save, which reads it back through GetAutoSaveFileName and can so
    // write to the same file again.
    void SetAutoSaveFileName(const KtString &file) override { autoSaveName = file.kwszPtr(); }

    // Borrowed from the fixture, which owns the database and outlives this document.
    KtDbDatabase *database = nullptr;
    std::unique_ptr<CKtUiPathname> name;
    std::wstring title = L"Drawing1.dwg";
    std::wstring autoSaveName;
};

// The application object with its one active document.
class PvAutoSaveApp : public CTavoApp, public ITavoAppInterface
{
public:
    // The former application is put back at the end, so these objects must be destroyed in the
    // reverse order of their making.
    PvAutoSaveApp() : m_former(GetTavoAppInternal()) { SetTavoAppInternal(this); }

    ~PvAutoSaveApp() override { SetTavoAppInternal(m_former); }

    PvAutoSaveApp(const PvAutoSaveApp &) = delete;
    PvAutoSaveApp &operator=(const PvAutoSaveApp &) = delete;

    ITavoAppInterface *GetTavoAppInterface() const override
    {
        // The interface is a base of this object, but a const method sees it as const; the cast
        // gives back the non-const pointer that the signature asks for.
        return const_cast<PvAutoSaveApp *>(this);
    }

    CTavoDwgDoc *ActiveTavoDocument() const override { return active; }

    CTavoDwgDoc *active = nullptr;

private:
    CTavoApp *m_former;
};

// Milliseconds. The value carries over from test to test, so a test that depends on time sets its
// own start.
DWORD g_autoSaveNow = 0;

DWORD autoSaveClock()
{
    return g_autoSaveNow;
}

// The base class builds the database and the variable maps before this constructor body runs and
// drops them after this destructor, so both are there for set-up and clean-up here.
class TavoAutoSaveFileHelperTest : public PvSaveWriterTest
{
protected:
    TavoAutoSaveFileHelperTest()
    {
        doc.database = db.get();
        app.active = &doc;
        m_formerClock = tavoSetTickCountProc(&autoSaveClock);
        m_formerSaveTime = g_tavoUserPreference.SAVETIME;
        host.enableMessageDisplay(true);
    }

    ~TavoAutoSaveFileHelperTest() override
    {
        // Must happen while the variable maps still exist; the base destructor takes them down.
        setSaveFilePath(L"");
        g_tavoUserPreference.SAVETIME = m_formerSaveTime;
        (void)tavoSetTickCountProc(m_formerClock);
    }

    void SetUp() override
    {
        // A fatal assertion leaves only the function it is in, so the wrapper is needed to stop
        // here when the base set-up fails.
        ASSERT_NO_FATAL_FAILURE(PvSaveWriterTest::SetUp());
        ASSERT_EQ(::mkdir(dir.path("auto").c_str(), 0755), 0);
        ASSERT_TRUE(setSaveFilePath(dir.wpath("auto")));
    }

    // Sets the variable through its table row, as a string value that borrows the characters of
    // folder for the call. False when the row isn't found or the value is refused.
    static bool setSaveFilePath(const std::wstring &folder)
    {
        const PvSysvarLink *row = tavoFindSysvarData(L"SAVEFILEPATH");
        resbuf value{};
        value.restype = RTSTR;
        value.resval.rstring = const_cast<wchar_t *>(folder.c_str());
        return row && tavoSetSysvar(row, &value) == RTNORM;
    }

    void nameDocument(const std::wstring &path)
    {
        doc.name = std::make_unique<CKtUiPathname>();
        ASSERT_EQ(doc.name->Parse(path.c_str()), 0);
    }

    // The names in dir's folder sub that match pattern.
    std::vector<std::string> matching(const std::string &sub, const std::string &pattern) const
    {
        std::vector<std::string> names;
        // The whole file name has to match, not a part of it. A folder that can't be opened gives
        // an empty list.
        const std::regex expression(pattern);
        if (DIR *folder = ::opendir(dir.path(sub).c_str())) {
            while (dirent *entry = ::readdir(folder))
                if (std::regex_match(entry->d_name, expression))
                    names.push_back(entry->d_name);
            ::closedir(folder);
        }
        return names;
    }

    PvAutoSaveDoc doc;
    PvAutoSaveApp app;
    PvTestActiveDocument document;

private:
    TavoTickCountProc m_formerClock = nullptr;
    short m_formerSaveTime = 10;
};

TEST_F(TavoAutoSaveFileHelperTest, WritesA2013CopyAndReusesItsName)
{
    nameDocument(dir.wpath("Plan.dwg"));
    document.data._dbmod = 5;
    {
        // A new helper for each save: the name reused further down can't come from the helper's
        // own members.
        TavoAutoSaveFileHelper helper;
        EXPECT_TRUE(helper.doSaveFile());
    }
    const std::vector<std::string> first = matching("auto", "Plan_pvs[0-9]{5}\\.wd\\$");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(dir.readFile("auto/" + first[0]).substr(0, 6), "AC1027");
    const std::wstring file = dir.wpath("auto/" + first[0]);
    EXPECT_EQ(doc.autoSaveName, file);
    EXPECT_NE(host.printed.find(L"Automatically saved to " + file), std::wstring::npos);
    // The drawing stays modified and bound to its own file.
    EXPECT_EQ(document.data._dbmod, 5);
    EXPECT_TRUE(events.heard(L"complete:" + file));
    // No temporary file stays behind, neither in the host's temporary folder nor beside the copy.
    EXPECT_TRUE(namesStartingWith("pvsave").empty());
    EXPECT_TRUE(matching("auto", "pvsave.*").empty());

    {
        TavoAutoSaveFileHelper helper;
        EXPECT_TRUE(helper.doSaveFile());
    }
    // Still exactly one file under the same name, so the second save replaced the first copy.
    EXPECT_EQ(matching("auto", ".*\\.wd\\$"), first);
    EXPECT_EQ(doc.autoSaveName, file);

    // A protected copy is left alone.
    const std::string bytes = dir.readFile("auto/" + first[0]);
    ASSERT_EQ(::chmod(dir.path("auto/" + first[0]).c_str(), 0444), 0);
    // Emptied so that the check below proves the refusal comes before even a begin event is sent.
    events.events.clear();
    {
        TavoAutoSaveFileHelper helper;
        EXPECT_FALSE(helper.doSaveFile());
    }
    EXPECT_EQ(dir.readFile("auto/" + first[0]), bytes);
    EXPECT_TRUE(events.events.empty());

    // Another folder: a new name there.
    ASSERT_EQ(::mkdir(dir.path("other").c_str(), 0755), 0);
    ASSERT_TRUE(setSaveFilePath(dir.wpath("other")));
    {
        TavoAutoSaveFileHelper helper;
        EXPECT_TRUE(helper.doSaveFile());
    }
    EXPECT_EQ(matching("other", "Plan_pvs[0-9]{5}\\.wd\\$").size(), 1u);
    EXPECT_NE(doc.autoSaveName, file);
}

TEST_F(TavoAutoSaveFileHelperTest, UnnamedDrawingAndEmptyFolderSetting)
{
    // An unnamed drawing is called after its title; without SAVEFILEPATH the host's temporary
    // folder takes the copy.
    ASSERT_TRUE(setSaveFilePath(L""));
    TavoAutoSaveFileHelper helper;
    EXPECT_TRUE(helper.doSaveFile());
    // Title "Drawing1.dwg" loses its extension and gains a suffix, as in Drawing1_pvs01234.wd$.
    // The empty sub-folder means dir itself, which is the host's temporary folder.
    EXPECT_EQ(matching("", "Drawing1_pvs[0-9]{5}\\.wd\\$").size(), 1u);
    EXPECT_TRUE(matching("auto", ".*\\.wd\\$").empty());
}

TEST_F(TavoAutoSaveFileHelperTest, FullDiskReportsAndAborts)
{
    nameDocument(dir.wpath("Plan.dwg"));
    PvSyncScope sync(&pvSyncFullDisk);
    TavoAutoSaveFileHelper helper;
    EXPECT_FALSE(helper.doSaveFile());
    EXPECT_NE(host.printed.find(pvGetMorvaResourceString(1064).kwszPtr()), std::wstring::npos);
    // The abort is the last event, so no completion follows it.
    EXPECT_EQ(events.events.back(), L"abort");
    EXPECT_TRUE(matching("auto", "(pvsave|Plan_pvs).*").empty());
}

TEST_F(TavoAutoSaveFileHelperTest, RunsOnceWhenSaveTimeHasPassedOnAModifiedDrawing)
{
    nameDocument(dir.wpath("Plan.dwg"));
    g_tavoUserPreference.SAVETIME = 1;
    g_autoSaveNow = 5000;
    // Starts the interval at the clock's present value, so the clock is set first.
    document.data.ResetPrevAutSaveTime();
    const std::string copies = "Plan_pvs[0-9]{5}\\.wd\\$";

    // Unmodified: never.
    g_autoSaveNow += 600000;
    EXPECT_FALSE(tavoAutoSaveIfDue());
    EXPECT_TRUE(matching("auto", copies).empty());

    document.data._dbmod = 1;
    document.data.ResetPrevAutSaveTime();
    // SAVETIME 1 is one minute, or 60000 ms: at 59999 nothing is due, and one more millisecond
    // makes it due.
    g_autoSaveNow += 59999;
    EXPECT_FALSE(tavoAutoSaveIfDue());
    EXPECT_TRUE(matching("auto", copies).empty());
    g_autoSaveNow += 1;
    // Idle inside a command's prompt: not now.
    document.data.setCmdInProgFlags(1, true);
    AutoSaveTest(true);
    EXPECT_TRUE(matching("auto", copies).empty());
    document.data.setCmdInProgFlags(0, true);
    // The clock hasn't moved since the refused call; only the cleared command flag lets this one
    // save.
    AutoSaveTest(true);
    EXPECT_EQ(matching("auto", copies).size(), 1u);
    // The clock starts again.
    g_autoSaveNow += 30000;
    EXPECT_FALSE(tavoAutoSaveIfDue());
    // One begin event for the whole run shows that the refused calls didn't even start a save.
    EXPECT_EQ(std::count(events.events.begin(), events.events.end(),
                         L"begin:" + std::wstring(doc.autoSaveName)),
              1);

    // Zero turns autosave off, however long ago the last save was.
    g_tavoUserPreference.SAVETIME = 0;
    g_autoSaveNow += 600000;
    EXPECT_FALSE(tavoAutoSaveIfDue());
}

} // namespace
