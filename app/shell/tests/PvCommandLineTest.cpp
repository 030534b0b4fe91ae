// The command line: what its edit line types into the active document's input object, what it
// shows of the document's command-line data source, the recent commands the running commands
// leave, the palette the framework binds, the context menu and the tool bar around it.
#include "KtEditorImp.h"
#include "KtRxDictionary.h"
#include "KtRxModuleGlobal.h"
#include "PvSettingsPath.h"
#include "PvTypedRecordFixture.h"
#include "TavoDocDataContext.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <cstring>
#include <memory>

#include "CommandLineEditor.h"
#include "CommandLineHistory.h"
#include "CommandLineMenu.h"
#include "CommandLineToolBar.h"
#include "CommandLineWidget.h"
#include "CommandLineWidgetPrivate.h"
#include "FadedHistory.h"
#include "PersistentHistory.h"
#include "QKtEditorReactor.h"
#include "ServicesInterface.h"
#include "Workbench.h"

namespace {

// Drives a command line with made-up key, mouse, hover and menu events and checks both of its
// ends: the records that reach the active document, and what the line, the history, the button and
// the tool bar show. With a document, typed keys leave through it and do not change the line; text
// comes back when the bound data source writes to its presenters. Tests of shown text therefore
// bind the source first, and tests of typed input read it with take(). The running command is kept
// in one reactor for the whole process, so the fixture ends it before and after each test.
const wchar_t *cmdLineConstPrompt(int which)
{
    // The number itself travels as the pointer value and there is no text behind it, so the result
    // may only go to a call that knows these constants, such as EditorPrompt(), never to a string
    // function.
    return reinterpret_cast<const wchar_t *>(static_cast<std::uintptr_t>(which));
}

// One modifiers value holds for the whole list, so records with different modifiers need separate
// calls.
std::vector<PvTypedRecord> cmdLineTyped(const std::vector<int> &values, int modifiers = 0)
{
    return pvTypedRecords(TavoCoreUIO::kTypedKey, values, modifiers);
}

// Any command that ran is over, so that one test's command does not run into the next.
void cmdLineEndCommand()
{
    QKtEditorReactor::instance()->commandEnded(nullptr);
}

// A shown command line over the active document of the test shell, with that document's data
// source and the tool bar around the bar.
class PvCommandLineTest : public PvTypedRecordFixture
{
protected:
    void SetUp() override
    {
        PvTypedRecordFixture::SetUp();
        // A failed ASSERT in the base SetUp() only returns from that function. Without this check
        // the code below would go on to use a document that may not exist.
        if (HasFatalFailure())
            return;
        // Loaded before the bar is made and unloaded in TearDown() after the bar is gone, so the
        // constant lines outlive the widgets.
        ASSERT_TRUE(TavoCmdLine::LoadConstCmdLine());
        // The idle prompt comes from the string module.
        ASSERT_STREQ(TavoCmdLine::constLine(TavoCmdLine::kCommandLine)->GetText(), L"Command: ");
        source = doc->GetTavoDocContext()->tavoDocDataContext()->cmdLineDataSrc();
        cmdLineEndCommand();
        bar = new PVUI::CommandLineWidget(nullptr);
        toolBar = std::make_unique<PVUI::CommandLineToolBar>(bar);
        // From here the tool bar owns the bar, which was made without a parent; deleting the tool
        // bar deletes the bar with it.
        toolBar->addWidget(bar);
        toolBar->resize(700, 24);
        toolBar->show();
        editor = bar->editor();
        history = bar->history();
    }

    // Runs even when SetUp() gave up early; reset() does nothing on an empty pointer. The widgets
    // go first, while the document and its source, which may still list them as presenters, are
    // there.
    void TearDown() override
    {
        toolBar.reset();
        cmdLineEndCommand();
        TavoCmdLine::UnloadConstCmdLine();
        PvTypedRecordFixture::TearDown();
    }

    // Sends a press alone, with exactly the given text, and returns after the widget has handled
    // it. The cases need texts that do not follow from the key, such as 0x7F for Backspace.
    static void press(QWidget *widget, int key, Qt::KeyboardModifiers modifiers,
                      const QString &text)
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(widget, &event);
    }

