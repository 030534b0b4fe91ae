// Settings by name, file search and plug-in modules of the function interface: the special
// setting names, the sized forms, object-snap mode names, and loading modules only from the
// program's plug-in folders.

#include "KtDbDatabase.h"
#include "KtEdFlatFunctions.h"
#include "PvCrtShims.h"
#include "PvDataTestFakes.h"
#include "PvDbTestHost.h"
#include "PvSnapHarness.h"
#include "PvSysvarProfileAccessors.h"
#include "PvTestDocShell.h"
#include "PvTestSupport.h"
#include "TavoFindPathNameUtil.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"
#include "TavoSelectFileUtility.h"
#include "TavoUserPreference.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CStdStr.h"

namespace {

/// Keeps the search path and the help file of the process for a test and puts them back.
class KeptSettings
{
public:
    KeptSettings()
    {
        (void)ktGetMorvasearchpath(&m_searchPath);
        m_help = g_regMORVAHELPPATH;
    }

    ~KeptSettings()
    {
        (void)ktSetMorvasearchpath(&m_searchPath);
        (void)ktSetMorvahelpfile(const_cast<wchar_t *>(m_help.c_str()));
    }

    KeptSettings(const KeptSettings &) = delete;
    KeptSettings &operator=(const KeptSettings &) = delete;

private:
    CStdStr<wchar_t> m_searchPath;
    std::wstring m_help;
};

std::vector<std::wstring> loadedModules()
{
    std::vector<std::wstring> names;
    resbuf *list = ktedKrxLoaded();
    for (const resbuf *rb = list; rb; rb = rb->rbnext) {
        if (rb->restype == RTSTR && rb->resval.rstring)
            names.emplace_back(rb->resval.rstring);
    }
    (void)ktutRelRb(list);
    return names;
}

void writeFile(const std::string &path)
{
    std::ofstream(path) << "x";
}

bool contains(const std::vector<std::wstring> &names, const std::wstring &name)
{
    for (const std::wstring &candidate : names) {
        if (candidate == name)
            return true;
    }
    return false;
}

/// Internal services that keep every message box shown.
class AlertServices : public PvDbTestInternalServices
{
public:
    int pvMessageBox(const wchar_t *text, unsigned int type) override
    {
        shown.emplace_back(text ? text : L"");
        types.push_back(type);
        return 1;
    }

    std::vector<std::wstring> shown;
    std::vector<unsigned int> types;
};

/// A host whose file selection stands in for the dialog: it picks choice, or is cancelled.
class ChoosingHost : public PvDataContextTestHost
{
public:
    Tavo::ErrorStatus selectFile(short *userCancelled, wchar_t *&chosenPath, void *, int,
                                 const wchar_t *, const wchar_t *, const wchar_t *, const wchar_t *,
                                 int *, bool *, const wchar_t *, void *) override
    {
        ++selections;
        *userCancelled = cancel ? 1 : 0;
        if (cancel)
            return Tavo::eOk;
        chosenPath = static_cast<wchar_t *>(std::malloc((choice.size() + 1) * sizeof(wchar_t)));
        std::wmemcpy(chosenPath, choice.c_str(), choice.size() + 1);
        return Tavo::eOk;
    }

    std::wstring choice;
    bool cancel = false;
    int selections = 0;
};

} // namespace

