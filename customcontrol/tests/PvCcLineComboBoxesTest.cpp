/*
 * Drives the lineweight, linetype and text style combo boxes through their own widgets and
 * compares row texts, sample pictures, drop-down heights and the caption of the closed field. The
 * lineweight box takes the most care, as its list grows when first opened and its texts follow the
 * unit chosen in a modal dialog. That dialog blocks the call that opens it, so a test must
 * register its answer with pvWhenModal before opening it; in the other order the test would wait
 * for input that never comes.
 */
#include "PvCcLineComboBoxes.h"

#include "PvCcLineWeightDialog.h"
#include "PvCcSamplePix.h"
#include "PvWhenModal.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

// Named, so that the helpers stay apart from other tests built into the same unit.
namespace lineComboBoxesTest {

// Needs no row count: the loop relies on item() giving null for the row after the last.
QStringList rowTexts(const PvCc::BaseComboBox &combo)
{
    QStringList texts;
    for (int row = 0; combo.item(row); ++row)
        texts << combo.item(row)->text();
    return texts;
}

// The height comes from the size hint of the view's first row, so it can be read without opening
// the drop-down.
int dropDownHeight(const PvCc::BaseComboBox &combo)
{
    return combo.view()->model()->index(0, 0).data(Qt::SizeHintRole).toSize().height();
}

// The closed field has a caption of its own, so the tests check it besides the current row: one
// could change without the other.
QString field(const PvCc::BaseComboBox &combo)
{
    return combo.baseEdit()->currentCaption();
}

// A missing button is recorded as a failure here, but the null pointer is still returned.
QPushButton *settingsButton(const PvCc::BaseComboBox &combo)
{
    auto *button = combo.findChild<QPushButton *>(QStringLiteral("customSettingBtn"));
    EXPECT_NE(button, nullptr);
    return button;
}

// Images of different formats do not compare equal even when they look the same, so both sides are
// brought to one format first.
QImage image(const QPixmap &pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

// Answers the lineweight dialog: picks the unit and the row, then presses the button.
void answerDialog(bool inches, int row, const char *button)
{
    // The function runs after answerDialog() has returned, so it captures by value. The button
    // name is kept as a pointer and must outlive the call, as the string literals passed here do.
    pvWhenModal([inches, row, button](QWidget *dialog) {
        auto *unit = dialog->findChild<QRadioButton *>(
                QString::fromLatin1(inches ? "inRadioBnt" : "mmRadioBnt"));
        auto *rows = dialog->findChild<QListWidget *>(QStringLiteral("listWidget"));
        auto *press = dialog->findChild<QPushButton *>(QString::fromLatin1(button));
        if (!unit || !rows || !press) {
            ADD_FAILURE() << "the lineweight dialog lacks its controls";
            // Closing the dialog ends its event loop; otherwise a missing control would leave the
            // test hanging instead of failing.
            dialog->close();
            return;
        }
        unit->click();
        rows->setCurrentRow(row);
        press->click();
    });
}

} // namespace lineComboBoxesTest

using namespace lineComboBoxesTest;

TEST(PvCcLineWidthComboBox, GrowsFromNineToTwentySevenRowsAtItsFirstOpening)
{
    PvCc::LineWidthComboBox combo;
    PvCc::LineWidthComboBox other;
    EXPECT_EQ(combo.size(), QSize(150, 20));
    EXPECT_EQ(field(combo), QStringLiteral("By Layer"));
    EXPECT_EQ(settingsButton(combo)->text(), QStringLiteral("Lineweight settings..."));
    const QStringList first = rowTexts(combo);
    ASSERT_EQ(first.size(), 9);
    EXPECT_EQ(first.first(), QStringLiteral("By Layer"));
    EXPECT_EQ(first.last(), QStringLiteral("0.18 mm"));
    EXPECT_EQ(dropDownHeight(combo), 210);

    combo.show();
    combo.showPopup();
    combo.hidePopup();
    const QStringList all = rowTexts(combo);
    ASSERT_EQ(all.size(), 27);
    EXPECT_EQ(all.mid(0, 9), first);
    EXPECT_EQ(all.at(9), QStringLiteral("0.20 mm"));
    EXPECT_EQ(all.last(), QStringLiteral("2.11 mm"));
    EXPECT_EQ(dropDownHeight(combo), 210);
    // A second opening must not append again: 18 more rows would make 45.
    combo.showPopup();
    combo.hidePopup();
    EXPECT_EQ(rowTexts(combo).size(), 27);
    // Each combo box appends its own rows at its own first opening.
    EXPECT_EQ(rowTexts(other).size(), 9);
    other.show();
    other.showPopup();
    other.hidePopup();
    EXPECT_EQ(rowTexts(other), all);
}

TEST(PvCcLineWidthComboBox, SamplesThickenByRow)
{
    PvCc::LineWidthComboBox combo;
    // Appends the later rows without opening the drop-down, so that the cases can reach row 26.
    combo.slotAddMoreItem();

    // Row 10 is the last hairline, rows 11 to 13 are 2 wide, and from row 14 on the width is
    // row - 11 + 0.5.
    const struct
    {
        // The last two cases follow the formula: 14 - 11 + 0.5 = 3.5 and 26 - 11 + 0.5 = 15.5.
        int row;
        double penWidth;
    } cases[] = {{0, 1.0}, {10, 1.0}, {11, 2.0}, {13, 2.0}, {14, 3.5}, {26, 15.5}};

    for (const auto &c : cases) {
        ASSERT_NE(combo.item(c.row), nullptr) << c.row;
        EXPECT_EQ(image(combo.item(c.row)->icon().pixmap(QSize(48, 16))),
                  image(drawLineWeight(c.penWidth)))
                << c.row;
    }
}

TEST(PvCcLineWidthComboBox, AcceptingInchesShowsTheRowsInInches)
{
    PvCc::LineWidthComboBox combo;
    combo.show();
    combo.showPopup();
    answerDialog(true, 20, "okBnt");
    settingsButton(combo)->click();
    EXPECT_EQ(combo.currentRow(), 20);
    // Row 20 is 1.00 mm, and 1.00 / 25.4 = 0.0394, shown with three decimals. In the same way the
    // last row turns 2.11 mm into 0.083.
    EXPECT_EQ(field(combo), QStringLiteral("0.039 \""));
    EXPECT_FALSE(combo.view()->isVisible());
    const QStringList inches = rowTexts(combo);
    ASSERT_EQ(inches.size(), 27);
    // The first three rows are words and not widths, so the change of unit leaves them as they
    // are.
    EXPECT_EQ(inches.mid(0, 3), (QStringList{"By Layer", "By Block", "Default"}));
    EXPECT_EQ(inches.at(3), QStringLiteral("0.000 \""));
    EXPECT_EQ(inches.at(26), QStringLiteral("0.083 \""));

    // Accepted with millimetres again, the rows take their millimetre texts back.
    answerDialog(false, 4, "okBnt");
    combo.openDialog();
    EXPECT_EQ(combo.currentRow(), 4);
    EXPECT_EQ(field(combo), QStringLiteral("0.05 mm"));
    EXPECT_EQ(rowTexts(combo).at(20), QStringLiteral("1.00 mm"));
}

TEST(PvCcLineWidthComboBox, CancellingKeepsRowAndTexts)
{
    PvCc::LineWidthComboBox combo;
    combo.show();
    combo.showPopup();
    combo.setCurrentIndex(5);
    const QStringList before = rowTexts(combo);
    // The answer picks inches and row 20 before it cancels, so a dialog that applied its choices
    // straight away would show up in the row or in the texts.
    answerDialog(true, 20, "cancelBnt");
    combo.openDialog();
    EXPECT_EQ(combo.currentRow(), 5);
    EXPECT_EQ(field(combo), QStringLiteral("0.09 mm"));
    EXPECT_EQ(rowTexts(combo), before);
}

TEST(PvCcLineWidthComboBox, DialogBeforeTheFirstOpeningCanChooseALateRow)
{
    // The dialog offers all 27 rows even when the drop-down has never opened.
    PvCc::LineWidthComboBox combo;
    // The box still has 9 rows, so row 26 does not exist in it yet. Accepting has to append the
    // other 18 before the row can be selected.
    answerDialog(false, 26, "okBnt");
    combo.openDialog();
    EXPECT_EQ(rowTexts(combo).size(), 27);
    EXPECT_EQ(combo.currentRow(), 26);
    EXPECT_EQ(field(combo), QStringLiteral("2.11 mm"));
}

TEST(PvCcLineWidthComboBox, AcceptedWithoutACurrentRowKeepsTheRow)
{
    PvCc::LineWidthComboBox combo;
    combo.setCurrentIndex(7);
    pvWhenModal([](QWidget *dialog) {
        auto *rows = dialog->findChild<QListWidget *>(QStringLiteral("listWidget"));
        auto *inches = dialog->findChild<QRadioButton *>(QStringLiteral("inRadioBnt"));
        auto *ok = dialog->findChild<QPushButton *>(QStringLiteral("okBnt"));
        if (!rows || !inches || !ok) {
            ADD_FAILURE() << "the lineweight dialog lacks its controls";
            dialog->close();
            return;
        }
        inches->click();
        // Row -1 leaves the list without a current row. The unit is still accepted, so the field
        // turns to inches while row 7 stays selected.
        rows->setCurrentRow(-1);
        ok->click();
    });
    combo.openDialog();
    EXPECT_EQ(combo.currentRow(), 7);
    EXPECT_EQ(field(combo), QStringLiteral("0.006 \""));
}

TEST(PvCcLineTypeComboBox, ThreeSolidRowsNinetyHigh)
{
    PvCc::LineTypeComboBox combo;
    EXPECT_EQ(combo.size(), QSize(150, 20));
    EXPECT_EQ(rowTexts(combo), (QStringList{"By Layer", "By Block", "Continuous"}));
    EXPECT_EQ(dropDownHeight(combo), 90);
    EXPECT_EQ(field(combo), QStringLiteral("By Layer"));
    const QImage solid = image(drawLineType(Qt::SolidLine));
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(image(combo.item(row)->icon().pixmap(QSize(48, 16))), solid) << row;

    // "Others..." opens nothing and changes nothing.
    EXPECT_EQ(settingsButton(combo)->text(), QStringLiteral("Others..."));
    combo.setCurrentIndex(2);
    // No answer is registered here: a modal dialog would block this click. Row 2 is chosen
    // beforehand so that a fall back to the first row would be noticed.
    settingsButton(combo)->click();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(combo.currentRow(), 2);
    EXPECT_EQ(field(combo), QStringLiteral("Continuous"));
}

TEST(PvCcTextStyleComboBox, ShowsStandardWithoutAPicture)
{
    PvCc::TextStyleComboBox combo;
    combo.show();
    EXPECT_EQ(combo.size(), QSize(150, 20));
    EXPECT_EQ(rowTexts(combo), QStringList{"Standard"});
    EXPECT_EQ(field(combo), QStringLiteral("Standard"));
    EXPECT_FALSE(combo.baseEdit()->isIconShown());
    EXPECT_EQ(dropDownHeight(combo), 110);
    // The rows sit in a list widget inside the drop-down, and here it lays them out as icons in
    // cells of 80 by 80.
    auto *list = combo.findChild<QListWidget *>(QStringLiteral("customListView"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->viewMode(), QListView::IconMode);
    EXPECT_EQ(list->gridSize(), QSize(80, 80));

    // The sample: white, framed in black from (1, 1) to (45, 14).
    const QImage sample = image(combo.item(0)->icon().pixmap(QSize(48, 16)));
    ASSERT_EQ(sample.size(), QSize(48, 16));
    // The pixels are taken in pairs: two opposite corners of the frame must be black, and points
    // just outside it on either side must be white.
    EXPECT_EQ(sample.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(sample.pixel(1, 1), qRgb(0, 0, 0));
    EXPECT_EQ(sample.pixel(45, 14), qRgb(0, 0, 0));
    EXPECT_EQ(sample.pixel(46, 15), qRgb(255, 255, 255));
    EXPECT_EQ(sample.pixel(47, 8), qRgb(255, 255, 255));
    EXPECT_EQ(settingsButton(combo)->text(), QStringLiteral("Manager Text Styles..."));
    settingsButton(combo)->click();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
