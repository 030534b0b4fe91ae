// The reading side of the 2007-generation paged container: the header page with its
// Reed-Solomon coded header record, the system pages holding the page map and the section map,
// and the data pages of the sections.
#include "PvDwgR21FileController.h"

#include "PvDwgBytes.h"
#include "PvDwgR21Compressor.h"
#include "PvDwgR21Crc64.h"
#include "PvDwgR21PagedMemStreamBuf.h"
#include "PvDwgR21Random.h"
#include "PvException.h"
#include "PvFlatMemBuf.h"
#include "PvStreamBuf.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>

namespace {

// Offsets in the page table count from the end of the header page.
constexpr std::uint64_t kR21PagesBase = 0x480;
// Expanded sizes beyond these are damage: a map, a page and a section of real drawings stay far
// below them.
constexpr std::uint64_t kR21MaxSysPage = 0x4000000;
// Bounds the plain bytes of one data page, both when reading and when coding one, and caps what a
// page may count for in loadSectionsMap.
constexpr std::uint64_t kR21MaxDataPage = 0x1000000;
constexpr std::uint64_t kR21MaxSection = 0x40000000;
// The page table has one entry per id up to the largest, so this bounds its memory before it is
// allocated.
constexpr std::uint64_t kR21MaxPageId = 0x1000000;

std::int32_t r21Get32(const unsigned char *p)
{
    return static_cast<std::int32_t>(pvDwgGet32(p));
}

// Rounds up to a multiple of step, which must not be zero: 13 by 8 gives 20 / 8 * 8 = 16, and 16
// stays 16.
std::uint64_t r21RoundUp(std::uint64_t value, std::uint64_t step)
{
    return (value + step - 1) / step * step;
}

// Expands stored bytes into exactly size bytes; false when they do not expand to that size.
bool r21Expand(const unsigned char *stored, std::uint64_t storedSize, unsigned char *out,
               std::uint64_t size)
{
    // Equal sizes mean that the bytes were stored unpacked: the writing side keeps a packed form
    // only when it is smaller. The sizes are narrowed to 32 bits below, so callers bound them
    // first.
    if (storedSize == size) {
        std::memcpy(out, stored, size);
        return true;
    }
    PvDwgR21Compressor compressor;
    compressor.decompress(stored, std::uint32_t(storedSize), out, std::uint32_t(size));
    return compressor.lastStatus() == Tavo::eOk && compressor.lastLength() == size;
}

} // namespace

void PvDwgR21FileHeader::read(const unsigned char *bytes)
{
    // The order of this table is the layout: entry i lies at byte 8 * i, 272 bytes in all.
    // headerCrc, the last, is at 264, the place loadHeaderPage clears before it computes the CRC.
    // A change here must be made in write as well.
    std::uint64_t *fields[34] = {&headerSize,
                                 &fileSize,
                                 &pagesMapCrcCompressed,
                                 &pagesMapCorrectionFactor,
                                 &pagesMapCrcSeed,
                                 &pagesMap2Offset,
                                 &pagesMap2Id,
                                 &pagesMapOffset,
                                 &pagesMapId,
                                 &header2Offset,
                                 &pagesMapSizeCompressed,
                                 &pagesMapSizeUncompressed,
                                 &pagesAmount,
                                 &pagesMaxId,
                                 &unknown0x70,
                                 &unknown0x78,
                                 &pagesMapCrcUncompressed,
                                 &unknown0x88,
                                 &unknown0x90,
                                 &unknown0x98,
                                 &sectionsAmount,
                                 &sectionsMapCrcUncompressed,
                                 &sectionsMapSizeCompressed,
                                 &sectionsMap2Id,
                                 &sectionsMapId,
                                 &sectionsMapSizeUncompressed,
                                 &sectionsMapCrcCompressed,
                                 &sectionsMapCorrectionFactor,
                                 &sectionsMapCrcSeed,
                                 &streamVersion,
                                 &crcSeed,
                                 &crcSeedEncoded,
                                 &randomSeed,
                                 &headerCrc};
    for (int i = 0; i < 34; ++i)
        *fields[i] = pvDwgGet64(bytes + 8 * i);
}

void PvDwgR21FileHeader::readBeta(const unsigned char *bytes)
{
    // The earlier layout has 29 words, 232 bytes, with headerCrc at 48. Words without a member all
    // land in this one variable, and members without a word keep the value they had.
    std::uint64_t dropped = 0;
    std::uint64_t *fields[29] = {&headerSize,
                                 &fileSize,
                                 &dropped,
                                 &dropped,
                                 &dropped,
                                 &dropped,
                                 &headerCrc,
                                 &pagesMapId,
                                 &pagesMapOffset,
                                 &pagesMap2Id,
                                 &pagesMap2Offset,
                                 &header2Offset,
                                 &pagesMapSizeUncompressed,
                                 &pagesMapSizeCompressed,
                                 &pagesAmount,
                                 &pagesMaxId,
                                 &dropped,
                                 &dropped,
                                 &pagesMapCorrectionFactor,
                                 &pagesMapCrcCompressed,
                                 &pagesMapCrcUncompressed,
                                 &sectionsMapId,
                                 &sectionsMap2Id,
                                 &sectionsMapCrcUncompressed,
                                 &sectionsMapSizeUncompressed,
                                 &sectionsMapCrcCompressed,
                                 &sectionsMapSizeCompressed,
                                 &dropped,
                                 &sectionsMapCorrectionFactor};
    for (int i = 0; i < 29; ++i)
        *fields[i] = pvDwgGet64(bytes + 8 * i);
}