TEST(KtEdFlatEnvironment, SpecialNamesReadAndWriteTheApplicationsPaths)
{
    const KeptSettings kept;
    wchar_t value[kKtEdEnvBufferSize] = L"stale";
    ASSERT_EQ(ktedSetEnv(L"ACAD", L"/opt/one;/opt/two"), RTNORM);
    ASSERT_EQ(ktedGetEnv(L"MORVA", value), RTNORM);
    EXPECT_STREQ(value, L"/opt/one;/opt/two");
    ASSERT_EQ(ktedGetEnv(L"morvasearchpath", value), RTNORM);
    EXPECT_STREQ(value, L"/opt/one;/opt/two");

    ASSERT_EQ(ktedSetEnv(L"MorvaHelp", L"/opt/help/main.chm"), RTNORM);
    ASSERT_EQ(ktedGetEnv(L"MORVAHELPPATH", value), RTNORM);
    EXPECT_STREQ(value, L"/opt/help/main.chm");
    // The help file keeps 259 characters.
    const std::wstring longHelp(400, L'h');
    ASSERT_EQ(ktedSetEnv(L"MORVAHELP", longHelp.c_str()), RTNORM);
    ASSERT_EQ(ktedGetEnv(L"MORVAHELP", value), RTNORM);
    EXPECT_EQ(std::wstring(value), longHelp.substr(0, 259));

    // The log-file slot takes anything and keeps nothing.
    EXPECT_EQ(ktedSetEnv(L"LOGFILENAME", L"/tmp/x.log"), RTNORM);
    EXPECT_EQ(ktedGetEnv(L"MORVALOGFILE", value), RTERROR);
    EXPECT_STREQ(value, L"");

    EXPECT_EQ(ktedGetEnv(nullptr, value), RTERROR);
    EXPECT_EQ(ktedSetEnv(nullptr, L"x"), RTERROR);
}

TEST(KtEdFlatEnvironment, OtherNamesGoToTheProcessEnvironmentAndMustFit)
{
    ASSERT_EQ(::unsetenv("PV_FLAT_ENV_PROBE"), 0);
    wchar_t value[kKtEdEnvBufferSize] = L"stale";
    EXPECT_EQ(ktedGetEnv(L"PV_FLAT_ENV_PROBE", value), RTERROR);
    EXPECT_STREQ(value, L"");

    ASSERT_EQ(ktedSetEnv(L"PV_FLAT_ENV_PROBE", L"fonts;more"), RTNORM);
    EXPECT_STREQ(std::getenv("PV_FLAT_ENV_PROBE"), "fonts;more");
    ASSERT_EQ(ktedGetEnv(L"PV_FLAT_ENV_PROBE", value), RTNORM);
    EXPECT_STREQ(value, L"fonts;more");
    // A null value is the empty text; a name with "=" cannot be put.
    ASSERT_EQ(ktedSetEnv(L"PV_FLAT_ENV_PROBE", nullptr), RTNORM);
    EXPECT_STREQ(std::getenv("PV_FLAT_ENV_PROBE"), "");
    EXPECT_EQ(ktedSetEnv(L"PV_FLAT=ENV", L"x"), RTERROR);

    // The unsized form writes at most 260 places: 259 characters fit, 260 do not and are not cut.
    const std::wstring fits(259, L'a');
    ASSERT_EQ(ktedSetEnv(L"PV_FLAT_ENV_PROBE", fits.c_str()), RTNORM);
    ASSERT_EQ(ktedGetEnv(L"PV_FLAT_ENV_PROBE", value), RTNORM);
    EXPECT_EQ(std::wstring(value), fits);
    const std::wstring tooLong(260, L'b');
    ASSERT_EQ(ktedSetEnv(L"PV_FLAT_ENV_PROBE", tooLong.c_str()), RTNORM);
    EXPECT_EQ(ktedGetEnv(L"PV_FLAT_ENV_PROBE", value), RTERROR);
    EXPECT_STREQ(value, L"");
    std::vector<wchar_t> wide(300, L'x');
    ASSERT_EQ(ktedGetEnvB(L"PV_FLAT_ENV_PROBE", wide.data(), int(wide.size())), RTNORM);
    EXPECT_EQ(std::wstring(wide.data()), tooLong);
    EXPECT_EQ(ktedGetEnvB(L"PV_FLAT_ENV_PROBE", wide.data(), 0), RTERROR);
    ASSERT_EQ(::unsetenv("PV_FLAT_ENV_PROBE"), 0);
}

