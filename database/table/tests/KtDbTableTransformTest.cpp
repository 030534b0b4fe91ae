// A table transformed, measured, drawn, edited by its grips, and the current cell moved.

#include "KtCmColor.h"
#include "KtDbAttribute.h"
#include "KtDbExtents.h"
#include "KtDbFullSubentPath.h"
#include "KtDbIdMapping.h"
#include "KtDbObjectIterator.h"
#include "KtDbOpenObjectAs.h"
#include "KtGeLine3d.h"
#include "KtGePlane.h"
#include "PvDbTableTestSupport.h"
#include "PvPlanarTestDraw.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Runs KtDbTable through transforms, flow changes, grip drags, cell navigation, cloning and
// drawing, and checks the geometry and state left behind. Tables come from the fixture's newTable
// with columns 2 wide and rows 1 high, and the expected numbers follow from those sizes. State is
// read back through the table's own methods and through KtDbTableImp, whose recompute flag marks a
// table that must be laid out again. Setters raise that flag, so several tests clear it after
// their setup. Tables kept outside the database are mostly held by unique_ptr, while those
// appended to model space are closed and left to the database.
constexpr double kXformTestTol = 1e-9;
constexpr double kXformTestHalfPi = 1.57079632679489661923;

/// Counts the nested drawables and keeps the colour each had when drawn.
class XformTestDraw : public PvPlanarWorldDraw
{
public:
    // The override is const, which is why the recording vectors are mutable. The false returned
    // here does not become the result of worldDraw, which the drawing tests expect to be true.
    bool draw(KtGiDrawable *drawable) const override
    {
        drawn.push_back(drawable);
        if (const KtDbEntity *entity = KtDbEntity::cast(static_cast<KtRxObject *>(drawable)))
            colors.push_back(entity->colorIndex());
        return false;
    }

    // Borrowed pointers: the recorder never deletes them, and the tests read just their number.
    mutable std::vector<KtGiDrawable *> drawn;
    mutable std::vector<int> colors;
};

class KtDbTableTransformTest : public PvDbTableTest
{
protected:
    static KtDbTableImp *imp(KtDbTable *table) { return KtDbTableImp::of(table); }

    static KtDbTableContent *content(KtDbTable *table) { return imp(table)->getContentPtr(); }

    // Compares within a tolerance because rotated coordinates carry rounding: the cosine of the
    // double nearest to half pi is about 6e-17, not 0. A failure is reported at the lines in here,
    // not at the caller's.
    static void expectPoint(const KtGePoint3d &actual, const KtGePoint3d &expected)
    {
        EXPECT_NEAR(actual.x, expected.x, kXformTestTol);
        EXPECT_NEAR(actual.y, expected.y, kXformTestTol);
        EXPECT_NEAR(actual.z, expected.z, kXformTestTol);
    }

    static void expectVector(const KtGeVector3d &actual, const KtGeVector3d &expected)
    {
        EXPECT_NEAR(actual.x, expected.x, kXformTestTol);
        EXPECT_NEAR(actual.y, expected.y, kXformTestTol);
        EXPECT_NEAR(actual.z, expected.z, kXformTestTol);
    }

    // Tests compare the returned vector with exact equality. That works for sizes such as 2.5 or
    // 3.5, which a double holds exactly; a bound such as 2.62 has to go through EXPECT_NEAR
    // instead.
    static std::vector<double> widths(KtDbTable *table)
    {
        std::vector<double> out;
        for (int column = 0; column < table->numColumns(); ++column)
            out.push_back(table->columnWidth(column));
        return out;
    }

    static std::vector<double> heights(KtDbTable *table)
    {
        std::vector<double> out;
        for (int row = 0; row < table->numRows(); ++row)
            out.push_back(table->rowHeight(row));
        return out;
    }

    // Takes the grips as a vector so that a test can write a braced list, and passes them on in
    // the given order without checking them. Empty lists and negative indices therefore reach
    // moveGripPointsAt, whose refusal BadGripMovesAreRefused relies on.
    static Tavo::ErrorStatus drag(KtDbTable *table, std::vector<int> grips,
                                  const KtGeVector3d &offset)
    {
        KtArray<int> indices;
        for (int grip : grips)
            indices.append(grip);
        return table->moveGripPointsAt(indices, offset);
    }
};

} // namespace

// ---- transformation -------------------------------------------------------------------------

TEST_F(KtDbTableTransformTest, TranslationMovesThePositionAloneAndAsksForARebuild)
{
    std::unique_ptr<KtDbTable> table(newTable(3, 2));
    ASSERT_EQ(table->setPosition(KtGePoint3d(1.0, 2.0, 0.0)), Tavo::eOk);
    // setPosition has just raised the flag. Without this reset the last check would pass even if
    // transformBy left the flag alone.
    imp(table.get())->setRecomputeTableBlock(false);
    const double margin = table->horzCellMargin();

    EXPECT_EQ(table->transformBy(KtGeMatrix3d::translation(KtGeVector3d(3.0, -1.0, 2.0))),
              Tavo::eOk);
    expectPoint(table->position(), KtGePoint3d(4.0, 1.0, 2.0));
    expectVector(table->direction(), KtGeVector3d::kXAxis);
    EXPECT_EQ(widths(table.get()), std::vector<double>({2.0, 2.0}));
    EXPECT_EQ(heights(table.get()), std::vector<double>({1.0, 1.0, 1.0}));
    EXPECT_DOUBLE_EQ(table->horzCellMargin(), margin);
    EXPECT_TRUE(imp(table.get())->isRecomputeTableBlock());
}

