// RTF text tokenised into groups, control words and characters, and decoded into formatting
// events with the document's colour and font tables.
#include "KtDbRtfReader.h"

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// Stands for input that is no character: half a surrogate pair or a value beyond U+10FFFF.
constexpr wchar_t kRtfReaderReplacement = 0xFFFD;

bool rtfReaderIsHighSurrogate(std::uint32_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool rtfReaderIsLowSurrogate(std::uint32_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

bool rtfReaderIsLetter(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
}

bool rtfReaderIsDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

// Gives 0 to 15, and -1 for anything else, which parse() turns into an error.
int rtfReaderHexDigit(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

using RtfReaderDecoder = KtDbRtfDecoder;

// Field accessors: each gives the address of its field inside the structure at base.
#define PV_RTF_FIELD_ACCESSOR(Struct, Field)                                                       \
    void *_getProp_##Struct##_##Field(void *base)                                                  \
    {                                                                                              \
        return &static_cast<RtfReaderDecoder::Struct *>(base)->Field;                              \
    }
// Part accessors: the address of the part, handed on to the field accessor.
#define PV_RTF_PART_ACCESSOR(Struct, Field)                                                        \
    void *_getProp_##Struct##_##Field(void *base, RtfReaderDecoder::PfnGetField next)              \
    {                                                                                              \
        void *part = &static_cast<RtfReaderDecoder::Struct *>(base)->Field;                        \
        return next ? next(part) : part;                                                           \
    }

// Part and field accessors work as a pair: for bold, the first goes from the group to its
// m_charProps and hands that address to the second, which returns the address of m_bBold. The
// table of properties can thus name a nested field with two plain functions.
PV_RTF_PART_ACCESSOR(DcsStateGroup, m_charProps)
PV_RTF_PART_ACCESSOR(DcsStateGroup, m_paraProps)
PV_RTF_PART_ACCESSOR(DcsStateGroup, m_paraExProps)
PV_RTF_PART_ACCESSOR(DcsStateGroup, m_listText)
PV_RTF_FIELD_ACCESSOR(DcsCharProps, m_bBold)
PV_RTF_FIELD_ACCESSOR(DcsCharProps, m_bItalic)
PV_RTF_FIELD_ACCESSOR(DcsCharProps, m_bUnderline)
PV_RTF_FIELD_ACCESSOR(DcsCharProps, m_bStrike)
PV_RTF_FIELD_ACCESSOR(DcsCharProps, m_nColor)
PV_RTF_FIELD_ACCESSOR(DcsCharProps, m_nFontSize)
PV_RTF_FIELD_ACCESSOR(DcsParaProps, m_nIdentLeft)
PV_RTF_FIELD_ACCESSOR(DcsParaProps, m_nIdentRight)
PV_RTF_FIELD_ACCESSOR(DcsParaProps, m_nIdentFirst)
PV_RTF_FIELD_ACCESSOR(DcsParaProps, m_paraJust)
PV_RTF_FIELD_ACCESSOR(DcsParaExProps, m_nSpcBefore)
PV_RTF_FIELD_ACCESSOR(DcsParaExProps, m_nSpcAfter)
PV_RTF_FIELD_ACCESSOR(DcsParaExProps, m_nSpcBetween)
PV_RTF_FIELD_ACCESSOR(DcsParaExProps, m_bSpcMult)
PV_RTF_FIELD_ACCESSOR(DcsListText, m_bListState)
PV_RTF_FIELD_ACCESSOR(DcsColor, m_redComponent)
PV_RTF_FIELD_ACCESSOR(DcsColor, m_greenComponent)
PV_RTF_FIELD_ACCESSOR(DcsColor, m_blueComponent)
PV_RTF_FIELD_ACCESSOR(DcsFont, m_nCharset)
PV_RTF_FIELD_ACCESSOR(DcsFont, m_fontFamily)
PV_RTF_FIELD_ACCESSOR(DcsFont, m_nPitch)

#undef PV_RTF_FIELD_ACCESSOR
#undef PV_RTF_PART_ACCESSOR

// Which object holds a property: the current group, the last colour entry or the last font entry.
enum RtfReaderPropHolder { kRtfReaderHolderGroup, kRtfReaderHolderColor, kRtfReaderHolderFont };

// Works on ranges, so it depends on the order of the property numbers: red to blue lie together,
// everything from the charset on belongs to fonts, and the rest to the group. A new property has
// to be numbered within the range of its holder.
RtfReaderPropHolder rtfReaderPropHolder(int property)
{
    if (property >= RtfReaderDecoder::kPropRed && property <= RtfReaderDecoder::kPropBlue)
        return kRtfReaderHolderColor;
    if (property >= RtfReaderDecoder::kPropCharset)
        return kRtfReaderHolderFont;
    return kRtfReaderHolderGroup;
}

// With a part accessor the address is reached in two steps, with only a field accessor in one. The
// font row has neither and gives null, which is why callers handle kPropTypeSpecial before they
// come here.
void *rtfReaderPropAddress(const RtfReaderDecoder::DcsPropAction &action, void *holder)
{
    if (action.m_pfnGetPart)
        return action.m_pfnGetPart(holder, action.m_pfnGetField);
    return action.m_pfnGetField ? action.m_pfnGetField(holder) : nullptr;
}

// The value of a property as it is compared: bools as 0 or 1, bytes and ints as they are.
std::int32_t rtfReaderPropValue(const RtfReaderDecoder::DcsPropAction &action, void *field)
{
    switch (action.m_kind) {
    case RtfReaderDecoder::kPropTypeBool:
        return *static_cast<bool *>(field) ? 1 : 0;
    case RtfReaderDecoder::kPropTypeByte:
        return *static_cast<std::uint8_t *>(field);
    // Enum properties are read as 32-bit integers like the ints, so their fields have to be that
    // wide.
    default:
        return *static_cast<std::int32_t *>(field);
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Tables

const KtDbRtfDecoder::DcsKwdAction KtDbRtfDecoder::s_KwdActionsTable[] = {
        {L"b", 1, false, kKwdProp, kPropBold},                        // 0
        {L"ul", 1, false, kKwdProp, kPropUnderline},                  // 1
        {L"ulnone", 0, true, kKwdProp, kPropUnderline},               // 2
        {L"i", 1, false, kKwdProp, kPropItalic},                      // 3
        {L"strike", 1, false, kKwdProp, kPropStrike},                 // 4
        {L"li", 0, false, kKwdProp, kPropIndentLeft},                 // 5
        {L"ri", 0, false, kKwdProp, kPropIndentRight},                // 6
        {L"fi", 0, false, kKwdProp, kPropIndentFirst},                // 7
        {L"qc", kJustCenter, true, kKwdProp, kPropJustification},     // 8
        {L"ql", kJustLeft, true, kKwdProp, kPropJustification},       // 9
        {L"qr", kJustRight, true, kKwdProp, kPropJustification},      // 10
        {L"qj", kJustJustified, true, kKwdProp, kPropJustification},  // 11
        {L"par", 0, true, kKwdChar, 0x000A},                          // 12
        {L"tab", 0, true, kKwdChar, 0x0009},                          // 13
        {L"ldblquote", 0, true, kKwdChar, 0x201C},                    // 14
        {L"rdblquote", 0, true, kKwdChar, 0x201D},                    // 15
        {L"bin", 0, false, kKwdSpecial, kFuncBin},                    // 16
        {L"*", 0, false, kKwdSpecial, kFuncSkipDest},                 // 17
        {L"'", 0, false, kKwdSpecial, kFuncHex},                      // 18
        {L"{", 0, true, kKwdChar, 0x007B},                            // 19
        {L"}", 0, true, kKwdChar, 0x007D},                            // 20
        {L"\\", 0, true, kKwdChar, 0x005C},                           // 21
        {L"u", 0, false, kKwdChar, 0},                                // 22
        {L"plain", 0, false, kKwdSpecial, kFuncPlain},                // 23
        {L"pard", 0, false, kKwdSpecial, kFuncPard},                  // 24
        {L"cf", 0, false, kKwdProp, kPropColor},                      // 25
        {L"f", 0, false, kKwdProp, kPropFont},                        // 26
        {L"fs", 0, false, kKwdProp, kPropFontSize},                   // 27
        {L"sb", 0, false, kKwdProp, kPropSpaceBefore},                // 28
        {L"sa", 0, false, kKwdProp, kPropSpaceAfter},                 // 29
        {L"sl", 0, false, kKwdProp, kPropSpaceBetween},               // 30
        {L"slmult", 0, false, kKwdProp, kPropSpaceMultiple},          // 31
        {L"listtext", 1, true, kKwdProp, kPropListText},              // 32
        {L"colortbl", 0, false, kKwdDest, 1},                         // 33
        {L"red", 0, false, kKwdProp, kPropRed},                       // 34
        {L"green", 0, false, kKwdProp, kPropGreen},                   // 35
        {L"blue", 0, false, kKwdProp, kPropBlue},                     // 36
        {L"fonttbl", 0, false, kKwdDest, 2},                          // 37
        {L"fcharset", 0, false, kKwdProp, kPropCharset},              // 38
        {L"fnil", kFamilyNil, true, kKwdProp, kPropFontFamily},       // 39
        {L"froman", kFamilyRoman, true, kKwdProp, kPropFontFamily},   // 40
        {L"fswiss", kFamilySwiss, true, kKwdProp, kPropFontFamily},   // 41
        {L"fmodern", kFamilyModern, true, kKwdProp, kPropFontFamily}, // 42
        {L"fscript", kFamilyScript, true, kKwdProp, kPropFontFamily}, // 43
        {L"fdecor", kFamilyDecor, true, kKwdProp, kPropFontFamily},   // 44
        {L"ftech", kFamilyTech, true, kKwdProp, kPropFontFamily},     // 45
        {L"fbidi", kFamilyBidi, true, kKwdProp, kPropFontFamily},     // 46
        {L"fprq", 0, false, kKwdProp, kPropPitch},                    // 47
        {L"deff", 0, false, kKwdSpecial, kFuncDefFont},               // 48
        {L"ansicpg", 0, false, kKwdSpecial, kFuncAnsiCodePage},       // 49
        {L"author", 0, false, kKwdDest, 0},                           // 50
        {L"buptim", 0, false, kKwdDest, 0},
        {L"comment", 0, false, kKwdDest, 0},
        {L"creatim", 0, false, kKwdDest, 0},
        {L"doccomm", 0, false, kKwdDest, 0},
        {L"footer", 0, false, kKwdDest, 0},
        {L"footerf", 0, false, kKwdDest, 0},
        {L"footerl", 0, false, kKwdDest, 0},
        {L"footerr", 0, false, kKwdDest, 0},
        {L"footnote", 0, false, kKwdDest, 0},
        {L"ftncn", 0, false, kKwdDest, 0}, // 60
        {L"ftnsep", 0, false, kKwdDest, 0},
        {L"ftnsepc", 0, false, kKwdDest, 0},
        {L"header", 0, false, kKwdDest, 0},
        {L"headerf", 0, false, kKwdDest, 0},
        {L"headerl", 0, false, kKwdDest, 0},
        {L"headerr", 0, false, kKwdDest, 0},
        {L"info", 0, false, kKwdDest, 0},
        {L"keywords", 0, false, kKwdDest, 0},
        {L"operator", 0, false, kKwdDest, 0},
        {L"pict", 0, false, kKwdDest, 0}, // 70
        {L"printim", 0, false, kKwdDest, 0},
        {L"private1", 0, false, kKwdDest, 0},
        {L"revtim", 0, false, kKwdDest, 0},
        {L"rxe", 0, false, kKwdDest, 0},
        {L"stylesheet", 0, false, kKwdDest, 0},
        {L"tc", 0, false, kKwdDest, 0},
        {L"title", 0, false, kKwdDest, 0},
        {L"txe", 0, false, kKwdDest, 0},
        {L"xe", 0, false, kKwdDest, 0}, // 79
};

// Also the "not found" answer of searchTag, being one past the last valid index.
const std::int32_t KtDbRtfDecoder::s_nKwdActions =
        std::int32_t(sizeof(s_KwdActionsTable) / sizeof(s_KwdActionsTable[0]));

static_assert(sizeof(KtDbRtfDecoder::s_KwdActionsTable) / sizeof(KtDbRtfDecoder::DcsKwdAction)
                      == 80,
              "the RTF vocabulary has 80 keywords");

// Rows are picked by property number, so their order has to follow DceProperty. The converter's
// doPropertyChanged switches on the same numbers: row 4 is the colour, row 15 the list text.
const KtDbRtfDecoder::DcsPropAction KtDbRtfDecoder::s_PropActionsTable[kPropCount] = {
        {kPropTypeBool, _getProp_DcsStateGroup_m_charProps, _getProp_DcsCharProps_m_bBold},
        {kPropTypeBool, _getProp_DcsStateGroup_m_charProps, _getProp_DcsCharProps_m_bItalic},
        {kPropTypeBool, _getProp_DcsStateGroup_m_charProps, _getProp_DcsCharProps_m_bUnderline},
        {kPropTypeBool, _getProp_DcsStateGroup_m_charProps, _getProp_DcsCharProps_m_bStrike},
        {kPropTypeInt, _getProp_DcsStateGroup_m_charProps, _getProp_DcsCharProps_m_nColor},
        {kPropTypeSpecial, nullptr, nullptr},
        {kPropTypeInt, _getProp_DcsStateGroup_m_charProps, _getProp_DcsCharProps_m_nFontSize},
        {kPropTypeInt, _getProp_DcsStateGroup_m_paraProps, _getProp_DcsParaProps_m_nIdentLeft},
        {kPropTypeInt, _getProp_DcsStateGroup_m_paraProps, _getProp_DcsParaProps_m_nIdentRight},
        {kPropTypeInt, _getProp_DcsStateGroup_m_paraProps, _getProp_DcsParaProps_m_nIdentFirst},
        {kPropTypeEnum, _getProp_DcsStateGroup_m_paraProps, _getProp_DcsParaProps_m_paraJust},
        {kPropTypeInt, _getProp_DcsStateGroup_m_paraExProps, _getProp_DcsParaExProps_m_nSpcBefore},
        {kPropTypeInt, _getProp_DcsStateGroup_m_paraExProps, _getProp_DcsParaExProps_m_nSpcAfter},
        {kPropTypeInt, _getProp_DcsStateGroup_m_paraExProps, _getProp_DcsParaExProps_m_nSpcBetween},
        {kPropTypeBool, _getProp_DcsStateGroup_m_paraExProps, _getProp_DcsParaExProps_m_bSpcMult},
        {kPropTypeBool, _getProp_DcsStateGroup_m_listText, _getProp_DcsListText_m_bListState},
        {kPropTypeByte, nullptr, _getProp_DcsColor_m_redComponent},
        {kPropTypeByte, nullptr, _getProp_DcsColor_m_greenComponent},
        {kPropTypeByte, nullptr, _getProp_DcsColor_m_blueComponent},
        {kPropTypeInt, nullptr, _getProp_DcsFont_m_nCharset},
        {kPropTypeEnum, nullptr, _getProp_DcsFont_m_fontFamily},
        {kPropTypeInt, nullptr, _getProp_DcsFont_m_nPitch},
};

// ---------------------------------------------------------------------------------------------
// Reader and parser

KtDbRtfVBase::~KtDbRtfVBase() = default;

KtDbRtfReader::~KtDbRtfReader() = default;

KtDbRtfParser::KtDbRtfParser() = default;

KtDbRtfParser::~KtDbRtfParser() = default;

// Returns one whole character and moves past it. The final NUL is not stepped over, so reading
// again at the end gives 0 again and cannot run beyond the text. Surrogate pairs are joined into
// one value, which needs a wchar_t wider than 16 bits.
wchar_t KtDbRtfParser::readRtfUnit()
{
    const auto c = static_cast<std::uint32_t>(m_pszText[m_nPos]);
    if (c == 0)
        return 0;
    ++m_nPos;
    if (rtfReaderIsHighSurrogate(c)) {
        const auto low = static_cast<std::uint32_t>(m_pszText[m_nPos]);
        // The unit after an unpaired high half is not consumed. It may be a brace or a backslash
        // that the next read has to see.
        if (!rtfReaderIsLowSurrogate(low))
            return kRtfReaderReplacement; // a NUL after it stays unread
        ++m_nPos;
        return static_cast<wchar_t>(0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00));
    }
    // The value was cast to unsigned, so a negative wchar_t also ends up above 0x10FFFF and is
    // replaced.
    if (rtfReaderIsLowSurrogate(c) || c > 0x10FFFF)
        return kRtfReaderReplacement;
    return static_cast<wchar_t>(c);
}

// Reads the text once and turns it into calls on the derived class: group begin and end, tags
// through parseKeyword, and characters. A keyword error or a bad hex digit returns at once,
// without doParseEnd. A null text makes only the begin and end calls and succeeds.
Tavo::ErrorStatus KtDbRtfParser::parse(const wchar_t *text)
{
    m_pszText = text;
    m_nPos = 0;
    m_nGroupDepth = 0;
    m_nInternalState = kInternalNormal;
    m_nDestState = kDestNormal;
    m_nBinBytes = 0;
    m_nParam = 0;
    doParseBegin();
    int hexValue = 0;
    int hexDigitsLeft = 2;
    while (m_pszText) {
        const wchar_t c = readRtfUnit();
        if (c == 0)
            break;
        // Checked before everything else, because binary data may contain braces and backslashes
        // that are not markup.
        if (m_nInternalState == kInternalBinary) {
            // The test sees the count before it drops: with 3 to read it meets 3, 2 and 1, and the
            // third character is still data while the state is already normal for the one after
            // it.
            if (m_nBinBytes-- <= 1)
                m_nInternalState = kInternalNormal;
            if (m_nDestState != kDestSkip)
                doOutputChar(c, nullptr);
            continue;
        }
        if (m_nInternalState != kInternalHex) {
            // A hex escape cut short by a group or a keyword starts afresh at the next one.
            hexValue = 0;
            hexDigitsLeft = 2;
        }
        // Line breaks and other control characters in the RTF source are layout, not text; a
        // paragraph end comes from the par keyword. A raw tab does count, but only in body text.
        if (c < 0x20 && c != L'\t')
            continue;
        if (c == L'\t' && m_nDestState != kDestNormal)
            continue;
        if (c == L'\\') {
            const Tavo::ErrorStatus es = parseKeyword();
            if (es != Tavo::eOk)
                return es;
            continue;
        }
        if (c == L'{') {
            // Runs before the internal state is reset, because it saves that state for the
            // matching group end.
            doGroupBegin();
            ++m_nGroupDepth;
            m_nInternalState = kInternalNormal;
            continue;
        }
        if (c == L'}') {
            --m_nGroupDepth;
            doGroupEnd();
            continue;
        }
        if (m_nInternalState == kInternalHex) {
            const int digit = rtfReaderHexDigit(c);
            if (digit < 0)
                return Tavo::eInvalidIndex;
            // The first digit ends up in the high four bits: \'e9 gives 14 * 16 + 9 = 233.
            hexValue = (hexValue << 4) + digit;
            if (--hexDigitsLeft == 0) {
                const auto byte = static_cast<wchar_t>(hexValue & 0xFF);
                // The escape is exactly two digits long, so the character after them is ordinary
                // text again.
                m_nInternalState = kInternalNormal;
                hexValue = 0;
                hexDigitsLeft = 2;
                if (m_nDestState != kDestSkip)
                    doOutputChar(byte, nullptr);
            }
            continue;
        }
        if (m_nDestState != kDestSkip)
            doOutputChar(c, nullptr);
    }
    // Runs even when groups are still open, so a held-back character is delivered. The unbalanced
    // depth is reported only afterwards, as eOutOfRange.
    doParseEnd();
    return m_nGroupDepth == 0 ? Tavo::eOk : Tavo::eOutOfRange;
}

// Entered with the backslash already read. Reads letters, an optional minus sign and digits, and
// passes the result to doOutputTag. A text that ends right after the backslash or the minus sign
// is an error.
Tavo::ErrorStatus KtDbRtfParser::parseKeyword()
{
    m_nParam = 0;
    if (!m_pszText || m_pszText[m_nPos] == 0)
        return Tavo::eEndOfFile;
    wchar_t c = readRtfUnit();
    // A character that is not a letter is a complete keyword by itself, without number or
    // delimiter, as in \{ or \* or the hex escape.
    if (!rtfReaderIsLetter(c)) {
        doOutputTag(KtString(c), false, 0);
        return Tavo::eOk;
    }
    std::wstring word;
    // Holds the position of the character last read. The end of a keyword shows only once one
    // character too many has been read, and this is the way back to it.
    std::int32_t before = m_nPos;
    while (rtfReaderIsLetter(c)) {
        word.push_back(c);
        before = m_nPos;
        c = readRtfUnit();
    }
    bool negative = false;
    if (c == L'-') {
        negative = true;
        if (m_pszText[m_nPos] == 0)
            return Tavo::eEndOfFile;
        before = m_nPos;
        c = readRtfUnit();
    }
    bool hasParam = false;
    if (rtfReaderIsDigit(c)) {
        // Digits beyond the 32-bit range are read to their end; the value sticks at the bound.
        constexpr std::int64_t kRtfParamBound = std::int64_t(INT32_MAX) + 1;
        // 64 bits leave room for one more digit after the value passes the bound, so the sum
        // cannot overflow before the test stops it from growing.
        std::int64_t value = 0;
        while (rtfReaderIsDigit(c)) {
            if (value <= kRtfParamBound)
                value = value * 10 + (c - L'0');
            before = m_nPos;
            c = readRtfUnit();
        }
        // The negative side reaches one further than the positive: 9999999999 becomes 2147483647,
        // and -9999999999 becomes -2147483648.
        value = negative ? -std::min(value, kRtfParamBound)
                         : std::min<std::int64_t>(value, INT32_MAX);
        m_nParam = static_cast<std::int32_t>(value);
        hasParam = true;
    }
    // One space after a keyword belongs to it and is swallowed, so "\b text" gives "text" without
    // a leading space. Any other character is given back to be read again, such as the backslash
    // in "\b\i".
    if (c != 0 && c != L' ')
        m_nPos = before;
    doOutputTag(KtString(word.c_str()), hasParam, m_nParam);
    return Tavo::eOk;
}

// ---------------------------------------------------------------------------------------------
// Decoder

KtDbRtfDecoder::DcsStateGroup::DcsStateGroup(const DcsStateGroup &other)
    : m_charProps(other.m_charProps),
      m_paraProps(other.m_paraProps),
      m_paraExProps(other.m_paraExProps),
      m_listText(other.m_listText),
      m_nSavedDest(other.m_nSavedDest),
      m_nSavedInternal(other.m_nSavedInternal)
{}

// A group owns the groups nested in it through m_pNext, while m_pPrev only points back. Deleting
// one group frees the whole chain behind it.
KtDbRtfDecoder::DcsStateGroup::~DcsStateGroup()
{
    DcsStateGroup *group = m_pNext;
    m_pNext = nullptr;
    while (group) {
        DcsStateGroup *next = group->m_pNext;
        // Unlinked before the delete, so the destructor called there finds nothing to follow. The
        // chain goes in a loop, and deep nesting does not turn into deep recursion.
        group->m_pNext = nullptr;
        delete group;
        group = next;
    }
}

// The base group is a member and not allocated, so m_pCurGroup is valid from the start and the
// base group must not be deleted.
KtDbRtfDecoder::KtDbRtfDecoder() : m_pCurGroup(&m_baseGroup) {}

KtDbRtfDecoder::~KtDbRtfDecoder() = default;

// Builds an index sorted by keyword, while each entry keeps its position in the keyword table. The
// table itself can thus stay in its own order.
void KtDbRtfDecoder::computeOptimizedTagsTable()
{
    std::vector<DcsKwdActionOpt> index(static_cast<std::size_t>(s_nKwdActions));
    for (std::int32_t i = 0; i < s_nKwdActions; ++i)
        index[std::size_t(i)] = DcsKwdActionOpt{i, &s_KwdActionsTable[i]};
    // searchTag compares with the same wcscmp. Another order here would make its binary search
    // miss keywords.
    std::sort(index.begin(), index.end(), [](const DcsKwdActionOpt &a, const DcsKwdActionOpt &b) {
        return std::wcscmp(a.m_pAction->m_szKeyword, b.m_pAction->m_szKeyword) < 0;
    });
    m_optTags.setLogicalLength(0);
    m_optTags.append(index.data(), int(index.size()));
}

// Binary search over the sorted index, which is built on first use. Upper and lower case differ.
// Returns the position in the keyword table, or s_nKwdActions for an unknown or null keyword.
std::int32_t KtDbRtfDecoder::searchTag(const KtString &keyword)
{
    if (m_optTags.isEmpty())
        computeOptimizedTagsTable();
    const wchar_t *key = keyword.kwszPtr();
    if (!key)
        return s_nKwdActions;
    std::int32_t lower = 0;
    std::int32_t count = s_nKwdActions;
    while (count > 0) {
        // With 80 entries the first probe is 40. A larger key goes on with lower 41 and (80 - 1) /
        // 2 = 39 entries, 41 to 79; a smaller one with the 40 entries 0 to 39.
        const std::int32_t probe = lower + count / 2;
        const DcsKwdActionOpt &entry = m_optTags[probe];
        const int order = std::wcscmp(key, entry.m_pAction->m_szKeyword);
        if (order == 0)
            return entry.m_nIndex;
        if (order > 0) {
            lower = probe + 1;
            --count;
        }
        count /= 2;
    }
    return s_nKwdActions;
}

void KtDbRtfDecoder::doParseBegin()
{
    // Frees the groups an earlier parse left open, for instance when it stopped on an error.
    delete m_baseGroup.m_pNext; // the base group's own values stay
    m_baseGroup.m_pNext = nullptr;
    m_pCurGroup = &m_baseGroup;
    m_bSkipDestIfUnknown = false;
    m_bSkipNextChar = false;
    m_nPendingHighSurrogate = 0;
    m_colorTable.setLogicalLength(0);
    // The colour table starts with the entry that is being filled. A table that opens with a bare
    // semicolon leaves this first entry at its defaults, and "\cf0" refers to it.
    m_colorTable.push_back(DcsColor());
    m_fontTable.setLogicalLength(0);
    m_nDefaultFont = -1;
}

void KtDbRtfDecoder::doParseEnd()
{
    flushPendingSurrogate();
}

// Opens a group as a copy of the current one, so formatting is inherited and changes inside it can
// be undone by dropping the copy.
void KtDbRtfDecoder::doGroupBegin()
{
    flushPendingSurrogate();
    auto *group = new DcsStateGroup(*m_pCurGroup);
    // The destination and state at the brace are kept in the enclosing group, not in the new one.
    // doGroupEnd reads them from there once the new group is gone.
    m_pCurGroup->m_nSavedDest = m_nDestState;
    m_pCurGroup->m_nSavedInternal = m_nInternalState;
    m_pCurGroup->m_pNext = group;
    group->m_pPrev = m_pCurGroup;
    m_pCurGroup = group;
}

// Groups copy the font number when they open, so those opened before the default was known still
// hold -1. The walk fills them in from the outside and stops at the first group with a font of its
// own.
void KtDbRtfDecoder::setFontFromBaseGroup(int fontNumber)
{
    m_baseGroup.m_charProps.m_nFont = fontNumber;
    for (DcsStateGroup *group = m_baseGroup.m_pNext; group && group->m_charProps.m_nFont == -1;
         group = group->m_pNext)
        group->m_charProps.m_nFont = fontNumber;
}

void KtDbRtfDecoder::doGroupEnd()
{
    // Has to come first, while the destination is still that of the group being left; the
    // replacement would otherwise go to the wrong target.
    flushPendingSurrogate();
    // A closing brace without an open group is ignored here, since the base group has no
    // predecessor to return to. parse() still counts it.
    if (!m_baseGroup.m_pNext)
        return;
    DcsStateGroup *left = m_pCurGroup;
    DcsStateGroup *prev = left->m_pPrev;
    // True only on leaving the font table as a whole, not one of the font groups inside it. The
    // default font is often named ahead of the table, when applySpecialKeyword only stores the
    // number, so this is where it reaches the groups.
    if (m_nDestState == kDestFontTable && prev->m_nSavedDest != kDestFontTable
        && m_nDefaultFont != -1)
        setFontFromBaseGroup(m_nDefaultFont);
    prev->m_pNext = nullptr;
    m_pCurGroup = prev;
    m_nInternalState = prev->m_nSavedInternal;
    m_nDestState = prev->m_nSavedDest;
    // The order matters: the restored group and destination are already current, because the
    // change handler reads m_pCurGroup, and the old group is deleted only after its values have
    // been compared.
    checkPropertyChanges(left, prev);
    delete left;
}

// Reports every group property in which the two groups differ, so a listener learns that the
// formatting has gone back. Colour-entry and font-entry properties are not part of a group and lie
// outside the loop.
void KtDbRtfDecoder::checkPropertyChanges(DcsStateGroup *left, DcsStateGroup *restored)
{
    if (m_nDestState == kDestSkip)
        return;
    // List text is the last number of the range. The converter closes its list-text level on that
    // event, so the other changes have been noted on that level by then and go with it.
    for (int p = kPropBold; p <= kPropListText; ++p) {
        const DcsPropAction &action = s_PropActionsTable[p];
        bool differs;
        if (action.m_kind == kPropTypeSpecial) {
            differs = left->m_charProps.m_nFont != restored->m_charProps.m_nFont;
        } else {
            differs = rtfReaderPropValue(action, rtfReaderPropAddress(action, left))
                      != rtfReaderPropValue(action, rtfReaderPropAddress(action, restored));
        }
        if (differs)
            doPropertyChanged(static_cast<DceProperty>(p));
    }
}

// Looks the keyword up and acts by its kind. An unknown keyword is ignored and the text after it
// is kept, unless \* came just before it: then the rest of the group is skipped.
void KtDbRtfDecoder::doOutputTag(const KtString &keyword, bool hasParam, int param)
{
    const std::int32_t index = searchTag(keyword);
    if (index >= s_nKwdActions) {
        flushPendingSurrogate();
        if (m_bSkipDestIfUnknown)
            m_nDestState = kDestSkip;
        m_bSkipDestIfUnknown = false;
        return;
    }
    // Cleared before the dispatch, because \* is itself a known keyword and sets the flag again
    // further down.
    m_bSkipDestIfUnknown = false;
    const DcsKwdAction &action = s_KwdActionsTable[index];
    const bool unicodeEscape = action.m_kind == kKwdChar && !action.m_bUseDefault;
    if (!unicodeEscape)
        flushPendingSurrogate();
    switch (action.m_kind) {
    case kKwdChar:
        if (m_nDestState == kDestSkip)
            return;
        if (unicodeEscape)
            outputUnicodeEscape(param);
        else
            doOutputChar(static_cast<wchar_t>(action.m_nTarget), nullptr);
        return;
    case kKwdDest:
        if (m_nDestState == kDestSkip)
            return;
        // The targets 1 and 2 are the values in the colortbl and fonttbl rows; every other
        // destination is skipped. The setting lasts until doGroupEnd restores the one saved at the
        // opening brace.
        m_nDestState = action.m_nTarget == 2   ? kDestFontTable
                       : action.m_nTarget == 1 ? kDestColorTable
                                               : kDestSkip;
        return;
    case kKwdProp:
        applyPropChange(static_cast<DceProperty>(action.m_nTarget),
                        action.m_bUseDefault || !hasParam ? action.m_nDefault : param);
        return;
    default:
        applySpecialKeyword(static_cast<DceKwdFunc>(action.m_nTarget), param);
        return;
    }
}

// A UTF-16 writer puts a character beyond U+FFFF as two escapes, each with its substitute.
void KtDbRtfDecoder::outputUnicodeEscape(int param)
{
    // Codes above 32767 are commonly written as negative 16-bit numbers: -10179 becomes 55357,
    // which is 0xD83D, and -8704 becomes 56832, which is 0xDE00. Together they make U+1F600.
    std::int64_t code = param;
    if (code < 0)
        code += 65536;
    if (code < 0 || code > 0x10FFFF) {
        doOutputChar(kRtfReaderReplacement, nullptr);
    } else if (rtfReaderIsHighSurrogate(std::uint32_t(code))) {
        // A high half that is still waiting found no partner before this one came, so it is
        // replaced before the new one takes its place.
        flushPendingSurrogate();
        m_nPendingHighSurrogate = std::int32_t(code);
    } else if (rtfReaderIsLowSurrogate(std::uint32_t(code))) {
        if (m_nPendingHighSurrogate) {
            const std::int32_t high = m_nPendingHighSurrogate;
            // Cleared before the output call, because doOutputChar flushes a pending half and
            // would put a replacement character in front of the joined one.
            m_nPendingHighSurrogate = 0;
            doOutputChar(static_cast<wchar_t>(0x10000 + ((high - 0xD800) << 10) + (code - 0xDC00)),
                         nullptr);
        } else {
            doOutputChar(kRtfReaderReplacement, nullptr);
        }
    } else {
        doOutputChar(static_cast<wchar_t>(code), nullptr);
    }
    // The next character is the substitute for readers without Unicode. doOutputChar drops it, and
    // it is set last so that it does not hit the escape's own character.
    m_bSkipNextChar = true;
}

void KtDbRtfDecoder::flushPendingSurrogate()
{
    if (!m_nPendingHighSurrogate)
        return;
    // Cleared first and sent straight to the destination. Through doOutputChar the replacement
    // could be swallowed as a substitute character.
    m_nPendingHighSurrogate = 0;
    outputCharToDest(kRtfReaderReplacement, nullptr);
}

void KtDbRtfDecoder::doOutputChar(wchar_t c, const wchar_t *second)
{
    // Returns without flushing, so a high half keeps waiting across its own substitute until the
    // second escape arrives.
    if (m_bSkipNextChar) {
        m_bSkipNextChar = false;
        return;
    }
    flushPendingSurrogate();
    // A NUL from an escape would end the text of whoever receives it.
    if (c == 0)
        return;
    outputCharToDest(c, second);
}

// The destination decides what a character means: part of a font name, the end of a colour entry,
// body text or nothing.
void KtDbRtfDecoder::outputCharToDest(wchar_t c, const wchar_t *second)
{
    switch (m_nDestState) {
    case kDestFontTable:
        // The semicolon closes a font name and is not part of it. Without an entry, which only \f
        // creates, there is no name to add to.
        if (c == L';' || m_fontTable.isEmpty())
            return;
        m_fontTable.last().m_fontName.append(c);
        if (second && *second)
            m_fontTable.last().m_fontName.append(*second);
        return;
    case kDestColorTable:
        // Each semicolon finishes the current colour and opens the next one. "\colortbl;\red255;"
        // leaves entry 0 at its defaults, puts red into entry 1 and ends with an unused entry 2,
        // so \cf1 is the red one.
        if (c == L';')
            m_colorTable.push_back(DcsColor());
        return;
    case kDestNormal:
        doDecodedCharOutput(c, second);
        return;
    default:
        return;
    }
}

// Writes one property value into the object the current destination is filling and reports it if
// it really changed. A skipped destination or a property number out of range does nothing.
void KtDbRtfDecoder::applyPropChange(DceProperty property, int value)
{
    if (m_nDestState == kDestSkip || property < 0 || property >= kPropCount)
        return;
    const DcsPropAction &action = s_PropActionsTable[property];
    bool changed;
    if (action.m_kind == kPropTypeSpecial) {
        // Only the font: a new entry in the font table, the current group's font elsewhere.
        if (m_nDestState == kDestColorTable)
            return;
        // execFont returns true when nothing changed, hence the negation. It also returns true for
        // a new font table entry, which is no change of formatting.
        changed = !execFont(value);
    } else {
        // A keyword whose property the current target lacks ("cf" in the colour table, "red" in
        // body text) writes nothing.
        void *holder = nullptr;
        const RtfReaderPropHolder kind = rtfReaderPropHolder(property);
        if (m_nDestState == kDestFontTable) {
            // Charset, family and pitch go to the entry made by the last \f; before the first one
            // there is nowhere to put them.
            if (kind == kRtfReaderHolderFont && !m_fontTable.isEmpty())
                holder = &m_fontTable.last();
        } else if (m_nDestState == kDestColorTable) {
            if (kind == kRtfReaderHolderColor && !m_colorTable.isEmpty())
                holder = &m_colorTable.last();
        } else if (kind == kRtfReaderHolderGroup) {
            holder = m_pCurGroup;
        }
        if (!holder)
            return;
        void *field = rtfReaderPropAddress(action, holder);
        const std::int32_t before = rtfReaderPropValue(action, field);
        switch (action.m_kind) {
        case kPropTypeBool:
            *static_cast<bool *>(field) = value != 0;
            break;
        case kPropTypeByte:
            *static_cast<std::uint8_t *>(field) = static_cast<std::uint8_t>(value & 0xFF);
            break;
        default:
            *static_cast<std::int32_t *>(field) = value;
            break;
        }
        // Read back as stored, so values that mean the same do not count as a change: \b2 after
        // \b1 is true both times and sends no event.
        changed = rtfReaderPropValue(action, field) != before;
    }
    // Entries of the colour and font tables are filled silently; only the formatting of body text
    // is reported.
    if (changed && m_nDestState == kDestNormal)
        doPropertyChanged(property);
}

// In the font table the number opens a new entry, which the following keywords and the name then
// fill. Elsewhere it sets the current group's font, and the result is true when that was already
// the font.
bool KtDbRtfDecoder::execFont(int fontNumber)
{
    if (m_nDestState == kDestFontTable) {
        DcsFont font;
        font.m_nFontNum = fontNumber;
        m_fontTable.push_back(font);
        return true;
    }
    // Compared before the assignment, which would otherwise make the two equal every time.
    const bool unchanged = m_pCurGroup->m_charProps.m_nFont == fontNumber;
    m_pCurGroup->m_charProps.m_nFont = fontNumber;
    return unchanged;
}

void KtDbRtfDecoder::applySpecialKeyword(DceKwdFunc func, int param)
{
    // \bin has to work even in a skipped destination. Its data must be counted off there too, or
    // braces inside it would upset the nesting.
    if (m_nDestState == kDestSkip && func != kFuncBin)
        return;
    switch (func) {
    case kFuncBin:
        // "\bin0" carries no data: only a positive count switches to binary.
        if (param > 0) {
            // parse() counts this down and returns to the normal state by itself.
            m_nBinBytes = param;
            m_nInternalState = kInternalBinary;
        }
        return;
    case kFuncHex:
        m_nInternalState = kInternalHex;
        return;
    case kFuncSkipDest:
        m_bSkipDestIfUnknown = true;
        return;
    case kFuncPlain:
        // Each value goes through applyPropChange, so only those that really differ from the
        // defaults are reported.
        applyPropChange(kPropBold, 0);
        applyPropChange(kPropUnderline, 0);
        applyPropChange(kPropItalic, 0);
        applyPropChange(kPropStrike, 0);
        applyPropChange(kPropColor, 0);
        applyPropChange(kPropFont, m_nDefaultFont);
        applyPropChange(kPropFontSize, 12);
        return;
    case kFuncPard:
        // Paragraph settings are reset the same way, one at a time, so a paragraph already at
        // these values causes no event.
        applyPropChange(kPropIndentLeft, 0);
        applyPropChange(kPropIndentRight, 0);
        applyPropChange(kPropIndentFirst, 0);
        applyPropChange(kPropJustification, kJustLeft);
        return;
    case kFuncDefFont:
        // With fonts already read the default takes effect at once. Otherwise it is only stored,
        // and doGroupEnd applies it when the font table closes. A keyword without a number arrives
        // here as 0.
        m_nDefaultFont = param;
        if (param != -1 && !m_fontTable.isEmpty())
            setFontFromBaseGroup(param);
        return;
    case kFuncAnsiCodePage:
    default:
        return;
    }
}
