// The questions that commands and file helpers ask through short-lived requesters, typed on the
// command line of the harness's document: SETVAR, UNDO, the DXF options and the busy-document
// question.
#include "KtApDocImpManager.h"
#include "KtCmdAliasManager.h"
#include "PvInputHarness.h"
#include "PvSysvarAccess.h"
#include "PvUndoBuildInCommand.h"
#include "TavoAcquireInput.h"
#include "TavoActiveDocument.h"
#include "TavoDocData.h"
#include "TavoFDEUserInteraction.h"
#include "TavoFiberDataExchangeContext.h"
#include "TavoFileSelectContext.h"
#include "TavoRtCodes.h"
#include "TavoSaveFileHelper.h"
#include "TavoSelectFileUtility.h"
#include "TavoSysvarUtility.h"
#include "TavoUndoController.h"
#include "TavoUserPreference.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "COrelGlobalVariablesInternal.h"

namespace {

// Each test here relies on start() running a lambda that stays unfinished while its question is
// open, so a test can read the prompt, type an answer and then look at the result. The lambdas
// capture the test's locals by reference, so those locals have to live until finished() is true.
class TavoInputCallers : public PvInputHarness
{
protected:
    void SetUp() override
    {
        // The base sets up first and, in TearDown, cleans up last, so the maker is swapped only
        // while the harness is up.
        PvInputHarness::SetUp();
        // No test requester is installed: the callers get the document's own.
        m_formerMaker = TavoAcquireInput::setMaker(nullptr);
    }

    // The maker is a static setting that outlives the fixture. Without putting it back, later
    // tests would run with none installed.
    void TearDown() override
    {
        (void)TavoAcquireInput::setMaker(m_formerMaker);
        PvInputHarness::TearDown();
    }

    // A substring test, because the command line may hold other text around the wanted part.
    bool shows(const std::wstring &shown, const std::wstring &text)
    {
        return shown.find(text) != std::wstring::npos;
    }

private:
    TavoAcquireInput::Maker m_formerMaker = nullptr;
};

} // namespace

TEST_F(TavoInputCallers, ShortLivedRequestersBelongToTheActiveDocument)
{
    // The new requester shares the harness's document context and dispatcher but must be an object
    // of its own: the unique_ptr deletes it, which would be wrong for the harness's requester.
    std::unique_ptr<TavoAcquireInput> made(TavoAcquireInput::create());
    ASSERT_NE(made.get(), nullptr);
    EXPECT_EQ(made->docContext(), context);
    EXPECT_EQ(made->userInteraction(), dispatcher());
    EXPECT_NE(made.get(), requester());
}

TEST_F(TavoInputCallers, SetvarTakesTheTypedValue)
{
    // ANGDIR must start at 0, since both the prompt's <0> and the change to 1 depend on it.
    short angdir = -1;
    ASSERT_TRUE(tavoGetShortSysvar(L"ANGDIR", angdir));
    ASSERT_EQ(angdir, 0);
    int rc = -1;
    start([&] { rc = TavoSysvarUtility::setSysvarCmd(L"ANGDIR"); });
    ASSERT_FALSE(finished());
    type(L"1");
    enter();
    ASSERT_TRUE(finished());
    EXPECT_EQ(rc, 0);
    ASSERT_TRUE(tavoGetShortSysvar(L"ANGDIR", angdir));
    EXPECT_EQ(angdir, 1);
    // The old value 0 appears although ANGDIR is 1 by now, because the prompt was printed before
    // the answer was typed.
    EXPECT_TRUE(shows(takeCommandLine(), L"Enter ANGDIR's new value  <0>: "));

    // A value out of the variable's range is refused on the command line and asked again.
    start([&] { rc = TavoSysvarUtility::setSysvarCmd(L"ANGDIR"); });
    // 7 leaves the call unfinished. The 0 that follows ends it and also brings ANGDIR back to its
    // starting value.
    type(L"7\r");
    ASSERT_FALSE(finished());
    type(L"0\r");
    ASSERT_TRUE(finished());
    ASSERT_TRUE(tavoGetShortSysvar(L"ANGDIR", angdir));
    EXPECT_EQ(angdir, 0);
}

