// The page setup manager as a person meets it: the program runs on a drawing with named page
// setups in a child on a real X server; the File menu is opened and its Page Setup Manager item
// clicked with the mouse, the manager comes up over the drawing, a page setup is clicked and its
// details read, the X server's picture of the dialog is looked at (and kept in the folder that
// PV_PRINT_SCREENSHOT_DIR names, when set), and Close ends it. A plot window is also picked in
// the drawing from the modify dialog over the manager, with clicks in the view.

#include "PvApplication.h"
#include "PvModifyDialog.h"
#include "PvPlotConfigContext.h"
#include "PvPlotConfigData.h"
#include "PvShellRunSupport.h"
#include "PvShownStepRunner.h"
#include "TavoDocContext.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "CommandLineEditor.h"
#include "DrawingView.h"

namespace {

/// Set in the child only: the application object made there is watched.
bool g_watchPageSetup = false;
/// Set in the child only: the run picks a plot window from the modify dialog.
bool g_pickInModify = false;
/// Where the child writes its findings, and where it keeps the dialog's picture.
QString g_pageSetupReport;
QString g_pageSetupPicture;

class PageSetupWatcher : public PvShownStepRunner
{
public:
    explicit PageSetupWatcher(QObject *parent)
        : PvShownStepRunner(parent, g_pageSetupReport, 90000, false)
    {
        if (g_pickInModify) {
            m_steps = {
                    [this] { return drawingShown(); },
                    [this] { return openFileMenu(); },
                    [this] { return clickPageSetupItem(); },
                    [this] { return managerShown(); },
                    [this] { return clickPageSetup(QStringLiteral("ps1")); },
                    [this] { return clickModify(); },
                    [this] { return modifyShown(); },
                    [this] { return chooseWindowArea(); },
                    [this] {
                        return prompted(QStringLiteral("Select the first corner of window:"));
                    },
                    [this] { return pickCorner(QPoint(60, 50)); },
                    [this] {
                        return prompted(QStringLiteral("Select the second corner of window:"));
                    },
                    [this] { return pickCorner(QPoint(260, 200)); },
                    [this] { return modifyBackAfterPick(); },
                    [this] { return managerStillRuns(); },
                    [this] { return clickClose(); },
                    [this] { return managerGone(); },
            };
            return;
        }
        m_steps = {
                [this] { return drawingShown(); },
                [this] { return openFileMenu(); },
                [this] { return clickPageSetupItem(); },
                [this] { return managerShown(); },
                [this] { return clickPageSetup(QStringLiteral("ps1")); },
                [this] { return lookAtTheDialog(); },
                [this] { return clickClose(); },
                [this] { return managerGone(); },
        };
    }

private:
    bool drawingShown()
    {
        PVUI::DrawingView *shown = view();
        QWindow *handle = shown ? shown->window()->windowHandle() : nullptr;
        return handle && handle->isExposed() && shown->isVisible() && m_stepClock.elapsed() > 500;
    }

    QAction *fileMenu() const
    {
        for (QAction *menu : m_app->mainWindow()->menuBar()->actions())
            if (menu->menu() && menu->text().remove(QLatin1Char('&')) == QLatin1String("File"))
                return menu;
        return nullptr;
    }

    bool openFileMenu()
    {
        QMenuBar *bar = m_app->mainWindow()->menuBar();
        QAction *file = fileMenu();
        if (!file) {
            m_faults << QStringLiteral("no File menu");
            return finishNow();
        }
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(file).center());
        return true;
    }

