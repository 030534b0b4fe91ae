// The font manager and the character-set tables.

#include "KtFontManager.h"

#include "KtDbHostApplicationServices.h"
#include "KtFont.h"
#include "KtFontTable.h"
#include "KtGiImpTextStyle.h"
#include "KtGiTextStyle.h"
#include "KtReadUserDefBigfontIni.h"
#include "KtRxModuleGlobal.h"
#include "KtShxFont.h"
#include "KtTrueTypeEngine.h"
#include "PvCharMapper.h"
#include "PvCodePage.h"
#include "PvCrtShims.h"
#include "PvFontEnumerator.h"
#include "TavoMemory.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <mutex>
#include <string>

namespace {

// Decides which character set and which font can show a character, and turns a code point into the
// code a shape font expects. One table pairs LCIDs with character sets; another gives a character
// its class, whose bit mask names the character sets that show it. LanguageFromUnicode joins the
// two, and getUsedCharset feeds it. Font queries run from hasCharacter through
// transUnicodeToAnsiChar to codePageOf. Separately, fallbackFont keeps a process-wide cache of
// fonts found by character, guarded by its own mutex.
struct FontMgrLcidCharset
{
    unsigned short lcid;
    unsigned short charset;
};

// LCID to character set; every LCID once.
const FontMgrLcidCharset g_lcidAndCharsetMap[] = {
        // Western (ANSI) character set.
        {1027, 0},
        {1030, 0},
        {1031, 0},
        {2055, 0},
        {3079, 0},
        {4103, 0},
        {5127, 0},
        {1033, 0},
        {2057, 0},
        {3081, 0},
        {4105, 0},
        {5129, 0},
        {6153, 0},
        {7177, 0},
        {8201, 0},
        {9225, 0},
        {10249, 0},
        {11273, 0},
        {12297, 0},
        {13321, 0},
        {1034, 0},
        {2058, 0},
        {3082, 0},
        {4106, 0},
        {5130, 0},
        {6154, 0},
        {7178, 0},
        {8202, 0},
        {9226, 0},
        {10250, 0},
        {11274, 0},
        {12298, 0},
        {13322, 0},
        {14346, 0},
        {15370, 0},
        {16394, 0},
        {17418, 0},
        {18442, 0},
        {19466, 0},
        {20490, 0},
        {1035, 0},
        {1036, 0},
        {2060, 0},
        {3084, 0},
        {4108, 0},
        {5132, 0},
        {6156, 0},
        {1039, 0},
        {1040, 0},
        {2064, 0},
        {1043, 0},
        {2067, 0},
        {1044, 0},
        {2068, 0},
        {1046, 0},
        {2070, 0},
        {1053, 0},
        {2077, 0},
        {1057, 0},
        {1069, 0},
        {1074, 0},
        {1076, 0},
        {1077, 0},
        {1078, 0},
        {1080, 0},
        {1083, 0},
        {2107, 0},
        {3131, 0},
        {4155, 0},
        {5179, 0},
        {6203, 0},
        {7227, 0},
        {8251, 0},
        {9275, 0},
        {1086, 0},
        {2110, 0},
        {1089, 0},
        {1106, 0},
        {1110, 0},
        {1131, 0},
        {2155, 0},
        {3179, 0},
        {1132, 0},
        // Default character set.
        {1067, 1},
        {1079, 1},
        {1082, 1},
        {1114, 1},
        {1125, 1},
        {1153, 1},
        // East Asian, Greek, Turkish, Vietnamese, Hebrew, Baltic, Thai.
        {1041, 128},
        {1042, 129},
        {2052, 134},
        {3076, 134},
        {4100, 134},
        {1028, 136},
        {5124, 136},
        {1032, 161},
        {1055, 162},
        {1066, 163},
        {1037, 177},
        {1061, 186},
        {1062, 186},
        {1063, 186},
        {1054, 222},
        // Arabic.
        {1025, 178},
        {2049, 178},
        {3073, 178},
        {4097, 178},
        {5121, 178},
        {6145, 178},
        {7169, 178},
        {8193, 178},
        {9217, 178},
        {10241, 178},
        {11265, 178},
        {12289, 178},
        {13313, 178},
        {14337, 178},
        {15361, 178},
        {16385, 178},
        {1056, 178},
        {1065, 178},
        // Cyrillic.
        {1026, 204},
        {1049, 204},
        {3098, 204},
        {7194, 204},
        {1058, 204},
        {1059, 204},
        {2092, 204},
        {1071, 204},
        {1087, 204},
        {1088, 204},
        {2115, 204},
        {1092, 204},
        {1104, 204},
        // Central European.
        {1029, 238},
        {1038, 238},
        {1045, 238},
        {1048, 238},
        {1050, 238},
        {2074, 238},
        {4122, 238},
        {5146, 238},
        {6170, 238},
        {1051, 238},
        {1052, 238},
        {1060, 238},
        {1068, 238},
        {1091, 238},
        // Indic scripts.
        {1093, 256},
        {1094, 257},
        {1095, 258},
        {1097, 259},
        {1098, 260},
        {1099, 261},
        {1100, 262},
        {1081, 263},
        {1102, 263},
        {1103, 263},
        {1111, 263}};
static_assert(std::size(g_lcidAndCharsetMap) == 160, "LCID table size");

// The character set at each bit position of the class masks.
const int g_charsetTable[29] = {0,   238, 204, 186, 161, 162, 177, 178, 163, 222,
                                134, 130, 129, 136, 128, 256, 257, 258, 259, 260,
                                261, 262, 263, 263, 263, 263, 263, 257, 264};

// Character classes by code-point range: each range runs up to the start of the next.
struct FontMgrClassRange
{
    // The end of a range is not stored, so the array has to stay sorted by this field.
    std::uint32_t first;
    // Index into g_supportLcidTable, so it has to stay below 33.
    std::uint8_t cls;
};

// fontMgrClassOf runs a binary search on this, which needs ascending starts. The first entry
// begins at 0, so a 16-bit code point has a range to fall into. Gaps are entries of class 0:
// 0x0530 closes the range opened at 0x0400, and 0xFFF0 closes the table the same way.
const FontMgrClassRange g_unicodeClassRanges[] = {
        {0x0000, 0},  {0x0040, 31}, {0x005B, 0},  {0x0060, 31}, {0x007B, 0},  {0x00A0, 32},
        {0x0100, 26}, {0x0180, 25}, {0x0250, 0},  {0x02B0, 28}, {0x0300, 0},  {0x0370, 14},
        {0x0400, 10}, {0x0530, 0},  {0x0590, 1},  {0x0600, 2},  {0x0700, 0},  {0x0900, 24},
        {0x0980, 17}, {0x0A00, 18}, {0x0A80, 19}, {0x0B00, 0},  {0x0B80, 20}, {0x0C00, 21},
        {0x0C80, 22}, {0x0D00, 23}, {0x0D80, 0},  {0x0E00, 4},  {0x0E80, 0},  {0x2000, 32},
        {0x2070, 6},  {0x20A0, 3},  {0x20D0, 0},  {0x2100, 30}, {0x2150, 13}, {0x2200, 15},
        {0x2300, 11}, {0x2400, 0},  {0x2460, 9},  {0x2500, 29}, {0x2580, 27}, {0x25A0, 29},
        {0x2600, 13}, {0x2700, 0},  {0x27C0, 15}, {0x27F0, 13}, {0x2800, 0},  {0x2900, 13},
        {0x2980, 15}, {0x2B00, 0},  {0x2E80, 13}, {0x2FE0, 0},  {0x2FF0, 13}, {0x3040, 9},
        {0x3100, 8},  {0x3130, 5},  {0x3190, 13}, {0x31A0, 8},  {0x31C0, 0},  {0x31F0, 9},
        {0x3200, 13}, {0x3300, 12}, {0x3400, 13}, {0x4DC0, 0},  {0x4E00, 13}, {0xA000, 0},
        {0xAC00, 5},  {0xD7A4, 0},  {0xE000, 16}, {0xF900, 12}, {0xFB00, 0},  {0xFE30, 7},
        {0xFE70, 2},  {0xFEFF, 0},  {0xFF00, 13}, {0xFFF0, 0}};

// For each class, the bit positions of g_charsetTable whose character set shows it.
const std::uint32_t g_supportLcidTable[33] = {
        0,        0x40,     0x80,     0x141,    0x200,    0x1000,   0x1051,   0x2000,   0x2400,
        0x5400,   0x5404,   0x5441,   0x7000,   0x7400,   0x74D1,   0x74DD,   0x76F8,   0x8000,
        0x10000,  0x20000,  0x40000,  0x80000,  0x100000, 0x200000, 0x400000, 0x7F85F1, 0x7F95AB,
        0x7FB0FF, 0x7FB5E3, 0x7FF4FF, 0x7FF5FF, 0x7FF73F, 0x7FF7FF};

// Finds the first range that starts above ch and steps back one entry. For 0x0416 that range
// starts at 0x0530, and the entry before it, 0x0400, gives class 10. The step back stays inside
// the table because no value lies below the first start.
std::uint8_t fontMgrClassOf(wchar_t ch)
{
    // wchar_t may be signed; the cast turns a negative value into a large one, which the next test
    // sends to class 0.
    const auto cp = static_cast<std::uint32_t>(ch);
    if (cp > 0xFFFF)
        return 0;
    const auto *end = std::end(g_unicodeClassRanges);
    const auto *it = std::upper_bound(std::begin(g_unicodeClassRanges), end, cp,
                                      [](std::uint32_t value, const FontMgrClassRange &range) {
                                          return value < range.first;
                                      });
    return (it - 1)->cls;
}

bool fontMgrHasFlag(KtFont *font, std::uint32_t flag)
{
    return (font->flags() & flag) != 0;
}

} // namespace

