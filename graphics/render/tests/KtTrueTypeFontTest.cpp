// Opening TrueType fonts, their metrics and names, and the glyph outlines they build.

#include "KtTrueTypeFont.h"

#include "KtTrueTypeFontFuzzDriver.h"
#include "KtTrueTypeFontTestSupport.h"
#include "PvCharMapper.h"
#include "PvFTData.h"
#include "PvFlatMemBufWrapper.h"
#include "PvTestSupport.h"
#include "PvWin32Types.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

namespace {

constexpr double kTtfTol = 1e-9;
// The PostScript outlines pass FreeType's hinter, which may move a point by a unit.
constexpr double kTtfHintTol = 2.0;

// All contours share one points array and counts gives the size of each, so the counts before the
// wanted contour add up to its first point: with counts {17, 5}, contour 1 starts at index 17. The
// caller must name an existing contour. The tolerance applies to x and y separately.
bool ttfHasVertex(const PvTtfInfo &glyph, int contour, double x, double y, double tol)
{
    int first = 0;
    for (int c = 0; c < contour; ++c)
        first += glyph.counts[c];
    for (int i = first; i < first + glyph.counts[contour]; ++i) {
        if (std::fabs(glyph.points[i].x - x) <= tol && std::fabs(glyph.points[i].y - y) <= tol)
            return true;
    }
    return false;
}

// getBBox puts the glyph in the cache, where findGlyph then looks it up. Null means that the glyph
// could not be built, so callers assert on the result before using it.
std::shared_ptr<PvTtfInfo> ttfBuild(KtTrueTypeFontFT &font, wchar_t ch)
{
    KtGeBoundBlock3d box;
    KtGePoint2d advance;
    if (font.getBBox(ch, box, advance) != Tavo::eOk)
        return nullptr;
    return font.findGlyph(ch);
}

} // namespace

TEST(KtTrueTypeFontFT, opensFixturesAndMeasures)
{
    auto font = ttfOpenFont(ttfTestFont("PvTestFive.ttf"));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->flags(), 32u);
    EXPECT_FALSE(font->isShxFont());
    // Above is the height of A, the average width the width of x.
    EXPECT_NEAR(font->getAbove(), 700, kTtfTol);
    EXPECT_NEAR(font->getAverageWidth(), 500, kTtfTol);
    const KtFont &held = *font;
    EXPECT_NEAR(held.getAverageWidth(), 500, kTtfTol);
    EXPECT_NEAR(font->getHeight(), 1024, kTtfTol);
    EXPECT_NEAR(font->getBelow(), -224, kTtfTol);
    // Line positions scale with the text height passed in, by 7 / 700 here: the under line lands
    // at -2.24, the over line at 8 and the strike line at half the height.
    EXPECT_NEAR(font->getUnderlinePos(7), 7 * -224 / 700.0, kTtfTol);
    EXPECT_NEAR(font->getOverlinePos(7), 7 * 800 / 700.0, kTtfTol);
    EXPECT_NEAR(font->getStrikelinePos(7), 3.5, kTtfTol);
    EXPECT_EQ(font->getInternalLeading(), 0.0);

    for (const char *path : {kTtfDejaVuSans, "PvTestFiveCubic.otf", "PvTestCapitals.ttf"}) {
        SCOPED_TRACE(path);
        // An absolute path is used as it stands, the others are looked up among the fixtures.
        // PvTestCapitals has no x to measure, yet its average width must still be positive.
        const std::string file = path[0] == '/' ? path : ttfTestFont(path);
        auto other = ttfOpenFont(file);
        ASSERT_NE(other, nullptr);
        EXPECT_GT(other->getAbove(), 0);
        EXPECT_GT(other->getAverageWidth(), 0);
    }
}

