// A memory stream in equal-sized pages.
#include "PvPageMemBuf.h"

#include "PvException.h"
#include "PvHeap.h"
#include "PvPagedSeek.h"

#include <algorithm>
#include <cstring>
#include <new>

// Holds a growing byte stream in a doubly linked list of equal-sized pages, with the data of a
// page directly behind its header in one allocation. Reads and writes meet in transfer, which
// splits a block at page borders, appends pages while writing and advances m_position. m_pCurrent
// is the page that contains m_position; it is null when the position stands right behind the last
// page or there is no page yet. moveTo, transfer, appendPage and setBytes keep the two in step,
// and buffer and truncate depend on that.
struct PvPageMemBuf::Page
{
    Page *next;
    Page *previous;
    std::uint64_t start; // the sum of the sizes of the pages before this one

    unsigned char *bytes() { return reinterpret_cast<unsigned char *>(this + 1); }
};

namespace {

[[noreturn]] void endOfStream()
{
    throw PvException(L"It's end of stream buffer!", 0);
}

[[noreturn]] void outOfStream()
{
    throw PvException(L"Out of stream buffer!", 0);
}

} // namespace

// A page size of 0 becomes 1, since the size is a divisor in moveTo and has to make bufSize grow
// in reserve.
PvPageMemBuf::PvPageMemBuf(std::uint32_t pageSize) : m_pageSize(pageSize ? pageSize : 1) {}

PvPageMemBuf::~PvPageMemBuf()
{
    m_position = 0;
    while (m_pFirst) {
        Page *next = m_pFirst->next;
        _pvFree(m_pFirst);
        m_pFirst = next;
    }
}

void PvPageMemBuf::appendPage()
{
    void *memory = _pvMalloc(sizeof(Page) + m_pageSize);
    // Failure is raised before a link is touched, so the list stays intact.
    if (!memory)
        throw std::bad_alloc();
    Page *page = static_cast<Page *>(memory);
    page->next = nullptr;
    page->previous = m_pLast;
    page->start = m_pLast ? m_pLast->start + m_pageSize : 0;
    if (m_pLast)
        m_pLast->next = page;
    else
        m_pFirst = page;
    // Without a current page the position is at the new page's start, so this page now holds it.
    if (!m_pCurrent)
        m_pCurrent = page;
    m_pLast = page;
    ++m_pageCount;
}

std::uint64_t PvPageMemBuf::tell()
{
    return m_position;
}

std::uint64_t PvPageMemBuf::length()
{
    return m_length;
}

std::uint64_t PvPageMemBuf::bufSize() const
{
    return static_cast<std::uint64_t>(m_pageSize) * m_pageCount;
}

void PvPageMemBuf::resize(std::uint64_t) {}

std::uint64_t PvPageMemBuf::reserve(std::uint64_t count)
{
    // Capacity grows by whole pages and m_length is unchanged: with a page size of 4, reserve(5)
    // on an empty buffer returns 8.
    while (bufSize() < count)
        appendPage();
    return bufSize();
}

void PvPageMemBuf::truncate()
{
    // No current page means that the position is behind the last page, so there is no later page
    // to free.
    if (!m_pCurrent)
        return;
    Page *page = m_pCurrent->next;
    while (page) {
        Page *next = page->next;
        _pvFree(page);
        --m_pageCount;
        page = next;
    }
    // The current page stays even if the position is at its start: with pages of 4 and position 4,
    // the second page is kept and the length becomes 4.
    m_pCurrent->next = nullptr;
    m_pLast = m_pCurrent;
    m_length = m_position;
}

void PvPageMemBuf::rewind()
{
    m_position = 0;
    m_pCurrent = m_pFirst;
}

unsigned char *PvPageMemBuf::buffer()
{
    // The pointer is good for the rest of this page, m_pageSize - (m_position - start) bytes; the
    // next page lies elsewhere in memory.
    return m_pCurrent ? m_pCurrent->bytes() + (m_position - m_pCurrent->start) : nullptr;
}

const unsigned char *PvPageMemBuf::buffer() const
{
    return m_pCurrent ? m_pCurrent->bytes() + (m_position - m_pCurrent->start) : nullptr;
}

std::uint64_t PvPageMemBuf::seek(std::uint64_t offset, PvIO::SeekType type)
{
    // An unknown type moves to the start.
    const bool known = type == PvIO::eSeekBegin || type == PvIO::eSeekForward
                       || type == PvIO::eSeekBackward || type == PvIO::eSeekEnd;
    const std::uint64_t target = known ? pvPagedSeekTarget(m_position, m_length, offset, type) : 0;
    moveTo(target);
    return m_position;
}

