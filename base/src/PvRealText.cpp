// PvRealText.cpp: correctly rounded conversion between doubles and decimal text.
//
// Digits come from the standard library's exact conversions (shortest round trip and
// correctly rounded fixed or scientific digits), so no conversion keeps shared state and all of
// them may run on any thread.
#include "PvRealText.h"

#include "PvHeap.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fast_float/fast_float.h>
#include <limits>
#include <string>

namespace {

// Every finite double has at most 309 integer digits and its exact expansion ends within 1074
// places after the point (767 significant digits), so larger requests only add zeros, which the
// formatters write themselves.
constexpr int kMaxFixedDecimals = 1074;
constexpr int kMaxSignificant = 800;
constexpr int kDigitRoom = 309 + kMaxFixedDecimals + 16;

struct Digits
{
    char text[kDigitRoom];
    int count = 0;
    int decpt = 0;
    int sign = 0;
    bool special = false; // infinity or NaN: text holds "Infinity" or "NaN"
};

// Takes the digits of to_chars output ("123.456", "1.23e+05", "0.0012") into d; leading and
// trailing zeros are dropped and decpt counts the digits before the point.
void takeDigits(const char *first, const char *last, Digits &d)
{
    int n = 0;
    int intDigits = 0;
    bool afterPoint = false;
    int exponent = 0;
    const char *p = first;
    for (; p != last; ++p) {
        const char c = *p;
        if (c == '.') {
            afterPoint = true;
        } else if (c == 'e') {
            ++p;
            std::from_chars(p + (*p == '+'), last, exponent);
            break;
        } else {
            d.text[n++] = c;
            if (!afterPoint)
                ++intDigits;
        }
    }
    int lead = 0;
    while (lead < n && d.text[lead] == '0')
        ++lead;
    int end = n;
    while (end > lead && d.text[end - 1] == '0')
        --end;
    if (lead > 0)
        std::memmove(d.text, d.text + lead, static_cast<size_t>(end - lead));
    d.count = end - lead;
    d.decpt = intDigits + exponent - lead;
    d.text[d.count] = 0;
}

void shortestDigits(double a, Digits &d)
{
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific);
    takeDigits(buf, r.ptr, d);
}

void significantDigits(double a, int significant, Digits &d)
{
    significant = std::min(std::max(significant, 1), kMaxSignificant);
    char buf[kMaxSignificant + 16];
    auto r =
            std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, significant - 1);
    takeDigits(buf, r.ptr, d);
}

// Digits rounded to `decimals` places after the point (decimals >= 0). A value that rounds away
// leaves no digit and decpt = -decimals, as the classic routine reports it.
void fixedDigits(double a, int decimals, Digits &d)
{
    const int places = std::min(decimals, kMaxFixedDecimals);
    char buf[kDigitRoom];
    auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::fixed, places);
    takeDigits(buf, r.ptr, d);
    if (d.count == 0)
        d.decpt = -decimals;
}

// Rounding to a place before the point (decimals < 0) rounds the exact expansion by hand,
// ties to even, so that the value is rounded only once.
void fixedDigitsBeforePoint(double a, int decimals, Digits &d)
{
    fixedDigits(a, kMaxFixedDecimals, d);
    const int keep = d.decpt + decimals;
    if (keep >= d.count)
        return;
    bool up = false;
    if (keep >= 0) {
        const char dropped = d.text[keep];
        const bool rest = d.count > keep + 1;
        const bool oddBefore = keep > 0 && ((d.text[keep - 1] - '0') & 1);
        up = dropped > '5' || (dropped == '5' && (rest || oddBefore));
    }
    if (keep <= 0 && !up) {
        d.count = 0;
        d.decpt = -decimals;
        d.text[0] = 0;
        return;
    }
    int n = std::max(keep, 0);
    if (up) {
        int i = n - 1;
        while (i >= 0 && d.text[i] == '9')
            --i;
        if (i < 0) {
            // All nines (or nothing kept): the carry makes a new leading digit.
            d.text[0] = '1';
            n = 1;
            ++d.decpt;
        } else {
            ++d.text[i];
            n = i + 1;
        }
    }
    while (n > 0 && d.text[n - 1] == '0')
        --n;
    d.count = n;
    d.text[n] = 0;
}

