// AREA and LIST as a person meets them: the program runs on a copy of a corpus drawing in a child
// on a real X server, and both names are typed at the command line with real keys. Each is a
// known command: the command line takes it, brings back its "Command:" prompt and leaves the
// drawing open and as it was. The child writes the command line's history and what went wrong
// into a report, and keeps a picture of the command line in the test's work folder.

#include "PvApplication.h"
#include "PvShellRunSupport.h"
#include "PvShownStepRunner.h"
#include "PvSysvarValue.h"
#include "PvXServer.h"
#include "TavoCmdLineDataSrc.h"
#include "TavoDocContext.h"
#include "TavoDocDataContext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMainWindow>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "CommandLineEditor.h"
#include "CommandLineHistory.h"
#include "CommandLineWidget.h"
#include "DrawingDoc.h"
#include "DrawingView.h"
#include "DrawingWindow.h"
#include "QPvMessageCenter.h"
#include "Workbench.h"

namespace {

/// Set in the child only: the application object made there is watched.
bool g_watchAreaList = false;
/// Where the child writes its findings, keeps the picture of the command line, and notes that
/// closing the drawing asked whether to keep changes.
QString g_areaListReport;
QString g_areaListPicture;
QString g_areaListAsked;

/// The history lines of the active document's command line.
QStringList areaListHistory()
{
    TavoDocContext *context = GetTavoAppCtxActiveDocContext();
    TavoDocDataContext *data = context ? context->tavoDocDataContext() : nullptr;
    TavoCmdLineDataSrc *source = data ? data->cmdLineDataSrc() : nullptr;
    QStringList lines;
    for (int i = 0; source && i < source->NumberOfHistoryLines(false); ++i) {
        TavoCmdLine *line = source->GetSingalLineAt(i, false);
        lines << (line && line->GetText() ? QString::fromWCharArray(line->GetText()) : QString());
    }
    return lines;
}

/// The number of entities in the model space of db.
int areaListEntityCount(KtDbDatabase *db)
{
    int count = 0;
    pvForEachModelSpaceEntity(db, [&count](KtDbEntity *) { ++count; });
    return count;
}

/// The watched run: the drawing as opened, then each command typed, waited for and compared.
class AreaListWatcher : public PvShownStepRunner
{
public:
    explicit AreaListWatcher(QObject *parent)
        : PvShownStepRunner(parent, g_areaListReport, 90000, false)
    {
        m_steps = {
                [this] { return drawingShown(); },
                [this] { return type(QStringLiteral("AREA")); },
                [this] { return backAtCommand(QStringLiteral("AREA")); },
                [this] { return unchanged(QStringLiteral("AREA")); },
                [this] { return type(QStringLiteral("LIST")); },
                [this] { return backAtCommand(QStringLiteral("LIST")); },
                [this] { return unchanged(QStringLiteral("LIST")); },
                [this] { return reportHistory(); },
                [this] { return keepTheCommandLine(); },
        };
    }

private:
    bool drawingShown()
    {
        PVUI::DrawingView *shown = view();
        PVUI::DrawingDoc *doc = shown ? shown->dwgDoc() : nullptr;
        QWindow *handle = shown ? shown->window()->windowHandle() : nullptr;
        if (!doc || !doc->GetDatabase() || !handle || !handle->isExposed() || !editor())
            return false;
        // Give the painting a moment to settle before the hand comes in.
        if (m_stepClock.elapsed() < 1000)
            return false;
        m_doc = doc;
        m_db = doc->GetDatabase();
        m_entities = areaListEntityCount(m_db);
        (void)tavoGetShortSysvar(L"DBMOD", m_dbmod);
        if (m_entities == 0)
            m_faults << QStringLiteral("the drawing has no entities in model space");
        if (doc->IsModified())
            m_faults << QStringLiteral("the drawing is modified as opened");
        return true;
    }

