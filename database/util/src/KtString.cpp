/*
 * Stores a string as narrow text, wide text or both in one small buffer tagged with its form. Up
 * to 14 narrow or 6 wide characters sit inline; longer text goes to the heap. With both forms, the
 * heap block begins with a pointer to the wide text and goes on with the narrow text. kszPtr and
 * kwszPtr create a lacking form on demand, changing the storage of a const string but not its
 * text. Most changes build the new text aside and then move it in, as the source may lie in the
 * string's own buffers.
 */
#include "KtString.h"

#include "KtDbHostApplicationServices.h"
#include "KtRxModuleGlobal.h"
#include "KtStringImp.h"
#include "PvAnsiTextIterator.h"
#include "PvCharMapper.h"
#include "PvCrtShims.h"
#include "PvEscapeText.h"
#include "PvFormat.h"
#include "PvHeap.h"
#include "PvKernel32.h"
#include "TavoInternalServices.h"

#include <cstring>
#include <cwchar>
#include <stdexcept>

// Empty strings answer these from kszPtr and kwszPtr, so the caller gets readable text and not
// null.
const char KtStringImp::kEmptyStrA[1] = {0};
const wchar_t KtStringImp::kEmptyStrW[1] = {0};

namespace {

// The limits leave out the terminating zero: 14 narrow characters need 15 bytes, and 6 wide ones
// need 14 bytes when wchar_t has two.
constexpr std::size_t kStringNarrowInlineMax = 14;
constexpr std::size_t kStringWideInlineMax = 6;
constexpr std::size_t kStringHeapPtrOffset = 8;
} // namespace

// ---- KtStringImp: storage ---------------------------------------------------------------------

bool KtStringImp::isUnicodeNotInSync(const KtString &s)
{
    const Kind k = kind(s);
    return k == kNarrowInline || k == kNarrowHeap;
}

bool KtStringImp::isWideOnly(const KtString &s)
{
    const Kind k = kind(s);
    return k == kWideInline || k == kWideHeap;
}

// Compares storage, not text: true proves equal text, but false proves nothing. "abc" held narrow
// and "abc" held wide give false, and so do two strings that both hold both forms.
bool KtStringImp::storedAlike(const KtString &a, const KtString &b)
{
    const Kind k = kind(a);
    if (k != kind(b))
        return false;
    switch (k) {
    case kEmpty:
        return true;
    case kNarrowInline:
    case kWideInline:
        // Equal storage holds equal text; bytes a shortened text left behind only make the
        // strings differ, which costs a copy and nothing else.
        return std::memcmp(a.m_data, b.m_data, sizeof a.m_data) == 0;
    case kNarrowHeap:
        return std::strcmp(static_cast<const char *>(heapPtr(a)),
                           static_cast<const char *>(heapPtr(b)))
               == 0;
    case kWideHeap:
        return std::wcscmp(static_cast<const wchar_t *>(heapPtr(a)),
                           static_cast<const wchar_t *>(heapPtr(b)))
               == 0;
    default:
        return false;
    }
}

code_page_id KtStringImp::systemCodePage()
{
    return PvCodePageMapper::ansiCpToTavoCp(static_cast<int>(GetACP()));
}

void *KtStringImp::heapPtr(const KtString &s)
{
    void *p;
    // The pointer lies in a raw byte array, so it is copied out bytewise and not read through a
    // cast.
    std::memcpy(&p, s.m_data + kStringHeapPtrOffset, sizeof p);
    return p;
}

void KtStringImp::setHeapPtr(KtString &s, void *p)
{
    std::memcpy(s.m_data + kStringHeapPtrOffset, &p, sizeof p);
}

// Valid only for kBothForms: the first bytes of the heap block are the address of the separate
// wide buffer.
wchar_t *KtStringImp::blockWide(const KtString &s)
{
    wchar_t *w;
    std::memcpy(&w, heapPtr(s), sizeof w);
    return w;
}

// Valid only for kBothForms: the narrow text follows the wide pointer within the same block and is
// freed with it.
char *KtStringImp::blockNarrow(const KtString &s)
{
    return static_cast<char *>(heapPtr(s)) + sizeof(wchar_t *);
}

void *KtStringImp::AllocateStrBuf(std::size_t bytes)
{
    return _pvMalloc(bytes);
}

void KtStringImp::FreeStrBuf(void *p)
{
    if (p)
        _pvFree(p);
}

int KtStringImp::GetMBCSLenInBytes(const char *text)
{
    return text ? static_cast<int>(std::strlen(text)) : 0;
}

int KtStringImp::GetWCSLenInBytes(const wchar_t *text)
{
    // Counts bytes without the terminating zero, so "abc" gives 6 where wchar_t has two bytes.
    return text ? static_cast<int>(std::wcslen(text) * sizeof(wchar_t)) : 0;
}

// Frees what the form owns and leaves an empty string, so a second call frees nothing.
void KtStringImp::ReleaseString(KtString &s)
{
    switch (kind(s)) {
    case kNarrowHeap:
    case kWideHeap:
        FreeStrBuf(heapPtr(s));
        break;
    case kBothForms:
        // The wide pointer is stored inside the block, so the wide buffer has to be freed first.
        FreeStrBuf(blockWide(s));
        FreeStrBuf(heapPtr(s));
        break;
    default:
        break;
    }
    std::memset(s.m_data, 0, sizeof s.m_data);
}

