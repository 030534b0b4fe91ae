#pragma once

// The Reed-Solomon codes over GF(256) that protect the pages of 2007-generation DWG files.

#include "PvDatabaseExport.h"

#include <cstddef>
#include <cstdint>
#include <vector>

/// One Reed-Solomon code of 255-byte codewords with 8-bit symbols and alpha = 2: k data bytes
/// followed by 2t parity bytes. Built once by generate(), then only read.
class PVDATABASE_EXPORT PvRSCoder
{
public:
    PvRSCoder() = default;

    /// Builds the field from the eight coefficient flags (x^0..x^7) of its polynomial (x^8 is
    /// implied), the symbol width (8) and the number t (1..8) of byte errors corrected per
    /// codeword. Other widths and t outside 1..8 leave the coder empty (k() == 0).
    void generate(const unsigned char *fieldPoly, unsigned int bits, unsigned int t);
    /// Writes the 2t parity bytes of the k data bytes.
    void encode(const unsigned char *data, unsigned char *parity) const;
    /// Corrects one 255-byte codeword in place. Answers the number of bytes corrected (0 for a
    /// good codeword), or -1 when the damage is beyond the code and the codeword is left as it
    /// was; damage that looks like a correctable pattern is "corrected" into another codeword,
    /// which only the page's CRCs can tell.
    int decode(unsigned char *codeword) const;

    unsigned int k() const { return m_k; }

    unsigned int parityLength() const { return m_2t; }

    unsigned int t() const { return m_t; }

    /// Coefficient i (0..2t) of the generator in logarithm form, -1 for zero.
    int generatorLog(unsigned int i) const { return m_generator[i]; }

    /// For 16 codewords side by side, byte i of codeword j at lanes[j + stride * i]: a mask with
    /// bit j set unless codeword j is good as it stands. Where the check cannot take 16 at once
    /// (codes of other than 4 parity bytes, processors without the vector forms it takes) every bit is set,
    /// so that each codeword is decoded alone.
    std::uint32_t damagedOf16(const unsigned char *lanes, std::size_t stride) const;

private:
    /// True when the codeword's parity is the remainder of its data, which is when every
    /// syndrome is zero.
    bool isCodeword(const unsigned char *codeword) const;
    unsigned char mul(unsigned char a, unsigned char b) const;
    unsigned char div(unsigned char a, unsigned char b) const;

    unsigned int m_k = 0;
    unsigned int m_2t = 0;
    unsigned int m_t = 0;
    int m_generator[17] = {};
    int m_exp[256] = {};
    int m_log[256] = {};
    std::vector<unsigned char> m_modulo; // i mod 255 for every exponent sum the coder forms
    // For each feedback byte f, the 2t bytes f * g(x) without its leading term, the coefficient
    // of x^j in byte j + 16 - 2t: the division register is updated by one shift and one
    // exclusive or.
    std::vector<unsigned __int128> m_feedback;
    // The same in 64 bits (byte j + 8 - 2t) for codes of at most 8 parity bytes, the pages'
    // data code among them, whose register then needs no wide shifts; empty for wider codes.
    std::vector<std::uint64_t> m_feedback64;
    // For codes of 4 parity bytes (the pages' data code): 4 tables of 256 registers, table j
    // giving the register after a feedback byte and j zero bytes, so that the division takes
    // four data bytes a step; empty for other codes.
    std::vector<std::uint32_t> m_slices4;
    // For codes of 4 parity bytes: for each coefficient g_j (j = 0..3) of the generator, its
    // products with the 16 low nibbles, then with the 16 high nibbles, for the division of 16
    // codewords at once; empty for other codes.
    std::vector<unsigned char> m_nibbleProducts;
};
