#include "TavoFileSelectContext.h"

#include "KtRxModuleGlobal.h"
#include "PvDataTestFakes.h"
#include "PvFileDialogAnswer.h"
#include "PvFilePrefixTest.h"
#include "PvFileTestInput.h"
#include "PvQtFileDialog.h"
#include "PvSysvarAccess.h"
#include "PvTestActiveDocument.h"
#include "PvTestDocShell.h"
#include "PvTestSupport.h"
#include "TavoImpInternalServices.h"
#include "TavoRtCodes.h"
#include "TavoScriptInput.h"
#include "TavoSelectFileUtility.h"
#include "TavoUserPreference.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cwchar>
#include <memory>
#include <string>

#include "CKtUiPathname.h"

namespace {

// Narrows by casting one character at a time, which is enough for the ASCII names printed in
// failure messages. A null pointer gives an empty string.
std::string selectNarrow(const wchar_t *text)
{
    std::string out;
    for (; text && *text; ++text)
        out += static_cast<char>(*text);
    return out;
}

// Maps a null kwszPtr() to an empty text, because building a std::wstring from a null pointer is
// undefined.
std::wstring textOf(const KtString &s)
{
    return s.kwszPtr() ? s.kwszPtr() : L"";
}

TEST(TavoFileSelectContext, ReservedDeviceNames)
{
    struct Case
    {
        const wchar_t *name;
        bool reserved;
    };

    // Two kinds of match are pinned. After "com" or "lpt" a digit decides and whatever follows is
    // ignored, so "lpt1x" and "Com0.dwg" are reserved while "COMA" and "LPT" are not. The other
    // names must match as a whole, so "con.dwg" and "nul " with its trailing blank are free. Case
    // does not matter in either kind.
    const Case cases[] = {
            {L"lpt1x", true},  {L"LPT9", true},   {L"com1", true},     {L"Com0.dwg", true},
            {L"con", true},    {L"CON", true},    {L"aux", true},      {L"Clock$", true},
            {L"nul", true},    {L"prn", true},    {L"COMA", false},    {L"CONSOLE", false},
            {L"LPT", false},   {L"lptx1", false}, {L"con.dwg", false}, {L"", false},
            {L"xcom1", false}, {L"nul ", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isDefDevName(c.name), c.reserved) << selectNarrow(c.name);
    EXPECT_FALSE(isDefDevName(nullptr));
}

TEST(TavoFileSelectContext, SimpleStatusOfCommandLineResults)
{
    EXPECT_EQ(getSmplStaFrmRtSta(RTNONE), -1);
    EXPECT_EQ(getSmplStaFrmRtSta(RTCAN), -4);
    EXPECT_EQ(getSmplStaFrmRtSta(RTERROR), -15);
    // Codes outside the three above collapse to 0, whether they stand for success, as RTNORM does,
    // or for a rejection, as RTREJ does. A caller cannot tell them apart from the simple status.
    for (int code : {RTNORM, RTREJ, 0, 5100 + 1})
        EXPECT_EQ(getSmplStaFrmRtSta(code), 0) << code;
}

TEST(TavoFileSelectContext, RequestRecordStartsEmptyAndEditsItsFlags)
{
    TavoFileSelectContext request;
    EXPECT_EQ(request.saveFormatIndex(), -1);
    EXPECT_EQ(request.fileDialogFlag(), 0);
    EXPECT_EQ(request.fileNames(), nullptr);
    EXPECT_FALSE(request.readOnly() || request.selectedFromCmdLine() || request.testExist());
    request.setFileDialogFlag(0x40242);
    request.addFileDialogFlag(0x80000);
    // Bits are set and cleared independently: 0x40242 with 0x80000 added is 0xC0242, and taking
    // away 0x40002 leaves 0x80240.
    request.removeFileDialogFlag(0x40000 | 0x2);
    EXPECT_EQ(request.fileDialogFlag(), 0x80240);
}

// Relative names are taken in a folder of the test's own.
class TavoFileNameUtilTest : public PvFilePrefixTest
{};

TEST_F(TavoFileNameUtilTest, SplitsPathsIntoFolderNameAndExtension)
{
    struct Case
    {
        std::wstring path;
        std::wstring folder, name, ext;
    };

    // The last dot parts name and extension, so "plan.tar.gz" gives "plan.tar" and ".gz". The
    // folder keeps its closing slash, backslashes become slashes, the extension keeps its dot and
    // its case, and a bare name gets the working folder.
    const Case cases[] = {
            {L"/srv/plans/plan.dwg", L"/srv/plans/", L"plan", L".dwg"},
            {L"/srv/plans/plan.tar.gz", L"/srv/plans/", L"plan.tar", L".gz"},
            {L"C:\\plans\\plan.DXF", L"C:/plans/", L"plan", L".DXF"},
            {L"plan", wdir() + L"/", L"plan", L""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(selectNarrow(c.path.c_str()));
        KtString folder, name, ext;
        ASSERT_TRUE(spltFileName(c.path.c_str(), folder, name, ext));
        EXPECT_EQ(textOf(folder), c.folder);
        EXPECT_EQ(textOf(name), c.name);
        EXPECT_EQ(textOf(ext), c.ext);
        // The helpers for a single part must agree with spltFileName on the same path.
        spltFileDir(folder, c.path.c_str());
        EXPECT_EQ(textOf(folder), c.folder);
        splitFileExt(ext, c.path.c_str());
        EXPECT_EQ(textOf(ext), c.ext);
    }
    // A path that does not parse, or has no file name, leaves the outputs alone.
    for (const wchar_t *bad : {L"a:b:c", L"", L"/srv/plans/"}) {
        SCOPED_TRACE(selectNarrow(bad));
        // The marker letters show whether an output was written: after the failed split they must
        // still read "fne" when joined.
        KtString folder(L"f"), name(L"n"), ext(L"e");
        EXPECT_FALSE(spltFileName(bad, folder, name, ext));
        EXPECT_EQ(textOf(folder) + textOf(name) + textOf(ext), L"fne");
        // Unlike spltFileName, the single-part helpers empty their output when the path is
        // refused, so the markers must be gone afterwards.
        spltFileDir(folder, bad);
        splitFileExt(ext, bad);
        EXPECT_EQ(textOf(folder) + textOf(ext), L"");
    }
    KtString folder, name, ext;
    EXPECT_FALSE(spltFileName(nullptr, folder, name, ext));
}

TEST_F(TavoFileNameUtilTest, ProperFilenameRunsTheChecker)
{
    // 0 means accepted and -1 refused. The second argument makes no difference here, whether text
    // or null, and an extension other than the given "dwg" is still accepted.
    EXPECT_EQ(ProperFilename(L"plan", L"ignored", L"dwg", 0), 0);
    EXPECT_EQ(ProperFilename(L"plan.txt", nullptr, L"dwg", 0), 0);
    EXPECT_EQ(ProperFilename(L"a:b:c", nullptr, L"dwg", 0), -1);
    EXPECT_EQ(ProperFilename(L"", nullptr, L"dwg", 0), -1);
    EXPECT_EQ(ProperFilename(nullptr, nullptr, L"dwg", 0), -1);
}

// The FILEDIA variable and a shell with one drawing document.
class TavoFileDialogRuleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitializeTavoSysVars());
        m_savedFileDia = g_tavoUserPreference.FILEDIA;
        // FILEDIA has to be 1 before the loop below, because setFileDlgOff moves the counter only
        // then. With 0 the count would stay above zero and the loop would not end.
        g_tavoUserPreference.FILEDIA = 1;
        while (getNumOfFileDlgOff() > 0)
            (void)setFileDlgOff(false);
    }

