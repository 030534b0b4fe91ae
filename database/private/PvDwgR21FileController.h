#pragma once

// Not public: the reading side of the 2007-generation paged container.

#include "KtString.h"
#include "PvDatabaseExport.h"
#include "PvDwgFileSecurityController.h"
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

    /// File offset of the page with that id; 0 when the id names no page.
    std::uint64_t pageOffset(std::int64_t id) const;
    std::uint64_t pageSize(std::int64_t id) const;

private:
    Tavo::ErrorStatus loadPagesMap();
    Tavo::ErrorStatus loadSectionsMap();
    bool readRaw(std::uint64_t offset, std::uint64_t count, std::vector<unsigned char> &out);

    int m_version = 27;
    PvRSCoder m_systemCode;
    PvRSCoder m_dataCode;
    std::vector<unsigned char> m_pageBuffer;
    std::vector<unsigned char> m_workBuffer;
    std::vector<Page> m_pages;
    std::vector<PvDwgR21SectionInfo> m_r21Sections;
    PvDwgR21FileHeader m_header;
    int m_damagedPages = 0;
};
