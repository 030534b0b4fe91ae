// The distance, angle, scale-factor and keyword requests of a document's requester, scripted
// through the document's input object.
#include "KtDbDatabase.h"
#include "PvInputHarness.h"
#include "PvMorvaResource.h"
#include "TavoAcquireInput.h"
#include "TavoDocData.h"
#include "TavoMemory.h"
#include "TavoPromptStatus.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Absolute tolerance for lengths, coordinates and factors. Several angle checks use the tighter
// 1e-12 instead.
constexpr double kDistanceTestTol = 1e-9;

// Prompts and messages are compared through their resource ids, so a changed wording does not
// break the tests. The characters are copied into the returned string, which therefore does not
// depend on the lifetime of the resource string.
std::wstring distanceTestText(unsigned id)
{
    return pvGetMorvaResourceString(id).kwszPtr();
}

class TavoAcquireInputRequestTest : public PvInputHarness
{
protected:
    // The harness has to be set up before its requester is fetched. The reset then gives each test
    // the same starting flags.
    void SetUp() override
    {
        PvInputHarness::SetUp();
        in = requester();
        in->resetContext();
    }

    // Fetched again for each test and not deleted here.
    TavoAcquireInput *in = nullptr;
};

} // namespace

TEST_F(TavoAcquireInputRequestTest, TwoPointsGiveTheDistanceAndItsDirection)
{
    const double base[3] = {0.0, 0.0, 0.0};
    double d = 0.0;
    double dir[3] = {0.0, 0.0, 0.0};
    double angle = 0.0;
    bool hasDir = false;
    int status = 0;
    // The base point is given, so a single press answers the request. From the origin to (3, 4)
    // the distance is sqrt(9 + 16) = 5.
    start([&] { status = in->getDistAndDir(base, d, &hasDir, dir, &angle); });
    press(3, 4);
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, Tavo::RTNORMAL);
    EXPECT_NEAR(d, 5.0, kDistanceTestTol);
    EXPECT_TRUE(hasDir);
    // The direction is the whole vector between the points, not a unit vector, which would be
    // (0.6, 0.8).
    EXPECT_NEAR(dir[0], 3.0, kDistanceTestTol);
    EXPECT_NEAR(dir[1], 4.0, kDistanceTestTol);
    EXPECT_NEAR(angle, std::atan2(4.0, 3.0), kDistanceTestTol);
    // The distance is also recorded as the document's last point input value, unless
    // kKeepLastValues is set.
    EXPECT_NEAR(data->_currentLastX().pointInputValue, 5.0, kDistanceTestTol);
}

TEST_F(TavoAcquireInputRequestTest, FirstPointThenTypedDistance)
{
    // A first point is asked, then the second prompt is shown; a typed number is the distance.
    double d = 0.0;
    // Starts true, so the check below proves that a typed distance clears it: a number alone has
    // no direction.
    bool hasDir = true;
    int status = 0;
    // This overload has no base point, so it needs two answers: 1,1 becomes the first point, and 7
    // is then read as the distance.
    start([&] { status = in->getDistAndDir(d, &hasDir); });
    type(L"1,1\r");
    EXPECT_NE(prompt().find(distanceTestText(2034)), std::wstring::npos) << prompt();
    type(L"7\r");
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, Tavo::RTNORMAL);
    EXPECT_NEAR(d, 7.0, kDistanceTestTol);
    EXPECT_FALSE(hasDir);
    // The first point stays the base point.
    EXPECT_TRUE(in->hasCtxFlag(TavoAcquireInput::kUseBasePoint));
}

