// The undo controller of a document: command records in an undo file, the undo and redo stacks,
// UNDO groups, marks, zoom-and-pan merging and the replay of records.
#pragma once

#include "KtDbLock.h"
#include "KtDbMemoryBlockBuffer.h"
#include "KtDbUndoControllerImp.h"
#include "PvAppBaseExport.h"
#include "TavoErrorStatus.h"
#include "TavoUndo.h"
#include "TavoUndoRecords.h"

#include <cstdint>
#include <vector>

class IPvFile;
class KtApDocument;
class KtDbDatabase;
class KtDbGlobals;
class KtDbTransactionManager;
class TavoDwgUndoFiler;
class TavoGraphics;

namespace TavoUndo {

/// The undo control modes; the same values as the database controller's mode.
enum eControl : int {
    kControlNone = 0, ///< no undo
    kControlOne = 1,  ///< only the last command is kept
    kControlAll = 2,  ///< every command is kept
};

/// The flags of a command record. The low 16 bits are kept in the record;
/// kUndoCmdNoSnapshot only steers beginCommand.
enum CommandFlags : unsigned int {
    kUndoCmdStandard = 0x3,       ///< set by every caller; kept, not interpreted
    kUndoCmdUndoKind = 0x40,      ///< the record of an UNDO or U command
    kUndoCmdNotRecorded = 0x80,   ///< discarded at endCommand (REDO, MREDO)
    kUndoCmdZoomPan = 0x100,      ///< a zoom or pan change; runs of them may be merged
    kUndoCmdMark = 0x200,         ///< an UNDO mark was placed in this record
    kUndoCmdGroupBegin = 0x400,   ///< an UNDO group begins with this record
    kUndoCmdGroupEnd = 0x800,     ///< an UNDO group ends with this record
    kUndoCmdGroupRecord = 0x1000, ///< a container made from a closed UNDO group
    kUndoCmdContainer = 0x2000,   ///< a container; its children hold the data
    kUndoCmdKeptUndo = 0x4000,    ///< an UNDO record that survives as an ordinary group
    kUndoCmdNoSnapshot = 0x10000, ///< take no view snapshot for this record
};

/// One command record on the undo or the redo stack.
class PVAPPBASE_EXPORT Command
{
public:
    /// A record with copies of the non-empty names (null or "" keep none), offset and length
    /// -1, no links and no marks.
    Command(const wchar_t *globalName, const wchar_t *localName, std::uint16_t flags,
            std::int32_t snapshotId);
    /// Frees both names and destroys every child.
    ~Command();
    Command(const Command &) = delete;
    Command &operator=(const Command &) = delete;

    /// Replaces a name by a copy (null or "" removes it).
    void setGlobalName(const wchar_t *name);
    void setLocalName(const wchar_t *name);

    bool isContainer() const { return (flags & kUndoCmdContainer) != 0; }

    /// The record whose snapshot id counts: the innermost first descendant of a container,
    /// else the record itself.
    Command *innermostFirst();

    /// The snapshot id of innermostFirst().
    std::int32_t effectiveSnapshotId() { return innermostFirst()->snapshotId; }

    /// The number of direct children of a container.
    int childCount() const;

    wchar_t *globalName = nullptr;
    wchar_t *localName = nullptr;
    std::int32_t fileOffset = -1;
    std::int32_t length = -1;
    std::uint16_t flags = 0;
    std::int32_t snapshotId = -1;
    Command *next = nullptr;       ///< the record above this one (toward the top)
    Command *previous = nullptr;   ///< the record below (toward the bottom)
    Command *firstChild = nullptr; ///< the oldest record of a container
    std::vector<std::int32_t> marks;
};

/// A stack of command records linked through next/previous; a container counts as one.
struct PVAPPBASE_EXPORT CommandStack
{
    Command *top = nullptr;
    Command *bottom = nullptr;
    std::int32_t count = 0;

    /// Puts record on top.
    void push(Command *record);
    /// Takes the top record off and answers it (null when empty); its links are cleared.
    Command *pop();

    bool empty() const { return top == nullptr; }
};

} // namespace TavoUndo

/// One entry of the recent-command lists. The strings belong to the record, so a list must not
/// outlive the stacks.
struct UndoCommandInfo
{
    const wchar_t *globalName; ///< never null: "" for a record without one
    const wchar_t *localName;  ///< never null
    std::int32_t snapshotId;
};