TEST_F(KtDbTableTransformTest, PositionAndNormalSettersAskForARebuild)
{
    std::unique_ptr<KtDbTable> table(newTable(2, 2));
    imp(table.get())->setRecomputeTableBlock(false);
    EXPECT_EQ(table->setPosition(KtGePoint3d(5.0, 0.0, 0.0)), Tavo::eOk);
    EXPECT_TRUE(imp(table.get())->isRecomputeTableBlock());
    // Lowered again between the two setters, so that the second check depends on setNormal and not
    // on what setPosition left.
    imp(table.get())->setRecomputeTableBlock(false);
    EXPECT_EQ(table->setNormal(KtGeVector3d(0.0, 1.0, 0.0)), Tavo::eOk);
    EXPECT_TRUE(imp(table.get())->isRecomputeTableBlock());
}

// A quarter turn about z takes the position (1, 0, 0) to (0, 1, 0) and the direction from x to y,
// while the normal, being the axis, stays. The widths are compared exactly, so a rotation must not
// multiply them by a scale that is merely close to 1.
TEST_F(KtDbTableTransformTest, RotationTurnsDirectionAndPosition)
{
    std::unique_ptr<KtDbTable> table(newTable(2, 2));
    ASSERT_EQ(table->setPosition(KtGePoint3d(1.0, 0.0, 0.0)), Tavo::eOk);
    EXPECT_EQ(table->transformBy(KtGeMatrix3d::rotation(kXformTestHalfPi, KtGeVector3d::kZAxis)),
              Tavo::eOk);
    expectPoint(table->position(), KtGePoint3d(0.0, 1.0, 0.0));
    expectVector(table->direction(), KtGeVector3d::kYAxis);
    expectVector(table->normal(), KtGeVector3d::kZAxis);
    EXPECT_EQ(widths(table.get()), std::vector<double>({2.0, 2.0}));
}

// Text heights live at two levels, the row type and the single cell, and a scale has to reach
// both. With four rows, row 0 is the title, row 1 the header, and rows 2 and 3 hold data.
TEST_F(KtDbTableTransformTest, UniformScaleScalesSizesMarginsAndTextHeights)
{
    std::unique_ptr<KtDbTable> table(newTable(4, 2));
    ASSERT_EQ(table->setTextHeight(1.0, KtDb::kDataRow), Tavo::eOk);
    ASSERT_EQ(table->setTextHeight(0.4, KtDb::kTitleRow), Tavo::eOk);
    ASSERT_EQ(table->setTextHeight(0.3, KtDb::kHeaderRow), Tavo::eOk);
    // Gives cell (2, 0) a height of its own over the 1.0 of the data rows; cell (3, 1) is left
    // without one as the counterpart.
    ASSERT_EQ(content(table.get())->setTextHeight(2, 0, 0.5), Tavo::eOk);
    ASSERT_DOUBLE_EQ(table->textHeight(2, 0), 0.5);
    ASSERT_DOUBLE_EQ(table->textHeight(3, 1), 1.0);
    const double horizontal = table->horzCellMargin();
    const double vertical = table->vertCellMargin();

    EXPECT_EQ(table->transformBy(KtGeMatrix3d::scaling(2.0)), Tavo::eOk);
    EXPECT_DOUBLE_EQ(table->horzCellMargin(), 2.0 * horizontal);
    EXPECT_DOUBLE_EQ(table->vertCellMargin(), 2.0 * vertical);
    EXPECT_EQ(widths(table.get()), std::vector<double>({4.0, 4.0}));
    EXPECT_EQ(heights(table.get()), std::vector<double>({2.0, 2.0, 2.0, 2.0}));
    EXPECT_DOUBLE_EQ(table->textHeight(KtDb::kTitleRow), 0.8);
    EXPECT_DOUBLE_EQ(table->textHeight(KtDb::kHeaderRow), 0.6);
    EXPECT_DOUBLE_EQ(table->textHeight(KtDb::kDataRow), 2.0);
    // The cell of its own height keeps one, twice as high; the others follow their row type.
    EXPECT_DOUBLE_EQ(table->textHeight(2, 0), 1.0);
    EXPECT_DOUBLE_EQ(table->textHeight(3, 1), 2.0);
    // Changing the row type's height after the scale shows where the heights are stored. Cell (3,
    // 1) follows to 3.0, so the scale wrote no height into it, while (2, 0) stays at 1.0 because
    // its own height still wins.
    ASSERT_EQ(table->setTextHeight(3.0, KtDb::kDataRow), Tavo::eOk);
    EXPECT_DOUBLE_EQ(table->textHeight(3, 1), 3.0);
    EXPECT_DOUBLE_EQ(table->textHeight(2, 0), 1.0);
    EXPECT_TRUE(imp(table.get())->isRecomputeTableBlock());
}

