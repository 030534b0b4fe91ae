// The paged container of 2004-generation files. Every id, offset, size and count read from the
// file is bounded by the file and the format before use: damage in the file header or the maps
// throws PvErrorStatus(eDwgNeedsRecovery); a data page that fails its checks is left zero and
// counted.
#include "PvDwgR18FileController.h"

#include "PvDwgBytes.h"
#include "PvDwgR18Compressor.h"
#include "PvDwgR21Random.h"
#include "PvException.h"
#include "PvFlatMemBufWrapper.h"
#include "PvStreamBuf.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Largest expanded system page accepted (a page map of two million pages).
constexpr std::uint32_t kR18MaxSysPage = 16u << 20;
// Largest page of a coded section.
constexpr std::uint64_t kR18MaxCodedPage = 0x7400;
// Largest section accepted.
constexpr std::uint64_t kR18MaxSection = 0x7FFFFFFF;
// A section-map record: size 8, six words, name 64.
constexpr std::uint64_t kR18SectionRecordSize = 8 + 6 * 4 + 64;

// Bitwise CRC-32 in its reflected form, low bit first, with the register starting at all ones and
// inverted at the end. An empty input gives 0, and the nine ASCII bytes "123456789" give
// 0xCBF43926.
std::uint32_t r18Crc32(const unsigned char *p, std::size_t n)
{
    std::uint32_t crc = 0xFFFFFFFF;
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        // The mask 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is folded in without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Being noreturn, it lets callers place it after a failed check and go on as if the check held;
// the bounds tests below rely on that.
[[noreturn]] void r18Damaged()
{
    throw PvErrorStatus(Tavo::eDwgNeedsRecovery);
}

// A cursor over expanded map bytes that throws at the end.
struct R18Cursor
{
    const unsigned char *p;
    std::size_t left;

    // Takes the next four bytes and moves past them. Fewer than four left throws before anything
    // is read, so a loop driven by a damaged count ends at the buffer's end.
    std::uint32_t word()
    {
        if (left < 4)
            r18Damaged();
        const std::uint32_t v = pvDwgGet32(p);
        p += 4;
        left -= 4;
        return v;
    }

    std::uint64_t quad()
    {
        const std::uint64_t low = word();
        return low | (std::uint64_t(word()) << 32);
    }
};

} // namespace

// Eleven characters and the closing NUL fill the twelve bytes exactly, so both the copy in write
// and the comparison in read include the NUL.
const char PvDwgR18FileHeader::m_fileR18Id[12] = "AcFssFcAJMB";

// The 256-byte sequence is built once here, and encode needs it in place before a header can be
// read or written.
PvDwgR18FileHeader::PvDwgR18FileHeader() : m_sequence(256)
{
    generateRandom(m_sequence);
}

PvDwgR18FileHeader::~PvDwgR18FileHeader() = default;

// XORs the buffer in place with the sequence. Applying it twice restores the bytes, so write uses
// it to mask and read uses it to unmask. The length is rounded down to a multiple of four and
// capped at the 256 bytes of the sequence: 0x6C stays 0x6C, while 0x6E would also cover 0x6C
// bytes.
void PvDwgR18FileHeader::encode(unsigned char *buffer, std::uint32_t length) const
{
    const std::uint32_t n = std::min<std::uint32_t>(length & ~3u, 256);
    for (std::uint32_t i = 0; i < n; ++i)
        buffer[i] ^= m_sequence[i];
}

