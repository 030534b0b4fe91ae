/*
 * Checks the set of dimension variables on its own, without a database. Most tests rest on one
 * helper that compares two sets variable by variable and returns the accessor names that differ.
 * With it they show that a rejected value changes nothing, that an accepted one changes a single
 * variable, that the default sets differ in a known list, and that copies match their source.
 * Comparison is exact, so the tests also pin the stored digits of the defaults.
 */
#include "KtDbDimStyleInfo.h"

#include "KtSysVarValidator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

// Needed for the limits of the jog angle, pi/36 and pi/2, which the cases hit exactly.
constexpr double kPi = 3.141592653589793;

// A null pointer counts as the empty text, so a string that was never set equals one set to "".
// Being no template, this overload is chosen over the one below for KtString.
bool sameDimValue(const KtString &a, const KtString &b)
{
    const wchar_t *left = a.kwszPtr();
    const wchar_t *right = b.kwszPtr();
    return std::wcscmp(left ? left : L"", right ? right : L"") == 0;
}

// With ==, a NaN differs even from itself. The cases that set NaN rely on it: the variable counts
// as changed.
template <class T> bool sameDimValue(const T &a, const T &b)
{
    // Identity of stored values, doubles included: a set must give back exactly what it holds.
    return a == b;
}

// The accessor names of the variables whose values differ between the two sets.
std::vector<std::string> differingDimVariables(const KtDbDimStyleInfo &a, const KtDbDimStyleInfo &b)
{
    // Names are added in the order of the list below, and DefaultSets compares the result with a
    // literal list, so moving an entry can break that test.
    std::vector<std::string> names;
// The argument serves twice, as the accessor to call and, through #, as the name to report. A
// variable that is not listed below is not compared, and a change to it would go unseen by every
// test that uses this helper.
#define PV_DIM_COMPARE(accessor)                                                                   \
    if (!sameDimValue(a.accessor(), b.accessor()))                                                 \
    names.push_back(#accessor)
    PV_DIM_COMPARE(dimadec);
    PV_DIM_COMPARE(dimalt);
    PV_DIM_COMPARE(dimaltd);
    PV_DIM_COMPARE(dimaltf);
    PV_DIM_COMPARE(dimaltrnd);
    PV_DIM_COMPARE(dimalttd);
    PV_DIM_COMPARE(dimalttz);
    PV_DIM_COMPARE(dimaltu);
    PV_DIM_COMPARE(dimaltz);
    PV_DIM_COMPARE(dimapost);
    PV_DIM_COMPARE(dimasz);
    PV_DIM_COMPARE(dimatfit);
    PV_DIM_COMPARE(dimaunit);
    PV_DIM_COMPARE(dimazin);
    PV_DIM_COMPARE(dimblk);
    PV_DIM_COMPARE(dimblk1);
    PV_DIM_COMPARE(dimblk2);
    PV_DIM_COMPARE(dimcen);
    PV_DIM_COMPARE(dimclrd);
    PV_DIM_COMPARE(dimclre);
    PV_DIM_COMPARE(dimclrt);
    PV_DIM_COMPARE(dimdec);
    PV_DIM_COMPARE(dimdle);
    PV_DIM_COMPARE(dimdli);
    PV_DIM_COMPARE(dimdsep);
    PV_DIM_COMPARE(dimexe);
    PV_DIM_COMPARE(dimexo);
    PV_DIM_COMPARE(dimfrac);
    PV_DIM_COMPARE(dimgap);
    PV_DIM_COMPARE(dimjust);
    PV_DIM_COMPARE(dimldrblk);
    PV_DIM_COMPARE(dimlfac);
    PV_DIM_COMPARE(dimlim);
    PV_DIM_COMPARE(dimlunit);
    PV_DIM_COMPARE(dimlwd);
    PV_DIM_COMPARE(dimlwe);
    PV_DIM_COMPARE(dimpost);
    PV_DIM_COMPARE(dimrnd);
    PV_DIM_COMPARE(dimsah);
    PV_DIM_COMPARE(dimscale);
    PV_DIM_COMPARE(dimsd1);
    PV_DIM_COMPARE(dimsd2);
    PV_DIM_COMPARE(dimse1);
    PV_DIM_COMPARE(dimse2);
    PV_DIM_COMPARE(dimsoxd);
    PV_DIM_COMPARE(dimtad);
    PV_DIM_COMPARE(dimtdec);
    PV_DIM_COMPARE(dimtfac);
    PV_DIM_COMPARE(dimtih);
    PV_DIM_COMPARE(dimtix);
    PV_DIM_COMPARE(dimtm);
    PV_DIM_COMPARE(dimtmove);
    PV_DIM_COMPARE(dimtofl);
    PV_DIM_COMPARE(dimtoh);
    PV_DIM_COMPARE(dimtol);
    PV_DIM_COMPARE(dimtolj);
    PV_DIM_COMPARE(dimtp);
    PV_DIM_COMPARE(dimtsz);
    PV_DIM_COMPARE(dimtvp);
    PV_DIM_COMPARE(dimtxsty);
    PV_DIM_COMPARE(dimtxt);
    PV_DIM_COMPARE(dimtzin);
    PV_DIM_COMPARE(dimupt);
    PV_DIM_COMPARE(dimzin);
    // The alphabetical order ends here, and an expected list that names a later variable must
    // follow this order.
    PV_DIM_COMPARE(dimfxlen);
    PV_DIM_COMPARE(dimfxlenOn);
    PV_DIM_COMPARE(dimjogang);
    PV_DIM_COMPARE(dimtfill);
    PV_DIM_COMPARE(dimtfillclr);
    PV_DIM_COMPARE(dimarcsym);
    PV_DIM_COMPARE(dimltype);
    PV_DIM_COMPARE(dimltex1);
    PV_DIM_COMPARE(dimtxtdirection);
    PV_DIM_COMPARE(dimmzf);
    PV_DIM_COMPARE(dimmzs);
    PV_DIM_COMPARE(dimaltmzf);
    PV_DIM_COMPARE(dimaltmzs);
    PV_DIM_COMPARE(dimltex2);
#undef PV_DIM_COMPARE
    return names;
}

// In the calls below, 256 is ByLayer and 257 is None. The check is an EXPECT because the function
// returns a value, so after a failure the colour is still handed back.
KtCmColor dimColorWithIndex(unsigned short index)
{
    KtCmColor colour;
    EXPECT_EQ(colour.setColorIndex(index), Tavo::eOk);
    return colour;
}

} // namespace

