// C runtime and Win32 text shims: locale stubs, conversions, formatting, numbers and strings.
#include "PvCrtShims.h"

#include "PvCodePageConv.h"
#include "PvUtf8.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <locale.h>
#include <memory>
#include <new>
#include <strings.h>

namespace {

constexpr wchar_t kReplacement = 0xFFFD;

bool isScalarValue(std::uint32_t c)
{
    return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

// The UTF-8 C locale as an object, so that case mapping and classes never depend on (or
// change) the process locale. Falls back to the process's functions when it is missing.
locale_t utf8Locale()
{
    static const locale_t loc = newlocale(LC_ALL_MASK, "C.UTF-8", locale_t(nullptr));
    return loc;
}

locale_t cLocale()
{
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return loc;
}

// Text length of a wide format, found by formatting into growing scratch buffers, since
// vswprintf only says "did not fit". -1 past 524,287 characters or on a format error.
int probeWideLength(const wchar_t *format, va_list args)
{
    if (!format)
        return -1;
    for (std::size_t size = 1024; size <= 524288; size *= 2) {
        std::unique_ptr<wchar_t[]> scratch(new (std::nothrow) wchar_t[size]);
        if (!scratch)
            return -1;
        va_list copy;
        va_copy(copy, args);
        const int n = std::vswprintf(scratch.get(), size, format, copy);
        va_end(copy);
        if (n >= 0)
            return n;
    }
    return -1;
}

int lowerByte(int c)
{
    return std::tolower(static_cast<unsigned char>(c));
}

} // namespace

// ---- UTF-8 helpers ----------------------------------------------------------------------------

std::string pvWideToUtf8(const wchar_t *text)
{
    std::string out;
    if (!text)
        return out;
    char bytes[4];
    for (; *text; ++text) {
        std::uint32_t c = static_cast<std::uint32_t>(*text);
        if (!isScalarValue(c))
            c = kReplacement;
        out.append(bytes, PvUtf8::encode(c, bytes));
    }
    return out;
}

std::string pvWideToUtf8(const std::wstring &text)
{
    std::string out;
    char bytes[4];
    for (wchar_t ch : text) {
        std::uint32_t c = static_cast<std::uint32_t>(ch);
        if (!isScalarValue(c))
            c = kReplacement;
        out.append(bytes, PvUtf8::encode(c, bytes));
    }
    return out;
}

std::wstring pvUtf8ToWide(const char *text)
{
    std::wstring out;
    if (!text)
        return out;
    const auto *s = reinterpret_cast<const unsigned char *>(text);
    std::size_t left = std::strlen(text);
    while (left > 0) {
        char32_t c = 0;
        std::size_t n = PvUtf8::decode(s, left, c);
        if (n == 0) {
            c = kReplacement;
            n = 1;
        }
        out.push_back(static_cast<wchar_t>(c));
        s += n;
        left -= n;
    }
    return out;
}

wchar_t pvTowUpper(wchar_t ch)
{
    const locale_t loc = utf8Locale();
    return loc ? static_cast<wchar_t>(towupper_l(static_cast<wint_t>(ch), loc))
               : static_cast<wchar_t>(std::towupper(static_cast<wint_t>(ch)));
}

wchar_t pvTowLower(wchar_t ch)
{
    const locale_t loc = utf8Locale();
    return loc ? static_cast<wchar_t>(towlower_l(static_cast<wint_t>(ch), loc))
               : static_cast<wchar_t>(std::towlower(static_cast<wint_t>(ch)));
}

wchar_t pvTowFold(wchar_t ch)
{
    // Lowering the upper-case form also joins the forms that lowering alone keeps apart (the
    // long s and s, final and medial sigma, the titlecase digraphs).
    return pvTowLower(pvTowUpper(ch));
}

bool pvIswSpace(wchar_t ch)
{
    const locale_t loc = utf8Locale();
    return loc ? iswspace_l(static_cast<wint_t>(ch), loc) != 0
               : std::iswspace(static_cast<wint_t>(ch)) != 0;
}

// ---- Code-page and locale queries -------------------------------------------------------------

UINT GetACP()
{
    return 0;
}

int GetLocaleInfo(LCID, LCTYPE, LPWSTR, int)
{
    return 0;
}

LCID GetThreadLocale()
{
    return 0;
}

LCID GetSystemDefaultLCID()
{
    return 0;
}

LCID GetUserDefaultLCID()
{
    return 0;
}

BOOL SetThreadLocale(LCID)
{
    return TRUE;
}

BOOL IsDBCSLeadByte(BYTE)
{
    return FALSE;
}

BOOL IsDBCSLeadByteEx(UINT codePage, BYTE ch)
{
    const PvCodePageTable *table = PvCodePageTable::forWinCodePage(codePage);
    return table && table->isLeadByte(ch) ? TRUE : FALSE;
}

int isleadbyte(int)
{
    return 0;
}

int _ismbblead(unsigned int)
{
    return 0;
}

int _ismbbtrail(unsigned int)
{
    return 0;
}

BOOL IsValidCodePage(UINT codePage)
{
    return codePage == 65001 || PvCodePageTable::forWinCodePage(codePage) ? TRUE : FALSE;
}

int LCMapStringW(LCID, DWORD, LPCWSTR, int, LPWSTR, int)
{
    return 0;
}

BOOL GetStringTypeExW(LCID, DWORD, LPCWSTR, int, LPWORD charType)
{
    if (charType)
        *charType = 0;
    return TRUE;
}

// ---- Conversions ------------------------------------------------------------------------------

namespace {

// Code-page bytes to wide characters through the code page's table, with the bounds and the
// answer of the UTF-8 form below.
// With strict a byte that starts no character (a hole, a lead byte without its trail) fails
// the whole conversion with -1 instead of standing for itself.
int codePageToWide(const PvCodePageTable &table, const unsigned char *s, std::size_t limit,
                   LPWSTR dest, int destLength, bool strict)
{
    const bool write = dest && destLength > 0;
    std::size_t pos = 0;
    int count = 0;
    if (!table.isDoubleByte()) {
        // One byte a character: a table look-up each.
        for (; pos < limit && s[pos] != 0; ++pos, ++count) {
            char32_t c = 0;
            if (strict && !table.codeToChar(s[pos], c))
                return -1;
            if (write) {
                if (count == destLength)
                    return count;
                dest[count] = static_cast<wchar_t>(table.byteChar(s[pos]));
            }
        }
        if (write && count < destLength)
            dest[count] = L'\0';
        return count;
    }
    while (pos < limit && s[pos] != 0) {
        if (write && count == destLength)
            return count;
        // A trail byte counts only when it lies inside the source and is not its end.
        const std::size_t avail = pos + 1 < limit && s[pos + 1] != 0 ? 2 : 1;
        char32_t c = 0;
        const int taken = table.decode(s + pos, avail, c);
        if (strict && taken == 1 && !table.codeToChar(s[pos], c))
            return -1;
        pos += static_cast<std::size_t>(taken);
        if (write)
            dest[count] = static_cast<wchar_t>(c);
        ++count;
    }
    if (write && count < destLength)
        dest[count] = L'\0';
    return count;
}

// Appends the n bytes of one character to dest, or only counts them when not writing; false
// when they do not fit whole (a character is never split).
bool putCharBytes(LPSTR dest, int destLength, bool write, int &count, const char *bytes, int n)
{
    if (write) {
        if (n > destLength - count)
            return false;
        std::memcpy(dest + count, bytes, static_cast<std::size_t>(n));
    }
    count += n;
    return true;
}

int wideToCodePage(const PvCodePageTable &table, LPCWSTR src, std::size_t limit, LPSTR dest,
                   int destLength, LPCSTR defaultChar, LPBOOL usedDefault)
{
    const bool write = dest && destLength > 0;
    const char fallback = defaultChar && *defaultChar ? *defaultChar : '?';
    int count = 0;
    for (std::size_t i = 0; i < limit && src[i] != 0; ++i) {
        unsigned short code = 0;
        char bytes[2];
        int n = 1;
        if (!table.encode(static_cast<char32_t>(src[i]), code)) {
            bytes[0] = fallback;
            if (usedDefault)
                *usedDefault = TRUE;
        } else if (code > 0xFF) {
            bytes[0] = static_cast<char>(code >> 8);
            bytes[1] = static_cast<char>(code & 0xFF);
            n = 2;
        } else {
            bytes[0] = static_cast<char>(code);
        }
        if (!putCharBytes(dest, destLength, write, count, bytes, n))
            break;
    }
    if (write && count < destLength)
        dest[count] = '\0';
    return count;
}

} // namespace

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR src, int srcLength, LPWSTR dest,
                        int destLength)
{
    if (!src)
        return -1;
    // A given length bounds the bytes read, so a source without a NUL is never over-read.
    const std::size_t limit = srcLength < 0 ? SIZE_MAX : static_cast<std::size_t>(srcLength);
    const auto *s = reinterpret_cast<const unsigned char *>(src);
    if (!PvCodePageTable::isUtf8CodePage(codePage)) {
        const PvCodePageTable *table = PvCodePageTable::forWinCodePage(codePage);
        if (!table)
            return -1;
        return codePageToWide(*table, s, limit, dest, destLength,
                              (flags & MB_ERR_INVALID_CHARS) != 0);
    }
    const bool write = dest && destLength > 0;
    std::size_t pos = 0;
    int count = 0;
    while (pos < limit && s[pos] != 0) {
        if (write && count == destLength)
            return count; // full: no room for a terminator either
        char32_t c = 0;
        const std::size_t n = PvUtf8::decode(s + pos, limit - pos, c);
        if (n == 0)
            return -1;
        if (write)
            dest[count] = static_cast<wchar_t>(c);
        ++count;
        pos += n;
    }
    if (write && count < destLength)
        dest[count] = L'\0';
    return count;
}

