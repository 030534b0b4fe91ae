// Drawings the program cannot open, on a real X server: a run with a drawing open asks File >
// Open (its key) for a 2018 drawing, an R12 one, an R10 one, a damaged DXF and a damaged DWG one
// after another; a run names a 2018 drawing on its command line. Each refused drawing shows one message
// box naming the file and the reason, and a line on the command line of the drawing still open,
// and leaves the program and that drawing as they were: no new tab, the same window, maximized
// as before, the same picture. The child answers the message boxes and the file dialog through
// their hooks and writes what it found into a report. The message box hook keeps the event loop
// running for a while, as a box waiting for the user does, so that the windows behind it paint and
// their timers fire while the refusal is shown.
// Other runs close the program, or a drawing by each of the ways the shell closes one (its tab,
// File > Close, Ctrl+W, Close All, its window, the close commands), while the refusal is shown:
// the close waits for the open and is done once it is over, and the tab button lists the drawings
// the tabs show meanwhile.
// A run of three drawings, one modified, closes the active one by Ctrl+W, and by its tab's close
// button, one after another: each close takes exactly that drawing, its tab and its tab button
// entry, the save question comes once a close, and a cancelled one keeps the drawing listed.

#include "PvApplication.h"
#include "PvQtFileDialog.h"
#include "PvSettingsPath.h"
#include "PvShellRunSupport.h"
#include "PvShownStepRunner.h"
#include "PvXServer.h"
#include "TavoDocContext.h"
#include "TavoDocData.h"
#include "TavoPostMessage.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QSettings>
#include <QTabBar>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>
#include <xcb/xcb.h>

#include "CommandLineHistory.h"
#include "DrawingDoc.h"
#include "DrawingFrame.h"
#include "DrawingView.h"
#include "DrawingWindow.h"
#include "MainWindow.h"
#include "PersistentHistory.h"
#include "QPvMessageCenter.h"
#include "TabButton.h"
#include "Workbench.h"

namespace {

/// A drawing the run asks File > Open for, and what the message box must say of it.
struct RefusedDrawing
{
    QString path;
    /// Words of the reason; empty for a drawing that opens.
    QString reason;
};

/// Set in the child only.
QList<RefusedDrawing> g_asked;
QString g_report;
/// The texts of the message boxes shown, in order.
QStringList g_boxes;
/// What the next file dialogs answer, one name each; an empty list cancels.
QStringList g_dialogAnswers;
int g_dialogsShown = 0;
/// Log lines that tell of a file opened without a name.
QStringList g_unnamedOpens;

/// Writes the child's report: "looked", then one fault a line.
void writeReport(const QStringList &faults)
{
    QFile file(g_report);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return;
    file.write("looked\n");
    for (const QString &fault : faults)
        file.write(fault.toUtf8() + '\n');
}

QtMessageHandler g_formerHandler = nullptr;
/// Set while a message box waits for its answer: the runs look at nothing meanwhile.
bool g_boxWaiting = false;
/// Set in the child: what is done while a box waits, as by a user who closes the program or a
/// drawing with a refusal showing.
void (*g_whileBoxWaits)(PVUI::Application *) = nullptr;
/// The names of the drawings shown when a box was answered, one list a box.
QList<QStringList> g_shownAfterBox;
/// The texts of the tabs and of the tab button's entries when the first box was answered.
QStringList g_tabsAfterBox;
QStringList g_entriesAfterBox;
/// Set in the child: the next save question is answered Cancel, the later ones No.
bool g_cancelNextSaveQuestion = false;
/// The names of the drawings shown when the run ends, after its opens.
QStringList g_shownAtTheEnd;
/// Whether the menus after the first were usable when the run ended.
bool g_menusOnAtTheEnd = false;
/// What a run's own steps could not do.
QStringList g_runFaults;

QTabBar *tabBarOf(PVUI::Application *app)
{
    auto *main = app ? qobject_cast<PVUI::MainWindow *>(app->mainWindow()) : nullptr;
    return main && main->mdiArea() ? main->mdiArea()->findChild<QTabBar *>() : nullptr;
}

QStringList tabTexts(PVUI::Application *app)
{
    QStringList texts;
    QTabBar *tabs = tabBarOf(app);
    for (int index = 0; tabs && index < tabs->count(); ++index)
        texts << tabs->tabText(index);
    return texts;
}

/// The tab button's entries of drawings, after Close All, Restore and the separator: all of
/// them, or only those that are ticked.
QStringList tabButtonEntries(PVUI::Application *app, bool tickedOnly = false)
{
    auto *button =
            app && app->mainWindow() ? app->mainWindow()->findChild<PVUI::TabButton *>() : nullptr;
    const QList<QAction *> actions = button ? button->windowMenu()->actions() : QList<QAction *>();
    QStringList texts;
    for (int index = 3; index < actions.size(); ++index)
        if (!tickedOnly || actions.at(index)->isChecked())
            texts << actions.at(index)->text();
    return texts;
}

/// The tab button's entries that are ticked.
QStringList tickedTabButtonEntries(PVUI::Application *app)
{
    return tabButtonEntries(app, true);
}

/// Keeps the text and answers as a user who keeps nothing: No to a question (Cancel to a save
/// question the run asks to cancel), else OK.
int answerRefusedBox(const wchar_t *text, unsigned int type)
{
    g_boxes << QString::fromWCharArray(text);
    if (QCoreApplication::instance() && !g_boxWaiting) {
        g_boxWaiting = true;
        QEventLoop waiting;
        // What the user does while a box waits is done once, at the first box.
        if (g_whileBoxWaits)
            QTimer::singleShot(100, &waiting, [] {
                auto *app = qobject_cast<PVUI::Application *>(QCoreApplication::instance());
                if (app && app->mainWindow() && app->workbench())
                    std::exchange(g_whileBoxWaits, nullptr)(app);
            });
        QTimer::singleShot(400, &waiting, &QEventLoop::quit);
        waiting.exec();
        g_boxWaiting = false;
        QStringList shown;
        auto *app = qobject_cast<PVUI::Application *>(QCoreApplication::instance());
        if (app && app->workbench())
            for (const PVUI::DrawingWindow *window : app->workbench()->drawingWindows())
                shown << QFileInfo(window->drawingFullPath()).fileName();
        if (g_shownAfterBox.isEmpty()) {
            g_tabsAfterBox = tabTexts(app);
            g_entriesAfterBox = tabButtonEntries(app);
        }
        g_shownAfterBox << shown;
    }
    const unsigned int buttons = type & MB_TYPEMASK;
    if (buttons == MB_YESNOCANCEL && g_cancelNextSaveQuestion) {
        g_cancelNextSaveQuestion = false;
        return IDCANCEL;
    }
    return buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? IDNO : IDOK;
}

int answerRefusedDialog(PvQtFileDialog &dialog)
{
    ++g_dialogsShown;
    if (g_dialogAnswers.isEmpty())
        return IDCANCEL;
    const QString chosen = g_dialogAnswers.takeFirst();
    const QStringList filters = dialog.attributes().nameFilters;
    dialog.acceptSelection({chosen}, filters.isEmpty() ? QString() : filters.first());
    return IDOK;
}

void watchUnnamedOpens(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (text.contains(QLatin1String("No file name specified")))
        g_unnamedOpens << text;
    if (g_formerHandler)
        g_formerHandler(type, context, text);
}

QString historyText(QMainWindow *window)
{
    auto *history = window ? window->findChild<PVUI::CommandLineHistory *>() : nullptr;
    return history && history->persistentPage() ? history->persistentPage()->toPlainText()
                                                : QString();
}

/// The windows of drawings in the main window's area, shown as its tabs.
int tabCount(QMainWindow *window)
{
    auto *main = qobject_cast<PVUI::MainWindow *>(window);
    return main && main->mdiArea() ? main->mdiArea()->subWindowList().size() : -1;
}

/// What a drawing window shows and how it sits.
struct Shown
{
    PVUI::DrawingWindow *window = nullptr;
    QString path;
    bool maximized = false;
    QImage picture;
    /// Where the command line's history lies over the picture, when it shows: its lines fade
    /// over the drawing.
    QRect history;
};

/// Whether the pictures agree outside the parts the history covers in either.
bool samePictureOutsideHistory(const Shown &a, const Shown &b)
{
    if (a.picture.size() != b.picture.size())
        return false;
    QImage left = a.picture.convertToFormat(QImage::Format_RGB32);
    QImage right = b.picture.convertToFormat(QImage::Format_RGB32);
    for (const QRect &covered : {a.history, b.history}) {
        if (covered.isEmpty())
            continue;
        QPainter(&left).fillRect(covered, Qt::black);
        QPainter(&right).fillRect(covered, Qt::black);
    }
    return left == right;
}

Shown shownNow(PVUI::Application *app)
{
    Shown shown;
    shown.window = app->workbench()->currentDrawingWindow();
    if (!shown.window)
        return shown;
    shown.path = shown.window->drawingFullPath();
    shown.maximized = shown.window->frame() && shown.window->frame()->isMaximized();
    PVUI::DrawingView *view = shown.window->view();
    auto *history = app->mainWindow()->findChild<PVUI::CommandLineHistory *>();
    if (view && history && history->isVisible())
        shown.history = QRect(history->mapToGlobal(QPoint()) - view->mapToGlobal(QPoint()),
                              history->size());
    QWindow *handle = app->mainWindow()->windowHandle();
    if (view && handle && handle->screen())
        shown.picture = handle->screen()
                                ->grabWindow(app->mainWindow()->winId(),
                                             view->mapTo(app->mainWindow(), QPoint()).x(),
                                             view->mapTo(app->mainWindow(), QPoint()).y(),
                                             view->width(), view->height())
                                .toImage();
    return shown;
}

/// Asks File > Open for each drawing of g_asked in turn, with the drawing of the command line
/// open, and writes what differs from the expected into the report.
class RefusedRun : public QObject
{
public:
    // Made while the application object is built, when it is not yet an Application: it is
    // taken up at the first tick.
    explicit RefusedRun(QObject *parent) : QObject(parent)
    {
        m_clock.start();
        auto *timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, &RefusedRun::tick);
        timer->start(50);
    }

private:
    void tick()
    {
        m_app = qobject_cast<PVUI::Application *>(QCoreApplication::instance());
        if (m_done || g_boxWaiting || !m_app || !m_app->workbench() || !m_app->mainWindow()
            || QThread::currentThread()->loopLevel() == 0)
            return;
        if (m_clock.elapsed() > 60000) {
            m_faults << QStringLiteral("the run took more than 60 s at step %1").arg(m_index);
            return finish();
        }
        if (m_index < 0)
            return waitForTheDrawing();
        if (m_waitingSince.isValid())
            return lookAfterTheOpen();
        if (m_index >= g_asked.size())
            return finish();
        askFor(g_asked.at(m_index));
    }

