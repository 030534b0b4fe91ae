// Windows-style tables tying code pages, GDI character sets, LCIDs and Unicode ranges together.
#include "KtCodePage.h"

#include "PvCrtShims.h"

#include <cstddef>
#include <iterator>

namespace {

struct LcidCharSet
{
    KtCodePage::LCID lcid;
    int charSet;
};

// Each LCID once, so the first match is the only one.
const LcidCharSet s_lcidAndCharsetMap[] = {
        {0x0403, 0},   {0x0406, 0},   {0x0407, 0},   {0x0807, 0},   {0x0C07, 0},   {0x1007, 0},
        {0x1407, 0},   {0x0409, 0},   {0x0809, 0},   {0x0C09, 0},   {0x1009, 0},   {0x1409, 0},
        {0x1809, 0},   {0x1C09, 0},   {0x2009, 0},   {0x2409, 0},   {0x2809, 0},   {0x2C09, 0},
        {0x3009, 0},   {0x3409, 0},   {0x040A, 0},   {0x080A, 0},   {0x0C0A, 0},   {0x100A, 0},
        {0x140A, 0},   {0x180A, 0},   {0x1C0A, 0},   {0x200A, 0},   {0x240A, 0},   {0x280A, 0},
        {0x2C0A, 0},   {0x300A, 0},   {0x340A, 0},   {0x380A, 0},   {0x3C0A, 0},   {0x400A, 0},
        {0x440A, 0},   {0x480A, 0},   {0x4C0A, 0},   {0x500A, 0},   {0x040B, 0},   {0x040C, 0},
        {0x080C, 0},   {0x0C0C, 0},   {0x100C, 0},   {0x140C, 0},   {0x180C, 0},   {0x040F, 0},
        {0x0410, 0},   {0x0810, 0},   {0x0413, 0},   {0x0813, 0},   {0x0414, 0},   {0x0814, 0},
        {0x0416, 0},   {0x0816, 0},   {0x041D, 0},   {0x081D, 0},   {0x0421, 0},   {0x042D, 0},
        {0x0432, 0},   {0x0434, 0},   {0x0435, 0},   {0x0436, 0},   {0x0438, 0},   {0x043B, 0},
        {0x083B, 0},   {0x0C3B, 0},   {0x103B, 0},   {0x143B, 0},   {0x183B, 0},   {0x1C3B, 0},
        {0x203B, 0},   {0x243B, 0},   {0x043E, 0},   {0x083E, 0},   {0x0441, 0},   {0x0452, 0},
        {0x0456, 0},   {0x046B, 0},   {0x086B, 0},   {0x0C6B, 0},   {0x046C, 0},   {0x042B, 1},
        {0x0437, 1},   {0x043A, 1},   {0x045A, 1},   {0x0465, 1},   {0x0481, 1},   {0x0411, 128},
        {0x0412, 129}, {0x0804, 134}, {0x0C04, 134}, {0x1004, 134}, {0x0404, 136}, {0x1404, 136},
        {0x0408, 161}, {0x041F, 162}, {0x042A, 163}, {0x040D, 177}, {0x041E, 222}, {0x0401, 178},
        {0x0801, 178}, {0x0C01, 178}, {0x1001, 178}, {0x1401, 178}, {0x1801, 178}, {0x1C01, 178},
        {0x2001, 178}, {0x2401, 178}, {0x2801, 178}, {0x2C01, 178}, {0x3001, 178}, {0x3401, 178},
        {0x3801, 178}, {0x3C01, 178}, {0x4001, 178}, {0x0420, 178}, {0x0429, 178}, {0x0425, 186},
        {0x0426, 186}, {0x0427, 186}, {0x0402, 204}, {0x0419, 204}, {0x0C1A, 204}, {0x1C1A, 204},
        {0x0422, 204}, {0x0423, 204}, {0x082C, 204}, {0x042F, 204}, {0x043F, 204}, {0x0440, 204},
        {0x0843, 204}, {0x0444, 204}, {0x0450, 204}, {0x0405, 238}, {0x040E, 238}, {0x0415, 238},
        {0x0418, 238}, {0x041A, 238}, {0x081A, 238}, {0x101A, 238}, {0x141A, 238}, {0x181A, 238},
        {0x041B, 238}, {0x041C, 238}, {0x0424, 238}, {0x042C, 238}, {0x0443, 238}, {0x0445, 256},
        {0x0446, 257}, {0x0447, 258}, {0x0449, 259}, {0x044A, 260}, {0x044B, 261}, {0x044C, 262},
        {0x0439, 263}, {0x044E, 263}, {0x044F, 263}, {0x0457, 263},
};
static_assert(std::size(s_lcidAndCharsetMap) == 160, "one entry per known LCID");

// The character sets behind bits 0-28 of a support mask.
const int s_charsetTable[29] = {0,   238, 204, 186, 161, 162, 177, 178, 163, 222,
                                134, 130, 129, 136, 128, 256, 257, 258, 259, 260,
                                261, 262, 263, 263, 263, 263, 263, 257, 264};

// One support mask per script class 0-32: bit b set means s_charsetTable[b] can show the class.
const unsigned int s_supportLcidTable[33] = {
        0x0,      0x40,     0x80,     0x141,    0x200,    0x1000,   0x1051,   0x2000,   0x2400,
        0x5400,   0x5404,   0x5441,   0x7000,   0x7400,   0x74D1,   0x74DD,   0x76F8,   0x8000,
        0x10000,  0x20000,  0x40000,  0x80000,  0x100000, 0x200000, 0x400000, 0x7F85F1, 0x7F95AB,
        0x7FB0FF, 0x7FB5E3, 0x7FF4FF, 0x7FF5FF, 0x7FF73F, 0x7FF7FF};

struct UnicodeClassRange
{
    unsigned int last; // inclusive; each range starts after the previous one
    unsigned char scriptClass;
};

// Script class of every code point of the basic plane.
const UnicodeClassRange s_unicodeClassTable[] = {
        {0x003F, 0},  {0x005A, 31}, {0x005F, 0},  {0x007A, 31}, {0x009F, 0},  {0x00FF, 32},
        {0x017F, 26}, {0x024F, 25}, {0x02AF, 0},  {0x02FF, 28}, {0x036F, 0},  {0x03FF, 14},
        {0x052F, 10}, {0x058F, 0},  {0x05FF, 1},  {0x06FF, 2},  {0x08FF, 0},  {0x097F, 24},
        {0x09FF, 17}, {0x0A7F, 18}, {0x0AFF, 19}, {0x0B7F, 0},  {0x0BFF, 20}, {0x0C7F, 21},
        {0x0CFF, 22}, {0x0D7F, 23}, {0x0DFF, 0},  {0x0E7F, 4},  {0x1FFF, 0},  {0x206F, 32},
        {0x209F, 6},  {0x20CF, 3},  {0x20FF, 0},  {0x214F, 30}, {0x21FF, 13}, {0x22FF, 15},
        {0x23FF, 11}, {0x245F, 0},  {0x24FF, 9},  {0x257F, 29}, {0x259F, 27}, {0x25FF, 29},
        {0x26FF, 13}, {0x27BF, 0},  {0x27EF, 15}, {0x27FF, 13}, {0x28FF, 0},  {0x297F, 13},
        {0x2AFF, 15}, {0x2E7F, 0},  {0x2FDF, 13}, {0x2FEF, 0},  {0x303F, 13}, {0x30FF, 9},
        {0x312F, 8},  {0x318F, 5},  {0x319F, 13}, {0x31BF, 8},  {0x31EF, 0},  {0x31FF, 9},
        {0x32FF, 13}, {0x33FF, 12}, {0x4DBF, 13}, {0x4DFF, 0},  {0x9FFF, 13}, {0xABFF, 0},
        {0xD7A3, 5},  {0xDFFF, 0},  {0xF8FF, 16}, {0xFAFF, 12}, {0xFE2F, 0},  {0xFE6F, 7},
        {0xFEFE, 2},  {0xFEFF, 0},  {0xFFEF, 13}, {0xFFFF, 0}};

struct LineBreakRange
{
    unsigned int last; // inclusive; each range starts after the previous one
    unsigned char lineBreakClass;
};

#include "KtCodePageLineBreak.inc"

const int kClassIdeographic = 12;

template <typename Range>
const Range *findRange(const Range *begin, const Range *end, unsigned int cp)
{
    // Ranges are contiguous and ascending: the first whose last code point is not below cp.
    std::size_t lo = 0, hi = static_cast<std::size_t>(end - begin);
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (begin[mid].last < cp)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo < static_cast<std::size_t>(end - begin) ? begin + lo : nullptr;
}

// The script class of a character; outside the basic plane only the ideograph planes (2 and 3)
// have a class, the one of the basic-plane ideographs.
int scriptClassOf(wchar_t ch)
{
    const unsigned int cp = static_cast<unsigned int>(ch);
    if (cp > 0xFFFF)
        return (cp >= 0x20000 && cp <= 0x3FFFF) ? 13 : 0;
    const UnicodeClassRange *r =
            findRange(std::begin(s_unicodeClassTable), std::end(s_unicodeClassTable), cp);
    return r ? r->scriptClass : 0;
}

// The character set of a known LCID, -1 when the LCID is unknown.
int findCharSet(KtCodePage::LCID lcid)
{
    for (const LcidCharSet &e : s_lcidAndCharsetMap) {
        if (e.lcid == lcid)
            return e.charSet;
    }
    return -1;
}

const unsigned int kUserDefinedFirst = 0xE800;
const int kUserDefinedCount = 256;

} // namespace

