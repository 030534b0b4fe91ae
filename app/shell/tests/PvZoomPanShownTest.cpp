// The dynamic zoom, the real-time pan and the grid as a user meets them on a real X server: the
// program runs on the shipped sample drawing in a child. ZOOM and D are typed at the command line,
// the overview shows with its rectangles, the mouse moves the view box, a click sizes it, another
// click moves it again and Enter makes it the view; a second time Esc puts that view back. PAN
// typed at the command line lets a drag with the left button move the drawing until Esc; on a
// donut drawing the ring stays filled through a PAN drag, Esc and a drag with the middle button.
// The status-bar Grid button clicked with the mouse shows the grid over the whole view, and over
// the whole of it again once the window has grown. The child writes what it saw into a report;
// the test reads it.

#include "ITavoCmdTarget.h"
#include "KtDbDatabase.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbViewportTable.h"
#include "KtDbViewportTableRecord.h"
#include "PvApplication.h"
#include "PvCommandLineShownSupport.h"
#include "PvShellRunSupport.h"
#include "PvShownStepRunner.h"
#include "PvXServer.h"
#include "TavoCommandStore.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMainWindow>
#include <QPixmap>
#include <QScreen>
#include <QStringList>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QVector>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

#include "CommandLineEditor.h"
#include "DrawingDoc.h"
#include "DrawingView.h"
#include "DrawingViewPrivate.h"
#include "DrawingWindow.h"
#include "QPvMessageCenter.h"
#include "StatusBarButton.h"
#include "Workbench.h"

namespace {

/// Set in the child only: the application object made there is watched.
bool g_watchTheZoom = false;
/// What the child does: the dynamic zoom, a real-time PAN, a PAN over a filled donut (whose
/// pixels it counts after a PAN drag, after Esc and after a pan with the middle button) or the
/// grid.
enum class Script { kZoom, kPan, kPanOverDonut, kGrid };
Script g_script = Script::kZoom;
/// Where the child writes its findings, one a line.
QString g_zoomReport;

/// How far the pan drags the drawing, in the view's pixels.
const QPoint kPanMove(120, 60);

/// The pixels of the start view's mark: pure green, a colour the sample does not use.
int greenPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            count += colour.green() > 200 && colour.red() < 60 && colour.blue() < 60;
        }
    return count;
}

/// The main window's rectangle while the grid is switched on, and the larger one it is given then,
/// as a window manager would resize it: a wider shape, so that the grown view shows more of the
/// drawing on both sides than the grid laid out before reached.
const QRect kGridFirstWindow(0, 0, 640, 640);
const QRect kGridGrownWindow(0, 0, 1280, 800);

/// How far the grid reaches in a picture of the view: the gaps, in pixels, between each edge and
/// the grid line nearest it, and the pixels of one grid cell across and up.
struct GridReach
{
    int left = -1;
    int right = -1;
    int top = -1;
    int bottom = -1;
    int cellAcross = 0;
    int cellUp = 0;
    int columns = 0;
    int rows = 0;
};

/// A pixel of a grid line: grey, as the grid of a model view is drawn over its dark background;
/// the sample draws nothing grey.
bool gridPixel(QRgb pixel)
{
    const int red = qRed(pixel);
    return red == qGreen(pixel) && red == qBlue(pixel) && red >= 8 && red <= 70;
}

/// The median gap between neighbouring positions: one cell of the grid (an axis drawn over a line
/// leaves a gap of two cells, rarely).
int gridCell(const std::vector<int> &positions)
{
    std::vector<int> gaps;
    for (std::size_t i = 1; i < positions.size(); ++i)
        gaps.push_back(positions[i] - positions[i - 1]);
    std::sort(gaps.begin(), gaps.end());
    return gaps.empty() ? 0 : gaps[gaps.size() / 2];
}