int WideCharToMultiByte(UINT codePage, DWORD, LPCWSTR src, int srcLength, LPSTR dest,
                        int destLength, LPCSTR defaultChar, LPBOOL usedDefault)
{
    if (usedDefault)
        *usedDefault = FALSE;
    if (!src)
        return -1;
    const std::size_t limit = srcLength < 0 ? SIZE_MAX : static_cast<std::size_t>(srcLength);
    if (!PvCodePageTable::isUtf8CodePage(codePage)) {
        const PvCodePageTable *table = PvCodePageTable::forWinCodePage(codePage);
        if (!table)
            return -1;
        return wideToCodePage(*table, src, limit, dest, destLength, defaultChar, usedDefault);
    }
    const bool write = dest && destLength > 0;
    int count = 0;
    char bytes[4];
    for (std::size_t i = 0; i < limit && src[i] != 0; ++i) {
        const std::uint32_t c = static_cast<std::uint32_t>(src[i]);
        if (!isScalarValue(c))
            return -1;
        const int n = static_cast<int>(PvUtf8::encode(c, bytes));
        if (!putCharBytes(dest, destLength, write, count, bytes, n))
            break;
    }
    if (write && count < destLength)
        dest[count] = '\0';
    return count;
}

// ---- Formatting -------------------------------------------------------------------------------

