// Text laid out in a cell for any rotation and attachment, and the backgrounds and contents of a row put into the table's block.

#include "KtDbBlockReference.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbLine.h"
#include "KtDbMText.h"
#include "KtDbSolid.h"
#include "KtDbTableLayout.h"
#include "KtGeMatrix3d.h"
#include "KtGeScale3d.h"
#include "KtRxClass.h"
#include "PvDbTableTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Checks how a text is placed in a table cell and how a row's backgrounds and contents are put
// into the table's block. The placement tests build turned text boxes by hand, ask the routines
// for an offset and verify that the moved box meets the margins for its attachment. The row tests
// fill a grid of measured cells, place rows into an open block record and walk through what
// arrived there. The grid owns its entities until a row is placed without copying; the block then
// takes them, and whatever is left is deleted at teardown.
constexpr double kCellTextTestPi = 3.14159265358979323846;
constexpr double kCellTextTestTol = 1e-9;

// The four corners of a text box of the given size turned by angle, in the order the MText
// hands out its bounding points (top left, top right, bottom left, bottom right), placed so
// that the attachment point lies at the origin.
KtArray<KtGePoint3d> cellTextTestCorners(double textWidth, double textHeight, double angle,
                                         int attachment)
{
    // Attachments 1 to 9 run row by row from the top left, so the remainder by 3 is the column and
    // the quotient the row. Attachment 6 of a 2 x 0.5 text is column 2, row 1, which is the point
    // (2, -0.25).
    const double ax = ((attachment - 1) % 3) * textWidth / 2;
    const double ay = -((attachment - 1) / 3) * textHeight / 2;
    const double local[4][2] = {
            {0.0, 0.0}, {textWidth, 0.0}, {0.0, -textHeight}, {textWidth, -textHeight}};
    KtArray<KtGePoint3d> points;
    for (const auto &corner : local) {
        // The attachment point is moved to the origin before turning, so the rotation goes around
        // it and it stays there at any angle.
        const double x = corner[0] - ax;
        const double y = corner[1] - ay;
        // A plain counterclockwise rotation: after a quarter turn the corner (2, 0) lands on (0,
        // 2).
        points.append(KtGePoint3d(std::cos(angle) * x - std::sin(angle) * y,
                                  std::sin(angle) * x + std::cos(angle) * y, 0.0));
    }
    return points;
}

// Whether the box of the points moved by offset sits in the cell as the attachment asks: at
// the left margin, centred or at the right margin; at the top margin, centred or at the
// bottom margin. Rows that run upward have the cell above the origin corner.
void cellTextTestExpectPlaced(const KtArray<KtGePoint3d> &points, const KtGeVector3d &offset,
                              int attachment, KtDb::FlowDirection flow, double width, double height,
                              double left, double top)
{
    // Starts with limits far outside any test value, so the first point replaces all four. The box
    // is measured again after the turn, since the margins apply to the upright box around the
    // turned text.
    double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
    for (int i = 0; i < points.length(); ++i) {
        x0 = std::min(x0, points[i].x + offset.x);
        x1 = std::max(x1, points[i].x + offset.x);
        y0 = std::min(y0, points[i].y + offset.y);
        y1 = std::max(y1, points[i].y + offset.y);
    }
    // A cell reaches from 0 down to -height when rows run downward and from 0 up to height when
    // they run upward. The checks below work from this top edge and so hold for both directions.
    const double cellTop = flow == KtDb::kBtoT ? height : 0.0;
    switch ((attachment - 1) % 3) {
    case 0:
        EXPECT_NEAR(x0, left, kCellTextTestTol);
        break;
    case 1:
        EXPECT_NEAR((x0 + x1) / 2, width / 2, kCellTextTestTol);
        break;
    default:
        // The left margin serves on the right side too, and the top margin at the bottom. In a 5 x
        // 3 cell with margins 0.2 and 0.15, attachment 9 puts the right edge at 4.8 and the bottom
        // at -2.85, or at 0.15 when rows run upward.
        EXPECT_NEAR(x1, width - left, kCellTextTestTol);
        break;
    }
    switch ((attachment - 1) / 3) {
    case 0:
        EXPECT_NEAR(y1, cellTop - top, kCellTextTestTol);
        break;
    case 1:
        // Centred text ignores the margins, so just the middles of the box and the cell are
        // compared.
        EXPECT_NEAR((y0 + y1) / 2, cellTop - height / 2, kCellTextTestTol);
        break;
    default:
        EXPECT_NEAR(y0, cellTop - height + top, kCellTextTestTol);
        break;
    }
    EXPECT_NEAR(offset.z, 0.0, kCellTextTestTol);
}

