// The 2004 paged container and loader: the checksum and the scrambled block, the container of a
// known drawing, damaged system and data pages, and every 2004 drawing of the corpus whole, cut
// and hostile.
#include "PvDwgR18FileLoader.h"

#include "KtDbAuditDwgFile.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbEntity.h"
#include "KtDbImpDatabase.h"
#include "KtDbSystemInternals.h"
#include "KtDwgFileHandle.h"
#include "KtRxClass.h"
#include "PvDbSpaceContents.h"
#include "PvDwgCorpusFixture.h"
#include "PvDwgExampleDrawing.h"
#include "PvDwgR18Compressor.h"
#include "PvDwgTestSupport.h"
#include "PvException.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Path below the corpus directory. Several tests pin sizes, page ids and offsets of exactly this
// drawing, so it can't be swapped for another 2004 file without changing those numbers.
const char kR18Example[] = "dwg/libredwg/test__test-data__example_2004.dwg";

// A controller over bytes held in memory.
struct R18Container : PvDwgR18FileController
{
    // The base class reads through this member's address, so the bytes must stay in place for as
    // long as the container is used.
    PvFlatMemBuf file;

    explicit R18Container(const std::string &bytes)
    {
        pvDwgFillStream(file, bytes);
        setRawStream(&file);
    }

    // The order is fixed: the header page tells where the page map lies, the page map tells where
    // each page lies, and the section map is itself a page looked up there by its id.
    void load()
    {
        // The header page reports failure by answering false while the two maps throw. Throwing
        // here too gives callers one kind of failure to catch.
        if (!loadHeaderPage())
            throw PvErrorStatus(Tavo::eDwgNeedsRecovery);
        loadPagesMap();
        loadSectionsMap();
    }
};

// A section's bytes, read through its stream from the start.
std::string r18SectionBytes(PvDwgR18FileSection *section)
{
    // The length comes from the section map and not from the pages, so a section with damaged
    // pages still gives a string of full size.
    std::string out(std::size_t(section->length()), '\0');
    section->rewind();
    // Reading is what brings the pages in, so damage counters are only meaningful after this call.
    // An empty section skips the read.
    if (!out.empty())
        section->readBytes(out.data(), std::uint32_t(out.size()));
    return out;
}

// Turns the thrown status into a return value that can be compared. Only PvErrorStatus is caught;
// another exception type escapes and fails the test.
Tavo::ErrorStatus r18LoadStatus(const std::string &bytes)
{
    R18Container container(bytes);
    try {
        container.load();
    } catch (const PvErrorStatus &error) {
        return error.errorType();
    }
    return Tavo::eOk;
}

// Used by the tests that need drawings from the corpus directory. Those that build their bytes in
// memory belong to the plain suite PvDwgR18Container and need no fixture.
class PvDwgR18Loader : public PvDwgCorpusFixture
{};

} // namespace

