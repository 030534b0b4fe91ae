// ZOOM as a user meets it on a real X server: the program opens a drawing saved with a small view
// of its corner (its first frame draws the corner alone, and the view regenerates within its
// whole virtual boundary once that frame shows), and the whole drawing shows after View > Zoom
// Extents, after the zoom-extents button of the tool panel and after ZOOM and E typed at the
// command line, each time framed as its model extents are through the view; ZOOM P brings the
// corner back each time, and ZOOM Dynamic ended with Esc leaves it. The child writes what it saw
// into a report; the test reads it.

#include "ITavoGsDevice.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbEntity.h"
#include "KtDbExtents.h"
#include "KtDbViewportTable.h"
#include "KtDbViewportTableRecord.h"
#include "KtGsView.h"
#include "PvApplication.h"
#include "PvMixedBenchDrawing.h"
#include "PvPictureCompare.h"
#include "PvShellRunSupport.h"
#include "PvShownStepRunner.h"
#include "PvViewPictureBox.h"
#include "PvXServer.h"
#include "TavoDocContext.h"
#include "TavoGraphics.h"
#include "TavoViewport.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QStackedWidget>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QVector>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "CommandLineEditor.h"
#include "DrawingDoc.h"
#include "DrawingView.h"
#include "DrawingViewPrivate.h"
#include "DrawingWindow.h"
#include "QPvMessageCenter.h"
#include "Workbench.h"

namespace {

/// Set in the child only: the application object made there is watched.
bool g_watchTheZooms = false;
/// The size the main window is given before the first picture; empty keeps the one it opens in.
QSize g_windowSize;
/// Where the child writes its findings, one a line.
QString g_zoomReport;
/// Whether the view's first painted frame came from a cache of its visible field alone.
bool g_firstFrameNarrowed = false;
/// Set once that first paint was seen.
bool g_firstFrameSeen = false;

const ITavoGsDevice *deviceOf(const PVUI::DrawingView &view)
{
    TavoGraphics *graphics = view.viewPrivate() ? view.viewPrivate()->GetGraphics() : nullptr;
    return graphics ? graphics->getDisplayDevice() : nullptr;
}

/// Notes, at the first paint of the drawing's view after its first regeneration, whether that
/// frame came from the visible field alone.
class FirstFrameWatch : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *target, QEvent *event) override
    {
        if (!m_seen && event->type() == QEvent::Paint)
            if (const auto *view = qobject_cast<PVUI::DrawingView *>(target)) {
                const ITavoGsDevice *device = deviceOf(*view);
                const KtGsView *gsView =
                        device && device->numViews() > 0 ? device->viewAt(0) : nullptr;
                if (view->dwgDoc() && view->dwgDoc()->isInitialized() && gsView
                    && gsView->isValid()) {
                    m_seen = true;
                    g_firstFrameSeen = true;
                    g_firstFrameNarrowed = device->hasNarrowedView();
                }
            }
        return QObject::eventFilter(target, event);
    }

private:
    bool m_seen = false;
};

/// The entities of the drawing, and the share of its extents the saved view shows.
constexpr int kZoomDrawingEntities = 20000;
constexpr double kCornerShare = 0.1;

/// The proportions of the saved view: those of the program's view in the test's window.
constexpr double kSavedRatio = 666.0 / 416.0;

/// How far a picture's box of drawn pixels may lie from the extents seen through the view.
constexpr double kFramingTolerance = 2.0;

/// The extents of the model space: the box of its entities' geometric extents.
KtDbExtents modelSpaceExtents(KtDbDatabase *db)
{
    KtDbExtents all;
    pvForEachModelSpaceEntity(db, [&all](KtDbEntity *entity) {
        KtDbExtents own;
        if (entity->getGeomExtents(own) == Tavo::eOk)
            all.addExt(own);
    });
    return all;
}

/// Writes the mixed drawing of the benchmarks, cut to kZoomDrawingEntities, as text DXF to path,
/// its active viewport showing the lower left corner of it; false when a step fails.
bool writeCornerDrawing(const QString &path)
{
    dwgBenchStartRuntime();
    KtDbDatabase db(true, true);
    if (!mixedBenchFill(db, kZoomDrawingEntities))
        return false;
    const KtDbExtents extents = modelSpaceExtents(&db);
    const KtGePoint3d lo = extents.minPoint(), hi = extents.maxPoint();
    const double height = kCornerShare * (hi.y - lo.y);
    KtDbViewportTable *table = nullptr;
    if (db.getViewportTable(table, KtDb::kForRead) != Tavo::eOk)
        return false;
    KtDbViewportTableRecord *record = nullptr;
    const Tavo::ErrorStatus es = table->getAt(L"*Active", record, KtDb::kForWrite);
    (void)table->close();
    if (es != Tavo::eOk)
        return false;
    record->setCenterPoint(KtGePoint2d(lo.x + height, lo.y + height / 2.0));
    record->setHeight(height);
    record->setWidth(kSavedRatio * height);
    // The coordinate-system icon would count as drawn.
    record->setIconEnabled(false);
    (void)record->close();
    return db.dxfOut(path.toStdWString().c_str(), 16) == Tavo::eOk;
}