// A refused answer must show its message and leave the request waiting. The same request then has
// to accept 2.5, so a refusal must not leave anything behind that spoils the next answer.
TEST_F(TavoAcquireInputRequestTest, TypedDistanceRefusals)
{
    struct Case
    {
        const char *name;
        unsigned flags;
        const wchar_t *typed;
        unsigned message;
    };

    // The message depends on the combination of flags, not just on the typed value. With both
    // flags set, 0 and -2 share message 2413; with one flag alone, 0 gives 2414 and -2 gives 2444.
    const Case cases[] = {
            {"zero, positive", TavoAcquireInput::kNoZero | TavoAcquireInput::kNoNegative, L"0",
             2413},
            {"zero", TavoAcquireInput::kNoZero, L"0", 2414},
            {"negative, non-zero", TavoAcquireInput::kNoZero | TavoAcquireInput::kNoNegative, L"-2",
             2413},
            {"negative", TavoAcquireInput::kNoNegative, L"-2", 2444},
            {"no number", 0, L"abc", 2420},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        in->resetContext();
        // The case's flags are added to those that resetContext leaves, so the default bits stay
        // in force.
        in->changeCtxFlags(in->ctxFlags() | c.flags);
        (void)takeCommandLine();
        double d = 0.0;
        int status = 0;
        start([&] { status = in->getDistance(d); });
        type(std::wstring(c.typed) + L"\r");
        EXPECT_FALSE(finished());
        // The command line was read off just before the request started, so a message found here
        // belongs to this case and not to the one before.
        EXPECT_NE(takeCommandLine().find(distanceTestText(c.message)), std::wstring::npos);
        type(L"2.5\r");
        ASSERT_TRUE(finished());
        EXPECT_EQ(status, Tavo::RTNORMAL);
        EXPECT_NEAR(d, 2.5, kDistanceTestTol);
    }
}

// 370 degrees shows the difference: getAngle takes off the full turn and returns 10 degrees, about
// 0.1745 radians, while getAngleNoFix returns all 370 degrees, about 6.4577 radians.
TEST_F(TavoAcquireInputRequestTest, TypedAnglesAreNormalisedOnlyByGetAngle)
{
    double a = 0.0;
    int status = 0;
    start([&] { status = in->getAngle(a); });
    type(L"370\r");
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, Tavo::RTNORMAL);
    EXPECT_NEAR(a, 0.17453292519943295, 1e-12);
    // The last angle holds the normalised value, the same one the caller gets.
    EXPECT_NEAR(data->_currentLastX().lastAngle, a, 1e-12);

    start([&] { status = in->getAngleNoFix(a); });
    type(L"370\r");
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, Tavo::RTNORMAL);
    EXPECT_NEAR(a, 6.457718232379019, 1e-12);
    // The request's own flag is put back.
    EXPECT_FALSE(in->hasCtxFlag(TavoAcquireInput::kNormalizeAngle));
}

TEST_F(TavoAcquireInputRequestTest, AngleRefusalsAndTwoPoints)
{
    struct Case
    {
        const char *name;
        unsigned flags;
        const wchar_t *typed;
        unsigned message;
    };

    // With kNoZero a full turn counts as zero, so 360 is refused although the typed number is not
    // 0. The keyword flag only changes which message is shown, 2426 instead of 2427. The huge
    // value is refused without any flag.
    const Case cases[] = {
            {"full turn", TavoAcquireInput::kNoZero, L"360", 2427},
            {"full turn, keywords", TavoAcquireInput::kNoZero | TavoAcquireInput::kKeywords, L"360",
             2426},
            {"huge", 0, L"1e10", 2453},
            {"negative", TavoAcquireInput::kNoNegative, L"-5", 2425},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        in->resetContext();
        // The message variant for keywords needs a keyword list as well as the flag. The flags are
        // read after this call, so whatever it sets is kept.
        if (c.flags & TavoAcquireInput::kKeywords)
            in->setKeywordList(L"Reference");
        in->changeCtxFlags(in->ctxFlags() | c.flags);
        (void)takeCommandLine();
        double a = 0.0;
        int status = 0;
        start([&] { status = in->getAngle(a); });
        type(std::wstring(c.typed) + L"\r");
        EXPECT_FALSE(finished());
        EXPECT_NE(takeCommandLine().find(distanceTestText(c.message)), std::wstring::npos);
        type(L"90\r");
        ASSERT_TRUE(finished());
        EXPECT_EQ(status, Tavo::RTNORMAL);
        EXPECT_NEAR(a, 1.5707963267948966, 1e-12);
    }

    // Two points: the direction between them.
    in->resetContext();
    double a = 0.0;
    int status = 0;
    // From (1,1) to (1,3) the direction is straight up, which gives 90 degrees or pi/2. The second
    // prompt must be showing before the second point is typed.
    start([&] { status = in->getAngle(a); });
    type(L"1,1\r");
    EXPECT_NE(prompt().find(distanceTestText(2035)), std::wstring::npos) << prompt();
    type(L"1,3\r");
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, Tavo::RTNORMAL);
    EXPECT_NEAR(a, 1.5707963267948966, 1e-12);
}

