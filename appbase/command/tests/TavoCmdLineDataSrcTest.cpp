/*
 * Exercises the command line data source through GoogleTest: the edit line with its prompt and
 * user text, the history, the recent command list, and the presenters that redraw it. Text enters
 * through the Editor calls, Escape or Enter moves it into the history, and the tests read it back
 * from there. Fixture tests share one pattern: the constant lines are loaded before the body and
 * unloaded after it, while the data source member outlives both steps. Command events reach the
 * recent list through a watcher that needs a document context. The closing tests cover the text
 * line and input editor classes directly and replay the stored fuzz seeds.
 */
#include "TavoCmdLineDataSrc.h"

#include "KtDbPredefinedClasses.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvDataTestFakes.h"
#include "TavoCmdLineFuzzDriver.h"
#include "TavoDocDataContext.h"
#include "TavoInputEditor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// Packs a small number into a pointer value instead of pointing at text. The result is no address,
// so hand it only to a call that recognises such numbers; 1 stands for the "Command: " prompt in
// the tests below.
const wchar_t *cmdLinePrompt(int which)
{
    return reinterpret_cast<const wchar_t *>(static_cast<std::uintptr_t>(which));
}

// Records what the data source tells it.
class PvRecordingPresenter : public TavoCmdLinePresenterBase
{
public:
    // The vector's size tells how many redraws happened, and each element tells whether that
    // redraw was a full one.
    void UpdateDisplay(bool full) override { updates.push_back(full); }

    void BindDataSource(TavoCmdLineDataSrc *source) override { bound = source; }

    void OnDataSourceDestroyed(TavoCmdLineDataSrc *source) override { destroyed = source; }

    void OnCommitKeyboardInput() override { ++commits; }

    std::vector<bool> updates;
    TavoCmdLineDataSrc *bound = nullptr;
    // Compare this with null only: once the data source has gone, the stored pointer dangles and
    // must not be followed.
    TavoCmdLineDataSrc *destroyed = nullptr;
    int commits = 0;
};

// Starts the runtime classes before the data source registers its watcher's class.
struct PvCmdLineRuntime
{
    PvCmdLineRuntime()
    {
        // GoogleTest builds a new fixture for each test in the same process, so the runtime system
        // is started just when no instance exists yet.
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
    }
};

class TavoCmdLineDataSrcTest : public ::testing::Test
{
protected:
    // Runs after the fixture's members are built, so the data source already exists when the
    // constant lines are loaded. A failed load skips the test body, which would otherwise read
    // lines that are not there.
    void SetUp() override { ASSERT_TRUE(TavoCmdLine::LoadConstCmdLine()); }

    void TearDown() override { TavoCmdLine::UnloadConstCmdLine(); }

    std::wstring historyText(int index, bool nonEmptyOnly = false) const
    {
        const TavoCmdLine *line = source.GetSingalLineAt(index, nonEmptyOnly);
        return line ? line->GetText() : L"<none>";
    }

    // Must stay declared before source: members are built in declaration order, and the data
    // source needs the runtime classes in its constructor.
    PvCmdLineRuntime runtime;
    TavoCmdLineDataSrc source;
};

} // namespace

TEST_F(TavoCmdLineDataSrcTest, TheConstantLinesComeFromTheStringModule)
{
    EXPECT_STREQ(TavoCmdLine::constLine(0)->GetText(), L"");
    EXPECT_STREQ(TavoCmdLine::constLine(1)->GetText(), L"Command: ");
    EXPECT_STREQ(TavoCmdLine::constLine(2)->GetText(), L"Command: *cancel*");
    // Constant lines are never freed by a release.
    TavoCmdLine::ReleaseCmdLine(TavoCmdLine::constLine(1));
    EXPECT_STREQ(TavoCmdLine::constLine(1)->GetText(), L"Command: ");
}

