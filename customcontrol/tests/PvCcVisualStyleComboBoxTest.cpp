/*
 * Checks the visual style combo box against a table of captions and preview pictures, from the
 * closed field through the open popup to the picture files themselves. Captions and rows are read
 * through the combo's own accessors, while the inner list and the settings button are found by
 * object name, so renaming those children breaks the lookups. The popup test has to show the combo
 * first, because visibility in Qt depends on the parents being shown. The last test loads the
 * pictures straight from the resources and judges their pixels.
 */
#include "PvCcVisualStyleComboBox.h"

#include <QAbstractItemView>
#include <QImage>
#include <QListView>
#include <QPushButton>
#include <QVector>

#include <gtest/gtest.h>

namespace {

struct StyleEntry
{
    const char *caption;
    const char *picture;
};

// The position is the row number, and captions are compared letter by letter, so an entry changes
// only together with the widget's own text.
const StyleEntry kVisualStyles[] = {
        {"2D wireframe", ":/2d_LineFrame.bmp"},
        {"3D wireframe", ":/3d_LineFrame.bmp"},
        {"Hidden", ":/3d_Hide.bmp"},
        {"Flat", ":/Flat.bmp"},
        {"Gouraud", ":/Grouraud.bmp"},
        {"Flat+Egdes", ":/Flat+Edges.bmp"},
        {"Gouraud+Egdes", ":/Gouraud+Edge.bmp"},
};

// Searches all descendants; null when no list widget carries this name.
QListWidget *styleList(const PvCc::VisualStyleComboBox &combo)
{
    return combo.findChild<QListWidget *>(QStringLiteral("customListView"));
}

TEST(PvCcVisualStyleComboBox, ShowsTheSevenStylesAsPreviewsAndStartsOnTwoDWireframe)
{
    PvCc::VisualStyleComboBox combo;
    EXPECT_EQ(combo.size(), QSize(150, 20));
    EXPECT_EQ(combo.baseEdit()->currentCaption(), QStringLiteral("2D wireframe"));
    EXPECT_EQ(combo.currentRow(), 0);
    // In icon view the field shows the row's picture at 16 x 16, its background masked out.
    const QImage shown = combo.baseEdit()->currentIcon().toImage();
    ASSERT_EQ(shown.size(), QSize(16, 16));
    // The corner pixel belongs to the background, so alpha 0 there shows that the mask was
    // applied.
    EXPECT_EQ(shown.pixelColor(0, 0).alpha(), 0);

    const QListWidget *list = styleList(combo);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->viewMode(), QListView::IconMode);
    EXPECT_EQ(list->iconSize(), QSize(50, 50));
    ASSERT_EQ(list->count(), 7);
    for (int row = 0; row < 7; ++row) {
        SCOPED_TRACE(row);
        const QListWidgetItem *item = combo.item(row);
        EXPECT_EQ(item->text(), QString::fromLatin1(kVisualStyles[row].caption));
        EXPECT_EQ(item->sizeHint(), QSize(80, 80));
        EXPECT_EQ(item->icon().availableSizes(), QList<QSize>{QSize(50, 50)});
    }
}

TEST(PvCcVisualStyleComboBox, PopupIs280By240WithoutASettingsButton)
{
    PvCc::VisualStyleComboBox combo;
    combo.show();
    combo.showPopup();
    ASSERT_TRUE(combo.view()->isVisible());
    EXPECT_EQ(combo.view()->width(), 280);
    // The popup's height is carried by the size hint of model row 0, so it is read from there and
    // not from the view.
    EXPECT_EQ(combo.view()->model()->index(0, 0).data(Qt::SizeHintRole).toSize().height(), 240);
    EXPECT_EQ(combo.panel()->height(), 240);
    const auto *button = combo.findChild<QPushButton *>(QStringLiteral("customSettingBtn"));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isVisible());
    // isVisible is also false under a hidden parent; isHidden shows that the button itself is
    // hidden while the popup is open.
    EXPECT_TRUE(button->isHidden());
    combo.hidePopup();
}

TEST(PvCcVisualStyleComboBox, AChoiceShowsItsCaptionAndKeepsTheSize)
{
    PvCc::VisualStyleComboBox combo;
    combo.show();
    // The combo starts on row 0, so 6, 4, 0 makes each step a real change and ends with a return
    // to the start.
    for (int row : {6, 4, 0}) {
        SCOPED_TRACE(row);
        combo.setCurrentIndex(row);
        EXPECT_EQ(combo.baseEdit()->currentCaption(),
                  QString::fromLatin1(kVisualStyles[row].caption));
        EXPECT_EQ(combo.currentRow(), row);
        EXPECT_EQ(combo.size(), QSize(150, 20));
    }
}

// The seven previews are 50 x 50 on a magenta background that masks out, each with a figure of
// its own that fills a fair part of it.
TEST(PvCcVisualStyleComboBox, PreviewPicturesDifferAndHaveAMagentaBackground)
{
    PvCc::VisualStyleComboBox combo; // keeps the library and its bundle linked
    QVector<QImage> seen;
    for (const StyleEntry &style : kVisualStyles) {
        SCOPED_TRACE(style.picture);
        // One common format for all pictures, since QImages of different formats never compare
        // equal and the duplicate check would miss them.
        const QImage image =
                QImage(QString::fromLatin1(style.picture)).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(50, 50));
        EXPECT_EQ(image.pixelColor(0, 0), QColor(255, 0, 255));
        int figure = 0;
        // Each pixel that is not magenta adds 1; of the 2500 pixels at least 250 must belong to
        // the figure.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                figure += image.pixelColor(x, y) != QColor(255, 0, 255);
        EXPECT_GE(figure, 50 * 50 / 10);
        // Asked before the append, or the picture would find itself.
        EXPECT_FALSE(seen.contains(image));
        seen.append(image);
    }
}

} // namespace
