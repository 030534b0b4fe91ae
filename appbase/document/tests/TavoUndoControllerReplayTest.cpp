/*
 * Runs recorded commands backwards and forwards through an undo controller. In most tests
 * command() records the old bytes of an int, undo() puts them back and leaves an inverse on the
 * redo stack, and redo() turns that inverse into an undo record again. The fixture's controller
 * keeps its undo and redo files in memory, so the tests can compare file positions and cut writes
 * short, while its host, recorder and graphics collect the command line text, the trace lines and
 * the invalidations. The last test takes the same path with a real drawing and real scratch files.
 */
#include "KtDbBlockReference.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbHandle.h"
#include "KtDbOpenObjectAs.h"
#include "PvCrtShims.h"
#include "PvDbTestHost.h"
#include "PvTestDocShell.h"
#include "PvTestSupport.h"
#include "PvTestUndoSnapshots.h"
#include "TavoGraphics.h"
#include "TavoSnapshotFuzzDriver.h"
#include "TavoUndoController.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "IPvFileFactory.h"

namespace {

/// Keeps every event line.
class ReplayCrashRecorder : public ITavoCrashRecorder
{
public:
    void recordEvent(const wchar_t *text, Tavo::ErrorStatus, const char *, int) override
    {
        // A std::wstring cannot be built from a null pointer, so a null text is kept as an empty
        // line and the number of lines still equals the number of events.
        lines.emplace_back(text ? text : L"");
    }

    std::vector<std::wstring> lines;
};

// The recorder is a member handed out by address, so it lives exactly as long as these services;
// traced() reads the same object through the host.
class ReplayInternalServices : public PvDbTestInternalServices
{
public:
    ITavoCrashRecorder *crashReporter() override { return &recorder; }

    ReplayCrashRecorder recorder;
};

/// Keeps what the command line was shown.
class ReplayHost : public PvDbTestHostWith<ReplayInternalServices>
{
public:
    Tavo::ErrorStatus displayString(const wchar_t *text, int length) override
    {
        // Takes exactly length characters and needs no terminator. A negative length must not come
        // in, since the cast would make it a huge count.
        shown.append(text, std::size_t(length));
        return Tavo::eOk;
    }

    std::wstring shown;
};

/// Records the invalidations it is asked for.
class ReplayGraphics : public TavoGraphics
{
public:
    void invalidate(int level, bool allViewports, bool regenerate) override
    {
        calls.push_back({level, allViewports, regenerate});
    }

    /// Each committed snapshot gets the next id.
    int commitSnapshot() override { return ++committed; }

    struct Call
    {
        int level;
        bool allViewports;
        bool regenerate;
    };

    std::vector<Call> calls;
    // The last id handed out. It is raised before it is returned, so the first snapshot gets 1 and
    // the value is also the number of snapshots taken.
    int committed = 0;
};

/// A controller whose undo and redo files live in memory, so that a test can look into them
/// and make their writes fall short.
class ReplayController : public TavoUndoController
{
public:
    explicit ReplayController(KtApDocument *document) : TavoUndoController(document, nullptr)
    {
        // The base deletes both files with the controller.
        m_pUndoFile = undoBytes = new PvSnapshotMemoryFile;
        m_pRedoFile = redoBytes = new PvSnapshotMemoryFile;
    }

    // The same objects as the base's two file pointers, kept with their concrete type to reach
    // bytes and writeLimit. They are not owned here and must not be used once the controller is
    // gone.
    PvSnapshotMemoryFile *undoBytes;
    PvSnapshotMemoryFile *redoBytes;
};

class TavoUndoControllerReplayTest : public ::testing::Test
{
protected:
    TavoUndoControllerReplayTest()
    {
        m_doc = m_shell.addDocument();
        m_doc->view->graphics = &m_graphics;
        m_undo = std::make_unique<ReplayController>(m_doc->document());
    }

    /// A command that changes value to to, recording its old bytes first.
    void command(const wchar_t *name, int &value, int to, unsigned flags = 3)
    {
        ASSERT_EQ(m_undo->beginCommand(name, name, false, flags), Tavo::eOk);
        // The record refers to this very int, so value must stay alive as long as the record can
        // be replayed. With value 0 and to 1 it holds 0; undo writes that 0 back and keeps the 1
        // for the redo.
        ASSERT_EQ(m_undo->recordCommonStruct(&value, sizeof value, false), Tavo::eOk);
        value = to;
        ASSERT_EQ(m_undo->endCommand(false), Tavo::eOk);
    }

