// The predefined arrowhead blocks: every shape's entities as built, the names they answer to,
// how a failed build leaves the drawing, and the blocks surviving a save.
#include "KtDbArrowHeadCreator.h"

#include "KtDbArc.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbCircle.h"
#include "KtDbDatabase.h"
#include "KtDbFunctions.h"
#include "KtDbLine.h"
#include "KtDbPolyline.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSolid.h"
#include "KtDbSymbolTable.h"
#include "KtDmUtil.h"
#include "KtGePoint2d.h"
#include "PvDbTestHost.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

/// One entity of a block as the test sees it: its kind ('L' line, 'C' circle, 'A' arc, 'P'
/// lightweight polyline, 'S' solid) and its numbers in a fixed order per kind.
struct ArrowShape
{
    char kind = 0;
    // The order within a kind is what the expected tables are written against: L is start x, y and
    // end x, y; A is centre x, y, radius, start and end angle; C is centre x, y and radius; P is
    // width, closed flag, then x, y, bulge per vertex; S is x, y of four corners. Z is dropped
    // throughout.
    std::vector<double> numbers;
    int colorIndex = -1;
    int lineWeight = 0;
};

// Goes through the casts until one fits. An entity of another kind keeps kind 0 and an empty
// number list, which matches no expected entry, so a comparison fails on it instead of passing it
// over.
ArrowShape arrowShapeOf(const KtDbEntity *entity)
{
    ArrowShape shape;
    shape.colorIndex = entity->colorIndex();
    shape.lineWeight = entity->lineWeight();
    if (const KtDbLine *line = KtDbLine::cast(entity)) {
        shape.kind = 'L';
        shape.numbers = {line->startPoint().x, line->startPoint().y, line->endPoint().x,
                         line->endPoint().y};
    } else if (const KtDbArc *arc = KtDbArc::cast(entity)) {
        shape.kind = 'A';
        shape.numbers = {arc->center().x, arc->center().y, arc->radius(), arc->startAngle(),
                         arc->endAngle()};
    } else if (const KtDbCircle *circle = KtDbCircle::cast(entity)) {
        shape.kind = 'C';
        shape.numbers = {circle->center().x, circle->center().y, circle->radius()};
    } else if (const KtDbPolyline *pline = KtDbPolyline::cast(entity)) {
        shape.kind = 'P';
        // The status of the call below is discarded, so the width starts at a value that no
        // expected polyline has.
        double width = -1.0;
        (void)pline->getConstantWidth(width);
        shape.numbers = {width, pline->isClosed() ? 1.0 : 0.0};
        // Two vertices give 2 + 2 * 3 = 8 numbers, as in the _Dot entry: 0.5, 1, then -0.25, 0, 1
        // and 0.25, 0, 1.
        for (unsigned i = 0; i < pline->numVerts(); ++i) {
            KtGePoint2d point;
            double bulge = 0.0;
            (void)pline->getPointAt(i, point);
            (void)pline->getBulgeAt(i, bulge);
            shape.numbers.insert(shape.numbers.end(), {point.x, point.y, bulge});
        }
    } else if (const KtDbSolid *solid = KtDbSolid::cast(entity)) {
        shape.kind = 'S';
        // Corners come in the solid's own order, which zigzags rather than following the outline:
        // _BoxFilled goes top left, top right, bottom left, bottom right. A triangle repeats its
        // third corner as the fourth, as _DatumFilled does.
        for (unsigned short i = 0; i < 4; ++i) {
            KtGePoint3d corner;
            (void)solid->getPointAt(i, corner);
            shape.numbers.insert(shape.numbers.end(), {corner.x, corner.y});
        }
    }
    return shape;
}