TEST(KtEdFlatEnvironment, FindFileWritesWholePathsOnly)
{
    const PvTempDir folder("pvflatfind");
    ASSERT_TRUE(folder.isValid());
    // A folder name that makes the full path longer than 259 characters.
    const std::string deep = folder.path("d" + std::string(250, 'x'));
    std::filesystem::create_directories(deep);
    writeFile(deep + "/plan.dwg");
    writeFile(folder.path("short.dwg"));

    wchar_t result[kKtEdEnvBufferSize] = L"stale";
    ASSERT_EQ(ktedFindFile(folder.wpath("short.dwg").c_str(), result), RTNORM);
    EXPECT_EQ(std::wstring(result), folder.wpath("short.dwg"));
    const std::wstring deepFile = pvWiden(deep + "/plan.dwg");
    ASSERT_GE(deepFile.size(), std::size_t(kKtEdEnvBufferSize));
    EXPECT_EQ(ktedFindFile(deepFile.c_str(), result), RTERROR);
    EXPECT_STREQ(result, L"");
    std::vector<wchar_t> wide(1024, L'x');
    ASSERT_EQ(ktedFindFileB(deepFile.c_str(), wide.data(), int(wide.size())), RTNORM);
    EXPECT_EQ(std::wstring(wide.data()), deepFile);

    // A bare name is taken from the current folder (the one the application started in) first,
    // then from the folders of the search in order: a document folder holding the same name
    // does not win over the current folder.
    std::filesystem::create_directories(folder.path("cur"));
    std::filesystem::create_directories(folder.path("doc"));
    writeFile(folder.path("cur/both.dwg"));
    writeFile(folder.path("doc/both.dwg"));
    writeFile(folder.path("doc/doc.dwg"));
    CKtUiPathname savedPrefix;
    savedPrefix.AssignCopy(g_CurrentDirPrefix);
    ASSERT_EQ(g_CurrentDirPrefix.ParseRelative((folder.wpath("cur") + L"/").c_str(), nullptr),
              kPathOk);
    EXPECT_EQ(ktedFindFile(L"short.dwg", result), RTERROR);
    const bool wasInitialized = TavoFindPathNameUtil::isInitialized();
    TavoFindPathNameUtil::initFindPath();
    CStdStr<wchar_t> formerDocument;
    (void)g_tavoFindPath.getPathByPos(1, &formerDocument);
    g_tavoFindPath.changePathByPos(1, folder.wpath("doc").c_str());
    TavoFindPathNameUtil::appendPathList((folder.wpath() + L";").c_str());
    ASSERT_EQ(ktedFindFile(L"short.dwg", result), RTNORM);
    EXPECT_EQ(std::wstring(result), folder.wpath("short.dwg"));
    ASSERT_EQ(ktedFindFile(L"both.dwg", result), RTNORM);
    EXPECT_EQ(std::wstring(result), folder.wpath("cur/both.dwg"));
    ASSERT_EQ(ktedFindFile(L"doc.dwg", result), RTNORM);
    EXPECT_EQ(std::wstring(result), folder.wpath("doc/doc.dwg"));
    TavoFindPathNameUtil::appendPathList(L"");
    g_tavoFindPath.changePathByPos(1, formerDocument.c_str());
    if (!wasInitialized)
        TavoFindPathNameUtil::uninitFindPath();
    g_CurrentDirPrefix.AssignCopy(savedPrefix);

    EXPECT_EQ(ktedFindFile(folder.wpath("missing.dwg").c_str(), result), RTERROR);
    EXPECT_EQ(ktedFindFile(nullptr, result), RTERROR);
    EXPECT_EQ(ktedFindFile(L"x", nullptr), RTERROR);
}

TEST(KtEdFlatEnvironment, ObjectSnapModeNames)
{
    struct Case
    {
        const wchar_t *modes;
        unsigned bits;
    };

    const Case cases[] = {
            {L"end,mid", 0x3},
            {L"END,MID", 0x3},
            {L"NON", 0},
            {L"bogus", 0},
            {L"", 0},
            {nullptr, 0},
            {L"endp,appint", 0x801},
            {L"cen,nod,que,int", 0x3C},
            {L"ins,per,tan,nea", 0x3C0},
            {L"app,ext,par", 0x3800},
            {L"mid,,bogus,mid", 0x2},
    };
    for (const Case &c : cases)
        EXPECT_EQ(getOSnapModeFromStr(c.modes), c.bits)
                << (c.modes ? pvWideToUtf8(c.modes) : "null");
}