TEST_F(TavoInputCallers, UndoTakesATypedKeyword)
{
    TavoUndoController *undo = curDocUndoController();
    ASSERT_NE(undo, nullptr);
    // The enabled bit has to be set beforehand, otherwise finding it clear at the end would prove
    // nothing.
    ASSERT_NE(undo->undoControlBits() & TavoUndoController::kUndoEnabled, 0u);
    PvUndoBuildInCommand command;
    int rc = 0;
    // UNDO, its option Control, then None: undo is switched off.
    start([&] { rc = command.execute(nullptr); });
    // One lower-case letter is enough to choose Control. The next prompt, with its own keyword
    // list, shows that the first answer was taken and a second question is open.
    type(L"c\r");
    ASSERT_FALSE(finished());
    EXPECT_TRUE(shows(takeCommandLine(), L"[All/None/One/Combine] <All>: "));
    type(L"N\r");
    ASSERT_TRUE(finished());
    EXPECT_EQ(rc, RTNORM);
    // Just the enabled bit is compared, so the test does not depend on the other control bits.
    EXPECT_EQ(undo->undoControlBits() & TavoUndoController::kUndoEnabled, 0u);
}

TEST_F(TavoInputCallers, DxfOptionsTakeAVersionKeyword)
{
    data->_dxfOutFlags = 0x1; // binary, which the answer by number turns off
    // The format given here is the one offered as the default <2013> in the version question.
    TavoSaveDxfFmtUtil options(KtAp::k2013Dxf);
    bool answered = false;
    start([&] { answered = options.selectDxfSaveFmt(); });
    type(L"V\r");
    ASSERT_FALSE(finished());
    // Taking the command line also empties it, so the text is kept for the two checks that follow.
    const std::wstring asked = takeCommandLine();
    EXPECT_TRUE(shows(asked, L"Settings of current DXF"));
    EXPECT_TRUE(shows(asked, L"Enter a version [R12/2000/2004/2007/2010/2013] <2013>: "));
    // Not a version: asked again; then R12, and back at the precision question Enter.
    type(L"R13\r");
    ASSERT_FALSE(finished());
    type(L"r12\r");
    ASSERT_FALSE(finished());
    EXPECT_TRUE(shows(takeCommandLine(), L"decimal digits of accuracy"));
    // Enter at the precision question accepts the settings and ends the call with true.
    enter();
    ASSERT_TRUE(finished());
    EXPECT_TRUE(answered);
    // The choice must arrive in two places: the helper's own format and the output fields of the
    // document's data, which the next checks read.
    EXPECT_EQ(options.format(), KtAp::kR12Dxf);
    EXPECT_EQ(data->_dxfOutVersion, 16);
    EXPECT_EQ(data->_dxfOutMaintenance, 126);
    EXPECT_EQ(data->_dxfOutPrecision, 16);
    EXPECT_EQ(data->_dxfOutFlags & 0x1, 0);
}

