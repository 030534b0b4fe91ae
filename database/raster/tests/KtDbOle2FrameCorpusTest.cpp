// The OLE2 frame of the corpus's 2000 drawing: its whole item block comes back byte for byte
// through a DXF save and through an AC1015 DWG save.

#include "KtDbOle2Frame.h"
#include "KtDbOle2FrameImp.h"
#include "KtDbSystemInternals.h"
#include "KtOleItemHandler.h"
#include "PvDbDxfCorpusWalk.h"
#include "PvDbSaveLoadTestSupport.h"
#include "PvFlatMemBuf.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

/// The item blocks of every OLE2 frame of every block of db, in the order found.
std::vector<std::vector<unsigned char>> oleCorpusBlocks(KtDbDatabase &db,
                                                        std::vector<CRectangle3d> *corners)
{
    // Also the result when the block table cannot be opened, so a caller sees zero frames and not
    // an error.
    std::vector<std::vector<unsigned char>> blocks;
    KtDbBlockTable *table = nullptr;
    if (db.getBlockTable(table, KtDb::kForRead) != Tavo::eOk)
        return blocks;
    pvForEachBlockRecord(table, [&](KtDbBlockTableRecord *record, const wchar_t *) {
        KtDbBlockTableRecordIterator *it = nullptr;
        (void)record->newIterator(it);
        // The status of newIterator is not looked at. The pointer starts as null, and the test for
        // it here covers an iterator that was not made.
        for (; it && !it->done(); it->step()) {
            KtDbEntity *entity = nullptr;
            // An entity that does not open is passed over; there is nothing to close for it, and
            // the loop still steps on.
            if (it->getEntity(entity, KtDb::kForRead) != Tavo::eOk)
                continue;
            if (auto *frame = KtDbOle2Frame::cast(entity)) {
                const auto *imp =
                        static_cast<KtDbOle2FrameImp *>(KtDbSystemInternals::getImpObject(frame));
                PvFlatMemBuf out;
                (void)imp->writeItemBlock(&out);
                // The bytes are copied because the memory buffer ends with this scope.
                blocks.emplace_back(out.buffer(), out.buffer() + out.length());
                if (corners) {
                    CRectangle3d c;
                    frame->position(c);
                    // One rectangle is added for each block, so corners[i] always belongs to
                    // blocks[i].
                    corners->push_back(c);
                }
            }
            (void)entity->close();
        }
        // The iterator belongs to the caller. Deleting a null one does nothing.
        delete it;
    });
    (void)table->close();
    return blocks;
}

class KtDbOle2FrameCorpusTest : public PvDbSaveLoadDrawingTest
{
protected:
    KtDbOle2FrameCorpusTest() : PvDbSaveLoadDrawingTest(true) {}
};

} // namespace

TEST_F(KtDbOle2FrameCorpusTest, TheFrameOfThe2000DrawingComesBackByteForByte)
{
    if (!pvDbHasCorpus())
        GTEST_SKIP() << "no corpus";
    const std::string full = pvDbCorpusPath() + "/dxf/libredwg/test__test-data__2000__TS1.dxf";
    KtDbDatabase source(false, true);
    ASSERT_EQ(source.dxfIn(std::wstring(full.begin(), full.end()).c_str()), Tavo::eOk);
    std::vector<CRectangle3d> corners;
    const auto blocks = oleCorpusBlocks(source, &corners);
    // This must be fatal, since the first block and the first corners are read right after it.
    ASSERT_EQ(blocks.size(), 1u);
    const std::vector<unsigned char> &block = blocks[0];
    // 128 bytes stand ahead of the document, and 128 + 364544 = 364672, so the document ends
    // exactly where the block does.
    ASSERT_EQ(block.size(), 364672u);
    // The division rounds up, but here it comes out even: 11396 × 32 = 364672.
    EXPECT_EQ(11396u, (block.size() + 31) / 32);
    // The handler part starts at 106: five fields, then the data size and the document.
    const std::uint32_t size = block[124] | (block[125] << 8) | (block[126] << 16)
                               | (static_cast<std::uint32_t>(block[127]) << 24);
    // The four bytes are put together with the lowest first: 0x00059000 is 364544.
    EXPECT_EQ(size, 364544u);
    // These four bytes open the signature of an OLE compound file, so the document starts right
    // after its size.
    EXPECT_EQ(std::vector<unsigned char>(block.begin() + 128, block.begin() + 132),
              (std::vector<unsigned char>{0xD0, 0xCF, 0x11, 0xE0}));
    // The corners make a rectangle whose sides do not cross: lower-left to lower-right runs
    // along the bottom, upper-left sits above lower-left.
    const CRectangle3d &c = corners[0];
    EXPECT_LT(c.lowLeft.x, c.lowRight.x);
    EXPECT_GT(c.upLeft.y, c.lowLeft.y);
    EXPECT_NEAR(c.lowLeft.x, c.upLeft.x, 1e-9);
    EXPECT_NEAR(c.lowRight.x, c.upRight.x, 1e-9);

    // Both passes write the same source database, so the first save must leave its frame unchanged
    // for the second and for the DWG save below.
    for (KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1015, KtDb::kDwgAC1027}) {
        const std::wstring dxf = tempPath("olecorpus");
        ASSERT_EQ(source.dxfOut(dxf.c_str(), 16, version), Tavo::eOk);
        KtDbDatabase read(false, true);
        EXPECT_EQ(loadAndRemove(read, dxf), Tavo::eOk);
        const auto again = oleCorpusBlocks(read, nullptr);
        ASSERT_EQ(again.size(), 1u) << version;
        // The whole block is compared, so a change in the fields ahead of the document would show
        // as well as one inside it.
        EXPECT_TRUE(again[0] == block) << "DXF " << version;
    }

    const std::wstring dwg = tempPath("olecorpus", ".dwg");
    ASSERT_EQ(source.saveAs(dwg.c_str(), false, KtDb::kDwgAC1015), Tavo::eOk);
    KtDbDatabase read(false, true);
    EXPECT_EQ(read.readDwgFile(dwg.c_str()), Tavo::eOk);
    // The file is removed before the blocks are read, so the frame has to come from what the
    // database already holds and not from opening the name again.
    std::remove(std::string(dwg.begin(), dwg.end()).c_str());
    const auto again = oleCorpusBlocks(read, nullptr);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_TRUE(again[0] == block) << "DWG AC1015";
}

TEST_F(KtDbOle2FrameCorpusTest, TheFrameOfThe2000DwgLoadsWithItsDocument)
{
    if (!pvDbHasCorpus())
        GTEST_SKIP() << "no corpus";
    const std::string full = pvDbCorpusPath() + "/dwg/libredwg/test__test-data__2000__TS1.dwg";
    KtDbDatabase source(false, true);
    ASSERT_EQ(source.readDwgFile(std::wstring(full.begin(), full.end()).c_str()), Tavo::eOk);
    const auto blocks = oleCorpusBlocks(source, nullptr);
    ASSERT_EQ(blocks.size(), 1u);
    // Guards the range below, which reaches up to byte 132. Unlike in the DXF test, the full size
    // is not pinned here.
    ASSERT_GT(blocks[0].size(), 132u);
    EXPECT_EQ(std::vector<unsigned char>(blocks[0].begin() + 128, blocks[0].begin() + 132),
              (std::vector<unsigned char>{0xD0, 0xCF, 0x11, 0xE0}));
}
