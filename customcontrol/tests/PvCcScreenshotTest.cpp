// The layer panel and the open layer combo box on a real drawing, grabbed from the screen as a
// person sees them. With PV_SCREENSHOT_DIR set the pictures are kept there; run the program under
// an X server (xvfb-run with QT_QPA_PLATFORM=xcb) for the pictures of the docs.

#include "PvCcLayerTestSupport.h"
#include "PvCcScreenGrab.h"
#include "PvCustomControl.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

TEST(PvCcScreenshotTest, ThePanelAndTheOpenComboBoxShowTheDrawingsLayers)
{
    pvRemoveLayerColumnSettings();
    PvCcCorpusLayerDrawing drawing;
    if (!drawing.present)
        GTEST_SKIP() << "corpus drawing missing";
    ASSERT_TRUE(drawing.loaded);

    PvCc::LayerManager panel;
    panel.resize(760, 220);
    panel.move(20, 20);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    QTest::qWait(200);
    const QImage panelShot = pvGrabScreen({&panel});
    ASSERT_FALSE(panelShot.isNull());
    EXPECT_GT(pvColourCount(panelShot), 8);
    pvKeepScreenshot(panelShot, "layer-manager.png");

    QWidget strip;
    auto *layout = new QVBoxLayout(&strip);
    auto *combo = new PvCc::LayerComboBox;
    layout->addWidget(combo);
    layout->addStretch();
    strip.resize(200, 200);
    strip.move(20, 300);
    strip.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&strip));
    combo->slotUpdate();
    combo->showPopup();
    QAbstractItemView *list = combo->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
    QTest::qWait(200);
    EXPECT_EQ(list->model()->rowCount(), 5);

    const QImage comboShot = pvGrabScreen({&strip, list->window()});
    ASSERT_FALSE(comboShot.isNull());
    EXPECT_GT(pvColourCount(comboShot), 8);
    pvKeepScreenshot(comboShot, "layer-combo-open.png");
    combo->hidePopup();
}
