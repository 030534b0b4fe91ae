// The layer combo box over the working database: its rows switch layers in the drawing, its
// field follows the current layer, and a switch the drawing refuses shows as refused.

#include "KtDbDatabase.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "PvCcLayerTestSupport.h"
#include "PvCustomControl.h"

#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <string>

namespace {

// How a bitmap of the bundle looks once its magenta is transparent, gone through a pixmap as
// the widgets' copies are.
QImage maskedBitmap(const char *path)
{
    const QImage image(QString::fromLatin1(path));
    // The bundle's own test tells the pictures apart; a missing one would make all look alike.
    EXPECT_FALSE(image.isNull()) << path;
    QImage masked = image.convertToFormat(QImage::Format_ARGB32);
    masked.setAlphaChannel(image.createMaskFromColor(qRgb(255, 0, 255), Qt::MaskOutColor));
    return QPixmap::fromImage(masked).toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage shown(const QPixmap &pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage shown(const QLabel *label)
{
    return shown(label->pixmap(Qt::ReturnByValue));
}

QImage shown(const QPushButton *button)
{
    return shown(button->icon().pixmap(button->iconSize()));
}

// The widget at place index of a widget's layout: on, frozen, locked, colour, name.
template <class T> T *part(QWidget *widget, int index)
{
    return qobject_cast<T *>(widget->layout()->itemAt(index)->widget());
}

const char *const kOnBitmap = ":/core_ccvon.bmp";
const char *const kOffBitmap = ":/core_ccvoff.bmp";
const char *const kThawedBitmap = ":/core_ccthw.bmp";
const char *const kFrozenBitmap = ":/core_ccfrz.bmp";
const char *const kUnlockedBitmap = ":/core_cculk.bmp";
const char *const kLockedBitmap = ":/core_cclk.bmp";

// A drawing of the layers "0" (current), "Layer1" and "Layer2" as the working database, and a
// combo box refilled from it.
class PvCcLayerComboBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qRegisterMetaType<PvCc::LayerItemData>();
        ASSERT_TRUE(sysvars.started);
        ASSERT_TRUE(pvAddLayers(drawing.database(),
                                {QStringLiteral("Layer1"), QStringLiteral("Layer2")}));
    }

    QListWidget *list() const { return qobject_cast<QListWidget *>(combo.view()); }

    PvCc::LayerItem *row(int index) const
    {
        return qobject_cast<PvCc::LayerItem *>(list()->itemWidget(list()->item(index)));
    }

    PvCc::LayerEdit *field() const { return dynamic_cast<PvCc::LayerEdit *>(combo.lineEdit()); }

    QString fieldName() const { return part<QLabel>(field(), 4)->text(); }

    // A flag of the named layer's record as the drawing holds it.
    template <class Flag> bool recordFlag(const char *name, Flag flag)
    {
        KtDbLayerTableRecord *record = getLayerByName(QString::fromLatin1(name));
        EXPECT_NE(record, nullptr) << name;
        if (!record)
            return false;
        const bool value = (record->*flag)();
        (void)record->close();
        return value;
    }

    void renameLayer(const char *from, const wchar_t *to)
    {
        KtDbLayerTableRecord *record = getLayerByName(QString::fromLatin1(from));
        ASSERT_NE(record, nullptr);
        ASSERT_EQ(record->upgradeOpen(), Tavo::eOk);
        ASSERT_EQ(record->setName(to), Tavo::eOk);
        (void)record->close();
    }

    PvSysvarMapsScope sysvars;
    PvSysvarTestDrawing drawing;
    PvCc::LayerComboBox combo;
};

TEST(PvCcLayerItem, StartsAsAnOnLayerAndCutsLongNames)
{
    PvCc::LayerItem item;
    const PvCc::LayerItemData data = item.currentLayerData();
    EXPECT_TRUE(data.isOn);
    EXPECT_FALSE(data.isFrozen);
    EXPECT_FALSE(data.isLocked);
    EXPECT_EQ(data.color, QColor(Qt::white));
    EXPECT_EQ(data.name, QStringLiteral("layer0"));
    EXPECT_TRUE(item.layerName().isEmpty());
    for (int index = 0; index < 4; ++index) {
        const QPushButton *button = part<QPushButton>(&item, index);
        ASSERT_NE(button, nullptr) << index;
        EXPECT_EQ(button->objectName(), QStringLiteral("layerItemBtn"));
        EXPECT_EQ(button->size(), QSize(14, 14)) << index;
        EXPECT_EQ(button->iconSize(), QSize(14, 14)) << index;
    }
    EXPECT_EQ(shown(part<QPushButton>(&item, 0)), maskedBitmap(kOnBitmap));
    EXPECT_EQ(shown(part<QPushButton>(&item, 1)), maskedBitmap(kThawedBitmap));
    EXPECT_EQ(shown(part<QPushButton>(&item, 2)), maskedBitmap(kUnlockedBitmap));

    const struct
    {
        const char *name;
        const char *shown;
    } cases[] = {{"", ""},
                 {"Walls", "Walls"},
                 {"ABCDEFGHIJ", "ABCDEFGHIJ"},
                 {"ABCDEFGHIJK", "ABCDEFGHI..."},
                 {"ABCDEFGHIJKLMNOP", "ABCDEFGHI..."}};

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        item.setLayerName(QString::fromLatin1(c.name));
        EXPECT_EQ(item.layerName(), QString::fromLatin1(c.shown));
    }
    EXPECT_EQ(item.currentLayerData().name, QStringLiteral("layer0"));

