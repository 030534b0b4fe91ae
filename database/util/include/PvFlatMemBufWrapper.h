#pragma once

// A memory stream buffer over bytes the caller keeps.

#include "PvDatabaseExport.h"
#include "PvFlatMemBuf.h"

#include <cstdint>

/// Reads and writes a fixed block of the caller's in place. The block never grows: a write that
/// would pass its end is dropped whole, without an error; reads past the end throw as for any
/// PvFlatMemBuf.
class PVDATABASE_EXPORT PvFlatMemBufWrapper : public PvFlatMemBuf
{
public:
    PvFlatMemBufWrapper() = default;
    ~PvFlatMemBufWrapper() override;

    /// Wraps size bytes at data, which must stay valid and, for writing, writable until close()
    /// or another open(); the position becomes position. A null data wraps nothing.
    void open(const void *data, std::uint32_t size, std::uint64_t position) override;
    /// Forgets the block: no bytes, size 0, position 0.
    void close() override;

    std::uint64_t length() override;
    std::uint64_t bufSize() const override;
    unsigned char *buffer() override;
    const unsigned char *buffer() const override;
    /// The size becomes the position.
    void truncate() override;

    void writeByte(unsigned char byte) override;
    /// Stores the byte and moves there when position is inside the block.
    void writeByte(std::uint64_t position, unsigned char byte) override;
    void writeBytes(const void *buf, std::uint32_t count) override;
    /// Stores the bytes and moves to position when they fit inside the block.
    void writeBytes(std::uint64_t position, const void *buf, std::uint32_t count) override;

    /// These do nothing: the block keeps its size.
    void setlength(std::uint64_t length) override;
    void resize(std::uint64_t length) override;
    std::uint64_t reserve(std::uint64_t capacity) override;

private:
    unsigned char *m_pData = nullptr;
    std::uint32_t m_size = 0;
};