/// A column (row) of the picture is a grid line when most of its pixels are grid pixels. The
/// gap at an edge is the larger of the gap to the nearest such line along the edge and the gap
/// that the lines across it leave: a grid laid out for a smaller view ends short both ways.
GridReach gridReach(const QImage &picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    const int width = image.width();
    const int height = image.height();
    std::vector<int> columns;
    std::vector<int> rows;
    for (int x = 0; x < width; ++x) {
        int grey = 0;
        for (int y = 0; y < height; ++y)
            grey += gridPixel(image.pixel(x, y));
        if (2 * grey > height)
            columns.push_back(x);
    }
    GridReach reach;
    // Each row line's own ends: how far its grey pixels reach towards the left and right edges.
    int rowsLeft = 0;
    int rowsRight = 0;
    for (int y = 0; y < height; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        int grey = 0;
        int first = width;
        int last = -1;
        for (int x = 0; x < width; ++x)
            if (gridPixel(line[x])) {
                ++grey;
                first = std::min(first, x);
                last = x;
            }
        if (2 * grey <= width)
            continue;
        rows.push_back(y);
        rowsLeft = std::max(rowsLeft, first);
        rowsRight = std::max(rowsRight, width - 1 - last);
    }
    reach.columns = int(columns.size());
    reach.rows = int(rows.size());
    if (columns.size() < 3 || rows.size() < 3)
        return reach;
    int columnsUp = 0;
    int columnsDown = 0;
    for (int x : columns) {
        int first = height;
        int last = -1;
        for (int y = 0; y < height; ++y)
            if (gridPixel(image.pixel(x, y))) {
                first = std::min(first, y);
                last = y;
            }
        columnsUp = std::max(columnsUp, first);
        columnsDown = std::max(columnsDown, height - 1 - last);
    }
    reach.cellAcross = gridCell(columns);
    reach.cellUp = gridCell(rows);
    reach.left = std::max(columns.front(), rowsLeft);
    reach.right = std::max(width - 1 - columns.back(), rowsRight);
    reach.top = std::max(rows.front(), columnsUp);
    reach.bottom = std::max(height - 1 - rows.back(), columnsDown);
    return reach;
}

QString describe(const GridReach &reach)
{
    return QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
            .arg(reach.left)
            .arg(reach.right)
            .arg(reach.top)
            .arg(reach.bottom)
            .arg(reach.cellAcross)
            .arg(reach.cellUp)
            .arg(reach.columns)
            .arg(reach.rows);
}

/// The pixels of the white donut: a filled ring has thousands, its outlines a few hundred.
int whitePixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            count += colour.red() > 200 && colour.green() > 200 && colour.blue() > 200;
        }
    return count;
}

/// The view of the model tab's active viewport record.
struct RecordView
{
    double x = 0.0;
    double y = 0.0;
    double height = 0.0;
    bool read = false;
};

RecordView recordView(KtDbDatabase *db)
{
    RecordView view;
    KtDbViewportTable *table = nullptr;
    if (!db || db->getViewportTable(table, KtDb::kForRead) != Tavo::eOk)
        return view;
    KtDbObjectId id;
    const Tavo::ErrorStatus found = table->getAt(L"*Active", id);
    (void)table->close();
    KtDbViewportTableRecord *record = nullptr;
    if (found != Tavo::eOk || ktdbOpenObjectAs(id, record, KtDb::kForRead) != Tavo::eOk)
        return view;
    view.x = record->centerPoint().x;
    view.y = record->centerPoint().y;
    view.height = record->height();
    view.read = true;
    (void)record->close();
    return view;
}

QString describe(const RecordView &view)
{
    return QStringLiteral("%1 %2 %3")
            .arg(view.x, 0, 'g', 10)
            .arg(view.y, 0, 'g', 10)
            .arg(view.height, 0, 'g', 10);
}