KtFontManager KtFontManager::m_sEditFontManager;
KtCharsetToFontMap KtFontManager::m_sPvCharsetToFontMap;

// Typefaces by character-set number, in the numbering g_charsetTable uses. Sets such as 0, 162,
// 204 and 238 get no entry here, so a reader has to cope with a missing key.
KtCharsetToFontMap::KtCharsetToFontMap()
{
    (*this)[128] = L"MS PGothic";
    (*this)[129] = L"Gulim";
    (*this)[134] = L"SimSun";
    (*this)[136] = L"PMingLiU";
    (*this)[161] = L"Arial";
    (*this)[222] = L"Cordia New";
    (*this)[256] = L"Vrinda";
    (*this)[257] = L"Raavi";
    (*this)[258] = L"Shruti";
    (*this)[259] = L"Latha";
    (*this)[260] = L"Gautami";
    (*this)[261] = L"Tunga";
    (*this)[262] = L"Kartika";
    (*this)[263] = L"Mangal";
    (*this)[264] = L"Sendnya";
}

// Fills the set isSymbolChar searches. IsDrawingSymbol consults it before its own list, so a code
// point added here counts there as well.
KtFontManager::KtFontManager() : m_symbols{0x2248, 0x2220, 0x0394, 0xE200, 0x00B2, 0x00B3, 0x2205}
{}

