// The options dialog on each of its tabs, grabbed from the screen as a person sees it, over a
// working drawing whose settings the pages show. With PV_SCREENSHOT_DIR set the pictures are kept
// there; run the program under an X server (xvfb-run with QT_QPA_PLATFORM=xcb) for the pictures
// of the docs.

#include "PvCcScreenGrab.h"
#include "PvPreferDialog.h"
#include "PvPreferencesTestSupport.h"
#include "TavoMemory.h"

#include <QApplication>
#include <QImage>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <string>

namespace {

// The search path as the configuration-data manager holds it; empty when it cannot be read.
std::wstring screenshotSearchPath()
{
    resbuf value{};
    ITavoConfigDataManager *config = getConfigDataManager();
    if (!config || !config->tavoGetRegVar(L"MORVASEARCHPATH", &value) || value.restype != RTSTR)
        return std::wstring();
    std::wstring text = value.resval.rstring ? value.resval.rstring : L"";
    void *buffer = value.resval.rstring;
    ktutDelBuffer(buffer);
    return text;
}

bool setScreenshotSearchPath(const std::wstring &text)
{
    resbuf value{};
    value.restype = RTSTR;
    value.resval.rstring = const_cast<wchar_t *>(text.c_str());
    ITavoConfigDataManager *config = getConfigDataManager();
    return config && config->tavoSetRegVar(L"MORVASEARCHPATH", &value);
}

// Puts the search path back, however the test ends: later tests of the program read it.
struct ScreenshotSearchPathKept
{
    ScreenshotSearchPathKept() : saved(screenshotSearchPath()) {}

    ~ScreenshotSearchPathKept() { EXPECT_TRUE(setScreenshotSearchPath(saved)); }

    ScreenshotSearchPathKept(const ScreenshotSearchPathKept &) = delete;
    ScreenshotSearchPathKept &operator=(const ScreenshotSearchPathKept &) = delete;

    std::wstring saved;
};

} // namespace

TEST(PvPreferencesScreenshotTest, TheDialogShowsEachTabWithTheDrawingsSettings)
{
    PvPreferencesTestScope scope;
    ASSERT_TRUE(scope.started());
    ASSERT_NE(scope.database(), nullptr);

    // Settings that differ from a new drawing's, so that the pictures show them read.
    ASSERT_TRUE(PvPreferencesTestScope::setShortSysvar(L"RTDISPLAY", 0));
    ASSERT_TRUE(PvPreferencesTestScope::setShortSysvar(L"CURSORSIZE", 25));
    ASSERT_TRUE(PvPreferencesTestScope::setShortSysvar(L"GRIPOBJLIMIT", 300));
    ASSERT_TRUE(PvPreferencesTestScope::setRegVar(L"MRUFILECNT", 6));
    PvPreferencesTestScope::setUiValue(QStringLiteral("commandLine_toolbar/visible"), false);
    const ScreenshotSearchPathKept keptSearchPath;
    ASSERT_TRUE(setScreenshotSearchPath(L"/usr/share/morva/fonts;/usr/share/morva/support;"
                                        L"/home/user/drawings/blocks;"));

    PvPreferencesdialog dialog;
    auto *tabs = dialog.findChild<QTabWidget *>(QStringLiteral("m_optionTabWidget"));
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 2);
    // The picture shows the entries under their headings, as after a click on each.
    if (auto *tree = tabs->widget(1)->findChild<QTreeWidget *>(QStringLiteral("treeWidget")))
        tree->expandAll();

    dialog.move(20, 20);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    const struct
    {
        const char *title;
        const char *file;
    } kTabs[] = {{"General", "options-general.png"}, {"Files", "options-files.png"}};

    for (int i = 0; i < tabs->count(); ++i) {
        SCOPED_TRACE(kTabs[i].file);
        EXPECT_EQ(tabs->tabText(i), QLatin1String(kTabs[i].title));
        tabs->setCurrentIndex(i);
        QTest::qWait(200);
        const QImage shot = pvGrabScreen({&dialog});
        ASSERT_FALSE(shot.isNull());
        EXPECT_GE(shot.width(), 740);
        EXPECT_GE(shot.height(), 540);
        EXPECT_GT(pvColourCount(shot), 8);
        pvKeepScreenshot(shot, kTabs[i].file);
    }
    dialog.hide();
}
