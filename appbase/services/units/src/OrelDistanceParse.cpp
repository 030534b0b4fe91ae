#include "KtConvertUnitUtil.h"
#include "TavoRtCodes.h"

#include <charconv>
#include <cmath>
#include <cwchar>
#include <string>
#include <vector>

#include "OrelRealText.h"

namespace {

const double kOrelParseMax = 1.2345678e304;
const double kOrelParseMin = 1.2345678e-304;
// Fraction digits past this many cannot change a double; they are read and not counted, so that
// the whole-number fraction cannot overflow.
const int kOrelFractionDigits = 300;
// An exponent beyond this is out of range however many digits follow.
const int kOrelExponentCap = 100000;

bool orelIsDigit(wchar_t ch)
{
    return ch >= L'0' && ch <= L'9';
}

bool orelIsBlank(wchar_t ch)
{
    return ch == L' ';
}

// The end of the text, or a closing inch mark that is its last character.
bool orelEndsHere(const wchar_t *p)
{
    return *p == L'\0' || (*p == L'"' && p[1] == L'\0');
}

// The digits after a point as a fraction below 1, accumulated as a whole number.
double orelFractionDigits(const wchar_t *&p, int &count)
{
    double digits = 0.0;
    int scale = 0;
    count = 0;
    for (; orelIsDigit(*p); ++p, ++count) {
        if (scale < kOrelFractionDigits) {
            digits = digits * 10.0 + (*p - L'0');
            ++scale;
        }
    }
    for (int i = 0; i < scale; ++i)
        digits /= 10.0;
    return digits;
}

// M/D with a non-zero denominator; p stays where reading stopped.
bool orelReadFraction(const wchar_t *&p, double &fraction)
{
    double numerator = 0.0;
    double denominator = 0.0;
    int count = 0;
    gathervalue(p, numerator, count);
    if (count == 0 || *p != L'/')
        return false;
    ++p;
    gathervalue(p, denominator, count);
    if (count == 0 || !(denominator > 0.0))
        return false;
    fraction = numerator / denominator;
    return true;
}

// The inches of the digit run `whole` and of what follows it at p: nothing, "/D" (whole is the
// numerator; only where allowed), ".f", " M/D" or "-M/D", each with an optional closing inch mark.
bool orelReadInchTail(const wchar_t *p, double whole, bool allowSlash, double &inches)
{
    if (orelEndsHere(p)) {
        inches = whole;
        return true;
    }
    double fraction = 0.0;
    int count = 0;
    if (*p == L'/') {
        ++p;
        gathervalue(p, fraction, count);
        if (!allowSlash || count == 0 || !(fraction > 0.0) || !orelEndsHere(p))
            return false;
        inches = whole / fraction;
        return true;
    }
    if (*p == L'.') {
        ++p;
        fraction = orelFractionDigits(p, count);
    } else if (orelIsBlank(*p) || *p == L'-') {
        ++p;
        if (!orelReadFraction(p, fraction))
            return false;
    } else {
        return false;
    }
    if (!orelEndsHere(p))
        return false;
    inches = whole + fraction;
    return true;
}

// Inches after F' (p just past the apostrophe, not at the end). A fraction M/D follows the
// apostrophe directly, never a separator.
bool orelReadInchesAfterFeet(const wchar_t *p, double &inches)
{
    bool separated = false;
    if (orelIsBlank(*p) || *p == L'-') {
        ++p;
        separated = true;
    }
    if (!orelIsDigit(*p))
        return false;
    double whole = 0.0;
    int count = 0;
    gathervalue(p, whole, count);
    return orelReadInchTail(p, whole, !separated, inches);
}

bool orelReadArchitectural(const wchar_t *p, double &inches)
{
    if (!orelIsDigit(*p) && *p != L'.')
        return false;
    double first = 0.0;
    int count = 0;
    gathervalue(p, first, count);
    if (*p == L'.') {
        ++p;
        int fractionCount = 0;
        const double value = first + orelFractionDigits(p, fractionCount);
        if (count == 0 && fractionCount == 0)
            return false;
        if (*p == L'\'' && p[1] == L'\0') {
            inches = 12.0 * value;
            return true;
        }
        if (!orelEndsHere(p))
            return false;
        inches = value;
        return true;
    }
    if (*p == L'\'') {
        ++p;
        if (*p == L'\0') {
            inches = 12.0 * first;
            return true;
        }
        double rest = 0.0;
        if (!orelReadInchesAfterFeet(p, rest))
            return false;
        inches = 12.0 * first + rest;
        return true;
    }
    return orelReadInchTail(p, first, true, inches);
}

// The value of text that parse_as_decimal accepted, at the C library's full precision. The text
// holds only ASCII digits, points, signs and exponent letters, so no locale plays a part.
bool orelFullPrecision(const wchar_t *text, double &value)
{
    const std::string narrow(text, text + std::wcslen(text));
    double parsed = 0.0;
    const std::from_chars_result read =
            std::from_chars(narrow.data(), narrow.data() + narrow.size(), parsed);
    if (read.ec != std::errc())
        return false;
    value = parsed;
    return true;
}

} // namespace

