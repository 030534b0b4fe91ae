/*
 * Turns a real number into drawing text in scientific, decimal, engineering, architectural or
 * fractional form, and defines the number-text helpers these forms share. The drawing converters
 * end in orelRealText, which fills in unit, precision and zero code from the header variables and
 * then picks one form. Each form builds a wide string through the OrelTextCommon functions and
 * trims zeros on the text itself, after rounding. The buffer variants cut that string to
 * kOrelRealTextSize, while the OrelString variant returns it whole. ConvertStringWithDimzin takes
 * the decimal zero trimming alone and needs no header variables.
 */
#include "OrelRealText.h"

#include "KtDbHeaderVar.h"
#include "TavoRtCodes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <cwchar>
#include <string>

#include "OrelString.h"
#include "OrelTextCommon.h"
#include "TgCNumericScope.h"
#include "TgString.h"

namespace OrelTextCommon {

std::wstring format(const wchar_t *format, ...)
{
    va_list args;
    va_start(args, format);
    TgString text;
    // va_end must also run when formatV throws, so the exception is caught, the argument list
    // closed and the exception passed on.
    try {
        text.formatV(format, args);
    } catch (...) {
        va_end(args);
        throw;
    }
    va_end(args);
    return std::wstring(text.c_str(), size_t(text.getLength()));
}

namespace {

// Precisions up to this go through std::to_chars; a double's exact expansion has at most 1074
// decimals, so this covers every digit that is not a padding zero.
const int kOrelCharsPrecision = 1100;

} // namespace

// std::to_chars is defined as the C library's conversion in the "C" locale and is several times
// faster than wide formatting; the cases it cannot take (non-finite values, other precisions) go
// to the C library itself.
std::wstring number(double value, std::chars_format form, int precision)
{
    if (std::isfinite(value) && precision >= 0 && precision <= kOrelCharsPrecision) {
        // Large enough for the longest fixed text: a sign, 309 integer digits, a point and 1100
        // decimals make 1411 of the 1500 characters. Raising the precision bound raises this size
        // with it.
        char digits[kOrelCharsPrecision + 400];
        const std::to_chars_result r =
                std::to_chars(digits, digits + sizeof digits, value, form, precision);
        if (r.ec == std::errc()) {
            std::wstring text(digits, r.ptr);
            // std::to_chars writes a small e, while the "%.*E" used on the other path writes a
            // capital one.
            if (form == std::chars_format::scientific)
                std::replace(text.begin(), text.end(), L'e', L'E');
            return text;
        }
    }
    const wchar_t *pattern = form == std::chars_format::scientific ? L"%.*E"
                             : form == std::chars_format::general  ? L"%.*g"
                                                                   : L"%.*f";
    return format(pattern, precision, value);
}

std::wstring fixed(double value, int precision)
{
    return number(value, std::chars_format::fixed, precision);
}

// A text that does not start with a number leaves value at 0.
double readBack(const std::wstring &text)
{
    std::string narrow(text.begin(), text.end());
    double value = 0.0;
    (void)std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
    return value;
}

void stripTrailingZeros(std::wstring &text)
{
    if (text.find(L'.') == std::wstring::npos)
        return;
    // "12.50" becomes "12.5" and "0.000" becomes "0", but ".000", whose leading zero is already
    // gone, becomes empty. Callers that drop the leading zero first must handle that.
    while (!text.empty() && text.back() == L'0')
        text.pop_back();
    if (!text.empty() && text.back() == L'.')
        text.pop_back();
}

void keepFromPoint(std::wstring &text)
{
    const size_t point = text.find(L'.');
    if (point == std::wstring::npos)
        return;
    // "-0.5" becomes "-.5". Whole digits are lost as well, "12.5" giving ".5", so callers use this
    // for amounts below 1.
    const bool negative = !text.empty() && text[0] == L'-';
    text = (negative ? L"-" : L"") + text.substr(point);
}

void reduceFraction(long long &numerator, long long &denominator)
{
    // The denominators passed in are powers of two no smaller than the numerator, so each halving
    // is exact: 12/16 ends as 3/4. The zero test keeps a numerator of 0 from looping for ever.
    while (numerator != 0 && numerator % 2 == 0) {
        numerator /= 2;
        denominator /= 2;
    }
}

void put(const std::wstring &text, wchar_t *buffer, std::size_t size)
{
    // A size of 0 would wrap size - 1 to the largest value and lift the bound, hence the minimum
    // of 1.
    const std::size_t count = std::min(text.size(), size - 1);
    std::wmemcpy(buffer, text.data(), count);
    buffer[count] = L'\0';
}

double readReal(const wchar_t *text, const wchar_t **end)
{
    // Has to stay alive across the wcstod call, which would otherwise take its decimal point from
    // the current locale.
    TgCNumericScope numeric;
    wchar_t *stop = nullptr;
    const double value = std::wcstod(text, &stop);
    if (end != nullptr)
        *end = stop;
    return value;
}

} // namespace OrelTextCommon

