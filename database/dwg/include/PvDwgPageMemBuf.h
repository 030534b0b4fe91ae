#pragma once

// The section streams of the paged DWG containers: a seekable stream kept as a list of pages of
// one size, which the container's own stream loads from the file and stores to it one page at a
// time.

#include "PvDatabaseExport.h"
#include "PvStreamBuf.h"
#include "PvVector.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>

/// One page of a paged section stream. Its data block comes from the base layer heap and is not
/// cleared; the byte operations stay inside the allocated block and throw PvException ("Out of
/// stream buffer!") past it.
class PVDATABASE_EXPORT Page
{
public:
    Page() = default;
    Page(const Page &) = delete;
    Page &operator=(const Page &) = delete;
    /// Frees the data.
    virtual ~Page();

    /// A data block of size bytes (the current one when it is large enough); throws
    /// std::bad_alloc when there is no memory.
    virtual void allocData(std::uint64_t size);
    virtual void freeData();
    virtual void readBytes(std::uint64_t position, void *destination, std::uint64_t count) const;
    /// The data size grows to position + count when that is larger.
    virtual void writeBytes(std::uint64_t position, const void *source, std::uint64_t count);
    virtual unsigned char readByte(std::uint64_t position) const;
    /// The data size grows to position + 1 when that is larger.
    virtual void writeByte(std::uint64_t position, unsigned char byte);
    virtual unsigned char *data() const;
    /// Takes over a block from the base layer heap (or null), freeing the one held.
    virtual void setData(unsigned char *data);
    /// The page's id in the container's page map; 0 while it is not stored.
    virtual std::uint64_t pageId() const;
    virtual void setPageId(std::uint64_t id);
    /// Where the page's data starts within its section.
    virtual std::uint64_t dataOffset() const;
    virtual void setDataOffset(std::uint64_t offset);
    /// The bytes the page takes in the file after coding.
    virtual std::uint64_t comprSize() const;
    virtual void setComprSize(std::uint64_t size);
    /// The number of valid bytes.
    virtual std::uint64_t dataSize() const;
    virtual void setDataSize(std::uint64_t size);
    /// Always false.
    virtual bool isFull() const;
    /// Always 0; setting does nothing.
    virtual std::uint64_t checkSum() const;
    virtual void setCheckSum(std::uint64_t value);
    /// Always 0; setting does nothing.
    virtual std::uint64_t crc() const;
    virtual void setCrc(std::uint64_t value);
    /// Always false.
    virtual bool isCompressed() const;
    /// The data size.
    virtual std::uint64_t pageSize() const;
    virtual void setPageSize(std::uint64_t size);

    /// The bytes the data block holds.
    std::uint64_t capacity() const { return m_capacity; }

    /// True while the data is what the container stream loaded from the file: it may be freed
    /// and loaded again alike. Every change of the data ends it.
    bool reloadable() const { return m_reloadable; }

    void setReloadable(bool reloadable) { m_reloadable = reloadable; }

    /// A count that moves on whenever the data offset or data size of any page changes (also
    /// when a stream adds or deletes pages): a stream that checked its layout at one count knows
    /// it still holds while the count stays.
    static std::uint64_t layoutGeneration()
    {
        return s_layoutGeneration.load(std::memory_order_relaxed);
    }

    static void layoutChanged();

private:
    // Pages of streams on other threads move it too: a stream then only checks its layout again.
    static std::atomic<std::uint64_t> s_layoutGeneration;

protected:
    // The stream's read of bytes inside one page looks at the data block in place.
    friend class PvDwgPageMemBuf;
    friend class PvdwgR21PageMemBuf;

    unsigned char *m_pData = nullptr;
    std::uint64_t m_capacity = 0;
    std::uint64_t m_dataOffset = 0;
    std::uint64_t m_dataSize = 0;
    std::uint64_t m_pageId = 0;
    std::uint64_t m_comprSize = 0;
    bool m_reloadable = false;
};

