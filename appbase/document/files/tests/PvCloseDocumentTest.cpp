#include "PvCloseDocument.h"

#include "KtDbHostApplicationServices.h"
#include "KtRxModuleGlobal.h"
#include "PvMorvaResource.h"
#include "PvSysvarAccess.h"
#include "PvTestActiveDocument.h"
#include "PvTestDocShell.h"
#include "TavoBuildInCommandApp.h"
#include "TavoPostMessage.h"
#include "TavoUserInteraction.h"
#include "TavoUserPreference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "CKtUiPathname.h"
#include "QPvMessageCenter.h"

namespace {

// What the message boxes were asked and what the next ones answer.
struct BoxScript
{
    std::vector<std::wstring> texts;
    std::vector<unsigned> styles;
    int answer = IDCANCEL;

    static BoxScript &current()
    {
        static BoxScript script;
        return script;
    }

    static int answerBox(LPCWSTR text, UINT style)
    {
        current().texts.emplace_back(text ? text : L"");
        current().styles.push_back(style);
        return current().answer;
    }
};

// The saves saveCurrentDoc asked for: true for QSAVE of a named drawing, false for SAVE.
struct SaveScript
{
    std::vector<bool> runs;
    bool saves = true;

    static SaveScript &current()
    {
        static SaveScript script;
        return script;
    }

    static bool run(bool named)
    {
        current().runs.push_back(named);
        return current().saves;
    }
};

// A document whose name and named state a test sets.
class CloseTestDoc : public PvTestDwgDoc
{
public:
    bool IsNamedDrawing() const override { return named; }

    bool named = false;
};

// The shell with the posted window messages written down and a single-document switch.
class CloseTestShell : public PvTestAppShell
{
public:
    struct Post
    {
        unsigned message;
        std::uintptr_t wParam;
        std::intptr_t lParam;
    };

    bool PostMainWndMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override
    {
        posts.push_back({message, wParam, lParam});
        return true;
    }

    int GetTavoSDIMode() const override { return sdi; }

    CloseTestDoc *addNamedDocument(const wchar_t *path)
    {
        docTemplate.docs.push_back(std::make_unique<CloseTestDoc>());
        auto *doc = static_cast<CloseTestDoc *>(docTemplate.docs.back().get());
        mdiDocument = doc;
        if (path) {
            doc->documentName = std::make_unique<CKtUiPathname>();
            EXPECT_EQ(doc->documentName->Parse(path), kPathOk);
        }
        return doc;
    }

    std::vector<Post> posts;
    int sdi = 0;
};

class PvCloseDocumentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BoxScript::current() = BoxScript();
        SaveScript::current() = SaveScript();
        m_formerBox = PvSetMessageBoxAnswerHook(&BoxScript::answerBox);
        m_formerSave = pvSetCloseSaveRunner(&SaveScript::run);
        m_savedPrefix.AssignCopy(g_CurrentDirPrefix);
        ASSERT_EQ(g_CurrentDirPrefix.ParseRelative(L"/srv/plans/", nullptr), kPathOk);
    }

    void TearDown() override
    {
        (void)PvSetMessageBoxAnswerHook(m_formerBox);
        (void)pvSetCloseSaveRunner(m_formerSave);
        g_CurrentDirPrefix.AssignCopy(m_savedPrefix);
    }

    static std::wstring question(const wchar_t *name)
    {
        KtString text;
        text.format(pvGetMorvaResourceString(1241).kwszPtr(), name);
        return text.kwszPtr();
    }

    CloseTestShell shell;

private:
    PvMessageBoxAnswerHook m_formerBox = nullptr;
    PvCloseSaveRunner m_formerSave = nullptr;
    CKtUiPathname m_savedPrefix;
};

TEST_F(PvCloseDocumentTest, ClosingAModifiedDrawingAsksAndHandsOnTheAnswer)
{
    shell.addNamedDocument(L"Drawing1.dwg");

    struct Case
    {
        int box;
        int answer;
    };

    // Only a clear Yes or No lets the drawing go; anything else keeps it open.
    const Case cases[] = {{IDYES, 6}, {IDNO, 7}, {IDCANCEL, 2}, {IDABORT, 2}, {IDOK, 2}};
    for (const Case &c : cases) {
        BoxScript::current().answer = c.box;
        int answer = 7; // what the shell starts with
        getSaveDocFlag(answer);
        EXPECT_EQ(answer, c.answer) << c.box;
    }
    ASSERT_EQ(BoxScript::current().texts.size(), 5u);
    EXPECT_EQ(BoxScript::current().texts[0], L"Do you want to save changes to Drawing1.dwg?");
    EXPECT_EQ(BoxScript::current().styles[0], 0x40003u);
}

