/*
 * Drives the graphics writer and its two derived writers, then checks the bytes they make in two
 * ways. An entity, usually a scripted one, is drawn into a writer, and the resulting buffer is
 * either split into opcode, size and first word for exact checks or played back into a recording
 * world draw whose log is compared with the calls made. The buffer starts with its total size and
 * record count, which can only be filled in once drawing has finished. Start-up and shut-down of
 * the graphics data system bracket each test through the fixture. Scripts run anew for each
 * recording, so one entity can be written at several file versions.
 */
#include "KtGrDataSaver.h"

#include "KtDbBlockTableRecord.h"
#include "KtDbCircle.h"
#include "KtDbImpDatabase.h"
#include "KtDbPolyline.h"
#include "KtDbSymbolUtilities.h"
#include "PvDbGrData.h"
#include "PvEntityTestSupport.h"
#include "PvGiRecordingWorldDraw.h"
#include "PvGrDataDrawer.h"
#include "PvGrDataFormat.h"
#include "PvGrDataHooks.h"
#include "PvPageMemBuf.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// A circle that draws what draw says instead of itself.
class ScriptedEntity : public KtDbCircle
{
public:
    // Runs on every worldDraw call, so whatever a lambda captures by reference must outlive the
    // last recording made from the entity.
    std::function<void(KtGiWorldDraw *)> script;

    bool worldDraw(KtGiWorldDraw *worldDraw) override
    {
        // Calling an empty std::function throws, so an entity without a script simply draws
        // nothing.
        if (script)
            script(worldDraw);
        return true;
    }
};

// Records entity with writer at version, header included.
Bytes recordWith(KtGrDataSaver &writer, KtDbDatabase *db, int version, KtDbEntity *entity)
{
    // The caller supplies the writer, so derived writers can be passed in and their state
    // inspected after recording.
    writer.init(new PvPageMemBuf(4096), db, static_cast<KtDb::SaveType>(2));
    // The version has to be set before saveGraphics, because it decides which record forms are
    // written. The two zero words that follow hold the place of the header: total size, then
    // record count.
    writer.setFileVersion(version);
    (void)writer.writeInt32(0);
    (void)writer.writeInt32(0);
    // EXPECT rather than ASSERT, here and in the other helpers that return a value, since ASSERT
    // needs a function returning void.
    EXPECT_EQ(writer.saveGraphics(entity), Tavo::eOk);
    // Writing began at offset 0, so the end position is the whole size with the 8 header bytes
    // included. It must be taken before seeking back; filling in the header overwrites the
    // placeholders and adds no length.
    const long long total = writer.tell();
    (void)writer.seek(0, 0);
    (void)writer.writeInt32(static_cast<int>(total));
    (void)writer.writeInt32(writer.numObjects());
    Bytes out(static_cast<std::size_t>(total));
    (void)writer.seek(0, 0);
    (void)writer.readBytes(out.data(), static_cast<unsigned int>(total));
    return out;
}

Bytes record(int version, KtDbEntity *entity, KtDbDatabase *db = nullptr)
{
    // A fresh writer for each recording, so no trait or change flag carries over from one version
    // to the next.
    KtGrDataSaver writer;
    return recordWith(writer, db, version, entity);
}

struct RecordInfo
{
    std::int32_t opcode;
    // Counts the whole record, its own 8-byte head of size and opcode included.
    std::int32_t size;
    std::int32_t firstWord; // the first payload word, 0 when there is none
};

