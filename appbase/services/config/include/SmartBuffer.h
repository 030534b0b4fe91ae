// A growable byte buffer whose copies share one block until one of them changes it.
#pragma once

#include "PvAppBaseExport.h"

#include <cstddef>

/// Copies share the block. A buffer made with copyOnWrite gives itself a private block before
/// writing into a shared one; without it writes reach every sharer unless the block must grow.
/// Not for use from two threads at once: the share count is not atomic.
class PVAPPBASE_EXPORT SmartBuffer
{
public:
    /// A block of size bytes, filled from initial (null: zeros).
    SmartBuffer(std::size_t size, const void *initial, bool copyOnWrite);
    SmartBuffer(const SmartBuffer &other);
    SmartBuffer &operator=(const SmartBuffer &other);
    virtual ~SmartBuffer();

    /// Makes the block hold at least offset + count bytes (a new block, the old contents at its
    /// start, when it is too small or shared under copy-on-write), copies count bytes of bytes
    /// (when given) to offset and answers the address of offset in the block. Null, nothing
    /// changed, when offset + count overflows or memory is exhausted.
    virtual void *Memcpy(const void *bytes, std::size_t count, std::size_t offset);
    /// Memcpy at the current end.
    virtual void *Strcat(const void *bytes, std::size_t count);

    /// The block's bytes; null for a buffer of size 0.
    const unsigned char *data() const;
    std::size_t size() const;
    /// The number of buffers sharing the block.
    int shareCount() const;

private:
    struct Block;
    static Block *newBlock(std::size_t size);
    void release();

    Block *m_block;
    bool m_copyOnWrite;
};
