// The checked state of the status-bar buttons, read from a drawing of the test's own made the
// working database, with a fake active view for the modes the view holds. The fake view is a
// class of the graphics library, which this program links: it has a program of its own, since
// a program that links the library starts it before the runtime system, so that binding it by
// name later (as the drawing view's tests do) would not register its runtime classes.
#include "KtDbUcsConversion.h"
#include "KtEdFlatFunctions.h"
#include "PvSettingsPath.h"
#include "PvShellTestSupport.h"
#include "PvSysvarTestSupport.h"
#include "PvSysvarViewTestSupport.h"
#include "PvTestActiveDocument.h"
#include "TavoDocContext.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"

#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "MainWindow.h"
#include "OptionToolsToolWindow.h"
#include "Services.h"
#include "StatusBarButton.h"
#include "Workbench.h"

using PVUI::StatusBarButton;

namespace {

bool setShortVar(const wchar_t *name, short value)
{
    resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = value;
    return ktedSetVar(name, &rb) == RTNORM;
}

// A working drawing with a fake active view, for the modes the view holds (GRIDMODE).
struct PvStatusTestDrawing
{
    PvStatusTestDrawing()
    {
        viewport.view = &view;
        graphics.view = &view;
        graphics.viewport = &viewport;
        doc.viewport = &viewport;
        doc.activeGraphics = &graphics;
        view.setShownObject(ktdbGetCurVportTableRecordId(drawing.database()));
    }

    PvSysvarMapsScope sysvars;
    PvSysvarTestDrawing drawing;
    PvSysvarTestViewport viewport;
    PvFakeGsView view;
    PvSysvarTestGraphics graphics;
    PvTestActiveDocument doc;
};

// The checked state over a drawing of the test's own, made the working database.
TEST(PvStatusBarButtonStateTest, UpdatingShowsTheModeOfTheButtonsIndex)
{
    PvStatusTestDrawing fixture;
    ASSERT_TRUE(fixture.sysvars.started);
    PvSysvarTestDrawing &drawing = fixture.drawing;
    const auto setShort = setShortVar;

    struct Case
    {
        const char *name;
        int index;
        std::function<bool()> set;
        bool checked;
    } const cases[] = {
            {"lineweight on", StatusBarButton::LineweightDisplay,
             [&] { return drawing.database()->setLineWeightDisplay(true) == Tavo::eOk; }, true},
            {"lineweight off", StatusBarButton::LineweightDisplay,
             [&] { return drawing.database()->setLineWeightDisplay(false) == Tavo::eOk; }, false},
            {"object snap with modes", StatusBarButton::ObjectSnap,
             [&] { return setShort(L"OSMODE", 1 | 4); }, true},
            {"object snap suppressed", StatusBarButton::ObjectSnap,
             [&] { return setShort(L"OSMODE", 0x4000 | 1); }, false},
            {"selection cycling on", StatusBarButton::SelectionCycling,
             [&] { return setShort(L"SELECTIONCYCLING", 1); }, true},
            {"selection cycling off", StatusBarButton::SelectionCycling,
             [&] { return setShort(L"SELECTIONCYCLING", 0); }, false},
            {"grid on", StatusBarButton::Grid, [&] { return setShort(L"GRIDMODE", 1); }, true},
            {"grid off", StatusBarButton::Grid, [&] { return setShort(L"GRIDMODE", 0); }, false},
            {"snap on", StatusBarButton::SnapMode, [&] { return setShort(L"SNAPMODE", 1); }, true},
            {"ortho off", StatusBarButton::OrthoMode, [&] { return setShort(L"ORTHOMODE", 0); },
             false},
            {"index 8", 8, [&] { return setShort(L"SELECTIONCYCLING", 1); }, false},
            {"index -1", -1, [] { return true; }, false},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StatusBarButton button;
        button.setCheckable(true);
        button.setCurrentIndex(c.index);
        ASSERT_TRUE(c.set());
        button.setChecked(!c.checked);
        button.updateStatusBar();
        EXPECT_EQ(button.isChecked(), c.checked);
    }
}

// The three buttons of the option tools, each over the mode its own command toggles, read again
// at every statusBarChanged(); a click with no drawing to type into only flips the button until
// then.
TEST(PvStatusBarButtonStateTest, TheOptionToolsButtonsFollowTheDrawingAtEachStatusChange)
{
    PvShellSettingsStore settings;
    ASSERT_TRUE(settings.ok);
    PvShellResources resources;
    PVUI::Services::setResourcesFolder(resources.root());
    PVUI::MainWindow::setQuitHook([] {});
    {
        PVUI::Workbench workbench{QString{}};
        PVUI::OptionToolsToolWindow *options = nullptr;
        for (QObject *child : workbench.children())
            if (auto *window = qobject_cast<PVUI::OptionToolsToolWindow *>(child))
                options = window;
        ASSERT_NE(options, nullptr);
        const QList<StatusBarButton *> buttons = options->statusBarButtons();
        ASSERT_EQ(buttons.size(), 3);

        PvStatusTestDrawing fixture;
        ASSERT_TRUE(fixture.sysvars.started);
        KtDbDatabase *db = fixture.drawing.database();

        struct Step
        {
            short grid;
            short osmode;
            bool lineweight;
        } const steps[] = {{1, 0x4000 | 1, false}, {0, 1 | 4, true}, {1, 0, true}};

        for (const Step &step : steps) {
            SCOPED_TRACE(step.osmode);
            ASSERT_TRUE(setShortVar(L"GRIDMODE", step.grid));
            ASSERT_TRUE(setShortVar(L"OSMODE", step.osmode));
            ASSERT_EQ(db->setLineWeightDisplay(step.lineweight), Tavo::eOk);
            emit workbench.statusBarChanged();
            EXPECT_EQ(buttons.at(0)->isChecked(), step.grid != 0);
            // Object snap is on while the suppressing bit is clear.
            EXPECT_EQ(buttons.at(1)->isChecked(), (step.osmode & 0x4000) == 0);
            EXPECT_EQ(buttons.at(2)->isChecked(), step.lineweight);
        }

        ASSERT_EQ(GetTavoCoreUIO(), nullptr);
        buttons.at(0)->click();
        EXPECT_FALSE(buttons.at(0)->isChecked());
        emit workbench.statusBarChanged();
        EXPECT_TRUE(buttons.at(0)->isChecked());
    }
    PVUI::Services::setResourcesFolder(QString());
    PVUI::MainWindow::setQuitHook(nullptr);
}

} // namespace