TEST(KtTrueTypeFontFT, refusesWhatItCannotOpenOrSize)
{
    struct Case
    {
        const char *name;
        std::string path;
        Tavo::ErrorStatus expected;
    };

    const Case cases[] = {
            {"empty name", "", Tavo::eInvalidInput},
            {"missing file", ttfTestFont("no-such-font.ttf"), Tavo::eFilerError},
            {"not a font", ttfTestFont("make_test_fonts.py"), Tavo::eFilerError},
            // FreeType opens the bitmap font but has no strike of 1024 pixels per em.
            {"bitmap only", ttfTestFont("PvTestBitmap.bdf"), Tavo::eFilerError},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtTrueTypeFontFT font;
        EXPECT_EQ(font.initialize(KtString(c.path.c_str()), PvTtfDescriptor()), c.expected);
        // A font that failed to open must still answer queries, with no glyph and no characters,
        // although it has no usable face.
        EXPECT_EQ(font.findGlyph(L'A'), nullptr);
        PvVector<wchar_t> chars;
        EXPECT_EQ(font.getAvailableChars(chars), 0);
    }
    KtTrueTypeFontFT font;
    EXPECT_EQ(font.initialize(static_cast<PvStreamBuf *>(nullptr)), Tavo::eFilerError);
}

TEST(KtTrueTypeFontFT, opensFromAMemoryStream)
{
    std::ifstream in(ttfTestFont("PvTestFive.ttf"), std::ios::binary);
    // The extra parentheses around the first iterator keep the compiler from reading this line as
    // a function declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto *stream = new PvFlatMemBufWrapper;
    stream->open(bytes.data(), static_cast<std::uint32_t>(bytes.size()), 0);
    // Declared after bytes and so destroyed before it, which keeps the buffer valid for as long as
    // the font exists.
    KtTrueTypeFontFT font;
    ASSERT_EQ(font.initialize(stream), Tavo::eOk);
    EXPECT_NEAR(font.getAbove(), 700, kTtfTol);
}

TEST(KtTrueTypeFontFT, tabAndNoBreakSpaceBuildTheSpace)
{
    auto font = ttfOpenFont(ttfTestFont("PvTestFive.ttf"));
    ASSERT_NE(font, nullptr);
    for (const wchar_t ch : {L' ', L'\t', wchar_t(0xA0)}) {
        SCOPED_TRACE(static_cast<int>(ch));
        // hasCharacter reports glyphs already built, not what the face contains, so even the plain
        // space is missing before ttfBuild and present after it.
        EXPECT_FALSE(font->hasCharacter(ch));
        const auto glyph = ttfBuild(*font, ch);
        ASSERT_NE(glyph, nullptr);
        EXPECT_TRUE(font->hasCharacter(ch));
        EXPECT_FALSE(glyph->hasContours);
        EXPECT_TRUE(glyph->counts.empty());
        EXPECT_NEAR(glyph->advance, 300, kTtfTol);
        KtGePoint3d lo, hi;
        glyph->box.getMinMaxPoints(lo, hi);
        EXPECT_TRUE(lo.isEqualTo(KtGePoint3d(0, 0, 0)) && hi.isEqualTo(KtGePoint3d(0, 0, 0)));
    }
    // A character the face lacks takes its missing-glyph outline (two rectangles).
    const auto missing = ttfBuild(*font, L'Q');
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->counts, (std::vector<int>{5, 5}));
    EXPECT_NEAR(missing->advance, 500, kTtfTol);
}

TEST(KtTrueTypeFontFT, closesContoursAndShiftsX)
{
    auto font = ttfOpenFont(ttfTestFont("PvTestFive.ttf"));
    ASSERT_NE(font, nullptr);
    const auto a = ttfBuild(*font, L'A');
    ASSERT_NE(a, nullptr);
    // Three points gain a closing copy of the first; x is shifted right by 10.
    ASSERT_EQ(a->counts, std::vector<int>{4});
    EXPECT_TRUE(a->points.front().isEqualTo(a->points.back()));
    EXPECT_TRUE(ttfHasVertex(*a, 0, 310, 700, kTtfTol));
    KtGePoint3d lo, hi;
    a->box.getMinMaxPoints(lo, hi);
    // The shift moves the outline and its box, from 0..600 to 10..610, but not the advance, which
    // stays 600.
    EXPECT_TRUE(lo.isEqualTo(KtGePoint3d(10, 0, 0)));
    EXPECT_TRUE(hi.isEqualTo(KtGePoint3d(610, 700, 0)));
    EXPECT_NEAR(a->advance, 600, kTtfTol);
}

