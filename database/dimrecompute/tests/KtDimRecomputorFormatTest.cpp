// Dimension text: each unit format with its rounding and zero suppression, limits, tolerances,
// templates, alternate units and user text, under a locale with a decimal comma too, and the
// measurements of real drawings against the texts stored in their dimension blocks.
#include "KtDbDatabase.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSymbolTable.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtDimRecomputor.h"
#include "PvDimensionTestSupport.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

/// The formatting of a recomputor without a dimension: the measurement, the user text and the
/// measurement system as the flow would have set them.
class FormatRecomputor : public KtDimRecomputor
{
public:
    // Stands in for the normal flow by filling the inherited members and calling the inherited
    // formatMeasurement() directly. That call writes back to mMeasurement and mDimText, so both
    // are set anew each time and measurement() and userText() show their state after the last
    // call.
    KtString format(const KtDbDimStyleTableRecord &style, double value,
                    const wchar_t *userText = L"")
    {
        mMeasurement = value;
        mDimText = userText;
        KtString text;
        formatMeasurement(text, &style);
        return text;
    }

    // Stays in force for later format() calls, so a test that switches to metric has to switch
    // back before it checks imperial texts.
    void setMetric(bool metric) { mMeasurementSystem = metric ? 1 : 0; }

    double measurement() const { return mMeasurement; }

    const KtString &userText() const { return mDimText; }

    // True once formatMeasurement() has turned a "\X" of the user text into a line break.
    bool splitX() const { return mTextSplitX; }
};

// Maps a null character pointer to an empty string, because building a std::wstring from null is
// undefined.
std::wstring wide(const KtString &text)
{
    return text.kwszPtr() ? std::wstring(text.kwszPtr()) : std::wstring();
}

/// Switches the process to the first of the locales with a decimal comma that the machine has,
/// and back at the end; ok() is false when it has none.
class CommaLocale
{
public:
    // A null name only queries the current locale. The returned pointer may be overwritten by the
    // next setlocale(), so the name is copied into a string before the constructor body tries the
    // candidates.
    CommaLocale() : m_old(std::setlocale(LC_ALL, nullptr))
    {
        for (const char *name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8"}) {
            // A refused name returns null and leaves the locale as it was, so the loop can try the
            // spellings in turn and stop at the first one accepted.
            if (std::setlocale(LC_ALL, name) != nullptr) {
                m_ok = true;
                break;
            }
        }
    }

    // Runs also when no locale was found; it then sets the locale that is already active. Since
    // setlocale() acts on the whole process, a missing restore would leak the decimal comma into
    // later tests.
    ~CommaLocale() { std::setlocale(LC_ALL, m_old.c_str()); }

    bool ok() const { return m_ok; }

private:
    std::string m_old;
    bool m_ok = false;
};

// Gives each test a fresh style and recomputor. Within one test both keep their state, so settings
// pile up from one check to the next until resetStyle() replaces the style; the recomputor's
// metric flag survives even that.
class KtDimRecomputorFormatTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The runtime and the predefined classes come first, before resetStyle() creates the first
        // database record.
        pvDbTestStartRuntime();
        ktdbRxInitPredefinedClasses();
        resetStyle();
    }

    /// A free-standing style of the imperial defaults at two decimals.
    void resetStyle()
    {
        // A new record drops whatever an earlier case had set. A failing ASSERT below leaves just
        // this function; the caller carries on unless it checks for the failure.
        style = std::make_unique<KtDbDimStyleTableRecord>();
        // A plain decimal text: no tolerance alignment code in front.
        ASSERT_EQ(style->setDimtolj(0), Tavo::eOk);
        ASSERT_EQ(style->setDimdec(2), Tavo::eOk);
        ASSERT_EQ(style->setDimtdec(2), Tavo::eOk);
    }

    std::wstring format(double value, const wchar_t *userText = L"")
    {
        return wide(recomputor.format(*style, value, userText));
    }

    std::unique_ptr<KtDbDimStyleTableRecord> style;
    FormatRecomputor recomputor;
};

