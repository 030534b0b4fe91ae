// An undo controller for the tests that keeps nothing: undo is on and recording, no record is
// committed, and each question has its empty answer. A test overrides what it records.
#pragma once

#include "KtDbUndoController.h"

// Holds no state, so every call is independent and needs no order: the calls that switch undo or
// recording on and off change nothing, and the matching queries keep their fixed answers. A
// derived test class that overrides a switch must also override its query for the change to show.
class PvDbNoUndoController : public KtDbUndoController
{
public:
    KtDbMemoryBlockBuffer *beginDbUndoCommit(const KtDbDwgUndoFiler *) override { return nullptr; }

    void endDbUndoCommit() override {}

    // Null even though isUndoRecording answers true, so a caller gets no filer to write its record
    // to.
    KtDbDwgUndoFiler *createDbUndoFiler(KtDbStub *, unsigned short) override { return nullptr; }

    void recordHeaderVar(wchar_t *, short, void *, KtDbDatabase *) override {}

    Tavo::ErrorStatus restoreHeaderVar(KtDbDwgNonObjectUndoFiler *) override { return Tavo::eOk; }

    int undoStreamBufferOffset() const override { return 0; }

    void disableUndo(bool) override {}

    void enableUndo(bool) override {}

    bool isUndoEnabled() const override { return true; }

    // Keeps no count, so calls need no balancing decForceEnableUndo.
    void forceEnableUndo() override {}

    void decForceEnableUndo() override {}

    void clearForceEnableUndo() override {}

    bool isUndoRecording() const override { return true; }

    void stopUndoRecording() override {}

    void enableUndoRecording() override {}

    void recordCommonStruct(unsigned long long, unsigned short, bool) override {}

    bool isNonDocumenController() const override { return false; }

    // eOk comes back with the database untouched, so the status alone does not show that anything
    // was undone.
    Tavo::ErrorStatus undoDatabase() override { return Tavo::eOk; }

    Tavo::ErrorStatus redoDatabase() override { return Tavo::eOk; }

    int getCurOffset() override { return 0; }

    Tavo::ErrorStatus rollbackToOffset(int) override { return Tavo::eOk; }

    KtDbTransactionManager *transactionManager() override { return nullptr; }

    // Leaves the caller's buffer unwritten; only the -1 carries information.
    int getUndoFileName(wchar_t *, int) const override { return -1; }

    int getRedoFileName(wchar_t *, int) const override { return -1; }

    void subSetUndoControl(TavoUndo::eControl) override {}

    KtDbMemoryBlockBuffer *currentUndoBuffer() override { return nullptr; }

    bool undoRecording() const override { return true; }

    void setDocModifiedTypeBit(short) override {}
};