TEST(KtTrueTypeFontFT, flattensQuadraticLoopsThroughTheirImpliedPoints)
{
    auto font = ttfOpenFont(ttfTestFont("PvTestFive.ttf"));
    ASSERT_NE(font, nullptr);
    const auto o = ttfBuild(*font, L'O');
    ASSERT_NE(o, nullptr);
    // Four quadratic pieces of four new samples each after the start; the hole is straight.
    ASSERT_EQ(o->counts, (std::vector<int>{17, 5}));
    // The expected points include the shift of 10. At t = 0.5 a quadratic weighs its three points
    // 1/4, 1/2 and 1/4, so x = 77.5 + 30 + 15 = 122.5 and y = 350 / 4 = 87.5.
    for (const KtGePoint3d &p : {KtGePoint3d(60, 350, 0), KtGePoint3d(310, 700, 0),
                                 KtGePoint3d(560, 350, 0), KtGePoint3d(310, 0, 0),
                                 // t = 0.5 of the piece from (310, 0) about (60, 0) to (60, 350)
                                 KtGePoint3d(122.5, 87.5, 0)})
        EXPECT_TRUE(ttfHasVertex(*o, 0, p.x, p.y, kTtfTol)) << p.x << ", " << p.y;
    // Control points are not on the curve.
    EXPECT_FALSE(ttfHasVertex(*o, 0, 60, 0, 1));
    EXPECT_FALSE(ttfHasVertex(*o, 0, 560, 700, 1));
}

TEST(KtTrueTypeFontFT, flattensCubicArcs)
{
    auto font = ttfOpenFont(ttfTestFont("PvTestFiveCubic.otf"));
    ASSERT_NE(font, nullptr);
    const auto o = ttfBuild(*font, L'O');
    ASSERT_NE(o, nullptr);
    ASSERT_EQ(o->counts.size(), 2u);
    // One start point and four arcs of four samples make 17. The midpoint of a cubic weighs its
    // points 1, 3, 3, 1 over 8: x = (300 + 1200 + 1650 + 550) / 8 = 462.5, or 472.5 after the
    // shift.
    EXPECT_EQ(o->counts[0], 17);
    // t = 0.5 of the arc (300, 0) (400, 0) (550, 200) (550, 350), shifted by 10.
    EXPECT_TRUE(ttfHasVertex(*o, 0, 472.5, 118.75, kTtfHintTol));
    EXPECT_TRUE(ttfHasVertex(*o, 0, 560, 350, kTtfHintTol));
    // The control points are not emitted as vertices.
    EXPECT_FALSE(ttfHasVertex(*o, 0, 410, 0, kTtfHintTol));
    EXPECT_FALSE(ttfHasVertex(*o, 0, 560, 200, kTtfHintTol));
    for (int i = 0; i < o->counts[0]; ++i) {
        const double dx = o->points[i].x - 310, dy = o->points[i].y - 350;
        // Every vertex lies between the inscribed and the bounding ellipse of the square.
        EXPECT_LE(dx * dx / (250.0 * 250.0) + dy * dy / (350.0 * 350.0), 1.0 + 1e-2);
        // The lower bound is the diamond through the four extreme points, and a vertex inside it
        // would mean that an arc caved inwards. The sample (472.5, 118.75) gives 0.65 + 0.66 =
        // 1.31 here and about 0.86 in the ellipse check above.
        EXPECT_GE(std::fabs(dx) / 250.0 + std::fabs(dy) / 350.0, 1.0 - 1e-2);
    }
}