// The x axis is doubled while y and z keep length 1. A table has one scale for its margins and
// text heights, so such a matrix is rejected before any size is touched.
TEST_F(KtDbTableTransformTest, NonUniformScaleIsRefusedAndChangesNothing)
{
    std::unique_ptr<KtDbTable> table(newTable(3, 2));
    KtGeMatrix3d stretch;
    stretch.setCoordSystem(KtGePoint3d::kOrigin, KtGeVector3d(2.0, 0.0, 0.0), KtGeVector3d::kYAxis,
                           KtGeVector3d::kZAxis);
    EXPECT_EQ(table->transformBy(stretch), Tavo::eCannotScaleNonUniformly);
    EXPECT_EQ(widths(table.get()), std::vector<double>({2.0, 2.0}));
    expectPoint(table->position(), KtGePoint3d::kOrigin);
}

// Scaling fails as a whole when the style cannot be reached: had part of it been applied first,
// the position would read (2, 2, 0), the margin 0.2 or the widths 4. Code that scales a table must
// therefore get hold of the style before it changes anything.
TEST_F(KtDbTableTransformTest, ScalingATableWhoseStyleIsGoneLeavesItAsItWas)
{
    std::unique_ptr<KtDbTable> table(newTable(3, 2));
    ASSERT_EQ(table->setPosition(KtGePoint3d(1.0, 1.0, 0.0)), Tavo::eOk);
    // A margin set on the table itself can still be read once the style is erased, so the later
    // check does not depend on the style.
    ASSERT_EQ(table->setHorzCellMargin(0.1), Tavo::eOk);
    KtDbObject *style = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(style, table->tableStyle(), KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(style->erase(), Tavo::eOk);
    ASSERT_EQ(style->close(), Tavo::eOk);
    imp(table.get())->setRecomputeTableBlock(false);

    EXPECT_EQ(table->transformBy(KtGeMatrix3d::scaling(2.0)), Tavo::eNullObjectId);
    expectPoint(table->position(), KtGePoint3d(1.0, 1.0, 0.0));
    expectVector(table->direction(), KtGeVector3d::kXAxis);
    EXPECT_DOUBLE_EQ(table->horzCellMargin(), 0.1);
    EXPECT_EQ(widths(table.get()), std::vector<double>({2.0, 2.0}));
    // A refused transform must not ask for a rebuild either, since nothing about the table has
    // changed.
    EXPECT_FALSE(imp(table.get())->isRecomputeTableBlock());
    // A transform that does not scale needs no style.
    EXPECT_EQ(table->transformBy(KtGeMatrix3d::translation(KtGeVector3d(1.0, 0.0, 0.0))),
              Tavo::eOk);
}

// A table cannot store a reflection, so a mirror is expressed through flow direction or position
// and the direction vector stays along +x. Each case checks that the resulting outline covers the
// mirrored one.
TEST_F(KtDbTableTransformTest, MirrorsKeepTheTableOverTheMirrorImage)
{
    // Two columns of 2 (W = 4), three rows of 1, top to bottom from (1, 2, 0).
    {
        std::unique_ptr<KtDbTable> table(newTable(3, 2));
        ASSERT_EQ(table->setPosition(KtGePoint3d(1.0, 2.0, 0.0)), Tavo::eOk);
        // About the x axis, parallel to the columns: the rows now run up.
        const KtGeMatrix3d mirror =
                KtGeMatrix3d::mirroring(KtGePlane(KtGePoint3d::kOrigin, KtGeVector3d::kYAxis));
        EXPECT_EQ(table->transformBy(mirror), Tavo::eOk);
        // The rows ran from y = 2 down to -1, so their image runs from -2 up to 1. Starting at (1,
        // -2) with the flow turned to kBtoT covers exactly that span.
        expectPoint(table->position(), KtGePoint3d(1.0, -2.0, 0.0));
        expectVector(table->direction(), KtGeVector3d::kXAxis);
        EXPECT_EQ(table->flowDirection(), KtDb::kBtoT);
    }
    {
        // Mirrored and scaled: the turned flow is not taken back from the style.
        std::unique_ptr<KtDbTable> table(newTable(3, 2));
        // The right-hand factor acts first, so this mirrors and then scales. Both leave the origin
        // fixed, and the scale is uniform, so the other order would give the same matrix.
        const KtGeMatrix3d mirror =
                KtGeMatrix3d::scaling(2.0)
                * KtGeMatrix3d::mirroring(KtGePlane(KtGePoint3d::kOrigin, KtGeVector3d::kYAxis));
        EXPECT_EQ(table->transformBy(mirror), Tavo::eOk);
        EXPECT_EQ(table->flowDirection(), KtDb::kBtoT);
        EXPECT_EQ(widths(table.get()), std::vector<double>({4.0, 4.0}));
    }
    {
        std::unique_ptr<KtDbTable> table(newTable(3, 2));
        ASSERT_EQ(table->setPosition(KtGePoint3d(1.0, 2.0, 0.0)), Tavo::eOk);
        // About the y axis, across the columns: the table starts at the old far end's image.
        const KtGeMatrix3d mirror =
                KtGeMatrix3d::mirroring(KtGePlane(KtGePoint3d::kOrigin, KtGeVector3d::kXAxis));
        EXPECT_EQ(table->transformBy(mirror), Tavo::eOk);
        // The table covered x from 1 to 5, and its image covers -5 to -1. Keeping the direction
        // along +x means starting at -5, the image of the far end, and not at -1. The rows still
        // run down, so the flow does not change.
        expectPoint(table->position(), KtGePoint3d(-5.0, 2.0, 0.0));
        expectVector(table->direction(), KtGeVector3d::kXAxis);
        EXPECT_EQ(table->flowDirection(), KtDb::kTtoB);
    }
    {
        // Mirrored across the columns and scaled: the old far end (5, 2) goes to (-10, 4), and
        // the table of width 8 from there ends at the image (-2, 4) of its old corner.
        std::unique_ptr<KtDbTable> table(newTable(3, 2));
        ASSERT_EQ(table->setPosition(KtGePoint3d(1.0, 2.0, 0.0)), Tavo::eOk);
        const KtGeMatrix3d mirror =
                KtGeMatrix3d::scaling(2.0)
                * KtGeMatrix3d::mirroring(KtGePlane(KtGePoint3d::kOrigin, KtGeVector3d::kXAxis));
        EXPECT_EQ(table->transformBy(mirror), Tavo::eOk);
        expectPoint(table->position(), KtGePoint3d(-10.0, 4.0, 0.0));
        expectVector(table->direction(), KtGeVector3d::kXAxis);
        EXPECT_DOUBLE_EQ(table->width(), 8.0);
    }
}

// ---- extents, class id, flags ---------------------------------------------------------------

TEST_F(KtDbTableTransformTest, ExtentsSpanTheOutlineOnTheSideTheRowsRun)
{
    std::unique_ptr<KtDbTable> table(newTable(3, 2));
    ASSERT_EQ(table->setPosition(KtGePoint3d(1.0, 1.0, 0.0)), Tavo::eOk);
    KtDbExtents extents;
    EXPECT_EQ(table->getGeomExtents(extents), Tavo::eOk);
    expectPoint(extents.minPoint(), KtGePoint3d(1.0, -2.0, 0.0));
    expectPoint(extents.maxPoint(), KtGePoint3d(5.0, 1.0, 0.0));

    ASSERT_EQ(table->setFlowDirection(KtDb::kBtoT), Tavo::eOk);
    // The position is set again after the flow change, so the expected corner holds whether or not
    // setFlowDirection moves the table.
    ASSERT_EQ(table->setPosition(KtGePoint3d(1.0, 1.0, 0.0)), Tavo::eOk);
    // The same extents object is used again. The call has to replace its content: if it only
    // widened the old box, the minimum y would stay at -2.
    EXPECT_EQ(table->getGeomExtents(extents), Tavo::eOk);
    expectPoint(extents.minPoint(), KtGePoint3d(1.0, 1.0, 0.0));
    expectPoint(extents.maxPoint(), KtGePoint3d(5.0, 4.0, 0.0));
}

// The id starts out zeroed, so the values compared below can come from nowhere but the call.
TEST_F(KtDbTableTransformTest, ClassIdIsTheTables)
{
    std::unique_ptr<KtDbTable> table(newTable(1, 1));
    GUID id{};
    EXPECT_EQ(table->getClassID(&id), Tavo::eOk);
    EXPECT_EQ(id.Data1, 0x0A848CBDu);
    EXPECT_EQ(id.Data2, 0xAE9C);
    EXPECT_EQ(id.Data3, 0x4D45);
    EXPECT_EQ(id.Data4[0], 0x8E);
    EXPECT_EQ(id.Data4[7], 0xD2);
}

// The switch is flipped on a table opened for reading, so suppressInvisibleGrid must not demand
// write access. It is tried both ways to show that the value passed is the one stored.
TEST_F(KtDbTableTransformTest, InvisibleGridSuppressionNeedsNoWriteAccess)
{
    KtDbTable *table = newTable(2, 2);
    // From here on the table belongs to the database, hence a plain pointer that is closed and not
    // deleted.
    const KtDbObjectId id = appendToModelSpace(table);
    ASSERT_EQ(table->close(), Tavo::eOk);
    KtDbTable *reader = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(id, reader, KtDb::kForRead), Tavo::eOk);
    reader->suppressInvisibleGrid(true);
    EXPECT_TRUE(imp(reader)->isInvisibleGridSuppressed());
    reader->suppressInvisibleGrid(false);
    EXPECT_FALSE(imp(reader)->isInvisibleGridSuppressed());
    EXPECT_EQ(reader->close(), Tavo::eOk);
}

