/*
 * Converts lengths, angles, points and colours to text and back. The static functions take units
 * and precision as arguments, while the members that report a status get these from the header
 * variables of the working database and return RTERROR without one. Formatting works on the
 * magnitude, rounds it before splitting it into feet and inches or degrees and minutes, and adds
 * the sign last. Parsing moves a pointer through the text by way of number, parseNumber and angle,
 * and accepts a text only if it is used up to its end. OrelTextCommon supplies digits that do not
 * depend on the user's locale.
 */
#include "OrelUnitsFormatter.h"

#include "KtDbDatabase.h"
#include "KtDbHeaderVar.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtGeMatrix3d.h"
#include "KtRxModuleGlobal.h"
#include "TavoRtCodes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cwchar>
#include <string>
#include <vector>

#include "OrelTextCommon.h"

namespace {

const double kFormatterPi = 3.141592653589793;
const double kFormatterTwoPi = 6.283185307179586;
const wchar_t kFormatterInchMark = L'"';
const wchar_t kFormatterDegreeSign = L'\u00B0';
// Precisions outside this range are taken as its nearest bound; 2 to the 30th is the finest
// fraction an integer numerator holds.
const int kFormatterMaxPrecision = 30;
// An exponent beyond this overflows whatever digits come with it.
const int kFormatterExponentCap = 100000;

// The header variables of the host's working database, or null.
const KtDbHeaderVar *formatterVars()
{
    // Looked up afresh on each call, so a change of working database takes effect at once.
    KtDbDatabase *db = s_pServices ? s_pServices->workingDatabase() : nullptr;
    const KtDbImpDatabase *imp = KtDbImpDatabase::of(db);
    return imp ? &imp->headerVar() : nullptr;
}

bool formatterDigit(wchar_t ch)
{
    // ASCII digits alone, which the callers rely on when they subtract L'0'.
    return ch >= L'0' && ch <= L'9';
}

wchar_t formatterUpper(wchar_t ch)
{
    return ch >= L'a' && ch <= L'z' ? wchar_t(ch - L'a' + L'A') : ch;
}

// "%lld" of value; std::to_chars is several times faster than wide formatting and has no locale.
std::wstring formatterInt(long long value)
{
    // A long long takes at most 20 characters with its sign, so the conversion cannot run out of
    // room.
    char digits[24];
    const std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, value);
    return std::wstring(digits, r.ptr);
}

TgString formatterText(const std::wstring &text)
{
    return TgString(text.c_str(), int(text.size()));
}

std::wstring formatterDecimal(double value, int precision, int zeroFlags)
{
    std::wstring text = OrelTextCommon::fixed(value, precision);
    // Trailing zeros go before the leading one. With both flags 0.50 becomes .5, while 0.00 is
    // first cut to 0, and the size test below then keeps that last digit.
    if ((zeroFlags & OrelUnitsFormatter::kNoTrailingZeros) && precision > 0)
        OrelTextCommon::stripTrailingZeros(text);
    if ((zeroFlags & OrelUnitsFormatter::kNoLeadingZero) && value < 1.0 && text.size() > 1
        && text[0] == L'0')
        text.erase(0, 1);
    return text;
}

// A text that shows a value other than zero; only such a text takes a minus sign.
bool formatterShowsNonZero(const std::wstring &text)
{
    return text.find_first_of(L"123456789") != std::wstring::npos;
}

// The largest magnitude written out in each unit; formatL turns to scientific form above it.
// Within these bounds the feet and whole numbers fit the integer conversions in
// formatterFeetInches. The architectural bound drops by one fraction step, 2 to the power
// -precision.
double formatterLimit(int units, int precision)
{
    switch (units) {
    case OrelUnitsFormatter::kDecimal:
        return 9999999999999998.0;
    case OrelUnitsFormatter::kEngineering:
        return 25769803775.0;
    case OrelUnitsFormatter::kArchitectural:
        return 25769803776.0 - std::ldexp(1.0, -precision);
    default:
        return 2147483647.0;
    }
}

