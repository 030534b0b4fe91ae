// Start-up and shut-down of the library. Each run that registers and withdraws classes goes in a
// child process, so that the classes of the other tests of this program stay as they are.

#include "PvDatabaseApp.h"

#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDsRecords.h"
#include "KtDbImpDatabase.h"
#include "KtDbLine.h"
#include "KtDbObject.h"
#include "KtDbSystemInternals.h"
#include "KtFontTable.h"
#include "KtRxClass.h"
#include "KtRxDictionary.h"
#include "KtRxModuleGlobal.h"
#include "KtRxObject.h"
#include "KtString.h"
#include "PvSpaModelerMgr.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cwchar>
#include <fstream>

namespace {

// Ends the child with 0 when every check held, else with the number of the first that failed.
[[noreturn]] void appTestExit(int failedCheck)
{
    std::_Exit(failedCheck);
}

// The file factory registered in the service dictionary; null when none.
KtRxObject *fileFactoryService()
{
    KtRxDictionary *services = KtRxDictionary::cast(ktrxSysRegistry()->at(L"ServiceDictionary"));
    return services ? services->at(L"FileFactoryService") : nullptr;
}

// The entries of the dictionary id; -1 when it does not open as one.
int appDictEntries(const KtDbObjectId &id)
{
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
        return -1;
    KtDbDictionary *dict = KtDbDictionary::cast(object);
    const int count = dict ? dict->numEntries() : -1;
    (void)object->close();
    return count;
}

} // namespace

TEST(PvDatabaseApp, StringModuleIsBoundWhenTheLibraryLoads)
{
    ASSERT_NE(hKtDbResDll, nullptr) << "libPvDatabaseRes.so not found beside the program";
    KtString text;
    ASSERT_TRUE(text.loadString(hKtDbResDll, 1020));
    EXPECT_STREQ(text.kwszPtr(), L"Layout");
}

TEST(PvDatabaseApp, DllMainUnbindsAndBindsAgain)
{
    HINSTANCE before = hKtDbResDll;
    ASSERT_NE(before, nullptr);
    EXPECT_TRUE(DllMain(nullptr, 0, nullptr));
    EXPECT_EQ(hKtDbResDll, nullptr);
    EXPECT_TRUE(DllMain(nullptr, 0, nullptr)); // freeing twice does nothing
    EXPECT_TRUE(DllMain(nullptr, 7, nullptr)); // other reasons do nothing
    EXPECT_EQ(hKtDbResDll, nullptr);
    EXPECT_TRUE(DllMain(nullptr, 1, nullptr));
    ASSERT_NE(hKtDbResDll, nullptr);
    KtString text;
    EXPECT_TRUE(text.loadString(hKtDbResDll, 1020));
}

TEST(PvDatabaseAppDeathTest, InitializeTwiceRegistersOnceAndUninitializeUndoesIt)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
            {
                PvDatabaseApp &app = *PvDatabaseApp::ktdbAppInctance();
                if (!KtRxModuleGlobal::GetInstance())
                    InitializeKtRxSystem();
                // Shutting down before start-up does nothing.
                app.uninitializeApp();
                if (app.isInitialized())
                    appTestExit(1);
                if (!app.initializeApp() || !app.isInitialized())
                    appTestExit(2);
                KtRxClass *line = ktrxFindClass(L"AcDbLine");
                if (line == nullptr || !line->isDerivedFrom(KtDbObject::desc()))
                    appTestExit(3);
                if (ktrxFindClass(L"AcDbDatabase") == nullptr)
                    appTestExit(4);
                if (fileFactoryService() == nullptr)
                    appTestExit(5);
                // The second call registers nothing new: the same class stays.
                if (!app.initializeApp() || ktrxFindClass(L"AcDbLine") != line)
                    appTestExit(6);
                app.uninitializeApp();
                if (app.isInitialized())
                    appTestExit(7);
                if (fileFactoryService() != nullptr)
                    appTestExit(8);
                app.uninitializeApp(); // twice: nothing
                // The font table outlives the shut-down until the application releases it.
                if (KtFontTable::fontTable() == nullptr)
                    appTestExit(9);
                PvDatabaseApp::uninitFontTable();
                if (KtFontTable::fontTable() != nullptr)
                    appTestExit(10);
                appTestExit(0);
            },
            ::testing::ExitedWithCode(0), "");
}

TEST(PvDatabaseAppDeathTest, XInitAndXUninitWrapTheRuntimeSystem)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
            {
                if (KtRxModuleGlobal::GetInstance())
                    UninitializeKtRxSystem();
                if (!ktdbXInit())
                    appTestExit(1);
                if (KtRxModuleGlobal::GetInstance() == nullptr
                    || ktrxFindClass(L"AcDbLine") == nullptr)
                    appTestExit(2);
                if (!PvDatabaseApp::smApp.isInitialized())
                    appTestExit(3);
                PvDatabaseApp::uninitFontTable();
                ktdbXUninit();
                if (KtRxModuleGlobal::GetInstance() != nullptr
                    || PvDatabaseApp::smApp.isInitialized())
                    appTestExit(4);
                appTestExit(0);
            },
            ::testing::ExitedWithCode(0), "");
}

TEST(PvDatabaseAppDeathTest, XInitRegistersWhatNewAndReadDrawingsNeed)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string corpus = pvCorpusPath("dxf/libredwg/test__test-data__example_2013.dxf");
    EXPECT_EXIT(
            {
                if (KtRxModuleGlobal::GetInstance())
                    UninitializeKtRxSystem();
                if (!ktdbXInit())
                    appTestExit(1);
                {
                    KtDbDatabase db(true, true);
                    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(&db);
                    // The scale objects, the visual styles and the layout manager's classes.
                    if (appDictEntries(imp->scaleListDictionaryId(true)) != 33)
                        appTestExit(2);
                    if (appDictEntries(imp->visualStyleDictionaryId(true)) != 24)
                        appTestExit(3);
                }
                if (std::ifstream(corpus).good()) {
                    // The data-storage records come through the schema and record classes. The
                    // modeler module is kept away: with it, solids and regions take their
                    // records into their bodies.
                    pvSetSpaModelerFileName(L"PvSpaModelerAbsent.dll");
                    KtDbDatabase db(false, true);
                    const std::wstring wide = pvWiden(corpus);
                    if (db.dxfIn(wide.c_str()) != Tavo::eOk)
                        appTestExit(4);
                    if (KtDbSystemInternals::getImpDatabase(&db)->dsRecords()->records().size()
                        != 3)
                        appTestExit(5);
                }
                appTestExit(0);
            },
            ::testing::ExitedWithCode(0), "");
}
