// The bit-packed stream of DWG data.
#include "PvBitStream.h"

#include "PvException.h"
#include "PvFlatMemBuf.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <typeinfo>

namespace {

// Coordinates read from a file are kept inside this range so that later arithmetic on them
// stays finite.
constexpr double kCoordLimit = 1e100;

double clampCoord(double v)
{
    if (v > kCoordLimit)
        return kCoordLimit;
    if (v < -kCoordLimit)
        return -kCoordLimit;
    return v;
}

// The raw-double rule: zero, subnormal, infinite and NaN bit patterns all become +0.0.
double sanitize(double v)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    // The 11 exponent bits decide: all clear means zero or subnormal, all set means infinity or
    // NaN. -0.0 falls under the first case and loses its sign.
    const std::uint64_t exponent = (bits >> 52) & 0x7FF;
    if (exponent == 0 || exponent == 0x7FF)
        return 0.0;
    return v;
}

std::uint64_t byteSwap(std::uint64_t v)
{
    return __builtin_bswap64(v);
}

// The bytes of v low first, as the stream takes a raw 32-bit value, read as one number.
std::uint32_t byteSwap32(std::uint32_t v)
{
    // For example 0x11223344 becomes 0x44332211, so a writer that sends the top bits first emits
    // the byte 0x44 first.
    return __builtin_bswap32(v);
}

std::uint64_t loadLe64(const unsigned char *b)
{
    // Built up from the last byte down to the first by shifts, so neither the host's byte order
    // nor the alignment of b matters.
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | b[i];
    return v;
}

void storeLe64(unsigned char *b, std::uint64_t v)
{
    for (int i = 0; i < 8; ++i) {
        b[i] = static_cast<unsigned char>(v);
        v >>= 8;
    }
}

// Eight bytes as one number, the first at the top, whatever the host order; and back.
std::uint64_t loadBe64(const unsigned char *b)
{
    std::uint64_t v;
    std::memcpy(&v, b, 8);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    v = __builtin_bswap64(v);
#endif
    return v;
}

void storeBe64(unsigned char *b, std::uint64_t v)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    v = __builtin_bswap64(v);
#endif
    std::memcpy(b, &v, 8);
}

// A double travels as the little-endian image of its bits, whatever the host order.
double doubleFromLe(const unsigned char *b)
{
    const std::uint64_t bits = loadLe64(b);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// The base's counted text with the count measured against bits: the base compares the byte
// count with tell() and length(), which are bit positions here, and would accept counts up to
// eight times the data and hand back bytes that were never read.
template <class Char> Char *readCountedText(PvBitStream &stream)
{
    std::int32_t count = 0;
    stream.readInt32(count);
    // An empty text comes back as null and not as an empty string, so callers have to expect null.
    if (count == 0)
        return nullptr;
    // A negative count becomes a huge unsigned number here; the count < 0 test that follows
    // refuses it before that number is used.
    const std::uint64_t bytes = static_cast<std::uint64_t>(count) * sizeof(Char);
    if (count < 0 || bytes >= std::numeric_limits<std::uint32_t>::max()
        || bytes > stream.bitsLeft() / 8)
        throw PvErrorStatus(Tavo::eInvalidInput);
    // One Char more than the stream holds, for the terminator: a count of 5 allocates 6. The block
    // comes from malloc, so the receiver releases it with free.
    auto *text = static_cast<Char *>(std::malloc(static_cast<std::size_t>(bytes) + sizeof(Char)));
    if (!text)
        throw PvErrorStatus(Tavo::eOutOfMemory);
    // The test against bitsLeft matters here: readBytesSlow copies nothing when too few bytes
    // remain, and the block would then be handed out with unset content.
    stream.readBytes(text, static_cast<std::uint32_t>(bytes));
    text[count] = 0;
    return text;
}

} // namespace

// m_flat is set for a plain PvFlatMemBuf and is null for other buffers. Many of the fast write
// paths depend on it; without it the writers go through the general buffer calls.
PvBitStream::PvBitStream(PvStreamBuf *buf) : m_buf(buf), m_flat(flatOf(buf))
{
    // The end of the data is counted in bits. It starts at the buffer's last whole byte, and
    // setBitLength can bring it down to a bit inside a byte.
    m_bitLength = buf ? buf->length() * 8 : 0;
}

PvBitStream::~PvBitStream() = default;

std::uint8_t PvBitStream::fetch(std::uint64_t index)
{
    std::uint64_t have = 0;
    const unsigned char *p = bytes(have);
    if (p && index < have)
        return p[index];
    // Past the end the buffer throws, as a read beyond the data must not go on.
    return m_buf->getByte(index);
}

void PvBitStream::store(std::uint64_t index, std::uint8_t byte)
{
    releaseBytes();
    unsigned char *p = m_buf->buffer();
    // An existing byte is changed in place. An index at or past the end is left to setByte.
    if (p && index < m_buf->length()) {
        p[index] = byte;
        return;
    }
    m_buf->setByte(index, byte);
}

// Gives the bits from the current position at the top of a 64-bit number without moving the
// position. The shift empties up to seven low bits, so at least 57 are valid, and callers here use
// at most 34. It fails within the last bytes of a buffer, where eight cannot be loaded, so each
// caller has a slower path.
bool PvBitStream::window(std::uint64_t &bits)
{
    std::uint64_t have = 0;
    const unsigned char *p = bytes(have);
    if (!p || m_bytePos + 8 > have)
        return false;
    // Most significant byte first, so that the next bit of the stream is the window's top bit.
    std::uint64_t v;
    std::memcpy(&v, p + m_bytePos, sizeof v);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    v = __builtin_bswap64(v);
#endif
    bits = v << m_bitOffset;
    return true;
}

// Reads a full 64 bits and moves past them. At a bit offset these straddle nine bytes: at offset 3
// the first eight give 61 bits and the top 3 bits of the ninth fill the rest. Nine are asked for
// even at offset 0, so the last eight bytes of a buffer are refused.
bool PvBitStream::take64(std::uint64_t &bits)
{
    std::uint64_t have = 0;
    const unsigned char *p = bytes(have);
    if (!p || m_bytePos + 9 > have)
        return false;
    std::uint64_t v;
    std::memcpy(&v, p + m_bytePos, sizeof v);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    v = __builtin_bswap64(v);
#endif
    if (m_bitOffset != 0)
        v = (v << m_bitOffset) | (p[m_bytePos + 8] >> (8 - m_bitOffset));
    bits = v;
    // Eight whole bytes were taken, so the bit offset stays as it is.
    m_bytePos += 8;
    return true;
}

