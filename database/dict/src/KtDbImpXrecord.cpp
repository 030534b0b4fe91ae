// Xrecord data: the packed item forms, their conversion to and from resbufs, and filing.

#include "KtDbImpXrecord.h"

#include "KtDbAuditInfo.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDwgFiler.h"
#include "KtDbDwgFilerUtil.h"
#include "KtDbDxfCode.h"
#include "KtDbDxfFiler.h"
#include "KtDbFilerController.h"
#include "KtDbFunctions.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbStub.h"
#include "KtDbSystemInternals.h"
#include "KtDbXrecord.h"
#include "KtRxModuleGlobal.h"
#include "PvCodePage.h"
#include "PvCrtShims.h"
#include "PvFileText.h"
#include "TavoErrorStatusText.h"
#include "TavoResBuf.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <memory>
#include <string>

namespace {

// An item is a 2-byte group code followed directly by its value, and items follow each other
// without padding. Values can thus start at odd offsets and have to be read bytewise or with
// memcpy.
constexpr unsigned kXrecRestypeSize = 2;
// Texts carry a 16-bit length; the narrow length counts the NUL.
constexpr unsigned kXrecMaxNarrowBytes = 32767;
// This limit belongs to the wide form, which counts 16-bit units and stores no terminating NUL.
constexpr unsigned kXrecMaxUnits = 32767;
// The length of a binary chunk is stored in one byte, so this is the most one item can hold.
constexpr unsigned kXrecMaxChunk = 255;
// Reference codes from here on are not resolved to a value by getCurResbuf.
constexpr int kXrecFirstResultCode = 5000;

bool xrecIsText(int type)
{
    return type == KtDbDxfCode::kSymbolName || type == KtDbDxfCode::kText
           || type == KtDbDxfCode::kLayerName || type == KtDbDxfCode::kHandleText;
}

bool xrecIsReference(int type)
{
    // The range test depends on the reference kinds standing next to each other in the
    // enumeration.
    return type >= KtDbDxfCode::kObjectHandle && type <= KtDbDxfCode::kHardOwner;
}

// The width of the values whose size does not depend on the bytes stored.
unsigned xrecFixedWidth(int type)
{
    switch (type) {
    case KtDbDxfCode::kBool:
    case KtDbDxfCode::kInt8:
        return 1;
    case KtDbDxfCode::kInt16:
        return 2;
    case KtDbDxfCode::kInt32:
        return 4;
    case KtDbDxfCode::kPoint:
        return 24;
    case KtDbDxfCode::kReal:
    case KtDbDxfCode::kAngle:
    case KtDbDxfCode::kInt64:
        return 8;
    default:
        // A width of 0 tells dataSize nothing about texts and chunks, whose size is stored with
        // them, so it handles those before it asks here.
        return xrecIsReference(type) ? 8 : 0;
    }
}

unsigned xrecLoad16(const unsigned char *p)
{
    // The low byte comes first whatever the machine's own order is: bytes 2C 01 give 300.
    return unsigned(p[0]) | unsigned(p[1]) << 8;
}

void xrecStore16(unsigned char *p, unsigned value)
{
    p[0] = static_cast<unsigned char>(value & 0xFF);
    p[1] = static_cast<unsigned char>(value >> 8 & 0xFF);
}

// Zero, subnormal, infinite and NaN values read as 0.0.
double xrecValidDouble(const unsigned char *p)
{
    // The bytes are copied because p need not be aligned for a 64-bit read.
    std::uint64_t bits = 0;
    std::memcpy(&bits, p, sizeof bits);
    // Bits 52 to 62 are the exponent. Value 0 covers zero and subnormals, 7FF covers infinities
    // and NaN; 1.0 has 3FF and passes.
    const unsigned exponent = unsigned(bits >> 52) & 0x7FF;
    if (exponent == 0 || exponent == 0x7FF)
        return 0.0;
    double value = 0.0;
    std::memcpy(&value, p, sizeof value);
    return value;
}

// Codes whose resbufs hold text carry object handles as their hexadecimal text; the others
// carry entity names.
bool xrecHandleAsText(int code)
{
    return GetResvalTypeFromDxftype(code) == RB_STRING;
}

unsigned char xrecSystemCodePage()
{
    // Without host services the code page byte is 0.
    return s_pServices ? static_cast<unsigned char>(s_pServices->systemCodePage()) : 0;
}

KtDb::KtDbDwgVersion xrecDwgVersion(const KtDbDwgFiler *filer)
{
    // The variables start with the current version because the status of the call is ignored.
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(version, release);
    return version;
}

KtDb::KtDbDwgVersion xrecDxfVersion(const KtDbDxfFiler *filer)
{
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(version, release);
    return version;
}

// The pre-2007 string form belongs to the versions up to 2004.
bool xrecNarrowVersion(KtDb::KtDbDwgVersion version)
{
    return version <= KtDb::kDwgAC1018;
}

constexpr int kXrecMergeStyleFrom = 22; // AC1500

KtDbObjectId xrecIdOfHandle(KtDbDatabase *db, const KtDbHandle &handle)
{
    KtDbObjectId id;
    // The lookup is asked not to create an entry for an unknown handle. After a failure the id is
    // reset, so callers can rely on null for a handle that does not resolve.
    if (db && handle.value() != 0 && db->getKtDbObjectId(id, false, handle) != Tavo::eOk)
        id = KtDbObjectId();
    return id;
}

} // namespace

// ---- item iterators -------------------------------------------------------------------------

KtDbImpXrecordIterator::KtDbImpXrecordIterator() = default;

KtDbImpXrecordIterator::~KtDbImpXrecordIterator() = default;

// Gives the number of bytes from offset to the end, and 0 for a missing buffer or an offset past
// the end. With 10 bytes, offset 8 gives 2 and offset 12 gives 0. The comparison comes first
// because the unsigned subtraction would wrap.
unsigned int KtDbImpXrecordIterator::bytesFrom(unsigned int offset) const
{
    const unsigned length = m_pBuffer ? unsigned(m_pBuffer->length()) : 0;
    return offset < length ? length - offset : 0;
}

int KtDbImpXrecordIterator::curRestype() const
{
    // Zero is also a possible stored code, so a cut-off item has to be detected with checkItem and
    // not by this result.
    if (bytesFrom(m_position) < kXrecRestypeSize)
        return 0;
    // Stored in 16 bits; the negative codes (-1, -2, -4) come back with their sign.
    return static_cast<std::int16_t>(xrecLoad16(m_pBuffer->asArrayPtr() + m_position));
}

