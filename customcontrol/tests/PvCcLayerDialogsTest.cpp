// The linetype dialog's fixed table and buttons, and the layer warning box with the layer its
// "Yes" switches in the working drawing.

#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "PvCcLayerLineTypeDialog.h"
#include "PvCcLayerWarningDialog.h"
#include "PvCcSamplePix.h"
#include "PvLayerUtility.h"
#include "PvSysvarTestSupport.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs `act` on the modal widget once `expected` (or, with null, any new one) is the active
// one. A box that never shows up is a failure, and the dialog is closed so that exec() returns.
void whenModal(QPointer<QWidget> expected, std::function<void(QWidget *)> act, int tries = 200)
{
    // The timer only arms here; it fires in the event loop that exec() starts. Callers therefore
    // call whenModal() before the blocking exec() or click(), as nothing after that call runs
    // until the box is closed.
    QTimer::singleShot(10, [expected, act, tries]() {
        QWidget *modal = QApplication::activeModalWidget();
        const bool ready = modal && (expected.isNull() ? true : modal == expected.data());
        if (ready) {
            act(modal);
            return;
        }
        if (tries > 0) {
            // Each miss arms a fresh 10 ms timer with one try less. Starting from 200 this gives
            // 201 looks, so a missing box is reported after roughly two seconds instead of hanging
            // the run.
            whenModal(expected, act, tries - 1);
            return;
        }
        ADD_FAILURE() << "no modal box showed up";
        // Without an expected widget the cast gets null and yields null, so only the failure is
        // recorded and nothing is closed.
        if (auto *dialog = qobject_cast<QDialog *>(expected.data()))
            dialog->reject();
    });
}

QPushButton *button(QWidget *dialog, const char *name)
{
    // Looks through all descendants by object name and gives null when there is no such button.
    // Tests that use the result unchecked rely on the form keeping these names.
    return dialog->findChild<QPushButton *>(QString::fromLatin1(name));
}

QImage toImage(const QPixmap &pixmap)
{
    // QImage comparison treats images of different formats as unequal, so both sides are brought
    // to one format before their pixels are compared.
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST(PvCcLayerLineTypeDialog, HoldsOneReadOnlyRowForContinuous)
{
    PvCc::LayerLineTypeDialog dialog;
    EXPECT_EQ(dialog.objectName(), QStringLiteral("LayerLTypeDialog"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select Linetype"));
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
    EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("label"))->text(),
              QStringLiteral("Loaded linetypes"));
    const char *const buttons[][2] = {{"okbtn", "OK"},
                                      {"cancelBtn", "Cancel"},
                                      {"loadBtn", "loaded..."},
                                      {"helpBtn", "Help"}};
    for (const auto &b : buttons) {
        QPushButton *pushButton = button(&dialog, b[0]);
        // A fatal check, because the next line dereferences the pointer; the streamed name tells
        // which button is missing.
        ASSERT_NE(pushButton, nullptr) << b[0];
        EXPECT_EQ(pushButton->text(), QString::fromLatin1(b[1]));
    }

    auto *table = dialog.findChild<QTableWidget *>(QStringLiteral("tableWidget"));
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->columnCount(), 3);
    ASSERT_EQ(table->rowCount(), 1);
    const char *const headers[] = {"LineType", "Appearance", "Description"};
    // The Appearance cell has no text of its own: it shows only the icon checked further down.
    const char *const texts[] = {"Continuous", "", "Solid Line"};
    for (int column = 0; column < 3; ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(table->horizontalHeaderItem(column)->text(),
                  QString::fromLatin1(headers[column]));
        ASSERT_NE(table->item(0, column), nullptr);
        EXPECT_EQ(table->item(0, column)->text(), QString::fromLatin1(texts[column]));
    }
    EXPECT_EQ(table->iconSize(), QSize(48, 16));
    const QIcon icon = table->item(0, 1)->icon();
    ASSERT_FALSE(icon.isNull());
    // The icon holds exactly one 48x16 picture, so asking for that size below returns it as
    // stored, with no scaling that would change pixels.
    EXPECT_EQ(icon.availableSizes(), QList<QSize>{QSize(48, 16)});
    EXPECT_EQ(toImage(icon.pixmap(48, 16)), toImage(drawLineType(Qt::SolidLine)));
    EXPECT_FALSE(table->verticalHeader()->isVisible());
    // The header raises a row height below its font's minimum.
    EXPECT_EQ(table->verticalHeader()->defaultSectionSize(),
              qMax(22, table->verticalHeader()->minimumSectionSize()));

    // Clicking the description selects the whole row, and a double click edits nothing.
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // visualItemRect() answers in viewport coordinates, so the clicks below go to the viewport and
    // not to the table itself.
    const QPoint centre = table->visualItemRect(table->item(0, 2)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, centre);
    // One click on one cell gives three selected items, one for each column of the single row.
    EXPECT_EQ(table->selectedItems().size(), 3);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, centre);
    // F2 is the usual key for opening an item editor, so it is tried besides the double click.
    QTest::keyClick(table, Qt::Key_F2);
    EXPECT_EQ(table->editTriggers(), QAbstractItemView::NoEditTriggers);
    // An open item editor would be a line edit parented to the viewport, so finding none shows
    // that neither the double click nor F2 started editing.
    EXPECT_EQ(table->viewport()->findChild<QLineEdit *>(), nullptr);
    EXPECT_EQ(table->item(0, 2)->text(), QStringLiteral("Solid Line"));
}