int _vscprintf(const char *format, va_list args)
{
    if (!format)
        return -1;
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    return n;
}

int _vscwprintf(const wchar_t *format, va_list args)
{
    const int n = probeWideLength(format, args);
    return n < 0 ? -1 : n + 1;
}

int _vswprintf(wchar_t *dest, const wchar_t *format, va_list args)
{
    if (!dest)
        return -1;
    const int n = probeWideLength(format, args);
    if (n < 0)
        return -1;
    va_list copy;
    va_copy(copy, args);
    const int written = std::vswprintf(dest, static_cast<std::size_t>(n) + 1, format, copy);
    va_end(copy);
    return written;
}

int vswprintf(wchar_t *dest, const wchar_t *format, va_list args)
{
    return _vswprintf(dest, format, args);
}

int swprintf(wchar_t *dest, const wchar_t *format, ...)
{
    va_list args;
    va_start(args, format);
    const int n = _vswprintf(dest, format, args);
    va_end(args);
    return n;
}

int wsprintf(wchar_t *dest, const wchar_t *format, ...)
{
    va_list args;
    va_start(args, format);
    const int n = _vswprintf(dest, format, args);
    va_end(args);
    return n;
}

int vsprintf_s(char *dest, std::size_t size, const char *format, va_list args)
{
    if (!dest || size == 0 || !format)
        return -1;
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(dest, size, format, copy);
    va_end(copy);
    return n;
}

