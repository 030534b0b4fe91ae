// The framework application object: the order of start-up and shut-down, the fixed answers of
// its interface, the executable's folder and the pump with no document.

#include "PvApplicationPrivate.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// Records the steps instead of running them.
class RecordingApplication : public PVUI::ApplicationPrivate
{
public:
    // Names in the order the base class ran the steps. Start-up and shut-down append to this one
    // list, so a test that checks both has to empty it in between.
    std::vector<std::string> steps;

protected:
    // Replaces the execution of the step: its body never runs, so InitInstance and ExitInstance
    // can be walked through without starting or stopping a library.
    void runStep(const Step &step) override { steps.emplace_back(step.name); }
};

// Whole lists are compared, so a missing, extra or swapped step fails. Shut-down is no plain
// mirror of start-up: the four steps from uninitializeTavoCmds to uninitAliasNameList keep the
// start-up order, and UninitializeTavoSysVars comes last although its counterpart is ninth of the
// 24 at the start.
TEST(PvApplicationPrivateTest, StartsAndStopsTheLibrariesInOrder)
{
    RecordingApplication app;
    EXPECT_TRUE(app.InitInstance());
    const std::vector<std::string> start = {"InitializeKtRxSystem",
                                            "initializeApp",
                                            "KtApLayoutManagerImp::initial",
                                            "InitTavoModuleManagementSystem",
                                            "TavoResourceManagerImp::GetInstance",
                                            "LoadTavoMainResource",
                                            "CreateHostAppService",
                                            "ktdbSetHostApplicationServices",
                                            "InitializeTavoSysVars",
                                            "readUserPrefFromReg",
                                            "KtEdModule::initialize",
                                            "InitKtAp",
                                            "InitCoreUIOModule",
                                            "InitTavoAppCtx",
                                            "initFindPath",
                                            "MORVASEARCHPATH",
                                            "initializeTavoCmds",
                                            "loadBuildInCmdModule",
                                            "initDemandLoadKrxList",
                                            "initAliasNameList",
                                            "TavoGraphicSystem::initialize",
                                            "setMtextExtentWorldDraw",
                                            "PvExUcsIcon::rxInit",
                                            "pvInstallProgramHooks"};
    // setMtextExtentWorldDraw stands in both lists: here right after
    // TavoGraphicSystem::initialize, at the stop well before TavoGraphicSystem::uninitialize, so
    // both calls fall while the graphics system is up.
    EXPECT_EQ(app.steps, start);

    // Without this the 24 start-up names would precede the 23 of the shut-down and the second
    // comparison would fail.
    app.steps.clear();
    EXPECT_EQ(app.ExitInstance(), 0);
    const std::vector<std::string> stop = {"pvUninstallProgramHooks",
                                           "setMtextExtentWorldDraw",
                                           "uninitFontTable",
                                           "uninitializeTavoCmds",
                                           "unloadBuildInCmdModule",
                                           "uninitDemandLoadKrxList",
                                           "uninitAliasNameList",
                                           "deleteKtRxClass(PvExUcsIcon)",
                                           "UnloadAllKrxModule",
                                           "uninitFindPath",
                                           "UninitKtAp",
                                           "DestroyTavoAppCtx",
                                           "TavoGraphicSystem::uninitialize",
                                           "UnitCoreUIOModule",
                                           "KtEdModule::unInitialize",
                                           "TavoOpenDocFile::ReleaseInstance",
                                           "popRes",
                                           "ShutdownTavoModuleManagementSystem",
                                           "ReleaseHostAppService",
                                           "KtApLayoutManagerImp::uninitial",
                                           "uninitializeApp",
                                           "UninitializeKtRxSystem",
                                           "UninitializeTavoSysVars"};
    EXPECT_EQ(app.steps, stop);
}

// InitInstance is not called here, so these answers must hold before any start-up step. The
// document counts are 1 even though the active document is null: a caller can't take the count as
// proof that there is a document to use.
TEST(PvApplicationPrivateTest, AnswersWithoutADrawing)
{
    RecordingApplication app;
    EXPECT_EQ(app.GetTavoDocumentCount(), 1);
    EXPECT_EQ(app.GetDocumentCount(), 1);
    EXPECT_TRUE(app.MorvaIsInQuiet());
    // The cast picks the interface part of the object, whose address can differ from the object's
    // own when a class has several bases.
    EXPECT_EQ(app.GetTavoAppInterface(), static_cast<ITavoAppInterface *>(&app));
    EXPECT_EQ(app.GetTavoMainFrame(), nullptr);
    EXPECT_EQ(app.GetTavoCmdLinePalette(), nullptr);
    EXPECT_EQ(app.ActiveMDIDocument(), nullptr);
    // The idle count decides the answer: a caller that repeats while it gets true stops after its
    // second call, the one with 1.
    EXPECT_TRUE(app.OnIdle(0));
    EXPECT_FALSE(app.OnIdle(1));
    // No document context: the pump returns at once.
    app.candidateMsgPumper();
}

// The path is the executable's folder plus one slash, so /opt/viewer would give /opt/viewer/ and a
// file name can be appended directly.
TEST(PvApplicationPrivateTest, ExecutablePathIsReadOnceAndEndsInASeparator)
{
    RecordingApplication app;
    const wchar_t *first = app.GetTavoExePath();
    const std::wstring text(first);
    const std::wstring folder = QCoreApplication::applicationDirPath().toStdWString();
    EXPECT_EQ(text, folder + L"/");
    // Compares the pointers, not the characters: the second call must hand out the same buffer, so
    // a pointer kept from the first call still serves.
    EXPECT_EQ(app.GetTavoExePath(), first);

    ASSERT_TRUE(app.SetWorkingProgramDirectory());
    const std::wstring working(app.GetWorkingProgramDirectoryStr());
    // Has to end the test on an empty string, because back() on one is undefined.
    ASSERT_FALSE(working.empty());
    EXPECT_EQ(working.back(), L'/');
}

} // namespace