// Feet-inch and fractional text of a magnitude within the unit's limit.
std::wstring formatterFeetInches(double magnitude, int units, int precision, int zeroFlags,
                                 int unitMode)
{
    if (units == OrelUnitsFormatter::kDecimal)
        return formatterDecimal(magnitude, precision, zeroFlags);

    long long feet = 0;
    double inches = magnitude;
    if (units != OrelUnitsFormatter::kFractional) {
        // 18.5 splits into 1 foot and 6.5 inches. Fractional units skip this step and keep the
        // whole magnitude in inches.
        feet = static_cast<long long>(magnitude / 12.0);
        inches = magnitude - 12.0 * double(feet);
    }

    // The inches as they will be written, rounded first so that a carry reaches the feet.
    std::wstring inchText;
    bool zeroInches = false;
    long long whole = 0;
    long long numerator = 0;
    long long denominator = 1;
    if (units == OrelUnitsFormatter::kEngineering) {
        if (OrelTextCommon::readBack(OrelTextCommon::fixed(inches, precision)) >= 12.0) {
            // 11.999 at precision 2 is 1'-0.00", not 0'-12.00".
            ++feet;
            inches = 0.0;
        }
        // Judged on the rounded text, so 0.001 at precision 2 counts as zero inches.
        zeroInches = OrelTextCommon::readBack(OrelTextCommon::fixed(inches, precision)) == 0.0;
        inchText = formatterDecimal(inches, precision, zeroFlags) + kFormatterInchMark;
    } else {
        const double steps = std::ldexp(1.0, precision);
        // Rounds in fraction steps first and splits afterwards. 6.74 at precision 3 is 53.92
        // steps, rounded to 54, which is 6 whole and 6/8, later reduced to 3/4. Since steps is a
        // power of two, the scaling itself adds no error.
        const double rounded = std::floor(inches * steps + 0.5);
        whole = static_cast<long long>(std::floor(rounded / steps));
        numerator = static_cast<long long>(rounded - double(whole) * steps);
        denominator = static_cast<long long>(steps);
        if (units == OrelUnitsFormatter::kArchitectural && whole >= 12) {
            // Inches that round up to a whole foot are carried into the feet, as above.
            ++feet;
            whole -= 12;
        }
        OrelTextCommon::reduceFraction(numerator, denominator);
        zeroInches = whole == 0 && numerator == 0;
        inchText = formatterInt(whole);
        // The whole part stays even when it is 0, so one half reads 0 1/2. Unit mode 1 joins the
        // two with a dash instead of a blank.
        if (numerator != 0)
            inchText += (unitMode == 1 ? L"-" : L" ") + formatterInt(numerator) + L'/'
                        + formatterInt(denominator);
        if (units == OrelUnitsFormatter::kArchitectural)
            inchText += kFormatterInchMark;
    }

    std::wstring out;
    bool showZeroInches = true;
    if (units != OrelUnitsFormatter::kFractional
        && !((zeroFlags & OrelUnitsFormatter::kNoZeroFeet) && feet == 0)) {
        out = formatterInt(feet) + (unitMode == 0 ? L"'-" : L"'");
        // Zero inches may be left out only once feet have been written; without feet they stay, so
        // that a length of zero still shows a digit.
        showZeroInches = !(zeroFlags & OrelUnitsFormatter::kNoZeroInches);
    }
    if (showZeroInches || !zeroInches)
        out += inchText;
    return out;
}

// Degrees, minutes and seconds of steps 1/resolution of a degree, at precision.
std::wstring formatterDms(long long steps, long long resolution, int precision)
{
    // The angle arrives as a whole number of steps, so no part can round up to 60. 45.5 degrees at
    // precision 2 is 2730 steps of 1/60, which gives 45d and a rest of 30, written 30'.
    std::wstring text = formatterInt(steps / resolution) + L'd';
    if (precision <= 0)
        return text;
    const long long rest = steps % resolution;
    const long long perMinute = resolution >= 60 ? resolution / 60 : 1;
    text += formatterInt(resolution >= 60 ? rest / perMinute : 0) + L'\'';
    if (precision <= 2)
        return text;
    const long long perSecond = resolution >= 3600 ? resolution / 3600 : 1;
    // The steps left after whole minutes, turned into seconds. At precision 5 there are 36000
    // steps to the degree and 10 to the second, which matches the one decimal written below.
    const double seconds = resolution >= 3600 ? double(rest % perMinute) / double(perSecond) : 0.0;
    return text + OrelTextCommon::fixed(seconds, std::max(precision - 4, 0)) + L'"';
}

// Steps per degree: 60 for precisions 1 and 2, 3600 for 3 and 4, and ten times more for each
// further place up to 8, so 36000 for 5. Precisions outside 1 to 8 use whole degrees. formatterDms
// must be given the same precision, as it derives its decimals from it.
long long formatterResolution(int precision)
{
    if (precision <= 0 || precision > 8)
        return 1;
    if (precision <= 2)
        return 60;
    long long resolution = 3600;
    for (int i = 4; i < precision; ++i)
        resolution *= 10;
    return resolution;
}

// Takes degrees from 0 to 360, counted from east through north, and measures from the nearer of
// north and south: 30 is N60dE, 135 is N45dW and 200 is S70dW. With blanks the first is N 60d E.
std::wstring formatterBearing(double degrees, int precision, bool blanks)
{
    const long long m = formatterResolution(precision);
    const long long g = static_cast<long long>(std::floor(degrees * double(m) + 0.5));
    // g is a whole number of steps, so "within half a step" of a direction is equality.
    if (g == 180 * m)
        return L"W";
    // 360 is reached when an angle just short of the full turn rounds up.
    if (g == 0 || g == 360 * m)
        return L"E";
    wchar_t first = L'N';
    wchar_t last = L'E';
    long long amount = 0;
    if (g < 180 * m) {
        if (g == 90 * m)
            return L"N";
        last = g < 90 * m ? L'E' : L'W';
        amount = g < 90 * m ? 90 * m - g : g - 90 * m;
    } else {
        first = L'S';
        if (g == 270 * m)
            return L"S";
        last = g < 270 * m ? L'W' : L'E';
        amount = g < 270 * m ? 270 * m - g : g - 270 * m;
    }
    std::wstring text(1, first);
    if (blanks)
        text += L' ';
    text += formatterDms(amount, m, precision);
    if (blanks)
        text += L' ';
    return text + last;
}