    void waitForTheDrawing()
    {
        QMainWindow *window = m_app->mainWindow();
        PVUI::DrawingWindow *drawing = m_app->workbench()->currentDrawingWindow();
        if (!drawing || drawing->drawingFullPath().isEmpty() || !window->windowHandle()
            || !window->windowHandle()->isExposed()) {
            if (m_clock.elapsed() > 20000) {
                m_faults << QStringLiteral("the first drawing never showed");
                finish();
            }
            return;
        }
        // Time for the first frames; then the picture must hold still.
        if (!m_settle.isValid())
            m_settle.start();
        if (m_settle.elapsed() < 1500)
            return;
        m_before = shownNow(m_app);
        if (m_before.picture.isNull())
            m_faults << QStringLiteral("no picture of the first drawing");
        m_windows = m_app->workbench()->drawingWindows().size();
        m_tabs = tabCount(window);
        m_index = 0;
        if (!g_boxes.isEmpty())
            m_faults << QStringLiteral("a box before any refusal: ") + g_boxes.join(" | ");
    }

    void askFor(const RefusedDrawing &drawing)
    {
        m_boxes = g_boxes.size();
        m_dialogs = g_dialogsShown;
        m_history = historyText(m_app->mainWindow());
        g_dialogAnswers = QStringList{drawing.path};
        // The user's key of File > Open.
        QMainWindow *window = m_app->mainWindow();
        window->activateWindow();
        QTest::keyClick(window, Qt::Key_O, Qt::ControlModifier);
        m_waitingSince.start();
    }

    void lookAfterTheOpen()
    {
        const RefusedDrawing &drawing = g_asked.at(m_index);
        // The open runs in a later pass of the loop; its box is answered inside it.
        if (g_dialogsShown == m_dialogs && m_waitingSince.elapsed() < 10000)
            return;
        if (m_waitingSince.elapsed() < 1500)
            return;
        m_waitingSince.invalidate();
        const QString name = QFileInfo(drawing.path).fileName();
        const QString trace = QStringLiteral("%1: ").arg(name);
        if (g_dialogsShown == m_dialogs)
            m_faults << trace + QStringLiteral("File > Open showed no dialog");
        const QStringList boxes = g_boxes.mid(m_boxes);
        const QString added = historyText(m_app->mainWindow()).mid(m_history.size());
        if (drawing.reason.isEmpty()) {
            // A drawing that opens: a tab of its own, and no box.
            if (!boxes.isEmpty())
                m_faults << trace + QStringLiteral("boxes ") + boxes.join(" | ");
            const PVUI::DrawingWindow *shown = m_app->workbench()->currentDrawingWindow();
            if (!shown || shown == m_before.window
                || QFileInfo(shown->drawingFullPath()).fileName() != name)
                m_faults << trace + QStringLiteral("it did not open in a window of its own");
            if (m_app->workbench()->drawingWindows().size() != m_windows + 1)
                m_faults << trace
                                    + QStringLiteral("%1 drawing windows")
                                              .arg(m_app->workbench()->drawingWindows().size());
            ++m_index;
            return;
        }
        if (boxes.size() != 1)
            m_faults << trace + QStringLiteral("%1 boxes: ").arg(boxes.size()) + boxes.join(" | ");
        else if (!boxes.first().contains(name) || !boxes.first().contains(drawing.reason))
            m_faults << trace + QStringLiteral("the box reads \"%1\"").arg(boxes.first());
        if (!added.contains(name) || !added.contains(drawing.reason))
            m_faults << trace + QStringLiteral("the history got \"%1\"").arg(added);
        if (m_app->workbench()->drawingWindows().size() != m_windows)
            m_faults << trace
                                + QStringLiteral("%1 drawing windows")
                                          .arg(m_app->workbench()->drawingWindows().size());
        if (tabCount(m_app->mainWindow()) != m_tabs)
            m_faults << trace + QStringLiteral("%1 tabs").arg(tabCount(m_app->mainWindow()));
        const Shown after = shownNow(m_app);
        if (after.window != m_before.window || after.path != m_before.path)
            m_faults << trace + QStringLiteral("the current drawing is now \"%1\"").arg(after.path);
        if (after.maximized != m_before.maximized)
            m_faults << trace
                                + QStringLiteral("the drawing's window is %1 maximized")
                                          .arg(after.maximized ? "now" : "no longer");
        if (!samePictureOutsideHistory(after, m_before)) {
            m_faults << trace + QStringLiteral("the drawing's picture changed");
            const QString folder = qEnvironmentVariable("PV_SCREENSHOT_DIR");
            if (!folder.isEmpty()) {
                (void)m_before.picture.save(folder + QStringLiteral("/refused-before.png"));
                (void)after.picture.save(folder + QStringLiteral("/refused-") + name
                                         + QStringLiteral(".png"));
            }
        }
        ++m_index;
    }

