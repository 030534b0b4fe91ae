// A file held whole in memory over a disk file.
#include "PvUnixFile.h"

#include "PvHeap.h"

#include <algorithm>
#include <cstring>
#include <limits>

// Reads a disk file into one memory block on create, serves reads, writes and seeks from that
// block, and puts it back on disk whole on flush. The position stays within 0 and the size, and
// the size within the capacity, which write raises through grow before it copies. Changed content
// is marked by m_dirty, which flush tests and clears once the disk has taken it. The destructor
// frees the block without flushing, so changes need flush or close(true) first.
PvUnixFile<KtDbMemoryBlockBuffer>::PvUnixFile(const wchar_t *fullName)
    : PvCommonFile(fullName), m_disk(fullName)
{}

PvUnixFile<KtDbMemoryBlockBuffer>::~PvUnixFile()
{
    _pvFree(m_pImage);
}

// Capacity only rises here. The new block is filled before the old one is freed, so a failure
// leaves image, size and capacity as they were, with 6 in m_status.
bool PvUnixFile<KtDbMemoryBlockBuffer>::grow(std::int64_t needed)
{
    if (needed <= m_capacity)
        return true;
    // By the step, or by the missing length rounded up to whole 8-byte words when that is more.
    const std::int64_t missing = needed - m_capacity;
    // With a step below the missing length, 10 missing bytes add 16, and 16 add 24, since a whole
    // word is added even to an exact multiple.
    const std::int64_t more = m_growStep >= missing ? m_growStep : (missing / 8) * 8 + 8;
    const std::int64_t capacity = static_cast<std::int64_t>(m_capacity) + more;
    // The sum is formed in 64 bits so that it can be checked before it is narrowed to the 32-bit
    // m_capacity.
    if (capacity > std::numeric_limits<std::int32_t>::max()) {
        m_status = 6;
        return false;
    }
    unsigned char *image = static_cast<unsigned char *>(_pvMalloc(static_cast<size_t>(capacity)));
    if (!image) {
        m_status = 6;
        return false;
    }
    if (m_pImage && m_size > 0)
        std::memcpy(image, m_pImage, static_cast<size_t>(m_size));
    _pvFree(m_pImage);
    m_pImage = image;
    m_capacity = static_cast<std::int32_t>(capacity);
    return true;
}

// A return of 0 does not prove the content was loaded: an overlong file leaves 3 in m_status and a
// short read 1002, both still returning 0. A failed grow returns 5, and an error from the disk
// file is passed on unchanged.
int PvUnixFile<KtDbMemoryBlockBuffer>::create(int createMode, std::uint32_t accessMode,
                                              std::uint32_t shareMode)
{
    const int opened = m_disk.create(createMode, accessMode, shareMode);
    if (opened != 0)
        return opened;
    const std::int64_t length = m_disk.size();
    if (length <= 0)
        return 0;
    if (length > 0x7FFFFFFE) {
        m_status = 3;
        return 0;
    }
    if (!grow((length / 8) * 8 + 8)) {
        m_status = 6;
        return 5;
    }
    (void)m_disk.seek(0, 1, 0);
    const std::uint32_t count = static_cast<std::uint32_t>(length);
    if (m_disk.read(m_pImage, count) != count) {
        m_status = 1002;
        return 0;
    }
    // Set only after the full read, so a short one never passes off unread bytes as content.
    m_size = static_cast<std::int32_t>(length);
    m_position = 0;
    m_status = 0;
    return 0;
}

std::uint32_t PvUnixFile<KtDbMemoryBlockBuffer>::read(void *bytes, std::uint32_t count)
{
    if (!bytes || !m_pImage) {
        m_status = 41;
        return 0;
    }
    // Cannot wrap around as unsigned, because the position never passes the size.
    const std::uint32_t available = static_cast<std::uint32_t>(m_size - m_position);
    const std::uint32_t moved = std::min(count, available);
    std::memcpy(bytes, m_pImage + m_position, moved);
    m_position += static_cast<std::int32_t>(moved);
    // A short read still delivers what there is: at position 90 of 100, asking for 20 moves 10
    // bytes and leaves 41.
    m_status = moved < count ? 41 : 0;
    return moved;
}

