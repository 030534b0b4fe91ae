/*
 * Drives the two line weight dialogs, PvLineWeightDialog (the settings dialog) and
 * LayerLineWeightDialog (the layer dialog), through their child widgets, which the helpers look up
 * by object name. The tables at the top hold the expected row texts, and the helpers turn lists,
 * combo boxes and icons into values that compare directly. A test that needs an open dialog first
 * hands pvWhenModal a callback and then calls exec(), which blocks until the callback has closed
 * the dialog, while signal spies made beforehand record what was emitted. The row number ties
 * list, label, icon and signal together.
 */
#include "PvCcLineWeightDialog.h"

#include "PvCcSamplePix.h"
#include "PvWhenModal.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

// Named, so that the helpers stay apart from other tests built into the same unit.
namespace lineWeightDialogTest {

// The standard widths in the order both dialogs list them.
struct Width
{
    // Both texts are compared verbatim with the rows, including the blank and the inch sign.
    // Inches are rounded to three decimals: 0.25 / 25.4 is 0.0098, listed as 0.010.
    const char *mm;
    const char *inches;
};

// The index here is not the row. Entry i stands at row i + 3 of the settings list, at row i + 1 of
// the layer list and at index i of the combo box. 0.30 mm is entry 8, so it is row 11 in one list
// and row 9 in the other.
const Width kWidths[24] = {
        {"0.00 mm", "0.000 \""}, {"0.05 mm", "0.002 \""}, {"0.09 mm", "0.004 \""},
        {"0.13 mm", "0.005 \""}, {"0.15 mm", "0.006 \""}, {"0.18 mm", "0.007 \""},
        {"0.20 mm", "0.008 \""}, {"0.25 mm", "0.010 \""}, {"0.30 mm", "0.012 \""},
        {"0.35 mm", "0.014 \""}, {"0.40 mm", "0.016 \""}, {"0.50 mm", "0.020 \""},
        {"0.53 mm", "0.021 \""}, {"0.60 mm", "0.024 \""}, {"0.70 mm", "0.028 \""},
        {"0.80 mm", "0.031 \""}, {"0.90 mm", "0.035 \""}, {"1.00 mm", "0.039 \""},
        {"1.06 mm", "0.042 \""}, {"1.20 mm", "0.047 \""}, {"1.40 mm", "0.055 \""},
        {"1.58 mm", "0.062 \""}, {"2.00 mm", "0.079 \""}, {"2.11 mm", "0.083 \""},
};

// These rows stand ahead of the widths in the settings list and shift it by three. The layer list
// has just "Default" there, and the combo box has none of them.
const QStringList kLeadRows = {"By Layer", "By Block", "Default"};

// Searches the whole tree below the dialog. A missing widget is reported with EXPECT because the
// ASSERT macros need a function that returns void, so the null pointer still goes back to the
// caller.
template <class T> T *child(const QWidget &dialog, const char *name)
{
    T *widget = dialog.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

QListWidget *list(const QWidget &dialog)
{
    return child<QListWidget>(dialog, "listWidget");
}

QString labelText(const QWidget &dialog, const char *name)
{
    return child<QLabel>(dialog, name)->text();
}

QStringList rowTexts(const QListWidget *rows)
{
    QStringList texts;
    for (int row = 0; row < rows->count(); ++row)
        texts << rows->item(row)->text();
    return texts;
}

QStringList comboTexts(const QComboBox *combo)
{
    QStringList texts;
    for (int index = 0; index < combo->count(); ++index)
        texts << combo->itemText(index);
    return texts;
}

QStringList widthTexts(bool inches)
{
    QStringList texts;
    for (const Width &width : kWidths)
        texts << QString::fromUtf8(inches ? width.inches : width.mm);
    return texts;
}

// Renders at the icon size of the lists and converts to one format, because comparing two QImages
// takes their size and format into account as well as their pixels.
QImage iconImage(const QIcon &icon)
{
    return icon.pixmap(QSize(48, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Uses the same conversion as iconImage(), so that an icon and a freshly drawn sample of equal pen
// width compare equal pixel by pixel.
QImage sampleImage(double penWidth)
{
    return drawLineWeight(penWidth).toImage().convertToFormat(QImage::Format_ARGB32);
}

// click() runs the connected slots before it returns, so a click that opens a modal box comes back
// only after that box has closed.
void clickButton(QWidget *window, const char *name)
{
    if (QPushButton *button = child<QPushButton>(*window, name))
        button->click();
}

// A shown list makes its first row current when it takes the focus; this leaves none current.
void clickWithNoCurrentRow(QWidget *window, const char *name)
{
    if (QListWidget *rows = list(*window))
        rows->setCurrentRow(-1);
    // No event loop runs between clearing the row and this click, so a late focus change cannot
    // make a row current again in between.
    clickButton(window, name);
}

// The 27 rows are 3 lead rows and 24 widths. The dialog is not shown here, so no focus change can
// touch the current row, which stays at -1.
TEST(PvLineWeightDialog, StartsWithTwentySevenRowsInMillimetres)
{
    PvCc::PvLineWeightDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Lineweight Settings"));
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowContextHelpButtonHint);

    QListWidget *rows = list(dialog);
    EXPECT_EQ(rowTexts(rows), kLeadRows + widthTexts(false));
    EXPECT_EQ(rows->currentRow(), -1);
    EXPECT_EQ(rows->iconSize(), QSize(48, 16));
    EXPECT_EQ(rows->minimumWidth(), 150);
    EXPECT_EQ(rows->maximumWidth(), 150);

    const QComboBox *combo = child<QComboBox>(dialog, "comboBox");
    EXPECT_EQ(comboTexts(combo), widthTexts(false)); // combo index = row - 3
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(combo->iconSize(), QSize(48, 16));
    EXPECT_FALSE(combo->itemData(0).isValid());

    EXPECT_TRUE(child<QRadioButton>(dialog, "mmRadioBnt")->isChecked());
    EXPECT_FALSE(child<QRadioButton>(dialog, "inRadioBnt")->isChecked());
    EXPECT_EQ(child<QSlider>(dialog, "horizontalSlider")->value(), 45);
    for (const char *name : {"pixLabel", "pixLabel1"}) {
        SCOPED_TRACE(name);
        // Qt::ReturnByValue picks the overload that returns a pixmap instead of a pointer, so a
        // label without a picture gives a null pixmap that the next check catches.
        const QPixmap frame = child<QLabel>(dialog, name)->pixmap(Qt::ReturnByValue);
        EXPECT_FALSE(frame.isNull());
        EXPECT_EQ(frame.size(), QSize(20, 20));
    }

    // The form's placeholder and the row text differ by a blank.
    EXPECT_EQ(labelText(dialog, "nameLabel"), QStringLiteral("ByLayer"));
    // Selecting row 0 replaces the placeholder with the text of the row itself, which is how the
    // blank gets in.
    dialog.setCurrentLineweight(0);
    EXPECT_EQ(labelText(dialog, "nameLabel"), QStringLiteral("By Layer"));
}

// A unit change must rewrite the texts in place. Rebuilding the list could lose the current row or
// the icons, so both are compared after each click.
TEST(PvLineWeightDialog, UnitButtonsSwitchTheWidthTextsOnly)
{
    PvCc::PvLineWeightDialog dialog;
    QListWidget *rows = list(dialog);
    const QComboBox *combo = child<QComboBox>(dialog, "comboBox");
    QRadioButton *mm = child<QRadioButton>(dialog, "mmRadioBnt");
    QRadioButton *inches = child<QRadioButton>(dialog, "inRadioBnt");

    // With no row current the label keeps its text.
    inches->click();
    EXPECT_EQ(labelText(dialog, "nameLabel"), QStringLiteral("ByLayer"));
    // Back to millimetres, because the label is expected to show 0.25 mm for row 10 below.
    mm->click();

    dialog.setCurrentLineweight(10);
    EXPECT_EQ(labelText(dialog, "nameLabel"), QStringLiteral("0.25 mm"));
    const QImage iconBefore = iconImage(rows->item(10)->icon());

    struct Step
    {
        const char *name;
        QRadioButton *button;
        bool inches;
    };

    // The repeated click on inches shows that the unit is set and not toggled: the button is
    // already checked, and the texts must stay as they are.
    const Step steps[] = {
            {"to inches", inches, true},
            {"inches again", inches, true},
            {"back to millimetres", mm, false},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        step.button->click();
        EXPECT_EQ(rowTexts(rows), kLeadRows + widthTexts(step.inches));
        EXPECT_EQ(comboTexts(combo), widthTexts(step.inches));
        EXPECT_EQ(labelText(dialog, "nameLabel"),
                  step.inches ? QStringLiteral("0.010 \"") : QStringLiteral("0.25 mm"));
        EXPECT_EQ(rows->currentRow(), 10);
        EXPECT_EQ(iconImage(rows->item(10)->icon()), iconBefore);
        // The combo box must stay free of the lead rows in either unit, or its index would no
        // longer be the row less 3.
        for (const QString &lead : kLeadRows)
            EXPECT_EQ(combo->findText(lead), -1) << lead.toStdString();
    }
}

// The signal carries the unit flag, true for millimetres, and then the row. The unit does not
// alter the row: row 5 in inches is still reported as 5.
TEST(PvLineWeightDialog, OkReportsUnitAndRowBeforeExecReturns)
{
    struct Case
    {
        const char *name;
        int row; // -1: no setCurrentLineweight
        bool inches;
        bool expectedIsMM;
        int expectedRow;
    };

    const Case cases[] = {
            {"row 5 in inches", 5, true, false, 5},
            {"By Layer in millimetres", 0, false, true, 0},
            {"no current row", -1, false, true, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvCc::PvLineWeightDialog dialog;
        if (c.row >= 0)
            dialog.setCurrentLineweight(c.row);
        if (c.inches)
            child<QRadioButton>(dialog, "inRadioBnt")->click();
        QSignalSpy changed(&dialog, &PvCc::PvLineWeightDialog::lineWeightChanged);
        // The lambda runs inside the emit, so it sees whether the dialog is still visible at that
        // moment. A dialog that emitted only after closing would leave this false.
        bool openAtSignal = false;
        QObject::connect(&dialog, &PvCc::PvLineWeightDialog::lineWeightChanged,
                         [&] { openAtSignal = dialog.isVisible(); });

        const bool noRow = c.row < 0;
        // Has to be set up before exec(), which does not return until the dialog closes. The row
        // is cleared inside the callback because showing the dialog can make the first row
        // current.
        pvWhenModal([noRow](QWidget *modal) {
            if (noRow)
                clickWithNoCurrentRow(modal, "okBnt");
            else
                clickButton(modal, "okBnt");
        });
        EXPECT_EQ(dialog.exec(), int(QDialog::Accepted));
        // ASSERT ends the test here when nothing was emitted, since the lines below index the
        // first emission.
        ASSERT_EQ(changed.count(), 1);
        EXPECT_EQ(changed[0][0].toBool(), c.expectedIsMM);
        EXPECT_EQ(changed[0][1].toInt(), c.expectedRow);
        EXPECT_TRUE(openAtSignal);
    }
}

// setCurrentLineweight() sets both labels, while a later move in the list changes the new one
// alone. So the old label keeps the starting width for comparison with the choice.
TEST(LayerLineWeightDialog, ListsDefaultAndTheWidthsAndFollowsTheSelection)
{
    PvCc::LayerLineWeightDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("LineWeight"));
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowContextHelpButtonHint);
    QListWidget *rows = list(dialog);
    EXPECT_EQ(rowTexts(rows), QStringList{"Default"} + widthTexts(false));
    EXPECT_EQ(rows->iconSize(), QSize(48, 16));
    EXPECT_EQ(labelText(dialog, "oldLabel"), QStringLiteral("Default"));
    // This starting text has no blank and so differs from the row text "0.00 mm"; it gives way to
    // a row text once a row is set.
    EXPECT_EQ(labelText(dialog, "newLabel"), QStringLiteral("0.00mm"));

    // Row 9 is entry 8 of kWidths, as "Default" takes row 0.
    dialog.setCurrentLineweight(9);
    EXPECT_EQ(rows->currentRow(), 9);
    EXPECT_EQ(labelText(dialog, "oldLabel"), QStringLiteral("0.30 mm"));
    EXPECT_EQ(labelText(dialog, "newLabel"), QStringLiteral("0.30 mm"));

    rows->setCurrentRow(12);
    EXPECT_EQ(labelText(dialog, "oldLabel"), QStringLiteral("0.30 mm"));
    EXPECT_EQ(labelText(dialog, "newLabel"), QStringLiteral("0.50 mm"));

    QSignalSpy changed(&dialog, &PvCc::LayerLineWeightDialog::layerLineWeightChanged);
    pvWhenModal([](QWidget *modal) { clickButton(modal, "okBtn"); });
    EXPECT_EQ(dialog.exec(), int(QDialog::Accepted));
    ASSERT_EQ(changed.count(), 1);
    // This signal carries the row alone, without a unit flag, and reports the row picked in the
    // list (12), not the one set at the start (9).
    EXPECT_EQ(changed[0][0].toInt(), 12);
}

TEST(LayerLineWeightDialog, OkWithNoCurrentRowReportsMinusOne)
{
    PvCc::LayerLineWeightDialog dialog;
    // One "Default" row and 24 widths, so the valid rows are 0 to 24.
    ASSERT_EQ(list(dialog)->count(), 25);
    QSignalSpy changed(&dialog, &PvCc::LayerLineWeightDialog::layerLineWeightChanged);
    QString newText;
    pvWhenModal([&newText](QWidget *modal) {
        clickWithNoCurrentRow(modal, "okBtn");
        // Read in the callback, after the click and before exec() returns, so it is the text that
        // goes with the cleared row.
        newText = labelText(*modal, "newLabel");
    });
    EXPECT_EQ(dialog.exec(), int(QDialog::Accepted));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toInt(), -1);
    EXPECT_TRUE(newText.isEmpty());
}

// Every way of leaving without "OK" rejects, emits nothing and keeps the user's state.
TEST(PvCcLineWeightDialogs, DismissingEmitsNothingAndKeepsTheState)
{
    struct Way
    {
        const char *name;
        // The button name is passed in because the two dialogs spell it differently, "cancelBnt"
        // and "cancelBtn". Escape and closing the window have no use for it; QDialog turns both
        // into a rejection.
        std::function<void(QWidget *, const char *cancelName)> act;
    };

    const Way ways[] = {
            {"Cancel", [](QWidget *modal, const char *cancel) { clickButton(modal, cancel); }},
            {"Escape",
             [](QWidget *modal, const char *) { QTest::keyClick(modal, Qt::Key_Escape); }},
            {"closing the window", [](QWidget *modal, const char *) { modal->close(); }},
    };
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        {
            // Each way of leaving gets fresh dialogs, so that no state carries over from the one
            // before. The spy is made after the setup and counts only what leaving the dialog
            // emits.
            PvCc::PvLineWeightDialog dialog;
            dialog.setCurrentLineweight(12);
            child<QRadioButton>(dialog, "inRadioBnt")->click();
            QSignalSpy changed(&dialog, &PvCc::PvLineWeightDialog::lineWeightChanged);
            pvWhenModal([&way](QWidget *modal) { way.act(modal, "cancelBnt"); });
            EXPECT_EQ(dialog.exec(), int(QDialog::Rejected));
            EXPECT_EQ(changed.count(), 0);
            EXPECT_EQ(list(dialog)->currentRow(), 12);
            EXPECT_TRUE(child<QRadioButton>(dialog, "inRadioBnt")->isChecked());
            // Row 12 is entry 9 of kWidths, 0.35 mm, shown in inches since the unit was switched
            // before the dialog opened.
            EXPECT_EQ(labelText(dialog, "nameLabel"), QStringLiteral("0.014 \""));
        }
        {
            PvCc::LayerLineWeightDialog dialog;
            dialog.setCurrentLineweight(3);
            QSignalSpy changed(&dialog, &PvCc::LayerLineWeightDialog::layerLineWeightChanged);
            pvWhenModal([&way](QWidget *modal) { way.act(modal, "cancelBtn"); });
            EXPECT_EQ(dialog.exec(), int(QDialog::Rejected));
            EXPECT_EQ(changed.count(), 0);
            EXPECT_EQ(list(dialog)->currentRow(), 3);
        }
    }
}

// The pen width goes by the row of each dialog, so one width has different samples in the two.
TEST(PvCcLineWeightDialogs, IconPenWidthFollowsTheRow)
{
    PvCc::LayerLineWeightDialog layerDialog;
    PvCc::PvLineWeightDialog settingsDialog;
    const QComboBox *combo = child<QComboBox>(settingsDialog, "comboBox");

    struct Case
    {
        const char *name;
        const QDialog *dialog;
        int row;
        const char *text;
        double penWidth;
        double neighbourWidth; // the width of the next band of the rule, to show the two differ
    };

    // The rows sit at the edges of the bands: 1.0 up to row 10, 2.0 for rows 11 to 13, and row -
    // 11 + 0.5 from row 14 on. Row 14 gives 3.5, row 26 gives 15.5, and 2.11 mm at row 24 of the
    // layer list gives 13.5.
    const Case cases[] = {
            {"0.30 mm in the layer dialog", &layerDialog, 9, "0.30 mm", 1.0, 2.0},
            {"2.11 mm in the layer dialog", &layerDialog, 24, "2.11 mm", 13.5, 15.5},
            {"Default in the layer dialog", &layerDialog, 0, "Default", 1.0, 2.0},
            {"By Layer in the settings dialog", &settingsDialog, 0, "By Layer", 1.0, 2.0},
            {"last row of 1.0", &settingsDialog, 10, "0.25 mm", 1.0, 2.0},
            {"0.30 mm in the settings dialog", &settingsDialog, 11, "0.30 mm", 2.0, 1.0},
            {"last row of 2.0", &settingsDialog, 13, "0.40 mm", 2.0, 3.5},
            {"first row of row - 11 + 0.5", &settingsDialog, 14, "0.50 mm", 3.5, 2.0},
            {"2.11 mm in the settings dialog", &settingsDialog, 26, "2.11 mm", 15.5, 13.5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QListWidgetItem *item = list(*c.dialog)->item(c.row);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(), QString::fromUtf8(c.text));
        const QImage icon = iconImage(item->icon());
        EXPECT_EQ(icon, sampleImage(c.penWidth));
        // Equality alone would also hold if two pen widths drew the same picture; this shows that
        // the sample does tell the bands apart.
        EXPECT_NE(icon, sampleImage(c.neighbourWidth));
        // The combo box repeats the icon of the list row, three places earlier. Rows 0 to 2 have
        // no entry there.
        if (c.dialog == &settingsDialog && c.row >= 3) {
            EXPECT_EQ(iconImage(combo->itemIcon(c.row - 3)), icon);
        }
    }
}

TEST(PvCcLineWeightDialogs, HelpShowsTheFixedBox)
{
    PvCc::LayerLineWeightDialog layerDialog;
    PvCc::PvLineWeightDialog settingsDialog;
    const std::pair<QDialog *, const char *> dialogs[] = {{&layerDialog, "helpBtn"},
                                                          {&settingsDialog, "helpBnt"}};
    for (const auto &[dialog, helpName] : dialogs) {
        SCOPED_TRACE(helpName);
        QString title;
        QString text;
        // Set up before the click, because the click itself blocks while the help box is open.
        pvWhenModal([&](QWidget *modal) {
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                title = box->windowTitle();
                text = box->text();
            }
            // Closes whatever modal window came up, message box or not, so that the click returns.
            // With another kind of window the title and text stay empty and the checks below fail.
            static_cast<QDialog *>(modal)->done(0);
        });
        clickButton(dialog, helpName);
        EXPECT_EQ(title, QStringLiteral("help"));
        EXPECT_EQ(text, QStringLiteral("MORVA help  doc!"));
    }
}

