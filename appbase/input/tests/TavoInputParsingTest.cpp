// Typed numbers, integers and coordinates, the command-string prefixes, the object-snap
// override keywords and the transparent procedures.
#include "TavoInputParsing.h"

#include "KtDbDatabase.h"
#include "KtDbHeaderVar.h"
#include "KtDbImpDatabase.h"
#include "PvSysvarTestSupport.h"
#include "PvTestActiveDocument.h"
#include "TavoGraphics.h"
#include "TavoMemory.h"
#include "TavoOSnapManager.h"
#include "TavoTextEditorBuffer.h"
#include "TavoUserInteraction.h"
#include "TavoViewport.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

namespace {

// The count passed is wcslen, without the terminator. The return value is the kind of input found,
// and out receives the coordinates or the single number.
int parsingValue(const wchar_t *text, double out[3])
{
    return TavoUserInteraction::string2Value(text, static_cast<int>(std::wcslen(text)), out);
}

// Returns whether the whole text is a number; out is written on success and keeps its old value on
// failure.
bool parsingReal(const wchar_t *text, double &out)
{
    return TavoUserInteraction::string2Real(text, static_cast<int>(std::wcslen(text)), out);
}

} // namespace

// A quotient takes whole numbers on both sides, so 3/4 gives 0.75 but 1.5/2 is refused, and an
// exponent needs a whole mantissa, so 2e3 passes and 1.5e3 does not. An exponent mark without
// digits counts as zero: 5E is 5. A leading blank is skipped, while a blank after the sign or at
// the end refuses the text. 1e100 is refused although a double could hold it.
TEST(TavoInputParsing, RealNumbersReadSignsFractionsQuotientsAndExponents)
{
    const struct
    {
        const wchar_t *text;
        bool ok;
        double value;
    } cases[] = {
            {L"3/4", true, 0.75},  {L".5", true, 0.5},     {L"2e3", true, 2000.0},
            {L"5E", true, 5.0},    {L" -5", true, -5.0},   {L"+12", true, 12.0},
            {L"2E-2", true, 0.02}, {L"0.25", true, 0.25},  {L"1.5/2", false, 0.0},
            {L"1/0", false, 0.0},  {L"1/", false, 0.0},    {L"1e100", false, 0.0},
            {L"- 5", false, 0.0},  {L"5 ", false, 0.0},    {L"", false, 0.0},
            {L"-", false, 0.0},    {L"1.5e3", false, 0.0}, {L"x", false, 0.0},
            {L"1,2", false, 0.0},  {L"2e-3", true, 0.002},
    };

    for (const auto &c : cases) {
        // No row expects -99, so finding it again after a refusal proves that the output was left
        // alone.
        double value = -99.0;
        EXPECT_EQ(parsingReal(c.text, value), c.ok) << c.text;
        if (c.ok)
            EXPECT_DOUBLE_EQ(value, c.value) << c.text;
        else
            EXPECT_EQ(value, -99.0) << c.text;
    }
    double value = 0.0;
    // A null text is refused even when a length comes with it.
    EXPECT_FALSE(TavoUserInteraction::string2Real(nullptr, 3, value));
    // The length decides, not the terminator: with length 0 the 5 is not read.
    EXPECT_FALSE(TavoUserInteraction::string2Real(L"5", 0, value));
    // The length ends the text before its terminator.
    ASSERT_TRUE(TavoUserInteraction::string2Real(L"123", 2, value));
    EXPECT_EQ(value, 12.0);
    // A mantissa at the top of the range with an exponent leaves the range of doubles.
    EXPECT_FALSE(parsingReal((std::wstring(300, L'9') + L"e90").c_str(), value));
}

// The accepted range is symmetric: -2147483647 passes, but -2147483648 is refused although an int
// can hold it. Blanks and signs follow the rules of the real numbers, and a decimal point refuses
// the text instead of being rounded away.
TEST(TavoInputParsing, IntegersStopAtTheThirtyTwoBitRange)
{
    const struct
    {
        const wchar_t *text;
        bool ok;
        int value;
    } cases[] = {
            {L"2147483647", true, 2147483647},
            {L"-2147483647", true, -2147483647},
            {L" +7", true, 7},
            {L"2147483648", false, 0},
            {L"-2147483648", false, 0},
            {L"3.5", false, 0},
            {L"7 ", false, 0},
            {L"", false, 0},
            {L"-", false, 0},
            {L"99999999999999999999", false, 0},
    };

    for (const auto &c : cases) {
        // As with the reals, -99 shows whether a refused text touched the output.
        int value = -99;
        EXPECT_EQ(TavoUserInteraction::string2Int(c.text, static_cast<int>(std::wcslen(c.text)),
                                                  value),
                  c.ok)
                << c.text;
        EXPECT_EQ(value, c.ok ? c.value : -99) << c.text;
    }
}