// Fills 0x6C bytes at b, which the caller must provide. The order at the end matters: the CRC is
// taken over the plain header, and the masking comes last and covers the CRC as well.
void PvDwgR18FileHeader::write(unsigned char *b) const
{
    std::memset(b, 0, 0x6C);
    std::memcpy(b, m_fileR18Id, 12);
    pvDwgPut32(b + 0x10, 0x6C);
    pvDwgPut32(b + 0x14, 4);
    pvDwgPut32(b + 0x18, m_reservedA);
    pvDwgPut32(b + 0x1C, m_reservedB);
    pvDwgPut32(b + 0x20, m_reservedC);
    pvDwgPut32(b + 0x24, m_reservedD);
    pvDwgPut32(b + 0x28, m_lastPageId);
    pvDwgPut64(b + 0x2C, m_lastPageEnd);
    pvDwgPut64(b + 0x34, m_headerCopyOffset);
    pvDwgPut32(b + 0x3C, m_gapCount);
    pvDwgPut32(b + 0x40, m_pageCount);
    pvDwgPut32(b + 0x44, 0x20);
    pvDwgPut32(b + 0x48, 0x80);
    pvDwgPut32(b + 0x4C, 0x40);
    pvDwgPut32(b + 0x50, m_pageMapId);
    // The file holds the page map's position counted from the end of the 0x100-byte file header,
    // while the member holds it from the start of the file. A map at 0x500 is stored as 0x400, and
    // read adds the 0x100 back.
    pvDwgPut64(b + 0x54, m_pageMapOffset - 0x100);
    pvDwgPut32(b + 0x5C, m_sectionMapId);
    pvDwgPut32(b + 0x60, m_pageIdArraySize);
    pvDwgPut32(b + 0x64, m_gapArraySize);
    // The CRC field is still zero from the memset while the sum runs over all 0x6C bytes, so every
    // other field must be set before this line.
    pvDwgPut32(b + 0x68, r18Crc32(b, 0x6C));
    encode(b, 0x6C);
}

// Unmasks the caller's block in place, so b holds plain header bytes afterwards. A wrong id
// returns false before any member is changed.
bool PvDwgR18FileHeader::read(unsigned char *b)
{
    encode(b, 0x68);
    pvDwgPut32(b + 0x68, 0);
    if (std::memcmp(b, m_fileR18Id, 12) != 0)
        return false;
    m_reservedA = pvDwgGet32(b + 0x18);
    m_reservedB = pvDwgGet32(b + 0x1C);
    m_reservedC = pvDwgGet32(b + 0x20);
    m_reservedD = pvDwgGet32(b + 0x24);
    m_lastPageId = pvDwgGet32(b + 0x28);
    m_lastPageEnd = pvDwgGet64(b + 0x2C);
    m_headerCopyOffset = pvDwgGet64(b + 0x34);
    m_gapCount = pvDwgGet32(b + 0x3C);
    m_pageCount = pvDwgGet32(b + 0x40);
    m_pageMapId = pvDwgGet32(b + 0x50);
    m_pageMapOffset = pvDwgGet64(b + 0x54) + 0x100;
    m_sectionMapId = pvDwgGet32(b + 0x5C);
    m_pageIdArraySize = pvDwgGet32(b + 0x60);
    m_gapArraySize = pvDwgGet32(b + 0x64);
    return true;
}

void SysPageHeader::write(unsigned char *b) const
{
    pvDwgPut32(b, m_type);
    pvDwgPut32(b + 4, m_expandedSize);
    pvDwgPut32(b + 8, m_storedSize);
    pvDwgPut32(b + 12, m_compressionType);
    pvDwgPut32(b + 16, m_checksum);
}

// Leaves the 20 raw bytes in b because loadSysPage needs them again for the checksum. The type
// expected is the one already in m_type; another type throws before the sizes are taken over.
void SysPageHeader::read(PvStreamBuf *stream, unsigned char *b)
{
    stream->readBytes(b, 20);
    // A status, not the text of one: the loader reports it as a damaged file.
    if (pvDwgGet32(b) != m_type)
        r18Damaged();
    m_expandedSize = pvDwgGet32(b + 4);
    m_storedSize = pvDwgGet32(b + 8);
    m_compressionType = pvDwgGet32(b + 12);
    m_checksum = pvDwgGet32(b + 16);
}

void PageHeader::write(unsigned char *b) const
{
    pvDwgPut32(b, m_type);
    pvDwgPut32(b + 4, m_sectionId);
    pvDwgPut32(b + 8, m_storedSize);
    pvDwgPut32(b + 12, m_extent);
    pvDwgPut64(b + 16, m_dataOffset);
    pvDwgPut32(b + 24, m_headerChecksum);
    pvDwgPut32(b + 28, m_dataChecksum);
}

