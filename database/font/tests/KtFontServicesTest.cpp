// Font services and the font resolution of a text style: the lookups through the host, the font
// map query, the loaders, start-up, and the resolution order over fonts written by the tests.

#include "KtFontServices.h"

#include "KtDbDatabase.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSystemInternals.h"
#include "KtDbTextStyleTableImp.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtFontMapper.h"
#include "KtFontTable.h"
#include "KtGiImpTextStyle.h"
#include "KtGiTextStyle.h"
#include "KtRxDictionary.h"
#include "KtRxModuleGlobal.h"
#include "KtShxFont.h"
#include "KtTrueTypeEngine.h"
#include "PvCharMapper.h"
#include "PvDatabaseApp.h"
#include "PvDbDxfCorpusWalk.h"
#include "PvDbTestHost.h"
#include "PvShxFontFuzzDriver.h"
#include "PvTestFakeFont.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

/// Internal services that name a TrueType file for the faces a test sets.
class FontServicesTestInternal : public PvDbTestInternalServices
{
public:
    // Matches the typeface exactly, case included. For a face the test didn't set, name is left as
    // it came in.
    bool ttfFileNameByDescriptor(const PvTtfDescriptor &descriptor, KtString &name) override
    {
        const auto it = faces.find(descriptor.typeface().kwszPtr());
        if (it == faces.end())
            return false;
        name = it->second.c_str();
        return true;
    }

    // Typeface to file name. The file name may carry a directory, which the host's findFile strips
    // again.
    std::map<std::wstring, std::wstring> faces;
};

/// A host whose findFile searches one temporary folder (names without their directory) and
/// records each call; FONTALT and FONTMAP are what the test sets.
class FontServicesTestHost : public KtDbHostApplicationServices
{
public:
    // One findFile call as it came in. The hint is kept as a plain number, which is what the tests
    // compare with.
    struct Call
    {
        std::wstring name;
        int hint;
        int length;
    };

    explicit FontServicesTestHost(std::filesystem::path dir) : folder(std::move(dir)) {}

    Tavo::ErrorStatus findFile(wchar_t *buffer, int bufferLength, const wchar_t *fileName,
                               KtDbDatabase *, FindFileHint hint) override
    {
        // Recorded before any check, so searches that fail count as well. A null name is stored as
        // an empty one.
        calls.push_back({fileName ? fileName : L"", static_cast<int>(hint), bufferLength});
        if (fileName == nullptr || *fileName == L'\0')
            return Tavo::eFileNotFound;
        std::wstring name(fileName);
        // Either kind of slash ends the directory part: "/fonts/dir/simsun.ttc" is looked for as
        // simsun.ttc in the temporary folder.
        const std::size_t slash = name.find_last_of(L"/\\");
        if (slash != std::wstring::npos)
            name = name.substr(slash + 1);
        const std::filesystem::path path = folder / name;
        if (!std::filesystem::is_regular_file(path))
            return Tavo::eFileNotFound;
        const std::wstring full = path.wstring();
        // Equality is refused too, since the null written after the text needs the last place. A
        // path that is too long is reported like a file that doesn't exist.
        if (static_cast<int>(full.size()) >= bufferLength)
            return Tavo::eFileNotFound;
        std::copy(full.begin(), full.end(), buffer);
        buffer[full.size()] = L'\0';
        return Tavo::eOk;
    }

    // The services are a member, so the pointer is good only as long as this host lives.
    TavoInternalServices *tavoInternalServices() override { return &internal; }

    // The pointer refers to the member's own text, so it holds until a test assigns fontAlt again.
    // Left empty, it means that no alternate font is set.
    const wchar_t *getAlternateFontName() const override { return fontAlt.c_str(); }

    const wchar_t *getFontMapFileName() const override { return fontMap.c_str(); }

    /// The names looked up with hint, in order.
    std::vector<std::wstring> namesWithHint(int hint) const
    {
        std::vector<std::wstring> names;
        for (const Call &call : calls) {
            if (call.hint == hint)
                names.push_back(call.name);
        }
        return names;
    }

    std::filesystem::path folder;
    // Tests clear this before the step they examine, so that what it holds afterwards belongs to
    // that step alone.
    std::vector<Call> calls;
    std::wstring fontAlt;
    std::wstring fontMap;
    FontServicesTestInternal internal;
};

/// A TrueType stand-in: not SHX, with a code page.
class FontServicesTestTtf : public PvTestFakeFont
{
public:
    // A page of 0 stands for a font that can't name its code page; the code page test uses both
    // kinds.
    explicit FontServicesTestTtf(int page = 0) : PvTestFakeFont(kTrueType)
    {
        shx = false;
        codePage = page;
        above = 0.8;
        below = 0.2;
        averageWidth = 0.5;
        // Claims every character, so no lookup falls through to another font for want of a glyph.
        has = [](wchar_t) { return true; };
    }
};

/// An engine that makes fonts only for the faces and files a test names, and counts its calls.
class FontServicesTestEngine : public KtTrueTypeEngine
{
public:
    // Each call makes a new font and hands it to the caller, or returns null when nothing matches.
    // A known name matches the whole typeface or any part of the path, so "face.ttf" fits the full
    // path in the temporary folder.
    KtFont *createFont(const KtString &path, PvTtfDescriptor &descriptor) override
    {
        // Counted before the search, so a request the engine can't serve shows up too; the test of
        // names without files relies on that.
        ++calls;
        const std::wstring face = descriptor.typeface().kwszPtr();
        const std::wstring file = path.kwszPtr();
        for (const std::wstring &known : known) {
            if (known == face || (!file.empty() && file.find(known) != std::wstring::npos))
                return new FontServicesTestTtf(
                        static_cast<int>(PvCodePageMapper::ansiCpToTavoCp(1252)));
        }
        return nullptr;
    }

