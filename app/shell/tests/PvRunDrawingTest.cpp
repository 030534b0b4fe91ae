// A whole run of the program as scripts/run starts it on a drawing, in a child process of its
// own: the drawing named on the command line opens in its window, and closing the main window
// ends the process with code 0.

#include "ITavoGsDevice.h"
#include "KtGsView.h"
#include "PvApplication.h"
#include "PvCommandLinePathFuzzDriver.h"
#include "PvShellRunSupport.h"
#include "TavoGraphics.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <QMainWindow>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "DrawingDoc.h"
#include "DrawingView.h"
#include "DrawingViewPrivate.h"
#include "DrawingWindow.h"
#include "Workbench.h"

namespace {

/// Set in the child only: the application object made there is watched.
bool g_watchTheRun = false;
/// The path of the drawing shown in the current drawing window, taken before the main window is
/// closed.
QString g_opened;
bool g_closed = false;

/// Resizes of the drawing's view once its drawing was drawn, up to the view's first paint: each
/// draws the whole drawing again for a picture that is never shown.
int g_resizesBeforeFirstPaint = 0;
bool g_viewPainted = false;

/// Set by a test that reads the picture: the drawing's view as the screen shows it, grabbed once
/// the view has painted something besides its background.
bool g_grabView = false;
QImage g_viewPicture;

/// Whether the view's graphics have drawn its drawing: every view of its device is valid.
bool drawingDrawn(const PVUI::DrawingView &view)
{
    if (!view.dwgDoc() || !view.dwgDoc()->isInitialized() || !view.viewPrivate())
        return false;
    const TavoGraphics *graphics = view.viewPrivate()->GetGraphics();
    const ITavoGsDevice *device = graphics ? graphics->getDisplayDevice() : nullptr;
    if (!device || device->numViews() < 1)
        return false;
    for (int i = 0; i < device->numViews(); ++i)
        if (!device->viewAt(i) || !device->viewAt(i)->isValid())
            return false;
    return true;
}

/// The view's rectangle of the screen.
QImage grabbed(QWidget &mainWindow, QWidget &view)
{
    const QWindow *handle = mainWindow.windowHandle();
    if (!handle || !handle->screen())
        return QImage();
    const QPoint at = view.mapTo(&mainWindow, QPoint());
    return handle->screen()
            ->grabWindow(mainWindow.winId(), at.x(), at.y(), view.width(), view.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
}

bool paintedBeyondBackground(const QImage &picture)
{
    if (picture.isNull())
        return false;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) != picture.pixel(0, 0))
                return true;
    return false;
}

class ViewResizeCount : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *target, QEvent *event) override
    {
        const auto *view = qobject_cast<PVUI::DrawingView *>(target);
        if (g_viewPainted || !view || !drawingDrawn(*view))
            return false;
        if (event->type() == QEvent::Resize)
            ++g_resizesBeforeFirstPaint;
        else if (event->type() == QEvent::Paint)
            g_viewPainted = true;
        return false;
    }
};

/// Once the loop runs and a drawing window shows the drawing (or 20 s have passed), keeps its path
/// and closes the main window as a user would.
void watchTheRun()
{
    if (!g_watchTheRun)
        return;
    QCoreApplication *core = QCoreApplication::instance();
    core->installEventFilter(new ViewResizeCount(core));
    auto *clock = new QElapsedTimer;
    clock->start();
    auto *timer = new QTimer(core);
    QObject::connect(timer, &QTimer::timeout, core, [timer, clock] {
        auto *app = qobject_cast<PVUI::Application *>(QCoreApplication::instance());
        if (!app || !app->workbench() || !app->mainWindow()
            || QThread::currentThread()->loopLevel() == 0)
            return;
        const PVUI::DrawingWindow *window = app->workbench()->currentDrawingWindow();
        if (window)
            g_opened = window->drawingFullPath();
        if (g_opened.isEmpty() && clock->elapsed() < 20000)
            return;
        if (g_grabView && clock->elapsed() < 20000) {
            if (!g_viewPainted || !window || !window->view())
                return;
            g_viewPicture = grabbed(*app->mainWindow(), *window->view());
            if (!paintedBeyondBackground(g_viewPicture))
                return;
        }
        timer->stop();
        g_closed = app->mainWindow()->close();
    });
    timer->start(10);
}
Q_COREAPP_STARTUP_FUNCTION(watchTheRun)

