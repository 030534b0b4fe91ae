// Distances and angles in the drawing's units, for the 'q' conversion of the formatter.
#pragma once

#include "PvOsBaseExport.h"

#include <cstdint>

/// The unit settings the 'q' conversion reads.
struct TavoAppUnitSets
{
    std::int16_t unitMode;     ///< bit 0: compact form (no spaces in feet-inch and bearings)
    std::int16_t altUnits;     ///< caller's unit code for one call
    std::int16_t altPrecision; ///< precision going with altUnits
    std::int16_t lunits;       ///< linear units: 1 sci, 2 dec, 3 eng, 4 arch, 5 frac
    std::int16_t luprec;
    std::int16_t aunits; ///< angular units: 0 deg, 1 d/m/s, 2 grads, 3 rad, 4 bearing
    std::int16_t auprec;
    std::int16_t stackDiagonal; ///< non-zero: stacked fractions use "#"
    std::int16_t stackHeight;   ///< height factor written into stacked fractions
    double angbase;             ///< radians
    bool angdir;                ///< true: angles grow clockwise
};

/// The process-wide unit set; no lock, loaded by the caller right before formatting.
PVOSBASE_EXPORT extern TavoAppUnitSets g_appUnits;

/// Copies the whole unit set into g_appUnits.
PVOSBASE_EXPORT void initOsBaseUnits(TavoAppUnitSets &units);

/// Splits an angle (radians in) into rounded degrees, minutes and seconds for a text of at most
/// `maxLength` characters and `precision`; `angle` comes back in degrees then minutes, and
/// `digits` receives the digit count that decides which parts are shown.
PVOSBASE_EXPORT void getRoundedDegreeAngle(double &angle, unsigned maxLength, int precision,
                                           int &degrees, int &minutes, double &seconds,
                                           int &digits);

/// Turns an angle in [0, 2*pi) from east into a surveyor's bearing: `angle` receives the bearing
/// in radians, the letters "N"/"S" and "E"/"W".
PVOSBASE_EXPORT void getAngleOrient(double &angle, wchar_t &northSouth, wchar_t &eastWest);

/// Applies option 0x08 (trailing zeros) and 0x04 (leading zero) to a decimal text in place.
PVOSBASE_EXPORT void delPrefixSurfixZero(int options, wchar_t *text);
