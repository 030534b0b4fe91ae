// The standard lineweight table and its two lookups.

#include "KtGiLineAttrUtils.h"

#include <cstdint>

namespace {

// Index to weight; entries 24 to 31 fill the 5-bit index range of the files.
constexpr std::int16_t CeLWeightTbl[32] = {0,   5,   9,  13, 15, 18, 20,  25,  30,  35,  40,
                                           50,  53,  60, 70, 80, 90, 100, 106, 120, 140, 158,
                                           200, 211, 0,  0,  0,  0,  -1,  -1,  -2,  -3};

// Weight to index, searched from the start; unlike the other table entry 28 holds 0, so
// ByLayer gives 29, and 0 is found at index 0 before any fill entry.
constexpr std::int16_t CeLWeightTbl2[32] = {0,   5,   9,  13, 15, 18, 20,  25,  30,  35,  40,
                                            50,  53,  60, 70, 80, 90, 100, 106, 120, 140, 158,
                                            200, 211, 0,  0,  0,  0,  0,   -1,  -2,  -3};

} // namespace

signed char KtGiLineAttrUtils::ktgiLineWeightToIndex(KtDb::LineWeight weight)
{
    const auto low = static_cast<std::int16_t>(static_cast<int>(weight));
    for (int index = 0; index < 32; ++index) {
        if (CeLWeightTbl2[index] == low)
            return static_cast<signed char>(index);
    }
    return -1;
}

KtDb::LineWeight KtGiLineAttrUtils::ktgiIndexToLineWeight(signed char index)
{
    const auto position = static_cast<unsigned char>(index);
    if (position > 31)
        return KtDb::kLnWt000;
    return static_cast<KtDb::LineWeight>(CeLWeightTbl[position]);
}
