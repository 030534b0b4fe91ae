// Multiple inserts: the cells and attributes drawn, the array under transforms and copies, the
// audit of the counts, LIST, and the array on DWG and DXF files.

#include "KtDbMInsertBlock.h"

#include "KtDbAttribute.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbExtents.h"
#include "KtDbGuid.h"
#include "KtDbLine.h"
#include "KtDbMInsertBlockImp.h"
#include "KtDbObjectIterator.h"
#include "KtDbSequenceEnd.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtGiWorldDrawForExtent.h"
#include "PvBlockTestSupport.h"
#include "PvDbDxfGroupRecorder.h"
#include "PvDbMInsertFuzzDriver.h"
#include "PvDbSaveLoadTestSupport.h"
#include "PvDbTestHost.h"
#include "PvEntityTestSupport.h"
#include "PvGiRecordingGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {
// Spacings and extents are compared directly with this tolerance. Points go through
// expectSamePoints instead, which rounds them and allows 1e-6.
constexpr double kMInsertTestTol = 1e-9;

/// Keeps the model transform stack and notes, for every nested drawable, the whole transform it
/// is drawn under.
class MInsertTestGeometry : public PvGiRecordingGeometry
{
public:
    // A false block flag means only that the drawable is no block table record. The tests that
    // read attribute offsets append nothing but attributes to their inserts, so there it stands
    // for an attribute.
    struct Drawn
    {
        bool block;
        KtGeMatrix3d xform;
    };

    // Mutable because draw is const in the interface and still has to note what it was handed.
    mutable std::vector<Drawn> drawn;
    std::vector<KtGeMatrix3d> stack;
    /// Every matrix pushed, as given.
    std::vector<KtGeMatrix3d> pushed;
    int attributeSegments = 0;
    int clipPushes = 0;
    int clipPops = 0;

    bool pushModelTransform(const KtGeMatrix3d &xform) override
    {
        pushed.push_back(xform);
        // Each entry is the product of all the pushes so far, with the newest on the right so that
        // it acts first. After a move by (1, 2, 0) and then a scale of 2, the point (1, 0, 0) goes
        // to (2, 0, 0) and then to (3, 2, 0). A pop therefore needs no inverse: the outer
        // transform is the entry below.
        stack.push_back(stack.empty() ? xform : stack.back() * xform);
        return false;
    }

    bool popModelTransform() override
    {
        // A pop without its push fails the test, but the vector is left alone, since pop_back on
        // an empty vector is undefined.
        EXPECT_FALSE(stack.empty());
        if (!stack.empty())
            stack.pop_back();
        return false;
    }

    bool draw(KtGiDrawable *drawable) const override
    {
        // The transform is copied at the moment of drawing, because the stack changes with the
        // next cell. With nothing pushed the drawable counts as drawn under the identity. The
        // contents of a record are not walked here; a test that needs them overrides this method.
        drawn.push_back({KtDbBlockTableRecord::cast(drawable) != nullptr,
                         stack.empty() ? KtGeMatrix3d::kIdentity : stack.back()});
        return false;
    }

    void startAttributesSegment() override { ++attributeSegments; }

    bool pushClipBoundary(KtGiClipBoundary *) override
    {
        ++clipPushes;
        return true;
    }

    void popClipBoundary() override { ++clipPops; }

    /// Where each drawn block puts the block-space point p, in drawing order.
    std::vector<KtGePoint3d> blockPoints(const KtGePoint3d &p) const
    {
        // The point is copied for each record because transformBy changes the point it is called
        // on. The result has one entry for each drawn block, duplicates included, so its size also
        // tells how many cells were drawn.
        std::vector<KtGePoint3d> points;
        for (const Drawn &d : drawn)
            if (d.block)
                points.push_back(KtGePoint3d(p).transformBy(d.xform));
        return points;
    }

    /// The translation each drawn attribute is moved by.
    std::vector<KtGeVector3d> attributeOffsets() const
    {
        // Only the translation is kept, so a turn or a scale in the transform of an attribute
        // would not show here.
        std::vector<KtGeVector3d> offsets;
        for (const Drawn &d : drawn)
            if (!d.block)
                offsets.push_back(d.xform.translation());
        return offsets;
    }
};

using MInsertTestDraw = PvBlockWorldDraw<MInsertTestGeometry>;

/// Asks to abort the regeneration once the geometry has been handed a number of drawables.
class MInsertAbortingDraw : public MInsertTestDraw
{
public:
    explicit MInsertAbortingDraw(std::size_t drawsBeforeAbort)
        : MInsertTestDraw(kKtGiStandardDisplay), m_drawsBeforeAbort(drawsBeforeAbort)
    {}

    bool regenAbort() const override
    {
        // The answer follows from what has been recorded so far: with 5 it is false while 0 to 4
        // drawables are noted and true from the fifth on. The cast is needed because this override
        // is const and recorder() is called on a non-const object.
        return const_cast<MInsertAbortingDraw *>(this)->recorder().drawn.size()
               >= m_drawsBeforeAbort;
    }

private:
    std::size_t m_drawsBeforeAbort;
};

/// Sorted by x, then y, then z, for comparing cells whatever order they are drawn in.
std::vector<KtGePoint3d> mInsertSorted(std::vector<KtGePoint3d> points)
{
    // The points come in by value, so rounding them does not touch the caller's. Rounded to six
    // decimals, 3.9999999996 and 4.0000000001 both become 4, and y then decides their order.
    // Unrounded, noise in x could pair different cells with each other.
    for (KtGePoint3d &p : points) {
        // Round away noise so that equal coordinates sort alike.
        for (double *c : {&p.x, &p.y, &p.z})
            *c = std::round(*c * 1e6) / 1e6 + 0.0;
    }
    std::sort(points.begin(), points.end(), [](const KtGePoint3d &a, const KtGePoint3d &b) {
        // Exact comparison is right here because the values are already rounded. A comparison with
        // a tolerance would not be a strict weak ordering, which std::sort requires.
        if (a.x != b.x)
            return a.x < b.x;
        if (a.y != b.y)
            return a.y < b.y;
        return a.z < b.z;
    });
    return points;
}