std::uint32_t PvUnixFile<KtDbMemoryBlockBuffer>::write(const void *bytes, std::uint32_t count)
{
    if (!bytes || count == 0) {
        m_status = 0;
        return 0;
    }
    if (!grow(static_cast<std::int64_t>(m_position) + count))
        return 0;
    std::memcpy(m_pImage + m_position, bytes, count);
    m_position += static_cast<std::int32_t>(count);
    // Overwriting inside the content keeps the size: 30 bytes at position 20 of 100 leave it at
    // 100, while at position 90 they raise it to 120.
    m_size = std::max(m_size, m_position);
    // Written bytes live only in the image until flush: without the mark they would never
    // reach the disk.
    m_dirty = true;
    m_status = 0;
    return count;
}

// The distance is a magnitude and the direction carries the sign. A refused request leaves the
// position alone and returns it, so a caller must compare the result with what it asked for.
std::int64_t PvUnixFile<KtDbMemoryBlockBuffer>::seek(std::int64_t distance, int direction,
                                                     int origin)
{
    if (distance < 0 || distance > 0x7FFFFFFF)
        return m_position;
    std::int64_t target = m_position;
    if (origin == 0 && direction == 1)
        target = distance;
    else if (origin == 1)
        target = direction == 1 ? m_position + distance : m_position - distance;
    else if (origin == 2 && direction == -1)
        target = m_size - distance;
    // The end itself is allowed, so that a write can append; anything beyond is refused, which
    // keeps gaps out of the image.
    if (target >= 0 && target <= m_size)
        m_position = static_cast<std::int32_t>(target);
    return m_position;
}

bool PvUnixFile<KtDbMemoryBlockBuffer>::flush()
{
    if (!m_disk.isOpened())
        return false;
    if (!m_dirty)
        return true;
    (void)m_disk.seek(0, 1, 0);
    const std::uint32_t count = static_cast<std::uint32_t>(m_size);
    const bool complete = count == 0 || m_disk.write(m_pImage, count) == count;
    (void)m_disk.flush();
    m_status = complete ? 0 : 1003;
    // After a short write the mark stays, so the next flush writes the whole image again.
    if (complete)
        m_dirty = false;
    return complete;
}

// The outcome of the flush is not returned; status() gives 1003 if the disk took too little. The
// image is kept, so its content can still be read after closing.
void PvUnixFile<KtDbMemoryBlockBuffer>::close(bool flag)
{
    if (flag)
        (void)flush();
    m_disk.close(false);
}

void PvUnixFile<KtDbMemoryBlockBuffer>::setFullName(const wchar_t *name)
{
    PvCommonFile::setFullName(name);
    m_disk.setFullName(name);
}

std::int64_t PvUnixFile<KtDbMemoryBlockBuffer>::tell()
{
    return m_position;
}

std::int64_t PvUnixFile<KtDbMemoryBlockBuffer>::size()
{
    return m_size;
}

void *PvUnixFile<KtDbMemoryBlockBuffer>::id()
{
    return m_disk.id();
}

bool PvUnixFile<KtDbMemoryBlockBuffer>::isOpened()
{
    return m_disk.isOpened();
}

std::uint32_t PvUnixFile<KtDbMemoryBlockBuffer>::fileIdentifier()
{
    return m_disk.fileIdentifier();
}

int PvUnixFile<KtDbMemoryBlockBuffer>::status()
{
    return m_status;
}

void PvUnixFile<KtDbMemoryBlockBuffer>::setEOF(bool) {}

void PvUnixFile<KtDbMemoryBlockBuffer>::deleteFile() {}
