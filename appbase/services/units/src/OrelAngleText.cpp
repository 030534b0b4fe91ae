/*
 * Turns angles in radians into text and text back into radians, as decimal degrees,
 * degrees/minutes/seconds, grads, radians or bearings. Writing goes through
 * OrelConvertAngleToString: it settles unit and precision from the drawing's variables, applies
 * base angle and direction, then hands the angle to the formatter for the unit. Reading goes
 * through OrelConvertAngleToFloat, which picks the form from the letters and marks in the text,
 * falls back on the unit for a bare number, and applies base and direction last. Bearings reuse
 * the degrees/minutes/seconds routines for their middle part in both directions. No state is kept
 * here; the degree sign depends on a system variable read at each call.
 */
#include "OrelAngleText.h"

#include "KtDbHeaderVar.h"
#include "TavoRtCodes.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <string>

#include "IOrelSysvarManager.h"
#include "OrelInterfaceGetters.h"
#include "OrelRealText.h"
#include "OrelTextCommon.h"

namespace {

// angleTextBearing compares angles with the quarter turns by ==, so these must stay the exact
// doubles nearest to the multiples of pi.
const double kAngleTextPi = 3.141592653589793;
const double kAngleTextHalfPi = 1.5707963267948966;
const double kAngleTextThreeHalfPi = 4.71238898038469;
const double kAngleTextTwoPi = 6.283185307179586;
const double kAngleTextDegrees = 57.29577951308232; // degrees per radian
const wchar_t kAngleTextSecondsMark = L'"';
// A bearing amount a hair above a quarter turn is still the quarter turn typed as 90d.
const double kAngleTextQuarterTolerance = 1e-12;

bool angleTextDigit(wchar_t ch)
{
    return ch >= L'0' && ch <= L'9';
}

// A 16-bit variable by name through the interface layer's system-variable service; false when
// the registry or the service is missing or the read fails.
bool angleTextReadShort(const wchar_t *name, int &value)
{
    // value is meaningful only when this answers true; callers preset a default and test the
    // result first.
    IOrelSysvarManager *sysvars = getSysvarManager();
    return sysvars != nullptr && sysvars->getVar(name, value, nullptr) == RTNORM;
}

// The degrees/minutes/seconds text of a non-negative angle; empty for a negative precision.
std::wstring angleTextDms(double angle, int precision)
{
    using OrelTextCommon::format;
    // The remainder is exact, where subtracting the truncated quotient's turns from a huge angle
    // would leave far more than a turn.
    if (angle > kAngleTextTwoPi)
        angle = std::fmod(angle, kAngleTextTwoPi);
    const double degrees = angle * kAngleTextDegrees;
    // The cast cuts toward zero, which is the floor only because callers pass a magnitude. The
    // rest of the degree is carried down to minutes and seconds.
    long long d = static_cast<long long>(degrees);
    const double fraction = degrees - double(d);
    if (precision == 0) {
        // Rounding is half up and is not wrapped: 359.6 degrees is written 360d, not 0d.
        if (fraction >= 0.5)
            ++d;
        return format(L"%lldd", d);
    }
    if (precision <= 2) {
        // Minutes are rounded here because no seconds follow. 29.995 degrees leaves 59.7 minutes,
        // which rounds to 60 and carries, giving 30d0'.
        long long minutes = static_cast<long long>(std::floor(fraction * 60.0 + 0.5));
        if (minutes >= 60) {
            ++d;
            minutes = 0;
        }
        return format(L"%lldd%lld'", d, minutes);
    }
    const double minutesExact = fraction * 60.0;
    long long minutes = static_cast<long long>(minutesExact);
    const double seconds = (minutesExact - double(minutes)) * 60.0;
    if (precision <= 4) {
        // Rounding can carry twice, so seconds are settled before minutes. 29.9999 degrees gives
        // 59 minutes and 59.64 seconds; the seconds round to 60, the minutes become 60, and the
        // text is 30d0'0".
        long long whole = static_cast<long long>(std::floor(seconds + 0.5));
        if (whole >= 60) {
            ++minutes;
            whole = 0;
        }
        if (minutes >= 60) {
            ++d;
            minutes = 0;
        }
        return format(L"%lldd%lld'%lld\"", d, minutes, whole);
    }
    // Precision 5 shows one decimal of a second, 6 shows two, and so on up to 13 decimals.
    const int decimals = std::min(precision - 4, 13);
    double shown = seconds;
    // The carry is decided on the rounded text, since seconds itself is below 60: 59.996 at two
    // decimals would show as 60.00. It then becomes 0 and one minute is added.
    if (OrelTextCommon::fixed(shown, decimals).find(L"60.") != std::wstring::npos) {
        shown = 0.0;
        if (++minutes >= 60) {
            ++d;
            minutes = 0;
        }
    }
    return format(L"%lldd%lld'", d, minutes) + OrelTextCommon::fixed(shown, decimals)
           + kAngleTextSecondsMark;
}

// The three steps of turning ANGBASE/ANGDIR and the flags into the angle that is written.
double angleTextNormalize(const KtDbHeaderVar &vars, int flags, double angle, int precision)
{
    // Makes the angle relative to ANGBASE, measured in the ANGDIR direction. With a base of 90
    // degrees, an angle of 120 gives 30 counterclockwise and -30 clockwise.
    // OrelConvertAngleToFloat holds the inverse step, so the two must change together.
    if (!(flags & kOrelAngleAbsolute))
        angle = vars.angdir() ? vars.angbase() - angle : angle - vars.angbase();
    // This flag is tested before kOrelAngleNoNormalize and wins when both are set. It also
    // bypasses the snapping to zero further down.
    if (flags & kOrelAngleWholeTurns) {
        // Whole turns are added while the angle is negative and removed while it exceeds one
        // turn, by the remainder rather than a loop, so a huge angle takes no time.
        if (angle < 0.0) {
            angle = std::fmod(angle, kAngleTextTwoPi);
            if (angle < 0.0)
                angle += kAngleTextTwoPi;
            // A negative whole number of turns leaves -0.0 from fmod; adding 0.0 makes it a plain
            // zero.
            angle += 0.0; // no negative zero
        } else if (angle > kAngleTextTwoPi) {
            // Several whole turns leave a remainder of 0 but are returned as one full turn, so 720
            // degrees comes out as 360, as 360 itself does.
            angle = std::fmod(angle, kAngleTextTwoPi);
            if (angle == 0.0)
                angle = kAngleTextTwoPi;
        }
        return angle;
    }
    if (flags & kOrelAngleNoNormalize)
        return angle;
    // Angles that are not finite, are denormal or exceed a million radians are written as zero.
    // The bound also limits how often the loops below can run.
    if (!std::isfinite(angle) || std::fpclassify(angle) == FP_SUBNORMAL
        || std::fabs(angle) > 1000000.0)
        angle = 0.0;
    // The steps are 50000 and 1000 turns. They shrink a large angle quickly, leaving at most about
    // a thousand single turns for the loops that follow.
    for (const double step : {314159.2653589793, 6283.185307179586}) {
        while (std::fabs(angle) > step)
            angle -= std::copysign(step, angle);
    }
    while (angle < -1e-10)
        angle += kAngleTextTwoPi;
    while (angle >= kAngleTextTwoPi + 1e-10)
        angle -= kAngleTextTwoPi;
    // An angle this close to zero or to a full turn becomes exactly 0, so it is not written as 360
    // degrees or as a tiny remainder. Above precision 10 the window narrows with the digits shown:
    // 1e-12 at precision 12.
    const double snap = precision <= 10 ? 1e-10 : std::pow(10.0, -precision);
    if (std::fabs(angle) < snap || kAngleTextTwoPi - angle < snap)
        angle = 0.0;
    return angle;
}

// Writes degrees (unit 0), grads (2) or radians (3) as one decimal number; grads get a g and
// radians an r, while degrees carry no mark. A quarter turn is 90, 100g or 1.57r at two decimals
// with trailing zeros dropped and no other separator.
std::wstring angleTextDecimal(const KtDbHeaderVar &vars, double angle, int unit, int precision,
                              bool zeroSuppression, int zeroCode, wchar_t separator)
{
    double number = angle;
    if (unit == 0)
        number = angle * kAngleTextDegrees;
    else if (unit == 2)
        number = angle * kAngleTextDegrees * 1.1111111111111112;
    // Numbers below 1 may show up to 30 decimals, larger ones 15.
    const int p = std::min(precision, std::fabs(number) < 1.0 ? 30 : 15);
    std::wstring text = OrelTextCommon::fixed(number, p);
    if (zeroSuppression) {
        bool leading = false;
        bool trailing = false;
        // Codes 0 to 3 are the caller's own choice (0 keeps every zero); others ask DIMZIN.
        if (zeroCode >= 0 && zeroCode <= 3) {
            // Bit 1 drops the leading zero and bit 2 the trailing ones, so code 3 drops both. In
            // DIMZIN the same choices are bits 4 and 8.
            leading = zeroCode & 1;
            trailing = zeroCode & 2;
        } else {
            leading = vars.dimzin() & 4;
            trailing = vars.dimzin() & 8;
        }
        // The text decides, not the number: 0.99999 at precision 4 is 1.0000 and keeps its 1.
        if (leading && (text.compare(0, 2, L"0.") == 0 || text.compare(0, 3, L"-0.") == 0))
            OrelTextCommon::keepFromPoint(text);
        // Without decimals the zeros at the end belong to the whole number, as in 100, so nothing
        // is stripped.
        if (trailing && p > 0)
            OrelTextCommon::stripTrailingZeros(text);
        if (text.empty() || text == L"-")
            text = L"0";
    }
    if (unit == 2)
        text += L'g';
    else if (unit == 3)
        text += L'r';
    // The separator is replaced last because the zero handling above looks for a point. A null
    // separator keeps the point.
    if (separator != L'\0' && separator != L'.') {
        const size_t point = text.find(L'.');
        if (point != std::wstring::npos)
            text[point] = separator;
    }
    return text;
}

// The bearing of a normalized angle; false when the angle part cannot be made. An angle out of
// every row (only without normalization) gives an empty text.
bool angleTextBearing(double angle, int precision, bool inputForm, std::wstring &text)
{
    // Rows run east, north, west, south, matching the direction index; the second column is the
    // form without blanks. These full texts serve precision 0, while higher precisions write the
    // bare letter.
    const wchar_t *const compass[4][2] = {{L"N 90d E", L"N90dE"},
                                          {L"N 0d W", L"N0dW"},
                                          {L"S 90d W", L"S90dW"},
                                          {L"S 0d E", L"S0dE"}};
    const wchar_t *const letters[4] = {L"E", L"N", L"W", L"S"};
    int direction = -1;
    // Only east has a tolerance, at both ends of the turn. The other three directions need the
    // exact constant; an angle just beside one is written as a quadrant bearing.
    if (std::fabs(angle) <= 1e-10 || std::fabs(angle - kAngleTextTwoPi) <= 1e-10)
        direction = 0;
    else if (angle == kAngleTextHalfPi)
        direction = 1;
    else if (angle == kAngleTextPi)
        direction = 2;
    else if (angle == kAngleTextThreeHalfPi)
        direction = 3;
    if (direction >= 0) {
        text = precision > 0 ? letters[direction] : compass[direction][inputForm ? 1 : 0];
        return true;
    }
    wchar_t first = 0;
    wchar_t last = 0;
    double amount = 0.0;
    // The amount is measured from north or south toward east or west and stays within a quarter
    // turn. 30 degrees becomes N 60d E, and 300 degrees becomes S 30d E.
    if (angle > 0.0 && angle < kAngleTextHalfPi) {
        first = L'N', last = L'E', amount = kAngleTextHalfPi - angle;
    } else if (angle > kAngleTextHalfPi && angle < kAngleTextPi) {
        first = L'N', last = L'W', amount = angle - kAngleTextHalfPi;
    } else if (angle > kAngleTextPi && angle < kAngleTextThreeHalfPi) {
        first = L'S', last = L'W', amount = kAngleTextThreeHalfPi - angle;
    } else if (angle > kAngleTextThreeHalfPi && angle < kAngleTextTwoPi) {
        first = L'S', last = L'E', amount = angle - kAngleTextThreeHalfPi;
    } else {
        text.clear();
        return true;
    }
    wchar_t part[kOrelRealTextSize];
    if (OrelRadiansToString(amount, precision, part) != RTNORM)
        return false;
    text.assign(1, first);
    if (!inputForm)
        text += L' ';
    text += part;
    if (!inputForm)
        text += L' ';
    text += last;
    return true;
}

// A number of digits and points that the C library reads whole.
bool angleTextWholeNumber(const std::wstring &text, double &value)
{
    // Requiring a digit refuses a lone point and words such as inf that the C library would accept
    // as numbers.
    if (text.find_first_of(L"0123456789") == std::wstring::npos)
        return false;
    const wchar_t *end = nullptr;
    const double read = OrelTextCommon::readReal(text.c_str(), &end);
    // The number must reach the end of the text, so 1.2.3 is refused: reading stops at the second
    // point.
    if (end != text.c_str() + text.size() || !std::isfinite(read))
        return false;
    value = read;
    return true;
}

// Takes the text by value because it cuts off the degree mark before reading.
bool angleTextDecimalDegrees(std::wstring text, double &value)
{
    if (text.empty() || !(angleTextDigit(text[0]) || text[0] == L'-' || text[0] == L'.'))
        return false;
    const size_t cut = text.find_first_of(L"Dd");
    if (cut != std::wstring::npos)
        text.erase(cut);
    // A minus is allowed only as the first character. Checking the rest by hand also refuses
    // exponents, which the C library would read.
    for (size_t i = 1; i < text.size(); ++i) {
        if (!angleTextDigit(text[i]) && text[i] != L'.')
            return false;
    }
    double degrees = 0.0;
    if (!angleTextWholeNumber(text, degrees))
        return false;
    value = degrees * kAngleTextPi / 180.0;
    return true;
}

// Grads or radians: a number the letter follows; the C library stops at the letter.
bool angleTextScaled(const std::wstring &text, double scale, double &value)
{
    if (text.empty() || !(angleTextDigit(text[0]) || text[0] == L'-' || text[0] == L'.'))
        return false;
    const wchar_t *end = nullptr;
    const double read = OrelTextCommon::readReal(text.c_str(), &end);
    if (end == text.c_str())
        return false;
    // With the grad scale of pi/200, 100g gives pi/2. The size is not checked here;
    // OrelConvertAngleToFloat refuses infinite and huge values.
    value = read * scale;
    return true;
}

// The inverse of angleTextBearing, also taking the form without blanks and the bare letters. text
// must not be empty. Text that starts with a digit, minus or point has no leading direction and is
// read as decimal degrees.
bool angleTextBearingValue(const std::wstring &text, double &value)
{
    const wchar_t first = text[0];
    if (first == L'E' || first == L'e') {
        value = 0.0;
        return true;
    }
    if (first == L'W' || first == L'w') {
        value = kAngleTextPi;
        return true;
    }
    if (first == L'N' || first == L'n' || first == L'S' || first == L's') {
        const bool north = first == L'N' || first == L'n';
        if (text.size() == 1) {
            value = north ? kAngleTextHalfPi : kAngleTextThreeHalfPi;
            return true;
        }
        size_t i = 1;
        if (text[1] == L' ')
            i = 2;
        else if (!angleTextDigit(text[1]))
            return false;
        // Collects the run of digits, points and marks for ConvertToRadians. In N45d30'E it stops
        // at the E.
        size_t j = i;
        while (j < text.size()
               && (angleTextDigit(text[j]) || text[j] == L'.' || text[j] == L'\''
                   || text[j] == kAngleTextSecondsMark || text[j] == L'D' || text[j] == L'd'))
            ++j;
        double amount = 0.0;
        if (ConvertToRadians(text.substr(i, j - i).c_str(), amount) != RTNORM)
            return false;
        if (amount < 0.0 || amount > kAngleTextHalfPi + kAngleTextQuarterTolerance)
            return false;
        if (j < text.size() && text[j] == L' ')
            ++j;
        // Exactly one character must remain, the closing E or W; this also guarantees that text[j]
        // exists.
        if (j + 1 != text.size())
            return false;
        const wchar_t last = text[j];
        const bool east = last == L'E' || last == L'e';
        if (!east && last != L'W' && last != L'w')
            return false;
        // N 60d E gives 90 - 60 = 30 degrees, and S 30d E gives 270 + 30 = 300 degrees.
        if (north)
            value = east ? kAngleTextHalfPi - amount : kAngleTextHalfPi + amount;
        else
            value = east ? kAngleTextThreeHalfPi + amount : kAngleTextThreeHalfPi - amount;
        return true;
    }
    if (angleTextDigit(first) || first == L'-' || first == L'.')
        return angleTextDecimalDegrees(text, value);
    return false;
}

// Brings an angle into -pi to pi by the remainder of a turn.
double angleTextHalfTurns(double angle)
{
    // The remainder is less than a turn either way, so one correction is enough: 270 degrees
    // becomes -90.
    angle = std::fmod(angle, kAngleTextTwoPi);
    if (angle > kAngleTextPi)
        angle -= kAngleTextTwoPi;
    else if (angle < -kAngleTextPi)
        angle += kAngleTextTwoPi;
    return angle;
}

} // namespace