/// The watched run: a list of steps, each called on every tick until it answers true.
class ZoomWatcher : public PvShownStepRunner
{
public:
    explicit ZoomWatcher(QObject *parent) : PvShownStepRunner(parent, g_zoomReport, 90000)
    {
        if (g_script == Script::kGrid) {
            m_steps = {
                    [this] { return firstPicture(); },
                    [this] { return placeWindow(kGridFirstWindow); },
                    [this] { return clickGridButton(); },
                    [this] { return gridSeen(QStringLiteral("first")); },
                    [this] { return placeWindow(kGridGrownWindow); },
                    [this] { return gridSeen(QStringLiteral("grown")); },
            };
            return;
        }
        if (g_script == Script::kPanOverDonut) {
            m_steps = {
                    [this] { return firstPicture(); },
                    [this] { return typeCommand(QStringLiteral("PAN")); },
                    [this] { return panDrag(); },
                    [this] { return donutShown(QStringLiteral("after the drag")); },
                    [this] { return escape(); },
                    [this] { return donutShown(QStringLiteral("after Esc")); },
                    [this] { return middleDrag(); },
                    [this] { return donutShown(QStringLiteral("after the middle drag")); },
            };
            return;
        }
        if (g_script == Script::kPan) {
            m_steps = {
                    [this] { return firstPicture(); },
                    [this] { return typeCommand(QStringLiteral("PAN")); },
                    [this] { return panDrag(); },
                    [this] { return escape(); },
                    [this] { return panned(); },
            };
            return;
        }
        m_steps = {
                [this] { return firstPicture(); },
                [this] { return typeCommand(QStringLiteral("ZOOM")); },
                [this] { return typeOption(QStringLiteral("2X")); },
                [this] { return zoomedIn(); },
                [this] { return typeCommand(QStringLiteral("ZOOM")); },
                [this] { return typeOption(QStringLiteral("D")); },
                [this] { return overview(); },
                [this] { return moveBox(); },
                [this] { return sizeBox(); },
                [this] { return accept(); },
                [this] { return chosenView(); },
                // Esc after moving the box puts the chosen view back.
                [this] { return typeCommand(QStringLiteral("ZOOM")); },
                [this] { return typeOption(QStringLiteral("D")); },
                [this] { return secondOverview(); },
                [this] { return moveBox(); },
                [this] { return escape(); },
                [this] { return viewBack(); },
        };
    }

private:
    KtDbDatabase *database() const
    {
        PVUI::DrawingView *shown = view();
        PVUI::DrawingDoc *doc = shown ? shown->dwgDoc() : nullptr;
        return doc ? doc->GetDatabase() : nullptr;
    }

    /// Moves the pointer over the view in steps, as a hand does.
    void movePointer(const QPoint &from, const QPoint &to)
    {
        PVUI::DrawingView *shown = view();
        QWindow *window = shown->window()->windowHandle();
        const int steps = 8;
        for (int i = 1; i <= steps; ++i) {
            const QPoint at = from + (to - from) * i / steps;
            QTest::mouseMove(window, shown->mapTo(shown->window(), at));
            QTest::qWait(30);
        }
        m_pointer = to;
    }

