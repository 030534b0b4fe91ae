// A cell of several contents laid out as one block, and a table broken into parts.

#include "KtDbBlockReference.h"
#include "KtDbExtents.h"
#include "KtDbLine.h"
#include "KtDbMText.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbTableLayout.h"
#include "PvDbTableTestSupport.h"
#include "TavoMemory.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Checks how the contents of one cell are arranged into a single block and how a table is divided
// into further tables. The first tests feed made-up measurements to the arranging routines and
// compare the positions, scales and sizes that come back. The next ones measure real cells, whose
// contents go into an anonymous block that the cell then refers to. The last ones read back break
// settings and row heights and split a ten-row table by row ranges. The fixture's own table stays
// outside the database, so tests that need a group block append another table to model space and
// close it when done.
constexpr double kBreakTestTol = 1e-9;

// These are EXPECTs, so a wrong x still leaves y and z compared, and the calling test runs on to
// its next check.
void breakTestExpectPoint(const KtGePoint3d &actual, const KtGePoint3d &expected)
{
    EXPECT_NEAR(actual.x, expected.x, kBreakTestTol);
    EXPECT_NEAR(actual.y, expected.y, kBreakTestTol);
    EXPECT_NEAR(actual.z, expected.z, kBreakTestTol);
}

// Measured records of one cell, made by hand; the entities go with them.
struct BreakTestRecords
{
    // Handed by reference to the arranging routines, which move the entities and also write the
    // scale, size and offset they settled on back into the records. A test can therefore check
    // both the entity and its record.
    KtArray<KtTableCellCalcCache> records;

    // The records hold raw pointers and this destructor is what frees them, so a filled struct
    // must not be copied: both copies would delete the same entities. Records from addEmpty are
    // expected to hold a null entity, for which delete does nothing.
    ~BreakTestRecords()
    {
        for (int i = 0; i < records.length(); ++i)
            delete records[i].m_entity;
    }

    // The text has no contents; its size comes from the record alone, so the expected positions do
    // not depend on a font. The returned pointer is borrowed and lives as long as the struct.
    KtDbMText *addText(double width, double height)
    {
        auto *text = new KtDbMText;
        KtTableCellCalcCache record;
        record.m_hasEntity = 1;
        record.m_width = width;
        record.m_height = height;
        record.m_entity = text;
        records.append(record);
        return text;
    }

    // scale 0 is a block fitted to the room; offset the minimum corner of its extents.
    KtDbBlockReference *addBlock(double width, double height, double scale,
                                 const KtGePoint3d &offset = KtGePoint3d::kOrigin)
    {
        // The reference points at no block record. The routines have to work from the width,
        // height and minimum corner in the record, since there is no geometry to measure.
        auto *block = new KtDbBlockReference;
        KtTableCellCalcCache record;
        record.m_hasEntity = 1;
        record.m_width = width;
        record.m_height = height;
        record.m_scale = scale;
        // The offset goes in as the minimum corner but does not stay so: the arranging routine
        // overwrites it, as the side by side test shows with a y that goes in as 1 and comes out
        // as 4.
        record.m_position[0] = offset.x;
        record.m_position[1] = offset.y;
        record.m_position[2] = offset.z;
        record.m_entity = block;
        records.append(record);
        return block;
    }

    // A content that measured nothing: it takes no place.
    void addEmpty() { records.append(KtTableCellCalcCache()); }

    // Gives read access only, so tests look at results through this and pass the records member
    // itself where a routine has to write.
    const KtTableCellCalcCache &operator[](int i) const { return records[i]; }
};

class KtDbTableBreakTest : public PvDbTableTest
{
protected:
    void SetUp() override
    {
        PvDbTableTest::SetUp();
        // Four rows 3 high and three columns 8 wide. This table is not appended to the database,
        // which is enough for the arranging routines because they only read its alignment and
        // spacing and move entities the test made.
        m_table.reset(newTable(4, 3, 3.0, 8.0));
        // The two spacings differ, 0.5 across and 0.25 down, so a routine that took the wrong one
        // would miss the expected positions.
        ASSERT_EQ(content()->setMargin(2, 1, KtDb::kCellMarginHorzSpacing, 0.5), Tavo::eOk);
        ASSERT_EQ(content()->setMargin(2, 1, KtDb::kCellMarginVertSpacing, 0.25), Tavo::eOk);
    }

    // Borrowed from the table's implementation: it is valid while m_table lives and must not be
    // deleted.
    KtDbTableContent *content() const { return KtDbTableImp::of(m_table.get())->getContentPtr(); }

