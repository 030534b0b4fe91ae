/*
 * Checks how the undo controller records: which commands become records, how they are grouped,
 * marked, counted and dropped, and what its helpers answer in different control modes. The fixture
 * borrows the controller of a test document. Its command() shows the usual order: beginCommand
 * opens a record, a recorder writes into the command buffer, and the outermost endCommand moves
 * the buffer to the undo file and the record to the stack. The tests of write errors and file
 * names use a controller without a document instead. The graphics class counts what the controller
 * asks of the view.
 */
#include "TavoUndoController.h"

#include "KtDbDatabase.h"
#include "PvCrtShims.h"
#include "PvPrivateScratchFile.h"
#include "PvTestActiveDocument.h"
#include "PvTestDocShell.h"
#include "PvTestUndoSnapshots.h"
#include "TavoDocData.h"
#include "TavoDwgUndoFiler.h"
#include "TavoGraphics.h"
#include "TavoSnapshotManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "IPvFile.h"
#include "IPvFileFactory.h"

namespace {

constexpr unsigned int kCmd = TavoUndo::kUndoCmdStandard;
// The flags decide what becomes of a record, not the command name: the same name X is treated as a
// REDO or an UNDO below, depending on which of these is passed. With 0x103 a record may join a run
// of zoom and pan.
constexpr unsigned int kUndoCmd = 0x10043;
constexpr unsigned int kRedoCmd = 0x10083;
constexpr unsigned int kPan = 0x103;

/// Graphics that count what the controller asks of them and hand out snapshot ids in order.
class PvRecordingGraphics : public TavoGraphics
{
public:
    bool snapshot() override
    {
        ++snapshots;
        return true;
    }

    // Returns the id and then moves on, so the first one given out is 7 and the next 8.
    int commitSnapshot() override { return nextId++; }

    Tavo::ErrorStatus rollbackView(TavoDwgUndoFiler *filer) override
    {
        // A call without a filer is not counted, so viewRecords tells how often a view record
        // really reached the graphics.
        viewRecords += filer ? 1 : 0;
        return Tavo::eOk;
    }

    void invalidate(int level, bool allViewports, bool regenerate) override
    {
        invalidations.push_back({level, allViewports, regenerate});
    }

    // Filled by position in invalidate, so the order of the fields must follow its parameters.
    struct Invalidation
    {
        int level;
        bool allViewports;
        bool regenerate;
    };

    int snapshots = 0;
    int nextId = 7;
    int viewRecords = 0;
    std::vector<Invalidation> invalidations;
};

/// An undo file on the memory of the test whose writes stop after a number of bytes, as on a
/// full disk.
class PvShortWriteFile : public IPvFile
{
public:
    explicit PvShortWriteFile(std::uint32_t room) : m_room(room) {}

    std::int64_t tell() override { return m_position; }

    // Moves only for origin 0 with direction 1 and a distance from 0 to the file's size. Anything
    // else leaves the position alone, and the caller sees that from the returned value.
    std::int64_t seek(std::int64_t distance, int direction, int origin) override
    {
        if (origin == 0 && direction == 1 && distance >= 0
            && distance <= static_cast<std::int64_t>(bytes.size()))
            m_position = distance;
        return m_position;
    }

    bool isEOF() override { return m_position >= static_cast<std::int64_t>(bytes.size()); }

    void rewind() override { m_position = 0; }

    std::int64_t size() override { return static_cast<std::int64_t>(bytes.size()); }

    void *id() override { return nullptr; }

    bool flush() override { return true; }

    bool isOpened() override { return true; }

    void close(bool) override {}

    const wchar_t *fileName() const override { return L"short"; }

    const wchar_t *fullName() const override { return L"short"; }

    void setFullName(const wchar_t *) override {}

    bool isDirty() override { return false; }

    std::uint32_t fileIdentifier() override { return 0; }

    int status() override { return 0; }

    void setEOF(bool) override {}

    void deleteFile() override {}

    std::uint32_t write(const void *data, std::uint32_t count) override
    {
        // With room for 3, a write of 4 bytes stores 3, uses up the room and returns 0. The
        // position has still moved by 3, so the writer has to seek back itself before it writes
        // the next record.
        const std::uint32_t taken = count < m_room ? count : m_room;
        m_room -= taken;
        const auto *from = static_cast<const unsigned char *>(data);
        for (std::uint32_t i = 0; i < taken; ++i) {
            // seek() refuses to go past the end and an append moves the end along with the
            // position, so the position is never beyond the end and push_back lands exactly there.
            // Bytes before the end are overwritten.
            if (m_position < static_cast<std::int64_t>(bytes.size()))
                bytes[static_cast<std::size_t>(m_position)] = from[i];
            else
                bytes.push_back(from[i]);
            ++m_position;
        }
        // Like fwrite's caller: all or nothing is reported.
        return taken == count ? count : 0;
    }

    // Delivers nothing, so this file serves tests of recording only; an undo could not read its
    // record back.
    std::uint32_t read(void *, std::uint32_t) override { return 0; }

    int create(int, std::uint32_t, std::uint32_t) override { return 0; }

