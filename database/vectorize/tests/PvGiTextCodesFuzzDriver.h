#pragma once

// Converts a text (UTF-8 input) code by code with each form of the special-code conversion and
// measures it with the extents world draw, checking that no conversion moves the cursor before
// the text or past its terminator. Shared by the fuzz harness and the test that replays its
// seeds.
//
// The first byte chooses the options: bit 0 keep-toggles, bits 1-2 the code page (0, 932, 936,
// 1252), bit 3 a big font, bits 4-5 the main font's kind flags (none, 4, 8, 2), bit 6 a
// TrueType main font, bit 7 a face name that decides the diameter sign.

#include "KtFont.h"
#include "KtGeExtents3d.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "KtGiImpTextStyle.h"
#include "KtGiTextCodes.h"
#include "KtGiTextStyle.h"
#include "KtGiWorldDrawForExtent.h"
#include "KtRxModuleGlobal.h"
#include "PvCharMapper.h"
#include "PvVector.h"
#include "PvWin32Types.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <vector>

namespace PvGiTextCodesFuzz {

constexpr std::size_t kMaxBytes = 4096;

/// Holds every third code and takes 0x81 to 0xFE as lead bytes, so that every choice between
/// the fonts goes both ways; its glyphs are unit squares.
class FuzzFont : public KtFont
{
public:
    FuzzFont(std::uint32_t kind, bool shxFont, const wchar_t *faceName) : m_shx(shxFont)
    {
        setFlags(kind);
        if (faceName != nullptr) {
            std::wcsncpy(m_log.lfFaceName, faceName, 31);
            m_hasFace = true;
        }
    }

    Tavo::ErrorStatus initialize(PvStreamBuf *) override { return Tavo::eOk; }

    bool isShxFont() override { return m_shx; }

    double getAbove() override { return 1.0; }

    double getBelow() override { return 0.0; }

    double getHeight() override { return 1.0; }

    double getAverageWidth() override { return 1.0; }

    bool hasCharacter(wchar_t ch) override { return static_cast<std::uint32_t>(ch) % 3 == 0; }

    bool isValidLeadByte(unsigned short value) override { return value >= 0x81 && value <= 0xFE; }

    void getLogFontW(tagLOGFONTW **logFont) override
    {
        if (m_hasFace)
            *logFont = &m_log;
    }

    Tavo::ErrorStatus drawCharacter(wchar_t, KtGePoint2d &, KtGiGeometry *, KtGeVector3d *,
                                    PvTextProperties &, int) override
    {
        return Tavo::eOk;
    }

    Tavo::ErrorStatus drawCharacter(wchar_t, KtGePoint2d &advance, KtGiGeometry *,
                                    KtGeExtents3d &extents, KtGeMatrix3d *matrix,
                                    PvTextProperties &, int) override
    {
        extents.addPoint(*matrix * KtGePoint3d(0, 0, 0));
        extents.addPoint(*matrix * KtGePoint3d(1, 1, 0));
        advance.set(1.0, 0.0);
        return Tavo::eOk;
    }

private:
    bool m_shx;
    bool m_hasFace = false;
    tagLOGFONTW m_log{};
};

/// The cursor must stay within [text, terminator].
inline void check(const wchar_t *cursor, const wchar_t *text, const wchar_t *end)
{
    if (cursor < text || cursor > end)
        std::abort();
}

inline void run(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return;
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    const std::uint8_t options = data[0];
    ++data;
    --size;
    if (size > kMaxBytes)
        size = kMaxBytes;
    PvVector<wchar_t> decoded;
    if (size != 0)
        PvCharMapper::utf8ToUnicode(reinterpret_cast<const char *>(data), static_cast<int>(size),
                                    decoded);
    std::vector<wchar_t> text;
    for (int i = 0; i < decoded.length() && decoded[i] != 0; ++i)
        text.push_back(decoded[i]);
    text.push_back(0);
    const wchar_t *begin = text.data();
    const wchar_t *end = begin + text.size() - 1;

    const bool keep = (options & 1) != 0;
    static const int kPages[] = {0, 932, 936, 1252};
    const int codePage = kPages[(options >> 1) & 3];
    static const std::uint32_t kKinds[] = {0, 4, 8, 2};
    const std::uint32_t kind = kKinds[(options >> 4) & 3];
    const bool trueType = (options & 0x40) != 0;
    const wchar_t *face = (options & 0x80) != 0 ? L"Stylus BT" : nullptr;
    FuzzFont mainFont(kind, !trueType, face);
    FuzzFont bigFont(KtFont::kBigFont, true, nullptr);
    KtFont *big = (options & 8) != 0 ? &bigFont : nullptr;

    // Each form walks the text as the extents world draw does.
    for (int form = 0; form < 3; ++form) {
        const wchar_t *cursor = begin;
        while (*cursor != 0) {
            switch (form) {
            case 0:
                (void)getCodeFromUnicode(&cursor, static_cast<unsigned>(codePage), keep, &mainFont);
                break;
            case 1:
                (void)transfromSpecialCode(&cursor, kind, &mainFont, big != nullptr, keep);
                break;
            default: {
                bool onBig = false;
                wchar_t code = 0;
                (void)getCodeFromUnicode(nullptr, &cursor, &mainFont, big, codePage, false, onBig,
                                         code, keep);
                break;
            }
            }
            check(cursor, begin, end);
            if (*cursor == 0)
                break;
            ++cursor;
        }
    }
    (void)getMBCCodeFromSpecialCode(static_cast<short>(size), options & 0xFF, codePage);

    KtGiTextStyle style(L"", L"", 2.5, 1.0, 0.0, 1.0, false, false, false, false, false);
    style.imp()->setFontPtr(&mainFont);
    style.imp()->setBigFontPtr(big);
    KtGiWorldDrawForExtent draw;
    KtGePoint3d min;
    KtGePoint3d max;
    KtGePoint3d endPosition;
    KtGePoint3d secondMin;
    KtGePoint3d secondMax;
    (void)draw.textExtentsBox(style, begin, keep ? -1 : static_cast<int>(text.size() / 2),
                              keep ? 8u : 0u, min, max, &endPosition, &secondMin, &secondMax);
    style.imp()->setFontPtr(nullptr);
    style.imp()->setBigFontPtr(nullptr);
}

} // namespace PvGiTextCodesFuzz