// Hands over src's buffers without copying text and leaves src empty. Clearing src matters:
// otherwise both destructors would free the same buffer. Moving a string into itself is skipped,
// as the release would destroy its text.
void KtStringImp::moveInto(KtString &dst, KtString &src)
{
    if (&dst == &src)
        return;
    ReleaseString(dst);
    std::memcpy(dst.m_data, src.m_data, sizeof dst.m_data);
    std::memset(src.m_data, 0, sizeof src.m_data);
}

// Overwrites the storage without releasing it, so s must not own a heap buffer, and text must lie
// outside s. When the allocation fails, s is left as it was.
bool KtStringImp::storeNarrow(KtString &s, const char *text, std::size_t count)
{
    if (count == 0) {
        std::memset(s.m_data, 0, sizeof s.m_data);
        return true;
    }
    if (count <= kStringNarrowInlineMax) {
        // The cleared bytes also supply the terminating zero, since only count bytes are copied.
        std::memset(s.m_data, 0, sizeof s.m_data);
        std::memcpy(narrowInline(s), text, count);
        setKind(s, kNarrowInline);
        return true;
    }
    auto *buffer = static_cast<char *>(AllocateStrBuf(count + 1));
    if (!buffer)
        return false;
    std::memcpy(buffer, text, count);
    buffer[count] = 0;
    std::memset(s.m_data, 0, sizeof s.m_data);
    setKind(s, kNarrowHeap);
    setHeapPtr(s, buffer);
    return true;
}

// As with storeNarrow, s must not own a heap buffer on entry, because nothing is released here.
bool KtStringImp::storeWide(KtString &s, const wchar_t *text, std::size_t count)
{
    if (count == 0) {
        std::memset(s.m_data, 0, sizeof s.m_data);
        return true;
    }
    if (count <= kStringWideInlineMax) {
        wchar_t cells[kStringWideInlineMax + 1] = {};
        // text may lie in s's own storage: read it before the storage is cleared.
        std::memcpy(cells, text, count * sizeof(wchar_t));
        std::memset(s.m_data, 0, sizeof s.m_data);
        // The whole cell array is copied, so the terminating zero comes along even with 6
        // characters.
        std::memcpy(wideInline(s), cells, sizeof cells);
        setKind(s, kWideInline);
        return true;
    }
    auto *buffer = static_cast<wchar_t *>(AllocateStrBuf((count + 1) * sizeof(wchar_t)));
    if (!buffer)
        return false;
    std::memcpy(buffer, text, count * sizeof(wchar_t));
    buffer[count] = 0;
    std::memset(s.m_data, 0, sizeof s.m_data);
    setKind(s, kWideHeap);
    setHeapPtr(s, buffer);
    return true;
}

// skip counts bytes, while count counts characters of the multibyte text; a negative count takes
// everything. A skip past the end gives an empty string, and null text is refused with s
// unchanged.
bool KtStringImp::SetFromMBCS(KtString &s, const char *text, int skip, int count)
{
    if (!text)
        return false;
    const auto *p = reinterpret_cast<const unsigned char *>(text);
    for (int i = 0; i < skip && *p; ++i)
        ++p;
    std::size_t len = std::strlen(reinterpret_cast<const char *>(p));
    // A character takes at least one byte, so text with fewer bytes than count fits whole and
    // needs no stepping.
    if (count >= 0 && len >= static_cast<std::size_t>(count)) {
        // _mbsninc stops at the NUL, so a double-byte step never runs past the text.
        len = static_cast<std::size_t>(_mbsninc(p, static_cast<std::size_t>(count)) - p);
    }
    return storeNarrow(s, reinterpret_cast<const char *>(p), len);
}

// Both skip and count are in wchar_t units here, not in bytes or multibyte characters.
bool KtStringImp::SetFromWCS(KtString &s, const wchar_t *text, int skip, int count)
{
    if (!text)
        return false;
    for (int i = 0; i < skip && *text; ++i)
        ++text;
    std::size_t n = std::wcslen(text);
    if (count >= 0 && static_cast<std::size_t>(count) < n)
        n = static_cast<std::size_t>(count);
    return storeWide(s, text, n);
}

// Kinds 2 and 3 write decimal digits and kind 4 lower-case hexadecimal; any other kind leaves the
// string empty.
void KtStringImp::SetFromInteger(KtString &s, std::uint32_t value, int kind)
{
    ReleaseString(s);
    if (kind < 2 || kind > 4)
        return;
    const unsigned base = kind == 4 ? 16 : 10;
    char digits[16];
    int n = 0;
    // Testing at the end lets the value 0 produce the digit "0". Digits come out lowest first: 305
    // gives 5, 0, 3 and is turned round below. A 32-bit value has at most 10 decimal digits, so 16
    // cells are enough.
    do {
        digits[n++] = "0123456789abcdef"[value % base];
        value /= base;
    } while (value != 0);
    char text[16];
    for (int i = 0; i < n; ++i)
        text[i] = digits[n - 1 - i];
    (void)storeNarrow(s, text, static_cast<std::size_t>(n));
}

