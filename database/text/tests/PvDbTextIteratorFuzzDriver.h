#pragma once

// Walks a text (UTF-8 input) with the text character iterator: decoding every character,
// cutting it into safe pieces and converting it to a code page; then parses it as MText
// contents (with the option bits choosing plain text, fields, "%%v" cells and conversion mode)
// and writes every run back as codes. Shared by the fuzz harness and the test that replays its
// seeds.
//
// The first byte chooses the options: bits 0-2 the font (none, tolerance font, unifont, "1.0"
// shape font, shape file, TrueType, plain SHX, SHX with a big font), bit 3 percent codes taken
// as plain text, bit 4 "%%v" stopping, bit 5 a length limit of half the text, bits 6-7 the
// code page (1252, 932, 936, 949).

#include "KtFont.h"
#include "KtGiImpTextStyle.h"
#include "KtMTextIterator.h"
#include "KtShxFont.h"
#include "KtString.h"
#include "KtTextIterator.h"
#include "PvCharMapper.h"
#include "PvTestFakeFont.h"
#include "PvVector.h"

#include <cstddef>
#include <cstdint>
#include <stack>
#include <vector>

namespace PvDbTextIteratorFuzz {

constexpr std::size_t kMaxBytes = 4096;

// Holds every third code, so that symbol choices and big-font joins take both ways.
class FuzzFont : public PvTestFakeFont
{
public:
    explicit FuzzFont(std::uint32_t kind) : PvTestFakeFont(kind)
    {
        shx = (kind & KtFont::kTrueType) == 0;
        has = [](wchar_t ch) { return static_cast<std::uint32_t>(ch) % 3 == 0; };
    }
};

class FuzzBigFont : public KtShxBigFont
{
public:
    FuzzBigFont()
    {
        setFlags(KtFont::kBigFont);
        setFileName(L"bigfont.shx");
    }

    bool hasCharacter(wchar_t ch) override { return static_cast<std::uint32_t>(ch) % 3 == 0; }

    bool isValidLeadByte(unsigned short value) override { return value >= 0x81 && value <= 0xFE; }
};

inline void run(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return;
    const std::uint8_t options = data[0];
    ++data;
    --size;
    if (size > kMaxBytes)
        size = kMaxBytes;
    // A length of 0 would read up to a zero byte: an empty rest stays empty.
    PvVector<wchar_t> decoded;
    if (size != 0)
        PvCharMapper::utf8ToUnicode(reinterpret_cast<const char *>(data), static_cast<int>(size),
                                    decoded);
    std::vector<wchar_t> text;
    for (int i = 0; i < decoded.length() && decoded[i] != 0; ++i)
        text.push_back(decoded[i]);
    text.push_back(0);
    const int count = static_cast<int>(text.size()) - 1;

    static const std::uint32_t kKinds[] = {0,
                                           KtFont::kToleranceFont,
                                           KtFont::kUnifont,
                                           KtFont::kShx10,
                                           KtFont::kShapeFile | KtFont::kShx10,
                                           KtFont::kTrueType,
                                           KtFont::kShx11,
                                           KtFont::kShx11};
    static const code_page_id kCodePages[] = {CPID_ANSI_1252, CPID_ANSI_932, CPID_ANSI_936,
                                              CPID_ANSI_949};
    const int kind = options & 7;
    FuzzFont font(kKinds[kind]);
    FuzzBigFont bigFont;
    KtFont *fontPtr = kind == 0 ? nullptr : &font;
    KtFont *bigPtr = kind == 7 ? &bigFont : nullptr;
    const bool ignorePercent = (options & 8) != 0;
    const bool stopAtV = (options & 16) != 0;
    const int length = (options & 32) != 0 ? count / 2 : -1;
    const code_page_id cp = kCodePages[options >> 6];

    {
        KtTextIterator it(text.data(), length, ignorePercent, cp, fontPtr, bigPtr);
        it.stopAtV = stopAtV;
        // Every call that yields a character moves on, so the count bounds a faulty walk only.
        for (int steps = 0; steps <= count + 1; ++steps) {
            const wchar_t c = it.nextChar();
            if (c == 0 && !it.stoppedAtV)
                break;
        }
    }
    {
        KtTextIterator it(text.data(), length, ignorePercent, cp, fontPtr, bigPtr);
        it.stopAtV = stopAtV;
        KtString piece;
        for (int pieces = 0; pieces <= count + 1; ++pieces) {
            if (it.breakSafely(1 + (options % 7) * 40, piece) != 3)
                break;
        }
    }
    {
        KtTextIterator it(text.data(), length, true, cp, fontPtr, bigPtr);
        (void)it.convertToCodePage(kCodePages[(options >> 3) & 3], cp);
    }
    {
        KtMTextIterator parser(text.data(), length, cp, nullptr, fontPtr, bigPtr);
        parser.stopAtV = stopAtV;
        parser.fieldsEnabled = (options & 8) != 0;
        parser.conversionMode = (options & 64) != 0;
        KtList<TextProps> runs;
        std::stack<TextProps> styles;
        PvVector<KtTextIndent> indents;
        TextProps base;
        base.imp()->setTextsizeData(1.0 + (options & 3));
        // The fonts the characters are tested against when fonts are substituted.
        base.imp()->setFontPtr(fontPtr);
        base.imp()->setBigFontPtr(bigPtr);
        styles.push(base);
        (void)parser.process(runs, styles, indents, (options & 128) != 0, true,
                             (options & 32) != 0);
        (void)parser.isR15String();
        (void)parser.isR27String();
        // Every run's characters and source span lie inside the text or its own string.
        const wchar_t *begin = text.data();
        const wchar_t *end = text.data() + count;
        const TextProps *open = nullptr;
        for (TextProps &run : runs) {
            if (run.wordText != nullptr && run.wordLength > 0 && run.wordText != run.text.kwszPtr()
                && (run.wordText < begin || run.wordText + run.wordLength > end))
                __builtin_trap();
            if (run.rawStart != nullptr && run.rawLength > 0
                && (run.rawStart < begin || run.rawStart + run.rawLength > end))
                __builtin_trap();
            (void)run.formatWord(open, base);
            (void)run.isHasText();
            if (run.isStacked)
                (void)run.stacked.getContentString();
        }
        for (int i = 0; i < indents.length(); ++i) {
            (void)indents[i].getParamAsString(false);
            (void)indents[i].getParamAsString(true);
            int index = 0;
            (void)indents[i].getTabPosition(1.0, 100.0, 0.0, index);
        }
    }
}

} // namespace PvDbTextIteratorFuzz
