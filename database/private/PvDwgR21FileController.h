#pragma once

// Not public: the reading side of the 2007-generation paged container.

#include "KtString.h"
#include "PvDatabaseExport.h"
#include "PvDwgFileSecurityController.h"
#include "PvDwgFileWindow.h"
#include "PvDwgR21Random.h"
#include "PvRSCoder.h"
#include "TavoErrorStatus.h"

#include <cstdint>
#include <vector>

class PvFlatMemBuf;
class PvStreamBuf;

/// The header record of a 2007-generation file: 34 64-bit fields, kept in file order.
struct PVDATABASE_EXPORT PvDwgR21FileHeader
{
    std::uint64_t headerSize = 0x70;
    std::uint64_t fileSize = 0;
    std::uint64_t pagesMapCrcCompressed = 0;
    std::uint64_t pagesMapCorrectionFactor = 0;
    std::uint64_t pagesMapCrcSeed = 0;
    std::uint64_t pagesMap2Offset = 0;
    std::uint64_t pagesMap2Id = 0;
    std::uint64_t pagesMapOffset = 0;
    std::uint64_t pagesMapId = 0;
    std::uint64_t header2Offset = 0;
    std::uint64_t pagesMapSizeCompressed = 0;
    std::uint64_t pagesMapSizeUncompressed = 0;
    std::uint64_t pagesAmount = 0;
    std::uint64_t pagesMaxId = 0;
    std::uint64_t unknown0x70 = 0x20;
    std::uint64_t unknown0x78 = 0x40;
    std::uint64_t pagesMapCrcUncompressed = 0;
    std::uint64_t unknown0x88 = 0xF800;
    std::uint64_t unknown0x90 = 4;
    std::uint64_t unknown0x98 = 1;
    std::uint64_t sectionsAmount = 0;
    std::uint64_t sectionsMapCrcUncompressed = 0;
    std::uint64_t sectionsMapSizeCompressed = 0;
    std::uint64_t sectionsMap2Id = 0;
    std::uint64_t sectionsMapId = 0;
    std::uint64_t sectionsMapSizeUncompressed = 0;
    std::uint64_t sectionsMapCrcCompressed = 0;
    std::uint64_t sectionsMapCorrectionFactor = 0;
    std::uint64_t sectionsMapCrcSeed = 0;
    std::uint64_t streamVersion = 0x60100;
    std::uint64_t crcSeed = 0;
    std::uint64_t crcSeedEncoded = 0;
    std::uint64_t randomSeed = 0;
    std::uint64_t headerCrc = 0;

    /// Takes the fields from the 272 bytes of the release form.
    void read(const unsigned char *bytes);
    /// Takes the fields from the 232 bytes of the pre-release form.
    void readBeta(const unsigned char *bytes);
    /// The 272 bytes of the release form.
    void write(unsigned char *bytes) const;
};

/// One section of the section map: its description and its page records.
struct PVDATABASE_EXPORT PvDwgR21SectionInfo
{
    struct PageRecord
    {
        std::uint64_t dataOffset = 0;
        std::uint64_t pageSize = 0;
        std::int64_t id = 0;
        std::uint64_t dataSize = 0;
        std::uint64_t storedSize = 0;
        std::uint64_t checksum = 0;
        std::uint64_t crc = 0;
    };

    std::uint64_t dataSize = 0;
    std::uint64_t pageSize = 0;
    std::uint64_t encryption = 0;
    std::uint64_t nameHash = 0;
    std::uint64_t reserved = 0;
    std::uint64_t encoding = 0;
    KtString name;
    std::vector<PageRecord> pages;

    /// Appends the description as the section map holds it: eight 64-bit values, the name in
    /// UTF-16 with its terminating unit (none for an empty name), then the page records.
    void write(std::vector<unsigned char> &out) const;
};

/// Reads the header page, the page map, the section map and the data pages of a 2007-generation
/// file from a raw stream. Every size, id and offset taken from the file is checked against the
/// file and the format's limits before use; damage answers eDwgNeedsRecovery (a page map or
/// section map that fails its CRC included), a data page that fails its CRC reads as zero bytes
/// and is counted in damagedPages().
class PVDATABASE_EXPORT PvDwgR21FileController : public PvDwgFileSecurityController
{
public:
    struct Page
    {
        std::int64_t id = 0;
        std::uint64_t offset = 0;
        std::uint64_t size = 0;
    };

    PvDwgR21FileController();
    ~PvDwgR21FileController() override;

    PvDwgR21FileController(const PvDwgR21FileController &) = delete;
    PvDwgR21FileController &operator=(const PvDwgR21FileController &) = delete;

    /// The version number (26 pre-release, 27 release) that decides the header record's form.
    void setContainerVersion(int version) { m_version = version; }

