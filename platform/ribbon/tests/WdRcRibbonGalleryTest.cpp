// The gallery, its group and items, and the popup menu that holds the full gallery.
#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QWidgetAction>

#include <gtest/gtest.h>

#include <memory>

#include "RibbonControls.h"

using WdRc::OfficePopupMenu;
using WdRc::RibbonGallery;
using WdRc::RibbonGalleryGroup;
using WdRc::RibbonGalleryItem;
using WdRc::RibbonToolGalleryItem;

namespace {

// An item that reports its own end.
class CountedItem : public RibbonToolGalleryItem
{
public:
    explicit CountedItem(int *deaths) : m_deaths(deaths) {}

    ~CountedItem() override { ++*m_deaths; }

private:
    int *m_deaths;
};

QIcon solidIcon(const QColor &colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

// A group of count items captioned "0", "1", ... in cells of 120 × 21.
std::unique_ptr<RibbonGalleryGroup> makeGroup(int count)
{
    std::unique_ptr<RibbonGalleryGroup> group(RibbonGalleryGroup::createGalleryGroup());
    group->setSize(QSize(120, 21));
    for (int i = 0; i < count; ++i) {
        auto *item = new RibbonToolGalleryItem;
        item->setIcon(solidIcon(Qt::red));
        item->setCaption(QString::number(i));
        group->appendItem(item);
    }
    return group;
}

// The compact form a ribbon panel uses: three rows of 21 between a one-pixel margin.
void makeCompact(RibbonGallery &gallery, RibbonGalleryGroup *group)
{
    gallery.setFixedSize(120, 65);
    gallery.setLabelsVisible(false);
    gallery.setContentsMargins(0, 1, 0, 1);
    gallery.setBorderVisible(true);
    gallery.setGalleryGroup(group);
}

RibbonGalleryItem *pressedItem(const QSignalSpy &spy, int i)
{
    return spy.at(i).at(0).value<RibbonGalleryItem *>();
}

} // namespace

TEST(WdRcRibbonGalleryGroup, KeepsItsItemsInOrderAndReleasesThem)
{
    int deaths = 0;
    auto *group = RibbonGalleryGroup::createGalleryGroup();
    EXPECT_EQ(group->parent(), nullptr);
    EXPECT_EQ(group->getItemCount(), 0);
    group->setSize(QSize(120, 21));
    EXPECT_EQ(group->getSize(), QSize(120, 21));

    QSignalSpy changed(group, &RibbonGalleryGroup::changed);
    auto *first = new CountedItem(&deaths);
    auto *second = new CountedItem(&deaths);
    group->appendItem(first);
    group->appendItem(second);
    // Null and an item held already are refused: a second entry would be released twice.
    group->appendItem(nullptr);
    group->appendItem(first);
    auto other = makeGroup(0);
    other->appendItem(second);
    EXPECT_EQ(other->getItemCount(), 0);

    ASSERT_EQ(group->getItemCount(), 2);
    EXPECT_EQ(group->item(0), first);
    EXPECT_EQ(group->item(1), second);
    EXPECT_EQ(group->item(2), nullptr);
    EXPECT_EQ(group->item(-1), nullptr);
    EXPECT_EQ(group->indexOf(second), 1);
    EXPECT_EQ(first->group(), group);
    EXPECT_EQ(changed.count(), 2);

    // An item deleted by its maker leaves the group.
    delete first;
    EXPECT_EQ(group->getItemCount(), 1);
    EXPECT_EQ(group->item(0), second);
    delete group;
    EXPECT_EQ(deaths, 2);
}

TEST(WdRcRibbonGallery, TwoGalleriesShowOneGroupWithACheckMarkEach)
{
    auto group = makeGroup(10);
    RibbonGallery compact;
    makeCompact(compact, group.get());
    RibbonGallery full;
    full.setFixedSize(120, 212);
    full.setScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    full.setGalleryGroup(group.get());
    EXPECT_EQ(compact.getGalleryGroup(), group.get());
    EXPECT_EQ(compact.checkedItem(), nullptr);

    compact.setCheckedIndex(0);
    full.setCheckedItem(group->item(4));
    EXPECT_EQ(compact.checkedItem(), group->item(0));
    EXPECT_EQ(full.checkedIndex(), 4);

    struct Case
    {
        const char *name;
        int index;
        int expected;
    };

    const Case cases[] = {{"last", 9, 9}, {"past the end", 10, -1}, {"negative", -1, -1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        compact.setCheckedIndex(c.index);
        EXPECT_EQ(compact.checkedIndex(), c.expected);
        EXPECT_EQ(full.checkedIndex(), 4);
    }
    // An item of another group is no item of this gallery.
    auto other = makeGroup(1);
    full.setCheckedItem(other->item(0));
    EXPECT_EQ(full.checkedItem(), nullptr);

    // A deleted group leaves the galleries empty; they still paint.
    compact.setCheckedIndex(2);
    group.reset();
    EXPECT_EQ(compact.getGalleryGroup(), nullptr);
    EXPECT_EQ(compact.checkedItem(), nullptr);
    EXPECT_FALSE(compact.grab().isNull());
}

// The compact gallery scrolls by rows; checking an item out of view brings it into view.
TEST(WdRcRibbonGallery, CompactGalleryShowsThreeRowsAndScrollsToTheCheckedItem)
{
    auto group = makeGroup(10);
    RibbonGallery gallery;
    makeCompact(gallery, group.get());
    gallery.show();

    EXPECT_EQ(gallery.itemRect(0).top(), 1);
    EXPECT_EQ(gallery.itemRect(0).height(), 21);
    EXPECT_FALSE(gallery.itemRect(2).isEmpty());
    EXPECT_TRUE(gallery.itemRect(3).isEmpty());
    EXPECT_TRUE(gallery.findChild<QWidget *>(QStringLiteral("scrollUpButton"))->isVisible());

    gallery.setCheckedIndex(8);
    EXPECT_EQ(gallery.firstVisibleRow(), 6);
    EXPECT_FALSE(gallery.itemRect(8).isEmpty());
    gallery.scrollDown();
    gallery.scrollDown();
    EXPECT_EQ(gallery.firstVisibleRow(), 7);
    gallery.setCheckedIndex(1);
    EXPECT_EQ(gallery.firstVisibleRow(), 1);
    gallery.scrollUp();
    gallery.scrollUp();
    EXPECT_EQ(gallery.firstVisibleRow(), 0);

    // The full gallery without scroll buttons shows every row.
    RibbonGallery full;
    full.setFixedSize(120, 212);
    full.setScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    full.setGalleryGroup(group.get());
    EXPECT_FALSE(full.itemRect(9).isEmpty());
    EXPECT_EQ(full.itemRect(9).width(), 120);
    EXPECT_EQ(full.findChild<QWidget *>(QStringLiteral("scrollUpButton"))->isVisibleTo(&full),
              false);
}

// A press reports the item under the mouse and moves no check mark itself; a receiver connects
// by the signal's written signature.
TEST(WdRcRibbonGallery, PressEmitsThePressedItemOnly)
{
    auto group = makeGroup(10);
    RibbonGallery gallery;
    makeCompact(gallery, group.get());
    gallery.setCheckedIndex(0);
    gallery.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&gallery));