    void finish()
    {
        if (m_done)
            return;
        m_done = true;
        for (const QString &line : qAsConst(g_unnamedOpens))
            m_faults << QStringLiteral("Qt logged: ") + line;
        writeReport(m_faults);
        for (const PVUI::DrawingWindow *window : m_app->workbench()->drawingWindows())
            g_shownAtTheEnd << QFileInfo(window->drawingFullPath()).fileName();
        QMenuBar *bar = m_app->workbench()->menuBar();
        g_menusOnAtTheEnd = bar && bar->actions().size() > 1 && bar->actions().at(1)->isEnabled();
        // A close that is lost leaves the program running: it is ended with a code of its own.
        QTimer::singleShot(15000, [] { std::_Exit(3); });
        m_app->mainWindow()->close();
    }

    PVUI::Application *m_app = nullptr;
    QElapsedTimer m_clock;
    QElapsedTimer m_settle;
    QElapsedTimer m_waitingSince;
    int m_index = -1;
    bool m_done = false;
    Shown m_before;
    int m_windows = 0;
    int m_tabs = 0;
    int m_boxes = 0;
    int m_dialogs = 0;
    QString m_history;
    QStringList m_faults;
};

/// Waits until the start-up's open of the command line's drawing has ended, checks that it left
/// no drawing and one box, and closes the main window.
class RefusedStartRun : public QObject
{
public:
    RefusedStartRun(PVUI::Application *app, RefusedDrawing drawing)
        : m_app(app), m_drawing(std::move(drawing))
    {
        m_clock.start();
        auto *timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, &RefusedStartRun::tick);
        timer->start(50);
    }

private:
    void tick()
    {
        if (m_done || g_boxWaiting || !m_app->workbench() || !m_app->mainWindow()
            || QThread::currentThread()->loopLevel() == 0)
            return;
        QWindow *handle = m_app->mainWindow()->windowHandle();
        if ((g_boxes.isEmpty() || !handle || !handle->isExposed()) && m_clock.elapsed() < 20000)
            return;
        if (!m_settle.isValid())
            m_settle.start();
        if (m_settle.elapsed() < 1000)
            return;
        m_done = true;
        QStringList faults;
        const QString name = QFileInfo(m_drawing.path).fileName();
        if (g_boxes.size() != 1)
            faults << QStringLiteral("%1 boxes: ").arg(g_boxes.size()) + g_boxes.join(" | ");
        else if (!g_boxes.first().contains(name) || !g_boxes.first().contains(m_drawing.reason))
            faults << QStringLiteral("the box reads \"%1\"").arg(g_boxes.first());
        if (!m_app->workbench()->drawingWindows().isEmpty())
            faults << QStringLiteral("%1 drawing windows, the first \"%2\"")
                              .arg(m_app->workbench()->drawingWindows().size())
                              .arg(m_app->workbench()->drawingWindows().first()->drawingFullPath());
        if (tabCount(m_app->mainWindow()) != 0)
            faults << QStringLiteral("%1 tabs").arg(tabCount(m_app->mainWindow()));
        for (const QString &line : qAsConst(g_unnamedOpens))
            faults << QStringLiteral("Qt logged: ") + line;
        writeReport(faults);
        m_app->mainWindow()->close();
    }

    PVUI::Application *m_app;
    RefusedDrawing m_drawing;
    QElapsedTimer m_clock;
    QElapsedTimer m_settle;
    bool m_done = false;
};

class PvOpenRefusedTest : public PvShellWindowRunTest
{
protected:
    void SetUp() override
    {
        PvShellWindowRunTest::SetUp();
        report = data.path() + QStringLiteral("/report.txt");
    }

    /// A copy of a drawing under name in the test's folder, so that no open touches the source.
    QString copied(const QString &from, const QString &name)
    {
        const QString to = data.path() + QLatin1Char('/') + name;
        if (!QFile::copy(from, to))
            return QString();
        (void)QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
        return to;
    }

    /// The test's own copies of a drawing newer than 2013, which is refused, and of the sample,
    /// which opens; empty when the copy failed.
    QString refusedCopy()
    {
        return copied(QStringLiteral(PV_TESTDATA_DIR "/refused-2018.dxf"),
                      QStringLiteral("columns 2018.dxf"));
    }

    QString openCopy()
    {
        return copied(QStringLiteral(PV_TEST_SOURCE_DIR "/Resources/Samples/sample.dxf"),
                      QStringLiteral("open.dxf"));
    }

    /// The report's lines after "looked", one a line, or the whole report when it lacks that
    /// line.
    std::string findings() const
    {
        QFile file(report);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return "no report";
        QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
        if (lines.value(0) != QLatin1String("looked"))
            return lines.isEmpty() ? "an empty report" : lines.join('\n').toStdString();
        lines.removeFirst();
        return lines.join('\n').toStdString();
    }

    QString report;
};

/// The child's side: hooks installed, the program run as main runs it.
int runRefused(int &argc, char **argv)
{
    (void)PvSetMessageBoxAnswerHook(&answerRefusedBox);
    (void)PvSetFileDialogAnswerHook(&answerRefusedDialog);
    g_formerHandler = qInstallMessageHandler(&watchUnnamedOpens);
    return PVUI::pvShellMain(argc, argv);
}

/// The child's side of a run that opens one drawing from its command line, watched by
/// RefusedStartRun in place of RefusedRun.
int runRefusedStart(int &argc, char **argv, const RefusedDrawing &drawing, const QString &report)
{
    g_report = report;
    (void)PvSetMessageBoxAnswerHook(&answerRefusedBox);
    g_formerHandler = qInstallMessageHandler(&watchUnnamedOpens);
    (void)PVUI::pvEnsureUtf8CharacterType();
    PVUI::Application app(argc, argv);
    RefusedStartRun run(&app, drawing);
    return app.run();
}

/// The child's side of a run whose main window is closed while a refusal shows: of the
/// command line's drawing, or, with asked, of the drawing File > Open asks for with the command
/// line's drawing open. The program ends once the open has ended, after one box, and the
/// drawing open before is still shown when the box is answered.
int runClosedMeanwhile(int &argc, char **argv, const QString &report,
                       const QList<RefusedDrawing> &asked, const QString &openBefore)
{
    g_report = report;
    g_asked = asked;
    g_whileBoxWaits = [](PVUI::Application *app) { (void)app->mainWindow()->close(); };
    (void)PvSetMessageBoxAnswerHook(&answerRefusedBox);
    (void)PvSetFileDialogAnswerHook(&answerRefusedDialog);
    (void)PVUI::pvEnsureUtf8CharacterType();
    PVUI::Application app(argc, argv);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [&app, openBefore] {
        QStringList faults;
        if (g_boxes.size() != 1)
            faults << QStringLiteral("%1 boxes: ").arg(g_boxes.size()) + g_boxes.join(" | ");
        else if (!openBefore.isEmpty() && !g_shownAfterBox.value(0).contains(openBefore))
            faults << QStringLiteral("after the box: ") + g_shownAfterBox.value(0).join(" | ");
        if (app.workbench() && !app.workbench()->drawingWindows().isEmpty())
            faults << QStringLiteral("%1 drawing windows")
                              .arg(app.workbench()->drawingWindows().size());
        writeReport(faults);
    });
    // A close that is lost leaves the program running: it is ended with a code of its own.
    QTimer::singleShot(40000, [] { std::_Exit(3); });
    return app.run();
}

/// A route by which a drawing is closed while a refusal shows.
struct RouteWhileBoxWaits
{
    const char *name;
    /// The drawing the route closes, which it makes the current one where the route closes
    /// that; null for a route that closes them all.
    const char *target;
    void (*take)(PVUI::Application *app);
    /// The drawings left once the close, waiting for the open, is done; null where the request
    /// is queued and closes the drawing current when it is handled, the one or the other.
    const char *left;
    /// The boxes of the whole run: the refusal, and each save question.
    int boxes = 1;
};

