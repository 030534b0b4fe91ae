// What the hands meet on a real X server: the program runs on the shipped sample drawing in a
// child, opens the layer panel from the Tools menu and clicks its On, Freeze and Lock cells with
// the mouse, then pans the view once with the middle button and back with the space bar held,
// each time looking at the picture the X server holds of the view, which is the first one again
// once the drawing is back. The child writes what it saw into a report; the test reads it.

#include "KtDbLayerTableRecord.h"
#include "PvApplication.h"
#include "PvCcLayerManager.h"
#include "PvCcLayerTableWidget.h"
#include "PvLayerUtility.h"
#include "PvPictureCompare.h"
#include "PvShellRunSupport.h"
#include "PvShownStepRunner.h"
#include "PvXServer.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QVector>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "DrawingDoc.h"
#include "DrawingView.h"
#include "DrawingWindow.h"
#include "QPvMessageCenter.h"
#include "Workbench.h"

namespace {

/// Set in the child only: the application object made there is watched.
bool g_watchTheHands = false;
/// Where the child writes its findings, one a line.
QString g_handsReport;

/// The layer of the sample that holds its outline, and the cells clicked on its row.
const QString kOutlineLayer = QStringLiteral("Outline");
constexpr int kNameColumn = 1;
constexpr int kOnColumn = 2;
constexpr int kFreezeColumn = 3;
constexpr int kLockColumn = 4;

/// The pan both ways of the hands move the pointer by.
const QPoint kPanMove(150, 100);

/// Whether a pixel of the view's picture belongs to the sample's outline: red, as its layer is
/// (faded to half while the layer is locked), and outside what lies over the view (the layer
/// panel) and the coordinate strip.
QVector<QVector<bool>> drawnPixels(const QImage &image, const QRect &covered)
{
    const QRect strip(image.width() - PVUI::DrawingView::kCoordWidth,
                      image.height() - PVUI::DrawingView::kCoordHeight,
                      PVUI::DrawingView::kCoordWidth, PVUI::DrawingView::kCoordHeight);
    QVector<QVector<bool>> drawn(image.height(), QVector<bool>(image.width(), false));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            drawn[y][x] = colour.red() > 100 && colour.green() < 60 && colour.blue() < 60
                          && !strip.contains(x, y) && !covered.contains(x, y);
        }
    return drawn;
}

int drawnCount(const QImage &image, const QRect &covered)
{
    int count = 0;
    for (const QVector<bool> &row : drawnPixels(image, covered))
        count += row.count(true);
    return count;
}

/// How far the cross-hairs and their box reach from the pointer, with room to spare.
constexpr int kHairsReach = 48;

/// Empty when every pixel where a and b differ, outside the rectangles left out and the
/// coordinate strip, has its colour in the other picture within one pixel (a pan may end a pixel
/// from where it began); else the first pixel that has not.
QString pictureDifference(const QImage &a, const QImage &b, const QVector<QRect> &leftOut)
{
    if (a.size() != b.size())
        return QStringLiteral("the sizes differ");
    const QRect strip(a.width() - PVUI::DrawingView::kCoordWidth,
                      a.height() - PVUI::DrawingView::kCoordHeight, PVUI::DrawingView::kCoordWidth,
                      PVUI::DrawingView::kCoordHeight);
    const QPoint at = pvPixelNotWithinOnePixel(a, b, [&](int x, int y) {
        return strip.contains(x, y)
               || std::any_of(leftOut.begin(), leftOut.end(),
                              [x, y](const QRect &r) { return r.contains(x, y); });
    });
    if (at.x() >= 0)
        return QStringLiteral("%1 against %2 at %3, %4")
                .arg(a.pixel(at), 0, 16)
                .arg(b.pixel(at), 0, 16)
                .arg(at.x())
                .arg(at.y());
    return QString();
}

/// The shift along one axis that best lays the profile before over the profile after (counts
/// of drawn pixels per column or row), searched within limit pixels.
int bestShift(const QVector<int> &before, const QVector<int> &after, int limit)
{
    int best = 0;
    long long bestScore = -1;
    for (int shift = -limit; shift <= limit; ++shift) {
        long long score = 0;
        for (int i = 0; i < before.size(); ++i) {
            const int j = i + shift;
            if (j >= 0 && j < after.size())
                score += static_cast<long long>(before.at(i)) * after.at(j);
        }
        if (score > bestScore) {
            bestScore = score;
            best = shift;
        }
    }
    return best;
}