// The type must match exactly. A class derived from PvFlatMemBuf gets null and is used through the
// PvStreamBuf interface, so its own overrides are respected.
PvFlatMemBuf *PvBitStream::flatOf(PvStreamBuf *buf)
{
    return buf && typeid(*buf) == typeid(PvFlatMemBuf) ? static_cast<PvFlatMemBuf *>(buf) : nullptr;
}

void PvBitStream::ensureBytes(std::uint64_t bytes)
{
    releaseBytes();
    if (m_flat)
        (void)m_flat->writableBytes(bytes, true);
    else if (m_buf->length() < bytes)
        m_buf->setlength(bytes);
}

// The length is raised before the address is taken, since growing may move the memory. The result
// is null when the buffer has no memory to show or is still too short; callers then write byte by
// byte.
unsigned char *PvBitStream::writableThroughBuffer(std::uint64_t bytes, bool extend)
{
    if (extend && m_buf->length() < bytes)
        m_buf->setlength(bytes);
    unsigned char *p = m_buf->buffer();
    return p && m_buf->length() >= bytes ? p : nullptr;
}

// Moves by bits. Forward, backward and end targets outside the data are ignored and leave the
// position alone. With 100 bits of data, eSeekEnd with 8 goes to bit 92.
void PvBitStream::seek(std::uint64_t bits, PvIO::SeekType type)
{
    if (!m_buf)
        return;
    const std::uint64_t pos = m_bytePos * 8 + m_bitOffset;
    std::uint64_t target = 0;
    switch (type) {
    case PvIO::eSeekBegin:
        seekFromStart(bits);
        return;
    case PvIO::eSeekForward:
        // The distance is compared on its own first, so that a huge value is refused before the
        // addition could wrap.
        if (bits > m_bitLength || pos + bits > m_bitLength)
            return;
        target = pos + bits;
        break;
    case PvIO::eSeekBackward:
        if (bits > pos)
            return;
        target = pos - bits;
        break;
    case PvIO::eSeekEnd:
        if (bits > m_bitLength)
            return;
        target = m_bitLength - bits;
        break;
    default:
        return;
    }
    setBitPos(target);
}

bool PvBitStream::isEOS()
{
    return tell() >= m_bitLength;
}

void PvBitStream::readBytesSlow(void *buf, std::uint32_t count)
{
    // Too little data leaves both the output and the position untouched. Dividing the remaining
    // bits avoids a multiplication of count that could overflow.
    if (!buf || count == 0 || !m_buf || bitsLeft() / 8 < count)
        return;
    auto *out = static_cast<unsigned char *>(buf);
    std::uint64_t have = 0;
    const unsigned char *p = bytes(have);
    if (m_bitOffset == 0) {
        if (p && m_bytePos + count <= have)
            std::memcpy(out, p + m_bytePos, count);
        else
            m_buf->getBytes(m_bytePos, out, count);
    } else {
        const unsigned shift = m_bitOffset;
        // Inside a byte, a run of count bytes touches count + 1 bytes of the buffer, hence the
        // extra one.
        if (p && m_bytePos + count + 1 <= have) {
            const unsigned char *b = p + m_bytePos;
            std::uint32_t i = 0;
            // Eight bytes a step from the nine they straddle, as the byte steps below give them.
            for (; i + 8 <= count; i += 8) {
                // At offset 3 each output byte is the low five bits of one byte followed by the
                // top three bits of the next. Eight of them are made at once, the last one
                // completed from the ninth byte.
                std::uint64_t v = (be64(b + i) << shift) | (b[i + 8] >> (8 - shift));
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
                v = __builtin_bswap64(v);
#endif
                std::memcpy(out + i, &v, 8);
            }
            for (; i < count; ++i)
                out[i] = static_cast<unsigned char>((b[i] << shift) | (b[i + 1] >> (8 - shift)));
        } else {
            // Each byte is the tail of one output byte and the head of the next, so it is carried
            // over in cur and fetched once. The byte after the run holds its last bits, so the
            // final fetch still lies within the data.
            std::uint8_t cur = fetch(m_bytePos);
            for (std::uint32_t i = 0; i < count; ++i) {
                const std::uint8_t next = fetch(m_bytePos + i + 1);
                out[i] = static_cast<unsigned char>((cur << shift) | (next >> (8 - shift)));
                cur = next;
            }
        }
    }
    m_bytePos += count;
}

void PvBitStream::readInt64(std::int64_t &value)
{
    std::uint64_t v = 0;
    readUInt64(v);
    value = static_cast<std::int64_t>(v);
}

void PvBitStream::readUInt8Slow(std::uint8_t &value)
{
    // With fewer than eight bits left the value stays as the caller set it, which is why the
    // callers here start from 0.
    if (!m_buf || bitsLeft() < 8)
        return;
    std::uint64_t w;
    if (window(w)) {
        // The usual case inside a buffer: one load, no per-byte fetches.
        value = static_cast<std::uint8_t>(w >> 56);
        ++m_bytePos;
        return;
    }
    if (m_bitOffset == 0) {
        value = fetch(m_bytePos);
    } else {
        const std::uint8_t b0 = fetch(m_bytePos);
        const std::uint8_t b1 = fetch(m_bytePos + 1);
        value = static_cast<std::uint8_t>((b0 << m_bitOffset) | (b1 >> (8 - m_bitOffset)));
    }
    ++m_bytePos;
}

// Reads a two-bit prefix and its payload: 0 means 16 raw bits with the low byte first, 1 means one
// byte, 2 means zero and 3 means 256. The longest form has 18 bits, so the fast path asks for that
// many.
void PvBitStream::readUInt16Slow(std::uint16_t &value)
{
    value = 0;
    std::uint64_t w;
    // Prefix and payload from one load when the buffer holds them: the common case.
    if (m_buf && bitsLeft() >= 18 && window(w)) {
        switch (w >> 62) {
        case 0:
            // For 300, or 0x012C, the stream holds the prefix 00, then 0x2C, then 0x01. The first
            // shift brings 0x2C to the low byte, the second brings 0x01 to the high byte.
            value = static_cast<std::uint16_t>(((w >> 54) & 0xFF) | ((w >> 38) & 0xFF00));
            skipBits(18);
            break;
        case 1:
            value = static_cast<std::uint16_t>((w >> 54) & 0xFF);
            skipBits(10);
            break;
        case 2:
            skipBits(2);
            break;
        default:
            value = 256;
            skipBits(2);
            break;
        }
        return;
    }
    // Reached near the end of the data, where a short code can still be complete although 18 bits
    // are not left. If even the prefix is missing it stays 0, the raw read finds too few bits, and
    // the value remains 0.
    std::uint8_t prefix = 0;
    readBits(prefix, 2);
    switch (prefix) {
    case 0:
        readRawUInt16(value);
        break;
    case 1: {
        std::uint8_t b = 0;
        readUInt8(b);
        value = b;
        break;
    }
    case 2:
        value = 0;
        break;
    default:
        value = 256;
        break;
    }
}