    void TearDown() override
    {
        // A test may leave FILEDIA at 0, so it is raised again to let the counter drain. The saved
        // value goes back only after that.
        g_tavoUserPreference.FILEDIA = 1;
        while (getNumOfFileDlgOff() > 0)
            (void)setFileDlgOff(false);
        g_tavoUserPreference.FILEDIA = m_savedFileDia;
        UninitializeTavoSysVars();
    }

private:
    short m_savedFileDia = 1;
};

TEST_F(TavoFileDialogRuleTest, NoDocumentShowsADialogOnlyWhenForced)
{
    // 0x40242 lacks the bit 0x80000, which forces the dialog. Without a document that bit alone
    // makes the difference.
    EXPECT_FALSE(allowShowFileDialog(0x40242));
    EXPECT_TRUE(allowShowFileDialog(0x80000));
}

TEST_F(TavoFileDialogRuleTest, FileDiaScriptsAndInputStateDecide)
{
    PvTestAppShell shell;
    PvTestDwgDoc *doc = shell.addDocument();
    TavoScriptInput *script = tavoGetScriptInput(doc->GetTavoDocContext());
    ASSERT_NE(script, nullptr);
    // Gives access to the active document's data, whose _scriptCmdLineState is set further down.
    PvTestActiveDocument active;

    EXPECT_TRUE(allowShowFileDialog(0x40242));

    g_tavoUserPreference.FILEDIA = 0;
    EXPECT_FALSE(allowShowFileDialog(0x40242)) << "FILEDIA 0: the command line asks";
    EXPECT_FALSE(showFileDialog(script));
    // The forcing bit outranks FILEDIA 0, so the same request plus 0x80000 is allowed.
    EXPECT_TRUE(allowShowFileDialog(0x40242 | 0x80000));
    g_tavoUserPreference.FILEDIA = 1;

    // A working script types its answers on the command line.
    const unsigned char flags = script->scriptDesc()->flags();
    // Flags of 0 make scriptWorking() true, which the assertion below confirms before anything is
    // concluded from it. The earlier flags are put back afterwards so that the script does not
    // decide the next cases.
    script->scriptDesc()->setFlags(0);
    ASSERT_TRUE(script->scriptWorking());
    EXPECT_FALSE(allowShowFileDialog(0x40242));
    // With a null script no script can hold the dialog back, and FILEDIA is 1 again, so the answer
    // is yes although the document's own script is working.
    EXPECT_TRUE(showFileDialog(nullptr));
    EXPECT_TRUE(allowShowFileDialog(0x80000));
    script->scriptDesc()->setFlags(flags);

    // A LISP evaluation or a request of the input layer keeps the dialog closed.
    for (std::uint32_t bit : {0x01u, 0x04u}) {
        // Each bit is tried alone, so either one must be enough to keep the dialog closed.
        active.data._scriptCmdLineState = bit;
        EXPECT_FALSE(allowShowFileDialog(0)) << bit;
    }
    // The bits 0x08 and 0x10 do not block, even together, so a test for a nonzero state would be
    // too strict.
    active.data._scriptCmdLineState = 0x08 | 0x10;
    EXPECT_TRUE(allowShowFileDialog(0));
}