void gathervalue(const wchar_t *&text, double &value, int &count)
{
    value = 0.0;
    count = 0;
    if (text == nullptr)
        return;
    for (; orelIsDigit(*text); ++text, ++count)
        value = value * 10.0 + (*text - L'0');
}

// The blanks of the trailing end and between the words are trimmed as the unit conversion trims
// them; leading tabs and carriage returns are this parser's own.
void trimWhiteSpace(wchar_t *text, const wchar_t *options)
{
    if (text == nullptr)
        return;
    // A text of spaces only becomes empty.
    KtConvertUnitUtil::pv_trim(text, L"");
    if (options == nullptr)
        return;
    for (const wchar_t *option = options; *option; ++option) {
        switch (*option) {
        case L'B':
        case L'b':
            if (text[0] == L' ' || text[0] == L'\t') {
                const size_t skip = std::wcsspn(text, L" \t");
                std::wmemmove(text, text + skip, std::wcslen(text + skip) + 1);
            }
            break;
        case L'E':
        case L'e':
            if (wchar_t *cr = std::wcschr(text, L'\r'))
                *cr = L'\0';
            KtConvertUnitUtil::pv_trim(text, L"e");
            break;
        case L'M':
        case L'm':
            KtConvertUnitUtil::pv_trim(text, L"m");
            break;
        default:
            break;
        }
    }
}

int parse_as_decimal(const wchar_t *text, double &result)
{
    result = 0.0;
    if (text == nullptr)
        return RTERROR;
    const wchar_t *p = text;
    if (!orelIsDigit(*p) && !(*p == L'.' && p[1] != L'\0'))
        return RTERROR;
    double value = 0.0;
    int count = 0;
    gathervalue(p, value, count);
    if (*p == L'.') {
        ++p;
        if (*p != L'\0' && !orelIsDigit(*p))
            return RTERROR;
        value += orelFractionDigits(p, count);
    }
    if (*p == L'E' || *p == L'e') {
        ++p;
        bool negative = false;
        if (*p == L'+' || *p == L'-')
            negative = *p++ == L'-';
        int exponent = 0;
        for (; *p; ++p) {
            if (!orelIsDigit(*p))
                return RTREJ;
            if (exponent < kOrelExponentCap)
                exponent = exponent * 10 + (*p - L'0');
        }
        if (exponent != 0)
            value *= std::pow(10.0, negative ? -exponent : exponent);
    } else if (*p != L'\0') {
        return RTERROR;
    }
    result = value;
    const double magnitude = std::fabs(value);
    if (magnitude > kOrelParseMax || (magnitude > 0.0 && magnitude < kOrelParseMin))
        return RTREJ;
    return RTNORM;
}

int parse_as_architectural(const wchar_t *text, double &result)
{
    result = 0.0;
    if (text == nullptr)
        return RTERROR;
    double inches = 0.0;
    if (!orelReadArchitectural(text, inches))
        return RTERROR;
    result = inches;
    return RTNORM;
}

int OrelConvertStringToDistance(const KtDbHeaderVar *, const wchar_t *text, int, double &result,
                                bool allowTimes)
{
    result = 0.0;
    if (text == nullptr)
        return RTERROR;
    std::vector<wchar_t> copy(text, text + std::wcslen(text) + 1);
    trimWhiteSpace(copy.data(), L"b");
    trimWhiteSpace(copy.data(), L"e");
    wchar_t *p = copy.data();
    bool negative = false;
    if (*p == L'+') {
        ++p;
    } else if (*p == L'-') {
        ++p;
        negative = true;
    }
    if (allowTimes) {
        if (wchar_t *times = std::wcschr(p, L'X'))
            *times = L'\0';
        if (wchar_t *times = std::wcschr(p, L'x'))
            *times = L'\0';
    }
    double value = 0.0;
    int status = RTERROR;
    if (std::wcspbrk(p, L"Ee")) {
        status = parse_as_decimal(p, value);
        if (status == RTNORM)
            (void)orelFullPrecision(p, value);
    } else if (std::wcspbrk(p, L"'- /\"")) {
        status = parse_as_architectural(p, value);
    } else {
        status = parse_as_decimal(p, value);
    }
    // No negative zero: "-0" reads 0.
    if (negative && std::fpclassify(value) != FP_ZERO)
        value = -value;
    result = value;
    return status;
}
