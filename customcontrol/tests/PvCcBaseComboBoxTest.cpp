/*
 * Drives a combo box whose drop-down is a list widget and whose field shows a caption and icon
 * kept apart from the line edit's text. The fixture sends mouse and key events straight to that
 * list, then compares the current row with the caption, since the two can differ. Signal spies
 * count the picks and the openings of the drop-down. A separate test exercises the list view by
 * itself, where the view mode decides row sizes and the picture sent for the field.
 */
#include "PvCcBaseComboBox.h"

#include "PvCcSamplePix.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// A combo box of three colour rows, set to row 0 as the library's combo boxes end their set-up.
class PvCcBaseComboBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_combo.setItemIconSize(QSize(14, 14));
        m_combo.addItem(creatColorPix(Qt::red), QStringLiteral("Red"));
        m_combo.addItem(creatColorPix(Qt::green), QStringLiteral("  Dark   green "));
        m_combo.addItem(creatColorPix(Qt::blue), QStringLiteral("Blue"));
        m_combo.setListWidgetHeight(120);
        m_combo.setCurrentIndex(0);
        // The list is a child within the combo box, reached by its object name. A failed assertion
        // in SetUp keeps the test body from running, so the tests use m_list without checking it
        // again.
        m_list = m_combo.findChild<PvCc::ListWidget *>(QStringLiteral("customListView"));
        ASSERT_NE(m_list, nullptr);
    }

    // An item view takes its mouse events through the viewport, so the event goes there, at the
    // centre of the row's rectangle. sendEvent returns only after delivery, so a test can check
    // the result at once.
    void mouse(QEvent::Type type, Qt::MouseButton button, int row)
    {
        const QPoint at = m_list->visualItemRect(m_list->item(row)).center();
        // Qt expects here the buttons that are down after the event: the pressed one for a press,
        // none once it is released.
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? button : Qt::NoButton;
        QMouseEvent event(type, at, m_list->viewport()->mapToGlobal(at), button, held,
                          Qt::NoModifier);
        QApplication::sendEvent(m_list->viewport(), &event);
    }

    QString field() const { return m_combo.baseEdit()->currentCaption(); }

    PvCc::BaseComboBox m_combo;
    PvCc::ListWidget *m_list = nullptr;
};

TEST_F(PvCcBaseComboBoxTest, OnlyALeftPickChangesTheField)
{
    EXPECT_EQ(field(), QStringLiteral("Red"));
    QSignalSpy picked(m_list, &PvCc::ListWidget::showItem);

    struct Case
    {
        const char *name;
        bool press;
        Qt::MouseButton button;
    };

    // Each case aims at row 2 while the field shows row 0, so a pick taken by mistake would turn
    // the caption into Blue.
    const Case ignored[] = {
            {"right press and release", true, Qt::RightButton},
            {"release without press", false, Qt::LeftButton},
            {"middle press and release", true, Qt::MiddleButton},
    };
    for (const Case &c : ignored) {
        SCOPED_TRACE(c.name);
        if (c.press)
            mouse(QEvent::MouseButtonPress, c.button, 2);
        mouse(QEvent::MouseButtonRelease, c.button, 2);
        EXPECT_EQ(picked.count(), 0);
        EXPECT_EQ(field(), QStringLiteral("Red"));
    }

    mouse(QEvent::MouseButtonPress, Qt::LeftButton, 1);
    mouse(QEvent::MouseButtonRelease, Qt::LeftButton, 1);
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked[0][0].toInt(), 1);
    EXPECT_EQ(m_combo.currentRow(), 1);
    EXPECT_EQ(field(), QStringLiteral("Dark green")); // white space simplified
    EXPECT_TRUE(m_combo.lineEdit()->text().isEmpty());
    EXPECT_TRUE(m_combo.lineEdit()->isReadOnly());
}

TEST_F(PvCcBaseComboBoxTest, KeyboardMovesTheRowButNotTheField)
{
    m_list->setFocus();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(m_list, &down);
    // The row goes from 0 to 1 while the caption stays at Red, so currentRow() does not tell what
    // the field shows.
    EXPECT_EQ(m_combo.currentRow(), 1);
    EXPECT_EQ(field(), QStringLiteral("Red"));
}

