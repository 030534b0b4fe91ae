/*
 * Keeps gallery entries and the group that owns them, linked both ways. Appending sets both ends,
 * and deleting either side undoes the link, so an item can go before its group or with it. The
 * group reports a new size, an added item or a lost one through changed(); an item's own setters
 * report nothing.
 */
#include "WdRcRibbonGalleryItem.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRect>

#include "WdRcRibbonGalleryGroup.h"
#include "WdRcRibbonToolGalleryItem.h"

namespace WdRc {

namespace {

const int kIconSize = 16;
const int kPad = 2;

} // namespace

RibbonGalleryItem::RibbonGalleryItem() = default;

RibbonGalleryItem::~RibbonGalleryItem()
{
    if (m_group)
        m_group->forget(this);
}

void RibbonGalleryItem::setIcon(const QIcon &icon)
{
    m_icon = icon;
}

QIcon RibbonGalleryItem::icon() const
{
    return m_icon;
}

void RibbonGalleryItem::setCaption(const QString &caption)
{
    m_caption = caption;
}

QString RibbonGalleryItem::caption() const
{
    return m_caption;
}

RibbonGalleryGroup *RibbonGalleryItem::group() const
{
    return m_group;
}

// Icon and label are centred as one block that starts at least kPad below the cell's top. With a
// 14-pixel line, a cell 48 high gives (48 - 16 - 14) / 2 = 9; one 21 high gives -4, so 2 is used.
void RibbonGalleryItem::draw(QPainter *painter, const QRect &cell, bool labels) const
{
    const int lineHeight = labels ? painter->fontMetrics().height() : 0;
    const int top = cell.top() + qMax(kPad, (cell.height() - kIconSize - lineHeight) / 2);
    m_icon.paint(painter,
                 QRect(cell.left() + (cell.width() - kIconSize) / 2, top, kIconSize, kIconSize));
    if (!labels)
        return;
    const QRect line(cell.left() + kPad, top + kIconSize, cell.width() - 2 * kPad, lineHeight);
    painter->drawText(line, Qt::AlignHCenter | Qt::AlignTop,
                      painter->fontMetrics().elidedText(m_caption, Qt::ElideRight, line.width()));
}

RibbonToolGalleryItem::RibbonToolGalleryItem() = default;

RibbonToolGalleryItem::~RibbonToolGalleryItem() = default;

void RibbonToolGalleryItem::draw(QPainter *painter, const QRect &cell, bool labels) const
{
    const QRect iconRect(cell.left() + kPad, cell.top() + (cell.height() - kIconSize) / 2,
                         kIconSize, kIconSize);
    icon().paint(painter, iconRect);
    if (!labels)
        return;
    // QRect::right() is the last column inside, hence the + 1. In a cell 120 wide at x = 0 the
    // icon ends at 17, so the text starts at 22 and is 119 - 17 - 6 = 96 wide.
    const QRect text(iconRect.right() + 1 + 2 * kPad, cell.top(),
                     cell.right() - iconRect.right() - 3 * kPad, cell.height());
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                      painter->fontMetrics().elidedText(caption(), Qt::ElideRight, text.width()));
}

RibbonGalleryGroup::RibbonGalleryGroup(QObject *parent) : QObject(parent), m_size(48, 48) {}

RibbonGalleryGroup::~RibbonGalleryGroup()
{
    const QList<RibbonGalleryItem *> items = m_items;
    m_items.clear();
    for (RibbonGalleryItem *item : items) {
        // With the back pointer cleared, the item's destructor skips forget(), which would emit
        // changed() from a group being destroyed.
        item->m_group = nullptr;
        delete item;
    }
}

RibbonGalleryGroup *RibbonGalleryGroup::createGalleryGroup()
{
    return new RibbonGalleryGroup;
}

void RibbonGalleryGroup::setSize(const QSize &size)
{
    if (size == m_size)
        return;
    m_size = size;
    emit changed();
}

QSize RibbonGalleryGroup::getSize() const
{
    return m_size;
}

// The group owns an accepted item; a refused one stays with the caller.
void RibbonGalleryGroup::appendItem(RibbonGalleryItem *item)
{
    // An item in two lists would be released twice.
    if (!item || item->m_group)
        return;
    item->m_group = this;
    m_items.append(item);
    emit changed();
}

int RibbonGalleryGroup::getItemCount() const
{
    return m_items.size();
}

RibbonGalleryItem *RibbonGalleryGroup::item(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

int RibbonGalleryGroup::indexOf(const RibbonGalleryItem *item) const
{
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items.at(i) == item)
            return i;
    return -1;
}

// Runs inside the item's destructor, so the pointer serves only for comparison. Later items move
// down one index.
void RibbonGalleryGroup::forget(RibbonGalleryItem *item)
{
    m_items.removeOne(item);
    emit changed();
}

} // namespace WdRc
