#pragma once

// SHX font files made in memory, and one fuzz input read as an SHX file with every character
// drawn and measured.

#include "KtGeExtents3d.h"
#include "KtGeMatrix3d.h"
#include "KtShxFont.h"
#include "PvFlatMemBufWrapper.h"
#include "PvGiRecordingGeometry.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace PvShxFontFuzz {

using Bytes = std::vector<std::uint8_t>;

/// One shape: its code, its name and its program (which should end with a 0 byte).
struct Shape
{
    std::uint16_t code;
    std::string name;
    Bytes program;
};

struct Range
{
    std::uint16_t first;
    std::uint16_t last;
};

inline void put16(Bytes &out, std::uint32_t value)
{
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

inline void put32(Bytes &out, std::uint32_t value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

inline Bytes definition(const Shape &shape)
{
    Bytes out(shape.name.begin(), shape.name.end());
    out.push_back(0);
    out.insert(out.end(), shape.program.begin(), shape.program.end());
    return out;
}

/// A shape file or text font: signature, first and last code, count, index, definitions.
inline Bytes fontFile(const std::string &signature, const std::vector<Shape> &shapes)
{
    Bytes out(signature.begin(), signature.end());
    put16(out, shapes.empty() ? 0 : shapes.front().code);
    put16(out, shapes.empty() ? 0 : shapes.back().code);
    put16(out, static_cast<std::uint32_t>(shapes.size()));
    for (const Shape &shape : shapes) {
        put16(out, shape.code);
        put16(out, static_cast<std::uint32_t>(definition(shape).size()));
    }
    for (const Shape &shape : shapes) {
        const Bytes def = definition(shape);
        out.insert(out.end(), def.begin(), def.end());
    }
    return out;
}

/// A unifont: signature, count, then code, length and definition per record.
inline Bytes unifontFile(const std::vector<Shape> &shapes)
{
    const std::string signature = "SHXFMT-086 unifont 1.0\r\n\x1A";
    Bytes out(signature.begin(), signature.end());
    put16(out, static_cast<std::uint32_t>(shapes.size()));
    for (const Shape &shape : shapes) {
        const Bytes def = definition(shape);
        put16(out, shape.code);
        put16(out, static_cast<std::uint32_t>(def.size()));
        out.insert(out.end(), def.begin(), def.end());
    }
    return out;
}

inline const std::string &bigFontSignature()
{
    static const std::string signature = "SHXFMT-086 bigfont 1.0\r\n\x1A";
    return signature;
}

/// Where the file offset of a big font's first index entry is stored.
inline std::size_t bigFontFirstOffsetAt(std::size_t rangeCount)
{
    return bigFontSignature().size() + 6 + 4 * rangeCount + 4;
}

/// A big font: signature, header word, counts, ranges, index with file offsets, then the data,
/// which start with the information shape (a name and the five bytes info).
inline Bytes bigFontFile(const std::vector<Range> &ranges, const std::vector<Shape> &shapes,
                         const Bytes &info)
{
    const std::string &signature = bigFontSignature();
    Bytes out(signature.begin(), signature.end());
    put16(out, 0);
    put16(out, static_cast<std::uint32_t>(shapes.size()));
    put16(out, static_cast<std::uint32_t>(ranges.size()));
    for (const Range &range : ranges) {
        put16(out, range.first);
        put16(out, range.last);
    }
    Bytes data = definition(Shape{0, "big", info});
    std::size_t at = out.size() + 8 * shapes.size() + data.size();
    for (const Shape &shape : shapes) {
        const Bytes def = definition(shape);
        put16(out, shape.code);
        put16(out, static_cast<std::uint32_t>(def.size()));
        put32(out, static_cast<std::uint32_t>(at));
        at += def.size();
        data.insert(data.end(), def.begin(), def.end());
    }
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

/// The font of the bytes, read through a memory stream that createFont takes over; null when
/// they hold no SHX file. The bytes must outlive nothing: the stream is gone on return.
inline KtShxFont *load(const Bytes &bytes)
{
    auto *stream = new PvFlatMemBufWrapper;
    stream->open(bytes.empty() ? nullptr : bytes.data(), static_cast<std::uint32_t>(bytes.size()),
                 0);
    return KtShxFont::createFont(stream);
}

/// One fuzz input read as an SHX file; every character is drawn and measured in a few modes.
inline int checkFont(const std::uint8_t *data, std::size_t size)
{
    if (size > (1u << 20))
        return 0;
    const Bytes bytes(data, data + size);
    KtShxFont *font = load(bytes);
    if (font == nullptr)
        return 0;
    PvGiRecordingGeometry geometry;
    KtGeMatrix3d shear;
    shear(0, 1) = 0.3;
    static const std::uint16_t modes[] = {
            0, PvTextProperties::kTextVertical | PvTextProperties::kTextUnderline,
            PvTextProperties::kTextExtentsOnly,
            PvTextProperties::kTextObliqued | PvTextProperties::kTextOverline};
    std::vector<std::uint16_t> codes;
    for (const auto &entry : font->shapeIndex())
        codes.push_back(entry.first);
    codes.push_back(0);
    for (std::uint16_t mode : modes) {
        for (std::uint16_t code : codes) {
            PvTextProperties properties;
            properties.flags = mode;
            KtGePoint2d advance;
            (void)font->drawCharacter(static_cast<wchar_t>(code), advance, &geometry, nullptr,
                                      properties, 0);
            KtGeExtents3d extents;
            (void)font->drawCharacter(static_cast<wchar_t>(code), advance, &geometry, extents,
                                      &shear, properties, 7);
        }
        geometry.polylines.clear();
    }
    KtFont::release(font);
    return 0;
}

} // namespace PvShxFontFuzz
