// TrueType file parameters, the TrueType engine and the installed faces.

#include "KtFont.h"
#include "KtFontServices.h"
#include "KtGeExtents3d.h"
#include "KtGePoint2d.h"
#include "KtString.h"
#include "KtTTFInfoGetter.h"
#include "KtTrueTypeEngine.h"
#include "PvDbTestHost.h"
#include "PvDbTrueTypeNameFuzzDriver.h"
#include "PvGiRecordingGeometry.h"
#include "PvTestTrueTypeFont.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace TtfNames = PvDbTrueTypeNameFuzz;

// Checks the path from raw font bytes to drawn glyphs: reading family and style names out of a
// file, creating fonts through the engine, and querying the installed faces. The parameter tests
// build small font images in memory and read them from a memory stream, or from a temporary file
// when the font services need a path. The engine tests start the test runtime and hold a host
// scope while fonts are made, and they release each font they get. The face queries share a
// process-wide enumeration counter, so they compare it before and after a call. Tests that need
// installed fonts skip themselves when those are absent.
const char *const kTrueTypeDejaVuDir = "/usr/share/fonts/truetype/dejavu/";

// Only the regular sans face is probed, so a true result does not promise the other faces in the
// folder. Tests that use more of them check each file themselves.
bool ktTrueTypeHasDejaVu()
{
    return std::filesystem::exists(std::string(kTrueTypeDejaVuDir) + "DejaVuSans.ttf");
}

// Going through a filesystem path converts the narrow name to the wide text KtString takes.
// Nothing checks that the file exists.
KtString ktTrueTypeDejaVu(const char *file)
{
    return KtString(
            std::filesystem::path(std::string(kTrueTypeDejaVuDir) + file).wstring().c_str());
}