/// A seekable byte stream kept as a list of pages, page k holding the bytes from k times the
/// page size on. The derived container stream loads a page without data when a read reaches it
/// (getPage) and stores each page as it fills (putPage). Moving past the length throws
/// PvException ("Out of stream buffer!"); reading past it reads nothing (readByte answers 0). A
/// page that was stored and let go of cannot be written again: that throws too, so that no
/// change is lost unseen.
class PVDATABASE_EXPORT PvDwgPageMemBuf : public PvMemStreamBuf
{
public:
    explicit PvDwgPageMemBuf(std::uint32_t pageSize = 0x7400);
    /// Deletes the pages.
    ~PvDwgPageMemBuf() override;

    /// The position; the length when the current page index lies past the last page.
    std::uint64_t tell() override;
    std::uint64_t length() override;
    /// Stores the page being written when it holds any non-zero byte: zero-filled to the page
    /// size, through putPage. The length is not changed.
    void truncate() override;
    /// Position 0, page 0.
    void rewind() override;
    /// The current page's data at the position; null without it.
    unsigned char *buffer() override;
    const unsigned char *buffer() const override;
    /// Through moveTo; answers the new position.
    std::uint64_t seek(std::uint64_t offset, PvIO::SeekType type) override;

    unsigned char readByte() override;
    using PvMemStreamBuf::readByte;
    /// The byte at position; the position stays.
    unsigned char getByte(std::uint64_t position) override;
    using PvMemStreamBuf::getByte;
    void readBytes(void *destination, std::uint32_t count) override;
    using PvMemStreamBuf::readBytes;
    /// Fills pages from the position on, storing each page that becomes full.
    void writeBytes(const void *source, std::uint32_t count) override;
    using PvMemStreamBuf::writeBytes;
    /// Reads at the position, which stays.
    void getBytes(void *destination, std::uint32_t count) override;
    /// Reads at position; the current position stays.
    void getBytes(std::uint64_t position, void *destination, std::uint32_t count) override;
    /// Writes at the position, which stays.
    void setBytes(const void *source, std::uint32_t count) override;
    /// Writes at position; the current position stays.
    void setBytes(std::uint64_t position, const void *source, std::uint32_t count) override;

    /// The length.
    virtual std::uint64_t bufSize() const;
    /// Leaves the stream as it is; answers bufSize().
    virtual std::uint64_t reserve(std::uint64_t count);
    /// Sets the position and makes the page holding it current (offset 0 selects page 0);
    /// beyond the length throws.
    virtual void moveTo(std::uint64_t offset);

    /// The position.
    virtual std::uint64_t curPos() const;
    /// With create set and the position past the last page: appends a page of pageSize bytes
    /// after the last one and makes it current at its start. Otherwise moves the position to
    /// the end of the current page and the current index on by one.
    virtual void seekNextPage(bool create, std::uint32_t pageSize);
    /// Stores the current page and makes the next index current.
    virtual void putPage() = 0;
    /// Loads the current page's data.
    virtual void getPage() = 0;

    std::uint32_t pageSize() const { return m_pageSize; }

    void setPageSize(std::uint32_t size) { m_pageSize = size; }

    int pageCount() const { return m_pages.length(); }

    Page *page(int index) const { return m_pages[index]; }

    int currentPageIndex() const { return m_curPage; }

    /// The bytes from the position on that lie inside the current page's data, short of the
    /// page's end and of the length, and their count: readBytes of this class reads any of them
    /// there, without loading or crossing pages. Null, count 0, when there are none. Only for a
    /// stream whose class reads as this one does.
    const unsigned char *heldRun(std::uint64_t &count) const
    {
        count = 0;
        std::uint64_t within = 0;
        const Page *held = heldPageAt(1, within);
        if (held == nullptr || within + 1 >= m_pageSize || within >= held->m_capacity)
            return nullptr;
        count = std::min(
                {m_length - m_position, m_pageSize - 1 - within, held->m_capacity - within});
        return held->m_pData + within;
    }

    /// Moves the position past count bytes of heldRun's or heldValidRun's.
    void skipHeld(std::uint64_t count) { m_position += count; }

    /// As heldRun for a stream whose pages follow one another by their data sizes: the bytes
    /// from the position on inside the current page's valid bytes, short of their end, of the
    /// page's block and of the length. The 2007 section stream's readBytes reads any of them
    /// there, without loading or crossing pages.
    const unsigned char *heldValidRun(std::uint64_t &count) const
    {
        count = 0;
        std::uint64_t within = 0;
        const Page *held = heldPageAt(1, within);
        if (held == nullptr || within + 1 >= held->m_dataSize || within >= held->m_capacity)
            return nullptr;
        count = std::min(
                {m_length - m_position, held->m_dataSize - 1 - within, held->m_capacity - within});
        return held->m_pData + within;
    }

