// The support-file search: the order of its folders, the folder listings and their refresh, and
// the application's finder with its support path.

#include "TavoFindPathName.h"

#include "KtRxDictionary.h"
#include "KtRxDynamicLinkerImp.h"
#include "KtRxModuleGlobal.h"
#include "PvProgramPaths.h"
#include "PvSysvarProfileAccessors.h"
#include "PvTestSupport.h"
#include "TavoFindPathNameUtil.h"
#include "TavoTickCount.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "CStringArray.h"

namespace {

DWORD g_findTestTick = 100;

DWORD findTestClock()
{
    return g_findTestTick;
}

// Four folders in the order of the application's list: the current folder (also the prefix
// relative names are parsed against), a document folder, a program folder and a support folder.
class TavoFindPathNameTest : public PvTempDirTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PvTempDirTest::SetUp());
        for (const char *folder : {"cur", "doc", "prog", "sup", "sup/sub"})
            ASSERT_TRUE(std::filesystem::create_directories(dir() + "/" + folder));
        m_savedPrefix.AssignCopy(g_CurrentDirPrefix);
        ASSERT_EQ(g_CurrentDirPrefix.ParseRelative(folder("cur").c_str(), nullptr), kPathOk);
        ASSERT_EQ(g_CurrentDirPrefix.AppendSlash(), kPathOk);
        m_former = tavoSetTickCountProc(&findTestClock);
        g_findTestTick = 100;
        m_finder.reset(new TavoFindPathName());
        for (const char *name : {"cur", "doc", "prog", "sup"})
            (void)m_finder->appendPath(folder(name).c_str());
    }

    void TearDown() override
    {
        m_finder.reset();
        TavoFindPathName::Exit();
        (void)tavoSetTickCountProc(m_former);
        g_CurrentDirPrefix.AssignCopy(m_savedPrefix);
    }

    std::wstring folder(const char *name) const { return wpath(name); }

    // The full path of a file, as the finder answers it.
    std::wstring file(const std::string &relative) const { return wpath(relative); }

    void put(const std::string &relative) const { ASSERT_TRUE(writeFile(relative, "x")); }

    // Moves the folder's modification time on, as a change of its file names does.
    void touchFolder(const std::string &name) const
    {
        const std::filesystem::path folderPath(dir() + "/" + name);
        std::filesystem::last_write_time(folderPath, std::filesystem::last_write_time(folderPath)
                                                             + std::chrono::seconds(2));
    }

    bool find(const wchar_t *name, std::wstring &found, int bits = 0) const
    {
        CStdStr<wchar_t> out;
        const bool ok = m_finder->FindExactFileName(name, &out, bits);
        found = out.toStdWString();
        return ok;
    }

    std::unique_ptr<TavoFindPathName> m_finder;

private:
    CKtUiPathname m_savedPrefix;
    TavoTickCountProc m_former = nullptr;
};

} // namespace

TEST_F(TavoFindPathNameTest, TheCurrentFolderComesBeforeTheListAndTheListKeepsItsOrder)
{
    put("cur/both.txt");
    put("sup/both.txt");
    put("prog/prog.txt");
    put("sup/sub/deep.txt");
    std::wstring found;
    ASSERT_TRUE(find(L"both.txt", found));
    EXPECT_EQ(found, file("cur/both.txt"));

    CKtUiPathname path;
    ASSERT_TRUE(m_finder->getKtuiPathName(L"prog.txt", path, 0));
    CStdStr<wchar_t> out;
    int index = 7;
    ASSERT_TRUE(m_finder->FindFileByExactlyName(path, &out, 0, &index));
    EXPECT_EQ(index, 2);
    EXPECT_EQ(out.toStdWString(), file("prog/prog.txt"));
    EXPECT_EQ(m_finder->lastName().toStdWString(), file("prog/prog.txt"));
    EXPECT_FALSE(find(L"prog.txt", found, kNoListSearch));

    // A relative name with a folder part is joined to each folder as a whole.
    ASSERT_TRUE(find(L"sub/deep.txt", found));
    EXPECT_EQ(found, file("sup/sub/deep.txt"));
    // An absolute name that is missing is not looked for along the list.
    EXPECT_FALSE(find((folder("nowhere") + L"/both.txt").c_str(), found));
    EXPECT_FALSE(m_finder->FindExactFileName(nullptr, &out));
    EXPECT_TRUE(m_finder->lastName().empty());
}