TEST(KtDbDimStyleInfo, SettersCheckTheirRanges)
{
    using Setter = std::function<Tavo::ErrorStatus(KtDbDimStyleInfo &)>;

    // One row of the table: the label shown on failure, the call to make on a set, and the status
    // it must return.
    struct Case
    {
        const char *name;
        Setter set;
        Tavo::ErrorStatus expected;
    };

    // NaN compares false with every bound, so a test such as "value <= 0" doesn't stop it. The
    // rows for DIMALTF and DIMASZ expect it to be accepted.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Most rows sit on or just past a limit. The status names are not the exact ranges: DIMADEC
    // takes -1 although its error reads 0 to 8, and DIMZIN takes 0 although its error reads 1 to
    // 15. In the DIMLWE row 65536 + 25 has 25 in its low 16 bits, so a setter that narrowed the
    // value before checking it would let it through. None, index 257, is refused as a line colour
    // but accepted as the text fill colour.
    const Case cases[] = {
            {"DIMADEC -1", [](auto &i) { return i.setDimadec(-1); }, Tavo::eOk},
            {"DIMADEC 8", [](auto &i) { return i.setDimadec(8); }, Tavo::eOk},
            {"DIMADEC -2", [](auto &i) { return i.setDimadec(-2); }, Tavo::eMustBe0to8},
            {"DIMADEC 9", [](auto &i) { return i.setDimadec(9); }, Tavo::eMustBe0to8},
            {"DIMDEC -1", [](auto &i) { return i.setDimdec(-1); }, Tavo::eMustBe0to8},
            {"DIMALTD 9", [](auto &i) { return i.setDimaltd(9); }, Tavo::eMustBe0to8},
            {"DIMALTU 0", [](auto &i) { return i.setDimaltu(0); }, Tavo::eMustBe1to8},
            {"DIMALTU 8", [](auto &i) { return i.setDimaltu(8); }, Tavo::eOk},
            {"DIMLUNIT 6", [](auto &i) { return i.setDimlunit(6); }, Tavo::eOk},
            {"DIMLUNIT 7", [](auto &i) { return i.setDimlunit(7); }, Tavo::eMustBe1to6},
            {"DIMTAD -1", [](auto &i) { return i.setDimtad(-1); }, Tavo::eMustBe0to4},
            {"DIMJUST 5", [](auto &i) { return i.setDimjust(5); }, Tavo::eMustBe0to4},
            {"DIMATFIT 4", [](auto &i) { return i.setDimatfit(4); }, Tavo::eMustBe0to3},
            {"DIMFRAC 2", [](auto &i) { return i.setDimfrac(2); }, Tavo::eOk},
            {"DIMTOLJ 3", [](auto &i) { return i.setDimtolj(3); }, Tavo::eMustBe0to2},
            {"DIMARCSYM -1", [](auto &i) { return i.setDimarcsym(-1); }, Tavo::eMustBe0to2},
            {"DIMZIN 0", [](auto &i) { return i.setDimzin(0); }, Tavo::eOk},
            {"DIMZIN 15", [](auto &i) { return i.setDimzin(15); }, Tavo::eOk},
            {"DIMZIN 16", [](auto &i) { return i.setDimzin(16); }, Tavo::eMustBe1to15},
            {"DIMALTTZ 255", [](auto &i) { return i.setDimalttz(255); }, Tavo::eMustBe1to15},
            {"DIMALTF 0", [](auto &i) { return i.setDimaltf(0.0); }, Tavo::eMustBePositive},
            {"DIMALTF NaN", [nan](auto &i) { return i.setDimaltf(nan); }, Tavo::eOk},
            {"DIMSCALE 0", [](auto &i) { return i.setDimscale(0.0); }, Tavo::eOk},
            {"DIMSCALE -0.5", [](auto &i) { return i.setDimscale(-0.5); },
             Tavo::eMustBeNonNegative},
            {"DIMASZ NaN", [nan](auto &i) { return i.setDimasz(nan); }, Tavo::eOk},
            {"DIMTXT -1", [](auto &i) { return i.setDimtxt(-1.0); }, Tavo::eOk},
            {"DIMGAP -1", [](auto &i) { return i.setDimgap(-1.0); }, Tavo::eOk},
            {"DIMJOGANG pi/36", [](auto &i) { return i.setDimjogang(kPi / 36); }, Tavo::eOk},
            {"DIMJOGANG pi/2", [](auto &i) { return i.setDimjogang(kPi / 2); }, Tavo::eOk},
            {"DIMJOGANG 0", [](auto &i) { return i.setDimjogang(0.0); }, Tavo::eInvalidInput},
            {"DIMJOGANG pi", [](auto &i) { return i.setDimjogang(kPi); }, Tavo::eInvalidInput},
            {"DIMLWD -3", [](auto &i) { return i.setDimlwd(KtDb::kLnWtByLwDefault); }, Tavo::eOk},
            {"DIMLWD 211", [](auto &i) { return i.setDimlwd(KtDb::kLnWt211); }, Tavo::eOk},
            {"DIMLWD 10", [](auto &i) { return i.setDimlwd(KtDb::LineWeight(10)); },
             Tavo::eBadLineWeightValue},
            {"DIMLWE 25 above 16 bits",
             [](auto &i) { return i.setDimlwe(KtDb::LineWeight(65536 + 25)); },
             Tavo::eBadLineWeightValue},
            {"DIMCLRD ByLayer", [](auto &i) { return i.setDimclrd(dimColorWithIndex(256)); },
             Tavo::eOk},
            {"DIMCLRE None", [](auto &i) { return i.setDimclre(dimColorWithIndex(257)); },
             Tavo::eBadColorIndex},
            {"DIMTFILLCLR None", [](auto &i) { return i.setDimtfillclr(dimColorWithIndex(257)); },
             Tavo::eOk},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from the metric set so that every accepted value above differs from the one
        // held: a rejected value leaves the whole set alone, an accepted one changes one variable.
        KtDbDimStyleInfo info;
        info.setDefaultVar(KtDb::kMetric);
        // The copy must be taken before the call, as it is the only record of the old values.
        const KtDbDimStyleInfo before(info);
        EXPECT_EQ(c.set(info), c.expected);
        // Only the number of changed variables is checked, not which one changed.
        EXPECT_EQ(differingDimVariables(before, info).size(), c.expected == Tavo::eOk ? 1u : 0u);
    }
}

