#pragma once

// The 64-bit CRCs, the length seeds and the page checksum of 2007-generation DWG pages.

#include "PvDatabaseExport.h"

#include <array>
#include <cstdint>

/// Tag of the CRC that shifts left (most significant bit first).
struct CrcN
{};

/// Tag of the reflected CRC (least significant bit first).
struct CrcR
{};

/// A table-driven 64-bit CRC. Both kinds take their input in the same order: 8-byte groups as
/// bytes 6 7 4 5 2 3 0 1, then a 4-byte rest as 2 3 0 1, a 2-byte rest as 0 1 and a last byte.
template <class Kind> class PVDATABASE_EXPORT PvDwgR21Crc64
{
public:
    /// The CRC of length bytes from the given register value. CrcN answers the complement of its
    /// final register, CrcR the register itself.
    static std::uint64_t calculate(const unsigned char *data, unsigned int length,
                                   std::uint64_t initial);
    /// The 256 table entries.
    static const std::array<std::uint64_t, 256> &table();
};

template <>
PVDATABASE_EXPORT std::uint64_t PvDwgR21Crc64<CrcN>::calculate(const unsigned char *data,
                                                               unsigned int length,
                                                               std::uint64_t initial);
template <>
PVDATABASE_EXPORT std::uint64_t PvDwgR21Crc64<CrcR>::calculate(const unsigned char *data,
                                                               unsigned int length,
                                                               std::uint64_t initial);
template <> PVDATABASE_EXPORT const std::array<std::uint64_t, 256> &PvDwgR21Crc64<CrcN>::table();
template <> PVDATABASE_EXPORT const std::array<std::uint64_t, 256> &PvDwgR21Crc64<CrcR>::table();

/// The page checksum (an Adler-like sum seeded from the length and seed) of length bytes; a 32-bit
/// value.
PVDATABASE_EXPORT std::uint64_t checksum(const unsigned char *data, unsigned int length,
                                         std::uint64_t seed);
/// The 64-bit seed of a count, from two steps of the 32-bit generator x -> x * 214013 + 2531011.
PVDATABASE_EXPORT std::uint64_t pvDwgR21LengthSeed(std::uint64_t count);
/// The seed of the release format's header data of the given length.
PVDATABASE_EXPORT std::uint64_t pvDwgR21ReleaseHeaderSeed(std::uint64_t length);

/// Visits length bytes in the byte order of the CRCs and the checksum.
template <class Visit>
inline void pvDwgR21ForEachByte(const unsigned char *data, unsigned int length, Visit &&visit)
{
    static constexpr unsigned char kGroup[8] = {6, 7, 4, 5, 2, 3, 0, 1};
    unsigned int i = 0;
    for (; length - i >= 8; i += 8)
        for (unsigned char g : kGroup)
            visit(data[i + g]);
    if (length - i >= 4) {
        visit(data[i + 2]), visit(data[i + 3]), visit(data[i]), visit(data[i + 1]);
        i += 4;
    }
    if (length - i >= 2) {
        visit(data[i]), visit(data[i + 1]);
        i += 2;
    }
    if (i < length)
        visit(data[i]);
}
