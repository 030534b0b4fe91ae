/*
 * Follows a file request through TavoFileDialogContext: the extension list becomes filter text and
 * a default extension, these go into the dialog record, and the answer comes back into the
 * context's path, title, filter index and name list. PvFileDialogAnswer takes the place of the
 * dialog, recording what it was given and answering with the files set in it; with none set, the
 * dialog counts as cancelled. Each case uses a new context, because the builders write into its
 * buffer and flags. The outcome of a request is read from m_dlgResult, where 1 means that a file
 * was chosen.
 */
#include "TavoFileDialogContext.h"

#include "PvFileDialogAnswer.h"
#include "PvMessageBoxAnswer.h"
#include "PvMorvaResource.h"
#include "PvTestDocShell.h"
#include "PvTestSupport.h"
#include "TavoFileFilterFuzzDriver.h"
#include "TavoSelectFileUtility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The filter buffer up to its first double terminator, with each terminator shown as "|".
std::wstring pairsOf(const TavoFileDialogContext &context)
{
    std::wstring out;
    // Stops one short of the end so that the look at the next character stays inside the buffer. A
    // buffer holding "A", a terminator, "*.a" and two terminators gives "A|*.a"; one that starts
    // with two terminators gives an empty text.
    for (int i = 0; i + 1 < TavoFileDialogContext::kFilterBufferSize; ++i) {
        if (context.m_filterBuf[i] == L'\0' && context.m_filterBuf[i + 1] == L'\0')
            break;
        out += context.m_filterBuf[i] ? context.m_filterBuf[i] : L'|';
    }
    return out;
}

class TavoFileDialogContextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The filter names are texts of the main string module.
        ASSERT_FALSE(pvGetMorvaResourceString(1222).isEmpty());
        ASSERT_TRUE(m_temp.isValid());
    }

    // Widens each element of the path by itself, which suits ASCII folder names.
    std::wstring folder() const { return std::wstring(m_temp.path().begin(), m_temp.path().end()); }

    PvTestAppShell shell;
    // Shared by all contexts of one test, so its counter of shown dialogs and its chosen files
    // carry over from one request to the next. Each test gets a new one.
    PvFileDialogAnswer dialog;

private:
    const PvTempDir m_temp;
};

TEST_F(TavoFileDialogContextTest, ExtensionsAloneGiveTheKnownNamesOrTheirPatterns)
{
    struct Case
    {
        const wchar_t *extensions;
        // Entries keep the order of the list and a repeated one appears once. An extension without
        // a known name shows its bare pattern, and an empty entry ends the list: dwg;;dxf gives
        // the drawing filter alone.
        const wchar_t *filter;
        // What the builder leaves in the list itself: the first extension in lower case, so
        // DWG;Dxf ends as dwg.
        const wchar_t *defaultExtension;
        bool save;
    };

    // An open dialog of several kinds starts on all of them together; a save dialog does not.
    const Case cases[] = {
            {L"dwg;dxf", L"All drawings (*.dwg *.dxf);;Drawing (*.dwg);;DXF (*.dxf)", L"dwg",
             false},
            {L"DWG;Dxf", L"All drawings (*.dwg *.dxf);;Drawing (*.dwg);;DXF (*.dxf)", L"dwg",
             false},
            {L"dwg;dxf", L"Drawing (*.dwg);;DXF (*.dxf)", L"dwg", true},
            {L"dwg;dwg", L"Drawing (*.dwg)", L"dwg", false},
            {L"abc", L"*.abc", L"abc", false},
            {L"dxf;abc;dwg;dxf",
             L"All drawings (*.dxf *.abc *.dwg);;DXF (*.dxf);;*.abc;;Drawing (*.dwg)", L"dxf",
             false},
            {L"dwg;;dxf", L"Drawing (*.dwg)", L"dwg", false},
    };
    for (const Case &c : cases) {
        TavoFileDialogContext context;
        if (c.save)
            context.m_flags = kTavoFileDlgSave;
        // A writable copy, since the builder cuts the list in place by putting a terminator after
        // the first entry. The std::wstring keeps its old length, so the result has to be read
        // through c_str().
        std::wstring extensions = c.extensions;
        context.getFilterNamesFromExts(&extensions[0]);
        EXPECT_STREQ(context.m_filterBuf, c.filter) << c.extensions;
        EXPECT_STREQ(extensions.c_str(), c.defaultExtension) << c.extensions;
    }

    // Entries beyond the buffer are left out whole: every description kept is a full one.
    std::wstring many;
    for (int i = 0; i < 400; ++i)
        many += L"e" + std::to_wstring(i) + L";";
    TavoFileDialogContext context;
    context.getFilterNamesFromExts(&many[0]);
    const std::wstring filter = context.m_filterBuf;
    ASSERT_FALSE(filter.empty());
    EXPECT_LT(filter.size(), std::size_t(TavoFileDialogContext::kFilterBufferSize));
    const std::size_t last = filter.rfind(L";;");
    ASSERT_NE(last, std::wstring::npos);
    const std::wstring tail = filter.substr(last + 2);
    // Descriptions are joined by two semicolons, so half the semicolons plus one is their number.
    // Three kept ones, *.e0;;*.e1;;*.e2, have four semicolons: 4 / 2 + 1 = 3, and the last must be
    // e2. A group description in front would raise the count and break the match.
    const int kept = int(std::count(filter.begin(), filter.end(), L';')) / 2 + 1;
    EXPECT_EQ(tail, L"*.e" + std::to_wstring(kept - 1));
}