    // The colour button only shows the colour.
    QSignalSpy status(&item, &PvCc::LayerItem::statusChanged);
    part<QPushButton>(&item, 3)->click();
    EXPECT_EQ(status.count(), 0);
}

TEST_F(PvCcLayerComboBoxTest, RefillListsEveryLayerAndShowsTheCurrentOne)
{
    EXPECT_EQ(combo.size(), QSize(150, 20));
    EXPECT_EQ(combo.minimumSize(), combo.maximumSize());
    EXPECT_EQ(combo.lineEdit(), nullptr); // empty until the first refill

    combo.slotUpdate();
    ASSERT_EQ(list()->count(), 3);
    const char *const names[] = {"0", "Layer1", "Layer2"};
    for (int index = 0; index < 3; ++index) {
        ASSERT_NE(row(index), nullptr) << index;
        EXPECT_EQ(row(index)->currentLayerData().name, QString::fromLatin1(names[index]));
        EXPECT_EQ(list()->item(index)->sizeHint().height(), 25);
    }
    ASSERT_NE(field(), nullptr);
    EXPECT_EQ(fieldName(), QStringLiteral("0"));
    EXPECT_EQ(shown(part<QLabel>(field(), 0)), maskedBitmap(kOnBitmap));
    EXPECT_EQ(shown(part<QLabel>(field(), 1)), maskedBitmap(kThawedBitmap));
    EXPECT_EQ(shown(part<QLabel>(field(), 2)), maskedBitmap(kUnlockedBitmap));
    EXPECT_EQ(combo.getDisplayItem(), 0);
    EXPECT_EQ(list()->currentRow(), 0);
    EXPECT_FALSE(combo.view()->hasMouseTracking());

    // Open, the drop-down shows the layer items in rows 25 high.
    combo.show();
    combo.showPopup();
    EXPECT_TRUE(combo.view()->isVisible());
    EXPECT_EQ(combo.view()->visualRect(list()->model()->index(1, 0)).height(), 25);
    EXPECT_TRUE(row(1)->isVisible());
    combo.hidePopup();

    // Choosing another row leaves the field on the current layer.
    combo.setCurrentIndex(2);
    EXPECT_EQ(combo.currentIndex(), 2);
    EXPECT_EQ(fieldName(), QStringLiteral("0"));

    // A new current layer is found on the next refill; a refill rebuilds the rows.
    KtDbLayerTableRecord *layer2 = getLayerByName(QStringLiteral("Layer2"));
    ASSERT_NE(layer2, nullptr);
    const KtDbObjectId id = layer2->objectId();
    (void)layer2->close();
    ASSERT_EQ(drawing.database()->setClayer(id), Tavo::eOk);
    combo.slotUpdate();
    EXPECT_EQ(list()->count(), 3);
    EXPECT_EQ(combo.getDisplayItem(), 2);
    EXPECT_EQ(list()->currentRow(), 2);
    EXPECT_EQ(fieldName(), QStringLiteral("Layer2"));

    // Renamed behind the rows' back, the current layer is on no row.
    renameLayer("Layer2", L"Renamed");
    EXPECT_EQ(combo.getDisplayItem(), 3);
}

