// The application globals: initial values, the standard colour names, the objects made on first
// use, the window records, the interface registry they own, and the process-wide tolerances.

#include "TavoGlobalVars.h"

#include "KtDbHostApplicationServices.h"
#include "KtDbUCSInfo.h"
#include "PvDataTestFakes.h"
#include "PvMorvaResource.h"
#include "PvTestDocShell.h"
#include "TavoCmdLineDataSrc.h"
#include "TavoCommandGlobal.h"
#include "TavoDocContext.h"
#include "TavoDocDataContext.h"
#include "TavoPrecision.h"

#include <gtest/gtest.h>

#include "COrelDocMgmtService.h"
#include "COrelInternalInterfaces.h"
#include "COrelInternalServicesManager.h"
#include "OrelInterfaceGetters.h"

namespace {

class TavoGlobalVarsTest : public ::testing::Test
{
protected:
    TavoGlobalVarsTest()
    {
        m_formerHost = s_pServices;
        (void)ktdbSetHostApplicationServices(&host);
    }

    ~TavoGlobalVarsTest() override
    {
        host.setWorkingDatabase(nullptr);
        (void)ktdbSetHostApplicationServices(m_formerHost);
    }

    TavoGlobalVars *globals() const { return tavoGetGlobalVars(); }

    PvDataContextTestHost host;
    PvTestAppShell shell;
    KtDbHostApplicationServices *m_formerHost = nullptr;
};

} // namespace

TEST_F(TavoGlobalVarsTest, StartsWithItsInitialValuesAndItsRegistry)
{
    TavoGlobalVars *vars = globals();
    ASSERT_NE(vars, nullptr);
    EXPECT_EQ(vars->lineWeightDisplayScale(), 10);
    EXPECT_TRUE(vars->multiDocumentActivation());
    EXPECT_FALSE(vars->isDragging());
    EXPECT_EQ(vars->startGripDragPoint(), KtGePoint3d::kOrigin);
    EXPECT_EQ(vars->endGripDragPoint(), KtGePoint3d::kOrigin);
    EXPECT_TRUE(vars->gripEditEntity().isNull());
    EXPECT_EQ(vars->mainWindowState(), 2);
    EXPECT_EQ(vars->ucsToApply(), nullptr);

    COrelInternalInterfaces *registry = vars->internalInterfaces();
    ASSERT_NE(registry, nullptr);
    EXPECT_EQ(registry, getOrelInterfaces());
    EXPECT_EQ(registry->internalServiceManager(), vars->internalServicesManager());
    EXPECT_EQ(vars->getCommandGlobal(), TavoCommandGlobal::getInstance());

    // The document management service holds the application object it was made with.
    auto *documents = static_cast<COrelDocMgmtService *>(getOrelDocMgmtServiceInterface(registry));
    ASSERT_NE(documents, nullptr);
    EXPECT_EQ(documents->application(), &shell);
}

TEST_F(TavoGlobalVarsTest, StandardColourNames)
{
    TavoGlobalVars *vars = globals();
    EXPECT_EQ(vars->getStdIndexedColor(9, false), nullptr);
    EXPECT_EQ(vars->getStdIndexedColor(-1, true), nullptr);
    EXPECT_STREQ(vars->getStdIndexedColor(2, false), L"RED");
    EXPECT_STREQ(vars->getStdIndexedColor(8, false), L"WHITE");
    EXPECT_STREQ(vars->getStdIndexedColorByLayer(false), L"BYLAYER");
    EXPECT_STREQ(vars->getStdIndexedColorByBlock(false), L"BYBLOCK");
    // The local names come from the application string module, which the start-up loads.
    (void)pvGetMorvaResourceString(0);
    EXPECT_STREQ(vars->getStdIndexedColor(3, true), L"yellow");
    EXPECT_STREQ(vars->getStdIndexedColor(8, true), L"white");
    // The names stay loaded once the globals that loaded them are gone.
    TavoContextManager::DestoryTavoCtxMgr();
    ASSERT_EQ(TavoContextManager::InitTavoCtxMgr(), Tavo::eOk);
    EXPECT_STREQ(globals()->getStdIndexedColor(3, true), L"yellow");
}

TEST_F(TavoGlobalVarsTest, TextBoardNeedsAnActiveDocument)
{
    TavoGlobalVars *vars = globals();
    ASSERT_EQ(GetTavoAppCtxActiveDocContext(), nullptr);
    EXPECT_EQ(vars->textBoard(), nullptr);

    shell.addDocument();
    TavoDocContext *context = GetTavoAppCtxActiveDocContext();
    ASSERT_NE(context, nullptr);
    TavoTextBoard *board = vars->textBoard();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->commandLineDataSource(), context->tavoDocDataContext()->cmdLineDataSrc());
    EXPECT_EQ(vars->textBoard(), board);

    // The board follows the document that is active when it is asked for.
    PvTestDwgDoc *second = shell.addDocument();
    ASSERT_TRUE(GetTavoCtxMgr()->switchDocContextTo(second->document()));
    TavoDocContext *secondContext = GetTavoAppCtxActiveDocContext();
    ASSERT_NE(secondContext, context);
    EXPECT_EQ(vars->textBoard(), board);
    EXPECT_EQ(board->commandLineDataSource(),
              secondContext->tavoDocDataContext()->cmdLineDataSrc());

    TavoUserInterrupter *interrupter = vars->userInterrupter();
    ASSERT_NE(interrupter, nullptr);
    EXPECT_EQ(vars->userInterrupter(), interrupter);
}

TEST_F(TavoGlobalVarsTest, WindowRecordsAndTheUcsCopy)
{
    TavoGlobalVars *vars = globals();
    EXPECT_EQ(vars->getWindowProperties(6), nullptr);
    EXPECT_EQ(vars->getWindowProperties(-1), nullptr);
    TavoGlobalVars::WindowProperties *record = vars->getWindowProperties(0);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->font, nullptr);
    EXPECT_EQ(vars->getWindowProperties(0), record);
    HFONT font = reinterpret_cast<HFONT>(&shell);
    vars->loadWindowsFont(0, font);
    EXPECT_EQ(font, reinterpret_cast<HFONT>(&shell));
    vars->clearWindowProperties();
    EXPECT_NE(vars->getWindowProperties(5), nullptr);

    KtDbUCSInfo ucs;
    vars->setUcsToApply(&ucs);
    EXPECT_NE(vars->ucsToApply(), nullptr);
    EXPECT_NE(vars->ucsToApply(), &ucs);
    vars->setUcsToApply(nullptr);
    EXPECT_EQ(vars->ucsToApply(), nullptr);
}

TEST(TavoPrecision, SettersChangeOnlyTheirOwnValue)
{
    EXPECT_EQ(TavoPrecision::dynamicFuzzy(), 1e-10);
    EXPECT_EQ(TavoPrecision::dynamicFuzzySqr(), 1e-20);
    EXPECT_EQ(TavoPrecision::dynamicJoinFuzz(), 0.0);
    EXPECT_EQ(TavoPrecision::setDynamicFuzzy(1e-6), 1e-6);
    EXPECT_EQ(TavoPrecision::dynamicFuzzy(), 1e-6);
    EXPECT_EQ(TavoPrecision::dynamicFuzzySqr(), 1e-20);
    EXPECT_EQ(TavoPrecision::setDynamicJoinFuzz(0.25), 0.25);
    EXPECT_EQ(TavoPrecision::dynamicFuzzy(), 1e-6);
    (void)TavoPrecision::setDynamicFuzzy(1e-10);
    (void)TavoPrecision::setDynamicJoinFuzz(0.0);
}
