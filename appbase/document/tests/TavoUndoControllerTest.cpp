#include "TavoUndoController.h"

#include "PvTestActiveDocument.h"
#include "TavoDwgUndoFiler.h"

#include <gtest/gtest.h>

namespace {

TavoDwgUndoFiler *filerWith(TavoUndoController &undo, short kind, int number)
{
    TavoDwgUndoFiler *filer = undo.createTavoUndoFiler(kind);
    if (filer)
        EXPECT_EQ(filer->writeInt32(number), Tavo::eOk);
    return filer;
}

} // namespace

TEST(TavoDwgUndoFiler, KeepsDoublesExactlyAndReadsBackInOrder)
{
    TavoDwgUndoFiler filer(TavoUndoController::kSysvarRecordProfile);
    EXPECT_EQ(filer.filerType(), KtDb::kUndoFiler);
    EXPECT_EQ(filer.kind(), TavoUndoController::kSysvarRecordProfile);
    // The memory filer rounds values this close to 0 or 1; an undo record must not.
    const double nearOne = 1.0 + 1e-12;
    const double tiny = 1e-11;
    ASSERT_EQ(filer.writeDouble(nearOne), Tavo::eOk);
    ASSERT_EQ(filer.writeDouble(tiny), Tavo::eOk);
    ASSERT_EQ(filer.writeInt16(-7), Tavo::eOk);
    filer.rewind();
    double a = 0, b = 0;
    short c = 0;
    EXPECT_EQ(filer.readDouble(&a), Tavo::eOk);
    EXPECT_EQ(filer.readDouble(&b), Tavo::eOk);
    EXPECT_EQ(filer.readInt16(&c), Tavo::eOk);
    EXPECT_EQ(a, nearOne);
    EXPECT_EQ(b, tiny);
    EXPECT_EQ(c, -7);
    EXPECT_EQ(filer.readDouble(&a), Tavo::eEndOfFile);

    EXPECT_EQ(filer.loadRecord(nullptr, 4), Tavo::eInvalidInput);
    EXPECT_EQ(filer.loadRecord(nullptr, -1), Tavo::eInvalidInput);
    const unsigned char bytes[] = {3};
    ASSERT_EQ(filer.loadRecord(bytes, 1), Tavo::eOk);
    EXPECT_EQ(filer.recordLength(), 1);
}

TEST(TavoUndoController, CommitKeepsRecordsAndRefusesByState)
{
    TavoUndoController undo;
    EXPECT_EQ(undo.commitAndReleaseTavoUndoFiler(nullptr), Tavo::eNullPtr);

    EXPECT_EQ(undo.commitAndReleaseTavoUndoFiler(filerWith(undo, 0x1234, 1)), Tavo::eOk);
    EXPECT_EQ(undo.docModifiedBits(), 0u) << "only system-variable records mark the document";
    EXPECT_EQ(undo.commitAndReleaseTavoUndoFiler(
                      filerWith(undo, TavoUndoController::kSysvarRecordDrawing, 2)),
              Tavo::eOk);
    EXPECT_EQ(undo.docModifiedBits(), std::uint64_t(1) << TavoUndoController::kSysvarModifiedBit);
    ASSERT_EQ(undo.undoRecordCount(), 2);
    EXPECT_EQ(undo.undoRecordKind(0), 0x1234);
    EXPECT_EQ(undo.undoRecordKind(1), TavoUndoController::kSysvarRecordDrawing);
    EXPECT_EQ(undo.undoRecordKind(2), 0);

    // A filer taken while undo was on and committed after it was switched off is dropped.
    TavoDwgUndoFiler *late = filerWith(undo, TavoUndoController::kSysvarRecordDrawing, 3);
    undo.setUndoControlFlags(0);
    EXPECT_EQ(undo.createTavoUndoFiler(TavoUndoController::kSysvarRecordDrawing), nullptr);
    EXPECT_EQ(undo.commitAndReleaseTavoUndoFiler(late), Tavo::eNotApplicable);
    undo.setUndoControlFlags(TavoUndoController::kUndoEnabled);

    undo.setRecording(false);
    EXPECT_EQ(undo.commitAndReleaseTavoUndoFiler(filerWith(undo, 0x1234, 4)),
              Tavo::eUndoOperationNotAvailable);
    undo.setRecording(true);

    undo.setBufferCapacity(0);
    EXPECT_EQ(undo.commitAndReleaseTavoUndoFiler(filerWith(undo, 0x1234, 5)),
              Tavo::eOutOfPagerMemory);
    EXPECT_EQ(undo.undoRecordCount(), 2);

    undo.releaseTavoUndoFiler(filerWith(undo, 0x1234, 6));
    undo.releaseTavoUndoFiler(nullptr);
    EXPECT_EQ(undo.undoRecordCount(), 2);
}

TEST(TavoUndoController, RollbackOnlyReplaysSystemVariableRecords)
{
    TavoUndoController undo;
    EXPECT_EQ(undo.rollbackLastRecord(), Tavo::eNotApplicable);
    EXPECT_EQ(undo.commitAndReleaseTavoUndoFiler(filerWith(undo, 0x1234, 1)), Tavo::eOk);
    EXPECT_EQ(undo.rollbackLastRecord(), Tavo::eNotApplicable);
    EXPECT_EQ(undo.undoRecordCount(), 1) << "a record no replay knows is kept";

    // A system-variable record whose row address is not a row of the table is damaged: the
    // replay refuses it and writes nothing.
    TavoDwgUndoFiler *filer = undo.createTavoUndoFiler(TavoUndoController::kSysvarRecordNotSaved);
    int notARow = 0;
    ASSERT_EQ(filer->writeAddress(&notARow), Tavo::eOk);
    ASSERT_EQ(undo.commitAndReleaseTavoUndoFiler(filer), Tavo::eOk);
    EXPECT_EQ(undo.rollbackLastRecord(), Tavo::eFilerError);
    EXPECT_EQ(undo.undoRecordCount(), 1);
}

TEST(TavoActiveDocument, ServicesFollowTheInstalledDocument)
{
    EXPECT_EQ(tavoActiveDocument(), nullptr);
    EXPECT_EQ(GetTavoAppCtxActiveDocData(), nullptr);
    EXPECT_EQ(curDocUndoController(), nullptr);
    EXPECT_EQ(tavoGetCurrentHeaderVar(), nullptr);
    EXPECT_EQ(tavoActiveViewport(), nullptr);
    {
        PvTestActiveDocument doc;
        EXPECT_EQ(tavoActiveDocument(), &doc);
        EXPECT_EQ(GetTavoAppCtxActiveDocData(), &doc.data);
        EXPECT_EQ(curDocUndoController(), &doc.undo);
        doc.withController = false;
        EXPECT_EQ(curDocUndoController(), nullptr);
    }
    EXPECT_EQ(tavoActiveDocument(), nullptr);
}