void PvDwgR21FileHeader::write(unsigned char *bytes) const
{
    // Must list the fields in the same order as read; the caller supplies room for 272 bytes.
    const std::uint64_t fields[34] = {headerSize,
                                      fileSize,
                                      pagesMapCrcCompressed,
                                      pagesMapCorrectionFactor,
                                      pagesMapCrcSeed,
                                      pagesMap2Offset,
                                      pagesMap2Id,
                                      pagesMapOffset,
                                      pagesMapId,
                                      header2Offset,
                                      pagesMapSizeCompressed,
                                      pagesMapSizeUncompressed,
                                      pagesAmount,
                                      pagesMaxId,
                                      unknown0x70,
                                      unknown0x78,
                                      pagesMapCrcUncompressed,
                                      unknown0x88,
                                      unknown0x90,
                                      unknown0x98,
                                      sectionsAmount,
                                      sectionsMapCrcUncompressed,
                                      sectionsMapSizeCompressed,
                                      sectionsMap2Id,
                                      sectionsMapId,
                                      sectionsMapSizeUncompressed,
                                      sectionsMapCrcCompressed,
                                      sectionsMapCorrectionFactor,
                                      sectionsMapCrcSeed,
                                      streamVersion,
                                      crcSeed,
                                      crcSeedEncoded,
                                      randomSeed,
                                      headerCrc};
    for (int i = 0; i < 34; ++i)
        pvDwgPut64(bytes + 8 * i, fields[i]);
}

void PvDwgR21SectionInfo::write(std::vector<unsigned char> &out) const
{
    const std::wstring text = name.kwszPtr();
    // The name's length in bytes counts its terminator: three units take 2 * 3 + 2 = 8 bytes. An
    // empty name takes none, not even the terminator.
    const std::uint64_t nameBytes = text.empty() ? 0 : 2 * std::uint64_t(text.size()) + 2;
    // Each section is eight words, the name, then seven words per page, the layout loadSectionsMap
    // walks with its steps of 64, nameLength and 56 bytes.
    const std::uint64_t head[8] = {dataSize,  pageSize, encryption, nameHash,
                                   nameBytes, reserved, encoding,   std::uint64_t(pages.size())};
    unsigned char word[8];
    for (std::uint64_t value : head) {
        pvDwgPut64(word, value);
        out.insert(out.end(), word, word + 8);
    }
    if (!text.empty()) {
        for (wchar_t unit : text) {
            out.push_back(static_cast<unsigned char>(unit & 0xFF));
            out.push_back(static_cast<unsigned char>((unit >> 8) & 0xFF));
        }
        out.push_back(0);
        out.push_back(0);
    }
    for (const PageRecord &page : pages) {
        const std::uint64_t record[7] = {page.dataOffset, page.pageSize,   std::uint64_t(page.id),
                                         page.dataSize,   page.storedSize, page.checksum,
                                         page.crc};
        for (std::uint64_t value : record) {
            pvDwgPut64(word, value);
            out.insert(out.end(), word, word + 8);
        }
    }
}

PvDwgR21FileController::PvDwgR21FileController()
{
    static const unsigned char kSystemPoly[8] = {1, 0, 0, 1, 0, 1, 1, 0};
    static const unsigned char kDataPoly[8] = {1, 0, 1, 1, 1, 0, 0, 0};
    // The last arguments fit the block sizes used below: in a block of 255 bytes, 2 * 8 check
    // bytes leave 239 for the system pages and 2 * 2 leave 251 for the data pages.
    m_systemCode.generate(kSystemPoly, 8, 8);
    m_dataCode.generate(kDataPoly, 8, 2);
    m_pCompressor = new PvDwgR21Compressor;
    m_header.randomSeed = m_random.seed();
    m_header.pagesMapCrcSeed = m_baseSeed;
    m_header.sectionsMapCrcSeed = m_baseSeed;
    m_header.crcSeed = m_baseSeed;
}

void PvDwgR21FileController::reseed(std::uint64_t seed)
{
    // The header must name the seed the generator really runs on, so both change together. Pages
    // already written keep the filler drawn before.
    m_random.generate(seed);
    m_header.randomSeed = m_random.seed();
}

PvDwgR21FileController::~PvDwgR21FileController()
{
    delete m_pCompressor;
}

bool PvDwgR21FileController::readRaw(std::uint64_t offset, std::uint64_t count,
                                     std::vector<unsigned char> &out)
{
    if (m_pRawStream == nullptr)
        return false;
    const std::uint64_t length = m_pRawStream->length();
    // The remaining length is compared, rather than offset + count with the file length, since
    // that sum could wrap for damaged values. On false, out is unchanged. Many callers pass
    // m_pageBuffer, so a further read replaces the page they hold.
    if (offset > length || count > length - offset || count > 0x7FFFFFFF)
        return false;
    out.resize(count);
    m_pRawStream->seek(offset, PvIO::eSeekBegin);
    if (count != 0)
        m_pRawStream->readBytes(out.data(), std::uint32_t(count));
    m_rawWindow.read(m_pRawStream, count);
    return true;
}