void setText(Digits &d, const char *text, int decpt)
{
    d.count = static_cast<int>(std::strlen(text));
    std::memcpy(d.text, text, static_cast<size_t>(d.count) + 1);
    d.decpt = decpt;
}

// The digit generation behind dtoa and the conversions; see PvGdImpl::dtoa for the modes.
void generate(double value, int mode, int ndigits, Digits &d)
{
    d.sign = std::signbit(value) ? 1 : 0;
    d.special = false;
    if (std::isinf(value) || std::isnan(value)) {
        d.special = true;
        setText(d, std::isinf(value) ? "Infinity" : "NaN", 9999);
        return;
    }
    // Rounding more than 400 places before the point leaves nothing of any double; the clamp
    // keeps the place arithmetic below from overflowing.
    if ((mode == 3 || mode == 5) && ndigits < -400)
        ndigits = -400;
    const double a = std::fabs(value);
    if (a == 0) {
        setText(d, "0", 1);
        return;
    }
    switch (mode) {
    case 2:
        significantDigits(a, ndigits, d);
        return;
    case 3:
        if (ndigits >= 0)
            fixedDigits(a, ndigits, d);
        else
            fixedDigitsBeforePoint(a, ndigits, d);
        return;
    case 4:
        shortestDigits(a, d);
        if (d.count > std::max(ndigits, 1))
            significantDigits(a, ndigits, d);
        return;
    case 5:
        shortestDigits(a, d);
        if (d.count - d.decpt > ndigits)
            generate(value, 3, ndigits, d);
        return;
    default:
        shortestDigits(a, d);
        return;
    }
}

// Bounded writer: counts everything, stores what fits and keeps the last cell for the terminator.
template <class C> struct Sink
{
    C *out;
    size_t size;
    size_t len = 0;

    void put(char c)
    {
        if (len + 1 < size)
            out[len] = static_cast<C>(static_cast<unsigned char>(c));
        ++len;
    }

    void put(const char *s, int n)
    {
        for (int i = 0; i < n; ++i)
            put(s[i]);
    }

    void zeros(int n)
    {
        if (n <= 0)
            return;
        // Counted without a loop so that a huge precision only costs what is stored.
        size_t room = len + 1 < size ? size - 1 - len : 0;
        size_t stored = std::min(room, static_cast<size_t>(n));
        for (size_t i = 0; i < stored; ++i)
            out[len + i] = static_cast<C>('0');
        len += static_cast<size_t>(n);
    }

    void exponent(int decpt, int letter)
    {
        put(static_cast<char>(letter));
        int x = decpt - 1;
        put(x < 0 ? '-' : '+');
        x = std::abs(x);
        put(static_cast<char>('0' + x / 100 % 10));
        put(static_cast<char>('0' + x / 10 % 10));
        put(static_cast<char>('0' + x % 10));
    }

    size_t finish()
    {
        if (size > 0)
            out[std::min(len, size - 1)] = 0;
        return len;
    }
};

} // namespace

template <class C>
size_t CvtFormatter<C>::formatF(C *output, size_t size, const char *digits, int count, int decimals,
                                int decpt, int sign)
{
    Sink<C> s{output, size};
    const int p = std::max(decimals, 0);
    if (sign)
        s.put('-');
    if (decpt < 1) {
        s.put('0');
        if (p > 0) {
            s.put('.');
            const int lead = std::min(p, -decpt);
            s.zeros(lead);
            const int shown = std::min(count, p - lead);
            s.put(digits, shown);
            s.zeros(p - lead - shown);
        }
    } else {
        const int intDigits = std::min(decpt, count);
        s.put(digits, intDigits);
        s.zeros(decpt - intDigits);
        if (p > 0) {
            s.put('.');
            const int rest = std::min(count - intDigits, p);
            s.put(digits + intDigits, rest);
            s.zeros(p - rest);
        }
    }
    return s.finish();
}

