/*
 * Checks the layer strip, the stack window that follows it, the property panel and the custom
 * control through their public calls, signals and named child buttons. Expected icons are loaded
 * from the resource bundle and compared pixel by pixel with what a button or label holds. The
 * strip drives the stack: a click on the fold button flips the folded state, emits a signal and
 * changes the stack's page, and a move of the strip makes the stack follow. Tests that depend on
 * real window positions show the strip and wait until it is exposed before they measure.
 */
#include "PvCcLayerControl.h"

#include "PvCcColorComboBox.h"
#include "PvCcLayerComboBox.h"
#include "PvCcLineComboBoxes.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

// Named, so that the helpers stay apart from other tests built into the same unit.
namespace layerControlTest {

// QImage's comparison also looks at the format, so both sides of an icon check are brought to the
// same one. A path that isn't in the bundle gives a null image, and two null images compare equal.
QImage picture(const char *path)
{
    return QPixmap(QString::fromLatin1(path)).toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage iconOf(const QPushButton *button)
{
    return button->icon().pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Uses EXPECT because gtest's fatal assertions need a function that returns void. The caller
// therefore still gets a null pointer on failure and has to check it.
QPushButton *button(const QWidget &strip, const char *name)
{
    auto *found = strip.findChild<QPushButton *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

} // namespace layerControlTest

using namespace layerControlTest;

TEST(PvCcLayerControl, TheSixIconsAreInTheSharedBundle)
{
    for (const char *path :
         {":/PVRC_LAYERS.png", ":/PVRC_COLOR.png", ":/PVRC_LINEWEIGHT.png", ":/PVRC_LINETYPE.png",
          ":/ribbonMaximize.png", ":/ribbonMinimize.png"}) {
        const QImage image = picture(path);
        // Has to be fatal, since a null image has no pixel (0, 0) to read below.
        ASSERT_EQ(image.size(), QSize(16, 16)) << path;
        // Drawn on magenta, which the files keep fully transparent.
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << path;
    }
    // If the two were alike, the fold tests couldn't tell the states apart by icon.
    EXPECT_NE(picture(":/ribbonMaximize.png"), picture(":/ribbonMinimize.png"));
}

TEST(PvCcLayerControl, StripLayoutAndSizeHint)
{
    PvCc::LayerControl strip;
    EXPECT_EQ(strip.sizeHint(), QSize(190, 24));
    // A new strip starts folded and shows the maximize picture; the fold tests count on this
    // start.
    EXPECT_TRUE(strip.foldedState());
    QPushButton *layers = button(strip, "layersButton");
    QPushButton *fold = button(strip, "foldButton");
    ASSERT_TRUE(layers && fold);
    for (QPushButton *flat : {layers, fold}) {
        EXPECT_TRUE(flat->isFlat());
        EXPECT_TRUE(flat->text().isEmpty());
        // Equal minimum and maximum sizes fix the button at 16 by 16, whatever the layout offers.
        EXPECT_EQ(flat->minimumSize(), QSize(16, 16));
        EXPECT_EQ(flat->maximumSize(), QSize(16, 16));
    }
    EXPECT_EQ(iconOf(layers), picture(":/PVRC_LAYERS.png"));
    EXPECT_EQ(iconOf(fold), picture(":/ribbonMaximize.png"));
    ASSERT_NE(strip.layerComboBox(), nullptr);
    EXPECT_EQ(strip.layerComboBox()->parentWidget(), &strip);
}

TEST(PvCcLayerControl, TwoFoldClicksUnfoldThenFold)
{
    PvCc::LayerControl strip;
    // The argument is the new state, so the first click reports false and the second true.
    QSignalSpy folded(&strip, &PvCc::LayerControl::folded);
    QPushButton *fold = button(strip, "foldButton");
    ASSERT_NE(fold, nullptr);

    fold->click();
    EXPECT_FALSE(strip.foldedState());
    EXPECT_EQ(iconOf(fold), picture(":/ribbonMinimize.png"));
    fold->click();
    EXPECT_TRUE(strip.foldedState());
    EXPECT_EQ(iconOf(fold), picture(":/ribbonMaximize.png"));
    ASSERT_EQ(folded.count(), 2);
    EXPECT_EQ(folded.at(0).at(0).toBool(), false);
    EXPECT_EQ(folded.at(1).at(0).toBool(), true);
}

TEST(PvCcLayerControl, OnlyMovesAndResizesReportTheGeometry)
{
    PvCc::LayerControl strip;
    strip.resize(190, 24);
    strip.move(40, 40);
    strip.show();
    // The window system may send moves and resizes of its own while the window appears, so the spy
    // is made only after this wait.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&strip));
    QSignalSpy geometry(&strip, &PvCc::LayerControl::geometryChanged);

    QEvent other(QEvent::FontChange);
    QApplication::sendEvent(&strip, &other);
    strip.update();
    QApplication::processEvents();
    EXPECT_EQ(geometry.count(), 0);
    strip.move(60, 50);
    QApplication::processEvents();
    // One move can arrive as several events, so the test asks for growth and not for an exact
    // count.
    EXPECT_GE(geometry.count(), 1);
    const int afterMove = geometry.count();
    strip.resize(200, 24);
    QApplication::processEvents();
    EXPECT_GT(geometry.count(), afterMove);
}

TEST(PvCcStackWidget, FollowsTheFoldedStateWithoutHiding)
{
    PvCc::LayerControl strip;
    strip.move(30, 30);
    strip.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&strip));
    // Made with new because the strip, as its parent, deletes it.
    PvCc::StackWidget *stack = new PvCc::StackWidget(&strip);
    EXPECT_EQ(stack->parentWidget(), &strip);
    // A window with a parent still takes its position in screen coordinates, which is why the
    // corner is mapped to global ones below.
    EXPECT_TRUE(stack->isWindow());
    EXPECT_TRUE(stack->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(stack->windowFlags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_EQ(stack->windowType(), Qt::Tool);
    EXPECT_TRUE(stack->testAttribute(Qt::WA_TranslucentBackground));
    ASSERT_EQ(stack->count(), 2);
    auto *panel = qobject_cast<PvCc::PropertyManager *>(stack->widget(0));
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(stack->isVisible());

    QPushButton *fold = button(strip, "foldButton");
    ASSERT_NE(fold, nullptr);
    fold->click();
    EXPECT_TRUE(stack->isVisible());
    EXPECT_EQ(stack->currentIndex(), 0);
    EXPECT_NE(panel->colorComboBox(), nullptr);
    EXPECT_NE(panel->lineWeightComboBox(), nullptr);
    EXPECT_NE(panel->lineTypeComboBox(), nullptr);
    fold->click();
    // Page 0 holds the panel and page 1 is an empty widget. Folding only switches to the empty
    // page, so the window stays up.
    EXPECT_EQ(stack->currentIndex(), 1);
    EXPECT_TRUE(stack->isVisible());
    EXPECT_EQ(stack->currentWidget()->children().size(), 0);

    // Moving the strip moves the stack to the strip's corner, its own height less 8 lower.
    strip.move(80, 90);
    QApplication::processEvents();
    // Read back from the strip because a window manager may place it elsewhere than asked. With
    // the corner at (80, 90) and a stack 60 high, the stack belongs at (80, 142).
    const QPoint corner = strip.mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(stack->pos(), QPoint(corner.x(), corner.y() + stack->height() - 8));
}

TEST(PvCcStackWidget, WithoutAControlItIsAWindowThatFollowsNothing)
{
    PvCc::StackWidget stack(nullptr);
    EXPECT_TRUE(stack.isWindow());
    stack.adjustGeometry();
    // hide(false) brings the window up on page 0 and hide() without an argument takes it off the
    // screen, unlike folding through the strip, which leaves it visible.
    stack.hide(false);
    EXPECT_TRUE(stack.isVisible());
    EXPECT_EQ(stack.currentIndex(), 0);
    stack.hide();
    EXPECT_FALSE(stack.isVisible());
}

TEST(PvCcPropertyManager, ThreeRowsOfIconAndComboBox)
{
    PvCc::PropertyManager panel;
    auto *grid = qobject_cast<QGridLayout *>(panel.layout());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->spacing(), 2);
    EXPECT_EQ(grid->contentsMargins(), QMargins(1, 0, 26, 2));
    // Both arrays are in row order: row 1, for example, pairs the line weight picture with the
    // line weight box.
    const char *icons[] = {":/PVRC_COLOR.png", ":/PVRC_LINEWEIGHT.png", ":/PVRC_LINETYPE.png"};
    QWidget *combos[] = {panel.colorComboBox(), panel.lineWeightComboBox(),
                         panel.lineTypeComboBox()};
    for (int row = 0; row < 3; ++row) {
        auto *label = qobject_cast<QLabel *>(grid->itemAtPosition(row, 0)->widget());
        ASSERT_NE(label, nullptr) << row;
        EXPECT_EQ(label->pixmap(Qt::ReturnByValue).toImage().convertToFormat(QImage::Format_ARGB32),
                  picture(icons[row]))
                << row;
        EXPECT_EQ(grid->itemAtPosition(row, 1)->widget(), combos[row]) << row;
    }
}

TEST(PvCcCustomControl, ReportsTheMouseAndWidensWithItsCompanion)
{
    PvCc::CustomControl control;
    EXPECT_EQ(control.sizeHint(), QSize(210, 20));
    EXPECT_EQ(control.objectName(), QStringLiteral("customControl"));
    EXPECT_TRUE(control.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(control.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(control.testAttribute(Qt::WA_TranslucentBackground));
    ASSERT_NE(control.layerComboBox(), nullptr);

    QSignalSpy entered(&control, &PvCc::CustomControl::enter);
    QEvent enter(QEvent::Enter);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&control, &enter);
    QApplication::sendEvent(&control, &leave);
    ASSERT_EQ(entered.count(), 2);
    EXPECT_TRUE(entered.at(0).at(0).toBool());
    EXPECT_FALSE(entered.at(1).at(0).toBool());

    // Without a companion the width stays free.
    control.adjustGeometry();
    EXPECT_NE(control.minimumWidth(), control.maximumWidth());
    auto *first = new QWidget;
    // Becomes null when the widget is deleted, which makes it visible that the control owns its
    // companion.
    QPointer<QWidget> firstAlive(first);
    first->resize(40, 10);
    control.setCompanion(first);
    control.adjustGeometry();
    // Both expected widths are the companion's width plus 165: 40 gives 205, and 15 gives 180
    // below.
    EXPECT_EQ(control.minimumWidth(), 205);
    EXPECT_EQ(control.maximumWidth(), 205);
    // A new companion replaces, and releases, the one before.
    auto *second = new QWidget;
    second->resize(15, 10);
    control.setCompanion(second);
    EXPECT_TRUE(firstAlive.isNull());
    control.adjustGeometry();
    EXPECT_EQ(control.width(), 180);
}
