#include "PvCcLayerTableWidget.h"

#include "PvCcLayerDelegate.h"
#include "PvLayerUtility.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QStyle>

#include <algorithm>

namespace PvCc {

QStringList headerList;

namespace {

const int kStatusColumn = 0;
const int kNameColumn = 1;
const int kViewportFreezeColumn = 11;

// The name column's narrowest width, and its widest when it widens to fit the names: beside it
// the On, Freeze and Lock columns of a panel of its first width (300) still show.
const int kNameColumnWidth = 60;
const int kNameColumnFitLimit = 200;

const QLatin1String kCurrentImage(":/IDB_LSTATE_CURRENT.png");

// The order in which a row was inserted, kept on its status cell.
const int kInsertionOrderRole = Qt::UserRole + 1;

// The number of a name "Layer<digits>" (prefix in any letter case, no leading zero), or -1.
int layerNumber(const QString &name)
{
    if (name.size() < 6 || !name.startsWith(QLatin1String("Layer"), Qt::CaseInsensitive))
        return -1;
    const QString rest = name.mid(5);
    if (rest.at(0) == QLatin1Char('0'))
        return -1;
    // Only ASCII digits count: QChar::isDigit also takes the digits of other scripts.
    for (const QChar c : rest) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    }
    bool ok = false;
    const int value = rest.toInt(&ok);
    return ok ? value : -1;
}

// Whether a name matches a search pattern, both lower-cased. A pattern without a star matches
// the names that start with it; otherwise a star stands for any run of characters and the
// texts between the stars must appear in that order, the first at the start and the last at
// the end of the name.
bool nameMatches(const QString &name, const QString &pattern)
{
    if (pattern.isEmpty())
        return true;
    if (!pattern.contains(QLatin1Char('*')))
        return name.startsWith(pattern);
    const QStringList parts = pattern.split(QLatin1Char('*'));
    const QString &first = parts.first();
    const QString &last = parts.last();
    if (!name.startsWith(first) || !name.endsWith(last))
        return false;
    int from = first.size();
    const int end = name.size() - last.size();
    // The prefix and the suffix must not share characters: "a*a" does not match "a".
    if (end < from)
        return false;
    for (int i = 1; i + 1 < parts.size(); ++i) {
        const QString &part = parts.at(i);
        if (part.isEmpty())
            continue;
        const int at = name.indexOf(part, from);
        if (at < 0 || at + part.size() > end)
            return false;
        from = at + part.size();
    }
    return true;
}

} // namespace

FrozenTableWidget::FrozenTableWidget(QWidget *parent) : QTableView(parent) {}

void FrozenTableWidget::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::OtherFocusReason);
    QTableView::mousePressEvent(event);
}