TEST(KtEdFlatEnvironment, AnsweringFunctions)
{
    EXPECT_EQ(ktedHelp(L"topic", 0), RTNORM);
    EXPECT_EQ(ktedAlert(L"text"), RTNORM);
    {
        // The alert is shown in the host's message box.
        PvDbTestHostScopeWith<PvDbTestHostWith<AlertServices>> host;
        EXPECT_EQ(ktedAlert(L"The drawing file is protected."), RTNORM);
        EXPECT_EQ(ktedAlert(nullptr), RTNORM);
        ASSERT_EQ(host.host.internal.shown.size(), 1u);
        EXPECT_EQ(host.host.internal.shown[0], L"The drawing file is protected.");
        EXPECT_EQ(host.host.internal.types[0], 0x30u);
    }
    EXPECT_FALSE(ktedLinetypeDialog(nullptr, true, nullptr));
    EXPECT_FALSE(tavoTestFocusWndHwnd(nullptr));
    EXPECT_EQ(ktreEntityToFaces(nullptr, nullptr), 1);
    EXPECT_EQ(ktedGetAppName(), nullptr);
    // Without active document data the layer-filter switches read false and keep nothing.
    ktedSetInvertLayerFilterFlag(true);
    EXPECT_FALSE(ktedGetInvertLayerFilterFlag());
}

TEST(KtEdFlatEnvironment, LayerFilterSwitchesOfTheActiveDocument)
{
    PvTestAppShell shell;
    PvTestDwgDoc *doc = shell.addDocument();
    ASSERT_NE(GetTavoAppCtxActiveDocData(), nullptr);
    ktedSetInvertLayerFilterFlag(true);
    EXPECT_TRUE(ktedGetInvertLayerFilterFlag());
    ktedSetUseCurrentFilterFlag(true);
    EXPECT_EQ(GetTavoAppCtxActiveDocData()->_useCurrentFilter, 0xFF);
    ktedSetUseCurrentFilterFlag(false);
    EXPECT_EQ(GetTavoAppCtxActiveDocData()->_useCurrentFilter, 0);
    ktedSetInvertLayerFilterFlag(false);
    EXPECT_FALSE(ktedGetInvertLayerFilterFlag());
    (void)doc;
}

