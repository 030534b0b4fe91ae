// The base layer's own printf-style formatter of wide text.
#include "PvFormat.h"

#include "PvFormatImp.h"
#include "PvHeap.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <limits>
#include <mutex>

using PvFormatImp::WBuf;

long double g_arrIntegerPows[9];
long double g_arrDecimalPows[9];
int g_lenPowrArray = 0;
int g_idxThirdOfPowrArr = 0;
long double g_arrRndConValue[35];
int g_lenRndArray = 0;

namespace {

constexpr int kFillPiece = 30;
// Precisions beyond this change no text: fixed notation shows at most 16 significant digits and
// a value needs fewer than 400 leading zeros; the cap keeps the index arithmetic in range.
constexpr int kMaxRealPrecision = 1000;
// Widths, precisions and argument numbers are read with saturation so huge digit runs in a
// format cannot overflow an int.
constexpr int kNumberCap = 0x3FFFFFFF;

std::once_flag g_tablesOnce;

void ensureTables()
{
    std::call_once(g_tablesOnce, [] { FormatUtil::initializeConstVar(); });
}

bool isDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

int readNumber(const wchar_t *&p)
{
    int n = 0;
    while (isDigit(*p)) {
        n = n > kNumberCap / 10 ? kNumberCap : n * 10 + (*p - L'0');
        ++p;
    }
    return n;
}

int argKind(wchar_t letter)
{
    switch (letter) {
    case L'd':
    case L'i':
        return kFormatArgInt;
    case L'b':
    case L'o':
    case L'p':
    case L'u':
    case L'x':
        return kFormatArgUInt32;
    case L'B':
    case L'D':
    case L'I':
    case L'O':
    case L'U':
    case L'X':
        return kFormatArgInt64;
    case L'e':
    case L'f':
    case L'g':
    case L'G':
    case L'q':
    case L'Q':
        return kFormatArgDouble;
    case L'c':
        return kFormatArgChar;
    case L's':
        return kFormatArgWideText;
    default:
        return kFormatArgUnused;
    }
}

// The 64-bit letter of an integer letter after "I64"; 0 for any other letter.
wchar_t int64Letter(wchar_t letter)
{
    switch (letter) {
    case L'd':
    case L'D':
        return L'D';
    case L'i':
    case L'I':
        return L'I';
    case L'u':
    case L'U':
        return L'U';
    case L'o':
    case L'O':
        return L'O';
    case L'x':
    case L'X':
        return L'X';
    case L'b':
    case L'B':
        return L'B';
    default:
        return 0;
    }
}

bool isQ(wchar_t letter)
{
    return letter == L'q' || letter == L'Q';
}

// One directive as written in the format, before any argument is fetched, so that a directive cut
// off by the end of the format fetches nothing.
struct Directive
{
    int argNo = 0; // numbered mode: the directive's own argument, 0 when not numbered
    bool plus = false;
    bool left = false;
    bool zero = false;
    int width = 0;
    int widthArg = 0; // 0: digits; -1: '*' from the list; N > 0: '*N$'; -2: '*' unnumbered
    bool precGiven = false;
    int prec = 6;
    int precArg = 0; // as widthArg
    wchar_t letter = 0;
    const wchar_t *letterPos = nullptr;
    const wchar_t *end = nullptr; // first character after the directive
};

// '*' width or precision: in numbered mode it must name its argument.
int parseStar(const wchar_t *&p, bool numbered)
{
    ++p;
    if (!numbered)
        return -1;
    if (!isDigit(*p))
        return -2;
    const int n = readNumber(p);
    if (*p == L'$')
        ++p;
    return n > 0 ? n : -2;
}

// `p` is just after the '%'. False when the end of the format cuts the directive off.
bool parseDirective(const wchar_t *p, bool numbered, Directive &d)
{
    if (numbered) {
        if (isDigit(*p)) {
            d.argNo = readNumber(p);
            if (*p == L'$')
                ++p;
        }
    } else if (*p == L'$') {
        ++p;
    }
    if (*p == L'+') {
        d.plus = true;
        if (*++p == L'-') {
            d.left = true;
            ++p;
        }
    } else if (*p == L'-') {
        d.left = true;
        if (*++p == L'+') {
            d.plus = true;
            ++p;
        }
    }
    if (*p == L'0') {
        d.zero = true;
        ++p;
    }
    if (*p == L'*')
        d.widthArg = parseStar(p, numbered);
    else
        d.width = readNumber(p);
    if (*p == L'.') {
        ++p;
        d.precGiven = true;
        if (*p == L'*')
            d.precArg = parseStar(p, numbered);
        else
            d.prec = readNumber(p);
    }
    if (*p == L'l' || *p == L'L' || *p == L'h')
        ++p;
    if (*p == 0)
        return false;
    // "I64" before an integer letter asks for its 64-bit letter ("%I64d" is "%D"). "I" alone
    // stays the 64-bit "%I", with what follows it as text.
    if (p[0] == L'I' && p[1] == L'6' && p[2] == L'4') {
        const wchar_t wide = int64Letter(p[3]);
        if (wide != 0) {
            d.letter = wide;
            d.letterPos = p + 3;
            d.end = p + 4;
            return true;
        }
    }
    d.letter = *p;
    d.letterPos = p;
    d.end = p + 1;
    return true;
}

// Where a directive's arguments come from: the caller's list in order, or the numbered table.
struct ArgSource
{
    va_list *ap = nullptr;
    FormatParameters *table = nullptr;
    bool failed = false;

    std::uint64_t numberedValue(int argNo)
    {
        // The table was validated against every directive, so argNo is in range here.
        return table[argNo - 1].value;
    }

    int nextInt()
    {
        if (!ap) {
            failed = true;
            return 0;
        }
        return va_arg(*ap, int);
    }
};

int fetchIntArg(ArgSource &src, int starArg)
{
    if (starArg > 0)
        return static_cast<int>(static_cast<std::uint32_t>(src.numberedValue(starArg)));
    return src.nextInt();
}

// --- real numbers --------------------------------------------------------------------------

long double tenToThe(int n)
{
    long double r = 1.0L;
    for (int i = 0; i < n; ++i)
        r *= 10.0L;
    return r;
}

// The decimal digits of a mantissa in [0, 10). One conversion to a 64-bit integer yields them
// all: converting extended reals to integers one digit at a time costs a control-word switch per
// digit, and 19 digits are more than a double carries.
class MantissaDigits
{
public:
    explicit MantissaDigits(long double m)
    {
        const long double scaled = m * 1e18L;
        unsigned long long u = 0;
        if (scaled >= 9999999999999999999.0L)
            u = 9999999999999999999ULL;
        else if (scaled > 0)
            u = static_cast<unsigned long long>(scaled);
        for (int i = kDigits - 1; i >= 0; --i) {
            m_digits[i] = static_cast<wchar_t>(L'0' + u % 10);
            u /= 10;
        }
    }