// The texts the issue names, under the C locale and one with a decimal comma: no number may take
// the comma of the locale, in the value or in the "\H" codes.
TEST_F(KtDimRecomputorFormatTest, TextsKeepThePointWhateverTheLocale)
{
    // One style change with its text; set() receives a style that has just been reset, so a case
    // lists just what differs from the defaults.
    struct Case
    {
        const char *name;
        std::function<void(KtDbDimStyleTableRecord &)> set;
        double value;
        const wchar_t *expected;
    };

    // Worked numbers: 1.125 is 4.5 steps of 0.25, and the tie goes down to 4 steps, 1.00. 30.25
    // inches are 2 feet and 6 1/4 inches. The limits are 12.5 + 0.1 and 12.5 - 0.05, and at
    // DIMTFAC 0.7 of a DIMTXT of 2.5 their stack gets the absolute height 1.75, written without
    // the "x" that marks the relative height of a fraction. Equal deviations collapse into one
    // "%%p" value.
    const Case cases[] = {
            {"separator", [](KtDbDimStyleTableRecord &s) { (void)s.setDimdsep(L','); }, 12.5,
             L"12,50"},
            {"separator, trailing zeros",
             [](KtDbDimStyleTableRecord &s) {
                 (void)s.setDimdsep(L',');
                 (void)s.setDimzin(8);
             },
             12.5, L"12,5"},
            {"round-off half down", [](KtDbDimStyleTableRecord &s) { (void)s.setDimrnd(0.25); },
             1.125, L"1.00"},
            {"scientific", [](KtDbDimStyleTableRecord &s) { (void)s.setDimlunit(1); }, 12.3456,
             L"1.24E+01"},
            {"architectural",
             [](KtDbDimStyleTableRecord &s) {
                 (void)s.setDimlunit(4);
                 (void)s.setDimdec(4);
                 (void)s.setDimzin(3);
                 (void)s.setDimtfac(1.0);
             },
             30.25, L"2'-6{\\H1.000000x;\\S1/4;}\""},
            {"stacked fraction at 0.75",
             [](KtDbDimStyleTableRecord &s) {
                 (void)s.setDimlunit(5);
                 (void)s.setDimdec(3);
                 (void)s.setDimfrac(1);
                 (void)s.setDimtfac(0.75);
             },
             2.375, L"2{\\H0.750000x;\\S3#8;}"},
            {"limits",
             [](KtDbDimStyleTableRecord &s) {
                 (void)s.setDimlim(true);
                 (void)s.setDimtp(0.1);
                 (void)s.setDimtm(0.05);
             },
             12.5, L"\\S12.60^12.45;"},
            {"limits at 0.7 of 2.5",
             [](KtDbDimStyleTableRecord &s) {
                 (void)s.setDimlim(true);
                 (void)s.setDimtp(0.1);
                 (void)s.setDimtm(0.05);
                 (void)s.setDimtfac(0.7);
                 (void)s.setDimtxt(2.5);
             },
             12.5, L"{\\H1.750000;\\S12.60^12.45;}"},
            {"symmetric tolerance",
             [](KtDbDimStyleTableRecord &s) {
                 (void)s.setDimtol(true);
                 (void)s.setDimtp(0.1);
                 (void)s.setDimtm(0.1);
             },
             12.5, L"12.50%%p0.10"},
    };
    for (const bool comma : {false, true}) {
        // Declared inside the loop body so that the old locale comes back at the end of each pass,
        // including the one left by the continue below.
        std::unique_ptr<CommaLocale> locale;
        if (comma) {
            locale = std::make_unique<CommaLocale>();
            if (!locale->ok())
                continue; // the machine has no such locale
        }
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (comma ? " (decimal-comma locale)" : ""));
            // Without this the cases would add up: the limits of one would still be on when the
            // next sets a tolerance.
            resetStyle();
            c.set(*style);
            EXPECT_EQ(format(c.value), c.expected);
        }
    }
}

