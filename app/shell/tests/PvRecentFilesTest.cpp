// The recent-file list: what the store keeps, what the submenu shows, and picking an entry.
#include "PvApplicationHooks.h"
#include "PvPreferencesTestSupport.h"
#include "PvSettingsPath.h"
#include "PvShellTestSupport.h"
#include "PvUiDescriptionFixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>

#include "DrawingWindow.h"
#include "Services.h"
#include "Workbench.h"

using PVUI::Workbench;

namespace {

const QString kRecentKey = QStringLiteral("2017/en-US/Profiles/UI/recentFileList");

QStringList storedFiles()
{
    return PvShellSettingsStore::store()->value(kRecentKey).toStringList();
}

// One entry of the submenu: its text, or "-" for a separator, with "(off)" when disabled.
QStringList menuTexts(QMenu *menu)
{
    QStringList texts;
    for (QAction *action : menu->actions()) {
        QString text = action->isSeparator() ? QStringLiteral("-") : action->text();
        if (!action->isEnabled())
            text += QStringLiteral(" (off)");
        texts.append(text);
    }
    return texts;
}

QAction *entryWithText(QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

// A store of the test's own, a File menu with the recent-file submenu the description names.
class PvRecentFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(settings.ok);
        ASSERT_TRUE(ui.ok && ui.writeSettings()
                    && ui.writeControls(QStringLiteral("Menus.ktui"),
                                        R"(<Menus><Menu name="MENU_FILE" text="File" visible="true">
  <Menu name="OpenRecentFilesPull" text="Recent Files" visible="true"/>
</Menu></Menus>)"));
        PVUI::Services::setResourcesFolder(ui.resources.root());
    }

    void TearDown() override { PVUI::Services::setResourcesFolder(QString()); }

    // Adds the drawings as the application reports them opened, oldest first.
    static void open(Workbench &workbench, const QStringList &paths)
    {
        for (const QString &path : paths)
            PVUI::pvWorkbenchAddRecentFile(&workbench, path);
    }

    // Runs pick, dismissing every modal window that comes up meanwhile: a message box with OK
    // (counted in warnings, its title and text kept), any other dialog rejected.
    void pickDismissingModals(QAction *entry)
    {
        QTimer dismisser;
        dismisser.setInterval(10);
        QObject::connect(&dismisser, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                ++warnings;
                warningTitle = box->windowTitle();
                warningText = box->text();
                box->button(QMessageBox::Ok)->click();
            } else if (auto *dialog = qobject_cast<QDialog *>(modal)) {
                dialog->reject();
            }
        });
        dismisser.start();
        entry->trigger();
        dismisser.stop();
    }

    // A drawing window without a document, listed by the workbench and named after path.
    static PVUI::DrawingWindow *openWindow(Workbench &workbench, const QString &path)
    {
        auto *window = new PVUI::DrawingWindow(nullptr, &workbench);
        workbench.addDrawingWindow(window);
        window->setWindowTitle(path);
        return window;
    }

    static QStringList numbered(int count)
    {
        QStringList paths;
        for (int i = 1; i <= count; ++i)
            paths.append(QStringLiteral("/plans/p%1.dwg").arg(i));
        return paths;
    }

    PvShellSettingsStore settings;
    PvUiDescription ui;
    QMenu *recent = nullptr;
    int warnings = 0;
    QString warningTitle;
    QString warningText;
};

} // namespace

TEST_F(PvRecentFilesTest, TheListKeepsNinePathsMostRecentFirst)
{
    Workbench workbench(QString{});
    recent = workbench.recentFileMenu();
    ASSERT_NE(recent, nullptr);
    // An empty store leaves the submenu as the description made it.
    EXPECT_TRUE(recent->actions().isEmpty());

    open(workbench, numbered(10));
    QStringList expected;
    for (int i = 10; i >= 2; --i)
        expected.append(QStringLiteral("/plans/p%1.dwg").arg(i));
    EXPECT_EQ(storedFiles(), expected);
    EXPECT_EQ(menuTexts(recent),
              (QStringList{"p10.dwg", "p9.dwg", "p8.dwg", "p7.dwg", "p6.dwg", "p5.dwg", "p4.dwg",
                           "p3.dwg", "p2.dwg", "-", "Clear Menu"}));
    QAction *first = recent->actions().first();
    EXPECT_EQ(first->toolTip(), QStringLiteral("/plans/p10.dwg"));
    EXPECT_EQ(first->data().toString(), QStringLiteral("/plans/p10.dwg"));
    EXPECT_EQ(recent->actions().last()->data().toString(), QStringLiteral("Clear Menu"));

    // Opened again, a drawing moves to the front once; a path that differs in case is another.
    open(workbench, {QStringLiteral("/plans/p5.dwg"), QStringLiteral("/plans/P5.dwg")});
    const QStringList files = storedFiles();
    ASSERT_EQ(files.size(), 9);
    EXPECT_EQ(files.mid(0, 2), (QStringList{"/plans/P5.dwg", "/plans/p5.dwg"}));
    EXPECT_EQ(files.count(QStringLiteral("/plans/p5.dwg")), 1);
    EXPECT_FALSE(files.contains(QStringLiteral("/plans/p2.dwg")));

    // A name without "/" is shown whole.
    open(workbench, {QStringLiteral("loose.dxf")});
    EXPECT_EQ(recent->actions().first()->text(), QStringLiteral("loose.dxf"));
}