// Answers a string literal, which the caller must not free. If the variable cannot be read, the
// degree sign is used.
const wchar_t *OrelGetDegreesSymbol()
{
    int use = 1;
    if (angleTextReadShort(L"USEDEGREESYM", use) && use == 0)
        return L"d";
    return L"\u00B0";
}

// Rewrites text in place, and both d and D count as degree marks. Without the flag, or with a null
// text, nothing changes and the answer is still true.
bool OrelConvertDegreesFlagToSymbol(int flags, wchar_t *text)
{
    if (!(flags & kOrelAngleDegreeSymbol) || text == nullptr)
        return true;
    std::wstring marked;
    for (const wchar_t *p = text; *p; ++p) {
        if (*p == L'd' || *p == L'D')
            marked += L"%%d";
        else
            marked += *p;
    }
    const std::wstring symbol = OrelGetDegreesSymbol();
    std::wstring out;
    for (size_t i = 0; i < marked.size();) {
        if (marked.compare(i, 3, L"%%d") == 0) {
            out += symbol;
            i += 3;
        } else {
            out += marked[i++];
        }
    }
    // The symbol is one character, so the text never grows past what the caller gave.
    std::wmemcpy(text, out.c_str(), out.size() + 1);
    return true;
}

// buffer must hold kOrelRealTextSize characters. It is emptied before the other arguments are
// checked, so a failure leaves an empty text.
int OrelRadiansToString(double angle, int precision, wchar_t *buffer)
{
    if (buffer == nullptr)
        return RTERROR;
    buffer[0] = L'\0';
    if (precision < 0 || !std::isfinite(angle))
        return RTERROR;
    // The magnitude is formatted and the sign put in front, because angleTextDms truncates and
    // rounds on the assumption of a non-negative angle.
    std::wstring text = angleTextDms(std::fabs(angle), precision);
    if (angle < 0.0)
        text.insert(0, 1, L'-');
    OrelTextCommon::put(text, buffer, kOrelRealTextSize);
    return RTNORM;
}