// One number in each unit format, through the dispatch with its zero suppression word.
TEST_F(KtDimRecomputorFormatTest, UnitFormats)
{
    // The members follow the parameter order of formatDimStr(), which takes them directly, without
    // a style.
    struct Case
    {
        const char *name;
        double value;
        // Units as the cases use them: 1 scientific, 2 decimal, 3 engineering, 4 architectural, 5
        // fractional, 6 desktop. For 4 and 5 the precision is a power of two for the denominator,
        // so 3 means eighths and 2.375 becomes 2 3/8; for the others it counts decimals.
        std::int16_t unit, precision;
        double roundOff;
        // Values 0 to 3 steer zero feet and inches: 0 drops both, 1 shows both, 3 drops zero feet
        // and keeps zero inches. Adding 4 drops a leading zero and 8 the trailing ones, so 12 does
        // both.
        std::int16_t zin;
        // 0 leaves the point in place. The desktop and engineering cases pass a comma and still
        // expect a point.
        wchar_t separator;
        // 0 stacks the fraction horizontally with "/", 1 diagonally with "#", and 2 writes it
        // unstacked in the line.
        std::int16_t frac;
        // inStack is for a number that will itself sit inside a "\S" stack: its fraction is
        // written in the line with the slash escaped as "\/", since a bare slash would split the
        // outer stack. plain gives an ordinary "3/8" even where the fraction format asks for
        // stacking.
        bool inStack, plain;
        // The relative height written in front of a stacked fraction; it appears as "\H1.000000x;"
        // even when it is 1.
        double height;
        const wchar_t *expected;
    };

    // The rounding cases sit on edges. 0.125 at two decimals must give 0.13, where a C library
    // that rounds exact ties to even prints 0.12. 45 with a round-off of 15 is already a multiple
    // and stays 3'-9.00"; rounding just the 9 inches left over would change it. 252 is 360 steps
    // of 0.7, but that product can land a hair below 252 in floating point, and the text must be
    // 21' and not 20'-12.00". 0.0626 first rounds to 0.125, which is half of a quarter and then
    // falls to 0.
    const Case cases[] = {
            {"decimal leading zero", 0.5, 2, 2, 0, 4, 0, 0, false, false, 1, L".50"},
            {"decimal negative keeps its zero", -0.5, 2, 2, 0, 4, 0, 0, false, false, 1, L"-0.50"},
            {"decimal zero, both suppressed", 0, 2, 2, 0, 12, 0, 0, false, false, 1, L"0"},
            {"decimal whole, trailing", 2, 2, 3, 0, 8, 0, 0, false, false, 1, L"2"},
            {"decimal round-off up", 1.13, 2, 2, 0.25, 0, 0, 0, false, false, 1, L"1.25"},
            {"decimal half of the last digit", 0.125, 2, 2, 0, 0, 0, 0, false, false, 1, L"0.13"},
            {"decimal coarse round-off", 2.4, 2, 2, 0.5, 0, 0, 0, false, false, 1, L"2.50"},
            {"decimal negative precision", 2.4, 2, -3, 0, 0, 0, 0, false, false, 1, L"2"},
            {"desktop suppressed zero is empty", 0, 6, 2, 0, 12, 0, 0, false, false, 1, L""},
            {"desktop has no separator", 12.5, 6, 2, 0, 0, L',', 0, false, false, 1, L"12.50"},
            {"desktop round-off without nudge", 1.125, 6, 2, 0.25, 0, 0, 0, false, false, 1,
             L"1.25"},
            {"scientific small", 0.000123, 1, 2, 0, 0, 0, 0, false, false, 1, L"0.00E+00"},
            {"scientific three-digit exponent", 1e100, 1, 2, 0, 0, 0, 0, false, false, 1,
             L"1.00E+100"},
            {"engineering", 18.5, 3, 2, 0, 0, 0, 0, false, false, 1, L"1'-6.50\""},
            {"engineering trailing", 18.5, 3, 2, 0, 8, 0, 0, false, false, 1, L"1'-6.5\""},
            {"engineering no separator", 18.5, 3, 2, 0, 0, L',', 0, false, false, 1, L"1'-6.50\""},
            {"engineering zero feet", 6.5, 3, 2, 0, 0, 0, 0, false, false, 1, L"6.50\""},
            {"engineering zero feet shown", 6.5, 3, 2, 0, 1, 0, 0, false, false, 1, L"0'-6.50\""},
            {"engineering feet alone", 24, 3, 2, 0, 0, 0, 0, false, false, 1, L"2'"},
            {"engineering zero inches shown", 24, 3, 2, 0, 1, 0, 0, false, false, 1, L"2'-0.00\""},
            {"engineering negative", -18.5, 3, 2, 0, 0, 0, 0, false, false, 1, L"-1'-6.50\""},
            {"engineering round-off of no foot's division", 45, 3, 2, 15, 0, 0, 0, false, false, 1,
             L"3'-9.00\""},
            {"engineering rest rounding to a foot", 252, 3, 2, 0.7, 0, 0, 0, false, false, 1,
             L"21'"},
            {"fractional unstacked", 2.375, 5, 3, 0, 0, 0, 2, false, false, 1, L"2 3/8"},
            {"fractional horizontal", 2.375, 5, 3, 0, 0, 0, 0, false, false, 1,
             L"2{\\H1.000000x;\\S3/8;}"},
            {"fractional whole", 2.0, 5, 3, 0, 0, 0, 0, false, false, 1, L"2"},
            {"fractional in a stack", 2.375, 5, 3, 0, 0, 0, 0, true, false, 1, L"2 3\\/8"},
            {"fractional in a stack, no whole", 0.375, 5, 3, 0, 0, 0, 0, true, false, 1, L"3\\/8"},
            {"fractional plain flag", 0.375, 5, 3, 0, 0, 0, 0, false, true, 1, L"3/8"},
            {"fractional round-off half after rounding", 0.0626, 5, 2, 0.125, 0, 0, 0, false, false,
             1, L"0"},
            {"fractional negative keeps its sign", -0.375, 5, 3, 0, 0, 0, 2, false, false, 1,
             L"-3/8"},
            {"architectural", 1.5, 4, 4, 0, 0, 0, 0, false, false, 1, L"1{\\H1.000000x;\\S1/2;}\""},
            {"architectural zero feet shown", 1.5, 4, 4, 0, 1, 0, 0, false, false, 1,
             L"0'-1{\\H1.000000x;\\S1/2;}\""},
            {"architectural feet alone", 24, 4, 4, 0, 0, 0, 0, false, false, 1, L"2'"},
            {"architectural unstacked", 12.5, 4, 4, 0, 0, 0, 2, false, false, 1, L"1'-0 1/2\""},
            {"architectural zero", 0, 4, 4, 0, 0, 0, 0, false, false, 1, L""},
            {"architectural zero in a stack", 0, 4, 4, 0, 0, 0, 0, true, false, 1, L"0\""},
            {"architectural limit", 12.5, 4, 4, 0, 0, 0, 0, true, false, 1, L"1'-0 1\\/2\""},
            {"architectural diagonal", 0.5, 4, 4, 0, 0, 0, 1, false, false, 0.5,
             L"{\\H0.500000x;\\S1#2;}\""},
            {"architectural round-off", 30.1, 4, 4, 0.25, 3, 0, 2, false, false, 1, L"2'-6\""},
            {"architectural negative", -30.25, 4, 4, 0, 3, 0, 0, false, false, 1,
             L"-2'-6{\\H1.000000x;\\S1/4;}\""},
            {"architectural unknown fraction format", 30.25, 4, 4, 0, 3, 0, 7, false, false, 1,
             L"2'"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new string for each case, because formatDimStr() leaves its target untouched for a
        // unit it does not know; a reused one could pass with the text of the case before.
        KtString text;
        recomputor.formatDimStr(text, c.value, c.unit, c.precision, c.roundOff, c.zin, c.separator,
                                c.frac, c.inStack, c.plain, c.height);
        EXPECT_EQ(wide(text), c.expected);
    }

    // What no table holds writes nothing.
    KtString kept(L"kept");
    recomputor.formatDimStr(kept, 1.0, 7, 2, 0, 0, 0, 0, false, false, 1);
    EXPECT_EQ(wide(kept), L"kept");
    KtDimRecomputor::formatDimFracStr(kept, 3, 2.375, 0, 3, false, false, 1);
    EXPECT_EQ(wide(kept), L"kept");
}

// The steps build on one style, so their order matters: each check relies on the settings made
// before it.
TEST_F(KtDimRecomputorFormatTest, TolerancesAndTemplates)
{
    ASSERT_EQ(style->setDimtol(true), Tavo::eOk);
    ASSERT_EQ(style->setDimtp(0.1), Tavo::eOk);
    ASSERT_EQ(style->setDimtm(0.05), Tavo::eOk);
    // The lower deviation is stored as a positive amount and printed with a minus. Unequal
    // deviations give a stack behind the value, unlike the single "%%p" text of equal ones.
    EXPECT_EQ(format(12.5), L"12.50\\S+0.10^-0.05;");
    // A negative DIMTM therefore means a lower deviation above the nominal size, and its sign
    // turns to plus.
    ASSERT_EQ(style->setDimtm(-0.05), Tavo::eOk);
    EXPECT_EQ(format(12.5), L"12.50\\S+0.10^+0.05;");

    // A zero deviation is signed in imperial drawings only.
    ASSERT_EQ(style->setDimtm(0.0), Tavo::eOk);
    EXPECT_EQ(format(12.5), L"12.50\\S+0.10^-0.00;");
    recomputor.setMetric(true);
    // The metric zero has a blank where the sign would be.
    EXPECT_EQ(format(12.5), L"12.50\\S+0.10^ 0.00;");
    recomputor.setMetric(false);
    // Off again before the templates, whose expected texts hold the bare number.
    ASSERT_EQ(style->setDimtol(false), Tavo::eOk);

    // The number replaces "<>"; a template without it is appended as a suffix, so "mm" gives
    // 12.50mm.
    const struct
    {
        const wchar_t *post, *expected;
    } templates[] = {
            {L"<> mm", L"12.50 mm"},
            {L"\u2300<>", L"\u2300"
                          L"12.50"},
            {L"mm", L"12.50mm"},
            {L"<>[]", L"12.50"},  // both placeholders: ignored
            {L"<>\\X", L"12.50"}, // nothing for the second line
    };

    for (const auto &t : templates) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(t.post)));
        // Each pass overwrites the template of the one before, so the style needs no reset here.
        ASSERT_EQ(style->setDimpost(t.post), Tavo::eOk);
        EXPECT_EQ(format(12.5), t.expected);
    }
}

