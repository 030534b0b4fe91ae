/*
 * Presents the drawing's layers as a drop-down whose rows are widgets with buttons for the layer
 * flags. slotUpdate refills the rows from PvLayerUtility and installs a LayerEdit, which shows the
 * current layer in the closed box. A click on a flag button writes to the drawing through
 * switchState, whose statusChanged signal leads to slotLabelChange, where the closed box follows
 * if the row is the current layer's. Rows are matched to layers by name, and the numbers 0 to 4
 * for on, frozen, locked, colour and name are shared by the signal and the labels.
 */
#include "PvCcLayerComboBox.h"

#include "PvCcPictures.h"
#include "PvCcSamplePix.h"
#include "TavoDisplayState.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpacerItem>

#include <memory>

namespace {

// Changes the icon alone; the button keeps the size that createLayerItemButton took from its first
// picture.
void showLayerButtonPixmap(QPushButton *button, const QPixmap &pixmap)
{
    button->setIcon(QIcon(pixmap));
}

constexpr int kLayerRowHeight = 25;
// Names from this length on are cut to make room for the ellipsis.
constexpr int kLayerNameCutLength = 11;
// A name of 10 characters stays whole, while one of 11 shows its first 9 followed by "...".
constexpr int kLayerNameKeptLength = 9;

} // namespace

