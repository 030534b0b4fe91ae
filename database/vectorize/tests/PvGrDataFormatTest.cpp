/*
 * Checks a binary record format from both sides: records are written with PvGrDataEncoder, their
 * sizes and selected bytes are compared with numbers worked out by hand, and PvGrDataReader then
 * reads them back. Records lie end to end, with a 32-bit size and a 32-bit opcode in front of the
 * payload, so a wrong size also misplaces whatever follows. A reader goes through a buffer in
 * order: open a record, read its payload fields in the order they were written, then close it.
 * Malformed input is built by hand, since its stated size has to disagree with its contents. The
 * tests share small helpers but no state.
 */
#include "PvGrDataFormat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

using namespace PvGrData;

namespace {

// Takes int so that hex numbers, decimal numbers and character literals can be mixed in one list
// without narrowing errors; each value is cut to its low eight bits.
std::vector<unsigned char> bytesOf(std::initializer_list<int> values)
{
    std::vector<unsigned char> bytes;
    for (int value : values)
        bytes.push_back(static_cast<unsigned char>(value));
    return bytes;
}

// Decodes four bytes, least significant first, without using the reader, so a mistake made alike
// in encoder and reader still shows. The loop starts at the highest byte: 0x48, 0, 0, 0 gives 72.
// Nothing checks the range, so the caller must know that at + 3 lies inside the vector.
std::int32_t int32At(const std::vector<unsigned char> &bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | bytes[at + i];
    return static_cast<std::int32_t>(value);
}

// A record of opcode whose payload is the given bytes, as another program may have written it.
std::vector<unsigned char> rawRecord(std::int32_t size, std::int32_t opcode,
                                     const std::vector<unsigned char> &payload)
{
    PvGrDataEncoder encoder;
    // The size goes out exactly as given and is not derived from the payload. That lets a test
    // state 64 for a record of 8 bytes, or a negative size.
    encoder.writeInt32(size);
    encoder.writeInt32(opcode);
    encoder.writeBytes(payload.data(), payload.size());
    return encoder.bytes();
}

// Reads the one record at the start of bytes; its head must be sound.
PvGrDataReader::RecordHead openRecord(PvGrDataReader &reader)
{
    PvGrDataReader::RecordHead head;
    // A fatal ASSERT cannot be used in a function that returns a value, so a bad head is reported
    // here and the test carries on with the head it got.
    EXPECT_EQ(reader.beginRecord(head), PvGrDataReader::kRecordOk);
    return head;
}

} // namespace

// The 72 bytes are an 8-byte buffer header (total size, record count) and a 64-byte circle record:
// 8 for the head, 24 for the centre, 8 for the radius and 24 for the normal.
TEST(PvGrDataFormat, OneCircleMakesTheSeventyTwoByteBuffer)
{
    PvGrDataEncoder encoder;
    encoder.beginBuffer();
    encoder.circle(KtGePoint3d(1, 2, 3), 4.0, KtGeVector3d(0, 0, 1));
    ASSERT_TRUE(encoder.finishBuffer());

    const std::vector<unsigned char> &bytes = encoder.bytes();
    // Has to be fatal, because the comparison below reads 16 bytes from the start of this vector.
    ASSERT_EQ(bytes.size(), 72u);
    // Four 32-bit numbers, low byte first: total 72, one record, record size 64, opcode 2.
    const std::vector<unsigned char> head =
            bytesOf({0x48, 0, 0, 0, 0x01, 0, 0, 0, 0x40, 0, 0, 0, 0x02, 0, 0, 0});
    EXPECT_TRUE(std::equal(head.begin(), head.end(), bytes.begin()));

    PvGrDataReader reader(bytes.data(), bytes.size());
    std::int32_t total = 0;
    std::int32_t count = 0;
    ASSERT_TRUE(reader.readBufferHeader(total, count));
    EXPECT_EQ(total, 72);
    EXPECT_EQ(count, 1);
    const PvGrDataReader::RecordHead record = openRecord(reader);
    EXPECT_EQ(record.opcode, kCircle);
    KtGePoint3d center;
    double radius = 0;
    KtGeVector3d normal;
    ASSERT_TRUE(reader.readCircle(center, radius, normal));
    // True means that the payload was read without failure and used up to its last byte, so this
    // also confirms that the circle holds no further fields.
    EXPECT_TRUE(reader.endRecord(record));
    EXPECT_EQ(center, KtGePoint3d(1, 2, 3));
    EXPECT_EQ(radius, 4.0);
    EXPECT_EQ(normal, KtGeVector3d(0, 0, 1));
    EXPECT_TRUE(reader.atEnd());
}

