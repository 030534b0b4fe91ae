// DIST as a person meets it: the program runs on a copy of a corpus drawing in a child on a real
// X server, DIST is typed at the command line, and both points are picked with the mouse near
// the ends of one line, which the endpoint snap finds. The child writes the command line's
// history, the last distance and what went wrong into a report, and keeps a picture of the
// command line in the test's work folder. Two runs first centre the drawing so that the line's
// first end lies under the command line's fading history: the screen there shows the drawing,
// and the first pick made there lands on it.

#include "KtEdFlatFunctions.h"
#include "PvCommandLineShownSupport.h"
#include "PvSysvarValue.h"
#include "TavoDocData.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"
#include "TavoViewport.h"

#include <QFile>
#include <QHash>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QVector>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "DrawingView.h"
#include "FadedHistory.h"

namespace {

/// Set in the child only: the application object made there is watched.
bool g_watchDist = false;
/// Set in the child only: between the picks the hand runs ZOOM inside DIST.
bool g_zoomBetween = false;
/// Set in the child only: the drawing is first centred so that the line's first end lies under
/// the history, which fades over the view's lower left after DIST is typed; then the hand looks
/// there (Look) or makes the first pick there (Pick).
enum class UnderHistory { No, Look, Pick };
UnderHistory g_underHistory = UnderHistory::No;
/// Where the child writes its findings, and where it keeps the picture of the command line.
QString g_distReport;
QString g_distPicture;

/// The ends of the sample's LINE of handle 92, in world coordinates.
const KtGePoint3d kFirstEnd(99.68126274521871, 94.69575912391304, 0.0);
const KtGePoint3d kSecondEnd(199.6812627452187, 194.695759123913, 0.0);
/// How far from each end the hand clicks, in pixels: near enough for the endpoint snap.
const QPoint kMiss(3, -2);

/// The watched run: a list of steps, each called on every tick until it answers true.
class DistWatcher : public PvCommandLineStepRunner
{
public:
    explicit DistWatcher(QObject *parent)
        : PvCommandLineStepRunner(parent, g_distReport, 90000, g_distPicture)
    {
        m_steps = {[this] { return drawingShown(); }};
        // ZOOM's centre brings the line's first end under the history.
        if (g_underHistory != UnderHistory::No)
            m_steps << QVector<std::function<bool()>>{
                    [this] { return type(QStringLiteral("ZOOM")); },
                    [this] { return prompted(QStringLiteral("<real time>:")); },
                    [this] { return type(QStringLiteral("C")); },
                    [this] { return prompted(QStringLiteral("Specify the center point:")); },
                    [this] { return typeCentreUnderHistory(); },
                    [this] { return prompted(QStringLiteral("Enter scale or height")); },
                    [this] { return type(QString()); },
                    [this] { return firstEndUnderHistory(); },
            };
        m_steps << [this] { return typeDist(); }
                << [this] { return prompted(QStringLiteral("Specify the first point:")); };
        if (g_underHistory == UnderHistory::Look) {
            m_steps << [this] { return drawingSeenUnderHistory(); };
            return;
        }
        m_steps << [this] { return hover(kFirstEnd); };
        if (g_underHistory == UnderHistory::Pick)
            m_steps << [this] { return onTheFadingHistory(); };
        m_steps << [this] { return pick(); };
        m_steps << [this] { return prompted(QStringLiteral("Specify the second point:")); };
        // ZOOM inside DIST: a scale of nothing is refused and asked again, a good one zooms,
        // and DIST asks for its second point anew.
        if (g_zoomBetween)
            m_steps << [this] { return type(QStringLiteral("'ZOOM")); }
                    << [this] { return prompted(QStringLiteral("<real time>:")); }
                    << [this] { return type(QStringLiteral("0x")); } <<
                    [this] {
                        return told(QStringLiteral("Value needs to be positive and non-zero."));
                    }
                    << [this] { return type(QStringLiteral("2x")); }
                    << [this] { return prompted(QStringLiteral("Specify the second point:")); };
        m_steps << QVector<std::function<bool()>>{
                [this] { return hover(kSecondEnd); },
                [this] { return pick(); },
                [this] { return reported(); },
                [this] { return keepTheCommandLine(); },
        };
    }

private:
    bool drawingShown()
    {
        if (!settledDrawing())
            return false;
        // Endpoint snap only, as the drawing would have it.
        resbuf osmode{};
        osmode.restype = RTSHORT;
        osmode.resval.rint = 1;
        if (ktedSetVar(L"OSMODE", &osmode) != RTNORMAL)
            m_faults << QStringLiteral("OSMODE 1 was refused");
        short units = -1, places = -1;
        (void)tavoGetShortSysvar(L"LUNITS", units);
        (void)tavoGetShortSysvar(L"LUPREC", places);
        if (units != 2 || places != 4)
            m_faults << QStringLiteral("LUNITS %1 LUPREC %2").arg(units).arg(places);
        return true;
    }

