// The 2004 writer: the layout of the file it makes (file header, header copy, page and section
// maps) and the drawing read back from it.
#include "PvDwgR18FileWriter.h"

#include "KtDbSystemInternals.h"
#include "PvDbDwgClasses.h"
#include "PvDbSaveLoadTestSupport.h"
#include "PvDwgR18FileLoader.h"
#include "PvDwgTestSupport.h"
#include "PvException.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

class PvDwgR18FileWriterTest : public PvDbSaveLoadDrawingTest
{
protected:
    PvDwgR18FileWriterTest() : PvDbSaveLoadDrawingTest(true) {}

    // The base class sets up first; the class registration then runs before any test saves or
    // reads a drawing.
    void SetUp() override
    {
        PvDbSaveLoadDrawingTest::SetUp();
        ktdbRxInitDwgClasses();
    }
};

} // namespace

TEST_F(PvDwgR18FileWriterTest, SavedDrawingHasTheContainerLayoutAndReadsBack)
{
    // Taken before saving, so a change that the save makes to the drawing in memory would also
    // show up in the comparison at the end.
    const SaveLoadSnapshot before = saveLoadSnapshot(db.get());
    const std::wstring path = tempPath("AC1018", ".dwg");
    const std::string narrow(path.begin(), path.end());
    ASSERT_EQ(db->saveAs(path.c_str(), false, KtDb::kDwgAC1018), Tavo::eOk);
    const std::string bytes = pvDwgFileContents(path);
    // The fixed offsets used below end at 0x80 + 0x6C = 0xEC, so they are all inside a file of
    // this size.
    ASSERT_GT(bytes.size(), 0x100u + 0x6C);
    EXPECT_EQ(bytes.substr(0, 6), "AC1018");
    EXPECT_EQ(static_cast<unsigned char>(bytes[0x11]), 0x1F);
    EXPECT_EQ(static_cast<unsigned char>(bytes[0x12]), 8);
    // The word at 0x28 is the offset of the scrambled block, which the next check compares with
    // the end of the file.
    EXPECT_EQ(pvDwgWord32(bytes, 0x28), 0x80u);
    // The file ends with a copy of the block at 0x80.
    EXPECT_EQ(bytes.substr(bytes.size() - 0x6C), bytes.substr(0x80, 0x6C));

    {
        PvDwgR18FileController container;
        PvFlatMemBuf file;
        file.writeBytes(bytes.data(), std::uint32_t(bytes.size()));
        container.setRawStream(&file);
        ASSERT_TRUE(container.loadHeaderPage());
        const PvDwgR18FileHeader &header = container.fileHeader();
        EXPECT_EQ(header.m_headerCopyOffset, bytes.size() - 0x6C);
        // The section map page takes the id two above the last data page and the page map's
        // own page the one after it.
        EXPECT_EQ(header.m_pageMapId, header.m_sectionMapId + 1);
        // The page map is written last, so the highest page id in the file is its own.
        EXPECT_EQ(header.m_lastPageId, header.m_pageMapId);
        ASSERT_NO_THROW(container.loadPagesMap());
        ASSERT_NO_THROW(container.loadSectionsMap());
        // The id between the last data page and the section map stays unused. If the last data
        // page were 20, the maps would be 22 and 23, and slot 21 would hold -1, the mark of a slot
        // without a page.
        EXPECT_EQ(container.pagesMap()[int(header.m_sectionMapId) - 1].id, -1);
        EXPECT_EQ(container.sectionMap().numEntries(), 12);

        // These ids are fixed by the writer and do not follow from the order of the sections in
        // the map, so they are pinned one by one.
        const struct
        {
            PvSectionMap::SectionType type;
            std::uint32_t id;
        } ids[] = {{PvSectionMap::kHeader, 1},      {PvSectionMap::kAuxHeader, 2},
                   {PvSectionMap::kClasses, 3},     {PvSectionMap::kHandles, 4},
                   {PvSectionMap::kObjects, 7},     {PvSectionMap::kRevHistory, 8},
                   {PvSectionMap::kFileDepList, 12}};

        for (const auto &c : ids) {
            const auto *section =
                    static_cast<const PvDwgR18FileSection *>(container.sectionMap().at(c.type));
            ASSERT_NE(section, nullptr);
            EXPECT_EQ(section->m_sectionId, c.id) << section->m_name.kszPtr();
        }
        // Three zero words: a size and no stored page.
        PvDwgR18FileSection *revHistory = container.section(PvSectionMap::kRevHistory);
        EXPECT_EQ(revHistory->length(), 12u);
        EXPECT_EQ(revHistory->storedPageCount(), 0);
        unsigned char twelve[12];
        // Filled with something other than zero, so zeros afterwards prove that the read wrote
        // them.
        std::memset(twelve, 0xEE, sizeof twelve);
        // No page backs these twelve bytes. The read has to supply zeros by itself and must not
        // count the absence as damage, which the check on damagedPages confirms.
        revHistory->readBytes(twelve, 12);
        EXPECT_TRUE(std::all_of(twelve, twelve + 12, [](unsigned char b) { return b == 0; }));
        EXPECT_NE(container.section(PvSectionMap::kObjects), nullptr);
        EXPECT_EQ(container.damagedPages(), 0);
    }

    KtDbDatabase read(false, true);
    ASSERT_EQ(read.readDwgFile(path.c_str(), 32, false, nullptr), Tavo::eOk);
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(&read);
    // The input is closed before the file is removed, and the comparison comes after both, so it
    // can rest only on what is in memory.
    EXPECT_EQ(imp->closeInput(true), Tavo::eOk);
    std::remove(narrow.c_str());
    saveLoadExpectSameEntities(before, read);
    EXPECT_EQ(saveLoadSnapshot(&read).layouts, before.layouts);
}