bool KtFontManager::isSymbolChar(wchar_t ch) const
{
    return m_symbols.count(ch) != 0;
}

// Goes from the most specific source to the most general: the font's own code page, the one tied
// to a big font's file name, the host's system code page, and last the ANSI code page from GetACP.
// An undefined answer at one stage falls through to the next. Null gives CPID_UNDEFINED without
// trying the others.
int KtFontManager::codePageOf(KtFont *font)
{
    if (font == nullptr)
        return CPID_UNDEFINED;
    const int own = font->getCodepage();
    if (own > CPID_UNDEFINED && own < CPID_COUNT)
        return own;
    if (auto *big = dynamic_cast<KtShxBigFont *>(font)) {
        const code_page_id cp = PvCharMapper::getCpByBigFont(
                big->fileName().kwszPtr(), KtReadUserDefBigfontIni::GetInstance());
        if (cp != CPID_UNDEFINED)
            return cp;
    }
    if (s_pServices != nullptr && s_pServices->systemCodePage() != CPID_UNDEFINED)
        return s_pServices->systemCodePage();
    return PvCodePageMapper::ansiCpToTavoCp(static_cast<int>(GetACP()));
}

// result starts as ch and changes only when the font's code page has a usable code, so an early
// return leaves the Unicode value in place. The unnamed int has no influence.
void KtFontManager::transUnicodeToAnsiChar(wchar_t ch, wchar_t &result, int, KtFont *font) const
{
    result = ch;
    // These keep their Unicode value whatever the code page says. The range from 0x0001 covers
    // ASCII, so a real question mark returns here; the test for one further down relies on that.
    if ((ch >= 0x0001 && ch <= 0x0081) || ch == 0x00B0 || ch == 0x00B1 || ch == 0x00D8
        || ch == 0x00ED || ch == 0x00F1 || ch == 0x00F8 || ch == 0x0100 || ch == 0x0101
        || ch == 0x0102 || ch == 0x2205)
        return;
    if (font == nullptr || fontMgrHasFlag(font, KtFont::kUnifont))
        return;
    const bool textFont =
            fontMgrHasFlag(font, KtFont::kShx10) || fontMgrHasFlag(font, KtFont::kShx11);
    const bool bigFont = fontMgrHasFlag(font, KtFont::kBigFont);
    if (!textFont && !bigFont)
        return;
    const auto cp = static_cast<code_page_id>(codePageOf(font));
    unsigned short code = 0;
    if (cp == CPID_UNDEFINED || !PvCharMapper::unicodeToCodepage(ch, cp, code))
        return;
    // For example 0x0416 in code page 1251 has the code 0xC6, which fits one byte and becomes the
    // result. A question mark as the code can here only stand for a character the page lacks, so
    // it is refused and result stays ch.
    if (textFont) {
        // Only a one-byte code serves a text font.
        if (code <= 0xFF && code != '?')
            result = static_cast<wchar_t>(code);
        return;
    }
    // A big font takes two-byte codes as well, so no upper limit is tested. A font with both flags
    // was handled as a text font above.
    result = static_cast<wchar_t>(code);
}

