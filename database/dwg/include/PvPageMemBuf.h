#pragma once

// A memory stream in equal-sized pages, for large byte data that needs no single large block.

#include "PvDatabaseExport.h"
#include "PvStreamBuf.h"

#include <cstdint>

/// A byte stream over a doubly linked list of pages of one size. Pages are added one at a time as
/// writing passes the end and never copied. Reading past the length throws PvException "It's end
/// of stream buffer!", moving past it "Out of stream buffer!"; a throwing call changes nothing.
/// A null buffer or a count of 0 makes the copying operations do nothing.
class PVDATABASE_EXPORT PvPageMemBuf : public PvMemStreamBuf
{
public:
    /// No pages, position 0, length 0. A page size of 0 is taken as 1.
    explicit PvPageMemBuf(std::uint32_t pageSize = 1024);
    ~PvPageMemBuf() override;
    PvPageMemBuf(const PvPageMemBuf &) = delete;
    PvPageMemBuf &operator=(const PvPageMemBuf &) = delete;

    std::uint64_t tell() override;
    std::uint64_t length() override;
    /// Cuts the stream at the position, releasing the pages after the current one.
    void truncate() override;
    void rewind() override;
    /// The byte at the position inside the current page; null without a current page.
    unsigned char *buffer() override;
    const unsigned char *buffer() const override;
    /// The new position; a target outside 0..length throws "Out of stream buffer!".
    std::uint64_t seek(std::uint64_t offset, PvIO::SeekType type) override;

    void readBytes(void *buf, std::uint32_t count) override;
    using PvMemStreamBuf::readBytes;
    /// Adds pages at the end as needed; the length grows to the position.
    void writeBytes(const void *buf, std::uint32_t count) override;
    using PvMemStreamBuf::writeBytes;
    /// As readBytes, leaving the position where it was.
    void getBytes(void *buf, std::uint32_t count) override;
    /// Moves to position, then reads.
    void getBytes(std::uint64_t position, void *buf, std::uint32_t count) override;
    /// As writeBytes, leaving the position and the length where they were.
    void setBytes(const void *buf, std::uint32_t count) override;
    /// Moves to position, then writes.
    void setBytes(std::uint64_t position, const void *buf, std::uint32_t count) override;

    /// The page size times the number of pages.
    virtual std::uint64_t bufSize() const;
    /// Does nothing.
    virtual void resize(std::uint64_t length);
    /// Adds pages until bufSize() is at least count; answers bufSize().
    virtual std::uint64_t reserve(std::uint64_t count);
    /// Sets the position and the page holding it; beyond the length throws.
    virtual void moveTo(std::uint64_t position);

    /// Moves to the start of the next page and answers the old position divided by the page size;
    /// with createPage a missing next page is appended first. 0 without moving when there is no
    /// next page, or when a first page had to be made for a stream without a current page.
    std::uint64_t seekNextPage(bool createPage);

    std::uint32_t pageSize() const { return m_pageSize; }

    std::uint32_t pageCount() const { return m_pageCount; }

private:
    struct Page;

    void appendPage();
    // Copies count bytes between buf and the pages from the position on, moving the position and
    // the current page; writing appends pages.
    void transfer(unsigned char *in, const unsigned char *out, std::uint32_t count);

    std::uint32_t m_pageCount = 0;
    Page *m_pFirst = nullptr;
    Page *m_pLast = nullptr;
    Page *m_pCurrent = nullptr;
    std::uint64_t m_position = 0;
    std::uint64_t m_length = 0;
    std::uint32_t m_pageSize;
};
