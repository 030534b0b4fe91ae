/*
 * Checks two colour choosers that open a modal colour dialog: one adds a picked colour as the top
 * entry, the other appends it as the last row. Opening the dialog blocks the test's own call, so a
 * polling timer closes it from within the dialog's event loop. A test therefore queues its answer
 * first, then chooses the picker entry or presses the settings button, and checks the results once
 * that call returns. Both fixtures fail in TearDown if a dialog appeared that no answer was queued
 * for.
 */
#include "PvCcColorComboBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QColorDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>

namespace {

// Answers every colour dialog that shows, in order: a valid colour is picked, an invalid one
// cancels. A dialog beyond the planned answers is cancelled and counted, so a test never hangs.
class ColorDialogAnswers
{
public:
    // The lambda has no context object, yet it is not called after this object is gone: the
    // emitting timer is a member, and its destruction ends the connection.
    ColorDialogAnswers()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
        m_timer.start(10);
    }

    void plan(const QColor &color) { m_planned.push_back(color); }

    int shown = 0;
    int unplanned = 0;
    QStringList titles;
    QList<QColor> initialColors;

private:
    void answer()
    {
        auto *dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
        // A tick with no visible colour dialog does nothing and uses up no answer.
        if (!dialog || !dialog->isVisible())
            return;
        ++shown;
        titles << dialog->windowTitle();
        // Read before setCurrentColor() below replaces it.
        initialColors << dialog->currentColor();
        if (m_planned.empty()) {
            ++unplanned;
            dialog->reject();
            return;
        }
        const QColor color = m_planned.front();
        m_planned.pop_front();
        if (!color.isValid()) {
            dialog->reject();
            return;
        }
        // accept() makes the current colour the selected one, so the colour has to be set first.
        dialog->setCurrentColor(color);
        dialog->accept();
    }

    QTimer m_timer;
    std::deque<QColor> m_planned;
};

QStringList entries(const QComboBox &combo)
{
    QStringList texts;
    for (int i = 0; i < combo.count(); ++i)
        texts << combo.itemText(i);
    return texts;
}

// Pixel (6, 6) of a 14 by 14 picture, whose coordinates run from 0 to 13, lies in the middle, away
// from the edges.
QColor swatchCentre(const QIcon &icon)
{
    return icon.pixmap(14, 14).toImage().pixelColor(6, 6);
}

const QStringList kNamed = {"Red", "Yellow", "Green", "Cyan", "Blue", "Magenta", "White"};

class PvCcColorComboBoxTest : public ::testing::Test
{
protected:
    void TearDown() override { EXPECT_EQ(answers.unplanned, 0); }

    /// Chooses the entry as a user does, through Qt's current index.
    void choose(int index) { combo.setCurrentIndex(index); }

    // An invalid colour stands for no signal yet, so a comparison fails instead of last() reading
    // an empty list.
    QColor lastEmitted() const { return spy.isEmpty() ? QColor() : spy.last()[0].value<QColor>(); }

    ColorDialogAnswers answers;
    PvCc::ColorComboBox combo;
    // Declared after combo because members are built in order and the spy needs a finished sender;
    // signals sent while the combo box is constructed are not counted.
    QSignalSpy spy{&combo, &PvCc::ColorComboBox::currentColorChanged};
};

TEST_F(PvCcColorComboBoxTest, StartsWithTheNamedColoursAndThePicker)
{
    EXPECT_EQ(entries(combo), kNamed + QStringList{"Select Color..."});
    EXPECT_EQ(combo.minimumHeight(), 22);
    EXPECT_EQ(combo.maximumHeight(), 22);
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(swatchCentre(combo.itemIcon(1)), QColor(Qt::yellow));
    EXPECT_EQ(swatchCentre(combo.itemIcon(7)), QColor(192, 192, 192));
}

TEST_F(PvCcColorComboBoxTest, CancellingThePickerReturnsToTheLastColour)
{
    choose(6);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(lastEmitted(), QColor(Qt::white));

    answers.plan(QColor());
    choose(7);
    EXPECT_EQ(answers.shown, 1);
    EXPECT_EQ(answers.titles.value(0), QStringLiteral("Select Color"));
    EXPECT_EQ(answers.initialColors.value(0), QColor(Qt::white));
    // Index 7 was only the way to the dialog: the box goes back to 6, and white is reported a
    // second time.
    EXPECT_EQ(combo.currentIndex(), 6);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(lastEmitted(), QColor(Qt::white));
    EXPECT_EQ(combo.count(), 8);
}

TEST_F(PvCcColorComboBoxTest, APickedColourGoesOnTop)
{
    answers.plan(QColor(12, 200, 7));
    choose(7);
    EXPECT_EQ(entries(combo), QStringList{"12,200,7"} + kNamed + QStringList{"Select Color..."});
    EXPECT_EQ(combo.currentIndex(), 0);
    // The index moves while the entry is put in are no choices: one colour is reported, and the
    // dialog opened once although the index passed over the last entry.
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(lastEmitted(), QColor(12, 200, 7));
    EXPECT_EQ(answers.shown, 1);
    EXPECT_EQ(swatchCentre(combo.itemIcon(0)), QColor(12, 200, 7));
    EXPECT_EQ(swatchCentre(combo.itemIcon(8)), QColor(192, 192, 192));

    // Cancelling now returns to the picked entry; the named colours moved down by one.
    answers.plan(QColor());
    choose(8);
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_EQ(lastEmitted(), QColor(12, 200, 7));
    choose(7);
    EXPECT_EQ(lastEmitted(), QColor(Qt::white));
    answers.plan(QColor());
    choose(8);
    EXPECT_EQ(combo.currentIndex(), 7);
    EXPECT_EQ(lastEmitted(), QColor(Qt::white));
    // The four signals are the pick, the first cancel, the choice of White and the second cancel.
    EXPECT_EQ(spy.count(), 4);
}

