// Reed-Solomon codes over GF(256).
#include "PvRSCoder.h"

#include <cstring>
#if defined(__x86_64__)
#include <immintrin.h>
#define PV_RS_BYTE_SHUFFLE 1
#endif

namespace {

constexpr int kRsN = 255;

#if defined(PV_RS_BYTE_SHUFFLE)

// The division of 16 codewords of 4 parity bytes at once, as isCodeword divides one: the
// register's four bytes of each codeword in r0..r3, each data byte, highest first, joining the
// top one as feedback, whose products with g's coefficients (from the tables of its two
// nibbles) move down the register. A codeword is good when its register ends equal to its
// parity.
__attribute__((target("avx"))) std::uint32_t rsDamagedOf16(const unsigned char *lanes,
                                                           std::size_t stride, unsigned int k,
                                                           const unsigned char *nibbles)
{
    auto table = [nibbles](int at) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i *>(nibbles + 16 * at));
    };
    const __m128i low0 = table(0), high0 = table(1), low1 = table(2), high1 = table(3);
    const __m128i low2 = table(4), high2 = table(5), low3 = table(6), high3 = table(7);
    const __m128i nibble = _mm_set1_epi8(0x0F);
    __m128i r0 = _mm_setzero_si128(), r1 = r0, r2 = r0, r3 = r0;
    const unsigned char *row = lanes + stride * k;
    for (unsigned int i = k; i > 0; --i) {
        row -= stride;
        const __m128i f =
                _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i *>(row)), r3);
        const __m128i lo = _mm_and_si128(f, nibble);
        const __m128i hi = _mm_and_si128(_mm_srli_epi16(f, 4), nibble);
        r3 = _mm_xor_si128(r2,
                           _mm_xor_si128(_mm_shuffle_epi8(low3, lo), _mm_shuffle_epi8(high3, hi)));
        r2 = _mm_xor_si128(r1,
                           _mm_xor_si128(_mm_shuffle_epi8(low2, lo), _mm_shuffle_epi8(high2, hi)));
        r1 = _mm_xor_si128(r0,
                           _mm_xor_si128(_mm_shuffle_epi8(low1, lo), _mm_shuffle_epi8(high1, hi)));
        r0 = _mm_xor_si128(_mm_shuffle_epi8(low0, lo), _mm_shuffle_epi8(high0, hi));
    }
    auto parity = [lanes, stride, k](unsigned int j) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i *>(lanes + stride * (k + j)));
    };
    const __m128i same = _mm_and_si128(
            _mm_and_si128(_mm_cmpeq_epi8(r0, parity(0)), _mm_cmpeq_epi8(r1, parity(1))),
            _mm_and_si128(_mm_cmpeq_epi8(r2, parity(2)), _mm_cmpeq_epi8(r3, parity(3))));
    return ~static_cast<std::uint32_t>(_mm_movemask_epi8(same)) & 0xFFFFu;
}

bool rsHasVectorForms()
{
    static const bool has = __builtin_cpu_supports("avx");
    return has;
}

#endif

} // namespace

