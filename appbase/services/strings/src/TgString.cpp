/*
 * Implements a copy-on-write wide string that can also hold the same text in narrow form. A string
 * points at a header whose nRefs is a share count, or -1 for a locked buffer and the common empty
 * header, or -2 for text borrowed from the caller. Either form is made from the other when first
 * asked for: syncUnicode makes the wide one, the const char * conversion the narrow one. Before
 * the wide text changes, the header must be unshared and the cached narrow form dropped, which
 * copyBeforeWrite does in one step. TgConstString carries its borrowed header inside itself and
 * moves to an ordinary one when it is written to.
 */
#include "TgString.h"

#include "PvHeap.h"

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstring>
#include <cwchar>
#include <locale.h>
#include <string>

#include "TgCNumericScope.h"
#include "TgCharMapper.h"
#include "TgStringFunctions.h"
#include "TgStringOps.h"

namespace {

// Thrown as a const wchar_t pointer, so a handler must catch that type; it is not a
// std::exception.
const wchar_t kTgNoMemory[] = L"TgString: Insufficient memory.";
wchar_t s_tgEmptyWide[1] = {L'\0'};
// Takes the place of a null text in a borrowed header. A null pchData would tell syncUnicode that
// the wide form has still to be made.
wchar_t s_tgBorrowedEmpty[1] = {L'\0'};

// Acquire order pairs with the releasing stores and counts elsewhere, so what another thread wrote
// before them is visible here.
int tgRefs(const TgStringData *data)
{
    return __atomic_load_n(&data->nRefs, __ATOMIC_ACQUIRE);
}

// The length leaves out the terminator and is wide enough to take the sum of two int lengths
// without overflow. The limit keeps length + 1 within an int. Only the terminator is set; the
// caller fills the rest.
wchar_t *tgAllocWide(long long length)
{
    if (length < 0 || length > 0x7ffffffe)
        throw kTgNoMemory;
    void *block = _pvMalloc((size_t(length) + 1) * sizeof(wchar_t));
    if (block == nullptr)
        throw kTgNoMemory;
    wchar_t *buffer = static_cast<wchar_t *>(block);
    buffer[length] = L'\0';
    return buffer;
}

// Takes over the buffer, even on failure: if the header cannot be made, the buffer is freed before
// the exception goes on.
TgStringData *tgNewData(wchar_t *buffer, int length, int allocLength)
{
    try {
        return new TgStringData{1, length, allocLength, buffer, TgAnsiString(nullptr)};
    } catch (...) {
        _pvFree(buffer);
        throw;
    }
}

} // namespace

// The count of -1 keeps copies from counting on this header. Since a locked buffer has -1 too, the
// code tells the empty header by its address.
TgStringData TgString::kEmptyData = {-1, 0, 0, s_tgEmptyWide, TgAnsiString(nullptr)};
const TgString TgString::kEmpty;

// Construction

TgString::TgString(const TgString &other) : m_pData(&kEmptyData)
{
    TgStringData *src = other.m_pData;
    if (tgRefs(src) >= 0) {
        __atomic_add_fetch(&src->nRefs, 1, __ATOMIC_ACQ_REL);
        m_pData = src;
        return;
    }
    if (src == &kEmptyData)
        return;
    // Locked or borrowed text can change or go away under its owner, so it is copied rather than
    // shared. It is measured afresh, up to its first NUL, because a lock holder may have written
    // to it.
    const wchar_t *text = other.c_str();
    const size_t length = std::wcslen(text);
    if (length > 0) {
        allocBuffer(int(length));
        std::wmemcpy(m_pData->pchData, text, length);
    }
}

TgString::TgString(const char *text, TgCodePageId codepage) : m_pData(&kEmptyData)
{
    if (text == nullptr)
        return;
    // Only the narrow form is stored. The null pchData marks the wide one as not yet made, so text
    // that is never read as wide is not converted.
    TgAnsiString narrow(text, codepage);
    m_pData = new TgStringData{1, 0, 0, nullptr, narrow};
}

