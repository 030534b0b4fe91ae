// Measurement formatting: a dimension's measured value as the contents of its text entity, in
// every linear unit format, with limits, tolerances, alternate units and the user's text.
//
// Every number is written here digit by digit or through pvDToStr, never through printf: the
// text goes into drawings and onto screens whatever the process locale says, and the numbers of
// the MText codes ("\H0.750000x;") must keep their point.

#include "KtDbDatabase.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbFunctions.h"
#include "KtDbSymbolTable.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtDimRecomputor.h"
#include "PvRealText.h"

#include <cmath>
#include <cstdint>
#include <cwchar>
#include <string>

namespace {

constexpr double kDimZero = 1e-10;
// Beyond this many decimals a double has nothing left to show; the bound also keeps 10^p and the
// steps of the rounding finite.
constexpr int kDimMaxDecimals = 100;
// Fractions finer than 1/2^30 have no meaning in a drawing and would not fit the counters.
constexpr int kDimMaxFractionBits = 30;
// Whole numbers are written as integers only below this; larger values are not lengths.
constexpr double kDimMaxWhole = 1e18;

using DimTextBuf = std::wstring;

/// 0.1^decimals and 10^decimals as std::pow gives them (the steps the texts are rounded to depend
/// on those very values), for 0 to kDimMaxDecimals decimals, computed once.
struct DimPowers
{
    double tenth[kDimMaxDecimals + 1];
    double ten[kDimMaxDecimals + 1];

