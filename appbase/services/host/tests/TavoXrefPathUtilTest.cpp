// External-reference search and copies, and the path-name operations of the internal services.

#include "TavoXrefPathUtil.h"

#include "KtDbBlockReference.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtDbLine.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSystemInternals.h"
#include "KtDbXrefResolve.h"
#include "KtDwgFileHandle.h"
#include "KtRxModuleGlobal.h"
#include "PvCrtShims.h"
#include "PvSysvarTestSupport.h"
#include "PvTestSupport.h"
#include "TavoFindPathNameUtil.h"
#include "TavoHostFinderTest.h"
#include "TavoImpInternalServices.h"
#include "TavoNameToRegVarLink.h"
#include "TavoXrefPathFuzzDriver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <sys/stat.h>

#include "CKtUiPathname.h"
#include "CTavoDwgDoc.h"

namespace {

// Finds nothing itself; its internal services are the ones under test.
class XrefTestHost : public KtDbHostApplicationServices
{
public:
    // Every lookup that comes here fails, so a path that one of these tests finds cannot have come
    // from this override.
    Tavo::ErrorStatus findFile(wchar_t *, int, const wchar_t *, KtDbDatabase *,
                               FindFileHint) override
    {
        return Tavo::eFileNotFound;
    }

    /// Names beginning "remote" are remote.
    bool isRemoteFile(const wchar_t *name, wchar_t *) const override
    {
        // Compares exactly six characters and respects case: "remote.dwg" matches, "Remote.dwg"
        // does not. The null test has to come first because wcsncmp would read through the
        // pointer.
        return name && std::wcsncmp(name, L"remote", 6) == 0;
    }

    TavoInternalServices *tavoInternalServices() override { return &internal; }

    TavoImpInternalServices internal;
};

// Sets an environment variable for the scope and puts the former value back.
class XrefEnvScope
{
public:
    // Keeps the pointer to the name, not a copy, so the name must outlive the scope; the tests
    // pass string literals. The former value is copied before setenv runs, because setenv may
    // invalidate what getenv returned.
    XrefEnvScope(const char *name, const std::string &value) : m_name(name)
    {
        if (const char *former = std::getenv(name))
            m_former.reset(new std::string(former));
        (void)::setenv(name, value.c_str(), 1);
    }

    ~XrefEnvScope()
    {
        // A null m_former means the variable was not set at all, which differs from set but empty.
        // The first case is undone by unsetenv, the second by writing the empty text back.
        if (m_former)
            (void)::setenv(m_name, m_former->c_str(), 1);
        else
            (void)::unsetenv(m_name);
    }

private:
    const char *m_name;
    std::unique_ptr<std::string> m_former;
};

// The active document of a shell: a drawing of a database with a name and a folder.
class XrefTestDoc : public CTavoDwgDoc
{
public:
    KtDbDatabase *GetDatabase() const override { return database; }

    CKtUiPathname *GetDocumentName() const override { return name.get(); }

    KtString GetDocumentNameStr() const override { return KtString(nameText.c_str()); }

    KtString GetDocFilePathStr() const override { return KtString(folder.c_str()); }

    // Not owned. Setting it to null makes the document stop showing the drawing while its name and
    // folder stay as they are.
    KtDbDatabase *database = nullptr;
    std::unique_ptr<CKtUiPathname> name;
    std::wstring nameText;
    std::wstring folder;
};

// Installs itself as the application while it lives and puts the former one back on destruction,
// so shells must be destroyed in the reverse order of their creation.
class XrefTestShell : public CTavoApp, public ITavoAppInterface
{
public:
    // m_former is read in the initializer list, before the body replaces the global application;
    // reading it afterwards would save this shell itself.
    XrefTestShell() : m_former(GetTavoAppInternal()) { SetTavoAppInternal(this); }

    ~XrefTestShell() override { SetTavoAppInternal(m_former); }

    ITavoAppInterface *GetTavoAppInterface() const override
    {
        return const_cast<XrefTestShell *>(this);
    }

    CTavoDwgDoc *ActiveTavoDocument() const override { return active; }

    // Not owned, and null until a test assigns it. The document should be declared before the
    // shell, so that the shell is unregistered first.
    XrefTestDoc *active = nullptr;

private:
    CTavoApp *m_former;
};

// A KtString may hand out a null pointer, from which a std::wstring must not be built; it becomes
// the empty text here, so comparisons with L"" work for both forms.
std::wstring xrefText(const KtString &text)
{
    return text.kwszPtr() ? std::wstring(text.kwszPtr()) : std::wstring();
}

// The test's folder holds the drawing, the application's finder works below "work", and the
// load-control variables are put back after each test.
class TavoXrefPathUtilTest : public TavoHostFinderTest
{
protected:
    // Runs once, before the first test of the suite. The instance check keeps the runtime system
    // from being started again when something else in the same process has already started it.
    static void SetUpTestSuite()
    {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
    }