template <class C>
size_t CvtFormatter<C>::formatE(C *output, size_t size, const char *digits, int count, int decimals,
                                int decpt, int sign, int expLetter)
{
    Sink<C> s{output, size};
    const int p = std::max(decimals, 0);
    if (sign)
        s.put('-');
    s.put(count > 0 ? digits[0] : '0');
    s.put('.');
    const int more = std::max(std::min(count - 1, p), 0);
    s.put(digits + 1, more);
    s.zeros(p - more);
    s.exponent(decpt, expLetter);
    return s.finish();
}

template <class C>
size_t CvtFormatter<C>::formatG(C *output, size_t size, char *digits, int count, int precision,
                                int decpt, int sign, int expLetter, int flags)
{
    Sink<C> s{output, size};
    const int P = std::max(precision, 0);
    if (flags != 1) {
        while (count > 1 && digits[count - 1] == '0')
            digits[--count] = 0;
    }
    const char *dg = digits;
    if (count < 1) {
        dg = "0";
        count = 1;
    }
    if (sign)
        s.put('-');
    if (decpt < -3 || decpt > P) {
        s.put(dg[0]);
        if (count > 1) {
            s.put('.');
            s.put(dg + 1, count - 1);
            if (flags == 1)
                s.zeros(P - 1 - (count - 1));
        } else if (flags == 2) {
            s.put(".0", 2);
        } else if (flags == 1) {
            s.put('.');
            s.zeros(P - 1);
        }
        s.exponent(decpt, expLetter);
    } else if (decpt < 1) {
        s.put("0.", 2);
        s.zeros(-decpt);
        s.put(dg, count);
        if (flags == 1)
            s.zeros(P - count);
    } else {
        const int intDigits = std::min(decpt, count);
        s.put(dg, intDigits);
        s.zeros(decpt - intDigits);
        if (count > intDigits) {
            s.put('.');
            s.put(dg + intDigits, count - intDigits);
        } else if (flags == 2) {
            s.put(".0", 2);
        } else if (flags == 1) {
            s.put('.');
            s.zeros(P - decpt);
        } else if (flags > 2) {
            s.put('.');
        }
    }
    return s.finish();
}

template class CvtFormatter<char>;
template class CvtFormatter<wchar_t>;