void cellTextTestExpectPoint(const KtGePoint3d &actual, const KtGePoint3d &expected)
{
    EXPECT_NEAR(actual.x, expected.x, kCellTextTestTol);
    EXPECT_NEAR(actual.y, expected.y, kCellTextTestTol);
    EXPECT_NEAR(actual.z, expected.z, kCellTextTestTol);
}

using CellTextQuadrant = void (*)(KtDb::FlowDirection, double, double, int, double, double, double,
                                  double, double, double, double, KtGeVector3d &);

class KtDbTableCellTextTest : public PvDbTableTest
{
protected:
    // A cell whose entity was taken by the block has a null pointer by now, so the delete does
    // nothing there and no entity is freed twice.
    void TearDown() override
    {
        // What the block did not take stays the grid's, as after a recomputation.
        for (int row = 0; row < m_grid.length(); ++row)
            for (int column = 0; column < m_grid[row].length(); ++column)
                delete m_grid[row][column].m_entity;
        PvDbTableTest::TearDown();
    }

    KtDbMText *newText(const wchar_t *contents, KtDbMText::AttachmentPoint attachment,
                       double rotation = 0.0)
    {
        // The text is not in the database, so the caller must either delete it or hand it to the
        // grid. The fixed text height keeps the measured size a matter of contents and rotation.
        auto *mtext = new KtDbMText;
        mtext->setDatabaseDefaults(db.get());
        EXPECT_EQ(mtext->setContents(contents), Tavo::eOk);
        EXPECT_EQ(mtext->setTextHeight(0.25), Tavo::eOk);
        EXPECT_EQ(mtext->setAttachment(attachment), Tavo::eOk);
        EXPECT_EQ(mtext->setRotation(rotation), Tavo::eOk);
        return mtext;
    }

    /// An anonymous block record in the database, open for write, that takes a row's entities.
    KtDbBlockTableRecord *newRecord()
    {
        // The record comes back open and must stay so while rows are placed and visited; the test
        // closes it.
        KtDbObjectId id;
        return addBlockRecord(L"*T", id);
    }

    /// A block record holding one line, closed.
    KtDbObjectId addLineBlock()
    {
        KtDbObjectId id;
        KtDbBlockTableRecord *record = addBlockRecord(L"Mark", id);
        EXPECT_EQ(
                record->appendKtDbEntity(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0))),
                Tavo::eOk);
        (void)record->close();
        return id;
    }

    void sizeGrid(int rows, int columns)
    {
        // Has to run before cacheEntity, which indexes the grid directly. Resizing afterwards
        // could also move the entries and break the references a test holds to them.
        m_grid.setLogicalLength(rows);
        for (int row = 0; row < rows; ++row)
            m_grid[row].setLogicalLength(columns);
    }

    /// The grid's entry of the cell holds the entity, placed at (x, y) from the cell's corner.
    KtTableCellCalcCache &cacheEntity(int row, int column, KtDbEntity *entity, double x, double y)
    {
        // From here on the grid owns the entity. The returned reference lets a test watch the
        // entry after placing: null if the block took the entity, unchanged if it was copied.
        KtTableCellCalcCache &entry = m_grid[row][column];
        entry.m_hasEntity = 1;
        entry.m_entity = entity;
        entry.m_position[0] = x;
        entry.m_position[1] = y;
        return entry;
    }

    /// Places the row into the record as the block recomputation does: the first row placed
    /// into a record starts setting the block's entities, and the rows after it add to the same
    /// block (a new start would hand the entities placed so far to the next ones).
    void placeRow(KtDbTable *table, KtDbBlockTableRecord *record, const KtGePoint3d &start, int row,
                  double angle, bool copy)
    {
        KtDbTableImp *imp = KtDbTableImp::of(table);
        // The two directions of the turned table. At angle 0 they are (1, 0) and (0, -1); after a
        // quarter turn the columns run along (0, 1) and the rows go toward (1, 0).
        const KtGeVector3d along(std::cos(angle), std::sin(angle), 0.0);
        const KtGeVector3d down(std::sin(angle), -std::cos(angle), 0.0);
        // Remembers the record by its pointer, so a second call for the same record skips the
        // start and leaves the entities already placed where they are.
        if (m_settingRecord != record) {
            imp->startSettingEntities(record);
            m_settingRecord = record;
        }
        // With copy set, the block gets clones and the grid keeps its entities, so the same row
        // can be placed again. Without it the entities move into the block and the grid's pointers
        // are cleared.
        addRowContent(table, imp, start, row, angle, down, along, m_grid, record, copy);
    }

    /// The entities of the record in block order, each opened for read by the callback.
    template <typename Visit> int visitRecord(KtDbBlockTableRecord *record, Visit visit)
    {
        int count = 0;
        KtDbBlockTableRecordIterator *it = nullptr;
        // ASSERT cannot be used in a function that returns a value, so a failure is only recorded
        // here and the loop checks the iterator for null itself.
        EXPECT_EQ(record->newIterator(it), Tavo::eOk);
        for (; it && !it->done(); it->step()) {
            KtDbEntity *entity = nullptr;
            // An entity that cannot be opened is skipped and not counted, so it shows up as a
            // wrong total in the test that compares the count.
            if (it->getEntity(entity, KtDb::kForRead) != Tavo::eOk)
                continue;
            visit(count++, entity);
            (void)entity->close();
        }
        delete it;
        return count;
    }

    /// Every cell of the table without a background, so that a test sets only those it wants.
    static void clearBackgrounds(KtDbTable *table)
    {
        // A colour whose method is none stands for no background. It is set on the cells
        // themselves, so what the table's style would give them no longer counts.
        KtCmColor none;
        EXPECT_EQ(none.setColorMethod(KtCmEntityColor::kNone), Tavo::eOk);
        KtDbTableContent *content = KtDbTableImp::of(table)->getContentPtr();
        for (int row = 0; row < table->numRows(); ++row)
            for (int column = 0; column < table->numColumns(); ++column)
                EXPECT_EQ(content->setBackgroundColor(row, column, none), Tavo::eOk);
    }

    // Indexed by row and then by column, like the table's cells. It has to cover the row that is
    // placed.
    KtTableCellCalcGrid m_grid;
    // The record that startSettingEntities was last called for, null until the first row is
    // placed.
    KtDbBlockTableRecord *m_settingRecord = nullptr;
};

} // namespace