// Reports a foreign page type by returning false with the members untouched, unlike
// SysPageHeader::read, which throws. The header takes 32 bytes at b.
bool PageHeader::read(const unsigned char *b)
{
    if (pvDwgGet32(b) != kPvDwgR18DataPageType)
        return false;
    m_type = kPvDwgR18DataPageType;
    m_sectionId = pvDwgGet32(b + 4);
    m_storedSize = pvDwgGet32(b + 8);
    m_extent = pvDwgGet32(b + 12);
    m_dataOffset = pvDwgGet64(b + 16);
    m_headerChecksum = pvDwgGet32(b + 24);
    m_dataChecksum = pvDwgGet32(b + 28);
    return true;
}

// Slot 0 of the page map stands for the 0x100-byte file header, so real pages start at index 1 and
// the map has a last entry for appendPageEntry to build on.
PvDwgR18FileController::PvDwgR18FileController()
{
    m_pCompressor = new PvDwgR18Compressor;
    PvDwgR18PagesMapEntry header;
    header.id = 0;
    header.size = 0x100;
    m_pagesMap.push_back(header);
}

PvDwgR18FileController::~PvDwgR18FileController()
{
    // The controller owns the compressor it made in its constructor.
    delete m_pCompressor;
}

// Two running sums modulo 65521 in the manner of Adler-32: the low half adds the bytes, the high
// half adds the low sum after each byte. From seed 0 the bytes 1, 2, 3, 4 give sums 10 and 20,
// hence 0x0014000A. The result can seed another call, which continues the sum over a second
// buffer; a zero length returns the seed unchanged.
std::uint32_t PvDwgR18FileController::checksum(std::uint32_t seed, const unsigned char *bytes,
                                               std::uint64_t length)
{
    std::uint32_t sum1 = seed & 0xFFFF;
    std::uint32_t sum2 = seed >> 16;
    while (length > 0) {
        // 5552 bytes is the longest run for which the 32-bit sums cannot overflow before the
        // reduction at the end of the chunk, even with every byte 255.
        const std::uint64_t chunk = std::min<std::uint64_t>(length, 5552);
        std::uint64_t i = 0;
#if defined(__SSE2__)
        // Sixteen bytes a step in vector lanes: the bytes' sum, their sum weighted 16 .. 1, and
        // the sum of the byte sums before each step (each step adds 16 times the running sum1).
        // Exact within a chunk: at most 347 steps keep every lane far inside its width.
        if (chunk >= 16) {
            const __m128i zero = _mm_setzero_si128();
            const __m128i weightsLow = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
            const __m128i weightsHigh = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
            __m128i byteSums = zero;   // two 64-bit lanes
            __m128i sumsBefore = zero; // two 64-bit lanes
            __m128i weighted = zero;   // four 32-bit lanes
            const std::uint64_t steps = chunk / 16;
            for (std::uint64_t k = 0; k < steps; ++k, i += 16) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + i));
                // This must come before byteSums takes in the current step, as sumsBefore gathers
                // the totals that stood before each step.
                sumsBefore = _mm_add_epi64(sumsBefore, byteSums);
                byteSums = _mm_add_epi64(byteSums, _mm_sad_epu8(v, zero));
                // Interleaving with zero widens the bytes to 16 bits for the multiplication. The
                // first byte of a step weighs 16 and the last 1, since the first is counted in
                // sixteen successive values of sum1.
                weighted = _mm_add_epi32(weighted,
                                         _mm_madd_epi16(_mm_unpacklo_epi8(v, zero), weightsLow));
                weighted = _mm_add_epi32(weighted,
                                         _mm_madd_epi16(_mm_unpackhi_epi8(v, zero), weightsHigh));
            }
            alignas(16) std::uint64_t s[2];
            alignas(16) std::uint64_t b[2];
            alignas(16) std::uint32_t w[4];
            _mm_store_si128(reinterpret_cast<__m128i *>(s), byteSums);
            _mm_store_si128(reinterpret_cast<__m128i *>(b), sumsBefore);
            _mm_store_si128(reinterpret_cast<__m128i *>(w), weighted);
            // Uses sum1 as it was before this chunk, so it has to be computed before sum1 is
            // updated. With one step it comes to sum2 + 16 * sum1 + the weighted bytes.
            const std::uint64_t wide2 = std::uint64_t(sum2)
                                        + 16 * (steps * std::uint64_t(sum1) + b[0] + b[1])
                                        + (std::uint64_t(w[0]) + w[1] + w[2] + w[3]);
            sum1 = std::uint32_t((std::uint64_t(sum1) + s[0] + s[1]) % 65521);
            sum2 = std::uint32_t(wide2 % 65521);
        }
