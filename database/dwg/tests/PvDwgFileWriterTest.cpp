// The R13 to 2000 writer: the file layout it produces (file header, sections, object map pages,
// preview), what it answers when objects cannot be opened or the output fails, and the save
// through the database, which keeps the old file when the save fails.

#include "PvDwgFileWriter.h"

#include "KtDbAnnotationScale.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDictionary.h"
#include "KtDbDictionaryVar.h"
#include "KtDbDictionaryVarImp.h"
#include "KtDbImpObject.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLine.h"
#include "KtDbMLeaderStyle.h"
#include "KtDbStub.h"
#include "KtDbSystemInternals.h"
#include "KtDbTableStyle.h"
#include "KtDbViewport.h"
#include "KtDwgFileHandle.h"
#include "PvDbDwgClasses.h"
#include "PvDbMemoryTestFiler.h"
#include "PvDbSaveLoadTestSupport.h"
#include "PvDbXDataTestSupport.h"
#include "PvDwgFileLoader.h"
#include "PvException.h"
#include "PvStreamWithCrc.h"
#include "PvThumbnailImage.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using WriterBytes = std::vector<unsigned char>;

// Puts together four bytes, low byte first, so 34 12 00 00 gives 0x1234. The top byte is widened
// to unsigned before its shift, since a value of 0x80 or more moved up by 24 would not fit a
// signed int. There is no range check: a caller must know that at + 3 lies inside the bytes.
std::uint32_t writerRL(const WriterBytes &bytes, std::size_t at)
{
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16)
           | (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

// Low byte first, as in the records and headers. The object map stores its page sizes and CRCs
// high byte first, so writerReadMap puts those together itself instead of calling this.
std::uint16_t writerRS(const WriterBytes &bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// The length is tested before the comparison, so a location read from a wrong record answers false
// instead of reading past the end of the file.
bool writerHas(const WriterBytes &bytes, std::size_t at, const unsigned char (&what)[16])
{
    return at + 16 <= bytes.size() && std::equal(what, what + 16, bytes.begin() + at);
}

// One object map page: its entries as (handle, location), summed from zero.
struct WriterMapPage
{
    // Counts its own two bytes and the entries but not the CRC behind them, so an empty page has
    // the size 2.
    std::uint32_t size = 0;
    // Absolute values, already added up from the steps the page stores.
    std::vector<std::pair<std::uint64_t, std::int64_t>> entries;
    // True when the CRC computed over the size field and the entries equals the one stored behind
    // them.
    bool crcMatches = false;
};

// Walks the pages between at and end and undoes the packing that PvDwgFileWriter::packEntry does.
// It stops after the empty page, or early at a size that cannot be right, and then returns what it
// has. A caller therefore checks that the last page has size 2 to know that the map was read to
// its proper end.
std::vector<WriterMapPage> writerReadMap(const WriterBytes &bytes, std::size_t at, std::size_t end)
{
    std::vector<WriterMapPage> pages;
    while (at + 2 <= end) {
        WriterMapPage page;
        // High byte first: 07 F0 is 2032, where writerRS would read 0xF007.
        page.size = static_cast<std::uint32_t>((bytes[at] << 8) | bytes[at + 1]);
        const std::size_t pageEnd = at + page.size;
        // A size below 2 would not even cover its own field, and the two CRC bytes must still fit
        // before the end. Either case ends the walk before a byte outside the map is read.
        if (page.size < 2 || pageEnd + 2 > end)
            break;
        // The CRC starts from 0xC0C1 and covers the size field as well as the entries. It is
        // stored high byte first too.
        const std::uint16_t crc = pvCrc16(0xC0C1, bytes.data() + at, page.size);
        page.crcMatches = crc == ((bytes[pageEnd] << 8) | bytes[pageEnd + 1]);
        std::size_t p = at + 2;
        // Both sums begin at zero again for each page, so a page can be decoded without the one
        // before it. Moving them out of the outer loop would make every page after the first come
        // out wrong.
        std::uint64_t handle = 0;
        std::int64_t location = 0;
        while (p < pageEnd) {
            // The handle step is unsigned: seven bits a byte, lowest group first, with the high
            // bit set while more follow. AC 02 gives 0x2C + (2 << 7) = 44 + 256 = 300.
            std::uint64_t delta = 0;
            int shift = 0;
            unsigned char byte = 0;
            do {
                byte = bytes[p++];
                delta |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
                shift += 7;
            } while (byte & 0x80);
            // The move in the file is signed, because an object with a higher handle may lie
            // before the previous one. Bytes with the high bit set give seven bits each; the last
            // byte gives six, and its 0x40 bit is the sign. E4 00 is 100, and 41 is -1.
            std::int64_t offset = 0;
            shift = 0;
            for (;;) {
                byte = bytes[p++];
                if (byte & 0x80) {
                    offset |= static_cast<std::int64_t>(byte & 0x7F) << shift;
                    shift += 7;
                    continue;
                }
                // The sign is applied once the whole magnitude is together, and so reaches the
                // groups read from earlier bytes too.
                offset |= static_cast<std::int64_t>(byte & 0x3F) << shift;
                if (byte & 0x40)
                    offset = -offset;
                break;
            }
            // Steps become absolute values here: an entry (1, 100) followed by the steps 2 and -1
            // gives (3, 99).
            handle += delta;
            location += offset;
            page.entries.emplace_back(handle, location);
        }
        pages.push_back(page);
        // Steps over the two CRC bytes to the next page's size field.
        at = pageEnd + 2;
        // The empty page is kept in the result before the loop ends, so that callers can test for
        // it.
        if (page.size == 2)
            break;
    }
    return pages;
}

// Fails every write once a number of bytes has been written, as a full disk does.
class WriterFullStream : public PvFlatMemBuf
{
public:
    // room is the position up to which writes succeed, counted from the start of the stream.
    explicit WriterFullStream(std::uint64_t room) : m_room(room) {}

    // The limit is tested before anything is stored, so a refused write leaves no part of itself
    // behind. With a room of 10, six bytes at 0 and four at 6 go through and the next byte throws.
    // The test uses the position, not a running total, so going back to fill in an earlier field
    // still works once the stream is nearly full.
    void writeBytes(const void *buf, std::uint32_t count) override
    {
        if (tell() + count > m_room)
            throw Tavo::eFileSystemErr;
        PvFlatMemBuf::writeBytes(buf, count);
    }

private:
    // The first position that can no longer be written.
    std::uint64_t m_room;
};

// Fixture for tests that look at the bytes of a file and at what the writer recorded about it.
// write() and written() drive the writer straight into a memory stream; other tests go through
// saveAs on the database and a file on disk.
class PvDwgFileWriterTest : public PvDbSaveLoadDrawingTest
{
protected:
    PvDwgFileWriterTest() : PvDbSaveLoadDrawingTest(true) {}

    void SetUp() override
    {
        PvDbSaveLoadDrawingTest::SetUp();
        ktdbRxInitDwgClasses();
    }

    /// The file the writer makes of db in memory, and the writer's answer.
    Tavo::ErrorStatus write(PvStreamBuf &out, int version, PvThumbnailImage *preview = nullptr)
    {
        // A new writer for each file, so offsets() and skippedHandles() speak of the last file
        // only.
        m_writer = std::make_unique<PvDwgFileWriter>();
        m_writer->setDwgVersion(version);
        m_writer->setMaintenanceRelease(KtDbImpDatabase::maintenanceReleaseFor(version));
        // The order is fixed: version and maintenance release first, then the stream, then the
        // database, and only then the writing.
        EXPECT_EQ(m_writer->openW(&out, preview), Tavo::eOk);
        EXPECT_EQ(m_writer->startDbSaving(db.get(), nullptr), Tavo::eOk);
        // The answer is kept and returned, not expected to be eOk, because the tests with a
        // failing output call this too. endDbSaving follows in either case and must itself succeed
        // after a failed write.
        const Tavo::ErrorStatus es = m_writer->writeDatabase();
        EXPECT_EQ(m_writer->endDbSaving(), Tavo::eOk);
        return es;
    }

    // For files that must succeed. The bytes are copied out because the stream holding them ends
    // with this function.
    WriterBytes written(int version, PvThumbnailImage *preview = nullptr)
    {
        PvFlatMemBuf out;
        EXPECT_EQ(write(out, version, preview), Tavo::eOk);
        const unsigned char *data = out.buffer();
        return WriterBytes(data, data + out.length());
    }

    // Adds lines one unit high at x = 0, 1, 2 and so on to model space. The block table is closed
    // as soon as the record is open. A fatal assertion leaves only this helper, not the test that
    // called it.
    void addLines(int count)
    {
        KtDbBlockTable *table = nullptr;
        ASSERT_EQ(db->getBlockTable(table, KtDb::kForRead), Tavo::eOk);
        KtDbBlockTableRecord *model = nullptr;
        ASSERT_EQ(table->getAt(L"*Model_Space", model, KtDb::kForWrite), Tavo::eOk);
        ASSERT_EQ(table->close(), Tavo::eOk);
        for (int i = 0; i < count; ++i)
            append(model, new KtDbLine(KtGePoint3d(i, 0, 0), KtGePoint3d(i, 1, 0)));
        ASSERT_EQ(model->close(), Tavo::eOk);
    }

    // Kept after write() returns so that a test can compare the file with the offsets and skipped
    // handles of the writer that made it.
    std::unique_ptr<PvDwgFileWriter> m_writer;
};

// Reads in binary mode so that no byte is changed on the way. A file that cannot be opened gives
// an empty text. The path is narrowed character by character, which suits paths of plain ASCII.
std::string writerFileText(const std::wstring &path)
{
    std::ifstream in(std::string(path.begin(), path.end()), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

// Checks the two packings by their exact bytes: map entries as steps from a previous entry, and
// the handle records made of a length, a code and the handle's bytes.
TEST(PvDwgFileWriter, PacksMapEntriesAndHandleRecords)
{
    struct Case
    {
        const char *name;
        std::uint64_t handle;
        std::uint64_t location;
        WriterBytes bytes;
    };

    // The cases lie around the points where a value needs one more byte. 63 fits the six value
    // bits of a last byte, but 64 would set its sign bit, so it becomes C0 00. 0x1FFF fills seven
    // and six bits as FF 3F, and 0x2000 needs a third byte: 80 C0 00.
    const Case cases[] = {
            {"small steps", 1, 100, {0x01, 0xE4, 0x00}},
            {"one back", 2, 99, {0x02, 0x41}},
            {"sign bit of a one-byte value", 1, 64, {0x01, 0xC0, 0x00}},
            {"long handle step", 300, 0, {0xAC, 0x02, 0x00}},
            {"one-byte move", 5, 63, {0x05, 0x3F}},
            {"longest two-byte move", 0x7F, 0x1FFF, {0x7F, 0xFF, 0x3F}},
            {"three-byte move", 1, 0x2000, {0x01, 0x80, 0xC0, 0x00}},
            {"two-byte handle step", 0x80, 1, {0x80, 0x01, 0x01}},
    };
    const std::pair<std::uint64_t, std::uint64_t> previous(0, 0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::pair<std::uint64_t, std::uint64_t> from = previous;
        // Needs a previous location above its own: from 100 to 99 is a move of -1, which packs as
        // 0x41, the sign bit and a magnitude of 1.
        if (std::string(c.name) == "one back")
            from = {0, 100};
        unsigned char out[32] = {};
        const unsigned length = PvDwgFileWriter::packEntry(from, {c.handle, c.location}, out);
        EXPECT_EQ(WriterBytes(out, out + length), c.bytes);
    }

    PvFlatMemBuf buf;
    PvDwgStreamFiler filer;
    filer.openW(&buf);
    // The length comes first, so handle 0 has no bytes at all and gives 0, 7. Handle 0x1234 gives
    // 2, 1, 12, 34: two bytes, the code, then the handle high byte first with its leading zeros
    // left out.
    PvDwgFileWriter::writeHandleRecord(&filer, 7, 0);
    PvDwgFileWriter::writeHandleRecord(&filer, 1, 0x1234);
    filer.close();
    const unsigned char *data = buf.buffer();
    EXPECT_EQ(WriterBytes(data, data + buf.length()), (WriterBytes{0, 7, 2, 1, 0x12, 0x34}));
}

// Follows the file the way a reader does: the fixed header gives the locator records, and these
// give the header variables, the classes, the object map, the second header and the template.
// Every location is taken from the file itself, so only the sentinels, the CRCs and the writer's
// offsets serve as fixed points.
TEST_F(PvDwgFileWriterTest, EveryVersionHasTheFileLayoutTheLoaderReads)
{
    const struct
    {
        // The number is given to the writer and expected again inside the record 5 section; the
        // text must be the first six bytes of the file.
        int version;
        const char *text;
    } versions[] = {{20, "AC1013"}, {21, "AC1014"}, {23, "AC1015"}};

    for (const auto &v : versions) {
        SCOPED_TRACE(v.text);
        const WriterBytes bytes = written(v.version);
        // Enough for the fixed part read below without range checks: 0x19 bytes, six records of
        // nine bytes, the CRC of two and the sentinel of sixteen.
        ASSERT_GT(bytes.size(), 0x19u + 54 + 18);
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), v.text);

        // Six locator records, the CRC XORed for six, the end sentinel behind it.
        ASSERT_EQ(writerRL(bytes, 0x15), 6u);
        // The records start right after the four-byte count at 0x15, so the CRC lies at 0x19 + 54
        // = 79.
        const std::size_t crcAt = 0x19 + 6 * 9;
        // This CRC starts from 0 and covers the file from its first byte, unlike the section and
        // object CRCs, which start from 0xC0C1.
        EXPECT_EQ(writerRS(bytes, crcAt), pvCrc16(0, bytes.data(), crcAt) ^ 0x8461);
        EXPECT_TRUE(writerHas(bytes, crcAt + 2, kPvDwgFileHeaderEnd));
        std::map<int, std::pair<std::uint32_t, std::uint32_t>> records;
        // A record is one byte with its number, four with the location and four with the size. The
        // numbers must run from 0 to 5 in the order of the file, because the tests below find
        // records by that place.
        for (int i = 0; i < 6; ++i) {
            const std::size_t at = 0x19 + 9 * i;
            EXPECT_EQ(bytes[at], i);
            records[bytes[at]] = {writerRL(bytes, at + 1), writerRL(bytes, at + 5)};
        }
        for (const auto &record : records) {
            SCOPED_TRACE(record.first);
            // Added in 64 bits: two large 32-bit values could otherwise wrap around to a small sum
            // and pass.
            EXPECT_LE(std::uint64_t(record.second.first) + record.second.second, bytes.size());
        }
        EXPECT_TRUE(writerHas(bytes, records[0].first, kPvDwgHeaderVarsStart));
        EXPECT_TRUE(
                writerHas(bytes, records[0].first + records[0].second - 16, kPvDwgHeaderVarsEnd));
        // The header CRC covers the size field and the data.
        const std::uint32_t headerData = writerRL(bytes, records[0].first + 16);
        // The section size counts everything: start sentinel 16, size field 4, the data, CRC 2 and
        // end sentinel 16. The size field inside it counts the data alone.
        EXPECT_EQ(headerData + 16 + 4 + 2 + 16, records[0].second);
        // The data begins 20 bytes into the section, after the sentinel and the size field, so the
        // CRC lies at 20 + headerData.
        EXPECT_EQ(writerRS(bytes, records[0].first + 20 + headerData),
                  pvCrc16(0xC0C1, bytes.data() + records[0].first + 16, 4 + headerData));
        EXPECT_TRUE(writerHas(bytes, records[1].first, kPvDwgClassesStart));
        EXPECT_TRUE(writerHas(bytes, records[1].first + records[1].second - 16, kPvDwgClassesEnd));
        // Two marker bytes and one more come before the version number, which is why it is read at
        // 3.
        EXPECT_EQ(bytes[records[5].first], 0xFF);
        EXPECT_EQ(bytes[records[5].first + 1], 0x77);
        EXPECT_EQ(writerRS(bytes, records[5].first + 3), v.version);
        // Four bytes in all; the drawing's measurement value is the second of the two shorts.
        EXPECT_EQ(records[4].second, 4u);
        EXPECT_EQ(writerRS(bytes, records[4].first + 2),
                  static_cast<std::uint16_t>(db->measurement()));

        // No preview: no parts and an overall size of 1.
        const std::uint32_t preview = writerRL(bytes, 0x0D);
        EXPECT_TRUE(writerHas(bytes, preview, kPvDwgPreviewStart));
        // The size counts from behind its own field to the end sentinel, and here that is just the
        // byte with the number of parts. The end sentinel therefore follows at 16 + 4 + 1 = 21.
        EXPECT_EQ(writerRL(bytes, preview + 16), 1u);
        EXPECT_EQ(bytes[preview + 20], 0);
        EXPECT_TRUE(writerHas(bytes, preview + 21, kPvDwgPreviewEnd));

        // The object map: every written object once, each record framed before the map, and
        // the map closed by an empty page of 4 bytes.
        const std::uint32_t mapAt = records[2].first;
        const std::vector<WriterMapPage> pages =
                writerReadMap(bytes, mapAt, std::size_t(mapAt) + records[2].second);
        // This drawing is small enough for one filled page; the second is the empty one that
        // closes the map. The code below relies on this when it takes all entries from the first
        // page.
        ASSERT_EQ(pages.size(), 2u);
        EXPECT_TRUE(pages[0].crcMatches);
        EXPECT_EQ(pages.back().size, 2u);
        EXPECT_TRUE(pages.back().crcMatches);
        const unsigned char *end = bytes.data() + mapAt + records[2].second - 4;
        EXPECT_EQ(end[0], 0);
        EXPECT_EQ(end[1], 2);
        // offsets() also has an entry under handle 0, which the map does not list, so it is taken
        // out before the two are compared.
        std::map<std::uint64_t, std::uint64_t> expected = m_writer->offsets();
        expected.erase(0);
        EXPECT_GT(expected.size(), 20u);
        std::map<std::uint64_t, std::uint64_t> found;
        for (const auto &entry : pages[0].entries)
            found[entry.first] = static_cast<std::uint64_t>(entry.second);
        // Compares handles and locations in both directions: an object missing from the map fails
        // as much as one the writer did not note.
        EXPECT_EQ(found, expected);
        for (const auto &entry : found) {
            // An object record is a two-byte size, that many bytes of data and a CRC over both.
            // The offset in the map points at the size.
            const std::uint16_t size = writerRS(bytes, entry.second);
            // A set high bit would mean that the size goes on in further bytes. This check reads
            // sizes below 0x8000 only, so it stops rather than take a part of a longer size for
            // the whole.
            ASSERT_EQ(size & 0x8000, 0);
            // Size field, data and CRC must all end at or before the map, since the objects are
            // written ahead of it.
            EXPECT_LE(entry.second + 2 + size + 2, mapAt);
            EXPECT_EQ(writerRS(bytes, entry.second + 2 + size),
                      pvCrc16(0xC0C1, bytes.data() + entry.second, 2 + size));
        }
        // Every entity of the drawing is among them.
        EXPECT_EQ(found.count(db->blockTableId().handle().value()), 1u);
        EXPECT_TRUE(m_writer->skippedHandles().empty());
        // The second header lies between the free space and the template.
        EXPECT_TRUE(
                writerHas(bytes, records[3].first + records[3].second, kPvDwgSecondHeaderStart));
        EXPECT_TRUE(writerHas(bytes, records[4].first - 16, kPvDwgSecondHeaderEnd));
    }
}

// The save count goes out one higher than the drawing keeps it, once as a whole number and once
// split over two shorts. 32767 is used because the next count no longer fits the first of them.
TEST_F(PvDwgFileWriterTest, AuxHeaderCountsOnFromTheKeptSaveCountAndKeepsItsWord)
{
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(db.get());
    imp->setNumberOfSaves(32767);
    imp->setAuxHeaderValue(0x1234);
    const WriterBytes bytes = written(23);
    // Record 5 starts at 0x19 + 5 * 9, and its location follows the byte with its number.
    const std::uint32_t aux = writerRL(bytes, 0x19 + 5 * 9 + 1);
    // The whole count: 32767 + 1 = 32768. The short at 15 stays at 32767 and the one at 17 takes
    // the remaining 1, so the two add up to the same number.
    EXPECT_EQ(writerRL(bytes, aux + 7), 32768u);
    EXPECT_EQ(writerRS(bytes, aux + 15), 32767u);
    EXPECT_EQ(writerRS(bytes, aux + 17), 1u);
    // The value set on the database goes into the file unchanged.
    EXPECT_EQ(writerRL(bytes, aux + 83), 0x1234u);
    EXPECT_EQ(writerRS(bytes, aux + 89), 32766u);
    EXPECT_EQ(imp->numberOfSaves(), 32767) << "the writer leaves the count alone";
}

// Fills more than one map page and checks that each page stands by itself, that none passes the
// size limit and that no entry is lost between two pages.
TEST_F(PvDwgFileWriterTest, FullMapPagesStartAgainFromZero)
{
    // Enough objects for at least two filled pages, as the page count below requires.
    addLines(1500);
    const WriterBytes bytes = written(23);
    // Locator record 2 is the object map; its location and size follow the byte with its number.
    const std::uint32_t mapAt = writerRL(bytes, 0x19 + 2 * 9 + 1);
    const std::uint32_t mapSize = writerRL(bytes, 0x19 + 2 * 9 + 5);
    const std::vector<WriterMapPage> pages =
            writerReadMap(bytes, mapAt, std::size_t(mapAt) + mapSize);
    ASSERT_GE(pages.size(), 3u);
    std::size_t entries = 0;
    std::uint64_t lastHandle = 0;
    // Leaves out the last page, which is the empty one and has no entries to look at.
    for (std::size_t i = 0; i + 1 < pages.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(pages[i].crcMatches);
        // 2032 bytes of entries at the most, and the two bytes of the size field on top.
        EXPECT_LE(pages[i].size, 2u + 2032);
        // Must hold before front() and back() are used, which need at least one entry.
        ASSERT_FALSE(pages[i].entries.empty());
        // Absolute values again: the first handle of a page follows the last of the one before.
        EXPECT_GT(pages[i].entries.front().first, lastHandle);
        // The first entry of a page, read from zero, must give the location the writer noted. Had
        // the writer gone on from the sums of the page before, only the difference would come out
        // here.
        EXPECT_EQ(m_writer->offsets().at(pages[i].entries.front().first),
                  static_cast<std::uint64_t>(pages[i].entries.front().second));
        lastHandle = pages[i].entries.back().first;
        entries += pages[i].entries.size();
    }
    // A page is closed only when it is nearly full: the first one must come within 16 bytes of the
    // 2032.
    EXPECT_GT(pages[0].size, 2032u - 16);
    // The one more is the entry under handle 0, which offsets() has and the map does not.
    EXPECT_EQ(entries + 1, m_writer->offsets().size());
    EXPECT_EQ(pages.back().size, 2u);
}

// Reads the preview's directory back and follows its addresses to the data of each part.
TEST_F(PvDwgFileWriterTest, APreviewOfFourPartsIsWrittenWithItsAddresses)
{
    PvThumbnailImage image;
    // The parts have the lengths 3, 2, 1 and 4 and no byte in common, so a part stored under
    // another's entry shows up by its size as well as its content.
    image.data[PvThumbnailImage::kHeader] = {1, 2, 3};
    image.data[PvThumbnailImage::kBitmap] = {4, 5};
    image.data[PvThumbnailImage::kWmf] = {6};
    image.data[PvThumbnailImage::kPng] = {7, 8, 9, 10};
    const WriterBytes bytes = written(23, &image);
    const std::uint32_t preview = writerRL(bytes, 0x0D);
    ASSERT_TRUE(writerHas(bytes, preview, kPvDwgPreviewStart));
    ASSERT_EQ(bytes[preview + 20], 4);
    // The codes the file uses for the parts, in the order of the directory. The last one is 6, not
    // 4, so the code cannot be worked out from the place in the list.
    const unsigned char codes[4] = {1, 2, 3, 6};
    const int parts[4] = {PvThumbnailImage::kHeader, PvThumbnailImage::kBitmap,
                          PvThumbnailImage::kWmf, PvThumbnailImage::kPng};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // The directory starts behind the sentinel, the overall size and the number of parts: 16 +
        // 4 + 1 = 21. Each entry has a code byte, an address and a size, nine bytes together.
        const std::size_t entry = preview + 21 + 9 * i;
        EXPECT_EQ(bytes[entry], codes[i]);
        const std::uint32_t address = writerRL(bytes, entry + 1);
        const std::uint32_t size = writerRL(bytes, entry + 5);
        ASSERT_EQ(size, image.data[parts[i]].size());
        // The address counts from the start of the file, not from the start of the preview.
        EXPECT_EQ(WriterBytes(bytes.begin() + address, bytes.begin() + address + size),
                  image.data[parts[i]]);
    }
    // The overall size runs from after its field to the end sentinel.
    const std::uint32_t overall = writerRL(bytes, preview + 16);
    // The byte with the number of parts, four entries of nine bytes and ten bytes of data: 1 + 36
    // + 10 = 47.
    EXPECT_EQ(overall, 1u + 4 * 9 + 3 + 2 + 1 + 4);
    EXPECT_TRUE(writerHas(bytes, preview + 20 + overall, kPvDwgPreviewEnd));
}

// Tells two kinds of handle without an object apart. One whose object still waits to be read makes
// the save answer an error and is listed as skipped; one that never had an object is passed over
// without a word. In both cases the file is written to its end.
TEST_F(PvDwgFileWriterTest, AnObjectThatCannotBeOpenedIsReportedNotHidden)
{
    // A handle whose object waits in an input file the drawing cannot reach, queued as owned
    // before the drawing's own objects; then a handle that never named an object (a file's
    // reference to a handle it does not hold), which leaves nothing out.
    for (const bool inFile : {true, false}) {
        SCOPED_TRACE(inFile);
        KtDbObjectId missing;
        // The second argument makes the database create an id for a handle it does not know yet.
        // In the second round the handle is known already from the first.
        ASSERT_EQ(db->getKtDbObjectId(missing, true, KtDbHandle(0x7000)), Tavo::eOk);
        ASSERT_FALSE(missing.isNull());
        KtDbStub *stub = missing;
        // Only its address is used, as something for the stub to point at. It lives for one round
        // of the loop, so the stub must let go of it before the round ends.
        int waiting = 0;
        if (inFile) {
            stub->setBits(KtDbStub::kStillInFile);
            stub->setPointer(&waiting);
        }
        PvFlatMemBuf out;
        // The steps of write() are spelled out here because the reference has to be queued between
        // startDbSaving and writeDatabase.
        m_writer = std::make_unique<PvDwgFileWriter>();
        m_writer->setDwgVersion(23);
        m_writer->setMaintenanceRelease(20);
        ASSERT_EQ(m_writer->openW(&out, nullptr), Tavo::eOk);
        ASSERT_EQ(m_writer->startDbSaving(db.get(), nullptr), Tavo::eOk);
        m_writer->appendReference(missing, KtDb::kHardOwnershipRef);
        // The error tells the caller that something was left out; it does not stop the writer, as
        // the checks on the offsets and the first bytes show.
        EXPECT_EQ(m_writer->writeDatabase(), inFile ? Tavo::eSomeInputDataLeftUnread : Tavo::eOk);
        EXPECT_EQ(m_writer->endDbSaving(), Tavo::eOk);
        // Sets the stub back right after the save, so that nothing later follows the pointer to
        // the local variable and the second round starts from a plain handle.
        stub->clearBits(KtDbStub::kStillInFile);
        stub->setPointer(nullptr);
        ASSERT_EQ(m_writer->skippedHandles().size(), inFile ? 1u : 0u);
        if (inFile) {
            EXPECT_EQ(m_writer->skippedHandles()[0].value(), 0x7000u);
        }
        // The map must not point to an object that was not written, in either case.
        EXPECT_EQ(m_writer->offsets().count(0x7000), 0u);
        // The rest of the file is complete: the map holds every other object.
        EXPECT_GT(m_writer->offsets().size(), 20u);
        const unsigned char *data = out.buffer();
        EXPECT_EQ(std::string(data, data + 6), "AC1015");
    }
}

// Has two parts: the writer itself must turn a failing stream into an answer, wherever the failure
// comes, and a save through the database must not touch the target until it can succeed.
TEST_F(PvDwgFileWriterTest, AFailingOutputIsAnsweredAndTheOldFileStays)
{
    // Each room cuts the file in another section: header, objects, object map, the end.
    PvFlatMemBuf whole;
    // A full file is written first to learn its length, from which the later cuts are placed. The
    // last one, length - 1, leaves out a single byte and must still be noticed.
    ASSERT_EQ(write(whole, 23), Tavo::eOk);
    const std::uint64_t length = whole.length();
    for (const std::uint64_t room :
         {std::uint64_t(10), std::uint64_t(200), length / 2, length - 40, length - 1}) {
        SCOPED_TRACE(room);
        WriterFullStream out(room);
        // The stream throws its status and the writer has to catch it and return it. write() also
        // expects openW and startDbSaving to succeed, so even with a room of 10 the failure has to
        // appear in writeDatabase.
        EXPECT_EQ(write(out, 23), Tavo::eFileSystemErr);
    }

    // A save that fails leaves the target as it was.
    const std::wstring path = tempPath("kept", ".dwg");
    const std::string narrow(path.begin(), path.end());
    {
        // In a block of its own so that the stream is closed, and the text on disk, before the
        // save starts.
        std::ofstream old(narrow, std::ios::binary);
        old << "the old drawing";
    }
    KtDbBlockTable *table = nullptr;
    // After the failed writes the block table must still open for reading, which shows that none
    // of them left it open for writing.
    ASSERT_EQ(db->getBlockTable(table, KtDb::kForRead), Tavo::eOk);
    ASSERT_EQ(table->close(), Tavo::eOk);
    // A version this writer does not make fails before anything is written.
    EXPECT_NE(db->saveAs(path.c_str(), false, KtDb::kDwgAC1009), Tavo::eOk);
    EXPECT_EQ(writerFileText(path), "the old drawing");
    // The same path with a version the writer does make: now the old text gives way to the
    // drawing.
    EXPECT_EQ(db->saveAs(path.c_str(), false, KtDb::kDwgAC1015), Tavo::eOk);
    const std::string saved = writerFileText(path);
    ASSERT_GT(saved.size(), 0x19u + 6 * 9);
    EXPECT_EQ(saved.substr(0, 6), "AC1015");
    // The low byte of the number of locator records, as in the layout test.
    EXPECT_EQ(saved[0x15], 6);
    std::remove(narrow.c_str());
}

// The whole way round through a file on disk, compared by snapshots: the drawing saved must not
// change, and the drawing read must have the same blocks, entities and layouts.
TEST_F(PvDwgFileWriterTest, EveryVersionWrittenReadsBackTheSameDrawing)
{
    const SaveLoadSnapshot before = saveLoadSnapshot(db.get());
    // Makes sure that there is something to compare; an empty model space would come back equal
    // without proving anything.
    ASSERT_EQ(before.blocks.at("*Model_Space").size(), 7u);

    const struct
    {
        KtDb::KtDbDwgVersion version;
        const char *text;
    } versions[] = {{KtDb::kDwgAC1013, "AC1013"},
                    {KtDb::kDwgAC1014, "AC1014"},
                    {KtDb::kDwgAC1015, "AC1015"}};

    for (const auto &v : versions) {
        SCOPED_TRACE(v.text);
        const std::wstring path = tempPath(v.text, ".dwg");
        const std::string narrow(path.begin(), path.end());
        // Taken again before each save, so each version is held to the seed it started from.
        const KtDbHandle seed = db->handseed();
        ASSERT_EQ(db->saveAs(path.c_str(), false, v.version), Tavo::eOk);
        // The drawing saved is as it was, its handle seed too: what the save made for the older
        // file is gone again.
        EXPECT_EQ(saveLoadSnapshot(db.get()).blocks, before.blocks);
        EXPECT_EQ(db->handseed().value(), seed.value());
        KtDbDictionary *named = nullptr;
        ASSERT_EQ(db->getNamedObjectsDictionary(named, KtDb::kForRead), Tavo::eOk);
        // A save may put such an entry into the dictionary for the file's sake, but it must be
        // gone once the save is over.
        EXPECT_FALSE(named->has(L"DWGPROPS"));
        (void)named->close();

        KtDbDatabase read(false, true);
        ASSERT_EQ(read.readDwgFile(path.c_str(), 32, false, nullptr), Tavo::eOk);
        KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(&read);
        // The input is closed before the file is removed, and the snapshot is taken after both, so
        // it shows what the database holds without the file.
        EXPECT_EQ(imp->closeInput(true), Tavo::eOk);
        std::remove(narrow.c_str());
        // Each block holds its entities in their order, under their handles, with their fields.
        const SaveLoadSnapshot after = saveLoadSnapshot(&read);
        // With the sizes equal and each block of the first snapshot found below, the drawing read
        // has no block too many either.
        EXPECT_EQ(after.blocks.size(), before.blocks.size());
        for (const auto &block : before.blocks) {
            const auto found = after.blocks.find(block.first);
            ASSERT_NE(found, after.blocks.end()) << block.first;
            EXPECT_EQ(found->second, block.second) << block.first;
        }
        EXPECT_EQ(after.layouts, before.layouts);
    }
}

// A record's head (its handle, the end of its extended data and an entity's flag of no
// graphics) goes into the data in one store, or through the filer where the object has
// extended data: lines of both kinds read back with their extended data as it was.
TEST_F(PvDwgFileWriterTest, RecordsWithAndWithoutExtendedDataReadBack)
{
    // The application name has to be registered in the drawing before a line can carry extended
    // data under it.
    pvXdRegisterApps(db.get(), {L"APP"});
    KtDbBlockTable *table = nullptr;
    ASSERT_EQ(db->getBlockTable(table, KtDb::kForRead), Tavo::eOk);
    KtDbBlockTableRecord *model = nullptr;
    ASSERT_EQ(table->getAt(L"*Model_Space", model, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(table->close(), Tavo::eOk);
    std::vector<KtDbHandle> handles;
    for (short i = 0; i < 4; ++i) {
        auto *line = new KtDbLine(KtGePoint3d(i, 0, 0), KtGePoint3d(i, 1, 0));
        KtDbObjectId id;
        ASSERT_EQ(model->appendKtDbEntity(id, line), Tavo::eOk);
        if (i % 2 == 1) {
            // The list stays the caller's after setXData and is released right below. Its number
            // is the line's index, so data that lands on another line is noticed.
            resbuf *list = ktutBuildList(1001, L"APP", 1070, i, RB_NONE);
            ASSERT_EQ(line->setXData(list), Tavo::eOk);
            (void)ktutRelRb(list);
        }
        // Handles, not ids, are kept: an id belongs to its own database, while the handle is what
        // the file carries over to the next one.
        handles.push_back(id.handle());
        ASSERT_EQ(line->close(), Tavo::eOk);
    }
    ASSERT_EQ(model->close(), Tavo::eOk);

    for (const KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1015, KtDb::kDwgAC1027}) {
        SCOPED_TRACE(static_cast<int>(version));
        const std::wstring path = tempPath("xdata", ".dwg");
        const std::string narrow(path.begin(), path.end());
        ASSERT_EQ(db->saveAs(path.c_str(), false, version), Tavo::eOk);
        KtDbDatabase read(false, true);
        ASSERT_EQ(read.readDwgFile(path.c_str(), 32, false, nullptr), Tavo::eOk);
        for (short i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            KtDbObjectId id;
            ASSERT_EQ(read.getKtDbObjectId(id, false, handles[std::size_t(i)]), Tavo::eOk);
            KtDbObject *object = nullptr;
            ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
            EXPECT_NE(KtDbLine::cast(object), nullptr);
            resbuf *data = object->xData(L"APP");
            if (i % 2 == 1) {
                ASSERT_NE(data, nullptr);
                // The first item of the list is the application name, and the number stands in the
                // second.
                ASSERT_NE(data->rbnext, nullptr);
                EXPECT_EQ(data->rbnext->resval.rint, i);
            } else {
                EXPECT_EQ(data, nullptr);
            }
            (void)ktutRelRb(data);
            EXPECT_EQ(object->close(), Tavo::eOk);
        }
        // Closed only after the lines have been opened, and before the file is removed: until then
        // the database may still need to read from it.
        EXPECT_EQ(KtDbSystemInternals::getImpDatabase(&read)->closeInput(true), Tavo::eOk);
        std::remove(narrow.c_str());
    }
}

// The entries of the named-objects dictionary and of the dictionaries in it, with the values of
// dictionary variables: what a save leaves as it found it.
std::string writerDictionaries(KtDbDatabase *db)
{
    // Builds one line for each entry of the named-objects dictionary and, indented below it, one
    // for each entry of a dictionary in it. The handles are part of the text, so an object that
    // was erased and made anew shows up even if its name and value are the same.
    std::string text;
    KtDbDictionary *named = nullptr;
    if (db->getNamedObjectsDictionary(named, KtDb::kForRead) != Tavo::eOk)
        return text;
    for (const auto &entry : saveLoadEntries(named)) {
        text += entry.first + " " + saveLoadHandle(entry.second) + "\n";
        KtDbObject *object = nullptr;
        // The entry's own line is already in the text at this point, so an object that does not
        // open still counts in the comparison.
        if (ktdbOpenKtDbObject(object, entry.second, KtDb::kForRead) != Tavo::eOk)
            continue;
        for (const auto &inner : saveLoadEntries(KtDbDictionary::cast(object))) {
            text += "  " + inner.first + " " + saveLoadHandle(inner.second);
            KtDbObject *value = nullptr;
            if (ktdbOpenKtDbObject(value, inner.second, KtDb::kForRead) == Tavo::eOk) {
                // Other kinds of object are listed by name and handle only.
                if (const KtDbDictionaryVar *var = KtDbDictionaryVar::cast(value))
                    text += " = " + saveLoadNarrow(var->value().kwszPtr());
                (void)value->close();
            }
            text += "\n";
        }
        (void)object->close();
    }
    (void)named->close();
    return text;
}

// Header variables an older file has no field for go out beside the header and come back on
// reading, which takes their carriers out again. The drawing saved keeps its dictionaries as
// they were: a variable under its long name, one whose value the header does not hold, and no
// carrier left behind.
TEST_F(PvDwgFileWriterTest, HeaderVariablesWithoutAFieldComeBackAndTheDrawingStaysAsItWas)
{
    ASSERT_EQ(db->setHyperlinkBase(L"http://plans/"), Tavo::eOk);
    ASSERT_EQ(db->setPsolWidth(0.5), Tavo::eOk);
    // Set to false here, while the dictionary entry made below says 1. The two differ on purpose:
    // the saved drawing must keep the 1, and the drawing read must take the false of the header.
    ASSERT_EQ(db->setMsltscale(false), Tavo::eOk);
    KtDbDictionary *variables = nullptr;
    ASSERT_EQ(
            KtDbDictionaryVarImp::getVariableDictionary(db.get(), variables, KtDb::kForWrite, true),
            Tavo::eOk);
    for (const auto &v :
         {std::make_pair(L"OBSCUREDCOLOR", L"5"), std::make_pair(L"MSLTSCALE", L"1")}) {
        KtDbDictionaryVar *var = nullptr;
        // The last argument asks for the variable to be made when the dictionary has none.
        ASSERT_EQ(KtDbDictionaryVarImp::getDictVarFromDict(variables, v.first, var, KtDb::kForWrite,
                                                           true),
                  Tavo::eOk);
        var->setValue(KtString(v.second));
        (void)var->close();
    }
    (void)variables->close();
    // Taken after all settings, so that any later difference comes from a save.
    const std::string before = writerDictionaries(db.get());

    const struct
    {
        KtDb::KtDbDwgVersion version;
        const char *text;
        bool keepsWidth; // the later files have no place for it
    } versions[] = {{KtDb::kDwgAC1014, "AC1014", true},
                    {KtDb::kDwgAC1015, "AC1015", true},
                    {KtDb::kDwgAC1018, "AC1018", false},
                    {KtDb::kDwgAC1027, "AC1027", false}};

    for (const auto &v : versions) {
        SCOPED_TRACE(v.text);
        const std::wstring path = tempPath(v.text, ".dwg");
        const std::string narrow(path.begin(), path.end());
        const KtDbHandle seed = db->handseed();
        ASSERT_EQ(db->saveAs(path.c_str(), false, v.version), Tavo::eOk);
        // Checked after every version, because what one save left behind would also go into the
        // next file.
        EXPECT_EQ(writerDictionaries(db.get()), before);
        EXPECT_EQ(db->handseed().value(), seed.value());

        KtDbDatabase read(false, true);
        ASSERT_EQ(read.readDwgFile(path.c_str(), 32, false, nullptr), Tavo::eOk);
        EXPECT_EQ(KtDbSystemInternals::getImpDatabase(&read)->closeInput(true), Tavo::eOk);
        std::remove(narrow.c_str());
        wchar_t *link = nullptr;
        ASSERT_EQ(read.getHyperlinkBase(link), Tavo::eOk);
        EXPECT_STREQ(link, L"http://plans/");
        // The text was handed over by getHyperlinkBase and belongs to the caller, who releases it
        // with free.
        std::free(link);
        EXPECT_FALSE(read.msltscale());
        if (v.keepsWidth) {
            EXPECT_DOUBLE_EQ(read.psolWidth(), 0.5);
        }
        KtDbDictionary *named = nullptr;
        ASSERT_EQ(read.getNamedObjectsDictionary(named, KtDb::kForRead), Tavo::eOk);
        // The record that carried the values through the file has done its work once they are back
        // in the header, and must not stay in the drawing.
        EXPECT_FALSE(named->has(L"ACDBHEADERROUNDTRIPXREC"));
        (void)named->close();
    }
}

namespace {

// The text of the variable name in the variable dictionary of db; "-" when there is none.
std::string writerVariable(KtDbDatabase *db, const wchar_t *name)
{
    KtDbDictionary *dict = nullptr;
    // Called with false so that a missing dictionary is reported as such and not created: asking
    // for a value must not change the drawing.
    if (KtDbDictionaryVarImp::getVariableDictionary(db, dict, KtDb::kForRead, false) != Tavo::eOk
        || !dict)
        return "-";
    std::string text = "-";
    KtDbDictionaryVar *var = nullptr;
    if (KtDbDictionaryVarImp::getDictVarFromDict(dict, name, var, KtDb::kForRead, false)
                == Tavo::eOk
        && var) {
        text = saveLoadNarrow(var->value().kwszPtr());
        (void)var->close();
    }
    (void)dict->close();
    return text;
}

// The current annotation scale by the header's way, next to writerVariable, which reads the
// dictionary. The scale object returned is the caller's to delete, and the name is copied out
// first.
std::string writerCannoscale(KtDbDatabase &db)
{
    KtDbAnnotationScale *scale = db.cannoscale();
    KtString name;
    if (!scale || scale->getName(name) != Tavo::eOk)
        name = L"-";
    delete scale;
    return saveLoadNarrow(name.kwszPtr());
}

} // namespace

// A drawing read from a 2000 file keeps its polysolid size and its current annotation scale
// through saves of every version and kind: 2000 and 2004 files keep the size in the variable
// dictionary, later ones in their header; files of every version keep the scale in the
// dictionary, which a DXF reader hands to the header.
TEST_F(PvDwgFileWriterTest, VariablesOfA2000DrawingGoToEveryVersionAndKind)
{
    // 0.5 and 8.0 can be held exactly in binary and in six decimals, so they come back equal both
    // from a number field and from a text.
    ASSERT_EQ(db->setPsolWidth(0.5), Tavo::eOk);
    ASSERT_EQ(db->setPsolHeight(8.0), Tavo::eOk);
    ktdbInitializeAnnotationScales(db.get()); // the standard scales, "1:50" among them
    KtDbAnnotationScale given;
    given.setName(L"1:50");
    ASSERT_EQ(db->setCannoscale(&given), Tavo::eOk);
    const std::wstring first = tempPath("from2000", ".dwg");
    ASSERT_EQ(db->saveAs(first.c_str(), false, KtDb::kDwgAC1015), Tavo::eOk);
    // The saves under test start from this drawing and not from db, because a drawing that came
    // out of a 2000 file has been through the step that takes the variables back.
    KtDbDatabase loaded(false, true);
    ASSERT_EQ(loaded.readDwgFile(first.c_str(), 32, false, nullptr), Tavo::eOk);
    // After this the drawing no longer depends on the first file, which is removed before any of
    // the later saves.
    ASSERT_EQ(KtDbSystemInternals::getImpDatabase(&loaded)->closeInput(true), Tavo::eOk);
    std::remove(std::string(first.begin(), first.end()).c_str());
    // Checks the starting point, so that a failure in the loop points at a later save and not at
    // this first one.
    ASSERT_DOUBLE_EQ(loaded.psolWidth(), 0.5);
    ASSERT_DOUBLE_EQ(loaded.psolHeight(), 8.0);
    ASSERT_EQ(writerCannoscale(loaded), "1:50");

    const struct
    {
        KtDb::KtDbDwgVersion version;
        const char *text;
    } versions[] = {{KtDb::kDwgAC1015, "AC1015"},
                    {KtDb::kDwgAC1018, "AC1018"},
                    {KtDb::kDwgAC1021, "AC1021"},
                    {KtDb::kDwgAC1027, "AC1027"}};

    for (const auto &v : versions) {
        for (const bool dxf : {false, true}) {
            SCOPED_TRACE(std::string(v.text) + (dxf ? " DXF" : " DWG"));
            const std::wstring path = tempPath(v.text, dxf ? ".dxf" : ".dwg");
            KtDbDatabase read(false, true);
            if (dxf) {
                ASSERT_EQ(loaded.dxfOut(path.c_str(), 16, v.version), Tavo::eOk);
                ASSERT_EQ(read.dxfIn(path.c_str(), nullptr), Tavo::eOk);
            } else {
                ASSERT_EQ(loaded.saveAs(path.c_str(), false, v.version), Tavo::eOk);
                ASSERT_EQ(read.readDwgFile(path.c_str(), 32, false, nullptr), Tavo::eOk);
                EXPECT_EQ(KtDbSystemInternals::getImpDatabase(&read)->closeInput(true), Tavo::eOk);
            }
            std::remove(std::string(path.begin(), path.end()).c_str());
            // Up to AC1018 the size is looked for as text in the variable dictionary, with six
            // decimals: 0.5 is "0.500000". Later versions are checked through the header.
            if (v.version <= KtDb::kDwgAC1018) {
                EXPECT_EQ(writerVariable(&read, L"PSOLWIDTH"), "0.500000");
                EXPECT_EQ(writerVariable(&read, L"PSOLHEIGHT"), "8.000000");
            } else {
                EXPECT_DOUBLE_EQ(read.psolWidth(), 0.5);
                EXPECT_DOUBLE_EQ(read.psolHeight(), 8.0);
            }
            // The scale is expected in both places at every version, in the dictionary and through
            // the header.
            EXPECT_EQ(writerVariable(&read, L"CANNOSCALE"), "1:50");
            EXPECT_EQ(writerCannoscale(read), "1:50");
        }
    }
}

// The standard table and multileader styles of a drawing file their own record at every
// version, not only the object base a reader would take the next fields of: what a style keeps
// comes back, and the reader takes exactly the bytes the writer gave.
TEST_F(PvDwgFileWriterTest, TableAndMultileaderStylesFileTheirOwnRecordAtEveryVersion)
{
    // Both styles are opened for writing once and stay open through the loop, so every version
    // files the same values. object is used again for the second one, and table and leader keep
    // the two pointers apart.
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, db->tablestyle(), KtDb::kForWrite), Tavo::eOk);
    auto *table = KtDbTableStyle::cast(object);
    ASSERT_NE(table, nullptr);
    // Margins other than the usual ones go to the table's own cell style in the later files.
    ASSERT_EQ(table->setHorzCellMargin(1.5), Tavo::eOk);
    ASSERT_EQ(table->setTextHeight(6.0, KtDbTableStyle::kTitleRow), Tavo::eOk);
    ASSERT_EQ(ktdbOpenKtDbObject(object, db->mleaderstyle(), KtDb::kForWrite), Tavo::eOk);
    auto *leader = KtDbMLeaderStyle::cast(object);
    ASSERT_NE(leader, nullptr);
    ASSERT_EQ(leader->setBreakSize(0.125), Tavo::eOk);
    ASSERT_EQ(leader->setTextAttachmentType(KtDbMLeaderStyle::kAttachCenterWithLine,
                                            KtDbMLeaderStyle::kDirectionTop),
              Tavo::eOk);
    const KtDbObjectId textStyle = table->textStyle(KtDbTableStyle::kDataRow);
    ASSERT_FALSE(textStyle.isNull());

    for (const KtDb::KtDbDwgVersion version :
         {KtDb::kDwgAC1014, KtDb::kDwgAC1015, KtDb::kDwgAC1018, KtDb::kDwgAC1021, KtDb::kDwgAC1024,
          KtDb::kDwgAC1027}) {
        SCOPED_TRACE(static_cast<int>(version));
        // A measure for the two styles: it holds just what KtDbImpObject files. A style that filed
        // no more than this would have the same length.
        PvDbMemoryTestFiler base;
        base.m_version = version;
        // The object base alone: the style's implementation files its own record after it.
        ASSERT_EQ(KtDbSystemInternals::getImpObject(table)->KtDbImpObject::dwgOutFields(&base),
                  Tavo::eOk);

        PvDbMemoryTestFiler tableFiler;
        tableFiler.m_version = version;
        ASSERT_EQ(table->dwgOutFields(&tableFiler), Tavo::eOk);
        // The margin of 100 bytes is far below a full style record but enough to tell it from the
        // object base.
        EXPECT_GT(tableFiler.buffer().length(), base.buffer().length() + 100);
        tableFiler.rewindForRead();
        KtDbTableStyle tableCopy;
        ASSERT_EQ(tableCopy.dwgInFields(&tableFiler), Tavo::eOk);
        // The reader must stop exactly at the end: one field too few or too many would push the
        // next object's data out of place without an error of its own.
        EXPECT_EQ(tableFiler.buffer().position(), tableFiler.buffer().length());
        EXPECT_STREQ(tableCopy.description(), L"Standard");
        EXPECT_DOUBLE_EQ(tableCopy.horzCellMargin(), 1.5);
        EXPECT_DOUBLE_EQ(tableCopy.vertCellMargin(), table->vertCellMargin());
        EXPECT_DOUBLE_EQ(tableCopy.textHeight(KtDbTableStyle::kTitleRow), 6.0);
        EXPECT_DOUBLE_EQ(tableCopy.textHeight(KtDbTableStyle::kDataRow),
                         table->textHeight(KtDbTableStyle::kDataRow));
        for (const int row :
             {KtDbTableStyle::kDataRow, KtDbTableStyle::kTitleRow, KtDbTableStyle::kHeaderRow})
            EXPECT_EQ(tableCopy.textStyle(row), textStyle);

        PvDbMemoryTestFiler leaderFiler;
        leaderFiler.m_version = version;
        ASSERT_EQ(leader->dwgOutFields(&leaderFiler), Tavo::eOk);
        EXPECT_GT(leaderFiler.buffer().length(), base.buffer().length() + 100);
        leaderFiler.rewindForRead();
        KtDbMLeaderStyle leaderCopy;
        // The mark has to be on the copy before dwgInFields runs, since the reader looks at it to
        // decide which fields to take. For later versions no mark is needed.
        if (version <= KtDb::kDwgAC1021) {
            // Before 2010 a reader takes the text angle and alignment fields of a marked
            // record only, as the files of this system are.
            resbuf *mark = ktutBuildList(1001, L"ACAD_MLEADERVER", 1070, 2, 0);
            ASSERT_EQ(leaderCopy.setXData(mark), Tavo::eOk);
            (void)ktutRelRb(mark);
        }
        ASSERT_EQ(leaderCopy.dwgInFields(&leaderFiler), Tavo::eOk);
        // The same test of the exact length as for the table style.
        EXPECT_EQ(leaderFiler.buffer().position(), leaderFiler.buffer().length());
        EXPECT_STREQ(leaderCopy.description(), L"Standard");
        EXPECT_EQ(leaderCopy.textStyleId(), leader->textStyleId());
        EXPECT_EQ(leaderCopy.leaderLineTypeId(), leader->leaderLineTypeId());
        EXPECT_DOUBLE_EQ(leaderCopy.breakSize(), 0.125);
        EXPECT_EQ(leaderCopy.textAttachmentType(KtDbMLeaderStyle::kDirectionLeft),
                  leader->textAttachmentType(KtDbMLeaderStyle::kDirectionLeft));
        EXPECT_EQ(leaderCopy.textAttachmentType(KtDbMLeaderStyle::kDirectionRight),
                  leader->textAttachmentType(KtDbMLeaderStyle::kDirectionRight));
        // Top and bottom attachments have their fields from 2010 on.
        EXPECT_EQ(leaderCopy.textAttachmentType(KtDbMLeaderStyle::kDirectionTop),
                  version >= KtDb::kDwgAC1024 ? 10 : 9);
    }
    (void)leader->close();
    (void)table->close();
}

