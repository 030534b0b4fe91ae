// The table model over a borrowed list of string rows.

#include "PvLayerModel.h"

namespace PvCc {

LayerModel::LayerModel(QObject *parent) : QAbstractTableModel(parent) {}

LayerModel::~LayerModel()
{
    // The rows belong to whoever passed them in, so they are not deleted here.
    modalDatas = nullptr;
}

int LayerModel::rowCount(const QModelIndex &) const
{
    return modalDatas ? modalDatas->size() : 0;
}

int LayerModel::columnCount(const QModelIndex &) const
{
    // The headers set the column count, not the rows: a longer row has its extra cells hidden, and
    // a shorter one shows empty cells at its end.
    return headers.size();
}

QVariant LayerModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole || !modalDatas
        || index.row() >= modalDatas->size())
        return QVariant();
    const QStringList &row = modalDatas->at(index.row());
    if (index.column() < 0 || index.column() >= row.size())
        return QVariant();
    return row.at(index.column());
}

bool LayerModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // An edit lands only in a cell the row holds: a short row is not written past its end.
    if (!index.isValid() || role != Qt::DisplayRole || !modalDatas
        || index.row() >= modalDatas->size())
        return false;
    QStringList &row = (*modalDatas)[index.row()];
    if (index.column() < 0 || index.column() >= row.size())
        return false;
    // This writes straight into the caller's list, so the owner sees the edit without asking the
    // model.
    row[index.column()] = value.toString();
    // An empty role list tells the views that any role may have changed.
    emit dataChanged(index, index, QVector<int>());
    return true;
}

QVariant LayerModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return section >= 0 && section < headers.size() ? QVariant(headers.at(section))
                                                        : QVariant();
    // Vertical headers fall through to the base class, which numbers the rows from 1.
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags LayerModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

// Views are not told about the new list, so call refrushModel() afterwards. The list must stay
// alive while the model points to it; null empties the model.
void LayerModel::setModalDatas(QList<QStringList> *rows)
{
    modalDatas = rows;
}

void LayerModel::setHorizontalHeader(const QStringList &texts)
{
    headers = texts;
}

// Call this after the list or the headers change from outside. The reset makes views read the
// counts again and drop their selection; updateCount follows once the model is consistent.
void LayerModel::refrushModel()
{
    beginResetModel();
    endResetModel();
    emit updateCount(rowCount());
}

} // namespace PvCc
