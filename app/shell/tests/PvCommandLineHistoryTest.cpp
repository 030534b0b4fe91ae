// The command line's history window over a document's command-line data source: the lines it
// shows on its two pages, the fading of the newest lines, where it sits, and its top edge.
#include "PvTypedRecordFixture.h"
#include "TavoDocDataContext.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QWindow>

#include <cstdlib>
#include <memory>

#include "CommandLineEditor.h"
#include "CommandLineHistory.h"
#include "CommandLineWidget.h"
#include "FadedHistory.h"
#include "PersistentHistory.h"
#include "QKtEditorReactor.h"

namespace {

// A shown bar 640 pixels wide over the document's data source, which holds the idle prompt, a
// command, a prompt with its input and a message of two lines.
class PvCommandLineHistoryTest : public PvTypedRecordFixture
{
protected:
    void SetUp() override
    {
        PvTypedRecordFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(TavoCmdLine::LoadConstCmdLine());
        // The idle prompt comes from the string module.
        ASSERT_STREQ(TavoCmdLine::constLine(TavoCmdLine::kCommandLine)->GetText(), L"Command: ");
        source = doc->GetTavoDocContext()->tavoDocDataContext()->cmdLineDataSrc();
        source->ClearHistory();
        source->addHistoryLine(TavoCmdLine::constLine(TavoCmdLine::kCommandLine));
        source->HistoryPrompt(L"LINE");
        source->HistoryPrompt(L"Specify first point: 12");
        source->HistoryPrompt(L"Two\nparts");
        bar = std::make_unique<PVUI::CommandLineWidget>(nullptr);
        bar->setGeometry(40, 600, 640, 20);
        bar->show();
        history = bar->history();
        faded = history->fadedPage();
        persistent = history->persistentPage();
    }

    void TearDown() override
    {
        bar.reset();
        TavoCmdLine::UnloadConstCmdLine();
        PvTypedRecordFixture::TearDown();
    }

    QStringList persistentLines() const
    {
        QStringList lines;
        for (QTextBlock block = persistent->document()->begin(); block.isValid();
             block = block.next())
            lines.append(block.text());
        // An empty text box still holds one empty paragraph.
        if (lines == QStringList{QString()})
            lines.clear();
        return lines;
    }

    QStringList fadedLines() const
    {
        QStringList lines;
        for (const PVUI::FadedHistory::FadedData &line : faded->lines())
            lines.append(line.text);
        return lines;
    }

    const QStringList kShown{"LINE", "Specify first point: 12", "Twoparts"};

    TavoCmdLineDataSrc *source = nullptr;
    std::unique_ptr<PVUI::CommandLineWidget> bar;
    PVUI::CommandLineHistory *history = nullptr;
    PVUI::FadedHistory *faded = nullptr;
    PVUI::PersistentHistory *persistent = nullptr;
};

} // namespace

TEST_F(PvCommandLineHistoryTest, EachBindingShowsEveryHistoryLineOnce)
{
    TavoCmdLineDataSrc other;
    other.HistoryPrompt(L"Other drawing");
    TavoCmdLineDataSrc fresh;

    const struct
    {
        const char *name;
        TavoCmdLineDataSrc *bound;
        QStringList shown;
    } bindings[] = {
            // The idle prompt is left out and line feeds are taken out.
            {"first binding", source, kShown},
            {"the same source again", source, kShown},
            {"another drawing", &other, {"Other drawing"}},
            {"back to the first", source, kShown},
            // The lines of the drawing before do not stay behind.
            {"a drawing with no history yet", &fresh, {}},
            {"and back once more", source, kShown},
    };

    for (const auto &b : bindings) {
        SCOPED_TRACE(b.name);
        bar->bindCmdLineDataSrc(b.bound);
        EXPECT_EQ(persistentLines(), b.shown);
        EXPECT_EQ(fadedLines(), b.shown);
    }
    bar->bindCmdLineDataSrc(nullptr);
}

TEST_F(PvCommandLineHistoryTest, ANewLineIsAppendedToThePagesShown)
{
    bar->bindCmdLineDataSrc(source);
    QSignalSpy states(history, &PVUI::CommandLineHistory::cmdStateChange);
    source->HistoryPrompt(L"Specify next point:");
    EXPECT_EQ(fadedLines(), kShown + QStringList{"Specify next point:"});
    EXPECT_EQ(persistentLines(), kShown + QStringList{"Specify next point:"});
    // Every redraw tells the command state.
    ASSERT_EQ(states.count(), 1);
    EXPECT_EQ(states.at(0).at(0).toBool(), QKtEditorReactor::getCmdState());
    // The edit line changing leaves the history alone.
    source->EditorAddString(L"3");
    EXPECT_EQ(persistentLines().size(), kShown.size() + 1);

    // With the full history shown the fading page gets nothing.
    bar->editor()->folderClicked();
    ASSERT_EQ(history->currentIndex(), 1);
    const QStringList fading = fadedLines();
    source->HistoryPrompt(L"Command: ");
    source->HistoryPrompt(L"Unknown command \"X\".");
    EXPECT_EQ(fadedLines(), fading);
    EXPECT_EQ(persistentLines().last(), QStringLiteral("Unknown command \"X\"."));
    EXPECT_EQ(persistentLines().size(), kShown.size() + 2);
}