/// The entities of the block id, in their order.
std::vector<ArrowShape> arrowShapesOf(KtDbObjectId id)
{
    // The result is empty both for a block without entities, such as _None, and for an id that
    // can't be opened, so callers check the id for null first.
    std::vector<ArrowShape> shapes;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
        return shapes;
    KtDbBlockTableRecordIterator *it = nullptr;
    if (KtDbBlockTableRecord::cast(object)->newIterator(it) == Tavo::eOk) {
        for (; !it->done(); it->step()) {
            KtDbEntity *entity = nullptr;
            // The loop's step() still runs after continue. The skipped entity leaves the list
            // short, which the callers' size checks notice.
            if (it->getEntity(entity, KtDb::kForRead) != Tavo::eOk)
                continue;
            // The shape holds copies of the values, so it stays valid after the entity is closed.
            shapes.push_back(arrowShapeOf(entity));
            (void)entity->close();
        }
        // The iterator belongs to this function once newIterator succeeds, and it goes before the
        // block it walks is closed.
        delete it;
    }
    (void)object->close();
    return shapes;
}

// Returns a null id when the table can't be opened or doesn't hold the name. With erased set, the
// lookup is asked to take in erased records too.
KtDbObjectId arrowBlockIdOf(KtDbDatabase *db, const wchar_t *name, bool erased = false)
{
    KtDbSymbolTable *table = nullptr;
    KtDbObjectId id;
    if (db->getBlockTable(table, KtDb::kForRead) != Tavo::eOk)
        return id;
    // Whatever a failed lookup left in id is replaced by a null id, which is what the callers test
    // for.
    if (table->getAt(name, id, erased) != Tavo::eOk)
        id = KtDbObjectId();
    (void)table->close();
    return id;
}

// Counts the records the table's default iterator visits. The failed-build test depends on erased
// records not being among them. A table that can't be opened gives -1, which no real count equals.
int arrowBlockCount(KtDbDatabase *db)
{
    KtDbSymbolTable *table = nullptr;
    if (db->getBlockTable(table, KtDb::kForRead) != Tavo::eOk)
        return -1;
    int count = 0;
    KtDbSymbolTableIterator *it = nullptr;
    if (table->newIterator(it) == Tavo::eOk) {
        for (; !it->done(); it->step())
            ++count;
        delete it;
    }
    (void)table->close();
    return count;
}

/// A creator whose append fails from the failAt-th entity on, as a full disk or a refusing
/// block would make it.
class ArrowFailingCreator : public KtDbArrowHeadCreator
{
public:
    explicit ArrowFailingCreator(int failAt) : m_failAt(failAt) {}

    // Counts the refused call as well, so a build that stops at its first failure ends with
    // exactly failAt here.
    int appended = 0;

protected:
    // The count is raised before the comparison, making failAt one-based: with 3, two entities
    // reach the base class and the third is refused. Later calls would be refused too, but would
    // still raise the count and so show up in the test.
    Tavo::ErrorStatus appendEntity(KtDbEntity *entity) override
    {
        if (++appended >= m_failAt)
            return Tavo::eOutOfDisk;
        return KtDbArrowHeadCreator::appendEntity(entity);
    }

private:
    int m_failAt;
};

class KtDbArrowHeadCreatorTest : public ::testing::Test
{
protected:
    // Runs before each test, so both start-up calls are repeated within one process, while the
    // database is new each time.
    void SetUp() override
    {
        pvDbTestStartRuntime();
        ktdbRxInitPredefinedClasses();
        db = std::make_unique<KtDbDatabase>(true, true);
        // A current lineweight of its own shows which entities keep the drawing's.
        ASSERT_EQ(db->setCelweight(KtDb::kLnWt050), Tavo::eOk);
        creator.setDataBase(db.get());
    }

    // Declared before creator, so it is destroyed after it; the creator is given a raw pointer to
    // this database.
    std::unique_ptr<KtDbDatabase> db;
    KtDbArrowHeadCreator creator;
};

// The lineweight value of an entity that takes its weight from the block reference, as colour
// index 0 does for colour.
constexpr int kArrowByBlock = -2;

// Uses the number layout of ArrowShape. Colour and lineweight are left out because the test
// derives them from a rule by kind.
struct ArrowExpected
{
    char kind;
    std::vector<double> numbers;
};

struct ArrowBlockCase
{
    const wchar_t *name;
    std::vector<ArrowExpected> entities;
};