TEST_F(KtDbTableCellTextTest, AnglesAreReducedIntoOneTurn)
{
    // The result must lie in the half-open range from 0 up to but not including a whole turn,
    // which is why a whole turn is expected to come back as 0.
    const double twoPi = 2 * kCellTextTestPi;

    const struct
    {
        const char *name;
        double angle;
        double expected;
    } cases[] = {
            {"zero", 0.0, 0.0},
            {"a quarter turn", kCellTextTestPi / 2, kCellTextTestPi / 2},
            {"minus a quarter turn", -kCellTextTestPi / 2, 3 * kCellTextTestPi / 2},
            {"a whole turn", twoPi, 0.0},
            {"five half turns", 5 * kCellTextTestPi, kCellTextTestPi},
            {"minus seven turns and a half", -7.5 * twoPi, kCellTextTestPi},
            {"huge", 1e300, std::fmod(1e300, twoPi)},
            {"minus huge", -1e300, std::fmod(-1e300, twoPi) + twoPi},
            {"NaN", std::numeric_limits<double>::quiet_NaN(), 0.0},
            {"infinite", std::numeric_limits<double>::infinity(), 0.0},
            {"minus infinite", -std::numeric_limits<double>::infinity(), 0.0},
    };

    // Five half turns are two whole turns and a half, leaving pi; minus seven and a half turns
    // plus eight also leaves pi. fmod keeps the sign of its first argument, so the huge negative
    // angle needs one turn added. Angles that are not finite give 0.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const double reduced = g_adjustRadianAngle(c.angle);
        EXPECT_NEAR(reduced, c.expected, 1e-9);
        EXPECT_GE(reduced, 0.0);
        EXPECT_LT(reduced, twoPi);
    }
    // The remainder of a tiny negative angle rounds up to a whole turn, which is not in range.
    const double tiny = g_adjustRadianAngle(-1e-20);
    EXPECT_GE(tiny, 0.0);
    EXPECT_LT(tiny, twoPi);
}

TEST_F(KtDbTableCellTextTest, TheBoxOfPointsIsTakenAxisByAxis)
{
    KtArray<KtGePoint3d> points;
    KtGePoint3d minimum(7, 7, 7);
    KtGePoint3d maximum(7, 7, 7);
    // Without points there is no box, and the return value is what tells the caller so.
    EXPECT_FALSE(g_getMaxOrMinPoint(points, minimum, maximum));

    points.append(KtGePoint3d(1, -2, 3));
    points.append(KtGePoint3d(-4, 5, 0));
    points.append(KtGePoint3d(3e20, 0, -1e21));
    // No single point is a corner of the box: the minimum takes x from the second point, y from
    // the first and z from the third.
    ASSERT_TRUE(g_getMaxOrMinPoint(points, minimum, maximum));
    // The tolerance works even at 1e21, where neighbouring doubles are far more than 1e-9 apart,
    // because the coordinates are taken over unchanged and compare exactly equal.
    cellTextTestExpectPoint(minimum, KtGePoint3d(-4, -2, -1e21));
    cellTextTestExpectPoint(maximum, KtGePoint3d(3e20, 5, 3));
}