namespace {

bool knownFormat(char format)
{
    return format == 'f' || format == 'e' || format == 'E' || format == 'g' || format == 'G';
}

// Generates the digits a format needs; the layout is then written by emit().
void prepare(double value, char format, int precision, Digits &d)
{
    if (format == 'f')
        generate(value, 5, std::max(precision, 0), d);
    else if (format == 'e' || format == 'E')
        generate(value, 2, std::min(std::max(precision, 0), kMaxSignificant) + 1, d);
    else
        generate(value, 2, precision, d);
}

template <class C> size_t emitSpecial(C *out, size_t size, const Digits &d, char format)
{
    const bool upper = format == 'E' || format == 'G';
    const char *text = d.text[0] == 'N' ? (upper ? "NAN" : "nan")
                       : d.sign         ? (upper ? "-INF" : "-inf")
                                        : (upper ? "INF" : "inf");
    Sink<C> s{out, size};
    s.put(text, static_cast<int>(std::strlen(text)));
    return s.finish();
}

template <class C>
size_t emit(C *out, size_t size, Digits &d, char format, int precision, int flags)
{
    if (d.special)
        return emitSpecial(out, size, d, format);
    switch (format) {
    case 'f':
        return CvtFormatter<C>::formatF(out, size, d.text, d.count, precision, d.decpt, d.sign);
    case 'e':
    case 'E':
        return CvtFormatter<C>::formatE(out, size, d.text, d.count, precision, d.decpt, d.sign,
                                        format);
    default:
        return CvtFormatter<C>::formatG(out, size, d.text, d.count, precision, d.decpt, d.sign,
                                        format == 'G' ? 'E' : 'e', flags);
    }
}

// Precisions up to this take the direct path; longer texts go through the digit record.
constexpr int kDirectDigits = 40;

// Ten to the minus p for p in 0..22, for the fixed notation's spacing test.
constexpr double kNegativePowers[] = {1e0,   1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,
                                      1e-8,  1e-9,  1e-10, 1e-11, 1e-12, 1e-13, 1e-14, 1e-15,
                                      1e-16, 1e-17, 1e-18, 1e-19, 1e-20, 1e-21, 1e-22};

// 'f' straight into the caller's buffer. When the doubles around the value lie closer together
// than the last decimal place, the shortest digits that fit that place are the correctly
// rounded ones, so mode 5 and the exact conversion agree. Returns -1 when that does not hold or
// the text does not fit.
int directFixed(char *out, size_t size, double value, int precision)
{
    if (precision < 0 || precision > 22)
        return -1;
    int binaryExp = 0;
    (void)std::frexp(value, &binaryExp);
    const double spacing = std::ldexp(1.0, std::max(binaryExp - 53, -1074));
    // Half the place as the bound leaves room for the rounding of the table's powers.
    if (!(spacing < 0.5 * kNegativePowers[precision]))
        return -1;
    const auto r = std::to_chars(out, out + size - 1, value, std::chars_format::fixed, precision);
    if (r.ec != std::errc())
        return -1;
    *r.ptr = 0;
    return static_cast<int>(r.ptr - out);
}

// 'e': the standard text with its exponent widened to three digits, the letter chosen and, at
// no decimals, the point kept ("1.e+000"). Returns the length, or -1 when it does not fit.
int directExponential(char *out, size_t size, double value, char format, int precision)
{
    if (precision < 0 || precision > kDirectDigits)
        return -1;
    char buf[kDirectDigits + 16];
    const auto r =
            std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, precision);
    const char *e = r.ptr - 3;
    while (*e != 'e')
        --e;
    int x = 0;
    for (const char *p = e + 2; p < r.ptr; ++p)
        x = x * 10 + (*p - '0');
    const size_t mantissa = static_cast<size_t>(e - buf);
    const size_t len = mantissa + (precision == 0 ? 1 : 0) + 5;
    if (len >= size)
        return -1;
    std::memcpy(out, buf, mantissa);
    char *o = out + mantissa;
    if (precision == 0)
        *o++ = '.';
    *o++ = format;
    *o++ = e[1];
    *o++ = static_cast<char>('0' + x / 100);
    *o++ = static_cast<char>('0' + x / 10 % 10);
    *o++ = static_cast<char>('0' + x % 10);
    *o = 0;
    return static_cast<int>(len);
}

// 'g' from `count` correctly rounded digits in a small buffer, laid out by the formatter.
// Returns the full length (snprintf style), or -1 for too many digits.
long long directScience(char *out, size_t size, double value, char format, int precision, int flags)
{
    const bool science = format == 'e' || format == 'E';
    const int count = science ? precision + 1 : std::max(precision, 1);
    if (precision < 0 || count > kDirectDigits)
        return -1;
    char buf[kDirectDigits + 16];
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(value),
                                 std::chars_format::scientific, count - 1);
    // "d[.ddd]e±xx": the digits are gathered in place over the point.
    char *digits = buf;
    int n = 1;
    const char *p = buf + 1;
    if (*p == '.') {
        for (++p; *p != 'e'; ++p)
            digits[n++] = *p;
    }
    ++p;
    const bool negativeExp = *p++ == '-';
    int x = 0;
    for (; p < r.ptr; ++p)
        x = x * 10 + (*p - '0');
    const int decpt = (negativeExp ? -x : x) + 1;
    while (n > 1 && digits[n - 1] == '0')
        --n;
    digits[n] = 0;
    const int sign = std::signbit(value) ? 1 : 0;
    if (science)
        return static_cast<long long>(
                CvtFormatter<char>::formatE(out, size, digits, n, precision, decpt, sign, format));
    return static_cast<long long>(CvtFormatter<char>::formatG(
            out, size, digits, n, precision, decpt, sign, format == 'G' ? 'E' : 'e', flags));
}