// ---- the current cell -----------------------------------------------------------------------

TEST_F(KtDbTableTransformTest, NextCellStepsAndWrapsAtTheRowEnds)
{
    std::unique_ptr<KtDbTable> table(newTable(4, 3));

    struct Case
    {
        int direction;
        int row;
        int column;
        Tavo::ErrorStatus status;
        int newRow;
        int newColumn;
    };

    // The direction codes are 3 for left, 6 for right, 5 for up and 4 for down. Left and right run
    // on into the neighbouring row, so in this table of 4 rows and 3 columns (1, 2) steps right to
    // (2, 0); up and down stop at the edge.
    const Case cases[] = {
            {3, 3, 0, Tavo::eOk, 2, 2},           // left from column 0: the previous row's end
            {3, 0, 0, Tavo::eInvalidInput, 0, 0}, // left from the first cell
            {3, 2, 1, Tavo::eOk, 2, 0},
            {6, 1, 2, Tavo::eOk, 2, 0},           // right from the last column
            {6, 3, 2, Tavo::eInvalidInput, 3, 2}, // right from the last cell
            {5, 0, 1, Tavo::eInvalidInput, 0, 1}, // up from the first row
            {5, 2, 1, Tavo::eOk, 1, 1},
            {4, 3, 1, Tavo::eInvalidInput, 3, 1}, // down from the last row
            {4, 0, 2, Tavo::eOk, 1, 2},
            // A start cell outside the table has no neighbour inside it.
            {5, 7, 0, Tavo::eInvalidInput, 7, 0},
            {3, 1, 5, Tavo::eInvalidInput, 1, 5},
    };
    for (const Case &c : cases) {
        int row = c.row;
        int column = c.column;
        EXPECT_EQ(table->select_next_cell(c.direction, row, column), c.status)
                << c.direction << " from " << c.row << "," << c.column;
        EXPECT_EQ(row, c.newRow);
        EXPECT_EQ(column, c.newColumn);
    }
}