TEST_F(KtDbTableCellTextTest, TurnedTextSitsAtItsAttachmentInsideTheMargins)
{
    const double width = 5.0;
    const double height = 3.0;
    const double left = 0.2;
    const double top = 0.15;
    // Angles inside each quadrant; the measured MText decides the quadrant.
    const double angles[] = {0.0, 0.4, 1.3, 1.9, 2.8, 3.5, 4.4, 5.0, 6.1};
    KtDbMText mtext;
    for (double angle : angles) {
        for (int attachment = 1; attachment <= 9; ++attachment) {
            for (KtDb::FlowDirection flow : {KtDb::kTtoB, KtDb::kBtoT}) {
                SCOPED_TRACE(::testing::Message() << "angle " << angle << ", attachment "
                                                  << attachment << ", flow " << flow);
                // The text supplies only its rotation and attachment here. The size comes from the
                // computed corners, so the two must describe the same angle and attachment or the
                // check means nothing.
                ASSERT_EQ(mtext.setRotation(angle), Tavo::eOk);
                ASSERT_EQ(mtext.setAttachment(KtDbMText::AttachmentPoint(attachment)), Tavo::eOk);
                const KtArray<KtGePoint3d> points =
                        cellTextTestCorners(2.0, 0.5, angle, attachment);
                KtGeVector3d offset;
                ASSERT_TRUE(g_calcRotateTxtPosion(left, top, flow, &mtext, width, height, points,
                                                  offset));
                cellTextTestExpectPlaced(points, offset, attachment, flow, width, height, left,
                                         top);
            }
        }
    }
}

TEST_F(KtDbTableCellTextTest, QuadrantRoutinesAgreeAtTheirBoundaries)
{
    // Exactly a quarter turn goes to the second quadrant with alpha a quarter turn and beta 0;
    // each boundary angle must still place the box as the attachment asks.
    const struct
    {
        const char *name;
        CellTextQuadrant routine;
        double angle;
    } cases[] = {
            {"first at 0", g_caclRotateTxtPosInQuad1, 0.0},
            {"second at a quarter turn", g_caclRotateTxtPosInQuad2, kCellTextTestPi / 2},
            {"third at a half turn", g_caclRotateTxtPosInQuad3, kCellTextTestPi},
            {"fourth at three quarters", g_caclRotateTxtPosInQuad4, 1.5 * kCellTextTestPi},
    };

    for (const auto &c : cases) {
        for (int attachment = 1; attachment <= 9; ++attachment) {
            SCOPED_TRACE(::testing::Message() << c.name << ", attachment " << attachment);
            const KtArray<KtGePoint3d> points = cellTextTestCorners(2.0, 0.5, c.angle, attachment);
            KtGePoint3d minimum;
            KtGePoint3d maximum;
            ASSERT_TRUE(g_getMaxOrMinPoint(points, minimum, maximum));
            KtGeVector3d offset;
            // The routine needs the text's own size, 2 x 0.5, and also the size of the upright box
            // around it. At a quarter turn that box is 0.5 wide and 2 high.
            c.routine(KtDb::kTtoB, 5.0, 3.0, attachment, 0.2, 0.15, c.angle, 2.0, 0.5,
                      maximum.x - minimum.x, maximum.y - minimum.y, offset);
            cellTextTestExpectPlaced(points, offset, attachment, KtDb::kTtoB, 5.0, 3.0, 0.2, 0.15);
        }
        // Values outside 1 to 9 name no attachment. The offset goes in as (9, 9, 9), so getting
        // zero back shows that the routine resets it and does not just leave it alone.
        for (int attachment : {0, 10, -1}) {
            SCOPED_TRACE(::testing::Message() << c.name << ", attachment " << attachment);
            KtGeVector3d offset(9, 9, 9);
            c.routine(KtDb::kBtoT, 5.0, 3.0, attachment, 0.2, 0.15, c.angle, 2.0, 0.5, 2.0, 0.5,
                      offset);
            EXPECT_TRUE(offset.isEqualTo(KtGeVector3d::kIdentity));
        }
    }
}