    // Digits past those of the extended mantissa are noise; they read as zeros.
    wchar_t next() { return m_next < kDigits ? m_digits[m_next++] : L'0'; }

private:
    static constexpr int kDigits = 19;
    wchar_t m_digits[kDigits];
    int m_next = 0;
};

void writeDigits(WBuf &out, long double m, int intDigits, int precision)
{
    if (precision < 0)
        precision = 0;
    MantissaDigits digits(m);
    if (intDigits >= 1) {
        int frac = precision;
        if (intDigits + frac > 16)
            frac = 16 - intDigits;
        if (frac < 0)
            frac = 0;
        // Past the 17th significant digit a double says nothing more; a long integer part is
        // completed with zeros.
        for (int i = 0; i < intDigits && !out.over; ++i)
            out.put(i < 17 ? digits.next() : L'0');
        if (frac > 0) {
            out.put(L'.');
            for (int i = 0; i < frac; ++i)
                out.put(digits.next());
        }
    } else {
        out.put(L"0.");
        if (precision + intDigits >= 0) {
            for (int i = 0; i < -intDigits && !out.over; ++i)
                out.put(L'0');
            const int count = std::min(precision + intDigits, 16);
            for (int i = 0; i < count; ++i)
                out.put(digits.next());
        } else {
            for (int i = 0; i < precision && !out.over; ++i)
                out.put(L'0');
        }
    }
    if (out.len > 0 && out.p[out.len - 1] == L'.')
        out.truncate(out.len - 1);
}

// Infinities and NaN have no digits; they print as the C library spells them.
template <class Buf> bool appendNonFinite(Buf &out, long double value)
{
    if (std::isnan(value)) {
        out.put(L"nan");
        return true;
    }
    if (std::isinf(value) || std::fabs(value) > std::numeric_limits<double>::max()) {
        out.put(value < 0 ? L"-inf" : L"inf");
        return true;
    }
    return false;
}

int clampPrecision(int precision)
{
    if (precision < 0)
        return 0;
    return precision > kMaxRealPrecision ? kMaxRealPrecision : precision;
}

// --- exact digits ------------------------------------------------------------------------------
//
// Digits come from the standard library's exact binary-to-decimal conversions; the engine only
// decides how many of them a layout shows. Exact halves round away from zero. Fixed notation
// reads a value in decimal, as users read drawing values: when the shortest text that reads back
// as the value has more digits than shown, that text is rounded, halves away from zero ("%.2f"
// of 2.675, stored as 2.67499999…, gives "2.68").

// The most significant digits any layout shows: 16, or 17 in the integer part of a large value.
constexpr int kMaxShownDigits = 17;
// Enough places to hold the whole exact expansion of any double (at most 767 significant digits).
constexpr int kExactPlaces = 780;

// Digits d[0..count) of a positive value; the first stands at 10^exp.
struct Decimal
{
    char d[24];
    int count = 0;
    int exp = 0;
};

// Reads "d[.ddd]e±xx" as to_chars writes it.
void takeScientific(const char *p, const char *end, Decimal &out)
{
    int n = 0;
    out.d[n++] = *p++;
    if (*p == '.') {
        ++p;
        while (*p != 'e' && n < static_cast<int>(sizeof out.d))
            out.d[n++] = *p++;
        while (*p != 'e')
            ++p;
    }
    ++p;
    const bool negative = *p == '-';
    ++p;
    int x = 0;
    for (; p < end; ++p)
        x = x * 10 + (*p - '0');
    out.count = n;
    out.exp = negative ? -x : x;
}

// The shortest digits that read back as `a`.
void shortestDigits(double a, Decimal &out)
{
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific);
    takeScientific(buf, r.ptr, out);
}

// The leading digit of the exact expansion of `a`, and its exponent.
char exactLeadingDigit(double a, int *exp = nullptr)
{
    char buf[kExactPlaces + 16];
    const auto r =
            std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, kExactPlaces);
    if (exp) {
        Decimal d;
        takeScientific(buf, r.ptr, d);
        *exp = d.exp;
    }
    return buf[0];
}

// Subnormals are spaced so widely that their shortest digits may differ from the exact ones in
// the first place ("5e-324" is 4.94…e-324); they always take the exact conversions.
bool isSubnormal(double a)
{
    return a < std::numeric_limits<double>::min();
}

// floor(log10(a)) of the exact value. The shortest digits tell it, except when they are a lone
// "1" standing for a power of ten that no double holds: the value may lie just below it.
int decimalExponent(double a, const Decimal &shortest)
{
    if (isSubnormal(a)) {
        int exp = 0;
        (void)exactLeadingDigit(a, &exp);
        return exp;
    }
    if (shortest.count == 1 && shortest.d[0] == '1' && (shortest.exp < 0 || shortest.exp > 22)
        && exactLeadingDigit(a) == '9')
        return shortest.exp - 1;
    return shortest.exp;
}

// Adds one unit in the last of `count` digits; true when the carry made "1000…".
bool incrementDigits(char *d, int count)
{
    int i = count - 1;
    while (i >= 0 && d[i] == '9')
        d[i--] = '0';
    if (i >= 0) {
        ++d[i];
        return false;
    }
    d[0] = '1';
    return true;
}

// True when `a` lies exactly halfway between two multiples of 10^-places and the standard
// library, which breaks such ties to even, went toward zero.
bool tieRoundedDown(double a, int places)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &a, sizeof bits);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t m = bits & ((std::uint64_t(1) << 52) - 1);
    int q = -1074;
    if (biased != 0) {
        m |= std::uint64_t(1) << 52;
        q = biased - 1075;
    }
    if (m == 0)
        return false;
    while ((m & 1) == 0) {
        m >>= 1;
        ++q;
    }
    // 2 * a * 10^places is an odd integer exactly when the lowest set bit is 2^-(places + 1)
    // and, for places below the point, the odd part carries the powers of five.
    if (q != -(places + 1))
        return false;
    if (places < 0) {
        if (places < -22)
            return false;
        std::uint64_t five = 1;
        for (int i = 0; i < -places; ++i)
            five *= 5;
        if (m % five != 0)
            return false;
    }
    // The digit kept below the half is even exactly when the odd part is 1 modulo 4.
    return m % 4 == 1;
}

