#pragma once

// Not public: the paged container of 2004-generation files (also kept by 2010 and 2013 files):
// the scrambled file header, the page map, the section map and the data pages of each section.

#include "KtString.h"
#include "PvDatabaseExport.h"
#include "PvDwgCompressor.h"
#include "PvDwgFileSecurityController.h"
#include "PvDwgFileWindow.h"
#include "PvDwgR18PagedMemStreamBuf.h"
#include "PvFlatMemBuf.h"
#include "PvSectionMap.h"
#include "PvVector.h"

#include <cstdint>

class PvDwgR18Compressor;
class PvStreamBuf;

/// Page types of the container.
constexpr std::uint32_t kPvDwgR18PageMapType = 0x41630E3B;
constexpr std::uint32_t kPvDwgR18SectionMapType = 0x4163003B;
constexpr std::uint32_t kPvDwgR18DataPageType = 0x4163043B;
/// Each word of a data page header is XORed with this value XOR the page's file offset.
constexpr std::uint32_t kPvDwgR18PageMask = 0x4164536B;

/// The fields of the scrambled 0x6C-byte block at 0x80 and the 256-byte scramble sequence.
class PVDATABASE_EXPORT PvDwgR18FileHeader
{
public:
    PvDwgR18FileHeader();
    virtual ~PvDwgR18FileHeader();

    /// Builds the plain block with its CRC and scrambles it into buffer (0x6C bytes).
    void write(unsigned char *buffer) const;
    /// Unscrambles the block as found in the file (changed in place) and takes its fields when
    /// it starts with m_fileR18Id; answers whether it did.
    bool read(unsigned char *buffer);
    /// XORs length rounded down to a multiple of 4 bytes with the sequence.
    void encode(unsigned char *buffer, std::uint32_t length) const;

    const PvBinaryData &sequence() const { return m_sequence; }

    static const char m_fileR18Id[12];

    std::uint32_t m_reservedA = 0;
    std::uint32_t m_reservedB = 0;
    std::uint32_t m_reservedC = 0;
    std::uint32_t m_reservedD = 1;
    std::uint32_t m_lastPageId = 0;
    std::uint64_t m_lastPageEnd = 0;
    std::uint64_t m_headerCopyOffset = 0;
    std::uint32_t m_gapCount = 0;
    std::uint32_t m_pageCount = 0;
    std::uint32_t m_pageMapId = 0;
    std::uint64_t m_pageMapOffset = 0; // absolute; the block holds it minus 0x100
    std::uint32_t m_sectionMapId = 0;
    std::uint32_t m_pageIdArraySize = 0;
    std::uint32_t m_gapArraySize = 0;

private:
    PvBinaryData m_sequence;
};

/// The 20-byte header of a system page (the page map or the section map), stored unmasked.
class PVDATABASE_EXPORT SysPageHeader
{
public:
    /// A header of a page of type; read accepts only that type.
    explicit SysPageHeader(std::uint32_t type) : m_type(type) {}

    virtual ~SysPageHeader() = default;

    /// The five words into buffer (20 bytes).
    void write(unsigned char *buffer) const;
    /// Reads 20 bytes from stream into buffer and takes the words from it. A type other than
    /// the one the header was made for throws PvErrorStatus(eDwgNeedsRecovery); the compression
    /// type is not checked.
    void read(PvStreamBuf *stream, unsigned char *buffer);

    std::uint32_t m_type;
    std::uint32_t m_expandedSize = 0;
    std::uint32_t m_storedSize = 0;
    std::uint32_t m_compressionType = 2;
    std::uint32_t m_checksum = 0;
};

/// The 32-byte header of a data page, held unmasked.
class PVDATABASE_EXPORT PageHeader
{
public:
    PageHeader() = default;
    virtual ~PageHeader() = default;

    /// The seven fields into buffer (32 bytes).
    void write(unsigned char *buffer) const;
    /// Takes the fields from an unmasked 32-byte buffer when its first word is the data page
    /// type; answers whether it did (otherwise the fields stay as they were).
    bool read(const unsigned char *buffer);