TEST_F(TavoFindPathNameTest, NamesMatchWithoutCaseAndAnswerTheSpellingOnDisk)
{
    put("sup/morva.pgp");
    put("sup/.hidden");
    ASSERT_TRUE(std::filesystem::create_directory(dir() + "/sup/folder.pgp"));
    std::wstring found;
    ASSERT_TRUE(find(L"MORVA.PGP", found));
    EXPECT_EQ(found, file("sup/morva.pgp"));
    // Hidden names and folders are not support files.
    EXPECT_FALSE(find(L".hidden", found));
    EXPECT_FALSE(find(L"folder.pgp", found));
}

TEST_F(TavoFindPathNameTest, ExtensionsAreAddedOnlyToNamesWithoutOne)
{
    put("doc/plan.dwg");
    put("doc/plan.txt");
    CStdStr<wchar_t> out;
    EXPECT_TRUE(m_finder->FindFileByExt(L"plan", L"dwg", &out));
    EXPECT_EQ(out.toStdWString(), file("doc/plan.dwg"));
    EXPECT_TRUE(m_finder->FindFileByExt(L"plan.txt", L"dwg", &out));
    EXPECT_EQ(out.toStdWString(), file("doc/plan.txt"));
    EXPECT_FALSE(m_finder->FindFileByExt(L"plan", nullptr, &out));

    EXPECT_TRUE(m_finder->FindFileByExactExt(L"plan", L"DWG", &out));
    EXPECT_TRUE(m_finder->FindFileByExactExt(L"plan.DWG", L"dwg", &out));
    EXPECT_EQ(out.toStdWString(), file("doc/plan.dwg"));
    EXPECT_FALSE(m_finder->FindFileByExactExt(L"plan.txt", L"dwg", &out));
    EXPECT_EQ(m_finder->lastName().toStdWString(), L"plan.txt");
    EXPECT_FALSE(m_finder->FindFileByExactExt(L"plan", L"", &out));
}

TEST_F(TavoFindPathNameTest, AListOfNamesAnswersTheLastOneFound)
{
    put("sup/first.txt");
    put("doc/third.txt");
    CStringArray names;
    names.Add(L"first.txt");
    names.Add(L"second.txt");
    names.Add(L"third.txt");
    CStringArray results;
    ASSERT_TRUE(m_finder->FindListExactFileName(names, results));
    ASSERT_EQ(results.GetSize(), 1);
    EXPECT_EQ(results[0].toStdWString(), file("doc/third.txt"));

    CStringArray none;
    names.Add(L"");
    EXPECT_FALSE(m_finder->FindListExactFileName(names, none));
    EXPECT_EQ(none.GetSize(), 0);
}

TEST_F(TavoFindPathNameTest, AFileAddedToAListedFolderIsFoundOnceItsChangeIsSeen)
{
    std::wstring found;
    EXPECT_FALSE(find(L"late.txt", found)); // lists the folder at tick 100
    put("sup/late.txt");
    touchFolder("sup");
    EXPECT_FALSE(find(L"late.txt", found)); // looked at no more than once a millisecond
    g_findTestTick = 101;
    ASSERT_TRUE(find(L"late.txt", found));
    EXPECT_EQ(found, file("sup/late.txt"));

    // Within a check period every folder is looked at once, at its first use.
    g_findTestTick = 200;
    EXPECT_EQ(m_finder->addPathCheckRef(), 1);
    EXPECT_FALSE(m_finder->IsPathCheckEnable());
    g_findTestTick = 201;
    EXPECT_FALSE(find(L"later.txt", found));
    put("sup/later.txt");
    touchFolder("sup");
    g_findTestTick = 300;
    EXPECT_FALSE(find(L"later.txt", found));
    EXPECT_EQ(m_finder->removePathCheckRef(), 0);
    EXPECT_EQ(m_finder->removePathCheckRef(), 0);
    EXPECT_TRUE(m_finder->IsPathCheckEnable());
    g_findTestTick = 301;
    EXPECT_TRUE(find(L"later.txt", found));

    // A removed file goes from the listing as well.
    std::filesystem::remove(dir() + "/sup/late.txt");
    touchFolder("sup");
    g_findTestTick = 302;
    EXPECT_FALSE(find(L"late.txt", found));
}