// A negative unit or precision means the drawing's AUNITS or AUPREC. Zero suppression and the
// separator affect only the decimal units 0, 2 and 3.
int OrelConvertAngleToString(const KtDbHeaderVar *vars, int flags, double angle, int unit,
                             int precision, wchar_t *buffer, bool zeroSuppression, int zeroCode,
                             wchar_t separator)
{
    if (buffer == nullptr)
        return RTERROR;
    buffer[0] = L'\0';
    if (vars == nullptr)
        return RTERROR;
    if (unit < 0)
        unit = vars->aunits();
    else if (unit > 4)
        unit = 4;
    // AUPREC is held at 0 or more, since OrelRadiansToString refuses a negative precision.
    if (precision < 0)
        precision = std::max<int>(vars->auprec(), 0);
    angle = angleTextNormalize(*vars, flags, angle, precision);

    switch (unit) {
    case 0:
    case 2:
    case 3:
        OrelTextCommon::put(angleTextDecimal(*vars, angle, unit, precision, zeroSuppression,
                                             zeroCode, separator),
                            buffer, kOrelRealTextSize);
        return RTNORM;
    case 1: {
        // The status is kept while the degree mark is replaced; after a failure the buffer is
        // empty and the replacement finds nothing.
        const int status = OrelRadiansToString(angle, precision, buffer);
        (void)OrelConvertDegreesFlagToSymbol(flags, buffer);
        return status;
    }
    case 4: {
        std::wstring text;
        if (!std::isfinite(angle))
            return RTNORM; // out of every row: only without normalization
        if (!angleTextBearing(angle, precision, vars->unitmode() != 0, text))
            return RTERROR;
        OrelTextCommon::put(text, buffer, kOrelRealTextSize);
        (void)OrelConvertDegreesFlagToSymbol(flags, buffer);
        return RTNORM;
    }
    default:
        // A unit code AUNITS cannot hold, from a damaged drawing.
        return RTNORM;
    }
}

