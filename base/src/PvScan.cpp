// PvScan.cpp: the scanf-style reader of wide text.
#include "PvScan.h"

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cwctype>
#include <fast_float/fast_float.h>
#include <string>

namespace {

// Stands for "no width given" and is also the ceiling for widths that are given, so one field
// takes at most 65535 characters even without a width.
constexpr unsigned kNoWidth = 65535;

// Reading stops at this mantissa so that one more digit cannot overflow.
constexpr double kMantissaLimit = 1.7976931348623158e307;

bool atEnd(const ScanfSourceBuf &buf)
{
    return buf.current == kScanfEnd;
}

// The end mark has to be excluded first: consume() does nothing at the end, so if the mark counted
// as a space, skipSpace() would loop forever.
bool isSpace(uint32_t c)
{
    return c != kScanfEnd && iswspace(static_cast<wint_t>(c));
}

// Loads the next source character into the look-ahead. A stream is never read: it looks like
// an endless run of terminators, and so does the terminating 0 of the string.
void load(ScanfSourceBuf &buf)
{
    if (buf.isStream || !buf.next || *buf.next == 0) {
        buf.current = kScanfEnd;
        return;
    }
    // From here on next points one past the look-ahead, which is what peekNext() relies on. At the
    // terminator next is not advanced, so loading again still yields the end.
    buf.current = static_cast<uint32_t>(*buf.next++);
    // Set when a character is loaded, not when it is consumed. Input "x" read with %d therefore
    // ends as 0 (no match), while blank input ends as -1.
    if (!isSpace(buf.current))
        buf.nonSpaceSeen = true;
}

void consume(ScanfSourceBuf &buf)
{
    // The end cannot be consumed, so consumed counts real characters only and excludes the
    // look-ahead. The %n conversion stores that number.
    if (atEnd(buf))
        return;
    ++buf.consumed;
    load(buf);
}

// The character after the look-ahead, without reading it.
uint32_t peekNext(const ScanfSourceBuf &buf)
{
    if (buf.isStream || atEnd(buf) || !buf.next || *buf.next == 0)
        return kScanfEnd;
    return static_cast<uint32_t>(*buf.next);
}

void skipSpace(ScanfSourceBuf &buf)
{
    while (isSpace(buf.current))
        consume(buf);
}

int digitValue(uint32_t c)
{
    if (c >= '0' && c <= '9')
        return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'z')
        return static_cast<int>(c - 'a') + 10;
    if (c >= 'A' && c <= 'Z')
        return static_cast<int>(c - 'A') + 10;
    // 99 lies above any base in use, so validDigit() rejects such characters without a separate
    // test.
    return 99;
}

bool validDigit(uint32_t c, int base)
{
    // Base 0 means the prefix has not been read yet; a number must then start with a decimal
    // digit, and the 0 of "0x" is one.
    return digitValue(c) < (base == 0 ? 10 : base);
}

bool isDecimal(uint32_t c)
{
    return c >= '0' && c <= '9';
}

// A failing reader reports -1 only when nothing was stored and the input held nothing but
// whitespace before it ended; a stored value is never turned into a failure.
bool fail(const ScanfSourceBuf &buf, int &count)
{
    if (count == 0 && atEnd(buf) && !buf.nonSpaceSeen)
        count = -1;
    // The constant true lets a reader end with "return fail(...)", since true from a reader tells
    // runEngine() to stop scanning.
    return true;
}

} // namespace