// Folder times are coarse: a name added right after a listing can leave the folder's time as it
// was, so a listing made that close to its folder's change is made again.
TEST_F(TavoFindPathNameTest, AListingMadeRightAfterItsFoldersChangeIsMadeAgain)
{
    const std::filesystem::path support(dir() + "/sup");
    const auto setStamp = [&](std::filesystem::file_time_type stamp) {
        std::filesystem::last_write_time(support, stamp);
    };
    const auto recent = std::filesystem::file_time_type::clock::now();
    put("sup/early.txt");
    setStamp(recent);
    std::wstring found;
    EXPECT_FALSE(find(L"late.txt", found)); // lists at tick 100
    put("sup/late.txt");
    setStamp(recent); // the same coarse time
    g_findTestTick = 101;
    ASSERT_TRUE(find(L"late.txt", found));

    // A listing made long after its folder's change is kept while the time stays.
    const auto old = recent - std::chrono::hours(1);
    setStamp(old);
    g_findTestTick = 102;
    EXPECT_TRUE(find(L"late.txt", found)); // lists again: the time changed
    put("sup/later.txt");
    setStamp(old);
    g_findTestTick = 103;
    EXPECT_FALSE(find(L"later.txt", found));
}

// The tick is the wall clock cut to 32 bits: when it wraps or the clock is set back, the
// listing is still checked.
TEST_F(TavoFindPathNameTest, AListingIsCheckedWhenTheTickWrapsOrGoesBack)
{
    struct Case
    {
        const char *name;
        DWORD listed;
        DWORD looked;
    };

    const Case cases[] = {
            {"set back", 100000, 500},
            {"wrapped", 0xFFFFFFF0u, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = std::string("sup/") + c.name + ".txt";
        const std::wstring wanted = pvWiden(c.name) + L".txt";
        g_findTestTick = c.listed;
        std::wstring found;
        EXPECT_FALSE(find(wanted.c_str(), found));
        put(name);
        touchFolder("sup");
        g_findTestTick = c.looked;
        EXPECT_TRUE(find(wanted.c_str(), found));
    }
}

TEST_F(TavoFindPathNameTest, FoldersAreSharedAndKeptAcrossARebuild)
{
    TavoGlobalPathList *registry = TavoFindPathName::getGlobalPathListPtr();
    const CStdStr<wchar_t> support(folder("sup") + L"/");
    TavoPathData *record = registry->find(support);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->references(), 1);
    {
        TavoFindPathName other;
        (void)other.appendPath(folder("sup").c_str());
        EXPECT_EQ(record->references(), 2);
    }
    EXPECT_EQ(record->references(), 1);

    put("sup/kept.txt");
    std::wstring found;
    ASSERT_TRUE(find(L"kept.txt", found)); // builds the listing
    m_finder->appendPathList({CStdStr<wchar_t>(folder("sup")), CStdStr<wchar_t>(L"")});
    EXPECT_EQ(m_finder->getPathCount(), 2);
    EXPECT_EQ(registry->find(support), record);
    EXPECT_NE(record->lastRefresh(), 0u);
    EXPECT_EQ(registry->find(CStdStr<wchar_t>(folder("cur") + L"/")), nullptr);
    m_finder->appendPathList({});
    EXPECT_EQ(m_finder->getPathCount(), 2);

    // The same folder in another letter case is not registered again.
    std::wstring upper = folder("sup") + L"/";
    for (wchar_t &c : upper)
        c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    m_finder->changePathByPos(0, upper.c_str());
    EXPECT_EQ(registry->find(support), record);
    EXPECT_EQ(record->references(), 1);
    m_finder->changePathByPos(0, folder("doc").c_str());
    EXPECT_EQ(registry->find(support), nullptr);
    CStdStr<wchar_t> text;
    ASSERT_TRUE(m_finder->getPathByPos(0, &text));
    EXPECT_EQ(text.toStdWString(), folder("doc") + L"/");
    m_finder->changePathByPos(2, folder("cur").c_str());
    EXPECT_FALSE(m_finder->getPathByPos(2, &text));
    EXPECT_FALSE(m_finder->getPathByPos(-1, &text));
    // The empty folder holds nothing.
    EXPECT_FALSE(find(L"kept.txt", found, kSkipWorkingFolder | kParseAgainstList));
}

// A folder registered in two letter cases is one record, found by either text until its last
// registration goes.
TEST_F(TavoFindPathNameTest, AFolderInTwoLetterCasesIsOneRecord)
{
    TavoGlobalPathList registry;
    const CStdStr<wchar_t> mixed(folder("sup") + L"/");
    std::wstring upperText = mixed.toStdWString();
    for (wchar_t &c : upperText)
        c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    const CStdStr<wchar_t> upper(upperText);
    registry.addPath(mixed);
    registry.addPath(upper);
    ASSERT_EQ(registry.count(), 1u);
    TavoPathData *record = registry.find(mixed);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->references(), 2);
    EXPECT_EQ(registry.find(upper), record);
    registry.removePath(mixed);
    EXPECT_EQ(registry.find(mixed), record);
    EXPECT_EQ(registry.find(upper), record);
    registry.removePath(upper);
    EXPECT_EQ(registry.count(), 0u);
    EXPECT_EQ(registry.find(mixed), nullptr);
    EXPECT_EQ(registry.find(upper), nullptr);
}

