#pragma once

// Geometry values as DXF groups.

#include "KtGeFilingTypes.h"
#include "KtGeLibVersion.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbDxfFiler;

/// Writes the defining values of a geometry value as DXF groups and reads them back: points and
/// vectors as group 10, doubles 40, flags 70, counts and integers 90, all at the filer's own
/// precision. Arrays go as three 90 groups (logical length, the same again, grow length 8) and
/// their items; knot vectors as a 40 tolerance and such a block.
///
/// Writers answer eOk. Readers answer eOk, or eMakeMeProxy at the first group that cannot be
/// read or has another code, a count that is negative or below the one before it, a NURBS curve
/// whose counts disagree or that claims to be periodic, a 3D arc with a radius not above 0 or
/// whose closing group is neither a 290 (left for the caller) nor a 40 of 0. Matrices and
/// tolerances may be left partly read; arrays, curves, surfaces and blocks change only when every
/// group was read. A DXF filer cannot tell how much data is left, so items are taken as their
/// groups arrive and an array's capacity is its length: the second count is checked, not
/// allocated. The types without a DXF form answer eNotImplementedYet and touch nothing.
class PVDATABASE_EXPORT KtGeDxfIO
{
public:
    /// 254.254.254.254: the version KtGeFileIO hands on to this class.
    static const KtGeLibVersion KtGeDxfIOVersion;

#define KTGE_DXFIO_DECLARE(T)                                                                      \
    static Tavo::ErrorStatus outFields(KtDbDxfFiler *filer, const T &value);                       \
    static Tavo::ErrorStatus inFields(KtDbDxfFiler *filer, T &value);
    KTGE_FILED_TYPES(KTGE_DXFIO_DECLARE)
    KTGE_UNFILED_TYPES(KTGE_DXFIO_DECLARE)
#undef KTGE_DXFIO_DECLARE
};