    void click()
    {
        PVUI::DrawingView *shown = view();
        QWindow *window = shown->window()->windowHandle();
        const QPoint at = shown->mapTo(shown->window(), m_pointer);
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at);
        QTest::qWait(30);
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at);
        QTest::qWait(30);
    }

    bool firstPicture()
    {
        if (!database())
            return false;
        TavoCommandStoreImpl *commands = TavoCommandStoreImpl::GetInstance();
        if (!commands || commands->findCommandIndexByGlobalName(L"ZOOM") < 0) {
            m_faults << QStringLiteral("no ZOOM command is registered");
            finish();
            return true;
        }
        QCursor::setPos(0, 0);
        m_start = settledPicture();
        if (m_start.isNull())
            return false;
        m_startView = recordView(database());
        if (!m_startView.read) {
            m_faults << QStringLiteral("the active viewport record does not open");
            finish();
        }
        return true;
    }

    bool typeCommand(const QString &name)
    {
        PVUI::CommandLineEditor *line = editor();
        if (!line) {
            m_faults << QStringLiteral("no command line editor");
            finish();
            return true;
        }
        line->setFocus();
        QTest::keyClicks(line, name);
        QTest::keyClick(line, Qt::Key_Return);
        return true;
    }

    bool typeOption(const QString &option)
    {
        // The main prompt offers its keywords in brackets.
        PVUI::CommandLineEditor *line = editor();
        if (!line->text().contains(QLatin1Char('[')) && m_stepClock.elapsed() < 10000)
            return false;
        QTest::keyClicks(line, option);
        QTest::keyClick(line, Qt::Key_Return);
        return true;
    }

    /// ZOOM 2X halves the view, so that the start view of the dynamic zoom lies inside the
    /// overview and its mark shows.
    bool zoomedIn()
    {
        const RecordView now = recordView(database());
        const bool halved = std::abs(now.height - m_startView.height / 2) < 1e-9;
        if (!halved && m_stepClock.elapsed() < 10000)
            return false;
        m_startView = now;
        m_start = QImage();
        QCursor::setPos(0, 0);
        return !halved || !(m_start = settledPicture()).isNull() || m_stepClock.elapsed() > 10000;
    }

    bool overview()
    {
        const RecordView now = recordView(database());
        const QImage picture = settledPicture();
        const bool shown = std::abs(now.height - m_startView.height) > 1e-9 && !picture.isNull()
                           && greenPixels(picture) > greenPixels(m_start) + 50;
        if (!shown && m_stepClock.elapsed() < 10000)
            return false;
        m_overviewView = now;
        m_faults << QStringLiteral("overview %1, %2 green pixels")
                            .arg(describe(now))
                            .arg(picture.isNull() ? -1 : greenPixels(picture));
        m_faults << QStringLiteral("command line at the overview \"%1\"").arg(editor()->text());
        const QSize size = view()->size();
        m_pointer = QPoint(size.width() / 2, size.height() / 2);
        QTest::mouseMove(view()->window()->windowHandle(),
                         view()->mapTo(view()->window(), m_pointer));
        return true;
    }

    bool moveBox()
    {
        if (m_stepClock.elapsed() < 300)
            return false;
        movePointer(m_pointer, m_pointer + QPoint(-80, 40));
        return true;
    }

    bool sizeBox()
    {
        if (m_stepClock.elapsed() < 300)
            return false;
        // Sizing: the box grows to the right with the pointer; a second click moves it again.
        click();
        movePointer(m_pointer, m_pointer + QPoint(60, 0));
        click();
        return true;
    }

    bool accept()
    {
        if (m_stepClock.elapsed() < 300)
            return false;
        PVUI::CommandLineEditor *line = editor();
        line->setFocus();
        QTest::keyClick(line, Qt::Key_Return);
        QCursor::setPos(0, 0);
        return true;
    }

    bool chosenView()
    {
        const RecordView now = recordView(database());
        const QImage picture = settledPicture();
        const bool changed = std::abs(now.height - m_overviewView.height) > 1e-9
                             && !picture.isNull() && greenPixels(picture) <= greenPixels(m_start);
        if (!changed && m_stepClock.elapsed() < 10000)
            return false;
        m_chosenView = now;
        m_faults << QStringLiteral("start %1").arg(describe(m_startView));
        m_faults << QStringLiteral("command line at the end \"%1\"").arg(editor()->text());
        m_faults << QStringLiteral("chosen %1, %2 green pixels")
                            .arg(describe(now))
                            .arg(picture.isNull() ? -1 : greenPixels(picture));
        if (!picture.isNull() && picture == m_start)
            m_faults << QStringLiteral("the picture is the one before the zoom");
        // The command has ended: the command line waits for a command again.
        if (editor()->text().contains(QLatin1Char('[')))
            m_faults << QStringLiteral("the command line still shows \"%1\"").arg(editor()->text());
        return true;
    }

    /// A drag with the left button while PAN waits: the pan target moves the drawing with it.
    bool panDrag()
    {
        // The pan target has the mouse once PAN waits.
        PVUI::DrawingView *shown = view();
        ITavoCmdTarget *target = shown->viewPrivate()->getActiveCmdTarget();
        if (!target || target->getType() != 2) {
            if (m_stepClock.elapsed() < 10000)
                return false;
            m_faults << QStringLiteral("no pan target is active");
            finish();
            return true;
        }
        QWindow *window = shown->window()->windowHandle();
        const QSize size = shown->size();
        m_pointer = QPoint(size.width() / 2, size.height() / 2);
        const QPoint start = shown->mapTo(shown->window(), m_pointer);
        QTest::mouseMove(window, start);
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, start);
        movePointer(m_pointer, m_pointer + kPanMove);
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier,
                            shown->mapTo(shown->window(), m_pointer));
        return true;
    }

    /// Once the picture has moved off the one before, the donut's pixels in it against the first
    /// picture's.
    bool donutShown(const QString &when)
    {
        const QImage picture = settledPicture(100);
        const QImage &before = m_last.isNull() ? m_start : m_last;
        const bool moved = !picture.isNull() && picture != before;
        if (!moved && m_stepClock.elapsed() < 10000)
            return false;
        m_faults << QStringLiteral("white %1 of %2 %3")
                            .arg(picture.isNull() ? -1 : whitePixels(picture))
                            .arg(whitePixels(m_start))
                            .arg(when);
        if (!picture.isNull())
            m_last = picture;
        return true;
    }

    /// A pan with the middle button held, no command running: the way a hand moves the drawing.
    bool middleDrag()
    {
        if (m_stepClock.elapsed() < 300)
            return false;
        PVUI::DrawingView *shown = view();
        QWindow *window = shown->window()->windowHandle();
        const QSize size = shown->size();
        m_pointer = QPoint(size.width() / 2, size.height() / 2);
        const QPoint start = shown->mapTo(shown->window(), m_pointer);
        QTest::mouseMove(window, start);
        QTest::mousePress(window, Qt::MiddleButton, Qt::NoModifier, start);
        movePointer(m_pointer, m_pointer - kPanMove);
        QTest::mouseRelease(window, Qt::MiddleButton, Qt::NoModifier,
                            shown->mapTo(shown->window(), m_pointer));
        QCursor::setPos(0, 0);
        return true;
    }

    bool panned()
    {
        const RecordView now = recordView(database());
        const QImage picture = settledPicture();
        const bool moved =
                !picture.isNull() && picture != m_start && std::abs(now.x - m_startView.x) > 1e-9;
        if (!moved && m_stepClock.elapsed() < 10000)
            return false;
        // One pixel of the plan view in drawing units.
        const double pixel = m_startView.height / view()->height();
        m_faults << QStringLiteral("pan moved %1 %2 pixels")
                            .arg((m_startView.x - now.x) / pixel, 0, 'f', 2)
                            .arg((now.y - m_startView.y) / pixel, 0, 'f', 2);
        if (picture.isNull() || picture == m_start)
            m_faults << QStringLiteral("the picture is the one before the pan");
        if (!editor()->text().isEmpty())
            m_faults << QStringLiteral("the command line still shows \"%1\"").arg(editor()->text());
        return true;
    }

    /// Gives the main window the rectangle and goes on once the view shows a settled picture.
    bool placeWindow(const QRect &rect)
    {
        QMainWindow *main = m_app->mainWindow();
        if (main->geometry() != rect && !m_placing) {
            main->setGeometry(rect);
            m_placing = true;
            return false;
        }
        QCursor::setPos(0, 0);
        if (m_stepClock.elapsed() < 1500 || settledPicture(300).isNull()) {
            if (m_stepClock.elapsed() < 10000)
                return false;
            m_faults << QStringLiteral("no picture in a window of %1 x %2")
                                .arg(rect.width())
                                .arg(rect.height());
        }
        m_placing = false;
        return true;
    }

    /// A click of the left button on the status-bar Grid button, through the window under it.
    bool clickGridButton()
    {
        PVUI::StatusBarButton *grid = nullptr;
        for (PVUI::StatusBarButton *button :
             m_app->mainWindow()->findChildren<PVUI::StatusBarButton *>())
            if (button->cmdName() == QLatin1String("'GRID_STB"))
                grid = button;
        if (!grid || !grid->isVisible()) {
            m_faults << QStringLiteral("no Grid button shows");
            finish();
            return true;
        }
        m_historyMark = pvCommandLineHistory().size();
        QWidget *top = grid->window();
        const QPoint at = grid->mapTo(top, grid->rect().center());
        QTest::mouseMove(top->windowHandle(), at);
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        QCursor::setPos(0, 0);
        return true;
    }

    /// The grid in the view as it settled: how far it reaches, and what the command line says.
    bool gridSeen(const QString &name)
    {
        const QImage picture = settledPicture(300);
        const GridReach reach = picture.isNull() ? GridReach() : gridReach(picture);
        if (reach.cellAcross == 0 && m_stepClock.elapsed() < 15000)
            return false;
        if (reach.cellAcross == 0)
            m_faults << QStringLiteral("no grid shows");
        m_faults << QStringLiteral("%1 grid %2 x %3 %4")
                            .arg(name)
                            .arg(view()->width())
                            .arg(view()->height())
                            .arg(describe(reach));
        if (!picture.isNull()) {
            const QString folder = qEnvironmentVariable("PV_SCREENSHOT_DIR");
            if (!folder.isEmpty())
                (void)picture.save(folder + QStringLiteral("/grid-") + name
                                   + QStringLiteral(".png"));
        }
        const QStringList history = pvCommandLineHistory();
        for (int i = m_historyMark; i < history.size(); ++i)
            m_faults << QStringLiteral("history \"%1\"").arg(history.at(i));
        m_historyMark = history.size();
        return true;
    }

    bool secondOverview()
    {
        const RecordView now = recordView(database());
        if (std::abs(now.height - m_chosenView.height) < 1e-9) {
            if (m_stepClock.elapsed() < 10000)
                return false;
            m_faults << QStringLiteral("no second overview");
        }
        const QSize size = view()->size();
        m_pointer = QPoint(size.width() / 2, size.height() / 2);
        QTest::mouseMove(view()->window()->windowHandle(),
                         view()->mapTo(view()->window(), m_pointer));
        return true;
    }

    bool escape()
    {
        if (m_stepClock.elapsed() < 300)
            return false;
        PVUI::CommandLineEditor *line = editor();
        line->setFocus();
        QTest::keyClick(line, Qt::Key_Escape);
        QCursor::setPos(0, 0);
        return true;
    }

    bool viewBack()
    {
        const RecordView now = recordView(database());
        const QImage picture = settledPicture();
        const bool back = std::abs(now.height - m_chosenView.height) < 1e-9 && !picture.isNull()
                          && greenPixels(picture) <= greenPixels(m_start);
        if (!back && m_stepClock.elapsed() < 10000)
            return false;
        m_faults << QStringLiteral("after Esc %1, %2 green pixels")
                            .arg(describe(now))
                            .arg(picture.isNull() ? -1 : greenPixels(picture));
        return true;
    }

    QImage m_start;
    QImage m_last; // the donut run's picture of the step before
    RecordView m_startView;
    RecordView m_overviewView;
    RecordView m_chosenView;
    QPoint m_pointer;
    int m_historyMark = 0;
    bool m_placing = false;
};

