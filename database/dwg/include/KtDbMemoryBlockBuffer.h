#pragma once

// The growable byte block under the in-memory filers (copy, undo, clone).

#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

/// A byte block with a position, a length (the highest position reached) and a capacity. A
/// write that does not fit grows the block by the grow step, or by the shortfall cut down to a
/// multiple of 8 plus 8 when the shortfall is larger. Every operation keeps its result as the
/// block status; a block made on the spot has no bytes, capacity 0, grow step 1024 and status
/// eNotInitializedYet.
class PVDATABASE_EXPORT KtDbMemoryBlockBuffer
{
public:
    KtDbMemoryBlockBuffer() = default;
    /// Reserves (initialSize / 8) * 8 + 8 bytes when initialSize is positive (status eOk, or
    /// eOutOfMemory when that fails) and sets the grow step to (growStep / 8) * 8 + 8, kept
    /// within 1024..1048576.
    KtDbMemoryBlockBuffer(int initialSize, int growStep);
    ~KtDbMemoryBlockBuffer();
    KtDbMemoryBlockBuffer(const KtDbMemoryBlockBuffer &) = delete;
    KtDbMemoryBlockBuffer &operator=(const KtDbMemoryBlockBuffer &) = delete;

    /// Stores count bytes at the position, growing the block when needed. eOutOfMemory, nothing
    /// written, when it cannot grow; eInvalidInput for null bytes with a non-zero count.
    Tavo::ErrorStatus write(const void *bytes, unsigned int count);
    /// Reads exactly count bytes. eEndOfFile, position and destination unchanged, when fewer
    /// are left.
    Tavo::ErrorStatus read(void *bytes, unsigned int count);
    /// Reads as many of count bytes as are left into bytes (skips them when bytes is null) and
    /// answers how many; the status is eEndOfFile when they were fewer than asked.
    unsigned int readAvailable(void *bytes, unsigned int count);
    /// Method 0 with a non-negative offset: the offset from the start; method 1: the offset from
    /// the position (either way); method 2 with a negative offset: length - |offset|. Anything
    /// else, or a target outside 0..length, keeps the position. Answers the block status, which
    /// seek leaves as it was.
    Tavo::ErrorStatus seek(int offset, int method);
    /// Sets the position when it lies within 0..length; false otherwise.
    bool setPosition(int position);
    /// Forgets the contents (position and length 0) and keeps the bytes reserved.
    void rewind();
    /// Frees the bytes: the block is as made on the spot again (capacity 0, eNotInitializedYet),
    /// keeping its grow step.
    void release();
    /// Cuts the contents back to length bytes (position at most there); a length outside
    /// 0..length() changes nothing and answers false.
    bool truncate(int length);
    /// Makes room for at least size bytes by the grow rule. eOk, or eOutOfMemory with the block
    /// kept as it was.
    Tavo::ErrorStatus reserve(int size);
    /// A failed operation forgotten: the status becomes eOk unless nothing was ever reserved,
    /// written or read (eNotInitializedYet).
    void clearStatus();

    int position() const { return m_position; }

    int length() const { return m_length; }

    int capacity() const { return m_capacity; }

    int growStep() const { return m_growStep; }

    Tavo::ErrorStatus status() const { return m_status; }

    const unsigned char *data() const { return m_data; }

    unsigned char *data() { return m_data; }

private:
    bool reserveFor(long long end);

    unsigned char *m_data = nullptr;
    int m_position = 0;
    int m_length = 0;
    int m_capacity = 0;
    int m_growStep = 1024;
    Tavo::ErrorStatus m_status = Tavo::eNotInitializedYet;
};