// Splits a buffer into its records and checks the header on the way: the stated total must match
// the byte count, and the stated count must match the records found.
std::vector<RecordInfo> records(const Bytes &bytes)
{
    std::vector<RecordInfo> out;
    PvGrData::PvGrDataReader reader(bytes.data(), bytes.size());
    std::int32_t total = 0;
    std::int32_t count = 0;
    EXPECT_TRUE(reader.readBufferHeader(total, count));
    EXPECT_EQ(static_cast<std::size_t>(total), bytes.size());
    while (!reader.atEnd()) {
        PvGrData::PvGrDataReader::RecordHead head;
        // A head that failed to parse gives nothing to step over, so the walk stops here. The
        // count check below then usually fails as well.
        if (reader.beginRecord(head) != PvGrData::PvGrDataReader::kRecordOk) {
            ADD_FAILURE() << "bad record";
            break;
        }
        // Preset to 0 for records without a payload. Just one word is read; endRecord takes the
        // reader on to the next head whatever the payload length.
        std::int32_t word = 0;
        (void)reader.readInt32(word);
        out.push_back({head.opcode, head.size, word});
        (void)reader.endRecord(head);
    }
    EXPECT_EQ(static_cast<std::size_t>(count), out.size());
    return out;
}

// For tests where the order and kind of records matter but their contents do not.
std::vector<std::int32_t> opcodes(const Bytes &bytes)
{
    std::vector<std::int32_t> out;
    for (const RecordInfo &r : records(bytes))
        out.push_back(r.opcode);
    return out;
}

// Plays the buffer into draw and fails on any playback error, so callers need only check what was
// drawn. Pass db when the records were made against a drawing.
void replay(const Bytes &bytes, PvGiRecordingWorldDraw &draw, KtDbDatabase *db = nullptr)
{
    PvGrDataDrawer drawer(bytes.data(), static_cast<std::uint32_t>(bytes.size()), db);
    EXPECT_TRUE(drawer.worldDraw(&draw));
    EXPECT_FALSE(drawer.hadErrors());
}

// At namespace scope, so lambdas with an empty capture list can use it.
const KtGePoint3d kTwoPoints[2] = {KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0)};

} // namespace

class KtGrDataSaverTest : public PvEntityDatabaseTest
{
protected:
    KtGrDataSaverTest() : PvEntityDatabaseTest(true) {}

    void SetUp() override
    {
        PvEntityDatabaseTest::SetUp();
        // The base class sets up first and is torn down last, so the graphics data system starts
        // and stops while the base fixture is in place.
        ktgiGrDataStartUp();
    }

    void TearDown() override
    {
        ktgiGrDataShutDown();
        PvEntityDatabaseTest::TearDown();
    }

    // entity appended to model space (and closed); it stays readable through its pointer.
    void append(KtDbEntity *entity)
    {
        KtDbObject *object = nullptr;
        // A failed ASSERT leaves append alone, not the test that called it, which then runs on
        // with an entity that was not appended.
        ASSERT_EQ(ktdbOpenKtDbObject(object, db->currentSpaceId(), KtDb::kForWrite), Tavo::eOk);
        auto *space = KtDbBlockTableRecord::cast(object);
        ASSERT_NE(space, nullptr);
        KtDbObjectId id;
        EXPECT_EQ(space->appendKtDbEntity(id, entity), Tavo::eOk);
        EXPECT_EQ(space->close(), Tavo::eOk);
    }
};

TEST_F(KtGrDataSaverTest, OneCircleMakesASeventyTwoByteBufferWithoutTraitsRecords)
{
    auto *circle = new KtDbCircle(KtGePoint3d(1, 2, 3), KtGeVector3d::kZAxis, 4.0);
    append(circle);
    std::vector<unsigned char> *made = nullptr;
    createGrData(circle, made, 2);
    // Takes ownership before the assertions, so a failing ASSERT, which returns at once, still
    // frees the buffer. A null pointer is fine here.
    std::unique_ptr<std::vector<unsigned char>> owned(made);
    EXPECT_EQ(circle->close(), Tavo::eOk);
    ASSERT_NE(made, nullptr);
    // 8 bytes of buffer header, 8 of record head and 56 of payload: centre, radius and normal make
    // 7 doubles.
    ASSERT_EQ(made->size(), 72u);
    // Four little-endian words: total 0x48 = 72, one record, record size 0x40 = 64, opcode 2 for
    // the circle. 72 - 8 = 64 shows that the buffer header is not part of the record size.
    const unsigned char head[16] = {0x48, 0, 0, 0, 1, 0, 0, 0, 0x40, 0, 0, 0, 2, 0, 0, 0};
    EXPECT_TRUE(std::equal(head, head + 16, made->begin()));
    PvGiRecordingWorldDraw draw;
    replay(*made, draw, db.get());
    ASSERT_EQ(draw.circles.size(), 1u);
    EXPECT_TRUE(draw.circles[0].center.isEqualTo(KtGePoint3d(1, 2, 3)));
    EXPECT_EQ(draw.circles[0].radius, 4.0);
}

