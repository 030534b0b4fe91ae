// PvCharType.h: punctuation categories for line breaking and Windows-style character types.
#pragma once

#include "PvOsBaseExport.h"

#include <vector>

/// The punctuation sets that line breaking of multiline text consults. Each vector is sorted
/// ascending so that membership is a bisection; duplicates stay. Read through s_instance.
class PVOSBASE_EXPORT PvCharCategory
{
public:
    PvCharCategory();
    ~PvCharCategory();

    /// Characters that may not end a line (opening brackets, currency signs).
    std::vector<wchar_t> m_leftPuncts;
    /// Characters that may not begin a line (commas, stops, marks).
    std::vector<wchar_t> m_normalPuncts;
    /// Closing brackets.
    std::vector<wchar_t> m_rightPuncts;
    std::vector<wchar_t> m_quotationPuncts;
    /// The four sets above joined and sorted.
    std::vector<wchar_t> m_allPuncts;

    bool isLeftPunct(wchar_t ch) const { return contains(m_leftPuncts, ch); }

    bool isNormalPunct(wchar_t ch) const { return contains(m_normalPuncts, ch); }

    bool isRightPunct(wchar_t ch) const { return contains(m_rightPuncts, ch); }

    bool isQuotationPunct(wchar_t ch) const { return contains(m_quotationPuncts, ch); }

    bool isPunct(wchar_t ch) const { return contains(m_allPuncts, ch); }

    /// Bisects one of the sorted sets.
    static bool contains(const std::vector<wchar_t> &set, wchar_t ch);

    static PvCharCategory s_instance;

private:
    void initLeftPuncts();
    void initNormalPuncts();
    void initRightPuncts();
    void initQuotationPuncts();

    PvCharCategory(const PvCharCategory &) = delete;
    PvCharCategory &operator=(const PvCharCategory &) = delete;
};

// Character-type words of the first Windows type class.
constexpr unsigned short kPvCtUpper = 0x0001;
constexpr unsigned short kPvCtLower = 0x0002;
constexpr unsigned short kPvCtDigit = 0x0004;
constexpr unsigned short kPvCtSpace = 0x0008;
constexpr unsigned short kPvCtPunct = 0x0010;
constexpr unsigned short kPvCtControl = 0x0020;
constexpr unsigned short kPvCtBlank = 0x0040;
constexpr unsigned short kPvCtXDigit = 0x0080;
constexpr unsigned short kPvCtAlpha = 0x0100;

namespace PvCharOp {
/// Writes one type word per character of `text` into `types`, from the C library's wide
/// character classes of the current locale. `length` -1 means up to the NUL. False, writing
/// nothing, for a null text or output, an info type without bit 0 (only the first type class
/// is served) or a length below 1 other than -1.
PVOSBASE_EXPORT bool GetStringType(unsigned long infoType, const wchar_t *text, int length,
                                   unsigned short *types);
} // namespace PvCharOp