// The exit code of a whole run on argv, from the folder from (none: where the test runs), that
// shows drawing and ends by closing the main window; 99 when it showed another or did not close.
int pvRunShowing(const QString &drawing, int argc, char **argv, const QString &from = QString())
{
    g_watchTheRun = true;
    if (!from.isEmpty() && !QDir::setCurrent(from))
        return 98;
    const int code = PVUI::pvShellMain(argc, argv);
    const bool reached = g_opened == drawing;
    if (!reached)
        std::fprintf(stderr, "the drawing window shows: %s\n", qPrintable(g_opened));
    if (!g_closed)
        std::fprintf(stderr, "the main window refused to close\n");
    return reached && g_closed ? code : 99;
}

class PvRunDrawingTest : public PvShellRunTest
{};

TEST_F(PvRunDrawingTest, TheNamedDrawingOpensAndClosingTheWindowEndsWithCodeZero)
{
    // A folder name beyond ASCII: the path survives the command line's narrow text.
    const QString folder = data.path() + QStringLiteral("/Pl\u00e4ne 2");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString drawing = folder + QStringLiteral("/x.dxf");
    ASSERT_TRUE(QFile::copy(
            QStringLiteral(PV_CORPUS_DIR "/dxf/libredwg/test__test-data__sample_2013.dxf"),
            drawing));
    char **argv = arguments({drawing.toUtf8()});
    EXPECT_EXIT(std::_Exit(pvRunShowing(drawing, argc, argv)), ::testing::ExitedWithCode(0), "");
}

TEST_F(PvRunDrawingTest, ADrawingNamedRelativeToTheCallersFolderOpens)
{
    // The caller's folder is a sibling of the drawing's, as in "scripts/run ../shared/...".
    const QString caller = data.path() + QStringLiteral("/caller");
    const QString folder = data.path() + QStringLiteral("/drawings");
    ASSERT_TRUE(QDir().mkpath(caller));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString drawing = folder + QStringLiteral("/x.dxf");
    ASSERT_TRUE(QFile::copy(QStringLiteral(PV_TEST_SOURCE_DIR "/Resources/Samples/sample.dxf"),
                            drawing));
    char **argv = arguments({QByteArray("../drawings/./x.dxf")});
    EXPECT_EXIT(std::_Exit(pvRunShowing(drawing, argc, argv, caller)), ::testing::ExitedWithCode(0),
                "");
}

TEST_F(PvRunDrawingTest, ABinaryDxfUnderItsOwnExtensionOpens)
{
    // Read by its sentinel: the name is not completed with ".dwg", nor the file taken for one.
    const QString drawing = data.path() + QStringLiteral("/sample.dxfb");
    ASSERT_TRUE(QFile::copy(QStringLiteral(PV_TESTDATA_DIR "/sample-binary.dxfb"), drawing));
    char **argv = arguments({drawing.toUtf8()});
    EXPECT_EXIT(std::_Exit(pvRunShowing(drawing, argc, argv)), ::testing::ExitedWithCode(0), "");
}

// The tool windows that come with the first drawing take their room before its view is first
// drawn: the view is drawn at the size it is shown, and no resize follows before it is painted.
TEST_F(PvRunDrawingTest, TheFirstDrawingIsDrawnAtTheSizeItIsShown)
{
    const QString drawing = data.path() + QStringLiteral("/x.dxf");
    ASSERT_TRUE(QFile::copy(QStringLiteral(PV_TEST_SOURCE_DIR "/Resources/Samples/sample.dxf"),
                            drawing));
    char **argv = arguments({drawing.toUtf8()});
    EXPECT_EXIT(
            {
                const int code = pvRunShowing(drawing, argc, argv);
                if (!g_viewPainted || g_resizesBeforeFirstPaint != 0)
                    std::fprintf(stderr, "painted %d after %d resizes\n", int(g_viewPainted),
                                 g_resizesBeforeFirstPaint);
                std::_Exit(g_viewPainted && g_resizesBeforeFirstPaint == 0 ? code : 97);
            },
            ::testing::ExitedWithCode(0), "");
}