// The direct paths for finite values: the length written, or -1 when the text does not fit or
// a direct path does not apply.
int directNarrow(char *out, size_t size, double value, char format, int precision, int flags)
{
    if (!std::isfinite(value))
        return -1;
    if (format == 'f')
        return directFixed(out, size, value, precision);
    if (format == 'e' || format == 'E')
        return directExponential(out, size, value, format, precision);
    const long long len = directScience(out, size, value, format, precision, flags);
    if (len < 0 || static_cast<unsigned long long>(len) >= size)
        return -1;
    return static_cast<int>(len);
}

wchar_t *toWide(double value, char format, int precision, int flags)
{
    if (!knownFormat(format))
        return nullptr;
    char narrow[128];
    const int n = directNarrow(narrow, sizeof narrow, value, format, precision, flags);
    if (n >= 0) {
        auto *out =
                static_cast<wchar_t *>(_pvMalloc((static_cast<size_t>(n) + 1) * sizeof(wchar_t)));
        if (!out)
            return nullptr;
        for (int i = 0; i <= n; ++i)
            out[i] = static_cast<wchar_t>(narrow[i]);
        return out;
    }
    Digits d;
    prepare(value, format, precision, d);
    const size_t len = emit<wchar_t>(nullptr, 0, d, format, precision, flags);
    if (len >= (size_t(1) << 31) / sizeof(wchar_t))
        return nullptr;
    auto *out = static_cast<wchar_t *>(_pvMalloc((len + 1) * sizeof(wchar_t)));
    if (!out)
        return nullptr;
    emit<wchar_t>(out, len + 1, d, format, precision, flags);
    return out;
}

int toNarrow(char *output, size_t size, double value, char format, int precision, int flags)
{
    if (!output || size == 0)
        return -1;
    output[0] = 0;
    if (!knownFormat(format))
        return -1;
    const int n = directNarrow(output, size, value, format, precision, flags);
    if (n >= 0)
        return n;
    output[0] = 0;
    Digits d;
    prepare(value, format, precision, d);
    const size_t len = emit<char>(output, size, d, format, precision, flags);
    if (len >= size || len > INT_MAX) {
        output[0] = 0;
        return -1;
    }
    return static_cast<int>(len);
}

} // namespace

wchar_t *pvDToStr(double value, char format, int precision, int flags)
{
    return toWide(value, format, precision, flags);
}

int pvDToStr(char *output, size_t size, double value, char format, int precision, int flags)
{
    return toNarrow(output, size, value, format, precision, flags);
}

char *pvDToStr(char *output, double value, char format, int precision, int flags)
{
    if (!output || !knownFormat(format))
        return nullptr;
    Digits d;
    prepare(value, format, precision, d);
    emit<char>(output, SIZE_MAX, d, format, precision, flags);
    return output;
}

wchar_t *pvFltToF(double value, int decimals)
{
    return toWide(value, 'f', decimals, 0);
}

wchar_t *pvFltToE(double value, int decimals, int expLetter)
{
    return toWide(value, expLetter == 'E' ? 'E' : 'e', decimals, 0);
}

wchar_t *pvFltToG(double value, int precision, int expLetter, int flags)
{
    return toWide(value, expLetter == 'E' ? 'G' : 'g', precision, flags);
}

int pvFltToF(char *output, size_t size, double value, int decimals)
{
    return toNarrow(output, size, value, 'f', decimals, 0);
}

int pvFltToE(char *output, size_t size, double value, int decimals, int expLetter)
{
    return toNarrow(output, size, value, expLetter == 'E' ? 'E' : 'e', decimals, 0);
}

int pvFltToG(char *output, size_t size, double value, int precision, int expLetter, int flags)
{
    return toNarrow(output, size, value, expLetter == 'E' ? 'G' : 'g', precision, flags);
}