TEST_F(TavoFileDialogContextTest, FilterListsGiveOneEntryPerExtensionAndPairsForTheRest)
{
    struct Case
    {
        const wchar_t *extensions;
        // The number of pieces between the bars decides the form: three pieces for three
        // extensions are joined by double semicolons, while four pieces for one extension keep a
        // terminator after each and form two pairs.
        const wchar_t *filterList;
        const wchar_t *pairs; // terminators shown as "|"
    };

    const Case cases[] = {
            {L"dwg;dxf;dwt", L"Drawing (*.dwg)|DXF (*.dxf)|Template (*.dwt)",
             L"Drawing (*.dwg);;DXF (*.dxf);;Template (*.dwt)"},
            {L"dwg", L"Drawing (*.dwg)", L"Drawing (*.dwg)"},
            // A list without "|" describes the last extension; the others show their pattern.
            {L"dwg;dxf;dwt", L"All drawings", L"*.dwg;;*.dxf;;All drawings"},
            // Entries beyond the extensions become terminated pairs.
            {L"dwg", L"Drawing|*.dwg|DXF|*.dxf", L"Drawing|*.dwg|DXF|*.dxf"},
    };
    for (const Case &c : cases) {
        TavoFileDialogContext context;
        std::wstring extensions = c.extensions;
        context.setupFileFilterLst(&extensions[0], c.filterList);
        EXPECT_EQ(pairsOf(context), c.pairs) << c.extensions << L" / " << c.filterList;
    }

    TavoFileDialogContext context;
    EXPECT_FALSE(context.parseFileFilter(nullptr, L"x"));
    // An array rather than a literal, because the filter functions take the extension list as
    // writable text.
    wchar_t dwg[] = L"dwg";
    EXPECT_FALSE(context.parseFileFilter(dwg, nullptr));
    // A filter text beyond the buffer is refused whole, not cut.
    const std::wstring tooLong(TavoFileDialogContext::kFilterBufferSize, L'x');
    // The text has exactly as many characters as the buffer, which makes it the shortest one that
    // leaves no room for a terminator.
    EXPECT_FALSE(context.parseFileFilter(dwg, tooLong.c_str()));
    // Covers all three refused calls: none of them may leave part of a filter behind.
    EXPECT_STREQ(context.m_filterBuf, L"");
}