    std::vector<std::wstring> known;
    int calls = 0;
};

/// An SHX text font file: the font-information shape and the letter A.
std::string fontServicesShxBytes()
{
    const PvShxFontFuzz::Bytes bytes = PvShxFontFuzz::fontFile(
            "SHXFMT-086 shapes 1.0\r\n\x1A", {{0, "font", {10, 2, 0, 0}}, {65, "A", {0x14, 0}}});
    // The shape data contains zero bytes, so the string is built from the byte range and not from
    // a C string, which would end at the first zero.
    return std::string(bytes.begin(), bytes.end());
}

/// An SHX big font file with one double-byte character.
std::string fontServicesBigFontBytes()
{
    const PvShxFontFuzz::Bytes bytes = PvShxFontFuzz::bigFontFile(
            {{0x81, 0x9F}}, {{0x8140, "", {0x14, 0}}}, {10, 0, 0, 10, 0});
    return std::string(bytes.begin(), bytes.end());
}

// Runs each test on the real service and font table, but with a host, an engine and a folder of
// its own. Registry, font map, font table and host pointer are global, so SetUp puts them in a
// known state and TearDown hands them back.
class KtFontServicesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pvDbTestStartRuntime();
        ktdbRxInitPredefinedClasses();
        // A map left loaded by an earlier test would answer queries here and hide the search for
        // the map file.
        KtFontMapper::uninit();
        // The test's name in the folder name keeps tests of this fixture apart, so one can't find
        // another's font files.
        folder = std::filesystem::temp_directory_path()
                 / ("ktfontservices-"
                    + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-"
                    + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        host = std::make_unique<FontServicesTestHost>(folder);
        (void)ktdbSetHostApplicationServices(host.get());
        db = std::make_unique<KtDbDatabase>(false, true);
        service = KtDbFontServices::cast(ktrxSysRegistry()->at(L"KtDbFontService"));
        ASSERT_NE(service, nullptr);
        table = KtFontTable::fontTable();
        ASSERT_NE(table, nullptr);
        // Fonts are served from the table by key, so one left from an earlier test would be
        // returned without a search. The built-in fonts aren't lost by this: textFont() still
        // answers after a clear.
        table->clear();
        engine = new FontServicesTestEngine;
        // atPut returns the entry it replaces, which is kept so that TearDown can put it back.
        oldEngine = ktrxSysRegistry()->atPut(L"TT_FONT_ENGINE", engine);
    }

    void TearDown() override
    {
        // The table is asked for again instead of using the member, because the start-up test
        // takes the table down and may end before it has a new one.
        if (KtFontTable *current = KtFontTable::fontTable())
            current->clear();
        // The engine made in SetUp is deleted here through the registry entry. A test that changes
        // this entry must therefore leave an object there that may be deleted, or none.
        KtRxObject *ours = ktrxSysRegistry()->remove(L"TT_FONT_ENGINE");
        delete ours;
        if (oldEngine != nullptr)
            (void)ktrxSysRegistry()->atPut(L"TT_FONT_ENGINE", oldEngine);
        KtFontMapper::uninit();
        // The database goes while its host is still set; only then is the global pointer cleared
        // and the host destroyed.
        db.reset();
        (void)ktdbSetHostApplicationServices(nullptr);
        host.reset();
        // With an error code given, remove_all reports a failure there and doesn't throw out of
        // TearDown.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    void writeFile(const std::string &name, const std::string &bytes)
    {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete when the method returns. Binary mode keeps the font bytes unchanged.
        std::ofstream(folder / name, std::ios::binary) << bytes;
    }

    /// The built-in fonts come with the font table; tests of the resolution need them.
    bool haveBuiltInFonts() const { return table->textFont() != nullptr; }

    std::filesystem::path folder;
    std::unique_ptr<FontServicesTestHost> host;
    std::unique_ptr<KtDbDatabase> db;
    // Owned by the registration and not by the fixture; a test that shuts the font system down
    // must fetch it again.
    KtDbFontServices *service = nullptr;
    KtFontTable *table = nullptr;
    FontServicesTestEngine *engine = nullptr;
    // Null means that there is nothing to put back.
    KtRxObject *oldEngine = nullptr;
};

// ---- Start-up ----------------------------------------------------------------------------

