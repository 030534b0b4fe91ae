// KtFieldFormatUtility
#include "KtFieldFormatUtility.h"

#include "KtDb.h"
#include "KtDbDatabase.h"
#include "KtDbFunctions.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbSymbolNameRules.h"
#include "KtRxModuleGlobal.h"
#include "KtValue.h"
#include "KtValueImp.h"
#include "PvCrtShims.h"
#include "TavoFlatUtil.h"
#include "TavoInternalServices.h"
#include "TavoMemory.h"

#include <QString>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <string>

namespace {

// Turns a KtValue into display text under a format in which two-letter flags such as %lu or %tc
// stand beside a print directive. The value's type selects formatLong, formatDouble, formatStr or
// the printing of an object id. The first three loop over analyseNextFmtFlag, which matches flags
// against one static table and cuts them from a working copy, so that the directive is what
// remains. Print helpers check that directive with fmtScan and fall back when it does not fit the
// argument. Separators, prefix and letter case are applied after printing.
constexpr int kFmtTableCapacity = 17;
// Room of the print buffer of real formatting, as ktutSPrintf writes it.
constexpr int kFmtPrintRoom = 256;
// Operand digits saturate here, so that a long digit run cannot overflow.
constexpr int kFmtOperandCap = 1000000;

// The flag table: a count and room for a fixed number of records; a record added beyond the
// room overwrites the last one.
struct KtFmtFlagTable
{
    // Both the number of filled records and the index of the next free one.
    int count = 0;
    KTFD_FMT_STRUCT records[kFmtTableCapacity];

    void add(const KTFD_FMT_STRUCT &record)
    {
        if (count < kFmtTableCapacity)
            records[count++] = record;
        else
            records[kFmtTableCapacity - 1] = record;
    }
};

const KtFmtFlagTable &fmtFlagTable()
{
    // Built once, on first use. The first number of a record is a type mask (1 integer, 2 real, 4
    // text). The last is a set of bits: 1 cuts the flag out of the format, 4 reads digits after
    // the name, so 5 does both. The search takes the first match, which makes the order matter.
    // These records fill the table exactly; raise kFmtTableCapacity before adding another.
    static const KtFmtFlagTable table = [] {
        KtFmtFlagTable t;
        t.add(KTFD_FMT_STRUCT(4, L"tc", 0x8000, 5));
        t.add(KTFD_FMT_STRUCT(4, L"fn", 0x10000, 5));
        t.add(KTFD_FMT_STRUCT(1, L"by", 0x400, 5));
        t.add(KTFD_FMT_STRUCT(1, L"th", 0x800, 1));
        t.add(KTFD_FMT_STRUCT(1, L"bl", 0x1000, 5));
        t.add(KTFD_FMT_STRUCT(1, L"en", 0x2000, 5));
        t.add(KTFD_FMT_STRUCT(1, L"lw", 0x4000, 5));
        // The text at the end replaces the flag when it is cut out. It leaves a directive for
        // fmtPrintUnits: "%lu2%pr3" becomes "%.30q*" once both flags are gone.
        t.add(KTFD_FMT_STRUCT(2, L"lu", 0x1, 5, L"%.30q*"));
        t.add(KTFD_FMT_STRUCT(2, L"au", 0x2, 5, L"%.30q*"));
        t.add(KTFD_FMT_STRUCT(2, L"pr", 0x8, 5));
        t.add(KTFD_FMT_STRUCT(2, L"ct", 0x20, 5));
        t.add(KTFD_FMT_STRUCT(2, L"qf", 0x10, 5));
        t.add(KTFD_FMT_STRUCT(2, L"ds", 0x200, 5));
        t.add(KTFD_FMT_STRUCT(4, L"pt", 0x40000, 5));
        t.add(KTFD_FMT_STRUCT(2, L"ps", 0x40, 1));
        t.add(KTFD_FMT_STRUCT(2, L"zs", 0x80, 5));
        t.add(KTFD_FMT_STRUCT(2, L"th", 0x100, 5));
        return t;
    }();
    return table;
}

std::wstring fmtWide(const KtString &text)
{
    const wchar_t *p = text.kwszPtr();
    // A null pointer becomes an empty string, since std::wstring cannot be built from null.
    return p ? std::wstring(p) : std::wstring();
}

KtString fmtKt(const std::wstring &text)
{
    return KtString(text.c_str());
}

std::wstring fmtLower(const std::wstring &text)
{
    return QString::fromStdWString(text).toLower().toStdWString();
}

// What a print format holds once its flags are out: the count of conversions (a "%%" is text),
// the letter of the last one and whether it is usable with the argument kind.
struct KtFmtConversions
{
    int count = 0;
    wchar_t letter = 0;
    bool starMode = false;  // "%q*": a mode integer before the real
    bool digitMode = false; // "%q0".."%q9"
    bool wellFormed = true;
};

// Parses printf directives the way the base formatter reads them: flags "+", "-", "0" (and
// " ", "#", taken here as text), width, "." precision, one length letter, the conversion.
// Widths and precisions beyond kMaxFieldWidth, "*" widths, numbered arguments and "I64" make it
// ill-formed: they are what a damaged or hostile format uses.
KtFmtConversions fmtScan(const std::wstring &format)
{
    KtFmtConversions c;
    const std::size_t n = format.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (format[i] != L'%')
            continue;
        std::size_t p = i + 1;
        if (p < n && format[p] == L'%') {
            // Together with the loop's own step this passes both percent signs, so "%%d" counts no
            // conversion.
            i = p;
            continue;
        }
        while (p < n && (format[p] == L'+' || format[p] == L'-' || format[p] == L'0'))
            ++p;
        int width = 0;
        while (p < n && format[p] >= L'0' && format[p] <= L'9') {
            width = width * 10 + (format[p] - L'0');
            // The mark stays set while parsing goes on with a capped width. From the cap of
            // 1000000, one more digit gives at most 10000009, which still fits an int.
            if (width > KtFieldFormatUtility::kMaxFieldWidth)
                c.wellFormed = false;
            if (width > kFmtOperandCap)
                width = kFmtOperandCap;
            ++p;
        }
        if (p < n && format[p] == L'.') {
            ++p;
            int precision = 0;
            while (p < n && format[p] >= L'0' && format[p] <= L'9') {
                precision = precision * 10 + (format[p] - L'0');
                if (precision > KtFieldFormatUtility::kMaxFieldWidth)
                    c.wellFormed = false;
                if (precision > kFmtOperandCap)
                    precision = kFmtOperandCap;
                ++p;
            }
        }
        // Takes one length letter only. In "%lld" the second "l" becomes the conversion letter,
        // which none of the checks below accepts, so a default is printed.
        if (p < n && (format[p] == L'l' || format[p] == L'L' || format[p] == L'h'))
            ++p;
        if (p >= n) {
            c.wellFormed = false; // cut off by the end
            break;
        }
        const wchar_t letter = format[p];
        if (letter == L'*' || letter == L'$' || letter == L'I') {
            // These characters would make the formatter read arguments that the caller does not
            // pass, so the scan stops and the format counts as unusable.
            c.wellFormed = false;
            break;
        }
        // Only the last letter is kept; that is enough because the checks below reject a count
        // above one.
        ++c.count;
        c.letter = letter;
        c.starMode = (letter == L'q' || letter == L'Q') && p + 1 < n && format[p + 1] == L'*';
        c.digitMode = (letter == L'q' || letter == L'Q') && p + 1 < n && format[p + 1] >= L'0'
                      && format[p + 1] <= L'9';
        // The mode character belongs to the conversion, so it is passed here and not scanned as
        // text.
        if (c.starMode || c.digitMode)
            ++p;
        i = p;
    }
    return c;
}