TgString::TgString(const char *bytes, int count, TgCodePageId codepage) : m_pData(&kEmptyData)
{
    if (bytes == nullptr || count < 0)
        return;
    TgAnsiString narrow(bytes, count, codepage);
    m_pData = new TgStringData{1, 0, 0, nullptr, narrow};
}

TgString::TgString(const TgAnsiString &text) : m_pData(&kEmptyData)
{
    if (text.getLength() == 0)
        return;
    m_pData = new TgStringData{1, 0, 0, nullptr, text};
}

TgString::TgString(const wchar_t *text) : m_pData(&kEmptyData)
{
    if (text == nullptr || *text == L'\0')
        return;
    const size_t length = std::wcslen(text);
    // A length that does not fit an int goes on as -1, which tgAllocWide refuses. Cut down to an
    // int it could give a buffer too small for the copy below.
    allocBuffer(length > 0x7ffffffe ? -1 : int(length));
    std::wmemcpy(m_pData->pchData, text, length);
}

TgString::TgString(const wchar_t *text, int count) : m_pData(&kEmptyData)
{
    if (text == nullptr || count <= 0)
        return;
    // The count is taken at its word: that many units must be readable, and NULs among them are
    // copied as text.
    allocBuffer(count);
    std::wmemcpy(m_pData->pchData, text, size_t(count));
}

TgString::TgString(wchar_t ch, int count) : m_pData(&kEmptyData)
{
    if (count <= 0)
        return;
    allocBuffer(count);
    std::wmemset(m_pData->pchData, ch, size_t(count));
}

// Takes over a reference the caller already holds, so the count is not raised.
TgString::TgString(TgStringData *data) : m_pData(data ? data : &kEmptyData) {}

TgString::~TgString()
{
    release();
}

// Internal protocol

bool TgString::isBorrowed() const
{
    return tgRefs(m_pData) == -2;
}

void TgString::dropBorrowed()
{
    m_pData = &kEmptyData;
}

// Overwrites m_pData without releasing it, so the string must hold nothing of its own when this is
// called. With force, a length of 0 still gets a real header instead of the shared empty one.
void TgString::allocBuffer(int length, bool force)
{
    if (length == 0 && !force) {
        m_pData = &kEmptyData;
        return;
    }
    wchar_t *buffer = tgAllocWide(length);
    m_pData = tgNewData(buffer, length, length);
}

// Prepares for a full overwrite: when a new buffer is needed, the old text is lost. With room for
// 8, a request for 5 keeps an unshared buffer but replaces one that two strings share.
void TgString::allocBeforeWrite(int length)
{
    if (isBorrowed())
        dropBorrowed();
    TgStringData *data = m_pData;
    const int refs = tgRefs(data);
    const bool fits = data->pchData != nullptr && data->nAllocLength >= length
                      && (data != &kEmptyData || length == 0);
    if (refs <= 1 && fits)
        return;
    release();
    allocBuffer(length);
}

void TgString::copyBeforeWrite()
{
    // A header with narrow text alone has no wide buffer yet, and the copy below needs one.
    syncUnicode();
    TgStringData *data = m_pData;
    if (data == &kEmptyData)
        return;
    const int refs = tgRefs(data);
    if (refs >= 2 || refs == -2) {
        const int length = data->nDataLength;
        wchar_t *buffer = tgAllocWide(length);
        std::wmemcpy(buffer, data->pchData, size_t(length) + 1);
        TgStringData *copy = tgNewData(buffer, length, length);
        // The old header goes last, so a failed allocation leaves the string as it was.
        release();
        m_pData = copy;
        return;
    }
    // The caller is about to change the wide text, which would leave the cached narrow form out of
    // date.
    freeAnsiString();
}

