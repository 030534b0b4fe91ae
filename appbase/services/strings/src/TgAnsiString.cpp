/*
 * Keeps byte texts in reference-counted blocks: a header with count, length, capacity and code
 * page, directly followed by the bytes, to which m_pchData points. Copying a string shares its
 * block, and members that write first call copyBeforeWrite or allocBeforeWrite to obtain one of
 * their own. Empty strings normally point to the static kEmptyData, which must be neither written
 * nor freed, while a null m_pchData stands for a missing text. A count of -1 marks a locked block,
 * whose bytes are copied instead of shared. ArrayData applies the same layout of header before
 * elements to arrays.
 */
#include "TgAnsiString.h"

#include "PvHeap.h"

#include <cstring>

#include "TgCharMapper.h"
#include "TgString.h"
#include "TgStringOps.h"

namespace {

// Thrown as a const wchar_t *, so a handler must catch that type. The text is static and needs no
// freeing.
const wchar_t kTgAnsiNoMemory[] = L"TgString: Insufficient memory.";

int tgAnsiRefs(const TgStringDataA *data)
{
    // The acquire order pairs with the releasing decrement in release, so a thread that finds
    // itself the sole owner also sees what former owners wrote.
    return __atomic_load_n(&data->nRefs, __ATOMIC_ACQUIRE);
}

// A block of capacity bytes holding length of them (not yet written), NULs at both ends.
char *tgAnsiNewBlock(int length, int capacity, TgCodePageId codepage)
{
    // length must lie between 0 and capacity, or the first terminator would fall outside the
    // block. The extra byte allocated below holds the terminator of a full block.
    if (capacity < 0 || capacity > TgStringOps::kMaxLength)
        throw kTgAnsiNoMemory;
    void *block = _pvMalloc(sizeof(TgStringDataA) + size_t(capacity) + 1);
    if (block == nullptr)
        throw kTgAnsiNoMemory;
    TgStringDataA *data = static_cast<TgStringDataA *>(block);
    // The one reference belongs to the caller, who stores the returned pointer without counting
    // again.
    data->nRefs = 1;
    data->nDataLength = length;
    data->nAllocLength = capacity;
    data->codepage = codepage;
    data->data()[length] = '\0';
    data->data()[capacity] = '\0';
    return data->data();
}

// The result gets allocBuffer's default code page, not that of an operand.
TgAnsiString tgAnsiJoin(const char *a, int countA, const char *b, int countB)
{
    TgAnsiString result;
    result.concatCopy(countA, a, countB, b);
    return result;
}

} // namespace

// The count of -1 makes assignment treat this block like a locked one, so no thread ever counts
// references in it.
TgStringDataAEmpty TgAnsiString::kEmptyData = {{-1, 0, 0, 0}, {0}};

// Construction

TgAnsiString::TgAnsiString() : m_pchData(kEmptyData.text) {}

TgAnsiString::TgAnsiString(const char *text, TgCodePageId codepage) : m_pchData(kEmptyData.text)
{
    if (text == nullptr || *text == '\0')
        return;
    const size_t length = std::strlen(text);
    if (length > size_t(TgStringOps::kMaxLength))
        throw kTgAnsiNoMemory;
    allocBuffer(int(length), codepage);
    std::memcpy(m_pchData, text, length);
}

TgAnsiString::TgAnsiString(const char *bytes, int count, TgCodePageId codepage)
    : m_pchData(kEmptyData.text)
{
    if (bytes == nullptr || count <= 0)
        return;
    allocBuffer(count, codepage);
    std::memcpy(m_pchData, bytes, size_t(count));
}

TgAnsiString::TgAnsiString(char ch, int repeat) : m_pchData(kEmptyData.text)
{
    if (repeat < 1)
        return;
    allocBuffer(repeat);
    std::memset(m_pchData, ch, size_t(repeat));
}