// The frame of the current UCS in world coordinates, or its inverse; false without a working
// database or, for the inverse, with parallel axes.
bool formatterUcs(KtGeMatrix3d &frame, bool inverse)
{
    const KtDbHeaderVar *vars = formatterVars();
    if (vars == nullptr)
        return false;
    const KtGeVector3d x = vars->ucsxdir();
    const KtGeVector3d y = vars->ucsydir();
    KtGeMatrix3d toWorld;
    // The third axis is the cross product of the two stored ones, so x has to come before y;
    // swapped, it would point the other way.
    toWorld.setCoordSystem(vars->ucsorg(), x, y, x.crossProduct(y));
    if (!inverse) {
        frame = toWorld;
        return true;
    }
    return toWorld.inverse(frame, 1e-12);
}

// A point or vector through the UCS frame (a vector leaves the origin out).
template <class Entity> int formatterThroughUcs(Entity &out, const Entity &in, bool inverse)
{
    // A failure leaves out untouched. Both parameters may name one object, because in is not read
    // again after the copy.
    KtGeMatrix3d frame;
    if (!formatterUcs(frame, inverse))
        return RTERROR;
    out = in;
    out.transformBy(frame);
    return RTNORM;
}

// Typed angle text in the working drawing's AUNITS, normalized or not; RTERROR without one.
int formatterDrawingAngle(double &angle, const TgString &text, bool normalize)
{
    // Without a working database angle keeps its value, whereas a text that cannot be read leaves
    // it 0, because _unformatA clears it first.
    const KtDbHeaderVar *vars = formatterVars();
    if (vars == nullptr)
        return RTERROR;
    return OrelUnitsFormatter::unformatA(angle, text, vars->aunits(), normalize);
}

// An integer part of a colour text by the rules of toInt, or false.
bool formatterColorPart(const std::wstring &part, int maximum, int &value)
{
    return OrelUnitsFormatter::toInt(value, TgString(part.c_str()), 0, maximum) == RTNORM;
}

} // namespace

TgString OrelUnitsFormatter::formatCmColor(const KtCmColorBase &color) const
{
    // formatColor takes a KtCmColor, so the base colour is first copied into one.
    KtCmColor copy;
    (void)copy.setColor(color.color());
    return formatColor(copy);
}

KtCmColorBase *OrelUnitsFormatter::unformatCmColor(const TgString &) const
{
    return nullptr;
}

// Follows the linear unit, precision, zero and mode variables of the working drawing. Without a
// database text is left as it was.
int OrelUnitsFormatter::formatLinear(TgString &text, double value) const
{
    const KtDbHeaderVar *vars = formatterVars();
    if (vars == nullptr)
        return RTERROR;
    return formatL(text, value, vars->lunits(), vars->luprec(), vars->dimzin(), vars->unitmode());
}

// Needs no drawing, because unformatL tells the form of a length from the text itself.
int OrelUnitsFormatter::unformatLinear(double &value, const TgString &text) const
{
    return unformatL(value, text);
}

int OrelUnitsFormatter::formatAngle(TgString &text, double angle) const
{
    const KtDbHeaderVar *vars = formatterVars();
    if (vars == nullptr)
        return RTERROR;
    return formatA(text, angle, vars->aunits(), vars->auprec(), vars->dimzin(), vars->unitmode());
}

int OrelUnitsFormatter::unformatAngle(double &angle, const TgString &text) const
{
    return formatterDrawingAngle(angle, text, true);
}

// Keeps the sign where unformatAngle folds into one turn: with degrees as the drawing's unit,
// "-90" gives minus a quarter turn here and three quarters of a turn there.
int OrelUnitsFormatter::unformatOrientation(double &angle, const TgString &text) const
{
    return formatterDrawingAngle(angle, text, false);
}

bool OrelUnitsFormatter::isNumber(const TgString &text) const
{
    double value = 0.0;
    // Enough that one reading succeeds. Lengths come first and need no drawing; the two angle
    // readings fail without a working database.
    return unformatLinear(value, text) == RTNORM || unformatAngle(value, text) == RTNORM
           || unformatOrientation(value, text) == RTNORM;
}

int OrelUnitsFormatter::toUserAngle(double &out, double angle) const
{
    const KtDbHeaderVar *vars = formatterVars();
    if (vars == nullptr)
        return RTERROR;
    out = (vars->angdir() ? -angle : angle) - vars->angbase();
    return RTNORM;
}

int OrelUnitsFormatter::fromUserAngle(double &out, double angle) const
{
    const KtDbHeaderVar *vars = formatterVars();
    if (vars == nullptr)
        return RTERROR;
    out = vars->angbase() + (vars->angdir() ? -angle : angle);
    return RTNORM;
}

int OrelUnitsFormatter::formatPoint(TgString &text, const KtGePoint3d &point) const
{
    std::wstring joined;
    for (const double coordinate : {point.x, point.y, point.z}) {
        TgString part;
        const int status = formatLinear(part, coordinate);
        if (status != RTNORM)
            return status;
        if (!joined.empty())
            joined += L',';
        joined += part.c_str();
    }
    // Assigned after all three coordinates have succeeded, so an error part way leaves the
    // caller's text alone.
    text = formatterText(joined);
    return RTNORM;
}