TEST_F(KtDbTableCellTextTest, PositionNeedsFourFinitePointsAndAText)
{
    KtDbMText mtext;
    KtArray<KtGePoint3d> points = cellTextTestCorners(2.0, 0.5, 0.0, 1);
    // The offset is set to ones before each call, which shows that a refused call also clears it.
    // A caller that ignores the return value then moves the text by nothing.
    KtGeVector3d offset(1, 1, 1);
    EXPECT_FALSE(g_calcRotateTxtPosion(0.1, 0.1, KtDb::kTtoB, nullptr, 5, 3, points, offset));
    EXPECT_TRUE(offset.isEqualTo(KtGeVector3d::kIdentity));

    // A copy is shortened, so the original still has its four points for the last case, where a
    // single coordinate that is not a number is enough to refuse.
    KtArray<KtGePoint3d> three = points;
    three.setLogicalLength(3);
    offset.set(1, 1, 1);
    EXPECT_FALSE(g_calcRotateTxtPosion(0.1, 0.1, KtDb::kTtoB, &mtext, 5, 3, three, offset));
    EXPECT_TRUE(offset.isEqualTo(KtGeVector3d::kIdentity));

    points[2].y = std::numeric_limits<double>::quiet_NaN();
    offset.set(1, 1, 1);
    EXPECT_FALSE(g_calcRotateTxtPosion(0.1, 0.1, KtDb::kTtoB, &mtext, 5, 3, points, offset));
    EXPECT_TRUE(offset.isEqualTo(KtGeVector3d::kIdentity));
}

TEST_F(KtDbTableCellTextTest, TextInACellRecordsItsRoomAndOffset)
{
    // Rows 1 high and columns 4 wide, the same size that is passed to the layout below. The table
    // is not appended to the database, so the test deletes it.
    KtDbTable *table = newTable(3, 2, 1.0, 4.0);
    const KtDbTableImp *imp = KtDbTableImp::of(table);
    const double left = imp->margin(1, 1, KtDb::kCellMarginLeft);
    const double top = imp->margin(1, 1, KtDb::kCellMarginTop);
    const double width = 4.0;
    const double height = 1.0;

    const struct
    {
        const char *name;
        KtDbMText::AttachmentPoint attachment;
        KtDb::FlowDirection flow;
        KtGeVector3d offset;
    } cases[] = {
            {"top left", KtDbMText::kTopLeft, KtDb::kTtoB, {left, -top, 0}},
            {"middle centre", KtDbMText::kMiddleCenter, KtDb::kTtoB, {width / 2, -height / 2, 0}},
            {"middle centre upward",
             KtDbMText::kMiddleCenter,
             KtDb::kBtoT,
             {width / 2, height / 2, 0}},
            {"bottom right upward", KtDbMText::kBottomRight, KtDb::kBtoT, {width - left, top, 0}},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(table->setFlowDirection(c.flow), Tavo::eOk);
        KtDbMText *mtext = newText(L"Cell", c.attachment);
        KtTableCellCalcCache cache;
        g_calcMtextLayeroutInCell(table, imp, 1, 1, width, height, mtext, &cache);
        // The entry points at the text that was passed in and makes no copy, so the text must
        // outlive the entry's use. Here the test still owns it and deletes it at the end of each
        // case.
        EXPECT_EQ(cache.m_hasEntity, 1);
        EXPECT_EQ(cache.m_entity, mtext);
        EXPECT_NEAR(cache.m_position[0], c.offset.x, kCellTextTestTol);
        EXPECT_NEAR(cache.m_position[1], c.offset.y, kCellTextTestTol);
        EXPECT_NEAR(cache.m_position[2], 0.0, kCellTextTestTol);
        // Makes sure the text was really measured; with a width of 0 the size checks below would
        // hold for an empty layout too.
        EXPECT_GT(mtext->actualWidth(), 0.0);
        // The room a cell needs is the text plus the margin on both sides, and the left and top
        // margins are counted twice for that.
        EXPECT_NEAR(cache.m_width, mtext->actualWidth() + 2 * left, kCellTextTestTol);
        EXPECT_NEAR(cache.m_height, mtext->actualHeight() + 2 * top, kCellTextTestTol);
        delete mtext;
    }
    delete table;
}