// A row the list does not have leaves no row current and empty labels. Shown, the list makes a
// row current as it takes the focus; "OK" then reports the row the label shows.
TEST(PvCcLineWeightDialogs, RowsOutsideTheListClearTheCurrentRow)
{
    // 27 is the first row past the end of the settings list, whose rows run from 0 to 26.
    for (int row : {-1, -7, 27, 1000}) {
        SCOPED_TRACE(row);
        PvCc::PvLineWeightDialog dialog;
        // A valid row comes first, so that the next call has a current row and a label text to
        // clear.
        dialog.setCurrentLineweight(4);
        dialog.setCurrentLineweight(row);
        QListWidget *rows = list(dialog);
        EXPECT_EQ(rows->currentRow(), -1);
        EXPECT_TRUE(labelText(dialog, "nameLabel").isEmpty());
        // Switching the unit with no current row must not bring a text back into the label.
        child<QRadioButton>(dialog, "inRadioBnt")->click();
        EXPECT_TRUE(labelText(dialog, "nameLabel").isEmpty());
        QSignalSpy changed(&dialog, &PvCc::PvLineWeightDialog::lineWeightChanged);
        // The focus may reach the list after the window is up on a busy machine: wait for it.
        pvWhenModal([rows](QWidget *modal) {
            (void)QTest::qWaitFor([rows] { return rows->currentRow() >= 0; }, 2000);
            clickButton(modal, "okBnt");
        });
        EXPECT_EQ(dialog.exec(), int(QDialog::Accepted));
        ASSERT_EQ(changed.count(), 1);
        // Both outcomes of the wait are accepted: if the list took the focus, a real row is
        // reported, otherwise -1. Either way the signal, the list and the label must agree.
        const int reported = changed[0][1].toInt();
        EXPECT_EQ(reported, rows->currentRow());
        const QString shown = reported < 0 ? QString() : rows->item(reported)->text();
        EXPECT_EQ(labelText(dialog, "nameLabel"), shown);
    }
    // The layer list ends at row 24, so 25 is the first row outside it.
    for (int row : {-1, 25, 1000}) {
        SCOPED_TRACE(row);
        PvCc::LayerLineWeightDialog dialog;
        dialog.setCurrentLineweight(4);
        dialog.setCurrentLineweight(row);
        QListWidget *rows = list(dialog);
        EXPECT_EQ(rows->currentRow(), -1);
        EXPECT_TRUE(labelText(dialog, "oldLabel").isEmpty());
        EXPECT_TRUE(labelText(dialog, "newLabel").isEmpty());
        QSignalSpy changed(&dialog, &PvCc::LayerLineWeightDialog::layerLineWeightChanged);
        pvWhenModal([rows](QWidget *modal) {
            (void)QTest::qWaitFor([rows] { return rows->currentRow() >= 0; }, 2000);
            clickButton(modal, "okBtn");
        });
        EXPECT_EQ(dialog.exec(), int(QDialog::Accepted));
        ASSERT_EQ(changed.count(), 1);
        const int reported = changed[0][0].toInt();
        EXPECT_EQ(reported, rows->currentRow());
        const QString shown = reported < 0 ? QString() : rows->item(reported)->text();
        // Only the new label is compared, since it is the one that follows the current row.
        EXPECT_EQ(labelText(dialog, "newLabel"), shown);
    }
}

} // namespace lineWeightDialogTest