// Asks with ch itself. The overload with the extra int first translates ch for a shape font, so
// the two can differ for the same character.
bool KtFontManager::hasCharacter(KtFont *font, wchar_t ch) const
{
    return font != nullptr && font->hasCharacter(ch);
}

bool KtFontManager::hasCharacter(KtFont *font, wchar_t ch, int) const
{
    if (font == nullptr)
        return false;
    wchar_t code = ch;
    if (font->isShxFont())
        transUnicodeToAnsiChar(ch, code, 0, font);
    return font->hasCharacter(code);
}

// Looks for ch in the style's main font, then in its big font, and fills info from the style's
// descriptor when either has it. On false, info is left untouched. checkCharset restrains the big
// font alone: a main font that has the character is accepted whatever its charset.
bool KtFontManager::substituteFontInfo(KtFontInfo &info, wchar_t ch, const KtGiTextStyle &style,
                                       bool checkCharset, unsigned int charset) const
{
    wchar_t *typeface = nullptr;
    bool bold = false;
    bool italic = false;
    int styleCharset = 0;
    int pitchAndFamily = 0;
    if (style.font(typeface, bold, italic, styleCharset, pitchAndFamily) != Tavo::eOk)
        typeface = nullptr;
    // Evaluated while the buffer still exists; typeface must not be read after the ktutDelBuffer
    // call.
    const bool noTypeface = typeface == nullptr || typeface[0] == 0;
    void *buffer = typeface;
    ktutDelBuffer(buffer);

    KtFont *font = style.imp()->getFont();
    KtFont *big = style.imp()->getBigFont();
    bool found = false;
    // The big font is reported along with the main one if the style has it. If not, hasBigFont
    // becomes false and bigFontFileName keeps what the caller had in it.
    if (font != nullptr && hasCharacter(font, ch, 0)) {
        info.hasBigFont = big != nullptr;
        if (info.hasBigFont)
            info.bigFontFileName = style.bigFontFileName();
        found = true;
    } else if ((!checkCharset || static_cast<unsigned int>(styleCharset) == charset)
               && big != nullptr && hasCharacter(big, ch, 0)) {
        info.hasBigFont = true;
        info.bigFontFileName = style.bigFontFileName();
        found = true;
    }
    if (!found)
        return false;
    const PvTtfDescriptor &descriptor = style.imp()->descriptor();
    info.noTypeface = noTypeface;
    info.faceName = descriptor.typeface();
    info.fileName = descriptor.fileName();
    info.charset = descriptor.charSet();
    info.pitchAndFamily = descriptor.pitchAndFamily();
    return true;
}

