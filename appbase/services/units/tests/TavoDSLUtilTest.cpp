/*
 * Runs DIESEL texts through the evaluator and compares the resulting text and the success flag.
 * TavoDSLUtilTest replaces the evaluator's host hooks with fakes that answer from the globals
 * below, while TavoDSLUtilDrawingTest keeps the default hooks and provides a drawing, the
 * system-variable maps and an active document. Numbers are formatted by lending the document's
 * alternate unit and precision to the formatter for a moment, so several tests check that both
 * values are back afterwards. Hooks and globals are shared by the whole process, so SetUp must set
 * them afresh and TearDown must put the default hooks back.
 */
#include "TavoDSLUtil.h"

#include "KtDbDatabase.h"
#include "KtDbPredefinedClasses.h"
#include "PvAppBaseCommaLocale.h"
#include "PvDbTestHost.h"
#include "PvSysvarTestSupport.h"
#include "PvTestActiveDocument.h"
#include "TavoDSLFuzzDriver.h"
#include "TavoImpInternalServices.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>

using namespace TavoDSLUtil;

namespace {

// The variables the fake reader answers, and the fake document's alternate units.
struct FakeVar
{
    // The result code that picks the member to use: integers take values[0], RTSTR takes the text,
    // and other codes take the three numbers.
    short type;
    double values[3];
    std::wstring text;
};

// Looked up by the exact name, so unlike the real variable table this reader does not accept
// another letter case.
std::map<std::wstring, FakeVar> g_fakeVars;
// When set, this answers instead of g_fakeVars, for tests whose answer changes from one read to
// the next.
std::function<int(const wchar_t *, resbuf &)> g_fakeReader;
short g_altUnit = 3;
short g_altPrecision = 5;
// When false, the two alternate-unit hooks fail, as they would with no document open.
bool g_hasDocument = true;
// Counts the successful changes. Finding the old units after a call proves little by itself; a
// count above zero shows that they were changed and put back.
int g_altSets = 0;

// Stands in for the variable reader. An unknown name gives RTERROR, which getvar must turn into a
// failed expression.
int fakeGetVar(const wchar_t *name, resbuf &value)
{
    if (g_fakeReader)
        return g_fakeReader(name, value);
    const auto found = g_fakeVars.find(name);
    if (found == g_fakeVars.end())
        return RTERROR;
    const FakeVar &v = found->second;
    value.restype = v.type;
    switch (v.type) {
    case RTSHORT:
        value.resval.rint = static_cast<short>(v.values[0]);
        break;
    case RTLONG:
        // Goes through a signed 32-bit value so that -1 sets the full 32 bits, which getvar is
        // then expected to print as 4294967295.
        value.resval.rlong = static_cast<std::int32_t>(static_cast<long long>(v.values[0]));
        break;
    case RTSTR:
        // The member shares its storage with the numbers of the union, so the pointer is cleared
        // before the string function sees it.
        value.resval.rstring = nullptr;
        (void)ktutNewString(v.text.c_str(), value.resval.rstring);
        break;
    // Reals, angles and points end up here. A real occupies the same storage as the first
    // coordinate, so writing three numbers serves a single one too.
    default:
        for (int i = 0; i < 3; ++i)
            value.resval.rpoint[i] = v.values[i];
        break;
    }
    return RTNORM;
}

// Leaves both outputs as they are when it returns false, so a caller has to look at the result
// before using them.
bool fakeGetAltUnits(short &unit, short &precision)
{
    if (!g_hasDocument)
        return false;
    unit = g_altUnit;
    precision = g_altPrecision;
    return true;
}

// Changes both values together or, without a document, neither, and a refused call is not counted.
bool fakeSetAltUnits(short unit, short precision)
{
    if (!g_hasDocument)
        return false;
    ++g_altSets;
    g_altUnit = unit;
    g_altPrecision = precision;
    return true;
}

// Internal services that answer the fake document's alternate units to the formatter, and the
// formatter's default without a document.
class DslTestInternalServices : public PvDbTestInternalServices
{
public:
    // This is the path by which the formatter sees what the evaluator has just put into the fake
    // document. Without a document the base class answers, which leads to the formatter's default.
    short GetAltUnitCurDoc() override
    {
        short unit = 0, precision = 0;
        return fakeGetAltUnits(unit, precision) ? unit
                                                : PvDbTestInternalServices::GetAltUnitCurDoc();
    }