// Two viewports of a layout saved as R14: the view, the twist, the frozen layers and the UCS go
// out beside the viewport record and come back with it.
TEST_F(PvDwgFileWriterTest, ViewportsOfALayoutKeepTheirViewThroughR14)
{
    // Filled by the layer table below and used twice: to freeze the layers, and to find them by
    // handle in the drawing read back.
    KtDbObjectId layers[2];
    {
        KtDbLayerTable *table = nullptr;
        ASSERT_EQ(db->getLayerTable(table, KtDb::kForWrite), Tavo::eOk);
        const wchar_t *const names[] = {L"Walls", L"Doors"};
        for (int i = 0; i < 2; ++i) {
            auto *record = new KtDbLayerTableRecord;
            ASSERT_EQ(record->setName(names[i]), Tavo::eOk);
            ASSERT_EQ(table->add(layers[i], record), Tavo::eOk);
            ASSERT_EQ(record->close(), Tavo::eOk);
        }
        ASSERT_EQ(table->close(), Tavo::eOk);
    }

    // What is set on one viewport and expected again after the file has been read.
    struct View
    {
        KtGePoint3d target;
        double twist;
        int frozen; // how many of the two layers, from the first
        KtGePoint3d origin;
        KtGeVector3d xAxis;
        KtGeVector3d yAxis;
    };

    // The two views differ in each value, so that data handed to the wrong viewport is noticed.
    // With frozen = 1 only Walls is frozen, with 2 both layers are. The first UCS is turned by a
    // quarter about z, and the second stands upright, with its y axis along z.
    const View views[2] = {{KtGePoint3d(10, 20, 30), 0.5, 1, KtGePoint3d(1, 2, 3),
                            KtGeVector3d(0, 1, 0), KtGeVector3d(-1, 0, 0)},
                           {KtGePoint3d(-4, 0, 2), 1.25, 2, KtGePoint3d(0, 0, 5),
                            KtGeVector3d(1, 0, 0), KtGeVector3d(0, 0, 1)}};
    // The handles as text, used to find the viewports again and to name them in the trace.
    std::string handles[2];
    {
        KtDbBlockTable *table = nullptr;
        ASSERT_EQ(db->getBlockTable(table, KtDb::kForRead), Tavo::eOk);
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, table->paperSpaceId(), KtDb::kForWrite), Tavo::eOk);
        ASSERT_EQ(table->close(), Tavo::eOk);
        for (int i = 0; i < 2; ++i) {
            auto *viewport = new KtDbViewport;
            KtDbObjectId id;
            ASSERT_EQ(KtDbBlockTableRecord::cast(object)->appendKtDbEntity(id, viewport),
                      Tavo::eOk);
            (void)viewport->setCenterPoint(KtGePoint3d(5 + 10 * i, 4, 0));
            (void)viewport->setWidth(8);
            (void)viewport->setHeight(6);
            EXPECT_EQ(viewport->setViewTarget(views[i].target), Tavo::eOk);
            EXPECT_EQ(viewport->setTwistAngle(views[i].twist), Tavo::eOk);
            EXPECT_EQ(viewport->setUcs(views[i].origin, views[i].xAxis, views[i].yAxis), Tavo::eOk);
            // Takes the first layers of the list, which lets the check at the end be written as l
            // < frozen.
            KtArray<KtDbObjectId> frozen;
            for (int l = 0; l < views[i].frozen; ++l)
                frozen.append(layers[l]);
            EXPECT_EQ(viewport->freezeLayersInViewport(frozen), Tavo::eOk);
            wchar_t text[32] = {};
            id.handle().getIntoAsciiBuffer(text);
            handles[i] = std::string(text, text + std::wcslen(text));
            ASSERT_EQ(viewport->close(), Tavo::eOk);
        }
        ASSERT_EQ(object->close(), Tavo::eOk);
    }

    const std::wstring path = tempPath("viewports", ".dwg");
    const std::string narrow(path.begin(), path.end());
    ASSERT_EQ(db->saveAs(path.c_str(), false, KtDb::kDwgAC1014), Tavo::eOk);
    KtDbDatabase read(false, true);
    ASSERT_EQ(read.readDwgFile(path.c_str(), 32, false, nullptr), Tavo::eOk);
    EXPECT_EQ(KtDbSystemInternals::getImpDatabase(&read)->closeInput(true), Tavo::eOk);
    std::remove(narrow.c_str());

    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(handles[i]);
        const std::wstring wide(handles[i].begin(), handles[i].end());
        KtDbObjectId id;
        // The handle is rebuilt from its text, since the id from the saved drawing means nothing
        // in this database.
        ASSERT_EQ(read.getKtDbObjectId(id, false, KtDbHandle(wide.c_str())), Tavo::eOk);
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
        KtDbViewport *viewport = KtDbViewport::cast(object);
        ASSERT_NE(viewport, nullptr);
        EXPECT_EQ(viewport->viewTarget(), views[i].target);
        // Compared without a tolerance: 0.5 and 1.25 are exact in binary and must come back
        // unchanged.
        EXPECT_EQ(viewport->twistAngle(), views[i].twist);
        KtGePoint3d origin;
        KtGeVector3d xAxis;
        KtGeVector3d yAxis;
        (void)viewport->getUcs(origin, xAxis, yAxis);
        EXPECT_EQ(origin, views[i].origin);
        EXPECT_EQ(xAxis, views[i].xAxis);
        EXPECT_EQ(yAxis, views[i].yAxis);
        // Both layers are asked for in each viewport, so a layer frozen by mistake fails as well
        // as one that was forgotten.
        for (int l = 0; l < 2; ++l) {
            KtDbObjectId layer;
            ASSERT_EQ(read.getKtDbObjectId(layer, false, layers[l].handle()), Tavo::eOk);
            EXPECT_EQ(viewport->isLayerFrozenInViewport(layer), l < views[i].frozen) << l;
        }
        (void)object->close();
    }
}

