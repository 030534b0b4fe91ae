// The items a ribbon gallery shows, and the size of their cells.
#pragma once

#include <QList>
#include <QObject>
#include <QSize>

#include "RibbonControlsExport.h"

namespace WdRc {

class RibbonGalleryItem;

/// An ordered list of gallery items with one cell size for all. Several galleries may show one
/// group; it tells them of every change through changed(). The group owns its items.
class RIBBONCONTROLS_EXPORT RibbonGalleryGroup : public QObject
{
    Q_OBJECT

public:
    explicit RibbonGalleryGroup(QObject *parent = nullptr);
    /// Releases the items.
    ~RibbonGalleryGroup() override;

    /// A new, empty group without a parent; the caller owns it.
    static RibbonGalleryGroup *createGalleryGroup();

    /// The size of each item's cell; 48 × 48 until set.
    void setSize(const QSize &size);
    QSize getSize() const;

    /// Appends item and keeps it. A null item, or one that a group holds already, is ignored.
    void appendItem(RibbonGalleryItem *item);
    int getItemCount() const;
    /// The item at index, or null when index is out of range.
    RibbonGalleryItem *item(int index) const;
    /// The index of item, or -1 when the group does not hold it.
    int indexOf(const RibbonGalleryItem *item) const;

signals:
    /// Items were added or removed, or the cell size changed.
    void changed();

private:
    Q_DISABLE_COPY(RibbonGalleryGroup)
    friend class RibbonGalleryItem;
    void forget(RibbonGalleryItem *item);

    QList<RibbonGalleryItem *> m_items;
    QSize m_size;
};

} // namespace WdRc
