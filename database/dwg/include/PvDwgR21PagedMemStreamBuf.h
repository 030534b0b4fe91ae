#pragma once

// The paged section streams of 2007-generation DWG files and their Reed-Solomon page coding.

#include "PvDatabaseExport.h"
#include "PvDwgPageMemBuf.h"

#include <cstdint>

class PvDwgR21FileController;
class PvRSCoder;

/// A page of a 2007-generation section: its buffer's capacity (the page size) is kept apart
/// from its valid bytes (the data size), with the checksum and CRC of its stored form.
class PVDATABASE_EXPORT R21Page : public Page
{
public:
    R21Page() = default;
    ~R21Page() override = default;

    /// The data size equals the page size.
    bool isFull() const override;
    std::uint64_t checkSum() const override;
    void setCheckSum(std::uint64_t value) override;
    std::uint64_t crc() const override;
    void setCrc(std::uint64_t value) override;
    /// The stored size differs from the data size.
    bool isCompressed() const override;
    std::uint64_t pageSize() const override;
    void setPageSize(std::uint64_t size) override;

private:
    std::uint64_t m_checkSum = 0;
    std::uint64_t m_crc = 0;
    std::uint64_t m_r21PageSize = 0;
};

/// The page list of a 2007-generation section: pages follow one another by their data sizes,
/// so a last page may be short and a gap may be a page of its own.
class PVDATABASE_EXPORT PvdwgR21PageMemBuf : public PvDwgPageMemBuf
{
public:
    explicit PvdwgR21PageMemBuf(std::uint32_t pageSize = 0xF800);

    /// Stores the current page as it stands, when the current index lies within the pages.
    void truncate() override;
    /// Nothing when count is 0, past the last page or past the length; loads pages as reached.
    void readBytes(void *destination, std::uint32_t count) override;
    using PvDwgPageMemBuf::readBytes;
    /// Fills pages of the page size from the position on, storing each as it fills.
    void writeBytes(const void *source, std::uint32_t count) override;
    using PvDwgPageMemBuf::writeBytes;
    /// With create set: appends a page of the stream's page size after the last page's data and
    /// makes it current. Otherwise the next page becomes current.
    void seekNextPage(bool create, std::uint32_t pageSize) override;
    /// The page whose data holds offset becomes current (past the last page at the length);
    /// where pages overlap, the first in the list that holds it.
    void moveTo(std::uint64_t offset) override;
    /// As the page stream's seek; a seek from the start goes to moveTo without asking tell().
    std::uint64_t seek(std::uint64_t offset, PvIO::SeekType type) override;

private:
    // A read that leaves the current page or must load it first.
    void readAcrossPages(void *destination, std::uint32_t count);
    // moveTo past the current page, or with the layout to check.
    void moveToListed(std::uint64_t offset);
    // Whether each page's data ends at or before the next page's start, as checked at the page
    // layout generation m_layoutGeneration for m_layoutCount pages.
    bool pagesInOrder();
    // The page holding offset in pages that are in order, or the page count.
    int orderedPageAt(std::uint64_t offset) const;

    std::uint64_t m_layoutGeneration = 0;
    int m_layoutCount = -1;
    bool m_layoutInOrder = false;
};

/// The section stream of the 2007-generation container: its pages are coded to and from the
/// file through the controller, which it does not own.
class PVDATABASE_EXPORT PvDwgR21PagedMemStreamBuf : public PvdwgR21PageMemBuf
{
public:
    PvDwgR21PagedMemStreamBuf() = default;

    explicit PvDwgR21PagedMemStreamBuf(PvDwgR21FileController *controller)
        : m_pController(controller)
    {}

    /// Codes the current page into the file, lets go of its data and moves on by one page.
    /// Throws PvErrorStatus when the page cannot be stored.
    void putPage() override;
    /// Loads the current page's data; a page failing its CRC reads as zero bytes (the
    /// controller counts it). Throws PvErrorStatus when the page does not fit the file.
    void getPage() override;
    /// Empty and ready for writing.
    void openW();

    std::uint64_t encryption() const { return m_encryption; }

    void setEncryption(std::uint64_t value) { m_encryption = value; }

    std::uint64_t encoding() const { return m_encoding; }

    void setEncoding(std::uint64_t value) { m_encoding = value; }

    bool compressed() const { return m_compressed; }

    void setCompressed(bool value) { m_compressed = value; }

    PvDwgR21FileController *controller() const { return m_pController; }

    /// Codes length input bytes into ceil(length / k) codewords and writes them interleaved,
    /// 255 bytes per codeword, to output; the last codeword's data is completed from padding.
    static void encode(unsigned char *output, const unsigned char *input, unsigned int length,
                       const PvRSCoder &code, const unsigned char *padding);
    /// Corrects the count interleaved codewords at input and writes the first length data bytes
    /// (at most count * k) to output. Answers the number of codewords beyond repair (copied as
    /// they stand), 0 when every codeword is good or was corrected.
    static int decode(unsigned char *output, const unsigned char *input, unsigned int length,
                      unsigned int count, const PvRSCoder &code);
    /// Writes the parity of each k-byte block of data one after the other to parity, without the
    /// data itself; the last block is completed from padding.
    static void encodeRS(const unsigned char *data, unsigned int length, const PvRSCoder &code,
                         unsigned char *parity, const unsigned char *padding);

protected:
    std::uint64_t m_encryption = 0;
    std::uint64_t m_encoding = 4;
    bool m_compressed = false;
    PvDwgR21FileController *m_pController = nullptr;
};
