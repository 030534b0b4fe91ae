// The layer manager panel over the working database, with its label, search field and toolbar
// pictures; and the panel over the corpus drawing laid out on paper.
#include "PvCcLayerManager.h"

#include "PvCcLayerDelegate.h"
#include "PvCcLayerTableWidget.h"
#include "PvCcLayerTestSupport.h"
#include "PvLayerUtility.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using PvCc::LayerManager;
using PvCc::LayerTableWidget;
using PvCc::SearchLayerEdit;

// Column 1 of the model holds the layer name. The tests below also read column 0 (current), 3
// (thawed) and 9 (plotted), which hold the texts "true" and "false".
QStringList names(const QAbstractItemModel *model)
{
    QStringList texts;
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->data(model->index(row, 1)).toString();
    return texts;
}

// Asks the view as well as the model: rows hidden in the table are left out here, while names()
// lists them too. Tests of the search filter need this one.
QStringList shownNames(LayerTableWidget *table)
{
    QStringList texts;
    const QAbstractItemModel *model = table->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (!table->isRowHidden(row))
            texts << model->data(model->index(row, 1)).toString();
    }
    return texts;
}

// Pixels compared premultiplied: a transparent pixel is one whatever colour it held.
QImage normal(const QImage &image)
{
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage normal(const QPixmap &pixmap)
{
    return normal(pixmap.toImage());
}

// A bundle picture with its magenta pixels transparent, as the panel masks it.
QImage masked(const QString &path)
{
    const QImage image(path);
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    // With MaskOutColor the pixels that match magenta become the transparent ones; the default
    // mode would keep the magenta and clear everything else.
    result.setAlphaChannel(image.createMaskFromColor(qRgb(255, 0, 255), Qt::MaskOutColor));
    return normal(result);
}

QImage buttonPicture(QPushButton *button)
{
    // Rendered at the button's own icon size, so the result can be compared pixel by pixel with a
    // bundle picture.
    return normal(button->icon().pixmap(button->iconSize()));
}

class PvCcLayerManagerTest : public ::testing::Test
{
protected:
    // Runs before each test, so that column settings stored by an earlier test or run do not reach
    // the panel built in the body.
    void SetUp() override { pvRemoveLayerColumnSettings(); }
};

TEST_F(PvCcLayerManagerTest, PanelStacksTheLabelAndSearchFieldAboveTheTable)
{
    // The drawing is set up before the panel, which lists the layers of the working database
    // without being asked to refresh.
    PvCcLayerDrawing drawing({QStringLiteral("Layer1")});
    ASSERT_TRUE(drawing.added);
    LayerManager panel;
    EXPECT_EQ(panel.sizeHint(), QSize(300, 500));
    EXPECT_EQ(panel.objectName(), QStringLiteral("Layer Manager"));
    EXPECT_EQ(panel.windowTitle(), QStringLiteral("Layer Manager"));
    EXPECT_EQ(panel.contentsMargins(), QMargins(0, 0, 0, 0));

    auto *layout = qobject_cast<QVBoxLayout *>(panel.layout());
    ASSERT_NE(layout, nullptr);
    ASSERT_EQ(layout->count(), 2);
    EXPECT_EQ(layout->spacing(), 1);
    EXPECT_EQ(layout->contentsMargins(), QMargins(2, 2, 2, 2));
    QWidget *top = layout->itemAt(0)->widget();
    auto *table = qobject_cast<LayerTableWidget *>(layout->itemAt(1)->widget());
    ASSERT_NE(top, nullptr);
    ASSERT_NE(table, nullptr);
    auto *topLayout = qobject_cast<QHBoxLayout *>(top->layout());
    ASSERT_NE(topLayout, nullptr);
    EXPECT_EQ(topLayout->spacing(), 20);
    EXPECT_EQ(topLayout->contentsMargins(), QMargins(0, 0, 0, 0));
    auto *label = qobject_cast<QLabel *>(topLayout->itemAt(0)->widget());
    auto *search = qobject_cast<SearchLayerEdit *>(topLayout->itemAt(1)->widget());
    ASSERT_NE(label, nullptr);
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(label->height(), 20);
    EXPECT_EQ(label->text(), QStringLiteral("Current layer: 0"));
    EXPECT_EQ(search->height(), 20);
    EXPECT_EQ(search->placeholderText(), QStringLiteral("Search for layer"));

    // The table's reports reach the label and the panel's own signal.
    QSignalSpy changed(&panel, &LayerManager::layerManagerChanged);
    // Row 0 is layer "0", so row 1 is Layer1. slotCurrentLayer() takes no name; it works on the
    // selected row.
    table->selectRow(1);
    panel.slotCurrentLayer();
    EXPECT_EQ(label->text(), QStringLiteral("Current layer: Layer1"));
    panel.slotUpLayerModel();
    EXPECT_EQ(label->text(), QStringLiteral("Current layer: 0"));
    // The delegate's signal is raised by hand in place of a cell edit. The spy has watched since
    // before the two slots above, so a count of one also shows that neither of them announced a
    // change.
    emit static_cast<PvCc::LayerDelegate *>(table->itemDelegate())->layerDataChanged();
    EXPECT_EQ(changed.count(), 1);

    // Layer1 is taken, so the new layer is named Layer2 and lands in the last row, index 2, which
    // is selected next for deletion.
    panel.slotNewLayer();
    EXPECT_EQ(names(table->model()).join(','), QStringLiteral("0,Layer1,Layer2"));
    table->selectRow(2);
    panel.slotDeleteLayer();
    EXPECT_EQ(names(table->model()).join(','), QStringLiteral("0,Layer1"));
}

TEST_F(PvCcLayerManagerTest, IconsAreCutFromTheMaskedStrip)
{
    PvCcLayerDrawing drawing;
    LayerManager panel;
    const QImage strip = masked(QStringLiteral(":/layertoolbar.bmp"));
    ASSERT_EQ(strip.size(), QSize(69, 16));
    // A transparent first pixel shows that the magenta of the strip really was masked, without
    // which the comparisons below would prove little.
    ASSERT_EQ(strip.pixelColor(0, 0).alpha(), 0); // a gap

    // Each left edge is 1 + index * (width + 1), a one pixel gap before each 16 pixel piece: 1,
    // 18, 35 and 52. The last piece covers columns 52 to 67, which leaves column 68 of the 69 as
    // the closing gap.
    const struct
    {
        LayerManager::LayerIcons icon;
        int left;
    } cases[] = {{LayerManager::NewLayerIcon, 1},
                 {LayerManager::DeleteLayerIcon, 18},
                 {LayerManager::CurrentLayerIcon, 35},
                 {LayerManager::RefreshIcon, 52}};

    for (const auto &c : cases) {
        SCOPED_TRACE(c.left);
        const QImage icon = normal(panel.drawIcon(c.icon, QSize(16, 16)));
        ASSERT_EQ(icon.size(), QSize(16, 16));
        EXPECT_EQ(icon, strip.copy(c.left, 0, 16, 16));
    }
    // The pieces differ, so each left edge is told apart.
    EXPECT_NE(strip.copy(35, 0, 16, 16), strip.copy(18, 0, 16, 16));

    // A smaller size cuts a smaller piece at its own spacing; the rest of the pixmap stays clear.
    const QImage small = normal(panel.drawIcon(LayerManager::DeleteLayerIcon, QSize(8, 8)));
    // The same rule with a width of 8 puts the second piece at 1 + 1 * 9 = 10. That is no icon
    // boundary of the strip, so the cut follows the requested size and does not scale the icon.
    EXPECT_EQ(small, strip.copy(10, 0, 8, 8));
    // For width 20 the fourth piece would start at 1 + 3 * 21 = 64, where the strip has only five
    // columns left and is 16 rows high. Pixel (19,19) lies beyond both limits and must be
    // transparent, not left uninitialised.
    const QImage large = normal(panel.drawIcon(LayerManager::RefreshIcon, QSize(20, 20)));
    EXPECT_EQ(large.pixelColor(19, 19).alpha(), 0);
    // A default QSize is invalid (-1 by -1), and the answer to it is a null pixmap.
    EXPECT_TRUE(panel.drawIcon(LayerManager::NewLayerIcon, QSize()).isNull());
}

TEST_F(PvCcLayerManagerTest, TheSearchFieldFiltersAndItsButtonClears)
{
    PvCcLayerDrawing drawing({QStringLiteral("apple"), QStringLiteral("Layer1")});
    ASSERT_TRUE(drawing.added);
    LayerManager panel;
    auto *table = panel.findChild<LayerTableWidget *>();
    auto *search = panel.findChild<SearchLayerEdit *>();
    ASSERT_NE(table, nullptr);
    ASSERT_NE(search, nullptr);
    auto *button = search->findChild<QPushButton *>(QStringLiteral("searchBtn"));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isFlat());
    const QImage magnifier = masked(QStringLiteral(":/IDB_LAYER_SEARCH.bmp"));
    const QImage clear = masked(QStringLiteral(":/PvLayer_SearchClose.bmp"));
    ASSERT_FALSE(magnifier.isNull());
    // The two pictures must differ, or the later checks could not tell the search state of the
    // button from the clear state.
    ASSERT_NE(magnifier, clear);
    EXPECT_EQ(button->size(), magnifier.size());
    // The right text margin equals the button's width, which keeps typed text from running under
    // the button.
    EXPECT_EQ(search->textMargins().right(), button->width());
    EXPECT_EQ(buttonPicture(button), magnifier);

    QSignalSpy announced(search, &SearchLayerEdit::searchTextChanged);
    QTest::keyClicks(search, QStringLiteral("a"));
    // "Layer1" contains an "a" too, yet only "apple" stays, so the filter goes by the start of the
    // name and not by any place in it.
    EXPECT_EQ(shownNames(table).join(','), QStringLiteral("apple"));
    EXPECT_EQ(buttonPicture(button), clear);
    QTest::keyClick(search, Qt::Key_Backspace);
    // "apple" was given first but is listed last, which fits an order by character code, where
    // capitals come before small letters.
    EXPECT_EQ(shownNames(table).join(','), QStringLiteral("0,Layer1,apple"));
    EXPECT_EQ(buttonPicture(button), magnifier);
    // One announcement for the typed letter and one for erasing it.
    ASSERT_EQ(announced.count(), 2);

    // The button empties the field; the empty text is announced by the edit and the button.
    QTest::keyClicks(search, QStringLiteral("l"));
    // Forgets the announcement of the typed "l", so that the count below covers the button click
    // alone.
    announced.clear();
    button->click();
    EXPECT_TRUE(search->text().isEmpty());
    EXPECT_EQ(buttonPicture(button), magnifier);
    EXPECT_EQ(shownNames(table).join(','), QStringLiteral("0,Layer1,apple"));
    ASSERT_EQ(announced.count(), 2);
    EXPECT_TRUE(announced[0][0].toString().isEmpty());
    EXPECT_TRUE(announced[1][0].toString().isEmpty());
}