// Shapes are drawn at unit size around the origin, with tails running to x = -1. Numbers are
// rounded as the shapes define them: 0.166667 stands for 1/6, 0.267949 for tan 15° and 0.57735 for
// tan 30°. The build test compares to within a few units in the last place, so writing 1.0 / 6
// here would fail.
const std::vector<ArrowBlockCase> &arrowBlockCases()
{
    // In _Dot, two vertices with bulge 1 make two half circles of radius 0.25; the width of 0.5
    // reaches 0.25 to either side, filling a disc of radius 0.5. In _Integral, the second arc is
    // the first turned by half a circle about the origin: its centre is negated and both angles
    // are larger by pi.
    static const std::vector<ArrowBlockCase> cases = {
            {L"_None", {}},
            {L"_Closed",
             {{'L', {-1, 0.166667, 0, 0}},
              {'L', {0, 0, -1, -0.166667}},
              {'L', {-1, 0.166667, -1, -0.166667}},
              {'L', {0, 0, -1, 0}}}},
            {L"_Dot", {{'P', {0.5, 1, -0.25, 0, 1, 0.25, 0, 1}}, {'L', {-0.5, 0, -1, 0}}}},
            {L"_ClosedBlank",
             {{'L', {-1, 0.166667, 0, 0}},
              {'L', {0, 0, -1, -0.166667}},
              {'L', {-1, 0.166667, -1, -0.166667}}}},
            {L"_Oblique", {{'L', {-0.5, -0.5, 0.5, 0.5}}}},
            {L"_ArchTick", {{'P', {0.15, 0, -0.5, -0.5, 0, 0.5, 0.5, 0}}}},
            {L"_Open",
             {{'L', {-1, 0.166667, 0, 0}}, {'L', {-1, -0.166667, 0, 0}}, {'L', {0, 0, -1, 0}}}},
            {L"_Origin", {{'C', {0, 0, 0.5}}, {'L', {0, 0, -1, 0}}}},
            {L"_Origin2", {{'C', {0, 0, 0.5}}, {'C', {0, 0, 0.25}}, {'L', {-0.5, 0, -1, 0}}}},
            {L"_Open90",
             {{'L', {-0.5, 0.5, 0, 0}}, {'L', {0, 0, -0.5, -0.5}}, {'L', {0, 0, -1, 0}}}},
            {L"_Open30",
             {{'L', {-1, 0.267949, 0, 0}}, {'L', {0, 0, -1, -0.267949}}, {'L', {0, 0, -1, 0}}}},
            {L"_DotBlank", {{'C', {0, 0, 0.5}}, {'L', {-0.5, 0, -1, 0}}}},
            {L"_DotSmall", {{'P', {0.5, 1, -0.0625, 0, 1, 0.0625, 0, 1}}}},
            {L"_BoxFilled",
             {{'S', {-0.5, 0.5, 0.5, 0.5, -0.5, -0.5, 0.5, -0.5}}, {'L', {-0.5, 0, -1, 0}}}},
            {L"_BoxBlank",
             {{'L', {-0.5, -0.5, 0.5, -0.5}},
              {'L', {0.5, -0.5, 0.5, 0.5}},
              {'L', {0.5, 0.5, -0.5, 0.5}},
              {'L', {-0.5, 0.5, -0.5, -0.5}},
              {'L', {-0.5, 0, -1, 0}}}},
            {L"_DatumFilled", {{'S', {0, 0.57735, -1, 0, 0, -0.57735, 0, -0.57735}}}},
            {L"_DatumBlank",
             {{'L', {0, 0.57735, -1, 0}},
              {'L', {-1, 0, 0, -0.57735}},
              {'L', {0, -0.57735, 0, 0.57735}}}},
            {L"_Integral",
             {{'A',
               {0.444888, -0.091335, 0.4541666700000001, 1.7802358370342162, 2.9321531433504737}},
              {'A',
               {-0.444888, 0.091335, 0.4541666700000001, 4.9218284906240095, 6.073745796940266}}}},
            {L"_Small", {{'C', {0, 0, 0.25}}}},
    };
    return cases;
}

