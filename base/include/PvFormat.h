// The base layer's own printf-style formatter of wide text.
#pragma once

#include "PvOsBaseExport.h"

#include <cstdarg>
#include <cstdint>
#include <type_traits>

/// What one numbered argument is, as its directives say.
enum FormatArgKind : std::int32_t {
    kFormatArgUnused = 0,  ///< no directive names the argument
    kFormatArgInt = 1,     ///< int: d, i, and numbered '*' widths, precisions and q modes
    kFormatArgUInt32 = 2,  ///< unsigned 32-bit: b, o, p, u, x
    kFormatArgInt64 = 3,   ///< 64-bit integer: B, D, I, O, U, X
    kFormatArgDouble = 4,  ///< double: e, f, g, G, q, Q
    kFormatArgChar = 5,    ///< character passed as int: c
    kFormatArgWideText = 6 ///< const wchar_t*: s
};

/// One entry per numbered argument, indexed by argument number - 1.
struct FormatParameters
{
    std::int32_t kind;   ///< a FormatArgKind
    std::uint64_t value; ///< 32-bit values in the low half; doubles and pointers bit for bit
};

/// Largest argument number a numbered format may use; larger ones make the format fail.
constexpr int kMaxFormatArgs = 64;

/// Size of the work buffer each conversion is built in.
constexpr int kFormatWorkSize = 2048;

/// Formats into *cursor, which holds at most `size` characters including the terminator, and
/// moves the cursor past the text. The text is terminated after every step.
/// Returns the characters written; -1 for a null cursor, a malformed numbered format, or a
/// field, sign or fill that did not fit; 0 when a run of literal text did not fit.
PVOSBASE_EXPORT int OutputWithFormat(wchar_t **cursor, int size, const wchar_t *format,
                                     va_list *args);

/// Writes `value` in fixed notation with `precision` decimals; a negative value keeps its "-"
/// even when it rounds to zero. `size` is the output size in characters including the
/// terminator. Returns the characters written, or -1 (output empty) when the text does not fit.
PVOSBASE_EXPORT int FormatScienceDoubleAndOutputString(wchar_t *output, int size,
                                                       const double &value, int precision);
/// FormatScienceDoubleAndOutputString into bytes: the same characters, each one byte.
PVOSBASE_EXPORT int FormatScienceDoubleAndOutputAscii(char *output, int size, const double &value,
                                                      int precision);

/// The integer conversions (d i D I u U o O x X p b B) of one directive: fetches the argument
/// (from the table in numbered mode), writes it into `output` of `size` characters and applies
/// the precision rule. `length` receives the length before the precision rule.
/// Returns the length of the text written, or -1 when it does not fit or no argument is there.
PVOSBASE_EXPORT int formatLongUtil(wchar_t letter, bool &unusedFlag, bool numbered,
                                   FormatParameters *table, int argIndex, va_list *args,
                                   wchar_t *output, int size, bool precisionGiven, unsigned &length,
                                   unsigned precision);

/// The e, g and G conversions of `value` into `output` of `size` characters.
/// Returns the length (also stored in `length`), or -1 when it does not fit.
PVOSBASE_EXPORT int formatScienceDoubleUtil(long double value, wchar_t letter, unsigned precision,
                                            bool plusSign, wchar_t *output, int size,
                                            unsigned &length);

/// The q and Q conversions for OutputWithFormat; see PvUnits.h. `format` points at the "q" and
/// is left on the last character of the directive. Returns false when no argument could be
/// fetched or the text did not fit the work buffer.
PVOSBASE_EXPORT bool formatQModeDoubleUtil(const wchar_t *&format, bool numbered,
                                           FormatParameters *table, va_list *args, bool &numeric,
                                           unsigned &length, int argIndex, wchar_t *work,
                                           int workSize, unsigned maxLength, wchar_t *&start);

namespace PvFormatFast {

/// True for the lone "%d" or "%i", the commonest format of all.
inline bool isLoneInteger(const wchar_t *format)
{
    return format && format[0] == L'%' && (format[1] == L'd' || format[1] == L'i')
           && format[2] == 0;
}

/// Writes `value` in decimal, terminated, into `out` of `size` characters, as the engine writes a
/// lone "%d". Returns the characters written, or -1 (output empty where size > 0) when the text
/// does not fit.
inline int writeDecimal(wchar_t *out, int size, int value)
{
    unsigned magnitude =
            value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    // Counted by comparisons, which do not wait on one another as divisions would.
    int digits = 1;
    for (unsigned power = 10; digits < 10 && magnitude >= power; power *= 10)
        ++digits;
    const int n = digits + (value < 0 ? 1 : 0);
    if (n >= size) {
        if (size > 0)
            out[0] = 0;
        return -1;
    }
    // Two digits a step, written from the end straight into the output.
    static constexpr char kPairs[] = "0001020304050607080910111213141516171819"
                                     "2021222324252627282930313233343536373839"
                                     "4041424344454647484950515253545556575859"
                                     "6061626364656667686970717273747576777879"
                                     "8081828384858687888990919293949596979899";
    wchar_t *p = out + n;
    *p = 0;
    while (magnitude >= 100) {
        const unsigned pair = (magnitude % 100) * 2;
        magnitude /= 100;
        *--p = static_cast<wchar_t>(kPairs[pair + 1]);
        *--p = static_cast<wchar_t>(kPairs[pair]);
    }
    if (magnitude >= 10) {
        *--p = static_cast<wchar_t>(kPairs[magnitude * 2 + 1]);
        *--p = static_cast<wchar_t>(kPairs[magnitude * 2]);
    } else {
        *--p = static_cast<wchar_t>(L'0' + magnitude);
    }
    if (value < 0)
        out[0] = L'-';
    return n;
}

} // namespace PvFormatFast