    bool typeDist() { return type(QStringLiteral("DIST")); }

    PVUI::CommandLineHistory *history() const
    {
        auto *bar = m_app->mainWindow()->findChild<PVUI::CommandLineWidget *>();
        return bar ? bar->history() : nullptr;
    }

    /// The pixel of the view halfway down the history, above the line's first end.
    QPoint underHistory(const QPoint &end) const
    {
        const QRect shown = history()->geometry();
        return QPoint(end.x(), view()->mapFromGlobal(shown.center()).y());
    }

    /// The centre that brings the line's first end under the history, typed as ZOOM asks it.
    bool typeCentreUnderHistory()
    {
        QPoint first, second;
        if (!history() || !pvShownWorldPixel(kFirstEnd, first)
            || !pvShownWorldPixel(kSecondEnd, second) || second.x() == first.x()) {
            m_faults << QStringLiteral("no pixels for the line's ends");
            finish();
            return true;
        }
        // The line rises at 45 degrees in a plan view: one scale for both axes.
        const double perPixel = (kSecondEnd.x - kFirstEnd.x) / (second.x() - first.x());
        const QPoint target = underHistory(first);
        const double x = kFirstEnd.x - (target.x() - view()->width() / 2.0) * perPixel;
        const double y = kFirstEnd.y + (target.y() - view()->height() / 2.0) * perPixel;
        return type(QStringLiteral("%1,%2").arg(x, 0, 'f', 6).arg(y, 0, 'f', 6));
    }

    /// Once the zoom shows the line's first end inside the history's place over the view.
    bool firstEndUnderHistory()
    {
        QPoint first;
        if (pvShownWorldPixel(kFirstEnd, first)
            && history()->geometry().contains(view()->mapToGlobal(first)))
            return true;
        if (m_stepClock.elapsed() < 10000)
            return false;
        m_faults << QStringLiteral("the zoom did not bring the line's end under the history");
        finish();
        return true;
    }

    /// The history's place over the view, on the screen; empty while the fading page is not shown.
    QRect fadingHistoryOverView() const
    {
        PVUI::CommandLineHistory *shown = history();
        if (!shown || !shown->isVisible() || shown->currentIndex() != 0)
            return {};
        return shown->geometry() & QRect(view()->mapToGlobal(QPoint(0, 0)), view()->size());
    }