// With no active document the last point and the elevation count as zero, so "@" gives the origin
// and "@1,1" the same point as "1,1". A star may follow "@" or "#" but not precede "@" or be
// doubled. A trailing comma, as in "1,2,", still makes the input three-dimensional, with the
// default Z.
TEST(TavoInputParsing, TypedValuesWithoutADocument)
{
    const struct
    {
        const wchar_t *text;
        // Expected kind: 0 for a point of two coordinates, 1 for a point with a third coordinate,
        // a polar point or a bare "@", 2 for a single number, 3 for an angle alone, and 4 for
        // refused text.
        int code;
        // The number of kind 2 or 3 is in x, and an angle stays in degrees as typed (45 for
        // "<45"). "10<0<90" is distance, angle in the plane and angle out of it: x = 10·cos 90° =
        // 0 and z = 10·sin 90° = 10.
        double x, y, z;
    } cases[] = {
            {L"1,2", 0, 1, 2, 0},      {L"1,2,3", 1, 1, 2, 3},    {L"1,2,", 1, 1, 2, 0},
            {L"1,2,3,4", 4, 0, 0, 0},  {L"*@1,1", 4, 0, 0, 0},    {L"@*", 4, 0, 0, 0},
            {L"@", 1, 0, 0, 0},        {L"10<0<90", 1, 0, 0, 10}, {L"<45", 3, 45, 0, 0},
            {L"10", 2, 10, 0, 0},      {L"3/4", 2, 0.75, 0, 0},   {L"@1,1", 0, 1, 1, 0},
            {L"#1,1", 0, 1, 1, 0},     {L"*1,2", 0, 1, 2, 0},     {L"@*1,1", 0, 1, 1, 0},
            {L"10<90,5", 1, 0, 10, 5}, {L"@#1,1", 4, 0, 0, 0},    {L"**1,1", 4, 0, 0, 0},
            {L"1<2<3<4", 4, 0, 0, 0},  {L"x,1", 4, 0, 0, 0},      {L"<", 4, 0, 0, 0},
            {L"", 4, 0, 0, 0},         {L"@*<45", 4, 0, 0, 0},    {L"@<45", 3, 45, 0, 0},
            {L"1@2", 4, 0, 0, 0},      {L"5*", 4, 0, 0, 0},
    };

    for (const auto &c : cases) {
        // The sevens show that refused text zeroes all three values, unlike string2Real, which
        // leaves its output as it was.
        double out[3] = {7.0, 7.0, 7.0};
        ASSERT_EQ(parsingValue(c.text, out), c.code) << c.text;
        EXPECT_NEAR(out[0], c.x, 1e-12) << c.text;
        EXPECT_NEAR(out[1], c.y, 1e-12) << c.text;
        EXPECT_NEAR(out[2], c.z, 1e-12) << c.text;
    }
    double out[3] = {7.0, 7.0, 7.0};
    EXPECT_EQ(TavoUserInteraction::string2Value(nullptr, 3, out), 4);
    // Even a null text clears the output.
    EXPECT_EQ(out[0], 0.0);
    EXPECT_EQ(TavoUserInteraction::string2Value(L"1,2", 0, out), 4);
    // Cut to one character, "1,2" is the plain number 1 and so changes from kind 0 to kind 2.
    EXPECT_EQ(TavoUserInteraction::string2Value(L"1,2", 1, out), 2);
    EXPECT_EQ(out[0], 1.0);
}

// A drawing whose header gives ANGBASE, ANGDIR and ELEVATION, and an active document whose
// LASTPOINT is (100, 200, 300).
class TavoInputParsingDoc : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running, so no test goes on without the
    // variable maps.
    void SetUp() override
    {
        ASSERT_TRUE(maps.started);
        // The three coordinates differ, so a relative result that mixes up its axes is noticed.
        document.data._currentLastX().lastPoint.set(100.0, 200.0, 300.0);
    }

    // Members are built in this order and destroyed in reverse, so the drawing exists before the
    // maps and the document and outlives both.
    PvSysvarTestDrawing drawing;
    PvSysvarMapsScope maps;
    PvTestActiveDocument document;
};