// Reads an optional sign, an optional prefix and the digits, spending width on each character
// taken. Returns true on failure. The argument list comes in by pointer so that each va_arg here
// also advances it for the directives that follow.
bool scanfIntegerFromBuf(int signMode, unsigned &width, ScanfSourceBuf &buf, int base, int &count,
                         bool &gotDigits, bool store, bool is64, bool is16, va_list *args)
{
    gotDigits = false;
    bool negative = false;
    // A sign is taken only if width leaves room for a digit after it and such a digit follows;
    // otherwise it stays in the input. With signMode -1, used by %u, a sign is not accepted at
    // all.
    if (signMode == 0 && width >= 2 && (buf.current == '+' || buf.current == '-')) {
        if (!validDigit(peekNext(buf), base))
            return fail(buf, count);
        negative = buf.current == '-';
        consume(buf);
        --width;
    }

    uint64_t value = 0;
    // The leading 0 is a digit in its own right, so gotDigits is set before any x is looked for.
    // Input "0" alone is a valid number, and "0xg" gives 0 and leaves "xg" unread.
    if ((base == 16 || base == 0) && width >= 1 && buf.current == '0') {
        consume(buf);
        --width;
        gotDigits = true;
        // Base 0 settles here: "017" gives 15, "0x1F" gives 31, and "08" gives 0 with the 8 left
        // unread.
        if (base == 0)
            base = 8;
        // Needs room for the x and at least one digit after it. Reading "0x1F" with width 3 gives
        // 1; with width 2 the x is left unread and the result is 0.
        if (width >= 2 && (buf.current == 'x' || buf.current == 'X')
            && validDigit(peekNext(buf), 16)) {
            consume(buf);
            --width;
            base = 16;
        }
    }
    if (base == 0)
        base = 10;

    // Overflow wraps, as the accumulation is unsigned.
    while (width > 0 && validDigit(buf.current, base)) {
        value = value * static_cast<uint64_t>(base)
                + static_cast<uint64_t>(digitValue(buf.current));
        consume(buf);
        --width;
        gotDigits = true;
    }
    if (!gotDigits)
        return fail(buf, count);

    if (store) {
        // Negating in unsigned arithmetic is defined for all values. The casts below keep the low
        // bits, so -5 comes out as -5 at each size, and 70000 stored as a short becomes 4464.
        if (negative)
            value = 0 - value;
        if (is64)
            *va_arg(*args, int64_t *) = static_cast<int64_t>(value);
        else if (is16)
            *va_arg(*args, short *) = static_cast<short>(value);
        else
            *va_arg(*args, int *) = static_cast<int>(value);
        ++count;
    }
    return false;
}

namespace {

// The characters of one real as read, in 8-bit form for the exact conversion; long runs of
// digits spill to the heap.
class RealText
{
public:
    void put(char c)
    {
        // The first 128 characters stay in m_local. The 129th copies them to m_spill and is
        // appended there, and later ones follow it, so a non-empty m_spill always holds the whole
        // text.
        if (m_len < sizeof m_local) {
            m_local[m_len++] = c;
            return;
        }
        if (m_spill.empty())
            m_spill.assign(m_local, m_len);
        m_spill.push_back(c);
        ++m_len;
    }

    double value() const
    {
        const char *first = m_spill.empty() ? m_local : m_spill.data();
        // The text is passed as a range and needs no terminator. from_chars ignores the locale, so
        // the point is '.' everywhere.
        double v = 0;
        (void)fast_float::from_chars(first, first + m_len, v);
        return v;
    }

private:
    char m_local[128];
    size_t m_len = 0;
    std::string m_spill;
};

} // namespace

// Collects the accepted characters in text and converts them once at the end, so rounding does not
// build up digit by digit. Returns true on failure, as the integer reader does.
bool scanfDoubleFromBuf(unsigned &width, ScanfSourceBuf &buf, int &count, bool &gotDigits,
                        bool store, bool isDouble, va_list *args)
{
    gotDigits = false;
    RealText text;
    if (width > 0 && (buf.current == '+' || buf.current == '-')) {
        const uint32_t after = peekNext(buf);
        // The sign is taken only before a digit or a point; "-x" fails with the minus still in the
        // look-ahead.
        if (!isDecimal(after) && after != '.')
            return fail(buf, count);
        // A plus is consumed but not put into the text, because from_chars does not accept a
        // leading plus.
        if (buf.current == '-')
            text.put('-');
        consume(buf);
        --width;
    }

    // The digits taken are those a double accumulation digit by digit would take: it stops
    // once the mantissa nears the double limit. The value itself is read exactly.
    double mantissa = 0;
    bool seenPoint = false;
    while (width > 0) {
        if (isDecimal(buf.current)) {
            // mantissa only decides when to stop. Digits after the point count too, while leading
            // zeros leave it at 0. A run of nines ends after 308 digits, and the rest stays in the
            // input.
            if (mantissa > kMantissaLimit)
                break;
            mantissa = mantissa * 10 + static_cast<double>(buf.current - '0');
            gotDigits = true;
            text.put(static_cast<char>(buf.current));
        } else if (buf.current == '.' && !seenPoint) {
            // A second point ends the number: "1.2.3" gives 1.2 and leaves ".3".
            seenPoint = true;
            text.put('.');
        } else {
            break;
        }
        consume(buf);
        --width;
    }
    // A lone "." gets here with the point consumed but no digit seen, and fails.
    if (!gotDigits)
        return fail(buf, count);

    if (width > 0 && (buf.current == 'e' || buf.current == 'E')) {
        // The e and its sign are consumed before a digit is known to follow. For "5e+" the text
        // stays "5", so the value is 5 and all three characters are gone from the input.
        consume(buf);
        --width;
        bool expNegative = false;
        if (width > 0 && (buf.current == '+' || buf.current == '-')) {
            expNegative = buf.current == '-';
            consume(buf);
            --width;
        }
        // Digits are taken only while the exponent read so far is at most 9.
        int exponent = 0;
        bool expDigits = false;
        // "1e25" takes both digits, as the exponent is 2 when the 5 is tested. "1e100" stops at 10
        // and leaves the last 0 unread. Leading zeros do not use up this limit.
        while (width > 0 && isDecimal(buf.current) && exponent <= 9) {
            // The e enters the text together with the first exponent digit, so from_chars is not
            // handed an exponent without digits.
            if (!expDigits) {
                text.put('e');
                if (expNegative)
                    text.put('-');
                expDigits = true;
            }
            exponent = exponent * 10 + static_cast<int>(buf.current - '0');
            text.put(static_cast<char>(buf.current));
            consume(buf);
            --width;
        }
    }

    if (store) {
        const double result = text.value();
        if (isDouble) {
            *va_arg(*args, double *) = result;
        } else {
            // Out of the float range the conversion would be undefined; saturate instead.
            float f;
            // An infinite result skips this branch, as casting infinity to float is well defined.
            if (std::isfinite(result) && std::fabs(result) > FLT_MAX)
                f = result < 0 ? -HUGE_VALF : HUGE_VALF;
            else
                f = static_cast<float>(result);
            *va_arg(*args, float *) = f;
        }
        ++count;
    }
    return false;
}

