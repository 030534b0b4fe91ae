#pragma once

// Geometry values through the binary DWG filer.

#include "KtGeFilingTypes.h"
#include "KtGeLibVersion.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbDwgFiler;

/// Writes the defining fields of a geometry value into a DWG filer and reads them back, with no
/// type tag and nothing around them: the reader names the type. Arrays go as a counted block
/// (logical length, the same again, grow length 8, the items) and knot vectors as their tolerance
/// then a counted block.
///
/// Writers answer eOk whatever the filer reports (the filer keeps its own status), except the
/// point and vector overloads and KtGePosition2d, which answer the filer's status. Readers answer
/// eOk or eMakeMeProxy: a count that is negative, below the one before it, or more than the data
/// left can hold, a NURBS curve whose counts disagree or that claims to be periodic, a 3D arc
/// with a radius not above 0 or a reserved value other than 0. A refused read leaves the value as
/// it was and stops inside it. The data left is known for the bit stream and in-memory filers;
/// over other filers the items are read one at a time, each read checked, and an array's
/// capacity is its length. The types without a DWG form answer eNotImplementedYet and touch
/// neither the filer nor the value.
class PVDATABASE_EXPORT KtGeDwgIO
{
public:
    /// 255.255.255.255: the version KtGeFileIO hands on to this class.
    static const KtGeLibVersion KtGeDwgIOVersion;

#define KTGE_DWGIO_DECLARE(T)                                                                      \
    static Tavo::ErrorStatus outFields(KtDbDwgFiler *filer, const T &value);                       \
    static Tavo::ErrorStatus inFields(KtDbDwgFiler *filer, T &value);
    KTGE_FILED_TYPES(KTGE_DWGIO_DECLARE)
    KTGE_UNFILED_TYPES(KTGE_DWGIO_DECLARE)
#undef KTGE_DWGIO_DECLARE
};