    DimPowers()
    {
        for (int i = 0; i <= kDimMaxDecimals; ++i) {
            tenth[i] = std::pow(0.1, i);
            ten[i] = std::pow(10.0, i);
        }
    }
};

const DimPowers &dimPowers()
{
    static const DimPowers powers;
    return powers;
}

/// floor(x), plus 1 when the fraction is a half or more.
double dimRoundHalfUp(double x)
{
    const double f = std::floor(x);
    return x - f >= 0.5 ? f + 1.0 : f;
}

/// x rounded to a multiple of step; x unchanged when the quotient is not finite. -0 becomes 0.
double dimRoundToStep(double x, double step)
{
    const double q = x / step;
    if (!std::isfinite(q))
        return x;
    return dimRoundHalfUp(q) * step + 0.0;
}

int dimDecimals(std::int16_t precision)
{
    return precision < 0 ? 0 : (precision > kDimMaxDecimals ? kDimMaxDecimals : precision);
}

void dimAppendInt(DimTextBuf &out, long long value)
{
    wchar_t digits[24];
    int n = 0;
    unsigned long long v = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                     : static_cast<unsigned long long>(value);
    do {
        digits[n++] = static_cast<wchar_t>(L'0' + v % 10);
        v /= 10;
    } while (v != 0);
    if (value < 0)
        out.push_back(L'-');
    while (n > 0)
        out.push_back(digits[--n]);
}

/// The text of pvDToStr in format 'f' or 'E'.
void dimAppendReal(DimTextBuf &out, double value, char format, int decimals)
{
    // 309 digits of the largest double, the point, the decimals and the sign fit.
    char buffer[2 * kDimMaxDecimals + 400];
    const int n = pvDToStr(buffer, sizeof buffer, value, format, decimals, 0);
    for (int i = 0; i < n; ++i)
        out.push_back(static_cast<unsigned char>(buffer[i]));
}

/// The number of a "\H" code: six decimals, a point whatever the locale.
void dimAppendHeight(DimTextBuf &out, double height)
{
    dimAppendReal(out, height, 'f', 6);
}

void dimSuppressZeros(DimTextBuf &text, bool leading, bool trailing, int decimals)
{
    if (leading) {
        std::size_t n = 0;
        while (n < text.size() && text[n] == L'0')
            ++n;
        text.erase(0, n);
    }
    if (trailing && decimals > 0) {
        while (!text.empty() && text.back() == L'0')
            text.pop_back();
        if (!text.empty() && text.back() == L'.')
            text.pop_back();
    }
}

/// The value decimal text shows: the round-off nudged down by 1e-11 so that an exact half of
/// its step rounds down, then the last digit nudged up by 1e-10 so that a half there rounds up.
double dimDecimalRound(double value, int decimals, double roundOff)
{
    const double r = std::fabs(roundOff);
    if (r > kDimZero)
        value = dimRoundToStep(value - 1e-11, r);
    const double q = dimPowers().tenth[decimals];
    if (q > r)
        value = dimRoundToStep(value + 1e-10, q);
    return value;
}

void dimDecimal(DimTextBuf &out, bool leading, bool trailing, int decimals, double value,
                double roundOff, wchar_t separator)
{
    out.clear();
    dimAppendReal(out, dimDecimalRound(value, decimals, roundOff), 'f', decimals);
    dimSuppressZeros(out, leading, trailing, decimals);
    if (out.empty())
        out = L"0";
    if (separator != 0) {
        for (wchar_t &c : out) {
            if (c == L'.')
                c = separator;
        }
    }
}

/// The rounding of the desktop and scientific forms: the round-off without nudge, and the
/// decimal places only when the round-off did not go up.
double dimPlainRound(double value, int decimals, double roundOff)
{
    double r = value;
    if (std::fabs(roundOff) > kDimZero)
        r = dimRoundToStep(value, std::fabs(roundOff));
    if (value >= r) {
        const double scaled = dimPowers().ten[decimals] * r;
        if (std::isfinite(scaled))
            r = dimRoundHalfUp(scaled) * dimPowers().tenth[decimals] + 0.0;
    }
    return r;
}

void dimWindows(DimTextBuf &out, bool leading, bool trailing, int decimals, double value,
                double roundOff)
{
    out.clear();
    dimAppendReal(out, dimPlainRound(value, decimals, roundOff), 'f', decimals);
    dimSuppressZeros(out, leading, trailing, decimals);
}

void dimScientific(DimTextBuf &out, int decimals, double value, double roundOff)
{
    out.clear();
    dimAppendReal(out, dimPlainRound(value, decimals, roundOff), 'E', decimals);
    // pvDToStr writes three exponent digits; the dimension shows two (no double needs more
    // than 308). Anything else (infinity, NaN) stays as written.
    const std::size_t n = out.size();
    if (n >= 5 && out[n - 5] == L'E' && out[n - 3] == L'0')
        out.erase(n - 3, 1);
}

/// A number too large for feet, inches and fractions: the whole number alone.
bool dimHugeWhole(DimTextBuf &out, double value)
{
    if (std::isfinite(value) && std::fabs(value) < kDimMaxWhole)
        return false;
    out.clear();
    dimAppendReal(out, value, 'f', 0);
    return true;
}

struct DimFraction
{
    bool negative = false;
    long long whole = 0;
    long long numerator = 0;
    long long denominator = 1;
};

/// |value| to the nearest 1/2^bits, the fraction reduced.
DimFraction dimFraction(double value, int bits)
{
    DimFraction f;
    f.negative = value < 0.0;
    value = std::fabs(value);
    f.denominator = 1LL << bits;
    value = dimRoundToStep(value, 1.0 / static_cast<double>(f.denominator));
    const double whole = std::floor(value);
    f.whole = static_cast<long long>(whole);
    f.numerator = static_cast<long long>(
            dimRoundHalfUp((value - whole) * static_cast<double>(f.denominator)));
    if (f.numerator >= f.denominator) { // a large value whose sixteenths are not exact
        ++f.whole;
        f.numerator = 0;
    }
    while (f.numerator != 0 && f.numerator % 2 == 0) {
        f.numerator /= 2;
        f.denominator /= 2;
    }
    return f;
}

/// "n\/d" in a stack, "n/d" unstacked, "{\Hhx;\Sn#d;}" or "{\Hhx;\Sn/d;}" stacked; false (and
/// nothing written) for an unknown fraction format.
bool dimAppendFraction(DimTextBuf &out, long long numerator, long long denominator,
                       std::int16_t fracFormat, bool inStack, bool plainFraction, double fracHeight)
{
    if (inStack) {
        dimAppendInt(out, numerator);
        out += L"\\/";
        dimAppendInt(out, denominator);
        return true;
    }
    if (plainFraction || fracFormat == 2) {
        dimAppendInt(out, numerator);
        out.push_back(L'/');
        dimAppendInt(out, denominator);
        return true;
    }
    if (fracFormat != 0 && fracFormat != 1)
        return false;
    out += L"{\\H";
    dimAppendHeight(out, fracHeight);
    out += L"x;\\S";
    dimAppendInt(out, numerator);
    out.push_back(fracFormat == 1 ? L'#' : L'/');
    dimAppendInt(out, denominator);
    out += L";}";
    return true;
}

int dimFractionBits(std::int16_t precision)
{
    return precision < 0 ? 0 : (precision > kDimMaxFractionBits ? kDimMaxFractionBits : precision);
}

/// Fractional text into out; out is left as it was for an unknown fraction format. A negative
/// value is written as its magnitude behind "-", so that a fraction without whole part keeps its
/// sign.
void dimFractional(DimTextBuf &out, int bits, double value, double roundOff,
                   std::int16_t fracFormat, bool inStack, bool plainFraction, double fracHeight)
{
    const double r = std::fabs(roundOff);
    if (r > kDimZero) {
        const double rounded = dimRoundToStep(value, r);
        if (rounded <= value)
            value = rounded;
        else // decide a value sitting on a half of the round-off after the decimal rounding
            value = dimRoundToStep(
                    dimRoundHalfUp(value * dimPowers().ten[bits]) * dimPowers().tenth[bits], r);
    }
    if (dimHugeWhole(out, value))
        return;
    const DimFraction f = dimFraction(value, bits);
    DimTextBuf text;
    if (f.negative && (f.whole != 0 || f.numerator != 0))
        text.push_back(L'-');
    if (f.numerator == 0) {
        dimAppendInt(text, f.whole);
        out = text;
        return;
    }
    if (f.whole != 0) {
        dimAppendInt(text, f.whole);
        // Unstacked fractions stand apart from the whole number; stacks follow it directly.
        if (inStack || plainFraction || fracFormat == 2)
            text.push_back(L' ');
    }
    if (!dimAppendFraction(text, f.numerator, f.denominator, fracFormat, inStack, plainFraction,
                           fracHeight))
        return;
    out = text;
}

void dimArchitectural(DimTextBuf &out, int bits, double value, double roundOff,
                      std::int16_t fracFormat, bool inStack, bool plainFraction,
                      bool zeroFeetSuppressed, bool zeroInchesSuppressed, double fracHeight)
{
    if (std::fabs(roundOff) > kDimZero)
        value = dimRoundToStep(value, std::fabs(roundOff));
    if (dimHugeWhole(out, value))
        return;
    // The magnitude is laid out and the sign put in front: feet and inches of a negative length
    // would otherwise each carry one.
    const DimFraction f = dimFraction(value, bits);
    const long long total = f.whole;
    const long long feet = total / 12;
    const long long rest = total - 12 * feet;

    DimTextBuf inches;
    if (f.numerator != 0) {
        const bool apart = inStack || plainFraction || fracFormat == 2;
        const bool withWhole =
                inStack || plainFraction || total > 11 || rest != 0 || !zeroFeetSuppressed;
        if (withWhole) {
            dimAppendInt(inches, rest);
            if (apart)
                inches.push_back(L' ');
        }
        if (dimAppendFraction(inches, f.numerator, f.denominator, fracFormat, inStack,
                              plainFraction, fracHeight))
            inches.push_back(L'"');
        else
            inches.clear();
    } else if (rest != 0) {
        dimAppendInt(inches, rest);
        inches.push_back(L'"');
    } else if (!zeroInchesSuppressed) {
        inches = L"0\"";
    }

    DimTextBuf text;
    if (total > 11 || !zeroFeetSuppressed) {
        dimAppendInt(text, feet);
        text.push_back(L'\'');
        if (!inches.empty()) {
            text.push_back(L'-');
            text += inches;
        }
    } else {
        text = inches;
    }
    if (text.empty() && (inStack || plainFraction))
        text = L"0\"";
    if (f.negative && !text.empty() && (f.whole != 0 || f.numerator != 0))
        text.insert(text.begin(), L'-');
    out = text;
}

/// Engineering: feet and decimal inches. The inches keep the point: the separator does not
/// apply to this format.
void dimEngineering(DimTextBuf &out, int decimals, double value, double roundOff, std::int16_t zin)
{
    value = dimDecimalRound(value, decimals, roundOff);
    if (dimHugeWhole(out, value))
        return;
    const bool negative = value < 0.0;
    value = std::fabs(value);
    const bool zeroFeetSuppressed = (zin & 3) == 0 || (zin & 3) == 3;
    const bool zeroInchesShown = (zin & 1) != 0;
    double feet = std::floor(value / 12.0);
    double inches = std::fmod(value, 12.0);
    // The value is rounded already: rounding the rest to the round-off again would move it
    // whenever the step does not divide a foot (45 at 15 would show 3'-15"). A rest just below
    // 12 that shows as 12 is a foot.
    if (dimDecimalRound(inches, decimals, 0.0) >= 12.0) {
        feet += 1.0;
        inches = 0.0;
    }
    DimTextBuf inchText;
    dimDecimal(inchText, (zin & 4) != 0, (zin & 8) != 0, decimals, inches, 0.0, 0);

    DimTextBuf text;
    if (negative && (feet != 0.0 || inches > kDimZero))
        text.push_back(L'-');
    const long long wholeFeet = static_cast<long long>(feet);
    if (zeroFeetSuppressed && wholeFeet == 0) {
        text += inchText;
        text.push_back(L'"');
    } else if (inches > kDimZero || inches < -kDimZero || zeroInchesShown) {
        dimAppendInt(text, wholeFeet);
        text += L"'-";
        text += inchText;
        text.push_back(L'"');
    } else {
        dimAppendInt(text, wholeFeet);
        text.push_back(L'\'');
    }
    out = text;
}

/// One number in one unit format; out is left as it was for an unknown unit.
void dimFormatNumber(DimTextBuf &out, double value, std::int16_t unit, std::int16_t precision,
                     double roundOff, std::int16_t zin, wchar_t separator, std::int16_t fracFormat,
                     bool inStack, bool plainFraction, double fracHeight)
{
    const bool leading = (zin & 4) != 0;
    const bool trailing = (zin & 8) != 0;
    switch (unit) {
    case 1:
        dimScientific(out, dimDecimals(precision), value, roundOff);
        break;
    case 2:
        dimDecimal(out, leading, trailing, dimDecimals(precision), value, roundOff, separator);
        break;
    case 3:
        dimEngineering(out, dimDecimals(precision), value, roundOff, zin);
        break;
    case 4:
        dimArchitectural(out, dimFractionBits(precision), value, roundOff, fracFormat, inStack,
                         plainFraction, (zin & 3) == 0 || (zin & 3) == 3, (zin & 1) == 0,
                         fracHeight);
        break;
    case 5:
        dimFractional(out, dimFractionBits(precision), value, roundOff, fracFormat, inStack,
                      plainFraction, fracHeight);
        break;
    case 6:
        dimWindows(out, leading, trailing, dimDecimals(precision), value, roundOff);
        break;
    default:
        break;
    }
}

DimTextBuf dimText(const KtString &text)
{
    const wchar_t *p = text.kwszPtr();
    return p != nullptr ? DimTextBuf(p) : DimTextBuf();
}

KtString dimKtString(const DimTextBuf &text)
{
    return KtString(text.c_str());
}

/// Replaces the first "what" of text by with; false when there is none.
bool dimReplaceFirst(DimTextBuf &text, const wchar_t *what, const DimTextBuf &with)
{
    const std::size_t at = text.find(what);
    if (at == DimTextBuf::npos)
        return false;
    text.replace(at, std::char_traits<wchar_t>::length(what), with);
    return true;
}

/// The run of "\" and "X" that ends the text: a template ending in "\X" leaves one behind the
/// number when nothing follows on the second line.
void dimTrimTrailingSplit(DimTextBuf &text)
{
    while (!text.empty() && (text.back() == L'\\' || text.back() == L'X'))
        text.pop_back();
}

/// The height of dimension text: the fixed height of the dimension's text style (or of the
/// drawing's current one, or of "Standard"), else DIMTXT × DIMSCALE.
double dimTextHeight(const KtDbDimStyleTableRecord *style, KtDbDatabase *db)
{
    const double fallback = style->dimscale() * style->dimtxt();
    KtDbObjectId styleId = style->dimtxsty();
    if (styleId.isNull() && db != nullptr)
        styleId = db->textstyle();
    KtDbObject *object = nullptr;
    if (styleId.isNull()
        || ktdbOpenKtDbObject(object, styleId, KtDb::kForRead, KtDbTextStyleTableRecord::desc())
                   != Tavo::eOk) {
        object = nullptr;
        KtDbSymbolTable *table = nullptr;
        if (db == nullptr || db->getTextStyleTable(table, KtDb::kForRead) != Tavo::eOk)
            return fallback;
        KtDbObjectId standard;
        const Tavo::ErrorStatus es = table->getAt(L"Standard", standard);
        (void)table->close();
        if (es != Tavo::eOk
            || ktdbOpenKtDbObject(object, standard, KtDb::kForRead,
                                  KtDbTextStyleTableRecord::desc())
                       != Tavo::eOk)
            return fallback;
    }
    const double size = static_cast<KtDbTextStyleTableRecord *>(object)->textSize();
    (void)object->close();
    return std::fabs(size) > kDimZero ? size : fallback;
}

} // namespace

