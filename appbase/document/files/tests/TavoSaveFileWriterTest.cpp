/*
 * Saves drawings and DXF files into a test folder and checks what is left on disk: the target, its
 * .bak file, its mode and any leftover temporary file. Some tests call free functions such as
 * saveDrawing and morvaSaveAs; others drive a helper subclass through beginSaveFile and count its
 * end hook. The fixture supplies the folder, the database, a host that collects printed text and a
 * recorder of save events. A test sets its conditions (ISAVEBAK, a refused begin, a failing sync)
 * before the save, and a test that loops over cases clears the collected text in between.
 */
#include "KtDbImpDatabase.h"
#include "PvFileTestWriter.h"
#include "PvMorvaResource.h"
#include "PvTestActiveDocument.h"
#include "TavoImpInternalServices.h"
#include "TavoSaveDrawing.h"
#include "TavoSaveFileHelper.h"
#include "TavoSelectSet.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "CKtUiPathname.h"

namespace {

// A save helper whose target the test sets; what follows a successful rename is counted.
class PvWriterHelper : public TavoSaveFileBaseHelper
{
public:
    using TavoSaveFileBaseHelper::TavoSaveFileBaseHelper;

    bool doSaveFile() override { return beginSaveFile(); }

    // The tests read the counter as proof of how far a save got: 1 after a good save, 0 after a
    // failed write or rename. A hook that ran twice for one save would show as 2.
    bool processDocSaveEnd(bool) override
    {
        ++ends;
        return true;
    }

    void setTarget(const std::wstring &target)
    {
        (void)m_path.Parse(target.c_str());
        // The base keeps the parsed path and the plain name separately, so both are set from the
        // same text before beginSaveFile. The result of Parse is not looked at; a path that does
        // not parse would show only in the save that follows.
        m_fileName = target.c_str();
    }

