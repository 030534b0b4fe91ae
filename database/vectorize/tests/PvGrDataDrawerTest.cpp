/*
 * Builds proxy graphics buffers by hand, plays them with PvGrDataDrawer on a recording world draw
 * and checks the calls, the error flag and any thrown text. DrawerBuffer writes the records, well
 * formed through the encoder or broken through raw integers, and Replay runs the drawer in its
 * constructor and keeps the outcome. The plain tests mostly need no database; the first fixture
 * adds one for records that refer to table entries by index, and the second also puts placeholder
 * entities into it. The player hooks are global, so each start-up here is paired with a shut-down.
 */
#include "PvGrDataDrawer.h"

#include "KtDbBlockTableRecord.h"
#include "KtDbCircle.h"
#include "KtDbClassDictionary.h"
#include "KtDbImpDatabase.h"
#include "KtDbLinetypeTable.h"
#include "KtDbLinetypeTableRecord.h"
#include "KtDbProxyConversion.h"
#include "KtDbProxyInfo.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbUndeadEntity.h"
#include "KtGiClipBoundary.h"
#include "PvEntityTestSupport.h"
#include "PvGiRecordingWorldDraw.h"
#include "PvGrDataFormat.h"
#include "PvGrDataHooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using PvGrData::PvGrDataEncoder;

namespace {

// A buffer with its header, built record by record.
struct DrawerBuffer
{
    PvGrDataEncoder out;

    // The buffer header comes first so that records follow it directly; bytes() completes it once
    // the records are written.
    DrawerBuffer() { out.beginBuffer(); }

    std::vector<unsigned char> bytes()
    {
        (void)out.finishBuffer();
        return out.bytes();
    }

    // A record of opcode with size bytes, its payload zeros.
    void raw(std::int32_t opcode, std::int32_t size)
    {
        // The size counts the 8 bytes of size and opcode too: size 8 makes a record without
        // payload, size 12 one with four zero bytes.
        out.writeInt32(size);
        out.writeInt32(opcode);
        for (std::int32_t i = 8; i < size; ++i)
            out.writeByte(0);
    }
};

// The bytes are needed only while the constructor runs; afterwards the members hold all that a
// test looks at.
struct Replay
{
    PvGiRecordingWorldDraw draw;
    bool errors = false;
    // Stays null when the drawer returned normally, which is how a test tells a flagged error from
    // a thrown one.
    const wchar_t *thrown = nullptr;

    Replay(const std::vector<unsigned char> &bytes, KtDbDatabase *db = nullptr) : draw(db)
    {
        PvGrDataDrawer drawer(bytes.data(), static_cast<std::uint32_t>(bytes.size()), db);
        // Only the wide text that the drawer throws is caught; an exception of another type leaves
        // the constructor and fails the test.
        try {
            EXPECT_TRUE(drawer.worldDraw(&draw));
        } catch (const wchar_t *text) {
            thrown = text;
        }
        // Read after the catch, so the flag is also available for a buffer that ended in a throw.
        errors = drawer.hadErrors();
    }
};

} // namespace

// Covers a null buffer of size 0 and a buffer with a header but no record; neither is an error.
TEST(PvGrDataDrawer, EmptyAndHeaderOnlyBuffersDrawNothing)
{
    PvGiRecordingWorldDraw draw;
    PvGrDataDrawer empty(nullptr, 0, nullptr);
    EXPECT_TRUE(empty.worldDraw(&draw));
    DrawerBuffer header;
    const Replay replay(header.bytes());
    EXPECT_TRUE(replay.draw.log.empty());
    EXPECT_FALSE(replay.errors);
    EXPECT_EQ(replay.thrown, nullptr);
}

// An unknown record is no error in itself. The flag is raised when it has payload left unread, and
// in both cases play goes on at the next record.
TEST(PvGrDataDrawer, OpcodesWithoutHandlersAreSkippedByTheirSize)
{
    for (const std::int32_t opcode : {39, -1, 1000, 0, 21, 37}) {
        SCOPED_TRACE(opcode);
        DrawerBuffer exact;
        exact.raw(opcode, 8);
        // The circle is there to show where play resumes: it is drawn only if the reader stepped
        // over exactly the size of the record before it.
        exact.out.circle(KtGePoint3d(1, 2, 3), 4.0, KtGeVector3d::kZAxis);
        const Replay silent(exact.bytes());
        EXPECT_FALSE(silent.errors);
        EXPECT_EQ(silent.draw.log, std::vector<std::string>{"circle"});

        DrawerBuffer padded;
        // Size 12 leaves 4 bytes after the head that no handler consumes, which sets the error
        // flag.
        padded.raw(opcode, 12);
        padded.out.circle(KtGePoint3d(1, 2, 3), 4.0, KtGeVector3d::kZAxis);
        const Replay flagged(padded.bytes());
        EXPECT_TRUE(flagged.errors);
        EXPECT_EQ(flagged.draw.log, std::vector<std::string>{"circle"});
    }
}

