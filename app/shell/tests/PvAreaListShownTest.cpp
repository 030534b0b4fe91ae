// AREA and LIST as a person meets them: the program runs on a copy of a corpus drawing in a child
// on a real X server, both are typed at the command line with real keys, and the entities they
// measure and list are picked with the mouse where the view shows them. AREA measures the
// drawing's closed polyline picked as an entity, then its four corners picked with the endpoint
// snap, then its circle; LIST lists one of its lines. The child writes the command line's
// history and what went wrong into a report, and keeps a picture of the command line after LIST
// in the test's work folder.

#include "KtEdFlatFunctions.h"
#include "PvCommandLineShownSupport.h"
#include "PvSysvarValue.h"
#include "TavoDocContext.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"
#include "TavoViewport.h"

#include <QFile>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <QVector>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>

#include "CommandLineEditor.h"
#include "CommandLineWidget.h"
#include "DrawingDoc.h"
#include "DrawingView.h"

namespace {

/// Set in the child only: the application object made there is watched.
bool g_watchAreaList = false;
/// Where the child writes its findings and keeps the picture of the command line.
QString g_areaListReport;
QString g_areaListPicture;

/// The sample's closed LWPOLYLINE of handle 8F, a 100 x 140 rectangle: its corners, and the
/// middle of its right side, where the hand picks it as an entity.
const KtGePoint3d kAreaListCorners[4] = {KtGePoint3d(-50.3187372547813, -85.30424087608697, 0.0),
                                         KtGePoint3d(49.6812627452187, -85.30424087608697, 0.0),
                                         KtGePoint3d(49.6812627452187, 54.69575912391305, 0.0),
                                         KtGePoint3d(-50.3187372547813, 54.69575912391305, 0.0)};
const KtGePoint3d kAreaListSquareSide(49.6812627452187, -15.30424087608696, 0.0);
/// The leftmost point of the CIRCLE 8D, of radius 20 about (199.6813, 24.6958).
const KtGePoint3d kAreaListCircleSide(179.6812627452187, 24.69575912391304, 0.0);
/// The middle of the LINE 90, from (99.6813, 94.6958) to (199.6813, 94.6958).
const KtGePoint3d kAreaListLineMiddle(149.6812627452187, 94.69575912391304, 0.0);
/// How far from a corner the hand clicks, in pixels: near enough for the endpoint snap.
const QPoint kAreaListMiss(3, -2);

/// The number of entities in the model space of db.
int areaListEntityCount(KtDbDatabase *db)
{
    int count = 0;
    pvForEachModelSpaceEntity(db, [&count](KtDbEntity *) { ++count; });
    return count;
}

using AreaListSteps = QVector<std::function<bool()>>;

/// The watched run: the drawing as opened, then each command typed, its prompts waited for, its
/// picks made with the mouse, and the command line back at "Command:" before the next.
class AreaListWatcher : public PvCommandLineStepRunner
{
public:
    explicit AreaListWatcher(QObject *parent)
        : PvCommandLineStepRunner(parent, g_areaListReport, 120000, g_areaListPicture)
    {
        m_steps << [this] { return drawingShown(); };
        // The polyline as an entity with the drawing's DIMZIN 8, which drops trailing zeros.
        m_steps << areaOfEntity(kAreaListSquareSide);
        // DIMZIN 0 typed at the command line keeps them.
        m_steps << AreaListSteps{
                [this] { return start(QStringLiteral("DIMZIN")); },
                [this] { return prompted(QStringLiteral("DIMZIN")); },
                [this] { return type(QStringLiteral("0")); },
                [this] { return dimzinCleared(); },
                [this] { return backAtCommand(QStringLiteral("DIMZIN")); },
        };
        m_steps << areaOfEntity(kAreaListSquareSide);
        // The same rectangle by its corners, each found by the endpoint snap, and Enter.
        m_steps << [this] { return start(QStringLiteral("AREA")); }
                << [this] { return prompted(QStringLiteral("first point")); };
        for (const KtGePoint3d &corner : kAreaListCorners)
            m_steps << [this, corner] { return hover(corner, kAreaListMiss); } << [this] {
                return pick();
            } << [this] { return prompted(QStringLiteral("next point")); };
        m_steps << AreaListSteps{
                [this] { return type(QString()); },
                [this] { return backAtCommand(QStringLiteral("AREA")); },
        };
        m_steps << areaOfEntity(kAreaListCircleSide);
        // LIST of the line: one pick, and Enter ends the selection.
        m_steps << AreaListSteps{
                [this] { return start(QStringLiteral("LIST")); },
                [this] { return prompted(QStringLiteral("select")); },
                [this] { return hover(kAreaListLineMiddle, QPoint()); },
                [this] { return pick(); },
                [this] { return prompted(QStringLiteral("select")); },
                [this] { return type(QString()); },
                [this] { return backAtCommand(QStringLiteral("LIST")); },
                [this] { return unchanged(); },
                [this] {
                    reportHistory(pvCommandLineHistory());
                    return true;
                },
                [this] { return keepTheCommandLine(); },
        };
    }

private:
    /// AREA with its Entity keyword, and a pick on the entity at the world point.
    AreaListSteps areaOfEntity(const KtGePoint3d &at)
    {
        return {
                [this] { return start(QStringLiteral("AREA")); },
                [this] { return prompted(QStringLiteral("first point")); },
                [this] { return type(QStringLiteral("E")); },
                [this] { return prompted(QStringLiteral("select")); },
                [this, at] { return hover(at, QPoint()); },
                [this] { return pick(); },
                [this] { return backAtCommand(QStringLiteral("AREA")); },
        };
    }