// The typed angle is counted from ANGBASE, clockwise when ANGDIR is set: with a base of a quarter
// turn 10<0 becomes (0, 10). The direction also turns the angle out of the plane, so clockwise
// 10<0<90 ends at z = -10. A relative point adds its offset to the last point: "@10<90,4" gives
// (100, 200 + 10, 300 + 4).
TEST_F(TavoInputParsingDoc, PolarPointsFollowAngbaseAndAngdir)
{
    KtDbDatabase *db = drawing.database();

    const struct
    {
        const wchar_t *text;
        bool clockwise;
        // In radians, while the angles in the text are in degrees.
        double angBase;
        double x, y, z;
    } cases[] = {
            {L"10<90", false, 0.0, 0, 10, 0},
            {L"10<90", true, 0.0, 0, -10, 0},
            {L"10<0", false, 1.5707963267948966, 0, 10, 0},
            {L"10<0<90", false, 0.0, 0, 0, 10},
            {L"10<0<90", true, 0.0, 0, 0, -10},
            {L"10<90,4", false, 0.0, 0, 10, 4},
            {L"@10<0", false, 0.0, 110, 200, 300},
            {L"@10<90,4", false, 0.0, 100, 210, 304},
            {L"@10<0<90", false, 0.0, 100, 200, 310},
    };

    for (const auto &c : cases) {
        // Both settings stay in the drawing from one row to the next, so each row sets them before
        // it parses.
        ASSERT_EQ(db->setAngdir(c.clockwise), Tavo::eOk);
        ASSERT_EQ(db->setAngbase(c.angBase), Tavo::eOk);
        double out[3] = {};
        ASSERT_EQ(parsingValue(c.text, out), 1) << c.text;
        EXPECT_NEAR(out[0], c.x, 1e-9) << c.text << " " << c.clockwise;
        EXPECT_NEAR(out[1], c.y, 1e-9) << c.text << " " << c.clockwise;
        EXPECT_NEAR(out[2], c.z, 1e-9) << c.text << " " << c.clockwise;
    }
}

// A missing Z takes the elevation, and a relative point then adds that to the last point: "@1,1"
// has z = 300 + 2.5, but "@1,1,1" has z = 300 + 1. A bare "@" is the last point itself, without
// the elevation.
TEST_F(TavoInputParsingDoc, RelativePointsStartAtLastpointAndZAtTheElevation)
{
    ASSERT_EQ(drawing.database()->setElevation(2.5), Tavo::eOk);

    const struct
    {
        const wchar_t *text;
        int code;
        double x, y, z;
    } cases[] = {
            {L"1,2", 0, 1, 2, 2.5},        {L"1,2,", 1, 1, 2, 2.5},       {L"@", 1, 100, 200, 300},
            {L"@1,1", 0, 101, 201, 302.5}, {L"@1,1,1", 1, 101, 201, 301}, {L"#1,1", 0, 1, 1, 2.5},
    };

    for (const auto &c : cases) {
        double out[3] = {};
        ASSERT_EQ(parsingValue(c.text, out), c.code) << c.text;
        EXPECT_DOUBLE_EQ(out[0], c.x) << c.text;
        EXPECT_DOUBLE_EQ(out[1], c.y) << c.text;
        EXPECT_DOUBLE_EQ(out[2], c.z) << c.text;
    }
}

// A "*" gives world coordinates, which the drawing's current UCS (origin (10, 0, 0) here) turns
// into the UCS coordinates every typed point is in.
TEST_F(TavoInputParsingDoc, WorldPointsAreCarriedIntoTheCurrentUcs)
{
    KtDbHeaderVar &header = KtDbImpDatabase::of(drawing.database())->headerVar();
    ASSERT_EQ(header.setUcsorg(KtGePoint3d(10.0, 0.0, 0.0)), Tavo::eOk);

    // "*11,2" loses the UCS origin: x = 11 - 10 = 1. With "@" the conversion comes first and the
    // last point is added after it, so "@*11,1" gives x = 100 + 1. The polar row expects (0, 10,
    // 0), without the origin taken off.
    const struct
    {
        const wchar_t *text;
        int code;
        double x, y, z;
    } cases[] = {
            {L"*11,2", 0, 1, 2, 0},        {L"11,2", 0, 11, 2, 0},  {L"*11,2,3", 1, 1, 2, 3},
            {L"@*11,1", 0, 101, 201, 300}, {L"#*11,1", 0, 1, 1, 0}, {L"*10<90", 1, 0, 10, 0},
    };

    for (const auto &c : cases) {
        double out[3] = {};
        ASSERT_EQ(parsingValue(c.text, out), c.code) << c.text;
        EXPECT_NEAR(out[0], c.x, 1e-12) << c.text;
        EXPECT_NEAR(out[1], c.y, 1e-12) << c.text;
        EXPECT_NEAR(out[2], c.z, 1e-12) << c.text;
    }
}