// The top byte of a colour word decides what is called: C2 passes the word on whole, C3 becomes a
// colour index, C0 loses its low 24 bits and C4 makes no call at all.
TEST(PvGrDataDrawer, TrueColourMethodsAndColourIndex)
{
    struct Case
    {
        std::uint32_t word;
        const char *expected;
    };

    const Case cases[] = {{0xC2302010u, "trueColor C2302010"},
                          {0xC3000005u, "color 5"},
                          {0xC0123456u, "trueColor C0000000"},
                          {0xC4000001u, nullptr}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word);
        DrawerBuffer buffer;
        buffer.out.subentTruecolor(c.word);
        // Follows each word to show that play continues, even after the one that sets nothing.
        buffer.out.subentColor(0x10003);
        const Replay replay(buffer.bytes());
        std::vector<std::string> expected;
        if (c.expected)
            expected.push_back(c.expected);
        expected.push_back("color 3"); // the low 16 bits of an index record
        EXPECT_EQ(replay.draw.log, expected);
        EXPECT_FALSE(replay.errors);
    }
    // The bytes as they stand in the buffer: 10 20 30 C2.
    DrawerBuffer buffer;
    buffer.out.subentTruecolor(0xC2302010u);
    const std::vector<unsigned char> bytes = buffer.bytes();
    const unsigned char word[4] = {0x10, 0x20, 0x30, 0xC2};
    // The word starts at byte 16, behind 8 bytes of buffer header and 8 bytes of record head,
    // lowest byte first.
    EXPECT_EQ(std::memcmp(bytes.data() + 16, word, 4), 0);
}

// A circle with a zero normal has no plane to lie in and is left out without raising the error
// flag.
TEST(PvGrDataDrawer, PolylineNormalOnlyWithOpcode32AndZeroNormalCircleDrawsNothing)
{
    const KtGePoint3d points[2] = {KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0)};
    const KtGeVector3d normal(0, 1, 0);
    DrawerBuffer buffer;
    ASSERT_TRUE(buffer.out.polyline(2, points));
    ASSERT_TRUE(buffer.out.polyline(2, points, &normal));
    buffer.out.circle(KtGePoint3d(), 1.0, KtGeVector3d(0, 0, 0));
    const Replay replay(buffer.bytes());
    // Fatal, because the lines below index both entries.
    ASSERT_EQ(replay.draw.polylines.size(), 2u);
    EXPECT_FALSE(replay.draw.polylines[0].hasNormal);
    EXPECT_TRUE(replay.draw.polylines[1].hasNormal);
    EXPECT_TRUE(replay.draw.polylines[1].normal.isEqualTo(normal));
    EXPECT_EQ(replay.draw.count("circle"), 0);
    EXPECT_FALSE(replay.errors);
}

TEST(PvGrDataDrawer, UnicodeTextAndDoublesOfNoValueLeaveTheStoredBytesAlone)
{
    DrawerBuffer buffer;
    PvGrData::PlainText text;
    text.position = KtGePoint3d(1, 2, 3);
    // Normal and direction have lengths 2 and 3 on purpose, so that passing them on unchanged
    // would be seen.
    text.normal = KtGeVector3d(0, 0, 2);
    text.direction = KtGeVector3d(3, 0, 0);
    // Not a number is replayed as 0.0, while the stored bytes keep it.
    text.height = std::numeric_limits<double>::quiet_NaN();
    text.width = 1.0;
    text.text16 = L"AB";
    buffer.out.text(text, true);
    const std::vector<unsigned char> bytes = buffer.bytes();
    const std::vector<unsigned char> before = bytes;
    const Replay replay(bytes);
    ASSERT_EQ(replay.draw.texts.size(), 1u);
    EXPECT_EQ(replay.draw.texts[0].message, L"AB");
    EXPECT_EQ(replay.draw.texts[0].height, 0.0);
    // Normal and direction arrive normalised.
    EXPECT_TRUE(replay.draw.texts[0].normal.isEqualTo(KtGeVector3d::kZAxis));
    EXPECT_TRUE(replay.draw.texts[0].direction.isEqualTo(KtGeVector3d::kXAxis));
    EXPECT_FALSE(replay.errors);
    // The corrections for height, normal and direction must be made on copies: the caller's buffer
    // is compared as a whole.
    EXPECT_EQ(bytes, before);
}

