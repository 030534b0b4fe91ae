// Stream wrappers that keep a running CRC of the bytes passing through them.
#include "PvStreamWithCrc.h"

#include <array>
#include <cstring>
#if defined(__x86_64__)
#include <immintrin.h>
#define PV_CRC16_CARRYLESS 1
#endif

namespace {

template <class T, T Poly> constexpr std::array<T, 256> makeTable()
{
    std::array<T, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        T c = static_cast<T>(i);
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? static_cast<T>((c >> 1) ^ Poly) : static_cast<T>(c >> 1);
        table[i] = c;
    }
    return table;
}

constexpr std::array<std::uint16_t, 256> kCrc16Table = makeTable<std::uint16_t, 0xA001>();
constexpr std::array<std::uint32_t, 256> kCrc32Table = makeTable<std::uint32_t, 0xEDB88320u>();

static_assert(kCrc16Table[1] == 0xC0C1 && kCrc16Table[2] == 0xC181 && kCrc16Table[3] == 0x0140,
              "the CRC-16 table of the reflected polynomial 0xA001");

// Slice k: the CRC of a byte followed by k zero bytes, so that eight bytes go in one step.
constexpr std::array<std::array<std::uint16_t, 256>, 8> makeCrc16Slices()
{
    std::array<std::array<std::uint16_t, 256>, 8> slices{};
    slices[0] = kCrc16Table;
    for (unsigned k = 1; k < 8; ++k)
        for (unsigned i = 0; i < 256; ++i) {
            const std::uint16_t c = slices[k - 1][i];
            slices[k][i] = static_cast<std::uint16_t>((c >> 8) ^ kCrc16Table[c & 0xFF]);
        }
    return slices;
}

constexpr std::array<std::array<std::uint16_t, 256>, 8> kCrc16Slices = makeCrc16Slices();

// The CRC after the eight bytes from p, from crc.
inline std::uint16_t crc16Eight(std::uint16_t crc, const unsigned char *p)
{
    const unsigned b0 = p[0] ^ (crc & 0xFF);
    const unsigned b1 = p[1] ^ (crc >> 8);
    return static_cast<std::uint16_t>(kCrc16Slices[7][b0] ^ kCrc16Slices[6][b1]
                                      ^ kCrc16Slices[5][p[2]] ^ kCrc16Slices[4][p[3]]
                                      ^ kCrc16Slices[3][p[4]] ^ kCrc16Slices[2][p[5]]
                                      ^ kCrc16Slices[1][p[6]] ^ kCrc16Slices[0][p[7]]);
}

#if defined(PV_CRC16_CARRYLESS)

// x^power modulo the polynomial (x^16 + x^15 + x^2 + 1), as a reflected 64-bit word (bit i the
// coefficient of x^(63 - i)).
constexpr std::uint64_t crc16PowerMod(unsigned power)
{
    std::uint32_t v = 1;
    for (unsigned i = 0; i < power; ++i) {
        v <<= 1;
        if (v & 0x10000u)
            v ^= 0x18005u;
    }
    std::uint64_t reflected = 0;
    for (int i = 0; i < 16; ++i)
        reflected |= std::uint64_t((v >> i) & 1) << (63 - i);
    return reflected;
}

