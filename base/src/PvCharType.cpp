// PvCharType.cpp: punctuation categories and character-type words.
#include "PvCharType.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>

// Classifies characters in two independent ways. The single PvCharCategory object fills its
// punctuation sets in the constructor and keeps them sorted, so that membership can be answered by
// binary search; GetStringType instead asks the C library's wide-character tests, which follow the
// current locale, and packs the answers into one word per character.
PvCharCategory PvCharCategory::s_instance;

namespace {

// Replaces the content of set. Sorting here lets the lists below be written in any order.
void fillSorted(std::vector<wchar_t> &set, const wchar_t *codes, size_t count)
{
    set.assign(codes, codes + count);
    std::sort(set.begin(), set.end());
}

} // namespace

// The four sets must be filled before they are merged. A character may be in more than one of
// them, such as 0x2039 in left and quotation, and then appears repeatedly in m_allPuncts.
PvCharCategory::PvCharCategory()
{
    initLeftPuncts();
    initNormalPuncts();
    initRightPuncts();
    initQuotationPuncts();

    m_allPuncts.reserve(m_leftPuncts.size() + m_normalPuncts.size() + m_rightPuncts.size()
                        + m_quotationPuncts.size());
    for (const auto *set : {&m_leftPuncts, &m_normalPuncts, &m_rightPuncts, &m_quotationPuncts})
        m_allPuncts.insert(m_allPuncts.end(), set->begin(), set->end());
    // Joining sorted sets does not give a sorted whole, and contains needs one.
    std::sort(m_allPuncts.begin(), m_allPuncts.end());
}

PvCharCategory::~PvCharCategory() = default;

// Gives reliable answers only for a sorted set; duplicates do not matter to it.
bool PvCharCategory::contains(const std::vector<wchar_t> &set, wchar_t ch)
{
    return std::binary_search(set.begin(), set.end(), ch);
}

// The duplicates in these lists are kept on purpose: the line-breaking code only bisects, and
// other libraries may rely on the set sizes.
void PvCharCategory::initLeftPuncts()
{
    static const wchar_t codes[] = {
            0x0028, 0x005B, 0x007B, 0x3010, 0x300A, 0xFF08, 0xFFE5, 0x002B, 0xFE35, 0x201A,
            0x201E, 0x0024, 0x2039, 0x00A3, 0x00A4, 0x00A5, 0x20AC, 0x2116, 0xFF04, 0xFFE1,
            0xFFE5, 0xFF08, 0xFF3B, 0xFF5B, 0xFE59, 0xFE5B, 0xFE5D, 0xFE69, 0x3008,
    };
    // The count comes from the array itself, so a new code needs no other change.
    fillSorted(m_leftPuncts, codes, sizeof codes / sizeof codes[0]);
}

void PvCharCategory::initNormalPuncts()
{
    static const wchar_t codes[] = {
            0x002C, 0x003F, 0x0021, 0x002E, 0x003B, 0x003A, 0x3001, 0x3002, 0x3003,
            0xFF0C, 0xFF0E, 0xFF1A, 0xFF1B, 0xFF1F, 0xFF01, 0x2026, 0x002D, 0xFE50,
            0xFE51, 0xFE52, 0xFE54, 0xFE55, 0xFE56, 0xFE57, 0x0025, 0x2030, 0x2025,
            0x00B0, 0x002F, 0x007C, 0x00B0, 0x2010, 0x2013, 0x2014, 0x2032, 0x2033,
            0x2035, 0x00A2, 0xFFE0, 0x2103, 0x2109, 0xFF05, 0xFF09, 0xFFE0, 0xFE6A,
    };
    fillSorted(m_normalPuncts, codes, sizeof codes / sizeof codes[0]);
}

void PvCharCategory::initRightPuncts()
{
    static const wchar_t codes[] = {
            0x0029, 0x005D, 0x007D, 0xFF09, 0x300B, 0x3011, 0xFF3D,
            0xFF5D, 0xFE5A, 0xFE5C, 0xFE5E, 0x203A, 0x3009,
    };
    fillSorted(m_rightPuncts, codes, sizeof codes / sizeof codes[0]);
}

void PvCharCategory::initQuotationPuncts()
{
    static const wchar_t codes[] = {
            0x0022, 0x2018, 0x2019, 0x201C, 0x201D, 0x0027, 0x00AB, 0x00BB, 0x2039, 0x203A,
    };
    fillSorted(m_quotationPuncts, codes, sizeof codes / sizeof codes[0]);
}

namespace PvCharOp {

// Needs bit 1 of infoType and room in types for one word per character. A length of -1 means up to
// the zero, which gets no word itself; 0 and other negative lengths fail.
bool GetStringType(unsigned long infoType, const wchar_t *text, int length, unsigned short *types)
{
    if (!text || !types || !(infoType & 1))
        return false;
    size_t count;
    if (length == -1)
        count = wcslen(text);
    else if (length < 1)
        return false;
    else
        count = static_cast<size_t>(length);

    for (size_t i = 0; i < count; ++i) {
        const wint_t ch = static_cast<wint_t>(text[i]);
        // Several bits can be set together: 'A' gets upper, hexadecimal digit and alpha, a space
        // gets space and blank.
        unsigned short word = 0;
        if (iswupper(ch))
            word |= kPvCtUpper;
        if (iswlower(ch))
            word |= kPvCtLower;
        // Windows reports digits only for the 8-bit range; keep that for callers that validate
        // names with it.
        if (ch < 256 && iswdigit(ch))
            word |= kPvCtDigit;
        if (iswspace(ch))
            word |= kPvCtSpace;
        if (iswpunct(ch))
            word |= kPvCtPunct;
        if (iswcntrl(ch))
            word |= kPvCtControl;
        if (iswblank(ch))
            word |= kPvCtBlank;
        // Limited to the 8-bit range like the decimal digits above.
        if (ch < 256 && iswxdigit(ch))
            word |= kPvCtXDigit;
        if (iswalpha(ch))
            word |= kPvCtAlpha;
        types[i] = word;
    }
    return true;
}

} // namespace PvCharOp
