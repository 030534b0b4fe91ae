// Display colours of indexed drawing colours against a background, and the indexed colour wheel.
// Colours are packed 0x00BBGGRR.

#include "KtEdFlatFunctions.h"

namespace {

int red(COLORREF c)
{
    return int(c & 0xFFu);
}

int green(COLORREF c)
{
    return int((c >> 8) & 0xFFu);
}

int blue(COLORREF c)
{
    return int((c >> 16) & 0xFFu);
}

// Each channel is cut to its low 8 bits, not clamped, so 256 would come out as 0.
COLORREF rgb(int r, int g, int b)
{
    return COLORREF(unsigned(r & 0xFF) | (unsigned(g & 0xFF) << 8) | (unsigned(b & 0xFF) << 16));
}

// Red, yellow, green, cyan, blue and magenta: the colours of indexes 1 to 6.
constexpr COLORREF kPureColors[6] = {0x0000FF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFF0000, 0xFF00FF};
// The dark variants of indexes 9 to 14.
constexpr COLORREF kDarkColors[6] = {0x000080, 0x008080, 0x008000, 0x808000, 0x800000, 0x800080};
constexpr COLORREF kLightGrey = 0xC8C8C8;
constexpr COLORREF kWhite = 0xFFFFFF;

// The product is truncated, not rounded: factor 0.5 at brightness 0.65 is 82.875 and gives 82.
int channelOf(double factor, double brightness)
{
    return factor <= 0.0 ? 0 : int(factor * 255.0 * brightness);
}

} // namespace

// The largest channel less 20, which makes the result a tolerance limit: getHueBgColor counts a
// channel as dominant when it lies within 20 of the largest. A maximum of 200 gives 180; one below
// 20 is returned as it is.
int getMaxOfRgb(COLORREF colour)
{
    int m = red(colour);
    if (green(colour) > m)
        m = green(colour);
    if (blue(colour) > m)
        m = blue(colour);
    return m >= 20 ? m - 20 : m;
}

// The limit applies to the reduced maximum, so the real border is a largest channel of 181: 180
// gives 160 and is dark, 181 gives 161 and is not.
bool IsDarkBg(COLORREF background)
{
    return getMaxOfRgb(background) < 161;
}

int getHueBgColor(COLORREF background)
{
    const int e = getMaxOfRgb(background);
    // Black has no hue: every channel would reach the maximum 0 and red would be taken for the
    // background's hue, turning red drawings grey on black.
    if (e == 0)
        return 0;
    if (red(background) >= e)
        return 1;
    return (green(background) >= e ? 1 : 0) + (blue(background) >= e ? 1 : 0);
}

COLORREF getColorViaInput(COLORREF background, int index, int hue, bool dark)
{
    if (index == 0)
        return background;
    // An index equal to the hue number is swapped for light grey; with hue 1, index 1 gives grey
    // and index 2 stays yellow.
    if (index >= 1 && index <= 6)
        return hue == index ? kLightGrey : kPureColors[index - 1];
    if (index == 7)
        return dark ? kWhite : 0;
    if (index == 8)
        return dark && hue == 7 ? 0 : 0x808080;
    // The same swap for the dark variants, whose indexes lie 8 above the pure ones: hue 1 turns
    // index 9 black.
    if (index >= 9 && index <= 14)
        return hue + 8 == index ? 0 : kDarkColors[index - 9];
    if (index >= 15 && index <= 255) {
        if (dark)
            return kLightGrey;
        return hue != 0 ? kWhite : kLightGrey;
    }
    return 0;
}

COLORREF getColorOfVga(int index, COLORREF background, HDC dc)
{
    if (!dc)
        return 0;
    return getColorViaInput(background, index, getHueBgColor(background), IsDarkBg(background));
}

COLORREF getRGBFromHsv(int index, COLORREF background)
{
    if (index >= 1 && index <= 6)
        return kPureColors[index - 1];
    if (index >= 10 && index <= 249)
        return getHighLvColor(index, background);
    return getRestOfColor(index, background);
}

// The tens of the index choose the hue, the last digit saturation and brightness. Index 35 on a
// light background: step 2, h 0.5, sector 0, t 0.5, f 0.5, brightness 0.5, giving red 127, green
// 95, blue 63.
COLORREF getHighLvColor(int index, COLORREF background)
{
    const int q = index / 10;
    const int r = index % 10;
    // Indexes 10 to 249 give steps 0 to 23, four to each of the six sectors.
    const int step = q - 1 <= 23 ? q - 1 : q - 25;
    const double h = step * 0.25;
    int sector = int(h);
    const double t = h - sector;
    if (sector > 5 || sector < 0)
        sector = 0;
    const double f = r % 2 == 0 ? 1.0 : 0.5;
    static const double kNormal[5] = {1.0, 0.65, 0.5, 0.3, 0.15};
    static const double kOnBlack[5] = {1.0, 0.8, 0.6, 0.5, 0.3};
    // Digits pair up, 0 and 1 to level 0, 8 and 9 to level 4; dropping the sign keeps the
    // subscript inside the five entries.
    const int level = (r < 0 ? -r : r) / 2;
    // The mask is zero only when all three channels are below 32; the dark shades are then lifted.
    const double e = (background & 0xE0E0E0u) == 0 ? kOnBlack[level] : kNormal[level];
    double fr = 1.0;
    double fg = 1.0;
    double fb = 1.0;
    switch (sector) {
    case 0:
        fg = 1.0 - (1.0 - t) * f;
        fb = 1.0 - f;
        break;
    case 1:
        fr = 1.0 - t * f;
        fb = 1.0 - f;
        break;
    case 2:
        fr = 1.0 - f;
        fb = 1.0 - (1.0 - t) * f;
        break;
    case 3:
        fr = 1.0 - f;
        fg = 1.0 - t * f;
        break;
    case 4:
        fr = 1.0 - (1.0 - t) * f;
        fg = 1.0 - f;
        break;
    default:
        fg = 1.0 - f;
        fb = 1.0 - t * f;
        break;
    }
    return rgb(channelOf(fr, e), channelOf(fg, e), channelOf(fb, e));
}

// A grey ramp in five equal steps from index 250 to 255. Index 250 gives 0, or 51 on a nearly
// black background; index 255 on a nearly white one stops at 229.
COLORREF getRestOfColor(int index, COLORREF background)
{
    const bool nearWhite =
            red(background) >= 251 && green(background) >= 251 && blue(background) >= 251;
    const bool nearBlack = red(background) < 30 && green(background) < 30 && blue(background) < 30;
    const double high = nearWhite ? 0.9 : 1.0;
    const double low = !nearWhite && nearBlack ? 0.2 : 0.0;
    const int grey = int(((high - low) / 5.0 * (index - 250) + low) * 255.0) & 0xFF;
    return rgb(grey, grey, grey);
}

int getHdcColorSize(HDC)
{
    return 256;
}

int ktedGetRGB(int)
{
    return 0;
}