#endif
        // Four bytes a step, summed as the byte-by-byte loop below would sum them.
        for (; i + 4 <= chunk; i += 4) {
            const std::uint32_t b0 = bytes[i];
            const std::uint32_t b1 = bytes[i + 1];
            const std::uint32_t b2 = bytes[i + 2];
            const std::uint32_t b3 = bytes[i + 3];
            // Also needs the old sum1: four byte steps would add it four times, b0 four times, b1
            // three times, b2 twice and b3 once.
            sum2 += 4 * sum1 + 4 * b0 + 3 * b1 + 2 * b2 + b3;
            sum1 += b0 + b1 + b2 + b3;
        }
        for (; i < chunk; ++i) {
            sum1 += bytes[i];
            sum2 += sum1;
        }
        sum1 %= 65521;
        sum2 %= 65521;
        bytes += chunk;
        length -= chunk;
    }
    return (sum2 << 16) | (sum1 & 0xFFFF);
}

std::uint32_t PvDwgR18FileController::checksum(std::uint32_t seed, const PvBinaryData &bytes)
{
    return checksum(seed, bytes.data(), bytes.size());
}

// Reads the masked header block at 0x80. Returns false for no stream, a file under 0x100 bytes or
// a wrong id; the length test covers the read, which ends at 0xEC.
bool PvDwgR18FileController::loadHeaderPage()
{
    PvStreamBuf *s = m_pRawStream;
    if (s == nullptr || s->length() < 0x100)
        return false;
    unsigned char block[0x6C];
    s->seek(0x80, PvIO::eSeekBegin);
    s->readBytes(block, 0x6C);
    return m_fileHeader.read(block);
}

// Reads, verifies and expands one system page into out. The stored bytes pass through
// m_pageBuffer, so each call overwrites the previous page's stored bytes.
void PvDwgR18FileController::loadSysPage(std::uint32_t type, std::uint64_t offset,
                                         PvBinaryData &out)
{
    PvStreamBuf *s = m_pRawStream;
    if (s == nullptr)
        r18Damaged();
    const std::uint64_t length = s->length();
    // Testing offset first keeps length - offset from wrapping round, and the 20 bytes required
    // here do the same for the subtraction in the stored-size test below.
    if (offset > length || length - offset < 20)
        r18Damaged();
    unsigned char head[20];
    s->seek(offset, PvIO::eSeekBegin);
    SysPageHeader header(type);
    header.read(s, head);
    const std::uint32_t expandedSize = header.m_expandedSize;
    const std::uint32_t storedSize = header.m_storedSize;
    const std::uint32_t expected = header.m_checksum;
    if (storedSize > length - offset - 20 || expandedSize > kR18MaxSysPage)
        r18Damaged();
    // The checksum covers the header with its own checksum field zero, so the field is cleared
    // after the expected value has been saved.
    pvDwgPut32(head + 16, 0);
    m_pageBuffer.resize(storedSize);
    if (storedSize != 0)
        s->readBytes(m_pageBuffer.data(), storedSize);
    // The header's sum seeds the sum over the stored bytes, so one value covers both and damage in
    // either is noticed before decompression.
    if (checksum(checksum(0, head, 20), m_pageBuffer) != expected)
        r18Damaged(); // a system page failing its checksum is not used
    // Zero filling first means that output the decompressor does not reach reads as zero, not as
    // data of the page expanded before.
    out.assign(expandedSize, 0);
    if (expandedSize != 0)
        m_pCompressor->decompress(m_pageBuffer.data(), storedSize, out.data(), expandedSize);
}