    QSignalSpy spy(&gallery, SIGNAL(itemPressed(RibbonGalleryItem *)));
    ASSERT_TRUE(spy.isValid());
    QTest::mouseClick(&gallery, Qt::LeftButton, {}, gallery.itemRect(1).center());
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(pressedItem(spy, 0), group->item(1));
    EXPECT_EQ(gallery.checkedIndex(), 0);

    // The right button, the scroll strip and the margin above the cells press nothing.
    QTest::mouseClick(&gallery, Qt::RightButton, {}, gallery.itemRect(1).center());
    QTest::mouseClick(&gallery, Qt::LeftButton, {}, QPoint(60, 0));
    EXPECT_EQ(spy.count(), 1);
}

TEST(WdRcRibbonGallery, PaintsTheIconsAndMarksTheCheckedCell)
{
    auto group = makeGroup(3);
    RibbonGallery gallery;
    gallery.setFixedSize(120, 63);
    gallery.setGalleryGroup(group.get());
    gallery.setCheckedIndex(1);
    const QImage shot = gallery.grab().toImage();
    const QRect checked = gallery.itemRect(1);
    const QRect plain = gallery.itemRect(2);
    // The icon's red at the left of each cell; the checked cell's background differs.
    EXPECT_EQ(shot.pixelColor(plain.left() + 8, plain.center().y()), QColor(Qt::red));
    EXPECT_NE(shot.pixel(checked.right() - 2, checked.center().y()),
              shot.pixel(plain.right() - 2, plain.center().y()));
}

