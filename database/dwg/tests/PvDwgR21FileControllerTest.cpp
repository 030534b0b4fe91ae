// The reading side of the 2007 container on real drawings: header page, maps and sections, and
// damaged or cut copies of them.
#include "PvDwgR21FileController.h"

#include "PvDbR21ContainerFuzzDriver.h"
#include "PvFlatMemBuf.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// PV_CORPUS_DIR wins over pvCorpusDir() whenever it is set. Only a null result falls back, so a
// variable set to an empty string still counts as the root.
std::string r21CorpusFile(const char *name)
{
    const char *dir = std::getenv("PV_CORPUS_DIR");
    return (dir ? std::string(dir) : pvCorpusDir()) + "/dwg/libredwg/" + name;
}

// A file that cannot be opened gives an empty vector, not an error; SetUp relies on this to skip.
std::vector<unsigned char> r21FileBytes(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(file), {});
}

// Copies only the first length bytes, which is how the tests make cut files. The length must not
// exceed bytes.size().
void r21Fill(PvFlatMemBuf &buffer, const std::vector<unsigned char> &bytes, std::size_t length)
{
    buffer.resize(length);
    if (length != 0)
        std::copy(bytes.begin(), bytes.begin() + length, buffer.buffer());
    buffer.rewind();
}

class PvDwgR21FileControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_bytes = r21FileBytes(r21CorpusFile("test__test-data__example_2007.dwg"));
        // A skip in SetUp keeps the test body from running, so the tests can subtract 1 from the
        // size without a check of their own.
        if (m_bytes.size() < 0x480)
            GTEST_SKIP() << "no corpus";
    }

    // The file as read from disk. Tests copy it into a buffer of their own and damage or cut that
    // copy.
    std::vector<unsigned char> m_bytes;
};

} // namespace

TEST_F(PvDwgR21FileControllerTest, ReadsTheMapsAndEverySectionOfARealDrawing)
{
    PvFlatMemBuf raw;
    r21Fill(raw, m_bytes, m_bytes.size());
    PvDwgR21FileController controller;
    ASSERT_EQ(pvR21OpenContainer(controller, raw), Tavo::eOk);
    EXPECT_EQ(controller.damagedPages(), 0);
    EXPECT_EQ(controller.fileHeader().headerSize, 0x70u);
    EXPECT_EQ(controller.fileHeader().fileSize, m_bytes.size());
    for (const wchar_t *name : {L"AcDb:Header", L"AcDb:Classes", L"AcDb:Handles",
                                L"AcDb:AcDbObjects", L"AcDb:AuxHeader"}) {
        const PvDwgR21SectionInfo *section = controller.findSection(name);
        ASSERT_NE(section, nullptr);
        EXPECT_GT(section->dataSize, 0u);
    }
    // The header section opens with its sentinel.
    PvFlatMemBuf header;
    ASSERT_EQ(controller.readSection(*controller.findSection(L"AcDb:Header"), header), Tavo::eOk);
    static const unsigned char kSentinel[4] = {0xCF, 0x7B, 0x1F, 0x23};
    EXPECT_TRUE(std::equal(kSentinel, kSentinel + 4, header.buffer()));
}

TEST_F(PvDwgR21FileControllerTest, ADataPageFailingItsCrcReadsAsZeroAndIsCounted)
{
    PvFlatMemBuf raw;
    r21Fill(raw, m_bytes, m_bytes.size());
    PvDwgR21FileController controller;
    // Opened while the bytes are still whole, so the maps are sound and the damage done below can
    // only show when the section is read.
    ASSERT_EQ(pvR21OpenContainer(controller, raw), Tavo::eOk);
    const PvDwgR21SectionInfo *objects = controller.findSection(L"AcDb:AcDbObjects");
    ASSERT_NE(objects, nullptr);
    ASSERT_FALSE(objects->pages.empty());
    const std::uint64_t at = controller.pageOffset(objects->pages[0].id);
    // An offset of 0 means no place for the page; going on would damage the start of the file
    // instead.
    ASSERT_NE(at, 0u);
    // Damage beyond what the codewords can correct: 40 bytes in a row of one page.
    for (std::uint64_t i = 0; i < 40 * 256 && at + i < raw.length(); i += 1)
        raw.buffer()[at + i] ^= 0x5A;
    PvFlatMemBuf section;
    ASSERT_EQ(controller.readSection(*objects, section), Tavo::eOk);
    // The status above stays eOk in spite of the bad page, so this count is what tells the caller
    // of the loss.
    EXPECT_EQ(controller.damagedPages(), 1);
    const std::uint64_t size = objects->pages[0].dataSize;
    EXPECT_EQ(std::count(section.buffer(), section.buffer() + size, 0), std::ptrdiff_t(size));
}

TEST_F(PvDwgR21FileControllerTest, CutFilesAnswerWithoutCrashing)
{
    for (int part = 0; part < 10; ++part) {
        // The 37 bytes per step move the cuts off even tenths: with 200000 bytes, part 3 gives
        // 60000 + 111 = 60111. Part 0 is an empty file.
        const std::size_t length = m_bytes.size() * part / 10 + 37 * part;
        SCOPED_TRACE(length);
        PvFlatMemBuf raw;
        // The cap keeps each copy at least one byte short: with 2000 bytes, part 9 would ask for
        // 1800 + 333 = 2133 and gets 1999.
        r21Fill(raw, m_bytes, std::min(length, m_bytes.size() - 1));
        PvDwgR21FileController controller;
        const Tavo::ErrorStatus es = pvR21OpenContainer(controller, raw);
        // The header copy at the end is gone, so the maps may still be whole; what is lost must
        // show as a status or as counted pages.
        if (es == Tavo::eOk && length > 0x480) {
            EXPECT_TRUE(controller.damagedPages() > 0 || !controller.sections().empty()
                        || controller.pages().empty());
        }
    }
}
