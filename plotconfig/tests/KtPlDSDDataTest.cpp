/*
 * Fills publishing jobs through their setters or from hand-written DSD text, sends them through
 * writeDSD and readDSD, and compares the results. A job and its sheets are flattened into one text
 * by describe, so that two jobs can be compared in one step. Fields without a public accessor are
 * reached through the implementation objects. A read appends sheets to those already in the job,
 * but sets the other filed fields anew, with zero, empty or false for missing keys. A write
 * updates the file in place and keeps foreign sections, keys and comments, while sheet sections
 * that no longer belong to the job are removed.
 */
#include "KtPlDSDData.h"

#include "KtPlDSDDataImp.h"
#include "KtPlDSDEntryImp.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvDsdFuzzDriver.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Adds to the temporary folder of the base class the helpers that build sheets and reach the
// implementation objects.
class KtPlDSDDataTest : public PvTempDirTest
{
protected:
    // The job read from a file holding `text`.
    void readJob(KtPlDSDData &job, const std::string &text)
    {
        // A fatal assertion leaves only this helper, not the test that called it. After a failed
        // write the test goes on with a job that was not read, so its later failures may just be a
        // consequence.
        ASSERT_TRUE(writeFile("job.dsd", text));
        EXPECT_TRUE(job.readDSD(wpath("job.dsd").c_str()));
    }

    static KtPlDSDEntryImp *sheetImp(KtPlDSDEntry &entry)
    {
        // The cast is not checked at run time. It holds only as long as the implementation object
        // of an entry really is a KtPlDSDEntryImp.
        return static_cast<KtPlDSDEntryImp *>(KtPlSystemInternals::getKtPlImpObject(&entry));
    }

    static const KtPlDSDDataImp *jobImp(const KtPlDSDData &job)
    {
        return static_cast<const KtPlDSDDataImp *>(
                KtPlSystemInternals::getConstKtPlImpObject(&job));
    }

    static KtPlDSDEntry sheet(const wchar_t *title, const wchar_t *dwg, const wchar_t *setup,
                              const wchar_t *source, int plotPort)
    {
        KtPlDSDEntry entry;
        entry.setTitle(title);
        entry.setDwgName(dwg);
        entry.setLayout(L"Layout1");
        entry.setNPS(setup);
        entry.setNPSSourceDWG(source);
        // One argument drives two fields, to vary them together: an odd number also marks the
        // sheet as 3D. Port 1 gives a 3D sheet, ports 0 and 2 do not.
        entry.setHas3dDwfSetup(plotPort % 2 == 1);
        sheetImp(entry)->setHasPlotPort(plotPort);
        // The path is derived from the title, so a-Model gets /sheets/a-Model and two sheets with
        // different titles never share a path.
        sheetImp(entry)->setOrgSheetPath((std::wstring(L"/sheets/") + title).c_str());
        return entry;
    }

    static std::string fileMode(const std::string &path)
    {
        struct stat st;
        // The mask drops the file type and keeps the permission bits. The number is printed in
        // decimal, so 0600 reads 384, and callers must build the expected text with std::to_string
        // as well.
        return ::stat(path.c_str(), &st) == 0 ? std::to_string(st.st_mode & 0777) : "none";
    }
};

