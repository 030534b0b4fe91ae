#pragma once

// The random words and check block of 2007-generation DWG files.

#include "PvDatabaseExport.h"
#include "PvDwgCompressor.h"

#include <cstdint>

/// Fills data, from its start, with the byte sequence that scrambles and pads the paged DWG
/// containers: byte k is bits 16..23 of s after k + 1 steps of s = s * 0x343FD + 0x269EC3
/// (mod 2^32), s starting at 1.
PVDATABASE_EXPORT void generateRandom(PvBinaryData &data);

/// The generator of a file's padding and random header words. Its state words themselves are the
/// random numbers; a file stores the seed so that a reader can rebuild the same sequence.
class PVDATABASE_EXPORT PvDwgR21Random
{
public:
    /// Seeded from the system's random source.
    PvDwgR21Random();
    /// Seeded with the given seed, for files that must come out byte for byte the same.
    explicit PvDwgR21Random(std::uint64_t seed);

    /// Seeds from the system's random source, then as generate(seed).
    void generate();
    /// Rebuilds the state from the seed, sets the index to 0 and fills the output (generate1).
    void generate(std::uint64_t seed);
    /// Fills the 128 output words with the next state words, wrapping at 624.
    void generate1();

    /// Sets the index to 0.
    void update() { m_index = 0; }

    /// The pair of state words after position, moved 2 words on (back to 0 past the end), as one
    /// 64-bit value (low word first); position is updated.
    std::uint64_t pair(std::uint32_t &position) const;

    std::uint64_t seed() const { return m_seed; }

    std::uint32_t index() const { return m_index; }

    void setIndex(std::uint32_t index) { m_index = index % 624; }

    std::uint32_t state(unsigned int i) const { return m_state[i % 624]; }

    /// The 512 bytes of filler (the output words, little-endian).
    const unsigned char *filler() const { return m_bytes; }

private:
    std::uint64_t m_seed = 0;
    std::uint32_t m_index = 0;
    std::uint32_t m_state[624] = {};
    std::uint32_t m_output[128] = {};
    unsigned char m_bytes[512] = {};
};

/// The 40-byte check block at the end of the header page: two CRCs over words derived from three
/// random values, the third of which carries 10 flag bits.
struct PVDATABASE_EXPORT PvDwgR21CheckData
{
    std::uint64_t n = 0;
    std::uint64_t r = 0;
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    std::uint64_t c = 0;
    std::uint64_t work[8] = {};

    /// Draws A, B and C from the generator (storing C's position as its index), hides the low 10
    /// bits of flags in C and computes N and R.
    void initialize(PvDwgR21Random &random, std::uint64_t flags);
    std::uint64_t calculateCrcN();
    std::uint64_t calculateCrcR();
    /// The 40 bytes N, R, A, B, C, each little-endian.
    void store(unsigned char *bytes) const;

    /// Hides the 10 bits of v in the random value w: bit k at bit 59 - 6k.
    static std::uint64_t spreadFlags(std::uint64_t w, std::uint32_t v);
    /// Reads the 10 bits spreadFlags hid.
    static std::uint32_t gatherFlags(std::uint64_t w);
};
