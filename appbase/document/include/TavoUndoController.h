// The undo controller of a document: records handed in by undo filers, and their replay.
#pragma once

#include "PvAppBaseExport.h"
#include "TavoErrorStatus.h"

#include <cstdint>
#include <string>
#include <vector>

class TavoDwgUndoFiler;

/// Keeps a document's undo records, each of one kind, and replays the newest on request.
/// Records of the system-variable kinds are replayed through rollbackSysvar; records written
/// while a record is replayed go to the redo list.
class PVAPPBASE_EXPORT TavoUndoController
{
public:
    /// The undo-control flags, as UNDOCTL shows them.
    enum UndoControlFlag : std::uint16_t {
        kUndoEnabled = 0x0001,     ///< undo is on; without it no filer is handed out
        kUndoSingle = 0x0002,      ///< only one step is kept
        kUndoAuto = 0x0004,        ///< menu items are undone as one step
        kUndoGroupActive = 0x0008, ///< a group is open
    };

    /// The record kinds of system-variable values, by the variable's save location.
    static constexpr short kSysvarRecordDrawing = short(0x800C);
    static constexpr short kSysvarRecordProfile = short(0x800D);
    static constexpr short kSysvarRecordNotSaved = short(0x800E);
    /// The bit that a committed system-variable record marks the document modified with.
    static constexpr int kSysvarModifiedBit = 16;

    TavoUndoController() = default;
    virtual ~TavoUndoController();
    TavoUndoController(const TavoUndoController &) = delete;
    TavoUndoController &operator=(const TavoUndoController &) = delete;

    std::uint16_t undoControlFlags() const { return m_undoControlFlags; }

    void setUndoControlFlags(std::uint16_t flags) { m_undoControlFlags = flags; }

    /// Whether committed records are taken; a controller that is not recording refuses them.
    bool isRecording() const { return m_recording; }

    void setRecording(bool recording) { m_recording = recording; }

    /// The most bytes all undo records together may hold.
    void setBufferCapacity(long long bytes) { m_capacity = bytes; }

    /// A new filer for one record of kind, owned by the caller until it is committed or
    /// released; null when undo is off.
    TavoDwgUndoFiler *createTavoUndoFiler(short kind);
    /// Appends the filer's record to the undo records (to the redo records during a replay) and
    /// destroys the filer. eNullPtr for a null filer; eNotApplicable when undo is off,
    /// eUndoOperationNotAvailable when the controller is not recording, eOutOfPagerMemory when
    /// the record does not fit: the filer is destroyed and nothing kept. A system-variable
    /// record marks the document modified with kSysvarModifiedBit.
    Tavo::ErrorStatus commitAndReleaseTavoUndoFiler(TavoDwgUndoFiler *filer);
    /// Destroys the filer without keeping its record; null is ignored.
    void releaseTavoUndoFiler(TavoDwgUndoFiler *filer);

    /// Marks the document modified with bit; here the bits are only kept.
    virtual void setDocModifiedTypeBit(int bit);

    /// The bits setDocModifiedTypeBit was given, as a mask of 1 << bit.
    std::uint64_t docModifiedBits() const { return m_modifiedBits; }

    int undoRecordCount() const { return int(m_undo.size()); }

    int redoRecordCount() const { return int(m_redo.size()); }

    /// The kind of the undo record at index (0 the oldest), or 0 outside the records.
    short undoRecordKind(int index) const;

    /// Opens the record of a command (nested calls only count). endOpenFirst closes an open
    /// record first. eOk.
    Tavo::ErrorStatus beginCommand(const wchar_t *globalName, const wchar_t *localName,
                                   bool endOpenFirst, int flags);
    /// Closes the record at the outermost call, or at once with force; eOk, also when none is
    /// open.
    Tavo::ErrorStatus endCommand(bool force);

    /// The beginCommand calls not yet matched by endCommand.
    int commandDepth() const { return m_commandDepth; }

    /// The flags and local name of the record opened last.
    int commandFlags() const { return m_commandFlags; }

    const std::wstring &commandLocalName() const { return m_commandLocalName; }

    /// Replays the newest undo record and drops it. eNotApplicable when there is none or no
    /// replay knows its kind (the record is kept then); else the replay's status.
    Tavo::ErrorStatus rollbackLastRecord();

private:
    struct Record
    {
        short kind;
        std::vector<unsigned char> bytes;
    };

    long long bytesHeld() const;

    std::vector<Record> m_undo;
    std::vector<Record> m_redo;
    std::uint16_t m_undoControlFlags = kUndoEnabled;
    bool m_recording = true;
    bool m_replaying = false;
    long long m_capacity = 64LL * 1024 * 1024;
    std::uint64_t m_modifiedBits = 0;
    int m_commandDepth = 0;
    int m_commandFlags = 0;
    std::wstring m_commandLocalName;
};