    bool clickPageSetupItem()
    {
        QMenu *menu = fileMenu()->menu();
        if (!menu->isVisible()) {
            if (m_stepClock.elapsed() > 10000) {
                m_faults << QStringLiteral("the File menu did not open");
                return finishNow();
            }
            return false;
        }
        for (QAction *item : menu->actions()) {
            if (item->text() == QLatin1String("Page Set&up Manager...")) {
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                                  menu->actionGeometry(item).center());
                return true;
            }
        }
        m_faults << QStringLiteral("no Page Setup Manager item in the File menu");
        menu->close();
        return finishNow();
    }

    bool managerShown()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal->objectName() != QLatin1String("PsMrgDialog") || !modal->isVisible()
            || !modal->windowHandle() || !modal->windowHandle()->isExposed()) {
            if (m_stepClock.elapsed() > 20000) {
                m_faults << QStringLiteral("the page setup manager did not come up");
                return finishNow();
            }
            return false;
        }
        if (m_stepClock.elapsed() < 300)
            return false;
        m_dialog = modal;
        m_list = modal->findChild<QListWidget *>(QStringLiteral("psList"));
        QStringList rows;
        for (int i = 0; m_list && i < m_list->count(); ++i)
            rows << m_list->item(i)->text();
        m_faults << QStringLiteral("title ") + modal->windowTitle();
        m_faults << QStringLiteral("rows ") + rows.join(QLatin1Char('|'));
        m_faults << QStringLiteral("current ") + label("curLabel");
        return true;
    }

    bool clickPageSetup(const QString &name)
    {
        const QList<QListWidgetItem *> found = m_list->findItems(name, Qt::MatchExactly);
        if (found.isEmpty()) {
            m_faults << QStringLiteral("no row ") + name;
            return true;
        }
        QTest::mouseClick(m_list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          m_list->visualItemRect(found.first()).center());
        m_faults << QStringLiteral("size ") + label("paperSize");
        return true;
    }

    bool clickModify()
    {
        auto *modify = m_dialog->findChild<QPushButton *>(QStringLiteral("modify"));
        if (!modify || !modify->isEnabled()) {
            m_faults << QStringLiteral("fault: no Modify button to click");
            return finishNow();
        }
        // From the next pass of the loop: the modify dialog runs modally, and this step has to
        // return for the later ones to be taken.
        QTimer::singleShot(0, modify, [modify] { QTest::mouseClick(modify, Qt::LeftButton); });
        return true;
    }

    bool modifyShown()
    {
        m_modify = qobject_cast<PvModifyDialog *>(QApplication::activeModalWidget());
        if (!m_modify || !m_modify->windowHandle() || !m_modify->windowHandle()->isExposed()) {
            if (m_stepClock.elapsed() > 10000) {
                m_faults << QStringLiteral("fault: the modify dialog did not come up");
                return finishNow();
            }
            return false;
        }
        return m_stepClock.elapsed() > 300;
    }

    /// The plot area "Window", chosen in the modify dialog's list: the pick starts.
    bool chooseWindowArea()
    {
        auto *areas = m_modify->findChild<QComboBox *>(QStringLiteral("plotarea"));
        const int window = areas ? areas->findText(QStringLiteral("Window")) : -1;
        if (window < 0) {
            m_faults << QStringLiteral("fault: the plot areas offer no window");
            return finishNow();
        }
        // The pick waits for its corners inside the choice: it starts from the next pass.
        QTimer::singleShot(0, areas, [areas, window] { areas->setCurrentIndex(window); });
        return true;
    }

    /// Waits for the command line to ask for a corner while both dialogs are away.
    bool prompted(const QString &prompt)
    {
        PVUI::CommandLineEditor *line = editor();
        if (line && line->text().contains(prompt) && !m_modify->isVisible()
            && !m_dialog->isVisible())
            return true;
        if (m_stepClock.elapsed() < 10000)
            return false;
        m_faults << QStringLiteral("fault: the command line shows \"%1\", not \"%2\"")
                            .arg(line ? line->text() : QString(), prompt);
        return finishNow();
    }

    bool pickCorner(const QPoint &at)
    {
        if (clickView(at))
            return true;
        m_faults << QStringLiteral("fault: no view to pick in");
        return finishNow();
    }

    /// The modify dialog comes back over the manager with the picked window in the record; it
    /// is cancelled.
    bool modifyBackAfterPick()
    {
        if (QApplication::activeModalWidget() != m_modify || !m_modify->isVisible()) {
            if (m_stepClock.elapsed() < 15000)
                return false;
            m_faults << QStringLiteral("fault: the modify dialog did not come back after the pick");
            return finishNow();
        }
        TavoDocContext *context = GetTavoAppCtxActiveDocContext();
        PvPlotConfigContext *plot = context ? context->getOrCreatePlotConfigContext() : nullptr;
        const PvPlotConfigData *record = plot ? plot->getPlotConfigData() : nullptr;
        const double width = record ? record->winMaxX - record->winMinX : 0.0;
        const double height = record ? record->winMaxY - record->winMinY : 0.0;
        if (!(width > 0 && height > 0))
            m_faults << QStringLiteral("fault: the pick left no plot window");
        else if (std::abs(width / height - 200.0 / 150.0) > 0.05)
            m_faults << QStringLiteral("fault: the picked window is not of the clicks' shape");
        m_faults << QStringLiteral("picked");
        auto *buttons = m_modify->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        QPushButton *cancel = buttons ? buttons->button(QDialogButtonBox::Cancel) : nullptr;
        if (cancel)
            QTest::mouseClick(cancel, Qt::LeftButton);
        else
            m_modify->reject();
        return true;
    }

    /// The manager, hidden for the pick, is the modal window again once the modify dialog ends.
    bool managerStillRuns()
    {
        if (QApplication::activeModalWidget() != m_dialog || !m_dialog->isVisible()) {
            if (m_stepClock.elapsed() < 5000)
                return false;
            m_faults << QStringLiteral(
                    "fault: the manager did not come back after the modify dialog");
            return finishNow();
        }
        return m_stepClock.elapsed() > 300;
    }

    QString label(const char *name) const
    {
        auto *shown = m_dialog->findChild<QLabel *>(QString::fromLatin1(name));
        return shown ? shown->text() : QString();
    }

    /// The X server's picture of the dialog once two a tick apart agree: not blank, and the
    /// list's rows drawn as dark text on its light ground.
    bool lookAtTheDialog()
    {
        const QRect frame = m_dialog->frameGeometry();
        QScreen *screen = m_dialog->windowHandle()->screen();
        const QImage picture =
                screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
                        .toImage();
        if (picture.isNull() || (picture != m_last && m_stepClock.elapsed() < 5000)) {
            m_last = picture;
            return false;
        }
        const QRect list(m_list->mapToGlobal(QPoint(0, 0)) - frame.topLeft(), m_list->size());
        int dark = 0;
        int light = 0;
        for (int y = list.top(); y <= list.bottom(); ++y)
            for (int x = list.left(); x <= list.right(); ++x) {
                if (!picture.rect().contains(x, y))
                    continue;
                const int grey = qGray(picture.pixel(x, y));
                dark += grey < 96;
                light += grey > 200;
            }
        if (dark < 20)
            m_faults << QStringLiteral("fault: no row text drawn in the list");
        if (light < dark)
            m_faults << QStringLiteral("fault: the list has no light ground");
        if (!picture.save(g_pageSetupPicture))
            m_faults << QStringLiteral("fault: the picture was not saved in ") + g_pageSetupPicture;
        return true;
    }

    bool clickClose()
    {
        auto *buttons = m_dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        QPushButton *close = buttons ? buttons->button(QDialogButtonBox::Close) : nullptr;
        if (!close) {
            m_faults << QStringLiteral("fault: no Close button");
            m_dialog->close();
            return true;
        }
        QTest::mouseClick(close, Qt::LeftButton);
        return true;
    }

    bool managerGone()
    {
        if (QApplication::activeModalWidget()) {
            if (m_stepClock.elapsed() > 10000) {
                m_faults << QStringLiteral("fault: the manager stayed after Close");
                QApplication::activeModalWidget()->close();
            }
            return false;
        }
        m_faults << QStringLiteral("closed");
        return true;
    }

    /// Ends the run at once: the remaining steps cannot be taken.
    bool finishNow()
    {
        m_step = m_steps.size();
        return false;
    }

    QWidget *m_dialog = nullptr;
    PvModifyDialog *m_modify = nullptr;
    QListWidget *m_list = nullptr;
    QImage m_last;
};