/// How far the drawing moved from one picture of the view to the next, in pixels.
QPoint displacement(const QImage &before, const QImage &after, const QRect &covered)
{
    const auto profiles = [&covered](const QImage &image, QVector<int> &columns,
                                     QVector<int> &rows) {
        const QVector<QVector<bool>> drawn = drawnPixels(image, covered);
        columns.fill(0, image.width());
        rows.fill(0, image.height());
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (drawn[y][x]) {
                    ++columns[x];
                    ++rows[y];
                }
    };
    QVector<int> columnsBefore, rowsBefore, columnsAfter, rowsAfter;
    profiles(before, columnsBefore, rowsBefore);
    profiles(after, columnsAfter, rowsAfter);
    return QPoint(bestShift(columnsBefore, columnsAfter, 300),
                  bestShift(rowsBefore, rowsAfter, 300));
}

/// The layer's flags as the drawing holds them: "off", "frozen", "locked", or "no layer".
QString layerFlags(const QString &name)
{
    KtDbLayerTableRecord *record = getLayerByName(name);
    if (!record)
        return QStringLiteral("no layer");
    QStringList flags;
    if (record->isOff())
        flags << QStringLiteral("off");
    if (record->isFrozen())
        flags << QStringLiteral("frozen");
    if (record->isLocked())
        flags << QStringLiteral("locked");
    (void)record->close();
    return flags.isEmpty() ? QStringLiteral("plain") : flags.join(',');
}

/// The watched run: a list of steps, each called on every tick until it answers true.
class HandsWatcher : public PvShownStepRunner
{
public:
    explicit HandsWatcher(QObject *parent) : PvShownStepRunner(parent, g_handsReport, 90000)
    {
        m_steps = {
                [this] { return firstPicture(); },
                [this] { return showThePanel(); },
                // On: the outline goes and comes back.
                [this] { return clickCell(kOnColumn); },
                [this] { return expectFlags(QStringLiteral("off"), true); },
                [this] { return clickCell(kOnColumn); },
                [this] { return expectFlags(QStringLiteral("plain"), false); },
                // Freeze: the outline goes as well.
                [this] { return clickCell(kFreezeColumn); },
                [this] { return expectFlags(QStringLiteral("frozen"), true); },
                [this] { return clickCell(kFreezeColumn); },
                [this] { return expectFlags(QStringLiteral("plain"), false); },
                // Lock: the outline stays.
                [this] { return clickCell(kLockColumn); },
                [this] { return expectFlags(QStringLiteral("locked"), false); },
                [this] { return clickCell(kLockColumn); },
                [this] { return expectFlags(QStringLiteral("plain"), false); },
                [this] { return middlePan(); },
                [this] { return measurePan(QStringLiteral("middle")); },
                [this] { return placePointer(); },
                [this] { return holdSpace(); },
                [this] { return spacePan(); },
                [this] { return releaseSpace(); },
                [this] { return measurePan(QStringLiteral("space")); },
        };
    }

private:
    /// The picture of one cell of the outline's row, as the panel shows it.
    QImage cellPicture(int column) const
    {
        const QModelIndex index = cell(column);
        if (!index.isValid())
            return {};
        return m_table->viewport()->grab(m_table->visualRect(index)).toImage();
    }

    /// What of the view the layer panel covers, in the view's pixels; empty before it shows.
    QRect covered() const
    {
        PVUI::DrawingView *shown = view();
        QWidget *panel = m_table ? m_table->window() : nullptr;
        if (!shown || !panel || !panel->isVisible())
            return {};
        const QWidget *dock = m_table;
        while (dock->parentWidget() && dock->parentWidget() != panel
               && !dock->inherits("QDockWidget"))
            dock = dock->parentWidget();
        return QRect(shown->mapFromGlobal(dock->mapToGlobal(QPoint(0, 0))), dock->size())
                .adjusted(-2, -2, 2, 2);
    }