TEST_F(KtDbTableCellTextTest, ATurnedTextInACellSwapsItsRoom)
{
    KtDbTable *table = newTable(2, 2, 3.0, 3.0);
    const KtDbTableImp *imp = KtDbTableImp::of(table);
    const double left = imp->margin(0, 0, KtDb::kCellMarginLeft);
    const double top = imp->margin(0, 0, KtDb::kCellMarginTop);
    // Turned by a quarter, the text shows its height across the cell and its width upward. The
    // margins do not turn with it: the left one still belongs to the width and the top one to the
    // height.
    KtDbMText *mtext = newText(L"Turned", KtDbMText::kTopLeft, kCellTextTestPi / 2);
    KtTableCellCalcCache cache;
    g_calcMtextLayeroutInCell(table, imp, 0, 0, 3.0, 3.0, mtext, &cache);

    // A quarter turn stands the text up: its width becomes the room it needs in height.
    EXPECT_NEAR(cache.m_height, mtext->actualWidth() + 2 * top, kCellTextTestTol);
    EXPECT_NEAR(cache.m_width, mtext->actualHeight() + 2 * left, kCellTextTestTol);
    KtArray<KtGePoint3d> points;
    double extentWidth = 0.0;
    double extentHeight = 0.0;
    ASSERT_TRUE(g_calcRotateTxtExtentSize(mtext, extentWidth, extentHeight, points));
    ASSERT_EQ(points.length(), 4);
    // The measured points lie around the text's location, while the offset is counted from the
    // attachment point. Taking the location off gives both the same origin.
    for (int i = 0; i < 4; ++i)
        points[i] -= mtext->location().asVector();
    const KtGeVector3d offset(cache.m_position[0], cache.m_position[1], cache.m_position[2]);
    cellTextTestExpectPlaced(points, offset, KtDbMText::kTopLeft, KtDb::kTtoB, 3.0, 3.0, left, top);
    delete mtext;
    delete table;
}

TEST_F(KtDbTableCellTextTest, MissingInputsLeaveTheCacheAlone)
{
    KtDbTable *table = newTable(2, 2);
    const KtDbTableImp *imp = KtDbTableImp::of(table);
    KtDbMText *mtext = newText(L"Cell", KtDbMText::kTopLeft);
    KtTableCellCalcCache cache;
    // A value that no measurement here would give by chance; finding it again shows that the calls
    // returned before writing anything.
    cache.m_width = 7.0;
    g_calcMtextLayeroutInCell(nullptr, imp, 0, 0, 2, 1, mtext, &cache);
    g_calcMtextLayeroutInCell(table, nullptr, 0, 0, 2, 1, mtext, &cache);
    g_calcMtextLayeroutInCell(table, imp, 0, 0, 2, 1, nullptr, &cache);
    g_calcMtextLayeroutInCell(table, imp, 0, 0, 2, 1, mtext, nullptr);
    EXPECT_EQ(cache.m_hasEntity, 0);
    EXPECT_EQ(cache.m_entity, nullptr);
    EXPECT_EQ(cache.m_width, 7.0);

    double extentWidth = 1.0;
    double extentHeight = 1.0;
    KtArray<KtGePoint3d> points;
    // Here the outputs are cleared instead of left alone: the sizes go from 1 to 0, so a caller
    // never reads old values after a refusal.
    EXPECT_FALSE(g_calcRotateTxtExtentSize(nullptr, extentWidth, extentHeight, points));
    EXPECT_EQ(extentWidth, 0.0);
    EXPECT_EQ(extentHeight, 0.0);
    EXPECT_TRUE(points.isEmpty());
    delete mtext;
    delete table;
}

TEST_F(KtDbTableCellTextTest, AMergedBackgroundIsOneSolidOverTheWholeSpan)
{
    KtDbTable *table = newTable(4, 3, 1.0, 2.0);
    appendToModelSpace(table);
    clearBackgrounds(table);
    KtDbTableContent *content = KtDbTableImp::of(table)->getContentPtr();
    ASSERT_EQ(table->setRowHeight(2, 1.5), Tavo::eOk);
    ASSERT_EQ(table->setColumnWidth(1, 3.0), Tavo::eOk);
    // Two columns by three rows from (1, 0); a covered cell with a colour of its own still
    // draws nothing, and column 2 has neither background nor content.
    ASSERT_EQ(content->merge(KtCellRange{1, 0, 3, 1}), Tavo::eOk);
    const KtCmColor red = colorOf(1);
    ASSERT_EQ(content->setBackgroundColor(1, 0, red), Tavo::eOk);
    ASSERT_EQ(content->setBackgroundColor(2, 1, red), Tavo::eOk);
    ASSERT_FALSE(table->isBackgroundColorNone(1, 0));
    // The entries stay empty, so the cells have no content to place and whatever reaches the block
    // must be a background.
    sizeGrid(4, 3);

    KtDbBlockTableRecord *record = newRecord();
    // Row 0 is 1 high, so row 1 starts at y = -1. The starts of the later rows follow from the
    // heights 1 and 1.5: -2 and -3.5.
    const KtGePoint3d start(0, -1, 0);
    placeRow(table, record, start, 1, 0.0, false);
    EXPECT_EQ(visitRecord(record,
                          [&](int, KtDbEntity *entity) {
                              auto *solid = KtDbSolid::cast(entity);
                              ASSERT_NE(solid, nullptr);
                              EXPECT_EQ(solid->colorIndex(), 1);
                              // The span is 2 + 3 = 5 wide and 1 + 1.5 + 1 = 3.5 high, so it ends
                              // at -4.5. A solid takes its corners in zigzag order, top pair and
                              // then bottom pair; going around the edge would draw a bow tie.
                              const KtGePoint3d corners[4] = {
                                      {0, -1, 0}, {5, -1, 0}, {0, -4.5, 0}, {5, -4.5, 0}};
                              for (unsigned short i = 0; i < 4; ++i) {
                                  KtGePoint3d point;
                                  ASSERT_EQ(solid->getPointAt(i, point), Tavo::eOk);
                                  cellTextTestExpectPoint(point, corners[i]);
                              }
                          }),
              1);
    placeRow(table, record, KtGePoint3d(0, -2, 0), 2, 0.0, false);
    placeRow(table, record, KtGePoint3d(0, -3.5, 0), 3, 0.0, false);
    // Still one entity: the rows further down the span add nothing, as the solid placed with row 1
    // already covers them.
    EXPECT_EQ(visitRecord(record, [](int, KtDbEntity *) {}), 1);
    (void)record->close();
    (void)table->close();
}

