// Tests of the font table: the built-in fonts, creating fonts by file name and the cache.

#include "KtFontTable.h"

#include "KtBuiltinFonts.h"
#include "KtRxDictionary.h"
#include "KtRxModuleGlobal.h"
#include "KtShxFont.h"
#include "KtTrueTypeEngine.h"
#include "PvDbTestHost.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Records what the table asks the engine for and answers with a new font.
class KtFontTableTestEngine : public KtTrueTypeEngine
{
public:
    // The path and flags are recorded before the answer is chosen, so a refused request is counted
    // as well. A successful answer is a new font whose first reference goes to whoever called the
    // table.
    KtFont *createFont(const KtString &path, PvTtfDescriptor &descriptor) override
    {
        paths.emplace_back(path.kwszPtr());
        flags.push_back(descriptor.flags());
        return answer ? new KtShxFont : nullptr;
    }

    // Setting this to false makes the engine answer null, as if it could not build the font.
    bool answer = true;
    std::vector<std::wstring> paths;
    std::vector<std::uint32_t> flags;
};

class KtFontTableTest : public ::testing::Test
{
protected:
    // Every fixture test gets its own table, so keys cached by one test cannot be found by the
    // next. The runtime and the engine class are set up before the table.
    void SetUp() override
    {
        pvDbTestStartRuntime();
        (void)KtTrueTypeEngine::rxInit();
        KtFontTable::init();
    }

    // InstanceLifecycle calls uninit itself, so this call must also be harmless when the table is
    // already gone.
    void TearDown() override { KtFontTable::uninit(); }
};

// A decoded built-in shape: its pen path limits and where it leaves the pen.
struct KtFontTableShapeWalk
{
    // Stays false until the walk meets a closing 0 that is also the last byte.
    bool valid = false;
    // The limits start at 0, the pen's starting height, so minY is at most 0 and maxY at least 0
    // even for a shape that stays on one side of the baseline.
    int minY = 0, maxY = 0, endX = 0, endY = 0;
};

// Reads a byte as a two's complement offset: 127 stays 127, 128 becomes -128 and 0xDE (222)
// becomes -34.
int fontTableTestSigned(unsigned char b)
{
    return b < 128 ? b : b - 256;
}

// Walks the commands the generator writes: name, 1, 2, 8 dx dy, 9 (dx dy)... 0 0, 14 and 0.
KtFontTableShapeWalk fontTableWalkShape(const unsigned char *p, std::size_t size)
{
    KtFontTableShapeWalk walk;
    std::size_t i = 0;
    // The name runs up to its null byte, and the extra step below passes that byte. Without a
    // terminator the index ends beyond size, the command loop does not run and the walk stays
    // invalid.
    while (i < size && p[i] != 0)
        ++i;
    ++i;
    int x = 0, y = 0;
    // Checking the end of each move is enough, because the moves are straight lines. Moves between
    // strokes count towards the limits too, since the pen state is not tracked.
    auto move = [&](int dx, int dy) {
        x += dx;
        y += dy;
        walk.minY = std::min(walk.minY, y);
        walk.maxY = std::max(walk.maxY, y);
    };
    while (i < size) {
        const unsigned char code = p[i++];
        if (code == 0) {
            // A 0 in command position ends the shape, so bytes left after it mean that the stream
            // was split or decoded wrongly.
            walk.valid = i == size;
            walk.endX = x;
            walk.endY = y;
            return walk;
        }
        // These codes take no operands here. A command that follows 14 is still carried out: 2, 8
        // 0 -34, 14, 8 30 34, 0 ends at (30, 0) with minY at -34.
        if (code == 1 || code == 2 || code == 14)
            continue;
        // Both operands must lie inside the shape. A cut-off 8 falls through to the last branch
        // and gives an invalid walk.
        if (code == 8 && i + 2 <= size) {
            move(fontTableTestSigned(p[i]), fontTableTestSigned(p[i + 1]));
            i += 2;
        } else if (code == 9) {
            // Only a pair with both bytes 0 ends the list, so 0 5 is still a vertical move.
            while (i + 2 <= size && (p[i] != 0 || p[i + 1] != 0)) {
                move(fontTableTestSigned(p[i]), fontTableTestSigned(p[i + 1]));
                i += 2;
            }
            // Steps over the 0 0 pair. If the data ran out before one was found, this moves the
            // index past size, so the outer loop ends and the walk stays invalid.
            i += 2;
        } else {
            return walk;
        }
    }
    return walk;
}

struct KtFontTableStreamShape
{
    unsigned code;
    std::vector<unsigned char> bytes;
};