// True when the shortest digits of a normal `a`, padded with zeros to `count` significant
// digits, are also its exact value rounded to `count` digits: the doubles' spacing at `a` is
// finer than a unit in the last of those digits, so `a` lies within less than half a unit of the
// padded digits and in their decade. Powers of ten and spacings too close to call answer false.
bool shortestIsNearest(double a, const Decimal &shortest, int count)
{
    if (shortest.count == 1 && shortest.d[0] == '1')
        return false;
    std::uint64_t bits = 0;
    std::memcpy(&bits, &a, sizeof bits);
    const int spacingExp = static_cast<int>((bits >> 52) & 0x7FF) - 1075;
    // 2^spacingExp < 10^(exp - count + 1), compared by decimal logarithms; a spacing of 2^q
    // never comes within 1e-4 of a power of ten in the doubles' range but at q = 0.
    const double spacingLog = spacingExp * 0.30102999566398120;
    return spacingLog < shortest.exp - count + 1 - 1e-6;
}

// `count` (1..kMaxShownDigits) correctly rounded significant digits of a > 0; with
// `decimalHalves` the shortest digits are rounded where there are more of them than `count`.
void roundedDigits(double a, const Decimal &shortest, int count, bool decimalHalves, Decimal &out)
{
    out.count = count;
    const int s = shortest.count;
    // Shortest digits that fit are the nearest ones while the grid is coarser than the doubles'
    // spacing (15 digits or fewer); longer ones round like the value unless they end on the half.
    if (!isSubnormal(a) && s <= count && (count <= 15 || shortestIsNearest(a, shortest, count))) {
        std::memcpy(out.d, shortest.d, static_cast<size_t>(s));
        std::memset(out.d + s, '0', static_cast<size_t>(count - s));
        out.exp = shortest.exp;
        return;
    }
    if (!isSubnormal(a) && s > count
        && (decimalHalves || !(s == count + 1 && shortest.d[count] == '5'))) {
        std::memcpy(out.d, shortest.d, static_cast<size_t>(count));
        out.exp = shortest.exp;
        if (shortest.d[count] >= '5' && incrementDigits(out.d, count))
            ++out.exp;
        return;
    }
    char buf[48];
    const auto r =
            std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, count - 1);
    takeScientific(buf, r.ptr, out);
    out.count = count;
    if (tieRoundedDown(a, count - 1 - out.exp) && incrementDigits(out.d, count))
        ++out.exp;
}

// Lays out rounded digits in fixed notation: `intDigits` before the point (zeros past the
// digits), then at most 16 significant digits in all.
template <class Buf>
void putFixedDigits(Buf &out, const Decimal &digits, int intDigits, int precision)
{
    auto digit = [&](int i) { return i < digits.count ? wchar_t(digits.d[i]) : L'0'; };
    if (intDigits >= 1) {
        for (int i = 0; i < intDigits && !out.over; ++i)
            out.put(digit(i));
        const int frac = std::max(0, std::min(precision, 16 - intDigits));
        if (frac > 0) {
            out.put(L'.');
            for (int i = 0; i < frac; ++i)
                out.put(digit(intDigits + i));
        }
        return;
    }
    out.put(L'0');
    if (precision == 0)
        return;
    out.put(L'.');
    if (precision + intDigits >= 0) {
        for (int i = 0; i < -intDigits && !out.over; ++i)
            out.put(L'0');
        const int count = std::min(precision + intDigits, 16);
        for (int i = 0; i < count; ++i)
            out.put(digit(i));
    } else {
        for (int i = 0; i < precision && !out.over; ++i)
            out.put(L'0');
    }
}

// The digits fixed notation shows of a finite value and where they stand: rounded at p + e + 1
// significant digits (e the decimal exponent), shown up to 16 of them; a value below a tenth of
// the last place is not rounded at all and keeps its sign, one that rounds to zero loses it.
// `decimalHalves` rounds the shortest decimal text where it is longer than shown; else the exact
// value.
struct FixedDigits
{
    Decimal digits;
    int intDigits = 1;
    bool negative = false;
};

// The eight decimal digits of v < 10^8 into d.
void putEightDigits(std::uint32_t v, char *d)
{
    static constexpr char kPairs[] =
            "00010203040506070809101112131415161718192021222324252627282930"
            "31323334353637383940414243444546474849505152535455565758596061"
            "62636465666768697071727374757677787980818283848586878889909192"
            "93949596979899";
    const std::uint32_t high = v / 10000;
    const std::uint32_t low = v % 10000;
    std::memcpy(d, kPairs + 2 * (high / 100), 2);
    std::memcpy(d + 2, kPairs + 2 * (high % 100), 2);
    std::memcpy(d + 4, kPairs + 2 * (low / 100), 2);
    std::memcpy(d + 6, kPairs + 2 * (low % 100), 2);
}

// The count (1..16) digits of x (which has that many) into d.
void putDecimalDigits(std::uint64_t x, int count, char *d)
{
    char all[16];
    putEightDigits(static_cast<std::uint32_t>(x / 100000000), all);
    putEightDigits(static_cast<std::uint32_t>(x % 100000000), all + 8);
    std::memcpy(d, all + 16 - count, static_cast<std::size_t>(count));
}