void expectSamePoints(const std::vector<KtGePoint3d> &actual,
                      const std::vector<KtGePoint3d> &expected)
{
    const std::vector<KtGePoint3d> a = mInsertSorted(actual);
    const std::vector<KtGePoint3d> e = mInsertSorted(expected);
    // The sizes must agree before the loop indexes both vectors. Duplicates count, so two cells
    // stacked on one point do not pass for one. A failed ASSERT leaves only this function, and the
    // calling test goes on.
    ASSERT_EQ(a.size(), e.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        EXPECT_TRUE(a[i].distanceTo(e[i]) < 1e-6)
                << i << ": (" << a[i].x << ", " << a[i].y << ", " << a[i].z << ") against ("
                << e[i].x << ", " << e[i].y << ", " << e[i].z << ")";
}

/// Keeps what LIST shows.
class MInsertListHost : public PvDbTestHost
{
public:
    Tavo::ErrorStatus displayString(const wchar_t *text, int length) override
    {
        // The text is taken by its length, so a terminating null is not relied on. Successive
        // pieces are joined into one string, in which a test can search for labels in their order.
        shown.append(text, static_cast<std::size_t>(length));
        return Tavo::eOk;
    }

    std::wstring shown;
};

/// The codes written after the subclass marker of the multiple insert.
std::vector<short> mInsertCodes(const std::vector<PvDbDxfGroup> &groups, bool r12)
{
    // The R12 form has no marker: its own groups start with 66 or the block name.
    std::vector<short> codes;
    bool own = false;
    for (const PvDbDxfGroup &group : groups) {
        if (group.code == 100) {
            // Every marker decides afresh, so the groups of another subclass before or after are
            // left out, and the marker itself is never listed. For R12 a marker always switches
            // the listing off.
            own = !r12 && group.text == L"AcDbMInsertBlock";
            continue;
        }
        // In the R12 form the first 66 or 2 switches the listing on and it stays on. Groups 8, 2,
        // 10, 50 thus give 2, 10, 50: the entity's own layer group comes too early to be listed.
        own = own || (r12 && (group.code == 66 || group.code == 2));
        if (own)
            codes.push_back(group.code);
    }
    return codes;
}

class KtDbMInsertBlockTest : public PvBlockDatabaseTest
{
protected:
    /// A database-resident multiple insert of record, left open for write.
    KtDbMInsertBlock *addInsert(KtDbObjectId record, std::uint16_t columns, std::uint16_t rows,
                                double columnSpacing, double rowSpacing,
                                const KtGePoint3d &at = KtGePoint3d::kOrigin)
    {
        // The columns come before the rows in both pairs. Each pair has one type, so swapped
        // arguments would compile without a word. Once added, the insert belongs to the database:
        // tests close it and never delete it.
        auto *insert = new KtDbMInsertBlock(at, record, columns, rows, columnSpacing, rowSpacing);
        KtDbObjectId id;
        EXPECT_EQ(db->addKtDbObject(id, insert), Tavo::eOk);
        return insert;
    }

    /// Where the drawn blocks put the block-space point p.
    static std::vector<KtGePoint3d> drawnPoints(KtDbMInsertBlock *insert, const KtGePoint3d &p)
    {
        MInsertTestDraw draw(kKtGiStandardDisplay);
        EXPECT_TRUE(insert->worldDraw(&draw));
        // An empty stack after the draw means that each transform pushed for a cell was popped
        // again; one left over would shift whatever is drawn next.
        EXPECT_TRUE(draw.recorder().stack.empty());
        return draw.recorder().blockPoints(p);
    }

    /// An insert read from the DXF groups of one INSERT.
    std::unique_ptr<KtDbMInsertBlock> readDxf(const std::string &groups, bool r12)
    {
        PvEntityDxfGroups input(db.get(), groups, false, "INSERT");
        auto insert = std::make_unique<KtDbMInsertBlock>();
        // The reader is made to stop at subclass markers for the newer form only, as R12 groups
        // have none to stop at. The two forms also have separate readers, which are called on the
        // implementation object so that the test chooses between them.
        input.filer->haltAtClassBoundries(!r12);
        KtDbMInsertBlockImp *imp = KtDbMInsertBlockImp::of(insert.get());
        EXPECT_EQ(r12 ? imp->dxfInFields_R12(input.filer.get())
                      : imp->dxfInFields(input.filer.get()),
                  Tavo::eOk);
        return insert;
    }
};

} // namespace

TEST_F(KtDbMInsertBlockTest, ConstructionStoresTheArrayAndTheClassIdIsFixed)
{
    const KtDbObjectId block = addClosedRecord(L"Cell");
    // The four array values all differ and one is negative, so a swapped pair or a lost sign shows
    // in the checks below.
    KtDbMInsertBlock *insert = addInsert(block, 4, 3, -2.5, 7, KtGePoint3d(1, 2, 3));
    EXPECT_EQ(insert->blockTableRecord(), block);
    EXPECT_TRUE(insert->position().isEqualTo(KtGePoint3d(1, 2, 3)));
    EXPECT_EQ(insert->columns(), 4);
    EXPECT_EQ(insert->rows(), 3);
    EXPECT_EQ(insert->columnSpacing(), -2.5);
    EXPECT_EQ(insert->rowSpacing(), 7.0);
    GUID id{};
    EXPECT_EQ(insert->getClassID(&id), Tavo::eOk);
    EXPECT_EQ(id.Data1, 0xC1ACD810U);
    EXPECT_EQ(id.Data4[7], 0x7F);
    // A clone carries the array.
    std::unique_ptr<KtRxObject> cloned(insert->clone());
    // The clone is held by a smart pointer because it was never added to a database, unlike the
    // insert itself, which is closed.
    auto *clone = KtDbMInsertBlock::cast(cloned.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->columns(), 4);
    EXPECT_EQ(clone->rows(), 3);
    EXPECT_EQ(clone->columnSpacing(), -2.5);
    EXPECT_EQ(clone->rowSpacing(), 7.0);
    // The id is taken before the close, because the list of references is checked afterwards, when
    // the pointer may no longer be used.
    const KtDbObjectId insertId = insert->objectId();
    EXPECT_EQ(insert->close(), Tavo::eOk);
    EXPECT_TRUE(listsReference(block, insertId));

    KtDbMInsertBlock empty;
    EXPECT_EQ(empty.rows(), 0);
    EXPECT_EQ(empty.columns(), 0);
    EXPECT_EQ(empty.rowSpacing(), 0.0);
    EXPECT_EQ(empty.columnSpacing(), 0.0);
    EXPECT_STREQ(empty.isA()->name(), L"AcDbMInsertBlock");
    // DXF has no record name of its own for a multiple insert: it is an INSERT with counts, told
    // apart by its subclass marker or, in R12, by its groups.
    EXPECT_STREQ(empty.isA()->dxfName(), L"INSERT");
}