TgAnsiString::TgAnsiString(const TgString &text, TgCodePageId codepage) : m_pchData(kEmptyData.text)
{
    const TgAnsiString &narrow = text.getData()->narrow;
    if (narrow.hasText()) {
        // The narrow form kept with the wide text is shared if its code page is the one wanted or
        // if either is 0. With ids 5 and 7 neither holds, and the wide text is converted instead.
        const TgCodePageId own = narrow.getCodepage();
        if (own == codepage || own == 0 || codepage == 0) {
            *this = narrow;
            return;
        }
    }
    const int length = text.getLength();
    if (length == 0)
        return;
    PvVector<char> out;
    TgCharMapper::wideCharToMultiByte(codepage, text.c_str(), length, out);
    // The mapper's output includes a terminator, which the length must not count.
    const int bytes = out.length() > 0 ? out.length() - 1 : 0;
    if (bytes == 0)
        return;
    allocBuffer(bytes, 0);
    std::memcpy(m_pchData, out.asArrayPtr(), size_t(bytes));
}

TgAnsiString::TgAnsiString(const TgAnsiString &other) : m_pchData(kEmptyData.text)
{
    *this = other;
}

TgAnsiString::~TgAnsiString()
{
    releaseData(m_pchData);
}

// Assignment

TgAnsiString &TgAnsiString::operator=(const TgAnsiString &other)
{
    // Covers self-assignment, two strings that share a block and two missing texts.
    if (m_pchData == other.m_pchData)
        return *this;
    if (other.m_pchData == nullptr) {
        releaseToNone();
        return *this;
    }
    TgStringDataA *src = other.getData();
    // A locked block must stay where it is while its buffer is in use, so this string then takes
    // the bytes into it, if they fit, rather than switching to the other block.
    const bool ownLocked = m_pchData != nullptr && !isEmptyHeader() && tgAnsiRefs(getData()) < 0;
    if (tgAnsiRefs(src) >= 0 && !ownLocked) {
        __atomic_add_fetch(&src->nRefs, 1, __ATOMIC_ACQ_REL);
        releaseData(m_pchData);
        m_pchData = other.m_pchData;
        return *this;
    }
    // A locked block or the empty header is not shared: copy its bytes up to the first NUL.
    if (m_pchData == nullptr)
        m_pchData = kEmptyData.text;
    assignCopy(int(std::strlen(other.m_pchData)), other.m_pchData);
    return *this;
}

TgAnsiString &TgAnsiString::operator=(const char *text)
{
    assignCopy(text ? int(std::strlen(text)) : 0, text);
    return *this;
}

TgAnsiString &TgAnsiString::operator=(char ch)
{
    assignCopy(1, &ch);
    return *this;
}

TgAnsiString &TgAnsiString::operator=(const TgString &text)
{
    const TgAnsiString &narrow = text.getData()->narrow;
    if (narrow.hasText())
        return *this = narrow;
    return *this = TgAnsiString(text, TgString::kDefaultCodePage);
}

// Code page and the missing text

void TgAnsiString::setCodepage(TgCodePageId codepage)
{
    // kEmptyData serves all empty strings and cannot carry a code page for one of them, so this
    // string gets a block of its own. A missing text becomes an empty one here.
    if (m_pchData == nullptr || isEmptyHeader()) {
        char *old = m_pchData;
        // The private empty block: length 0, room for one byte, two NULs.
        m_pchData = tgAnsiNewBlock(0, 1, codepage);
        releaseData(old);
        return;
    }
    // The code page belongs to the bytes of this string alone, not to those sharing its block.
    copyBeforeWrite();
    getData()->codepage = codepage;
}

// Leaves null, the missing text, whereas release leaves the empty text.
void TgAnsiString::releaseToNone()
{
    releaseData(m_pchData);
    m_pchData = nullptr;
}

// Concatenation

TgAnsiString &TgAnsiString::operator+=(const char *text)
{
    if (text != nullptr)
        concatInPlace(int(std::strlen(text)), text);
    return *this;
}

TgAnsiString &TgAnsiString::operator+=(const TgAnsiString &text)
{
    concatInPlace(text.getLength(), text.m_pchData);
    return *this;
}

TgAnsiString &TgAnsiString::operator+=(char ch)
{
    // Unlike a text, one byte that does not fit grows the block with its code page.
    if (ch != '\0')
        insert(getLength(), ch);
    return *this;
}