// A merged region counts as one cell: a step out of it clears all its rows, and a step into it
// lands on its top-left cell, whichever row the step came from.
TEST_F(KtDbTableTransformTest, NextCellLeavesAndEntersMergedRegionsWhole)
{
    std::unique_ptr<KtDbTable> table(newTable(5, 3));
    // The arguments are first row, last row, first column, last column: this merges rows 1 to 2 of
    // column 0, and the next call rows 3 to 4 of columns 1 to 2.
    ASSERT_EQ(table->mergeCells(1, 2, 0, 0), Tavo::eOk);
    ASSERT_EQ(table->mergeCells(3, 4, 1, 2), Tavo::eOk);

    // Down out of the region of rows 1 to 2, selected.
    ASSERT_EQ(table->setSubSelection(1, 1, 0, 0), Tavo::eOk);
    int row = 1;
    int column = 0;
    EXPECT_EQ(table->select_next_cell(4, row, column), Tavo::eOk);
    // A plain step down from row 1 would give row 2, which lies inside the same region, so the
    // step must go on to row 3.
    EXPECT_EQ(row, 3);
    EXPECT_EQ(column, 0);

    // Right into the region of rows 3 to 4, columns 1 to 2: its top-left cell.
    table->clearSubSelection();
    row = 4;
    column = 0;
    EXPECT_EQ(table->select_next_cell(6, row, column), Tavo::eOk);
    // The plain neighbour of (4, 0) is (4, 1), which is covered by the region and is therefore
    // replaced by its first cell, (3, 1).
    EXPECT_EQ(row, 3);
    EXPECT_EQ(column, 1);
}

// Three calls share one path array. A start cell outside the table adds nothing, a valid one adds
// a path even if there is no cell to step to, and earlier paths are kept.
TEST_F(KtDbTableTransformTest, NextCellAddsThePathOnceTheStartCellIsAccepted)
{
    KtDbTable *table = newTable(2, 2);
    const KtDbObjectId id = appendToModelSpace(table);
    KtArray<KtDbFullSubentPath> paths;
    int row = -1;
    int column = 0;
    EXPECT_EQ(table->select_next_cell(6, row, column, &paths), Tavo::eInvalidInput);
    EXPECT_EQ(row, -1);
    EXPECT_EQ(paths.length(), 0);

    row = 1;
    column = 1;
    EXPECT_EQ(table->select_next_cell(6, row, column, &paths), Tavo::eInvalidInput);
    // Cell (1, 1) is the last one, so the step itself fails, yet the start cell was valid and its
    // path has been added. The path names the table alone, with no nested objects.
    ASSERT_EQ(paths.length(), 1);
    ASSERT_EQ(paths[0].objectIds().length(), 1);
    EXPECT_EQ(paths[0].objectIds()[0], id);
    EXPECT_EQ(paths[0] == KtDbFullSubentPath(id, 0, 0), true);

    row = 0;
    column = 0;
    EXPECT_EQ(table->select_next_cell(6, row, column, &paths), Tavo::eOk);
    EXPECT_EQ(paths.length(), 2);
    ASSERT_EQ(table->close(), Tavo::eOk);
}

// ---- cloning --------------------------------------------------------------------------------