    std::uint32_t m_type = kPvDwgR18DataPageType;
    std::uint32_t m_sectionId = 0;
    std::uint32_t m_storedSize = 0;
    std::uint32_t m_extent = 0;
    std::uint64_t m_dataOffset = 0;
    std::uint32_t m_headerChecksum = 0;
    std::uint32_t m_dataChecksum = 0;
};

/// One record of the page map: a page's id, its size in the file and its file offset. An entry
/// whose id differs from its index was not listed.
struct PvDwgR18PagesMapEntry
{
    std::int32_t id = -1;
    std::uint32_t size = 0;
    std::uint64_t offset = 0;
};

/// One named section of a 2004 file, owned by the controller's section map. The loader makes it
/// from its section-map record with its pages listed and not loaded; the writer fills it page by
/// page.
class PVDATABASE_EXPORT PvDwgR18FileSection : public PvDwgR18PagedMemStreamBuf
{
public:
    explicit PvDwgR18FileSection(PvDwgR18FileController *controller = nullptr);
    ~PvDwgR18FileSection() override;

    /// Reads the section's record from stream, positioned at it within the expanded section map,
    /// and lists its pages; unlisted pages up to the section's size read as zeros. A record that
    /// overruns the map or holds sizes, counts or offsets the file cannot have throws
    /// PvErrorStatus(eDwgNeedsRecovery). The section is left rewound.
    void read(PvStreamBuf *stream);
    /// Appends the section's record: its size, its stored pages and its name (written only when
    /// it fits into 64 bytes).
    void write(PvStreamBuf *stream);

    KtString m_name;
};

/// The container state the 2004 loader and writer share: the file header, the page map, the
/// sections by type, the compressor and the raw file stream (not owned).
class PVDATABASE_EXPORT PvDwgR18FileController : public PvDwgFileSecurityController
{
public:
    PvDwgR18FileController();
    ~PvDwgR18FileController() override;
    PvDwgR18FileController(const PvDwgR18FileController &) = delete;
    PvDwgR18FileController &operator=(const PvDwgR18FileController &) = delete;

    /// The seeded Adler-32 of the pages: sum1 starts at the seed's low half, sum2 at its high one.
    static std::uint32_t checksum(std::uint32_t seed, const unsigned char *bytes,
                                  std::uint64_t length);
    static std::uint32_t checksum(std::uint32_t seed, const PvBinaryData &bytes);

    /// The block at 0x80 into the file header; false when it is not a 2004 block.
    bool loadHeaderPage();
    /// One system page of the given type at offset, expanded into out. A wrong type, a size the
    /// file cannot hold or a failed checksum throws PvErrorStatus(eDwgNeedsRecovery).
    void loadSysPage(std::uint32_t type, std::uint64_t offset, PvBinaryData &out);
    /// Rebuilds the page map from its page; throws eDwgNeedsRecovery for damage.
    void loadPagesMap();
    /// Reads the section map into m_sectionMap; throws eDwgNeedsRecovery for damage.
    void loadSectionsMap();
    /// The section of a type; null when absent. Its pages are read when a read reaches them.
    PvDwgR18FileSection *section(PvSectionMap::SectionType type);
    /// Appends a page map entry of size bytes after the last one; answers its id.
    std::uint32_t appendPageEntry(std::uint32_t size);

    const PvDwgR18FileHeader &fileHeader() const { return m_fileHeader; }

    const PvVector<PvDwgR18PagesMapEntry> &pagesMap() const { return m_pagesMap; }

    /// Pages of all sections that failed their checks when read and were left zero.
    int damagedPages() const { return m_damagedPages; }

protected:
    friend class PvDwgR18PagedMemStreamBuf;

    PvDwgR18FileHeader m_fileHeader;
    PvVector<PvDwgR18PagesMapEntry> m_pagesMap;
    PvBinaryData m_pageBuffer;
    PvBinaryData m_expanded;
    PvDwgFileWindow m_rawWindow; // the pages read from the file stream
    int m_damagedPages = 0;
};
