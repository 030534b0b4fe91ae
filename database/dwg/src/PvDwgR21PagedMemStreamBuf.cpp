// The paged section streams of the 2007-generation container and their Reed-Solomon page coding.
#include "PvDwgR21PagedMemStreamBuf.h"

#include "PvDwgR21FileController.h"
#include "PvDwgR21FileSection.h"
#include "PvException.h"
#include "PvRSCoder.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

#if defined(__SSE2__)
// One round of the transpose of 16 rows of 16 bytes: rows p and p + 8 interleaved into rows 2p
// and 2p + 1. Four rounds take element (r, c) to (c, r).
inline void r21InterleaveRows(__m128i (&a)[16])
{
    __m128i b[16];
#pragma GCC unroll 8
    for (int p = 0; p < 8; ++p) {
        b[2 * p] = _mm_unpacklo_epi8(a[p], a[p + 8]);
        b[2 * p + 1] = _mm_unpackhi_epi8(a[p], a[p + 8]);
    }
#pragma GCC unroll 16
    for (int r = 0; r < 16; ++r)
        a[r] = b[r];
}

// Codewords w..w+15 of the interleaved input, byte i of codeword w + j at w + j + stride * i,
// into the rows of block, 16 by 16 bytes at a time. A 256th byte past the codeword's 255 reads
// as zero.
void r21TransposeOf16(unsigned char (*block)[256], const unsigned char *lanes, std::size_t stride)
{
    for (std::size_t i0 = 0; i0 < 256; i0 += 16) {
        __m128i a[16];
        const unsigned char *row = lanes + stride * i0;
        const int rows = i0 + 16 <= 255 ? 16 : 15;
#pragma GCC unroll 16
        for (int r = 0; r < 15; ++r)
            a[r] = _mm_loadu_si128(reinterpret_cast<const __m128i *>(row + stride * r));
        a[15] = rows == 16 ? _mm_loadu_si128(reinterpret_cast<const __m128i *>(row + stride * 15))
                           : _mm_setzero_si128();
        r21InterleaveRows(a);
        r21InterleaveRows(a);
        r21InterleaveRows(a);
        r21InterleaveRows(a);
#pragma GCC unroll 16
        for (int j = 0; j < 16; ++j)
            _mm_storeu_si128(reinterpret_cast<__m128i *>(block[j] + i0), a[j]);
    }
}
#endif

} // namespace

void PvDwgR21PagedMemStreamBuf::encode(unsigned char *output, const unsigned char *input,
                                       unsigned int length, const PvRSCoder &code,
                                       const unsigned char *padding)
{
    const unsigned int k = code.k();
    if (k == 0 || length == 0)
        return;
    const unsigned int count = (length + k - 1) / k;
    unsigned char word[255];
    for (unsigned int w = 0; w < count; ++w) {
        const unsigned int take = std::min(k, length - w * k);
        std::memcpy(word, input + w * k, take);
        std::memcpy(word + take, padding, k - take);
        code.encode(word, word + k);
        for (unsigned int i = 0; i < 255; ++i)
            output[w + count * i] = word[i];
    }
}