// Spacings are drawing units: at scale 2 the cells lie 10 and 5 apart in the drawing, and the
// base point of the first cell lands on the insertion point.
TEST_F(KtDbMInsertBlockTest, CellsAreLaidOutInDrawingUnits)
{
    for (const KtGePoint3d &base : {KtGePoint3d::kOrigin, KtGePoint3d(5, 5, 0)}) {
        SCOPED_TRACE(base.x);
        const KtDbObjectId block = addClosedRecord(base.x == 0 ? L"Unit" : L"Offset", base);
        KtDbMInsertBlock *insert = addInsert(block, 2, 3, 10, 5, KtGePoint3d(1, 2, 0));
        ASSERT_EQ(insert->setScaleFactors(KtGeScale3d(2, 2, 2)), Tavo::eOk);
        // With scale 2 and spacings 10 and 5, the cell in the second column and third row lies at
        // (1 + 10, 2 + 2 * 5) = (11, 12). Spacings that were scaled with the block would put it at
        // (21, 22).
        std::vector<KtGePoint3d> expected;
        for (double y : {0.0, 5.0, 10.0})
            for (double x : {0.0, 10.0})
                expected.emplace_back(1 + x, 2 + y, 0);
        expectSamePoints(drawnPoints(insert, base), expected);

        // A count of 0 is drawn as one.
        ASSERT_EQ(insert->setRows(0), Tavo::eOk);
        expectSamePoints(drawnPoints(insert, base), {KtGePoint3d(1, 2, 0), KtGePoint3d(11, 2, 0)});
        // A zero scale (which audit repairs) counts as 1: the cells step by the spacing itself
        // in block units, neither off to infinity nor stacked.
        ASSERT_EQ(insert->setScaleFactors(KtGeScale3d(0, 2, 2)), Tavo::eOk);
        // The points cannot show the step, since a zero X scale flattens them all onto one X. The
        // pushed matrices are searched instead: a matrix equal to the move by its own translation
        // is a cell step. The matrix of the reference holds scales and is passed over, which
        // leaves the steps (0, 0, 0) and (10, 0, 0).
        MInsertTestDraw zero(kKtGiStandardDisplay);
        ASSERT_TRUE(insert->worldDraw(&zero));
        std::vector<KtGePoint3d> cells;
        for (const KtGeMatrix3d &pushed : zero.recorder().pushed)
            if (pushed.isEqualTo(KtGeMatrix3d::translation(pushed.translation())))
                cells.push_back(KtGePoint3d::kOrigin + pushed.translation());
        expectSamePoints(cells, {KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0)});
        // A spacing divided by the zero scale would turn up here as an infinite or undefined
        // coordinate.
        for (const KtGePoint3d &p : zero.recorder().blockPoints(base))
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << p.x << ", " << p.y;
        EXPECT_EQ(insert->close(), Tavo::eOk);
    }

    // Rotated by a quarter turn the columns run along Y.
    const KtDbObjectId block = addClosedRecord(L"Turned");
    KtDbMInsertBlock *insert = addInsert(block, 3, 1, 4, 0);
    ASSERT_EQ(insert->setRotation(std::acos(-1.0) / 2), Tavo::eOk);
    // The third column lies at (8, 0) before the turn and at (0, 8) after it. There is a single
    // row, so its spacing of 0 has no effect.
    expectSamePoints(drawnPoints(insert, KtGePoint3d::kOrigin),
                     {KtGePoint3d(0, 0, 0), KtGePoint3d(0, 4, 0), KtGePoint3d(0, 8, 0)});
    EXPECT_EQ(insert->close(), Tavo::eOk);

    // No block: nothing is drawn and the draw answers false.
    KtDbMInsertBlock loose;
    MInsertTestDraw draw(kKtGiStandardDisplay);
    EXPECT_FALSE(loose.worldDraw(&draw));
    EXPECT_TRUE(draw.recorder().drawn.empty());
}

TEST_F(KtDbMInsertBlockTest, AttributesAreDrawnOncePerCellButNotForExplode)
{
    const KtDbObjectId block = addClosedRecord(L"Tagged");
    KtDbMInsertBlock *insert = addInsert(block, 2, 2, 6, 4, KtGePoint3d(1, 1, 0));
    ASSERT_EQ(insert->setScaleFactors(KtGeScale3d(2, 2, 2)), Tavo::eOk);
    ASSERT_EQ(insert->setRotation(std::acos(-1.0) / 2), Tavo::eOk);
    auto *attribute = new KtDbAttribute;
    KtDbObjectId attributeId;
    ASSERT_EQ(insert->appendAttribute(attributeId, attribute), Tavo::eOk);
    ASSERT_EQ(attribute->close(), Tavo::eOk);

    MInsertTestDraw draw(kKtGiStandardDisplay);
    ASSERT_TRUE(insert->worldDraw(&draw));
    // The attributes of all four cells are drawn in one segment; it is not started anew for each
    // cell.
    EXPECT_EQ(draw.recorder().attributeSegments, 1);
    // Turned a quarter, the columns step along Y and the rows along -X, in drawing units.
    std::vector<KtGePoint3d> offsets;
    for (const KtGeVector3d &v : draw.recorder().attributeOffsets())
        offsets.push_back(KtGePoint3d::kOrigin + v);
    // The cell in the second column and second row steps by (6, 4), which a quarter turn makes
    // (-4, 6). The scale of 2 does not double the offsets, just as it does not move the blocks
    // further apart.
    expectSamePoints(offsets, {KtGePoint3d(0, 0, 0), KtGePoint3d(0, 6, 0), KtGePoint3d(-4, 0, 0),
                               KtGePoint3d(-4, 6, 0)});

    // Drawn for explode, the same insert still hands out its four blocks but no attribute at all.
    MInsertTestDraw explode(kKtGiForExplode);
    ASSERT_TRUE(insert->worldDraw(&explode));
    EXPECT_EQ(explode.recorder().attributeSegments, 0);
    EXPECT_TRUE(explode.recorder().attributeOffsets().empty());
    EXPECT_EQ(explode.recorder().blockPoints(KtGePoint3d::kOrigin).size(), 4U);
    EXPECT_EQ(insert->close(), Tavo::eOk);
}