TEST_F(PvCcBaseComboBoxTest, SetCurrentIndexShowsTheRowAndClosesTheDropDown)
{
    m_combo.show();
    m_combo.showPopup();
    // Without an open list here, the later check that it is closed would prove nothing.
    ASSERT_TRUE(m_combo.view()->isVisible());
    m_combo.setCurrentIndex(2);
    EXPECT_EQ(field(), QStringLiteral("Blue"));
    EXPECT_FALSE(m_combo.view()->isVisible());
    EXPECT_EQ(m_combo.baseEdit()->currentIcon().size(), QSize(14, 14));
    EXPECT_EQ(m_combo.baseEdit()->currentIcon().toImage().pixelColor(5, 5), QColor(Qt::blue));

    // A row out of range changes nothing.
    m_combo.setCurrentIndex(7);
    EXPECT_EQ(field(), QStringLiteral("Blue"));
    EXPECT_EQ(m_combo.item(7), nullptr);
    // The combo box's own model holds only the row of the panel.
    EXPECT_EQ(m_combo.count(), 1);
    EXPECT_EQ(m_combo.view()->model()->index(0, 0).data(Qt::SizeHintRole).toSize().height(), 120);
}

TEST_F(PvCcBaseComboBoxTest, EveryOpeningAsksForMoreRows)
{
    m_combo.show();
    QSignalSpy more(&m_combo, &PvCc::BaseComboBox::addMoreItem);
    m_combo.showPopup();
    m_combo.hidePopup();
    m_combo.showPopup();
    EXPECT_EQ(more.count(), 2);
    m_combo.hidePopup();
}

TEST_F(PvCcBaseComboBoxTest, SettingsButtonRunsOpenDialog)
{
    struct DialogCombo : PvCc::BaseComboBox
    {
        int opened = 0;

        void openDialog() override { ++opened; }
    } combo;

    auto *button = combo.findChild<QPushButton *>(QStringLiteral("customSettingBtn"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->height(), 25);
    EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
    button->click();
    EXPECT_EQ(combo.opened, 1);
    EXPECT_FALSE(button->testAttribute(Qt::WA_UnderMouse));
}

TEST(PvCcListView, RowSizesAndFieldPictureFollowTheViewMode)
{
    PvCc::ListView view;
    view.setItemHeight(20);
    view.setItemIconSize(QSize(14, 14));
    view.addItem(creatColorPix(Qt::red), QStringLiteral("Red"));
    EXPECT_EQ(view.item(0)->sizeHint(), QSize(-1, 20));

    QSignalSpy shown(&view, &PvCc::ListView::currentItemChanged);
    view.setCurrentRow(0);
    ASSERT_EQ(shown.count(), 1);
    EXPECT_EQ(qvariant_cast<QPixmap>(shown[0][0]).size(), QSize(14, 14));

    view.setViewMode(1);
    ASSERT_EQ(view.viewMode(), 1);
    QPixmap tall(40, 30);
    tall.fill(Qt::yellow);
    view.addItem(tall, QStringLiteral("Tall"));
    // In mode 1 the hint follows the picture: 40 by 30 gives an 80 by 80 row, while the plain
    // colour picture added next leaves the hint unset.
    EXPECT_EQ(view.item(1)->sizeHint(), QSize(80, 80));
    view.addItem(creatColorPix(Qt::blue), QStringLiteral("Low"));
    EXPECT_FALSE(view.item(2)->sizeHint().isValid());

    view.setCurrentRow(1);
    ASSERT_EQ(shown.count(), 2);
    EXPECT_EQ(qvariant_cast<QPixmap>(shown[1][0]).size().width(), 16);
    EXPECT_EQ(shown[1][1].toString(), QStringLiteral("Tall"));

    // Qt's list widgets report -1 when no row is current, and 3 is one past the last of the three
    // rows; neither may be passed on as a change.
    view.slotRowChanged(-1);
    view.slotRowChanged(3);
    EXPECT_EQ(shown.count(), 2);
}

} // namespace
