/*
 * Forwards a stream's requests to the flat memory buffer it points to; without a buffer, resizing
 * and reserving do nothing and the size falls back to the stream's length. PvFlatMemStream creates
 * its own buffer and deletes it at the end.
 */
#include "PvMemStream.h"

PvStreamBuf *PvMemStream::streamBuf()
{
    return m_pBuffer;
}

const PvStreamBuf *PvMemStream::streamBuf() const
{
    return m_pBuffer;
}

unsigned char *PvMemStream::memBuf()
{
    return m_pBuffer ? m_pBuffer->buffer() : nullptr;
}

const unsigned char *PvMemStream::memBuf() const
{
    return m_pBuffer ? static_cast<const PvFlatMemBuf *>(m_pBuffer)->buffer() : nullptr;
}

std::uint64_t PvMemStream::bufSize()
{
    return m_pBuffer ? m_pBuffer->bufSize() : length();
}

void PvMemStream::resize(std::uint64_t size)
{
    if (m_pBuffer)
        m_pBuffer->resize(size);
}

void PvMemStream::reserve(std::uint64_t size)
{
    if (m_pBuffer)
        (void)m_pBuffer->reserve(size);
}

PvFlatMemStream::PvFlatMemStream(std::uint32_t reserveSize) : PvMemStream(new PvFlatMemBuf)
{
    if (reserveSize > 0)
        (void)m_pBuffer->reserve(reserveSize);
}

PvFlatMemStream::~PvFlatMemStream()
{
    delete m_pBuffer;
}
