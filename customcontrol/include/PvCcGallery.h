// Ribbon galleries of the standard views and of the tiled-viewport layouts.
#pragma once

#include "PvCustomControlExport.h"

#include <QIcon>
#include <QList>
#include <QPointer>
#include <QStringList>

#include "WdRcRibbonGallery.h"

namespace WdRc {
class RibbonGalleryGroup;
class RibbonGalleryItem;
} // namespace WdRc

namespace PvCc {

/// A compact ribbon gallery of 120 × 65 whose drop-down button opens a popup menu holding a
/// full-height gallery of the same items; a press in either view checks the pressed item in
/// both. A host acts on a press through this gallery's signal itemPressed(RibbonGalleryItem*),
/// which also reports the presses in the popup.
class PVCUSTOMCONTROL_EXPORT BaseGallery : public WdRc::RibbonGallery
{
    Q_OBJECT

public:
    // Spelt without its namespace so that the slot's signature matches the signal's.
    using RibbonGalleryItem = WdRc::RibbonGalleryItem;

    explicit BaseGallery(QWidget *parent = nullptr);
    /// Releases the popup gallery, then the item group; the popup menu goes with the base.
    ~BaseGallery() override;

    /// Makes the item group: cells of 120 × 21, one tool item per caption with the icon of the
    /// same index (an empty icon where icons runs short). A group made before is released.
    void createGalleryItems(const QStringList &captions, const QList<QIcon> &icons);
    /// Sets up both views over the group and checks the first item in each; called once, after
    /// createGalleryItems. A second call changes nothing.
    void creatBaseGallery();

protected slots:
    /// Checks item in this gallery and then in the popup gallery, unless it is checked here
    /// already.
    void itemChangedPressed(RibbonGalleryItem *item);

private:
    QPointer<WdRc::RibbonGallery> popupGallery;
    WdRc::RibbonGalleryGroup *galleryGroup = nullptr;
};

/// The ten standard views: six orthographic, then four isometric; "Top" starts checked.
class PVCUSTOMCONTROL_EXPORT ViewGallery : public BaseGallery
{
public:
    ViewGallery();
};

/// The twelve tiled-viewport layouts, with icons of 16 × 16; "Single" starts checked.
class PVCUSTOMCONTROL_EXPORT ViewPortGallery : public BaseGallery
{
public:
    ViewPortGallery();
};

} // namespace PvCc