// The CRC of count bytes (count % 16 not 1) from seed. Zero bytes before a run leave a CRC
// from 0 at 0, so the run goes as whole 16-byte blocks after the zeros that fill its first one,
// the seed joining its first two bytes. The bytes taken so far stand as one 128-bit polynomial
// A (the first byte highest) equal to them modulo the polynomial; each block appends as
// A x^128 + block, A's halves carried by x^192 and x^128 through carry-less products with x^191
// and x^127 (a product of reflected words is one degree low). The CRC of A's sixteen bytes
// from 0 is then the run's.
__attribute__((target("pclmul,ssse3"))) std::uint16_t
crc16Fold(const unsigned char *data, std::size_t count, std::uint16_t seed)
{
    constexpr std::uint64_t k191 = crc16PowerMod(191);
    constexpr std::uint64_t k127 = crc16PowerMod(127);
    const __m128i k = _mm_set_epi64x(static_cast<long long>(k127), static_cast<long long>(k191));
    const std::size_t pad = (16 - count % 16) % 16;
    // The first block: the seed over the first two bytes, all moved pad bytes up behind zeros
    // by one shuffle (a control byte with its top bit set gives a zero). The run has more than
    // 16 bytes to read.
    alignas(16) static constexpr signed char kShift[32] = {
            -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
            0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15};
    const __m128i head = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i *>(data)),
                                       _mm_cvtsi32_si128(seed));
    __m128i a = _mm_shuffle_epi8(
            head, _mm_loadu_si128(reinterpret_cast<const __m128i *>(kShift + 16 - pad)));
    for (const unsigned char *p = data + 16 - pad, *end = data + count; p < end; p += 16)
        a = _mm_xor_si128(
                _mm_xor_si128(_mm_clmulepi64_si128(a, k, 0x00), _mm_clmulepi64_si128(a, k, 0x11)),
                _mm_loadu_si128(reinterpret_cast<const __m128i *>(p)));
    // The CRC of A's bytes is A x^16 modulo the polynomial. With A = A1 x^64 + A0 (A1 the low
    // word), T = A1 x^80 + A0 x^16 stands below x^80: the product with x^79 and A0 two bytes on.
    // T = T1 x^64 + T0 folds the same way, T1 (the low word's top two bytes) by x^63, into U
    // below x^64 (the high word). U = Uh x^16 + Ul leaves Uh x^16 modulo the polynomial, the CRC
    // of Uh's six bytes, and Ul, its last two bytes.
    constexpr std::uint64_t k79 = crc16PowerMod(79);
    constexpr std::uint64_t k63 = crc16PowerMod(63);
    const __m128i tail = _mm_set_epi64x(static_cast<long long>(k63), static_cast<long long>(k79));
    const __m128i high = _mm_unpackhi_epi64(_mm_setzero_si128(), a);
    const __m128i t = _mm_xor_si128(_mm_clmulepi64_si128(a, tail, 0x00), _mm_srli_si128(high, 2));
    const __m128i u = _mm_xor_si128(_mm_clmulepi64_si128(t, tail, 0x10),
                                    _mm_unpackhi_epi64(_mm_setzero_si128(), t));
    const auto w = static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(u, u)));
    return static_cast<std::uint16_t>(
            kCrc16Slices[5][w & 0xFF] ^ kCrc16Slices[4][(w >> 8) & 0xFF]
            ^ kCrc16Slices[3][(w >> 16) & 0xFF] ^ kCrc16Slices[2][(w >> 24) & 0xFF]
            ^ kCrc16Slices[1][(w >> 32) & 0xFF] ^ kCrc16Slices[0][(w >> 40) & 0xFF] ^ (w >> 48));
}

bool crc16HasCarryless()
{
    static const bool has =
            __builtin_cpu_supports("pclmul") != 0 && __builtin_cpu_supports("ssse3") != 0;
    return has;
}

#endif

} // namespace

std::uint16_t pvCrc16(std::uint16_t seed, const void *bytes, std::size_t count)
{
    const auto *p = static_cast<const unsigned char *>(bytes);
    std::uint16_t crc = seed;
    std::size_t i = 0;
#if defined(PV_CRC16_CARRYLESS)
    // Runs of a few blocks or more fold 16 bytes a step by carry-less products.
    if (count >= 32 && crc16HasCarryless()) {
        // A lone byte before whole blocks goes first: the seed then starts the first block.
        if (count % 16 == 1) {
            crc = static_cast<std::uint16_t>((crc >> 8) ^ kCrc16Table[(crc ^ p[0]) & 0xFF]);
            ++p;
            --count;
        }
        return crc16Fold(p, count, crc);
    }
#endif
    // Eight bytes at a time: the CRC folds into the first two, each byte then takes the slice of
    // the bytes after it.
    for (; i + 8 <= count; i += 8)
        crc = crc16Eight(crc, p + i);
    for (; i < count; ++i)
        crc = static_cast<std::uint16_t>((crc >> 8) ^ kCrc16Table[(crc ^ p[i]) & 0xFF]);
    return crc;
}