    // Every row type of the table's style aligns its cells so.
    static void align(KtDbTable *table, KtDb::CellAlignment alignment)
    {
        // The alignment is written to the style object and not to the table, so any other table
        // that uses the same style changes with it.
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, table->tableStyle(), KtDb::kForWrite), Tavo::eOk);
        ASSERT_EQ(KtDbTableStyle::cast(object)->setAlignment(alignment, 7), Tavo::eOk);
        ASSERT_EQ(object->close(), Tavo::eOk);
        // Reads the value back through the table, which proves that cell (2, 1) takes its
        // alignment from the style and has no override of its own hiding it.
        ASSERT_EQ(table->alignment(2, 1), alignment);
    }

    void align(KtDb::CellAlignment alignment) { align(m_table.get(), alignment); }

    // Two texts in cell (2, 1) of the table in the given layout.
    static void fillTwoTexts(KtDbTable *table, KtDb::CellContentLayout layout)
    {
        // The contents are written in index order, 0 then 1, and the layout is set once both are
        // there. The final check on the cell type makes sure the cell really counts as one of
        // several contents before a test measures it.
        KtDbTableContent *data = KtDbTableImp::of(table)->getContentPtr();
        ASSERT_EQ(data->setText(2, 1, 0, L"first"), Tavo::eOk);
        ASSERT_EQ(data->setText(2, 1, 1, L"second text"), Tavo::eOk);
        ASSERT_EQ(data->setContentLayout(2, 1, layout), Tavo::eOk);
        ASSERT_EQ(table->cellType(2, 1), KtDb::kMultipleContentCell);
    }

    // What the first text of cell (2, 1) measures alone in width x height; its entity goes.
    static void measureFirstText(KtDbTable *table, double width, double height,
                                 KtTableCellCalcCache &measured)
    {
        // The last argument picks content 0. Only the measured width and height are wanted, so the
        // text made along the way is deleted and the pointer cleared; otherwise the caller would
        // hold a dangling entity.
        KtDbTableImp::calcTextCell(table, 2, 1, width, height, measured, 0);
        delete measured.m_entity;
        measured.m_entity = nullptr;
        // A failed ASSERT leaves this helper but not the test that called it. Callers wrap the
        // call in ASSERT_NO_FATAL_FAILURE so that they stop too and do not compute with an empty
        // measurement.
        ASSERT_EQ(measured.m_hasEntity, 1);
    }

    // Cell (2, 1) of several contents measured in width x height; owned keeps the entity it
    // becomes.
    static void measureGroup(KtDbTable *table, double width, double height,
                             KtTableCellCalcCache &cache, std::unique_ptr<KtDbEntity> &owned)
    {
        KtDbTableImp::calcMultipleContentCell(table, 2, 1, width, height, cache);
        // Ownership is taken before the check below, so a failed check does not leak the entity.
        // The cache keeps the same pointer, which means cache.m_entity may be used only while
        // owned is alive.
        owned.reset(cache.m_entity);
        ASSERT_EQ(cache.m_hasEntity, 1);
    }

    // A block "BOX" holding one line from the origin to (4, 2).
    KtDbObjectId addBox()
    {
        // The line gives the block extents of 4 x 2 with the minimum corner at the block's origin,
        // so a reference's insertion point is also the lower left corner of what it shows.
        KtDbObjectId id;
        KtDbBlockTableRecord *record = addBlockRecord(L"BOX", id);
        KtDbObjectId lineId;
        auto *line = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(4, 2, 0));
        EXPECT_EQ(record->appendKtDbEntity(lineId, line), Tavo::eOk);
        (void)line->close();
        (void)record->close();
        // The line and the record are both closed by now; the caller gets just the id and opens
        // the record again if it needs it.
        return id;
    }

    // Calls visit for every entity of the record, in order.
    static void visitRecord(const KtDbObjectId &recordId,
                            const std::function<void(int, KtDbEntity *)> &visit)
    {
        // Takes an id and opens the record itself, so the caller must have closed any write access
        // to that record first.
        KtDbBlockTableRecord *record = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(recordId, record, KtDb::kForRead), Tavo::eOk);
        KtDbBlockTableRecordIterator *iterator = nullptr;
        ASSERT_EQ(record->newIterator(iterator), Tavo::eOk);
        // The caller of newIterator has to free the iterator, and the unique_ptr does so even when
        // the ASSERT inside the loop returns early.
        std::unique_ptr<KtDbBlockTableRecordIterator> owned(iterator);
        int index = 0;
        for (; !iterator->done(); iterator->step()) {
            KtDbEntity *entity = nullptr;
            ASSERT_EQ(iterator->getEntity(entity, KtDb::kForRead), Tavo::eOk);
            // The entity is open for the length of this call, so a visitor copies out what it
            // needs. An ASSERT inside a visitor ends that one visit only, and the loop still
            // closes the entity and goes on.
            visit(index++, entity);
            (void)entity->close();
        }
        (void)record->close();
    }

    // Owned by the fixture because it never enters a database. Tables that a test appends to model
    // space belong to the database instead and are closed, not deleted.
    std::unique_ptr<KtDbTable> m_table;
};

} // namespace

// ---- arranging the contents -----------------------------------------------------------------