TEST_F(KtFontServicesTest, StartUpRegistersOneServiceAndEngineAndShutDownRemovesThem)
{
    KtRxDictionary *registry = ktrxSysRegistry();
    // A second start leaves what is registered in place.
    ktdbRxInitPredefinedClasses();
    // The same pointer as SetUp found shows that the second start neither replaced nor doubled the
    // service.
    EXPECT_EQ(registry->at(L"KtDbFontService"), service);
    EXPECT_EQ(KtDbFontServices::m_s_pFontServices, service);
    EXPECT_EQ(service->getDefaultTextStyle(), nullptr);
    EXPECT_EQ(service->defaultFont(), table->textFont());

    // Our engine stands in the registry during the test; hand the real one back first.
    delete registry->remove(L"TT_FONT_ENGINE");
    (void)registry->atPut(L"TT_FONT_ENGINE", oldEngine);
    // The real engine is in the registry again, so TearDown has none to restore until the last
    // line of this test saves the new one.
    oldEngine = nullptr;
    ASSERT_NE(KtTrueTypeEngine::cast(registry->at(L"TT_FONT_ENGINE")), nullptr);
    EXPECT_EQ(registry->at(L"TT_FONT_ENGINE"), KtTrueTypeEngineFT::m_s_pTTEngFT);

    // Shut-down takes out only what start-up put in.
    FontServicesTestEngine foreign;
    (void)registry->atPut(L"TT_FONT_ENGINE", &foreign);
    PvDatabaseApp::uninitFontSys();
    // The entry isn't the engine that start-up made, so shut-down leaves it alone.
    EXPECT_EQ(registry->at(L"TT_FONT_ENGINE"), &foreign);
    (void)registry->remove(L"TT_FONT_ENGINE");

    // A full start and stop with no foreign entry in the way: this time service and engine both
    // have to be gone afterwards, from the registry and from their static pointers.
    PvDatabaseApp::initFontSys();
    PvDatabaseApp::uninitFontSys();
    EXPECT_EQ(registry->at(L"KtDbFontService"), nullptr);
    EXPECT_EQ(registry->at(L"TT_FONT_ENGINE"), nullptr);
    EXPECT_EQ(KtTrueTypeEngineFT::m_s_pTTEngFT, nullptr);
    EXPECT_EQ(KtDbFontServices::m_s_pFontServices, nullptr);
    // The font table outlives the font system and goes only with its own call, uninitFontTable.
    EXPECT_NE(KtFontTable::fontTable(), nullptr);
    PvDatabaseApp::uninitFontTable();
    EXPECT_EQ(KtFontTable::fontTable(), nullptr);

    // Service and table of the fixture are gone by now, so the system is started again and the
    // members are set anew. TearDown and the tests that follow depend on it.
    PvDatabaseApp::initFontSys();
    service = KtDbFontServices::cast(registry->at(L"KtDbFontService"));
    ASSERT_NE(service, nullptr);
    EXPECT_NE(KtTrueTypeEngine::cast(registry->at(L"TT_FONT_ENGINE")), nullptr);
    ASSERT_NE(KtFontTable::fontTable(), nullptr);
    table = KtFontTable::fontTable();
    // The same exchange as in SetUp, so that TearDown finds the test engine in the registry and
    // the real one in oldEngine.
    engine = new FontServicesTestEngine;
    oldEngine = registry->atPut(L"TT_FONT_ENGINE", engine);
}

TEST_F(KtFontServicesTest, StylesLoadThroughTheServiceRegisteredNowNeverOneSeenBefore)
{
    KtRxDictionary *registry = ktrxSysRegistry();
    KtGiTextStyle first;
    // In this test 8 is the answer of a load that went through a service, and 0 that of a load
    // that found none.
    EXPECT_EQ(first.imp()->loadStyleRec(db.get()), 8);
    EXPECT_EQ(KtFontServices::registered(), service);

    // Font and service are locals, so the registry must not hold the service any longer when the
    // test returns. What the steps produce is collected first and compared after the real service
    // is back in place.
    PvTestFakeFont font;
    PvTestFontService replacement;
    replacement.font = &font;
    (void)registry->atPut(L"KtDbFontService", &replacement);
    KtGiTextStyle replaced;
    const int replacedLoad = replaced.imp()->loadStyleRec(db.get());
    KtFont *replacedFont = replaced.imp()->getFont();

    // Removed, and its freed slot taken by another entry.
    (void)registry->remove(L"KtDbFontService");
    KtGiTextStyle removed;
    const int removedLoad = removed.imp()->loadStyleRec(db.get());
    // Registered under another name, it may take the place in the registry that the removed
    // service left. A lookup that remembered the place and not the name would then reach this
    // object.
    PvTestFontService stranger;
    (void)registry->atPut(L"PvTestNotTheFontService", &stranger);
    KtRxObject *afterReuse = KtFontServices::registeredObject();
    KtGiTextStyle reused;
    const int reusedLoad = reused.imp()->loadStyleRec(db.get());
    (void)registry->remove(L"PvTestNotTheFontService");

    (void)registry->atPut(L"KtDbFontService", service);
    EXPECT_EQ(KtFontServices::registered(), service);

    EXPECT_EQ(replacedLoad, 8);
    EXPECT_EQ(replacedFont, &font);
    EXPECT_EQ(replacement.loads, 1);
    EXPECT_EQ(removedLoad, 0);
    // Null although the registry holds a font service under a different name: only the key
    // KtDbFontService counts.
    EXPECT_EQ(afterReuse, nullptr);
    EXPECT_EQ(reusedLoad, 0);
    EXPECT_EQ(stranger.loads, 0);
    // Still the one load made while it was registered, so neither later style went back to it.
    EXPECT_EQ(replacement.loads, 1);
}

// ---- The font map query ------------------------------------------------------------------