void KtStringImp::setFromKtDbHandle(KtString &s, const KtDbHandle &handle)
{
    wchar_t text[17];
    handle.getIntoAsciiBuffer(text);
    KtString fresh;
    (void)SetFromWCS(fresh, text, 0, -1);
    moveInto(s, fresh);
}

// ---- KtStringImp: conversions -----------------------------------------------------------------

void KtStringImp::decodeNarrow(const char *text, int length, PvVector<wchar_t> &out)
{
    // The vector grows by 8 elements: room for every byte and the zero avoids the regrowth.
    const std::size_t bytes = text ? std::strlen(text) : 0;
    // A negative length, or one beyond the text, means the whole text.
    const std::size_t room = length >= 0 && static_cast<std::size_t>(length) < bytes
                                     ? static_cast<std::size_t>(length)
                                     : bytes;
    if (static_cast<int>(room + 1) > out.physicalLength())
        out.setPhysicalLength(static_cast<int>(room + 1));
    PvCharMapper::multiByteToWideChar(systemCodePage(), text, length, out);
}

void KtStringImp::widenPlain(const char *text, int length, PvVector<wchar_t> &out)
{
    // The base layer has no code-page tables: a byte stands for the code point of its value, as
    // in decodeNarrow, but escapes stay as they are. The platform's MultiByteToWideChar reads
    // UTF-8 and would refuse such bytes.
    out.setLogicalLength(0);
    std::size_t n = 0;
    if (text) {
        n = std::strlen(text);
        if (length >= 0 && static_cast<std::size_t>(length) < n)
            n = static_cast<std::size_t>(length);
    }
    out.setPhysicalLength(static_cast<int>(n + 1));
    // The cast to unsigned char keeps byte 0xE9 at 0x00E9; a signed char would be widened to a
    // negative value.
    for (std::size_t i = 0; i < n; ++i)
        out.push_back(static_cast<unsigned char>(text[i]));
    // The zero is added even for null text, so callers can take length() - 1 as the number of
    // characters.
    out.push_back(0);
}

// Returns a new buffer that the caller must free with FreeStrBuf, or null when there is no memory.
// A null argument counts as empty text.
char *KtStringImp::ConcatMBCSWithMBCS(const char *a, const char *b)
{
    const std::size_t la = a ? std::strlen(a) : 0;
    const std::size_t lb = b ? std::strlen(b) : 0;
    auto *buffer = static_cast<char *>(AllocateStrBuf(la + lb + 1));
    if (!buffer)
        return nullptr;
    // The length test keeps a null a away from memcpy.
    if (la)
        std::memcpy(buffer, a, la);
    if (lb)
        std::memcpy(buffer + la, b, lb);
    buffer[la + lb] = 0;
    return buffer;
}

// The bytes of b are widened by value through widenPlain, so escapes in it remain plain
// characters. The caller owns the returned buffer.
wchar_t *KtStringImp::ConcatWcharWithMBCS(const wchar_t *a, const char *b)
{
    PvVector<wchar_t> tail;
    widenPlain(b, -1, tail);
    const std::size_t la = a ? std::wcslen(a) : 0;
    const std::size_t lb = static_cast<std::size_t>(tail.length() - 1);
    auto *buffer = static_cast<wchar_t *>(AllocateStrBuf((la + lb + 1) * sizeof(wchar_t)));
    if (!buffer)
        return nullptr;
    if (la)
        std::memcpy(buffer, a, la * sizeof(wchar_t));
    // One element more than lb is copied, which brings the terminating zero.
    std::memcpy(buffer + la, tail.asArrayPtr(), (lb + 1) * sizeof(wchar_t));
    return buffer;
}

int KtStringImp::GetMBCSArrayBytesLeft(const KtString &s)
{
    if (kind(s) != kNarrowInline)
        return 0;
    // The space for the terminating zero is included: with "abc" stored, 15 - 3 = 12 bytes are
    // left.
    return static_cast<int>(kStringNarrowInlineMax + 1 - std::strlen(narrowInline(s)));
}

bool KtStringImp::MBCSArrayHasEnoughSpaceToPut(const KtString &s, int count)
{
    if (kind(s) != kNarrowInline)
        return count < 0;
    // The strict comparison keeps one byte for the zero: after "abc" 11 more bytes fit, 12 do not.
    return count < GetMBCSArrayBytesLeft(s);
}

bool KtStringImp::AppendMBCSArray(KtString &s, const char *text, int count)
{
    if (kind(s) != kNarrowInline || !text || count < 0 || !MBCSArrayHasEnoughSpaceToPut(s, count))
        return false;
    char *inlineText = narrowInline(s);
    const std::size_t len = std::strlen(inlineText);
    // text may be this string's own inline text, so the ranges can touch or overlap; memmove
    // permits that. The terminating zero is written only after the move.
    std::memmove(inlineText + len, text, static_cast<std::size_t>(count));
    inlineText[len + static_cast<std::size_t>(count)] = 0;
    return true;
}