/// Set in the child: the name of the drawing the route closes.
QString g_routeTarget;

/// The window of the drawing the route closes, made the current one; null when there is none.
PVUI::DrawingWindow *targetWindow(PVUI::Application *app)
{
    for (PVUI::DrawingWindow *window : app->workbench()->drawingWindows())
        if (QFileInfo(window->drawingFullPath()).fileName() == g_routeTarget) {
            window->activate(true);
            return window;
        }
    g_runFaults << QStringLiteral("no window of ") + g_routeTarget;
    return nullptr;
}

/// The first entry of the menu bar's menus whose text, without its "&", is text.
QAction *menuAction(PVUI::Application *app, const QString &text)
{
    QMenuBar *bar = app->workbench()->menuBar();
    for (QAction *top : bar ? bar->actions() : QList<QAction *>())
        for (QAction *action : top->menu() ? top->menu()->actions() : QList<QAction *>())
            if (action->text().remove(QLatin1Char('&')) == text)
                return action;
    return nullptr;
}

void clickTheTabsCloseButton(PVUI::Application *app)
{
    auto *main = qobject_cast<PVUI::MainWindow *>(app->mainWindow());
    QTabBar *tabs = main && main->mdiArea() ? main->mdiArea()->findChild<QTabBar *>() : nullptr;
    for (int index = 0; tabs && index < tabs->count(); ++index)
        if (tabs->tabText(index) == g_routeTarget) {
            if (QWidget *button = tabs->tabButton(index, QTabBar::RightSide))
                return QTest::mouseClick(button, Qt::LeftButton);
        }
    g_runFaults << QStringLiteral("no close button on the tab of ") + g_routeTarget;
}

void closeTheDrawingsWindow(PVUI::Application *app)
{
    PVUI::DrawingWindow *window = targetWindow(app);
    if (window && window->frame())
        (void)window->frame()->close();
}

/// Makes the route's drawing the current one, modified when modified with its next save question
/// cancelled, and presses Ctrl+W three times.
void pressCloseThrice(PVUI::Application *app, bool modified)
{
    PVUI::DrawingWindow *window = targetWindow(app);
    PVUI::DrawingDoc *doc = window && window->view() ? window->view()->dwgDoc() : nullptr;
    TavoDocData *data = doc ? ktedDocDataByDocContext(doc->GetTavoDocContext()) : nullptr;
    if (!data) {
        g_runFaults << QStringLiteral("no document data of ") + g_routeTarget;
        return;
    }
    if (modified) {
        data->_dbmod = 1;
        g_cancelNextSaveQuestion = true;
    }
    for (int press = 0; press < 3; ++press)
        QTest::keyClick(app->mainWindow(), Qt::Key_W, Qt::ControlModifier);
}

const char kRefused[] = "columns 2018.dxf";
const char kOpen[] = "open.dxf";

const RouteWhileBoxWaits kRoutesWhileBoxWaits[] = {
        {"the tab's close button", kRefused, &clickTheTabsCloseButton, kOpen},
        {"the tab's close button", kOpen, &clickTheTabsCloseButton, ""},
        {"File > Close", kRefused,
         [](PVUI::Application *app) {
             QAction *close =
                     targetWindow(app) ? menuAction(app, QStringLiteral("Close")) : nullptr;
             if (close)
                 close->trigger();
             else
                 g_runFaults << QStringLiteral("no File > Close");
         },
         nullptr},
        {"Ctrl+W", kRefused,
         [](PVUI::Application *app) {
             if (targetWindow(app))
                 QTest::keyClick(app->mainWindow(), Qt::Key_W, Qt::ControlModifier);
         },
         nullptr},
        {"the tab button's Close All", nullptr,
         [](PVUI::Application *app) {
             auto *button = app->mainWindow()->findChild<PVUI::TabButton *>();
             QAction *close = button ? button->windowMenu()->actions().value(0) : nullptr;
             if (close)
                 close->trigger();
             else
                 g_runFaults << QStringLiteral("no Close All");
         },
         ""},
        {"the drawing window's own close", kRefused, &closeTheDrawingsWindow, kOpen},
        {"the drawing window's own close", kOpen, &closeTheDrawingsWindow, ""},
        {"the CLOSE command's message", kRefused,
         [](PVUI::Application *app) {
             if (targetWindow(app))
                 (void)tavoPostMessageToWnd(kPostCloseDrawing, 16, 0, 0);
         },
         nullptr},
        {"the CLOSEALL command's message", nullptr,
         [](PVUI::Application *) {
             (void)tavoPostMessageToWnd(kPostGivenMessage, kWmCommand, kCmdCloseAllDrawings, 0);
         },
         ""},
        // However often its close is asked, a drawing is closed once, and a modified one asks
        // once: its question cancelled, it stays until the program's close asks again,
        // answered No.
        {"Ctrl+W three times", kOpen, [](PVUI::Application *app) { pressCloseThrice(app, false); },
         ""},
        {"Ctrl+W three times on a modified drawing", kOpen,
         [](PVUI::Application *app) { pressCloseThrice(app, true); }, kOpen, 3},
};

/// The child's side of a run that asks File > Open for asked with the command line's drawing
/// open and takes route while the refusal shows. The drawing open before is still shown when
/// the box is answered, the close is done once the open is over, and the program ends when its
/// main window is closed after that.
int runRouteMeanwhile(int &argc, char **argv, const QString &report,
                      const QList<RefusedDrawing> &asked, const RouteWhileBoxWaits &route)
{
    g_report = report;
    g_asked = asked;
    g_whileBoxWaits = route.take;
    g_routeTarget = QString::fromUtf8(route.target ? route.target : "");
    (void)PvSetMessageBoxAnswerHook(&answerRefusedBox);
    (void)PvSetFileDialogAnswerHook(&answerRefusedDialog);
    (void)PVUI::pvEnsureUtf8CharacterType();
    PVUI::Application app(argc, argv);
    const char *left = route.left;
    const int boxes = route.boxes;
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [left, boxes] {
        QStringList faults;
        if (g_tabsAfterBox != g_entriesAfterBox)
            faults << QStringLiteral("after the box: tabs ") + g_tabsAfterBox.join(" | ")
                              + QStringLiteral(", tab button entries ")
                              + g_entriesAfterBox.join(" | ");
        if (g_boxes.size() != boxes)
            faults << QStringLiteral("%1 boxes: ").arg(g_boxes.size()) + g_boxes.join(" | ");
        else if (!g_shownAfterBox.value(0).contains(QStringLiteral("open.dxf")))
            faults << QStringLiteral("after the box: ") + g_shownAfterBox.value(0).join(" | ");
        faults << g_runFaults;
        const QString end = g_shownAtTheEnd.join(" | ");
        if (left ? end != QLatin1String(left) : !end.isEmpty() && end != QLatin1String(kOpen))
            faults << QStringLiteral("at the end: ") + end;
        // With no drawing left only the first menu's opening entries stay usable.
        if (g_menusOnAtTheEnd == g_shownAtTheEnd.isEmpty())
            faults << QStringLiteral("the menus are %1 at the end")
                              .arg(g_menusOnAtTheEnd ? "on" : "off");
        writeReport(faults);
    });
    // A close that is lost leaves the program running: it is ended with a code of its own.
    QTimer::singleShot(40000, [] { std::_Exit(3); });
    return app.run();
}

void startRefusedRun()
{
    if (!g_asked.isEmpty())
        new RefusedRun(QCoreApplication::instance());
}