    bool drawingShown()
    {
        PVUI::DrawingDoc *doc = settledDrawing();
        if (!doc)
            return false;
        m_db = doc->GetDatabase();
        m_entities = areaListEntityCount(m_db);
        if (m_entities == 0)
            m_faults << QStringLiteral("the drawing has no entities in model space");
        // Endpoint snap only, for the corners.
        resbuf osmode{};
        osmode.restype = RTSHORT;
        osmode.resval.rint = 1;
        if (ktedSetVar(L"OSMODE", &osmode) != RTNORMAL)
            m_faults << QStringLiteral("OSMODE 1 was refused");
        short units = -1, places = -1, zeros = -1;
        (void)tavoGetShortSysvar(L"LUNITS", units);
        (void)tavoGetShortSysvar(L"LUPREC", places);
        (void)tavoGetShortSysvar(L"DIMZIN", zeros);
        if (units != 2 || places != 4 || zeros != 8)
            m_faults << QStringLiteral("LUNITS %1 LUPREC %2 DIMZIN %3")
                                .arg(units)
                                .arg(places)
                                .arg(zeros);
        return true;
    }

    /// Types the command's name; what it prints from here on is its own.
    bool start(const QString &name)
    {
        m_mark = pvCommandLineHistory().size();
        return type(name);
    }

    /// Once the edit line shows the prompt, given a moment to be taken up.
    bool prompted(const QString &prompt)
    {
        if (m_stepClock.elapsed() >= 300 && editor()->text().contains(prompt, Qt::CaseInsensitive))
            return true;
        if (m_stepClock.elapsed() < 10000)
            return false;
        m_faults << QStringLiteral("the edit line shows \"%1\", not \"%2\"")
                            .arg(editor()->text(), prompt);
        finish();
        return true;
    }

    bool dimzinCleared()
    {
        short zeros = -1;
        (void)tavoGetShortSysvar(L"DIMZIN", zeros);
        if (zeros == 0)
            return true;
        if (m_stepClock.elapsed() < 10000)
            return false;
        m_faults << QStringLiteral("DIMZIN is %1 after 0 was typed").arg(zeros);
        finish();
        return true;
    }

    /// The hand goes to the world point, missing it by miss pixels, in steps as a mouse moves.
    bool hover(const KtGePoint3d &world, const QPoint &miss)
    {
        if (m_stepClock.elapsed() < 300)
            return false;
        QPoint pixel;
        PVUI::DrawingView *shown = view();
        if (!pvShownWorldPixel(world, pixel) || !shown->rect().contains(pixel + miss)) {
            m_faults << QStringLiteral("the point %1, %2 is not in the view")
                                .arg(world.x)
                                .arg(world.y);
            finish();
            return true;
        }
        movePointerTo(pixel + miss);
        return true;
    }

    /// Once the command has printed a line, no command runs, and the command line is back at
    /// its idle prompt: the name button reads "Command:" and the edit line is empty.
    bool backAtCommand(const QString &name)
    {
        const bool printed = pvCommandLineHistory().size() > m_mark;
        TavoDocContext *context = GetTavoAppCtxActiveDocContext();
        const bool idle = context && context->cmdDepth() == 0;
        auto *bar = m_app->mainWindow()->findChild<PVUI::CommandLineWidget *>();
        const QString button = bar ? bar->commandNameButton()->text() : QString();
        const QString typed = editor()->text();
        if (m_stepClock.elapsed() >= 300 && printed && idle && button == QLatin1String("Command:")
            && typed.trimmed().isEmpty())
            return true;
        if (m_stepClock.elapsed() < 10000)
            return false;
        m_faults << QStringLiteral("after %1 the button reads \"%2\" and the edit line \"%3\"%4")
                            .arg(name, button, typed,
                                 idle ? QString() : QStringLiteral(", a command still runs"));
        reportHistory(pvCommandLineHistory());
        finish();
        return true;
    }

    /// Measuring and listing left the drawing's entities as they were: no preview stays behind.
    bool unchanged()
    {
        PVUI::DrawingView *shown = view();
        PVUI::DrawingDoc *doc = shown ? shown->dwgDoc() : nullptr;
        if (!doc || doc->GetDatabase() != m_db) {
            m_faults << QStringLiteral("the drawing is no longer open");
            return true;
        }
        const int entities = areaListEntityCount(m_db);
        if (entities != m_entities)
            m_faults << QStringLiteral("model space holds %1 entities, not %2")
                                .arg(entities)
                                .arg(m_entities);
        return true;
    }

