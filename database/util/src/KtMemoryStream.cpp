/*
 * Keeps a byte stream in a doubly linked list of equally sized heap pages, read and written at one
 * shared position. m_position and m_pCurrent move together: the current page is the one that holds
 * the position, or null when the position is where the next page would start. Reads and writes
 * step to the next page as soon as one is used up, and writes add a page only when there is no
 * current one. Seeking walks to the target page from the nearest known page.
 */
#include "KtMemoryStream.h"

#include "KtMemoryStreamImpl.h"
#include "PvException.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

KTRX_DEFINE_CLASS(KtMemoryStream, KtStreamBuf, L"KtMemoryStream", L"KtStreamBuf", 0, 0, 0, nullptr,
                  nullptr, nullptr)

KtMemoryStream *KtMemoryStream::createNew(std::uint32_t pageDataSize)
{
    // Positions are divided by the page size, so a size of 0 makes no stream.
    if (pageDataSize == 0)
        return nullptr;
    return new KtMemoryStreamImpl<KtMemoryStream>(pageDataSize);
}

KtString KtMemoryStream::fileName() const
{
    // The formatter behind KtString::format takes %p as 32 bits and %X as 64, so the whole
    // address goes through %X.
    KtString name;
    name.format(L"MemoryStream0x%016X.TMP",
                static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(this)));
    return name;
}

template <class Base>
KtMemoryStreamImpl<Base>::KtMemoryStreamImpl(std::uint32_t pageDataSize)
    : m_pageDataSize(pageDataSize)
{}

template <class Base> KtMemoryStreamImpl<Base>::~KtMemoryStreamImpl()
{
    // The link is read before the page is freed, because it lies inside the freed block.
    for (Page *page = m_pFirst; page;) {
        Page *next = page->next;
        std::free(page);
        page = next;
    }
}

template <class Base> bool KtMemoryStreamImpl<Base>::isEof()
{
    return m_position >= m_length;
}

template <class Base> std::uint64_t KtMemoryStreamImpl<Base>::tell()
{
    return m_position;
}

template <class Base> std::uint64_t KtMemoryStreamImpl<Base>::length()
{
    return m_length;
}

// All bits set stands for "no current page", since 0 is the valid start of the first page.
template <class Base> std::uint64_t KtMemoryStreamImpl<Base>::currentPageStart() const
{
    return m_pCurrent ? m_pCurrent->start : ~std::uint64_t(0);
}

template <class Base> typename KtMemoryStreamImpl<Base>::Page *KtMemoryStreamImpl<Base>::addPage()
{
    // Header and data share one block, so one std::free releases both.
    auto *page = static_cast<Page *>(std::malloc(sizeof(Page) + m_pageDataSize));
    if (!page)
        throw PvErrorStatus(Tavo::eOutOfMemory);
    page->next = nullptr;
    page->prev = m_pLast;
    // Starts are multiples of the page size, which lets pageHolding turn a start back into a page
    // index. With pages of 100 bytes the third page starts at 200.
    page->start = m_pLast ? m_pLast->start + m_pageDataSize : 0;
    if (m_pLast)
        m_pLast->next = page;
    else
        m_pFirst = page;
    m_pLast = page;
    // Without a current page the position is exactly where this page starts, so it becomes
    // current. When reserve adds several pages, only the first can take this role.
    if (!m_pCurrent)
        m_pCurrent = page;
    ++m_pageCount;
    return page;
}

// The page whose data holds position, walking from whichever of the first, current and last
// pages is fewest pages away; null when position is where the next page would start.
template <class Base>
typename KtMemoryStreamImpl<Base>::Page *
KtMemoryStreamImpl<Base>::pageHolding(std::uint64_t position) const
{
    // With pages of 100 bytes, position 250 gives index 2; if only two pages exist, that is the
    // place of a page still to be added.
    const std::uint64_t index = position / m_pageDataSize;
    if (index >= m_pageCount)
        return nullptr;
    auto distance = [](std::uint64_t a, std::uint64_t b) { return a > b ? a - b : b - a; };
    Page *page = m_pFirst;
    std::uint64_t at = 0;
    // The index check above ensures at least one page, so the subtraction cannot wrap. With 10
    // pages and index 7 the last page is 2 steps away and the first 7, so the walk starts at the
    // last.
    if (distance(m_pageCount - 1, index) < distance(at, index)) {
        page = m_pLast;
        at = m_pageCount - 1;
    }
    if (m_pCurrent) {
        const std::uint64_t current = m_pCurrent->start / m_pageDataSize;
        if (distance(current, index) < distance(at, index)) {
            page = m_pCurrent;
            at = current;
        }
    }
    // At most one of the two loops runs, as the walk starts before, after or on the wanted page.
    for (; at < index; ++at)
        page = page->next;
    for (; at > index; --at)
        page = page->prev;
    return page;
}

template <class Base> void KtMemoryStreamImpl<Base>::rewind()
{
    m_position = 0;
    m_pCurrent = m_pFirst;
}

