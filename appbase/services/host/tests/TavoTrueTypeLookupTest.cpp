// The TrueType lookup of the internal services: its cache, its passes and the font folders.

#include "TavoTrueTypeLookup.h"

#include "KtDbHostApplicationServices.h"
#include "KtFontServices.h"
#include "KtRxDictionary.h"
#include "KtRxModuleGlobal.h"
#include "PvCrtShims.h"
#include "PvDatabaseApp.h"
#include "PvDbTrueTypeNameFuzzDriver.h"
#include "PvTestSupport.h"
#include "TavoDynModuleManager.h"
#include "TavoFontReplaceMapping.h"
#include "TavoGraphicSystem.h"
#include "TavoImpInternalServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Finds a file by its full path only, as the support-file search does for one.
class TrueTypeTestHost : public KtDbHostApplicationServices
{
public:
    // Only names that start with a slash and are regular files succeed. The database and the hint
    // are ignored, so a bare name such as arial.ttf is not found here, and any answer to one must
    // come from the services' own cache.
    Tavo::ErrorStatus findFile(wchar_t *buffer, int length, const wchar_t *name, KtDbDatabase *,
                               FindFileHint) override
    {
        std::error_code error;
        if (!name || name[0] != L'/'
            || !std::filesystem::is_regular_file(pvWideToUtf8(name), error))
            return Tavo::eFileNotFound;
        // wcslen leaves out the terminator, so a name exactly as long as the buffer is refused
        // too: 260 characters need a length of at least 261.
        if (std::wcslen(name) >= static_cast<std::size_t>(length))
            return Tavo::eBufferTooSmall;
        std::wcscpy(buffer, name);
        ++found;
        return Tavo::eOk;
    }

    // Successful lookups only. A test compares it before and after a query to see whether files
    // were looked up again.
    int found = 0;
};

// Building a std::wstring from a null pointer is undefined, so a null text becomes an empty string
// before it is compared.
std::wstring trueTypeTestText(const KtString &text)
{
    return text.kwszPtr() ? std::wstring(text.kwszPtr()) : std::wstring();
}

// Font files of the fuzz seeds copied into the test's folder; the font service reads them and
// the platform's folders are taken as scanned, unless a test says otherwise.
class TavoTrueTypeLookupTest : public PvTempDirTest
{
protected:
    static void SetUpTestSuite()
    {
        // The runtime system and the font service are process-wide and may already be up from
        // another suite, so each is started only when absent.
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        if (!ktrxSysRegistry()->at(L"KtDbFontService"))
            PvDatabaseApp::initFontSys();
    }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PvTempDirTest::SetUp());
        m_formerHost = s_pServices;
        (void)ktdbSetHostApplicationServices(&host);
        // The flag is static and shared by all instances. Held at true it keeps the platform's
        // fonts out, so a query can only be answered from what the test itself registered.
        m_formerScanned = TavoImpInternalServices::m_bSysFontCollected;
        TavoImpInternalServices::m_bSysFontCollected = true;
    }

    void TearDown() override
    {
        // Both settings outlive the test, while host is a member of the fixture. Without the
        // restore the global host pointer would dangle once the fixture is destroyed.
        TavoImpInternalServices::m_bSysFontCollected = m_formerScanned;
        (void)ktdbSetHostApplicationServices(m_formerHost);
    }

    // Copies a seed font into the named file of the test's folder; its full path.
    std::wstring font(const char *seed, const std::string &name)
    {
        const std::filesystem::path target(path(name));
        std::error_code error;
        std::filesystem::create_directories(target.parent_path(), error);
        std::filesystem::copy_file(std::filesystem::path(PV_FUZZ_SEED_DIR) / "ttf-name" / seed,
                                   target, std::filesystem::copy_options::overwrite_existing,
                                   error);
        // The copy overwrites the error code of the folder creation, but a folder that could not
        // be made also makes the copy fail, so this one check covers both.
        EXPECT_FALSE(error) << seed;
        return wpath(name);
    }

    // A font of that family written as the named file of the test's folder; its full path.
    std::wstring builtFont(const std::wstring &family, const std::string &name)
    {
        std::error_code error;
        std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path(), error);
        EXPECT_TRUE(writeFile(
                name, PvDbTrueTypeNameFuzz::font({PvDbTrueTypeNameFuzz::unicodeName(1, family)})));
        return wpath(name);
    }

    // Registers the file named name with services.
    static void add(TavoImpInternalServices &services, const std::wstring &name)
    {
        // Registration is a side effect of a query with a default descriptor and a file name going
        // in. The call returns false whether or not the file was taken, so only a later query
        // shows what was registered.
        KtString text(name.c_str());
        EXPECT_FALSE(services.ttfFileNameByDescriptor(PvTtfDescriptor(), text));
    }

    // The answer for typeface in the given style, name going in as in.
    static bool query(TavoImpInternalServices &services, const wchar_t *typeface, bool bold,
                      bool italic, KtString &name)
    {
        // Both style bits are set explicitly, so false means a request for a face without that
        // style. name is both input and output: its text going in can influence the answer.
        PvTtfDescriptor wanted(PvTtfDescriptor::kDefaultFlags, KtString(), KtString(typeface));
        wanted.setBold(bold);
        wanted.setItalic(italic);
        return services.ttfFileNameByDescriptor(wanted, name);
    }

    TrueTypeTestHost host;