// Runs one table over the record kinds, with each row naming a writer call, the size it must
// produce and the opcode it must carry. A new record kind needs one more row.
TEST(PvGrDataFormat, RecordsHaveTheirFixedSizes)
{
    const KtGePoint3d p(1, 2, 3);
    const KtGeVector3d v(0, 0, 1);
    const KtGePoint3d three[3] = {p, p, p};
    KtGiClipBoundary clip;
    clip.m_points.append(KtGePoint2d(0, 0));
    clip.m_points.append(KtGePoint2d(1, 1));
    PlainText plain;
    plain.text8 = "abc";
    plain.text16 = L"abcd";

    struct Case
    {
        const char *name;
        // A plain function pointer suffices because the lambdas capture nothing. Their inputs
        // arrive through the untyped pointer, which has to point to an Args.
        void (*write)(PvGrDataEncoder &, const void *);
        std::size_t size;
        Opcode opcode;
    };

    // Holds pointers to the locals above, so it can be used only while those are alive. It gives
    // the captureless lambdas access to the sample values.
    struct Args
    {
        KtGePoint3d p;
        KtGeVector3d v;
        const KtGePoint3d *three;
        const KtGiClipBoundary *clip;
        const PlainText *plain;
    } args{p, v, three, &clip, &plain};

// The body is pasted in as a statement that sees the encoder as e and the sample values as a.
// Commas in it must stand inside parentheses, or the preprocessor takes them for further macro
// arguments. The cast of a to void keeps rows that use no sample value, such as the one for
// popping a clip, free of unused-variable warnings.
#define PV_CASE(name, size, opcode, body)                                                          \
    {                                                                                              \
        name,                                                                                      \
                [](PvGrDataEncoder &e, const void *raw) {                                          \
                    const Args &a = *static_cast<const Args *>(raw);                               \
                    (void)a;                                                                       \
                    body;                                                                          \
                },                                                                                 \
                size, opcode                                                                       \
    }
    // Sizes include the 8-byte head. A polyline of 3 points takes 8 + 4 for the count + 3 * 24 =
    // 84, and a normal adds 24. A clip takes 344 plus 16 for each 2D point. Four UTF-16 units and
    // their terminator need 10 bytes, which are rounded up to 12.
    const Case cases[] = {
            PV_CASE("extents", 56, kExtents, e.extents(a.p, a.p)),
            PV_CASE("circle", 64, kCircle, e.circle(a.p, 1, a.v)),
            PV_CASE("circle3pt", 80, kCircle3pt, e.circle3pt(a.p, a.p, a.p)),
            PV_CASE("circArc", 100, kCircArc, e.circArc(a.p, 1, a.v, a.v, 1, 2)),
            PV_CASE("circArc3pt", 84, kCircArc3pt, e.circArc3pt(a.p, a.p, a.p, 1)),
            PV_CASE("polyline of 3", 12 + 72, kPolyline, (void)e.polyline(3, a.three)),
            PV_CASE("polyline with normal", 36 + 72, kPolylineWithNormal,
                    (void)e.polyline(3, a.three, &a.v)),
            PV_CASE("polygon of 3", 12 + 72, kPolygon, (void)e.polygon(3, a.three)),
            PV_CASE("xline", 56, kXline, e.xline(a.p, a.p)),
            PV_CASE("ray", 56, kRay, e.ray(a.p, a.p)),
            PV_CASE("colour", 12, kSubentColor, e.subentColor(3)),
            PV_CASE("layer", 12, kSubentLayer, e.subentLayer(2)),
            PV_CASE("linetype", 12, kSubentLinetype, e.subentLinetype(kLinetypeByLayerIndex)),
            PV_CASE("fill", 12, kSubentFillon, e.subentFillon(1)),
            PV_CASE("true colour", 12, kSubentTruecolor, e.subentTruecolor(0xC2010203u)),
            PV_CASE("lineweight", 12, kSubentLnweight, e.subentLnweight(25)),
            PV_CASE("linetype scale", 16, kSubentLtscale, e.subentLtscale(2)),
            PV_CASE("thickness", 16, kSubentThickness, e.subentThickness(2)),
            PV_CASE("plot style", 16, kSubentPlstName, e.subentPlstName(3, 1)),
            PV_CASE("clip of 2 points", 344 + 32, kPushClip, (void)e.pushClip(*a.clip)),
            PV_CASE("pop clip", 8, kPopClip, e.popClip()),
            PV_CASE("push matrix", 136, kPushModelTransform, e.pushModelTransform(KtGeMatrix3d())),
            PV_CASE("push normal", 32, kPushModelTransform2, e.pushModelTransform2(a.v)),
            PV_CASE("pop transform", 8, kPopModelTransform, e.popModelTransform()),
            PV_CASE("material", 16, kSubentMaterial, e.subentMaterial(0x1A2B)),
            PV_CASE("mapper", 160, kSubentMapper, e.subentMapper(MapperFields())),
            PV_CASE("text of 3 bytes", 104 + 4, kText, e.text(*a.plain, false)),
            PV_CASE("unicode text of 4 units", 104 + 12, kUnicodeText, e.text(*a.plain, true)),
    };
#undef PV_CASE
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh encoder puts the record at offset 0, which is why its size is found at 0 and its
        // opcode at 4. No buffer header is written, as beginBuffer is not called.
        PvGrDataEncoder encoder;
        c.write(encoder, &args);
        // Fatal so that the two reads below stay within the bytes written; a mismatch ends the
        // test and later rows are not run.
        ASSERT_EQ(encoder.size(), c.size);
        EXPECT_EQ(int32At(encoder.bytes(), 0), static_cast<std::int32_t>(c.size));
        EXPECT_EQ(int32At(encoder.bytes(), 4), c.opcode);
        EXPECT_EQ(encoder.recordCount(), 1);
    }
}

