#pragma once

// The interface's in-memory byte stream.

#include "KtStreamBuf.h"
#include "PvDatabaseExport.h"

#include <cstdint>

/// A KtStreamBuf that keeps its bytes in a chain of equal pages, so it grows without moving
/// data and can be read and written anywhere up to its length. Reads and seeks beyond the
/// length throw PvErrorStatus(eEndOfFile), a seek type other than 0, 1 or 2 eInvalidInput, and a
/// page that cannot be allocated eOutOfMemory; a failed seek or read changes nothing.
class PVDATABASE_EXPORT KtMemoryStream : public KtStreamBuf
{
public:
    KTRX_DECLARE_CLASS(KtMemoryStream)

    /// A new empty stream with pages of pageDataSize bytes, owned by the caller; null for a
    /// size of 0.
    static KtMemoryStream *createNew(std::uint32_t pageDataSize);

    /// A name unique to the stream while it lives: "MemoryStream0x", its address in 16
    /// upper-case hexadecimal digits, ".TMP".
    KtString fileName() const override;

    virtual std::uint32_t pageDataSize() const = 0;
    /// Takes effect only while the stream has no pages and size is not 0; ignored otherwise,
    /// since existing pages keep the size they were made with.
    virtual void setPageDataSize(std::uint32_t size) = 0;
    /// Adds pages until they hold at least size bytes; position and length stay.
    virtual void reserve(std::uint64_t size) = 0;
};
