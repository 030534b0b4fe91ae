// Distance text of the flat function interface, and the bounded formatter of prompts.

#include "TavoDistanceScan.h"

#include "KtDbHeaderVar.h"
#include "PvStrFmt.h"
#include "TavoActiveDocument.h"
#include "TavoFlatUtil.h"

#include <cmath>
#include <cwchar>
#include <cwctype>

#include "TgCNumericScope.h"

namespace {

/// A digit run stops growing here, so that one more digit cannot overflow.
constexpr double kScanDigitLimit = 1.7976931348623158e307;

// Takes ASCII digits alone, so tavoStringToRealSimple can turn a character into its value by
// subtracting L'0'.
bool scanIsDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

// The hyphen doubles as a separator: in 1-3/4 or 5'-6" it joins two parts and is not a minus sign.
// Signs are taken off before a separator is looked for.
bool scanIsSeparator(wchar_t c)
{
    return c == L' ' || c == L'-';
}

/// Reads a fraction N/D, N M/D or N-M/D at text; false for a missing or zero denominator.
bool scanFraction(const wchar_t *&position, double &value)
{
    const wchar_t *p = position;
    const double whole = tavoStringToRealSimple(p);
    // Minus one is how tavoStringToRealSimple says that no digit was there, so a negative value
    // means a missing number.
    if (whole < 0.0)
        return false;
    double numerator = whole;
    double integral = 0.0;
    // A separator shows that the first number was the whole part. For 1-3/4 integral becomes 1 and
    // numerator 3, giving 1.75; for 3/4 integral stays 0 and the result is 0.75.
    if (scanIsSeparator(*p)) {
        ++p;
        integral = whole;
        numerator = tavoStringToRealSimple(p);
        if (numerator < 0.0)
            return false;
    }
    if (*p != L'/')
        return false;
    ++p;
    const double denominator = tavoStringToRealSimple(p);
    if (denominator <= 0.0)
        return false;
    value = integral + numerator / denominator;
    position = p;
    return std::isfinite(value);
}

} // namespace

// Reads an unsigned run of digits and leaves position on the first character after it. Without a
// digit it returns -1.0 and does not move. Once the value reaches the limit, further digits are
// still passed over but no longer counted.
double tavoStringToRealSimple(const wchar_t *&position)
{
    if (!scanIsDigit(*position))
        return -1.0;
    double value = 0.0;
    for (; scanIsDigit(*position); ++position) {
        if (value < kScanDigitLimit)
            value = value * 10.0 + double(*position - L'0');
    }
    return value;
}

// Takes at most one sign. Without one, sign keeps what the caller put there; a second sign right
// behind the first, as in +-5, makes it return false.
bool findMathSign(const wchar_t *&position, wchar_t &sign)
{
    if (*position != L'+' && *position != L'-')
        return true;
    sign = *position++;
    return *position != L'+' && *position != L'-';
}

bool filterCHSign(const wchar_t *&position, bool &fraction)
{
    const wchar_t *p = position;
    if (tavoStringToRealSimple(p) < 0.0)
        return true;
    if (*p == L'/') {
        fraction = true;
        position = p + 1;
        return true;
    }
    if (!scanIsSeparator(*p))
        return true;
    ++p;
    if (tavoStringToRealSimple(p) < 0.0 || *p != L'/')
        return false;
    fraction = true;
    position = p + 1;
    return true;
}

// Reads the unsigned number at text and applies the sign found earlier. The result counts
// characters from start, so it includes that sign, and 0 means failure with value left as it was.
int getValue(const wchar_t *start, const wchar_t *text, wchar_t sign, bool allowTrailing,
             double &value, bool &fraction)
{
    const wchar_t *end = text;
    double read = 0.0;
    if (fraction) {
        if (!scanFraction(end, read))
            return 0;
    } else {
        int count = 0;
        wchar_t next = L'\0';
        int fields = 0;
        {
            // The decimal point is "." whatever the application's locale.
            const TgCNumericScope cNumbers;
            fields = std::swscanf(text, L"%le%n%lc", &read, &count, &next);
        }
        // Besides text without a number, this refuses the infinities and NaN that the scan can
        // yield.
        if (fields < 1 || !std::isfinite(read))
            return 0;
        end = text + count;
    }
    if (*end != L'\0' && !allowTrailing)
        return 0;
    value = sign == L'-' ? -read : read;
    return int(end - start);
}