    void SetUp() override
    {
        // Must be read before the next line replaces the global host, or TearDown would have
        // nothing to restore.
        m_formerHost = s_pServices;
        (void)ktdbSetHostApplicationServices(&host);
        // A fatal assertion inside the base SetUp only returns from that function; the macro makes
        // this one stop as well.
        ASSERT_NO_FATAL_FAILURE(TavoHostFinderTest::SetUp());
        // The load-control variables are read by name.
        m_maps.reset(new PvSysvarMapsScope);
        ASSERT_TRUE(m_maps->started);
        m_loadCtl = g_regXLOADCTL;
        // Copies the whole array, not just the text up to its terminator, so TearDown restores the
        // variable exactly.
        std::wmemcpy(m_loadPath, g_regXLOADPATH, kRegVarTextSize);
        std::wmemcpy(m_extension, g_regTMPFILEXT, kRegVarTmpFileExtSize);
    }

    // Undoes SetUp in reverse: the variables are restored while the maps still exist, then the
    // maps go, then the former host returns, and the base class cleans up last.
    void TearDown() override
    {
        g_regXLOADCTL = m_loadCtl;
        std::wmemcpy(g_regXLOADPATH, m_loadPath, kRegVarTextSize);
        std::wmemcpy(g_regTMPFILEXT, m_extension, kRegVarTmpFileExtSize);
        m_maps.reset();
        (void)ktdbSetHostApplicationServices(m_formerHost);
        TavoHostFinderTest::TearDown();
    }

    // A new drawing saved as the named file, whose database keeps that name.
    std::unique_ptr<KtDbDatabase> savedDrawing(const std::string &name)
    {
        std::unique_ptr<KtDbDatabase> db(new KtDbDatabase(true, true));
        // create_directories answers false for a folder that already exists, so the drawing's
        // folder must be new: call this before anything else creates it. EXPECT is used because
        // ASSERT cannot return from a function that has a result.
        EXPECT_TRUE(std::filesystem::create_directories(
                std::filesystem::path(path(name)).parent_path()))
                << name;
        EXPECT_EQ(db->saveAs(wpath(name).c_str(), false, KtDb::kDwgAC1018, nullptr), Tavo::eOk);
        // This name tells the search which folder the drawing lies in. "host/main.dwg" makes
        // "host" the base for relative references.
        KtDbSystemInternals::getImpDatabase(db.get())->setFileName(wpath(name).c_str());
        return db;
    }

    // With _TRUNCATE a folder too long for the variable is cut to fit instead of being reported as
    // an error.
    static void setLoadPath(const std::wstring &folder)
    {
        (void)wcsncpy_s(g_regXLOADPATH, folder.c_str(), _TRUNCATE);
    }