// What a layer keeps for an older file goes to every save of it, not only the first: the
// extension dictionary the first save left erased was not taken back by the next one, whose file
// then lost the layer's lineweight and plot flag. The drawing is as before after each save, and
// the dictionary keeps its handle from one save to the next.
TEST_F(PvDwgFileWriterTest, EverySaveToR14KeepsTheLayersRoundTripData)
{
    KtDbLayerTable *layers = nullptr;
    ASSERT_EQ(db->getLayerTable(layers, KtDb::kForWrite), Tavo::eOk);
    auto *layer = new KtDbLayerTableRecord;
    ASSERT_EQ(layer->setName(L"PIPES"), Tavo::eOk);
    // The lineweight and the plot flag are the two values that travel in the layer's round-trip
    // data.
    layer->setLineWeight(KtDb::kLnWt050);
    ASSERT_EQ(layer->setIsPlottable(false), Tavo::eOk);
    KtDbObjectId layerId;
    ASSERT_EQ(layers->add(layerId, layer), Tavo::eOk);
    ASSERT_EQ(layer->close(), Tavo::eOk);
    ASSERT_EQ(layers->close(), Tavo::eOk);

    std::vector<std::uint64_t> dictionaries;
    // Three saves of the same drawing: the first makes the dictionary, and the other two have to
    // find it and use it again.
    for (int save = 0; save < 3; ++save) {
        SCOPED_TRACE(save);
        const std::wstring path = tempPath("R14layer", ".dwg");
        ASSERT_EQ(db->saveAs(path.c_str(), false, KtDb::kDwgAC1014), Tavo::eOk);
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, layerId, KtDb::kForRead), Tavo::eOk);
        EXPECT_TRUE(object->extensionDictionary().isNull()) << "as before the save";
        // The implementation object still knows the dictionary that extensionDictionary() no
        // longer shows, and its handle is noted here for the comparison after the loop.
        dictionaries.push_back(
                KtDbSystemInternals::getImpObject(object)->getXDictionaryId().handle().value());
        ASSERT_EQ(object->close(), Tavo::eOk);

        KtDbDatabase read(false, true);
        ASSERT_EQ(read.readDwgFile(path.c_str(), 32, false, nullptr), Tavo::eOk);
        KtDbLayerTable *table = nullptr;
        ASSERT_EQ(read.getLayerTable(table, KtDb::kForRead), Tavo::eOk);
        KtDbLayerTableRecord *back = nullptr;
        ASSERT_EQ(table->getAt(L"PIPES", back, KtDb::kForRead), Tavo::eOk);
        EXPECT_EQ(back->lineWeight(), KtDb::kLnWt050);
        EXPECT_FALSE(back->isPlottable());
        EXPECT_EQ(back->close(), Tavo::eOk);
        EXPECT_EQ(table->close(), Tavo::eOk);
        (void)KtDbSystemInternals::getImpDatabase(&read)->closeInput(true);
        std::remove(std::string(path.begin(), path.end()).c_str());
    }
    // Without this the two comparisons below would also pass if no save had made a dictionary and
    // all three handles were 0.
    EXPECT_NE(dictionaries[0], 0u);
    EXPECT_EQ(dictionaries[1], dictionaries[0]);
    EXPECT_EQ(dictionaries[2], dictionaries[0]);
}