TEST_F(TavoCmdLineDataSrcTest, EscapeOnAnEmptyCommandPromptAddsTheCancelLine)
{
    source.EditorPrompt(cmdLinePrompt(1));
    EXPECT_STREQ(source.EditorLine()->GetPrompText(), L"Command: ");
    EXPECT_STREQ(source.GetLastPrompt(), L"Command: ");
    const int before = source.NumberOfHistoryLines(false);

    EXPECT_GT(source.EditorAddChar(27), 0);

    ASSERT_EQ(source.NumberOfHistoryLines(false), before + 1);
    const TavoCmdLine *line = source.GetSingalLineAt(before, false);
    // Compares addresses, not text: the history holds the shared constant line itself, so whatever
    // clears the history must not delete it.
    EXPECT_EQ(line, TavoCmdLine::constLine(2));
    EXPECT_STREQ(line->GetText(), L"Command: *cancel*");
    EXPECT_STREQ(source.EditorLine()->GetPrompText(), L"");
}

TEST_F(TavoCmdLineDataSrcTest, EscapeAfterTypedTextAddsTheTextWithTheCancelSuffix)
{
    source.EditorPrompt(cmdLinePrompt(1));
    source.EditorAddString(L"LIN");
    source.EditorAddChar(27);
    // The line joins three parts: the prompt "Command: ", the typed "LIN" and the suffix
    // "*cancel*". The count minus one is the index of the newest line.
    EXPECT_EQ(historyText(source.NumberOfHistoryLines(false) - 1), L"Command: LIN*cancel*");
    EXPECT_EQ(source.EditorLine()->GetUserTextLength(), 0);
}

TEST_F(TavoCmdLineDataSrcTest, EnterMovesPromptAndTextIntoOneHistoryLine)
{
    PvRecordingPresenter presenter;
    source.AddCommandLinePresenter(&presenter);
    source.EditorPrompt(L"Specify first point: ");
    source.EditorAddString(L"0,0");
    // Prompt and typed text stay in the edit line until Enter, so the history is still empty here.
    EXPECT_EQ(source.NumberOfHistoryLines(false), 0);

    EXPECT_EQ(source.EditorMakeDefault(), 1);

    ASSERT_EQ(source.NumberOfHistoryLines(false), 1);
    EXPECT_EQ(historyText(0), L"Specify first point: 0,0");
    EXPECT_EQ(source.EditorLine()->promptLine(), TavoCmdLine::constLine(0));
    EXPECT_EQ(source.EditorLine()->GetUserTextLength(), 0);
    EXPECT_EQ(presenter.commits, 1);
    // Enter on an empty line under an empty prompt adds the empty line and resets nothing.
    EXPECT_EQ(source.EditorMakeDefault(), 0);
    // The history now holds "Specify first point: 0,0" and an empty line, so it counts two lines
    // in all but one non-empty line.
    EXPECT_EQ(source.NumberOfHistoryLines(false), 2);
    EXPECT_EQ(source.NumberOfHistoryLines(true), 1);
    // The presenter is a local and source is a fixture member that outlives it. Left registered,
    // it would be notified by the data source's destructor after its own end.
    source.RemoveCommandLinePresenter(&presenter);
}

TEST_F(TavoCmdLineDataSrcTest, APromptWithALineFeedKeepsItsLastPartAsThePrompt)
{
    // The part before the line feed goes to the history at once and the rest becomes the prompt,
    // while the last prompt keeps the whole string with its line feed.
    source.EditorPrompt(L"Select objects\nor press Enter: ");
    ASSERT_EQ(source.NumberOfHistoryLines(false), 1);
    EXPECT_EQ(historyText(0), L"Select objects");
    EXPECT_STREQ(source.EditorLine()->GetPrompText(), L"or press Enter: ");
    EXPECT_STREQ(source.GetLastPrompt(), L"Select objects\nor press Enter: ");

    // A new prompt moves the filled edit line into the history first.
    source.EditorAddString(L"ALL");
    // The leading line feed adds no text of its own to the prompt: the old edit line lands at
    // index 1 and "Next: " is what remains to show.
    source.EditorPrompt(L"\nNext: ");
    EXPECT_EQ(historyText(1), L"or press Enter: ALL");
    EXPECT_STREQ(source.EditorLine()->GetPrompText(), L"Next: ");

    // Reprompting shows the last prompt again; a null prompt forgets it.
    source.EditorReprompt();
    EXPECT_STREQ(source.EditorLine()->GetPrompText(), L"Next: ");
    source.EditorPrompt(nullptr);
    EXPECT_EQ(source.GetLastPrompt(), nullptr);
    // Recording changes the last prompt only.
    source.EditorRecordPrompt(L"Kept: ");
    EXPECT_STREQ(source.GetLastPrompt(), L"Kept: ");
    // The edit line still shows "Next: ", so neither the null prompt nor the recording touched
    // what is displayed.
    EXPECT_STREQ(source.EditorLine()->GetPrompText(), L"Next: ");
}