int OrelUnitsFormatter::unformatPoint(KtGePoint3d &point, const TgString &text) const
{
    std::vector<std::wstring> parts(1);
    for (const wchar_t *p = text.c_str(); *p; ++p) {
        if (*p == L',')
            parts.emplace_back();
        else
            parts.back() += *p;
    }
    // "1,2" is a point with z 0. A single number, an empty text and four parts are refused.
    if (parts.size() < 2 || parts.size() > 3)
        return RTERROR;
    double xyz[3] = {0.0, 0.0, 0.0};
    for (size_t i = 0; i < parts.size(); ++i) {
        const double value = OrelTextCommon::readReal(parts[i].c_str(), nullptr);
        // The conversion also returns 0 for a part it cannot read, so a zero is accepted just when
        // it is written as exactly 0.
        if (!std::isfinite(value) || (value == 0.0 && parts[i] != L"0"))
            return RTERROR;
        xyz[i] = value;
    }
    // Set once every part has been read, so a failure leaves point unchanged.
    point.set(xyz[0], xyz[1], xyz[2]);
    return RTNORM;
}

int OrelUnitsFormatter::fromUCS(KtGePoint3d &out, const KtGePoint3d &point) const
{
    return formatterThroughUcs(out, point, false);
}

int OrelUnitsFormatter::fromUCS(KtGeVector3d &out, const KtGeVector3d &vector) const
{
    return formatterThroughUcs(out, vector, false);
}

int OrelUnitsFormatter::toUCS(KtGePoint3d &out, const KtGePoint3d &point) const
{
    return formatterThroughUcs(out, point, true);
}

int OrelUnitsFormatter::toUCS(KtGeVector3d &out, const KtGeVector3d &vector) const
{
    return formatterThroughUcs(out, vector, true);
}

TgString OrelUnitsFormatter::formatLinear(double) const
{
    return TgString();
}

double OrelUnitsFormatter::unformatLinear(const TgString &) const
{
    return 0.0;
}

TgString OrelUnitsFormatter::formatAngle(double) const
{
    return TgString();
}

double OrelUnitsFormatter::unformatAngle(const TgString &) const
{
    return 0.0;
}

TgString OrelUnitsFormatter::formatPoint(const KtGePoint3d &) const
{
    return TgString();
}

KtGePoint3d OrelUnitsFormatter::unformatPoint(const TgString &) const
{
    return KtGePoint3d(0.0, 0.0, 0.0);
}

KtGePoint3d OrelUnitsFormatter::toUCS(const KtGePoint3d &) const
{
    return KtGePoint3d(0.0, 0.0, 0.0);
}

KtGePoint3d OrelUnitsFormatter::fromUCS(const KtGePoint3d &) const
{
    return KtGePoint3d(0.0, 0.0, 0.0);
}

double OrelUnitsFormatter::toUserAngle(double) const
{
    return 0.0;
}

double OrelUnitsFormatter::fromUserAngle(double) const
{
    return 0.0;
}

// Units outside the known range return RTERROR with text untouched, while a precision out of range
// is moved to the nearest bound. The last two parameters are ignored.
int OrelUnitsFormatter::formatL(TgString &text, double value, int units, int precision,
                                int zeroFlags, int unitMode, wchar_t, wchar_t)
{
    if (units < kScientific || units > kFractional)
        return RTERROR;
    precision = std::clamp(precision, 0, kFormatterMaxPrecision);
    const double magnitude = std::fabs(value);
    std::wstring body;
    // Infinity and NaN go to the scientific form too, as the feet-inch form converts to integers.
    // The magnitude is passed in all cases, so the sign below is added once.
    if (units == kScientific || !std::isfinite(magnitude)
        || magnitude > formatterLimit(units, precision))
        body = OrelTextCommon::number(magnitude, std::chars_format::scientific, precision);
    else
        body = formatterFeetInches(magnitude, units, precision, zeroFlags, unitMode);
    // The sign goes with what is shown: -0.004 at precision 2 is 0.00, -0.006 is -0.01.
    if (value < 0.0 && (formatterShowsNonZero(body) || !std::isfinite(value)))
        body.insert(0, 1, L'-');
    text = formatterText(body);
    return RTNORM;
}

// Reads decimal, scientific, fractional and feet-inch text without being told which. The text is
// first completed so that the parser meets one feet-inch shape, then number takes the leading
// number and parseNumber the rest: 5'-6" is 5, then 60 + 6 = 66. On failure value is unchanged.
int OrelUnitsFormatter::unformatL(double &value, const TgString &text)
{
    const wchar_t *start = text.c_str();
    while (*start == L' ')
        ++start;
    const bool minus = negative(start);
    // The sign goes first, so that the "0'" put in front of an inch text keeps it: -6" is -6.
    std::wstring body = start;
    // 5' becomes 5'-0" and 6" becomes 0'6", because parseNumber expects inches after a foot mark
    // and takes an inch mark after a bare number for an error.
    if (!body.empty() && body.back() == L'\'')
        body += L"-0\"";
    else if (body.find(L'\'') == std::wstring::npos
             && body.find(kFormatterInchMark) != std::wstring::npos)
        body.insert(0, L"0'");

    const wchar_t *p = body.c_str();
    double result = 0.0;
    int status = number(p, result);
    if (status != RTNORM)
        return RTERROR;
    // A plain fraction such as 3/4. What follows the slash may be a number with a fraction of its
    // own: 3/1 1/2 is 3 over 1.5, so 2.
    if (*p == L'/') {
        ++p;
        if (*p == L'-')
            return RTERROR;
        double denominator = 0.0;
        status = number(p, denominator);
        if (status == RTNORM && *p != L'\0')
            status = parseNumber(p, denominator, denominator);
        // Written with the negation so that a NaN fails as well.
        if (status != RTNORM || !(denominator > 1e-10))
            return RTERROR;
        result /= denominator;
    } else if (*p != L'\0') {
        // The rest after a whole number: from 1 1/2 the 1 is already in result, and parseNumber
        // adds the half.
        status = parseNumber(p, result, result);
    }
    if (*p != L'\0' || status != RTNORM || !std::isfinite(result))
        return RTERROR;
    // No negative zero: "-0" reads 0.
    value = minus && result != 0.0 ? -result : result;
    return RTNORM;
}