bool fmtIsIntegerLetter(wchar_t c)
{
    // The accepted letters are the ones fmtPrintId can widen. Uppercase "X" is not among them, so
    // "%X" prints with the default.
    return c == L'd' || c == L'i' || c == L'u' || c == L'x' || c == L'o';
}

bool fmtIsRealLetter(wchar_t c)
{
    return c == L'e' || c == L'f' || c == L'g' || c == L'G';
}

// Literal text and at most one conversion of the argument's kind.
bool fmtSafeForInt(const std::wstring &format)
{
    const KtFmtConversions c = fmtScan(format);
    // No conversion at all is accepted too: the format then prints as plain text and the value is
    // ignored.
    return c.wellFormed && (c.count == 0 || (c.count == 1 && fmtIsIntegerLetter(c.letter)));
}

bool fmtSafeForReal(const std::wstring &format)
{
    const KtFmtConversions c = fmtScan(format);
    // "%q*" is refused because it reads an integer mode ahead of the real, and fmtPrintReal passes
    // the real alone.
    return c.wellFormed
           && (c.count == 0
               || (c.count == 1
                   && (fmtIsRealLetter(c.letter)
                       || ((c.letter == L'q' || c.letter == L'Q') && !c.starMode))));
}

bool fmtSafeForUnits(const std::wstring &format)
{
    const KtFmtConversions c = fmtScan(format);
    // The star is required here, and exactly one conversion, to match the two arguments that
    // fmtPrintUnits passes.
    return c.wellFormed && c.count == 1 && (c.letter == L'q' || c.letter == L'Q') && c.starMode;
}

bool fmtSafeForText(const std::wstring &format)
{
    const KtFmtConversions c = fmtScan(format);
    return c.wellFormed && (c.count == 0 || (c.count == 1 && c.letter == L's'));
}

// A 32-bit integer through the string formatter; an unusable format prints the default.
std::wstring fmtPrintInt(const std::wstring &format, int value)
{
    KtString out;
    out.format(fmtSafeForInt(format) ? format.c_str() : L"%ld", value);
    return fmtWide(out);
}

// A real through the unit-aware formatter; an unusable format prints the default.
std::wstring fmtPrintReal(const std::wstring &format, double value)
{
    wchar_t buffer[kFmtPrintRoom + 1] = {};
    // The check makes sure that the directive reads the one real passed here. A negative result,
    // or zero for a format that is not empty, counts as failure below.
    const int n = ktutSPrintf(buffer, fmtSafeForReal(format) ? format.c_str() : L"%f", value);
    buffer[kFmtPrintRoom] = 0;
    if (n < 0 || (n == 0 && !format.empty())) {
        // Too long for the print room (a huge real in fixed notation): the short form says it.
        buffer[0] = 0;
        (void)ktutSPrintf(buffer, L"%g", value);
        buffer[kFmtPrintRoom] = 0;
    }
    return buffer;
}

std::wstring fmtPrintUnits(const std::wstring &format, int mode, double value)
{
    wchar_t buffer[kFmtPrintRoom + 1] = {};
    (void)ktutSPrintf(buffer, fmtSafeForUnits(format) ? format.c_str() : L"%.30q*", mode, value);
    // Ends the text at the last place of the buffer whatever was written. The mode goes before the
    // value in the call above because the star reads it first.
    buffer[kFmtPrintRoom] = 0;
    return buffer;
}

