// The paged section streams: pages and the stream operations over them.
#include "PvDwgPageMemBuf.h"

#include "PvException.h"
#include "PvHeap.h"
#include "PvPagedSeek.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

namespace {

[[noreturn]] void pageStreamOut()
{
    throw PvException(L"Out of stream buffer!", 0);
}

} // namespace

std::atomic<std::uint64_t> Page::s_layoutGeneration{0};

void Page::layoutChanged()
{
    s_layoutGeneration.fetch_add(1, std::memory_order_relaxed);
}

Page::~Page()
{
    _pvFree(m_pData);
}

void Page::allocData(std::uint64_t size)
{
    m_reloadable = false;
    if (m_pData != nullptr && m_capacity >= size)
        return;
    freeData();
    if (size == 0)
        return;
    void *block = size < (std::uint64_t(1) << 31) ? _pvMalloc(std::size_t(size)) : nullptr;
    if (block == nullptr)
        throw std::bad_alloc();
    m_pData = static_cast<unsigned char *>(block);
    m_capacity = size;
}

void Page::freeData()
{
    m_reloadable = false;
    _pvFree(m_pData);
    m_pData = nullptr;
    m_capacity = 0;
}

void Page::readBytes(std::uint64_t position, void *destination, std::uint64_t count) const
{
    if (count == 0)
        return;
    if (m_pData == nullptr || position > m_capacity || count > m_capacity - position)
        pageStreamOut();
    std::memcpy(destination, m_pData + position, std::size_t(count));
}

void Page::writeBytes(std::uint64_t position, const void *source, std::uint64_t count)
{
    if (count == 0)
        return;
    if (m_pData == nullptr || position > m_capacity || count > m_capacity - position)
        pageStreamOut();
    std::memcpy(m_pData + position, source, std::size_t(count));
    if (position + count > m_dataSize) {
        m_dataSize = position + count;
        layoutChanged();
    }
    m_reloadable = false;
}

unsigned char Page::readByte(std::uint64_t position) const
{
    unsigned char byte = 0;
    readBytes(position, &byte, 1);
    return byte;
}

void Page::writeByte(std::uint64_t position, unsigned char byte)
{
    writeBytes(position, &byte, 1);
}

unsigned char *Page::data() const
{
    return m_pData;
}

void Page::setData(unsigned char *data)
{
    m_reloadable = false;
    if (data == m_pData)
        return;
    _pvFree(m_pData);
    m_pData = data;
    m_capacity = _pvMsize(data);
}

std::uint64_t Page::pageId() const
{
    return m_pageId;
}

void Page::setPageId(std::uint64_t id)
{
    m_pageId = id;
}

std::uint64_t Page::dataOffset() const
{
    return m_dataOffset;
}

void Page::setDataOffset(std::uint64_t offset)
{
    m_dataOffset = offset;
    layoutChanged();
}

std::uint64_t Page::comprSize() const
{
    return m_comprSize;
}

void Page::setComprSize(std::uint64_t size)
{
    m_comprSize = size;
}

std::uint64_t Page::dataSize() const
{
    return m_dataSize;
}

void Page::setDataSize(std::uint64_t size)
{
    m_dataSize = size;
    layoutChanged();
}

bool Page::isFull() const
{
    return false;
}

std::uint64_t Page::checkSum() const
{
    return 0;
}

void Page::setCheckSum(std::uint64_t) {}

std::uint64_t Page::crc() const
{
    return 0;
}

void Page::setCrc(std::uint64_t) {}

bool Page::isCompressed() const
{
    return false;
}

std::uint64_t Page::pageSize() const
{
    return m_dataSize;
}

void Page::setPageSize(std::uint64_t size)
{
    m_dataSize = size;
    layoutChanged();
}

PvDwgPageMemBuf::PvDwgPageMemBuf(std::uint32_t pageSize) : m_pageSize(pageSize) {}

PvDwgPageMemBuf::~PvDwgPageMemBuf()
{
    clearPages();
}

void PvDwgPageMemBuf::clearPages()
{
    Page::layoutChanged();
    for (int i = 0; i < m_pages.length(); ++i)
        delete m_pages[i];
    m_pages.setLogicalLength(0);
    m_readPageCount = m_readPageNext = 0;
    m_position = 0;
    m_length = 0;
    m_curPage = 0;
}

Page *PvDwgPageMemBuf::currentPage() const
{
    return m_curPage >= 0 && m_curPage < m_pages.length() ? m_pages[m_curPage] : nullptr;
}

std::uint64_t PvDwgPageMemBuf::tell()
{
    return m_curPage >= m_pages.length() ? m_length : m_position;
}

