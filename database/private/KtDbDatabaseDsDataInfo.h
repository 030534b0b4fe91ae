#pragma once

// Not public: the data-storage section of 2013 drawings ("AcDb:AcDsPrototype_1b"), a small store
// of its own that keeps per-object byte data keyed by handle, and the byte coding it is read and
// written with.

#include "KtDbDsSchema.h"
#include "KtRxObject.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

class KtDbDatabase;
class KtDbDsRecords;
class KtDbImpDatabase;
class KtDbDwgFiler;
class KtDbDxfFiler;
class PvStreamBuf;

/// Little-endian reads from a byte image. Every read stays inside the image: one that would go
/// past its end throws PvErrorStatus(eDwgNeedsRecovery).
class PVDATABASE_EXPORT PvDsByteReader
{
public:
    PvDsByteReader(const unsigned char *data, std::size_t size) : m_data(data), m_size(size) {}

    std::size_t size() const { return m_size; }

    std::size_t tell() const { return m_pos; }

    std::size_t remaining() const { return m_size - m_pos; }

    /// Throws for a position past the end.
    void seek(std::uint64_t position);
    void skip(std::uint64_t count);

    std::uint8_t readUInt8();
    std::uint16_t readUInt16();
    std::uint32_t readUInt32();
    std::uint64_t readUInt64();
    void readBytes(void *target, std::size_t count);
    /// count bytes, after checking that they are there.
    PvBinaryData readData(std::uint64_t count);
    /// 8-bit text up to and including its zero byte; text longer than capacity bytes with the
    /// zero byte throws, as does one without a zero byte before the end.
    std::string readName(std::size_t capacity);
    /// Throws unless count items of itemSize bytes each can still be read.
    void checkRoom(std::uint64_t count, std::uint64_t itemSize) const;

private:
    const unsigned char *m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

/// Little-endian writes into a growing byte image, with seeks back to fill in headers.
class PVDATABASE_EXPORT PvDsByteWriter
{
public:
    PvDsByteWriter() { m_data.reserve(4096); }

    std::size_t tell() const { return m_pos; }

    void seek(std::size_t position) { m_pos = position; }

    std::size_t size() const { return m_data.size(); }

    const PvBinaryData &data() const { return m_data; }

    void writeUInt8(std::uint8_t value) { writeBytes(&value, 1); }

    void writeUInt16(std::uint16_t value);
    void writeUInt32(std::uint32_t value);
    void writeUInt64(std::uint64_t value);
    void writeBytes(const void *source, std::size_t count);
    /// count copies of byte.
    void fill(unsigned char byte, std::size_t count);
    /// 8-bit text and its zero byte.
    void writeName(const std::string &text);

private:
    PvBinaryData m_data;
    std::size_t m_pos = 0;
};

/// The reader-writer of the section. Made for one operation, used once and deleted.
class PVDATABASE_EXPORT KtDbDatabaseDsDataInfo : public KtRxObject
{
public:
    KTRX_DECLARE_CLASS(KtDbDatabaseDsDataInfo)

    /// Records up to this size are kept in place in the data segment; larger ones go to pages.
    static constexpr std::uint64_t kMaxInPlaceRecord = 0x40000;
    /// The page size of large records.
    static constexpr std::uint32_t kBlobPageSize = 0xFFFB0;
    /// The marker that stands for a page reference in place of a record's byte count.
    static constexpr std::uint32_t kBlobMarker = 0xBB106BB1;
    /// Names in the string tables, with their zero byte.
    static constexpr std::size_t kMaxNameBytes = 255;

    /// A segment's header, 48 bytes at its start.
    struct SegmentHeader
    {
        std::uint16_t signature = 0xD5AC;
        char name[7] = {};
        std::uint32_t segmentIndex = 0;
        std::uint32_t pageFlag = 0;
        std::uint32_t segmentSize = 0;
        std::uint32_t reserved1 = 0;
        std::uint32_t reserved2 = 1;
        std::uint32_t reserved3 = 0;
        std::uint32_t tableOffset = 0;
        std::uint32_t dataOffset = 0;