TEST_F(KtDbTableBreakTest, SideBySideContentsKeepTheirTopsLevelWithTheFirst)
{
    align(KtDb::kTopLeft);
    BreakTestRecords cell;
    KtDbMText *first = cell.addText(2.0, 1.0);
    cell.addEmpty();
    KtDbMText *second = cell.addText(3.0, 0.5);
    // A fixed block of 2 x 4 whose extents start at (1, 1): its top is brought to the first's.
    KtDbBlockReference *fixed = cell.addBlock(2.0, 4.0, 1.0, KtGePoint3d(1, 1, 0));
    // The empty record adds neither width nor spacing: the second text starts at 2 + 0.5 = 2.5,
    // where counting the empty one would give a second gap and 3.0.
    KtDbTableImp::multipleHorizontal(m_table.get(), 2, 1, 10.0, 10.0, cell.records);

    // In a row the first content stands on y = 0, so a text 1 high with a top left attachment is
    // located at y = 1. That top is the level the others are brought to.
    breakTestExpectPoint(first->location(), KtGePoint3d(0.0, 1.0, 0.0));
    breakTestExpectPoint(second->location(), KtGePoint3d(2.5, 1.0, 0.0));
    // Offset y 1 + (4 - 1) = 4, placed at x 2.5 + 3 + 0.5 = 6 less offset x 1.
    EXPECT_NEAR(cell[3].m_position[1], 4.0, kBreakTestTol);
    // The block's top must be at 1 and it is 4 high, so its bottom is at -3. Its extents start 1
    // above the insertion point, which puts that point at -4, the recorded offset with its sign
    // turned.
    breakTestExpectPoint(fixed->position(), KtGePoint3d(5.0, -4.0, 0.0));
    EXPECT_NEAR(fixed->scaleFactors().sx, 1.0, kBreakTestTol);

    // Middle alignment centres the others on the first one's middle.
    align(KtDb::kMiddleRight);
    // The same records are arranged a second time. With a middle right attachment the location is
    // the middle of the right edge: x is 2 for the first text and 2.5 + 3 = 5.5 for the second,
    // and y is half of the first one's height.
    KtDbTableImp::multipleHorizontal(m_table.get(), 2, 1, 10.0, 10.0, cell.records);
    breakTestExpectPoint(first->location(), KtGePoint3d(2.0, 0.5, 0.0));
    breakTestExpectPoint(second->location(), KtGePoint3d(5.5, 0.5, 0.0));
}

// A stack starts with its top at y = 0 and grows downward, whereas a row stands its first content
// on y = 0. The first text, 4 x 1 and attached at its middle, is therefore located at (4 / 2, -1 /
// 2).
TEST_F(KtDbTableBreakTest, StackedContentsLineUpWithTheFirstAndGoDownByTheSpacing)
{
    align(KtDb::kMiddleCenter);
    BreakTestRecords cell;
    KtDbMText *first = cell.addText(4.0, 1.0);
    KtDbMText *second = cell.addText(2.0, 1.0);
    KtDbBlockReference *block = cell.addBlock(2.0, 1.0, 1.0);
    KtDbTableImp::multipleVertical(m_table.get(), 2, 1, 10.0, 10.0, cell.records);

    breakTestExpectPoint(first->location(), KtGePoint3d(2.0, -0.5, 0.0));
    // Centred on half the first's width, 1 + 0.25 below it.
    breakTestExpectPoint(second->location(), KtGePoint3d(2.0, -1.25 - 0.5, 0.0));
    // Its top at -2.5, its centre on x = 2: offset (2 / 2 - 4 / 2, 1).
    breakTestExpectPoint(block->position(), KtGePoint3d(1.0, -2.5 - 1.0, 0.0));
}

TEST_F(KtDbTableBreakTest, FittedBlocksTakeTheSmallerRatioStackedAndTheWidthRatioInFlow)
{
    align(KtDb::kTopLeft);
    {
        BreakTestRecords cell;
        // The scale of 0 asks for fitting. The room of 2 x 3 gives the ratios 2 / 4 = 0.5 and 3 /
        // 1 = 3, and the smaller one wins so that the block fits both ways.
        KtDbBlockReference *block = cell.addBlock(4.0, 1.0, 0.0, KtGePoint3d(2, 2, 0));
        KtDbTableImp::multipleHorizontal(m_table.get(), 2, 1, 2.0, 3.0, cell.records);
        EXPECT_NEAR(cell[0].m_scale, 0.5, kBreakTestTol);
        EXPECT_NEAR(cell[0].m_width, 2.0, kBreakTestTol);
        EXPECT_NEAR(cell[0].m_height, 0.5, kBreakTestTol);
        EXPECT_NEAR(block->scaleFactors().sy, 0.5, kBreakTestTol);
        // The extents' corner shrinks with the block: (2, 2) times 0.5 is (1, 1), and the
        // insertion point goes back by that much to bring the visible corner to the origin.
        breakTestExpectPoint(block->position(), KtGePoint3d(-1.0, -1.0, 0.0));
    }
    {
        BreakTestRecords cell;
        cell.addBlock(4.0, 1.0, 0.0);
        // Here the height decides: 8 / 4 = 2 against 0.25 / 1 = 0.25.
        KtDbTableImp::multipleVertical(m_table.get(), 2, 1, 8.0, 0.25, cell.records);
        EXPECT_NEAR(cell[0].m_scale, 0.25, kBreakTestTol);
    }
    {
        // The flow looks at the width alone, however tall the block grows.
        BreakTestRecords cell;
        cell.addBlock(4.0, 1.0, 0.0);
        // No height is passed at all. The ratio is 12 / 4 = 3, and the height grows with it from 1
        // to 3. The false asks for contents side by side, true for one under the other.
        KtDbTableImp::multipleFlow(m_table.get(), 2, 1, 12.0, false, cell.records);
        EXPECT_NEAR(cell[0].m_scale, 3.0, kBreakTestTol);
        EXPECT_NEAR(cell[0].m_height, 3.0, kBreakTestTol);
    }
}