void PvRSCoder::generate(const unsigned char *fieldPoly, unsigned int bits, unsigned int t)
{
    m_k = m_2t = m_t = 0;
    if (bits != 8 || t < 1 || t > 8 || !fieldPoly)
        return;
    int alpha8 = 0;
    for (int i = 0; i < 8; ++i) {
        m_exp[i] = 1 << i;
        if (fieldPoly[i])
            alpha8 |= 1 << i;
    }
    m_exp[8] = alpha8;
    for (int i = 9; i < kRsN; ++i)
        m_exp[i] = m_exp[i - 1] < 128 ? m_exp[i - 1] * 2 : ((m_exp[i - 1] ^ 128) * 2) ^ alpha8;
    m_exp[255] = m_exp[0];
    for (int &l : m_log)
        l = -1;
    for (int i = 0; i < kRsN; ++i)
        m_log[m_exp[i]] = i;
    m_modulo.resize(t * 512 + 256);
    for (std::size_t i = 0; i < m_modulo.size(); ++i)
        m_modulo[i] = static_cast<unsigned char>(i % kRsN);

    // g(x) = (x + a^1)(x + a^2)...(x + a^2t), built in polynomial form, then taken to logarithms.
    const unsigned int n2t = 2 * t;
    int g[17] = {};
    g[0] = m_exp[1];
    g[1] = 1;
    for (unsigned int i = 2; i <= n2t; ++i) {
        g[i] = 1;
        for (unsigned int j = i - 1; j > 0; --j)
            g[j] = g[j - 1]
                   ^ mul(static_cast<unsigned char>(g[j]), static_cast<unsigned char>(m_exp[i]));
        g[0] = mul(static_cast<unsigned char>(g[0]), static_cast<unsigned char>(m_exp[i]));
    }
    for (unsigned int i = 0; i < 17; ++i)
        m_generator[i] = i <= n2t ? m_log[g[i]] : -1;
    m_t = t;
    m_2t = n2t;
    m_k = kRsN - n2t;

    // Left-aligned in the 128 bits, so that the register's top byte is always its highest.
    const unsigned int align = 8 * (16 - n2t);
    m_feedback.assign(256, 0);
    for (unsigned int f = 1; f < 256; ++f) {
        unsigned __int128 v = 0;
        for (unsigned int j = 0; j < n2t; ++j)
            v |= static_cast<unsigned __int128>(
                         mul(static_cast<unsigned char>(f), static_cast<unsigned char>(g[j])))
                 << (8 * j + align);
        m_feedback[f] = v;
    }
    m_feedback64.clear();
    if (n2t <= 8) {
        m_feedback64.assign(256, 0);
        for (unsigned int f = 1; f < 256; ++f)
            m_feedback64[f] = static_cast<std::uint64_t>(m_feedback[f] >> 64);
    }
    m_slices4.clear();
    if (n2t == 4) {
        m_slices4.assign(4 * 256, 0);
        for (unsigned int f = 0; f < 256; ++f)
            m_slices4[f] = static_cast<std::uint32_t>(m_feedback64[f] >> 32);
        for (unsigned int j = 1; j < 4; ++j) {
            for (unsigned int f = 0; f < 256; ++f) {
                const std::uint32_t before = m_slices4[(j - 1) * 256 + f];
                m_slices4[j * 256 + f] = (before << 8) ^ m_slices4[before >> 24];
            }
        }
    }
    m_nibbleProducts.clear();
    if (n2t == 4) {
        m_nibbleProducts.assign(4 * 32, 0);
        for (unsigned int j = 0; j < 4; ++j) {
            const auto coefficient = static_cast<unsigned char>(g[j]);
            for (unsigned int n = 0; n < 16; ++n) {
                m_nibbleProducts[32 * j + n] = mul(coefficient, static_cast<unsigned char>(n));
                m_nibbleProducts[32 * j + 16 + n] =
                        mul(coefficient, static_cast<unsigned char>(n << 4));
            }
        }
    }
}

std::uint32_t PvRSCoder::damagedOf16(const unsigned char *lanes, std::size_t stride) const
{
#if defined(PV_RS_BYTE_SHUFFLE)
    if (!m_nibbleProducts.empty() && rsHasVectorForms())
        return rsDamagedOf16(lanes, stride, m_k, m_nibbleProducts.data());
#else
    (void)lanes;
    (void)stride;
#endif
    return 0xFFFFu;
}