// The 64-bit number of an object id, with the conversion letter widened to the formatter's
// 64-bit form so that the argument is read as what it is.
std::wstring fmtPrintId(const std::wstring &format, long long value)
{
    // An empty format is tested apart because fmtSafeForInt accepts it, and it would print
    // nothing.
    std::wstring f = !format.empty() && fmtSafeForInt(format) ? format : std::wstring(L"%d");
    const KtFmtConversions c = fmtScan(f);
    if (c.count == 1) {
        std::size_t i = 0;
        while ((i = f.find(L'%', i)) != std::wstring::npos) {
            // A doubled percent is text; the search must step over it to reach the real
            // conversion.
            if (i + 1 < f.size() && f[i + 1] == L'%') {
                i += 2;
                continue;
            }
            std::size_t p = i + 1;
            // Runs over flags, width and length letter to the conversion: in "%08x" it stops at
            // the "x", and the format becomes "%08X".
            while (p < f.size() && !fmtIsIntegerLetter(f[p]))
                ++p;
            if (p < f.size()) {
                const wchar_t letter = f[p];
                f[p] = letter == L'd' || letter == L'i' ? L'D'
                       : letter == L'u'                 ? L'U'
                       : letter == L'o'                 ? L'O'
                                                        : L'X';
            }
            // One replacement is enough, as fmtSafeForInt lets through one conversion at most.
            break;
        }
    }
    KtString out;
    out.format(f.c_str(), value);
    return fmtWide(out);
}

std::wstring fmtPrintText(const std::wstring &format, const std::wstring &text)
{
    // Here the fallback is the text itself and not a default directive.
    if (!fmtSafeForText(format))
        return text;
    KtString out;
    out.format(format.c_str(), text.c_str());
    return fmtWide(out);
}

// The leading run of digits (after a minus) grouped in threes from the right.
std::wstring fmtGroupThousands(const std::wstring &text, const std::wstring &separator)
{
    std::size_t begin = 0;
    while (begin < text.size() && !(text[begin] >= L'0' && text[begin] <= L'9'))
        ++begin;
    std::size_t end = begin;
    while (end < text.size() && text[end] >= L'0' && text[end] <= L'9')
        ++end;
    std::wstring digits = text.substr(begin, end - begin);
    std::wstring grouped;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A separator goes in where the digits left are a multiple of three. For "-1234567.5"
        // there are seven digits, so it falls before the second and the fifth: "-1,234,567.5".
        if (i > 0 && (n - i) % 3 == 0)
            grouped += separator;
        grouped += digits[i];
    }
    return text.substr(0, begin) + grouped + text.substr(end);
}

// The text between the first "[" after the flag's first character and the "]" after it.
bool fmtBracketed(const std::wstring &flagText, std::wstring &inside)
{
    // For "%ct8[2.5]" the result is "2.5". Without both brackets the function returns false and
    // leaves the output as it was.
    const std::size_t open = flagText.find(L'[', 1);
    if (open == std::wstring::npos)
        return false;
    const std::size_t close = flagText.find(L']', open + 1);
    if (close == std::wstring::npos)
        return false;
    inside = flagText.substr(open + 1, close - open - 1);
    return true;
}

bool fmtIsDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

// Drive, folder, name and extension of a path, as the platform's path splitter gives them.
void fmtSplitPath(const std::wstring &path, std::wstring &drive, std::wstring &folder,
                  std::wstring &name, std::wstring &extension)
{
    std::wstring rest = path;
    drive.clear();
    if (rest.size() >= 2 && rest[1] == L':') {
        drive = rest.substr(0, 2);
        rest = rest.substr(2);
    }
    const std::size_t slash = rest.find_last_of(L"\\/");
    // The folder keeps its closing slash: "C:/dir/part.v2.dwg" gives "C:", "/dir/", "part.v2" and
    // ".dwg".
    folder = slash == std::wstring::npos ? std::wstring() : rest.substr(0, slash + 1);
    std::wstring file = slash == std::wstring::npos ? rest : rest.substr(slash + 1);
    // Searched in the file name only, so a dot in a folder name does not count. The last dot
    // splits, and it stays with the extension.
    const std::size_t dot = file.rfind(L'.');
    if (dot == std::wstring::npos) {
        name = file;
        extension.clear();
    } else {
        name = file.substr(0, dot);
        extension = file.substr(dot);
    }
}

// The local form of a reserved name; the table itself, then the English name, when the
// lookup has not been installed.
std::wstring fmtReservedName(KtDb::reservedStringEnumType index, const wchar_t *english)
{
    if (const wchar_t *name = ktdbGetReservedString(index, true))
        return name;
    if (const wchar_t *name = KtDbReservedString::resvervedString(index, true))
        return name;
    return english;
}

TavoInternalServices *fmtInternalServices()
{
    // Null as long as no host services are set; callers must test for it.
    return s_pServices ? s_pServices->tavoInternalServices() : nullptr;
}

KtDbDatabase *fmtWorkingDatabase()
{
    return s_pServices ? s_pServices->workingDatabase() : nullptr;
}

void fmtCopyName(wchar_t (&to)[65], const wchar_t *from)
{
    std::size_t i = 0;
    // Copies 64 characters at most and keeps the last place for the terminator. A null source
    // gives an empty name.
    for (; from && from[i] && i < 64; ++i)
        to[i] = from[i];
    to[i] = 0;
}

} // namespace

// --- the flag record ------------------------------------------------------------------------

KTFD_FMT_STRUCT::KTFD_FMT_STRUCT() : dataTypes(4), name{}, defaultText{}, flag(0), kind(1) {}

KTFD_FMT_STRUCT::KTFD_FMT_STRUCT(std::int32_t types, const wchar_t *keyword, std::uint32_t bit,
                                 std::int32_t kinds, const wchar_t *text)
    : dataTypes(types), name{}, defaultText{}, flag(bit), kind(kinds)
{
    fmtCopyName(name, keyword);
    fmtCopyName(defaultText, text);
}

int KtFieldFormatUtility::flagCount()
{
    return fmtFlagTable().count;
}

const KTFD_FMT_STRUCT &KtFieldFormatUtility::flagAt(int index)
{
    const KtFmtFlagTable &table = fmtFlagTable();
    // An index out of range gives the first record, so the returned reference is valid for any
    // input. A caller that counts must stop at flagCount().
    if (index < 0 || index >= table.count)
        index = 0;
    return table.records[index];
}

// --- string routines ------------------------------------------------------------------------

void ktStringMakeUpper(KtString &text)
{
    text = fmtKt(QString::fromStdWString(fmtWide(text)).toUpper().toStdWString());
}