void TgString::assignCopy(int count, const wchar_t *text)
{
    // A borrowed header is pointed at the new text and nothing is copied. The count is ignored,
    // the length runs to the NUL, and the text must outlive the borrowing.
    if (isBorrowed()) {
        TgStringData *data = m_pData;
        data->narrow.releaseToNone(); // cached from the text borrowed before
        data->pchData = text ? const_cast<wchar_t *>(text) : s_tgBorrowedEmpty;
        data->nDataLength = data->nAllocLength = int(std::wcslen(data->pchData));
        return;
    }
    if (count <= 0 || text == nullptr) {
        release();
        return;
    }
    // Catches an assignment such as s = s.c_str() + 2. The upper bound is included because the
    // terminator at nAllocLength belongs to the buffer too.
    const wchar_t *own = m_pData->pchData;
    if (own != nullptr && text >= own && text <= own + m_pData->nAllocLength) {
        // The text lies in this string's own buffer, which the allocation may free.
        TgString copy(text, count);
        *this = copy;
        return;
    }
    allocBeforeWrite(count);
    freeAnsiString();
    std::wmemcpy(m_pData->pchData, text, size_t(count));
    m_pData->nDataLength = count;
    m_pData->pchData[count] = L'\0';
}

// Meant for a string that is still empty, since allocBuffer drops the old pointer. A null text is
// fine when its count is 0.
void TgString::concatCopy(int count1, const wchar_t *text1, int count2, const wchar_t *text2)
{
    const long long total = (long long)count1 + count2;
    if (total <= 0)
        return;
    if (total > 0x7ffffffe)
        throw kTgNoMemory;
    allocBuffer(int(total));
    if (count1 > 0)
        std::wmemcpy(m_pData->pchData, text1, size_t(count1));
    if (count2 > 0)
        std::wmemcpy(m_pData->pchData + count1, text2, size_t(count2));
}

void TgString::concatInPlace(int count, const wchar_t *text)
{
    if (count <= 0 || text == nullptr)
        return;
    syncUnicode();
    TgStringData *data = m_pData;
    const int length = data->nDataLength;
    const long long total = (long long)length + count;
    const int refs = tgRefs(data);
    // Appends in place when the header is not shared and has room: length 4 plus 5 fits a capacity
    // of 10 but not of 8. The move tolerates overlap, as text may lie in this same buffer.
    if (refs <= 1 && refs != -2 && data != &kEmptyData && data->nAllocLength >= total) {
        freeAnsiString();
        std::wmemmove(data->pchData + length, text, size_t(count));
        data->nDataLength = int(total);
        data->pchData[total] = L'\0';
        return;
    }
    // The new buffer is filled before the old header goes, so text may lie in it.
    wchar_t *buffer = tgAllocWide(total);
    std::wmemcpy(buffer, data->pchData, size_t(length));
    std::wmemcpy(buffer + length, text, size_t(count));
    // The new capacity is exactly the new length, so the next append allocates again unless
    // getBuffer has reserved room.
    TgStringData *grown = tgNewData(buffer, int(total), int(total));
    release();
    m_pData = grown;
}

// Starts dest with count units from index and leaves extra units at the end for the caller to
// fill. Those already count in the length: count 3 with extra 1 gives length 4. The old header of
// dest is not released on this path.
void TgString::allocCopy(TgString &dest, int count, int index, int extra) const
{
    const long long total = (long long)count + extra;
    if (total <= 0) {
        dest.init();
        return;
    }
    const wchar_t *source = c_str();
    wchar_t *buffer = tgAllocWide(total);
    if (count > 0)
        std::wmemcpy(buffer, source + index, size_t(count));
    dest.m_pData = tgNewData(buffer, int(total), int(total));
}

void TgString::release()
{
    TgStringData *data = m_pData;
    // The string moves to the empty header first, so it stays usable while the old one is let go.
    m_pData = &kEmptyData;
    release(data);
}

void TgString::release(TgStringData *data)
{
    if (data == nullptr || data == &kEmptyData)
        return;
    const int refs = tgRefs(data);
    if (refs == -2)
        return;
    // A locked header has one owner and no count to lower, so it is freed at once. Otherwise the
    // release that brings the count to 0 frees it.
    if (refs == -1 || __atomic_sub_fetch(&data->nRefs, 1, __ATOMIC_ACQ_REL) == 0)
        freeData(data);
}

void TgString::freeData(TgStringData *data)
{
    data->narrow.releaseToNone();
    // The buffer came from _pvMalloc and the header from new, so they go back by different ways.
    _pvFree(data->pchData);
    delete data;
}