TEST_F(TavoFileDialogContextTest, TheDialogFollowsTheRequestFlags)
{
    struct Case
    {
        const wchar_t *extensions;
        int flags;
        bool open;
        // Comparing the rows shows what each request bit does. Opening has 0x1000, which saving
        // (0x1) lacks. Request bit 0x2 takes out 0x4, as 0x1 against 0x3 shows, and bit 0x40 adds
        // 0x200, so 0x42 turns 0x81006 into 0x81202.
        DWORD recordFlags;
        // Not always the list's first entry: slb gives PFB, request bit 0x20000 gives an empty
        // text, and DWG comes out in lower case.
        const wchar_t *defExt;
        // The request changes the context's own flags: the rows with dwg in the list gain 0x200,
        // the others stay as they were. This is not the record's 0x200, which the first row lacks.
        int flagsAfter;
    };

    const Case cases[] = {
            {L"dwg;dxf", 0x0, true, 0x81006, L"dwg", 0x200},
            {L"dwg;dxf", 0x42, true, 0x81202, L"dwg", 0x242},
            {L"dxf", 0x1, false, 0x80006, L"dxf", 0x1},
            {L"slb", 0x0, true, 0x81006, L"PFB", 0x0},
            {L"dxf", 0x20000, true, 0x81006, L"", 0x20000},
            {L"DWG", 0x3, false, 0x80002, L"dwg", 0x203},
    };
    for (const Case &c : cases) {
        TavoFileDialogContext context;
        context.m_extNameLst = c.extensions;
        context.m_flags = c.flags;
        context.m_defFileName = L"plan";
        context.m_initialDir = (folder() + L"\\").c_str();
        context.m_dialogCaption = L"Select File";
        // An arbitrary value that has to reach the record unchanged.
        context.m_hOwner = reinterpret_cast<HWND>(0x1234);
        EXPECT_EQ(context.selectFileNameFromDlg(), -1);
        EXPECT_EQ(dialog.open, c.open) << c.extensions;
        EXPECT_EQ(dialog.record.Flags, c.recordFlags) << c.extensions;
        EXPECT_EQ(dialog.defExt, c.defExt) << c.extensions;
        EXPECT_EQ(context.m_flags, c.flagsAfter) << c.extensions;
        // The record carries the flags as they are after the change, not as the caller set them.
        EXPECT_EQ(dialog.record.lCustData, LPARAM(c.flagsAfter)) << c.extensions;
        // The save buffer is much smaller than the open one, so a path can be refused for saving
        // and still be accepted for opening.
        EXPECT_EQ(dialog.record.nMaxFile, c.open ? 16384u : 512u);
        EXPECT_EQ(dialog.record.nMaxFileTitle, 1024u);
        EXPECT_EQ(dialog.record.lStructSize, 136u);
        EXPECT_EQ(dialog.record.hwndOwner, reinterpret_cast<HWND>(0x1234));
        EXPECT_EQ(dialog.caption, L"Select File");
        // The folder loses its final "\"; the name is completed in it.
        EXPECT_EQ(dialog.initialDir, folder());
        const std::wstring extensions = c.extensions;
        // The name takes the first extension as written in the list, not the default extension:
        // DWG gives plan.DWG and slb gives plan.slb. With no semicolon, find returns npos and the
        // whole list is used.
        EXPECT_EQ(dialog.startName,
                  folder() + L"/plan." + extensions.substr(0, extensions.find(L';')));
        // The working copy of the extension list must not outlast the call.
        EXPECT_EQ(context.m_pExtCopy, nullptr);
        EXPECT_NE(context.m_dlgResult, 1) << "no file chosen";
    }
    TavoFileDialogContext context;
    context.m_extNameLst = L"dwg;dxf";
    (void)context.selectFileNameFromDlg();
    EXPECT_EQ(dialog.filter, L"All drawings (*.dwg *.dxf);;Drawing (*.dwg);;DXF (*.dxf)");
    // The double semicolons part the text into the separate filters the dialog offers.
    EXPECT_EQ(dialog.nameFilters,
              QStringList({"All drawings (*.dwg *.dxf)", "Drawing (*.dwg)", "DXF (*.dxf)"}));
}

TEST_F(TavoFileDialogContextTest, WithoutAnInitialFolderTheDialogStartsInTheCurrentOne)
{
    // Goes back to the folder the test started in, however the test ends.
    struct CurrentFolder
    {
        // Runs on every way out of the test, including a failed ASSERT, which returns early.
        // Otherwise later tests would run in the temporary folder.
        ~CurrentFolder()
        {
            if (former)
                (void)::chdir(former);
            std::free(former);
        }

        // Set when the object is created, before the first chdir. With a null buffer getcwd
        // allocates the text itself, hence the std::free above.
        char *former = ::getcwd(nullptr, 0);
    } restore;

    ASSERT_NE(restore.former, nullptr);
    const std::wstring wideHere = folder();
    const std::string here(wideHere.begin(), wideHere.end());
    ASSERT_EQ(::chdir(here.c_str()), 0);
    {
        TavoFileDialogContext context;
        context.m_extNameLst = L"dxf;dwg";
        context.m_defFileName = L"plan";
        (void)context.selectFileNameFromDlg();
        EXPECT_EQ(dialog.initialDir, folder());
        EXPECT_EQ(dialog.startName, folder() + L"/plan.dxf");
    }
    // A current folder beyond the buffer is not read, and the name stays as given.
    std::string deep = here;
    // Each turn adds 201 characters, a slash and a 200-character name, and creates that folder
    // before going deeper, as mkdir needs an existing parent. The path ends up at least as long as
    // the buffer, leaving no room for the terminator.
    while (deep.size() < std::size_t(TavoFileDialogContext::kCurDirBufferSize)) {
        deep += "/" + std::string(200, 'd');
        ASSERT_EQ(::mkdir(deep.c_str(), 0700), 0);
    }
    ASSERT_EQ(::chdir(deep.c_str()), 0);
    {
        TavoFileDialogContext context;
        context.m_extNameLst = L"dxf";
        context.m_defFileName = L"plan";
        (void)context.selectFileNameFromDlg();
        EXPECT_EQ(dialog.initialDir, L"");
        // Neither folder nor extension is added, unlike the plan.dxf of the readable folder above.
        EXPECT_EQ(dialog.startName, L"plan");
    }
}