// Works in fractions of a full turn, so whole turns drop out: 450 degrees is written as 90. Angles
// that are not finite are written by "%f", without unit letter.
int OrelUnitsFormatter::formatA(TgString &text, double angle, int units, int precision,
                                int zeroFlags, int blanks, wchar_t)
{
    if (!std::isfinite(angle)) {
        text = formatterText(OrelTextCommon::format(L"%f", angle));
        return RTNORM;
    }
    precision = std::clamp(precision, 0, kFormatterMaxPrecision);
    // std::fmod keeps the sign of the angle, which the next step relies on to find negative ones.
    double fraction = std::fmod(angle / kFormatterTwoPi, 1.0);
    bool minus = false;
    if (fraction < 0.0) {
        // A bearing has no minus, so a turn is added instead: -30 degrees becomes 330 and is
        // written S60dE. The other units print the sign in front.
        if (units == kSurveyor) {
            fraction += 1.0;
        } else {
            minus = true;
            fraction = -fraction;
        }
    }
    std::wstring body;
    switch (units) {
    case kDegrees:
        body = formatterDecimal(fraction * 360.0, precision, zeroFlags);
        break;
    case kGrads:
        body = formatterDecimal(fraction * 400.0, precision, zeroFlags) + L'g';
        break;
    case kRadians:
        body = formatterDecimal(fraction * kFormatterTwoPi, precision, zeroFlags) + L'r';
        break;
    case kDegMinSec: {
        const long long m = formatterResolution(precision);
        // Rounded to whole steps here, once, since formatterDms only splits what it gets.
        body = formatterDms(static_cast<long long>(std::floor(fraction * 360.0 * double(m) + 0.5)),
                            m, precision);
        break;
    }
    case kSurveyor:
        body = formatterBearing(fraction * 360.0, precision, blanks != 0);
        break;
    default:
        break;
    }
    // A negative angle keeps its sign even where it shows as zero (-0.00); an angle in a unit
    // code of no form has no text at all.
    if (minus && !body.empty())
        body.insert(0, 1, L'-');
    text = formatterText(body);
    return RTNORM;
}

int OrelUnitsFormatter::unformatA(double &angle, const TgString &text, int units, bool normalize)
{
    // _unformatA takes a changeable text, so it is given a copy of the caller's.
    TgString copy(text);
    return _unformatA(angle, copy, units, normalize);
}

