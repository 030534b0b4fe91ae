#pragma once

// Dimension settings kept as extended data on a dimension or a dimension style record.

#include "PvDatabaseExport.h"

class KtCmColor;
class KtDbObject;

/// Reads the text background of object (a dimension or a dimension style record) from the
/// "ACAD_DSTYLE_DIMTEXT_FILL" data: true when a colour and a fill mode other than 0 were found.
/// fillMode and color are written only as found.
PVDATABASE_EXPORT bool ktdbGetDimTextBackground(const KtDbObject *object, int &fillMode,
                                                KtCmColor &color);

/// Writes the text background onto object as "ACAD_DSTYLE_DIMTEXT_FILL" data, or clears that
/// data when the setting only repeats what the object gets anyway (on a dimension style record:
/// fill mode 0). False for another kind of object, for fill mode 2 without a colour, whenever
/// the setting would have to be written without a colour, and when the data cannot be set.
PVDATABASE_EXPORT bool ktdbSetDimTextBackground(KtDbObject *object, int fillMode,
                                                const KtCmColor *color, bool compareWithStyle);