TEST(PvGrDataFormat, PlineRecordIsNotPaddedAndTheNextFollowsDirectly)
{
    // An odd length that is no multiple of 4, filled with 1 to 17, so that a lost, shifted or
    // surplus byte changes the result.
    std::vector<unsigned char> data(17);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>(i + 1);
    PvGrDataEncoder encoder;
    ASSERT_TRUE(encoder.pline(data.data(), data.size()));
    EXPECT_EQ(encoder.size(), 32u);
    encoder.subentColor(5);
    ASSERT_EQ(encoder.size(), 44u);
    // The colour record begins at offset 32, right where the pline record ends: its size 12 stands
    // at 32 and its opcode at 36.
    EXPECT_EQ(int32At(encoder.bytes(), 32), 12);
    EXPECT_EQ(int32At(encoder.bytes(), 36), kSubentColor);

    PvGrDataReader reader(encoder.data(), encoder.size());
    PvGrDataReader::RecordHead head = openRecord(reader);
    EXPECT_EQ(head.opcode, kPline);
    std::vector<unsigned char> read;
    ASSERT_TRUE(reader.readPline(read));
    // The reader must return exactly the 17 bytes handed in, and closing the record must still
    // find its payload used up at offset 32.
    EXPECT_EQ(read, data);
    EXPECT_TRUE(reader.endRecord(head));
    EXPECT_EQ(reader.position(), 32u);
    head = openRecord(reader);
    EXPECT_EQ(head.opcode, kSubentColor);
    std::int32_t color = 0;
    ASSERT_TRUE(reader.readInt32(color));
    EXPECT_EQ(color, 5);
    EXPECT_TRUE(reader.endRecord(head));
}

TEST(PvGrDataFormat, FieldSizesOfTextsAndShortArrays)
{
    struct Case
    {
        const char *name;
        std::uint64_t computed;
        std::uint64_t expected;
    };

    // Fields are rounded up to a multiple of 4. A text counts its terminator first: 3 characters
    // need 4 bytes, 4 need 5 and so 8; 2 wide units need 6 and so 8. An empty text still takes 4
    // bytes, whereas an array has no terminator and takes none when empty.
    const Case cases[] = {
            {"empty text8", text8FieldSize(0), 4},  {"text8 of 3", text8FieldSize(3), 4},
            {"text8 of 4", text8FieldSize(4), 8},   {"empty text16", text16FieldSize(0), 4},
            {"text16 of 1", text16FieldSize(1), 4}, {"text16 of 2", text16FieldSize(2), 8},
            {"int16 of 0", int16ArraySize(0), 0},   {"int16 of 3", int16ArraySize(3), 8},
            {"int16 of 4", int16ArraySize(4), 8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.computed, c.expected);
    }

    // The encoder writes what the sizes say, and a text ends at its first zero.
    PvGrDataEncoder encoder;
    encoder.writeText8("abcd", 4);
    EXPECT_EQ(encoder.size(), 8u);
    // The length 5 spans the embedded zero, yet only "ab" and a terminator are stored. Three bytes
    // become 4, moving the size from 8 to 12.
    encoder.writeText8("ab\0cd", 5);
    EXPECT_EQ(encoder.size(), 12u);
    encoder.writeText16(L"A", 1);
    EXPECT_EQ(encoder.size(), 16u);
    const short shorts[3] = {1, -2, 3};
    // Three shorts fill 6 bytes and are padded to 8. The array stores no count of its own, so the
    // reader below has to be told to expect 3.
    encoder.writeInt16Array(shorts, 3);
    EXPECT_EQ(encoder.size(), 24u);

    PvGrDataReader reader(encoder.data(), encoder.size());
    std::string text;
    std::wstring wide;
    std::vector<short> values;
    // The reads must follow the order of the writes, since these bare fields carry neither type
    // nor record head. A wrong rounding in one of them would misplace the next.
    ASSERT_TRUE(reader.readText8(text));
    EXPECT_EQ(text, "abcd");
    ASSERT_TRUE(reader.readText8(text));
    EXPECT_EQ(text, "ab");
    ASSERT_TRUE(reader.readText16(wide));
    EXPECT_EQ(wide, L"A");
    ASSERT_TRUE(reader.readInt16Array(3, values));
    EXPECT_EQ(values, (std::vector<short>{1, -2, 3}));
    EXPECT_TRUE(reader.atEnd());
}

