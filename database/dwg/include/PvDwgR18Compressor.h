#pragma once

// The LZ77 byte coder of the 2004-generation DWG container (also used by 2010 and 2013 files).

#include "PvDatabaseExport.h"
#include "PvDwgCompressor.h"
#include "PvVector.h"

#include <cstdint>
#include <memory>

/// Codes pages of the 2004 container: an optional opening literal run of 4 bytes or more, then
/// matches each followed by its literal run, then the end marker 11 00 00. The search is greedy
/// over a hash table of 32768 last positions, cleared at each call.
///
/// Expanding checks the stream: a read past the coded bytes, a write past the output, a match
/// reaching before the start of the output or an opcode 0x00..0x0F where an instruction is due
/// throws PvErrorStatus(Tavo::eDwgNeedsRecovery); the output bytes not yet written are then
/// zeroed. A stream that ends before the output is full leaves the rest zeroed;
/// expandedLength() tells how many bytes the last call produced.
class PVDATABASE_EXPORT PvDwgR18Compressor : public PvDwgCompressor
{
public:
    PvDwgR18Compressor();
    ~PvDwgR18Compressor() override;
    PvDwgR18Compressor(const PvDwgR18Compressor &) = delete;
    PvDwgR18Compressor &operator=(const PvDwgR18Compressor &) = delete;

    /// An empty input gives 11 00 00. An input of 1 to 3 bytes has no coding: it throws
    /// PvErrorStatus(Tavo::eInvalidInput) and leaves the output as it was.
    void compress(const PvBinaryData &input, PvBinaryData &output) override;
    void compress(const std::uint8_t *data, std::uint32_t length, PvBinaryData &output) override;
    void decompress(const PvBinaryData &input, PvBinaryData &output,
                    std::uint32_t expandedSize) override;
    void decompress(const std::uint8_t *data, std::uint32_t length, std::uint8_t *output,
                    std::uint32_t outputSize) override;

    /// The number of bytes the last decompress wrote before it ended or failed.
    std::uint32_t expandedLength() const { return m_expanded; }

private:
    /// A slot holds the position it last saw, counted over all the inputs this coder has coded,
    /// each call's from more than the farthest match offset past the last call's end: a slot of
    /// an earlier call is out of reach, as an empty slot (0) is, so the table is never cleared.
    PvVector<std::uint64_t> m_hash;
    std::uint64_t m_positionBase = 0xC000; // the position of the next call's first byte
    PvBinaryData m_coded;                  // the room compress makes its stream in
    const std::uint8_t *m_inputStart = nullptr;
    const std::uint8_t *m_cursor = nullptr;
    const std::uint8_t *m_inputEnd = nullptr;
    std::uint8_t *m_outputCursor = nullptr;
    std::uint32_t m_expanded = 0;
};