std::uint64_t PvDwgPageMemBuf::length()
{
    return m_length;
}

std::uint64_t PvDwgPageMemBuf::bufSize() const
{
    return m_length;
}

std::uint64_t PvDwgPageMemBuf::reserve(std::uint64_t)
{
    return bufSize();
}

std::uint64_t PvDwgPageMemBuf::curPos() const
{
    return m_position;
}

void PvDwgPageMemBuf::rewind()
{
    m_position = 0;
    m_curPage = 0;
}

unsigned char *PvDwgPageMemBuf::buffer()
{
    Page *page = currentPage();
    if (page == nullptr || page->data() == nullptr || m_position < page->dataOffset()
        || m_position - page->dataOffset() >= page->capacity())
        return nullptr;
    return page->data() + (m_position - page->dataOffset());
}

const unsigned char *PvDwgPageMemBuf::buffer() const
{
    return const_cast<PvDwgPageMemBuf *>(this)->buffer();
}

std::uint64_t PvDwgPageMemBuf::seek(std::uint64_t offset, PvIO::SeekType type)
{
    const std::uint64_t target = pvPagedSeekTarget(tell(), m_length, offset, type);
    moveTo(target);
    return m_position;
}

void PvDwgPageMemBuf::moveTo(std::uint64_t offset)
{
    if (offset > m_length)
        pageStreamOut();
    m_position = offset;
    if (offset == 0 || m_pageSize == 0) {
        m_curPage = offset == 0 ? 0 : m_pages.length();
        return;
    }
    const std::uint64_t index = offset / m_pageSize;
    m_curPage = int(std::min<std::uint64_t>(index, std::uint64_t(m_pages.length())));
}

void PvDwgPageMemBuf::seekNextPage(bool create, std::uint32_t pageSize)
{
    if (create && m_curPage >= m_pages.length()) {
        auto *page = new Page;
        try {
            page->allocData(pageSize);
        } catch (...) {
            delete page;
            throw;
        }
        if (m_pages.length() > 0) {
            const Page *last = m_pages[m_pages.length() - 1];
            page->setDataOffset(last->dataOffset() + m_pageSize);
        }
        page->setDataSize(0);
        m_pages.push_back(page);
        m_curPage = m_pages.length() - 1;
        m_position = page->dataOffset();
        return;
    }
    if (const Page *page = currentPage())
        m_position = page->dataOffset() + m_pageSize;
    if (m_curPage < m_pages.length())
        ++m_curPage;
}

unsigned char PvDwgPageMemBuf::readByte()
{
    unsigned char byte = 0;
    readBytes(&byte, 1);
    return byte;
}

unsigned char PvDwgPageMemBuf::getByte(std::uint64_t position)
{
    unsigned char byte = 0;
    getBytes(position, &byte, 1);
    return byte;
}

// Most reads lie inside the current page's data, short of the page's end: copied in place.
void PvDwgPageMemBuf::readBytes(void *destination, std::uint32_t count)
{
    const unsigned char *held = heldBytes(count);
    if (held == nullptr) {
        readBytesAcross(destination, count);
        return;
    }
    takeHeld(destination, held, count);
}

void PvDwgPageMemBuf::readBytesAcross(void *destination, std::uint32_t count)
{
    if (count == 0 || m_curPage >= m_pages.length() || m_position > m_length
        || count > m_length - m_position || m_pageSize == 0)
        return;
    auto *out = static_cast<unsigned char *>(destination);
    std::uint64_t left = count;
    while (left > 0) {
        Page *page = currentPage();
        if (page == nullptr)
            pageStreamOut(); // pages do not reach the length
        if (page->data() == nullptr) {
            getPage();
            holdReadPage();
        }
        if (page->data() == nullptr)
            pageStreamOut();
        const std::uint64_t within = m_position - page->dataOffset();
        const std::uint64_t n = std::min<std::uint64_t>(left, m_pageSize - within);
        page->readBytes(within, out, n);
        out += n;
        left -= n;
        m_position += n;
        if (within + n >= m_pageSize)
            seekNextPage(false, m_pageSize);
    }
}

void PvDwgPageMemBuf::holdReadPage()
{
    const Page *page = currentPage();
    if (page == nullptr || page->data() == nullptr || !page->reloadable())
        return;
    if (m_readPageCount >= heldReadLimit()) {
        // A page written since keeps its data: only what can be loaded alike again goes.
        const int oldest = m_readPages[m_readPageNext];
        if (oldest != m_curPage && oldest < m_pages.length() && m_pages[oldest]->reloadable())
            m_pages[oldest]->freeData();
        m_readPageNext = (m_readPageNext + 1) % kHeldReadPages;
        --m_readPageCount;
    }
    m_readPages[(m_readPageNext + m_readPageCount) % kHeldReadPages] = m_curPage;
    ++m_readPageCount;
}