    KtDbDatabase *m_db = nullptr;
    int m_entities = 0;
    int m_mark = 0;
};

void watchAreaList()
{
    if (!g_watchAreaList)
        return;
    // OSMODE and DIMZIN belong to the drawing: closing it asks whether to keep the changes, and
    // the run keeps none.
    pvWatchKeepingNoChanges<AreaListWatcher>(200);
}
Q_COREAPP_STARTUP_FUNCTION(watchAreaList)

class PvAreaListShownTest : public PvCommandLineShownTest
{
protected:
    void SetUp() override
    {
        PvCommandLineShownTest::SetUp();
        g_areaListReport = data.path() + QStringLiteral("/report.txt");
    }
};

TEST_F(PvAreaListShownTest, AreaMeasuresAndListListsEntitiesPickedInTheView)
{
    const QString original = sampleDrawing();
    if (!QFile::exists(original))
        GTEST_SKIP() << "corpus drawing missing";
    g_areaListPicture = keptPicture(QStringLiteral("area-list-command-line.png"));
    QString path;
    ASSERT_TRUE(copyForTheRun(original, path));
    QFile before(original);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray bytes = before.readAll();

    runOn(path, [] { g_watchAreaList = true; });

    QStringList lines;
    ASSERT_TRUE(pvReadReport(g_areaListReport, lines));
    const QStringList history = takeHistory(lines);
    const std::string shown = history.join('\n').toStdString();
    EXPECT_EQ(lines.join('\n').toStdString(), "") << shown;
    EXPECT_EQ(shown.find("Unknown command"), std::string::npos) << shown;

    // The first history line at or after from whose text, without the line breaks around it, is
    // text; -1 when there is none.
    const auto line = [&history](const QString &text, int from = 0) {
        for (int i = std::max(from, 0); i < history.size(); ++i)
            if (history.at(i).trimmed() == text)
                return i;
        return -1;
    };
    // The polyline as an entity, as the drawing stands: DIMZIN 8 drops the perimeter's zeros.
    const int asStands = line(QStringLiteral("Area = 14000.000000, Perimeter = 480"));
    EXPECT_GE(asStands, 0) << shown;
    const int cleared = line(QStringLiteral("Enter DIMZIN's new value  <8>: 0"), asStands);
    EXPECT_GT(cleared, asStands) << shown;
    // With DIMZIN 0, the polyline as an entity and then by its four snapped corners.
    const QString square = QStringLiteral("Area = 14000.000000, Perimeter = 480.0000");
    const int entity = line(square, cleared);
    EXPECT_GT(entity, cleared) << shown;
    const int nextPoint = line(QStringLiteral("<Next point>:"), entity);
    EXPECT_GT(nextPoint, entity) << shown;
    const int corners = line(square, nextPoint);
    EXPECT_GT(corners, nextPoint) << shown;
    // The next point is asked once after each corner, however often the hand moved on the way
    // to the next one; Enter answers the last question.
    int asked = 0;
    for (int i = std::max(entity, 0); i < corners; ++i)
        if (history.at(i).trimmed() == QLatin1String("<Next point>:"))
            ++asked;
    EXPECT_EQ(asked, int(std::size(kAreaListCorners))) << shown;
    const int circle =
            line(QStringLiteral("Area = 1256.637061, Circumference = 125.6637"), corners);
    EXPECT_GT(circle, corners) << shown;

    // LIST of the line, after the circle: its stored handle, layer, colour and linetype, its
    // ends and its length, each on a line of its own.
    int list = -1;
    for (int i = std::max(circle, 0); i < history.size() && list < 0; ++i)
        if (history.at(i).contains(QLatin1String("--- LINE ---")))
            list = i;
    ASSERT_GE(list, 0) << shown;
    QStringList listing;
    for (const QString &text : history.mid(list).join('\n').split('\n'))
        listing << text.simplified();
    for (const char *part : {"Handle: 90", "Layer: Tavolo 1", "Color: 3 (green)",
                             "Linetype: ByBlock", "From point: X= 99.6813 Y= 94.6958 Z= 0.0000",
                             "To point: X= 199.6813 Y= 94.6958 Z= 0.0000", "Length: 100.0000"})
        EXPECT_TRUE(listing.contains(QLatin1String(part))) << part << "\n" << shown;

    QFile after(path);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_TRUE(after.readAll() == bytes) << "the drawing on disk changed";
    EXPECT_TRUE(QFile::exists(g_areaListPicture)) << g_areaListPicture.toStdString();
}

} // namespace

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Children fork from a process without threads or an application object.
    ::testing::GTEST_FLAG(death_test_style) = "fast";
    return RUN_ALL_TESTS();
}