TEST_F(PvCcLayerManagerTest, LeavingTheSearchFieldWithAStarShowsAllRows)
{
    PvCcLayerDrawing drawing({QStringLiteral("apple"), QStringLiteral("Layer1")});
    ASSERT_TRUE(drawing.added);
    LayerManager panel;
    panel.resize(300, 500);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    // A widget only gets the keyboard focus in an active window. Without this step hasFocus()
    // could stay false and no focus change would reach the field.
    QApplication::setActiveWindow(&panel);
    auto *table = panel.findChild<LayerTableWidget *>();
    auto *search = panel.findChild<SearchLayerEdit *>();
    ASSERT_NE(table, nullptr);
    ASSERT_NE(search, nullptr);
    QSignalSpy announced(search, &SearchLayerEdit::searchTextChanged);

    search->setFocus();
    ASSERT_TRUE(search->hasFocus());
    QTest::keyClicks(search, QStringLiteral("*"));
    // Moving the focus to the table is the trigger: the field drops a lone "*" when it loses the
    // focus, not while it is being typed.
    table->setFocus();
    ASSERT_FALSE(search->hasFocus());
    EXPECT_TRUE(search->text().isEmpty());
    EXPECT_EQ(shownNames(table).join(','), QStringLiteral("0,Layer1,apple"));
    // At least one announcement for the star and one for the emptied field. The exact number is
    // left open; what counts is that the last one carries the empty text.
    ASSERT_GE(announced.count(), 2);
    EXPECT_TRUE(announced.last()[0].toString().isEmpty());

    // Other text stays, and so does its filter.
    search->setFocus();
    QTest::keyClicks(search, QStringLiteral("app"));
    table->setFocus();
    EXPECT_EQ(search->text(), QStringLiteral("app"));
    EXPECT_EQ(shownNames(table).join(','), QStringLiteral("apple"));
}