void watchTheZoom()
{
    if (!g_watchTheZoom)
        return;
    // The zoom changes the drawing's view: closing it asks whether to keep the change, and the
    // run keeps none.
    pvWatchKeepingNoChanges<ZoomWatcher>(200);
}
Q_COREAPP_STARTUP_FUNCTION(watchTheZoom)

class PvZoomPanShownTest : public PvShellWindowRunTest
{
protected:
    void SetUp() override
    {
        PvShellWindowRunTest::SetUp();
        g_zoomReport = data.path() + QStringLiteral("/report.txt");
    }
};

/// The three numbers after prefix on its line of the report; empty when there is none.
QVector<double> reported(const QStringList &lines, const QString &prefix)
{
    for (const QString &line : lines)
        if (line.startsWith(prefix)) {
            QVector<double> numbers;
            for (const QString &word : line.mid(prefix.size()).split(QLatin1Char(' ')))
                numbers << word.section(QLatin1Char(','), 0, 0).toDouble();
            return numbers.mid(0, 3);
        }
    return {};
}

TEST_F(PvZoomPanShownTest, TheBoxMovedSizedAndAcceptedBecomesTheViewAndEscPutsTheViewBack)
{
    const QByteArray sample = PV_SOURCE_DIR "/app/shell/Resources/Samples/sample.dxf";
    ASSERT_TRUE(QFile::exists(QString::fromUtf8(sample)));
    char **argv = arguments({sample});
    EXPECT_EXIT(
            {
                g_watchTheZoom = true;
                std::_Exit(PVUI::pvShellMain(argc, argv));
            },
            ::testing::ExitedWithCode(0), "");
    QStringList lines;
    ASSERT_TRUE(pvReadReport(g_zoomReport, lines));
    const std::string report = lines.join('\n').toStdString();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), QStringLiteral("looked"));

    const QVector<double> start = reported(lines, QStringLiteral("start "));
    const QVector<double> overview = reported(lines, QStringLiteral("overview "));
    const QVector<double> chosen = reported(lines, QStringLiteral("chosen "));
    ASSERT_EQ(start.size(), 3) << report;
    ASSERT_EQ(overview.size(), 3) << report;
    ASSERT_EQ(chosen.size(), 3) << report;
    // The overview shows more than the start view, with the start view's green mark on it.
    EXPECT_GT(overview[2], start[2]) << report;
    const int greenOnOverview = lines.filter(QStringLiteral("overview "))
                                        .first()
                                        .section(QLatin1String(", "), 1)
                                        .section(QLatin1Char(' '), 0, 0)
                                        .toInt();
    EXPECT_GT(greenOnOverview, 50) << report;
    // The box chosen is a view of its own, and the marks are gone from the picture.
    EXPECT_GT(chosen[2], 0.0) << report;
    EXPECT_GT(std::abs(chosen[2] - overview[2]), 1e-6) << report;
    EXPECT_LT(chosen[2], overview[2]) << report;
    // Esc in a second dynamic zoom puts the chosen view back and takes the marks away.
    const QVector<double> afterEsc = reported(lines, QStringLiteral("after Esc "));
    ASSERT_EQ(afterEsc.size(), 3) << report;
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(afterEsc[i], chosen[i], 1e-9) << report;
    EXPECT_EQ(lines.filter(QStringLiteral("after Esc ")).first().section(QLatin1String(", "), 1),
              QStringLiteral("0 green pixels"))
            << report;
    for (const QString &line : lines)
        EXPECT_FALSE(line.contains(QLatin1String("still shows"))
                     || line.contains(QLatin1String("before the zoom"))
                     || line.contains(QLatin1String("timed out"))
                     || line.startsWith(QLatin1String("no ")))
                << line.toStdString();
}