    /// The UNDO command with one of its options.
    template <class Option> void undoCommand(Option option)
    {
        // The option has to run while this record is open, since marks and groups are put into the
        // UNDO command's own record. It can be any callable that takes the controller by
        // reference.
        ASSERT_EQ(m_undo->beginCommand(L"UNDO", L"Undo", false, 0x10043), Tavo::eOk);
        option(*m_undo);
        ASSERT_EQ(m_undo->endCommand(false), Tavo::eOk);
    }

    std::wstring shown() const { return m_scope.host.shown; }

    const std::vector<std::wstring> &traced() const { return m_scope.host.internal.recorder.lines; }

    // Members are destroyed from the last to the first, so the controller goes while the graphics,
    // the document and the host are still there. Keep m_undo below the others.
    PvDbTestHostScopeWith<ReplayHost> m_scope;
    PvTestAppShell m_shell;
    PvTestDwgDoc *m_doc = nullptr;
    ReplayGraphics m_graphics;
    std::unique_ptr<ReplayController> m_undo;
};

// The count given to undo() and redo() is an upper limit: asking for 3 with two records on the
// stack succeeds and undoes both.
TEST_F(TavoUndoControllerReplayTest, UndoingMoreThanThereIsUndoesAllAndSaysSo)
{
    int a = 0, b = 0;
    command(L"FIRST", a, 1);
    command(L"SECOND", b, 2);
    ASSERT_EQ(m_undo->undoStack().count, 2);

    EXPECT_EQ(m_undo->undo(3, true), Tavo::eOk);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(m_undo->undoStack().count, 0);
    EXPECT_EQ(m_undo->redoStack().count, 2);
    EXPECT_NE(shown().find(L"SECOND FIRST "), std::wstring::npos)
            << std::string(shown().begin(), shown().end());
    EXPECT_NE(shown().find(L"Has undone all"), std::wstring::npos);
    EXPECT_FALSE(m_undo->isRollingBack());
    // If the replay left another buffer current, the next command would record into the wrong
    // place.
    EXPECT_EQ(m_undo->currentBuffer(), &m_undo->commandBuffer());
    ASSERT_FALSE(traced().empty());
    // The trace carries the count asked for, 3, not the two records undone, and then the status as
    // a number, 0 for eOk.
    EXPECT_EQ(traced().back(), L"undo count: 3, undo return: 0");

    // Nothing printed when not asked; the redo trace line has its own words.
    m_scope.host.shown.clear();
    EXPECT_EQ(m_undo->redo(5, false), Tavo::eOk);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(shown(), L"");
    EXPECT_EQ(traced().back(), L"redo count: 5, redo return: 0");
}

TEST_F(TavoUndoControllerReplayTest, UndoThenRedoPutsTheRecordBackWhereItWas)
{
    int a = 0, b = 0;
    command(L"FIRST", a, 1);
    command(L"SECOND", b, 2);
    const TavoUndo::Command *top = m_undo->undoStack().top;
    // Copied now, because the undo below takes this record off the stack; top is not read again
    // until it has been fetched anew after the redo.
    const std::int32_t offset = top->fileOffset;
    const std::int32_t length = top->length;
    const std::uint16_t flags = top->flags;
    const std::int64_t redoStart = m_undo->redoBytes->tell();

    ASSERT_EQ(m_undo->undo(1, false), Tavo::eOk);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(m_undo->undoStack().count, 1);
    // The undo file is back at the undone record, so the next record overwrites it.
    EXPECT_EQ(m_undo->undoBytes->tell(), offset);
    ASSERT_EQ(m_undo->redoStack().count, 1);
    EXPECT_EQ(m_undo->redoStack().top->fileOffset, redoStart);
    EXPECT_GT(m_undo->redoStack().top->length, 0);
    EXPECT_EQ(m_undo->redoBytes->tell(), redoStart + m_undo->redoStack().top->length);

    ASSERT_EQ(m_undo->redo(1, false), Tavo::eOk);
    EXPECT_EQ(b, 2);
    ASSERT_EQ(m_undo->undoStack().count, 2);
    EXPECT_EQ(m_undo->redoStack().count, 0);
    top = m_undo->undoStack().top;
    EXPECT_STREQ(top->globalName, L"SECOND");
    EXPECT_STREQ(top->localName, L"SECOND");
    EXPECT_EQ(top->flags, flags);
    // Redoing records the int's old bytes once more, so the new record fills exactly the space of
    // the one that was undone.
    EXPECT_EQ(top->fileOffset, offset);
    EXPECT_EQ(top->length, length);
    EXPECT_EQ(m_undo->redoBytes->tell(), redoStart);

    // Round after round the same bytes go back and forth, also from inside the U and REDO
    // commands, which leave no record of their own.
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(m_undo->beginCommand(L"U", L"U", false, 0x10043), Tavo::eOk);
        ASSERT_EQ(m_undo->undo(2, false), Tavo::eOk);
        ASSERT_EQ(m_undo->endCommand(false), Tavo::eOk);
        EXPECT_EQ(a + b, 0);
        EXPECT_EQ(m_undo->undoStack().count, 0);
        ASSERT_EQ(m_undo->beginCommand(L"REDO", L"Redo", false, 0x10083), Tavo::eOk);
        ASSERT_EQ(m_undo->redo(2, false), Tavo::eOk);
        ASSERT_EQ(m_undo->endCommand(false), Tavo::eOk);
        EXPECT_EQ(a + b, 3);
        EXPECT_EQ(m_undo->undoStack().count, 2);
        EXPECT_EQ(m_undo->redoStack().count, 0);
    }
    EXPECT_EQ(m_undo->undoStack().top->fileOffset, offset);
    // After three rounds the file ends where it ended at the start, so replaying does not make it
    // grow.
    EXPECT_EQ(m_undo->undoBytes->tell(), offset + length);
}

