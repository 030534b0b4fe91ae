// The 64-bit CRCs, the length seeds and the page checksum of 2007-generation DWG pages.
#include "PvDwgR21Crc64.h"

#include <algorithm>
#include <cstring>
#if defined(__x86_64__)
#include <immintrin.h>
#define PV_CRC64_CARRYLESS 1
#endif

namespace {

constexpr std::uint64_t kCrcNPoly = 0x42F0E1EBA9EA3693ull;
constexpr std::uint64_t kCrcRPoly = 0x95AC9329AC4BC9B5ull; // 0xAD93D23594C935A9 reflected

std::array<std::uint64_t, 256> makeCrcNTable()
{
    std::array<std::uint64_t, 256> t{};
    for (std::uint64_t i = 0; i < 256; ++i) {
        std::uint64_t c = i << 56;
        for (int b = 0; b < 8; ++b)
            c = (c & (1ull << 63)) ? (c << 1) ^ kCrcNPoly : c << 1;
        t[i] = c;
    }
    return t;
}

std::array<std::uint64_t, 256> makeCrcRTable()
{
    std::array<std::uint64_t, 256> t{};
    for (std::uint64_t i = 0; i < 256; ++i) {
        std::uint64_t c = i;
        for (int b = 0; b < 8; ++b)
            c = (c & 1) ? (c >> 1) ^ kCrcRPoly : c >> 1;
        t[i] = c;
    }
    return t;
}

} // namespace

template <> const std::array<std::uint64_t, 256> &PvDwgR21Crc64<CrcN>::table()
{
    static const std::array<std::uint64_t, 256> t = makeCrcNTable();
    return t;
}

template <> const std::array<std::uint64_t, 256> &PvDwgR21Crc64<CrcR>::table()
{
    static const std::array<std::uint64_t, 256> t = makeCrcRTable();
    return t;
}

template <>
std::uint64_t PvDwgR21Crc64<CrcN>::calculate(const unsigned char *data, unsigned int length,
                                             std::uint64_t initial)
{
    const std::array<std::uint64_t, 256> &t = table();
    std::uint64_t reg = initial;
    pvDwgR21ForEachByte(data, length,
                        [&](unsigned char b) { reg = (reg << 8) ^ t[(reg >> 56) ^ b]; });
    return ~reg;
}

namespace {

// For the reflected CRC, table k gives the register after a byte and k zero bytes, so that the
// eight steps of an 8-byte group become eight look-ups.
const std::array<std::array<std::uint64_t, 256>, 8> &crcRSlices()
{
    static const std::array<std::array<std::uint64_t, 256>, 8> slices = [] {
        std::array<std::array<std::uint64_t, 256>, 8> s{};
        s[0] = PvDwgR21Crc64<CrcR>::table();
        for (std::size_t k = 1; k < 8; ++k)
            for (std::size_t i = 0; i < 256; ++i)
                s[k][i] = (s[k - 1][i] >> 8) ^ s[0][s[k - 1][i] & 0xFF];
        return s;
    }();
    return slices;
}

// The eight bytes at p as a little-endian word.
inline std::uint64_t pvDwgR21LoadLittle64(const unsigned char *p)
{
    std::uint64_t w;
    std::memcpy(&w, p, 8);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    w = __builtin_bswap64(w);
#endif
    return w;
}

// The register after the 16 bytes of a 128-bit value, the first in its lowest byte, taken in
// their plain order from register 0: one step of the eight tables per half.
inline std::uint64_t pvDwgR21ReduceTwoWords(std::uint64_t low, std::uint64_t high)
{
    const auto &s = crcRSlices();
    auto step = [&s](std::uint64_t reg) {
        return s[7][reg & 0xFF] ^ s[6][(reg >> 8) & 0xFF] ^ s[5][(reg >> 16) & 0xFF]
               ^ s[4][(reg >> 24) & 0xFF] ^ s[3][(reg >> 32) & 0xFF] ^ s[2][(reg >> 40) & 0xFF]
               ^ s[1][(reg >> 48) & 0xFF] ^ s[0][reg >> 56];
    };
    return step(step(low) ^ high);
}

#if defined(PV_CRC64_CARRYLESS)

// x^power modulo the CRC's polynomial, as a reflected register (bit i the coefficient of
// x^(63 - i)).
std::uint64_t pvDwgR21PowerMod(unsigned int power)
{
    constexpr std::uint64_t kNormal = 0xAD93D23594C935A9ull;
    std::uint64_t v = 1;
    for (unsigned int i = 0; i < power; ++i)
        v = (v << 1) ^ ((v >> 63) != 0 ? kNormal : 0);
    std::uint64_t reflected = 0;
    for (int i = 0; i < 64; ++i)
        reflected |= ((v >> i) & 1) << (63 - i);
    return reflected;
}

// The register after count 16-byte blocks, each 8-byte group in the CRCs' byte order, from
// initial. The bytes consumed so far stand as one 128-bit polynomial A (the first byte highest,
// the register joining the first 8 bytes), the register being A x^64 modulo the polynomial;
// each block appends as A x^128 + block, A's two halves carried by x^192 and x^128 through
// carry-less products with x^191 and x^127, as a product of reflected words is one degree low.
__attribute__((target("pclmul"))) std::uint64_t
pvDwgR21FoldBlocks(const unsigned char *data, std::size_t count, std::uint64_t initial)
{
    static const __m128i k = _mm_set_epi64x(static_cast<long long>(pvDwgR21PowerMod(127)),
                                            static_cast<long long>(pvDwgR21PowerMod(191)));
    // Each group's four 16-bit units in reverse order: bytes 6 7 4 5 2 3 0 1.
    auto block = [data](std::size_t i) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + 16 * i));
        return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0x1B), 0x1B);
    };
    __m128i a = _mm_xor_si128(block(0), _mm_set_epi64x(0, static_cast<long long>(initial)));
    for (std::size_t i = 1; i < count; ++i)
        a = _mm_xor_si128(
                _mm_xor_si128(_mm_clmulepi64_si128(a, k, 0x00), _mm_clmulepi64_si128(a, k, 0x11)),
                block(i));
    return pvDwgR21ReduceTwoWords(
            static_cast<std::uint64_t>(_mm_cvtsi128_si64(a)),
            static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(a, a))));
}

