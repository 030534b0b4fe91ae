// The graphics-system device as the manager and the class factory know it, and its colours.
#pragma once

#include "PvGraphicsExport.h"

#include <cstdint>

class KtGsView;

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
};