// The prefix marks are skipped and recorded as bits: the apostrophe is 2, and "_" and "." with it
// make 7. An opening parenthesis or "!" gives 8. A lone apostrophe sets its bit but stays in the
// returned text.
TEST(TavoInputParsing, PrefixStatesAndAngles)
{
    const struct
    {
        const wchar_t *text;
        const wchar_t *rest;
        unsigned states;
    } cases[] = {
            {L"LINE", L"LINE", 0}, {L"'_.LINE", L"LINE", 7}, {L"(+ 1 2)", L"+ 1 2)", 8},
            {L"!x", L"x", 8},      {L"'", L"'", 2},          {L"", L"", 0},
    };

    for (const auto &c : cases) {
        // Starting with all bits set proves that the states are assigned, not merged into the old
        // value: "LINE" must come back as 0.
        std::uint8_t states = 0xFF;
        EXPECT_EQ(std::wstring(tavoGetCmdStrPrefixStates(c.text, states)), c.rest);
        EXPECT_EQ(states, c.states) << c.text;
    }
    std::uint8_t states = 0xFF;
    EXPECT_EQ(tavoGetCmdStrPrefixStates(nullptr, states), nullptr);
    // The states are cleared even when there is no text to read.
    EXPECT_EQ(states, 0);
    EXPECT_DOUBLE_EQ(pvAngleToRadian(180.0), 3.141592653589793);
}

namespace {

// The procedures are registered as plain function addresses and take no arguments, so they can
// report their runs only through globals.
int g_parsingProcRuns = 0;
int g_parsingOtherRuns = 0;

void parsingProc()
{
    ++g_parsingProcRuns;
}

void parsingOtherProc()
{
    ++g_parsingOtherRuns;
}

} // namespace

TEST(TavoInputParsing, TransparentProceduresAreKeptByUpperCaseName)
{
    // The counters outlive the test, so they are reset in case it is repeated in the same process.
    g_parsingProcRuns = g_parsingOtherRuns = 0;
    EXPECT_FALSE(TavoUserInteraction::registerTransparentExecuteProc(nullptr, &parsingProc));
    EXPECT_FALSE(TavoUserInteraction::registerTransparentExecuteProc(L"", &parsingProc));
    EXPECT_FALSE(TavoUserInteraction::registerTransparentExecuteProc(L"PGRID", nullptr));
    ASSERT_TRUE(TavoUserInteraction::registerTransparentExecuteProc(L"pgrid", &parsingProc));
    // The same name in another case is the same entry: the first procedure stays.
    EXPECT_FALSE(TavoUserInteraction::registerTransparentExecuteProc(L"PGRID", &parsingOtherProc));
    TavoUserInteraction::executeTransparentProc(L"PGrid");
    EXPECT_EQ(g_parsingProcRuns, 1);
    EXPECT_EQ(g_parsingOtherRuns, 0);

    // The name starts after the last apostrophe: "10,'x'pgrid" yields PGRID, not the text after
    // the first one.
    TavoTextEditorBuffer buffer;
    const std::wstring typed = L"10,'x'pgrid";
    typed.copy(buffer.text, typed.size());
    // The buffer's length counts the terminator, here 11 + 1 = 12.
    buffer.length = static_cast<int>(typed.size()) + 1;
    // A dummy address that must not be read; it and the -1 below show that the call writes both
    // outputs.
    wchar_t *name = reinterpret_cast<wchar_t *>(1);
    int length = -1;
    // This must be fatal, since going on would read the dummy address as a string.
    ASSERT_TRUE(TavoUserInteraction::parseAsTransparentProc(&buffer, name, length));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::wstring(name), L"PGRID");
    // One more than the five letters of the name.
    EXPECT_EQ(length, 6);
    // The returned name belongs to the caller and is released with ktutDelBuffer. The pointer
    // keeps the freed address until the next parse resets it to null, which the loop below checks.
    void *block = name;
    ktutDelBuffer(block);

    // A tail that names nothing, an empty tail and a text without apostrophe.
    for (const wchar_t *text : {L"a'pgri", L"pgrid'", L"pgrid"}) {
        TavoTextEditorBuffer other;
        std::wcsncpy(other.text, text, TavoTextEditorBuffer::kCapacity - 1);
        ASSERT_FALSE(TavoUserInteraction::parseAsTransparentProc(&other, name, length)) << text;
        EXPECT_EQ(name, nullptr);
    }
    EXPECT_FALSE(TavoUserInteraction::parseAsTransparentProc(nullptr, name, length));
    EXPECT_EQ(length, 0);

    // Registration goes through static functions and would outlast this test, so the entry is
    // removed, again under a name in another case. Running the removed name then does nothing, and
    // the count stays at 1.
    TavoUserInteraction::unregisterTransparentExecuteProc(L"Pgrid");
    TavoUserInteraction::executeTransparentProc(L"PGRID");
    EXPECT_EQ(g_parsingProcRuns, 1);
    EXPECT_EQ(TavoUserInteraction::findTransparentExecuteProc(L"PGRID"), nullptr);
}