// A block without width or height, or a cell without room, gives no ratio to fit by.
TEST_F(KtDbTableBreakTest, ABlockThatCannotBeFittedKeepsItsOwnSize)
{
    // The first two cases would divide by zero, and the third would give a negative ratio and
    // mirror the block. All must end with scale 1, since leaving the 0 that asked for fitting
    // would make the block vanish.
    const struct
    {
        const char *name;
        double width;
        double height;
        double room;
    } cases[] = {
            {"no width", 0.0, 1.0, 2.0},
            {"no height", 2.0, 0.0, 2.0},
            {"no room", 2.0, 1.0, -3.0},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        BreakTestRecords cell;
        KtDbBlockReference *block = cell.addBlock(c.width, c.height, 0.0);
        // The same room is passed as width and height, so the negative value of the last case
        // applies to both directions.
        KtDbTableImp::multipleHorizontal(m_table.get(), 2, 1, c.room, c.room, cell.records);
        EXPECT_DOUBLE_EQ(cell[0].m_scale, 1.0);
        EXPECT_DOUBLE_EQ(cell[0].m_width, c.width);
        EXPECT_NEAR(block->scaleFactors().sx, 1.0, kBreakTestTol);
    }
    // The flow has its own fitting by width, so the zero width is tried there as well.
    BreakTestRecords flow;
    flow.addBlock(0.0, 1.0, 0.0);
    KtDbTableImp::multipleFlow(m_table.get(), 2, 1, 5.0, true, flow.records);
    EXPECT_DOUBLE_EQ(flow[0].m_scale, 1.0);
}

TEST_F(KtDbTableBreakTest, AFlowOneUnderTheOtherStartsEveryContentAtTheLeftEdge)
{
    // With a bottom right attachment the location is the lower right corner, so the expected x is
    // each text's own width, 4 and 2, which shows that both start at x = 0 and do not share a
    // right edge.
    align(KtDb::kBottomRight);
    BreakTestRecords cell;
    KtDbMText *first = cell.addText(4.0, 1.0);
    KtDbMText *second = cell.addText(2.0, 0.5);
    KtDbBlockReference *block = cell.addBlock(8.0, 2.0, 0.0, KtGePoint3d(1, 0, 0));
    KtDbTableImp::multipleFlow(m_table.get(), 2, 1, 4.0, true, cell.records);

    breakTestExpectPoint(first->location(), KtGePoint3d(4.0, -1.0, 0.0));
    breakTestExpectPoint(second->location(), KtGePoint3d(2.0, -1.25 - 0.5, 0.0));
    // Fitted to the width 4 by 0.5: 4 x 1 from its left edge, its top at -2.
    EXPECT_NEAR(cell[2].m_scale, 0.5, kBreakTestTol);
    // The corner offset of 1 is scaled to 0.5, hence x = -0.5. The second text ends at -1.75, the
    // gap of 0.25 brings the block's top to -2, and its fitted height of 1 puts the insertion
    // point at -3.
    breakTestExpectPoint(block->position(), KtGePoint3d(-0.5, -2.0 - 1.0, 0.0));
}

// ---- a whole cell ---------------------------------------------------------------------------