TEST_F(PvOpenRefusedTest, RefusedDrawingsSayWhyAndLeaveTheOpenDrawingAsItWas)
{
    const QString kOlderDxf = QStringLiteral(
            "The version of this file is too low (R12 or before). MORVA reads DXF files of R13 "
            "to 2013.");
    const QString open = copied(QStringLiteral(PV_TEST_SOURCE_DIR "/Resources/Samples/sample.dxf"),
                                QStringLiteral("open.dxf"));
    const QList<RefusedDrawing> asked = {
            {copied(QStringLiteral(PV_TESTDATA_DIR "/refused-2018.dxf"),
                    QStringLiteral("columns 2018.dxf")),
             QStringLiteral("newer than 2013")},
            // Each reason has one text, whichever reader refuses the file: the DXF reader
            // stops at R13, the DWG loaders read back to release 2.5.
            {copied(QStringLiteral(PV_TESTDATA_DIR "/refused-r12.dxf"),
                    QStringLiteral("ascii r12.dxf")),
             kOlderDxf},
            {copied(QStringLiteral(PV_TESTDATA_DIR "/refused-r10.dxf"),
                    QStringLiteral("ascii r10.dxf")),
             kOlderDxf},
            {copied(QStringLiteral(PV_TESTDATA_DIR "/refused-header-only.dxf"),
                    QStringLiteral("header only.dxf")),
             kOlderDxf},
            {copied(QStringLiteral(PV_TESTDATA_DIR "/refused-ac1010.dwg"),
                    QStringLiteral("between r12 and r13.dwg")),
             QStringLiteral("It is saved in a DWG format MORVA does not read (older than release "
                            "2.5, or between R12 and R13). MORVA reads DWG drawings of release 2.5 "
                            "to 2013.")},
            {copied(QStringLiteral(PV_TESTDATA_DIR "/refused-damaged.dxf"),
                    QStringLiteral("damaged.dxf")),
             QStringLiteral("damaged")},
            {copied(QStringLiteral(PV_TESTDATA_DIR "/refused-damaged.dwg"),
                    QStringLiteral("damaged.dwg")),
             QStringLiteral("damaged")},
            // A drawing that opens after the refusals: the program still ends when its window
            // is closed with two drawings open.
            {copied(QStringLiteral(PV_TEST_SOURCE_DIR "/testdata/byte_order_mark.dxf"),
                    QStringLiteral("byte order mark.dxf")),
             QString()},
    };
    ASSERT_FALSE(open.isEmpty());
    for (const RefusedDrawing &drawing : asked)
        ASSERT_FALSE(drawing.path.isEmpty());
    char **argv = arguments({open.toUtf8()});
    EXPECT_EXIT(
            {
                g_asked = asked;
                g_report = report;
                std::_Exit(runRefused(argc, argv));
            },
            ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(findings(), "");
}

TEST_F(PvOpenRefusedTest, A2018DrawingOnTheCommandLineSaysWhyAndLeavesNoEmptyDrawing)
{
    const RefusedDrawing drawing = {copied(QStringLiteral(PV_TESTDATA_DIR "/refused-2018.dxf"),
                                           QStringLiteral("columns 2018.dxf")),
                                    QStringLiteral("newer than 2013")};
    ASSERT_FALSE(drawing.path.isEmpty());
    char **argv = arguments({drawing.path.toUtf8()});
    EXPECT_EXIT(std::_Exit(runRefusedStart(argc, argv, drawing, report)),
                ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(findings(), "");
}

TEST_F(PvOpenRefusedTest, TheProgramClosedWhileARefusalShowsEndsAfterTheOpen)
{
    const QString refused = refusedCopy();
    const QString open = openCopy();
    ASSERT_FALSE(refused.isEmpty());
    ASSERT_FALSE(open.isEmpty());
    for (const bool byFileOpen : {false, true}) {
        SCOPED_TRACE(byFileOpen ? "File > Open" : "command line");
        (void)QFile::remove(report);
        const QList<RefusedDrawing> asked = {{refused, QStringLiteral("newer than 2013")}};
        char **argv = arguments({byFileOpen ? open.toUtf8() : refused.toUtf8()});
        EXPECT_EXIT(std::_Exit(runClosedMeanwhile(
                            argc, argv, report, byFileOpen ? asked : QList<RefusedDrawing>(),
                            byFileOpen ? QStringLiteral("open.dxf") : QString())),
                    ::testing::ExitedWithCode(0), "");
        EXPECT_EQ(findings(), "");
    }
}

TEST_F(PvOpenRefusedTest, ADrawingClosedWhileARefusalShowsClosesOnceTheOpenIsOver)
{
    const QString refused = refusedCopy();
    const QString open = openCopy();
    ASSERT_FALSE(refused.isEmpty());
    ASSERT_FALSE(open.isEmpty());
    for (const RouteWhileBoxWaits &route : kRoutesWhileBoxWaits) {
        SCOPED_TRACE(std::string(route.name) + ", " + (route.target ? route.target : "all"));
        (void)QFile::remove(report);
        const QList<RefusedDrawing> asked = {{refused, QStringLiteral("newer than 2013")}};
        char **argv = arguments({open.toUtf8()});
        EXPECT_EXIT(std::_Exit(runRouteMeanwhile(argc, argv, report, asked, route)),
                    ::testing::ExitedWithCode(0), "");
        EXPECT_EQ(findings(), "");
    }
}

/// What the save questions of a run of closes answer: Cancel or No.
int g_saveAnswer = IDCANCEL;
/// Qt's warnings of a run of closes, such as a key bound twice.
QStringList g_qtWarnings;

int answerSaveQuestion(const wchar_t *text, unsigned int type)
{
    g_boxes << QString::fromWCharArray(text);
    return (type & MB_TYPEMASK) == MB_YESNOCANCEL ? g_saveAnswer : IDOK;
}

void keepQtWarnings(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_qtWarnings << text;
    if (g_formerHandler)
        g_formerHandler(type, context, text);
}

/// A way a person closes the active drawing: its key, or the close button of its tab.
enum class CloseBy { Key, TabsButton };

/// A run that opens a.dxf from its command line, then b.dxf and c.dxf by File > Open's key, and
/// goes on with the steps of the class made from it.
class ThreeDrawingsRun : public PvShownStepRunner
{
public:
    ThreeDrawingsRun(QObject *parent, QString report, QString folder)
        : PvShownStepRunner(parent, std::move(report), 60000), m_folder(std::move(folder))
    {
        const QStringList opened = {QStringLiteral("a.dxf"), QStringLiteral("b.dxf")};
        for (const QString &name : {QStringLiteral("b.dxf"), QStringLiteral("c.dxf")})
            m_steps << [this, name, shown = opened.mid(0, opened.indexOf(name))] {
                if (!exposedWith(shownNames() == shown))
                    return false;
                g_dialogAnswers = QStringList{m_folder + QLatin1Char('/') + name};
                m_app->mainWindow()->activateWindow();
                QTest::keyClick(m_app->mainWindow(), Qt::Key_O, Qt::ControlModifier);
                return true;
            };
        m_steps << [this] { return allShown(); };
    }

protected:
    QStringList shownNames() const
    {
        QStringList names;
        for (const PVUI::DrawingWindow *window : m_app->workbench()->drawingWindows())
            names << QFileInfo(window->drawingFullPath()).fileName();
        return names;
    }

    QTabBar *tabBar() const { return tabBarOf(m_app); }

    QStringList tabNames() const { return tabTexts(m_app); }

    QStringList entryNames() const { return tabButtonEntries(m_app); }

    /// Whether the main window shows and ready holds, a second and a half after both came.
    bool exposedWith(bool ready)
    {
        QWindow *handle = m_app->mainWindow()->windowHandle();
        if (!ready || !handle || !handle->isExposed() || g_boxWaiting) {
            m_settle.invalidate();
            return false;
        }
        if (!m_settle.isValid())
            m_settle.start();
        return m_settle.elapsed() >= 1500;
    }

    bool allShown()
    {
        if (exposedWith(shownNames().size() == 3 && tabNames().size() == 3))
            return true;
        if (m_stepClock.elapsed() > 20000) {
            m_faults << QStringLiteral("shown: ") + shownNames().join(" | ")
                                + QStringLiteral("; tabs: ") + tabNames().join(" | ");
            finish();
        }
        return false;
    }

    /// Clicks the tab of name, making its drawing the active one, as a person does.
    bool clickTab(const QString &name)
    {
        QTabBar *tabs = tabBar();
        const int index = tabNames().indexOf(name);
        if (index < 0)
            return false;
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(index).center());
        return true;
    }

    QString m_folder;

private:
    QElapsedTimer m_settle;
};

/// Closes drawings of a run of a.dxf, b.dxf and c.dxf, b modified, one after another by its
/// way: c, then b whose save question is cancelled, b again answered No, then a. After each
/// close the drawings, tabs and tab button entries left are the expected ones, and the save
/// question came once for each close of b.
class CloseRun : public ThreeDrawingsRun
{
public:
    CloseRun(QObject *parent, QString report, QString folder, CloseBy by)
        : ThreeDrawingsRun(parent, std::move(report), std::move(folder)), m_by(by)
    {
        m_steps << [this] { return markedModified(QStringLiteral("b.dxf")); };
        closeStep(QStringLiteral("c.dxf"), IDCANCEL, {"a.dxf", "b.dxf"}, 0);
        closeStep(QStringLiteral("b.dxf"), IDCANCEL, {"a.dxf", "b.dxf"}, 1);
        closeStep(QStringLiteral("b.dxf"), IDNO, {"a.dxf"}, 2);
        closeStep(QStringLiteral("a.dxf"), IDCANCEL, {}, 2);
        m_steps << [this] {
            for (const QString &line : qAsConst(g_qtWarnings))
                if (line.contains(QLatin1String("Ambiguous shortcut")))
                    m_faults << QStringLiteral("Qt logged: ") + line;
            return true;
        };
    }

private:
    bool markedModified(const QString &name)
    {
        for (PVUI::DrawingWindow *window : m_app->workbench()->drawingWindows())
            if (QFileInfo(window->drawingFullPath()).fileName() == name) {
                PVUI::DrawingDoc *doc = window->view() ? window->view()->dwgDoc() : nullptr;
                TavoDocData *data =
                        doc ? ktedDocDataByDocContext(doc->GetTavoDocContext()) : nullptr;
                if (data)
                    data->_dbmod = 1;
                else
                    m_faults << name + QStringLiteral(" has no document data");
            }
        return true;
    }

    void closeStep(const QString &name, int answer, const QStringList &left, int boxes)
    {
        m_steps << [this, name] {
            if (!clickTab(name))
                m_faults << QStringLiteral("no tab of ") + name;
            return true;
        };
        m_steps << [this, name, answer] {
            PVUI::DrawingWindow *current = m_app->workbench()->currentDrawingWindow();
            if (m_stepClock.elapsed() < 300)
                return false;
            if (!current || QFileInfo(current->drawingFullPath()).fileName() != name)
                m_faults << QStringLiteral("%1 is not the active drawing after a click on its tab")
                                    .arg(name);
            g_saveAnswer = answer;
            if (m_by == CloseBy::Key) {
                // The key reaches the drawing wherever the focus is: in the view, or in the
                // command line as after typing there.
                if (answer == IDCANCEL && name == QLatin1String("b.dxf"))
                    editor()->setFocus();
                QWidget *focus = QApplication::focusWidget();
                QTest::keyClick(focus ? focus : m_app->mainWindow(), Qt::Key_W,
                                Qt::ControlModifier);
                return true;
            }
            QTabBar *tabs = tabBar();
            const int index = tabNames().indexOf(name);
            QWidget *button = index >= 0 ? tabs->tabButton(index, QTabBar::RightSide) : nullptr;
            if (button)
                QTest::mouseClick(button, Qt::LeftButton);
            else
                m_faults << QStringLiteral("no close button on the tab of ") + name;
            return true;
        };
        m_steps << [this, name, left, boxes] {
            if (m_stepClock.elapsed() < 1000)
                return false;
            const QString trace = QStringLiteral("closing %1: ").arg(name);
            if (shownNames() != left)
                m_faults << trace + QStringLiteral("drawings ") + shownNames().join(" | ");
            if (tabNames() != left)
                m_faults << trace + QStringLiteral("tabs ") + tabNames().join(" | ");
            if (entryNames() != left)
                m_faults << trace + QStringLiteral("tab button entries ")
                                    + entryNames().join(" | ");
            if (g_boxes.size() != boxes)
                m_faults << trace + QStringLiteral("%1 boxes: ").arg(g_boxes.size())
                                    + g_boxes.join(" | ");
            return true;
        };
    }

    CloseBy m_by;
};

/// Drags the tab of a.dxf by the mouse past the tab of c.dxf, then clicks each tab in turn: the
/// drawing of the tab clicked is the active one, and the tab button ticks its entry alone.
class MovedTabRun : public ThreeDrawingsRun
{
public:
    MovedTabRun(QObject *parent, QString report, QString folder)
        : ThreeDrawingsRun(parent, std::move(report), std::move(folder))
    {
        m_steps << [this] { return dragTheFirstTabToTheEnd(); };
        m_steps << [this] {
            const QStringList moved = {"b.dxf", "c.dxf", "a.dxf"};
            if (tabNames() != moved && m_stepClock.elapsed() < 3000)
                return false;
            if (tabNames() != moved)
                m_faults << QStringLiteral("tabs after the drag: ") + tabNames().join(" | ");
            return true;
        };
        for (const char *name : {"b.dxf", "a.dxf", "c.dxf", "b.dxf"}) {
            const QString drawing = QString::fromLatin1(name);
            m_steps << [this, drawing] {
                if (!clickTab(drawing))
                    m_faults << QStringLiteral("no tab of ") + drawing;
                return true;
            };
            m_steps << [this, drawing] {
                if (m_stepClock.elapsed() < 300)
                    return false;
                PVUI::DrawingWindow *current = m_app->workbench()->currentDrawingWindow();
                if (!current || QFileInfo(current->drawingFullPath()).fileName() != drawing)
                    m_faults << drawing + QStringLiteral(" is not the active drawing");
                const QStringList ticked = tickedTabButtonEntries(m_app);
                if (ticked != QStringList{drawing})
                    m_faults << QStringLiteral("%1 clicked, the tab button ticks: %2")
                                        .arg(drawing, ticked.join(" | "));
                return true;
            };
        }
        // The drawing that comes forward when the middle tab is closed is the one ticked.
        m_steps << [this] { return clickTab(QStringLiteral("c.dxf")); };
        m_steps << [this] {
            if (m_stepClock.elapsed() < 300)
                return false;
            QTabBar *tabs = tabBar();
            QWidget *button = tabs->tabButton(tabNames().indexOf(QStringLiteral("c.dxf")),
                                              QTabBar::RightSide);
            if (button)
                QTest::mouseClick(button, Qt::LeftButton);
            else
                m_faults << QStringLiteral("no close button on the tab of c.dxf");
            return true;
        };
        m_steps << [this] {
            if (m_stepClock.elapsed() < 1000)
                return false;
            PVUI::DrawingWindow *current = m_app->workbench()->currentDrawingWindow();
            const QString shown =
                    current ? QFileInfo(current->drawingFullPath()).fileName() : QString();
            const QStringList ticked = tickedTabButtonEntries(m_app);
            if (tabNames() != QStringList{"b.dxf", "a.dxf"} || ticked != QStringList{shown})
                m_faults << QStringLiteral("c.dxf closed: tabs %1, %2 active, the tab button "
                                           "ticks: %3")
                                    .arg(tabNames().join(" | "), shown, ticked.join(" | "));
            return true;
        };
    }

private:
    bool dragTheFirstTabToTheEnd()
    {
        QTabBar *tabs = tabBar();
        QWidget *main = m_app->mainWindow();
        QWindow *window = main->windowHandle();
        if (!tabs || !window || tabs->count() != 3) {
            m_faults << QStringLiteral("no three tabs to drag");
            return true;
        }
        const QRect last = tabs->tabRect(tabs->count() - 1);
        const QPoint from = tabs->mapTo(main, tabs->tabRect(0).center());
        const QPoint to = tabs->mapTo(main, QPoint(last.right() - 4, last.center().y()));
        QTest::mouseMove(window, from);
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from);
        for (int step = 1; step <= 12; ++step)
            QTest::mouseMove(window, from + (to - from) * step / 12, 10);
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, to, 10);
        return true;
    }
};