namespace {

using OrelTextCommon::keepFromPoint;
using OrelTextCommon::reduceFraction;
using OrelTextCommon::stripTrailingZeros;

const wchar_t kOrelInchMark = L'"';

std::wstring orelNumber(double value, std::chars_format form, int precision)
{
    return OrelTextCommon::number(value, form, precision);
}

std::wstring orelFixed(double value, int precision)
{
    return OrelTextCommon::fixed(value, precision);
}

double orelReadBack(const std::wstring &text)
{
    return OrelTextCommon::readBack(text);
}

// Bit 4 of zeroCode drops the zero before the point, and codes from 8 on drop trailing decimals:
// 0.500 is .500 with 4, 0.5 with 8 and .5 with 12. Modes other than linear and value text, such as
// area, keep all zeros.
std::wstring orelDimzinText(double value, int precision, int mode, int zeroCode)
{
    std::wstring text = orelFixed(value, precision);
    if (zeroCode < 4 || (mode != kOrelLinear && mode != kOrelValueText))
        return text;
    if (zeroCode & 4) {
        if (text.compare(0, 2, L"0.") == 0)
            text.erase(0, 1);
        else if (text.compare(0, 3, L"-0.") == 0)
            text.erase(1, 1);
    }
    if (zeroCode >= 8) {
        stripTrailingZeros(text);
        // A zero whose every digit went ("0.000", "-0.000") is still written as 0.
        if (text.empty() || text == L"-")
            text = L"0";
    }
    return text;
}

std::wstring orelScientific(double value, int precision)
{
    return orelNumber(value, std::chars_format::scientific, std::min(precision, 15));
}

std::wstring orelDecimal(double value, int precision, int mode, int zeroCode)
{
    const double magnitude = std::fabs(value);
    if (magnitude > 1e15)
        return orelScientific(value, precision);
    // Values below 1 may show up to 30 decimals, others 15.
    const int p = std::min(precision, magnitude < 1.0 ? 30 : 15);
    // The value-text form keeps a tiny value as it is (it may show -0.0000). Elsewhere a value
    // that shows as zero at this precision is written as 0, never as a negative zero: the
    // bound 10^-(p+1) alone would let -0.00004 at precision 4 through.
    if (mode != kOrelValueText && magnitude < std::pow(10.0, -p)) {
        // At precision 4, 0.000005 falls under this bound at once. 0.00004 needs the second test,
        // since it is written 0.0000, while 0.00006 is written 0.0001 and keeps its value and
        // sign.
        if (magnitude <= std::pow(10.0, -(p + 1)))
            value = 0.0;
        else if (orelFixed(magnitude, p).find_first_of(L"123456789") == std::wstring::npos)
            value = 0.0;
    }
    return orelDimzinText(value, p, mode, zeroCode);
}

std::wstring orelFeetText(double feet, bool inputForm)
{
    return OrelTextCommon::format(inputForm ? L"%0.0f'" : L"%0.0f'-", feet);
}

// Splits a value in inches into whole feet and decimal inches: 18.5 at precision 2 is 1'-6.50".
// Area mode counts 144 to the foot instead of 12.
std::wstring orelEngineering(double value, int precision, int mode, int zeroCode, bool inputForm)
{
    const double perFoot = mode == kOrelArea ? 144.0 : 12.0;
    std::wstring out = value < 0.0 ? L"-" : L"";
    const double inFeet = std::fabs(value) / perFoot;
    double feet = std::floor(inFeet);
    double inches = (inFeet - feet) * perFoot;
    std::wstring fixed = orelFixed(inches, precision);
    // The inches as they will be shown, not as computed. The later tests use t, so 0.001 at
    // precision 2 counts as no inches at all.
    double t = orelReadBack(fixed);
    if (t >= perFoot) {
        // Inches that round up to a whole foot are carried into the feet: 11.999 at precision 2
        // is 1'-0.00", not 0'-12.00".
        feet += 1.0;
        inches = 0.0;
        fixed = orelFixed(inches, precision);
        t = 0.0;
    }

    std::wstring inchText;
    if (zeroCode >= 8 && zeroCode <= 15) {
        if (mode == kOrelValueText) {
            // The general form drops trailing zeros by itself, and its precision counts
            // significant digits rather than decimals.
            inchText = orelNumber(inches, std::chars_format::general, precision);
            if (zeroCode >= 12 && inches < 1.0)
                keepFromPoint(inchText);
        } else {
            inchText = fixed;
            stripTrailingZeros(inchText);
            if (zeroCode >= 12 && t < 1.0)
                keepFromPoint(inchText);
        }
    } else {
        inchText = fixed;
    }
    inchText += kOrelInchMark;

    if (feet > 0.0) {
        // Zero inches after feet are written for codes 1 and 3 only: 24 at precision 2 is 2' with
        // code 0 and 2'-0.00" with code 1.
        if (t > 0.0 || zeroCode == 1 || zeroCode == 3)
            return out + orelFeetText(feet, inputForm) + inchText;
        return out + OrelTextCommon::format(L"%0.0f'", feet);
    }
    if (t > 0.0) {
        // The leading-zero bit has no say in whether 0' is written, so it is masked out and code 5
        // acts here like code 1.
        const int feetInches = zeroCode & ~4;
        if (feetInches == 1 || feetInches == 2 || feetInches == 9 || feetInches == 10)
            out += inputForm ? L"0'" : L"0'-";
        out += inchText;
    } else {
        // Assigning instead of appending drops the minus, so -0.001 at precision 2 shows as plain
        // zero inches.
        out = inchText;
    }
    // None of these three codes puts 0' in front above, so what is cut here is just the zero
    // before the point.
    if ((zeroCode == 4 || zeroCode == 7 || zeroCode == 12) && t < 1.0)
        keepFromPoint(out);
    return out;
}

long long orelNumerator(double scaled)
{
    const double whole = std::floor(scaled);
    // Rounds to nearest with a bound slightly below one half, so that a value meant as 2.5 but
    // computed as 2.4999999999999 still becomes 3.
    return static_cast<long long>(whole) + (scaled - whole >= 0.499999999995 ? 1 : 0);
}

// Feet, whole inches and a reduced fraction of 2 to the power precision: 6.75 at precision 4 gives
// 12/16, reduced to 3/4, and the text 0'-6 3/4", or 0'6-3/4" in input form.
std::wstring orelArchitectural(double value, int precision, int mode, bool inputForm)
{
    const double perFoot = mode == kOrelArea ? 144.0 : 12.0;
    const double denominator = std::ldexp(1.0, std::min(precision, 30));
    std::wstring out = value < 0.0 ? L"-" : L"";
    const double inFeet = std::fabs(value) / perFoot;
    double feet = std::floor(inFeet);
    double f = inFeet - feet;
    // Less than half a fraction step short of the next foot counts as that foot. At precision 4,
    // 11.99 is within 1/32 inch of 12 and becomes 1'-0".
    if (0.500000000005 / (perFoot * denominator) >= 1.0 - f) {
        feet += 1.0;
        f = 0.0;
    }
    const double x = f * perFoot;
    double inches = std::floor(x);
    double g = x - inches;
    // The same carry from the fraction into the inches, which may in turn complete a foot.
    if (0.500000000005 / denominator >= 1.0 - g) {
        inches += 1.0;
        g = 0.0;
        if (inches >= perFoot) {
            feet += 1.0;
            inches = 0.0;
        }
    }
    long long n = orelNumerator(denominator * g);
    long long d = static_cast<long long>(denominator);
    reduceFraction(n, d);

    if (feet > 0.0)
        out += orelFeetText(feet, inputForm);
    else if (inches > 0.0)
        out += inputForm ? L"0'" : L"0'-";
    // A fraction alone, such as 0.25, is 1/4", or 0 1/4" in value-text mode. The input form writes
    // the whole inches even when they are zero: 0-1/4".
    if (d != 1 && n != 0 && n != d) {
        if (inputForm)
            out += OrelTextCommon::format(L"%0.0f-%0.0f/%d\"", inches, double(n), int(d));
        else if (inches > 0.0 || mode == kOrelValueText)
            out += OrelTextCommon::format(L"%0.0f %0.0f/%d\"", inches, double(n), int(d));
        else
            out += OrelTextCommon::format(L"%0.0f/%d\"", double(n), int(d));
    } else {
        out += OrelTextCommon::format(L"%0.0f\"", inches);
    }
    return out;
}

// 2.75 at precision 3 is 6 of 8 steps and so 2 3/4, or 2-3/4 in input form, where a blank would
// end the entry.
std::wstring orelFractional(double value, int precision, bool inputForm)
{
    const std::wstring sign = value < 0.0 ? L"-" : L"";
    const double magnitude = std::fabs(value);
    // The whole part as a real written without decimals: the same digits as "%li" of it, and
    // no overflow for a value beyond the integer range.
    const double whole = std::floor(magnitude);
    long long d = static_cast<long long>(std::ldexp(1.0, std::min(precision, 30)));
    long long n = orelNumerator((magnitude - whole) * double(d));
    // The fraction rounded up to a whole: 2.99 at precision 3 is 8 of 8 steps and is written 3.
    if (n == d)
        return sign + OrelTextCommon::format(L"%.0f", whole + 1.0);
    std::wstring out = sign;
    if (whole > 0.0)
        out += OrelTextCommon::format(L"%.0f", whole);
    if (n != 0) {
        reduceFraction(n, d);
        if (whole > 0.0)
            out += inputForm ? L"-" : L" ";
        out += OrelTextCommon::format(L"%i/%i", int(n), int(d));
    } else if (!(whole > 0.0)) {
        // Assigned rather than appended, so a negative value that rounds to nothing loses its
        // minus.
        out = L"0";
    }
    return out;
}

// The engine over resolved arguments; the text may be longer than a caller's buffer.
std::wstring orelRealText(const KtDbHeaderVar &vars, double value, int unit, int precision,
                          int mode, int zeroCode)
{
    // A unit below 1 asks for the drawing's own, and a negative precision or a zero code of -1
    // does the same further down. Units above 5 count as 5.
    if (unit < 1)
        unit = vars.lunits();
    if (unit > 5)
        unit = 5;
    if (precision < 0)
        precision = std::max<int>(vars.luprec(), 0);
    if (zeroCode == -1)
        zeroCode = vars.dimzin();
    // Still below 1 means the header variable itself is out of range; the value is then written as
    // a decimal with its zeros kept.
    if (unit < 1)
        zeroCode = 0;
    const bool inputForm = vars.unitmode() != 0;
    // Infinity and NaN must leave here, because the forms below take floors and convert to
    // integers.
    if (!std::isfinite(value))
        return OrelTextCommon::format(L"%f", value);
    switch (unit) {
    case 1:
        return orelScientific(value, precision);
    case 3:
        return orelEngineering(value, precision, mode, zeroCode, inputForm);
    case 4:
        return orelArchitectural(value, precision, mode, inputForm);
    case 5:
        return orelFractional(value, precision, inputForm);
    default:
        // Decimal, and the unit code only a damaged drawing holds (below 1).
        return orelDecimal(value, precision, mode, zeroCode);
    }
}

} // namespace