KtDbHandle KtDbImpXrecordIterator::getHandle() const
{
    const unsigned at = m_position + kXrecRestypeSize;
    if (bytesFrom(at) < 8)
        return KtDbHandle();
    std::uint64_t value = 0;
    // The highest byte is taken first, so the lowest stored byte ends up in the low bits: 2A
    // followed by seven zero bytes is handle 2A.
    for (int i = 7; i >= 0; --i)
        value = value << 8 | m_pBuffer->asArrayPtr()[at + unsigned(i)];
    return KtDbHandle(value);
}

// Writes the item at the current position but does not move past it. Callers that append more
// items call skipToEnd afterwards.
void KtDbImpXrecordIterator::setHandle(int code, const KtDbHandle &handle)
{
    unsigned char *p = beforeWriteItem(8);
    // The room must exist before the code is written, because for a new item the position lies at
    // the old end of the buffer. Setting the code does not resize the buffer, so p stays valid.
    setRestype(code);
    std::uint64_t value = handle.value();
    for (int i = 0; i < 8; ++i, value >>= 8)
        p[i] = static_cast<unsigned char>(value & 0xFF);
}

unsigned KtDbImpXrecordIterator::restypeSize() const
{
    return kXrecRestypeSize;
}

// Makes room for a value of the given size at the current item and returns where it goes. At the
// end it appends; elsewhere it resizes the item in place and shifts those behind it. The pointer
// holds until the buffer is resized again, and the caller still has to set the code.
unsigned char *KtDbImpXrecordIterator::beforeWriteItem(unsigned int size)
{
    const unsigned length = unsigned(m_pBuffer->length());
    if (m_position >= length) {
        // A position beyond the end is pulled back, so that no gap opens before the new item.
        m_position = length;
        m_pBuffer->setLogicalLength(int(length + kXrecRestypeSize + size));
        std::memset(m_pBuffer->asArrayPtr() + length, 0xCD, kXrecRestypeSize + size);
    } else {
        // A damaged current item is replaced as far as its bytes reach.
        const unsigned old = std::min(dataSize(), bytesFrom(m_position + kXrecRestypeSize));
        // This is the first byte behind the old value, where the following items begin. If a
        // 4-byte value at position 0 becomes 8 bytes wide in a 20-byte buffer, bytes 6 to 19 move
        // to 10 to 23.
        const unsigned at = m_position + kXrecRestypeSize + old;
        if (size > old) {
            const unsigned grow = size - old;
            // When growing, the buffer is extended before the move; when shrinking, the move comes
            // first, since cutting the buffer earlier would lose the last items.
            m_pBuffer->setLogicalLength(int(length + grow));
            unsigned char *data = m_pBuffer->asArrayPtr();
            // The ranges can overlap, which memmove allows and memcpy does not.
            std::memmove(data + at + grow, data + at, length - at);
            std::memset(data + at, 0xCD, grow);
        } else if (size < old) {
            const unsigned shrink = old - size;
            unsigned char *data = m_pBuffer->asArrayPtr();
            std::memmove(data + at - shrink, data + at, length - at);
            m_pBuffer->setLogicalLength(int(length - shrink));
        }
    }
    // The cached size is set by hand because the code and any stored length are not written yet,
    // so dataSize could not work it out. addItem uses it to step past the item.
    m_valueSize = size;
    return m_pBuffer->asArrayPtr() + m_position + kXrecRestypeSize;
}

void KtDbImpXrecordIterator::setRestype(int code)
{
    // The low 16 bits are kept: -1 is stored as FF FF, and curRestype restores the sign.
    xrecStore16(m_pBuffer->asArrayPtr() + m_position, unsigned(code) & 0xFFFF);
    // The cached type belonged to the former code.
    m_valueType = 0;
}

unsigned KtDbImpXrecordIterator::textSize() const
{
    const unsigned at = m_position + kXrecRestypeSize;
    if (bytesFrom(at) < 2)
        return bytesFrom(at) + 1; // past the data: checkItem reports it
    // The 3 bytes are the 16-bit length and the code page. "HELLO" has a stored length of 6 with
    // its NUL, so the value takes 9 bytes.
    return xrecLoad16(m_pBuffer->asArrayPtr() + at) + 3;
}

// Gives the size of the value without its code, as the stored data claims it; whether that many
// bytes exist is for checkItem to decide. The result is cached, so it must be cleared when the
// position moves.
unsigned int KtDbImpXrecordIterator::dataSize() const
{
    // Zero means not known yet. A code of unknown type has width 0 and is therefore worked out
    // again at each call.
    if (m_valueSize != 0)
        return m_valueSize;
    const int type = KtDbDxfCode::_getType(curRestype());
    unsigned size = 0;
    if (xrecIsText(type)) {
        size = textSize();
    } else if (type == KtDbDxfCode::kBinaryChunk) {
        const unsigned at = m_position + kXrecRestypeSize;
        // One byte holds the count, so a chunk of 10 bytes takes 11. If even that byte is missing,
        // size 1 exceeds what is left and checkItem refuses the item.
        size = bytesFrom(at) < 1 ? 1 : m_pBuffer->asArrayPtr()[at] + 1u;
    } else {
        size = xrecFixedWidth(type);
    }
    m_valueSize = size;
    return size;
}

KtString KtDbImpXrecordIterator::getString() const
{
    const unsigned at = m_position + kXrecRestypeSize;
    if (bytesFrom(at) < 3)
        return KtString();
    const unsigned char *p = m_pBuffer->asArrayPtr() + at;
    // The stored length is cut to the bytes that exist, so a damaged length cannot lead past the
    // buffer.
    const unsigned length = std::min(xrecLoad16(p), bytesFrom(at + 3));
    // The cache gets the uncut size, so checkItem still sees that the item is too long.
    m_valueSize = xrecLoad16(p) + 3;
    // The code-page byte is not consulted; the text ends at its NUL or its length.
    const char *text = reinterpret_cast<const char *>(p + 3);
    // The stored length includes the NUL, and strnlen stops there; a text without one ends at the
    // length.
    const std::string narrow(text, strnlen(text, length));
    return KtString(narrow.c_str());
}

void KtDbImpXrecordIterator::setString(int code, const KtString &text)
{
    // The narrow form that getString reads back as the same text: a backslash that would read
    // as the start of a \U+XXXX escape is kept as the escape of a backslash.
    PvVector<char> bytes;
    PvFileText::toCodePage(PvCodePageMapper::ansiCpToTavoCp(static_cast<int>(GetACP())),
                           text.kwszPtr(), bytes);
    const char *narrow = bytes.isEmpty() ? nullptr : bytes.asArrayPtr();
    // The terminating NUL is counted. If the conversion gives nothing, the length is 0 and no NUL
    // is stored either.
    unsigned length = narrow ? unsigned(std::strlen(narrow)) + 1 : 0;
    // Longer texts are cut: of 40000 bytes, 32766 are kept and the last place goes to the NUL.
    length = std::min(length, kXrecMaxNarrowBytes);
    unsigned char *p = beforeWriteItem(length + 3);
    setRestype(code);
    xrecStore16(p, length);
    p[2] = xrecSystemCodePage();
    if (length > 0) {
        // The NUL is written separately because a cut text has none at this place.
        std::memcpy(p + 3, narrow, length - 1);
        p[3 + length - 1] = 0;
    }
}