// The extents hold every cell, not only the first: the box of what the insert draws, or a
// little more where a turned cell's box is that of its turned block box.
TEST_F(KtDbMInsertBlockTest, TheExtentsHoldEveryCell)
{
    const KtDbObjectId block = addClosedRecord(L"Stroke", KtGePoint3d(1, 0, 0));
    // The line starts at the base point, so a single cell at (10, 20) covers (10, 20) to (12, 21).
    // In the 5 x 3 case the last cell is 4 * 4 further in X and 2 * 2 in Y, and the box ends at
    // (28, 25). Backwards spacings grow it the other way, to a lower corner of (10 - 9, 20 - 5) =
    // (1, 15).
    appendClosed(block, new KtDbLine(KtGePoint3d(1, 0, 0), KtGePoint3d(3, 1, 0)));
    const double pi = std::acos(-1.0);

    struct Case
    {
        const char *name;
        std::uint16_t columns;
        std::uint16_t rows;
        double columnSpacing;
        double rowSpacing;
        double rotation;
        double scale;
        // At 15 degrees the 2 by 1 box of the block reaches sin 15 = 0.26 beyond the turned line
        // at either end in X, which the 0.5 of that case allows for. At a quarter turn the turned
        // box still fits the line exactly, so the other cases allow nothing.
        double looser; // how far the box may reach beyond the drawn one
    };

    const Case cases[] = {
            {"one cell", 1, 1, 0, 0, 0, 1, 0},
            {"5 x 3", 5, 3, 4, 2, 0, 1, 0},
            {"backwards spacings", 4, 2, -3, -5, 0, 1, 0},
            {"scaled", 3, 3, 4, 4, 0, 2.5, 0},
            {"a quarter turn", 3, 2, 4, 3, pi / 2, 1, 0},
            {"turned by 15 degrees", 5, 5, 3, 3, pi / 12, 1, 0.5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbMInsertBlock *insert = addInsert(block, c.columns, c.rows, c.columnSpacing,
                                             c.rowSpacing, KtGePoint3d(10, 20, 0));
        ASSERT_EQ(insert->setRotation(c.rotation), Tavo::eOk);
        ASSERT_EQ(insert->setScaleFactors(KtGeScale3d(c.scale, c.scale, c.scale)), Tavo::eOk);
        // The box to compare with is gathered from what worldDraw really emits, not from the
        // formula that getGeomExtents uses, so the two can check each other.
        KtGiWorldDrawForExtent draw;
        draw.setDatabase(db.get());
        ASSERT_TRUE(insert->worldDraw(&draw));
        KtDbExtents drawn;
        draw.getExtents(drawn);
        KtDbExtents box;
        ASSERT_EQ(insert->getGeomExtents(box), Tavo::eOk);
        for (int k = 0; k < 2; ++k) {
            // These two checks want the drawn box inside the answered one; the two after them keep
            // the answered box from being larger than the case allows. Z is not compared, as the
            // block and its array are flat.
            EXPECT_LE(box.minPoint()[k], drawn.minPoint()[k] + kMInsertTestTol) << "axis " << k;
            EXPECT_GE(box.maxPoint()[k], drawn.maxPoint()[k] - kMInsertTestTol) << "axis " << k;
            EXPECT_GE(box.minPoint()[k], drawn.minPoint()[k] - c.looser - kMInsertTestTol)
                    << "axis " << k;
            EXPECT_LE(box.maxPoint()[k], drawn.maxPoint()[k] + c.looser + kMInsertTestTol)
                    << "axis " << k;
        }
        EXPECT_EQ(insert->close(), Tavo::eOk);
    }
}

// Up to 65,535 x 65,535 cells: an abort asked for is honoured at the next cell, for the block
// and for the attributes alike.
TEST_F(KtDbMInsertBlockTest, AnAbortStopsTheDrawingAtTheNextCell)
{
    const KtDbObjectId block = addClosedRecord(L"Aborted");
    KtDbMInsertBlock *insert = addInsert(block, 4, 3, 1, 1);
    auto *attribute = new KtDbAttribute;
    KtDbObjectId attributeId;
    ASSERT_EQ(insert->appendAttribute(attributeId, attribute), Tavo::eOk);
    ASSERT_EQ(attribute->close(), Tavo::eOk);

    // The 4 x 3 array has 12 cells, and all the blocks are drawn before the first attribute. An
    // abort after 15 drawables thus leaves 12 blocks and 3 attributes. A limit of 100 is never
    // reached, since the whole insert hands out only 24.
    const struct
    {
        std::size_t drawsBeforeAbort;
        std::size_t blocks;
        std::size_t attributes;
    } cases[] = {{0, 0, 0}, {1, 1, 0}, {5, 5, 0}, {12, 12, 0}, {15, 12, 3}, {100, 12, 12}};

    for (const auto &c : cases) {
        SCOPED_TRACE(c.drawsBeforeAbort);
        MInsertAbortingDraw draw(c.drawsBeforeAbort);
        // A draw that was aborted still answers true, even when nothing was drawn. The stack
        // checked below must be empty again, so the transform of the cell in progress is undone on
        // the way out.
        EXPECT_TRUE(insert->worldDraw(&draw));
        EXPECT_EQ(draw.recorder().blockPoints(KtGePoint3d::kOrigin).size(), c.blocks);
        EXPECT_EQ(draw.recorder().attributeOffsets().size(), c.attributes);
        EXPECT_TRUE(draw.recorder().stack.empty());
    }
    EXPECT_EQ(insert->close(), Tavo::eOk);
}

// A block that holds a multiple insert of itself is drawn once, not until the stack runs out,
// whether a multiple insert or a plain reference draws it: both walk one path of records.
TEST_F(KtDbMInsertBlockTest, ABlockInsertingItselfIsNotDrawnAgainInside)
{
    const KtDbObjectId block = addClosedRecord(L"Loop");
    (void)appendClosed(block, new KtDbMInsertBlock(KtGePoint3d::kOrigin, block, 2, 1, 1, 0));

    // The recording geometry draws nested drawables through their world draw.
    class Nesting : public MInsertTestGeometry
    {
    public:
        KtGiWorldDraw *owner = nullptr;

        bool draw(KtGiDrawable *drawable) const override
        {
            // The base class notes the record first, and only then are its entities drawn, so the
            // outer block is counted before the insert inside it is reached.
            MInsertTestGeometry::draw(drawable);
            if (auto *nested = KtDbBlockTableRecord::cast(drawable))
                pvBlockDrawEntities(nested, owner);
            return false;
        }
    };

    // The insert is already in the database when the loop starts. The plain reference still has a
    // null id and is added on its own turn, which is what the test of the id is for.
    for (KtDbBlockReference *outer :
         {static_cast<KtDbBlockReference *>(addInsert(block, 1, 1, 0, 0)),
          new KtDbBlockReference(KtGePoint3d::kOrigin, block)}) {
        SCOPED_TRACE(outer->isA()->name());
        if (outer->objectId().isNull())
            ASSERT_EQ(db->addKtDbObject(outer), Tavo::eOk);
        PvBlockWorldDraw<Nesting> draw(kKtGiStandardDisplay);
        // The recorder is a part of the draw it needs for nested entities, so it can be told about
        // it only once the draw exists.
        draw.recorder().owner = &draw;
        EXPECT_TRUE(outer->worldDraw(&draw));
        // The outer reference's block; the inner insert's two cells of the same block are
        // skipped.
        EXPECT_EQ(draw.recorder().blockPoints(KtGePoint3d::kOrigin).size(), 1U);
        EXPECT_EQ(outer->close(), Tavo::eOk);
    }
}

// The cells land where the matrix puts the cells drawn before it, mirrored or not, whatever the
// normal; the spacings scale with the matrix.
TEST_F(KtDbMInsertBlockTest, TransformsMoveTheCellsWithTheMatrix)
{
    const KtDbObjectId block = addClosedRecord(L"Moved", KtGePoint3d(1, 0, 0));
    const KtGePlane yz(KtGePoint3d::kOrigin, KtGeVector3d::kXAxis);
    const KtGePlane xz(KtGePoint3d(0, 3, 0), KtGeVector3d::kYAxis);

    const struct
    {
        const char *name;
        KtGeVector3d normal;
        KtGeMatrix3d xform;
        // Mirroring reverses the columns alone: a spacing of 4 becomes -4 while the row spacing
        // stays positive, whichever plane is used.
        double columnSign;
    } cases[] = {
            {"scale 2", KtGeVector3d::kZAxis, KtGeMatrix3d::scaling(2, KtGePoint3d(1, 1, 0)), 1},
            {"turn", KtGeVector3d::kZAxis,
             KtGeMatrix3d::rotation(0.5, KtGeVector3d::kZAxis, KtGePoint3d(2, 0, 0)), 1},
            {"mirror in YZ", KtGeVector3d::kZAxis, KtGeMatrix3d::mirroring(yz), -1},
            {"mirror in XZ", KtGeVector3d::kZAxis, KtGeMatrix3d::mirroring(xz), -1},
            {"mirror, normal X", KtGeVector3d::kXAxis, KtGeMatrix3d::mirroring(xz), -1},
            {"mirror, tilted", KtGeVector3d(1, 1, 1).normal(), KtGeMatrix3d::mirroring(yz), -1},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbMInsertBlock *insert = addInsert(block, 3, 2, 4, 3, KtGePoint3d(1, 2, 3));
        ASSERT_EQ(insert->setNormal(c.normal), Tavo::eOk);
        ASSERT_EQ(insert->setRotation(0.3), Tavo::eOk);
        std::vector<KtGePoint3d> expected;
        // The expected points are taken before the insert changes: its old cells, moved by the
        // matrix. The probe (2, 1, 0) is not the base point (1, 0, 0), so a cell that is in the
        // right place but turned or mirrored wrongly is found as well.
        for (const KtGePoint3d &p : drawnPoints(insert, KtGePoint3d(2, 1, 0)))
            expected.push_back(KtGePoint3d(p).transformBy(c.xform));
        ASSERT_EQ(insert->transformBy(c.xform), Tavo::eOk);
        expectSamePoints(drawnPoints(insert, KtGePoint3d(2, 1, 0)), expected);
        const double s = c.xform.scale();
        // Scale 2 makes the spacings 8 and 6, while a mirror keeps their lengths and gives -4 and
        // 3.
        EXPECT_NEAR(insert->columnSpacing(), c.columnSign * 4 * s, kMInsertTestTol);
        EXPECT_NEAR(insert->rowSpacing(), 3 * s, kMInsertTestTol);
        EXPECT_EQ(insert->close(), Tavo::eOk);
    }

    // A matrix that does not scale uniformly changes nothing.
    KtDbMInsertBlock *insert = addInsert(block, 3, 2, 4, 3);
    KtGeMatrix3d stretch;
    // Only the X axis is doubled. transformBy refuses such a matrix, while getTransformedCopy
    // accepts it and scales each spacing by its own axis: 4 becomes 8 and 3 stays 3.
    stretch(0, 0) = 2;
    EXPECT_EQ(insert->transformBy(stretch), Tavo::eCannotScaleNonUniformly);
    EXPECT_EQ(insert->columnSpacing(), 4.0);
    EXPECT_EQ(insert->scaleFactors().sx, 1.0);

    // The transformed copy keeps the array, which follows each axis' scale.
    KtDbEntity *copy = nullptr;
    ASSERT_EQ(insert->getTransformedCopy(stretch, copy), Tavo::eOk);
    auto *array = KtDbMInsertBlock::cast(copy);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->columns(), 3);
    EXPECT_EQ(array->rows(), 2);
    EXPECT_DOUBLE_EQ(array->columnSpacing(), 8.0);
    EXPECT_DOUBLE_EQ(array->rowSpacing(), 3.0);
    // The copy was never added to the database, so it is the caller's to delete; the original is
    // closed.
    delete copy;
    EXPECT_EQ(insert->close(), Tavo::eOk);
}