// Accepts a compass direction, a bearing such as N60dE, or a number with degree marks or a unit
// letter. The unit argument counts just for numbers that carry neither. The result is in radians,
// and out is 0 after any failure.
int OrelUnitsFormatter::_unformatA(double &out, TgString &text, int units, bool normalize)
{
    out = 0.0;
    const wchar_t *p = text.c_str();
    bool minus = false;
    // Each minus flips the sign, so "--5" is positive. Blanks and plus signs may stand between
    // them.
    while (*p == L' ' || *p == L'+' || *p == L'-') {
        if (*p == L'-')
            minus = !minus;
        ++p;
    }
    if (*p == L'_')
        ++p;

    double degrees = 0.0;
    double radians = 0.0;
    bool inDegrees = true;
    int status = RTNORM;
    const wchar_t letter = formatterUpper(*p);
    if (letter == L'E' || letter == L'W') {
        // E and W stand alone; more text after them is an error.
        if (p[1] != L'\0')
            return RTERROR;
        degrees = letter == L'E' ? 0.0 : 180.0;
    } else if (letter == L'N' || letter == L'S') {
        const double start = letter == L'N' ? 90.0 : 270.0;
        ++p;
        // N or S without anything behind it is the direction itself, 90 or 270 degrees.
        degrees = start;
        if (*p != L'\0') {
            // One blank may follow the first letter, but then the rest of the bearing has to come.
            if (*p == L' ' && *++p == L'\0')
                return RTERROR;
            std::wstring part = p;
            const wchar_t last = formatterUpper(part.back());
            if (last != L'E' && last != L'W')
                return RTERROR;
            part.pop_back();
            if (!part.empty() && part.back() == L'_')
                part.pop_back();
            if (!part.empty() && part.back() == L' ')
                part.pop_back();
            // Used when no angle stands between the letters: NE is 45 degrees and SW is 225.
            double amount = 45.0;
            if (!part.empty()) {
                if (!formatterDigit(part[0]))
                    return RTERROR;
                const wchar_t *q = part.c_str();
                bool marked = false;
                status = angle(q, amount, marked);
                // The part between the letters must be an angle to its last character.
                if (status != RTNORM || *q != L'\0')
                    return RTERROR;
            }
            // Going from north to east or from south to west lowers the angle, the other two turns
            // raise it: N60dE is 90 - 60 = 30, N60dW is 150, S60dW is 210 and S60dE is 330.
            degrees = (letter == L'N') == (last == L'E') ? start - amount : start + amount;
        }
    } else {
        double value = 0.0;
        bool marked = false;
        status = angle(p, value, marked);
        if (status != RTNORM)
            return RTERROR;
        if (*p == L' ')
            ++p;
        // Text with degree, minute or second marks is degrees whatever the unit code says.
        int unit = units;
        if (*p != L'\0') {
            // A unit letter must be the last character and may not follow text that already has
            // degree, minute or second marks.
            if (marked || p[1] != L'\0')
                return RTERROR;
            // A D gets here only after a blank, as in "45 d", because angle takes one directly
            // after the number as a mark. "50g" is 50 grads and so 45 degrees.
            const wchar_t mark = formatterUpper(*p);
            unit = mark == L'D' ? kDegrees : mark == L'G' ? kGrads : kRadians;
        } else if (marked) {
            unit = kDegrees;
        }
        // A bare number under degrees-minutes-seconds or surveyor units is read as decimal
        // degrees.
        if (unit == kDegrees || unit == kDegMinSec || unit == kSurveyor) {
            degrees = value;
        } else if (unit == kGrads) {
            degrees = value * 0.9;
        } else {
            inDegrees = false;
            radians = value;
        }
    }
    double result = inDegrees ? angleToRadian(degrees) : radians;
    if (!std::isfinite(result))
        return RTERROR;
    // The magnitude is folded into one turn before the sign is applied, so a negative angle
    // becomes the rest of the turn: -90 degrees gives three quarters of it.
    if (normalize) {
        result = unsignedNormalizeAngle(result);
        if (minus)
            result = kFormatterTwoPi - result;
    } else if (minus) {
        result = -result;
    }
    out = result;
    return status;
}

// Colour methods without a case here give an empty text. The other texts are in forms that
// unformatColor reads back.
TgString OrelUnitsFormatter::formatColor(const KtCmColor &color)
{
    switch (color.colorMethod()) {
    case KtCmEntityColor::kByLayer:
        return TgString(L"BYLAYER");
    case KtCmEntityColor::kByBlock:
        return TgString(L"BYBLOCK");
    case KtCmEntityColor::kByColor:
        return formatterText(OrelTextCommon::format(L"RGB:%d,%d,%d", int(color.red()),
                                                    int(color.green()), int(color.blue())));
    case KtCmEntityColor::kByACI:
    case KtCmEntityColor::kForeground:
        return formatterText(OrelTextCommon::format(L"%d", int(color.colorIndex())));
    default:
        return TgString();
    }
}

// Has no failure result: text that is neither a known name nor an index from 0 to 256 ends as
// index 256. Letter case and one quote at either end are ignored.
KtCmColor OrelUnitsFormatter::unformatColor(const TgString &text)
{
    std::wstring t = text.c_str();
    if (!t.empty() && t.front() == L'"')
        t.erase(0, 1);
    if (!t.empty() && t.back() == L'"')
        t.pop_back();
    std::transform(t.begin(), t.end(), t.begin(), formatterUpper);

    KtCmColor color;
    if (t == L"BYLAYER") {
        (void)color.setColorMethod(KtCmEntityColor::kByLayer);
        return color;
    }
    if (t == L"BYBLOCK") {
        (void)color.setColorMethod(KtCmEntityColor::kByBlock);
        return color;
    }
    // A component that is missing, unreadable or above 255 takes the value before it, and red
    // takes 0. RGB:10 is 10,10,10 and RGB:300,20 is 0,20,20.
    if (t.compare(0, 4, L"RGB:") == 0) {
        std::vector<std::wstring> parts(1);
        for (size_t i = 4; i < t.size(); ++i) {
            if (t[i] == L',')
                parts.emplace_back();
            else
                parts.back() += t[i];
        }
        // Fills missing components with empty text, which toInt refuses, and drops any beyond the
        // third.
        parts.resize(3);
        int red = 0;
        if (!formatterColorPart(parts[0], 255, red))
            red = 0;
        int green = red;
        if (!formatterColorPart(parts[1], 255, green))
            green = red;
        int blue = green;
        if (!formatterColorPart(parts[2], 255, blue))
            blue = green;
        (void)color.setRGB(static_cast<unsigned char>(red), static_cast<unsigned char>(green),
                           static_cast<unsigned char>(blue));
        return color;
    }
    const wchar_t *const names[] = {L"RED",  L"YELLOW",  L"GREEN", L"CYAN",
                                    L"BLUE", L"MAGENTA", L"WHITE"};
    int index = 256;
    const auto named = std::find(std::begin(names), std::end(names), t);
    if (named != std::end(names)) {
        // The order of names carries the meaning: RED stands first and is index 1, WHITE last and
        // is 7.
        index = int(named - std::begin(names)) + 1;
    } else if (!formatterColorPart(t.substr(0, t.find(L',')), 256, index)) {
        index = 256;
    }
    (void)color.setColorMethod(KtCmEntityColor::kByACI);
    (void)color.setColorIndex(static_cast<unsigned short>(index));
    return color;
}