TEST_F(PvCcLayerComboBoxTest, OneLayerGivesOneRowAndNoDrawingLeavesTheField)
{
    PvSysvarTestDrawing single; // a new drawing holds layer "0" only
    combo.slotUpdate();
    ASSERT_EQ(list()->count(), 1);
    EXPECT_EQ(row(0)->currentLayerData().name, QStringLiteral("0"));
    EXPECT_EQ(fieldName(), QStringLiteral("0"));

    single.host().setWorkingDatabase(nullptr);
    combo.slotUpdate();
    EXPECT_EQ(list()->count(), 0);
    ASSERT_NE(field(), nullptr);
    EXPECT_EQ(fieldName(), QStringLiteral("0"));
    EXPECT_EQ(combo.getDisplayItem(), 0);
    combo.slotRowChanged(0);
    EXPECT_EQ(fieldName(), QStringLiteral("0"));

    // Never filled from a drawing, the field stays out of the combo box.
    PvCc::LayerComboBox empty;
    empty.slotUpdate();
    EXPECT_EQ(empty.lineEdit(), nullptr);
    EXPECT_EQ(qobject_cast<QListWidget *>(empty.view())->count(), 0);
}

TEST_F(PvCcLayerComboBoxTest, OnButtonTurnsTheLayerOffAndOnAgain)
{
    combo.slotUpdate();
    PvCc::LayerItem *layer1 = row(1);
    ASSERT_NE(layer1, nullptr);
    QPushButton *on = part<QPushButton>(layer1, 0);
    QSignalSpy status(layer1, &PvCc::LayerItem::statusChanged);
    QSignalSpy changed(&combo, &PvCc::LayerComboBox::layerComboBoxChanged);

    on->click();
    ASSERT_EQ(status.count(), 1);
    EXPECT_EQ(status[0][0].toInt(), 0);
    const auto sent = status[0][1].value<PvCc::LayerItemData>();
    EXPECT_FALSE(sent.isOn);
    EXPECT_EQ(sent.name, QStringLiteral("Layer1"));
    EXPECT_TRUE(recordFlag("Layer1", &KtDbLayerTableRecord::isOff));
    EXPECT_FALSE(layer1->currentLayerData().isOn);
    EXPECT_EQ(shown(on), maskedBitmap(kOffBitmap));
    // Another layer's row leaves the field on the current layer's state, and still notifies.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(shown(part<QLabel>(field(), 0)), maskedBitmap(kOnBitmap));

    on->click();
    ASSERT_EQ(status.count(), 2);
    EXPECT_TRUE(status[1][1].value<PvCc::LayerItemData>().isOn);
    EXPECT_FALSE(recordFlag("Layer1", &KtDbLayerTableRecord::isOff));
    EXPECT_EQ(shown(on), maskedBitmap(kOnBitmap));
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(PvCcLayerComboBoxTest, CurrentLayersRowUpdatesTheField)
{
    combo.slotUpdate();
    PvCc::LayerItem *layer0 = row(0);
    ASSERT_NE(layer0, nullptr);
    QSignalSpy changed(&combo, &PvCc::LayerComboBox::layerComboBoxChanged);

    const struct
    {
        const char *name;
        int button;
        const char *fieldBitmap;
    } cases[] = {{"lock", 2, kLockedBitmap},
                 {"unlock", 2, kUnlockedBitmap},
                 {"off", 0, kOffBitmap},
                 {"on", 0, kOnBitmap}};

    int notices = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        part<QPushButton>(layer0, c.button)->click();
        EXPECT_EQ(changed.count(), ++notices);
        EXPECT_EQ(shown(part<QLabel>(field(), c.button)), maskedBitmap(c.fieldBitmap));
        EXPECT_EQ(shown(part<QPushButton>(layer0, c.button)), maskedBitmap(c.fieldBitmap));
    }
    EXPECT_FALSE(recordFlag("0", &KtDbLayerTableRecord::isLocked));
    EXPECT_FALSE(recordFlag("0", &KtDbLayerTableRecord::isOff));
}