int OrelConvertRealToStringInternal(const KtDbHeaderVar *vars, double value, int unit,
                                    int precision, wchar_t *buffer, int mode, int zeroCode)
{
    if (buffer == nullptr)
        return RTERROR;
    // Emptied before vars is checked, so a failed call leaves a terminated text. The buffer must
    // have room for kOrelRealTextSize characters.
    buffer[0] = L'\0';
    if (vars == nullptr)
        return RTERROR;
    OrelTextCommon::put(orelRealText(*vars, value, unit, precision, mode, zeroCode), buffer,
                        kOrelRealTextSize);
    return RTNORM;
}

int OrelConvertRealToString(const KtDbHeaderVar *vars, double value, int unit, int precision,
                            wchar_t *buffer, int zeroCode)
{
    return OrelConvertRealToStringInternal(vars, value, unit, precision, buffer, kOrelLinear,
                                           zeroCode);
}

// Area mode makes a foot 144 units in the engineering and architectural forms, and keeps the zeros
// of decimal text whatever the zero code.
int OrelConvertRealToString_Area(const KtDbHeaderVar *vars, double value, int unit, int precision,
                                 wchar_t *buffer, int zeroCode)
{
    return OrelConvertRealToStringInternal(vars, value, unit, precision, buffer, kOrelArea,
                                           zeroCode);
}

OrelString OrelConvertRealToString(const KtDbHeaderVar *vars, double value, int unit, int precision,
                                   int zeroCode)
{
    if (vars == nullptr)
        return OrelString();
    const std::wstring text = orelRealText(*vars, value, unit, precision, kOrelLinear, zeroCode);
    return OrelString(text.c_str());
}

// Uses precision and zeroCode as given, with no lookup in a drawing. A null buffer is accepted and
// the result is true in that case too.
bool ConvertStringWithDimzin(double value, int precision, int mode, int zeroCode, wchar_t *buffer)
{
    if (buffer != nullptr)
        OrelTextCommon::put(orelDimzinText(value, precision, mode, zeroCode), buffer,
                            kOrelRealTextSize);
    return true;
}