// Folds into one turn: results lie in [0, 2 pi) for an angle of zero or more, and in (0, 2 pi] for
// a negative one.
double OrelUnitsFormatter::unsignedNormalizeAngle(double angle)
{
    if (angle >= 0.0)
        return std::fmod(angle, kFormatterTwoPi);
    return kFormatterTwoPi - std::fmod(-angle, kFormatterTwoPi);
}

// Removes whole turns but keeps the sign, so results lie between -2 pi and 2 pi, not within half a
// turn.
double OrelUnitsFormatter::signedNormalizeAngle(double angle)
{
    if (angle >= 0.0)
        return std::fmod(angle, kFormatterTwoPi);
    return -std::fmod(-angle, kFormatterTwoPi);
}

double OrelUnitsFormatter::angleToDegree(double angle)
{
    return angle / kFormatterPi * 180.0;
}

double OrelUnitsFormatter::angleToRadian(double angle)
{
    return angle * kFormatterPi / 180.0;
}

// Takes signs and blanks in any mix before the digits, an odd number of minuses making the result
// negative, and blanks after them. Text without digits, other characters or a value outside the
// two bounds, which are themselves allowed, returns RTERROR and leaves value as it was.
int OrelUnitsFormatter::toInt(int &value, const TgString &text, int minimum, int maximum)
{
    const wchar_t *p = text.c_str();
    bool minus = false;
    while (*p == L' ' || *p == L'+' || *p == L'-') {
        if (*p == L'-')
            minus = !minus;
        ++p;
    }
    long long magnitude = 0;
    int digits = 0;
    for (; formatterDigit(*p); ++p, ++digits) {
        magnitude = magnitude * 10 + (*p - L'0');
        // Tested after every digit, so magnitude stays far inside a long long however many digits
        // follow. The limit holds before the sign is applied, so -2147483648 is refused.
        if (magnitude > 2147483647)
            return RTERROR;
    }
    while (*p == L' ')
        ++p;
    if (digits == 0 || *p != L'\0')
        return RTERROR;
    const long long result = minus ? -magnitude : magnitude;
    if (result < minimum || result > maximum)
        return RTERROR;
    value = int(result);
    return RTNORM;
}

// The size includes the terminator: 12.5 at precision 2 in a buffer of 4 is cut to "12." and
// returns 3. A null buffer or a size below 1 returns 0 with nothing written.
int OrelUnitsFormatter::formatDecimal(wchar_t *buffer, int size, double value, int precision,
                                      int zeroFlags)
{
    if (buffer == nullptr || size <= 0)
        return 0;
    const std::wstring text =
            formatterDecimal(value, std::clamp(precision, 0, kFormatterMaxPrecision), zeroFlags);
    const size_t count = std::min(text.size(), size_t(size - 1));
    std::wmemcpy(buffer, text.data(), count);
    buffer[count] = L'\0';
    return int(count);
}

// Steps over one sign at most. A second sign stays in the text, where number then refuses it.
bool OrelUnitsFormatter::negative(const wchar_t *&text)
{
    if (*text == L'+') {
        ++text;
        return false;
    }
    if (*text == L'-') {
        ++text;
        return true;
    }
    return false;
}

// Adds up in a double, so a long run of digits loses precision but does not overflow an integer. A
// point passes the test without being read, giving 0, so parseNumber checks for a digit before it
// calls.
int OrelUnitsFormatter::integer(const wchar_t *&text, double &value)
{
    if (!formatterDigit(*text) && *text != L'.')
        return RTERROR;
    double digits = 0.0;
    for (; formatterDigit(*text); ++text)
        digits = digits * 10.0 + (*text - L'0');
    value = digits;
    return RTNORM;
}

// Reads an unsigned number; signs are the caller's business. The text pointer moves on success
// alone, and value is 0 after a failure.
int OrelUnitsFormatter::number(const wchar_t *&text, double &value)
{
    value = 0.0;
    if (!formatterDigit(*text) && *text != L'.')
        return RTERROR;
    const wchar_t *p = text;
    double result = 0.0;
    for (; formatterDigit(*p); ++p)
        result = result * 10.0 + (*p - L'0');
    if (*p == L'.') {
        // The fraction digits as one whole number, divided once: 0.1 reads as the double 0.1.
        double digits = 0.0;
        double scale = 1.0;
        for (++p; formatterDigit(*p); ++p) {
            // Digits beyond this are skipped, as scale would otherwise overflow to infinity and
            // spoil the division.
            if (scale < 1e300) {
                digits = digits * 10.0 + (*p - L'0');
                scale *= 10.0;
            }
        }
        result += digits / scale;
    }
    if (*p == L'e' || *p == L'E') {
        const wchar_t *q = p + 1;
        bool minus = false;
        if (*q == L'+' || *q == L'-')
            minus = *q++ == L'-';
        if (formatterDigit(*q)) {
            int exponent = 0;
            for (; formatterDigit(*q); ++q) {
                // Stops growing past the cap, which keeps the int from overflowing; the digits are
                // still consumed.
                if (exponent < kFormatterExponentCap)
                    exponent = exponent * 10 + (*q - L'0');
            }
            // A zero must not be scaled: 0e999 would be 0 times infinity, which is NaN.
            if (result != 0.0)
                result *= std::pow(10.0, minus ? -exponent : exponent);
            p = q;
        } else if (*q == L'\0') {
            // "5e" and "5e-" leave the value as it is.
            p = q;
        }
    }
    text = p;
    value = result;
    return RTNORM;
}