TEST_F(PvCommandLineHistoryTest, LinesAddedInOneBatchAreAllShown)
{
    bar->bindCmdLineDataSrc(source);
    // Each line feed of a prompt ends a history line; the source redraws once for all.
    source->EditorPrompt(L"Nothing selected.\nPoint or option\nSelect objects: ");
    const QStringList added{"Nothing selected.", "Point or option"};
    EXPECT_EQ(persistentLines(), kShown + added);
    EXPECT_EQ(fadedLines(), kShown + added);

    // A cleared history starts again at its first line.
    source->ClearHistory();
    source->HistoryPrompt(L"Regenerating model.");
    EXPECT_EQ(persistentLines().last(), QStringLiteral("Regenerating model."));
    EXPECT_EQ(persistentLines().size(), kShown.size() + added.size() + 1);
}

TEST_F(PvCommandLineHistoryTest, AFadingLineGoesOnThe51stTick)
{
    faded->append(QStringLiteral("LINE"));
    auto *timer = faded->findChild<QTimer *>();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 100);
    faded->startFadingProcess();
    EXPECT_TRUE(faded->isFading());
    EXPECT_TRUE(history->isVisible());
    for (int tick = 1; tick <= 50; ++tick)
        faded->fade();
    ASSERT_EQ(faded->lines().size(), 1);
    EXPECT_EQ(faded->lines().first().alpha, 5);
    faded->fade();
    EXPECT_TRUE(faded->lines().isEmpty());
    EXPECT_FALSE(faded->isFading());
    EXPECT_FALSE(history->isVisible());
}

TEST_F(PvCommandLineHistoryTest, AnOlderLineGoesFirstWithEveryLineBeforeIt)
{
    faded->append(QStringLiteral("old"));
    faded->append(QStringLiteral("older than new"));
    for (int tick = 0; tick < 10; ++tick)
        faded->fade();
    faded->append(QStringLiteral("new"));
    for (int tick = 0; tick < 40; ++tick)
        faded->fade();
    ASSERT_EQ(fadedLines(), (QStringList{"old", "older than new", "new"}));
    EXPECT_EQ(faded->lines().at(1).alpha, 5);
    faded->fade();
    EXPECT_EQ(fadedLines(), QStringList{"new"});
    EXPECT_EQ(faded->lines().first().alpha, 50);

    // Back over the tool bar every line is opaque again.
    history->stopFading();
    EXPECT_EQ(faded->lines().first().alpha, 255);
}

TEST_F(PvCommandLineHistoryTest, OfSevenFadingLinesSixAreDrawn)
{
    QStringList seven;
    for (int n = 1; n <= 7; ++n) {
        seven.append(QStringLiteral("line %1").arg(n));
        faded->append(seven.last());
    }
    ASSERT_EQ(faded->lines().size(), 7);
    (void)faded->grab();
    EXPECT_EQ(fadedLines(), seven.mid(1));
}

TEST_F(PvCommandLineHistoryTest, TheWindowSitsOnTheEditLineAtItsWidth)
{
    PVUI::CommandLineEditor *editor = bar->editor();
    // Unfolding shows the full history, folding the empty fading page.
    editor->folderClicked();
    EXPECT_EQ(history->currentIndex(), 1);
    EXPECT_TRUE(history->isVisible());
    const QPoint editorTopLeft = editor->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(history->width(), editor->width());
    EXPECT_GE(history->height(), 105);
    EXPECT_EQ(history->geometry().left(), editorTopLeft.x());
    EXPECT_EQ(history->geometry().bottom() + 1, editorTopLeft.y());
    EXPECT_EQ(history->maxTextLine(), history->height() / history->textHeight() - 1);

    faded->append(QStringLiteral("a line"));
    editor->folderClicked();
    EXPECT_EQ(history->currentIndex(), 0);
    EXPECT_TRUE(faded->lines().isEmpty());

    // The edit line moves: the window follows.
    bar->move(90, 500);
    history->adjustGeometry();
    EXPECT_EQ(history->geometry().bottom() + 1, editor->mapToGlobal(QPoint(0, 0)).y());

    // Shown only while its edit line is.
    bar->hide();
    history->setVisible(true);
    EXPECT_FALSE(history->isVisible());
}

