// The filer that holds one undo record of a document in memory.
#pragma once

#include "KtDbDwgFilerBase.h"
#include "PvAppBaseExport.h"

class TavoUndoController;

/// The payload of one record of a document's undo stream: the record type given at creation and
/// the fields written through the DWG filer operations, read back in the same order. Statuses
/// are those of the memory filer: eEndOfFile for a read past the record, eOutOfMemory when it
/// cannot grow. Unlike the memory filer, binary chunks are kept as their bytes, because a record
/// is replayed long after the caller's bytes are gone.
class PVAPPBASE_EXPORT TavoDwgUndoFiler : public KtDbDwgFilerBase<KtDbMemoryBlockBuffer>
{
    KTRX_DECLARE_CLASS(TavoDwgUndoFiler)
public:
    /// An empty filer for one record of recordType, made for controller (which may be null).
    TavoDwgUndoFiler(TavoUndoController *controller, unsigned short recordType)
        : m_controller(controller), m_recordType(recordType)
    {}

    explicit TavoDwgUndoFiler(short kind) : TavoDwgUndoFiler(nullptr, (unsigned short)kind) {}

    int filerType() const override { return KtDb::kUndoFiler; }

    /// A chunk is written as its 16-bit length and its bytes; a chunk without data or with a
    /// length below 1 as the length 0. A set filer status is answered without writing.
    Tavo::ErrorStatus writeBChunk(const hqs_binary &chunk) override;
    /// Reads the length and, for a length above 0, that many bytes into a new buffer from
    /// ktutNewBuffer that the caller frees with ktutDelBuffer; a length below 1 gives no data.
    /// eInvalidInput for a null chunk; eEndOfFile, no buffer kept, when fewer bytes are left;
    /// eOutOfMemory when no buffer can be had.
    Tavo::ErrorStatus readBChunk(hqs_binary *chunk) override;

    /// Doubles are kept as their 8 bytes: an undo step puts back exactly the value it took,
    /// also one within a hair of 0 or 1.
    Tavo::ErrorStatus readDouble(double *value) override;
    Tavo::ErrorStatus writeDouble(double value) override;

    /// Replaces the contents by the size bytes of source from start on and goes to position 0,
    /// ready for reading; the source's position ends past the bytes taken. eInvalidInput for a
    /// null source, a negative start or a size below 1; eFilerError when the source cannot be
    /// positioned at start; eEndOfFile when fewer than size bytes are there (the filer is then
    /// left empty); eOutOfMemory when the filer cannot hold them.
    Tavo::ErrorStatus flushIn(KtDbMemoryBlockBuffer *source, int start, int size);
    /// Appends the whole contents at target's position. eInvalidInput for a null target or an
    /// empty filer; eOutOfMemory when target cannot grow (nothing appended).
    Tavo::ErrorStatus flushOut(KtDbMemoryBlockBuffer *target) const;

    /// The undo controller the record is made for (the filer controller is the base's).
    TavoUndoController *undoController() const { return m_controller; }

    unsigned short recordType() const { return m_recordType; }

    /// The record type as the signed value the system-variable records are named by.
    short kind() const { return short(m_recordType); }

    /// The bytes of the record and their count.
    const unsigned char *recordData() const { return buffer().data(); }

    int recordLength() const { return buffer().length(); }

    /// Replaces the record by count bytes and goes back to its start for reading; eInvalidInput
    /// for null bytes with a count above 0 or a negative count, else the write's status.
    Tavo::ErrorStatus loadRecord(const unsigned char *bytes, int count);

    /// Back to the start of the record for reading.
    void rewind() { (void)buffer().setPosition(0); }

private:
    TavoUndoController *m_controller;
    unsigned short m_recordType;
};