TEST(PvDwgR18Container, ChecksumIsTheSeededAdlerSum)
{
    const unsigned char one = 1;
    // With no bytes the seed comes back unchanged, and the null pointer is not read.
    EXPECT_EQ(PvDwgR18FileController::checksum(0, nullptr, 0), 0u);
    // From seed 0 the single byte 1 gives a = 0 + 1 = 1 and b = 0 + 1 = 1, hence 0x00010001. The
    // usual Adler-32 start of a = 1 would give 0x00020002 instead.
    EXPECT_EQ(PvDwgR18FileController::checksum(0, &one, 1), 0x00010001u);
    // Chaining equals one pass, across the 5552-byte reduction.
    std::vector<unsigned char> bytes(20000);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i * 7 + 3);
    const std::uint32_t whole = PvDwgR18FileController::checksum(0, bytes);
    // The split at 7000 is no multiple of 5552, so the chained call reduces at other places than
    // the single pass. The first result goes in as the second call's seed.
    const std::uint32_t first = PvDwgR18FileController::checksum(0, bytes.data(), 7000);
    EXPECT_EQ(PvDwgR18FileController::checksum(first, bytes.data() + 7000, 13000), whole);
    // Against the sum byte by byte, with bytes of 0xFF (the largest sums) around the reduction.
    const std::vector<unsigned char> full(5552 * 2 + 9, 0xFF);
    // The lengths cover a few bytes only, one below, at and just past 5552, and the whole vector
    // of 11113 bytes, which is two full runs and 9 bytes over.
    for (const std::size_t n : {std::size_t(3), std::size_t(4), std::size_t(13), std::size_t(5551),
                                std::size_t(5552), std::size_t(5555), full.size()}) {
        // Both halves start close to the modulus 65521, so the sums grow as large as they can. The
        // first 0xFF gives a = 65265 and b = 130265 - 65521 = 64744; the third already wraps a to
        // 254.
        const std::uint32_t seed = (65000u << 16) | 65010u;
        std::uint32_t a = seed & 0xFFFF;
        std::uint32_t b = seed >> 16;
        for (std::size_t i = 0; i < n; ++i) {
            // The reference reduces after each byte, so it can't overflow. The new a must be
            // stored before b, because b adds up the values of a after each step.
            a = (a + full[i]) % 65521;
            b = (b + a) % 65521;
        }
        EXPECT_EQ(PvDwgR18FileController::checksum(seed, full.data(), n), (b << 16) | a) << n;
    }
    // Mixed bytes from unaligned starts, for lengths around the 16-byte steps and the reduction.
    std::vector<unsigned char> mixed(5552 * 3);
    // A fixed start value makes the bytes the same on each run, so a failure can be repeated.
    std::uint32_t x = 12345;
    for (unsigned char &c : mixed) {
        x = x * 1103515245u + 12345u;
        // Takes bits 23 to 30 of the state, since the low bits of a generator modulo a power of
        // two repeat after very few steps.
        c = static_cast<unsigned char>(x >> 23);
    }
    for (const std::size_t start : {std::size_t(0), std::size_t(1), std::size_t(7)}) {
        // 15, 16, 17 and 33 lie around the 16-byte steps; 5536 is one such step short of 5552 and
        // 5553 one byte past it. The longest, 11144, is two reductions, two more steps and 8
        // single bytes. With the largest start it ends at 11151, inside the 16656 bytes.
        for (const std::size_t n :
             {std::size_t(15), std::size_t(16), std::size_t(17), std::size_t(33), std::size_t(5536),
              std::size_t(5553), std::size_t(5552 * 2 + 40)}) {
            // Here a starts at 65520, the largest value a reduced sum can have, so the first byte
            // that isn't zero wraps it.
            const std::uint32_t seed = (40000u << 16) | 65520u;
            std::uint32_t a = seed & 0xFFFF;
            std::uint32_t b = seed >> 16;
            for (std::size_t i = 0; i < n; ++i) {
                a = (a + mixed[start + i]) % 65521;
                b = (b + a) % 65521;
            }
            EXPECT_EQ(PvDwgR18FileController::checksum(seed, mixed.data() + start, n),
                      (b << 16) | a)
                    << start << " " << n;
        }
    }
}

TEST(PvDwgR18Container, ScrambledBlockReadsBackOnlyWithItsId)
{
    PvDwgR18FileHeader written;
    written.m_lastPageId = 30;
    written.m_lastPageEnd = 0x12345;
    written.m_headerCopyOffset = 187782;
    written.m_pageCount = 29;
    written.m_pageMapId = 28;
    written.m_pageMapOffset = 0x2DD00;
    written.m_sectionMapId = 27;
    written.m_pageIdArraySize = 28;
    unsigned char block[0x6C];
    written.write(block);
    // The id is known text at the start of the block; finding it in the clear would mean that
    // write did not scramble.
    EXPECT_NE(std::memcmp(block, PvDwgR18FileHeader::m_fileR18Id, 12), 0);
    unsigned char copy[0x6C];
    // Taken before the block is read, so the damaged case below starts from the bytes as written,
    // whatever read does with its argument.
    std::memcpy(copy, block, sizeof block);

    PvDwgR18FileHeader read;
    ASSERT_TRUE(read.read(block));
    EXPECT_EQ(read.m_lastPageId, 30u);
    EXPECT_EQ(read.m_lastPageEnd, 0x12345u);
    EXPECT_EQ(read.m_headerCopyOffset, 187782u);
    EXPECT_EQ(read.m_pageMapId, 28u);
    EXPECT_EQ(read.m_pageMapOffset, 0x2DD00u);
    EXPECT_EQ(read.m_sectionMapId, 27u);
    EXPECT_EQ(read.m_pageIdArraySize, 28u);
    // The test never sets this field, so the 1 has to come from the header class itself.
    EXPECT_EQ(read.m_reservedD, 1u);

    // Byte 3 is one of the twelve id bytes, so a single flipped bit there is enough for read to
    // answer false.
    copy[3] ^= 0x40;
    PvDwgR18FileHeader refused;
    EXPECT_FALSE(refused.read(copy));
    // A refused block leaves the ids at zero, so no half-read value can be taken for a page
    // number.
    EXPECT_EQ(refused.m_pageMapId, 0u);
    EXPECT_EQ(refused.m_sectionMapId, 0u);
}