void PvBitStream::readUInt32Slow(std::uint32_t &value)
{
    value = 0;
    std::uint64_t w;
    if (m_buf && bitsLeft() >= 34 && window(w)) {
        switch (w >> 62) {
        case 0: {
            // Takes the 32 bits below the prefix and reverses their bytes: 0x00012345 is stored as
            // 45 23 01 00, loads as 0x45230100 and comes out right after the swap.
            const std::uint32_t be = static_cast<std::uint32_t>(w >> 30);
            value = (be >> 24) | ((be >> 8) & 0xFF00) | ((be << 8) & 0xFF0000) | (be << 24);
            skipBits(34);
            break;
        }
        case 1:
            value = static_cast<std::uint32_t>((w >> 54) & 0xFF);
            skipBits(10);
            break;
        // Prefixes 2 and 3 both give zero here; the 256 form belongs to the 16-bit code alone.
        default:
            skipBits(2);
            break;
        }
        return;
    }
    std::uint8_t prefix = 0;
    readBits(prefix, 2);
    if (prefix == 0) {
        readRawUInt32(value);
    } else if (prefix == 1) {
        std::uint8_t b = 0;
        readUInt8(b);
        value = b;
    }
}

// Three bits give the number of bytes, then the bytes follow low first: 300 is the count 2, then
// 0x2C and 0x01, 19 bits in all. The count cannot exceed 7, so at most 56 bits are filled.
void PvBitStream::readUInt64(std::uint64_t &value)
{
    value = 0;
    std::uint8_t count = 0;
    readBits(count, 3);
    for (int i = 0; i < count; ++i) {
        std::uint8_t b = 0;
        readUInt8(b);
        value |= static_cast<std::uint64_t>(b) << (8 * i);
    }
}

void PvBitStream::readWChar(wchar_t &value)
{
    std::uint16_t v = 0;
    readUInt16(v);
    value = static_cast<wchar_t>(v);
}

void PvBitStream::readFloat(float &value)
{
    // Goes through the double code, so a float takes up as much of the stream as a double and 0.0
    // and 1.0 keep their two-bit forms.
    double v = 0.0;
    readDouble(v);
    value = static_cast<float>(v);
}

void PvBitStream::readDoubleSlow(double &value)
{
    // Stays the result for prefixes 2 and 3, and also when the data ends before the prefix or the
    // raw image is complete.
    value = 0.0;
    std::uint64_t w;
    if (m_buf && bitsLeft() >= 2 && window(w)) {
        const unsigned prefix = static_cast<unsigned>(w >> 62);
        // The prefix has to be passed first, because the raw read starts at the current position.
        skipBits(2);
        if (prefix == 0)
            readRawDouble(value);
        else if (prefix == 1)
            value = 1.0;
        return;
    }
    std::uint8_t prefix = 0;
    readBits(prefix, 2);
    if (prefix == 0)
        readRawDouble(value);
    else if (prefix == 1)
        value = 1.0;
}

// Two-dimensional values are stored as raw doubles without a prefix, 128 bits for a point. The
// three-dimensional ones use the coded form, in which the origin takes six bits. Reader and writer
// must make the same choice, or all that follows is read out of step.
void PvBitStream::readPoint2d(KtGePoint2d &value)
{
    readRawDouble(value.x);
    readRawDouble(value.y);
    value.x = clampCoord(value.x);
    value.y = clampCoord(value.y);
}

void PvBitStream::readPoint3d(KtGePoint3d &value)
{
    readDouble(value.x);
    readDouble(value.y);
    readDouble(value.z);
    value.x = clampCoord(value.x);
    value.y = clampCoord(value.y);
    value.z = clampCoord(value.z);
}

void PvBitStream::readVector2d(KtGeVector2d &value)
{
    readRawDouble(value.x);
    readRawDouble(value.y);
    value.x = clampCoord(value.x);
    value.y = clampCoord(value.y);
}

void PvBitStream::readVector3d(KtGeVector3d &value)
{
    readDouble(value.x);
    readDouble(value.y);
    readDouble(value.z);
    value.x = clampCoord(value.x);
    value.y = clampCoord(value.y);
    value.z = clampCoord(value.z);
}

// The order is origin, x axis, y axis, as writeMatrix2d puts them.
void PvBitStream::readMatrix2d(KtGeMatrix2d &value)
{
    KtGePoint2d origin;
    KtGeVector2d xAxis;
    KtGeVector2d yAxis;
    readRawDouble(origin.x);
    readRawDouble(origin.y);
    readRawDouble(xAxis.x);
    readRawDouble(xAxis.y);
    readRawDouble(yAxis.x);
    readRawDouble(yAxis.y);
    value.setCoordSystem(origin, xAxis, yAxis);
}

void PvBitStream::readMatrix3d(KtGeMatrix3d &value)
{
    KtGePoint3d origin;
    KtGeVector3d axes[3];
    readDouble(origin.x);
    readDouble(origin.y);
    readDouble(origin.z);
    // The axes follow in the order x, y, z, which is the order writeMatrix3d uses.
    for (KtGeVector3d &axis : axes) {
        readDouble(axis.x);
        readDouble(axis.y);
        readDouble(axis.z);
    }
    value.setCoordSystem(origin, axes[0], axes[1], axes[2]);
}

void PvBitStream::readScale2d(KtGeScale2d &value)
{
    readRawDouble(value.sx);
    readRawDouble(value.sy);
}

void PvBitStream::readScale3d(KtGeScale3d &value)
{
    readDouble(value.sx);
    readDouble(value.sy);
    readDouble(value.sz);
}

void PvBitStream::readRawStr(char *&text)
{
    // Cleared before the read, which may throw: the caller is then left with null and not with an
    // old pointer.
    text = nullptr;
    text = readCountedText<char>(*this);
}

void PvBitStream::readRawStr(wchar_t *&text)
{
    text = nullptr;
    text = readCountedText<wchar_t>(*this);
}

