// The view and viewport galleries: their items, sizes and the check mark kept in step in both
// views.
#include "PvCcGallery.h"

#include <QImage>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "RibbonControls.h"

using PvCc::BaseGallery;
using WdRc::RibbonGallery;
using WdRc::RibbonGalleryItem;

namespace {

// The full gallery that the drop-down menu holds.
RibbonGallery *popupGalleryOf(const RibbonGallery &gallery)
{
    return gallery.popupMenu() ? gallery.popupMenu()->findChild<RibbonGallery *>() : nullptr;
}

QStringList captionsOf(const RibbonGallery &gallery)
{
    QStringList captions;
    for (int i = 0; i < gallery.getGalleryGroup()->getItemCount(); ++i)
        captions.append(gallery.getGalleryGroup()->item(i)->caption());
    return captions;
}

int transparentPixels(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qAlpha(image.pixel(x, y)) == 0;
    return n;
}

struct GalleryCase
{
    const char *name;
    std::function<BaseGallery *()> make;
    QStringList captions;
    QStringList pictures;
    QSize popupSize;
};

const QList<GalleryCase> &galleryCases()
{
    static const QList<GalleryCase> cases = {
            {"views",
             [] { return new PvCc::ViewGallery; },
             {"Top", "Bottom", "Left", "Right", "Front", "Back", "Southwest", "Southeast",
              "Northeast", "Northwest"},
             {"VIETOP", "VIEBOT", "VIELEF", "VIERIG", "VIEFRO", "VIEBAC", "VIESWI", "VIESEI",
              "VIENEI", "VIENWI"},
             QSize(120, 212)},
            {"viewports",
             [] { return new PvCc::ViewPortGallery; },
             {"Single", "Two:Vertical", "Two:Horizontal", "Three:Right", "Three:Left",
              "Three:Above", "Three:Below", "Three:Vertical", "Three:Horizontal", "Four:Equal",
              "Four:Right", "Four:Left"},
             {"VPONE", "VPDOUBLEV", "VPDOUBLEH", "VPTHREER", "VPTHREEL", "VPTHREET", "VPTHREEB",
              "VPTHREEV", "VPTHREEH", "VPFOUREQ", "VPFOURR", "VPFOURL"},
             QSize(120, 254)},
    };
    return cases;
}

} // namespace

// After construction the first item is checked in both views; the compact gallery is 120 × 65,
// the popup one as high as all its rows.
TEST(PvCcGallery, BothViewsStartWithTheFirstItemCheckedAtTheirSizes)
{
    for (const GalleryCase &c : galleryCases()) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<BaseGallery> gallery(c.make());
        EXPECT_STREQ(gallery->metaObject()->className(), "PvCc::BaseGallery");
        EXPECT_EQ(gallery->parent(), nullptr);
        EXPECT_EQ(captionsOf(*gallery), c.captions);
        EXPECT_EQ(gallery->getGalleryGroup()->getSize(), QSize(120, 21));
        EXPECT_EQ(gallery->size(), QSize(120, 65));
        EXPECT_EQ(gallery->minimumSize(), gallery->maximumSize());
        EXPECT_FALSE(gallery->isLabelsVisible());
        EXPECT_TRUE(gallery->isBorderVisible());
        EXPECT_EQ(gallery->contentsMargins(), QMargins(0, 1, 0, 1));

        RibbonGallery *popup = popupGalleryOf(*gallery);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->size(), c.popupSize);
        EXPECT_EQ(popup->minimumSize(), popup->maximumSize());
        EXPECT_EQ(popup->getGalleryGroup(), gallery->getGalleryGroup());
        EXPECT_EQ(popup->scrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        EXPECT_EQ(gallery->checkedItem()->caption(), c.captions.first());
        EXPECT_EQ(popup->checkedItem(), gallery->checkedItem());
    }
}