// fixedDigits of a normal a > 0 between 2^-16 and 10^15 with at most 16 digits shown, from the
// exact binary value in integers; false where the conversions must decide: a value within the
// doubles' spacing of a half of the last place (there the shortest text and the exact value may
// round apart), one rounding up to the next power of ten, or an exponent too close to call.
//
// Where the shortest text that reads back has no more digits than shown, the digits are those of
// the value rounded, halves away from zero; where it has more, that text rounded. It lies within
// half the doubles' spacing of the value, so away from the halves both round alike.
bool exactFixedDigits(double a, int precision, FixedDigits &out)
{
    static constexpr double kTens[] = {1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1e0,  1e1,
                                       1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,
                                       1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    static constexpr std::uint64_t kWholeTens[] = {1ull,
                                                   10ull,
                                                   100ull,
                                                   1000ull,
                                                   10000ull,
                                                   100000ull,
                                                   1000000ull,
                                                   10000000ull,
                                                   100000000ull,
                                                   1000000000ull,
                                                   10000000000ull,
                                                   100000000000ull,
                                                   1000000000000ull,
                                                   10000000000000ull,
                                                   100000000000000ull,
                                                   1000000000000000ull,
                                                   10000000000000000ull,
                                                   100000000000000000ull,
                                                   1000000000000000000ull,
                                                   10000000000000000000ull};
    std::uint64_t bits = 0;
    std::memcpy(&bits, &a, sizeof bits);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    if (biased < 1023 - 16 || !(a < 1e15))
        return false;
    // floor(log10(a)) is that of the power of two below a, or one more.
    int e = ((biased - 1023) * 78913) >> 18;
    if (a >= kTens[e + 6])
        ++e;
    const int k = precision + e + 1;
    if (k < 1)
        return false;
    const int count = std::min(k, 16);
    const int j = count - 1 - e;
    if (j > 19)
        return false;
    // a * 10^j = n / 2^shift, its whole part count digits long.
    const std::uint64_t m = (bits & ((std::uint64_t(1) << 52) - 1)) | (std::uint64_t(1) << 52);
    const int shift = 1075 - biased;
    const unsigned __int128 n = static_cast<unsigned __int128>(m) * kWholeTens[j];
    auto x = static_cast<std::uint64_t>(n >> shift);
    if (x < kWholeTens[count - 1] || x >= kWholeTens[count])
        return false;
    const unsigned __int128 rest = n & ((static_cast<unsigned __int128>(1) << shift) - 1);
    const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
    // The doubles' spacing above a is 10^j in units of rest, a unit of the last place 2^shift;
    // a's rounding interval reaches at least a quarter of it below a and half of it above.
    // Where that interval holds the place below or above a, the shortest text has no more
    // digits than shown; else a must lie further than half the spacing from the half.
    const unsigned __int128 spacing = kWholeTens[j];
    const unsigned __int128 unit = static_cast<unsigned __int128>(1) << shift;
    if (4 * rest >= spacing && 2 * (unit - rest) >= spacing) {
        const unsigned __int128 off = rest >= half ? rest - half : half - rest;
        if (2 * off <= spacing)
            return false;
    }
    if (rest >= half && ++x == kWholeTens[count])
        return false;
    putDecimalDigits(x, count, out.digits.d);
    out.digits.count = count;
    out.digits.exp = e;
    out.intDigits = e + 1;
    return true;
}

void fixedDigits(double value, const Decimal *known, int precision, bool decimalHalves,
                 FixedDigits &out)
{
    const double a = std::fabs(value);
    out.negative = value < 0;
    Decimal &digits = out.digits;
    int &intDigits = out.intDigits;
    intDigits = 1;
    if (a == 0) {
        digits.count = 0;
        return;
    }
    if (exactFixedDigits(a, precision, out))
        return;
    Decimal shortest;
    if (known)
        shortest = *known;
    else
        shortestDigits(a, shortest);
    const int e = decimalExponent(a, shortest);
    const int k = precision + e + 1;
    if (k < 0) {
        digits.count = 0;
        intDigits = e + 1;
    } else if (k == 0) {
        // Only the half of the last place decides: at or above it the value becomes one unit.
        const bool up = isSubnormal(a) ? exactLeadingDigit(a) >= '5'
                                       : shortest.d[0] > '5'
                                                 || (shortest.d[0] == '5'
                                                     && (decimalHalves || shortest.count > 1
                                                         || exactLeadingDigit(a) == '5'));
        if (up) {
            digits.d[0] = '1';
            digits.count = 1;
            intDigits = e + 2;
        } else {
            digits.count = 0;
            intDigits = e + 1;
            out.negative = false;
        }
    } else {
        const int count = e + 1 >= kMaxShownDigits ? kMaxShownDigits : std::min(k, 16);
        roundedDigits(a, shortest, count, decimalHalves, digits);
        intDigits = digits.exp + 1;
    }
}

// Fixed notation of a finite value (see fixedDigits).
template <class Buf>
void putFixed(Buf &out, double value, const Decimal *known, int precision, bool plus,
              bool decimalHalves)
{
    FixedDigits fixed;
    fixedDigits(value, known, precision, decimalHalves, fixed);
    if (fixed.negative)
        out.put(L'-');
    else if (plus)
        out.put(L'+');
    putFixedDigits(out, fixed.digits, fixed.intDigits, precision);
}

// The number of characters putFixedDigits lays out.
int fixedDigitsLength(int intDigits, int precision)
{
    if (intDigits >= 1) {
        const int frac = std::max(0, std::min(precision, 16 - intDigits));
        return intDigits + (frac > 0 ? 1 + frac : 0);
    }
    if (precision == 0)
        return 1;
    if (precision + intDigits >= 0)
        return 2 - intDigits + std::min(precision + intDigits, 16);
    return 2 + precision;
}

// putFixedDigits into bytes known to hold fixedDigitsLength of them; returns the end.
char *writeFixedDigits(char *p, const Decimal &digits, int intDigits, int precision)
{
    // The digits from `from` on, `n` of them, zeros past the last one.
    auto copy = [&digits](char *to, int from, int n) {
        const int have = std::max(0, std::min(n, digits.count - from));
        std::memcpy(to, digits.d + from, static_cast<std::size_t>(have));
        std::memset(to + have, '0', static_cast<std::size_t>(n - have));
        return to + n;
    };
    if (intDigits >= 1) {
        p = copy(p, 0, intDigits);
        const int frac = std::max(0, std::min(precision, 16 - intDigits));
        if (frac > 0) {
            *p++ = '.';
            p = copy(p, intDigits, frac);
        }
        return p;
    }
    *p++ = '0';
    if (precision == 0)
        return p;
    *p++ = '.';
    if (precision + intDigits >= 0) {
        std::memset(p, '0', static_cast<std::size_t>(-intDigits));
        p += -intDigits;
        return copy(p, 0, std::min(precision + intDigits, 16));
    }
    std::memset(p, '0', static_cast<std::size_t>(precision));
    return p + precision;
}

// Scientific notation "d.dddE+ddd" with at most 15 decimals.
void putScience(WBuf &out, double value, int precision)
{
    const double a = std::fabs(value);
    const int count = std::min(precision, 15) + 1;
    Decimal digits;
    if (a == 0) {
        std::memset(digits.d, '0', static_cast<size_t>(count));
        digits.exp = 0;
    } else {
        Decimal shortest;
        shortestDigits(a, shortest);
        roundedDigits(a, shortest, count, false, digits);
        if (value < 0)
            out.put(L'-');
    }
    out.put(wchar_t(digits.d[0]));
    if (count > 1) {
        out.put(L'.');
        for (int i = 1; i < count; ++i)
            out.put(wchar_t(digits.d[i]));
    }
    const int e = digits.exp;
    out.put(L'E');
    out.put(e < 0 ? L'-' : L'+');
    const int x = (e < 0 ? -e : e) % 1000;
    out.put(static_cast<wchar_t>(L'0' + x / 100));
    out.put(static_cast<wchar_t>(L'0' + x / 10 % 10));
    out.put(static_cast<wchar_t>(L'0' + x % 10));
}

} // namespace