TEST(PvCcLayerLineTypeDialog, OkAcceptsCancelRejectsAndLoadedDoesNothing)
{
    const struct
    {
        const char *button;
        int result;
    } cases[] = {{"okbtn", QDialog::Accepted}, {"cancelBtn", QDialog::Rejected}};

    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        PvCc::LayerLineTypeDialog dialog;
        bool stayedOpen = false;
        // The lambda may capture locals by reference because exec() below does not return before
        // the dialog is closed, and the dialog outlives that call.
        whenModal(&dialog, [&](QWidget *modal) {
            button(modal, "loadBtn")->click();
            // click() runs the connected slots before it returns, so a load button that closed the
            // dialog or opened another modal box in its place would show up here.
            stayedOpen = modal->isVisible() && QApplication::activeModalWidget() == modal;
            button(modal, c.button)->click();
        });
        EXPECT_EQ(dialog.exec(), c.result);
        EXPECT_TRUE(stayedOpen);
        // The load button added no linetype either: the table still has its one row.
        EXPECT_EQ(dialog.findChild<QTableWidget *>()->rowCount(), 1);
    }
}

// The help button of the linetype dialog shows the fixed help box over the dialog.
TEST(PvCcLayerLineTypeDialog, HelpShowsTheFixedHelpBox)
{
    PvCc::LayerLineTypeDialog dialog;
    QString title;
    QString text;
    QWidget *boxParent = nullptr;
    // The box is created only inside the click handler, so there is no pointer to wait for, and
    // null accepts whichever modal widget comes up first.
    whenModal(nullptr, [&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        boxParent = box->parentWidget();
        box->accept();
    });
    // The linetype dialog itself is never shown. The checks below count on click() returning only
    // after the help box has been accepted, as the lambda fills the three variables while the box
    // is open.
    button(&dialog, "helpBtn")->click();
    EXPECT_EQ(title, QStringLiteral("help"));
    EXPECT_EQ(text, QStringLiteral("MORVA help  doc!"));
    EXPECT_EQ(boxParent, &dialog);
    // Zero is the result a dialog starts with, so accepting the help box did not accept the dialog
    // behind it.
    EXPECT_EQ(dialog.result(), 0);
}