// A typed angle is only turned round by ANGDIR, while an angle from two points is measured from
// ANGBASE. An orientation ignores both settings.
TEST_F(TavoAcquireInputRequestTest, AngbaseAndAngdirApplyExceptToOrientations)
{
    // ANGBASE 90 degrees, ANGDIR clockwise.
    constexpr double kHalfPi = 1.5707963267948966;
    KtDbDatabase *db = drawing.database();
    // Both settings live in the drawing's database, not in the requester, so resetContext in the
    // loop leaves them in place for every case.
    ASSERT_EQ(db->setAngbase(kHalfPi), Tavo::eOk);
    ASSERT_EQ(db->setAngdir(true), Tavo::eOk);

    enum Kind { kAngle, kNoFix, kOrientation };

    struct Case
    {
        const char *name;
        Kind kind;
        const wchar_t *typed; // one answer, or two points
        double expected;
    };

    // Typed 90 becomes -90 when clockwise, and normalising makes it 270. Two points straight up
    // give 90 - 90 = 0. Two equal points have direction 0, so 0 - 90 = -90, again 270. Both
    // orientation cases stay at 90.
    const Case cases[] = {
            {"typed, clockwise, normalised", kAngle, L"90\r", 3 * kHalfPi},
            {"typed, clockwise, not normalised", kNoFix, L"90\r", -kHalfPi},
            {"typed orientation", kOrientation, L"90\r", kHalfPi},
            {"two points from ANGBASE", kAngle, L"0,0\r0,1\r", 0.0},
            {"two points, same place", kAngle, L"2,2\r2,2\r", 3 * kHalfPi},
            {"two points orientation", kOrientation, L"0,0\r0,1\r", kHalfPi},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        in->resetContext();
        // One case expects 0.0, so the variable starts at a value that no case expects.
        double a = -1.0;
        int status = 0;
        start([&] {
            status = c.kind == kAngle   ? in->getAngle(a)
                     : c.kind == kNoFix ? in->getAngleNoFix(a)
                                        : in->getOrtAngle(a);
        });
        // Each carriage return ends one answer, so a string such as 0,0 and 0,1 with their returns
        // serves both prompts of a two-point request in one call.
        type(c.typed);
        ASSERT_TRUE(finished());
        EXPECT_EQ(status, Tavo::RTNORMAL);
        EXPECT_NEAR(a, c.expected, 1e-12);
        // Checked for all three kinds: getOrtAngle must not leave its flag behind, or the next
        // getAngle would ignore ANGBASE and ANGDIR.
        EXPECT_FALSE(in->hasCtxFlag(TavoAcquireInput::kOrientation))
                << "put back after the request";
    }
}