const int KtCodePage::s_codePageEntry[14] = {1252, 932,  949,  936, 950,  1255, 1256,
                                             1253, 1254, 1258, 874, 1250, 1251, 1257};
KtCodePage::UserDefinedDBCS KtCodePage::s_arrUserDefinedDBCS[256];
int KtCodePage::s_sysCodePage = 0;
KtCodePage::LCID KtCodePage::s_sysDefaultLCID = 0;

namespace {
// Fills the user-defined table when the library loads.
struct UserDefinedDBCSInit
{
    UserDefinedDBCSInit() { KtCodePage::InitUserDefinedDBCSArray(); }
} s_userDefinedDBCSInit;
} // namespace

int KtCodePage::CodePageCount()
{
    return static_cast<int>(std::size(s_codePageEntry));
}

int KtCodePage::CodePageEntry(int index)
{
    if (index < 0 || index >= CodePageCount())
        return s_codePageEntry[0];
    return s_codePageEntry[index];
}

int KtCodePage::CharSetToCodePage(int charSet)
{
    switch (charSet) {
    case 0:
    case 2:
        return 1252;
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    default:
        return 0;
    }
}

int KtCodePage::CodePageToCharSet(int codePage)
{
    switch (codePage) {
    case 932:
        return 128;
    case 949:
        return 129;
    case 936:
        return 134;
    case 950:
        return 136;
    case 1253:
        return 161;
    case 1254:
        return 162;
    case 1258:
        return 163;
    case 1255:
        return 177;
    case 1256:
        return 178;
    case 1257:
        return 186;
    case 1251:
        return 204;
    case 874:
        return 222;
    case 1250:
        return 238;
    default:
        return 0;
    }
}

