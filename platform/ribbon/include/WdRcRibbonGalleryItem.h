// One picture of a ribbon gallery: an icon and a caption.
#pragma once

#include <QIcon>
#include <QMetaType>
#include <QString>

#include "RibbonControlsExport.h"

class QPainter;
class QRect;

namespace WdRc {

class RibbonGalleryGroup;

/// An item of a gallery group. Once a group holds the item, the group releases it; an item that
/// is deleted first leaves its group by itself.
class RIBBONCONTROLS_EXPORT RibbonGalleryItem
{
public:
    RibbonGalleryItem();
    virtual ~RibbonGalleryItem();

    void setIcon(const QIcon &icon);
    QIcon icon() const;
    void setCaption(const QString &caption);
    QString caption() const;

    /// The group that holds the item, or null.
    RibbonGalleryGroup *group() const;

    /// Draws the icon, and the caption under it when labels is true, into cell; the gallery has
    /// painted the cell's background (checked, hovered) already.
    virtual void draw(QPainter *painter, const QRect &cell, bool labels) const;

private:
    Q_DISABLE_COPY(RibbonGalleryItem)
    friend class RibbonGalleryGroup;

    QIcon m_icon;
    QString m_caption;
    RibbonGalleryGroup *m_group = nullptr;
};

} // namespace WdRc

Q_DECLARE_METATYPE(WdRc::RibbonGalleryItem *)