void PvPageMemBuf::moveTo(std::uint64_t position)
{
    if (position == m_position)
        return;
    if (position > m_length)
        outOfStream();
    m_position = position;
    if (position == 0) {
        m_pCurrent = m_pFirst;
        return;
    }
    // Rounding down gives the start of the wanted page: position 9 with pages of 4 gives 8. If the
    // position is right behind the last page, no page has that start and the first loop ends on
    // null.
    const std::uint64_t pageStart = position - position % m_pageSize;
    // Walk from the current page; without one the position was at the end, next to the last.
    Page *page = m_pCurrent ? m_pCurrent : m_pLast;
    while (page && page->start < pageStart)
        page = page->next;
    while (page && position < page->start)
        page = page->previous;
    m_pCurrent = page;
}

std::uint64_t PvPageMemBuf::seekNextPage(bool createPage)
{
    if (createPage) {
        if (!m_pCurrent) {
            appendPage();
            return 0;
        }
        if (!m_pCurrent->next)
            appendPage();
    }
    if (!m_pCurrent || !m_pCurrent->next)
        return 0;
    const std::uint64_t old = m_position;
    m_pCurrent = m_pCurrent->next;
    m_position = m_pCurrent->start;
    // The index is taken from the old position; 0 comes back both for leaving the first page and
    // for not moving.
    return old / m_pageSize;
}

// Exactly one of in and out is set, and it selects the direction. A write of 6 bytes at position 3
// with pages of 4 splits into 1, 4 and 1 and ends at 9. A read must be checked against m_length by
// the caller, because the loop follows next without a test.
void PvPageMemBuf::transfer(unsigned char *in, const unsigned char *out, std::uint32_t count)
{
    std::uint32_t done = 0;
    if (m_pCurrent) {
        const std::uint64_t offset = m_position - m_pCurrent->start;
        const std::uint32_t chunk =
                static_cast<std::uint32_t>(std::min<std::uint64_t>(count, m_pageSize - offset));
        if (in)
            std::memcpy(in, m_pCurrent->bytes() + offset, chunk);
        else
            std::memcpy(m_pCurrent->bytes() + offset, out, chunk);
        done = chunk;
        m_position += chunk;
    }
    while (done < count) {
        if (in) {
            m_pCurrent = m_pCurrent->next;
            m_position = m_pCurrent->start;
        } else {
            (void)seekNextPage(true);
        }
        const std::uint32_t chunk = std::min(m_pageSize, count - done);
        if (in)
            std::memcpy(in + done, m_pCurrent->bytes(), chunk);
        else
            std::memcpy(m_pCurrent->bytes(), out + done, chunk);
        done += chunk;
        m_position += chunk;
    }
    // At a page end the next page, if any, holds the position.
    if (m_position != 0 && m_position % m_pageSize == 0 && m_pCurrent)
        m_pCurrent = m_pCurrent->next;
}

void PvPageMemBuf::readBytes(void *buf, std::uint32_t count)
{
    if (!buf || count == 0)
        return;
    if (count > m_length - m_position)
        endOfStream();
    transfer(static_cast<unsigned char *>(buf), nullptr, count);
}

void PvPageMemBuf::writeBytes(const void *buf, std::uint32_t count)
{
    if (!buf || count == 0)
        return;
    transfer(nullptr, static_cast<const unsigned char *>(buf), count);
    m_length = std::max(m_length, m_position);
}

void PvPageMemBuf::getBytes(void *buf, std::uint32_t count)
{
    if (!buf || count == 0)
        return;
    if (count > m_length - m_position)
        endOfStream();
    // Saving page and position together makes this a peek; readBytes would leave both advanced.
    Page *const page = m_pCurrent;
    const std::uint64_t position = m_position;
    transfer(static_cast<unsigned char *>(buf), nullptr, count);
    m_pCurrent = page;
    m_position = position;
}

void PvPageMemBuf::getBytes(std::uint64_t position, void *buf, std::uint32_t count)
{
    // Unlike the overload without a position, this one leaves the stream behind the bytes read.
    moveTo(position);
    readBytes(buf, count);
}

void PvPageMemBuf::setBytes(const void *buf, std::uint32_t count)
{
    if (!buf || count == 0)
        return;
    Page *const page = m_pCurrent;
    Page *const lastBefore = m_pLast;
    const std::uint64_t position = m_position;
    transfer(nullptr, static_cast<const unsigned char *>(buf), count);
    m_position = position;
    // Without a current page the position was at the end of the last page; the pages the write
    // appended now hold it, and the next write has to go into the first of them.
    m_pCurrent = page ? page : (lastBefore ? lastBefore->next : m_pFirst);
}

void PvPageMemBuf::setBytes(std::uint64_t position, const void *buf, std::uint32_t count)
{
    moveTo(position);
    writeBytes(buf, count);
}
