#pragma once

// Not public: the SHX fonts compiled into the program.

#include "PvDatabaseExport.h"

#include <cstdint>

/// A built-in font's stream (count index entries of 6 bytes: code u16, offset i32, little
/// endian, then dataLength shape bytes) and the values it is loaded with.
struct KtBuiltinFontData
{
    const unsigned char *bytes;
    std::uint32_t size;
    int count;
    int dataLength;
    int above;
    int below;
    int modes;
    std::uint32_t fontFlags;
};

/// The text font: the information shape "romansmr font", line feed, 32-126 and 256-258.
PVDATABASE_EXPORT const KtBuiltinFontData &ktBuiltinTextFont();
/// The text font's codes plus 130-132, with degree, plus/minus and diameter also at 126, 96
/// and 110.
PVDATABASE_EXPORT const KtBuiltinFontData &ktBuiltinToleranceFont();
/// One shape at code 32.
PVDATABASE_EXPORT const KtBuiltinFontData &ktBuiltinShapeFont();
