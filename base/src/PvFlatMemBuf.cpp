// Growable memory stream.
#include "PvFlatMemBuf.h"

#include "PvException.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace {
// The vector counts in 32-bit signed lengths.
constexpr std::uint64_t kMaxLength = INT32_MAX;

[[noreturn]] void outOfBuffer()
{
    throw PvException(L"Out of stream buffer!", 0);
}

// position + count within limit, without overflow.
bool fits(std::uint64_t position, std::uint64_t count, std::uint64_t limit)
{
    // The first test keeps limit - position from wrapping below zero. With position 8, count 3 and
    // limit 10, 3 <= 2 fails.
    return position <= limit && count <= limit - position;
}
} // namespace

PvFlatMemBuf::PvFlatMemBuf() = default;

PvFlatMemBuf::~PvFlatMemBuf()
{
    m_data.setLogicalLength(0);
}

bool PvFlatMemBuf::isEOS()
{
    // The position can lie beyond the end after setlength() shrinks the stream, hence >= and not
    // ==.
    return m_position >= length();
}

std::uint64_t PvFlatMemBuf::tell()
{
    return m_position;
}

std::uint64_t PvFlatMemBuf::length()
{
    return static_cast<std::uint64_t>(m_data.length());
}

std::uint64_t PvFlatMemBuf::bufSize() const
{
    return static_cast<std::uint64_t>(m_data.physicalLength());
}

unsigned char *PvFlatMemBuf::bytes()
{
    // Without storage the answer is null, which is why the copying methods skip memcpy when count
    // is 0.
    return m_data.physicalLength() > 0 ? m_data.begin() : nullptr;
}

// Sets the length; new bytes before zeroEnd read as 0. A write passes its start, so only the gap
// between the old end and the written bytes is cleared, never the bytes it is about to copy.
void PvFlatMemBuf::grow(std::uint64_t newLength, std::uint64_t zeroEnd)
{
    // Checked before the cast to int below, which could not hold a larger value.
    if (newLength > kMaxLength)
        outOfBuffer();
    std::uint64_t old = length();
    m_data.setLogicalLength(static_cast<int>(newLength));
    // With old length 4, grow(10, 7) clears bytes 4 to 6 and leaves 7 to 9 to the writer. When
    // shrinking, end is not above old and nothing is cleared.
    std::uint64_t end = std::min(newLength, zeroEnd);
    if (end > old)
        std::memset(bytes() + old, 0, static_cast<std::size_t>(end - old));
}

// The pointer is to the start of the buffer, not to the added part, and a later growth may
// invalidate it.
unsigned char *PvFlatMemBuf::extendedBytes(std::uint64_t length)
{
    grow(length);
    return bytes();
}

// The position is left alone, so after a shrink it may lie past the end; readByte() then throws.
void PvFlatMemBuf::setlength(std::uint64_t newLength)
{
    grow(newLength);
}

void PvFlatMemBuf::resize(std::uint64_t newLength)
{
    grow(newLength);
}

void PvFlatMemBuf::truncate()
{
    grow(m_position);
}

void PvFlatMemBuf::rewind()
{
    m_position = 0;
}

unsigned char *PvFlatMemBuf::buffer()
{
    return bytes();
}

const unsigned char *PvFlatMemBuf::buffer() const
{
    return m_data.physicalLength() > 0 ? m_data.asArrayPtr() : nullptr;
}

// With length 10 and position 4, forward 3 and end 3 both reach 7, while backward 5 throws. A
// refused seek leaves the position as it was.
std::uint64_t PvFlatMemBuf::seek(std::uint64_t offset, PvIO::SeekType type)
{
    std::uint64_t target = 0;
    switch (type) {
    case PvIO::eSeekBegin:
        target = offset;
        break;
    case PvIO::eSeekForward:
        // Subtracting on the limit side avoids a wrapped sum; the position itself never exceeds
        // kMaxLength.
        if (offset > kMaxLength - m_position)
            outOfBuffer();
        target = m_position + offset;
        break;
    case PvIO::eSeekBackward:
        if (offset > m_position)
            outOfBuffer();
        target = m_position - offset;
        break;
    case PvIO::eSeekEnd:
        if (offset > length())
            outOfBuffer();
        target = length() - offset;
        break;
    default:
        target = 0;
        break;
    }
    moveTo(target);
    return m_position;
}

void PvFlatMemBuf::moveTo(std::uint64_t position)
{
    if (position > length())
        outOfBuffer();
    // The narrowing loses nothing, since the length is at most INT32_MAX.
    m_position = static_cast<std::uint32_t>(position);
}

unsigned char PvFlatMemBuf::readByte()
{
    if (m_position >= length())
        throw PvException(L"End of stream buffer!", 0);
    // as_const picks the const buffer(), so reads go through asArrayPtr() and not begin().
    return std::as_const(*this).buffer()[m_position++];
}

// Peeks: unlike readByte(), it does not advance.
unsigned char PvFlatMemBuf::getByte()
{
    return getByte(m_position);
}

unsigned char PvFlatMemBuf::getByte(std::uint64_t position)
{
    if (position >= length())
        outOfBuffer();
    return std::as_const(*this).buffer()[position];
}

void PvFlatMemBuf::setByte(unsigned char byte)
{
    setByte(m_position, byte);
}

void PvFlatMemBuf::setByte(std::uint64_t position, unsigned char byte)
{
    if (position >= length())
        outOfBuffer();
    buffer()[position] = byte;
}