// Needs the file header loaded. The map gives ids and sizes but no offsets: pages lie one after
// another from 0x100, so each offset is the sum of the sizes before it. Sizes 0x400 and 0x200 put
// the pages at 0x100 and 0x500, and the next at 0x700.
void PvDwgR18FileController::loadPagesMap()
{
    PvStreamBuf *s = m_pRawStream;
    const std::uint64_t length = s != nullptr ? s->length() : 0;
    // Each page takes at least 32 bytes of the file.
    if (m_fileHeader.m_pageIdArraySize > length / 32 + 2)
        r18Damaged();
    loadSysPage(kPvDwgR18PageMapType, m_fileHeader.m_pageMapOffset, m_expanded);
    const int slots = int(m_fileHeader.m_pageIdArraySize) + 1;
    m_pagesMap.setLogicalLength(slots);
    // Clears every slot, so entries from the constructor or an earlier load cannot pass for pages
    // of this map.
    for (int i = 0; i < slots; ++i)
        m_pagesMap[i] = PvDwgR18PagesMapEntry();
    m_pagesMap[0].id = 0;
    m_pagesMap[0].size = 0x100;
    m_pagesMap[0].offset = 0;
    R18Cursor cursor{m_expanded.data(), m_expanded.size()};
    std::uint64_t offset = 0x100;
    while (cursor.left >= 8) {
        const std::int32_t id = static_cast<std::int32_t>(cursor.word());
        const std::uint32_t size = cursor.word();
        // A negative id marks a stretch that belongs to no page. Its four extra words must be
        // consumed to keep the cursor on the next entry, and its size still counts towards the
        // offset.
        if (id < 0) {
            for (int i = 0; i < 4; ++i)
                (void)cursor.word();
        } else if (std::uint32_t(id) > m_fileHeader.m_pageIdArraySize) {
            // Beyond the table: not listed, though the pages after it still lie behind it.
        } else if (id != 0) {
            PvDwgR18PagesMapEntry &entry = m_pagesMap[id];
            entry.id = id;
            entry.size = size;
            entry.offset = offset;
        }
        // Runs for every entry, listed or not; skipping one would shift the offsets of all pages
        // after it.
        offset += size;
    }
}

// Must follow loadPagesMap, which supplies the page's offset. It reuses m_expanded, so the
// expanded page map is gone once this has loaded its page.
void PvDwgR18FileController::loadSectionsMap()
{
    const std::uint32_t mapId = m_fileHeader.m_sectionMapId;
    // The section map's page must be listed.
    if (mapId == 0 || mapId >= std::uint32_t(m_pagesMap.length())
        || m_pagesMap[int(mapId)].id != std::int32_t(mapId))
        r18Damaged();
    loadSysPage(kPvDwgR18SectionMapType, m_pagesMap[int(mapId)].offset, m_expanded);
    R18Cursor cursor{m_expanded.data(), m_expanded.size()};
    const std::uint32_t count = cursor.word();
    for (int i = 0; i < 4; ++i)
        (void)cursor.word();
    // The product is formed in 64 bits, so a huge count cannot wrap to a small one. Each section
    // needs at least its 96-byte record, which bounds the loop before anything is allocated.
    if (std::uint64_t(count) * kR18SectionRecordSize > cursor.left)
        r18Damaged();
    PvFlatMemBufWrapper records;
    records.open(m_expanded.data(), std::uint32_t(m_expanded.size()), 0);
    // Skips the count and the four words already taken by the cursor, 5 * 4 = 20 bytes. From here
    // each section's read leaves the stream at the start of the next record.
    records.seek(20, PvIO::eSeekBegin);
    for (std::uint32_t i = 0; i < count; ++i) {
        auto *section = new PvDwgR18FileSection(this);
        try {
            section->read(&records);
        } catch (...) {
            delete section;
            throw;
        }
        // A section without a name, or one that atPut turns down, is still owned here and is
        // deleted; the others stay with the map.
        if (section->m_name.isEmpty() || !m_sectionMap.atPut(section->m_name.kwszPtr(), section))
            delete section;
    }
}