int OrelAngleToStringConvert(const KtDbHeaderVar *vars, int flags, double angle, int unit,
                             int precision, wchar_t *buffer)
{
    // Suppression is off, so the zero code of -1 is not consulted; the null separator keeps the
    // decimal point.
    return OrelConvertAngleToString(vars, flags, angle, unit, precision, buffer, false, -1, L'\0');
}

// Adds up the marked parts as degrees: 12d30'36" is 12 + 0.5 + 0.01 = 12.51. Marked text is
// brought within half a turn either way, while a plain number is not, so 400d gives 40 degrees but
// 400 stays 400. angle is unchanged on failure.
int ConvertToRadians(const wchar_t *text, double &angle)
{
    if (text == nullptr)
        return RTERROR;
    const wchar_t *p = text;
    const bool negative = *p == L'-';
    if (negative)
        ++p;
    // 0 nothing marked yet, then 1 degrees, 2 minutes, 3 seconds: the last part that was read.
    int last = 0;
    double degrees = 0.0;
    std::wstring current;
    for (; *p; ++p) {
        if (angleTextDigit(*p) || *p == L'.') {
            current += *p;
            continue;
        }
        int part = 0;
        double scale = 1.0;
        if (*p == L'd' || *p == L'D') {
            part = 1;
        } else if (*p == L'\'') {
            part = 2;
            scale = 60.0;
        } else if (*p == kAngleTextSecondsMark) {
            part = 3;
            scale = 3600.0;
        } else {
            return RTERROR;
        }
        double value = 0.0;
        // Marks must come in falling order and each at most once, though one may be left out, as
        // in 12d36". A mark without a number before it is refused.
        if (part <= last || !angleTextWholeNumber(current, value))
            return RTERROR;
        degrees += value / scale;
        last = part;
        current.clear();
    }
    double result = 0.0;
    if (last == 0) {
        // No marks: a plain number of degrees, as it is; an empty text reads 0.
        double value = 0.0;
        if (!current.empty() && !angleTextWholeNumber(current, value))
            return RTERROR;
        result = value * kAngleTextPi / 180.0;
    } else {
        // A number after the last mark has no unit of its own.
        if (!current.empty())
            return RTERROR;
        result = angleTextHalfTurns(degrees * kAngleTextPi / 180.0);
    }
    // The minus covers the whole sum, so -1d30' is -1.5 degrees and not -0.5.
    angle = negative ? -result : result;
    return RTNORM;
}