int vswprintf_s(wchar_t *dest, std::size_t size, const wchar_t *format, va_list args)
{
    if (!dest || size == 0)
        return -1;
    const int n = probeWideLength(format, args);
    if (n < 0)
        return -1;
    const std::size_t need = static_cast<std::size_t>(n) + 1;
    va_list copy;
    va_copy(copy, args);
    int result;
    if (need <= size) {
        result = std::vswprintf(dest, size, format, copy);
    } else {
        std::unique_ptr<wchar_t[]> full(new (std::nothrow) wchar_t[need]);
        if (full && std::vswprintf(full.get(), need, format, copy) >= 0) {
            std::wmemcpy(dest, full.get(), size - 1);
            dest[size - 1] = L'\0';
            result = static_cast<int>(size - 1);
        } else {
            result = -1;
        }
    }
    va_end(copy);
    return result;
}

// ---- Numbers to text and back -----------------------------------------------------------------

char *_itoa(int value, char *buffer, int)
{
    if (buffer)
        std::sprintf(buffer, "%d", value);
    return buffer;
}

char *_ltoa(long value, char *buffer, int)
{
    if (buffer)
        std::sprintf(buffer, "%ld", value);
    return buffer;
}

char *_i64toa(long long value, char *buffer, int)
{
    if (buffer)
        std::sprintf(buffer, "%lld", value);
    return buffer;
}

char *_ui64toa(unsigned long long value, char *buffer, int)
{
    if (buffer)
        std::sprintf(buffer, "%llu", value);
    return buffer;
}

wchar_t *_itow(int value, wchar_t *buffer, int)
{
    if (buffer)
        std::swprintf(buffer, 256, L"%d", value);
    return buffer;
}

wchar_t *_ltow(long value, wchar_t *buffer, int)
{
    if (buffer)
        std::swprintf(buffer, 256, L"%ld", value);
    return buffer;
}

wchar_t *_i64tow(long long value, wchar_t *buffer, int)
{
    if (buffer)
        std::swprintf(buffer, 256, L"%lld", value);
    return buffer;
}

wchar_t *_ui64tow(unsigned long long value, wchar_t *buffer, int)
{
    if (buffer)
        std::swprintf(buffer, 256, L"%llu", value);
    return buffer;
}

int _itow_s(int value, wchar_t *buffer, std::size_t size, int)
{
    if (!buffer || size == 0)
        return -1;
    wchar_t text[16];
    const int n = std::swprintf(text, 16, L"%d", value);
    if (n < 0 || static_cast<std::size_t>(n) + 1 > size) {
        buffer[0] = L'\0';
        return -1;
    }
    std::wmemcpy(buffer, text, static_cast<std::size_t>(n) + 1);
    return n;
}

int _wtoi(const wchar_t *text)
{
    if (!text)
        return 0;
    const int savedErrno = errno;
    const long v = std::wcstol(text, nullptr, 10);
    errno = savedErrno;
    // atoi's overflow is undefined; saturate instead, as the Windows function does.
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}

