/*
 * Turns typed values into runs of bytes and back: the typed readers and writers pass the memory
 * image of a value to readBytes or writeBytes, and the concrete stream moves the bytes. Values
 * carry no type tag, so a reader has to ask for the same types in the same order as they were
 * written. Strings go as a character count followed by the characters, and on the way in the count
 * is tested against tell() and length(). The buffered stream at the end forwards the basic
 * operations to whatever streamBuf() returns and acts as an empty stream when that is null.
 */
#include "PvStream.h"

#include "PvException.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <limits>

static_assert(sizeof(wchar_t) == 4, "wide strings are filed as four bytes per character");
static_assert(sizeof(float) == 4 && sizeof(double) == 8, "reals are filed as IEEE images");

namespace {

// Reads a length-prefixed string of unit-byte characters. The count comes from the file, so it
// is checked against the bytes left before anything is allocated.
template <class Char> Char *pvStreamReadRawStr(PvIStream &stream)
{
    // Starts at zero because a PvBufStream without a buffer reads nothing and leaves it alone; the
    // result is then null.
    std::int32_t count = 0;
    stream.readInt32(count);
    if (count == 0)
        return nullptr;
    // The count is in characters, so 5 wide characters make 20 bytes. A negative count wraps to a
    // huge number here and is turned away by the sign test below.
    const std::uint64_t bytes = static_cast<std::uint64_t>(count) * sizeof(Char);
    const std::uint64_t at = stream.tell();
    const std::uint64_t end = stream.length();
    // at > end is tested before the subtraction, which would wrap otherwise. With 20 bytes wanted
    // at position 104 of a 120-byte stream, 16 are left and the count is refused. The last test
    // keeps the size within the 32-bit count of readBytes.
    if (count < 0 || at > end || bytes > end - at
        || bytes >= std::numeric_limits<std::uint32_t>::max())
        throw PvErrorStatus(Tavo::eInvalidInput);
    // One character more than was filed, for the terminator. The block comes from malloc and
    // belongs to the caller once it is returned.
    auto *text = static_cast<Char *>(std::malloc(static_cast<std::size_t>(bytes) + sizeof(Char)));
    if (!text)
        throw PvErrorStatus(Tavo::eOutOfMemory);
    // readBytes may throw and nobody else knows the block yet, so it is freed here before the
    // exception goes on.
    try {
        stream.readBytes(text, static_cast<std::uint32_t>(bytes));
    } catch (...) {
        std::free(text);
        throw;
    }
    text[count] = 0;
    return text;
}

template <class Char> void pvStreamWriteRawStr(PvOStream &stream, const Char *text, std::size_t n)
{
    // Keeps the byte size, not just the count, within 31 bits: up to 536870911 characters of four
    // bytes. The narrowing casts below depend on it.
    if (n > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max() / sizeof(Char)))
        throw PvErrorStatus(Tavo::eInvalidInput);
    // A null text arrives with n equal to 0 and is filed as a bare zero count. An empty string
    // gives the same four bytes, so both read back as null.
    stream.writeInt32(static_cast<std::int32_t>(n));
    if (n > 0)
        stream.writeBytes(text, static_cast<std::uint32_t>(n * sizeof(Char)));
}

} // namespace

PvStream::~PvStream() = default;

bool PvStream::isEOS()
{
    // Not an equality test: a position beyond the end counts as the end too.
    return tell() >= length();
}

void PvIStream::readInt8(std::int8_t &value)
{
    readBytes(&value, sizeof value);
}

void PvIStream::readInt16(std::int16_t &value)
{
    readBytes(&value, sizeof value);
}

void PvIStream::readInt32(std::int32_t &value)
{
    readBytes(&value, sizeof value);
}

void PvIStream::readInt64(std::int64_t &value)
{
    readBytes(&value, sizeof value);
}

void PvIStream::readUInt8(std::uint8_t &value)
{
    readBytes(&value, sizeof value);
}

void PvIStream::readUInt16(std::uint16_t &value)
{
    readBytes(&value, sizeof value);
}

void PvIStream::readUInt32(std::uint32_t &value)
{
    readBytes(&value, sizeof value);
}

void PvIStream::readUInt64(std::uint64_t &value)
{
    readBytes(&value, sizeof value);
}