// Three cases: surplus pops, a missing pop together with an error, and a missing pop without one.
// Only the error makes the drawer pop what is left.
TEST(PvGrDataDrawer, LeftTransformsArePoppedOnlyAfterAnError)
{
    KtGeMatrix3d move;
    move.setToTranslation(KtGeVector3d(1, 0, 0));
    auto build = [&](bool withError) {
        DrawerBuffer buffer;
        buffer.out.pushModelTransform(move);
        buffer.out.pushModelTransform2(KtGeVector3d::kZAxis);
        if (withError)
            buffer.raw(39, 12);
        buffer.out.popModelTransform();
        buffer.out.popModelTransform(); // the second pop of the pushes...
        buffer.out.popModelTransform(); // ...and one more, which the player does not pass on
        return buffer.bytes();
    };
    const Replay clean(build(false));
    // Two pushes and three pops are in the buffer but only two pops arrive; the third would have
    // taken depth to -1.
    EXPECT_EQ(clean.draw.count("popModelTransform"), 2);
    EXPECT_EQ(clean.draw.depth, 0);

    DrawerBuffer unbalanced;
    unbalanced.out.pushModelTransform(move);
    unbalanced.out.pushModelTransform(move);
    unbalanced.raw(39, 12);
    unbalanced.out.popModelTransform();
    const Replay flagged(unbalanced.bytes());
    EXPECT_TRUE(flagged.errors);
    // One pop is in the buffer, the other is made by the drawer because the record of 12 bytes
    // with opcode 39 raised the error flag.
    EXPECT_EQ(flagged.draw.count("popModelTransform"), 2);
    EXPECT_EQ(flagged.draw.depth, 0);

    DrawerBuffer kept;
    kept.out.pushModelTransform(move);
    kept.out.pushModelTransform(move);
    kept.out.popModelTransform();
    const Replay left(kept.bytes());
    // The same imbalance without an error leaves the outer transform pushed, 2 - 1 = 1.
    EXPECT_EQ(left.draw.depth, 1);
}