// View icons are their pictures as they are; viewport icons are 16 × 16 whatever their picture.
TEST(PvCcGallery, IconsComeFromTheSharedBundle)
{
    for (const GalleryCase &c : galleryCases()) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<BaseGallery> gallery(c.make());
        const bool viewports = c.popupSize.height() == 254;
        for (int i = 0; i < c.pictures.size(); ++i) {
            SCOPED_TRACE(c.pictures.at(i).toStdString());
            const QImage picture(QStringLiteral(":/PVRC_%1.png").arg(c.pictures.at(i)));
            ASSERT_FALSE(picture.isNull());
            // The file's background is transparent by itself: the icons are used unmasked.
            EXPECT_GT(transparentPixels(picture), 0);
            const QIcon icon = gallery->getGalleryGroup()->item(i)->icon();
            ASSERT_FALSE(icon.isNull());
            if (viewports) {
                EXPECT_NE(picture.size(), QSize(16, 16));
                EXPECT_EQ(icon.availableSizes(), QList<QSize>{QSize(16, 16)});
            } else {
                EXPECT_EQ(icon.availableSizes(), QList<QSize>{picture.size()});
            }
        }
    }
}

// A press in either view checks the item in both; a press in the popup closes it and reaches a
// host through the compact gallery's signal.
TEST(PvCcGallery, PressesInEitherViewCheckTheItemInBoth)
{
    PvCc::ViewGallery gallery;
    RibbonGallery *popup = popupGalleryOf(gallery);
    ASSERT_NE(popup, nullptr);
    QSignalSpy host(&gallery, SIGNAL(itemPressed(RibbonGalleryItem *)));
    gallery.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&gallery));

    QTest::mouseClick(&gallery, Qt::LeftButton, {}, gallery.itemRect(2).center());
    EXPECT_EQ(gallery.checkedItem()->caption(), QStringLiteral("Left"));
    EXPECT_EQ(popup->checkedItem()->caption(), QStringLiteral("Left"));

    gallery.showPopup();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(gallery.popupMenu()));
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->itemRect(7).center());
    EXPECT_EQ(popup->checkedItem()->caption(), QStringLiteral("Southeast"));
    EXPECT_EQ(gallery.checkedItem()->caption(), QStringLiteral("Southeast"));
    EXPECT_FALSE(gallery.popupMenu()->isVisible());
    EXPECT_FALSE(gallery.itemRect(7).isEmpty());
    ASSERT_EQ(host.count(), 2);
    EXPECT_EQ(host.at(1).at(0).value<RibbonGalleryItem *>(), gallery.checkedItem());

    // The checked item pressed again changes nothing.
    QTest::mouseClick(&gallery, Qt::LeftButton, {}, gallery.itemRect(7).center());
    EXPECT_EQ(gallery.checkedIndex(), 7);
    EXPECT_EQ(popup->checkedIndex(), 7);
}

// The popup menu and the popup gallery go with the gallery.
TEST(PvCcGallery, ThePopupMenuIsReleasedWithTheGallery)
{
    for (const GalleryCase &c : galleryCases()) {
        SCOPED_TRACE(c.name);
        BaseGallery *gallery = c.make();
        QPointer<QMenu> menu = gallery->popupMenu();
        QPointer<RibbonGallery> popup = popupGalleryOf(*gallery);
        ASSERT_TRUE(menu && popup);
        gallery->showPopup();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        delete gallery;
        EXPECT_TRUE(menu.isNull());
        EXPECT_TRUE(popup.isNull());
    }
}

// A gallery built by hand: icons missing at the end leave their items without one, and a second
// set-up call is refused.
TEST(PvCcGallery, ShortIconListsLeaveItemsWithoutIcons)
{
    BaseGallery gallery;
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::blue);
    gallery.createGalleryItems({"One", "Two", "Three"}, {QIcon(pixmap)});
    gallery.creatBaseGallery();
    QMenu *menu = gallery.popupMenu();
    gallery.creatBaseGallery();
    EXPECT_EQ(gallery.popupMenu(), menu);
    ASSERT_EQ(gallery.getGalleryGroup()->getItemCount(), 3);
    EXPECT_FALSE(gallery.getGalleryGroup()->item(0)->icon().isNull());
    EXPECT_TRUE(gallery.getGalleryGroup()->item(2)->icon().isNull());
    EXPECT_EQ(popupGalleryOf(gallery)->size(), QSize(120, 65));
}