// --- internal helpers shared with the unit conversion --------------------------------------

namespace PvFormatImp {

void appendFixed(WBuf &out, long double value, int precision, bool plus)
{
    if (appendNonFinite(out, value))
        return;
    putFixed(out, static_cast<double>(value), nullptr, clampPrecision(precision), plus, true);
}

void appendScience(WBuf &out, long double value, int precision)
{
    if (appendNonFinite(out, value))
        return;
    putScience(out, static_cast<double>(value), clampPrecision(precision));
}

void appendGeneral(WBuf &out, long double value, int precision, bool plus)
{
    if (appendNonFinite(out, value))
        return;
    const double v = static_cast<double>(value);
    const double a = std::fabs(v);
    if (a == 0) {
        putFixed(out, v, nullptr, clampPrecision(precision), plus, false);
        return;
    }
    Decimal shortest;
    shortestDigits(a, shortest);
    const int e = decimalExponent(a, shortest);
    if (e >= -4 && e <= 4)
        putFixed(out, v, &shortest, clampPrecision(precision), plus, false);
    else
        putScience(out, v, clampPrecision(precision));
}

} // namespace PvFormatImp

namespace {

int formatCore(wchar_t **cursor, int size, const wchar_t *format, va_list *args, bool &fitted);

} // namespace

void PvFormatImp::appendFormat(WBuf &out, const wchar_t *format, ...)
{
    if (out.over || out.cap - out.len <= 0)
        return;
    wchar_t *cursor = out.p + out.len;
    va_list ap;
    va_start(ap, format);
    bool fitted = true;
    (void)formatCore(&cursor, out.cap - out.len, format, &ap, fitted);
    va_end(ap);
    out.len = static_cast<int>(cursor - out.p);
    if (!fitted)
        out.over = true;
}

// --- the engine ------------------------------------------------------------------------------

namespace {

class Writer
{
public:
    Writer(wchar_t **cursor, int size) : m_cursor(cursor), m_start(*cursor), m_size(size) {}

    int room() const { return m_size - written(); }

    int written() const { return static_cast<int>(*m_cursor - m_start); }

    bool piece(const wchar_t *text, int n)
    {
        return FormatUtil::StringCopy(m_cursor, room(), text, static_cast<unsigned>(n)) == 0;
    }