// Narrows character by character, which suits the plain ASCII names used here. The text must not
// be null, since wcslen reads it.
std::string arrowNarrow(const wchar_t *text)
{
    return std::string(text, text + std::wcslen(text));
}

} // namespace

TEST_F(KtDbArrowHeadCreatorTest, EveryShapeIsBuiltWithItsEntitiesInOrder)
{
    // Keeps a shape from dropping out of the table unnoticed, as the loops below would simply run
    // fewer times.
    ASSERT_EQ(arrowBlockCases().size(), 19u);
    for (const ArrowBlockCase &c : arrowBlockCases()) {
        SCOPED_TRACE(arrowNarrow(c.name));
        const KtDbObjectId id = creator.createArrowHead(c.name);
        ASSERT_FALSE(id.isNull());
        EXPECT_EQ(creator.status(), Tavo::eOk);
        EXPECT_EQ(arrowBlockIdOf(db.get(), c.name), id);
        const std::vector<ArrowShape> shapes = arrowShapesOf(id);
        // Has to be an ASSERT: the loop indexes the expected entities by the same i. For _None
        // both sizes are 0 and the loop is skipped.
        ASSERT_EQ(shapes.size(), c.entities.size());
        for (std::size_t i = 0; i < shapes.size(); ++i) {
            SCOPED_TRACE(i);
            const ArrowShape &shape = shapes[i];
            EXPECT_EQ(shape.kind, c.entities[i].kind);
            ASSERT_EQ(shape.numbers.size(), c.entities[i].numbers.size());
            for (std::size_t k = 0; k < shape.numbers.size(); ++k)
                EXPECT_DOUBLE_EQ(shape.numbers[k], c.entities[i].numbers[k]) << "number " << k;
            EXPECT_EQ(shape.colorIndex, 0);
            // Lines, circles and arcs follow the reference's lineweight; polylines and solids
            // keep the drawing's.
            const bool curve = shape.kind == 'L' || shape.kind == 'C' || shape.kind == 'A';
            EXPECT_EQ(shape.lineWeight, curve ? kArrowByBlock : int(KtDb::kLnWt050));
        }
    }
    // The radius is the exact double the shape is defined with, not a neighbour of it.
    const std::vector<ArrowShape> integral = arrowShapesOf(arrowBlockIdOf(db.get(), L"_Integral"));
    ASSERT_EQ(integral.size(), 2u);
    // Index 2 is the radius in the arc layout. EXPECT_DOUBLE_EQ in the loop accepts values up to
    // four units in the last place away, so exactness needs EXPECT_EQ.
    EXPECT_EQ(integral[0].numbers[2], 0.4541666700000001);
}

TEST_F(KtDbArrowHeadCreatorTest, AnyFormOfABuiltInNameBuildsTheUnderscoreBlock)
{
    const wchar_t *forms[] = {L"closed", L"CLOSED", L"_closed", L"_Closed"};
    for (const wchar_t *form : forms) {
        SCOPED_TRACE(arrowNarrow(form));
        // All four forms lead to the same block name, so in a shared drawing the second one would
        // be reported as a duplicate.
        auto fresh = std::make_unique<KtDbDatabase>(true, true);
        creator.setDataBase(fresh.get());
        const KtDbObjectId id = creator.createArrowHead(form);
        ASSERT_FALSE(id.isNull());
        EXPECT_EQ(arrowBlockIdOf(fresh.get(), L"_Closed"), id);
        // The creator outlives this drawing, so it lets go of it before the loop body ends and
        // destroys it.
        creator.setDataBase(nullptr);
    }

    // A name of no shape changes nothing, not even the status of the last build.
    creator.setDataBase(db.get());
    const int before = arrowBlockCount(db.get());
    EXPECT_TRUE(creator.createArrowHead(L"Marker").isNull());
    EXPECT_TRUE(creator.createArrowHead(L"").isNull());
    EXPECT_TRUE(creator.createArrowHead(nullptr).isNull());
    // This eOk is left from the last successful build in the loop above.
    EXPECT_EQ(creator.status(), Tavo::eOk);
    EXPECT_EQ(arrowBlockCount(db.get()), before);

    // Without a database nothing can be built.
    creator.setDataBase(nullptr);
    // Dot is a valid shape name, so the missing database is the one reason for the null id.
    EXPECT_TRUE(creator.createArrowHead(L"Dot").isNull());
    EXPECT_EQ(creator.status(), Tavo::eNoDatabase);
}