TEST_F(TavoInputCallers, BusyDocumentQuestionIsAskedOnTheCommandLine)
{
    KtApDocImpManager *manager = getKtApDocImpManager();
    ASSERT_NE(manager, nullptr);

    // One row per answer: a name for the failure trace, the typed text and the result expected
    // from the call.
    struct Case
    {
        const char *name;
        const wchar_t *typed;
        bool retry;
    };

    // The letter r is enough for Retry. CANCEL is accepted although the prompt's brackets offer
    // only Retry, and gives the same false as Enter.
    const Case cases[] = {{"Retry", L"r\r", true},
                          {"Enter is Cancel", L"\r", false},
                          {"Cancel", L"CANCEL\r", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as the opposite of the expected result, so a call that never assigned it would
        // fail the check.
        bool retry = !c.retry;
        start([&] { retry = manager->askUserToHandleLock(L"/d/plan.dwg"); });
        ASSERT_FALSE(finished());
        const std::wstring asked = takeCommandLine();
        EXPECT_TRUE(shows(asked, L"Document \"/d/plan.dwg\" is executing a command. "));
        EXPECT_TRUE(shows(asked, L"Press Enter to cancel or [Retry]: "));
        type(c.typed);
        ASSERT_TRUE(finished());
        EXPECT_EQ(retry, c.retry);
    }
}

TEST_F(TavoInputCallers, TypedFileNameIsAskedWithItsDefault)
{
    TavoFileSelectContext request;
    request.setFileDialogFlag(0x10); // the command line only
    request.setExtNameLst(L"dwg");
    request.setCmdLinPrompt(L"Enter name of drawing");
    request.setDefFileName(L"/d/old.dwg");
    TavoSelectFileUtility utility;
    // The utility works on the caller's request through this pointer: it takes the prompt and
    // default from there and leaves the chosen name there, so the request must outlive the calls.
    utility.setFileContext(&request);
    int rc = 0;
    start([&] { rc = utility.selectFileName(); });
    ASSERT_FALSE(finished());
    // The prompt is put together from the request: its text, then the default name in angle
    // brackets, then a colon.
    EXPECT_EQ(lastPrompt(), L"Enter name of drawing </d/old.dwg>:");
    type(L"/d/plan\r");
    ASSERT_TRUE(finished());
    EXPECT_EQ(rc, RTNORM);
    // The name was typed without an extension, and the dwg of the request's list was added:
    // /d/plan becomes /d/plan.dwg.
    EXPECT_STREQ(request.selectedFileName().kwszPtr(), L"/d/plan.dwg");

    // Enter takes the default.
    start([&] { rc = utility.selectFileName(); });
    enter();
    ASSERT_TRUE(finished());
    // RTNONE tells Enter apart from a typed name, yet the selected name is filled in. It is the
    // request's default, not /d/plan.dwg from the call before.
    EXPECT_EQ(rc, RTNONE);
    EXPECT_STREQ(request.selectedFileName().kwszPtr(), L"/d/old.dwg");
}

TEST_F(TavoInputCallers, ExchangeRepromptsAndHandsOverThePickPoint)
{
    auto *interaction = dynamic_cast<TavoFDEUserInteraction *>(dispatcher());
    ASSERT_NE(interaction, nullptr);
    TavoFiberDataExchangeInput *exchange = interaction->fdeInput();
    ASSERT_NE(exchange, nullptr);

    // Taking the command line clears the shown prompt, so its return after repromptUser() can only
    // come from the text the dispatcher remembers.
    dispatcher()->prompt(L"Specify next point: ");
    (void)takeCommandLine();
    ASSERT_EQ(prompt(), L"");
    exchange->repromptUser();
    EXPECT_EQ(prompt(), L"Specify next point: ");
    exchange->showCommandPrompt();
    EXPECT_EQ(lastPrompt(), TavoCmdLine::constLine(TavoCmdLine::kCommandLine)->GetText());
    EXPECT_NE(prompt(), L"Specify next point: ");

    const double picked[3] = {1.0, 2.0, 3.0};
    exchange->setLastPoint(picked);
    EXPECT_EQ(dispatcher()->point(), KtGePoint3d(1.0, 2.0, 3.0));
    // A null point is ignored: the last point stays at (1, 2, 3).
    exchange->setLastPoint(nullptr);
    EXPECT_EQ(dispatcher()->point(), KtGePoint3d(1.0, 2.0, 3.0));
}

TEST_F(TavoInputCallers, AliasAnswerIsReadAsTypedText)
{
    KtCmdAliasManager *aliases = ktCmdAliasManagerPtr();
    ASSERT_NE(aliases, nullptr);

    struct Case
    {
        const char *name;
        const wchar_t *typed;
        int rc;
        const wchar_t *answer;
    };

    // Names are checked as symbol names, which upper-cases them.
    const Case cases[] = {{"a name", L"Door1\r", RTNORM, L"DOOR1"},
                          {"quotes are taken off", L"\"Door\"\r", RTNORM, L"DOOR"},
                          {"Enter", L"\r", RTNONE, L""},
                          {"Escape", L"\x1b", RTCAN, L""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtString answer;
        int rc = 0;
        // This call is handed the harness's requester, where the other callers make their own.
        start([&] { rc = aliases->aliasSymbolString(requester(), false, false, answer); });
        ASSERT_FALSE(finished());
        // The Escape row has no line break after it: the key alone ends the question.
        type(c.typed);
        ASSERT_TRUE(finished());
        EXPECT_EQ(rc, c.rc);
        // The answer is compared for RTNORM only, so the empty strings in the Enter and Escape
        // rows are placeholders.
        if (c.rc == RTNORM)
            EXPECT_STREQ(answer.kwszPtr(), c.answer);
    }
}

namespace {

// SAVEAS that stops where the file would be written.
class TavoInputCallersSaveAs : public TavoSaveAsFileHelper
{
public:
    // Returning true makes doSaveFile() take the file as written, while the one on disk stays
    // untouched.
    bool beginSaveFile() override
    {
        ++writes;
        return true;
    }

    int writes = 0;
};

} // namespace

TEST_F(TavoInputCallers, SaveAsAsksFormatNameAndWhetherToReplace)
{
    // mkdtemp() replaces the X's in place, so the pattern has to be a writable array.
    char pattern[] = "/tmp/pvcallersXXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    // The temporary stream closes at the end of this statement, so the file exists before SAVEAS
    // looks for it.
    std::ofstream(folder + "/a.dwg") << "old";
    const std::wstring target = std::wstring(folder.begin(), folder.end()) + L"/a.dwg";
    const short formerFileDia = g_tavoUserPreference.FILEDIA;
    g_tavoUserPreference.FILEDIA = 0; // every question on the command line

    // Nothing is really written, so the file is still there in the second round and the replace
    // question comes up again.
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace);
        TavoInputCallersSaveAs helper;
        bool saved = !replace;
        start([&] { saved = helper.doSaveFile(); });
        ASSERT_FALSE(finished());
        // The format question is printed through the host, as the flat printing is.
        EXPECT_TRUE(shows(drawing.host().printed, L"Enter a file format [R14/2000/2004/2007"));
        // The host's text adds up, so it is cleared to make the next round's check depend on its
        // own question.
        drawing.host().printed.clear();
        type(L"2010\r");
        ASSERT_FALSE(finished());
        // The drawing has no name: nothing is offered.
        EXPECT_EQ(lastPrompt(), L"Save Drawing As:");
        type(target + L"\r");
        ASSERT_FALSE(finished());
        EXPECT_EQ(lastPrompt(), L"A drawing with this name already exists.\nWhether to replace it"
                                L" <No>: ");
        type(replace ? L"y\r" : L"\r");
        ASSERT_TRUE(finished());
        EXPECT_EQ(saved, replace);
        // Enter takes the default No: the save returns false and the write step is never reached.
        // With y it is reached exactly once.
        EXPECT_EQ(helper.writes, replace ? 1 : 0);
        // The format chosen first is kept even when replacing is refused.
        EXPECT_EQ(helper.saveFormat(), KtAp::k2010Dwg);
    }
    g_tavoUserPreference.FILEDIA = formerFileDia;
    // The file goes first, because rmdir() removes only an empty folder.
    std::remove((folder + "/a.dwg").c_str());
    ::rmdir(folder.c_str());
}