TEST_F(PvOpenRefusedTest, TheTabButtonTicksTheDrawingOfTheTabClickedAfterATabIsDragged)
{
    for (const char *name : {"a.dxf", "b.dxf", "c.dxf"})
        ASSERT_FALSE(copied(QStringLiteral(PV_TEST_SOURCE_DIR "/Resources/Samples/sample.dxf"),
                            QString::fromLatin1(name))
                             .isEmpty());
    char **argv = arguments({(data.path() + QStringLiteral("/a.dxf")).toUtf8()});
    EXPECT_EXIT(
            {
                (void)PvSetMessageBoxAnswerHook(&answerSaveQuestion);
                (void)PvSetFileDialogAnswerHook(&answerRefusedDialog);
                (void)PVUI::pvEnsureUtf8CharacterType();
                PVUI::Application app(argc, argv);
                pvTickEvery(new MovedTabRun(&app, report, data.path()), 50);
                QTimer::singleShot(75000, [] { std::_Exit(3); });
                std::_Exit(app.run());
            },
            ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(findings(), "");
}

/// With each drawing in a window of its own, opens b.dxf beside a.dxf, then makes a's window the
/// active one and presses File > Close's key in it, then does so in b's: each press closes the
/// drawing of the window it was pressed in. With leaveB, b stays open and the run ends by the
/// main window's close, which ends the program.
class OwnWindowsCloseRun : public PvShownStepRunner
{
public:
    OwnWindowsCloseRun(QObject *parent, QString report, QString folder, bool leaveB)
        : PvShownStepRunner(parent, std::move(report), 60000), m_folder(std::move(folder))
    {
        m_steps << [this] {
            if (!settledWith({"a.dxf"}))
                return false;
            m_app->mainWindow()->activateWindow();
            return true;
        };
        m_steps << [this] {
            if (QApplication::activeWindow() != m_app->mainWindow() && m_stepClock.elapsed() < 3000)
                return false;
            g_dialogAnswers = QStringList{m_folder + QStringLiteral("/b.dxf")};
            QTest::keyClick(m_app->mainWindow(), Qt::Key_O, Qt::ControlModifier);
            return true;
        };
        m_steps << [this] {
            if (settledWith({"a.dxf", "b.dxf"}))
                return true;
            if (m_stepClock.elapsed() > 20000) {
                m_faults << QStringLiteral("shown: ") + shownNames().join(" | ");
                finish();
            }
            return false;
        };
        closeByKeyIn(QStringLiteral("a.dxf"), {"b.dxf"});
        if (!leaveB)
            closeByKeyIn(QStringLiteral("b.dxf"), {});
    }

private:
    QStringList shownNames() const
    {
        QStringList names;
        for (const PVUI::DrawingWindow *window : m_app->workbench()->drawingWindows())
            names << QFileInfo(window->drawingFullPath()).fileName();
        return names;
    }

    PVUI::DrawingFrame *frameOf(const QString &name) const
    {
        for (PVUI::DrawingWindow *window : m_app->workbench()->drawingWindows())
            if (QFileInfo(window->drawingFullPath()).fileName() == name)
                return window->frame();
        return nullptr;
    }

    /// Whether the drawings named are shown, each in an exposed window of its own, a second and
    /// a half after they came.
    bool settledWith(const QStringList &names)
    {
        bool ready = shownNames() == names;
        for (const QString &name : names) {
            PVUI::DrawingFrame *frame = ready ? frameOf(name) : nullptr;
            ready = frame && frame->isWindow() && frame->windowHandle()
                    && frame->windowHandle()->isExposed();
        }
        if (!ready) {
            m_settle.invalidate();
            return false;
        }
        if (!m_settle.isValid())
            m_settle.start();
        return m_settle.elapsed() >= 1500;
    }

    void closeByKeyIn(const QString &name, const QStringList &left)
    {
        m_steps << [this, name] {
            if (PVUI::DrawingFrame *frame = frameOf(name))
                frame->activateWindow();
            else
                m_faults << QStringLiteral("no window of ") + name;
            return true;
        };
        m_steps << [this, name] {
            PVUI::DrawingFrame *frame = frameOf(name);
            if (frame && QApplication::activeWindow() != frame && m_stepClock.elapsed() < 3000)
                return false;
            if (!frame || QApplication::activeWindow() != frame) {
                m_faults
                        << QStringLiteral("the window of %1 never became the active one").arg(name);
                return true;
            }
            QWidget *focus = QApplication::focusWidget();
            QTest::keyClick(focus && focus->window() == frame ? focus : frame, Qt::Key_W,
                            Qt::ControlModifier);
            return true;
        };
        m_steps << [this, name, left] {
            if (m_stepClock.elapsed() < 1000)
                return false;
            if (shownNames() != left)
                m_faults << QStringLiteral("Ctrl+W in the window of %1 leaves: %2")
                                    .arg(name, shownNames().join(" | "));
            return true;
        };
    }

    QString m_folder;
    QElapsedTimer m_settle;
};

TEST_F(PvOpenRefusedTest,
       TheCloseKeyInADrawingsOwnWindowClosesThatDrawingAndTheMainWindowsCloseEndsTheProgram)
{
    for (const char *name : {"a.dxf", "b.dxf"})
        ASSERT_FALSE(copied(QStringLiteral(PV_TEST_SOURCE_DIR "/Resources/Samples/sample.dxf"),
                            QString::fromLatin1(name))
                             .isEmpty());
    for (const bool leaveB : {false, true}) {
        SCOPED_TRACE(leaveB ? "b left open" : "both closed");
        (void)QFile::remove(report);
        char **argv = arguments({(data.path() + QStringLiteral("/a.dxf")).toUtf8()});
        EXPECT_EXIT(
                {
                    // The program starts as a user who chose windows of their own left it.
                    {
                        std::unique_ptr<QSettings> settings(pvuinfo::newUserSettings());
                        settings->setValue(
                                pvuinfo::settingsKey(QStringLiteral("\\2017\\en-US\\Profiles\\UI"))
                                        + QStringLiteral("/currentMode"),
                                int(PVUI::Workbench::TopLevelMode));
                    }
                    (void)PvSetMessageBoxAnswerHook(&answerSaveQuestion);
                    (void)PvSetFileDialogAnswerHook(&answerRefusedDialog);
                    (void)PVUI::pvEnsureUtf8CharacterType();
                    PVUI::Application app(argc, argv);
                    pvTickEvery(new OwnWindowsCloseRun(&app, report, data.path(), leaveB), 50);
                    QTimer::singleShot(75000, [] { std::_Exit(3); });
                    std::_Exit(app.run());
                },
                ::testing::ExitedWithCode(0), "");
        EXPECT_EQ(findings(), "");
    }
}

TEST_F(PvOpenRefusedTest, TheKeyAndTheTabsButtonCloseTheActiveDrawingOnce)
{
    for (const char *name : {"a.dxf", "b.dxf", "c.dxf"})
        ASSERT_FALSE(copied(QStringLiteral(PV_TEST_SOURCE_DIR "/Resources/Samples/sample.dxf"),
                            QString::fromLatin1(name))
                             .isEmpty());
    for (const CloseBy by : {CloseBy::Key, CloseBy::TabsButton}) {
        SCOPED_TRACE(by == CloseBy::Key ? "Ctrl+W" : "the tab's close button");
        (void)QFile::remove(report);
        char **argv = arguments({(data.path() + QStringLiteral("/a.dxf")).toUtf8()});
        EXPECT_EXIT(
                {
                    (void)PvSetMessageBoxAnswerHook(&answerSaveQuestion);
                    (void)PvSetFileDialogAnswerHook(&answerRefusedDialog);
                    g_formerHandler = qInstallMessageHandler(&keepQtWarnings);
                    (void)PVUI::pvEnsureUtf8CharacterType();
                    PVUI::Application app(argc, argv);
                    pvTickEvery(new CloseRun(&app, report, data.path(), by), 50);
                    QTimer::singleShot(75000, [] { std::_Exit(3); });
                    std::_Exit(app.run());
                },
                ::testing::ExitedWithCode(0), "");
        EXPECT_EQ(findings(), "");
    }
}

/// Sends the main window the close request a window manager sends when the user closes it.
void closeAsTheWindowManagerDoes(QWidget *window)
{
    int screen = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screen);
    if (!connection || xcb_connection_has_error(connection)) {
        g_runFaults << QStringLiteral("no connection to the X server");
        xcb_disconnect(connection);
        return;
    }
    const auto atom = [connection](const char *name) {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
                connection, xcb_intern_atom(connection, 0, uint16_t(qstrlen(name)), name), nullptr);
        const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return found;
    };
    xcb_client_message_event_t event = {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = xcb_window_t(window->winId());
    event.type = atom("WM_PROTOCOLS");
    event.data.data32[0] = atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    (void)xcb_send_event(connection, 0, event.window, XCB_EVENT_MASK_NO_EVENT,
                         reinterpret_cast<const char *>(&event));
    // A round trip: a request left unread when the connection closes may never be handled.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    xcb_disconnect(connection);
}

