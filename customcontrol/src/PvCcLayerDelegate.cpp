#include "PvCcLayerDelegate.h"

#include "PvCcLayerLineTypeDialog.h"
#include "PvCcLayerWarningDialog.h"
#include "PvCcLineWeightDialog.h"

// Stand-in until the delegate lands.
namespace PvCc {

LayerDelegate::LayerDelegate(QObject *parent)
    : QStyledItemDelegate(parent),
      lineTypeDialog(new LayerLineTypeDialog),
      lineWeightDialog(new LayerLineWeightDialog),
      warningDialog(new LayerWarningDialog)
{}

LayerDelegate::~LayerDelegate()
{
    delete lineTypeDialog;
    delete lineWeightDialog;
    delete warningDialog;
}

void LayerDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const
{
    QStyledItemDelegate::paint(painter, option, index);
}

QWidget *LayerDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                     const QModelIndex &index) const
{
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void LayerDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    QStyledItemDelegate::setEditorData(editor, index);
}

void LayerDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                 const QModelIndex &index) const
{
    QStyledItemDelegate::setModelData(editor, model, index);
}

bool LayerDelegate::editorEvent(QEvent *, QAbstractItemModel *, const QStyleOptionViewItem &,
                                const QModelIndex &)
{
    return false;
}

int LayerDelegate::lineWeightIndexMap(const QString &) const
{
    return 25;
}

void LayerDelegate::commitAndCloseEditor() {}

void LayerDelegate::slotLWeightChanged(int row)
{
    lineWeightIndex = row;
}

} // namespace PvCc