TEST_F(KtFontServicesTest, FontMapIsAskedForOnlyWithANameAndRetriedUntilFound)
{
    // No FONTMAP: the map is never looked for.
    EXPECT_TRUE(service->getPreferableFont(L"romans", kPvFontFile).isEmpty());
    // Hint 0 is the one under which the service asks the host for the font map.
    EXPECT_TRUE(host->namesWithHint(0).empty());

    // A FONTMAP the host cannot find: every query looks again.
    host->fontMap = L"map.fmp";
    EXPECT_TRUE(service->getPreferableFont(L"romans", kPvFontFile).isEmpty());
    EXPECT_TRUE(service->getPreferableFont(L"romans", kPvFontFile).isEmpty());
    // Two queries give two searches: a failed search isn't remembered, so a map that turns up
    // later is still found.
    EXPECT_EQ(host->namesWithHint(0), (std::vector<std::wstring>{L"map.fmp", L"map.fmp"}));

    // Type 3 maps nothing and asks nobody.
    host->calls.clear();
    EXPECT_TRUE(service->getPreferableFont(L"romans", kPvFontNoMapping).isEmpty());
    EXPECT_TRUE(host->calls.empty());
}

TEST_F(KtFontServicesTest, FontMapFoundOnceServesEveryQuery)
{
    writeFile("map.fmp", "romans;simplex.shx\n");
    host->fontMap = L"map.fmp";
    const KtString mapped = service->getPreferableFont(L"romans", kPvFontFile);
    ASSERT_TRUE(KtFontMapper::isLoaded());
    // The mapper answers in capitals, so the comparison ignores case.
    EXPECT_EQ(mapped.compareNoCase(L"simplex.shx"), 0);
    // This type gets no substitute even though the loaded map has one for the name.
    EXPECT_TRUE(service->getPreferableFont(L"romans", kPvFontNoMapping).isEmpty());
    (void)service->getPreferableFont(L"other", kPvFontFile);
    // Three queries but one search: once the map is loaded, the host isn't asked again.
    EXPECT_EQ(host->namesWithHint(0).size(), 1u);
}

// ---- Paths ---------------------------------------------------------------------------------

TEST_F(KtFontServicesTest, FontFilePathTriesFileThenFaceThenSubstitute)
{
    writeFile("found.shx", fontServicesShxBytes());
    // Only the path is wanted here, so the file has to exist but needn't hold a font.
    writeFile("face.ttf", "not read");
    host->internal.faces[L"Face"] = L"face.ttf";

    KtGiTextStyle byFile;
    // The blanks in front of the name are dropped before the search.
    byFile.setFileName(L"  found.shx");
    EXPECT_EQ(std::filesystem::path(service->getFontFilePath(byFile, db.get()).kwszPtr()),
              folder / "found.shx");

    KtGiTextStyle byFace;
    // This style has a typeface and no file name, so the path has to come from the internal
    // services, which name face.ttf for it.
    ASSERT_EQ(byFace.setFont(L"Face", false, false, 0, 34), Tavo::eOk);
    host->calls.clear();
    EXPECT_EQ(std::filesystem::path(service->getFontFilePath(byFace, db.get()).kwszPtr()),
              folder / "face.ttf");
    // Hint 3 marks the search for a TrueType file.
    EXPECT_EQ(host->namesWithHint(3), (std::vector<std::wstring>{L"face.ttf"}));

    KtGiTextStyle missing;
    missing.setFileName(L"missing.shx");
    host->calls.clear();
    EXPECT_TRUE(service->getFontFilePath(missing, db.get()).isEmpty());
    // The file, the host's substitute search (which finds none), then the name again.
    EXPECT_EQ(host->namesWithHint(1),
              (std::vector<std::wstring>{L"missing.shx", L"missing.shx", L"missing.shx"}));
}

TEST_F(KtFontServicesTest, FontPathScopeSearchesEachStyleOnceAndForgetsWithTheOutermostScope)
{
    writeFile("found.shx", fontServicesShxBytes());
    // Each call makes a new style, so a search that is saved can't be due to a path stored in the
    // style itself. The result is the path, empty if none was found, and the number of host calls
    // it took.
    const auto searches = [&](const wchar_t *name) {
        KtGiTextStyle style;
        style.setFileName(name);
        host->calls.clear();
        const KtString path = service->getFontFilePath(style, db.get());
        return std::make_pair(path.isEmpty() ? std::wstring() : std::wstring(path.kwszPtr()),
                              host->calls.size());
    };
    {
        const KtFontPathScope outer;
        const auto first = searches(L"missing.shx");
        // Shows that the first lookup does search; otherwise the zeros below would prove nothing.
        EXPECT_GT(first.second, 0u);
        {
            const KtFontPathScope inner;
            // The inner scope shares the outer one's memory, and a failed search is remembered
            // like a successful one.
            EXPECT_EQ(searches(L"missing.shx"), std::make_pair(first.first, std::size_t(0)));
        }
        // The inner scope's end keeps the outer one's memory; another name is searched.
        EXPECT_EQ(searches(L"missing.shx").second, 0u);
        EXPECT_EQ(std::filesystem::path(searches(L"found.shx").first), folder / "found.shx");
        EXPECT_EQ(searches(L"found.shx").second, 0u);
    }
    // Without a scope every call searches: a font file added since is found.
    EXPECT_GT(searches(L"missing.shx").second, 0u);
    writeFile("missing.shx", fontServicesShxBytes());
    EXPECT_EQ(std::filesystem::path(searches(L"missing.shx").first), folder / "missing.shx");
}

