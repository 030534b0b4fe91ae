// SHX fonts: signatures, index building, the shape interpreter, the shape cache and drawing.

#include "KtShxFont.h"

#include "KtGeExtents3d.h"
#include "KtGeMatrix3d.h"
#include "PvFileSystem.h"
#include "PvFlatMemBufWrapper.h"
#include "PvGiRecordingGeometry.h"
#include "PvShxFontFuzzDriver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using PvShxFontTestBytes = PvShxFontFuzz::Bytes;
using PvShxFontFuzz::Shape;

// Absolute tolerance for coordinates and lengths that go through scaling or trigonometry; values
// taken straight from the file are compared with EXPECT_DOUBLE_EQ or EXPECT_EQ instead.
constexpr double kShxTestTol = 1e-9;
constexpr double kShxTestPi = 3.14159265358979323846;

// Lets a unique_ptr give a font back through KtFont::release instead of delete. The pointer skips
// the deleter when it is null, so a failed load needs no special handling.
struct KtShxFontDelete
{
    void operator()(KtShxFont *font) const { KtFont::release(font); }
};

using KtShxFontPtr = std::unique_ptr<KtShxFont, KtShxFontDelete>;

/// The font the bytes hold, read through a memory stream.
KtShxFontPtr shxTestLoad(const PvShxFontTestBytes &bytes)
{
    // Takes ownership of the raw pointer from the loader. The result can be null, so tests check
    // it before use.
    return KtShxFontPtr(PvShxFontFuzz::load(bytes));
}

/// A text font with shape 0 giving above 10, below 2, and the given shapes.
PvShxFontTestBytes shxTestFont(std::vector<Shape> shapes, int above = 10)
{
    // The information shape goes in front of the others, with above, below and a zero mode byte as
    // its data. The above value is stored in one byte, so callers must keep it within 0 to 255.
    shapes.insert(shapes.begin(), Shape{0, "info", {std::uint8_t(above), 2, 0}});
    return PvShxFontFuzz::fontFile("SHXFMT-086 fonts 1.0\r\n\x1A", shapes);
}

/// A geometry that also records arcs and circles.
class KtShxFontTestGeometry : public PvGiRecordingGeometry
{
public:
    // Keeps the centre, radius, start direction and sweep; the normal and the arc type passed to
    // the callback are dropped.
    struct Arc
    {
        KtGePoint3d center;
        double radius;
        KtGeVector3d start;
        double sweep;
    };

    // Mutable because the drawing callbacks that fill these lists are const.
    mutable std::vector<Arc> arcs;
    mutable std::vector<std::pair<KtGePoint3d, double>> circles;

    bool circularArc(const KtGePoint3d &center, double radius, const KtGeVector3d &,
                     const KtGeVector3d &start, double sweep, KtGiArcType) const override
    {
        arcs.push_back(Arc{center, radius, start, sweep});
        return false;
    }

    bool circle(const KtGePoint3d &center, double radius, const KtGeVector3d &) const override
    {
        circles.emplace_back(center, radius);
        return false;
    }
};

// Compares x and y only, so a wrong z would not be noticed here. Both checks are non-fatal, so one
// run reports both coordinates.
void shxTestExpectPoint(const KtGePoint3d &p, double x, double y)
{
    EXPECT_NEAR(p.x, x, kShxTestTol);
    EXPECT_NEAR(p.y, y, kShxTestTol);
}

} // namespace

TEST(KtShxFont, readFontFlagsClassifiesTheSignature)
{
    struct Case
    {
        const char *name;
        std::string signature;
        std::uint32_t flags;
    };

    // Puts the "1.0" at byte 45, past the 40 bytes that are examined. The same text alone yields
    // 0x004 in a later row, so a result of 0 here proves the cut.
    const std::string longText(45, 'x');
    // Several rows hold more than one keyword and so fix the precedence. "bigfont 1.0 shapes"
    // contains both parts that would otherwise give 0x104, yet must give 0x001, and "unifont 1.0"
    // must not be taken for a 1.0 text font.
    const Case cases[] = {
            {"shape file 1.0", "SHXFMT-086 shapes 1.0\r\n\x1A", 0x104},
            {"unifont", "SHXFMT-086 unifont 1.0\r\n\x1A", 0x002},
            {"bigfont wins over the rest", "SHXFMT-086 bigfont 1.0 shapes\x1A", 0x001},
            {"shapes 1.1", "SHXFMT-086 shapes 1.1\r\n\x1A", 0x108},
            {"shapes 175", "SHXFMT-086 shapes 175\x1A", 0x108},
            {"font 1.0", "SHXFMT-086 fonts 1.0\r\n\x1A", 0x004},
            {"font 1.1", "SHXFMT-086 1.1\r\n\x1A", 0x008},
            {"no kind", "Some other file\x1A", 0},
            {"kind past byte 40 is cut off", longText + "1.0\x1A", 0},
            {"shorter than a signature", "1.0", 0x004},
            {"empty", "", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvShxFontTestBytes bytes(c.signature.begin(), c.signature.end());
        // One byte follows each signature, so stopping at the 0x1A can be told apart from running
        // to the end of the data. It also keeps the buffer non-empty for the empty signature,
        // where size() - 1 in the seek below would otherwise wrap around.
        bytes.push_back(0x55);
        PvFlatMemBufWrapper stream;
        stream.open(bytes.data(), static_cast<std::uint32_t>(bytes.size()), 0);
        stream.seek(bytes.size() - 1, PvIO::eSeekBegin); // readFontFlags starts from 0
        EXPECT_EQ(KtShxFont::readFontFlags(&stream), c.flags);
        // The stream stops right after the 0x1A, or after 40 bytes and one dropped.
        const std::size_t end = c.signature.size() > 41 ? 41 : c.signature.size();
        // The position is checked only from 23 bytes up, the length of the "fonts 1.0" signature.
        // That signature must leave the stream at 23, while the 49-byte long-text row must leave
        // it at 41.
        if (c.signature.size() >= 23) {
            EXPECT_EQ(stream.tell(), end);
        }
    }
}

TEST(KtShxFont, buildsTheIndexAndTheFontInformation)
{
    const KtShxFontPtr font =
            shxTestLoad(shxTestFont({{'A', "Upper_A", {0x14, 0}}, {'b', "lower", {0x10, 0}}}));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->flags(), 0x004u);
    EXPECT_DOUBLE_EQ(font->getAbove(), 10.0);
    EXPECT_DOUBLE_EQ(font->getBelow(), 2.0);
    EXPECT_TRUE(font->hasCharacter(L'A'));
    // 0x10041 keeps its low 16 bits, 0x41, which is 'A'. Where wchar_t has 16 bits the cast
    // already does this; where it is wider the font has to.
    EXPECT_TRUE(font->hasCharacter(static_cast<wchar_t>(0x10000 + 'A'))); // reduced to 16 bits
    EXPECT_FALSE(font->hasCharacter(L'C'));
    EXPECT_STREQ(font->shapeNameByIndex('b'), "lower");
    // The two lookups report a miss differently: a code without a shape gives a null name, while
    // an unknown name gives index 0.
    EXPECT_EQ(font->shapeNameByIndex('C'), nullptr);
    // Names are matched without regard to case but as a whole: "upper_a" finds "Upper_A", whereas
    // its prefix "upper" finds nothing.
    EXPECT_EQ(font->shapeIndexByName(L"upper_a"), 'A');
    EXPECT_EQ(font->shapeIndexByName(L"upper"), 0);
}