// Tests the current item without moving. The code is judged before the size, since a size has no
// meaning for an unknown type, and that case has a status of its own which audit looks for.
Tavo::ErrorStatus KtDbImpXrecordIterator::checkItem() const
{
    if (bytesFrom(m_position) < kXrecRestypeSize)
        return Tavo::eInvalidResBuf;
    if (KtDbDxfCode::_getType(curRestype()) == KtDbDxfCode::kInvalid)
        return Tavo::eUndefinedDxfGroupCode;
    // After this test the whole value lies in the buffer, which is what lets getCurResbuf read it
    // without further checks.
    if (bytesFrom(m_position + kXrecRestypeSize) < dataSize())
        return Tavo::eInvalidResBuf;
    return Tavo::eOk;
}

// Moves to the next item. After a damaged item no later boundary can be found, so it jumps to the
// end, and loops that run until done() still finish.
Tavo::ErrorStatus KtDbImpXrecordIterator::stepItem()
{
    const Tavo::ErrorStatus es = checkItem();
    if (es != Tavo::eOk) {
        skipToEnd();
        return es;
    }
    next();
    return Tavo::eOk;
}

// Besides ending a walk, this is how a writer gets ready to append: the next item is then written
// behind the last one.
void KtDbImpXrecordIterator::skipToEnd()
{
    m_position = m_pBuffer ? unsigned(m_pBuffer->length()) : 0;
    clearCaches();
}

// Fills rb from the current item without moving. Texts and chunks are allocated, so the caller
// releases the content. If the item fails the check, rb is left as it was.
Tavo::ErrorStatus KtDbImpXrecordIterator::getCurResbuf(resbuf &rb, KtDbDatabase *db) const
{
    const Tavo::ErrorStatus es = checkItem();
    if (es != Tavo::eOk)
        return es;
    const int code = curRestype();
    const int type = KtDbDxfCode::_getType(code);
    const unsigned char *v = m_pBuffer->asArrayPtr() + m_position + kXrecRestypeSize;
    rb.restype = static_cast<short>(code);
    if (xrecIsText(type)) {
        const KtString text = getString();
        if (!ktutBuildRbStringImp(&rb, text.kwszPtr()))
            return Tavo::eOutOfMemory;
        return Tavo::eOk;
    }
    switch (type) {
    case KtDbDxfCode::kBool:
        rb.resval.rint = v[0] != 0 ? 1 : 0;
        break;
    case KtDbDxfCode::kInt8:
        // The byte is taken as unsigned, so FF gives 255, while the 16-bit case below is signed
        // and FF FF gives -1.
        rb.resval.rint = v[0];
        break;
    case KtDbDxfCode::kInt16:
        rb.resval.rint = static_cast<short>(xrecLoad16(v));
        break;
    case KtDbDxfCode::kInt32:
        std::memcpy(&rb.resval.rlong, v, 4);
        break;
    case KtDbDxfCode::kReal:
    case KtDbDxfCode::kAngle:
        rb.resval.rreal = xrecValidDouble(v);
        break;
    case KtDbDxfCode::kPoint:
        for (int i = 0; i < 3; ++i)
            rb.resval.rpoint[i] = xrecValidDouble(v + 8 * i);
        break;
    case KtDbDxfCode::kBinaryChunk:
        rb.resval.rbinary.clen = v[0];
        // An empty chunk allocates nothing; the null buffer keeps rb from carrying a pointer left
        // from earlier use.
        rb.resval.rbinary.buf = nullptr;
        if (v[0] > 0 && !ktutBuildRbBinImp(&rb, v[0], reinterpret_cast<const char *>(v + 1)))
            return Tavo::eOutOfMemory;
        break;
    case KtDbDxfCode::kInt64:
        std::memcpy(&rb.resval.rint64, v, 8);
        break;
    default:
        // Types without a value form here, and references from code 5000 on, return eOk with just
        // the code filled in.
        if (!xrecIsReference(type) || code >= kXrecFirstResultCode)
            break;
        if (xrecHandleAsText(code)) {
            if (!ktutBuildRbStringImp(&rb, KtString(getHandle()).kwszPtr()))
                return Tavo::eOutOfMemory;
            break;
        }
        // An entity name needs a database. Without one the value stays as the caller passed it,
        // and the status is still eOk.
        if (!db)
            break;
        // The name is cleared first, so a handle the database does not know yields a zero name and
        // not an error.
        rb.resval.rlname[0] = 0;
        rb.resval.rlname[1] = 0;
        if (const KtDbObjectId id = xrecIdOfHandle(db, getHandle()); !id.isNull())
            (void)ktdbGetHqsName(rb.resval.rlname, id);
        rb.rbnext = nullptr;
        break;
    }
    return Tavo::eOk;
}

// Writes rb at the current position and steps past it, so a series of calls appends when the
// iterator starts at the end. It is the counterpart of getCurResbuf and chooses the form of a
// reference by the same test.
void KtDbImpXrecordIterator::addItem(const resbuf &rb)
{
    const int code = rb.restype;
    const int type = KtDbDxfCode::_getType(code);
    // An unsupported code is left out silently; neither the buffer nor the position changes.
    if (type == KtDbDxfCode::kInvalid || type > KtDbDxfCode::kInt64)
        return;
    unsigned char *p = nullptr;
    if (xrecIsText(type)) {
        setString(code, KtString(rb.resval.rstring ? rb.resval.rstring : L""));
    } else if (xrecIsReference(type)) {
        KtDbHandle handle;
        if (xrecHandleAsText(code)) {
            handle = KtDbHandle(rb.resval.rstring ? rb.resval.rstring : L"");
        } else {
            KtDbObjectId id;
            // An entity name that does not resolve is stored as handle 0, so the item keeps its
            // place in the list.
            if (ktdbGetObjectId(id, rb.resval.rlname) == Tavo::eOk && !id.isNull())
                handle = KtDbHandle(id.handle());
        }
        setHandle(code, handle);
    } else if (type == KtDbDxfCode::kBinaryChunk) {
        // The length is one byte: a longer chunk becomes several items of the code.
        const char *bytes = rb.resval.rbinary.buf;
        // A null buffer or a length that is not positive counts as 0, and the loop then writes one
        // empty chunk.
        unsigned left = bytes && rb.resval.rbinary.clen > 0 ? unsigned(rb.resval.rbinary.clen) : 0;
        for (;;) {
            // A chunk of 600 bytes becomes items of 255, 255 and 90 bytes.
            const unsigned piece = std::min(left, kXrecMaxChunk);
            p = beforeWriteItem(piece + 1);
            setRestype(code);
            p[0] = static_cast<unsigned char>(piece);
            if (piece > 0)
                std::memcpy(p + 1, bytes, piece);
            bytes += piece;
            left -= piece;
            if (left == 0)
                break;
            // The step between pieces is done here and the one after the last piece by the common
            // code at the end. Without clearing the caches the next piece would start with the
            // size of this one.
            m_position += kXrecRestypeSize + m_valueSize;
            clearCaches();
        }
    } else {
        const unsigned width = xrecFixedWidth(type);
        p = beforeWriteItem(width);
        setRestype(code);
        switch (type) {
        case KtDbDxfCode::kBool:
            p[0] = rb.resval.rint != 0 ? 1 : 0;
            break;
        case KtDbDxfCode::kInt8:
            // Just the low byte is kept: 300 is stored as 44, and -1 reads back as 255.
            p[0] = static_cast<unsigned char>(rb.resval.rint & 0xFF);
            break;
        case KtDbDxfCode::kInt16:
            xrecStore16(p, static_cast<unsigned short>(rb.resval.rint));
            break;
        case KtDbDxfCode::kInt32:
            std::memcpy(p, &rb.resval.rlong, 4);
            break;
        case KtDbDxfCode::kPoint:
            std::memcpy(p, rb.resval.rpoint, 24);
            break;
        default:
            // Reals, angles and 64-bit integers are each 8 bytes at the start of the value union,
            // so one copy serves them.
            std::memcpy(p, &rb.resval, 8);
            break;
        }
    }
    m_position += kXrecRestypeSize + m_valueSize;
    clearCaches();
}