TEST_F(TavoFileDialogContextTest, TheChosenFilesComeBackAndTheFurtherOnesAreQueued)
{
    (void)shell.addDocument();
    KtArray<KtString> names;
    // Has to vanish: the count of 3 below would be 4 if the chosen files were added to the old
    // entries.
    names.append(KtString(L"stale"));
    TavoFileDialogContext context;
    context.m_extNameLst = L"dwg;dxf";
    context.m_flags = 0x40;
    // The context counts filters from 0 and the record from 1, so 1 goes out as 2 and the chosen
    // DXF filter comes back as 1.
    context.m_filterIndex = 1;
    context.m_pFileNames = &names;
    dialog.files = QStringList({"/d/a.dwg", "/d/b.dwg", "/d/c.dxf"});
    dialog.nameFilter = "DXF (*.dxf)";
    (void)context.selectFileNameFromDlg();

    EXPECT_EQ(dialog.record.nFilterIndex, 2u);
    EXPECT_EQ(dialog.initialNameFilter, "DXF (*.dxf)");
    EXPECT_EQ(context.m_dlgResult, 1);
    // The first chosen file is the answer proper. The name list receives all three, and the second
    // and third also go to the document template as dropped files.
    EXPECT_STREQ(context.m_pathName.kwszPtr(), L"/d/a.dwg");
    EXPECT_STREQ(context.m_fileTitle.kwszPtr(), L"a.dwg");
    EXPECT_EQ(context.m_filterIndex, 1);
    ASSERT_EQ(names.length(), 3);
    EXPECT_STREQ(names[0].kwszPtr(), L"/d/a.dwg");
    EXPECT_STREQ(names[2].kwszPtr(), L"/d/c.dxf");
    EXPECT_EQ(shell.docTemplate.dropped, std::vector<std::wstring>({L"/d/b.dwg", L"/d/c.dxf"}));
}

TEST_F(TavoFileDialogContextTest, PreselectionFollowsTheGivenIndexOrTheNamesExtension)
{
    struct Case
    {
        // Counted from 0, while the preselection counts from 1, so 2 gives 3. With -1 the default
        // name's extension is looked up in the pairs without regard to case; no match, or no name,
        // gives 1.
        int index;
        const wchar_t *defaultName;
        int preselected;
    };

    const Case cases[] = {
            {2, L"/d/a.dwg", 3},  {-1, L"/d/a.dxf", 2}, {-1, L"/d/a.DXF", 2},
            {-1, L"/d/a.txt", 1}, {-1, L"", 1},
    };
    for (const Case &c : cases) {
        TavoFileDialogContext context;
        std::wstring extensions = L"dwg";
        context.setupFileFilterLst(&extensions[0], L"Drawing|*.dwg|DXF|*.dxf");
        context.m_defFileName = c.defaultName;
        EXPECT_EQ(context.getFileDlgFltIdx(&c.index), c.preselected) << c.defaultName;
    }
    // A ";;"-joined text has no pairs.
    TavoFileDialogContext context;
    std::wstring extensions = L"dwg;dxf";
    context.getFilterNamesFromExts(&extensions[0]);
    context.m_defFileName = L"/d/a.dxf";
    // The name ends in dxf, which the joined text lists too, but without pairs there is nothing to
    // match and the first filter is taken.
    EXPECT_EQ(context.getFileDlgFltIdx(nullptr), 1);
}

TEST_F(TavoFileDialogContextTest, ACancelledDialogLeavesTheAnswerAlone)
{
    TavoFileDialogContext context;
    context.m_extNameLst = L"dwg";
    context.m_pathName = L"/keep/me.dwg";
    context.m_fileTitle = L"me.dwg";
    context.m_filterIndex = 0;
    EXPECT_EQ(context.selectFileNameFromDlg(), -1);
    // Shows that the -1 comes from the cancelled dialog and not from a refusal before it was
    // shown.
    EXPECT_EQ(dialog.shown, 1);
    EXPECT_EQ(context.m_dlgResult, IDCANCEL);
    EXPECT_STREQ(context.m_pathName.kwszPtr(), L"/keep/me.dwg");
    EXPECT_STREQ(context.m_fileTitle.kwszPtr(), L"me.dwg");
    EXPECT_EQ(context.m_filterIndex, 0);
}