    /// Reads the header page at 0x80 into the header record. A check value, stored length or data
    /// CRC that does not match leaves the record unchanged (eOk: the maps are then found empty);
    /// a wrong header CRC answers eDwgCRCDoesNotMatch.
    Tavo::ErrorStatus loadHeaderPage();
    /// The page map, then the section map.
    Tavo::ErrorStatus loadMaps();
    /// Expands one system page into out. eDwgNeedsRecovery when it lies outside the file, its
    /// sizes exceed the format's or its stored bytes fail their CRC.
    Tavo::ErrorStatus loadSysPage(std::uint64_t offset, std::uint64_t compressedSize,
                                  std::uint64_t uncompressedSize, std::uint64_t compressedCrc,
                                  std::uint64_t correctionFactor, std::uint64_t crcSeed,
                                  std::vector<unsigned char> &out);
    /// Expands every page of a section into out (its length the section's). Pages that fail their
    /// CRC stay zero and are counted; eDwgNeedsRecovery when a page record does not fit.
    Tavo::ErrorStatus readSection(const PvDwgR21SectionInfo &section, PvFlatMemBuf &out);

    /// The section of that name, or null.
    const PvDwgR21SectionInfo *findSection(const wchar_t *name) const;

    const std::vector<PvDwgR21SectionInfo> &sections() const { return m_r21Sections; }

    const std::vector<Page> &pages() const { return m_pages; }

    const PvDwgR21FileHeader &fileHeader() const { return m_header; }

    /// The number of data pages that failed their CRC and were read as zero bytes.
    int damagedPages() const { return m_damagedPages; }

    /// The file's maintenance release: enciphered pages of releases below 2 are read as stored.
    void setContainerMaintenance(int release) { m_maintenance = release; }

    /// Seeds the generator again and records the seed in the header record, so that the same
    /// drawing gives the same file.
    void reseed(std::uint64_t seed);

    // ---- The writing side ----------------------------------------------------------------

    /// What a system page's coding leaves for the header record.
    struct SysPageInfo
    {
        std::uint64_t compressedSize = 0;
        std::uint64_t uncompressedSize = 0;
        std::uint64_t compressedCrc = 0;
        std::uint64_t uncompressedCrc = 0;
        std::uint64_t correctionFactor = 0;
    };

    /// Appends count bytes to the raw stream as one page, padded with filler to a multiple of
    /// 32, enters it into the page table and answers its id (the new number of entries).
    std::int64_t putPage(const unsigned char *bytes, std::uint64_t count);
    /// Stores dataSize bytes as the page of section that starts at dataOffset within it: the
    /// checksum, the compressed form when compress is set and it is shorter, the cipher for
    /// encryption 1, the CRC and the Reed-Solomon form of the section's encoding; appends the
    /// page record. eSecErrorEncryptingData when the cipher fails.
    Tavo::ErrorStatus putDataPage(PvDwgR21SectionInfo &section, bool compress,
                                  const unsigned char *data, std::uint64_t dataOffset,
                                  std::uint64_t dataSize);
    /// Codes dataSize bytes as one data page (checksum, compression, cipher for encryption 1,
    /// CRC, the Reed-Solomon form of encoding) and stores it; fills record's id, data size,
    /// stored size, checksum and CRC.
    Tavo::ErrorStatus codeDataPage(const unsigned char *data, std::uint64_t dataSize, bool compress,
                                   std::uint64_t encryption, std::uint64_t encoding,
                                   PvDwgR21SectionInfo::PageRecord &record);
    /// Expands the data page of record into out (its data size). A page failing its CRC is zero
    /// bytes and counted; eDwgNeedsRecovery when the record does not fit the file; for
    /// encryption 1 without a cipher eSecErrorCipherNotSupported.
    Tavo::ErrorStatus loadDataPage(const PvDwgR21SectionInfo::PageRecord &record,
                                   std::uint64_t encryption, std::uint64_t encoding,
                                   unsigned char *out);
    /// Codes size bytes into a system page of pageSize bytes (a multiple of 32, at least 1024):
    /// as many copies of the stored bytes as fit its whole codewords. The page is valid until
    /// the next page operation. eInvalidInput when not even one copy fits.
    Tavo::ErrorStatus writeSysPage(const unsigned char *data, std::uint64_t size,
                                   std::uint64_t pageSize, std::uint64_t crcSeed, SysPageInfo &info,
                                   const std::vector<unsigned char> *&page);
    /// Completes the header record from the raw stream's length and writes the header page at
    /// its end and at 0x80.
    void writeHeaderPage();

    /// File offset of the page with that id; 0 when the id names no page.
    std::uint64_t pageOffset(std::int64_t id) const;
    std::uint64_t pageSize(std::int64_t id) const;

private:
    const Page *findPage(std::int64_t id) const;
    Tavo::ErrorStatus loadPagesMap();
    Tavo::ErrorStatus loadSectionsMap();
    bool readRaw(std::uint64_t offset, std::uint64_t count, std::vector<unsigned char> &out);

protected:
    int m_version = 27;
    int m_maintenance = 0;
    PvRSCoder m_systemCode;
    PvRSCoder m_dataCode;
    std::vector<unsigned char> m_pageBuffer;
    std::vector<unsigned char> m_workBuffer;
    PvDwgFileWindow m_rawWindow; // the pages read from the file stream
    std::vector<Page> m_pages;
    std::vector<PvDwgR21SectionInfo> m_r21Sections;
    PvDwgR21FileHeader m_header;
    PvDwgR21Random m_random;
    std::uint32_t m_baseSeed = 0;
    int m_damagedPages = 0;
};