LayerTableWidget::LayerTableWidget(QWidget *parent)
    : QTableView(parent), itemModel(new QStandardItemModel)
{
    setModel(itemModel);

    if (headerList.isEmpty()) {
        headerList << QString() << QStringLiteral("Name") << QStringLiteral("On")
                   << QStringLiteral("Freeze") << QStringLiteral("Lock") << QStringLiteral("Color")
                   << QStringLiteral("Linetype") << QStringLiteral("Lineweight")
                   << QStringLiteral("Plot Style") << QStringLiteral("Plot")
                   << QStringLiteral("New Viewport Freeze") << QStringLiteral("VP Freeze")
                   << QStringLiteral("Description");
    }
    rowData << QStringLiteral("true") << QStringLiteral("0") << QStringLiteral("true")
            << QStringLiteral("true") << QStringLiteral("true") << QStringLiteral("ll*white")
            << QStringLiteral("Continuous") << QStringLiteral("Default")
            << QStringLiteral("Color-7") << QStringLiteral("true") << QStringLiteral("true")
            << QStringLiteral("true") << QString();
    itemModel->setHorizontalHeaderLabels(headerList);

    InitLayerModel();

    layerDelegate = new LayerDelegate;
    setItemDelegate(layerDelegate);

    setSortingEnabled(true);
    sortByColumn(kNameColumn, Qt::AscendingOrder);

    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    verticalHeader()->setDefaultSectionSize(22);
    verticalHeader()->hide();
    setShowGrid(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);

    setColumnWidth(0, 18);
    setColumnWidth(1, kNameColumnWidth);
    fitNameColumn();
    horizontalHeader()->setMinimumSectionSize(30);
    setColumnWidth(2, 30);
    setColumnWidth(3, 45);
    setColumnWidth(4, 40);
    setColumnWidth(5, 50);
    setColumnWidth(9, 45);

    frozenTableView = new FrozenTableWidget(this);
    frozenTableView->setObjectName(tr("frozenTable"));
    InitFreezeView();

    creatActions();
    hideColumn(kViewportFreezeColumn);

    horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    frozenTableView->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(horizontalHeader(), &QWidget::customContextMenuRequested, this,
            &LayerTableWidget::show_contextMenu);
    connect(frozenTableView->horizontalHeader(), &QWidget::customContextMenuRequested, this,
            &LayerTableWidget::show_contextMenu);

    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            &LayerTableWidget::updateSectionWidth);
    connect(frozenTableView->verticalScrollBar(), &QAbstractSlider::valueChanged,
            verticalScrollBar(), &QAbstractSlider::setValue);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged,
            frozenTableView->verticalScrollBar(), &QAbstractSlider::setValue);
    connect(horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            &LayerTableWidget::slotSortIndexChanged);
    connect(frozenTableView->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            &LayerTableWidget::slotSortIndexChanged);

    connect(layerDelegate, &LayerDelegate::updateCurretnLayer, this,
            &LayerTableWidget::updateCurretnLayer);
    connect(layerDelegate, &LayerDelegate::layerDataChanged, this,
            &LayerTableWidget::slotLayerChanged);
}

LayerTableWidget::~LayerTableWidget()
{
    writeSettings();
    delete frozenTableView;
    frozenTableView = nullptr;
    // The views let go of the model and the delegate before these go.
    setItemDelegate(nullptr);
    setModel(nullptr);
    delete itemModel;
    itemModel = nullptr;
    delete layerDelegate;
    layerDelegate = nullptr;
    delete contextMenu;
    contextMenu = nullptr;
}

void LayerTableWidget::InitLayerModel()
{
    // A model item finds its own place from the place it was inserted at and searches from
    // there when that no longer holds; after a sort every removed item searches, which grows
    // with the square of the rows. Putting the rows back in their insertion order first keeps a
    // reload of many layers linear.
    if (itemModel->rowCount() > 1) {
        const int sortRole = itemModel->sortRole();
        itemModel->setSortRole(kInsertionOrderRole);
        itemModel->sort(kStatusColumn, Qt::AscendingOrder);
        itemModel->setSortRole(sortRole);
    }
    itemModel->removeRows(0, itemModel->rowCount());
    insertedRows = 0;

    PvLayerUtility utility;
    QList<QStringList> rows;
    if (utility.getAllLayerDate(rows) <= 0)
        return;
    if (utility.isModelSpace())
        hideColumn(kViewportFreezeColumn);

    QString currentName;
    int currentRow = 0;
    for (int r = 0; r < rows.size(); ++r) {
        rowData = rows.at(r);
        insertRowData(r);
        if (rowData.value(kStatusColumn) == QLatin1String("true")) {
            currentName = rowData.value(kNameColumn);
            currentRow = r;
        }
        if (!rowData.isEmpty())
            rowData[kStatusColumn] = QStringLiteral("false");
    }

    selectRow(currentRow);
    sortByColumn(kNameColumn, Qt::AscendingOrder);
    // The constructor fits the column itself once its header is set up.
    if (frozenTableView)
        fitNameColumn();
    emit updateCurretnLayer(currentName);
}

