#include "PvCcLayerTableWidget.h"

#include <QStandardItemModel>

// Stand-in until the table lands.
namespace PvCc {

QStringList headerList;

FrozenTableWidget::FrozenTableWidget(QWidget *parent) : QTableView(parent) {}

void FrozenTableWidget::mousePressEvent(QMouseEvent *event)
{
    QTableView::mousePressEvent(event);
}

LayerAction::LayerAction(const QString &text, QObject *parent) : QAction(text, parent) {}

void LayerAction::actionProcess(bool) {}

LayerTableWidget::LayerTableWidget(QWidget *parent)
    : QTableView(parent), itemModel(new QStandardItemModel)
{
    setModel(itemModel);
}

LayerTableWidget::~LayerTableWidget()
{
    delete itemModel;
}

void LayerTableWidget::InitLayerModel() {}

void LayerTableWidget::insertRowData(int) {}

void LayerTableWidget::creatActions() {}

void LayerTableWidget::writeSettings() {}

void LayerTableWidget::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    QTableView::scrollTo(index, hint);
}

void LayerTableWidget::slotLayerChanged()
{
    emit updateLayerCombo();
}

void LayerTableWidget::show_contextMenu(const QPoint &) {}

void LayerTableWidget::slotSearchLayer(const QString &) {}

void LayerTableWidget::addLayer() {}

void LayerTableWidget::remove() {}

void LayerTableWidget::setCurrentLayer() {}

void LayerTableWidget::updateSectionWidth(int, int, int) {}

void LayerTableWidget::updateSectionHeight(int, int, int) {}

void LayerTableWidget::slotSortIndexChanged(int, Qt::SortOrder) {}

void LayerTableWidget::layerColumnVisiable(int, bool) {}

void LayerTableWidget::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
}

QModelIndex LayerTableWidget::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    return QTableView::moveCursor(cursorAction, modifiers);
}

void LayerTableWidget::InitFreezeView() {}

void LayerTableWidget::updateLayerTreeGeometry() {}

} // namespace PvCc