QString boxText(const QRectF &box)
{
    return QStringLiteral("(%1, %2)-(%3, %4)")
            .arg(box.left(), 0, 'f', 1)
            .arg(box.top(), 0, 'f', 1)
            .arg(box.right(), 0, 'f', 1)
            .arg(box.bottom(), 0, 'f', 1);
}

/// The watched run: a list of steps, each called on every tick until it answers true.
class ZoomWatcher : public PvShownStepRunner
{
public:
    explicit ZoomWatcher(QObject *parent) : PvShownStepRunner(parent, g_zoomReport, 240000)
    {
        const auto zoomAndBack = [this](const QString &how, std::function<bool()> zoom) {
            m_steps << [this, zoom] { return zoom(); };
            m_steps << [this, how] { return expectWhole(how); };
            m_steps << [this] {
                return typeAtCommandLine(QStringLiteral("ZOOM"), {QStringLiteral("P")});
            };
            m_steps << [this, how] { return expectCorner(how + QStringLiteral(" then ZOOM P")); };
        };
        m_steps << [this] { return firstPicture(); };
        // The first Zoom Extents comes before the view has regenerated anything beyond the
        // corner: it too frames the whole drawing.
        m_steps << [this] { return menuZoomExtents(); };
        m_steps << [this] { return expectWhole(QStringLiteral("first")); };
        m_steps <<
                [this] { return typeAtCommandLine(QStringLiteral("ZOOM"), {QStringLiteral("P")}); };
        m_steps << [this] { return expectCorner(QStringLiteral("first then ZOOM P")); };
        zoomAndBack(QStringLiteral("View > Zoom Extents"), [this] { return menuZoomExtents(); });
        zoomAndBack(QStringLiteral("the tool panel's button"), [this] { return buttonZoom(); });
        zoomAndBack(QStringLiteral("ZOOM E"), [this] {
            return typeAtCommandLine(QStringLiteral("ZOOM"), {QStringLiteral("E")});
        });
        m_steps <<
                [this] { return typeAtCommandLine(QStringLiteral("ZOOM"), {QStringLiteral("D")}); };
        m_steps << [this] { return dynamicShown(); };
        m_steps << [this] { return expectCorner(QStringLiteral("ZOOM D and Esc")); };
    }

private:
    /// A settled picture that differs from the one before the step; null until there is one,
    /// or, once the step has waited long enough, the settled picture as it is.
    QImage changedPicture(const QImage &before)
    {
        const QImage picture = settledPicture(300);
        if (picture.isNull())
            return {};
        if (picture == before && m_stepClock.elapsed() < 30000)
            return {};
        return picture;
    }

    /// Puts the pointer in the screen's far corner, off the main window: the graphics draw
    /// cross-hairs where it is.
    void pointerAway()
    {
        const QRect screen = m_app->mainWindow()->windowHandle()->screen()->geometry();
        QCursor::setPos(screen.bottomRight());
    }

    /// What of the view the command line's history window covers, in the view's pixels.
    QRect covered() const
    {
        PVUI::DrawingView *shown = view();
        auto *editor = m_app->mainWindow()->findChild<PVUI::CommandLineEditor *>();
        if (!shown || !editor)
            return {};
        // The history is a window of its own over the edit line; its page of fading lines is
        // what reaches over the view.
        QRect out;
        for (QStackedWidget *history : editor->findChildren<QStackedWidget *>()) {
            QWidget *page = history->currentWidget();
            if (history->isVisible() && page)
                out |= QRect(shown->mapFromGlobal(page->mapToGlobal(QPoint(0, 0))), page->size());
        }
        return out.isNull() ? out : out.adjusted(-2, -2, 2, 2);
    }

    /// The cross-hairs stay where the pointer last was in the view, its corner on the way out.
    static QRect hairs() { return QRect(-48, -48, 97, 97); }