/// How the second drawing is opened, with the first named on the program's command line.
enum class SecondBy { FileOpenKey, TypedOpen };

/// How a person ends the program.
struct ExitRoute
{
    const char *name;
    void (*take)(PVUI::Application *app);
};

const ExitRoute kExitRoutes[] = {
        {"File > Exit",
         [](PVUI::Application *app) {
             if (QAction *exit = menuAction(app, QStringLiteral("Exit")))
                 exit->trigger();
             else
                 g_runFaults << QStringLiteral("no File > Exit");
         }},
        {"the window manager's close",
         [](PVUI::Application *app) { closeAsTheWindowManagerDoes(app->mainWindow()); }},
        {"Ctrl+Q",
         [](PVUI::Application *app) {
             QWidget *focus = QApplication::focusWidget();
             QTest::keyClick(focus ? focus : app->mainWindow(), Qt::Key_Q, Qt::ControlModifier);
         }},
};

/// Opens b.dxf beside the command line's a.dxf by its way, then ends the program by its route
/// with both shown. The route's close ends the run; what the run found is written as the
/// program quits.
class TwoDrawingsExitRun : public PvShownStepRunner
{
public:
    TwoDrawingsExitRun(QObject *parent, QString report, const QString &second, SecondBy by,
                       const ExitRoute &route)
        : PvShownStepRunner(parent, std::move(report), 60000)
    {
        m_steps << [this, second, by] {
            if (!shownWith(QStringList{QStringLiteral("a.dxf")}))
                return false;
            g_dialogAnswers = QStringList{second};
            m_app->mainWindow()->activateWindow();
            if (by == SecondBy::FileOpenKey) {
                QTest::keyClick(m_app->mainWindow(), Qt::Key_O, Qt::ControlModifier);
                return true;
            }
            editor()->setFocus();
            QTest::keyClicks(editor(), QStringLiteral("OPEN"));
            QTest::keyClick(editor(), Qt::Key_Space);
            return true;
        };
        m_steps << [this, route] {
            if (!shownWith(QStringList{QStringLiteral("a.dxf"), QStringLiteral("b.dxf")})) {
                if (m_stepClock.elapsed() > 20000) {
                    g_runFaults << QStringLiteral("shown: ") + shownNames().join(" | ");
                    m_done = true;
                    m_app->quit();
                }
                return false;
            }
            m_app->mainWindow()->activateWindow();
            route.take(m_app);
            // The route's close ends the program; the runner closes nothing itself.
            m_done = true;
            return true;
        };
    }

private:
    QStringList shownNames() const
    {
        QStringList names;
        for (const PVUI::DrawingWindow *window : m_app->workbench()->drawingWindows())
            names << QFileInfo(window->drawingFullPath()).fileName();
        return names;
    }

