#include "PvCcLayerComboBox.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

// Stand-in until the combo box lands.
namespace PvCc {

QPushButton *createLayerItemButton(const QPixmap &pixmap)
{
    auto *button = new QPushButton;
    button->setIcon(pixmap);
    return button;
}

LayerEdit::LayerEdit(QWidget *parent)
    : QLineEdit(parent),
      layerNameLabel(new QLabel(this)),
      onLabel(new QLabel(this)),
      frozenLabel(new QLabel(this)),
      lockedLabel(new QLabel(this)),
      colorLabel(new QLabel(this))
{}

LayerEdit::~LayerEdit() = default;

void LayerEdit::setLabelChange(int, LayerItemData) {}

void LayerEdit::setCurrentLayer(LayerItemData) {}

LayerItem::LayerItem(QWidget *parent)
    : QWidget(parent),
      onButton(createLayerItemButton(QPixmap())),
      freezeButton(createLayerItemButton(QPixmap())),
      lockButton(createLayerItemButton(QPixmap())),
      colorButton(createLayerItemButton(QPixmap())),
      layerNameLabel(new QLabel(this))
{
    for (QPushButton *button : {onButton, freezeButton, lockButton, colorButton})
        button->setParent(this);
}

LayerItemData LayerItem::currentLayerData() const
{
    return layerData;
}

void LayerItem::setCurrentLayer(LayerItemData data)
{
    layerData = data;
}

QString LayerItem::layerName() const
{
    return layerNameLabel->text();
}

void LayerItem::setLayerName(QString name)
{
    layerNameLabel->setText(name);
}

void LayerItem::slotLightChange() {}

void LayerItem::slotFreezeStatus() {}

void LayerItem::slotLockChange() {}

void LayerItem::slotColorChanged() {}

LayerComboBox::LayerComboBox(QWidget *parent)
    : QComboBox(parent), layerList(new QListWidget), layerEdit(new LayerEdit)
{}

LayerComboBox::~LayerComboBox()
{
    delete layerList;
    delete layerEdit;
}

int LayerComboBox::getDisplayItem()
{
    return 0;
}

void LayerComboBox::clearListWidget() {}

void LayerComboBox::slotRowChanged(int) {}

void LayerComboBox::slotLabelChange(int, PvCc::LayerItemData) {}

void LayerComboBox::slotUpdate() {}

} // namespace PvCc