// A drawing's folder holding a plug-in module cannot have it loaded by name, and opening the
// drawing runs nothing; the same module in the program's plug-in folders loads.
TEST(KtEdFlatEnvironment, ModulesLoadOnlyFromThePluginFolders)
{
    PvDbTestHostScopeWith<PvDbTestHost> host;
    pvDbTestStartRuntime();
    pvTestRegisterDocumentClasses();
    const std::filesystem::path module =
            std::filesystem::path(pvProgramFolder()) / "testkrx" / "evil.krx";
    ASSERT_TRUE(std::filesystem::exists(module)) << module;

    const PvTempDir drawings("pvkrxdwg");
    const PvTempDir plugins("pvkrxplugin");
    const PvTempDir markers("pvkrxmark");
    ASSERT_TRUE(drawings.isValid() && plugins.isValid() && markers.isValid());
    std::filesystem::copy_file(module, drawings.path("evil.krx"));
    const std::string marker = markers.path("loaded");
    ASSERT_EQ(::setenv("PV_TEST_KRX_MARKER", marker.c_str(), 1), 0);
    {
        KtDbDatabase db(true, true);
        ASSERT_EQ(db.saveAs(drawings.wpath("plan.dwg").c_str()), Tavo::eOk);
    }

    // The application was started in the drawing's folder: relative names are parsed there.
    CKtUiPathname savedPrefix;
    savedPrefix.AssignCopy(g_CurrentDirPrefix);
    ASSERT_EQ(g_CurrentDirPrefix.ParseRelative((drawings.wpath() + L"/").c_str(), nullptr),
              kPathOk);
    const bool wasInitialized = TavoFindPathNameUtil::isInitialized();
    TavoFindPathNameUtil::initFindPath();
    CStdStr<wchar_t> working;
    (void)g_tavoFindPath.getPathByPos(0, &working);
    {
        // Open the drawing: its folder becomes the document folder and the working folder.
        // The drawing outlives the shell that shows it.
        KtDbDatabase db(false, false);
        ASSERT_EQ(db.readDwgFile(drawings.wpath("plan.dwg").c_str(), 0x40, false, nullptr),
                  Tavo::eOk);
        PvTestAppShell shell;
        (void)pvTestAddDrawingDocument(shell, nullptr, nullptr, &db);
        TavoFindPathNameUtil::changePath(drawings.wpath().c_str());
        g_tavoFindPath.changePathByPos(0, drawings.wpath().c_str());
        EXPECT_FALSE(std::filesystem::exists(marker));
        ASSERT_TRUE(std::filesystem::exists(drawings.path("evil.krx")));
        EXPECT_EQ(ktedKrxLoad(L"evil"), RTERROR);
        EXPECT_EQ(ktedKrxLoad(L"evil.krx"), RTERROR);
        EXPECT_FALSE(std::filesystem::exists(marker));
        EXPECT_FALSE(contains(loadedModules(), L"evil.krx"));

        // A name naming a program is refused before anything is looked for, even with a path.
        std::filesystem::create_directories(plugins.path("x.exe"));
        std::filesystem::copy_file(module, plugins.path("x.exe/evil.krx"));
        EXPECT_EQ(ktedKrxLoad(L"x.exe"), RTERROR);
        EXPECT_EQ(ktedKrxLoad(plugins.wpath("x.exe/evil").c_str()), RTERROR);
        EXPECT_FALSE(std::filesystem::exists(marker));
        EXPECT_EQ(ktedKrxLoad(nullptr), RTERROR);

        // In a plug-in folder of the program the module loads, once.
        std::filesystem::copy_file(module, plugins.path("evil.krx"));
        TavoFindPathNameUtil::appendPathList((plugins.wpath() + L";").c_str());
        // A relative name that climbs out of a plug-in folder into the drawing's is refused.
        const std::filesystem::path drawingFolder(drawings.path());
        const std::wstring climb = L"../" + drawingFolder.filename().wstring() + L"/evil";
        EXPECT_EQ(ktedKrxLoad(climb.c_str()), RTERROR);
        EXPECT_FALSE(std::filesystem::exists(marker));
        ASSERT_EQ(ktedKrxLoad(L"evil"), RTNORM);
        EXPECT_TRUE(std::filesystem::exists(marker));
        EXPECT_TRUE(contains(loadedModules(), L"evil.krx"));
        EXPECT_EQ(ktedKrxLoad(L"EVIL"), RTERROR);
        EXPECT_EQ(ktedKrxUnload(L"evil"), RTNORM);
        EXPECT_FALSE(contains(loadedModules(), L"evil.krx"));
        EXPECT_EQ(ktedKrxUnload(L"evil"), RTERROR);
    }
    TavoFindPathNameUtil::appendPathList(L"");
    g_tavoFindPath.changePathByPos(0, working.c_str());
    if (!wasInitialized)
        TavoFindPathNameUtil::uninitFindPath();
    g_CurrentDirPrefix.AssignCopy(savedPrefix);
    ASSERT_EQ(::unsetenv("PV_TEST_KRX_MARKER"), 0);
}

namespace {

/// The snap harness's document, whose graphics hold the object-snap and tracking engines.
class KtEdFlatOsnapTest : public PvSnapHarness
{};

} // namespace