TEST_F(TavoAcquireInputRequestTest, KeepLastValuesLeavesLastDistanceAndAngle)
{
    TavoLastInput &last = data->_currentLastX();
    const double base[3] = {0.0, 0.0, 0.0};
    // The same steps run with and without the flag, so the second pass proves that the values
    // would have been recorded.
    for (bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "kept" : "recorded");
        in->resetContext();
        if (keep)
            in->changeCtxFlags(in->ctxFlags() | TavoAcquireInput::kKeepLastValues);
        // Seeded with values that the answers cannot produce: the press gives a distance of 5 and
        // the typed 30 degrees about 0.5236 radians. An untouched field therefore differs clearly
        // from a recorded one.
        last.pointInputValue = 9.0;
        last.lastAngle = 2.0;
        double d = 0.0;
        int status = 0;
        start([&] { status = in->getDistance(base, d); });
        press(3, 4);
        ASSERT_TRUE(finished());
        EXPECT_EQ(status, Tavo::RTNORMAL);
        // The flag only affects what is remembered. The caller still gets the measured distance.
        EXPECT_NEAR(d, 5.0, kDistanceTestTol);
        EXPECT_NEAR(last.pointInputValue, keep ? 9.0 : 5.0, kDistanceTestTol);

        double a = 0.0;
        start([&] { status = in->getAngle(a); });
        type(L"30\r");
        ASSERT_TRUE(finished());
        EXPECT_NEAR(last.lastAngle, keep ? 2.0 : a, 1e-12);
        // The flag belongs to the caller and has to survive both requests unchanged.
        EXPECT_EQ(in->hasCtxFlag(TavoAcquireInput::kKeepLastValues), keep);
    }
}

// Each row gives one answer that must be refused with its own message, followed by one that the
// same request must accept.
TEST_F(TavoAcquireInputRequestTest, RefusalsOfSecondPointsAnglesAndFactors)
{
    constexpr unsigned kNoZero = TavoAcquireInput::kNoZero;
    constexpr unsigned kNoNegative = TavoAcquireInput::kNoNegative;
    constexpr unsigned k3d = TavoAcquireInput::kAccept3dPoint;

    // Chooses the requester call. The two FromBase kinds pass the origin as base point; the others
    // ask without one.
    enum Request { kDistanceFromBase, kDistance, kAngle, kScale, kScaleFromBase };

    struct Case
    {
        const char *name;
        Request request;
        unsigned set;
        // Bits taken out of the flags that resetContext leaves. Only the 3D point row needs this,
        // so that 1,2,3 is refused as an answer to the angle request.
        unsigned cleared;
        bool keywords;
        const wchar_t *refused; // typed; empty: a pick on the base point
        unsigned id;
        const wchar_t *accepted;
    };

    // Many refusals come in pairs, with a different message when keywords are allowed: abc as a
    // second point gives 2422 without them and 2416 with them. In the last row c switches to the
    // corner, and (3,0) measured from the origin has sides 3 and 0, so kNoZero refuses it with the
    // message of a typed zero.
    const Case cases[] = {
            {"second distance negative", kDistanceFromBase, kNoNegative, 0, false, L"-2\r", 2421,
             L"2\r"},
            {"second distance zero", kDistanceFromBase, kNoZero, 0, false, L"0\r", 2423, L"2\r"},
            {"second point no value", kDistanceFromBase, 0, 0, false, L"abc\r", 2422, L"2\r"},
            {"second point no value, keywords", kDistanceFromBase, 0, 0, true, L"abc\r", 2416,
             L"2\r"},
            {"second point on the first", kDistanceFromBase, kNoZero, 0, false, L"", 2404, L"2\r"},
            {"first point no value, keywords", kDistance, 0, 0, true, L"abc\r", 2419, L"2\r"},
            {"angle negative, keywords", kAngle, kNoNegative, 0, true, L"-5\r", 2424, L"2\r"},
            {"angle no value", kAngle, 0, 0, false, L"abc\r", 2429, L"2\r"},
            {"angle no value, keywords", kAngle, 0, 0, true, L"abc\r", 2428, L"2\r"},
            {"angle zero", kAngle, kNoZero, 0, false, L"0\r", 2427, L"2\r"},
            {"angle huge, keywords", kAngle, 0, 0, true, L"1e10\r", 2452, L"2\r"},
            {"angle as a 3D point", kAngle, 0, k3d, false, L"1,2,3\r", 2445, L"2\r"},
            {"factor zero", kScale, kNoZero, 0, false, L"0\r", 2436, L"2\r"},
            {"factor zero, keywords", kScale, kNoZero, 0, true, L"0\r", 2435, L"2\r"},
            {"factor negative", kScale, kNoNegative, 0, false, L"-1\r", 2438, L"2\r"},
            {"factor negative, keywords", kScale, kNoNegative, 0, true, L"-1\r", 2437, L"2\r"},
            {"factor no value", kScale, 0, 0, false, L"abc\r", 2434, L"2\r"},
            {"factor no value, keywords", kScale, 0, 0, true, L"abc\r", 2433, L"2\r"},
            {"corner with a zero side", kScaleFromBase, kNoZero, 0, false, L"c\r3,0\r", 2436,
             L"2\r"},
    };
    const double base[3] = {0.0, 0.0, 0.0};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        in->resetContext();
        if (c.keywords)
            in->setKeywordList(L"Reference");
        const unsigned keywordFlag = c.keywords ? TavoAcquireInput::kKeywords : 0u;
        // The order matters: the cleared bits and the keyword flag go out first, then the case's
        // bits come in. The keyword flag thus ends up set exactly when the case has a list.
        in->changeCtxFlags(((in->ctxFlags() & ~(c.cleared | TavoAcquireInput::kKeywords)) | c.set)
                           | keywordFlag);
        (void)takeCommandLine();
        double value = 0.0;
        double other = 0.0;
        int status = 0;
        start([&] {
            switch (c.request) {
            case kDistanceFromBase:
                status = in->getDistance(base, value);
                break;
            case kDistance:
                status = in->getDistance(value);
                break;
            case kAngle:
                status = in->getAngle(value);
                break;
            case kScale:
                status = in->getScaleFactor(value, other);
                break;
            case kScaleFromBase:
                status = in->getScaleFactor(base, value, other);
                break;
            }
        });
        // An empty string stands for a pick at (0, 0), the base point itself. The distance is then
        // 0, which kNoZero refuses.
        if (*c.refused)
            type(c.refused);
        else
            press(0, 0);
        EXPECT_FALSE(finished());
        const std::wstring shown = takeCommandLine();
        EXPECT_NE(shown.find(distanceTestText(c.id)), std::wstring::npos)
                << std::string(shown.begin(), shown.end());
        type(c.accepted);
        ASSERT_TRUE(finished());
        // The success status differs between the requests: a typed scale factor ends with
        // RTSCALENUMBER, a distance with RTNORMAL. Only a cancelled request is ruled out here.
        EXPECT_NE(status, Tavo::RTCANCELLED);
        // The typed 2 is a length or factor of 2 but an angle of 2 degrees, about 0.035 radians,
        // so the check common to all requests is only that a positive value was written.
        EXPECT_GT(value, 0.0);
    }
}