TEST_F(PvCloseDocumentTest, TheQuestionNamesTheDrawingsBaseName)
{
    shell.addNamedDocument(L"C:\\work\\Plan 2.dwg");
    EXPECT_EQ(askIfSaveModifiedDoc(), IDCANCEL);
    shell.addNamedDocument(nullptr); // a drawing without a name
    (void)askIfSaveModifiedDoc();
    (void)messageBoxAskIfSaveModifiedDoc(L"");
    (void)messageBoxAskIfSaveModifiedDoc(nullptr);
    const std::vector<std::wstring> expected = {question(L"Plan 2.dwg"), question(L"Drawing.dwg"),
                                                question(L"Drawing.dwg"), question(L"Drawing.dwg")};
    EXPECT_EQ(BoxScript::current().texts, expected);
}

TEST_F(PvCloseDocumentTest, SavingAClosingDrawingPicksQSaveOrSaveAndReportsFailure)
{
    CloseTestDoc *doc = shell.addNamedDocument(L"/srv/plans/plan.dwg");
    int result = 6;
    saveCurrentDoc(result);
    EXPECT_EQ(result, 6) << "a saved drawing closes";
    doc->named = true;
    SaveScript::current().saves = false;
    saveCurrentDoc(result);
    EXPECT_EQ(result, 2) << "a failed or cancelled save keeps the drawing open";
    EXPECT_EQ(SaveScript::current().runs, (std::vector<bool>{false, true}));
}

// The active document's interaction, with the default prompts it was asked to show again.
class PromptingActiveDocument : public PvTestActiveDocument
{
public:
    class Interaction : public TavoUserInteraction
    {
    public:
        void prompt(const wchar_t *text) override
        {
            prompts.push_back(reinterpret_cast<std::uintptr_t>(text));
        }

        std::vector<std::uintptr_t> prompts;
    };

    TavoUserInteraction *userInteraction() override { return &interaction; }

    Interaction interaction;
};

TEST_F(PvCloseDocumentTest, ACommandLineSaveThatLeavesChangesShowsTheCommandPromptAgain)
{
    ASSERT_TRUE(InitializeTavoSysVars());
    const short savedFileDia = g_tavoUserPreference.FILEDIA;
    shell.addNamedDocument(L"/srv/plans/plan.dwg");
    PromptingActiveDocument active;

    struct Case
    {
        std::int32_t dbmod;
        short fileDia;
        bool saves;
        bool prompted;
    };

    const Case cases[] = {
            {1, 0, false, true}, // cancelled on the command line: still modified
            {5, 0, true, true},  // saved, yet something is still marked as changed
            {0, 0, true, false}, // saved and clean
            {1, 1, false, false} // the dialog asked: no command-line prompts to repair
    };
    for (const Case &c : cases) {
        active.interaction.prompts.clear();
        active.data._dbmod = c.dbmod;
        g_tavoUserPreference.FILEDIA = c.fileDia;
        SaveScript::current().saves = c.saves;
        int result = 6;
        saveCurrentDoc(result);
        EXPECT_EQ(result, c.saves ? 6 : 2);
        EXPECT_EQ(active.interaction.prompts,
                  c.prompted ? std::vector<std::uintptr_t>{1} : std::vector<std::uintptr_t>{})
                << c.dbmod << " " << c.fileDia;
    }
    g_tavoUserPreference.FILEDIA = savedFileDia;
    UninitializeTavoSysVars();
}