void watchPageSetup()
{
    if (g_watchPageSetup)
        pvWatchKeepingNoChanges<PageSetupWatcher>(100);
}
Q_COREAPP_STARTUP_FUNCTION(watchPageSetup)

class PvPageSetupWindowTest : public PvShellWindowRunTest
{
protected:
    void SetUp() override
    {
        PvShellWindowRunTest::SetUp();
        g_pageSetupReport = data.path() + QStringLiteral("/report.txt");
    }
};

TEST_F(PvPageSetupWindowTest, ThePageSetupItemOpensTheManagerOverTheDrawingsPageSetups)
{
    // A copy of the test's own: a drawing open elsewhere would be offered read-only.
    const QString path = data.path() + QStringLiteral("/pagesetups.dwg");
    ASSERT_TRUE(QFile::copy(QStringLiteral(PV_PRINT_TESTDATA "/pagesetups.dwg"), path));
    const QString screenshots = qEnvironmentVariable("PV_PRINT_SCREENSHOT_DIR");
    g_pageSetupPicture = (screenshots.isEmpty() ? QDir::currentPath() : screenshots)
                         + QStringLiteral("/page-setup-manager.png");
    (void)QFile::remove(g_pageSetupPicture);
    char **argv = arguments({path.toUtf8()});
    EXPECT_EXIT(
            {
                g_watchPageSetup = true;
                std::_Exit(PVUI::pvShellMain(argc, argv));
            },
            ::testing::ExitedWithCode(0), "");

    QStringList lines;
    ASSERT_TRUE(pvReadReport(g_pageSetupReport, lines));
    EXPECT_EQ(lines.join('\n').toStdString(),
              QStringList({"title Page Setup Manager", "rows *Model*|Plan A3|ps1", "current Model",
                           "size 210.0 x 297.0 Millimeter(Portrait)", "closed"})
                      .join('\n')
                      .toStdString());
    EXPECT_TRUE(QFile::exists(g_pageSetupPicture)) << g_pageSetupPicture.toStdString();
}

TEST_F(PvPageSetupWindowTest, AWindowPickedFromTheModifyDialogBringsBothDialogsBack)
{
    const QString path = data.path() + QStringLiteral("/pagesetups.dwg");
    ASSERT_TRUE(QFile::copy(QStringLiteral(PV_PRINT_TESTDATA "/pagesetups.dwg"), path));
    g_pageSetupPicture = data.path() + QStringLiteral("/unused.png");
    char **argv = arguments({path.toUtf8()});
    EXPECT_EXIT(
            {
                g_watchPageSetup = true;
                g_pickInModify = true;
                std::_Exit(PVUI::pvShellMain(argc, argv));
            },
            ::testing::ExitedWithCode(0), "");

    QStringList lines;
    ASSERT_TRUE(pvReadReport(g_pageSetupReport, lines));
    EXPECT_EQ(lines.join('\n').toStdString(),
              QStringList({"title Page Setup Manager", "rows *Model*|Plan A3|ps1", "current Model",
                           "size 210.0 x 297.0 Millimeter(Portrait)", "picked", "closed"})
                      .join('\n')
                      .toStdString());
}

} // namespace
