/*
 * Exercises reading and writing of system variables through rows built on the spot, next to a few
 * from the real table. A write passes through fixed stages: the range check, the conversion to the
 * row's type, the notice before, the undo record, the store or setter, and the notice after. The
 * tests fix at which stage a write is refused and what has happened by then, as seen in
 * recorder.events and the records of doc.undo. The homes below are shared by the tests, so each
 * test sets the value it relies on first.
 */
#include "PvSysvarValue.h"

#include "PvSysvarAccess.h"
#include "PvSysvarStatics.h"
#include "PvSysvarValueTestSupport.h"
#include "PvSysvarViewTestSupport.h"
#include "TavoSysvarUtility.h"
#include "TavoUserPreference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cwchar>
#include <limits>
#include <vector>

namespace {

// Homes and accessors of the rows these tests make.
short g_testShort = 0;
// The two numeric homes differ in kind from what a setter sees: this one is a double as in a real
// row, while g_testLong holds 32 bits although setters get integers of that type as 64 bits.
double g_testReal = 2.5;
wchar_t g_testText[16] = L"kept";
std::int32_t g_testLong = 0;
// What testRefusingSetter returns. A test that sets it to false puts it back to true at its end.
bool g_setterAnswer = true;
int g_setterCalls = 0;

// Stores nothing. It counts its calls, so a test can tell a setter that refused from one that was
// never reached.
bool testRefusingSetter(short, const PvSysvarLink *, void *)
{
    ++g_setterCalls;
    return g_setterAnswer;
}

// Fills the whole string buffer with no terminator of its own.
bool testFullTextGetter(short type, const PvSysvarLink *, void *value)
{
    EXPECT_EQ(type, RTSTR);
    // Relies on the caller's buffer holding at least 2049 wide characters. All of them are
    // overwritten, so the reader has to end the text itself.
    std::wmemset(static_cast<wchar_t *>(value), L'x', 2049);
    return true;
}

// A row of type RTANG asks its getter for RTREAL, so accessors of angle rows need no case for
// RTANG.
bool testAngleGetter(short type, const PvSysvarLink *, void *value)
{
    EXPECT_EQ(type, RTREAL) << "angle rows are read as reals";
    *static_cast<double *>(value) = 0.5;
    return true;
}

// Copies the text for comparison and leaves rb as its owner. A null becomes "(null)", which shows
// up in a failure where building a wstring from it would be undefined.
std::wstring textOf(const resbuf &rb)
{
    return rb.resval.rstring ? std::wstring(rb.resval.rstring) : L"(null)";
}

} // namespace

// Converting a double outside the target's range to an integer is undefined in C++, so the range
// has to be tested on the double first. 0 means success. For a short, the reals that don't fit
// give 87 and a long that doesn't fit gives 22; for a 64-bit result, reals out of range give 22,
// while a fraction or NaN gives 87.
TEST(TavoSysvarUtility, ConversionsTestTheRangeBeforeTheyTruncate)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();

    struct Case
    {
        const char *name;
        resbuf value;
        int shortResult;
        short shortValue;
        int longResult;
        std::int64_t longValue;
    };

    // 2^63 and -2^63 mark the edges. The lower one is exactly the smallest 64-bit integer and
    // passes. The upper one is one more than the largest, which a double can't represent and
    // rounds up to 2^63, so comparing with "not above the maximum" would wrongly let it in.
    const Case cases[] = {
            {"whole real", sysvarTestReal(-32768.0), 0, -32768, 0, -32768},
            {"fraction", sysvarTestReal(0.5), 87, 0, 87, 0},
            {"just past 16 bits", sysvarTestReal(32768.0), 87, 0, 0, 32768},
            {"huge real", sysvarTestReal(1e300), 87, 0, 22, 0},
            {"2^63", sysvarTestReal(9223372036854775808.0), 87, 0, 22, 0},
            {"-2^63", sysvarTestReal(-9223372036854775808.0), 87, 0, 0,
             std::numeric_limits<std::int64_t>::min()},
            {"infinity", sysvarTestReal(-inf), 87, 0, 22, 0},
            {"not a number", sysvarTestReal(nan), 87, 0, 87, 0},
            {"long beyond 16 bits", sysvarTestLong(40000), 22, 0, 0, 40000},
            {"long", sysvarTestLong(-5), 0, -5, 0, -5},
            {"short", sysvarTestShort(7), 0, 7, 0, 7},
            {"point", sysvarTestPoint(1, 2, 3), 87, 0, 87, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        short s = 0;
        std::int64_t l = 0;
        EXPECT_EQ(TavoSysvarUtility::getResbufShort(&c.value, s), c.shortResult);
        // The output is compared just after a success; for refused values the expected number in
        // the table is a filler.
        if (c.shortResult == 0) {
            EXPECT_EQ(s, c.shortValue);
        }
        EXPECT_EQ(TavoSysvarUtility::getResbufLong(&c.value, l), c.longResult);
        if (c.longResult == 0) {
            EXPECT_EQ(l, c.longValue);
        }
    }
    double d = 0;
    const resbuf shortValue = sysvarTestShort(-3);
    EXPECT_EQ(TavoSysvarUtility::getResbufReal(&shortValue, d), 0);
    EXPECT_EQ(d, -3.0);
    const resbuf pointValue = sysvarTestPoint(1, 2, 3);
    EXPECT_EQ(TavoSysvarUtility::getResbufReal(&pointValue, d), 87);
    short s = 0;
    EXPECT_EQ(TavoSysvarUtility::getResbufShort(nullptr, s), 87);
}