// Works only while the joined text stays within 6 characters; otherwise it answers false and
// leaves s unchanged.
bool KtStringImp::AppendMBCSArrayToWchar(KtString &s, const char *text, int count)
{
    if (kind(s) != kWideInline || !text || count < 0)
        return false;
    PvVector<wchar_t> tail;
    widenPlain(text, count, tail);
    const std::size_t lb = static_cast<std::size_t>(tail.length() - 1);
    wchar_t *inlineText = wideInline(s);
    const std::size_t la = std::wcslen(inlineText);
    if (la + lb > kStringWideInlineMax)
        return false;
    std::memcpy(inlineText + la, tail.asArrayPtr(), (lb + 1) * sizeof(wchar_t));
    return true;
}

// Moves an inline narrow string to the heap while appending. A negative count, or one beyond the
// text, takes all of text.
bool KtStringImp::MoveMBCSArrAppendMBCSPtr(KtString &s, const char *text, int count)
{
    if (kind(s) != kNarrowInline || !text)
        return false;
    const char *inlineText = narrowInline(s);
    const std::size_t la = std::strlen(inlineText);
    std::size_t lb = std::strlen(text);
    if (count >= 0 && static_cast<std::size_t>(count) < lb)
        lb = static_cast<std::size_t>(count);
    auto *buffer = static_cast<char *>(AllocateStrBuf(la + lb + 1));
    if (!buffer)
        return false;
    std::memcpy(buffer, inlineText, la);
    std::memcpy(buffer + la, text, lb);
    buffer[la + lb] = 0;
    // The inline text, which text may point into, is cleared only after both parts have been
    // copied.
    std::memset(s.m_data, 0, sizeof s.m_data);
    setKind(s, kNarrowHeap);
    setHeapPtr(s, buffer);
    return true;
}

// The wide counterpart of MoveMBCSArrAppendMBCSPtr: the inline wide text and the bytes of text,
// widened by value, go into one new heap buffer.
bool KtStringImp::MoveWcharArrAppendMBCSPtr(KtString &s, const char *text, int count)
{
    if (kind(s) != kWideInline || !text)
        return false;
    PvVector<wchar_t> tail;
    widenPlain(text, count, tail);
    const wchar_t *inlineText = wideInline(s);
    const std::size_t la = std::wcslen(inlineText);
    const std::size_t lb = static_cast<std::size_t>(tail.length() - 1);
    auto *buffer = static_cast<wchar_t *>(AllocateStrBuf((la + lb + 1) * sizeof(wchar_t)));
    if (!buffer)
        return false;
    std::memcpy(buffer, inlineText, la * sizeof(wchar_t));
    std::memcpy(buffer + la, tail.asArrayPtr(), (lb + 1) * sizeof(wchar_t));
    std::memset(s.m_data, 0, sizeof s.m_data);
    setKind(s, kWideHeap);
    setHeapPtr(s, buffer);
    return true;
}

// Appends narrow text according to the form s has. The flag matters only when wide text is
// involved: true decodes code page and escapes, false widens each byte by value. Strings that are
// narrow only, or empty, take the bytes unchanged. False as the answer means that memory ran out
// and s kept its text.
bool KtStringImp::AppendMBCS(KtString &s, const char *text, bool escapes)
{
    if (!text || !*text)
        return true;
    const int n = static_cast<int>(std::strlen(text));
    switch (kind(s)) {
    case kEmpty:
        return SetFromMBCS(s, text, 0, -1);
    case kNarrowInline:
        // With 10 characters stored, 5 bytes are left including the zero, so 4 more characters
        // stay inline and 5 move the string to the heap.
        if (AppendMBCSArray(s, text, n))
            return true;
        return MoveMBCSArrAppendMBCSPtr(s, text, n);
    case kNarrowHeap: {
        char *joined = ConcatMBCSWithMBCS(static_cast<const char *>(heapPtr(s)), text);
        if (!joined)
            return false;
        // text may point into the old buffer, so that is freed only after the join.
        FreeStrBuf(heapPtr(s));
        setHeapPtr(s, joined);
        return true;
    }
    case kWideInline:
    case kWideHeap: {
        PvVector<wchar_t> tail;
        if (escapes)
            decodeNarrow(text, n, tail);
        else
            widenPlain(text, n, tail);
        return AppendWcharBuffer(s, tail.asArrayPtr());
    }
    case kBothForms: {
        // Appending keeps a single form, as the other would no longer match: the wide one when
        // escapes are to be decoded, the narrow one otherwise. kszPtr or kwszPtr rebuilds the
        // other when it is asked for.
        KtString joined;
        if (escapes) {
            PvVector<wchar_t> tail;
            decodeNarrow(text, n, tail);
            const wchar_t *head = blockWide(s);
            const std::size_t la = std::wcslen(head);
            const std::size_t lb = static_cast<std::size_t>(tail.length() - 1);
            auto *buffer = static_cast<wchar_t *>(AllocateStrBuf((la + lb + 1) * sizeof(wchar_t)));
            if (!buffer)
                return false;
            std::memcpy(buffer, head, la * sizeof(wchar_t));
            std::memcpy(buffer + la, tail.asArrayPtr(), (lb + 1) * sizeof(wchar_t));
            // joined was just made and owns nothing, so setting the tag and pointer directly gives
            // it the buffer without a leak.
            setKind(joined, kWideHeap);
            setHeapPtr(joined, buffer);
        } else {
            char *buffer = ConcatMBCSWithMBCS(blockNarrow(s), text);
            if (!buffer)
                return false;
            setKind(joined, kNarrowHeap);
            setHeapPtr(joined, buffer);
        }
        // Releases both old buffers of s, which were still being read up to here.
        moveInto(s, joined);
        return true;
    }
    }
    return false;
}