    int parseFileName() override { return 0; }

    // Replaces what is left instead of adding to it, so a full file can take bytes again.
    void setRoom(std::uint32_t room) { m_room = room; }

    std::vector<unsigned char> bytes;

private:
    std::uint32_t m_room;
    std::int64_t m_position = 0;
};

/// A controller whose undo file is handed in, so that its writes can fail.
class PvFileUndoController : public TavoUndoController
{
public:
    // The controller deletes the file with itself, so it must come from new, and a test may use
    // its own pointer only while the controller lives.
    PvFileUndoController(KtDbDatabase *db, IPvFile *undoFile) : TavoUndoController(nullptr, db)
    {
        m_pUndoFile = undoFile;
    }
};

class TavoUndoControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PvUnixFileFactory::initialize();
        doc = shell.addDocument();
        doc->view->graphics = &graphics;
        doc->SetDatabase(&db);
        // Owned by the document; the fixture only borrows it, and it is gone after TearDown().
        undo = doc->document()->undoController();
        ASSERT_NE(undo, nullptr);
    }

    // db is declared after shell and so would be destroyed before it. Clearing the documents by
    // hand turns that order around.
    void TearDown() override
    {
        // The document and its controller go before the database.
        shell.docTemplate.docs.clear();
    }

    /// One closed command that records a structure of its own.
    void command(const wchar_t *name, unsigned int flags = kCmd)
    {
        ASSERT_EQ(undo->beginCommand(name, name, false, flags), Tavo::eOk);
        // state keeps its value in these tests, so replaying the record has no visible effect;
        // they look at the records, not at the int.
        ASSERT_EQ(undo->recordCommonStruct(&state, sizeof state, false), Tavo::eOk);
        ASSERT_EQ(undo->endCommand(false), Tavo::eOk);
    }

    static std::vector<std::wstring> childNames(const TavoUndo::Command *container)
    {
        std::vector<std::wstring> names;
        // Walks the children in recording order. A null name becomes an empty string, since
        // std::wstring cannot be built from a null pointer.
        for (const TavoUndo::Command *child = container->firstChild; child; child = child->next)
            names.push_back(child->globalName ? child->globalName : L"");
        return names;
    }

    PvTestAppShell shell;
    KtDbDatabase db{false, false};
    PvRecordingGraphics graphics;
    PvTestDwgDoc *doc = nullptr;
    TavoUndoController *undo = nullptr;
    int state = 1;
};

} // namespace

TEST_F(TavoUndoControllerTest, ControlBitsStartAt21AndFollowTheControlMode)
{
    // 21 is 16 + 4 + 1. Allowing one command only adds 2 and gives 23, switching undo off takes
    // the 1 and gives 20; the 16 goes when zoom and pan are no longer combined.
    EXPECT_EQ(undo->undoControlBits(), 21);
    EXPECT_FALSE(undo->isNonDocumenController());
    EXPECT_EQ(db.undoController(), undo) << "the database records into the document's controller";

    command(L"LINE");
    undo->subSetUndoControl(TavoUndo::kControlOne);
    EXPECT_EQ(undo->undoControlBits(), 23);
    EXPECT_TRUE(undo->undoStack().empty()) << "changing to one command clears the stacks";
    // One command only: each new record replaces the last and starts the file over.
    command(L"LINE");
    command(L"CIRCLE");
    ASSERT_EQ(undo->undoStack().count, 1);
    EXPECT_STREQ(undo->undoStack().top->globalName, L"CIRCLE");
    EXPECT_EQ(undo->undoStack().top->fileOffset, 0);

    undo->subSetUndoControl(TavoUndo::kControlNone);
    EXPECT_EQ(undo->undoControlBits(), 20);
    EXPECT_FALSE(undo->isUndoEnabled());
    EXPECT_EQ(undo->commandBuffer().capacity(), 0);
    EXPECT_EQ(undo->commandBuffer().status(), Tavo::eNotInitializedYet);
    // beginCommand reports success even with undo off, so the status does not tell whether a
    // record was opened; the depth does.
    EXPECT_EQ(undo->beginCommand(L"LINE", L"LINE", false, kCmd), Tavo::eOk);
    EXPECT_EQ(undo->nestingDepth(), 0) << "no record while undo is off";
    undo->subSetUndoControl(TavoUndo::kControlAll);
    EXPECT_EQ(undo->undoControlBits(), 21);
    undo->subSetUndoControl(static_cast<TavoUndo::eControl>(7));
    EXPECT_EQ(undo->undoControlBits(), 21);
}