TEST_F(TavoCmdLineDataSrcTest, APromptPieceIsCutToTheEditBuffer)
{
    // The length has to exceed kCapacity - 1, or nothing is cut and the check fails. One place of
    // the buffer is kept for the terminating null.
    const std::wstring longPrompt(3000, L'p');
    source.EditorPrompt(longPrompt.c_str());
    EXPECT_EQ(std::wcslen(source.EditorLine()->GetPrompText()),
              static_cast<size_t>(TavoTextEditorBuffer::kCapacity - 1));
}

TEST_F(TavoCmdLineDataSrcTest, KeysEditTheUserTextAsTheTableSays)
{
    TavoEditorCmdLine *line = source.EditorLine();
    // Printable characters and those from 256 on are inserted; 127 to 254 are rejected.
    EXPECT_EQ(source.EditorAddChar(L'A'), 1);
    EXPECT_EQ(source.EditorAddChar(0x4E2D), 1);
    for (unsigned int c : {1u, 9u, 127u, 200u, 254u})
        EXPECT_EQ(source.EditorAddChar(c), 0) << c;
    EXPECT_EQ(std::wstring(line->GetUserText()), L"A\x4E2D");

    // Backspace at the start and Delete at the end change nothing.
    line->buffer().selStart = line->buffer().selEnd = 0;
    EXPECT_EQ(source.EditorAddChar(8), 0);
    line->buffer().selStart = line->buffer().selEnd = 2;
    // Code 255 means Delete only together with kDeleteKey. The caret is behind both characters, so
    // the key is understood but changes nothing and returns 0, unlike the -1 for an unknown key.
    EXPECT_EQ(source.EditorAddChar(255, TavoEditorCmdLine::kDeleteKey), 0);
    // Character 255 with another key value answers -1.
    EXPECT_EQ(source.EditorAddChar(255, 0x41), -1);

    // A selection is replaced by the next character.
    line->buffer().selStart = 0;
    // The range 0 to 2 covers both characters, so typing Z leaves a text of length 1 with the
    // caret at 1.
    line->buffer().selEnd = 2;
    EXPECT_EQ(source.EditorAddChar(L'Z'), 1);
    EXPECT_EQ(std::wstring(line->GetUserText()), L"Z");
    EXPECT_EQ(line->buffer().selStart, 1);
    EXPECT_EQ(line->buffer().selEnd, 1);

    // Removing the last character or characters only when they match.
    source.EditorAddString(L"XY");
    // The text is "ZXY", whose last character is Y, so asking for X removes nothing.
    source.EditorDeleteLastChar(L'X');
    EXPECT_EQ(std::wstring(line->GetUserText()), L"ZXY");
    source.EditorDeleteLastChar(L'Y');
    EXPECT_EQ(std::wstring(line->GetUserText()), L"ZX");
    source.EditorDeleteLastSubString(0);
    // Three is more than the two characters present, so the call is ignored and does not remove
    // what it can.
    source.EditorDeleteLastSubString(3);
    EXPECT_EQ(std::wstring(line->GetUserText()), L"ZX");
    source.EditorDeleteLastSubString(2);
    EXPECT_EQ(line->GetUserTextLength(), 0);

    // Room for two characters and the terminating null, so "abcd" is cut to "ab" and the returned
    // 2 leaves out the null.
    wchar_t copy[3];
    source.EditorAddString(L"abcd");
    EXPECT_EQ(line->CopyUserText(copy, 3), 2);
    EXPECT_STREQ(copy, L"ab");
}