    /// The most pages that keep the data a read loaded from the file: past them, the page loaded
    /// longest ago gives its data up and is loaded again when a read reaches it once more.
    static constexpr int kHeldReadPages = 16;
    /// The most bytes those pages hold, sixteen 2004 pages: a stream of larger pages (2007 ones)
    /// holds fewer of them, at least four.
    static constexpr std::uint64_t kHeldReadBytes = 16 * 0x7400;

    /// How many pages keep the data reads loaded, for this stream's page size.
    int heldReadLimit() const
    {
        if (m_pageSize == 0 || std::uint64_t(m_pageSize) * kHeldReadPages <= kHeldReadBytes)
            return kHeldReadPages;
        return int(std::max<std::uint64_t>(4, kHeldReadBytes / m_pageSize));
    }

    /// Every page that keeps the data a read loaded gives it up now, as the oldest does past
    /// kHeldReadPages: for a section read once, whose pages would otherwise stay until the file
    /// closes. A page written since keeps its data.
    void releaseReadPages();

protected:
    // A read made the current page load its data: the oldest of the pages so loaded gives its
    // data up when more than heldReadLimit() hold it.
    void holdReadPage();
    /// Null when the position lies past the last page.
    Page *currentPage() const;

    // The current page when it holds data at the position and count bytes are left in the
    // stream, with the position's offset within its data; null otherwise.
    const Page *heldPageAt(std::uint32_t count, std::uint64_t &within) const
    {
        if (count == 0 || m_curPage < 0 || m_curPage >= m_pages.length() || m_position > m_length
            || count > m_length - m_position)
            return nullptr;
        const Page *held = m_pages[m_curPage];
        if (held == nullptr || held->m_pData == nullptr || m_position < held->m_dataOffset)
            return nullptr;
        within = m_position - held->m_dataOffset;
        return held;
    }

    // The count bytes at the position when they lie inside the current page's held data, short
    // of the page's end; null otherwise.
    const unsigned char *heldBytes(std::uint32_t count) const
    {
        std::uint64_t within = 0;
        const Page *held = heldPageAt(count, within);
        if (held == nullptr || within + count >= m_pageSize || within + count > held->m_capacity)
            return nullptr;
        return held->m_pData + within;
    }

    // Moves count held bytes to destination and the position past them: the record frame's
    // sizes and checks are short reads, moved without the library call.
    void takeHeld(void *destination, const unsigned char *held, std::uint32_t count)
    {
        if (count == 2)
            std::memcpy(destination, held, 2);
        else if (count == 1)
            *static_cast<unsigned char *>(destination) = *held;
        else
            std::memcpy(destination, held, count);
        m_position += count;
    }

    // The count bytes at the position when they lie inside the current page's held data and
    // end short of its valid bytes (pages that follow one another by their data sizes); null
    // otherwise.
    const unsigned char *heldValidBytes(std::uint32_t count) const
    {
        std::uint64_t within = 0;
        const Page *held = heldPageAt(count, within);
        if (held == nullptr || within >= held->m_dataSize || count >= held->m_dataSize - within
            || within > held->m_capacity || count > held->m_capacity - within)
            return nullptr;
        return held->m_pData + within;
    }

    // A read that leaves the current page or must load it first.
    void readBytesAcross(void *destination, std::uint32_t count);
    /// Deletes every page; position, length and current index 0.
    void clearPages();
    // Makes the current page hold data for a write at the position.
    void preparePageForWrite(Page *page);

    PvVector<Page *> m_pages;
    std::uint64_t m_position = 0;
    std::uint64_t m_length = 0;
    std::uint32_t m_pageSize;
    int m_curPage = 0;
    // The pages whose data reads loaded, oldest first from m_readPageNext, as a ring.
    int m_readPages[kHeldReadPages] = {};
    int m_readPageCount = 0;
    int m_readPageNext = 0;
};