TEST_F(TavoFileDialogRuleTest, DialogOffCounterMovesOnlyWithFileDiaOne)
{
    // The call returns the count after the change, so nested requests to switch the dialog off add
    // up and each needs its own release.
    EXPECT_EQ(setFileDlgOff(true), 1);
    EXPECT_EQ(setFileDlgOff(true), 2);
    EXPECT_EQ(setFileDlgOff(false), 1);

    g_tavoUserPreference.FILEDIA = 0;
    // With FILEDIA 0 the return value is 0 although the counter still stands at 1. The return
    // value is therefore no substitute for getNumOfFileDlgOff().
    EXPECT_EQ(setFileDlgOff(true), 0);
    EXPECT_EQ(setFileDlgOff(false), 0);
    EXPECT_EQ(getNumOfFileDlgOff(), 1) << "FILEDIA 0 leaves the counter alone";
    g_tavoUserPreference.FILEDIA = 1;

    EXPECT_EQ(setFileDlgOff(false), 0);
    EXPECT_EQ(setFileDlgOff(false), 0) << "never below 0";
}

// A host whose file selection stands in for the dialog and picks one name.
class ChoosingHost : public PvDataContextTestHost
{
public:
    // Plays a user who accepts at once: not cancelled, read-only ticked, and the current choice as
    // path. The dialog arguments are ignored, so a test changes the outcome through choice alone.
    Tavo::ErrorStatus selectFile(short *userCancelled, wchar_t *&chosenPath, void *, int,
                                 const wchar_t *, const wchar_t *, const wchar_t *, const wchar_t *,
                                 int *, bool *readOnly, const wchar_t *, void *) override
    {
        ++selections;
        *userCancelled = 0;
        *readOnly = true;
        // The block has room for the terminator and comes from malloc. This host keeps no pointer
        // to it and does not free it.
        chosenPath = static_cast<wchar_t *>(std::malloc((choice.size() + 1) * sizeof(wchar_t)));
        std::wmemcpy(chosenPath, choice.c_str(), choice.size() + 1);
        return Tavo::eOk;
    }

    std::wstring choice = L"/srv/plans/chosen.dxf";
    int selections = 0;
};