int OrelConvertAngleToFloat(const KtDbHeaderVar *vars, int flags, const wchar_t *text, int unit,
                            double &angle)
{
    if (text == nullptr || vars == nullptr)
        return RTERROR;
    std::wstring t = text;
    const wchar_t *const blanks = L" \t\r\n\f\v";
    const size_t begin = t.find_first_not_of(blanks);
    if (begin == std::wstring::npos)
        return RTERROR;
    t = t.substr(begin, t.find_last_not_of(blanks) - begin + 1);
    // The degree symbol USEDEGREESYM chooses marks degrees as "d" does; with USEDEGREESYM 0
    // the symbol is "d" itself and a degree sign is no mark.
    const std::wstring symbol = OrelGetDegreesSymbol();
    // The search resumes one past the replacement. When the symbol is d itself, searching again
    // from the same place would find it forever.
    for (size_t at = t.find(symbol); at != std::wstring::npos; at = t.find(symbol, at + 1))
        t.replace(at, symbol.size(), L"d");
    // One leading underscore is dropped; a text of nothing else is then refused as empty.
    if (t[0] == L'_')
        t.erase(0, 1);
    if (t.empty())
        return RTERROR;

    enum Form { kBearing, kGrads, kRadians, kDms, kDegrees };

    // The order of the tests matters because the forms share characters. A bearing may hold d and
    // both marks, so direction letters come first. G precedes R so that 100grad is read as grads,
    // and R precedes the d test so that 1.5rad is read as radians.
    Form form = kDegrees;
    if (t.find_first_of(L"NnSsEeWw") != std::wstring::npos) {
        form = kBearing;
    } else if (t.find_first_of(L"Gg") != std::wstring::npos) {
        form = kGrads;
    } else if (t.find_first_of(L"Rr") != std::wstring::npos) {
        form = kRadians;
    } else if (t.find_first_of(L"'\"") != std::wstring::npos) {
        form = kDms;
    } else if (t.find_first_of(L"Dd") == std::wstring::npos) {
        // Only a number without letters or marks depends on the unit: 100 is 100 degrees with unit
        // 0 and a quarter turn with unit 2.
        if (unit < 0)
            unit = vars->aunits();
        if (unit > 4)
            unit = 4;
        // Indexed by the AUNITS code, so the order is fixed. The index is at most 4 by now; a code
        // still negative falls back to degrees.
        const Form byUnit[] = {kDegrees, kDms, kGrads, kRadians, kBearing};
        form = unit >= 0 ? byUnit[unit] : kDegrees;
    }

    double value = 0.0;
    bool read = false;
    switch (form) {
    case kBearing:
        read = angleTextBearingValue(t, value);
        break;
    case kGrads:
        read = angleTextScaled(t, kAngleTextPi / 200.0, value);
        break;
    case kRadians:
        read = angleTextScaled(t, 1.0, value);
        break;
    case kDms:
        read = ConvertToRadians(t.c_str(), value) == RTNORM;
        break;
    case kDegrees:
        read = angleTextDecimalDegrees(t, value);
        break;
    }
    // The limit applies to the value in radians, before base and direction. angle keeps its old
    // value on this and every other failure.
    if (!read || !std::isfinite(value) || std::fabs(value) > 1e10)
        return RTERROR;

    // Undoes the first step of angleTextNormalize. With a base of 90 degrees, a typed 30 means 120
    // counterclockwise and 60 clockwise.
    if (!(flags & kOrelParseAbsolute))
        value = vars->angdir() ? vars->angbase() - value : value + vars->angbase();
    if (!(flags & kOrelParseNoNormalize)) {
        value = angleTextHalfTurns(value);
        if (value < 0.0)
            value += kAngleTextTwoPi;
        // A hair below zero would come out as a whole turn.
        if (value >= kAngleTextTwoPi)
            value -= kAngleTextTwoPi;
    }
    // An absolute angle skipped the ANGDIR step above, so a clockwise drawing mirrors it here
    // unless the flag forbids it: 90 degrees becomes 270.
    if ((flags & kOrelParseAbsolute) && !(flags & kOrelParseNoMirror) && vars->angdir())
        value = kAngleTextTwoPi - value;
    angle = value;
    return RTNORM;
}
