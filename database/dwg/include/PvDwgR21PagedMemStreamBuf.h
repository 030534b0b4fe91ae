#pragma once

// The paged section stream of 2007-generation DWG files: so far its Reed-Solomon page coding.

#include "PvDatabaseExport.h"

class PvRSCoder;

/// The section stream of the 2007-generation container. Its page coding interleaves the
/// codewords of a page byte by byte, so that a burst of damage spreads over many codewords.
class PVDATABASE_EXPORT PvDwgR21PagedMemStreamBuf
{
public:
    /// Codes length input bytes into ceil(length / k) codewords and writes them interleaved,
    /// 255 bytes per codeword, to output; the last codeword's data is completed from padding.
    static void encode(unsigned char *output, const unsigned char *input, unsigned int length,
                       const PvRSCoder &code, const unsigned char *padding);
    /// Corrects the count interleaved codewords at input and writes the first length data bytes
    /// (at most count * k) to output. Answers the number of codewords beyond repair (copied as
    /// they stand), 0 when every codeword is good or was corrected.
    static int decode(unsigned char *output, const unsigned char *input, unsigned int length,
                      unsigned int count, const PvRSCoder &code);
    /// Writes the parity of each k-byte block of data one after the other to parity, without the
    /// data itself; the last block is completed from padding.
    static void encodeRS(const unsigned char *data, unsigned int length, const PvRSCoder &code,
                         unsigned char *parity, const unsigned char *padding);
};
