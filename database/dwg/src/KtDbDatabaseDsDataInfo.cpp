// The data-storage section: file header, segment index, data and page segments, schema index,
// schema data and search index.
#include "KtDbDatabaseDsDataInfo.h"

#include "KtDbDsRecords.h"
#include "KtDbDwgFiler.h"
#include "KtDbImpDatabase.h"
#include "KtDbObject.h"
#include "KtDbProxyInfo.h"
#include "KtDbSystemInternals.h"
#include "KtDbUndeadEntity.h"
#include "KtDbUndeadObject.h"
#include "KtString.h"
#include "PvDbCaughtStatus.h"
#include "PvException.h"
#include "PvPageMemBuf.h"
#include "PvStreamBuf.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <memory>
#include <new>
#include <set>

// Converts the data-storage section between its byte image and the drawing's records. The image is
// a chain of segments that refer to one another by number, and the segment index turns a number
// into an offset and a length. Reading goes from the file header to that index, then to the data
// segments and their pages, the schemas and the search data. Writing runs the other way: data
// first, then the indexes that point at it, the segment index last, and finally the file header
// over the space kept at the front. Damage found while reading is thrown and becomes a status in
// read.
KTRX_DEFINE_CLASS(KtDbDatabaseDsDataInfo, KtRxObject, L"KtDbDatabaseDsDataInfo", L"VuRuVuvuvu", 0,
                  0, 0, nullptr, nullptr, nullptr)

namespace {

// Ends the parse from any depth, so the reading methods need no return codes; read catches the
// exception and turns it into a status.
[[noreturn]] void dsDamaged()
{
    throw PvErrorStatus(Tavo::eDwgNeedsRecovery);
}

// Fills the last 8 bytes of a segment header, and holds the place of the whole header until
// writeSegment knows its values.
constexpr unsigned char kDsHeaderFill = 0x55;    // "U"
constexpr unsigned char kDsSegmentFill = 0x70;   // "p"
constexpr unsigned char kDsPartFill = 0x73;      // "s"
constexpr unsigned char kDsDirectoryFill = 0x62; // "b"
constexpr std::size_t kDsSegmentHeaderSize = 48;
// Written as eight bytes between the schema list and the property list of the schema index;
// readSchIdx steps over them without comparing.
constexpr std::uint64_t kDsSchIdxConstant = 0xAF10C;

// Copies exactly six characters, so the name passed in must have at least that many. The seventh
// is a terminator for use in memory and does not go into the file.
void dsSetName(KtDbDatabaseDsDataInfo::SegmentHeader &header, const char *name)
{
    std::memcpy(header.name, name, 6);
    header.name[6] = '\0';
}

KtDbDatabaseDsDataInfo::SegmentHeader dsNewHeader(const char *name, std::uint32_t index)
{
    KtDbDatabaseDsDataInfo::SegmentHeader header;
    dsSetName(header, name);
    header.segmentIndex = index;
    return header;
}

// Fill from position start on up to the next multiple of unit.
void dsAlign(PvDsByteWriter &out, std::size_t start, std::size_t unit, unsigned char byte)
{
    // Counts from start and not from the front of the image. With start 128, position 300 and unit
    // 64, 172 bytes are used, 44 of them in the last unit, so 20 fill bytes lead to 320. A
    // position already on the boundary gets none.
    const std::size_t used = (out.tell() - start) % unit;
    if (used != 0)
        out.fill(byte, unit - used);
}

std::string dsNarrow(const KtString &text)
{
    const char *narrow = text.kszPtr();
    return narrow ? std::string(narrow) : std::string();
}

} // namespace

// ---- byte coding ----------------------------------------------------------------------------

void PvDsByteReader::seek(std::uint64_t position)
{
    // The position just behind the last byte is allowed; it is the next read there that fails.
    if (position > m_size)
        dsDamaged();
    m_pos = static_cast<std::size_t>(position);
}

void PvDsByteReader::skip(std::uint64_t count)
{
    // Compared with what remains instead of added to the position, so a huge 64-bit count cannot
    // wrap round and pass.
    if (count > remaining())
        dsDamaged();
    m_pos += static_cast<std::size_t>(count);
}

void PvDsByteReader::readBytes(void *target, std::size_t count)
{
    if (count > remaining())
        dsDamaged();
    // With a count of zero the data pointer may be null, which memcpy must not be given.
    if (count > 0)
        std::memcpy(target, m_data + m_pos, count);
    m_pos += count;
}

std::uint8_t PvDsByteReader::readUInt8()
{
    std::uint8_t value = 0;
    readBytes(&value, 1);
    return value;
}

std::uint16_t PvDsByteReader::readUInt16()
{
    unsigned char b[2];
    readBytes(b, 2);
    // Put together byte by byte, lowest first, so the result does not depend on the byte order of
    // the processor: 0x34 0x12 gives 0x1234.
    return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

std::uint32_t PvDsByteReader::readUInt32()
{
    unsigned char b[4];
    readBytes(b, 4);
    return std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) | (std::uint32_t(b[2]) << 16)
           | (std::uint32_t(b[3]) << 24);
}

std::uint64_t PvDsByteReader::readUInt64()
{
    // The low half is read in a statement of its own because the operands of one expression may be
    // evaluated in either order, which could swap the halves.
    const std::uint64_t low = readUInt32();
    return low | (std::uint64_t(readUInt32()) << 32);
}

PvBinaryData PvDsByteReader::readData(std::uint64_t count)
{
    if (count > remaining())
        dsDamaged();
    PvBinaryData data(m_data + m_pos, m_data + m_pos + count);
    m_pos += static_cast<std::size_t>(count);
    return data;
}

std::string PvDsByteReader::readName(std::size_t capacity)
{
    std::string text;
    for (;;) {
        const std::uint8_t c = readUInt8();
        if (c == 0)
            return text;
        // The capacity counts the closing NUL: with capacity 4 a third character is still taken
        // and a fourth is damage. A name that runs off the end of the data is caught by readUInt8.
        if (text.size() + 2 > capacity)
            dsDamaged();
        text.push_back(static_cast<char>(c));
    }
}