// Continues after a first number x that the caller has read: a foot mark makes x feet, then come
// inches, a fraction or both. 1'-6 3/4" arrives with x 1 and gives 12 + 6.75 = 18.75. Since x is
// passed by value, the caller may name the same variable for x and value. On failure value stays,
// but text moves to where reading stopped.
int OrelUnitsFormatter::parseNumber(const wchar_t *&text, double x, double &value)
{
    const wchar_t *p = text;
    const bool feet = *p == L'\'';
    if (feet) {
        x *= 12.0;
        ++p;
    }
    if (*p == L' ' || *p == L'-')
        ++p;
    double last = 0.0;
    int status = number(p, last);
    if (status != RTNORM) {
        text = p;
        return status;
    }
    double wholeInches = 0.0;
    bool separated = false;
    // A second separator shows that the number just read was whole inches, and the next one is the
    // numerator of a fraction.
    if (*p == L' ' || *p == L'-') {
        wholeInches = last;
        separated = true;
        ++p;
        status = number(p, last);
        if (status != RTNORM) {
            text = p;
            return status;
        }
    }
    double inches = last;
    if (*p == L'/') {
        ++p;
        // integer would accept a point here and read 0, so a digit is required first.
        if (!formatterDigit(*p)) {
            text = p;
            return RTERROR;
        }
        double denominator = 0.0;
        (void)integer(p, denominator);
        if (denominator == 0.0) {
            text = p;
            return RTERROR;
        }
        inches = wholeInches + last / denominator;
        status = RTNORM;
    } else if (separated || !feet) {
        // Without feet only a fraction may follow a number (1 1/2), and a separator after whole
        // inches promises one: 6-7 and 6 7 are no lengths.
        text = p;
        return RTERROR;
    }
    if (*p == kFormatterInchMark)
        ++p;
    text = p;
    // Without a separator wholeInches is 0 and x holds the whole part, so 1 1/2 is 1 + 0.5.
    value = x + inches;
    return status;
}

int OrelUnitsFormatter::numberForAngle(const wchar_t *&text, double &value)
{
    if (*text == L'd' || *text == L'D' || *text == L'\'' || *text == L'"') {
        value = 0.0;
        return RTERROR;
    }
    return number(text, value);
}

// Reads a number with optional degree, minute and second marks and returns decimal degrees, or the
// bare number with marked false, whose unit the caller decides. 45d30'15" is 45 + 30/60 + 15/3600,
// about 45.5042. The text pointer moves on success alone.
int OrelUnitsFormatter::angle(const wchar_t *&text, double &degrees, bool &marked)
{
    marked = false;
    degrees = 0.0;
    if (*text == L'\0')
        return RTERROR;
    const wchar_t *p = text;
    double value = 0.0;
    int status = numberForAngle(p, value);
    if (status != RTNORM)
        return status;
    // After a mark, a number must carry its own mark.
    auto markedPart = [&p](wchar_t mark, double &part) {
        // A part that is not there is no error and leaves its value at 0.
        if (!formatterDigit(*p) && *p != L'.')
            return true;
        const wchar_t *q = p;
        (void)number(q, part);
        // Fails without moving p, but part has already been written, so a caller that tries
        // another mark must reset it.
        if (*q != mark)
            return false;
        p = q + 1;
        return true;
    };
    double result = value;
    if (*p == L'd' || *p == L'D' || *p == kFormatterDegreeSign) {
        ++p;
        marked = true;
        double minutes = 0.0;
        double seconds = 0.0;
        const wchar_t *beforeMinutes = p;
        if (!markedPart(L'\'', minutes)) {
            // A number right after the degrees may be the seconds alone.
            p = beforeMinutes;
            minutes = 0.0;
            // In 45d15" the 15 fails as minutes because its mark is the inch sign, and is read
            // again here as seconds.
            if (!markedPart(L'"', seconds))
                return RTERROR;
        } else if (p != beforeMinutes && !markedPart(L'"', seconds)) {
            return RTERROR;
        }
        result = value + minutes / 60.0 + seconds / 3600.0;
    } else if (*p == L'\'') {
        ++p;
        marked = true;
        double seconds = 0.0;
        if (!markedPart(L'"', seconds))
            return RTERROR;
        // Minutes without degrees: 30'15" is 0.5 + 15/3600 degrees. After this mark only seconds
        // can follow.
        result = value / 60.0 + seconds / 3600.0;
    } else if (*p == L'"') {
        ++p;
        marked = true;
        result = value / 3600.0;
    }
    text = p;
    degrees = result;
    return status;
}