namespace {

// The application's finder around a temporary current folder.
class TavoFindPathNameUtilTest : public TavoFindPathNameTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TavoFindPathNameTest::SetUp());
        TavoFindPathNameUtil::initFindPath();
    }

    void TearDown() override
    {
        TavoFindPathNameUtil::uninitFindPath();
        TavoFindPathNameTest::TearDown();
    }

    std::wstring entry(int index) const
    {
        CStdStr<wchar_t> text;
        return g_tavoFindPath.getPathByPos(index, &text) ? text.toStdWString() : L"<none>";
    }
};

} // namespace

TEST_F(TavoFindPathNameUtilTest, TheFixedFoldersLeadTheSupportPath)
{
    wchar_t program[1024] = {};
    ASSERT_GT(GetProgramPath(program, 1024), 0);
    ASSERT_EQ(g_tavoFindPath.getPathCount(), 3);
    EXPECT_EQ(entry(0), folder("cur") + L"/");
    EXPECT_EQ(entry(1), program); // no document is active
    EXPECT_EQ(entry(2), program);

    // The last folder needs no closing ";".
    TavoFindPathNameUtil::appendPathList((folder("sup") + L";" + folder("doc")).c_str());
    ASSERT_EQ(g_tavoFindPath.getPathCount(), 5);
    EXPECT_EQ(entry(3), folder("sup") + L"/");
    EXPECT_EQ(entry(4), folder("doc") + L"/");
    TavoFindPathNameUtil::appendPathList((folder("sup") + L";" + folder("doc") + L";").c_str());
    EXPECT_EQ(g_tavoFindPath.getPathCount(), 5);
    // The module linker loads listed modules from the same support folders.
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    KtRxDynamicLinkerImp *linker =
            KtRxDynamicLinkerImp::cast(ktrxSysRegistry()->at(L"DynamicLinker"));
    ASSERT_NE(linker, nullptr);
    TavoFindPathNameUtil::appendPathList((folder("doc") + L";" + folder("sup")).c_str());
    EXPECT_EQ(linker->supportFolders(),
              (std::vector<std::wstring>{folder("doc") + L"/", folder("sup") + L"/"}));
    TavoFindPathNameUtil::appendPathList(L";");
    ASSERT_EQ(g_tavoFindPath.getPathCount(), 4);
    EXPECT_EQ(entry(3), L"");
    EXPECT_EQ(entry(0), folder("cur") + L"/");

    TavoFindPathNameUtil::changePath(folder("doc").c_str());
    EXPECT_EQ(entry(1), folder("doc") + L"/");
    TavoFindPathNameUtil::changePath(L"");
    TavoFindPathNameUtil::changePath(nullptr);
    EXPECT_EQ(entry(1), folder("doc") + L"/");
}

