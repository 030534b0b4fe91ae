// Device palettes of the colour indexes for a background, and their adjustment to a page.
#include "PvAciPalette.h"

#include "KtPalette.h"

#include <gtest/gtest.h>

#include "CpvColor.h"

namespace {

CpvColor colourOf(unsigned long rgb)
{
    CpvColor color;
    EXPECT_TRUE(color.SetColor(CpvColor::kTrueColor, 0, rgb, nullptr));
    return color;
}

// Red in the lowest byte, as the palettes and the devices hold colours.
unsigned int rgbOf(const tagRGBQUAD &e)
{
    return e.rgbRed | e.rgbGreen << 8 | e.rgbBlue << 16;
}

} // namespace

TEST(PvAciPalette, FillFollowsTheBackgroundsLightness)
{
    struct Case
    {
        const char *name;
        unsigned long background;
        bool light;
    };

    const Case cases[] = {
            {"black", 0x000000, false},   {"white", 0xFFFFFF, true},
            {"yellow", 0x00FFFF, true},   {"pure blue", 0xFF0000, false},
            {"mid grey", 0x808080, true}, {"dark grey", 0x7F7F7F, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tagRGBQUAD entries[kPvAciPaletteCount];
        for (tagRGBQUAD &e : entries)
            e = {1, 2, 3, 4};
        ASSERT_TRUE(FillAciPalette(entries, colourOf(c.background)));
        EXPECT_EQ(rgbOf(entries[6]), c.light ? 0x000000u : 0xFFFFFFu); // index 7
        EXPECT_EQ(rgbOf(entries[255]), c.background);                  // index 256
        const unsigned int *palette = c.light ? TavoR15LightPalColors : TavoR15DarkPalColors;
        for (int index = 1; index < 256; ++index) {
            ASSERT_EQ(rgbOf(entries[index - 1]), palette[index] & 0xFFFFFF) << index;
            ASSERT_EQ(entries[index - 1].rgbReserved, 0) << index;
        }
    }
    // Index 1 is red: blue comes first in an entry.
    tagRGBQUAD entries[kPvAciPaletteCount];
    ASSERT_TRUE(FillAciPalette(entries, colourOf(0)));
    EXPECT_EQ(entries[0].rgbRed, 255);
    EXPECT_EQ(entries[0].rgbBlue, 0);

    EXPECT_FALSE(FillAciPalette(nullptr, colourOf(0)));
}

TEST(PvAciPalette, FilterTurnsEntriesThePageHidesToItsContrast)
{
    tagRGBQUAD entries[kPvAciPaletteCount];
    ASSERT_TRUE(FillAciPalette(entries, colourOf(0xFFFFFF)));
    entries[0] = {250, 240, 245, 0}; // almost white
    entries[1] = {200, 240, 245, 0}; // blue channel far enough off
    entries[2] = {255, 255, 255, 0}; // the page colour itself
    const tagRGBQUAD page = entries[255];

    BKFilterColorArray(entries, 256, colourOf(0xFFFFFF));
    EXPECT_EQ(rgbOf(entries[0]), 0x000000u);
    EXPECT_EQ(rgbOf(entries[1]), 0xC8F0F5u);
    EXPECT_EQ(rgbOf(entries[2]), 0x000000u);
    EXPECT_EQ(rgbOf(entries[255]), rgbOf(page)); // the page colour entry stays

    // A dark page gets white; entries past count are left alone.
    entries[0] = entries[1] = {10, 10, 10, 0};
    BKFilterColorArray(entries, 1, colourOf(0));
    EXPECT_EQ(rgbOf(entries[0]), 0xFFFFFFu);
    EXPECT_EQ(rgbOf(entries[1]), 0x0A0A0Au);

    BKFilterColorArray(nullptr, 256, colourOf(0));
    BKFilterColorArray(entries, 0, colourOf(0));
    EXPECT_EQ(rgbOf(entries[1]), 0x0A0A0Au);
}
