// The layer panel and the open layer combo box on a real drawing, grabbed from the screen as a
// person sees them. With PV_SCREENSHOT_DIR set the pictures are kept there; run the program under
// an X server (xvfb-run with QT_QPA_PLATFORM=xcb) for the pictures of the docs.

#include "PvCcLayerTestSupport.h"
#include "PvCustomControl.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// What the screen shows of the windows, in global coordinates. A screen without pixels of its
// own (the offscreen platform) gets the windows painted in their places, in the order given.
QImage grabScreen(const QList<QWidget *> &windows)
{
    QRect area;
    for (QWidget *window : windows)
        area = area.united(window->frameGeometry());
    QScreen *screen = QGuiApplication::primaryScreen();
    QImage shot = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
    if (!shot.isNull())
        return shot;
    shot = QImage(area.size(), QImage::Format_ARGB32);
    shot.fill(Qt::black);
    QPainter painter(&shot);
    for (QWidget *window : windows)
        painter.drawPixmap(window->geometry().topLeft() - area.topLeft(), window->grab());
    return shot;
}

int colourCount(const QImage &image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return colours.size();
}

void keep(const QImage &image, const char *name)
{
    const QString dir = qEnvironmentVariable("PV_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        EXPECT_TRUE(image.save(QDir(dir).filePath(QString::fromLatin1(name))));
    }
}

} // namespace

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
    const QImage panelShot = grabScreen({&panel});
    ASSERT_FALSE(panelShot.isNull());
    EXPECT_GT(colourCount(panelShot), 8);
    keep(panelShot, "layer-manager.png");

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

    const QImage comboShot = grabScreen({&strip, list->window()});
    ASSERT_FALSE(comboShot.isNull());
    EXPECT_GT(colourCount(comboShot), 8);
    keep(comboShot, "layer-combo-open.png");
    combo->hidePopup();
}
