// The graphics-system device as the manager and the class factory know it, and its colours.
#pragma once

#include "PvGraphicsExport.h"

#include <cstdint>

class ITavoGsDevice;
class KtGePoint3d;
class KtGsView;
struct KtGsDCRect;

/// A device colour: red in the lowest byte, then green, blue and a filler byte, that is the four
/// bytes red, green, blue, filler in memory. Palettes hold colour index i at position i - 1.
using KtGsColor = std::uint32_t;

/// The base of every device; the graphics system's own is PvGsDeviceImpl. The operations have
/// neutral bodies (nothing stored, 0 answered) that the device replaces.
class PVGRAPHICS_EXPORT KtGsDevice
{
public:
    KtGsDevice() = default;
    virtual ~KtGsDevice() = default;
    KtGsDevice(const KtGsDevice &) = delete;
    KtGsDevice &operator=(const KtGsDevice &) = delete;

    virtual void setBackgroundColor(KtGsColor color) {}

    virtual KtGsColor getBackgroundColor() const { return 0; }

    /// Copies count colours, index i at position i - 1; null or count <= 0 changes nothing.
    virtual void setLogicalPalette(const KtGsColor *palette, int count) {}

    /// The surface in pixels.
    virtual void getSize(int &width, int &height) const
    {
        width = 0;
        height = 0;
    }

    /// The number of views on the device; 0 here.
    virtual int numViews() const { return 0; }

    /// The i-th view, or null outside 0 .. numViews() - 1; null here.
    virtual KtGsView *viewAt(int index) const
    {
        (void)index;
        return nullptr;
    }

    /// Repaints the damaged rectangle (null: the whole surface); false here, nothing drawn.
    virtual bool update(const KtGsDCRect *rect)
    {
        (void)rect;
        return false;
    }

    /// Presents the whole surface, or the rectangle; false here.
    virtual bool invalidate() { return false; }

    virtual bool invalidate(const KtGsDCRect &rect)
    {
        (void)rect;
        return false;
    }

    /// Whether a view lost the display object of a transient screen graph; false here.
    virtual bool hasInvalidScreenGraphCache() const { return false; }

    /// Whether changes wait to be handed to the views; false here.
    virtual bool hasDrawableNeedRegen() const { return false; }

    /// Whether a view shows its first frame from a cache of its visible field alone, the rest of
    /// its virtual boundary still to be regenerated; false here.
    virtual bool hasNarrowedView() const { return false; }

    /// Hands the queued changes to the views and empties the queue; nothing here.
    virtual void processModifiedDrawableQueue() {}

    /// The paper the device draws behind a layout: its three display switches and its outlines
    /// (sheet, printable area, shadow; four corners each, or none in model space). Nothing here;
    /// the graphics system's device keeps them as its "PaperInfo" property.
    virtual void setPaperInfo(bool showBackground, bool showShadow, bool showPlotableArea,
                              const KtGePoint3d *paperOutline, const KtGePoint3d *printableArea,
                              const KtGePoint3d *shadowOutline, int cornerCount)
    {}

    /// The translucent rectangle of a window pick between two world corners over view (null
    /// hides it), set while model space (modelSpace) or a layout was current; false here. The
    /// graphics system's device keeps it as its "AlphaFillData" property.
    virtual bool setAlphaFillRect(KtGsView *view, const KtGePoint3d &first,
                                  const KtGePoint3d &second, bool modelSpace)
    {
        (void)view;
        (void)first;
        (void)second;
        (void)modelSpace;
        return false;
    }

    /// This device as the renderer interface's device the application drives, or null for a
    /// device of another kind.
    virtual ITavoGsDevice *tavoGsDevice() { return nullptr; }
};

/// The renderer interface's device of device: null for null and for a device of another kind.
inline ITavoGsDevice *ktgsTavoDeviceOf(KtGsDevice *device)
{
    return device ? device->tavoGsDevice() : nullptr;
}
