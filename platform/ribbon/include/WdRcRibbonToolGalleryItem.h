// A gallery item drawn like a tool button: the icon, then the caption beside it.
#pragma once

#include "WdRcRibbonGalleryItem.h"

namespace WdRc {

/// A gallery item whose caption stands to the right of its icon; without labels the icon stands
/// alone at the left of the cell.
class RIBBONCONTROLS_EXPORT RibbonToolGalleryItem : public RibbonGalleryItem
{
public:
    RibbonToolGalleryItem();
    ~RibbonToolGalleryItem() override;

    void draw(QPainter *painter, const QRect &cell, bool labels) const override;
};

} // namespace WdRc