// Leaves s wide only, whatever form it had, unless text is null or empty. When the allocation
// fails, s keeps its text.
bool KtStringImp::AppendWcharBuffer(KtString &s, const wchar_t *text)
{
    if (!text || !*text)
        return true;
    PvVector<wchar_t> converted;
    const wchar_t *head;
    // A narrow head is decoded into a temporary; kwszPtr would instead store both forms in s just
    // before s is replaced.
    if (isUnicodeNotInSync(s)) {
        const char *narrow =
                kind(s) == kNarrowInline ? narrowInline(s) : static_cast<const char *>(heapPtr(s));
        decodeNarrow(narrow, -1, converted);
        head = converted.asArrayPtr();
    } else {
        head = s.kwszPtr();
    }
    const std::size_t la = std::wcslen(head);
    const std::size_t lb = std::wcslen(text);
    KtString joined;
    // "abc" and "def" make 6 characters and stay inline; one more goes to the heap. The new
    // string's zeroed storage supplies the terminator for the inline case.
    if (la + lb <= kStringWideInlineMax) {
        wchar_t *cells = wideInline(joined);
        std::memcpy(cells, head, la * sizeof(wchar_t));
        std::memcpy(cells + la, text, lb * sizeof(wchar_t));
        setKind(joined, kWideInline);
    } else {
        auto *buffer = static_cast<wchar_t *>(AllocateStrBuf((la + lb + 1) * sizeof(wchar_t)));
        if (!buffer)
            return false;
        std::memcpy(buffer, head, la * sizeof(wchar_t));
        std::memcpy(buffer + la, text, lb * sizeof(wchar_t));
        buffer[la + lb] = 0;
        setKind(joined, kWideHeap);
        setHeapPtr(joined, buffer);
    }
    // Both texts may lie in s's buffers: free them only now.
    moveInto(s, joined);
    return true;
}

// ---- KtString ---------------------------------------------------------------------------------

KtString::KtString()
{
    // All-zero storage is the empty form, which is why clearing the bytes is enough to make a
    // string empty elsewhere.
    std::memset(m_data, 0, sizeof m_data);
}

KtString::KtString(char c) : KtString()
{
    KtStringImp::setKind(*this, KtStringImp::kNarrowInline);
    KtStringImp::narrowInline(*this)[0] = c;
}

KtString::KtString(wchar_t c) : KtString()
{
    KtStringImp::setKind(*this, KtStringImp::kWideInline);
    KtStringImp::wideInline(*this)[0] = c;
}

KtString::KtString(const char *text) : KtString()
{
    (void)KtStringImp::SetFromMBCS(*this, text, 0, -1);
}

KtString::KtString(const wchar_t *text) : KtString()
{
    (void)KtStringImp::SetFromWCS(*this, text, 0, -1);
}

KtString::KtString(const KtString &other) : KtString()
{
    // Reads a form that other already has, so copying neither converts nor changes other's
    // storage. A string with both forms is copied through its narrow text, and the copy is narrow
    // only.
    if (KtStringImp::isWideOnly(other))
        (void)KtStringImp::SetFromWCS(*this, other.kwszPtr(), 0, -1);
    else
        (void)KtStringImp::SetFromMBCS(*this, other.kszPtr(), 0, -1);
}

// Kind 1 takes value as the id of a string resource; other kinds go to SetFromInteger, which
// writes the number itself. A resource that cannot be loaded leaves the string empty.
KtString::KtString(int kind, std::uint32_t value) : KtString()
{
    if (kind == 1)
        (void)loadString(value);
    else
        KtStringImp::SetFromInteger(*this, value, kind);
}

KtString::KtString(const KtDbHandle &handle) : KtString()
{
    KtStringImp::setFromKtDbHandle(*this, handle);
}

KtString::~KtString()
{
    KtStringImp::ReleaseString(*this);
}

