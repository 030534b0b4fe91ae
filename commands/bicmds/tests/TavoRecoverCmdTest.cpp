// RECOVER: OPEN runs inside it with the recovery request raised; the opening that OPEN starts
// reads a DXF file through the audit, opens a DWG file as OPEN does, and ends the request
// whichever way it goes, so that no later DXF file is mended unasked.
#include "TavoRecoverCmd.h"

#include "KtDbDatabase.h"
#include "PvFileTestHost.h"
#include "PvSysvarAccess.h"
#include "PvTestSupport.h"
#include "TavoCommandGlobal.h"
#include "TavoCommandStore.h"
#include "TavoDbCreatorFuzzDriver.h"
#include "TavoImpBuildInCommandContext.h"
#include "TavoOpenFileCtx.h"
#include "TavoOpenFileHelper.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "CKtUiPathname.h"

namespace {

const char kRecoverDwg2013[] = "dwg/libredwg/test__test-data__example_2013.dwg";

/// The context of a RECOVER run: its opening opens the file the user chose in the open dialog
/// into the document, as the application's file-open action does; a file that is not there
/// opens nothing.
class RecoverTestContext : public TavoImpBuildInCommandContext
{
public:
    RecoverTestContext(PvCreatorTestEnv &env, std::string chosen)
        : m_env(env), m_chosen(std::move(chosen))
    {}

    int openDrawing() override
    {
        recoveringAtOpen = TavoCommandGlobal::getInstance()->isRecovering() != 0;
        m_env.nameDocument(m_chosen);
        TavoOpenFileCtx request(m_env.doc, false, false);
        TavoOpenFileHelper helper(&request);
        (void)helper.openDrawing(pvWiden(m_chosen).c_str(), false, nullptr);
        return 0;
    }

    bool recoveringAtOpen = false;

private:
    PvCreatorTestEnv &m_env;
    std::string m_chosen;
};

/// OPEN as the command module registers it: it asks the context to open a drawing.
class RecoverTestOpenFactory : public ITavoCommandFactory
{
public:
    ITavoBuildInCommand *create() override { return new Open; }

    void release(ITavoBuildInCommand *command) override { delete command; }

    unsigned int flags() const override { return 0; }

    void addFlags(unsigned int, bool) override {}

    const wchar_t *module() const override { return L"PvBiCmds.dll"; }

    const wchar_t *globalName() const override { return L"OPEN"; }

    const wchar_t *localName() const override { return L"open"; }

    const wchar_t *description() const override { return L"open a drawing"; }

private:
    class Open : public ITavoBuildInCommand
    {
    public:
        int execute(ITavoBuildInCommandContext *context) override
        {
            (void)context->openDrawing();
            return 5100;
        }
    };
};

class TavoRecoverCmdTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(pvuiSetCurrentDirPrefix());
        pvFileTestStartRuntime();
        ASSERT_TRUE(InitializeTavoSysVars());
        TavoCommandGlobal::getInstance()->setIsRecovering(0);
    }

    void TearDown() override
    {
        if (TavoCommandStoreImpl *store = TavoCommandStoreImpl::GetInstance()) {
            if (store->openForRegist())
                (void)store->unregistCommand(L"OPEN");
            store->closeRegist();
        }
        env.releaseDrawing();
        UninitializeTavoSysVars();
        TavoCommandGlobal::getInstance()->setIsRecovering(0);
    }

    void registerOpen()
    {
        TavoCommandStoreImpl *store = TavoCommandStoreImpl::InitialInstance()->openForRegist();
        ASSERT_NE(store, nullptr);
        ASSERT_EQ(store->registCommand(&open, TavoCmd::CmdRegConflictManner(0)),
                  TavoCmd::kCmdRegistered);
        store->closeRegist();
    }

    /// A copy of the fixture or corpus file under name in the test's folder.
    std::string copyOf(const std::string &source, const std::string &name)
    {
        std::filesystem::copy_file(source, folder.path(name));
        return folder.path(name);
    }

    int recover(RecoverTestContext &context)
    {
        TavoRecoverCmd command;
        return command.execute(&context);
    }

    static bool recovering() { return TavoCommandGlobal::getInstance()->isRecovering() != 0; }

    PvTempDir folder{"pvrecover"};
    PvCreatorTestEnv env;
    RecoverTestOpenFactory open;
};

} // namespace

TEST_F(TavoRecoverCmdTest, DxfFileIsReadThroughTheAuditAndTheRequestEnds)
{
    ASSERT_NO_FATAL_FAILURE(registerOpen());
    RecoverTestContext context(env, copyOf(pvTestDataPath("one_audit_error.dxf"), "site.dxf"));
    EXPECT_EQ(recover(context), 5100);
    EXPECT_TRUE(context.recoveringAtOpen);
    EXPECT_NE(env.doc->GetDatabase(), nullptr);
    EXPECT_NE(env.host.printed.find(L"Total errors found during audit"), std::wstring::npos)
            << env.host.printed;
    EXPECT_FALSE(recovering());
}

TEST_F(TavoRecoverCmdTest, DwgFileOpensAndTheRequestEnds)
{
    ASSERT_NO_FATAL_FAILURE(registerOpen());
    RecoverTestContext context(env, copyOf(pvCorpusPath(kRecoverDwg2013), "example.dwg"));
    EXPECT_EQ(recover(context), 5100);
    EXPECT_TRUE(context.recoveringAtOpen);
    EXPECT_NE(env.doc->GetDatabase(), nullptr);
    EXPECT_FALSE(recovering());
}

TEST_F(TavoRecoverCmdTest, OpeningThatOpensNothingEndsTheRequestAndALaterDxfIsReadPlain)
{
    ASSERT_NO_FATAL_FAILURE(registerOpen());
    RecoverTestContext cancelled(env, folder.path("no such drawing.dxf"));
    EXPECT_EQ(recover(cancelled), 5100);
    EXPECT_TRUE(cancelled.recoveringAtOpen);
    EXPECT_FALSE(recovering());

    // A DXF file opened afterwards by OPEN alone is not audited.
    env.host.printed.clear();
    RecoverTestContext later(env, copyOf(pvTestDataPath("one_audit_error.dxf"), "later.dxf"));
    EXPECT_EQ(later.openDrawing(), 0);
    EXPECT_FALSE(later.recoveringAtOpen);
    EXPECT_EQ(env.host.printed.find(L"Total errors found during audit"), std::wstring::npos)
            << env.host.printed;
}

TEST_F(TavoRecoverCmdTest, WithoutOpenNothingIsLeftRequested)
{
    RecoverTestContext context(env, std::string());
    EXPECT_EQ(recover(context), -5001);
    EXPECT_FALSE(recovering());
}