TEST_F(KtFontServicesTest, ShapeStylePathUsesCompiledShapeLookupWithShortBuffer)
{
    KtGiTextStyle shape;
    shape.setFileName(L"shapes.shx");
    shape.imp()->setShape(true);
    (void)service->getFontFilePath(shape, db.get());
    ASSERT_FALSE(host->calls.empty());
    // Hint 2 marks the compiled shape lookup, in place of the hint 1 that font files get.
    EXPECT_EQ(host->calls[0].hint, 2);
    // The first search offers a buffer of 512 characters and the last one 1024, so a path between
    // the two lengths fits only in the later search.
    EXPECT_EQ(host->calls[0].length, 512);
    EXPECT_EQ(host->calls.back().length, 1024);

    (void)ktdbSetHostApplicationServices(nullptr);
    // Without a host there is nobody to search, and the answer is an empty path.
    EXPECT_TRUE(service->getFontFilePath(shape, db.get()).isEmpty());
    (void)ktdbSetHostApplicationServices(host.get());
}

TEST_F(KtFontServicesTest, BigFontPathOnlyForANamedBigFont)
{
    KtGiTextStyle plain;
    plain.setFileName(L"txt");
    // The style's ordinary file name doesn't stand in for a big font: with no big font named, the
    // result is empty and the host isn't asked.
    EXPECT_TRUE(service->getBigFontFilePath(plain, db.get()).isEmpty());
    EXPECT_TRUE(host->calls.empty());

    writeFile("big.shx", "x");
    KtGiTextStyle withBig;
    // As with the ordinary font, blanks in front of the name are dropped.
    withBig.setBigFontFileName(L" big.shx");
    EXPECT_EQ(std::filesystem::path(service->getBigFontFilePath(withBig, db.get()).kwszPtr()),
              folder / "big.shx");
    EXPECT_EQ(host->namesWithHint(2), (std::vector<std::wstring>{L"big.shx"}));
}

// ---- Loaders and the code page -----------------------------------------------------------

TEST_F(KtFontServicesTest, TryToLoadFontAddsShxUnlessTheNameHasAFontExtension)
{
    // The extension is compared without regard to case: .TTF, .ttc and .SHX keep the name as
    // given, and only the bare "romans" gets .shx.
    const struct
    {
        const wchar_t *name;
        const wchar_t *looked;
    } cases[] = {{L"romans", L"romans.shx"},
                 {L"arial.TTF", L"arial.TTF"},
                 {L"cjk.ttc", L"cjk.ttc"},
                 {L"simplex.SHX", L"simplex.SHX"}};

    for (const auto &c : cases) {
        host->calls.clear();
        KtGiTextStyle style;
        KtString name(c.name);
        (void)KtDbFontServices::tryToLoadFont(name, host.get(), db.get(), true, style);
        ASSERT_FALSE(host->calls.empty()) << c.looked;
        // Only the first search is checked. None of these files exist, so further lookups may
        // follow it.
        EXPECT_EQ(host->calls[0].name, c.looked);
        EXPECT_EQ(host->calls[0].hint, 1);
    }
    // No database or no name: nothing is asked.
    host->calls.clear();
    KtGiTextStyle style;
    KtString name(L"romans");
    KtString empty;
    EXPECT_FALSE(ktdbTryToLoadFont(name, host.get(), nullptr, false, style));
    EXPECT_FALSE(ktdbTryToLoadFont(empty, host.get(), db.get(), false, style));
    EXPECT_TRUE(host->calls.empty());
}

TEST_F(KtFontServicesTest, TryToLoadFontShxOnlyRefusesTrueTypeAndLeavesTheStyle)
{
    if (!haveBuiltInFonts())
        GTEST_SKIP() << "needs the font table";
    writeFile("face.ttf", "not read");
    engine->known = {L"face.ttf"};
    KtGiTextStyle style;
    // Kept for the comparison after the refused load, which must leave the style's font as it was.
    KtFont *before = style.imp()->getFont();
    KtString name(L"face.ttf");
    // The fourth argument asks for SHX fonts only, and the engine would have made a font for this
    // file. The same call with false succeeds below, so the refusal comes from that argument
    // alone.
    EXPECT_FALSE(KtDbFontServices::tryToLoadFont(name, host.get(), db.get(), true, style));
    EXPECT_EQ(style.imp()->getFont(), before);
    EXPECT_FALSE(style.imp()->preLoaded());

    EXPECT_TRUE(KtDbFontServices::tryToLoadFont(name, host.get(), db.get(), false, style));
    ASSERT_NE(style.imp()->getFont(), nullptr);
    EXPECT_FALSE(style.imp()->getFont()->isShxFont());
    EXPECT_TRUE(style.imp()->preLoaded());
    // The load also sets the style's code page, taken from the font that the test engine made for
    // 1252.
    EXPECT_EQ(style.imp()->codePage(), PvCodePageMapper::ansiCpToTavoCp(1252));
}

