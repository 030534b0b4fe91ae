#pragma once

// The database layer's undo controller: object and header-variable records and their replay.

#include "KtDbUndoController.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class IPvFile;
class KtDbDatabase;
class KtDbGlobals;
class KtDbMemoryBlockBuffer;
class KtDbStub;

/// Switches undo and its recording, files object and header-variable records into the current
/// undo buffer and plays them back. The buffers, the command grouping and the redo streams are
/// the editor's controller's, which derives from this one and supplies the pure operations.
///
/// Undo buffer record: a 16-bit op code, its payload, and the 32-bit position of the op code as
/// trailer, so a reader walks the buffer from its end. Object records (0x8002) hold the address
/// of the object's stub, then the object's chain of sub-records; header-variable records
/// (0x800B) hold one record of a non-object recorder. A replay records the state it overwrites
/// into whatever buffer is current, which becomes the redo data.
class PVDATABASE_EXPORT KtDbUndoControllerImp : public KtDbUndoController
{
public:
    /// Registers itself with db's implementation when db has no controller yet.
    KtDbUndoControllerImp(KtDbDatabase *db, KtDbGlobals *globals);
    /// Releases the undo and redo files; the transaction manager is the derived controller's to
    /// delete.
    ~KtDbUndoControllerImp() override;

    /// Null when there is no filer or stub, no current buffer, or recording is stopped.
    KtDbMemoryBlockBuffer *beginDbUndoCommit(const KtDbDwgUndoFiler *filer) override;
    /// Closes the record begun last. A record that could not be written whole (the buffer
    /// could not grow, or nothing came after its head) is cut back to where it began.
    void endDbUndoCommit() override;
    KtDbDwgUndoFiler *createDbUndoFiler(KtDbStub *stub, unsigned short opCode) override;
    /// Nothing for a null or empty name, a null database or location, or while undoRecording()
    /// is false. A record that cannot be written whole leaves nothing behind.
    void recordHeaderVar(wchar_t *name, short type, void *location, KtDbDatabase *db) override;
    /// Records the value now in place for redo, then puts the filed value back and tells the
    /// host. eFilerError, nothing changed, for a record whose database is not a live one or
    /// whose location lies outside that database's header variables.
    Tavo::ErrorStatus restoreHeaderVar(KtDbDwgNonObjectUndoFiler *filer) override;
    void disableUndo(bool hard) override;
    void enableUndo(bool hard) override;
    bool isUndoEnabled() const override;
    void forceEnableUndo() override;
    void decForceEnableUndo() override;
    void clearForceEnableUndo() override;
    bool isUndoRecording() const override;
    void stopUndoRecording() override;
    void enableUndoRecording() override;
    /// The database's transaction manager; null until one is set up.
    KtDbTransactionManager *transactionManager() override;

    void resetUndoFile();
    void resetRedoFile();
    void releaseUndoFile();
    void releaseRedoFile();

    /// Replays an object record whose payload (stub address, then the object's undo data)
    /// starts at buffer's position and is size bytes long. eOk for a null buffer or a size
    /// below 1; eEndOfFile for a short record; eFilerError when the stub read is not a live stub
    /// of this controller's database; eInvalidInput for a record holding only a stub.
    Tavo::ErrorStatus _rollbackDatabaseData(KtDbMemoryBlockBuffer *buffer, int size);
    /// Replays the object undo data held alone in buffer from its last sub-record backwards,
    /// down to the sub-record starting at stopOffset. stoppedAt (when given) gets the start of
    /// the sub-record before those replayed, or -1. The first error stops the replay; changes
    /// already applied stay.
    Tavo::ErrorStatus _rollbackDatabaseObject(KtDbStub *stub, KtDbMemoryBlockBuffer &buffer,
                                              int stopOffset, int *stoppedAt);
    /// Replays a header-variable record whose payload starts at buffer's position. eOk for a
    /// null buffer or a size below 1; eFilerError for a record without its sub-op code.
    Tavo::ErrorStatus _rollbackDatabaseNonObjectData(KtDbMemoryBlockBuffer *buffer, int size);

    KtDbDatabase *database() const { return m_pDatabase; }

    KtDbGlobals *globals() const { return m_pGlobals; }

    int undoControl() const { return m_undoControl; }

protected:
    KtDbDatabase *m_pDatabase;
    KtDbGlobals *m_pGlobals;
    KtDbTransactionManager *m_pTransactionManager = nullptr;
    /// Undo counts as enabled only while this is not 0.
    int m_undoControl = 2;
    IPvFile *m_pUndoFile = nullptr;
    IPvFile *m_pRedoFile = nullptr;
    IPvFile **m_ppCurrentFile = &m_pUndoFile;
    bool m_hardDisabled = false;
    bool m_recordingStopped = false;
    bool m_disabled = false;
    int m_forceEnableCount = 0;
    /// Where the object record now being committed began in the current undo buffer.
    int m_recordStart = -1;

private:
    /// Where the head of the record now being committed ends; -1 when none was begun.
    int m_recordHeadEnd = -1;
    KtDbMemoryBlockBuffer *m_pCommitBuffer = nullptr;
};