void PvDwgPageMemBuf::releaseReadPages()
{
    // The pages that stay keep their order, oldest first, from the ring's start.
    int held[kHeldReadPages];
    int kept = 0;
    for (int i = 0; i < m_readPageCount; ++i) {
        const int index = m_readPages[(m_readPageNext + i) % kHeldReadPages];
        if (index < m_pages.length() && m_pages[index]->reloadable())
            m_pages[index]->freeData();
        else
            held[kept++] = index;
    }
    std::copy(held, held + kept, m_readPages);
    m_readPageCount = kept;
    m_readPageNext = 0;
}

void PvDwgPageMemBuf::preparePageForWrite(Page *page)
{
    if (page->data() != nullptr)
        return;
    // A page already stored is not written again.
    if (page->pageId() != 0)
        pageStreamOut();
    page->allocData(m_pageSize);
    std::memset(page->data(), 0, m_pageSize);
}

void PvDwgPageMemBuf::writeBytes(const void *source, std::uint32_t count)
{
    if (count == 0)
        return;
    // Bytes that go inside the current page's data block and leave it short of full are copied
    // there directly, as the steps below would.
    if (m_curPage >= 0 && m_curPage < m_pages.length()) {
        Page *page = m_pages[m_curPage];
        const std::uint64_t within = m_position - page->m_dataOffset;
        if (page->m_pData != nullptr && within < m_pageSize && count < m_pageSize - within
            && within + count <= page->m_capacity && page->m_dataSize < m_pageSize) {
            std::memcpy(page->m_pData + within, source, count);
            if (within + count > page->m_dataSize) {
                page->m_dataSize = within + count;
                Page::layoutChanged();
            }
            page->m_reloadable = false;
            m_position += count;
            m_length = std::max(m_length, m_position);
            return;
        }
    }
    if (m_pageSize == 0)
        pageStreamOut();
    const auto *in = static_cast<const unsigned char *>(source);
    std::uint64_t left = count;
    if (m_curPage >= m_pages.length())
        seekNextPage(true, m_pageSize);
    while (true) {
        Page *page = currentPage();
        preparePageForWrite(page);
        const std::uint64_t within = m_position - page->dataOffset();
        const std::uint64_t n = std::min<std::uint64_t>(left, m_pageSize - within);
        page->writeBytes(within, in, n);
        in += n;
        left -= n;
        m_position += n;
        m_length = std::max(m_length, m_position);
        if (left == 0)
            break;
        putPage();
        if (m_curPage >= m_pages.length())
            seekNextPage(true, m_pageSize);
        else
            m_position = m_pages[m_curPage]->dataOffset();
    }
    Page *page = currentPage();
    if (page != nullptr && page->dataSize() >= m_pageSize)
        putPage();
}

void PvDwgPageMemBuf::getBytes(void *destination, std::uint32_t count)
{
    getBytes(tell(), destination, count);
}

void PvDwgPageMemBuf::getBytes(std::uint64_t position, void *destination, std::uint32_t count)
{
    const std::uint64_t here = tell();
    moveTo(position);
    try {
        readBytes(destination, count);
    } catch (...) {
        moveTo(here);
        throw;
    }
    moveTo(here);
}

void PvDwgPageMemBuf::setBytes(const void *source, std::uint32_t count)
{
    setBytes(tell(), source, count);
}

void PvDwgPageMemBuf::setBytes(std::uint64_t position, const void *source, std::uint32_t count)
{
    const std::uint64_t here = tell();
    moveTo(position);
    try {
        writeBytes(source, count);
    } catch (...) {
        moveTo(here);
        throw;
    }
    moveTo(here);
}

void PvDwgPageMemBuf::truncate()
{
    Page *page = currentPage();
    if (page == nullptr || page->data() == nullptr || page->pageId() != 0)
        return;
    const std::uint64_t written = std::min<std::uint64_t>(page->dataSize(), m_pageSize);
    if (written == 0)
        return;
    // A last page of zeros is not stored: the reader makes it up from the section's size.
    const unsigned char *bytes = page->data();
    if (std::all_of(bytes, bytes + written, [](unsigned char b) { return b == 0; }))
        return;
    std::memset(page->data() + written, 0, m_pageSize - written);
    page->setDataSize(m_pageSize);
    putPage();
}
