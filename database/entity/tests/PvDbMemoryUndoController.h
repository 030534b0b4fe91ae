#pragma once

// An undo controller recording into memory, for tests whose databases need transactions.

#include "KtDbMemoryBlockBuffer.h"
#include "KtDbUndoControllerImp.h"
#include "TavoErrorStatus.h"

/// Records into its buffer and replays nothing; the database it serves may be given later.
class PvDbMemoryUndoController : public KtDbUndoControllerImp
{
public:
    explicit PvDbMemoryUndoController(KtDbDatabase *db = nullptr)
        : KtDbUndoControllerImp(db, nullptr)
    {}

    int undoStreamBufferOffset() const override { return 0; }

    void recordCommonStruct(unsigned long long, unsigned short, bool) override {}

    bool isNonDocumenController() const override { return true; }

    Tavo::ErrorStatus undoDatabase() override { return Tavo::eOk; }

    Tavo::ErrorStatus redoDatabase() override { return Tavo::eOk; }

    int getCurOffset() override { return buffer.position(); }

    Tavo::ErrorStatus rollbackToOffset(int) override { return Tavo::eOk; }

    int getUndoFileName(wchar_t *, int) const override { return -1; }

    int getRedoFileName(wchar_t *, int) const override { return -1; }

    void subSetUndoControl(TavoUndo::eControl) override {}

    KtDbMemoryBlockBuffer *currentUndoBuffer() override { return &buffer; }

    bool undoRecording() const override { return true; }

    void setDocModifiedTypeBit(short) override {}

    KtDbMemoryBlockBuffer buffer;
};