// A new drawing holding "Layer1" as the working database.
class PvCcLayerWarningDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp() makes GoogleTest skip the test body, so no test runs on a
        // drawing without "Layer1".
        ASSERT_TRUE(sysvars.started);
        KtDbLayerTable *table = nullptr;
        ASSERT_EQ(drawing.database()->getSymbolTable(table, KtDb::kForWrite), Tavo::eOk);
        // The record gets its name before it is added. Once the table has taken it, it is closed
        // and not deleted here.
        auto *record = new KtDbLayerTableRecord;
        ASSERT_EQ(record->setName(L"Layer1"), Tavo::eOk);
        ASSERT_EQ(table->add(record), Tavo::eOk);
        (void)record->close();
        (void)table->close();
    }

    // The on state of a layer of the drawing; false for a layer it does not hold.
    static bool isOn(const char *name)
    {
        // The record comes back open and has to be closed by the caller. An unknown name also
        // records a failure, so that the false returned for it can't pass for a layer that is
        // switched off.
        KtDbLayerTableRecord *record = getLayerByName(QString::fromLatin1(name));
        if (!record) {
            ADD_FAILURE() << "no layer " << name;
            return false;
        }
        const bool on = !record->isOff();
        (void)record->close();
        return on;
    }

    // Shows the box and presses `pressed` ("okBtn", "noBtn", "Escape" or "close box"); the buttons as seen
    // while it was open go to `shown` ("Yes+No" or the one button's text).
    int answer(const char *pressed, QString *shown = nullptr)
    {
        // Armed before exec() and tied to this dialog, so a different modal widget would not be
        // answered by mistake.
        whenModal(&dialog, [pressed, shown](QWidget *modal) {
            // Visibility has to be read while the box is open, since the children of a closed
            // dialog count as hidden. "noBtn" is there in both modes; whether "okBtn" is visible
            // tells them apart.
            QPushButton *yes = button(modal, "okBtn");
            QPushButton *no = button(modal, "noBtn");
            if (shown)
                *shown = yes->isVisible() ? yes->text() + '+' + no->text() : no->text();
            // Wrapped in QByteArray to compare the characters; == on two plain char pointers would
            // compare addresses.
            if (QByteArray(pressed) == "Escape")
                QTest::keyClick(modal, Qt::Key_Escape);
            else if (QByteArray(pressed) == "close box")
                modal->close();
            else
                button(modal, pressed)->click();
        });
        return dialog.exec();
    }

    // Members are built in this order and destroyed in reverse, so the dialog goes first, while
    // the drawing and the system variables still exist.
    PvSysvarMapsScope sysvars;
    PvSysvarTestDrawing drawing;
    PvCc::LayerWarningDialog dialog;
};

TEST_F(PvCcLayerWarningDialog, FormShowsTheTitleAndTheDefaultMessage)
{
    EXPECT_EQ(dialog.objectName(), QStringLiteral("LayerWarning"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("MORVA"));
    EXPECT_EQ(dialog.size(), QSize(261, 135));
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
    auto *text = dialog.findChild<QLabel *>(QStringLiteral("textLabel"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), QStringLiteral("The current layer is turn off."));
    EXPECT_TRUE(dialog.layerName.isEmpty());
    EXPECT_FALSE(dialog.layerWritten());
}

TEST_F(PvCcLayerWarningDialog, ShowsTheWarningBitmapWithAMagentaBackgroundMaskedOut)
{
    const QImage bitmap(QStringLiteral(":/HqInterfaceRes_warning.bmp"));
    ASSERT_EQ(bitmap.size(), QSize(32, 32));
    auto *icon = dialog.findChild<QLabel *>(QStringLiteral("label"));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->alignment(), Qt::AlignCenter);
    // Converted to a format with alpha, because the loop below compares whole pixel values
    // including their opacity.
    const QImage shown =
            icon->pixmap(Qt::ReturnByValue).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(shown.size(), QSize(32, 32));
    // Magenta shows as transparent, the rest as drawn.
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x) {
            // qRgb() rebuilds the colour with full opacity, so the magenta test looks at red,
            // green and blue only. For other pixels the expected value is likewise forced opaque:
            // 0x00102030 is expected as 0xff102030.
            const QRgb drawn = bitmap.pixel(x, y);
            const QRgb seen = shown.pixel(x, y);
            if (qRgb(qRed(drawn), qGreen(drawn), qBlue(drawn)) == qRgb(255, 0, 255))
                ASSERT_EQ(qAlpha(seen), 0) << x << "," << y;
            else
                ASSERT_EQ(seen, drawn | 0xff000000u) << x << "," << y;
        }
}

