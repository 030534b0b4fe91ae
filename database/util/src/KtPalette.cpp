// The dark and light palettes, built at compile time from their hue and shade steps, and the
// shared palette instances.
#include "KtPalette.h"

#include "KtCmEntityColor.h"
#include "KtDbHostApplicationServices.h"
#include "KtRxModuleGlobal.h"
#include "TavoInternalServices.h"

namespace {

// The parts are int so that the ramp products do not overflow; they are narrowed or packed only
// when the tables are filled.
struct PaletteRgb
{
    int red, green, blue;
};

// Entries 10..249: 24 hues 15 degrees apart, 10 shades each. Even shades run from the top value
// down to 0, odd shades only down to half the top value.
constexpr PaletteRgb paletteHueShade(int index, bool light)
{
    // Index 23 gives n = 13, so hue 1 and shade 3: in the dark palette the top is 204 and the
    // floor 102.
    const int n = index - 10;
    const int hue = n / 10;
    const int shade = n % 10;
    const int darkTops[5] = {255, 204, 153, 127, 76};
    const int lightTops[5] = {255, 165, 127, 76, 38};
    const int top = light ? lightTops[shade / 2] : darkTops[shade / 2];
    const int floor = shade % 2 == 0 ? 0 : top / 2;
    // Each sector spans 60 degrees. Within it one part stays at the top, one at the floor, and the
    // third moves between them in quarter steps.
    const int sector = hue / 4;
    const int step = hue % 4;
    // Integer division drops the fraction: dark index 20 has top 255, floor 0 and step 1, which
    // gives rising 63 and falling 191.
    int rising = floor + ((top - floor) * step) / 4;
    int falling = floor + ((top - floor) * (4 - step)) / 4;
    // Only lightTops holds 165. The division above would give 41, 82 and 123 for the even shade
    // and 102, 123 and 144 for the odd one, so the tables differ from it by one in places.
    if (light && top == 165) {
        // The light palette rounds this shade its own way.
        const int evenRise[5] = {0, 41, 82, 124, 165};
        const int oddRise[5] = {82, 103, 124, 145, 165};
        const int *rise = shade % 2 == 0 ? evenRise : oddRise;
        rising = rise[step];
        // The falling part reads the same ramp backwards, which keeps both directions in step.
        falling = rise[4 - step];
    }
    // The sectors begin at red, yellow, green, cyan, blue and magenta. The highest index, 249, has
    // hue 23, so default stands for sector 5 alone. At step 0 falling equals the top, so
    // neighbouring sectors join without a jump.
    switch (sector) {
    case 0:
        return {top, rising, floor};
    case 1:
        return {falling, top, floor};
    case 2:
        return {floor, top, rising};
    case 3:
        return {floor, falling, top};
    case 4:
        return {rising, floor, top};
    default:
        return {top, floor, falling};
    }
}

constexpr PaletteRgb paletteEntry(int index, bool light)
{
    const PaletteRgb fixed[10] = {{0, 0, 0},       {255, 0, 0},    {255, 255, 0}, {0, 255, 0},
                                  {0, 255, 255},   {0, 0, 255},    {255, 0, 255}, {255, 255, 255},
                                  {128, 128, 128}, {192, 192, 192}};
    // The light palette swaps black and white at entries 0 and 7 and shares the other fixed
    // colours.
    if (index < 10) {
        if (light && index == 0)
            return {255, 255, 255};
        if (light && index == 7)
            return {0, 0, 0};
        return fixed[index];
    }
    if (index < 250)
        return paletteHueShade(index, light);
    // k runs from 0 to 5. The dark greys climb from 51 to 255; k = 2 gives 51 + 81 = 132.
    const int k = index - 250;
    const int lightGreys[6] = {0, 45, 91, 137, 183, 179};
    const int grey = light ? lightGreys[k] : 51 + (204 * k) / 5;
    return {grey, grey, grey};
}

// Red goes into the lowest byte, as in a Windows COLORREF: dark entry 23 is (204, 127, 102) and
// packs to 0x00667FCC.
constexpr unsigned int paletteNative(int index, bool light)
{
    const PaletteRgb c = paletteEntry(index, light);
    return unsigned(c.red) | unsigned(c.green) << 8 | unsigned(c.blue) << 16;
}

// Changed rounding in the ramps stops the build here instead of shifting colours unnoticed.
static_assert(paletteEntry(11, false).green == 127 && paletteEntry(20, false).green == 63
                      && paletteEntry(23, false).blue == 102 && paletteEntry(249, false).blue == 47,
              "dark palette hue steps");

KtPalette *gPaletteDark = nullptr;
KtPalette *gPaletteLight = nullptr;

// Takes the pointer by reference to clear it, so a second release does nothing and the next
// request builds a new palette.
void paletteRelease(KtPalette *&instance, TavoInternalServices *services)
{
    if (!instance)
        return;
    if (instance->nativePalette() && services)
        services->deleteDCPalette(instance->nativePalette());
    delete instance;
    instance = nullptr;
}

} // namespace