// Reads one word up to a blank, the end or the width. In sized mode each target pointer must be
// followed by its capacity in cells, passed as size_t.
bool scanfStringFromBuf(wchar_t *&target, unsigned &width, ScanfSourceBuf &buf, bool store,
                        va_list *args, bool &gotChars, int &count, bool sized)
{
    gotChars = false;
    size_t room = SIZE_MAX;
    size_t written = 0;
    while (width > 0 && !atEnd(buf) && !isSpace(buf.current)) {
        // The arguments are fetched at the first character. If there is none the reader fails and
        // the scan ends, so the list cannot fall out of step.
        if (store && !gotChars) {
            target = va_arg(*args, wchar_t *);
            if (sized)
                room = va_arg(*args, size_t);
        }
        gotChars = true;
        if (store) {
            // One cell stays for the terminator; a word that does not fit fails as a whole.
            if (written + 1 >= room) {
                if (room > 0)
                    target[0] = 0;
                return true;
            }
            target[written++] = static_cast<wchar_t>(buf.current);
        }
        consume(buf);
        --width;
    }
    if (!gotChars)
        return fail(buf, count);
    if (store) {
        target[written] = 0;
        ++count;
    }
    return false;
}

bool scanfCharFromBuf(wchar_t *&target, bool widthGiven, unsigned &width, ScanfSourceBuf &buf,
                      bool store, va_list *args, bool &gotChars, int &count, bool sized)
{
    gotChars = false;
    // %c without a width takes one character, not kNoWidth of them. Blanks count as characters
    // here, and no terminator is written.
    unsigned wanted = widthGiven ? width : 1;
    size_t room = SIZE_MAX;
    size_t written = 0;
    while (wanted > 0 && !atEnd(buf)) {
        if (store && !gotChars) {
            target = va_arg(*args, wchar_t *);
            if (sized) {
                room = va_arg(*args, size_t);
                // Checked before reading so that nothing is consumed for a target too small.
                if (room < wanted)
                    return true;
            }
        }
        gotChars = true;
        if (store)
            target[written++] = static_cast<wchar_t>(buf.current);
        consume(buf);
        --wanted;
        --width;
    }
    // Input that ends early still succeeds if at least one character was read: %5c on "ab" stores
    // two and counts one item. %0c wants nothing, so it fails.
    if (!gotChars)
        return fail(buf, count);
    if (store)
        ++count;
    return false;
}