TEST_F(KtFontServicesTest, CodePageComesFromTheBigFontOrATrueTypeFont)
{
    KtShxFont shx;
    FontServicesTestTtf noPage(0);
    FontServicesTestTtf page(static_cast<int>(PvCodePageMapper::ansiCpToTavoCp(1252)));
    KtGiTextStyle style;
    KtGiImpTextStyle *imp = style.imp();
    // Starting from 0 makes it visible that the two refused attempts below change neither the code
    // page nor the charset.
    imp->setCodePage(static_cast<code_page_id>(0));
    const int charSet = imp->descriptor().charSet();

    // An SHX font without a big font says nothing about the code page, and neither does a TrueType
    // font whose page is 0; both calls return false.
    imp->setFontPtr(&shx);
    EXPECT_FALSE(KtDbFontServices::tryToSetCodepage(style));
    imp->setFontPtr(&noPage);
    EXPECT_FALSE(KtDbFontServices::tryToSetCodepage(style));
    EXPECT_EQ(imp->codePage(), static_cast<code_page_id>(0));
    EXPECT_EQ(imp->descriptor().charSet(), charSet);

    imp->setFontPtr(&page);
    EXPECT_TRUE(KtDbFontServices::tryToSetCodepage(style));
    EXPECT_EQ(imp->codePage(), PvCodePageMapper::ansiCpToTavoCp(1252));
    // The charset has to follow the code page, as the two would otherwise describe different
    // encodings.
    EXPECT_EQ(imp->descriptor().charSet(), PvCharMapper::getCharSetByCodepageId(imp->codePage()));

    KtShxBigFont big;
    big.setFileName(L"chineset.shx");
    // Back to the SHX font that gave no code page above, so the page found next can come only from
    // the big font, by its file name.
    imp->setFontPtr(&shx);
    imp->setBigFontPtr(&big);
    EXPECT_TRUE(KtDbFontServices::tryToSetCodepage(style));
    const code_page_id expected = PvCharMapper::getCpByBigFont(L"chineset.shx", nullptr);
    EXPECT_EQ(imp->codePage(), expected);
    EXPECT_EQ(imp->descriptor().charSet(), PvCharMapper::getCharSetByCodepageId(expected));
    // All these fonts are locals, and big is declared after style and so is destroyed before it.
    // The pointers are cleared while the fonts still exist.
    imp->setFontPtr(nullptr);
    imp->setBigFontPtr(nullptr);
}

TEST_F(KtFontServicesTest, LoadFontHandsBackTheStyleFonts)
{
    KtGiTextStyle style;
    style.setFileName(L"gdt");
    // Both pointers start with an address that is no font and is never followed. If loadFont left
    // one of them unwritten, the comparison would fail even where the style's font is null.
    KtFont *font = reinterpret_cast<KtFont *>(&style);
    KtFont *bigFont = font;
    (void)service->loadFont(style, db.get(), font, bigFont, false, nullptr);
    EXPECT_EQ(font, style.imp()->getFont());
    EXPECT_EQ(bigFont, style.imp()->getBigFont());
}

// ---- Resolution --------------------------------------------------------------------------

TEST_F(KtFontServicesTest, GdtGetsTheToleranceFont)
{
    if (!haveBuiltInFonts())
        GTEST_SKIP() << "needs the font table";
    for (const wchar_t *name : {L"gdt", L"GDT.shx"}) {
        // Emptied for each spelling, so the second one is resolved anew and not served from the
        // first one's entry.
        table->clear();
        KtGiTextStyle style;
        style.setFileName(name);
        service->loadStyleRec(style, db.get());
        EXPECT_EQ(style.imp()->getFont(), table->toleranceFont());
        EXPECT_TRUE(style.imp()->preLoaded());
    }
}

TEST_F(KtFontServicesTest, MissingShxFallsToFontAltAndThenTheBuiltInTextFont)
{
    if (!haveBuiltInFonts())
        GTEST_SKIP() << "needs the font table";
    // Without FONTALT nothing stands in.
    KtGiTextStyle bare;
    bare.setFileName(L"missing.shx");
    service->loadStyleRec(bare, db.get());
    EXPECT_EQ(bare.imp()->getFont(), nullptr);

    // A FONTALT that is not there either loads by name: the built-in text font, counted.
    table->clear();
    host->fontAlt = L"alt.shx";
    // Taken before the load, so the rise checked below is the reference that comes with the
    // style's use of the shared text font.
    const int count = table->textFont()->refCount();
    KtGiTextStyle style;
    style.setFileName(L"missing.shx");
    service->loadStyleRec(style, db.get());
    EXPECT_EQ(style.imp()->getFont(), table->textFont());
    EXPECT_TRUE(style.imp()->preLoaded());
    EXPECT_GT(table->textFont()->refCount(), count);
    // The last font file search is for the alternate name, after the style's own name has failed.
    EXPECT_EQ(host->namesWithHint(1).back(), L"alt.shx");
}

TEST_F(KtFontServicesTest, SecondStyleWithTheSameDescriptorIsServedFromTheTable)
{
    if (!haveBuiltInFonts())
        GTEST_SKIP() << "needs the font table";
    writeFile("mine.shx", fontServicesShxBytes());
    KtGiTextStyle first;
    first.setFileName(L"mine.shx");
    service->loadStyleRec(first, db.get());
    ASSERT_NE(first.imp()->getFont(), nullptr);
    // The table's size after the first load; the second style must use the existing entry and not
    // add one.
    const std::size_t entries = table->size();
    host->calls.clear();

    KtGiTextStyle second;
    second.setFileName(L"mine.shx");
    service->loadStyleRec(second, db.get());
    EXPECT_EQ(second.imp()->getFont(), first.imp()->getFont());
    // The file path comes from the table along with the font, since the host isn't asked at all
    // for the second style.
    EXPECT_EQ(second.imp()->fontFilePathCache().compare(first.imp()->fontFilePathCache()), 0);
    EXPECT_TRUE(host->calls.empty());
    EXPECT_EQ(table->size(), entries);
}