TEST_F(KtDbTableBreakTest, ACellOfSeveralContentsBecomesOneBlockPlacedInTheCell)
{
    KtDbTable *table = newTable(4, 3, 3.0, 8.0);
    // The group needs a block table to live in, so the table goes into model space before its cell
    // is measured.
    appendToModelSpace(table);
    KtDbTableContent *data = KtDbTableImp::of(table)->getContentPtr();
    ASSERT_EQ(data->setMargin(2, 1, KtDb::kCellMarginHorzSpacing, 0.5), Tavo::eOk);
    align(table, KtDb::kTopLeft);
    fillTwoTexts(table, KtDb::kCellContentLayoutStackedHorizontal);

    // What the first text measures in its share of the cell.
    KtTableCellCalcCache alone;
    // Contents side by side share the width equally, so the text must be measured in 8 / 2 = 4 to
    // get the width used inside the group.
    ASSERT_NO_FATAL_FAILURE(measureFirstText(table, 8.0 / 2, 3.0, alone));
    const double firstWidth = alone.m_width;

    KtTableCellCalcCache cache;
    std::unique_ptr<KtDbEntity> owned;
    ASSERT_NO_FATAL_FAILURE(measureGroup(table, 8.0, 3.0, cache, owned));
    auto *reference = KtDbBlockReference::cast(cache.m_entity);
    ASSERT_NE(reference, nullptr);
    // Any fitting happens to the contents inside the group, so the reference to the whole group is
    // not scaled again.
    EXPECT_DOUBLE_EQ(cache.m_scale, 1.0);

    KtDbBlockTableRecord *group = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(reference->blockTableRecord(), group, KtDb::kForRead), Tavo::eOk);
    KtString name;
    ASSERT_EQ(group->getName(name), Tavo::eOk);
    // Only the prefix is compared, because the rest of an anonymous block's name is assigned by
    // the database.
    EXPECT_EQ(std::wstring(name.kwszPtr()).substr(0, 2), L"*U");
    (void)group->close();

    std::vector<std::wstring> texts;
    std::vector<KtGePoint3d> locations;
    visitRecord(reference->blockTableRecord(), [&](int, KtDbEntity *entity) {
        auto *text = KtDbMText::cast(entity);
        ASSERT_NE(text, nullptr);
        wchar_t *contents = text->contents();
        // The string is copied before its buffer is freed. contents() hands out memory that the
        // caller has to release, and it is tested for null before a wstring is built from it.
        texts.push_back(contents ? contents : L"");
        void *buffer = contents;
        ktutDelBuffer(buffer);
        locations.push_back(text->location());
    });
    // The ASSERTs in the visitor cannot stop the test, so this count guards the indexing below
    // against a missing text.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], L"first");
    EXPECT_EQ(texts[1], L"second text");
    EXPECT_NEAR(locations[0].x, 0.0, kBreakTestTol);
    EXPECT_NEAR(locations[1].x, firstWidth + 0.5, kBreakTestTol);
    EXPECT_NEAR(locations[1].y, locations[0].y, kBreakTestTol);

    KtDbExtents extents;
    ASSERT_EQ(reference->getGeomExtents(extents), Tavo::eOk);
    const KtGePoint3d insert =
            getInsertPoint(table, 2, 1, 8.0, 3.0, extents.minPoint(), extents.maxPoint());
    EXPECT_NEAR(cache.m_position[0], insert.x, kBreakTestTol);
    EXPECT_NEAR(cache.m_position[1], insert.y, kBreakTestTol);
    EXPECT_DOUBLE_EQ(cache.m_position[2], 0.0);
    (void)table->close();
}

TEST_F(KtDbTableBreakTest, ABlockStackedUnderATextGoesBelowItByTheSpacing)
{
    KtDbTable *table = newTable(4, 3, 3.0, 8.0);
    appendToModelSpace(table);
    KtDbTableContent *data = KtDbTableImp::of(table)->getContentPtr();
    align(table, KtDb::kTopLeft);
    ASSERT_EQ(data->setText(2, 1, 0, L"label"), Tavo::eOk);
    // Content 1 has to be created before a block id can be assigned to it; the call returns the
    // index of the new content.
    ASSERT_EQ(data->createContent(2, 1, 1), 1);
    ASSERT_EQ(data->setBlockTableRecordId(2, 1, 1, addBox()), Tavo::eOk);
    ASSERT_EQ(data->setMargin(2, 1, KtDb::kCellMarginVertSpacing, 0.25), Tavo::eOk);
    ASSERT_EQ(data->setContentLayout(2, 1, KtDb::kCellContentLayoutStackedVertical), Tavo::eOk);

    // The text measures in its share of the cell's height.
    KtTableCellCalcCache alone;
    // Stacked contents share the height, so the text gets the full width of 8 and half the height,
    // 1.5.
    ASSERT_NO_FATAL_FAILURE(measureFirstText(table, 8.0, 3.0 / 2, alone));
    const double textHeight = alone.m_height;

    KtTableCellCalcCache cache;
    std::unique_ptr<KtDbEntity> owned;
    ASSERT_NO_FATAL_FAILURE(measureGroup(table, 8.0, 3.0, cache, owned));
    auto *reference = KtDbBlockReference::cast(cache.m_entity);
    ASSERT_NE(reference, nullptr);
    int blocks = 0;
    visitRecord(reference->blockTableRecord(), [&](int index, KtDbEntity *entity) {
        if (auto *text = KtDbMText::cast(entity)) {
            EXPECT_EQ(index, 0);
            breakTestExpectPoint(text->location(), KtGePoint3d::kOrigin);
        } else if (auto *box = KtDbBlockReference::cast(entity)) {
            ++blocks;
            EXPECT_EQ(index, 1);
            // The box of 4 x 2 at its own scale hangs from the text's bottom less the gap.
            EXPECT_NEAR(box->scaleFactors().sx, 1.0, kBreakTestTol);
            // The box's insertion point is its lower left corner, so its height of 2 is taken off
            // as well. A text 0.5 high, for example, would put it at -0.5 - 0.25 - 2 = -2.75.
            breakTestExpectPoint(box->position(), KtGePoint3d(0.0, -textHeight - 0.25 - 2.0, 0));
        }
    });
    // Without this count the test would pass when the group holds no box, since the visitor would
    // then compare nothing for it.
    EXPECT_EQ(blocks, 1);
    (void)table->close();
}

