// Searching, cutting, comparing, matching and number parsing of KtString.

#include "KtString.h"
#include "KtStringImp.h"
#include "PvCharMapper.h"
#include "PvCharOpSearch.h"
#include "PvCrtShims.h"
#include "PvEscapeText.h"

#include <cstring>
#include <cwchar>
#include <limits>

namespace {

// Serves a string that may hold narrow text, wide text or both: most operations settle the empty
// cases, ask KtStringImp which form is held, and then work on kszPtr or kwszPtr accordingly.
// Comparison goes through searchCompare to one of three walkers, which decide ASCII differences
// themselves and leave other differences to library calls. Matching counts equal leading units in
// searchMatch. Number parsing funnels into searchParse, where the caller's limit, failure value
// and empty value shape the result. The last function rewrites character escapes in place in a
// wide buffer.
bool searchIsPrintableAscii(unsigned c)
{
    return c >= 32 && c <= 127;
}

// Touches A to Z only and ignores the locale: 'Q' (81) becomes 113, while an accented letter comes
// back unchanged.
unsigned searchLower(unsigned c)
{
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

// Library comparisons may return any magnitude. Reducing them to -1, 0 or 1 gives the walkers one
// result range, which searchCompare can negate.
int searchSign(int r)
{
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// Also looks at the first character, so a string that isEmpty() does not report but whose text
// starts with NUL counts as empty too.
bool searchTextEmpty(const KtString &s)
{
    if (s.isEmpty())
        return true;
    if (KtStringImp::isUnicodeNotInSync(s))
        return s.kszPtr()[0] == 0;
    return s.kwszPtr()[0] == 0;
}

// Decides a differing printable-ASCII pair: 1 or -1, or 0 when the walk goes on (equal once
// lowered).
int searchAsciiPair(unsigned a, unsigned b, bool noCase)
{
    // Lowering comes before ordering, so it can change the order as well as equality: '_' (95)
    // sorts after 'A' (65) with case, but before it without, because 'A' is then 97.
    if (noCase) {
        a = searchLower(a);
        b = searchLower(b);
    }
    if (a == b)
        return 0;
    return a > b ? 1 : -1;
}

// Empty text passes, as there is no character to fail on; asKtDbHandle therefore handles the empty
// string apart.
template <class C> bool searchAllHex(const C *text)
{
    for (; *text; ++text)
        if (PvEscapeText::hexValue(*text) < 0)
            return false;
    return true;
}

// Takes the whole text or nothing: a blank, a '+' or a trailing character returns failure, as does
// a value beyond limit. The limit is the largest positive value of the target type, and the text
// must end in NUL.
template <class C>
std::uint64_t searchParse(const C *text, bool hex, bool isUnsigned, std::uint64_t limit,
                          std::uint64_t failure, std::uint64_t emptyAnswer)
{
    bool negative = false;
    // For unsigned targets the minus is left in place and fails as a non-digit below.
    if (!isUnsigned && *text == '-') {
        negative = true;
        // A signed type reaches one further below zero: with limit 2147483647 raised to
        // 2147483648, "-2147483648" still parses while "2147483648" fails.
        ++limit;
        ++text;
        // A lone minus has no digits and is answered like an empty string, not like a malformed
        // one.
        if (*text == 0)
            return emptyAnswer;
    }
    std::uint64_t value = 0;
    for (; *text; ++text) {
        const auto c = static_cast<std::uint32_t>(*text);
        std::uint64_t digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return failure;
        // Integer bounds: value * base must not pass the limit. (A floating-point bound lets
        // 64-bit values just above it wrap.)
        const std::uint64_t base = hex ? 16 : 10;
        // Dividing the limit keeps the test itself from overflowing. With limit 4294967295 and
        // base 10, a value of 429496729 passes and becomes 4294967290.
        if (value > limit / base)
            return failure;
        value *= base;
        // Subtracting from the limit avoids wrapping in value + digit. Continuing with 4294967290,
        // a digit 5 is accepted (limit - 5 is 4294967290) and a digit 6 is refused.
        if (value > limit - digit)
            return failure;
        value += digit;
    }
    // Unsigned negation wraps to the two's complement pattern, so 5 becomes 0xFFFFFFFFFFFFFFFB.
    // The 32-bit caller keeps the low half, 0xFFFFFFFB, which its signed cast reads as -5.
    return negative ? 0 - value : value;
}

// Turns the flags into two answers. Without kParseFailAllBits both are 0, so a failure looks like
// a parsed "0". Empty text yields all bits set only when kParseEmptyFails is given as well.
std::uint64_t searchStringToDigit(const KtString &s, bool hex, bool isUnsigned, int flags,
                                  std::uint64_t limit)
{
    const bool failAllBits = (flags & KtString::kParseFailAllBits) != 0;
    const std::uint64_t failure = failAllBits ? ~std::uint64_t(0) : 0;
    const std::uint64_t emptyAnswer =
            failAllBits && (flags & KtString::kParseEmptyFails) != 0 ? ~std::uint64_t(0) : 0;
    if (s.isEmpty())
        return emptyAnswer;
    if (KtStringImp::isWideOnly(s))
        return searchParse(s.kwszPtr(), hex, isUnsigned, limit, failure, emptyAnswer);
    return searchParse(reinterpret_cast<const unsigned char *>(s.kszPtr()), hex, isUnsigned, limit,
                       failure, emptyAnswer);
}

} // namespace

// ---- Searching --------------------------------------------------------------------------------

int KtString::find(wchar_t c) const
{
    // Tested before the NUL case, so looking for NUL in an empty string gives -1, whereas in other
    // strings it gives the length.
    if (isEmpty())
        return -1;
    if (c == 0)
        return length();
    // A printable ASCII character can be looked up in the narrow text as a single byte; other
    // characters need the wide form. The position counts bytes on this path and wide characters on
    // the one below.
    if (KtStringImp::isUnicodeNotInSync(*this)
        && searchIsPrintableAscii(static_cast<unsigned>(c))) {
        const auto *start = reinterpret_cast<const unsigned char *>(kszPtr());
        // Stepping by whole characters keeps a trail byte from passing for c: in code page 932 the
        // second byte of a two-byte character may be 0x5C, the backslash.
        for (const unsigned char *p = start; *p; p = _mbsinc(p))
            if (*p == static_cast<unsigned char>(c))
                return static_cast<int>(p - start);
        return -1;
    }
    const wchar_t *text = kwszPtr();
    const wchar_t *hit = std::wcschr(text, c);
    return hit ? static_cast<int>(hit - text) : -1;
}

int KtString::findRev(wchar_t c) const
{
    if (isEmpty())
        return -1;
    if (c == 0)
        return length();
    if (KtStringImp::isUnicodeNotInSync(*this)
        && searchIsPrintableAscii(static_cast<unsigned>(c))) {
        // The answer is read from position alone, so it must start at -1 to report a miss.
        int position = -1;
        (void)PvCharOp::findRev(reinterpret_cast<const unsigned char *>(kszPtr()),
                                static_cast<unsigned char>(c), 0, &position);
        return position;
    }
    const wchar_t *text = kwszPtr();
    const wchar_t *hit = std::wcsrchr(text, c);
    return hit ? static_cast<int>(hit - text) : -1;
}

int KtString::find(const wchar_t *text) const
{
    if (!text)
        return -1;
    // Comes before the isEmpty test, so an empty search text gives length() even on an empty
    // string. The single-character overloads use the opposite order.
    if (!*text)
        return length();
    if (isEmpty())
        return -1;
    int position = -1;
    (void)PvCharOp::find(kwszPtr(), text, 0, &position);
    return position;
}

int KtString::findRev(const wchar_t *text) const
{
    if (!text)
        return -1;
    if (!*text)
        return length();
    if (isEmpty())
        return -1;
    int position = -1;
    (void)PvCharOp::findRev(kwszPtr(), text, 0, &position);
    return position;
}

int KtString::find(const KtString &text) const
{
    if (text.isEmpty())
        return length();
    if (isEmpty())
        return -1;
    // The wide overload repeats the check for an empty text, which covers a text that begins with
    // NUL.
    return find(text.kwszPtr());
}

int KtString::findRev(const KtString &text) const
{
    if (text.isEmpty())
        return length();
    if (isEmpty())
        return -1;
    return findRev(text.kwszPtr());
}

int KtString::findOneOf(const wchar_t *set) const
{
    if (isEmpty() || !set || !*set)
        return -1;
    const wchar_t *text = kwszPtr();
    // wcscspn gives the length of the leading part free of set characters. For "abc" and set "cx"
    // that is 2, the hit; with no hit it is the full length, where text[at] is the terminator.
    const std::size_t at = std::wcscspn(text, set);
    return text[at] != 0 ? static_cast<int>(at) : -1;
}

int KtString::findOneOfRev(const wchar_t *set) const
{
    if (isEmpty() || !set || !*set)
        return -1;
    const wchar_t *text = kwszPtr();
    // The length is made signed before subtracting, so the loop can end at -1. Starting below the
    // terminator matters too, since wcschr would find a NUL in the set's own terminator.
    for (auto i = static_cast<long>(std::wcslen(text)) - 1; i >= 0; --i)
        if (std::wcschr(set, text[i]))
            return static_cast<int>(i);
    return -1;
}

// ---- Cutting ----------------------------------------------------------------------------------

KtString KtString::substr(int count) const
{
    return substr(0, count);
}

KtString KtString::substr(int position, int count) const
{
    KtString cut;
    if (isEmpty())
        return cut;
    if (position < 0)
        position = 0;
    // Any count below -1 is folded into -1, so the copy functions have a single negative value to
    // deal with.
    if (count < -1)
        count = -1;
    if (KtStringImp::isWideOnly(*this))
        (void)KtStringImp::SetFromWCS(cut, kwszPtr(), position, count);
    else
        (void)KtStringImp::SetFromMBCS(cut, kszPtr(), position, count);
    return cut;
}

KtString KtString::substrRev(int count) const
{
    KtString cut;
    if (isEmpty())
        return cut;
    const int total = length();
    // Length 5 and count 2 start at 3; a count of 5 or more starts at 0 and takes the whole text.
    // A negative count puts start past the end, 6 for -1, which is why both branches below clamp
    // it.
    const long start = count < total ? static_cast<long>(total) - count : 0;
    const int take = count < -1 ? -1 : count;
    if (KtStringImp::isWideOnly(*this)) {
        const long skip = start > total ? total : start;
        (void)KtStringImp::SetFromWCS(cut, kwszPtr(), static_cast<int>(skip), take);
        return cut;
    }
    const auto *text = reinterpret_cast<const unsigned char *>(kszPtr());
    // _mbsninc does not stop at the NUL: keep the step inside the text.
    const auto bytes = static_cast<long>(std::strlen(reinterpret_cast<const char *>(text)));
    const long steps = start > bytes ? bytes : start;
    // The steps are characters but the copy needs a byte offset: one step over a two-byte
    // character gives a skip of 2.
    const long skip = static_cast<long>(_mbsninc(text, static_cast<std::size_t>(steps)) - text);
    (void)KtStringImp::SetFromMBCS(cut, kszPtr(), static_cast<int>(skip), take);
    return cut;
}

// ---- Comparing --------------------------------------------------------------------------------

int KtStringImp::CompareWCSToWCS(const wchar_t *a, const wchar_t *b, bool noCase)
{
    // Equal characters and ASCII pairs that match once lowered are walked past, so a library call
    // sees only the remainder. NUL is outside the printable range, so "ab" against "abc" reaches
    // that call with "" and "c" and gives -1.
    for (;; ++a, ++b) {
        const auto ca = static_cast<unsigned>(*a);
        const auto cb = static_cast<unsigned>(*b);
        if (ca == cb) {
            if (ca == 0)
                return 0;
            continue;
        }
        if (searchIsPrintableAscii(ca) && searchIsPrintableAscii(cb)) {
            const int r = searchAsciiPair(ca, cb, noCase);
            if (r != 0)
                return r;
            continue;
        }
        return searchSign(noCase ? wcscasecmp(a, b) : std::wcscmp(a, b));
    }
}

// Walks bytes as CompareWCSToWCS walks wide characters, but falls back on collation instead of
// code order. ASCII differences met first are still decided by code.
int KtStringImp::CompareMBCSToMBCS(const char *a, const char *b, bool noCase)
{
    const auto *pa = reinterpret_cast<const unsigned char *>(a);
    const auto *pb = reinterpret_cast<const unsigned char *>(b);
    for (;; ++pa, ++pb) {
        if (*pa == *pb) {
            if (*pa == 0)
                return 0;
            continue;
        }
        if (searchIsPrintableAscii(*pa) && searchIsPrintableAscii(*pb)) {
            const int r = searchAsciiPair(*pa, *pb, noCase);
            if (r != 0)
                return r;
            continue;
        }
        return searchSign(noCase ? _mbsicoll(pa, pb) : _mbscoll(pa, pb));
    }
}

// Compares without converting for as long as the units agree or form ASCII pairs. A backslash on
// both sides passes the equality test, so the escape check matters only where the wide text has
// something else.
int KtStringImp::CompareWCSToMBCS(const wchar_t *a, const char *b, bool noCase)
{
    const auto *pb = reinterpret_cast<const unsigned char *>(b);
    for (;; ++a, ++pb) {
        const auto ca = static_cast<unsigned>(*a);
        const unsigned cb = *pb;
        if (ca == cb) {
            if (ca == 0)
                return 0;
            continue;
        }
        // An escape stands for a character that only the decoded rest can show; tested before
        // the ASCII pair, whose backslash would otherwise decide.
        const bool escape = cb == '\\'
                            && (pb[1] == 'M' || pb[1] == 'U' || pb[1] == 'm' || pb[1] == 'u')
                            && pb[2] == '+';
        if (!escape && searchIsPrintableAscii(ca) && searchIsPrintableAscii(cb)) {
            const int r = searchAsciiPair(ca, cb, noCase);
            if (r != 0)
                return r;
            continue;
        }
        // Only the narrow remainder is converted, at the first difference the codes cannot settle.
        // The named object must live until the return, as restWide points to its text.
        const KtString rest(reinterpret_cast<const char *>(pb));
        const wchar_t *restWide = rest.kwszPtr();
        return searchSign(noCase ? _wcsicoll(a, restWide) : std::wcscoll(a, restWide));
    }
}

namespace {

// Both forms of compare and compareNoCase: an empty text or string orders first, and the
// string is compared in the form it holds in sync.
int searchCompare(const KtString &s, const wchar_t *text, bool noCase)
{
    // A null text is treated as an empty one: equal to an empty string, before any other.
    if (!text || !*text)
        return s.isEmpty() ? 0 : 1;
    if (s.isEmpty())
        return -1;
    if (KtStringImp::isWideOnly(s))
        return KtStringImp::CompareWCSToWCS(s.kwszPtr(), text, noCase);
    // The mixed walker wants the wide text first, so the operands are swapped and the sign turned
    // back. For narrow "b" against L"a" it answers -1, which becomes 1.
    return -KtStringImp::CompareWCSToMBCS(text, s.kszPtr(), noCase);
}

int searchCompare(const KtString &s, const char *text, bool noCase)
{
    if (!text || !*text)
        return s.isEmpty() ? 0 : 1;
    if (s.isEmpty())
        return -1;
    if (KtStringImp::isUnicodeNotInSync(s))
        return KtStringImp::CompareMBCSToMBCS(s.kszPtr(), text, noCase);
    return KtStringImp::CompareWCSToMBCS(s.kwszPtr(), text, noCase);
}

} // namespace

int KtString::compare(const wchar_t *text) const
{
    return searchCompare(*this, text, false);
}

int KtString::compareNoCase(const wchar_t *text) const
{
    return searchCompare(*this, text, true);
}

int KtString::compare(const char *text) const
{
    return searchCompare(*this, text, false);
}

int KtString::compareNoCase(const char *text) const
{
    return searchCompare(*this, text, true);
}

int KtString::compare(wchar_t c) const
{
    // Passing NUL builds an empty text, so a non-empty string then compares as 1 and an empty one
    // as 0.
    const wchar_t text[2] = {c, 0};
    return compare(text);
}

int KtString::compareNoCase(wchar_t c) const
{
    const wchar_t text[2] = {c, 0};
    return compareNoCase(text);
}

int KtString::compare(const KtString &other) const
{
    // Chooses the form of other here; the overload called then chooses the form of this string, so
    // all pairings end up in the three walkers.
    if (KtStringImp::isUnicodeNotInSync(other))
        return compare(other.kszPtr());
    return compare(other.kwszPtr());
}

int KtString::compareNoCase(const KtString &other) const
{
    if (KtStringImp::isUnicodeNotInSync(other))
        return compareNoCase(other.kszPtr());
    return compareNoCase(other.kwszPtr());
}

// ---- Matching ---------------------------------------------------------------------------------

namespace {

// Returns how many leading units agree: "Drawing" and "drawn" without case give 4. One index
// serves both texts, so mixed narrow and wide input must be brought to the same units first.
// Outside printable ASCII, letters differing in case end the match.
template <class A, class B> int searchMatch(const A *a, const B *b, bool noCase)
{
    int n = 0;
    for (; a[n] != 0 && b[n] != 0; ++n) {
        const auto ca = static_cast<unsigned>(a[n]);
        const auto cb = static_cast<unsigned>(b[n]);
        if (ca == cb)
            continue;
        if (noCase && searchIsPrintableAscii(ca) && searchIsPrintableAscii(cb)
            && searchLower(ca) == searchLower(cb))
            continue;
        break;
    }
    return n;
}

bool searchHasWideForm(const KtString &s)
{
    const KtStringImp::Kind k = KtStringImp::kind(s);
    return k == KtStringImp::kWideInline || k == KtStringImp::kWideHeap
           || k == KtStringImp::kBothForms;
}

// Unlike searchHasWideForm this leaves out kWideHeap; strings of that kind take the kszPtr path in
// the matchNoCase overloads that ask here.
bool searchWideInlineOrBoth(const KtString &s)
{
    const KtStringImp::Kind k = KtStringImp::kind(s);
    return k == KtStringImp::kWideInline || k == KtStringImp::kBothForms;
}

} // namespace

int KtStringImp::MatchMBCSToMBCS(const char *a, const char *b, bool noCase)
{
    return searchMatch(reinterpret_cast<const unsigned char *>(a),
                       reinterpret_cast<const unsigned char *>(b), noCase);
}

int KtStringImp::MatchWCSToWCS(const wchar_t *a, const wchar_t *b, bool noCase)
{
    return searchMatch(a, b, noCase);
}

// Widening first lets one index address the same character in both texts, so the count is in wide
// characters. The buffer has to end in NUL, where searchMatch stops.
int KtStringImp::MatchMBCSToWCS(const char *a, const wchar_t *b, bool noCase)
{
    PvVector<wchar_t> wide;
    widenPlain(a, -1, wide);
    return searchMatch(wide.asArrayPtr(), b, noCase);
}

int KtString::match(const char *text) const
{
    if (!text || !*text || isEmpty())
        return 0;
    // Matching is symmetric, so the narrow argument can go first to suit the mixed helper without
    // changing the count.
    if (KtStringImp::isWideOnly(*this))
        return KtStringImp::MatchMBCSToWCS(text, kwszPtr(), false);
    return KtStringImp::MatchMBCSToMBCS(kszPtr(), text, false);
}

int KtString::matchNoCase(const char *text) const
{
    if (!text || !*text || isEmpty())
        return 0;
    if (searchWideInlineOrBoth(*this))
        return KtStringImp::MatchMBCSToWCS(text, kwszPtr(), true);
    return KtStringImp::MatchMBCSToMBCS(kszPtr(), text, true);
}

int KtString::match(const wchar_t *text) const
{
    if (!text || !*text || isEmpty())
        return 0;
    return KtStringImp::MatchWCSToWCS(kwszPtr(), text, false);
}

int KtString::matchNoCase(const wchar_t *text) const
{
    if (!text || !*text || isEmpty())
        return 0;
    if (KtStringImp::isUnicodeNotInSync(*this))
        return KtStringImp::MatchMBCSToWCS(kszPtr(), text, true);
    return KtStringImp::MatchWCSToWCS(kwszPtr(), text, true);
}

int KtString::match(const KtString &other) const
{
    if (searchTextEmpty(other) || isEmpty())
        return 0;
    // One wide form on either side is enough to compare both as wide text; otherwise the count is
    // in bytes.
    if (searchHasWideForm(*this) || searchHasWideForm(other))
        return KtStringImp::MatchWCSToWCS(kwszPtr(), other.kwszPtr(), false);
    return KtStringImp::MatchMBCSToMBCS(kszPtr(), other.kszPtr(), false);
}

int KtString::matchNoCase(const KtString &other) const
{
    if (searchTextEmpty(other) || isEmpty())
        return 0;
    // The form of other decides first, then that of this string. In the mixed cases the narrow
    // side is the one that gets widened, whichever string it belongs to.
    if (searchHasWideForm(other)) {
        if (KtStringImp::isUnicodeNotInSync(*this))
            return KtStringImp::MatchMBCSToWCS(kszPtr(), other.kwszPtr(), true);
        return KtStringImp::MatchWCSToWCS(kwszPtr(), other.kwszPtr(), true);
    }
    if (searchWideInlineOrBoth(*this))
        return KtStringImp::MatchMBCSToWCS(other.kszPtr(), kwszPtr(), true);
    return KtStringImp::MatchMBCSToMBCS(kszPtr(), other.kszPtr(), true);
}

// ---- Numbers ----------------------------------------------------------------------------------

std::uint32_t KtStringImp::stringToDigit(const KtString &s, bool hex, bool isUnsigned, int flags)
{
    // The positive maximum is passed for signed targets too; searchParse widens it by one when it
    // meets a minus.
    const std::uint64_t limit = isUnsigned ? std::numeric_limits<std::uint32_t>::max()
                                           : std::numeric_limits<std::int32_t>::max();
    // Narrowing keeps the low 32 bits, so an all-bits failure becomes 0xFFFFFFFF and a negated
    // value keeps its sign pattern.
    return static_cast<std::uint32_t>(searchStringToDigit(s, hex, isUnsigned, flags, limit));
}

std::uint64_t KtStringImp::stringToDigit64(const KtString &s, bool hex, bool isUnsigned, int flags)
{
    const std::uint64_t limit = isUnsigned ? std::numeric_limits<std::uint64_t>::max()
                                           : std::numeric_limits<std::int64_t>::max();
    return searchStringToDigit(s, hex, isUnsigned, flags, limit);
}

// With kParseFailAllBits a failure reads as -1, the same as the text "-1".
std::int32_t KtString::asDeci(int flags) const
{
    return static_cast<std::int32_t>(KtStringImp::stringToDigit(*this, false, false, flags));
}

// The signed limit applies to hexadecimal as well: "7FFFFFFF" parses, "FFFFFFFF" is a failure and
// not -1. asUHex accepts the latter as 4294967295.
std::int32_t KtString::asHex(int flags) const
{
    return static_cast<std::int32_t>(KtStringImp::stringToDigit(*this, true, false, flags));
}

std::uint32_t KtString::asUDeci(int flags) const
{
    return KtStringImp::stringToDigit(*this, false, true, flags);
}

std::uint32_t KtString::asUHex(int flags) const
{
    return KtStringImp::stringToDigit(*this, true, true, flags);
}

std::int64_t KtString::asDeci64(int flags) const
{
    return static_cast<std::int64_t>(KtStringImp::stringToDigit64(*this, false, false, flags));
}

std::int64_t KtString::asHex64(int flags) const
{
    return static_cast<std::int64_t>(KtStringImp::stringToDigit64(*this, true, false, flags));
}

std::uint64_t KtString::asUDeci64(int flags) const
{
    return KtStringImp::stringToDigit64(*this, false, true, flags);
}

std::uint64_t KtString::asUHex64(int flags) const
{
    return KtStringImp::stringToDigit64(*this, true, true, flags);
}

KtDbHandle KtString::asKtDbHandle(int flags) const
{
    // A character that is not a hexadecimal digit names no object, whatever the flags ask of
    // other failures: a handle of all bits set would name one.
    if (!isEmpty()) {
        const bool allHex =
                KtStringImp::isWideOnly(*this)
                        ? searchAllHex(kwszPtr())
                        : searchAllHex(reinterpret_cast<const unsigned char *>(kszPtr()));
        if (!allHex)
            return KtDbHandle();
    }
    // Reached for empty text and for pure hex digits. The flags still decide the answer for empty
    // text and for values over 64 bits, such as a 1 followed by sixteen zeros.
    return KtDbHandle(KtStringImp::stringToDigit64(*this, true, true, flags));
}

// ---- Escapes in wide text ---------------------------------------------------------------------

int KtStringImp::MIFCIFStrToUniStr(wchar_t *text)
{
    if (!text)
        return 0;
    // The code page each digit of \M+n selects.
    static const code_page_id kCodePages[6] = {CPID_UNDEFINED, CPID_ANSI_932,  CPID_ANSI_950,
                                               CPID_ANSI_949,  CPID_ANSI_1361, CPID_ANSI_936};
    // Both pointers share one buffer. Each round writes no more than it reads, so out never passes
    // in and unread text stays intact.
    wchar_t *in = text;
    wchar_t *out = text;
    while (*in) {
        // An escape of NUL stays as written: the character would end the text there.
        // The escape parsers stop at the first character that does not fit, so the NUL ends
        // every test inside the text.
        const long unit = PvEscapeText::parseUEscape(in, PvEscapeText::kUEscapeLength);
        // Zero or a negative result falls through: the text is then tried as an \M escape and
        // otherwise copied one character at a time.
        if (unit > 0) {
            *out++ = static_cast<wchar_t>(unit);
            in += PvEscapeText::kUEscapeLength;
            continue;
        }
        unsigned short code = 0;
        int n = 0;
        if (in[1] == L'M'
            && PvEscapeText::parseMifEscape(in, PvEscapeText::kMifEscapeLength, code, n)) {
            // Digit 0 selects the system code page, so the first table entry is not used. Other
            // digits index the table directly and must not exceed 5.
            const code_page_id cp = n == 0 ? systemCodePage() : kCodePages[n];
            wchar_t ch = 0;
            const bool found = PvCharMapper::codepageToUnicode(code, 8, cp, ch);
            // Tested ahead of found: a question mark is taken as no usable mapping, and the code
            // from the escape is stored as the character itself.
            if (ch == L'?') {
                *out++ = static_cast<wchar_t>(code);
            } else if (found && ch != 0) {
                *out++ = ch;
            } else {
                // Written forward over text already read, so the copy never overtakes it.
                for (int i = 0; i < 8; ++i)
                    *out++ = in[i];
            }
            in += PvEscapeText::kMifEscapeLength;
            continue;
        }
        *out++ = *in++;
    }
    *out = 0;
    // The change in length, zero or negative, as in has reached the old terminator. Ten characters
    // holding one 8-character escape that becomes a single character give 3 - 10 = -7.
    return static_cast<int>(out - text) - static_cast<int>(in - text);
}