// Writes whole bytes at any bit offset. Short runs go out as one number, longer ones into the
// record's room if they fit at its end, and the rest through writable memory or byte by byte.
void PvBitStream::writeBytes(const void *buf, std::uint32_t count)
{
    if (!buf || count == 0 || !m_buf)
        return;
    const auto *in = static_cast<const unsigned char *>(buf);
    if (count <= 8) {
        // A short run as one number, first byte at the top.
        std::uint64_t bits = 0;
        // The bytes 01 02 03 become 0x010203 and are put as 24 bits.
        for (std::uint32_t i = 0; i < count; ++i)
            bits = (bits << 8) | in[i];
        if (putWordInPlace(bits, 8 * count, true))
            return;
    } else if ((m_pRoom != nullptr || m_roomWanted) && putBytesInRoom(in, count)) {
        return;
    }
    // One byte beyond the run is included, because at a bit offset the run's last bits land there.
    unsigned char *p = writable(m_bytePos + count + 1, true);
    if (!p) {
        // A stream that keeps no bytes in memory takes them one at a time.
        for (std::uint32_t i = 0; i < count; ++i)
            writeUInt8(in[i]);
        return;
    }
    unsigned char *b = p + m_bytePos;
    if (m_bitOffset == 0) {
        std::memcpy(b, in, count);
    } else if (count == 8) {
        // A raw double or a whole 64-bit value, shifted as one number: the same bytes as below.
        const unsigned shift = m_bitOffset;
        // Masks the bits already written in the first byte: at offset 3 this is 0xE0, the top
        // three.
        const auto keep = static_cast<unsigned char>(0xFF00u >> shift);
        std::uint64_t w;
        std::memcpy(&w, in, 8);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        w = __builtin_bswap64(w);
#endif
        std::uint64_t out = (w >> shift) | (std::uint64_t(b[0] & keep) << 56);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        out = __builtin_bswap64(out);
#endif
        std::memcpy(b, &out, 8);
        // The low bits of the last input byte spill into the ninth byte, and the bits below them
        // become zero.
        b[8] = static_cast<unsigned char>(in[7] << (8 - shift));
    } else {
        const unsigned shift = m_bitOffset;
        const auto keep = static_cast<unsigned char>(0xFF00u >> shift);
        // The first byte is done apart from the loops: it joins bits already in the stream with
        // the input, whereas each later one joins two neighbouring input bytes.
        b[0] = static_cast<unsigned char>((b[0] & keep) | (in[0] >> shift));
        std::uint32_t i = 1;
        // Eight bytes a step: each takes the low bits of the byte before it and its own high
        // bits, as below.
        for (; i + 8 <= count; i += 8)
            storeBe64(b + i, (loadBe64(in + i - 1) << (8 - shift)) | (in[i + 7] >> shift));
        for (; i < count; ++i)
            b[i] = static_cast<unsigned char>((in[i - 1] << (8 - shift)) | (in[i] >> shift));
        // The bits after the run are cleared.
        b[count] = static_cast<unsigned char>(in[count - 1] << (8 - shift));
    }
    m_bytePos += count;
    raiseLength();
}

PvStreamBuf *PvBitStream::streamBuf()
{
    // Whoever takes the buffer may change it: the room is taken again after that.
    m_pRoom = nullptr;
    return m_buf;
}

const PvStreamBuf *PvBitStream::streamBuf() const
{
    return m_buf;
}

// Moves the byte position and leaves the bit offset as it is: from byte 10, bit 3, going back 4
// leads to byte 6, bit 3. The limit is the buffer's length in bytes and not m_bitLength, and a
// target outside it is ignored.
void PvBitStream::seekByte(std::uint64_t bytes, PvIO::SeekType type)
{
    if (!m_buf)
        return;
    const std::uint64_t len = m_buf->length();
    switch (type) {
    case PvIO::eSeekBegin:
        if (bytes < len)
            m_bytePos = bytes;
        break;
    case PvIO::eSeekForward:
        if (bytes < len && m_bytePos + bytes < len)
            m_bytePos += bytes;
        break;
    case PvIO::eSeekBackward:
        if (bytes <= m_bytePos)
            m_bytePos -= bytes;
        break;
    case PvIO::eSeekEnd:
        if (bytes < len)
            m_bytePos = len - bytes;
        break;
    default:
        break;
    }
}

void PvBitStream::writeInt8(std::int8_t value)
{
    writeUInt8(static_cast<std::uint8_t>(value));
}

void PvBitStream::writeInt16(std::int16_t value)
{
    writeUInt16(static_cast<std::uint16_t>(value));
}

void PvBitStream::writeInt32(std::int32_t value)
{
    writeUInt32(static_cast<std::uint32_t>(value));
}

// Gives the same stream as writeUInt8 for each value, but obtains the memory once for the whole
// run.
void PvBitStream::writeUInt8Run(const std::uint8_t *values, std::uint32_t count)
{
    if (!m_buf || !values || count == 0)
        return;
    if (count <= 8) {
        std::uint64_t bits = 0;
        for (std::uint32_t i = 0; i < count; ++i)
            bits = (bits << 8) | values[i];
        if (putWordInPlace(bits, 8 * count))
            return;
    }
    // The length writeUInt8 leaves after the last value: one byte past it.
    unsigned char *p = writable(m_bytePos + count + 1, true);
    if (!p) {
        for (std::uint32_t i = 0; i < count; ++i)
            writeUInt8(values[i]);
        return;
    }
    if (m_bitOffset == 0) {
        std::memcpy(p + m_bytePos, values, count);
    } else {
        const unsigned shift = m_bitOffset;
        const auto keepHigh = static_cast<unsigned char>(0xFF00u >> shift);
        // A byte between two values is written twice: first its high bits as the end of one value,
        // then, with those kept by keepHigh, its low bits as the start of the next.
        for (std::uint32_t i = 0; i < count; ++i) {
            unsigned char *b = p + m_bytePos + i;
            b[0] = static_cast<std::uint8_t>((b[0] & keepHigh) | (values[i] >> shift));
            // The lower bits of the byte after the last value are kept, as writeUInt8 keeps them.
            b[1] = static_cast<std::uint8_t>((values[i] << (8 - shift))
                                             | (b[1] & (0xFFu >> shift)));
        }
    }
    m_bytePos += count;
    raiseLength();
}

void PvBitStream::writeInt64(std::int64_t value)
{
    writeUInt64(static_cast<std::uint64_t>(value));
}

// Tries the in-place store first, then writable memory, and last single bytes through the buffer.
void PvBitStream::writeUInt8(std::uint8_t value)
{
    if (!m_buf || putBitsInPlace(value, 8))
        return;
    if (unsigned char *p = writable(m_bytePos + 2, true)) {
        // Both bytes are in memory: written in place, as store would.
        if (m_bitOffset == 0) {
            p[m_bytePos] = value;
        } else {
            const unsigned shift = m_bitOffset;
            const auto keepHigh = static_cast<unsigned char>(0xFF00u >> shift);
            p[m_bytePos] = static_cast<std::uint8_t>((p[m_bytePos] & keepHigh) | (value >> shift));
            // At offset 3 the value 0xAB puts 0x15 into the low five bits of the first byte and
            // 0x60 into the top three bits of this one.
            p[m_bytePos + 1] = static_cast<std::uint8_t>((value << (8 - shift))
                                                         | (p[m_bytePos + 1] & (0xFFu >> shift)));
        }
    } else if (m_bitOffset == 0) {
        store(m_bytePos, value);
    } else {
        const unsigned shift = m_bitOffset;
        const auto keepHigh = static_cast<unsigned char>(0xFF00u >> shift);
        const std::uint8_t b0 = fetch(m_bytePos);
        const std::uint8_t b1 = fetch(m_bytePos + 1);
        store(m_bytePos, static_cast<std::uint8_t>((b0 & keepHigh) | (value >> shift)));
        // The lower bits of the next byte are kept: a patch in the middle of data relies on it.
        store(m_bytePos + 1,
              static_cast<std::uint8_t>((value << (8 - shift)) | (b1 & (0xFFu >> shift))));
    }
    ++m_bytePos;
    raiseLength();
}