TEST_F(TavoUndoControllerTest, CommandsBecomeRecordsBackToBackInThePrivateUndoFile)
{
    // An unnamed command is a command group.
    ASSERT_EQ(undo->beginCommand(nullptr, L"", false, kCmd), Tavo::eOk);
    // A null global name and an empty local name both count as missing and get the default names.
    ASSERT_NE(undo->currentRecord(), nullptr);
    EXPECT_STREQ(undo->currentRecord()->globalName, L"command group");
    EXPECT_STREQ(undo->currentRecord()->localName, L"Command Group");
    ASSERT_NE(undo->undoFile(), nullptr);
    // The file has no name anybody could open.
    EXPECT_NE(::access(pvWideToUtf8(undo->undoFile()->fullName()).c_str(), F_OK), 0);

    // Nested begins only count: one record, closed at the outermost end.
    ASSERT_EQ(undo->beginCommand(L"INNER", L"INNER", false, kCmd), Tavo::eOk);
    EXPECT_EQ(undo->nestingDepth(), 2);
    ASSERT_EQ(undo->recordCommonStruct(&state, sizeof state, false), Tavo::eOk);
    // The inner end only lowers the depth from 2 to 1, so the record stays open and nothing
    // reaches the stack.
    ASSERT_EQ(undo->endCommand(false), Tavo::eOk);
    EXPECT_TRUE(undo->undoStack().empty());
    EXPECT_NE(undo->currentRecord(), nullptr);
    ASSERT_EQ(undo->endCommand(false), Tavo::eOk);
    ASSERT_EQ(undo->undoStack().count, 1);
    const TavoUndo::Command *first = undo->undoStack().top;
    EXPECT_EQ(first->fileOffset, 0);
    // A command's begin record ends at position 6 of the buffer, so a longer record has the
    // structure in it as well.
    EXPECT_GT(first->length, 6);
    EXPECT_EQ(undo->undoFile()->tell(), first->length);
    EXPECT_EQ(undo->commandBuffer().length(), 0);
    EXPECT_EQ(graphics.snapshots, 1) << "a fresh view snapshot after each record";

    // endCommand(true) closes whatever depth is open.
    ASSERT_EQ(undo->beginCommand(L"A", L"A", false, kCmd), Tavo::eOk);
    ASSERT_EQ(undo->beginCommand(L"B", L"B", false, kCmd), Tavo::eOk);
    ASSERT_EQ(undo->endCommand(true), Tavo::eOk);
    EXPECT_EQ(undo->nestingDepth(), 0);
    ASSERT_EQ(undo->undoStack().count, 2);
    // B was opened inside A and leaves no record of its own, hence two records and not three.
    EXPECT_STREQ(undo->undoStack().top->globalName, L"A");
    EXPECT_EQ(undo->undoStack().top->fileOffset, first->length);

    // A begin with endOpenFirst closes the open record first.
    ASSERT_EQ(undo->beginCommand(L"C", L"C", false, kCmd), Tavo::eOk);
    ASSERT_EQ(undo->beginCommand(L"D", L"D", true, kCmd), Tavo::eOk);
    EXPECT_STREQ(undo->undoStack().top->globalName, L"C");
    EXPECT_STREQ(undo->currentRecord()->globalName, L"D");
    EXPECT_EQ(undo->nestingDepth(), 1);
    ASSERT_EQ(undo->endCommand(false), Tavo::eOk);
    EXPECT_EQ(undo->undoStack().count, 4);
}

TEST_F(TavoUndoControllerTest, RecordsThatAreNotKeptLeaveNoTrace)
{
    command(L"LINE");
    const std::int64_t end = undo->undoFile()->tell();

    struct Case
    {
        const char *what;
        unsigned int flags;

        enum { kRecords, kReplayed, kNothing } does;
    };

    const Case cases[] = {
            {"REDO", kRedoCmd, Case::kRecords},
            {"an UNDO that replayed", kUndoCmd, Case::kReplayed},
            // Only its begin record is in the buffer: nothing of its own to keep.
            {"a U with nothing to undo", kUndoCmd, Case::kNothing},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(undo->beginCommand(L"X", L"X", false, c.flags), Tavo::eOk);
        if (c.does == Case::kRecords)
            ASSERT_EQ(undo->recordCommonStruct(&state, sizeof state, false), Tavo::eOk);
        else if (c.does == Case::kReplayed)
            undo->commandBuffer().rewind(); // what a replay leaves
        // endCommand returns eOk although it drops the record. The REDO is dropped even with a
        // structure in its buffer, so its flags alone decide; the two UNDO cases are dropped
        // because nothing of their own is in the buffer.
        ASSERT_EQ(undo->endCommand(false), Tavo::eOk);
        EXPECT_EQ(undo->undoStack().count, 1);
        EXPECT_STREQ(undo->undoStack().top->globalName, L"LINE");
        EXPECT_EQ(undo->undoFile()->tell(), end);
        EXPECT_EQ(undo->commandBuffer().length(), 0);
    }

    // An UNDO that only set options survives as an ordinary group.
    ASSERT_EQ(undo->beginCommand(L"UNDO", L"UNDO", false, kUndoCmd), Tavo::eOk);
    ASSERT_EQ(undo->recordCommonStruct(&state, sizeof state, false), Tavo::eOk);
    ASSERT_EQ(undo->endCommand(false), Tavo::eOk);
    ASSERT_EQ(undo->undoStack().count, 2);
    // The structure in the buffer makes the difference: with it the record stays, but it takes the
    // name of a group and has 0x4003 in place of the UNDO flags it was begun with.
    EXPECT_STREQ(undo->undoStack().top->globalName, L"Command Group");
    EXPECT_EQ(undo->undoStack().top->flags, 0x4003);

    // A hard-disabled controller drops the open record; stopped recording opens none.
    ASSERT_EQ(undo->beginCommand(L"Y", L"Y", false, kCmd), Tavo::eOk);
    undo->disableUndo(true);
    ASSERT_EQ(undo->endCommand(false), Tavo::eOk);
    EXPECT_EQ(undo->currentRecord(), nullptr);
    undo->enableUndo(true);
    undo->stopUndoRecording();
    ASSERT_EQ(undo->beginCommand(L"Z", L"Z", false, kCmd), Tavo::eOk);
    EXPECT_EQ(undo->currentRecord(), nullptr);
    EXPECT_EQ(undo->nestingDepth(), 0);
    undo->enableUndoRecording();
    // LINE and the kept UNDO; Y and Z have left nothing.
    EXPECT_EQ(undo->undoStack().count, 2);

    // UNDO Control None inside the UNDO command: its record cannot stay open for good.
    ASSERT_EQ(undo->beginCommand(L"UNDO", L"UNDO", false, kUndoCmd), Tavo::eOk);
    undo->subSetUndoControl(TavoUndo::kControlNone);
    ASSERT_EQ(undo->endCommand(false), Tavo::eOk);
    EXPECT_EQ(undo->currentRecord(), nullptr);
    EXPECT_EQ(undo->nestingDepth(), 0);
    undo->subSetUndoControl(TavoUndo::kControlAll);
    command(L"LINE");
    // Switching to none has cleared the two older records, so the new LINE is alone.
    EXPECT_EQ(undo->undoStack().count, 1);
}