TEST_F(KtDbMInsertBlockTest, AuditSetsZeroCountsToOne)
{
    // The lines of the counts; the entity base reports the test database's missing layer too.
    const auto counts = [](const PvBlockAuditLog &audit) {
        std::vector<std::wstring> lines;
        // Searching backwards from position 0 can match only at the start of the line, so this
        // keeps the lines that begin with the prefix.
        for (const std::wstring &line : audit.lines)
            if (line.rfind(L"Number of", 0) == 0)
                lines.push_back(line);
        return lines;
    };
    const KtDbObjectId block = addClosedRecord(L"Counted");
    for (bool fix : {false, true}) {
        SCOPED_TRACE(fix);
        // Each pass has a new insert, as the fixing pass changes the counts. Without fixing, the
        // same two lines are logged but both counts stay 0.
        KtDbMInsertBlock *insert = addInsert(block, 0, 0, 1, 1);
        PvBlockAuditLog audit(fix);
        EXPECT_EQ(insert->audit(&audit), fix ? Tavo::eFixedAllErrors : Tavo::eLeftErrorsUnfixed);
        EXPECT_EQ(counts(audit),
                  (std::vector<std::wstring>{L"Number of rows (0)|Not >0|Set to 1",
                                             L"Number of columns (0)|Not >0|Set to 1"}));
        // The totals are compared with all the lines logged, not with 2, because the entity base
        // adds errors of its own to the same log.
        EXPECT_EQ(audit.numErrors(), static_cast<int>(audit.lines.size()));
        EXPECT_EQ(audit.numFixes(), fix ? audit.numErrors() : 0);
        EXPECT_EQ(insert->rows(), fix ? 1 : 0);
        EXPECT_EQ(insert->columns(), fix ? 1 : 0);
        EXPECT_EQ(insert->close(), Tavo::eOk);
    }
    // Only the columns wrong; then a sound insert answers as a plain reference does.
    KtDbMInsertBlock *insert = addInsert(block, 0, 2, 1, 1);
    PvBlockAuditLog one(true);
    EXPECT_EQ(insert->audit(&one), Tavo::eFixedAllErrors);
    EXPECT_EQ(counts(one), (std::vector<std::wstring>{L"Number of columns (0)|Not >0|Set to 1"}));
    EXPECT_EQ(insert->rows(), 2);
    PvBlockAuditLog none(false);
    const Tavo::ErrorStatus sound = insert->audit(&none);
    EXPECT_TRUE(counts(none).empty());
    auto *plain = new KtDbBlockReference(KtGePoint3d::kOrigin, block);
    ASSERT_EQ(db->addKtDbObject(plain), Tavo::eOk);
    PvBlockAuditLog plainAudit(false);
    // The status of a sound insert is compared with that of a plain reference and not with a fixed
    // value, since the missing layer is reported for both.
    EXPECT_EQ(plain->audit(&plainAudit), sound);
    EXPECT_EQ(plainAudit.lines, none.lines);
    EXPECT_EQ(plain->close(), Tavo::eOk);
    EXPECT_EQ(insert->close(), Tavo::eOk);
}