TEST(KtShxFont, dosSymbolBitNeedsBothCodesInATextFont)
{
    const std::vector<Shape> shapes = {{127, "del", {0}}, {248, "deg", {0}}};
    const KtShxFontPtr font =
            shxTestLoad(PvShxFontFuzz::fontFile("SHXFMT-086 fonts 1.0\r\n\x1A", shapes));
    const KtShxFontPtr shapeFile =
            shxTestLoad(PvShxFontFuzz::fontFile("SHXFMT-086 shapes 1.0\r\n\x1A", shapes));
    ASSERT_TRUE(font && shapeFile);
    // 0x014 is the 0x004 of a "fonts 1.0" signature plus the bit 0x010, which the shapes 127 and
    // 248 add together.
    EXPECT_EQ(font->flags(), 0x014u);
    // The same two shapes under a "shapes 1.0" signature leave the flags at the plain 0x104, so
    // the extra bit depends on the kind of file as well as on the codes.
    EXPECT_EQ(shapeFile->flags(), 0x104u);
    // No information shape: above 1, below 0.
    EXPECT_DOUBLE_EQ(font->getAbove(), 1.0);
    EXPECT_DOUBLE_EQ(font->getBelow(), 0.0);
}

TEST(KtShxFont, unifontTakesInformationOnlyFromAFirstCodeZero)
{
    // The information bytes give above 6, and a mode byte of 2, which turns on vertical support.
    const KtShxFontPtr withInfo =
            shxTestLoad(PvShxFontFuzz::unifontFile({{0, "info", {6, 3, 2}},
                                                    {0x4E00, "han", {0x14, 7, 0x4E, 0x01, 0}},
                                                    {0x4E01, "one", {0x10, 0}}}));
    // The same information shape placed second must be ignored, so this font falls back to above 1
    // and below 0.
    const KtShxFontPtr without = shxTestLoad(
            PvShxFontFuzz::unifontFile({{0x4E00, "han", {0x14, 0}}, {0, "info", {6, 3, 2}}}));
    ASSERT_TRUE(withInfo && without);
    EXPECT_EQ(withInfo->flags(), 0x002u);
    EXPECT_DOUBLE_EQ(withInfo->getAbove(), 6.0);
    EXPECT_TRUE(withInfo->supportsVerticalMode());
    // A unifont subshape code takes two bytes, high byte first.
    PvTextProperties properties;
    // The program moves up to (0, 1), then reads 0x4E and 0x01 as the single code 0x4E01, whose
    // 0x10 moves one to the right. The pen ends at (1, 1); the trailing zero is reached only if
    // both code bytes were consumed.
    const _TypeShapeInfo *han =
            withInfo->getShapeInfo(static_cast<wchar_t>(0x4E00), properties, false);
    ASSERT_NE(han, nullptr);
    EXPECT_TRUE(han->computed);
    EXPECT_NEAR(han->advance.x, 1, kShxTestTol);
    EXPECT_NEAR(han->advance.y, 1, kShxTestTol);
    EXPECT_DOUBLE_EQ(without->getAbove(), 1.0);
    EXPECT_DOUBLE_EQ(without->getBelow(), 0.0);
}

TEST(KtShxFont, bigFontReadsRangesHeightAndWidth)
{
    // The first of the five information bytes is 0, and the height and the above are still
    // expected to be 8. The expected width is the second byte, 7, not the 9 further along.
    const KtShxFontPtr font = shxTestLoad(PvShxFontFuzz::bigFontFile(
            {{0x81, 0x9F}}, {{0x8140, "c", {0x14, 0}}}, {0, 7, 1, 9, 0}));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->flags(), 0x001u);
    // The loader has to choose the derived class from the signature, as the caller only receives a
    // KtShxFont pointer.
    EXPECT_NE(dynamic_cast<KtShxBigFont *>(font.get()), nullptr);
    EXPECT_EQ(font->bigFontHeight(), 8);
    EXPECT_DOUBLE_EQ(font->getAbove(), 8.0);
    EXPECT_EQ(font->bigFontWidth(), 7);
    EXPECT_TRUE(font->isVertical());
    EXPECT_TRUE(font->hasCharacter(static_cast<wchar_t>(0x8140)));
    // The lead-byte range includes both of its ends; the next loop tries the nearest values
    // outside, 0x80 and 0xA0.
    for (unsigned short lead : {0x81, 0x9F})
        EXPECT_TRUE(font->isValidLeadByte(lead)) << lead;
    for (unsigned short lead : {0x80, 0xA0})
        EXPECT_FALSE(font->isValidLeadByte(lead)) << lead;
}