// The stream starts with one 6-byte entry per shape: a 2-byte code and a 4-byte offset, both low
// byte first, with offsets counted from the end of the index. The entry 20 00 00 00 00 00 gives
// code 32 at offset 0. Offsets must ascend, because each shape ends where the next entry's shape
// begins.
std::vector<KtFontTableStreamShape> fontTableSplitStream(const KtBuiltinFontData &font)
{
    std::vector<KtFontTableStreamShape> shapes;
    const std::size_t indexSize = static_cast<std::size_t>(font.count) * 6;
    std::vector<std::size_t> offsets;
    for (int i = 0; i < font.count; ++i) {
        const unsigned char *e = font.bytes + i * 6;
        shapes.push_back({static_cast<unsigned>(e[0] | e[1] << 8), {}});
        offsets.push_back(static_cast<std::size_t>(e[2] | e[3] << 8 | e[4] << 16 | e[5] << 24));
    }
    // The data length serves as the end of the last shape, so the loop below needs no special case
    // for it.
    offsets.push_back(static_cast<std::size_t>(font.dataLength));
    for (int i = 0; i < font.count; ++i)
        shapes[i].bytes.assign(font.bytes + indexSize + offsets[i],
                               font.bytes + indexSize + offsets[i + 1]);
    return shapes;
}

} // namespace

