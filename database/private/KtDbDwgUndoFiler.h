#pragma once

// Not public: the recorder that collects one object's undo data while it is open for write.

#include "KtDbDwgCopyFiler.h"
#include "PvDatabaseExport.h"

#include <vector>

class KtDbDatabase;
class KtDbStub;

/// An in-memory filer (filer type undo) holding a chain of sub-records: each a 16-bit code, its
/// payload and a 32-bit trailer with the position where it began. The trailer of the current
/// sub-record is written when the next one starts or when the data leaves the filer.
class PVDATABASE_EXPORT KtDbDwgUndoFiler : public KtDbDwgCopyFiler
{
public:
    KTRX_DECLARE_CLASS(KtDbDwgUndoFiler)

    KtDbDwgUndoFiler(KtDbStub *stub, unsigned short opCode);
    ~KtDbDwgUndoFiler() override;

    int filerType() const override;

    /// The bytes themselves (a 16-bit raw length, then the bytes; 2 zero bytes for an empty
    /// chunk), since undo data outlives the caller's buffer.
    Tavo::ErrorStatus writeBChunk(const hqs_binary &chunk) override;
    /// A fresh ktutNewBuffer copy; eEndOfFile, nothing allocated, when the bytes run short.
    Tavo::ErrorStatus readBChunk(hqs_binary *chunk) override;

    /// The stub's database; null without stub.
    KtDbDatabase *database() const;

    KtDbStub *stub() const { return m_pStub; }

    unsigned short opCode() const { return m_opCode; }

    /// The code as 2 raw little-endian bytes at the position, whatever the filer status.
    /// eOk or eOutOfMemory.
    Tavo::ErrorStatus writeSubOpCode(unsigned short code);
    /// eEndOfFile (position kept) when fewer than 2 bytes remain; a null code is accepted.
    Tavo::ErrorStatus readSubOpCode(unsigned short *code);
    /// The offset as 4 raw little-endian bytes, never in the compact integer form.
    Tavo::ErrorStatus writeOffset(int offset);
    Tavo::ErrorStatus readOffset(int *offset);

    /// Commits the collected data to the database's undo controller. eNoDatabase without
    /// database; eOk with the data kept when there is no controller or undo is off.
    Tavo::ErrorStatus flushOut();
    /// Closes the current sub-record and appends the whole data to buffer.
    Tavo::ErrorStatus flushOut(KtDbMemoryBlockBuffer *buffer);
    /// Replaces the data by size bytes of buffer from offset on. eInvalidInput (nothing changed)
    /// for a null buffer, a negative offset or a size below 1; eFilerError when the offset lies
    /// beyond the buffer; eEndOfFile when fewer bytes were there (those are kept).
    Tavo::ErrorStatus flushIn(KtDbMemoryBlockBuffer *buffer, int offset, int size);

    void pushTransactionOffset(int offset) { m_transactionOffsets.push_back(offset); }

    void popTransactionOffset();
    /// 0 when there is none.
    int getTopTransactionOffset() const;

    int getNumOfTransactionOffsets() const { return static_cast<int>(m_transactionOffsets.size()); }

    void clearTransactionOffsets() { m_transactionOffsets.clear(); }

    void setGeneralOpenOffsetInTransaction(int offset) { m_generalOpenOffset = offset; }

    int getGeneralOpenOffsetInTransaction() const { return m_generalOpenOffset; }

    /// Where the sub-record now being written began; -1 before the first one. The object model
    /// reads and sets it directly.
    int m_curSubRecordStart = -1;

private:
    std::vector<int> m_transactionOffsets;
    int m_generalOpenOffset = -1;
    KtDbStub *m_pStub;
    unsigned short m_opCode;
};
