// The device palettes of the colour indexes for a background, and their adjustment to a page.
#pragma once

#include "PvColorExport.h"
#include "PvWin32Types.h"

class CpvColor;

/// Entries of a device palette.
constexpr int kPvAciPaletteCount = 256;

/// Fills entries[0..255] (blue, green, red, reserved) with the colour indexes as they show on the
/// background held by color (its GetRGB): entry i - 1 is index i. On a light background the
/// light palette is used and index 7, the foreground, is black; on a dark one the dark palette
/// and a white foreground. Entry 255 (index 256) is the background itself. False, nothing
/// written, for null entries.
PVCOLOR_EXPORT bool FillAciPalette(tagRGBQUAD *entries, const CpvColor &color);

/// Adjusts count palette entries to the page colour held by color: an entry too close to the
/// page to be seen becomes the page's contrast colour (black on a light page, white on a dark
/// one). Entry 255, the page colour itself, is kept. Nothing for null entries or count <= 0.
PVCOLOR_EXPORT void BKFilterColorArray(tagRGBQUAD *entries, int count, const CpvColor &color);