TEST_F(PvCcLayerManagerTest, PanelOverTheCorpusDrawingOnPaper)
{
    PvCcCorpusLayerDrawing drawing;
    // A missing corpus skips the test, whereas a corpus drawing that is there but does not load is
    // a failure.
    if (!drawing.present)
        GTEST_SKIP() << "no corpus";
    ASSERT_TRUE(drawing.loaded);
    LayerManager panel;
    auto *table = panel.findChild<LayerTableWidget *>();
    ASSERT_NE(table, nullptr);
    const QAbstractItemModel *model = table->model();
    // This order fixes the row numbers used below: 1 is Defpoints, 2 is Layer1 and 4 is Layer3.
    EXPECT_EQ(names(model).join(','), QStringLiteral("0,Defpoints,Layer1,Layer2,Layer3"));
    EXPECT_EQ(panel.findChild<QLabel *>()->text(), QStringLiteral("Current layer: 0"));
    EXPECT_EQ(model->data(model->index(0, 0)).toString(), QStringLiteral("true"));
    // Layer3 is frozen (not thawed) and Defpoints is not plotted.
    EXPECT_EQ(model->data(model->index(4, 3)).toString(), QStringLiteral("false"));
    EXPECT_EQ(model->data(model->index(1, 9)).toString(), QStringLiteral("false"));
    EXPECT_EQ(model->data(model->index(2, 3)).toString(), QStringLiteral("true"));
    EXPECT_EQ(model->data(model->index(2, 9)).toString(), QStringLiteral("true"));
    // On paper the viewport column is still hidden.
    EXPECT_TRUE(table->isColumnHidden(11));

    panel.slotNewLayer();
    ASSERT_EQ(model->rowCount(), 6);
    // Five layers fill rows 0 to 4, so the new one is row 5. Its number follows the names and not
    // the row count: Layer1 to Layer3 exist, hence Layer4.
    EXPECT_EQ(model->data(model->index(5, 1)).toString(), QStringLiteral("Layer4"));
}