TEST_F(KtDbArrowHeadCreatorTest, NamesTranslateExactlyBetweenBlockAndDisplayNames)
{
    struct Case
    {
        const wchar_t *name;
        // True asks for the block name with its underscore, false for the display name without it.
        bool blockName;
        const wchar_t *expected;
    };

    // Unlike createArrowHead, this translation is case-sensitive: "closed" gives an empty string
    // here but builds a block there. A name already in block form comes back unchanged, and a null
    // or unknown name gives an empty string, not null.
    const Case cases[] = {
            {L"Closed", true, L"_Closed"},  {L"_Closed", false, L"Closed"},
            {L"_Closed", true, L"_Closed"}, {L"DotSmall", true, L"_DotSmall"},
            {L"_Small", false, L"Small"},   {L"None", true, L"_None"},
            {L"closed", true, L""},         {L"_closed", false, L""},
            {L"Marker", true, L""},         {L"", false, L""},
            {nullptr, true, L""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name ? arrowNarrow(c.name) : std::string("(null)"));
        const wchar_t *answer = creator.name(c.name, c.blockName);
        ASSERT_NE(answer, nullptr);
        EXPECT_STREQ(answer, c.expected);
    }
}

TEST_F(KtDbArrowHeadCreatorTest, ABlockOfTheNameThatExistsAlreadyIsReportedNotFilled)
{
    const KtDbObjectId first = creator.createArrowHead(L"Open");
    ASSERT_FALSE(first.isNull());
    const int before = arrowBlockCount(db.get());

    // "_Open" and the earlier "Open" resolve to the same record name, hence the clash.
    EXPECT_TRUE(creator.createArrowHead(L"_Open").isNull());
    EXPECT_EQ(creator.status(), Tavo::eDuplicateRecordName);
    EXPECT_EQ(arrowBlockCount(db.get()), before);
    EXPECT_EQ(arrowBlockIdOf(db.get(), L"_Open"), first);
    // Three lines are one complete _Open; a second filling of the existing block would give six.
    EXPECT_EQ(arrowShapesOf(first).size(), 3u);

    // The failure does not carry over into the next build.
    EXPECT_FALSE(creator.createArrowHead(L"Small").isNull());
    EXPECT_EQ(creator.status(), Tavo::eOk);
}

TEST_F(KtDbArrowHeadCreatorTest, AFailedAppendErasesTheHalfBuiltBlock)
{
    const int before = arrowBlockCount(db.get());
    // _Closed has four entities, so 1 fails while the block is still empty and 3 fails with two
    // lines already in it. The second pass also shows that the first left no record behind to
    // clash with, as the status would then be eDuplicateRecordName.
    for (const int failAt : {1, 3}) {
        SCOPED_TRACE(failAt);
        // A new creator per pass, because appended keeps counting across builds.
        ArrowFailingCreator failing(failAt);
        failing.setDataBase(db.get());
        EXPECT_TRUE(failing.createArrowHead(L"Closed").isNull());
        EXPECT_EQ(failing.status(), Tavo::eOutOfDisk);
        EXPECT_EQ(failing.appended, failAt); // nothing is built after the failure

        // The record stays the drawing's, erased, and no block of the name is left, live or
        // erased, for the lookup to revive.
        EXPECT_EQ(arrowBlockCount(db.get()), before);
        EXPECT_TRUE(arrowBlockIdOf(db.get(), L"_Closed", true).isNull());
    }

    // The next lookup builds the whole shape.
    KtDbObjectId id;
    ASSERT_EQ(KtDmUtil::getArrowId(L"Closed", id, db.get()), Tavo::eOk);
    EXPECT_EQ(arrowShapesOf(id).size(), 4u);
}