// Conversion comes before the notice and the undo record. A value that can't become the row's type
// therefore leaves the home, the listeners and the undo history as they were.
TEST_F(PvSysvarWriteTest, ARefusedConversionRecordsAndAnnouncesNothing)
{
    // The members run in the order name, type, flags, storage, range, getter, setter, save
    // location. The null range lets both bad values past the range check, so it is the conversion
    // that refuses them.
    PvSysvarLink row = {L"TESTSHORT", RTSHORT, kSysvarWritable, &g_testShort,
                        nullptr,      nullptr, nullptr,         kSysvarNotSaved};
    g_testShort = 1;
    const resbuf tooBig = sysvarTestLong(40000);
    EXPECT_EQ(tavoSetSysvar(&row, &tooBig), RTERROR);
    const resbuf half = sysvarTestReal(0.5);
    EXPECT_EQ(tavoSetSysvar(&row, &half), RTERROR);
    EXPECT_EQ(g_testShort, 1);
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_EQ(int(pvTestUndoRecordTypes(doc.undo).size()), 0);

    // A 32-bit 5 fits a short and is converted, so the type of the value needn't match the row's.
    const resbuf five = sysvarTestLong(5);
    EXPECT_EQ(tavoSetSysvar(&row, &five), RTNORM);
    EXPECT_EQ(g_testShort, 5);
    const std::vector<std::wstring> expected = {L"will:TESTSHORT", L"changed:TESTSHORT:1"};
    EXPECT_EQ(recorder.events, expected);
    ASSERT_EQ(int(pvTestUndoRecordTypes(doc.undo).size()), 1);
    EXPECT_EQ(pvTestUndoRecordTypes(doc.undo)[0], TavoUndo::kSysvarNotSavedRecord);
}

// A setter can refuse only once it is called, and by then the first notice has gone out and the
// record exists. Listeners still get the second notice, with 0 in place of 1 for the outcome, so
// each "will" is closed by a "changed".
TEST_F(PvSysvarWriteTest, ARefusingSetterFailsAfterTheRecordAndTheChangedNoticeSaysSo)
{
    PvSysvarLink row = {L"TESTSET", RTSHORT, kSysvarWritable,    &g_testShort,
                        nullptr,    nullptr, testRefusingSetter, kSysvarSavedInProfile};
    g_setterAnswer = false;
    g_setterCalls = 0;
    const resbuf value = sysvarTestShort(3);
    EXPECT_EQ(tavoSetSysvarValue(&row, &value), RTERROR);
    EXPECT_EQ(g_setterCalls, 1);
    const std::vector<std::wstring> expected = {L"will:TESTSET", L"changed:TESTSET:0"};
    EXPECT_EQ(recorder.events, expected);
    ASSERT_EQ(int(pvTestUndoRecordTypes(doc.undo).size()), 1);
    // The record type follows the row's save location: a row saved in the profile gives this one,
    // a row that isn't saved gives kSysvarNotSavedRecord.
    EXPECT_EQ(pvTestUndoRecordTypes(doc.undo)[0], TavoUndo::kSysvarProfileRecord);
    g_setterAnswer = true;
}

