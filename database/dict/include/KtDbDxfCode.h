#pragma once

// The value type that every DXF group code, extended-data code and result code carries.

#include "PvDatabaseExport.h"

/// The value-type table of group codes, shared by extended data, xrecords and their editors.
class PVDATABASE_EXPORT KtDbDxfCode
{
public:
    /// Value types answered by _getType.
    enum Type : int {
        kInvalid = 0,    ///< no valid type
        kSymbolName = 1, ///< symbol name text
        kText = 2,       ///< text
        kBool = 3,       ///< boolean
        kInt8 = 4,       ///< 8-bit integer
        kInt16 = 5,      ///< 16-bit integer
        kInt32 = 6,      ///< 32-bit integer
        kReal = 7,       ///< real
        kAngle = 8,      ///< angle, a real
        kPoint = 9,      ///< three reals
        kBinaryChunk = 10,
        kLayerName = 11,  ///< layer reference (1003)
        kHandleText = 12, ///< handle held as text (5, 105, 1005)
        kObjectHandle = 13,
        kSoftPointer = 14,
        kHardPointer = 15,
        kSoftOwner = 16,
        kHardOwner = 17,
        kInt64 = 18
    };

    /// The type of code from the table of codes -6..479, 1000..1071 or 5000..5020; kInvalid for
    /// every other code.
    static int _getType(int code);
    /// The code lies in one of the three tables.
    static bool isInTable(int code);
};