/// The undo controller of one document, or of a bare database (a non-document controller, which
/// skips graphics, snapshots and modified bits). Everything the database records during one
/// command goes into the command buffer; at the end of the command the buffer's bytes are
/// appended to the undo file and a record describing them is pushed on the undo stack. Replaying
/// a record produces its inverse record, which goes to the other stack and file.
///
/// The controller also answers the records' replay: database records through the base's replay,
/// filer-data records through their subsystems' handlers.
class PVAPPBASE_EXPORT TavoUndoController : public KtDbUndoControllerImp,
                                            public TavoUndoRecords::Target
{
public:
    /// Undo control bits as UNDOCTL reports them.
    enum UndoControlBits : std::uint16_t {
        kUndoEnabled = 0x0001,     ///< undo is on
        kUndoSingle = 0x0002,      ///< only one command is kept
        kUndoAuto = 0x0004,        ///< a menu item is undone as one step
        kUndoGroupActive = 0x0008, ///< an UNDO group is open
        kUndoCombineZoom = 0x0010, ///< zoom and pan records are combined
    };

    /// The record kinds of system-variable values, by the variable's save location.
    static constexpr short kSysvarRecordDrawing = short(TavoUndo::kSysvarDrawingRecord);
    static constexpr short kSysvarRecordProfile = short(TavoUndo::kSysvarProfileRecord);
    static constexpr short kSysvarRecordNotSaved = short(TavoUndo::kSysvarNotSavedRecord);
    /// The modified bit of a system-variable change.
    static constexpr short kSysvarModifiedBit = 8;

    /// A controller for document's database db (document null: a non-document controller).
    TavoUndoController(KtApDocument *document, KtDbDatabase *db, KtDbGlobals *globals = nullptr);
    /// Destroys the transaction manager, clears both stacks, destroys an open record and frees
    /// the command buffer; the base closes and deletes both files.
    ~TavoUndoController() override;

    // The database controller's interface.
    int undoStreamBufferOffset() const override;
    void recordCommonStruct(unsigned long long address, unsigned short size,
                            bool markModified) override;
    bool isNonDocumenController() const override;
    Tavo::ErrorStatus undoDatabase() override;
    Tavo::ErrorStatus redoDatabase() override;
    int getCurOffset() override;
    Tavo::ErrorStatus rollbackToOffset(int offset) override;
    /// The application transaction manager, made on the first call; the controller owns it.
    KtDbTransactionManager *transactionManager() override;
    /// Writes a new unique private temporary path for the undo (redo) file into name; 0, or -1
    /// when no name can be made or it has capacity characters or more.
    int getUndoFileName(wchar_t *name, int capacity) const override;
    int getRedoFileName(wchar_t *name, int capacity) const override;
    void subSetUndoControl(TavoUndo::eControl mode) override;
    KtDbMemoryBlockBuffer *currentUndoBuffer() override;
    bool undoRecording() const override;
    /// Marks the document modified in DBMOD with bits (0 clears DBMOD); nothing without a
    /// document.
    void setDocModifiedTypeBit(short bits) override;
    /// Undo is enabled (the base's answer); also what the records' replay asks.
    bool isUndoEnabled() const override;

    // Command records.
    /// Opens the record of a command; nested calls only count. endOpenFirst closes an open
    /// record first. Nothing while undo is disabled or records are replayed.
    Tavo::ErrorStatus beginCommand(const wchar_t *globalName, const wchar_t *localName,
                                   bool endOpenFirst, unsigned int flags);
    /// Closes the open record at the outermost call, or at once with force, and puts it on the
    /// undo stack. eOk; eSecErrorWritingFile when the undo file took fewer bytes than the record
    /// holds (the record is then discarded).
    Tavo::ErrorStatus endCommand(bool force);

    // UNDO groups and marks; they act on the open record of an UNDO command.
    Tavo::ErrorStatus beginUndoGroup();
    Tavo::ErrorStatus endUndoGroup();

    bool isInCommandGroup() const { return m_inGroup; }

    Tavo::ErrorStatus putUndoMark();
    Tavo::ErrorStatus putSubCommandKnote();
    std::int32_t undoMarkCount() const;
    std::int32_t subCommandKnoteCount() const;

    bool autoUndo() const { return m_autoUndo; }

    void setAutoUndo(bool on);
    void combineZoomAndPan();
    void uncombineZoomAndPan();

    bool isCombineZoomAndPan() const { return m_combineZoomAndPan; }

    // Recording application state.
    /// A new filer for a record of recordType, null while undo is disabled.
    TavoDwgUndoFiler *createTavoUndoFiler(unsigned short recordType);
    /// Appends the filer's record to the current buffer and destroys the filer. eNullPtr,
    /// eNotApplicable (undo disabled), eUndoOperationNotAvailable (not recording; the filer is
    /// kept then), or the buffer's failure.
    Tavo::ErrorStatus commitAndReleaseTavoUndoFiler(TavoDwgUndoFiler *filer);
    void releaseTavoUndoFiler(TavoDwgUndoFiler *filer);
    /// Records the size bytes at address (markModified: modified bit 64 first).
    Tavo::ErrorStatus recordCommonStruct(void *address, unsigned short size, bool markModified);
    /// Records the string that the variable at variable points to: eNotApplicable (undo
    /// disabled), eInvalidInput (null), eUndoOperationNotAvailable (not recording).
    Tavo::ErrorStatus recordString(wchar_t **variable);
    Tavo::ErrorStatus setNeedRegenCurrentMark();
    Tavo::ErrorStatus setNeedRegenAllMark();

    // Snapshots and graphics.
    void moveSnapshotId();
    void updateSnapshot();
    /// The document's graphics, or null.
    TavoGraphics *myGraphics() const;

    void clearUndoStack();
    void clearRedoStack();
    /// Destroys every record of stack, top first.
    void clearStack(TavoUndo::CommandStack &stack);

    // Replay.
    Tavo::ErrorStatus undo(int count, bool print);
    Tavo::ErrorStatus redo(int count, bool print);
    Tavo::ErrorStatus undoBack();
    Tavo::ErrorStatus undoInCommand(int offset, bool useKnot);

    // State.
    KtApDocument *document() const { return m_pDocument; }

    /// The control bits UNDOCTL reports.
    std::uint16_t undoControlBits() const { return m_undoControlBits; }

    /// The open record, or null.
    TavoUndo::Command *currentRecord() const { return m_pCurrentRecord; }

    const TavoUndo::CommandStack &undoStack() const { return m_undoStack; }

    const TavoUndo::CommandStack &redoStack() const { return m_redoStack; }

    std::int32_t nestingDepth() const { return m_nestingDepth; }

    bool isRollingBack() const { return m_rollingBack; }

    std::int32_t currentSnapshotId() const { return m_currentSnapshotId; }

    std::uint8_t regenerationFlags() const { return m_regenFlags; }

    KtDbMemoryBlockBuffer &commandBuffer() { return m_commandBuffer; }

    IPvFile *undoFile() const { return m_pUndoFile; }

    IPvFile *redoFile() const { return m_pRedoFile; }

    /// Makes the undo (redo) file when it is missing; false when none can be made.
    bool ensureUndoFile();
    bool ensureRedoFile();

    /// The table of recorded structure and string addresses the replay restores through.
    TavoUndoRecords &records() { return m_records; }

    // The records' replay target.
    KtDbMemoryBlockBuffer *currentBuffer() override { return m_pCurrentBuffer; }

    TavoUndoController *controller() override { return this; }

    void requestRegen(int bits) override;
    Tavo::ErrorStatus rollbackDatabaseRecord(unsigned short type, KtDbMemoryBlockBuffer *buffer,
                                             int size, bool undoDirection) override;
    Tavo::ErrorStatus replayFilerRecord(TavoDwgUndoFiler &filer, bool undoHandler) override;

protected:
    /// Takes a drawing snapshot when UNDOSNAPSHOT asks for it and there are graphics: its id,
    /// else -1.
    std::int32_t takeDrawingSnapshot();
    /// Empties the current buffer (position and length 0, the status kept only when the buffer
    /// was never used).
    void emptyCurrentBuffer();
    /// Wraps the run from oldest up to newest on stack into container.
    static void wrapRun(TavoUndo::CommandStack &stack, TavoUndo::Command *oldest,
                        TavoUndo::Command *newest, TavoUndo::Command *container);
    /// A new "Zoom and Pan" container.
    static TavoUndo::Command *newZoomPanContainer();
    /// Sets the snapshot manager's most recent id; nothing without a document context.
    void setMostRecentSnapshotId(std::int32_t id);

private:
    /// Makes a file through the file factory service at a private name with prefix.
    IPvFile *createScratchFile(const wchar_t *prefix);
    int scratchFileName(const wchar_t *prefix, wchar_t *name, int capacity) const;
    /// Discards the open record: buffer emptied, record destroyed.
    void discardCurrentRecord();
    /// Places a closed record on the undo stack (zoom-and-pan merge, group wrap, plain push).
    void placeOnUndoStack(TavoUndo::Command *record);

    // Replay steps, in the replay's own source file.
    Tavo::ErrorStatus _undo(int count, TavoUndo::CommandStack &source,
                            TavoUndo::CommandStack &target, IPvFile *sourceFile,
                            IPvFile *targetFile, bool undoDirection, bool marksStop, bool print);
    Tavo::ErrorStatus _undo(TavoUndo::CommandStack &target, TavoUndo::Command *record,
                            KtDbMemoryBlockBuffer &readBuffer, KtDbMemoryBlockBuffer &writeBuffer,
                            IPvFile *sourceFile, IPvFile *targetFile, bool undoDirection,
                            bool print);
    Tavo::ErrorStatus _rollback(KtDbMemoryBlockBuffer *buffer, bool undoDirection, int stopOffset);
    Tavo::ErrorStatus _rollbackDatabase(bool undoDirection);
    void _handleProcFlags();

    KtApDocument *m_pDocument;
    KtDbMemoryBlockBuffer m_commandBuffer;
    KtDbMemoryBlockBuffer *m_pCurrentBuffer;
    TavoUndo::Command *m_pCurrentRecord = nullptr;
    TavoUndo::CommandStack m_undoStack;
    TavoUndo::CommandStack m_redoStack;
    bool m_inGroup = false;
    bool m_autoUndo = true;
    bool m_rollingBack = false;
    bool m_combineZoomAndPan = true;
    std::int32_t m_markCount = 0;
    std::int32_t m_nestingDepth = 0;
    std::uint8_t m_regenFlags = 0;
    std::int32_t m_currentSnapshotId = -1;
    std::uint16_t m_undoControlBits = 0;
    TavoUndoRecords m_records;

    /// One step of a run on the source stack's top record: a zoom-and-pan or group container
    /// child by child, newest first, any other record as a whole. consumed tells whether the
    /// record has been replayed completely and is to leave the source stack.
    Tavo::ErrorStatus replayRecord(TavoUndo::CommandStack &target, TavoUndo::Command *record,
                                   KtDbMemoryBlockBuffer &readBuffer,
                                   KtDbMemoryBlockBuffer &writeBuffer, IPvFile *sourceFile,
                                   IPvFile *targetFile, bool undoDirection, bool print,
                                   bool &consumed);
    /// Reads record's bytes from sourceFile into readBuffer. eInvalidInput without an open file,
    /// eFilerError when the file cannot be put at the record, eSecErrorReadingFile when the
    /// record's bytes are not all there, eOutOfMemory when the buffer cannot hold them.
    static Tavo::ErrorStatus readRecord(const TavoUndo::Command *record,
                                        KtDbMemoryBlockBuffer &readBuffer, IPvFile *sourceFile);
};