namespace {

// An object-snap manager that counts how often it rebuilds its modes from OSMODE.
class ParsingOSnapManager : public TavoOSnapManager
{
public:
    void applySysOsMode() override { ++rebuilt; }

    int rebuilt = 0;
};

// Graphics whose object-snap manager records the mode word it is given.
class ParsingOSnapGraphics : public TavoGraphics
{
public:
    TavoOSnapManager *osnapManager() const override { return &manager; }

    // Mutable because osnapManager() is const but hands out a pointer through which the manager
    // can be changed.
    mutable ParsingOSnapManager manager;
};

} // namespace

// Keywords are matched as whole words, not as prefixes of a longer name: "end" and "ENDP" match,
// while "e" and "ENDPOINT" do not.
TEST(TavoInputParsing, OverrideKeywordsSetTheModeWordIgnoringCase)
{
    PvTestActiveDocument document;
    ParsingOSnapGraphics graphics;
    // The interaction is given no graphics itself; it reaches the manager through the active
    // document.
    document.activeGraphics = &graphics;
    TavoUserInteraction interaction;

    const struct
    {
        const wchar_t *keyword;
        bool ok;
        unsigned mode;
    } cases[] = {
            {L"end", true, 0x1},    {L"ENDP", true, 0x1},    {L"Mid", true, 0x2},
            {L"non", true, 0x0},    {L"tan", true, 0x8000},  {L"APPINT", true, 0x800},
            {L"ext", true, 0x1000}, {L"ENDPOINT", false, 0}, {L"", false, 0},
            {L"e", false, 0},
    };

    for (const auto &c : cases) {
        // "non" is a valid keyword whose mode is 0, so the word starts at a value no keyword sets;
        // otherwise a written 0 would look like an untouched word.
        graphics.manager.inputContext().modeWord = 0xABCD;
        EXPECT_EQ(interaction.setSubstituteOSnapMode(c.keyword, false), c.ok) << c.keyword;
        EXPECT_EQ(graphics.manager.inputContext().modeWord, c.ok ? c.mode : 0xABCDu) << c.keyword;
    }
    EXPECT_FALSE(interaction.setSubstituteOSnapMode(nullptr, true));
    // The override lasts until the manager takes its modes from OSMODE again.
    EXPECT_EQ(graphics.manager.rebuilt, 0);
    interaction.restoreOSnapMode();
    EXPECT_EQ(graphics.manager.rebuilt, 1);
    // Without graphics a keyword still matches and nothing is written.
    document.activeGraphics = nullptr;
    EXPECT_TRUE(interaction.setSubstituteOSnapMode(L"MID", false));
}

