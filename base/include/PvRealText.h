// PvRealText.h: correctly rounded conversion between doubles and decimal text.
#pragma once

#include "PvOsBaseExport.h"

#include <cstddef>

// Format letters: 'f' fixed, 'e'/'E' scientific with that exponent letter, 'g'/'G' general.
// Flags of the general form: 0 trailing zeros cut, 1 zeros kept up to the precision, 2 a lone
// integer gets ".0". Infinities are written "inf"/"-inf" and NaN "nan" (upper case for 'E'/'G').

/// The value as a new wide text from `_pvMalloc`, which the caller releases with `_pvFree`.
/// Null for a format letter other than 'f', 'e', 'E', 'g', 'G', for a text beyond the heap's
/// 2^31-byte limit, or when memory runs out.
PVOSBASE_EXPORT wchar_t *pvDToStr(double value, char format, int precision, int flags);

/// The same into an 8-bit buffer of `size` bytes. Returns the length written (terminator
/// excluded), or -1 when the text does not fit or the letter is unknown; the buffer then holds
/// an empty text (when size > 0).
PVOSBASE_EXPORT int pvDToStr(char *output, size_t size, double value, char format, int precision,
                             int flags);

/// Unbounded form kept for old callers: the buffer must hold the whole text ('f' of 1e308
/// needs over 300 characters). Returns `output`, or null when the letter is unknown.
[[deprecated("pass the buffer size")]] PVOSBASE_EXPORT char *
pvDToStr(char *output, double value, char format, int precision, int flags);

/// Fixed notation with `decimals` digits after the point (new wide text, see pvDToStr).
PVOSBASE_EXPORT wchar_t *pvFltToF(double value, int decimals);
/// Scientific notation with `decimals` digits after the point and a three-digit exponent.
PVOSBASE_EXPORT wchar_t *pvFltToE(double value, int decimals, int expLetter);
/// General notation with `precision` significant digits.
PVOSBASE_EXPORT wchar_t *pvFltToG(double value, int precision, int expLetter, int flags);

/// Sized 8-bit forms; results as for the sized pvDToStr.
PVOSBASE_EXPORT int pvFltToF(char *output, size_t size, double value, int decimals);
PVOSBASE_EXPORT int pvFltToE(char *output, size_t size, double value, int decimals, int expLetter);
PVOSBASE_EXPORT int pvFltToG(char *output, size_t size, double value, int precision, int expLetter,
                             int flags);

/// Reads the decimal number at the start of `text` (leading whitespace, one sign, digits with
/// "." as the only decimal point, an optional exponent; no hexadecimal form, no "inf"/"nan").
/// `end` (may be null) receives the position after the number, or `text` when there is none
/// (the result is then 0.0). Overflow gives a signed infinity and underflow to zero gives 0,
/// both with errno set to ERANGE; errno is left alone otherwise.
PVOSBASE_EXPORT double pvStrToD(const wchar_t *text, wchar_t **end);
PVOSBASE_EXPORT double pvStrToD(const char *text, char **end);
/// The same within the first `length` characters of `text`, which need not be terminated: the
/// form for readers that know where a value's text ends (a line of a drawing file).
PVOSBASE_EXPORT double pvStrToD(const char *text, size_t length, char **end);

/// Lays out digit strings as produced by PvGdImpl::dtoa. `digits` holds `count` ASCII digits,
/// `decpt` is the number of digits before the point (0 or negative below 1). Each writes at
/// most `size` characters including the terminator and returns the length of the whole text
/// (snprintf style): the text is complete only when the result is smaller than `size`.
template <class C> class PVOSBASE_EXPORT CvtFormatter
{
public:
    static size_t formatF(C *output, size_t size, const char *digits, int count, int decimals,
                          int decpt, int sign);
    static size_t formatE(C *output, size_t size, const char *digits, int count, int decimals,
                          int decpt, int sign, int expLetter);
    /// Unless flags is 1, trailing zeros are cut from `digits` in place.
    static size_t formatG(C *output, size_t size, char *digits, int count, int precision, int decpt,
                          int sign, int expLetter, int flags);
};

extern template class CvtFormatter<char>;
extern template class CvtFormatter<wchar_t>;

/// Binary-to-decimal digit generation with the classic mode numbers.
class PVOSBASE_EXPORT PvGdImpl
{
public:
    /// Modes: 0 and 1 shortest digits that read back as `value`; 2 max(1, ndigits)
    /// significant digits; 3 through ndigits places past the point (negative: before it);
    /// 4 and 5 as 2 and 3 but the shortest string when it is no longer. Digits are correctly
    /// rounded (ties to even) and carry no trailing zeros; zero gives "0" with decpt 1; a value
    /// that rounds away in mode 3 or 5 gives "" with decpt -ndigits. Infinities give
    /// "Infinity" and NaN "NaN" with decpt 9999. `sign` is set for negative values and -0.0.
    /// The string comes from `_pvMalloc`; release it with freedtoa. Null when memory runs out.
    static char *dtoa(double value, int mode, int ndigits, int *decpt, int *sign, char **rve);
    static void freedtoa(char *s);
};