TEST_F(TavoCmdLineDataSrcTest, AStringWithALengthIsReadNoFurther)
{
    // Neither text ends within its length: only the characters it counts are read.
    const std::unique_ptr<wchar_t[]> typed(new wchar_t[2]{L'a', L'b'});
    source.EditorAddString(typed.get(), 2);
    // 0xE9 is 233, inside the range that EditorAddChar rejects as a key. Displayed strings do not
    // go through that filter, so the character is kept.
    const std::unique_ptr<wchar_t[]> shown(new wchar_t[2]{L'c', wchar_t(0xE9)});
    source.EditorDisplayString(shown.get(), 2);
    EXPECT_EQ(std::wstring(source.EditorLine()->GetUserText()), L"abc\u00E9");
}

TEST_F(TavoCmdLineDataSrcTest, TypingIntoAFullEditLineChangesNothing)
{
    const std::wstring full(TavoTextEditorBuffer::kCapacity - 1, L'x');
    source.EditorAddString(full.c_str());
    ASSERT_EQ(source.EditorLine()->GetUserTextLength(), TavoTextEditorBuffer::kCapacity - 1);
    // The edit line answers 0 when it is full, whereas TavoInputEditor answers 1 in the same
    // situation.
    EXPECT_EQ(source.EditorAddChar(L'y'), 0);
    EXPECT_EQ(source.EditorLine()->GetUserTextLength(), TavoTextEditorBuffer::kCapacity - 1);
    EXPECT_EQ(source.EditorLine()->GetUserText()[TavoTextEditorBuffer::kCapacity - 2], L'x');
}

TEST_F(TavoCmdLineDataSrcTest, PresentersAreUpdatedOncePerBatch)
{
    PvRecordingPresenter presenter;
    source.AddCommandLinePresenter(&presenter);
    source.AddCommandLinePresenter(&presenter);
    // The first registration triggers one full redraw. The second, of the same presenter, is
    // ignored, so there is still a single entry.
    ASSERT_EQ(presenter.updates, std::vector<bool>{true});
    EXPECT_TRUE(source.HasCommandLinePresenter(&presenter));

    source.EditorAddChar(L'a');
    EXPECT_EQ(presenter.updates.size(), 2u);
    source.BeginEdit();
    source.EditorAddString(L"bcd");
    source.HistoryPrompt(L"a line");
    // Both changes since BeginEdit are held back: the count stays at two until EndEdit sends one
    // partial update for the pair.
    EXPECT_EQ(presenter.updates.size(), 2u);
    source.EndEdit();
    EXPECT_EQ(presenter.updates, (std::vector<bool>{true, false, false}));
    // The update clears the pending change bits and the buffer's modified mark, so the next batch
    // starts from nothing.
    EXPECT_EQ(source.changeBits(), 0u);
    EXPECT_EQ(source.EditorLine()->buffer().modified, 0);

    // A swap hands back the current presenters and redraws the new ones.
    PvRecordingPresenter next;
    TavoCmdLinePresenterList old;
    source.SwapCommandLinePresenter({&next}, old);
    EXPECT_EQ(old, TavoCmdLinePresenterList{&presenter});
    // After the swap the data source lists no presenters, so neither local object has to be
    // removed before the test ends.
    EXPECT_TRUE(source.presenters().empty());
    EXPECT_EQ(next.updates, std::vector<bool>{false});
}

TEST_F(TavoCmdLineDataSrcTest, PresentersHearOfTheDataSourcesEnd)
{
    PvRecordingPresenter presenter;
    {
        // The inner scope ends the data source while the presenter is still alive, so the
        // destructor's notice has a live receiver.
        TavoCmdLineDataSrc local;
        local.AddCommandLinePresenter(&presenter);
        local.HistoryPrompt(L"line");
    }
    EXPECT_NE(presenter.destroyed, nullptr);
}