TEST_F(KtDbTableTransformTest, CopyKeepsTheBlockOnlyWhenTheCloneTookItAlong)
{
    KtDbTable *source = newTable(2, 2);
    const KtDbObjectId sourceId = appendToModelSpace(source);
    // Builds the block now, because the mapping below needs a block id that is not null.
    ASSERT_EQ(source->recomputeTableBlock(true), Tavo::eOk);
    const KtDbObjectId blockId = source->blockTableRecord();
    ASSERT_FALSE(blockId.isNull());
    ASSERT_EQ(source->close(), Tavo::eOk);

    for (const bool cloned : {true, false}) {
        KtDbIdMapping idMap;
        ASSERT_EQ(idMap.assign(KtDbIdPair(blockId, blockId, cloned)), Tavo::eOk);
        auto *copy = new KtDbTable;
        // Preset to the opposite of the expected outcome, so each round passes only if
        // appendToOwner really writes the bit, setting it in one round and clearing it in the
        // other.
        imp(copy)->setCloneFlagBit(0x04, !cloned);
        KtDbBlockTable *blocks = nullptr;
        ASSERT_EQ(db->getBlockTable(blocks, KtDb::kForRead), Tavo::eOk);
        KtDbBlockTableRecord *model = nullptr;
        ASSERT_EQ(blocks->getAt(L"*Model_Space", model, KtDb::kForWrite), Tavo::eOk);
        (void)blocks->close();
        KtDbIdPair pair(sourceId, KtDbObjectId(), true);
        EXPECT_EQ(imp(copy)->appendToOwner(pair, model, idMap), Tavo::eOk);
        (void)model->close();
        EXPECT_EQ((imp(copy)->cloneFlags() & 0x04) != 0, cloned);
        // Who owns the copy depends on whether it was given an object id. Without one it is still
        // ours to delete; with one it belongs to the database and may only be closed.
        if (copy->objectId().isNull())
            delete copy;
        else
            (void)copy->close();
    }
}

// The reference lives on the stack and outside any database, so its attributes are plain heap
// objects with no ids to erase by. deleteAttributes has to destroy them and also take them off the
// reference's list.
TEST_F(KtDbTableTransformTest, DeleteAttributesDestroysThoseOfAReferenceOutsideTheDatabase)
{
    EXPECT_FALSE(KtDbTableImp::deleteAttributes(nullptr));
    KtDbBlockReference reference;
    auto *first = new KtDbAttribute;
    auto *second = new KtDbAttribute;
    ASSERT_EQ(reference.appendAttribute(first), Tavo::eOk);
    ASSERT_EQ(reference.appendAttribute(second), Tavo::eOk);
    EXPECT_TRUE(KtDbTableImp::deleteAttributes(&reference));
    // Declared after the reference, so the iterator is destroyed before the object it walks over.
    std::unique_ptr<KtDbObjectIterator> it(reference.attributeIterator());
    ASSERT_TRUE(it);
    it->start();
    EXPECT_TRUE(it->done());
    // The reference, destroyed at the end, holds no attribute to destroy a second time.
}

// ---- drawing --------------------------------------------------------------------------------

TEST_F(KtDbTableTransformTest, TableOutsideTheDatabaseDrawsItsLayoutInItsColour)
{
    std::unique_ptr<KtDbTable> table(newTable(2, 2));
    ASSERT_EQ(table->setTextString(1, 0, L"abc"), Tavo::eOk);
    ASSERT_EQ(table->setColorIndex(3), Tavo::eOk);
    ASSERT_TRUE(imp(table.get())->isRecomputeTableBlock());
    XformTestDraw draw;
    EXPECT_TRUE(table->worldDraw(&draw));
    const KtArray<KtDbEntity *> *entities = imp(table.get())->pendingEntities();
    ASSERT_NE(entities, nullptr);
    // Without this check an empty layout would satisfy both the count comparison and the loop
    // below.
    ASSERT_GT(entities->length(), 0);
    EXPECT_EQ(static_cast<int>(draw.drawn.size()), entities->length());
    EXPECT_FALSE(imp(table.get())->isRecomputeTableBlock());
    int byBlock = 0;
    for (int i = 0; i < entities->length(); ++i) {
        if ((*entities)[i]->color().isByBlock())
            ++byBlock;
    }
    // A ByBlock colour is resolved from the enclosing block reference. These entities are drawn
    // directly, so none may be left with it.
    EXPECT_EQ(byBlock, 0);
}

// Once the table has a block, drawing goes through that block as a single drawable, and no
// separate list of pending entities is kept.
TEST_F(KtDbTableTransformTest, TableInTheDatabaseDrawsItsBlock)
{
    KtDbTable *table = newTable(2, 2);
    (void)appendToModelSpace(table);
    ASSERT_EQ(table->recomputeTableBlock(true), Tavo::eOk);
    XformTestDraw draw;
    EXPECT_TRUE(table->worldDraw(&draw));
    EXPECT_EQ(draw.drawn.size(), 1u);
    EXPECT_EQ(imp(table)->pendingEntities(), nullptr);
    ASSERT_EQ(table->close(), Tavo::eOk);
}

// ---- grips ----------------------------------------------------------------------------------

