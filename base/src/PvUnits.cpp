// Distances and angles in the drawing's units: the 'q' conversion of the formatter.
#include "PvUnits.h"

#include "PvFormat.h"
#include "PvFormatImp.h"

#include <cmath>
#include <cstring>
#include <cwchar>

using PvFormatImp::WBuf;

// Settings that the formatting functions here share. They are read again on each call, so a block
// set through initOsBaseUnits takes effect with the next value formatted. Nothing here guards the
// reads against a change from another thread.
TavoAppUnitSets g_appUnits = {0, 2, 4, 2, 4, 2, 4, 0, 0, 0.0, false};

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kGradsPerRadian = 63.66197723675813;
// Feet-and-inch texts of larger distances would be unreadable; they go scientific.
constexpr double kLargestFeetInches = 119999000000.0;
constexpr int kNoLimit = 9999;
const wchar_t kDegreeCode[] = L"\\U+00B0";
// Must match the length of kDegreeCode without its NUL: delPrefixSurfixZero uses it to find the
// code at the end of a text and to size its tail buffer.
constexpr int kDegreeCodeLen = 7;

bool isAsciiLetter(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
}

// Brings an angle into [0, 2*pi).
double normalizeAngle(double a)
{
    if (!std::isfinite(a))
        return a;
    // True once the angle is so large that a step of 1 is lost in the double's precision. No
    // meaningful position within a turn is left then, so the angle counts as 0.
    if (a - 1.0 == a)
        return 0.0;
    const double q = a / kTwoPi;
    // trunc keeps the sign, so -pi/2 gives q = -0.25, a remainder of -pi/2 and, after the addition
    // below, 3*pi/2.
    a = (q - std::trunc(q)) * kTwoPi;
    if (a < 0)
        a += kTwoPi;
    // Adding a full turn to a tiny negative remainder can round to exactly 2*pi, which lies
    // outside the half-open range.
    if (a >= kTwoPi)
        a -= kTwoPi;
    if (std::fabs(a) == kTwoPi)
        a = 0.0;
    return a;
}

// Caps the unsigned limit before it becomes an int. A huge value would otherwise turn negative,
// and the callers go on to subtract from the result.
int clampMaxLength(unsigned maxLength)
{
    return maxLength > 100000u ? 100000 : static_cast<int>(maxLength);
}

// Scientific text of a distance: two-digit exponent, and exponents of 100 or more shown as 99.
void appendScientificDistance(WBuf &out, double value, int maxLen, int precision)
{
    // Six characters are reserved for the leading digit, the point, the 'E', the exponent's sign
    // and its two digits. A limit of 10 thus leaves at most 4 decimals.
    int p = maxLen - 6 < precision ? maxLen - 6 : precision;
    if (p < 0)
        p = 0;
    const int start = out.len;
    PvFormatImp::appendScience(out, value, p);
    if (out.over)
        return;
    wchar_t *e = std::wcschr(out.p + start, L'E');
    // Only a three-digit exponent is rewritten: E+005 becomes E+05 and E+120 becomes E+99. Testing
    // e[1] first keeps e + 2 within the terminated text.
    if (!e || !e[1] || std::wcslen(e + 2) != 3)
        return;
    wchar_t *digits = e + 2;
    const int exponent = (digits[0] - L'0') * 100 + (digits[1] - L'0') * 10 + (digits[2] - L'0');
    if (exponent >= 100) {
        digits[0] = L'9';
        digits[1] = L'9';
        digits[2] = 0;
    } else {
        digits[0] = digits[1];
        digits[1] = digits[2];
        digits[2] = 0;
    }
    // The text was shortened in place, so the buffer's length has to be brought back in line with
    // the terminator.
    out.len = static_cast<int>(std::wcslen(out.p));
}

// Applies the zero options 0x04 (leading) and 0x08 (trailing) to the text from `from` to the end
// of the buffer. A negative `from` marks a text that must stay as it is, such as
// degrees-minutes-seconds or a fraction. Texts without a point and scientific texts are left alone
// too.
void suppressZeros(WBuf &out, int from, int options)
{
    if (!(options & 0x0C) || from < 0 || from > out.len)
        return;
    wchar_t *text = out.p + from;
    if (!std::wcschr(text, L'.') || std::wcschr(text, L'E'))
        return;
    delPrefixSurfixZero(options, text);
    out.len = static_cast<int>(std::wcslen(out.p));
}

