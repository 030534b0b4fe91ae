// The ribbon tool page and its groups, as the ribbon loader fills them.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QWidgetAction>

#include <gtest/gtest.h>

#include <memory>

#include "RibbonControls.h"

using WdRc::RibbonToolGroup;
using WdRc::RibbonToolPage;

TEST(WdRcRibbonToolPage, AddsGroupsInOrderAndRemovesThemFromTheCount)
{
    auto page = std::make_unique<RibbonToolPage>();
    page->setTitle(QStringLiteral("Home"));
    EXPECT_EQ(page->title(), QStringLiteral("Home"));
    EXPECT_EQ(page->groupCount(), 0);

    RibbonToolGroup *draw = page->addGroup(QStringLiteral("Draw"));
    RibbonToolGroup *modify = page->addGroup(QStringLiteral("Modify"));
    RibbonToolGroup *layers = page->addGroup(QStringLiteral("Layers"));
    ASSERT_TRUE(draw && modify && layers);
    EXPECT_EQ(draw->title(), QStringLiteral("Draw"));
    EXPECT_EQ(draw->parent(), page.get());
    EXPECT_EQ(page->groupCount(), 3);
    EXPECT_EQ(page->group(1), modify);
    EXPECT_EQ(page->group(3), nullptr);

    // The page is the widget of a scroll area, groups one under the other in order.
    QScrollArea area;
    area.setWidgetResizable(true);
    area.setWidget(page.release());
    auto *shown = static_cast<RibbonToolPage *>(area.widget());
    area.resize(200, 400);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    EXPECT_LT(draw->y(), modify->y());
    EXPECT_LT(modify->y(), layers->y());
    EXPECT_GT(shown->sizeHint().height(), 0);

    // A removed group is hidden and uncounted, yet still alive for whoever kept it.
    shown->removeGroup(modify);
    EXPECT_EQ(shown->groupCount(), 2);
    EXPECT_EQ(shown->group(1), layers);
    EXPECT_FALSE(modify->isVisible());
    EXPECT_EQ(modify->title(), QStringLiteral("Modify"));
    RibbonToolPage stranger;
    shown->removeGroup(stranger.addGroup(QStringLiteral("Other")));
    shown->removeGroup(nullptr);
    EXPECT_EQ(shown->groupCount(), 2);

    // A group deleted elsewhere no longer counts.
    QPointer<RibbonToolGroup> gone = layers;
    delete layers;
    EXPECT_EQ(shown->groupCount(), 1);
    QPointer<RibbonToolGroup> removed = modify;
    delete area.takeWidget();
    EXPECT_TRUE(removed.isNull());
}

TEST(WdRcRibbonToolGroup, ButtonsTriggerTheirActionsAndOpenTheirMenus)
{
    RibbonToolGroup group(QStringLiteral("Draw"));
    group.setIcon(QIcon(QPixmap(16, 16)));
    EXPECT_FALSE(group.icon().isNull());

    QAction line(QStringLiteral("Line"), nullptr);
    QAction circle(QStringLiteral("Circle"), nullptr);
    QAction hidden(QStringLiteral("Hidden"), nullptr);
    hidden.setVisible(false);
    QMenu menu(&group);
    menu.addAction(QStringLiteral("Center, Radius"));

    QToolButton *lineButton = group.addAction(&line, Qt::ToolButtonTextUnderIcon);
    QToolButton *circleButton = group.addAction(&circle, Qt::ToolButtonTextBesideIcon, &menu,
                                                QToolButton::MenuButtonPopup);
    QToolButton *hiddenButton = group.addAction(&hidden, Qt::ToolButtonIconOnly);
    EXPECT_EQ(group.addAction(nullptr, Qt::ToolButtonIconOnly), nullptr);
    ASSERT_EQ(group.buttons(), (QList<QToolButton *>{lineButton, circleButton, hiddenButton}));
    EXPECT_EQ(circleButton->menu(), &menu);
    EXPECT_EQ(circleButton->popupMode(), QToolButton::MenuButtonPopup);
    EXPECT_EQ(lineButton->menu(), nullptr);

    group.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&group));
    EXPECT_LT(lineButton->x(), circleButton->x());
    EXPECT_FALSE(hiddenButton->isVisible());
    hidden.setVisible(true);
    EXPECT_TRUE(hiddenButton->isVisible());

    QSignalSpy triggered(&line, &QAction::triggered);
    QTest::mouseClick(lineButton, Qt::LeftButton);
    EXPECT_EQ(triggered.count(), 1);

    // The loader turns text and large icons off once every button is in.
    EXPECT_EQ(circleButton->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    EXPECT_EQ(circleButton->iconSize(), QSize(32, 32));
    group.setAllButtonsTextOn(false);
    group.setAllButtonsLargeIcon(false);
    for (QToolButton *button : group.buttons()) {
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
        EXPECT_EQ(button->iconSize(), QSize(16, 16));
    }
    QAction later(QStringLiteral("Arc"), nullptr);
    EXPECT_EQ(group.addAction(&later, Qt::ToolButtonTextOnly)->toolButtonStyle(),
              Qt::ToolButtonIconOnly);
    group.setAllButtonsTextOn(true);
    EXPECT_EQ(lineButton->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
}

TEST(WdRcRibbonToolGroup, OptionButtonOpensTheOptionMenu)
{
    RibbonToolGroup group(QStringLiteral("Layers"));
    auto *options = new QMenu(&group);
    options->addAction(QStringLiteral("Layer Properties"));
    group.show();
    auto *button = group.findChild<QToolButton *>(QStringLiteral("optionButton"));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isVisible());

    group.setOptionButtonVisible(true);
    group.setOptionButtonMenu(options);
    EXPECT_TRUE(group.isOptionButtonVisible());
    EXPECT_EQ(group.optionButtonMenu(), options);
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(button->menu(), options);
    EXPECT_EQ(button->popupMode(), QToolButton::InstantPopup);
}