TEST_F(KtDbTableCellTextTest, TextTurnsWithTheTable)
{
    KtDbTable *table = newTable(2, 2, 1.0, 2.0);
    appendToModelSpace(table);
    clearBackgrounds(table);
    KtDbTableContent *content = KtDbTableImp::of(table)->getContentPtr();
    // The text is made without a colour of its own, so the 5 found on it later must have come from
    // the cell when the row was placed.
    ASSERT_EQ(content->setContentColor(1, 1, colorOf(5)), Tavo::eOk);
    ASSERT_EQ(content->setBackgroundColor(1, 1, colorOf(3)), Tavo::eOk);
    ASSERT_EQ(table->cellType(1, 1), KtDb::kTextCell);
    sizeGrid(2, 2);
    KtTableCellCalcCache &entry =
            cacheEntity(1, 1, newText(L"Turned", KtDbMText::kTopLeft), 0.5, -0.25);

    const double angle = kCellTextTestPi / 6;
    const KtGePoint3d start(10, 5, 0);
    KtDbBlockTableRecord *record = newRecord();
    placeRow(table, record, start, 1, angle, false);
    // The row's second cell starts one column width along the table; the offset turns too.
    const KtGeVector3d along(std::cos(angle), std::sin(angle), 0);
    // In numbers: the cell starts at about (11.732, 6) and the offset turned by 30 degrees is
    // about (0.558, 0.033), so the text lands near (12.290, 6.033).
    KtGeVector3d offset(0.5, -0.25, 0);
    offset.rotateBy(angle, KtGeVector3d::kZAxis);
    // The cell's background goes into the block before its content.
    EXPECT_EQ(visitRecord(record,
                          [&](int index, KtDbEntity *entity) {
                              if (index == 0) {
                                  EXPECT_NE(KtDbSolid::cast(entity), nullptr);
                                  EXPECT_EQ(entity->colorIndex(), 3);
                                  return;
                              }
                              auto *mtext = KtDbMText::cast(entity);
                              ASSERT_NE(mtext, nullptr);
                              cellTextTestExpectPoint(mtext->location(),
                                                      start + along * 2.0 + offset);
                              // The direction is turned as well as the location; otherwise the
                              // text would stand in the right place but lie level across a slanted
                              // cell.
                              EXPECT_TRUE(mtext->direction().isEqualTo(along));
                              EXPECT_EQ(mtext->colorIndex(), 5);
                          }),
              2);
    // The block took the cached text; nothing is left for the grid to free.
    EXPECT_EQ(entry.m_entity, nullptr);
    (void)record->close();
    (void)table->close();
}