// The values lie at the ends of their ranges, where a conversion between the stored and the
// returned type would show: a -1 kept in an unsigned byte, for example, would come back as 255.
TEST(KtDbDimStyleInfo, GettersGiveBackTheInterfaceValue)
{
    KtDbDimStyleInfo info;
    ASSERT_EQ(info.setDimadec(-1), Tavo::eOk);
    ASSERT_EQ(info.setDimjust(4), Tavo::eOk);
    ASSERT_EQ(info.setDimtzin(15), Tavo::eOk);
    ASSERT_EQ(info.setDimdsep(L','), Tavo::eOk);
    ASSERT_EQ(info.setDimlwe(KtDb::kLnWtByLayer), Tavo::eOk);
    ASSERT_EQ(info.setDimpost(KtString(L"<> mm")), Tavo::eOk);
    EXPECT_EQ(info.dimadec(), -1);
    EXPECT_EQ(info.dimjust(), 4);
    EXPECT_EQ(info.dimtzin(), 15);
    EXPECT_EQ(info.dimdsep(), L',');
    EXPECT_EQ(info.dimlwe(), KtDb::kLnWtByLayer);
    EXPECT_STREQ(info.dimpost().kwszPtr(), L"<> mm");
}

// The book name is compared separately, so the test doesn't depend on whether colour equality
// looks at names.
TEST(KtDbDimStyleInfo, ColourSettersKeepTheWholeColour)
{
    KtDbDimStyleInfo info;
    KtCmColor named;
    ASSERT_EQ(named.setRGB(10, 20, 30), Tavo::eOk);
    ASSERT_EQ(named.setNames(L"Ochre", L"Shades"), Tavo::eOk);
    EXPECT_EQ(info.setDimclrt(named), Tavo::eOk);
    EXPECT_EQ(info.dimclrt(), named);
    EXPECT_STREQ(info.dimclrt().bookName(), L"Shades");
}

