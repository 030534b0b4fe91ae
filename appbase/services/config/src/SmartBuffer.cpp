// The shared byte buffer.

#include "SmartBuffer.h"

#include <cstring>
#include <limits>
#include <new>

// Shared by the buffers that were copied from one another. refs starts at 1 for the buffer that
// creates the block, and release() frees it at 0.
struct SmartBuffer::Block
{
    unsigned char *data = nullptr;
    std::size_t size = 0;
    int refs = 1;
};

SmartBuffer::Block *SmartBuffer::newBlock(std::size_t size)
{
    auto *block = new (std::nothrow) Block;
    if (!block)
        return nullptr;
    if (size > 0) {
        // The bytes start at zero, which Memcpy relies on for a gap between the old end and
        // offset. A block of size 0 keeps data null.
        block->data = new (std::nothrow) unsigned char[size]();
        if (!block->data) {
            delete block;
            return nullptr;
        }
    }
    block->size = size;
    return block;
}

SmartBuffer::SmartBuffer(std::size_t size, const void *initial, bool copyOnWrite)
    : m_block(newBlock(size)), m_copyOnWrite(copyOnWrite)
{
    if (!m_block)
        throw std::bad_alloc();
    if (initial && size > 0)
        std::memcpy(m_block->data, initial, size);
}

SmartBuffer::SmartBuffer(const SmartBuffer &other)
    : m_block(other.m_block), m_copyOnWrite(other.m_copyOnWrite)
{
    ++m_block->refs;
}

SmartBuffer &SmartBuffer::operator=(const SmartBuffer &other)
{
    if (m_block == other.m_block)
        return *this;
    ++other.m_block->refs;
    release();
    m_block = other.m_block;
    m_copyOnWrite = other.m_copyOnWrite;
    return *this;
}

SmartBuffer::~SmartBuffer()
{
    release();
}

void SmartBuffer::release()
{
    if (--m_block->refs > 0)
        return;
    delete[] m_block->data;
    delete m_block;
}

// Writes count bytes at offset, growing the buffer when needed, and answers the address written
// to. With size 4, offset 6 and count 2 the new size is 8 and bytes 4 and 5 are zero. Growing
// always moves this buffer to a block of its own; a write that fits changes the shared block
// unless copy-on-write is set. Null answers an overflowing range, a failed allocation or an empty
// result, and null bytes still grow the buffer.
void *SmartBuffer::Memcpy(const void *bytes, std::size_t count, std::size_t offset)
{
    if (count > std::numeric_limits<std::size_t>::max() - offset)
        return nullptr;
    const std::size_t end = offset + count;
    const std::size_t needed = end > m_block->size ? end : m_block->size;
    if (m_block->size < needed || (m_copyOnWrite && m_block->refs > 1)) {
        Block *fresh = newBlock(needed);
        if (!fresh)
            return nullptr;
        if (m_block->size > 0)
            std::memcpy(fresh->data, m_block->data, m_block->size);
        // bytes may lie in the old block, so it goes only after the copy.
        if (bytes && count > 0)
            std::memmove(fresh->data + offset, bytes, count);
        release();
        m_block = fresh;
        return m_block->data ? m_block->data + offset : nullptr;
    }
    // The source may overlap the target inside this same block, hence memmove.
    if (bytes && count > 0)
        std::memmove(m_block->data + offset, bytes, count);
    return m_block->data ? m_block->data + offset : nullptr;
}

void *SmartBuffer::Strcat(const void *bytes, std::size_t count)
{
    return Memcpy(bytes, count, m_block->size);
}

const unsigned char *SmartBuffer::data() const
{
    return m_block->data;
}

std::size_t SmartBuffer::size() const
{
    return m_block->size;
}

int SmartBuffer::shareCount() const
{
    return m_block->refs;
}
