// Drawing code pages, caret escaping, escape parsers and version helpers of the DXF code.
#include "KtDbDxfCodePage.h"

#include "KtDbBlockTable.h"
#include "KtDbDatabase.h"
#include "KtDbObjectId.h"
#include "KtString.h"
#include "PvAnsiTextIterator.h"
#include "PvCharMapper.h"
#include "PvCrtShims.h"
#include "PvStringA.h"

#include <cwctype>
#include <string>

// Maps drawing code pages to names and Windows numbers, escapes control characters in DXF text,
// parses character escapes and answers questions about versions and block records. The code page
// functions share this table, whose index is the code_page_id: entries must keep the order of that
// enum, and the literal indexes in getDxfCodePgNameFromId and IsNewR14Codepage depend on it too. A
// 0 beside a name means that the table gives no Windows code page for it. Apart from the last
// answer remembered by isValidWinCodePage, the functions keep no state between calls.
const KtDbDxfCodePageDesc g_codepage_dsc[CPID_COUNT] = {
        {L"undefined", 0},    {L"ascii", 0},        {L"iso8859-1", 1252}, {L"iso8859-2", 1250},
        {L"iso8859-3", 0},    {L"iso8859-4", 0},    {L"iso8859-5", 0},    {L"iso8859-6", 0},
        {L"iso8859-7", 1253}, {L"iso8859-8", 0},    {L"iso8859-9", 1254}, {L"dos437", 437},
        {L"dos850", 850},     {L"dos852", 852},     {L"dos855", 855},     {L"dos857", 857},
        {L"dos860", 860},     {L"dos861", 861},     {L"dos863", 863},     {L"dos864", 864},
        {L"dos865", 865},     {L"dos869", 869},     {L"dos932_m", 932},   {L"mac_roman", 0},
        {L"big5_m", 950},     {L"ksc5601_m", 949},  {L"johab_m ", 1361},  {L"dos866  ", 866},
        {L"ANSI_1250", 1250}, {L"ANSI_1251", 1251}, {L"ANSI_1252", 1252}, {L"gb2312_m", 936},
        {L"ANSI_1253", 1253}, {L"ANSI_1254", 1254}, {L"ANSI_1255", 1255}, {L"ANSI_1256", 1256},
        {L"ANSI_1257", 1257}, {L"ANSI_874", 874},   {L"ANSI_932", 932},   {L"ANSI_936", 936},
        {L"ANSI_949", 949},   {L"ANSI_950", 950},   {L"ANSI_1361", 1361}, {L"ANSI_1200", 1200},
        {L"ANSI_1258", 1258}, {L"UTF8", 65001},
};