TEST_F(TavoUndoControllerReplayTest, SnapshotIdsTravelWithTheRecords)
{
    const PvTestUndoSnapshots snapshots;
    if (!snapshots.on())
        GTEST_SKIP() << "UNDOSNAPSHOT cannot be set here";

    int a = 0, b = 0;
    command(L"FIRST", a, 1);
    command(L"SECOND", b, 2);
    // FIRST took id 1 and SECOND id 2. The present view has no id yet, which -1 stands for.
    ASSERT_EQ(m_undo->undoStack().top->snapshotId, 2);
    ASSERT_EQ(m_undo->currentSnapshotId(), -1);

    // The present view is taken first (3); the undone record's view becomes the present one, and
    // its inverse remembers the view it was undone from.
    ASSERT_EQ(m_undo->undo(1, false), Tavo::eOk);
    EXPECT_EQ(m_undo->currentSnapshotId(), 2);
    EXPECT_EQ(m_undo->redoStack().top->snapshotId, 3);
    // The present view is already known as 2, so no new snapshot is needed: the redo moves to view
    // 3 and gives 2 to the redone record.
    ASSERT_EQ(m_undo->redo(1, false), Tavo::eOk);
    EXPECT_EQ(m_undo->currentSnapshotId(), 3);
    EXPECT_EQ(m_undo->undoStack().top->snapshotId, 2) << "the redone record has its view back";
    EXPECT_EQ(m_graphics.committed, 3) << "a present view is taken only once";
}

TEST_F(TavoUndoControllerReplayTest, UndoStopsAfterAMarkAndRedoCountsItBack)
{
    int a = 0, b = 0, c = 0;
    command(L"BEFORE", a, 1);
    undoCommand([](TavoUndoController &undo) { EXPECT_EQ(undo.putUndoMark(), Tavo::eOk); });
    command(L"AFTER1", b, 2);
    command(L"AFTER2", c, 3);
    ASSERT_EQ(m_undo->undoMarkCount(), 1);
    ASSERT_EQ(m_undo->undoStack().count, 4);

    // Of the ten asked for, three are undone: AFTER2, AFTER1 and the mark's own record. The undo
    // then stops although BEFORE is still there to be undone.
    EXPECT_EQ(m_undo->undo(10, true), Tavo::eOk);
    EXPECT_EQ(b + c, 0);
    EXPECT_EQ(a, 1) << "the record under the mark stays done";
    EXPECT_EQ(m_undo->undoStack().count, 1);
    EXPECT_EQ(m_undo->redoStack().count, 3);
    EXPECT_EQ(m_undo->undoMarkCount(), 0);
    EXPECT_NE(shown().find(L"Found a undo mark"), std::wstring::npos);
    EXPECT_EQ(shown().find(L"Has undone all"), std::wstring::npos);

    // All three inverses are replayed, the mark's among them, which brings the mark count from 0
    // back to 1.
    EXPECT_EQ(m_undo->redo(10, false), Tavo::eOk);
    EXPECT_EQ(b + c, 5);
    EXPECT_EQ(m_undo->undoStack().count, 4);
    EXPECT_EQ(m_undo->undoMarkCount(), 1);

    // UNDO Back goes to the same place.
    EXPECT_EQ(m_undo->undoBack(), Tavo::eOk);
    EXPECT_EQ(b + c, 0);
    EXPECT_EQ(m_undo->undoStack().count, 1);
}