TEST_F(PvZoomPanShownTest, PanTypedAtTheCommandLineDragsTheDrawingWithTheMouseUntilEsc)
{
    const QByteArray sample = PV_SOURCE_DIR "/app/shell/Resources/Samples/sample.dxf";
    char **argv = arguments({sample});
    EXPECT_EXIT(
            {
                g_watchTheZoom = true;
                g_script = Script::kPan;
                std::_Exit(PVUI::pvShellMain(argc, argv));
            },
            ::testing::ExitedWithCode(0), "");
    QStringList lines;
    ASSERT_TRUE(pvReadReport(g_zoomReport, lines));
    const std::string report = lines.join('\n').toStdString();
    const QStringList moved = lines.filter(QStringLiteral("pan moved "));
    ASSERT_EQ(moved.size(), 1) << report;
    const QStringList numbers = moved.first().mid(10).section(QLatin1Char(' '), 0, 1).split(' ');
    ASSERT_EQ(numbers.size(), 2) << report;
    // The view's record holds where the drag took the drawing, within a pixel of rounding.
    EXPECT_NEAR(numbers.at(0).toDouble(), kPanMove.x(), 1.0) << report;
    EXPECT_NEAR(numbers.at(1).toDouble(), kPanMove.y(), 1.0) << report;
    lines.removeAll(moved.first());
    EXPECT_EQ(lines.join('\n').toStdString(), "looked");
}