// The store is written back whole, as a new file put in place of the old, whenever a value is
// set: what a start and an open set again unchanged must leave the file as it is.
TEST_F(PvRecentFilesTest, SettingWhatTheStoreHoldsAlreadyLeavesItsFileAsItIs)
{
    const std::string file = PvShellSettingsStore::store()->fileName().toStdString();
    auto inode = [&file] {
        struct stat status = {};
        return ::stat(file.c_str(), &status) == 0 ? status.st_ino : ino_t(0);
    };
    auto sameFileAfter = [&inode](const std::function<void()> &change) {
        const ino_t before = inode();
        change();
        // What a later pass of the event loop would write is written now.
        PvShellSettingsStore::store()->sync();
        return before != 0 && inode() == before;
    };
    {
        // The first start writes the empty list and the workbench's own settings.
        Workbench first(QString{});
        open(first, {QStringLiteral("/plans/a.dwg")});
        first.clearRecentFileList();
    }
    PvShellSettingsStore::store()->sync();
    ASSERT_NE(inode(), ino_t(0));
    EXPECT_TRUE(sameFileAfter([] { Workbench again(QString{}); }));

    Workbench workbench(QString{});
    open(workbench, {QStringLiteral("/plans/a.dwg"), QStringLiteral("/plans/b.dwg")});
    PvShellSettingsStore::store()->sync();
    // The drawing that heads the list opened again changes nothing; another one does.
    EXPECT_TRUE(sameFileAfter([&workbench] { open(workbench, {QStringLiteral("/plans/b.dwg")}); }));
    EXPECT_FALSE(
            sameFileAfter([&workbench] { open(workbench, {QStringLiteral("/plans/a.dwg")}); }));
    EXPECT_EQ(storedFiles(), (QStringList{"/plans/a.dwg", "/plans/b.dwg"}));
}

TEST_F(PvRecentFilesTest, MrufilecntChoosesHowManyEntriesTheMenuShows)
{
    PvPreferencesTestScope scope;
    ASSERT_TRUE(scope.started());

    const struct
    {
        int count;
        QStringList menu;
    } cases[] = {
            {4, {"p9.dwg", "p8.dwg", "p7.dwg", "p6.dwg", "-", "Clear Menu"}},
            {0, {"-", "Clear Menu"}},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.count);
        ASSERT_TRUE(PvPreferencesTestScope::setRegVar(L"MRUFILECNT", c.count));
        Workbench workbench(QString{});
        recent = workbench.recentFileMenu();
        open(workbench, numbered(9));
        EXPECT_EQ(menuTexts(recent), c.menu);
        EXPECT_EQ(storedFiles().size(), 9);
    }
}

TEST_F(PvRecentFilesTest, ClearMenuEmptiesTheListUntilTheNextDrawing)
{
    Workbench workbench(QString{});
    recent = workbench.recentFileMenu();
    open(workbench, numbered(3));
    QAction *clear = entryWithText(recent, QStringLiteral("Clear Menu"));
    ASSERT_NE(clear, nullptr);
    // Picked from the menu: the entry handling the pick is itself taken out.
    clear->trigger();
    EXPECT_TRUE(storedFiles().isEmpty());
    EXPECT_EQ(menuTexts(recent), (QStringList{"Clear Menu (off)"}));
    QCoreApplication::processEvents();

    open(workbench, {QStringLiteral("/plans/new.dxf")});
    EXPECT_EQ(menuTexts(recent), (QStringList{"new.dxf", "-", "Clear Menu"}));
    EXPECT_EQ(storedFiles(), (QStringList{"/plans/new.dxf"}));
}