void LayerTableWidget::fitNameColumn()
{
    // Measured over every row: the view's own size hint looks at the rows in sight only.
    const QFontMetrics metrics(font());
    int widest = 0;
    for (int row = 0; row < itemModel->rowCount(); ++row)
        widest = std::max(widest, metrics.horizontalAdvance(
                                          itemModel->index(row, kNameColumn).data().toString()));
    // The item's text stands inside a focus-frame margin and one pixel on either side; one
    // pixel more keeps the widest name from being elided by rounding.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    // The column only widens: a width the user dragged stays.
    const int width = std::min(widest + 2 * margin + 1, kNameColumnFitLimit);
    if (width > columnWidth(kNameColumn))
        setColumnWidth(kNameColumn, width);
}

void LayerTableWidget::insertRowData(int row)
{
    if (row < 0 || row > itemModel->rowCount())
        return;
    // One insertion per row, its cells filled before: the views see the row once.
    QList<QStandardItem *> items;
    const int columns = itemModel->columnCount();
    if (columns <= 0)
        return;
    items.reserve(columns);
    for (int column = 0; column < columns; ++column) {
        auto *item = new QStandardItem;
        item->setData(rowData.value(column), Qt::EditRole);
        items << item;
    }
    items.first()->setData(insertedRows++, kInsertionOrderRole);
    itemModel->insertRow(row, items);
}

void LayerTableWidget::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    // Columns 0 and 1 always show in the frozen view.
    if (index.column() > kNameColumn)
        QTableView::scrollTo(index, hint);
}

void LayerTableWidget::slotLayerChanged()
{
    emit updateLayerCombo();
}

void LayerTableWidget::slotSearchLayer(const QString &pattern)
{
    const QString lowered = pattern.toLower();
    for (int row = 0; row < itemModel->rowCount(); ++row) {
        const QString name =
                itemModel->data(itemModel->index(row, kNameColumn)).toString().toLower();
        const bool hidden = !nameMatches(name, lowered);
        setRowHidden(row, hidden);
        frozenTableView->setRowHidden(row, hidden);
    }
}

void LayerTableWidget::addLayer()
{
    const int rows = itemModel->rowCount();
    int number = 0;
    if (rows > 0) {
        // Every row counts, the first as well: after a sort by another column a numbered
        // layer may stand there, and it must not be proposed again.
        layerNumbers.clear();
        for (int row = 0; row < rows; ++row) {
            const int value =
                    layerNumber(itemModel->data(itemModel->index(row, kNameColumn)).toString());
            if (value > 0)
                layerNumbers << value;
        }
        std::sort(layerNumbers.begin(), layerNumbers.end());
        layerNumbers.erase(std::unique(layerNumbers.begin(), layerNumbers.end()),
                           layerNumbers.end());
        // The smallest number from 1 up that no row holds.
        number = layerNumbers.size() + 1;
        for (int k = 0; k < layerNumbers.size(); ++k) {
            if (layerNumbers.at(k) != k + 1) {
                number = k + 1;
                break;
            }
        }
    }

    while (rowData.size() <= kNameColumn)
        rowData << QString();
    rowData[kNameColumn] = QStringLiteral("Layer") + QString::number(number);
    // A row added by hand is never the current layer, even before any load.
    rowData[kStatusColumn] = QStringLiteral("false");
    insertRowData(rows);

    const QModelIndex name = itemModel->index(rows, kNameColumn);
    frozenTableView->setFocus(Qt::OtherFocusReason);
    frozenTableView->setCurrentIndex(name);
    frozenTableView->edit(name);
}

QList<int> LayerTableWidget::selectedRowsLastFirst() const
{
    QList<int> rows;
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    for (auto it = selected.crbegin(); it != selected.crend(); ++it) {
        if (!rows.contains(it->row()))
            rows << it->row();
    }
    return rows;
}

void LayerTableWidget::remove()
{
    QList<int> rows = selectedRowsLastFirst();
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (const int row : rows)
        itemModel->removeRow(row);
}

