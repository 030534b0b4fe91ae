// Whole 2010 and 2013 drawings of the corpus through the database's DWG read path: every file of
// the two versions, cut copies, the contents of the known drawings and the data storage of 2013
// files; and the texts of the side sections.
#include "KtDbDatabase.h"
#include "KtDbDsRecords.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayout.h"
#include "KtDbLayoutImp.h"
#include "KtDbSystemInternals.h"
#include "PvDbSpaceContents.h"
#include "PvDwgCorpusFixture.h"
#include "PvDwgExampleDrawing.h"
#include "PvDwgR24FileLoader.h"
#include "PvDwgTestSupport.h"
#include "PvException.h"
#include "PvFlatMemBuf.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Both the opening test and the cut-copy test take their files from here, so the count pinned in
// the first also says how many drawings the second cuts.
std::vector<std::string> r24CorpusFiles(const std::string &dir)
{
    return pvDwgCorpusPaths(dir, "dwg", {"AC1024", "AC1027"});
}

// Takes m_dir, the corpus directory, from its base and adds nothing; it gives these tests a suite
// name of their own.
class PvDwgR24LoaderCorpus : public PvDwgCorpusFixture
{};

} // namespace

TEST_F(PvDwgR24LoaderCorpus, EveryFileOpens)
{
    const std::vector<std::string> files = r24CorpusFiles(m_dir);
    // The pinned count keeps a missing or half-filled corpus from passing with little or nothing
    // opened. Adding or removing a drawing of either version means changing this number. It is an
    // EXPECT, so the files that are there are still opened when the count is off.
    EXPECT_EQ(files.size(), 43u);
    pvDwgExpectFilesOpen(m_dir, files, pvTimeLimit(2.0));
}

TEST_F(PvDwgR24LoaderCorpus, ExampleDrawingsHoldTheirEntities)
{
    for (const char *name : {"example_2010", "example_2013"}) {
        SCOPED_TRACE(name);
        KtDbDatabase db(false, true);
        const std::string path = m_dir + "/dwg/libredwg/test__test-data__" + name + ".dwg";
        // A fatal check: comparing entities in a database that did not read would only bury the
        // real failure.
        ASSERT_EQ(pvDwgReadAndClose(db, path).read, Tavo::eOk);
        pvDwgExpectExampleDrawing(db);
    }
}

TEST_F(PvDwgR24LoaderCorpus, DataStorageRecordsOf2013Drawings)
{
    KtDbDatabase db(false, true);
    ASSERT_EQ(
            pvDwgReadAndClose(db, m_dir + "/dwg/libredwg/test__test-data__example_2013.dwg", false)
                    .read,
            Tavo::eOk);
    KtDbDsRecords *records = KtDbSystemInternals::getImpDatabase(&db)->dsRecords();
    ASSERT_NE(records, nullptr);
    // The solids and regions are still in the file; their records wait for them in the store.
    const std::map<std::uint64_t, std::uint64_t> expected = {
            {0x176, 1709}, {0x37D, 2196}, {0x2E1, 8798}};
    // Keys are object handles and values the byte lengths of their records. The trace prints the
    // handle in decimal, so a failure for 0x176 is reported under 374.
    for (const auto &[handle, bytes] : expected) {
        SCOPED_TRACE(handle);
        const KtArray<PvStreamBuf *> blocks = records->getDsRecords(KtDbHandle(handle));
        // Must stop the test when it fails, because the next line indexes the first block.
        ASSERT_EQ(blocks.length(), 1);
        EXPECT_EQ(blocks[0]->length(), bytes);
    }
    // The layout, read with the drawing's header, took its thumbnail.
    EXPECT_EQ(records->getDsRecords(KtDbHandle(0x22)).length(), 0);
    KtDbObjectId layoutId;
    // The handle whose record is gone from the store is resolved to an id here, to show that the
    // bytes moved into the layout and were not simply dropped.
    ASSERT_EQ(KtDbSystemInternals::getImpDatabase(&db)->getKtDbObjectId(layoutId, false,
                                                                        KtDbHandle(0x22)),
              Tavo::eOk);
    KtDbObject *layout = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(layout, layoutId, KtDb::kForRead), Tavo::eOk);
    // Guards the static_cast below, which checks nothing itself: an object of another class under
    // this handle has to end the test here.
    ASSERT_NE(KtDbLayout::cast(layout), nullptr);
    EXPECT_EQ(static_cast<const KtDbLayoutImp *>(KtDbSystemInternals::getImpObject(layout))
                      ->dsThumbnail()
                      .length(),
              2279);
    (void)layout->close();
}

TEST_F(PvDwgR24LoaderCorpus, CutFilesAnswerAStatus)
{
    pvDwgExpectCutFilesAnswer(m_dir, r24CorpusFiles(m_dir), "r24-", pvTimeLimit(2.0));
}

