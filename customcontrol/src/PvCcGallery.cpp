/*
 * Shows a table of captions and icon paths as a ribbon gallery, with a second gallery in its popup
 * menu. A derived constructor runs buildGallery, which initialises the shared bundle, turns the
 * table into items and then sets the widgets up, in this order, because the set-up hands the
 * finished group to both galleries. As they share one group, an item pressed in one is also an
 * item of the other, and itemChangedPressed relies on this to keep their checked items equal.
 */
#include "PvCcGallery.h"

#include "PvCcStandardViews.h"

#include <QPixmap>

#include <iterator>

#include "WdRcOfficePopupMenu.h"
#include "WdRcRibbonGalleryGroup.h"
#include "WdRcRibbonToolGalleryItem.h"
#include "WdRsResource.h"

namespace PvCc {

namespace {

// Cells and both galleries use this one width, so the entries stand one to a row.
const int kGalleryWidth = 120;
const int kGalleryItemHeight = 21;

const GalleryEntry kViewPorts[] = {
        {"Single", ":/PVRC_VPONE.png"},
        {"Two:Vertical", ":/PVRC_VPDOUBLEV.png"},
        {"Two:Horizontal", ":/PVRC_VPDOUBLEH.png"},
        {"Three:Right", ":/PVRC_VPTHREER.png"},
        {"Three:Left", ":/PVRC_VPTHREEL.png"},
        {"Three:Above", ":/PVRC_VPTHREET.png"},
        {"Three:Below", ":/PVRC_VPTHREEB.png"},
        {"Three:Vertical", ":/PVRC_VPTHREEV.png"},
        {"Three:Horizontal", ":/PVRC_VPTHREEH.png"},
        {"Four:Equal", ":/PVRC_VPFOUREQ.png"},
        {"Four:Right", ":/PVRC_VPFOURR.png"},
        {"Four:Left", ":/PVRC_VPFOURL.png"},
};

} // namespace

BaseGallery::BaseGallery(QWidget *parent) : WdRc::RibbonGallery(parent) {}

BaseGallery::~BaseGallery()
{
    // The popup gallery goes before the group it displays. Its pointer reads null if the widget
    // was already destroyed elsewhere, and deleting null does nothing.
    delete popupGallery.data();
    delete galleryGroup;
}

// Replaces the group but does not hand it to the galleries; creatBaseGallery does that, and only
// on its first run, so the items have to be made before it.
void BaseGallery::createGalleryItems(const QStringList &captions, const QList<QIcon> &icons)
{
    delete galleryGroup;
    galleryGroup = WdRc::RibbonGalleryGroup::createGalleryGroup();
    galleryGroup->setSize(QSize(kGalleryWidth, kGalleryItemHeight));
    for (int i = 0; i < captions.size(); ++i) {
        auto *item = new WdRc::RibbonToolGalleryItem;
        // value() gives an empty icon when there are fewer icons than captions.
        item->setIcon(icons.value(i));
        item->setCaption(captions.at(i));
        galleryGroup->appendItem(item);
    }
}

void BaseGallery::creatBaseGallery()
{
    // An existing popup marks the set-up as done. A second run would connect the signals twice and
    // build another menu.
    if (popupGallery)
        return;
    // With the one-pixel margins at top and bottom, 65 leaves 63 pixels, which is three rows of
    // 21.
    setFixedSize(kGalleryWidth, 65);
    setLabelsVisible(false);
    setContentsMargins(0, 1, 0, 1);
    setBorderVisible(true);
    setGalleryGroup(galleryGroup);
    setCheckedIndex(0);
    // Connections by string are matched at run time, so the signature text must stay as the signal
    // and slot are declared.
    connect(this, SIGNAL(itemPressed(RibbonGalleryItem *)), this,
            SLOT(itemChangedPressed(RibbonGalleryItem *)));

    WdRc::OfficePopupMenu *menu = WdRc::OfficePopupMenu::createPopupMenu(nullptr);
    setPopupMenu(menu);

    popupGallery = new WdRc::RibbonGallery;
    const int count = galleryGroup ? galleryGroup->getItemCount() : 0;
    const int itemHeight = galleryGroup ? galleryGroup->getSize().height() : 0;
    // The popup is as tall as all its rows together, hence no scroll bar: the twelve viewport
    // layouts of 21 pixels need 12 * 21 + 2 = 254.
    popupGallery->setFixedSize(kGalleryWidth, count * itemHeight + 2);
    popupGallery->setGalleryGroup(galleryGroup);
    popupGallery->setCheckedIndex(0);
    popupGallery->setScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A press in the popup reaches the slot through this gallery's own signal, so that a host
    // listening to this gallery hears of it too.
    connect(popupGallery, SIGNAL(itemPressed(RibbonGalleryItem *)), this,
            SIGNAL(itemPressed(RibbonGalleryItem *)));
    menu->addWidget(popupGallery);
}

void BaseGallery::itemChangedPressed(RibbonGalleryItem *item)
{
    // A press on the item already checked ends here, so neither gallery is touched.
    if (!item || item == checkedItem())
        return;
    setCheckedItem(item);
    if (popupGallery)
        popupGallery->setCheckedItem(item);
}

namespace {

// The captions and icons of a table; each icon made by makeIcon from its resource path.
template <typename MakeIcon>
void buildGallery(BaseGallery &gallery, const GalleryEntry *begin, const GalleryEntry *end,
                  MakeIcon makeIcon)
{
    (void)WdRs::initSharedBundle();
    QStringList captions;
    QList<QIcon> icons;
    for (const GalleryEntry *entry = begin; entry != end; ++entry) {
        captions.append(QString::fromLatin1(entry->caption));
        icons.append(makeIcon(QString::fromLatin1(entry->icon)));
    }
    gallery.createGalleryItems(captions, icons);
    gallery.creatBaseGallery();
}

} // namespace

ViewGallery::ViewGallery() : BaseGallery(nullptr)
{
    buildGallery(*this, std::begin(kStandardViews), std::end(kStandardViews),
                 [](const QString &path) { return QIcon(path); });
}

ViewPortGallery::ViewPortGallery() : BaseGallery(nullptr)
{
    // The layout pictures come in other sizes; the cells take them at 16 × 16.
    buildGallery(*this, std::begin(kViewPorts), std::end(kViewPorts), [](const QString &path) {
        return QIcon(QPixmap(path).scaled(16, 16, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    });
}

} // namespace PvCc