TEST(KtShxFont, damagedFilesKeepWhatPrecedesTheDamage)
{
    const std::string signature = "SHXFMT-086 fonts 1.0\r\n\x1A";
    const PvShxFontTestBytes good = shxTestFont({{'A', "a", {0x14, 0}}, {'B', "b", {0x10, 0}}});
    // The shape count is a two-byte field four bytes after the signature. Setting both bytes to
    // 0xFF claims 65535 shapes in a file that holds three, and reads the same in either byte
    // order.
    const std::size_t countAt = signature.size() + 4;
    PvShxFontTestBytes hugeCount = good;
    hugeCount[countAt] = 0xFF;
    hugeCount[countAt + 1] = 0xFF;
    // Every cut of a font and of the font with a huge count reads without throwing, and draws.
    for (const PvShxFontTestBytes *file :
         {&good, static_cast<const PvShxFontTestBytes *>(&hugeCount)}) {
        // Runs from an empty file up to and including the complete one, so the damage falls once
        // at each byte boundary: in the signature, the index, the names and the programs.
        for (std::size_t cut = 0; cut <= file->size(); ++cut) {
            SCOPED_TRACE(cut);
            KtShxFontPtr font;
            ASSERT_NO_THROW(
                    font = shxTestLoad(PvShxFontTestBytes(file->begin(), file->begin() + cut)));
            // A null font is an accepted outcome, since a short cut may leave nothing to build
            // from. What must not happen is an exception.
            if (!font)
                continue;
            // 'A' and 'B' may have lost their data, and '?' is in no version of this font, so the
            // path for absent characters runs as well. The drawing result is ignored because it
            // depends on the cut.
            for (wchar_t ch : {L'A', L'B', L'?'}) {
                KtShxFontTestGeometry geometry;
                KtGePoint2d advance;
                PvTextProperties properties;
                (void)font->drawCharacter(ch, advance, &geometry, nullptr, properties, 0);
            }
        }
    }
    // A count bounded by the data: no entry points past the end of the file.
    const KtShxFontPtr font = shxTestLoad(hugeCount);
    ASSERT_NE(font, nullptr);
    // The cast also catches negative offsets: as an unsigned value they become huge and fail the
    // comparison.
    for (const auto &entry : font->shapeIndex())
        EXPECT_LT(static_cast<std::size_t>(entry.second.offset), hugeCount.size());

    // A big font whose index points outside its data drops that entry.
    PvShxFontTestBytes big = PvShxFontFuzz::bigFontFile({{0x81, 0x9F}}, {{0x8140, "c", {0x14, 0}}},
                                                        {10, 0, 0, 0, 0});
    // Overwrites the four offset bytes of the first index entry. With all bytes equal the offset
    // is far outside the file whatever the byte order.
    for (std::size_t i = 0; i < 4; ++i)
        big[PvShxFontFuzz::bigFontFirstOffsetAt(1) + i] = 0xEE;
    const KtShxFontPtr broken = shxTestLoad(big);
    // The bad entry costs only its own character; the font as a whole still loads.
    ASSERT_NE(broken, nullptr);
    EXPECT_FALSE(broken->hasCharacter(static_cast<wchar_t>(0x8140)));
    // The complete file has just been loaded above, so these cuts stop one byte short of it. Each
    // temporary font is released at the end of its statement.
    for (std::size_t cut = 0; cut < big.size(); ++cut)
        EXPECT_NO_THROW(
                KtShxFontPtr(shxTestLoad(PvShxFontTestBytes(big.begin(), big.begin() + cut))));
}

TEST(KtShxFont, readsAFontFileFromDisk)
{
    const std::filesystem::path path =
            std::filesystem::temp_directory_path() / "KtShxFontTest-disk.shx";
    const PvShxFontTestBytes bytes = shxTestFont({{'A', "a", {0x14, 0}}});
    {
        // The inner scope closes the file, so the bytes are written out before it is opened for
        // reading below. Binary mode matters because the signature holds a line end and 0x1A,
        // which text mode may change on some platforms.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char *>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    PvStreamBuf *stream = PvFileSystem::createFileBuf(path.wstring().c_str(), PvIO::eRead,
                                                      PvIO::eShareReadWrite, PvIO::eOpenExisting);
    ASSERT_NE(stream, nullptr);
    const KtShxFontPtr font(KtShxFont::createFont(stream));
    // Removed before the assertion on the font, so a font that fails to load does not leave the
    // file in the temporary folder. The checks below then run without the file.
    std::filesystem::remove(path);
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->hasCharacter(L'A'));
    EXPECT_DOUBLE_EQ(font->getAbove(), 10.0);
}

namespace {

/// The drawing-mode record of the shape program run as character 'A' of a font with above 10.
struct KtShxFontTestRun
{
    // Has to live as long as the record is used, because the record belongs to the font's cache.
    // That is why the two are kept together in one object.
    KtShxFontPtr font;
    // Stays null when the font did not load, so a test that asserts on the record covers a failed
    // load too.
    _TypeShapeInfo *record = nullptr;

    explicit KtShxFontTestRun(const PvShxFontFuzz::Bytes &program, std::uint16_t flags = 0)
        : font(shxTestLoad(shxTestFont({{'A', "a", program}})))
    {
        PvTextProperties properties;
        properties.flags = flags;
        if (font)
            record = font->getShapeInfo(L'A', properties, false);
    }
};

} // namespace