TEST_F(TavoFileDialogRuleTest, OpenRequestsAskOnTheCommandLineWithFileDiaZero)
{
    PvTestAppShell shell;
    shell.addDocument();
    PvTestActiveDocument active;
    PvFileTestInputScope input;
    ChoosingHost host;
    // The host below lives on this test's stack, so the former services must be reinstalled before
    // the test returns.
    KtDbHostApplicationServices *formerHost = s_pServices;
    (void)ktdbSetHostApplicationServices(&host);
    // Together with the installed host this sends dialog requests to selectFile above, which the
    // selection counts confirm.
    g_bUseCustomSel = true;
    CKtUiPathname savedPrefix;
    // The folder prefix is global, so a copy is kept and assigned back at the end.
    savedPrefix.AssignCopy(g_CurrentDirPrefix);
    ASSERT_EQ(g_CurrentDirPrefix.ParseRelative(L"/srv/work/", nullptr), kPathOk);

    g_tavoUserPreference.FILEDIA = 0;
    input.script() = PvFileTestScript();
    input.script().answers = {PvFileTestAnswer::typed(L"plan")};
    KtString name;
    bool fromCmdLine = false;
    bool readOnly = false;
    int format = -1;
    // The two routes report success differently: RTNORM from the command line here, 0 from the
    // dialog below.
    EXPECT_EQ(getFileNameLoop(L"Select File", L"", L"dwg;dxf", 0x40202, L"Enter name of drawing",
                              name, &fromCmdLine, &readOnly, &format, L"", L"Open"),
              RTNORM);
    // The typed "plan" has no extension and gets "dwg", the first entry of the list "dwg;dxf".
    EXPECT_EQ(textOf(name), L"plan.dwg");
    EXPECT_TRUE(fromCmdLine);
    EXPECT_EQ(input.script().requests, 1);
    EXPECT_EQ(host.selections, 0);

    // With FILEDIA 1 the same request goes to the dialog, and so does a forced one with 0.
    g_tavoUserPreference.FILEDIA = 1;
    EXPECT_EQ(getFileNameLoop(L"Select File", L"", L"dwg;dxf", 0x40202, L"Enter name of drawing",
                              name, &fromCmdLine, &readOnly, &format, L"", L"Open"),
              0);
    EXPECT_EQ(textOf(name), L"/srv/plans/chosen.dxf");
    EXPECT_FALSE(fromCmdLine);
    EXPECT_TRUE(readOnly);
    g_tavoUserPreference.FILEDIA = 0;
    // Cleared first, so that the true expected below must come from the forced request and not
    // from the one before.
    readOnly = false;
    host.choice = L"/srv/plans/forced.dwg";
    EXPECT_EQ(getFileNameByFileDialog(L"Select File", L"", L"dwg;dxf", 0x40202 | 0x80000, name,
                                      &readOnly, &format, L"", L"Open"),
              0);
    EXPECT_EQ(textOf(name), L"/srv/plans/forced.dwg");
    EXPECT_TRUE(readOnly);
    // One selection comes from the request under FILEDIA 1 and one from the forced request. The
    // count of typed requests stays at 1, so neither went to the command line as well.
    EXPECT_EQ(host.selections, 2);
    EXPECT_EQ(input.script().requests, 1);

    g_CurrentDirPrefix.AssignCopy(savedPrefix);
    g_bUseCustomSel = false;
    (void)ktdbSetHostApplicationServices(formerHost);
}

// A shell document whose name and named state a test sets.
class NamedDoc : public PvTestDwgDoc
{
public:
    // Takes the state from the field, so that a document can have a path and still count as
    // unnamed.
    bool IsNamedDrawing() const override { return named; }

    bool named = false;
};