TEST_F(TavoCmdLineDataSrcTest, HistoryQueriesCountAllOrOnlyNonEmptyLines)
{
    source.HistoryPrompt(L"one");
    // The history takes over this heap line, as the test keeps no pointer to delete it with. The
    // constant line added next is shared instead.
    source.addHistoryLine(new TavoCmdLine);
    source.addHistoryLine(TavoCmdLine::constLine(0));
    source.HistoryPrompt(L"two");
    // An empty prompt adds no line, so the history is "one", empty, empty, "two": four lines, two
    // of them with text.
    source.HistoryPrompt(L"");
    EXPECT_EQ(source.NumberOfHistoryLines(false), 4);
    EXPECT_EQ(source.NumberOfHistoryLines(true), 2);
    EXPECT_EQ(historyText(1, true), L"two");
    EXPECT_EQ(historyText(3, false), L"two");
    EXPECT_EQ(source.GetSingalLineAt(2, true), nullptr);
    EXPECT_EQ(*source.BeginOfHistoryLines(true), source.GetSingalLineAt(0, false));
    // Non-empty index 1 is "two", which sits at index 3 among all lines.
    EXPECT_EQ(source.IteratorAtHistoryLines(1, true) - source.BeginOfHistoryLines(false), 3);
    EXPECT_EQ(source.IteratorAtHistoryLines(9, false), source.EndOfHistoryLines());

    source.SetCurrentLine(1, true);
    // The position was given as non-empty index 1 and can be read in either numbering: 3 among all
    // lines, 1 among those with text.
    EXPECT_EQ(source.GetCurrentLine(false), 3);
    EXPECT_EQ(source.GetCurrentLine(true), 1);
    // Valid indexes run from 0 to 3, so 4 is one past the end and the current line stays at 3.
    source.SetCurrentLine(4, false);
    EXPECT_EQ(source.GetCurrentLine(false), 3);

    source.ClearHistory();
    EXPECT_EQ(source.NumberOfHistoryLines(false), 0);
    // Clearing the history released a shared constant line as well, yet the constant lines can
    // still be read.
    EXPECT_STREQ(TavoCmdLine::constLine(1)->GetText(), L"Command: ");
}

TEST_F(TavoCmdLineDataSrcTest, TheRecentListKeepsTheLastTwentyCommandsNewestFirst)
{
    PvDataTestDocument document;
    TavoDocDataContext context(&document);
    TavoCmdLineDataSrc *bound = context.cmdLineDataSrc();
    KtEditorReactorDataSourceWatcher *watcher = bound->editorReactor();
    ASSERT_EQ(watcher->dataContext(), &context);

    for (int i = 1; i <= 25; ++i) {
        const std::wstring name = L"CMD" + std::to_wstring(i);
        watcher->commandWillStart(name.c_str());
        EXPECT_TRUE(bound->isCommandRunning());
        watcher->commandEnded(name.c_str());
        EXPECT_FALSE(bound->isCommandRunning());
    }
    // A reference, not a copy, so the later checks see each change that the watcher makes to the
    // list.
    const KtArray<KtString> &recent = bound->recentCommands();
    ASSERT_EQ(recent.length(), 20);
    // Index 0 holds CMD25 and index 19 holds CMD6; CMD1 to CMD5 have dropped off the end.
    for (int i = 0; i < 20; ++i)
        EXPECT_STREQ(recent[i].kwszPtr(), (L"CMD" + std::to_wstring(25 - i)).c_str()) << i;

    // Running the second entry again moves it to the front; the first again changes nothing.
    bound->setLastCmdInput(L"cmd24");
    watcher->commandEnded(L"CMD24");
    EXPECT_STREQ(recent[0].kwszPtr(), L"CMD24");
    EXPECT_STREQ(recent[1].kwszPtr(), L"CMD25");
    EXPECT_EQ(recent.length(), 20);
    // The last input "cmd24" is emptied when CMD24 ends, although the two differ in case.
    EXPECT_TRUE(bound->lastInput().isEmpty());
    watcher->commandEnded(L"CMD24");
    EXPECT_STREQ(recent[1].kwszPtr(), L"CMD25");

    // A cancelled or failed command clears the running flag and records nothing.
    watcher->commandWillStart(L"X");
    watcher->commandCancelled(L"X");
    EXPECT_FALSE(bound->isCommandRunning());
    watcher->commandWillStart(L"X");
    watcher->commandFailed(L"X");
    EXPECT_FALSE(bound->isCommandRunning());
    EXPECT_STREQ(recent[0].kwszPtr(), L"CMD24");
}