private:
    KtDbHostApplicationServices *m_formerHost = nullptr;
    bool m_formerScanned = false;
};

} // namespace

TEST_F(TavoTrueTypeLookupTest, StyledQueriesFallBackToTheTypefacesOtherFace)
{
    TavoImpInternalServices services;
    const std::wstring regular = font("two-languages.ttf", "fonts/arial.ttf"); // Arial
    const std::wstring boldItalic =
            font("bold-italic.ttf", "fonts/face-bi.ttf"); // Face, bold italic
    // The name is spelled with a capital first accent and a small last one. The query below swaps
    // both, so plain ASCII case folding would not match it.
    const std::wstring accented = builtFont(L"\u00C9migr\u00E9", "fonts/emigre.ttf");
    add(services, regular);
    add(services, boldItalic);
    add(services, accented);

    // One query and its expected outcome; file is the full path expected back in name.
    struct Case
    {
        const char *name;
        const wchar_t *typeface;
        bool bold;
        bool italic;
        bool found;
        std::wstring file;
    };

    // Face exists only as bold italic. Asking for bold alone still returns face-bi.ttf, while
    // asking for no style returns nothing: the fallback to another face applies only when a style
    // bit is set.
    const Case cases[] = {
            {"the regular face", L"ARIAL", false, false, true, regular},
            {"bold from the regular face", L"Arial", true, false, true, regular},
            {"the bold italic face", L"face", true, true, true, boldItalic},
            {"bold alone from the bold italic face", L"Face", true, false, true, boldItalic},
            {"no style bits: no other face", L"Face", false, false, false, L""},
            {"a part of the name", L"Fac", true, false, false, L""},
            {"other case beyond ASCII", L"\u00E9MIGR\u00C9", false, false, true, accented},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh text for each case, so that no earlier answer goes in as the file name of the
        // next query.
        KtString name;
        EXPECT_EQ(query(services, c.typeface, c.bold, c.italic, name), c.found);
        EXPECT_EQ(trueTypeTestText(name), c.file);
    }
}

TEST_F(TavoTrueTypeLookupTest, BoldDejaVuSansWithOnlyTheRegularFaceCachedIsTheRegularFile)
{
    // The installed face where there is one, else a regular face of that family made here.
    const std::string installed = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // Either branch yields the path that is registered and expected back, so the test does not
    // depend on what the machine has installed.
    const std::wstring regular = std::filesystem::exists(installed)
                                         ? pvUtf8ToWide(installed.c_str())
                                         : builtFont(L"DejaVu Sans", "fonts/DejaVuSans.ttf");
    TavoImpInternalServices services;
    add(services, regular);
    KtString name;
    EXPECT_TRUE(query(services, L"DejaVu Sans", true, false, name));
    EXPECT_EQ(trueTypeTestText(name), regular);
}