TEST(PvGrDataFormat, CharactersBeyondTheBasicPlaneSurviveAsSurrogatePairs)
{
    // U+10000 has zero low bits: written as its low 16 bits it would end the text early and
    // shift every field behind it.
    PlainText plain;
    // Needs a wchar_t wide enough for values above 0xFFFF. In UTF-16 the text takes 6 units: one
    // each for "a" and "z", two for each of the others. With the terminator that is 14 bytes,
    // rounded up to 16.
    plain.text16 = std::wstring(L"a") + wchar_t(0x10000) + wchar_t(0x1F600) + L"z";
    PvGrDataEncoder encoder;
    encoder.text(plain, true);
    EXPECT_EQ(encoder.size(), 104 + text16FieldSize(6));

    PvGrDataReader reader(encoder.data(), encoder.size());
    const PvGrDataReader::RecordHead head = openRecord(reader);
    PlainText read;
    ASSERT_TRUE(reader.readText(true, read));
    EXPECT_TRUE(reader.endRecord(head));
    EXPECT_EQ(read.text16, plain.text16);
}

TEST(PvGrDataFormat, ElementCountsOfMeshesAndShells)
{
    // A grid of 3 by 4 points has 3 * 3 edges along the rows and 4 * 2 across them, 17 in all, and
    // 2 * 3 = 6 faces.
    const ElementCounts mesh = meshCounts(3, 4);
    EXPECT_EQ(mesh.edges, 17u);
    EXPECT_EQ(mesh.faces, 6u);
    EXPECT_EQ(mesh.vertices, 12u);
    // With no rows, "rows minus one" would wrap around in unsigned arithmetic, so an empty grid
    // must give zero for all three counts.
    const ElementCounts empty = meshCounts(0, 4);
    EXPECT_EQ(empty.edges + empty.faces + empty.vertices, 0u);

    // Each loop starts with its vertex count, and a negative count marks a hole in the face before
    // it. Here a four-sided face has a triangular hole, giving 4 + 3 = 7 edges but one face.
    const std::int32_t faceList[] = {4, 0, 1, 2, 3, -3, 4, 5, 6};
    ElementCounts shell;
    ASSERT_TRUE(shellCounts(7, faceList, 9, shell));
    EXPECT_EQ(shell.edges, 7u);
    EXPECT_EQ(shell.faces, 1u);
    EXPECT_EQ(shell.vertices, 7u);
    EXPECT_FALSE(shellCounts(6, faceList, 9, shell)) << "index 6 of six vertices";
    EXPECT_FALSE(shellCounts(7, faceList, 8, shell)) << "hole loop cut short";
    // The smallest 32-bit number has no positive counterpart in 32 bits, so a hole of that length
    // must be refused rather than negated into another count.
    const std::int32_t hugeLoop[] = {std::numeric_limits<std::int32_t>::min(), 0};
    EXPECT_FALSE(shellCounts(7, hugeLoop, 2, shell));
}