TEST_F(TavoUndoControllerTest, OnlyOrdinaryCommandsClearTheRedoStack)
{
    command(L"LINE");
    command(L"ARC");
    // U replays: its own record goes, the undone one waits on the redo stack.
    ASSERT_EQ(undo->beginCommand(L"U", L"U", false, kUndoCmd), Tavo::eOk);
    // Undoes ARC from inside the U command. The replay leaves U's own buffer empty, so the end
    // below drops its record and only LINE is left on the undo stack.
    ASSERT_EQ(undo->undo(1, false), Tavo::eOk);
    ASSERT_EQ(undo->endCommand(false), Tavo::eOk);
    ASSERT_EQ(undo->undoStack().count, 1);
    ASSERT_EQ(undo->redoStack().count, 1);
    EXPECT_STREQ(undo->redoStack().top->globalName, L"ARC");

    // A REDO command's own record reaches neither stack, and leaves the redo stack be.
    ASSERT_EQ(undo->beginCommand(L"REDO", L"REDO", false, kRedoCmd), Tavo::eOk);
    ASSERT_EQ(undo->recordCommonStruct(&state, sizeof state, false), Tavo::eOk);
    ASSERT_EQ(undo->endCommand(false), Tavo::eOk);
    EXPECT_EQ(undo->undoStack().count, 1);
    EXPECT_EQ(undo->redoStack().count, 1);

    // An ordinary command makes what was undone unreachable, and the snapshot store goes back
    // to the view of the newest record left.
    TavoSnapshotManager *snapshots = doc->document()->getDocContext()->snapshotManager();
    // Plants an id that the next ordinary command has to replace. LINE was recorded without a
    // snapshot, so the newest record left gives -1, seen below as an unsigned number.
    snapshots->setMostResentId(3);
    ASSERT_EQ(undo->beginCommand(L"MOVE", L"MOVE", false, kCmd), Tavo::eOk);
    // Checked before endCommand, because the begin alone already drops what was undone.
    EXPECT_TRUE(undo->redoStack().empty());
    EXPECT_EQ(snapshots->mostResentId(), static_cast<std::uint32_t>(-1));
    ASSERT_EQ(undo->endCommand(false), Tavo::eOk);
    EXPECT_EQ(undo->undoStack().count, 2);
    EXPECT_TRUE(ktedIsUndoAvailable());
    EXPECT_FALSE(ktedIsMultiRedoAvailable());
}