// Every field of two jobs, the filed-only ones included, as one comparable text.
std::wstring describe(const KtPlDSDData &job)
{
    // The profile name, the job id and the markup flag are read from the implementation object.
    // The 3D options and the unrecognized data are not part of the text, so a test that cares
    // about them has to compare them itself.
    const auto *imp =
            static_cast<const KtPlDSDDataImp *>(KtPlSystemInternals::getConstKtPlImpObject(&job));
    std::wstring text = std::wstring(job.projectPath()) + L"|" + job.destinationName() + L"|"
                        + job.password() + L"|" + job.sheetSetName() + L"|" + job.selectionSetName()
                        + L"|" + job.categoryName() + L"|" + job.logFilePath() + L"|"
                        + imp->profileName() + L"|";
    // The casts give the list a single element type. A negative job id therefore appears as a
    // large number, -7 as 4294967289, which still serves for comparing.
    for (unsigned int n :
         {job.majorVersion(), job.minorVersion(), job.noOfCopies(),
          static_cast<unsigned int>(job.sheetType()), static_cast<unsigned int>(imp->jobId())})
        text += std::to_wstring(n) + L",";
    // One digit per flag in this order, so 00001000 means that only promptForDwfName is on. Adding
    // or moving a flag changes the literal texts that the tests expect.
    for (bool on : {job.isSheetSet(), job.isHomogeneous(), job.plotStampOn(),
                    job.includeLayerInfo(), job.promptForDwfName(), job.pwdProtectPublishedDWF(),
                    job.promptForPassword(), imp->republishingMarkups()})
        text += on ? L"1" : L"0";
    KtPlDSDEntries entries;
    job.getDSDEntries(entries);
    for (KtPlDSDEntry &entry : entries) {
        const auto *sheet = static_cast<const KtPlDSDEntryImp *>(
                KtPlSystemInternals::getConstKtPlImpObject(&entry));
        // Each sheet starts a new line and the sheets follow in job order, so a changed order
        // counts as a difference.
        text += std::wstring(L"\n") + entry.title() + L"|" + entry.dwgName() + L"|" + entry.layout()
                + L"|" + entry.NPS() + L"|" + entry.NPSSourceDWG() + L"|" + sheet->orgSheetPath()
                + L"|" + std::to_wstring(sheet->hasPlotPort())
                + (entry.has3dDwfSetup() ? L"|3d" : L"|2d");
    }
    return text;
}

} // namespace

TEST_F(KtPlDSDDataTest, RegistersBelowThePlotObject)
{
    // Another test in the same process may have set up the class system already, so it is
    // initialized only when the registry is missing.
    if (!ktrxSysRegistry())
        InitializeKtRxSystem();
    ASSERT_NE(KtPlObject::rxInit(), nullptr);
    KtRxClass *job = KtPlDSDData::rxInit();
    KtRxClass *entry = KtPlDSDEntry::rxInit();
    ASSERT_NE(job, nullptr);
    ASSERT_NE(entry, nullptr);
    // The hierarchy is built after the classes are registered and before their parents are asked
    // for below.
    ktrxBuildClassHierarchy();
    // The classes are registered under names that start with AcPl, unlike their C++ names, and a
    // lookup has to use the registered name.
    EXPECT_EQ(ktrxFindClass(L"AcPlDSDData"), job);
    EXPECT_EQ(ktrxFindClass(L"AcPlDSDEntry"), entry);
    // A repeated call must return the descriptor that exists, not register a second one.
    EXPECT_EQ(KtPlDSDData::rxInit(), job);
    EXPECT_STREQ(job->myParent()->name(), L"AcPlObject");
    EXPECT_STREQ(entry->myParent()->name(), L"AcPlObject");
    EXPECT_EQ(KtPlDSDData().isA(), job);
    EXPECT_EQ(KtPlDSDEntry().isA(), entry);
}

TEST_F(KtPlDSDDataTest, NewJobAndEntryDefaults)
{
    KtPlDSDData job;
    // Eight empty texts, then version 1 and 1, one copy, sheet type 2 and job id 0. Of the flags
    // only promptForDwfName starts switched on.
    EXPECT_EQ(describe(job), L"||||||||1,1,1,2,0,00001000");
    EXPECT_EQ(job.numberOfDSDEntries(), 0);
    EXPECT_EQ(job.get3dDwfOptions(), KtPl3dDwfOptions());

    KtPlDSDEntry entry;
    EXPECT_STREQ(entry.title(), L"");
    EXPECT_STREQ(entry.dwgName(), L"");
    EXPECT_STREQ(entry.NPSSourceDWG(), L"");
    EXPECT_FALSE(entry.has3dDwfSetup());
    EXPECT_EQ(sheetImp(entry)->hasPlotPort(), 0);
    EXPECT_STREQ(sheetImp(entry)->orgSheetPath(), L"");
}