// Though const, this fills in the header, so strings sharing it gain the wide form as well. The
// narrow form stays.
void TgString::syncUnicode() const
{
    TgStringData *data = m_pData;
    if (data->pchData != nullptr)
        return;
    PvVector<wchar_t> out;
    const TgAnsiString &narrow = data->narrow;
    if (narrow.hasText() && narrow.getLength() > 0)
        TgCharMapper::multiByteToWideChar(narrow.getCodepage(), narrow, narrow.getLength(), out);
    // The converted length includes the terminator: "abc" gives 4, so 3 is kept. Empty text still
    // gets a one-unit buffer, which stops the conversion from being tried again.
    const int length = out.length() > 0 ? out.length() - 1 : 0;
    wchar_t *buffer = tgAllocWide(length);
    if (length > 0)
        std::wmemcpy(buffer, out.asArrayPtr(), size_t(length));
    data->pchData = buffer;
    data->nDataLength = length;
    data->nAllocLength = length;
}

// Needs an unshared buffer of its own with room for length; nothing is checked here.
void TgString::setOwnLength(int length)
{
    m_pData->nDataLength = length;
    m_pData->pchData[length] = L'\0';
}

void TgString::throwNoMemory()
{
    throw kTgNoMemory;
}

// Call this once the wide form exists. On a header with narrow text alone it would throw the text
// away.
void TgString::freeAnsiString()
{
    if (m_pData != &kEmptyData)
        m_pData->narrow.releaseToNone();
}

// Reading

const wchar_t *TgString::c_str() const
{
    syncUnicode();
    return m_pData->pchData;
}

TgString::operator const char *() const
{
    TgStringData *data = m_pData;
    if (data == &kEmptyData)
        return "";
    if (data->narrow.hasText())
        return data->narrow;
    if (data->pchData != nullptr && data->nDataLength > 0) {
        // The result is cached in the header, so the returned pointer holds until a change to the
        // text drops the narrow form.
        data->narrow = TgAnsiString(*this, kDefaultCodePage);
        return data->narrow;
    }
    return "";
}

// Counts wide units and may have to convert first: a narrow \U+00E9 takes 7 bytes but counts as 1.
int TgString::getLength() const
{
    syncUnicode();
    return m_pData->nDataLength;
}

bool TgString::isEmpty() const
{
    // Answers from whichever form exists, without converting.
    const TgStringData *data = m_pData;
    if (data->pchData == nullptr)
        return data->narrow.getLength() == 0;
    return data->nDataLength == 0 && data->narrow.getLength() == 0;
}

int TgString::getLengthA() const
{
    (void)static_cast<const char *>(*this);
    return m_pData->narrow.getLength();
}

void TgString::setAt(int index, wchar_t ch)
{
    // Leaves the shared empty header in place, so the index must lie within the current length.
    copyBeforeWrite();
    m_pData->pchData[index] = ch;
}

int TgString::compare(const wchar_t *text) const
{
    return std::wcscmp(c_str(), text ? text : L"");
}

int TgString::compare(const char *text) const
{
    return std::strcmp(static_cast<const char *>(*this), text ? text : "");
}

int TgString::compareNoCase(const wchar_t *text) const
{
    return Tg_stricmp(c_str(), text ? text : L"");
}

unsigned int TgString::hashCode() const
{
    // The text is fetched before the length because fetching may be what sets it. The hash wraps
    // as unsigned and covers NULs inside the text; "A" gives 5381 * 33 + 65 = 177638.
    const wchar_t *text = c_str();
    const int length = m_pData->nDataLength;
    unsigned int hash = 5381;
    for (int i = 0; i < length; ++i)
        hash = hash * 33 + static_cast<unsigned int>(text[i]);
    return hash;
}

// Assignment