    short GetAltPrecisionCurDoc() override
    {
        short unit = 0, precision = 0;
        return fakeGetAltUnits(unit, precision) ? precision
                                                : PvDbTestInternalServices::GetAltPrecisionCurDoc();
    }
};

using DslTestHost = PvDbTestHostWith<DslTestInternalServices>;

// A host whose internal services are the application's, which read the active document.
using DslApplicationHost = PvDbTestHostWith<TavoImpInternalServices>;

// A host (so that the formatter asks for the alternate units), a decimal drawing's variables
// and a document whose alternate units are 3 and 5.
class TavoDSLUtilTest : public ::testing::Test
{
protected:
    // Refills the fake variables and the globals for each test, because tests change them and they
    // outlive the fixture.
    void SetUp() override
    {
        pvDbTestStartRuntime();
        m_host = std::make_unique<PvDbTestHostScopeWith<DslTestHost>>();
        g_fakeVars = {{L"LUNITS", {RTSHORT, {2}, {}}},
                      {L"LUPREC", {RTSHORT, {4}, {}}},
                      {L"DIMZIN", {RTSHORT, {0}, {}}}};
        g_fakeReader = nullptr;
        g_altUnit = 3;
        g_altPrecision = 5;
        g_hasDocument = true;
        g_altSets = 0;
        // A reference to the process-wide hooks, so these assignments take effect for later
        // evaluations at once.
        TavoDSLHostHooks &hooks = tavoDSLHostHooks();
        hooks.getVar = &fakeGetVar;
        hooks.getAltUnits = &fakeGetAltUnits;
        hooks.setAltUnits = &fakeSetAltUnits;
    }

    void TearDown() override
    {
        // The default hooks come back first, so that the fakes are out of use before the host goes
        // away.
        tavoDSLHostHooks() = TavoDSLHostHooks();
        // A test's reader may refer to local variables of that test, which are gone by now, so it
        // must not survive into the next one.
        g_fakeReader = nullptr;
        m_host.reset();
    }

    // Held by pointer because the host may only be created after the runtime has been started in
    // SetUp.
    std::unique_ptr<PvDbTestHostScopeWith<DslTestHost>> m_host;
};

// The output is compared for failing rows too, since a failed evaluation still delivers text, with
// $? at the point of failure.
struct Case
{
    const char *name;
    const wchar_t *input;
    const wchar_t *output;
    bool ok;
};

void expectCases(const Case *cases, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.name);
        // A new output for each row, as text already in it counts towards the length limit.
        KtString out;
        EXPECT_EQ(EvaluteDSLsInString(KtString(c.input), out), c.ok);
        EXPECT_STREQ(out.kwszPtr(), c.output);
    }
}

// Returns the output text for single checks. The success flag is optional, because for many texts
// the $? in the output already tells of the failure.
std::wstring evaluate(const std::wstring &input, bool *ok = nullptr)
{
    KtString out;
    const bool result = EvaluteDSLsInString(KtString(input.c_str()), out);
    if (ok)
        *ok = result;
    return out.kwszPtr();
}

} // namespace

TEST_F(TavoDSLUtilTest, ArithmeticAndComparisons)
{
    // Without arguments the functions give a neutral value: 0 for sum, difference and quotient, 1
    // for product and for and. A divisor nearer to zero than 1e-6 counts as zero, and numbers
    // 1e-11 apart count as equal. The bit functions read C prefixes: 0x10 is 16 and 010 is 8, so
    // or gives 24, while 12 and 10 share only the bit worth 8.
    const Case cases[] = {
            {"sum", L"$(+,1,2)", L"3", true},
            {"difference of three", L"$(-,10,4,1)", L"5", true},
            {"product", L"$(*,2,2.5)", L"5", true},
            {"quotient", L"$(/,7,2)", L"3.5", true},
            {"division by zero", L"$(/,1,0)", L"$?", false},
            {"divisor within 1e-6 of zero", L"$(/,1,0.0000009)", L"$?", false},
            {"empty sum", L"$(+)", L"0", true},
            {"empty difference", L"$(-)", L"0", true},
            {"empty product", L"$(*)", L"1", true},
            {"empty quotient", L"$(/)", L"0", true},
            {"single factor", L"$(*,3)", L"3", true},
            {"not a number", L"$(+,1,x)", L"$?", false},
            {"nested arguments", L"$(+,$(*,2,3),1)", L"7", true},
            {"equal within 1e-10", L"$(=,1,1.00000000001)", L"1", true},
            {"not equal", L"$(!=,1,2)", L"1", true},
            {"less", L"$(<,1,2)", L"1", true},
            {"greater", L"$(>,1,2)", L"0", true},
            {"at most", L"$(<=,3,2)", L"0", true},
            {"at least", L"$(>=,2,2)", L"1", true},
            {"comparison of one", L"$(=,1)", L"$?", false},
            {"fix truncates toward zero", L"$(fix,-2.7)", L"-2", true},
            {"fix of a huge value", L"$(fix,1e300)", L"$?", false},
            {"and", L"$(and,12,10)", L"8", true},
            {"and of none", L"$(and)", L"1", true},
            {"xor", L"$(xor,5,3)", L"6", true},
            {"or of hexadecimal and octal", L"$(or,0x10,010)", L"24", true},
    };
    expectCases(cases, std::size(cases));
}