    void keep(const QImage &picture, const QString &name)
    {
        const QString folder = qEnvironmentVariable("PV_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            (void)picture.save(folder + QStringLiteral("/zoom-") + name + QStringLiteral(".png"));
    }

    bool firstPicture()
    {
        PVUI::DrawingView *shown = view();
        PVUI::DrawingDoc *doc = shown ? shown->dwgDoc() : nullptr;
        if (!doc || !doc->GetDatabase())
            return false;
        QMainWindow *main = m_app->mainWindow();
        // The window grows once its first frame showed, as a user would make it larger.
        if (!g_windowSize.isEmpty() && main->size() != g_windowSize) {
            if (!g_firstFrameSeen)
                return false;
            main->resize(g_windowSize);
            m_stepClock.start();
            return false;
        }
        pointerAway();
        // The main window takes its place before anything is looked at.
        if (m_stepClock.elapsed() < 2000)
            return false;
        m_corner = settledPicture(300);
        if (m_corner.isNull())
            return false;
        m_extents = modelSpaceExtents(doc->GetDatabase());
        m_last = m_corner;
        keep(m_corner, QStringLiteral("corner"));
        // The drawing opens on its saved view: its extents reach far beyond the view.
        QRectF whole;
        TavoViewport *viewport = tavoGetActiveViewport();
        if (!viewport || !pixelBox(viewport, m_extents, whole))
            m_faults << QStringLiteral("no extents through the view at the start");
        else if (whole.width() < 4 * shown->width())
            m_faults << QStringLiteral("the drawing opened on ") + boxText(whole)
                                + QStringLiteral(", not on its corner");
        // Its first frame drew the corner alone; once that frame showed, the view regenerated
        // within its whole virtual boundary.
        if (!g_firstFrameNarrowed)
            m_faults << QStringLiteral("the first frame drew more than the corner");
        const ITavoGsDevice *device = deviceOf(*shown);
        if (!device || device->hasNarrowedView())
            m_faults << QStringLiteral("the view did not regenerate beyond its first frame");
        return true;
    }

    bool menuZoomExtents()
    {
        QAction *item = nullptr;
        for (QAction *menu : m_app->mainWindow()->menuBar()->actions())
            if (menu->menu() && menu->text().remove(QLatin1Char('&')) == QLatin1String("View"))
                for (QAction *entry : menu->menu()->actions())
                    if (entry->text().remove(QLatin1Char('&')) == QLatin1String("Zoom Extents"))
                        item = entry;
        if (!item) {
            m_faults << QStringLiteral("no View > Zoom Extents");
            return true;
        }
        item->trigger();
        return true;
    }

    bool buttonZoom()
    {
        QToolButton *button = nullptr;
        for (QToolButton *candidate : m_app->mainWindow()->findChildren<QToolButton *>())
            if (candidate->isVisible() && candidate->defaultAction()
                && candidate->defaultAction()->objectName()
                           == QLatin1String("ID_VIEW_ZOOM_EXTENTS"))
                button = candidate;
        if (!button) {
            m_faults << QStringLiteral("no zoom-extents button shows");
            return true;
        }
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        return true;
    }

    /// Types the command and each answer at the command line, each ended by a space.
    bool typeAtCommandLine(const QString &command, const QStringList &answers)
    {
        auto *editor = m_app->mainWindow()->findChild<PVUI::CommandLineEditor *>();
        if (!editor) {
            m_faults << QStringLiteral("no command line editor");
            return true;
        }
        editor->setFocus();
        QTest::keyClicks(editor, command);
        QTest::keyClick(editor, Qt::Key_Space);
        for (const QString &answer : answers) {
            QTest::qWait(100);
            QTest::keyClicks(editor, answer);
            QTest::keyClick(editor, Qt::Key_Space);
        }
        return true;
    }

    /// The whole drawing shows: the box of the drawn pixels is the extents through the view.
    bool expectWhole(const QString &how)
    {
        const QImage picture = changedPicture(m_last);
        if (picture.isNull())
            return false;
        m_last = picture;
        QRectF expected;
        TavoViewport *viewport = tavoGetActiveViewport();
        if (!viewport || !pixelBox(viewport, m_extents, expected)) {
            m_faults << how + QStringLiteral(": no extents through the view");
            return true;
        }
        const QRect drawn = drawnBox(picture, {covered(), hairs()});
        const double off = std::max({std::abs(drawn.left() - expected.left()),
                                     std::abs(drawn.top() - expected.top()),
                                     std::abs(drawn.right() - expected.right()),
                                     std::abs(drawn.bottom() - expected.bottom())});
        m_faults << QStringLiteral("%1: drawn %2, extents %3 in %4 x %5")
                            .arg(how, boxText(drawn), boxText(expected))
                            .arg(picture.width())
                            .arg(picture.height());
        if (drawn.isNull() || off > kFramingTolerance) {
            m_faults << how + QStringLiteral(": framed off by %1 pixels").arg(off, 0, 'f', 1);
            keep(picture, QStringLiteral("whole-") + QString::number(m_step));
        }
        return true;
    }

    /// The corner the drawing opened on shows again.
    bool expectCorner(const QString &how)
    {
        const QImage picture = changedPicture(m_last);
        if (picture.isNull())
            return false;
        m_last = picture;
        const QRect strip(picture.width() - PVUI::DrawingView::kCoordWidth,
                          picture.height() - PVUI::DrawingView::kCoordHeight,
                          PVUI::DrawingView::kCoordWidth, PVUI::DrawingView::kCoordHeight);
        const QRect history = covered();
        const QPoint at = pvPixelNotWithinOnePixel(m_corner, picture, [&](int x, int y) {
            return strip.contains(x, y) || history.contains(x, y) || hairs().contains(x, y);
        });
        if (at.x() >= 0) {
            m_faults << how
                                + QStringLiteral(": not the corner again, at %1, %2")
                                          .arg(at.x())
                                          .arg(at.y());
            keep(picture, QStringLiteral("corner-") + QString::number(m_step));
        }
        return true;
    }

    /// The dynamic zoom shows the whole drawing with its boxes; Esc ends it.
    bool dynamicShown()
    {
        const QImage picture = changedPicture(m_last);
        if (picture.isNull())
            return false;
        m_last = picture;
        keep(picture, QStringLiteral("dynamic"));
        if (picture == m_corner)
            m_faults << QStringLiteral("ZOOM D: the overview did not show");
        auto *editor = m_app->mainWindow()->findChild<PVUI::CommandLineEditor *>();
        if (editor)
            QTest::keyClick(editor, Qt::Key_Escape);
        return true;
    }

    QImage m_corner;
    QImage m_last;
    KtDbExtents m_extents;
};

void watchTheZooms()
{
    if (!g_watchTheZooms)
        return;
    QCoreApplication *app = QCoreApplication::instance();
    app->installEventFilter(new FirstFrameWatch(app));
    // The zooms mark the drawing changed: closing it asks whether to keep the changes, and the
    // run keeps none.
    pvWatchKeepingNoChanges<ZoomWatcher>(100);
}
Q_COREAPP_STARTUP_FUNCTION(watchTheZooms)

class PvZoomShownTest : public PvShellWindowRunTest
{
protected:
    void SetUp() override
    {
        PvShellWindowRunTest::SetUp();
        g_zoomReport = data.path() + QStringLiteral("/report.txt");
    }