TEST_F(TavoAcquireInputRequestTest, ScaleFactorFromANumberOrACorner)
{
    double x = 0.0;
    double y = 0.0;
    int status = 0;
    start([&] { status = in->getScaleFactor(x, y); });
    type(L"2\r");
    ASSERT_TRUE(finished());
    // A typed number has its own status, which lets the caller tell it from a corner, where the
    // status is RTNORMAL.
    EXPECT_EQ(status, Tavo::RTSCALENUMBER);
    EXPECT_NEAR(x, 2.0, kDistanceTestTol);
    // A single number sets only the x factor. y becomes 1 and is not a copy of x.
    EXPECT_NEAR(y, 1.0, kDistanceTestTol);
    // The request leaves its keyword list, with the keyword flag as the caller had it.
    EXPECT_STREQ(in->getKeywordList(), distanceTestText(2503).c_str());
    EXPECT_FALSE(in->hasCtxFlag(TavoAcquireInput::kKeywords));

    // The corner is measured from the caller's base point, which the corner's own flags do not
    // replace by LASTPOINT.
    in->resetContext();
    const double base[3] = {1.0, 1.0, 0.0};
    start([&] { status = in->getScaleFactor(base, x, y); });
    type(L"c\r");
    EXPECT_NE(prompt().find(distanceTestText(2018)), std::wstring::npos) << prompt();
    // The factors are the side lengths without sign: from (1,1) to (4,-1) they are 4 - 1 = 3 and
    // |-1 - 1| = 2. Measured from the origin, x would be 4.
    type(L"4,-1\r");
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, Tavo::RTNORMAL);
    EXPECT_NEAR(x, 3.0, kDistanceTestTol);
    EXPECT_NEAR(y, 2.0, kDistanceTestTol);
}