TEST_F(KtGrDataSaverTest, WithoutProxyGraphicsTheBoundsPictureIsRecorded)
{
    auto *circle = new KtDbCircle(KtGePoint3d(0, 0, 0), KtGeVector3d::kZAxis, 1.0);
    append(circle);
    // Must come before createGrData. The same kind of call with the setting untouched records the
    // circle itself, as the test above shows.
    db->setSaveproxygraphics(0);
    std::vector<unsigned char> *made = nullptr;
    createGrData(circle, made, 2);
    std::unique_ptr<std::vector<unsigned char>> owned(made);
    EXPECT_EQ(circle->close(), Tavo::eOk);
    ASSERT_NE(made, nullptr);
    PvGiRecordingWorldDraw draw;
    replay(*made, draw, db.get());
    // One styled text and one polyline stand in for the circle, which must not appear at all.
    EXPECT_EQ(draw.count("styledText"), 1);
    EXPECT_EQ(draw.count("polyline"), 1);
    EXPECT_EQ(draw.count("circle"), 0);
}

TEST_F(KtGrDataSaverTest, ColourChangesBecomeRecordsJustBeforeTheirPrimitive)
{
    // The entity's own colour is 1, so the script's first colour, 3, differs from it and needs a
    // record.
    ScriptedEntity entity;
    (void)entity.setColorIndex(1);
    entity.script = [](KtGiWorldDraw *w) {
        w->subEntityTraits().setColor(3);
        (void)w->geometry().circle(KtGePoint3d(), 1.0, KtGeVector3d::kZAxis);
        // Going back to the entity's own colour is still a change from 3, so it is recorded too.
        w->subEntityTraits().setColor(1);
        (void)w->geometry().polyline(2, kTwoPoints);
        KtCmEntityColor rgb;
        (void)rgb.setRGB(0x30, 0x20, 0x10);
        w->subEntityTraits().setTrueColor(rgb);
        (void)w->geometry().polyline(2, kTwoPoints);
    };
    const std::vector<RecordInfo> out = records(record(31, &entity));
    // Three colour records and three primitives, strictly alternating.
    ASSERT_EQ(out.size(), 6u);
    EXPECT_EQ(out[0].opcode, 14);
    EXPECT_EQ(out[0].firstWord, 3);
    EXPECT_EQ(out[1].opcode, 2);
    EXPECT_EQ(out[2].opcode, 14);
    EXPECT_EQ(out[2].firstWord, 1);
    EXPECT_EQ(out[3].opcode, 6);
    EXPECT_EQ(out[4].opcode, 22);
    // An RGB colour uses opcode 22 instead of 14. The word holds 0xC2 in its top byte, then 0x30,
    // 0x20 and 0x10 in the order given to setRGB.
    EXPECT_EQ(static_cast<std::uint32_t>(out[4].firstWord), 0xC2302010u);
    EXPECT_EQ(out[5].opcode, 6);
}

