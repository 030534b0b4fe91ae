// The in-memory DWG filer: every value kind laid out in a growable block.
#include "KtDbDwgFilerBase.h"

#include "KtDbHandle.h"
#include "KtDbObjectId.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeScale3d.h"
#include "KtGeVector2d.h"
#include "KtGeVector3d.h"
#include "KtString.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <initializer_list>
#include <new>

static_assert(sizeof(wchar_t) == 4, "texts are filed as 4-byte characters");
static_assert(sizeof(void *) == 8, "addresses are filed as 8 bytes");

namespace {

// A 16-bit text count of 0xFFFF announces a 32-bit count: texts of 32,767 characters and more
// (with the terminator the count no longer fits a signed 16-bit value) are filed whole.
constexpr unsigned short kMemLongTextEscape = 0xFFFF;
constexpr int kMemLongestShortCount = 0x7FFF;

constexpr double kMemSnapTolerance = 1e-10;

enum memDoubleTag : unsigned char { kMemTagZero = 0, kMemTagOne = 1, kMemTagValue = 2 };

} // namespace

KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::KtDbDwgFilerBase() = default;

KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::KtDbDwgFilerBase(int initialSize, int growStep)
    : m_buffer(initialSize, growStep)
{}

KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::~KtDbDwgFilerBase() = default;

Tavo::ErrorStatus KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::filerStatus() const
{
    return m_filerStatus;
}

void KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::setFilerStatus(Tavo::ErrorStatus status)
{
    m_filerStatus = status;
}

void KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::resetFilerStatus()
{
    m_filerStatus = Tavo::eOk;
}

// ---- raw parts ----

Tavo::ErrorStatus KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::putRaw(const void *bytes,
                                                                  unsigned int count)
{
    if (m_filerStatus != Tavo::eOk)
        return m_filerStatus;
    return m_filerStatus = m_buffer.write(bytes, count);
}

Tavo::ErrorStatus KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::getRaw(void *bytes, unsigned int count)
{
    if (m_filerStatus != Tavo::eOk)
        return m_filerStatus;
    return m_filerStatus = m_buffer.read(bytes, count);
}

Tavo::ErrorStatus KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::putInt32(int value)
{
    const auto u = static_cast<std::uint32_t>(value);
    if (u <= 254) {
        const auto b = static_cast<unsigned char>(u);
        return putRaw(&b, 1);
    }
    unsigned char bytes[5] = {0xFF};
    for (int i = 0; i < 4; ++i)
        bytes[1 + i] = static_cast<unsigned char>(u >> (8 * i));
    return putRaw(bytes, 5);
}

