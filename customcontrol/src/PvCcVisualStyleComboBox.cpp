/*
 * Fills a combo box with the visual styles as captioned pictures, in table order, so an item's
 * index is its position in the table. It has no dialog behind it, and the settings button is
 * hidden.
 */
#include "PvCcVisualStyleComboBox.h"

#include "PvCcPictures.h"

#include <QAbstractItemView>
#include <QListView>

namespace PvCc {

namespace {

struct VisualStyle
{
    const char *caption;
    const char *picture;
};

// The captions are the styles' fixed names, spelling included.
const VisualStyle kStyles[] = {
        {"2D wireframe", ":/2d_LineFrame.bmp"},
        {"3D wireframe", ":/3d_LineFrame.bmp"},
        {"Hidden", ":/3d_Hide.bmp"},
        {"Flat", ":/Flat.bmp"},
        {"Gouraud", ":/Grouraud.bmp"},
        {"Flat+Egdes", ":/Flat+Edges.bmp"},
        {"Gouraud+Egdes", ":/Gouraud+Edge.bmp"},
};

} // namespace

VisualStyleComboBox::VisualStyleComboBox(QWidget *parent) : BaseComboBox(parent)
{
    setFixedSize(150, 20);
    // The drop-down is wider than the 150-pixel box, which gives the 50-pixel pictures room to sit
    // side by side.
    view()->setFixedWidth(280);
    setItemIconSize(QSize(50, 50));
    setViewMode(QListView::IconMode);
    // A picture that does not load comes back as a null pixmap; its style is still added, so the
    // indices do not shift.
    for (const VisualStyle &style : kStyles)
        addItem(maskedPixmap(QString::fromLatin1(style.picture)),
                QString::fromLatin1(style.caption));
    hideSettingBtn();
    setListWidgetHeight(240);
    setCurrentIndex(0);
}

VisualStyleComboBox::~VisualStyleComboBox() = default;

} // namespace PvCc
