#pragma once

// The abstract undo controller of a database.

#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"
#include "TavoUndo.h"

class KtDbDatabase;
class KtDbDwgNonObjectUndoFiler;
class KtDbDwgUndoFiler;
class KtDbMemoryBlockBuffer;
class KtDbStub;
class KtDbTransactionManager;

/// Records the undo data of a database's objects and header variables and replays it. The
/// database layer's controller knows the objects; the editor's controller derived from it owns
/// the undo buffers and the command grouping. No data of its own.
class PVDATABASE_EXPORT KtDbUndoController
{
public:
    virtual ~KtDbUndoController();

    /// Writes the head of an object record into the current undo buffer and answers that
    /// buffer, or null when nothing is to be written.
    virtual KtDbMemoryBlockBuffer *beginDbUndoCommit(const KtDbDwgUndoFiler *filer) = 0;
    /// Writes the trailer of the object record begun by beginDbUndoCommit.
    virtual void endDbUndoCommit() = 0;
    /// A new recorder for the object of stub, filed under opCode; the caller owns it. Null when
    /// none can be made.
    virtual KtDbDwgUndoFiler *createDbUndoFiler(KtDbStub *stub, unsigned short opCode) = 0;
    /// Records the current value of the header variable at location (type is the value kind)
    /// so that undo can put it back.
    virtual void recordHeaderVar(wchar_t *name, short type, void *location, KtDbDatabase *db) = 0;
    /// Plays one header-variable record back.
    virtual Tavo::ErrorStatus restoreHeaderVar(KtDbDwgNonObjectUndoFiler *filer) = 0;
    virtual int undoStreamBufferOffset() const = 0;
    virtual void disableUndo(bool hard) = 0;
    virtual void enableUndo(bool hard) = 0;
    /// Whether undo records are to be made now.
    virtual bool isUndoEnabled() const = 0;
    virtual void forceEnableUndo() = 0;
    virtual void decForceEnableUndo() = 0;
    virtual void clearForceEnableUndo() = 0;
    virtual bool isUndoRecording() const = 0;
    virtual void stopUndoRecording() = 0;
    virtual void enableUndoRecording() = 0;
    /// Records size bytes at address so that undo can put them back.
    virtual void recordCommonStruct(unsigned long long address, unsigned short size, bool flag) = 0;
    virtual bool isNonDocumenController() const = 0;
    virtual Tavo::ErrorStatus undoDatabase() = 0;
    virtual Tavo::ErrorStatus redoDatabase() = 0;
    virtual int getCurOffset() = 0;
    virtual Tavo::ErrorStatus rollbackToOffset(int offset) = 0;
    /// The database's transaction manager; null when there is none.
    virtual KtDbTransactionManager *transactionManager() = 0;
    /// Writes a new unique temporary path for the undo (redo) file into name, which holds size
    /// characters; 0, or -1 when no name can be made.
    virtual int getUndoFileName(wchar_t *name, int size) const = 0;
    virtual int getRedoFileName(wchar_t *name, int size) const = 0;
    virtual void subSetUndoControl(TavoUndo::eControl control) = 0;
    /// The buffer into which records go now, or null.
    virtual KtDbMemoryBlockBuffer *currentUndoBuffer() = 0;
    /// Whether records may be made now.
    virtual bool undoRecording() const = 0;
    /// Marks the document modified by the kind of change.
    virtual void setDocModifiedTypeBit(short bit) = 0;

protected:
    KtDbUndoController() = default;
    KtDbUndoController(const KtDbUndoController &) = delete;
    KtDbUndoController &operator=(const KtDbUndoController &) = delete;
};
