// The colour dialog as a person meets it: it shows the index colours, a click on a swatch and OK
// answer that colour, a double click answers at once, typed numbers and the true-colour page
// answer theirs, and Cancel, Escape or closing the window answer false.
#include "PvBasePalette.h"
#include "PvColorDialog.h"
#include "PvColorDialogWidget.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

#include "CpvColor.h"

namespace {

// Runs act on the colour dialog once it is shown, while DoSelectColorDlg waits in its loop.
bool runColorDialog(const CpvColor &initial, int options, int tabs, CpvColor &result,
                    const std::function<void(PvColorDialogWidget &)> &act)
{
    // Shared with the timer callback, which sets it once act is about to run; the check after the
    // dialog reads it.
    bool acted = false;
    QTimer poll;
    // DoSelectColorDlg does not return until the dialog ends, so act has to run from inside its
    // event loop, and a timer tick is what that loop delivers. Capturing locals by reference holds
    // because the timer, and the connection with it, ends with this function.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<PvColorDialogWidget *>(QApplication::activeModalWidget());
        // Ticks before the dialog is visible do nothing, and the next one looks again 10 ms later.
        if (acted || !dialog || !dialog->isVisible())
            return;
        // Set before act runs, because simulated input can process events and a further tick must
        // not start act a second time.
        acted = true;
        act(*dialog);
    });
    poll.start(10);
    // Index 3 is none of the colours the tests expect back, so an answer taken from this argument
    // would show.
    CpvColor layer;
    (void)layer.SetColor(CpvColor::kByIndex, 3, 0, nullptr);
    const CpvColor second;
    const bool accepted = DoSelectColorDlg(initial, second, layer, options, &result, tabs);
    // Without this check the tests that expect false would also pass if no dialog ever appeared.
    // It is not fatal, as ASSERT macros need a function returning void.
    EXPECT_TRUE(acted) << "the dialog was shown";
    return accepted;
}

CpvColor colorDialogIndex(int index)
{
    CpvColor color;
    (void)color.SetColor(CpvColor::kByIndex, index, 0, nullptr);
    return color;
}

void clickOk(PvColorDialogWidget &dialog)
{
    auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("ok"));
    ASSERT_NE(ok, nullptr);
    QTest::mouseClick(ok, Qt::LeftButton);
}

} // namespace

TEST(PvColorDialog, AClickedSwatchAndOkAnswerThatIndexAndTheSwatchesShowThePalette)
{
    CpvColor result;
    const bool accepted =
            runColorDialog(colorDialogIndex(7), 0, 1, result, [](PvColorDialogWidget &d) {
                PvAciGrid *grid = d.grid();
                ASSERT_NE(grid, nullptr);
                EXPECT_EQ(grid->current(), 7) << "the initial colour is chosen";
                // The picture: the cell of index 1 shows red, the one of 5 blue.
                const QImage picture = grid->grab().toImage();
                for (const int index : {1, 5, 30}) {
                    // The table has no entry for index 0, so index 30 starts 29 entries in.
                    const unsigned char *entry =
                            GetBasePaletteColors() + (index - 1) * kPvBasePaletteEntrySize;
                    // Cell centres are in widget coordinates but the grabbed picture is in device
                    // pixels: at a ratio of 2, a centre at (50, 20) is sampled at (100, 40).
                    const QPoint at = grid->cellCentre(index) * picture.devicePixelRatio();
                    EXPECT_EQ(picture.pixelColor(at), QColor(entry[0], entry[1], entry[2]))
                            << index;
                }
                // A single click only moves the choice; the dialog stays open until OK is clicked.
                QTest::mouseClick(grid, Qt::LeftButton, Qt::NoModifier, grid->cellCentre(30));
                EXPECT_EQ(grid->current(), 30);
                clickOk(d);
            });
    EXPECT_TRUE(accepted);
    EXPECT_FALSE(result.IsTrueColor());
    EXPECT_EQ(result.GetColorIndex(), 30);
}