bool PvRSCoder::isCodeword(const unsigned char *codeword) const
{
    // The data x^2t d(x) divided by g(x), highest coefficient first, as the encoder does; the
    // codeword is one exactly when the remainder equals its parity, as g's roots are the
    // syndromes' points.
    if (!m_slices4.empty()) {
        // The division is linear in the register and the data, so four steps fold into one:
        // the next four data bytes, highest first, join the register's four bytes and each of
        // them is carried through the steps left by its table.
        const std::uint32_t *t = m_slices4.data();
        std::uint32_t r = 0;
        int i = static_cast<int>(m_k) - 1;
        for (; i >= 3; i -= 4) {
            // Bytes i - 3 .. i as one little-endian word: byte i the highest.
            std::uint32_t data;
            std::memcpy(&data, codeword + i - 3, 4);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
            data = __builtin_bswap32(data);
#endif
            r ^= data;
            r = t[3 * 256 + (r >> 24)] ^ t[2 * 256 + ((r >> 16) & 0xFF)]
                ^ t[256 + ((r >> 8) & 0xFF)] ^ t[r & 0xFF];
        }
        for (; i >= 0; --i)
            r = (r << 8) ^ t[static_cast<unsigned char>(codeword[i] ^ (r >> 24))];
        for (unsigned int j = 0; j < 4; ++j) {
            if (static_cast<unsigned char>(r >> (8 * j)) != codeword[m_k + j])
                return false;
        }
        return true;
    }
    if (!m_feedback64.empty()) {
        const std::uint64_t *feedback = m_feedback64.data();
        std::uint64_t r = 0;
        for (int i = static_cast<int>(m_k) - 1; i >= 0; --i)
            r = (r << 8) ^ feedback[static_cast<unsigned char>(codeword[i] ^ (r >> 56))];
        const unsigned int align = 8 * (8 - m_2t);
        for (unsigned int j = 0; j < m_2t; ++j) {
            if (static_cast<unsigned char>(r >> (8 * j + align)) != codeword[m_k + j])
                return false;
        }
        return true;
    }
    const unsigned __int128 *feedback = m_feedback.data();
    unsigned __int128 r = 0;
    for (int i = static_cast<int>(m_k) - 1; i >= 0; --i)
        r = (r << 8)
            ^ feedback[static_cast<unsigned char>(codeword[i]
                                                  ^ static_cast<unsigned char>(r >> 120))];
    const unsigned int align = 8 * (16 - m_2t);
    for (unsigned int j = 0; j < m_2t; ++j) {
        if (static_cast<unsigned char>(r >> (8 * j + align)) != codeword[m_k + j])
            return false;
    }
    return true;
}

unsigned char PvRSCoder::mul(unsigned char a, unsigned char b) const
{
    if (a == 0 || b == 0)
        return 0;
    return static_cast<unsigned char>(m_exp[(m_log[a] + m_log[b]) % kRsN]);
}

unsigned char PvRSCoder::div(unsigned char a, unsigned char b) const
{
    if (a == 0 || b == 0)
        return 0;
    return static_cast<unsigned char>(m_exp[(m_log[a] - m_log[b] + kRsN) % kRsN]);
}

void PvRSCoder::encode(const unsigned char *data, unsigned char *parity) const
{
    if (m_k == 0)
        return;
    unsigned char p[16] = {};
    const unsigned int top = m_2t - 1;
    for (int i = static_cast<int>(m_k) - 1; i >= 0; --i) {
        const int f = m_log[data[i] ^ p[top]];
        if (f == -1) {
            for (unsigned int j = top; j > 0; --j)
                p[j] = p[j - 1];
            p[0] = 0;
            continue;
        }
        for (unsigned int j = top; j > 0; --j) {
            p[j] = m_generator[j] == -1 ? p[j - 1]
                                        : static_cast<unsigned char>(
                                                p[j - 1] ^ m_exp[m_modulo[m_generator[j] + f]]);
        }
        p[0] = static_cast<unsigned char>(m_exp[m_modulo[m_generator[0] + f]]);
    }
    std::memcpy(parity, p, m_2t);
}

