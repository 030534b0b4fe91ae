// The base palette of the colour indexes.
#include "PvBasePalette.h"

#include "KtPalette.h"

#include <array>

namespace {

using BasePalette = std::array<unsigned char, kPvBasePaletteCount * kPvBasePaletteEntrySize>;

BasePalette makeBasePalette()
{
    BasePalette entries{};
    for (int index = 1; index <= kPvBasePaletteCount; ++index) {
        // By layer (256) has no colour of its own; it shows as the foreground.
        const unsigned int bgr = TavoR15DarkPalColors[index == 256 ? 7 : index];
        unsigned char *entry =
                &entries[static_cast<std::size_t>(index - 1) * kPvBasePaletteEntrySize];
        entry[0] = static_cast<unsigned char>(bgr & 0xFFu);
        entry[1] = static_cast<unsigned char>((bgr >> 8) & 0xFFu);
        entry[2] = static_cast<unsigned char>((bgr >> 16) & 0xFFu);
        entry[3] = 0;
    }
    return entries;
}

} // namespace

const unsigned char *GetBasePaletteColors()
{
    static const BasePalette entries = makeBasePalette();
    return entries.data();
}