TEST(PvGrDataFormat, ShellAndMeshRoundTripWithAttributeBlocks)
{
    const KtGePoint3d points[7] = {{0, 0, 0},   {1, 0, 0},   {1, 1, 0},  {0, 1, 0},
                                   {.2, .2, 0}, {.4, .2, 0}, {.3, .4, 0}};
    const std::int32_t faceList[] = {4, 0, 1, 2, 3, -3, 4, 5, 6};
    // The flags say which arrays a block carries, and the lengths of those arrays must match the
    // element counts of the shell: 7 edges and 1 face. Orientation is a single value for all
    // vertices.
    AttributeBlocks blocks;
    blocks.edges.flags = kVisibility | kMarkers | kLayers;
    blocks.edges.visibility = {1, 0, 1, 1, 1, 0, 1};
    // The last marker does not fit into 32 bits and the first is negative, which covers both the
    // cut on writing and the sign on reading.
    blocks.edges.markers = {-2, 1, 2, 3, 4, 5, 0x100000007LL};
    blocks.edges.layers = {0, 1, 2, 3, 4, 5, 65535};
    blocks.faces.flags = kColors | kNormals;
    blocks.faces.colors = {3};
    blocks.faces.normals = {KtGeVector3d(0, 0, 1)};
    blocks.vertices.flags = kOrientation;
    blocks.vertices.orientation = 1;

    PvGrDataEncoder encoder;
    ASSERT_TRUE(encoder.shell(7, points, 9, faceList, blocks));
    const std::uint64_t expected = 16 + 24 * 7 + 4 * 9
                                   + blockSize(kEdgeBlock, blocks.edges.flags, 7)
                                   + blockSize(kFaceBlock, blocks.faces.flags, 1)
                                   + blockSize(kVertexBlock, blocks.vertices.flags, 7);
    // Spells the block sizes out, so that blockSize is checked as well and not merely used. After
    // 16 bytes of head and counts come points and face list. The edge block is 4 for flags, 28 for
    // visibility, 28 for markers and 14 padded to 16 for layers.
    EXPECT_EQ(expected, 16 + 168 + 36 + (4 + 28 + 28 + 16) + (4 + 4 + 24) + (4 + 4));
    ASSERT_EQ(encoder.size(), expected);

    PvGrDataReader reader(encoder.data(), encoder.size());
    PvGrDataReader::RecordHead head = openRecord(reader);
    std::vector<KtGePoint3d> readPoints;
    std::vector<std::int32_t> readList;
    AttributeBlocks read;
    ASSERT_TRUE(reader.readShell(readPoints, readList, read));
    EXPECT_TRUE(reader.endRecord(head));
    EXPECT_EQ(readPoints.size(), 7u);
    EXPECT_EQ(readList, std::vector<std::int32_t>(faceList, faceList + 9));
    EXPECT_EQ(read.edges.visibility, blocks.edges.visibility);
    // Markers are kept to 32 bits and sign-extended back.
    EXPECT_EQ(read.edges.markers, (std::vector<std::int64_t>{-2, 1, 2, 3, 4, 5, 7}));
    EXPECT_EQ(read.edges.layers, blocks.edges.layers);
    EXPECT_EQ(read.faces.colors, blocks.faces.colors);
    EXPECT_EQ(read.faces.normals.size(), 1u);
    EXPECT_EQ(read.vertices.orientation, 1);

    // An array of the wrong length is refused without writing anything.
    blocks.faces.colors = {3, 4};
    const std::size_t before = encoder.size();
    EXPECT_FALSE(encoder.shell(7, points, 9, faceList, blocks));
    EXPECT_EQ(encoder.size(), before);
    EXPECT_EQ(encoder.recordCount(), 1);

    // A mesh record that ends behind its points has no attribute blocks at all.
    PvGrDataEncoder mesh;
    // Built by hand to leave out the attribute blocks. The returned start must be passed to
    // endRecord once the payload is complete.
    const std::size_t start = mesh.beginRecord(kMesh);
    mesh.writeInt32(2);
    mesh.writeInt32(2);
    // Two rows of two columns call for exactly 4 points; with these the payload ends and no block
    // flags follow.
    for (int i = 0; i < 4; ++i)
        mesh.writePoint(points[i]);
    ASSERT_TRUE(mesh.endRecord(start));
    PvGrDataReader meshReader(mesh.data(), mesh.size());
    head = openRecord(meshReader);
    std::uint32_t rows = 0;
    std::uint32_t columns = 0;
    // The points and blocks still hold the shell's data here, so the zero flags expected below
    // also require readMesh to reset what it is given.
    ASSERT_TRUE(meshReader.readMesh(rows, columns, readPoints, read));
    EXPECT_TRUE(meshReader.endRecord(head));
    EXPECT_EQ(rows * columns, 4u);
    EXPECT_EQ(read.edges.flags | read.faces.flags | read.vertices.flags, 0u);
}