// Each case appends one broken record after a push. The throw must carry the expected text, and
// the push must have been undone before it leaves the drawer.
TEST(PvGrDataDrawer, MalformedRecordsStopWithTheirTextAfterPoppingTransforms)
{
    KtGeMatrix3d move;
    move.setToTranslation(KtGeVector3d(0, 1, 0));

    struct Case
    {
        const char *name;
        std::function<void(DrawerBuffer &)> tail;
        const wchar_t *text;
    };

    const Case cases[] = {
            {"record beyond the buffer",
             [](DrawerBuffer &b) {
                 // Claims 64 bytes although only the 8 of the head are there.
                 b.out.writeInt32(64);
                 b.out.writeInt32(PvGrData::kCircle);
             },
             L"Out of stream buffer!"},
            {"size below its head",
             [](DrawerBuffer &b) {
                 // A record is at least its 8-byte head, so 4 cannot be a size.
                 b.out.writeInt32(4);
                 b.out.writeInt32(PvGrData::kPopClip);
             },
             L"eInvalidInput"},
            {"payload beyond the record",
             [](DrawerBuffer &b) {
                 // A circle record of 16 bytes followed by enough bytes for the whole payload.
                 b.raw(PvGrData::kCircle, 16);
                 // A circle's payload is seven doubles, 56 bytes, and the record holds 8 of them.
                 // These 64 bytes supply the missing 48, so only a check against the record's own
                 // end, not the buffer's, can catch the overrun.
                 b.raw(39, 64);
             },
             L"eInvalidInput"},
            {"head cut short", [](DrawerBuffer &b) { b.out.writeInt32(8); }, L"eEndOfFile"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DrawerBuffer buffer;
        // Without this push a depth of 0 would prove nothing about the clean-up.
        buffer.out.pushModelTransform(move);
        c.tail(buffer);
        const Replay replay(buffer.bytes());
        // Fatal, because a null pointer must not reach the wstring constructor below. That
        // comparison is by content, not by address.
        ASSERT_NE(replay.thrown, nullptr);
        EXPECT_EQ(std::wstring(replay.thrown), c.text);
        EXPECT_EQ(replay.draw.depth, 0);
        EXPECT_EQ(replay.draw.count("circle"), 0);
    }
}

// Bad counts and indices have to be found before the geometry is called, since the world draw
// would read through the pointers it is given.
TEST(PvGrDataDrawer, CountsAndFaceIndicesAreCheckedBeforeAnyCall)
{
    const KtGePoint3d points[3] = {KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0),
                                   KtGePoint3d(0, 1, 0)};
    // A shell whose face list names vertex 7 of 3.
    DrawerBuffer badIndex;
    // The shell is written field by field: vertex count, points, length of the face list, the
    // list, then a zero for each of three attribute blocks.
    const std::size_t start = badIndex.out.beginRecord(PvGrData::kShell);
    badIndex.out.writeInt32(3);
    for (const KtGePoint3d &p : points)
        badIndex.out.writePoint(p);
    badIndex.out.writeInt32(4);
    // The leading 3 is the corner count of the face; the corners must lie in 0 to 2, and 7 does
    // not.
    for (const std::int32_t v : {3, 0, 1, 7})
        badIndex.out.writeInt32(v);
    for (int block = 0; block < 3; ++block)
        badIndex.out.writeInt32(0);
    ASSERT_TRUE(badIndex.out.endRecord(start));
    badIndex.out.circle(KtGePoint3d(), 1.0, KtGeVector3d::kZAxis);
    const Replay index(badIndex.bytes());
    // The bad shell is dropped and flagged, but nothing is thrown and the circle behind it is
    // still drawn.
    EXPECT_EQ(index.draw.count("shell"), 0);
    EXPECT_EQ(index.draw.count("circle"), 1);
    EXPECT_TRUE(index.errors);
    EXPECT_EQ(index.thrown, nullptr);

    // Point counts whose bytes the record cannot hold, negative or wrapping in 32 bits.
    for (const std::int32_t count : {-1, 0x0AAAAAAB, 0x7FFFFFFF}) {
        SCOPED_TRACE(count);
        DrawerBuffer buffer;
        const std::size_t at = buffer.out.beginRecord(PvGrData::kPolyline);
        // At 24 bytes a point, 0x0AAAAAAB points need 4294967304 bytes, which is 8 in 32 bits and
        // would seem to fit the single point written here.
        buffer.out.writeInt32(count);
        buffer.out.writePoint(points[0]);
        ASSERT_TRUE(buffer.out.endRecord(at));
        const std::size_t mesh = buffer.out.beginRecord(PvGrData::kMesh);
        // 0x10000 rows by 0x10000 columns is 2 to the power of 32, which is 0 in 32 bits, so a
        // wrapped product would ask for no points at all.
        buffer.out.writeInt32(0x10000);
        buffer.out.writeInt32(0x10000);
        ASSERT_TRUE(buffer.out.endRecord(mesh));
        const Replay replay(buffer.bytes());
        EXPECT_TRUE(replay.draw.log.empty());
        // Either outcome is accepted, a flag or a throw, as long as no call was made.
        EXPECT_TRUE(replay.errors || replay.thrown != nullptr);
    }

    // A good shell with a hole keeps its face list.
    DrawerBuffer good;
    // Each face is a corner count and its indices; the negative count marks the hole. The sign
    // must be taken off before counting corners, but must reach the world draw unchanged.
    const std::int32_t faces[] = {3, 0, 1, 2, -3, 0, 1, 2};
    ASSERT_TRUE(good.out.shell(3, points, 8, faces, PvGrData::AttributeBlocks()));
    const Replay shell(good.bytes());
    ASSERT_EQ(shell.draw.faceLists.size(), 1u);
    EXPECT_EQ(shell.draw.faceLists[0], std::vector<int>(faces, faces + 8));
    EXPECT_FALSE(shell.errors);
}