int PvDwgR21PagedMemStreamBuf::decode(unsigned char *output, const unsigned char *input,
                                      unsigned int length, unsigned int count,
                                      const PvRSCoder &code)
{
    const unsigned int k = code.k();
    if (k == 0)
        return static_cast<int>(count);
    int bad = 0;
    // The codewords the length reaches; byte i of codeword w lies at w + count * i.
    const unsigned int words = std::min(count, length / k + (length % k != 0 ? 1 : 0));
    const std::size_t stride = count;
    unsigned int left = length;
    unsigned int w = 0;
#if defined(__SSE2__)
    // Sixteen neighbouring codewords at once: checked side by side, and only those that are not
    // good as they stand decoded alone.
    unsigned char lanes[16][256];
    for (; words - w >= 16; w += 16) {
        const std::uint32_t damaged = code.damagedOf16(input + w, stride);
        r21TransposeOf16(lanes, input + w, stride);
        for (unsigned int j = 0; j < 16; ++j) {
            if ((damaged >> j & 1) != 0 && code.decode(lanes[j]) < 0)
                ++bad;
            const unsigned int take = std::min(k, left);
            std::memcpy(output, lanes[j], take);
            output += take;
            left -= take;
        }
    }
#endif
    unsigned char block[8][255];
    for (; w < words; w += 8) {
        const unsigned int n = std::min(8u, words - w);
        if (n == 8) {
            // Eight neighbouring codewords at once: their bytes of one index lie side by side.
            for (unsigned int i = 0; i < 255; ++i) {
                const unsigned char *at = input + w + stride * i;
                for (unsigned int j = 0; j < 8; ++j)
                    block[j][i] = at[j];
            }
        } else {
            for (unsigned int j = 0; j < n; ++j)
                for (unsigned int i = 0; i < 255; ++i)
                    block[j][i] = input[w + j + stride * i];
        }
        for (unsigned int j = 0; j < n; ++j) {
            if (code.decode(block[j]) < 0)
                ++bad;
            const unsigned int take = std::min(k, left);
            std::memcpy(output, block[j], take);
            output += take;
            left -= take;
        }
    }
    return bad;
}

void PvDwgR21PagedMemStreamBuf::encodeRS(const unsigned char *data, unsigned int length,
                                         const PvRSCoder &code, unsigned char *parity,
                                         const unsigned char *padding)
{
    const unsigned int k = code.k();
    if (k == 0)
        return;
    unsigned char block[255];
    for (unsigned int done = 0; done < length; done += k) {
        const unsigned int take = std::min(k, length - done);
        const unsigned char *from = data + done;
        if (take < k) {
            std::memcpy(block, from, take);
            std::memcpy(block + take, padding, k - take);
            from = block;
        }
        code.encode(from, parity);
        parity += code.parityLength();
    }
}

// ---- Pages ------------------------------------------------------------------------------------

bool R21Page::isFull() const
{
    return m_dataSize == m_r21PageSize;
}

std::uint64_t R21Page::checkSum() const
{
    return m_checkSum;
}

void R21Page::setCheckSum(std::uint64_t value)
{
    m_checkSum = value;
}

std::uint64_t R21Page::crc() const
{
    return m_crc;
}

void R21Page::setCrc(std::uint64_t value)
{
    m_crc = value;
}

bool R21Page::isCompressed() const
{
    return m_comprSize != m_dataSize;
}

std::uint64_t R21Page::pageSize() const
{
    return m_r21PageSize;
}

void R21Page::setPageSize(std::uint64_t size)
{
    m_r21PageSize = size;
}

// ---- The page list ----------------------------------------------------------------------------

namespace {

[[noreturn]] void r21PagedOut()
{
    throw PvException(L"Out of stream buffer!", 0);
}

} // namespace

PvdwgR21PageMemBuf::PvdwgR21PageMemBuf(std::uint32_t pageSize) : PvDwgPageMemBuf(pageSize) {}

void PvdwgR21PageMemBuf::seekNextPage(bool create, std::uint32_t)
{
    if (create) {
        auto *page = new R21Page;
        try {
            page->allocData(m_pageSize);
        } catch (...) {
            delete page;
            throw;
        }
        page->setPageSize(m_pageSize);
        page->setDataSize(0);
        if (m_pages.length() > 0) {
            const Page *last = m_pages[m_pages.length() - 1];
            page->setDataOffset(last->dataOffset() + last->dataSize());
        }
        m_pages.push_back(page);
        m_curPage = m_pages.length() - 1;
        m_position = page->dataOffset();
        return;
    }
    if (m_curPage < m_pages.length())
        ++m_curPage;
    if (const Page *page = currentPage())
        m_position = page->dataOffset();
}

