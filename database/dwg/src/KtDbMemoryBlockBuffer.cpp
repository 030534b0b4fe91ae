// The growable byte block under the in-memory filers.
#include "KtDbMemoryBlockBuffer.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace {
// Limits for m_growStep in bytes. Both are multiples of 8, so the step stays one whichever limit
// applies.
constexpr int kMinGrowStep = 1024;
constexpr int kMaxGrowStep = 1048576;
} // namespace

KtDbMemoryBlockBuffer::KtDbMemoryBlockBuffer(int initialSize, int growStep)
{
    if (initialSize > 0) {
        // Rounds up to a multiple of 8 that lies above the request: 100 gives 104 and 8 gives 16.
        // The 64-bit arithmetic lets the INT_MAX test see a size that would overflow an int.
        const long long size = (static_cast<long long>(initialSize) / 8) * 8 + 8;
        m_data = size <= INT_MAX ? static_cast<unsigned char *>(std::malloc(size)) : nullptr;
        if (m_data) {
            m_capacity = static_cast<int>(size);
            m_status = Tavo::eOk;
        } else {
            m_status = Tavo::eOutOfMemory;
        }
    }
    // A zero or negative step comes out below the minimum and is raised to it.
    long long step = (static_cast<long long>(growStep) / 8) * 8 + 8;
    if (step < kMinGrowStep)
        step = kMinGrowStep;
    if (step > kMaxGrowStep)
        step = kMaxGrowStep;
    m_growStep = static_cast<int>(step);
}

KtDbMemoryBlockBuffer::~KtDbMemoryBlockBuffer()
{
    std::free(m_data);
}

// Makes the block hold at least end bytes. The new block is allocated before the old one is freed,
// so a failure leaves data, length and position as they were.
bool KtDbMemoryBlockBuffer::reserveFor(long long end)
{
    if (end <= m_capacity)
        return true;
    const long long missing = end - m_capacity;
    // When 5000 bytes are missing and the step is 1024, the block grows by 5008.
    const long long step = m_growStep >= missing ? m_growStep : (missing / 8) * 8 + 8;
    // A large buffer grows by at least its own size, so that a record of many megabytes
    // written in small pieces is copied a few times rather than once per grow step.
    long long grown = m_capacity + (step > m_capacity ? step : m_capacity);
    // Sizes are kept as int, so a block too large to double falls back to the plain step.
    if (grown > INT_MAX)
        grown = m_capacity + step;
    if (grown <= 0 || grown > INT_MAX)
        return false;
    auto *bigger = static_cast<unsigned char *>(std::malloc(static_cast<std::size_t>(grown)));
    if (!bigger)
        return false;
    if (m_length > 0)
        std::memcpy(bigger, m_data, static_cast<std::size_t>(m_length));
    std::free(m_data);
    m_data = bigger;
    m_capacity = static_cast<int>(grown);
    return true;
}

Tavo::ErrorStatus KtDbMemoryBlockBuffer::write(const void *bytes, unsigned int count)
{
    // An empty write succeeds before the pointer is looked at, so null is accepted with a count of
    // zero.
    if (count == 0)
        return m_status = Tavo::eOk;
    if (!bytes)
        return m_status = Tavo::eInvalidInput;
    const long long end = static_cast<long long>(m_position) + count;
    if (!reserveFor(end))
        return m_status = Tavo::eOutOfMemory;
    std::memcpy(m_data + m_position, bytes, count);
    m_position = static_cast<int>(end);
    // Overwriting in the middle keeps the bytes behind the run; the length grows when the run ends
    // past it.
    if (m_position > m_length)
        m_length = m_position;
    return m_status = Tavo::eOk;
}

// All or nothing: when fewer than count bytes are left, nothing is copied and the position stays.
Tavo::ErrorStatus KtDbMemoryBlockBuffer::read(void *bytes, unsigned int count)
{
    if (static_cast<long long>(m_position) + count > m_length)
        return m_status = Tavo::eEndOfFile;
    if (count != 0 && bytes)
        std::memcpy(bytes, m_data + m_position, count);
    m_position += static_cast<int>(count);
    return m_status = Tavo::eOk;
}

// Takes what is left instead: asked for 16 bytes with 10 left, it copies 10, returns 10 and sets
// eEndOfFile.
unsigned int KtDbMemoryBlockBuffer::readAvailable(void *bytes, unsigned int count)
{
    const long long left = static_cast<long long>(m_length) - m_position;
    const unsigned int taken =
            left <= 0 ? 0u : (count < left ? count : static_cast<unsigned int>(left));
    if (taken != 0 && bytes)
        std::memcpy(bytes, m_data + m_position, taken);
    m_position += static_cast<int>(taken);
    m_status = taken < count ? Tavo::eEndOfFile : Tavo::eOk;
    return taken;
}

Tavo::ErrorStatus KtDbMemoryBlockBuffer::seek(int offset, int method)
{
    long long target = -1;
    if (method == 2 && offset < 0)
        target = static_cast<long long>(m_length) + offset;
    else if (method == 0 && offset >= 0)
        target = offset;
    else if (method == 1)
        target = static_cast<long long>(m_position) + offset;
    // A target outside 0..m_length is ignored and the position stays.
    if (target >= 0 && target <= m_length)
        m_position = static_cast<int>(target);
    return m_status;
}

bool KtDbMemoryBlockBuffer::setPosition(int position)
{
    // A position equal to m_length is allowed, as the next write then appends.
    if (position < 0 || position > m_length)
        return false;
    m_position = position;
    return true;
}

// Keeps the block and its capacity, so the buffer can be refilled without a new allocation.
void KtDbMemoryBlockBuffer::rewind()
{
    m_position = 0;
    m_length = 0;
}

void KtDbMemoryBlockBuffer::release()
{
    std::free(m_data);
    m_data = nullptr;
    m_position = 0;
    m_length = 0;
    m_capacity = 0;
    m_status = Tavo::eNotInitializedYet;
}

bool KtDbMemoryBlockBuffer::truncate(int length)
{
    if (length < 0 || length > m_length)
        return false;
    m_length = length;
    // Keeps the position from lying past the shortened data.
    if (m_position > length)
        m_position = length;
    return true;
}

Tavo::ErrorStatus KtDbMemoryBlockBuffer::reserve(int size)
{
    return m_status = reserveFor(size) ? Tavo::eOk : Tavo::eOutOfMemory;
}

void KtDbMemoryBlockBuffer::clearStatus()
{
    // A buffer still marked as not initialized keeps that status.
    if (m_status != Tavo::eNotInitializedYet)
        m_status = Tavo::eOk;
}