TEST(PvDwgR18Container, PageMapSkipsARecordBeyondItsTableAndReadsOn)
{
    // A page map page at 0x100 listing page 1, a page numbered beyond the table, then page 2.
    PvBinaryData records;
    // Three pairs of page id and size, each word stored low byte first: 0x20 becomes 20 00 00 00.
    // That makes 24 bytes before compression.
    for (std::uint32_t word : {1u, 0x20u, 99u, 0x40u, 2u, 0x60u})
        for (int shift = 0; shift < 32; shift += 8)
            records.push_back(static_cast<unsigned char>(word >> shift));
    PvDwgR18Compressor compressor;
    PvBinaryData stored;
    compressor.compress(records, stored);
    SysPageHeader header(kPvDwgR18PageMapType);
    header.m_expandedSize = std::uint32_t(records.size());
    header.m_storedSize = std::uint32_t(stored.size());
    unsigned char head[20];
    header.write(head);
    // The checksum covers the page's own header, so it is made in two steps: over the 20 header
    // bytes written before the checksum was set, then onward over the stored data. The second
    // write puts the result in the header.
    header.m_checksum =
            PvDwgR18FileController::checksum(PvDwgR18FileController::checksum(0, head, 20), stored);
    header.write(head);
    // Fills the place of the file header and the scrambled block, which this test doesn't need
    // because it calls loadPagesMap directly.
    std::string bytes(0x100, '\0');
    bytes.append(reinterpret_cast<const char *>(head), sizeof head);
    bytes.append(stored.begin(), stored.end());
    // The three listed pages add up to 0xC0 bytes and end at 0x1C0; these zeros carry the file
    // beyond that.
    bytes.append(0x200, '\0');

    R18Container container(bytes);
    // The header is only handed out as const. Casting that away lets the test plant the two values
    // that loadHeaderPage would otherwise have read.
    auto &fileHeader = const_cast<PvDwgR18FileHeader &>(container.fileHeader());
    // The table then covers page ids up to 2, which leaves 99 outside it.
    fileHeader.m_pageIdArraySize = 2;
    fileHeader.m_pageMapOffset = 0x100;
    ASSERT_NO_THROW(container.loadPagesMap());
    // The table is indexed by page id, so it has one slot more than the highest id; slot 0 goes
    // with no listed page.
    ASSERT_EQ(container.pagesMap().length(), 3);
    EXPECT_EQ(container.pagesMap()[1].offset, 0x100u);
    EXPECT_EQ(container.pagesMap()[2].id, 2);
    EXPECT_EQ(container.pagesMap()[2].size, 0x60u);
    // Offsets are not stored but added up from the sizes. The skipped record still counts: 0x100 +
    // 0x20 + 0x40 = 0x160. Leaving out its 0x40 would shift page 2 and all that follow.
    EXPECT_EQ(container.pagesMap()[2].offset, 0x160u);
    // The same page asked for as a section map is refused as damage.
    PvBinaryData out;
    EXPECT_THROW(container.loadSysPage(kPvDwgR18SectionMapType, 0x100, out), PvErrorStatus);
}