TEST_F(TavoFileDialogContextTest, ASaveDialogStartsWithTheDocumentsName)
{
    PvTestDwgDoc *doc = shell.addDocument();
    doc->documentName = std::make_unique<CKtUiPathname>();
    // The open document is a dwg, while the save request lists DXF first: its name is kept and its
    // extension becomes the first listed one, in lower case.
    ASSERT_EQ(doc->documentName->Parse((folder() + L"/Plan.dwg").c_str()), 0);

    TavoFileDialogContext save;
    save.m_extNameLst = L"DXF;dwg";
    save.m_flags = 0x1;
    (void)save.selectFileNameFromDlg();
    EXPECT_EQ(dialog.startName, folder() + L"/Plan.dxf");

    TavoFileDialogContext keepEmpty;
    keepEmpty.m_extNameLst = L"dxf";
    // Adds 0x100 to the save bit, which keeps the document's name out of the dialog although the
    // document is still open.
    keepEmpty.m_flags = 0x101;
    (void)keepEmpty.selectFileNameFromDlg();
    EXPECT_EQ(dialog.startName, L"");
}

TEST_F(TavoFileDialogContextTest, NamesBeyondTheBuffersAreRefusedNotCut)
{
    PvMessageBoxAnswer box(IDOK);
    // 3 + 600 + 4 = 607 characters: too long for the save buffer of 512, short enough for the open
    // buffer of 16384, and its 604-character title fits in 1024.
    const std::wstring longName = L"/d/" + std::wstring(600, L'n') + L".dwg";

    // A starting name cut to the save buffer would offer another file.
    TavoFileDialogContext start;
    start.m_extNameLst = L"dwg";
    start.m_flags = 0x1;
    start.m_defFileName = longName.c_str();
    (void)start.selectFileNameFromDlg();
    // The refusal comes before the dialog, with a message box instead.
    EXPECT_EQ(dialog.shown, 0);
    EXPECT_NE(start.m_dlgResult, 1);
    EXPECT_EQ(box.text, std::wstring(pvGetMorvaResourceString(1063).kwszPtr()));

    // A chosen path longer than the save buffer does not come back.
    TavoFileDialogContext chosen;
    chosen.m_extNameLst = L"dwg";
    chosen.m_flags = 0x1;
    chosen.m_defFileName = L"/d/a.dwg";
    chosen.m_pathName = L"before";
    // Stays set for the open request further down, which is given the same long path.
    dialog.files = QStringList(QString::fromStdWString(longName));
    (void)chosen.selectFileNameFromDlg();
    // The first dialog shown in this test, so here the refusal comes after the choice, and the
    // earlier path is kept.
    EXPECT_EQ(dialog.shown, 1);
    EXPECT_NE(chosen.m_dlgResult, 1);
    EXPECT_STREQ(chosen.m_pathName.kwszPtr(), L"before");
    // One box for each of the two refusals; the count must not rise for the open request.
    EXPECT_EQ(box.asked, 2);

    // The open dialog's buffer holds it, and the title fits too.
    TavoFileDialogContext open;
    open.m_extNameLst = L"dwg";
    (void)open.selectFileNameFromDlg();
    EXPECT_EQ(open.m_dlgResult, 1);
    EXPECT_EQ(std::wstring(open.m_pathName.kwszPtr()), longName);
    EXPECT_EQ(box.asked, 2);
}

TEST_F(TavoFileDialogContextTest, FuzzSeedsReplay)
{
    namespace fs = std::filesystem;
    int seeds = 0;
    for (const auto &entry :
         fs::directory_iterator(fs::path(PV_FUZZ_SEED_DIR) / "appbase-file-filter")) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string data((std::istreambuf_iterator<char>(in)), {});
        SCOPED_TRACE(entry.path().filename().string());
        // The driver runs both filter builders on their own copies of the list and then the
        // preselection. The seed's length matters too: the given index is size % 7 - 1, so 14
        // bytes give -1 and 15 give 0, and adding a byte to a seed changes the case it tests.
        EXPECT_EQ(pvfuzz::fileFilterFuzzOne(reinterpret_cast<const uint8_t *>(data.data()),
                                            data.size()),
                  0);
        ++seeds;
    }
    // Keeps an empty or thinned-out seed folder from passing without having tested much.
    EXPECT_GE(seeds, 5);
}

} // namespace