// Answers the narrow text, converting and keeping it when only wide text is held. The pointer
// belongs to the string and ends with the next change; a first call of kwszPtr on a narrow-only
// string moves the text too. Null means that memory ran out.
const char *KtString::kszPtr() const
{
    using Imp = KtStringImp;
    KtString &self = const_cast<KtString &>(*this);
    switch (Imp::kind(*this)) {
    case Imp::kEmpty:
        return Imp::kEmptyStrA;
    case Imp::kNarrowInline:
        return Imp::narrowInline(*this);
    case Imp::kNarrowHeap:
        return static_cast<const char *>(Imp::heapPtr(*this));
    case Imp::kBothForms:
        return Imp::blockNarrow(*this);
    case Imp::kWideInline: {
        // The wide text moves to the heap first: the block only points to it.
        const wchar_t *cells = Imp::wideInline(*this);
        const std::size_t n = std::wcslen(cells);
        auto *buffer = static_cast<wchar_t *>(Imp::AllocateStrBuf((n + 1) * sizeof(wchar_t)));
        if (!buffer)
            return nullptr;
        // The cells lie in m_data, so they are copied out before the storage is cleared and reused
        // for the pointer.
        std::memcpy(buffer, cells, (n + 1) * sizeof(wchar_t));
        std::memset(m_data, 0, sizeof m_data);
        Imp::setKind(self, Imp::kWideHeap);
        Imp::setHeapPtr(self, buffer);
        break;
    }
    case Imp::kWideHeap:
        break;
    }
    auto *wide = static_cast<wchar_t *>(Imp::heapPtr(*this));
    // Characters the code page lacks become \U+XXXX escapes, so the narrow form holds every
    // character whatever the process locale.
    PvVector<char> narrow(static_cast<int>(std::wcslen(wide) + 1));
    PvCharMapper::wideCharToMultiByte(Imp::systemCodePage(), wide, -1, narrow);
    // This length already counts the terminating zero, so no extra byte is added to the block.
    const auto bytes = static_cast<std::size_t>(narrow.length());
    void *block = Imp::AllocateStrBuf(sizeof(wchar_t *) + bytes);
    if (!block)
        return nullptr;
    // The wide buffer stays where it is and the block merely takes over its address, so wide
    // pointers into that buffer remain valid.
    std::memcpy(block, &wide, sizeof wide);
    std::memcpy(static_cast<char *>(block) + sizeof(wchar_t *), narrow.asArrayPtr(), bytes);
    Imp::setKind(self, Imp::kBothForms);
    Imp::setHeapPtr(self, block);
    return Imp::blockNarrow(*this);
}

// Answers the wide text, converting and keeping it when only narrow text is held. Earlier pointers
// from kszPtr are invalid after such a conversion, since the narrow text moves into the new block.
// Strings with any wide form answer at once.
const wchar_t *KtString::kwszPtr() const
{
    using Imp = KtStringImp;
    KtString &self = const_cast<KtString &>(*this);
    const char *narrow = nullptr;
    switch (Imp::kind(*this)) {
    case Imp::kEmpty:
        return Imp::kEmptyStrW;
    case Imp::kWideInline:
        return Imp::wideInline(*this);
    case Imp::kWideHeap:
        return static_cast<const wchar_t *>(Imp::heapPtr(*this));
    case Imp::kBothForms:
        return Imp::blockWide(*this);
    case Imp::kNarrowInline:
        narrow = Imp::narrowInline(*this);
        break;
    case Imp::kNarrowHeap:
        narrow = static_cast<const char *>(Imp::heapPtr(*this));
        break;
    }
    std::size_t bytes = 0;
    bool plainAscii = true;
    for (; narrow[bytes] != 0; ++bytes)
        plainAscii = plainAscii && static_cast<unsigned char>(narrow[bytes]) < 0x80
                     && narrow[bytes] != '\\';
    // ASCII without a backslash reads the same in every code page and holds no escape, so it
    // is widened directly; everything else goes through the code-page conversion.
    PvVector<wchar_t> decoded;
    // Counts the terminating zero as well, in the plain case and in the decoded one.
    std::size_t chars = bytes + 1;
    if (!plainAscii) {
        Imp::decodeNarrow(narrow, static_cast<int>(bytes), decoded);
        chars = static_cast<std::size_t>(decoded.length());
    }
    // Both buffers are obtained before the string is touched, so a failure of either leaves it
    // whole.
    auto *wide = static_cast<wchar_t *>(Imp::AllocateStrBuf(chars * sizeof(wchar_t)));
    void *block = Imp::AllocateStrBuf(sizeof(wchar_t *) + bytes + 1);
    if (!wide || !block) {
        // The string keeps its narrow form; there is no wide one to give.
        Imp::FreeStrBuf(wide);
        Imp::FreeStrBuf(block);
        return nullptr;
    }
    if (plainAscii) {
        for (std::size_t i = 0; i < chars; ++i)
            wide[i] = static_cast<unsigned char>(narrow[i]);
    } else {
        std::memcpy(wide, decoded.asArrayPtr(), chars * sizeof(wchar_t));
    }
    std::memcpy(block, &wide, sizeof wide);
    // narrow still points into the old storage, so the copy has to come before that storage is
    // freed or cleared below.
    std::memcpy(static_cast<char *>(block) + sizeof(wchar_t *), narrow, bytes + 1);
    // Inline text needs no free; clearing m_data disposes of it.
    if (Imp::kind(*this) == Imp::kNarrowHeap)
        Imp::FreeStrBuf(Imp::heapPtr(*this));
    std::memset(m_data, 0, sizeof m_data);
    Imp::setKind(self, Imp::kBothForms);
    Imp::setHeapPtr(self, block);
    return wide;
}

bool KtString::isEmpty() const
{
    return KtStringImp::kind(*this) == KtStringImp::kEmpty;
}