bool isRealEqual(double a, double b)
{
    if (std::fabs(b) <= 1e-11)
        return std::fabs(a) <= 1e-11;
    return std::fabs(a - b) <= std::fabs(b * 1e-11);
}

void KtDimRecomputor::formatDimDecStr(KtString &text, bool suppressLeading, bool suppressTrailing,
                                      std::int16_t precision, double value, double roundOff,
                                      wchar_t separator)
{
    DimTextBuf out;
    dimDecimal(out, suppressLeading, suppressTrailing, dimDecimals(precision), value, roundOff,
               separator);
    text = out.c_str();
}

void KtDimRecomputor::formatDimWindowsStr(KtString &text, bool suppressLeading,
                                          bool suppressTrailing, std::int16_t precision,
                                          double value, double roundOff)
{
    DimTextBuf out;
    dimWindows(out, suppressLeading, suppressTrailing, dimDecimals(precision), value, roundOff);
    text = out.c_str();
}

void KtDimRecomputor::formatDimScientStr(KtString &text, std::int16_t precision, double value,
                                         double roundOff)
{
    DimTextBuf out;
    dimScientific(out, dimDecimals(precision), value, roundOff);
    text = out.c_str();
}

void KtDimRecomputor::formatDimFracStr(KtString &text, std::int16_t precision, double value,
                                       double roundOff, std::int16_t fracFormat, bool inStack,
                                       bool plainFraction, double fracHeight)
{
    DimTextBuf out = dimText(text);
    dimFractional(out, dimFractionBits(precision), value, roundOff, fracFormat, inStack,
                  plainFraction, fracHeight);
    text = out.c_str();
}

