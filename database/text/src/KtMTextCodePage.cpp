// MText contents between their wide form and the 8-bit forms of older files.

#include "KtMTextCodePage.h"

#include "KtDbDatabase.h"
#include "KtDbImpDatabase.h"
#include "KtDbObjectId.h"
#include "KtDbSymbolTableImp.h"
#include "KtDbTextStyleTable.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtGiImpTextStyle.h"
#include "KtMTextIterator.h"
#include "KtReadUserDefBigfontIni.h"
#include "KtStringImp.h"
#include "KtTextIterator.h"
#include "PvCharMapper.h"
#include "PvEscapeText.h"
#include "PvVector.h"
#include "TavoMemory.h"

#include <cstring>
#include <list>
#include <stack>
#include <string>

namespace {

// The code page that stands for the drawing as a whole. A null db, or one that yields no
// implementation object, gives the system code page, so callers need not test db first.
code_page_id mtextCpDrawingCodePage(KtDbDatabase *db)
{
    if (db != nullptr) {
        if (KtDbImpDatabase *imp = KtDbImpDatabase::of(db))
            return imp->drawingCodePage();
    }
    return KtStringImp::systemCodePage();
}

// length counts wide characters; -1 takes the text up to its terminator, as
// convertToAnsiWithCodePage does, and 0 gives an empty result without a conversion. The copy stops
// at the first zero byte, so no terminator ends up in the middle of the output when the runs are
// joined.
std::string mtextCpToBytes(code_page_id cp, const wchar_t *text, int length)
{
    PvVector<char> out;
    if (length != 0)
        PvCharMapper::wideCharToMultiByte(cp, text, length, out);
    std::string bytes;
    for (int i = 0; i < out.length() && out[i] != 0; ++i)
        bytes += out[i];
    return bytes;
}

// Unlike in mtextCpToBytes, a length of -1 does not mean the whole text here: zero and negative
// lengths give an empty result, so callers pass the exact byte count of a segment.
std::wstring mtextCpToWide(code_page_id cp, const char *bytes, int length)
{
    PvVector<wchar_t> out;
    if (length > 0)
        PvCharMapper::multiByteToWideChar(cp, bytes, length, out);
    std::wstring text;
    for (int i = 0; i < out.length() && out[i] != 0; ++i)
        text += out[i];
    return text;
}

KtString mtextCpNarrow(const std::string &bytes)
{
    KtString s;
    if (!bytes.empty())
        KtStringImp::SetFromMBCS(s, bytes.c_str(), 0, -1);
    return s;
}

// The record of id opened for read; when that open throws, the drawing's "Standard" style.
// fallbackOnFailure: a failed open falls back as well.
KtDbTextStyleTableRecord *mtextCpOpenStyle(KtDbDatabase *db, const KtDbObjectId &id,
                                           bool fallbackOnFailure)
{
    // Whoever receives the record must close it. Null means that neither the style asked for nor a
    // permitted fallback could be opened.
    KtDbTextStyleTableRecord *record = nullptr;
    bool fallback = false;
    try {
        if (ktdbOpenSymbolRecord(id, record, KtDb::kForRead, false) != Tavo::eOk) {
            record = nullptr;
            fallback = fallbackOnFailure;
        }
    } catch (...) {
        record = nullptr;
        fallback = true;
    }
    if (record != nullptr || !fallback || db == nullptr)
        return record;
    try {
        KtDbTextStyleTable *table = nullptr;
        if (db->getTextStyleTable(table, KtDb::kForRead) != Tavo::eOk || table == nullptr)
            return nullptr;
        KtDbObjectId standard;
        const Tavo::ErrorStatus found = table->getAt(L"Standard", standard);
        (void)table->close();
        // The result of the lookup is tested only after the table is closed, so a drawing without
        // "Standard" does not leave the table open.
        if (found != Tavo::eOk
            || ktdbOpenSymbolRecord(standard, record, KtDb::kForRead, false) != Tavo::eOk)
            return nullptr;
    } catch (...) {
        return nullptr;
    }
    return record;
}

// The big-font file name and whether the style has a typeface.
struct MTextCpStyleFonts
{
    // Tells a style that did not open from one that opened without a big font; bigFont is empty in
    // both cases.
    bool opened = false;
    std::wstring bigFont;
    bool hasTypeface = false;
};

MTextCpStyleFonts mtextCpStyleFonts(KtDbDatabase *db, const KtDbObjectId &id,
                                    bool fallbackOnFailure)
{
    MTextCpStyleFonts fonts;
    KtDbTextStyleTableRecord *record = mtextCpOpenStyle(db, id, fallbackOnFailure);
    if (record == nullptr)
        return fonts;
    fonts.opened = true;
    const wchar_t *big = nullptr;
    // The name is copied into a string of its own because the record is closed before this
    // function returns.
    if (record->bigFontFileName(big) == Tavo::eOk && big != nullptr)
        fonts.bigFont = big;
    wchar_t *typeface = nullptr;
    bool bold = false;
    bool italic = false;
    int charset = 0;
    int pitch = 0;
    if (record->font(typeface, bold, italic, charset, pitch) == Tavo::eOk)
        fonts.hasTypeface = typeface != nullptr && typeface[0] != 0;
    // The typeface is a buffer that has to be released here, so it is reduced to the flag
    // hasTypeface first.
    void *buffer = typeface;
    ktutDelBuffer(buffer);
    (void)record->close();
    return fonts;
}

code_page_id mtextCpBigFontCodePage(const std::wstring &bigFont)
{
    // Callers test for CPID_UNDEFINED and then stay with the drawing's code page or leave the text
    // alone.
    if (bigFont.empty())
        return CPID_UNDEFINED;
    return PvCharMapper::getCpByBigFont(bigFont.c_str(), KtReadUserDefBigfontIni::GetInstance());
}

// Replaces every space by "\~"; the number replaced.
template <class Str> int mtextCpNbsp(Str &s, const Str &replacement)
{
    // "a b" becomes "a\~b" with a count of 1. convertMTextToDwgCodePage needs the count to work
    // out how much of a run's source is format codes.
    int count = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == ' ') {
            s.replace(i, 1, replacement);
            // Steps over the text just put in: "\~" has two characters, so i moves by 1 here and
            // by 1 in the loop.
            i += replacement.size() - 1;
            ++count;
        }
    }
    return count;
}