long _wtol(const wchar_t *text)
{
    return text ? std::wcstol(text, nullptr, 10) : 0;
}

long long _wtoi64(const wchar_t *text)
{
    return text ? static_cast<long long>(std::wcstoull(text, nullptr, 10)) : 0;
}

double _wtof(const wchar_t *text)
{
    if (!text)
        return 0.0;
    // Drawing data always writes a period, so the process's decimal separator must not count.
    const locale_t loc = cLocale();
    return loc ? wcstod_l(text, nullptr, loc) : std::wcstod(text, nullptr);
}

char *_fcvt(double value, int count, int *dec, int *sign)
{
    int d = 0, s = 0;
    char *text = fcvt(value, count, &d, &s);
    if (dec)
        *dec = d;
    if (sign)
        *sign = s;
    return text;
}

// ---- Byte strings -----------------------------------------------------------------------------

unsigned char *_mbsinc(const unsigned char *p)
{
    return const_cast<unsigned char *>(p + 1);
}

unsigned char *_mbsninc(const unsigned char *p, std::size_t count)
{
    return const_cast<unsigned char *>(p + count);
}

unsigned char *_mbsdec(const unsigned char *start, const unsigned char *current)
{
    if (!start || !current || current <= start)
        return nullptr;
    return const_cast<unsigned char *>(current - 1);
}

int _mbscmp(const unsigned char *a, const unsigned char *b)
{
    return std::strcmp(reinterpret_cast<const char *>(a), reinterpret_cast<const char *>(b));
}

int _mbsicmp(const unsigned char *a, const unsigned char *b)
{
    return strcasecmp(reinterpret_cast<const char *>(a), reinterpret_cast<const char *>(b));
}

int _mbsncmp(const unsigned char *a, const unsigned char *b, std::size_t count)
{
    return std::strncmp(reinterpret_cast<const char *>(a), reinterpret_cast<const char *>(b),
                        count);
}

int _mbsnicmp(const unsigned char *a, const unsigned char *b, std::size_t count)
{
    return strncasecmp(reinterpret_cast<const char *>(a), reinterpret_cast<const char *>(b), count);
}

int _mbscoll(const unsigned char *a, const unsigned char *b)
{
    return std::strcoll(reinterpret_cast<const char *>(a), reinterpret_cast<const char *>(b));
}

namespace {

std::string bytePrefix(const unsigned char *s, std::size_t count, bool lower)
{
    std::string out(reinterpret_cast<const char *>(s),
                    strnlen(reinterpret_cast<const char *>(s), count));
    if (lower) {
        for (char &c : out)
            c = static_cast<char>(lowerByte(c));
    }
    return out;
}

std::wstring widePrefix(const wchar_t *s, std::size_t count, bool lower)
{
    std::wstring out(s, wcsnlen(s, count));
    if (lower) {
        for (wchar_t &c : out)
            c = pvTowLower(c);
    }
    return out;
}

} // namespace

int _mbsncoll(const unsigned char *a, const unsigned char *b, std::size_t count)
{
    return std::strcoll(bytePrefix(a, count, false).c_str(), bytePrefix(b, count, false).c_str());
}

int _mbsicoll(const unsigned char *a, const unsigned char *b)
{
    return std::strcoll(bytePrefix(a, SIZE_MAX, true).c_str(),
                        bytePrefix(b, SIZE_MAX, true).c_str());
}

int _mbsnicoll(const unsigned char *a, const unsigned char *b, std::size_t count)
{
    return std::strcoll(bytePrefix(a, count, true).c_str(), bytePrefix(b, count, true).c_str());
}

unsigned char *_mbsstr(const unsigned char *text, const unsigned char *find)
{
    return reinterpret_cast<unsigned char *>(const_cast<char *>(std::strstr(
            reinterpret_cast<const char *>(text), reinterpret_cast<const char *>(find))));
}