TEST_F(TavoUndoControllerTest, AnUndoGroupBecomesOneCommandGroupContainer)
{
    // Groups belong to the UNDO command's own record.
    ASSERT_EQ(undo->beginCommand(L"LINE", L"LINE", false, kCmd), Tavo::eOk);
    // Two refusals have to be told apart: outside an UNDO command a group call does not apply at
    // all, while an end inside UNDO without a begun group is answered with eUndoNoGroupBegin.
    EXPECT_EQ(undo->beginUndoGroup(), Tavo::eNotApplicable);
    EXPECT_EQ(undo->endUndoGroup(), Tavo::eNotApplicable);
    ASSERT_EQ(undo->endCommand(false), Tavo::eOk);

    ASSERT_EQ(undo->beginCommand(L"UNDO", L"UNDO", false, kUndoCmd), Tavo::eOk);
    EXPECT_EQ(undo->endUndoGroup(), Tavo::eUndoNoGroupBegin) << "End without a group";
    ASSERT_EQ(undo->beginUndoGroup(), Tavo::eOk);
    EXPECT_TRUE(undo->isInCommandGroup());
    EXPECT_EQ(undo->undoControlBits() & TavoUndoController::kUndoGroupActive, 8);
    // Begin and end of the group are given in two separate UNDO commands, and the group stays open
    // across the commands in between.
    ASSERT_EQ(undo->endCommand(false), Tavo::eOk);
    command(L"MOVE");
    command(L"COPY");
    ASSERT_EQ(undo->beginCommand(L"UNDO", L"UNDO", false, kUndoCmd), Tavo::eOk);
    ASSERT_EQ(undo->endUndoGroup(), Tavo::eOk);
    ASSERT_EQ(undo->endCommand(false), Tavo::eOk);

    EXPECT_FALSE(undo->isInCommandGroup());
    EXPECT_EQ(undo->undoControlBits() & TavoUndoController::kUndoGroupActive, 0);
    ASSERT_EQ(undo->undoStack().count, 2);
    const TavoUndo::Command *group = undo->undoStack().top;
    EXPECT_STREQ(group->globalName, L"Command Group");
    // Unlike a zoom and pan run, this container has no local name, so code that shows names must
    // allow for null.
    EXPECT_EQ(group->localName, nullptr);
    EXPECT_EQ(group->flags & 0x3000, 0x3000);
    EXPECT_EQ(childNames(group),
              (std::vector<std::wstring>{L"Group Begin", L"MOVE", L"COPY", L"Group End"}));
    EXPECT_STREQ(group->firstChild->localName, L"Group Begin");
    int length = 0;
    for (const TavoUndo::Command *child = group->firstChild; child; child = child->next)
        length += child->length;
    // The children lie back to back in the file, so the container covers one unbroken range: it
    // starts with its first child and is as long as all of them together.
    EXPECT_EQ(group->length, length);
    EXPECT_EQ(group->fileOffset, group->firstChild->fileOffset);
    EXPECT_STREQ(undo->undoStack().bottom->globalName, L"LINE");
    EXPECT_EQ(group->previous, undo->undoStack().bottom);
}

TEST_F(TavoUndoControllerTest, RunsOfZoomAndPanAreCombinedUnlessSwitchedOff)
{
    command(L"LINE");
    command(L"PAN", kPan);
    command(L"ZOOM", kPan);
    ASSERT_EQ(undo->undoStack().count, 2);
    // Stays valid when the next PAN is added below, because that PAN joins this container instead
    // of making a new one.
    const TavoUndo::Command *run = undo->undoStack().top;
    EXPECT_STREQ(run->globalName, L"Zoom and Pan");
    EXPECT_STREQ(run->localName, L"Zoom and Pan");
    EXPECT_EQ(childNames(run), (std::vector<std::wstring>{L"PAN", L"ZOOM"}));
    command(L"PAN", kPan);
    ASSERT_EQ(undo->undoStack().count, 2);
    EXPECT_EQ(childNames(run), (std::vector<std::wstring>{L"PAN", L"ZOOM", L"PAN"}));
    // The three records are equally long although the names PAN and ZOOM are not, so the name
    // takes no part in the size.
    EXPECT_EQ(run->length, 3 * run->firstChild->length);

    // Combining is an option of the UNDO command.
    undo->uncombineZoomAndPan();
    EXPECT_TRUE(undo->isCombineZoomAndPan()) << "outside UNDO nothing changes";
    ASSERT_EQ(undo->beginCommand(L"UNDO", L"UNDO", false, kUndoCmd), Tavo::eOk);
    undo->uncombineZoomAndPan();
    EXPECT_FALSE(undo->isCombineZoomAndPan());
    EXPECT_EQ(undo->undoControlBits(), 5);
    // LINE and the three records that were in the run: switching the option splits what is on the
    // stack at once, and combining puts the run together again.
    ASSERT_EQ(undo->undoStack().count, 4);
    EXPECT_STREQ(undo->undoStack().top->globalName, L"PAN");
    EXPECT_EQ(undo->undoStack().top->previous->previous->previous, undo->undoStack().bottom);
    undo->combineZoomAndPan();
    EXPECT_EQ(undo->undoStack().count, 2);
    EXPECT_EQ(undo->undoControlBits(), 21);
    undo->uncombineZoomAndPan();
    // An empty buffer makes endCommand drop UNDO's own record, so that the count of 4 below is
    // LINE and the three split records.
    undo->commandBuffer().rewind();
    ASSERT_EQ(undo->endCommand(false), Tavo::eOk);

    // Split, consecutive pans stay apart.
    ASSERT_EQ(undo->undoStack().count, 4);
    command(L"PAN", kPan);
    EXPECT_EQ(undo->undoStack().count, 5);
}