TEST_F(TavoAcquireInputRequestTest, DeltaFromATypedNumber)
{
    bool twoPoints = true;
    double dx = 0.0;
    double dy = 0.0;
    int status = 0;
    // One typed number is not a pair of points, so twoPoints must go from true to false. dx takes
    // the 7, and dy becomes 1, just as the y factor does for a typed scale.
    start([&] { status = in->getDeltaXY(twoPoints, dx, dy); });
    type(L"7\r");
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, Tavo::RTNORMAL);
    EXPECT_FALSE(twoPoints);
    EXPECT_NEAR(dx, 7.0, kDistanceTestTol);
    EXPECT_NEAR(dy, 1.0, kDistanceTestTol);
}

TEST_F(TavoAcquireInputRequestTest, KeywordRequestAndReadBack)
{
    // The names before the underscore are the local keywords, those from it on the global ones.
    // The comma gives Erase the second form X.
    in->setKeywordList(L"Erase,X Quit _Erase Quit");
    wchar_t out[131] = {};
    int status = 0;
    start([&] { status = in->getKeywordFromInput(out); });
    type(L"x\r");
    ASSERT_TRUE(finished());
    // For a matched keyword the status is its index in the list, here 0 for Erase. The typed x
    // comes back as the full name, without the second form.
    EXPECT_EQ(status, 0);
    EXPECT_STREQ(out, L"Erase");
    // The keyword of the last answer, cut at its comma.
    wchar_t after[131] = {};
    EXPECT_EQ(in->getKeywordAfterInput(after), Tavo::RTNORMAL);
    EXPECT_STREQ(after, L"Erase");

    // Text that is no keyword: refused with a message, or handed back with kAcceptText.
    (void)takeCommandLine();
    start([&] { status = in->getKeyWord(); });
    type(L"maybe\r");
    EXPECT_FALSE(finished());
    EXPECT_NE(takeCommandLine().find(distanceTestText(2430)), std::wstring::npos);
    type(L"q\r");
    ASSERT_TRUE(finished());
    // q abbreviates Quit, the second keyword, so the index is 1. The refused word before it has no
    // effect on the result.
    EXPECT_EQ(status, 1);

    // The same word that was refused above now ends the request. It is returned as text with
    // RTNORMAL instead of an index.
    in->changeCtxFlags(in->ctxFlags() | TavoAcquireInput::kAcceptText);
    start([&] { status = in->getKeywordFromInput(out); });
    type(L"maybe\r");
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, Tavo::RTNORMAL);
    EXPECT_STREQ(out, L"maybe");
    EXPECT_EQ(in->getInputString(after), Tavo::RTNORMAL);
    EXPECT_STREQ(after, L"maybe");
}

TEST_F(TavoAcquireInputRequestTest, KeywordsLongerThanTheCallersBufferAreRefused)
{
    // A keyword list may hold keywords of up to 254 characters; the answer buffers hold 131.
    const std::wstring keyword = L"A" + std::wstring(199, L'b');
    // The keyword has 200 characters, too many for a buffer of 131 with its terminator. It is
    // typed as just a, so the length of the keyword is tested and not that of the input.
    in->setKeywordList((keyword + L" Quit").c_str());
    wchar_t out[131] = {};
    int status = 0;
    start([&] { status = in->getKeywordFromInput(out); });
    type(L"a\r");
    ASSERT_TRUE(finished());
    // A keyword that does not fit is refused as a whole: the caller gets RTFAILED and an empty
    // string, never a shortened name that could be taken for another keyword.
    EXPECT_EQ(status, Tavo::RTFAILED);
    EXPECT_STREQ(out, L"");
    EXPECT_EQ(in->getKeywordAfterInput(out), Tavo::RTFAILED);
    wchar_t *full = nullptr;
    // Even on failure this call hands back an allocated empty string. The caller owns it and has
    // to release it with ktutDelBuffer.
    EXPECT_EQ(in->getFullKeywordAfterInput(full), Tavo::RTFAILED);
    ASSERT_NE(full, nullptr);
    EXPECT_STREQ(full, L"");
    ktutDelBuffer(reinterpret_cast<void *&>(full));
    // The raw text is still there, cut to 130 characters at most.
    EXPECT_EQ(in->getInputString(out), Tavo::RTNORMAL);
    EXPECT_STREQ(out, L"a");
}