    // The command starts or ends, and the next line the source writes tells the widgets.
    void runCommand(const wchar_t *name)
    {
        QKtEditorReactor::instance()->commandWillStart(name);
        source->HistoryPrompt(L"started");
        QKtEditorReactor::instance()->commandEnded(name);
        source->HistoryPrompt(L"ended");
    }

    TavoCmdLineDataSrc *source = nullptr;
    std::unique_ptr<PVUI::CommandLineToolBar> toolBar;
    // Belongs to toolBar, as do the edit line and the history reached through it: all three
    // pointers dangle once a test resets toolBar.
    PVUI::CommandLineWidget *bar = nullptr;
    PVUI::CommandLineEditor *editor = nullptr;
    PVUI::CommandLineHistory *history = nullptr;
};

} // namespace

TEST_F(PvCommandLineTest, KeysWithTextAreTypedIntoTheDocumentOneUnitAtATime)
{
    const struct
    {
        const char *name;
        int key;
        Qt::KeyboardModifiers modifiers;
        // Text alone does not decide the record: Backspace and Delete both come with 0x7F here,
        // yet give 8 and 0xFF. Nor does the key alone, since an unknown key with "ab" gives two
        // records.
        QString text;
        // Empty when the key must not reach the document. The modifiers add up: 0x13 for Alt and
        // Shift is the 0x3 of the Shift case and 0x10 for Alt.
        std::vector<PvTypedRecord> typed;
    } cases[] = {
            {"a blank ends the input as Return", Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "),
             cmdLineTyped({13})},
            {"Return", Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), cmdLineTyped({13})},
            {"the delete character takes one back", Qt::Key_Backspace, Qt::NoModifier,
             QString(QChar(0x7F)), cmdLineTyped({8})},
            {"the Delete key as X11 gives it", Qt::Key_Delete, Qt::NoModifier, QString(QChar(0x7F)),
             cmdLineTyped({0xFF}, 0x2E)},
            {"Shift", Qt::Key_L, Qt::ShiftModifier, QStringLiteral("L"), cmdLineTyped({'L'}, 0x3)},
            {"Control", Qt::Key_B, Qt::ControlModifier, QString(QChar(2)), cmdLineTyped({2}, 0xC)},
            {"Alt and Shift", Qt::Key_X, Qt::AltModifier | Qt::ShiftModifier, QStringLiteral("X"),
             cmdLineTyped({'X'}, 0x13)},
            {"two units", Qt::Key_unknown, Qt::NoModifier, QStringLiteral("ab"),
             cmdLineTyped({'a', 'b'})},
            {"Delete without text", Qt::Key_Delete, Qt::NoModifier, QString(),
             cmdLineTyped({0xFF}, 0x2E)},
            {"a cursor key", Qt::Key_Left, Qt::NoModifier, QString(), {}},
            {"Copy", Qt::Key_C, Qt::ControlModifier, QString(QChar(3)), {}},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The counter runs on over the cases, so it starts again for each one. It is compared
        // before take(), which shows that the records arrived during the key press itself.
        switches = 0;
        press(editor, c.key, c.modifiers, c.text);
        // The document takes each record at once.
        EXPECT_EQ(switches, static_cast<int>(c.typed.size()));
        EXPECT_EQ(take(), c.typed);
    }
    // Typed keys never edit the line: it waits for the data source.
    EXPECT_EQ(editor->text(), QString());
}