TEST_F(TavoCmdLineDataSrcTest, AnUnboundWatcherRecordsNothing)
{
    // The fixture's data source was built without a document context, so its watcher has none
    // either and the command events below leave the data source unchanged.
    KtEditorReactorDataSourceWatcher *watcher = source.editorReactor();
    EXPECT_EQ(watcher->dataContext(), nullptr);
    watcher->commandWillStart(L"LINE");
    EXPECT_FALSE(source.isCommandRunning());
    watcher->commandEnded(L"LINE");
    EXPECT_TRUE(source.recentCommands().isEmpty());
    // The watcher is the runtime class its name says, below the editor reactor.
    KtRxClass *watcherClass = watcher->isA();
    ASSERT_NE(watcherClass, nullptr);
    EXPECT_STREQ(watcherClass->name(), L"KtEditorReactorDataSourceWatcher");
    ASSERT_NE(watcherClass->myParent(), nullptr);
    EXPECT_STREQ(watcherClass->myParent()->name(), L"AcEditorReactor");
}

TEST_F(TavoCmdLineDataSrcTest, RecallStepsThroughTheLastInputAndTheRecentList)
{
    // With an empty list only the last input can be recalled.
    EXPECT_STREQ(source.getNextInputCmd().kwszPtr(), L"");
    EXPECT_EQ(source.recallPosition(), TavoCmdLineDataSrc::kRecallNone);
    source.setLastCmdInput(L"typed");
    EXPECT_STREQ(source.getNextInputCmd().kwszPtr(), L"typed");
    EXPECT_EQ(source.recallPosition(), TavoCmdLineDataSrc::kRecallLastInput);

    for (const wchar_t *name : {L"C", L"B", L"A"})
        source.onCommandEnded(name); // the list is A, B, C
    // The previous recall stopped at the last input, yet the next step gives "typed" again and not
    // "A", so the walk has started afresh.
    source.setLastCmdInput(L"typed");
    EXPECT_STREQ(source.getNextInputCmd().kwszPtr(), L"typed");
    EXPECT_STREQ(source.getNextInputCmd().kwszPtr(), L"A");
    EXPECT_STREQ(source.getNextInputCmd().kwszPtr(), L"B");
    EXPECT_STREQ(source.getNextInputCmd().kwszPtr(), L"C");
    // Index 2 is the oldest entry. A further step neither wraps round nor runs off the list but
    // repeats "C".
    EXPECT_STREQ(source.getNextInputCmd().kwszPtr(), L"C");
    EXPECT_EQ(source.recallPosition(), 2);
    EXPECT_STREQ(source.getPrevInputCmd().kwszPtr(), L"B");
    EXPECT_STREQ(source.getPrevInputCmd().kwszPtr(), L"A");
    EXPECT_EQ(source.recallPosition(), 0);
    EXPECT_STREQ(source.getPrevInputCmd().kwszPtr(), L"typed");
    // Stepping back from the last input leaves the recall altogether: the text is empty and the
    // position returns to kRecallNone.
    EXPECT_STREQ(source.getPrevInputCmd().kwszPtr(), L"");
    EXPECT_EQ(source.recallPosition(), TavoCmdLineDataSrc::kRecallNone);

    // Without a last input the first step forward gives the newest command.
    source.setLastCmdInput(nullptr);
    EXPECT_STREQ(source.getNextInputCmd().kwszPtr(), L"A");
    EXPECT_EQ(source.recallPosition(), 0);
}