    /// The screen under the fading history shows what the view draws there, line included.
    bool drawingSeenUnderHistory()
    {
        const QRect area = fadingHistoryOverView();
        if (area.isEmpty()) {
            if (m_stepClock.elapsed() < 5000)
                return false;
            m_faults << QStringLiteral("the fading history is not shown over the view");
            return true;
        }
        // The screen is looked at once the server has shown what the window asked for.
        if (m_stepClock.elapsed() < 500)
            return false;
        QScreen *screen = m_app->mainWindow()->windowHandle()->screen();
        const QImage seen =
                screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
        const QImage drawn =
                view()->grab(QRect(view()->mapFromGlobal(area.topLeft()), area.size())).toImage();
        QHash<QRgb, int> frequency;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                ++frequency[drawn.pixel(x, y) & RGB_MASK];
        QRgb ground = 0;
        for (auto it = frequency.cbegin(); it != frequency.cend(); ++it)
            if (it.value() > frequency.value(ground, -1))
                ground = it.key();
        int drawing = 0, shown = 0;
        for (int y = 0; y < drawn.height() && y < seen.height(); ++y)
            for (int x = 0; x < drawn.width() && x < seen.width(); ++x) {
                const QRgb pixel = drawn.pixel(x, y) & RGB_MASK;
                if (pixel == ground)
                    continue;
                ++drawing;
                if ((seen.pixel(x, y) & RGB_MASK) == pixel)
                    ++shown;
            }
        // The history's text may cover a few of the line's pixels.
        if (drawing < 20)
            m_faults << QStringLiteral("no line is drawn under the history");
        else if (shown * 4 < drawing * 3)
            m_faults << QStringLiteral("the history hides the drawing: %1 of its %2 pixels seen")
                                .arg(shown)
                                .arg(drawing);
        return true;
    }

    /// The hand rests on the history while it fades.
    bool onTheFadingHistory()
    {
        if (!fadingHistoryOverView().contains(m_at)) {
            m_faults << QStringLiteral("the first pick is not made on the fading history");
            finish();
        }
        return true;
    }

    /// Once the command line's history holds text.
    bool told(const QString &text)
    {
        const QStringList lines = pvCommandLineHistory();
        if (std::any_of(lines.begin(), lines.end(),
                        [&text](const QString &line) { return line.contains(text); }))
            return true;
        if (m_stepClock.elapsed() < 10000)
            return false;
        m_faults << QStringLiteral("the history does not tell \"%1\"").arg(text);
        finish();
        return true;
    }

    bool prompted(const QString &prompt)
    {
        if (editor()->text().contains(prompt))
            return true;
        if (m_stepClock.elapsed() < 10000)
            return false;
        m_faults << QStringLiteral("the edit line shows \"%1\", not \"%2\"")
                            .arg(editor()->text(), prompt);
        finish();
        return true;
    }

    /// The hand goes near the end in steps, as a mouse moves, and rests there.
    bool hover(const KtGePoint3d &end)
    {
        // A zoom just made is shown first.
        if (m_stepClock.elapsed() < 500)
            return false;
        QPoint pixel;
        if (!pvShownWorldPixel(end, pixel)) {
            m_faults << QStringLiteral("no pixel for the line's end");
            finish();
            return true;
        }
        PVUI::DrawingView *shown = view();
        if (!shown->rect().contains(pixel + kMiss)) {
            m_faults << QStringLiteral("the line's end at %1, %2 is outside the view")
                                .arg(pixel.x())
                                .arg(pixel.y());
            finish();
            return true;
        }
        movePointerTo(pixel + kMiss);
        return true;
    }

    bool reported()
    {
        const QStringList lines = pvCommandLineHistory();
        const bool done = std::any_of(lines.begin(), lines.end(), [](const QString &line) {
            return line.contains(QLatin1String("Delta Z"));
        });
        if (!done && m_stepClock.elapsed() < 10000)
            return false;
        reportHistory(lines);
        TavoDocData *data = ktedDocDataByDocContext(GetTavoAppCtxActiveDocContext());
        if (data)
            m_faults << QStringLiteral("last distance %1")
                                .arg(data->_currentLastX().pointInputValue, 0, 'g', 17);
        return true;
    }
};

void watchDist()
{
    if (!g_watchDist)
        return;
    // OSMODE belongs to the drawing: closing it asks whether to keep the change, and the run
    // keeps none.
    pvWatchKeepingNoChanges<DistWatcher>(200);
}
Q_COREAPP_STARTUP_FUNCTION(watchDist)

class PvDistShownTest : public PvCommandLineShownTest
{
protected:
    void SetUp() override
    {
        PvCommandLineShownTest::SetUp();
        g_distReport = data.path() + QStringLiteral("/report.txt");
    }

