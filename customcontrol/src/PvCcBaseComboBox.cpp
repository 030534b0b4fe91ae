#include "PvCcBaseComboBox.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace PvCc {

namespace {

// Gives the item a height and keeps its width, -1 when its size hint holds no size. The hint is
// stored as it is: QListWidgetItem::setSizeHint drops a size whose width is -1, and the row would
// lose its height.
void setSizeHintOf(QListWidgetItem *item, int height)
{
    const QSize hint = item->sizeHint();
    item->setData(Qt::SizeHintRole, QSize(hint.isValid() ? hint.width() : -1, height));
}

} // namespace

BaseEdit::BaseEdit(QWidget *parent)
    : QLineEdit(parent), iconLabel(new QLabel(this)), captionLabel(new QLabel(this))
{
    auto *layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(iconLabel);
    layout->addWidget(captionLabel);
    layout->addStretch();
    setLayout(layout);
    setReadOnly(true);
}

BaseEdit::~BaseEdit()
{
    delete iconLabel;
    delete captionLabel;
}

void BaseEdit::hideIcon()
{
    iconLabel->hide();
}

void BaseEdit::setCurrentIcon(const QPixmap &pixmap)
{
    iconLabel->setPixmap(pixmap);
}

void BaseEdit::setCurrentText(const QString &text)
{
    captionLabel->setText(text.simplified());
}

QPixmap BaseEdit::currentIcon() const
{
    return iconLabel->pixmap(Qt::ReturnByValue);
}

QString BaseEdit::currentCaption() const
{
    return captionLabel->text();
}

bool BaseEdit::isIconShown() const
{
    return !iconLabel->isHidden();
}

ListWidget::ListWidget(QWidget *parent) : QListWidget(parent) {}

void ListWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        pressed = true;
    QListWidget::mousePressEvent(event);
}

void ListWidget::mouseReleaseEvent(QMouseEvent * /*event*/)
{
    // The list's own release handling is skipped: the pick is reported here, and only for a
    // left press that started inside the list.
    if (!pressed)
        return;
    pressed = false;
    emit showItem(currentRow());
}

ListView::ListView(QWidget *parent)
    : QWidget(parent), rowList(new ListWidget(this)), settingButton(new QPushButton(this))
{
    rowList->setObjectName(QStringLiteral("customListView"));
    settingButton->setObjectName(QStringLiteral("customSettingBtn"));
    settingButton->setFixedHeight(25);
    settingButton->setFocusPolicy(Qt::NoFocus);
    rowList->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    auto *layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(rowList);
    layout->addWidget(settingButton);
    setLayout(layout);
    connect(rowList, &ListWidget::showItem, this, &ListView::slotRowChanged);
    connect(settingButton, &QPushButton::clicked, this, &ListView::slotButtonPress);
}

ListView::~ListView()
{
    delete rowList;
    delete settingButton;
}

void ListView::slotRowChanged(int row)
{
    const QListWidgetItem *rowItem = rowList->item(row);
    if (!rowItem)
        return;
    const QIcon icon = qvariant_cast<QIcon>(rowItem->data(Qt::DecorationRole));
    const QSize size =
            rowList->viewMode() == QListView::IconMode ? QSize(16, 16) : rowList->iconSize();
    const QPixmap pixmap = icon.pixmap(size, QIcon::Normal, QIcon::Off);
    emit currentItemChanged(pixmap, rowItem->text());
}

void ListView::slotButtonPress()
{
    // Without this the button would stay drawn as hovered after the drop-down closes.
    settingButton->setAttribute(Qt::WA_MouseTracking, true);
    settingButton->setAttribute(Qt::WA_UnderMouse, false);
    emit triggerDialog();
}

void ListView::addItem(const QPixmap &pixmap, const QString &text)
{
    auto *rowItem = new QListWidgetItem(QIcon(pixmap), text);
    rowList->addItem(rowItem);
    if (rowList->viewMode() == QListView::ListMode) {
        setSizeHintOf(rowItem, m_itemHeight);
        return;
    }
    if (pixmap.height() >= 21)
        rowItem->setSizeHint(QSize(80, 80));
    rowList->setResizeMode(QListView::Adjust);
    rowList->setTextElideMode(Qt::ElideRight);
    rowList->setGridSize(QSize(80, 80));
    rowList->setIconSize(QSize(50, 50));
}

void ListView::setCurrentRow(int row)
{
    rowList->setCurrentRow(row);
    slotRowChanged(row);
}

int ListView::viewMode() const
{
    return rowList->viewMode();
}

void ListView::setViewMode(int mode)
{
    rowList->setViewMode(mode == QListView::IconMode ? QListView::IconMode : QListView::ListMode);
}

void ListView::setItemIconSize(const QSize &size)
{
    rowList->setIconSize(size);
}

void ListView::setItemHeight(int height)
{
    m_itemHeight = height;
}

int ListView::itemHeight() const
{
    return m_itemHeight;
}

void ListView::setButtonText(const QString &text)
{
    settingButton->setText(text);
}

void ListView::hideSettingBtn()
{
    settingButton->hide();
}

QListWidgetItem *ListView::currentItem() const
{
    return rowList->currentItem();
}

int ListView::currentRow() const
{
    return rowList->currentRow();
}

QListWidgetItem *ListView::item(int row) const
{
    return rowList->item(row);
}

BaseComboBox::BaseComboBox(QWidget *parent)
    : QComboBox(parent), listView(new ListView), edit(new BaseEdit), popupView(nullptr)
{
    setLineEdit(edit);
    listView->setItemHeight(20);
    popupView = new QListWidget(this);
    setModel(popupView->model());
    setView(popupView);
    auto *panelRow = new QListWidgetItem(popupView);
    popupView->setItemWidget(panelRow, listView);
    connect(listView, &ListView::currentItemChanged, this, &BaseComboBox::showCurrentItem);
    connect(listView, &ListView::triggerDialog, this, &BaseComboBox::openDialog);
}

BaseComboBox::~BaseComboBox()
{
    delete listView;
    delete popupView;
    delete edit;
}

void BaseComboBox::showPopup()
{
    QComboBox::showPopup();
    emit addMoreItem();
}

void BaseComboBox::openDialog() {}

void BaseComboBox::showCurrentItem(const QPixmap &pixmap, const QString &text)
{
    edit->setCurrentIcon(pixmap);
    edit->setCurrentText(text);
    hidePopup();
}

void BaseComboBox::setCurrentIndex(int row)
{
    listView->setCurrentRow(row);
}

void BaseComboBox::addItem(const QPixmap &pixmap, const QString &text)
{
    listView->addItem(pixmap, text);
}

QListWidgetItem *BaseComboBox::item(int row) const
{
    return listView->item(row);
}

int BaseComboBox::currentRow() const
{
    return listView->currentRow();
}

void BaseComboBox::setButtonText(const QString &text)
{
    listView->setButtonText(text);
}

void BaseComboBox::setItemIconSize(const QSize &size)
{
    listView->setItemIconSize(size);
}

void BaseComboBox::setViewMode(int mode)
{
    listView->setViewMode(mode);
}

void BaseComboBox::hideShowIcon()
{
    edit->hideIcon();
}

void BaseComboBox::hideSettingBtn()
{
    listView->hideSettingBtn();
}

void BaseComboBox::setListWidgetHeight(int height)
{
    QListWidgetItem *panelRow = popupView->item(0);
    if (!panelRow)
        return;
    setSizeHintOf(panelRow, height);
}

} // namespace PvCc