TEST_F(KtDbMInsertBlockTest, ListAddsTheArrayToTheReferenceLines)
{
    MInsertListHost host;
    (void)ktdbSetHostApplicationServices(&host);
    const KtDbObjectId block = addClosedRecord(L"Listed");
    KtDbMInsertBlock *insert = addInsert(block, 7, 5, 2.5, 3.25);
    insert->list();
    // Each search starts from the last match, so the labels and values must appear in this order
    // and not merely somewhere in the text.
    std::size_t at = 0;
    for (const wchar_t *label :
         {L"Block name:", L"Rotation angle:", L"Columns:", L"7", L"Rows:", L"5",
          L"Space between columns:", L"2.5", L"Space between rows:", L"3.25"}) {
        const std::size_t found = host.shown.find(label, at);
        ASSERT_NE(found, std::wstring::npos) << label << "\n" << host.shown;
        at = found;
    }
    EXPECT_EQ(insert->close(), Tavo::eOk);
    (void)ktdbSetHostApplicationServices(nullptr);
}

TEST_F(KtDbMInsertBlockTest, DwgFieldsCarryTheArrayInEachVersion)
{
    const KtDbObjectId block = addClosedRecord(L"Filed");
    for (KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1014, KtDb::kDwgAC1015, KtDb::kDwgAC1027}) {
        SCOPED_TRACE(static_cast<int>(version));
        // 65535 is the largest count that 16 bits hold. Read back through a signed 16-bit value it
        // would be -1, so this checks that the count stays unsigned on the way.
        KtDbMInsertBlock *insert = addInsert(block, 65535, 3, -1.5, 2.75, KtGePoint3d(4, 5, 6));
        ASSERT_EQ(insert->setNormal(KtGeVector3d(0, 1, 1).normal()), Tavo::eOk);
        auto *copy = new KtDbMInsertBlock;
        ASSERT_EQ(db->addKtDbObject(copy), Tavo::eOk);
        // A fatal failure inside the helper ends only the helper. The wrapper stops the test as
        // well, so that a half-read copy is not compared.
        ASSERT_NO_FATAL_FAILURE(dwgRoundTrip(*insert, *copy, version, db.get()));
        EXPECT_EQ(copy->columns(), 65535);
        EXPECT_EQ(copy->rows(), 3);
        EXPECT_EQ(copy->columnSpacing(), -1.5);
        EXPECT_EQ(copy->rowSpacing(), 2.75);
        EXPECT_TRUE(copy->position().isEqualTo(insert->position()));
        EXPECT_EQ(copy->blockTableRecord(), block);
        EXPECT_EQ(copy->close(), Tavo::eOk);
        EXPECT_EQ(insert->close(), Tavo::eOk);
    }
}

// R12 files and older take the rotation before the Z scale, later ones after it; the counts
// always, the spacings and the rest when not their defaults.
TEST_F(KtDbMInsertBlockTest, DxfOutputWritesTheArrayGroupsByVersion)
{
    const KtDbObjectId block = addClosedRecord(L"Out");
    KtDbMInsertBlock *insert = addInsert(block, 4, 2, 3, 0);
    ASSERT_EQ(insert->setRotation(0.5), Tavo::eOk);
    ASSERT_EQ(insert->setScaleFactors(KtGeScale3d(1, 1, 2)), Tavo::eOk);
    KtDbMInsertBlockImp *imp = KtDbMInsertBlockImp::of(insert);

    PvDbDxfRecordingOutFiler r12(KtDb::kDwgAC1009);
    ASSERT_EQ(imp->dxfOutFields_R12(&r12), Tavo::eOk);
    // The X and Y scales of 1 and the row spacing of 0 are defaults, so 41, 42 and 45 are missing;
    // 43 is there because the Z scale is 2. There is no attribute, hence no 66.
    EXPECT_EQ(mInsertCodes(r12.groups, true), (std::vector<short>{2, 10, 50, 43, 70, 71, 44}));
    PvDbDxfRecordingOutFiler current;
    ASSERT_EQ(insert->dxfOutFields(&current), Tavo::eOk);
    // The same groups as for R12, except that the rotation, 50, now comes after the Z scale, 43.
    EXPECT_EQ(mInsertCodes(current.groups, false), (std::vector<short>{2, 10, 43, 50, 70, 71, 44}));
    // With the second argument true the values at their defaults are written too: 66, 41, 42, 45
    // and the normal, 210, join the list.
    PvDbDxfRecordingOutFiler defaults(KtDb::kDwgAC1027, true);
    ASSERT_EQ(insert->dxfOutFields(&defaults), Tavo::eOk);
    EXPECT_EQ(mInsertCodes(defaults.groups, false),
              (std::vector<short>{66, 2, 10, 41, 42, 43, 50, 70, 71, 44, 45, 210}));
    EXPECT_EQ(insert->close(), Tavo::eOk);
}

TEST_F(KtDbMInsertBlockTest, DxfInputReadsTheArrayInBothForms)
{
    const KtDbObjectId block = addClosedRecord(L"In");
    // Codes and values alternate line by line. The groups hold no Y or Z scale, and the rotation
    // is in degrees, as DXF writes its angles.
    const std::string array = "2\nIn\n10\n1\n20\n2\n30\n0\n41\n2\n50\n-90\n70\n4\n71\n3\n44\n"
                              "-2.5\n45\n1.5\n";

    const struct
    {
        const char *name;
        std::string groups;
        bool r12;
    } cases[] = {
            {"own marker", "100\nAcDbEntity\n8\n0\n100\nAcDbMInsertBlock\n" + array, false},
            {"both markers",
             "100\nAcDbEntity\n8\n0\n100\nAcDbBlockReference\n2\nIn\n100\nAcDbMInsertBlock\n"
                     + array,
             false},
            {"R12", "8\n0\n" + array, true},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<KtDbMInsertBlock> insert = readDxf(c.groups, c.r12);
        EXPECT_EQ(insert->blockTableRecord(), block);
        EXPECT_EQ(insert->columns(), 4);
        EXPECT_EQ(insert->rows(), 3);
        EXPECT_EQ(insert->columnSpacing(), -2.5);
        EXPECT_EQ(insert->rowSpacing(), 1.5);
        EXPECT_EQ(insert->scaleFactors().sx, 2.0);
        // The -90 degrees of the file come back as 270, that is 3 * pi / 2: the angle is brought
        // into the range from 0 to a full turn.
        EXPECT_NEAR(insert->rotation(), 3 * std::acos(-1.0) / 2, 1e-12);
        EXPECT_TRUE(insert->position().isEqualTo(KtGePoint3d(1, 2, 0)));
    }

    // A normal moves the insertion point from its frame to the drawing; a count above 32767
    // comes back from its signed group value.
    std::unique_ptr<KtDbMInsertBlock> tilted = readDxf(
            "100\nAcDbEntity\n8\n0\n100\nAcDbMInsertBlock\n2\nIn\n10\n1\n20\n2\n30\n3\n70\n-1\n"
            "71\n1\n210\n0\n220\n0\n230\n-1\n",
            false);
    // The group value -1 taken as an unsigned 16-bit number is 65535.
    EXPECT_EQ(tilted->columns(), 65535);
    EXPECT_TRUE(tilted->normal().isEqualTo(-KtGeVector3d::kZAxis));
    // For the normal (0, 0, -1) the DXF rule for the entity's own axes gives X = (-1, 0, 0) and Y
    // = (0, 1, 0). The file's point (1, 2, 3) is therefore (-1, 2, -3) in the drawing.
    EXPECT_TRUE(tilted->position().isEqualTo(KtGePoint3d(-1, 2, -3)));

    // Without a subclass marker only the entity part is read.
    std::unique_ptr<KtDbMInsertBlock> bare = readDxf("100\nAcDbEntity\n8\n0\n", false);
    EXPECT_TRUE(bare->blockTableRecord().isNull());
    EXPECT_EQ(bare->columns(), 0);
}

