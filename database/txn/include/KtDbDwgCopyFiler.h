#pragma once

// The memory filer that copies an object's fields within this process.

#include "KtDbDwgFilerBase.h"
#include "PvDatabaseExport.h"

class KtDbDatabase;

/// Files an object's fields into a growable memory block to read them back into another object
/// of this process. Filer type 1. What it holds names stubs, classes and objects by their
/// addresses, so it is valid only inside this process.
class PVDATABASE_EXPORT KtDbDwgCopyFiler : public KtDbDwgFilerBase<KtDbMemoryBlockBuffer>
{
public:
    KTRX_DECLARE_CLASS(KtDbDwgCopyFiler)

    KtDbDwgCopyFiler();
    /// The block reserved with initialSize bytes, growing by growStep (kept within 1024 and
    /// 1048576, rounded up to a multiple of 8).
    KtDbDwgCopyFiler(int initialSize, int growStep);
    ~KtDbDwgCopyFiler() override;

    int filerType() const override;

    /// The database objects read from this filer belong to; null unless set. Not owned.
    KtDbDatabase *database() const { return m_pDatabase; }

    void setDatabase(KtDbDatabase *db) { m_pDatabase = db; }

protected:
    // The raw forms of the undo recorders, which bypass the filer status so that a chain of
    // sub-records stays walkable after a typed write failed. Each answers the block's status.
    Tavo::ErrorStatus writeRawCode(unsigned short code);
    /// eEndOfFile (position kept) when fewer than 2 bytes remain; a null code is accepted.
    Tavo::ErrorStatus readRawCode(unsigned short *code);
    Tavo::ErrorStatus writeRawOffset(int offset);
    Tavo::ErrorStatus readRawOffset(int *offset);
    /// Replaces the data by size bytes of buffer from offset on and keeps the result as the
    /// filer status: eInvalidInput (nothing changed), eFilerError, eOutOfMemory or eEndOfFile.
    Tavo::ErrorStatus fillFrom(KtDbMemoryBlockBuffer *buffer, int offset, int size);
    /// Appends bytes 0 to length - 1 at buffer's position, the position set to 0 first. eOk
    /// for an empty filer; the buffer's status when it cannot grow.
    Tavo::ErrorStatus appendTo(KtDbMemoryBlockBuffer *buffer);

private:
    KtDbDatabase *m_pDatabase = nullptr;
};