TEST(KtFontTable, BuiltinStreamsHoldTheListedShapes)
{
    // These 5 codes and the 95 from 32 to 126 make 100 shapes; the three added for the tolerance
    // font make 103. InstanceLifecycle expects the same totals after loading.
    std::set<unsigned> textCodes = {0, 10, 256, 257, 258};
    for (unsigned c = 32; c <= 126; ++c)
        textCodes.insert(c);
    std::set<unsigned> toleranceCodes = textCodes;
    toleranceCodes.insert({130, 131, 132});

    struct Case
    {
        const char *name;
        const KtBuiltinFontData &font;
        std::set<unsigned> codes;
        std::uint32_t flags;
        const char *info;
    };

    const Case cases[] = {
            {"text", ktBuiltinTextFont(), textCodes, 0x008, "romansmr font"},
            {"tolerance", ktBuiltinToleranceFont(), toleranceCodes, 0x048, "tolerance font"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The size covers the index as well as the shape data, with no gap or header between them.
        EXPECT_EQ(c.font.size, static_cast<std::uint32_t>(c.font.count * 6 + c.font.dataLength));
        EXPECT_EQ(c.font.fontFlags, c.flags);
        EXPECT_EQ(c.font.above, 21);
        EXPECT_EQ(c.font.below, 6);
        EXPECT_EQ(c.font.modes, 2);
        std::set<unsigned> codes;
        for (const KtFontTableStreamShape &shape : fontTableSplitStream(c.font)) {
            SCOPED_TRACE(shape.code);
            codes.insert(shape.code);
            if (shape.code == 0) {
                // Shape 0 holds no drawing commands and is compared byte for byte: the text with
                // its null byte, then 21, 6 and 2, the same values as above, below and modes, then
                // a closing 0.
                const std::vector<unsigned char> expected = [&] {
                    std::vector<unsigned char> v(c.info, c.info + std::strlen(c.info) + 1);
                    v.insert(v.end(), {21, 6, 2, 0});
                    return v;
                }();
                EXPECT_EQ(shape.bytes, expected);
                continue;
            }
            // Every glyph draws inside the font's box and leaves the pen on the baseline,
            // moved forward; the line feed moves straight down.
            const KtFontTableShapeWalk walk =
                    fontTableWalkShape(shape.bytes.data(), shape.bytes.size());
            // Ends the test here, because the limits and end point of an invalid walk cover only
            // part of the shape.
            ASSERT_TRUE(walk.valid);
            if (shape.code == 10) {
                EXPECT_EQ(walk.endX, 0);
                EXPECT_LT(walk.endY, 0);
            } else {
                EXPECT_LE(walk.maxY, 21);
                EXPECT_GE(walk.minY, -6);
                EXPECT_GT(walk.endX, 0);
                EXPECT_EQ(walk.endY, 0);
            }
        }
        EXPECT_EQ(codes, c.codes);
    }

    // The tolerance font keeps its own symbols where the text font has "~", "`" and "n".
    const auto text = fontTableSplitStream(ktBuiltinTextFont());
    const auto tolerance = fontTableSplitStream(ktBuiltinToleranceFont());
    // A missing code gives an empty vector, and two of those would compare equal. The code sets
    // compared above are what show that the shapes used here exist.
    auto bytesOf = [](const std::vector<KtFontTableStreamShape> &shapes, unsigned code) {
        for (const auto &s : shapes) {
            if (s.code == code)
                return s.bytes;
        }
        return std::vector<unsigned char>();
    };
    EXPECT_EQ(bytesOf(tolerance, 126), bytesOf(text, 256));
    EXPECT_EQ(bytesOf(tolerance, 96), bytesOf(text, 257));
    EXPECT_EQ(bytesOf(tolerance, 110), bytesOf(text, 258));
    // Guards the three comparisons above: the tolerance font must really differ from the text font
    // at "n".
    EXPECT_NE(bytesOf(tolerance, 110), bytesOf(text, 110));

    const KtBuiltinFontData &shape = ktBuiltinShapeFont();
    const std::vector<unsigned char> shapeStream(shape.bytes, shape.bytes + shape.size);
    // The first six bytes are the index entry for code 32 and the other ten its data, which opens
    // with the null byte of an empty name.
    const std::vector<unsigned char> expected = {0x20, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02,
                                                 0x08, 0x00, 0xDE, 0x0E, 0x08, 0x1E, 0x22, 0x00};
    EXPECT_EQ(shapeStream, expected);
    EXPECT_EQ(shape.count, 1);
    EXPECT_EQ(shape.dataLength, 10);
    EXPECT_EQ(shape.fontFlags, 0x100u);
}

TEST_F(KtFontTableTest, InstanceLifecycle)
{
    KtFontTable *table = KtFontTable::fontTable();
    ASSERT_NE(table, nullptr);
    // SetUp has already made the table, so this second init must keep it and its fonts instead of
    // replacing them.
    KtFontTable::init();
    EXPECT_EQ(KtFontTable::fontTable(), table);
    ASSERT_NE(table->textFont(), nullptr);
    ASSERT_NE(table->toleranceFont(), nullptr);
    ASSERT_NE(table->shapeFont(), nullptr);
    EXPECT_EQ(table->textFont()->flags(), 0x008u);
    EXPECT_EQ(table->toleranceFont()->flags(), 0x048u);
    EXPECT_EQ(table->shapeFont()->flags(), 0x100u);

    // The compiled-in shapes are loaded, information shape and all.
    struct Case
    {
        const char *name;
        KtShxFont *font;
        std::vector<unsigned short> codes;
        const char *info;
    };

    const Case cases[] = {
            {"text", table->textFont(), {10, 32, 65, 126, 256, 257, 258}, "romansmr font"},
            {"tolerance",
             table->toleranceFont(),
             {96, 110, 126, 130, 131, 132, 258},
             "tolerance font"},
            {"shape", table->shapeFont(), {32}, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (unsigned short code : c.codes)
            EXPECT_TRUE(c.font->hasCharacter(code)) << code;
        // This holds for the shape font too, although its stream has no information shape to take
        // a height from.
        EXPECT_DOUBLE_EQ(c.font->getAbove(), 21.0);
        if (c.info) {
            EXPECT_STREQ(c.font->shapeNameByIndex(0), c.info);
        }
    }
    EXPECT_EQ(table->textFont()->shapeIndex().size(), 100u);
    EXPECT_EQ(table->toleranceFont()->shapeIndex().size(), 103u);
    EXPECT_EQ(table->shapeFont()->shapeIndex().size(), 1u);
    EXPECT_FALSE(table->textFont()->hasCharacter(130));

    KtFontTable::uninit();
    EXPECT_EQ(KtFontTable::fontTable(), nullptr);
    // With no table left, the static lookups must answer null instead of reaching for an instance.
    KtString path;
    EXPECT_EQ(KtFontTable::getFontByKey(L"any", path), nullptr);
    EXPECT_EQ(KtFontTable::getFont(KtString(L"a.shx")), nullptr);
}

TEST_F(KtFontTableTest, UnreadableShxGetsTheTextFontWithItsCountRaised)
{
    const PvTempDir dir;
    ASSERT_TRUE(dir.isValid());
    // A directory with a matching name can exist and yet hold no font data, which a mere existence
    // check would miss.
    ASSERT_EQ(::mkdir(dir.path("folder.shx").c_str(), 0700), 0);
    FILE *file = std::fopen(dir.path("notshx.SHX").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("not a font\r\n\x1a", file);
    std::fclose(file);

    KtShxFont *textFont = KtFontTable::fontTable()->textFont();
    // The table's own use of the font is already in this count, so the test compares against it
    // and assumes no fixed number.
    const int count = textFont->refCount();
    const std::wstring names[] = {dir.wpath("missing.shx"), dir.wpath("folder.shx"),
                                  dir.wpath("notshx.SHX"), L""};
    int taken = 0;
    for (const std::wstring &name : names) {
        SCOPED_TRACE(std::string(name.begin(), name.end()));
        KtFont *font = KtFontTable::getFont(KtString(name.c_str()));
        // An empty name must not lead to the text font, so it adds nothing to taken.
        if (name.empty()) {
            EXPECT_NE(font, textFont);
            continue;
        }
        EXPECT_EQ(font, textFont);
        EXPECT_EQ(textFont->refCount(), count + ++taken);
    }
    // Each fallback handed the caller one reference; giving them back must restore the starting
    // count.
    for (int i = 0; i < taken; ++i)
        KtFont::release(textFont);
    EXPECT_EQ(textFont->refCount(), count);
}

TEST_F(KtFontTableTest, ReadsShxFilesOfBoundedSize)
{
    const std::vector<PvFuzzSeed> seeds = pvFuzzSeeds("shx-font");
    const auto seed = std::find_if(seeds.begin(), seeds.end(),
                                   [](const PvFuzzSeed &s) { return s.name == "font.shx"; });
    // The seed is dereferenced below, so the test cannot go on without it.
    ASSERT_NE(seed, seeds.end());
    const PvTempDir dir;
    ASSERT_TRUE(dir.isValid());
    FILE *file = std::fopen(dir.path("small.shx").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(seed->bytes.data(), 1, seed->bytes.size(), file);
    std::fclose(file);
    // The same font padded past 16 MiB (a sparse file) is not read.
    file = std::fopen(dir.path("huge.shx").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(seed->bytes.data(), 1, seed->bytes.size(), file);
    // The length becomes 16777217, one byte over the limit. Font bytes still in the stdio buffer
    // are written at the start of the file by fclose and leave this length as it is.
    ASSERT_EQ(::ftruncate(::fileno(file), 16 * 1024 * 1024 + 1), 0);
    std::fclose(file);

    KtShxFont *textFont = KtFontTable::fontTable()->textFont();
    KtFont *font = KtFontTable::getFont(KtString(dir.wpath("small.shx").c_str()));
    ASSERT_NE(font, nullptr);
    EXPECT_NE(font, textFont);
    // The single reference belongs to the caller, and the release below gives it up.
    EXPECT_EQ(font->refCount(), 1);
    KtFont::release(font);

    font = KtFontTable::getFont(KtString(dir.wpath("huge.shx").c_str()));
    EXPECT_EQ(font, textFont);
    KtFont::release(font);
}

TEST_F(KtFontTableTest, OtherNamesGoToTheTrueTypeEngine)
{
    // The registry is given the address of this local object, so the entry has to be removed
    // before the test returns.
    KtFontTableTestEngine engine;
    unsigned int id = 0;
    (void)ktrxSysRegistry()->atPut(L"TT_FONT_ENGINE", &engine, id);

    // Only a name that ends in ".shx" counts as a shape font: "shx" lacks the dot, and the last
    // name has the ending in the middle.
    const wchar_t *names[] = {L"arial.ttf", L"shx", L"font.shx.ttc"};
    for (const wchar_t *name : names) {
        KtFont *font = KtFontTable::getFont(KtString(name));
        EXPECT_NE(font, nullptr);
        KtFont::release(font);
    }
    ASSERT_EQ(engine.paths.size(), 3u);
    EXPECT_EQ(engine.paths[1], L"shx");
    for (std::uint32_t flags : engine.flags)
        EXPECT_EQ(flags, 0x100u);

    // With a descriptor and a path, both must reach the engine unchanged. A refusal comes back as
    // null, without the text font that unreadable .shx names get.
    PvTtfDescriptor descriptor(PvTtfDescriptor::kBold | 0x0022, L"", L"Arial");
    engine.answer = false;
    EXPECT_EQ(KtFontTable::getFont(descriptor, L"/fonts/arial.ttf"), nullptr);
    EXPECT_EQ(engine.flags.back(), descriptor.flags());
    EXPECT_EQ(engine.paths.back(), L"/fonts/arial.ttf");

    (void)ktrxSysRegistry()->remove(L"TT_FONT_ENGINE");
    EXPECT_EQ(KtFontTable::getFont(KtString(L"arial.ttf")), nullptr);
    // Three names and one refused request make 4; the lookup after the removal must not reach the
    // engine.
    EXPECT_EQ(engine.paths.size(), 4u);
}

TEST(KtFontTable, FontKey)
{
    struct Case
    {
        const char *name;
        PvTtfDescriptor descriptor;
        const wchar_t *key;
    };

    // The key is the typeface, or the file name if there is none, then a digit for bold, a digit
    // for italic, and the second and lowest flag bytes as three decimal digits each. For italic |
    // 0x8600 | 2 that is 0, 1, 134 and 002.
    const Case cases[] = {
            {"bold", {PvTtfDescriptor::kBold | 34, L"arial.ttf", L"Arial"}, L"Arial10000034"},
            {"italic, set 134",
             {PvTtfDescriptor::kItalic | 0x8600 | 2, L"simsun.ttc", L"SimSun"},
             L"SimSun01134002"},
            {"no typeface", {0x100, L"my.ttf", L""}, L"my.ttf00001000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(KtFontTable::getFontKey(c.descriptor).kwszPtr(), c.key);
    }
}

TEST_F(KtFontTableTest, CacheKeysIgnoreCaseAndKeepCounts)
{
    auto *first = new KtShxFont;
    auto *second = new KtShxFont;
    KtFontTable::addFontByKey(L"Arial10000034", first, L"/a/ARIAL.TTF");
    // A failed lookup must leave the caller's path as it was, which a preset value makes visible.
    KtString path = L"unchanged";
    EXPECT_EQ(KtFontTable::getFontByKey(L"nothere", path), nullptr);
    EXPECT_STREQ(path.kwszPtr(), L"unchanged");
    EXPECT_EQ(KtFontTable::getFontByKey(L"ARIAL10000034", path), first);
    EXPECT_STREQ(path.kwszPtr(), L"/a/ARIAL.TTF");

    // Overwriting releases nothing: the first font is still the caller's.
    KtFontTable::addFontByKey(L"arial10000034", second, L"/b/arial.ttf");
    // The replacement used the same entry despite the different case. The built-in fonts are not
    // part of this size.
    EXPECT_EQ(KtFontTable::fontTable()->size(), 1u);
    EXPECT_EQ(KtFontTable::getFontByKey(L"Arial10000034", path), second);
    EXPECT_STREQ(path.kwszPtr(), L"/b/arial.ttf");
    // Neither adding a font nor looking it up takes a reference, so both counts are still the 1
    // from creation.
    EXPECT_EQ(first->refCount(), 1);
    EXPECT_EQ(second->refCount(), 1);

    // Removing by key hands the font back without releasing it.
    KtFontTable::removeFontAt(KtString(L"ARIAL10000034"));
    // An unknown key is ignored.
    KtFontTable::removeFontAt(KtString(L"never added"));
    EXPECT_EQ(KtFontTable::fontTable()->size(), 0u);
    EXPECT_EQ(second->refCount(), 1);
    // The table no longer refers to either font, so the test can delete both directly.
    delete first;
    delete second;
}

TEST_F(KtFontTableTest, RemoveByPositionReleasesInKeyOrder)
{
    // Added out of order and in mixed case, these sort as a, B, C, d, e. The fonts vector keeps
    // the order of adding, so "a" is fonts[3] and "d" is fonts[2].
    const wchar_t *keys[] = {L"e", L"B", L"d", L"a", L"C"};
    std::vector<KtShxFont *> fonts;
    for (const wchar_t *key : keys) {
        fonts.push_back(new KtShxFont);
        fonts.back()->addRef(); // one reference stays here to watch the release
        KtFontTable::addFontByKey(key, fonts.back(), key);
    }
    // Positions run from 0 to 4 here, so 5 is just past the end and must change nothing.
    KtFontTable::removeFontAt(5u);
    EXPECT_EQ(KtFontTable::fontTable()->size(), 5u);

    KtFontTable::removeFontAt(0u); // "a"
    KtString path;
    EXPECT_EQ(KtFontTable::getFontByKey(L"A", path), nullptr);
    // The count went from 2 to 1: unlike removal by key, removal by position releases the table's
    // reference.
    EXPECT_EQ(fonts[3]->refCount(), 1);
    KtFontTable::removeFontAt(2u); // "d" of b, c, d, e
    EXPECT_EQ(KtFontTable::getFontByKey(L"d", path), nullptr);
    EXPECT_EQ(fonts[2]->refCount(), 1);
    EXPECT_EQ(KtFontTable::fontTable()->size(), 3u);

    // clear releases the rest and keeps the built-in fonts.
    KtFontTable::fontTable()->clear();
    EXPECT_EQ(KtFontTable::fontTable()->size(), 0u);
    for (KtShxFont *font : fonts) {
        // Each font, whether removed by position or by clear, must have been released exactly
        // once, leaving the reference that the test holds.
        EXPECT_EQ(font->refCount(), 1);
        delete font;
    }
    EXPECT_NE(KtFontTable::fontTable()->textFont(), nullptr);
}