// The flow puts the contents side by side while each has room for two lines of its text height,
// and one under the other, each from the left edge, once it has not.
TEST_F(KtDbTableBreakTest, ANarrowFlowCellStacksItsContents)
{
    for (bool narrow : {false, true}) {
        SCOPED_TRACE(narrow);
        KtDbTable *table = newTable(4, 3, 3.0, 8.0);
        appendToModelSpace(table);
        align(table, KtDb::kTopLeft);
        fillTwoTexts(table, KtDb::kCellContentLayoutFlow);
        const double left = table->margin(2, 1, KtDb::kCellMarginLeft);
        // One value serves both cases: the step down when the contents are stacked and the step
        // across when they stand side by side.
        const double gap = table->margin(2, 1, KtDb::kCellMarginVertSpacing);
        // Once both margins and the gap are taken off, the narrow width leaves 1.5 text heights
        // for the two contents together, short of the two heights that each one needs.
        const double width = narrow ? 2.0 * left + gap + 1.5 * table->textHeight(2, 1) : 40.0;

        // Unlike the stacked layouts, the flow measures a content in the whole width, so the width
        // is not halved here.
        KtTableCellCalcCache first;
        ASSERT_NO_FATAL_FAILURE(measureFirstText(table, width, 3.0, first));

        KtTableCellCalcCache cache;
        std::unique_ptr<KtDbEntity> owned;
        ASSERT_NO_FATAL_FAILURE(measureGroup(table, width, 3.0, cache, owned));
        std::vector<KtGePoint3d> locations;
        visitRecord(KtDbBlockReference::cast(cache.m_entity)->blockTableRecord(),
                    [&](int, KtDbEntity *entity) {
                        locations.push_back(KtDbMText::cast(entity)->location());
                    });
        ASSERT_EQ(locations.size(), 2u);
        // Side by side the tops are level with the first one's; stacked each top is where the
        // one above ends.
        if (narrow) {
            breakTestExpectPoint(locations[0], KtGePoint3d::kOrigin);
            breakTestExpectPoint(locations[1], KtGePoint3d(0.0, -first.m_height - gap, 0.0));
        } else {
            breakTestExpectPoint(locations[0], KtGePoint3d(0.0, first.m_height, 0.0));
            breakTestExpectPoint(locations[1],
                                 KtGePoint3d(first.m_width + gap, first.m_height, 0.0));
        }
        (void)table->close();
    }
}

// A table outside a database has no block table to keep the group's block in.
TEST_F(KtDbTableBreakTest, ACellOfATableOutsideADatabaseShowsNoGroupAndLeaksNothing)
{
    fillTwoTexts(m_table.get(), KtDb::kCellContentLayoutFlow);
    KtTableCellCalcCache cache;
    // The cache starts with an entity as if left from an earlier measurement. The test keeps no
    // other pointer to it, so the call has to free it when it clears the cache.
    cache.m_entity = new KtDbMText;
    cache.m_hasEntity = 1;
    KtDbTableImp::calcMultipleContentCell(m_table.get(), 2, 1, 8.0, 3.0, cache);
    EXPECT_EQ(cache.m_hasEntity, 0);
    EXPECT_EQ(cache.m_entity, nullptr);
    // The rebuild of such a table goes through the same cell.
    EXPECT_EQ(m_table->recomputeTableBlock(true), Tavo::eOk);
}

TEST_F(KtDbTableBreakTest, TheTableBlockShowsTheCellAsAReferenceToItsGroup)
{
    KtDbTable *table = newTable(4, 3, 3.0, 8.0);
    appendToModelSpace(table);
    fillTwoTexts(table, KtDb::kCellContentLayoutFlow);
    ASSERT_EQ(table->recomputeTableBlock(true), Tavo::eOk);
    int groups = 0;
    visitRecord(table->blockTableRecord(), [&](int, KtDbEntity *entity) {
        // The table's block also holds entities that are not references; those are passed over,
        // and the references left are told apart by the name of the block they show.
        auto *reference = KtDbBlockReference::cast(entity);
        if (!reference)
            return;
        KtDbBlockTableRecord *group = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(reference->blockTableRecord(), group, KtDb::kForRead),
                  Tavo::eOk);
        KtString name;
        (void)group->getName(name);
        (void)group->close();
        if (std::wstring(name.kwszPtr()).substr(0, 2) == L"*U")
            ++groups;
    });
    EXPECT_EQ(groups, 1);
    (void)table->close();
}

// ---- break settings through the table -------------------------------------------------------