TEST_F(PvRecentFilesTest, AMissingDrawingLeavesTheListWithAWarning)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString missing = folder.path() + QStringLiteral("/gone.dwg");
    Workbench workbench(QString{});
    recent = workbench.recentFileMenu();
    // A drawing already open stays open when the pick opens nothing.
    auto *drawing = new PVUI::DrawingWindow(nullptr, &workbench);
    workbench.addDrawingWindow(drawing);
    open(workbench, {QStringLiteral("/plans/kept.dwg"), missing});
    QAction *entry = entryWithText(recent, QStringLiteral("gone.dwg"));
    ASSERT_NE(entry, nullptr);

    pickDismissingModals(entry);

    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(warningTitle, QStringLiteral("MORVA Message"));
    EXPECT_EQ(warningText,
              QStringLiteral("Cannot find the specified drawing file.\nPlease verify that "
                             "the file exists."));
    EXPECT_EQ(storedFiles(), (QStringList{"/plans/kept.dwg"}));
    EXPECT_EQ(menuTexts(recent), (QStringList{"kept.dwg", "-", "Clear Menu"}));
    EXPECT_EQ(workbench.drawingWindows(), (QList<PVUI::DrawingWindow *>{drawing}));
}

// The entries of open drawings name paths that do not exist on disk: reaching the file would
// warn and drop them from the list.
TEST_F(PvRecentFilesTest, PickingAnOpenDrawingActivatesItsWindowWithoutOpeningTheFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString first = folder.path() + QStringLiteral("/first.dwg");
    const QString second = folder.path() + QStringLiteral("/second.dwg");
    Workbench workbench(QString{});
    recent = workbench.recentFileMenu();
    ASSERT_NE(workbench.mainWindow(), nullptr);
    PVUI::DrawingWindow *firstWindow = openWindow(workbench, first);
    PVUI::DrawingWindow *secondWindow = openWindow(workbench, second);
    ASSERT_EQ(firstWindow->drawingFullPath(), first);
    firstWindow->activate(true);
    ASSERT_EQ(workbench.currentDrawingWindow(), firstWindow);
    open(workbench, {second, first});
    const QStringList stored = storedFiles();
    const QList<PVUI::DrawingWindow *> windows{firstWindow, secondWindow};

    QSignalSpy layouts(&workbench, &Workbench::layoutItemsChanged);
    QSignalSpy layerCombo(&workbench, &Workbench::upLayerCombobox);
    // The current drawing: nothing happens at all.
    pickDismissingModals(entryWithText(recent, QStringLiteral("first.dwg")));
    EXPECT_EQ(workbench.currentDrawingWindow(), firstWindow);
    EXPECT_EQ(layouts.count(), 0);
    EXPECT_EQ(layerCombo.count(), 0);

    // Another open drawing: its window becomes the current one.
    pickDismissingModals(entryWithText(recent, QStringLiteral("second.dwg")));
    EXPECT_EQ(workbench.currentDrawingWindow(), secondWindow);
    EXPECT_EQ(layouts.count(), 1);

    EXPECT_EQ(warnings, 0);
    EXPECT_EQ(storedFiles(), stored);
    EXPECT_EQ(workbench.drawingWindows(), windows);
}

// A drawing that exists but does not open: a window its opening made goes again, the drawings
// open before stay.
TEST_F(PvRecentFilesTest, AFailedOpenClosesOnlyTheWindowItMade)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString broken = folder.path() + QStringLiteral("/broken.dwg");
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a drawing");
    }

    for (const int before : {0, 2}) {
        SCOPED_TRACE(before);
        Workbench workbench(QString{});
        recent = workbench.recentFileMenu();
        QList<PVUI::DrawingWindow *> windows;
        for (int i = 0; i < before; ++i)
            windows.append(
                    openWindow(workbench, folder.path() + QStringLiteral("/open%1.dwg").arg(i)));
        if (!windows.isEmpty())
            windows.first()->activate(true);
        open(workbench, {broken});
        warnings = 0;

        pickDismissingModals(entryWithText(recent, QStringLiteral("broken.dwg")));
        QCoreApplication::processEvents();
        EXPECT_EQ(workbench.drawingWindows(), windows);
        // One of the drawings open before is the current one again.
        if (windows.isEmpty())
            EXPECT_EQ(workbench.currentDrawingWindow(), nullptr);
        else
            EXPECT_TRUE(windows.contains(workbench.currentDrawingWindow()));
        // The file exists: it stays in the list, and no warning tells it is missing.
        EXPECT_EQ(warnings, 0);
        EXPECT_EQ(storedFiles().value(0), broken);
    }
}