TEST(KtTrueTypeFontFT, contoursAreWalkedFromTheirFirstOnPointAndClosed)
{
    constexpr unsigned char on = FT_CURVE_TAG_ON, conic = FT_CURVE_TAG_CONIC,
                            cubic = FT_CURVE_TAG_CUBIC;

    struct OutlinePoint
    {
        long x, y;
        unsigned char tag;
    };

    struct Case
    {
        const char *name;
        std::vector<OutlinePoint> outline; // font units
        // Counts the closing point, so a triangle has 4.
        int count;                         // 0: no contour
        std::vector<KtGePoint3d> has;      // glyph units
        std::vector<KtGePoint3d> hasNot;
    };

    // A straight edge adds one point and a curve four. In the case that starts on a control point,
    // the walk begins at (100, 0), goes straight to (100, 100) and curves about (0, 0) back to its
    // start: 1 + 1 + 4 = 6, already closed. Two quadratic controls split at their middle (50,
    // 100), giving 1 + 4 + 4 and a closing point, 10. The single cubic gives 1 + 4 + 1 = 6, with
    // its midpoint at (50, 75) before the shift.
    const Case cases[] = {
            {"two points", {{0, 0, on}, {100, 0, on}}, 0, {}, {}},
            {"open triangle gains its first point",
             {{0, 0, on}, {600, 0, on}, {300, 700, on}},
             4,
             {{10, 0, 0}, {610, 0, 0}, {310, 700, 0}},
             {}},
            {"triangle ending on its first point gains nothing",
             {{0, 0, on}, {600, 0, on}, {300, 700, on}, {0, 0, on}},
             4,
             {{310, 700, 0}},
             {}},
            {"starts at the first on-curve point",
             {{0, 0, conic}, {100, 0, on}, {100, 100, on}},
             6,
             {{110, 100, 0}, {72.5, 56.25, 0}, {60, 25, 0}, {72.5, 6.25, 0}},
             {{10, 0, 0}}},
            {"two quadratic controls meet at their middle",
             {{0, 0, on}, {0, 100, conic}, {100, 100, conic}, {100, 0, on}},
             10,
             {{60, 100, 0}, {110, 0, 0}},
             {{10, 100, 0}, {110, 100, 0}}},
            {"cubic arc",
             {{0, 0, on}, {0, 100, cubic}, {100, 100, cubic}, {100, 0, on}},
             6,
             {{60, 75, 0}, {110, 0, 0}},
             {{10, 100, 0}, {110, 100, 0}}},
            {"a lone cubic control is a straight vertex",
             {{0, 0, on}, {50, 50, cubic}, {100, 0, on}},
             4,
             {{60, 50, 0}},
             {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<FT_Vector> points;
        std::vector<unsigned char> tags;
        for (const OutlinePoint &p : c.outline) {
            // FreeType outlines use 26.6 fixed point, 64 steps to a unit, so 600 goes in as 38400
            // and must come back as 610 after the shift.
            points.push_back({p.x * 64, p.y * 64});
            tags.push_back(p.tag);
        }
        PvTtfInfo glyph;
        pvTtfAddContour(glyph, points.data(), tags.data(), static_cast<int>(points.size()));
        // Two points enclose nothing, so the contour must leave no trace, not even a count of 0.
        // The continue is needed because front() and back() below are undefined on an empty
        // vector.
        if (c.count == 0) {
            EXPECT_TRUE(glyph.counts.empty());
            EXPECT_TRUE(glyph.points.empty());
            continue;
        }
        ASSERT_EQ(glyph.counts, std::vector<int>{c.count});
        ASSERT_EQ(glyph.points.size(), static_cast<size_t>(c.count));
        EXPECT_TRUE(glyph.points.front().isEqualTo(glyph.points.back()));
        for (const KtGePoint3d &p : c.has)
            EXPECT_TRUE(ttfHasVertex(glyph, 0, p.x, p.y, kTtfTol)) << p.x << ", " << p.y;
        for (const KtGePoint3d &p : c.hasNot)
            EXPECT_FALSE(ttfHasVertex(glyph, 0, p.x, p.y, kTtfTol)) << p.x << ", " << p.y;
    }
}

TEST(KtTrueTypeFontFT, availableCharsOfTheCapitalsFont)
{
    auto font = ttfOpenFont(ttfTestFont("PvTestCapitals.ttf"));
    ASSERT_NE(font, nullptr);
    PvVector<wchar_t> chars;
    ASSERT_EQ(font->getAvailableChars(chars), 26);
    ASSERT_EQ(chars.length(), 26);
    for (int i = 0; i < 26; ++i)
        EXPECT_EQ(chars[i], wchar_t(65 + i));
    PvVector<wchar_t> glyphs;
    font->getGlyhpIndexes(chars, glyphs);
    EXPECT_EQ(glyphs.length(), 26);
    // Entry 3 is the character code of D, 65 + 3 = 68, the same value as chars[3].
    EXPECT_EQ(glyphs[3], L'D');
}

TEST(KtTrueTypeFontFT, namesAndStyles)
{
    auto font = ttfOpenFont(ttfTestFont("PvTestFive.ttf"));
    ASSERT_NE(font, nullptr);
    tagLOGFONTW *logFont = nullptr;
    font->getLogFontW(&logFont);
    ASSERT_NE(logFont, nullptr);
    EXPECT_EQ(logFont->lfHeight, 1024);
    EXPECT_EQ(std::wstring(logFont->lfFaceName), L"PvTestFive");
    EXPECT_EQ(logFont->lfWeight, 0);
    EXPECT_EQ(font->getFontData(0, 0, nullptr, 0), 0xFFFFFFFFu);
    auto capitals = ttfOpenFont(ttfTestFont("PvTestCapitals.ttf"));
    ASSERT_NE(capitals, nullptr);
    capitals->getLogFontW(&logFont);
    ASSERT_NE(logFont, nullptr);
    // The name is cut to 31 characters, so that with its terminating null it fits the 32 elements
    // of lfFaceName.
    EXPECT_EQ(std::wstring(logFont->lfFaceName), L"PvTestCapitals with a family na");

    // Starts out bold and italic, so the two false checks below prove that descriptor() overwrites
    // these flags with the face's own.
    PvTtfDescriptor descriptor(PvTtfDescriptor::kBold | PvTtfDescriptor::kItalic, KtString(),
                               KtString());
    font->descriptor(descriptor);
    EXPECT_EQ(std::wstring(descriptor.typeface().kwszPtr()), L"PvTestFive");
    EXPECT_FALSE(descriptor.isBold());
    EXPECT_FALSE(descriptor.isItalic());

    auto bold = ttfOpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                            PvTtfDescriptor(PvTtfDescriptor::kBold | PvTtfDescriptor::kItalic,
                                            KtString(), KtString()));
    ASSERT_NE(bold, nullptr);
    bold->descriptor(descriptor);
    EXPECT_TRUE(descriptor.isBold());
    EXPECT_FALSE(descriptor.isItalic());
    // Only what the face lacks becomes synthetic.
    EXPECT_FALSE(bold->isSyntheticBold());
    EXPECT_TRUE(bold->isSyntheticItalic());
}

TEST(KtTrueTypeFontFT, rawFlagsNameTheCodePage)
{
    struct Case
    {
        unsigned charSet;
        int codePage;
        bool known;
    };

    const Case cases[] = {{128, 38, true}, {129, 40, true}, {130, 42, true},
                          {134, 39, true}, {136, 41, true}, {1, 0, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.charSet);
        KtTrueTypeFontFT font;
        // The character set sits in bits 8 to 15: 128 gives 0x8000 and a raw value of 0x2008000.
        // The higher bit must not disturb the lookup and must come back unchanged.
        font.setRawTTFlags(0x2000000u | (c.charSet << 8));
        EXPECT_EQ(font.rawTTFlags(), 0x2000000u | (c.charSet << 8));
        EXPECT_EQ(font.getCodepage(), c.codePage);
        EXPECT_EQ(font.isCodePageKnown(), c.known);
    }
    EXPECT_EQ(KtTrueTypeFont::createFont(), nullptr);

    // The descriptor's character set gives the code page when the font opens.
    auto font = ttfOpenFont(ttfTestFont("PvTestFive.ttf"),
                            PvTtfDescriptor(128u << 8, KtString(), KtString()));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->getCodepage(), static_cast<int>(PvCharMapper::getCodepageByCharset(128)));
    // Without this check both sides above could agree on 0, the value the table pairs with an
    // unknown code page.
    EXPECT_NE(font->getCodepage(), 0);
}

// The seeds of the fuzz harness (the fixture fonts and what the harness found) replayed
// through its driver.
TEST(KtTrueTypeFontFT, fuzzSeedsReadAndDraw)
{
    const std::vector<PvFuzzSeed> seeds = pvFuzzSeeds("ttf-font");
    // Guards against a missing or emptied seed set, with which the loop would pass without testing
    // anything.
    EXPECT_GE(seeds.size(), 4u);
    for (const PvFuzzSeed &seed : seeds) {
        SCOPED_TRACE(seed.name);
        // checkFont returns 0 even for bytes that do not open as a font, so the real test is that
        // it returns at all: an out-of-range index in a face list traps and ends the process.
        EXPECT_EQ(KtTrueTypeFontFuzz::checkFont(seed.bytes.data(), seed.bytes.size()), 0);
    }
}