TEST_F(KtDbTableBreakTest, TheTableForwardsItsBreakSettings)
{
    KtDbTable table;
    ASSERT_EQ(table.setBreakHeight(3, 5.0), Tavo::eOk);
    // Setting index 3 leaves the lower indexes at zero, and reading past the end, as with 7, gives
    // zero as well and not an error. Offsets follow the same rule.
    EXPECT_EQ(table.breakHeight(0), 0.0);
    EXPECT_EQ(table.breakHeight(3), 5.0);
    EXPECT_EQ(table.breakHeight(7), 0.0);
    EXPECT_TRUE(table.breakOffset(7).isEqualTo(KtGeVector3d(0, 0, 0)));
    ASSERT_EQ(table.setBreakOffset(2, KtGeVector3d(1, 2, 3)), Tavo::eOk);
    EXPECT_TRUE(table.breakOffset(2).isEqualTo(KtGeVector3d(1, 2, 3)));
    EXPECT_TRUE(table.breakOffset(1).isEqualTo(KtGeVector3d(0, 0, 0)));

    ASSERT_EQ(table.setBreakSpacing(2.0), Tavo::eOk);
    // A spacing must be positive by more than a tiny tolerance. A refused value changes nothing,
    // so the 2.0 set before is still read back.
    EXPECT_EQ(table.setBreakSpacing(0.0), Tavo::eInvalidInput);
    EXPECT_EQ(table.setBreakSpacing(1e-11), Tavo::eInvalidInput);
    EXPECT_EQ(table.breakSpacing(), 2.0);

    ASSERT_EQ(table.setBreakFlowDirection(4), Tavo::eOk);
    EXPECT_EQ(table.breakFlowDirection(), 4);
    ASSERT_EQ(table.setBreakOption(0x13), Tavo::eOk);
    ASSERT_EQ(table.enableBreak(false), Tavo::eOk);
    // Breaking is the lowest bit of the option: switching it off turns 0x13 into 0x12 and leaves
    // the other bits alone.
    EXPECT_EQ(table.breakOption(), 0x12);
    ASSERT_EQ(table.enableBreak(true), Tavo::eOk);
    EXPECT_TRUE(table.isBreakEnabled());
}

TEST_F(KtDbTableBreakTest, RowHeightsAreSummedOverTheRowsTheTableHas)
{
    for (int row = 0; row < 4; ++row)
        ASSERT_EQ(m_table->setRowHeight(row, 1.0 + row), Tavo::eOk);
    // Both ends of the range count. Rows 0 to 3 are 1, 2, 3 and 4 high, so rows 1 to 2 give 5; a
    // reversed range gives 0, and -5 to 9 is cut down to the four rows there are, giving 10.
    EXPECT_DOUBLE_EQ(KtDbTableImp::heightRows(m_table.get(), 1, 2), 2.0 + 3.0);
    EXPECT_DOUBLE_EQ(KtDbTableImp::heightRows(m_table.get(), 3, 3), 4.0);
    EXPECT_DOUBLE_EQ(KtDbTableImp::heightRows(m_table.get(), 2, 1), 0.0);
    EXPECT_DOUBLE_EQ(KtDbTableImp::heightRows(m_table.get(), -5, 9), 10.0);
    EXPECT_DOUBLE_EQ(KtDbTableImp::heightRows(nullptr, 0, 3), 0.0);
}

// ---- splitting ------------------------------------------------------------------------------

namespace {

class KtDbTableSplitTest : public KtDbTableBreakTest
{
protected:
    // A table of 10 rows (title, header, eight data rows) of 3 columns in model space, each
    // cell's text naming its row.
    KtDbTable *newBrokenTable(KtTableBreakData &data)
    {
        // The table is returned open, so each test must close it. The text of a cell is its row
        // number, which lets a part show which source rows it was made from.
        KtDbTable *table = newTable(10, 3, 1.0, 4.0);
        m_tableId = appendToModelSpace(table);
        (void)table->setPosition(KtGePoint3d(5, 6, 0));
        KtDbTableContent *source = KtDbTableImp::of(table)->getContentPtr();
        for (int row = 0; row < 10; ++row)
            for (int column = 0; column < 3; ++column)
                EXPECT_EQ(source->setText(row, column, std::to_wstring(row).c_str()), Tavo::eOk);
        // The labels repeated are counted by the table's own option.
        data.m_option = 1 | 2;
        // The option is stored twice, in the break data and in the table, and the two must agree:
        // the data decides whether to split, the table which labels repeat. Bit 1 enables
        // breaking, 2 repeats the top labels and 4 the bottom ones.
        EXPECT_EQ(KtDbTableImp::of(table)->setBreakOption(data.m_option), Tavo::eOk);
        // The ranges are inclusive and name data rows only, without the title and header. The
        // first range stays with the source table; the second one's origin is an offset from the
        // source's position.
        KtTableBreakRowRange first;
        first.m_firstRow = 2;
        first.m_lastRow = 5;
        KtTableBreakRowRange second;
        second.m_origin = KtGePoint3d(20, 0, 0);
        second.m_firstRow = 6;
        second.m_lastRow = 9;
        data.m_ranges.append(first);
        data.m_ranges.append(second);
        return table;
    }