// Recording and notifying are switched separately: kSysvarNoUndo drops just the record,
// kSysvarNoNotify just the notices. Switching undo off or having no controller has the same effect
// on the record as the first flag, and none of the four stops the write.
TEST_F(PvSysvarWriteTest, FlagsAndUndoStateDecideWhatIsRecordedAndSent)
{
    g_testReal = 2.5;
    PvSysvarLink noUndo = {L"TESTNOUNDO", RTREAL,         kSysvarWritable | kSysvarNoUndo,
                           &g_testReal,   nullptr,        nullptr,
                           nullptr,       kSysvarNotSaved};
    PvSysvarLink noNotify = {L"TESTQUIET", RTREAL,         kSysvarWritable | kSysvarNoNotify,
                             &g_testReal,  nullptr,        nullptr,
                             nullptr,      kSysvarNotSaved};
    const resbuf value = sysvarTestReal(4.0);
    EXPECT_EQ(tavoSetSysvarValue(&noUndo, &value), RTNORM);
    EXPECT_EQ(int(pvTestUndoRecordTypes(doc.undo).size()), 0);
    EXPECT_EQ(recorder.events.size(), 2u);

    recorder.events.clear();
    const resbuf whole = sysvarTestShort(6); // an integer is a real value too
    EXPECT_EQ(tavoSetSysvarValue(&noNotify, &whole), RTNORM);
    EXPECT_EQ(g_testReal, 6.0);
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_EQ(int(pvTestUndoRecordTypes(doc.undo).size()), 1);

    // Undo off: the write still happens, nothing is recorded.
    doc.undo.subSetUndoControl(TavoUndo::kControlNone);
    PvSysvarLink plain = {L"TESTREAL", RTREAL,  kSysvarWritable, &g_testReal,
                          nullptr,     nullptr, nullptr,         kSysvarNotSaved};
    EXPECT_EQ(tavoSetSysvarValue(&plain, &value), RTNORM);
    EXPECT_EQ(g_testReal, 4.0);
    // Still the one record left by the TESTQUIET write above; the write of 4.0 added none.
    EXPECT_EQ(int(pvTestUndoRecordTypes(doc.undo).size()), 1);

    // No undo controller at all: the same.
    doc.withController = false;
    const resbuf seven = sysvarTestReal(7.0);
    EXPECT_EQ(tavoSetSysvarValue(&plain, &seven), RTNORM);
    EXPECT_EQ(g_testReal, 7.0);
}

// A row with no place to put a value is refused before anything is announced or recorded. Number
// rows may be written straight to their storage, but text and point rows need a setter: TESTTEXT
// has storage and still keeps its old text.
TEST_F(PvSysvarWriteTest, ARowThatStoresNothingAnswersAnError)
{
    PvSysvarLink textWithoutSetter = {L"TESTTEXT", RTSTR,   kSysvarWritable, g_testText,
                                      nullptr,     nullptr, nullptr,         kSysvarSavedInProfile};
    PvSysvarLink pointWithoutSetter = {L"TESTPOINT", RT3DPOINT, kSysvarWritable, nullptr,
                                       nullptr,      nullptr,   nullptr,         kSysvarNotSaved};
    PvSysvarLink homeless = {L"TESTNOHOME", RTSHORT, kSysvarWritable, nullptr,
                             nullptr,       nullptr, nullptr,         kSysvarNotSaved};
    resbuf text{};
    text.restype = RTSTR;
    text.resval.rstring = const_cast<wchar_t *>(L"new");
    const resbuf point = sysvarTestPoint(1, 2, 3);
    const resbuf number = sysvarTestShort(1);
    EXPECT_EQ(tavoSetSysvar(&textWithoutSetter, &text), RTERROR);
    EXPECT_STREQ(g_testText, L"kept");
    EXPECT_EQ(tavoSetSysvar(&pointWithoutSetter, &point), RTERROR);
    EXPECT_EQ(tavoSetSysvar(&homeless, &number), RTERROR);
    resbuf read{};
    EXPECT_FALSE(tavoGetSysvarValue(&homeless, &read));
    // A number handed to a text row is refused rather than read as a pointer.
    PvSysvarLink textWithSetter = {L"TESTTEXT2", RTSTR,   kSysvarWritable,    nullptr,
                                   nullptr,      nullptr, testRefusingSetter, kSysvarNotSaved};
    // Starts from zero, as earlier tests may have called the setter. A count still at 0 afterwards
    // shows that the number was refused before the call.
    g_setterCalls = 0;
    EXPECT_EQ(tavoSetSysvar(&textWithSetter, &number), RTERROR);
    EXPECT_EQ(g_setterCalls, 0);
    // DCTMAIN keeps its text in a registry variable and has no setter.
    const PvSysvarLink *dctmain = sysvarTestRow(L"DCTMAIN");
    ASSERT_NE(dctmain, nullptr);
    ASSERT_EQ(dctmain->setter, nullptr);
    EXPECT_EQ(tavoSetSysvar(dctmain, &text), RTERROR);
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_EQ(int(pvTestUndoRecordTypes(doc.undo).size()), 0);
}