TEST(PvColorDialog, CancelEscapeAndClosingAnswerFalseAndLeaveTheResult)
{
    struct Case
    {
        const char *name;
        std::function<void(PvColorDialogWidget &)> act;
    };

    const Case cases[] = {
            {"Cancel",
             [](PvColorDialogWidget &d) {
                 // Choosing index 2 first gives Cancel a changed colour to discard.
                 QTest::mouseClick(d.grid(), Qt::LeftButton, Qt::NoModifier,
                                   d.grid()->cellCentre(2));
                 auto *cancel = d.findChild<QPushButton *>(QStringLiteral("cancel"));
                 ASSERT_NE(cancel, nullptr);
                 QTest::mouseClick(cancel, Qt::LeftButton);
             }},
            {"Escape", [](PvColorDialogWidget &d) { QTest::keyClick(&d, Qt::Key_Escape); }},
            {"closed", [](PvColorDialogWidget &d) { d.close(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The preset 4 differs from the initial 7 and from the clicked 2, so a write of either
        // into the result is noticed.
        CpvColor result = colorDialogIndex(4);
        EXPECT_FALSE(runColorDialog(colorDialogIndex(7), 0, 1, result, c.act));
        EXPECT_EQ(result.GetColorIndex(), 4);
    }
}

TEST(PvColorDialog, ADoubleClickATypedIndexAndByLayerAnswerTheirColour)
{
    // One result serves all four runs, and each expects a colour other than the one left by the
    // run before, so a run that wrote nothing would fail.
    CpvColor result;
    EXPECT_TRUE(runColorDialog(colorDialogIndex(7), 0, 1, result, [](PvColorDialogWidget &d) {
        // No OK follows: the double click itself has to end the dialog's loop.
        QTest::mouseDClick(d.grid(), Qt::LeftButton, Qt::NoModifier, d.grid()->cellCentre(200));
    }));
    EXPECT_EQ(result.GetColorIndex(), 200);

    EXPECT_TRUE(runColorDialog(colorDialogIndex(7), 0, 1, result, [](PvColorDialogWidget &d) {
        auto *text = d.findChild<QLineEdit *>(QStringLiteral("colorText"));
        ASSERT_NE(text, nullptr);
        // Selecting the text makes the typed digits replace it rather than join it.
        text->selectAll();
        QTest::keyClicks(text, QStringLiteral("42"));
        // Return both takes the typed index and accepts the dialog.
        QTest::keyClick(text, Qt::Key_Return);
    }));
    EXPECT_EQ(result.GetColorIndex(), 42);

    EXPECT_TRUE(runColorDialog(colorDialogIndex(7), 0, 1, result, [](PvColorDialogWidget &d) {
        auto *byLayer = d.findChild<QPushButton *>(QStringLiteral("byLayer"));
        ASSERT_NE(byLayer, nullptr);
        QTest::mouseClick(byLayer, Qt::LeftButton);
        clickOk(d);
    }));
    EXPECT_TRUE(result.IsByLayer());

    // Refused by the options, by layer and by block are not offered, and not typed either.
    EXPECT_TRUE(runColorDialog(
            colorDialogIndex(9), kPvColorDlgNoMetaColors, 1, result, [](PvColorDialogWidget &d) {
                auto *byLayer = d.findChild<QPushButton *>(QStringLiteral("byLayer"));
                ASSERT_NE(byLayer, nullptr);
                // The button still exists under these options and findChild returns it; only its
                // visibility changes.
                EXPECT_FALSE(byLayer->isVisible());
                auto *text = d.findChild<QLineEdit *>(QStringLiteral("colorText"));
                text->selectAll();
                QTest::keyClicks(text, QStringLiteral("bylayer"));
                QTest::keyClick(text, Qt::Key_Return);
            }));
    // The run is accepted although the typed name is refused, and the answer stays the initial 9.
    // The result held by layer before, so the 9 was written by this run.
    EXPECT_EQ(result.GetColorIndex(), 9);
}

TEST(PvColorDialog, TheTrueColourPageAnswersTheRedGreenAndBlueTyped)
{
    // Components are packed with red in the lowest byte: 0x302010 is red 0x10, green 0x20, blue
    // 0x30.
    CpvColor initial;
    (void)initial.SetColor(CpvColor::kTrueColor, 0, 0x302010, nullptr);
    CpvColor result;
    EXPECT_TRUE(runColorDialog(initial, 0, 3, result, [](PvColorDialogWidget &d) {
        ASSERT_EQ(d.tabs()->count(), 2);
        EXPECT_EQ(d.tabs()->currentWidget()->objectName(), QStringLiteral("trueColorPage"))
                << "a true colour starts on its page";
        auto *green = d.findChild<QSpinBox *>(QStringLiteral("green"));
        ASSERT_NE(green, nullptr);
        EXPECT_EQ(green->value(), 0x20);
        // The spin box holds 0x20, and selecting it lets 200 replace that value instead of adding
        // digits to it.
        green->selectAll();
        QTest::keyClicks(green, QStringLiteral("200"));
        clickOk(d);
    }));
    ASSERT_TRUE(result.IsTrueColor());
    // Only green was typed, so red and blue must come through unchanged from the initial colour.
    EXPECT_EQ(result.Red(), 0x10);
    EXPECT_EQ(result.Green(), 200);
    EXPECT_EQ(result.Blue(), 0x30);
}

TEST(PvColorDialog, ANullResultShowsNothing)
{
    const CpvColor color;
    // Called directly, since runColorDialog passes a real result and expects a dialog. With no
    // timer to act on it, a dialog opened here would wait for input.
    EXPECT_FALSE(DoSelectColorDlg(color, color, color, 0, nullptr, 1));
}