TEST_F(PvCcLayerWarningDialog, YesSwitchesTheLayerAndOnlyYesAccepts)
{
    // "Yes" turns the layer to the opposite of layerOn, on to off and off to on. The other three
    // ways of closing reject and leave it as it was.
    const struct
    {
        const char *pressed;
        bool layerOnBefore;
        int result;
        bool layerOnAfter;
    } cases[] = {{"okBtn", true, QDialog::Accepted, false},
                 {"okBtn", false, QDialog::Accepted, true},
                 {"noBtn", true, QDialog::Rejected, true},
                 {"noBtn", false, QDialog::Rejected, false},
                 {"Escape", true, QDialog::Rejected, true},
                 {"close box", true, QDialog::Rejected, true}};

    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.pressed) + (c.layerOnBefore ? " on" : " off"));
        // Despite the method's name, the second argument is the wanted on state: the "noBtn" row
        // with true expects the layer to be on afterwards.
        ASSERT_TRUE(PvLayerUtility().setLayerOff(QStringLiteral("Layer1"), c.layerOnBefore));
        // One dialog serves all six rows, so every input is set again and nothing carries over
        // from the row before.
        dialog.setButtonStatus(true);
        dialog.layerOn = c.layerOnBefore;
        dialog.layerName = QStringLiteral("Layer1");
        dialog.setTipsText(QStringLiteral("The current layer is turned off."));
        QString shown;
        EXPECT_EQ(answer(c.pressed, &shown), c.result);
        EXPECT_EQ(shown, QStringLiteral("Yes+No"));
        EXPECT_EQ(isOn("Layer1"), c.layerOnAfter);
        // Layer "0" is the control: a box that switched more than the named layer would fail here.
        EXPECT_TRUE(isOn("0"));
        // Checked for accepted rows only; what layerWritten() says after a refusal is left open.
        if (c.result == QDialog::Accepted) {
            EXPECT_TRUE(dialog.layerWritten());
        }
        // The box never changes what the caller set.
        EXPECT_EQ(dialog.layerOn, c.layerOnBefore);
        EXPECT_EQ(dialog.layerName, QStringLiteral("Layer1"));
    }
}

TEST_F(PvCcLayerWarningDialog, SingleButtonReadsOkAndTheNextTwoButtonUseRestoresYesAndNo)
{
    auto *text = dialog.findChild<QLabel *>(QStringLiteral("textLabel"));
    dialog.setButtonStatus(false);
    dialog.setTipsText(QStringLiteral("The current layer can't be frozen!"));
    QString shown;
    // The lone "OK" is the relabelled "noBtn", so pressing it gives Rejected. A caller can't read
    // this result as consent.
    EXPECT_EQ(answer("noBtn", &shown), QDialog::Rejected);
    EXPECT_EQ(shown, QStringLiteral("OK"));
    EXPECT_TRUE(isOn("0"));
    EXPECT_TRUE(isOn("Layer1"));

    // The state stays for the next showing until the caller sets it again.
    EXPECT_EQ(answer("noBtn", &shown), QDialog::Rejected);
    EXPECT_EQ(shown, QStringLiteral("OK"));
    EXPECT_EQ(text->text(), QStringLiteral("The current layer can't be frozen!"));

    dialog.setButtonStatus(true);
    dialog.layerOn = true;
    dialog.layerName = QStringLiteral("Layer1");
    EXPECT_EQ(answer("okBtn", &shown), QDialog::Accepted);
    EXPECT_EQ(shown, QStringLiteral("Yes+No"));
    EXPECT_FALSE(isOn("Layer1"));
    EXPECT_TRUE(dialog.layerWritten());
    // Switching back to two buttons changes the captions but not the message, so a caller who
    // wants another text has to set it.
    EXPECT_EQ(text->text(), QStringLiteral("The current layer can't be frozen!"));
}

// "Yes" on a name the drawing does not hold writes nothing and says so, yet closes as accepted;
// a later "Yes" that does write says that again.
TEST_F(PvCcLayerWarningDialog, YesOnAnUnknownLayerAcceptsWithoutWriting)
{
    dialog.setButtonStatus(true);
    dialog.layerOn = true;
    dialog.layerName = QStringLiteral("Layer1");
    // A real write comes first, so layerWritten() is true and Layer1 is off. The loop can then
    // show that a failed "Yes" clears the flag and does not merely leave it at its initial false.
    ASSERT_EQ(answer("okBtn"), QDialog::Accepted);
    ASSERT_TRUE(dialog.layerWritten());

    // "layer1" differs from "Layer1" only in case. With layerOn false a match would switch the
    // layer on, so Layer1 staying off in the loop shows that the lookup minds the case.
    const char *const unknown[] = {"NoSuchLayer", "layer1", ""};
    for (const char *name : unknown) {
        SCOPED_TRACE(name);
        dialog.layerOn = false;
        dialog.layerName = QString::fromLatin1(name);
        EXPECT_EQ(answer("okBtn"), QDialog::Accepted);
        EXPECT_FALSE(dialog.layerWritten());
        EXPECT_FALSE(isOn("Layer1"));
        EXPECT_TRUE(isOn("0"));
    }

    // layerOn is still false from the loop, so this "Yes" switches Layer1, off since the first
    // answer, back on.
    dialog.layerName = QStringLiteral("Layer1");
    EXPECT_EQ(answer("okBtn"), QDialog::Accepted);
    EXPECT_TRUE(dialog.layerWritten());
    EXPECT_TRUE(isOn("Layer1"));
}

} // namespace
