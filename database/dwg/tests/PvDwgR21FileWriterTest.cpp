// The 2007 writer: the page coding of its container, its section texts, the layout of the file it
// makes, the drawing read back from it and the password protection of its sections.
#include "PvDwgR21FileWriter.h"

#include "KtDbImpDatabase.h"
#include "KtDbImpDatabaseSummaryInfo.h"
#include "KtDbProxyInfo.h" // used by the space counts
#include "KtDbSystemInternals.h"
#include "KtDbVbaProject.h"
#include "PvDbAppInfo.h"
#include "PvDbDwgClasses.h"
#include "PvDbSaveLoadTestSupport.h"
#include "PvDbSpaceContents.h"
#include "PvDwgR21FileLoader.h"
#include "PvDwgR21FileSection.h"
#include "PvDwgR21StreamFiler.h"
#include "PvDwgTestSupport.h"
#include "PvException.h"
#include "PvRc4Crypt.h"
#include "PvSecurityParams.h"
#include "PvThumbnailImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The bytes depend on length and repetitive alone, so a test can make its expected data again at
// will, and a shorter pattern is the start of a longer one. With repetitive the eight letters
// "abcabcab" repeat, which the compressor can shorten; otherwise bits 16 to 23 of a linear
// congruential generator give bytes that do not compress.
std::vector<unsigned char> r21tPattern(std::uint64_t length, bool repetitive)
{
    std::vector<unsigned char> bytes(length);
    std::uint32_t s = 12345;
    for (std::uint64_t i = 0; i < length; ++i) {
        s = s * 1103515245u + 12345u;
        bytes[i] = repetitive ? static_cast<unsigned char>("abcabcab"[i % 8])
                              : static_cast<unsigned char>(s >> 16);
    }
    return bytes;
}

// A controller writing into memory behind the 0x480 bytes of the file header.
struct R21tContainer
{
    // The controller keeps the address of file and writes its pages there, so the two must stay
    // together: a copy of this struct would have a controller still bound to the first one's
    // buffer.
    PvDwgR21FileController controller;
    PvFlatMemBuf file;

    R21tContainer()
    {
        // Page offsets count from 0x480, so the first page put into this container has offset 0.
        // The reserved bytes must be there first, because writeHeaderPage later puts its 0x400
        // bytes at 0x80, which end exactly at 0x480.
        const std::vector<unsigned char> start(0x480, 0);
        file.writeBytes(start.data(), 0x480);
        controller.setRawStream(&file);
        // A fixed seed makes the controller's random words the same in each run. The header page
        // test expects this 7 back in randomSeed.
        controller.reseed(7);
    }
};

class PvDwgR21FileWriterTest : public PvDbSaveLoadDrawingTest
{
protected:
    PvDwgR21FileWriterTest() : PvDbSaveLoadDrawingTest(true) {}

    void SetUp() override
    {
        PvDbSaveLoadDrawingTest::SetUp();
        ktdbRxInitDwgClasses();
        pvCipherRegister();
    }

    // Every entity of the snapshot is found in read under its handle with the same fields.
    static void expectSameEntities(const SaveLoadSnapshot &before, KtDbDatabase &read)
    {
        saveLoadExpectSameEntities(before, read);
        EXPECT_EQ(saveLoadSnapshot(&read).layouts, before.layouts);
        EXPECT_EQ(pvDwgKeysBesideHeaderVariables(saveLoadSnapshot(&read).namedKeys),
                  pvDwgKeysBesideHeaderVariables(before.namedKeys));
        EXPECT_EQ(saveLoadSnapshot(&read).pageSetups, before.pageSetups);
    }

    // Must be called before saveAs, since the parameters decide how the sections are written. It
    // returns void because ASSERT_TRUE leaves the function by a plain return. The cast is needed
    // as the password field points to non-const characters.
    void protect(const wchar_t *password)
    {
        SecurityParams params;
        params.flags = PvSecurityParamsUtil::kDataFlag;
        params.password = const_cast<wchar_t *>(password);
        params.providerType = 1;
        params.algorithmId = PvRc4Crypt::kAlgorithmRc4;
        params.keyLength = 128;
        ASSERT_TRUE(db->setSecurityParams(&params, false));
    }
};

// Counts the pause after a wrong password instead of sleeping.
class R21tCountingLoader : public PvDwgR21FileLoader
{
public:
    // The wrong password test expects exactly 1 here after one failed start of loading.
    int pauses = 0;

protected:
    // Replaces the loader's wait, so the test with a wrong password takes no extra time and can
    // still tell that the wait was asked for.
    void pause(std::uint32_t) override { ++pauses; }
};

} // namespace