TEST_F(KtFontServicesTest, TrueTypeFaceGetsItsFileNameWithoutDirectory)
{
    if (!haveBuiltInFonts())
        GTEST_SKIP() << "needs the font table";
    writeFile("simsun.ttc", "not read");
    // The directory doesn't matter to the host, which finds the file in the temporary folder. It
    // is there so that the last check can show that the descriptor gets the bare name.
    host->internal.faces[L"SimSun"] = L"/fonts/dir/simsun.ttc";
    engine->known = {L"simsun.ttc"};
    KtGiTextStyle style;
    ASSERT_EQ(style.setFont(L"SimSun", false, false, 134, 2), Tavo::eOk);
    // Emptied so that the file name checked at the end can have come only from the load.
    style.imp()->descriptor().setFileName(KtString());
    service->loadStyleRec(style, db.get());
    ASSERT_NE(style.imp()->getFont(), nullptr);
    EXPECT_FALSE(style.imp()->getFont()->isShxFont());
    EXPECT_EQ(std::wstring(style.imp()->descriptor().fileName().kwszPtr()), L"simsun.ttc");
}

TEST_F(KtFontServicesTest, NamesWithoutFilesFallBackInOrder)
{
    if (!haveBuiltInFonts())
        GTEST_SKIP() << "needs the font table";
    // txt: txt.shx is the built-in text font, so the engine is asked for a TrueType "txt"
    // with the style's descriptor; it knows none, and without FONTALT the style has no font.
    KtGiTextStyle txt;
    txt.setFileName(L"txt");
    // The count before the load; a rise proves that the engine was asked even though it had no
    // font to give.
    const int before = engine->calls;
    service->loadStyleRec(txt, db.get());
    EXPECT_GT(engine->calls, before);
    EXPECT_EQ(txt.imp()->getFont(), nullptr);

    // The engine knows it: the TrueType guess wins.
    table->clear();
    // Now the engine accepts "txt", so the same style name that found nothing above gets a
    // TrueType font.
    engine->known = {L"txt"};
    KtGiTextStyle known;
    known.setFileName(L"txt");
    service->loadStyleRec(known, db.get());
    ASSERT_NE(known.imp()->getFont(), nullptr);
    EXPECT_FALSE(known.imp()->getFont()->isShxFont());

    // Neither name nor face: the style keeps the font it had.
    table->clear();
    KtGiTextStyle nameless;
    // Compared after the load, whatever it is, so the test doesn't depend on which font a new
    // style starts with.
    KtFont *had = nameless.imp()->getFont();
    service->loadStyleRec(nameless, db.get());
    EXPECT_EQ(nameless.imp()->getFont(), had);
}

TEST_F(KtFontServicesTest, ShxFilesLoadAndMissingBigFontKeepsThePrimaryFont)
{
    if (!haveBuiltInFonts())
        GTEST_SKIP() << "needs the font table";
    writeFile("mine.shx", fontServicesShxBytes());
    KtGiTextStyle style;
    style.setFileName(L"mine.shx");
    // No such file is written. The load must still give the style its ordinary font and leave the
    // big font null.
    style.setBigFontFileName(L"absentbig");
    service->loadStyleRec(style, db.get());
    KtFont *font = style.imp()->getFont();
    ASSERT_NE(font, nullptr);
    // Not the built-in text font, which would mean that mine.shx hadn't been read and a fallback
    // had taken its place.
    EXPECT_NE(font, table->textFont());
    EXPECT_TRUE(font->isShxFont());
    EXPECT_EQ(std::filesystem::path(style.imp()->fontFilePathCache().kwszPtr()),
              folder / "mine.shx");
    EXPECT_EQ(style.imp()->getBigFont(), nullptr);
    // One search, under the name as given and without .shx added.
    EXPECT_EQ(host->namesWithHint(2), (std::vector<std::wstring>{L"absentbig"}));
}

TEST_F(KtFontServicesTest, BigFontIsFoundAddedAndLinkedToTheTextFont)
{
    if (!haveBuiltInFonts())
        GTEST_SKIP() << "needs the font table";
    writeFile("mine.shx", fontServicesShxBytes());
    writeFile("bigfont.shx", fontServicesBigFontBytes());
    KtGiTextStyle style;
    style.setFileName(L"mine.shx");
    // No extension: ".shx" is added for the table's key, the file is found by the name given.
    style.setBigFontFileName(L"bigfont.shx");
    service->loadStyleRec(style, db.get());
    // The cast gives null for a font of another class, so the assertion checks the kind as well as
    // the presence.
    auto *big = dynamic_cast<KtShxBigFont *>(style.imp()->getBigFont());
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(std::wstring(big->fileName().kwszPtr()), L"bigfont.shx");
    // The big font points to the style's ordinary font, so the two loaded for one style are tied
    // together.
    EXPECT_EQ(big->regularFont(), style.imp()->getFont());
    EXPECT_EQ(std::filesystem::path(style.imp()->bigFontFilePathCache().kwszPtr()),
              folder / "bigfont.shx");

    // The next style finds both in the table.
    host->calls.clear();
    KtGiTextStyle second;
    second.setFileName(L"mine.shx");
    // Named without the extension this time. The table's key has .shx added, so "bigfont" and
    // "bigfont.shx" meet in the same entry.
    second.setBigFontFileName(L"bigfont");
    service->loadStyleRec(second, db.get());
    EXPECT_EQ(second.imp()->getBigFont(), big);
    EXPECT_TRUE(host->calls.empty());
}

