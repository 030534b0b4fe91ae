// AREA and LIST as a person meets them: the program runs on a copy of a corpus drawing in a child
// on a real X server, and both names are typed at the command line with real keys. Each is a
// known command: the command line takes it, brings back its "Command:" prompt and leaves the
// drawing open and as it was. The child writes the command line's history and what went wrong
// into a report, and keeps a picture of the command line in the test's work folder.

#include "PvCommandLineShownSupport.h"
#include "PvSysvarValue.h"
#include "TavoDocContext.h"

#include <QFile>
#include <QMainWindow>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>

#include "CommandLineEditor.h"
#include "CommandLineWidget.h"
#include "DrawingDoc.h"
#include "DrawingView.h"
#include "QPvMessageCenter.h"

namespace {

/// Set in the child only: the application object made there is watched.
bool g_watchAreaList = false;
/// Where the child writes its findings, keeps the picture of the command line, and notes that
/// closing the drawing asked whether to keep changes.
QString g_areaListReport;
QString g_areaListPicture;
QString g_areaListAsked;

/// The number of entities in the model space of db.
int areaListEntityCount(KtDbDatabase *db)
{
    int count = 0;
    pvForEachModelSpaceEntity(db, [&count](KtDbEntity *) { ++count; });
    return count;
}

/// The watched run: the drawing as opened, then each command typed, waited for and compared.
class AreaListWatcher : public PvCommandLineStepRunner
{
public:
    explicit AreaListWatcher(QObject *parent)
        : PvCommandLineStepRunner(parent, g_areaListReport, 90000, g_areaListPicture)
    {
        m_steps = {
                [this] { return drawingShown(); },
                [this] { return type(QStringLiteral("AREA")); },
                [this] { return backAtCommand(QStringLiteral("AREA")); },
                [this] { return unchanged(QStringLiteral("AREA")); },
                [this] { return type(QStringLiteral("LIST")); },
                [this] { return backAtCommand(QStringLiteral("LIST")); },
                [this] { return unchanged(QStringLiteral("LIST")); },
                [this] {
                    reportHistory(pvCommandLineHistory());
                    return true;
                },
                [this] { return keepTheCommandLine(); },
        };
    }

private:
    bool drawingShown()
    {
        PVUI::DrawingDoc *doc = settledDrawing();
        if (!doc)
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

    /// Once the history holds the typed name, no command runs, and the command line is back at
    /// its idle prompt: the name button reads "Command:" and the edit line, which leaves that
    /// prompt out, is empty.
    bool backAtCommand(const QString &name)
    {
        const QStringList lines = pvCommandLineHistory();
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

class PvAreaListShownTest : public PvCommandLineShownTest
{
protected:
    void SetUp() override
    {
        PvCommandLineShownTest::SetUp();
        g_areaListReport = data.path() + QStringLiteral("/report.txt");
        g_areaListAsked = data.path() + QStringLiteral("/asked-to-save");
    }
};

TEST_F(PvAreaListShownTest, AreaAndListTypedAtTheCommandLineAreKnownAndLeaveTheDrawingAsItWas)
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