/// A file in a fresh temporary folder, removed with the folder.
class KtTrueTypeTempFile
{
public:
    explicit KtTrueTypeTempFile(const std::string &bytes, const char *name = "face.ttf")
    {
        // The folder name comes from the object's own address, so two of these objects alive
        // together in one process get different folders even when both use the default file name.
        m_dir = std::filesystem::temp_directory_path()
                / ("pv-ttf-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::filesystem::create_directories(m_dir);
        m_path = m_dir / name;
        // The stream is a temporary that closes at the end of this statement, so the bytes are
        // flushed before anyone asks for the path. Binary mode keeps the font bytes as they are.
        std::ofstream(m_path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    }

    ~KtTrueTypeTempFile()
    {
        // The overload taking an error code reports a failed removal there instead of throwing,
        // which matters because an exception leaving a destructor ends the program.
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }

    KtString path() const { return KtString(m_path.wstring().c_str()); }

private:
    std::filesystem::path m_dir;
    std::filesystem::path m_path;
};

// Result of one in-memory parse. The flags start false, so a true value after the parse was set by
// the parser.
struct KtTrueTypeParsed
{
    bool ok = false;
    std::wstring family;
    bool bold = false;
    bool italic = false;
};

KtTrueTypeParsed ktTrueTypeParse(const std::string &bytes)
{
    KtTrueTypeParsed parsed;
    KtString family;
    // The style flags are passed by reference straight into the result, so they are visible even
    // when the parse fails. The "no family" case relies on this: it expects failure together with
    // bold set.
    parsed.ok = TtfNames::run(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size(),
                              family, parsed.bold, parsed.italic);
    parsed.family = family.kwszPtr();
    return parsed;
}

// The file object lives until the return value has been computed, then its folder goes. The
// descriptor is the caller's, so a test can fill it beforehand and see what a success or a failure
// changes.
bool ktTrueTypeFromFile(const std::string &bytes, PvTtfDescriptor &descriptor)
{
    KtTrueTypeTempFile file(bytes);
    KtDbFontServices services;
    return services.getTTFParamFromFile(file.path(), descriptor);
}

} // namespace

TEST(KtTrueTypeParams, NamesOfOneFont)
{
    struct Case
    {
        const char *what;
        std::vector<TtfNames::NameRecord> records;
        // Empty selects the 0x00010000 version number; otherwise the first four characters become
        // the font's leading tag.
        std::string tag;
        bool ok;
        // Compared only when the parse should succeed; the two flags below are compared in both
        // outcomes.
        const wchar_t *family;
        bool bold;
        bool italic;
    };

    // Equal family names collapse into one, while different ones are joined with " & " in record
    // order. The 8-bit family is 13 bytes long with a null after the eighth, so only "Mac Face"
    // may come back, and "BOLD" shows that the style match ignores case. U+20000 is stored as the
    // pair D840 DC00 and must return as one character. The "italic" case puts the style record
    // first, so the result must not depend on the family coming before it.
    const std::vector<Case> cases = {
            {"two languages",
             {TtfNames::unicodeName(1, L"Arial"), TtfNames::unicodeName(1, L"Arial"),
              TtfNames::unicodeName(2, L"Regular")},
             "",
             true,
             L"Arial",
             false,
             false},
            {"joined families",
             {TtfNames::unicodeName(1, L"SimSun"), TtfNames::unicodeName(1, L"\u5b8b\u4f53")},
             "",
             true,
             L"SimSun & \u5b8b\u4f53",
             false,
             false},
            {"bold italic",
             {TtfNames::unicodeName(1, L"Face"), TtfNames::unicodeName(2, L"Bold Italic")},
             "",
             true,
             L"Face",
             true,
             true},
            {"italic",
             {TtfNames::unicodeName(2, L"Italic"), TtfNames::unicodeName(1, L"Face")},
             "",
             true,
             L"Face",
             false,
             true},
            {"8-bit names",
             {TtfNames::NameRecord{1, 0, 1, std::string("Mac Face\0junk", 13)},
              TtfNames::NameRecord{1, 0, 2, "BOLD"}},
             "",
             true,
             L"Mac Face",
             true,
             false},
            {"surrogate pair",
             {TtfNames::unicodeName(1, L"A\U00020000")},
             "",
             true,
             L"A\U00020000",
             false,
             false},
            {"OTTO", {TtfNames::unicodeName(1, L"Open")}, "OTTO", true, L"Open", false, false},
            {"true", {TtfNames::unicodeName(1, L"Mac")}, "true", true, L"Mac", false, false},
            {"wOFF", {TtfNames::unicodeName(1, L"Web")}, "wOFF", false, L"", false, false},
            {"encoding 10 ignored",
             {TtfNames::NameRecord{3, 10, 1, TtfNames::utf16be(L"Skip")},
              TtfNames::unicodeName(1, L"Kept")},
             "",
             true,
             L"Kept",
             false,
             false},
            {"only encoding 10",
             {TtfNames::NameRecord{3, 10, 1, TtfNames::utf16be(L"Skip")}},
             "",
             false,
             L"",
             false,
             false},
            {"no family", {TtfNames::unicodeName(2, L"Bold")}, "", false, L"", true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const KtTrueTypeParsed parsed = ktTrueTypeParse(TtfNames::font(c.records, c.tag));
        EXPECT_EQ(parsed.ok, c.ok);
        if (c.ok) {
            EXPECT_EQ(parsed.family, c.family);
        }
        EXPECT_EQ(parsed.bold, c.bold);
        EXPECT_EQ(parsed.italic, c.italic);
    }
}

TEST(KtTrueTypeParams, DamagedFontsFailWithoutReadingPastTheEnd)
{
    // The image is 70 bytes: 12 for the offset table, 32 for two table records, 6 for the name
    // header, 12 for one name record and 8 for "Face" in UTF-16. The loop below therefore cuts at
    // 0 to 61 bytes, the last cut losing the final byte of the name record.
    const std::string good = TtfNames::font({TtfNames::unicodeName(1, L"Face")});
    // Every cut short of the strings fails, and none throws.
    for (std::size_t size = 0; size < good.size() - 8; ++size) {
        SCOPED_TRACE(size);
        EXPECT_FALSE(ktTrueTypeParse(good.substr(0, size)).ok);
    }

    struct Patch
    {
        const char *what;
        // Byte offset into the good image; the bytes there are overwritten, not inserted.
        std::size_t at;
        std::string bytes;
    };

    // Offsets follow the builder's layout. The table count is at 4 and the first table record at
    // 12; the second record, for the name table, is at 28 with its offset field at 36. The name
    // table starts at 44, with its record count at 46. The single name record starts at 50, its
    // string length at 58 and string offset at 60. Changing the builder's table order or count
    // moves these. The last literal ends at its null, so one byte is replaced; the next is already
    // zero, giving offset 0xFF00.
    const std::vector<Patch> patches = {
            {"no tables", 4, std::string("\0\0", 2)},
            {"table count beyond the data", 4, "\xff\xff"},
            {"empty tag ends the search", 12, std::string(4, '\0')},
            {"name table beyond the data", 12 + 16 + 8, "\x7f\xff\xff\xff"},
            {"no name records", 44 + 2, std::string("\0\0", 2)},
            {"name count beyond the data", 44 + 2, "\xff\xff"},
            {"string beyond the data", 44 + 6 + 8, "\xff\xff"},
            {"string offset beyond the data", 44 + 6 + 10, "\xff\x00"},
    };
    for (const Patch &p : patches) {
        SCOPED_TRACE(p.what);
        // Each patch starts from a new copy, so a case fails because of its own damage alone. The
        // replacement has the same length as what it covers, which keeps all later offsets valid.
        std::string bad = good;
        bad.replace(p.at, p.bytes.size(), p.bytes);
        EXPECT_FALSE(ktTrueTypeParse(bad).ok);
    }
}

TEST(KtTrueTypeParams, FileDescriptor)
{
    // A collection joins the families and accumulates the flags.
    PvTtfDescriptor descriptor(0x00000131u, L"file.ttc", L"old");
    ASSERT_TRUE(ktTrueTypeFromFile(TtfNames::collection({{TtfNames::unicodeName(1, L"MS Gothic")},
                                                         {TtfNames::unicodeName(1, L"MS PGothic"),
                                                          TtfNames::unicodeName(2, L"Bold")}}),
                                   descriptor));
    // The old typeface is replaced rather than extended. Bold comes from the second member alone,
    // while the low 16 flag bits and the file name given at construction must survive.
    EXPECT_STREQ(descriptor.typeface().kwszPtr(), L"MS Gothic & MS PGothic");
    EXPECT_TRUE(descriptor.isBold());
    EXPECT_FALSE(descriptor.isItalic());
    EXPECT_EQ(descriptor.flags() & 0xFFFFu, 0x0131u);
    EXPECT_STREQ(descriptor.fileName().kwszPtr(), L"file.ttc");

    // A failing member is skipped.
    std::string broken = TtfNames::collection(
            {{TtfNames::NameRecord{3, 10, 1, "xx"}}, {TtfNames::unicodeName(1, L"Second")}});
    // The first member has only an encoding 10 record, which yields no family, so the typeface
    // must come from the second member without a leading separator.
    PvTtfDescriptor second;
    ASSERT_TRUE(ktTrueTypeFromFile(broken, second));
    EXPECT_STREQ(second.typeface().kwszPtr(), L"Second");

    // Failures leave the descriptor as it was.
    const std::vector<std::string> refused = {
            TtfNames::collection({{TtfNames::unicodeName(1, L"Three")}}, 3, 0),
            TtfNames::collection({{TtfNames::unicodeName(1, L"Minor")}}, 1, 1),
            std::string("ttcf\0\1\0\0\xff\xff\xff\xff", 12),
            TtfNames::font({TtfNames::unicodeName(1, L"Web")}, "wOFF"),
            std::string("tt"),
    };
    // The inputs are collections of version 3.0 and 1.1, a header claiming 0xFFFFFFFF fonts with
    // no offsets behind it, a font with a refused tag, and a file too short to hold a tag. A new
    // descriptor per input keeps one failure from hiding a change made by another.
    for (const std::string &bytes : refused) {
        PvTtfDescriptor untouched(0x02000100u, L"f", L"keep");
        EXPECT_FALSE(ktTrueTypeFromFile(bytes, untouched));
        EXPECT_EQ(untouched.flags(), 0x02000100u);
        EXPECT_STREQ(untouched.typeface().kwszPtr(), L"keep");
    }

    KtDbFontServices services;
    PvTtfDescriptor none;
    // An empty path, a path that does not exist and a path naming a folder must all answer false
    // rather than throw.
    EXPECT_FALSE(services.getTTFParamFromFile(KtString(), none));
    EXPECT_FALSE(services.getTTFParamFromFile(KtString(L"/nonexistent/face.ttf"), none));
    EXPECT_FALSE(services.getTTFParamFromFile(
            KtString(std::filesystem::temp_directory_path().wstring().c_str()), none));
}

TEST(KtTrueTypeParams, DejaVuFaces)
{
    struct Case
    {
        const char *file;
        const wchar_t *family;
        bool bold;
        bool italic;
    };

    // "Oblique" is no italic subfamily; only "Italic" and "Bold I..." are.
    const Case cases[] = {{"DejaVuSans.ttf", L"DejaVu Sans", false, false},
                          {"DejaVuSans-Bold.ttf", L"DejaVu Sans", true, false},
                          {"DejaVuSans-Oblique.ttf", L"DejaVu Sans", false, false},
                          {"DejaVuSans-BoldOblique.ttf", L"DejaVu Sans", true, false},
                          {"DejaVuSerif-BoldItalic.ttf", L"DejaVu Serif", true, true}};
    if (!ktTrueTypeHasDejaVu())
        GTEST_SKIP() << "DejaVu fonts are not installed";
    KtDbFontServices services;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        // The oblique and italic faces come with the extra DejaVu fonts only.
        if (!std::filesystem::exists(std::string(kTrueTypeDejaVuDir) + c.file))
            continue;
        PvTtfDescriptor descriptor;
        ASSERT_TRUE(services.getTTFParamFromFile(ktTrueTypeDejaVu(c.file), descriptor));
        EXPECT_STREQ(descriptor.typeface().kwszPtr(), c.family);
        EXPECT_EQ(descriptor.isBold(), c.bold);
        EXPECT_EQ(descriptor.isItalic(), c.italic);
    }
}

// The fuzz seeds read without failure; those the tests' builder made give their families.
TEST(KtTrueTypeParams, FuzzSeedsReplay)
{
    const std::filesystem::path dir = std::filesystem::path(PV_FUZZ_SEED_DIR) / "ttf-name";
    // Stops the test here if the folder is absent, since constructing the directory iterator on it
    // would throw.
    ASSERT_TRUE(std::filesystem::is_directory(dir));
    int found = 0;
    for (const auto &entry : std::filesystem::directory_iterator(dir)) {
        SCOPED_TRACE(entry.path().string());
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        // A seed that fails to parse is not an error, because damaged inputs belong in the set
        // too. An exception would still fail the test, and the trace names the seed.
        if (ktTrueTypeParse(bytes).ok)
            ++found;
    }
    // A lower bound, so new seeds can be added freely, but at least six must keep giving a family.
    EXPECT_GE(found, 6);
}

TEST(KtTrueTypeEngine, CreateFontNeedsAHostAndAPath)
{
    pvDbTestStartRuntime();
    KtTrueTypeEngineFT engine;
    PvTtfDescriptor descriptor;
    // No host scope exists yet, so creation is refused although a path is given. The scope is
    // opened only afterwards, which leaves the empty path, with no typeface to fall back on, as
    // the reason for the second refusal.
    EXPECT_EQ(engine.createFont(KtString(L"/usr/share/fonts/x.ttf"), descriptor), nullptr);
    PvDbTestHostScope scope;
    EXPECT_EQ(engine.createFont(KtString(), descriptor), nullptr);
}

TEST(KtTrueTypeEngine, CreatesFontsThroughTheInternalServices)
{
    if (!ktTrueTypeHasDejaVu())
        GTEST_SKIP() << "DejaVu fonts are not installed";
    pvDbTestStartRuntime();
    PvTestTrueTypeHostScope scope;
    KtTrueTypeEngineFT engine;
    PvTtfDescriptor descriptor;

    // A font that does not initialise is deleted.
    EXPECT_EQ(engine.createFont(KtString(), descriptor), nullptr);
    EXPECT_EQ(engine.createFont(KtString(L"/nonexistent/face.ttf"), descriptor), nullptr);
    // The counter includes fonts that were made and then failed to initialise, so both refused
    // calls reached the font factory. It must be read before the successful creation below.
    EXPECT_EQ(scope.host.trueType.fontsMade, 2);

    KtFont *font = engine.createFont(ktTrueTypeDejaVu("DejaVuSans-Bold.ttf"), descriptor);
    ASSERT_NE(font, nullptr);
    EXPECT_FALSE(font->isShxFont());
    EXPECT_EQ(font->flags(), KtFont::kTrueType);
    // The caller holds the one reference and gives it back with KtFont::release at the end.
    EXPECT_EQ(font->refCount(), 1);
    // The font's own descriptor gives the raw flags: the face is bold.
    auto *trueType = static_cast<PvTestTrueTypeFont *>(font);
    EXPECT_EQ(trueType->rawFlags(), PvTtfDescriptor::kDefaultFlags | PvTtfDescriptor::kBold);

    EXPECT_TRUE(font->hasCharacter(L'A'));
    EXPECT_GT(font->getAbove(), 0.5);
    PvGiRecordingGeometry geometry;
    PvTextProperties properties;
    KtGePoint2d advance;
    ASSERT_EQ(font->drawCharacter(L'O', advance, &geometry, nullptr, properties, 0), Tavo::eOk);
    // Counted before the second draw, which is handed the same geometry object.
    EXPECT_EQ(geometry.polylines.size(), 2u); // outer and inner contour
    EXPECT_GT(advance.x, 0.5);
    KtGeExtents3d extents;
    // This overload also reports the drawn box; its top must lie above 0.5, in line with the
    // height checked earlier.
    ASSERT_EQ(font->drawCharacter(L'O', advance, &geometry, extents, nullptr, properties, 0),
              Tavo::eOk);
    EXPECT_GT(extents.maxPoint().y, 0.5);
    KtFont::release(font);
}

TEST(KtTTFInfoGetter, DejaVuFaces)
{
    if (!ktTrueTypeHasDejaVu())
        GTEST_SKIP() << "DejaVu fonts are not installed";
    // This is the shared instance, so faces listed by earlier use may still be present. The checks
    // below compare counter values instead of expecting fixed ones.
    KtTTFInfoGetter &getter = KtTTFInfoGetter::get();

    KtString fullName;
    ASSERT_TRUE(getter.getFontFullNameByFontName(L"DejaVu Sans", true, false, fullName));
    EXPECT_STREQ(fullName.kwszPtr(), L"DejaVu Sans Bold");
    // The same query again is answered from the list.
    const int enumerations = KtTTFInfoGetter::enumerationCount();
    // The return value is the number of faces held, and the counter taken just before must not
    // move.
    EXPECT_EQ(getter.fillFontsInfo(L"DejaVu Sans", 1, true, false, false, nullptr),
              static_cast<int>(getter.faces().size()));
    EXPECT_EQ(KtTTFInfoGetter::enumerationCount(), enumerations);
    ASSERT_TRUE(getter.getFontFullNameByFontName(L"dejavu sans", false, false, fullName));
    EXPECT_STREQ(fullName.kwszPtr(), L"DejaVu Sans");

    KtString style;
    ASSERT_TRUE(getter.getStyleNameByFontName(L"DejaVu Sans", true, false, false, style));
    EXPECT_STREQ(style.kwszPtr(), L"Bold");
    EXPECT_TRUE(getter.isExistFontFullName(L"DejaVu Sans Bold"));

    KtString face;
    bool bold = false;
    // Starts as the opposite of the expected answer, as bold does, so both checks prove that the
    // call wrote the flags.
    bool italic = true;
    ASSERT_TRUE(getter.getFontInfoByFontFullName(L"dejavu sans bold", face, bold, italic));
    EXPECT_STREQ(face.kwszPtr(), L"DejaVu Sans");
    EXPECT_TRUE(bold);
    EXPECT_FALSE(italic);
    // A path whose name is no full name is looked up as the face of its file name.
    ASSERT_TRUE(getter.getFontInfoByFontFullName(L"/fonts/DejaVu Serif.ttf", face, bold, italic));
    EXPECT_STREQ(face.kwszPtr(), L"DejaVu Serif");

    // Zeroed first, so the values checked below must come from the getter. A weight of 400 is the
    // regular one, so a bold face has to lie above it.
    tagENUMLOGFONTEXW record{};
    ASSERT_TRUE(getter.getFontInfo(L"DejaVu Sans Mono", L"Bold", record));
    EXPECT_GT(record.elfLogFont.lfWeight, 400);
    EXPECT_NE(record.elfLogFont.lfPitchAndFamily, 0);

    KtArray<KtString> fullNames;
    ASSERT_TRUE(getter.getStyleListByFontName(L"DejaVu Sans", fullNames));
    ASSERT_GE(fullNames.length(), 2); // at least the book and bold faces
    // The list holds full names, not bare style names: each entry must begin with the family.
    for (int i = 0; i < fullNames.length(); ++i)
        EXPECT_EQ(fullNames[i].find(L"DejaVu Sans"), 0);

    KtString local;
    // The leading "@" must be kept in the answer. The call also leaves the face list empty, which
    // the enumeration check below depends on.
    ASSERT_TRUE(getter.getLocalNameByGlobalName(L"@DejaVu Serif", local));
    EXPECT_STREQ(local.kwszPtr(), L"@DejaVu Serif");
    EXPECT_TRUE(getter.faces().empty());
    // The cleared list makes the stored query enumerate again.
    const int before = KtTTFInfoGetter::enumerationCount();
    // Only a lower bound on the faces is checked, as the number installed varies, but the counter
    // must rise by exactly one.
    EXPECT_GE(getter.fillFontsInfo(L"DejaVu Serif", 0, false, false, false, nullptr), 2);
    EXPECT_EQ(KtTTFInfoGetter::enumerationCount(), before + 1);
}

TEST(KtTTFInfoGetter, AbsentFacesAnswerFalse)
{
    // A separate getter rather than the shared one, so it does not start from the faces the other
    // test listed.
    KtTTFInfoGetter getter;
    // The text and the two flags are passed to one failing query after another and checked once at
    // the end, so a failed lookup must leave its outputs alone.
    KtString out(L"kept");
    bool bold = true;
    bool italic = true;
    const int enumerations = KtTTFInfoGetter::enumerationCount();
    // A file name without an extension is refused before any enumeration.
    EXPECT_FALSE(getter.getFontInfoByFileName(L"arial", out, bold, italic));
    EXPECT_EQ(KtTTFInfoGetter::enumerationCount(), enumerations);

    const wchar_t *absent = L"No Such Face Pv";
    EXPECT_FALSE(getter.getFontFullNameByFontName(absent, false, false, out));
    EXPECT_FALSE(getter.isExistFontFullName(absent));
    EXPECT_FALSE(getter.getFontInfoByFileName(L"No Such Face Pv.ttf", out, bold, italic));
    EXPECT_FALSE(getter.getFontInfoByFontFullName(absent, out, bold, italic));
    EXPECT_FALSE(getter.getStyleNameByFontName(absent, false, false, false, out));
    EXPECT_FALSE(getter.getLocalNameByGlobalName(absent, out));
    // This name may well be installed, yet the answer must still be false.
    EXPECT_FALSE(getter.getFontFileNameByFontFullName(L"DejaVu Sans", out));
    KtArray<KtString> names;
    EXPECT_FALSE(getter.getStyleListByFontName(absent, names));
    EXPECT_EQ(names.length(), 0);
    EXPECT_STREQ(out.kwszPtr(), L"kept");
    EXPECT_TRUE(bold);
    EXPECT_TRUE(italic);

    KtString name(L"x:");
    // Both slash kinds count as separators and the text after the last one is taken. It is
    // appended to what the output already holds, so "x:" becomes "x:arial.ttf". Zero means success
    // here.
    EXPECT_EQ(getter.removePathFromFileName(L"C:\\Fonts/sub\\arial.ttf", name), 0);
    EXPECT_STREQ(name.kwszPtr(), L"x:arial.ttf");
}

TEST(KtTrueTypeEngine, AMissingFileIsDrawnWithTheInstalledFaceOfTheSameMetrics)
{
    const std::string fonts = "/usr/share/fonts/truetype/";
    if (!std::filesystem::exists(fonts + "liberation/LiberationSans-Regular.ttf"))
        GTEST_SKIP() << "Liberation fonts are not installed";
    pvDbTestStartRuntime();
    PvTestTrueTypeHostScope scope;
    KtTrueTypeEngineFT engine;

    struct Case
    {
        const wchar_t *path;
        const wchar_t *typeface;
        // The requested weight. It need not match the file's: a name such as courbd.ttf selects
        // the bold face with this left false.
        bool bold;
        const char *file; ///< under the system's TrueType folder; empty: no font
    };

    const Case cases[] = {
            {L"arial.ttf", L"", false, "liberation/LiberationSans-Regular.ttf"},
            {L"C:\\Windows\\Fonts\\ARIAL.TTF", L"", false, "liberation/LiberationSans-Regular.ttf"},
            {L"", L"Times New Roman", true, "liberation/LiberationSerif-Bold.ttf"},
            {L"/nonexistent/cour.ttf", L"Courier New", false,
             "liberation/LiberationMono-Regular.ttf"},
            // An installed file is found by its name, whatever its folder and case; the face
            // the resolution guesses from the name is no family of fontconfig's.
            {L"DejaVuSans.ttf", L"DejaVuSans", false, "dejavu/DejaVuSans.ttf"},
            {L"C:\\Fonts\\liberationsans-regular.TTF", L"", false,
             "liberation/LiberationSans-Regular.ttf"},
            // A Windows core font file stands for its face, weight and slant.
            {L"times.ttf", L"times", false, "liberation/LiberationSerif-Regular.ttf"},
            {L"courbd.ttf", L"", false, "liberation/LiberationMono-Bold.ttf"},
            {L"/nonexistent/timesbi.ttf", L"", false, "liberation/LiberationSerif-BoldItalic.ttf"},
            // A typeface fontconfig does not know leaves the style's file to be looked up.
            {L"", L"No Such Face", false, ""},
            {L"courbd.ttf", L"No Such Face", false, "liberation/LiberationMono-Bold.ttf"},
            // A name fontconfig knows nothing of gets no stand-in.
            {L"/nonexistent/face.ttf", L"", false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.file) + " for "
                     + std::filesystem::path(std::wstring(c.path) + c.typeface).string());
        // Cases that expect no font have an empty file name and so always run; the others run only
        // where the expected face exists.
        if (*c.file != 0 && !std::filesystem::exists(fonts + c.file))
            continue; // the face is not installed here
        PvTtfDescriptor descriptor;
        descriptor.setTypeface(KtString(c.typeface));
        descriptor.setBold(c.bold);
        KtFont *font = engine.createFont(KtString(c.path), descriptor);
        // With an empty expected file the engine must return null, so there is nothing to release
        // before moving on.
        if (*c.file == 0) {
            EXPECT_EQ(font, nullptr);
            continue;
        }
        ASSERT_NE(font, nullptr);
        PvTtfDescriptor own;
        font->descriptor(own);
        // Only the file names are compared, so the folder spelling the engine reports does not
        // matter.
        EXPECT_EQ(std::filesystem::path(own.fileName().kwszPtr()).filename(),
                  std::filesystem::path(c.file).filename());

        // It measures as the face itself: every advance is that face's.
        PvTtfDescriptor plain;
        // The reference is opened by its real path with the same weight request, so a difference
        // in advances would point to the substitution.
        plain.setBold(c.bold);
        KtFont *reference = engine.createFont(
                KtString(std::filesystem::path(fonts + c.file).wstring().c_str()), plain);
        ASSERT_NE(reference, nullptr);
        PvGiRecordingGeometry geometry;
        PvTextProperties properties;
        // The text mixes wide and narrow letters, digits, a space and a full stop, so a face with
        // other proportions would show. The space must draw with eOk too. Both fonts draw into one
        // geometry object because only the advances are compared.
        for (wchar_t ch : std::wstring(L"Wim 0.5")) {
            KtGePoint2d advance, expected;
            KtGeExtents3d box, expectedBox;
            ASSERT_EQ(font->drawCharacter(ch, advance, &geometry, box, nullptr, properties, 0),
                      Tavo::eOk);
            ASSERT_EQ(reference->drawCharacter(ch, expected, &geometry, expectedBox, nullptr,
                                               properties, 0),
                      Tavo::eOk);
            EXPECT_DOUBLE_EQ(advance.x, expected.x) << char(ch);
        }
        // Both fonts belong to this pass of the loop and are released before the next case creates
        // its own.
        KtFont::release(reference);
        KtFont::release(font);
    }
}