TEST_F(KtDbArrowHeadCreatorTest, GetArrowIdBuildsAMissingBuiltInBlockOnce)
{
    // The drawing must start without the block, or the lookup below would find it rather than
    // build it.
    ASSERT_TRUE(arrowBlockIdOf(db.get(), L"_Dot").isNull());
    const int before = arrowBlockCount(db.get());
    KtDbObjectId id;
    ASSERT_EQ(KtDmUtil::getArrowId(L"Dot", id, db.get()), Tavo::eOk);
    ASSERT_FALSE(id.isNull());
    EXPECT_EQ(arrowBlockIdOf(db.get(), L"_Dot"), id);
    EXPECT_EQ(arrowShapesOf(id).size(), 2u);
    EXPECT_EQ(arrowBlockCount(db.get()), before + 1);

    // Starts out null, so equality with id can come only from the second call.
    KtDbObjectId again;
    ASSERT_EQ(KtDmUtil::getArrowId(L"Dot", again, db.get()), Tavo::eOk);
    EXPECT_EQ(again, id);
    EXPECT_EQ(arrowBlockCount(db.get()), before + 1);
}

TEST_F(KtDbArrowHeadCreatorTest, TheBlocksSurviveADxfAndADwgSave)
{
    for (const ArrowBlockCase &c : arrowBlockCases())
        ASSERT_FALSE(creator.createArrowHead(c.name).isNull());

    const char *tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/pvarrowsXXXXXX";
    // mkdtemp overwrites the six X characters in place, so it needs a writable buffer with its own
    // terminating zero.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    ASSERT_NE(mkdtemp(buffer.data()), nullptr);
    const std::string dir(buffer.data());

    for (const bool dwg : {false, true}) {
        SCOPED_TRACE(dwg ? "DWG" : "DXF");
        const std::string file = dir + (dwg ? "/arrows.dwg" : "/arrows.dxf");
        // Widens byte by byte, which holds for an ASCII path.
        const std::wstring path(file.begin(), file.end());
        const Tavo::ErrorStatus saved = dwg ? db->saveAs(path.c_str(), false, KtDb::kDwgAC1027)
                                            : db->dxfOut(path.c_str(), 16, KtDb::kDwgAC1027);
        ASSERT_EQ(saved, Tavo::eOk);
        // Created with false as its first argument, unlike the drawings that blocks are built
        // into, because its content comes from the file.
        KtDbDatabase read(false, true);
        const Tavo::ErrorStatus loaded =
                dwg ? read.readDwgFile(path.c_str()) : read.dxfIn(path.c_str());
        // Removed before the load is checked, so a failed load doesn't leave the file behind.
        std::remove(file.c_str());
        ASSERT_EQ(loaded, Tavo::eOk);
        for (const ArrowBlockCase &c : arrowBlockCases()) {
            SCOPED_TRACE(arrowNarrow(c.name));
            const KtDbObjectId id = arrowBlockIdOf(&read, c.name);
            ASSERT_FALSE(id.isNull());
            const std::vector<ArrowShape> shapes = arrowShapesOf(id);
            ASSERT_EQ(shapes.size(), c.entities.size());
            for (std::size_t i = 0; i < shapes.size(); ++i) {
                EXPECT_EQ(shapes[i].kind, c.entities[i].kind);
                ASSERT_EQ(shapes[i].numbers.size(), c.entities[i].numbers.size());
                // A small tolerance replaces the near-exact comparison of the build test, since
                // DXF stores arc angles in degrees and may write numbers as decimal text, which
                // can shift the last digits.
                for (std::size_t k = 0; k < shapes[i].numbers.size(); ++k)
                    EXPECT_NEAR(shapes[i].numbers[k], c.entities[i].numbers[k], 1e-12);
            }
        }
    }
    // rmdir removes only an empty directory, which it is by now because both passes deleted their
    // file.
    rmdir(dir.c_str());
}
