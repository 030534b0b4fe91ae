// The application style's own element: the ribbon page combo box.
#include "WdRcCustomStyle.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QStyleOptionComboBox>

#include <gtest/gtest.h>

namespace {

int pixelsOf(const QImage &image, const QColor &colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y) == colour;
    return n;
}

} // namespace

// The combo box paints itself through this element without its arrow: the style draws the panel
// and the current text in the painter's pen.
TEST(WdRcCustomStyle, DrawsThePageComboBoxElementWithThePaintersPen)
{
    WdRc::CustomStyle style;
    QComboBox combo;
    combo.addItem(QStringLiteral("Home"));
    combo.resize(120, 20);
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.rect = QRect(0, 0, 120, 20);
    option.currentText = QStringLiteral("Home");
    option.subControls &= ~QStyle::SC_ComboBoxArrow;
    const auto element =
            static_cast<QStyle::PrimitiveElement>(WdRc::CustomStyle::PE_RibbonComboBox);

    QImage image(120, 20, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setPen(QColor(200, 0, 0));
        style.drawPrimitive(element, &option, &painter, &combo);
    }
    EXPECT_GT(pixelsOf(image, QColor(200, 0, 0)), 10);
    EXPECT_EQ(pixelsOf(image, Qt::white), 0); // the panel covers the box

    // Another kind of option draws nothing.
    QStyleOption plain;
    plain.rect = option.rect;
    QImage untouched(120, 20, QImage::Format_ARGB32);
    untouched.fill(Qt::white);
    {
        QPainter painter(&untouched);
        style.drawPrimitive(element, &plain, &painter, &combo);
    }
    EXPECT_EQ(pixelsOf(untouched, Qt::white), 120 * 20);
}

// Installed as the application style, it is every widget's style and draws its element for them;
// the other elements come from the style beneath.
TEST(WdRcCustomStyle, ServesAsTheApplicationStyle)
{
    auto *style = new WdRc::CustomStyle;
    QApplication::setStyle(style);
    QComboBox combo;
    combo.addItem(QStringLiteral("Annotate"));
    combo.resize(120, 20);
    ASSERT_EQ(combo.style(), style);

    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.currentText = combo.currentText();
    QImage image(combo.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setPen(QColor(0, 0, 200));
        combo.style()->drawPrimitive(
                static_cast<QStyle::PrimitiveElement>(WdRc::CustomStyle::PE_RibbonComboBox),
                &option, &painter, &combo);
    }
    EXPECT_GT(pixelsOf(image, QColor(0, 0, 200)), 10);
    EXPECT_FALSE(combo.grab().isNull());
}