TEST_F(TavoDSLUtilTest, TextFunctions)
{
    // Positions in substr start at 1, so 2,3 of abcdef gives bcd, and a start of 0 or past the end
    // gives an empty text without an error. The branch that if does not choose is left alone, or
    // $(foo) would fail the row. A function name may itself be an expression: substr of xupper
    // from 2 yields upper.
    const Case cases[] = {
            {"if true", L"$(if,$(=,1,1),yes,no)", L"yes", true},
            {"if false without else", L"$(if,0,x)", L"", true},
            {"if with one argument", L"$(if,1)", L"$?", false},
            {"only the chosen branch runs", L"$(if,1,ok,$(foo))", L"ok", true},
            {"substr", L"$(substr,abcdef,2,3)", L"bcd", true},
            {"substr to the end", L"$(substr,abcdef,4)", L"def", true},
            {"substr past the end", L"$(substr,abc,5)", L"", true},
            {"substr before the start", L"$(substr,abc,0)", L"", true},
            {"substr of one argument", L"$(substr,abc)", L"$?", false},
            {"substr of none", L"$(substr)", L"", true},
            {"strlen", L"$(strlen,abc)", L"3", true},
            {"upper", L"$(upper,abc)", L"ABC", true},
            {"names are case-sensitive", L"$(UPPER,abc)", L"$?", false},
            {"upper of none", L"$(upper)", L"", true},
            {"eq", L"$(eq,ab,ab)", L"1", true},
            {"eq is case-sensitive", L"$(eq,ab,AB)", L"0", true},
            {"getenv", L"$(getenv,PATH)", L"", true},
            {"getenv of none", L"$(getenv)", L"$?", false},
            {"eval", L"$(eval,\"$(+,1,2)\")", L"3", true},
            {"the name is evaluated", L"$($(substr,xupper,2),abc)", L"ABC", true},
    };
    expectCases(cases, std::size(cases));
}

TEST_F(TavoDSLUtilTest, PlainTextQuotesAndErrors)
{
    // The first failure ends the output: x$(foo)y gives x$? and the y is lost. Quotes keep an
    // expression from running and are dropped themselves. A dollar sign not followed by a
    // parenthesis is ordinary text, while an opened expression that is not closed is an error.
    const Case cases[] = {
            {"text around", L"a$(+,1,2)b$(+,3,4)", L"a3b7", true},
            {"unknown function stops", L"x$(foo)y", L"x$?", false},
            {"quotes are dropped", L"\"ab\"c", L"abc", true},
            {"doubled quote in quotes", L"\"a\"\"b\"", L"a\"b", true},
            {"expression in quotes is copied", L"\"$(+,1,2)\"", L"$(+,1,2)", true},
            {"lone dollar", L"a$b$", L"a$b$", true},
            {"quoted comma in an item", L"$(strlen,\"a,b\")", L"3", true},
            {"an item's quote quotes its text", L"$(strlen,\"a\"\"b\")", L"2", true},
            {"unterminated expression", L"a$(+,1", L"a$?", false},
            {"empty name", L"$()", L"$?", false},
    };
    expectCases(cases, std::size(cases));
}

