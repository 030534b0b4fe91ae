// The command machinery's shared state and its lifetime with the application's globals.

#include "TavoCommandGlobal.h"

#include "TavoCmdDemandLoader.h"
#include "TavoCommandStore.h"
#include "TavoDocContext.h"
#include "TavoImpBuildInCommandContext.h"

#include <gtest/gtest.h>

TEST(TavoCommandGlobal, TheStoreAndTheGlobalsLiveWithTheApplicationContext)
{
    ASSERT_EQ(GetTavoCtxMgr(), nullptr) << "another test left a context manager";
    TavoCommandStoreImpl::DestroyInstance();
    ASSERT_EQ(InitTavoAppCtx(), Tavo::eOk);
    EXPECT_NE(TavoCommandStoreImpl::GetInstance(), nullptr);

    TavoCommandGlobal *globals = TavoCommandGlobal::getInstance();
    EXPECT_EQ(TavoCommandGlobal::getInstance(), globals);
    EXPECT_EQ(globals->inputRequested(), 0);
    EXPECT_EQ(globals->allVertices(), 1);
    EXPECT_EQ(globals->isRecovering(), 0);
    EXPECT_EQ(globals->dxfInput(), 0);
    EXPECT_EQ(globals->recoverCmdFixed(), 0);
    EXPECT_EQ(globals->curBuildInCmdCtx(), nullptr);
    EXPECT_NE(globals->demandLoader(), nullptr);
    globals->setDxfInput(1);

    // Outside any built-in command the dummy context serves, and the object service follows it.
    ITavoBuildInCommandContext *dummy = globals->getDummyCmdCtx();
    ASSERT_NE(dummy, nullptr);
    EXPECT_EQ(globals->getDummyCmdCtx(), dummy);
    EXPECT_EQ(globals->objectService()->context(), dummy);
    TavoImpBuildInCommandContext running(nullptr);
    globals->setCurBuildInCmdCtx(&running);
    EXPECT_EQ(globals->getDummyCmdCtx(), &running);
    globals->setCurBuildInCmdCtx(nullptr);

    DestroyTavoAppCtx();
    EXPECT_EQ(TavoCommandStoreImpl::GetInstance(), nullptr);
    // The globals went with the context manager's variables; the next use starts afresh.
    EXPECT_EQ(TavoCommandGlobal::getInstance()->dxfInput(), 0);
    TavoCommandGlobal::releaseInstance();
}
