#pragma once

// Small SFNT files with a naming table, built in memory, and one fuzz input read as a font
// through getTrueTypeFontParams over a memory stream.

#include "KtFontServices.h"
#include "KtString.h"
#include "PvFlatMemBuf.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace PvDbTrueTypeNameFuzz {

/// One name record: encoding, name ID and the string's bytes as stored.
struct NameRecord
{
    std::uint16_t platform;
    std::uint16_t encoding;
    std::uint16_t nameId;
    std::string bytes;
};

inline void put16(std::string &out, std::uint32_t value)
{
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
    out.push_back(static_cast<char>(value & 0xFF));
}

inline void put32(std::string &out, std::uint32_t value)
{
    put16(out, value >> 16);
    put16(out, value & 0xFFFF);
}

/// The UTF-16 big-endian bytes of text (code points above 0xFFFF as surrogate pairs).
inline std::string utf16be(const std::wstring &text)
{
    std::string out;
    for (wchar_t c : text) {
        const std::uint32_t cp = static_cast<std::uint32_t>(c);
        if (cp > 0xFFFF) {
            put16(out, 0xD800 + ((cp - 0x10000) >> 10));
            put16(out, 0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            put16(out, cp);
        }
    }
    return out;
}

/// A Windows-platform family (name ID 1) or subfamily (2) record in UTF-16.
inline NameRecord unicodeName(std::uint16_t nameId, const std::wstring &text)
{
    return NameRecord{3, 1, nameId, utf16be(text)};
}

/// A font whose offset table starts at base within the file it is placed in: tag, a "head"
/// record with no data and a "name" table holding records.
inline std::string font(const std::vector<NameRecord> &records, const std::string &tag = "",
                        std::uint32_t base = 0)
{
    std::string out;
    if (tag.empty())
        put32(out, 0x00010000);
    else
        out += tag.substr(0, 4);
    put16(out, 2);
    put16(out, 32);
    put16(out, 1);
    put16(out, 0);
    const std::uint32_t nameAt = base + 12 + 2 * 16;
    out += "head";
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    out += "name";
    put32(out, 0);
    put32(out, nameAt);
    put32(out, 0);
    const std::uint32_t storage = 6 + 12 * static_cast<std::uint32_t>(records.size());
    put16(out, 0);
    put16(out, static_cast<std::uint32_t>(records.size()));
    put16(out, storage);
    std::string strings;
    for (const NameRecord &record : records) {
        put16(out, record.platform);
        put16(out, record.encoding);
        put16(out, 0x409);
        put16(out, record.nameId);
        put16(out, static_cast<std::uint32_t>(record.bytes.size()));
        put16(out, static_cast<std::uint32_t>(strings.size()));
        strings += record.bytes;
    }
    return out + strings;
}

/// A collection of the fonts, each given by its name records, with the version major.minor.
inline std::string collection(const std::vector<std::vector<NameRecord>> &fonts,
                              std::uint16_t major = 1, std::uint16_t minor = 0)
{
    std::string header = "ttcf";
    put16(header, major);
    put16(header, minor);
    put32(header, static_cast<std::uint32_t>(fonts.size()));
    std::uint32_t at = 12 + 4 * static_cast<std::uint32_t>(fonts.size());
    std::string body;
    for (const auto &records : fonts) {
        put32(header, at);
        const std::string one = font(records, "", at);
        body += one;
        at += static_cast<std::uint32_t>(one.size());
    }
    return header + body;
}

/// Reads one input as a font from a memory stream: family, bold and italic.
inline bool run(const std::uint8_t *data, std::size_t size, KtString &family, bool &bold,
                bool &italic)
{
    PvFlatMemBuf stream;
    if (size)
        stream.writeBytes(data, static_cast<std::uint32_t>(size));
    stream.rewind();
    return getTrueTypeFontParams(&stream, family, bold, italic);
}

inline void run(const std::uint8_t *data, std::size_t size)
{
    KtString family;
    bool bold = false;
    bool italic = false;
    (void)run(data, size, family, bold, italic);
}

} // namespace PvDbTrueTypeNameFuzz