    QModelIndex cell(int column) const
    {
        if (!m_table || !m_table->model())
            return {};
        QAbstractItemModel *model = m_table->model();
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, kNameColumn).data().toString() == kOutlineLayer)
                return model->index(row, column);
        return {};
    }

    bool firstPicture()
    {
        PVUI::DrawingView *shown = view();
        PVUI::DrawingDoc *doc = shown ? shown->dwgDoc() : nullptr;
        if (!doc || !doc->GetDatabase())
            return false;
        // The pointer stays off the view: the graphics draw cross-hairs where it is.
        QCursor::setPos(0, 0);
        m_model = settledPicture();
        if (m_model.isNull())
            return false;
        // Tools > Layers, as the menu's item does it.
        QAction *layers = nullptr;
        for (QAction *menu : m_app->mainWindow()->menuBar()->actions())
            if (menu->menu() && menu->text().remove(QLatin1Char('&')) == QLatin1String("Tools"))
                for (QAction *item : menu->menu()->actions())
                    if (item->text().remove(QLatin1Char('&')) == QLatin1String("Layers"))
                        layers = item;
        if (!layers) {
            m_faults << QStringLiteral("no Tools > Layers");
            finish();
            return true;
        }
        layers->trigger();
        return true;
    }

    bool showThePanel()
    {
        auto *manager = m_app->mainWindow()->findChild<PvCc::LayerManager *>();
        m_table = manager ? manager->findChild<PvCc::LayerTableWidget *>() : nullptr;
        if (!m_table || !m_table->isVisible() || !cell(kOnColumn).isValid())
            return false;
        return true;
    }

    bool clickCell(int column)
    {
        const QModelIndex index = cell(column);
        if (!index.isValid())
            return false;
        m_cellBefore = cellPicture(column);
        m_column = column;
        m_table->scrollTo(index);
        QTest::mouseClick(m_table->viewport(), Qt::LeftButton, Qt::NoModifier,
                          m_table->visualRect(index).center());
        return true;
    }

    /// After a click: the record holds flags, the cell's picture changed, and the outline is
    /// gone from the view's picture (gone) or the picture is the first one again.
    bool expectFlags(const QString &flags, bool gone)
    {
        const QString held = layerFlags(kOutlineLayer);
        const QImage picture = settledPicture();
        if (picture.isNull())
            return false;
        const int drawn = drawnCount(picture, covered());
        const int shownAtStart = drawnCount(m_model, covered());
        const bool outlineGone = drawn < shownAtStart / 4;
        const bool expected = held == flags && outlineGone == gone;
        if (!expected && m_stepClock.elapsed() < 5000)
            return false;
        const QString what = QStringLiteral("column %1 to %2").arg(m_column).arg(flags);
        if (held != flags)
            m_faults << what + QStringLiteral(": the layer is ") + held;
        if (outlineGone != gone)
            m_faults << what
                                + QStringLiteral(": %1 of %2 outline pixels drawn")
                                          .arg(drawn)
                                          .arg(shownAtStart);
        if (cellPicture(m_column) == m_cellBefore)
            m_faults << what + QStringLiteral(": the cell's picture stayed");
        return true;
    }

    /// The view's picture before a pan, and the pointer's start in the view.
    bool startPan()
    {
        // The server's own pointer goes off the view first and stays there: its motion would
        // tell the application that no button is held.
        if (!m_pointerAway) {
            QCursor::setPos(0, 0);
            m_pointerAway = true;
            return false;
        }
        m_beforePan = settledPicture();
        if (m_beforePan.isNull())
            return false;
        if (m_beforeBothPans.isNull())
            m_beforeBothPans = m_beforePan;
        const QSize size = view()->size();
        m_panFrom =
                QPoint(size.width() / 2 - kPanMove.x() / 2, size.height() / 2 - kPanMove.y() / 2);
        return true;
    }

    /// Moves the pointer over the view in steps through the window's input, which keeps the
    /// mouse buttons pressed through it before.
    void movePointer(QWindow *window, const QPoint &from, const QPoint &to)
    {
        PVUI::DrawingView *shown = view();
        const int steps = 10;
        for (int i = 1; i <= steps; ++i) {
            const QPoint at = from + (to - from) * i / steps;
            QTest::mouseMove(window, shown->mapTo(shown->window(), at));
            QTest::qWait(20);
        }
    }

    bool middlePan()
    {
        if (!startPan())
            return false;
        PVUI::DrawingView *shown = view();
        QWindow *window = shown->window()->windowHandle();
        const QPoint start = shown->mapTo(shown->window(), m_panFrom);
        QTest::mouseMove(window, start);
        QTest::mousePress(window, Qt::MiddleButton, Qt::NoModifier, start);
        movePointer(window, m_panFrom, m_panFrom + kPanMove);
        QTest::mouseRelease(window, Qt::MiddleButton, Qt::NoModifier,
                            shown->mapTo(shown->window(), m_panFrom + kPanMove));
        m_pointerAway = false;
        return true;
    }

    // The space-bar pan brings the drawing back where the middle button took it. Its moves are
    // the X server's own pointer moving, as a hand's are: no button is held, and the cursor
    // position the view reads agrees with them.
    bool placePointer()
    {
        if (!startPan())
            return false;
        PVUI::DrawingView *shown = view();
        QCursor::setPos(shown->mapToGlobal(m_panFrom + kPanMove));
        return true;
    }

    bool holdSpace()
    {
        if (m_stepClock.elapsed() < 200)
            return false;
        PVUI::DrawingView *shown = view();
        shown->setFocus(Qt::OtherFocusReason);
        QTest::keyPress(shown, Qt::Key_Space);
        return true;
    }

    bool spacePan()
    {
        // The hand moves once the bar has been held a little longer than the view waits.
        if (m_stepClock.elapsed() < PVUI::DrawingView::kSpaceDragDelay + 200)
            return false;
        PVUI::DrawingView *shown = view();
        const int steps = 10;
        for (int i = 1; i <= steps; ++i) {
            QCursor::setPos(shown->mapToGlobal(m_panFrom + kPanMove * (steps - i) / steps));
            QTest::qWait(20);
        }
        return true;
    }

    bool releaseSpace()
    {
        if (m_stepClock.elapsed() < 200)
            return false;
        QTest::keyRelease(view(), Qt::Key_Space);
        m_pointerAway = false;
        return true;
    }

    bool measurePan(const QString &how)
    {
        // The pointer leaves the view again, and its cross-hairs with it.
        if (!m_pointerAway) {
            QCursor::setPos(0, 0);
            m_pointerAway = true;
            return false;
        }
        const QImage after = settledPicture();
        if (after.isNull())
            return false;
        const QPoint moved = displacement(m_beforePan, after, covered());
        m_faults << QStringLiteral("pan %1 %2 %3").arg(how).arg(moved.x()).arg(moved.y());
        // The space bar brought the drawing back: the picture is the one before the pans, but
        // for the cross-hairs, which stay where the pointer last was in the view: where the
        // space bar's pan ended, and the corner it left by on its way to the screen's.
        const auto hairs = [](const QPoint &at) {
            return QRect(at - QPoint(kHairsReach, kHairsReach),
                         QSize(2 * kHairsReach + 1, 2 * kHairsReach + 1));
        };
        const QString changed =
                how == QLatin1String("space") ? pictureDifference(
                        m_beforeBothPans, after, {covered(), hairs(m_panFrom), hairs(QPoint(0, 0))})
                                              : QString();
        if (!changed.isEmpty())
            m_faults << QStringLiteral("the pan there and back changed the picture: ") + changed;
        return true;
    }

    PvCc::LayerTableWidget *m_table = nullptr;
    QImage m_model;
    QImage m_cellBefore;
    QImage m_beforePan;
    QImage m_beforeBothPans;
    QPoint m_panFrom;
    int m_column = 0;
    bool m_pointerAway = false;
};