TEST(KtShxFont, vectorBytesMoveByLengthAndDirection)
{
    struct Case
    {
        const char *name;
        std::uint8_t byte;
        double x, y;
    };

    // The high four bits of the byte are the length and the low four the direction, in sixteenths
    // of a turn. The longer component equals the length, so slanted vectors are not normalised:
    // 0x3B has length 3 and direction 11 and moves by (-1.5, -3), and 0x21 moves by (2, 1).
    const Case cases[] = {
            {"0x14 up one", 0x14, 0, 1},         {"0x8C down eight", 0x8C, 0, -8},
            {"0x0F zero length", 0x0F, 0, 0},    {"0x21 half slope", 0x21, 2, 1},
            {"0x3B steep down", 0x3B, -1.5, -3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The 0 after the vector byte ends the shape.
        const KtShxFontTestRun run({c.byte, 0});
        ASSERT_NE(run.record, nullptr);
        EXPECT_TRUE(run.record->computed);
        EXPECT_NEAR(run.record->advance.x, c.x, kShxTestTol);
        EXPECT_NEAR(run.record->advance.y, c.y, kShxTestTol);
        // Each count is the number of points in one polyline. The zero-length vector must also
        // give one polyline of two points, both at the origin, instead of vanishing.
        ASSERT_EQ(run.record->contours.counts, std::vector<int>{2});
        shxTestExpectPoint(run.record->contours.points[0], 0, 0);
        shxTestExpectPoint(run.record->contours.points[1], c.x, c.y);
    }
}

TEST(KtShxFont, commandsDrawLinesAndMovePen)
{
    struct Case
    {
        const char *name;
        PvShxFontFuzz::Bytes program;
        // Expected points per polyline, in drawing order. Consecutive vector bytes give separate
        // two-point polylines, while the pairs of a code 9 share one.
        std::vector<int> counts;
        double x, y;
    };

    // Operands are signed, so 0xFE moves by -2. In the scale row the first vector is drawn at 4
    // and the second at 4 / 4 = 1, which ends at x = 5. Code 14 before code 9 must skip the whole
    // list with its closing pair: if only the 9 were skipped, a 0 from that pair would end the
    // shape and x would stay 0.
    const Case cases[] = {
            {"pen up moves without drawing", {2, 0x10, 1, 0x14, 0}, {2}, 1, 1},
            {"code 8 one segment", {8, 3, 0xFE, 0}, {2}, 3, -2},
            {"code 9 consumes its (0,0) pair", {9, 1, 1, 0, 0, 0x10, 0}, {2, 2}, 2, 1},
            {"code 9 pairs make one polyline", {9, 1, 0, 0, 1, 0, 0, 0}, {3}, 1, 1},
            {"push and pop", {5, 0x10, 6, 0x14, 0}, {2, 2}, 0, 1},
            {"pop of an empty stack", {6, 0x10, 0}, {2}, 1, 0},
            {"scale up then down", {4, 4, 0x10, 3, 4, 0x10, 0}, {2, 2}, 5, 0},
            {"divisor 0 is ignored", {3, 0, 0x10, 0}, {2}, 1, 0},
            {"code 14 skips in horizontal text", {14, 0x14, 0x10, 0}, {2}, 1, 0},
            {"code 14 skips a code 9", {14, 9, 1, 1, 0, 0, 0x10, 0}, {2}, 1, 0},
            {"data ends inside an operand", {8, 3}, {}, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const KtShxFontTestRun run(c.program);
        ASSERT_NE(run.record, nullptr);
        EXPECT_EQ(run.record->contours.counts, c.counts);
        EXPECT_NEAR(run.record->advance.x, c.x, kShxTestTol);
        EXPECT_NEAR(run.record->advance.y, c.y, kShxTestTol);
    }
    // In vertical text code 14 runs the next command.
    const KtShxFontTestRun vertical({14, 0x14, 0x10, 0}, PvTextProperties::kTextVertical);
    // The same bytes gave (1, 0) in horizontal text; here the 0x14 runs as well and adds one
    // upwards.
    ASSERT_NE(vertical.record, nullptr);
    EXPECT_NEAR(vertical.record->advance.x, 1, kShxTestTol);
    EXPECT_NEAR(vertical.record->advance.y, 1, kShxTestTol);
}

TEST(KtShxFont, arcsAreRecordedAsArcsAndCircles)
{
    // Bulge 127 over (2, 0): the half circle below the chord, about (1, 0), from 180 to 360.
    const KtShxFontTestRun below({12, 2, 0, 127, 0});
    // The operands of code 12 are x, y and a signed bulge, where 127 means a half circle. A
    // positive bulge runs counterclockwise, so going from (0, 0) to (2, 0) takes it below the
    // chord.
    ASSERT_NE(below.record, nullptr);
    ASSERT_EQ(below.record->arcs.size(), 1u);
    const FontArc &arc = below.record->arcs[0];
    EXPECT_NEAR(arc.center.x, 1, kShxTestTol);
    EXPECT_NEAR(arc.center.y, 0, kShxTestTol);
    EXPECT_NEAR(arc.radius, 1, kShxTestTol);
    // The start vector points from the centre (1, 0) back to where the pen began, (0, 0).
    EXPECT_NEAR(arc.startVector.x, -1, kShxTestTol);
    EXPECT_NEAR(arc.startVector.y, 0, kShxTestTol);
    EXPECT_NEAR(arc.sweep, kShxTestPi, kShxTestTol);
    // Both ends of the arc lie at y = 0, so a box built from the end points alone would miss this
    // lowest point.
    EXPECT_NEAR(below.record->boxMin.y, -1, kShxTestTol);
    EXPECT_NEAR(below.record->advance.x, 2, kShxTestTol);

    // Bulge -127: the half circle above, from 0 to 180.
    const KtShxFontTestRun above({13, 2, 0, 0x81, 0, 0, 0});
    // Code 13 takes a list of such arcs and needs a (0, 0) pair to close it; the last 0 ends the
    // shape. 0x81 is -127 as a signed byte.
    ASSERT_NE(above.record, nullptr);
    ASSERT_EQ(above.record->arcs.size(), 1u);
    // The pen travels clockwise from left to right, yet the record starts at the right end and
    // keeps a positive sweep. Arcs are stored counterclockwise whatever direction they were drawn
    // in.
    EXPECT_NEAR(above.record->arcs[0].startVector.x, 1, kShxTestTol);
    EXPECT_NEAR(above.record->arcs[0].sweep, kShxTestPi, kShxTestTol);
    EXPECT_NEAR(above.record->boxMax.y, 1, kShxTestTol);

    // Bulge 0 is a straight segment; (0, 0) draws nothing and takes no bulge byte.
    const KtShxFontTestRun straight({12, 2, 0, 0, 12, 0, 0, 0x10, 0});
    // If the (0, 0) arc did take a bulge byte, it would swallow the 0x10. The advance would then
    // stop at 2 with a single polyline, not reach 3 with two.
    ASSERT_NE(straight.record, nullptr);
    EXPECT_TRUE(straight.record->arcs.empty());
    EXPECT_EQ(straight.record->contours.counts, (std::vector<int>{2, 2}));
    EXPECT_NEAR(straight.record->advance.x, 3, kShxTestTol);

    // Code 10 radius 1 octant 0: a full turn, recorded as a circle about (-1, 0).
    const KtShxFontTestRun circle({10, 1, 0x00, 0});
    // An octant count of 0 stands for all eight. The pen sits on the circle at angle 0, so the
    // centre lies one radius to its left, and the pen ends where it started.
    ASSERT_NE(circle.record, nullptr);
    ASSERT_EQ(circle.record->circles.size(), 1u);
    EXPECT_NEAR(circle.record->circles[0].center.x, -1, kShxTestTol);
    EXPECT_NEAR(circle.record->circles[0].radius, 1, kShxTestTol);
    EXPECT_NEAR(circle.record->advance.x, 0, kShxTestTol);

    // 0xB2: clockwise from octant 3 over two octants, ending at octant 1.
    const KtShxFontTestRun clockwise({10, 2, 0xB2, 0});
    // In 0xB2 the top bit selects clockwise, the next three bits give the start octant 3 and the
    // low bits the span 2. Two octants are 90 degrees, stored as a positive sweep.
    ASSERT_NE(clockwise.record, nullptr);
    ASSERT_EQ(clockwise.record->arcs.size(), 1u);
    const double c = std::sqrt(2.0);
    const KtGePoint2d center(c, -c); // start point minus 2 * (cos 135, sin 135)
    EXPECT_NEAR(clockwise.record->arcs[0].center.x, center.x, kShxTestTol);
    EXPECT_NEAR(clockwise.record->arcs[0].center.y, center.y, kShxTestTol);
    EXPECT_NEAR(clockwise.record->arcs[0].sweep, kShxTestPi / 2, kShxTestTol);
    // Octant 1 is at 45 degrees, where the radius of 2 adds (c, c) to the centre (c, -c). The pen
    // ends at about (2.828, 0).
    EXPECT_NEAR(clockwise.record->advance.x, center.x + c, kShxTestTol);
    EXPECT_NEAR(clockwise.record->advance.y, center.y + c, kShxTestTol);

    // Code 11: a quarter arc (start offset 0, end offset 128) over 2 octants, radius 1.
    const KtShxFontTestRun fraction({11, 0, 128, 0, 1, 0x02, 0});
    // The end offset counts in 256ths of the last octant, so 128 leaves half of it. One full
    // octant and a half one make 1.5 * 45 = 67.5 degrees. The radius takes two bytes, high byte
    // first: 0 and 1 give 1.
    ASSERT_NE(fraction.record, nullptr);
    ASSERT_EQ(fraction.record->arcs.size(), 1u);
    EXPECT_NEAR(fraction.record->arcs[0].sweep, kShxTestPi / 4 * 1.5, kShxTestTol);
}

TEST(KtShxFont, subshapesRunAndStopAtTheDepthLimit)
{
    // 'A' moves to (1, 0), 'B' lifts the pen and adds 2, and the rest of 'A' moves up, ending at
    // (3, 1). 'C' and 'D' each draw one vector before the call that fails.
    const KtShxFontPtr font = shxTestLoad(shxTestFont({
            {'A', "calls b", {0x10, 7, 'B', 0x14, 0}},
            {'B', "b", {2, 0x20, 0}},
            {'C', "calls itself", {0x10, 7, 'C', 0}},
            {'D', "calls absent", {0x10, 7, 'Z', 0x10, 0}},
    }));
    ASSERT_NE(font, nullptr);
    PvTextProperties properties;
    _TypeShapeInfo *a = font->getShapeInfo(L'A', properties, false);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->computed);
    EXPECT_NEAR(a->advance.x, 3, kShxTestTol);
    EXPECT_NEAR(a->advance.y, 1, kShxTestTol);
    // The pen stays up after B, so the last vector draws nothing.
    EXPECT_EQ(a->contours.counts, std::vector<int>{2});

    for (wchar_t ch : {L'C', L'D'}) {
        SCOPED_TRACE(static_cast<char>(ch));
        _TypeShapeInfo *record = font->getShapeInfo(ch, properties, false);
        ASSERT_NE(record, nullptr);
        // A cleared flag marks an incomplete run: too deep for 'C', an absent subshape for 'D'.
        EXPECT_FALSE(record->computed);
        EXPECT_FALSE(record->contours.counts.empty()); // what came before the failure stays
        KtShxFontTestGeometry geometry;
        KtGePoint2d advance;
        // An incomplete shape still draws what it collected, and the call reports success.
        EXPECT_EQ(font->drawCharacter(ch, advance, &geometry, nullptr, properties, 0), Tavo::eOk);
        EXPECT_FALSE(geometry.polylines.empty());
    }
    // Sixteen nested shapes stop: one per level until the limit.
    _TypeShapeInfo *self = font->getShapeInfo(L'C', properties, false);
    // 'C' draws one vector before each call, so the polylines count the levels. The shape has been
    // requested and drawn already in the loop above, so the exact number also shows that repeated
    // runs do not pile up geometry.
    EXPECT_EQ(self->contours.counts.size(), 16u);

    // A shape that calls itself many times at every level stops after a bounded amount of work.
    PvShxFontFuzz::Bytes wide;
    // The depth limit alone would not be enough here: 60 calls at each of 16 levels multiply to
    // far more runs than could finish. A limit on the total work has to stop it.
    for (int i = 0; i < 60; ++i) {
        wide.push_back(7);
        wide.push_back('W');
    }
    wide.push_back(0);
    const KtShxFontPtr fan = shxTestLoad(shxTestFont({{'W', "fan", wide}}));
    ASSERT_NE(fan, nullptr);
    _TypeShapeInfo *record = fan->getShapeInfo(L'W', properties, false);
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(record->computed);
}

TEST(KtShxFont, bigFontSubshapesAndTheRegularFont)
{
    // In a big font a 0 after code 7 announces an extended call: a two-byte code, an origin and a
    // width and height. Here that is 0x8141 at (2, 3) with 16 by 16, twice the font's 8.
    const KtShxFontPtr big = shxTestLoad(PvShxFontFuzz::bigFontFile(
            {{0x81, 0x9F}},
            {{0x8140, "extended", {7, 0, 0x81, 0x41, 2, 3, 16, 16, 0x10, 0}},
             {0x8141, "scaled", {0x10, 0}},
             {0x8142, "regular", {7, 'r', 0x10, 0}}},
            {8, 8, 0, 0, 0}));
    ASSERT_NE(big, nullptr);
    PvTextProperties properties;
    // The extended call draws at (2, 3) at twice the scale, then pen and scales come back.
    _TypeShapeInfo *record = big->getShapeInfo(static_cast<wchar_t>(0x8140), properties, false);
    // The subshape's unit vector goes from (2, 3) to (4, 3). The 0x10 after the call then runs
    // from (0, 0) to (1, 0), so neither the origin nor the scale of the call may leak into it.
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->computed);
    ASSERT_EQ(record->contours.counts, (std::vector<int>{2, 2}));
    shxTestExpectPoint(record->contours.points[0], 2, 3);
    shxTestExpectPoint(record->contours.points[1], 4, 3);
    shxTestExpectPoint(record->contours.points[3], 1, 0);
    EXPECT_NEAR(record->advance.x, 1, kShxTestTol);

    // 'r' is absent: without a regular font the character fails; with one it draws from it at
    // the ratio of the aboves (8 / 10 here).
    record = big->getShapeInfo(static_cast<wchar_t>(0x8142), properties, false);
    EXPECT_FALSE(record->computed);
    const KtShxFontPtr regular = shxTestLoad(shxTestFont({{'r', "r", {0x10, 0}}}));
    ASSERT_NE(regular, nullptr);
    const KtShxFontPtr big2 = shxTestLoad(PvShxFontFuzz::bigFontFile(
            {{0x81, 0x9F}}, {{0x8142, "regular", {7, 'r', 0x10, 0}}}, {8, 8, 0, 0, 0}));
    // The regular font is passed as a plain pointer and stays owned by its smart pointer here. It
    // is declared before the big font, so it is destroyed after it.
    big2->setRegularFont(regular.get());
    record = big2->getShapeInfo(static_cast<wchar_t>(0x8142), properties, false);
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->computed);
    // 'r' contributes 1 * 8 / 10 = 0.8, and the big font's own 0x10 adds 1 at full scale.
    EXPECT_NEAR(record->advance.x, 1.8, kShxTestTol);
    EXPECT_NEAR(record->boxMax.x, 1.8, kShxTestTol);
}

