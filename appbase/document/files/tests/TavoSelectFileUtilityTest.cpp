#include "TavoSelectFileUtility.h"

#include "KtRxModuleGlobal.h"
#include "PvDataTestFakes.h"
#include "PvFileDialogAnswer.h"
#include "PvFileSelectFuzzDriver.h"
#include "PvFileTestInput.h"
#include "PvMorvaResource.h"
#include "PvSysvarAccess.h"
#include "PvSysvarStatics.h"
#include "PvTestActiveDocument.h"
#include "PvTestDocShell.h"
#include "TavoFileSelectContext.h"
#include "TavoUserPreference.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cwchar>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CKtUiPathname.h"

namespace {

using Answer = PvFileTestAnswer;

// A host that chooses files from a script as an embedding host's selection would, and keeps the
// text shown on the command line.
class SelectionHost : public PvDataContextTestHost
{
public:
    Tavo::ErrorStatus selectFile(short *userCancelled, wchar_t *&chosenPath, void *, int flags,
                                 const wchar_t *, const wchar_t *folder, const wchar_t *name,
                                 const wchar_t *, int *, bool *readOnly, const wchar_t *,
                                 void *) override
    {
        // Arguments are recorded before the queue is looked at, so a cancelled call leaves its
        // flags, folder and name behind as well. Null folder and name are stored as empty strings,
        // because a wstring cannot be built from a null pointer.
        seenFlags.push_back(flags);
        seenFolders.emplace_back(folder ? folder : L"");
        seenNames.emplace_back(name ? name : L"");
        // An empty queue stands for a user who cancels: the path and the read-only mark stay
        // untouched, and the status is still eOk. A test that wants a cancel simply queues
        // nothing.
        if (choices.empty()) {
            *userCancelled = 1;
            return Tavo::eOk;
        }
        const std::wstring choice = choices.front();
        choices.pop_front();
        *userCancelled = 0;
        *readOnly = true;
        // The buffer comes from malloc and no pointer to it is kept here, so it belongs to the
        // caller. The extra character is the terminator, which wmemcpy copies along with the text.
        chosenPath = static_cast<wchar_t *>(std::malloc((choice.size() + 1) * sizeof(wchar_t)));
        std::wmemcpy(chosenPath, choice.c_str(), choice.size() + 1);
        return Tavo::eOk;
    }

    Tavo::ErrorStatus displayString(const wchar_t *text, int length) override
    {
        // Exactly the given number of characters is taken, so the text need not end in a null at
        // that point.
        shown.append(text, std::size_t(length));
        return Tavo::eOk;
    }

    std::deque<std::wstring> choices;
    std::vector<int> seenFlags;
    std::vector<std::wstring> seenFolders;
    std::vector<std::wstring> seenNames;
    std::wstring shown;
};

class TavoSelectFileUtilityTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Relative names are taken in the current folder.
        ASSERT_TRUE(pvuiSetCurrentDirPrefix());
        (void)ktdbSetHostApplicationServices(&host);
        // The utility works on the fixture's request through this pointer. Members are destroyed
        // in reverse order, so the request declared before the utility outlives it.
        utility.setFileContext(&request);
        // The prompts of the active document are written down with the answers' requests.
        document.requester = &promptRecorder;
        request.setExtNameLst(L"dwg;dxf");
        request.setCmdLinPrompt(L"Enter name of drawing");
    }

    void TearDown() override
    {
        // The switch is global and several tests turn it on; left set, it would send the platform
        // dialog test to the host. The host is unregistered here because TearDown runs before the
        // members, the host among them, are destroyed.
        g_bUseCustomSel = false;
        (void)ktdbSetHostApplicationServices(nullptr);
    }

    std::wstring selected() const { return request.selectedFileName().kwszPtr(); }

    PvFileTestInputScope input;
    PvTestActiveDocument document;
    PvFileTestInput promptRecorder;
    SelectionHost host;
    TavoFileSelectContext request;
    TavoSelectFileUtility utility;
};