TEST(PvGrDataFormat, TrueColourAndLinetypeIndexesAsThePlayerTakesThem)
{
    // The word is compared only when the action sets a true colour, and the index only when it
    // sets a colour index; in other rows the value is a mere filler.
    struct Case
    {
        const char *name;
        std::vector<unsigned char> bytes;
        TrueColorAction action;
        std::uint32_t word;
        std::uint16_t index;
    };

    // The bytes form a word with the low byte first, so 0x10, 0x20, 0x30, 0xC2 becomes 0xC2302010.
    // The top byte selects the method. For 0xC3 the low part is the index 5, while for 0xC0 the
    // lower bytes 1, 2, 3 are dropped.
    const Case cases[] = {
            {"true colour", bytesOf({0x10, 0x20, 0x30, 0xC2}), kSetTrueColor, 0xC2302010u, 0},
            {"colour index", bytesOf({0x05, 0x00, 0x00, 0xC3}), kSetColorIndex, 0, 5},
            {"by layer keeps only its method", bytesOf({1, 2, 3, 0xC0}), kSetTrueColor, 0xC0000000u,
             0},
            {"foreground", bytesOf({0, 0, 0, 0xC5}), kSetTrueColor, 0xC5000000u, 0},
            {"pen is ignored", bytesOf({1, 0, 0, 0xC4}), kIgnoreColor, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<unsigned char> record = rawRecord(12, kSubentTruecolor, c.bytes);
        PvGrDataReader reader(record.data(), record.size());
        const PvGrDataReader::RecordHead head = openRecord(reader);
        std::uint32_t word = 0;
        ASSERT_TRUE(reader.readUInt32(word));
        EXPECT_TRUE(reader.endRecord(head));
        KtCmEntityColor color;
        std::uint16_t index = 0;
        ASSERT_EQ(trueColorFromWord(word, color, index), c.action);
        if (c.action == kSetTrueColor) {
            EXPECT_EQ(color.color(), c.word);
        }
        if (c.action == kSetColorIndex) {
            EXPECT_EQ(index, c.index);
        }
    }

    EXPECT_TRUE(hasHandler(kUnicodeText2));
    EXPECT_FALSE(hasHandler(39));
    // An opcode read from a buffer is a signed number, so a negative one must be answered too.
    EXPECT_FALSE(hasHandler(-1));
    EXPECT_TRUE(isNoOp(kUnknown37));
    EXPECT_FALSE(isNoOp(kPopClip));
    // The high bit is taken off an ordinary index, so 0x8005 gives 5, but the two special indexes
    // must come back unchanged.
    EXPECT_EQ(linetypeTablePosition(0x8005), 5);
    EXPECT_EQ(linetypeTablePosition(kLinetypeByLayerIndex), kLinetypeByLayerIndex);
    EXPECT_EQ(linetypeTablePosition(kLinetypeByBlockIndex), kLinetypeByBlockIndex);
}

TEST(PvGrDataFormat, HandlesAreLeastSignificantFirstAndOddDoublesReadAsZero)
{
    PvGrDataEncoder encoder;
    encoder.subentMaterial(0x1A2B);
    const std::vector<unsigned char> expected = bytesOf({0x2B, 0x1A, 0, 0, 0, 0, 0, 0});
    // The handle starts at offset 8, behind the record head.
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), encoder.bytes().begin() + 8));

    KtGeMatrix3d matrix;
    // Infinity and NaN are placed beside an ordinary 5.0, to show that odd values turn into zero
    // one by one while their neighbours are kept.
    matrix(0, 3) = std::numeric_limits<double>::infinity();
    matrix(1, 1) = std::numeric_limits<double>::quiet_NaN();
    matrix(2, 3) = 5.0;
    encoder.pushModelTransform(matrix);
    encoder.circle(KtGePoint3d(std::numeric_limits<double>::denorm_min(), 1, 2), -0.0,
                   KtGeVector3d(0, 0, -std::numeric_limits<double>::infinity()));
    // A copy is read, so that comparing it with the encoder at the end shows whether reading
    // altered the bytes.
    const std::vector<unsigned char> stored = encoder.bytes();

    PvGrDataReader reader(stored.data(), stored.size());
    PvGrDataReader::RecordHead head = openRecord(reader);
    std::uint64_t handle = 0;
    ASSERT_TRUE(reader.readHandle(handle));
    EXPECT_EQ(handle, 0x1A2Bu);
    EXPECT_TRUE(reader.endRecord(head));
    head = openRecord(reader);
    KtGeMatrix3d read;
    ASSERT_TRUE(reader.readMatrix(read));
    EXPECT_TRUE(reader.endRecord(head));
    EXPECT_EQ(read(0, 3), 0.0);
    EXPECT_EQ(read(1, 1), 0.0);
    EXPECT_EQ(read(2, 3), 5.0);
    EXPECT_EQ(read(0, 0), 1.0);
    head = openRecord(reader);
    KtGePoint3d center;
    double radius = 1;
    KtGeVector3d normal;
    ASSERT_TRUE(reader.readCircle(center, radius, normal));
    EXPECT_EQ(center, KtGePoint3d(0, 1, 2));
    EXPECT_EQ(normal, KtGeVector3d(0, 0, 0));
    // The stored bytes are left as they were.
    EXPECT_EQ(stored, encoder.bytes());
}