// The loader also adds actions with QWidget::addAction: a widget action shows its widget, a
// plain one gets a button, and both leave again with their action.
TEST(WdRcRibbonToolGroup, WidgetActionsAddedAsActionsShowTheirWidgets)
{
    RibbonToolGroup group;
    auto *widgetAction = new QWidgetAction(&group);
    QPointer<QLabel> label = new QLabel(QStringLiteral("Scale"));
    widgetAction->setDefaultWidget(label);
    group.addAction(widgetAction);
    QAction plain(QStringLiteral("Plain"), nullptr);
    group.addAction(&plain);
    group.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&group));

    EXPECT_EQ(label->parentWidget(), &group);
    EXPECT_TRUE(label->isVisible());
    widgetAction->setVisible(false);
    EXPECT_FALSE(label->isVisible());
    ASSERT_EQ(group.buttons().size(), 1);
    EXPECT_EQ(group.buttons().first()->defaultAction(), &plain);

    group.removeAction(widgetAction);
    EXPECT_NE(label->parentWidget(), &group);
    group.removeAction(&plain);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(group.buttons().isEmpty());
    delete widgetAction;
    EXPECT_TRUE(label.isNull());
}

// The loader's own order: action copies and menus are children of their group, a copy's signals
// are blocked while it is set up and added, and the page takes everything with it.
TEST(WdRcRibbonToolPage, GroupsFilledAsTheLoaderDoesGoWithTheirPage)
{
    auto *page = new RibbonToolPage;
    page->setObjectName(QStringLiteral("Home"));
    page->setProperty("CuiVisible", false);
    page->setVisible(false);
    RibbonToolGroup *group = page->addGroup(QStringLiteral("View"));
    group->setProperty("CuiVisible", true);

    auto *copy = new QAction(QStringLiteral("Zoom"), group);
    copy->blockSignals(true);
    copy->setVisible(false);
    auto *dropDown = new QMenu(group);
    dropDown->addAction(QStringLiteral("Extents"));
    QToolButton *zoom = group->addAction(copy, Qt::ToolButtonTextUnderIcon, dropDown,
                                         QToolButton::MenuButtonPopup);
    copy->blockSignals(false);
    // A widget action shown as a plain button, as the display-mode widgets are.
    auto *mode = new QWidgetAction(group);
    QToolButton *modeButton =
            group->addAction(mode, Qt::ToolButtonIconOnly, nullptr, QToolButton::MenuButtonPopup);
    auto *options = new QMenu(group);
    options->addAction(QStringLiteral("Named Views"));
    group->setOptionButtonVisible(true);
    group->setOptionButtonMenu(options);
    group->setAllButtonsTextOn(false);
    group->setAllButtonsLargeIcon(false);

    ASSERT_TRUE(zoom && modeButton);
    EXPECT_EQ(group->buttons().size(), 2);
    EXPECT_EQ(zoom->toolButtonStyle(), Qt::ToolButtonIconOnly);
    QScrollArea area;
    area.setWidget(page);
    page->show();
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    EXPECT_FALSE(zoom->isVisible());
    copy->setVisible(true);
    EXPECT_TRUE(zoom->isVisible());
    EXPECT_EQ(page->property("CuiVisible"), QVariant(false));

    QPointer<QAction> copyAlive = copy;
    QPointer<QMenu> menuAlive = dropDown;
    QPointer<QToolButton> buttonAlive = zoom;
    delete area.takeWidget();
    EXPECT_TRUE(copyAlive.isNull());
    EXPECT_TRUE(menuAlive.isNull());
    EXPECT_TRUE(buttonAlive.isNull());
}
