// The unfolded layer strip with its property panel on a real drawing, grabbed from the screen as a
// person sees it (see PvCcScreenGrab.h for keeping the picture).

#include "PvCcLayerTestSupport.h"
#include "PvCcScreenGrab.h"
#include "PvCustomControl.h"

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

TEST(PvCcLayerStripScreenshotTest, TheUnfoldedStripShowsItsPropertyPanel)
{
    PvCcCorpusLayerDrawing drawing;
    if (!drawing.present)
        GTEST_SKIP() << "corpus drawing missing";
    ASSERT_TRUE(drawing.loaded);

    // The host window that holds the strip; the panel floats over it.
    QWidget host;
    host.setAutoFillBackground(true);
    QPalette backdrop = host.palette();
    backdrop.setColor(QPalette::Window, Qt::white);
    host.setPalette(backdrop);
    host.resize(260, 230);
    host.move(20, 20);
    auto *strip = new PvCc::LayerControl(&host);
    strip->resize(strip->sizeHint());
    strip->move(4, 4);
    auto *stack = new PvCc::StackWidget(strip);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    strip->layerComboBox()->slotUpdate();
    EXPECT_GT(strip->layerComboBox()->count(), 1);

    auto *fold = strip->findChild<QPushButton *>(QStringLiteral("foldButton"));
    ASSERT_NE(fold, nullptr);
    fold->click();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(stack));
    stack->adjustGeometry();
    QTest::qWait(200);
    EXPECT_EQ(stack->currentIndex(), 0);

    const QImage shot = pvGrabScreen({&host, stack});
    ASSERT_FALSE(shot.isNull());
    EXPECT_GT(pvColourCount(shot), 8);
    pvKeepScreenshot(shot, "layer-strip-unfolded.png");
}