int KtString::length() const
{
    // Wide text is counted in wchar_t units, so a character stored as a surrogate pair counts as
    // two.
    if (!KtStringImp::isUnicodeNotInSync(*this))
        return static_cast<int>(std::wcslen(kwszPtr()));
    // Narrow-only text is counted in place, which avoids building a wide form just for its length.
    // kszPtr converts nothing here.
    const auto *p = reinterpret_cast<const unsigned char *>(kszPtr());
    const std::size_t total = std::strlen(reinterpret_cast<const char *>(p));
    const code_page_id cp = KtStringImp::systemCodePage();
    const bool doubleByte = IsMultiByteCodePage(cp);
    std::size_t pos = 0;
    int count = 0;
    while (pos < total) {
        const std::size_t left = total - pos;
        std::size_t step = 1;
        unsigned short code = 0;
        int digit = 0;
        // Escapes are tried before lead bytes, and each counts as the one character it stands for:
        // A\U+00E9B has length 3.
        if (PvEscapeText::parseUEscape(p + pos, left) >= 0)
            step = PvEscapeText::kUEscapeLength;
        else if (PvEscapeText::parseMifEscape(p + pos, left, code, digit))
            step = PvEscapeText::kMifEscapeLength;
        else if (doubleByte && PvCharMapper::isLeadByte(p[pos], cp))
            step = 2;
        // A lead byte at the very end has no second byte, so the count stops without it.
        if (step > left)
            break;
        pos += step;
        ++count;
    }
    return count;
}

// An empty string answers false. Control characters such as tab also give false, because the
// accepted range is 32 to 127.
bool KtString::isAscii() const
{
    if (isEmpty())
        return false;
    // The test runs on whichever form is present, so asking never causes a conversion.
    if (KtStringImp::isUnicodeNotInSync(*this)) {
        const auto *p = reinterpret_cast<const unsigned char *>(kszPtr());
        for (; *p; ++p)
            if (*p < 32 || *p > 127)
                return false;
        return true;
    }
    for (const wchar_t *p = kwszPtr(); *p; ++p)
        if (*p < 32 || *p > 127)
            return false;
    return true;
}

KtString &KtString::assign(char c)
{
    KtStringImp::ReleaseString(*this);
    // A zero character leaves the string empty instead of storing an inline form without text.
    if (c != 0) {
        KtStringImp::setKind(*this, KtStringImp::kNarrowInline);
        KtStringImp::narrowInline(*this)[0] = c;
    }
    return *this;
}

KtString &KtString::assign(wchar_t c)
{
    KtStringImp::ReleaseString(*this);
    KtStringImp::setKind(*this, KtStringImp::kWideInline);
    KtStringImp::wideInline(*this)[0] = c;
    return *this;
}

// Null text, like a failed allocation, empties the string, because the empty fresh string is still
// moved in.
KtString &KtString::assign(const char *text)
{
    // Built aside first: text may be this string's own narrow form.
    KtString fresh;
    (void)KtStringImp::SetFromMBCS(fresh, text, 0, -1);
    KtStringImp::moveInto(*this, fresh);
    return *this;
}

KtString &KtString::assign(const wchar_t *text)
{
    KtString fresh;
    (void)KtStringImp::SetFromWCS(fresh, text, 0, -1);
    KtStringImp::moveInto(*this, fresh);
    return *this;
}

KtString &KtString::assign(const KtString &other)
{
    if (&other == this)
        return *this;
    // The form is chosen so that other is not converted. One with both forms is copied as wide
    // text here, while the copy constructor takes its narrow text.
    if (KtStringImp::isUnicodeNotInSync(other))
        return assign(other.kszPtr());
    return assign(other.kwszPtr());
}

KtString &KtString::assign(const KtDbHandle &handle)
{
    KtStringImp::setFromKtDbHandle(*this, handle);
    return *this;
}

KtString &KtString::setEmpty()
{
    KtStringImp::ReleaseString(*this);
    return *this;
}

// A zero character adds nothing. The byte joins wide text by its value alone, without the code
// page.
KtString &KtString::append(char c)
{
    if (c != 0) {
        const char text[2] = {c, 0};
        (void)KtStringImp::AppendMBCS(*this, text, false);
    }
    return *this;
}

// Escapes in text are not decoded when this string is wide, because the flag is false; appending a
// KtString decodes them.
KtString &KtString::append(const char *text)
{
    (void)KtStringImp::AppendMBCS(*this, text, false);
    return *this;
}

KtString &KtString::append(wchar_t c)
{
    if (c != 0) {
        const wchar_t text[2] = {c, 0};
        append(text);
    }
    return *this;
}

KtString &KtString::append(const wchar_t *text)
{
    if (!text || !*text)
        return *this;
    // An empty string owns no buffer, so the text can be stored directly, without the join.
    if (isEmpty())
        (void)KtStringImp::SetFromWCS(*this, text, 0, -1);
    else
        (void)KtStringImp::AppendWcharBuffer(*this, text);
    return *this;
}

KtString &KtString::append(const KtString &other)
{
    if (other.isEmpty())
        return *this;
    // An empty string takes over other's text through assign, so narrow text stays narrow and
    // needs no conversion.
    if (isEmpty())
        return assign(other);
    // Appending narrow to narrow keeps the result narrow; as soon as either side has only wide
    // text, the result is wide. The flag true makes code-page bytes and escapes in other decode
    // properly when they join wide text.
    if (KtStringImp::isUnicodeNotInSync(other))
        (void)KtStringImp::AppendMBCS(*this, other.kszPtr(), true);
    else
        (void)KtStringImp::AppendWcharBuffer(*this, other.kwszPtr());
    return *this;
}