// The shortened names may exist in the file only. The test looks at the drawing after the save and
// at the drawing read back, and in both expects the long names.
TEST_F(PvDwgFileWriterTest, NamesTooLongForR14AreShortenedInTheFileOnly)
{
    const wchar_t *const kLong = L"Pipes and fittings of the second floor";
    // The 38 characters of the long name in capitals, with underscores for spaces, cut to 26. The
    // name with a counter looked for below is also 26 long: its last character gives way to the 0.
    const wchar_t *const kShortForm = L"PIPES_AND_FITTINGS_OF_THE_";
    KtDbLayerTable *layers = nullptr;
    ASSERT_EQ(db->getLayerTable(layers, KtDb::kForWrite), Tavo::eOk);
    // A layer already named as the short form makes the shortened name take a counter.
    for (const wchar_t *name : {kLong, kShortForm}) {
        auto *layer = new KtDbLayerTableRecord;
        ASSERT_EQ(layer->setName(name), Tavo::eOk);
        KtDbObjectId id;
        ASSERT_EQ(layers->add(id, layer), Tavo::eOk);
        ASSERT_EQ(layer->close(), Tavo::eOk);
    }
    ASSERT_EQ(layers->close(), Tavo::eOk);
    // A block as well as the layers, so that the names of a second symbol table go through the
    // same way.
    const std::wstring blockName = L"Block named longer than any R14 name";
    KtDbBlockTable *blocks = nullptr;
    ASSERT_EQ(db->getBlockTable(blocks, KtDb::kForWrite), Tavo::eOk);
    auto *block = new KtDbBlockTableRecord;
    ASSERT_EQ(block->setName(blockName.c_str()), Tavo::eOk);
    KtDbObjectId blockId;
    ASSERT_EQ(blocks->add(blockId, block), Tavo::eOk);
    ASSERT_EQ(block->close(), Tavo::eOk);
    ASSERT_EQ(blocks->close(), Tavo::eOk);

    const std::wstring path = tempPath("R14names", ".dwg");
    ASSERT_EQ(db->saveAs(path.c_str(), false, KtDb::kDwgAC1014), Tavo::eOk);
    // The drawing in memory keeps its names.
    ASSERT_EQ(db->getLayerTable(layers, KtDb::kForRead), Tavo::eOk);
    EXPECT_TRUE(layers->has(kLong));
    EXPECT_TRUE(layers->has(kShortForm));
    // The name made for the file, which would still be here if the save had not given the layer
    // its own name back.
    EXPECT_FALSE(layers->has(L"PIPES_AND_FITTINGS_OF_THE0"));
    ASSERT_EQ(layers->close(), Tavo::eOk);
    ASSERT_EQ(db->getBlockTable(blocks, KtDb::kForRead), Tavo::eOk);
    EXPECT_TRUE(blocks->has(blockName.c_str()));
    ASSERT_EQ(blocks->close(), Tavo::eOk);

    // The file keeps the long names beside the short ones; reading takes them back.
    KtDbDatabase read(false, true);
    ASSERT_EQ(read.readDwgFile(path.c_str(), 32, false, nullptr), Tavo::eOk);
    KtDbLayerTable *table = nullptr;
    ASSERT_EQ(read.getLayerTable(table, KtDb::kForRead), Tavo::eOk);
    EXPECT_TRUE(table->has(kLong));
    // The layer that really has this name must keep it and not be taken for the shortened one.
    EXPECT_TRUE(table->has(kShortForm));
    EXPECT_EQ(table->close(), Tavo::eOk);
    KtDbBlockTable *readBlocks = nullptr;
    ASSERT_EQ(read.getBlockTable(readBlocks, KtDb::kForRead), Tavo::eOk);
    EXPECT_TRUE(readBlocks->has(blockName.c_str()));
    EXPECT_EQ(readBlocks->close(), Tavo::eOk);
    (void)KtDbSystemInternals::getImpDatabase(&read)->closeInput(true);
    std::remove(std::string(path.begin(), path.end()).c_str());
}
