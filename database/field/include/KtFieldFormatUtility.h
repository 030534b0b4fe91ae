#pragma once

// Display text of a typed value by its format string.

#include "KtString.h"
#include "PvDatabaseExport.h"

#include <cstdint>

class KtValue;

/// One format flag: a percent sign, a keyword and an optional operand.
struct PVDATABASE_EXPORT KTFD_FMT_STRUCT
{
    /// Data types 4, empty name and default text, flag 0, kind 1.
    KTFD_FMT_STRUCT();
    KTFD_FMT_STRUCT(std::int32_t dataTypes, const wchar_t *name, std::uint32_t flag,
                    std::int32_t kind, const wchar_t *defaultText = L"");

    /// Mask of KtValue data types the flag applies to (1 long, 2 real, 4 text).
    std::int32_t dataTypes;
    /// The keyword, kept in lower case.
    wchar_t name[65];
    /// Put in the flag's place when the flag is taken out of the format string.
    wchar_t defaultText[65];
    /// One bit per flag.
    std::uint32_t flag;
    /// 1: taken out of the format string; 2: only from the keyword on; 4: followed by a
    /// decimal operand.
    std::int32_t kind;
};

/// Formats a value by a printf-style format string with format flags ("%th", "%lu2", "%tc4"
/// ...). A format string from a drawing is applied only when what remains after the flags is
/// literal text and one conversion of the value's kind with a bounded width and precision;
/// any other format gives the text of the empty format.
class PVDATABASE_EXPORT KtFieldFormatUtility
{
public:
    // Flag bits.
    enum : std::uint32_t {
        kFlagLinearUnit = 0x1,
        kFlagAngularUnit = 0x2,
        kFlagPrecision = 0x8,
        kFlagUnitMode = 0x10,
        kFlagConversion = 0x20,
        kFlagPrefixSuffix = 0x40,
        kFlagZeroSuppress = 0x80,
        kFlagThousandsReal = 0x100,
        kFlagDecimalSeparator = 0x200,
        kFlagByteSize = 0x400,
        kFlagThousandsLong = 0x800,
        kFlagBl = 0x1000,
        kFlagEn = 0x2000,
        kFlagLineweight = 0x4000,
        kFlagTextCase = 0x8000,
        kFlagFileName = 0x10000,
        kFlagPt = 0x40000
    };

    /// Longest width or precision a conversion of a format string may ask for.
    static constexpr int kMaxFieldWidth = 64;

    /// Formats by the value's data type; out receives a new ktutNewString text that the
    /// caller frees with ktutDelBuffer. True.
    static bool format(const KtValue *value, const wchar_t *format, wchar_t *&out);
    static bool formatLong(int value, const wchar_t *format, KtString &out);
    static bool formatDouble(double value, const wchar_t *format, KtString &out);
    /// False for a null text.
    static bool formatStr(const wchar_t *text, const wchar_t *format, KtString &out);
    /// True, out unchanged: dates format to nothing here.
    static bool formatTime(std::int64_t seconds, const wchar_t *format, KtString &out);
    /// False.
    static bool formatDoublePtr(const double *values, const wchar_t *format, KtString &out);
    /// False.
    static bool format(int a, int b, int c, KtString &out);

    /// Finds the next recognised flag at or after position whose data types share a bit with
    /// mask, reports it and (kind bit 1) takes it out of format, putting its default text in
    /// unless keepOut. position := where to look next, -1 when no candidate is left.
    static bool analyseNextFmtFlag(KtString &format, int mask, KtString &flagText, int &dataTypes,
                                   std::uint32_t &flag, int &operand, int &position, bool keepOut);
    /// The next "%..." candidate at or after from: the percent sign and the letters, digits and
    /// dots after it ("%%" and "% " are skipped).
    static bool extractFmtFlag(const KtString &text, int from, KtString &out, int &start, int &end);
    /// Removes every backslash that stands right before a double quote.
    static void removeEscapeCharFromStr(KtString &text);
    /// Bit value 2: trailing zeros after a "." and then a trailing "."; bit value 1: a leading
    /// "0" of a value below 1 when at least two characters remain.
    static void changeDecimalLeadingTrailing(KtString &text, double value, int bits);
    static void changeDecimalThousandSeperator(KtString &text, const KtString &decimal,
                                               const KtString &thousands);
    static void makeCharUpper(KtString &text, int index);
    static void convertToTitleCase(KtString &text);
    static bool isLeadByte(wchar_t c);

    /// The flag table, in its fixed order (17 records).
    static int flagCount();
    static const KTFD_FMT_STRUCT &flagAt(int index);
};

/// Unicode case mapping of every character.
PVDATABASE_EXPORT void ktStringMakeUpper(KtString &text);
PVDATABASE_EXPORT void ktStringMakeLower(KtString &text);
/// Removes count characters at index (clamped to the text).
PVDATABASE_EXPORT void ktStringDeleteAt(KtString &text, int index, int count);
/// Inserts piece before index (clamped to the text).
PVDATABASE_EXPORT void KtStringInsertAt(KtString &text, int index, const KtString &piece);