TEST(KtDbDimStyleInfo, DefaultSets)
{
    const KtDbDimStyleInfo fresh;
    KtDbDimStyleInfo info;
    // These three variables have the same default in both systems, as they are missing from the
    // metric list below. Resetting them shows that setDefaultVar writes more than the variables
    // that depend on the system.
    ASSERT_EQ(info.setDimadec(3), Tavo::eOk);
    ASSERT_EQ(info.setDimalt(true), Tavo::eOk);
    ASSERT_EQ(info.setDimapost(KtString(L"[]")), Tavo::eOk);
    info.setDefaultVar(KtDb::kEnglish);
    // An empty difference also proves that a newly built set holds the imperial defaults.
    EXPECT_TRUE(differingDimVariables(fresh, info).empty());

    info.setDefaultVar(KtDb::kMetric);
    // Vector equality checks content and order: these are the variables that depend on the system,
    // in the helper's order, and no others.
    const std::vector<std::string> metric = {"dimaltd", "dimaltf", "dimalttd", "dimasz",  "dimcen",
                                             "dimdec",  "dimdli",  "dimdsep",  "dimexe",  "dimexo",
                                             "dimgap",  "dimtad",  "dimtdec",  "dimtih",  "dimtofl",
                                             "dimtoh",  "dimtolj", "dimtxt",   "dimtzin", "dimzin"};
    EXPECT_EQ(differingDimVariables(fresh, info), metric);
    EXPECT_EQ(info.dimasz(), 2.5);
    // 44 is the character code of the comma.
    EXPECT_EQ(info.dimdsep(), 44);
    // The default is the decimal literal, not the quotient: 1 / 25.4 is 0.0393700787401575 and a
    // little more, about 2.5e-15 below it. Computing the value instead would fail both this line
    // and the next.
    EXPECT_EQ(info.dimaltf(), 0.03937007874016);
    EXPECT_NE(info.dimaltf(), 1 / 25.4);
    // The angle is pi/4 in both systems, so it is absent from the list above.
    EXPECT_EQ(info.dimjogang(), 0.7853981633974483);

    // Every system other than imperial is metric, also for the static defaults.
    KtDbDimStyleInfo other;
    other.setDefaultVar(KtDb::MeasurementValue(2));
    EXPECT_TRUE(differingDimVariables(info, other).empty());
    // The static defaults choose by system on their own, so they need a check besides the one on
    // setDefaultVar.
    EXPECT_EQ(KtDbDimStyleInfo::defValDimtzin(KtDb::MeasurementValue(2)), 8);
    EXPECT_TRUE(KtDbDimStyleInfo::defValDimclrd(KtDb::kMetric).isByBlock());
    EXPECT_TRUE(KtDbDimStyleInfo::defDimtfillclr.isByBlock());
    EXPECT_TRUE(KtDbDimStyleInfo::defDimblk.isNull());
}