// Every switch from a row, of the current layer or another, taken or refused by the drawing,
// tells the graphics that the layer table changed and announces the change once.
TEST_F(PvCcLayerComboBoxTest, EverySwitchRepaintsTheDrawingOnce)
{
    PvCcGraphicsDocument document;
    TavoActiveDocument *saved = tavoSetActiveDocument(&document);
    combo.slotUpdate();
    QSignalSpy changed(&combo, &PvCc::LayerComboBox::layerComboBoxChanged);
    EXPECT_EQ(document.counting.repaints, 0); // a refill alone repaints nothing

    const struct
    {
        const char *name;
        int row;
        int button;
    } cases[] = {{"lock the current layer", 0, 2},
                 {"turn another layer off", 1, 0},
                 {"freeze the current layer, refused", 0, 1},
                 {"freeze another layer", 2, 1}};

    int notices = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        part<QPushButton>(row(c.row), c.button)->click();
        ++notices;
        EXPECT_EQ(document.counting.repaints, notices);
        EXPECT_EQ(changed.count(), notices);
    }
    (void)tavoSetActiveDocument(saved);
}

// An owner that installs a line edit of its own makes Qt delete the field; the combo box goes on
// refilling and switching without it, and is destroyed without deleting the field twice.
TEST_F(PvCcLayerComboBoxTest, ReplacedFieldIsNotUsedAgain)
{
    auto *combo = new PvCc::LayerComboBox;
    combo->slotUpdate();
    auto *own = new QLineEdit;
    combo->setLineEdit(own);
    combo->slotUpdate();
    EXPECT_EQ(combo->lineEdit(), own);
    auto *list = qobject_cast<QListWidget *>(combo->view());
    ASSERT_EQ(list->count(), 3);
    auto *layer0 = qobject_cast<PvCc::LayerItem *>(list->itemWidget(list->item(0)));
    QSignalSpy changed(combo, &PvCc::LayerComboBox::layerComboBoxChanged);
    part<QPushButton>(layer0, 2)->click();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(recordFlag("0", &KtDbLayerTableRecord::isLocked));
    delete combo;
}