/// The numbers after "<name> grid " on its line of the report: the view's width and height, then
/// the grid's reach; empty when there is none.
QVector<int> gridReported(const QStringList &lines, const QString &name)
{
    const QString prefix = name + QStringLiteral(" grid ");
    QVector<int> numbers;
    for (const QString &line : lines)
        if (line.startsWith(prefix))
            for (const QString &word : line.mid(prefix.size())
                                               .replace(QLatin1String(" x "), QLatin1String(" "))
                                               .split(' '))
                numbers << word.toInt();
    return numbers;
}

TEST_F(PvZoomPanShownTest, TheGridButtonShowsTheGridOverTheViewAndOverTheGrownView)
{
    const QByteArray sample = PV_SOURCE_DIR "/app/shell/Resources/Samples/sample.dxf";
    char **argv = arguments({sample});
    EXPECT_EXIT(
            {
                g_watchTheZoom = true;
                g_script = Script::kGrid;
                std::_Exit(PVUI::pvShellMain(argc, argv));
            },
            ::testing::ExitedWithCode(0), "");
    QStringList lines;
    ASSERT_TRUE(pvReadReport(g_zoomReport, lines));
    const std::string report = lines.join('\n').toStdString();
    // The click ran the toggle: its message, and no command left typed on the line.
    EXPECT_EQ(lines.filter(QStringLiteral("<Grid on>")).size(), 1) << report;
    for (const QString &line : lines)
        EXPECT_FALSE(line.contains(QLatin1String("Unknown command"))
                     || line.contains(QLatin1String("timed out"))
                     || line.startsWith(QLatin1String("no ")))
                << line.toStdString();

    const QVector<int> first = gridReported(lines, QStringLiteral("first"));
    const QVector<int> grown = gridReported(lines, QStringLiteral("grown"));
    ASSERT_EQ(first.size(), 10) << report;
    ASSERT_EQ(grown.size(), 10) << report;
    // The window grew as asked, wider in its shape than before.
    EXPECT_GT(grown[0], first[0] + 400) << report;
    EXPECT_GT(grown[0] * first[1], grown[1] * first[0] * 5 / 4) << report;
    for (const QVector<int> &seen : {first, grown}) {
        SCOPED_TRACE(seen == first ? "first" : "grown");
        const int cellAcross = seen[6];
        const int cellUp = seen[7];
        // Lines across and up, a few pixels apart at least.
        EXPECT_GE(cellAcross, 4) << report;
        EXPECT_GE(cellUp, 4) << report;
        // Within one grid cell of each edge (a pixel of rounding).
        EXPECT_LE(seen[2], cellAcross + 1) << report;
        EXPECT_LE(seen[3], cellAcross + 1) << report;
        EXPECT_LE(seen[4], cellUp + 1) << report;
        EXPECT_LE(seen[5], cellUp + 1) << report;
    }
}

