// The plot stamp's settings store: the current file, loading, saving and the switch.

#include "CPlotStamp.h"

#include "KtDbDatabase.h"
#include "KtDbPredefinedClasses.h"
#include "PvDbTestHost.h"
#include "PvHeap.h"
#include "PvProgramPaths.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <sys/stat.h>

#include "CPssParse.h"
#include "MorvaConfig.h"

namespace {

// Points the user's data folder at a fresh folder and starts every test with no stored settings
// file and stamping off.
class PlotStampStore : public ::testing::Test
{
protected:
    // The order matters: the data folder is redirected first, and only then is the root folder
    // asked for and the static settings reset, so that these steps work on the temporary folder.
    void SetUp() override
    {
        ASSERT_TRUE(m_data.isValid());
        const char *old = std::getenv("XDG_DATA_HOME");
        // Whether the variable existed is kept apart from its text, so that TearDown can tell an
        // unset variable from an empty one. The text is copied because setenv may invalidate the
        // pointer from getenv.
        m_hadDataHome = old != nullptr;
        m_oldDataHome = old ? old : "";
        ::setenv("XDG_DATA_HOME", m_data.path().c_str(), 1);
        wchar_t root[1024] = {};
        ASSERT_GT(GetRootFolder(root, 1024), 0);
        m_root = root;
        // Position 0 means that the root begins with the temporary folder. Without this check a
        // failed redirection would let the tests write into the user's own settings.
        ASSERT_EQ(m_root.find(m_data.wpath()), 0u);
        ASSERT_TRUE(CPlotStamp::SetCurPssPath(L""));
        CPlotStamp::SetPlotStampStatas(0);
    }