bool PvdwgR21PageMemBuf::pagesInOrder()
{
    const std::uint64_t generation = Page::layoutGeneration();
    const int count = m_pages.length();
    if (generation == m_layoutGeneration && count == m_layoutCount)
        return m_layoutInOrder;
    bool inOrder = true;
    for (int i = 1; i < count && inOrder; ++i) {
        const Page *before = m_pages[i - 1];
        const std::uint64_t start = before->dataOffset();
        const std::uint64_t size = before->dataSize();
        inOrder = size <= UINT64_MAX - start && start + size <= m_pages[i]->dataOffset();
    }
    m_layoutGeneration = generation;
    m_layoutCount = count;
    m_layoutInOrder = inOrder;
    return inOrder;
}

// Pages in order start in rising order and hold disjoint ranges, so the last page starting at or
// before offset is the only one that can hold it: the one a scan from the first page finds.
int PvdwgR21PageMemBuf::orderedPageAt(std::uint64_t offset) const
{
    const int count = m_pages.length();
    // Every page here is an R21Page, which keeps the base's offset and size.
    auto holds = [&](int i) {
        const Page *page = m_pages[i];
        return offset >= page->m_dataOffset && offset - page->m_dataOffset < page->m_dataSize;
    };
    // Reads mostly stay on the current page or go on to the next.
    for (int i = m_curPage; i < count && i <= m_curPage + 1; ++i) {
        if (i >= 0 && holds(i))
            return i;
    }
    int low = 0;
    int high = count; // the first page starting past offset lies in [low, high]
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (m_pages[mid]->m_dataOffset <= offset)
            low = mid + 1;
        else
            high = mid;
    }
    return low > 0 && holds(low - 1) ? low - 1 : count;
}

void PvdwgR21PageMemBuf::moveTo(std::uint64_t offset)
{
    // A record's seek mostly stays on the current page of pages in order, the only one holding
    // it, under the layout checked last: told without a call.
    if (offset <= m_length && Page::layoutGeneration() == m_layoutGeneration
        && m_pages.length() == m_layoutCount && m_layoutInOrder) {
        // The list read as a constant: no copy-on-write check.
        const PvVector<Page *> &pages = m_pages;
        const int current = m_curPage;
        if (current >= 0 && current < pages.length()) {
            const Page *page = pages[current];
            if (offset >= page->m_dataOffset && offset - page->m_dataOffset < page->m_dataSize) {
                m_position = offset;
                return;
            }
        }
    }
    moveToListed(offset);
}

void PvdwgR21PageMemBuf::moveToListed(std::uint64_t offset)
{
    if (offset > m_length)
        r21PagedOut();
    m_position = offset;
    // The layout checked last mostly still holds: told without the check's call.
    const bool inOrder =
            Page::layoutGeneration() == m_layoutGeneration && m_pages.length() == m_layoutCount
                    ? m_layoutInOrder
                    : pagesInOrder();
    if (inOrder) {
        m_curPage = orderedPageAt(offset);
        return;
    }
    m_curPage = m_pages.length();
    for (int i = 0; i < m_pages.length(); ++i) {
        const Page *page = m_pages[i];
        if (offset >= page->dataOffset() && offset - page->dataOffset() < page->dataSize()) {
            m_curPage = i;
            return;
        }
    }
}

std::uint64_t PvdwgR21PageMemBuf::seek(std::uint64_t offset, PvIO::SeekType type)
{
    if (type != PvIO::eSeekBegin)
        return PvDwgPageMemBuf::seek(offset, type);
    moveTo(offset);
    return m_position;
}

void PvdwgR21PageMemBuf::writeBytes(const void *source, std::uint32_t count)
{
    if (count == 0)
        return;
    if (m_pageSize == 0)
        r21PagedOut();
    if (m_curPage >= m_pages.length())
        seekNextPage(true, m_pageSize);
    const auto *in = static_cast<const unsigned char *>(source);
    std::uint64_t left = count;
    while (left > 0) {
        Page *page = currentPage();
        if (page == nullptr || page->data() == nullptr)
            r21PagedOut(); // a page already stored is not written again
        const std::uint64_t within = m_position - page->dataOffset();
        const std::uint64_t room = page->pageSize() > within ? page->pageSize() - within : 0;
        const std::uint64_t n = std::min(left, room);
        if (n > 0) {
            page->writeBytes(within, in, n);
            in += n;
            left -= n;
            m_position += n;
            m_length = std::max(m_length, m_position);
        }
        if (left > 0) {
            putPage();
            seekNextPage(true, m_pageSize);
        }
    }
    if (Page *page = currentPage()) {
        if (page->isFull())
            putPage();
    }
}

