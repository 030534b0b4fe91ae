// The filer that holds one undo record of a document in memory.
#pragma once

#include "KtDbDwgFilerBase.h"
#include "PvAppBaseExport.h"

/// One record of a document's undo stream: the record kind given at creation and the fields
/// written through the DWG filer operations, read back in the same order. Statuses are those
/// of the memory filer: eEndOfFile for a read past the record, eOutOfMemory when it cannot
/// grow.
class PVAPPBASE_EXPORT TavoDwgUndoFiler : public KtDbDwgFilerBase<KtDbMemoryBlockBuffer>
{
    KTRX_DECLARE_CLASS(TavoDwgUndoFiler)
public:
    explicit TavoDwgUndoFiler(short kind) : m_kind(kind) {}

    int filerType() const override { return KtDb::kUndoFiler; }

    /// Doubles are kept as their 8 bytes: an undo step puts back exactly the value it took,
    /// also one within a hair of 0 or 1.
    Tavo::ErrorStatus readDouble(double *value) override;
    Tavo::ErrorStatus writeDouble(double value) override;

    /// The record kind.
    short kind() const { return m_kind; }

    /// The bytes of the record and their count.
    const unsigned char *recordData() const { return buffer().data(); }

    int recordLength() const { return buffer().length(); }

    /// Replaces the record by count bytes and goes back to its start for reading; eInvalidInput
    /// for null bytes with a count above 0 or a negative count, else the write's status.
    Tavo::ErrorStatus loadRecord(const unsigned char *bytes, int count);

    /// Back to the start of the record for reading.
    void rewind() { (void)buffer().setPosition(0); }

private:
    short m_kind;
};