// A multiple insert with an attribute saved and loaded in each form comes back as a multiple
// insert with its array, scales, rotation and attribute; R12 files take it through the readers
// and writers of their own form.
class KtDbMInsertBlockSaveLoadTest : public PvDbSaveLoadDrawingTest
{
protected:
    KtDbMInsertBlockSaveLoadTest() : PvDbSaveLoadDrawingTest(true) {}

    /// The multiple insert of model space, open for read; null when there is none.
    static KtDbMInsertBlock *openModelInsert(KtDbDatabase &drawing)
    {
        KtDbBlockTable *table = nullptr;
        if (drawing.getBlockTable(table, KtDb::kForRead) != Tavo::eOk)
            return nullptr;
        KtDbBlockTableRecord *model = nullptr;
        // The status is kept and looked at after the table is closed, so the table does not stay
        // open when there is no model space.
        const Tavo::ErrorStatus es = table->getAt(L"*Model_Space", model, KtDb::kForRead);
        (void)table->close();
        if (es != Tavo::eOk)
            return nullptr;
        KtDbMInsertBlock *found = nullptr;
        KtDbBlockTableRecordIterator *it = nullptr;
        if (model->newIterator(it) == Tavo::eOk && it) {
            // The loop ends at the first multiple insert, which stays open for the caller to
            // close. Entities of other classes are closed at once, and one that does not open is
            // skipped.
            for (; !it->done() && !found; it->step()) {
                KtDbEntity *entity = nullptr;
                if (it->getEntity(entity, KtDb::kForRead) != Tavo::eOk)
                    continue;
                found = KtDbMInsertBlock::cast(entity);
                if (!found)
                    (void)entity->close();
            }
            delete it;
        }
        (void)model->close();
        return found;
    }
};

TEST_F(KtDbMInsertBlockSaveLoadTest, TheArrayComesBackFromEachFileForm)
{
    {
        KtDbBlockTable *table = nullptr;
        ASSERT_EQ(db->getBlockTable(table, KtDb::kForRead), Tavo::eOk);
        KtDbObjectId door;
        ASSERT_EQ(table->getAt(L"DOOR", door), Tavo::eOk);
        KtDbBlockTableRecord *model = nullptr;
        ASSERT_EQ(table->getAt(L"*Model_Space", model, KtDb::kForWrite), Tavo::eOk);
        (void)table->close();
        // Rotation, Z scale and spacings all differ from their defaults, so each of them is really
        // written and a value lost on the way cannot come back right by chance.
        auto *insert = new KtDbMInsertBlock(KtGePoint3d(5, 6, 0), door, 4, 3, -2.5, 7.25);
        ASSERT_EQ(insert->setRotation(0.5), Tavo::eOk);
        ASSERT_EQ(insert->setScaleFactors(KtGeScale3d(1, 1, 2)), Tavo::eOk);
        ASSERT_EQ(model->appendKtDbEntity(insert), Tavo::eOk);
        (void)model->close();
        auto *attribute = new KtDbAttribute;
        ASSERT_EQ(attribute->setTag(L"FLAG"), Tavo::eOk);
        ASSERT_EQ(attribute->setTextString(L"F"), Tavo::eOk);
        ASSERT_EQ(attribute->setPosition(KtGePoint3d(5, 7, 0)), Tavo::eOk);
        KtDbObjectId attributeId;
        ASSERT_EQ(insert->appendAttribute(attributeId, attribute), Tavo::eOk);
        ASSERT_EQ(attribute->close(), Tavo::eOk);
        ASSERT_EQ(insert->close(), Tavo::eOk);
    }

    const struct
    {
        const char *name;
        bool dwg;
        KtDb::KtDbDwgVersion version;
    } cases[] = {{"DXF 2000", false, KtDb::kDwgAC1015},
                 {"DXF 2013", false, KtDb::kDwgAC1027},
                 {"DWG 2000", true, KtDb::kDwgAC1015},
                 {"DWG 2013", true, KtDb::kDwgAC1027}};

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring path = tempPath("minsert", c.dwg ? ".dwg" : ".dxf");
        ASSERT_EQ(c.dwg ? db->saveAs(path.c_str(), false, c.version)
                        : db->dxfOut(path.c_str(), 16, c.version),
                  Tavo::eOk);
        KtDbDatabase read(false, true);
        const Tavo::ErrorStatus loaded =
                c.dwg ? read.readDwgFile(path.c_str()) : read.dxfIn(path.c_str());
        // The file goes before the status is checked, so a failed load does not leave it behind.
        std::remove(std::string(path.begin(), path.end()).c_str());
        ASSERT_EQ(loaded, Tavo::eOk);
        KtDbMInsertBlock *insert = openModelInsert(read);
        ASSERT_NE(insert, nullptr);
        EXPECT_EQ(insert->columns(), 4);
        EXPECT_EQ(insert->rows(), 3);
        EXPECT_DOUBLE_EQ(insert->columnSpacing(), -2.5);
        EXPECT_DOUBLE_EQ(insert->rowSpacing(), 7.25);
        EXPECT_NEAR(insert->rotation(), 0.5, 1e-12);
        EXPECT_DOUBLE_EQ(insert->scaleFactors().sz, 2.0);
        EXPECT_TRUE(insert->position().isEqualTo(KtGePoint3d(5, 6, 0)));
        std::vector<std::wstring> tags;
        std::unique_ptr<KtDbObjectIterator> it(insert->attributeIterator());
        for (it->start(); it && !it->done(); it->step()) {
            KtDbAttribute *attribute = nullptr;
            if (insert->openAttribute(attribute, it->objectId(), KtDb::kForRead) != Tavo::eOk)
                continue;
            tags.push_back(std::wstring(attribute->tagConst()) + L"="
                           + attribute->textStringConst());
            (void)attribute->close();
        }
        EXPECT_EQ(tags, std::vector<std::wstring>{L"FLAG=F"});
        (void)insert->close();
    }

    // The system reads no R12 drawing back; its file holds the array in the R12 form, the
    // rotation before the Z scale, the attribute and the sequence end after it.
    const std::wstring path = tempPath("minsert-r12", ".dxf");
    ASSERT_EQ(db->dxfOut(path.c_str(), 16, KtDb::kDwgAC1009), Tavo::eOk);
    std::vector<std::string> lines;
    {
        std::ifstream in(std::string(path.begin(), path.end()));
        for (std::string line; std::getline(in, line);) {
            // Line ends and padding are stripped because group codes may be written right-aligned:
            // "  0" has to compare equal to "0". Blank lines are kept as empty strings, since
            // dropping one would shift every code and value pair after it.
            while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
                line.pop_back();
            const std::size_t start = line.find_first_not_of(' ');
            lines.push_back(start == std::string::npos ? std::string() : line.substr(start));
        }
    }
    std::remove(std::string(path.begin(), path.end()).c_str());
    std::vector<std::string> insert;
    // Codes stand at the even positions and values at the odd ones, hence the step of 2. The
    // search stops at the first INSERT that qualifies.
    for (std::size_t i = 0; i + 1 < lines.size() && insert.empty(); i += 2) {
        if (lines[i] != "0" || lines[i + 1] != "INSERT")
            continue;
        std::vector<std::string> groups;
        for (std::size_t k = i + 2; k + 1 < lines.size(); k += 2) {
            // Group 0 starts a new entity and so ends the insert, except for an ATTRIB, whose
            // groups still belong to it.
            if (lines[k] == "0" && lines[k + 1] != "ATTRIB")
                break;
            // A 0 is replaced by the name of its entity, so the list reads as codes with "ATTRIB"
            // where the attribute begins. The order checks below rely on that.
            groups.push_back(lines[k] == "0" ? lines[k + 1] : lines[k]);
        }
        // An INSERT whose groups hold no 70 is passed over, as the counts of an array are always
        // written.
        if (std::find(groups.begin(), groups.end(), "70") != groups.end())
            insert = groups;
    }
    const auto at = [&](const char *code) {
        return std::find(insert.begin(), insert.end(), code) - insert.begin();
    };
    ASSERT_FALSE(insert.empty());
    EXPECT_EQ(std::find(insert.begin(), insert.end(), "100"), insert.end());
    EXPECT_LT(at("50"), at("43"));
    EXPECT_LT(at("43"), at("70"));
    EXPECT_LT(at("70"), at("71"));
    EXPECT_LT(at("71"), at("ATTRIB"));
    // A code that is not found gets the size of the list as its position. The checks above form a
    // rising chain, so with "ATTRIB" below the size every code in the chain was really found.
    EXPECT_LT(at("ATTRIB"), static_cast<std::ptrdiff_t>(insert.size()));
}