/// code when the grabbed view shows 40 % of the solid's blue over the line's red somewhere and
/// the blue alone nowhere; 96 otherwise.
int blendedShown(int code)
{
    const auto near = [](QRgb pixel, int r, int g, int b) {
        return std::abs(qRed(pixel) - r) <= 3 && std::abs(qGreen(pixel) - g) <= 3
               && std::abs(qBlue(pixel) - b) <= 3;
    };
    int blended = 0;
    int opaque = 0;
    for (int y = 0; y < g_viewPicture.height(); ++y)
        for (int x = 0; x < g_viewPicture.width(); ++x) {
            const QRgb pixel = g_viewPicture.pixel(x, y);
            blended += near(pixel, 153, 0, 102) ? 1 : 0;
            opaque += near(pixel, 0, 0, 255) ? 1 : 0;
        }
    if (blended > 0 && opaque == 0)
        return code;
    std::fprintf(stderr, "%dx%d picture: %d blended, %d opaque pixels\n", g_viewPicture.width(),
                 g_viewPicture.height(), blended, opaque);
    return 96;
}

// A SOLID of 60 % transparency (alpha 0x66) across a red line: where they cross, the screen
// shows the line through the solid.
TEST_F(PvRunDrawingTest, ATransparentSolidShowsTheLineUnderIt)
{
    const QString drawing = data.path() + QStringLiteral("/x.dxf");
    ASSERT_TRUE(QFile::copy(QStringLiteral(PV_TESTDATA_DIR "/transparent-solid.dxf"), drawing));
    char **argv = arguments({drawing.toUtf8()});
    EXPECT_EXIT(
            {
                g_grabView = true;
                std::_Exit(blendedShown(pvRunShowing(drawing, argc, argv)));
            },
            ::testing::ExitedWithCode(0), "");
}

/// code when the grabbed view shows the square of layer-colour-in-one-viewport.dxf red in the
/// left viewport and blue in the right one, and neither colour on the other side; 94 otherwise.
int layerColourByViewportShown(int code)
{
    const auto near = [](QRgb pixel, int r, int g, int b) {
        return std::abs(qRed(pixel) - r) <= 3 && std::abs(qGreen(pixel) - g) <= 3
               && std::abs(qBlue(pixel) - b) <= 3;
    };
    int red = 0, blue = 0;
    int lastRed = -1, firstBlue = g_viewPicture.width();
    for (int y = 0; y < g_viewPicture.height(); ++y)
        for (int x = 0; x < g_viewPicture.width(); ++x) {
            const QRgb pixel = g_viewPicture.pixel(x, y);
            if (near(pixel, 255, 0, 0)) {
                ++red;
                lastRed = std::max(lastRed, x);
            } else if (near(pixel, 0, 0, 255)) {
                ++blue;
                firstBlue = std::min(firstBlue, x);
            }
        }
    if (red > 2000 && blue > 2000 && lastRed < firstBlue)
        return code;
    std::fprintf(stderr, "%dx%d picture: %d red pixels up to x %d, %d blue from x %d\n",
                 g_viewPicture.width(), g_viewPicture.height(), red, lastRed, blue, firstBlue);
    return 94;
}

// A layout of two viewports onto one blue square (a SOLID by layer): the layer is red in the
// left viewport alone, as the file gives it, so the square is shown red there and blue in the
// right one.
TEST_F(PvRunDrawingTest, ALayersColourInOneLayoutViewportIsShownThereOnly)
{
    const QString drawing = data.path() + QStringLiteral("/x.dxf");
    ASSERT_TRUE(QFile::copy(QStringLiteral(PV_TESTDATA_DIR "/layer-colour-in-one-viewport.dxf"),
                            drawing));
    char **argv = arguments({drawing.toUtf8()});
    EXPECT_EXIT(
            {
                g_grabView = true;
                std::_Exit(layerColourByViewportShown(pvRunShowing(drawing, argc, argv)));
            },
            ::testing::ExitedWithCode(0), "");
}

