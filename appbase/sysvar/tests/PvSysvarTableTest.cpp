/*
 * Pins the table of system variables and the range checks that read it. The table tests walk
 * sysvarStorage by index or find one row by name through sysvarTestRow, then read its storage
 * through a pointer cast that has to agree with the row's type. The range tests hand resbuf values
 * and range strings to TavoSysvarUtility::checkRange, which answers 0 for accepted and -1 for
 * refused, and to getShortRange. Storage pointers lead to live values shared by the whole process,
 * so a test that writes through one must put the old value back.
 */
#include "PvAppBaseCommaLocale.h"
#include "PvSysvarLink.h"
#include "PvSysvarStatics.h"
#include "PvSysvarTestValues.h"
#include "TavoResBuf.h"
#include "TavoSysvarUtility.h"
#include "TavoUserPreference.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <limits>
#include <map>
#include <set>
#include <string>

namespace {

// Finds the row by name and checks the value against that row's range. A missing row gives 1,
// which is neither 0 nor -1, so the caller's comparison fails too and no null row is read.
int checkRow(const wchar_t *name, const resbuf &value)
{
    const PvSysvarLink *row = sysvarTestRow(name);
    EXPECT_NE(row, nullptr) << "no row";
    return row ? TavoSysvarUtility::checkRange(&value, row->range) : 1;
}

} // namespace