int KtCodePage::LCIDToCharSet(LCID lcid)
{
    const int charSet = findCharSet(lcid);
    return charSet < 0 ? 1 : charSet;
}

int KtCodePage::LanguageToCharSet(LCID lcid)
{
    return LCIDToCharSet(lcid);
}

int KtCodePage::LanguageToCodePage(LCID lcid)
{
    const int charSet = findCharSet(lcid);
    return charSet < 0 ? 0 : CharSetToCodePage(charSet);
}

KtCodePage::LCID KtCodePage::CodePageToLanguage(int codePage)
{
    return CharSetToLCID(CodePageToCharSet(codePage));
}

KtCodePage::LCID KtCodePage::CharSetToLanguage(int charSet)
{
    return CharSetToLCID(charSet);
}

KtCodePage::LCID KtCodePage::CharSetToLCID(int charSet)
{
    // 239-255 are the OEM and "system" sets: they stand for whatever the system language uses.
    if (charSet >= 239 && charSet <= 255)
        charSet = LCIDToCharSet(SysDefaultLCID());

    switch (charSet) {
    case 0:
        return 0x0409;
    case 128:
        return 0x0411;
    case 129:
        return 0x0412;
    case 134:
        return 0x0804;
    case 136:
        return 0x0404;
    case 161:
        return 0x0408;
    case 162:
        return 0x041F;
    case 163:
        return 0x042A;
    case 177:
        return 0x040D;
    case 178:
        return 0x0401;
    case 186:
        return 0x0425;
    case 204:
        return 0x0419;
    case 222:
        return 0x041E;
    case 238:
        return 0x0405;
    default:
        break;
    }
    if (charSet >= 257 && charSet <= 264) {
        // Not the inverse of the pair table (257 gives Gujarati, not Punjabi); callers see the
        // historical answers.
        static const LCID indic[8] = {0x0447, 0x0449, 0x044A, 0x044B,
                                      0x044C, 0x044E, 0x0446, 0x0448};
        return indic[charSet - 257];
    }
    return static_cast<LCID>(GetSystemDefaultLCID());
}