// Cuts a pattern into pages the way a section does, stores them through putDataPage, which adds a
// record to section.pages for each call, and then has readSection join them again. Both codings
// are covered, with and without compression, and with a last page that is shorter than the others.
TEST(PvDwgR21Pages, DataPagesTakeTheirCodedSizeAndReadBack)
{
    struct Case
    {
        const char *what;
        std::uint64_t encoding;
        bool compress;
        bool repetitive;
        std::uint64_t length;
        std::uint64_t pageSize;
        std::size_t pages;
    };

    // The page count is the length divided by the page size, rounded up. 0xF801 bytes give a full
    // page of 0xF800 and one of a single byte; 1000 bytes in pages of 0x100 give three full pages
    // (768 bytes) and a last one of 232.
    const Case cases[] = {{"one full interleaved page", 4, true, false, 0xF800, 0xF800, 1},
                          {"one byte more", 4, true, false, 0xF801, 0xF800, 2},
                          {"compressed text", 4, true, true, 5000, 0xF800, 1},
                          {"parity after the data", 1, false, false, 300, 0x400, 1},
                          {"several small pages", 1, false, false, 1000, 0x100, 4}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        R21tContainer container;
        PvDwgR21SectionInfo section;
        section.name = KtString(L"AcDb:Test");
        section.pageSize = c.pageSize;
        section.encoding = c.encoding;
        const std::vector<unsigned char> bytes = r21tPattern(c.length, c.repetitive);
        // The position serves twice: as the index into the source bytes and as the page's offset
        // within the section, which readSection needs to put the page back in its place.
        for (std::uint64_t at = 0; at < c.length; at += c.pageSize) {
            const std::uint64_t count = std::min(c.pageSize, c.length - at);
            ASSERT_EQ(container.controller.putDataPage(section, c.compress, bytes.data() + at, at,
                                                       count),
                      Tavo::eOk);
        }
        // The section's total length is set by hand once the pages are stored, and it is the
        // length readSection has to deliver.
        section.dataSize = c.length;
        ASSERT_EQ(section.pages.size(), c.pages);
        // 0x480 is 36 times 32, so this holds only if the stored pages together take a multiple of
        // 32 bytes on disk.
        EXPECT_EQ(container.file.length() % 32, 0u);
        if (c.repetitive) {
            EXPECT_LT(section.pages[0].storedSize, section.pages[0].dataSize);
        }
        // The 304 bytes need two codewords of up to 251 data bytes, and 4 parity bytes for each
        // make the 8. The sum of 312 is then rounded up to the next multiple of 32, which is 320.
        if (c.encoding == 1 && c.length == 300) {
            // 300 stored bytes: 304 with the zero fill, 8 parity bytes, 320 on disk.
            EXPECT_EQ(container.file.length(), 0x480u + 320);
        }

        PvFlatMemBuf out;
        EXPECT_EQ(container.controller.readSection(section, out), Tavo::eOk);
        ASSERT_EQ(out.length(), c.length);
        EXPECT_EQ(std::memcmp(out.buffer(), bytes.data(), c.length), 0);
        // The status alone would not show a lost page: readSection returns eOk for a damaged page
        // too and hands out zeros for it, so the counter has to be checked as well.
        EXPECT_EQ(container.controller.damagedPages(), 0);
    }
}

TEST(PvDwgR21Pages, AStoredHundredBytesTakeOneCodewordAndADamagedPageReadsAsZeros)
{
    R21tContainer container;
    PvDwgR21SectionInfo section;
    section.pageSize = 100;
    section.encoding = 4;
    const std::vector<unsigned char> bytes = r21tPattern(100, false);
    ASSERT_EQ(container.controller.putDataPage(section, false, bytes.data(), 0, 100), Tavo::eOk);
    section.dataSize = 100;
    // 104 bytes in one codeword: 255 bytes, 256 on disk.
    EXPECT_EQ(container.file.length(), 0x480u + 256);
    // The page table holds the size on disk, with parity and fill, and not the 100 bytes of
    // content.
    EXPECT_EQ(container.controller.pages().at(0).size, 256u);

    // Beyond what Reed-Solomon mends: the CRC fails, the page reads as zeros and is counted.
    unsigned char *page = container.file.buffer() + 0x480;
    // All 40 changed bytes fall into the page's single codeword. With 4 parity bytes the code can
    // put right 2 wrong bytes there, so this is far beyond it.
    for (int i = 0; i < 40; ++i)
        page[i] ^= 0x5A;
    PvFlatMemBuf out;
    // Damage does not stop the reading: the call succeeds, the length stays as described, and
    // damagedPages is what tells the caller.
    EXPECT_EQ(container.controller.readSection(section, out), Tavo::eOk);
    ASSERT_EQ(out.length(), 100u);
    EXPECT_EQ(std::count(out.buffer(), out.buffer() + 100, 0), 100);
    EXPECT_EQ(container.controller.damagedPages(), 1);
}

// Follows a system page through its whole way: writeSysPage codes it and fills info, putPage
// stores it, and loadSysPage needs the sizes, the CRC and the correction factor from info to
// decode it.
TEST(PvDwgR21Pages, SystemPageHoldsAsManyCopiesAsFitAndReadsBack)
{
    R21tContainer container;
    const std::vector<unsigned char> map = r21tPattern(40, false);
    PvDwgR21FileController::SysPageInfo info;
    const std::vector<unsigned char> *page = nullptr;
    ASSERT_EQ(container.controller.writeSysPage(map.data(), 40, 1024, 0, info, page), Tavo::eOk);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->size(), 1024u);
    EXPECT_EQ(info.compressedSize, 40u) << "random bytes do not compress";
    // The factor is the number of copies. A page of 1024 bytes holds four codewords of 255, with 4
    // × 239 = 956 data bytes. 23 copies of 40 bytes take 920 of them; a 24th would need 960.
    EXPECT_EQ(info.correctionFactor, 23u);
    // writeSysPage only lends the coded page through a pointer, so the bytes are copied before the
    // controller is used again.
    const std::vector<unsigned char> coded = *page;
    const std::int64_t id = container.controller.putPage(coded.data(), coded.size());
    // Page ids start at 1, not 0.
    EXPECT_EQ(id, 1);

    std::vector<unsigned char> out;
    // Offset 0 is the page just stored, as offsets leave out the 0x480 bytes at the start of the
    // file.
    EXPECT_EQ(container.controller.loadSysPage(0, info.compressedSize, info.uncompressedSize,
                                               info.compressedCrc, info.correctionFactor, 0, out),
              Tavo::eOk);
    EXPECT_EQ(out, map);
    // A page that does not hold even one copy is refused.
    EXPECT_EQ(container.controller.writeSysPage(map.data(), 40, 32, 0, info, page),
              Tavo::eInvalidInput);
}