// One pass fills the counters and name sets, and the totals are compared afterwards. Adding a row
// moves several totals together: the six type counts, the three save-location counts and the pair
// 74 + 414 each add up to 488.
TEST(PvSysvarTable, CountsByTypeFlagsSaveLocationAndRange)
{
    ASSERT_EQ(sysvarStorageCount, 488);
    std::map<int, int> types, saves;
    std::map<unsigned, std::set<std::wstring>> specialFlags;
    int readOnly = 0, writable = 0, emptyRange = 0, withStorage = 0;
    std::set<std::wstring> names, nullRange;
    for (int i = 0; i < sysvarStorageCount; ++i) {
        const PvSysvarLink &row = sysvarStorage[i];
        const std::wstring name = row.name;
        // Narrowing the name character by character keeps it readable in a failure message because
        // names are held to A-Z, 0-9 and the underscore, which the loop below checks.
        SCOPED_TRACE(std::string(name.begin(), name.end()));
        EXPECT_TRUE(names.insert(name).second) << "duplicate";
        EXPECT_LE(name.size(), 26u);
        for (wchar_t c : name)
            EXPECT_TRUE((c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_');
        ++types[row.type];
        ++saves[row.saveLocation];
        // exactly one of read-only and writable
        EXPECT_NE((row.flags & kSysvarReadOnly) != 0, (row.flags & kSysvarWritable) != 0);
        readOnly += (row.flags & kSysvarReadOnly) != 0;
        writable += (row.flags & kSysvarWritable) != 0;
        // The few rows that carry one of these bits are collected by name rather than counted, so
        // a failure shows which variable gained or lost the bit.
        for (unsigned bit : {0x0004u, 0x0008u, 0x0100u, 0x0200u, 0x0400u, 0x0800u})
            if (row.flags & bit)
                specialFlags[bit].insert(name);
        // Flag bits may lie only in the two nibbles that 0x0F0F covers; a row with 0x0010 or
        // 0x1000 set fails here.
        EXPECT_EQ(row.flags & ~0x0F0Fu, 0u);
        // A null range and an empty one are told apart here, although checkRange accepts a number
        // against either.
        if (!row.range)
            nullRange.insert(name);
        else if (row.range[0] == '\0')
            ++emptyRange;
        withStorage += row.storage != nullptr;
    }
    EXPECT_EQ(types[RTREAL], 67);
    EXPECT_EQ(types[RTPOINT], 10);
    EXPECT_EQ(types[RTSHORT], 316);
    EXPECT_EQ(types[RTANG], 6);
    EXPECT_EQ(types[RTSTR], 76);
    EXPECT_EQ(types[RT3DPOINT], 13);
    // Reading types[...] above would itself insert a missing key, so a size of 6 after those six
    // reads shows that no row has a seventh type. The same goes for the three save locations.
    EXPECT_EQ(types.size(), 6u);
    EXPECT_EQ(saves[kSysvarSavedInDrawing], 217);
    EXPECT_EQ(saves[kSysvarSavedInProfile], 146);
    EXPECT_EQ(saves[kSysvarNotSaved], 125);
    EXPECT_EQ(saves.size(), 3u);
    EXPECT_EQ(readOnly, 74);
    EXPECT_EQ(writable, 414);
    EXPECT_EQ(specialFlags[0x0004], (std::set<std::wstring>{L"DIMALT", L"DIMSAH"}));
    EXPECT_EQ(specialFlags[0x0008], (std::set<std::wstring>{L"HYPERLINKOPTIONS"}));
    EXPECT_EQ(specialFlags[0x0100], (std::set<std::wstring>{L"CVPORT"}));
    EXPECT_EQ(specialFlags[0x0800], (std::set<std::wstring>{L"CECOLOR", L"CELTYPE", L"CLAYER"}));
    EXPECT_TRUE(specialFlags[0x0200].empty());
    EXPECT_TRUE(specialFlags[0x0400].empty());
    EXPECT_EQ(emptyRange, 145);
    EXPECT_EQ(nullRange, (std::set<std::wstring>{L"HYPERLINKOPTIONS"}));
    // 102 storage-only rows and 95 accessor rows that carry a static value, a registry value or a
    // user-preference field
    EXPECT_EQ(withStorage, 197);
}

// Checks that storage pointers lead to the right home, by the value found there or by comparing
// addresses. The values are the ones the program starts with, so they hold as long as nothing
// earlier in the same run has changed them.
TEST(PvSysvarTable, StaticValuesAndUserPreferenceHomes)
{
    struct ShortCase
    {
        const wchar_t *name;
        short initial;
    };

    const ShortCase shorts[] = {
            {L"ACISOUTVER", 70},
            {L"RECOVERYMODE", 2},
            {L"SELCROSSINGAREACOLOR", 88},
            {L"SELWINDOWAREACOLOR", 159},
            {L"OPMSTATE", 1},
            {L"DEMANDLOAD", 3},
            {L"PFACEVMAX", 4},
            {L"PROGBARTYPE", 1},
            {L"AFLAGS", 0},
            {L"DIASTAT", 1},
    };
    // Both pointers are asserted before the cast, since the last line of the loop dereferences
    // them and a null would end the whole test program.
    for (const ShortCase &c : shorts) {
        const PvSysvarLink *row = sysvarTestRow(c.name);
        ASSERT_NE(row, nullptr);
        ASSERT_NE(row->storage, nullptr);
        EXPECT_EQ(*static_cast<short *>(row->storage), c.initial);
    }
    // Comparing the address proves that the row is tied to the global itself; an equal value alone
    // could come from some other short holding 70.
    EXPECT_EQ(sysvarTestRow(L"ACISOUTVER")->storage, &g_seACISOUTVER);
    EXPECT_DOUBLE_EQ(*static_cast<double *>(sysvarTestRow(L"DONUTID")->storage), 0.5);
    EXPECT_DOUBLE_EQ(*static_cast<double *>(sysvarTestRow(L"SELLTSCALE")->storage), 1.0);
    EXPECT_STREQ(static_cast<wchar_t *>(sysvarTestRow(L"PRODUCT")->storage), L"MORVA");
    EXPECT_STREQ(static_cast<wchar_t *>(sysvarTestRow(L"DEFPLSTYLE")->storage), L"BYLAYER");
    EXPECT_STREQ(static_cast<wchar_t *>(sysvarTestRow(L"SELWLT")->storage), L"Continuous");
    // A point row's storage is an array of consecutive doubles, x first, so it is read by index.
    const double *vsmax = static_cast<double *>(sysvarTestRow(L"VSMAX")->storage);
    EXPECT_EQ(vsmax[0], 10.0);
    EXPECT_EQ(vsmax[1], 10.0);
    EXPECT_EQ(vsmax[2], 0.0);
    const double *xrefScale = static_cast<double *>(sysvarTestRow(L"XREFSCALE")->storage);
    EXPECT_EQ(xrefScale[0], 1.0);
    EXPECT_EQ(xrefScale[1], 1.0);
    // 2049 wide characters leave room for a text of 2048 and its terminator.
    EXPECT_EQ(sizeof(g_seMODEMACRO) / sizeof(wchar_t), 2049u);

    // Taken by reference because the checks below compare field addresses; a copy of the
    // preferences would have different ones.
    TavoUserPreference &prefs = tavoGetUserPreference();
    EXPECT_EQ(sysvarTestRow(L"FILEDIA")->storage, &prefs.FILEDIA);
    EXPECT_EQ(sysvarTestRow(L"AUTOSNAP")->storage, &prefs.AUTOSNAP);
    EXPECT_EQ(sysvarTestRow(L"POLARANG")->storage, &prefs.POLARANG);
    EXPECT_EQ(sysvarTestRow(L"POLARADDANG")->storage, prefs.POLARADDANG);
    // XREFANGLE and XREFNOTIFY share one field, so writing one changes both
    EXPECT_EQ(sysvarTestRow(L"XREFANGLE")->storage, sysvarTestRow(L"XREFNOTIFY")->storage);
    // Kept so that the shared field can be put back after the write through XREFANGLE. The check
    // in between is an EXPECT, so a failure still reaches the restoring line.
    const short old = prefs.XREFNOTIFY;
    *static_cast<short *>(sysvarTestRow(L"XREFANGLE")->storage) = 2;
    EXPECT_EQ(*static_cast<short *>(sysvarTestRow(L"XREFNOTIFY")->storage), 2);
    prefs.XREFNOTIFY = old;
}

// The strict comparison with wcscmp also rules out equal neighbours. It orders by character code,
// which is why the name starting with an underscore (0x5F) comes after those starting with Z
// (0x5A) and closes the sorted part at index 446.
TEST(PvSysvarTable, RowsInAlphabeticalOrderBeforeTheAdditions)
{
    // The first 447 rows are alphabetical; the later additions follow from DIMTFILL on, and the
    // first row and ACADVER keep their place; LIST's three settings come last.
    constexpr int kAlphabetical = 447;
    EXPECT_STREQ(sysvarStorage[0].name, L"ACISOUTVER");
    EXPECT_STREQ(sysvarStorage[kAlphabetical - 1].name, L"_PV_DISPLOTABLEAREA");
    EXPECT_STREQ(sysvarStorage[kAlphabetical].name, L"DIMTFILL");
    // With 488 rows this is index 484, and the last row is index 487. A row appended to the table
    // moves both and needs these two lines changed.
    EXPECT_STREQ(sysvarStorage[sysvarStorageCount - 4].name, L"ACADVER");
    EXPECT_STREQ(sysvarStorage[sysvarStorageCount - 1].name, L"LISTSORT");
    for (int i = 1; i < kAlphabetical; ++i)
        EXPECT_LT(std::wcscmp(sysvarStorage[i - 1].name, sysvarStorage[i].name), 0) << i;
}

// Runs real table ranges through checkRange. The function compares magnitudes and doesn't ask for
// whole numbers: ANGDIR lets the real 0.5 through, and it is the later conversion to short that
// refuses a fraction.
TEST(TavoSysvarUtility, CheckRangeOfTableRows)
{
    struct Case
    {
        const char *what;
        const wchar_t *name;
        resbuf value;
        int expected;
    };

    // The cases sit on the edges of each rule. Zero is refused for LTSCALE while 1e-100 passes, so
    // its lower limit must not be rounded to zero or treated as including it. NaN needs its own
    // case because every ordered comparison with it is false, and a test written as "below the
    // minimum" would let it in.
    const Case cases[] = {
            {"list accepts 5", L"SURFTYPE", sysvarTestShort(5), 0},
            {"list accepts 6", L"SURFTYPE", sysvarTestShort(6), 0},
            {"list accepts 8", L"SURFTYPE", sysvarTestShort(8), 0},
            {"list refuses 7", L"SURFTYPE", sysvarTestShort(7), -1},
            {"list accepts the real 6.0", L"SURFTYPE", sysvarTestReal(6.0), 0},
            {"list refuses the real 6.5", L"SURFTYPE", sysvarTestReal(6.5), -1},
            {"list accepts a 32-bit 8", L"SURFTYPE", sysvarTestLong(8), 0},
            {"LTSCALE refuses 0", L"LTSCALE", sysvarTestReal(0.0), -1},
            {"LTSCALE refuses negative", L"LTSCALE", sysvarTestReal(-1.0), -1},
            {"LTSCALE accepts 1e-100", L"LTSCALE", sysvarTestReal(1e-100), 0},
            {"LTSCALE refuses NaN", L"LTSCALE", sysvarTestReal(std::nan("")), -1},
            {"CELTSCALE refuses 0", L"CELTSCALE", sysvarTestReal(0.0), -1},
            {"SELLTSCALE refuses 0", L"SELLTSCALE", sysvarTestReal(0.0), -1},
            {"SELLTSCALE accepts 1e-100", L"SELLTSCALE", sysvarTestReal(1e-100), 0},
            {"ANGDIR passes the real 0.5", L"ANGDIR", sysvarTestReal(0.5), 0},
            {"ANGDIR refuses 2", L"ANGDIR", sysvarTestShort(2), -1},
            {"DIMLWD lower bound -3", L"DIMLWD", sysvarTestShort(-3), 0},
            {"DIMLWD below -3", L"DIMLWD", sysvarTestShort(-4), -1},
            {"DIMLWD upper bound 211", L"DIMLWD", sysvarTestShort(211), 0},
            {"CIRCLERAD accepts a large value", L"CIRCLERAD", sysvarTestReal(1e300), 0},
            {"CIRCLERAD refuses negative", L"CIRCLERAD", sysvarTestReal(-0.001), -1},
            {"FACETRES decimal bounds", L"FACETRES", sysvarTestReal(0.01), 0},
            {"FACETRES below 0.01", L"FACETRES", sysvarTestReal(0.009), -1},
            {"TDCREATE Julian day", L"TDCREATE", sysvarTestReal(2460000.5), 0},
            {"TDCREATE before", L"TDCREATE", sysvarTestReal(2439999.0), -1},
            {"HYPERLINKOPTIONS has no range", L"HYPERLINKOPTIONS", sysvarTestShort(500), 0},
            {"empty range", L"USERR1", sysvarTestReal(-1e300), 0},
            {"32-bit against 16-bit bounds", L"SAVETIME", sysvarTestLong(601), -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(checkRow(c.name, c.value), c.expected);
    }
}

// Covers the range grammar with strings of its own: a leading bar starts a list of permitted
// values, an underscore separates a lower from an upper bound, and either bound may be left out.
// Text, points and angles pass whatever the range says, as the angle -5 does against "0_".
TEST(TavoSysvarUtility, CheckRangeForms)
{
    resbuf text{};
    text.restype = RTSTR;
    resbuf point{};
    point.restype = RTPOINT;
    resbuf angle{};
    angle.restype = RTANG;
    angle.resval.rreal = -5.0;
    const resbuf one = sysvarTestShort(1);
    const resbuf real = sysvarTestReal(2.5);

    EXPECT_EQ(TavoSysvarUtility::checkRange(nullptr, "0_1"), -1);
    EXPECT_EQ(TavoSysvarUtility::checkRange(&one, nullptr), 0);
    EXPECT_EQ(TavoSysvarUtility::checkRange(&text, "0_1"), 0);
    EXPECT_EQ(TavoSysvarUtility::checkRange(&point, "|1|"), 0);
    EXPECT_EQ(TavoSysvarUtility::checkRange(&angle, "0_"), 0);
    // A list without elements permits nothing, unlike a blank string, which sets no limit.
    EXPECT_EQ(TavoSysvarUtility::checkRange(&one, "|"), -1);
    EXPECT_EQ(TavoSysvarUtility::checkRange(&one, "|1"), 0); // the last element needs no bar
    EXPECT_EQ(TavoSysvarUtility::checkRange(&one, "  "), 0);
    EXPECT_EQ(TavoSysvarUtility::checkRange(&one, "5"), 0); // no underscore: no bound
    // Just an upper bound: 1 is above 0 and refused. The next line has just a lower bound with
    // blanks around it, and 1 is below 2.
    EXPECT_EQ(TavoSysvarUtility::checkRange(&one, "_0"), -1);
    EXPECT_EQ(TavoSysvarUtility::checkRange(&one, " 2_ "), -1);
    // Bounds are inclusive, so a value equal to both passes.
    EXPECT_EQ(TavoSysvarUtility::checkRange(&real, "2.5_ 2.5"), 0);
    // List elements match within a small tolerance: a difference of 1e-11 still counts as equal,
    // while 1e-4 on the next line doesn't.
    EXPECT_EQ(TavoSysvarUtility::checkRange(&real, "|2.50000000001|"), 0);
    EXPECT_EQ(TavoSysvarUtility::checkRange(&real, "|2.5001|"), -1);
    // a list element longer than 1023 characters is cut, not overrun
    std::string longList = "|" + std::string(2000, '7') + "|1|";
    // The match on 1 shows that reading resumes at the next bar after the 2000 sevens and doesn't
    // take the rest of the long element for a new one.
    EXPECT_EQ(TavoSysvarUtility::checkRange(&one, longList.c_str()), 0);
}

// Bounds have to be read with a decimal point even when the C locale uses a comma. Otherwise
// "0.01" would be read as 0, the range would start at 0, and 0.005 would be accepted instead of
// refused.
TEST(TavoSysvarUtility, CheckRangeReadsBoundsByTheCRulesInEveryLocale)
{
    PvCommaLocaleScope comma("svlocales");
    const double localAtof = std::atof("0.01");
    const resbuf low = sysvarTestReal(0.005);
    const resbuf inside = sysvarTestReal(5.5);
    const int lowResult = TavoSysvarUtility::checkRange(&low, "0.01_10");
    const int insideResult = TavoSysvarUtility::checkRange(&inside, "0.01_10");
    // Results are gathered while the comma locale is active and judged after it is gone, so the
    // skip and the checks run under the former locale.
    comma.restore();
    if (!comma.found())
        GTEST_SKIP() << "no locale with a decimal comma is available";
    EXPECT_EQ(localAtof, 0.0) << "the locale reads a decimal comma";
    EXPECT_EQ(lowResult, -1);
    EXPECT_EQ(insideResult, 0);
}

// getShortRange succeeds only for a range with both bounds; lists, open ranges, blank bounds and
// null answer false.
TEST(TavoSysvarUtility, GetShortRange)
{
    struct Case
    {
        const char *range;
        bool found;
        int min, max;
    };

    const Case cases[] = {
            {"0_1", true, 0, 1},      {" -3_ 211", true, -3, 211}, {"0_", false, 0, 0},
            {"_5", false, 0, 0},      {"", false, 0, 0},           {"7", false, 0, 0},
            {"|5|6|8|", false, 0, 0}, {"1_  ", false, 0, 0},       {nullptr, false, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.range ? c.range : "null");
        // 99 occurs in none of the ranges, so finding it afterwards proves that a failed call
        // leaves both outputs untouched.
        int min = 99, max = 99;
        EXPECT_EQ(TavoSysvarUtility::getShortRange(c.range, min, max), c.found);
        EXPECT_EQ(min, c.found ? c.min : 99);
        EXPECT_EQ(max, c.found ? c.max : 99);
    }
    int min = 0, max = 0;
    // CIRCLERAD accepts 1e300 in the range test above, so it has no upper bound to report.
    EXPECT_FALSE(TavoSysvarUtility::getShortRange(sysvarTestRow(L"CIRCLERAD")->range, min, max));
}