void PvDsByteReader::checkRoom(std::uint64_t count, std::uint64_t itemSize) const
{
    // Dividing avoids the overflow that count times itemSize could have: with 100 bytes left and
    // 12 bytes an item, 8 items pass and 9 do not. Callers check before they resize, so a damaged
    // count cannot ask for a huge allocation.
    if (itemSize != 0 && count > remaining() / itemSize)
        dsDamaged();
}

void PvDsByteWriter::writeBytes(const void *source, std::size_t count)
{
    // Grows the image only when the write runs past its end; after a seek back, the bytes already
    // there are overwritten. The headers and the record directory are filled in late by this
    // means.
    if (m_pos + count > m_data.size())
        m_data.resize(m_pos + count);
    if (count > 0)
        std::memcpy(m_data.data() + m_pos, source, count);
    m_pos += count;
}

void PvDsByteWriter::writeUInt16(std::uint16_t value)
{
    const unsigned char b[2] = {static_cast<unsigned char>(value),
                                static_cast<unsigned char>(value >> 8)};
    writeBytes(b, 2);
}

void PvDsByteWriter::writeUInt32(std::uint32_t value)
{
    unsigned char b[4];
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<unsigned char>(value >> (8 * i));
    writeBytes(b, 4);
}

void PvDsByteWriter::writeUInt64(std::uint64_t value)
{
    writeUInt32(static_cast<std::uint32_t>(value));
    writeUInt32(static_cast<std::uint32_t>(value >> 32));
}

void PvDsByteWriter::fill(unsigned char byte, std::size_t count)
{
    const std::vector<unsigned char> run(count, byte);
    writeBytes(run.data(), run.size());
}

void PvDsByteWriter::writeName(const std::string &text)
{
    // The extra byte is the NUL that c_str guarantees, which readName needs to find the end.
    writeBytes(text.c_str(), text.size() + 1);
}

// ---- fixed parts ----------------------------------------------------------------------------

void KtDbDatabaseDsDataInfo::FileHeader::read(PvDsByteReader &in)
{
    // All 56 bytes must be there before the first field is changed.
    in.checkRoom(14, 4);
    // The order of this list is the order in the file and must stay the same as in write.
    std::uint32_t *fields[] = {&signature,   &headerSize,   &constant1, &constant2,   &constant3,
                               &constant4,   &segIdxOffset, &reserved1, &segIdxCount, &schIdxIndex,
                               &datIdxIndex, &searchIndex,  &reserved2, &sectionSize};
    for (std::uint32_t *field : fields)
        *field = in.readUInt32();
}

void KtDbDatabaseDsDataInfo::FileHeader::write(PvDsByteWriter &out) const
{
    const std::uint32_t fields[] = {signature,   headerSize,   constant1, constant2,   constant3,
                                    constant4,   segIdxOffset, reserved1, segIdxCount, schIdxIndex,
                                    datIdxIndex, searchIndex,  reserved2, sectionSize};
    for (std::uint32_t field : fields)
        out.writeUInt32(field);
}

void KtDbDatabaseDsDataInfo::SegmentHeader::read(PvDsByteReader &in)
{
    // The 48 bytes are 2 for the signature, 6 for the name, 32 for eight numbers and 8 of fill,
    // which the skip at the end passes over.
    in.checkRoom(1, kDsSegmentHeaderSize);
    signature = in.readUInt16();
    in.readBytes(name, 6);
    name[6] = '\0';
    std::uint32_t *fields[] = {&segmentIndex, &pageFlag,  &segmentSize, &reserved1,
                               &reserved2,    &reserved3, &tableOffset, &dataOffset};
    for (std::uint32_t *field : fields)
        *field = in.readUInt32();
    in.skip(8);
}

void KtDbDatabaseDsDataInfo::SegmentHeader::write(PvDsByteWriter &out) const
{
    out.writeUInt16(signature);
    out.writeBytes(name, 6);
    // A page segment states 48, the length of its header alone, where other segments state their
    // full size. The true length of a page stands in the segment index and in the page's own
    // length field.
    const std::uint32_t fields[] = {segmentIndex, pageFlag,  pageFlag == 1 ? 48u : segmentSize,
                                    reserved1,    reserved2, reserved3,
                                    tableOffset,  dataOffset};
    for (std::uint32_t field : fields)
        out.writeUInt32(field);
    out.fill(kDsHeaderFill, 8);
}

void KtDbDatabaseDsDataInfo::DataBlobEntryReference::read(PvDsByteReader &in)
{
    // The caller has already taken the marker that stands before the reference.
    totalSize = in.readUInt64();
    pageCount = in.readUInt32();
    (void)in.readUInt32(); // the reference's own size
    pageSize = in.readUInt32();
    lastPageSize = in.readUInt32();
    in.skip(8);
    // A page entry takes 8 bytes, so the count is held against the bytes left before the list is
    // sized by it.
    in.checkRoom(pageCount, 8);
    pages.resize(pageCount);
    for (PageInfo &page : pages) {
        page.segmentIndex = in.readUInt32();
        page.length = in.readUInt32();
    }
}

void KtDbDatabaseDsDataInfo::DataBlobEntryReference::write(PvDsByteWriter &out) const
{
    out.writeUInt64(totalSize);
    out.writeUInt32(pageCount);
    // The fixed part is 8 bytes and six 4-byte numbers, 32 in all, so a reference with two pages
    // states 48. The marker in front is not counted.
    out.writeUInt32(static_cast<std::uint32_t>(32 + 8 * pages.size()));
    out.writeUInt32(pageSize);
    out.writeUInt32(lastPageSize);
    out.writeUInt32(0);
    out.writeUInt32(0);
    for (const PageInfo &page : pages) {
        out.writeUInt32(page.segmentIndex);
        out.writeUInt32(page.length);
    }
}

