// Case-insensitive comparison, case conversion and reversal of wide and byte texts.
#include "TgStringFunctions.h"

#include <algorithm>
#include <cstdint>

namespace {

struct TgCaseMapping
{
    uint16_t ch;
    uint16_t offset;
};

#include "TgCaseTables.inc"

template <std::size_t N> unsigned short tgCaseOffset(const TgCaseMapping (&table)[N], wchar_t ch)
{
    const uint32_t c = static_cast<uint32_t>(ch);
    if (c > 0xFFFF)
        return 0;
    const TgCaseMapping *end = table + N;
    const TgCaseMapping *it = std::lower_bound(
            table, end, c, [](const TgCaseMapping &m, uint32_t value) { return m.ch < value; });
    return it != end && it->ch == c ? it->offset : 0;
}

template <class Char> Char *tgApplyOffsets(Char *text, unsigned short (*offset)(const wchar_t &))
{
    for (Char *p = text; *p; ++p) {
        const unsigned short delta = offset(*p);
        if (delta != 0)
            *p = static_cast<Char>((static_cast<uint32_t>(*p) + delta) & 0xFFFF);
    }
    return text;
}

template <class Char> Char *tgReverse(Char *text)
{
    Char *end = text;
    while (*end)
        ++end;
    std::reverse(text, end);
    return text;
}

int tgSign(long difference)
{
    return difference < 0 ? -1 : (difference > 0 ? 1 : 0);
}

} // namespace

int caseEq(wchar_t a, wchar_t b)
{
    if (a >= L'a' && a <= L'z')
        a -= 32;
    if (b >= L'a' && b <= L'z')
        b -= 32;
    return tgSign(long(a) - long(b));
}

int caseEqA(char a, char b)
{
    unsigned char ua = static_cast<unsigned char>(a);
    unsigned char ub = static_cast<unsigned char>(b);
    if (ua >= 0x61 && ua <= 0x7A)
        ua -= 32;
    if (ub >= 0x61 && ub <= 0x7A)
        ub -= 32;
    return tgSign(long(ua) - long(ub));
}

int Tg_strnicmp(const wchar_t *a, const wchar_t *b, int count)
{
    for (int i = 0; i < count; ++i) {
        const int r = caseEq(a[i], b[i]);
        if (r != 0)
            return r;
        if (a[i] == L'\0')
            return 0;
    }
    return 0;
}

int Tg_strnicmpA(const char *a, const char *b, int count)
{
    for (int i = 0; i < count; ++i) {
        const int r = caseEqA(a[i], b[i]);
        if (r != 0)
            return r;
        if (a[i] == '\0')
            return 0;
    }
    return 0;
}

int Tg_stricmp(const wchar_t *a, const wchar_t *b)
{
    for (;; ++a, ++b) {
        const int r = caseEq(*a, *b);
        if (r != 0)
            return r;
        if (*a == L'\0')
            return 0;
    }
}

int Tg_stricmpA(const char *a, const char *b)
{
    for (;; ++a, ++b) {
        const int r = caseEqA(*a, *b);
        if (r != 0)
            return r;
        if (*a == '\0')
            return 0;
    }
}

unsigned short getOffsetToUpper(const wchar_t &ch)
{
    return tgCaseOffset(kTgToUpper, ch);
}

unsigned short getOffsetToLower(const wchar_t &ch)
{
    return tgCaseOffset(kTgToLower, ch);
}

wchar_t *Tg_strupr(wchar_t *text)
{
    return tgApplyOffsets(text, getOffsetToUpper);
}

wchar_t *Tg_strlwr(wchar_t *text)
{
    return tgApplyOffsets(text, getOffsetToLower);
}

char *Tg_struprA(char *text)
{
    for (char *p = text; *p; ++p) {
        if (*p >= 'a' && *p <= 'z')
            *p = static_cast<char>(*p - 32);
    }
    return text;
}

char *Tg_strlwrA(char *text)
{
    for (char *p = text; *p; ++p) {
        if (*p >= 'A' && *p <= 'Z')
            *p = static_cast<char>(*p + 32);
    }
    return text;
}

wchar_t *Tg_strrev(wchar_t *text)
{
    return tgReverse(text);
}

char *Tg_strrevA(char *text)
{
    return tgReverse(text);
}

void TgAssert(const char * /*expression*/, const char * /*file*/, int /*line*/) {}

void TgAssert(const char * /*expression*/, const char * /*message*/, const char * /*file*/,
              int /*line*/)
{}

void TgTrace(const wchar_t * /*format*/, ...) {}