template <class Base>
std::uint64_t KtMemoryStreamImpl<Base>::seek(std::int64_t offset, KtDb::FilerSeekType type)
{
    // Unsigned arithmetic: a target before the start wraps to a huge value and is refused as
    // beyond the length.
    const auto delta = static_cast<std::uint64_t>(offset);
    std::uint64_t target = 0;
    switch (type) {
    case KtDb::kSeekFromStart:
        if (offset == 0) {
            rewind();
            return 0;
        }
        target = delta;
        break;
    case KtDb::kSeekFromCurrent:
        target = m_position + delta;
        break;
    case KtDb::kSeekFromEnd:
        target = m_length + delta;
        break;
    default:
        throw PvErrorStatus(Tavo::eInvalidInput);
    }
    if (target == m_position)
        return target;
    // A target equal to the length is allowed, so that writing can go on at the end. A refused
    // seek has changed neither position nor page.
    if (target > m_length)
        throw PvErrorStatus(Tavo::eEndOfFile);
    m_pCurrent = pageHolding(target);
    m_position = target;
    return target;
}

template <class Base> std::uint8_t KtMemoryStreamImpl<Base>::getByte()
{
    if (m_position >= m_length)
        throw PvErrorStatus(Tavo::eEndOfFile);
    const std::uint8_t byte = m_pCurrent->data()[m_position % m_pageDataSize];
    // Leaving a page moves on at once, so the next call finds the right page; after the last page
    // this stores null.
    if (++m_position % m_pageDataSize == 0)
        m_pCurrent = m_pCurrent->next;
    return byte;
}

template <class Base> void KtMemoryStreamImpl<Base>::getBytes(void *buf, std::uint64_t count)
{
    if (count == 0)
        return;
    // Subtracting cannot overflow as position plus count could, because the position never passes
    // the length. The whole request is refused before a byte is copied.
    if (count > m_length - m_position)
        throw PvErrorStatus(Tavo::eEndOfFile);
    auto *out = static_cast<unsigned char *>(buf);
    while (count > 0) {
        const std::uint64_t offset = m_position % m_pageDataSize;
        // With pages of 100 bytes, 120 bytes from position 250 are copied as 50 and then 70.
        const std::uint64_t n = std::min<std::uint64_t>(m_pageDataSize - offset, count);
        std::memcpy(out, m_pCurrent->data() + offset, static_cast<std::size_t>(n));
        out += n;
        count -= n;
        m_position += n;
        if (m_position % m_pageDataSize == 0)
            m_pCurrent = m_pCurrent->next;
    }
}

template <class Base> void KtMemoryStreamImpl<Base>::putByte(std::uint8_t byte)
{
    if (!m_pCurrent)
        addPage();
    m_pCurrent->data()[m_position % m_pageDataSize] = byte;
    // Overwriting inside the stream keeps the length; only passing the old end raises it.
    m_length = std::max(m_length, ++m_position);
    if (m_position % m_pageDataSize == 0)
        m_pCurrent = m_pCurrent->next;
}

template <class Base> void KtMemoryStreamImpl<Base>::putBytes(const void *buf, std::uint64_t count)
{
    auto *in = static_cast<const unsigned char *>(buf);
    while (count > 0) {
        // No current page means the position is where the next page starts.
        if (!m_pCurrent)
            addPage();
        const std::uint64_t offset = m_position % m_pageDataSize;
        const std::uint64_t n = std::min<std::uint64_t>(m_pageDataSize - offset, count);
        std::memcpy(m_pCurrent->data() + offset, in, static_cast<std::size_t>(n));
        in += n;
        count -= n;
        m_position += n;
        m_length = std::max(m_length, m_position);
        if (m_position % m_pageDataSize == 0)
            m_pCurrent = m_pCurrent->next;
    }
}

template <class Base> void KtMemoryStreamImpl<Base>::truncate()
{
    // Here the position equals the length on a page boundary, so nothing lies behind it.
    if (!m_pCurrent)
        return;
    for (Page *page = m_pCurrent->next; page;) {
        Page *next = page->next;
        std::free(page);
        --m_pageCount;
        page = next;
    }
    // The current page still points to a freed page until this line, and m_pLast must follow so
    // that addPage links to a living one.
    m_pCurrent->next = nullptr;
    m_pLast = m_pCurrent;
    m_length = m_position;
}

template <class Base> void KtMemoryStreamImpl<Base>::setPageDataSize(std::uint32_t size)
{
    // Page starts and block sizes depend on this value, so it is fixed once a page exists. A late
    // call or a size of 0 is ignored without an error.
    if (size != 0 && !m_pFirst)
        m_pageDataSize = size;
}

template <class Base> void KtMemoryStreamImpl<Base>::reserve(std::uint64_t size)
{
    // Rounds up without adding to size first, which could overflow: 250 bytes in pages of 100 need
    // 2 + 1 pages. Position and length stay as they are.
    const std::uint64_t pages = size / m_pageDataSize + (size % m_pageDataSize != 0);
    while (m_pageCount < pages)
        addPage();
}

// The member templates are defined only in this source file, so other sources can link only to
// what is instantiated here.
template class KtMemoryStreamImpl<KtMemoryStream>;