void ktStringMakeLower(KtString &text)
{
    text = fmtKt(fmtLower(fmtWide(text)));
}

void ktStringDeleteAt(KtString &text, int index, int count)
{
    std::wstring s = fmtWide(text);
    // An index outside the text or a count below one changes nothing. A count past the end is
    // fine, as erase stops there.
    if (index < 0 || index >= static_cast<int>(s.size()) || count <= 0)
        return;
    s.erase(static_cast<std::size_t>(index), static_cast<std::size_t>(count));
    text = fmtKt(s);
}

void KtStringInsertAt(KtString &text, int index, const KtString &piece)
{
    std::wstring s = fmtWide(text);
    // Unlike deletion, insertion pulls a bad index to the nearest end: negative means the front,
    // too large means the back.
    if (index < 0)
        index = 0;
    if (index > static_cast<int>(s.size()))
        index = static_cast<int>(s.size());
    s.insert(static_cast<std::size_t>(index), fmtWide(piece));
    text = fmtKt(s);
}

// --- flag analysis --------------------------------------------------------------------------

bool KtFieldFormatUtility::extractFmtFlag(const KtString &text, int from, KtString &out, int &start,
                                          int &end)
{
    out.setEmpty();
    // Set to -1 at once so that a search without a hit does not report old positions.
    start = end = -1;
    const std::wstring s = fmtWide(text);
    const int n = static_cast<int>(s.size());
    int i = from < 0 ? 0 : from;
    while (i < n) {
        const std::size_t found = s.find(L'%', static_cast<std::size_t>(i));
        if (found == std::wstring::npos)
            break;
        const int p = static_cast<int>(found);
        // A percent that ends the text starts no flag, so the search is over.
        if (p == n - 1)
            break;
        const wchar_t next = s[static_cast<std::size_t>(p + 1)];
        // A percent before white space is plain text, as in "50 % of"; the search goes on behind
        // it.
        if (std::iswspace(static_cast<wint_t>(next))) {
            i = p + 1;
            continue;
        }
        if (next == L'%') {
            i = p + 2;
            continue;
        }
        start = end = p;
        // The run takes letters, digits and dots, so it ends before a bracket or the next percent.
        // "%lu2%pr3" yields "%lu2" with positions 0 to 3.
        while (end + 1 < n) {
            const wchar_t c = s[static_cast<std::size_t>(end + 1)];
            if (!(std::iswalnum(static_cast<wint_t>(c)) || c == L'.'))
                break;
            ++end;
        }
        break;
    }
    // A run of the percent alone, as when "-" follows it, returns false with out empty, and no
    // later flag is looked for in this call.
    if (start >= 0 && start < end) {
        out = fmtKt(s.substr(static_cast<std::size_t>(start),
                             static_cast<std::size_t>(end - start + 1)));
        return true;
    }
    return false;
}

bool KtFieldFormatUtility::analyseNextFmtFlag(KtString &format, int mask, KtString &flagText,
                                              int &dataTypes, std::uint32_t &flag, int &operand,
                                              int &position, bool keepOut)
{
    std::wstring s = fmtWide(format);
    const int n = static_cast<int>(s.size());
    // The position is both input and output. Callers start at 0 and call again with what comes
    // back until the result is false; -1 means that no flag is left.
    if (position < 0 || position >= n)
        return false;
    // Stays -1 for a flag that takes no digits, while 0 means that it takes them and none were
    // there.
    operand = -1;
    flag = 0;
    dataTypes = 0;
    const KtFmtFlagTable &table = fmtFlagTable();
    for (;;) {
        KtString candidateText;
        int start = -1;
        int end = -1;
        if (!extractFmtFlag(format, position, candidateText, start, end)) {
            position = -1;
            return false;
        }
        const std::wstring candidate = fmtLower(fmtWide(candidateText));
        // Moves past the candidate before it is matched. A directive such as "%.2f" matches no
        // record, so the loop passes it and leaves it in the format.
        position = end + 1;
        const KTFD_FMT_STRUCT *match = nullptr;
        std::size_t at = std::wstring::npos;
        for (int r = 0; r < table.count && !match; ++r) {
            const KTFD_FMT_STRUCT &record = table.records[r];
            if ((record.dataTypes & mask) == 0)
                continue;
            // With a mask of -1 every type takes part, and the integer record would hide the "th"
            // of reals further down the table.
            if (mask == -1 && record.flag == kFlagThousandsLong)
                continue;
            // The name may stand anywhere in the candidate, not just behind the percent, and the
            // first table record found in it wins.
            at = candidate.find(record.name);
            if (at != std::wstring::npos)
                match = &record;
        }
        if (!match)
            continue;
        const int nameLength = static_cast<int>(std::wcslen(match->name));
        // Index of the name's last character. For "%pr3" starting at 6 the name is found at offset
        // 1, so this gives 6 + 1 + 2 - 1 = 8, and the digits begin at 9.
        const int nameEnd = start + static_cast<int>(at) + nameLength - 1;
        flag = match->flag;
        dataTypes = match->dataTypes;
        int flagEnd = nameEnd;
        if (match->kind & 4) {
            operand = 0;
            int p = nameEnd + 1;
            while (p < n && fmtIsDigit(s[static_cast<std::size_t>(p)])) {
                // Stops growing at kFmtOperandCap, but the digits are still consumed so that all
                // of them are cut out with the flag.
                operand = std::min(operand * 10 + (s[static_cast<std::size_t>(p)] - L'0'),
                                   kFmtOperandCap);
                flagEnd = p;
                ++p;
            }
        }
        // Operands in brackets run to the next flag or the end of the string.
        if (flag == kFlagPrefixSuffix
            || ((flag == kFlagDecimalSeparator || flag == kFlagThousandsReal) && operand == 0)
            || (flag == kFlagConversion && operand == 8)) {
            // The search begins behind the flag's own percent. "%ps[(,)]%pr2" therefore yields
            // "%ps[(,)]", and a percent inside the brackets would end the operand early.
            const std::size_t next = s.find(L'%', static_cast<std::size_t>(start + 1));
            flagEnd = next == std::wstring::npos ? n - 1 : static_cast<int>(next) - 1;
        }
        flagText = fmtKt(s.substr(static_cast<std::size_t>(start),
                                  static_cast<std::size_t>(flagEnd - start + 1)));
        if (match->kind & 1) {
            // Every kind in the table is 1 or 5, so bit 2 is not set and the cut begins at the
            // percent sign.
            const int from = (match->kind & 2) ? start + static_cast<int>(at) : start;
            s.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(flagEnd - from + 1));
            std::wstring inserted = keepOut ? std::wstring() : std::wstring(match->defaultText);
            s.insert(static_cast<std::size_t>(from), inserted);
            format = fmtKt(s);
            // Continues behind the inserted text, so that the replacement directive is not
            // searched for flags itself.
            position = from + static_cast<int>(inserted.size());
        } else {
            position = nameEnd + 1;
        }
        return true;
    }
}