void PvIStream::readChar(char &value)
{
    readBytes(&value, sizeof value);
}

void PvIStream::readWChar(wchar_t &value)
{
    readBytes(&value, sizeof value);
}

void PvIStream::readBool(bool &value)
{
    // Copying a byte other than 0 or 1 into a bool would make an invalid value.
    std::uint8_t byte = 0;
    readBytes(&byte, 1);
    // Every nonzero byte reads as true, so a filed 2 gives true.
    value = byte != 0;
}

void PvIStream::readFloat(float &value)
{
    readBytes(&value, sizeof value);
}

void PvIStream::readDouble(double &value)
{
    readBytes(&value, sizeof value);
}

// Restores the pointer's eight bytes and nothing of what it points to, so the caller has to know
// whether the address still means anything.
void PvIStream::readAddress(void *&value)
{
    static_assert(sizeof value == 8, "addresses are filed as eight bytes");
    readBytes(&value, sizeof value);
}

void PvIStream::readPoint2d(KtGePoint2d &value)
{
    double v[2];
    // Read into a local array first, so value keeps its old coordinates if readBytes throws. The
    // other geometry readers work the same way.
    readBytes(v, sizeof v);
    value.set(v[0], v[1]);
}

void PvIStream::readPoint3d(KtGePoint3d &value)
{
    double v[3];
    readBytes(v, sizeof v);
    value.set(v[0], v[1], v[2]);
}

void PvIStream::readVector2d(KtGeVector2d &value)
{
    double v[2];
    readBytes(v, sizeof v);
    value.set(v[0], v[1]);
}

void PvIStream::readVector3d(KtGeVector3d &value)
{
    double v[3];
    readBytes(v, sizeof v);
    value.set(v[0], v[1], v[2]);
}

void PvIStream::readMatrix2d(KtGeMatrix2d &value)
{
    double v[3][3];
    readBytes(v, sizeof v);
    // Nine doubles, 72 bytes, in the order entry holds them; writeMatrix2d copies them out in the
    // same order.
    std::memcpy(value.entry, v, sizeof v);
}

void PvIStream::readMatrix3d(KtGeMatrix3d &value)
{
    double v[4][4];
    readBytes(v, sizeof v);
    // Sixteen doubles, 128 bytes, the last row included.
    std::memcpy(value.entry, v, sizeof v);
}

void PvIStream::readScale2d(KtGeScale2d &value)
{
    double v[2];
    readBytes(v, sizeof v);
    value.sx = v[0];
    value.sy = v[1];
}

void PvIStream::readScale3d(KtGeScale3d &value)
{
    double v[3];
    readBytes(v, sizeof v);
    value.sx = v[0];
    value.sy = v[1];
    value.sz = v[2];
}

void PvIStream::readRawStr(char *&text)
{
    // Cleared first so that a throw leaves the caller with null and not a stale pointer. The old
    // string is not freed: the caller must have released it.
    text = nullptr;
    text = pvStreamReadRawStr<char>(*this);
}

void PvIStream::readRawStr(wchar_t *&text)
{
    text = nullptr;
    text = pvStreamReadRawStr<wchar_t>(*this);
}

void PvOStream::writeInt8(std::int8_t value)
{
    writeBytes(&value, sizeof value);
}

void PvOStream::writeInt16(std::int16_t value)
{
    writeBytes(&value, sizeof value);
}

void PvOStream::writeInt32(std::int32_t value)
{
    writeBytes(&value, sizeof value);
}

void PvOStream::writeInt64(std::int64_t value)
{
    writeBytes(&value, sizeof value);
}

void PvOStream::writeUInt8(std::uint8_t value)
{
    writeBytes(&value, sizeof value);
}

void PvOStream::writeUInt16(std::uint16_t value)
{
    writeBytes(&value, sizeof value);
}

void PvOStream::writeUInt32(std::uint32_t value)
{
    writeBytes(&value, sizeof value);
}

void PvOStream::writeUInt64(std::uint64_t value)
{
    writeBytes(&value, sizeof value);
}

void PvOStream::writeChar(char value)
{
    writeBytes(&value, sizeof value);
}

void PvOStream::writeWChar(wchar_t value)
{
    writeBytes(&value, sizeof value);
}