void LayerTableWidget::setCurrentLayer()
{
    int marked = 0;
    for (int row = 0; row < itemModel->rowCount(); ++row) {
        if (itemModel->data(itemModel->index(row, kStatusColumn)).toBool()) {
            marked = row;
            break;
        }
    }
    const QList<int> rows = selectedRowsLastFirst();
    if (rows.isEmpty())
        return;
    const int selected = rows.first();
    if (selected == marked)
        return;
    itemModel->setData(itemModel->index(selected, kStatusColumn), QString(kCurrentImage),
                       Qt::EditRole);
    itemModel->setData(itemModel->index(marked, kStatusColumn), QString(), Qt::EditRole);
    emit updateCurretnLayer(itemModel->data(itemModel->index(selected, kNameColumn)).toString());
}

void LayerTableWidget::updateSectionWidth(int logicalIndex, int, int newSize)
{
    if (logicalIndex != kStatusColumn && logicalIndex != kNameColumn)
        return;
    frozenTableView->setColumnWidth(logicalIndex, newSize);
    updateLayerTreeGeometry();
}

void LayerTableWidget::updateSectionHeight(int logicalIndex, int, int newSize)
{
    frozenTableView->setRowHeight(logicalIndex, newSize);
}

void LayerTableWidget::slotSortIndexChanged(int column, Qt::SortOrder order)
{
    if (column == kStatusColumn || column == kNameColumn)
        horizontalHeader()->setSortIndicator(column, order);
    else
        frozenTableView->horizontalHeader()->setSortIndicator(column, order);
}

void LayerTableWidget::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    updateLayerTreeGeometry();
}

QModelIndex LayerTableWidget::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = QTableView::moveCursor(cursorAction, modifiers);
    if (cursorAction != MoveLeft || current.column() <= kNameColumn)
        return current;
    const int frozenRight =
            frozenTableView->columnWidth(kStatusColumn) + frozenTableView->columnWidth(kNameColumn);
    const int left = visualRect(current).topLeft().x();
    if (left < frozenRight)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + left - frozenRight);
    return current;
}

void LayerTableWidget::InitFreezeView()
{
    FrozenTableWidget *frozen = frozenTableView;
    frozen->setSortingEnabled(true);
    frozen->sortByColumn(kNameColumn, Qt::AscendingOrder);
    frozen->horizontalHeader()->setSectionsMovable(false);
    frozen->horizontalHeader()->setHighlightSections(false);
    frozen->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    frozen->horizontalHeader()->setMinimumSectionSize(30);
    frozen->verticalHeader()->setDefaultSectionSize(22);
    frozen->setSelectionBehavior(QAbstractItemView::SelectRows);
    frozen->setShowGrid(false);
    frozen->setEditTriggers(QAbstractItemView::NoEditTriggers);

    frozen->setModel(model());
    frozen->setItemDelegate(itemDelegate());
    frozen->verticalHeader()->hide();
    frozen->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);

    viewport()->stackUnder(frozen);
    // The frozen view's own selection model, made by setModel, goes with the view.
    frozen->setSelectionModel(selectionModel());
    for (int column = kNameColumn + 1; column < itemModel->columnCount(); ++column)
        frozen->setColumnHidden(column, true);
    frozen->setColumnWidth(kStatusColumn, columnWidth(kStatusColumn));
    frozen->setColumnWidth(kNameColumn, columnWidth(kNameColumn));

    frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen->show();
    updateLayerTreeGeometry();

    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    frozen->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    frozen->setFocus(Qt::MouseFocusReason);
    frozen->setCurrentIndex(itemModel->index(0, kNameColumn));
}

void LayerTableWidget::updateLayerTreeGeometry()
{
    if (!frozenTableView)
        return;
    frozenTableView->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(),
                                 columnWidth(kStatusColumn) + columnWidth(kNameColumn),
                                 viewport()->height() + horizontalHeader()->height());
}

} // namespace PvCc
