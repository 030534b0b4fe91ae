#pragma once

// The LZ77 coder of the 2007-generation DWG pages.

#include "PvDatabaseExport.h"
#include "PvDwgCompressor.h"
#include "TavoErrorStatus.h"

#include <cstdint>
#include <vector>

/// Copies n literal bytes from their stored (shuffled) order in src to their plain order in dst.
PVDATABASE_EXPORT void readLiteralData(unsigned char *dst, const unsigned char *src, int n);
/// Copies n plain bytes from src to dst in the stored (shuffled) order; the inverse of
/// readLiteralData.
PVDATABASE_EXPORT void writeLiteralData(unsigned char *dst, const unsigned char *src, int n);

/// The coder of the 2007-generation container. One instance serves calls in sequence; it keeps no
/// state between calls beyond its 4 MiB match table. The decoder stops at the end of its input
/// and at the end of its output, whichever comes first, and never reads or writes outside them;
/// lastStatus() tells how the last decompress ended.
class PVDATABASE_EXPORT PvDwgR21Compressor : public PvDwgCompressor
{
public:
    PvDwgR21Compressor();
    ~PvDwgR21Compressor() override;

    void compress(const PvBinaryData &input, PvBinaryData &output) override;
    void compress(const std::uint8_t *data, std::uint32_t length, PvBinaryData &output) override;
    void decompress(const PvBinaryData &input, PvBinaryData &output,
                    std::uint32_t expandedSize) override;
    void decompress(const std::uint8_t *data, std::uint32_t length, std::uint8_t *output,
                    std::uint32_t outputSize) override;

    /// How the last decompress ended: eOk when the input was used up at an instruction boundary;
    /// eBufferTooSmall when the next literal run or match did not fit the output (the bytes
    /// before it are written); eDwgNeedsRecovery when an instruction reached past the input or
    /// copied from before the start of the output.
    Tavo::ErrorStatus lastStatus() const { return m_status; }

    /// The number of bytes the last decompress wrote.
    std::uint32_t lastLength() const { return m_written; }

private:
    bool findMatch();
    void writeLiteralOpcode();
    void writeCompressedOpcode();

    std::vector<const std::uint8_t *> m_hashTable; // 131072 buckets of 4 slots, made by compress
    PvBinaryData *m_output = nullptr;
    const std::uint8_t *m_cursor = nullptr;
    const std::uint8_t *m_inputEnd = nullptr;
    const std::uint8_t *m_inputStart = nullptr;
    std::int32_t m_opcode = 0;
    std::int32_t m_offset = 0;
    std::int32_t m_length = 0;
    std::int32_t m_literalCount = 0;
    Tavo::ErrorStatus m_status = Tavo::eOk;
    std::uint32_t m_written = 0;
};