TEST_F(KtDbTableTransformTest, GripsSitAtTheCornersAndTheColumnBoundariesOfTheFirstRow)
{
    std::unique_ptr<KtDbTable> table(newTable(3, 2));
    ASSERT_EQ(table->setRowHeight(0, 1.5), Tavo::eOk);
    ASSERT_EQ(table->setColumnWidth(1, 3.0), Tavo::eOk);
    ASSERT_EQ(table->setPosition(KtGePoint3d(10.0, 20.0, 0.0)), Tavo::eOk);
    KtArray<KtGePoint3d> points;
    KtArray<int> modes;
    KtArray<int> ids;
    // Filled beforehand to show that getGripPoints leaves the mode and id arrays alone: one entry
    // stays here and none appears in ids.
    modes.append(7);
    EXPECT_EQ(table->getGripPoints(points, modes, ids), Tavo::eOk);
    ASSERT_EQ(points.length(), 7);
    EXPECT_EQ(modes.length(), 1);
    EXPECT_EQ(ids.length(), 0);
    // Top to bottom: the rows advance along -y. H = 1.5 + 1 + 1.
    const KtGePoint3d expected[] = {{10.0, 20.0, 0.0}, {15.0, 20.0, 0.0}, {10.0, 18.5, 0.0},
                                    {12.0, 18.5, 0.0}, {15.0, 18.5, 0.0}, {10.0, 16.5, 0.0},
                                    {15.0, 16.5, 0.0}};
    for (int i = 0; i < 7; ++i)
        expectPoint(points[i], expected[i]);

    ASSERT_EQ(table->setFlowDirection(KtDb::kBtoT), Tavo::eOk);
    ASSERT_EQ(table->setPosition(KtGePoint3d(10.0, 20.0, 0.0)), Tavo::eOk);
    // Emptied so that the count of seven holds whether the call appends to the array or replaces
    // it.
    points.setLogicalLength(0);
    EXPECT_EQ(table->getGripPoints(points, modes, ids), Tavo::eOk);
    ASSERT_EQ(points.length(), 7);
    // With the rows running up, row 0 ends at 20 + 1.5 = 21.5 and the table at 20 + 3.5 = 23.5.
    expectPoint(points[3], KtGePoint3d(12.0, 21.5, 0.0));
    expectPoint(points[6], KtGePoint3d(15.0, 23.5, 0.0));
}

// A stretch is divided evenly: 2.0 over four columns adds 0.5 to each, and 3.0 over three rows
// adds 1.0 to each.
TEST_F(KtDbTableTransformTest, StretchGripsShareTheDragOutOverColumnsAndRows)
{
    std::unique_ptr<KtDbTable> table(newTable(3, 4));
    imp(table.get())->setRecomputeTableBlock(false);
    EXPECT_EQ(drag(table.get(), {1}, KtGeVector3d(2.0, 0.0, 0.0)), Tavo::eOk);
    EXPECT_EQ(widths(table.get()), std::vector<double>({2.5, 2.5, 2.5, 2.5}));
    EXPECT_TRUE(imp(table.get())->isRecomputeTableBlock());

    // The last but one grip stretches the rows: they advance along -y here.
    EXPECT_EQ(drag(table.get(), {7}, KtGeVector3d(5.0, -3.0, 0.0)), Tavo::eOk);
    EXPECT_EQ(widths(table.get()), std::vector<double>({2.5, 2.5, 2.5, 2.5}));
    EXPECT_EQ(heights(table.get()), std::vector<double>({2.0, 2.0, 2.0}));

    // Grip 1 and the far corner: both stretches in turn.
    EXPECT_EQ(drag(table.get(), {1, 8}, KtGeVector3d(2.0, -3.0, 0.0)), Tavo::eOk);
    EXPECT_EQ(widths(table.get()), std::vector<double>({3.5, 3.5, 3.5, 3.5}));
    EXPECT_EQ(heights(table.get()), std::vector<double>({3.0, 3.0, 3.0}));
}

// A column or row cannot be dragged below what its text needs. The tall text in cells (2, 0) and
// (1, 1) lifts these bounds well above the default sizes, so the stop is plain to see.
TEST_F(KtDbTableTransformTest, CollapsingDragsLeaveEveryColumnAndRowAtItsLowerBound)
{
    std::unique_ptr<KtDbTable> table(newTable(3, 2));
    ASSERT_EQ(content(table.get())->setTextHeight(2, 0, 2.5), Tavo::eOk);
    ASSERT_EQ(content(table.get())->setTextHeight(1, 1, 3.0), Tavo::eOk);
    ASSERT_NEAR(table->horzCellMargin(), 0.06, kXformTestTol);
    ASSERT_NEAR(table->vertCellMargin(), 0.06, kXformTestTol);

    // The offset is longer than the table is wide, so an even share would make the widths
    // negative. Column 0 stops at its text height plus two margins, 2.5 + 2 * 0.06 = 2.62.
    EXPECT_EQ(drag(table.get(), {1}, KtGeVector3d(-table->width() - 1.0, 0.0, 0.0)), Tavo::eOk);
    EXPECT_NEAR(table->columnWidth(0), 2.62, kXformTestTol);
    EXPECT_NEAR(table->columnWidth(1), imp(table.get())->gripColumnLowerBound(1), kXformTestTol);
    EXPECT_GE(table->columnWidth(1), 3.12 - kXformTestTol);

    // Grip 5 is the last but one of a table with two columns, and +y runs against the rows, so
    // this drag collapses them. The bound of row 1 is 4/3 of its text height plus two margins: 4.0
    // + 0.12 = 4.12.
    EXPECT_EQ(drag(table.get(), {5}, KtGeVector3d(0.0, table->height() + 1.0, 0.0)), Tavo::eOk);
    EXPECT_NEAR(table->rowHeight(1), 4.12, kXformTestTol);
    for (int row = 0; row < 3; ++row)
        EXPECT_NEAR(table->rowHeight(row), imp(table.get())->gripRowLowerBound(row), kXformTestTol);

    // A drag short of a collapse stops each column at its bound too.
    ASSERT_EQ(table->setColumnWidth(0, 4.0), Tavo::eOk);
    // Column 0 would come out at 4 - 3 = 1, which is above zero but below its bound, so it is held
    // at 2.62.
    EXPECT_EQ(drag(table.get(), {3}, KtGeVector3d(-3.0, 0.0, 0.0)), Tavo::eOk);
    EXPECT_NEAR(table->columnWidth(0), 2.62, kXformTestTol);
}