TEST_F(KtFontServicesTest, BigFontAsPrimaryFileGetsTheTextFontAndTheBigFontCodePage)
{
    if (!haveBuiltInFonts())
        GTEST_SKIP() << "needs the font table";
    // The file holds a big font but is named as the style's ordinary font. The load moves it to
    // the big font's place and puts the text font where an ordinary font is needed.
    writeFile("chineset.shx", fontServicesBigFontBytes());
    KtGiTextStyle style;
    style.setFileName(L"chineset.shx");
    service->loadStyleRec(style, db.get());
    EXPECT_EQ(style.imp()->getFont(), table->textFont());
    KtFont *big = style.imp()->getBigFont();
    ASSERT_NE(big, nullptr);
    EXPECT_TRUE(big->flags() & KtFont::kBigFont);
    EXPECT_EQ(std::filesystem::path(style.imp()->bigFontFilePathCache().kwszPtr()),
              folder / "chineset.shx");
    // The code page follows from the big font's file name, just as if the style had named it as
    // its big font.
    EXPECT_EQ(style.imp()->codePage(), PvCharMapper::getCpByBigFont(L"chineset.shx", nullptr));
    // The text font stands under the key the style had; the big font is the style's alone.
    const PvTtfDescriptor loaded(PvTtfDescriptor::kDefaultFlags, L"chineset.shx", KtString());
    KtString path;
    // The key is built from a descriptor with the file name as the style gave it, before the load
    // changed anything. The text font found under it shows that the big font wasn't entered there.
    EXPECT_EQ(KtFontTable::getFontByKey(KtFontTable::getFontKey(loaded), path), table->textFont());
    // The table has no entry for this font, so clearing the table in TearDown wouldn't release it.
    KtFont::release(big);
}

// ---- Real files --------------------------------------------------------------------------

TEST_F(KtFontServicesTest, CorpusStylesResolveToBuiltInFontsOrFontAltWithoutShxFiles)
{
    if (!pvDbHasCorpus())
        GTEST_SKIP() << "no corpus";
    if (!haveBuiltInFonts())
        GTEST_SKIP() << "needs the font table";
    // FONTALT names a file that is not there either: it loads by name as the built-in text font.
    host->fontAlt = L"altfont.shx";
    int styles = 0;
    std::map<std::wstring, int> resolved;
    (void)pvDbWalkCorpusDxfObjects<PvDbGroupKeepingInFiler>(
            "AC1000", "AC1027", nullptr,
            [](const std::wstring &section) { return section == L"TABLES"; },
            [&](const std::wstring &type, PvDbGroupKeepingInFiler &filer,
                const PvDbCorpusDxfFile &file) {
                // The section also holds records of other tables, which are passed over.
                if (type != L"STYLE")
                    return true;
                ++styles;
                // Once added, the record belongs to the database, so it is erased and closed at
                // the end and not deleted.
                auto *record = new KtDbTextStyleTableRecord;
                KtDbObjectId id;
                EXPECT_EQ(db->addKtDbObject(id, record), Tavo::eOk);
                EXPECT_EQ(record->dxfIn(&filer), Tavo::eOk) << file.path;
                // Clears the status left from reading this record, so that it doesn't carry over
                // to the next use of the filer.
                filer.resetFilerStatus();
                KtGiTextStyle style;
                auto *imp = static_cast<KtDbTextStyleTableRecordImp *>(
                        KtDbSystemInternals::getImpObject(record));
                EXPECT_EQ(imp->getGiTextStyle(style), Tavo::eOk);
                // Emptied for each style, so none is served from the entry of an earlier style
                // with the same names and each goes through the whole resolution.
                table->clear();
                service->loadStyleRec(style, db.get());
                const KtFont *font = style.imp()->getFont();
                const std::wstring name = style.fileName();
                // The text font is tested first and accepted for any style. The shape font counts
                // only for a record marked as a shape file, and the tolerance font only for the
                // two gdt names.
                if (font == table->textFont()) {
                    ++resolved[L"text"];
                } else if (record->isShapeFile() && font == table->shapeFont()) {
                    ++resolved[L"shape"];
                } else if ((name == L"gdt" || name == L"gdt.shx")
                           && font == table->toleranceFont()) {
                    ++resolved[L"tolerance"];
                } else {
                    // Any other font fails here, and so does none at all, since the alternate name
                    // should give every style at least the text font. The file and style are named
                    // because one test covers the whole corpus.
                    ADD_FAILURE() << file.path << ": style " << style.styleName() << " file "
                                  << name << " resolved elsewhere";
                }
                (void)record->erase();
                (void)record->close();
                return true;
            });
    // The exact number of styles shows that none was skipped while walking; it has to be changed
    // along with the corpus.
    EXPECT_EQ(styles, 252);
    // Reading a missing key makes an entry of 0, so the check fails plainly if no style got the
    // text font.
    EXPECT_GT(resolved[L"text"], 0);
}

} // namespace