std::size_t _mbslen(const unsigned char *text)
{
    return std::strlen(reinterpret_cast<const char *>(text));
}

std::size_t _mbsspn(const unsigned char *text, const unsigned char *set)
{
    return std::strspn(reinterpret_cast<const char *>(text), reinterpret_cast<const char *>(set));
}

std::size_t _mbscspn(const unsigned char *text, const unsigned char *set)
{
    return std::strcspn(reinterpret_cast<const char *>(text), reinterpret_cast<const char *>(set));
}

unsigned char *_mbslwr(unsigned char *text)
{
    for (unsigned char *p = text; p && *p; ++p)
        *p = static_cast<unsigned char>(std::tolower(*p));
    return text;
}

unsigned char *_mbsupr(unsigned char *text)
{
    for (unsigned char *p = text; p && *p; ++p)
        *p = static_cast<unsigned char>(std::toupper(*p));
    return text;
}

unsigned char *_mbsrev(unsigned char *text)
{
    if (text) {
        std::size_t n = std::strlen(reinterpret_cast<char *>(text));
        for (std::size_t i = 0; i < n / 2; ++i) {
            const unsigned char t = text[i];
            text[i] = text[n - 1 - i];
            text[n - 1 - i] = t;
        }
    }
    return text;
}

int lstrlenA(LPCSTR text)
{
    return text ? static_cast<int>(std::strlen(text)) : 0;
}

char *_strlwr(char *text)
{
    for (char *p = text; p && *p; ++p)
        *p = static_cast<char>(lowerByte(*p));
    return text;
}

// The <cctype> classes are undefined for values outside unsigned char and EOF.
int _ismbcspace(unsigned int ch)
{
    return ch <= 0xFF && std::isspace(static_cast<int>(ch)) ? 1 : 0;
}

int _ismbclower(unsigned int ch)
{
    return ch <= 0xFF && std::islower(static_cast<int>(ch)) ? 1 : 0;
}

int _ismbcupper(unsigned int ch)
{
    return ch <= 0xFF && std::isupper(static_cast<int>(ch)) ? 1 : 0;
}

int _ismbcdigit(unsigned int ch)
{
    return ch <= 0xFF && std::isdigit(static_cast<int>(ch)) ? 1 : 0;
}

unsigned int _mbctolower(unsigned int ch)
{
    return ch <= 0xFF ? static_cast<unsigned int>(std::tolower(static_cast<int>(ch))) : ch;
}

unsigned int _mbctoupper(unsigned int ch)
{
    return ch <= 0xFF ? static_cast<unsigned int>(std::toupper(static_cast<int>(ch))) : ch;
}

// ---- Wide strings -----------------------------------------------------------------------------

wchar_t *_wcsupr(wchar_t *text)
{
    for (wchar_t *p = text; p && *p; ++p)
        *p = pvTowUpper(*p);
    return text;
}

wchar_t *_wcslwr(wchar_t *text)
{
    for (wchar_t *p = text; p && *p; ++p)
        *p = pvTowLower(*p);
    return text;
}

errno_t _wcsupr_s(wchar_t *text, std::size_t size)
{
    if (!text)
        return EINVAL;
    for (std::size_t i = 0; i < size && text[i]; ++i)
        text[i] = pvTowUpper(text[i]);
    return 0;
}

wchar_t *CharLower(wchar_t *text)
{
    return text;
}

wchar_t *CharUpper(wchar_t *text)
{
    return text;
}

int _wcsicoll(const wchar_t *a, const wchar_t *b)
{
    return std::wcscoll(a, b);
}

int _wcsncoll(const wchar_t *a, const wchar_t *b, std::size_t count)
{
    return std::wcscoll(widePrefix(a, count, false).c_str(), widePrefix(b, count, false).c_str());
}

