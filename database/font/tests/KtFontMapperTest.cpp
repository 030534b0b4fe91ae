// Tests of the font map and of the reader of the user's big-font list.

#include "KtFontMapper.h"

#include "KtReadUserDefBigfontIni.h"
#include "KtRxModuleGlobal.h"
#include "PvCharMapper.h"
#include "PvDbFontMapFuzzDriver.h"
#include "PvDbTestHost.h"
#include "PvFlatMemBuf.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cwchar>
#include <map>
#include <string>
#include <vector>

namespace {

// The font map is static and shared by the whole process, so each test has to leave it unloaded
// for the next one.
class KtFontMapperTest : public ::testing::Test
{
protected:
    void TearDown() override { KtFontMapper::uninit(); }

    // Adds the text to whatever map is already loaded; a test that wants a fresh map calls uninit
    // first. The stream ends with this call, so later lookups work from the parsed entries alone.
    static void load(const std::string &text)
    {
        PvFlatMemBuf stream;
        stream.open(text.data(), static_cast<std::uint32_t>(text.size()), 0);
        KtFontMapper::init(&stream);
    }

    // Follows substitutes to the end of the chain. The text is copied into the result while the
    // temporary KtString still exists.
    static std::wstring nested(const wchar_t *name)
    {
        return KtFontMapper::lookUpNesting(KtString(name)).kwszPtr();
    }

    // Takes one step only: the substitute written on the name's own line, or empty.
    static std::wstring plain(const wchar_t *name)
    {
        return KtFontMapper::lookUp(KtString(name)).kwszPtr();
    }
};

// A host whose findFile looks in one folder.
class KtFontMapperTestHost : public PvDbTestHost
{
public:
    Tavo::ErrorStatus findFile(wchar_t *buffer, int size, const wchar_t *fileName, KtDbDatabase *,
                               FindFileHint) override
    {
        const std::wstring path = folder + L"/" + fileName;
        // Opening the file is the test for its existence. The path is narrowed character by
        // character, so folder and file name must be plain ASCII.
        FILE *file = std::fopen(std::string(path.begin(), path.end()).c_str(), "rb");
        if (!file)
            return Tavo::eFileNotFound;
        std::fclose(file);
        // The comparison includes equality because the ending null needs a place too: a path of 10
        // characters takes a buffer of 11.
        if (static_cast<int>(path.size()) >= size)
            return Tavo::eBufferTooSmall;
        std::wcscpy(buffer, path.c_str());
        return Tavo::eOk;
    }

    std::wstring folder;
};

void fontMapperTestWrite(const std::string &path, const std::string &text)
{
    // Binary mode keeps the line ends exactly as the test wrote them. A failed ASSERT leaves only
    // this helper, and the calling test goes on.
    FILE *file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

} // namespace

TEST_F(KtFontMapperTest, ChainsAndNameVariants)
{
    // Windows and Unix line ends are mixed on purpose. SIMPLEX has no line of its own, so TXT can
    // reach SIMPLEX2.SHX only by way of the SIMPLEX.SHX line.
    load("romans.shx;simplex.shx\r\nTXT;SIMPLEX\r\nSIMPLEX.SHX;SIMPLEX2.SHX\r\n"
         "arial.ttf;ARIALUNI.TTF\nARIALUNI.TTF;other.shx\nodd;font.pfb\n");
    ASSERT_TRUE(KtFontMapper::isLoaded());

    struct Case
    {
        const wchar_t *name;
        const wchar_t *answer;
    };

    // romans.shx goes to SIMPLEX.SHX and from there to SIMPLEX2.SHX, which has no line and ends
    // the chain. ARIALUNI.TTF does have a line, to other.shx, but it isn't followed. Directories,
    // letter case and trailing underscores don't hinder a match, and answers come back in
    // capitals.
    const Case cases[] = {
            {L"romans.shx", L"SIMPLEX2.SHX"},
            {L"TXT", L"SIMPLEX2.SHX"},
            {L"C:\\fonts\\romans.shx", L"SIMPLEX2.SHX"},
            {L"TXT__.SHX", L"SIMPLEX2.SHX"},
            {L"Arial.TTF", L"ARIALUNI.TTF"}, // a TrueType answer is final
            {L"odd", L"FONT.PFB"},           // another extension stays
            {L"simplex2.shx", L""},
            {L"unknown", L""},
            {L"C:\\dir\\", L""},
            {L"_.shx", L""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name, c.name + std::wcslen(c.name)));
        EXPECT_EQ(nested(c.name), c.answer);
    }
    // One step stops at SIMPLEX.SHX, where the nested lookup of the same name went on to
    // SIMPLEX2.SHX.
    EXPECT_EQ(plain(L"romans.SHX"), L"SIMPLEX.SHX");
    // The underscores are dropped only by the nested lookup; here the name has to match a line as
    // it stands.
    EXPECT_EQ(plain(L"TXT__.SHX"), L"");
    // The flag chooses between one step, which gives SIMPLEX, and the whole chain.
    EXPECT_STREQ(KtFontMapper::getName(L"txt", false).kwszPtr(), L"SIMPLEX");
    EXPECT_STREQ(KtFontMapper::getName(L"txt", true).kwszPtr(), L"SIMPLEX2.SHX");
}

