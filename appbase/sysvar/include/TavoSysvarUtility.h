// Range checks, value conversions and value text of system variables.
#pragma once

#include "PvAppBaseExport.h"
#include "PvSysvarLink.h"

#include <cstdint>

struct resbuf;

/// Characters of the buffer getSprintfValue writes, its terminator included.
constexpr int kSysvarValueTextSize = 128;

class PVAPPBASE_EXPORT TavoSysvarUtility
{
public:
    /// 0 when value satisfies the range string range, -1 when it is refused (also for a null
    /// value). Only real and integer values are tested, by the value's own type.
    static int checkRange(const resbuf *value, const char *range);
    /// True with min and max set when range has a lower and an upper bound; false otherwise,
    /// leaving both unchanged.
    static bool getShortRange(const char *range, int &min, int &max);

    /// The value of rb as a 16-bit integer: 0 when converted; 22 for a 32-bit integer outside
    /// the 16-bit range; 87 for a real that is not a whole 16-bit number, or no number.
    static int getResbufShort(const resbuf *rb, short &value);
    /// The value of rb as a 64-bit integer: 0 when converted; 22 for a real beyond the 64-bit
    /// range; 87 for a real with a fraction, or no number.
    static int getResbufLong(const resbuf *rb, std::int64_t &value);
    /// The value of rb as a double: 0, or 87 when rb holds no number.
    static int getResbufReal(const resbuf *rb, double &value);
    /// Stores value into the 16-bit storage of row.
    static void setSysVarShort(const PvSysvarLink *row, short value);

    /// The value text of the SETVAR prompt: value shown by the type of row (not of value), into
    /// buffer of kSysvarValueTextSize characters, a longer text cut there. Nothing is written
    /// for a null argument or a row type without a text form.
    static void getSprintfValue(const PvSysvarLink *row, const resbuf *value, wchar_t *buffer);
    /// value as a distance in the units of the working drawing, into buffer of 1024 characters
    /// (a longer text cut there); nothing is written without a working drawing.
    static void getStringFromDouble(double value, wchar_t *buffer);
    /// value written "%.*f" with precision, then zero-suppressed by zeroCode in the linear
    /// mode (0 or 2), into buffer of kOrelRealTextSize characters. Always true.
    static bool ConvertStringWithDimzin(double value, int precision, int mode, int zeroCode,
                                        wchar_t *buffer);
    /// The variable dialogue of the command line for the variable named name (any case): a
    /// read-only variable has its value printed; any other is prompted for with its current
    /// value, read by its type through a new input requester and written with tavoSetSysvar,
    /// a refused write printed as such. 0 when the dialogue ran to its end; -1 for a name of 32
    /// characters or more or not in the table, a cancelled or failed answer, or a type without
    /// an input form; RTERROR when the current value cannot be read. An empty answer to a
    /// 16-bit variable writes its current value again.
    static int setSysvarCmd(const wchar_t *name);
};