int KtCodePage::CodePageToCodePageIndex(int codePage)
{
    switch (codePage) {
    case 932:
        return 1;
    case 950:
        return 2;
    case 949:
        return 3;
    case 936:
        return 5;
    default:
        return 0;
    }
}

int KtCodePage::CharSetToCodePageIndex(int charSet)
{
    switch (charSet) {
    case 128:
        return 1;
    case 136:
        return 2;
    case 129:
        return 3;
    case 130:
        return 4;
    case 134:
        return 5;
    default:
        return 0;
    }
}

int KtCodePage::CodePageIndexToCharSet(int index)
{
    static const int charSets[5] = {128, 136, 129, 130, 134};
    return (index >= 1 && index <= 5) ? charSets[index - 1] : 0;
}

int KtCodePage::CodePageIndexToCodePage(int index)
{
    static const int codePages[5] = {932, 950, 949, 0, 936};
    return (index >= 1 && index <= 5) ? codePages[index - 1] : 1252;
}

KtCodePage::LCID KtCodePage::CodePageIndexToLCID(int index)
{
    if (index < 1 || index > 5)
        return 0;
    return CharSetToLCID(CodePageIndexToCharSet(index));
}

KtCodePage::LCID KtCodePage::CodePageIndexToLanguage(int index)
{
    return CodePageIndexToLCID(index);
}

int KtCodePage::LanguageToCodePageIndex(LCID lcid)
{
    const int charSet = findCharSet(lcid);
    return charSet < 0 ? 0 : CharSetToCodePageIndex(charSet);
}

bool KtCodePage::CodePageIsDoubleByte(int codePage)
{
    return CodePageToCodePageIndex(codePage) != 0;
}

bool KtCodePage::CharSetIsDoubleByte(int charSet)
{
    return CharSetToCodePageIndex(charSet) != 0;
}

bool KtCodePage::LanguageIsDoubleByte(LCID lcid)
{
    return LanguageToCodePageIndex(lcid) != 0;
}

bool KtCodePage::LanguageIsRtoL(LCID lcid)
{
    const unsigned primary = lcid & 0x3FFu;
    return primary == 0x01 || primary == 0x0D;
}