TEST(KtShxFont, drawsOneCharacterWithItsLines)
{
    // 0x60 is one vector of length 6 to the right, which gives the lines below a known width.
    const KtShxFontPtr font = shxTestLoad(shxTestFont({{'A', "a", {0x60, 0}}}));
    ASSERT_NE(font, nullptr);
    KtShxFontTestGeometry geometry;
    KtGePoint2d advance;
    PvTextProperties properties;
    properties.flags = PvTextProperties::kTextUnderline | PvTextProperties::kTextOverline
                       | PvTextProperties::kTextStrikethrough;
    properties.trackingFactor = 1.5;
    KtGeVector3d normal(0, 0, 1);
    ASSERT_EQ(font->drawCharacter(L'A', advance, &geometry, &normal, properties, 0), Tavo::eOk);
    // The tracking factor scales the advance: 6 * 1.5 = 9.
    EXPECT_NEAR(advance.x, 9, kShxTestTol);
    // One polyline for the character's vector, followed by one for each of the three lines.
    ASSERT_EQ(geometry.polylines.size(), 4u);
    // The lines start to the left of the character, by a sixth of the above of 10.
    const double x0 = -10.0 / 6.0;
    // In drawing order: underline, overline, strikethrough. The heights follow from above 10 and
    // below 2, so changing the test font's metrics changes them.
    const double ys[] = {-2, 12, 5};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto &line = geometry.polylines[std::size_t(i) + 1];
        ASSERT_EQ(line.points.size(), 2u);
        shxTestExpectPoint(line.points[0], x0, ys[i]);
        // The lines cover the untracked width of 6, not the advance of 9.
        shxTestExpectPoint(line.points[1], x0 + 6, ys[i]);
        EXPECT_EQ(line.marker, -1);
        ASSERT_TRUE(line.normal.has_value());
    }
}