// Feet and inches (engineering, architectural) and inches with a fraction (fractional).
void doFormatQModeInchUnitInte(int unitCode, double value, int options, WBuf &out, int precision,
                               int &inchStart, int &maxLen)
{
    // Bit 1 of unitMode selects the compact spelling unless option 0x10 overrides it: 1'3-1/2"
    // instead of 1'-3 1/2".
    const bool compact = (g_appUnits.unitMode & 1) && !(options & 0x10);
    const bool markup = (options & 0x80) != 0;
    // The stacking codes make the text much longer than what is displayed. The limit is raised
    // through the reference so that the caller does not fall back to scientific notation because
    // of them.
    if (markup)
        maxLen = kNoLimit;
    const bool fractional = unitCode == 5;
    const bool engineering = unitCode == 3;
    // Architectural precisions beyond 1/2^30 have no meaning and would overflow the numerator.
    const int fracBits = precision > 30 ? 30 : precision;
    // The precision is an exponent here: 4 means sixteenths. convertQTypeToAppType has already
    // raised negative precisions to 0, so the shift count is valid.
    const long long denom = 1LL << fracBits;

    const int base = out.len;
    // The caller sends anything above kLargestFeetInches to scientific notation, which keeps this
    // cast and the one to whole inches within range.
    long long feet = fractional ? 0 : static_cast<long long>(value / 12.0);
    double inches = value - 12.0 * static_cast<double>(feet);
    bool feetWritten = false;
    // The second pass runs only when rounding fills a foot. With sixteenths, 23.99 is 1 foot 11.99
    // inches; the fraction rounds to 16/16, the inches become 12, and the text is rebuilt as
    // 2'-0".
    for (int pass = 0; pass < 2; ++pass) {
        out.truncate(base);
        feetWritten = false;
        // Option 0x01 leaves out zero feet, and fractional units have no feet at all.
        if (!fractional && !((options & 0x01) && feet == 0)) {
            PvFormatImp::appendFormat(out, L"%D'", feet);
            if (!compact)
                out.put(L'-');
            feetWritten = true;
        }
        inchStart = out.len;
        bool wholeOmitted = false;
        if (engineering) {
            PvFormatImp::appendFixed(out, inches, precision, false);
            // Option 0x02 drops the inches after written feet when their text holds nothing but
            // zeros and a point. Testing the text rather than the number also catches values that
            // round to zero.
            if ((options & 0x02) && feetWritten
                && std::wcsspn(out.p + inchStart, L"0.") == std::wcslen(out.p + inchStart))
                out.truncate(inchStart);
        } else {
            long long whole = static_cast<long long>(inches);
            // Rounds to the nearest 1/denom: 3.5 inches in sixteenths gives 0.5 * 16 + 0.5, cut to
            // 8. A numerator that reaches the denominator is carried into the whole inches.
            long long num = static_cast<long long>(
                    (inches - static_cast<double>(whole)) * static_cast<double>(denom) + 0.5);
            if (num >= denom) {
                num = 0;
                ++whole;
            }
            const bool fraction = num != 0;
            // A zero whole is left out before a lone fraction (1/2") and, with option 0x02, after
            // feet without a fraction. It stays in 1'-0 1/2". The flag also guards the foot carry
            // below: a lone 125/128 starts with "12" but is no 12 inches.
            wholeOmitted = whole == 0
                           && ((!feetWritten && fraction)
                               || (feetWritten && !fraction && (options & 0x02)));
            if (!wholeOmitted) {
                PvFormatImp::appendFormat(out, L"%D", whole);
                if (fraction && !markup)
                    out.put(compact ? L'-' : L' ');
            }
            if (fraction) {
                long long d = denom;
                // The denominator is a power of two, so halving while the numerator is even gives
                // lowest terms: 8/16 becomes 1/2.
                while (num % 2 == 0 && d > 1) {
                    num /= 2;
                    d /= 2;
                }
                if (markup) {
                    // Writes the fraction as an inline stack, with its relative height after \H
                    // and its two parts after \S. The braces confine the height change to the
                    // fraction.
                    out.put(L"{\\H");
                    PvFormatImp::appendGeneral(out, g_appUnits.stackHeight, 6, false);
                    out.put(L"x;\\S");
                    PvFormatImp::appendFormat(out, L"%D", num);
                    out.put(g_appUnits.stackDiagonal ? L'#' : L'/');
                    PvFormatImp::appendFormat(out, L"%D;}", d);
                } else {
                    PvFormatImp::appendFormat(out, L"%D/%D", num, d);
                }
            }
        }
        // Rounding reached a whole foot: show it as the next foot, not as 12 inches.
        if (pass == 0 && !fractional && !wholeOmitted
            && std::wcsncmp(out.p + inchStart, L"12", 2) == 0) {
            ++feet;
            // Zero inches cannot round up again, so one extra pass is enough.
            inches = 0.0;
            continue;
        }
        break;
    }
    // Feet without any inch text lose their trailing dash and get no inch mark: 1'- becomes 1'.
    if (feetWritten && out.len == inchStart) {
        if (out.len > base && out.p[out.len - 1] == L'-')
            out.truncate(out.len - 1);
    } else if (!fractional) {
        out.put(L'"');
    }
}

