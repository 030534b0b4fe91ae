#pragma once

// Lineweights as DWG files store them: an index into a fixed table of standard weights.

#include "KtDb.h"
#include "PvDatabaseExport.h"

/// Conversions between a lineweight and its index in the standard lineweight table (indices 0
/// to 23 the weights 0 to 211, 29 ByLayer, 30 ByBlock, 31 the default weight).
class PVDATABASE_EXPORT KtGiLineAttrUtils
{
public:
    /// The first index whose entry equals the low 16 bits of the weight taken as signed; -1 when
    /// no entry does.
    static signed char ktgiLineWeightToIndex(KtDb::LineWeight weight);
    /// The weight at the index read as an unsigned byte; 0 above 31.
    static KtDb::LineWeight ktgiIndexToLineWeight(signed char index);
};