TEST(PvDwgR18Paging, SectionsArePagedAndReadBack)
{
    struct Case
    {
        const char *what;
        // The cases use 2 with pages of 0x7400 bytes and 1 with pages of 128 bytes that are stored
        // as they are.
        std::uint32_t compression;
        std::uint32_t length;
        std::uint32_t zeroFrom; // bytes from here on are 0
        // Counts the pages that reach the file, which can be fewer than the length needs.
        int pages;
    };

    // One byte over 0x7400 costs a second page, but 100 zero bytes over it cost none, since a page
    // of zeros is left out. The 300 bytes split into 128 + 128 + 44, hence three pages.
    const Case cases[] = {{"one full page", 2, 0x7400, 0x7400, 1},
                          {"one byte more", 2, 0x7401, 0x7401, 2},
                          {"a last page of zeros", 2, 0x7400 + 100, 0x7400, 1},
                          {"nothing written", 2, 0, 0, 0},
                          {"stored pages", 1, 300, 300, 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        PvDwgR18FileWriter writer;
        PvFlatMemBuf file;
        // Stands for the first 0x100 bytes of a drawing, so the section's pages start behind them
        // and none lies at offset 0.
        const std::vector<unsigned char> start(256, 0);
        file.writeBytes(start.data(), 256);
        writer.setRawStream(&file);
        PvDwgR18FileSection written(&writer);
        // The page size and the compression have to match and are set before the section is opened
        // for writing.
        written.setPageSize(c.compression == 2 ? 0x7400 : 128);
        written.m_compression = c.compression;
        written.m_sectionId = 5;
        written.m_name = KtString("AcDb:Test");
        written.openW();
        std::vector<unsigned char> bytes(c.length);
        // The pattern gives each filled page a byte that isn't zero, so none of them is left out
        // by chance. Even the lone byte at 0x7400 becomes 1, as 0x7400 * 13 is a multiple of 256.
        // Bytes from zeroFrom on keep the vector's zeros.
        for (std::uint32_t i = 0; i < c.zeroFrom; ++i)
            bytes[i] = static_cast<unsigned char>(i * 13 + 1);
        if (!bytes.empty())
            written.writeBytes(bytes.data(), c.length);
        // Brings out the last, partly filled page; the page count is right only after it.
        writer.flushSection(&written);
        // The length includes trailing zeros for which no page was stored; without it the reader
        // could not bring them back.
        EXPECT_EQ(written.length(), c.length);
        ASSERT_EQ(written.storedPageCount(), c.pages);

        // Through its section-map record, as the loader finds it.
        PvFlatMemBuf record;
        written.write(&record);
        record.rewind();
        // Built on the same writer, because the record holds only page ids and the writer knows
        // where those pages lie.
        PvDwgR18FileSection read(&writer);
        read.read(&record);
        EXPECT_STREQ(read.m_name.kszPtr(), "AcDb:Test");
        EXPECT_EQ(read.pageSize(), written.pageSize());
        ASSERT_EQ(read.length(), c.length);
        // The 0xEE filling would show through wherever the read left bytes untouched, above all in
        // the page that was not stored.
        std::vector<unsigned char> back(c.length, 0xEE);
        if (c.length != 0)
            read.readBytes(back.data(), c.length);
        EXPECT_EQ(read.m_damagedPages, 0);
        EXPECT_EQ(back, bytes);
    }
}
