// Distance, angle and colour text on plain wide buffers.
#include "PvDbUnitsText.h"

#include "PvHeap.h"
#include "PvRealText.h"
#include "PvUnits.h"

#include <cmath>
#include <cstdint>
#include <cwchar>

namespace PvDbUnitsText {

namespace {

constexpr double kUnitsTextPi = 3.14159265358979323846;
constexpr double kUnitsTextTwoPi = 2.0 * kUnitsTextPi;
// 2^30: finer fractions would leave the integer range of the numerators.
constexpr int kUnitsTextMaxFractionBits = 30;

// Copies the text into a string because pvDToStr hands over a buffer that must go back through
// _pvFree. A null buffer gives empty text, which the callers have to accept.
std::wstring unitsTextFromDouble(double value, char letter, int precision)
{
    std::wstring text;
    if (wchar_t *raw = pvDToStr(value, letter, precision, 0)) {
        text = raw;
        _pvFree(raw);
    }
    return text;
}

// Whole numbers well inside the exact range of a double, written without a fraction.
std::wstring unitsTextWhole(double whole)
{
    return unitsTextFromDouble(whole, 'f', 0);
}

// The decimal text of a non-negative number with the zero flags and separators.
std::wstring unitsTextDecimal(double v, int precision, int zeroFlags, wchar_t decimalSep,
                              wchar_t thousandsSep)
{
    std::wstring text = unitsTextFromDouble(v, 'f', precision);
    // Bit 8 is passed on only when the text has decimals and bit 4 only when v is below 1. At
    // precision 0 the value 100 is therefore not sent to the zero edit at all, and its own zeros
    // stay.
    int options = 0;
    if (precision >= 1)
        options |= zeroFlags & 8;
    if (v < 1)
        options |= zeroFlags & 4;
    if (options && !text.empty()) {
        text.push_back(L'\0'); // room for the in-place edit's terminator
        delPrefixSurfixZero(options, &text[0]);
        // Cuts the string at the terminator the edit left, which also removes the extra character
        // pushed above. Without this the result would carry embedded null characters into later
        // concatenations.
        text.resize(std::wcslen(text.c_str()));
    }
    // The position of the point is taken before the separator is replaced, because the grouping
    // below still needs to know where the whole part ends.
    const size_t point = text.find(L'.');
    if (decimalSep && decimalSep != L'.' && point != std::wstring::npos)
        text[point] = decimalSep;
    if (thousandsSep) {
        // Grouping runs from the point to the left, so an insertion never shifts the digits still
        // to be handled. For 1234567.5 the separator goes in at index 4 and then at index 1,
        // giving 1,234,567.5. Leading characters that are not digits are skipped, and the test
        // against begin + 3 keeps 123 from getting a separator in front.
        size_t end = point == std::wstring::npos ? text.size() : point;
        size_t begin = 0;
        while (begin < end && (text[begin] < L'0' || text[begin] > L'9'))
            ++begin;
        for (size_t pos = end; pos > begin + 3; pos -= 3)
            text.insert(pos - 3, 1, thousandsSep);
    }
    return text;
}

std::wstring unitsTextScientific(double x, int precision)
{
    // The third character from the end tells the exponent width: "1.5E+004" has a 0 there and
    // becomes "1.5E+04", while "1.5E+04" has the sign there and "1.5E+123" a 1, so both stay as
    // they are.
    std::wstring text = unitsTextFromDouble(x, 'E', precision);
    // Two exponent digits where two suffice.
    if (text.size() >= 3 && text[text.size() - 3] == L'0')
        text.erase(text.size() - 3, 1);
    return text;
}

// Algorithm of the fraction text: whole part, reduced fraction, optional inch mark.
void unitsTextFraction(std::wstring &out, double y, int bits, bool showZero, bool feetWritten,
                       int unitMode, bool inchMark)
{
    const double d = std::ldexp(1.0, bits);
    // Rounding to the nearest 1/d comes before the split into whole and fraction. With 4 bits 5.99
    // becomes 96/16, which is 6, and so can never show up as 5 16/16.
    y = std::floor(y * d + 0.5) / d;
    const double whole = std::floor(y);
    auto numerator = static_cast<std::int64_t>((y - whole) * d);
    auto denominator = static_cast<std::int64_t>(d);
    // The denominator is a power of two, so halving while the numerator is even reduces the
    // fraction fully: 5.25 with 4 bits starts as 4/16 and ends as 1/4.
    while (numerator != 0 && numerator % 2 == 0) {
        numerator /= 2;
        denominator /= 2;
    }
    if (whole == 0 && numerator == 0 && !showZero)
        return;
    // The dash changes place with unitMode: mode 0 writes 5'-6 1/2" and the other modes 5'6-1/2",
    // which keeps the text free of spaces.
    if (unitMode == 0 && feetWritten)
        out += L'-';
    out += unitsTextWhole(whole);
    if (numerator != 0) {
        out += unitMode != 0 ? L'-' : L' ';
        out += std::to_wstring(numerator);
        out += L'/';
        out += std::to_wstring(denominator);
    }
    if (inchMark)
        out += L'"';
}

// Feet and inches of the engineering and architectural formats.
void unitsTextFeetInches(std::wstring &out, double x, int precision, int zeroFlags, int unitMode,
                         wchar_t decimalSep, wchar_t thousandsSep, bool architectural)
{
    const int bits = precision < kUnitsTextMaxFractionBits ? precision : kUnitsTextMaxFractionBits;
    const double d = std::ldexp(1.0, bits);
    // Rounds before feet are split off, so that inches cannot round up to 12 afterwards. An
    // architectural 11.999 at precision 2 becomes 48/4, which is 12, and is written as one foot
    // and no inches.
    x = std::floor(x * d + 0.5) / d;
    const double feet = std::floor(x / 12.0);
    bool feetWritten = false;
    bool inchesAlways = true;
    // Bit 1 hides zero feet. Bit 2 hides zero inches, but only once feet have been written, so an
    // architectural length of 0 still gives 0" and never an empty text.
    if (!((zeroFlags & 1) && feet == 0)) {
        out += unitsTextWhole(feet);
        out += L'\'';
        feetWritten = true;
        if (architectural)
            inchesAlways = !(zeroFlags & 2);
    }
    const double inches = x - 12.0 * feet;
    if (!architectural) {
        const std::wstring text =
                unitsTextDecimal(inches, precision, zeroFlags, decimalSep, thousandsSep);
        out += text;
        // The zero edit may leave nothing of the inches, and then the inch mark is left out as
        // well.
        if (!text.empty())
            out += L'"';
        return;
    }
    unitsTextFraction(out, inches, bits, inchesAlways, feetWritten, unitMode, true);
}

// Steps per degree of the degrees/minutes/seconds forms.
std::int64_t unitsTextDmsSteps(int precision)
{
    // The step is the smallest unit shown: a minute is 1/60 degree and a second 1/3600. From 5 to
    // 8 each precision adds one decimal of a second, so 36000 stands for tenths of a second.
    switch (precision) {
    case 1:
    case 2:
        return 60;
    case 3:
    case 4:
        return 3600;
    case 5:
        return 36000;
    case 6:
        return 360000;
    case 7:
        return 3600000;
    case 8:
        return 36000000;
    default:
        return 1;
    }
}

// Degrees, minutes and seconds of an angle in degrees (0 to 360). The split is made on the
// whole number of steps, so a third of a degree reads 20', never 19'60".
std::wstring unitsTextDms(double degrees, int precision)
{
    // For 12.5125 degrees at precision 5 the count is 450450 steps of 1/36000 degree. That gives
    // 12 degrees and a rest of 18450; at 600 steps a minute this is 30 minutes and 450 steps, or
    // 45 seconds, written as 12d30'45.0".
    const std::int64_t steps = unitsTextDmsSteps(precision);
    const auto count = static_cast<std::int64_t>(std::floor(degrees * steps + 0.5));
    const std::int64_t d = count / steps;
    const std::int64_t rest = count % steps;
    std::int64_t m = 0;
    double s = 0;
    if (steps >= 60) {
        const std::int64_t perMinute = steps / 60;
        m = rest / perMinute;
        s = static_cast<double>(rest % perMinute) * 60.0 / static_cast<double>(perMinute);
    }
    std::wstring out = std::to_wstring(d) + L'd';
    if (precision == 0)
        return out;
    out += std::to_wstring(m);
    out += L'\'';
    if (precision <= 2)
        return out;
    // Precision 4 shows whole seconds and each higher one adds a decimal. Precision 3 also shows
    // whole seconds and is singled out because the subtraction would give -1.
    out += unitsTextFromDouble(s, 'f', precision == 3 ? 0 : precision - 4);
    out += L'"';
    return out;
}

// Writes a bearing measured from north or south towards east or west, for an angle counted from
// east. 30 degrees lies 60 before the north axis and reads N60dE; 200 lies 70 before the south
// axis at 270 and reads S70dW. The four axis directions are written as a single letter.
std::wstring unitsTextSurveyor(double degrees, int precision, int unitMode)
{
    const auto steps = static_cast<double>(unitsTextDmsSteps(precision));
    // Rounding to the printed step first, and then comparing within half a step, makes an angle
    // that would print as a zero bearing take the single-letter form.
    const double h = std::floor(degrees * steps + 0.5) / steps;
    const double t = 0.5 / steps;
    if (std::fabs(h - 180) <= t)
        return L"W";
    // 360 has to be accepted as east too: formatAngle adds a full turn to negative angles, and a
    // tiny negative one rounds up to exactly 1 turn there.
    if (std::fabs(h) <= t || std::fabs(h - 360) <= t)
        return L"E";
    const bool north = h < 180;
    const double axis = north ? 90 : 270;
    std::wstring out(1, north ? L'N' : L'S');
    if (std::fabs(h - axis) <= t)
        return out;
    const bool before = h < axis;
    const double bearing = before ? axis - h : h - axis;
    // Towards east before north's axis and after south's, towards west otherwise.
    const wchar_t letter = (before == north) ? L'E' : L'W';
    if (unitMode != 0)
        out += L' ';
    out += unitsTextDms(bearing, precision);
    if (unitMode != 0)
        out += L' ';
    out += letter;
    return out;
}

// ---- reading

bool unitsTextIsDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

// A number: digits, an optional "." with digits and an optional exponent (the exponent only
// when digits follow it). No digits at all read 0. `pos` moves past what was read.
double unitsTextReadNumber(const wchar_t *text, size_t &pos, bool *sawDigits = nullptr)
{
    const size_t start = pos;
    bool digits = false;
    while (unitsTextIsDigit(text[pos])) {
        ++pos;
        digits = true;
    }
    if (text[pos] == L'.') {
        ++pos;
        while (unitsTextIsDigit(text[pos])) {
            ++pos;
            digits = true;
        }
    }
    if (digits && (text[pos] == L'e' || text[pos] == L'E')) {
        // Looks ahead with its own index so that an e without digits stays unread. This is what
        // keeps the closing E of "N45E" available as a direction letter.
        size_t p = pos + 1;
        if (text[p] == L'+' || text[p] == L'-')
            ++p;
        if (unitsTextIsDigit(text[p])) {
            while (unitsTextIsDigit(text[p]))
                ++p;
            pos = p;
        }
    }
    if (sawDigits)
        *sawDigits = digits;
    if (!digits)
        return 0.0;
    // Only the accepted characters are copied out, so pvStrToD cannot read on into the text that
    // follows.
    const std::wstring number(text + start, pos - start);
    return pvStrToD(number.c_str(), nullptr);
}

// An angle in degrees: D[d][M'][S"]. A minutes-and-seconds form without its closing mark
// reads as 3 and sets `malformed`.
double unitsTextReadDegrees(const wchar_t *text, size_t &pos, bool &malformed)
{
    const double d = unitsTextReadNumber(text, pos);
    if (text[pos] == L'd' || text[pos] == L'D')
        ++pos;
    // Reads ahead on a copy of the position and commits it only when a minute or second mark
    // confirms the number. For 12d30'45" the sum is 12 + 30/60 + 45/3600 = 12.5125, and 10d30"
    // counts the 30 as seconds.
    size_t p = pos;
    const double first = unitsTextReadNumber(text, p);
    if (text[p] == L'"') {
        pos = p + 1;
        return d + first / 3600.0;
    }
    if (text[p] != L'\'')
        return d; // nothing of minutes or seconds follows: leave the rest unread
    ++p;
    bool secondsDigits = false;
    size_t q = p;
    const double seconds = unitsTextReadNumber(text, q, &secondsDigits);
    if (text[q] == L'"') {
        pos = q + 1;
        return d + first / 60.0 + seconds / 3600.0;
    }
    if (secondsDigits || q != p) {
        pos = q;
        malformed = true;
        return 3.0;
    }
    pos = p;
    return d + first / 60.0;
}

bool unitsTextIsLetter(wchar_t c, wchar_t upper)
{
    return c == upper || c == upper - L'A' + L'a';
}

} // namespace

// Writes the sign first and then formats the magnitude in the form that lunits selects: 1
// scientific, 3 feet with decimal inches, 4 feet with fractional inches, 5 a plain fraction, and
// decimal for other values. The sign comes from the unrounded value. Negative precision counts as
// 0.
std::wstring formatLength(double value, int lunits, int precision, int zeroFlags, int unitMode,
                          wchar_t decimalSep, wchar_t thousandsSep)
{
    if (precision < 0)
        precision = 0;
    std::wstring out;
    if (value < 0)
        out += L'-';
    const double x = std::fabs(value); // also turns -0.0 into 0
    // Non-finite values have no feet, inches or fractions: they take the scientific form.
    const bool finite = std::isfinite(x);
    switch (lunits) {
    case 1:
        out += unitsTextScientific(x, precision);
        break;
    case 3:
        // 12 times 2^31 is 25769803776, so up to this limit the feet stay within 2147483647.
        // Larger lengths switch to the scientific form.
        if (!finite || x > 25769803775.0)
            out += unitsTextScientific(x, precision);
        else
            unitsTextFeetInches(out, x, precision, zeroFlags, unitMode, decimalSep, thousandsSep,
                                false);
        break;
    case 4:
        // The limit is one fraction step below 12 times 2^31 inches, so that rounding to that step
        // cannot carry the feet over it.
        if (!finite || x > 25769803776.0 - std::ldexp(1.0, -precision))
            out += unitsTextScientific(x, precision);
        else
            unitsTextFeetInches(out, x, precision, zeroFlags, unitMode, decimalSep, thousandsSep,
                                true);
        break;
    case 5:
        if (!finite || x > 2147483647.0)
            out += unitsTextScientific(x, precision);
        else
            unitsTextFraction(out, x,
                              precision < kUnitsTextMaxFractionBits ? precision
                                                                    : kUnitsTextMaxFractionBits,
                              true, false, unitMode, false);
        break;
    default:
        if (x > 9999999999999998.0)
            out += unitsTextScientific(x, precision);
        else
            out += unitsTextDecimal(x, precision, zeroFlags, decimalSep, thousandsSep);
        break;
    }
    return out;
}

// Reduces the angle to a fraction of one turn and scales it to the unit that aunits selects. Minus
// a quarter turn becomes "-90" in decimal degrees at precision 0, but S in form 4, since bearings
// have no sign and a full turn is added instead. Angles get no thousands separator.
std::wstring formatAngle(double radians, int aunits, int precision, int zeroFlags, int unitMode,
                         wchar_t decimalSep)
{
    if (precision < 0)
        precision = 0;
    if (!std::isfinite(radians))
        return unitsTextFromDouble(radians, 'f', precision);
    double turns = radians / kUnitsTextTwoPi;
    double f = turns - std::trunc(turns);
    std::wstring out;
    if (f < 0) {
        if (aunits == 4) {
            f += 1.0;
        } else {
            out += L'-';
            f = -f;
        }
    }
    switch (aunits) {
    case 0:
        out += unitsTextDecimal(f * 360.0, precision, zeroFlags, decimalSep, 0);
        break;
    case 1:
        out += unitsTextDms(f * 360.0, precision);
        break;
    case 2:
        out += unitsTextDecimal(f * 400.0, precision, zeroFlags, decimalSep, 0);
        out += L'g';
        break;
    case 4:
        out += unitsTextSurveyor(f * 360.0, precision, unitMode);
        break;
    case 3:
        out += unitsTextDecimal(f * kUnitsTextTwoPi, precision, zeroFlags, decimalSep, 0);
        out += L'r';
        break;
    default:
        out += unitsTextDecimal(f * kUnitsTextTwoPi, precision, zeroFlags, decimalSep, 0);
        break;
    }
    return out;
}

// Reads what formatLength writes in its decimal, scientific, feet and fraction forms. The status
// starts as invalid, so each early return reports failure together with the value 3.0, and only
// text consumed to its end reaches eOk.
double readLength(const wchar_t *text, Tavo::ErrorStatus &status)
{
    status = Tavo::eInvalidInput;
    if (!text)
        return 3.0;
    size_t pos = 0;
    while (text[pos] == L' ')
        ++pos;
    const bool negative = text[pos] == L'-';
    if (text[pos] == L'-' || text[pos] == L'+')
        ++pos;
    double a = unitsTextReadNumber(text, pos);
    double b = 0;
    if (text[pos] != 0) {
        if (text[pos] == L'\'') {
            // From here a holds feet turned into inches. For 5'6-1/2" a is 60, the 6 moves into
            // whole when the dash is met, and 1/2 is added to it, so the sum is 66.5. The form
            // 5'-6 1/2" takes the same path.
            a *= 12.0;
            ++pos;
        }
        if (text[pos] == L' ' || text[pos] == L'-')
            ++pos;
        b = unitsTextReadNumber(text, pos);
        double whole = 0;
        if (text[pos] == L' ' || text[pos] == L'-') {
            ++pos;
            whole = b;
            b = unitsTextReadNumber(text, pos);
        }
        if (text[pos] == L'/') {
            ++pos;
            const size_t start = pos;
            while (unitsTextIsDigit(text[pos]))
                ++pos;
            const std::wstring digits(text + start, pos - start);
            const double c = digits.empty() ? 0.0 : pvStrToD(digits.c_str(), nullptr);
            // A missing denominator was read as 0 and is turned away here, before the division;
            // the negated comparison rejects NaN as well.
            if (!(c > 1e-10))
                return 3.0;
            b = b / c + whole;
        }
        if (text[pos] == L'"')
            ++pos;
        if (text[pos] != 0)
            return 3.0;
    }
    status = Tavo::eOk;
    const double result = a + b;
    // The sign belongs to the whole length, so -5'6" is -66 and not -60 + 6.
    return negative ? -result : result;
}

double readAngle(const wchar_t *text, Tavo::ErrorStatus &status)
{
    status = Tavo::eInvalidInput;
    if (!text)
        return 3.0;
    size_t pos = 0;
    bool negate = false;
    while (text[pos] == L' ' || text[pos] == L'+' || text[pos] == L'-') {
        // Every minus in the leading run flips the sign, so "--45" is positive.
        if (text[pos] == L'-')
            negate = !negate;
        ++pos;
    }
    bool malformed = false;
    double value = 0;
    const wchar_t c = text[pos];
    if (unitsTextIsLetter(c, L'E') || unitsTextIsLetter(c, L'W')) {
        if (text[pos + 1] != 0)
            return 3.0;
        value = unitsTextIsLetter(c, L'E') ? 0.0 : 180.0;
        ++pos;
    } else if ((unitsTextIsLetter(c, L'N') || unitsTextIsLetter(c, L'S')) && text[pos + 1] == 0) {
        // Due north and south, as the formatter writes them.
        value = unitsTextIsLetter(c, L'N') ? 90.0 : 270.0;
        ++pos;
    } else if (unitsTextIsLetter(c, L'N') || unitsTextIsLetter(c, L'S')) {
        ++pos;
        if (text[pos] == L' ')
            ++pos;
        const double a = unitsTextReadDegrees(text, pos, malformed);
        if (text[pos] == L' ')
            ++pos;
        const bool east = unitsTextIsLetter(text[pos], L'E');
        if (!east && !unitsTextIsLetter(text[pos], L'W'))
            return 3.0;
        ++pos;
        // Mirrors the bearing writer: N60dE gives 90 - 60 = 30 and S70dW gives 270 - 70 = 200
        // degrees.
        if (unitsTextIsLetter(c, L'N'))
            value = east ? 90.0 - a : 90.0 + a;
        else
            value = east ? 270.0 + a : 270.0 - a;
    } else {
        value = unitsTextReadDegrees(text, pos, malformed);
    }
    if (text[pos] == L' ')
        ++pos;
    double radians = value;
    // No suffix or a D means degrees and a G means 200 to the half turn. With other characters the
    // number is taken as radians already.
    if (text[pos] == 0 || unitsTextIsLetter(text[pos], L'D'))
        radians = value * kUnitsTextPi / 180.0;
    else if (unitsTextIsLetter(text[pos], L'G'))
        radians = value * kUnitsTextPi / 200.0;
    const double turns = radians / kUnitsTextTwoPi;
    radians = std::isfinite(turns) ? (turns - std::trunc(turns)) * kUnitsTextTwoPi : radians;
    // A negative angle comes back as its positive counterpart: -90 degrees reads as three quarters
    // of a turn.
    if (negate)
        radians = kUnitsTextTwoPi - radians;
    status = malformed ? Tavo::eInvalidInput : Tavo::eOk;
    return radians;
}

namespace {

// Folds only ASCII letters of the text, so the second argument has to be in upper case. The
// closing length test keeps "REDDISH" from matching RED.
bool unitsTextEqualsNoCase(const std::wstring &text, const wchar_t *upper)
{
    size_t i = 0;
    for (; upper[i]; ++i) {
        if (i >= text.size())
            return false;
        wchar_t c = text[i];
        if (c >= L'a' && c <= L'z')
            c = c - L'a' + L'A';
        if (c != upper[i])
            return false;
    }
    return i == text.size();
}

// An optional sign and decimal digits, the sign ignored; false for anything else or past
// 32 bits.
bool unitsTextReadInteger(const std::wstring &text, size_t begin, size_t end, long long &value)
{
    if (begin < end && (text[begin] == L'+' || text[begin] == L'-'))
        ++begin;
    if (begin == end)
        return false;
    value = 0;
    for (size_t i = begin; i < end; ++i) {
        if (!unitsTextIsDigit(text[i]))
            return false;
        value = value * 10 + (text[i] - L'0');
        // Checked after every digit, so the value stops growing long before it could overflow the
        // long long, however many digits follow.
        if (value > 0x7FFFFFFF)
            return false;
    }
    return true;
}

// True for a leading signed integer directly followed by a comma.
bool unitsTextStartsWithIntegerComma(const std::wstring &text)
{
    size_t i = 0;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-'))
        ++i;
    const size_t digits = i;
    while (i < text.size() && unitsTextIsDigit(text[i]))
        ++i;
    return i > digits && i < text.size() && text[i] == L',';
}

} // namespace

// Fills a local result and assigns it only at the end, so color keeps its old content on every
// error. Names are compared without regard to case, while the prefix RGB: must be in upper case.
Tavo::ErrorStatus readColor(const wchar_t *text, ColorText &color)
{
    std::wstring t = text ? text : L"";
    if (!t.empty() && t.front() == L'"')
        t.erase(0, 1);
    if (!t.empty() && t.back() == L'"')
        t.pop_back();
    ColorText result;
    if (unitsTextEqualsNoCase(t, L"BYLAYER")) {
        result.kind = ColorText::kByLayer;
    } else if (unitsTextEqualsNoCase(t, L"BYBLOCK")) {
        result.kind = ColorText::kByBlock;
    } else if (t.compare(0, 4, L"RGB:") == 0 || unitsTextStartsWithIntegerComma(t)) {
        if (t.compare(0, 4, L"RGB:") == 0)
            t.erase(0, 4);
        long long parts[3] = {};
        size_t begin = 0;
        for (int i = 0; i < 3; ++i) {
            size_t end = t.find(L',', begin);
            // A comma must follow the first and second component and none may follow the third:
            // "1,2" fails at the second and "1,2,3,4" at the third.
            if ((i < 2) != (end != std::wstring::npos))
                return Tavo::eInvalidInput; // fewer or more than three components
            if (end == std::wstring::npos)
                end = t.size();
            if (!unitsTextReadInteger(t, begin, end, parts[i]))
                return Tavo::eInvalidInput;
            begin = end + 1;
        }
        result.kind = ColorText::kByColor;
        result.red = static_cast<unsigned char>(parts[0] & 0xFF);
        result.green = static_cast<unsigned char>(parts[1] & 0xFF);
        result.blue = static_cast<unsigned char>(parts[2] & 0xFF);
    } else {
        static const wchar_t *const names[] = {L"RED",  L"YELLOW",  L"GREEN", L"CYAN",
                                               L"BLUE", L"MAGENTA", L"WHITE"};
        result.kind = ColorText::kByACI;
        bool named = false;
        for (int i = 0; i < 7 && !named; ++i) {
            if (unitsTextEqualsNoCase(t, names[i])) {
                // The order of the names is the numbering: RED is 1, YELLOW 2 and so on to WHITE,
                // which is 7. Reordering the table changes the stored colours.
                result.index = i + 1;
                named = true;
            }
        }
        if (!named) {
            const size_t comma = t.find(L',');
            long long index = 0;
            if (!unitsTextReadInteger(t, 0, comma == std::wstring::npos ? t.size() : comma, index))
                return Tavo::eInvalidInput;
            result.index = static_cast<int>(index);
            // An index above 32767 is still returned with eOk; the caller has to look at
            // indexFits.
            result.indexFits = index <= 0x7FFF;
        }
    }
    color = result;
    return Tavo::eOk;
}

} // namespace PvDbUnitsText