// The header page is written twice, at 0x80 and at the end of the file, and its record is read
// back by a second controller that shares nothing with the first but the stream.
TEST(PvDwgR21Pages, HeaderPageReadsBackWithItsMapFields)
{
    R21tContainer container;
    const std::vector<unsigned char> filler(0x400, 0);
    (void)container.controller.putPage(filler.data(), filler.size());
    // Must come after the other pages: it appends the second copy at the current end and records
    // the file size with that copy included.
    container.controller.writeHeaderPage();
    EXPECT_EQ(container.file.length(), 0x480u + 0x400 + 0x400);
    const unsigned char *bytes = container.file.buffer();
    EXPECT_EQ(std::memcmp(bytes + 0x80, bytes + container.file.length() - 0x400, 0x400), 0);
    const PvDwgR21FileHeader written = container.controller.fileHeader();
    EXPECT_EQ(written.fileSize, 0x480u + 0x400 + 0x400);
    // The copy begins at 0xC80 - 0x400 = 0x880 in the file, and without the leading 0x480 that is
    // 0x400, just behind the filler page.
    EXPECT_EQ(written.header2Offset, 0x400u);

    PvDwgR21FileController reader;
    reader.setRawStream(&container.file);
    ASSERT_EQ(reader.loadHeaderPage(), Tavo::eOk);
    const PvDwgR21FileHeader &read = reader.fileHeader();
    EXPECT_EQ(read.fileSize, written.fileSize);
    EXPECT_EQ(read.header2Offset, written.header2Offset);
    EXPECT_EQ(read.randomSeed, 7u);
    EXPECT_EQ(read.streamVersion, 0x60100u);
    EXPECT_EQ(read.pagesMapCrcSeed, 0u);
    EXPECT_EQ(read.sectionsMapCrcSeed, 0u);

    // One damaged byte in the header CRC field of every copy is mended by the code; a page whose
    // codewords are beyond repair leaves the record as constructed.
    PvFlatMemBuf broken;
    // The damage is done to a copy of the file, so that the container's own bytes stay whole.
    broken.writeBytes(container.file.buffer(), std::uint32_t(container.file.length()));
    // 765 bytes are three interleaved codewords of 255. Changing every second byte damages 127 or
    // 128 bytes in each of them, where the system code can mend 8.
    for (int i = 0; i < 765; i += 2)
        broken.buffer()[0x80 + i] ^= 0xFF;
    PvDwgR21FileController damaged;
    damaged.setRawStream(&broken);
    // The call reports success even now, so a caller can tell an unreadable header page only by
    // its fields, such as a fileSize of 0. The copy at the end of the file is still whole here and
    // is not used in its place.
    EXPECT_EQ(damaged.loadHeaderPage(), Tavo::eOk);
    EXPECT_EQ(damaged.fileHeader().fileSize, 0u);
}

