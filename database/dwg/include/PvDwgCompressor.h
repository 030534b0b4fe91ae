#pragma once

// The coders of the page data of paged DWG containers.

#include "PvBinaryData.h"
#include "PvDatabaseExport.h"

#include <cstdint>
#include <vector>

/// A byte coder: compresses a whole input into a new array and expands coded bytes into an
/// output of a size the caller knows. No data; one instance serves calls in sequence.
class PVDATABASE_EXPORT PvDwgCompressor
{
public:
    virtual ~PvDwgCompressor();

    /// Codes all of the input; the output is replaced.
    virtual void compress(const PvBinaryData &input, PvBinaryData &output) = 0;
    /// Codes length bytes from data; the output is replaced.
    virtual void compress(const std::uint8_t *data, std::uint32_t length, PvBinaryData &output) = 0;
    /// Sets the output's length to expandedSize and expands the whole input into it.
    virtual void decompress(const PvBinaryData &input, PvBinaryData &output,
                            std::uint32_t expandedSize) = 0;
    /// Expands length coded bytes into the output buffer of outputSize bytes.
    virtual void decompress(const std::uint8_t *data, std::uint32_t length, std::uint8_t *output,
                            std::uint32_t outputSize) = 0;
};