Tavo::ErrorStatus PvDwgR21FileController::loadHeaderPage()
{
    // The page fills the bytes from 0x80 to 0x480, where the page offsets start. Its first 765
    // bytes are three coded blocks, decoded to 717 bytes of record. A record that fails the early
    // checks returns eOk with m_header untouched, and loadPagesMap then finds no map size and
    // loads nothing.
    if (!readRaw(0x80, 0x400, m_pageBuffer))
        return Tavo::eDwgNeedsRecovery;
    unsigned char record[3 * 239];
    (void)PvDwgR21PagedMemStreamBuf::decode(record, m_pageBuffer.data(), sizeof record, 3,
                                            m_systemCode);
    const bool release = m_version >= 27;
    // The expanded header has 34 words in the release layout and 29 in the earlier one, as read
    // and readBeta take them.
    const std::int64_t h = release ? 272 : 232;
    std::uint64_t u = 0;
    std::uint64_t check = 0;
    std::uint64_t dataCrc = 0;
    std::int32_t k = 0;
    std::int32_t e = 0;
    // Both layouts open with the same five values in 32 bytes, but in a different order.
    if (release) {
        check = pvDwgGet64(record);
        u = pvDwgGet64(record + 8);
        dataCrc = pvDwgGet64(record + 16);
        k = r21Get32(record + 24);
        e = r21Get32(record + 28);
    } else {
        u = pvDwgGet64(record);
        check = pvDwgGet64(record + 8);
        k = r21Get32(record + 16);
        e = r21Get32(record + 20);
        dataCrc = pvDwgGet64(record + 24);
    }
    unsigned char twice[16];
    pvDwgPut64(twice, u);
    // The check value covers u twice, the second time rotated left by its own low five bits in the
    // release layout. A shift of 0 is left out because u >> 64 is undefined in C++.
    const unsigned shift = unsigned(u & 31);
    pvDwgPut64(twice + 8, release && shift != 0 ? (u << shift) | (u >> (64 - shift)) : u);
    const std::uint64_t expected =
            release ? PvDwgR21Crc64<CrcN>::calculate(twice, 16, 0x4211F0F5FFA5216CULL)
                    : PvDwgR21Crc64<CrcR>::calculate(twice, 16, 0x4211F0F5FFA5216CULL);
    if (expected != check)
        return Tavo::eOk;
    // k and e together tell how the header is stored. In the release layout k = 200, e = 0 is 200
    // packed bytes, and k = -272, e = -1 is the plain 272 bytes; other negative values of k are
    // refused.
    const bool compressed = k >= 0 && e == 0;
    if (k > h || e > 0 || !(compressed || (k == -h && e == -1)))
        return Tavo::eOk;
    const std::uint32_t n = compressed ? std::uint32_t(k) : std::uint32_t(h);
    if (32 + n > sizeof record)
        return Tavo::eOk;
    // The length goes into the seed, so a wrong length fails the CRC as well as wrong bytes do.
    const std::uint64_t seed = release ? pvDwgR21ReleaseHeaderSeed(n) : pvDwgR21LengthSeed(n);
    if (PvDwgR21Crc64<CrcN>::calculate(record + 32, n, ~seed) != dataCrc)
        return Tavo::eOk;
    unsigned char bytes[272] = {};
    if (compressed) {
        if (!r21Expand(record + 32, n, bytes, std::uint64_t(h)))
            return Tavo::eDwgNeedsRecovery;
    } else {
        std::memcpy(bytes, record + 32, std::size_t(h));
    }
    PvDwgR21FileHeader header;
    if (release)
        header.read(bytes);
    else
        header.readBeta(bytes);
    // The CRC was computed with its own field zero. The field is cleared only after the header has
    // been read, so headerCrc still holds the stored value for the comparison.
    const unsigned crcAt = release ? 264 : 48;
    std::memset(bytes + crcAt, 0, 8);
    const std::uint64_t crc =
            release ? PvDwgR21Crc64<CrcN>::calculate(bytes, 272, ~pvDwgR21ReleaseHeaderSeed(272))
                    : PvDwgR21Crc64<CrcN>::calculate(bytes, 232, ~pvDwgR21LengthSeed(232));
    if (crc != header.headerCrc)
        return Tavo::eDwgCRCDoesNotMatch;
    // writeHeaderPage stores the two map seeds spread over a whole word. They are gathered here
    // because loadSysPage adds the plain seed to a length. With a crcSeed of zero both count as
    // zero.
    if (header.crcSeed != 0) {
        header.pagesMapCrcSeed = PvDwgR21CheckData::gatherFlags(header.pagesMapCrcSeed);
        header.sectionsMapCrcSeed = PvDwgR21CheckData::gatherFlags(header.sectionsMapCrcSeed);
    } else {
        header.pagesMapCrcSeed = 0;
        header.sectionsMapCrcSeed = 0;
    }
    // Assigned only after every check, so a refused header leaves the earlier values in place.
    m_header = header;
    return Tavo::eOk;
}