// Two kinds of text share a 16-bit count but not its meaning: writeWideString counts the
// terminator, so 65,534 characters fit, while the object texts of PvDwgR21StreamFiler have none
// and may use all 65,535 units.
TEST(PvDwgR21Texts, SectionTextsCountTheirTerminatorAndLongOnesAreCut)
{
    pvDwgTestStartRuntime();

    struct Case
    {
        const char *what;
        std::size_t length;
        std::uint16_t count;
        bool cut;
    };

    // The limits matter because an uncut count would wrap: 65,535 characters and the terminator
    // make 65,536, which is 0 in 16 bits.
    const Case cases[] = {{"empty", 0, 1, false},
                          {"three characters", 3, 4, false},
                          {"the most that fits", 65534, 65535, false},
                          {"one more", 65535, 65535, true},
                          {"far more", 70000, 65535, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new writer for each case, so that textStatus speaks of this one text and not of an
        // earlier one that was cut.
        PvDwgR21FileWriter writer;
        PvFlatMemBuf out;
        writer.setStream(&out);
        const std::wstring text(c.length, L'x');
        writer.writeWideString(text.c_str());
        // Two bytes of count and two for each unit: three characters take 2 + 2 × 4 = 10 bytes. A
        // cut text still ends with its terminator, which is part of the count.
        ASSERT_EQ(out.length(), 2 + 2u * c.count);
        const unsigned char *bytes = out.buffer();
        EXPECT_EQ(bytes[0] | (bytes[1] << 8), c.count);
        EXPECT_EQ(bytes[out.length() - 2] | bytes[out.length() - 1], 0) << "the terminator";
        EXPECT_EQ(writer.textStatus(), c.cut ? Tavo::eStringTooLong : Tavo::eOk);
    }

    // The object texts carry no terminator: 65,535 units at most, and the filer reports a cut.
    const struct
    {
        // 65,537 is chosen because it would turn into a count of 1 if it were only narrowed to 16
        // bits, and the reader would then take the remaining units for other data.
        std::size_t length;
        std::uint16_t count;
        Tavo::ErrorStatus status;
    } objectCases[] = {
            {3, 3, Tavo::eOk}, {65535, 65535, Tavo::eOk}, {65537, 65535, Tavo::eStringTooLong}};

    for (const auto &c : objectCases) {
        SCOPED_TRACE(c.length);
        PvFlatMemBuf out;
        PvDwgR21StreamFiler filer;
        filer.openW(&out, nullptr);
        const std::wstring text(c.length, L'y');
        (void)filer.writeString(text.c_str());
        // The cut is reported by the filer's status, which is read before the filer is closed.
        EXPECT_EQ(filer.filerStatus(), c.status);
        filer.close();
        PvDwgR21StreamFiler reader;
        reader.openR(&out, nullptr);
        KtString back;
        EXPECT_EQ(reader.readString(back), Tavo::eOk);
        EXPECT_EQ(std::uint64_t(back.length()), c.count) << "count and units agree";
        EXPECT_EQ(reader.filerStatus(), Tavo::eOk);
    }
}

// Looks at the saved file in three steps: its raw header bytes, its pages and sections through a
// controller of the test's own, and last the whole drawing through readDwgFile. The first two find
// a wrong layout that a loader sharing the writer's mistake would accept.
TEST_F(PvDwgR21FileWriterTest, SavedDrawingHasTheContainerLayoutAndReadsBack)
{
    const SaveLoadSnapshot before = saveLoadSnapshot(db.get());
    const std::wstring path = tempPath("AC1021", ".dwg");
    // Each character is cut to one byte, so the name stays right only for a path in plain ASCII.
    const std::string narrow(path.begin(), path.end());
    ASSERT_EQ(db->saveAs(path.c_str(), false, KtDb::kDwgAC1021), Tavo::eOk);
    const std::string bytes = pvDwgFileContents(narrow);
    // Stops the test on a file too short for the byte positions and the two header page copies
    // looked at below.
    ASSERT_GT(bytes.size(), 0x480u + 0x400);
    EXPECT_EQ(bytes.substr(0, 6), "AC1021");
    EXPECT_EQ(static_cast<unsigned char>(bytes[0x0C]), 3);
    EXPECT_EQ(static_cast<unsigned char>(bytes[0x11]), 0x1F);
    EXPECT_EQ(static_cast<unsigned char>(bytes[0x12]), 8);
    EXPECT_EQ(static_cast<unsigned char>(bytes[0x28]), 0x80);
    // The file ends with a copy of the header page.
    EXPECT_EQ(bytes.substr(bytes.size() - 0x400), bytes.substr(0x80, 0x400));

    {
        PvDwgR21FileController container;
        PvFlatMemBuf file;
        pvDwgFillStream(file, bytes);
        container.setRawStream(&file);
        // The order is fixed: the header page gives the places of the maps, loadMaps reads them,
        // and only then can findSection know a name.
        ASSERT_EQ(container.loadHeaderPage(), Tavo::eOk);
        const PvDwgR21FileHeader &header = container.fileHeader();
        EXPECT_EQ(header.fileSize, bytes.size());
        EXPECT_EQ(header.header2Offset, bytes.size() - 0x400 - 0x480);
        // A small drawing keeps its page map in pages 1 and 2 at the start.
        EXPECT_EQ(header.pagesMapOffset, 0u);
        EXPECT_EQ(header.pagesMap2Offset, 0x400u);
        // The second copy of the page map is a page of its own with the next id, and that is the
        // highest id in the file.
        EXPECT_EQ(header.pagesMaxId, header.pagesMapId + 1);
        ASSERT_EQ(container.loadMaps(), Tavo::eOk);
        const std::vector<std::wstring> names = {
                L"AcDb:FileDepList", L"AcDb:AppInfo",     L"AcDb:AppInfoHistory", L"AcDb:Preview",
                L"AcDb:RevHistory",  L"AcDb:AcDbObjects", L"AcDb:Template",       L"AcDb:Handles",
                L"AcDb:Classes",     L"AcDb:AuxHeader",   L"AcDb:Header"};
        for (const std::wstring &name : names) {
            const PvDwgR21SectionInfo *section = container.findSection(name.c_str());
            ASSERT_NE(section, nullptr) << std::string(name.begin(), name.end());
            PvFlatMemBuf out;
            EXPECT_EQ(container.readSection(*section, out), Tavo::eOk);
        }
        // These two sections are written only when there is something to put in them; for a name
        // that is not in the map findSection returns null.
        EXPECT_EQ(container.findSection(L"AcDb:Security"), nullptr);
        EXPECT_EQ(container.findSection(L"AcDb:VBAProject"), nullptr);
        // Checked after the loop has read the listed sections, since a damaged page is counted
        // only when it is read.
        EXPECT_EQ(container.damagedPages(), 0);
        PvFlatMemBuf revHistory;
        ASSERT_EQ(container.readSection(*container.findSection(L"AcDb:RevHistory"), revHistory),
                  Tavo::eOk);
        const unsigned char four[16] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
        ASSERT_EQ(revHistory.length(), 16u);
        EXPECT_EQ(std::memcmp(revHistory.buffer(), four, 16), 0);

        // The application record whole: class version, name, word and the three texts, each
        // after its reserved block.
        PvFlatMemBuf appInfo;
        ASSERT_EQ(container.readSection(*container.findSection(L"AcDb:AppInfo"), appInfo),
                  Tavo::eOk);
        const unsigned char *at = appInfo.buffer();
        const unsigned char *end = at + appInfo.length();
        // Takes four bytes, lowest first, and moves on. The calls below must therefore stand in
        // the order of the record's fields.
        auto word = [&]() {
            EXPECT_LE(at + 4, end);
            const std::uint32_t v = std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8
                                    | std::uint32_t(at[2]) << 16 | std::uint32_t(at[3]) << 24;
            at += 4;
            return v;
        };
        // The stored count includes the terminator, and zero units are left out of the result. A
        // text of three characters is stored with a count of 4 and comes back with three, fit to
        // compare with a plain string.
        auto text = [&]() {
            EXPECT_LE(at + 2, end);
            const unsigned count = unsigned(at[0] | at[1] << 8);
            at += 2;
            std::wstring out;
            for (unsigned i = 0; i < count && at + 2 <= end; ++i, at += 2)
                if (at[0] | at[1] << 8)
                    out.push_back(wchar_t(at[0] | at[1] << 8));
            return out;
        };
        // The expected texts come from a default PvDbAppInfo and not from literals, so a change to
        // its texts needs no change here.
        const PvDbAppInfo info;
        EXPECT_EQ(word(), 2u);
        EXPECT_EQ(text(), L"AppInfoDataList");
        EXPECT_EQ(word(), 3u);
        at += 16;
        EXPECT_EQ(text(), std::wstring(info.versionText().kwszPtr()));
        at += 16;
        EXPECT_EQ(text(), std::wstring(info.comment().kwszPtr()));
        at += 16;
        EXPECT_EQ(text(), std::wstring(info.productInformation().kwszPtr()));
        // Standing exactly at the end shows that the record has no bytes beyond the fields read.
        EXPECT_EQ(at, end);

        // The history: its lead and a zero word, then the same record after the class version.
        const PvDwgR21SectionInfo *history = container.findSection(L"AcDb:AppInfoHistory");
        EXPECT_EQ(history->encryption, 0u);
        EXPECT_EQ(history->encoding, 1u);
        EXPECT_EQ(history->nameHash, 0x96DE0737u);
        PvFlatMemBuf historyBytes;
        ASSERT_EQ(container.readSection(*history, historyBytes), Tavo::eOk);
        const unsigned char lead[36] = {0x53, 0xDE, 0x38, 0x1D, 0xEC, 0x43, 0x21, 0xCA, 0x96,
                                        0x19, 0xE1, 0xE2, 0x17, 0x1A, 0x2A, 0x67, 0x3B, 0xD9,
                                        0x7F, 0xF7, 0x3C, 0xBB, 0xCE, 0x08, 0xA0, 0x53, 0xD8,
                                        0xED, 0xD2, 0x8D, 0xC5, 0xC7, 0,    0,    0,    0};
        // The history leaves out the 4-byte class version that opens the application record and
        // puts the 36 bytes of the lead before the rest, so it is 32 bytes longer than
        // AcDb:AppInfo.
        ASSERT_EQ(historyBytes.length(), sizeof lead + appInfo.length() - 4);
        EXPECT_EQ(std::memcmp(historyBytes.buffer(), lead, sizeof lead), 0);
        EXPECT_EQ(std::memcmp(historyBytes.buffer() + sizeof lead, appInfo.buffer() + 4,
                              appInfo.length() - 4),
                  0);
    }

    KtDbDatabase read(false, true);
    ASSERT_EQ(read.readDwgFile(path.c_str(), 32, false, nullptr), Tavo::eOk);
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(&read);
    // The input is closed before the file is removed, and the comparison comes after that, so
    // everything compared must have been read into memory by then.
    EXPECT_EQ(imp->closeInput(true), Tavo::eOk);
    std::remove(narrow.c_str());
    expectSameEntities(before, read);
}

// Tries the same protected file in three ways: with no password through the controller, with a
// wrong one through a loader, and with the right one through readDwgFile, where the security
// parameters must come back too.
TEST_F(PvDwgR21FileWriterTest, ProtectedDrawingReopensWithItsPasswordOnly)
{
    protect(L"right");
    const SaveLoadSnapshot before = saveLoadSnapshot(db.get());
    const std::wstring path = tempPath("AC1021pw", ".dwg");
    const std::string narrow(path.begin(), path.end());
    ASSERT_EQ(db->saveAs(path.c_str(), false, KtDb::kDwgAC1021), Tavo::eOk);
    const std::string bytes = pvDwgFileContents(narrow);
    ASSERT_GT(bytes.size(), 0x480u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[0x18]), 1) << "the security flags";

    {
        PvDwgR21FileController container;
        PvFlatMemBuf file;
        pvDwgFillStream(file, bytes);
        container.setRawStream(&file);
        ASSERT_EQ(container.loadHeaderPage(), Tavo::eOk);
        // The header page and the maps load without a password, so the names and descriptions of
        // the sections can be read even though the content of AcDb:AcDbObjects cannot.
        ASSERT_EQ(container.loadMaps(), Tavo::eOk);
        ASSERT_NE(container.findSection(L"AcDb:Security"), nullptr);
        const PvDwgR21SectionInfo *objects = container.findSection(L"AcDb:AcDbObjects");
        ASSERT_NE(objects, nullptr);
        EXPECT_EQ(objects->encryption, 1u);
        // Without a cipher the enciphered section is not read.
        PvFlatMemBuf out;
        EXPECT_EQ(container.readSection(*objects, out), Tavo::eSecErrorCipherNotSupported);
    }

    {
        // A wrong password: one pause, then the status, with no object read.
        R21tCountingLoader loader;
        PvFlatMemBuf file;
        pvDwgFillStream(file, bytes);
        loader.setDwgVersion(27);
        ASSERT_EQ(loader.openR(&file), Tavo::eOk);
        // The password has to be set before startDbLoading, which is where it is tried.
        loader.setPassword(L"wrong");
        KtDbDatabase target(false, true);
        Tavo::ErrorStatus es = Tavo::eOk;
        // The failure may arrive as a returned status or as a thrown PvErrorStatus; both end up in
        // es, so the check below does not depend on the way taken.
        try {
            es = loader.startDbLoading(&target, nullptr);
        } catch (const PvErrorStatus &error) {
            es = error.errorType();
        }
        EXPECT_EQ(es, Tavo::eSecErrorDecryptingData);
        EXPECT_EQ(loader.pauses, 1);
        // An entity's text in the snapshot starts with its handle, up to the first space. That
        // handle is in the saved file, so if the loader had gone on to the objects, target would
        // know it.
        const std::string first = before.blocks.begin()->second.front();
        const std::string handle = first.substr(0, first.find(' '));
        const std::wstring wideHandle(handle.begin(), handle.end());
        KtDbObjectId id;
        EXPECT_NE(target.getKtDbObjectId(id, false, KtDbHandle(wideHandle.c_str())), Tavo::eOk)
                << "no object was read";
        (void)loader.endDbLoading();
    }

    KtDbDatabase read(false, true);
    ASSERT_EQ(read.readDwgFile(path.c_str(), 32, false, L"right"), Tavo::eOk);
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(&read);
    EXPECT_EQ(imp->closeInput(true), Tavo::eOk);
    std::remove(narrow.c_str());
    expectSameEntities(before, read);
    // The clone belongs to the caller and has to be given back through disposeSecurityParams.
    SecurityParams *params = read.cloneSecurityParams();
    ASSERT_NE(params, nullptr);
    EXPECT_EQ(params->flags, PvSecurityParamsUtil::kDataFlag);
    KtDbDatabase::disposeSecurityParams(params);
}