KtDbImpXrecordR21Iterator::KtDbImpXrecordR21Iterator() = default;

KtDbImpXrecordR21Iterator::~KtDbImpXrecordR21Iterator() = default;

unsigned KtDbImpXrecordR21Iterator::textSize() const
{
    const unsigned at = m_position + kXrecRestypeSize;
    if (bytesFrom(at) < 2)
        return bytesFrom(at) + 1;
    // The stored count is in 16-bit units and has no code page byte after it: "ABC" takes 2 + 6 =
    // 8 bytes.
    return 2 * xrecLoad16(m_pBuffer->asArrayPtr() + at) + 2;
}

unsigned int KtDbImpXrecordR21Iterator::dataSize() const
{
    return KtDbImpXrecordIterator::dataSize();
}

KtString KtDbImpXrecordR21Iterator::getString() const
{
    const unsigned at = m_position + kXrecRestypeSize;
    if (bytesFrom(at) < 2)
        return KtString();
    const unsigned char *p = m_pBuffer->asArrayPtr() + at;
    // The division leaves out a trailing odd byte, so each unit read is complete.
    const unsigned count = std::min(xrecLoad16(p), bytesFrom(at + 2) / 2);
    // As in the narrow form, the stored count and not the reduced one goes into the cache, so
    // checkItem still notices a text that is too long.
    m_valueSize = 2 * xrecLoad16(p) + 2;
    std::wstring text;
    text.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        const unsigned unit = xrecLoad16(p + 2 + 2 * i);
        // A high surrogate followed by a low one becomes a single character: D83D DE00 gives
        // 1F600. A surrogate without its partner is kept as it stands.
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < count) {
            const unsigned low = xrecLoad16(p + 2 + 2 * (i + 1));
            if (low >= 0xDC00 && low < 0xE000) {
                text.push_back(wchar_t(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00)));
                ++i;
                continue;
            }
        }
        text.push_back(wchar_t(unit));
    }
    return KtString(text.c_str());
}

void KtDbImpXrecordR21Iterator::setString(int code, const KtString &text)
{
    std::u16string units;
    for (const wchar_t *c = text.kwszPtr(); *c; ++c) {
        const auto value = static_cast<std::uint32_t>(*c);
        const bool pair = value > 0xFFFF && value <= 0x10FFFF;
        // The limit is tested with both halves of a pair in mind. At 32766 units a character that
        // needs two ends the text, so a pair is not split.
        if (units.size() + (pair ? 2 : 1) > kXrecMaxUnits)
            break;
        if (pair) {
            // This reverses the joining in getString: 1F600 minus 10000 is F600, whose upper ten
            // bits give D83D and whose lower ten give DE00.
            units.push_back(char16_t(0xD800 + ((value - 0x10000) >> 10)));
            units.push_back(char16_t(0xDC00 + ((value - 0x10000) & 0x3FF)));
        } else {
            units.push_back(char16_t(value & 0xFFFF));
        }
    }
    // The buffer is resized after the units are counted, because the final size must be known to
    // shift the items behind this one just once.
    unsigned char *p = beforeWriteItem(unsigned(2 * units.size() + 2));
    setRestype(code);
    xrecStore16(p, unsigned(units.size()));
    for (std::size_t i = 0; i < units.size(); ++i)
        xrecStore16(p + 2 + 2 * i, units[i]);
}

// ---- the xrecord ----------------------------------------------------------------------------

KtDbImpXrecord::KtDbImpXrecord(KtDbObject *facade) : KtDbImpObject(facade) {}

KtDbImpXrecord::~KtDbImpXrecord() = default;

// The base class closes first, and its error ends the work. For an object that is not new, nothing
// more is done.
Tavo::ErrorStatus KtDbImpXrecord::subClose()
{
    const Tavo::ErrorStatus es = KtDbImpObject::subClose();
    if (es != Tavo::eOk || !isNewObject())
        return es;
    // Blocks a new xrecord points at hard are in use: purge must keep them.
    KtDbDatabase *db = database();
    // A new xrecord may not belong to a database yet; its handles are then looked up in the
    // working database.
    if (!db && s_pServices)
        db = s_pServices->workingDatabase();
    if (!db)
        return Tavo::eOk;
    std::unique_ptr<KtDbImpXrecordIterator> it(newImpIterator());
    // The walk ends at the first damaged item without an error, so closing does not fail because
    // of bad data.
    while (!it->done() && it->checkItem() == Tavo::eOk) {
        const int type = KtDbDxfCode::_getType(it->curRestype());
        if (type == KtDbDxfCode::kHardPointer || type == KtDbDxfCode::kHardOwner) {
            const KtDbObjectId id = xrecIdOfHandle(db, it->getHandle());
            KtDbStub *stub = id;
            // The stub's object is asked for last, after the tests for null, validity, erasure and
            // the still-in-file bit, so an object not loaded from the file is not marked here.
            if (stub && id.isValid() && !id.isErased() && !stub->isSet(KtDbStub::kStillInFile)
                && KtDbBlockTableRecord::cast(stub->object()))
                stub->setBits(KtDbStub::kHardReferenced);
        }
        (void)it->stepItem();
    }
    return Tavo::eOk;
}