    /// Whether the main window shows the drawings of names, a second and a half after it came.
    bool shownWith(const QStringList &names)
    {
        QWindow *handle = m_app->mainWindow()->windowHandle();
        if (shownNames() != names || !handle || !handle->isExposed()) {
            m_settle.invalidate();
            return false;
        }
        if (!m_settle.isValid())
            m_settle.start();
        return m_settle.elapsed() >= 1500;
    }

    QElapsedTimer m_settle;
};

TEST_F(PvOpenRefusedTest, TheProgramEndsByEachRouteWithTwoDrawingsOpen)
{
    for (const char *name : {"a.dxf", "b.dxf"})
        ASSERT_FALSE(copied(QStringLiteral(PV_TEST_SOURCE_DIR "/Resources/Samples/sample.dxf"),
                            QString::fromLatin1(name))
                             .isEmpty());
    const QString second = data.path() + QStringLiteral("/b.dxf");
    for (const SecondBy by : {SecondBy::FileOpenKey, SecondBy::TypedOpen})
        for (const ExitRoute &route : kExitRoutes) {
            SCOPED_TRACE(std::string(route.name) + ", the second drawing by "
                         + (by == SecondBy::FileOpenKey ? "File > Open's key" : "typed OPEN"));
            (void)QFile::remove(report);
            char **argv = arguments({(data.path() + QStringLiteral("/a.dxf")).toUtf8()});
            EXPECT_EXIT(
                    {
                        g_report = report;
                        (void)PvSetMessageBoxAnswerHook(&answerSaveQuestion);
                        (void)PvSetFileDialogAnswerHook(&answerRefusedDialog);
                        (void)PVUI::pvEnsureUtf8CharacterType();
                        PVUI::Application app(argc, argv);
                        QObject::connect(&app, &QCoreApplication::aboutToQuit, [&app] {
                            QStringList faults = g_runFaults;
                            if (!g_boxes.isEmpty())
                                faults << QStringLiteral("boxes: ") + g_boxes.join(" | ");
                            if (app.workbench() && !app.workbench()->drawingWindows().isEmpty())
                                faults << QStringLiteral("%1 drawing windows at the end")
                                                  .arg(app.workbench()->drawingWindows().size());
                            writeReport(faults);
                        });
                        pvTickEvery(new TwoDrawingsExitRun(&app, report, second, by, route), 50);
                        // A close that is lost leaves the program running: it is ended with a
                        // code of its own, and says what it still shows.
                        QTimer::singleShot(40000, [&app] {
                            QStringList faults = g_runFaults;
                            faults << QStringLiteral("still running, %1 drawing windows, the main "
                                                     "window %2")
                                              .arg(app.workbench() ? app.workbench()
                                                                             ->drawingWindows()
                                                                             .size()
                                                                   : -1)
                                              .arg(app.mainWindow() && app.mainWindow()->isVisible()
                                                           ? "shown"
                                                           : "hidden");
                            writeReport(faults);
                            std::_Exit(3);
                        });
                        std::_Exit(app.run());
                    },
                    ::testing::ExitedWithCode(0), "");
            EXPECT_EQ(findings(), "");
        }
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startRefusedRun)

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Children fork from a process without threads or an application object.
    ::testing::GTEST_FLAG(death_test_style) = "fast";
    return RUN_ALL_TESTS();
}
