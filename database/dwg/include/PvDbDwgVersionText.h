#pragma once

// The six-character version texts at the start of a DWG file and their generation numbers.

#include "KtDbDwgVersion.h"
#include "PvDatabaseExport.h"

namespace PvDb {

/// The generation number of a version text, compared byte for byte with the known texts
/// ("AC1015" 23, "AC1018" and "AC402b" 25, "AC2.10" 5 …); 32766 for any other text or null.
PVDATABASE_EXPORT int PvDbDwgVersionFromStr(const char *text);

/// The text written into a new file's header for a generation number; the empty text for numbers
/// below 9 or above 31 and for the numbers that have no text of their own (12, 14, 15, 17, 18,
/// 28, 30). Never null.
PVDATABASE_EXPORT const char *PvDbDwgVersionToStr(int version);

/// The unknown generation.
constexpr int kDwgVersionUnknownText = 32766;

} // namespace PvDb
