// Conversion of drawing text between 8-bit and wide form, escape forms and big-font code pages.
#include "PvCharMapper.h"

#include "KtCodePage.h"
#include "PvCodePageConv.h"
#include "PvEscapeText.h"
#include "PvUtf8.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwctype>
#include <iterator>

// Converts drawing text between 8-bit and wide form and works out which code page a charset, an
// escape or a big font belongs to. Text is walked one character at a time: escapes are parsed
// first, then the table from PvCodePageTable::forId is asked, and a character the code page cannot
// hold is written as a \U+XXXX escape that the opposite direction reads back. Big-font lookups try
// the built-in list, then this map, then the system language. The map is shared by the whole
// process and is filled either on the first successful search for BIGFONT.INI or by an explicit
// read.
std::map<std::wstring, int> g_mapCP2Bigfont;
// Set once a lookup has found BIGFONT.INI, after which the file is not searched for again. Reading
// a file through PvCharMapper::ReadBigfontIni fills the map but leaves this flag alone.
bool g_bUserBigfontLoaded = false;

CReadUserDefBigfontIni::~CReadUserDefBigfontIni() = default;

namespace {

using PvEscapeText::hex4;
using PvEscapeText::hexValue;
using PvEscapeText::is;
using PvEscapeText::kMifEscapeLength;
using PvEscapeText::kUEscapeLength;
using PvEscapeText::parseMifEscape;
using PvEscapeText::parseUEscape;

// Digits 1 to 5 follow the same numbering as codePageIndexToId, but any other digit falls back to
// the system ANSI code page instead of CPID_UNDEFINED.
code_page_id mifDigitToCodePage(int digit)
{
    switch (digit) {
    case 1:
        return CPID_ANSI_932;
    case 2:
        return CPID_ANSI_950;
    case 3:
        return CPID_ANSI_949;
    case 4:
        return CPID_ANSI_1361;
    case 5:
        return CPID_ANSI_936;
    default:
        return PvCodePageMapper::ansiCpToTavoCp(PvCodePageMapper::currentSystemAnsiCp());
    }
}

bool isHighSurrogate(long u)
{
    return u >= 0xD800 && u <= 0xDBFF;
}

// Takes a long, like its counterpart, so that a negative result of parseUEscape simply fails the
// range test.
bool isLowSurrogate(long u)
{
    return u >= 0xDC00 && u <= 0xDFFF;
}

// Characters of a text that ends at its first zero or after length characters (negative: only
// at the zero), counted from index i but at most want of them.
template <typename Char>
std::size_t available(const Char *text, long length, long i, std::size_t want)
{
    std::size_t n = 0;
    // The length is tested before the character is read, so nothing past the given length is
    // touched. With length 5, i 3 and want 4 the result is at most 2.
    while (n < want && (length < 0 || i + static_cast<long>(n) < length) && text[i + n] != 0)
        ++n;
    return n;
}

// Uses the low 16 bits of unit, so callers split a character above U+FFFF into two surrogates
// first. 0x4E2D gives \U+4E2D.
void appendEscape(PvVector<char> &out, unsigned int unit)
{
    static const char digits[] = "0123456789ABCDEF";
    const char escape[kUEscapeLength] = {'\\',
                                         'U',
                                         '+',
                                         digits[(unit >> 12) & 0xF],
                                         digits[(unit >> 8) & 0xF],
                                         digits[(unit >> 4) & 0xF],
                                         digits[unit & 0xF]};
    out.append(escape, kUEscapeLength);
}

// Ties a big-font file name to the code-page index that codePageIndexToId understands.
struct BigFont
{
    const wchar_t *name;
    int index;
};

const BigFont tavoBigFontMap[] = {
        {L"@extfont2.shx", 1}, {L"bigfont.shx", 1}, {L"chineset.shx", 2}, {L"extfont.shx", 1},
        {L"extfont2.shx", 1},  {L"gbcbig.shx", 5},  {L"whgdtxt.shx", 3},  {L"whgtxt.shx", 3},
        {L"whtgtxt.shx", 3},   {L"whtmtxt.shx", 3}, {L"visiojp.shx", 1},  {L"visiotc.shx", 2},
};

bool equalNoCase(const wchar_t *a, const wchar_t *b)
{
    for (; *a && *b; ++a, ++b) {
        if (std::towlower(static_cast<wint_t>(*a)) != std::towlower(static_cast<wint_t>(*b)))
            return false;
    }
    // The loop stops at the first end of either text, so this holds only when both ended together:
    // "abc" against "abcd" compares 0 with 'd' and fails.
    return *a == *b;
}

bool endsWithNoCase(const std::wstring &text, const wchar_t *suffix)
{
    const std::size_t n = std::char_traits<wchar_t>::length(suffix);
    // The size test comes first because the pointer arithmetic would otherwise start before the
    // text.
    return text.size() >= n && equalNoCase(text.c_str() + text.size() - n, suffix);
}

int builtInBigFontIndex(const wchar_t *name)
{
    for (const BigFont &font : tavoBigFontMap) {
        if (equalNoCase(font.name, name))
            return font.index;
    }
    // Negative rather than 0, so that callers can tell "not in the list" from an index and go on
    // to the user's own entries.
    return -1;
}

// An index may come straight from a user's BIGFONT.INI, so numbers outside 1 to 5 are expected
// here and end as CPID_UNDEFINED.
code_page_id codePageIndexToId(int index)
{
    switch (index) {
    case 1:
        return CPID_ANSI_932;
    case 2:
        return CPID_ANSI_950;
    case 3:
        return CPID_ANSI_949;
    case 4:
        return CPID_ANSI_1361;
    case 5:
        return CPID_ANSI_936;
    default:
        return CPID_UNDEFINED;
    }
}

// atoi rules (white space, sign, digits), saturating instead of overflowing on long digit runs.
int parseInt(const std::wstring &text)
{
    std::size_t i = 0;
    while (i < text.size() && std::iswspace(static_cast<wint_t>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-'))
        negative = text[i++] == L'-';
    long long value = 0;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        // Once the value has passed INT_MAX, further digits are consumed but not added, so it
        // stays far inside long long. 99999999999 stops growing at 9999999999 and is then clamped
        // to INT_MAX.
        if (value <= INT_MAX)
            value = value * 10 + (text[i] - L'0');
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

// One line of BIGFONT.INI: "name.shx;number", "#" starting a comment, spaces ignored.
void parseBigfontIniLine(const char *line, std::map<std::wstring, int> &fontMap)
{
    std::wstring name, number;
    bool inNumber = false;
    bool takeNext = false;
    for (const char *p = line; *p; ++p) {
        // Going through unsigned char keeps bytes from 0x80 up as 128 to 255 instead of negative
        // values.
        const wchar_t c = static_cast<unsigned char>(*p);
        if (takeNext) {
            // The character right after ";" always belongs to the number, as the files
            // written so far have been read.
            number += c;
            // Just one character is exempt from the comment and space rules. In "a.shx; 5" the
            // space reaches the number, where parseInt skips it, and the result is still 5.
            takeNext = false;
            continue;
        }
        if (c == L'#')
            break;
        if (c == L' ')
            continue;
        if (c == L';') {
            // Every ";" passes its next character to the number; only the first ends the name.
            if (!inNumber && !endsWithNoCase(name, L".shx"))
                return;
            inNumber = true;
            takeNext = true;
            continue;
        }
        (inNumber ? number : name) += c;
    }
    // Blank lines and lines without ";" end here, since their number part is empty. A line end
    // left in the number does no harm because parseInt stops at it.
    if (name.empty() || number.empty())
        return;
    const int value = parseInt(number);
    // parseInt gives 0 for text without digits, so 0 is not stored. A later line with the same
    // spelling of the name replaces the earlier one.
    if (value != 0)
        fontMap[name] = value;
}

} // namespace

// Tries the four-, three- and two-byte forms in turn and falls back to the single byte, so
// malformed input yields characters rather than an error. The result is closed with a zero even
// for null input.
void PvCharMapper::utf8ToUnicode(const char *bytes, int length, PvVector<wchar_t> &out)
{
    out.setLogicalLength(0);
    if (bytes) {
        const auto *p = reinterpret_cast<const unsigned char *>(bytes);
        // A length of 0 means "up to the zero" here, whereas multiByteToWideChar treats 0 as empty
        // text.
        const long limit = length == 0 ? -1 : length;
        long i = 0;
        while ((limit < 0 || i < limit) && p[i] != 0) {
            // Counts the bytes really present, up to the longest form, so the tests below do not
            // look at p[i + 1] and beyond past the end.
            const std::size_t avail = available(bytes, limit, i, 4);
            const unsigned char b0 = p[i];
            char32_t cp = b0;
            int used = 1;
            if (b0 >= 0xF0 && avail >= 4 && PvUtf8::decode(p + i, 4, cp) == 4) {
                used = 4;
            } else if (b0 >= 0xE0 && avail >= 3 && PvUtf8::isContinuation(p[i + 1])
                       && PvUtf8::isContinuation(p[i + 2])) {
                // Lenient as ever for three-byte forms: existing drawings hold such text.
                cp = ((b0 & 0x0Fu) << 12) | ((p[i + 1] & 0x3Fu) << 6) | (p[i + 2] & 0x3Fu);
                used = 3;
            } else if (b0 >= 0xC0 && avail >= 2 && PvUtf8::isContinuation(p[i + 1])) {
                // Five bits of the first byte and six of the second: C3 A9 gives (3 << 6) | 0x29 =
                // 0xE9.
                cp = ((b0 & 0x1Fu) << 6) | (p[i + 1] & 0x3Fu);
                used = 2;
            } else {
                cp = b0; // no sequence: the byte stands for the code point of its value
            }
            out.push_back(static_cast<wchar_t>(cp));
            i += used;
        }
    }
    out.push_back(0);
}

void PvCharMapper::unicodeToUtf8(const wchar_t *text, int length, PvVector<char> &out)
{
    // Leaves out exactly as it was, without clearing it or adding a zero, so a caller that reuses
    // a buffer still sees the old content.
    if (!text || length == 0)
        return;
    out.setLogicalLength(0);
    for (long i = 0; (length < 0 || i < length) && text[i] != 0; ++i) {
        const auto cp = static_cast<std::uint32_t>(text[i]);
        char bytes[4];
        int n;
        // Handled apart from PvUtf8::encode to keep the value: 0xD83D becomes ED A0 BD, which the
        // lenient three-byte branch of utf8ToUnicode turns back into 0xD83D.
        if (cp >= 0xD800 && cp <= 0xDFFF) {
            // A lone surrogate keeps its three-byte form, as text written so far has it.
            bytes[0] = static_cast<char>(0xE0 | (cp >> 12));
            bytes[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            bytes[2] = static_cast<char>(0x80 | (cp & 0x3F));
            n = 3;
        } else {
            n = PvUtf8::encode(cp, bytes); // 0 above U+10FFFF: no character, dropped
        }
        out.append(bytes, n);
    }
    out.push_back(0);
}

// At each position a \U+ escape is tried first, then a \M+ escape, then the code page's table;
// without a table a byte stands for its own value. A negative length reads up to the zero, and
// null or empty input gives just the closing zero.
void PvCharMapper::multiByteToWideChar(code_page_id id, const char *bytes, int length,
                                       PvVector<wchar_t> &out)
{
    out.setLogicalLength(0);
    const PvCodePageTable *table = PvCodePageTable::forId(id);
    if (bytes) {
        long i = 0;
        while ((length < 0 || i < length) && bytes[i] != 0) {
            // Looks ahead far enough for two \U+ escapes, because a surrogate pair has to be
            // recognised as one unit.
            const std::size_t avail = available(bytes, length, i, 2 * kUEscapeLength);
            const long unit = parseUEscape(bytes + i, avail);
            if (unit >= 0) {
                // A character above U+FFFF is written as a surrogate pair of escapes.
                if (isHighSurrogate(unit)) {
                    const long low =
                            parseUEscape(bytes + i + kUEscapeLength, avail - kUEscapeLength);
                    if (isLowSurrogate(low)) {
                        // For \U+D83D\U+DE00 this is 0x10000 + (0x3D << 10) + 0x200 = 0x1F600,
                        // stored in one wchar_t. Both escapes are then skipped together.
                        out.push_back(static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10)
                                                           + (low - 0xDC00)));
                        i += 2 * kUEscapeLength;
                        continue;
                    }
                }
                // Also taken by a surrogate without its partner, which is passed on unchanged.
                out.push_back(static_cast<wchar_t>(unit));
                i += kUEscapeLength;
                continue;
            }
            unsigned short code;
            int digit;
            if (parseMifEscape(bytes + i, avail, code, digit)) {
                // A code its code page lacks stays readable as the escape itself.
                wchar_t ch = 0;
                // Codes 1 to 127 are taken as ASCII whatever the digit says, so no code page is
                // consulted.
                if (code >= 1 && code <= 127) {
                    out.push_back(static_cast<wchar_t>(code));
                } else if (code > 127 && codepageToUnicode(code, mifDigitToCodePage(digit), ch)) {
                    out.push_back(ch);
                } else {
                    // A code of 0 ends here too; storing it as a character would place a
                    // terminator in the middle of the text.
                    for (int k = 0; k < kMifEscapeLength; ++k)
                        out.push_back(static_cast<unsigned char>(bytes[i + k]));
                }
                i += kMifEscapeLength;
                continue;
            }
            if (table) {
                char32_t ch = 0;
                const auto *p = reinterpret_cast<const unsigned char *>(bytes + i);
                // The table sees no more bytes than are available, so a lead byte at the very end
                // is not paired with what follows the text. The return value tells how many bytes
                // the character took.
                i += table->decode(p, avail >= 2 ? 2 : 1, ch);
                out.push_back(static_cast<wchar_t>(ch));
                continue;
            }
            out.push_back(static_cast<unsigned char>(bytes[i]));
            ++i;
        }
    }
    out.push_back(0);
}

// For UTF-8 this appends a single character to out, without clearing it first or adding a closing
// zero; other code pages go to the overload above, which does both. The flags have no influence on
// the result.
void PvCharMapper::multiByteToWideChar(code_page_id id, unsigned long flags, const char *bytes,
                                       int length, PvVector<wchar_t> &out)
{
    if (id != CPID_UTF8) {
        multiByteToWideChar(id, bytes, length, out);
        return;
    }
    // Exactly one character: decoded here rather than through the C library, whose answer
    // would depend on the process locale.
    std::size_t avail = 0;
    // Five is one more than the longest UTF-8 character. A fifth byte makes avail differ from the
    // bytes used, which exposes text of more than one character.
    if (bytes)
        avail = available(bytes, length <= 0 ? -1 : length, 0, 5);
    char32_t cp = 0;
    const int used = PvUtf8::decode(reinterpret_cast<const unsigned char *>(bytes), avail, cp);
    // Empty, null, malformed or longer input all fail this test and yield '?'.
    const bool single = used > 0 && static_cast<std::size_t>(used) == avail;
    out.push_back(single ? static_cast<wchar_t>(cp) : L'?');
}

// Runs of plain ASCII are copied in bulk; what remains is an existing escape, a backslash, a
// character of the code page, or one that must be written as an escape. Without a table everything
// beyond ASCII becomes escapes, so no character is lost.
void PvCharMapper::wideCharToMultiByte(code_page_id id, const wchar_t *text, int length,
                                       PvVector<char> &out)
{
    out.setLogicalLength(0);
    const PvCodePageTable *table = PvCodePageTable::forId(id);
    if (text) {
        long i = 0;
        while ((length < 0 || i < length) && text[i] != 0) {
            // A run of ASCII characters without a backslash, where no escape can start, goes
            // out as it stands in one step.
            long plain = i;
            while ((length < 0 || plain < length) && text[plain] > 0 && text[plain] < 0x80
                   && text[plain] != L'\\')
                ++plain;
            if (plain != i) {
                // A run that ends the text takes its closing zero in the same step.
                const bool last = (length >= 0 && plain >= length) || text[plain] == 0;
                const int at = out.length();
                out.setLogicalLength(at + static_cast<int>(plain - i) + (last ? 1 : 0));
                // Fetched after the length is set, because growing the vector may move its
                // storage.
                char *to = out.begin() + at;
                for (; i < plain; ++i)
                    *to++ = static_cast<char>(text[i]);
                if (last) {
                    *to = 0;
                    return;
                }
                continue;
            }
            const std::size_t avail = available(text, length, i, kMifEscapeLength);
            unsigned short code;
            int digit;
            int keep = 0;
            if (parseUEscape(text + i, avail) >= 0)
                keep = kUEscapeLength;
            else if (parseMifEscape(text + i, avail, code, digit))
                keep = kMifEscapeLength;
            if (keep) {
                // An escape already in the text is kept as it stands.
                for (int k = 0; k < keep; ++k)
                    out.push_back(static_cast<char>(text[i + k]));
                i += keep;
                continue;
            }
            const auto cp = static_cast<std::uint32_t>(text[i]);
            // Just a backslash that starts no escape gets here, as the run above has taken the
            // other ASCII characters.
            if (cp < 0x80) {
                out.push_back(static_cast<char>(cp));
            } else if (table && table->encode(cp, code) && code != 0) {
                // In the code page: its byte or its lead and trail bytes.
                if (code > 0xFF)
                    out.push_back(static_cast<char>(code >> 8));
                // A two-byte code goes out lead byte first: 0x82A0 becomes 82 A0.
                out.push_back(static_cast<char>(code & 0xFF));
            } else if (cp <= 0xFFFF) {
                appendEscape(out, cp);
            } else if (cp <= 0x10FFFF) {
                // The reverse of the pairing in multiByteToWideChar: for U+1F600 the offset 0xF600
                // splits into 0x3D and 0x200, giving D83D and DE00.
                appendEscape(out, 0xD800 + ((cp - 0x10000) >> 10));
                appendEscape(out, 0xDC00 + ((cp - 0x10000) & 0x3FF));
            } else {
                appendEscape(out, 0xFFFD); // no character: the replacement character
            }
            ++i;
        }
    }
    // Reached by null or empty text and by text whose last character was not part of a plain run;
    // the run closes its own text.
    out.push_back(0);
}

// ASCII succeeds without a table, even for an unknown id. The flag does not affect the result.
bool PvCharMapper::unicodeToCodepage(wchar_t ch, code_page_id id, unsigned short &code, bool flag)
{
    const auto cp = static_cast<std::uint32_t>(ch);
    if (cp <= 127) {
        code = static_cast<unsigned short>(cp);
        return true;
    }
    const PvCodePageTable *table = PvCodePageTable::forId(id);
    // Encoded into a local first, so the caller's code is unchanged when the method returns false.
    unsigned short found = 0;
    if (!table || !table->encode(cp, found))
        return false;
    code = found;
    return true;
}

// Mirrors unicodeToCodepage: codes up to 127 need no table, and ch is written on success alone.
bool PvCharMapper::codepageToUnicode(unsigned short code, code_page_id id, wchar_t &ch)
{
    if (code <= 127) {
        ch = static_cast<wchar_t>(code);
        return true;
    }
    const PvCodePageTable *table = PvCodePageTable::forId(id);
    if (!table)
        return false;
    char32_t decoded = 0;
    if (!table->codeToChar(code, decoded))
        return false;
    ch = static_cast<wchar_t>(decoded);
    return true;
}

bool PvCharMapper::codepageToUnicode(unsigned short code, unsigned long flags, code_page_id id,
                                     wchar_t &ch)
{
    return codepageToUnicode(code, id, ch);
}

// False for a code page without a table, so callers then treat each byte as a character of its
// own.
bool PvCharMapper::isLeadByte(unsigned char byte, code_page_id id)
{
    const PvCodePageTable *table = PvCodePageTable::forId(id);
    return table && table->isLeadByte(byte);
}

// Not a strict inverse of getCharSetByCodepageId: 0 and 2 both give CPID_ANSI_1252, which maps
// back to 0.
code_page_id PvCharMapper::getCodepageByCharset(int charSet)
{
    switch (charSet) {
    case 0:
    case 2:
        return CPID_ANSI_1252;
    case 128:
        return CPID_ANSI_932;
    case 129:
        return CPID_ANSI_949;
    case 134:
        return CPID_ANSI_936;
    case 136:
        return CPID_ANSI_950;
    case 161:
        return CPID_ANSI_1253;
    case 162:
        return CPID_ANSI_1254;
    case 163:
        return CPID_ANSI_1258;
    case 177:
        return CPID_ANSI_1255;
    case 178:
        return CPID_ANSI_1256;
    case 186:
        return CPID_ANSI_1257;
    case 204:
        return CPID_ANSI_1251;
    case 222:
        return CPID_ANSI_874;
    case 238:
        return CPID_ANSI_1250;
    default:
        return CPID_UNDEFINED;
    }
}

int PvCharMapper::getCharSetByCodepageId(code_page_id id)
{
    // Indexed from ANSI_1250 (28) to ANSI_1258 (44).
    static const int charSets[] = {238, 204, 0,   1,   161, 162, 177, 178, 186,
                                   222, 128, 134, 129, 136, 1,   1,   163};
    // Guards the index below; 1 is the answer for ids without a charset, inside the table as well
    // as outside it. CPID_ANSI_1253, id 32, reads position 4 and gives 161.
    if (id < CPID_ANSI_1250 || id > CPID_ANSI_1258)
        return 1;
    return charSets[id - CPID_ANSI_1250];
}

// Reduces the argument to a bare file name before looking it up: "fonts/GBCBIG" becomes
// "GBCBIG.shx", matches index 5 and gives CPID_ANSI_936.
code_page_id PvCharMapper::getCpByBigFont(const wchar_t *fontFile, CReadUserDefBigfontIni *reader)
{
    if (!fontFile)
        return CPID_UNDEFINED;
    std::wstring name(fontFile);
    const std::size_t slash = name.rfind(L'/');
    if (slash != std::wstring::npos)
        name.erase(0, slash + 1);
    // Checked after the directory is gone, so a dot in a folder name does not pass for an
    // extension.
    if (name.find(L'.') == std::wstring::npos)
        name += L".shx";

    int index = builtInBigFontIndex(name.c_str());
    if (index < 0)
        index = findCodepageByBigfontInUserDefined(name.c_str(), reader);
    return codePageIndexToId(index);
}

// Compares the name as given, so the caller must supply it without a directory and with its
// extension. The result can be any number the user's file holds, not just 1 to 5.
int PvCharMapper::getCpIndexByBigFont(const wchar_t *fontFile, CReadUserDefBigfontIni *reader)
{
    if (!fontFile)
        return 0;
    const int index = builtInBigFontIndex(fontFile);
    return index >= 0 ? index : findCodepageByBigfontInUserDefined(fontFile, reader);
}

int PvCharMapper::findCodepageByBigfontInUserDefined(const wchar_t *fontFile,
                                                     CReadUserDefBigfontIni *reader)
{
    if (reader && !g_bUserBigfontLoaded) {
        // Not found now means "look again next time": the user may add the file later.
        wchar_t path[1024] = {};
        if (reader->findFile(path, static_cast<int>(std::size(path)), L"BIGFONT.INI")) {
            // Guarantees a terminated path even if the reader filled the whole buffer.
            path[std::size(path) - 1] = 0;
            reader->ReadBigfontIni(path, g_mapCP2Bigfont);
            g_bUserBigfontLoaded = true;
        }
    }
    if (fontFile) {
        // Keys are stored with the case used in the file, so the map's own lookup would miss other
        // spellings. If two keys differ only in case, the first in map order wins.
        for (const auto &entry : g_mapCP2Bigfont) {
            if (equalNoCase(entry.first.c_str(), fontFile))
                return entry.second;
        }
    }
    // An unknown font is assumed to belong to the system's language when that is a double-byte
    // one; otherwise the index is 0.
    const KtCodePage::LCID lcid = KtCodePage::SysDefaultLCID();
    return KtCodePage::LanguageIsDoubleByte(lcid) ? KtCodePage::LanguageToCodePageIndex(lcid) : 0;
}

void PvCharMapper::ReadBigfontIni(const wchar_t *path)
{
    readBigfontIniFile(path, g_mapCP2Bigfont);
}

// Adds to fontMap without clearing it. False means the file could not be opened or no path was
// given; unusable lines are skipped and do not change the result.
bool PvCharMapper::readBigfontIniFile(const wchar_t *path, std::map<std::wstring, int> &fontMap)
{
    if (!path)
        return false;
    // File names are UTF-8 on this platform whatever the process locale says.
    PvVector<char> narrow;
    unicodeToUtf8(path, -1, narrow);
    if (narrow.length() == 0)
        return false;
    FILE *file = std::fopen(&narrow[0], "rb");
    if (!file)
        return false;
    // Lines hold at most 511 characters; a longer line is skipped whole, so that its tail is
    // never read as a line of its own.
    char line[513];
    while (std::fgets(line, sizeof line, file)) {
        const std::size_t length = std::strlen(line);
        // The buffer takes 512 characters, so 511 plus a newline still fit; 512 without a newline
        // mean the line is too long.
        if (length > 511 && line[length - 1] != '\n') {
            int c;
            while ((c = std::fgetc(file)) != EOF && c != '\n') {
            }
            continue;
        }
        parseBigfontIniLine(line, fontMap);
    }
    std::fclose(file);
    return true;
}

// Weights each character by its position from 1, so swapped characters change the sum: "AB" gives
// 1 * 65 + 2 * 66 = 197. A null buffer or a count below 1 gives 0.
double PvCharMapper::getCheckSumUnicode(const wchar_t *buffer, int count)
{
    double sum = 0.0;
    if (!buffer)
        return sum;
    // Unsigned products wrap without undefined behaviour; read back as signed they give the
    // values that stored checksums were computed with.
    for (int i = 0; i < count; ++i) {
        const std::uint32_t product =
                static_cast<std::uint32_t>(i + 1) * static_cast<std::uint32_t>(buffer[i]);
        sum += static_cast<double>(static_cast<std::int32_t>(product));
    }
    return sum;
}

double PvCharMapper::getCheckSumAnsi(const char *buffer, int count)
{
    double sum = 0.0;
    if (!buffer)
        return sum;
    for (int i = 0; i < count; ++i) {
        // The explicit signed char fixes the sign whatever plain char is on the platform: 0xE9
        // counts as -23, and in second place adds -46.
        const auto byte = static_cast<std::int32_t>(static_cast<signed char>(buffer[i]));
        const std::uint32_t product =
                static_cast<std::uint32_t>(i + 1) * static_cast<std::uint32_t>(byte);
        sum += static_cast<double>(static_cast<std::int32_t>(product));
    }
    return sum;
}

// Looks at the start of the text alone and ignores what follows the escape. id is set on success
// only, and a digit outside 1 to 5 gives the system code page.
bool PvCharConverter::parseMIFString(const char *bytes, unsigned short &code, code_page_id &id)
{
    if (!bytes)
        return false;
    int digit;
    if (!parseMifEscape(bytes, available(bytes, -1, 0, kMifEscapeLength), code, digit))
        return false;
    id = mifDigitToCodePage(digit);
    return true;
}