/// The undo controller of the document manager's current document; null without a document
/// manager, a current document, or when that is no application document. A document installed
/// with tavoSetActiveDocument answers first.
PVAPPBASE_EXPORT TavoUndoController *curDocUndoController();
/// The current controller exists, undo is enabled and the undo (redo) stack is not empty.
PVAPPBASE_EXPORT bool ktedIsUndoAvailable();
PVAPPBASE_EXPORT bool ktedIsMultiRedoAvailable();
/// Appends an entry for each of the top min(n, count) records of the undo (redo) stack, newest
/// first; false, nothing appended, without a current controller or while undo is disabled.
PVAPPBASE_EXPORT bool ktedGetUndoRecentCmds(std::vector<UndoCommandInfo> &list, int n);
PVAPPBASE_EXPORT bool ktedGetRedoRecentCmds(std::vector<UndoCommandInfo> &list, int n);

/// Opens a record around a change made outside any command, with the current document locked,
/// and closes both at the end of the scope.
class PVAPPBASE_EXPORT TavoUndoForDummyCmd
{
public:
    /// controller null: the current document's. status() tells how far it got.
    TavoUndoForDummyCmd(const wchar_t *globalName, const wchar_t *localName,
                        TavoUndoController *controller, KtAp::DocLockMode lockMode);
    ~TavoUndoForDummyCmd();
    TavoUndoForDummyCmd(const TavoUndoForDummyCmd &) = delete;
    TavoUndoForDummyCmd &operator=(const TavoUndoForDummyCmd &) = delete;

    Tavo::ErrorStatus status() const { return m_status; }

private:
    TavoUndoController *m_pController = nullptr;
    bool m_recording = false;
    bool m_locked = false;
    Tavo::ErrorStatus m_status = Tavo::eOk;
};
