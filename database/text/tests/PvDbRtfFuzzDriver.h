// RTF text read, decoded and converted into MText contents.
#pragma once

// Fuzz driver of RTF input, shared by the fuzz harness and the test that replays its seeds. The
// first byte picks the form of the rest: bit 0 clear, each byte one character (so that every
// code from 0 to 255 occurs); bit 0 set, pairs of bytes as little-endian 16-bit units (so that
// surrogates, whole and halved, occur). The text, NUL-terminated, is read by a decoder that
// records every event and checks that it reads nothing past the end.

#include "KtDbRtfConverter.h"
#include "KtDbRtfReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

namespace PvDbRtfFuzz {

constexpr std::size_t kMaxBytes = 1 << 16;

/// Logs body characters as they come and each property change as "<p:v>", v read from the
/// holder the change was stored in.
class RecordingDecoder : public KtDbRtfDecoder
{
public:
    std::wstring log;
    std::vector<int> fontOfChar; // the current font of each body character

    using KtDbRtfDecoder::m_colorTable;
    using KtDbRtfDecoder::m_fontTable;
    using KtDbRtfDecoder::m_pCurGroup;

protected:
    void doPropertyChanged(DceProperty property) override
    {
        const DcsStateGroup &g = *m_pCurGroup;
        int value = 0;
        switch (property) {
        case kPropBold:
            value = g.m_charProps.m_bBold;
            break;
        case kPropItalic:
            value = g.m_charProps.m_bItalic;
            break;
        case kPropUnderline:
            value = g.m_charProps.m_bUnderline;
            break;
        case kPropStrike:
            value = g.m_charProps.m_bStrike;
            break;
        case kPropColor:
            value = g.m_charProps.m_nColor;
            break;
        case kPropFont:
            value = g.m_charProps.m_nFont;
            break;
        case kPropFontSize:
            value = g.m_charProps.m_nFontSize;
            break;
        case kPropIndentLeft:
            value = g.m_paraProps.m_nIdentLeft;
            break;
        case kPropIndentRight:
            value = g.m_paraProps.m_nIdentRight;
            break;
        case kPropIndentFirst:
            value = g.m_paraProps.m_nIdentFirst;
            break;
        case kPropJustification:
            value = g.m_paraProps.m_paraJust;
            break;
        case kPropSpaceBefore:
            value = g.m_paraExProps.m_nSpcBefore;
            break;
        case kPropSpaceAfter:
            value = g.m_paraExProps.m_nSpcAfter;
            break;
        case kPropSpaceBetween:
            value = g.m_paraExProps.m_nSpcBetween;
            break;
        case kPropSpaceMultiple:
            value = g.m_paraExProps.m_bSpcMult;
            break;
        case kPropListText:
            value = g.m_listText.m_bListState;
            break;
        default:
            std::abort(); // only group properties are ever notified
        }
        log += L"<" + std::to_wstring(int(property)) + L":" + std::to_wstring(value) + L">";
    }

    void doDecodedCharOutput(wchar_t c, const wchar_t *second) override
    {
        log.push_back(c);
        if (second)
            log.push_back(*second);
        fontOfChar.push_back(m_pCurGroup->m_charProps.m_nFont);
    }
};

inline std::vector<wchar_t> text(const std::uint8_t *data, std::size_t size)
{
    std::vector<wchar_t> units;
    if (size == 0)
        return {L'\0'};
    const bool wide = (data[0] & 1) != 0;
    ++data;
    --size;
    if (size > kMaxBytes)
        size = kMaxBytes;
    if (wide) {
        for (std::size_t i = 0; i + 1 < size; i += 2)
            units.push_back(static_cast<wchar_t>(data[i] | (data[i + 1] << 8)));
    } else {
        for (std::size_t i = 0; i < size; ++i)
            units.push_back(static_cast<wchar_t>(data[i]));
    }
    units.push_back(L'\0');
    return units;
}

inline int run(const std::uint8_t *data, std::size_t size)
{
    const std::vector<wchar_t> units = text(data, size);
    {
        RecordingDecoder decoder;
        (void)decoder.parse(units.data());
        // Every body character comes from the text up to its NUL: none can exceed it in number.
        if (decoder.fontOfChar.size() > units.size())
            std::abort();
    }
    // ---- The MText converter reads the same text here. ----
    {
        // Whatever it reads, the MText holds no NUL and ends with the brace it began with.
        KtDbRtfConverter converter;
        if (converter.parse(units.data()) == Tavo::eOk) {
            int length = 0;
            const wchar_t *mtext = converter.m_writer.getBuffer(&length, true);
            if (length < 2 || mtext[0] != L'{' || mtext[length - 1] != L'}'
                || std::wcslen(mtext) != std::size_t(length))
                std::abort();
        }
    }
    return 0;
}

} // namespace PvDbRtfFuzz

inline int pvFuzzDbRtf(const uint8_t *data, size_t size)
{
    return PvDbRtfFuzz::run(data, size);
}
