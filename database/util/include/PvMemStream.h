#pragma once

// Typed streams over a memory buffer.

#include "PvDatabaseExport.h"
#include "PvFlatMemBuf.h"
#include "PvStream.h"

#include <cstdint>

/// A typed stream over a PvFlatMemBuf that it does not own. Without a buffer it behaves as an
/// empty PvBufStream.
class PVDATABASE_EXPORT PvMemStream : public PvBufStream
{
public:
    explicit PvMemStream(PvFlatMemBuf *buffer = nullptr) : m_pBuffer(buffer) {}

    PvStreamBuf *streamBuf() override;
    const PvStreamBuf *streamBuf() const override;

    /// The buffer's bytes; null without a buffer or before anything was stored.
    virtual unsigned char *memBuf();
    virtual const unsigned char *memBuf() const;
    /// The buffer's capacity, or length() without a buffer.
    virtual std::uint64_t bufSize();
    /// Sets the buffer's length; nothing without a buffer.
    virtual void resize(std::uint64_t size);
    /// Grows the buffer's capacity; nothing without a buffer.
    virtual void reserve(std::uint64_t size);

protected:
    PvFlatMemBuf *m_pBuffer;
};

/// A typed memory stream that owns its buffer.
class PVDATABASE_EXPORT PvFlatMemStream : public PvMemStream
{
public:
    /// An empty stream at position 0 with room for reserveSize bytes.
    explicit PvFlatMemStream(std::uint32_t reserveSize = 0);
    ~PvFlatMemStream() override;
};