// Checks two things: the merge style and whether the items can be read from start to end. The
// result is the higher of the base class's status and this one's, so an earlier worse finding is
// not lost.
Tavo::ErrorStatus KtDbImpXrecord::audit(KtDbAuditInfo *auditInfo)
{
    Tavo::ErrorStatus common = KtDbImpObject::audit(auditInfo);
    if (!auditInfo || common == Tavo::eUnrecoverableErrors)
        return common;
    // A negative status is raised to eOk, so that the comparisons at the end start from a plain
    // success.
    if (common < Tavo::eOk)
        common = Tavo::eOk;
    const bool fixing = auditInfo->fixErrors();
    int errors = 0;

    // Runs a change with write access and gives the object back in the mode it had. If the upgrade
    // fails, the change is left out.
    auto write = [this](auto &&change) {
        const bool open = isWriteEnabled();
        if (!open && facade()->upgradeOpen() != Tavo::eOk)
            return;
        change();
        if (!open)
            (void)facade()->downgradeOpen();
    };

    // The four stored bits can hold 0 to 15, but the styles end at 5.
    if (mergeStyle() > 5) {
        ++errors;
        auditInfo->printError(facade(),
                              ktdbFormatErrMessage(L"Duplicate record cloning (merge) flag (%d)",
                                                   static_cast<int>(mergeStyle()))
                                      .kwszPtr(),
                              ktdbFormatErrMessage(L"Not %d..%d", 0, 5).kwszPtr(),
                              ktdbFormatErrMessage(L"Set to %d", 1).kwszPtr());
        if (fixing)
            write([this] { setMergeStyle(KtDb::kDrcIgnore); });
    }

    resbuf *chain = nullptr;
    // The chain is built just for its status: a walk over the items meets an unknown code or a
    // cut-off value on the way. The database is given so that references are converted as in
    // normal use.
    const Tavo::ErrorStatus es = rbChain(&chain, database());
    ktutRelRb(chain);
    if (es != Tavo::eOk) {
        ++errors;
        const wchar_t *what = L"XRecord contains invalid groupcode";
        // An unknown code has a text of its own. Other statuses take theirs from the table, with
        // the index checked against its size and the entry against null.
        if (es != Tavo::eUndefinedDxfGroupCode) {
            const int code = static_cast<int>(es);
            what = code >= 0 && code < kTavoErrorDescCount && gTavoErrorDesc[code]
                           ? gTavoErrorDesc[code]
                           : gUnknownErrorStatus;
        }
        auditInfo->printError(facade(), what, L"Invalid", L"Removed");
        if (fixing)
            write([this] {
                (void)assertWriteEnabled(true, true);
                // The whole list is cleared, not just the bad item, because the items after it
                // cannot be located.
                m_items.setLogicalLength(0);
            });
    }

    if (errors == 0)
        return common;
    auditInfo->errorsFound(errors);
    // Found errors that were not to be fixed are counted as found, and the status says that they
    // remain.
    if (!fixing)
        return common > Tavo::eLeftErrorsUnfixed ? common : Tavo::eLeftErrorsUnfixed;
    auditInfo->errorsFixed(errors);
    return common > Tavo::eFixedAllErrors ? common : Tavo::eFixedAllErrors;
}

KtDb::DuplicateRecordCloning KtDbImpXrecord::mergeStyle() const
{
    // One byte holds two things: the style in the low bits and the translate flag in the top bit.
    // A value of 81 hexadecimal means style 1 with translation.
    return static_cast<KtDb::DuplicateRecordCloning>(m_mergeAndXlate & 0x0F);
}

Tavo::ErrorStatus KtDbImpXrecord::getClassID(_GUID *) const
{
    return Tavo::eNotImplementedYet;
}

void KtDbImpXrecord::setMergeStyle(KtDb::DuplicateRecordCloning style)
{
    // The top bit is kept, so setting style 5 on 81 hexadecimal gives 85 and does not switch off
    // the translation.
    m_mergeAndXlate = static_cast<unsigned char>((style & 0x7F) | (m_mergeAndXlate & 0x80));
}

void KtDbImpXrecord::setXlateReferences(bool translate)
{
    if (translate)
        m_mergeAndXlate |= 0x80;
    else
        m_mergeAndXlate &= 0x7F;
}

KtDbXrecordIterator *KtDbImpXrecord::newIterator() const
{
    return new KtDbXrecordIterator(static_cast<const KtDbXrecord *>(facade()));
}

// Chooses the iterator that matches the form the items are stored in; the wrong one would misread
// the length of each text. The caller owns the result.
KtDbImpXrecordIterator *KtDbImpXrecord::newImpIterator() const
{
    KtDbImpXrecordIterator *it =
            m_narrow ? new KtDbImpXrecordIterator : new KtDbImpXrecordR21Iterator;
    // The iterator works on m_items itself and not on a copy, so writing through it changes the
    // xrecord even though this method is const. Writers assert write access themselves.
    it->init(const_cast<KtArray<unsigned char> *>(&m_items), 0, KtDbXDataIteratorImp::kNoEnd);
    return it;
}

// Turns the items into a chain that the caller releases. An empty xrecord gives a null chain with
// eOk. On an error the part already built is released and the chain is null.
Tavo::ErrorStatus KtDbImpXrecord::rbChain(resbuf **chain, KtDbDatabase *db) const
{
    if (!chain)
        return Tavo::eNullPtr;
    *chain = nullptr;
    std::unique_ptr<KtDbImpXrecordIterator> it(newImpIterator());
    resbuf *head = nullptr;
    resbuf *tail = nullptr;
    while (!it->done()) {
        resbuf *rb = ktutNewRb(-1);
        if (!rb) {
            ktutRelRb(head);
            return Tavo::eOutOfMemory;
        }
        (tail ? tail->rbnext : head) = rb;
        // The node is linked before it is filled, so releasing the head also frees it when its
        // item turns out to be bad.
        tail = rb;
        Tavo::ErrorStatus es = it->getCurResbuf(*rb, db);
        if (es == Tavo::eOk)
            es = it->stepItem();
        if (es != Tavo::eOk) {
            ktutRelRb(head);
            return es;
        }
    }
    *chain = head;
    return Tavo::eOk;
}

// Replaces the items but keeps the stored form: the new ones are written narrow or wide as
// m_narrow says.
Tavo::ErrorStatus KtDbImpXrecord::setFromRbChain(const resbuf &chain, KtDbDatabase *db)
{
    (void)assertWriteEnabled(true, true);
    m_items.setLogicalLength(0);
    return appendRbChain(chain, db);
}