// append never leaves a string with both forms, so a copy made by the copy constructor keeps
// exactly the form the appended copy has.
KtString KtString::concat(char c) const
{
    KtString copy(*this);
    copy.append(c);
    return copy;
}

KtString KtString::concat(wchar_t c) const
{
    KtString copy(*this);
    copy.append(c);
    return copy;
}

KtString KtString::concat(const char *text) const
{
    KtString copy(*this);
    copy.append(text);
    return copy;
}

KtString KtString::concat(const wchar_t *text) const
{
    KtString copy(*this);
    copy.append(text);
    return copy;
}

KtString KtString::concat(const KtString &other) const
{
    KtString copy(*this);
    copy.append(other);
    return copy;
}

// Starts from the prefix and appends this string, so the wide character makes the result wide even
// when this string is narrow.
KtString KtString::precat(wchar_t c) const
{
    KtString result(c);
    result.append(*this);
    return result;
}

// A narrow prefix before wide text is decoded with its escapes when the two are joined, as
// AppendWcharBuffer decodes a narrow head.
KtString KtString::precat(const char *text) const
{
    KtString result(text);
    result.append(*this);
    return result;
}

KtString KtString::precat(const wchar_t *text) const
{
    KtString result(text);
    result.append(*this);
    return result;
}

namespace {

// Formats into a buffer that grows until the whole text fits. The formatter answers -1 or 0
// both for a buffer that is too short and for a failed or empty result, so growing stops once
// the text written so far stays clear of the buffer's end by more than one conversion's width
// and the buffer is longer than the format.
// Answers false (text untouched) for an empty or failed result.
bool stringFormatWhole(const wchar_t *format, va_list args, PvVector<wchar_t> &text)
{
    constexpr int kStringFormatFirstSize = 1024;
    constexpr int kStringFormatMaxSize = 1 << 24;
    const std::size_t formatLength = std::wcslen(format);
    // Sizes double from 1024 up to 16777216, which allows 15 attempts before giving up.
    for (int size = kStringFormatFirstSize; size <= kStringFormatMaxSize; size *= 2) {
        PvVector<wchar_t> buffer(size);
        // The formatter writes through a raw pointer, so the elements must count as present before
        // the first one is addressed.
        buffer.setLogicalLength(size);
        wchar_t *start = &buffer[0];
        // The leading zero lets the length test below read 0 when the formatter writes nothing.
        start[0] = 0;
        wchar_t *cursor = start;
        va_list copy;
        // Formatting uses up a va_list, so each attempt works on its own copy and args stays fresh
        // for the next size.
        va_copy(copy, args);
        const int n = OutputWithFormat(&cursor, size, format, &copy);
        va_end(copy);
        if (n > 0) {
            // Cuts the vector back to the text and its zero, so the unused rest is not passed on.
            buffer.setLogicalLength(static_cast<int>(std::wcslen(start)) + 1);
            text = buffer;
            return true;
        }
        // A literal run that does not fit is not written at all; the format's own length
        // bounds the literal text.
        const auto written = static_cast<int>(std::wcslen(start));
        if (size - written > kFormatWorkSize + 1
            && static_cast<std::size_t>(size) > formatLength + 1)
            return false;
    }
    return false;
}

} // namespace

// Clears the string before formatting, so no argument may point into this string's own text. A
// null format, a failure or an empty result leaves the string empty.
KtString &KtString::format(const wchar_t *format, ...)
{
    KtStringImp::ReleaseString(*this);
    if (!format)
        return *this;
    va_list args;
    va_start(args, format);
    PvVector<wchar_t> text;
    const bool ok = stringFormatWhole(format, args, text);
    va_end(args);
    if (ok)
        assign(text.asArrayPtr());
    return *this;
}

// Unlike format, keeps the old text when the format is null, fails or yields nothing. The result
// is built aside, so the arguments may refer to this string's current text.
KtString &KtString::formatV(const wchar_t *format, va_list args)
{
    if (!format)
        return *this;
    PvVector<wchar_t> text;
    if (stringFormatWhole(format, args, text) && text.asArrayPtr()[0] != 0)
        assign(text.asArrayPtr());
    return *this;
}

// Looks the id up in the host's default resource module. When the services or the module are
// lacking, it answers false and the string keeps its text.
bool KtString::loadString(std::uint32_t id)
{
    if (!s_pServices)
        return false;
    TavoInternalServices *internal = s_pServices->tavoInternalServices();
    if (!internal)
        return false;
    HINSTANCE module = internal->getDefaultResInstance();
    if (!module)
        return false;
    return loadString(module, id);
}

bool KtString::loadString(HINSTANCE module, std::uint32_t id)
{
    // This text is stored, and true answered, when the module does not export the loading
    // function.
    const wchar_t *text = L"loadstring from resource failed";
    if (auto proc = reinterpret_cast<PvLoadStringProc>(GetProcAddress(module, "loadstring"))) {
        // An id the module lacks may throw (std::out_of_range): no text, the string stays.
        try {
            text = proc(id);
        } catch (const std::exception &) {
            return false;
        }
        if (!text)
            return false;
    }
    // Reached only with text to store; assign copies it, so the string does not depend on the
    // module's buffer afterwards.
    assign(text);
    return true;
}