TEST_F(TavoSelectFileUtilityTest, CommandLineAnswers)
{
    const std::wstring nullName = pvGetMorvaResourceString(1096).kwszPtr();
    const std::wstring refusedOpen = pvGetMorvaResourceString(1204).kwszPtr();
    const std::wstring refusedSave = pvGetMorvaResourceString(1063).kwszPtr();
    // 1024 characters fit; one more would be cut to another name.
    const std::wstring longest = L"/d/" + std::wstring(1017, L'n') + L".dwg";
    // The prefix takes 3 characters and the extension 4: 3 + 1017 + 4 = 1024 is the longest name
    // taken, and 3 + 1018 + 4 = 1025 is the first one refused.
    const std::wstring tooLong = L"/d/" + std::wstring(1018, L'n') + L".dwg";

    struct Case
    {
        const char *name;
        int flags;
        const wchar_t *defaultName;
        std::vector<Answer> answers;
        // Tells how the name came about: RTNORM for a typed one, RTNONE for the default taken with
        // Enter, -4 for a cancel.
        int result;
        std::wstring chosen;
        bool testExist;
        std::wstring shown;
        std::wstring prompt;
    };

    // Several rows differ in one flag bit only. 0x1 makes the request a save, which sets the
    // existence test and changes the refusal text; 0x1000 lets device names through; 0x4000 marks
    // the default as a folder, so it is neither shown in the prompt nor taken with Enter. Rows
    // with two answers expect the first to be refused: "CON" is asked again, then "c" becomes
    // "c.dwg".
    const Case cases[] = {
            {"a typed name gets the first extension",
             0x10,
             L"",
             {Answer::typed(L"plan")},
             RTNORM,
             L"plan.dwg",
             false,
             L"",
             L"Enter name of drawing:"},
            {"Enter takes the default",
             0x10,
             L"old.dxf",
             {Answer::enter()},
             RTNONE,
             L"old.dxf",
             false,
             L"",
             L"Enter name of drawing <old.dxf>:"},
            {"Enter without a default is refused",
             0x10,
             L"",
             {Answer::enter(), Answer::typed(L"a")},
             RTNORM,
             L"a.dwg",
             false,
             nullName + L"\n",
             L"Enter name of drawing:"},
            {"a folder default is not offered",
             0x4010,
             L"/tmp/",
             {Answer::enter(), Answer::typed(L"b.dxf")},
             RTNORM,
             L"b.dxf",
             false,
             nullName + L"\n",
             L"Enter name of drawing:"},
            {"a device name is asked again",
             0x10,
             L"",
             {Answer::typed(L"CON"), Answer::typed(L"c")},
             RTNORM,
             L"c.dwg",
             false,
             L"",
             L"Enter name of drawing:"},
            {"device names may be allowed",
             0x1010,
             L"",
             {Answer::typed(L"nul")},
             RTNORM,
             L"nul.dwg",
             false,
             L"",
             L"Enter name of drawing:"},
            {"a save answer is to be tested for existence",
             0x11,
             L"",
             {Answer::typed(L"s.dwg")},
             RTNORM,
             L"s.dwg",
             true,
             L"",
             L"Enter name of drawing:"},
            {"a name longer than a typed name may be is refused, not cut",
             0x10,
             L"",
             {Answer::typed(tooLong.c_str()), Answer::typed(L"c")},
             RTNORM,
             L"c.dwg",
             false,
             refusedOpen + L"\n",
             L"Enter name of drawing:"},
            {"a save request refuses it with the save text",
             0x11,
             L"",
             {Answer::typed(tooLong.c_str()), Answer::typed(L"s.dwg")},
             RTNORM,
             L"s.dwg",
             true,
             refusedSave,
             L"Enter name of drawing:"},
            {"the longest name is taken",
             0x10,
             L"",
             {Answer::typed(longest.c_str())},
             RTNORM,
             longest,
             false,
             L"",
             L"Enter name of drawing:"},
            {"cancel",
             0x10,
             L"old.dwg",
             {Answer::cancel()},
             -4,
             L"",
             false,
             L"",
             L"Enter name of drawing <old.dwg>:"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh script also drops the prompts, sizes and flags recorded by the previous case,
        // which the checks below would otherwise read.
        input.script() = PvFileTestScript();
        input.script().answers.assign(c.answers.begin(), c.answers.end());
        host.shown.clear();
        request.setFileDialogFlag(c.flags);
        request.setDefFileName(c.defaultName);
        // The result fields are cleared because the request is shared: the cancel case expects an
        // empty name, which a name left from the case before would spoil.
        request.setSelectedFileName(L"");
        request.setTestExist(false);
        request.setSelectedFromCmdLine(false);

        EXPECT_EQ(utility.selectFileName(), c.result);
        EXPECT_EQ(selected(), c.chosen);
        EXPECT_EQ(request.testExist(), c.testExist);
        // Both a typed name and an accepted default count as coming from the command line; a
        // cancel does not.
        EXPECT_EQ(request.selectedFromCmdLine(), c.result != -4);
        EXPECT_NE(host.shown.find(c.shown), std::wstring::npos)
                << testing::PrintToString(host.shown);
        // An empty queue proves that each refused answer led to another prompt and that nothing
        // was asked beyond the accepted one.
        EXPECT_TRUE(input.script().answers.empty());
        ASSERT_FALSE(input.script().prompts.empty());
        // Only the first prompt is compared. The sizes are checked for every prompt: 1024
        // characters of name, one more to reveal a longer answer, and the terminator make 1026.
        EXPECT_EQ(input.script().prompts[0], c.prompt);
        // One character more than a name may have shows a longer answer.
        for (int size : input.script().sizes)
            EXPECT_EQ(size, 1026);
    }
}

TEST_F(TavoSelectFileUtilityTest, AnswerForAFurtherPromptIsMarkedAndTextEvalKept)
{
    // TEXTEVAL is a global shared with other tests, so its former value is put back at the end.
    const short formerTextEval = g_seTEXTEVAL;
    g_seTEXTEVAL = 0;
    request.setFileDialogFlag(0x10);
    for (const unsigned char further : {0, 1}) {
        // Without the cast an unsigned char would be printed as a control character instead of 0
        // or 1.
        SCOPED_TRACE(int(further));
        input.script() = PvFileTestScript();
        input.script().answers = {Answer::typed(L"plan")};
        document.data._promptFlag = further;
        EXPECT_EQ(utility.selectFileName(), RTNORM);
        ASSERT_EQ(input.script().flags.size(), 1u);
        // A further prompt's answer takes the script's flags in place of the defaults.
        EXPECT_EQ(input.script().flags[0], further ? 0x300000u : 0x300028u);
        // Checked after each call: if the prompt needs another TEXTEVAL, the change may last no
        // longer than the call.
        EXPECT_EQ(g_seTEXTEVAL, 0);
    }
    g_seTEXTEVAL = formerTextEval;
}

TEST_F(TavoSelectFileUtilityTest, TildeOpensTheDialogOnce)
{
    g_bUseCustomSel = true;
    host.choices = {L"/tmp/chosen"};
    // An open request where no dialog may be shown (no drawing is open) asks on the command
    // line, as it does with FILEDIA 0.
    request.setFileDialogFlag(0x40202);
    // Set beforehand so that the false expected below proves that the dialog answer cleared it.
    request.setTestExist(true);
    input.script().answers = {Answer::typed(L"~")};

    // A dialog answer returns 0, not the RTNORM of a typed name, even though the request began on
    // the command line.
    EXPECT_EQ(utility.selectFileName(), 0);
    EXPECT_EQ(selected(), L"/tmp/chosen.dwg");
    EXPECT_FALSE(request.selectedFromCmdLine());
    EXPECT_FALSE(request.testExist());
    EXPECT_TRUE(request.readOnly());
    // The bit 0x80000 was not in the flags given above. The tilde adds it to the request, and the
    // host sees it as well.
    EXPECT_EQ(request.fileDialogFlag() & 0x80000, 0x80000);
    EXPECT_EQ(input.script().requests, 1);
    ASSERT_EQ(host.seenFlags.size(), 1u);
    EXPECT_EQ(host.seenFlags[0] & 0x80000, 0x80000);
}

// FILEDIA 0 with a drawing open: an open request asks on the command line; "~" shows the
// platform dialog for that request only.
TEST(TavoSelectFileUtilityFileDia, TildeShowsThePlatformDialogOnce)
{
    // This test has no fixture: the system variables must be set up before FILEDIA is read, and
    // taken down after the shell and the dialog in the inner block are gone.
    ASSERT_TRUE(InitializeTavoSysVars());
    const short formerFileDia = g_tavoUserPreference.FILEDIA;
    g_tavoUserPreference.FILEDIA = 0;
    {
        PvTestAppShell shell;
        (void)shell.addDocument();
        PvFileTestInputScope input;
        PvFileDialogAnswer dialog;
        dialog.files = QStringList({"/d/plan.dxf"});
        TavoSelectFileUtility utility;

        TavoFileSelectContext tilde;
        tilde.setFileDialogFlag(0x40202);
        tilde.setExtNameLst(L"dwg;dxf");
        utility.setFileContext(&tilde);
        input.script().answers = {Answer::typed(L"~")};
        EXPECT_EQ(utility.selectFileName(), 0);
        EXPECT_EQ(std::wstring(tilde.selectedFileName().kwszPtr()), L"/d/plan.dxf");
        EXPECT_FALSE(tilde.selectedFromCmdLine());
        EXPECT_EQ(dialog.shown, 1);
        EXPECT_EQ(input.script().requests, 1);

        // The second request has the same flags and the same utility but a new context. It is
        // answered by a typed name and the dialog count stays at 1, so the tilde left nothing
        // behind in the utility or in FILEDIA.
        TavoFileSelectContext next;
        next.setFileDialogFlag(0x40202);
        next.setExtNameLst(L"dwg;dxf");
        utility.setFileContext(&next);
        input.script().answers = {Answer::typed(L"/d/typed")};
        EXPECT_EQ(utility.selectFileName(), RTNORM);
        EXPECT_EQ(std::wstring(next.selectedFileName().kwszPtr()), L"/d/typed.dwg");
        EXPECT_TRUE(next.selectedFromCmdLine());
        EXPECT_EQ(dialog.shown, 1);
    }
    g_tavoUserPreference.FILEDIA = formerFileDia;
    UninitializeTavoSysVars();
}

TEST_F(TavoSelectFileUtilityTest, DialogAnswersAndCancel)
{
    g_bUseCustomSel = true;
    KtArray<KtString> names;
    request.setFileNames(&names);
    request.setFileDialogFlag(0x80000);
    request.setDefFileName(L"/tmp/plan.dwg");
    // The first choice is a device name and is turned down, so the host is asked twice for one
    // call. The second keeps its upper case ending, since DXF matches the list without regard to
    // case.
    host.choices = {L"aux", L"/tmp/other.DXF"};

    // A device name chosen in the dialog is asked for again.
    EXPECT_EQ(utility.selectFileName(), 0);
    EXPECT_EQ(selected(), L"/tmp/other.DXF");
    ASSERT_EQ(host.seenFolders.size(), 2u);
    // The default /tmp/plan.dwg reaches the host split into a folder without its final slash and a
    // bare name.
    EXPECT_EQ(host.seenFolders[0], L"/tmp");
    EXPECT_EQ(host.seenNames[0], L"plan.dwg");
    // The dialog name goes first into the names, the chosen names in front of it.
    ASSERT_EQ(names.length(), 4);
    EXPECT_STREQ(names[0].kwszPtr(), L"/tmp/other.DXF");

    // A cancelled dialog leaves the cancel mark and no extension.
    EXPECT_EQ(utility.selectFileName(), -4);
    EXPECT_EQ(selected(), std::wstring(1, wchar_t(3)));
}

// The file dialog itself, answered in place of the user.
TEST_F(TavoSelectFileUtilityTest, PlatformDialogAnswers)
{
    // g_bUseCustomSel stays false in this test, so the request goes to the platform dialog and not
    // to the scripted host.
    PvFileDialogAnswer dialog;

    struct Case
    {
        const char *name;
        int flags;
        // An empty list stands for a cancelled dialog.
        QStringList files;
        bool withNames;
        int result;
        const wchar_t *chosen;
    };

    // The flag 0x40 allows several names. The first becomes the answer with or without an array in
    // the request. An ending outside the list is kept and the first extension added: plan.txt
    // becomes plan.txt.dwg.
    const Case cases[] = {
            {"several names: the first is the answer",
             0x80040,
             {"/d/a.dxf", "/d/b.dwg"},
             true,
             0,
             L"/d/a.dxf"},
            {"several names without an array of the request",
             0x80040,
             {"/d/c.DXF", "/d/d.dwg"},
             false,
             0,
             L"/d/c.DXF"},
            {"another extension gets the first",
             0x80000,
             {"/d/plan.txt"},
             false,
             0,
             L"/d/plan.txt.dwg"},
            {"a cancelled dialog", 0x80000, {}, false, -4, L"\x3"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtArray<KtString> names;
        // The array lives for one iteration, so the request gets its pointer, or null, anew before
        // each call.
        request.setFileNames(c.withNames ? &names : nullptr);
        request.setFileDialogFlag(c.flags);
        request.setSelectedFileName(KtString());
        dialog.files = c.files;
        EXPECT_EQ(utility.selectFileName(), c.result);
        EXPECT_EQ(selected(), c.chosen);
        EXPECT_FALSE(request.selectedFromCmdLine());
        EXPECT_TRUE(dialog.open);
        EXPECT_EQ(dialog.caption, L"Select File");
        if (c.withNames) {
            ASSERT_EQ(names.length(), 2);
            // The names keep the order of the dialog, with the answer itself at index 0.
            EXPECT_STREQ(names[1].kwszPtr(), L"/d/b.dwg");
        }
    }
}

TEST_F(TavoSelectFileUtilityTest, FailingDialogNameAskedAgainOnlyForOpen)
{
    g_bUseCustomSel = true;

    // Two colons do not parse: the name check fails.
    const struct
    {
        const char *name;
        int flags;
        const wchar_t *chosen;
        std::size_t dialogs;
    } cases[] = {
            {"open asks again", 0x80200, L"/tmp/good.dwg", 2},
            {"save keeps the failing name", 0x80201, L"a:b:c.dwg", 1},
            {"without the bit the name is kept", 0x80000, L"a:b:c.dwg", 1},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Both choices are queued anew because the cases that keep the failing name leave the
        // second one unused.
        host.choices = {L"a:b:c.dwg", L"/tmp/good.dwg"};
        host.seenFlags.clear();
        request.setFileDialogFlag(c.flags);
        EXPECT_EQ(utility.selectFileName(), 0);
        EXPECT_EQ(selected(), c.chosen);
        // The number of host calls tells a repeated dialog (2) from a kept name (1).
        EXPECT_EQ(host.seenFlags.size(), c.dialogs);
    }
}

TEST_F(TavoSelectFileUtilityTest, DialogStartFolderFromTheDefault)
{
    g_bUseCustomSel = true;
    request.setFileDialogFlag(0x80000);

    struct Case
    {
        const char *name;
        int flags;
        const wchar_t *defaultName;
        const wchar_t *folder;
        const wchar_t *startName;
    };

    // The plain path /tmp/plan is split into folder and name, while /tmp with 0x4000 is taken
    // whole as a folder. Without that bit a last part with no slash counts as a name.
    const Case cases[] = {
            {"a file", 0x80000, L"/tmp/plan.dwg", L"/tmp", L"plan.dwg"},
            {"a name without extension", 0x80000, L"/tmp/plan", L"/tmp", L"plan"},
            {"a folder with a final slash", 0x80000, L"/tmp/", L"/tmp", L""},
            {"a folder by the flags", 0x84000, L"/tmp", L"/tmp", L""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        host.seenFolders.clear();
        host.seenNames.clear();
        request.setFileDialogFlag(c.flags);
        request.setDefFileName(c.defaultName);
        // Nothing is queued, so each call ends in a cancel; the test is about the folder and name
        // the host was given.
        EXPECT_EQ(utility.selectFileNameFromDlg(), -4);
        ASSERT_EQ(host.seenFolders.size(), 1u);
        EXPECT_EQ(host.seenFolders[0], c.folder);
        EXPECT_EQ(host.seenNames[0], c.startName);
    }
    // An empty extension list offers every file and marks that there is no default extension.
    request.setExtNameLst(L"");
    // The request itself is changed: the empty list becomes "*" and the bit 0x20000 is added to
    // its flags, so code reading the request afterwards sees both.
    EXPECT_EQ(utility.selectFileNameFromDlg(), -4);
    EXPECT_STREQ(request.extNameLst().kwszPtr(), L"*");
    EXPECT_EQ(request.fileDialogFlag() & 0x20000, 0x20000);
}

TEST_F(TavoSelectFileUtilityTest, TooLongStartFolderFallsBack)
{
    KtString name(L"keep");
    KtString folder(L"/tmp/");
    KtString full;
    // Name and folder are read and may be rewritten by the call; the third argument receives the
    // full path. Here only the final slash goes.
    ASSERT_TRUE(utility.getRealDefPath(name, folder, full));
    EXPECT_STREQ(full.kwszPtr(), L"/tmp");

    // A folder of 1100 characters: its parent is as long, so the current folder is taken.
    std::wstring longFolder = L"/tmp";
    // Each step adds 11 characters, so the loop stops at 4 + 100 * 11 = 1104. Dropping the last
    // component still leaves 1093, too long as well.
    while (longFolder.size() < 1100)
        longFolder += L"/abcdefghij";
    folder = longFolder.c_str();
    ASSERT_TRUE(utility.getRealDefPath(name, folder, full));
    EXPECT_STREQ(folder.kwszPtr(), L".");
    // Falling back to the current folder also empties the name, unlike the fallback to a parent
    // below.
    EXPECT_TRUE(name.isEmpty());
    KtString current;
    ASSERT_TRUE(TavoSelectFileUtility::getFullPathByDefDir(L"", current));
    EXPECT_STREQ(full.kwszPtr(), current.kwszPtr());

    // A long last component under a short parent: the parent is taken, the name kept.
    folder = (L"/tmp/" + std::wstring(1100, L'x')).c_str();
    // Set again because the previous call emptied it.
    name = L"keep";
    ASSERT_TRUE(utility.getRealDefPath(name, folder, full));
    EXPECT_STREQ(full.kwszPtr(), L"/tmp");
    EXPECT_STREQ(name.kwszPtr(), L"keep");
}

TEST_F(TavoSelectFileUtilityTest, ExtensionCompletion)
{
    struct Case
    {
        const wchar_t *extensions;
        const wchar_t *answer;
        const wchar_t *completed;
    };

    // The first extension is the one added, and it is added, not swapped in. A "*" anywhere in the
    // list accepts an existing ending, and a "*" in first place or an empty list adds nothing. The
    // dot in the folder a.b does not count as an extension of plan.
    const Case cases[] = {
            {L"dwg;dxf", L"plan.txt", L"plan.txt.dwg"},
            {L"dwg;dxf", L"PLAN.DXF", L"PLAN.DXF"},
            {L"dwg;dxf", L"plan", L"plan.dwg"},
            {L"*", L"plan.txt", L"plan.txt"},
            {L"*", L"plan", L"plan"},
            {L"dwg;*", L"plan.txt", L"plan.txt"},
            {L"", L"plan", L"plan"},
            {L"dwg", L"/tmp/a.b/plan", L"/tmp/a.b/plan.dwg"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.extensions) + L" " + c.answer));
        request.setExtNameLst(c.extensions);
        request.setSelectedFileName(c.answer);
        utility.setExtNameToFile();
        EXPECT_EQ(selected(), c.completed);
    }
}

TEST_F(TavoSelectFileUtilityTest, SmallTextHelpers)
{
    const struct
    {
        const wchar_t *text;
        const wchar_t *trimmed;
    } slants[] = {{L"C:\\", L"C:\\"},  {L"C:\\a\\", L"C:\\a"}, {L"\\", L"\\"}, {L"/", L"/"},
                  {L"/tmp/", L"/tmp"}, {L"a", L"a"},           {L"", L""}};

    for (const auto &s : slants) {
        KtString text(s.text);
        TavoSelectFileUtility::removeLastSlantChar(text);
        EXPECT_STREQ(text.kwszPtr(), s.trimmed);
    }

    // Only a text of exactly one tilde asks for the dialog; a longer text, an empty one and a null
    // pointer do not.
    EXPECT_TRUE(TavoSelectFileUtility::isInputStrWaveChar(L"~"));
    EXPECT_FALSE(TavoSelectFileUtility::isInputStrWaveChar(L"~~"));
    EXPECT_FALSE(TavoSelectFileUtility::isInputStrWaveChar(L""));
    EXPECT_FALSE(TavoSelectFileUtility::isInputStrWaveChar(nullptr));

    // At most 32 entries, the rest of the list dropped.
    std::wstring list;
    for (int i = 0; i < 40; ++i)
        list += L"e" + std::to_wstring(i) + L";";
    // The list holds e0 to e39, each followed by a semicolon. The call fills the array up to its
    // last slot, index 31, and drops e32 and the rest.
    request.setExtNameLst(list.c_str());
    wchar_t *extensions[TavoSelectFileUtility::kMaxExtensions];
    ASSERT_EQ(utility.getAllSupportExtNames(extensions), 32);
    EXPECT_STREQ(extensions[0], L"e0");
    EXPECT_STREQ(extensions[31], L"e31");
    // The caller owns the result and releases it through the first entry alone; the other entries
    // are not freed one by one.
    delete[] extensions[0];
    request.setExtNameLst(L"dwg;dxf");
    ASSERT_EQ(utility.getAllSupportExtNames(extensions), 2);
    EXPECT_STREQ(extensions[1], L"dxf");
    // The slot after the last extension is set to null, although the array still held pointers
    // from the call before.
    EXPECT_EQ(extensions[2], nullptr);
    delete[] extensions[0];
}

// Every seed and kept input of the selection's fuzz harness runs through its driver.
TEST(TavoSelectFileUtilityFuzz, SeedsReplay)
{
    ASSERT_TRUE(pvuiSetCurrentDirPrefix());
    namespace fs = std::filesystem;
    int seeds = 0;
    for (const auto &entry :
         fs::directory_iterator(fs::path(PV_FUZZ_SEED_DIR) / "appbase-file-select")) {
        std::ifstream in(entry.path(), std::ios::binary);
        // Stream buffer iterators take the bytes as they are, where formatted reading would skip
        // white space in a seed.
        const std::string data((std::istreambuf_iterator<char>(in)), {});
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_EQ(pvFileSelectFuzz(reinterpret_cast<const uint8_t *>(data.data()), data.size()), 0);
        ++seeds;
    }
    // Guards against a folder with few or no seeds, for which the loop would pass without testing
    // much.
    EXPECT_GE(seeds, 5);
}

} // namespace
