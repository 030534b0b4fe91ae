// OPEN and DXFIN hand the open dialog to the main window; DXFIN asks for the DXF variant of the
// dialog only when one is coming.
#include "TavoDxfinCmd.h"

#include "PvTestDocShell.h"
#include "TavoCommandGlobal.h"
#include "TavoDocContext.h"
#include "TavoFiberDataExchangeContext.h"
#include "TavoImpBuildInCommandContext.h"
#include "TavoOpenDwgCmd.h"

#include <gtest/gtest.h>

namespace {

constexpr unsigned int kWindowCommand = 273;
constexpr std::uintptr_t kFileOpen = 57601;

/// A shell with one drawing document, and the DXF request cleared before and after.
class TavoDxfinCmdTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(shell.fibers);
        shell.addDocument();
        globals()->setDxfInput(0);
    }

    void TearDown() override { globals()->setDxfInput(0); }

    static TavoCommandGlobal *globals() { return TavoCommandGlobal::getInstance(); }

    std::vector<std::uintptr_t> postedCommands() const
    {
        std::vector<std::uintptr_t> commands;
        for (const auto &posted : shell.posted)
            if (posted.message == kWindowCommand)
                commands.push_back(posted.wParam);
        return commands;
    }

    PvTestAppShell shell;
};

TEST_F(TavoDxfinCmdTest, OpenAndDxfinPostTheFileOpenAndOnlyDxfinAsksForDxf)
{
    TavoImpBuildInCommandContext context;
    TavoOpenDwgCmd open;
    EXPECT_EQ(open.execute(&context), 5100);
    EXPECT_EQ(globals()->dxfInput(), 0);

    TavoDxfinCmd dxfin;
    EXPECT_EQ(dxfin.execute(&context), 5100);
    // The dialog that the main window shows after the command reads and clears it.
    EXPECT_EQ(globals()->dxfInput(), 1);
    EXPECT_EQ(postedCommands(), (std::vector<std::uintptr_t>{kFileOpen, kFileOpen}));
}

// A busy fiber data exchange is ended instead of opening: no dialog comes that would clear the
// request, and the next OPEN's dialog would be the DXF one.
TEST_F(TavoDxfinCmdTest, NothingPostedLeavesNoDxfRequest)
{
    TavoFiberDataExchangeContext *exchange = GetActiveFiberDataExchangeInputContext();
    ASSERT_NE(exchange, nullptr);
    exchange->setFDEState(ITavoFiberDataExchangeContext::kRunning);
    TavoImpBuildInCommandContext context;
    TavoDxfinCmd dxfin;
    EXPECT_EQ(dxfin.execute(&context), 5100);
    EXPECT_TRUE(shell.posted.empty());
    EXPECT_EQ(globals()->dxfInput(), 0);
}

} // namespace

TEST(TavoDxfinCmd, WithoutAnApplicationNothingIsPostedOrRequested)
{
    TavoCommandGlobal::getInstance()->setDxfInput(0);
    TavoImpBuildInCommandContext context;
    TavoDxfinCmd dxfin;
    EXPECT_EQ(dxfin.execute(&context), 5100);
    EXPECT_EQ(TavoCommandGlobal::getInstance()->dxfInput(), 0);
    EXPECT_EQ(dxfin.execute(nullptr), 5100);
    EXPECT_EQ(TavoOpenDwgCmd().execute(nullptr), 5100);
}