    /// Runs the program on a copy of the sample with the hand's steps; the command line's
    /// history. The faults the child found fail the test; the last distance is kept.
    QStringList run(bool zoomBetween, UnderHistory underHistory = UnderHistory::No)
    {
        const QString original = sampleDrawing();
        if (!QFile::exists(original)) {
            missing = true;
            return {};
        }
        g_distPicture = keptPicture(zoomBetween ? QStringLiteral("dist-zoom-command-line.png")
                                                : QStringLiteral("dist-command-line.png"));
        QString path;
        EXPECT_TRUE(copyForTheRun(original, path));
        runOn(path, [zoomBetween, underHistory] {
            g_watchDist = true;
            g_zoomBetween = zoomBetween;
            g_underHistory = underHistory;
        });
        QStringList lines;
        EXPECT_TRUE(pvReadReport(g_distReport, lines));
        const QStringList history = takeHistory(lines);
        for (int i = lines.size() - 1; i >= 0; --i)
            if (lines.at(i).startsWith(QLatin1String("last distance ")))
                lastDistance = lines.takeAt(i).mid(14).toDouble();
        EXPECT_EQ(lines.join('\n').toStdString(), "");
        return history;
    }

    double lastDistance = -1.0;
    bool missing = false;
};

TEST_F(PvDistShownTest, TwoPicksNearTheEndsOfALineMeasureIt)
{
    const QStringList history = run(false);
    if (missing)
        GTEST_SKIP() << "corpus drawing missing";
    // The report's two lines, each made of three pieces.
    EXPECT_TRUE(history.contains(QStringLiteral(
            "Distance = 141.4214,  Angle in XY Plane = 45,  Angle from XY Plane = 0")))
            << history.join('\n').toStdString();
    EXPECT_TRUE(history.contains(
            QStringLiteral("Delta X = 100.0000,  Delta Y = 100.0000,  Delta Z = 0.0000")))
            << history.join('\n').toStdString();
    EXPECT_NEAR(lastDistance, 141.42135623730948, 1e-9);
    EXPECT_TRUE(QFile::exists(g_distPicture)) << g_distPicture.toStdString();
}

TEST_F(PvDistShownTest, ZoomInsideDistRefusesAScaleOfNothingAndDistAsksAgain)
{
    const QStringList history = run(true);
    if (missing)
        GTEST_SKIP() << "corpus drawing missing";
    const auto at = [&history](const QString &text) {
        for (int i = 0; i < history.size(); ++i)
            if (history.at(i).contains(text))
                return i;
        return -1;
    };
    const int refused = at(QStringLiteral("Value needs to be positive and non-zero."));
    ASSERT_GE(refused, 0) << history.join('\n').toStdString();
    // The second point was asked for before ZOOM and once more after it.
    int askedAfter = -1;
    for (int i = refused + 1; i < history.size(); ++i)
        if (history.at(i).contains(QLatin1String("Specify the second point:")))
            askedAfter = i;
    EXPECT_GT(askedAfter, refused) << history.join('\n').toStdString();
    EXPECT_GE(at(QStringLiteral("Distance = 141.4214")), askedAfter)
            << history.join('\n').toStdString();
    EXPECT_NEAR(lastDistance, 141.42135623730948, 1e-9);
}

// Where no compositing manager blends the history's translucent window, as on this X server, its
// fading lines still let the drawing be seen and picked.
TEST_F(PvDistShownTest, TheDrawingShowsThroughTheFadingHistory)
{
    (void)run(false, UnderHistory::Look);
    if (missing)
        GTEST_SKIP() << "corpus drawing missing";
}

TEST_F(PvDistShownTest, AFirstPickOnTheFadingHistoryLandsOnTheDrawing)
{
    const QStringList history = run(false, UnderHistory::Pick);
    if (missing)
        GTEST_SKIP() << "corpus drawing missing";
    EXPECT_TRUE(history.contains(QStringLiteral(
            "Distance = 141.4214,  Angle in XY Plane = 45,  Angle from XY Plane = 0")))
            << history.join('\n').toStdString();
    EXPECT_NEAR(lastDistance, 141.42135623730948, 1e-9);
}

} // namespace

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Children fork from a process without threads or an application object.
    ::testing::GTEST_FLAG(death_test_style) = "fast";
    return RUN_ALL_TESTS();
}