// Writes as many parts as `digits` allows: degrees alone for 0, minutes from 1, seconds from 3,
// and decimals of seconds beyond 4, so 6 gives two decimals. The angle is taken by value because
// getRoundedDegreeAngle overwrites its argument.
void appendDms(WBuf &out, double angle, int maxLen, int precision, bool markup)
{
    int deg = 0;
    int min = 0;
    int digits = 0;
    double sec = 0;
    // A negative limit is raised to 0 first. Cast directly, it would wrap to a huge unsigned
    // number and grant the longest text instead of the shortest.
    getRoundedDegreeAngle(angle, static_cast<unsigned>(maxLen < 0 ? 0 : maxLen), precision, deg,
                          min, sec, digits);
    if (markup)
        PvFormatImp::appendFormat(out, L"%d%s", deg, kDegreeCode);
    else
        PvFormatImp::appendFormat(out, L"%dd", deg);
    if (digits >= 1)
        PvFormatImp::appendFormat(out, L"%d'", min);
    if (digits >= 3)
        PvFormatImp::appendFormat(out, L"%.*f\"", digits - 4 > 0 ? digits - 4 : 0, sec);
}

// Writes an angle; `numStart` receives where a decimal text that zero suppression may touch
// begins, or -1.
void formatQModeAngleUnit(int code, double angle, int &numStart, WBuf &out, int options, int maxLen,
                          int precision)
{
    numStart = -1;
    const bool markup = (options & 0x80) != 0;
    // A bearing needs a position within one turn. The other units keep the size of the angle and
    // show a minus sign, which uses up one character of the limit.
    if (code == 4) {
        angle = normalizeAngle(angle);
    } else if (angle < 0) {
        out.put(L'-');
        --maxLen;
        angle = -angle;
    }
    int digits = maxLen <= 4 ? 0 : (maxLen - 4 < precision ? maxLen - 4 : precision);
    if (digits < 0)
        digits = 0;
    const int start = out.len;
    switch (code) {
    case 0:
        for (int pass = 0; pass < 2; ++pass) {
            out.truncate(start);
            PvFormatImp::appendFixed(out, angle * kDegreesPerRadian, digits, false);
            if (markup)
                out.put(kDegreeCode);
            const wchar_t *t = out.p + start;
            // Rounding can produce a full turn: 359.999 degrees with two decimals reads 360.00.
            // The second pass writes it as 0.00, while a text such as 360.50 is kept.
            if (pass == 0 && std::wcsncmp(t, L"360", 3) == 0) {
                const wchar_t *rest = t + 3;
                while (*rest == L'.' || *rest == L'0')
                    ++rest;
                if (*rest == 0 || std::wcscmp(rest, kDegreeCode) == 0) {
                    angle = 0.0;
                    continue;
                }
            }
            break;
        }
        numStart = start;
        break;
    case 2:
        PvFormatImp::appendFixed(out, angle * kGradsPerRadian, digits, false);
        out.put(L'g');
        numStart = start;
        break;
    case 3:
        PvFormatImp::appendFixed(out, angle, digits, false);
        out.put(L'r');
        numStart = start;
        break;
    case 1:
        appendDms(out, angle, maxLen, precision, markup);
        break;
    case 4: {
        const bool compact = (g_appUnits.unitMode & 1) && !(options & 0x10);
        wchar_t ns = L'N';
        wchar_t ew = L'E';
        double bearing = angle;
        // Turns the copy into the angle away from north or south and picks both letters.
        getAngleOrient(bearing, ns, ew);
        out.put(ns);
        int deg = 0;
        int min = 0;
        int dc = 0;
        double sec = 0;
        double split = bearing;
        // Four characters are set aside for the two letters and the two blanks around the angle.
        const int dmsLen = maxLen - 4;
        // Works on the copy `split`, since the call leaves the minutes in its first argument and
        // `bearing` is still needed for the text.
        getRoundedDegreeAngle(split, static_cast<unsigned>(dmsLen < 0 ? 0 : dmsLen), precision, deg,
                              min, sec, dc);
        // The seconds count only when they would be shown. With fewer than 3 digits the minutes
        // are already rounded and the leftover seconds mean nothing.
        if ((deg == 0 || deg == 90) && min == 0 && (dc < 3 || std::fabs(sec) < 1e-10)) {
            // Due north, south, east or west is named by its letter alone.
            if (deg == 90) {
                out.truncate(start);
                out.put(ew);
            }
            break;
        }
        if (!compact)
            out.put(L' ');
        appendDms(out, bearing, dmsLen, precision, markup);
        if (!compact)
            out.put(L' ');
        out.put(ew);
        break;
    }
    default:
        break;
    }
}

} // namespace