TEST_F(KtPlDSDDataTest, WriteAndReadKeepTheJobAndTheRestOfTheFile)
{
    // The file exists beforehand with a foreign section, comments and an unknown key inside
    // Target, all of which the write has to leave alone.
    ASSERT_TRUE(writeFile("job.dsd", "; made by hand\n[Other]\nkeep=me\n\n[Target]\n"
                                     "; the output\nType=0\nExtra=stays\n"));
    KtPlDSDData job;
    job.setProjectPath(L"/out");
    job.setDestinationName(L"set.pdf");
    job.setSheetType(static_cast<KtPlDSDEntry::SheetType>(5));
    job.setMajorVersion(3);
    job.setMinorVersion(4);
    job.setSheetSetName(L"Set \u00e9");
    // The largest unsigned value is filed as -1 and must come back as 4294967295, which shows that
    // the bits survive the signed form in the file.
    job.setNoOfCopies(4294967295u);
    job.setIsHomogeneous(true);
    job.setPlotStampOn(true);
    job.setSelectionSetName(L"sel");
    job.setCategoryName(L"cat");
    job.setLogFilePath(L"/logs/p.log");
    job.setIncludeLayerInfo(true);
    // This flag is on by default, so it has to be switched off here to show that the file carries
    // it.
    job.setPromptForDwfName(false);
    job.setPromptForPassword(true);
    KtPlDSDEntries entries;
    entries.append(sheet(L"a-Model", L"a.dwg", L"Setup1", L"", 1));
    // The second sheet differs in having a source drawing and an even port, so both forms of Setup
    // and both 3D states are written.
    entries.append(sheet(L"b-Layout1", L"b.dwg", L"Setup2", L"/d/src.dwg", 2));
    job.setDSDEntries(entries);

    ASSERT_TRUE(job.writeDSD(wpath("job.dsd").c_str()));
    const std::string text = readFile("job.dsd");
    // Finding the text at position 0 means that the old beginning is intact. Type is changed where
    // it stood, and new keys come after the existing ones.
    EXPECT_EQ(text.find("; made by hand\n[Other]\nkeep=me\n\n[Target]\n; the output\nType=5\n"
                        "Extra=stays\n"),
              0u)
            << text;
    EXPECT_NE(text.find("NoOfCopies=-1\n"), std::string::npos);
    EXPECT_NE(text.find("[DWF6Sheet:a-Model]\nDWG=a.dwg\nLayout=Layout1\nSetup=Setup1\n"
                        "OriginalSheetPath=/sheets/a-Model\nHas Plot Port=1\nHas3DDWF=1\n"),
              std::string::npos);
    // A setup with a source drawing is filed as the two joined by a bar. The first sheet has no
    // source, and its Setup line above carries no bar.
    EXPECT_NE(text.find("Setup=Setup2|/d/src.dwg\n"), std::string::npos);
    // A flag that is off is written as FALSE, not left out.
    EXPECT_NE(text.find("IsSheetSet=FALSE\nIsHomogeneous=TRUE\n"), std::string::npos);

    KtPlDSDData back;
    EXPECT_TRUE(back.readDSD(wpath("job.dsd").c_str()));
    EXPECT_EQ(describe(back), describe(job));
    EXPECT_EQ(back.noOfCopies(), 4294967295u);

    // Reading again appends the sheets once more.
    EXPECT_TRUE(back.readDSD(wpath("job.dsd").c_str()));
    // Two sheets from each read make four, and index 2 is the first sheet of the second read. Use
    // a new job to get just the content of the file.
    EXPECT_EQ(back.numberOfDSDEntries(), 4);
    EXPECT_STREQ(back.DSDEntryAt(2).title(), L"a-Model");
}