TEST_F(TavoDSLUtilTest, ItemsAndLengthLimits)
{
    // The name + and 14 arguments make 15 items, the most one expression may hold. As each
    // argument is 1, the sum also counts them.
    std::wstring fifteen = L"$(+";
    for (int i = 0; i < 14; ++i)
        fifteen += L",1";
    EXPECT_EQ(evaluate(fifteen + L")"), L"14") << "a name and 14 arguments";
    EXPECT_EQ(evaluate(fifteen + L",1)"), L"$?") << "a 16th item";

    const std::wstring long480(480, L'a');
    EXPECT_EQ(evaluate(L"$(strlen," + long480 + L")"), L"480");
    // One character more than an item may hold fails the expression, and the text behind it is
    // dropped as after other failures.
    EXPECT_EQ(evaluate(L"$(strlen," + long480 + L"a)tail"), L"$?") << "an item of 481";

    bool ok = false;
    const std::wstring plain(490, L'p');
    // Plain text is cut at 481 characters and marked with " $(++)". The expression behind it is
    // not evaluated, and the call still succeeds.
    EXPECT_EQ(evaluate(plain + L"$(+,1,2)", &ok), std::wstring(481, L'p') + L" $(++)");
    EXPECT_TRUE(ok) << "overlong plain text ends the output but is no error";

    const std::wstring filled(470, L'f');
    // 470 characters and a result of 12 would make 482, past the limit of 480. The result is left
    // out as a whole, the mark takes its place, and here the call fails.
    EXPECT_EQ(evaluate(filled + L"$(upper,abcdefghijkl)", &ok), filled + L" $(++)");
    EXPECT_FALSE(ok) << "a result that does not fit";
    EXPECT_EQ(evaluate(filled + L"$(upper,abcdefghij)", &ok), filled + L"ABCDEFGHIJ");
    EXPECT_TRUE(ok) << "480 together fit";

    KtString full(std::wstring(481, L'o').c_str());
    EXPECT_FALSE(EvaluteDSLsInString(KtString(L"x"), full)) << "an output already past 480";
}

// Each read of CHAIN answers a text that holds the next "eval" until `chained` reads are done.
TEST_F(TavoDSLUtilTest, EvalNestsFifteenDeep)
{
    // The first eval and 14 chained ones make 15, the deepest nesting allowed. One more link in
    // the chain must fail.
    for (const int chained : {14, 15}) {
        SCOPED_TRACE(chained);
        int reads = 0;
        // Refers to the counter of this round of the loop, so getvar must not be used after the
        // round has ended. The checks below the loop keep to that.
        g_fakeReader = [&reads, chained](const wchar_t *name, resbuf &value) {
            if (std::wcscmp(name, L"CHAIN") != 0)
                return RTERROR;
            value.restype = RTSTR;
            value.resval.rstring = nullptr;
            // With 14 chained reads, reads 1 to 14 answer with another eval and the 15th answers
            // "done", which then travels back out through the levels.
            const wchar_t *text = ++reads <= chained ? L"$(eval,$(getvar,CHAIN))" : L"done";
            return ktutNewString(text, value.resval.rstring) == Tavo::eOk ? RTNORM : RTERROR;
        };
        bool ok = false;
        const std::wstring out = evaluate(L"$(eval,$(getvar,CHAIN))", &ok);
        if (chained == 14) {
            EXPECT_TRUE(ok) << "15 evaluations";
            EXPECT_EQ(out, L"done");
        } else {
            EXPECT_FALSE(ok) << "the 16th eval is entered at depth 15";
            EXPECT_EQ(out, L"$?");
            // The 16th eval is refused before its argument is evaluated, otherwise CHAIN would
            // have been read a 16th time.
            EXPECT_EQ(reads, 15);
        }
    }
    // Nested unquoted, every eval runs with its argument before the depth is raised.
    std::wstring nested = L"1";
    for (int i = 0; i < 20; ++i)
        nested = L"$(eval," + nested + L")";
    // Twenty levels pass here although the chain above stops at 15, because depth grows only for
    // text that an eval runs, not for arguments nested in the source.
    EXPECT_EQ(evaluate(nested), L"1");
    // eval takes exactly one argument, so a text with a comma has to be quoted.
    EXPECT_EQ(evaluate(L"$(eval,a,b)"), L"$?");
}