TEST_F(KtDimRecomputorFormatTest, UserTextAndAlternateUnits)
{
    // Turns on the "\A1;" alignment code. It goes directly in front of the number, so in "R=<>" it
    // follows the user's "R=", while a text without "<>" gets it at its very start.
    ASSERT_EQ(style->setDimtolj(1), Tavo::eOk);
    EXPECT_EQ(format(12.5), L"\\A1;12.50");
    EXPECT_EQ(format(12.5, L"R=<>"), L"R=\\A1;12.50");
    // Without "<>" the text stands alone: no number, no alternate units.
    ASSERT_EQ(style->setDimalt(true), Tavo::eOk);
    EXPECT_EQ(format(12.5, L"abc"), L"\\A1;abc");
    ASSERT_EQ(style->setDimtolj(0), Tavo::eOk);

    // Alternate units: millimetres of inches behind the value, or in the user's "[]".
    EXPECT_EQ(format(12.5), L"12.50 [317.50]");
    // The alternate text brings its own leading blank, which is why "[]" at the start leaves a
    // blank there and "<> []" below ends up with two.
    EXPECT_EQ(format(12.5, L"[]|<>"), L" [317.50]|12.50");
    // Only "[]" is replaced in the stored user text; "<>" is still there after formatting.
    EXPECT_EQ(wide(recomputor.userText()), L" [317.50]|<>");
    // With alternate units off, a "[]" in the user text still brings them in.
    ASSERT_EQ(style->setDimalt(false), Tavo::eOk);
    EXPECT_EQ(format(12.5, L"<>[]"), L"12.50 [317.50]");
    EXPECT_EQ(format(12.5, L"<> []"), L"12.50  [317.50]");

    // Architectural alternates unstacked; the brackets grow around a two-line stack.
    ASSERT_EQ(style->setDimalt(true), Tavo::eOk);
    // DIMALTU numbers the units differently from the codes passed to formatDimStr(): 6 is
    // unstacked architectural here and desktop there. With a factor of 1, 12.5 stays 12.5 inches
    // and reads 1'-0 1/2".
    ASSERT_EQ(style->setDimaltu(6), Tavo::eOk);
    ASSERT_EQ(style->setDimaltf(1.0), Tavo::eOk);
    ASSERT_EQ(style->setDimaltd(4), Tavo::eOk);
    EXPECT_EQ(format(12.5), L"12.50 [1'-0 1/2\"]");
    ASSERT_EQ(style->setDimaltu(2), Tavo::eOk);
    ASSERT_EQ(style->setDimaltd(2), Tavo::eOk);
    // The factor is still 1 from above, so the alternate stack repeats the numbers of the main
    // one. The brackets get an absolute height of 6, more than twice the DIMTXT of 2.5, to span
    // both lines.
    ASSERT_EQ(style->setDimlim(true), Tavo::eOk);
    ASSERT_EQ(style->setDimtp(0.1), Tavo::eOk);
    ASSERT_EQ(style->setDimtm(0.05), Tavo::eOk);
    ASSERT_EQ(style->setDimtxt(2.5), Tavo::eOk);
    EXPECT_EQ(format(12.5),
              L"\\S12.60^12.45; {\\o\\l\\H6.000000;[}\\S12.60^12.45;{\\o\\l\\H6.000000;]}");
    // The checks below expect the plain 12.50, so limits and alternate units go off first.
    ASSERT_EQ(style->setDimlim(false), Tavo::eOk);
    ASSERT_EQ(style->setDimalt(false), Tavo::eOk);

    // Only the first underline code and the first "\X" are converted.
    EXPECT_EQ(format(12.5, L"%%u<>%%u"), L"\\L12.50%%u");
    EXPECT_EQ(format(12.5, L"%%U<>%%U"), L"\\L12.50%%U");
    // None of the user texts so far held a "\X", so the flag must still be false before the next
    // call sets it.
    EXPECT_FALSE(recomputor.splitX());
    EXPECT_EQ(format(12.5, L"<>\\Xbelow\\Xmore"), L"12.50\\Pbelow\\Xmore");
    EXPECT_TRUE(recomputor.splitX());

    // The measurement is kept to 1e-10.
    (void)format(1.00000000004);
    EXPECT_EQ(recomputor.measurement(), 1.0);
}