// The static_cast holds as long as whatever is put into m_sectionMap is a PvDwgR18FileSection, as
// loadSectionsMap does.
PvDwgR18FileSection *PvDwgR18FileController::section(PvSectionMap::SectionType type)
{
    return static_cast<PvDwgR18FileSection *>(m_sectionMap.at(type));
}

// Lists a new page directly behind the last entry and returns its id, which equals its index in
// the map. After an entry at 0x900 of size 0x200, the new one starts at 0xB00.
std::uint32_t PvDwgR18FileController::appendPageEntry(std::uint32_t size)
{
    const PvDwgR18PagesMapEntry &last = m_pagesMap[m_pagesMap.length() - 1];
    PvDwgR18PagesMapEntry entry;
    entry.id = m_pagesMap.length();
    entry.size = size;
    // last refers into the array, so it has to be used before push_back, which may move the
    // elements.
    entry.offset = last.offset + last.size;
    m_pagesMap.push_back(entry);
    return std::uint32_t(entry.id);
}

PvDwgR18FileSection::PvDwgR18FileSection(PvDwgR18FileController *controller)
    : PvDwgR18PagedMemStreamBuf(controller)
{}

PvDwgR18FileSection::~PvDwgR18FileSection() = default;

// Rebuilds the section from its 96-byte record and the 16-byte page records behind it, filling
// gaps so that the pages cover the section without holes. With page size 0x100, size 0x250 and
// records at 0 and 0x200, it makes three pages: a listed one, a gap with id 0, and a listed one
// cut to 0x50 bytes.
void PvDwgR18FileSection::read(PvStreamBuf *stream)
{
    clearPages();
    // Taking the smaller value keeps the difference at zero, not a huge number, should the
    // position lie past the end.
    const std::uint64_t left = stream->length() - std::min(stream->tell(), stream->length());
    if (left < kR18SectionRecordSize)
        r18Damaged();
    unsigned char record[kR18SectionRecordSize];
    stream->readBytes(record, std::uint32_t(kR18SectionRecordSize));
    const std::uint64_t size = pvDwgGet64(record);
    const std::uint32_t records = pvDwgGet32(record + 8);
    m_pageSize = pvDwgGet32(record + 12);
    m_word1 = pvDwgGet32(record + 16);
    m_compression = pvDwgGet32(record + 20);
    m_sectionId = pvDwgGet32(record + 24);
    m_encryption = pvDwgGet32(record + 28);
    // The extra zeroed byte ends the name even when all 64 bytes of the field are in use.
    char name[65] = {};
    std::memcpy(name, record + 32, 64);
    m_name = KtString(name);

    const PvStreamBuf *raw = m_pController != nullptr ? m_pController->rawStream() : nullptr;
    const std::uint64_t fileLength = raw != nullptr ? const_cast<PvStreamBuf *>(raw)->length() : 0;
    const std::uint32_t pageCount =
            m_pController != nullptr ? std::uint32_t(m_pController->pagesMap().length()) : 0;
    // Both bounds come before the page loop: the records must fit in the rest of the map, and
    // there can be no more of them than entries in the page map. Without a controller pageCount is
    // 0, so a section with any record is refused.
    if (std::uint64_t(records) * 16 > left - kR18SectionRecordSize || records > pageCount)
        r18Damaged();
    // A coded page expands to at most 0x7400 bytes and a stored one holds file bytes (or up to
    // 0x7400 of them); a section reaches no more than one page beyond its records.
    const std::uint64_t pageLimit =
            m_compression == 2 ? kR18MaxCodedPage
                               : std::min(std::max(fileLength, kR18MaxCodedPage), kR18MaxSection);
    // A zero page size is ruled out here because the code below takes remainders by it and steps
    // by it. The last test limits the pages made to one more than the records, whatever size the
    // file claims.
    if (m_pageSize == 0 || m_pageSize > pageLimit || size > kR18MaxSection
        || size > (std::uint64_t(records) + 1) * m_pageSize)
        r18Damaged();

    // Pages not listed up to a record's offset, and after the last one up to the size, read as
    // zeros; their data is made when a read reaches them.
    std::uint64_t running = 0;
    // Every page starts with a full page of data at the running offset, which keeps m_pages in
    // offset order; the last page is shortened after the loops.
    auto append = [this, &running](std::uint64_t id, std::uint64_t stored) {
        auto *page = new Page;
        page->setPageId(id);
        page->setComprSize(stored);
        page->setDataOffset(running);
        page->setDataSize(m_pageSize);
        m_pages.push_back(page);
        running += m_pageSize;
    };
    for (std::uint32_t r = 0; r < records; ++r) {
        unsigned char bytes[16];
        stream->readBytes(bytes, 16);
        const std::uint32_t id = pvDwgGet32(bytes);
        const std::uint32_t stored = pvDwgGet32(bytes + 4);
        const std::uint64_t dataOffset = pvDwgGet64(bytes + 8);
        // Records come in page order, each on a page boundary.
        if (dataOffset < running || dataOffset % m_pageSize != 0)
            r18Damaged();
        // Tested before the gap filling, so an offset far past the section cannot make the loop
        // below create pages up to it.
        if (dataOffset >= size) {
            pageDamaged(); // beyond the section: nothing to read it into
            continue;
        }
        while (running < dataOffset)
            append(0, 0);
        if (id == 0)
            pageDamaged(); // a listed page cannot be the file header
        append(id, stored);
    }
    while (running < size)
        append(0, 0);
    // A size that is an exact multiple of the page size leaves the last page full; otherwise the
    // last page keeps the remainder.
    if (m_pages.length() > 0 && size % m_pageSize != 0)
        m_pages[m_pages.length() - 1]->setDataSize(size % m_pageSize);
    m_length = size;
    rewind();
}

