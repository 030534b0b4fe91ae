// Shared behaviour of the byte streams.
#include "PvStreamBuf.h"

#include "PvException.h"

#include <algorithm>

PvStreamBuf::~PvStreamBuf() = default;

bool PvStreamBuf::isEOS()
{
    return tell() >= length();
}

void PvStreamBuf::setlength(std::uint64_t) {}

void PvStreamBuf::rewind()
{
    seek(0, PvIO::eSeekBegin);
}

// There is no directly addressable memory at this level, so callers have to be prepared for null.
unsigned char *PvStreamBuf::buffer()
{
    return nullptr;
}

const unsigned char *PvStreamBuf::buffer() const
{
    return nullptr;
}

unsigned char PvStreamBuf::readByte()
{
    // Preset so that the returned byte is defined even if the read leaves it untouched.
    unsigned char b = 0;
    readBytes(&b, 1);
    return b;
}

unsigned char PvStreamBuf::readByte(std::uint64_t position)
{
    unsigned char b = 0;
    readBytes(position, &b, 1);
    return b;
}

void PvStreamBuf::writeByte(unsigned char byte)
{
    writeBytes(&byte, 1);
}

void PvStreamBuf::writeByte(std::uint64_t position, unsigned char byte)
{
    writeBytes(position, &byte, 1);
}

unsigned char PvStreamBuf::getByte()
{
    unsigned char b = 0;
    // Passes the current position explicitly, as only the positional form of getBytes is used
    // here.
    getBytes(tell(), &b, 1);
    return b;
}

unsigned char PvStreamBuf::getByte(std::uint64_t position)
{
    unsigned char b = 0;
    getBytes(position, &b, 1);
    return b;
}

void PvStreamBuf::setByte(unsigned char byte)
{
    setBytes(tell(), &byte, 1);
}

void PvStreamBuf::setByte(std::uint64_t position, unsigned char byte)
{
    setBytes(position, &byte, 1);
}

namespace {
void checkRange(std::uint64_t position, std::uint32_t count, std::uint64_t length)
{
    // The first test guarantees that the subtraction cannot wrap, and position + count, which
    // could, is not computed. With length 10, position 8 allows a count of 2 but not 3; position
    // 10 allows only 0.
    if (position > length || count > length - position)
        throw PvException(L"Out of stream buffer!", 0);
}
} // namespace

void PvStreamBuf::readBytes(std::uint64_t position, void *buf, std::uint32_t count)
{
    // Checked before any seek, so a rejected range leaves the position unchanged.
    checkRange(position, count, length());
    std::uint64_t current = tell();
    if (current == position) {
        readBytes(buf, count);
        return;
    }
    seek(position, PvIO::eSeekBegin);
    readBytes(buf, count);
    seek(current, PvIO::eSeekBegin);
}

void PvStreamBuf::writeBytes(std::uint64_t position, const void *buf, std::uint32_t count)
{
    // The limit is the current length, so a positional write can overwrite bytes but cannot extend
    // the stream.
    checkRange(position, count, length());
    std::uint64_t current = tell();
    if (current == position) {
        writeBytes(buf, count);
        return;
    }
    seek(position, PvIO::eSeekBegin);
    writeBytes(buf, count);
    seek(current, PvIO::eSeekBegin);
}

namespace {
constexpr std::uint32_t kCopyChunk = 4096;
}

// Appends at this stream's own position, which moves on with the writes, while the source gets its
// position back at the end. A null source is ignored.
void PvStreamBuf::copyFrom(PvStreamBuf *source, std::uint64_t from, std::uint64_t to)
{
    if (!source)
        return;
    std::uint64_t saved = source->tell();
    std::uint64_t count = 0;
    // Two zeros mean "from the source's position to its end": length 10 at position 4 gives 6
    // bytes. Otherwise the bounds may come in either order, and equal ones copy nothing.
    if (from == 0 && to == 0) {
        std::uint64_t end = source->length();
        count = end > saved ? end - saved : 0;
    } else {
        source->seek(std::min(from, to), PvIO::eSeekBegin);
        count = from > to ? from - to : to - from;
    }
    unsigned char chunk[kCopyChunk];
    while (count > 0) {
        // The minimum is at most 4096, so the narrowing cast loses nothing. A count of 10000 goes
        // as 4096, 4096 and 1808.
        std::uint32_t n = static_cast<std::uint32_t>(std::min<std::uint64_t>(count, kCopyChunk));
        source->readBytes(chunk, n);
        writeBytes(chunk, n);
        count -= n;
    }
    source->seek(saved, PvIO::eSeekBegin);
}

// Here from and to describe a range in the destination, not in this stream. The bytes come from
// this stream's current position, which is restored afterwards; the destination is left after the
// last byte written.
void PvStreamBuf::copyTo(PvStreamBuf *destination, std::uint64_t from, std::uint64_t to)
{
    if (!destination)
        return;
    std::uint64_t saved = tell();
    std::uint64_t count = 0;
    // Two zeros mean the space between the destination's position and its end, so a destination
    // already at its end receives nothing.
    if (from == 0 && to == 0) {
        std::uint64_t end = destination->length();
        std::uint64_t at = destination->tell();
        count = end > at ? end - at : 0;
    } else {
        destination->seek(std::min(from, to), PvIO::eSeekBegin);
        count = from > to ? from - to : to - from;
    }
    std::uint64_t end = length();
    // Limits the copy to what this stream still holds: a range of 100 with 30 bytes left copies
    // 30, and a position past the end copies none.
    count = std::min(count, end > saved ? end - saved : 0);
    unsigned char chunk[kCopyChunk];
    while (count > 0) {
        std::uint32_t n = static_cast<std::uint32_t>(std::min<std::uint64_t>(count, kCopyChunk));
        readBytes(chunk, n);
        destination->writeBytes(chunk, n);
        count -= n;
    }
    seek(saved, PvIO::eSeekBegin);
}

PvMemStreamBuf::~PvMemStreamBuf() = default;