// The record ends right after its 2 * 2 points with no attribute counts behind them, and this is
// accepted as a mesh without attributes, not as an error.
TEST(PvGrDataDrawer, MeshAtTheEndOfItsRecordHasNoAttributeData)
{
    KtGePoint3d grid[4] = {KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0), KtGePoint3d(0, 1, 0),
                           KtGePoint3d(1, 1, 0)};
    DrawerBuffer buffer;
    const std::size_t at = buffer.out.beginRecord(PvGrData::kMesh);
    buffer.out.writeInt32(2);
    buffer.out.writeInt32(2);
    for (const KtGePoint3d &p : grid)
        buffer.out.writePoint(p);
    ASSERT_TRUE(buffer.out.endRecord(at));
    const Replay replay(buffer.bytes());
    EXPECT_EQ(replay.draw.log, std::vector<std::string>{"mesh 2x2"});
    EXPECT_FALSE(replay.errors);
}

// Adds a database for the records that name linetypes and layers by their position in a table.
class PvGrDataDrawerDbTest : public PvEntityDatabaseTest
{
protected:
    PvGrDataDrawerDbTest() : PvEntityDatabaseTest(true) {}

    // Linetypes up to table position last, named LTn.
    KtDbObjectId linetypeAtPosition(int last)
    {
        KtDbLinetypeTable *table = nullptr;
        EXPECT_EQ(db->getLinetypeTable(table, KtDb::kForWrite), Tavo::eOk);
        // For last = 5 this adds LT0 to LT4. The id is then looked up by position, so it is
        // whatever stands there and need not be the record added last.
        for (int n = 0; table && n < last; ++n) {
            auto *record = new KtDbLinetypeTableRecord;
            const std::wstring name = L"LT" + std::to_wstring(n);
            EXPECT_EQ(record->setName(name.c_str()), Tavo::eOk);
            // A record that was added belongs to the table and is only closed; one that was
            // refused is still ours to delete.
            if (table->add(record) == Tavo::eOk)
                (void)record->close();
            else
                delete record;
        }
        const KtDbObjectId id = KtDbSymbolUtilities::getSymbolTableRecordIdByIndex(table, last);
        (void)table->close();
        return id;
    }
};

TEST_F(PvGrDataDrawerDbTest, LinetypeIndexDropsItsHighBitsAndLayerIndexFindsTheLayer)
{
    const KtDbObjectId fifth = linetypeAtPosition(5);
    ASSERT_FALSE(fifth.isNull());
    DrawerBuffer buffer;
    // 0x8005 without its high bit is 5, the position looked up above.
    buffer.out.subentLinetype(0x8005);
    buffer.out.subentLayer(0);
    buffer.out.subentLayer(99); // no such layer: nothing is set
    const Replay replay(buffer.bytes(), db.get());
    EXPECT_EQ(replay.draw.lastLinetype, fifth);
    // Two layer records but one call: index 0 finds layer zero, index 99 finds nothing and leaves
    // the layer as it was.
    EXPECT_EQ(replay.draw.count("layer"), 1);
    EXPECT_EQ(replay.draw.lastLayer, db->layerZero());
    // Without a database of its own the player takes the world draw's.
    PvGiRecordingWorldDraw draw(db.get());
    const std::vector<unsigned char> bytes = buffer.bytes();
    // No database is passed here, so the linetype can be found only through the context of the
    // world draw, and database() reports that one afterwards.
    PvGrDataDrawer drawer(bytes.data(), static_cast<std::uint32_t>(bytes.size()), nullptr);
    EXPECT_TRUE(drawer.worldDraw(&draw));
    EXPECT_EQ(draw.lastLinetype, fifth);
    EXPECT_EQ(drawer.database(), db.get());
}