std::string mtextCpIteratorConvert(const std::wstring &text, code_page_id from, code_page_id to)
{
    KtTextIterator it(text.c_str(), -1, true, from, nullptr, nullptr);
    const PvStringA converted = it.convertToCodePage(to, from);
    return std::string(converted.c_str(), converted.length());
}

} // namespace

KtString convertToAnsiWithCodePage(KtString text, code_page_id codePage)
{
    const wchar_t *wide = text.kwszPtr();
    return mtextCpNarrow(mtextCpToBytes(codePage, wide, -1));
}

KtString convertMTextToDwgCodePage(const KtString &contents, KtDbDatabase *db,
                                   const KtDbObjectId &textStyleId)
{
    if (contents.isEmpty())
        return KtString();
    const MTextCpStyleFonts fonts = mtextCpStyleFonts(db, textStyleId, false);
    const code_page_id g = mtextCpDrawingCodePage(db);
    // The runs hold pointers into this string, so it must live until the last of them has been
    // written.
    const std::wstring wide = contents.kwszPtr();

    KtMTextIterator parser(wide.c_str(), -1, g, db, nullptr, nullptr);
    // In this mode the parser gives tabs and "\p" codes a source span of their own and does not
    // load the fonts that font codes name.
    parser.conversionMode = true;
    // With fields off, "%<" and ">%" are plain characters of the words around them and are written
    // like other text.
    parser.fieldsEnabled = false;
    std::stack<TextProps> styles;
    TextProps base;
    base.setBigFontFileName(fonts.bigFont.c_str());
    base.imp()->setCodePage(g);
    styles.push(base);
    std::list<TextProps> runs;
    parser.process(runs, styles, false, true, false);

    std::string out;
    for (const TextProps &run : runs) {
        const int o = run.rawLength;
        const int t = run.wordLength;
        const code_page_id c = run.imp()->codePage();
        if (t != 0 && run.wordText != nullptr) {
            std::wstring T = t == -1 ? std::wstring(run.wordText) : std::wstring(run.wordText, t);
            const std::wstring bigName = run.bigFontFileName();
            int k = 0;
            std::string S;
            if (bigName.empty()) {
                if (run.joinedByNbsp)
                    k = mtextCpNbsp(T, std::wstring(L"\\~"));
            } else {
                const code_page_id b = mtextCpBigFontCodePage(bigName);
                // A code page set by the run's own font code goes before that of its big font, and
                // the drawing's comes last. A run whose page equals the drawing's counts as having
                // none of its own, so the big font decides.
                const code_page_id target = (c != CPID_UNDEFINED && c != g) ? c
                                            : b != CPID_UNDEFINED           ? b
                                                                            : g;
                // With a big font the spaces are replaced after the conversion, because S and not
                // T is what gets written.
                S = mtextCpIteratorConvert(T, g, target);
                if (run.joinedByNbsp)
                    k = mtextCpNbsp(S, std::string("\\~"));
            }
            // What the word does not account for is the codes in front of it. For "\LA\~" o is 5,
            // the word "A " makes t 2, and k is 1 because "\~" takes two source characters for one
            // space. That leaves 2, the "\L", which goes out as it stands before the word "A\~".
            const int codes = o - (t == -1 ? static_cast<int>(T.size()) : t) - k;
            if (codes > 0 && run.rawStart != nullptr)
                out += mtextCpToBytes(g, run.rawStart, codes);
            if (!bigName.empty())
                out += S;
            else if (c != CPID_UNDEFINED && c != g)
                out += mtextCpIteratorConvert(T, g, c);
            else
                out += mtextCpToBytes(g, T.c_str(), static_cast<int>(T.size()));
        } else if (o != 0 && run.rawStart != nullptr) {
            // Runs without a word, such as paragraph breaks, tabs, stacks and codes after the last
            // word, go out as their source characters.
            out += mtextCpToBytes(g, run.rawStart, o);
        }
    }
    return mtextCpNarrow(out);
}