// The first pair differs by 1e-3, yet relative to 1e12 that is 1e-15 and counts as equal; 1e-9
// relative to 1 does not. Against zero a relative measure has no meaning, so a small absolute
// limit applies, lying between 5e-12 and 2e-11.
TEST(KtDimRecomputorFormat, RealEqualIsRelative)
{
    EXPECT_TRUE(isRealEqual(1e12 + 1e-3, 1e12));
    EXPECT_FALSE(isRealEqual(1.0 + 1e-9, 1.0));
    EXPECT_TRUE(isRealEqual(5e-12, 0.0));
    EXPECT_FALSE(isRealEqual(2e-11, 0.0));
}

/// The dimension's own formatting: its style with its overrides, the drawing's text style for
/// the heights of the stacks, and the value and template the caller gives.
class KtDimRecomputorFormatDimensionTest : public PvDimensionTest
{
protected:
    /// Gives the drawing's "Standard" text style the fixed height size.
    void setStandardTextHeight(double size)
    {
        KtDbSymbolTable *table = nullptr;
        ASSERT_EQ(db->getTextStyleTable(table, KtDb::kForRead), Tavo::eOk);
        KtDbObjectId id;
        ASSERT_EQ(table->getAt(L"Standard", id), Tavo::eOk);
        // The table serves just to look up the id and is closed before the record is opened for
        // writing.
        ASSERT_EQ(table->close(), Tavo::eOk);
        KtDbTextStyleTableRecord *record = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(id, record, KtDb::kForWrite), Tavo::eOk);
        ASSERT_EQ(record->setTextSize(size), Tavo::eOk);
        ASSERT_EQ(record->close(), Tavo::eOk);
    }
};