    int ends = 0;
};

std::string fileStart(const PvTempDir &dir, const std::string &name)
{
    // Six characters hold a DWG version mark such as AC1027, so one comparison shows that a new
    // drawing was written and in which version. A target still holding kOld gives "old dr", and an
    // empty file gives an empty string.
    return dir.readFile(name).substr(0, 6);
}

// Expected messages are fetched by resource number, so the tests do not depend on the wording.
std::wstring text(unsigned id)
{
    return std::wstring(pvGetMorvaResourceString(id).kwszPtr());
}

// Seventeen bytes that are neither DWG nor DXF: a file that still holds them was not replaced by a
// save.
const std::string kOld = "old drawing bytes";

class TavoSaveFileWriterTest : public PvSaveWriterTest
{};

TEST_F(TavoSaveFileWriterTest, BackupFollowsIsavebakAndReplacesAnOlderOne)
{
    struct Case
    {
        const char *name;
        short isavebak;
        bool targetExists;
        bool olderBackup;
        const char *backupAfter; // null: no backup file
    };

    const Case cases[] = {
            {"ISAVEBAK 1 keeps the old bytes", 1, true, false, "old drawing bytes"},
            {"ISAVEBAK 1 replaces an older backup", 1, true, true, "old drawing bytes"},
            {"ISAVEBAK 0 makes none", 0, true, false, nullptr},
            {"a new target has nothing to keep", 1, false, false, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        (void)std::remove(dir.path("a.dwg").c_str());
        (void)std::remove(dir.path("a.bak").c_str());
        if (c.targetExists) {
            ASSERT_TRUE(dir.writeFile("a.dwg", kOld));
            // The mode is set after writing because the process umask shapes the mode of a new
            // file. 0640 also differs from the 0600 of a private temporary file, so a mode that
            // was not carried over is noticed.
            ASSERT_EQ(::chmod(dir.path("a.dwg").c_str(), 0640), 0);
        }
        if (c.olderBackup) {
            ASSERT_TRUE(dir.writeFile("a.bak", "older backup"));
        }
        g_regISAVEBAK = c.isavebak;
        host.printed.clear();

        EXPECT_TRUE(saveDrawing(dir.wpath("a.dwg").c_str(), db.get(), 0, KtDb::kDwgAC1027));

        EXPECT_EQ(fileStart(dir, "a.dwg"), "AC1027");
        if (c.backupAfter) {
            EXPECT_EQ(dir.readFile("a.bak"), c.backupAfter);
        } else {
            EXPECT_FALSE(exists("a.bak"));
        }

        // The drawing keeps the permissions of the file it replaced, not the private ones of
        // the temporary file.
        struct stat info
        {};

        ASSERT_EQ(::stat(dir.path("a.dwg").c_str(), &info), 0);
        // A target that did not exist has no earlier mode to keep, so nothing is asked of it. The
        // mask drops the file type bits: a regular file with these permissions reads 0100640 in
        // full.
        if (c.targetExists) {
            EXPECT_EQ(info.st_mode & 0777, 0640u);
        }
        EXPECT_TRUE(namesStartingWith("pvsave").empty());
        // Counts a.dwg plus a.bak where one is expected, so a copy left under any other name
        // starting with "a" fails the case too.
        EXPECT_TRUE(namesStartingWith("a").size() == (c.backupAfter ? 2u : 1u));
        EXPECT_EQ(host.printed, L"");
    }
}

// A drawing reached through a symbolic link is saved where the link leads; the link stays.
TEST_F(TavoSaveFileWriterTest, LinkedDrawingIsSavedWhereTheLinkLeads)
{
    ASSERT_EQ(::mkdir(dir.path("real").c_str(), 0755), 0);
    ASSERT_TRUE(dir.writeFile("real/r.dwg", kOld));
    ASSERT_EQ(::symlink(dir.path("real/r.dwg").c_str(), dir.path("link.dwg").c_str()), 0);

    EXPECT_TRUE(saveDrawing(dir.wpath("link.dwg").c_str(), db.get(), 0, KtDb::kDwgAC1027));

    struct stat info
    {};

    // lstat looks at the link itself. stat would follow it to real/r.dwg and report a regular file
    // even with the link intact.
    ASSERT_EQ(::lstat(dir.path("link.dwg").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(fileStart(dir, "real/r.dwg"), "AC1027");
    // The backup takes its folder and name from the resolved file: real/r.bak, not link.bak beside
    // the link.
    EXPECT_EQ(dir.readFile("real/r.bak"), kOld);
    EXPECT_FALSE(exists("link.bak"));
    EXPECT_TRUE(namesStartingWith("pvsave").empty());
}

TEST_F(TavoSaveFileWriterTest, DxfFileTypeWritesDxf)
{
    ASSERT_TRUE(saveDrawing(dir.wpath("a.dxf").c_str(), db.get(), 1, KtDb::kDwgAC1027));
    // DXF carries its version inside the header text, not in the first bytes, so the mark is
    // searched for in the whole file.
    EXPECT_NE(dir.readFile("a.dxf").find("AC1027"), std::string::npos);
    EXPECT_TRUE(namesStartingWith("pvsave").empty());
}

// A failed write or rename used to report success and leave the temporary file; a backup used
// to move the old file away first. Every failure now leaves the target as it was.
TEST_F(TavoSaveFileWriterTest, FailedSavesLeaveTheTargetAndReportTheCause)
{
    struct Case
    {
        const char *name;
        short isavebak;
        // A directory sits under the target's name. The temporary file can still be written, but
        // the rename fails, since POSIX does not let a plain file replace a directory.
        bool folderAsTarget;
        bool fullDisk;
        unsigned text;
    };

    const Case cases[] = {
            {"a folder of the target's name, ISAVEBAK 0", 0, true, false, 1065},
            {"a folder of the target's name, ISAVEBAK 1", 1, true, false, 1065},
            {"a full disk, ISAVEBAK 1", 1, false, true, 1064},
            {"a full disk, ISAVEBAK 0", 0, false, true, 1064},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string target = c.folderAsTarget ? "held.dwg" : "a.dwg";
        if (c.folderAsTarget) {
            // The folder from the first case is still there in the second, so EEXIST counts as
            // success.
            ASSERT_TRUE(::mkdir(dir.path(target).c_str(), 0755) == 0 || errno == EEXIST);
            ASSERT_TRUE(dir.writeFile(target + "/inside", kOld));
        } else {
            ASSERT_TRUE(dir.writeFile(target, kOld));
        }
        (void)std::remove(dir.path("a.bak").c_str());
        g_regISAVEBAK = c.isavebak;
        host.printed.clear();
        events.events.clear();
        // The replacement sync lasts for this iteration only; a null pointer in the folder cases
        // installs no failing one. It has to be in place before beginSaveFile runs.
        PvSyncScope sync(c.fullDisk ? &pvSyncFullDisk : nullptr);

        PvWriterHelper helper(db.get());
        helper.setTarget(dir.wpath(target));
        EXPECT_FALSE(helper.beginSaveFile());

        EXPECT_EQ(helper.ends, 0);
        // For the folder cases the file inside is read, which shows that the folder was neither
        // emptied nor moved aside for a backup.
        EXPECT_EQ(dir.readFile(c.folderAsTarget ? target + "/inside" : target), kOld);
        EXPECT_TRUE(namesStartingWith("pvsave").empty());
        EXPECT_FALSE(exists("a.bak"));
        EXPECT_EQ(namesStartingWith(c.folderAsTarget ? "held" : "a").size(), 1u);
        EXPECT_EQ(host.printed, text(c.text));
        EXPECT_EQ(events.events.back(), L"abort");
    }
}

TEST_F(TavoSaveFileWriterTest, WriteCutByTheFileSizeLimitLeavesTheTarget)
{
    ASSERT_TRUE(dir.writeFile("a.dwg", kOld));
    // The size limit applies to a whole process, and an unprivileged process cannot raise a
    // lowered hard limit again, so the save runs in a child. The old drawing is written before the
    // fork and is not affected by the limit.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child may write no more than a few bytes: the drawing write fails with EFBIG.
        (void)std::signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limit are both 64 bytes. With SIGXFSZ ignored, the write past that point
        // returns an error instead of killing the child.
        const rlimit limit{64, 64};
        (void)::setrlimit(RLIMIT_FSIZE, &limit);
        PvWriterHelper helper(db.get());
        helper.setTarget(dir.wpath("a.dwg"));
        const bool saved = helper.beginSaveFile();
        // Emptiness is tested first because back() needs an element.
        const bool aborted = !events.events.empty() && events.events.back() == L"abort";
        // Expectations that fail in the child would not reach the parent's test result, so the
        // three findings are folded into the exit code. _exit then ends the child without running
        // destructors or exit handlers for the state it copied from the parent.
        const bool reported = host.printed == text(1065);
        ::_exit(!saved && aborted && reported ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit code means something only after a normal exit; a child killed by a signal stops the
    // test here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save answered true, fired no abort or printed "
                                         "another text";
    EXPECT_EQ(dir.readFile("a.dwg"), kOld);
    EXPECT_TRUE(namesStartingWith("pvsave").empty());
    EXPECT_FALSE(exists("a.bak"));
}

TEST_F(TavoSaveFileWriterTest, SuccessfulSaveFiresTheEventsAndEndsTheSave)
{
    ASSERT_TRUE(dir.writeFile("a.dwg", kOld));
    PvWriterHelper helper(db.get());
    helper.setTarget(dir.wpath("a.dwg"));
    EXPECT_TRUE(helper.beginSaveFile());
    EXPECT_EQ(helper.ends, 1);
    EXPECT_EQ(fileStart(dir, "a.dwg"), "AC1027");
    // The test does not set ISAVEBAK itself, so the backup depends on the setting being nonzero
    // when the test starts.
    EXPECT_EQ(dir.readFile("a.bak"), kOld);
    EXPECT_EQ(std::wstring(KtDbImpDatabase::of(db.get())->progressName().kwszPtr()),
              dir.wpath("a.dwg"));
    ASSERT_FALSE(events.events.empty());
    EXPECT_EQ(events.events.front(), L"begin:" + dir.wpath("a.dwg"));
    EXPECT_FALSE(events.heard(L"abort"));
}

// A drawing in a folder deeper than the platform's short names is saved beside itself too,
// with its backup.
TEST_F(TavoSaveFileWriterTest, DrawingInADeepFolderIsSavedBesideItself)
{
    std::string relative;
    for (int level = 0; level < 4; ++level) {
        // Four names of 90 characters with three slashes make 363 characters below the test
        // folder, while each single name stays within the usual 255 limit of a file system. mkdir
        // creates one level at a time, hence the call in the loop.
        relative += (level ? "/" : "") + std::string(90, char('a' + level));
        ASSERT_EQ(::mkdir(dir.path(relative).c_str(), 0755), 0);
    }
    const std::string target = relative + "/a.dwg";
    ASSERT_GT(dir.path(target).size(), std::size_t(MAX_PATH));
    ASSERT_TRUE(dir.writeFile(target, kOld));
    PvWriterHelper helper(db.get());
    helper.setTarget(dir.wpath(target));
    EXPECT_TRUE(helper.beginSaveFile()) << pvWideToUtf8(host.printed.c_str());
    EXPECT_EQ(fileStart(dir, target), "AC1027");
    EXPECT_EQ(dir.readFile(relative + "/a.bak"), kOld);
    EXPECT_EQ(helper.ends, 1);
}

TEST_F(TavoSaveFileWriterTest, RefusedBeginSaveWritesNothingAndSaysNothing)
{
    ASSERT_TRUE(dir.writeFile("a.dwg", kOld));
    // The recorder now turns down the begin event. Unlike a failed write, this ends the save
    // without a message.
    events.refuse = true;
    PvWriterHelper helper(db.get());
    helper.setTarget(dir.wpath("a.dwg"));
    EXPECT_FALSE(helper.beginSaveFile());
    EXPECT_EQ(dir.readFile("a.dwg"), kOld);
    EXPECT_TRUE(namesStartingWith("pvsave").empty());
    EXPECT_EQ(host.printed, L"");
}

TEST_F(TavoSaveFileWriterTest, MorvaSaveAsAddsTheExtensionAndRefusesReadOnlyTargets)
{
    EXPECT_EQ(morvaSaveAs(db.get(), dir.wpath("x").c_str(), KtDb::kDwgAC1027, 8, nullptr),
              Tavo::eOk);
    EXPECT_EQ(fileStart(dir, "x.dwg"), "AC1027");
    EXPECT_FALSE(exists("x"));
    EXPECT_TRUE(events.heard(L"complete:" + dir.wpath("x.dwg")));

    ASSERT_TRUE(dir.writeFile("ro.dwg", kOld));
    ASSERT_EQ(::chmod(dir.path("ro.dwg").c_str(), 0444), 0);
    // On POSIX a rename needs write permission on the folder, not on the file it replaces. The
    // read-only mode alone would not stop the save, so the refusal has to come from a check of the
    // target.
    EXPECT_EQ(morvaSaveAs(db.get(), dir.wpath("ro.dwg").c_str(), KtDb::kDwgAC1027, 8, nullptr),
              Tavo::eFileAccessErr);
    EXPECT_EQ(dir.readFile("ro.dwg"), kOld);

    // An asterisk is a legal file name character on Linux, so the name itself must be turned down
    // before the file system sees it.
    EXPECT_EQ(morvaSaveAs(db.get(), dir.wpath("*.dwg").c_str(), KtDb::kDwgAC1027, 8, nullptr),
              Tavo::eInvalidInput);
    EXPECT_EQ(morvaSaveAs(db.get(), dir.wpath("").c_str(), KtDb::kDwgAC1027, 8, nullptr),
              Tavo::eInvalidInput);
    EXPECT_TRUE(namesStartingWith("pvsave").empty());
}

// The database's save with backup and rename asks the host, whose internal services answer it
// with morvaSaveAs instead of "not implemented".
TEST_F(TavoSaveFileWriterTest, SaveWithBackupGoesThroughTheHostSlot)
{
    TavoImpInternalServices internal;
    host.internal = &internal;
    ASSERT_TRUE(dir.writeFile("h.dwg", kOld));
    // AC1018 differs from the version used in the other tests, so the mark read below shows that
    // the requested version passed through the host.
    EXPECT_EQ(db->saveAs(dir.wpath("h.dwg").c_str(), true, KtDb::kDwgAC1018), Tavo::eOk);
    // The services object is local to this test, so the host must let go of its address before the
    // test returns.
    host.internal = nullptr;
    EXPECT_EQ(fileStart(dir, "h.dwg"), "AC1018");
    EXPECT_EQ(dir.readFile("h.bak"), kOld);
}

// A selection written as DXF used to go straight to the target and delete it when the write
// failed.
TEST_F(TavoSaveFileWriterTest, FailedDxfOfSelectedObjectsKeepsTheTarget)
{
    TavoSelectSet nothing;
    EXPECT_EQ(dxfOutSelectSetObj(dir.wpath("s.dxf").c_str(), 16, &nothing, KtDb::kDwgAC1027, 0,
                                 false),
              Tavo::eInvalidInput);
    // The empty selection is turned down before a target is created, not after.
    EXPECT_FALSE(exists("s.dxf"));

    ASSERT_TRUE(dir.writeFile("s.dxf", kOld));
    {
        // Only the selected objects, and nothing is selected: the write fails.
        PvTestActiveDocument document;
        document.data._dxfOutFlags = 0x2;
        EXPECT_FALSE(saveFileToDxf(dir.wpath("s.dxf").c_str(), L""));
        EXPECT_EQ(dir.readFile("s.dxf"), kOld);
        EXPECT_TRUE(namesStartingWith("pvsave").empty());
    }
    // Neither a missing folder nor a .dwg name with the dxf type may succeed, and s.dxf must come
    // through both unharmed. The test document is gone by now, so its selected-only flag no longer
    // applies.
    EXPECT_FALSE(saveFileToDxf(dir.wpath("missing/s.dxf").c_str(), L""));
    EXPECT_FALSE(saveFileToDxf(dir.wpath("s.dwg").c_str(), L"dxf"));
    EXPECT_EQ(dir.readFile("s.dxf"), kOld);
    // Without settings asking otherwise the whole drawing is written.
    EXPECT_TRUE(saveFileToDxf(dir.wpath("s.dxf").c_str(), L""));
    EXPECT_NE(dir.readFile("s.dxf").find("AC1027"), std::string::npos);
    EXPECT_TRUE(namesStartingWith("pvsave").empty());
}

// The temporary name used to be made, deleted and handed out, free for anybody to take.
TEST_F(TavoSaveFileWriterTest, TemporaryNamesAreCreatedExclusivelyAndKept)
{
    KtString first, second;
    ASSERT_EQ(getTempPathName(first), Tavo::eOk);
    ASSERT_EQ(getTempPathName(second), Tavo::eOk);
    const std::string a = pvWideToUtf8(first.kwszPtr()), b = pvWideToUtf8(second.kwszPtr());
    // The first file still exists when the second name is requested, so an exclusive create has to
    // arrive at another name.
    EXPECT_NE(a, b);

    struct stat info
    {};

    ASSERT_EQ(::stat(a.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(a.substr(a.size() - 4), ".dwg");
    EXPECT_NE(a.find("pv$"), std::string::npos);
    (void)std::remove(a.c_str());
    (void)std::remove(b.c_str());

    KtString made;
    EXPECT_EQ(getMorvaTmpFileName(L"pvsave", dir.wpath().c_str(), made), Tavo::eOk);
    EXPECT_EQ(namesStartingWith("pvsave").size(), 1u);
    // Without a folder the host's temporary folder is used.
    EXPECT_EQ(getMorvaTmpFileName(L"pvsave", L"", made), Tavo::eOk);
    // The count goes from 1 to 2 because the host's temporary folder is the test folder itself.
    EXPECT_EQ(namesStartingWith("pvsave").size(), 2u);
    EXPECT_NE(getMorvaTmpFileName(L"pvsave", dir.wpath("missing").c_str(), made), Tavo::eOk);
    // The function takes errno values here: ENOSPC must map to some error, and 0 must stay eOk.
    EXPECT_NE(getTavoErrorFromWinErr(ENOSPC), Tavo::eOk);
    EXPECT_EQ(getTavoErrorFromWinErr(0), Tavo::eOk);
}

} // namespace