void PvBitStream::writeUInt16(std::uint16_t value)
{
    // Prefix and payload in one run.
    std::uint64_t run = 0;
    const unsigned bits = shortCode(value, run);
    if (m_buf && putBitsInPlace(run, bits))
        return;
    // The same code in separate pieces, for streams that could not take the run at once. The
    // prefixes must stay those that readUInt16Slow decodes.
    if (value == 0) {
        writeBits(2, 2);
    } else if (value < 256) {
        writeBits(1, 2);
        writeUInt8(static_cast<std::uint8_t>(value));
    } else if (value == 256) {
        // 256 no longer fits the one-byte form, and its own prefix saves the 16 raw bits.
        writeBits(3, 2);
    } else {
        writeBits(0, 2);
        writeRawUInt16(value);
    }
}

void PvBitStream::writeUInt32(std::uint32_t value)
{
    // Prefix and payload in one run.
    std::uint64_t run = 0;
    const unsigned bits = longCode(value, run);
    if (m_buf && putBitsInPlace(run, bits))
        return;
    if (value == 0) {
        writeBits(2, 2);
    } else if (value < 256) {
        writeBits(1, 2);
        writeUInt8(static_cast<std::uint8_t>(value));
    } else {
        // 256 takes all 34 bits here: prefix 3 must not be written for it, as readUInt32Slow would
        // give zero.
        writeBits(0, 2);
        writeRawUInt32(value);
    }
}

void PvBitStream::writeUInt64(std::uint64_t value)
{
    int count = 0;
    // Counts the bytes up to the highest one that is not zero, so 0 has none and is written as
    // three bits.
    for (std::uint64_t v = value; v != 0; v >>= 8)
        ++count;
    // Three bits hold at most seven bytes; a wider value keeps its low seven.
    count = std::min(count, 7);
    writeBits(static_cast<std::uint8_t>(count), 3);
    for (int i = 0; i < count; ++i)
        writeUInt8(static_cast<std::uint8_t>(value >> (8 * i)));
}

void PvBitStream::writeWChar(wchar_t value)
{
    writeUInt16(static_cast<std::uint16_t>(value));
}

void PvBitStream::writeFloat(float value)
{
    writeDouble(value);
}

void PvBitStream::writeDouble(double value)
{
    // The short forms are exact matches by definition of the format: -0.0 compares equal to 0.0
    // and takes the zero form too.
    if (value == 0.0) {
        if (!putWordInPlace(2, 2))
            writeBits(2, 2);
    } else if (value == 1.0) {
        if (!putWordInPlace(1, 2))
            writeBits(1, 2);
    } else if (!putCodedRawInRoom(value)) {
        // The prefix and the image go out separately when they did not fit the room together. NaN
        // compares unequal to both short values and so comes this way too; writeRawDouble turns it
        // into 0.0.
        if (!putWordInPlace(0, 2))
            writeBits(0, 2);
        writeRawDouble(value);
    }
}

bool PvBitStream::putCodedRawInRoom(double value)
{
    // The code 00 and the raw image, 66 bits, at the end of the data in the record's room: one
    // word and two bytes from the byte position, as the code's and the image's writes leave them.
    const std::uint64_t pos = m_bytePos;
    const unsigned offset = m_bitOffset;
    const std::uint64_t had = m_roomLength;
    // The fast form may write at the end of the data and nowhere else. Data beyond the position's
    // byte would be overwritten, so had must not exceed pos + 1; inside a byte, that byte must
    // already exist, so had must equal it. The ten bytes cover the worst case of 7 + 66 = 73 bits.
    if (m_pRoom == nullptr || pos + 10 > m_roomEnd || had > pos + 1
        || (offset != 0 && had != pos + 1))
        return false;
    const double v = sanitize(value);
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    // The little-endian image as one number, its first byte at the top.
    const std::uint64_t image = __builtin_bswap64(bits);
    unsigned char *b = m_pRoom + pos;
    // Keeps the bits written before the position. At the start of a byte the mask is empty, and a
    // byte beyond the data contributes nothing.
    const unsigned keep = had > pos ? (b[0] & (0xFF00u >> offset)) & 0xFFu : 0;
    const unsigned lead = offset + 2; // the kept bits and the code before the image
    // At offset 3 the lead is 5: three kept bits, two zero bits as the code, then the first 59
    // bits of the image. The shift alone leaves the code's bits clear.
    std::uint64_t w = (static_cast<std::uint64_t>(keep) << 56) | (image >> lead);
    // The image's last lead bits (2..9) start the ninth byte.
    const auto tail = static_cast<std::uint16_t>((image & ((1u << lead) - 1)) << (16 - lead));
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    w = __builtin_bswap64(w);
#endif
    std::memcpy(b, &w, 8);
    b[8] = static_cast<unsigned char>(tail >> 8);
    b[9] = static_cast<unsigned char>(tail);
    const unsigned end = offset + 66;
    // The length takes in the byte in which the next bit will be written. Offset 3 ends at bit 69
    // and gives pos + 9; offset 6 ends exactly at bit 72 and gives pos + 10, with an empty byte at
    // the end.
    const std::uint64_t length = pos + (end >> 3) + 1;
    m_flat->setLengthInRoom(length);
    // The buffer's length and this copy have to change together, since the room checks compare
    // against the copy.
    m_roomLength = length;
    setBitPos(pos * 8 + end);
    raiseLength();
    return true;
}

void PvBitStream::writePoint2d(const KtGePoint2d &value)
{
    writeRawDouble(value.x);
    writeRawDouble(value.y);
}

void PvBitStream::writePoint3d(const KtGePoint3d &value)
{
    writeDouble(value.x);
    writeDouble(value.y);
    writeDouble(value.z);
}

void PvBitStream::writeVector2d(const KtGeVector2d &value)
{
    writeRawDouble(value.x);
    writeRawDouble(value.y);
}

void PvBitStream::writeVector3d(const KtGeVector3d &value)
{
    writeDouble(value.x);
    writeDouble(value.y);
    writeDouble(value.z);
}