void initOsBaseUnits(TavoAppUnitSets &units)
{
    g_appUnits = units;
}

// Splits an angle in radians into degrees, minutes and seconds, rounded to the part that the
// length limit and the precision let the caller show. On return `angle` holds the minutes with
// their fraction, before any carry, so a caller that needs the angle again must pass a copy.
void getRoundedDegreeAngle(double &angle, unsigned maxLength, int precision, int &degrees,
                           int &minutes, double &seconds, int &digits)
{
    double d = angle * kDegreesPerRadian;
    // Whole turns beyond the int range carry no visible information; keep the casts defined.
    if (!std::isfinite(d))
        d = 0.0;
    else if (std::fabs(d) > 2.0e9)
        d = std::fmod(d, 360.0);
    const int m = clampMaxLength(maxLength);
    // Translates the room into a digit count: below 7 characters only degrees fit, 7 to 9 give 2
    // to 4, 10 and 11 give 4 and 5, and 12 gives 5. The precision can only lower it.
    int dc = m >= 12 ? m - 7 : (m >= 10 ? m - 6 : (m >= 7 ? m - 5 : 0));
    if (precision < dc)
        dc = precision;
    // Adds half of the last part shown, half a degree or half a minute (1/120 degree), so that the
    // casts below round instead of cutting. This works for angles of zero or more, which is what
    // the callers here pass.
    if (dc <= 0)
        d += 0.5;
    else if (dc <= 2)
        d += 1.0 / 120.0;
    degrees = static_cast<int>(d);
    const double rem = (d - degrees) * 60.0;
    minutes = static_cast<int>(rem);
    seconds = (rem - minutes) * 60.0;
    angle = rem;
    // Seconds this close to 60 would print as 60. With 6 digits the tolerance is 0.01, so 59.996
    // is carried instead of appearing as 60.00.
    const double tolerance = dc >= 3 ? std::pow(10.0, 4 - dc) : 0.0;
    // Carries upwards until nothing changes: 359 degrees 59 minutes 59.9999 seconds becomes 360
    // and then 0 degrees.
    for (bool changed = true; changed;) {
        changed = false;
        if (dc >= 3 && std::fabs(seconds - 60.0) < tolerance) {
            seconds = 0.0;
            ++minutes;
            changed = true;
        }
        if (minutes >= 60) {
            minutes -= 60;
            ++degrees;
            changed = true;
        }
        if (degrees == 360) {
            degrees = 0;
            changed = true;
        }
    }
    digits = dc;
}

// Expects an angle in [0, 2*pi), counted counter-clockwise from east, and replaces it by the angle
// from the nearer of north and south. For pi/4 the difference to north is -pi/4, giving N 45 E.
// Angle 0 gives N 90 E, which the formatter shortens to E.
void getAngleOrient(double &angle, wchar_t &northSouth, wchar_t &eastWest)
{
    double b;
    if (angle < kPi) {
        northSouth = L'N';
        b = angle - kPi / 2;
        eastWest = b >= 0 ? L'W' : L'E';
    } else {
        northSouth = L'S';
        b = angle - 3 * kPi / 2;
        eastWest = b >= 0 ? L'E' : L'W';
    }
    angle = std::fabs(b);
}

