/*
 * Drives a view button through its public surface: menu entries are looked up by object name and
 * triggered, then caption, width, check mark and signal count are compared. The order of the views
 * is held in one list that serves as the reference for texts and object names alike. Expected
 * widths come from the button's own font metrics, so the checks hold under whatever font the
 * platform supplies. The last test deletes button, parent and menu in different orders and watches
 * the objects through guarded pointers.
 */
#include "PvCcViewButton.h"

#include <QAction>
#include <QActionGroup>
#include <QFontMetrics>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The order counts: the entries are compared with this list by index, so Southwest has to be entry
// 6 of the menu.
const QStringList kStandardViews = {QStringLiteral("Top"),       QStringLiteral("Bottom"),
                                    QStringLiteral("Left"),      QStringLiteral("Right"),
                                    QStringLiteral("Front"),     QStringLiteral("Back"),
                                    QStringLiteral("Southwest"), QStringLiteral("Southeast"),
                                    QStringLiteral("Northeast"), QStringLiteral("Northwest")};

// Collects every checked entry instead of stopping at the first, so a second check mark or none at
// all makes the comparison with a one-name list fail.
QStringList checkedViews(const QMenu *menu)
{
    QStringList checked;
    for (const QAction *action : menu->actions())
        if (action->isChecked())
            checked << action->objectName();
    return checked;
}

// The text advance in the button's font plus 4 pixels: a caption 22 pixels wide expects a button
// of 26.
int fittedWidth(const QWidget &button, const QString &caption)
{
    return button.fontMetrics().horizontalAdvance(caption) + 4;
}

// Null when no entry has the name, so callers assert on the result before they trigger it.
QAction *viewEntry(const QMenu *menu, const QString &name)
{
    for (QAction *action : menu->actions())
        if (action->objectName() == name)
            return action;
    return nullptr;
}

TEST(PvCcViewButton, StartsOnTopWithTheTenViewsInItsMenu)
{
    PvCc::ViewButton button;
    EXPECT_EQ(button.text(), QStringLiteral("Top"));
    EXPECT_EQ(button.height(), 20);
    EXPECT_EQ(button.minimumHeight(), 20);
    EXPECT_EQ(button.maximumHeight(), 20);
    EXPECT_EQ(button.width(), fittedWidth(button, QStringLiteral("Top")));
    EXPECT_TRUE(button.isFlat());
    EXPECT_EQ(button.objectName(), QStringLiteral("viewBtn"));

    QMenu *menu = button.menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->parent(), nullptr);
    EXPECT_EQ(menu->objectName(), QStringLiteral("topMenu"));

    const QList<QAction *> entries = menu->actions();
    // Has to stop the test on a mismatch: first() needs a non-empty list, and the loop indexes
    // both lists with the same i.
    ASSERT_EQ(entries.size(), kStandardViews.size());
    const QActionGroup *group = entries.first()->actionGroup();
    ASSERT_NE(group, nullptr);
    // Ownership is split: the group belongs to the button, the actions to the menu.
    EXPECT_EQ(group->parent(), &button);
    EXPECT_TRUE(group->isExclusive());
    for (int i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(entries[i]->text(), kStandardViews[i]);
        EXPECT_EQ(entries[i]->objectName(), kStandardViews[i]);
        EXPECT_TRUE(entries[i]->isCheckable());
        EXPECT_TRUE(entries[i]->icon().isNull());
        EXPECT_EQ(entries[i]->parent(), menu);
        EXPECT_EQ(entries[i]->actionGroup(), group);
    }
    EXPECT_EQ(checkedViews(menu), QStringList{QStringLiteral("Top")});
}

// Each choice sets caption and width anew, leaves exactly the chosen entry checked and asks the
// container for a new layout, also when the entry was checked already.
TEST(PvCcViewButton, AChoiceFitsTheCaptionAndMovesTheCheckMark)
{
    PvCc::ViewButton button;
    QSignalSpy geometry(&button, &PvCc::ViewButton::geometryChanged);
    // Top comes twice in a row, so the choice at i = 2 hits an entry that is already checked and
    // must still raise the signal count to 3.
    const QStringList choices = {QStringLiteral("Southwest"), QStringLiteral("Top"),
                                 QStringLiteral("Top"),       QStringLiteral("Southeast"),
                                 QStringLiteral("Northwest"), QStringLiteral("Left")};
    for (int i = 0; i < choices.size(); ++i) {
        const QString &view = choices[i];
        SCOPED_TRACE(view.toStdString());
        QAction *entry = viewEntry(button.menu(), view);
        ASSERT_NE(entry, nullptr);
        entry->trigger();
        EXPECT_EQ(button.text(), view);
        EXPECT_EQ(button.width(), fittedWidth(button, view));
        EXPECT_EQ(button.height(), 20);
        EXPECT_EQ(checkedViews(button.menu()), QStringList{view});
        EXPECT_EQ(geometry.count(), i + 1);
    }
    // Without a real difference in width between two captions, the width checks in the loop could
    // pass on a button that never resizes.
    EXPECT_GT(fittedWidth(button, QStringLiteral("Southwest")),
              fittedWidth(button, QStringLiteral("Top")));
}

// The menu has no parent widget: it goes with the button, whoever deletes the button, and a host
// that deleted the menu first leaves the button nothing to release twice.
TEST(PvCcViewButton, TheMenuGoesWithTheButton)
{
    auto button = std::make_unique<PvCc::ViewButton>();
    // A QPointer turns null when its object is destroyed, which lets the test ask about the menu
    // after the button is gone.
    QPointer<QMenu> menu = button->menu();
    QPointer<QAction> entry = button->menu()->actions().last();
    button.reset();
    EXPECT_TRUE(menu.isNull());
    EXPECT_TRUE(entry.isNull());

    auto parent = std::make_unique<QWidget>();
    auto *child = new PvCc::ViewButton(parent.get());
    menu = child->menu();
    parent.reset();
    EXPECT_TRUE(menu.isNull());

    PvCc::ViewButton *early = new PvCc::ViewButton;
    // Nothing is compared here; the test passes by getting through both deletes.
    delete early->menu();
    delete early;
}

} // namespace
