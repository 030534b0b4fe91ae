#include "PvCcLayerManager.h"

#include "PvCcLayerTableWidget.h"

#include <QLabel>
#include <QPushButton>

// Stand-in until the panel lands.
namespace PvCc {

SearchLayerEdit::SearchLayerEdit(QWidget *parent)
    : QLineEdit(parent), searchButton(new QPushButton(this))
{}

SearchLayerEdit::~SearchLayerEdit() = default;

void SearchLayerEdit::slotSearchButton() {}

void SearchLayerEdit::slotLoseFocus() {}

void SearchLayerEdit::slotTextChanged(const QString &) {}

void SearchLayerEdit::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
}

LayerManager::LayerManager(QWidget *parent) : QWidget(parent) {}

LayerManager::~LayerManager() = default;

QSize LayerManager::sizeHint() const
{
    return QSize(300, 500);
}

QPixmap LayerManager::drawIcon(LayerIcons, QSize size)
{
    return QPixmap(size);
}

void LayerManager::slotLayerChanged()
{
    emit layerManagerChanged();
}

void LayerManager::slotNewLayer() {}

void LayerManager::slotDeleteLayer() {}

void LayerManager::slotCurrentLayer() {}

void LayerManager::slotUpdateLineEdit(QString) {}

void LayerManager::slotUpLayerModel() {}

void LayerManager::loadPixmap() {}

} // namespace PvCc