TEST_F(KtPlDSDDataTest, ReadFillsMissingKeysWithZero)
{
    KtPlDSDData job;
    readJob(job, "[Target]\nType=7\nDWF=out.dwf\nOUT=/o\nPWD=pw\n");
    // The defaults of a new job do not survive a read: versions and copies drop from 1 to 0, and
    // promptForDwfName goes off. DWF fills the destination name, OUT the project path and PWD the
    // password.
    EXPECT_EQ(describe(job), L"/o|out.dwf|pw||||||0,0,0,7,0,00000000");

    KtPlDSDData none;
    // A missing file reads like an empty one. The answer is true and the fields are set to zero,
    // so the result does not tell whether the file was there.
    EXPECT_TRUE(none.readDSD(wpath("missing.dsd").c_str()));
    EXPECT_EQ(describe(none), L"||||||||0,0,0,0,0,00000000");
}

TEST_F(KtPlDSDDataTest, FlagsAndNumbersAsFiled)
{
    KtPlDSDData job;
    // Flags in the properties section are on only for the word TRUE in any letter case, so 1 and
    // yes both mean off. Has3DDWF is read as a number instead: 2 counts as on, while the word TRUE
    // gives 0 and means off.
    readJob(job, "[SheetSet Properties]\nIsSheetSet=tRuE\nIsHomogeneous=1\nPlotStampOn=TRUE\n"
                 "PromptForDwfName=yes\nJobID=-7\nMorvaProfile=P1\nRepublishingMarkups=true\n"
                 "[DWF6Sheet:two]\nHas3DDWF=2\n[DWF6Sheet:word]\nHas3DDWF=TRUE\n");
    EXPECT_TRUE(job.isSheetSet());
    EXPECT_FALSE(job.isHomogeneous());
    EXPECT_TRUE(job.plotStampOn());
    EXPECT_FALSE(job.promptForDwfName());
    EXPECT_EQ(jobImp(job)->jobId(), -7);
    EXPECT_STREQ(jobImp(job)->profileName(), L"P1");
    EXPECT_TRUE(jobImp(job)->republishingMarkups());
    ASSERT_EQ(job.numberOfDSDEntries(), 2);
    EXPECT_TRUE(job.DSDEntryAt(0).has3dDwfSetup());
    EXPECT_FALSE(job.DSDEntryAt(1).has3dDwfSetup());
}