        void read(PvDsByteReader &in);
        void write(PvDsByteWriter &out) const;
    };

    /// The fourteen fields at the start of the section.
    struct FileHeader
    {
        std::uint32_t signature = 0x6472616A;
        std::uint32_t headerSize = 0x80;
        std::uint32_t constant1 = 2;
        std::uint32_t constant2 = 2;
        std::uint32_t constant3 = 0;
        std::uint32_t constant4 = 1;
        std::uint32_t segIdxOffset = 0x80;
        std::uint32_t reserved1 = 0;
        std::uint32_t segIdxCount = 0;
        std::uint32_t schIdxIndex = 0;
        std::uint32_t datIdxIndex = 0;
        std::uint32_t searchIndex = 0;
        std::uint32_t reserved2 = 0;
        std::uint32_t sectionSize = 0;

        void read(PvDsByteReader &in);
        void write(PvDsByteWriter &out) const;
    };

    struct SegIdxEntry
    {
        std::uint64_t offset = 0;
        std::uint32_t length = 0;
    };

    struct DatIdxEntry
    {
        std::uint32_t segmentIndex = 0;
        std::uint32_t offset = 0;
        std::uint32_t reserved = 0;
    };

    /// Where the pages of a large record are.
    struct DataBlobEntryReference
    {
        struct PageInfo
        {
            std::uint32_t segmentIndex = 0;
            std::uint32_t length = 0;
        };

        std::uint64_t totalSize = 0;
        std::uint32_t pageCount = 0;
        std::uint32_t pageSize = 0;
        std::uint32_t lastPageSize = 0;
        std::vector<PageInfo> pages;

        void read(PvDsByteReader &in);
        void write(PvDsByteWriter &out) const;
    };

    struct SchemaEntry
    {
        std::uint32_t number = 0;
        std::uint32_t segmentIndex = 0;
        std::uint32_t offset = 0;
    };

    struct SchemaPropEntry
    {
        std::uint32_t segmentIndex = 0;
        std::uint32_t offset = 0;
        std::uint32_t number = 0;
    };

    /// The schema index: where every schema and property pair is, and the schema names.
    struct SchIdxSegment
    {
        std::vector<SchemaEntry> schemas;
        std::vector<SchemaPropEntry> props;
        std::vector<std::string> names;
        std::set<std::uint32_t> segments;
    };

    /// One schema data segment.
    struct SchDatSegment
    {
        std::vector<Schema> schemas;
        /// The property pairs, two 32-bit values each.
        std::vector<std::pair<std::uint32_t, std::uint32_t>> props;
    };

    struct SchemaSearchData
    {
        struct IdEntry
        {
            std::uint64_t handle = 0;
            std::vector<std::uint64_t> records;
        };

        std::uint32_t schemaNumber = 0;
        std::vector<std::uint64_t> records;
        std::vector<std::vector<IdEntry>> idLists;

        /// The 32-bit 0 after the count of id lists is read and written whatever the count.
        void read(PvDsByteReader &in);
        void write(PvDsByteWriter &out) const;
    };

    KtDbDatabaseDsDataInfo() = default;
    ~KtDbDatabaseDsDataInfo() override = default;
    KtDbDatabaseDsDataInfo(const KtDbDatabaseDsDataInfo &) = delete;
    KtDbDatabaseDsDataInfo &operator=(const KtDbDatabaseDsDataInfo &) = delete;

    void setDatabase(KtDbDatabase *db) { m_pDb = db; }

    /// Reads the section image held by section from its position to its end and adds the
    /// records found to the database. eDwgNeedsRecovery for a damaged image (records handed
    /// over before the damage was met stay), eNoDatabase without a database.
    Tavo::ErrorStatus dwgIn(PvStreamBuf *section);
    /// Builds the section image from the database's records and writes it into section from
    /// position 0 on; the stream is not truncated. Only the records of objects that the file
    /// holds under their own class go in; the others stay in the database.
    Tavo::ErrorStatus dwgOut(PvStreamBuf *section);