TEST_F(KtDimRecomputorFormatDimensionTest, DimensionFormatsWithItsStyleAndOverrides)
{
    const KtDbObjectId styleId = addStyle(L"ISO", 2.5);
    {
        KtDbDimStyleTableRecord *style = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(styleId, style, KtDb::kForWrite), Tavo::eOk);
        // The setters use EXPECT, so a refused value is reported and the record is still closed
        // below.
        EXPECT_EQ(style->setDimdec(2), Tavo::eOk);
        EXPECT_EQ(style->setDimdsep(L','), Tavo::eOk);
        EXPECT_EQ(style->setDimzin(8), Tavo::eOk);
        EXPECT_EQ(style->setDimtdec(2), Tavo::eOk);
        // The style is closed before a dimension that refers to it is created and formatted.
        ASSERT_EQ(style->close(), Tavo::eOk);
    }
    const KtDbObjectId id = addDimension(styleId);
    KtDbDimension *dimension = open(id, KtDb::kForWrite);
    ASSERT_NE(dimension, nullptr);
    KtString text;
    // The value and the template come from the caller, the rest from the style: the comma is
    // DIMDSEP, and DIMZIN 8 cuts 12,50 to 12,5.
    ASSERT_EQ(dimension->formatMeasurement(text, 12.5, L"<> mm"), Tavo::eOk);
    EXPECT_EQ(wide(text), L"\\A1;12,5 mm");

    // An override of the dimension counts; the limits stack takes DIMTFAC of the text style's
    // fixed height, not of DIMTXT.
    ASSERT_EQ(dimension->setDimtolj(0), Tavo::eOk);
    ASSERT_EQ(dimension->setDimlim(true), Tavo::eOk);
    ASSERT_EQ(dimension->setDimtp(0.1), Tavo::eOk);
    ASSERT_EQ(dimension->setDimtm(0.05), Tavo::eOk);
    ASSERT_EQ(dimension->setDimtfac(0.5), Tavo::eOk);
    ASSERT_EQ(dimension->close(), Tavo::eOk);
    // Closing and opening again shows that the overrides are stored with the dimension and do not
    // depend on the first open.
    dimension = open(id, KtDb::kForRead);
    ASSERT_NE(dimension, nullptr);
    ASSERT_EQ(dimension->formatMeasurement(text, 12.5, L""), Tavo::eOk);
    // The text style has no fixed height yet, so DIMTXT counts: 0.5 times 2.5 is 1.25. The limits
    // keep their trailing zero in spite of DIMZIN 8.
    EXPECT_EQ(wide(text), L"{\\H1.250000;\\S12,60^12,45;}");
    // The dimension stays open meanwhile. The next call must read the text style again: 0.5 times
    // 4.0 is 2.0.
    setStandardTextHeight(4.0);
    ASSERT_EQ(dimension->formatMeasurement(text, 12.5, L""), Tavo::eOk);
    EXPECT_EQ(wide(text), L"{\\H2.000000;\\S12,60^12,45;}");
    ASSERT_EQ(dimension->close(), Tavo::eOk);
}