void KtDbDatabaseDsDataInfo::SchemaSearchData::read(PvDsByteReader &in)
{
    schemaNumber = in.readUInt32();
    const std::uint64_t count = in.readUInt64();
    // Each of the three nested counts is checked against the smallest size of its items before
    // memory is taken: 8 for a number, 4 for a list with no entries, 16 for an entry with no
    // numbers.
    in.checkRoom(count, 8);
    records.resize(static_cast<std::size_t>(count));
    for (std::uint64_t &record : records)
        record = in.readUInt64();
    const std::uint32_t lists = in.readUInt32();
    (void)in.readUInt32(); // written after every count, 0 included
    in.checkRoom(lists, 4);
    idLists.resize(lists);
    for (std::vector<IdEntry> &list : idLists) {
        const std::uint32_t entries = in.readUInt32();
        in.checkRoom(entries, 16);
        list.resize(entries);
        for (IdEntry &entry : list) {
            entry.handle = in.readUInt64();
            const std::uint64_t numbers = in.readUInt64();
            in.checkRoom(numbers, 8);
            entry.records.resize(static_cast<std::size_t>(numbers));
            for (std::uint64_t &number : entry.records)
                number = in.readUInt64();
        }
    }
}

void KtDbDatabaseDsDataInfo::SchemaSearchData::write(PvDsByteWriter &out) const
{
    // The widths must mirror read: record numbers are counted in 64 bits, lists and their entries
    // in 32.
    out.writeUInt32(schemaNumber);
    out.writeUInt64(records.size());
    for (std::uint64_t record : records)
        out.writeUInt64(record);
    out.writeUInt32(static_cast<std::uint32_t>(idLists.size()));
    out.writeUInt32(0);
    for (const std::vector<IdEntry> &list : idLists) {
        out.writeUInt32(static_cast<std::uint32_t>(list.size()));
        for (const IdEntry &entry : list) {
            out.writeUInt64(entry.handle);
            out.writeUInt64(entry.records.size());
            for (std::uint64_t number : entry.records)
                out.writeUInt64(number);
        }
    }
}

namespace {

// The section is one of files of the 2013 generation. A placeholder goes out there under its
// own class only with the data it was read with, DWG data of that version; else as a proxy.
bool dsKeptUnderOwnClass(const KtDbProxyInfo &info)
{
    // Only the low 16 bits are compared with the version; whatever stands above them is masked
    // off.
    return !info.isDataDxf()
           && static_cast<int>(info.rawDrawingFormat() & 0xFFFF) == KtDb::kDwgAC1027;
}

} // namespace

// A record belongs to the object of its handle: a layout's thumbnail, or the modeler data of a
// solid, region, body or surface, which a reader gives to the object of that class at the
// handle. An object the file holds as a proxy, or does not hold at all, cannot take it.
bool KtDbDatabaseDsDataInfo::dsOwnerTakesRecord(KtDbImpDatabase *imp, std::uint64_t handle)
{
    KtDbObjectId id;
    if (imp->getKtDbObjectId(id, false, KtDbHandle(handle)) != Tavo::eOk || id.isNull()
        || id.isErased())
        return false;
    // An object the caller holds open is in the file all the same.
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForRead, false) != Tavo::eOk || !object)
        return true;
    // An object of a real class takes its records. Just the two placeholder kinds are asked
    // further, and while the object is still open, because the proxy information is reached
    // through it.
    bool takes = true;
    if (const KtDbUndeadEntity *entity = KtDbUndeadEntity::cast(object))
        takes = dsKeptUnderOwnClass(entity->proxyInfo());
    else if (const KtDbUndeadObject *kept = KtDbUndeadObject::cast(object))
        takes = dsKeptUnderOwnClass(kept->proxyInfo());
    (void)object->close();
    return takes;
}

// ---- reading --------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbDatabaseDsDataInfo::dwgIn(PvStreamBuf *section)
{
    KtDbImpDatabase *imp = m_pDb ? KtDbSystemInternals::getImpDatabase(m_pDb) : nullptr;
    if (!imp || !imp->dsRecords())
        return Tavo::eNoDatabase;
    if (!section)
        return Tavo::eInvalidInput;
    const std::uint64_t position = section->tell();
    const std::uint64_t length = section->length();
    // A position beyond the end counts as an empty rest instead of wrapping to a huge size; the
    // missing file header then makes the read fail.
    const std::uint64_t size = length > position ? length - position : 0;
    // A section larger than 2 GiB is not one this format can address.
    if (size > 0x7FFFFFFFu)
        return Tavo::eDwgNeedsRecovery;
    // The copy starts where the section stands on entry, so the offsets stored in the file are
    // counted from that position.
    PvBinaryData image(static_cast<std::size_t>(size));
    if (size > 0)
        section->readBytes(image.data(), static_cast<std::uint32_t>(size));
    return read(image.data(), image.size(), *imp->dsRecords());
}

Tavo::ErrorStatus KtDbDatabaseDsDataInfo::read(const unsigned char *data, std::size_t size,
                                               KtDbDsRecords &records)
{
    // No PvException and no failed allocation leaves this method. The records are handed over
    // before the schemas and the search data are read, so when damage shows there, the records
    // already added stay in place.
    try {
        PvDsByteReader in(data, data ? size : 0);
        readSection(in, records);
    } catch (const PvException &error) {
        return pvDbCaughtStatus(error, Tavo::eDwgNeedsRecovery);
    } catch (const std::bad_alloc &) {
        return Tavo::eOutOfMemory;
    }
    return Tavo::eOk;
}

void KtDbDatabaseDsDataInfo::seekSegment(PvDsByteReader &in, std::uint32_t index) const
{
    // Index 0 has no segment of its own; others past the index have no entry at all.
    if (index == 0 || index >= m_segIdx.size())
        dsDamaged();
    const SegIdxEntry &entry = m_segIdx[index];
    // The offset is compared first so that the subtraction cannot wrap. What is left must hold at
    // least a segment header, which the callers read next.
    if (entry.offset > in.size() || in.size() - entry.offset < kDsSegmentHeaderSize)
        dsDamaged();
    in.seek(entry.offset);
}