TEST_F(TavoDSLUtilTest, GetvarWritesEachKindOfValue)
{
    // One variable for each kind of result that getvar can meet, added to the three that SetUp
    // provides.
    g_fakeVars[L"VIEWSIZE"] = {RTREAL, {12.5}, {}};
    g_fakeVars[L"ANGBASE"] = {RTANG, {0.25}, {}};
    g_fakeVars[L"LIMMAX"] = {RTPOINT, {12, 9.5}, {}};
    g_fakeVars[L"LASTPOINT"] = {RT3DPOINT, {1, 2.25, -3}, {}};
    g_fakeVars[L"BIGLONG"] = {RTLONG, {-1}, {}};
    g_fakeVars[L"CLAYER"] = {RTSTR, {}, L"Walls"};
    // The fake reader answers this one with RTNORM, so the failure expected below comes from
    // getvar having no text for the kind, not from a missing variable.
    g_fakeVars[L"ENAME"] = {RB_ENAME, {}, {}};
    const std::wstring name81(81, L'N');
    // Stored under the first 80 characters. If getvar shortened a name of 81 characters instead of
    // refusing it, it would find this entry and print 7 in place of $?.
    g_fakeVars[name81.substr(0, 80)] = {RTSHORT, {7}, {}};
    const Case cases[] = {
            {"16-bit integer", L"$(getvar,LUNITS)", L"2", true},
            {"leading blanks skipped", L"$(getvar,  LUNITS)", L"2", true},
            {"real", L"$(getvar,VIEWSIZE)", L"12.5", true},
            {"angle", L"$(getvar,ANGBASE)", L"0.25", true},
            {"2D point", L"$(getvar,LIMMAX)", L"12,9.5", true},
            {"3D point", L"$(getvar,LASTPOINT)", L"1,2.25,-3", true},
            {"32-bit integer unsigned", L"$(getvar,BIGLONG)", L"4294967295", true},
            {"string", L"$(getvar,CLAYER)", L"Walls", true},
            {"a kind without text", L"$(getvar,ENAME)", L"$?", false},
            {"unknown variable", L"$(getvar,NOSUCH)", L"$?", false},
            {"no name", L"$(getvar)", L"$?", false},
    };
    expectCases(cases, std::size(cases));
    EXPECT_EQ(evaluate(L"$(getvar," + name81.substr(0, 80) + L")"), L"7") << "80 characters";
    EXPECT_EQ(evaluate(L"$(getvar," + name81 + L")"), L"$?") << "81 characters";
}

TEST_F(TavoDSLUtilTest, NumbersShowEightPlacesAndLeaveTheAlternateUnits)
{
    // The drawing's LUPREC of 4 has no say in results of arithmetic, which would otherwise read
    // 0.3333.
    EXPECT_EQ(evaluate(L"$(/,1,3)"), L"0.33333333") << "decimal, 8 places";
    EXPECT_EQ(evaluate(L"$(+,2.5,0.5)"), L"3");
    EXPECT_EQ(g_altUnit, 3);
    EXPECT_EQ(g_altPrecision, 5);
    // The two checks before this one would also pass if the units had never been touched, so this
    // shows that formatting did go through them.
    EXPECT_GT(g_altSets, 0);

    // Sized by the evaluator's own constant, as trimSuffixZeroIntoStr gets no length and relies on
    // the caller for enough room.
    wchar_t buffer[kDSLNumberRoom];

    const struct
    {
        double value;
        const wchar_t *text;
    } numbers[] = {{3.5, L"3.5"}, {3.0, L"3"}, {-0.125, L"-0.125"}, {100, L"100"}};

    // Only zeros behind the decimal point are removed, along with a point that is left bare: 3.0
    // becomes 3, but 100 keeps its zeros.
    for (const auto &n : numbers) {
        trimSuffixZeroIntoStr(n.value, buffer);
        EXPECT_STREQ(buffer, n.text) << n.value;
    }
}

