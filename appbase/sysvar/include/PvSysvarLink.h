// One row of the system-variable table, and the checks and conversions the table's users share.
#pragma once

#include "PvAppBaseExport.h"
#include "TavoRtCodes.h"

#include <cstdint>

struct PvSysvarLink;

/// Reads or writes a variable's value. type is the row's type (RTREAL for angle rows), row the
/// variable's row and value the value: when reading, the value field of the caller's resbuf, or
/// for a string a zero-filled buffer of 2049 wide characters; when writing, a 16-bit integer, a
/// 64-bit integer, a double, the coordinates, or for a string the text pointer itself. False
/// makes the read or write fail.
typedef bool (*PvSysvarAccessor)(short type, const PvSysvarLink *row, void *value);

/// Flag bits of a row.
enum PvSysvarFlag : std::uint16_t {
    kSysvarReadOnly = 0x0001,  ///< the flat interface and the SETVAR dialogue refuse to write it
    kSysvarWritable = 0x0002,  ///< set on every row that is not read-only; nothing tests it
    kSysvarOnOff = 0x0004,     ///< value text ON/OFF; input range 0 to 1 without bounds
    kSysvarYesNo = 0x0008,     ///< yes/no keywords; input range 0 to 1 without bounds
    kSysvarNoUndo = 0x0100,    ///< a write records no undo
    kSysvarNoNotify = 0x0200,  ///< a write sends neither notification
    kSysvarUndefined = 0x0400, ///< set and cleared by the command store at run time
    kSysvarNoNoneHint = 0x0800 ///< string prompt without the ", or . for none" hint
};

/// Where a variable is saved.
enum PvSysvarSaveLocation : std::uint8_t {
    kSysvarSavedInDrawing = 0, ///< needs a working database to be read or written
    kSysvarSavedInProfile = 1,
    kSysvarNotSaved = 2
};

/// One system variable. Rows live for the whole process; callers keep pointers to them and
/// never own them.
struct PvSysvarLink
{
    const wchar_t *name;       ///< upper case, unique in the table
    short type;                ///< RTREAL, RTPOINT, RTSHORT, RTANG, RTSTR or RT3DPOINT
    std::uint16_t flags;       ///< PvSysvarFlag bits; only kSysvarUndefined changes at run time
    void *storage;             ///< home of the value when the row keeps it itself, else null
    const char *range;         ///< range string, or null
    PvSysvarAccessor getter;   ///< reads the value, or null
    PvSysvarAccessor setter;   ///< writes the value, or null
    std::uint8_t saveLocation; ///< PvSysvarSaveLocation
};

/// The table: every row, in its fixed order, for the life of the process.
PVAPPBASE_EXPORT extern PvSysvarLink sysvarStorage[];
/// The number of rows of sysvarStorage.
PVAPPBASE_EXPORT extern const int sysvarStorageCount;
