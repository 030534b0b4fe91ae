/*
 * Presents a caller's memory block as a stream buffer of fixed size. Opening stores the address
 * and size, later writes go straight into that block, and the base class keeps the position
 * through tell and moveTo. A write that does not fit whole is dropped without a report, and
 * requests to grow leave the block as it is.
 */
#include "PvFlatMemBufWrapper.h"

#include <cstring>

PvFlatMemBufWrapper::~PvFlatMemBufWrapper() = default;

void PvFlatMemBufWrapper::open(const void *data, std::uint32_t size, std::uint64_t position)
{
    // The block is the caller's and is written in place; only the pointer is kept.
    m_pData = static_cast<unsigned char *>(const_cast<void *>(data));
    m_size = data ? size : 0;
    moveTo(position);
}

void PvFlatMemBufWrapper::close()
{
    PvFlatMemBuf::close();
    m_pData = nullptr;
    m_size = 0;
}

std::uint64_t PvFlatMemBufWrapper::length()
{
    return m_size;
}

std::uint64_t PvFlatMemBufWrapper::bufSize() const
{
    return m_size;
}

unsigned char *PvFlatMemBufWrapper::buffer()
{
    return m_pData;
}

const unsigned char *PvFlatMemBufWrapper::buffer() const
{
    return m_pData;
}

void PvFlatMemBufWrapper::truncate()
{
    m_size = static_cast<std::uint32_t>(tell());
}

void PvFlatMemBufWrapper::writeByte(unsigned char byte)
{
    const std::uint64_t at = tell();
    if (at >= m_size)
        return;
    m_pData[at] = byte;
    moveTo(at + 1);
}

// The forms with an explicit position leave the stream at the start of the written bytes, while
// the sequential ones move past them.
void PvFlatMemBufWrapper::writeByte(std::uint64_t position, unsigned char byte)
{
    if (position >= m_size)
        return;
    m_pData[position] = byte;
    moveTo(position);
}

void PvFlatMemBufWrapper::writeBytes(const void *buf, std::uint32_t count)
{
    const std::uint64_t at = tell();
    // Testing the position first keeps the unsigned subtraction from wrapping.
    if (at > m_size || count > m_size - at)
        return;
    if (count)
        std::memmove(m_pData + at, buf, count);
    moveTo(at + count);
}

void PvFlatMemBufWrapper::writeBytes(std::uint64_t position, const void *buf, std::uint32_t count)
{
    if (position > m_size || count > m_size - position)
        return;
    if (count)
        std::memmove(m_pData + position, buf, count);
    moveTo(position);
}

void PvFlatMemBufWrapper::setlength(std::uint64_t) {}

void PvFlatMemBufWrapper::resize(std::uint64_t) {}

std::uint64_t PvFlatMemBufWrapper::reserve(std::uint64_t)
{
    return m_size;
}