bool pvDwgR21HasCarryless()
{
    static const bool has = __builtin_cpu_supports("pclmul") != 0;
    return has;
}

#endif

} // namespace

template <>
std::uint64_t PvDwgR21Crc64<CrcR>::calculate(const unsigned char *data, unsigned int length,
                                             std::uint64_t initial)
{
    const auto &s = crcRSlices();
    std::uint64_t reg = initial;
    unsigned int i = 0;
#if defined(PV_CRC64_CARRYLESS)
    // Pages and maps, kilobytes long, fold 16 bytes a step by carry-less products.
    if (length >= 64 && pvDwgR21HasCarryless()) {
        reg = pvDwgR21FoldBlocks(data, length / 16, reg);
        i = length / 16 * 16;
    }
#endif
    for (; length - i >= 8; i += 8) {
        // The group's bytes in their order 6 7 4 5 2 3 0 1, the first lowest: the word's four
        // 16-bit units in reverse order (halves exchanged, then the units in each half).
        std::uint64_t w = pvDwgR21LoadLittle64(data + i);
        w = w >> 32 | w << 32;
        w = (w >> 16 & 0x0000FFFF0000FFFFull) | (w & 0x0000FFFF0000FFFFull) << 16;
        reg ^= w;
        reg = s[7][reg & 0xFF] ^ s[6][(reg >> 8) & 0xFF] ^ s[5][(reg >> 16) & 0xFF]
              ^ s[4][(reg >> 24) & 0xFF] ^ s[3][(reg >> 32) & 0xFF] ^ s[2][(reg >> 40) & 0xFF]
              ^ s[1][(reg >> 48) & 0xFF] ^ s[0][reg >> 56];
    }
    const std::array<std::uint64_t, 256> &t = s[0];
    pvDwgR21ForEachByte(data + i, length - i,
                        [&](unsigned char b) { reg = (reg >> 8) ^ t[(reg ^ b) & 0xFF]; });
    return reg;
}

std::uint64_t checksum(const unsigned char *data, unsigned int length, std::uint64_t seed)
{
    const std::uint32_t x = static_cast<std::uint32_t>(seed + length);
    const std::uint32_t l = x * 214013u + 2531011u;
    if (length == 0)
        return l;
    std::uint64_t s1 = l & 0xFFFF, s2 = l >> 16;
    // Reduced every 5552 bytes (a multiple of 8, so the byte order holds), as the sums of the
    // format are taken modulo 65521 only at the end.
    for (unsigned int done = 0; done < length;) {
        const unsigned int chunk = std::min(5552u, length - done);
        pvDwgR21ForEachByte(data + done, chunk, [&](unsigned char b) {
            s1 += b;
            s2 += s1;
        });
        s1 %= 65521;
        s2 %= 65521;
        done += chunk;
    }
    return (static_cast<std::uint64_t>(s2) << 16) | s1;
}

std::uint64_t pvDwgR21LengthSeed(std::uint64_t count)
{
    const std::uint64_t l1 = count * 214013u + 2531011u;
    const std::uint32_t l2 = static_cast<std::uint32_t>(l1 * 214013u + 2531011u);
    return (static_cast<std::uint64_t>(l2) << 32) | l1;
}

std::uint64_t pvDwgR21ReleaseHeaderSeed(std::uint64_t length)
{
    return length * 0x34407A9FC6809ull + static_cast<std::uint32_t>(length + 2531011u)
           + 0x269F411E00EFB7ull;
}