void KtDimRecomputor::formatDimArcStr(KtString &text, std::int16_t precision, double value,
                                      double roundOff, std::int16_t fracFormat, bool inStack,
                                      bool plainFraction, bool zeroFeetSuppressed,
                                      bool zeroInchesSuppressed, double fracHeight)
{
    DimTextBuf out;
    dimArchitectural(out, dimFractionBits(precision), value, roundOff, fracFormat, inStack,
                     plainFraction, zeroFeetSuppressed, zeroInchesSuppressed, fracHeight);
    text = out.c_str();
}

void KtDimRecomputor::formatDimStr(KtString &text, double value, std::int16_t unit,
                                   std::int16_t precision, double roundOff, std::int16_t zin,
                                   wchar_t separator, std::int16_t fracFormat, bool inStack,
                                   bool plainFraction, double fracHeight)
{
    if (unit < 1 || unit > 6)
        return;
    // Only a fraction of an unknown fraction format leaves the text as it was.
    DimTextBuf out = unit == 5 ? dimText(text) : DimTextBuf();
    dimFormatNumber(out, value, unit, precision, roundOff, zin, separator, fracFormat, inStack,
                    plainFraction, fracHeight);
    text = out.c_str();
}

void KtDimRecomputor::formatDimStrWithLimsAndTols(
        KtString &text, bool limits, bool tolerance, double value, std::int16_t unit,
        double minusTol, double plusTol, std::int16_t tolZin, double tolHeight,
        std::int16_t tolPrecision, double roundOff, wchar_t separator, std::int16_t fracFormat,
        double textHeight, std::int16_t zin, std::int16_t precision, KtString post)
{
    const bool scaled = std::fabs(tolHeight - 1.0) > kDimZero;
    // A stack of its own height when the tolerances are not as high as the text.
    auto wrap = [&](DimTextBuf &stack) {
        if (!scaled)
            return;
        DimTextBuf wrapped = L"{\\H";
        dimAppendHeight(wrapped, tolHeight * textHeight);
        wrapped.push_back(L';');
        wrapped += stack;
        wrapped.push_back(L'}');
        stack.swap(wrapped);
    };
    auto number = [&](double v, std::int16_t p, double r, std::int16_t z, bool inStack, bool plain,
                      double height) {
        KtString out;
        formatDimStr(out, v, unit, p, r, z, separator, fracFormat, inStack, plain, height);
        return dimText(out);
    };

    DimTextBuf out;
    if (limits) {
        out = L"\\S";
        out += number(value + plusTol, tolPrecision, roundOff, tolZin, true, false, 1.0);
        out.push_back(L'^');
        out += number(value - minusTol, tolPrecision, roundOff, tolZin, true, false, 1.0);
        out.push_back(L';');
        wrap(out);
    } else {
        out = number(value, precision, roundOff, zin, false, false, tolHeight);
    }

    if (tolerance) {
        DimTextBuf tol;
        if (isRealEqual(minusTol, plusTol)) {
            tol = L"%%p";
            tol += number(minusTol, tolPrecision, 0.0, tolZin, false, true, 1.0);
        } else {
            // A zero deviation has no sign in metric drawings.
            const bool metric = mMeasurementSystem == 1;
            const wchar_t *upperSign = plusTol >= 0.0 ? L"+" : L"-";
            const wchar_t *lowerSign = minusTol >= 0.0 ? L"-" : L"+";
            if (metric && std::fabs(plusTol) <= kDimZero)
                upperSign = L" ";
            if (metric && std::fabs(minusTol) <= kDimZero)
                lowerSign = L" ";
            tol = L"\\S";
            tol += upperSign;
            tol += number(std::fabs(plusTol), tolPrecision, 0.0, tolZin, true, false, 1.0);
            tol.push_back(L'^');
            tol += lowerSign;
            tol += number(std::fabs(minusTol), tolPrecision, 0.0, tolZin, true, false, 1.0);
            tol.push_back(L';');
        }
        wrap(tol);
        out += tol;
    }

    const DimTextBuf templ = dimText(post);
    const std::size_t value_at = templ.find(L"<>");
    const std::size_t alt_at = templ.find(L"[]");
    if (value_at == DimTextBuf::npos && alt_at == DimTextBuf::npos) {
        out += templ;
    } else if (value_at == DimTextBuf::npos || alt_at == DimTextBuf::npos) {
        const std::size_t at = value_at != DimTextBuf::npos ? value_at : alt_at;
        out = templ.substr(0, at) + out + templ.substr(at + 2);
    }
    text = out.c_str();
}