TEST(TavoCmdLine, TextBuffersKeepAndCutTheText)
{
    TavoCmdLine line(L"abcdef", 3);
    EXPECT_STREQ(line.GetText(), L"abc");
    // The source lies inside the line's own buffer, so set must not free or overwrite that text
    // before it has read it.
    line.set(line.GetText() + 1);
    EXPECT_STREQ(line.GetText(), L"bc");
    EXPECT_EQ(line.getBuffer(0), nullptr);
    wchar_t *buffer = line.getBuffer(10);
    ASSERT_NE(buffer, nullptr);
    EXPECT_STREQ(buffer, L"bc");
    // Writes ten characters and a terminating null, so getBuffer(10) has to provide room for
    // eleven.
    std::wcscpy(buffer, L"0123456789");
    // The count cuts the ten characters written to the first four. Text edited through the raw
    // buffer gets its final length here.
    line.releaseBuffer(4);
    EXPECT_STREQ(line.GetText(), L"0123");
    TavoCmdLine other;
    other.stealContentFrom(line);
    EXPECT_STREQ(other.GetText(), L"0123");
    EXPECT_STREQ(line.GetText(), L"");
    line.set(L"");
    EXPECT_TRUE(line.isEmpty());
}

TEST(TavoInputEditor, HandlersEditTheDocumentsInputBuffer)
{
    TavoTextEditorBuffer buffer;
    TavoInputEditor editor(&buffer);
    EXPECT_EQ(editor.handleChar(L'a'), 1);
    EXPECT_EQ(editor.handleChar(L'b'), 1);
    EXPECT_EQ(editor.handleChar(200), 0);
    EXPECT_EQ(editor.handleChar(13), 0);
    EXPECT_STREQ(buffer.text, L"ab");
    EXPECT_EQ(editor.handleChar(8), 1);
    EXPECT_EQ(editor.handleChar(255, 0x41), -1);
    EXPECT_EQ(editor.handleChar(255, TavoInputEditor::kDeleteKey), 0);
    EXPECT_STREQ(buffer.text, L"a");
    // Cancel empties the buffer and says whether it held text; newline empties it.
    EXPECT_EQ(editor.handleChar(27), 1);
    EXPECT_EQ(editor.handleChar(27), 0);
    editor.handleChar(L'x');
    EXPECT_EQ(editor.handleChar(10), 0);
    // The buffer's length includes the terminating null, so an emptied buffer has length 1, not 0.
    EXPECT_EQ(buffer.length, 1);

    // A full buffer takes nothing, yet the key counts as handled.
    for (int i = 0; i < TavoTextEditorBuffer::kCapacity - 1; ++i)
        editor.handleChar(L'z');
    // kCapacity - 1 characters and the terminating null fill the buffer exactly, hence a length of
    // kCapacity.
    ASSERT_EQ(buffer.length, TavoTextEditorBuffer::kCapacity);
    EXPECT_EQ(editor.handleChar(L'y'), 1);
    EXPECT_EQ(buffer.length, TavoTextEditorBuffer::kCapacity);
    EXPECT_EQ(buffer.text[TavoTextEditorBuffer::kCapacity - 2], L'z');
}

// Every seed and kept input of the command line's fuzz harness runs through its driver.
TEST(TavoCmdLineFuzz, SeedsReplay)
{
    namespace fs = std::filesystem;
    int seeds = 0;
    for (const auto &entry :
         fs::directory_iterator(fs::path(PV_FUZZ_SEED_DIR) / "appbase-cmdline")) {
        // Binary mode keeps the seed's bytes as they are, without line-end conversion on platforms
        // that do it.
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string data((std::istreambuf_iterator<char>(in)), {});
        // Adds the seed's file name to a failure message, as one loop covers the whole directory.
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_EQ(tavoCmdLineFuzz(reinterpret_cast<const uint8_t *>(data.data()), data.size()), 0);
        ++seeds;
    }
    // Without this check, an empty seed directory would let the test pass without running the
    // driver once.
    EXPECT_GE(seeds, 3);
}