    /// The handles whose records the last dwgOut wrote, ascending.
    const std::vector<std::uint64_t> &writtenHandles() const { return m_written; }

    /// The ACDSDATA section of DXF output; the status of the last write.
    Tavo::ErrorStatus dxfOut(KtDbDxfFiler *filer);

    /// A name of the section's text form through a binary filer: its 8-bit characters and a
    /// zero byte, read byte by byte up to and including the zero. The text read is new[]-allocated
    /// for the caller and cut to capacity characters with the zero; null when the filer fails or
    /// capacity is 0. A wide name goes through its narrow form; eInvalidInput for one that has
    /// none.
    static wchar_t *readName(KtDbDwgFiler *filer, unsigned int capacity);
    static Tavo::ErrorStatus writeName(KtDbDwgFiler *filer, const wchar_t *name);

    /// The same on a record store of its own.
    Tavo::ErrorStatus read(const unsigned char *data, std::size_t size, KtDbDsRecords &records);
    Tavo::ErrorStatus write(const KtDbDsRecords &records, PvBinaryData &image);

    /// The fixed schemas and the search index every written section carries.
    void initializeDsSchema(const KtDbDsRecords &records);

    // What the last read or write found or made, for checks.
    const FileHeader &fileHeader() const { return m_header; }

    const std::vector<SegIdxEntry> &segments() const { return m_segIdx; }

    const SchIdxSegment &schemaIndex() const { return m_schIdx; }

    const std::vector<SchDatSegment> &schemaData() const { return m_schDat; }

    const std::vector<SchemaSearchData> &searchData() const { return m_search; }

private:
    static bool dsOwnerTakesRecord(KtDbImpDatabase *imp, std::uint64_t handle);
    void readSection(PvDsByteReader &in, KtDbDsRecords &records);
    /// The reader positioned at the start of the segment with index, after checking that its
    /// header lies in the section.
    void seekSegment(PvDsByteReader &in, std::uint32_t index) const;
    void readData(PvDsByteReader &in, std::uint32_t index, const std::vector<std::uint32_t> &dir,
                  KtDbDsRecords &records);
    void readBlob(PvDsByteReader &in, const DataBlobEntryReference &ref, std::uint64_t handle,
                  KtDbDsRecords &records);
    void readSchIdx(PvDsByteReader &in);
    void readSchDat(PvDsByteReader &in, std::uint32_t index);
    void readSearch(PvDsByteReader &in);

    /// Frames the body that writeBody writes as a segment; answers its index entry.
    template <typename Body>
    void writeSegment(PvDsByteWriter &out, SegmentHeader header, Body writeBody);
    void writeData(PvDsByteWriter &out, const KtDbDsRecords &records);
    void writeBlobData(PvDsByteWriter &out, PvStreamBuf *stream, DataBlobEntryReference &ref);
    void writeSchDat(PvDsByteWriter &out, SchDatSegment &segment);
    void writeSchIdx(PvDsByteWriter &out);
    void writeSearch(PvDsByteWriter &out);
    void writeSegIdx(PvDsByteWriter &out);

    KtDbDatabase *m_pDb = nullptr;
    std::uint32_t m_nextIndex = 0;
    FileHeader m_header;
    std::vector<SegIdxEntry> m_segIdx;
    std::vector<DatIdxEntry> m_datIdx;
    SchIdxSegment m_schIdx;
    std::vector<SchDatSegment> m_schDat;
    std::vector<SchemaSearchData> m_search;
    /// Directory offsets of each data segment, by segment index.
    std::map<std::uint32_t, std::vector<std::uint32_t>> m_dataSegments;
    std::vector<std::uint64_t> m_written;
};

/// The 8-bit forms of KtDbDatabaseDsDataInfo::readName and writeName.
PVDATABASE_EXPORT char *FileController_readName(KtDbDwgFiler *filer, unsigned int capacity);
PVDATABASE_EXPORT Tavo::ErrorStatus FileController_writeName(KtDbDwgFiler *filer, const char *name);
