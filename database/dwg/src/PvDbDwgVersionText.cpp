// The version texts of DWG files and their generation numbers.
#include "PvDbDwgVersionText.h"

#include <cstring>

namespace {

// Translates between the version texts of DWG files and generation numbers through two fixed
// tables. The way to a number searches for the text, the way back indexes by number. A round trip
// need not return the same text: AC402a gives 24, and 24 gives AC1018.
struct VersionText
{
    const char *text;
    int version;
};

const VersionText kVersionTexts[] = {
        {"AC1.2", 0},   {"AC1.40", 0},  {"AC1.50", 0},  {"AC2.10", 5},  {"AC2.21", 6},
        {"AC2.22", 7},  {"AC1001", 8},  {"AC1002", 9},  {"AC1003", 10}, {"AC1004", 11},
        {"AC1005", 12}, {"AC1006", 13}, {"AC1007", 14}, {"AC1008", 15}, {"AC1009", 16},
        {"AC1010", 17}, {"AC1011", 18}, {"AC1012", 19}, {"AC1013", 20}, {"AC1014", 21},
        {"AC1500", 22}, {"AC1015", 23}, {"AC402a", 24}, {"AC402b", 25}, {"AC1018", 25},
        {"AC701a", 26}, {"AC1021", 27}, {"AC802@", 28}, {"AC1024", 29}, {"AC901@", 30},
        {"AC1027", 31},
};

// Indexed by version - 9; not the inverse of the table above: some numbers have no text.
const char *const kTextsOfVersions[] = {
        "AC1002", "AC1003", "AC1004", "",       "AC1006", "",       "",       "AC1009",
        "",       "",       "AC1012", "AC1013", "AC1014", "AC1500", "AC1015", "AC1018",
        "AC1018", "AC701a", "AC1021", "",       "AC1024", "",       "AC1027",
};

} // namespace

namespace PvDb {

int PvDbDwgVersionFromStr(const char *text)
{
    // The whole text has to match, including case, so a header's characters must be cut off and
    // terminated before the call.
    if (!text)
        return kDwgVersionUnknownText;
    for (const VersionText &entry : kVersionTexts) {
        if (std::strcmp(text, entry.text) == 0)
            return entry.version;
    }
    return kDwgVersionUnknownText;
}

const char *PvDbDwgVersionToStr(int version)
{
    // These bounds guard the 23 table entries, 31 - 9 = 22 being the last index; they must change
    // along with the table.
    if (version < 9 || version > 31)
        return "";
    return kTextsOfVersions[version - 9];
}

} // namespace PvDb
