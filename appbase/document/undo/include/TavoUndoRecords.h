// The records of a document's undo buffers: their framing, their writers and the backward walk
// that replays a buffer of them.
#pragma once

#include "PvAppBaseExport.h"
#include "TavoErrorStatus.h"
#include "TavoUndo.h"

#include <cstdint>
#include <set>
#include <utility>

class KtDbMemoryBlockBuffer;
class TavoDwgUndoFiler;
class TavoUndoController;

namespace TavoUndo {

/// The record types of the application's undo buffers beside the database's object record
/// (kObjectRecord) and header-variable record (kNonObjectRecord).
enum RecordType : unsigned short {
    kRegenCurrentMark = 0x7001,     ///< empty; regenerate the current viewport
    kRegenAllMark = 0x7002,         ///< empty; regenerate all viewports
    kCommandBegin = 0x8001,         ///< empty; first record of every command buffer
    kViewRecord = 0x8009,           ///< filer data of the display device's view
    kSysvarDrawingRecord = 0x800C,  ///< filer data of a system variable saved in the drawing
    kSysvarProfileRecord = 0x800D,  ///< filer data of a system variable saved in the profile
    kSysvarNotSavedRecord = 0x800E, ///< filer data of a system variable not saved
    kCommonStructRecord = 0x800F,   ///< bytes of a memory structure
    kStringRecord = 0x8010,         ///< characters of a string variable
    kSaveViewParamRecord = 0x8011,  ///< filer data of a view saved for zoom previous
    kZoomPreviousRecord = 0x8012,   ///< filer data of a zoom previous
    kLayoutSwitchRecord = 0x8013,   ///< the layout names before and after a switch
    kVpMaximizerRecord = 0x8017,    ///< filer data of the viewport maximizer's backup
    kViewportSwitchRecord = 0x8018, ///< filer data of a viewport switch
    kSaveUcsParamRecord = 0x801A,   ///< filer data of a UCS change
    kRemoveUcsParamRecord = 0x801B, ///< filer data of a removed UCS
};

} // namespace TavoUndo

/// Writes the records of an undo buffer and walks a buffer backwards to replay them.
///
/// A record is its 16-bit type, its payload and the 32-bit buffer position of its type field,
/// all little-endian, so that a buffer is read from its end. Memory structures and string
/// variables are recorded by their addresses; those addresses are kept in a table here, and a
/// replay restores only an address (and, for a structure, a size) that this object recorded.
/// A record that names anything else is refused with eFilerError, so bytes from a damaged or
/// foreign undo file are never written through.
class PVAPPBASE_EXPORT TavoUndoRecords
{
public:
    /// What a walk works on: the current buffer that takes the inverse records, and the
    /// handlers of the records this class does not replay itself.
    class PVAPPBASE_EXPORT Target
    {
    public:
        virtual ~Target();
        /// Whether undo is on; the records replayed then record what they overwrite.
        virtual bool isUndoEnabled() const = 0;
        /// The buffer that collects inverse records; null when none is open.
        virtual KtDbMemoryBlockBuffer *currentBuffer() = 0;

        /// The controller the filers of filer-data records are made for.
        virtual TavoUndoController *controller() { return nullptr; }

        /// Sets regeneration flag bits: 1 the current viewport, 2 all viewports.
        virtual void requestRegen(int bits) = 0;
        /// Replays a database record (kObjectRecord, kNonObjectRecord) whose payload of size
        /// bytes starts at buffer's position.
        virtual Tavo::ErrorStatus rollbackDatabaseRecord(unsigned short type,
                                                         KtDbMemoryBlockBuffer *buffer, int size,
                                                         bool undoDirection) = 0;
        /// Replays a filer-data record; undoHandler chooses between the undo and the redo
        /// handler of the view, zoom-previous and layout-switch records.
        virtual Tavo::ErrorStatus replayFilerRecord(TavoDwgUndoFiler &filer, bool undoHandler) = 0;
    };

    TavoUndoRecords() = default;
    TavoUndoRecords(const TavoUndoRecords &) = delete;
    TavoUndoRecords &operator=(const TavoUndoRecords &) = delete;

    /// Appends a record of type with size payload bytes at buffer's position. eInvalidInput for
    /// a negative size or null payload with size above 0; eOutOfMemory when the buffer cannot
    /// grow, and the buffer is then cut back to where the record began.
    static Tavo::ErrorStatus appendRecord(KtDbMemoryBlockBuffer &buffer, unsigned short type,
                                          const void *payload, int size);
    /// Appends the filer's record type and contents as one record. flushOut's statuses
    /// (eInvalidInput for an empty filer), the buffer cut back on failure.
    static Tavo::ErrorStatus appendFilerRecord(KtDbMemoryBlockBuffer &buffer,
                                               const TavoDwgUndoFiler &filer);
    /// Appends a memory-structure record of the size bytes now at address and keeps the pair
    /// for replay. eInvalidInput for a null address or a size outside 1..65535; appendRecord's
    /// statuses.
    Tavo::ErrorStatus recordCommonStruct(KtDbMemoryBlockBuffer &buffer, void *address, int size);
    /// Appends a string record of the C-heap string that variable now points to (count 0 for a
    /// null pointer) and keeps the variable for replay. eInvalidInput for a null variable or a
    /// string of more than 65535 characters; appendRecord's statuses.
    Tavo::ErrorStatus recordString(KtDbMemoryBlockBuffer &buffer, wchar_t **variable);

    /// Walks buffer from its end towards its start and replays each record, down to and
    /// including the record that starts at or below stop. eOk for a null buffer, one shorter
    /// than a start field, or a walk that reaches stop; eFilerError for an inconsistent start
    /// field, an unknown type or a structure or string this object did not record;
    /// eEndOfFile for a field shorter than announced; eNullPtr for a null address; a failing
    /// handler's status. Records replayed before a failure stay replayed.
    Tavo::ErrorStatus rollback(KtDbMemoryBlockBuffer *buffer, bool undoDirection, int stop,
                               Target &target);

private:
    Tavo::ErrorStatus replayCommonStruct(const unsigned char *payload, int size, Target &target);
    Tavo::ErrorStatus replayString(const unsigned char *payload, int size, Target &target);

    std::set<std::pair<std::uintptr_t, int>> m_structs;
    std::set<std::uintptr_t> m_strings;
};
