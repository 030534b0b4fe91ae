// Not public: for the libraries of this tree and tests that link PvDatabasePrivate.
// Distance, angle and colour text on plain wide buffers; the units formatter wraps it.
#pragma once

#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <string>

namespace PvDbUnitsText {

/// Length formats: 1 scientific, 2 decimal, 3 engineering, 4 architectural, 5 fractional;
/// any other value formats as decimal.
/// `precision` is the number of decimals, or the power of two of the fraction denominator; a
/// negative precision counts as 0 and fractions go no finer than 1/2^30. `zeroFlags` are the
/// DIMZIN bits (1 and 2 feet and inches, 4 leading zero, 8 trailing zeros); a non-zero
/// `unitMode` selects the input-style forms. A zero separator means "." and no thousands
/// separator.
PVDATABASE_EXPORT std::wstring formatLength(double value, int lunits, int precision, int zeroFlags,
                                            int unitMode, wchar_t decimalSep, wchar_t thousandsSep);

/// Angle formats: 0 decimal degrees, 1 degrees/minutes/seconds, 2 grads, 3 radians,
/// 4 surveyor's units; any other value gives radians without the "r".
PVDATABASE_EXPORT std::wstring formatAngle(double radians, int aunits, int precision, int zeroFlags,
                                           int unitMode, wchar_t decimalSep);

/// Reads a length (plain number, or feet, inches and fractions such as 1'-6 1/2").
/// A malformed text gives 3.0 and `status` eInvalidInput; otherwise `status` is eOk.
PVDATABASE_EXPORT double readLength(const wchar_t *text, Tavo::ErrorStatus &status);

/// Reads an angle in degrees (d/m/s forms too), grads ("g"), radians (another letter after the
/// number) or a bearing (N45dE); the result is in radians. A malformed text gives `status`
/// eInvalidInput, and 3.0 where the whole text could not be read as an angle.
PVDATABASE_EXPORT double readAngle(const wchar_t *text, Tavo::ErrorStatus &status);

/// What a colour text names.
struct ColorText
{
    enum Kind { kByLayer, kByBlock, kByColor, kByACI };

    Kind kind = kByLayer;
    /// ByACI: the index read, or false in indexFits when it lies outside 16 bits.
    int index = 0;
    bool indexFits = true;
    unsigned char red = 0, green = 0, blue = 0;
};

/// Reads BYLAYER, BYBLOCK (any case), "RGB:r,g,b" or "r,g,b", a colour name (RED … WHITE,
/// any case) or a colour index. eInvalidInput for a true colour without exactly three decimal
/// integers and for an index that is not a decimal integer of 32 bits; `color` is then
/// unchanged.
PVDATABASE_EXPORT Tavo::ErrorStatus readColor(const wchar_t *text, ColorText &color);

} // namespace PvDbUnitsText