bool KtFontManager::getSubstituteFontInfo(KtFontInfo &info, wchar_t ch,
                                          const KtGiTextStyle &style) const
{
    return substituteFontInfo(info, ch, style, false, 0);
}

bool KtFontManager::getSubstituteFontInfo(KtFontInfo &info, wchar_t ch, const KtGiTextStyle &style,
                                          unsigned int charset) const
{
    return substituteFontInfo(info, ch, style, true, charset);
}

bool KtFontManager::getDefaultFont(wchar_t ch, int charset, int secondCharset, KtFontInfo &) const
{
    (void)LanguageFromUnicode(ch, static_cast<unsigned short>(CharSetToLCID(charset)),
                              static_cast<unsigned short>(CharSetToLCID(secondCharset)));
    return false;
}

bool KtFontManager::getDefaultFont(wchar_t, unsigned int, KtFontInfo &) const
{
    return false;
}

// Answers from two maps, character to file path and path to font, so characters found in the same
// file share one font. The pointer stays in the map, and no reference is added here for the
// caller. Null means that no file was found for ch or that its font could not be made.
KtFont *KtFontManager::fallbackFont(wchar_t ch)
{
    struct Fallbacks
    {
        std::mutex lock;
        std::map<wchar_t, std::wstring> files;
        std::map<std::wstring, KtFont *> fonts;
    };

    // Never destroyed: the fonts may be drawn by texts until the process ends.
    static Fallbacks *const fallbacks = new Fallbacks;
    // Held to the end, font creation included, so two threads asking at once cannot build the same
    // font twice or change a map under each other.
    const std::lock_guard<std::mutex> guard(fallbacks->lock);
    auto file = fallbacks->files.find(ch);
    // An empty path is stored too, so a character without a font file is searched for once, not at
    // each call.
    if (file == fallbacks->files.end())
        file = fallbacks->files.emplace(ch, pvFindFontFileForCharacter(ch)).first;
    if (file->second.empty())
        return nullptr;
    // A reference into the map: assigning to font below fills the cache entry. For a new path,
    // operator[] has just put null there.
    KtFont *&font = fallbacks->fonts[file->second];
    // A font that could not be made (no engine yet) is asked for again next time.
    if (font == nullptr) {
        const KtString path(file->second.c_str());
        const PvTtfDescriptor descriptor(PvTtfDescriptor::kDefaultFlags, path, KtString());
        font = KtFontTable::getFont(descriptor, path);
        // Before the font system is started the engine is asked directly, as styles do.
        if (font == nullptr) {
            PvTtfDescriptor own(descriptor);
            KtTrueTypeEngineFT engine;
            font = engine.createFont(path, own);
        }
    }
    // fontconfig has read the face's characters; the font knows only those it has built.
    return font;
}

// Offers a replacement only for a shape font that lacks ch; null tells the caller that there is
// none to use. Characters below 0x100 get no replacement. The font is asked for ch itself, without
// the translation done by transUnicodeToAnsiChar.
KtFont *KtFontManager::fallbackFontFor(wchar_t ch, KtFont *font)
{
    if (ch < 0x100 || font == nullptr || !font->isShxFont() || font->hasCharacter(ch))
        return nullptr;
    return fallbackFont(ch);
}

// Converts both charsets to LCIDs because LanguageFromUnicode takes those and turns them back. A
// charset CharSetToLCID does not know, such as 1, becomes 0 on the way and is then treated as the
// Western set.
unsigned short KtFontManager::getUsedCharset(wchar_t ch, unsigned int charset,
                                             unsigned int secondCharset) const
{
    return LanguageFromUnicode(
            ch, static_cast<unsigned short>(CharSetToLCID(static_cast<int>(charset))),
            static_cast<unsigned short>(CharSetToLCID(static_cast<int>(secondCharset))));
}