namespace {

// Holds what testSeeingSetter last received, one member for each kind of value. Members that a
// call doesn't concern keep their earlier contents, so a test should look just at those of the
// type it has written.
struct SetterSeen
{
    short type = 0;
    double real = 0;
    double coords[3] = {0, 0, 0};
    std::int64_t int64 = 0;
    std::wstring text;
};

SetterSeen g_seen;

// The type tells which object value points to: a double, three doubles, a 64-bit integer or a
// terminated text. A mismatch between the tag and the cast would read foreign memory. The contents
// are copied out and the pointer isn't kept after the call.
bool testSeeingSetter(short type, const PvSysvarLink *, void *value)
{
    g_seen.type = type;
    switch (type) {
    case RTREAL:
        g_seen.real = *static_cast<double *>(value);
        break;
    case RTPOINT:
    case RT3DPOINT:
        for (int i = 0; i < 3; ++i)
            g_seen.coords[i] = static_cast<double *>(value)[i];
        break;
    case RTLONG:
        g_seen.int64 = *static_cast<std::int64_t *>(value);
        break;
    case RTSTR:
        g_seen.text = static_cast<wchar_t *>(value);
        break;
    }
    return true;
}

} // namespace

// One row is given four types in turn, and each write passes a value that needs converting or
// trimming where its type allows it. The setter sees the converted value: the short 2 arrives as
// the real 2.0, and the real -70000.0 as an integer too large for 16 bits.
TEST_F(PvSysvarWriteTest, SettersReceiveTheValueInTheRowsType)
{
    PvSysvarLink row = {L"TESTSEEN", RTANG,   kSysvarWritable,  nullptr,
                        nullptr,     nullptr, testSeeingSetter, kSysvarNotSaved};
    const resbuf whole = sysvarTestShort(2);
    ASSERT_EQ(tavoSetSysvarValue(&row, &whole), RTNORM);
    EXPECT_EQ(g_seen.type, RTREAL);
    EXPECT_EQ(g_seen.real, 2.0);

    row.type = RTPOINT;
    resbuf flat = sysvarTestPoint(1, 2, 99);
    flat.restype = RTPOINT;
    ASSERT_EQ(tavoSetSysvarValue(&row, &flat), RTNORM);
    EXPECT_EQ(g_seen.coords[1], 2.0);
    EXPECT_EQ(g_seen.coords[2], 0.0) << "a 2D value has no z";

    row.type = RTLONG;
    const resbuf number = sysvarTestReal(-70000.0);
    ASSERT_EQ(tavoSetSysvarValue(&row, &number), RTNORM);
    EXPECT_EQ(g_seen.int64, -70000);

    row.type = RTSTR;
    resbuf text{};
    text.restype = RTSTR;
    text.resval.rstring = const_cast<wchar_t *>(L"abc");
    ASSERT_EQ(tavoSetSysvarValue(&row, &text), RTNORM);
    EXPECT_EQ(g_seen.text, L"abc");
    // Four writes with two notices each.
    EXPECT_EQ(recorder.events.size(), 8u);
}

// The copy keeps SURFTYPE's list of permitted values but stores into a local home. 7 isn't in the
// list and is refused, although it would convert to a short without trouble.
TEST_F(PvSysvarWriteTest, RangeRefusalComesFirst)
{
    const PvSysvarLink *surftype = sysvarTestRow(L"SURFTYPE");
    ASSERT_NE(surftype, nullptr);
    PvSysvarLink row = *surftype;
    row.storage = &g_testShort;
    // Makes the row independent of a working database, which a drawing variable would need before
    // the range could be the reason for the refusal.
    row.saveLocation = kSysvarNotSaved;
    g_testShort = 6;
    const resbuf seven = sysvarTestShort(7);
    EXPECT_EQ(tavoSetSysvarValue(&row, &seven), RTERROR);
    EXPECT_EQ(g_testShort, 6);
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_EQ(int(pvTestUndoRecordTypes(doc.undo).size()), 0);
}