// Removes zeros in place, trailing ones (0x08) before leading ones (0x04). The order matters for
// 0.000: it first becomes 0, which has no point left and stays. The other way round, nothing would
// remain.
void delPrefixSurfixZero(int options, wchar_t *text)
{
    if (!text)
        return;
    if (options & 0x08) {
        size_t n = std::wcslen(text);
        wchar_t tail[kDegreeCodeLen + 1] = {};
        size_t tailLen = 0;
        // A unit at the end is set aside so that the zeros before it can be reached: 12.500g
        // becomes 12.5g. Ten characters are the 7 of the degree code plus the shortest decimal,
        // such as 0.5.
        if (n >= 10 && std::wcscmp(text + n - kDegreeCodeLen, kDegreeCode) == 0)
            tailLen = kDegreeCodeLen;
        else if (n > 0 && (isAsciiLetter(text[n - 1]) || text[n - 1] == L'"'))
            tailLen = 1;
        std::wmemcpy(tail, text + n - tailLen, tailLen);
        n -= tailLen;
        text[n] = 0;
        // Without a point the zeros belong to the integer, so 100 keeps them.
        if (std::wcschr(text, L'.')) {
            while (n > 0 && text[n - 1] == L'0')
                --n;
            if (n > 0 && text[n - 1] == L'.')
                --n;
        }
        // The extra character copied is the terminator, which the zero-filled tail buffer
        // supplies.
        std::wmemcpy(text + n, tail, tailLen + 1);
    }
    if (options & 0x04) {
        // A leading zero may follow a minus sign: -0.5 becomes -.5.
        wchar_t *t = text[0] == L'-' ? text + 1 : text;
        if (t[0] == L'0' && t[1] == L'.')
            std::wmemmove(t, t + 1, std::wcslen(t + 1) + 1);
    }
}

// Chooses unit and precision from the shared settings. Option 0x40 asks for the alternate units as
// plain decimals, and 0x20 for the alternate units as they are. Type 1 uses the alternate settings
// as well.
void FormatUtil::convertQTypeToAppType(int &precision, int &unitCode, int type, int options)
{
    const TavoAppUnitSets &u = g_appUnits;
    if (type == 0 && (options & 0x40)) {
        unitCode = u.altUnits;
        precision = u.altPrecision;
        // A fraction precision is a power of two and needs fewer decimals: 4, meaning sixteenths,
        // becomes (4 + 2) / 3 = 2.
        if (u.altUnits == 4)
            precision = (u.altPrecision + 2) / 3;
        if (unitCode == 3 || unitCode == 4)
            unitCode = 2;
    } else if (type == 0 && !(options & 0x20)) {
        unitCode = u.lunits;
        precision = u.luprec;
    } else if ((type == 2 || type == 3) && !(options & 0x20)) {
        unitCode = u.aunits;
        precision = u.auprec;
    } else {
        unitCode = u.altUnits;
        precision = u.altPrecision;
    }
    // The formatters use the precision as a shift count and as a number of decimals, so it must
    // not be negative.
    if (precision < 0)
        precision = 0;
}