    /// Runs the zooms on the corner drawing with the main window of windowSize (empty: as it
    /// opens); each zoom frames the whole drawing and each ZOOM Previous shows the corner again.
    void expectZoomsFrameTheDrawingAndPreviousTheCorner(QSize windowSize)
    {
        const QString drawing = data.path() + QStringLiteral("/mixed-corner.dxf");
        // The drawing is made in a child of its own, so that the run starts in a fresh process.
        EXPECT_EXIT({ std::_Exit(writeCornerDrawing(drawing) ? 0 : 1); },
                    ::testing::ExitedWithCode(0), "");
        ASSERT_TRUE(QFile::exists(drawing));
        char **argv = arguments({drawing.toLocal8Bit()});
        EXPECT_EXIT(
                {
                    g_watchTheZooms = true;
                    g_windowSize = windowSize;
                    std::_Exit(PVUI::pvShellMain(argc, argv));
                },
                ::testing::ExitedWithCode(0), "");
        QStringList lines;
        ASSERT_TRUE(pvReadReport(g_zoomReport, lines));
        QStringList faults;
        for (const QString &line : lines) {
            std::printf("%s\n", qPrintable(line));
            if (line != QLatin1String("looked") && !line.contains(QLatin1String(": drawn ")))
                faults << line;
        }
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.first().toStdString(), "looked");
        EXPECT_EQ(faults.join('\n').toStdString(), "");
    }
};

TEST_F(PvZoomShownTest, ExtentsByMenuButtonAndCommandShowTheWholeDrawingAndPreviousTheCorner)
{
    expectZoomsFrameTheDrawingAndPreviousTheCorner(QSize());
}

// Regression: in a window this large the circles of the corner, sampled again for the whole
// drawing's view, came back from ZOOM Previous as polygons.
TEST_F(PvZoomShownTest, PreviousShowsTheCornerAsFirstDrawnInALargeWindow)
{
    expectZoomsFrameTheDrawingAndPreviousTheCorner(QSize(1200, 760));
}

} // namespace

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Children fork from a process without threads or an application object.
    ::testing::GTEST_FLAG(death_test_style) = "fast";
    return RUN_ALL_TESTS();
}