void KtDimRecomputor::prefixUnlessPostHoldsValue(KtString &text, const KtString &post,
                                                 const wchar_t *prefix)
{
    const wchar_t *postText = post.kwszPtr();
    if (postText != nullptr && std::wcsstr(postText, L"<>") != nullptr)
        return;
    text = text.precat(prefix);
}

void KtDimRecomputor::formatDimStrWithAltUnits(KtString &text, const KtDbDimStyleTableRecord *style)
{
    const std::int16_t precision = style->dimdec() < 0 ? std::int16_t(0) : style->dimdec();
    DimTextBuf userText = dimText(mDimText);
    std::size_t valueAt = userText.find(L"<>");
    // What the dimension stores and every later step reads: the measurement to 1e-10.
    mMeasurement = dimRoundToStep(mMeasurement, 1e-10);
    const double height = dimTextHeight(style, mDatabase);

    DimTextBuf out;
    if (!userText.empty() && valueAt == DimTextBuf::npos) {
        out = userText;
    } else {
        const bool limits = style->dimlim();
        const bool tolerance = style->dimtol();
        const short lunit = style->dimlunit();
        const wchar_t separator = style->dimdsep();
        KtString primary;
        formatDimStrWithLimsAndTols(primary, limits, tolerance, mMeasurement, lunit, style->dimtm(),
                                    style->dimtp(), style->dimtzin(), style->dimtfac(),
                                    style->dimtdec(), style->dimrnd(), separator, style->dimfrac(),
                                    height, style->dimzin(), precision, style->dimpost());
        out = dimText(primary);

        const std::size_t altAt = userText.find(L"[]");
        if (style->dimalt() || (valueAt != DimTextBuf::npos && altAt != DimTextBuf::npos)) {
            std::int16_t altUnit = style->dimaltu();
            std::int16_t altFrac = 2;
            switch (altUnit) {
            case 4:
            case 5:
                altFrac = style->dimfrac();
                break;
            case 6:
                altUnit = 4;
                break;
            case 7:
                altUnit = 5;
                break;
            case 8:
                altUnit = 6;
                break;
            case 2:
                altUnit = lunit == 6 ? 6 : 2;
                break;
            default:
                break;
            }
            const double factor = style->dimaltf();
            KtString alt;
            formatDimStrWithLimsAndTols(
                    alt, limits, tolerance, mMeasurement * factor, altUnit, style->dimtm() * factor,
                    style->dimtp() * factor, style->dimalttz(), style->dimtfac(), style->dimalttd(),
                    style->dimaltrnd(), separator, altFrac, height, style->dimaltz(),
                    static_cast<std::int16_t>(style->dimaltd()), style->dimapost());

            DimTextBuf part = L" ";
            // Brackets as high as the two-line stack they enclose.
            if (limits || (tolerance && std::fabs(style->dimtm() - style->dimtp()) > kDimZero)) {
                DimTextBuf h;
                dimAppendHeight(h, style->dimtfac() * height * 2.4);
                part += L"{\\o\\l\\H" + h + L";[}" + dimText(alt) + L"{\\o\\l\\H" + h + L";]}";
            } else {
                part += L"[" + dimText(alt) + L"]";
            }
            if (altAt == DimTextBuf::npos) {
                out += part;
                dimTrimTrailingSplit(out);
            } else {
                // The user's "[]" takes the alternate value for the rest of this recompute.
                userText.replace(altAt, 2, part);
                if (valueAt != DimTextBuf::npos && altAt < valueAt)
                    valueAt = valueAt + part.size() - 2;
                mDimText = dimKtString(userText);
            }
        } else {
            dimTrimTrailingSplit(out);
        }
    }

    if (style->dimtolj() != 0) {
        DimTextBuf prefix = L"\\A";
        dimAppendInt(prefix, style->dimtolj());
        prefix.push_back(L';');
        out.insert(0, prefix);
    }
    if (valueAt != DimTextBuf::npos) {
        DimTextBuf whole = userText;
        whole.replace(valueAt, 2, out);
        out.swap(whole);
    }
    if (!dimReplaceFirst(out, L"%%u", L"\\L"))
        (void)dimReplaceFirst(out, L"%%U", L"\\L");
    text = out.c_str();
}

void KtDimRecomputor::formatMeasurement(KtString &text, const KtDbDimStyleTableRecord *style)
{
    formatDimStrWithAltUnits(text, style);
    DimTextBuf out = dimText(text);
    if (dimReplaceFirst(out, L"\\X", L"\\P")) {
        mTextSplitX = true;
        text = out.c_str();
    }
}