// Goes through the row types on the reading side. A getter takes precedence over storage, and the
// result carries the type of the value delivered, so an angle row answers RTREAL.
TEST(PvSysvarValue, ReadsByTheRowsTypeAndSetsTheTranslateFlag)
{
    g_testReal = 1.25;
    PvSysvarLink angle = {L"TESTANG", RTANG,   kSysvarWritable, &g_testReal,
                          nullptr,    nullptr, nullptr,         kSysvarNotSaved};
    resbuf rb{};
    // Set to the opposite of what is expected, so that the call must have changed it.
    // tavoGetSysvar hands its last argument on through this global.
    g_bXlate = false;
    EXPECT_EQ(tavoGetSysvar(&angle, &rb, true), RTNORM);
    EXPECT_TRUE(g_bXlate);
    EXPECT_EQ(rb.restype, RTREAL);
    EXPECT_EQ(rb.resval.rreal, 1.25);
    // Storage still points to 1.25, so reading 0.5 proves that the getter was used.
    angle.getter = testAngleGetter;
    EXPECT_EQ(tavoGetSysvar(&angle, &rb, false), RTNORM);
    EXPECT_FALSE(g_bXlate);
    EXPECT_EQ(rb.resval.rreal, 0.5);

    g_testLong = -9;
    PvSysvarLink number = {L"TESTLONG", RTLONG,  kSysvarWritable, &g_testLong,
                           nullptr,     nullptr, nullptr,         kSysvarNotSaved};
    EXPECT_TRUE(tavoGetSysvarValue(&number, &rb));
    EXPECT_EQ(rb.restype, RTLONG);
    EXPECT_EQ(rb.resval.rlong, -9);
    // 3e9 fits the 64-bit conversion but not the 32-bit home, whose largest value is 2147483647.
    // The write has to test this second limit, or a cut-off number would be stored.
    const resbuf huge = sysvarTestReal(3e9);
    EXPECT_EQ(tavoSetSysvarValue(&number, &huge), RTERROR) << "the home holds 32 bits";
    EXPECT_EQ(g_testLong, -9);

    PvSysvarLink text = {L"TESTTEXT", RTSTR,   kSysvarWritable, g_testText,
                         nullptr,     nullptr, nullptr,         kSysvarNotSaved};
    EXPECT_TRUE(tavoGetSysvarValue(&text, &rb));
    EXPECT_EQ(textOf(rb), L"kept");
    // A text read belongs to the caller and is freed before rb is used again; the next read would
    // otherwise lose the pointer.
    ktutFreeRbString(&rb);
    text.getter = testFullTextGetter;
    EXPECT_TRUE(tavoGetSysvarValue(&text, &rb));
    // The getter wrote 2049 characters and the last was replaced by the terminator, which leaves
    // 2048.
    EXPECT_EQ(textOf(rb), std::wstring(2048, L'x'));
    ktutFreeRbString(&rb);

    // A point row read through its getter: the corner of the active view's virtual boundary.
    PvFakeGsView view;
    view.setVirtualBoundary(KtGePoint3d(-10.0, -10.0, 0.0), KtGePoint3d(10.0, 10.0, 0.0));
    PvSysvarTestViewport viewport;
    viewport.view = &view;
    PvTestActiveDocument doc;
    doc.viewport = &viewport;
    const PvSysvarLink *vsmax = sysvarTestRow(L"VSMAX");
    ASSERT_NE(vsmax, nullptr);
    EXPECT_TRUE(tavoGetSysvarValue(vsmax, &rb));
    EXPECT_EQ(rb.restype, RT3DPOINT);
    EXPECT_EQ(rb.resval.rpoint[0], 10.0);
    EXPECT_EQ(rb.resval.rpoint[1], 10.0);
}