// Items with unsupported codes are dropped by addItem without a sign, so eOk does not mean that
// every group of the chain was stored.
Tavo::ErrorStatus KtDbImpXrecord::appendRbChain(const resbuf &chain, KtDbDatabase *)
{
    std::unique_ptr<KtDbImpXrecordIterator> it(newImpIterator());
    // A new iterator starts at the first item; without this step the chain would overwrite the
    // existing ones.
    it->skipToEnd();
    for (const resbuf *rb = &chain; rb; rb = rb->rbnext) {
        if (rb->restype != RB_NONE)
            it->addItem(*rb);
    }
    return Tavo::eOk;
}

// Rewrites the items for the other text form. Item by item it goes through a resbuf, so "ABC"
// changes from 7 bytes narrow to 8 wide. The output array must start empty, and after an error it
// holds just the part converted so far.
Tavo::ErrorStatus KtDbImpXrecord::convertedItems(bool narrow, KtArray<unsigned char> &out) const
{
    std::unique_ptr<KtDbImpXrecordIterator> from(newImpIterator());
    std::unique_ptr<KtDbImpXrecordIterator> to(narrow ? new KtDbImpXrecordIterator
                                                      : new KtDbImpXrecordR21Iterator);
    to->init(&out, 0, KtDbXDataIteratorImp::kNoEnd);
    KtDbDatabase *db = database();
    while (!from->done()) {
        resbuf rb{};
        Tavo::ErrorStatus es = from->getCurResbuf(rb, db);
        if (es != Tavo::eOk) {
            (void)ktutRelRbItemContent(rb);
            return es;
        }
        // References keep their handles whether or not the database knows them.
        if (xrecIsReference(KtDbDxfCode::_getType(rb.restype)) && !xrecHandleAsText(rb.restype)) {
            to->setHandle(rb.restype, from->getHandle());
            // setHandle does not step on, so without this the next item would replace the one just
            // written.
            to->skipToEnd();
        } else
            to->addItem(rb);
        (void)ktutRelRbItemContent(rb);
        es = from->stepItem();
        if (es != Tavo::eOk)
            return es;
    }
    return Tavo::eOk;
}

// Tells the filer's controller about the objects that the items own, hard and soft apart. Without
// a controller or a database there is nothing to report.
void KtDbImpXrecord::reportOwners(KtDbDwgFiler *filer) const
{
    KtDbFilerController *controller = filer->controller();
    KtDbDatabase *db = database();
    if (!controller || !db)
        return;
    try {
        std::unique_ptr<KtDbImpXrecordIterator> it(newImpIterator());
        // A damaged item ends the report without an error, as in subClose.
        while (!it->done() && it->checkItem() == Tavo::eOk) {
            const int type = KtDbDxfCode::_getType(it->curRestype());
            if (type == KtDbDxfCode::kSoftOwner || type == KtDbDxfCode::kHardOwner) {
                const KtDbObjectId id = xrecIdOfHandle(db, it->getHandle());
                if (!id.isNull())
                    controller->addReference(id, type == KtDbDxfCode::kHardOwner
                                                         ? KtDb::kHardOwnershipRef
                                                         : KtDb::kSoftOwnershipRef);
            }
            (void)it->stepItem();
        }
    } catch (...) {
        // A reference that cannot be followed ends the report; the data itself is filed.
    }
}