void KtFieldFormatUtility::removeEscapeCharFromStr(KtString &text)
{
    std::wstring s = fmtWide(text);
    std::wstring out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Only a backslash before a double quote goes; the quote stays, and other backslashes are
        // kept, which paths need.
        if (s[i] == L'\\' && i + 1 < s.size() && s[i + 1] == L'"')
            continue;
        out += s[i];
    }
    text = fmtKt(out);
}

void KtFieldFormatUtility::changeDecimalLeadingTrailing(KtString &text, double value, int bits)
{
    std::wstring s = fmtWide(text);
    // Bit 2 strips trailing zeros. It asks for a point first, or "100" would shrink to "1";
    // "2.000" becomes "2".
    if ((bits & 2) && s.find(L'.') != std::wstring::npos) {
        while (!s.empty() && s.back() == L'0')
            s.pop_back();
        if (!s.empty() && s.back() == L'.')
            s.pop_back();
    }
    // Bit 1 drops a leading zero. With both bits "0.500" becomes "0.5" and then ".5". The length
    // test keeps a lone "0", and a text that begins with a minus is not changed.
    if ((bits & 1) && value < 1.0 && s.size() >= 3 && s[0] == L'0')
        s.erase(0, 1);
    text = fmtKt(s);
}

void KtFieldFormatUtility::changeDecimalThousandSeperator(KtString &text, const KtString &decimal,
                                                          const KtString &thousands)
{
    const std::wstring s = fmtWide(text);
    const std::wstring dec = fmtWide(decimal);
    const std::wstring thou = fmtWide(thousands);
    // Nothing to do when no separator is given, or when the decimal one is the point already there
    // and no grouping is asked for.
    if (s.empty() || (dec.empty() && thou.empty()) || (dec == L"." && thou.empty()))
        return;
    const std::size_t n = s.size();
    std::size_t integerEnd = n;
    std::wstring out;
    // Points are marked on the original text, before any grouping. A thousands separator that is
    // itself a point can then not be mistaken for the decimal one.
    std::vector<bool> isPoint(n, false);
    for (std::size_t i = 0; i < n; ++i) {
        if (s[i] != L'.')
            continue;
        const bool digitBefore = i > 0 && fmtIsDigit(s[i - 1]);
        const bool digitAfter = i + 1 < n && fmtIsDigit(s[i + 1]);
        // A point counts only next to digits: between two, first with one after it, or last with
        // one before it. The last such point ends the integer part.
        if ((i == 0 && digitAfter) || (i + 1 == n && digitBefore) || (digitBefore && digitAfter)) {
            isPoint[i] = true;
            integerEnd = i;
        }
    }
    std::wstring integerPart;
    for (std::size_t i = 0; i < integerEnd; ++i)
        integerPart += isPoint[i] && !dec.empty() ? dec : std::wstring(1, s[i]);
    if (!thou.empty()) {
        // Group the digits that end the integer part; a leading sign is not counted.
        std::size_t digitsBegin = integerPart.size();
        // Walks back from the end of the integer part. With "," for decimals and "." for
        // thousands, "1234.5" has the digits "1234", which group to "1.234", and the result is
        // "1.234,5".
        while (digitsBegin > 0 && fmtIsDigit(integerPart[digitsBegin - 1]))
            --digitsBegin;
        const std::wstring head = integerPart.substr(0, digitsBegin);
        const std::wstring digits = integerPart.substr(digitsBegin);
        std::wstring grouped;
        for (std::size_t i = 0; i < digits.size(); ++i) {
            if (i > 0 && (digits.size() - i) % 3 == 0)
                grouped += thou;
            grouped += digits[i];
        }
        integerPart = head + grouped;
    }
    out = integerPart;
    for (std::size_t i = integerEnd; i < n; ++i)
        out += isPoint[i] && !dec.empty() ? dec : std::wstring(1, s[i]);
    text = fmtKt(out);
}

void KtFieldFormatUtility::makeCharUpper(KtString &text, int index)
{
    std::wstring s = fmtWide(text);
    if (index < 0 || index >= static_cast<int>(s.size()))
        return;
    const std::wstring upper =
            QString::fromStdWString(std::wstring(1, s[static_cast<std::size_t>(index)]))
                    .toUpper()
                    .toStdWString();
    // Replaced as a string because the uppercase form of one character can be longer than one.
    s.replace(static_cast<std::size_t>(index), 1, upper);
    text = fmtKt(s);
}

void KtFieldFormatUtility::convertToTitleCase(KtString &text)
{
    const std::wstring s = fmtWide(text);
    std::wstring out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Raises the first letter of each word and leaves the others alone: "hELLO world" becomes
        // "HELLO World".
        if (i == 0 || std::iswspace(static_cast<wint_t>(s[i - 1])))
            out += QString::fromStdWString(std::wstring(1, s[i])).toUpper().toStdWString();
        else
            out += s[i];
    }
    text = fmtKt(out);
}

