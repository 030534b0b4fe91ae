#pragma once

// Not public: the paged memory stream behind KtMemoryStream::createNew.

#include "KtMemoryStream.h"
#include "PvDatabaseExport.h"

#include <cstdint>

/// The stream's storage: pages linked in order of their start offsets, which step by the page
/// data size from 0. The current page holds the position; when the position is a multiple of
/// the page data size and no page starts there, there is none.
template <class Base> class PVDATABASE_EXPORT KtMemoryStreamImpl : public Base
{
public:
    explicit KtMemoryStreamImpl(std::uint32_t pageDataSize);
    ~KtMemoryStreamImpl() override;

    bool isEof() override;
    std::uint64_t tell() override;
    std::uint64_t length() override;
    void truncate() override;
    void rewind() override;
    std::uint64_t seek(std::int64_t offset, KtDb::FilerSeekType type) override;
    std::uint8_t getByte() override;
    void getBytes(void *buf, std::uint64_t count) override;
    void putByte(std::uint8_t byte) override;
    void putBytes(const void *buf, std::uint64_t count) override;

    std::uint32_t pageDataSize() const override { return m_pageDataSize; }

    void setPageDataSize(std::uint32_t size) override;
    void reserve(std::uint64_t size) override;

    std::uint64_t pageCount() const { return m_pageCount; }

    /// The start offset of the current page, or all bits set when there is none.
    std::uint64_t currentPageStart() const;

private:
    struct Page
    {
        Page *next;
        Page *prev;
        std::uint64_t start;

        unsigned char *data() { return reinterpret_cast<unsigned char *>(this + 1); }
    };

    Page *addPage();
    void moveToNextPage();
    Page *pageHolding(std::uint64_t position) const;

    std::uint64_t m_pageCount = 0;
    Page *m_pFirst = nullptr;
    Page *m_pCurrent = nullptr;
    Page *m_pLast = nullptr;
    std::uint64_t m_position = 0;
    std::uint64_t m_length = 0;
    std::uint32_t m_pageDataSize;
};

extern template class KtMemoryStreamImpl<KtMemoryStream>;