    // The stored path is cleared while the variable still points at the temporary folder;
    // restoring the variable first would aim that call at the user's own data.
    void TearDown() override
    {
        (void)CPlotStamp::SetCurPssPath(L"");
        if (m_hadDataHome)
            ::setenv("XDG_DATA_HOME", m_oldDataHome.c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
    }

    // The runtime has to be up before the predefined classes are registered, and both have to come
    // before the first KtDbDatabase is built.
    static void startDatabase()
    {
        pvDbTestStartRuntime();
        ktdbRxInitPredefinedClasses();
    }

    // Holds the settings root, while m_files holds the stamp files, so that a test's own files do
    // not appear under the root.
    PvTempDir m_data;
    PvTempDir m_files;
    std::wstring m_root;
    bool m_hadDataHome = false;
    std::string m_oldDataHome;
};

// Gives the text the writer produces for a record, used as the expected contents of a saved file.
// The status is dropped because only the text is compared.
std::string writerText(const PlotStampData &data)
{
    std::string text;
    (void)CPssParse::PlotStampDataToPss(data, text);
    return text;
}

} // namespace

TEST_F(PlotStampStore, TheDefaultFileFollowsTheWorkingDatabasesMeasurement)
{
    // At this point no database or host has been set up, and the metric file is the default.
    EXPECT_EQ(CPlotStamp::GetCurPssPath().toStdWString(), m_root + L"Support/mm.pss");
    EXPECT_EQ(CPlotStamp::GetCurPssDir().toStdWString(), m_root + L"Support/");

    startDatabase();
    KtDbDatabase db(true, true);
    PvDbTestHostScope scope;
    EXPECT_EQ(CPlotStamp::GetCurPssPath().toStdWString(), m_root + L"Support/mm.pss"); // no db
    scope.host.setWorkingDatabase(&db);

    // One database is switched between the two measurements, so the path has to be worked out at
    // each call; a path remembered from the first call would fail the second row.
    const struct
    {
        KtDb::MeasurementValue measurement;
        const wchar_t *file;
    } cases[] = {{KtDb::kEnglish, L"Support/Inches.pss"}, {KtDb::kMetric, L"Support/mm.pss"}};

    for (const auto &c : cases) {
        ASSERT_EQ(db.setMeasurement(c.measurement), Tavo::eOk);
        EXPECT_EQ(CPlotStamp::GetCurPssPath().toStdWString(), m_root + c.file);
        EXPECT_EQ(CPlotStamp::GetCurPssDir().toStdWString(), m_root + L"Support/");
    }

    // A stored name stands as stored, whatever the measurement; an empty one restores the
    // default.
    ASSERT_EQ(db.setMeasurement(KtDb::kEnglish), Tavo::eOk);
    ASSERT_TRUE(CPlotStamp::SetCurPssPath(L"/plots/stamps/a.pss"));
    EXPECT_EQ(CPlotStamp::GetCurPssPath().toStdWString(), L"/plots/stamps/a.pss");
    EXPECT_EQ(CPlotStamp::GetCurPssDir().toStdWString(), L"/plots/stamps/");
    // The result is Inches.pss and not the mm.pss of the start, which shows that the default is
    // chosen afresh from the current measurement.
    ASSERT_TRUE(CPlotStamp::SetCurPssPath(L""));
    EXPECT_EQ(CPlotStamp::GetCurPssPath().toStdWString(), m_root + L"Support/Inches.pss");
    // The host lets go of the database while db is still alive.
    scope.host.setWorkingDatabase(nullptr);
}

TEST_F(PlotStampStore, LoadsTheCurrentFileByItsAccess)
{
    const std::string good = "pstamp{\n units=1\n xoffset=0.5\n}\n";
    // The quote opened after drawing_name is not closed, so parsing breaks there. The units line
    // stands before the break and the date_time line after it, which shows how much of a bad file
    // takes effect.
    const std::string bad = "pstamp{\n units=2\n drawing_name=\"no\n date_time=0\n}\n";
    ASSERT_TRUE(m_files.writeFile("good.pss", good));
    ASSERT_TRUE(m_files.writeFile("bad.pss", bad));
    // A folder passes the same access check as a readable file, yet its contents cannot be read as
    // one, so it reaches the read step and fails there.
    ASSERT_EQ(::mkdir(m_files.path("folder.pss").c_str(), 0755), 0);

    struct Case
    {
        const char *what;
        std::string file;
        int access, status;
    };

    const Case cases[] = {
            {"missing", "none.pss", 0, CPlotStamp::kNoFile},
            {"read and parsed", "good.pss", 29, CPlotStamp::kLoaded},
            {"not a settings file", "bad.pss", 29, CPlotStamp::kParseFailed},
            {"a read that fails passes its status on", "folder.pss", 29, CPssParse::kReadFailed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(CPlotStamp::SetCurPssPath(m_files.wpath(c.file)));
        EXPECT_EQ(CPlotStamp::GetCurPssAccess(), c.access);
        CPlotStamp stamp;
        // Marker values that differ from both the defaults (0 and 1) and the values in the files,
        // so an untouched field can be told from one that was reset or read.
        stamp.GetPlotStampData()->units = 9;
        stamp.GetPlotStampData()->date_time = 7;
        EXPECT_EQ(stamp.UpDatePlotStampFromPss(), c.status);
        const PlotStampData &data = *stamp.GetPlotStampData();
        switch (c.status) {
        case CPlotStamp::kLoaded:
            EXPECT_EQ(data.units, 1);
            // Exact comparison is sound here because 0.5 has an exact binary representation.
            EXPECT_EQ(data.xoffset, 0.5);
            EXPECT_EQ(data.date_time, 1); // reset before the parse
            break;
        case CPlotStamp::kParseFailed:
            EXPECT_EQ(data.units, 2);     // read before the failure
            EXPECT_EQ(data.date_time, 1); // the default: never reached
            break;
        // Neither a missing file nor a failed read disturbs the record, so the reset to defaults
        // has to come after a successful read and not before it.
        default:
            EXPECT_EQ(data.units, 9); // untouched
            EXPECT_EQ(data.date_time, 7);
        }
    }
}

TEST_F(PlotStampStore, AReadOnlyFileIsNotLoaded)
{
    // Under root the check runs in a child without root's rights, which must reach the file.
    PvReachableTempDir files("PlotStampStore");
    ASSERT_TRUE(files.isValid());
    ASSERT_TRUE(files.writeFile("ro.pss", "pstamp{\n units=1\n}\n"));
    ASSERT_EQ(::chmod(files.path("ro.pss").c_str(), 0444), 0);
    ASSERT_TRUE(CPlotStamp::SetCurPssPath(files.wpath("ro.pss")));
    // The outcome is folded into one bool because the check may run in a child process, where a
    // failed EXPECT would not be recorded in the parent. The marker 9 in units shows that a
    // refused load leaves the record alone.
    const auto check = [] {
        CPlotStamp stamp;
        stamp.GetPlotStampData()->units = 9;
        const int access = CPlotStamp::GetCurPssAccess();
        const int status = stamp.UpDatePlotStampFromPss();
        return access == 9 && status == CPlotStamp::kNotWritable
               && stamp.GetPlotStampData()->units == 9;
    };
    // The super-user may write any file.
    EXPECT_TRUE(pvRunAsNobody(check));
}

TEST_F(PlotStampStore, SavesTheRecordToTheCurrentFile)
{
    CPlotStamp stamp;
    stamp.GetPlotStampData()->location = 2;
    stamp.GetPlotStampData()->selection1 = L"job 12";
    ASSERT_TRUE(CPlotStamp::SetCurPssPath(m_files.wpath("saved.pss")));
    EXPECT_EQ(stamp.SavePlotStampData(), CPlotStamp::kSaved);
    // The file has to match the writer's text byte for byte, with nothing added around it.
    EXPECT_EQ(m_files.readFile("saved.pss"), writerText(*stamp.GetPlotStampData()));

    CPlotStamp loaded;
    EXPECT_EQ(loaded.UpDatePlotStampFromPss(), CPlotStamp::kLoaded);
    // Comparing the listings covers all the fields that OutPut lists, not just the two set above.
    EXPECT_EQ(loaded.GetPlotStampData()->OutPut().toStdWString(),
              stamp.GetPlotStampData()->OutPut().toStdWString());

    // The default file's folder does not exist yet.
    ASSERT_TRUE(CPlotStamp::SetCurPssPath(L""));
    // Saving does not create the missing folder, and the failure leaves the record as it was.
    EXPECT_EQ(stamp.SavePlotStampData(), CPlotStamp::kNotSaved);
    EXPECT_EQ(stamp.GetPlotStampData()->location, 2);
}

TEST_F(PlotStampStore, TheSwitchIsOnOnlyForANonZeroInteger)
{
    EXPECT_FALSE(CPlotStamp::IsPrintPlotStamp());
    CPlotStamp::SetPlotStampStatas(1);
    EXPECT_TRUE(CPlotStamp::IsPrintPlotStamp());
    CPlotStamp::SetPlotStampStatas(0);
    EXPECT_FALSE(CPlotStamp::IsPrintPlotStamp());

    // A string "1" is stored where the switch expects an integer, to show that the type counts and
    // not just the text.
    const std::wstring text = L"1";
    TavoVariant value;
    value.type = TavoVariant::kWideString;
    // The buffer is a 4-byte total, then the characters with their terminator. The total counts
    // itself: with a 4-byte wchar_t, "1" needs 4 + 2 * 4 = 12 bytes, and the second memcpy moves
    // total - 4 = 8 of them.
    value.data = _pvMalloc(4 + (text.size() + 1) * sizeof(wchar_t));
    const std::int32_t total = static_cast<std::int32_t>(4 + (text.size() + 1) * sizeof(wchar_t));
    std::memcpy(value.data, &total, 4);
    std::memcpy(static_cast<char *>(value.data) + 4, text.c_str(), total - 4);
    ASSERT_EQ(
            tavoConfig()->setValue(MorvaConfig::PathCurrentProfile, L"Config\\PlotStampOn", value),
            0);
    // The variant's buffer stays with the test, which frees it with the counterpart of _pvMalloc
    // before the switch is read.
    _pvFree(value.data);
    EXPECT_FALSE(CPlotStamp::IsPrintPlotStamp());
}

TEST_F(PlotStampStore, CopiesSourceNameAndProfileRoot)
{
    CPlotStamp a;
    a.GetPlotStampData()->units = 1;
    a.GetPlotStampData()->strArray.append(KtString(L"x"));
    CPlotStamp b;
    b = a;
    EXPECT_EQ(b.GetPlotStampData()->units, 1);
    EXPECT_EQ(b.GetPlotStampData()->strArray.length(), 1);
    // A new stamp starts with the same record as a default-constructed PlotStampData.
    EXPECT_EQ(CPlotStamp().GetPlotStampData()->OutPut().toStdWString(),
              PlotStampData().OutPut().toStdWString());

    CPlotStamp::SetSourceDrawingName(L"/d/plan.dwg");
    EXPECT_EQ(CPlotStamp::strSourceDrawingName.toStdWString(), L"/d/plan.dwg");
    // The name is static and would carry over into later tests if it were not cleared.
    CPlotStamp::SetSourceDrawingName(L"");

    // The old text is there to show that a failing call leaves the caller's buffer unwritten.
    wchar_t buffer[8] = L"old";
    EXPECT_FALSE(getRegCurrentProfileRoot(buffer, 8));
    EXPECT_STREQ(buffer, L"old");
}