TgString &TgString::operator=(const TgString &other)
{
    if (m_pData == other.m_pData)
        return *this;
    TgStringData *src = other.m_pData;
    const int srcRefs = tgRefs(src);
    // Borrowed text belongs to someone else, so an ordinary string takes a copy; a string that
    // borrows is pointed at the same text.
    if (srcRefs == -2) {
        const wchar_t *text = other.c_str();
        assignCopy(int(std::wcslen(text)), text);
        return *this;
    }
    if (isBorrowed())
        dropBorrowed();
    const int refs = tgRefs(m_pData);
    if ((refs >= 0 || m_pData == &kEmptyData) && srcRefs >= 0) {
        // The source is counted before the old header is released, so it cannot reach 0 in
        // between.
        __atomic_add_fetch(&src->nRefs, 1, __ATOMIC_ACQ_REL);
        release();
        m_pData = src;
        return *this;
    }
    // Reached when either side is locked, and for an empty source, whose length of 0 makes
    // assignCopy just release.
    const wchar_t *text = other.c_str();
    assignCopy(other.m_pData->nDataLength, text);
    return *this;
}

TgString &TgString::operator=(const wchar_t *text)
{
    assignCopy(text ? int(std::wcslen(text)) : 0, text);
    return *this;
}

TgString &TgString::operator=(wchar_t ch)
{
    // A borrowed header would keep the address of ch, which is gone on return and has no
    // terminator after it.
    if (isBorrowed())
        dropBorrowed();
    assignCopy(1, &ch);
    return *this;
}

TgString &TgString::operator=(const char *text)
{
    // The temporary holds narrow text alone and its header is then shared, so conversion still
    // waits until the wide form is wanted.
    TgString temp(text, kDefaultCodePage);
    return *this = temp;
}

TgString &TgString::operator=(const TgAnsiString &text)
{
    TgString temp(text);
    return *this = temp;
}

// Concatenation

TgString &TgString::operator+=(const TgString &text)
{
    const int length = text.getLength();
    concatInPlace(length, text.c_str());
    return *this;
}

TgString &TgString::operator+=(const wchar_t *text)
{
    if (text != nullptr)
        concatInPlace(int(std::wcslen(text)), text);
    return *this;
}

TgString &TgString::operator+=(wchar_t ch)
{
    // A NUL is not appended, so it cannot lengthen the string unseen.
    if (ch != L'\0')
        concatInPlace(1, &ch);
    return *this;
}

TgString &TgString::operator+=(const char *text)
{
    TgString temp(text, kDefaultCodePage);
    return *this += temp;
}

TgString operator+(const TgString &a, const TgString &b)
{
    TgString result;
    const int lengthA = a.getLength();
    const int lengthB = b.getLength();
    result.concatCopy(lengthA, a.c_str(), lengthB, b.c_str());
    return result;
}

TgString operator+(const TgString &a, const wchar_t *b)
{
    TgString result;
    const int lengthA = a.getLength();
    result.concatCopy(lengthA, a.c_str(), b ? int(std::wcslen(b)) : 0, b);
    return result;
}

TgString operator+(const wchar_t *a, const TgString &b)
{
    TgString result;
    const int lengthB = b.getLength();
    result.concatCopy(a ? int(std::wcslen(a)) : 0, a, lengthB, b.c_str());
    return result;
}

TgString operator+(const TgString &a, wchar_t b)
{
    TgString result;
    const int lengthA = a.getLength();
    // Unlike +=, this does not filter a NUL: adding L'\0' makes the result one unit longer.
    result.concatCopy(lengthA, a.c_str(), 1, &b);
    return result;
}

TgString operator+(wchar_t a, const TgString &b)
{
    TgString result;
    const int lengthB = b.getLength();
    result.concatCopy(1, &a, lengthB, b.c_str());
    return result;
}

// Editing

TG_STRING_DEFINE_SHARED_MEMBERS(TgString, wchar_t)

void TgString::empty()
{
    TgStringData *data = m_pData;
    if (data == &kEmptyData)
        return;
    if (data->pchData != nullptr && data->nDataLength == 0 && !data->narrow.hasText())
        return;
    // A borrowed header is pointed at an empty text and a locked one is released, both through
    // assignCopy. A shared one is just let go, and its other holders keep their text.
    if (tgRefs(data) < 0)
        assignCopy(0, L"");
    else
        release();
}