TgAnsiString operator+(const TgAnsiString &a, const TgAnsiString &b)
{
    return tgAnsiJoin(a.m_pchData, a.getLength(), b.m_pchData, b.getLength());
}

TgAnsiString operator+(const TgAnsiString &a, const char *b)
{
    return tgAnsiJoin(a.m_pchData, a.getLength(), b, b ? int(std::strlen(b)) : 0);
}

TgAnsiString operator+(const char *a, const TgAnsiString &b)
{
    return tgAnsiJoin(a, a ? int(std::strlen(a)) : 0, b.m_pchData, b.getLength());
}

TgAnsiString operator+(const TgAnsiString &a, char b)
{
    return tgAnsiJoin(a.m_pchData, a.getLength(), &b, 1);
}

TgAnsiString operator+(char a, const TgAnsiString &b)
{
    return tgAnsiJoin(&a, 1, b.m_pchData, b.getLength());
}

// Editing

void TgAnsiString::setAt(int index, char ch)
{
    // index is not checked: the caller keeps it below the length, and an empty string has no byte
    // of its own to set.
    copyBeforeWrite();
    m_pchData[index] = ch;
}

TG_STRING_DEFINE_SHARED_MEMBERS(TgAnsiString, char)

void TgAnsiString::empty()
{
    // With length 0 nothing is released, so an empty block keeps its code page and capacity.
    if (getLength() != 0)
        release();
}

// Direct buffer access

char *TgAnsiString::getBuffer(int minLength)
{
    // Gives room for minLength bytes and a terminator but leaves the length alone, so
    // releaseBuffer must follow once the bytes are written. For "abc" in a block of 3,
    // getBuffer(10) moves to a block of 10 whose length is still 3. An empty string asked for 0
    // bytes gets the static block, which must not be written.
    if (minLength < 0)
        minLength = 0;
    copyBeforeWrite();
    const int length = getLength();
    if (isEmptyHeader() ? minLength > 0 : getData()->nAllocLength < minLength)
        reallocKeepingCodepage(length, minLength > length ? minLength : length);
    return m_pchData;
}

int TgAnsiString::releaseBuffer(int newLength)
{
    copyBeforeWrite();
    if (isEmptyHeader())
        return 0;
    // -1 measures the text up to its first NUL; other values are clamped to the range from 0 to
    // the capacity. In a block of 10, 12 becomes 10 and -2 becomes 0.
    if (newLength == -1)
        newLength = int(std::strlen(m_pchData));
    if (newLength < 0)
        newLength = 0;
    if (newLength > getData()->nAllocLength)
        newLength = getData()->nAllocLength;
    setOwnLength(newLength);
    return newLength;
}

char *TgAnsiString::getBufferSetLength(int newLength)
{
    char *buffer = getBuffer(newLength);
    // getBuffer has made the capacity at least newLength, so the terminator fits. The static block
    // is left only when no bytes were asked for.
    if (!isEmptyHeader())
        setOwnLength(newLength < 0 ? 0 : newLength);
    return buffer;
}

char *TgAnsiString::lockBuffer()
{
    // getBuffer makes this string the sole owner first; otherwise overwriting the count with -1
    // would lose the other owners' references.
    char *buffer = getBuffer(0);
    if (!isEmptyHeader())
        __atomic_store_n(&getData()->nRefs, -1, __ATOMIC_RELEASE);
    return buffer;
}

void TgAnsiString::unlockBuffer()
{
    // Back to 1, because a locked block cannot have gained sharers. The static block also reads -1
    // and has to be excluded by name.
    if (m_pchData != nullptr && !isEmptyHeader() && tgAnsiRefs(getData()) == -1)
        __atomic_store_n(&getData()->nRefs, 1, __ATOMIC_RELEASE);
}