// A click on the Freeze cell of the frozen layer thaws it in the drawing, and the change is
// written to a DXF file and read back.
TEST_F(PvCcLayerManagerTest, ThawingAFrozenLayerByAClickOutlastsADxfRoundTrip)
{
    PvCcCorpusLayerDrawing drawing;
    if (!drawing.present)
        GTEST_SKIP() << "no corpus";
    ASSERT_TRUE(drawing.loaded);
    LayerManager panel;
    // Wider than the panel's size hint of 300, to bring the Freeze column into view. The check on
    // the cell's centre below guards this, as a click outside the viewport would hit no cell.
    panel.resize(600, 400);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    auto *table = panel.findChild<LayerTableWidget *>();
    ASSERT_NE(table, nullptr);
    QAbstractItemModel *model = table->model();
    const int row = names(model).indexOf(QStringLiteral("Layer3"));
    ASSERT_GE(row, 0);
    ASSERT_EQ(model->data(model->index(row, 3)).toString(), QStringLiteral("false"));

    QSignalSpy changed(&panel, &LayerManager::layerManagerChanged);
    const QRect cell = table->visualRect(model->index(row, 3));
    ASSERT_TRUE(table->viewport()->rect().contains(cell.center()));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    EXPECT_EQ(model->data(model->index(row, 3)).toString(), QStringLiteral("true"));
    EXPECT_GE(changed.count(), 1);
    KtDbLayerTableRecord *record = getLayerByName(QStringLiteral("Layer3"));
    ASSERT_NE(record, nullptr);
    // Column 3 holds the thawed state, the opposite of isFrozen(): "true" in the cell goes with
    // false in the record. Reading the record shows that the click reached the drawing and not
    // just the model.
    EXPECT_FALSE(record->isFrozen());
    (void)record->close();

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Kept in a named variable because c_str() is handed to both dxfOut() and dxfIn() and must
    // stay valid for each call.
    const std::wstring path =
            QDir(folder.path()).filePath(QStringLiteral("thawed.dxf")).toStdWString();
    ASSERT_EQ(drawing.db->dxfOut(path.c_str()), Tavo::eOk);
    KtDbDatabase read(false, true);
    ASSERT_EQ(read.dxfIn(path.c_str()), Tavo::eOk);
    // getAllLayerDate() takes no database and reads the working one, so the copy read from the
    // file is made current for that one call.
    drawing.drawing.host().setWorkingDatabase(&read);
    QList<QStringList> rows;
    const int count = PvLayerUtility().getAllLayerDate(rows);
    // Put back before the checks: a failing ASSERT leaves the function at once, and the host would
    // be left pointing at the local database that is destroyed on the way out.
    drawing.drawing.host().setWorkingDatabase(drawing.db.get());
    ASSERT_EQ(count, 5);
    for (const QStringList &layer : rows) {
        // value() gives an empty string for an index past the end, so a short row fails its
        // comparison instead of stopping the run.
        SCOPED_TRACE(layer.value(1).toStdString());
        // Only Layer3 changed: every layer reads thawed, Defpoints still unplotted.
        EXPECT_EQ(layer.value(3), QStringLiteral("true"));
        EXPECT_EQ(layer.value(9), layer.value(1) == QLatin1String("Defpoints")
                                          ? QStringLiteral("false")
                                          : QStringLiteral("true"));
    }
}

TEST_F(PvCcLayerManagerTest, WithoutADrawingThePanelListsNothing)
{
    PvSysvarTestDrawing drawing;
    // The working database is taken away before the panel is built, so the panel starts without
    // one too.
    drawing.host().setWorkingDatabase(nullptr);
    LayerManager panel;
    auto *table = panel.findChild<LayerTableWidget *>();
    ASSERT_NE(table, nullptr);
    // The spy is attached after construction, so it counts only what slotUpLayerModel() reports:
    // nothing, as there is no current layer to name. The label keeps the text it already had.
    QSignalSpy current(table, &LayerTableWidget::updateCurretnLayer);
    panel.slotUpLayerModel();
    EXPECT_EQ(table->model()->rowCount(), 0);
    EXPECT_EQ(current.count(), 0);
    EXPECT_EQ(panel.findChild<QLabel *>()->text(), QStringLiteral("Current layer: 0"));
    panel.slotNewLayer();
    // Even without a database the list gains a row, and with no names taken the numbering starts
    // at Layer0.
    EXPECT_EQ(names(table->model()).join(','), QStringLiteral("Layer0"));
}

} // namespace