    /// Types text at the command line and presses Enter.
    bool type(const QString &text)
    {
        PVUI::CommandLineEditor *line = editor();
        line->setFocus();
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Return);
        return true;
    }

    /// Once the history holds the typed name, no command runs, and the command line is back at
    /// its idle prompt: the name button reads "Command:" and the edit line, which leaves that
    /// prompt out, is empty.
    bool backAtCommand(const QString &name)
    {
        const QStringList lines = areaListHistory();
        const bool echoed = std::any_of(lines.begin(), lines.end(), [&name](const QString &line) {
            return line.trimmed().endsWith(name);
        });
        TavoDocContext *context = GetTavoAppCtxActiveDocContext();
        const bool idle = context && context->cmdDepth() == 0;
        auto *bar = m_app->mainWindow()->findChild<PVUI::CommandLineWidget *>();
        const QString button = bar ? bar->commandNameButton()->text() : QString();
        const QString typed = editor()->text();
        // A moment for the command to be taken up before the prompt is believed.
        if (m_stepClock.elapsed() >= 300 && echoed && idle && button == QLatin1String("Command:")
            && typed.trimmed().isEmpty())
            return true;
        if (m_stepClock.elapsed() < 10000)
            return false;
        m_faults << QStringLiteral("after %1 the button reads \"%2\" and the edit line \"%3\"%4%5")
                            .arg(name, button, typed,
                                 echoed ? QString() : QStringLiteral(", the history lacks it"),
                                 idle ? QString() : QStringLiteral(", a command still runs"));
        return true;
    }

    /// The same drawing is open, with the same entities, and nothing marks it changed.
    bool unchanged(const QString &name)
    {
        PVUI::DrawingView *shown = view();
        PVUI::DrawingDoc *doc = shown ? shown->dwgDoc() : nullptr;
        if (doc != m_doc || !doc || doc->GetDatabase() != m_db) {
            m_faults << QStringLiteral("after %1 the drawing is no longer open").arg(name);
            finish();
            return true;
        }
        short dbmod = -1;
        (void)tavoGetShortSysvar(L"DBMOD", dbmod);
        if (dbmod != m_dbmod)
            m_faults << QStringLiteral("after %1 DBMOD is %2, not %3")
                                .arg(name)
                                .arg(dbmod)
                                .arg(m_dbmod);
        if (doc->IsModified())
            m_faults << QStringLiteral("after %1 the drawing is marked modified").arg(name);
        const int entities = areaListEntityCount(m_db);
        if (entities != m_entities)
            m_faults << QStringLiteral("after %1 model space holds %2 entities, not %3")
                                .arg(name)
                                .arg(entities)
                                .arg(m_entities);
        return true;
    }

    bool reportHistory()
    {
        for (const QString &line : areaListHistory())
            m_faults << QStringLiteral("history ") + line;
        return true;
    }

    /// The command line as the X server shows it: the edit line's bar and the history window
    /// above it, one picture of the screen around both.
    bool keepTheCommandLine()
    {
        if (m_stepClock.elapsed() < 500)
            return false;
        auto *bar = m_app->mainWindow()->findChild<PVUI::CommandLineWidget *>();
        if (!bar) {
            m_faults << QStringLiteral("no command line");
            return true;
        }
        QRect area(bar->mapToGlobal(QPoint(0, 0)), bar->size());
        if (PVUI::CommandLineHistory *history = bar->history())
            if (history->isVisible())
                area = area.united(QRect(history->mapToGlobal(QPoint(0, 0)), history->size()));
        QScreen *screen = m_app->mainWindow()->windowHandle()->screen();
        const QImage picture =
                screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
        QSet<QRgb> colours;
        for (int y = 0; y < picture.height(); y += 2)
            for (int x = 0; x < picture.width(); x += 2)
                colours.insert(picture.pixel(x, y));
        if (picture.isNull() || colours.size() < 2)
            m_faults << QStringLiteral("the command line's picture is blank");
        if (!picture.save(g_areaListPicture))
            m_faults << QStringLiteral("the picture was not saved in ") + g_areaListPicture;
        return true;
    }