// The bounds are drawn as the class name and a box. Radius 2 about (5, 5, 0) spans (3, 3, 0) to
// (7, 7, 0), which has no height and needs a single rectangle.
TEST_F(PvGrDataDrawerDbTest, BoundsOfFlatAndTallExtents)
{
    KtDbCircle flat(KtGePoint3d(5, 5, 0), KtGeVector3d::kZAxis, 2.0);
    PvGiRecordingWorldDraw flatDraw;
    ASSERT_EQ(drawEntityBounds(&flat, &flatDraw, db.get()), Tavo::eOk);
    EXPECT_EQ(flatDraw.log, (std::vector<std::string>{"styledText", "polyline"}));
    ASSERT_EQ(flatDraw.texts.size(), 1u);
    EXPECT_EQ(flatDraw.texts[0].message, L"AcDbCircle");
    EXPECT_TRUE(flatDraw.texts[0].position.isEqualTo(KtGePoint3d(3, 3, 0)));
    // Five points, as the rectangle repeats its first corner to close; point 2 is the corner
    // opposite the start.
    ASSERT_EQ(flatDraw.polylines[0].points.size(), 5u);
    EXPECT_TRUE(flatDraw.polylines[0].points[2].isEqualTo(KtGePoint3d(7, 7, 0)));

    // Thickness 3 gives the box a height, so it takes a bottom and a top rectangle and four
    // upright edges of two points: 6 polylines.
    KtDbCircle tall(KtGePoint3d(5, 5, 0), KtGeVector3d::kZAxis, 2.0);
    (void)tall.setThickness(3.0);
    PvGiRecordingWorldDraw tallDraw;
    ASSERT_EQ(drawEntityBounds(&tall, &tallDraw, db.get()), Tavo::eOk);
    ASSERT_EQ(tallDraw.polylines.size(), 6u);
    EXPECT_EQ(tallDraw.polylines[0].points.size(), 5u);
    EXPECT_EQ(tallDraw.polylines[1].points.size(), 5u);
    EXPECT_TRUE(tallDraw.polylines[1].points[0].isEqualTo(KtGePoint3d(3, 3, 3)));
    for (int edge = 2; edge < 6; ++edge)
        EXPECT_EQ(tallDraw.polylines[edge].points.size(), 2u);
}

// Calls the installed hook directly, so the drawer's throw comes through to the caller. A
// placeholder's worldDraw() holds it back instead, as the last test shows.
TEST(PvGrDataDrawer, InstalledPlayerDrawsForPlaceholders)
{
    pvEntityStartRuntime();
    ktgiGrDataStartUp();
    const PvDbProxyGraphicsHooks &hooks = PvDbProxyGraphicsHooks::current();
    ASSERT_NE(hooks.play, nullptr);
    DrawerBuffer buffer;
    buffer.out.circle(KtGePoint3d(), 1.0, KtGeVector3d::kZAxis);
    // Claims 100 bytes where 8 remain. The circle before it is complete, so it is drawn before the
    // throw.
    buffer.out.writeInt32(100); // a record that runs past the buffer
    buffer.out.writeInt32(PvGrData::kCircle);
    const std::vector<unsigned char> bytes = buffer.bytes();
    PvGiRecordingWorldDraw draw;
    EXPECT_THROW(hooks.play(bytes.data(), bytes.size(), nullptr, &draw), const wchar_t *);
    EXPECT_EQ(draw.count("circle"), 1);
    ktgiGrDataShutDown();
    // Asks for the current hooks again after the shut-down, which must leave no player behind for
    // later tests.
    EXPECT_EQ(PvDbProxyGraphicsHooks::current().play, nullptr);
}

// A placeholder in model space whose original class allows transforms, with the start-up's
// player and writers installed.
class PvGrDataPlaceholderTest : public PvGrDataDrawerDbTest
{
protected:
    void SetUp() override
    {
        // The base comes first, because the class dictionary used below belongs to its database.
        PvGrDataDrawerDbTest::SetUp();
        ktgiGrDataStartUp();
        KtDbClassDictionary *classes = KtDbImpDatabase::of(db.get())->classDictionary();
        ASSERT_NE(classes, nullptr);
        record = classes->addUnrecognizedClass(kNumber, L"PvMovableThing", L"PV_MOVABLE_THING",
                                               L"PvMovable", KtDbProxyEntity::kTransformAllowed,
                                               true, false, 0, 0);
        ASSERT_NE(record, nullptr);
    }

    void TearDown() override
    {
        // Undone in the reverse order of SetUp(): the hooks go while the database is still there.
        ktgiGrDataShutDown();
        PvGrDataDrawerDbTest::TearDown();
    }