TEST(TavoFileSelectContext, NamesOfTheActiveDocument)
{
    {
        // Starts with old text to prove that the call empties the name when there is no document,
        // rather than leaving it alone.
        KtString name(L"stale");
        GetDocDefNameByExtName(L"dxf", name);
        EXPECT_EQ(textOf(name), L"");
        EXPECT_EQ(textOf(getMorvaDocName()), L"");
        EXPECT_EQ(getDocUiPathName(), nullptr);
        EXPECT_FALSE(isCurDocNamed());
        EXPECT_FALSE(isDocNamed(nullptr));
    }
    PvTestAppShell shell;
    // The document is placed in the template by hand so that the override in NamedDoc takes part.
    // It must also be made the MDI document below, from which the queries find it.
    shell.docTemplate.docs.push_back(std::make_unique<NamedDoc>());
    auto *doc = static_cast<NamedDoc *>(shell.docTemplate.docs.back().get());
    shell.mdiDocument = doc;
    doc->documentName = std::make_unique<CKtUiPathname>();
    ASSERT_EQ(doc->documentName->ParseRelative(L"/srv/plans/Plan.dwg", nullptr), kPathOk);

    EXPECT_EQ(getDocUiPathName(), doc->documentName.get());
    EXPECT_EQ(textOf(getMorvaDocName()), L"/srv/plans/Plan.dwg");
    KtString name;
    GetDocDefNameByExtName(L"dxf", name);
    EXPECT_EQ(textOf(name), L"/srv/plans/Plan.dxf");
    // The extension may come with or without its dot: "dxf" and ".dwt" both give a name with
    // exactly one dot.
    GetDocDefNameByExtName(L".dwt", name);
    EXPECT_EQ(textOf(name), L"/srv/plans/Plan.dwt");
    // A path alone does not make the drawing named. The answer changes only when the document's
    // own flag does.
    EXPECT_FALSE(isCurDocNamed());
    doc->named = true;
    EXPECT_TRUE(isCurDocNamed());
    EXPECT_TRUE(isDocNamed(doc->GetKtApDocument()));
}

// Host services whose internal services count the commands reported cancelled.
class CancelCountingHost : public PvDataContextTestHost
{
public:
    class Internal : public TavoImpInternalServices
    {
    public:
        void pvedCommandCancelled() override { ++cancelled; }

        int cancelled = 0;
    };

    // Hands out a member, so the pointer is valid only as long as this host lives.
    TavoInternalServices *tavoInternalServices() override { return &internal; }

    Internal internal;
};

TEST(TavoFileSelectContext, TheDialogHandsBackTheChoiceOrEmptiesTheNameWhenCancelled)
{
    CancelCountingHost host;
    KtDbHostApplicationServices *formerHost = s_pServices;
    (void)ktdbSetHostApplicationServices(&host);
    PvFileDialogAnswer dialog;
    KtString name(L"/srv/plans/old.dwg");
    int format = 0;
    bool readOnly = true;

    // Chosen: the name, the filter left selected and the read-only choice come back.
    dialog.files << QStringLiteral("/srv/plans/new.dxf");
    dialog.nameFilter = QStringLiteral("DXF (*.dxf)");
    EXPECT_EQ(toGetFielNameByFileDialog(0x40242, L"Open", L"/srv", L"old.dwg", L"dwg;dxf", name,
                                        &format, &readOnly, L"Drawing (*.dwg)|DXF (*.dxf)", nullptr,
                                        L"Open"),
              0);
    EXPECT_EQ(textOf(name), L"/srv/plans/new.dxf");
    // The format is the zero-based position of the chosen filter: "DXF (*.dxf)" is the second
    // entry of the list, hence 1.
    EXPECT_EQ(format, 1);
    EXPECT_FALSE(readOnly) << "the dialog offers no read-only choice";
    EXPECT_EQ(host.internal.cancelled, 0);

    // Cancelled: the name is emptied, the rest kept, and the command is reported cancelled.
    dialog.files.clear();
    // Values that the first call did not leave behind, so that an untouched output can be told
    // from a rewritten one.
    format = 3;
    readOnly = true;
    EXPECT_EQ(toGetFielNameByFileDialog(0x40242, L"Open", L"/srv", L"old.dwg", L"dwg", name,
                                        &format, &readOnly, L"", nullptr, L"Open"),
              kFileReqCancelled);
    EXPECT_EQ(textOf(name), L"");
    EXPECT_EQ(format, 3);
    EXPECT_TRUE(readOnly);
    EXPECT_EQ(host.internal.cancelled, 1);
    EXPECT_EQ(dialog.shown, 2);
    (void)ktdbSetHostApplicationServices(formerHost);
}

TEST(TavoFileSelectContext, ThereIsNoSearchNoInternetFileAndNoOwnerWindow)
{
    // The search reports failure without touching its output, so a caller keeps the text it had.
    KtString full(L"kept");
    EXPECT_FALSE(findAccurateFullFile(L"plan.dwg", full));
    EXPECT_EQ(textOf(full), L"kept");
    EXPECT_FALSE(isInternetFile(L"http://host/plan.dwg"));
    EXPECT_EQ(getOwnerWndByFileDlgFlg(0x50705), nullptr);
}

} // namespace