Tavo::ErrorStatus
PvDwgR21FileController::loadSysPage(std::uint64_t offset, std::uint64_t compressedSize,
                                    std::uint64_t uncompressedSize, std::uint64_t compressedCrc,
                                    std::uint64_t correctionFactor, std::uint64_t crcSeed,
                                    std::vector<unsigned char> &out)
{
    out.clear();
    const std::uint64_t fileLength = m_pRawStream != nullptr ? m_pRawStream->length() : 0;
    // The sizes come from the file and are bounded before they are multiplied. A packed size above
    // the plain one is damage, as the writer stores the plain bytes in that case.
    if (compressedSize == 0 || uncompressedSize == 0 || uncompressedSize > kR21MaxSysPage
        || compressedSize > uncompressedSize || compressedSize > fileLength || correctionFactor == 0
        || correctionFactor > fileLength)
        return Tavo::eDwgNeedsRecovery;
    // The page repeats the packed bytes, padded to 8, correctionFactor times. With 100 bytes and
    // factor 5, l is 104 and total 520, which needs 3 blocks of 239, so 765 bytes are required and
    // 768 are read if the file has them.
    const std::uint64_t l = r21RoundUp(compressedSize, 8);
    const std::uint64_t total = correctionFactor * l;
    const std::uint64_t count = (total + 238) / 239;
    if (total > fileLength || offset > fileLength)
        return Tavo::eDwgNeedsRecovery;
    // The page is read whole 256-byte blocks long; its last block may end with the file.
    std::uint64_t size = r21RoundUp(count * 255, 256);
    // The offset is known to lie within the file's length by now, and at is compared first, so
    // that fileLength - at cannot wrap.
    const std::uint64_t at = offset + kR21PagesBase;
    if (at > fileLength || count * 255 > fileLength - at)
        return Tavo::eDwgNeedsRecovery;
    size = std::min(size, fileLength - at);
    if (!readRaw(at, size, m_pageBuffer))
        return Tavo::eDwgNeedsRecovery;
    // Only the first copy is used afterwards. The decoder's own result is dropped, as the CRC that
    // follows decides whether the bytes are right.
    m_workBuffer.assign(count * 239, 0);
    (void)PvDwgR21PagedMemStreamBuf::decode(m_workBuffer.data(), m_pageBuffer.data(),
                                            std::uint32_t(count * 239), std::uint32_t(count),
                                            m_systemCode);
    // The CRC covers the packed bytes without their padding, and its seed is the same expression
    // that writeSysPage uses; the two must change together.
    const std::uint64_t crc =
            PvDwgR21Crc64<CrcR>::calculate(m_workBuffer.data(), std::uint32_t(compressedSize),
                                           ~pvDwgR21LengthSeed(compressedSize + crcSeed));
    if (crc != compressedCrc)
        return Tavo::eDwgNeedsRecovery;
    out.resize(uncompressedSize);
    // An expansion that fails may have written part of the map, so out is emptied and the caller
    // does not get half a map.
    if (!r21Expand(m_workBuffer.data(), compressedSize, out.data(), uncompressedSize)) {
        out.clear();
        return Tavo::eDwgNeedsRecovery;
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgR21FileController::loadMaps()
{
    // The page map comes first: the section map is itself a page, found by its id in the table
    // that loadPagesMap fills.
    Tavo::ErrorStatus es = loadPagesMap();
    if (es == Tavo::eOk)
        es = loadSectionsMap();
    return es;
}

Tavo::ErrorStatus PvDwgR21FileController::loadPagesMap()
{
    m_pages.clear();
    if (m_header.pagesMapSizeUncompressed == 0)
        return Tavo::eOk; // a header page that failed its checks: no maps
    // Every page takes at least 32 bytes of the file.
    const std::uint64_t fileLength = m_pRawStream != nullptr ? m_pRawStream->length() : 0;
    // A damaged largest id must not size the table. The file's length sets the limit, with 16 to
    // spare: a file of 64000 bytes may have ids up to 2016.
    if (m_header.pagesMaxId > kR21MaxPageId || m_header.pagesMaxId > fileLength / 32 + 16)
        return Tavo::eDwgNeedsRecovery;
    std::vector<unsigned char> map;
    Tavo::ErrorStatus es =
            loadSysPage(m_header.pagesMapOffset & 0xFFFFFFFFu, m_header.pagesMapSizeCompressed,
                        m_header.pagesMapSizeUncompressed, m_header.pagesMapCrcCompressed,
                        m_header.pagesMapCorrectionFactor, m_header.pagesMapCrcSeed, map);
    if (es != Tavo::eOk)
        return es;
    // Ids serve directly as indexes, hence one entry more than the largest. Entries the map does
    // not name keep a default Page.
    m_pages.assign(m_header.pagesMaxId + 1, Page());
    // The map stores sizes and ids but no offsets; each page begins where the one before it ends.
    // Sizes of 0x400, 0x800 and 0x20 give offsets 0, 0x400 and 0xC00, so the entries must be taken
    // in file order and none skipped.
    std::uint64_t offset = 0;
    for (std::size_t at = 0; at + 16 <= map.size(); at += 16) {
        const std::uint64_t size = pvDwgGet64(map.data() + at);
        const std::int64_t id = static_cast<std::int64_t>(pvDwgGet64(map.data() + at + 8));
        // A negative id is filed under its absolute value, negated as unsigned because the
        // smallest 64-bit value has no positive counterpart. It keeps its sign in the table, so
        // findPage does not return it for the positive id, yet its size still moves the offset on.
        const std::uint64_t index = id < 0 ? 0 - std::uint64_t(id) : std::uint64_t(id);
        if (index >= m_pages.size() || size > kR21MaxSection)
            return Tavo::eDwgNeedsRecovery;
        m_pages[index].id = id;
        m_pages[index].offset = offset;
        m_pages[index].size = size;
        // The sum cannot wrap: a map has at most 0x4000000 / 16 entries, each of at most
        // 0x40000000 bytes, which stays within 2^52.
        offset += size;
    }
    return Tavo::eOk;
}

const PvDwgR21FileController::Page *PvDwgR21FileController::findPage(std::int64_t id) const
{
    // Ids start at 1; refusing zero and less also keeps at - 1 below from wrapping.
    if (id <= 0)
        return nullptr;
    // A loader's table is indexed by id, a writer's holds id k at k - 1.
    const std::uint64_t at = std::uint64_t(id);
    // The stored id decides which layout applies. Page 3 is entry 3 after loading and entry 2
    // while writing, and the comparison rejects the neighbour that lies at the other index.
    if (at < m_pages.size() && m_pages[at].id == id)
        return &m_pages[at];
    if (at - 1 < m_pages.size() && m_pages[at - 1].id == id)
        return &m_pages[at - 1];
    return nullptr;
}

std::uint64_t PvDwgR21FileController::pageOffset(std::int64_t id) const
{
    const Page *page = findPage(id);
    // Zero can stand for an unknown page because a real one lies at 0x480 or later. Callers test
    // the offset for this, as a size of 0 may also belong to a page that exists.
    return page != nullptr ? page->offset + kR21PagesBase : 0;
}

std::uint64_t PvDwgR21FileController::pageSize(std::int64_t id) const
{
    const Page *page = findPage(id);
    return page != nullptr ? page->size : 0;
}

Tavo::ErrorStatus PvDwgR21FileController::loadSectionsMap()
{
    m_r21Sections.clear();
    // Without a page table there is nothing to look up. This is the case of a header that failed
    // its checks, and it is not reported as an error here either.
    if (m_pages.empty())
        return Tavo::eOk;
    const std::int64_t id = static_cast<std::int64_t>(m_header.sectionsMapId);
    if (pageOffset(id) == 0)
        return Tavo::eDwgNeedsRecovery; // the section map names no page of the page map
    std::vector<unsigned char> map;
    // pageOffset has added the base already and loadSysPage adds it again, so it is taken off
    // here.
    Tavo::ErrorStatus es = loadSysPage(
            (pageOffset(id) - kR21PagesBase) & 0xFFFFFFFFu, m_header.sectionsMapSizeCompressed,
            m_header.sectionsMapSizeUncompressed, m_header.sectionsMapCrcCompressed,
            m_header.sectionsMapCorrectionFactor, m_header.sectionsMapCrcSeed, map);
    if (es != Tavo::eOk)
        return es;
    std::size_t at = 0;
    const std::size_t end = map.size();
    // Records vary in length: 64 bytes, the name, and 56 per page. A name of 6 bytes and two pages
    // make 64 + 6 + 112 = 182. Fewer than 64 bytes left at the end are ignored.
    while (end - at >= 64) {
        const unsigned char *d = map.data() + at;
        PvDwgR21SectionInfo section;
        section.dataSize = pvDwgGet64(d);
        section.pageSize = pvDwgGet64(d + 8);
        section.encryption = pvDwgGet64(d + 16);
        section.nameHash = pvDwgGet64(d + 24);
        const std::uint64_t nameLength = pvDwgGet64(d + 32);
        section.reserved = pvDwgGet64(d + 40);
        section.encoding = pvDwgGet64(d + 48);
        const std::uint64_t pageCount = pvDwgGet64(d + 56);
        at += 64;
        // The length is checked against what is left of the map before the name is read, and it
        // must be even, as each unit takes two bytes.
        if (nameLength > end - at || (nameLength & 1) != 0)
            return Tavo::eDwgNeedsRecovery;
        std::wstring name;
        // The name stops at its first zero unit, but at still advances by the whole stored length,
        // or the page records would be read from the wrong place.
        for (std::uint64_t i = 0; i + 1 < nameLength; i += 2) {
            const wchar_t unit = wchar_t(map[at + i] | (map[at + i + 1] << 8));
            if (unit == 0)
                break;
            name += unit;
        }
        section.name = KtString(name.c_str());
        at += nameLength;
        // The division avoids a product that could wrap for a damaged count, and no page record is
        // read beyond the map.
        if (pageCount > (end - at) / 56 || section.dataSize > kR21MaxSection)
            return Tavo::eDwgNeedsRecovery;
        for (std::uint64_t i = 0; i < pageCount; ++i, at += 56) {
            const unsigned char *r = map.data() + at;
            PvDwgR21SectionInfo::PageRecord page;
            page.dataOffset = pvDwgGet64(r);
            page.pageSize = pvDwgGet64(r + 8);
            page.id = static_cast<std::int64_t>(pvDwgGet64(r + 16));
            page.dataSize = pvDwgGet64(r + 24);
            // Only the low 32 bits count as the stored size; the upper half is dropped before
            // loadDataPage compares it with dataSize.
            page.storedSize = pvDwgGet64(r + 32) & 0xFFFFFFFFu;
            page.checksum = pvDwgGet64(r + 40);
            page.crc = pvDwgGet64(r + 48);
            section.pages.push_back(page);
        }
        // The section's length is covered by its pages, gaps between them at most a page each.
        std::uint64_t covered = 0;
        // Keeps a short map from asking readSection for a huge buffer. One page of 0x7400 bytes in
        // a section with page size 0x7400 covers 0xE800, so a length of 0xE800 passes and 0xE801
        // does not. Each term is capped, so that damaged sizes cannot make the sum wrap.
        for (const PvDwgR21SectionInfo::PageRecord &page : section.pages)
            covered += std::min(page.dataSize, kR21MaxDataPage)
                       + std::min(section.pageSize, kR21MaxDataPage);
        if (section.dataSize > covered)
            return Tavo::eDwgNeedsRecovery;
        // A section without a name could not be looked up by one, so it is checked like the others
        // and then left out.
        if (!section.name.isEmpty())
            m_r21Sections.push_back(std::move(section));
    }
    return Tavo::eOk;
}

const PvDwgR21SectionInfo *PvDwgR21FileController::findSection(const wchar_t *name) const
{
    // The comparison is exact, including case, and the first of two equal names wins. The pointer
    // leads into m_r21Sections, so loading the maps again makes it invalid.
    for (const PvDwgR21SectionInfo &section : m_r21Sections) {
        if (std::wcscmp(section.name.kwszPtr(), name) == 0)
            return &section;
    }
    return nullptr;
}

Tavo::ErrorStatus PvDwgR21FileController::readSection(const PvDwgR21SectionInfo &section,
                                                      PvFlatMemBuf &out)
{
    out.resize(0);
    out.resize(section.dataSize);
    out.rewind();
    if (section.dataSize == 0)
        return Tavo::eOk;
    unsigned char *data = out.buffer();
    // Gaps between pages are not stored, so they read as zeros, and so do the pages that
    // loadDataPage counts as damaged.
    std::memset(data, 0, section.dataSize);
    for (const PvDwgR21SectionInfo::PageRecord &page : section.pages) {
        if (page.dataSize == 0)
            continue;
        // Keeps the page inside the buffer without forming a sum that could wrap. Unlike damaged
        // contents, a page that lies outside its section ends the read.
        if (page.dataOffset > section.dataSize
            || page.dataSize > section.dataSize - page.dataOffset)
            return Tavo::eDwgNeedsRecovery;
        const Tavo::ErrorStatus es =
                loadDataPage(page, section.encryption, section.encoding, data + page.dataOffset);
        if (es != Tavo::eOk)
            return es;
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgR21FileController::loadDataPage(const PvDwgR21SectionInfo::PageRecord &page,
                                                       std::uint64_t encryption,
                                                       std::uint64_t encoding, unsigned char *out)
{
    const std::uint64_t seed = m_header.crcSeed;
    const std::uint64_t d = page.dataSize;
    const std::uint64_t s = page.storedSize;
    if (d == 0)
        return Tavo::eOk;
    // Stored bytes are at most as many as the plain ones, since packing is given up when it does
    // not help.
    if (d > kR21MaxDataPage || s == 0 || s > d)
        return Tavo::eDwgNeedsRecovery;
    const std::uint64_t at = pageOffset(page.id);
    const std::uint64_t size = pageSize(page.id);
    if (at == 0 || !readRaw(at, size, m_pageBuffer))
        return Tavo::eDwgNeedsRecovery;
    // The coded blocks carry 251 bytes each. For 1000 stored bytes, l is 1000 and count (1000 +
    // 250) / 251 = 4, so 1020 bytes must be present in the page.
    const std::uint64_t l = r21RoundUp(s, 8);
    const std::uint64_t count = (l + 250) / 251;
    unsigned char *stored = m_pageBuffer.data();
    // Encoding 4 spreads data and check bytes over the page, which must be decoded to get at the
    // data. Otherwise the data lies plain at the front with the check bytes behind it, and is used
    // where it is.
    if (encoding == 4) {
        if (count * 255 > size)
            return Tavo::eDwgNeedsRecovery;
        m_workBuffer.resize(count * 251); // every byte is written by the decode
        (void)PvDwgR21PagedMemStreamBuf::decode(m_workBuffer.data(), m_pageBuffer.data(),
                                                std::uint32_t(count * 251), std::uint32_t(count),
                                                m_dataCode);
        stored = m_workBuffer.data();
    } else if (s > size) {
        return Tavo::eDwgNeedsRecovery;
    }
    // The writer takes this CRC after packing and encrypting, so it is checked on the bytes as
    // stored, before they are decrypted in place and expanded.
    const std::uint64_t crc =
            PvDwgR21Crc64<CrcR>::calculate(stored, std::uint32_t(s), ~pvDwgR21LengthSeed(s + seed));
    if (crc == page.crc && encryption == 1) {
        // Without the cipher of a right password nothing of the section is read.
        if (cipher() == nullptr)
            return Tavo::eSecErrorCipherNotSupported;
        if (m_maintenance >= 2) {
            const Tavo::ErrorStatus es = decryptData(stored, std::uint32_t(s));
            if (es != Tavo::eOk)
                return es;
        }
    }
    // A failed page does not fail the section. The clearing is needed because an expansion that
    // stops midway may have left bytes in out.
    if (crc != page.crc || !r21Expand(stored, s, out, d)) {
        // The page's bytes stay zero; the damage is counted for the caller.
        std::memset(out, 0, d);
        ++m_damagedPages;
    }
    return Tavo::eOk;
}

// ---- The writing side --------------------------------------------------------------------------

std::int64_t PvDwgR21FileController::putPage(const unsigned char *bytes, std::uint64_t count)
{
    PvStreamBuf *raw = m_pRawStream;
    if (raw == nullptr || count > 0x7FFFFFFF)
        throw PvErrorStatus(Tavo::eFilerError);
    // The page goes to the stream's current position, which must lie past the header page, so that
    // room has to exist before the first page is put. loadPagesMap finds pages by adding up sizes,
    // so one page must follow the other without a gap.
    const std::uint64_t at = raw->tell();
    if (at < kR21PagesBase)
        throw PvErrorStatus(Tavo::eFilerError);
    if (count != 0)
        raw->writeBytes(bytes, std::uint32_t(count));
    // The size recorded for the page includes the padding: 1020 bytes become 1024, the last four
    // being filler. What was really stored is known only from the section's page record.
    const std::uint64_t size = r21RoundUp(count, 32);
    if (size != count)
        raw->writeBytes(m_random.filler(), std::uint32_t(size - count));
    Page page;
    // Ids run from 1 in the order of writing, so id k is entry k - 1, the second place findPage
    // looks.
    page.id = std::int64_t(m_pages.size()) + 1;
    page.offset = at - kR21PagesBase;
    page.size = size;
    m_pages.push_back(page);
    return page.id;
}

Tavo::ErrorStatus PvDwgR21FileController::putDataPage(PvDwgR21SectionInfo &section, bool compress,
                                                      const unsigned char *data,
                                                      std::uint64_t dataOffset,
                                                      std::uint64_t dataSize)
{
    PvDwgR21SectionInfo::PageRecord record;
    record.dataOffset = dataOffset;
    record.pageSize = section.pageSize;
    const Tavo::ErrorStatus es =
            codeDataPage(data, dataSize, compress, section.encryption, section.encoding, record);
    // The record joins the section only once its page is written; a failure leaves the section's
    // list unchanged.
    if (es == Tavo::eOk)
        section.pages.push_back(record);
    return es;
}

Tavo::ErrorStatus PvDwgR21FileController::codeDataPage(const unsigned char *data,
                                                       std::uint64_t dataSize, bool compress,
                                                       std::uint64_t encryption,
                                                       std::uint64_t encoding,
                                                       PvDwgR21SectionInfo::PageRecord &record)
{
    if (dataSize == 0 || dataSize > kR21MaxDataPage)
        return Tavo::eInvalidInput;
    const std::uint64_t seed = m_header.crcSeed;
    record.dataSize = dataSize;
    // The checksum is taken from the plain data, before packing and encryption, while the CRC
    // further down covers the stored bytes.
    record.checksum = checksum(data, std::uint32_t(dataSize), seed);

    // The stored bytes, in the work buffer.
    m_workBuffer.clear();
    if (compress) {
        PvBinaryData packed;
        m_pCompressor->compress(data, std::uint32_t(dataSize), packed);
        // The packed form must be strictly smaller. If 1000 bytes packed to 1000, the reader would
        // take the equal sizes for unpacked data and copy them as they are.
        if (!packed.empty() && packed.size() < dataSize)
            m_workBuffer.assign(packed.begin(), packed.end());
    }
    if (m_workBuffer.empty())
        m_workBuffer.assign(data, data + dataSize);
    const std::uint64_t stored = m_workBuffer.size();
    // Encryption follows packing and precedes the CRC, the reverse of loadDataPage. It works in
    // place, so the size fixed above still holds.
    if (encryption == 1 && cipher() != nullptr) {
        const Tavo::ErrorStatus es = encryptData(m_workBuffer.data(), std::uint32_t(stored));
        if (es != Tavo::eOk)
            return es;
    }
    record.storedSize = stored;
    record.crc = PvDwgR21Crc64<CrcR>::calculate(m_workBuffer.data(), std::uint32_t(stored),
                                                ~pvDwgR21LengthSeed(stored + seed));

    const std::uint64_t l = r21RoundUp(stored, 8);
    const std::uint64_t count = (l + 250) / 251;
    // Padded with zeros for the block code. storedSize and the CRC were taken before this, so the
    // reader can leave the padding out.
    m_workBuffer.resize(l, 0);
    if (encoding == 4) {
        m_pageBuffer.assign(count * 255, 0);
        PvDwgR21PagedMemStreamBuf::encode(m_pageBuffer.data(), m_workBuffer.data(),
                                          std::uint32_t(l), m_dataCode, m_random.filler());
    } else {
        // The plain bytes come first, then four check bytes per block: for l = 1000 and four
        // blocks, 1000 + 16 = 1016 bytes, which putPage fills up to 1024.
        m_pageBuffer.assign(m_workBuffer.begin(), m_workBuffer.end());
        m_pageBuffer.resize(l + 4 * count, 0);
        PvDwgR21PagedMemStreamBuf::encodeRS(m_workBuffer.data(), std::uint32_t(l), m_dataCode,
                                            m_pageBuffer.data() + l, m_random.filler());
    }
    record.id = putPage(m_pageBuffer.data(), m_pageBuffer.size());
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgR21FileController::writeSysPage(const unsigned char *data,
                                                       std::uint64_t size, std::uint64_t pageSize,
                                                       std::uint64_t crcSeed, SysPageInfo &info,
                                                       const std::vector<unsigned char> *&page)
{
    // On success page points to m_pageBuffer, so the caller must use it before anything else here
    // fills that buffer.
    page = nullptr;
    if (size == 0 || size > kR21MaxSysPage || pageSize > kR21MaxSysPage)
        return Tavo::eInvalidInput;
    info.uncompressedSize = size;
    // Two CRCs are kept, one of the plain bytes and one of the stored bytes; each seed includes
    // the length it covers.
    info.uncompressedCrc = PvDwgR21Crc64<CrcR>::calculate(data, std::uint32_t(size),
                                                          ~pvDwgR21LengthSeed(size + crcSeed));
    m_workBuffer.clear();
    PvBinaryData packed;
    m_pCompressor->compress(data, std::uint32_t(size), packed);
    if (!packed.empty() && packed.size() < size)
        m_workBuffer.assign(packed.begin(), packed.end());
    else
        m_workBuffer.assign(data, data + size);
    const std::uint64_t stored = m_workBuffer.size();
    info.compressedSize = stored;
    info.compressedCrc = PvDwgR21Crc64<CrcR>::calculate(m_workBuffer.data(), std::uint32_t(stored),
                                                        ~pvDwgR21LengthSeed(stored + crcSeed));
    const std::uint64_t l = r21RoundUp(stored, 8);
    // As many copies as the whole blocks can carry. A page of 0x400 bytes has 4 blocks, room for
    // 956 bytes, so a record padded to 104 goes in 9 times. Zero means that not even one copy
    // fits, and the page is refused.
    const std::uint64_t copies = pageSize / 255 * 239 / l;
    if (copies == 0)
        return Tavo::eInvalidInput;
    info.correctionFactor = copies;
    m_workBuffer.resize(l, 0);
    m_workBuffer.reserve(copies * l);
    for (std::uint64_t i = 1; i < copies; ++i)
        m_workBuffer.insert(m_workBuffer.end(), m_workBuffer.begin(), m_workBuffer.begin() + l);
    m_pageBuffer.assign(pageSize, 0);
    PvDwgR21PagedMemStreamBuf::encode(m_pageBuffer.data(), m_workBuffer.data(),
                                      std::uint32_t(copies * l), m_systemCode, m_random.filler());
    // The page need not be a multiple of 255; for 0x400 bytes the last 4 lie behind the final
    // block and take filler.
    const std::uint64_t tail = pageSize % 255;
    std::memcpy(m_pageBuffer.data() + pageSize - tail, m_random.filler(), tail);
    page = &m_pageBuffer;
    return Tavo::eOk;
}

void PvDwgR21FileController::writeHeaderPage()
{
    PvStreamBuf *raw = m_pRawStream;
    if (raw == nullptr)
        throw PvErrorStatus(Tavo::eFilerError);
    // The page is appended at the present end of the file, so every other page must be written
    // before. With a length of 0x5000, fileSize becomes 0x5400, the new page included, and
    // header2Offset 0x4B80, counted from the end of the first header page.
    const std::uint64_t length = raw->length();
    if (length < kR21PagesBase)
        throw PvErrorStatus(Tavo::eFilerError);
    m_header.fileSize = length + 0x400;
    m_header.header2Offset = length - kR21PagesBase;

    // The generator's index is held in p while values are drawn and given back before
    // check.initialize draws from the same generator. The values depend on the order of the draws,
    // so these steps cannot be rearranged freely.
    std::uint32_t p = m_random.index();
    // From here on m_header holds the spread form of the map seeds and not the plain ten bits;
    // loadHeaderPage gathers them again.
    m_header.sectionsMapCrcSeed = PvDwgR21CheckData::spreadFlags(
            m_random.pair(p), std::uint32_t(m_header.sectionsMapCrcSeed & 0x3FF));
    m_header.pagesMapCrcSeed = PvDwgR21CheckData::spreadFlags(
            m_random.pair(p), std::uint32_t(m_header.pagesMapCrcSeed & 0x3FF));
    m_random.setIndex(p);
    PvDwgR21CheckData check;
    check.initialize(m_random, m_baseSeed);
    p = m_random.index();
    m_header.crcSeedEncoded = PvDwgR21CheckData::spreadFlags(
            m_random.pair(p), std::uint32_t(m_header.crcSeed & 0x3FF));
    m_random.setIndex(p);

    unsigned char record[272];
    m_header.write(record);
    // The CRC is computed over the whole record with its own eight bytes zero and then put into
    // them, as loadHeaderPage clears them before it checks.
    std::memset(record + 264, 0, 8);
    pvDwgPut64(record + 264,
               PvDwgR21Crc64<CrcN>::calculate(record, 272, ~pvDwgR21ReleaseHeaderSeed(272)));

    PvBinaryData packed;
    m_pCompressor->compress(record, 272, packed);
    // A header that does not shrink is stored plain, which the length and mark written below tell
    // the reader.
    const bool compressed = !packed.empty() && packed.size() < 272;
    const unsigned char *stored = compressed ? packed.data() : record;
    const std::uint32_t n = compressed ? std::uint32_t(packed.size()) : 272;
    const std::uint64_t dataCrc =
            PvDwgR21Crc64<CrcN>::calculate(stored, n, ~pvDwgR21ReleaseHeaderSeed(n));
    p = m_random.index();
    const std::uint64_t u = m_random.pair(p);
    m_random.setIndex(p);
    unsigned char twice[16];
    pvDwgPut64(twice, u);
    // The same check pair as loadHeaderPage expects in the release layout: u, then u rotated by
    // its low five bits, with a rotation by 0 handled apart.
    const unsigned shift = unsigned(u & 31);
    pvDwgPut64(twice + 8, shift != 0 ? (u << shift) | (u >> (64 - shift)) : u);
    const std::uint64_t checkValue =
            PvDwgR21Crc64<CrcN>::calculate(twice, 16, 0x4211F0F5FFA5216CULL);

    const unsigned char *filler = m_random.filler();
    unsigned char data[3 * 239];
    // With 200 packed bytes the record takes 232, and three copies fill 696 of the 717 bytes. A
    // plain header takes 304 and fits twice, leaving 109 bytes for filler.
    const std::uint32_t recordLength = std::uint32_t(r21RoundUp(32 + n, 8));
    unsigned char copy[3 * 239];
    // The filler goes in first, so that the bytes rounding adds after the stored header are filler
    // and not leftovers of the stack.
    std::memcpy(copy, filler, recordLength);
    pvDwgPut64(copy, checkValue);
    pvDwgPut64(copy + 8, u);
    pvDwgPut64(copy + 16, dataCrc);
    // Packed, k is the length and e is 0; plain, the pair is -272 and -1, the only negative pair
    // loadHeaderPage accepts for this layout.
    const std::int32_t k = compressed ? std::int32_t(n) : -272;
    const std::int32_t e = compressed ? 0 : -1;
    pvDwgPut32(copy + 24, std::uint32_t(k));
    pvDwgPut32(copy + 28, std::uint32_t(e));
    std::memcpy(copy + 32, stored, n);
    std::uint32_t at = 0;
    for (; at + recordLength <= sizeof data; at += recordLength)
        std::memcpy(data + at, copy, recordLength);
    // The rest, shorter than a record, is filler.
    std::memcpy(data + at, filler, sizeof data - at);

    unsigned char page[0x400];
    // The three coded blocks end at byte 765. The filler behind them must be laid down before
    // check.store, which writes over part of it.
    std::memcpy(page + 765, filler, 0x400 - 765);
    PvDwgR21PagedMemStreamBuf::encode(page, data, sizeof data, m_systemCode, filler);
    check.store(page + 984);
    (void)raw->seek(length, PvIO::eSeekBegin);
    // The same page is stored twice, at the end of the file and at 0x80. The second write replaces
    // bytes that must already exist, which the length test at the top ensures.
    raw->writeBytes(page, sizeof page);
    raw->setBytes(0x80, page, sizeof page);
    (void)raw->seek(length + sizeof page, PvIO::eSeekBegin);
}