// The document's alternate unit and precision hold the mode and precision only while the text is
// formatted.
TEST_F(TavoDSLUtilTest, RtosFormatsInDrawingUnitsAndRestoresTheAlternateUnits)
{
    // The arguments are value, mode and precision, and the last two default to LUNITS and LUPREC,
    // here 2 and 4. In architectural mode precision 1 allows halves, so 18.5 is 1'-6 1/2". A
    // precision of 12 is accepted although LUPREC stops at 8, but 40000 does not fit the short
    // field that carries it and fails.
    const Case cases[] = {
            {"LUNITS and LUPREC", L"$(rtos,3.14159)", L"3.1416", true},
            {"decimal at 2", L"$(rtos,2.5,2,2)", L"2.50", true},
            {"scientific", L"$(rtos,18.5,1,2)", L"1.85E+01", true},
            {"architectural", L"$(rtos,18.5,4,1)", L"1'-6 1/2\"", true},
            {"mode out of range", L"$(rtos,1,9)", L"$?", false},
            {"precision beyond LUPREC's range", L"$(rtos,1,2,12)", L"1.000000000000", true},
            {"precision the field cannot hold", L"$(rtos,1,2,40000)", L"$?", false},
            {"negative precision", L"$(rtos,1,2,-1)", L"$?", false},
            {"no number", L"$(rtos)", L"$?", false},
    };
    expectCases(cases, std::size(cases));
    EXPECT_EQ(g_altUnit, 3);
    EXPECT_EQ(g_altPrecision, 5);

    // Trailing zeros suppressed by DIMZIN 8; a negative mode suppresses both zero feet and inches.
    g_fakeVars[L"DIMZIN"] = {RTSHORT, {8}, {}};
    EXPECT_EQ(evaluate(L"$(rtos,2.5,2,4)"), L"2.5");
    // Mode -4 is architectural with zero feet dropped, so 6 gives 6" without a leading 0'-.
    EXPECT_EQ(evaluate(L"$(rtos,6,-4,1)"), L"6\"");

    // Suppression is switched off again, or the zeros that reveal the default precision in the
    // next check would be removed.
    g_fakeVars[L"DIMZIN"] = {RTSHORT, {0}, {}};
    g_hasDocument = false;
    // Two places were asked for, but with no document there is nowhere to put them. The formatter
    // writes its own four places, and the evaluation still succeeds.
    EXPECT_EQ(evaluate(L"$(rtos,2.5,2,2)"), L"2.5000") << "no document: the formatter's default";
}

TEST_F(TavoDSLUtilTest, ZeroFlagsFromDimzin)
{
    // DIMZIN counts its two low bits differently from the formatter, whose bits 1 and 2 drop zero
    // feet and zero inches: 0, 1, 2, 3 become 3, 0, 2, 1. The bits worth 4 and 8 pass through
    // unchanged, so 8 gives 8 + 3 = 11.
    const int expected[16] = {3, 0, 2, 1, 7, 4, 6, 5, 11, 8, 10, 9, 15, 12, 14, 13};
    for (int dimzin = 0; dimzin < 16; ++dimzin)
        EXPECT_EQ(convertOutputZeroFlag(dimzin), expected[dimzin]) << dimzin;
}

TEST_F(TavoDSLUtilTest, ExpressionTestsAndMenuText)
{
    // The opening $( is enough, closed or not. In the next check it is once inside quotes and once
    // split by a blank, and neither counts.
    EXPECT_TRUE(hasDSLExpression(KtString(L"a $(b")));
    EXPECT_FALSE(hasDSLExpression(KtString(L"\"$(x)\" $ (")));
    EXPECT_FALSE(hasDSLExpression(KtString(L"")));

    // Menu text is evaluated like other text once the $M= marks are taken out, wherever they
    // stand: a$M=$(+,1,2)$M=b gives a3b.
    const Case menus[] = {
            {"plain text copied", L"LINE", L"LINE", true},
            {"every $M= removed", L"a$M=$(+,1,2)$M=b", L"a3b", true},
            {"failing expression", L"$M=$(nope)", L"$?", false},
    };
    for (const Case &c : menus) {
        SCOPED_TRACE(c.name);
        KtString out;
        EXPECT_EQ(processDollarSymbolDSLorMenuG(KtString(c.input), out), c.ok);
        EXPECT_STREQ(out.kwszPtr(), c.output);
    }
    // A text that starts with $G in either letter case marks a grayed menu item and is reported by
    // a false result.
    for (const wchar_t *grayed : {L"$Gmenu", L"$gx"}) {
        KtString out;
        EXPECT_FALSE(processDollarSymbolDSLorMenuG(KtString(grayed), out)) << grayed;
    }
    // An empty menu text succeeds without writing, so the caller keeps what the output held
    // before.
    KtString out(L"keep");
    EXPECT_TRUE(processDollarSymbolDSLorMenuG(KtString(L""), out));
    EXPECT_STREQ(out.kwszPtr(), L"keep");
}