Tavo::ErrorStatus KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::getInt32(int &value)
{
    unsigned char first = 0;
    Tavo::ErrorStatus es = getRaw(&first, 1);
    if (es != Tavo::eOk)
        return es;
    if (first != 0xFF) {
        value = first;
        return Tavo::eOk;
    }
    unsigned char bytes[4];
    es = getRaw(bytes, 4);
    if (es != Tavo::eOk)
        return es;
    std::uint32_t u = 0;
    for (int i = 3; i >= 0; --i)
        u = (u << 8) | bytes[i];
    value = static_cast<int>(u);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::putInt64(long long value)
{
    const auto u = static_cast<std::uint64_t>(value);
    if (u <= 0xFFFE) {
        const unsigned char bytes[2] = {static_cast<unsigned char>(u),
                                        static_cast<unsigned char>(u >> 8)};
        return putRaw(bytes, 2);
    }
    unsigned char bytes[10] = {0xFF, 0xFF};
    for (int i = 0; i < 8; ++i)
        bytes[2 + i] = static_cast<unsigned char>(u >> (8 * i));
    return putRaw(bytes, 10);
}

Tavo::ErrorStatus KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::getInt64(long long &value)
{
    unsigned char first[2];
    Tavo::ErrorStatus es = getRaw(first, 2);
    if (es != Tavo::eOk)
        return es;
    if (first[0] != 0xFF || first[1] != 0xFF) {
        value = first[0] | (first[1] << 8);
        return Tavo::eOk;
    }
    unsigned char bytes[8];
    es = getRaw(bytes, 8);
    if (es != Tavo::eOk)
        return es;
    std::uint64_t u = 0;
    for (int i = 7; i >= 0; --i)
        u = (u << 8) | bytes[i];
    value = static_cast<long long>(u);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::putDouble(double value)
{
    if (std::fabs(value) < kMemSnapTolerance) {
        const unsigned char tag = kMemTagZero;
        return putRaw(&tag, 1);
    }
    if (std::fabs(value - 1.0) < kMemSnapTolerance) {
        const unsigned char tag = kMemTagOne;
        return putRaw(&tag, 1);
    }
    unsigned char bytes[9] = {kMemTagValue};
    std::memcpy(bytes + 1, &value, 8);
    return putRaw(bytes, 9);
}

Tavo::ErrorStatus KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::getDouble(double &value)
{
    unsigned char tag = 0;
    Tavo::ErrorStatus es = getRaw(&tag, 1);
    if (es != Tavo::eOk)
        return es;
    if (tag == kMemTagZero) {
        value = 0.0;
        return Tavo::eOk;
    }
    if (tag == kMemTagOne) {
        value = 1.0;
        return Tavo::eOk;
    }
    double read = 0.0;
    es = getRaw(&read, 8);
    if (es == Tavo::eOk)
        value = read;
    return es;
}

Tavo::ErrorStatus KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::putWide(const wchar_t *text)
{
    if (!text) {
        const short none = 0;
        return putRaw(&none, 2);
    }
    const std::size_t length = std::wcslen(text) + 1;
    if (m_filerStatus != Tavo::eOk)
        return m_filerStatus;
    if (length > static_cast<std::size_t>(INT_MAX) / sizeof(wchar_t))
        return m_filerStatus = Tavo::eOutOfMemory; // no block could hold it
    const int count = static_cast<int>(length);
    Tavo::ErrorStatus es = Tavo::eOk;
    if (count <= kMemLongestShortCount) {
        const auto shortCount = static_cast<short>(count);
        es = putRaw(&shortCount, 2);
    } else {
        es = putRaw(&kMemLongTextEscape, 2);
        if (es == Tavo::eOk)
            es = putRaw(&count, 4);
    }
    if (es != Tavo::eOk)
        return es;
    return putRaw(text, static_cast<unsigned int>(count * sizeof(wchar_t)));
}

Tavo::ErrorStatus KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::getWideCount(int &count)
{
    unsigned short shortCount = 0;
    Tavo::ErrorStatus es = getRaw(&shortCount, 2);
    if (es != Tavo::eOk)
        return es;
    if (shortCount != kMemLongTextEscape) {
        count = shortCount;
        return Tavo::eOk;
    }
    int longCount = 0;
    es = getRaw(&longCount, 4);
    if (es != Tavo::eOk)
        return es;
    if (longCount < 0 || longCount > INT_MAX / static_cast<int>(sizeof(wchar_t)))
        return m_filerStatus = Tavo::eFilerError;
    count = longCount;
    return Tavo::eOk;
}

// ---- ids ----

namespace {
template <class Id>
Tavo::ErrorStatus memReadIdAsAddress(KtDbDwgFilerBase<KtDbMemoryBlockBuffer> &filer, Id *id)
{
    if (filer.filerStatus() != Tavo::eOk)
        return filer.filerStatus();
    long long address = 0;
    if (!id) {
        filer.setFilerStatus(Tavo::eInvalidInput);
        return Tavo::eInvalidInput;
    }
    Tavo::ErrorStatus es = filer.readInt64(&address);
    if (es == Tavo::eOk)
        *id = Id(reinterpret_cast<KtDbStub *>(static_cast<std::intptr_t>(address)));
    return es;
}

long long memIdAddress(const KtDbObjectId &id)
{
    return static_cast<long long>(reinterpret_cast<std::intptr_t>(static_cast<KtDbStub *>(id)));
}
} // namespace

Tavo::ErrorStatus
KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::readHardOwnershipId(KtDbHardOwnershipId *id)
{
    return memReadIdAsAddress(*this, id);
}

Tavo::ErrorStatus
KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::writeHardOwnershipId(const KtDbHardOwnershipId &id)
{
    return writeInt64(memIdAddress(id));
}

Tavo::ErrorStatus
KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::readSoftOwnershipId(KtDbSoftOwnershipId *id)
{
    return memReadIdAsAddress(*this, id);
}

Tavo::ErrorStatus
KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::writeSoftOwnershipId(const KtDbSoftOwnershipId &id)
{
    return writeInt64(memIdAddress(id));
}

Tavo::ErrorStatus KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::readHardPointerId(KtDbHardPointerId *id)
{
    return memReadIdAsAddress(*this, id);
}

Tavo::ErrorStatus
KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::writeHardPointerId(const KtDbHardPointerId &id)
{
    return writeInt64(memIdAddress(id));
}

Tavo::ErrorStatus KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::readSoftPointerId(KtDbSoftPointerId *id)
{
    return memReadIdAsAddress(*this, id);
}

Tavo::ErrorStatus
KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::writeSoftPointerId(const KtDbSoftPointerId &id)
{
    return writeInt64(memIdAddress(id));
}

// ---- integers ----

// A null destination is a caller's fault that the kept status records like any other.
#define PV_MEMFILER_NEED(ptr)                                                                      \
    do {                                                                                           \
        if (m_filerStatus != Tavo::eOk)                                                            \
            return m_filerStatus;                                                                  \
        if (!(ptr))                                                                                \
            return m_filerStatus = Tavo::eInvalidInput;                                            \
    } while (0)

Tavo::ErrorStatus KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::readInt8(char *value)
{
    PV_MEMFILER_NEED(value);
    return getRaw(value, 1);
}

Tavo::ErrorStatus KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::writeInt8(char value)
{
    return putRaw(&value, 1);
}

Tavo::ErrorStatus KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::readInt64(long long *value)
{
    PV_MEMFILER_NEED(value);
    return getInt64(*value);
}

Tavo::ErrorStatus KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::writeInt64(long long value)
{
    return putInt64(value);
}

Tavo::ErrorStatus KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::readInt32(int *value)
{
    PV_MEMFILER_NEED(value);
    return getInt32(*value);
}

Tavo::ErrorStatus KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::writeInt32(int value)
{
    return putInt32(value);
}

Tavo::ErrorStatus KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::readInt16(short *value)
{
    PV_MEMFILER_NEED(value);
    return getRaw(value, 2);
}

Tavo::ErrorStatus KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::writeInt16(short value)
{
    return putRaw(&value, 2);
}

// The unsigned and boolean forms go through the virtual table, so a derived filer that
// replaces the signed or 8-bit form replaces both.
Tavo::ErrorStatus KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::readUInt64(unsigned long long *value)
{
    return readInt64(reinterpret_cast<long long *>(value));
}

Tavo::ErrorStatus KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::writeUInt64(unsigned long long value)
{
    return writeInt64(static_cast<long long>(value));
}

Tavo::ErrorStatus KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::readUInt32(unsigned int *value)
{
    return readInt32(reinterpret_cast<int *>(value));
}

Tavo::ErrorStatus KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::writeUInt32(unsigned int value)
{
    return writeInt32(static_cast<int>(value));
}

Tavo::ErrorStatus KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::readUInt16(unsigned short *value)
{
    return readInt16(reinterpret_cast<short *>(value));
}

Tavo::ErrorStatus KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::writeUInt16(unsigned short value)
{
    return writeInt16(static_cast<short>(value));
}

Tavo::ErrorStatus KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::readUInt8(unsigned char *value)
{
    return readInt8(reinterpret_cast<char *>(value));
}

Tavo::ErrorStatus KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::writeUInt8(unsigned char value)
{
    return writeInt8(static_cast<char>(value));
}

Tavo::ErrorStatus KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::readBoolean(bool *value)
{
    return readBool(value);
}

Tavo::ErrorStatus KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::writeBoolean(bool value)
{
    return writeBool(value);
}

Tavo::ErrorStatus KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::readBool(bool *value)
{
    PV_MEMFILER_NEED(value);
    unsigned char byte = 0;
    Tavo::ErrorStatus es = getRaw(&byte, 1);
    if (es == Tavo::eOk)
        *value = byte != 0;
    return es;
}

Tavo::ErrorStatus KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::writeBool(bool value)
{
    const unsigned char byte = value ? 1 : 0;
    return putRaw(&byte, 1);
}

// ---- doubles, points, vectors ----

Tavo::ErrorStatus KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::readDouble(double *value)
{
    PV_MEMFILER_NEED(value);
    return getDouble(*value);
}

Tavo::ErrorStatus KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::writeDouble(double value)
{
    return putDouble(value);
}

namespace {
template <class Filer>
Tavo::ErrorStatus memGetDoubles(Filer &filer, double *a, double *b, double *c)
{
    double values[3] = {0.0, 0.0, 0.0};
    double *targets[3] = {a, b, c};
    for (int i = 0; i < 3 && targets[i]; ++i) {
        Tavo::ErrorStatus es = filer.readDouble(&values[i]);
        if (es != Tavo::eOk)
            return es;
    }
    for (int i = 0; i < 3 && targets[i]; ++i)
        *targets[i] = values[i];
    return Tavo::eOk;
}

template <class Filer>
Tavo::ErrorStatus memPutDoubles(Filer &filer, std::initializer_list<double> values)
{
    for (double v : values) {
        Tavo::ErrorStatus es = filer.writeDouble(v);
        if (es != Tavo::eOk)
            return es;
    }
    return Tavo::eOk;
}
} // namespace

Tavo::ErrorStatus KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::readPoint2d(KtGePoint2d *value)
{
    PV_MEMFILER_NEED(value);
    return memGetDoubles(*this, &value->x, &value->y, nullptr);
}

Tavo::ErrorStatus KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::writePoint2d(const KtGePoint2d &value)
{
    return memPutDoubles(*this, {value.x, value.y});
}

Tavo::ErrorStatus KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::readPoint3d(KtGePoint3d *value)
{
    PV_MEMFILER_NEED(value);
    return memGetDoubles(*this, &value->x, &value->y, &value->z);
}

Tavo::ErrorStatus KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::writePoint3d(const KtGePoint3d &value)
{
    return memPutDoubles(*this, {value.x, value.y, value.z});
}

Tavo::ErrorStatus KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::readVector2d(KtGeVector2d *value)
{
    PV_MEMFILER_NEED(value);
    return memGetDoubles(*this, &value->x, &value->y, nullptr);
}

Tavo::ErrorStatus KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::writeVector2d(const KtGeVector2d &value)
{
    return memPutDoubles(*this, {value.x, value.y});
}

Tavo::ErrorStatus KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::readVector3d(KtGeVector3d *value)
{
    PV_MEMFILER_NEED(value);
    return memGetDoubles(*this, &value->x, &value->y, &value->z);
}

Tavo::ErrorStatus KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::writeVector3d(const KtGeVector3d &value)
{
    return memPutDoubles(*this, {value.x, value.y, value.z});
}

Tavo::ErrorStatus KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::readScale3d(KtGeScale3d *value)
{
    PV_MEMFILER_NEED(value);
    return memGetDoubles(*this, &value->sx, &value->sy, &value->sz);
}

Tavo::ErrorStatus KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::writeScale3d(const KtGeScale3d &value)
{
    return memPutDoubles(*this, {value.sx, value.sy, value.sz});
}

// ---- texts ----

Tavo::ErrorStatus KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::readString(wchar_t **text)
{
    PV_MEMFILER_NEED(text);
    int count = 0;
    Tavo::ErrorStatus es = getWideCount(count);
    if (es != Tavo::eOk)
        return es;
    delete[] * text;
    *text = nullptr;
    if (count == 0)
        return Tavo::eOk;
    const unsigned int bytes = static_cast<unsigned int>(count) * sizeof(wchar_t);
    if (static_cast<long long>(m_buffer.length()) - m_buffer.position() < bytes) {
        // A cut block: take what is there, as a plain byte read does, and answer no text.
        (void)m_buffer.readAvailable(nullptr, bytes);
        return m_filerStatus = Tavo::eEndOfFile;
    }
    auto *read = new (std::nothrow) wchar_t[static_cast<std::size_t>(count)];
    if (!read)
        return m_filerStatus = Tavo::eOutOfMemory;
    es = getRaw(read, bytes);
    if (es != Tavo::eOk) {
        delete[] read;
        return es;
    }
    read[count - 1] = L'\0';
    *text = read;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::writeString(const wchar_t *text)
{
    return putWide(text);
}

Tavo::ErrorStatus KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::readString(KtString &text)
{
    int count = 0;
    Tavo::ErrorStatus es = getWideCount(count);
    if (es != Tavo::eOk)
        return es;
    if (count == 0)
        return readBytes(nullptr, 0); // a null text has no form here: eInvalidInput
    const unsigned int bytes = static_cast<unsigned int>(count) * sizeof(wchar_t);
    if (static_cast<long long>(m_buffer.length()) - m_buffer.position() < bytes) {
        (void)m_buffer.readAvailable(nullptr, bytes);
        return m_filerStatus = Tavo::eEndOfFile;
    }
    auto *read = new (std::nothrow) wchar_t[static_cast<std::size_t>(count)];
    if (!read)
        return m_filerStatus = Tavo::eOutOfMemory;
    es = readBytes(read, bytes);
    if (es == Tavo::eOk) {
        read[count - 1] = L'\0';
        text.assign(read);
    }
    delete[] read;
    return es;
}

Tavo::ErrorStatus KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::writeString(const KtString &text)
{
    const wchar_t *wide = text.kwszPtr();
    return putWide(wide ? wide : L"");
}

// ---- chunks, handles, bytes, addresses ----

Tavo::ErrorStatus KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::readBChunk(hqs_binary *chunk)
{
    PV_MEMFILER_NEED(chunk);
    short length = 0;
    Tavo::ErrorStatus es = getRaw(&length, 2);
    if (es != Tavo::eOk)
        return es;
    chunk->clen = length;
    chunk->buf = nullptr;
    if (length <= 0)
        return Tavo::eOk;
    void *source = nullptr;
    es = getRaw(&source, 8);
    if (es != Tavo::eOk || !source)
        return es;
    void *copy = nullptr;
    es = ktutNewBuffer(copy, static_cast<std::size_t>(length));
    if (es != Tavo::eOk)
        return m_filerStatus = es;
    std::memcpy(copy, source, static_cast<std::size_t>(length));
    chunk->buf = static_cast<char *>(copy);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::writeBChunk(const hqs_binary &chunk)
{
    Tavo::ErrorStatus es = putRaw(&chunk.clen, 2);
    if (es != Tavo::eOk || chunk.clen <= 0)
        return es;
    const void *address = chunk.buf;
    return putRaw(&address, 8);
}

Tavo::ErrorStatus KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::readKtDbHandle(KtDbHandle *handle)
{
    unsigned char count = 0;
    Tavo::ErrorStatus es = getRaw(&count, 1);
    if (es != Tavo::eOk)
        return es;
    if (!handle)
        return m_filerStatus = Tavo::eInvalidInput;
    if (count == 0)
        return Tavo::eOk;
    if (count > 8)
        return m_filerStatus = Tavo::eFilerError;
    unsigned char bytes[8];
    if (m_buffer.readAvailable(bytes, count) < count)
        return m_filerStatus = Tavo::eEndOfFile;
    handle->setValueBytes(count, bytes);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::writeKtDbHandle(const KtDbHandle &handle)
{
    unsigned char count = 0;
    unsigned char lowFirst[8];
    handle.getValueBytes(&count, lowFirst);
    unsigned char bytes[9] = {count};
    for (int i = 0; i < count; ++i)
        bytes[1 + i] = lowFirst[count - 1 - i];
    return putRaw(bytes, 1u + count);
}

Tavo::ErrorStatus KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::readBytes(void *bytes,
                                                                     unsigned int count)
{
    if (m_filerStatus != Tavo::eOk)
        return m_filerStatus;
    if (!bytes || count == 0)
        return m_filerStatus = Tavo::eInvalidInput;
    (void)m_buffer.readAvailable(bytes, count);
    return m_filerStatus = m_buffer.status();
}

Tavo::ErrorStatus KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::writeBytes(const void *bytes,
                                                                      unsigned int count)
{
    if (m_filerStatus != Tavo::eOk)
        return m_filerStatus;
    if (!bytes || count == 0)
        return m_filerStatus = Tavo::eInvalidInput;
    return putRaw(bytes, count);
}

Tavo::ErrorStatus KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::readAddress(void **address)
{
    if (!address)
        return m_filerStatus = Tavo::eInvalidInput;
    void *read = nullptr;
    m_filerStatus = m_buffer.read(&read, 8);
    if (m_filerStatus == Tavo::eOk)
        *address = read;
    return m_filerStatus;
}

Tavo::ErrorStatus KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::writeAddress(const void *address)
{
    return m_filerStatus = m_buffer.write(&address, 8);
}

Tavo::ErrorStatus KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::seek(int offset, int method)
{
    return m_filerStatus = m_buffer.seek(offset, method);
}

long long KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::tell() const
{
    return m_buffer.position();
}

#undef PV_MEMFILER_NEED