void KtDbDatabaseDsDataInfo::readSection(PvDsByteReader &in, KtDbDsRecords &records)
{
    m_header.read(in);

    // The segment index: as many entries as the header says, bounded by the section.
    in.seek(m_header.segIdxOffset);
    // The segment index is found through the offset in the file header, since seekSegment works
    // only once m_segIdx is filled.
    SegmentHeader segIdxHeader;
    segIdxHeader.read(in);
    // An entry takes 12 bytes, an 8-byte offset and a 4-byte length.
    in.checkRoom(m_header.segIdxCount, 12);
    m_segIdx.assign(m_header.segIdxCount, SegIdxEntry());
    for (SegIdxEntry &entry : m_segIdx) {
        entry.offset = in.readUInt64();
        entry.length = in.readUInt32();
    }

    // The data index, and the directory offsets of every data segment it names.
    seekSegment(in, m_header.datIdxIndex);
    SegmentHeader datIdxHeader;
    datIdxHeader.read(in);
    const std::uint32_t count = in.readUInt32();
    (void)in.readUInt32();
    in.checkRoom(count, 12);
    m_datIdx.resize(count);
    for (DatIdxEntry &entry : m_datIdx) {
        entry.segmentIndex = in.readUInt32();
        entry.offset = in.readUInt32();
        entry.reserved = in.readUInt32();
        // The offsets are gathered by segment, so readData gets the whole directory of a segment
        // in one call. An entry naming segment 0 stays in the data index but leads to no data.
        if (entry.segmentIndex != 0)
            m_dataSegments[entry.segmentIndex].push_back(entry.offset);
    }

    for (const auto &segment : m_dataSegments)
        readData(in, segment.first, segment.second, records);

    // The schemas decide nothing when reading; they are read so that damage in them shows.
    readSchIdx(in);
    // readSchDat appends one element a call, so what an earlier read left must go first.
    m_schDat.clear();
    for (std::uint32_t index : m_schIdx.segments)
        readSchDat(in, index);
    readSearch(in);
}

void KtDbDatabaseDsDataInfo::readData(PvDsByteReader &in, std::uint32_t index,
                                      const std::vector<std::uint32_t> &dir, KtDbDsRecords &records)
{
    seekSegment(in, index);
    // Two bases are in use here: directory offsets count from the end of the header, while
    // dataOffset and segmentSize count from its start.
    const std::uint64_t start = in.tell();
    SegmentHeader header;
    header.read(in);
    const std::uint64_t dirStart = in.tell();

    struct Entry
    {
        std::uint64_t handle;
        std::uint32_t offset;
    };

    std::vector<Entry> entries;
    entries.reserve(dir.size());
    for (std::uint32_t offset : dir) {
        in.seek(dirStart + offset);
        // The first word is the entry's own size: 4 for itself, 4 for the next word, 8 for the
        // handle and 4 for the offset make 20. An entry of another size is passed over.
        if (in.readUInt32() != 20)
            continue;
        (void)in.readUInt32();
        const std::uint64_t handle = in.readUInt64();
        entries.push_back({handle, in.readUInt32()});
    }
    if (entries.empty())
        return;

    // The record data lies between the directory and the end of the segment.
    const std::uint64_t dataStart = start + 16 * std::uint64_t(header.dataOffset);
    const std::uint64_t end = start + header.segmentSize;
    if (end > in.size() || dataStart > end)
        dsDamaged();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::uint64_t own = entries[i].offset;
        // A record may reach as far as the offset of the next entry, and the last one to the end
        // of the segment. An offset that does not rise leaves no room at all.
        const std::uint64_t limit =
                i + 1 < entries.size() ? entries[i + 1].offset : end - dataStart;
        const std::uint64_t room = limit > own ? limit - own : 0;
        in.seek(dataStart + own);
        const std::uint32_t size = in.readUInt32();
        // The 4 bytes are the length word itself: with offsets 0 and 104, a length of 100 just
        // fits. This test comes before the marker is looked for, so a word that fits as a length
        // is read as one.
        if (std::uint64_t(size) + 4 <= room) {
            const PvBinaryData bytes = in.readData(size);
            records.addDsRecord(KtDbHandle(entries[i].handle), bytes);
        } else if (size == kBlobMarker) {
            DataBlobEntryReference ref;
            ref.read(in);
            // The pages lie in other segments and move the read position; the loop seeks anew for
            // the next record.
            readBlob(in, ref, entries[i].handle, records);
        }
        // Anything else does not fit where it stands and is not handed over.
    }
}

