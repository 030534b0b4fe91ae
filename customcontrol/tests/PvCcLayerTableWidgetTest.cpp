// The layer table over the working database: loading and sorting, the name filter, the rows
// added, removed and marked by hand, the frozen name columns and the column menu's settings.
#include "PvCcLayerTableWidget.h"

#include "PvCcLayerDelegate.h"
#include "PvCcLayerTestSupport.h"
#include "PvLayerUtility.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using PvCc::LayerAction;
using PvCc::LayerTableWidget;

// Asks for the display role, and a cell without text reads as an empty string, so the callers
// compare plain strings throughout.
QString cell(const QAbstractItemModel *model, int row, int column)
{
    return model->data(model->index(row, column)).toString();
}

// Walks the model and not the view, so rows hidden by the filter are included. The joined result
// checks content and sort order in one comparison.
QStringList column(const QAbstractItemModel *model, int col)
{
    QStringList texts;
    for (int row = 0; row < model->rowCount(); ++row)
        texts << cell(model, row, col);
    return texts;
}

// Matches the whole name in column 1, case included, and gives -1 when no row has it.
int rowOf(const QAbstractItemModel *model, const QString &name)
{
    return column(model, 1).indexOf(name);
}

// Found by its object name among the table's children; the result is null when there is no such
// child, so most tests assert it before use.
QTableView *frozenView(LayerTableWidget &table)
{
    return table.findChild<QTableView *>(QStringLiteral("frozenTable"));
}

// The entries are looked up by object name, which is the header text of their column. The search
// is recursive, so it reaches the menu below the header. An unknown text gives null.
LayerAction *entry(LayerTableWidget &table, const QString &text)
{
    return table.findChild<LayerAction *>(text);
}