void TgAnsiString::freeExtra()
{
    if (m_pchData == nullptr || isEmptyHeader())
        return;
    const TgStringDataA *data = getData();
    // The second case is the private empty block that carries a code page: reallocating it would
    // only produce the same block again.
    const bool exact =
            data->nAllocLength == data->nDataLength
            || (data->nDataLength == 0 && data->nAllocLength == 1 && data->codepage != 0);
    // A shared block is copied even when it fits exactly, so this string ends up with a block of
    // its own.
    if (exact && tgAnsiRefs(data) <= 1)
        return;
    reallocKeepingCodepage(data->nDataLength, data->nDataLength);
}

// Formatting

TgAnsiString &TgAnsiString::formatV(const char *format, va_list args)
{
    if (format == nullptr) {
        empty();
        return *this;
    }
    // The output goes into a string of its own, since an argument may be this string's text.
    TgAnsiString output;
    const int length = TgStringOps::formatInto(output, format, args);
    char *buffer = getBuffer(length);
    // An empty output may leave the static block, whose length and terminator must not be written.
    if (isEmptyHeader())
        return *this;
    std::memcpy(buffer, output.readText(), size_t(length));
    setOwnLength(length);
    return *this;
}

// Internal protocol

void TgAnsiString::allocBuffer(int length, TgCodePageId codepage)
{
    // Overwrites m_pchData without releasing it, so the caller must have let go of any earlier
    // block. Length 0 takes the static block and drops the code page.
    m_pchData = length == 0 ? kEmptyData.text : tgAnsiNewBlock(length, length, codepage);
}

void TgAnsiString::allocBeforeWrite(int length)
{
    if (m_pchData == nullptr)
        m_pchData = kEmptyData.text;
    // The old contents are not kept. A sole or locked block that is large enough is reused with
    // its spare room: 5 bytes going into a block of 16 cause no allocation.
    const bool fits = !isEmptyHeader() && getData()->nAllocLength >= length;
    if (fits && tgAnsiRefs(getData()) <= 1)
        return;
    release();
    allocBuffer(length);
}

void TgAnsiString::copyBeforeWrite()
{
    // Afterwards m_pchData is not null and its block is unshared, or else it is the static one.
    // Callers that write must still test isEmptyHeader. A locked block, at -1, passes as unshared
    // and is not moved.
    if (m_pchData == nullptr)
        m_pchData = kEmptyData.text;
    if (isEmptyHeader() || tgAnsiRefs(getData()) <= 1)
        return;
    const int length = getData()->nDataLength;
    reallocKeepingCodepage(length, length);
}

void TgAnsiString::assignCopy(int count, const char *text)
{
    if (count <= 0 || text == nullptr) {
        release();
        return;
    }
    // The copy lies in another block, so the repeated call does not enter this branch again.
    if (m_pchData != nullptr && text >= m_pchData && text <= m_pchData + getAllocLength()) {
        // The text lies in this string's own block, which the allocation may free.
        const TgAnsiString copy(text, count, 0);
        return assignCopy(count, copy.m_pchData);
    }
    allocBeforeWrite(count);
    std::memcpy(m_pchData, text, size_t(count));
    setOwnLength(count);
}

// Meant for a string that holds no block yet, since allocBuffer does not release one. If both
// counts are 0 or less, the string stays as it was.
void TgAnsiString::concatCopy(int count1, const char *text1, int count2, const char *text2)
{
    // Added in 64 bits, since the sum of two int lengths may overflow before it can be checked
    // against the limit.
    const long long total = (long long)(count1 > 0 ? count1 : 0) + (count2 > 0 ? count2 : 0);
    if (total <= 0)
        return;
    if (total > TgStringOps::kMaxLength)
        throw kTgAnsiNoMemory;
    allocBuffer(int(total));
    if (count1 > 0)
        std::memcpy(m_pchData, text1, size_t(count1));
    if (count2 > 0)
        std::memcpy(m_pchData + (count1 > 0 ? count1 : 0), text2, size_t(count2));
}