std::uint32_t pvCrc32(std::uint32_t seed, const void *bytes, std::size_t count)
{
    const auto *p = static_cast<const unsigned char *>(bytes);
    std::uint32_t crc = seed;
    for (std::size_t i = 0; i < count; ++i)
        crc = (crc >> 8) ^ kCrc32Table[(crc ^ p[i]) & 0xFF];
    return crc;
}

PvStreamWithCrc::~PvStreamWithCrc() = default;

bool PvStreamWithCrc::isEOS()
{
    return m_pStream->isEOS();
}

std::uint64_t PvStreamWithCrc::tell()
{
    return m_pStream->tell();
}

std::uint64_t PvStreamWithCrc::length()
{
    return m_pStream->length();
}

void PvStreamWithCrc::truncate()
{
    m_pStream->truncate();
}

std::uint64_t PvStreamWithCrc::seek(std::uint64_t offset, PvIO::SeekType type)
{
    return m_pStream->seek(offset, type);
}

unsigned char PvStreamWithCrc::readByte()
{
    const unsigned char byte = m_pStream->readByte();
    crc8(byte);
    return byte;
}

unsigned char PvStreamWithCrc::readByte(std::uint64_t position)
{
    const unsigned char byte = m_pStream->readByte(position);
    crc8(byte);
    return byte;
}

void PvStreamWithCrc::writeByte(unsigned char byte)
{
    crc8(byte);
    m_pStream->writeByte(byte);
}

void PvStreamWithCrc::writeByte(std::uint64_t position, unsigned char byte)
{
    crc8(byte);
    m_pStream->writeByte(position, byte);
}

void PvStreamWithCrc::readBytes(void *buf, std::uint32_t count)
{
    m_pStream->readBytes(buf, count);
    crc8(buf, count);
}

void PvStreamWithCrc::readBytes(std::uint64_t position, void *buf, std::uint32_t count)
{
    m_pStream->readBytes(position, buf, count);
    crc8(buf, count);
}

void PvStreamWithCrc::writeBytes(const void *buf, std::uint32_t count)
{
    crc8(buf, count);
    m_pStream->writeBytes(buf, count);
}

void PvStreamWithCrc::writeBytes(std::uint64_t position, const void *buf, std::uint32_t count)
{
    crc8(buf, count);
    m_pStream->writeBytes(position, buf, count);
}

void PvStreamWithCrc::getBytes(void *buf, std::uint32_t count)
{
    m_pStream->getBytes(m_pStream->tell(), buf, count);
}

void PvStreamWithCrc::getBytes(std::uint64_t position, void *buf, std::uint32_t count)
{
    m_pStream->getBytes(position, buf, count);
}

void PvStreamWithCrc::setBytes(const void *buf, std::uint32_t count)
{
    m_pStream->setBytes(m_pStream->tell(), buf, count);
}

void PvStreamWithCrc::setBytes(std::uint64_t position, const void *buf, std::uint32_t count)
{
    m_pStream->setBytes(position, buf, count);
}

PvStreamWithCrc16::~PvStreamWithCrc16() = default;

void PvStreamWithCrc16::crc8(unsigned char byte)
{
    m_crc = pvCrc16(m_crc, &byte, 1);
}

void PvStreamWithCrc16::crc8(const void *bytes, std::uint32_t count)
{
    if (bytes)
        m_crc = pvCrc16(m_crc, bytes, count);
}

PvStreamWithCrc32::~PvStreamWithCrc32() = default;

void PvStreamWithCrc32::crc8(unsigned char byte)
{
    m_crc = pvCrc32(m_crc, &byte, 1);
}

void PvStreamWithCrc32::crc8(const void *bytes, std::uint32_t count)
{
    if (bytes)
        m_crc = pvCrc32(m_crc, bytes, count);
}