KtString correctMTextCoding(const KtString &text, KtDbDatabase *db, const KtDbObjectId &textStyleId)
{
    const char *narrow = text.kszPtr();
    if (narrow == nullptr)
        return text;
    const std::string bytes = narrow;
    const code_page_id g = mtextCpDrawingCodePage(db);
    const std::size_t n = bytes.size();

    const std::size_t firstLower = bytes.find("\\f");
    const std::size_t firstUpper = bytes.find("\\F");
    if (firstLower == std::string::npos && firstUpper == std::string::npos) {
        if (bytes.find("\\U+") != std::string::npos || bytes.find("\\M+") != std::string::npos)
            return text;
        const MTextCpStyleFonts fonts = mtextCpStyleFonts(db, textStyleId, false);
        if (!fonts.opened || fonts.bigFont.empty() || fonts.hasTypeface)
            return text;
        const code_page_id b = mtextCpBigFontCodePage(fonts.bigFont);
        if (b == CPID_UNDEFINED || b == g)
            return text;
        // One lead byte of the big font's code page is enough to read the whole text in that page.
        // Without one the text is returned unchanged.
        for (char byte : bytes) {
            if (PvCharMapper::isLeadByte(static_cast<unsigned char>(byte), b))
                return KtString(mtextCpToWide(b, bytes.c_str(), static_cast<int>(n)).c_str());
        }
        return text;
    }

    // The bytes are cut into segments, each read in one code page. "ab\fX|c128;cd}ef" gives "ab"
    // in the drawing's page, "\fX|c128;cd}" in the page of charset 128 and "ef" in the drawing's
    // page again.
    std::wstring result;
    std::size_t i = 0;
    while (i < n) {
        const std::size_t lower = bytes.find("\\f", i);
        const std::size_t upper = bytes.find("\\F", i);
        const std::size_t f = std::min(lower, upper);
        if (f == std::string::npos) {
            result += mtextCpToWide(g, bytes.c_str() + i, static_cast<int>(n - i));
            break;
        }
        if (i < f) {
            code_page_id h = g;
            // Only text before the first font code, and only when no style was given, takes the
            // big font of the drawing's current style. Gaps further on keep the drawing's page.
            if (i == 0 && textStyleId.isNull() && db != nullptr) {
                const MTextCpStyleFonts current = mtextCpStyleFonts(db, db->textstyle(), true);
                const code_page_id b = mtextCpBigFontCodePage(current.bigFont);
                if (b != CPID_UNDEFINED)
                    h = b;
            }
            result += mtextCpToWide(h, bytes.c_str() + i, static_cast<int>(f - i));
        }
        // The charset option of the font code: "|c" and its decimal digits before the ";".
        code_page_id d = CPID_UNDEFINED;
        // A "|" or "c" behind the ";" is text and no option, so both searches below are held to
        // optionsEnd.
        const std::size_t semicolon = bytes.find(';', f);
        const std::size_t optionsEnd = semicolon == std::string::npos ? n : semicolon;
        const std::size_t bar = bytes.find('|', f);
        if (bar != std::string::npos && bar < optionsEnd) {
            const std::size_t cpos = bytes.find('c', bar);
            if (cpos != std::string::npos && cpos < optionsEnd) {
                int charset = 0;
                for (std::size_t p = cpos + 1; p < n && bytes[p] >= '0' && bytes[p] <= '9'; ++p) {
                    charset = charset * 10 + (bytes[p] - '0');
                    // Ends a long row of digits before the int can overflow: the value is at most
                    // 655359 at this point.
                    if (charset > 0xFFFF)
                        break;
                }
                d = PvCharMapper::getCodepageByCharset(charset);
            }
        }
        if (d == CPID_UNDEFINED)
            d = g;
        // The segment runs to the closing brace, or up to the next font code when that is
        // earlier.
        std::size_t end = bytes.find('}', f);
        if (end == std::string::npos)
            end = n - 1;
        std::size_t next = bytes.find("\\f", f + 1);
        if (next == std::string::npos)
            next = bytes.find("\\F", f + 1);
        // end is the last byte of the segment and not one past it, so stopping at next - 1 makes i
        // land on the following font code.
        if (next != std::string::npos && next - 1 < end)
            end = next - 1;
        result += mtextCpToWide(d, bytes.c_str() + f, static_cast<int>(end - f + 1));
        i = end + 1;
    }
    return KtString(result.c_str());
}