unsigned long CharSetToLCID(int charset)
{
    // Several numbers share this LCID, so the way back loses the original: 255 goes to 1033, and
    // LCIDToCharSet returns 0 for that.
    if (charset == 0 || (charset >= 239 && charset <= 255))
        return 1033;
    switch (charset) {
    case 128:
        return 1041;
    case 129:
        return 1042;
    case 134:
        return 2052;
    case 136:
        return 1028;
    case 161:
        return 1032;
    case 162:
        return 1055;
    case 163:
        return 1066;
    case 177:
        return 1037;
    case 178:
        return 1025;
    case 186:
        return 1061;
    case 204:
        return 1049;
    case 222:
        return 1054;
    case 238:
        return 1029;
    case 257:
        return 1095;
    case 258:
        return 1097;
    case 259:
        return 1098;
    case 260:
        return 1099;
    case 261:
        return 1100;
    case 262:
        return 1102;
    case 263:
        return 1094;
    case 264:
        return 1096;
    default:
        return 0;
    }
}

// An LCID that is not listed gives 0, which is also the Western set, so the caller cannot tell the
// two apart.
int LCIDToCharSet(unsigned long lcid)
{
    for (const FontMgrLcidCharset &pair : g_lcidAndCharsetMap) {
        if (pair.lcid == lcid)
            return pair.charset;
    }
    return 0;
}

// Returns a character set, not a language: the preferred one if it shows ch, else the second, else
// the first in mask-bit order. Take 0x0416, of class 10 with mask 0x5404: bits 2, 10, 12 and 14
// stand for sets 204, 134, 129 and 128. With LCIDs 1033 and 1041 the answer is 128; with 1033 for
// both it is 204.
unsigned short LanguageFromUnicode(wchar_t ch, unsigned short preferredLcid,
                                   unsigned short secondLcid)
{
    const int preferred = LCIDToCharSet(preferredLcid);
    const int second = LCIDToCharSet(secondLcid);
    const std::uint32_t mask = g_supportLcidTable[fontMgrClassOf(ch)];
    // Class 0 has an empty mask: the tables say nothing about ch, so the preference stands.
    if (mask == 0)
        return static_cast<unsigned short>(preferred);
    bool secondMatched = false;
    int firstPosition = -1;
    for (int k = 0; k < 29; ++k) {
        if ((mask & (1u << k)) == 0)
            continue;
        if (g_charsetTable[k] == preferred)
            return static_cast<unsigned short>(preferred);
        // A match with second is only noted, because preferred may sit at a higher bit. With
        // preferred 128 and second 134, 0x0416 meets 134 at bit 10 but has to return 128 from bit
        // 14.
        if (g_charsetTable[k] == second)
            secondMatched = true;
        else if (firstPosition < 0)
            firstPosition = k;
    }
    if (secondMatched)
        return static_cast<unsigned short>(second);
    if (firstPosition >= 0)
        return static_cast<unsigned short>(g_charsetTable[firstPosition]);
    return static_cast<unsigned short>(preferred);
}

// Tries the manager's set, then the list, then a private-use range. The cases 0xE100 to 0xE102
// adjoin that range, so 0xE100 to 0xF8FE count as symbols without a gap, while 0xE0FF and 0xF8FF
// do not.
bool IsDrawingSymbol(wchar_t ch)
{
    if (KtFontManager::m_sEditFontManager.isSymbolChar(ch))
        return true;
    switch (ch) {
    case 0x0278:
    case 0x03A9:
    case 0x2082:
    case 0x2104:
    case 0x2126:
    case 0x214A:
    case 0x2223:
    case 0x2227:
    case 0x224B:
    case 0x224F:
    case 0x2260:
    case 0x2261:
    case 0xE100:
    case 0xE101:
    case 0xE102:
    case 0xE200:
        return true;
    default:
        return ch >= 0xE103 && ch <= 0xF8FE;
    }
}