// Each seed runs through the fuzz driver, the array of 65,535 x 65,535 cells included.
TEST(KtDbMInsertBlockFuzzTest, TheFuzzSeedsReplay)
{
    namespace fs = std::filesystem;
    int seeds = 0;
    for (const fs::directory_entry &seed :
         fs::directory_iterator(fs::path(PV_FUZZ_SEED_DIR) / "minsert")) {
        SCOPED_TRACE(seed.path().filename().string());
        std::ifstream in(seed.path(), std::ios::binary);
        // The file is read in binary, so the driver gets exactly the bytes stored, without any
        // change of line ends.
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        EXPECT_EQ(pvFuzzDbMInsert(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size()),
                  0);
        ++seeds;
    }
    // Without this an empty seed directory would pass, having tested nothing.
    EXPECT_GT(seeds, 0);
}

// The corpus drawing with a multiple insert: 5 by 5 cells 10 apart, turned 15 degrees, its
// attributes closed by the file's own sequence end.
TEST_F(PvBlockCorpusTest, TheMultipleInsertOfTheCorpusLoadsWithItsArray)
{
    KtDbDatabase db(false, true);
    const std::string path =
            pvDbCorpusPath() + "/dxf/ezdxf/examples_dxf__multi_insert_with_attribs.dxf";
    ASSERT_EQ(db.dxfIn(std::wstring(path.begin(), path.end()).c_str()), Tavo::eOk);
    KtDbObjectId id;
    // The insert is looked up by the handle it has in the file, and the false asks that no id be
    // made for an unknown handle.
    ASSERT_EQ(db.getKtDbObjectId(id, false, KtDbHandle(0x3B)), Tavo::eOk);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
    auto *insert = KtDbMInsertBlock::cast(object);
    ASSERT_NE(insert, nullptr) << object->isA()->name();
    EXPECT_EQ(insert->columns(), 5);
    EXPECT_EQ(insert->rows(), 5);
    EXPECT_EQ(insert->columnSpacing(), 10.0);
    EXPECT_EQ(insert->rowSpacing(), 10.0);
    EXPECT_NEAR(insert->rotation(), std::acos(-1.0) / 12, 1e-12);
    KtDbSequenceEnd *seqEnd = nullptr;
    ASSERT_EQ(insert->openSequenceEnd(seqEnd, KtDb::kForRead), Tavo::eOk);
    // The handle shows that this is the sequence end of the file and not one made while loading.
    EXPECT_TRUE(seqEnd->objectId().handle() == KtDbHandle(0x3C));
    (void)seqEnd->close();

    std::vector<std::wstring> attributes;
    std::unique_ptr<KtDbObjectIterator> it(insert->attributeIterator());
    ASSERT_NE(it, nullptr);
    for (it->start(); !it->done(); it->step()) {
        KtDbAttribute *attribute = nullptr;
        ASSERT_EQ(insert->openAttribute(attribute, it->objectId(), KtDb::kForRead), Tavo::eOk);
        attributes.push_back(std::wstring(attribute->tagConst()) + L"="
                             + attribute->textStringConst());
        (void)attribute->close();
    }
    EXPECT_EQ(attributes,
              (std::vector<std::wstring>{L"NAME=Flag", L"XPOS=x = 0.000", L"YPOS=y = 0.000"}));

    // Every cell draws the block and the three attributes, each cell's moved by its own offset.
    MInsertTestDraw draw(kKtGiStandardDisplay);
    ASSERT_TRUE(insert->worldDraw(&draw));
    EXPECT_EQ(draw.recorder().blockPoints(KtGePoint3d::kOrigin).size(), 25U);
    const std::vector<KtGeVector3d> offsets = draw.recorder().attributeOffsets();
    // 25 cells with three attributes each.
    ASSERT_EQ(offsets.size(), 75U);
    std::vector<KtGePoint3d> cells;
    // The three attributes of a cell are drawn one after another under the same offset, so the
    // first of each three stands for the cell.
    for (std::size_t i = 0; i < offsets.size(); i += 3)
        cells.push_back(KtGePoint3d::kOrigin + offsets[i]);
    const double turn = std::acos(-1.0) / 12;
    std::vector<KtGePoint3d> expected;
    // The step is turned along with the insert: one column on is (9.66, 2.59) and one row on is
    // (-2.59, 9.66), the 10 units split by the cosine and sine of 15 degrees.
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            expected.emplace_back(10 * (c * std::cos(turn) - r * std::sin(turn)),
                                  10 * (c * std::sin(turn) + r * std::cos(turn)), 0);
    expectSamePoints(cells, expected);
    (void)object->close();
}