TEST_F(TavoDSLUtilTest, TableAndEvaluators)
{
    // An evaluation runs first because the table pointer is looked at next, and the table has to
    // be in place by then.
    KtString out;
    (void)EvaluteDSLsInString(KtString(L"x"), out);
    // An ASSERT and not an EXPECT, since the following lines go through the pointer.
    ASSERT_NE(g_pDSLEvaluatorMap, nullptr);
    const TavoNameToDSLMap::Map &map = g_pDSLEvaluatorMap->map();
    EXPECT_EQ(map.size(), 23u);
    // A bucket count given to a hash map is a minimum that the library may round up, so the check
    // is for at least 193.
    EXPECT_GE(map.bucket_count(), 193u);
    EXPECT_FLOAT_EQ(map.max_load_factor(), 1.0f);
    // The map finds an evaluator by its key, while the evaluator carries its own copy of the name.
    // Both must match for each entry.
    for (const auto &entry : map)
        EXPECT_STREQ(entry.second->getEvaName().kwszPtr(), entry.first.kwszPtr());

    DSLArgs args;
    KtString result(L"old");
    EXPECT_FALSE(g_pDSLEvaluatorMap->FindAndEvaluateDSL(KtString(L""), args, result));
    // A table made on its own starts empty. The functions are registered separately, so even + is
    // unknown to it.
    TavoNameToDSLMap empty;
    EXPECT_TRUE(empty.map().empty());
    EXPECT_GE(empty.map().bucket_count(), 193u);
    EXPECT_FALSE(empty.FindAndEvaluateDSL(KtString(L"+"), args, result));

    IBaseDSLEvaluator base;
    base.setEvaName(KtString(L"noop"));
    EXPECT_STREQ(base.getEvaName().kwszPtr(), L"noop");
    // The base evaluator succeeds and leaves an empty result, which is what a derived class gets
    // if it does not override the method.
    EXPECT_TRUE(base.EvaluateDSL(args, result));
    EXPECT_TRUE(result.isEmpty());

    double value = 0;
    int integer = 0;
    // The text is evaluated before it is read as a number, so an expression may stand where a
    // number is wanted.
    EXPECT_TRUE(evaluate2Double(KtString(L"$(+,1,0.5)"), value));
    EXPECT_DOUBLE_EQ(value, 1.5);
    // The 12 in front is a readable number, but a failed evaluation must not be taken for one.
    EXPECT_FALSE(evaluate2Double(KtString(L"12$(nope)"), value)) << "a failed evaluation";
    EXPECT_TRUE(evaluate2Int(KtString(L"0x1F"), integer));
    EXPECT_EQ(integer, 31);
    EXPECT_FALSE(evaluate2Int(KtString(L"abc"), integer));
}

TEST_F(TavoDSLUtilTest, EditorTimerRecordsTheLocalTime)
{
    // Cleared so that a time left by an earlier use of the timer cannot satisfy the checks.
    g_LastZeroTime.setToZero();
    KtDbDate before;
    before.getLocalTime();
    {
        // The block ends the timer's life before the checks, so both its constructor and its
        // destructor have run.
        const TavoDSLEditorTimer timer;
    }
    EXPECT_GE(g_LastZeroTime.julianFraction(), before.julianFraction());
    EXPECT_GE(g_LastZeroTime.year(), 2024);
}

// Every seed of the evaluator's fuzz harness runs through its driver.
TEST_F(TavoDSLUtilTest, FuzzSeedsReplay)
{
    namespace fs = std::filesystem;
    // The driver replaces only the variable reader and later restores what it found. Starting from
    // the default hooks keeps the fixture's alternate-unit fakes out of the replay.
    tavoDSLHostHooks() = TavoDSLHostHooks();
    const fs::path dir = fs::path(PV_FUZZ_SEED_DIR) / "appbase-diesel";
    int seeds = 0;
    for (const auto &entry : fs::directory_iterator(dir)) {
        // Opened in binary mode so that the bytes reach the evaluator without line-end
        // translation.
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string data((std::istreambuf_iterator<char>(in)), {});
        SCOPED_TRACE(entry.path().filename().string());
        // The driver aborts the process when an output grows too long, so such a seed ends the
        // test run instead of failing this comparison.
        EXPECT_EQ(tavoFuzzDiesel(reinterpret_cast<const uint8_t *>(data.data()), data.size()), 0);
        ++seeds;
    }
    // Guards against a directory with too few seeds, where the loop would pass having tested
    // nothing.
    EXPECT_GE(seeds, 3);
}