void PvOStream::writeBool(bool value)
{
    // Exactly one byte, 0 or 1, to match the single byte readBool takes.
    const std::uint8_t byte = value ? 1 : 0;
    writeBytes(&byte, 1);
}

void PvOStream::writeFloat(float value)
{
    writeBytes(&value, sizeof value);
}

void PvOStream::writeDouble(double value)
{
    writeBytes(&value, sizeof value);
}

void PvOStream::writeAddress(const void *value)
{
    writeBytes(&value, sizeof value);
}

void PvOStream::writePoint2d(const KtGePoint2d &value)
{
    const double v[2] = {value.x, value.y};
    writeBytes(v, sizeof v);
}

void PvOStream::writePoint3d(const KtGePoint3d &value)
{
    const double v[3] = {value.x, value.y, value.z};
    writeBytes(v, sizeof v);
}

void PvOStream::writeVector2d(const KtGeVector2d &value)
{
    const double v[2] = {value.x, value.y};
    writeBytes(v, sizeof v);
}

void PvOStream::writeVector3d(const KtGeVector3d &value)
{
    const double v[3] = {value.x, value.y, value.z};
    writeBytes(v, sizeof v);
}

void PvOStream::writeMatrix2d(const KtGeMatrix2d &value)
{
    double v[3][3];
    std::memcpy(v, value.entry, sizeof v);
    writeBytes(v, sizeof v);
}

void PvOStream::writeMatrix3d(const KtGeMatrix3d &value)
{
    double v[4][4];
    std::memcpy(v, value.entry, sizeof v);
    writeBytes(v, sizeof v);
}

void PvOStream::writeScale2d(const KtGeScale2d &value)
{
    const double v[2] = {value.sx, value.sy};
    writeBytes(v, sizeof v);
}

void PvOStream::writeScale3d(const KtGeScale3d &value)
{
    const double v[3] = {value.sx, value.sy, value.sz};
    writeBytes(v, sizeof v);
}

void PvOStream::writeRawStr(const char *text)
{
    // The terminator is neither counted nor written; the reader adds its own.
    pvStreamWriteRawStr(*this, text, text ? std::strlen(text) : 0);
}

void PvOStream::writeRawStr(const wchar_t *text)
{
    pvStreamWriteRawStr(*this, text, text ? std::wcslen(text) : 0);
}

PvBufStream::~PvBufStream() = default;

std::uint64_t PvBufStream::tell()
{
    PvStreamBuf *buf = streamBuf();
    // All ones lies beyond the zero that length() gives without a buffer, so the string reader
    // finds no bytes left.
    return buf ? buf->tell() : ~std::uint64_t(0);
}

void PvBufStream::seek(std::uint64_t position, PvIO::SeekType type)
{
    if (PvStreamBuf *buf = streamBuf())
        buf->seek(position, type);
}

std::uint64_t PvBufStream::length()
{
    PvStreamBuf *buf = streamBuf();
    return buf ? buf->length() : 0;
}

void PvBufStream::truncate()
{
    if (PvStreamBuf *buf = streamBuf())
        buf->truncate();
}

bool PvBufStream::isEOS()
{
    PvStreamBuf *buf = streamBuf();
    return buf ? buf->isEOS() : true;
}

void PvBufStream::readBytes(void *buf, std::uint32_t count)
{
    if (PvStreamBuf *b = streamBuf())
        b->readBytes(buf, count);
}

void PvBufStream::writeBytes(const void *buf, std::uint32_t count)
{
    if (PvStreamBuf *b = streamBuf())
        b->writeBytes(buf, count);
}

PvStreamBuf *PvBufStream::streamBuf()
{
    // With no buffer to offer, the forwarding methods do nothing or give their empty-stream
    // answers.
    return nullptr;
}

const PvStreamBuf *PvBufStream::streamBuf() const
{
    return nullptr;
}

void PvBufStream::copyFrom(PvBufStream *other)
{
    PvStreamBuf *buf = streamBuf();
    // Here and in copyTo it is this stream's buffer that does the work, with the other's buffer as
    // its argument.
    if (buf && other)
        buf->copyFrom(other->streamBuf(), 0, 0);
}

void PvBufStream::copyTo(PvBufStream *other)
{
    PvStreamBuf *buf = streamBuf();
    if (buf && other)
        buf->copyTo(other->streamBuf(), 0, 0);
}