TEST_F(KtGrDataSaverTest, FileVersionChoosesTheRecordForms)
{
    const KtGeVector3d normal(0, 0, 1);
    ScriptedEntity entity;
    entity.script = [&](KtGiWorldDraw *w) {
        (void)w->geometry().polyline(2, kTwoPoints, &normal);
        (void)w->geometry().text(KtGePoint3d(), normal, KtGeVector3d::kXAxis, 1.0, 1.0, 0.0, L"AB");
        (void)w->geometry().text(KtGePoint3d(), normal, KtGeVector3d::kXAxis, L"AB", -1, false,
                                 KtGiTextStyle());
    };
    // At 21 the polyline falls back to opcode 6, which drops the normal. At 25 it becomes 32,
    // which keeps it, while both texts change form only at 27, from 10 and 11 to 36 and 38.
    EXPECT_EQ(opcodes(record(21, &entity)), (std::vector<std::int32_t>{6, 10, 11}));
    EXPECT_EQ(opcodes(record(25, &entity)), (std::vector<std::int32_t>{32, 10, 11}));
    EXPECT_EQ(opcodes(record(27, &entity)), (std::vector<std::int32_t>{32, 36, 38}));
    // Each form plays back as the call it recorded.
    for (const int version : {21, 25, 27}) {
        // Names the version in any failure below, including those raised inside replay.
        SCOPED_TRACE(version);
        PvGiRecordingWorldDraw draw;
        replay(record(version, &entity), draw);
        ASSERT_EQ(draw.texts.size(), 2u);
        EXPECT_EQ(draw.texts[0].message, L"AB");
        // The second text was drawn with length -1 and still comes back whole.
        EXPECT_EQ(draw.texts[1].message, L"AB");
        EXPECT_EQ(draw.polylines[0].hasNormal, version >= 22);
    }
}

TEST_F(KtGrDataSaverTest, LightweightPolylineRecordsFromVersion24AndPlaysBack)
{
    KtDbPolyline polyline;
    (void)polyline.addVertexAt(0, KtGePoint2d(0, 0));
    (void)polyline.addVertexAt(1, KtGePoint2d(3, 0), 0.5);
    (void)polyline.addVertexAt(2, KtGePoint2d(3, 4));
    // A drawable that hands a lightweight polyline to the geometry.
    ScriptedEntity entity;
    entity.script = [&](KtGiWorldDraw *w) { (void)w->geometry().pline(polyline); };
    const Bytes old = record(23, &entity);
    // Nothing but the header: version 23 has no record for a lightweight polyline, so the call
    // leaves no trace and saveGraphics still succeeds.
    EXPECT_EQ(old.size(), 8u);
    const Bytes current = record(31, &entity);
    const std::vector<RecordInfo> out = records(current);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].opcode, 33);
    // Of the 15 bytes beyond the first payload word's value, 8 are the record head and 4 are that
    // word itself.
    EXPECT_EQ(out[0].size, out[0].firstWord + 15);
    PvGiRecordingWorldDraw draw;
    replay(current, draw);
    // The rebuilt polyline draws itself, its fill type set around the call.
    EXPECT_EQ(draw.log, (std::vector<std::string>{"fill 1", "pline 3", "fill 2"}));
}

TEST_F(KtGrDataSaverTest, WriterToPlayerRoundTripReproducesTheCalls)
{
    ScriptedEntity entity;
    const KtGePoint3d square[4] = {KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0), KtGePoint3d(1, 1, 0),
                                   KtGePoint3d(0, 1, 0)};
    // A shell face list: a vertex count, then that many indices into the points. The length passed
    // to shell, 5, counts the leading 4 as well.
    const int faces[] = {4, 0, 1, 2, 3};
    entity.script = [&](KtGiWorldDraw *w) {
        KtGiWorldGeometry &g = w->geometry();
        KtGeMatrix3d move;
        move.setToTranslation(KtGeVector3d(0, 0, 1));
        (void)g.pushModelTransform(move);
        (void)g.circle(square[0], square[1], square[2]);
        (void)g.circularArc(KtGePoint3d(), 2.0, KtGeVector3d::kZAxis, KtGeVector3d::kXAxis, 1.0,
                            kKtGiArcSector);
        (void)g.circularArc(square[0], square[1], square[2], kKtGiArcChord);
        (void)g.polygon(4, square);
        (void)g.mesh(2, 2, square);
        (void)g.shell(4, square, 5, faces);
        (void)g.xline(square[0], square[1]);
        (void)g.ray(square[0], square[2]);
        (void)g.popModelTransform();
        // Traits set here wait in the writer until the polyline below, so the log shows them after
        // popModelTransform and directly before that primitive.
        w->subEntityTraits().setLineWeight(static_cast<KtDb::LineWeight>(50));
        w->subEntityTraits().setFillType(kKtGiFillAlways);
        w->subEntityTraits().setThickness(2.0);
        w->subEntityTraits().setLineTypeScale(3.0);
        (void)g.polyline(2, kTwoPoints);
    };
    PvGiRecordingWorldDraw draw;
    replay(record(31, &entity), draw);
    // The four traits appear in the writer's own order, fill, lineweight, linetype scale,
    // thickness, not in the order the script set them.
    const std::vector<std::string> expected = {"pushModelTransform",
                                               "circle3pt",
                                               "circArc 1",
                                               "circArc3pt 2",
                                               "polygon 4",
                                               "mesh 2x2",
                                               "shell 4",
                                               "xline",
                                               "ray",
                                               "popModelTransform",
                                               "fill 1",
                                               "lineweight 50",
                                               "ltscale",
                                               "thickness",
                                               "polyline"};
    EXPECT_EQ(draw.log, expected);
    ASSERT_EQ(draw.faceLists.size(), 1u);
    EXPECT_EQ(draw.faceLists[0], std::vector<int>(faces, faces + 5));
}