// Covers two ways to match: by typeface, where each name of a collection counts as a whole, and by
// the bare file name when no typeface fits.
TEST_F(TavoTrueTypeLookupTest, CollectionsMatchOnAWholeFaceAndFilesOnTheirBareName)
{
    TavoImpInternalServices services;
    // "MS Gothic & MS PGothic", bold.
    const std::wstring collection = font("collection.ttc", "fonts/msgothic.ttc");
    add(services, collection);
    add(services, collection); // twice: two equal descriptors, the first answers
    KtString name;
    EXPECT_TRUE(query(services, L"ms pgothic", false, false, name));
    EXPECT_EQ(trueTypeTestText(name), collection);
    // The previous answer is a path in the cache. Left in place it would go in as the file name,
    // and the lookup could succeed by file instead of failing by typeface.
    name.setEmpty();
    EXPECT_FALSE(query(services, L"PGothic", false, false, name));

    // No descriptor of that typeface: the in text names a cached file, or is cleared.
    name = L"MSGOTHIC.TTC";
    // The bare name matches without regard to case, and the answer is the cached full path rather
    // than the text that went in.
    EXPECT_TRUE(query(services, L"Unknown", false, false, name));
    EXPECT_EQ(trueTypeTestText(name), collection);
    name = L"absent.ttf";
    EXPECT_FALSE(query(services, L"Unknown", false, false, name));
    EXPECT_TRUE(name.isEmpty());

    // Files that are missing or no fonts are not registered.
    add(services, wpath("fonts/missing.ttf"));
    ASSERT_TRUE(writeFile("fonts/notafont.ttf", "plain text"));
    add(services, wpath("fonts/notafont.ttf"));
    // The file exists in the folder, so a failed lookup by its bare name shows that it never
    // reached the cache.
    name = L"notafont.ttf";
    EXPECT_FALSE(query(services, L"Unknown", false, false, name));
}

TEST_F(TavoTrueTypeLookupTest, AFolderPatternRegistersItsFontsOnlyIntoAnEmptyCache)
{
    font("two-languages.ttf", "folder/arial.ttf");
    font("otto.otf", "folder/open.otf");
    ASSERT_TRUE(writeFile("folder/readme.txt", "not a font"));
    {
        TavoImpInternalServices services;
        KtString name((wpath("folder") + L"\\*.*").c_str());
        EXPECT_TRUE(query(services, L"Open", false, false, name));
        // With no pattern going in, the second answer can only come from what the first query
        // registered.
        name.setEmpty();
        EXPECT_TRUE(query(services, L"Open", false, false, name));
        EXPECT_EQ(trueTypeTestText(name), wpath("folder/open.otf"));
        EXPECT_TRUE(query(services, L"Arial", false, false, name));
    }
    // The cache belongs to the instance, so this one starts empty. Registering one font first
    // makes it non-empty, and the folder pattern below is then ignored.
    TavoImpInternalServices services;
    add(services, font("bold-italic.ttf", "other/face.ttf"));
    KtString name((wpath("folder") + L"/*.*").c_str());
    EXPECT_FALSE(query(services, L"Open", false, false, name));
    EXPECT_TRUE(name.isEmpty());
    // Asked again with the text now cleared, to show that the refused pattern did not register the
    // folder's fonts on the side.
    EXPECT_FALSE(query(services, L"Open", false, false, name));
}