    bool fill(int count, wchar_t ch)
    {
        return FormatUtil::fillStringWithBlankChar(m_cursor, count, ch, room());
    }

private:
    wchar_t **m_cursor;
    wchar_t *m_start;
    int m_size;
};

// Decimal digits of an int, terminated; returns their count.
int putDecimal(wchar_t *out, int value)
{
    char digits[16];
    const auto r = std::to_chars(digits, digits + sizeof digits, value);
    const int n = static_cast<int>(r.ptr - digits);
    for (int i = 0; i < n; ++i)
        out[i] = static_cast<wchar_t>(digits[i]);
    out[n] = 0;
    return n;
}

// Converts one directive into its text. `text`/`len` receive the field, which lies either in
// `work` or (for 's') in the caller's string. False when an argument was missing or the text did
// not fit the work buffer.
bool convert(Directive &d, const wchar_t *&fmtPos, bool numbered, FormatParameters *table,
             ArgSource &src, wchar_t *work, const wchar_t *&text, int &len, bool &numeric)
{
    numeric = false;
    text = work;
    work[0] = 0;
    len = 0;
    const wchar_t letter = d.letter;
    const int argIndex = d.argNo - 1;
    switch (argKind(letter)) {
    case kFormatArgInt:
        if (!numbered && !d.precGiven) {
            if (!src.ap)
                return false;
            len = putDecimal(work, va_arg(*src.ap, int));
            numeric = true;
            return true;
        }
        [[fallthrough]];
    case kFormatArgUInt32:
    case kFormatArgInt64: {
        bool unused = false;
        unsigned before = 0;
        const int n =
                formatLongUtil(letter, unused, numbered, table, argIndex, src.ap, work,
                               kFormatWorkSize, d.precGiven, before, static_cast<unsigned>(d.prec));
        if (n < 0)
            return false;
        len = n;
        numeric = true;
        return true;
    }
    case kFormatArgChar: {
        const int c =
                numbered ? static_cast<int>(static_cast<std::uint32_t>(src.numberedValue(d.argNo)))
                         : src.nextInt();
        if (src.failed)
            return false;
        work[0] = static_cast<wchar_t>(c);
        work[1] = 0;
        len = 1;
        return true;
    }
    case kFormatArgWideText: {
        const wchar_t *s = nullptr;
        if (numbered) {
            const std::uint64_t v = src.numberedValue(d.argNo);
            std::memcpy(&s, &v, sizeof s);
        } else {
            if (!src.ap)
                return false;
            s = va_arg(*src.ap, const wchar_t *);
        }
        text = s ? s : L"";
        len = static_cast<int>(d.precGiven ? wcsnlen(text, static_cast<size_t>(d.prec))
                                           : std::wcslen(text));
        return true;
    }
    case kFormatArgDouble: {
        if (isQ(letter)) {
            unsigned qLen = 0;
            wchar_t *start = work;
            const wchar_t *q = d.letterPos;
            const bool ok = formatQModeDoubleUtil(
                    q, numbered, table, src.ap, numeric, qLen, argIndex, work, kFormatWorkSize,
                    d.precGiven ? static_cast<unsigned>(d.prec) : 6u, start);
            fmtPos = q + 1;
            text = start;
            len = static_cast<int>(qLen);
            return ok;
        }
        double v = 0;
        if (numbered) {
            const std::uint64_t bits = src.numberedValue(d.argNo);
            std::memcpy(&v, &bits, sizeof v);
        } else {
            if (!src.ap)
                return false;
            v = va_arg(*src.ap, double);
        }
        WBuf out(work, kFormatWorkSize);
        if (letter == L'f') {
            PvFormatImp::appendFixed(out, v, d.prec, d.plus);
        } else {
            unsigned n = 0;
            if (formatScienceDoubleUtil(v, letter, static_cast<unsigned>(d.prec), d.plus, work,
                                        kFormatWorkSize, n)
                < 0)
                return false;
            out.len = static_cast<int>(n);
        }
        len = out.len;
        numeric = true;
        return !out.over;
    }
    default:
        // Unknown letters, "%%" included, stand for themselves.
        work[0] = letter;
        work[1] = 0;
        len = 1;
        return true;
    }
}

bool writeField(Writer &w, const Directive &d, const wchar_t *text, int len, bool numeric)
{
    const int pad = d.width > len ? d.width - len : 0;
    if (pad > 0 && !d.left) {
        const wchar_t fillCh = d.zero ? L'0' : L' ';
        if (numeric && fillCh == L'0' && len > 0 && (text[0] == L'-' || text[0] == L'+')) {
            if (!w.piece(text, 1))
                return false;
            ++text;
            --len;
        }
        if (!w.fill(pad, fillCh))
            return false;
    }
    if (!w.piece(text, len))
        return false;
    if (pad > 0 && d.left)
        return w.fill(pad, L' ');
    return true;
}

int formatCore(wchar_t **cursor, int size, const wchar_t *format, va_list *args, bool &fitted)
{
    fitted = true;
    if (!cursor || !*cursor) {
        fitted = false;
        return -1;
    }
    if (size > 0)
        **cursor = 0;
    if (!format)
        return 0;

    int count = 0;
    const bool numbered = FormatUtil::isDefineSelfParaIndex(&count, format);
    FormatParameters *table = nullptr;

    struct TableGuard
    {
        FormatParameters *&t;

        ~TableGuard() { _pvFree(t); }
    } guard{table};

    if (numbered) {
        // The argument list carries no count, so a format naming more arguments than it may
        // is refused before anything is fetched.
        if (count < 1 || count > kMaxFormatArgs || !args) {
            fitted = false;
            return -1;
        }
        table = static_cast<FormatParameters *>(_pvMalloc(sizeof(FormatParameters) * count));
        if (!table || !FormatUtil::valist2FormatParameters(args, table, format, count)) {
            fitted = false;
            return -1;
        }
    }

    Writer w(cursor, size);
    ArgSource src;
    src.ap = args;
    src.table = table;
    wchar_t work[kFormatWorkSize];
    const wchar_t *p = format;
    while (*p) {
        if (*p != L'%') {
            const wchar_t *run = p;
            while (*p && *p != L'%')
                ++p;
            if (!w.piece(run, static_cast<int>(p - run))) {
                fitted = false;
                return 0;
            }
            continue;
        }
        Directive d;
        if (!parseDirective(p + 1, numbered, d))
            break;
        p = d.end;
        if (d.widthArg != 0) {
            d.width = fetchIntArg(src, d.widthArg);
            if (d.width < 0)
                d.width = 0;
        }
        if (d.precArg != 0) {
            d.prec = fetchIntArg(src, d.precArg);
            if (d.prec < 0) {
                d.prec = 6;
                d.precGiven = false;
            }
        }
        const wchar_t *text = nullptr;
        int len = 0;
        bool numeric = false;
        if (!convert(d, p, numbered, table, src, work, text, len, numeric) || src.failed
            || !writeField(w, d, text, len, numeric)) {
            fitted = false;
            return -1;
        }
    }
    return w.written();
}

} // namespace

// --- exported entry points -------------------------------------------------------------------

namespace {

// A lone "%d" is written without the general walk and its work buffer. True when the format
// was one; `result` then holds the engine's result.
inline bool loneInteger(wchar_t **cursor, int size, const wchar_t *format, va_list *args,
                        int &result)
{
    if (!cursor || !*cursor || !args || !PvFormatFast::isLoneInteger(format))
        return false;
    const int n = PvFormatFast::writeDecimal(*cursor, size, va_arg(*args, int));
    if (n > 0)
        *cursor += n;
    result = n;
    return true;
}

} // namespace

int OutputWithFormat(wchar_t **cursor, int size, const wchar_t *format, va_list *args)
{
    int n = 0;
    if (loneInteger(cursor, size, format, args, n))
        return n;
    bool fitted = true;
    return formatCore(cursor, size, format, args, fitted);
}

int FormatScienceDoubleAndOutputAscii(char *output, int size, const double &value, int precision)
{
    if (!output || size <= 0)
        return -1;
    if (!std::isfinite(value)) {
        PvFormatImp::BasicBuf<char> out(output, size);
        (void)appendNonFinite(out, static_cast<long double>(value));
        if (out.over) {
            output[0] = 0;
            return -1;
        }
        return out.len;
    }
    // The digits are laid out in place once their length is known to fit.
    const int p = clampPrecision(precision);
    FixedDigits fixed;
    fixedDigits(std::fabs(value), nullptr, p, true, fixed);
    const bool sign = value < 0;
    const int length = (sign ? 1 : 0) + fixedDigitsLength(fixed.intDigits, p);
    if (length >= size) {
        output[0] = 0;
        return -1;
    }
    char *end = output;
    if (sign)
        *end++ = '-';
    end = writeFixedDigits(end, fixed.digits, fixed.intDigits, p);
    *end = 0;
    return length;
}

int FormatScienceDoubleAndOutputString(wchar_t *output, int size, const double &value,
                                       int precision)
{
    if (!output || size <= 0)
        return -1;
    WBuf out(output, size);
    if (value < 0) {
        out.put(L'-');
        PvFormatImp::appendFixed(out, -static_cast<long double>(value), precision, false);
    } else {
        PvFormatImp::appendFixed(out, value, precision, false);
    }
    if (out.over) {
        output[0] = 0;
        return -1;
    }
    return out.len;
}