// The matrix is taken apart into origin and axes, which go out as raw doubles in the order
// readMatrix2d expects.
void PvBitStream::writeMatrix2d(const KtGeMatrix2d &value)
{
    KtGePoint2d origin;
    KtGeVector2d xAxis;
    KtGeVector2d yAxis;
    value.getCoordSystem(origin, xAxis, yAxis);
    writePoint2d(origin);
    writeVector2d(xAxis);
    writeVector2d(yAxis);
}

void PvBitStream::writeMatrix3d(const KtGeMatrix3d &value)
{
    KtGePoint3d origin;
    KtGeVector3d xAxis;
    KtGeVector3d yAxis;
    KtGeVector3d zAxis;
    value.getCoordSystem(origin, xAxis, yAxis, zAxis);
    writePoint3d(origin);
    writeVector3d(xAxis);
    writeVector3d(yAxis);
    writeVector3d(zAxis);
}

void PvBitStream::writeScale2d(const KtGeScale2d &value)
{
    writeRawDouble(value.sx);
    writeRawDouble(value.sy);
}

void PvBitStream::writeScale3d(const KtGeScale3d &value)
{
    writeDouble(value.sx);
    writeDouble(value.sy);
    writeDouble(value.sz);
}

// The selector is a mask naming the bit of value to write: value 6 with selector 2 writes a one.
void PvBitStream::writeBit(std::uint8_t value, std::uint8_t selector)
{
    if (!m_buf)
        return;
    const bool bit = (value & selector) != 0;
    if (!putBitInPlace(bit))
        writeBitSlow(bit);
}

// Overwrites bits already in the data without moving the stream's position or its end. The limit
// of 57 lets a run from any offset fit one 64-bit number, as 7 + 57 = 64.
bool PvBitStream::patchBits(std::uint64_t at, std::uint64_t bits, unsigned count)
{
    if (!m_flat || count == 0 || count > 57 || at + count > m_bitLength)
        return false;
    const std::uint64_t byte = at >> 3;
    const unsigned offset = static_cast<unsigned>(at & 7);
    // Eight bytes of the data from the first one touched, changed as one number: in the
    // record's room where it holds them, which the patch leaves as it is.
    if (m_pRoom != nullptr && byte + 8 <= m_roomLength) {
        // Ten bits at position 21 start in byte 2 at offset 5, so the shift is 49. The mask covers
        // those ten bits and all others are written back as they were.
        const unsigned shift = 64 - offset - count;
        const std::uint64_t mask = (~std::uint64_t{0} >> (64 - count)) << shift;
        const std::uint64_t w = loadBe64(m_pRoom + byte);
        storeBe64(m_pRoom + byte, (w & ~mask) | ((bits << shift) & mask));
        return true;
    }
    if (unsigned char *p = m_flat->heldWritableBytes(byte + 8)) {
        releaseBytes();
        const unsigned shift = 64 - offset - count;
        const std::uint64_t mask = (~std::uint64_t{0} >> (64 - count)) << shift;
        const std::uint64_t w = loadBe64(p + byte);
        storeBe64(p + byte, (w & ~mask) | ((bits << shift) & mask));
        return true;
    }
    // For runs too near the end to change eight bytes at once. The position is borrowed for the
    // write and put back whether or not it succeeds.
    const std::uint64_t kept = m_bytePos * 8 + m_bitOffset;
    setBitPos(at);
    const bool done = putBitsGrowing(bits, count);
    setBitPos(kept);
    return done;
}

// Puts up to 64 bits at the end of the data with one store. This needs nine bytes of space, since
// 64 bits from inside a byte straddle nine, and it is refused when data lies beyond the position's
// byte, which the wide store would destroy.
bool PvBitStream::putWordGeneral(std::uint64_t bits, unsigned count, bool clearAfter)
{
    const std::uint64_t pos = m_bytePos;
    const unsigned offset = m_bitOffset;
    std::uint64_t had = 0;
    unsigned char *p = nullptr;
    const bool inRoom =
            (m_pRoom != nullptr || (m_roomWanted && takeRoom())) && pos + 9 <= m_roomEnd;
    if (inRoom) {
        p = m_pRoom;
        had = m_roomLength;
        // Refusing changes neither position nor data, so the caller can take a slower path from
        // the same place.
        if (had > pos + 1 || (offset != 0 && had != pos + 1))
            return false;
    } else {
        if (!m_flat)
            return false;
        p = m_flat->ownRoom(pos + 9, had);
        // The buffer ends at the position's byte, or before it when the position starts a
        // byte.
        if (p == nullptr || had > pos + 1 || (offset != 0 && had != pos + 1))
            return false;
        releaseBytes();
    }
    storeWordAt(p + pos, pos, had, bits, count, clearAfter, inRoom);
    return true;
}

// Changes exactly count bits and keeps those after them, so patchBits can use it in the middle of
// the data. The offset and the count together must not exceed 64, or the shift below would be
// negative.
bool PvBitStream::putBitsGrowing(std::uint64_t bits, unsigned count)
{
    if (!m_flat)
        return false;
    const unsigned offset = m_bitOffset;
    const std::uint64_t end = m_bytePos * 8 + offset + count;
    // Mostly the buffer holds the bytes already: nothing to grow or check beyond that.
    unsigned char *p = m_flat->heldWritableBytes((end >> 3) + 1);
    if (p == nullptr) {
        // Inside a byte, the bits before the position must already be there, so this byte is
        // requested without growing; if it is missing the write is refused.
        if (offset != 0 && !m_flat->writableBytes(m_bytePos + 1, false))
            return false;
        // Includes the byte in which the next write begins, even when the run ends on a byte
        // boundary.
        p = m_flat->writableBytes((end >> 3) + 1, true);
        if (!p)
            return false;
    }
    releaseBytes();
    const unsigned shift = 64 - count - offset;
    const std::uint64_t mask = (~std::uint64_t{0} >> (64 - count)) << shift;
    const std::uint64_t put = (bits << shift) & mask;
    unsigned char *b = p + m_bytePos;
    b[0] = static_cast<unsigned char>((b[0] & ~(mask >> 56)) | (put >> 56));
    if (offset + count > 8) {
        b[1] = static_cast<unsigned char>((b[1] & ~(mask >> 48)) | (put >> 48));
        // Bytes that really receive bits: offset 3 with 20 bits ends at bit 23 and touches three.
        // The loop goes no further, so a following byte keeps its content.
        const unsigned touched = (offset + count + 7) >> 3;
        for (unsigned i = 2; i < touched; ++i) {
            const unsigned at = 56 - 8 * i;
            b[i] = static_cast<unsigned char>((b[i] & ~(mask >> at)) | (put >> at));
        }
    }
    setBitPos(end);
    raiseLength();
    return true;
}