TEST(PvDwgR18Container, DataPageHeaderIsTakenOnlyWithItsType)
{
    PageHeader written;
    written.m_sectionId = 7;
    written.m_storedSize = 0x1234;
    written.m_extent = 0x1260;
    // Wider than 32 bits, so the check below fails if the upper half of the offset is lost.
    written.m_dataOffset = 0x123456789AULL;
    written.m_headerChecksum = 0xA1B2C3D4;
    written.m_dataChecksum = 0x01020304;
    unsigned char head[32];
    written.write(head);
    PageHeader read;
    ASSERT_TRUE(read.read(head));
    EXPECT_EQ(read.m_sectionId, 7u);
    EXPECT_EQ(read.m_storedSize, 0x1234u);
    EXPECT_EQ(read.m_extent, 0x1260u);
    EXPECT_EQ(read.m_dataOffset, 0x123456789AULL);
    EXPECT_EQ(read.m_headerChecksum, 0xA1B2C3D4u);
    EXPECT_EQ(read.m_dataChecksum, 0x01020304u);
    // The type is in the first word of the header, so this one bit makes it a page of another
    // kind.
    head[0] ^= 1;
    PageHeader refused;
    EXPECT_FALSE(refused.read(head));
    // The fields keep what the constructor gave them; the wrong type word is not copied into the
    // refused header.
    EXPECT_EQ(refused.m_type, kPvDwgR18DataPageType);
    EXPECT_EQ(refused.m_sectionId, 0u);
    EXPECT_EQ(refused.m_storedSize, 0u);
}

TEST_F(PvDwgR18Loader, KnownContainerHoldsItsMapsAndSections)
{
    const std::string bytes = pvDwgFileContents(m_dir + "/" + kR18Example);
    // Guards the numbers below: if the drawing in the corpus is replaced, this fails first and
    // says why.
    ASSERT_EQ(bytes.size(), 187890u);
    R18Container container(bytes);
    ASSERT_NO_THROW(container.load());
    const PvDwgR18FileHeader &header = container.fileHeader();
    EXPECT_EQ(header.m_pageMapId, 28u);
    EXPECT_EQ(header.m_sectionMapId, 27u);
    // 187782 + 0x6C = 187890, so the header copy is the last 108 bytes of the file.
    EXPECT_EQ(header.m_headerCopyOffset, 187782u);
    // The unnamed section is not kept: twelve named ones are.
    EXPECT_EQ(container.sectionMap().numEntries(), 12);
    PvDwgR18FileSection *objects = container.section(PvSectionMap::kObjects);
    ASSERT_NE(objects, nullptr);
    EXPECT_EQ(objects->length(), 364646u);
    // Twelve full pages of 0x7400 bytes hold 356352 of the 364646 bytes, and the thirteenth holds
    // the other 8294.
    EXPECT_EQ(objects->storedPageCount(), 13);
    EXPECT_EQ(objects->pageSize(), 0x7400u);
    const std::string expanded = r18SectionBytes(objects);
    EXPECT_EQ(expanded.size(), 364646u);
    // Asked only after the section was expanded, because a page's checksums are not looked at
    // before a read reaches it.
    EXPECT_EQ(container.damagedPages(), 0);
    // The first data page lies at 0x100 and unmasks to its type.
    const unsigned char *page = reinterpret_cast<const unsigned char *>(bytes.data()) + 0x100;
    // Put together byte by byte, so the result does not depend on the byte order of the machine.
    const std::uint32_t word = std::uint32_t(page[0]) | (std::uint32_t(page[1]) << 8)
                               | (std::uint32_t(page[2]) << 16) | (std::uint32_t(page[3]) << 24);
    // The mask is combined with the page's own file offset, so the same header words look
    // different at another place in the file.
    EXPECT_EQ(word ^ kPvDwgR18PageMask ^ 0x100u, kPvDwgR18DataPageType);
}