int _wcsnicoll(const wchar_t *a, const wchar_t *b, std::size_t count)
{
    return std::wcscoll(widePrefix(a, count, true).c_str(), widePrefix(b, count, true).c_str());
}

std::size_t _wcscspn(const wchar_t *text, const wchar_t *set)
{
    return std::wcscspn(text, set);
}

wchar_t *_wcsrev(wchar_t *text)
{
    if (text) {
        const std::size_t n = std::wcslen(text);
        for (std::size_t i = 0; i < n / 2; ++i) {
            const wchar_t t = text[i];
            text[i] = text[n - 1 - i];
            text[n - 1 - i] = t;
        }
    }
    return text;
}

wchar_t *_wcsinc(const wchar_t *p)
{
    return const_cast<wchar_t *>(p + 1);
}

wchar_t *_wcsninc(const wchar_t *p, std::size_t count)
{
    return const_cast<wchar_t *>(p + count);
}

unsigned int _wcsnextc(const wchar_t *p)
{
    return p ? static_cast<unsigned int>(*p) : 0;
}

namespace {
wchar_t *s_wcstokSave = nullptr; // one per process, as the callers expect
} // namespace

wchar_t *_wcstok(wchar_t *text, const wchar_t *delimiters)
{
    if (text)
        s_wcstokSave = nullptr;
    if (!delimiters || (!text && !s_wcstokSave))
        return nullptr;
    return std::wcstok(text, delimiters, &s_wcstokSave);
}

wchar_t *lstrcpy(wchar_t *dest, const wchar_t *src)
{
    if (dest && src)
        std::wcscpy(dest, src);
    return dest;
}

int lstrlenW(const wchar_t *text)
{
    return text ? static_cast<int>(std::wcslen(text)) : 0;
}

errno_t wcscpy_s(wchar_t *dest, std::size_t size, const wchar_t *src)
{
    if (!dest || size == 0)
        return EINVAL;
    if (!src) {
        dest[0] = L'\0';
        return EINVAL;
    }
    const std::size_t n = wcsnlen(src, size);
    if (n == size) {
        dest[0] = L'\0';
        return ERANGE;
    }
    std::wmemmove(dest, src, n + 1);
    return 0;
}

errno_t wcsncpy_s(wchar_t *dest, std::size_t size, const wchar_t *src, std::size_t count)
{
    if (!dest || size == 0)
        return EINVAL;
    if (!src) {
        dest[0] = L'\0';
        return EINVAL;
    }
    if (count == _TRUNCATE) {
        const std::size_t n = wcsnlen(src, size);
        const bool cut = n == size;
        const std::size_t copy = cut ? size - 1 : n;
        std::wmemmove(dest, src, copy);
        dest[copy] = L'\0';
        return cut ? STRUNCATE : 0;
    }
    const std::size_t n = wcsnlen(src, count);
    if (n >= size) {
        dest[0] = L'\0';
        return ERANGE;
    }
    std::wmemmove(dest, src, n);
    dest[n] = L'\0';
    return 0;
}

errno_t memcpy_s(void *dest, std::size_t size, const void *src, std::size_t count)
{
    if (count == 0)
        return 0;
    if (!dest)
        return -1;
    if (!src || size < count) {
        std::memset(dest, 0, size);
        return -1;
    }
    std::memmove(dest, src, count);
    return 0;
}

errno_t wmemcpy_s(wchar_t *dest, std::size_t size, const wchar_t *src, std::size_t count)
{
    if (!dest)
        return -1;
    if (src && count > 0) {
        const std::size_t n = wcsnlen(src, count);
        if (n >= size) {
            std::wmemset(dest, L'\0', size);
            return -1;
        }
        // Copy before clearing: the source may lie in the destination.
        std::wmemmove(dest, src, n);
        std::wmemset(dest + n, L'\0', size - n);
        return 0;
    }
    std::wmemset(dest, L'\0', size);
    return src ? 0 : -1;
}