int KtCodePage::SysCodePage()
{
    if (s_sysCodePage == 0)
        s_sysCodePage = static_cast<int>(GetACP());
    return s_sysCodePage;
}

KtCodePage::LCID KtCodePage::SysDefaultLCID()
{
    if (s_sysDefaultLCID == 0)
        s_sysDefaultLCID = static_cast<LCID>(GetSystemDefaultLCID());
    return s_sysDefaultLCID;
}

int KtCodePage::CharSetFromUnicode(wchar_t ch, LCID firstLcid, LCID secondLcid)
{
    const int s1 = LCIDToCharSet(firstLcid);
    const int s2 = LCIDToCharSet(secondLcid);
    const unsigned int mask = s_supportLcidTable[scriptClassOf(ch)];
    if (mask == 0)
        return s1;

    bool seenSecond = false;
    int firstOther = -1;
    for (int b = 0; b < static_cast<int>(std::size(s_charsetTable)); ++b) {
        if (!(mask & (1u << b)))
            continue;
        const int charSet = s_charsetTable[b];
        if (charSet == s1)
            return s1;
        if (charSet == s2)
            seenSecond = true;
        else if (firstOther < 0)
            firstOther = b;
    }
    if (seenSecond)
        return s2;
    return firstOther < 0 ? s1 : s_charsetTable[firstOther];
}

KtCodePage::LCID KtCodePage::LanguageFromUnicode(wchar_t ch, LCID firstLcid, LCID secondLcid)
{
    return CharSetToLCID(CharSetFromUnicode(ch, firstLcid, secondLcid));
}

int KtCodePage::LineBreakClass(wchar_t ch)
{
    const unsigned int cp = static_cast<unsigned int>(ch);
    if (cp < std::size(s_LowPartBrakClass))
        return s_LowPartBrakClass[cp];
    const LineBreakRange *r =
            findRange(std::begin(s_HighPartBreakClass), std::end(s_HighPartBreakClass), cp);
    return r ? r->lineBreakClass : kClassIdeographic;
}

int KtCodePage::AnalyzeLineBreaks(const wchar_t *text, int length, unsigned char *breaks)
{
    return 0;
}

bool KtCodePage::DBCSForUserDefinedUnicode(wchar_t ch, unsigned short &code)
{
    const unsigned int cp = static_cast<unsigned int>(ch);
    if (cp < kUserDefinedFirst || cp >= kUserDefinedFirst + kUserDefinedCount)
        return false;
    code = s_arrUserDefinedDBCS[cp - kUserDefinedFirst].dbcs;
    return true;
}

bool KtCodePage::CodepageForUserDefinedUnicode(wchar_t ch, int &codePage)
{
    const unsigned int cp = static_cast<unsigned int>(ch);
    if (cp < kUserDefinedFirst || cp >= kUserDefinedFirst + kUserDefinedCount)
        return false;
    codePage = s_arrUserDefinedDBCS[cp - kUserDefinedFirst].codePage;
    return true;
}

bool KtCodePage::UnicodeForUserDefinedDBCS(wchar_t &ch, unsigned short code, int codePage)
{
    for (int i = 0; i < kUserDefinedCount; ++i) {
        UserDefinedDBCS &e = s_arrUserDefinedDBCS[i];
        if (e.dbcs != code && e.dbcs != 0)
            continue;
        e.dbcs = code;
        e.codePage = codePage;
        ch = static_cast<wchar_t>(e.unicode);
        return true;
    }
    return false;
}

void KtCodePage::InitUserDefinedDBCSArray()
{
    for (int i = 0; i < kUserDefinedCount; ++i) {
        s_arrUserDefinedDBCS[i].dbcs = 0;
        s_arrUserDefinedDBCS[i].codePage = 0;
        s_arrUserDefinedDBCS[i].unicode = static_cast<unsigned short>(kUserDefinedFirst + i);
    }
}