TEST_F(TavoInputCallers, InterfaceLayerSeesTheShiftOfTheLastPointerEvent)
{
    COrelGlobalVariablesInternal globals;
    // The second round, without modifiers, shows that the state is cleared again and not just set.
    for (const std::uint16_t modifiers : {std::uint16_t(0x3), std::uint16_t(0)}) {
        SCOPED_TRACE(modifiers);
        start([&] {
            TavoCoreUserInteractionCtx request(context);
            request.setRTFlag(TavoCoreUserInteractionCtx::kRTMotionEnds);
            (void)dispatcher()->getCoreInput(&request);
        });
        // The request carries kRTMotionEnds, so a pointer move alone finishes it, without a click
        // or a key.
        move(30, 40, modifiers);
        ASSERT_TRUE(finished());
        EXPECT_EQ(globals.isShiftDown(), modifiers != 0);
    }
}

TEST_F(TavoInputCallers, PrintedMessagesKeepTheirAccentedLetters)
{
    // A message shown on the edit line ends with its line break in the history.
    dispatcher()->displayText(L"Größe ändern\n", -1);
    EXPECT_EQ(takeCommandLine(), L"Größe ändern\n");
    dispatcher()->printF(L"%ls", L"Größe ändern\n");
    // printF() adds a line break of its own after the one in the text, which displayText() above
    // did not.
    EXPECT_EQ(takeCommandLine(), L"Größe ändern\n\n");
    dispatcher()->badInput(true, L"Ungültige Größe");
    EXPECT_EQ(history(), L"Ungültige Größe\n");
    // Control characters stay out, as typed ones do.
    (void)takeCommandLine();
    // The literal is split because a hex escape takes every hex digit after it: written together,
    // \x7f and b would be read as one character.
    dispatcher()->displayText(L"a\x85\x7f"
                              L"b\n",
                              -1);
    EXPECT_EQ(takeCommandLine(), L"ab\n");
}