bool KtFieldFormatUtility::isLeadByte(wchar_t c)
{
    const auto code = static_cast<std::uint32_t>(c);
    // Printable ASCII is answered without asking the system. For the rest only the low byte is
    // tested, and the answer depends on the system's code page.
    if (code >= 32 && code < 128)
        return false;
    return IsDBCSLeadByte(static_cast<BYTE>(code & 0xFF)) != 0;
}

// --- formatting -----------------------------------------------------------------------------

bool KtFieldFormatUtility::format(const KtValue *value, const wchar_t *format, wchar_t *&out)
{
    KtString fmt(format ? format : L"");
    // Done before the type is looked at, so the formatters see plain quotes in bracket operands.
    removeEscapeCharFromStr(fmt);
    KtString result;
    const KtValueImp *imp = KtSystemInternals::getConstKtValueImpObj(value);
    if (imp) {
        switch (imp->dataType()) {
        case KtValue::kLong: {
            int n = 0;
            (void)imp->getLong(n);
            formatLong(n, fmt.kwszPtr(), result);
            break;
        }
        case KtValue::kDouble: {
            double d = 0.0;
            (void)imp->getReal(d);
            formatDouble(d, fmt.kwszPtr(), result);
            break;
        }
        case KtValue::kString:
            formatStr(imp->formattedText().kwszPtr(), fmt.kwszPtr(), result);
            break;
        case KtValue::kObjectId: {
            const KtDbObjectId id = imp->getObjectId();
            // The number is the value of the stub pointer, not a handle, so it should not be
            // stored as a lasting name for the object.
            const auto number = static_cast<long long>(
                    reinterpret_cast<std::intptr_t>(static_cast<KtDbStub *>(id)));
            result = fmtKt(fmtPrintId(fmtWide(fmt), number));
            break;
        }
        default:
            break; // dates, points and buffers format to nothing here
        }
    }
    // The caller receives a newly allocated string. The result is true even for a type that
    // formats to nothing, so success does not mean that there is text.
    out = nullptr;
    (void)ktutNewString(result.kwszPtr(), out);
    return true;
}

bool KtFieldFormatUtility::formatLong(int value, const wchar_t *format, KtString &out)
{
    const std::wstring original = format ? format : L"";
    if (original.empty()) {
        out = fmtKt(fmtPrintInt(L"%ld", value));
        return true;
    }
    KtString work(original.c_str());
    KtString flagText;
    KtString tcText;
    int dataTypes = 0;
    std::uint32_t flag = 0;
    int operand = -1;
    int position = 0;
    std::uint32_t bits = 0;
    bool integerFlag = false;
    bool realFlag = false;
    int byteUnit = -1;
    int lineweightUnit = -1;
    // Mask 7 covers integer, real and text flags, so that flags of all three kinds are recognised
    // and cut out before the branch below is chosen.
    while (analyseNextFmtFlag(work, 7, flagText, dataTypes, flag, operand, position, false)) {
        if (dataTypes == 1 || dataTypes == 4) {
            switch (flag) {
            case kFlagByteSize:
                byteUnit = operand;
                break;
            case kFlagLineweight:
                lineweightUnit = operand;
                break;
            case kFlagTextCase:
                tcText = flagText;
                break;
            case kFlagThousandsLong:
            case kFlagBl:
            case kFlagEn:
                break;
            default:
                continue; // other flags of those types play no part
            }
            bits |= flag;
            if (dataTypes == 1)
                integerFlag = true;
        } else if (dataTypes == 2) {
            // Only noted here. The real flags are read again by formatDouble from the untouched
            // format.
            realFlag = true;
        }
        if (position < 0)
            break;
    }
    const std::wstring remaining = fmtWide(work);
    std::wstring result;
    // An integer flag wins over a real one: the value goes to formatDouble only when a directive
    // is left and no integer flag was seen.
    if (remaining.empty() || integerFlag) {
        if (bits & kFlagByteSize) {
            const std::wstring byteFormat = remaining.empty() ? L"%ld" : remaining;
            KtString first;
            int start = -1;
            int end = -1;
            bool integerFormat = false;
            if (extractFmtFlag(KtString(byteFormat.c_str()), 0, first, start, end)) {
                const std::wstring candidate = fmtLower(fmtWide(first));
                // A "d" in the directive selects integer output, for which the scaled size is cut
                // to a whole number.
                integerFormat = candidate.find(L'd') != std::wstring::npos;
            }
            double product = 0.0;
            bool known = true;
            // The factors are 1/1048576 and 1/1024. With unit 2, a value of 1536 becomes 1.5,
            // which "%.1f" prints as "1.5" and "%d" as "1". Another unit leaves the result empty.
            if (byteUnit == 3)
                product = value * 0.00000095367431640625;
            else if (byteUnit == 2)
                product = value * 0.0009765625;
            else if (byteUnit == 1)
                product = value;
            else
                known = false;
            if (known)
                result = integerFormat
                                 ? fmtPrintInt(byteFormat, static_cast<int>(std::trunc(product)))
                                 : fmtPrintReal(byteFormat, product);
        } else if (bits & (kFlagBl | kFlagEn)) {
            // These two flags print the bare number, whatever directive remains.
            result = fmtPrintInt(L"%ld", value);
        } else if (bits & kFlagLineweight) {
            const std::wstring realFormat = remaining.empty() ? L"%f" : remaining;
            // The three negative values are names and not widths, so they are tested before any
            // scaling. Otherwise 254 gives 0.1 with unit 2 and 2.54 with unit 1.
            if (value == -3)
                result = fmtReservedName(KtDb::kReservedDefault, L"Default");
            else if (value == -2)
                result = fmtReservedName(KtDb::kReservedByBlock, L"ByBlock");
            else if (value == -1)
                result = fmtReservedName(KtDb::kReservedByLayer, L"ByLayer");
            else if (lineweightUnit == 2)
                result = fmtPrintReal(realFormat, value / 2540.0);
            else if (lineweightUnit == 1)
                result = fmtPrintReal(realFormat, value / 100.0);
        } else if (!remaining.empty()) {
            result = fmtPrintInt(remaining, value);
        }
        // Grouping works on the printed text: 1234567 under "%d%th" becomes "1,234,567". Names and
        // the plain number flags are left out.
        if ((bits & kFlagThousandsLong) && !(bits & (kFlagBl | kFlagEn | kFlagLineweight)))
            result = fmtGroupThousands(result, L",");
    } else if (realFlag) {
        // Gets the original format, because the flags that formatDouble needs are gone from the
        // working copy.
        return formatDouble(value, original.c_str(), out);
    } else {
        result = fmtPrintInt(remaining, value);
    }
    out = fmtKt(result);
    if (bits & kFlagTextCase) {
        // A copy, because formatStr writes to out while its source must stay readable.
        const KtString text = out;
        formatStr(text.kwszPtr(), tcText.kwszPtr(), out);
    }
    return true;
}