namespace {

// Compared as int, so that a negative id is refused as well as one past the end.
bool inTable(code_page_id id)
{
    return static_cast<int>(id) >= 0 && static_cast<int>(id) < CPID_COUNT;
}

int hexDigit(int c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

/// The four hex digits at p as one value; -1 when one of them is no hex digit. Stops at the
/// first non-digit, so a NUL ends the walk before reading past the text.
template <typename CharT> int fourHexDigits(const CharT *p)
{
    int value = 0;
    for (int i = 0; i < 4; ++i) {
        const int d = hexDigit(static_cast<int>(p[i]));
        if (d < 0)
            return -1;
        value = value * 16 + d;
    }
    return value;
}

/// The table name of id without its first "_m"; what follows it (a blank) stays.
KtString nameCutBeforeM(int id)
{
    // id is not checked here and must lie inside the table. "big5_m" gives "big5"; a name without
    // "_m", such as "ANSI_1252", comes back whole.
    std::wstring name = g_codepage_dsc[id].name;
    const std::size_t cut = name.find(L"_m");
    if (cut != std::wstring::npos)
        name.erase(cut, 2);
    return KtString(name.c_str());
}

/// Appends the escaped form of byte c to out.
void appendEscaped(PvStringA &out, char c)
{
    const unsigned char b = static_cast<unsigned char>(c);
    if (b >= 1 && b <= 31) {
        out.concat('^');
        out.concat(static_cast<char>(b + 64));
    } else if (c == '^') {
        // A caret that belongs to the text gets a blank after it, so that it cannot be taken for
        // the start of a control code.
        out.concat('^');
        out.concat(' ');
    } else {
        out.concat(c);
    }
}

// Has to agree with appendEscaped and be true for just those bytes it writes as two; otherwise
// switchDxfStrFromCodePage would miss the place where its copy must begin.
bool needsEscape(char c)
{
    const unsigned char b = static_cast<unsigned char>(c);
    return (b >= 1 && b <= 31) || c == '^';
}

} // namespace

const wchar_t *codePageNameFromId(code_page_id id)
{
    return inTable(id) ? g_codepage_dsc[id].name : nullptr;
}

// True says only that id is in the table: for "ascii" out becomes 0. On false, out is left alone.
bool winCodePageFromId(code_page_id id, unsigned short &out)
{
    if (!inTable(id))
        return false;
    out = g_codepage_dsc[id].winCodePage;
    return true;
}

bool isValidWinCodePage(code_page_id id)
{
    // Keeps the answer for one id, so that asking again about the same one spares the system call.
    // The starting pair is itself a right answer, since -1 is not in the table.
    static int s_lastId = -1;
    static bool s_lastAnswer = false;
    if (static_cast<int>(id) == s_lastId)
        return s_lastAnswer;
    const unsigned int number = inTable(id) ? g_codepage_dsc[id].winCodePage : 0;
    s_lastAnswer = inTable(id) && IsValidCodePage(number) != 0;
    s_lastId = static_cast<int>(id);
    return s_lastAnswer;
}

// Compares only as many characters as name has, ignoring case, so a shortened name matches too:
// "dos866" finds the entry padded with blanks, and "BIG5" finds "big5_m". The scan runs down from
// the highest id, so of several matches the highest wins: "ANSI_125" gives the entry for 1258.
bool getCodePageIdFromName(code_page_id *out, const wchar_t *name)
{
    if (!out || !name)
        return false;
    const size_t n = wcslen(name);
    for (int id = CPID_COUNT - 1; id >= 0; --id) {
        const wchar_t *entry = g_codepage_dsc[id].name;
        size_t i = 0;
        for (; i < n; ++i) {
            // The zero test ends the comparison when name is longer than the entry, before
            // anything past the entry is read.
            if (entry[i] == 0 || std::towlower(entry[i]) != std::towlower(name[i]))
                break;
        }
        if (i == n) {
            *out = static_cast<code_page_id>(id);
            return true;
        }
    }
    return false;
}

// True means that in can be used as it is; out is then left untouched, except for an empty input.
// False means that out holds the escaped text: "A^B" followed by a line feed gives "A^ B^J".
bool switchDxfStrFromCodePage(const PvStringA &in, code_page_id cp, PvStringA &out)
{
    if (in.isEmpty()) {
        // Nothing to escape; an empty value is handed back as the empty string.
        out = "";
        return true;
    }
    const char *text = in.c_str();
    const size_t length = in.length();
    bool escaped = false;
    PvStringA copy;

    // Copies text[0, end) unchanged into the copy once escaping has begun.
    auto startCopy = [&](size_t upTo) {
        // Twice the length covers the worst case, in which each byte is escaped to two.
        copy.getBuffer(length * 2);
        copy.releaseBuffer(0);
        copy.concat(text, upTo);
        escaped = true;
    };

    if (PvAnsiTextIterator::PvAnsiTextIteratorNotRequired(in, cp)) {
        for (size_t i = 0; i < length; ++i) {
            if (needsEscape(text[i])) {
                if (!escaped)
                    startCopy(i);
                appendEscaped(copy, text[i]);
            } else if (escaped) {
                copy.concat(text[i]);
            }
        }
    } else {
        // Walk character by character, as the text iterator does, so that no byte of a
        // double-byte character is escaped: a lead byte and the byte after it go together.
        for (size_t i = 0; i < length; ++i) {
            const unsigned char b = static_cast<unsigned char>(text[i]);
            // In code page 932, for example, the bytes 0x83 0x5E are one character whose second
            // byte equals '^'; escaping that byte would break the character. A lead byte at the
            // very end has no partner and is handled as a single byte below.
            if (i + 1 < length && PvCharMapper::isLeadByte(b, cp)) {
                if (escaped) {
                    copy.concat(text[i]);
                    copy.concat(text[i + 1]);
                }
                ++i;
            } else if (needsEscape(text[i])) {
                if (!escaped)
                    startCopy(i);
                appendEscaped(copy, text[i]);
            } else if (escaped) {
                copy.concat(text[i]);
            }
        }
    }
    if (!escaped)
        return true;
    out = copy;
    return false;
}

void getDxfCodePgNameFromId(KtString *out, code_page_id id, KtDb::KtDbDwgVersion version)
{
    if (!out)
        return;
    // Table indexes for the five ids from CPID_ANSI_932 on, which get the older short name in
    // every version. ANSI_932 leads to 22, "dos932_m", written as "dos932"; ANSI_936 leads to 31
    // and "gb2312".
    static const int kShortNameOf[5] = {22, 31, 25, 24, 26};
    if (id >= CPID_ANSI_932 && id <= CPID_ANSI_1361) {
        *out = nameCutBeforeM(kShortNameOf[id - CPID_ANSI_932]);
        return;
    }
    if (IsNewR14Codepage(id) && (version == KtDb::kDwgAC1009 || version == KtDb::kDwgAC1012)) {
        *out = nameCutBeforeM(version == KtDb::kDwgAC1009 ? CPID_8859_1 : CPID_ANSI_1252);
        return;
    }
    if (!inTable(id)) {
        *out = KtString();
        return;
    }
    *out = KtString(g_codepage_dsc[id].name);
}

bool IsNewR14Codepage(code_page_id id)
{
    // Bits 0 to 4, 10 and 11 of the mask are set, so ids 33 to 37, 43 and 44 answer true:
    // ANSI_1254 to ANSI_874, ANSI_1200 and ANSI_1258 in the table. The range test comes first and
    // keeps the shift from being negative or too large.
    const int n = static_cast<int>(id) - 33;
    return n >= 0 && n <= 11 && ((0xC1F >> n) & 1) != 0;
}

const char *getDwgVerString(KtDb::KtDbDwgVersion version)
{
    switch (version) {
    case KtDb::kDwgAC1009:
        return "AC1009";
    case KtDb::kDwgAC1015:
        return "AC1015";
    case KtDb::kDwgAC1018:
        return "AC1018";
    case KtDb::kDwgAC1021:
        return "AC1021";
    case KtDb::kDwgAC1024:
        return "AC1024";
    case KtDb::kDwgAC1027:
        return "AC1027";
    default:
        return "Unknown Version!";
    }
}

bool isDHL1014OrOlder(KtDb::KtDbDwgVersion version)
{
    return version < 22;
}

bool isDHL1012OrOlder(KtDb::KtDbDwgVersion version, KtDb::MaintenanceReleaseVersion release)
{
    // Within kDwgAC1012 the maintenance release decides: 127 still answers true, 128 no longer
    // does.
    if (version == KtDb::kDwgAC1012)
        return release < 128;
    return version < KtDb::kDwgAC1012;
}

bool isDHL1012OrNewer(KtDb::KtDbDwgVersion version, KtDb::MaintenanceReleaseVersion release)
{
    return !isDHL1012OrOlder(version, release);
}

bool isDHL1015OrNewer(KtDb::KtDbDwgVersion version)
{
    return version > KtDb::kDwgAC1015;
}

// \U+00E9 gives 0x00E9, and whatever follows the fourth digit is ignored. The characters are
// tested from left to right up to the first mismatch, so a short text is not read past its NUL.
// out changes only on success.
bool getCIF(const char *text, wchar_t *out)
{
    if (!text || !out)
        return false;
    if (text[0] != '\\' || (text[1] != 'U' && text[1] != 'u') || text[2] != '+')
        return false;
    const int value = fourHexDigits(text + 3);
    if (value < 0)
        return false;
    *out = static_cast<wchar_t>(value);
    return true;
}

bool getMIF(const wchar_t *text, wchar_t *out)
{
    if (!text || !out)
        return false;
    if (text[0] != L'\\' || (text[1] != L'M' && text[1] != L'm') || text[2] != L'+')
        return false;
    // One digit from 0 to 5 stands before the four hex digits. It is checked but not handed back:
    // \M+182A0 gives 0x82A0, stored as it stands with no conversion to Unicode.
    if (text[3] < L'0' || text[3] > L'5')
        return false;
    const int value = fourHexDigits(text + 4);
    if (value < 0)
        return false;
    *out = static_cast<wchar_t>(value);
    return true;
}

int toInt(const wchar_t *p)
{
    if (!p)
        return 0;
    if (*p >= L'0' && *p <= L'9')
        return *p - L'0';
    // _wtoi reads a terminated string, so the character is set apart with its own NUL; given p
    // itself, it would take in the digits that follow.
    const wchar_t single[2] = {*p, 0};
    return _wtoi(single);
}

bool convertFromMIFCIF(wchar_t *)
{
    return false;
}

// Splits code into two bytes and asks the C runtime, so the answer depends on its current
// multibyte code page, not on a code_page_id. 3 is a lead byte with a valid trail byte, 2 a lead
// byte with a wrong one, 1 a lead byte alone, and 0 the rest. Under code page 932, 0x82A0 gives 3,
// 0x8220 gives 2, 0x0082 gives 1 and 0x0041 gives 0.
int check2bCode(unsigned short code)
{
    const unsigned int high = code >> 8;
    const unsigned int low = code & 0xFF;
    if (high != 0 && _ismbblead(high)) {
        return _ismbbtrail(low) ? 3 : 2;
    }
    if (high == 0 && _ismbblead(low))
        return 1;
    return 0;
}

// Works in place, one character for one, so the length does not change and text must be writable.
void changeEnterChar(char *text)
{
    if (!text)
        return;
    for (; *text; ++text) {
        if (*text == '\n')
            *text = '\r';
    }
}

namespace {

// Looks the name up in the block table, opened for reading. The null id stands for each kind of
// failure: no database, a table that does not open, or a name that is not found.
KtDbObjectId blockRecordId(KtDbDatabase *db, const wchar_t *name)
{
    KtDbObjectId id;
    if (!db)
        return id;
    KtDbBlockTable *table = nullptr;
    if (db->getBlockTable(table, KtDb::kForRead) != Tavo::eOk || !table)
        return id;
    // A failed lookup sets id back to null, whatever getAt left in it. The close that follows runs
    // on both outcomes, so the table does not stay open.
    if (table->getAt(name, id) != Tavo::eOk)
        id = KtDbObjectId();
    (void)table->close();
    return id;
}

} // namespace

KtDbObjectId blockModelSpaceId(KtDbDatabase *db)
{
    return blockRecordId(db, L"*Model_Space");
}

KtDbObjectId blockPaperSpaceId(KtDbDatabase *db)
{
    return blockRecordId(db, L"*Paper_Space");
}