// Needs m_flat to be set, which putBitInRoom checks before calling. The address is taken again
// after the second growth, as the memory may have moved.
bool PvBitStream::putBitGrowing(bool bit)
{
    if (putWordInPlace(bit ? 1 : 0, 1))
        return true;
    const unsigned offset = m_bitOffset;
    // The byte of the bit is held already unless the bit starts it.
    unsigned char *p = m_flat->writableBytes(m_bytePos + 1, offset == 0);
    // The last bit of a byte makes the buffer hold the byte after it.
    if (p != nullptr && offset == 7)
        p = m_flat->writableBytes(m_bytePos + 2, true);
    if (p == nullptr)
        return false;
    releaseBytes();
    pvSetBitAt(p[m_bytePos], offset, bit);
    setBitPos(m_bytePos * 8 + offset + 1);
    raiseLength();
    return true;
}

// Takes the buffer's whole present size as room, so that later small writes can store directly and
// just compare against m_roomEnd. m_roomLength starts as the length of the data already there.
bool PvBitStream::takeRoom()
{
    m_pRoom = nullptr;
    const std::uint64_t room = m_roomWanted && m_flat ? m_flat->PvFlatMemBuf::bufSize() : 0;
    std::uint64_t had = 0;
    unsigned char *p = room > 0 ? m_flat->ownRoom(room, had) : nullptr;
    if (p == nullptr) {
        // Remembered, so that each following write does not repeat the failed attempt.
        m_roomWanted = false;
        return false;
    }
    // The view held for reading is dropped, since writes through the room would otherwise change
    // the data behind it.
    m_pHeld = nullptr;
    m_heldReach = 0;
    m_pRoom = p;
    m_roomEnd = room;
    m_roomLength = had;
    return true;
}

bool PvBitStream::putBytesInRoom(const unsigned char *in, std::uint32_t count)
{
    if (m_pRoom == nullptr && !(m_roomWanted && takeRoom()))
        return false;
    const std::uint64_t pos = m_bytePos;
    const unsigned offset = m_bitOffset;
    const std::uint64_t had = m_roomLength;
    // Every store below then finds the room it needs at the end of the data.
    if (pos + count + 9 > m_roomEnd || had > pos + 1 || (offset != 0 && had != pos + 1))
        return false;
    // Whole words first, then the remaining one to seven bytes as one shorter number: 20 bytes
    // become two stores of 64 bits and one of 32.
    std::uint32_t i = 0;
    for (; i + 8 <= count; i += 8)
        (void)putWordInPlace(loadBe64(in + i), 64, true);
    if (i < count) {
        std::uint64_t bits = 0;
        for (std::uint32_t j = i; j < count; ++j)
            bits = (bits << 8) | in[j];
        (void)putWordInPlace(bits, 8 * (count - i), true);
    }
    return true;
}

bool PvBitStream::putBitInRoom(bool bit)
{
    const unsigned offset = m_bitOffset;
    const std::uint64_t pos = m_bytePos;
    // The last bit of a byte also asks for the byte after it, so that the position always lies in
    // a byte the buffer holds.
    const std::uint64_t need = pos + (offset == 7 ? 2 : 1);
    unsigned char *p = nullptr;
    if (m_pRoom != nullptr || takeRoom()) {
        const std::uint64_t had = m_roomLength;
        // The bytes are part of the data already, so just the one bit changes and its neighbours
        // stay.
        if (need <= had) {
            p = m_pRoom;
        } else if (need <= m_roomEnd && pos <= had && (pos < had || offset == 0)) {
            // The bytes the bit adds to the data hold only the bit, as the word store leaves
            // them.
            p = m_pRoom;
            for (std::uint64_t i = had; i < need; ++i)
                p[i] = 0;
            m_flat->setLengthInRoom(need);
            m_roomLength = need;
        }
    }
    // Without usable room the bit goes to memory the buffer already holds, and if that is too
    // short, to the path that grows it.
    if (p == nullptr) {
        if (!m_flat)
            return false;
        p = m_flat->heldWritableBytes(need);
        if (p == nullptr)
            return putBitGrowing(bit);
        releaseBytes();
    }
    pvSetBitAt(p[pos], offset, bit);
    setBitPos(pos * 8 + offset + 1);
    raiseLength();
    return true;
}

void PvBitStream::writeFlagRunOutOfRoom(std::uint64_t bits, unsigned count)
{
    if (!m_buf || putBitsInPlace(bits, count))
        return;
    // Goes from the highest bit of the run down to bit 0, the order in which the single store
    // would place them.
    for (unsigned i = count; i-- > 0;)
        writeBool(((bits >> i) & 1) != 0);
}

// m_mask and m_bitOffset describe the same bit, the mask being 0x80 shifted right by the offset,
// and must be moved together.
void PvBitStream::writeBitSlow(bool bit)
{
    // A bit that starts a byte grows the buffer to hold it.
    if (unsigned char *p = writable(m_bytePos + 1, m_mask == 0x80)) {
        // The byte is in memory: changed in place, as fetch and store would.
        p[m_bytePos] = bit ? static_cast<std::uint8_t>(p[m_bytePos] | m_mask)
                           : static_cast<std::uint8_t>(p[m_bytePos] & ~m_mask);
    } else {
        const std::uint8_t cur = fetch(m_bytePos);
        store(m_bytePos, bit ? static_cast<std::uint8_t>(cur | m_mask)
                             : static_cast<std::uint8_t>(cur & ~m_mask));
    }
    m_mask >>= 1;
    ++m_bitOffset;
    // The mask runs empty after the eighth bit: the position goes to the next byte, and the buffer
    // is made to hold it.
    if (m_mask == 0) {
        m_mask = 0x80;
        m_bitOffset = 0;
        ++m_bytePos;
        ensureBytes(m_bytePos + 1);
    }
    raiseLength();
}

void PvBitStream::readBits(std::uint8_t &value, int count)
{
    // One to seven bits. Any other count, or too little data, leaves the value and the position
    // untouched.
    if (count < 1 || count > 7 || !m_buf || bitsLeft() < static_cast<std::uint64_t>(count))
        return;
    const unsigned offset = m_bitOffset;
    std::uint64_t w;
    if (window(w)) {
        value = static_cast<std::uint8_t>(w >> (64 - count));
        setBitPos(m_bytePos * 8 + offset + static_cast<unsigned>(count));
        return;
    }
    const std::uint8_t b0 = fetch(m_bytePos);
    if (offset + count <= 8) {
        // The left shift and the 0xFF drop the bits already read, and the right shift drops those
        // after the run.
        value = static_cast<std::uint8_t>(((b0 << offset) & 0xFF) >> (8 - count));
        if (offset + count == 8) {
            ++m_bytePos;
            m_bitOffset = 0;
            m_mask = 0x80;
        } else {
            m_bitOffset = static_cast<std::uint8_t>(offset + count);
            m_mask = static_cast<std::uint8_t>(0x80u >> m_bitOffset);
        }
        return;
    }
    const unsigned rest = offset + count - 8;
    const std::uint8_t b1 = fetch(m_bytePos + 1);
    // Five bits at offset 6 take the low two of the first byte and the top three of the second;
    // rest is 3 and makes space for the latter.
    value = static_cast<std::uint8_t>(((((b0 << offset) & 0xFF) >> offset) << rest)
                                      | (b1 >> (8 - rest)));
    ++m_bytePos;
    m_bitOffset = static_cast<std::uint8_t>(rest);
    m_mask = static_cast<std::uint8_t>(0x80u >> rest);
}