TEST_F(TavoTrueTypeLookupTest, ThePlatformsFoldersAreScannedOnceWithTheirSubFolders)
{
    font("two-languages.ttf", "system/fonts/truetype/arial.ttf");
    const std::string conf = path("fonts.conf");
    // Of the two folders listed, system/none does not exist. The cache folder lies in the test's
    // folder, so fontconfig writes nothing outside it.
    ASSERT_TRUE(writeFile("fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig>\n<dir>"
                                                + path("system/fonts") + "</dir>\n<dir>"
                                                + path("system/none") + "</dir>\n<cachedir>"
                                                + path("cache") + "</cachedir>\n</fontconfig>\n"));
    const char *former = std::getenv("FONTCONFIG_FILE");
    // Copied because setenv may invalidate the pointer that getenv returned. Afterwards former is
    // only tested for null.
    const std::string formerValue = former ? former : "";
    ASSERT_EQ(::setenv("FONTCONFIG_FILE", conf.c_str(), 1), 0);

    PvVector<KtString> folders;
    EXPECT_TRUE(getSystemFontFolders(folders));
    std::vector<std::wstring> listed;
    for (const KtString &folder : folders)
        listed.push_back(trueTypeTestText(folder));
    // The vectors are compared in order: the parent comes before its subfolder, and the missing
    // folder is left out.
    EXPECT_EQ(listed,
              (std::vector<std::wstring>{wpath("system/fonts"), wpath("system/fonts/truetype")}));

    // Undoes what SetUp set, so that the first query below performs the scan.
    TavoImpInternalServices::m_bSysFontCollected = false;
    TavoImpInternalServices services;
    KtString name;
    EXPECT_TRUE(query(services, L"Arial", false, false, name));
    EXPECT_EQ(trueTypeTestText(name), wpath("system/fonts/truetype/arial.ttf"));
    EXPECT_TRUE(TavoImpInternalServices::m_bSysFontCollected);

    // A font added later is not seen: the folders are not scanned again.
    font("otto.otf", "system/fonts/open.otf");
    // An unchanged count after the failing query shows that no file was looked up for it, not
    // merely that the new font went unnoticed.
    const int lookups = host.found;
    name.setEmpty();
    EXPECT_FALSE(query(services, L"Open", false, false, name));
    EXPECT_EQ(host.found, lookups);

    // The checks since setenv are all EXPECTs, which do not return, so this restore is reached. An
    // ASSERT added in between could leave the variable set for later tests.
    if (former)
        (void)::setenv("FONTCONFIG_FILE", formerValue.c_str(), 1);
    else
        (void)::unsetenv("FONTCONFIG_FILE");
}

TEST_F(TavoTrueTypeLookupTest, FolderListingsMatchTheirPatternWithLiteralDots)
{
    ASSERT_TRUE(std::filesystem::create_directories(path("list")));
    // Each name probes one rule: B.TTF the case, c-ttf a dot taken as any character, d.ttf.bak a
    // pattern not tied to the end of the name.
    for (const char *file : {"a.ttf", "B.TTF", "c-ttf", "d.ttf.bak"})
        ASSERT_TRUE(writeFile(std::string("list/") + file, "x"));
    PvVector<KtString> paths;
    collectFilePathsInDirectory(paths, (wpath("list") + L"\\").c_str(), L"*.ttf");
    std::vector<std::wstring> names;
    for (const KtString &p : paths)
        names.push_back(trueTypeTestText(p));
    // Directory order is unspecified, so the names are sorted. Capital B sorts before small a,
    // which is why B.TTF is expected first.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::wstring>{wpath("list/B.TTF"), wpath("list/a.ttf")}));

    PvVector<KtString> all;
    collectFilePathsInDirectory(all, wpath("list").c_str(), L"");
    EXPECT_EQ(all.length(), 4);
    // Results are appended to the vector. A missing folder adds nothing and leaves the four
    // earlier entries in place.
    collectFilePathsInDirectory(all, wpath("no such folder").c_str(), L"*.ttf");
    EXPECT_EQ(all.length(), 4);
}

// A plain TEST without the fixture: no temporary folder and no replaced host, so it starts the
// runtime system itself if needed.
TEST(TavoTrueTypeFonts, FontsComeFromTheBoundGraphicsModule)
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ASSERT_TRUE(InitTavoModuleManagementSystem());
    TavoImpInternalServices services;
    // Loaded but not bound: no font.
    EXPECT_EQ(std::unique_ptr<KtFont>(services.createKtTrueTypeFont()), nullptr);
    ASSERT_TRUE(TavoGraphicSystem::initialize(L"PvGraphics.dll"));
    // The caller owns the returned font, hence the unique_ptr here and around the calls that
    // expect null.
    std::unique_ptr<KtFont> font(services.createKtTrueTypeFont());
    EXPECT_NE(font, nullptr);
    EXPECT_EQ(TavoFontReplaceMapping::instance(), nullptr);
    TavoGraphicSystem::uninitialize();
    // Module management is still running at this point, so it is the binding of the graphics
    // module that decides whether a font is made.
    EXPECT_EQ(std::unique_ptr<KtFont>(services.createKtTrueTypeFont()), nullptr);
    ShutdownTavoModuleManagementSystem();
}