namespace PvCc {

LayerStatePixmaps::LayerStatePixmaps()
    : on(maskedPixmap(QStringLiteral(":/core_ccvon.bmp"))),
      off(maskedPixmap(QStringLiteral(":/core_ccvoff.bmp"))),
      thawed(maskedPixmap(QStringLiteral(":/core_ccthw.bmp"))),
      frozen(maskedPixmap(QStringLiteral(":/core_ccfrz.bmp"))),
      unlocked(maskedPixmap(QStringLiteral(":/core_cculk.bmp"))),
      locked(maskedPixmap(QStringLiteral(":/core_cclk.bmp")))
{}

// The button comes without a parent, so the caller has to give it one. All of these buttons carry
// the same object name, which therefore cannot tell them apart.
QPushButton *createLayerItemButton(const QPixmap &pixmap)
{
    auto *button = new QPushButton;
    button->setIcon(QIcon(pixmap));
    button->setFixedSize(pixmap.size());
    button->setIconSize(pixmap.size());
    button->setObjectName(QStringLiteral("layerItemBtn"));
    return button;
}

LayerEdit::LayerEdit(QWidget *parent)
    : QLineEdit(parent),
      layerNameLabel(new QLabel(this)),
      onLabel(new QLabel(this)),
      frozenLabel(new QLabel(this)),
      lockedLabel(new QLabel(this)),
      colorLabel(new QLabel(this))
{
    // The labels lie on top of the line edit and stand for its text. The stretch at the end keeps
    // them together on the left.
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    layout->addWidget(onLabel);
    layout->addWidget(frozenLabel);
    layout->addWidget(lockedLabel);
    layout->addWidget(colorLabel);
    layout->addWidget(layerNameLabel);
    layout->addStretch();
}

LayerEdit::~LayerEdit()
{
    // A deleted child leaves its parent's list, so QWidget does not delete these labels a second
    // time.
    delete layerNameLabel;
    delete onLabel;
    delete frozenLabel;
    delete lockedLabel;
    delete colorLabel;
}

// Refreshes one label from the data; the index is the one LayerItem::statusChanged carries. An
// index outside 0 to 4 changes nothing.
void LayerEdit::setLabelChange(int index, LayerItemData data)
{
    switch (index) {
    case 0:
        onLabel->setPixmap(data.isOn ? pictures.on : pictures.off);
        break;
    case 1:
        frozenLabel->setPixmap(data.isFrozen ? pictures.frozen : pictures.thawed);
        break;
    case 2:
        lockedLabel->setPixmap(data.isLocked ? pictures.locked : pictures.unlocked);
        break;
    case 3:
        colorLabel->setPixmap(creatColorPix(data.color));
        break;
    case 4:
        layerNameLabel->setText(data.name);
        break;
    default:
        break;
    }
}

void LayerEdit::setCurrentLayer(LayerItemData data)
{
    // The upper bound has to follow the cases of setLabelChange, or a new label would stay empty
    // until its own change arrives.
    for (int index = 0; index <= 4; ++index)
        setLabelChange(index, data);
}

LayerItem::LayerItem(QWidget *parent) : QWidget(parent)
{
    // Placeholder values until setCurrentLayer brings a real layer; the pictures given to the
    // buttons below agree with them.
    layerData.isOn = true;
    layerData.isLocked = false;
    layerData.isFrozen = false;
    layerData.color = Qt::white;
    layerData.name = QStringLiteral("layer0");

    onButton = createLayerItemButton(pictures.on);
    freezeButton = createLayerItemButton(pictures.thawed);
    lockButton = createLayerItemButton(pictures.unlocked);
    colorButton = createLayerItemButton(creatColorPix(Qt::white));
    layerNameLabel = new QLabel(this);
    for (QPushButton *button : {onButton, freezeButton, lockButton, colorButton})
        button->setParent(this);

    connect(onButton, &QPushButton::clicked, this, &LayerItem::slotLightChange);
    connect(freezeButton, &QPushButton::clicked, this, &LayerItem::slotFreezeStatus);
    connect(lockButton, &QPushButton::clicked, this, &LayerItem::slotLockChange);
    connect(colorButton, &QPushButton::clicked, this, &LayerItem::slotColorChanged);

    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(3);
    layout->setContentsMargins(3, 0, 0, 0);
    layout->addWidget(onButton);
    layout->addWidget(freezeButton);
    layout->addWidget(lockButton);
    layout->addWidget(colorButton);
    layout->addWidget(layerNameLabel);
    layout->addSpacerItem(new QSpacerItem(10, 0, QSizePolicy::Minimum, QSizePolicy::Minimum));
}

LayerItemData LayerItem::currentLayerData() const
{
    return layerData;
}

// Takes over the whole record and shows it. Nothing is written to the drawing and statusChanged is
// not emitted, so slotUpdate can fill rows without setting off slotLabelChange.
void LayerItem::setCurrentLayer(LayerItemData data)
{
    layerData = data;
    showLayerButtonPixmap(onButton, layerData.isOn ? pictures.on : pictures.off);
    showLayerButtonPixmap(lockButton, layerData.isLocked ? pictures.locked : pictures.unlocked);
    showLayerButtonPixmap(freezeButton, layerData.isFrozen ? pictures.frozen : pictures.thawed);
    showLayerButtonPixmap(colorButton, creatColorPix(layerData.color));
    layerNameLabel->setText(layerData.name);
    repaint();
}

QString LayerItem::layerName() const
{
    // Returns the text on show, which setLayerName may have shortened. Searches for a layer use
    // the name in currentLayerData instead.
    return layerNameLabel->text();
}

void LayerItem::setLayerName(QString name)
{
    if (name.size() >= kLayerNameCutLength)
        name = name.left(kLayerNameKeptLength) + QStringLiteral("...");
    // Only the label changes; layerData keeps its own name, which switchState needs to find the
    // layer in the drawing.
    layerNameLabel->setText(name);
}

// Flips one flag for the three slots below. The flag is a reference into layerData and write is
// the PvLayerUtility setter to call, so a successful flip is already part of the data that
// statusChanged sends.
void LayerItem::switchState(int index, bool &flag, QPushButton *button, const QPixmap &setPixmap,
                            const QPixmap &clearPixmap,
                            bool (PvLayerUtility::*write)(const QString &, bool))
{
    // The row follows the drawing: a layer gone since the last refill, or a record that refuses
    // the value (the current layer does not freeze), keeps its flag and its bitmap.
    PvLayerUtility utility;
    if ((utility.*write)(layerData.name, !flag)) {
        flag = !flag;
        showLayerButtonPixmap(button, flag ? setPixmap : clearPixmap);
    }
    // Also emitted after a refused write, then with the unchanged data.
    emit statusChanged(index, layerData);
}

void LayerItem::slotLightChange()
{
    // The setter is given the wanted on state, despite its name: a layer that is on passes false.
    switchState(0, layerData.isOn, onButton, pictures.on, pictures.off,
                &PvLayerUtility::setLayerOff);
}

void LayerItem::slotFreezeStatus()
{
    switchState(1, layerData.isFrozen, freezeButton, pictures.frozen, pictures.thawed,
                &PvLayerUtility::setLayerFrozen);
}

void LayerItem::slotLockChange()
{
    switchState(2, layerData.isLocked, lockButton, pictures.locked, pictures.unlocked,
                &PvLayerUtility::setLayerLock);
}

void LayerItem::slotColorChanged() {}

LayerComboBox::LayerComboBox(QWidget *parent)
    : QComboBox(parent), layerList(new QListWidget), layerEdit(new LayerEdit)
{
    setFixedSize(150, 20);
    // A QListWidget keeps its own model, so the combo box has to adopt that model before the list
    // can serve as its view.
    setModel(layerList->model());
    setView(layerList);
    connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &LayerComboBox::slotRowChanged);
    view()->setMouseTracking(false);
}

