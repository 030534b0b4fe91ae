#pragma once

// The undo recorder of data that belongs to no object: header variables.

#include "KtDbDwgCopyFiler.h"
#include "PvDatabaseExport.h"

/// An in-memory filer (filer type undo) that carries one header-variable record while it is
/// written into or read from an undo buffer. Unlike an object's recorder it writes no trailer
/// of its own.
class PVDATABASE_EXPORT KtDbDwgNonObjectUndoFiler : public KtDbDwgCopyFiler
{
public:
    KTRX_DECLARE_CLASS(KtDbDwgNonObjectUndoFiler)

    explicit KtDbDwgNonObjectUndoFiler(unsigned short opCode);
    KtDbDwgNonObjectUndoFiler(int initialSize, int growStep, unsigned short opCode);
    ~KtDbDwgNonObjectUndoFiler() override;

    int filerType() const override;

    unsigned short opCode() const { return m_opCode; }

    /// The code as 2 raw little-endian bytes at the position, whatever the filer status.
    /// eOk or eOutOfMemory.
    Tavo::ErrorStatus writeSubOpCode(unsigned short code);
    /// eEndOfFile (position kept) when fewer than 2 bytes remain; a null code is accepted.
    Tavo::ErrorStatus readSubOpCode(unsigned short *code);
    /// The offset as 4 raw little-endian bytes, never in the compact integer form.
    Tavo::ErrorStatus writeOffset(int offset);
    Tavo::ErrorStatus readOffset(int *offset);

    /// Appends the whole data to buffer. eInvalidInput for an empty filer or a null buffer,
    /// the buffer's status when it cannot grow.
    Tavo::ErrorStatus flushOut(KtDbMemoryBlockBuffer *buffer);
    /// Replaces the data by size bytes of buffer from offset on, as the object recorder's
    /// flushIn does.
    Tavo::ErrorStatus flushIn(KtDbMemoryBlockBuffer *buffer, int offset, int size);

private:
    unsigned short m_opCode;
};