/// The dimensions of a text DXF file: kind, style, measurement and the text of their block.
struct DxfDimension
{
    // -1 until a group 70 is read; the drawing test skips such a dimension because it matches none
    // of its kinds.
    int kind = -1;
    std::string style, block;
    double measurement = -1.0;
};

// A dimension's style and block names are the keys into the two maps, which join its measurement
// to its settings and to the text expected for it.
struct DxfDimensionScan
{
    std::vector<DxfDimension> dimensions;
    std::map<std::string, std::string> blockTexts;            // the first MTEXT of each block
    std::map<std::string, std::map<int, std::string>> styles; // groups of each DIMSTYLE
};

// Blanks inside the text are kept. An all-blank string is caught first, since substr() throws when
// it starts at npos.
std::string dxfTrim(const std::string &s)
{
    const auto begin = s.find_first_not_of(" \t\r");
    const auto end = s.find_last_not_of(" \t\r");
    return begin == std::string::npos ? std::string() : s.substr(begin, end - begin + 1);
}

// Reads the file as pairs of lines, a group code and its value. A group 0 names the next entity,
// so the groups of an entity are collected until the following 0 and then stored by finish(). A
// file that cannot be opened gives an empty scan.
DxfDimensionScan scanDxfDimensions(const std::string &path)
{
    DxfDimensionScan scan;
    std::ifstream in(path, std::ios::binary);
    std::string codeLine, value, section, entity, block;
    DxfDimension dim;
    std::string mtext;
    std::map<int, std::string> styleGroups;
    // Stores the entity just completed, if it is of a wanted type in the right section. It reads
    // the collecting variables by reference, so it has to run before they are cleared for the next
    // entity.
    auto finish = [&] {
        if (entity == "DIMENSION" && section == "ENTITIES")
            scan.dimensions.push_back(dim);
        if (entity == "MTEXT" && section == "BLOCKS" && !scan.blockTexts.count(block))
            scan.blockTexts[block] = mtext;
        if (entity == "DIMSTYLE")
            scan.styles[styleGroups[2]] = styleGroups;
    };
    while (std::getline(in, codeLine) && std::getline(in, value)) {
        const int code = std::stoi(codeLine);
        // The stream is binary, so the carriage return of a CRLF file stays at the end of the
        // value and would spoil name comparisons. On the code line std::stoi() ignores it.
        if (!value.empty() && value.back() == '\r')
            value.pop_back();
        if (code == 0) {
            finish();
            entity = value;
            dim = DxfDimension();
            mtext.clear();
            styleGroups.clear();
            continue;
        }
        // Section and block names outlast their own entity: the entities that follow belong to
        // them until another name is read.
        if (entity == "SECTION" && code == 2)
            section = value;
        if (entity == "BLOCK" && code == 2)
            block = value;
        if (entity == "DIMENSION") {
            // The low four bits hold the kind and the higher ones are flags: 102 is 64 + 32 + 6
            // and gives 6, an ordinate dimension.
            if (code == 70)
                dim.kind = std::stoi(value) & 15;
            else if (code == 3)
                dim.style = value;
            else if (code == 2)
                dim.block = value;
            else if (code == 42)
                dim.measurement = std::stod(value);
        }
        // Contents come as 250-character pieces in 3 groups before the last piece in 1.
        if (entity == "MTEXT" && (code == 3 || code == 1))
            mtext += value;
        // The first value of a code wins. The name is in group 2, which finish() uses as the key.
        if (entity == "DIMSTYLE" && !styleGroups.count(code))
            styleGroups[code] = dxfTrim(value);
    }
    // The loop stores an entity when the next one starts, so the last one has to be stored here.
    finish();
    return scan;
}