void PvFlatMemBuf::writeByte(unsigned char byte)
{
    std::uint64_t at = m_position;
    if (at + 1 > kMaxLength)
        outOfBuffer();
    // The stream ends after the byte, also when it was longer.
    if (at + 1 > length())
        grow(at + 1, at);
    else
        m_data.setLogicalLength(static_cast<int>(at + 1));
    // The pointer is fetched only after the length is set, because growth may move the storage.
    bytes()[at] = byte;
    ++m_position;
}

// Unlike the sequential form, this keeps any bytes after the written one and leaves the position
// on that byte. Writing at 7 in a stream of length 4 gives length 8, with bytes 4 to 6 zero.
void PvFlatMemBuf::writeByte(std::uint64_t position, unsigned char byte)
{
    if (position >= kMaxLength)
        outOfBuffer();
    if (position + 1 > length())
        grow(position + 1, position);
    bytes()[position] = byte;
    m_position = static_cast<std::uint32_t>(position);
}

// All or nothing: a request reaching past the end throws before anything is copied or the position
// moves.
void PvFlatMemBuf::readBytes(void *buf, std::uint32_t count)
{
    if (!fits(m_position, count, length()))
        outOfBuffer();
    if (count)
        std::memcpy(buf, std::as_const(*this).buffer() + m_position, count);
    m_position += count;
}

void PvFlatMemBuf::readBytes(std::uint64_t position, void *buf, std::uint32_t count)
{
    if (!fits(position, count, length()))
        outOfBuffer();
    if (count)
        std::memcpy(buf, std::as_const(*this).buffer() + position, count);
}

// Growing may move the storage, so bytes taken from this stream's own buffer are copied first.
bool PvFlatMemBuf::pointsInto(const void *p) const
{
    const unsigned char *own = buffer();
    auto *byte = static_cast<const unsigned char *>(p);
    // The range spans the whole capacity, not just the length, because growth can move all of it.
    return own && byte >= own && byte < own + bufSize();
}

void PvFlatMemBuf::writeBytes(const void *buf, std::uint32_t count)
{
    if (count && pointsInto(buf)) {
        std::vector<unsigned char> copy(static_cast<const unsigned char *>(buf),
                                        static_cast<const unsigned char *>(buf) + count);
        // The copy lies outside this stream's storage, so the nested call takes the direct path.
        writeBytes(copy.data(), count);
        return;
    }
    std::uint64_t at = m_position;
    if (!fits(at, count, kMaxLength))
        outOfBuffer();
    // The stream ends where the write ends, so a write of 0 bytes at position 3 of 10 cuts it to
    // 3.
    std::uint64_t end = at + count;
    if (end > length())
        grow(end, at);
    else
        m_data.setLogicalLength(static_cast<int>(end));
    if (count)
        std::memcpy(bytes() + at, buf, count);
    m_position = static_cast<std::uint32_t>(end);
}

void PvFlatMemBuf::writeBytes(std::uint64_t position, const void *buf, std::uint32_t count)
{
    if (count && pointsInto(buf)) {
        std::vector<unsigned char> copy(static_cast<const unsigned char *>(buf),
                                        static_cast<const unsigned char *>(buf) + count);
        writeBytes(position, copy.data(), count);
        return;
    }
    if (!fits(position, count, kMaxLength))
        outOfBuffer();
    std::uint64_t end = position + count;
    if (end > length())
        grow(end, position);
    if (count)
        std::memcpy(bytes() + position, buf, count);
    // The position goes to the start of the written bytes, so a sequential write that follows
    // overwrites them.
    m_position = static_cast<std::uint32_t>(position);
}

void PvFlatMemBuf::getBytes(void *buf, std::uint32_t count)
{
    getBytes(m_position, buf, count);
}

void PvFlatMemBuf::getBytes(std::uint64_t position, void *buf, std::uint32_t count)
{
    // The limit here is the capacity, whereas readBytes() and setBytes() stop at the length.
    if (!fits(position, count, bufSize()))
        outOfBuffer();
    if (count)
        std::memcpy(buf, std::as_const(*this).buffer() + position, count);
}

void PvFlatMemBuf::setBytes(const void *buf, std::uint32_t count)
{
    setBytes(m_position, buf, count);
}

void PvFlatMemBuf::setBytes(std::uint64_t position, const void *buf, std::uint32_t count)
{
    if (!fits(position, count, length()))
        outOfBuffer();
    if (count)
        std::memcpy(buffer() + position, buf, count);
}

// Never shrinks and leaves the length alone. The result is the capacity actually held, which may
// exceed the request.
std::uint64_t PvFlatMemBuf::reserve(std::uint64_t capacity)
{
    if (capacity > kMaxLength)
        outOfBuffer();
    if (bufSize() < capacity)
        m_data.setPhysicalLength(static_cast<int>(capacity));
    return bufSize();
}

void PvFlatMemBuf::open(const void *data, std::uint32_t size, std::uint64_t position)
{
    // Closing comes before the range check, so an open that is refused leaves an empty stream at
    // position 0.
    close();
    if (!fits(position, size, kMaxLength))
        outOfBuffer();
    grow(position + size);
    // With null data the length is still set and only the copy is skipped.
    if (data && size)
        std::memcpy(bytes(), data, size);
    m_position = static_cast<std::uint32_t>(position);
}

void PvFlatMemBuf::close()
{
    m_position = 0;
    m_data.setLogicalLength(0);
}