TEST(PvGrDataFormat, ReaderChecksEverySizeAgainstTheRecord)
{
    // The first status is what opening the record must report, the second what reading its payload
    // must report. Where the head is already bad, the second is not looked at.
    struct Case
    {
        const char *name;
        std::vector<unsigned char> bytes;
        PvGrDataReader::RecordStatus head;
        PvGrDataReader::Status payload;
    };

    const std::vector<unsigned char> oneDouble = bytesOf({0, 0, 0, 0, 0, 0, 0xF0, 0x3F});
    // The record states 12 bytes but 8 bytes of payload follow its head, so its number crosses the
    // record's end at 12. The record appended below keeps those bytes inside the buffer, which
    // makes this kPastRecord and not kPastBuffer.
    std::vector<unsigned char> overrun = rawRecord(12, kSubentLtscale, oneDouble);
    const std::vector<unsigned char> next = rawRecord(8, kPopClip, {});
    overrun.insert(overrun.end(), next.begin(), next.end());
    const Case cases[] = {
            {"head cut short", bytesOf({8, 0, 0, 0, 2}), PvGrDataReader::kRecordTruncated,
             PvGrDataReader::kOk},
            {"size below the head", rawRecord(4, kPopClip, {}), PvGrDataReader::kRecordTooShort,
             PvGrDataReader::kOk},
            {"negative size", rawRecord(-8, kPopClip, {}), PvGrDataReader::kRecordTooShort,
             PvGrDataReader::kOk},
            {"end beyond the buffer", rawRecord(64, kCircle, {}),
             PvGrDataReader::kRecordBeyondBuffer, PvGrDataReader::kOk},
            {"huge point count", rawRecord(12, kPolyline, bytesOf({0xFF, 0xFF, 0xFF, 0x7F})),
             PvGrDataReader::kRecordOk, PvGrDataReader::kPastBuffer},
            {"negative point count", rawRecord(12, kPolyline, bytesOf({0xFF, 0xFF, 0xFF, 0xFF})),
             PvGrDataReader::kRecordOk, PvGrDataReader::kBadData},
            {"payload runs into the next record", overrun, PvGrDataReader::kRecordOk,
             PvGrDataReader::kPastRecord},
            {"text without its terminator",
             rawRecord(12, kSubentLayerName, bytesOf({'a', 'b', 'c', 'd'})),
             PvGrDataReader::kRecordOk, PvGrDataReader::kBadData},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvGrDataReader reader(c.bytes.data(), c.bytes.size());
        PvGrDataReader::RecordHead head;
        ASSERT_EQ(reader.beginRecord(head), c.head);
        if (c.head != PvGrDataReader::kRecordOk) {
            // A refused head opens no record, so the limit for reading remains the end of the
            // whole buffer.
            EXPECT_EQ(reader.limit(), reader.length());
            continue;
        }
        bool read = false;
        if (head.opcode == kPolyline) {
            std::vector<KtGePoint3d> points;
            KtGeVector3d normal;
            read = reader.readPolyline(false, points, normal);
            EXPECT_TRUE(points.empty());
        } else if (head.opcode == kSubentLtscale) {
            double scale = 0;
            read = reader.readDouble(scale) && reader.readDouble(scale);
        } else {
            std::string name;
            read = reader.readText8(name);
        }
        EXPECT_FALSE(read);
        EXPECT_EQ(reader.status(), c.payload);
        // The failure sticks until the record is left, then the next record reads normally.
        std::int32_t more = 0;
        EXPECT_FALSE(reader.readInt32(more));
        // Closing reports the failure by returning false, yet it also clears the status and moves
        // to the stated end of the record. Reading can therefore go on after a damaged payload.
        EXPECT_FALSE(reader.endRecord(head));
        EXPECT_TRUE(reader.ok());
        EXPECT_EQ(reader.position(), static_cast<std::uint64_t>(head.end()));
    }

    // A record without a handler is skipped by its size alone: exactly when it is empty, flagged
    // as read in part when it carries a payload.
    for (std::int32_t size : {8, 12}) {
        SCOPED_TRACE(size);
        std::vector<unsigned char> skipped =
                rawRecord(size, 39, std::vector<unsigned char>(size - 8));
        const std::vector<unsigned char> next = rawRecord(8, kPopClip, {});
        skipped.insert(skipped.end(), next.begin(), next.end());
        PvGrDataReader reader(skipped.data(), skipped.size());
        const PvGrDataReader::RecordHead head = openRecord(reader);
        EXPECT_FALSE(hasHandler(head.opcode));
        EXPECT_EQ(reader.endRecord(head), size == 8);
        EXPECT_EQ(openRecord(reader).opcode, kPopClip);
    }

    // A record that holds more than its payload is left at its end, flagged as read in part.
    const std::vector<unsigned char> longer =
            rawRecord(16, kSubentColor, bytesOf({3, 0, 0, 0, 9, 9, 9, 9}));
    PvGrDataReader reader(longer.data(), longer.size());
    const PvGrDataReader::RecordHead head = openRecord(reader);
    std::int32_t color = 0;
    ASSERT_TRUE(reader.readInt32(color));
    EXPECT_FALSE(reader.endRecord(head));
    EXPECT_EQ(reader.position(), 16u);
}

