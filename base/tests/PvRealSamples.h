// Reals and their texts for the exactness tests of the real conversions.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

namespace PvRealSamples {

// A million samples in an optimised build; the sanitized build checks fewer so that it stays
// within seconds.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kCount = 100000;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int kCount = 100000;
#else
constexpr int kCount = 1000000;
#endif
#else
constexpr int kCount = 1000000;
#endif

inline double fromBits(std::uint64_t bits)
{
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

inline std::uint64_t toBits(double v)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

// A finite double drawn over the whole exponent range, subnormals included.
inline double anyFinite(std::mt19937_64 &rng)
{
    for (;;) {
        const double v = fromBits(rng());
        if (std::isfinite(v))
            return v;
    }
}

// A drawing coordinate: |x| below 1e7 with a full mantissa.
inline double coordinate(std::mt19937_64 &rng)
{
    return std::uniform_real_distribution<double>(-1e7, 1e7)(rng);
}

// Decimal text of many shapes: shortest digits, fixed and scientific with random digit counts,
// long mantissas, and exact halves between neighbouring doubles (ties to even), with or without
// a far digit that tips them.
inline std::string text(std::mt19937_64 &rng)
{
    char buf[1200];
    const unsigned kind = static_cast<unsigned>(rng() % 16);
    int n = 0;
    switch (kind) {
    case 0:
    case 1:
    case 2: {
        const auto r = std::to_chars(buf, buf + sizeof buf, anyFinite(rng));
        n = static_cast<int>(r.ptr - buf);
        break;
    }
    case 3:
    case 4:
    case 5:
        n = std::snprintf(buf, sizeof buf, "%.*e", static_cast<int>(rng() % 26), anyFinite(rng));
        break;
    case 6:
    case 7:
    case 8:
    case 9:
        n = std::snprintf(buf, sizeof buf, "%.*f", static_cast<int>(rng() % 18), coordinate(rng));
        break;
    case 10:
    case 11: {
        // 20 to 40 random digits with a point somewhere and an exponent.
        const int digits = 20 + static_cast<int>(rng() % 21);
        const int point = static_cast<int>(rng() % digits);
        for (int i = 0; i < digits; ++i) {
            if (i == point)
                buf[n++] = '.';
            buf[n++] = static_cast<char>('0' + rng() % 10);
        }
        n += std::snprintf(buf + n, sizeof buf - n, "e%d", static_cast<int>(rng() % 640) - 340);
        break;
    }
    case 12: {
        // Coordinates near the subnormal range and the top of the range.
        const int e = static_cast<int>(rng() % 2 == 0 ? 290 + rng() % 19 : -(300 + rng() % 25));
        n = std::snprintf(buf, sizeof buf, "%llu.%llue%d",
                          static_cast<unsigned long long>(rng() % 100),
                          static_cast<unsigned long long>(rng() % 1000000000000ULL), e);
        break;
    }
    default: {
        // The exact half between a double and the next one up: its expansion ends in 5.
        // Extended precision holds it exactly for normal doubles.
        // Most are of moderate size, whose expansions are short; one in eight spans the range.
        const bool wide = rng() % 8 == 0;
        const int binaryExp =
                wide ? static_cast<int>(rng() % 1980) - 990 : static_cast<int>(rng() % 200) - 100;
        const double v = std::ldexp(fromBits((rng() >> 12) | 0x3FF0000000000000ULL), binaryExp);
        const long double half = (static_cast<long double>(v)
                                  + static_cast<long double>(std::nextafter(v, INFINITY)))
                                 / 2;
        n = std::snprintf(buf, sizeof buf, "%.*Le", wide ? 780 : 160, half);
        // Drop trailing zeros, then sometimes add a far digit that decides the rounding.
        char *e = std::strchr(buf, 'e');
        std::string exponent(e);
        char *z = e;
        while (z[-1] == '0')
            --z;
        std::string body(buf, z);
        if (kind == 15)
            body += "0001";
        return body + exponent;
    }
    }
    return std::string(buf, static_cast<size_t>(n));
}

} // namespace PvRealSamples