// A donut, a closed polyline of two wide half-circle arcs, is shown filled and stays filled on the
// screen whichever way the user pans over it: after a PAN drag while PAN still waits, after Esc ends PAN and after
// a drag with the middle button.
TEST_F(PvZoomPanShownTest, ADonutIsShownFilledAndStaysFilledAfterEachPan)
{
    const QByteArray drawing = PV_SOURCE_DIR "/app/shell/tests/testdata/donut.dxf";
    ASSERT_TRUE(QFile::exists(QString::fromUtf8(drawing)));
    char **argv = arguments({drawing});
    EXPECT_EXIT(
            {
                g_watchTheZoom = true;
                g_script = Script::kPanOverDonut;
                std::_Exit(PVUI::pvShellMain(argc, argv));
            },
            ::testing::ExitedWithCode(0), "");
    QStringList lines;
    ASSERT_TRUE(pvReadReport(g_zoomReport, lines));
    const std::string report = lines.join('\n').toStdString();
    const QStringList counts = lines.filter(QStringLiteral("white "));
    ASSERT_EQ(counts.size(), 3) << report;
    for (const QString &line : counts) {
        const QStringList words = line.split(QLatin1Char(' '));
        ASSERT_GE(words.size(), 4) << report;
        const int shown = words.at(1).toInt();
        const int first = words.at(3).toInt();
        // The ring of the first picture, about 38,000 pixels; its outlines would be under 2,000.
        EXPECT_GT(first, 20000) << report;
        EXPECT_GT(shown, first * 9 / 10) << line.toStdString();
    }
    for (const QString &line : lines)
        EXPECT_FALSE(line.contains(QLatin1String("timed out"))
                     || line.startsWith(QLatin1String("no ")))
                << line.toStdString();
}

} // namespace

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Children fork from a process without threads or an application object.
    ::testing::GTEST_FLAG(death_test_style) = "fast";
    return RUN_ALL_TESTS();
}
