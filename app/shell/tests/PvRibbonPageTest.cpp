// The ribbon page reader: which groups and pages it keeps, what a control of each action type
// adds to its group, the buttons' styles and menus, and what the ribbon data lists.
#include "PVUIDefaultRibbonData.h"
#include "PVUIToolEnvironment.h"
#include "PvUiDescriptionFixture.h"

#include <QBuffer>
#include <QDomDocument>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QSharedPointer>
#include <QToolButton>
#include <QWidgetAction>

#include <gtest/gtest.h>

#include <iterator>
#include <memory>

#include "WdCsFactory.h"
#include "WdCsWidgetMapper.h"
#include "WdRcRibbonToolGroup.h"
#include "WdRcRibbonToolPage.h"

namespace {

// Widgets of the widget actions: a label for any widget name, a plain mapper for "PvTestMapper".
class RibbonTestFactory : public WdCs::Factory
{
public:
    // Answers whatever name is asked for. The name becomes the label's text, so a test can read
    // back which widget was requested, while the fixed object name lets findChildren() collect the
    // labels.
    QWidget *createWidget(const QString &name, QWidget *parent) override
    {
        auto *label = new QLabel(name, parent);
        label->setObjectName(QStringLiteral("ribbonTestWidget"));
        return label;
    }

    // Returns null for a name other than "PvTestMapper". ID_NOMAPPER asks for "none" and so takes
    // that path, the case of a widget action whose mapper cannot be made.
    QObject *createMapper(const QString &name, QObject *parent) override
    {
        return name == QLatin1String("PvTestMapper") ? new WdCs::WidgetMapper(parent) : nullptr;
    }
};

// Encodes a 4 by 4 picture of one colour in memory, so an icon file can be written by the fixture
// and recognised later by its colour alone.
QByteArray ribbonPng(Qt::GlobalColor colour)
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray png;
    // The buffer writes straight into png, so png is declared first and outlives it.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// The colour an icon shows, to tell the fixture's icons apart.
QRgb ribbonColourOf(const QIcon &icon)
{
    // The icon must give a pixmap of at least 2 by 2 pixels, or the position lies outside the
    // image. One pixel is enough because ribbonPng() fills the whole picture with one colour.
    return icon.pixmap(4, 4).toImage().pixel(1, 1);
}

// The fixture's actions and a gallery (icon "g"), two widget actions and a widget action
// without a mapper.
class PvRibbonPageTest : public ::testing::Test
{
protected:
    // Puts the icon and the extra actions in place before a test calls load(), which reads them.
    // The factory is registered last, so a failed ASSERT leaves before the global list is touched.
    void SetUp() override
    {
        ASSERT_TRUE(files.ok);
        ASSERT_TRUE(files.resources.write(QStringLiteral("icons/g.png"), ribbonPng(Qt::blue)));
        // ID_LABEL and ID_DISP share a mapper and differ in the widget name, yet the tests expect
        // a plain label from the first and a tool button from the second. ID_LABEL and ID_NOMAPPER
        // differ only in the mapper.
        ASSERT_TRUE(files.write(QStringLiteral("Action/Ribbon.ktui"), R"(<?xml version="1.0"?>
<Actions>
  <Action name="ID_GALLERY" type="gallery"><Icon>g</Icon><Script>^C^Cgallery</Script></Action>
  <Action name="ID_LABEL" type="widget"><Widget>PvTestLabel</Widget><Mapper>PvTestMapper</Mapper>
    </Action>
  <Action name="ID_DISP" type="widget"><Widget>WdUi::DispModeWidget</Widget>
    <Mapper>PvTestMapper</Mapper></Action>
  <Action name="ID_NOMAPPER" type="widget"><Widget>PvTestLabel</Widget><Mapper>none</Mapper>
    </Action>
</Actions>)"));
        // The factory list is global and outlasts the test, so what is appended here has to be
        // taken out again in TearDown().
        WdCs::_factories.append(m_factory);
    }

    // Runs even when SetUp() stopped early; removeOne() does nothing if the factory is not in the
    // list.
    void TearDown() override { WdCs::_factories.removeOne(m_factory); }

    // The environment over the fixture's settings and one controls file of these pages.
    std::unique_ptr<PVUI::ToolEnvironment> load(const QByteArray &pages,
                                                const QByteArray &settings = "<Settings/>")
    {
        // The pages come as a fragment and get their root element here, so a test may pass several
        // pages or none. A failed write or load ends in a null pointer, which the tests check
        // before they go on.
        if (!files.writeSettings(settings)
            || !files.writeControls(QStringLiteral("Ribbon.ktui"), "<Pages>" + pages + "</Pages>"))
            return nullptr;
        auto environment = files.environment();
        if (!environment->loadEnvironments(0, false))
            return nullptr;
        // The tests of this fixture look at the ribbon alone, so the menu bar is deleted right
        // after loading. Code added to them must not use it.
        delete environment->globalMenuBar();
        return environment;
    }

    PvUiDescription files;
    // Holds one reference for the life of the fixture object; the global list holds another
    // between SetUp() and TearDown(). GoogleTest builds a new fixture object per test, so tests do
    // not share a factory.
    QSharedPointer<WdCs::Factory> m_factory{new RibbonTestFactory};
};

// Feeds four pages to the reader and expects three back. The groups of PAGE_1 take one case each:
// no control resolves, one of two resolves, no panel at all, and a panel with nothing in it.
TEST_F(PvRibbonPageTest, GroupsWithoutResolvedControlsLeaveThePage)
{
    auto environment = load(R"(
<Page name="PAGE_1" text="One" visible="true">
  <Group name="MISSING" text="Missing" visible="true">
    <Panel><Control action="ID_NONE" visible="true"/><Control action="^C^Cnone"/></Panel>
  </Group>
  <Group name="KEPT" text="Kept" visible="true">
    <Panel><Control action="ID_NONE"/><Control action="ID_A" visible="true"/></Panel>
  </Group>
  <Group name="NO_PANEL" text="No panel"/>
  <Group name="NO_CONTROLS" text="No controls" visible="true"><Panel/></Group>
</Page>
<Page name="PAGE_EMPTY" text="Empty"/>
<Page name="PAGE_DROPPED" text="Dropped" visible="true">
  <Group name="GONE" text="Gone" visible="true"><Panel><Control action="ID_NONE"/></Panel></Group>
</Page>
<Page name="PAGE_GALLERY" text="Gallery" visible="true">
  <Group name="GALLERY" text="Gallery" visible="true">
    <Panel><Control action="ID_GALLERY" visible="true"/></Panel>
  </Group>
</Page>)");
    ASSERT_TRUE(environment);

    // A page without groups is listed, empty, and shown whatever its "visible" says; a page
    // whose groups were all removed is dropped; a gallery keeps its group, with no button.
    const QList<WdRc::RibbonToolPage *> pages = environment->ribbonToolPages();
    // An ASSERT, because the lines below index the list. Of the four pages PAGE_DROPPED is
    // missing, and the others keep the order of the description.
    ASSERT_EQ(pages.size(), 3);
    EXPECT_EQ(pages[0]->objectName(), QStringLiteral("PAGE_1"));
    EXPECT_EQ(pages[0]->title(), QStringLiteral("One"));
    EXPECT_EQ(pages[0]->property("CuiVisible"), QVariant(true));
    // "CuiVisible" keeps what the description says, while isHidden() is the state of the widget
    // itself. The two differ here: the page is marked visible and is still hidden after loading.
    EXPECT_TRUE(pages[0]->isHidden());
    EXPECT_EQ(pages[1]->objectName(), QStringLiteral("PAGE_EMPTY"));
    EXPECT_EQ(pages[1]->groupCount(), 0);
    // PAGE_EMPTY has no "visible" attribute, and a missing attribute reads as false.
    EXPECT_EQ(pages[1]->property("CuiVisible"), QVariant(false));
    EXPECT_EQ(pages[2]->objectName(), QStringLiteral("PAGE_GALLERY"));
    ASSERT_EQ(pages[2]->groupCount(), 1);
    // The gallery resolves, which is enough to keep the group and to give it the blue icon, though
    // no button comes of it.
    EXPECT_TRUE(pages[2]->group(0)->buttons().isEmpty());
    EXPECT_EQ(ribbonColourOf(pages[2]->group(0)->icon()), QColor(Qt::blue).rgb());

    // The group whose controls all miss the pool is gone; a group without panel or without
    // controls stays, empty, hidden unless "visible" is "true".
    WdRc::RibbonToolPage *page = pages[0];
    // Four groups are described and MISSING is taken out, which leaves three in their old order.
    ASSERT_EQ(page->groupCount(), 3);
    const char *const kept[] = {"KEPT", "NO_PANEL", "NO_CONTROLS"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(kept[i]);
        WdRc::RibbonToolGroup *group = page->group(i);
        EXPECT_EQ(group->objectName(), QString::fromLatin1(kept[i]));
        // Index 1 is NO_PANEL, the one group of the three without a "visible" attribute. Having no
        // button does not hide a group: NO_CONTROLS is shown and empty.
        EXPECT_EQ(group->isHidden(), i == 1);
        EXPECT_EQ(group->property("CuiVisible"), QVariant(i != 1));
        EXPECT_EQ(group->buttons().size(), i == 0 ? 1 : 0);
        // Every kept group shows icon-only, small buttons: the settings turned neither on.
        EXPECT_FALSE(group->isAllButtonsTextOn());
        EXPECT_FALSE(group->isAllButtonsLargeIcon());
    }
    // Removal takes the group out of the page's group list, but the object is still a child of the
    // page and hidden. The lookup has to succeed, since its result is used at once.
    EXPECT_EQ(page->findChild<WdRc::RibbonToolGroup *>(QStringLiteral("MISSING"))->isHidden(),
              true);

    // The ribbon data lists the kept groups of the kept pages, and one record per button.
    PVUI::DefaultRibbonData *data = environment->globalDefaultRibbonData();
    // Compares pointers, so the data must list the very same page objects in the same order.
    EXPECT_EQ(data->pages, pages);
    EXPECT_EQ(data->groups.value(page),
              (QList<WdRc::RibbonToolGroup *>{page->group(0), page->group(1), page->group(2)}));
    // Three pages are kept but two keys exist: a page without groups gets no entry of its own.
    EXPECT_EQ(data->groups.size(), 2);
    // KEPT names two controls. ID_NONE resolves to nothing and leaves no record, so the one record
    // is that of ID_A, and it has no menu because the control has no Menu element.
    ASSERT_EQ(data->actions.value(page->group(0)).size(), 1);
    EXPECT_EQ(data->actions.value(page->group(0))[0].action,
              page->group(0)->buttons()[0]->defaultAction());
    EXPECT_EQ(data->actions.value(page->group(0))[0].menu, nullptr);
}

// Calls loadRibbonPage() directly to check its return value, which counts the groups it handled,
// including those it then removed. The page's own groupCount() tells how many stayed.
TEST_F(PvRibbonPageTest, CountsEveryGroupItWentThrough)
{
    // No page is described here; the load is needed for the action pool that the controls are
    // looked up in.
    auto environment = load(QByteArray());
    ASSERT_TRUE(environment);

    struct Case
    {
        const char *name;
        const char *page;
        // The expected return value. It can exceed the number kept: two groups that both lose
        // their only control give 2 handled and 0 kept.
        int handled;
        int kept;
    };

    // Element names are matched with their case and directly below the page. In the last case
    // "group" and "Item" are passed over, so the two "Group" elements give 2 and 2; in the first,
    // a panel outside a group counts for nothing.
    const Case cases[] = {
            {"no group", "<Page><Panel><Control action=\"ID_A\"/></Panel></Page>", 0, 0},
            {"removed groups count",
             "<Page><Group><Panel><Control action=\"ID_NONE\"/></Panel></Group>"
             "<Group><Panel><Control action=\"ID_NONE\"/></Panel></Group></Page>",
             2, 0},
            {"other elements ignored",
             "<Page><group/><Group/><Item action=\"ID_A\"/><Group><Panel/></Group></Page>", 2, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Declared beside the element it is parsed into, so the document lives as long as the
        // element is in use.
        QDomDocument document;
        QDomElement element = pvElementOf(document, c.page);
        // A fresh page for each case, so groupCount() starts from zero.
        WdRc::RibbonToolPage page;
        EXPECT_EQ(environment->loadRibbonPage(element, &page), c.handled);
        EXPECT_EQ(page.groupCount(), c.kept);
    }
}

// Loads one description under two settings and compares each button with a table row, so a change
// in mode handling, icon size or filtering shows up at the index of the button concerned.
TEST_F(PvRibbonPageTest, ControlsGiveButtonsInTheirModeAfterTheirActionType)
{
    // The ten controls of the first panel give six buttons: ID_NONE, the gallery, ID_LABEL and
    // ID_NOMAPPER give none. "^C^Cc" finds ID_C by its macro text. ID_B in the second panel has no
    // row in the table below, so a group takes buttons from its first panel alone.
    const QByteArray pages = R"(
<Page name="PAGE" text="Page" visible="true">
  <Group name="GROUP" text="Group" visible="true">
    <Panel>
      <Control action="ID_NONE" mode="3"/>
      <Control action="ID_GALLERY" visible="true"/>
      <Control action="ID_A" visible="true"/>
      <Control action="ID_B" visible="true" mode="3"/>
      <Control action="^C^Cc" mode="1"/>
      <Control action="ID_A" visible="true" mode="9">
        <Menu name="DROP" text="Drop" visible="true">
          <Item action="ID_A" visible="true"/><Item action="ID_NONE" visible="true"/>
        </Menu>
      </Control>
      <Control action="ID_TOGGLE" visible="true" mode="2"/>
      <Control action="ID_LABEL" visible="true" mode="3"/>
      <Control action="ID_DISP" visible="true" mode="3"/>
      <Control action="ID_NOMAPPER" visible="true"/>
    </Panel>
    <Panel><Control action="ID_B" visible="true"/></Panel>
    <Menu name="OPTIONS" text="Options" visible="true"><Item action="ID_C" visible="true"/></Menu>
  </Group>
  <Group name="NO_OPTIONS" text="No options" visible="true">
    <Panel/>
    <Menu name="OPTIONS" text="Options" visible="true"><Item action="ID_NONE"/></Menu>
  </Group>
</Page>)";

    struct Case
    {
        const char *name;
        const char *settings;
        // With text on, mode 1 gives text only, 2 text beside the icon and 3 text under it; a
        // missing mode or 9 gives the icon only. With text off, the mode has no effect.
        bool textOn;
        bool largeIcon;
    };

    const Case cases[] = {
            {"text and large icons on",
             "<Settings><Setting type=\"WdUi::RibbonWidgetSetting\" textOn=\"true\" "
             "largeIcon=\"true\"/></Settings>",
             true, true},
            {"as shipped",
             "<Settings><Setting type=\"WdUi::RibbonWidgetSetting\" textOn=\"false\" "
             "largeIcon=\"false\"/></Settings>",
             false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Writes the settings and controls files anew and loads a new environment, so nothing
        // carries over from the case before.
        auto environment = load(pages, c.settings);
        ASSERT_TRUE(environment);
        ASSERT_EQ(environment->ribbonToolPages().size(), 1);
        WdRc::RibbonToolPage *page = environment->ribbonToolPages()[0];
        ASSERT_EQ(page->groupCount(), 2);
        WdRc::RibbonToolGroup *group = page->group(0);

        // The icon is that of the first control found, the gallery, which adds no button.
        EXPECT_EQ(ribbonColourOf(group->icon()), QColor(Qt::blue).rgb());

        struct Button
        {
            const char *name;
            Qt::ToolButtonStyle style;
            // Compared for the buttons that have a record; the text in the ID_DISP row is not
            // looked at.
            QString text;
            bool visible;
            bool menu;
        };

        const Qt::ToolButtonStyle icon = Qt::ToolButtonIconOnly;
        // The rows follow the order of the controls in the panel. ID_C is the hidden one because
        // its control has no "visible" attribute, and ID_DISP stays icon-only although its control
        // asks for mode 3.
        const Button expected[] = {
                {"ID_A", icon, "A ribbon", true, false},
                {"ID_B", c.textOn ? Qt::ToolButtonTextUnderIcon : icon, "", true, false},
                {"ID_C", c.textOn ? Qt::ToolButtonTextOnly : icon, "", false, false},
                {"ID_A", icon, "A ribbon", true, true}, // out of range: the icon only
                {"ID_TOGGLE", c.textOn ? Qt::ToolButtonTextBesideIcon : icon, "", true, false},
                {"ID_DISP", icon, "", true, false},
        };
        const QList<QToolButton *> buttons = group->buttons();
        ASSERT_EQ(buttons.size(), int(std::size(expected)));
        const QList<PVUI::StRibbonAct> records =
                environment->globalDefaultRibbonData()->actions.value(group);
        // Six buttons but five records: the widget action ID_DISP has none. The index check in the
        // loop relies on ID_DISP being the last button.
        ASSERT_EQ(records.size(), 5); // the ordinary buttons
        for (int i = 0; i < buttons.size(); ++i) {
            SCOPED_TRACE(i);
            const Button &e = expected[i];
            QAction *action = buttons[i]->defaultAction();
            ASSERT_TRUE(action);
            EXPECT_EQ(action->objectName(), QString::fromLatin1(e.name));
            // The action keeps the name it has in the pool but is a child of the group, so it is
            // deleted together with the group.
            EXPECT_EQ(action->parent(), group);
            EXPECT_EQ(buttons[i]->toolButtonStyle(), e.style);
            EXPECT_EQ(buttons[i]->iconSize(), c.largeIcon ? QSize(32, 32) : QSize(16, 16));
            EXPECT_EQ(action->isVisible(), e.visible);
            EXPECT_EQ(action->isEnabled(), e.visible); // Qt disables a hidden action
            // An action whose signals were still blocked would leave its button without effect
            // when clicked.
            EXPECT_FALSE(action->signalsBlocked());
            EXPECT_EQ(buttons[i]->menu() != nullptr, e.menu);
            if (i < records.size()) {
                EXPECT_EQ(records[i].action, action);
                // Holds for the buttons without a menu too, where both sides are null.
                EXPECT_EQ(records[i].menu, buttons[i]->menu());
                EXPECT_EQ(action->text(), e.text); // the ribbon text
            }
            if (e.menu) {
                // In this mode the arrow opens the menu and a click on the rest of the button
                // still triggers the action.
                EXPECT_EQ(buttons[i]->popupMode(), QToolButton::MenuButtonPopup);
                EXPECT_EQ(buttons[i]->menu()->parent(), group);
                const QList<QAction *> items = buttons[i]->menu()->actions();
                // The menu describes two items; ID_NONE is not in the pool and drops out. The one
                // left shows its ribbon text, unlike the option menu further down, which shows the
                // menu text.
                ASSERT_EQ(items.size(), 1);
                EXPECT_EQ(items[0]->text(), QStringLiteral("A ribbon"));
            }
        }
        // ID_DISP comes last. It is a widget action and yet has a tool button.
        EXPECT_TRUE(qobject_cast<QWidgetAction *>(buttons.last()->defaultAction()));

        // Any other widget action shows its widget in the group; one without a widget adds
        // nothing.
        const QList<QLabel *> labels = group->findChildren<QLabel *>("ribbonTestWidget");
        ASSERT_EQ(labels.size(), 1);
        EXPECT_EQ(labels[0]->text(), QStringLiteral("PvTestLabel"));
        // ID_LABEL's action is the one added to the group itself; the actions of the buttons are
        // not in this list.
        EXPECT_EQ(group->actions().size(), 1);

        // The option menu shows the menu texts; one whose items all drop out gives no button.
        EXPECT_TRUE(group->isOptionButtonVisible());
        ASSERT_TRUE(group->optionButtonMenu());
        EXPECT_EQ(group->optionButtonMenu()->parent(), group);
        ASSERT_EQ(group->optionButtonMenu()->actions().size(), 1);
        EXPECT_EQ(group->optionButtonMenu()->actions()[0]->text(), QStringLiteral("C menu"));
        // The only item of this menu is ID_NONE, so nothing is left to show, although both the
        // menu and the group are marked visible.
        EXPECT_FALSE(page->group(1)->isOptionButtonVisible());
        EXPECT_EQ(page->group(1)->optionButtonMenu(), nullptr);
    }
}

} // namespace