// The drawing refuses to freeze its current layer, and a layer renamed since the refill matches
// no row's name: neither writes, so neither row flips, yet both notify with the unchanged record.
TEST_F(PvCcLayerComboBoxTest, RefusedSwitchesLeaveTheRowAsTheDrawingIs)
{
    combo.slotUpdate();
    PvCc::LayerItem *layer0 = row(0);
    ASSERT_NE(layer0, nullptr);
    QPushButton *freeze = part<QPushButton>(layer0, 1);
    QSignalSpy status(layer0, &PvCc::LayerItem::statusChanged);
    QSignalSpy changed(&combo, &PvCc::LayerComboBox::layerComboBoxChanged);

    freeze->click();
    ASSERT_EQ(status.count(), 1);
    EXPECT_EQ(status[0][0].toInt(), 1);
    EXPECT_FALSE(status[0][1].value<PvCc::LayerItemData>().isFrozen);
    EXPECT_FALSE(layer0->currentLayerData().isFrozen);
    EXPECT_FALSE(recordFlag("0", &KtDbLayerTableRecord::isFrozen));
    EXPECT_EQ(shown(freeze), maskedBitmap(kThawedBitmap));
    EXPECT_EQ(shown(part<QLabel>(field(), 1)), maskedBitmap(kThawedBitmap));
    EXPECT_EQ(changed.count(), 1);

    // Another layer freezes.
    part<QPushButton>(row(2), 1)->click();
    EXPECT_TRUE(recordFlag("Layer2", &KtDbLayerTableRecord::isFrozen));
    EXPECT_TRUE(row(2)->currentLayerData().isFrozen);
    EXPECT_EQ(shown(part<QPushButton>(row(2), 1)), maskedBitmap(kFrozenBitmap));

    renameLayer("Layer1", L"Elsewhere");
    PvCc::LayerItem *layer1 = row(1);
    QSignalSpy gone(layer1, &PvCc::LayerItem::statusChanged);
    for (int button = 0; button < 3; ++button)
        part<QPushButton>(layer1, button)->click();
    ASSERT_EQ(gone.count(), 3);
    const PvCc::LayerItemData kept = layer1->currentLayerData();
    EXPECT_TRUE(kept.isOn);
    EXPECT_FALSE(kept.isFrozen);
    EXPECT_FALSE(kept.isLocked);
    EXPECT_EQ(shown(part<QPushButton>(layer1, 0)), maskedBitmap(kOnBitmap));
    EXPECT_EQ(shown(part<QPushButton>(layer1, 1)), maskedBitmap(kThawedBitmap));
    EXPECT_EQ(shown(part<QPushButton>(layer1, 2)), maskedBitmap(kUnlockedBitmap));
    EXPECT_FALSE(recordFlag("Elsewhere", &KtDbLayerTableRecord::isOff));
    EXPECT_FALSE(recordFlag("Elsewhere", &KtDbLayerTableRecord::isFrozen));
    EXPECT_FALSE(recordFlag("Elsewhere", &KtDbLayerTableRecord::isLocked));
}

} // namespace

namespace {

// A corpus drawing with a frozen layer: the rows come in its table's order, and thawing that
// layer from its row changes the record.
TEST(PvCcLayerComboBoxCorpusTest, RowsFollowTheFilesLayerTable)
{
    PvCcCorpusLayerDrawing drawing;
    if (!drawing.present)
        GTEST_SKIP() << "no corpus";
    ASSERT_TRUE(drawing.loaded);

    PvCc::LayerComboBox combo;
    combo.slotUpdate();
    auto *list = qobject_cast<QListWidget *>(combo.view());
    ASSERT_EQ(list->count(), 5);
    QStringList names;
    for (int index = 0; index < list->count(); ++index)
        names << qobject_cast<PvCc::LayerItem *>(list->itemWidget(list->item(index)))
                         ->currentLayerData()
                         .name;
    EXPECT_EQ(names.join(','), QStringLiteral("0,Layer1,Layer2,Layer3,Defpoints"));
    auto *field = dynamic_cast<PvCc::LayerEdit *>(combo.lineEdit());
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(part<QLabel>(field, 4)->text(), QStringLiteral("0"));

    auto *layer3 = qobject_cast<PvCc::LayerItem *>(list->itemWidget(list->item(3)));
    ASSERT_TRUE(layer3->currentLayerData().isFrozen);
    QPushButton *freeze = part<QPushButton>(layer3, 1);
    EXPECT_EQ(shown(freeze), maskedBitmap(kFrozenBitmap));
    freeze->click();
    EXPECT_FALSE(layer3->currentLayerData().isFrozen);
    EXPECT_EQ(shown(freeze), maskedBitmap(kThawedBitmap));
    KtDbLayerTableRecord *record = getLayerByName(QStringLiteral("Layer3"));
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(record->isFrozen());
    (void)record->close();
}

} // namespace