TEST_F(KtDbTableCellTextTest, CopiesOfARowLeaveTheCachedTextUnplaced)
{
    KtDbTable *table = newTable(2, 1, 1.0, 2.0);
    appendToModelSpace(table);
    clearBackgrounds(table);
    sizeGrid(2, 1);
    KtTableCellCalcCache &entry =
            cacheEntity(0, 0, newText(L"Title", KtDbMText::kTopLeft), 0.25, -0.5);

    KtDbBlockTableRecord *record = newRecord();
    const double angle = kCellTextTestPi / 2;
    // Both calls place the same row into the same record, as a repeated label row needs. The
    // second must neither use up the cached text nor disturb the first copy.
    placeRow(table, record, KtGePoint3d(0, 0, 0), 0, angle, true);
    placeRow(table, record, KtGePoint3d(0, 20, 0), 0, angle, true);
    std::vector<KtGePoint3d> locations;
    EXPECT_EQ(visitRecord(record,
                          [&](int, KtDbEntity *entity) {
                              auto *mtext = KtDbMText::cast(entity);
                              ASSERT_NE(mtext, nullptr);
                              locations.push_back(mtext->location());
                              EXPECT_TRUE(mtext->direction().isEqualTo(KtGeVector3d::kYAxis));
                          }),
              2);
    ASSERT_EQ(locations.size(), 2u);
    // A quarter turn takes the offset (0.25, -0.5) to (0.5, 0.25), and the second copy adds its
    // start of 20 to y.
    cellTextTestExpectPoint(locations[0], KtGePoint3d(0.5, 0.25, 0));
    cellTextTestExpectPoint(locations[1], KtGePoint3d(0.5, 20.25, 0));
    auto *cached = KtDbMText::cast(entry.m_entity);
    ASSERT_NE(cached, nullptr);
    // The location and direction of the cached text are still the ones it was made with, so the
    // turn and the move were applied to the copies. The grid still owns it and frees it at
    // teardown.
    cellTextTestExpectPoint(cached->location(), KtGePoint3d(0, 0, 0));
    EXPECT_TRUE(cached->direction().isEqualTo(KtGeVector3d::kXAxis));
    (void)record->close();
    (void)table->close();
}

TEST_F(KtDbTableCellTextTest, ABlockIsScaledTurnedAndMovedToItsCell)
{
    KtDbTable *table = newTable(1, 2, 1.0, 2.0);
    appendToModelSpace(table);
    clearBackgrounds(table);
    const KtDbObjectId block = addLineBlock();
    KtDbTableContent *content = KtDbTableImp::of(table)->getContentPtr();
    // The cell starts without contents; the call creates content 0 and returns that index, and the
    // block id is assigned after it.
    ASSERT_EQ(content->createContent(0, 1, 0), 0);
    ASSERT_EQ(content->setBlockTableRecordId(0, 1, block), Tavo::eOk);
    ASSERT_EQ(table->cellType(0, 1), KtDb::kBlockCell);
    sizeGrid(1, 2);
    KtTableCellCalcCache &entry =
            cacheEntity(0, 1, new KtDbBlockReference(KtGePoint3d::kOrigin, block), 0.2, -0.1);
    entry.m_entity->setDatabaseDefaults(db.get());
    // The measured scale waits in the entry and is applied when the row is placed. The reference
    // itself is still at scale 1, which the check after the copy relies on.
    entry.m_scale = 0.5;

    // A copy first, which must leave the cached reference as it was, then the reference
    // itself: both land in the same place.
    const double angle = kCellTextTestPi / 2;
    KtDbBlockTableRecord *record = newRecord();
    placeRow(table, record, KtGePoint3d(1, 1, 0), 0, angle, true);
    auto *cached = KtDbBlockReference::cast(entry.m_entity);
    ASSERT_NE(cached, nullptr);
    cellTextTestExpectPoint(cached->position(), KtGePoint3d::kOrigin);
    EXPECT_NEAR(cached->scaleFactors().sx, 1.0, kCellTextTestTol);
    // The cached reference is moved into the block this time. Both visits expect the same values,
    // so a copy that had already scaled or moved the original would show up as a doubled change
    // here.
    placeRow(table, record, KtGePoint3d(1, 1, 0), 0, angle, false);
    EXPECT_EQ(visitRecord(record,
                          [&](int, KtDbEntity *entity) {
                              auto *reference = KtDbBlockReference::cast(entity);
                              ASSERT_NE(reference, nullptr);
                              // Column 1 starts 2 up the turned table; the offset turns with it.
                              cellTextTestExpectPoint(reference->position(),
                                                      KtGePoint3d(1.1, 3.2, 0));
                              EXPECT_NEAR(reference->scaleFactors().sx, 0.5, kCellTextTestTol);
                              EXPECT_NEAR(reference->scaleFactors().sy, 0.5, kCellTextTestTol);
                              EXPECT_NEAR(reference->rotation(), angle, kCellTextTestTol);
                              EXPECT_EQ(reference->blockTableRecord(), block);
                          }),
              2);
    // The block owns the reference now, and the cleared pointer keeps the teardown from deleting
    // it a second time.
    EXPECT_EQ(entry.m_entity, nullptr);
    (void)record->close();
    (void)table->close();
}
