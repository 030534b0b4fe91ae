// The table of the layer manager panel: one row per layer of the current drawing, with its
// status and name columns held in place while the others scroll sideways.
#pragma once

#include "PvCustomControlExport.h"

#include <QAction>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTableView>

class QMenu;
class QStandardItemModel;

namespace PvCc {

class LayerDelegate;

/// The header texts of the layer table's 13 columns, filled by the first table built; they also
/// name the column menu's entries and their settings groups.
extern PVCUSTOMCONTROL_EXPORT QStringList headerList;

/// The view of columns 0 and 1 that lies over the left edge of the layer table.
class PVCUSTOMCONTROL_EXPORT FrozenTableWidget : public QTableView
{
    Q_OBJECT

public:
    explicit FrozenTableWidget(QWidget *parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

/// One checkable entry of the column menu, named by its column's header text.
class PVCUSTOMCONTROL_EXPORT LayerAction : public QAction
{
    Q_OBJECT

public:
    LayerAction(const QString &text, QObject *parent);

signals:
    void layerTriggered(int column, bool checked);

public slots:
    void actionProcess(bool checked);
};

/// Adding, removing and marking rows act on the table only; only the delegate's flag clicks
/// change the drawing.
class PVCUSTOMCONTROL_EXPORT LayerTableWidget : public QTableView
{
    Q_OBJECT

public:
    explicit LayerTableWidget(QWidget *parent = nullptr);
    /// Saves the column choices.
    ~LayerTableWidget() override;

    /// Reloads the rows from the current drawing.
    void InitLayerModel();
    /// Inserts one row at row holding the texts of the row buffer.
    void insertRowData(int row);
    /// Builds the column menu from the stored choices.
    void creatActions();
    /// Stores the column menu's choices; nothing when it was never built.
    void writeSettings();

    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

signals:
    void updateCurretnLayer(QString name);
    void updateLayerCombo();

public slots:
    void slotLayerChanged();
    void show_contextMenu(const QPoint &point);
    void slotSearchLayer(const QString &pattern);
    void addLayer();
    void remove();
    void setCurrentLayer();
    void updateSectionWidth(int logicalIndex, int oldSize, int newSize);
    void updateSectionHeight(int logicalIndex, int oldSize, int newSize);
    void slotSortIndexChanged(int column, Qt::SortOrder order);
    void layerColumnVisiable(int column, bool visible);

protected:
    void resizeEvent(QResizeEvent *event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;

private:
    void InitFreezeView();
    void updateLayerTreeGeometry();
    /// Widens the name column to its widest name, up to a limit; it never narrows it.
    void fitNameColumn();
    /// The rows of the selected cells, each once, in the order of the selection walked from its
    /// last cell to its first.
    QList<int> selectedRowsLastFirst() const;

    QMenu *contextMenu = nullptr;
    FrozenTableWidget *frozenTableView = nullptr;
    QStandardItemModel *itemModel = nullptr;
    QStringList rowData;
    QList<int> layerNumbers;
    /// Rows inserted since the last load; numbers each row in its insertion order.
    int insertedRows = 0;
    /// Made without parent and shared with the frozen view; deleted with the table.
    LayerDelegate *layerDelegate = nullptr;
};

} // namespace PvCc