TEST_F(TavoUndoControllerReplayTest, AnUnendedGroupStopsTheUndo)
{
    int a = 0;
    command(L"BEFORE", a, 1);
    undoCommand([](TavoUndoController &undo) { EXPECT_EQ(undo.beginUndoGroup(), Tavo::eOk); });
    // BEFORE and the group that was begun but not ended.
    ASSERT_EQ(m_undo->undoStack().count, 2);

    // The refusal is no error status: eOk comes back, and only the message and the untouched
    // stacks tell that nothing was undone.
    EXPECT_EQ(m_undo->undo(1, true), Tavo::eOk);
    EXPECT_NE(shown().find(L"Please input undo end group"), std::wstring::npos);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(m_undo->undoStack().count, 2);
    EXPECT_EQ(m_undo->redoStack().count, 0);
}

TEST_F(TavoUndoControllerReplayTest, ABeginInsideAGroupEndsItAndBeginsTheNext)
{
    int v = 0;
    undoCommand([](TavoUndoController &undo) { (void)undo.beginUndoGroup(); });
    command(L"MOVE", v, 1);
    // One UNDO command both closes the first group and opens the second here, so the two MOVE
    // commands land in different groups.
    undoCommand([](TavoUndoController &undo) { EXPECT_EQ(undo.beginUndoGroup(), Tavo::eOk); });
    command(L"MOVE", v, 2);
    undoCommand([](TavoUndoController &undo) { EXPECT_EQ(undo.endUndoGroup(), Tavo::eOk); });

    // Two groups side by side, neither inside the other.
    ASSERT_EQ(m_undo->undoStack().count, 2);
    for (const TavoUndo::Command *group = m_undo->undoStack().bottom; group; group = group->next) {
        EXPECT_TRUE(group->isContainer());
        for (const TavoUndo::Command *child = group->firstChild; child; child = child->next)
            EXPECT_FALSE(child->isContainer()) << "a group inside a group";
    }
    ASSERT_EQ(m_undo->undo(1, false), Tavo::eOk);
    EXPECT_EQ(v, 1);
    ASSERT_EQ(m_undo->undo(1, false), Tavo::eOk);
    EXPECT_EQ(v, 0) << "the first group's command is undone too";
    // A group counts as one step, so redo(2) replays both groups: v goes from 0 over 1 to 2.
    ASSERT_EQ(m_undo->redo(2, false), Tavo::eOk);
    EXPECT_EQ(v, 2);

    // A group ended before anything joined it leaves nothing behind.
    undoCommand([](TavoUndoController &undo) { (void)undo.beginUndoGroup(); });
    undoCommand([](TavoUndoController &undo) { (void)undo.beginUndoGroup(); });
    command(L"MOVE", v, 3);
    undoCommand([](TavoUndoController &undo) { (void)undo.endUndoGroup(); });
    // The two redone groups and the new one. The group that was begun and at once replaced by the
    // next begin has left no record.
    ASSERT_EQ(m_undo->undoStack().count, 3);
    // Group begin, MOVE and group end.
    EXPECT_EQ(m_undo->undoStack().top->childCount(), 3);
    ASSERT_EQ(m_undo->undo(1, false), Tavo::eOk);
    EXPECT_EQ(v, 2);
}