/// code when the grabbed view shows the white donut of donut.dxf filled: its ring, about 38,000
/// pixels, where its centre line alone would be under 2,000; 95 otherwise.
int filledDonutShown(int code)
{
    int white = 0;
    for (int y = 0; y < g_viewPicture.height(); ++y)
        for (int x = 0; x < g_viewPicture.width(); ++x) {
            const QRgb pixel = g_viewPicture.pixel(x, y);
            white += qRed(pixel) > 200 && qGreen(pixel) > 200 && qBlue(pixel) > 200 ? 1 : 0;
        }
    if (white > 20000)
        return code;
    std::fprintf(stderr, "%dx%d picture: %d white pixels\n", g_viewPicture.width(),
                 g_viewPicture.height(), white);
    return 95;
}

// A donut written as an old-style polyline of two half-circle arcs whose widths are the
// polyline's default widths alone (its vertices leave them out, and name the space as their
// owner) is shown as a filled ring.
TEST_F(PvRunDrawingTest, ADonutWhoseWidthsAreThePolylinesDefaultsIsShownFilled)
{
    const QString drawing = data.path() + QStringLiteral("/x.dxf");
    ASSERT_TRUE(QFile::copy(QStringLiteral(PV_TESTDATA_DIR "/donut.dxf"), drawing));
    char **argv = arguments({drawing.toUtf8()});
    EXPECT_EXIT(
            {
                g_grabView = true;
                std::_Exit(filledDonutShown(pvRunShowing(drawing, argc, argv)));
            },
            ::testing::ExitedWithCode(0), "");
}

// The same ring as a lightweight polyline in a drawing whose view was saved in the hidden-line
// render mode is shown filled, not as the edges of its pieces.
TEST_F(PvRunDrawingTest, ADonutInAViewSavedWithHiddenLinesIsShownFilled)
{
    const QString drawing = data.path() + QStringLiteral("/x.dxf");
    ASSERT_TRUE(QFile::copy(QStringLiteral(PV_TESTDATA_DIR "/donut-hidden-view.dxf"), drawing));
    char **argv = arguments({drawing.toUtf8()});
    EXPECT_EXIT(
            {
                g_grabView = true;
                std::_Exit(filledDonutShown(pvRunShowing(drawing, argc, argv)));
            },
            ::testing::ExitedWithCode(0), "");
}

TEST(PvCommandLinePathTest, RelativeNamesAreTheCallersAndOthersStayAsTheyAre)
{
    struct Case
    {
        const char *name;
        const char *argument;
        const char *expected;
    };

    const Case cases[] = {
            {"a sibling folder", "../shared/a.dxf", "/home/u/shared/a.dxf"},
            {"the folder itself", "./a.dxf", "/home/u/viewer/a.dxf"},
            {"a bare name", "a b.dwg", "/home/u/viewer/a b.dwg"},
            {"a name that starts with a colon", ":plan.dxf", "/home/u/viewer/:plan.dxf"},
            {"an absolute name", "/data/../x.dwg", "/data/../x.dwg"},
            {"nothing", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PVUI::pvCommandLinePath(QString::fromUtf8(c.argument),
                                          QStringLiteral("/home/u/viewer")),
                  QString::fromUtf8(c.expected));
    }
}

// The seeds of the command-line name harness, and the name it found that QDir took for one of
// the program's resources, keep their promises.
TEST(PvCommandLinePathTest, FuzzSeedsAndFoundNamesReplay)
{
    namespace fs = std::filesystem;
    int replayed = 0;
    for (const fs::path folder : {fs::path(PV_FUZZ_SEED_DIR) / "command-line-path",
                                  fs::path(PV_TESTDATA_DIR) / "command-line-path"}) {
        for (const auto &entry : fs::directory_iterator(folder)) {
            SCOPED_TRACE(entry.path().string());
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
            EXPECT_EXIT(
                    std::_Exit(pvCommandLinePathFuzz(
                            reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size())),
                    ::testing::ExitedWithCode(0), "");
            ++replayed;
        }
    }
    EXPECT_GE(replayed, 7);
}

} // namespace

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Children fork from a process without threads or an application object.
    ::testing::GTEST_FLAG(death_test_style) = "fast";
    return RUN_ALL_TESTS();
}
