// The device palettes of the colour indexes for a background, and their adjustment to a page.
#include "PvAciPalette.h"

#include "KtPalette.h"

#include <cstdlib>

#include "CpvColor.h"

namespace {

// A page or background counts as light from this perceived brightness (0..255) on: yellow and
// cyan are light, pure blue and red are dark.
constexpr int kLightFrom = 128;
// An entry whose every channel lies within this distance of the page cannot be told from it.
constexpr int kUnseenWithin = 32;

struct Rgb
{
    int red, green, blue;
};

Rgb rgbOf(const CpvColor &color)
{
    const unsigned long value = color.GetRGB();
    return {int(value & 0xFFu), int((value >> 8) & 0xFFu), int((value >> 16) & 0xFFu)};
}

bool isLight(const Rgb &c)
{
    // Rec. 601 luma, in thousandths.
    return (299 * c.red + 587 * c.green + 114 * c.blue) / 1000 >= kLightFrom;
}

void put(tagRGBQUAD &entry, const Rgb &c)
{
    entry.rgbBlue = static_cast<BYTE>(c.blue);
    entry.rgbGreen = static_cast<BYTE>(c.green);
    entry.rgbRed = static_cast<BYTE>(c.red);
    entry.rgbReserved = 0;
}

} // namespace

bool FillAciPalette(tagRGBQUAD *entries, const CpvColor &color)
{
    if (!entries)
        return false;
    const Rgb background = rgbOf(color);
    // The palettes hold index i at position i, red in the lowest byte; index 0 has no entry.
    const unsigned int *palette =
            isLight(background) ? TavoR15LightPalColors : TavoR15DarkPalColors;
    for (int index = 1; index < kPvAciPaletteCount; ++index) {
        const unsigned int rgb = palette[index];
        put(entries[index - 1],
            {int(rgb & 0xFFu), int((rgb >> 8) & 0xFFu), int((rgb >> 16) & 0xFFu)});
    }
    put(entries[kPvAciPaletteCount - 1], background);
    return true;
}

void BKFilterColorArray(tagRGBQUAD *entries, int count, const CpvColor &color)
{
    if (!entries || count <= 0)
        return;
    const Rgb page = rgbOf(color);
    const Rgb contrast = isLight(page) ? Rgb{0, 0, 0} : Rgb{255, 255, 255};
    for (int i = 0; i < count; ++i) {
        if (i == kPvAciPaletteCount - 1)
            continue;
        const tagRGBQUAD &e = entries[i];
        if (std::abs(e.rgbRed - page.red) < kUnseenWithin
            && std::abs(e.rgbGreen - page.green) < kUnseenWithin
            && std::abs(e.rgbBlue - page.blue) < kUnseenWithin)
            put(entries[i], contrast);
    }
}