/// Building blocks of the formatter; all static, no object state.
class PVOSBASE_EXPORT FormatUtil
{
public:
    /// Calls OutputWithFormat with a cursor on `buffer`; same result.
    static int outputStringWithFormat(wchar_t *buffer, int size, const wchar_t *format, ...);

    /// The same for exactly one int argument (every other argument list takes the form above):
    /// a lone "%d" or "%i" is written here, in the caller, and every other format goes to the
    /// engine.
    template <class Int, std::enable_if_t<std::is_same_v<Int, int>, int> = 0>
    static int outputStringWithFormat(wchar_t *buffer, int size, const wchar_t *format, Int value)
    {
        if (buffer && PvFormatFast::isLoneInteger(format))
            return PvFormatFast::writeDecimal(buffer, size, value);
        using Engine = int (*)(wchar_t *, int, const wchar_t *, ...);
        return static_cast<Engine>(&FormatUtil::outputStringWithFormat)(buffer, size, format,
                                                                        value);
    }

    /// True when the format numbers its arguments ("%2$s"); `count` receives the largest
    /// argument number named with "$" (0 when none).
    static bool isDefineSelfParaIndex(int *count, const wchar_t *format);

    /// Sets each entry's kind from a numbered format, then fetches the arguments in number
    /// order up to the last one a directive uses. `table` has `count` entries.
    /// Returns false, fetching nothing, when a directive names a number outside 1..count, when
    /// a number below the last used one is skipped, when a directive has no number, or when
    /// one argument is named with kinds of different sizes.
    static bool valist2FormatParameters(va_list *args, FormatParameters *table,
                                        const wchar_t *format, int count);

    /// Copies n characters when 0 < n < room; otherwise writes only a terminator (when room
    /// is positive). Returns 0 when n < room, else -1.
    static int StringCopy(wchar_t **cursor, int room, const wchar_t *text, unsigned n);

    /// Writes `count` copies of `ch` in pieces of at most 30, each only when it fits.
    /// False (text terminated) when the room ran out.
    static bool fillStringWithBlankChar(wchar_t **cursor, int count, wchar_t ch, int room);

    /// Writes the digits of `value` in |radix| (clamped to 2..36; negative means signed, else
    /// the 64 bits are read unsigned) into `output` of `size` characters, uppercase letters
    /// above 9. Returns `output`, or null when it is null or the digits do not fit.
    static wchar_t *formatLong(wchar_t *output, long value, int size, int radix);

    /// Builds the power and rounding tables; later calls change nothing.
    static void initializeConstVar();

    /// Replaces *value by its mantissa (magnitude in [1, 10), sign kept; 0 stays 0) and
    /// returns the decimal exponent.
    static int scaleDoubleToScience(long double *value);

    /// Rounds a mantissa for fixed notation with `precision` decimals; true when it reached 10
    /// and was divided by 10 (the caller raises the exponent).
    static bool roundScienceDouble(long double *mantissa, int precision, int exponent);

    /// Writes the digits of a rounded mantissa in fixed notation with `integerDigits` integer
    /// digits into `output` of `size` characters. Returns the characters written, or -1 when
    /// they do not fit.
    static int formatScienceDouble(wchar_t *output, long double mantissa, int size,
                                   int integerDigits, int precision);

    /// Formats one distance or angle in the drawing's units; see PvUnits.h.
    /// Returns the length written, or -1 when it does not fit `size`.
    static int formatQModeDouble(wchar_t *output, int size, double value, int mode,
                                 unsigned maxLength);

    /// Picks the unit code and precision that a q type and option byte select from g_appUnits.
    static void convertQTypeToAppType(int &precision, int &unitCode, int type, int options);
};

/// Extended-precision powers 10^(2^i), i = 0..8.
PVOSBASE_EXPORT extern long double g_arrIntegerPows[9];
/// Reciprocals of g_arrIntegerPows, raised until reciprocal * power >= 1.
PVOSBASE_EXPORT extern long double g_arrDecimalPows[9];
PVOSBASE_EXPORT extern int g_lenPowrArray;
PVOSBASE_EXPORT extern int g_idxThirdOfPowrArr;
/// Rounding constants: half a unit of the i-th decimal, plus the bias that rounds stored values
/// lying just below a decimal half upward.
PVOSBASE_EXPORT extern long double g_arrRndConValue[35];
PVOSBASE_EXPORT extern int g_lenRndArray;