// True means that the correction ran, not that the text changed: correctMTextCoding may hand back
// the same text.
bool correctTextCoding(KtString &contents, KtDbDatabase *db, const KtDbObjectId &textStyleId)
{
    if (!KtStringImp::isUnicodeNotInSync(contents))
        return false;
    contents = correctMTextCoding(contents, db, textStyleId);
    return true;
}

bool correctUnicodeWithCIF(KtString &contents)
{
    const std::wstring wide = contents.kwszPtr();
    if (wide.find(L"\\U+") == std::wstring::npos)
        return false;
    std::wstring out;
    const std::size_t n = wide.size();
    for (std::size_t i = 0; i < n; ++i) {
        const wchar_t c = wide[i];
        if (c == L'\\' && i + 1 < n && wide[i + 1] == L'\\') {
            // An escaped backslash: the next character is text, not the start of an escape.
            out += L"\\\\";
            ++i;
            continue;
        }
        // i + 6 < n makes sure that all four digits are there. "\U+00B0" takes the seven
        // characters i to i + 6 and becomes the one character U+00B0; i moves by 6 here and by 1
        // in the loop. A code cut short stays text.
        if (c == L'\\' && i + 6 < n && (wide[i + 1] == L'U' || wide[i + 1] == L'u')
            && wide[i + 2] == L'+') {
            unsigned value = 0;
            bool ok = true;
            for (std::size_t k = 3; k < 7 && ok; ++k) {
                const int digit = PvEscapeText::hexValue(wide[i + k]);
                // A bad digit ends the loop with ok false, and value, which no longer means
                // anything, is not used.
                ok = digit >= 0;
                value = value * 16 + static_cast<unsigned>(digit);
            }
            // "\U+0000" stays as written: a NUL would cut the text.
            if (ok && value != 0) {
                out += static_cast<wchar_t>(value);
                i += 6;
                continue;
            }
        }
        out += c;
    }
    // False also covers texts in which each code had to stay, such as "\U+0000" or one behind an
    // escaped backslash.
    if (out == wide)
        return false;
    contents = out.c_str();
    return true;
}