    KtDbObjectId m_tableId;
};

} // namespace

TEST_F(KtDbTableSplitTest, EveryPartAfterTheFirstBecomesATableWithTheRepeatedLabels)
{
    KtTableBreakData data;
    // A stale null id is put in first. A single valid id afterwards shows that the split replaces
    // the list and does not add to it.
    data.m_splitTables.append(KtDbObjectId());
    KtDbTable *table = newBrokenTable(data);
    const KtDbObjectId style = KtDbTableImp::of(table)->getContentPtr()->tableStyleId();
    KtDbTableImp::splitTable(table, data);

    // The source keeps its rows.
    EXPECT_EQ(table->numRows(), 10);
    ASSERT_EQ(data.m_splitTables.length(), 1);
    KtDbTable *part = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(data.m_splitTables[0], part, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(part->ownerId(), table->ownerId());
    // Two repeated label rows and the four data rows 6 to 9.
    EXPECT_EQ(part->numRows(), 6);
    EXPECT_EQ(part->numColumns(), 3);
    // The source's position (5, 6) plus the range's origin (20, 0).
    breakTestExpectPoint(part->position(), KtGePoint3d(25, 6, 0));
    EXPECT_EQ(part->tableStyle(), style);
    const KtDbTableContent *copied = KtDbTableImp::of(part)->getContentPtr();
    const wchar_t *expected[] = {L"0", L"1", L"6", L"7", L"8", L"9"};
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 3; ++column) {
            // Row and column in one number: 42 is row 4, column 2.
            SCOPED_TRACE(row * 10 + column);
            EXPECT_EQ(std::wstring(copied->getText(row, column, 0).kwszPtr()), expected[row]);
        }
    // Its block is built and it is an existing object of the drawing.
    EXPECT_FALSE(part->blockTableRecord().isNull());
    EXPECT_FALSE(part->isNewObject());
    (void)part->close();
    (void)table->close();
}

TEST_F(KtDbTableSplitTest, BottomLabelsGoUnderEveryPart)
{
    KtTableBreakData data;
    KtDbTable *table = newBrokenTable(data);
    // Gives the last row a title's style, which makes it a label at the bottom of the table that
    // the option 4 can repeat.
    ASSERT_EQ(KtDbTableImp::of(table)->getContentPtr()->setCellStyle(9, -1, L"_TITLE"), Tavo::eOk);
    ASSERT_EQ(KtDbTableImp::of(table)->setBreakOption(1 | 4), Tavo::eOk);
    data.m_option = 1 | 4;
    // The data range ends before the label row, which comes in by the option instead. The part
    // then has rows 6, 7 and 8 plus the label 9, and no top labels because the 2 is not set.
    data.m_ranges[1].m_lastRow = 8;
    KtDbTableImp::splitTable(table, data);
    ASSERT_EQ(data.m_splitTables.length(), 1);
    KtDbTable *part = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(data.m_splitTables[0], part, KtDb::kForRead), Tavo::eOk);
    ASSERT_EQ(part->numRows(), 4);
    const KtDbTableContent *copied = KtDbTableImp::of(part)->getContentPtr();
    EXPECT_EQ(std::wstring(copied->getText(0, 0, 0).kwszPtr()), L"6");
    EXPECT_EQ(std::wstring(copied->getText(3, 2, 0).kwszPtr()), L"9");
    (void)part->close();
    (void)table->close();
}

TEST_F(KtDbTableSplitTest, NothingIsSplitWithoutBreakingAnOwnerOrRowsThatExist)
{
    KtTableBreakData data;
    KtDbTable *table = newBrokenTable(data);

    // Without the 1 nothing is broken, and the call returns before it touches the list: the null
    // id put in below is still there.
    data.m_option = 2;
    data.m_splitTables.append(KtDbObjectId());
    KtDbTableImp::splitTable(table, data);
    EXPECT_EQ(data.m_splitTables.length(), 1);

    // Ranges from a file that name rows the table lacks are left out.
    data.m_option = 1;
    // The rows run from 0 to 9, so 10 is one too many. With breaking on, the list is emptied first
    // and both bad ranges are skipped, which leaves it at length 0.
    data.m_ranges[1].m_lastRow = 10;
    KtTableBreakRowRange backwards;
    backwards.m_firstRow = 7;
    backwards.m_lastRow = 6;
    data.m_ranges.append(backwards);
    KtDbTableImp::splitTable(table, data);
    EXPECT_EQ(data.m_splitTables.length(), 0);
    (void)table->close();

    // A table in no block has no owner to take its parts.
    KtDbTableImp::splitTable(m_table.get(), data);
    EXPECT_EQ(data.m_splitTables.length(), 0);
    // A null table must simply return; the check is that this line does not crash.
    KtDbTableImp::splitTable(nullptr, data);
}