// Direct buffer access

wchar_t *TgString::getBuffer(int minLength)
{
    if (minLength < 0)
        minLength = 0;
    copyBeforeWrite();
    TgStringData *data = m_pData;
    // With nothing stored and no room asked for, the shared empty buffer is returned, and that
    // must not be written to. Otherwise the length stays as it was: getBuffer(20) on 5 units gives
    // room for 20 but still reports 5 until releaseBuffer.
    const bool grow = data == &kEmptyData ? minLength > 0 : data->nAllocLength < minLength;
    if (grow) {
        const int length = data->nDataLength;
        const int capacity = minLength > length ? minLength : length;
        wchar_t *buffer = tgAllocWide(capacity);
        std::wmemcpy(buffer, data->pchData, size_t(length) + 1);
        TgStringData *grown = tgNewData(buffer, length, capacity);
        release();
        m_pData = grown;
    }
    return m_pData->pchData;
}

void TgString::releaseBuffer(int newLength)
{
    copyBeforeWrite();
    TgStringData *data = m_pData;
    if (data == &kEmptyData)
        return;
    // The test for -1 must come before negatives are raised to 0. The cap at the capacity keeps
    // the terminator inside the buffer: 50 on a buffer for 20 becomes 20.
    if (newLength == -1)
        newLength = int(std::wcslen(data->pchData));
    if (newLength < 0)
        newLength = 0;
    if (newLength > data->nAllocLength)
        newLength = data->nAllocLength;
    data->nDataLength = newLength;
    data->pchData[newLength] = L'\0';
}

wchar_t *TgString::getBufferSetLength(int newLength)
{
    wchar_t *buffer = getBuffer(newLength);
    if (m_pData != &kEmptyData) {
        // Units between the old and the new length are not set; the caller has to write them.
        m_pData->nDataLength = newLength < 0 ? 0 : newLength;
        buffer[m_pData->nDataLength] = L'\0';
    }
    return buffer;
}

wchar_t *TgString::lockBuffer()
{
    wchar_t *buffer = getBuffer(0);
    // With -1 in place, later copies take the text instead of sharing a buffer that is being
    // written through the pointer. getBuffer has already unshared it, so no other holder's count
    // is lost.
    if (m_pData != &kEmptyData)
        __atomic_store_n(&m_pData->nRefs, -1, __ATOMIC_RELEASE);
    return buffer;
}

void TgString::unlockBuffer()
{
    // Back to a count of 1, since a locked header has a single owner. Other states are left alone.
    if (m_pData != &kEmptyData && tgRefs(m_pData) == -1)
        __atomic_store_n(&m_pData->nRefs, 1, __ATOMIC_RELEASE);
}

void TgString::freeExtra()
{
    if (m_pData == &kEmptyData || isBorrowed())
        return;
    copyBeforeWrite();
    // Read again, because copyBeforeWrite may have put a new header in place, and that one has no
    // spare room.
    TgStringData *data = m_pData;
    if (data == &kEmptyData || data->nAllocLength == data->nDataLength)
        return;
    const int length = data->nDataLength;
    wchar_t *buffer = tgAllocWide(length);
    std::wmemcpy(buffer, data->pchData, size_t(length) + 1);
    _pvFree(data->pchData);
    data->pchData = buffer;
    data->nAllocLength = length;
}

// Formatting

// The locale is built again only when the global one has changed since the last call (the system
// formats on one thread).
TgCNumericScope::TgCNumericScope()
{
    // Passing 0 asks for the thread's locale without changing it. m_previous then stays 0 and the
    // destructor does nothing.
    if (uselocale(locale_t(0)) != LC_GLOBAL_LOCALE)
        return; // a thread locale of its own is left as the caller set it
    const char *global = std::setlocale(LC_ALL, nullptr);
    // Copied because a later setlocale call may overwrite the text it returned.
    const std::string name = global ? global : "";
    static std::string s_name;
    static locale_t s_locale = locale_t(0);
    if (s_locale == locale_t(0) || name != s_name) {
        if (s_locale != locale_t(0))
            freelocale(s_locale);
        s_locale = locale_t(0);
        locale_t base = duplocale(LC_GLOBAL_LOCALE);
        if (base != locale_t(0)) {
            // On success newlocale takes over base, so base is freed here only when the call
            // fails. The mask replaces the number rules alone.
            s_locale = newlocale(LC_NUMERIC_MASK, "C", base);
            if (s_locale == locale_t(0))
                freelocale(base);
        }
        s_name = name;
    }
    if (s_locale != locale_t(0))
        m_previous = uselocale(s_locale);
}