TEST_F(TavoUndoControllerReplayTest, ContainersAreUndoneChildByChildAndRedoneAsOne)
{
    struct Case
    {
        const char *name;
        bool group; // an UNDO group, else a run of pans
        const wchar_t *containerName;
        int children; // of the inverse container
    };

    const Case cases[] = {
            {"zoom and pan", false, L"Zoom and Pan", 2},
            {"undo group", true, L"Command Group", 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_undo = std::make_unique<ReplayController>(m_doc->document());
        int v = 0;
        if (c.group) {
            undoCommand([](TavoUndoController &undo) { (void)undo.beginUndoGroup(); });
            command(L"MOVE", v, 1);
            command(L"MOVE", v, 2);
            undoCommand([](TavoUndoController &undo) { (void)undo.endUndoGroup(); });
        } else {
            command(L"PAN", v, 1, 0x103);
            command(L"PAN", v, 2, 0x103);
        }
        ASSERT_EQ(m_undo->undoStack().count, 1);
        ASSERT_TRUE(m_undo->undoStack().top->isContainer());

        // The first command recorded 0 and the second 1. Undone in reverse they write 1 and then
        // 0; in recording order v would end at 1.
        ASSERT_EQ(m_undo->undo(1, false), Tavo::eOk);
        EXPECT_EQ(v, 0) << "newest first, so the oldest value comes back last";
        EXPECT_EQ(m_undo->undoStack().count, 0);
        ASSERT_EQ(m_undo->redoStack().count, 1);
        const TavoUndo::Command *inverse = m_undo->redoStack().top;
        EXPECT_TRUE(inverse->isContainer());
        EXPECT_STREQ(inverse->globalName, c.containerName);
        // Each child gets an inverse of its own: two pans, or group begin, two MOVE and group end,
        // which makes 4.
        EXPECT_EQ(inverse->childCount(), c.children);

        ASSERT_EQ(m_undo->redo(1, false), Tavo::eOk);
        EXPECT_EQ(v, 2);
        ASSERT_EQ(m_undo->undoStack().count, 1);
        EXPECT_EQ(m_undo->undoStack().top->childCount(), c.children);
        ASSERT_EQ(m_undo->undo(1, false), Tavo::eOk);
        EXPECT_EQ(v, 0);
    }
}

TEST_F(TavoUndoControllerReplayTest, UndoBackInACommandRollsBackToItsLastKnotAndKeepsItOpen)
{
    int v = 0;
    ASSERT_EQ(m_undo->beginCommand(L"LINE", L"Line", false, 3), Tavo::eOk);
    ASSERT_EQ(m_undo->recordCommonStruct(&v, sizeof v, false), Tavo::eOk);
    v = 1;
    ASSERT_EQ(m_undo->putSubCommandKnote(), Tavo::eOk);
    // The buffer length at the knot is where the rollback has to cut: before it lies the record
    // with the old value 0, behind it the one with 1.
    const int knot = m_undo->commandBuffer().length();
    ASSERT_EQ(m_undo->recordCommonStruct(&v, sizeof v, false), Tavo::eOk);
    v = 2;

    EXPECT_EQ(m_undo->undoBack(), Tavo::eOk);
    EXPECT_EQ(v, 1);
    EXPECT_NE(m_undo->currentRecord(), nullptr);
    EXPECT_EQ(m_undo->subCommandKnoteCount(), 0);
    EXPECT_EQ(m_undo->commandBuffer().length(), knot);
    EXPECT_EQ(m_undo->commandBuffer().position(), knot);
    EXPECT_TRUE(m_undo->isUndoRecording());

    // Without a knot left it goes back to the command's start.
    EXPECT_EQ(m_undo->undoBack(), Tavo::eOk);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(m_undo->commandBuffer().length(), 2);
    EXPECT_EQ(m_undo->undoBack(), Tavo::eOk) << "nothing left to roll back";

    // The command goes on recording.
    ASSERT_EQ(m_undo->recordCommonStruct(&v, sizeof v, false), Tavo::eOk);
    v = 5;
    ASSERT_EQ(m_undo->endCommand(false), Tavo::eOk);
    // The one record made after the rollback holds 0. Had anything of the part cut off been left,
    // this undo would replay that too.
    ASSERT_EQ(m_undo->undo(1, false), Tavo::eOk);
    EXPECT_EQ(v, 0);

    // rollbackToOffset cuts at the position given.
    ASSERT_EQ(m_undo->beginCommand(L"LINE", L"Line", false, 3), Tavo::eOk);
    ASSERT_EQ(m_undo->recordCommonStruct(&v, sizeof v, false), Tavo::eOk);
    v = 7;
    // Lies between the record with 0 and the one with 7, so the rollback below replays only the
    // second and v goes from 8 to 7.
    const int cut = m_undo->getCurOffset();
    ASSERT_EQ(m_undo->recordCommonStruct(&v, sizeof v, false), Tavo::eOk);
    v = 8;
    ASSERT_EQ(m_undo->putSubCommandKnote(), Tavo::eOk);
    EXPECT_EQ(m_undo->rollbackToOffset(cut), Tavo::eOk);
    EXPECT_EQ(v, 7);
    EXPECT_EQ(m_undo->getCurOffset(), cut);
    EXPECT_EQ(m_undo->subCommandKnoteCount(), 0) << "a knot past the cut is gone";
    EXPECT_EQ(m_undo->rollbackToOffset(cut + 100), Tavo::eFilerError);
    EXPECT_TRUE(m_undo->isUndoRecording());
    // A record no handler knows stops the rollback, and recording goes on all the same: while
    // it is off, undo counts as disabled for the rest of the session.
    ASSERT_EQ(TavoUndoRecords::appendRecord(m_undo->commandBuffer(), 0x7777, nullptr, 0),
              Tavo::eOk);
    // The record of type 0x7777 is the newest, so the replay meets it before any other and gives
    // up there.
    EXPECT_EQ(m_undo->rollbackToOffset(-1), Tavo::eFilerError);
    EXPECT_TRUE(m_undo->isUndoRecording());
    EXPECT_TRUE(m_undo->isUndoEnabled());
    (void)m_undo->endCommand(false);
}

TEST_F(TavoUndoControllerReplayTest, AShortWriteOfAnInverseDropsItAndWhatDependsOnIt)
{
    int a = 0, b = 0, c = 0;
    command(L"FIRST", a, 1);
    command(L"SECOND", b, 2);
    command(L"THIRD", c, 3);
    ASSERT_EQ(m_undo->undo(1, false), Tavo::eOk);
    ASSERT_EQ(m_undo->redoStack().count, 1);

    // The redo file takes no byte more: SECOND is undone, but its inverse cannot be kept, and
    // THIRD's inverse cannot be redone without it.
    m_undo->redoBytes->writeLimit = m_undo->redoBytes->bytes.size();
    EXPECT_EQ(m_undo->undo(1, false), Tavo::eSecErrorWritingFile);
    // The error is about the inverse only: the int has been put back and the record has left the
    // undo stack, so the status alone does not say that nothing changed.
    EXPECT_EQ(b, 0);
    EXPECT_EQ(m_undo->undoStack().count, 1);
    EXPECT_EQ(m_undo->redoStack().count, 0);
    EXPECT_EQ(m_undo->redoBytes->tell(), 0);
    EXPECT_EQ(traced().back(),
              L"undo count: 1, undo return: " + std::to_wstring(int(Tavo::eSecErrorWritingFile)));
    EXPECT_EQ(m_undo->redo(1, false), Tavo::eOk);
    EXPECT_EQ(b + c, 0) << "nothing is redone from bytes never written";

    // With room again everything works as before.
    m_undo->redoBytes->writeLimit = SIZE_MAX;
    command(L"FOURTH", c, 4);
    // Undoes FOURTH and FIRST, the two records left; after the redo a is 1 and c is 4, which gives
    // the 5 below.
    ASSERT_EQ(m_undo->undo(2, false), Tavo::eOk);
    EXPECT_EQ(a + c, 0);
    ASSERT_EQ(m_undo->redo(2, false), Tavo::eOk);
    EXPECT_EQ(a + c, 5);
}

TEST_F(TavoUndoControllerReplayTest, ARecordWhoseBytesAreMissingStaysOnItsStack)
{
    int a = 0, b = 0;
    command(L"FIRST", a, 1);
    command(L"SECOND", b, 2);
    // The undo file lost the newest record's tail.
    m_undo->undoBytes->bytes.resize(m_undo->undoBytes->bytes.size() - 3);
    // The position is not moved by the cut, so it now lies 3 bytes behind the end of the stored
    // bytes.
    const std::int64_t top = m_undo->undoBytes->tell();

    // Reading fails on the first of the two records asked for and the undo stops there. SECOND is
    // not applied in part, so b keeps its 2, and FIRST stays where it is.
    EXPECT_EQ(m_undo->undo(2, false), Tavo::eSecErrorReadingFile);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(m_undo->undoStack().count, 2);
    EXPECT_EQ(m_undo->redoStack().count, 0);
    EXPECT_FALSE(m_undo->isRollingBack());
    EXPECT_EQ(m_undo->currentBuffer(), &m_undo->commandBuffer());
    // The next command goes above the record that stayed, not over it.
    EXPECT_EQ(m_undo->undoBytes->tell(), top);
    int c = 0;
    command(L"THIRD", c, 3);
    EXPECT_EQ(m_undo->undoStack().top->fileOffset, top);
    ASSERT_EQ(m_undo->undo(1, false), Tavo::eOk);
    EXPECT_EQ(c, 0);
}

TEST_F(TavoUndoControllerReplayTest, ARegenerationMarkInvalidatesTheViewsOnEveryReplay)
{
    int v = 0;
    ASSERT_EQ(m_undo->beginCommand(L"REGENALL", L"RegenAll", false, 3), Tavo::eOk);
    ASSERT_EQ(m_undo->recordCommonStruct(&v, sizeof v, false), Tavo::eOk);
    v = 1;
    ASSERT_EQ(m_undo->setNeedRegenAllMark(), Tavo::eOk);
    ASSERT_EQ(m_undo->endCommand(false), Tavo::eOk);
    ASSERT_TRUE(m_graphics.calls.empty());

    ASSERT_EQ(m_undo->undo(1, false), Tavo::eOk);
    ASSERT_EQ(m_graphics.calls.size(), 1u);
    EXPECT_EQ(m_graphics.calls[0].level, 4);
    EXPECT_TRUE(m_graphics.calls[0].allViewports);
    EXPECT_TRUE(m_graphics.calls[0].regenerate);
    // After the replay the low four bits must be clear again, as the request has been carried out.
    EXPECT_EQ(m_undo->regenerationFlags() & 0x0F, 0);

    // The inverse keeps the mark.
    ASSERT_EQ(m_undo->redo(1, false), Tavo::eOk);
    EXPECT_EQ(m_graphics.calls.size(), 2u);
    EXPECT_EQ(v, 1);
}

TEST_F(TavoUndoControllerReplayTest, ADisabledControllerReplaysNothing)
{
    int v = 0;
    command(L"FIRST", v, 1);
    m_undo->disableUndo(false);
    // The replay is refused but the records are kept, so after enabling again v is still 1 and
    // FIRST is still on the stack.
    EXPECT_EQ(m_undo->undo(1, false), Tavo::eUndoOperationNotAvailable);
    EXPECT_EQ(m_undo->redo(1, false), Tavo::eUndoOperationNotAvailable);
    EXPECT_EQ(m_undo->undoBack(), Tavo::eUndoOperationNotAvailable);
    EXPECT_EQ(m_undo->undoInCommand(-1, true), Tavo::eUndoOperationNotAvailable);
    m_undo->enableUndo(false);
    EXPECT_EQ(v, 1);
    EXPECT_EQ(m_undo->undoStack().count, 1);
}

TEST(TavoUndoControllerReplay, ANonDocumentControllerTogglesItsBufferBackAndForth)
{
    PvDbTestHostScope scope;
    // No command is opened here: the record goes straight into the command buffer, and
    // undoDatabase() and redoDatabase() replay that buffer as a whole.
    TavoUndoController undo(nullptr, nullptr);
    int v = 1;
    ASSERT_EQ(undo.recordCommonStruct(&v, sizeof v, false), Tavo::eOk);
    v = 2;

    // The buffer holds the old 1. Each replay writes the stored value and stores the one it
    // replaced, so v runs 2, 1, 2, 1.
    EXPECT_EQ(undo.undoDatabase(), Tavo::eOk);
    EXPECT_EQ(v, 1);
    EXPECT_EQ(undo.redoDatabase(), Tavo::eOk);
    EXPECT_EQ(v, 2);
    EXPECT_EQ(undo.undoDatabase(), Tavo::eOk);
    EXPECT_EQ(v, 1) << "the third call leaves it undone";
    EXPECT_FALSE(undo.isRollingBack());
    EXPECT_EQ(undo.currentBuffer(), &undo.commandBuffer());

    TavoUndoController empty(nullptr, nullptr);
    EXPECT_EQ(empty.undoDatabase(), Tavo::eOk);
}

TEST_F(TavoUndoControllerReplayTest, ADocumentControllerHasNoBufferOnlyUndo)
{
    EXPECT_EQ(m_undo->undoDatabase(), Tavo::eNotApplicable);
    EXPECT_EQ(m_undo->redoDatabase(), Tavo::eNotApplicable);
}

/// The block references (INSERT, and the tables drawn as one) of every block of db that is a
/// layout's space, with their handles.
std::vector<std::pair<KtDbObjectId, std::wstring>> layoutInserts(KtDbDatabase &db, bool erased)
{
    std::vector<std::pair<KtDbObjectId, std::wstring>> found;
    KtDbBlockTable *table = nullptr;
    // A block table that cannot be opened gives an empty list, the same as a drawing without
    // inserts, so a caller should first check a list that must not be empty.
    if (db.getBlockTable(table, KtDb::kForRead) != Tavo::eOk)
        return found;
    KtDbBlockTableIterator *blocks = nullptr;
    (void)table->newIterator(blocks);
    for (; blocks && !blocks->done(); blocks->step()) {
        KtDbBlockTableRecord *block = nullptr;
        if (blocks->getRecord(block, KtDb::kForRead) != Tavo::eOk)
            continue;
        // Inserts inside ordinary block definitions are left out, as only blocks with a layout are
        // searched.
        if (block->isLayout()) {
            KtDbBlockTableRecordIterator *it = nullptr;
            (void)block->newIterator(it, true, !erased);
            // Erased entities are skipped unless they are wanted. When they are, the iterator
            // delivers live ones as well, and the isErased() test below sorts those out.
            for (; it && !it->done(); it->step(true, !erased)) {
                KtDbEntity *entity = nullptr;
                if (it->getEntity(entity, KtDb::kForRead, erased) != Tavo::eOk)
                    continue;
                if (KtDbBlockReference::cast(entity) && entity->isErased() == erased) {
                    wchar_t handle[20] = {};
                    entity->objectId().handle().getIntoAsciiBuffer(handle);
                    found.emplace_back(entity->objectId(), handle);
                }
                (void)entity->close();
            }
            delete it;
        }
        (void)block->close();
    }
    delete blocks;
    (void)table->close();
    return found;
}

TEST_F(TavoUndoControllerReplayTest, ErasedInsertsOfARealDrawingComeBackAndAreSavedBack)
{
    const std::string path = pvCorpusPath("dwg/libredwg/test__test-data__example_2000.dwg");
    if (!std::ifstream(path).good())
        GTEST_SKIP() << "corpus drawing missing";
    PvUnixFileFactory::initialize();
    auto db = std::make_unique<KtDbDatabase>(false, true);
    ASSERT_EQ(db->readDwgFile(pvUtf8ToWide(path.c_str()).c_str()), Tavo::eOk);
    ASSERT_EQ(db->closeInput(true), Tavo::eOk);
    m_scope.host.setWorkingDatabase(db.get());
    m_doc->SetDatabase(db.get());
    // The files of this controller are the real private scratch files.
    auto undo = std::make_unique<TavoUndoController>(m_doc->document(), db.get());
    // Building the controller with the database makes it the database's controller; without that
    // the erase() calls below would not be recorded in it.
    ASSERT_EQ(db->undoController(), undo.get());

    const auto inserts = layoutInserts(*db, false);
    // Ten INSERT and the table.
    ASSERT_EQ(inserts.size(), 11u);
    // All eleven erasures belong to one command, so a single undo(1) brings every one of them
    // back.
    ASSERT_EQ(undo->beginCommand(L"ERASE", L"Erase", false, 3), Tavo::eOk);
    for (const auto &insert : inserts) {
        KtDbEntity *entity = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(insert.first, entity, KtDb::kForWrite), Tavo::eOk);
        EXPECT_EQ(entity->erase(), Tavo::eOk);
        (void)entity->close();
    }
    ASSERT_EQ(undo->endCommand(false), Tavo::eOk);
    ASSERT_NE(undo->undoFile(), nullptr);
    EXPECT_TRUE(layoutInserts(*db, false).empty());
    EXPECT_EQ(layoutInserts(*db, true), inserts);

    ASSERT_EQ(undo->undo(1, false), Tavo::eOk);
    EXPECT_EQ(layoutInserts(*db, false), inserts) << "back, with their handles";
    ASSERT_EQ(undo->redo(1, false), Tavo::eOk);
    EXPECT_TRUE(layoutInserts(*db, false).empty());
    ASSERT_EQ(undo->undo(1, false), Tavo::eOk);
    EXPECT_EQ(layoutInserts(*db, false), inserts);

    const PvTempDir temp;
    ASSERT_TRUE(temp.isValid());
    const std::wstring saved = pvUtf8ToWide((temp.path() + "/undone.dwg").c_str());
    ASSERT_EQ(db->saveAs(saved.c_str(), false, KtDb::kDwgAC1015), Tavo::eOk);
    KtDbDatabase reopened(false, true);
    m_scope.host.setWorkingDatabase(&reopened);
    ASSERT_EQ(reopened.readDwgFile(saved.c_str()), Tavo::eOk);
    // Only the count is compared here, since object ids belong to the database they were taken
    // from.
    EXPECT_EQ(layoutInserts(reopened, false).size(), 11u);
    m_scope.host.setWorkingDatabase(nullptr);
    // The controller goes before the database it records for, and the document, which outlives db,
    // must not keep a pointer to it.
    undo.reset();
    m_doc->SetDatabase(nullptr);
}

} // namespace