void PvdwgR21PageMemBuf::readBytes(void *destination, std::uint32_t count)
{
    // Most reads lie inside the current page's data, short of its end: copied in place, the
    // record frame's short sizes and checks without the library call. These are the checks of
    // heldValidBytes, each sum bounded by the one before it.
    const PvVector<Page *> &pages = m_pages; // read as a constant: no copy-on-write check
    const int current = m_curPage;
    if (current >= 0 && current < pages.length()) {
        const Page *held = pages[current];
        const std::uint64_t position = m_position;
        if (held != nullptr && held->m_pData != nullptr && position >= held->m_dataOffset
            && position <= m_length && count <= m_length - position) {
            const std::uint64_t within = position - held->m_dataOffset;
            if (within < held->m_dataSize
                && std::uint64_t(count) - 1 < held->m_dataSize - within - 1
                && within + count <= held->m_capacity) {
                const unsigned char *from = held->m_pData + within;
                m_position = position + count;
                if (count == 2)
                    std::memcpy(destination, from, 2);
                else if (count == 1)
                    *static_cast<unsigned char *>(destination) = *from;
                else
                    std::memcpy(destination, from, count);
                return;
            }
        }
    }
    readAcrossPages(destination, count);
}

void PvdwgR21PageMemBuf::readAcrossPages(void *destination, std::uint32_t count)
{
    if (count == 0 || m_curPage >= m_pages.length() || m_position > m_length
        || count > m_length - m_position)
        return;
    auto *out = static_cast<unsigned char *>(destination);
    std::uint64_t left = count;
    while (left > 0) {
        Page *page = currentPage();
        if (page == nullptr)
            r21PagedOut(); // the pages do not reach the length
        if (page->data() == nullptr) {
            getPage();
            holdReadPage();
        }
        if (page->data() == nullptr)
            r21PagedOut();
        const std::uint64_t within = m_position - page->dataOffset();
        const std::uint64_t available = page->dataSize() > within ? page->dataSize() - within : 0;
        const std::uint64_t n = std::min(left, available);
        if (n > 0) {
            page->readBytes(within, out, n);
            out += n;
            left -= n;
            m_position += n;
        }
        if (within + n >= page->dataSize())
            seekNextPage(false, m_pageSize);
    }
}

void PvdwgR21PageMemBuf::truncate()
{
    if (m_curPage < m_pages.length() && m_pages[m_curPage]->data() != nullptr)
        putPage();
}

// ---- The section stream -----------------------------------------------------------------------

void PvDwgR21PagedMemStreamBuf::openW()
{
    clearPages();
}

void PvDwgR21PagedMemStreamBuf::putPage()
{
    Page *page = currentPage();
    if (page == nullptr)
        return;
    if (m_pController == nullptr)
        throw PvErrorStatus(Tavo::eNullPtr);
    if (page->data() != nullptr && page->dataSize() != 0) {
        PvDwgR21SectionInfo::PageRecord record;
        const Tavo::ErrorStatus es = m_pController->codeDataPage(
                page->data(), page->dataSize(), m_compressed, m_encryption, m_encoding, record);
        if (es != Tavo::eOk)
            throw PvErrorStatus(es);
        page->setPageId(std::uint64_t(record.id));
        page->setComprSize(record.storedSize);
        page->setCheckSum(record.checksum);
        page->setCrc(record.crc);
    }
    // Stored pages keep only their record.
    page->freeData();
    ++m_curPage;
}