TEST(KtShxFont, absentCharactersDrawTheQuestionMark)
{
    const KtShxFontPtr font = shxTestLoad(shxTestFont({{'?', "q", {0x14, 0x10, 0}}}));
    ASSERT_NE(font, nullptr);
    KtShxFontTestGeometry geometry;
    KtGePoint2d advance;
    PvTextProperties properties;
    ASSERT_EQ(font->drawCharacter(L'Z', advance, &geometry, nullptr, properties, 0), Tavo::eOk);
    // Two vectors were drawn, so the shape of '?' stood in for the absent 'Z', and the advance
    // comes from it too.
    EXPECT_EQ(geometry.polylines.size(), 2u);
    EXPECT_NEAR(advance.x, 1, kShxTestTol);

    const KtShxFontPtr bare = shxTestLoad(shxTestFont({{'A', "a", {0x10, 0}}}));
    KtShxFontTestGeometry none;
    // The advance is both input and output. With neither 'Z' nor '?' in the font, nothing is drawn
    // and an error is returned, but tracking still applies to the value passed in: 2 * 2 = 4.
    KtGePoint2d kept(2, 0);
    properties.trackingFactor = 2;
    EXPECT_EQ(bare->drawCharacter(L'Z', kept, &none, nullptr, properties, 0), Tavo::eKeyNotFound);
    EXPECT_TRUE(none.polylines.empty());
    EXPECT_NEAR(kept.x, 4, kShxTestTol);
}