// Writes one value and returns the text's length, 0 for an unknown type, or -1 when the buffer is
// unusable or too small. The low byte of `mode` is the type and the next byte the options: 0x0802
// is an angle of type 2 without trailing zeros.
int FormatUtil::formatQModeDouble(wchar_t *output, int size, double value, int mode,
                                  unsigned maxLength)
{
    if (!output || size <= 0)
        return -1;
    WBuf out(output, size);
    const int type = mode & 0xFF;
    const int options = (mode >> 8) & 0xFF;
    if (type >= 4)
        return 0;
    int maxLen = clampMaxLength(maxLength);
    // Distances get their sign here, so the unit code below sees only values of zero or more.
    // Angles handle their own sign.
    if (type != 2 && type != 3 && value < 0) {
        out.put(L'-');
        --maxLen;
        value = -value;
    }
    int precision = 0;
    int unitCode = 0;
    convertQTypeToAppType(precision, unitCode, type, options);

    if (!std::isfinite(value)) {
        // No unit can show an infinity or NaN; the engine's spelling stands for all of them.
        PvFormatImp::appendFixed(out, value, 0, false);
    } else if (type == 2 || type == 3) {
        double angle = value;
        if (type == 2) {
            // Type 2 is a direction, measured from the base angle in the configured sense and
            // brought into one turn. Type 3 keeps its value, and since a bearing makes no sense
            // for it, that unit falls back to degrees, minutes and seconds.
            angle = g_appUnits.angdir ? g_appUnits.angbase - value : value - g_appUnits.angbase;
            angle = normalizeAngle(angle);
        } else if (unitCode == 4) {
            unitCode = 1;
        }
        int numStart = -1;
        formatQModeAngleUnit(unitCode, angle, numStart, out, options, maxLen, precision);
        suppressZeros(out, numStart, options);
    } else {
        const int numStart = out.len;
        int zeroFrom = -1;
        if (unitCode >= 3 && value > kLargestFeetInches)
            unitCode = 1;
        if (unitCode >= 3) {
            int inchStart = numStart;
            doFormatQModeInchUnitInte(unitCode, value, options, out, precision, inchStart, maxLen);
            // Only engineering inches are decimal. Fractions must not reach the zero suppression.
            if (unitCode == 3)
                zeroFrom = inchStart;
        } else if (unitCode == 2) {
            PvFormatImp::appendFixed(out, value, precision, false);
            zeroFrom = numStart;
        }
        // A text over the limit is discarded and written again in scientific form. The overflow
        // mark is cleared because the shorter text may still fit the buffer.
        if (unitCode >= 2 && out.len - numStart > maxLen) {
            out.truncate(numStart);
            out.over = false;
            unitCode = 1;
            zeroFrom = -1;
        }
        if (unitCode == 1)
            appendScientificDistance(out, value, maxLen, precision);
        suppressZeros(out, zeroFrom, options);
    }
    if (out.over) {
        output[0] = 0;
        return -1;
    }
    return out.len;
}

// Handles one q directive, with `format` on the character before the mode. On success `format` is
// left on the last character used, `start` and `length` describe the text in `work`, and `numeric`
// is set. Returns false when an argument source is missing or the value does not fit.
bool formatQModeDoubleUtil(const wchar_t *&format, bool numbered, FormatParameters *table,
                           va_list *args, bool &numeric, unsigned &length, int argIndex,
                           wchar_t *work, int workSize, unsigned maxLength, wchar_t *&start)
{
    numeric = false;
    length = 0;
    start = work;
    if (!format || !work || workSize <= 0)
        return false;
    work[0] = 0;
    const wchar_t *q = format;
    int mode = 0;
    if (q[1] >= L'0' && q[1] <= L'9') {
        mode = q[1] - L'0';
        format = q + 1;
    } else if (q[1] == L'*') {
        if (numbered) {
            const wchar_t *p = q + 2;
            int n = 0;
            // The bound stops the accumulation early, so a long run of digits cannot overflow n.
            while (*p >= L'0' && *p <= L'9' && n < kMaxFormatArgs + 1)
                n = n * 10 + (*p++ - L'0');
            if (!table || n < 1)
                return false;
            mode = static_cast<int>(static_cast<std::uint32_t>(table[n - 1].value));
            // The closing '$' is optional. Either way `format` ends on the last character that
            // belongs to the directive.
            format = *p == L'$' ? p : p - 1;
        } else {
            if (!args)
                return false;
            // The mode comes before the value in the argument list. Reading them in the other
            // order would misread both.
            mode = va_arg(*args, int);
            format = q + 1;
        }
    } else {
        // Not a q directive after all: nothing is written and no argument is taken.
        return true;
    }
    double value = 0;
    if (numbered) {
        if (!table || argIndex < 0)
            return false;
        // The slot holds the bits of the double, so they are copied, not converted as a number.
        std::memcpy(&value, &table[argIndex].value, sizeof value);
    } else {
        if (!args)
            return false;
        value = va_arg(*args, double);
    }
    const int n = FormatUtil::formatQModeDouble(work, workSize, value, mode, maxLength);
    if (n < 0)
        return false;
    // A value that rounds to zero must not show a sign: -0.00 is returned from its second
    // character on. The search stops at the exponent, whose digits say nothing about the mantissa.
    if (work[0] == L'-') {
        bool significant = false;
        for (const wchar_t *p = work + 1; *p && *p != L'E' && *p != L'e'; ++p) {
            if (*p >= L'1' && *p <= L'9') {
                significant = true;
                break;
            }
        }
        if (!significant)
            start = work + 1;
    }
    length = static_cast<unsigned>(std::wcslen(start));
    numeric = true;
    return true;
}