TEST_F(KtPlDSDDataTest, SheetSectionsAndSetups)
{
    struct Case
    {
        const char *what;
        const char *section;
        const char *setup;
        const wchar_t *title;
        const wchar_t *nps;
        const wchar_t *source;
    };

    // Setup is split at the first bar only, so a|b|c gives a and b|c. The sheet prefix is looked
    // for anywhere in the section name, but its ten characters are cut from the front:
    // XDWF6Sheet:T loses XDWF6Sheet and leaves :T as the title.
    const Case cases[] = {
            {"source after the first bar", "DWF6Sheet:T", "a|b|c", L"T", L"a", L"b|c"},
            {"bar first", "DWF6Sheet:T", "|x", L"T", L"", L"x"},
            {"bar last", "DWF6Sheet:T", "a|", L"T", L"a", L""},
            {"no bar", "DWF6Sheet:T", "a", L"T", L"a", L""},
            {"the prefix alone", "DWF6Sheet:", "a", L"", L"a", L""},
            {"the prefix inside the name", "XDWF6Sheet:T", "a", L":T", L"a", L""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        KtPlDSDData job;
        readJob(job,
                std::string("[Other]\nSetup=no\n[") + c.section + "]\nSetup=" + c.setup + "\n");
        // The section Other has a Setup key as well, but makes no entry because its name lacks the
        // sheet prefix.
        ASSERT_EQ(job.numberOfDSDEntries(), 1);
        KtPlDSDEntry &entry = job.DSDEntryAt(0);
        EXPECT_STREQ(entry.title(), c.title);
        EXPECT_STREQ(entry.NPS(), c.nps);
        EXPECT_STREQ(entry.NPSSourceDWG(), c.source);
    }
}

TEST_F(KtPlDSDDataTest, EntriesWithOneTitleShareASection)
{
    KtPlDSDData job;
    KtPlDSDEntries entries;
    // The title alone names the section, so both entries go to the same one. The second overwrites
    // the keys of the first, and a single sheet comes back.
    entries.append(sheet(L"same", L"first.dwg", L"S1", L"", 0));
    entries.append(sheet(L"same", L"second.dwg", L"S2", L"", 0));
    job.setDSDEntries(entries);
    ASSERT_TRUE(job.writeDSD(wpath("job.dsd").c_str()));
    KtPlDSDData back;
    EXPECT_TRUE(back.readDSD(wpath("job.dsd").c_str()));
    ASSERT_EQ(back.numberOfDSDEntries(), 1);
    EXPECT_STREQ(back.DSDEntryAt(0).dwgName(), L"second.dwg");
    EXPECT_STREQ(back.DSDEntryAt(0).NPS(), L"S2");
}

// A sheet taken out of the job stayed in the file and came back on the next read.
TEST_F(KtPlDSDDataTest, SheetsLeftOutOfTheJobLeaveTheFile)
{
    KtPlDSDData job;
    KtPlDSDEntries entries;
    entries.append(sheet(L"kept", L"a.dwg", L"S1", L"", 0));
    entries.append(sheet(L"gone", L"b.dwg", L"S2", L"", 0));
    job.setDSDEntries(entries);
    ASSERT_TRUE(job.writeDSD(wpath("job.dsd").c_str()));
    // The job now lists one sheet while the file still holds two. The second write has to delete
    // the section of the missing one, as writing the remaining sheet would not touch it.
    entries.removeLast();
    job.setDSDEntries(entries);
    ASSERT_TRUE(job.writeDSD(wpath("job.dsd").c_str()));
    KtPlDSDData back;
    EXPECT_TRUE(back.readDSD(wpath("job.dsd").c_str()));
    ASSERT_EQ(back.numberOfDSDEntries(), 1);
    EXPECT_STREQ(back.DSDEntryAt(0).title(), L"kept");
}

// writeDSD answered true although nothing reached the file.
TEST_F(KtPlDSDDataTest, WriteReportsKeysThatWereNotWritten)
{
    KtPlDSDData job;
    // The folder is not created on demand, and a null path is answered with false as well.
    EXPECT_FALSE(job.writeDSD(wpath("no-folder/job.dsd").c_str()));
    EXPECT_FALSE(job.writeDSD(nullptr));

    // A title that cannot name a section is not filed under another name.
    KtPlDSDEntries entries;
    // A closing bracket ends a section name in the file, so this title could not be read back
    // whole.
    entries.append(sheet(L"a]b", L"a.dwg", L"", L"", 0));
    job.setDSDEntries(entries);
    EXPECT_FALSE(job.writeDSD(wpath("job.dsd").c_str()));
    EXPECT_EQ(readFile("job.dsd").find("a]b"), std::string::npos);
}

// The file carries the password in plain text.
TEST_F(KtPlDSDDataTest, FileWithPasswordIsOwnerOnly)
{
    KtPlDSDData job;
    // Written without a password first, so that the file already exists when the password is added
    // later on.
    EXPECT_TRUE(job.writeDSD(wpath("open.dsd").c_str()));
    job.setPassword(L"secret");
    EXPECT_TRUE(job.writeDSD(wpath("new.dsd").c_str()));
    EXPECT_EQ(fileMode(path("new.dsd")), std::to_string(0600));
    // Sets a known wider mode, whatever the first write and the umask left. The next write must
    // then narrow the file that exists, since setting the mode on creation alone would not be
    // enough.
    ASSERT_EQ(::chmod(path("open.dsd").c_str(), 0644), 0);
    EXPECT_TRUE(job.writeDSD(wpath("open.dsd").c_str()));
    EXPECT_EQ(fileMode(path("open.dsd")), std::to_string(0600));
    EXPECT_NE(readFile("open.dsd").find("PWD=secret\n"), std::string::npos);
}

TEST_F(KtPlDSDDataTest, CopiesCarryEveryField)
{
    KtPlDSDData source;
    // The job id, profile, markup flag, plot port and sheet path are brought in by reading a file,
    // which fills the implementation objects without any setter.
    readJob(source, "[SheetSet Properties]\nJobID=9\nMorvaProfile=P\nRepublishingMarkups=TRUE\n"
                    "NoOfCopies=3\n[DWF6Sheet:s]\nHas Plot Port=5\nOriginalSheetPath=/p\n");
    // The job keeps these pointers and not the text, so the arrays have to outlive the jobs that
    // refer to them.
    static const wchar_t first[] = L"first", second[] = L"second";
    source.setUnrecognizedData(first, second);
    KtPl3dDwfOptions options;
    // One value away from the default is enough to tell copied options from newly constructed
    // ones.
    options.data[1] = 7;
    source.set3dDwfOptions(options);

    KtPlDSDData copy(source);
    KtPlDSDData assigned;
    // Assignment goes to a job that already exists, a path separate from the copy constructor
    // above.
    assigned = source;
    for (const KtPlDSDData *job : {&copy, &assigned}) {
        EXPECT_EQ(describe(*job), describe(source));
        EXPECT_EQ(job->get3dDwfOptions(), options);
        KtPlUnrecognizedData a, b;
        job->getUnrecognizedData(a, b);
        ASSERT_EQ(a.length(), 1);
        ASSERT_EQ(b.length(), 1);
        EXPECT_EQ(a[0], first); // the pointer itself, not a copy of the text
        EXPECT_EQ(b[0], second);
    }
    // Shows that the sheet path and port really appear in the text. Otherwise the equality checks
    // above could pass with both missing.
    EXPECT_NE(describe(copy).find(L"/p|5"), std::wstring::npos);

    // The copy's sheets are its own.
    copy.DSDEntryAt(0).setTitle(L"changed");
    // The entry is changed in place through the copy. If the two jobs shared their sheets, the new
    // title would show up here.
    EXPECT_STREQ(source.DSDEntryAt(0).title(), L"s");
}

// Section names came from a buffer of 2049 characters: a job of many sheets lost the rest.
TEST_F(KtPlDSDDataTest, ManySheetsAreAllRead)
{
    // The 300 section names come to about 7700 characters, far more than a fixed buffer of a few
    // thousand would hold.
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += "[DWF6Sheet:Sheet number " + std::to_string(i) + "]\nDWG=d.dwg\n";
    KtPlDSDData job;
    readJob(job, text);
    ASSERT_EQ(job.numberOfDSDEntries(), 300);
    EXPECT_STREQ(job.DSDEntryAt(299).title(), L"Sheet number 299");

    // The function appends to the list it is given: one name was there before, so 301 are
    // expected, with the old one still first and the sections after it in file order.
    KtPlSectionNames names;
    names.append(KtString(L"kept"));
    getSectionNames(names, wpath("job.dsd").c_str());
    ASSERT_EQ(names.length(), 301);
    EXPECT_STREQ(names[0].kwszPtr(), L"kept");
    EXPECT_STREQ(names[1].kwszPtr(), L"DWF6Sheet:Sheet number 0");
}

TEST_F(KtPlDSDDataTest, FuzzSeedsReplay)
{
    const std::vector<PvFuzzSeed> seeds = pvFuzzSeeds("dsd");
    ASSERT_FALSE(seeds.empty());
    for (const PvFuzzSeed &seed : seeds) {
        SCOPED_TRACE(seed.name);
        // Every seed goes through the same file path, one after the other. The trace names the
        // seed that failed.
        EXPECT_EQ(pvFuzzDsdRead(seed.bytes.data(), seed.bytes.size(), path("fuzz.dsd")), 0);
    }
}