TEST(PvDwgR24FileLoader, SectionTextsAreCountedUtf16)
{
    // readString takes a 16-bit count of code units, readString32 a 32-bit count of bytes. A count
    // the stream cannot satisfy makes either throw.
    struct Case
    {
        std::string bytes;
        bool wide; // readString32 rather than readString
        std::wstring text;
        bool fails;
        std::uint64_t end; // the stream position after the read
    };

    using namespace std::string_literals;
    // The s suffix keeps the embedded zeros, and the literals are split because a hex escape runs
    // on through hex digits: "\x00b" would be the single byte 0x0B. In the first case three units
    // follow the two count bytes, so the end is 2 + 3 * 2 = 8. A zero unit inside the count ends
    // the text, yet the counted units after it are still consumed: the third case gives "A" and
    // also ends at 8. An odd last byte under readString32 is consumed without adding a character,
    // hence ends 5 and 9.
    const Case cases[] = {
            {"\x03\x00"
             "A\x00"
             "b\x00"
             "\x00\x00"s,
             false, L"Ab", false, 8},
            {"\x00\x00"
             "A\x00"s,
             false, L"", false, 2},
            {"\x03\x00"
             "A\x00"
             "\x00\x00"
             "c\x00"s,
             false, L"A", false, 8},
            {"\x02\x00"
             "\x3D\xD8\x00\xDE"s,
             false, L"\U0001F600", false, 6},
            {"\x05\x00"
             "A\x00"s,
             false, L"", true, 0},
            {"\x01"s, false, L"", true, 0},
            {"\x04\x00\x00\x00"
             "O\x00"
             "k\x00"s,
             true, L"Ok", false, 8},
            {"\x01\x00\x00\x00"
             "x"s,
             true, L"", false, 5},
            {"\x05\x00\x00\x00"
             "O\x00"
             "k\x00"
             "!"s,
             true, L"Ok", false, 9},
            {"\x00\x00\x00\x00"s, true, L"", false, 4},
            {"\x08\x00\x00\x00"
             "O\x00"s,
             true, L"", true, 0},
            {"\xFF\xFF\xFF\xFF"
             "O\x00"s,
             true, L"", true, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes.size());
        PvFlatMemBuf stream;
        pvDwgFillStream(stream, c.bytes);
        PvDwgR24FileLoader loader;
        loader.setStream(&stream);
        KtString text;
        bool failed = false;
        try {
            text = c.wide ? loader.readString32() : loader.readString();
        } catch (const PvErrorStatus &error) {
            // An exception of another type is not caught here and fails the test by itself.
            failed = true;
            EXPECT_EQ(error.errorType(), Tavo::eDwgObjectImproperlyRead);
        }
        EXPECT_EQ(failed, c.fails);
        // Failing cases list an empty text: the throw comes before the assignment, so text keeps
        // its initial value.
        EXPECT_EQ(std::wstring(text.kwszPtr()), c.text);
        // The position after a failed read is left open; the 0 in those cases is a filler.
        if (!c.fails) {
            EXPECT_EQ(stream.tell(), c.end);
        }
    }
}

TEST_F(PvDwgR24LoaderCorpus, DictionariesRead)
{
    // Dictionary entries keep their keys in the string stream and their ids in the handle stream:
    // the data stream does not move while they are read.
    for (const char *name : {"example_2010", "example_2013", "2013__Line", "2010__Leader"}) {
        SCOPED_TRACE(name);
        KtDbDatabase db(false, true);
        const std::wstring path =
                std::filesystem::path(m_dir + "/dwg/libredwg/test__test-data__" + name + ".dwg")
                        .wstring();
        // Calls readDwgFile directly because the loader, reached through the open input file
        // below, is what the checks look at.
        ASSERT_EQ(db.readDwgFile(path.c_str(), 32, false, nullptr), Tavo::eOk);
        KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(&db);
        const auto *loader = PvDwgFileLoader::cast(imp->inputFile()->controller());
        ASSERT_NE(loader, nullptr);
        ASSERT_EQ(imp->setAllObjectDirty(), Tavo::eOk);
        int dictionaries = 0;
        // The loader lists the type numbers of objects it could not read; 42 is the one counted as
        // a dictionary.
        for (int i = 0; i < loader->unreadTypes().length(); ++i) {
            if (loader->unreadTypes()[i] == 42)
                ++dictionaries;
        }
        EXPECT_EQ(dictionaries, 0);
        // One unread object of another type is tolerated, a dictionary is not.
        EXPECT_LE(loader->unreadHandles().length(), 1);
    }
}

TEST_F(PvDwgR24LoaderCorpus, FuzzSeedsOpen)
{
    // The 2010 and 2013 seeds of the read path's fuzzer are whole drawings.
    int found = 0;
    for (const char *name : {"circle-2013.dwg", "point-2010.dwg", "polyline-2013.dwg"}) {
        SCOPED_TRACE(name);
        const std::string path = std::string(PV_FUZZ_SEED_DIR) + "/dwg-in/" + name;
        // A missing seed does not end the loop, so the others are still tried; the count after the
        // loop turns the gap into a failure.
        if (!std::filesystem::exists(path))
            continue;
        ++found;
        KtDbDatabase db(false, true);
        const PvDwgLoad load = pvDwgReadAndClose(db, path);
        EXPECT_EQ(load.read, Tavo::eOk);
        EXPECT_EQ(load.close, Tavo::eOk);
        EXPECT_GE(pvSpaceCounts(db).size(), 1u);
    }
    EXPECT_EQ(found, 3);
}

TEST_F(PvDwgR24LoaderCorpus, HeaderVariablesAloneLoad)
{
    struct Case
    {
        const char *name;
        int version;
    };

    for (const Case &c : {Case{"example_2010", 29}, Case{"example_2013", 31}}) {
        const std::string bytes =
                pvDwgFileContents(m_dir + "/dwg/libredwg/test__test-data__" + c.name + ".dwg");
        // A file of 1,024 bytes or fewer stops the test before the header check is given it.
        ASSERT_GT(bytes.size(), 0x400u);
        SCOPED_TRACE(c.name);
        // A fatal failure inside the helper returns from the helper alone; the macro ends the test
        // as well, so the second drawing is not tried after it.
        ASSERT_NO_FATAL_FAILURE(
                pvDwgExpectHeaderAloneLoadsWhole<PvDwgR24FileLoader>(bytes, c.version));
    }
}