namespace {

// Walks the format once, sharing one look-ahead among literals and conversions. The first mismatch
// or failed conversion ends the scan, and items stored before it stay counted.
int runEngine(bool isStream, const void *source, const wchar_t *format, va_list *args, bool sized)
{
    // For a stream the source pointer is stored but not dereferenced, since load() and peekNext()
    // test isStream first.
    ScanfSourceBuf buf{isStream, false, kScanfEnd, 0, static_cast<const wchar_t *>(source)};
    load(buf);

    int count = 0;
    const wchar_t *f = format ? format : L"";
    for (;;) {
        // Blanks in the input are skipped before a literal as well as for a blank in the format,
        // so "%d,%d" accepts "1 ,2".
        if (*f != L'%' && *f != 0)
            skipSpace(buf);
        while (iswspace(static_cast<wint_t>(*f)))
            ++f;
        if (*f == 0)
            break;

        if (*f != L'%') {
            if (buf.current != static_cast<uint32_t>(*f))
                break;
            consume(buf);
            ++f;
            continue;
        }

        ++f;
        if (*f == L'%') {
            if (buf.current != '%')
                break;
            consume(buf);
            ++f;
            continue;
        }

        // A directive with * reads and discards: it fetches no argument and does not raise count.
        const bool store = *f != L'*';
        if (!store)
            ++f;
        bool widthGiven = false;
        unsigned width = 0;
        while (*f >= L'0' && *f <= L'9') {
            widthGiven = true;
            width = width * 10 + static_cast<unsigned>(*f - L'0');
            // Clamping after each digit keeps the next step at 655359 or less, so a width of any
            // length cannot overflow.
            if (width > kNoWidth)
                width = kNoWidth;
            ++f;
        }
        if (!widthGiven)
            width = kNoWidth;
        // An l selects a 64-bit target whatever the size of long on the platform, and for reals it
        // selects double. The caller's pointer must match.
        bool longForm = false;
        bool shortForm = false;
        if (*f == L'l') {
            longForm = true;
            ++f;
        } else if (*f == L'h') {
            shortForm = true;
            ++f;
        }
        const wchar_t conversion = *f;
        if (conversion == 0)
            break; // a directive cut off by the end of the format
        ++f;

        // %c must see blanks and %n must not move the input, so these two do not skip.
        if (conversion != L'c' && conversion != L'n')
            skipSpace(buf);

        bool got = false;
        bool failed = false;
        wchar_t *target = nullptr;
        switch (conversion) {
        case L'd':
            failed = scanfIntegerFromBuf(0, width, buf, 10, count, got, store, longForm, shortForm,
                                         args);
            break;
        case L'D':
            failed = scanfIntegerFromBuf(0, width, buf, 10, count, got, store, true, false, args);
            break;
        case L'i':
            failed = scanfIntegerFromBuf(0, width, buf, 0, count, got, store, longForm, shortForm,
                                         args);
            break;
        case L'u':
            failed = scanfIntegerFromBuf(-1, width, buf, 10, count, got, store, longForm, shortForm,
                                         args);
            break;
        case L'o':
        case L'O':
            failed = scanfIntegerFromBuf(0, width, buf, 8, count, got, store,
                                         longForm || conversion == L'O', shortForm, args);
            break;
        case L'x':
        case L'X':
            failed = scanfIntegerFromBuf(0, width, buf, 16, count, got, store,
                                         longForm || conversion == L'X', shortForm, args);
            break;
        case L'b':
        case L'B':
            failed = scanfIntegerFromBuf(0, width, buf, 2, count, got, store,
                                         longForm || conversion == L'B', shortForm, args);
            break;
        case L'e':
        case L'f':
        case L'g':
            failed = scanfDoubleFromBuf(width, buf, count, got, store, longForm, args);
            break;
        case L'E':
        case L'F':
        case L'G':
            failed = scanfDoubleFromBuf(width, buf, count, got, store, true, args);
            break;
        case L's':
            failed = scanfStringFromBuf(target, width, buf, store, args, got, count, sized);
            break;
        case L'c':
            failed = scanfCharFromBuf(target, widthGiven, width, buf, store, args, got, count,
                                      sized);
            break;
        case L'n':
            // %n stores the characters consumed so far and does not add to count.
            if (store)
                *va_arg(*args, int *) = static_cast<int>(buf.consumed);
            break;
        default:
            break; // unknown letters are passed over
        }
        if (failed)
            break;
    }

    // Also covers scans that no reader failed, such as an empty format or a missing literal on
    // blank input. A stream ends here too, as it looks empty.
    if (count <= 0 && !buf.nonSpaceSeen && atEnd(buf))
        return -1;
    return count < 0 ? 0 : count;
}

} // namespace

int InputWithFormat(bool isStream, const void *source, const wchar_t *format, va_list *args)
{
    return runEngine(isStream, source, format, args, false);
}

int InputWithFormatSized(bool isStream, const void *source, const wchar_t *format, va_list *args)
{
    return runEngine(isStream, source, format, args, true);
}

int pvScanText(const wchar_t *source, const wchar_t *format, ...)
{
    va_list args;
    // The list is started and ended in this function; the engine only gets its address.
    va_start(args, format);
    const int result = runEngine(false, source, format, &args, false);
    va_end(args);
    return result;
}

int pvScanTextSized(const wchar_t *source, const wchar_t *format, ...)
{
    va_list args;
    va_start(args, format);
    const int result = runEngine(false, source, format, &args, true);
    va_end(args);
    return result;
}