TEST_F(PvCloseDocumentTest, CloseAndCloseAllPostTheirCommandsToTheMainWindow)
{
    CloseTestDoc *doc = shell.addNamedDocument(L"plan.dwg");
    PvCloseCommandFactory close;
    PvCloseAllCommandFactory closeAll;
    ITavoBuildInCommand *command = close.create();
    EXPECT_EQ(command->execute(nullptr), 0);
    close.release(command);
    ASSERT_NE(doc->input(), nullptr);
    EXPECT_EQ(doc->input()->closeRequests, 1) << "CLOSE tells the drawing's input object";
    command = closeAll.create();
    EXPECT_EQ(command->execute(nullptr), 0);
    closeAll.release(command);
    ASSERT_EQ(shell.posts.size(), 2u);
    EXPECT_EQ(shell.posts[0].message, 273u);
    EXPECT_EQ(shell.posts[0].wParam, 10734u);
    EXPECT_EQ(shell.posts[0].lParam, 0);
    EXPECT_EQ(shell.posts[1].message, 273u);
    EXPECT_EQ(shell.posts[1].wParam, 10751u);
    EXPECT_EQ(shell.posts[1].lParam, 0);

    // Posting with kind 1 is the close command whatever message is given.
    EXPECT_NE(tavoPostMessageToWnd(kPostCloseDrawing, 16, 5, 9), nullptr);
    EXPECT_NE(tavoPostMessageToWnd(kPostGivenMessage, 16, 5, 9), nullptr);
    ASSERT_EQ(shell.posts.size(), 4u);
    EXPECT_EQ(shell.posts[2].message, 273u);
    EXPECT_EQ(shell.posts[2].wParam, 10734u);
    EXPECT_EQ(shell.posts[2].lParam, 9);
    EXPECT_EQ(shell.posts[3].message, 16u);
    EXPECT_EQ(shell.posts[3].wParam, 5u);
}

// Host services that keep what is shown on the command line.
class PrintingHost : public KtDbHostApplicationServices
{
public:
    Tavo::ErrorStatus findFile(wchar_t *, int, const wchar_t *, KtDbDatabase *,
                               FindFileHint) override
    {
        return Tavo::eFileNotFound;
    }

    Tavo::ErrorStatus displayString(const wchar_t *text, int length) override
    {
        shown.append(text, std::size_t(length));
        return Tavo::eOk;
    }

    std::wstring shown;
};

TEST_F(PvCloseDocumentTest, NothingIsPostedInSingleDocumentModeOrWithoutAMainWindow)
{
    shell.addNamedDocument(L"plan.dwg");
    PvCloseAllCommandFactory closeAll;
    ITavoBuildInCommand *command = closeAll.create();
    shell.sdi = 1;
    PrintingHost host;
    KtDbHostApplicationServices *formerHost = s_pServices;
    (void)ktdbSetHostApplicationServices(&host);
    EXPECT_EQ(command->execute(nullptr), 0);
    (void)ktdbSetHostApplicationServices(formerHost);
    EXPECT_TRUE(shell.posts.empty());
    EXPECT_EQ(host.shown, L"This command cannot be run in single-document mode.");

    shell.sdi = 0;
    shell.withMainFrame = false;
    EXPECT_EQ(command->execute(nullptr), 0);
    closeAll.release(command);
    PvCloseCommandFactory close;
    command = close.create();
    EXPECT_EQ(command->execute(nullptr), 0);
    close.release(command);
    EXPECT_EQ(tavoPostMessageToWnd(kPostCloseDrawing, 0, 0, 0), nullptr);
    EXPECT_TRUE(shell.posts.empty());
}

// Host services that report a remote file and hand back its local name.
class RemoteFileHost : public KtDbHostApplicationServices
{
public:
    Tavo::ErrorStatus findFile(wchar_t *, int, const wchar_t *, KtDbDatabase *,
                               FindFileHint) override
    {
        return Tavo::eFileNotFound;
    }

    bool isRemoteFile(const wchar_t *, wchar_t *url) const override
    {
        // The host's buffer holds 2048 characters.
        std::wmemcpy(url, local.c_str(), std::min<std::size_t>(local.size() + 1, 2048));
        return true;
    }

    std::wstring local;
};

TEST_F(PvCloseDocumentTest, ARemoteDrawingIsAskedForByItsLocalNameWhenThatFits)
{
    shell.addNamedDocument(L"/srv/cache/x123.dwg");
    RemoteFileHost host;
    KtDbHostApplicationServices *former = s_pServices;
    (void)ktdbSetHostApplicationServices(&host);
    host.local = L"Site plan.dwg";
    (void)askIfSaveModifiedDoc();
    // A name that fills the whole buffer has no room for its end: it would be shown cut.
    host.local = std::wstring(2048, L'n');
    (void)askIfSaveModifiedDoc();
    (void)ktdbSetHostApplicationServices(former);
    const std::vector<std::wstring> expected = {question(L"Site plan.dwg"), question(L"x123.dwg")};
    EXPECT_EQ(BoxScript::current().texts, expected);
}

} // namespace