int formatLongUtil(wchar_t letter, bool & /*unusedFlag*/, bool numbered, FormatParameters *table,
                   int argIndex, va_list *args, wchar_t *output, int size, bool precisionGiven,
                   unsigned &length, unsigned precision)
{
    length = 0;
    if (!output || size <= 0)
        return -1;
    output[0] = 0;
    std::int64_t value = 0;
    const int kind = argKind(letter);
    if (numbered) {
        if (!table || argIndex < 0)
            return -1;
        const std::uint64_t v = table[argIndex].value;
        if (kind == kFormatArgInt)
            value = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
        else if (kind == kFormatArgUInt32)
            value = static_cast<std::uint32_t>(v);
        else
            value = static_cast<std::int64_t>(v);
    } else {
        if (!args)
            return -1;
        if (kind == kFormatArgInt)
            value = va_arg(*args, int);
        else if (kind == kFormatArgUInt32)
            value = va_arg(*args, unsigned);
        else
            value = static_cast<std::int64_t>(va_arg(*args, unsigned long long));
    }
    int radix = 10;
    switch (letter) {
    case L'b':
    case L'B':
        radix = 2;
        break;
    case L'o':
    case L'O':
        radix = 8;
        break;
    case L'x':
    case L'X':
    case L'p':
        radix = 16;
        break;
    default:
        break;
    }
    const bool isSigned = letter == L'd' || letter == L'i' || letter == L'D' || letter == L'I';
    wchar_t digits[80];
    if (!FormatUtil::formatLong(digits, static_cast<long>(value), 80, isSigned ? -radix : radix))
        return -1;
    const int n = static_cast<int>(std::wcslen(digits));
    length = static_cast<unsigned>(n);

    WBuf out(output, size);
    const wchar_t *d = digits;
    if (*d == L'-')
        out.put(*d++);
    const int nd = static_cast<int>(std::wcslen(d));
    if (!precisionGiven) {
        out.put(d);
    } else if (precision == 0) {
        out.put(d);
        out.put(L'.');
    } else if (static_cast<unsigned>(nd) > precision) {
        const int p = static_cast<int>(precision);
        for (int i = 0; i < nd - p; ++i)
            out.put(d[i]);
        out.put(L'.');
        out.put(d + nd - p);
    } else {
        out.put(L"0.");
        // Bounded by the buffer: a precision that cannot fit stops at the first refused cell.
        for (unsigned i = 0; i < precision - static_cast<unsigned>(nd) && !out.over; ++i)
            out.put(L'0');
        out.put(d);
    }
    if (out.over) {
        output[0] = 0;
        return -1;
    }
    return out.len;
}

int formatScienceDoubleUtil(long double value, wchar_t letter, unsigned precision, bool plusSign,
                            wchar_t *output, int size, unsigned &length)
{
    length = 0;
    if (!output || size <= 0)
        return -1;
    WBuf out(output, size);
    const int p = precision > static_cast<unsigned>(kMaxRealPrecision)
                          ? kMaxRealPrecision
                          : static_cast<int>(precision);
    if (letter == L'g' || letter == L'G')
        PvFormatImp::appendGeneral(out, value, p, plusSign);
    else
        PvFormatImp::appendScience(out, value, p);
    if (out.over) {
        output[0] = 0;
        return -1;
    }
    length = static_cast<unsigned>(out.len);
    return out.len;
}

// --- FormatUtil ------------------------------------------------------------------------------

int FormatUtil::outputStringWithFormat(wchar_t *buffer, int size, const wchar_t *format, ...)
{
    wchar_t *cursor = buffer;
    va_list ap;
    va_start(ap, format);
    int r = 0;
    if (!loneInteger(&cursor, size, format, &ap, r)) {
        bool fitted = true;
        r = formatCore(&cursor, size, format, &ap, fitted);
    }
    va_end(ap);
    return r;
}

bool FormatUtil::isDefineSelfParaIndex(int *count, const wchar_t *format)
{
    int largest = 0;
    bool numbered = false;
    for (const wchar_t *p = format; p && *p;) {
        if (*p == L'%' && p[1] == L'%') {
            p += 2;
            continue;
        }
        if (*p != L'%' && *p != L'*') {
            ++p;
            continue;
        }
        ++p;
        const wchar_t *digits = p;
        const int n = readNumber(p);
        if (p != digits && *p == L'$') {
            numbered = true;
            if (n > largest)
                largest = n;
        }
    }
    if (count)
        *count = largest;
    return numbered;
}

bool FormatUtil::valist2FormatParameters(va_list *args, FormatParameters *table,
                                         const wchar_t *format, int count)
{
    if (!args || !table || !format || count < 1)
        return false;
    for (int i = 0; i < count; ++i)
        table[i] = FormatParameters{kFormatArgUnused, 0};

    auto is32 = [](int k) {
        return k == kFormatArgInt || k == kFormatArgUInt32 || k == kFormatArgChar;
    };
    int lastUsed = 0;
    auto use = [&](int argNo, int kind) {
        if (argNo < 1 || argNo > count)
            return false;
        std::int32_t &k = table[argNo - 1].kind;
        if (k != kFormatArgUnused && k != kind && !(is32(k) && is32(kind)))
            return false;
        if (k == kFormatArgUnused)
            k = kind;
        if (argNo > lastUsed)
            lastUsed = argNo;
        return true;
    };

    for (const wchar_t *p = format; *p;) {
        if (*p != L'%') {
            ++p;
            continue;
        }
        Directive d;
        if (!parseDirective(p + 1, true, d))
            break;
        p = d.end;
        if (d.widthArg == -2 || d.precArg == -2)
            return false;
        if (d.widthArg > 0 && !use(d.widthArg, kFormatArgInt))
            return false;
        if (d.precArg > 0 && !use(d.precArg, kFormatArgInt))
            return false;
        int kind = argKind(d.letter);
        if (isQ(d.letter)) {
            // "q" takes a digit or "*N$"; anything else makes the directive take nothing.
            if (*p == L'*') {
                const wchar_t *q = p + 1;
                const int n = isDigit(*q) ? readNumber(q) : 0;
                if (n < 1 || !use(n, kFormatArgInt))
                    return false;
            } else if (!isDigit(*p)) {
                kind = kFormatArgUnused;
            }
        }
        if (kind != kFormatArgUnused && !use(d.argNo, kind))
            return false;
    }
    // Fetching past a number no directive names would read with a guessed type.
    for (int i = 0; i < lastUsed; ++i) {
        if (table[i].kind == kFormatArgUnused)
            return false;
    }
    for (int i = 0; i < lastUsed; ++i) {
        FormatParameters &e = table[i];
        switch (e.kind) {
        case kFormatArgInt:
        case kFormatArgChar:
            e.value = static_cast<std::uint32_t>(va_arg(*args, int));
            break;
        case kFormatArgUInt32:
            e.value = va_arg(*args, unsigned);
            break;
        case kFormatArgInt64:
            e.value = va_arg(*args, unsigned long long);
            break;
        case kFormatArgDouble: {
            const double v = va_arg(*args, double);
            std::memcpy(&e.value, &v, sizeof v);
            break;
        }
        case kFormatArgWideText: {
            const wchar_t *s = va_arg(*args, const wchar_t *);
            e.value = 0;
            std::memcpy(&e.value, &s, sizeof s);
            break;
        }
        default:
            break;
        }
    }
    return true;
}