void PvBitStream::writeBits(std::uint8_t value, int count)
{
    if (count < 1 || count > 7 || !m_buf)
        return;
    if (putBitsInPlace(value, static_cast<unsigned>(count)))
        return;
    // Highest bit first, as readBits expects; bits of value above count are ignored.
    for (int i = count - 1; i >= 0; --i)
        writeBitSlow(((value >> i) & 1) != 0);
}

// Copies to - from bits from this stream's position to bit from of the destination. This stream
// moves on, while the destination's position is restored in the end.
void PvBitStream::readBits(PvBitStream *destination, std::uint64_t from, std::uint64_t to)
{
    if (!destination || to < from)
        return;
    const std::uint64_t remembered = destination->tell();
    destination->setBitPos(from);
    const std::uint64_t n = to - from;
    // Checked before the first block, so that a source that is too short changes nothing in the
    // destination's data.
    if (bitsLeft() < n) {
        destination->setBitPos(remembered);
        return;
    }
    unsigned char block[4096];
    // Whole bytes go in blocks of up to 4096 and the rest as bits: 20 bits are two bytes and four
    // bits. Neither stream needs to stand on a byte boundary.
    for (std::uint64_t bytes = n / 8; bytes > 0;) {
        const auto chunk = static_cast<std::uint32_t>(std::min<std::uint64_t>(bytes, sizeof block));
        readBytes(block, chunk);
        destination->writeBytes(block, chunk);
        bytes -= chunk;
    }
    const int tail = static_cast<int>(n % 8);
    if (tail > 0) {
        std::uint8_t bits = 0;
        readBits(bits, tail);
        destination->writeBits(bits, tail);
    }
    destination->setBitPos(remembered);
}

void PvBitStream::readRawDoubleSlow(double &value)
{
    unsigned char b[8];
    if (!m_buf || bitsLeft() < 64)
        return;
    std::uint64_t bits;
    if (take64(bits)) {
        // The stream holds the little-endian image: its first byte is the lowest.
        const std::uint64_t image = byteSwap(bits);
        double v;
        std::memcpy(&v, &image, sizeof v);
        value = sanitize(v);
        return;
    }
    // The last eight bytes of a buffer are read here, as take64 refuses them for want of a ninth.
    readBytes(b, 8);
    value = sanitize(doubleFromLe(b));
}

void PvBitStream::writeRawDouble(double value)
{
    // Applied when writing as well as when reading, so a value read back equals the one that was
    // stored.
    const double v = sanitize(value);
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    // The little-endian image as one number, its first byte at the top, as writeBytes puts it.
    if (putWordInPlace(__builtin_bswap64(bits), 64, true))
        return;
    unsigned char b[8];
    storeLe64(b, bits);
    writeBytes(b, 8);
}

void PvBitStream::readRawUInt64(std::uint64_t &value)
{
    unsigned char b[8];
    if (!m_buf || bitsLeft() < 64)
        return;
    std::uint64_t bits;
    if (take64(bits)) {
        value = byteSwap(bits);
        return;
    }
    readBytes(b, 8);
    value = loadLe64(b);
}

void PvBitStream::writeRawUInt64(std::uint64_t value)
{
    // Four pieces, lowest first, give the same little-endian bytes that readRawUInt64 expects.
    for (int i = 0; i < 4; ++i)
        writeRawUInt16(static_cast<std::uint16_t>(value >> (16 * i)));
}

void PvBitStream::writeRawUInt16(std::uint16_t value)
{
    // The bytes are swapped because the run is sent from its top: 0x012C becomes 0x2C01, and the
    // low byte leaves first.
    if (m_buf && putBitsInPlace(((value & 0xFFu) << 8) | (value >> 8), 16))
        return;
    writeUInt8(static_cast<std::uint8_t>(value));
    writeUInt8(static_cast<std::uint8_t>(value >> 8));
}

void PvBitStream::writeRawUInt32(std::uint32_t value)
{
    if (m_buf && putBitsInPlace(byteSwap32(value), 32))
        return;
    writeRawUInt16(static_cast<std::uint16_t>(value));
    writeRawUInt16(static_cast<std::uint16_t>(value >> 16));
}

void PvBitStream::readRawUInt16(std::uint16_t &value)
{
    if (!m_buf || bitsLeft() < 16)
        return;
    std::uint64_t w;
    if (window(w)) {
        // The first stream byte is the low one: it comes down from the top of the window, and the
        // second moves into bits 8 to 15.
        value = static_cast<std::uint16_t>((w >> 56) | ((w >> 40) & 0xFF00));
        m_bytePos += 2;
        return;
    }
    std::uint8_t lo = 0;
    std::uint8_t hi = 0;
    readUInt8(lo);
    readUInt8(hi);
    value = static_cast<std::uint16_t>(lo | (hi << 8));
}

void PvBitStream::readRawUInt32(std::uint32_t &value)
{
    // Tested for the whole value up front, so that a short stream never gives up just the lower
    // half.
    if (bitsLeft() < 32)
        return;
    std::uint16_t lo = 0;
    std::uint16_t hi = 0;
    readRawUInt16(lo);
    readRawUInt16(hi);
    value = static_cast<std::uint32_t>(lo) | (static_cast<std::uint32_t>(hi) << 16);
}

// Sets where reading ends and returns the previous end, so a caller can put it back later. For a
// buffer of 10 bytes, a request for 100 bits gives 80. The read position is not moved.
std::uint64_t PvBitStream::setBitLength(std::uint64_t bits)
{
    const std::uint64_t old = m_bitLength;
    // The end often comes from the data: it never lies past the bytes the buffer holds (held
    // bytes are the buffer's, as long as the buffer is).
    const std::uint64_t held = m_pHeld ? m_heldLength * 8
                               : m_buf ? static_cast<std::uint64_t>(m_buf->length()) * 8
                                       : 0;
    m_bitLength = bits < held ? bits : held;
    return old;
}