TEST_F(PvDwgR18Loader, DamagedSystemPagesFailAndDamagedDataPagesAreZeroed)
{
    const std::string bytes = pvDwgFileContents(m_dir + "/" + kR18Example);
    R18Container good(bytes);
    ASSERT_NO_THROW(good.load());
    // The undamaged container serves as a map here: it tells where in the file each structure
    // lies, so that the damage hits a chosen spot.
    const std::uint64_t pageMapAt = good.fileHeader().m_pageMapOffset;
    // 27 is the section map's page id in this drawing, as the test above pins it.
    const std::uint64_t sectionMapAt = good.pagesMap()[27].offset;

    struct Case
    {
        const char *what;
        std::uint64_t offset;
    };

    // A system page header is 20 bytes long. Offset 0x20 is therefore 12 bytes into the data, 0x18
    // is 4 bytes into it, and 0x10 is the header's last word, the checksum itself.
    const Case cases[] = {{"page map data", pageMapAt + 0x20},
                          {"page map checksum", pageMapAt + 0x10},
                          {"section map data", sectionMapAt + 0x18},
                          {"scrambled block id", 0x80}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::string damaged = bytes;
        // Exclusive-or with a value other than zero changes the byte whatever it was; assigning a
        // fixed value could leave it as it is.
        damaged[c.offset] = static_cast<char>(damaged[c.offset] ^ 0x5A);
        // The scrambled block gives the same answer though its copy at the end of the file is
        // whole: this load does not turn to the copy.
        EXPECT_EQ(r18LoadStatus(damaged), Tavo::eDwgNeedsRecovery);
    }
    // A section map id the page map does not list.
    {
        R18Container container(bytes);
        ASSERT_TRUE(container.loadHeaderPage());
        container.loadPagesMap();
        PvDwgR18FileHeader &header = const_cast<PvDwgR18FileHeader &>(container.fileHeader());
        // Positive as an int but far beyond the page table, so using it as an index without a
        // check would read outside the table.
        header.m_sectionMapId = 0x7FFFFFF0;
        EXPECT_THROW(container.loadSectionsMap(), PvErrorStatus);
    }

    // One byte of the objects' first page: that page reads as zeros and is reported.
    PvDwgR18FileSection *objects = good.section(PvSectionMap::kObjects);
    ASSERT_NE(objects, nullptr);
    const std::uint64_t firstId = objects->page(0)->pageId();
    // The data page header takes 32 bytes, so this is byte 8 of the stored data. The header itself
    // stays readable and only the data checksum can tell.
    const std::uint64_t at = good.pagesMap()[int(firstId)].offset + 40;
    std::string damaged = bytes;
    damaged[at] = static_cast<char>(damaged[at] ^ 0x01);
    R18Container container(damaged);
    ASSERT_NO_THROW(container.load());
    PvDwgR18FileSection *hurt = container.section(PvSectionMap::kObjects);
    ASSERT_NE(hurt, nullptr);
    // Pages are read when a read reaches them.
    EXPECT_EQ(container.damagedPages(), 0);
    // Equal lengths let the two strings be compared position by position below.
    ASSERT_EQ(hurt->length(), objects->length());
    const std::string hurtBytes = r18SectionBytes(hurt);
    const std::string goodBytes = r18SectionBytes(objects);
    // The section and its container both keep a count, and one bad page must raise each by exactly
    // one.
    EXPECT_EQ(hurt->m_damagedPages, 1);
    EXPECT_EQ(container.damagedPages(), 1);
    // The whole first page is given up, not just the bytes behind the damage, and the later pages
    // stay at their offsets. A reader thus meets zeros but never shifted data.
    EXPECT_EQ(hurtBytes.substr(0, 0x7400), std::string(0x7400, '\0'));
    EXPECT_EQ(hurtBytes.substr(0x7400), goodBytes.substr(0x7400));
}

TEST_F(PvDwgR18Loader, ARecoveringReadGoesOnPastASectionThatFails)
{
    const std::string bytes = pvDwgFileContents(m_dir + "/" + kR18Example);
    R18Container good(bytes);
    ASSERT_NO_THROW(good.load());
    PvTempDir dir("r18-recover");
    const std::string path = dir.path() + "/damaged.dwg";
    // Widens char by char, which is right only while the path is plain ASCII.
    const std::wstring wide(path.begin(), path.end());
    // For both sections a plain read fails while a recovering one must still deliver a database.
    for (PvSectionMap::SectionType type : {PvSectionMap::kHandles, PvSectionMap::kHeader}) {
        SCOPED_TRACE(int(type));
        // One byte of the section's first page: the page reads as zeros.
        const std::uint64_t id = good.section(type)->page(0)->pageId();
        // Past the 32-byte page header, so the stored data is hit and not the fields that describe
        // it.
        const std::uint64_t at = good.pagesMap()[int(id)].offset + 40;
        std::string damaged = bytes;
        damaged[at] = static_cast<char>(damaged[at] ^ 0x01);
        {
            // The inner block closes the stream, so the bytes are on disk before the file is
            // opened for reading.
            std::ofstream out(path, std::ios::binary);
            out << damaged;
        }
        KtDbDatabase plain(false, true);
        // Shows that the damage matters: without this check the recovery below could succeed on a
        // file that was never in trouble.
        EXPECT_NE(plain.readDwgFile(wide.c_str(), 32, false, nullptr), Tavo::eOk);
        KtDbDatabase *recovered = nullptr;
        EXPECT_EQ(ktdbAuditDwgFile(recovered, true, wide.c_str(), 0, true, nullptr, 32, false,
                                   nullptr),
                  Tavo::eOk);
        EXPECT_NE(recovered, nullptr);
        // The audit hands the new database to the caller, which has to delete it; each round
        // starts again from null.
        delete recovered;
    }
}