TEST_F(TavoUndoControllerTest, MarksAndKnotsGoToTheOpenRecord)
{
    EXPECT_EQ(undo->putUndoMark(), Tavo::eNotApplicable);
    EXPECT_EQ(undo->putSubCommandKnote(), Tavo::eNotApplicable);
    ASSERT_EQ(undo->beginCommand(L"UNDO", L"UNDO", false, kUndoCmd), Tavo::eOk);
    ASSERT_EQ(undo->putUndoMark(), Tavo::eOk);
    EXPECT_EQ(undo->undoMarkCount(), 1);
    ASSERT_EQ(undo->endCommand(false), Tavo::eOk);
    ASSERT_EQ(undo->undoStack().count, 1);
    // In the UNDO command a mark turns the whole record into one named -Mark-, which stays on the
    // stack and can be recognised by its flag.
    EXPECT_STREQ(undo->undoStack().top->globalName, L"-Mark-");
    EXPECT_NE(undo->undoStack().top->flags & TavoUndo::kUndoCmdMark, 0);

    // In an ordinary command a mark is a buffer position, like a knot.
    ASSERT_EQ(undo->beginCommand(L"PLINE", L"PLINE", false, kCmd), Tavo::eOk);
    ASSERT_EQ(undo->putUndoMark(), Tavo::eOk);
    ASSERT_EQ(undo->recordCommonStruct(&state, sizeof state, false), Tavo::eOk);
    ASSERT_EQ(undo->putSubCommandKnote(), Tavo::eOk);
    // The first mark was put right behind the begin record, at 6, and the second one behind the
    // structure, at the present end of the buffer.
    EXPECT_EQ(undo->currentRecord()->marks, (std::vector<std::int32_t>{6, undo->getCurOffset()}));
    // Both positions count as knots, but only the one from putUndoMark() counts as a mark: with
    // the -Mark- record that makes 2.
    EXPECT_EQ(undo->subCommandKnoteCount(), 2);
    EXPECT_EQ(undo->undoMarkCount(), 2);
    ASSERT_EQ(undo->endCommand(false), Tavo::eOk);
    // The positions point into the buffer of the open command and end with it; the -Mark- record
    // is the one left.
    EXPECT_EQ(undo->undoMarkCount(), 1);
    EXPECT_EQ(undo->subCommandKnoteCount(), 0);
}

TEST_F(TavoUndoControllerTest, ModifiedBitsShareTheLowByteOfDbmod)
{
    TavoDocData *data = ktedDocDataByDocContext(doc->document()->getDocContext());
    ASSERT_NE(data, nullptr);
    data->_dbmod = 0;
    undo->setDocModifiedTypeBit(1);
    // Each bit is set twice, in the low byte and in the byte above it: 1 gives 1 + 256 = 257.
    // Adding 8 makes 9, and 9 * 257 = 2313.
    EXPECT_EQ(data->_dbmod, 257);
    undo->setDocModifiedTypeBit(8);
    EXPECT_EQ(data->_dbmod, 2313);
    undo->setDocModifiedTypeBit(0);
    EXPECT_EQ(data->_dbmod, 0);

    // A system-variable record marks bit 8, a structure with markModified bit 64.
    TavoDwgUndoFiler *filer = undo->createTavoUndoFiler(TavoUndo::kSysvarNotSavedRecord);
    ASSERT_NE(filer, nullptr);
    ASSERT_EQ(filer->writeInt16(1), Tavo::eOk);
    ASSERT_EQ(undo->commitAndReleaseTavoUndoFiler(filer), Tavo::eOk);
    EXPECT_EQ(data->_dbmod, 8 * 257);
    ASSERT_EQ(undo->recordCommonStruct(&state, sizeof state, true), Tavo::eOk);
    // 8 from the record before and 64 from this one make 72, again in both bytes.
    EXPECT_EQ(data->_dbmod, 72 * 257);
}

TEST_F(TavoUndoControllerTest, RecordersAnswerByState)
{
    EXPECT_EQ(undo->commitAndReleaseTavoUndoFiler(nullptr), Tavo::eNullPtr);
    EXPECT_EQ(undo->recordCommonStruct(nullptr, 4, false), Tavo::eInvalidInput);
    EXPECT_EQ(undo->recordCommonStruct(&state, 0, false), Tavo::eInvalidInput);
    // The argument is the address of a string pointer, and that address must not be null; a string
    // that is itself null can be recorded, as the call with &text below shows.
    EXPECT_EQ(undo->recordString(nullptr), Tavo::eInvalidInput);
    EXPECT_EQ(undo->setNeedRegenAllMark(), Tavo::eNotApplicable) << "no open record";

    // Created while recording is on and committed while it is off, so the state at the commit
    // decides.
    TavoDwgUndoFiler *late = undo->createTavoUndoFiler(TavoUndo::kSysvarNotSavedRecord);
    ASSERT_NE(late, nullptr);
    ASSERT_EQ(late->writeInt16(1), Tavo::eOk);
    // Stopped recording counts as undo off: the filer goes without a record.
    undo->stopUndoRecording();
    EXPECT_EQ(undo->commitAndReleaseTavoUndoFiler(late), Tavo::eNotApplicable);
    EXPECT_EQ(undo->commandBuffer().length(), 0);
    undo->enableUndoRecording();

    ASSERT_EQ(undo->beginCommand(L"REGEN", L"REGEN", false, kCmd), Tavo::eOk);
    EXPECT_EQ(undo->setNeedRegenCurrentMark(), Tavo::eOk);
    EXPECT_EQ(undo->setNeedRegenAllMark(), Tavo::eOk);
    wchar_t *text = nullptr;
    EXPECT_EQ(undo->recordString(&text), Tavo::eOk);
    EXPECT_EQ(pvTestUndoRecordTypes(*undo),
              (std::vector<unsigned short>{TavoUndo::kCommandBegin, TavoUndo::kRegenCurrentMark,
                                           TavoUndo::kRegenAllMark, TavoUndo::kStringRecord}));
    ASSERT_EQ(undo->endCommand(false), Tavo::eOk);

    undo->subSetUndoControl(TavoUndo::kControlNone);
    // A caller has to check for null here: with undo off there is no filer to write into.
    EXPECT_EQ(undo->createTavoUndoFiler(TavoUndo::kSysvarNotSavedRecord), nullptr);
    EXPECT_EQ(undo->recordCommonStruct(&state, sizeof state, false), Tavo::eNotApplicable);
    EXPECT_EQ(undo->recordString(&text), Tavo::eNotApplicable);
}