    // Gives the permission bits without the file type. A file that cannot be examined gives 0, so
    // a check against 0600 or 0700 also fails when the file is missing.
    static unsigned modeOf(const std::string &file)
    {
        struct stat info
        {};

        return ::stat(file.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
    }

    // Registered as the global host from SetUp to TearDown. Databases local to a test body are
    // destroyed before TearDown, so they go while this host is still in place.
    XrefTestHost host;

private:
    KtDbHostApplicationServices *m_formerHost = nullptr;
    std::unique_ptr<PvSysvarMapsScope> m_maps;
    short m_loadCtl = 0;
    wchar_t m_loadPath[kRegVarTextSize] = {};
    wchar_t m_extension[kRegVarTmpFileExtSize] = {};
};

} // namespace

TEST(TavoXrefPathUtil, RelativeMeansNeitherDriveNorNetwork)
{
    struct Case
    {
        const wchar_t *text;
        bool relative;
    };

    // False does not mean absolute: blank, empty and unparsable texts answer false too, while
    // "/home/u/a.dwg" counts as relative because it has neither drive nor server. Quotes and the
    // blanks around them are ignored, but a blank directly before a drive hides it, so " C:\x"
    // answers true.
    const Case cases[] = {
            {L"ref/a.dwg", true},
            {L"..\\ref\\a.dwg", true},
            {L"/home/u/a.dwg", true},
            {L"\"C:\\x.dwg\"", false},
            {L"  \"sub\\a\"  ", true},
            {L"C:\\x.dwg", false},
            {L"c:x.dwg", false},
            {L"\\\\server\\a", false},
            {L"//server/a", false},
            {L"a:b:c.dwg", false},
            {L"   ", false},
            {L"\"\"", false},
            {L"", false},
            {L" C:\\x", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(hasRelativePath(c.text), c.relative) << pvWideToUtf8(c.text);
    EXPECT_FALSE(hasRelativePath(nullptr));
}

TEST(TavoXrefPathUtil, NameOperationsAnswerCopiesOfAtMost255Characters)
{
    // The three operations share one signature, so a function pointer lets a single loop check
    // them all.
    struct Case
    {
        const char *name;
        wchar_t *(*operation)(const wchar_t *);
        const wchar_t *text;
        const wchar_t *expected;
    };

    // Only the last extension is ever removed: "plan.v1.dxf" gives "plan.v1". The block name loses
    // just "dwg", in either case, so "house.dxf" stays whole. The path string gains ".dwg" only
    // where it is missing, and a text that does not parse comes back unchanged.
    const Case cases[] = {
            {"file name", pvGetFileName, L"/h/p/house.dwg", L"house"},
            {"file name of a relative text", pvGetFileName, L"p\\plan.v1.dxf", L"plan.v1"},
            {"block name", pvGetBlockTableRecordName, L"/h/p/house.DWG", L"house"},
            {"block name keeps another extension", pvGetBlockTableRecordName, L"p/house.dxf",
             L"house.dxf"},
            {"path gets the extension", pvGetPathString, L"p/house", L"p/house.dwg"},
            {"path keeps its extension", pvGetPathString, L"/p/house.dwg", L"/p/house.dwg"},
            {"text that does not parse", pvGetFileName, L"a:b:c", L"a:b:c"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The answer is an array the caller owns, so it is held by the array form of unique_ptr,
        // which releases it with delete[].
        std::unique_ptr<wchar_t[]> answer(c.operation(c.text));
        ASSERT_NE(answer, nullptr);
        EXPECT_STREQ(answer.get(), c.expected);
    }

    // The text has 4 + 300 = 304 characters and does not parse, so it would come back whole but
    // for the limit. The answer keeps the first 255: "a:b:" and 251 times "x".
    const std::wstring longText = L"a:b:" + std::wstring(300, L'x');
    std::unique_ptr<wchar_t[]> cut(pvGetPathString(longText.c_str()));
    EXPECT_EQ(std::wstring(cut.get()), longText.substr(0, 255));
    // Null in gives null out, so a caller has to check the answer before reading it.
    EXPECT_EQ(pvGetFileName(nullptr), nullptr);

    TavoImpInternalServices services;
    std::unique_ptr<wchar_t[]> viaServices(services.ObtainNameFromBlockPath(L"x/y/z.dwg"));
    EXPECT_STREQ(viaServices.get(), L"z");
    EXPECT_TRUE(services.hasOwnerPath(L"sub/a.dwg"));
    EXPECT_FALSE(services.hasOwnerPath(L"a:b:c"));
}

TEST(TavoXrefPathUtil, SeparatingAPathGivesFolderNameAndExtension)
{
    // The outputs start with a text that no case expects, so one left unwritten shows up in the
    // comparisons.
    KtString folder(L"old"), name(L"old"), extension(L"old");
    // The folder keeps its closing slash and the extension its dot, so the three parts joined give
    // the path again: "/home/u/p/" + "a.b" + ".dwg". The split is at the last dot.
    EXPECT_TRUE(separatePathName(L"/home/u/p/a.b.dwg", folder, name, extension));
    EXPECT_EQ(xrefText(folder), L"/home/u/p/");
    EXPECT_EQ(xrefText(name), L"a.b");
    EXPECT_EQ(xrefText(extension), L".dwg");

    // A file without an extension still succeeds, and the ".dwg" of the call before is cleared,
    // not kept.
    EXPECT_TRUE(separatePathName(L"/home/u/p/readme", folder, name, extension));
    EXPECT_EQ(xrefText(name), L"readme");
    EXPECT_EQ(xrefText(extension), L"");

    // A folder names no file: name and extension stay.
    name = L"kept";
    extension = L".kept";
    EXPECT_FALSE(separatePathName(L"/home/u/p/", folder, name, extension));
    EXPECT_EQ(xrefText(name), L"kept");
    EXPECT_EQ(xrefText(extension), L".kept");

    // When the path is null or does not parse, the folder is not written either.
    folder = L"untouched";
    EXPECT_FALSE(separatePathName(L"a:b:c", folder, name, extension));
    EXPECT_FALSE(separatePathName(nullptr, folder, name, extension));
    EXPECT_EQ(xrefText(folder), L"untouched");
}

TEST_F(TavoXrefPathUtilTest, RelativePathsResolveAgainstTheReferencingFolderFirst)
{
    std::unique_ptr<KtDbDatabase> db = savedDrawing("host/main.dwg");
    ASSERT_TRUE(writeFile("host/x.dwg", "host's"));
    ASSERT_TRUE(std::filesystem::create_directories(dir() + "/ref"));
    ASSERT_TRUE(writeFile("ref/x.dwg", "referencing drawing's"));
    // No such drawing is written to disk: only the folder part of the referencing path matters to
    // the search.
    const std::wstring referencing = wpath("ref/outer.dwg");
    TavoImpInternalServices &services = host.internal;

    KtString found;
    // Both folders hold an x.dwg, so the answer shows the order: "x" gains its extension and is
    // taken from "ref" before "host" is tried.
    EXPECT_TRUE(services.xrefFindFile(db.get(), L"x", referencing.c_str(), nullptr, found));
    EXPECT_EQ(xrefText(found), wpath("ref/x.dwg"));
    // Without a referencing path the drawing's own folder is the base.
    EXPECT_TRUE(services.xrefFindFile(db.get(), L"x.dwg", L"", nullptr, found));
    EXPECT_EQ(xrefText(found), wpath("host/x.dwg"));

    // Not beside the referencing drawing: the stored path in the drawing's folder, then its file
    // name there, then the support folders.
    ASSERT_TRUE(std::filesystem::create_directories(dir() + "/host/sub"));
    ASSERT_TRUE(writeFile("host/sub/deep.dwg", "below the drawing"));
    EXPECT_TRUE(tavoXrefFindFile(db.get(), L"sub\\deep.dwg", referencing.c_str(), found));
    EXPECT_EQ(xrefText(found), wpath("host/sub/deep.dwg"));
    // "ref/x.dwg" exists and is still not the answer. The bare file name is tried in the drawing's
    // folder, while beside the referencing drawing only the full stored path "ref/elsewhere/x.dwg"
    // counts.
    EXPECT_TRUE(tavoXrefFindFile(db.get(), L"elsewhere/x.dwg", referencing.c_str(), found));
    EXPECT_EQ(xrefText(found), wpath("host/x.dwg"));
    ASSERT_TRUE(writeFile("work/support.dwg", "support"));
    // Neither "gone/support.dwg" nor "support.dwg" lies in the folders tried before, so the bare
    // name with its added extension is found below "work".
    EXPECT_TRUE(tavoXrefFindFile(db.get(), L"gone/support", referencing.c_str(), found));
    EXPECT_EQ(xrefText(found), wpath("work/support.dwg"));

    // Found nowhere: false with an empty result.
    found = L"stale";
    // A failed search empties the result, so a caller that ignores the return value does not go on
    // with an earlier path.
    EXPECT_FALSE(tavoXrefFindFile(db.get(), L"missing.dwg", referencing.c_str(), found));
    EXPECT_TRUE(found.isEmpty());

    EXPECT_FALSE(tavoXrefFindFile(nullptr, L"x.dwg", nullptr, found));
    EXPECT_FALSE(tavoXrefFindFile(db.get(), nullptr, nullptr, found));
    EXPECT_FALSE(tavoXrefFindFile(db.get(), L"a:b:c", nullptr, found));
}

TEST_F(TavoXrefPathUtilTest, BackslashesDrivesAndCaseOfTheLastComponentAreForgiven)
{
    std::unique_ptr<KtDbDatabase> db = savedDrawing("host/main.dwg");
    ASSERT_TRUE(std::filesystem::create_directories(dir() + "/host/sub"));
    ASSERT_TRUE(writeFile("host/sub/deep.dwg", "below"));
    ASSERT_TRUE(writeFile("host/part.dwg", "part"));
    KtString found;

    // The answer carries the spelling on disk, not the stored one. For "C:\plans\PART.DWG" the
    // drive and folder lead nowhere, so the file name is matched in "host" without regard to case
    // and gives "host/part.dwg". "sub\Deep.Dwg" keeps its folder, and just the last component is
    // matched loosely.
    const struct
    {
        const wchar_t *stored;
        std::string expected;
    } cases[] = {{L"C:\\plans\\PART.DWG", "host/part.dwg"},
                 {L"Part", "host/part.dwg"},
                 {L"sub\\Deep.Dwg", "host/sub/deep.dwg"},
                 {L"..\\elsewhere\\PART.dwg", "host/part.dwg"}};

    for (const auto &c : cases) {
        SCOPED_TRACE(pvWideToUtf8(c.stored));
        // Cleared on each round, because three of the four cases expect the same path and a
        // leftover answer would satisfy them.
        found = L"";
        EXPECT_TRUE(tavoXrefFindFile(db.get(), c.stored, nullptr, found));
        EXPECT_EQ(xrefText(found), wpath(c.expected));
    }
    // Only regular files count: a folder of the name is not found.
    ASSERT_TRUE(std::filesystem::create_directories(dir() + "/host/folder.dwg"));
    // The name differs from the folder's only in case, so the loose match could reach it; being a
    // directory is what rules it out.
    EXPECT_FALSE(tavoXrefFindFile(db.get(), L"C:\\x\\FOLDER.dwg", nullptr, found));
    // A remote name is never handed back as found.
    EXPECT_FALSE(tavoXrefFindFile(db.get(), L"remote.dwg", nullptr, found));
    EXPECT_TRUE(found.isEmpty());
}

TEST_F(TavoXrefPathUtilTest, AbsolutePathsAreTakenAsTheyAreWithTheExtensionAdded)
{
    std::unique_ptr<KtDbDatabase> db = savedDrawing("host/main.dwg");
    ASSERT_TRUE(std::filesystem::create_directories(dir() + "/lib"));
    ASSERT_TRUE(writeFile("lib/part.dwg", "part"));
    KtString found;
    EXPECT_TRUE(tavoXrefFindFile(db.get(), wpath("lib/part.dwg").c_str(), nullptr, found));
    EXPECT_EQ(xrefText(found), wpath("lib/part.dwg"));
    EXPECT_TRUE(tavoXrefFindFile(db.get(), wpath("lib/part").c_str(), nullptr, found));
    EXPECT_EQ(xrefText(found), wpath("lib/part.dwg"));
    // A drawing not saved yet finds it as well; a relative path has nothing to start from.
    KtDbDatabase unsaved(true, true);
    found = L"stale";
    EXPECT_TRUE(tavoXrefFindFile(&unsaved, wpath("lib/part.dwg").c_str(), nullptr, found));
    EXPECT_EQ(xrefText(found), wpath("lib/part.dwg"));
    // The same file was just found by its absolute path. Here the database has no file name, and
    // so no folder from which "lib/part.dwg" could start.
    EXPECT_FALSE(tavoXrefFindFile(&unsaved, L"lib/part.dwg", nullptr, found));
}

TEST_F(TavoXrefPathUtilTest, CopiesAreNamedByConcatenationPrivateAndGoWithTheirHandle)
{
    // The "%s" belongs to the test: if the copy's name were built with the drawing's name as a
    // format string, these two characters would not come through unchanged.
    std::unique_ptr<KtDbDatabase> db = savedDrawing("dwg/a%s.dwg");
    ASSERT_TRUE(std::filesystem::create_directories(dir() + "/copies"));
    setLoadPath(wpath("copies"));
    KtDwgFileHandle *in = nullptr;
    ASSERT_EQ(KtDwgFileHandle::open(wpath("dwg/a%s.dwg").c_str(), in, 0x40), Tavo::eOk);

    g_regXLOADCTL = 0;
    // A non-null value that is never dereferenced; it shows that the call really writes its
    // output.
    KtDwgFileHandle *out = reinterpret_cast<KtDwgFileHandle *>(1);
    EXPECT_TRUE(mappingXrefFile(out, in));
    // With load control 0 no copy is made and the output is the input handle itself, so the two
    // must not both be closed.
    EXPECT_EQ(out, in);

    g_regXLOADCTL = 1;
    HANDLE mapped = nullptr;
    ASSERT_TRUE(host.internal.getMappingXrefDwgFileHandle(mapped, in));
    auto *copy = static_cast<KtDwgFileHandle *>(mapped);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, in);
    // The name is the load folder, the drawing's name without extension, a number between dollar
    // signs, and the extension: "a%s" + "$0$" + ".pv$".
    EXPECT_EQ(std::wstring(copy->getFileName()), wpath("copies/a%s$0$.pv$"));
    EXPECT_EQ(modeOf(path("copies/a%s$0$.pv$")), 0600u);
    EXPECT_EQ(readFile("copies/a%s$0$.pv$"), readFile("dwg/a%s.dwg"));
    EXPECT_TRUE(copy->isReadyToRead());
    {
        // The database reads the reference from the copy, which outlives it.
        KtDbDatabase reference(false, true);
        // The handle stays with the caller: destroying the database neither closes it nor removes
        // the copy, which is why the test closes it itself further down.
        EXPECT_EQ(reference.readDwgFile(copy, false, nullptr), Tavo::eOk);
    }
    EXPECT_TRUE(std::filesystem::exists(path("copies/a%s$0$.pv$")));

    // Copy 0 is still there: the next one takes 1, and each goes when its handle is closed.
    KtDwgFileHandle *second = nullptr;
    ASSERT_TRUE(mappingXrefFile(second, in));
    EXPECT_EQ(std::wstring(second->getFileName()), wpath("copies/a%s$1$.pv$"));
    (void)KtDwgFileHandle::close(copy);
    EXPECT_FALSE(std::filesystem::exists(path("copies/a%s$0$.pv$")));
    (void)KtDwgFileHandle::close(second);
    EXPECT_FALSE(std::filesystem::exists(path("copies/a%s$1$.pv$")));

    // A file of another program in the way is neither used nor replaced.
    ASSERT_TRUE(writeFile("copies/a%s$0$.pv$", "someone else's"));
    ASSERT_TRUE(mappingXrefFile(out, in));
    EXPECT_EQ(std::wstring(out->getFileName()), wpath("copies/a%s$1$.pv$"));
    (void)KtDwgFileHandle::close(out);
    EXPECT_EQ(readFile("copies/a%s$0$.pv$"), "someone else's");

    // TMPFILEXT names the extension; one that would lead out of the folder is not taken.
    struct Extension
    {
        const wchar_t *value;
        const wchar_t *copy;
    };

    // The foreign "a%s$0$.pv$" is still in the folder. With "tmp" the name "a%s$0$.tmp" is free,
    // so number 0 is used. "../../up" is refused and the extension falls back to "pv$", where 0 is
    // taken, so the copy gets 1.
    const Extension extensions[] = {{L"tmp", L"copies/a%s$0$.tmp"},
                                    {L"../../up", L"copies/a%s$1$.pv$"}};
    for (const Extension &e : extensions) {
        (void)wcsncpy_s(g_regTMPFILEXT, e.value, _TRUNCATE);
        ASSERT_TRUE(mappingXrefFile(out, in));
        EXPECT_EQ(std::wstring(out->getFileName()), wpath(pvWideToUtf8(e.copy)));
        (void)KtDwgFileHandle::close(out);
    }

    // An empty XLOADPATH does not parse.
    setLoadPath(L"");
    out = reinterpret_cast<KtDwgFileHandle *>(1);
    EXPECT_FALSE(mappingXrefFile(out, in));
    // On failure the output is set to null and not left at its former value, so it cannot be
    // mistaken for a usable handle.
    EXPECT_EQ(out, nullptr);
    EXPECT_FALSE(mappingXrefFile(out, nullptr));
    (void)KtDwgFileHandle::close(in);
}

TEST_F(TavoXrefPathUtilTest, UnderEveryLoadControlXrefsResolveThroughTheApplication)
{
    // A drawing with one line, attached to a host in the folder above it.
    {
        KtDbDatabase wall(true, true);
        KtDbBlockTableRecord *space = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(KtDbSystemInternals::getImpDatabase(&wall)->modelSpace(), space,
                                   KtDb::kForWrite),
                  Tavo::eOk);
        // Once appended, the line belongs to the database. It is closed afterwards and must not be
        // deleted here.
        auto *line = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
        ASSERT_EQ(space->appendKtDbEntity(line), Tavo::eOk);
        (void)line->close();
        (void)space->close();
        ASSERT_TRUE(std::filesystem::create_directories(dir() + "/dwg"));
        ASSERT_EQ(wall.saveAs(wpath("dwg/wall.dwg").c_str(), false, KtDb::kDwgAC1018, nullptr),
                  Tavo::eOk);
    }
    ASSERT_TRUE(std::filesystem::create_directories(dir() + "/copies"));
    setLoadPath(wpath("copies"));
    for (const short control : {0, 1, 2}) {
        SCOPED_TRACE(control);
        g_regXLOADCTL = control;
        {
            // The inner scope ends the host database, and with it the attached drawing and its
            // open copy, before the folder is checked for being empty.
            KtDbDatabase db(true, true);
            // The host is never saved. Its name alone provides the folder in which the stored
            // "dwg\wall.dwg" is looked up.
            KtDbSystemInternals::getImpDatabase(&db)->setFileName(wpath("host.dwg").c_str());
            KtDbBlockTable *table = nullptr;
            ASSERT_EQ(db.getBlockTable(table, KtDb::kForWrite), Tavo::eOk);
            auto *block = new KtDbBlockTableRecord;
            (void)block->setName(L"WALL");
            KtDbObjectId id;
            ASSERT_EQ(table->add(id, block), Tavo::eOk);
            (void)table->close();
            (void)block->setPathName(L"dwg\\wall.dwg");
            (void)block->setIsFromExternalReference(true);
            (void)block->close();
            KtDbBlockTableRecord *space = nullptr;
            ASSERT_EQ(ktdbOpenObjectAs(KtDbSystemInternals::getImpDatabase(&db)->modelSpace(),
                                       space, KtDb::kForWrite),
                      Tavo::eOk);
            auto *reference = new KtDbBlockReference(KtGePoint3d(0, 0, 0), id);
            ASSERT_EQ(space->appendKtDbEntity(reference), Tavo::eOk);
            (void)reference->close();
            (void)space->close();

            ASSERT_EQ(ktdbResolveCurrentXRefs(&db, true, false), Tavo::eOk);
            ASSERT_EQ(ktdbOpenObjectAs(id, block, KtDb::kForRead), Tavo::eOk);
            EXPECT_TRUE(block->isResolved());
            KtDbBlockTableRecordIterator *it = nullptr;
            ASSERT_EQ(block->newIterator(it), Tavo::eOk);
            EXPECT_FALSE(it->done()) << "the block shows the drawing's line";
            // The caller owns the iterator, and it goes before the block it walks is closed.
            delete it;
            // Under load control the drawing is read from a copy, which it keeps open.
            KtDbDatabase *xref = block->xrefDatabase(false);
            ASSERT_NE(xref, nullptr);
            KtDwgFileHandle *input = KtDbSystemInternals::getImpDatabase(xref)->inputFiler();
            if (control == 0) {
                // Control 0 leaves the attached drawing without an open input file; 1 and 2 both
                // leave it reading from a copy in the load folder.
                EXPECT_EQ(input, nullptr);
            } else {
                ASSERT_NE(input, nullptr);
                EXPECT_EQ(std::filesystem::path(pvWideToUtf8(input->getFileName()))
                                  .parent_path()
                                  .string(),
                          path("copies"));
            }
            (void)block->close();
        }
        // A copy goes with the xref drawing that read from it.
        EXPECT_TRUE(std::filesystem::is_empty(path("copies")));
    }
}

TEST_F(TavoXrefPathUtilTest, WithoutALoadFolderCopiesGoToAFolderOfTheUsersOwn)
{
    std::unique_ptr<KtDbDatabase> db = savedDrawing("dwg/house.dwg");
    KtDwgFileHandle *in = nullptr;
    ASSERT_EQ(KtDwgFileHandle::open(wpath("dwg/house.dwg").c_str(), in, 0x40), Tavo::eOk);
    g_regXLOADCTL = 2;
    setLoadPath(wpath("no such folder"));

    ASSERT_TRUE(std::filesystem::create_directories(dir() + "/runtime"));
    // The mode is set explicitly because create_directories is subject to the process's umask;
    // with 022 the folder would get 0755, the very mode the second half of the test uses for
    // refusal.
    ASSERT_EQ(::chmod(path("runtime").c_str(), 0700), 0);
    {
        XrefEnvScope runtime("XDG_RUNTIME_DIR", path("runtime"));
        KtDwgFileHandle *out = nullptr;
        ASSERT_TRUE(mappingXrefFile(out, in));
        EXPECT_EQ(std::wstring(out->getFileName()), wpath("runtime/house$0$.pv$"));
        (void)KtDwgFileHandle::close(out);
    }

    // A runtime folder that others may enter is not taken: the process makes one of its own.
    ASSERT_EQ(::chmod(path("runtime").c_str(), 0755), 0);
    {
        XrefEnvScope runtime("XDG_RUNTIME_DIR", path("runtime"));
        KtDwgFileHandle *out = nullptr;
        ASSERT_TRUE(mappingXrefFile(out, in));
        const std::filesystem::path copy(pvWideToUtf8(out->getFileName()));
        EXPECT_EQ(copy.filename().string(), "house$0$.pv$");
        // The folder is made by the process and its name is not fixed, so the test checks what it
        // is not, and that it is open to its owner alone.
        EXPECT_NE(copy.parent_path().string(), path("runtime"));
        EXPECT_EQ(modeOf(copy.parent_path().string()), 0700u);
        EXPECT_EQ(modeOf(copy.string()), 0600u);
        (void)KtDwgFileHandle::close(out);
        EXPECT_FALSE(std::filesystem::exists(copy));
    }
    (void)KtDwgFileHandle::close(in);
}

TEST(TavoXrefPathUtil, DefaultDrawingNameIsACHeapCopy)
{
    TavoImpInternalServices services;
    wchar_t *name = nullptr;
    ASSERT_EQ(services.getDrawingPath(name), Tavo::eOk);
    EXPECT_STREQ(name, L"drawing1.dwg");
    // This name is released with free, unlike the answers of the path-name operations, which need
    // delete[].
    std::free(name);
    // Without an active document there are no document names.
    KtString text(L"old");
    services.getDocumentFileName(text);
    EXPECT_TRUE(text.isEmpty());
    // The two kinds of answer differ when there is no document: the KtString is emptied, while the
    // pointer is null.
    EXPECT_EQ(services.getDocName(), nullptr);
}

TEST(TavoXrefPathUtil, FuzzSeedsKeepTheirBounds)
{
    const std::filesystem::path seeds = std::filesystem::path(PV_FUZZ_SEED_DIR) / "xref-path";
    ASSERT_TRUE(std::filesystem::is_directory(seeds));
    for (const auto &entry : std::filesystem::directory_iterator(seeds)) {
        std::ifstream in(entry.path(), std::ios::binary);
        // The extra parentheses around the first argument keep the line from being parsed as the
        // declaration of a function.
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        // The bytes are passed with their length, so seeds may contain zero bytes.
        EXPECT_EQ(tavoFuzzXrefPath(reinterpret_cast<const std::uint8_t *>(bytes.data()),
                                   bytes.size()),
                  0)
                << entry.path().filename().string();
    }
}

TEST_F(TavoXrefPathUtilTest, TheActiveDocumentGivesItsNamesAndTheFolderOfItsDrawing)
{
    std::unique_ptr<KtDbDatabase> db = savedDrawing("saved/main.dwg");
    ASSERT_TRUE(std::filesystem::create_directories(dir() + "/shown"));
    // Two files of the same name with different folders: which one is found later tells which
    // folder was searched.
    ASSERT_TRUE(writeFile("shown/part.dwg", "beside the document"));
    ASSERT_TRUE(writeFile("saved/part.dwg", "beside the saved file"));
    XrefTestDoc doc;
    doc.database = db.get();
    doc.name.reset(new CKtUiPathname);
    ASSERT_EQ(doc.name->ParseRelative(wpath("shown/House.v2.DWG").c_str(), nullptr), kPathOk);
    doc.nameText = wpath("shown/House.v2.DWG");
    // The document's folder text ends in a slash, unlike the result of wpath for a folder.
    doc.folder = wpath("shown") + L"/";
    XrefTestShell shell;
    shell.active = &doc;
    TavoImpInternalServices &services = host.internal;

    KtString name;
    services.getDocumentFileName(name);
    // The extension "DWG" is removed whatever its case, and the ".v2" before it stays.
    EXPECT_EQ(xrefText(name), L"House.v2");
    services.getCurrentDwgFileName(name);
    EXPECT_EQ(xrefText(name), L"House.v2");
    EXPECT_EQ(std::wstring(services.getDocName()), doc.nameText);
    // Only a "dwg" extension leaves the last component; the file name loses any.
    ASSERT_EQ(doc.name->ParseRelative(wpath("shown/House.v2.dxf").c_str(), nullptr), kPathOk);
    services.getDocumentFileName(name);
    EXPECT_EQ(xrefText(name), L"House.v2.dxf");
    services.getCurrentDwgFileName(name);
    EXPECT_EQ(xrefText(name), L"House.v2");

    // An absolute path that is gone is looked for by its file name in the document's folder
    // when the document shows the drawing, else in the folder of the drawing's file.
    KtString found;
    EXPECT_TRUE(tavoXrefFindFile(db.get(), L"/gone/part.dwg", nullptr, found));
    EXPECT_EQ(xrefText(found), wpath("shown/part.dwg"));
    // The document no longer shows this drawing, so its folder does not count, and the same stored
    // path now leads to the folder of the saved file. The leftover "shown/part.dwg" could not pass
    // for the new answer.
    doc.database = nullptr;
    EXPECT_TRUE(tavoXrefFindFile(db.get(), L"/gone/part.dwg", nullptr, found));
    EXPECT_EQ(xrefText(found), wpath("saved/part.dwg"));
}