// Returns the number of characters used, or 0 on failure. For -1-3/4 the sign goes first, the
// look-ahead finds a fraction, and getValue gives -1.75 with 6 characters used.
int tavoScanRealValue(const wchar_t *text, double &value, bool allowTrailing)
{
    if (!text)
        return 0;
    const wchar_t *p = text;
    wchar_t sign = L'\0';
    if (!findMathSign(p, sign))
        return 0;
    // The look-ahead works on a copy, because getValue must start again at the first digit.
    const wchar_t *shape = p;
    bool fraction = false;
    if (!filterCHSign(shape, fraction))
        return 0;
    return getValue(text, p, sign, allowTrailing, value, fraction);
}

// Tells whether tavoConvertStringToDist reads feet and inches. Without a current header the answer
// is false, and text is then read as a plain number.
bool isProjOrArchi()
{
    const KtDbHeaderVar *vars = tavoGetCurrentHeaderVar();
    if (!vars)
        return false;
    const short units = vars->lunits();
    return units == 3 || units == 4;
}

// Reads the feet part, such as 5' or 5'-, and stops at the inches. The outputs change only on
// success, so after a failure the caller can read the same text again as one number.
bool getRelatedVar(const wchar_t *&position, wchar_t &sign, double &feet)
{
    const wchar_t *p = position;
    wchar_t readSign = L'\0';
    if (*p == L'+' || *p == L'-')
        readSign = *p++;
    const double value = tavoStringToRealSimple(p);
    if (value < 0.0 || *p != L'\'')
        return false;
    ++p;
    if (scanIsSeparator(*p))
        ++p;
    // Inches must start right here with a digit or a point; a sign is refused, as the one before
    // the feet covers the whole distance.
    if (!scanIsDigit(*p) && *p != L'.')
        return false;
    sign = readSign;
    feet = value;
    position = p;
    return true;
}

// For 5'-6 1/2" the feet are 5 and the rest reads as 6.5, so value becomes 6.5 + 60 = 66.5. On
// failure value is untouched.
bool tavoConvertStringToDist(const wchar_t *text, double &value)
{
    if (!text)
        return false;
    const bool feetAndInches = isProjOrArchi();
    const wchar_t *p = text;
    wchar_t feetSign = L'\0';
    double feet = 0.0;
    const bool hasFeet = feetAndInches && getRelatedVar(p, feetSign, feet);
    double number = 0.0;
    // In feet and inches a mark may follow the number, so trailing text is let through here and
    // looked at below.
    const int consumed = tavoScanRealValue(p, number, feetAndInches);
    if (consumed == 0)
        return false;
    if (!hasFeet) {
        // "5'" alone is five feet, not five inches: a feet mark that no inches follow is not
        // read as inches.
        if (feetAndInches && p[consumed] == L'\'')
            return false;
        value = number;
        return true;
    }
    // After feet, the inches need their closing mark and must stay below a foot: 5'14" is refused.
    if (p[consumed] != L'"' || number >= 12.0)
        return false;
    const double distance = number + 12.0 * feet;
    // The sign applies to the sum, so -5'6" is -66 and not -54.
    value = feetSign == L'-' ? -distance : distance;
    return true;
}

// Returns the text's length plus one for the terminator, 0 for an empty format and -1 on failure.
// Without args the format is taken literally, percent signs included.
int PvStrFmt::zformat_vs(wchar_t *buffer, int size, const wchar_t *format, va_list *args)
{
    if (!format || !*format) {
        if (buffer && size > 0)
            buffer[0] = L'\0';
        return 0;
    }
    constexpr int kWorkSize = 512;
    wchar_t work[kWorkSize];
    work[0] = L'\0';
    const wchar_t *text = format;
    if (args) {
        wchar_t *cursor = work;
        const int written = ktdbStringFormatDfVS(&cursor, kWorkSize, format, args);
        if (written < 0)
            return -1;
        work[kWorkSize - 1] = L'\0';
        // The formatter answers 0 when a run of plain text did not fit and leaves it out: a
        // text that was cut is a failure, not a shorter prompt. Only a format of conversions
        // alone can rightly give nothing.
        if (written == 0 && (work[0] != L'\0' || format[0] != L'%'))
            return -1;
        text = work;
    }
    const std::size_t length = std::wcslen(text);
    // A text that does not fit is not cut: for abc and a size of 3 the buffer stays as it was and
    // the result is 4. A null buffer can be passed to learn the size needed.
    if (buffer && size > 0 && length < std::size_t(size))
        std::wmemcpy(buffer, text, length + 1);
    return int(length) + 1;
}

// The argument list goes on by address and is never null, so the format is interpreted even when
// no further arguments are given.
int PvStrFmt::zformat(wchar_t *buffer, int size, const wchar_t *format, ...)
{
    va_list args;
    va_start(args, format);
    const int result = zformat_vs(buffer, size, format, &args);
    va_end(args);
    return result;
}