TEST_F(TavoFindPathNameUtilTest, SearchModesAndModuleLookups)
{
    TavoFindPathNameUtil::appendPathList((folder("sup") + L";").c_str());
    TavoFindPathNameUtil::changePath(folder("doc").c_str());
    put("sup/tool.krx");
    put("doc/plant.krx");
    put("cur/plant2.krx");
    put("sup/both.krx");
    put("doc/both.krx");
    put("sup/helper.dll");
    KtString found;
    EXPECT_TRUE(TavoFindPathNameUtil::SearchFile(TavoFindPathNameUtil::kSearchExactName,
                                                 L"tool.krx", L"ignored", found));
    EXPECT_STREQ(found.kwszPtr(), file("sup/tool.krx").c_str());
    EXPECT_TRUE(TavoFindPathNameUtil::SearchFile(9, L"tool.krx", nullptr, found));
    EXPECT_TRUE(TavoFindPathNameUtil::SearchFile(TavoFindPathNameUtil::kSearchDefaultExt, L"tool",
                                                 L"krx", found));
    EXPECT_TRUE(TavoFindPathNameUtil::SearchFile(TavoFindPathNameUtil::kSearchExactExt, L"tool",
                                                 L"krx", found));
    EXPECT_FALSE(TavoFindPathNameUtil::SearchFile(0, L"tool.krx", nullptr, found));
    EXPECT_FALSE(TavoFindPathNameUtil::SearchFile(3, L"tool.krx", L"krx", found));
    EXPECT_TRUE(TavoFindPathNameUtil::SearchFile(1, L"plant.krx", nullptr, found));

    // A module comes from neither the working folder nor the drawing's folder, in every form
    // of the module lookup.
    struct ModuleCase
    {
        const wchar_t *name;
        const wchar_t *ext;
        const char *found; // null: not found
    };

    const ModuleCase modules[] = {
            {L"tool.krx", nullptr, "sup/tool.krx"},
            {L"both.krx", nullptr, "sup/both.krx"},
            {L"plant.krx", nullptr, nullptr},
            {L"plant2.krx", nullptr, nullptr},
            {L"plant", nullptr, nullptr},
            {L"tool.arx", nullptr, "sup/tool.krx"},
            {L"/no/such/folder/tool", nullptr, "sup/tool.krx"},
            {L"helper", nullptr, "sup/helper.dll"},
            {L"tool", L"krx", "sup/tool.krx"},
            {L"both", L"krx", "sup/both.krx"},
            {L"plant", L"krx", nullptr},
            {L"plant2", L"krx", nullptr},
            {L"helper", L"krx", nullptr},
    };
    for (const ModuleCase &c : modules) {
        SCOPED_TRACE(std::string(c.name, c.name + std::wcslen(c.name)));
        CStdStr<wchar_t> module;
        const bool ok = TavoFindPathNameUtil::FindModuleFile(c.name, &module, c.ext);
        EXPECT_EQ(ok, c.found != nullptr);
        if (ok && c.found) {
            EXPECT_EQ(module.toStdWString(), file(c.found));
        }
    }
    // The plain search still looks in the drawing's folder first.
    EXPECT_TRUE(TavoFindPathNameUtil::SearchFile(1, L"both.krx", nullptr, found));
    EXPECT_STREQ(found.kwszPtr(), file("doc/both.krx").c_str());

    EXPECT_EQ(TavoFindPathNameUtil::addPathCheckRef(), 1);
    EXPECT_EQ(TavoFindPathNameUtil::removePathCheckRef(), 0);
    TavoFindPathNameUtil::uninitFindPath();
    EXPECT_EQ(TavoFindPathNameUtil::addPathCheckRef(), 0);
    // Before initialisation nothing is changed.
    TavoFindPathNameUtil::changePath(folder("doc").c_str());
    TavoFindPathNameUtil::appendPathList(folder("sup").c_str());
    EXPECT_EQ(g_tavoFindPath.getPathCount(), 0);
}

// The user's search path extends the fixed folders as the finder starts.
TEST_F(TavoFindPathNameTest, StartingTheApplicationsFinderTakesTheSearchPath)
{
    // Without a search path the module linker gets the empty list instead of its own.
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    KtRxDynamicLinkerImp *linker =
            KtRxDynamicLinkerImp::cast(ktrxSysRegistry()->at(L"DynamicLinker"));
    ASSERT_NE(linker, nullptr);
    linker->setSupportFolders(folder("sup").c_str());
    TavoFindPathNameUtil::initFindPath();
    EXPECT_EQ(g_tavoFindPath.getPathCount(), 3);
    EXPECT_TRUE(linker->supportFolders().empty());
    TavoFindPathNameUtil::uninitFindPath();

    CStdStr<wchar_t> path((folder("sup") + L";" + folder("doc") + L";").c_str());
    ASSERT_EQ(ktSetMorvasearchpath(&path), Tavo::eOk);
    TavoFindPathNameUtil::initFindPath();
    CStdStr<wchar_t> text;
    EXPECT_EQ(g_tavoFindPath.getPathCount(), 5);
    EXPECT_TRUE(g_tavoFindPath.getPathByPos(3, &text));
    EXPECT_EQ(text.toStdWString(), folder("sup") + L"/");
    EXPECT_TRUE(g_tavoFindPath.getPathByPos(4, &text));
    EXPECT_EQ(text.toStdWString(), folder("doc") + L"/");
    EXPECT_EQ(linker->supportFolders(),
              (std::vector<std::wstring>{folder("sup") + L"/", folder("doc") + L"/"}));
    TavoFindPathNameUtil::uninitFindPath();
    CStdStr<wchar_t> none;
    (void)ktSetMorvasearchpath(&none);
}
