#pragma once

// Not public: the UTF-16 little-endian texts of 2007 and later files.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

/// The UTF-16 units of a wide text; a character above U+FFFF becomes a surrogate pair. Null
/// gives no units.
inline std::u16string pvDwgUtf16Units(const wchar_t *text)
{
    std::u16string units;
    for (const wchar_t *p = text; p != nullptr && *p != L'\0'; ++p) {
        const auto code = static_cast<std::uint32_t>(*p);
        if (code > 0xFFFF && code <= 0x10FFFF) {
            units.push_back(char16_t(0xD800 + ((code - 0x10000) >> 10)));
            units.push_back(char16_t(0xDC00 + ((code - 0x10000) & 0x3FF)));
        } else {
            units.push_back(char16_t(code));
        }
    }
    return units;
}

/// Cuts units to at most most units without splitting a pair; true when anything was cut.
inline bool pvDwgUtf16Fit(std::u16string &units, std::size_t most)
{
    if (units.size() <= most)
        return false;
    std::size_t keep = most;
    if (keep > 0 && units[keep - 1] >= 0xD800 && units[keep - 1] < 0xDC00)
        --keep;
    units.resize(keep);
    return true;
}

/// Appends units to out as 16-bit little-endian values.
inline void pvDwgUtf16Append(const std::u16string &units, std::vector<unsigned char> &out)
{
    out.reserve(out.size() + 2 * units.size());
    for (const char16_t unit : units) {
        out.push_back(static_cast<unsigned char>(unit & 0xFF));
        out.push_back(static_cast<unsigned char>(unit >> 8));
    }
}

/// A text of the side sections as the 2007 and later writers put it. counted16: a 16-bit count
/// of units with the terminator, the units and the terminator; else a 32-bit count of bytes and
/// the units. A text too long for its count is cut so that count and units agree (a pair is not
/// split): the answer is then true.
inline bool pvDwgUtf16SectionText(const wchar_t *text, bool counted16,
                                  std::vector<unsigned char> &out)
{
    std::u16string units = pvDwgUtf16Units(text);
    const bool cut = pvDwgUtf16Fit(units, counted16 ? 0xFFFE : 0x3FFFFFFF);
    if (counted16) {
        units.push_back(0);
        out.push_back(static_cast<unsigned char>(units.size() & 0xFF));
        out.push_back(static_cast<unsigned char>(units.size() >> 8));
    } else {
        const auto bytes = static_cast<std::uint32_t>(2 * units.size());
        for (int shift = 0; shift < 32; shift += 8)
            out.push_back(static_cast<unsigned char>(bytes >> shift));
    }
    pvDwgUtf16Append(units, out);
    return cut;
}

/// The characters of size bytes of 16-bit little-endian units into out (room for size / 2 + 1
/// of them), a surrogate pair joined into one character; an odd last byte is not read. With
/// stopAtZero the text ends at its first zero unit. A zero follows the characters; answers their
/// count.
inline std::size_t pvDwgUtf16Decode(const unsigned char *bytes, std::size_t size, bool stopAtZero,
                                    wchar_t *out)
{
    std::size_t n = 0;
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        std::uint32_t unit = bytes[i] | std::uint32_t(bytes[i + 1]) << 8;
        if (unit == 0 && stopAtZero)
            break;
        if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < size) {
            const std::uint32_t low = bytes[i + 2] | std::uint32_t(bytes[i + 3]) << 8;
            if (low >= 0xDC00 && low < 0xE000) {
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        out[n++] = static_cast<wchar_t>(unit);
    }
    out[n] = L'\0';
    return n;
}

/// The text of size bytes of 16-bit little-endian units, as pvDwgUtf16Decode reads them.
inline std::wstring pvDwgUtf16Text(const unsigned char *bytes, std::size_t size, bool stopAtZero)
{
    std::wstring wide(size / 2 + 1, L'\0');
    wide.resize(pvDwgUtf16Decode(bytes, size, stopAtZero, &wide[0]));
    return wide;
}