TEST_F(PvCcColorComboBoxTest, TheSameColourPickedTwiceGivesTwoEntries)
{
    answers.plan(QColor(1, 2, 3));
    choose(7);
    answers.plan(QColor(1, 2, 3));
    // The first pick moved the picker from 7 to 8.
    choose(8);
    EXPECT_EQ(entries(combo),
              QStringList({"1,2,3", "1,2,3"}) + kNamed + QStringList{"Select Color..."});
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(lastEmitted(), QColor(1, 2, 3));
    EXPECT_EQ(answers.shown, 2);
}

class PvCcQPvColorComboBoxTest : public ::testing::Test
{
protected:
    void TearDown() override { EXPECT_EQ(answers.unplanned, 0); }

    /// Presses the settings button under the drop-down list.
    void pressSettings()
    {
        auto *button = combo.findChild<QPushButton *>(QStringLiteral("customSettingBtn"));
        // A failure here leaves only the helper; the calling test goes on.
        ASSERT_NE(button, nullptr);
        button->click();
    }

    int rows() const
    {
        int count = 0;
        // item() gives null past the last row, which ends the count.
        while (combo.item(count))
            ++count;
        return count;
    }

    QStringList rowTexts() const
    {
        QStringList texts;
        for (int row = 0; row < rows(); ++row)
            texts << combo.item(row)->text();
        return texts;
    }

    /// The height the drop-down panel is given.
    int popupHeight() const
    {
        // The height is read from the size hint of the panel's row, so the drop-down need not be
        // open.
        return combo.view()->model()->index(0, 0).data(Qt::SizeHintRole).toSize().height();
    }

    QString field() const { return combo.baseEdit()->currentCaption(); }

    ColorDialogAnswers answers;
    PvCc::QPvColorComboBox combo;
};

TEST_F(PvCcQPvColorComboBoxTest, StartsOnByLayer)
{
    EXPECT_EQ(rowTexts(), QStringList({"By Layer", "By Block"}) + kNamed);
    EXPECT_EQ(combo.currentRow(), 0);
    EXPECT_EQ(field(), QStringLiteral("By Layer"));
    EXPECT_EQ(combo.baseEdit()->currentIcon().size(), QSize(14, 14));
    EXPECT_EQ(combo.minimumWidth(), 150);
    EXPECT_EQ(combo.maximumWidth(), 150);
    EXPECT_EQ(popupHeight(), 210);
    auto *button = combo.findChild<QPushButton *>(QStringLiteral("customSettingBtn"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("select a color..."));
    EXPECT_EQ(swatchCentre(combo.item(2)->icon()), QColor(Qt::red));
    EXPECT_EQ(swatchCentre(combo.item(1)->icon()), QColor(Qt::white));
}

TEST_F(PvCcQPvColorComboBoxTest, APickedColourIsAddedOnceByItsComponentName)
{
    answers.plan(QColor(255, 0, 0));
    pressSettings();
    EXPECT_EQ(answers.titles.value(0), QStringLiteral("Select Color"));
    EXPECT_EQ(answers.initialColors.value(0), QColor(Qt::white));
    // The row is named by its components, and 255,0,0 is not the text Red, so nine rows become ten
    // and the new one is row 9.
    ASSERT_EQ(rows(), 10); // although "Red" is listed
    EXPECT_EQ(combo.item(9)->text(), QStringLiteral("255,0,0"));
    EXPECT_EQ(swatchCentre(combo.item(9)->icon()), QColor(Qt::red));
    EXPECT_EQ(combo.currentRow(), 9);
    EXPECT_EQ(field(), QStringLiteral("255,0,0"));
    EXPECT_EQ(popupHeight(), 230);

    // The same colour again adds no row and leaves the current row where it is.
    combo.setCurrentIndex(4);
    answers.plan(QColor(255, 0, 0));
    pressSettings();
    EXPECT_EQ(rows(), 10);
    // Row 4 is Green, after By Layer, By Block, Red and Yellow; the repeated pick does not jump to
    // row 9.
    EXPECT_EQ(combo.currentRow(), 4);
    EXPECT_EQ(field(), QStringLiteral("Green"));

    // Cancelling changes nothing; a further colour keeps the height at 230.
    answers.plan(QColor());
    pressSettings();
    EXPECT_EQ(rows(), 10);
    EXPECT_EQ(combo.currentRow(), 4);
    answers.plan(QColor(12, 200, 7));
    pressSettings();
    EXPECT_EQ(rows(), 11);
    EXPECT_EQ(combo.currentRow(), 10);
    EXPECT_EQ(popupHeight(), 230);
    // The repeated and the cancelled pick each opened a dialog too.
    EXPECT_EQ(answers.shown, 4);
}

TEST_F(PvCcQPvColorComboBoxTest, TheOpenDropDownIsAsHighAsTheRule)
{
    combo.show();
    combo.showPopup();
    EXPECT_EQ(combo.panel()->height(), 210);
    combo.hidePopup();

    answers.plan(QColor(255, 0, 0));
    combo.showPopup();
    pressSettings();
    EXPECT_FALSE(combo.view()->isVisible()); // the pick closes the drop-down
    combo.showPopup();
    // One added row raised the height from 210 to 230, and the reopened panel takes the new value.
    EXPECT_EQ(combo.panel()->height(), 230);
    combo.hidePopup();
}

} // namespace