/// The style record as the file's DIMSTYLE groups set it (those that decide a linear text).
void setStyleFromGroups(KtDbDimStyleTableRecord &style, const std::map<int, std::string> &groups)
{
    // Codes the file does not give keep the defaults of the new record, and codes not listed here
    // are passed over.
    for (const auto &[code, text] : groups) {
        switch (code) {
        case 3:
            EXPECT_EQ(style.setDimpost(pvWiden(text).c_str()), Tavo::eOk);
            break;
        case 45:
            EXPECT_EQ(style.setDimrnd(std::stod(text)), Tavo::eOk);
            break;
        case 78:
            EXPECT_EQ(style.setDimzin(std::stoi(text)), Tavo::eOk);
            break;
        case 271:
            EXPECT_EQ(style.setDimdec(std::stoi(text)), Tavo::eOk);
            break;
        case 277:
            EXPECT_EQ(style.setDimlunit(std::stoi(text)), Tavo::eOk);
            break;
        case 278:
            // The file holds the separator as a character number: 44 is the comma.
            EXPECT_EQ(style.setDimdsep(static_cast<wchar_t>(std::stoi(text))), Tavo::eOk);
            break;
        case 283:
            EXPECT_EQ(style.setDimtolj(std::stoi(text)), Tavo::eOk);
            break;
        default:
            break;
        }
    }
}

// The corpus's linear and ordinate dimensions: their measurement (group 42) formatted with
// their style gives the text their block shows.
TEST_F(KtDimRecomputorFormatTest, RealDrawingsShowTheFormattedMeasurement)
{
    const std::string folder = pvCorpusDir() + "/dxf/libredwg/";
    // One drawing stands for the whole corpus. If it is there and another is missing, the test
    // does not skip; the empty scan then fails the count below.
    if (!std::ifstream(folder + "test__test-data__2000__TS1.dxf").good())
        GTEST_SKIP() << "no corpus at " << pvCorpusDir();

    struct Drawing
    {
        const char *file;
        int dimensions; // linear and ordinate
        // A few texts that must be among the results, so that the drawing is also checked against
        // fixed values and not just against its own blocks.
        std::vector<std::wstring> some;
    };

    const Drawing drawings[] = {
            {"example_2000", 8, {L"1504,68", L"449,6", L"4630,52"}},
            {"example_2004", 8, {L"1504,68", L"449,6", L"4630,52"}},
            {"example_2007", 8, {L"1504,68", L"449,6", L"4630,52"}},
            {"example_2010", 8, {L"1504,68", L"449,6", L"4630,52"}},
            {"example_2013", 8, {L"1504,68", L"449,6", L"4630,52"}},
            {"2000__TS1", 2, {L"\\A1;50.2198", L"\\A1;1.8132"}},
    };
    for (const Drawing &d : drawings) {
        SCOPED_TRACE(d.file);
        const DxfDimensionScan scan =
                scanDxfDimensions(folder + "test__test-data__" + d.file + ".dxf");
        std::vector<std::wstring> texts;
        for (const DxfDimension &dim : scan.dimensions) {
            // Keeps rotated (0), aligned (1) and ordinate (6) dimensions; setStyleFromGroups()
            // does not read the settings that angles would need.
            if (dim.kind != 0 && dim.kind != 1 && dim.kind != 6)
                continue;
            SCOPED_TRACE(dim.block);
            // Leaves the test here, as the at() below would throw for an unknown style.
            ASSERT_TRUE(scan.styles.count(dim.style)) << dim.style;
            // A new record for each dimension, so that no setting carries over from the style of
            // the one before.
            KtDbDimStyleTableRecord fileStyle;
            setStyleFromGroups(fileStyle, scan.styles.at(dim.style));
            const std::wstring text = wide(recomputor.format(fileStyle, dim.measurement));
            // at() throws if the block has no MTEXT, which the framework reports as a failure.
            EXPECT_EQ(text, pvWiden(scan.blockTexts.at(dim.block)));
            texts.push_back(text);
        }
        // Without this count a drawing in which the scan finds no dimensions would pass the loop
        // above with nothing compared.
        EXPECT_EQ(static_cast<int>(texts.size()), d.dimensions);
        for (const std::wstring &some : d.some)
            EXPECT_NE(std::find(texts.begin(), texts.end(), some), texts.end()) << some.size();
    }
}

} // namespace