// Numbers are read and written by the C rules under a locale with a decimal comma.
TEST_F(TavoDSLUtilTest, NumbersFollowTheCRulesWhateverTheLocale)
{
    PvCommaLocaleScope comma("dsllocales");
    char probe[16];
    // Written with the ordinary library function while the locale is set. It proves that the comma
    // was really in force when the two evaluations ran.
    std::snprintf(probe, sizeof probe, "%.2f", 3.25);
    const std::wstring sum = evaluate(L"$(+,1.5,1)");
    const std::wstring rtos = evaluate(L"$(rtos,2.25,2,2)");
    // The results are already stored as text, so the locale can go back before the skip and the
    // checks.
    comma.restore();
    if (!comma.found())
        GTEST_SKIP() << "no locale with a decimal comma is available";
    EXPECT_STREQ(probe, "3,25") << "the locale writes a decimal comma";
    EXPECT_EQ(sum, L"2.5");
    EXPECT_EQ(rtos, L"2.25");
}

namespace {

// A host whose internal services give the formatter the active document's alternate units, a new
// drawing as its working database, the system-variable maps and an active document whose
// alternate units are 3 and 5.
class TavoDSLUtilDrawingTest : public ::testing::Test
{
protected:
    // Installs no hooks and so relies on the defaults that the other fixture restores. The order
    // matters: the runtime and its classes come before the host, and the host before the drawing
    // that becomes its working database.
    void SetUp() override
    {
        pvDbTestStartRuntime();
        ktdbRxInitPredefinedClasses();
        m_host = std::make_unique<PvDbTestHostScopeWith<DslApplicationHost>>();
        m_db = std::make_unique<KtDbDatabase>(true, true);
        m_host->host.setWorkingDatabase(m_db.get());
        m_maps = std::make_unique<PvSysvarMapsScope>();
        m_document = std::make_unique<PvTestActiveDocument>();
        // Values that no row asks rtos for as a pair, so a failure to restore them would show.
        m_document->data._altUnit = 3;
        m_document->data._altPrecision = 5;
    }

    void TearDown() override
    {
        m_document.reset();
        m_maps.reset();
        // The host must let go of the drawing before it is deleted, or it would be left with a
        // pointer to freed memory. This step is why the members are released by hand and not left
        // to their destructors.
        m_host->host.setWorkingDatabase(nullptr);
        m_db.reset();
        m_host.reset();
    }

    std::unique_ptr<PvDbTestHostScopeWith<DslApplicationHost>> m_host;
    std::unique_ptr<KtDbDatabase> m_db;
    std::unique_ptr<PvSysvarMapsScope> m_maps;
    std::unique_ptr<PvTestActiveDocument> m_document;
};

} // namespace

TEST_F(TavoDSLUtilDrawingTest, GetvarReadsThroughTheSystemVariableTable)
{
    // The real table accepts luprec in small letters, unlike the fake map. The status-line row
    // runs getvar inside a comparison inside if, so the variable's text must be readable as a
    // number.
    const Case cases[] = {
            {"LUNITS of a decimal drawing", L"$(getvar,LUNITS)", L"2", true},
            {"any case", L"$(getvar,luprec)", L"4", true},
            {"a status line", L"$(if,$(=,$(getvar,LUNITS),2),dec,other)", L"dec", true},
            {"no such variable", L"$(getvar,NOSUCHVARIABLE)", L"$?", false},
    };
    expectCases(cases, std::size(cases));
    // Takes the table away in the middle of the test. TearDown resets the same pointer again,
    // which does nothing on an empty one.
    m_maps.reset();
    EXPECT_EQ(evaluate(L"$(getvar,LUNITS)"), L"$?") << "no table before start-up";
}

TEST_F(TavoDSLUtilDrawingTest, RtosAndNumbersLeaveTheDocumentsAlternateUnits)
{
    // The row with 2.500 matters most here: three places are neither the drawing's four nor the
    // document's five, so the precision must have travelled through the active document.
    const Case cases[] = {
            {"drawing units", L"$(rtos,3.14159)", L"3.1416", true},
            {"architectural", L"$(rtos,18.5,4,1)", L"1'-6 1/2\"", true},
            {"decimal at 3", L"$(rtos,2.5,2,3)", L"2.500", true},
            {"eight places", L"$(/,1,3)", L"0.33333333", true},
    };
    expectCases(cases, std::size(cases));
    EXPECT_EQ(m_document->data._altUnit, 3);
    EXPECT_EQ(m_document->data._altPrecision, 5);

    // The application's services answer no alternate units without a document: the formatter
    // keeps its own, decimal at four places.
    m_document.reset();
    // Asked for two places, it shows four, and it does so as a success, like the same check with
    // the fake document.
    EXPECT_EQ(evaluate(L"$(rtos,2.5,2,2)"), L"2.5000") << "no document";
}