    void beforeClose() override
    {
        if (PVUI::CommandLineEditor *line = editor())
            QTest::keyClick(line, Qt::Key_Escape);
    }

    PVUI::DrawingDoc *m_doc = nullptr;
    KtDbDatabase *m_db = nullptr;
    int m_entities = 0;
    short m_dbmod = -1;
};

void watchAreaList()
{
    if (!g_watchAreaList)
        return;
    // An unchanged drawing closes without a question; one asked is noted for the test and
    // answered No, so that the copy on disk stays as it was.
    (void)PvSetMessageBoxAnswerHook([](LPCWSTR, UINT) {
        QFile asked(g_areaListAsked);
        (void)asked.open(QIODevice::WriteOnly);
        return IDNO;
    });
    pvTickEvery(new AreaListWatcher(QCoreApplication::instance()), 200);
}
Q_COREAPP_STARTUP_FUNCTION(watchAreaList)

class PvAreaListShownTest : public PvShellWindowRunTest
{
protected:
    void SetUp() override
    {
        PvShellWindowRunTest::SetUp();
        g_areaListReport = data.path() + QStringLiteral("/report.txt");
        g_areaListAsked = data.path() + QStringLiteral("/asked-to-save");
    }
};

TEST_F(PvAreaListShownTest, AreaAndListTypedAtTheCommandLineAreKnownAndLeaveTheDrawingAsItWas)
{
    const QString original =
            QStringLiteral(PV_CORPUS_DIR "/dxf/libredwg/test__test-data__sample_2013.dxf");
    if (!QFile::exists(original))
        GTEST_SKIP() << "corpus drawing missing";
    // Kept after the run, in the test's work folder.
    g_areaListPicture =
            QDir::current().absoluteFilePath(QStringLiteral("area-list-command-line.png"));
    (void)QFile::remove(g_areaListPicture);
    // A copy of the test's own: a drawing open elsewhere would be offered read-only.
    const QString path = data.path() + QLatin1Char('/') + QFileInfo(original).fileName();
    ASSERT_TRUE(QFile::copy(original, path));
    QFile before(original);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray bytes = before.readAll();

    char **argv = arguments({path.toUtf8()});
    EXPECT_EXIT(
            {
                g_watchAreaList = true;
                std::_Exit(PVUI::pvShellMain(argc, argv));
            },
            ::testing::ExitedWithCode(0), "");

    QStringList lines;
    ASSERT_TRUE(pvReadReport(g_areaListReport, lines));
    QStringList history;
    for (int i = lines.size() - 1; i >= 0; --i)
        if (lines.at(i).startsWith(QLatin1String("history ")))
            history.prepend(lines.takeAt(i).mid(8));
    EXPECT_EQ(lines.join('\n').toStdString(), "");

    const std::string shown = history.join('\n').toStdString();
    const auto holds = [&history](const char *text) {
        return std::any_of(history.begin(), history.end(), [text](const QString &line) {
            return line.contains(QLatin1String(text));
        });
    };
    EXPECT_FALSE(holds("Unknown command")) << shown;
    // Neither refused itself: a drawing is open and neither ran inside another command.
    EXPECT_FALSE(holds("only when a drawing is open")) << shown;
    EXPECT_FALSE(holds("cannot be used transparently")) << shown;
    // Both were taken, AREA first.
    const auto echo = [&history](const QString &name) {
        for (int i = 0; i < history.size(); ++i)
            if (history.at(i).trimmed().endsWith(name))
                return i;
        return -1;
    };
    EXPECT_GE(echo(QStringLiteral("AREA")), 0) << shown;
    EXPECT_GT(echo(QStringLiteral("LIST")), echo(QStringLiteral("AREA"))) << shown;

    EXPECT_FALSE(QFile::exists(g_areaListAsked)) << "closing asked whether to keep changes";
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