TEST_F(PvDwgR18Loader, EveryDrawingOpens)
{
    // AC1018 is the version string at the start of a 2004 drawing.
    const std::vector<std::string> paths = pvDwgCorpusPaths(m_dir, "dwg", {"AC1018"});
    for (const std::string &path : paths) {
        SCOPED_TRACE(path);
        KtDbDatabase db(false, true);
        const PvDwgLoad load = pvDwgReadAndClose(db, m_dir + "/" + path);
        EXPECT_EQ(load.read, Tavo::eOk);
        // The status of closing is checked on its own, because objects not yet read may still fail
        // there after the read itself went well.
        EXPECT_EQ(load.close, Tavo::eOk);
        EXPECT_LT(load.seconds, 2.0);
        EXPECT_EQ(load.damagedPages, 0);
        // The header variables and their checksum fields end in the last byte of the data.
        EXPECT_LE(load.headerEndBit, load.headerBits);
        // Together with the line above this leaves less than a byte unread. With 1000 bits of
        // data, an end from 993 to 1000 passes, and 992 means that a whole byte was missed.
        EXPECT_GT(load.headerEndBit, load.headerBits - 8);
    }
    // Without the count an empty or shortened list would pass, as the loop would have nothing to
    // check.
    EXPECT_EQ(paths.size(), 22u);
}

TEST_F(PvDwgR18Loader, KnownDrawingHoldsItsEntities)
{
    KtDbDatabase db(false, true);
    ASSERT_EQ(pvDwgReadAndClose(db, m_dir + "/" + kR18Example).read, Tavo::eOk);
    pvDwgExpectExampleDrawing(db);
    // The writing application's version and maintenance bytes of the file header.
    const std::string bytes = pvDwgFileContents(m_dir + "/" + kR18Example);
    // The bytes go through unsigned char, since plain char may be signed and would turn values
    // from 0x80 up negative.
    EXPECT_EQ(db.originalFileSavedByVersion(), static_cast<unsigned char>(bytes[0x11]));
    EXPECT_EQ(db.originalFileSavedByMaintenanceVersion(), static_cast<unsigned char>(bytes[0x12]));
}

TEST_F(PvDwgR18Loader, CutAndHostileDrawingsAnswerAStatus)
{
    // The cut files are derived from the good 2004 drawings of the corpus, while the hostile ones
    // are kept ready in a directory of their own.
    pvDwgExpectCutFilesAnswer(m_dir, pvDwgCorpusPaths(m_dir, "dwg", {"AC1018"}), "r18-", 2.0);
    const std::vector<std::string> hostile = pvDwgCorpusPaths(m_dir, "hostile", {"AC1018"});
    pvDwgExpectFilesAnswer(m_dir, hostile, 2.0);
    // Keeps the test from passing on an empty directory.
    EXPECT_EQ(hostile.size(), 10u);
}

TEST_F(PvDwgR18Loader, HeaderOnlyLoadAnswersADatabaseOrNull)
{
    const std::string bytes = pvDwgFileContents(m_dir + "/" + kR18Example);
    // Half of 187890 is 93945 bytes, which keeps the file header and the scrambled block but not
    // the header copy at 187782.
    for (const std::size_t length : {bytes.size(), bytes.size() / 2}) {
        SCOPED_TRACE(length);
        PvFlatMemBuf file;
        pvDwgFillStream(file, bytes.substr(0, length));
        PvDwgR18FileLoader loader;
        loader.setDwgVersion(25);
        // Opening succeeds for the cut file too. The loss shows only in the next call, and there
        // as a null database, not as an exception.
        ASSERT_EQ(loader.openR(&file), Tavo::eOk);
        KtDbDatabase *db = loader.loadDbHeader(nullptr);
        // Half the file lacks the maps at its end.
        EXPECT_EQ(db != nullptr, length == bytes.size());
        if (db != nullptr) {
            EXPECT_GT(loader.headerEndBit(), 0);
        }
        // The loader gives the database away, so the test frees it; deleting null does nothing.
        delete db;
    }
}