// PvDwgR21FileSection takes bytes in pieces of any size and cuts them into pages itself. Its
// description is then enough for a second section object on the same controller to read them back.
TEST(PvDwgR21Sections, PagedSectionsStoreAsTheyFillAndReadBackThroughTheirPages)
{
    struct Case
    {
        const char *what;
        std::uint32_t pageSize;
        std::uint64_t length;
        std::size_t pages;
    };

    const Case cases[] = {{"exactly one page", 0xF800, 0xF800, 1},
                          {"one byte more", 0xF800, 0xF801, 2},
                          {"short last page", 0x100, 1000, 4},
                          {"nothing written", 0x100, 0, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        R21tContainer container;
        std::unique_ptr<PvDwgR21FileSection> written(
                PvDwgR21FileSection::create(&container.controller));
        EXPECT_EQ(written->length(), 0u);
        written->setName(KtString(L"AcDb:Test"));
        // Name, page size and compression are set before openW, as pages are already stored while
        // the bytes come in.
        written->setPageSize(c.pageSize);
        written->setCompressed(true);
        written->openW();
        const std::vector<unsigned char> bytes = r21tPattern(c.length, false);
        // Written in uneven pieces.
        for (std::uint64_t at = 0; at < c.length;) {
            // 777 fits no page size used here. With pages of 0x100 the first piece fills three
            // pages and leaves 9 bytes over, so pieces cross page borders and pages are made up of
            // several pieces.
            const std::uint64_t n = std::min<std::uint64_t>(777, c.length - at);
            written->writeBytes(bytes.data() + at, std::uint32_t(n));
            at += n;
        }
        // Closes the writing: the last page, which may be partly filled, has to be stored before
        // the description and the map record are taken. For 1000 bytes that is the fourth page,
        // with 232 bytes.
        written->truncate();
        const PvDwgR21SectionInfo description = written->description();
        EXPECT_EQ(description.dataSize, c.length);
        ASSERT_EQ(description.pages.size(), c.pages);
        std::vector<unsigned char> map;
        written->write(map);
        // Eight values of 8 bytes make 64, and "AcDb:Test" with its terminator is 10 units or 20
        // bytes. Four pages thus give 64 + 20 + 4 × 56 = 308 bytes.
        EXPECT_EQ(map.size(), 64 + 20 + 56 * c.pages) << "eight values, the name, the records";

        PvDwgR21FileSection read(&container.controller);
        ASSERT_EQ(read.read(description), Tavo::eOk);
        ASSERT_EQ(read.length(), c.length);
        std::vector<unsigned char> back(c.length);
        // An empty vector may give a null pointer, so nothing is read for a section without bytes.
        if (c.length != 0) {
            read.readBytes(back.data(), std::uint32_t(c.length));
        }
        EXPECT_EQ(back, bytes);
        // A read past the end reads nothing.
        unsigned char untouched = 0xAB;
        read.readBytes(&untouched, 1);
        EXPECT_EQ(untouched, 0xAB);
    }
}

// Page records need not cover the whole section, but they may not overlap or reach past its
// length. The one page here covers 0x80 to 0x180 of a section of 0x180 bytes.
TEST(PvDwgR21Sections, AGapBetweenPageRecordsReadsAsZerosAndOverlapsAreRefused)
{
    R21tContainer container;
    PvDwgR21SectionInfo description;
    description.pageSize = 0x100;
    description.encoding = 4;
    const std::vector<unsigned char> bytes = r21tPattern(0x100, false);
    ASSERT_EQ(container.controller.putDataPage(description, false, bytes.data(), 0x80, 0x100),
              Tavo::eOk);
    description.dataSize = 0x180;
    PvDwgR21FileSection section(&container.controller);
    ASSERT_EQ(section.read(description), Tavo::eOk);
    // Filled with 0xFF beforehand, so the zeros found in the gap must have been written by
    // readBytes.
    std::vector<unsigned char> back(0x180, 0xFF);
    section.readBytes(back.data(), 0x180);
    EXPECT_EQ(std::count(back.begin(), back.begin() + 0x80, 0), 0x80);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), back.begin() + 0x80));

    // The same record twice means two pages for the same range, which read refuses.
    description.pages.push_back(description.pages.front());
    EXPECT_EQ(section.read(description), Tavo::eDwgNeedsRecovery);
    description.pages.pop_back();
    // The doubled record is taken out first, so the length is the only thing wrong now: the page
    // ends at 0x180 and the section at 0x100.
    description.dataSize = 0x100;
    EXPECT_EQ(section.read(description), Tavo::eDwgNeedsRecovery) << "data past the length";
}