TEST_F(KtEdFlatOsnapTest, SnapsWithTheNamedModesAndLeavesTheEnginesModes)
{
    addLine(10, 10, 50, 10);
    TavoOSnapManager *engine = graphics.osnapManager();
    ASSERT_NE(engine, nullptr);
    const unsigned modes = engine->inputContext().modeWord;

    const double nearStart[3] = {11, 11, 0};
    double result[3] = {-1, -1, -1};
    ASSERT_EQ(ktedOsnap(nearStart, L"end", result), RTNORM);
    EXPECT_EQ(KtGePoint3d(result[0], result[1], result[2]), KtGePoint3d(10, 10, 0));
    EXPECT_EQ(engine->inputContext().modeWord, modes);

    const double nearMiddle[3] = {29, 11, 0};
    ASSERT_EQ(ktedOsnap(nearMiddle, L"END,MID", result), RTNORM);
    EXPECT_EQ(KtGePoint3d(result[0], result[1], result[2]), KtGePoint3d(30, 10, 0));

    // Nothing in reach, or no mode asked: no point, and the engine's modes stay.
    const double far[3] = {200, 200, 0};
    result[0] = -1;
    EXPECT_EQ(ktedOsnap(far, L"end", result), RTERROR);
    EXPECT_EQ(result[0], -1);
    EXPECT_EQ(ktedOsnap(nearStart, L"non", result), RTERROR);
    EXPECT_EQ(engine->inputContext().modeWord, modes);
    EXPECT_EQ(ktedOsnap(nullptr, L"end", result), RTERROR);
    EXPECT_EQ(ktedOsnap(nearStart, L"end", nullptr), RTERROR);
}

TEST(KtEdFlatEnvironment, FileDialogAnswersAStringElement)
{
    // The host outlives the shell, whose documents reach it when they go.
    ChoosingHost host;
    const PvTempDir folder("pvflatdlg");
    ASSERT_TRUE(folder.isValid());
    writeFile(folder.path("chosen.dwg"));
    host.choice = folder.wpath("chosen.dwg");
    PvTestAppShell shell;
    (void)shell.addDocument();
    KtDbHostApplicationServices *formerHost = s_pServices;
    (void)ktdbSetHostApplicationServices(&host);
    const bool formerCustom = g_bUseCustomSel;
    g_bUseCustomSel = true;
    const short formerFileDia = g_tavoUserPreference.FILEDIA;
    g_tavoUserPreference.FILEDIA = 1;
    // The dialog opens in the current folder.
    CKtUiPathname savedPrefix;
    savedPrefix.AssignCopy(g_CurrentDirPrefix);
    ASSERT_EQ(g_CurrentDirPrefix.ParseRelative((folder.wpath() + L"/").c_str(), nullptr), kPathOk);

    resbuf chosen{};
    ASSERT_EQ(ktedGetFileD(L"Select", nullptr, L"dwg", 0x4, &chosen), RTNORM);
    ASSERT_EQ(chosen.restype, RTSTR);
    EXPECT_EQ(std::wstring(chosen.resval.rstring), host.choice);
    (void)ktutRelRbItemContent(chosen);

    resbuf *names = nullptr;
    ASSERT_EQ(ktedGetFileNavDialog(L"Select", L"", L"dwg", L"Open", 0, &names), RTNORM);
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->restype, RTSTR);
    EXPECT_EQ(std::wstring(names->resval.rstring), host.choice);
    (void)ktutRelRb(names);

    host.cancel = true;
    resbuf untouched{};
    EXPECT_EQ(ktedGetFileD(L"Select", nullptr, L"dwg", 0, &untouched), RTERROR);
    EXPECT_EQ(untouched.restype, 0);
    EXPECT_EQ(ktedGetFileNavDialog(L"Select", nullptr, L"dwg", nullptr, 0, &names), RTERROR);
    EXPECT_EQ(names, nullptr);
    EXPECT_EQ(ktedGetFileD(L"Select", nullptr, L"dwg", 0, nullptr), RTERROR);
    EXPECT_EQ(ktedGetFileNavDialog(L"Select", nullptr, L"dwg", nullptr, 0, nullptr), RTERROR);
    EXPECT_GE(host.selections, 3);

    g_CurrentDirPrefix.AssignCopy(savedPrefix);
    g_tavoUserPreference.FILEDIA = formerFileDia;
    g_bUseCustomSel = formerCustom;
    (void)ktdbSetHostApplicationServices(formerHost);
}