TEST(WdRcOfficePopupMenu, HoldsWidgetsAndReleasesThem)
{
    std::unique_ptr<OfficePopupMenu> menu(OfficePopupMenu::createPopupMenu());
    EXPECT_EQ(menu->parent(), nullptr);
    EXPECT_EQ(menu->addWidget(nullptr), nullptr);

    QPointer<QWidget> kept = new QWidget;
    kept->setFixedSize(120, 40);
    QWidget *gone = new QWidget;
    QAction *action = menu->addWidget(kept);
    menu->addWidget(gone);
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(menu->isAncestorOf(kept));
    EXPECT_EQ(menu->actions().size(), 2);

    // A widget deleted first simply leaves the menu.
    delete gone;
    menu->popup(QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu.get()));
    EXPECT_TRUE(kept->isVisible());
    EXPECT_GE(menu->width(), 120);
    EXPECT_GE(menu->height(), 40);
    EXPECT_EQ(menu->actionAt(kept->mapTo(menu.get(), QPoint(5, 5))), action);
    menu->close();
    menu.reset();
    EXPECT_TRUE(kept.isNull());
}

// The gallery keeps its popup menu: the drop-down button opens it, a press in a gallery inside
// it closes it, and the menu goes with the gallery.
TEST(WdRcRibbonGallery, OwnsItsPopupMenuAndOpensItFromTheDropDownButton)
{
    auto group = makeGroup(10);
    auto *gallery = new RibbonGallery;
    makeCompact(*gallery, group.get());
    QPointer<OfficePopupMenu> menu = OfficePopupMenu::createPopupMenu();
    gallery->setPopupMenu(menu);
    EXPECT_EQ(gallery->popupMenu(), menu.data());
    EXPECT_EQ(menu->parent(), gallery);
    EXPECT_TRUE(menu->isWindow());

    auto *inner = new RibbonGallery;
    inner->setFixedSize(120, 212);
    inner->setScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    inner->setGalleryGroup(group.get());
    menu->addWidget(inner);
    QSignalSpy spy(inner, &RibbonGallery::itemPressed);

    gallery->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(gallery));
    auto *button = gallery->findChild<QWidget *>(QStringLiteral("popupButton"));
    ASSERT_TRUE(button->isVisible());
    EXPECT_LE(button->geometry().right(), 119);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    EXPECT_TRUE(inner->isVisible());

    QTest::mouseClick(inner, Qt::LeftButton, {}, inner->itemRect(7).center());
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(pressedItem(spy, 0), group->item(7));
    EXPECT_FALSE(menu->isVisible());

    // A menu set in its place releases the first one.
    QPointer<OfficePopupMenu> second = OfficePopupMenu::createPopupMenu();
    gallery->setPopupMenu(second);
    EXPECT_TRUE(menu.isNull());
    delete gallery;
    EXPECT_TRUE(second.isNull());
}
