// Paints the cells of the layer table and turns clicks on its flag cells into layer changes.
#pragma once

#include "PvCustomControlExport.h"

#include <QString>
#include <QStringList>
#include <QStyledItemDelegate>

namespace PvCc {

class LayerLineTypeDialog;
class LayerLineWeightDialog;
class LayerWarningDialog;

/// The delegate of the layer table's 13 columns (the texts of a layer row). A click on the On,
/// Freeze, Lock or Plot cell writes the flag to the layer of the row's name and flips the cell.
class PVCUSTOMCONTROL_EXPORT LayerDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit LayerDelegate(QObject *parent = nullptr);
    ~LayerDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

    /// The pen width of a lineweight text of the table; 25 for a text not in the list.
    int lineWeightIndexMap(const QString &text) const;

signals:
    void updateCurretnLayer(QString name);
    void layerDataChanged();

public slots:
    void commitAndCloseEditor();
    void slotLWeightChanged(int row);

private:
    /// The pen width of a lineweight text; unknown for a text not in the list.
    int penWidth(const QString &text, int unknown) const;

    QStringList trueImages;
    QStringList falseImages;
    QStringList lineWeightTexts;
    LayerLineTypeDialog *lineTypeDialog;
    LayerLineWeightDialog *lineWeightDialog;
    LayerWarningDialog *warningDialog;
    int lineWeightIndex = 0;
};

} // namespace PvCc