TEST_F(PvCommandLineHistoryTest, OnlyTheFullHistoryTakesTheMouse)
{
    // The fading lines lie over the drawing, whose picks go through them; the window keeps its
    // native window, and so its place, across the changes.
    faded->append(QStringLiteral("a line"));
    ASSERT_TRUE(history->isVisible());
    const QWindow *handle = history->windowHandle();
    ASSERT_NE(handle, nullptr);
    const auto takesTheMouse = [&] {
        EXPECT_EQ(history->windowHandle(), handle);
        EXPECT_EQ(history->windowFlags().testFlag(Qt::WindowTransparentForInput),
                  handle->flags().testFlag(Qt::WindowTransparentForInput));
        return !handle->flags().testFlag(Qt::WindowTransparentForInput);
    };
    EXPECT_FALSE(takesTheMouse());
    bar->editor()->folderClicked();
    EXPECT_TRUE(history->isVisible());
    EXPECT_TRUE(takesTheMouse());
    bar->editor()->folderClicked();
    EXPECT_TRUE(history->isVisible());
    EXPECT_FALSE(takesTheMouse());
    EXPECT_TRUE(history->windowFlags().testFlag(Qt::Tool));
}

TEST_F(PvCommandLineHistoryTest, AutoHidingFoldsTheFullHistory)
{
    bar->editor()->folderClicked();
    ASSERT_EQ(history->currentIndex(), 1);
    history->autoHide();
    EXPECT_FALSE(history->isVisible());
    EXPECT_TRUE(bar->editor()->isFolded());
    EXPECT_EQ(history->currentIndex(), 0);
}

TEST_F(PvCommandLineHistoryTest, TheTopEdgeResizesTheWindowDownToItsMinimumHeight)
{
    bar->editor()->folderClicked();
    history->setGeometry(40, 300, 640, 200);
    const QRect start = history->geometry();
    const auto mouse = [this](QEvent::Type type, int y, Qt::MouseButtons buttons) {
        const QPoint global(100, y);
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, history->mapFromGlobal(global), global, button, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(history, &event);
    };
    mouse(QEvent::MouseMove, start.top() + 60, Qt::NoButton);
    EXPECT_EQ(history->cursor().shape(), Qt::ArrowCursor);
    mouse(QEvent::MouseMove, start.top() + 2, Qt::NoButton);
    EXPECT_EQ(history->cursor().shape(), Qt::SizeVerCursor);
    mouse(QEvent::MouseButtonPress, start.top() + 2, Qt::LeftButton);
    mouse(QEvent::MouseMove, start.top() - 40, Qt::LeftButton);
    EXPECT_EQ(history->geometry().top(), start.top() - 40);
    EXPECT_EQ(history->geometry().bottom(), start.bottom());
    // Lower than the minimum height: the top stays.
    mouse(QEvent::MouseMove, start.bottom() - 100, Qt::LeftButton);
    EXPECT_EQ(history->geometry().top(), start.top() - 40);
    mouse(QEvent::MouseButtonRelease, start.bottom() - 100, Qt::NoButton);
    mouse(QEvent::MouseMove, start.top() + 60, Qt::NoButton);
    EXPECT_EQ(history->cursor().shape(), Qt::ArrowCursor);

    // Over the full-history page too.
    QWidget *page = persistent->viewport();
    const QPoint top(100, history->geometry().top() + 1);
    QMouseEvent move(QEvent::MouseMove, page->mapFromGlobal(top), top, Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(page, &move);
    EXPECT_EQ(history->cursor().shape(), Qt::SizeVerCursor);
}

TEST(PvCommandLineHistoryEdge, TheFirstMoveOntoTheTopEdgeShowsTheResizeCursor)
{
    // The edge of the previous move is shared by every window: only a fresh process shows the
    // first move of all.
    ::testing::GTEST_FLAG(death_test_style) = "threadsafe";
    EXPECT_EXIT(
            {
                PVUI::CommandLineEditor editor;
                editor.setGeometry(40, 600, 640, 20);
                editor.show();
                PVUI::CommandLineHistory history(&editor);
                history.setGeometry(40, 300, 640, 200);
                history.show();
                const QPoint top(100, history.geometry().top() + 1);
                QMouseEvent move(QEvent::MouseMove, history.mapFromGlobal(top), top, Qt::NoButton,
                                 Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(&history, &move);
                std::_Exit(history.cursor().shape() == Qt::SizeVerCursor ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
}