TEST(TavoInputParsing, AnOverrideNamesTheModeOnTheCommandLine)
{
    // No snap manager is set up here: the message goes to the drawing's host, which collects it as
    // text to compare.
    PvSysvarTestDrawing drawing;
    TavoUserInteraction interaction;
    ASSERT_TRUE(interaction.setSubstituteOSnapMode(L"endp", true));
    EXPECT_EQ(drawing.host().printed, L"Current object snap mode: EndPoint");
    drawing.host().printed.clear();
    ASSERT_TRUE(interaction.setSubstituteOSnapMode(L"App", true));
    EXPECT_EQ(drawing.host().printed, L"Current object snap mode: Apparent Intersection");
    drawing.host().printed.clear();
    // A match with the flag off and a failed match with it on both print nothing, so one check of
    // the empty text covers the two calls.
    EXPECT_TRUE(interaction.setSubstituteOSnapMode(L"MID", false));
    EXPECT_FALSE(interaction.setSubstituteOSnapMode(L"ENDPOINT", true));
    EXPECT_EQ(drawing.host().printed, L"");
}

TEST(TavoInputParsing, TrackingWordsAreRecordedUnlessTheyClashWithWhatIsPending)
{
    TavoUserInteraction interaction;

    // The steps share one interaction, so their order matters. The second filter is refused
    // because .XY is pending, and "MID" because _ENDP is already recorded. "end" is no such clash,
    // as _ENDP is accepted straight after it.
    const struct
    {
        const wchar_t *text;
        bool ok;
    } steps[] = {
            {L".XY", true},  {L".xy", false},   {L".Q", false},  {L"TT", false},
            {L"FROM", true}, {L"_M2P", true},   {L"end", false}, {L"_ENDP", true},
            {L"MID", false}, {L"PGRID", false}, {L"", false},
    };

    for (const auto &step : steps)
        EXPECT_EQ(interaction.parseStringToTrackingStatus(step.text), step.ok) << step.text;
    // The refused steps left no trace: the filter is still the first one and temporary tracking is
    // off.
    EXPECT_EQ(interaction.pointFilter(), TavoUserInteraction::kFilterXY);
    EXPECT_TRUE(interaction.fromPending());
    EXPECT_TRUE(interaction.midBetweenPending());
    EXPECT_FALSE(interaction.tempTracking());
    EXPECT_EQ(interaction.trackingOsnap(), 1);
    EXPECT_FALSE(interaction.parseStringToTrackingStatus(nullptr));

    // Temporary tracking first: a from point is refused afterwards.
    TavoUserInteraction tracking;
    EXPECT_TRUE(tracking.parseStringToTrackingStatus(L"_TT"));
    EXPECT_FALSE(tracking.parseStringToTrackingStatus(L"FROM"));
    // The order is one-sided: a filter is accepted after temporary tracking, but above "TT" was
    // refused after a filter. The letters of a filter may come in either order, so .ZX is the XZ
    // filter.
    EXPECT_TRUE(tracking.parseStringToTrackingStatus(L".ZX"));
    EXPECT_EQ(tracking.pointFilter(), TavoUserInteraction::kFilterXZ);
    EXPECT_TRUE(tracking.parseStringToTrackingStatus(L"NEA"));
    // Not a single bit like the keyword modes of setSubstituteOSnapMode, so the two values are not
    // interchangeable.
    EXPECT_EQ(tracking.trackingOsnap(), 13);
}

TEST_F(TavoInputParsingDoc, APointWithoutZLiesAtTheActiveViewportsElevation)
{
    // ELEVATION, the UCS origin's Z of 7 and the initial 9 all differ from the expected 0, so the
    // result shows which source was used.
    ASSERT_EQ(drawing.database()->setElevation(2.5), Tavo::eOk);
    TavoGraphics graphics;
    TavoViewport viewport;
    viewport.initialize(&graphics, nullptr, nullptr);
    (void)viewport.shallowSetUCS(KtGePoint3d(0, 0, 7), KtGeVector3d::kXAxis, KtGeVector3d::kYAxis,
                                 KtGeVector3d::kZAxis);
    document.viewport = &viewport;
    double out[3] = {9, 9, 9};
    ASSERT_EQ(parsingValue(L"1,2", out), 0);
    EXPECT_EQ(out[2], 0.0) << "a shallow UCS has no elevation";
    // A typed Z takes the place of any elevation and makes the point kind 1.
    ASSERT_EQ(parsingValue(L"1,2,3", out), 1);
    EXPECT_EQ(out[2], 3.0);

    // Without an active viewport of the graphics, ELEVATION.
    document.viewport = nullptr;
    ASSERT_EQ(parsingValue(L"1,2", out), 0);
    EXPECT_EQ(out[2], 2.5);
}