char *PvGdImpl::dtoa(double value, int mode, int ndigits, int *decpt, int *sign, char **rve)
{
    Digits d;
    generate(value, mode, ndigits, d);
    auto *s = static_cast<char *>(_pvMalloc(static_cast<size_t>(d.count) + 1));
    if (!s)
        return nullptr;
    std::memcpy(s, d.text, static_cast<size_t>(d.count) + 1);
    if (decpt)
        *decpt = d.decpt;
    if (sign)
        *sign = d.sign;
    if (rve)
        *rve = s + d.count;
    return s;
}

void PvGdImpl::freedtoa(char *s)
{
    _pvFree(s);
}

// ---- reading ----

namespace {

template <class C> bool isDigit(C c)
{
    return c >= '0' && c <= '9';
}

// The extent of a decimal number without sign: digits with one optional point, then an
// exponent when "e" is followed by an optional sign and a digit. Returns `s` when there is no
// digit.
template <class C> const C *numberEnd(const C *s)
{
    const C *p = s;
    while (isDigit(*p))
        ++p;
    const C *digitsEnd = p;
    if (*p == '.') {
        ++p;
        while (isDigit(*p))
            ++p;
    }
    // Digits on either side of the point make a number; a lone point does not.
    if (digitsEnd == s && p - s <= 1)
        return s;
    if (*p == 'e' || *p == 'E') {
        const C *q = p + 1;
        if (*q == '+' || *q == '-')
            ++q;
        if (isDigit(*q)) {
            while (isDigit(*q))
                ++q;
            p = q;
        }
    }
    return p;
}

// A number starts with a digit, or with a point that a digit follows.
template <class C> bool startsNumber(const C *s)
{
    return isDigit(s[0]) || (s[0] == '.' && isDigit(s[1]));
}

// Overflow gives a signed infinity, underflow of a nonzero mantissa gives zero; both set ERANGE.
// `first`..`last` are the digits of the number. Out of line, as zero and infinity are rare.
template <class C>
__attribute__((noinline)) void checkZeroOrInfinity(double value, const C *first, const C *last)
{
    if (std::isinf(value)) {
        errno = ERANGE;
        return;
    }
    for (const C *p = first; p != last && *p != 'e' && *p != 'E'; ++p) {
        if (*p >= '1' && *p <= '9') {
            errno = ERANGE;
            return;
        }
    }
}

template <class C> inline void checkRange(double value, const C *first, const C *last)
{
    if (value != 0 && std::fabs(value) <= std::numeric_limits<double>::max()) [[likely]]
        return;
    checkZeroOrInfinity(value, first, last);
}

// Skips leading whitespace and one sign. `parseFrom` receives where the parser starts: at a
// minus sign, which it reads itself, or past a plus sign, which it does not accept. The sign is
// stepped over without branching on it, as drawing files mix both signs at random.
template <class C> const C *skipSpaceAndSign(const C *s, const C *&parseFrom)
{
    if (*s <= ' ') {
        while (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\v' || *s == '\f' || *s == '\r')
            ++s;
    }
    const C c = *s;
    parseFrom = s + (c == '+');
    return s + ((c == '+') | (c == '-'));
}

// Texts are parsed in place within this many characters of the number's start; the parser
// reads whole words, so it must be given a bound that lies inside the text.
constexpr size_t kInPlace = 1024;

// Whether the thread rounds to nearest. The short path below divides, and a division rounds as
// the thread's mode says, while the parser rounds to nearest in every mode.
bool roundsToNearest()
{
    static volatile float tiny = std::numeric_limits<float>::min();
    const float t = tiny;
    return t + 1.0f == 1.0f - t;
}

// Eight ASCII digits in a little-endian word: whether all are digits, and their value.
bool eightDigits(uint64_t word)
{
    return (((word + 0x4646464646464646ULL) | (word - 0x3030303030303030ULL))
            & 0x8080808080808080ULL)
           == 0;
}

uint32_t eightDigitsValue(uint64_t word)
{
    word -= 0x3030303030303030ULL;
    word = (word * 10) + (word >> 8);
    word = (((word & 0x000000FF000000FFULL) * 0x000F424000000064ULL)
            + (((word >> 16) & 0x000000FF000000FFULL) * 0x0000271000000001ULL))
           >> 32;
    return static_cast<uint32_t>(word);
}

// The parser whole, for the numbers the short path leaves: flattened, as called it cost a fifth
// of a short real, and out of line, as inlined beside the short path its long way made every
// call save registers and spill. `from` is at a minus sign or at the number (known to start
// one); returns its end.
__attribute__((noinline, flatten)) const char *parseGeneral(const char *from, const char *bound,
                                                            double &value)
{
    return fast_float::from_chars(from, bound, value).ptr;
}

// Most reals of a drawing file are short decimals ("0.0", "-1234.567890123457"): at most 19
// significant digits. They are read here in one pass and take the parser's own two ways to the
// correctly rounded value: a whole number up to 2^53 times or divided by an exact power of ten
// up to 10^22, one rounding; otherwise the parser's product with a power of five, unless that
// leaves the rounding open. False, with nothing read, for the rest, which parseGeneral reads.
// The first way needs no range check: its value is finite, and zero only for zero digits.
// `from` is at a minus sign or at `s`, the number's first digit or point; a null `bound` stands
// for the text's terminator (wide texts).
template <class C>
__attribute__((always_inline)) inline bool parseShort(const C *from, const C *s, const C *bound,
                                                      double &value, const C *&end)
{
    using Format = fast_float::binary_format<double>;
    const C *p = s;
    uint64_t whole = 0;
    while (p != bound && isDigit(*p)) {
        whole = whole * 10 + static_cast<unsigned>(*p - '0');
        ++p;
    }
    ptrdiff_t digits = p - s;
    ptrdiff_t places = 0;
    if (p != bound && *p == '.') {
        ++p;
        const C *const fraction = p;
        if constexpr (sizeof(C) == 1 && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__) {
            while (bound - p >= 8) {
                uint64_t word = 0;
                std::memcpy(&word, p, sizeof word);
                if (!eightDigits(word))
                    break;
                whole = whole * 100000000 + eightDigitsValue(word);
                p += 8;
            }
        }
        while (p != bound && isDigit(*p)) {
            whole = whole * 10 + static_cast<unsigned>(*p - '0');
            ++p;
        }
        places = p - fraction;
        digits += places;
    }
    if (digits > 19) {
        // Leading zeros, of "0.000123" say, add nothing to `whole` and do not count.
        for (const C *q = s; q != p && (*q == '0' || *q == '.'); ++q)
            digits -= *q == '0';
    }
    int64_t exponent = -places;
    if (p != bound && (*p == 'e' || *p == 'E')) {
        // As the parser reads it: capped, and no exponent at all without a digit.
        const C *q = p + 1;
        const bool negativeExponent = q != bound && *q == '-';
        q += q != bound && (*q == '-' || *q == '+');
        if (q != bound && isDigit(*q)) {
            int64_t e = 0;
            while (q != bound && isDigit(*q)) {
                if (e < 0x10000000)
                    e = e * 10 + (*q - '0');
                ++q;
            }
            exponent += negativeExponent ? -e : e;
            p = q;
        }
    }
    // More than 19 significant digits may have wrapped `whole`.
    if (digits <= 19 && roundsToNearest()) [[likely]] {
        const bool negative = from != s;
        if (exponent >= Format::min_exponent_fast_path()
            && exponent <= Format::max_exponent_fast_path()
            && whole <= Format::max_mantissa_fast_path()) {
            double v = static_cast<double>(whole);
            if (exponent < 0)
                v = v / Format::exact_power_of_ten(-exponent);
            else
                v = v * Format::exact_power_of_ten(exponent);
            value = negative ? -v : v;
            end = p;
            return true;
        }
        const fast_float::adjusted_mantissa am = fast_float::compute_float<Format>(exponent, whole);
        if (am.power2 >= 0) {
            fast_float::to_float(negative, am, value);
            end = p;
            checkRange(value, s, p);
            return true;
        }
    }
    return false;
}

// The short pass, else the whole parser with the range checked; returns the number's end.
__attribute__((always_inline)) inline const char *parseNumber(const char *from, const char *s,
                                                              const char *bound, double &value)
{
    const char *end = nullptr;
    if (parseShort(from, s, bound, value, end)) [[likely]]
        return end;
    end = parseGeneral(from, bound, value);
    checkRange(value, s, end);
    return end;
}

double readReal(const char *text, char **end)
{
    if (!text) {
        if (end)
            *end = nullptr;
        return 0.0;
    }
    const char *from = nullptr;
    const char *s = skipSpaceAndSign(text, from);
    if (!startsNumber(s)) {
        if (end)
            *end = const_cast<char *>(text);
        return 0.0;
    }
    double value = 0.0;
    const size_t room = strnlen(s, kInPlace);
    const char *last = nullptr;
    if (room < kInPlace) {
        last = parseNumber(from, s, s + room, value);
    } else {
        // Text runs on past the bound without a terminator: find the number's own extent.
        last = parseGeneral(from, numberEnd(s), value);
        checkRange(value, s, last);
    }
    if (end)
        *end = const_cast<char *>(last);
    return value;
}

double readReal(const char *text, size_t length, char **end)
{
    if (!text) {
        if (end)
            *end = nullptr;
        return 0.0;
    }
    const char *bound = text + length;
    const char *s = text;
    if (s != bound && *s <= ' ') {
        while (s != bound
               && (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\v' || *s == '\f' || *s == '\r'))
            ++s;
    }
    if (s == bound) {
        if (end)
            *end = const_cast<char *>(text);
        return 0.0;
    }
    // The sign is stepped over without branching on it, as in the terminated form.
    const char c = *s;
    const char *from = s + (c == '+');
    s += (c == '+') | (c == '-');
    const bool starts =
            s != bound && (isDigit(*s) || (*s == '.' && s + 1 != bound && isDigit(s[1])));
    if (!starts) {
        if (end)
            *end = const_cast<char *>(text);
        return 0.0;
    }
    double value = 0.0;
    const char *last = parseNumber(from, s, bound, value);
    if (end)
        *end = const_cast<char *>(last);
    return value;
}

bool numberChar(wchar_t c)
{
    return (c >= L'0' && c <= L'9') || c == L'.' || c == L'e' || c == L'E' || c == L'+'
           || c == L'-';
}

double readReal(const wchar_t *text, wchar_t **end)
{
    if (!text) {
        if (end)
            *end = nullptr;
        return 0.0;
    }
    const wchar_t *from = nullptr;
    const wchar_t *s = skipSpaceAndSign(text, from);
    if (!startsNumber(s)) {
        if (end)
            *end = const_cast<wchar_t *>(text);
        return 0.0;
    }
    double value = 0.0;
    const wchar_t *last = nullptr;
    if (parseShort(from, s, static_cast<const wchar_t *>(nullptr), value, last)) [[likely]] {
        if (end)
            *end = const_cast<wchar_t *>(last);
        return value;
    }
    // Narrowed, from the sign on, as far as characters can belong to a number; the parser
    // finds the end.
    char local[256];
    size_t n = 0;
    while (n < sizeof local && numberChar(from[n])) {
        local[n] = static_cast<char>(from[n]);
        ++n;
    }
    if (n < sizeof local) {
        last = from + (parseGeneral(local, local + n, value) - local);
    } else {
        last = numberEnd(s);
        std::string spill(static_cast<size_t>(last - from), '0');
        for (size_t i = 0; i < spill.size(); ++i)
            spill[i] = static_cast<char>(from[i]);
        (void)parseGeneral(spill.data(), spill.data() + spill.size(), value);
    }
    if (end)
        *end = const_cast<wchar_t *>(last);
    checkRange(value, s, last);
    return value;
}

} // namespace

double pvStrToD(const wchar_t *text, wchar_t **end)
{
    return readReal(text, end);
}

double pvStrToD(const char *text, char **end)
{
    return readReal(text, end);
}

double pvStrToD(const char *text, size_t length, char **end)
{
    return readReal(text, length, end);
}
