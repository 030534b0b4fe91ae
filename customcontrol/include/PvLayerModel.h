// A table model over a borrowed list of string rows.
#pragma once

#include "PvCustomControlExport.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

namespace PvCc {

/// Shows the rows of a list it does not own, one string list per row, under horizontal header
/// texts; every cell is editable and edits write into the list.
class PVCUSTOMCONTROL_EXPORT LayerModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit LayerModel(QObject *parent = nullptr);
    /// Forgets the rows without deleting them.
    ~LayerModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    /// The rows shown; not owned, null for none.
    void setModalDatas(QList<QStringList> *rows);
    void setHorizontalHeader(const QStringList &texts);
    /// Resets the views and tells the row count.
    void refrushModel();

signals:
    void updateCount(int count);

private:
    QStringList headers;
    QList<QStringList> *modalDatas = nullptr;
};

} // namespace PvCc