void TgAnsiString::concatInPlace(int count, const char *text)
{
    if (count <= 0 || text == nullptr)
        return;
    if (m_pchData == nullptr)
        m_pchData = kEmptyData.text;
    const int length = getLength();
    const long long total = (long long)length + count;
    if (!isEmptyHeader() && tgAnsiRefs(getData()) <= 1 && getData()->nAllocLength >= total) {
        // memmove, because text may be part of this string, and the source may then reach the
        // terminator being overwritten. Appending "de" to "abc" in a block of 8 writes at offset 3
        // and sets the length to 5.
        std::memmove(m_pchData + length, text, size_t(count));
        setOwnLength(int(total));
        return;
    }
    // The new block is filled before the old one goes, so text may lie in it.
    TgAnsiString grown;
    // The new block has exactly the needed size, so a further append allocates again unless room
    // was reserved with getBuffer.
    grown.concatCopy(length, m_pchData, count, text);
    *this = grown;
}

void TgAnsiString::allocCopy(TgAnsiString &dest, int count, int index, int extra) const
{
    // dest must be another string, as it is released before the source is read. It gets count
    // bytes from index on and a length of count + extra, and the caller must fill the extra bytes:
    // 3 and 2 give length 5 with the last two unwritten.
    dest.release();
    const long long total = (long long)count + extra;
    if (total <= 0)
        return;
    if (total > TgStringOps::kMaxLength)
        throw kTgAnsiNoMemory;
    dest.m_pchData = tgAnsiNewBlock(int(total), int(total), getCodepage());
    if (count > 0)
        std::memcpy(dest.m_pchData, readText() + index, size_t(count));
}

void TgAnsiString::release()
{
    char *old = m_pchData;
    // The member is switched first, so the string is already a valid empty text when its old block
    // goes.
    m_pchData = kEmptyData.text;
    releaseData(old);
}

void TgAnsiString::release(TgStringDataA *data)
{
    if (data == nullptr || data == &kEmptyData.header)
        return;
    // A locked block has a single owner and is freed at once, as counting down from -1 would never
    // reach 0. Otherwise the last owner frees: 2 to 1 keeps the block, 1 to 0 frees it.
    if (tgAnsiRefs(data) == -1 || __atomic_sub_fetch(&data->nRefs, 1, __ATOMIC_ACQ_REL) == 0)
        freeData(data);
}

void TgAnsiString::freeData(TgStringDataA *data)
{
    // Must match the _pvMalloc in tgAnsiNewBlock.
    _pvFree(data);
}

void TgAnsiString::setOwnLength(int length)
{
    // Callers make sure that the block is unshared, is not the static one and holds at least
    // length bytes.
    getData()->nDataLength = length;
    m_pchData[length] = '\0';
}

void TgAnsiString::reallocKeepingCodepage(int length, int capacity)
{
    // length must exceed neither the old text nor capacity. The old block is released last,
    // because the bytes are copied from it.
    const TgCodePageId codepage = getCodepage();
    char *old = m_pchData;
    if (capacity == 0 && codepage == 0) {
        m_pchData = kEmptyData.text;
    } else {
        // An empty result that carries a code page is the private empty block.
        m_pchData = tgAnsiNewBlock(length, capacity == 0 ? 1 : capacity, codepage);
        if (length > 0)
            std::memcpy(m_pchData, old, size_t(length));
    }
    releaseData(old);
}

void TgAnsiString::releaseData(char *text)
{
    if (text == nullptr || text == kEmptyData.text)
        return;
    // The header sits immediately before the text, so one header size back from the text leads to
    // it.
    release(reinterpret_cast<TgStringDataA *>(text) - 1);
}

void TgAnsiString::throwNoMemory()
{
    throw kTgAnsiNoMemory;
}

// The array header

ArrayData ArrayData::EmptyArrayData;

ArrayData *ArrayData::dataPtr(void *elements)
{
    // Null elements have no header and give null.
    return elements ? static_cast<ArrayData *>(elements) - 1 : nullptr;
}

int ArrayData::addRef()
{
    return __atomic_add_fetch(&nRefs, 1, __ATOMIC_ACQ_REL);
}

int ArrayData::release()
{
    // Only counts and returns what is left; freeing at 0 is up to the caller.
    return __atomic_sub_fetch(&nRefs, 1, __ATOMIC_ACQ_REL);
}

ArrayData *ArrayData::emptyArrayData()
{
    return &EmptyArrayData;
}