TgCNumericScope::~TgCNumericScope()
{
    // Zero means the constructor switched nothing, as for a scope nested in another; the outer one
    // restores the locale.
    if (m_previous != locale_t(0))
        uselocale(m_previous);
}

TgString &TgString::formatV(const wchar_t *format, va_list args)
{
    if (format == nullptr) {
        empty();
        return *this;
    }
    // The output goes into a string of its own, since an argument may be this string's text.
    TgString output;
    // The value formatInto returns becomes the length, under the limits releaseBuffer sets.
    output.releaseBuffer(TgStringOps::formatInto(output, format, args));
    *this = output;
    return *this;
}

// Borrowed text

TgConstString::TgConstString(const wchar_t *text)
    : m_constData{-2, 0, 0, s_tgBorrowedEmpty, TgAnsiString(nullptr)}
{
    borrow(text);
}

TgConstString::TgConstString(const TgConstString &other)
    : TgString(), m_constData{-2, 0, 0, s_tgBorrowedEmpty, TgAnsiString(nullptr)}
{
    // The other object's header dies with it, so the text is borrowed anew in this object's own
    // header instead of sharing that one.
    if (other.isBorrowed())
        borrow(other.m_pData->pchData);
    else
        TgString::operator=(other);
}

TgConstString::~TgConstString()
{
    // The base destructor runs after m_constData is destroyed and would read its count, so the
    // pointer must leave it first.
    if (m_pData == &m_constData)
        m_pData = &kEmptyData;
}

void TgConstString::borrow(const wchar_t *text)
{
    // An owned or shared header is let go before the pointer moves to the built-in one.
    if (m_pData != &m_constData)
        release();
    __atomic_store_n(&m_constData.nRefs, -2, __ATOMIC_RELEASE);
    m_constData.narrow.releaseToNone();
    // The cast only suits the field's type: writers see the -2 and copy the text before they
    // change it. The text itself must outlive the borrowing.
    m_constData.pchData = text ? const_cast<wchar_t *>(text) : s_tgBorrowedEmpty;
    m_constData.nDataLength = m_constData.nAllocLength = int(std::wcslen(m_constData.pchData));
    m_pData = &m_constData;
}

TgConstString &TgConstString::operator=(const TgConstString &other)
{
    if (this != &other) {
        if (other.isBorrowed())
            borrow(other.m_pData->pchData);
        else
            TgString::operator=(other);
    }
    return *this;
}

TgConstString &TgConstString::operator=(const TgString &other)
{
    // A TgConstString can arrive here as its base, so the state is read from the header, not from
    // the type.
    if (other.getData()->nRefs == -2)
        borrow(other.getData()->pchData);
    else
        TgString::operator=(other);
    return *this;
}

TgConstString &TgConstString::operator=(const wchar_t *text)
{
    borrow(text);
    return *this;
}

TgConstString &TgConstString::operator=(wchar_t ch)
{
    // The base assignment drops the borrowed header first, so the result owns its text.
    TgString::operator=(ch);
    return *this;
}

TgConstString &TgConstString::operator=(const TgAnsiString &text)
{
    TgString::operator=(text);
    return *this;
}

TgConstString &TgConstString::operator=(const char *text)
{
    TgString::operator=(text);
    return *this;
}

TgConstString::operator const wchar_t *() const
{
    const TgStringData *data = m_pData;
    // Borrowed null text does not come back as null: borrow() put an empty buffer in its place.
    // Narrow text is converted by c_str.
    if (data->pchData == nullptr && !data->narrow.hasText())
        return nullptr;
    return c_str();
}