TEST_F(PvCommandLineTest, ReleasingEscapeCancelsWithTheModifiers)
{
    // Only a release is sent, so the record of 27 cannot come from a press. Each take() empties
    // the queue, and the next one sees only what came after it.
    QTest::keyRelease(editor, Qt::Key_Escape);
    EXPECT_EQ(take(), cmdLineTyped({27}));
    QTest::keyRelease(editor, Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_EQ(take(), cmdLineTyped({27}, 0x3));
    // Other releases type nothing.
    QTest::keyRelease(editor, Qt::Key_A);
    EXPECT_EQ(take(), std::vector<PvTypedRecord>{});
}

TEST_F(PvCommandLineTest, ControlATypesTheSelectAllMacroAndSelectsNothing)
{
    // The line needs some text, or the check for an empty selection at the end would pass whatever
    // Control+A did.
    editor->setText(QStringLiteral("abc"));
    switches = 0;
    press(editor, Qt::Key_A, Qt::ControlModifier, QString(QChar(1)));
    // The macro waits for the idle tick.
    EXPECT_EQ(switches, 0);
    // The macro comes as menu text, not as typed keys: 3, 3, the ten characters of the name and a
    // closing 32, thirteen values in all.
    EXPECT_EQ(take(),
              pvTypedRecords(TavoCoreUIO::kMenuText,
                             pvTypedJoin({3, 3}, pvTypedJoin(pvTypedChars("_ai_selall"), {32}))));
    EXPECT_EQ(editor->selectedText(), QString());
}

TEST_F(PvCommandLineTest, ProcessCommandStrTypesBlanksAsThemselves)
{
    switches = 0;
    editor->processCommandStr(QStringLiteral("line 1"));
    // The six characters go over in one switch, where single key presses take one each. The blank
    // stays a blank, though the Space key would have typed 13.
    EXPECT_EQ(switches, 1);
    EXPECT_EQ(take(), cmdLineTyped(pvTypedChars("line 1")));
}

TEST_F(PvCommandLineTest, TheLineShowsThePromptAndTheTypedTextOfItsSource)
{
    // One call on the palette binds the edit line and the history together.
    bar->cmdLinePalette()->BindCmdLineDataSrc(source);
    ASSERT_EQ(editor->dataSource(), source);
    ASSERT_EQ(history->dataSource(), source);

    source->EditorPrompt(cmdLineConstPrompt(TavoCmdLine::kCommandLine));
    source->EditorAddString(L"li");
    // The idle prompt is never shown, only what is typed after it.
    EXPECT_EQ(editor->text(), QStringLiteral("li"));

    // A new prompt replaces the whole line, typed text included: "li" is gone afterwards, and "12"
    // is then added behind the new prompt.
    source->EditorPrompt(L"Specify first point: ");
    EXPECT_EQ(editor->text(), QStringLiteral("Specify first point: "));
    source->EditorAddString(L"12");
    EXPECT_EQ(editor->text(), QStringLiteral("Specify first point: 12"));

    // Unbound, the line stays as it is.
    bar->cmdLinePalette()->BindCmdLineDataSrc(nullptr);
    EXPECT_EQ(editor->dataSource(), nullptr);
    EXPECT_EQ(history->dataSource(), nullptr);
    source->EditorAddString(L"3");
    EXPECT_EQ(editor->text(), QStringLiteral("Specify first point: 12"));
    // Unbinding has two sides: the line forgets its source, and the source drops the line from its
    // presenters. With only the first done, the source would go on calling the line.
    EXPECT_FALSE(source->HasCommandLinePresenter(editor));
}

TEST_F(PvCommandLineTest, ASourceThatGoesAwayUnbindsItselfAndTheBarLeavesItsSource)
{
    {
        // Lives only to the end of this block, so its destructor runs while the editor and the
        // history are still bound to it.
        TavoCmdLineDataSrc gone;
        bar->bindCmdLineDataSrc(&gone);
        EXPECT_TRUE(gone.HasCommandLinePresenter(editor));
        EXPECT_TRUE(gone.HasCommandLinePresenter(history));
    }
    // The widgets outlive the source here; a pointer left in them would be used at the next
    // drawing.
    EXPECT_EQ(editor->dataSource(), nullptr);
    EXPECT_EQ(history->dataSource(), nullptr);

    // A bar deleted while bound leaves no presenter behind in its source.
    bar->bindCmdLineDataSrc(source);
    toolBar.reset();
    EXPECT_TRUE(source->presenters().empty());
    // Writing once more would call into a deleted widget if a presenter had stayed in the list.
    source->HistoryPrompt(L"after the bar");
}

TEST_F(PvCommandLineTest, RunningCommandsLeaveTheRecentListAndTheButtonNamesThem)
{
    bar->bindCmdLineDataSrc(source);
    // The reactor only notes the command; the button changes with the next line the source writes.
    // The name is shown in lower case with a colon, so LINE becomes "line:".
    QKtEditorReactor::instance()->commandWillStart(L"LINE");
    source->HistoryPrompt(L"Specify first point:");
    EXPECT_EQ(bar->commandNameButton()->text(), QStringLiteral("line:"));
    QKtEditorReactor::instance()->commandEnded(L"LINE");
    source->HistoryPrompt(L"Command:");
    EXPECT_EQ(bar->commandNameButton()->text(), QStringLiteral("Command:"));

    runCommand(L"CIRCLE");
    runCommand(L"LINE");
    // LINE ran first, then CIRCLE, then LINE again: the second run moves the name to the front
    // instead of adding it twice.
    EXPECT_EQ(bar->recentCommands(), (QStringList{"line", "circle"}));
    QStringList menu;
    for (QAction *action : bar->commandNameButton()->menu()->actions())
        menu.append(action->text());
    EXPECT_EQ(menu, bar->recentCommands());

    // A recent command is typed again, ended by a blank.
    bar->commandNameButton()->menu()->actions().at(1)->trigger();
    // Entry 1 is the older command, circle. Its closing blank arrives as a blank, not as the 13 of
    // a pressed Space key.
    EXPECT_EQ(take(), cmdLineTyped(pvTypedChars("circle ")));
}

TEST_F(PvCommandLineTest, TheRecentListKeepsNineNamesAndNeverCommand)
{
    const struct
    {
        const char *name;
        QStringList names;
        QStringList recent;
        QString button;
    } cases[] = {
            {"newest first, no repeats", {"line", "circle", "line"}, {"line", "circle"}, "line:"},
            {"Command never enters", {"line", "Command"}, {"line"}, "Command:"},
            {"an empty name", {"line", ""}, {"line"}, ":"},
            {"a tenth name pushes the oldest out",
             {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"},
             {"j", "i", "h", "g", "f", "e", "d", "c", "b"},
             "j:"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new bar for each case, since the recent list belongs to the bar and would carry names
        // over.
        PVUI::CommandLineWidget fresh(nullptr);
        for (const QString &name : c.names)
            fresh.setCommandName(name);
        EXPECT_EQ(fresh.recentCommands(), c.recent);
        // The button follows every name, also one the list refuses: "Command" and the empty name
        // leave the list at "line" but show "Command:" and ":".
        EXPECT_EQ(fresh.commandNameButton()->text(), c.button);
        EXPECT_EQ(fresh.commandNameButton()->menu()->actions().size(), c.recent.size());
    }
}

TEST_F(PvCommandLineTest, TheReactorKeepsItsOwnCopyOfTheCommandName)
{
    // Eight units hold the six letters and the closing 0. The buffer is overwritten and then
    // freed, so a reactor that kept the pointer could not still give CIRCLE.
    auto name = std::make_unique<wchar_t[]>(8);
    std::wcscpy(name.get(), L"CIRCLE");
    QKtEditorReactor::instance()->commandWillStart(name.get());
    std::wcscpy(name.get(), L"XXXXXX");
    name.reset();
    ASSERT_NE(QKtEditorReactor::commandName(), nullptr);
    EXPECT_STREQ(QKtEditorReactor::commandName(), L"CIRCLE");
    EXPECT_TRUE(QKtEditorReactor::getCmdState());

    const struct
    {
        const char *name;
        // The three ways a command can stop share one signature, so a single loop checks that each
        // clears both the state and the name.
        void (QKtEditorReactor::*stop)(const wchar_t *);
    } stops[] = {
            {"ended", &QKtEditorReactor::commandEnded},
            {"cancelled", &QKtEditorReactor::commandCancelled},
            {"failed", &QKtEditorReactor::commandFailed},
    };

    for (const auto &s : stops) {
        SCOPED_TRACE(s.name);
        QKtEditorReactor::instance()->commandWillStart(L"LINE");
        (QKtEditorReactor::instance()->*s.stop)(L"LINE");
        EXPECT_FALSE(QKtEditorReactor::getCmdState());
        EXPECT_EQ(QKtEditorReactor::commandName(), nullptr);
    }
}

TEST_F(PvCommandLineTest, TheReactorHearsTheRegistrysEditor)
{
    // Each class is registered only if no earlier code did so, and the hierarchy is built after
    // both, so that it includes them.
    if (!KtEditor::desc())
        KtEditor::rxInit();
    if (!KtEditorImp::desc())
        KtEditorImp::rxInit();
    ktrxBuildClassHierarchy();
    KtRxDictionary *registry = ktrxSysRegistry();
    ASSERT_NE(registry, nullptr);
    // Kept so that the registry can be put back as it was; null means that there was no entry and
    // the key is removed instead.
    KtRxObject *former = registry->at(L"KtEditor");
    {
        // Hides the fixture's edit line of the same name up to the end of this block.
        KtEditorImp editor;
        (void)registry->atPut(L"KtEditor", &editor);
        // The count is compared with its own start: two tool bars together must add one reactor,
        // not two.
        const int before = editor.reactorCount();
        // A new tool bar puts the process's reactor on the current editor, once.
        PVUI::CommandLineToolBar first(nullptr);
        PVUI::CommandLineToolBar second(nullptr);
        EXPECT_EQ(editor.reactorCount(), before + 1);
        editor.fire_commandWillStart(L"ZOOM");
        EXPECT_TRUE(QKtEditorReactor::getCmdState());
        EXPECT_STREQ(QKtEditorReactor::commandName(), L"ZOOM");
        editor.fire_commandEnded(L"ZOOM");
        EXPECT_FALSE(QKtEditorReactor::getCmdState());
        // Both links to the local editor are undone before it goes out of scope; otherwise the
        // registry would keep a pointer to a dead object.
        editor.removeReactor(QKtEditorReactor::instance());
        if (former)
            (void)registry->atPut(L"KtEditor", former);
        else
            (void)registry->remove(L"KtEditor");
    }
}

TEST(PvCommandLineWithoutDocument, KeysEditOnlyTheDisplayedText)
{
    // The case needs a process without a document's input object, so it stops here if an earlier
    // test left one behind.
    ASSERT_EQ(GetTavoCoreUIO(), nullptr);
    PVUI::CommandLineEditor editor;
    QTest::keyClicks(&editor, QStringLiteral("ab"));
    EXPECT_EQ(editor.text(), QStringLiteral("ab"));
    // Escape and processCommandStr() only type into a document. With none they do nothing, and the
    // shown "ab" stays.
    QTest::keyRelease(&editor, Qt::Key_Escape);
    editor.processCommandStr(QStringLiteral("line "));
    EXPECT_EQ(editor.text(), QStringLiteral("ab"));
    // Without a source nothing is drawn.
    editor.UpdateDisplay(true);
    EXPECT_EQ(editor.text(), QStringLiteral("ab"));

    // With nobody to type into, pasting edits the shown text too.
    PVUI::CommandLineWidget bar(nullptr);
    QApplication::clipboard()->setText(QStringLiteral("zoom"));
    bar.slotPaste();
    EXPECT_EQ(bar.editor()->text(), QStringLiteral("zoom"));
}

TEST(PvCommandLineWithoutDocument, FoldingTogglesAndTheMouseOnlyStepsTheCursor)
{
    PVUI::CommandLineEditor editor;
    EXPECT_TRUE(editor.isFolded());
    QSignalSpy folds(&editor, &PVUI::CommandLineEditor::folded);
    editor.folderClicked();
    // The signal carries the new state, so two toggles from the folded start report false and then
    // true.
    editor.foldAction()->trigger();
    ASSERT_EQ(folds.count(), 2);
    EXPECT_FALSE(folds.at(0).at(0).toBool());
    EXPECT_TRUE(folds.at(1).at(0).toBool());
    EXPECT_EQ(editor.sizeHint(), QSize(600, 20));

    editor.resize(400, 20);
    editor.setText(QStringLiteral("abcdef"));
    editor.setCursorPosition(3);
    // A click moves the cursor one step towards the pointer, not to it: from 3, a click at the far
    // left gives 2 instead of 0, and one at the far right gives 3 instead of 6.
    QTest::mouseClick(&editor, Qt::LeftButton, Qt::NoModifier, QPoint(2, 10));
    EXPECT_EQ(editor.cursorPosition(), 2);
    QTest::mouseClick(&editor, Qt::LeftButton, Qt::NoModifier, QPoint(390, 10));
    EXPECT_EQ(editor.cursorPosition(), 3);
    QTest::mouseDClick(&editor, Qt::LeftButton, Qt::NoModifier, QPoint(2, 10));
    EXPECT_EQ(editor.selectedText(), QString());
}

TEST_F(PvCommandLineTest, ThePaletteShowsAndHidesTheToolBar)
{
    PVUI::CommandLineWidgetPrivate *palette = bar->cmdLinePalette();
    EXPECT_EQ(palette->bar(), bar);
    EXPECT_TRUE(palette->Create(nullptr));
    EXPECT_TRUE(palette->CalcFixedLayout(true, true).isEmpty());
    EXPECT_TRUE(palette->isVisible());
    // The palette has no visibility of its own: it hides the tool bar around the bar and reads its
    // answer back from there.
    palette->SetVisible(false);
    EXPECT_FALSE(toolBar->isVisible());
    EXPECT_FALSE(palette->isVisible());
    palette->SetVisible(true);
    EXPECT_TRUE(toolBar->isVisible());
}

TEST(PvCommandLineWorkbench, TheServicesKeepThePaletteWhileTheBarLives)
{
    PvShellSettingsStore settings;
    ASSERT_TRUE(settings.ok);
    {
        // The braces matter: with QString() in their place the line would declare a function
        // instead of a workbench.
        PVUI::Workbench workbench(QString{});
        ASSERT_NE(workbench.core(), nullptr);
        auto *bar = new PVUI::CommandLineWidget(&workbench);
        EXPECT_EQ(workbench.core()->commandLinePalette(), bar->cmdLinePalette());
        delete bar;
        // Deleting the bar must clear the entry at once, since the services live on with the
        // workbench.
        EXPECT_EQ(workbench.core()->commandLinePalette(), nullptr);
    }
}

TEST_F(PvCommandLineTest, TheContextMenuOffersCopyOnlyForASelectionOfTheFullHistory)
{
    bar->bindCmdLineDataSrc(source);
    source->HistoryPrompt(L"Specify first point: 12");
    QApplication::clipboard()->setText(QStringLiteral("zoom"));

    struct Offer
    {
        // The order matters, because the expected values below are written as plain lists: {false,
        // true, true, false} means that only copying the history and pasting are offered.
        bool copy, copyHistory, paste, pasteToCmdLine;

        bool operator==(const Offer &o) const
        {
            return copy == o.copy && copyHistory == o.copyHistory && paste == o.paste
                   && pasteToCmdLine == o.pasteToCmdLine;
        }
    };

    PVUI::CommandLineMenu *menu = bar->contextMenu();
    // showContextMenu() does not return while the menu is open, so the timer set beforehand reads
    // the actions from inside and closes it. If the timer never ran, all four values would stay
    // false, which no expectation below accepts.
    const auto offered = [&] {
        Offer offer{};
        QTimer::singleShot(0, menu, [&] {
            offer = {menu->copyAction()->isEnabled(), menu->copyHistoryAction()->isEnabled(),
                     menu->pasteAction()->isEnabled(), menu->pasteToCmdLineAction()->isEnabled()};
            menu->close();
        });
        bar->showContextMenu(QPoint());
        return offer;
    };

    // The fading page: nothing to copy.
    EXPECT_TRUE(offered() == (Offer{false, true, true, false}));
    editor->folderClicked();
    ASSERT_EQ(history->currentIndex(), 1);
    EXPECT_TRUE(offered() == (Offer{false, true, true, false}));
    history->persistentPage()->selectAll();
    EXPECT_TRUE(offered() == (Offer{true, true, true, true}));
    QApplication::clipboard()->clear();
    // Only plain pasting depends on the clipboard; the other three entries keep their state when
    // it is emptied.
    EXPECT_TRUE(offered() == (Offer{true, true, false, true}));

    bar->slotCopyHistory();
    // The whole history is copied, whatever is selected.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Specify first point: 12"));
}

TEST_F(PvCommandLineTest, PastingTypesTheClipboardIntoTheDocument)
{
    bar->bindCmdLineDataSrc(source);
    // Puts the word into the history that the second half of the test looks for and selects.
    source->HistoryPrompt(L"circle");
    QApplication::clipboard()->setText(QStringLiteral("line 1"));
    switches = 0;
    bar->slotPaste();
    // Typed as the text stands, once; the line waits for the data source to show it.
    EXPECT_EQ(switches, 1);
    EXPECT_EQ(take(), cmdLineTyped(pvTypedChars("line 1")));
    EXPECT_EQ(editor->text(), QString());

    // The selection of the full history goes to the clipboard and is typed.
    editor->folderClicked();
    ASSERT_EQ(history->currentIndex(), 1);
    QTextCursor cursor = history->persistentPage()->document()->find(QStringLiteral("circle"));
    // find() gives a cursor without a selection when the word is missing, and the steps below
    // would then have nothing to paste.
    ASSERT_TRUE(cursor.hasSelection());
    history->persistentPage()->setTextCursor(cursor);
    bar->slotPasteToCmdLine();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("circle"));
    EXPECT_EQ(take(), cmdLineTyped(pvTypedChars("circle")));

    // An empty clipboard types nothing.
    QApplication::clipboard()->clear();
    bar->slotPaste();
    EXPECT_EQ(take(), std::vector<PvTypedRecord>{});
}

TEST_F(PvCommandLineTest, TheToolBarFadesTheHistoryWhenThePointerLeaves)
{
    bar->bindCmdLineDataSrc(source);
    source->HistoryPrompt(L"Specify first point:");
    PVUI::FadedHistory *faded = history->fadedPage();
    ASSERT_EQ(faded->lines().size(), 1);
    // Starts the fading first, so that the entering pointer has something to stop and an alpha to
    // bring back to 255.
    faded->fade();
    editor->clearFocus();

    QEvent enter(QEvent::HoverEnter);
    QApplication::sendEvent(toolBar.get(), &enter);
    EXPECT_TRUE(toolBar->isHovered());
    EXPECT_FALSE(faded->isFading());
    EXPECT_EQ(faded->lines().first().alpha, 255);

    QEvent leave(QEvent::HoverLeave);
    QApplication::sendEvent(toolBar.get(), &leave);
    EXPECT_FALSE(toolBar->isHovered());
    EXPECT_TRUE(faded->isFading());

    // While a command runs, leaving starts nothing.
    faded->endFadingProcess();
    QKtEditorReactor::instance()->commandWillStart(L"LINE");
    QApplication::sendEvent(toolBar.get(), &enter);
    QApplication::sendEvent(toolBar.get(), &leave);
    EXPECT_FALSE(faded->isFading());
    // Its end fades the history, when the edit line has no focus.
    editor->setFocus();
    QKtEditorReactor::instance()->commandEnded(L"LINE");
    // The bar learns of the end only with this line. As the edit line has the focus, the fading is
    // held back, and it starts when the focus goes.
    source->HistoryPrompt(L"Command:");
    EXPECT_FALSE(faded->isFading());
    editor->clearFocus();
    EXPECT_TRUE(faded->isFading());
}

TEST_F(PvCommandLineTest, HidingTheToolBarFoldsTheFullHistory)
{
    editor->folderClicked();
    ASSERT_EQ(history->currentIndex(), 1);
    ASSERT_TRUE(history->isVisible());
    // The history must be hidden along with the tool bar and go back to page 0. Showing the tool
    // bar again does not unfold it.
    toolBar->hide();
    EXPECT_FALSE(history->isVisible());
    EXPECT_TRUE(editor->isFolded());
    EXPECT_EQ(history->currentIndex(), 0);
    toolBar->show();
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(history->currentIndex(), 0);
}

TEST_F(PvCommandLineTest, TheHistoryFollowsTheMovingToolBar)
{
    editor->folderClicked();
    toolBar->move(200, 400);
    // Lets pending move and layout events arrive before the positions are read.
    QCoreApplication::processEvents();
    const QPoint editorTopLeft = editor->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(history->geometry().left(), editorTopLeft.x());
    // bottom() is the last row inside the rectangle, so the row after it must be the editor's
    // first: an editor at 400 needs a history that ends at 399.
    EXPECT_EQ(history->geometry().bottom() + 1, editorTopLeft.y());
    EXPECT_EQ(history->width(), editor->width());
}

TEST_F(PvCommandLineTest, ALeftEdgeDragOfTheFloatingToolBarKeepsItsMinimumWidth)
{
    // Without a main window the tool bar is a window of its own: floating.
    ASSERT_TRUE(toolBar->isFloating());
    toolBar->setGeometry(100, 100, 500, 24);
    const QRect start = toolBar->geometry();
    const auto mouse = [this](QEvent::Type type, int x, Qt::MouseButtons buttons) {
        // The height is fixed inside the tool bar, which covers the rows 100 to 123, so only x
        // decides which edge is meant.
        const QPoint global(x, 110);
        if (type == QEvent::MouseMove && buttons == Qt::NoButton) {
            // Moves without a button come as hover moves: the tool bar does not track the mouse.
            const QPoint at = toolBar->mapFromGlobal(global);
            QHoverEvent hover(QEvent::HoverMove, at, at);
            QApplication::sendEvent(toolBar.get(), &hover);
            return;
        }
        // Qt gives a move no button of its own, only the buttons held; a press or release names
        // the one that changed.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, toolBar->mapFromGlobal(global), global, button, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(toolBar.get(), &event);
    };
    mouse(QEvent::MouseMove, start.left() + 2, Qt::NoButton);
    EXPECT_EQ(toolBar->edge(), PVUI::CommandLineToolBar::LeftEdge);
    mouse(QEvent::MouseButtonPress, start.left() + 2, Qt::LeftButton);
    mouse(QEvent::MouseMove, 150, Qt::LeftButton);
    // The edge goes to the pointer itself, not by the distance moved: the press was at 102, and
    // the move to 150 gives 150, not 148.
    EXPECT_EQ(toolBar->geometry().left(), 150);
    EXPECT_EQ(toolBar->geometry().right(), start.right());
    // Closer to the right side than the minimum width: the left side stays.
    mouse(QEvent::MouseMove, start.right() - 250, Qt::LeftButton);
    // The right side is at 599, so a left side at 349 would leave a width of 251, less than the
    // minimum. The move is dropped whole, not cut to the minimum.
    EXPECT_EQ(toolBar->geometry().left(), 150);
    mouse(QEvent::MouseButtonRelease, start.right() - 250, Qt::NoButton);

    mouse(QEvent::MouseMove, start.right() - 1, Qt::NoButton);
    EXPECT_EQ(toolBar->edge(), PVUI::CommandLineToolBar::RightEdge);
    mouse(QEvent::MouseButtonPress, start.right() - 1, Qt::LeftButton);
    mouse(QEvent::MouseMove, start.right() + 51, Qt::LeftButton);
    // The pointer marks the first column outside: at 650 it leaves the last column at 649, which
    // is 50 more than the 599 of the start.
    EXPECT_EQ(toolBar->geometry().right(), start.right() + 50);
    mouse(QEvent::MouseButtonRelease, start.right() + 51, Qt::NoButton);

    mouse(QEvent::MouseMove, 300, Qt::NoButton);
    // The tool bar now covers 150 to 649, so 300 is far from both edges and a press there would
    // resize nothing.
    EXPECT_EQ(toolBar->edge(), PVUI::CommandLineToolBar::NoEdge);
}