void PvDwgR21PagedMemStreamBuf::getPage()
{
    Page *page = currentPage();
    if (page == nullptr || page->data() != nullptr)
        return;
    if (m_pController == nullptr)
        throw PvErrorStatus(Tavo::eNullPtr);
    const std::uint64_t size = page->dataSize();
    page->allocData(size);
    if (size == 0)
        return;
    PvDwgR21SectionInfo::PageRecord record;
    record.id = std::int64_t(page->pageId());
    record.dataOffset = page->dataOffset();
    record.dataSize = size;
    record.storedSize = page->comprSize();
    record.checksum = page->checkSum();
    record.crc = page->crc();
    const int damaged = m_pController->damagedPages();
    const Tavo::ErrorStatus es =
            m_pController->loadDataPage(record, m_encryption, m_encoding, page->data());
    if (es != Tavo::eOk) {
        page->freeData();
        throw PvErrorStatus(es);
    }
    // A damaged page keeps its zeros, so that it is counted once.
    page->setReloadable(m_pController->damagedPages() == damaged);
}

// ---- Sections ---------------------------------------------------------------------------------

PvDwgR21FileSection::PvDwgR21FileSection(PvDwgR21FileController *controller)
    : PvDwgR21PagedMemStreamBuf(controller)
{
    m_pageSize = 0;
}

PvDwgR21FileSection *PvDwgR21FileSection::create(PvDwgR21FileController *controller)
{
    return new PvDwgR21FileSection(controller);
}

Tavo::ErrorStatus PvDwgR21FileSection::read(const PvDwgR21SectionInfo &description)
{
    clearPages();
    if (description.pageSize > 0xFFFFFFFFu)
        return Tavo::eDwgNeedsRecovery;
    m_pageSize = std::uint32_t(description.pageSize);
    m_encryption = description.encryption;
    m_encoding = description.encoding;
    m_nameHash = description.nameHash;
    m_reserved = description.reserved;
    m_name = description.name;
    std::uint64_t end = 0;
    for (const PvDwgR21SectionInfo::PageRecord &record : description.pages) {
        if (record.dataOffset < end || record.dataOffset > description.dataSize
            || record.dataSize > description.dataSize - record.dataOffset) {
            clearPages();
            return Tavo::eDwgNeedsRecovery;
        }
        if (record.dataOffset > end) {
            // A gap between the records reads as zero bytes.
            auto *gap = new R21Page;
            m_pages.push_back(gap);
            const std::uint64_t size = record.dataOffset - end;
            gap->allocData(size);
            std::memset(gap->data(), 0, std::size_t(size));
            gap->setDataOffset(end);
            gap->setDataSize(size);
            gap->setPageSize(size);
        }
        auto *page = new R21Page;
        m_pages.push_back(page);
        page->setDataOffset(record.dataOffset);
        page->setPageSize(record.pageSize);
        page->setPageId(std::uint64_t(record.id));
        page->setDataSize(record.dataSize);
        page->setComprSize(record.storedSize & 0xFFFFFFFFu);
        page->setCheckSum(record.checksum);
        page->setCrc(record.crc);
        end = record.dataOffset + record.dataSize;
    }
    m_length = description.dataSize;
    rewind();
    return Tavo::eOk;
}

PvDwgR21SectionInfo PvDwgR21FileSection::description() const
{
    PvDwgR21SectionInfo info;
    info.dataSize = m_length;
    info.pageSize = m_pageSize;
    info.encryption = m_encryption;
    info.nameHash = m_nameHash;
    info.reserved = m_reserved;
    info.encoding = m_encoding;
    info.name = m_name;
    for (int i = 0; i < m_pages.length(); ++i) {
        const Page *page = m_pages[i];
        if (page->pageId() == 0)
            continue; // a gap of the file read, or a page never stored
        PvDwgR21SectionInfo::PageRecord record;
        record.dataOffset = page->dataOffset();
        record.pageSize = page->pageSize();
        record.id = std::int64_t(page->pageId());
        record.dataSize = page->dataSize();
        record.storedSize = page->comprSize();
        record.checksum = page->checkSum();
        record.crc = page->crc();
        info.pages.push_back(record);
    }
    return info;
}

void PvDwgR21FileSection::write(std::vector<unsigned char> &out) const
{
    description().write(out);
}