// A full disk must not leave the record open: every later command would nest into it and
// nothing would be recorded again.
TEST(TavoUndoControllerFile, AShortWriteDropsTheRecordAndTheNextCommandStartsAfresh)
{
    // Three bytes are too few for the record, whose begin alone takes 6 in the buffer, so writing
    // it must fail.
    auto *file = new PvShortWriteFile(3);
    PvFileUndoController undo(nullptr, file);
    int value = 5;
    ASSERT_EQ(undo.beginCommand(L"ERASE", L"ERASE", false, kCmd), Tavo::eOk);
    ASSERT_EQ(undo.recordCommonStruct(&value, sizeof value, false), Tavo::eOk);
    EXPECT_EQ(undo.endCommand(false), Tavo::eSecErrorWritingFile);
    EXPECT_EQ(undo.currentRecord(), nullptr);
    EXPECT_EQ(undo.nestingDepth(), 0);
    EXPECT_TRUE(undo.undoStack().empty());
    EXPECT_EQ(undo.commandBuffer().length(), 0);
    EXPECT_EQ(file->tell(), 0) << "the next record overwrites the torn bytes";

    file->setRoom(1 << 20);
    ASSERT_EQ(undo.beginCommand(L"MOVE", L"MOVE", false, kCmd), Tavo::eOk);
    EXPECT_EQ(undo.nestingDepth(), 1);
    ASSERT_EQ(undo.recordCommonStruct(&value, sizeof value, false), Tavo::eOk);
    ASSERT_EQ(undo.endCommand(false), Tavo::eOk);
    ASSERT_EQ(undo.undoStack().count, 1);
    EXPECT_STREQ(undo.undoStack().top->globalName, L"MOVE");
    EXPECT_EQ(undo.undoStack().top->fileOffset, 0);
    // The 3 torn bytes have been overwritten; had the record been put behind them, the file would
    // be 3 bytes longer than the record.
    EXPECT_EQ(static_cast<int>(file->bytes.size()), undo.undoStack().top->length);
}

TEST(TavoUndoControllerFile, FileNamesArePrivateAndChecked)
{
    TavoUndoController undo(nullptr, nullptr);
    EXPECT_TRUE(undo.isNonDocumenController());
    wchar_t name[260];
    // A call that works returns 0. The unlink afterwards takes away a file that may have been made
    // under the name.
    ASSERT_EQ(undo.getUndoFileName(name, 260), 0);
    const std::string path = pvWideToUtf8(name);
    const std::string folder = pvPrivateScratchFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(path.compare(0, folder.size(), folder), 0) << path;
    EXPECT_NE(path.find("/PU"), std::string::npos) << path;
    (void)::unlink(path.c_str());
    ASSERT_EQ(undo.getRedoFileName(name, 260), 0);
    EXPECT_NE(pvWideToUtf8(name).find("/KR"), std::string::npos);
    (void)::unlink(pvWideToUtf8(name).c_str());
    EXPECT_EQ(undo.getUndoFileName(name, 4), -1) << "too long for the buffer";
    EXPECT_EQ(undo.getUndoFileName(nullptr, 260), -1);
}

TEST_F(TavoUndoControllerTest, RecentCommandListsAndAvailability)
{
    EXPECT_EQ(curDocUndoController(), undo);
    EXPECT_FALSE(ktedIsUndoAvailable());
    command(L"LINE");
    command(L"ARC");
    EXPECT_TRUE(ktedIsUndoAvailable());
    EXPECT_FALSE(ktedIsMultiRedoAvailable());

    struct Case
    {
        int n;
        std::vector<std::wstring> names;
    };

    // The lists are newest first. Asking for 5 with two records gives the two, and 0 or a negative
    // number gives an empty list, which is still a success.
    const Case cases[] = {{1, {L"ARC"}}, {5, {L"ARC", L"LINE"}}, {0, {}}, {-2, {}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.n);
        std::vector<UndoCommandInfo> list;
        ASSERT_TRUE(ktedGetUndoRecentCmds(list, c.n));
        std::vector<std::wstring> names;
        for (const UndoCommandInfo &info : list) {
            names.push_back(info.globalName);
            EXPECT_NE(info.localName, nullptr);
        }
        EXPECT_EQ(names, c.names);
    }
    std::vector<UndoCommandInfo> redo;
    EXPECT_TRUE(ktedGetRedoRecentCmds(redo, 3));
    EXPECT_TRUE(redo.empty());

    undo->subSetUndoControl(TavoUndo::kControlNone);
    // False is about undo being off, not about an empty list: before the switch the empty redo
    // list came back with true.
    EXPECT_FALSE(ktedGetUndoRecentCmds(redo, 3));
    EXPECT_FALSE(ktedIsUndoAvailable());
}