// Drops the old selection and then adds the rows one at a time, in the order of the list. That
// order matters to setCurrentLayer(), which marks the row selected last. The Rows flag spreads
// each selection over all columns, as a click on a row would.
void selectRows(LayerTableWidget &table, const QList<int> &rows)
{
    table.selectionModel()->clearSelection();
    for (const int row : rows)
        table.selectionModel()->select(table.model()->index(row, 1),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Each test starts without stored column choices. The table reads them when it is built, so a
// column hidden by one test would otherwise be hidden in the next one too.
class PvCcLayerTableWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override { pvRemoveLayerColumnSettings(); }
};

// Two named layers give three rows, as a new drawing already holds layer "0". The digit sorts
// before the letters, so "0" comes first and, being current, is the one row that reads "true" in
// column 0.
TEST_F(PvCcLayerTableWidgetTest, LoadsTheLayersSortedByNameAndReportsTheCurrentOne)
{
    PvCcLayerDrawing drawing({QStringLiteral("Walls"), QStringLiteral("Doors")});
    ASSERT_TRUE(drawing.added);
    LayerTableWidget table;
    const QAbstractItemModel *model = table.model();
    // The tests below address columns by number up to 12, so a different count ends this test at
    // once.
    ASSERT_EQ(model->columnCount(), 13);
    EXPECT_EQ(PvCc::headerList.size(), 13);
    EXPECT_EQ(PvCc::headerList.at(11), QStringLiteral("VP Freeze"));
    EXPECT_EQ(column(model, 1).join(','), QStringLiteral("0,Doors,Walls"));
    EXPECT_EQ(column(model, 0).join(','), QStringLiteral("true,false,false"));
    EXPECT_EQ(table.horizontalHeader()->sortIndicatorSection(), 1);
    EXPECT_TRUE(table.isColumnHidden(11));
    EXPECT_NE(dynamic_cast<PvCc::LayerDelegate *>(table.itemDelegate()), nullptr);
    EXPECT_EQ(frozenView(table)->itemDelegate(), table.itemDelegate());

    // A reload sorts again, selects the current layer and names it.
    table.sortByColumn(1, Qt::DescendingOrder);
    QSignalSpy current(&table, &LayerTableWidget::updateCurretnLayer);
    QSignalSpy combo(&table, &LayerTableWidget::updateLayerCombo);
    table.InitLayerModel();
    EXPECT_EQ(column(model, 1).join(','), QStringLiteral("0,Doors,Walls"));
    ASSERT_EQ(current.count(), 1);
    EXPECT_EQ(current[0][0].toString(), QStringLiteral("0"));
    EXPECT_TRUE(table.selectionModel()->isSelected(model->index(0, 1)));
    EXPECT_EQ(combo.count(), 0);
    // The same check from an ascending start: the reload must give A to Z again and must not flip
    // the order it finds.
    table.sortByColumn(1, Qt::AscendingOrder);
    table.InitLayerModel();
    EXPECT_EQ(column(model, 1).join(','), QStringLiteral("0,Doors,Walls"));

    // The delegate's notices come out of the table.
    auto *delegate = static_cast<PvCc::LayerDelegate *>(table.itemDelegate());
    // Both signals are emitted on the delegate itself, so what the spies record can only have been
    // passed on by the table.
    emit delegate->layerDataChanged();
    emit delegate->updateCurretnLayer(QStringLiteral("Doors"));
    EXPECT_EQ(combo.count(), 1);
    // Three in all: one from each of the two reloads above and one passed on from the delegate.
    ASSERT_EQ(current.count(), 3);
    EXPECT_EQ(current[2][0].toString(), QStringLiteral("Doors"));
}

// Numbers count as taken whatever the letter case, but only when the name is exactly the prefix
// and a plain number. "LAYER1" and "layer2" therefore lead to Layer3, while "Layer01" or "Layer 2"
// leave Layer1 free. A number too large for an int must not disturb the search for the lowest free
// one.
TEST_F(PvCcLayerTableWidgetTest, NewRowsTakeTheFirstFreeLayerNumber)
{
    const struct
    {
        const char *name;
        QStringList layers;
        const char *proposed;
    } cases[] = {
            {"a gap", {"Layer1", "Layer3"}, "Layer2"},
            {"no gap", {"Layer1", "Layer2"}, "Layer3"},
            {"lower case prefix", {"layer7"}, "Layer1"},
            {"only layer 0", {}, "Layer1"},
            {"any letter case", {"LAYER1", "layer2"}, "Layer3"},
            {"not numbered", {"Layer01", "Layer1a", "Layer", "MyLayer1", "Layer 2"}, "Layer1"},
            {"beyond int", {"Layer1", "Layer99999999999"}, "Layer2"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Drawing and table live for one case only. The table is declared later and so is
        // destroyed first, while its drawing is still the working database.
        PvCcLayerDrawing drawing(c.layers);
        ASSERT_TRUE(drawing.added);
        LayerTableWidget table;
        const int rows = table.model()->rowCount();
        // The extra row is layer "0". The check also shows that each name of the case became a row
        // of its own.
        ASSERT_EQ(rows, c.layers.size() + 1);
        table.addLayer();
        ASSERT_EQ(table.model()->rowCount(), rows + 1);
        // The new row is appended and not sorted in. With Layer1 and Layer3 loaded there are 3
        // rows, so Layer2 appears at index 3, below Layer3.
        EXPECT_EQ(cell(table.model(), rows, 1), QString::fromLatin1(c.proposed));
    }
}

TEST_F(PvCcLayerTableWidgetTest, ANewRowIsEditedInTheFrozenViewAndNeverProposesATakenName)
{
    PvCcLayerDrawing drawing({QStringLiteral("Layer1"), QStringLiteral("Layer2")});
    ASSERT_TRUE(drawing.added);
    LayerTableWidget table;
    QTableView *frozen = frozenView(table);
    ASSERT_NE(frozen, nullptr);
    table.addLayer();
    const QAbstractItemModel *model = table.model();
    ASSERT_EQ(model->rowCount(), 4);
    EXPECT_EQ(cell(model, 3, 1), QStringLiteral("Layer3"));
    // The other texts are those of the last layer loaded, never the current-layer mark.
    EXPECT_EQ(cell(model, 3, 0), QStringLiteral("false"));
    EXPECT_EQ(cell(model, 3, 6), QStringLiteral("Continuous"));
    // The current index is read from the frozen view, because that view lies over the name column
    // and must hold the editor.
    EXPECT_EQ(frozen->currentIndex(), model->index(3, 1));
    // The name editor is open in the frozen view.
    EXPECT_NE(frozen->viewport()->findChild<QLineEdit *>(), nullptr);

    // Sorted by name from Z to A, Layer3 stands in row 0: it still counts.
    table.sortByColumn(1, Qt::DescendingOrder);
    ASSERT_EQ(cell(model, 0, 1), QStringLiteral("Layer3"));
    table.addLayer();
    EXPECT_EQ(cell(model, 4, 1), QStringLiteral("Layer4"));
}

TEST_F(PvCcLayerTableWidgetTest, WithoutADrawingTheTableIsEmptyAndNamesLayer0)
{
    PvSysvarTestDrawing drawing;
    // Without a working database the load finds no layers, which is a valid state: the table stays
    // empty and announces no current layer.
    drawing.host().setWorkingDatabase(nullptr);
    LayerTableWidget table;
    EXPECT_EQ(table.model()->rowCount(), 0);
    QSignalSpy current(&table, &LayerTableWidget::updateCurretnLayer);
    table.InitLayerModel();
    EXPECT_EQ(current.count(), 0);
    // Nothing can be selected in an empty table, so both calls must return without a signal or a
    // change.
    table.setCurrentLayer();
    table.remove();
    EXPECT_EQ(current.count(), 0);

    // Numbering starts at 0 here, whereas a loaded drawing that holds only layer "0" gets Layer1.
    // The second row added below must see the first and go on to Layer1.
    table.addLayer();
    ASSERT_EQ(table.model()->rowCount(), 1);
    EXPECT_EQ(cell(table.model(), 0, 1), QStringLiteral("Layer0"));
    // Before any load the row buffer is the initial one, yet no added row reads current.
    EXPECT_EQ(cell(table.model(), 0, 0), QStringLiteral("false"));
    EXPECT_EQ(cell(table.model(), 0, 5), QStringLiteral("ll*white"));
    EXPECT_EQ(cell(table.model(), 0, 8), QStringLiteral("Color-7"));
    table.addLayer();
    EXPECT_EQ(cell(table.model(), 1, 1), QStringLiteral("Layer1"));
}

// A pattern without a star is a prefix: "wall" shows wallpaper but not bigwall. With a star the
// whole name has to match, so "*wall" shows bigwall and drops wallpaper. Matching ignores letter
// case, whereas the sort does not, which is why Wall stands before a in the expected lists.
TEST_F(PvCcLayerTableWidgetTest, TheNameFilterHidesRowsInBothViews)
{
    const QStringList names{"a", "a1", "abc1", "ab", "b1", "Wall", "bigwall", "wallpaper", "aa"};
    PvCcLayerDrawing drawing(names);
    ASSERT_TRUE(drawing.added);
    LayerTableWidget table;
    QTableView *frozen = frozenView(table);
    ASSERT_NE(frozen, nullptr);
    const QAbstractItemModel *model = table.model();

    const struct
    {
        const char *pattern;
        const char *shown; // in name order
    } cases[] = {
            {"", "0,Wall,a,a1,aa,ab,abc1,b1,bigwall,wallpaper"},
            {"*", "0,Wall,a,a1,aa,ab,abc1,b1,bigwall,wallpaper"},
            {"a*1", "a1,abc1"},
            {"A*1", "a1,abc1"},
            {"a*a", "aa"}, // the two ends do not share the lone "a"
            {"wall", "Wall,wallpaper"},
            {"WALL*", "Wall,wallpaper"},
            {"*wall", "Wall,bigwall"},
            {"*wall*", "Wall,bigwall,wallpaper"},
            {"a**1", "a1,abc1"},
            {"*b*1", "abc1,b1"},
            {"x", ""},
    };

    // All patterns run on one table, so each must also bring back rows that the one before had
    // hidden: "wall" follows "a*a", which leaves only aa in sight.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pattern);
        table.slotSearchLayer(QString::fromLatin1(c.pattern));
        QStringList shown;
        for (int row = 0; row < model->rowCount(); ++row) {
            // Hiding is a state of each view and not of the shared model, so the two views would
            // show different rows side by side if only one were updated.
            EXPECT_EQ(table.isRowHidden(row), frozen->isRowHidden(row)) << row;
            if (!table.isRowHidden(row))
                shown << cell(model, row, 1);
        }
        EXPECT_EQ(shown.join(','), QString::fromLatin1(c.shown));
    }

    // A reload shows every row again.
    table.slotSearchLayer(QStringLiteral("x"));
    table.InitLayerModel();
    for (int row = 0; row < model->rowCount(); ++row)
        EXPECT_FALSE(table.isRowHidden(row) || frozen->isRowHidden(row)) << row;
}

TEST_F(PvCcLayerTableWidgetTest, MarkingMovesTheCurrentMarkAndTheMarkedRowEmitsNothing)
{
    PvCcLayerDrawing drawing({QStringLiteral("Layer1"), QStringLiteral("Layer2")});
    ASSERT_TRUE(drawing.added);
    LayerTableWidget table;
    const QAbstractItemModel *model = table.model();
    QSignalSpy current(&table, &LayerTableWidget::updateCurretnLayer);

    // Right after the load the current layer "0" is selected and marked.
    table.setCurrentLayer();
    EXPECT_EQ(current.count(), 0);
    EXPECT_EQ(cell(model, 0, 0), QStringLiteral("true"));

    selectRows(table, {rowOf(model, QStringLiteral("Layer2"))});
    table.setCurrentLayer();
    ASSERT_EQ(current.count(), 1);
    EXPECT_EQ(current[0][0].toString(), QStringLiteral("Layer2"));
    // Marking touches two cells. The old row's "true" is emptied, the new row gets the picture's
    // path, and Layer1, which was not involved, keeps its "false".
    EXPECT_EQ(column(model, 0).join(','), QStringLiteral(",false,:/IDB_LSTATE_CURRENT.png"));

    // The row is still selected and now holds the picture instead of "true"; that form of the mark
    // must be recognised as well.
    table.setCurrentLayer();
    EXPECT_EQ(current.count(), 1);
    EXPECT_EQ(column(model, 0).join(','), QStringLiteral(",false,:/IDB_LSTATE_CURRENT.png"));

    // Of several rows the last one selected is marked.
    selectRows(table, {2, 1});
    table.setCurrentLayer();
    ASSERT_EQ(current.count(), 2);
    EXPECT_EQ(current[1][0].toString(), QStringLiteral("Layer1"));
    EXPECT_EQ(column(model, 0).join(','), QStringLiteral(",:/IDB_LSTATE_CURRENT.png,"));
    // The drawing's current layer is untouched.
    QList<QStringList> rows;
    // Reads the layers afresh from the drawing: "0" is still current there, so the mark moved in
    // the table's model only.
    ASSERT_EQ(PvLayerUtility().getAllLayerDate(rows), 3);
    EXPECT_EQ(rows[0][0], QStringLiteral("true"));
}

// The selection covers A, C and D. Removing by the original numbers from the top down would go
// wrong: without row 1, row 3 is D and row 4 no longer exists, so C would survive. The expected
// rest is 0 and B.
TEST_F(PvCcLayerTableWidgetTest, RemoveTakesEachSelectedRowOnce)
{
    PvCcLayerDrawing drawing(
            {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")});
    ASSERT_TRUE(drawing.added);
    LayerTableWidget table;
    selectRows(table, {1, 3, 4});
    // A selected row contributes one index for each of its cells. Removing a row per index would
    // take far more than the three rows, so the row numbers have to be reduced to distinct ones.
    ASSERT_GT(table.selectionModel()->selectedIndexes().size(), 3); // several cells per row
    table.remove();
    EXPECT_EQ(column(table.model(), 1).join(','), QStringLiteral("0,B"));
    // With nothing selected, remove() must leave both remaining rows alone.
    table.selectionModel()->clearSelection();
    table.remove();
    EXPECT_EQ(table.model()->rowCount(), 2);
    // The drawing keeps its layers.
    QList<QStringList> rows;
    EXPECT_EQ(PvLayerUtility().getAllLayerDate(rows), 5);
}

TEST_F(PvCcLayerTableWidgetTest, BothHeadersShowOneSortOrder)
{
    PvCcLayerDrawing drawing({QStringLiteral("Layer1"), QStringLiteral("Layer2")});
    ASSERT_TRUE(drawing.added);
    LayerTableWidget table;
    QTableView *frozen = frozenView(table);
    ASSERT_NE(frozen, nullptr);

    // Sorting through the frozen view reorders the model both views share, so the main header has
    // to show the new order as well.
    frozen->sortByColumn(1, Qt::DescendingOrder);
    EXPECT_EQ(table.horizontalHeader()->sortIndicatorSection(), 1);
    EXPECT_EQ(table.horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    EXPECT_EQ(column(table.model(), 1).join(','), QStringLiteral("Layer2,Layer1,0"));

    // The other direction. Column 5 is hidden in the frozen view, yet its header must still take
    // over the section and the order.
    table.sortByColumn(5, Qt::AscendingOrder);
    EXPECT_EQ(frozen->horizontalHeader()->sortIndicatorSection(), 5);
    EXPECT_EQ(frozen->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
}

TEST_F(PvCcLayerTableWidgetTest, TheFrozenViewCoversTheFirstTwoColumnsAndFollowsTheTable)
{
    QStringList names;
    // Together with layer "0" this makes 41 rows, far more than the small window below can show,
    // so there is something to scroll.
    for (int i = 1; i <= 40; ++i)
        names << QStringLiteral("Layer%1").arg(i);
    PvCcLayerDrawing drawing(names);
    ASSERT_TRUE(drawing.added);
    LayerTableWidget table;
    table.setFixedSize(300, 240);
    table.show();
    // The sizes of the viewport and the scroll bar ranges are only settled once the window is laid
    // out and shown.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    QTableView *frozen = frozenView(table);
    ASSERT_NE(frozen, nullptr);

    // Works out the expected place anew at each call, so it holds after a change of width or size.
    // The frozen view starts inside the frame, is as wide as columns 0 and 1, and is as high as
    // header and viewport together.
    auto expectCovering = [&] {
        const QRect expected(table.frameWidth(), table.frameWidth(),
                             table.columnWidth(0) + table.columnWidth(1),
                             table.viewport()->height() + table.horizontalHeader()->height());
        EXPECT_EQ(frozen->geometry(), expected);
        EXPECT_EQ(frozen->columnWidth(0), table.columnWidth(0));
        EXPECT_EQ(frozen->columnWidth(1), table.columnWidth(1));
    };
    EXPECT_TRUE(frozen->isVisible());
    // The names are wider than the column's first width in some fonts: it widens to them.
    EXPECT_GE(table.columnWidth(1), 60);
    EXPECT_EQ(table.columnWidth(3), 45);
    for (int col = 2; col < 13; ++col)
        EXPECT_TRUE(frozen->isColumnHidden(col)) << col;
    EXPECT_EQ(frozen->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // One selection model serves both views, so a row selected in either is selected in the other.
    EXPECT_EQ(frozen->selectionModel(), table.selectionModel());
    expectCovering();

    // The check follows without event processing: the frozen view must take over a new column
    // width at once.
    table.setColumnWidth(1, 90);
    expectCovering();
    table.setFixedSize(360, 200);
    QCoreApplication::processEvents();
    expectCovering();

    // Vertical scrolling runs in step both ways.
    ASSERT_GT(table.verticalScrollBar()->maximum(), 100);
    table.verticalScrollBar()->setValue(100);
    EXPECT_EQ(frozen->verticalScrollBar()->value(), 100);
    frozen->verticalScrollBar()->setValue(40);
    EXPECT_EQ(table.verticalScrollBar()->value(), 40);
}

TEST_F(PvCcLayerTableWidgetTest, TheNameColumnWidensToItsLongestNameUpToALimit)
{
    // Eliding returns the text unchanged when it fits, so equality means that the name is shown in
    // full.
    const auto shownWhole = [](const LayerTableWidget &table, const QString &name) {
        // The style keeps a focus-frame margin and one pixel on either side of an item's text.
        const int margin =
                table.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &table) + 1;
        const int room = table.columnWidth(1) - 2 * margin;
        return table.fontMetrics().elidedText(name, Qt::ElideRight, room) == name;
    };
    const QString walls = QStringLiteral("L00-Walls-External");
    // 204 characters need more than the 200 pixel limit even at one pixel each, so the name is cut
    // in any font.
    const QString endless = QStringLiteral("L00-").append(QString(200, QLatin1Char('x')));
    PvCcLayerDrawing drawing({QStringLiteral("A"), QStringLiteral("B1")});
    ASSERT_TRUE(drawing.added);
    LayerTableWidget table;
    table.setFixedSize(300, 240);
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    QTableView *frozen = frozenView(table);
    ASSERT_NE(frozen, nullptr);
    // Short names keep the column's first width.
    EXPECT_EQ(table.columnWidth(1), 60);

    // A reload after a longer name came widens the column and the frozen view over it.
    ASSERT_TRUE(pvAddLayers(drawing.database(), {walls}));
    table.InitLayerModel();
    EXPECT_GT(table.columnWidth(1), 60);
    EXPECT_TRUE(shownWhole(table, walls));
    EXPECT_EQ(frozen->columnWidth(1), table.columnWidth(1));
    EXPECT_EQ(frozen->width(), table.columnWidth(0) + table.columnWidth(1));

    // A name longer than the panel stops at the limit, which leaves On, Freeze and Lock in sight
    // of the panel's first width.
    ASSERT_TRUE(pvAddLayers(drawing.database(), {endless}));
    table.InitLayerModel();
    EXPECT_EQ(table.columnWidth(1), 200);
    EXPECT_FALSE(shownWhole(table, endless));

    // A width the user gave the column is kept on a reload.
    table.setColumnWidth(1, 240);
    table.InitLayerModel();
    EXPECT_EQ(table.columnWidth(1), 240);
}

TEST_F(PvCcLayerTableWidgetTest, KeyboardScrollBringsCellsOutFromUnderTheFrozenColumns)
{
    PvCcLayerDrawing drawing({QStringLiteral("Layer1")});
    ASSERT_TRUE(drawing.added);
    LayerTableWidget table;
    // Narrow enough that the columns do not fit, which gives the horizontal bar the range the
    // positions below rely on.
    table.setFixedSize(260, 200);
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    QTableView *frozen = frozenView(table);
    ASSERT_NE(frozen, nullptr);
    const int frozenRight = frozen->columnWidth(0) + frozen->columnWidth(1);
    QScrollBar *bar = table.horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 200);

    // Cells of the frozen columns never scroll the table.
    bar->setValue(150);
    table.scrollTo(table.model()->index(0, 1));
    table.scrollTo(table.model()->index(0, 0));
    EXPECT_EQ(bar->value(), 150);

    // Column 3 lies under the frozen view; one step left from column 4 brings it out.
    table.setCurrentIndex(table.model()->index(0, 4));
    // The first two terms give the column's offset in the unscrolled table. Subtracting
    // frozenRight would put its left edge exactly at the frozen view's right edge, and the 20
    // pushes it below. With an offset of 150 and a frozen width of 105 the bar goes to 65 and the
    // column starts at 85, 20 pixels covered.
    bar->setValue(table.columnViewportPosition(3) + bar->value() - frozenRight + 20);
    ASSERT_LT(table.visualRect(table.model()->index(0, 3)).left(), frozenRight);
    table.setFocus();
    QTest::keyClick(&table, Qt::Key_Left);
    EXPECT_EQ(table.currentIndex().column(), 3);
    // The column moves just clear of the frozen view and no further.
    EXPECT_EQ(table.visualRect(table.model()->index(0, 3)).left(), frozenRight);
}

// Three tables are built one after another. The first hides a column, the second finds it hidden
// and shows it again, and the third finds it shown, so both choices must have been stored.
TEST_F(PvCcLayerTableWidgetTest, TheColumnMenuStartsFromDefaultsAndItsChoicesOutlastTheTable)
{
    PvCcLayerDrawing drawing;
    ASSERT_TRUE(drawing.added);
    {
        LayerTableWidget table;
        auto *menu = table.horizontalHeader()->findChild<QMenu *>();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->title(), QStringLiteral("layerManager"));
        QStringList texts;
        for (QAction *action : menu->actions()) {
            texts << action->text();
            EXPECT_TRUE(action->isCheckable()) << action->text().toStdString();
            EXPECT_TRUE(action->isChecked()) << action->text().toStdString();
            // Name is the one entry that cannot be switched, so the menu offers no way to hide the
            // names.
            EXPECT_EQ(action->isEnabled(), action->text() != QLatin1String("Name"))
                    << action->text().toStdString();
        }
        EXPECT_EQ(texts.join(','),
                  QStringLiteral("Name,On,Freeze,Lock,Color,Linetype,Lineweight,Plot Style,Plot,"
                                 "New Viewport Freeze,Description"));
        // Column 11 starts hidden, and the menu has no entry for it.
        for (int col = 0; col < 13; ++col)
            EXPECT_EQ(table.isColumnHidden(col), col == 11) << col;

        LayerAction *lock = entry(table, QStringLiteral("Lock"));
        ASSERT_NE(lock, nullptr);
        QSignalSpy triggered(lock, &LayerAction::layerTriggered);
        // Triggering a checkable action flips its state first, so the signal carries column 4 and
        // the new state, false.
        lock->trigger();
        ASSERT_EQ(triggered.count(), 1);
        EXPECT_EQ(triggered[0][0].toInt(), 4);
        EXPECT_FALSE(triggered[0][1].toBool());
        EXPECT_TRUE(table.isColumnHidden(4));
    }
    {
        LayerTableWidget table;
        EXPECT_TRUE(table.isColumnHidden(4));
        EXPECT_FALSE(entry(table, QStringLiteral("Lock"))->isChecked());
        EXPECT_FALSE(entry(table, QStringLiteral("Name"))->isEnabled());
        entry(table, QStringLiteral("Lock"))->trigger();
        EXPECT_FALSE(table.isColumnHidden(4));
    }
    LayerTableWidget table;
    EXPECT_FALSE(table.isColumnHidden(4));
}

TEST_F(PvCcLayerTableWidgetTest, ARightClickOnEitherHeaderOpensTheColumnMenu)
{
    PvCcLayerDrawing drawing;
    ASSERT_TRUE(drawing.added);
    LayerTableWidget table;
    table.resize(300, 200);
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    auto *menu = table.horizontalHeader()->findChild<QMenu *>();
    ASSERT_NE(menu, nullptr);
    QHeaderView *headers[] = {table.horizontalHeader(), frozenView(table)->horizontalHeader()};
    for (QHeaderView *header : headers) {
        SCOPED_TRACE(header == table.horizontalHeader() ? "main" : "frozen");
        QWidget *opened = nullptr;
        // Set before the click, because the menu runs an event loop of its own and sendEvent()
        // returns only once it is closed. The timer fires inside that loop, notes which popup is
        // open and closes it.
        QTimer::singleShot(0, menu, [&] {
            opened = QApplication::activePopupWidget();
            menu->close();
        });
        // Closes the menu should the first timer not find it open.
        QTimer::singleShot(2000, menu, [menu] { menu->close(); });
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5));
        QCoreApplication::sendEvent(header->viewport(), &click);
        EXPECT_EQ(opened, menu);
    }
}

TEST_F(PvCcLayerTableWidgetTest, StoredFlagsAreReadAsTheMenuKeepsThem)
{
    PvCcLayerDrawing drawing;
    ASSERT_TRUE(drawing.added);
    {
        // This is the store that SetUp() empties. The inner scope ends before the table is built,
        // so the values are written out by the time it reads them.
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("BELnik"),
                           QStringLiteral("MorvaViewer"));
        settings.setValue(QStringLiteral("Name/isEnabled"), true);
        settings.setValue(QStringLiteral("On/isEnabled"), false);
        settings.setValue(QStringLiteral("Color/isCheckable"), false);
        settings.setValue(QStringLiteral("Plot Style/isChecked"), false);
    }
    LayerTableWidget table;
    // Of the two stored isEnabled flags only the one for Name counts: it is enabled although its
    // default is disabled, while On stays enabled against a stored false.
    EXPECT_TRUE(entry(table, QStringLiteral("Name"))->isEnabled());
    EXPECT_TRUE(entry(table, QStringLiteral("On"))->isEnabled());
    EXPECT_TRUE(table.isColumnHidden(8));

    // An entry that is not checkable only ever hides its column.
    LayerAction *color = entry(table, QStringLiteral("Color"));
    ASSERT_FALSE(color->isCheckable());
    // An action that is not checkable reports false on each trigger, which reads as a request to
    // hide. The second trigger therefore does not bring the column back.
    color->trigger();
    EXPECT_TRUE(table.isColumnHidden(5));
    color->trigger();
    EXPECT_TRUE(table.isColumnHidden(5));

    // An entry whose name is no header text stays silent.
    LayerAction stray(QStringLiteral("Elsewhere"), nullptr);
    stray.setObjectName(QStringLiteral("Elsewhere"));
    QSignalSpy triggered(&stray, &LayerAction::layerTriggered);
    stray.trigger();
    EXPECT_EQ(triggered.count(), 0);
}

} // namespace