// Three forms are written: the packed bytes, bare ids for the purge filer, or a list of resbufs
// when references are to be translated. The filer type and the translate flag choose between them,
// and dwgInFields has to take the matching branch.
Tavo::ErrorStatus KtDbImpXrecord::dwgOutFields(KtDbDwgFiler *filer) const
{
    const Tavo::ErrorStatus es = KtDbImpObject::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    const int type = filer->filerType();
    const KtDb::KtDbDwgVersion version = xrecDwgVersion(filer);
    if (type == KtDb::kFileFiler)
        reportOwners(filer);
    if (type <= KtDb::kBagFiler || !isXlateReferences()) {
        const bool narrow = xrecNarrowVersion(version);
        KtArray<unsigned char> converted(0, 8);
        const KtArray<unsigned char> *bytes = &m_items;
        // The bytes are converted just when the target version uses the other text form. The
        // result goes into a local array, so m_items and m_narrow stay as they are.
        if (narrow != m_narrow) {
            const Tavo::ErrorStatus ces = convertedItems(narrow, converted);
            if (ces != Tavo::eOk)
                return ces;
            bytes = &converted;
        }
        (void)filer->writeInt32(bytes->length());
        if (!bytes->isEmpty())
            (void)filer->writeBytes(bytes->asArrayPtr(), unsigned(bytes->length()));
    } else if (type == KtDb::kPurgeFiler) {
        KtDbDatabase *db = database();
        std::unique_ptr<KtDbImpXrecordIterator> it(newImpIterator());
        // For a purge just hard owners, soft owners and hard pointers are passed on. Soft pointers
        // and other values are left out.
        while (!it->done() && it->checkItem() == Tavo::eOk) {
            const int kind = KtDbDxfCode::_getType(it->curRestype());
            const KtDbObjectId id = xrecIdOfHandle(db, it->getHandle());
            if (kind == KtDbDxfCode::kHardOwner)
                (void)filer->writeHardOwnershipId(KtDbHardOwnershipId(id));
            else if (kind == KtDbDxfCode::kSoftOwner)
                (void)filer->writeSoftOwnershipId(KtDbSoftOwnershipId(id));
            else if (kind == KtDbDxfCode::kHardPointer)
                (void)filer->writeHardPointerId(KtDbHardPointerId(id));
            (void)it->stepItem();
        }
    } else {
        resbuf *chain = nullptr;
        const Tavo::ErrorStatus ces = rbChain(&chain, database());
        if (ces != Tavo::eOk)
            return ces;
        for (const resbuf *rb = chain; rb; rb = rb->rbnext)
            KtDbDwgFilerUtil::WriteResBuf(filer, rb);
        ktutRelRb(chain);
        resbuf end{};
        // An item with code -1 closes the list, since no count is written before it; dwgInFields
        // stops at this item.
        end.restype = -1;
        KtDbDwgFilerUtil::WriteResBuf(filer, &end);
    }
    // The style follows the data in each of the forms, and the same version test guards its
    // reading.
    if (version >= kXrecMergeStyleFrom)
        (void)filer->writeUInt16(static_cast<unsigned short>(mergeStyle()));
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbImpXrecord::dwgInFields(KtDbDwgFiler *filer)
{
    const Tavo::ErrorStatus es = KtDbImpObject::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    const int type = filer->filerType();
    const KtDb::KtDbDwgVersion version = xrecDwgVersion(filer);
    // The translate flag is not part of the filed data. The one this object has before reading
    // decides the branch, so it must agree with that of the object that was written.
    if (type > KtDb::kBagFiler && isXlateReferences()) {
        resbuf *head = nullptr;
        resbuf *tail = nullptr;
        while (resbuf *rb = KtDbDwgFilerUtil::ReadResbufList(filer)) {
            // The end marker is released at once and does not become an item.
            if (rb->restype == -1) {
                ktutRelRb(rb);
                break;
            }
            (tail ? tail->rbnext : head) = rb;
            tail = rb;
            // The status is tested after the node is linked, so that the release of the chain
            // covers this node too.
            if (filer->filerStatus() != Tavo::eOk)
                break;
        }
        if (head) {
            m_items.setLogicalLength(0);
            std::unique_ptr<KtDbImpXrecordIterator> it(newImpIterator());
            for (const resbuf *rb = head; rb; rb = rb->rbnext) {
                // Handle texts of object-handle codes come back as text whatever the code's
                // resbuf form; keep them as handles.
                if (KtDbDxfCode::_getType(rb->restype) == KtDbDxfCode::kObjectHandle
                    && !xrecHandleAsText(rb->restype)) {
                    it->setHandle(rb->restype, KtDbHandle(rb->resval.rstring));
                    // setHandle leaves the position on the item it wrote, and addItem moves past
                    // its own; this step makes both ways end behind the new item.
                    it->skipToEnd();
                    continue;
                }
                it->addItem(*rb);
            }
            ktutRelRb(head);
        }
    } else {
        // The bytes are kept in the form in which they were filed, so the flag must follow the
        // version before an iterator looks at them.
        m_narrow = xrecNarrowVersion(version);
        int count = 0;
        (void)filer->readInt32(&count);
        if (filer->filerStatus() != Tavo::eOk)
            return filer->filerStatus();
        m_items.setLogicalLength(0);
        if (count < 0)
            return Tavo::eDwgObjectImproperlyRead;
        // A bit stream reads past its end without failing: a count beyond the data left is
        // refused before anything is read.
        const long long left = KtDbDwgFilerUtil::valuesLeft(filer);
        // A negative value means that the rest is not known; the count is then tested by the
        // reading itself.
        if (left >= 0 && count > left)
            return Tavo::eDwgObjectImproperlyRead;
        // The full size is reserved just when the count has been checked against the data left.
        if (left >= 0)
            m_items.setPhysicalLength(count);
        // The count comes from the file: read in steps so that a false count fails at the end
        // of the data instead of reserving its whole size first.
        unsigned char chunk[4096];
        while (count > 0) {
            // A count of 10000 is read as 4096, 4096 and 1808 bytes.
            const int step = std::min(count, int(sizeof(chunk)));
            if (filer->readBytes(chunk, unsigned(step)) != Tavo::eOk) {
                // A partial list would end inside an item, so nothing is kept. If the filer
                // reports no error itself, a status is supplied.
                m_items.setLogicalLength(0);
                return filer->filerStatus() != Tavo::eOk ? filer->filerStatus()
                                                         : Tavo::eDwgObjectImproperlyRead;
            }
            const int old = m_items.length();
            m_items.setLogicalLength(old + step);
            std::memcpy(m_items.asArrayPtr() + old, chunk, unsigned(step));
            count -= step;
        }
        if (type == KtDb::kFileFiler)
            reportOwners(filer);
    }
    // Versions that do not file a style get 1, and the variable for the stored value starts with
    // the same number.
    int style = 1;
    if (version >= kXrecMergeStyleFrom) {
        short stored = 1;
        (void)filer->readInt16(&stored);
        style = stored;
    }
    setMergeStyle(static_cast<KtDb::DuplicateRecordCloning>(style));
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbImpXrecord::dxfOutFields(KtDbDxfFiler *filer) const
{
    (void)KtDbImpObject::dxfOutFields(filer);
    (void)filer->writeString(100, L"AcDbXrecord");
    const KtDb::KtDbDwgVersion version = xrecDxfVersion(filer);
    // A style of 0 is not written; on that and on older versions the group is absent.
    if (version >= kXrecMergeStyleFrom && mergeStyle() != 0)
        (void)filer->writeInt8(280, static_cast<char>(mergeStyle()));
    const bool fileFiler = filer->filerType() == KtDb::kFileFiler;
    std::unique_ptr<KtDbImpXrecordIterator> it(newImpIterator());
    while (!it->done()) {
        resbuf rb{};
        Tavo::ErrorStatus es = it->getCurResbuf(rb, filer->database());
        // The content is released even though the item failed, because a text or chunk may have
        // been allocated before the error.
        if (es != Tavo::eOk) {
            (void)ktutRelRbItemContent(rb);
            return es;
        }
        // Code 370 is left out for versions below kXrecMergeStyleFrom, and the remaining items are
        // written as they are.
        const short code = rb.restype;
        const bool text = ktdbGroupCodeToType(code) == KtDb::kDataText && rb.resval.rstring;
        // Splitting concerns just file output and texts of 2048 characters or more. The null test
        // in the flag before it protects wcslen.
        if (fileFiler && text && std::wcslen(rb.resval.rstring) >= 2048) {
            // Long texts go out in pieces of 255 characters, the rest in the last group.
            std::wstring rest = rb.resval.rstring;
            // A text of 2048 characters gives eight pieces of 255 and a last group of 8.
            while (rest.size() >= 256) {
                (void)filer->writeString(code, rest.substr(0, 255).c_str());
                rest.erase(0, 255);
            }
            (void)filer->writeString(code, rest.c_str());
        } else if (code != 370 || version >= kXrecMergeStyleFrom) {
            (void)filer->writeResBuf(rb);
        }
        (void)ktutRelRbItemContent(rb);
        es = it->stepItem();
        if (es != Tavo::eOk)
            return es;
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbImpXrecord::dxfInFields(KtDbDxfFiler *filer)
{
    const Tavo::ErrorStatus es = KtDbImpObject::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Without the class marker nothing is read, and the present items stay.
    if (!filer->atSubclassData(L"AcDbXrecord"))
        return Tavo::eOk;
    resbuf rb{};
    if (xrecDxfVersion(filer) >= kXrecMergeStyleFrom) {
        // The style is expected as the first group. Items may use code 280 too, so a later one is
        // data and not a style.
        if (filer->readResBuf(&rb) == Tavo::eOk && rb.restype == 280) {
            setMergeStyle(static_cast<KtDb::DuplicateRecordCloning>(rb.resval.rint));
        } else {
            // Another first group is already an item. It is pushed back so that the loop below
            // reads it.
            setMergeStyle(KtDb::kDrcIgnore);
            (void)filer->pushBackItem();
        }
    }
    // Items from DXF are stored in the wide form. The flag must be set before newImpIterator,
    // which picks the writer by it.
    m_narrow = false;
    m_items.setLogicalLength(0);
    std::unique_ptr<KtDbImpXrecordIterator> it(newImpIterator());
    // Items may use any code, subclass markers included: read to the next object or the
    // extended data rather than to the next class boundary.
    filer->haltAtClassBoundries(false);
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        // Code 0 starts the next object and 1001 the extended data. Both belong to the next
        // reader, so the group goes back.
        if (rb.restype == 0 || rb.restype == 1001) {
            (void)filer->pushBackItem();
            break;
        }
        it->addItem(rb);
    }
    // The halting is switched on again, because the filer goes on to serve other classes that rely
    // on it.
    filer->haltAtClassBoundries(true);
    return filer->filerStatus();
}

// ---- xrecords under key paths ---------------------------------------------------------------

namespace {

// The object's extension dictionary, made first when make is set; null id when it has none.
KtDbObjectId xrecExtensionDictionary(KtDbObject *object, bool make)
{
    const KtDbImpObject *imp = KtDbSystemInternals::getImpObject(object);
    if (!imp)
        return KtDbObjectId();
    // A failure shows as the missing dictionary below.
    if (make && (imp->getXDictionaryId().isNull() || imp->getXDictionaryId().isErased()))
        (void)object->createExtensionDictionary();
    // The id is read again because the creation above may have set it. An erased dictionary counts
    // as a missing one.
    const KtDbObjectId id = imp->getXDictionaryId();
    return id.isErased() ? KtDbObjectId() : id;
}

// The dictionary comes back open in the given mode and the caller closes it. An object of another
// class is closed here and gives null.
KtDbDictionary *xrecOpenDictionary(KtDbObjectId id, KtDb::OpenMode mode)
{
    KtDbObject *object = nullptr;
    if (id.isNull() || ktdbOpenKtDbObject(object, id, mode) != Tavo::eOk)
        return nullptr;
    if (KtDbDictionary *dict = KtDbDictionary::cast(object))
        return dict;
    (void)object->close();
    return nullptr;
}

// Stores a new object under key in dict, upgrading dict to write first; the object stays open.
bool xrecStoreNew(KtDbDictionary *dict, const wchar_t *key, KtDbObject *object)
{
    // The function takes over the object: when it returns false, the object is already deleted or
    // closed, and the caller must drop its pointer.
    if (!dict->isWriteEnabled() && dict->upgradeOpen() != Tavo::eOk) {
        delete object;
        return false;
    }
    KtDbObjectId id;
    if (dict->setAt(key, object, id) != Tavo::eOk) {
        // A null id shows that the object did not enter a database, so it can be deleted. One that
        // has an id belongs to the database and is closed instead.
        if (object->objectId().isNull())
            delete object;
        else
            (void)object->close();
        return false;
    }
    return true;
}

} // namespace

// Walks from the object's extension dictionary through nested dictionaries to an xrecord. For the
// keys A, B, C, A and B are dictionaries and C is the xrecord. The result is open for write and
// the caller closes it; null stands for each kind of failure.
KtDbXrecord *KtDbImpXrecord::open(KtDbObject *object, const PvVector<KtString> &keys, int create,
                                  KtDb::DuplicateRecordCloning mergeStyle)
{
    if (!object || keys.isEmpty())
        return nullptr;
    // Just the lowest bit of create is looked at: 1 and 3 create what is missing, 0 and 2 do not.
    const bool make = (create & 1) != 0;
    KtDbDictionary *dict =
            xrecOpenDictionary(xrecExtensionDictionary(object, make), KtDb::kForRead);
    if (!dict)
        return nullptr;
    // The last key is left out here, since it names the xrecord. With a single key the loop does
    // not run.
    for (int i = 0; i + 1 < keys.length(); ++i) {
        const wchar_t *key = keys[i].kwszPtr();
        KtDbObject *entry = nullptr;
        const Tavo::ErrorStatus es = dict->getAt(key, entry, KtDb::kForRead);
        // Creation is limited to a key that does not exist. Another failure, such as an entry that
        // cannot be opened, must not lead to a new entry over the old one.
        if (es == Tavo::eKeyNotFound && make) {
            entry = new KtDbDictionary;
            if (!xrecStoreNew(dict, key, entry))
                entry = nullptr;
        }
        (void)dict->close();
        if (!entry)
            return nullptr;
        // The parent is closed by now, so one dictionary is open at a time. An entry of another
        // class blocks the path and is not replaced.
        dict = KtDbDictionary::cast(entry);
        if (!dict) {
            (void)entry->close();
            return nullptr;
        }
    }
    const wchar_t *key = keys[keys.length() - 1].kwszPtr();
    KtDbObject *entry = nullptr;
    const Tavo::ErrorStatus es = dict->getAt(key, entry, KtDb::kForWrite);
    if (es == Tavo::eKeyNotFound && make) {
        auto *xrecord = new KtDbXrecord;
        // The style is set before the xrecord is stored and applies to a new one; an existing
        // xrecord keeps its own.
        xrecord->setMergeStyle(mergeStyle);
        entry = xrecStoreNew(dict, key, xrecord) ? xrecord : nullptr;
    }
    (void)dict->close();
    if (!entry)
        return nullptr;
    // An entry of another class is closed and left in place, whereas createXrecord replaces it.
    if (KtDbXrecord *xrecord = KtDbXrecord::cast(entry))
        return xrecord;
    (void)entry->close();
    return nullptr;
}

KtDbXrecord *KtDbImpXrecord::open(KtDbObject *object, const KtString &key, int create,
                                  KtDb::DuplicateRecordCloning mergeStyle)
{
    PvVector<KtString> keys;
    keys.push_back(key);
    // A single key is a path of length one, so the same rules for creation and ownership apply.
    return open(object, keys, create, mergeStyle);
}

// Gives back the xrecord under name in the extension dictionary, making the dictionary and the
// xrecord when they are missing. One that exists is returned with its data. The result is open for
// write and the caller closes it.
KtDbXrecord *createXrecord(KtDbObject *object, const wchar_t *name)
{
    if (!object || !name)
        return nullptr;
    KtDbDictionary *dict =
            xrecOpenDictionary(xrecExtensionDictionary(object, true), KtDb::kForWrite);
    if (!dict)
        return nullptr;
    KtDbObject *entry = nullptr;
    (void)dict->getAt(name, entry, KtDb::kForWrite);
    // A missing key leaves entry null, and the cast then gives null as well, so both cases reach
    // the creation below.
    KtDbXrecord *xrecord = KtDbXrecord::cast(entry);
    if (!xrecord) {
        // An entry of another class gives way to the new xrecord.
        if (entry)
            (void)entry->close();
        xrecord = new KtDbXrecord;
        // On failure xrecStoreNew has already disposed of the xrecord, so the pointer is cleared
        // and must not be deleted here.
        if (!xrecStoreNew(dict, name, xrecord))
            xrecord = nullptr;
    }
    (void)dict->close();
    return xrecord;
}