// These macros write out one initialiser for each index, so the tables are constants that are
// ready before any start-up code runs.
#define PV_PALETTE_16(F, b)                                                                        \
    F(b + 0), F(b + 1), F(b + 2), F(b + 3), F(b + 4), F(b + 5), F(b + 6), F(b + 7), F(b + 8),      \
            F(b + 9), F(b + 10), F(b + 11), F(b + 12), F(b + 13), F(b + 14), F(b + 15)
#define PV_PALETTE_256(F)                                                                          \
    PV_PALETTE_16(F, 0), PV_PALETTE_16(F, 16), PV_PALETTE_16(F, 32), PV_PALETTE_16(F, 48),         \
            PV_PALETTE_16(F, 64), PV_PALETTE_16(F, 80), PV_PALETTE_16(F, 96),                      \
            PV_PALETTE_16(F, 112), PV_PALETTE_16(F, 128), PV_PALETTE_16(F, 144),                   \
            PV_PALETTE_16(F, 160), PV_PALETTE_16(F, 176), PV_PALETTE_16(F, 192),                   \
            PV_PALETTE_16(F, 208), PV_PALETTE_16(F, 224), PV_PALETTE_16(F, 240)
#define PV_PALETTE_DARK(i) paletteNative(i, false)
#define PV_PALETTE_LIGHT(i) paletteNative(i, true)
#define PV_PALETTE_LUT(i)                                                                          \
    {                                                                                              \
        (unsigned char)paletteEntry(i, false).red, (unsigned char)paletteEntry(i, false).green,    \
                (unsigned char)paletteEntry(i, false).blue                                         \
    }

const unsigned int TavoR15DarkPalColors[256] = {PV_PALETTE_256(PV_PALETTE_DARK)};
const unsigned int TavoR15LightPalColors[256] = {PV_PALETTE_256(PV_PALETTE_LIGHT)};
// This table holds the dark palette's colours only, one byte per part in the order red, green,
// blue.
const unsigned char KtCmEntityColor::mLUT[256][3] = {PV_PALETTE_256(PV_PALETTE_LUT)};

#undef PV_PALETTE_LUT
#undef PV_PALETTE_LIGHT
#undef PV_PALETTE_DARK
#undef PV_PALETTE_256
#undef PV_PALETTE_16

KtPalette *KtPalette::getDarkInstance()
{
    if (!gPaletteDark)
        gPaletteDark = new KtPalette(TavoR15DarkPalColors);
    return gPaletteDark;
}

KtPalette *KtPalette::getLightInstance()
{
    if (!gPaletteLight)
        gPaletteLight = new KtPalette(TavoR15LightPalColors);
    return gPaletteLight;
}

// Pointers handed out by getDarkInstance and getLightInstance are invalid after this call.
void KtPalette::releaseAllInstance()
{
    TavoInternalServices *services = s_pServices ? s_pServices->tavoInternalServices() : nullptr;
    paletteRelease(gPaletteDark, services);
    paletteRelease(gPaletteLight, services);
}