TEST_F(PvDwgR21FileWriterTest, ALargeDrawingKeepsItsPageMapAtTheEnd)
{
    // Enough objects for more pages than a 1024-byte page map holds.
    KtDbBlockTable *table = nullptr;
    ASSERT_EQ(db->getBlockTable(table, KtDb::kForRead), Tavo::eOk);
    KtDbBlockTableRecord *model = nullptr;
    ASSERT_EQ(table->getAt(L"*Model_Space", model, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(table->close(), Tavo::eOk);
    const int lines = 40000;
    for (int i = 0; i < lines; ++i)
        append(model, new KtDbLine(KtGePoint3d(i, 0, 0), KtGePoint3d(i, 1.5 * i, 0)));
    ASSERT_EQ(model->close(), Tavo::eOk);
    const std::map<std::wstring, int> before = pvSpaceCounts(*db);

    const std::wstring path = tempPath("AC1021big", ".dwg");
    const std::string narrow(path.begin(), path.end());
    ASSERT_EQ(db->saveAs(path.c_str(), false, KtDb::kDwgAC1021), Tavo::eOk);
    const std::string bytes = pvDwgFileContents(narrow);
    {
        PvDwgR21FileController container;
        PvFlatMemBuf file;
        pvDwgFillStream(file, bytes);
        container.setRawStream(&file);
        ASSERT_EQ(container.loadHeaderPage(), Tavo::eOk);
        const PvDwgR21FileHeader &header = container.fileHeader();
        // Written twice after the last page, before the header page copy; pages 1 and 2 free.
        EXPECT_GT(header.pagesMapOffset, 0x400u);
        EXPECT_GT(header.pagesMap2Offset, header.pagesMapOffset);
        EXPECT_EQ(header.pagesMaxId, header.pagesMapId + 1);
        ASSERT_EQ(container.loadMaps(), Tavo::eOk);
        ASSERT_GE(container.pages().size(), 3u);
        // A negative id marks a free page in the page table; the places kept for a small map at
        // the start of the file are given up in this way.
        EXPECT_LT(container.pages()[header.pagesMaxId - 2].id, 0) << "a free page";
        const PvDwgR21SectionInfo *objects = container.findSection(L"AcDb:AcDbObjects");
        ASSERT_NE(objects, nullptr);
        EXPECT_GT(objects->pages.size(), 25u);
    }

    KtDbDatabase read(false, true);
    ASSERT_EQ(read.readDwgFile(path.c_str(), 32, false, nullptr), Tavo::eOk);
    EXPECT_EQ(KtDbSystemInternals::getImpDatabase(&read)->closeInput(true), Tavo::eOk);
    std::remove(narrow.c_str());
    EXPECT_EQ(pvSpaceCounts(read), before);
}

TEST_F(PvDwgR21FileWriterTest, MacroProjectGoesToItsOwnSectionAndIsReadBackOnRequest)
{
    std::vector<unsigned char> project(3000);
    for (std::size_t i = 0; i < project.size(); ++i)
        project[i] = static_cast<unsigned char>(i * 7 + 3);
    // A fatal failure inside the helper would only leave the helper; the macro ends this test as
    // well, so nothing is saved without the project.
    ASSERT_NO_FATAL_FAILURE(pvDwgAddVbaProject(*db, project));
    const std::wstring path = tempPath("AC1021vba", ".dwg");
    const std::string narrow(path.begin(), path.end());
    ASSERT_EQ(db->saveAs(path.c_str(), false, KtDb::kDwgAC1021), Tavo::eOk);
    const std::string bytes = pvDwgFileContents(narrow);
    ASSERT_GT(bytes.size(), 0x30u);
    EXPECT_NE(bytes.substr(0x24, 4), std::string(4, '\0')) << "the offset of the section";

    PvDwgR21FileLoader loader;
    PvFlatMemBuf file;
    pvDwgFillStream(file, bytes);
    loader.setDwgVersion(27);
    ASSERT_EQ(loader.openR(&file), Tavo::eOk);
    KtDbDatabase target(false, true);
    ASSERT_EQ(loader.startDbLoading(&target, nullptr), Tavo::eOk);
    // The size goes both ways: it names the bytes wanted and holds the bytes delivered afterwards.
    std::uint32_t size = std::uint32_t(project.size());
    unsigned char *data = nullptr;
    EXPECT_EQ(loader.getVbaProjectData(size, data), Tavo::eOk);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::vector<unsigned char>(data, data + size), project);
    // More than the section holds is refused.
    size = std::uint32_t(project.size() + 8);
    // On refusal both outputs are reset. data still holds the pointer of the first call here, so
    // the null below shows that the call cleared it.
    EXPECT_EQ(loader.getVbaProjectData(size, data), Tavo::eDwgNeedsRecovery);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(data, nullptr);
    (void)loader.endDbLoading();

    // Read as a drawing, the project object gets its bytes back from the section.
    KtDbDatabase read(false, true);
    ASSERT_EQ(pvDwgReadAndClose(read, narrow).read, Tavo::eOk);
    EXPECT_EQ(pvDwgVbaProjectOf(read), project);
    std::remove(narrow.c_str());
}

// A drawing's preview and document properties come back from the paged files: the 2007 loader
// read neither, the writers skipped the properties when the runtime had not registered their
// record's class, the 2004 and later loaders dropped them after reading, and the 2007 preview
// directory gave offsets within its section where the file's are wanted.
TEST_F(PvDwgR21FileWriterTest, PreviewAndDocumentPropertiesComeBackFromThePagedFiles)
{
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(db.get());
    // A reference to the image held by the database, so filling the parts below changes what
    // saveAs writes.
    PvThumbnailImage &image = imp->thumbnail();
    image.data[PvThumbnailImage::kHeader] = {1, 2, 3};
    image.data[PvThumbnailImage::kBitmap] = r21tPattern(700, false);
    image.data[PvThumbnailImage::kPng] = {7, 8, 9, 10};
    KtDbImpDatabaseSummaryInfo *info = imp->summaryInfo();
    ASSERT_NE(info, nullptr);
    // A hex escape runs on as long as hex digits follow. It ends here because t is none; a letter
    // from a to f in its place would be drawn into the character.
    ASSERT_EQ(info->setTitle(L"Plan \x00e9t\x00e9"), Tavo::eOk);
    ASSERT_EQ(info->setAuthor(L"Ann"), Tavo::eOk);
    ASSERT_EQ(info->setRevisionNumber(L"7"), Tavo::eOk);
    ASSERT_EQ(info->addCustomSummaryInfo(L"Client", L"Acme"), Tavo::eOk);
    // An entry with an empty value must survive as an entry, and is looked up again by its index
    // below.
    ASSERT_EQ(info->addCustomSummaryInfo(L"Site", L""), Tavo::eOk);

    const struct
    {
        KtDb::KtDbDwgVersion version;
        const char *text;
    } versions[] = {{KtDb::kDwgAC1018, "AC1018"},
                    {KtDb::kDwgAC1021, "AC1021"},
                    {KtDb::kDwgAC1024, "AC1024"}};

    for (const auto &v : versions) {
        SCOPED_TRACE(v.text);
        const std::wstring path = tempPath(v.text, ".dwg");
        const std::string narrow(path.begin(), path.end());
        ASSERT_EQ(db->saveAs(path.c_str(), false, v.version), Tavo::eOk);
        // One saved file serves both passes. The flag must be set before the file is read: with it
        // the parts come back as stored, without it all of them stay empty, while the document
        // properties return in both cases.
        for (const bool retain : {true, false}) {
            KtDbDatabase read(false, true);
            read.setRetainOriginalThumbnailBitmap(retain);
            ASSERT_EQ(pvDwgReadAndClose(read, narrow).read, Tavo::eOk);
            KtDbImpDatabase *back = KtDbSystemInternals::getImpDatabase(&read);
            for (int part = 0; part < PvThumbnailImage::kCount; ++part)
                EXPECT_EQ(back->thumbnail().data[part],
                          retain ? image.data[part] : std::vector<std::uint8_t>())
                        << part;
            KtDbImpDatabaseSummaryInfo *got = back->summaryInfo();
            ASSERT_NE(got, nullptr);
            // The getters hand out text the caller must release with std::free, so the pointer is
            // freed before it is used for the next property.
            wchar_t *text = nullptr;
            ASSERT_EQ(got->getTitle(text), Tavo::eOk);
            EXPECT_STREQ(text, L"Plan \x00e9t\x00e9");
            std::free(text);
            ASSERT_EQ(got->getAuthor(text), Tavo::eOk);
            EXPECT_STREQ(text, L"Ann");
            std::free(text);
            ASSERT_EQ(got->getRevisionNumber(text), Tavo::eOk);
            EXPECT_STREQ(text, L"7");
            std::free(text);
            ASSERT_EQ(got->numCustomInfo(), 2);
            wchar_t *name = nullptr;
            // The index starts at 0, so 1 is the second entry added, the one with the empty value.
            // Its value comes back as an empty string and not as null, and both texts have to be
            // freed.
            ASSERT_EQ(got->getCustomSummaryInfo(1, name, text), Tavo::eOk);
            EXPECT_STREQ(name, L"Site");
            EXPECT_STREQ(text, L"");
            std::free(name);
            std::free(text);
        }
        std::remove(narrow.c_str());
    }
}