TEST(KtShxFont, cachesRecordsAndCarriesScaleChanges)
{
    const KtShxFontPtr font = shxTestLoad(shxTestFont({
            {'A', "a", {0x10, 0}},
            {'H', "halves", {3, 2, 0x10, 0}},
    }));
    ASSERT_NE(font, nullptr);
    PvTextProperties properties;
    _TypeShapeInfo *first = font->getShapeInfo(L'A', properties, false);
    ASSERT_NE(first, nullptr);
    // Writing through the pointer changes the font's own cached record, so a later request that
    // returns 42 cannot have run the program again.
    first->advance.x = 42; // a second request replays the cache instead of running again
    EXPECT_EQ(font->getShapeInfo(L'A', properties, false)->advance.x, 42);
    // Restores the true value, because the cached record is used again further down.
    first->advance.x = 1;

    // 'H' leaves the scale halved: it is not cached, and the next character runs at half scale.
    _TypeShapeInfo *halves = font->getShapeInfo(L'H', properties, false);
    // Code 3 with operand 2 divides the scale by 2, and the shape ends without undoing it. The
    // scale is state of the font, so the order of the requests from here on matters.
    EXPECT_FALSE(halves->computed);
    EXPECT_NEAR(halves->advance.x, 0.5, kShxTestTol);
    EXPECT_NEAR(font->persistentXScale(), 0.5, kShxTestTol);
    _TypeShapeInfo *small = font->getShapeInfo(L'A', properties, false);
    EXPECT_NEAR(small->advance.x, 0.5, kShxTestTol);
    // A result at a carried scale must not enter the cache, or 'A' would stay half size after the
    // scale is reset.
    EXPECT_FALSE(small->computed);
    // Asking for code 0 returns no record but sets the carried scale back to 1, after which 'A'
    // has its full width again.
    EXPECT_EQ(font->getShapeInfo(L'\0', properties, false), nullptr);
    EXPECT_NEAR(font->persistentXScale(), 1, kShxTestTol);
    EXPECT_NEAR(font->getShapeInfo(L'A', properties, false)->advance.x, 1, kShxTestTol);

    // The extents-only slot is separate, and serves again only when reuse is asked for.
    properties.flags = PvTextProperties::kTextExtentsOnly;
    // Measuring has to use a record of its own. If it shared one with drawing, its empty contours
    // would replace the geometry cached for drawing.
    _TypeShapeInfo *extents = font->getShapeInfo(L'A', properties, true);
    EXPECT_NE(extents, first);
    EXPECT_TRUE(extents->contours.counts.empty()); // measuring collects no geometry
    EXPECT_NEAR(extents->boxMax.x, 1, kShxTestTol);
}