// A row saved in the drawing is refused in both directions without a database, even when it has
// storage of its own as TESTDWG does. Null rows and null values also answer RTERROR.
TEST(PvSysvarValue, ADrawingVariableNeedsAWorkingDatabase)
{
    // No host, so no working database.
    PvSysvarLink row = {L"TESTDWG", RTREAL,  kSysvarWritable, &g_testReal,
                        nullptr,    nullptr, nullptr,         kSysvarSavedInDrawing};
    resbuf rb{};
    EXPECT_EQ(tavoGetSysvar(&row, &rb, true), RTERROR);
    const resbuf value = sysvarTestReal(3.0);
    EXPECT_EQ(tavoSetSysvar(&row, &value), RTERROR);
    const PvSysvarLink *ltscale = sysvarTestRow(L"LTSCALE");
    ASSERT_NE(ltscale, nullptr);
    EXPECT_EQ(tavoGetSysvar(ltscale, &rb, true), RTERROR);
    EXPECT_EQ(tavoGetSysvar(nullptr, &rb, true), RTERROR);
    EXPECT_EQ(tavoSetSysvar(ltscale, nullptr), RTERROR);
}

TEST(PvSysvarValue, SessionHelpersReachTheirRows)
{
    // DIASTAT is a global of the whole process, so its value is kept and put back through the same
    // helper.
    const short former = g_seDIASTAT;
    ktedSetSessionVarDiaState(0);
    EXPECT_EQ(g_seDIASTAT, 0);
    ktedSetSessionVarDiaState(former);
    EXPECT_EQ(ktedModeMacroVar(), g_seMODEMACRO);
}

namespace {

// Delivers a short marker text, so a test can tell whether the getter or some other source
// supplied the value.
bool testShortPrefixGetter(short, const PvSysvarLink *, void *value)
{
    std::wcscpy(static_cast<wchar_t *>(value), L"cut");
    return true;
}

} // namespace

// Reading through a getter is limited to 2048 characters, too few for a long search path. The row
// named MORVAPREFIX is therefore answered from g_regMORVASEARCHPATH directly: all 3000 characters
// arrive and the getter's "cut" doesn't.
TEST(PvSysvarValue, MorvaprefixGivesTheWholeSearchPath)
{
    const CStdStr<wchar_t> former = g_regMORVASEARCHPATH;
    g_regMORVASEARCHPATH = CStdStr<wchar_t>(std::wstring(3000, L'p').c_str());
    PvSysvarLink prefix = {L"MORVAPREFIX",        RTSTR,   kSysvarReadOnly, nullptr, nullptr,
                           testShortPrefixGetter, nullptr, kSysvarNotSaved};
    resbuf rb{};
    EXPECT_TRUE(tavoGetSysvarValue(&prefix, &rb));
    ASSERT_NE(rb.resval.rstring, nullptr);
    EXPECT_EQ(std::wcslen(rb.resval.rstring), 3000u);
    ktutFreeRbString(&rb);
    // Another name with the same getter goes through the getter's buffer.
    prefix.name = L"MORVAPREFIXX";
    // The choice rests on the whole name. One letter more, and the same row is read through its
    // getter.
    EXPECT_TRUE(tavoGetSysvarValue(&prefix, &rb));
    EXPECT_EQ(textOf(rb), L"cut");
    ktutFreeRbString(&rb);
    g_regMORVASEARCHPATH = former;
}

// Writes through one name and reads through the other, in both directions. The values 2 and 0
// differ, so the second round can't pass on what the first one left behind.
TEST_F(PvSysvarWriteTest, XrefangleAndXrefnotifyShareOneValue)
{
    const PvSysvarLink *xrefangle = sysvarTestRow(L"XREFANGLE");
    const PvSysvarLink *xrefnotify = sysvarTestRow(L"XREFNOTIFY");
    ASSERT_NE(xrefangle, nullptr);
    ASSERT_NE(xrefnotify, nullptr);
    // Both rows store in this one preference field, so saving and restoring it once covers the
    // two.
    const short saved = tavoGetUserPreference().XREFNOTIFY;

    struct Case
    {
        const PvSysvarLink *written;
        const PvSysvarLink *read;
        short value;
    };

    for (const Case &c : {Case{xrefangle, xrefnotify, 2}, Case{xrefnotify, xrefangle, 0}}) {
        const resbuf value = sysvarTestShort(c.value);
        ASSERT_EQ(tavoSetSysvar(c.written, &value), RTNORM) << c.written->name;
        resbuf rb{};
        ASSERT_EQ(tavoGetSysvar(c.read, &rb, true), RTNORM) << c.read->name;
        EXPECT_EQ(rb.resval.rint, c.value) << c.read->name;
    }
    tavoGetUserPreference().XREFNOTIFY = saved;
}