TEST(KtDbDimStyleInfo, CopiesAreIndependent)
{
    KtDbDimStyleInfo info;
    info.setDefaultVar(KtDb::kMetric);
    // A text and a colour are set because they are class objects, whose copying can go wrong where
    // that of plain numbers would not.
    ASSERT_EQ(info.setDimpost(KtString(L"<>\"")), Tavo::eOk);
    ASSERT_EQ(info.setDimclrd(dimColorWithIndex(5)), Tavo::eOk);

    KtDbDimStyleInfo copy(info);
    EXPECT_TRUE(differingDimVariables(info, copy).empty());
    KtDbDimStyleInfo assigned;
    assigned = info;
    EXPECT_TRUE(differingDimVariables(info, assigned).empty());

    // Changing the copy's text must leave the source alone; two sets sharing one buffer would fail
    // here.
    ASSERT_EQ(copy.setDimpost(KtString(L"x")), Tavo::eOk);
    EXPECT_STREQ(info.dimpost().kwszPtr(), L"<>\"");

    KtDbDimStyleInfo &self = info;
    // Assigns the set to itself through the reference. An assignment that released its texts
    // before copying them would lose them here. The set assigned earlier still holds the expected
    // values and serves as the measure.
    info = self;
    EXPECT_TRUE(differingDimVariables(assigned, info).empty());
}

TEST(KtDbDimStyleInfo, ByBlockAndByLayerColours)
{
    EXPECT_TRUE(getByBlockColor().isByBlock());
    EXPECT_EQ(getByBlockColor().colorIndex(), 0);
    EXPECT_TRUE(getByLayerColor().isByLayer());
    EXPECT_EQ(getByLayerColor().colorIndex(), 256);
}

TEST(KtDbDimStyleInfo, IdSettersAcceptTheNullId)
{
    using Setter = std::function<Tavo::ErrorStatus(KtDbDimStyleInfo &, KtDbHardPointerId)>;
    // Each std::function wraps a member pointer and is called with the set as its first argument,
    // so one loop can cover all the id variables.
    const Setter setters[] = {&KtDbDimStyleInfo::setDimblk,   &KtDbDimStyleInfo::setDimblk1,
                              &KtDbDimStyleInfo::setDimblk2,  &KtDbDimStyleInfo::setDimldrblk,
                              &KtDbDimStyleInfo::setDimtxsty, &KtDbDimStyleInfo::setDimltype,
                              &KtDbDimStyleInfo::setDimltex1, &KtDbDimStyleInfo::setDimltex2};
    KtDbDimStyleInfo info;
    for (const Setter &set : setters)
        EXPECT_EQ(set(info, KtDbHardPointerId()), Tavo::eOk);
    // The ids of a new set are null already, so storing null must leave it equal to a default one.
    EXPECT_TRUE(differingDimVariables(KtDbDimStyleInfo(), info).empty());
}