void KtDbDatabaseDsDataInfo::readBlob(PvDsByteReader &in, const DataBlobEntryReference &ref,
                                      std::uint64_t handle, KtDbDsRecords &records)
{
    // The pages lie in the section, so the record cannot be longer than the section.
    if (ref.totalSize > in.size() || ref.pages.empty())
        dsDamaged();
    // Owned here until the record is complete, so that damage in a later page frees what was
    // collected.
    std::unique_ptr<PvPageMemBuf> buffer(new PvPageMemBuf(kBlobPageSize));
    std::uint64_t collected = 0;
    for (const DataBlobEntryReference::PageInfo &page : ref.pages) {
        seekSegment(in, page.segmentIndex);
        SegmentHeader header;
        header.read(in);
        (void)in.readUInt64(); // the record's total size
        const std::uint64_t pageOffset = in.readUInt64();
        (void)in.readUInt32(); // page index
        (void)in.readUInt32(); // page count
        const std::uint64_t length = in.readUInt64();
        // The pages must join without gap or overlap. With a total of 100 and 60 collected, the
        // next page must start at 60 and hold at most 40. As collected never passes the total, the
        // subtraction cannot wrap.
        if (pageOffset != collected || length > ref.totalSize - collected
            || length > in.remaining())
            dsDamaged();
        const PvBinaryData bytes = in.readData(length);
        if (!bytes.empty())
            buffer->writeBytes(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        collected += length;
    }
    // Pages that join well may still end short of the total, and a part of a record is not handed
    // over.
    if (collected != ref.totalSize)
        dsDamaged();
    // Writing left the position at the end; the record has to be readable from its first byte.
    buffer->rewind();
    records.addDsRecord(KtDbHandle(handle), buffer.release());
}

void KtDbDatabaseDsDataInfo::readSchIdx(PvDsByteReader &in)
{
    seekSegment(in, m_header.schIdxIndex);
    const std::uint64_t start = in.tell();
    SegmentHeader header;
    header.read(in);
    const std::uint32_t schemas = in.readUInt32();
    (void)in.readUInt32();
    in.checkRoom(schemas, 12);
    m_schIdx.schemas.resize(schemas);
    for (SchemaEntry &entry : m_schIdx.schemas) {
        entry.number = in.readUInt32();
        entry.segmentIndex = in.readUInt32();
        entry.offset = in.readUInt32();
        // Segment numbers are gathered from both the schemas and the properties, so a segment
        // named in just one of the lists is still read.
        m_schIdx.segments.insert(entry.segmentIndex);
    }
    (void)in.readUInt64();
    const std::uint32_t props = in.readUInt32();
    (void)in.readUInt32();
    in.checkRoom(props, 12);
    m_schIdx.props.resize(props);
    for (SchemaPropEntry &entry : m_schIdx.props) {
        entry.segmentIndex = in.readUInt32();
        entry.offset = in.readUInt32();
        entry.number = in.readUInt32();
        m_schIdx.segments.insert(entry.segmentIndex);
    }
    // The name table is found by its offset in 16-byte units from the start of the segment, since
    // fill may lie between the property list and the names.
    in.seek(start + 16 * std::uint64_t(header.tableOffset));
    const std::uint32_t names = in.readUInt32();
    // Even an empty name takes one byte, its NUL, so there cannot be more names than bytes left.
    in.checkRoom(names, 1);
    m_schIdx.names.resize(names);
    for (std::string &name : m_schIdx.names)
        name = in.readName(kMaxNameBytes);
}

void KtDbDatabaseDsDataInfo::readSchDat(PvDsByteReader &in, std::uint32_t index)
{
    seekSegment(in, index);
    const std::uint64_t start = in.tell();
    SegmentHeader header;
    header.read(in);
    // The entries of the schema index count their offsets from here, behind the header, unlike
    // tableOffset, which counts from the header itself.
    const std::uint64_t body = in.tell();
    m_schDat.emplace_back();
    SchDatSegment &segment = m_schDat.back();
    for (const SchemaPropEntry &entry : m_schIdx.props) {
        if (entry.segmentIndex != index)
            continue;
        in.seek(body + entry.offset);
        // Read before the call below, because two reads as arguments of one call could run in
        // either order.
        const std::uint32_t first = in.readUInt32();
        segment.props.emplace_back(first, in.readUInt32());
    }
    for (const SchemaEntry &entry : m_schIdx.schemas) {
        if (entry.segmentIndex != index)
            continue;
        // The number is a place in the name table of the schema index, which readSchIdx has filled
        // before.
        if (entry.number >= m_schIdx.names.size())
            dsDamaged();
        in.seek(body + entry.offset);
        Schema schema;
        schema.m_number = static_cast<std::int32_t>(entry.number);
        schema.m_name = KtString(m_schIdx.names[entry.number].c_str());
        schema.read(in);
        segment.schemas.push_back(std::move(schema));
    }
    // These are the names of the properties, which carry just a place in this table until it has
    // been read, so the schemas come first.
    in.seek(start + 16 * std::uint64_t(header.tableOffset));
    const std::uint32_t count = in.readUInt32();
    in.checkRoom(count, 1);
    std::vector<std::string> names(count);
    for (std::string &name : names)
        name = in.readName(kMaxNameBytes);
    for (Schema &schema : segment.schemas) {
        for (SchemaProperty &property : schema.m_properties) {
            // The sign is tested before the conversion, which would turn a negative place into a
            // huge one.
            if (property.m_nameId < 0 || std::size_t(property.m_nameId) >= names.size())
                dsDamaged();
            property.m_name = KtString(names[std::size_t(property.m_nameId)].c_str());
            // The place means something in this table alone; once the name is known it is dropped,
            // and writeSchDat gives out new ones.
            property.m_nameId = -1;
        }
    }
}

void KtDbDatabaseDsDataInfo::readSearch(PvDsByteReader &in)
{
    seekSegment(in, m_header.searchIndex);
    SegmentHeader header;
    header.read(in);
    const std::uint32_t count = in.readUInt32();
    in.checkRoom(count, 24);
    m_search.resize(count);
    for (SchemaSearchData &data : m_search)
        data.read(in);
}

// ---- writing --------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbDatabaseDsDataInfo::dwgOut(PvStreamBuf *section)
{
    KtDbImpDatabase *imp = m_pDb ? KtDbSystemInternals::getImpDatabase(m_pDb) : nullptr;
    if (!imp || !imp->dsRecords())
        return Tavo::eNoDatabase;
    if (!section)
        return Tavo::eInvalidInput;
    KtDbDsRecords &records = *imp->dsRecords();
    // The records whose object the file does not hold as itself stay in the drawing while the
    // image is built without them.
    std::set<std::uint64_t> leftOut;
    // The handles are collected first and the records taken out in a second loop, because taking
    // them out changes the container being walked here.
    for (const auto &record : records.records()) {
        if (!dsOwnerTakesRecord(imp, record.first))
            leftOut.insert(record.first);
    }
    std::vector<std::pair<KtDbHandle, PvStreamBuf *>> aside;
    for (std::uint64_t handle : leftOut) {
        // One handle may have several records, so they are drawn until none is left.
        while (PvStreamBuf *stream = records.extractDsAcisData(KtDbHandle(handle)))
            aside.emplace_back(KtDbHandle(handle), stream);
    }

    // Puts the records back when the method is left, by whichever return or exception, so that
    // writing a file does not cost the drawing its data.
    struct PutBack
    {
        KtDbDsRecords &records;
        std::vector<std::pair<KtDbHandle, PvStreamBuf *>> &aside;

        ~PutBack()
        {
            for (const auto &entry : aside)
                records.addDsRecord(entry.first, entry.second);
        }
    } putBack{records, aside};

    m_written.clear();
    for (const auto &record : records.records()) {
        // Comparing with the last handle alone is enough to drop repeats when equal handles stand
        // next to each other in the records.
        if (m_written.empty() || m_written.back() != record.first)
            m_written.push_back(record.first);
    }
    // The image is built whole before the section is touched, so a failure in write leaves the
    // section as it was.
    PvBinaryData image;
    const Tavo::ErrorStatus es = write(records, image);
    if (es != Tavo::eOk) {
        m_written.clear();
        return es;
    }
    (void)section->seek(0, PvIO::eSeekBegin);
    section->writeBytes(image.data(), static_cast<std::uint32_t>(image.size()));
    return Tavo::eOk;
}

// Reserves the header, lets the body write, pads to 64 bytes and then goes back to fill the header
// in, since its size and offsets are known only at that point. The header is a copy that the body
// may change. A body of 100 bytes makes 148 with the header and a segment of 192.
template <typename Body>
void KtDbDatabaseDsDataInfo::writeSegment(PvDsByteWriter &out, SegmentHeader header, Body writeBody)
{
    const std::size_t start = out.tell();
    out.fill(kDsHeaderFill, kDsSegmentHeaderSize);
    writeBody(start, header);
    dsAlign(out, start, 64, kDsSegmentFill);
    const std::size_t end = out.tell();
    header.segmentSize = static_cast<std::uint32_t>(end - start);
    out.seek(start);
    header.write(out);
    // Back to the end, or the next segment would be written over this one.
    out.seek(end);
    if (header.segmentIndex >= m_segIdx.size())
        m_segIdx.resize(header.segmentIndex + 1);
    // The index takes the real size, also for pages, whose header states 48.
    m_segIdx[header.segmentIndex] = {start, header.segmentSize};
}

Tavo::ErrorStatus KtDbDatabaseDsDataInfo::write(const KtDbDsRecords &records, PvBinaryData &image)
{
    // A section image is addressed with 32-bit offsets.
    std::uint64_t total = 0;
    for (const auto &record : records.records())
        total += record.second->length();
    // The sum covers the record bytes alone; the limit leaves 1 MiB below 2 GiB for headers,
    // directories, indexes and fill.
    if (total >= 0x7FFFFFFFu - 0x100000u)
        return Tavo::eOutOfRange;

    initializeDsSchema(records);
    // The segment writers append to these, so they start empty and nothing of an earlier read or
    // write is carried over. m_schDat and m_search are input for this method and are not cleared
    // here.
    m_segIdx.clear();
    m_dataSegments.clear();
    m_schIdx = SchIdxSegment();
    m_header = FileHeader();

    PvDsByteWriter out;
    // Holds the place of the file header, whose 56 bytes are written at the end; the rest stays
    // zero. The first segment starts at 128, and as segments are padded to 64 bytes, later ones
    // start on multiples of 64 too.
    out.fill(0, 128);
    // Number 0 stands for no segment and number 1 for the segment index, which writeSegIdx fills
    // in last, so the others are numbered from 2.
    m_segIdx.resize(2);
    m_nextIndex = 2;

    writeData(out, records);

    // The data index: one entry per directory entry of every data segment.
    m_datIdx.clear();
    for (const auto &segment : m_dataSegments) {
        for (std::uint32_t offset : segment.second)
            m_datIdx.push_back({segment.first, offset, 0});
    }
    m_header.datIdxIndex = m_nextIndex++;
    writeSegment(out, dsNewHeader("datidx", m_header.datIdxIndex),
                 [&](std::size_t, SegmentHeader &) {
                     out.writeUInt32(static_cast<std::uint32_t>(m_datIdx.size()));
                     out.writeUInt32(0);
                     for (const DatIdxEntry &entry : m_datIdx) {
                         out.writeUInt32(entry.segmentIndex);
                         out.writeUInt32(entry.offset);
                         out.writeUInt32(entry.reserved);
                     }
                 });

    // Each call adds its schemas, properties and names to m_schIdx, so the schema index can be
    // written only after the last of them.
    for (SchDatSegment &segment : m_schDat)
        writeSchDat(out, segment);
    writeSchIdx(out);
    writeSearch(out);
    // Must be the last segment, because it lists the place of all the others.
    writeSegIdx(out);

    m_header.sectionSize = static_cast<std::uint32_t>(out.tell());
    const std::size_t end = out.tell();
    out.seek(0);
    m_header.write(out);
    out.seek(end);
    image = out.data();
    image.resize(end);
    return Tavo::eOk;
}

void KtDbDatabaseDsDataInfo::writeData(PvDsByteWriter &out, const KtDbDsRecords &records)
{
    struct Entry
    {
        std::uint64_t handle;
        PvStreamBuf *stream;
        std::size_t blob; // index into refs, or refs.size() for a record kept in place
        std::uint32_t offset;
    };

    std::vector<Entry> entries;
    std::vector<DataBlobEntryReference> refs;
    entries.reserve(records.records().size());
    // Pages come first, each in a segment of its own.
    for (const auto &record : records.records()) {
        // SIZE_MAX is the value that marks a record kept in place, and the loops below test for
        // it.
        std::size_t blob = SIZE_MAX;
        if (record.second->length() > kMaxInPlaceRecord) {
            refs.emplace_back();
            writeBlobData(out, record.second, refs.back());
            // A place in the vector is kept and not a pointer, since adding further references may
            // move them.
            blob = refs.size() - 1;
        }
        entries.push_back({record.first, record.second, blob, 0});
    }

    // Taken after the pages have had their numbers. The segment is written even without records;
    // its directory is then empty and the data index has no entries.
    const std::uint32_t index = m_nextIndex++;
    std::vector<std::uint32_t> &dirOffsets = m_dataSegments[index];
    writeSegment(out, dsNewHeader("_data_", index), [&](std::size_t start, SegmentHeader &header) {
        const std::size_t dirStart = out.tell();
        // Rounds up to whole 16-byte blocks and leaves at least 4 bytes of fill behind the
        // entries. Three entries take 60 bytes in 4 blocks, or 64; four take 80 bytes and get 6
        // blocks, or 96.
        const std::size_t blocks = (20 * entries.size() + 16) / 16;
        for (std::size_t i = 0; i < blocks; ++i)
            out.fill(kDsDirectoryFill, 16);
        const std::size_t dataStart = out.tell();
        // The division is exact, as 48 bytes of header and whole blocks lie before the data: with
        // three entries it is 112 / 16 = 7.
        header.dataOffset = static_cast<std::uint32_t>((dataStart - start) / 16);
        PvBinaryData bytes;
        for (Entry &entry : entries) {
            // Counted from the start of the data and rising from record to record, which readData
            // needs to find where each one ends.
            entry.offset = static_cast<std::uint32_t>(out.tell() - dataStart);
            if (entry.blob != SIZE_MAX) {
                out.writeUInt32(kBlobMarker);
                refs[entry.blob].write(out);
            } else {
                const std::uint64_t length = entry.stream->length();
                bytes.resize(static_cast<std::size_t>(length));
                if (length > 0)
                    entry.stream->readBytes(0, bytes.data(), static_cast<std::uint32_t>(length));
                out.writeUInt32(static_cast<std::uint32_t>(length));
                out.writeBytes(bytes.data(), bytes.size());
            }
        }
        // The directory goes over its reserved fill now that the record offsets are known.
        const std::size_t end = out.tell();
        out.seek(dirStart);
        for (const Entry &entry : entries) {
            // The data index refers to an entry by this offset: 0, 20, 40 and so on.
            dirOffsets.push_back(static_cast<std::uint32_t>(out.tell() - dirStart));
            out.writeUInt32(20);
            out.writeUInt32(1);
            out.writeUInt64(entry.handle);
            out.writeUInt32(entry.offset);
        }
        // writeSegment pads and measures from the current position, so it must stand behind the
        // data again.
        out.seek(end);
    });
}

void KtDbDatabaseDsDataInfo::writeBlobData(PvDsByteWriter &out, PvStreamBuf *stream,
                                           DataBlobEntryReference &ref)
{
    const std::uint64_t total = stream->length();
    const std::uint64_t pageSize = kBlobPageSize;
    std::uint64_t count = total / pageSize;
    std::uint64_t size = pageSize;
    // The last page also takes the remainder instead of leaving it to a short page. A record of
    // two and a half page sizes becomes two pages, the second one and a half page sizes long.
    std::uint64_t last = pageSize + total % pageSize;
    if (count <= 1) {
        // Up to twice the page size less one byte is one page of its own length.
        count = 1;
        size = last = total;
    }
    ref.totalSize = total;
    ref.pageCount = static_cast<std::uint32_t>(count);
    ref.pageSize = static_cast<std::uint32_t>(size);
    ref.lastPageSize = static_cast<std::uint32_t>(last);
    ref.pages.clear();
    PvBinaryData bytes;
    std::uint64_t offset = 0;
    for (std::uint32_t i = 0; offset < total; ++i) {
        const std::uint64_t length = i + 1 == count ? last : size;
        const std::uint32_t index = m_nextIndex++;
        ref.pages.push_back({index, static_cast<std::uint32_t>(length)});
        SegmentHeader header = dsNewHeader("blob01", index);
        // A page has no directory; its header carries the flag that makes write state 48 as the
        // size, and the page's index in place of a data offset.
        header.pageFlag = 1;
        header.dataOffset = i;
        writeSegment(out, header, [&](std::size_t, SegmentHeader &) {
            out.writeUInt64(total);
            // The start of this page within the record, which readBlob compares with what it has
            // collected so far.
            out.writeUInt64(offset);
            out.writeUInt32(i);
            out.writeUInt32(static_cast<std::uint32_t>(count));
            out.writeUInt64(length);
            bytes.resize(static_cast<std::size_t>(length));
            stream->readBytes(offset, bytes.data(), static_cast<std::uint32_t>(length));
            out.writeBytes(bytes.data(), bytes.size());
        });
        offset += length;
    }
}

void KtDbDatabaseDsDataInfo::writeSchDat(PvDsByteWriter &out, SchDatSegment &segment)
{
    const std::uint32_t index = m_nextIndex++;
    m_schIdx.segments.insert(index);
    writeSegment(out, dsNewHeader("schdat", index), [&](std::size_t start, SegmentHeader &header) {
        // Property and schema offsets count from behind the header, as readSchDat expects.
        const std::size_t body = out.tell();
        // Every property's name gets the next place in the segment's name table.
        std::vector<std::string> names;
        for (Schema &schema : segment.schemas) {
            for (SchemaProperty &property : schema.m_properties) {
                property.m_nameId = static_cast<std::int32_t>(names.size());
                names.push_back(dsNarrow(property.m_name));
            }
        }
        // Property numbers start at 1 and run on across segments: after a segment with three pairs
        // the next one begins at 4.
        std::uint32_t number = m_schIdx.props.empty() ? 1 : m_schIdx.props.back().number + 1;
        for (const auto &pair : segment.props) {
            m_schIdx.props.push_back(
                    {index, static_cast<std::uint32_t>(out.tell() - body), number++});
            out.writeUInt32(pair.first);
            out.writeUInt32(pair.second);
        }
        for (std::size_t i = 0; i < segment.schemas.size(); ++i) {
            m_schIdx.names.push_back(dsNarrow(segment.schemas[i].m_name));
            m_schIdx.schemas.push_back({static_cast<std::uint32_t>(i), index,
                                        static_cast<std::uint32_t>(out.tell() - body)});
            segment.schemas[i].write(out);
        }
        // The table offset is kept in units of 16 bytes, so the table must start on one. If 118
        // bytes are used, 10 bytes of fill bring it to 128 and the offset is 8.
        dsAlign(out, start, 16, kDsPartFill);
        header.tableOffset = static_cast<std::uint32_t>((out.tell() - start) / 16);
        out.writeUInt32(static_cast<std::uint32_t>(names.size()));
        for (const std::string &name : names)
            out.writeName(name);
    });
}

void KtDbDatabaseDsDataInfo::writeSchIdx(PvDsByteWriter &out)
{
    // The number is kept in the file header, from which readSchIdx starts.
    m_header.schIdxIndex = m_nextIndex++;
    writeSegment(out, dsNewHeader("schidx", m_header.schIdxIndex),
                 [&](std::size_t start, SegmentHeader &header) {
                     out.writeUInt32(static_cast<std::uint32_t>(m_schIdx.schemas.size()));
                     out.writeUInt32(0);
                     for (const SchemaEntry &entry : m_schIdx.schemas) {
                         out.writeUInt32(entry.number);
                         out.writeUInt32(entry.segmentIndex);
                         out.writeUInt32(entry.offset);
                     }
                     out.writeUInt64(kDsSchIdxConstant);
                     out.writeUInt32(static_cast<std::uint32_t>(m_schIdx.props.size()));
                     out.writeUInt32(0);
                     for (const SchemaPropEntry &entry : m_schIdx.props) {
                         out.writeUInt32(entry.segmentIndex);
                         out.writeUInt32(entry.offset);
                         out.writeUInt32(entry.number);
                     }
                     dsAlign(out, start, 16, kDsPartFill);
                     header.tableOffset = static_cast<std::uint32_t>((out.tell() - start) / 16);
                     out.writeUInt32(static_cast<std::uint32_t>(m_schIdx.names.size()));
                     for (const std::string &name : m_schIdx.names)
                         out.writeName(name);
                 });
}

void KtDbDatabaseDsDataInfo::writeSearch(PvDsByteWriter &out)
{
    m_header.searchIndex = m_nextIndex++;
    writeSegment(out, dsNewHeader("search", m_header.searchIndex),
                 [&](std::size_t, SegmentHeader &) {
                     // No second word follows this count, unlike in the data and schema indexes,
                     // and readSearch reads it that way.
                     out.writeUInt32(static_cast<std::uint32_t>(m_search.size()));
                     for (const SchemaSearchData &data : m_search)
                         data.write(out);
                 });
}

void KtDbDatabaseDsDataInfo::writeSegIdx(PvDsByteWriter &out)
{
    const std::size_t count = m_segIdx.size();
    const std::size_t start = out.tell();
    // The index lists itself, so its length is worked out before it is written, by the same
    // rounding as in writeSegment. Seven entries give 48 + 84 = 132 bytes, rounded up to 192.
    m_segIdx[1] = {start, static_cast<std::uint32_t>((48 + 12 * count + 63) / 64 * 64)};
    m_header.segIdxOffset = static_cast<std::uint32_t>(start);
    m_header.segIdxCount = static_cast<std::uint32_t>(count);
    // The body writes from this copy, which already holds entry 1; writeSegment stores that entry
    // in m_segIdx again once the body is done.
    const std::vector<SegIdxEntry> entries = m_segIdx;
    writeSegment(out, dsNewHeader("segidx", 1), [&](std::size_t, SegmentHeader &) {
        for (const SegIdxEntry &entry : entries) {
            out.writeUInt64(entry.offset);
            out.writeUInt32(entry.length);
        }
    });
}

// ---- names through a binary filer -------------------------------------------------------------

char *FileController_readName(KtDbDwgFiler *filer, unsigned int capacity)
{
    if (filer == nullptr || capacity == 0)
        return nullptr;
    std::string text;
    for (;;) {
        unsigned char c = 0;
        // A filer error gives null and drops the characters read so far, while an empty name gives
        // an empty string.
        if (filer->readUInt8(&c) != Tavo::eOk)
            return nullptr;
        if (c == 0)
            break;
        // A longer name is read to its end so that the filer stays in step, and kept cut.
        if (text.size() + 1 < capacity)
            text.push_back(static_cast<char>(c));
    }
    // The caller owns the result and frees it with delete[].
    char *name = new char[text.size() + 1];
    std::memcpy(name, text.c_str(), text.size() + 1);
    return name;
}

Tavo::ErrorStatus FileController_writeName(KtDbDwgFiler *filer, const char *name)
{
    if (filer == nullptr)
        return Tavo::eInvalidInput;
    // A null name is written as an empty one, a single NUL, so a reader still finds a name at this
    // place.
    const char *text = name != nullptr ? name : "";
    return filer->writeBytes(text, static_cast<unsigned int>(std::strlen(text) + 1));
}

wchar_t *KtDbDatabaseDsDataInfo::readName(KtDbDwgFiler *filer, unsigned int capacity)
{
    // Releases the narrow text on every way out. A null result covers a missing filer, a capacity
    // of zero and a failed read.
    std::unique_ptr<char[]> narrow(FileController_readName(filer, capacity));
    if (narrow == nullptr)
        return nullptr;
    const KtString text(narrow.get());
    const wchar_t *wide = text.kwszPtr() != nullptr ? text.kwszPtr() : L"";
    // The capacity cannot be zero here, as the narrow read would have given null, so the
    // subtraction cannot wrap. The wide result is held to the same limit, its NUL included.
    const std::size_t length = std::min<std::size_t>(std::wcslen(wide), capacity - 1);
    wchar_t *name = new wchar_t[length + 1];
    std::wmemcpy(name, wide, length);
    name[length] = L'\0';
    return name;
}

Tavo::ErrorStatus KtDbDatabaseDsDataInfo::writeName(KtDbDwgFiler *filer, const wchar_t *name)
{
    const KtString text(name != nullptr ? name : L"");
    const char *narrow = text.kszPtr();
    // Null here means that the text has no narrow form; nothing has been written to the filer yet.
    if (narrow == nullptr)
        return Tavo::eInvalidInput;
    return FileController_writeName(filer, narrow);
}