    // A new placeholder with bytes as its graphics, appended to model space and left open for
    // write.
    KtDbUndeadEntity *appendPlaceholder(const std::vector<unsigned char> &bytes)
    {
        auto *entity = new KtDbUndeadEntity;
        // The placeholder takes its permissions from its original class, so the class record is
        // linked here before a test transforms it.
        entity->proxyInfo().setOriginalClassNumber(kNumber);
        entity->proxyInfo().setOriginalClass(record);
        entity->setGraphicsData(bytes);
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, db->currentSpaceId(), KtDb::kForWrite), Tavo::eOk);
        auto *space = KtDbBlockTableRecord::cast(object);
        KtDbObjectId id;
        EXPECT_NE(space, nullptr);
        if (space) {
            // Once appended the entity belongs to the database and must be closed, not deleted.
            // The block is closed at once, so that a later call can open it for write again.
            EXPECT_EQ(space->appendKtDbEntity(id, entity), Tavo::eOk);
            EXPECT_EQ(space->close(), Tavo::eOk);
        }
        return entity;
    }

    // Used both to register the class and to mark the placeholder; the two have to agree.
    static constexpr unsigned short kNumber = 600;
    KtDbProxyClass *record = nullptr;
};

TEST_F(PvGrDataPlaceholderTest, MovedPlaceholderReplaysItsCircleWhereItWasMoved)
{
    // Before the 2000 format the graphics are rewritten without polyline normals.
    for (const KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1014, KtDb::kDwgAC1027}) {
        SCOPED_TRACE(static_cast<int>(version));
        // Set before the transform, since the format decides how the graphics are rewritten.
        KtDbImpDatabase::of(db.get())->setOriginalFileVersion(version, 0);
        DrawerBuffer buffer;
        buffer.out.circle(KtGePoint3d(0, 0, 0), 2.0, KtGeVector3d::kZAxis);
        KtDbUndeadEntity *entity = appendPlaceholder(buffer.bytes());
        ASSERT_EQ(entity->proxyFlags() & KtDbProxyEntity::kTransformAllowed,
                  KtDbProxyEntity::kTransformAllowed);
        // A copy, so that the rewritten graphics can be compared with the bytes from before the
        // move.
        const std::vector<unsigned char> before = entity->graphicsData();
        KtGeMatrix3d move;
        move.setToTranslation(KtGeVector3d(10, 0, 0));
        EXPECT_EQ(entity->transformBy(move), Tavo::eOk);
        EXPECT_NE(entity->graphicsData(), before);
        PvGiRecordingWorldDraw draw(db.get());
        EXPECT_TRUE(entity->worldDraw(&draw));
        ASSERT_EQ(draw.circles.size(), 1u);
        // The recorder does not apply pushed transforms, so a centre of (10, 0, 0) shows that the
        // circle's own coordinates were rewritten, not that a push was put in front of it.
        EXPECT_TRUE(draw.circles[0].center.isEqualTo(KtGePoint3d(10, 0, 0)));
        EXPECT_DOUBLE_EQ(draw.circles[0].radius, 2.0);
        EXPECT_EQ(draw.depth, 0);
        EXPECT_EQ(entity->close(), Tavo::eOk);
    }
}

// The same kind of broken buffer that makes the bare hook throw, but drawn through the entity,
// which must end the draw quietly and still report true.
TEST_F(PvGrDataPlaceholderTest, TruncatedRecordEndsTheDrawWithoutAnEscapingError)
{
    KtGeMatrix3d move;
    move.setToTranslation(KtGeVector3d(0, 1, 0));
    DrawerBuffer buffer;
    buffer.out.pushModelTransform(move);
    buffer.out.circle(KtGePoint3d(0, 0, 0), 1.0, KtGeVector3d::kZAxis);
    buffer.out.writeInt32(100); // a circle record that runs past the buffer
    buffer.out.writeInt32(PvGrData::kCircle);
    buffer.out.writeInt32(0);
    KtDbUndeadEntity *entity = appendPlaceholder(buffer.bytes());
    const std::vector<unsigned char> before = entity->graphicsData();
    PvGiRecordingWorldDraw draw(db.get());
    bool drawn = false;
    EXPECT_NO_THROW(drawn = entity->worldDraw(&draw));
    EXPECT_TRUE(drawn);
    // What came before the broken record stays drawn.
    EXPECT_EQ(draw.count("circle"), 1);
    // The push at the start has no pop in the buffer, so a depth of 0 means that the drawer undid
    // it on the way out.
    EXPECT_EQ(draw.depth, 0);
    EXPECT_EQ(entity->graphicsData(), before);
    EXPECT_EQ(entity->close(), Tavo::eOk);
}