TEST_F(KtFontMapperTest, FileRules)
{
    struct Case
    {
        const char *name;
        std::string file;
        const wchar_t *lookUp;
        const wchar_t *answer;
        bool loaded;
    };

    // Blanks are kept on both sides of the separator, so the line " a;b" doesn't answer for "a".
    // An empty substitute still takes the name: after "a;" the later "a;b" is ignored, since the
    // first line wins. Byte 0xE9 is read as the character U+00E9.
    const Case cases[] = {
            {"first line wins", "A.SHX;one\na.shx;two\n", L"a.Shx", L"ONE", true},
            {"space after the separator", "a; b\n", L"A", L" B", true},
            {"spaces belong to the name", " a;b\n", L"a", L"", true},
            {"further separators dropped", "a;b;c\n", L"a", L"BC", true},
            {"last line without its end", "a;b", L"a", L"B", true},
            {"last line with empty substitute", "a;", L"a", L"", true},
            {"line without separator", "a b\n", L"a b", L"", true},
            {"empty substitute hides later lines", "a;\na;b\n", L"a", L"", true},
            {"bytes above 127", "\xE9.shx;b\n", L"\u00E9.SHX", L"B", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        load(c.file);
        EXPECT_EQ(plain(c.lookUp), c.answer);
        // Without this the entries would pile up, and an earlier line for the same name would win
        // over the case under test.
        KtFontMapper::uninit();
    }

    load("a;\n");
    load("b;c\n"); // adds to what is there
    EXPECT_EQ(plain(L"b"), L"C");
    KtFontMapper::uninit();
    EXPECT_FALSE(KtFontMapper::isLoaded());
    EXPECT_EQ(plain(L"b"), L"");
    EXPECT_EQ(nested(L"b"), L"");
    // A null stream gives an empty map that still counts as loaded.
    KtFontMapper::init(nullptr);
    EXPECT_TRUE(KtFontMapper::isLoaded());
}

TEST_F(KtFontMapperTest, CyclesEndWithTheLastSubstitute)
{
    // Traced for a.shx: its line gives B.SHX, whose line gives A.SHX; A.SHX is already being
    // resolved and answers empty, so A.SHX is the result.
    load("SELF.SHX;self.shx\nA.SHX;B.SHX\nB.SHX;A.SHX\nX;Y\nY;X\nP__.SHX;P.SHX\n");
    // The lookup of a name already being resolved answers empty, so each chain stops at the
    // substitute that would lead back.
    EXPECT_EQ(nested(L"self.shx"), L"SELF.SHX");
    EXPECT_EQ(nested(L"a.shx"), L"A.SHX");
    EXPECT_EQ(nested(L"b.shx"), L"B.SHX");
    EXPECT_EQ(nested(L"x"), L"X");
    EXPECT_EQ(nested(L"p__.shx"), L"P.SHX");

    // A chain far longer than any real map stops too.
    std::string chain;
    for (int i = 0; i < 5000; ++i)
        chain += "F" + std::to_string(i) + ".SHX;F" + std::to_string(i + 1) + ".SHX\n";
    KtFontMapper::uninit();
    load(chain);
    // Only a non-empty answer is required; how far along the chain the lookup gets is left open.
    EXPECT_FALSE(nested(L"F0.SHX").empty());
}

TEST(KtReadUserDefBigfontIni, ParsesTheListRules)
{
    const PvTempDir dir;
    ASSERT_TRUE(dir.isValid());
    // The line is 611 characters long with its end. Its entry must not appear, and the after.shx
    // line behind it must still be read whole.
    const std::string longLine = "long.shx;9" + std::string(600, ' ') + "\n";
    fontMapperTestWrite(dir.path("BIGFONT.INI"), "# user big fonts\n"
                                                 "\n"
                                                 "spaced.shx ; 3\n"
                                                 "UPPER.SHX;4\n"
                                                 "nofont.fnt;1\n"
                                                 "#commented.shx;1\n"
                                                 "twice.shx;2\n"
                                                 "twice.shx;4\n"
                                                 "semi.shx;1;2\n"
                                                 "empty.shx;\n"
                                                 "zero.shx;0\n"
                                                 "shx;1\n"
                                                         + longLine + "after.shx;5\n");
    std::map<std::wstring, int> fontMap;
    KtReadUserDefBigfontIni::GetInstance()->ReadBigfontIni(dir.wpath("BIGFONT.INI").c_str(),
                                                           fontMap);
    // Here the last of two equal names wins, unlike in the font map, and names keep their case.
    // "1;2" is read as 12 because the second separator drops out. An empty or zero value, a name
    // not ending in .shx and a line starting with # give no entry.
    const std::map<std::wstring, int> expected = {{L"spaced.shx", 3},
                                                  {L"UPPER.SHX", 4},
                                                  {L"twice.shx", 4},
                                                  {L"semi.shx", 12},
                                                  {L"after.shx", 5}};
    EXPECT_EQ(fontMap, expected);

    KtReadUserDefBigfontIni::GetInstance()->ReadBigfontIni(dir.wpath("missing.ini").c_str(),
                                                           fontMap);
    // A list that can't be opened leaves the caller's map as it was, neither cleared nor extended.
    EXPECT_EQ(fontMap, expected);
}

TEST(KtReadUserDefBigfontIni, FoundThroughTheHost)
{
    pvDbTestStartRuntime();
    const PvTempDir dir;
    ASSERT_TRUE(dir.isValid());
    CReadUserDefBigfontIni *reader = KtReadUserDefBigfontIni::GetInstance();
    wchar_t buffer[1024] = {};
    EXPECT_FALSE(reader->findFile(buffer, 1024, L"BIGFONT.INI")); // no host

    // The host is a local, so it has to be taken out of the global services before the test
    // returns.
    KtFontMapperTestHost host;
    host.folder = dir.wpath();
    (void)ktdbSetHostApplicationServices(&host);
    EXPECT_FALSE(reader->findFile(buffer, 1024, L"BIGFONT.INI")); // no file yet

    fontMapperTestWrite(dir.path("BIGFONT.INI"), "myfont.shx;1 # Japanese\n");
    ASSERT_TRUE(reader->findFile(buffer, 1024, L"BIGFONT.INI"));
    EXPECT_EQ(std::wstring(buffer), dir.wpath("BIGFONT.INI"));
    // Four characters can't hold even "/BIGFONT.INI", so the host refuses and the search fails
    // although the file exists.
    EXPECT_FALSE(reader->findFile(buffer, 4, L"BIGFONT.INI"));

    // Both globals outlive a test. The list is read when the flag is false, so it is cleared here
    // to force a read and again at the end to leave nothing behind.
    g_mapCP2Bigfont.clear();
    g_bUserBigfontLoaded = false;
    // MyFont.shx matches the listed myfont.shx without regard to case, and the text after the
    // number doesn't disturb the 1.
    EXPECT_EQ(PvCharMapper::getCpIndexByBigFont(L"MyFont.shx", reader), 1);
    EXPECT_EQ(g_mapCP2Bigfont, (std::map<std::wstring, int>{{L"myfont.shx", 1}}));
    EXPECT_TRUE(g_bUserBigfontLoaded);
    (void)ktdbSetHostApplicationServices(nullptr);
    g_mapCP2Bigfont.clear();
    g_bUserBigfontLoaded = false;
}

TEST(KtFontMapper, FuzzSeedsReplay)
{
    const std::vector<PvFuzzSeed> seeds = pvFuzzSeeds("font-map");
    for (const PvFuzzSeed &seed : seeds) {
        SCOPED_TRACE(seed.name);
        EXPECT_EQ(PvDbFontMapFuzz::run(seed.bytes.data(), seed.bytes.size()), 0);
    }
    // With no seeds the loop would pass without testing anything.
    EXPECT_FALSE(seeds.empty());
    // This test has no fixture to clean up after it, so the driver itself must leave the map
    // unloaded.
    EXPECT_FALSE(KtFontMapper::isLoaded());
}