TEST(KtShxFont, measuresBoxesAndShearedArcsExactly)
{
    const KtShxFontPtr font = shxTestLoad(shxTestFont({{'U', "cup", {12, 2, 0, 127, 0}}}));
    ASSERT_NE(font, nullptr);
    PvGiRecordingGeometry geometry;
    KtGePoint2d advance;
    PvTextProperties properties;

    KtGeExtents3d plain;
    ASSERT_EQ(font->drawCharacter(L'U', advance, &geometry, plain, nullptr, properties, 0),
              Tavo::eOk);
    // The chord gives x from 0 to 2 and the bottom of the half circle gives y = -1.
    EXPECT_NEAR(plain.minPoint().x, 0, kShxTestTol);
    EXPECT_NEAR(plain.minPoint().y, -1, kShxTestTol);
    EXPECT_NEAR(plain.maxPoint().x, 2, kShxTestTol);
    EXPECT_NEAR(advance.x, 2, kShxTestTol);

    // x += y sheared: the lower half ellipse reaches 1 - sqrt 2 and ends at 2; its upper half
    // (which would reach 1 + sqrt 2) is not counted.
    KtGeMatrix3d shear;
    // Row 0, column 1 adds y to x and leaves y alone, so the lowest y below is still -1.
    shear(0, 1) = 1.0;
    properties.flags = PvTextProperties::kTextObliqued;
    KtGeExtents3d sheared;
    ASSERT_EQ(font->drawCharacter(L'U', advance, &geometry, sheared, &shear, properties, 0),
              Tavo::eOk);
    // Points of the arc are (1 + cos t, sin t), so the sheared x is 1 + cos t + sin t, smallest at
    // 225 degrees. Shearing the corners of the plain box would give -1 here instead of about
    // -0.414.
    EXPECT_NEAR(sheared.minPoint().x, 1 - std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(sheared.maxPoint().x, 2, 1e-9);
    EXPECT_NEAR(sheared.minPoint().y, -1, 1e-9);
}

namespace {

/// The fonts the fuzz harness starts from: one of each kind, with every command in use.
std::vector<std::pair<std::string, PvShxFontTestBytes>> shxTestSeeds()
{
    // The seeds include failing paths on purpose: 'D' calls itself, and 0x8141 calls a code its
    // font lacks. In the unifont, code 14 stands before a call, so the skip has to drop both bytes
    // of the subshape code.
    return {
            {"font.shx",
             shxTestFont({{'A', "a", {0x14, 2, 0x10, 1, 8, 3, 0xFE, 9, 1, 1, 0, 1, 0, 0, 0}},
                          {'B', "b", {5, 10, 1, 0xB2, 6, 11, 0, 128, 0, 1, 0x02, 0}},
                          {'C', "c", {12, 2, 0, 127, 13, 2, 0, 0x81, 0, 0, 0}},
                          {'D', "d", {3, 2, 7, 'A', 4, 2, 14, 0x14, 7, 'D', 0}},
                          {'?', "q", {0x14, 0x10, 0}}})},
            {"unifont.shx", PvShxFontFuzz::unifontFile({{0, "info", {6, 3, 2}},
                                                        {0x4E00, "han", {0x14, 7, 0x4E, 0x01, 0}},
                                                        {0x4E01, "sub", {0x10, 14, 7, 0, 1, 0}}})},
            {"bigfont.shx",
             PvShxFontFuzz::bigFontFile({{0x81, 0x9F}},
                                        {{0x8140, "ext", {7, 0, 0x81, 0x41, 2, 3, 16, 16, 0x10, 0}},
                                         {0x8141, "s", {0x10, 7, 0x42, 0}},
                                         {0x8142, "r", {7, 'r', 0x10, 0}}},
                                        {8, 8, 0, 0, 0})},
    };
}

} // namespace

// Writes the seeds of the fuzz harness when PV_WRITE_SHX_SEEDS names a folder.
TEST(KtShxFont, fuzzSeedsReadAndDraw)
{
    // Writing comes before reading, so when the variable names the folder read below, the new
    // seeds are checked in the same run. The files are overwritten under the same names.
    if (const char *out = std::getenv("PV_WRITE_SHX_SEEDS")) {
        for (const auto &seed : shxTestSeeds()) {
            std::ofstream file(std::filesystem::path(out) / seed.first, std::ios::binary);
            file.write(reinterpret_cast<const char *>(seed.second.data()),
                       static_cast<std::streamsize>(seed.second.size()));
        }
    }
    const std::filesystem::path seeds = std::filesystem::path(PV_FUZZ_SEED_DIR) / "shx-font";
    int count = 0;
    for (const auto &entry : std::filesystem::directory_iterator(seeds)) {
        std::ifstream in(entry.path(), std::ios::binary);
        // The extra parentheses around the first argument keep this from being parsed as a
        // function declaration.
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_EQ(PvShxFontFuzz::checkFont(reinterpret_cast<const std::uint8_t *>(bytes.data()),
                                           bytes.size()),
                  0);
        ++count;
    }
    // Must match the number of seeds in shxTestSeeds. It also makes an empty folder fail, where
    // the loop would otherwise check nothing and pass.
    EXPECT_EQ(count, 3);
}

TEST(KtShxFont, loadsABuiltInFontStream)
{
    // Two entries of code (u16) and data offset (i32), then the raw shape data.
    PvShxFontTestBytes stream;
    // Each index entry takes six bytes, so the two entries fill 12 and the offsets count from the
    // byte after them.
    PvShxFontFuzz::put16(stream, 'A');
    PvShxFontFuzz::put32(stream, 0);
    PvShxFontFuzz::put16(stream, 'B');
    PvShxFontFuzz::put32(stream, 500); // past the data: dropped
    // The shape's name, its closing zero, then the program: one vector up and the end.
    const PvShxFontTestBytes data = {'a', 0, 0x14, 0};
    stream.insert(stream.end(), data.begin(), data.end());
    PvFlatMemBufWrapper in;
    in.open(stream.data(), static_cast<std::uint32_t>(stream.size()), 0);
    KtShxFont font;
    // More entries and data than the stream holds are asked for: the stream bounds both.
    ASSERT_EQ(font.loadFromInitFile(&in, 3, 100, 9, 3, 2, 0x040), Tavo::eOk);
    // The call above passes above, below, mode and flags directly, since this stream has no
    // signature or information shape to take them from. Mode 2 turns on vertical support, as it
    // does in a unifont.
    EXPECT_EQ(font.flags(), 0x040u);
    EXPECT_DOUBLE_EQ(font.getAbove(), 9.0);
    EXPECT_DOUBLE_EQ(font.getBelow(), 3.0);
    EXPECT_TRUE(font.supportsVerticalMode());
    EXPECT_TRUE(font.hasCharacter(L'A'));
    EXPECT_FALSE(font.hasCharacter(L'B'));
    PvTextProperties properties;
    const _TypeShapeInfo *record = font.getShapeInfo(L'A', properties, false);
    ASSERT_NE(record, nullptr);
    EXPECT_NEAR(record->advance.y, 1, kShxTestTol);
}

TEST(KtShxFont, aFontReadAgainAnswersFromItsNewIndexOnly)
{
    // One entry of code (u16) and data offset (i32), then the raw shape data.
    const auto streamOf = [](std::uint16_t code) {
        // Each stream holds one character with the same program, so only the code differs between
        // reads.
        PvShxFontTestBytes stream;
        PvShxFontFuzz::put16(stream, code);
        PvShxFontFuzz::put32(stream, 0);
        const PvShxFontTestBytes data = {'s', 0, 0x14, 0};
        stream.insert(stream.end(), data.begin(), data.end());
        return stream;
    };
    // One font object serves all reads on purpose: whatever an earlier read left behind would show
    // up in the later ones.
    KtShxFont font;
    PvTextProperties properties;
    for (const std::uint16_t code :
         {std::uint16_t('A'), std::uint16_t(0x2205), std::uint16_t('B')}) {
        PvShxFontTestBytes stream = streamOf(code);
        PvFlatMemBufWrapper in;
        in.open(stream.data(), static_cast<std::uint32_t>(stream.size()), 0);
        ASSERT_EQ(font.loadFromInitFile(&in, 1, 4, 9, 3, 0, 0x004), Tavo::eOk);
        // Asks for all three codes after each read, so both the earlier and the not yet loaded
        // ones must be missing. The two lookups, hasCharacter and find, have to agree.
        for (const std::uint16_t other :
             {std::uint16_t('A'), std::uint16_t('B'), std::uint16_t(0x2205)}) {
            SCOPED_TRACE(testing::Message() << "read " << code << ", asked " << other);
            EXPECT_EQ(font.hasCharacter(static_cast<wchar_t>(other)), other == code);
            EXPECT_EQ(font.find(other) != font.indexEnd(), other == code);
        }
        const _TypeShapeInfo *record =
                font.getShapeInfo(static_cast<wchar_t>(code), properties, false);
        ASSERT_NE(record, nullptr);
        EXPECT_NEAR(record->advance.y, 1, kShxTestTol);
    }
    // A read that stops before any entry leaves no character of the last one behind.
    ASSERT_EQ(font.loadFromInitFile(nullptr, 0, 0, 9, 3, 0, 0x004), Tavo::eOk);
    EXPECT_FALSE(font.hasCharacter(L'B'));
    EXPECT_EQ(font.find('B'), font.indexEnd());
    // 'B' was requested in the last round of the loop and so had a record. Getting null now shows
    // that a new read drops old records along with the index.
    EXPECT_EQ(font.getShapeInfo(L'B', properties, false), nullptr);
}