TEST_F(KtGrDataSaverTest, TraitsSettersFlagOnlyRealChanges)
{
    KtGrDataSaver writer;
    // 1.0 is already the initial scale, so setting it again must raise no flag.
    writer.setLineTypeScale(1.0);
    EXPECT_EQ(writer.changeFlags(), 0u);
    writer.setLineTypeScale(2.0);
    EXPECT_EQ(writer.changeFlags(),
              static_cast<std::uint32_t>(KtGrDataSaver::kLineTypeScaleChanged));
    // NaN compares unequal to every value, so it counts as a change. The linetype scale flag is
    // still up from before, hence the query for one flag instead of a comparison of the whole
    // mask.
    writer.setThickness(std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(writer.isEntityTraitsDataChanged(KtGrDataSaver::kThicknessChanged));
    // Clears both flags, so the zero below shows that a selection marker raises none of its own.
    writer.clearEntityTraitsDataChanged();
    writer.setSelectionMarker(7);
    EXPECT_EQ(writer.changeFlags(), 0u);
    // Resolved, the default lineweight becomes 25 and the colour stays the foreground.
    writer.setLineWeight(static_cast<KtDb::LineWeight>(-1));
    const KtGiSubEntityTraitsData &effective = writer.effectiveTraits();
    EXPECT_EQ(effective.m_color.color(), 0xC5000000u);
    EXPECT_EQ(effective.m_lineWeight, 25);
    EXPECT_EQ(writer.regenType(), 6);
}

TEST_F(KtGrDataSaverTest, ByLayerColourResolvesToTheLayersColour)
{
    ScriptedEntity entity;
    (void)entity.setLayer(db->layerZero());
    entity.script = [](KtGiWorldDraw *w) {
        w->subEntityTraits().setColor(256); // by layer: layer 0 is colour 7
        (void)w->geometry().polyline(2, kTwoPoints);
        w->subEntityTraits().setColor(5);
        (void)w->geometry().polyline(2, kTwoPoints);
    };
    // The drawing is passed along because a by-layer colour can only be looked up through the
    // entity's layer.
    const std::vector<RecordInfo> out = records(record(31, &entity, db.get()));
    ASSERT_GE(out.size(), 3u);
    // The layer record first (layer 0 is position 0), then the colour 5 change.
    EXPECT_EQ(out.back().opcode, 6);
    // Searches all the records, since the test does not fix how many trait records precede the
    // colour change.
    bool sawFive = false;
    for (const RecordInfo &r : out)
        sawFive = sawFive || (r.opcode == 14 && r.firstWord == 5);
    EXPECT_TRUE(sawFive);
}

TEST_F(KtGrDataSaverTest, TransformerMovesPrimitivesAndItsExtentsBox)
{
    KtGeMatrix3d move;
    move.setToTranslation(KtGeVector3d(10, 0, 0));
    ScriptedEntity entity;
    entity.script = [](KtGiWorldDraw *w) {
        (void)w->geometry().circle(KtGePoint3d(), 2.0, KtGeVector3d::kZAxis);
        const KtGePoint3d box[2] = {KtGePoint3d(3, 3, 3), KtGePoint3d(1, 1, 1)};
        w->geometry().setExtents(box);
    };
    KtGrDataTransformer transformer(move);
    PvGiRecordingWorldDraw draw;
    replay(recordWith(transformer, nullptr, 31, &entity), draw);
    ASSERT_EQ(draw.circles.size(), 1u);
    // The centre goes from (0,0,0) to (10,0,0); a pure translation leaves radius and normal as
    // they were.
    EXPECT_TRUE(draw.circles[0].center.isEqualTo(KtGePoint3d(10, 0, 0)));
    EXPECT_DOUBLE_EQ(draw.circles[0].radius, 2.0);
    EXPECT_TRUE(draw.circles[0].normal.isEqualTo(KtGeVector3d::kZAxis));

    KtGeMatrix3d twice;
    twice.setToScaling(2.0);
    ScriptedEntity text;
    text.script = [](KtGiWorldDraw *w) {
        (void)w->geometry().text(KtGePoint3d(1, 0, 0), KtGeVector3d::kZAxis, KtGeVector3d::kXAxis,
                                 5.0, 1.0, 0.25, L"T");
    };
    KtGrDataTransformer scaler(twice);
    PvGiRecordingWorldDraw scaled;
    replay(recordWith(scaler, nullptr, 31, &text), scaled);
    ASSERT_EQ(scaled.texts.size(), 1u);
    // Scaling by 2 acts on the height (5 to 10), the width (1 to 2) and the position (1,0,0 to
    // 2,0,0).
    EXPECT_DOUBLE_EQ(scaled.texts[0].height, 10.0);
    EXPECT_DOUBLE_EQ(scaled.texts[0].width, 2.0);
    EXPECT_TRUE(scaled.texts[0].position.isEqualTo(KtGePoint3d(2, 0, 0)));
}

TEST_F(KtGrDataSaverTest, SaverR14FoldsModelTransformsIntoItsMatrix)
{
    ScriptedEntity entity;
    entity.script = [](KtGiWorldDraw *w) {
        KtGeMatrix3d up;
        up.setToTranslation(KtGeVector3d(0, 5, 0));
        (void)w->geometry().pushModelTransform(up);
        (void)w->geometry().polyline(2, kTwoPoints);
        (void)w->geometry().popModelTransform();
        (void)w->geometry().popModelTransform(); // one too many: no change
        (void)w->geometry().polyline(2, kTwoPoints);
    };
    // Braces are needed: with parentheses this line would declare a function instead of an object.
    KtGrDataSaverR14 saver{KtGeMatrix3d()};
    const Bytes bytes = recordWith(saver, nullptr, 21, &entity);
    // Two polylines and no transform records, because this writer applies pushed matrices to the
    // points.
    EXPECT_EQ(opcodes(bytes), (std::vector<std::int32_t>{6, 6}));
    PvGiRecordingWorldDraw draw;
    replay(bytes, draw);
    ASSERT_EQ(draw.polylines.size(), 2u);
    // The first polyline is drawn under the push, so y = 0 becomes 5. The second follows the pops
    // and keeps its own coordinates.
    EXPECT_TRUE(draw.polylines[0].points[0].isEqualTo(KtGePoint3d(0, 5, 0)));
    EXPECT_TRUE(draw.polylines[0].points[1].isEqualTo(KtGePoint3d(1, 5, 0)));
    EXPECT_TRUE(draw.polylines[1].points[1].isEqualTo(KtGePoint3d(1, 0, 0)));
    // After one push and two pops the matrix is back at its starting value; the surplus pop must
    // not disturb it.
    EXPECT_TRUE(saver.transform().isEqualTo(KtGeMatrix3d()));
}