TEST_F(TavoUndoControllerTest, ViewSnapshotsAreTakenWhenUndoSnapshotAsks)
{
    PvTestUndoSnapshots snapshots;
    if (!snapshots.on())
        GTEST_SKIP() << "UNDOSNAPSHOT cannot be set here";
    command(L"LINE");
    command(L"PAN", kPan | TavoUndo::kUndoCmdNoSnapshot);
    // The ids are already stored in the records, so the setting can go back before they are
    // checked.
    snapshots.restore();
    ASSERT_EQ(undo->undoStack().count, 2);
    EXPECT_EQ(undo->undoStack().bottom->snapshotId, 7);
    EXPECT_EQ(undo->undoStack().top->snapshotId, -1) << "the flag asks for none";
    std::vector<UndoCommandInfo> list;
    ASSERT_TRUE(ktedGetUndoRecentCmds(list, 2));
    EXPECT_EQ(list[1].snapshotId, 7);
}

TEST_F(TavoUndoControllerTest, TheRecordsReplayThroughTheirOwners)
{
    struct Case
    {
        unsigned short type;
        Tavo::ErrorStatus status;
    };

    const Case cases[] = {
            {TavoUndo::kViewRecord, Tavo::eOk},
            {TavoUndo::kSaveViewParamRecord, Tavo::eEndOfFile},
            {TavoUndo::kZoomPreviousRecord, Tavo::eEndOfFile},
            {TavoUndo::kVpMaximizerRecord, Tavo::eEndOfFile},
            {TavoUndo::kViewportSwitchRecord, Tavo::eNullPtr},
            {TavoUndo::kSaveUcsParamRecord, Tavo::eEndOfFile},
            {TavoUndo::kRemoveUcsParamRecord, Tavo::eEndOfFile},
            {TavoUndo::kSysvarDrawingRecord, Tavo::eEndOfFile},
            {0x8020, Tavo::eFilerError},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        // Made by hand with a type and no content. Owners that read something therefore run into
        // the end at once and answer eEndOfFile, which shows that the record reached them; 0x8020
        // belongs to no owner and gets eFilerError.
        TavoDwgUndoFiler filer(undo, c.type);
        EXPECT_EQ(undo->replayFilerRecord(filer, true), c.status);
    }
    EXPECT_EQ(graphics.viewRecords, 1);
    ASSERT_EQ(graphics.invalidations.size(), 1u);
    EXPECT_EQ(graphics.invalidations[0].level, 4);
    EXPECT_TRUE(graphics.invalidations[0].allViewports);
    EXPECT_FALSE(graphics.invalidations[0].regenerate);

    EXPECT_EQ(undo->rollbackDatabaseRecord(TavoUndo::kCommandBegin, nullptr, 0, true),
              Tavo::eFilerError);
    undo->requestRegen(2);
    EXPECT_EQ(undo->regenerationFlags(), 2);
}

TEST_F(TavoUndoControllerTest, AChangeOutsideACommandGetsARecordUnderTheDocumentLock)
{
    {
        // With a null controller the scope takes the one of the current document, opens a command
        // on it and closes it again at the end of the block.
        TavoUndoForDummyCmd scope(L"LAYOUT", L"Layout", nullptr, KtAp::kDocLockWrite);
        ASSERT_EQ(scope.status(), Tavo::eOk);
        ASSERT_NE(undo->currentRecord(), nullptr);
        EXPECT_STREQ(undo->currentRecord()->globalName, L"LAYOUT");
        EXPECT_EQ(undo->currentRecord()->flags, 3);
    }
    EXPECT_EQ(undo->currentRecord(), nullptr);
    ASSERT_EQ(undo->undoStack().count, 1);

    TavoUndoController bare(nullptr, nullptr);
    // A controller that is handed in must have a database; bare was built without one.
    TavoUndoForDummyCmd noDatabase(L"X", L"X", &bare, KtAp::kDocLockWrite);
    EXPECT_EQ(noDatabase.status(), Tavo::eNotInDatabase);
}

TEST(TavoUndoControllerScope, WithoutAControllerNothingHappens)
{
    PvTestActiveDocument active;
    // The active document has no controller, so there is none to fall back on and the scope
    // reports eInvalidInput.
    active.withController = false;
    TavoUndoForDummyCmd scope(L"X", L"X", nullptr, KtAp::kDocLockWrite);
    EXPECT_EQ(scope.status(), Tavo::eInvalidInput);
}
