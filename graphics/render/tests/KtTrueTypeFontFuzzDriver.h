#pragma once

// One fuzz input read as a font file from memory, and a few of its characters built, drawn
// through a geometry and the world draw on both roads, and measured.

#include "KtGeExtents3d.h"
#include "KtTrueTypeFontFT.h"
#include "KtTrueTypeFontTestSupport.h"
#include "PvFlatMemBufWrapper.h"

#include <cstddef>
#include <cstdint>

namespace KtTrueTypeFontFuzz {

/// 0 for every input: a font that does not open is a valid answer.
inline int checkFont(const std::uint8_t *data, std::size_t size)
{
    if (size > UINT32_MAX)
        return 0;
    auto *stream = new PvFlatMemBufWrapper;
    stream->open(data, static_cast<std::uint32_t>(size), 0);
    KtTrueTypeFontFT font;
    if (font.initialize(stream) != Tavo::eOk)
        return 0;

    PvVector<wchar_t> available;
    (void)font.getAvailableChars(available);
    wchar_t chars[16] = {L'A', L'x', L'O', L'B', L'i', L' ', wchar_t(0xA0), wchar_t(0xFFFF)};
    int count = 8;
    for (int i = 0; i < available.length() && count < 16; ++i)
        chars[count++] = available[i];

    PvTextProperties properties;
    properties.flags = PvTextProperties::kTextUnderline | PvTextProperties::kTextOverline;
    properties.trackingFactor = 1.25;
    PvTtfRecordingGeometry geometry;
    PvTtfRecordingWorldDraw worldDraw;
    KtGeExtents3d extents;
    for (int i = 0; i < count; ++i) {
        KtGePoint2d advance;
        (void)font.drawCharacter(chars[i], advance, nullptr, extents, nullptr, properties, 7);
        (void)font.drawCharacter(chars[i], advance, &worldDraw, nullptr, properties, 0, true);
        (void)font.drawCharacter(chars[i], advance, &geometry, nullptr, properties, 0);
        (void)font.drawCharacter(chars[i], advance, &worldDraw, nullptr, properties, 4, true);
        KtGePoint3d over[2], under[2];
        (void)font.getScore(chars[i], advance, over, under, properties);
    }
    // Every face list refers to points of its glyph only.
    for (int i = 0; i < count; ++i) {
        const std::shared_ptr<PvTtfInfo> glyph = font.findGlyph(chars[i]);
        if (!glyph)
            continue;
        for (int k = 0; k < glyph->faceList.length();) {
            const int n = glyph->faceList[k] < 0 ? -glyph->faceList[k] : glyph->faceList[k];
            for (int j = 1; j <= n && k + j < glyph->faceList.length(); ++j) {
                const int index = glyph->faceList[k + j];
                if (index < 0 || index >= glyph->shellVertexCount
                    || index >= static_cast<int>(glyph->points.size()))
                    __builtin_trap();
            }
            k += 1 + n;
        }
    }
    tagLOGFONTW *logFont = nullptr;
    font.getLogFontW(&logFont);
    PvTtfDescriptor descriptor;
    font.descriptor(descriptor);
    return 0;
}

} // namespace KtTrueTypeFontFuzz