// Writes the layout that read takes apart. The record count goes out first and the loop leaves out
// pages with id 0, so storedPageCount must count the same pages; read finds the next section by
// that count. The gaps left out are rebuilt from the offsets.
void PvDwgR18FileSection::write(PvStreamBuf *stream)
{
    unsigned char record[kR18SectionRecordSize] = {};
    pvDwgPut64(record, m_length);
    pvDwgPut32(record + 8, std::uint32_t(storedPageCount()));
    pvDwgPut32(record + 12, m_pageSize);
    pvDwgPut32(record + 16, m_word1);
    pvDwgPut32(record + 20, m_compression);
    pvDwgPut32(record + 24, m_sectionId);
    pvDwgPut32(record + 28, m_encryption);
    const char *narrow = m_name.kszPtr();
    const std::size_t nameLength = narrow != nullptr ? std::strlen(narrow) : 0;
    // A name of exactly 64 bytes fills the field with no NUL, and a shorter one is padded by the
    // zeroed record.
    if (nameLength <= 64 && nameLength != 0)
        std::memcpy(record + 32, narrow, nameLength);
    stream->writeBytes(record, std::uint32_t(kR18SectionRecordSize));
    for (int i = 0; i < m_pages.length(); ++i) {
        const Page *page = m_pages[i];
        if (page->pageId() == 0)
            continue;
        unsigned char bytes[16];
        pvDwgPut32(bytes, std::uint32_t(page->pageId()));
        pvDwgPut32(bytes + 4, std::uint32_t(page->comprSize()));
        pvDwgPut64(bytes + 8, page->dataOffset());
        stream->writeBytes(bytes, 16);
    }
}
