// The value-type tables of group codes.
#include "KtDbDxfCode.h"

#include <cstddef>

namespace {

// A run of group codes sharing one value type, with both ends included: {10, 19, 9} gives 9 for 10
// and for 19, while 20 belongs to the next run.
struct XdCodeRange
{
    int first;
    int last;
    int type;
};

// Codes -6..479 by range; codes not listed have no type.
const XdCodeRange kXdGroupRanges[] = {
        {-5, -5, 0},    {-4, -4, 2},    {-3, -3, 0},    {-2, -2, 15},   {-1, -1, 14},
        {0, 4, 2},      {5, 5, 12},     {6, 8, 1},      {9, 9, 2},      {10, 19, 9},
        {20, 49, 7},    {50, 59, 8},    {60, 79, 5},    {90, 99, 6},    {100, 102, 2},
        {105, 105, 12}, {110, 119, 9},  {120, 149, 7},  {160, 169, 18}, {170, 179, 5},
        {210, 219, 9},  {220, 220, 7},  {221, 223, 9},  {230, 230, 7},  {231, 233, 9},
        {270, 279, 5},  {280, 289, 4},  {290, 299, 3},  {300, 309, 2},  {310, 319, 10},
        {320, 329, 13}, {330, 339, 14}, {340, 349, 15}, {350, 359, 16}, {360, 369, 17},
        {370, 389, 5},  {390, 399, 13}, {400, 409, 5},  {410, 419, 2},  {420, 429, 6},
        {430, 439, 2},  {440, 459, 6},  {460, 469, 7},  {470, 479, 2},
};

const XdCodeRange kXdExtendedRanges[] = {
        {1000, 1002, 2}, {1003, 1003, 11}, {1004, 1004, 10}, {1005, 1005, 12}, {1010, 1013, 9},
        {1020, 1023, 7}, {1030, 1033, 7},  {1040, 1042, 7},  {1070, 1070, 5},  {1071, 1071, 6},
};

const XdCodeRange kXdResultRanges[] = {
        {5001, 5001, 7},  {5002, 5002, 9}, {5003, 5003, 5}, {5004, 5004, 8}, {5005, 5005, 2},
        {5006, 5006, 15}, {5008, 5008, 8}, {5009, 5009, 9}, {5010, 5010, 6}, {5020, 5020, 2},
};

// N is deduced from the array, so a table can grow without a count to maintain. The ranges of a
// table do not overlap, so their order does not affect the result; keep that true when adding one.
template <std::size_t N> int xdLookUp(const XdCodeRange (&ranges)[N], int code)
{
    for (const XdCodeRange &range : ranges) {
        if (code >= range.first && code <= range.last)
            return range.type;
    }
    return KtDbDxfCode::kInvalid;
}

} // namespace

// Tests the outer bounds of the three tables, not their gaps: 103 is in the table here, yet
// _getType(103) gives kInvalid because no range holds it.
bool KtDbDxfCode::isInTable(int code)
{
    return (code >= -6 && code <= 479) || (code >= 1000 && code <= 1071)
           || (code >= 5000 && code <= 5020);
}

// The bounds pick one table, and they repeat those of isInTable(), so both must change together. A
// code such as 480 lies outside all three and gives kInvalid without a search.
int KtDbDxfCode::_getType(int code)
{
    if (code >= -6 && code <= 479)
        return xdLookUp(kXdGroupRanges, code);
    if (code >= 1000 && code <= 1071)
        return xdLookUp(kXdExtendedRanges, code);
    if (code >= 5000 && code <= 5020)
        return xdLookUp(kXdResultRanges, code);
    return kInvalid;
}
