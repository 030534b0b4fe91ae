// The base palette of the colour indexes.
#pragma once

#include "PvColorExport.h"

/// Bytes per entry of the base palette: red, green, blue and one byte that is not used.
constexpr int kPvBasePaletteEntrySize = 4;
/// Entries of the base palette.
constexpr int kPvBasePaletteCount = 256;

/// The 256 entries of the base palette, kPvBasePaletteEntrySize bytes each; entry i - 1 holds
/// colour index i, so entry 6 is index 7 (the foreground) and entry 255 index 256 (by layer,
/// shown as the foreground). The colours are those of the database's dark palette. The entries
/// live as long as the library and are never null.
PVCOLOR_EXPORT const unsigned char *GetBasePaletteColors();