TEST_F(TavoAcquireInputRequestTest, YesOrNoShowsTheDefault)
{
    bool answer = false;
    // The question mark and the space at the end of the question are dropped before the default is
    // added, giving Keep the changes <Yes>: as the prompt.
    start([&] { answer = in->answerYesOrNo(L"Keep the changes? ", 1); });
    EXPECT_NE(prompt().find(L"Keep the changes <Yes>: "), std::wstring::npos) << prompt();
    enter();
    ASSERT_TRUE(finished());
    EXPECT_TRUE(answer);

    start([&] { answer = in->answerYesOrNo(L"Keep the changes", 1); });
    // A typed answer wins over the default, and the abbreviation n is enough for No.
    type(L"n\r");
    ASSERT_TRUE(finished());
    EXPECT_FALSE(answer);

    // Without default the string form asks until it gets Yes or No: an empty answer is not
    // taken, another word is refused.
    (void)takeCommandLine();
    start([&] { answer = in->answerYesOrNoWithBDI(L"Overwrite?", -1); });
    enter();
    EXPECT_FALSE(finished());
    type(L"maybe\r");
    EXPECT_FALSE(finished());
    EXPECT_NE(takeCommandLine().find(distanceTestText(2026)), std::wstring::npos);
    type(L"yes\r");
    ASSERT_TRUE(finished());
    EXPECT_TRUE(answer);

    // The answer is still true from the request before, so false shows that Enter took the default
    // 0, which stands for No.
    start([&] { answer = in->answerYesOrNoWithBDI(L"Overwrite?", 0); });
    enter();
    ASSERT_TRUE(finished());
    EXPECT_FALSE(answer);
}

TEST_F(TavoAcquireInputRequestTest, YesOrNoQuestionsShowTheirDefaultAndTakeTheGlobalNames)
{
    const struct
    {
        const char *name;
        bool withBDI;
        const wchar_t *question;
        // 1 stands for Yes and 0 for No. Other values, here -1 and 2, show no default in the
        // prompt.
        short defaultAnswer;
        const wchar_t *shown;
        const wchar_t *typed;
        bool answer;
    } cases[] = {
            {"default no", false, L"Purge all?", 0, L"Purge all <No>: ", L"\r", false},
            {"no default", false, L"Purge all? ", -1, L"Purge all?", L"_yes\r", true},
            {"other default", false, L"Purge all", 2, L"Purge all", L"_no\r", false},
            {"string form yes", true, L"Overwrite ??", 1, L"Overwrite <Yes>: ", L"\r", true},
            {"string form global", true, L"Overwrite?", 1, L"Overwrite <Yes>: ", L"_No\r", false},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        in->resetContext();
        (void)takeCommandLine();
        // Starts as the opposite of the expected answer, so a request that writes nothing fails
        // the check.
        bool answer = !c.answer;
        start([&] {
            answer = c.withBDI ? in->answerYesOrNoWithBDI(c.question, c.defaultAnswer)
                               : in->answerYesOrNo(c.question, c.defaultAnswer);
        });
        // The whole prompt is compared, not searched, so stray spaces or marks left over from the
        // question are noticed.
        EXPECT_EQ(prompt(), c.shown);
        type(c.typed);
        ASSERT_TRUE(finished());
        EXPECT_EQ(answer, c.answer);
    }
}