int PvRSCoder::decode(unsigned char *codeword) const
{
    if (m_k == 0)
        return -1;
    // The data bytes are the high coefficients x^2t..x^254 and the parity the low ones, as the
    // encoder divides them.
    // Undamaged codewords, nearly all of them, are told by one division.
    if (isCodeword(codeword))
        return 0;
    const unsigned int n2t = m_2t;
    auto power = [this, n2t](unsigned int pos) { return pos < m_k ? pos + n2t : pos - m_k; };

    unsigned char s[16] = {};
    bool clean = true;
    for (unsigned int i = 1; i <= n2t; ++i) {
        unsigned char sum = 0;
        for (unsigned int pos = 0; pos < static_cast<unsigned int>(kRsN); ++pos) {
            // codeword[pos] times alpha^(i * power(pos)), added through the logarithms: both
            // below 255, so one subtraction reduces their sum.
            if (const unsigned char c = codeword[pos]) {
                const unsigned int e = m_log[c] + (i * power(pos)) % kRsN;
                sum ^= static_cast<unsigned char>(m_exp[e >= unsigned(kRsN) ? e - kRsN : e]);
            }
        }
        s[i - 1] = sum;
        clean = clean && sum == 0;
    }
    if (clean)
        return 0;

    // Berlekamp-Massey: the shortest error locator lambda that generates the syndromes.
    unsigned char lambda[17] = {1}, prev[17] = {1}, tmp[17];
    unsigned int degree = 0, shift = 1;
    unsigned char lastDiscrepancy = 1;
    for (unsigned int n = 0; n < n2t; ++n) {
        unsigned char d = s[n];
        for (unsigned int i = 1; i <= degree; ++i)
            d ^= mul(lambda[i], s[n - i]);
        if (d == 0) {
            ++shift;
            continue;
        }
        const unsigned char scale = div(d, lastDiscrepancy);
        std::memcpy(tmp, lambda, sizeof tmp);
        for (unsigned int i = 0; i + shift <= n2t; ++i)
            lambda[i + shift] ^= mul(scale, prev[i]);
        if (2 * degree <= n) {
            degree = n + 1 - degree;
            std::memcpy(prev, tmp, sizeof prev);
            lastDiscrepancy = d;
            shift = 1;
        } else {
            ++shift;
        }
    }
    if (degree > m_t)
        return -1;

    // Chien search over the 255 positions, then Forney's values.
    unsigned int where[8];
    unsigned int found = 0;
    for (unsigned int pos = 0; pos < static_cast<unsigned int>(kRsN); ++pos) {
        const unsigned int inv = (kRsN - power(pos)) % kRsN;
        unsigned char v = 0;
        for (unsigned int i = 0; i <= degree; ++i)
            v ^= mul(lambda[i], static_cast<unsigned char>(m_exp[(i * inv) % kRsN]));
        if (v != 0)
            continue;
        if (found == degree)
            return -1;
        where[found++] = pos;
    }
    if (found != degree)
        return -1;

    unsigned char omega[16] = {};
    for (unsigned int i = 0; i < n2t; ++i)
        for (unsigned int j = 0; j <= degree && j <= i; ++j)
            omega[i] ^= mul(s[i - j], lambda[j]);
    unsigned char value[8];
    for (unsigned int e = 0; e < found; ++e) {
        const unsigned int inv = (kRsN - power(where[e])) % kRsN;
        unsigned char num = 0, den = 0;
        for (unsigned int i = 0; i < n2t; ++i)
            num ^= mul(omega[i], static_cast<unsigned char>(m_exp[(i * inv) % kRsN]));
        for (unsigned int i = 1; i <= degree; i += 2)
            den ^= mul(lambda[i], static_cast<unsigned char>(m_exp[((i - 1) * inv) % kRsN]));
        if (den == 0)
            return -1;
        value[e] = div(num, den);
    }
    for (unsigned int e = 0; e < found; ++e)
        codeword[where[e]] ^= value[e];
    return static_cast<int>(found);
}
