#pragma once

// A memory stream whose content ends inside a byte.

#include "PvDatabaseExport.h"
#include "PvFlatMemBuf.h"

#include <cstdint>

/// A growable memory stream that also records how many bits of it are valid, for bit runs
/// moved whole between bit streams (the tail of an object record). The bit length is only
/// recorded: setting it neither grows nor cuts the bytes.
class PVDATABASE_EXPORT PvBitFlatMemBuf : public PvFlatMemBuf
{
public:
    PvBitFlatMemBuf() = default;
    ~PvBitFlatMemBuf() override;

    std::uint64_t bitLength() const { return m_bitLength; }

    void setBitLength(std::uint64_t bits) { m_bitLength = bits; }

    /// The bytes; null while the buffer has no storage.
    unsigned char *data() { return buffer(); }

    const unsigned char *data() const { return buffer(); }

private:
    std::uint64_t m_bitLength = 0;
};