void watchTheHands()
{
    if (!g_watchTheHands)
        return;
    // The flags clicked and the pans made change the drawing: closing it asks whether to keep
    // the changes, and the run keeps none.
    pvWatchKeepingNoChanges<HandsWatcher>(200);
}
Q_COREAPP_STARTUP_FUNCTION(watchTheHands)

class PvPointerShownTest : public PvShellWindowRunTest
{
protected:
    void SetUp() override
    {
        PvShellWindowRunTest::SetUp();
        g_handsReport = data.path() + QStringLiteral("/report.txt");
    }
};

TEST_F(PvPointerShownTest, LayerCellsAndBothPansAnswerRealClicksAndDrags)
{
    const QByteArray sample = PV_SOURCE_DIR "/app/shell/Resources/Samples/sample.dxf";
    ASSERT_TRUE(QFile::exists(QString::fromUtf8(sample)));
    char **argv = arguments({sample});
    EXPECT_EXIT(
            {
                g_watchTheHands = true;
                std::_Exit(PVUI::pvShellMain(argc, argv));
            },
            ::testing::ExitedWithCode(0), "");
    QStringList lines;
    ASSERT_TRUE(pvReadReport(g_handsReport, lines));
    // The two pans move the drawing as far as the pointer went, within a pixel of rounding: the
    // middle button by the move, the space bar back by as much.
    for (const QString &how : {QStringLiteral("middle"), QStringLiteral("space")}) {
        SCOPED_TRACE(how.toStdString());
        const int sign = how == QLatin1String("middle") ? 1 : -1;
        const QString prefix = QStringLiteral("pan ") + how + QLatin1Char(' ');
        QStringList found;
        for (int i = lines.size() - 1; i >= 0; --i)
            if (lines.at(i).startsWith(prefix))
                found << lines.takeAt(i).mid(prefix.size());
        ASSERT_EQ(found.size(), 1);
        const QStringList numbers = found.first().split(' ');
        ASSERT_EQ(numbers.size(), 2);
        EXPECT_NEAR(numbers.at(0).toInt(), sign * kPanMove.x(), 1);
        EXPECT_NEAR(numbers.at(1).toInt(), sign * kPanMove.y(), 1);
    }
    EXPECT_EQ(lines.join('\n').toStdString(), "looked");
}

} // namespace

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Children fork from a process without threads or an application object.
    ::testing::GTEST_FLAG(death_test_style) = "fast";
    return RUN_ALL_TESTS();
}