bool KtFieldFormatUtility::formatDouble(double value, const wchar_t *format, KtString &out)
{
    const std::wstring original = format ? format : L"";
    if (original.empty()) {
        out = fmtKt(fmtPrintReal(L"%f", value));
        return true;
    }
    KtString work(original.c_str());
    KtString flagText;
    int dataTypes = 0;
    std::uint32_t flag = 0;
    int operand = -1;
    int position = 0;
    bool linear = false;
    bool angular = false;
    int unitFormat = -1;
    int precision = -1;
    int mode = 0;
    bool decimalForm = false;
    int conversion = -1;
    bool prefixSuffix = false;
    std::wstring prefix;
    std::wstring suffix;
    bool suppressGiven = false;
    int suppress = -1;
    std::wstring decimal;
    std::wstring thousands;
    // Mask 2 takes out real flags only. Most are just collected here and applied after the loop,
    // so their order in the format does not matter.
    while (analyseNextFmtFlag(work, 2, flagText, dataTypes, flag, operand, position, false)) {
        const std::wstring text = fmtWide(flagText);
        std::wstring inside;
        switch (flag) {
        case kFlagLinearUnit:
            unitFormat = operand;
            linear = true;
            break;
        case kFlagAngularUnit:
            unitFormat = operand;
            mode |= 2;
            angular = true;
            break;
        case kFlagPrecision:
            precision = operand;
            break;
        case kFlagUnitMode:
            if (operand > 0) {
                // The lowest bit is kept apart for the unit choice below and the others join the
                // mode: operand 5 sets decimalForm and adds 4.
                decimalForm = (operand & 1) != 0;
                mode |= operand & ~1;
            }
            break;
        case kFlagConversion:
            conversion = operand;
            // Operand 8 carries its own factor and is applied at once: "[2.5]" turns 4.0 into
            // 10.0. Text that does not begin with a number reads as 0, which makes the value 0.
            if (operand == 8 && fmtBracketed(text, inside))
                value *= std::atof(QString::fromStdWString(inside).toLatin1().constData());
            break;
        case kFlagPrefixSuffix:
            prefixSuffix = true;
            if (fmtBracketed(text, inside)) {
                // Splits at the first comma, so "[(,)]" gives "(" and ")". A suffix may contain
                // commas, a prefix may not; without a comma all of it is prefix.
                const std::size_t comma = inside.find(L',');
                prefix = comma == std::wstring::npos ? inside : inside.substr(0, comma);
                suffix = comma == std::wstring::npos ? std::wstring() : inside.substr(comma + 1);
            }
            break;
        case kFlagZeroSuppress:
            suppressGiven = true;
            suppress = operand;
            break;
        case kFlagThousandsReal:
        case kFlagDecimalSeparator: {
            std::wstring separator;
            // A positive operand is a character code, so 44 means a comma. Zero means that the
            // separator stands in brackets; codes above the Unicode range give none.
            if (operand > 0 && operand <= 0x10FFFF)
                separator = std::wstring(1, static_cast<wchar_t>(operand));
            else if (operand == 0)
                (void)fmtBracketed(text, separator);
            (flag == kFlagThousandsReal ? thousands : decimal) = separator;
            break;
        }
        default:
            break;
        }
        if (position < 0)
            break;
    }
    const std::wstring remaining = fmtWide(work);
    std::wstring result;
    if (linear || angular) {
        KtDbDatabase *db = s_pServices ? fmtWorkingDatabase() : nullptr;
        // Without a precision in the format, the drawing's own setting for lengths or angles is
        // used.
        if (db && precision == -1)
            precision = linear ? db->luprec() : db->auprec();
        // These conversions act only on values with a unit flag. Operand 8 was handled in the loop
        // and falls to the default here.
        switch (conversion) {
        case 1:
            // Values this close to zero stay as they are, which keeps the reciprocal from dividing
            // by zero.
            if (std::fabs(value) > 0.000001)
                value = 1.0 / value;
            break;
        case 2:
            value *= 12.0;
            break;
        case 3:
            value /= 12.0;
            break;
        case 4:
            value /= 144.0;
            break;
        default:
            break;
        }
        // Unit format 6 for lengths, like 5 for angles, means "as the drawing is set". decimalForm
        // then turns the feet-and-inches formats 3 and 4 into decimal format 2.
        if (linear && unitFormat == 6 && db) {
            unitFormat = db->lunits();
            if (decimalForm && (unitFormat == 3 || unitFormat == 4))
                unitFormat = 2;
        } else if (!linear && angular && unitFormat == 5 && db) {
            unitFormat = db->aunits();
        }
        int modeArgument = mode | 0x2000;
        // The suppression bits move up by eight places: 3 becomes 0x300 in the mode.
        if (suppressGiven)
            modeArgument |= suppress * 256;
        if (TavoInternalServices *services = s_pServices ? fmtInternalServices() : nullptr) {
            // Unit and precision are not arguments of the print call but settings on the services.
            // They are saved, set, used for one print and then put back, so no return may come in
            // between. A saved unit of -1 skips the restore.
            const short savedUnit = services->GetAltUnitCurDoc();
            const short savedPrecision = services->GetAltPrecisionCurDoc();
            // Without a precision from the format or a database, four places are used.
            services->SetAltPrecisionCurDoc(static_cast<short>(precision == -1 ? 4 : precision));
            services->SetAltUnitCurDoc(static_cast<short>(unitFormat));
            result = fmtPrintUnits(remaining, modeArgument, value);
            if (savedUnit != -1) {
                services->SetAltPrecisionCurDoc(savedPrecision);
                services->SetAltUnitCurDoc(savedUnit);
            }
        } else {
            result = fmtPrintUnits(remaining, modeArgument, value);
        }
    } else {
        result = fmtPrintReal(remaining.empty() ? L"%f" : remaining, value);
        // Without units the zeros are taken off the printed text; with units the request went into
        // the mode argument.
        if (suppressGiven) {
            KtString text = fmtKt(result);
            changeDecimalLeadingTrailing(text, value, suppress);
            result = fmtWide(text);
        }
    }
    if ((!decimal.empty() && decimal != L".") || !thousands.empty()) {
        if (!linear || (unitFormat != 3 && unitFormat != 4)) {
            KtString text = fmtKt(result);
            changeDecimalThousandSeperator(text, fmtKt(decimal), fmtKt(thousands));
            result = fmtWide(text);
        } else {
            // Feet and inches are treated apart, as only feet are grouped and only format 3 has
            // decimal inches. With "," for both separators, 1234'-5.50" becomes 1,234'-5,50".
            const std::size_t feetMark = result.find(L'\'');
            if (feetMark != std::wstring::npos) {
                KtString feet = fmtKt(result.substr(0, feetMark));
                KtString inches = fmtKt(result.substr(feetMark + 1));
                changeDecimalThousandSeperator(feet, KtString(), fmtKt(thousands));
                if (unitFormat == 3)
                    changeDecimalThousandSeperator(inches, fmtKt(decimal), KtString());
                result = fmtWide(feet) + L"'" + fmtWide(inches);
            }
        }
    }
    // Added last, so the separators do not alter points or digits inside the prefix or suffix.
    if (prefixSuffix)
        result = prefix + result + suffix;
    out = fmtKt(result);
    return true;
}