TEST(PvGrDataFormat, StyledTextClipAndMapperRoundTrip)
{
    StyledText text;
    text.position = KtGePoint3d(1, 2, 3);
    text.normal = KtGeVector3d(0, 0, 1);
    text.direction = KtGeVector3d(1, 0, 0);
    // The value -1 has to come back as it is; the size of the stored text follows from the string
    // itself.
    text.length = -1;
    text.raw = 1;
    text.style.textSize = 2.5;
    text.style.xScale = 0.8;
    text.style.underlined = 1;
    text.text8 = "Hello";
    text.fontFile8 = "txt";
    text.trueType = {1, 0, 134, 34};
    text.text16 = L"Hi";
    text.typeface16 = L"Arial";
    text.bigFontFile16 = L"big";

    for (bool wide : {false, true}) {
        SCOPED_TRACE(wide ? "opcode 38" : "opcode 11");
        PvGrDataEncoder encoder;
        encoder.text2(text, wide);
        // Head 8, three vectors of 24, then 60 bytes of fixed fields make 140. The narrow form
        // adds 8 + 4 + 4 for its strings, 156 in all. The wide form adds 16 for the four TrueType
        // numbers and 8 + 12 + 4 + 8 for its strings, 188 in all. The unset font file still takes
        // up 4 bytes.
        const std::uint64_t expected =
                8 + 72 + 8 + 32 + 20
                + (wide ? 16 + text16FieldSize(2) + text16FieldSize(5) + text16FieldSize(0)
                                   + text16FieldSize(3)
                        : text8FieldSize(5) + text8FieldSize(3) + text8FieldSize(0));
        EXPECT_EQ(encoder.size(), expected);
        PvGrDataReader reader(encoder.data(), encoder.size());
        const PvGrDataReader::RecordHead head = openRecord(reader);
        EXPECT_EQ(head.opcode, wide ? kUnicodeText2 : kText2);
        StyledText read;
        ASSERT_TRUE(reader.readText2(wide, read));
        EXPECT_TRUE(reader.endRecord(head));
        EXPECT_EQ(read.raw, 1);
        EXPECT_EQ(read.length, -1);
        EXPECT_EQ(read.style.textSize, 2.5);
        // 0.8 has no exact binary form, so equality holds only if the full double is kept.
        EXPECT_EQ(read.style.xScale, 0.8);
        EXPECT_EQ(read.style.underlined, 1);
        if (wide) {
            EXPECT_EQ(read.text16, L"Hi");
            EXPECT_EQ(read.typeface16, L"Arial");
            EXPECT_EQ(read.fontFile16, L"");
            EXPECT_EQ(read.bigFontFile16, L"big");
            EXPECT_EQ(read.trueType.charset, 134);
            EXPECT_EQ(read.trueType.pitchAndFamily, 34);
        } else {
            EXPECT_EQ(read.text8, "Hello");
            EXPECT_EQ(read.fontFile8, "txt");
            EXPECT_EQ(read.bigFontFile8, "");
        }
    }

    KtGiClipBoundary clip;
    clip.m_normal = KtGeVector3d(0, 0, 1);
    clip.m_point = KtGePoint3d(1, 1, 0);
    clip.m_points.append(KtGePoint2d(0, 0));
    clip.m_points.append(KtGePoint2d(2, 3));
    clip.m_points.append(KtGePoint2d(4, 0));
    // An entry off the diagonal shows whether rows and columns are swapped between writing and
    // reading.
    clip.m_toClipSpace(0, 3) = 9.0;
    clip.m_clipBack = true;
    clip.m_frontClipZ = 1.5;
    clip.m_drawBoundary = true;
    MapperFields mapper;
    mapper.projection = KtGiMapper::kCylinder;
    mapper.tiling = KtGiMapper::kClamp;
    mapper.autoTransform = KtGiMapper::kModel;
    mapper.transform(1, 3) = 4.0;

    PvGrDataEncoder encoder;
    ASSERT_TRUE(encoder.pushClip(clip));
    EXPECT_EQ(encoder.size(), 344u + 16 * 3);
    // The mapper follows the clip in the same buffer, so it can be opened only if the clip record
    // was closed at the right offset.
    encoder.subentMapper(mapper);
    PvGrDataReader reader(encoder.data(), encoder.size());
    PvGrDataReader::RecordHead head = openRecord(reader);
    KtGiClipBoundary readClip;
    ASSERT_TRUE(reader.readClip(readClip));
    EXPECT_TRUE(reader.endRecord(head));
    // Fatal because the next line indexes the second point.
    ASSERT_EQ(readClip.m_points.length(), 3);
    EXPECT_EQ(readClip.m_points[1], KtGePoint2d(2, 3));
    EXPECT_EQ(readClip.m_toClipSpace(0, 3), 9.0);
    EXPECT_FALSE(readClip.m_clipFront);
    EXPECT_TRUE(readClip.m_clipBack);
    // The front distance survives although front clipping is off: the number is stored whatever
    // the flag says.
    EXPECT_EQ(readClip.m_frontClipZ, 1.5);
    EXPECT_TRUE(readClip.m_drawBoundary);
    head = openRecord(reader);
    MapperFields readMapper;
    ASSERT_TRUE(reader.readMapper(readMapper));
    EXPECT_TRUE(reader.endRecord(head));
    EXPECT_EQ(readMapper.projection, KtGiMapper::kCylinder);
    EXPECT_EQ(readMapper.tiling, KtGiMapper::kClamp);
    EXPECT_EQ(readMapper.autoTransform, KtGiMapper::kModel);
    EXPECT_EQ(readMapper.transform(1, 3), 4.0);
}
