// U: undoes the newest command, or says that undo is off.

#include "PvUBuildInCommand.h"

#include "PvRedoBuildInCommand.h"
#include "PvUndoCommandTestSupport.h"
#include "TavoCmdLifecycleService.h"
#include "TavoRtCodes.h"

namespace {

using PvUBuildInCommandTest = PvUAndRedoTest;

} // namespace

TEST_F(PvUBuildInCommandTest, UndoesTheNewestCommandAndNamesIt)
{
    changeTwice();
    EXPECT_EQ(run(u, L"U", kPvUndoCmdFlags), RTNORM);
    EXPECT_EQ(value, 1);
    EXPECT_NE(host.printed.find(L"SECOND"), std::wstring::npos);
    EXPECT_EQ(undo()->undoStack().count, 1);
    EXPECT_EQ(undo()->redoStack().count, 1);

    EXPECT_EQ(run(u, L"U", kPvUndoCmdFlags), RTNORM);
    EXPECT_EQ(value, 0);
    // With nothing left the controller says so.
    EXPECT_EQ(run(u, L"U", kPvUndoCmdFlags), RTNORM);
    EXPECT_TRUE(shown(5279));
    EXPECT_EQ(value, 0);
    EXPECT_EQ(undo()->undoStack().count, 0) << "a U that undid nothing leaves no record";
}

TEST_F(PvUBuildInCommandTest, DisabledUndoSaysHowToEnableIt)
{
    change(L"FIRST", value, 1);
    undo()->subSetUndoControl(TavoUndo::kControlNone);
    EXPECT_EQ(run(u, L"U", kPvUndoCmdFlags), RTERROR);
    EXPECT_TRUE(shown(2901));
    EXPECT_EQ(value, 1);

    // A document without an undo controller.
    host.printed.clear();
    active.withController = false;
    EXPECT_EQ(u.execute(nullptr), RTERROR);
    EXPECT_TRUE(shown(2901));
}

namespace {

// A drawing document with a database and no installed active document: the commands reach the
// current document's own controller, the one the command lifecycle frames them in.
class PvUCommandLifecycleTest : public ::testing::Test
{
protected:
    PvUCommandLifecycleTest()
    {
        pvFileTestStartRuntime();
        PvUnixFileFactory::initialize();
        m_formerHost = s_pServices;
        (void)ktdbSetHostApplicationServices(&host);
        doc = shell.addDocument();
        doc->SetDatabase(&db);
    }

    ~PvUCommandLifecycleTest() override
    {
        // The controller goes with the document, before the database.
        shell.docTemplate.docs.clear();
        (void)ktdbSetHostApplicationServices(m_formerHost);
    }

    int runThroughLifecycle(ITavoCommandFactory &factory)
    {
        TavoBuildInCmdLifecycleService service(&factory);
        if (!service.beginCommand())
            return RTERROR;
        const int rc = service.executeCommand(nullptr);
        service.endCommand();
        return rc;
    }

    PvFileRecordingHost host;
    PvTestAppShell shell;
    KtDbDatabase db{false, true};
    PvTestDwgDoc *doc = nullptr;
    PvFileTestInputScope input;

private:
    KtDbHostApplicationServices *m_formerHost = nullptr;
};

} // namespace

TEST_F(PvUCommandLifecycleTest, UAndRedoRunOnTheCurrentDocumentsController)
{
    TavoUndoController *undo = doc->document()->undoController();
    ASSERT_NE(undo, nullptr);
    int value = 0;
    ASSERT_EQ(undo->beginCommand(L"CHANGE", nullptr, false, 3), Tavo::eOk);
    ASSERT_EQ(undo->recordCommonStruct(&value, sizeof value, false), Tavo::eOk);
    value = 7;
    ASSERT_EQ(undo->endCommand(false), Tavo::eOk);

    PvUCommandFactory uFactory;
    PvRedoCommandFactory redoFactory;
    EXPECT_EQ(runThroughLifecycle(uFactory), RTNORM);
    EXPECT_EQ(value, 0);
    // The lifecycle made U the last command, so REDO may follow.
    EXPECT_EQ(runThroughLifecycle(redoFactory), RTNORM);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(undo->undoStack().count, 1);
    EXPECT_EQ(undo->redoStack().count, 0);
}