bool KtFieldFormatUtility::formatStr(const wchar_t *text, const wchar_t *format, KtString &out)
{
    // Null fails and leaves out unchanged; an empty text is formatted like any other.
    if (!text)
        return false;
    const std::wstring source = text;
    out = fmtKt(source);
    const std::wstring original = format ? format : L"";
    if (original.empty())
        return true;
    KtString work(original.c_str());
    KtString flagText;
    int dataTypes = 0;
    std::uint32_t flag = 0;
    int operand = -1;
    int position = 0;
    int fileNameParts = -1;
    int textCase = -1;
    while (analyseNextFmtFlag(work, 4, flagText, dataTypes, flag, operand, position, false)) {
        if (flag == kFlagFileName)
            fileNameParts = operand;
        else if (flag == kFlagTextCase)
            textCase = operand;
        if (position < 0)
            break;
    }
    // Without a file name or case flag the source comes back as it is, even if the format holds
    // other text or a directive.
    if (fileNameParts < 0 && textCase < 0) {
        out = fmtKt(source);
        return true;
    }
    std::wstring result = source;
    // The parts are bits: 1 name, 2 drive and folder, 4 extension. For "C:/dir/a.dwg", 5 gives
    // "a.dwg" and 3 gives "C:/dir/a". Zero and 7 keep the whole path.
    if (fileNameParts > 0 && fileNameParts != 7) {
        std::wstring drive;
        std::wstring folder;
        std::wstring name;
        std::wstring extension;
        fmtSplitPath(source, drive, folder, name, extension);
        result.clear();
        if (fileNameParts & 2)
            result += drive + folder;
        if (fileNameParts & 1) {
            // A folder from fmtSplitPath ends in its own slash, so one is added only behind a bare
            // drive.
            if (!result.empty() && result.back() != L'\\' && result.back() != L'/')
                result += L'\\';
            result += name;
        }
        if (fileNameParts & 4)
            result += extension;
    }
    KtString cased = fmtKt(result);
    switch (textCase) {
    case 1:
        ktStringMakeUpper(cased);
        break;
    case 2:
        ktStringMakeLower(cased);
        break;
    case 3:
        // Raises the first character of the whole text, while case 4 does so for each word.
        makeCharUpper(cased, 0);
        break;
    case 4:
        convertToTitleCase(cased);
        break;
    default:
        break;
    }
    result = fmtWide(cased);
    const std::wstring remaining = fmtWide(work);
    // The mask of 4 leaves "%bl" in the format, and it is no print directive, so it is skipped.
    // Other leftovers go to fmtPrintText, which returns the text unchanged if they do not fit.
    if (!remaining.empty() && remaining.find(L"%bl") == std::wstring::npos)
        result = fmtPrintText(remaining, result);
    out = fmtKt(result);
    return true;
}

bool KtFieldFormatUtility::formatTime(std::int64_t, const wchar_t *, KtString &)
{
    // Reports success without writing to the output, so the caller's string keeps what it held.
    return true;
}

bool KtFieldFormatUtility::formatDoublePtr(const double *, const wchar_t *, KtString &)
{
    // Always false with the output untouched, and the overload below answers the same way.
    return false;
}

bool KtFieldFormatUtility::format(int, int, int, KtString &)
{
    return false;
}