// With three columns the boundary grips are 2 to 5. Grip 2 is the left edge, and a later grip
// resizes the column that ends at it.
TEST_F(KtDbTableTransformTest, BoundaryGripsResizeSingleColumns)
{
    std::unique_ptr<KtDbTable> table(newTable(3, 3));
    ASSERT_EQ(table->setPosition(KtGePoint3d(10.0, 0.0, 0.0)), Tavo::eOk);

    // The boundary between columns 0 and 1: the table grows by 1.
    EXPECT_EQ(drag(table.get(), {3}, KtGeVector3d(1.0, 0.0, 0.0)), Tavo::eOk);
    EXPECT_EQ(widths(table.get()), std::vector<double>({3.0, 2.0, 2.0}));
    expectPoint(table->position(), KtGePoint3d(10.0, 0.0, 0.0));

    // The left edge: column 0 narrows and the table follows, the rest stays in place.
    EXPECT_EQ(drag(table.get(), {2}, KtGeVector3d(1.0, 0.0, 0.0)), Tavo::eOk);
    EXPECT_EQ(widths(table.get()), std::vector<double>({2.0, 2.0, 2.0}));
    // Column 0 gives up 1 and the position moves by the same 1, so the boundary after it stays at
    // 10 + 3 = 11 + 2 = 13.
    expectPoint(table->position(), KtGePoint3d(11.0, 0.0, 0.0));

    // The right edge of the last column.
    EXPECT_EQ(drag(table.get(), {5}, KtGeVector3d(0.5, 0.0, 0.0)), Tavo::eOk);
    EXPECT_EQ(widths(table.get()), std::vector<double>({2.0, 2.0, 2.5}));
}

// Grip 0 overrides the others in the list wherever it stands: grip 3 comes first here, yet no
// column is resized and the table just moves.
TEST_F(KtDbTableTransformTest, GripZeroAndStretchPointsMoveTheWholeTable)
{
    std::unique_ptr<KtDbTable> table(newTable(3, 2));
    EXPECT_EQ(drag(table.get(), {3, 0}, KtGeVector3d(1.0, 2.0, 0.0)), Tavo::eOk);
    expectPoint(table->position(), KtGePoint3d(1.0, 2.0, 0.0));
    EXPECT_EQ(widths(table.get()), std::vector<double>({2.0, 2.0}));

    KtArray<KtGePoint3d> stretch;
    EXPECT_EQ(table->getStretchPoints(stretch), Tavo::eOk);
    EXPECT_EQ(stretch.length(), 7);
    KtArray<int> indices;
    indices.append(1);
    // Stretch points use the same seven places as the grips but act differently: index 1 as a grip
    // would widen the columns, while here it moves the whole table.
    EXPECT_EQ(table->moveStretchPointsAt(indices, KtGeVector3d(0.0, 1.0, 0.0)), Tavo::eOk);
    expectPoint(table->position(), KtGePoint3d(1.0, 3.0, 0.0));
    EXPECT_EQ(widths(table.get()), std::vector<double>({2.0, 2.0}));
}

// The input is checked before anything is changed. Grip 1 in the list {1, -1} is valid by itself,
// and the unchanged widths show that it was not applied before the bad index was met.
TEST_F(KtDbTableTransformTest, BadGripMovesAreRefused)
{
    std::unique_ptr<KtDbTable> table(newTable(3, 2));
    EXPECT_EQ(drag(table.get(), {}, KtGeVector3d(1.0, 0.0, 0.0)), Tavo::eInvalidInput);
    EXPECT_EQ(drag(table.get(), {1}, KtGeVector3d(0.0, 0.0, 0.0)), Tavo::eInvalidInput);
    // A negative index is no grip: nothing moves, not even the other grips of the list.
    EXPECT_EQ(drag(table.get(), {1, -1}, KtGeVector3d(1.0, 0.0, 0.0)), Tavo::eInvalidInput);
    EXPECT_EQ(widths(table.get()), std::vector<double>({2.0, 2.0}));
    // Past the last grip: no column boundary there.
    EXPECT_EQ(drag(table.get(), {9}, KtGeVector3d(1.0, 0.0, 0.0)), Tavo::eInvalidInput);
    EXPECT_EQ(widths(table.get()), std::vector<double>({2.0, 2.0}));
    expectPoint(table->position(), KtGePoint3d::kOrigin);
}