LayerComboBox::~LayerComboBox()
{
    if (layerList) {
        // The row widgets are found through the list, so they have to go before it.
        clearListWidget();
        delete layerList;
    }
    // The edit has no parent until slotUpdate installs it, so a box that was never filled has to
    // delete it here.
    delete layerEdit;
}

// Finds the row of the drawing's current layer by name. Without a current layer, or at a row
// without a LayerItem, the answer is 0. If no name matches it is the row count, for example 3 for
// rows 0 to 2, a row that does not exist; slotLabelChange checks for this.
int LayerComboBox::getDisplayItem()
{
    PvLayerUtility utility;
    LayerItemData current;
    if (!utility.getCurrentLayer(current) || !layerList)
        return 0;
    const int count = layerList->count();
    for (int row = 0; row < count; ++row) {
        auto *item = qobject_cast<LayerItem *>(layerList->itemWidget(layerList->item(row)));
        if (!item)
            return 0;
        if (item->currentLayerData().name == current.name)
            return row;
    }
    return count;
}

void LayerComboBox::clearListWidget()
{
    if (!layerList)
        return;
    // The widgets go first, since clear() removes the rows through which they are looked up.
    for (int row = 0; row < layerList->count(); ++row)
        delete layerList->itemWidget(layerList->item(row));
    layerList->clear();
}

// The row number is not used: the closed box shows the drawing's current layer, whichever row the
// signal names.
void LayerComboBox::slotRowChanged(int)
{
    PvLayerUtility utility;
    LayerItemData current;
    if (layerEdit && utility.getCurrentLayer(current))
        layerEdit->setCurrentLayer(current);
}

void LayerComboBox::slotLabelChange(int index, PvCc::LayerItemData data)
{
    if (!layerList)
        return;
    // This is the current layer's row, not the clicked one. If it has no widget, the slot ends
    // without a signal.
    QListWidgetItem *row = layerList->item(getDisplayItem());
    auto *item = row ? qobject_cast<LayerItem *>(layerList->itemWidget(row)) : nullptr;
    if (!item)
        return;
    // A click on another layer's row leaves the closed box alone but is still reported below.
    if (layerEdit && item->currentLayerData().name == data.name)
        layerEdit->setLabelChange(index, data);
    pvSetLayerTableChanges();
    emit layerComboBoxChanged();
}

void LayerComboBox::slotUpdate()
{
    if (!layerList)
        return;
    clearListWidget();
    PvLayerUtility utility;
    // The list returned is owned here and freed on every way out. If it is null or empty, the rows
    // stay cleared.
    const std::unique_ptr<QList<LayerItemData>> layers(utility.getAllLayer());
    if (!layers || layers->isEmpty())
        return;

    for (const LayerItemData &layer : *layers) {
        auto *item = new LayerItem(layerList);
        item->setCurrentLayer(layer);
        connect(item, &LayerItem::statusChanged, this, &LayerComboBox::slotLabelChange);
        // The row has no text of its own; the LayerItem set on it draws everything.
        auto *row = new QListWidgetItem;
        // A hint without a width is no hint to Qt: the row takes the layer item's width.
        row->setSizeHint(QSize(item->width(), kLayerRowHeight));
        // The row has to be in the list before a widget can be set on it.
        layerList->addItem(row);
        layerList->setItemWidget(row, item);
    }
    layerList->setCurrentRow(getDisplayItem());
    // Selecting a row in the list need not change the combo box's index, so the closed box is
    // refreshed directly.
    slotRowChanged(currentIndex());

    if (layerEdit)
        setLineEdit(layerEdit);
    view()->setMouseTracking(false);
}

} // namespace PvCc