int FormatUtil::StringCopy(wchar_t **cursor, int room, const wchar_t *text, unsigned n)
{
    if (!cursor || !*cursor || room <= 0)
        return -1;
    if (n > 0 && static_cast<long long>(n) < room && text) {
        std::wmemcpy(*cursor, text, n);
        *cursor += n;
    }
    **cursor = 0;
    return static_cast<long long>(n) < room ? 0 : -1;
}

bool FormatUtil::fillStringWithBlankChar(wchar_t **cursor, int count, wchar_t ch, int room)
{
    wchar_t run[kFillPiece];
    for (wchar_t &c : run)
        c = ch;
    while (count > 0) {
        const int n = count < kFillPiece ? count : kFillPiece;
        if (StringCopy(cursor, room, run, static_cast<unsigned>(n)) != 0)
            return false;
        room -= n;
        count -= n;
    }
    return true;
}

wchar_t *FormatUtil::formatLong(wchar_t *output, long value, int size, int radix)
{
    if (!output || size <= 0)
        return nullptr;
    const bool isSigned = radix < 0;
    int base = isSigned ? -radix : radix;
    if (base < 3)
        base = 2;
    if (base > 35)
        base = 36;
    unsigned long mag = static_cast<unsigned long>(value);
    bool neg = false;
    if (isSigned && value < 0) {
        neg = true;
        mag = 0UL - mag;
    }
    wchar_t rev[72];
    int n = 0;
    do {
        const unsigned d = static_cast<unsigned>(mag % static_cast<unsigned>(base));
        rev[n++] = static_cast<wchar_t>(d < 10 ? L'0' + d : L'A' + (d - 10));
        mag /= static_cast<unsigned>(base);
    } while (mag != 0);
    if (n + (neg ? 1 : 0) >= size) {
        output[0] = 0;
        return nullptr;
    }
    wchar_t *o = output;
    if (neg)
        *o++ = L'-';
    while (n > 0)
        *o++ = rev[--n];
    *o = 0;
    return output;
}

void FormatUtil::initializeConstVar()
{
    long double pow = 10.0L;
    for (int i = 0; i < 9; ++i) {
        g_arrIntegerPows[i] = pow;
        long double rec = 1.0L / pow;
        // The reciprocal must never divide a power of ten to just below 1, or scaling would
        // leave a mantissa under 1.
        while (rec * pow < 1.0L)
            rec = std::nextafter(rec, std::numeric_limits<long double>::infinity());
        g_arrDecimalPows[i] = rec;
        pow *= pow;
    }
    g_lenPowrArray = 9;
    g_idxThirdOfPowrArr = (g_lenPowrArray + 1) / 3;

    const long double bias = 3.0L * std::ldexp(1.0L, -51);
    int n = 0;
    for (int i = 0; i < 35; ++i) {
        long double r = 5.0L / tenToThe(i);
        if (i < 16) {
            r += bias;
        } else {
            for (int u = 0; u < 10; ++u)
                r = std::nextafter(r, std::numeric_limits<long double>::infinity());
        }
        g_arrRndConValue[n++] = r;
        volatile long double sum = 1.0L + r;
        if (sum == 1.0L)
            break;
    }
    g_lenRndArray = n;
}

int FormatUtil::scaleDoubleToScience(long double *value)
{
    ensureTables();
    if (!value)
        return 0;
    long double v = *value;
    if (v == 0 || !std::isfinite(v))
        return 0;
    const bool neg = v < 0;
    if (neg)
        v = -v;
    int exp = 0;
    if (v >= 10.0L) {
        const int top = v >= g_arrIntegerPows[3] ? g_lenPowrArray : g_idxThirdOfPowrArr;
        for (int i = top - 1; i >= 0; --i) {
            if (v >= g_arrIntegerPows[i]) {
                v *= g_arrDecimalPows[i];
                exp += 1 << i;
            }
        }
    } else if (v < 1.0L) {
        const int top = v <= g_arrDecimalPows[3] ? g_lenPowrArray : g_idxThirdOfPowrArr;
        int sum = 0;
        for (int i = top - 1; i >= 0; --i) {
            if (v <= g_arrDecimalPows[i]) {
                v *= g_arrIntegerPows[i];
                sum += 1 << i;
            }
        }
        if (v < 1.0L) {
            v *= 10.0L;
            sum += 1;
        }
        exp = -sum;
    }
    *value = neg ? -v : v;
    return exp;
}

bool FormatUtil::roundScienceDouble(long double *mantissa, int precision, int exponent)
{
    ensureTables();
    if (!mantissa)
        return false;
    precision = clampPrecision(precision);
    long double m = *mantissa;
    const bool neg = m < 0;
    long double mag = neg ? -m : m;
    bool keepSign = neg;
    const int k = precision + exponent + 1;
    if (k >= 0 && (exponent > 0 || k < g_lenRndArray)) {
        const long double r =
                k < g_lenRndArray ? g_arrRndConValue[k] : g_arrRndConValue[g_lenRndArray - 1] / 2;
        if (r > mag && mag + r < 10.0L)
            keepSign = false;
        mag += r;
    }
    bool carried = false;
    if (mag >= 10.0L) {
        mag /= 10.0L;
        carried = true;
    }
    *mantissa = keepSign ? -mag : mag;
    return carried;
}

int FormatUtil::formatScienceDouble(wchar_t *output, long double mantissa, int size,
                                    int integerDigits, int precision)
{
    if (!output || size <= 0)
        return -1;
    if (integerDigits > kMaxRealPrecision || integerDigits < -kMaxRealPrecision) {
        output[0] = 0;
        return -1;
    }
    WBuf out(output, size);
    writeDigits(out, mantissa < 0 ? -mantissa : mantissa, integerDigits, clampPrecision(precision));
    if (out.over) {
        output[0] = 0;
        return -1;
    }
    return out.len;
}
