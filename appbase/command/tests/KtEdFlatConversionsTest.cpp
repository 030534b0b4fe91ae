// The conversion functions of the flat interface over a document of the input harness: unit
// text both ways, the LIST output that finds them by name, coordinate systems and
// intersections.

#include "KtDbBlockTableRecord.h"
#include "KtDbListOutput.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbPolyline.h"
#include "KtDbSymbolUtilities.h"
#include "KtEdFlatFunctions.h"
#include "KtEdFlatUnitsFuzzDriver.h"
#include "KtGeTol.h"
#include "PvDbTestHost.h"
#include "PvFlatTestViewport.h"
#include "PvInputHarness.h"
#include "PvSysvarTestValues.h"
#include "PvSysvarValue.h"
#include "TavoImpInternalServices.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Status codes the flat functions are checked against. kNoInput is a separate refusal that only
// ktedTrans is expected to give here, for paper-space pairings that cannot be made, while kFailed
// covers bad arguments and missing state.
constexpr int kNormal = 5100;
constexpr int kFailed = -5001;
constexpr int kNoInput = 5000;

// The test host with the harness's drawing as its working database, keeping what is shown.
class ConversionTestHost : public PvDbTestHost
{
public:
    // Takes the text that list output displays. Calls add up in shown, so a test that compares the
    // whole text has to clear it first.
    Tavo::ErrorStatus displayString(const wchar_t *text, int length) override
    {
        // The count comes from length, so text needs no terminator; a negative length would turn
        // into a huge size.
        shown.append(text, static_cast<std::size_t>(length));
        return Tavo::eOk;
    }

    std::wstring shown;
};

::testing::AssertionResult nearPoint(const double (&p)[3], double x, double y, double z)
{
    // Each axis must be off by strictly less than 1e-9. A NaN fails its comparison and so is
    // reported as a mismatch, with the actual point in the message.
    if (std::fabs(p[0] - x) < 1e-9 && std::fabs(p[1] - y) < 1e-9 && std::fabs(p[2] - z) < 1e-9)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << p[0] << ", " << p[1] << ", " << p[2] << ")";
}

// The harness's graphics with a viewport whose UCS can be moved.
class ShiftedGraphics : public FakeGraphics
{
public:
    TavoViewport *activeTavoViewport() const override
    {
        // The cast is needed because this const method has to return a mutable viewport. With
        // hasViewport off the result is null, which is how a test takes the user coordinate system
        // away.
        return hasViewport ? const_cast<PvShiftedUcsViewport *>(&shifted) : nullptr;
    }

    PvShiftedUcsViewport shifted;
};

} // namespace

// Every test runs with the recording host installed as the global services, the harness's drawing
// as its working database and the view's graphics replaced by shifted. A test may take the
// database or the viewport away to reach a failure path, because each test gets a fresh fixture.
class KtEdFlatConversionsTest : public PvInputHarness
{
public:
    void SetUp() override
    {
        PvInputHarness::SetUp();
        // A fatal failure inside the base SetUp only returns from that function, so without this
        // check the next line could go through a document that was never made.
        if (HasFatalFailure())
            return;
        doc->view->graphics = &shifted;
        // The previous services have to be read before the host replaces them, or TearDown could
        // not put them back.
        m_saved = s_pServices;
        host.setWorkingDatabase(drawing.database());
        (void)ktdbSetHostApplicationServices(&host);
    }

    void TearDown() override
    {
        (void)ktdbSetHostApplicationServices(m_saved);
        // The host lets go of the drawing before the harness tears down, so that it does not keep
        // a pointer to a database that is going away.
        host.setWorkingDatabase(nullptr);
        PvInputHarness::TearDown();
    }

    ConversionTestHost host;
    ShiftedGraphics shifted;

private:
    KtDbHostApplicationServices *m_saved = nullptr;
};

TEST_F(KtEdFlatConversionsTest, DistancesAndAnglesAsTextInTheDrawingsUnits)
{
    wchar_t text[kKtdbUnitTextSize] = {};
    ASSERT_EQ(ktdbRToS(1.5, 2, 3, text), kNormal);
    EXPECT_STREQ(text, L"1.500");
    // Mode 4 writes feet and inches: 18.5 inches are one foot of 12 and 6 1/2 inches over.
    ASSERT_EQ(ktdbRToS(18.5, 4, 2, text), kNormal);
    EXPECT_STREQ(text, L"1'-6 1/2\"");
    ASSERT_EQ(ktdbAngToS(M_PI / 2, 0, 2, text), kNormal);
    EXPECT_STREQ(text, L"90.00");
    ASSERT_EQ(ktdbAngToS(M_PI, 3, 4, text), kNormal);
    EXPECT_STREQ(text, L"3.1416r");

    EXPECT_EQ(ktdbRToS(1.0, 2, 2, nullptr), kFailed);

    // Without a working database nothing can be formatted: a failure, not an empty success.
    host.setWorkingDatabase(nullptr);
    // Four characters are copied so that the terminator comes along. The old text shows that a
    // failing call empties the buffer instead of leaving a stale result that could pass for a new
    // one.
    std::wmemcpy(text, L"old", 4);
    EXPECT_EQ(ktdbRToS(1.5, 2, 3, text), kFailed);
    EXPECT_STREQ(text, L"");
    EXPECT_EQ(ktdbAngToS(1.0, 0, 2, text), kFailed);
}

TEST_F(KtEdFlatConversionsTest, ListOutputFindsTheConvertersByName)
{
    wchar_t expected[kKtdbUnitTextSize] = {};
    // The expected text comes from ktdbRToS itself, so the comparison does not depend on the
    // drawing's unit settings. The inequality below then rules out the fallback, which would write
    // six decimals.
    ASSERT_EQ(ktdbRToS(2.25, -1, -1, expected), kNormal);
    EXPECT_STREQ(convertRealToStr(2.25).kwszPtr(), expected);
    EXPECT_STRNE(convertRealToStr(2.25).kwszPtr(), L"2.250000") << "not the plain fallback";

    host.shown.clear();
    list_printfAngle(M_PI / 4, 0);
    ASSERT_EQ(ktdbAngToS(M_PI / 4, -1, -1, expected), kNormal);
    EXPECT_EQ(host.shown, L"  " + std::wstring(expected));
}

TEST_F(KtEdFlatConversionsTest, TypedDistancesAndAngles)
{
    // LUNITS is read before and after the loop because the rows pass modes of their own, and none
    // of them may leave the drawing's setting changed.
    short unitsBefore = 0;
    ASSERT_TRUE(tavoGetShortSysvar(L"LUNITS", unitsBefore));

    struct Case
    {
        const wchar_t *text;
        int mode;
        int status;
        double value;
    };

    // Refused rows expect 7.0, the value the output holds before the call, so a failure must leave
    // it untouched. In the feet row 1'6" gives 12 + 6 = 18. Trailing blanks and tabs are accepted,
    // while modes 0 and 6 are refused even though the text itself is good.
    const Case distances[] = {
            {L"12.5", -1, kNormal, 12.5}, {L"12.5  \t", 2, kNormal, 12.5},
            {L"1'6\"", 4, kNormal, 18.0}, {L"abc", -1, kFailed, 7.0},
            {L"", -1, kFailed, 7.0},      {L"12.5", 0, kFailed, 7.0},
            {L"12.5", 6, kFailed, 7.0},
    };
    for (const Case &c : distances) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)) + " mode "
                     + std::to_string(c.mode));
        double value = 7.0;
        EXPECT_EQ(ktdbDisToF(c.text, c.mode, &value), c.status);
        EXPECT_DOUBLE_EQ(value, c.value);
    }
    short unitsAfter = 0;
    ASSERT_TRUE(tavoGetShortSysvar(L"LUNITS", unitsAfter));
    EXPECT_EQ(unitsAfter, unitsBefore) << "the mode given is the drawing's only meanwhile";

    // 132 characters are read; a longer text is refused rather than read in part.
    double value = 0.0;
    // A one and 131 zeros make exactly 132 characters, worth 1e131. One more zero makes 133, which
    // must fail.
    const std::wstring longest = L"1" + std::wstring(131, L'0');
    EXPECT_EQ(ktdbDisToF(longest.c_str(), -1, &value), kNormal);
    EXPECT_DOUBLE_EQ(value, 1e131);
    EXPECT_EQ(ktdbDisToF((longest + L"0").c_str(), -1, &value), kFailed);
    EXPECT_EQ(ktdbDisToF(nullptr, -1, &value), kFailed);
    EXPECT_EQ(ktdbDisToF(L"1", -1, nullptr), kFailed);

    // A suffix sets the unit of the text: 100g is a quarter of the 400 grads in a circle, so π/2,
    // and 1.5r is already in radians. Mode 5 is refused.
    const Case angles[] = {
            {L"90", 0, kNormal, M_PI / 2},    {L"1.5r", -1, kNormal, 1.5},
            {L"100g", -1, kNormal, M_PI / 2}, {L"north", -1, kFailed, 7.0},
            {L"90", 5, kFailed, 7.0},
    };
    for (const Case &c : angles) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        value = 7.0;
        EXPECT_EQ(ktdbAngToF(c.text, c.mode, &value), c.status);
        EXPECT_NEAR(value, c.value, 1e-12);
    }

    // Giving the mode explicitly does not remove the need for a working database, so both calls
    // fail on texts that are otherwise good.
    host.setWorkingDatabase(nullptr);
    EXPECT_EQ(ktdbAngToF(L"90", 0, &value), kFailed);
    EXPECT_EQ(ktdbDisToF(L"90", 2, &value), kFailed);
}

TEST_F(KtEdFlatConversionsTest, FullPrecisionTextsReadBackToTheirValue)
{
    wchar_t text[kKtdbUnitTextSize] = {};
    double back = 0.0;
    // One third has no finite decimal text, so reading it back within 1e-14 needs about 14 correct
    // decimals; three decimals would already be off by about 0.0003.
    ASSERT_EQ(ktdbRToSEx(1.0 / 3.0, 2, text), kNormal);
    ASSERT_EQ(ktdbDisToF(text, 2, &back), kNormal);
    EXPECT_NEAR(back, 1.0 / 3.0, 1e-14) << std::wstring(text).size();
    ASSERT_EQ(ktdbRToSEx(0.0, 2, text), kNormal);
    ASSERT_EQ(ktdbAngToSEx(1.0, 3, text), kNormal);
    ASSERT_EQ(ktdbAngToF(text, 3, &back), kNormal);
    EXPECT_NEAR(back, 1.0, 1e-14);
    // The last argument may be null, and the call still succeeds.
    EXPECT_EQ(ktdbRealToFloat(2.5, 2, text, nullptr), kNormal);

    EXPECT_EQ(ktdbRToSEx(1.0, 0, text), kFailed);
    EXPECT_EQ(ktdbRToSEx(1.0, 2, nullptr), kFailed);
    EXPECT_EQ(ktdbAngToSEx(1.0, 5, text), kFailed);
    EXPECT_EQ(ktdbRealToFloat(1.0, 7, text, nullptr), kFailed);
}

TEST_F(KtEdFlatConversionsTest, TheInternalServicesReadAndWriteThroughTheSameFunctions)
{
    TavoImpInternalServices services;
    double value = 0.0;
    EXPECT_EQ(services.pvdbDisToF(L"2.5", -1, &value), kNormal);
    EXPECT_DOUBLE_EQ(value, 2.5);
    EXPECT_EQ(services.pvdbAngToF(L"180", 0, &value), kNormal);
    EXPECT_DOUBLE_EQ(value, M_PI);
    KtString text;
    // The text goes into a KtString here instead of a fixed buffer. Reading it back with
    // ktdbDisToF shows that both interfaces agree on the format.
    ASSERT_EQ(services.pvdbRToSHighPrecision(0.1, 2, text), kNormal);
    ASSERT_EQ(ktdbDisToF(text.kwszPtr(), 2, &value), kNormal);
    EXPECT_NEAR(value, 0.1, 1e-15);
    ASSERT_EQ(services.pvdbAngToSHighPrecision(0.5, 3, text), kNormal);
    EXPECT_FALSE(text.isEmpty());
    EXPECT_EQ(services.pvdbDisToF(L"2.5", 0, &value), kFailed);
}

TEST_F(KtEdFlatConversionsTest, PointsBetweenCoordinateSystems)
{
    const double x[3] = {1, 0, 0};
    double out[3] = {};
    // A short selects a coordinate system by number, whereas a point is taken as the normal of an
    // object system.
    const resbuf world = sysvarTestShort(0);
    const resbuf user = sysvarTestShort(1);
    const resbuf display = sysvarTestShort(2);
    const resbuf paper = sysvarTestShort(3);
    const resbuf down = sysvarTestPoint(0, 0, -1);

    // For a normal of (0,0,-1) the object X axis is world Y crossed with the normal, (-1,0,0), so
    // the world point (1,0,0) has the coordinate -1 on it.
    ASSERT_EQ(ktedTrans(x, &world, &down, 0, out), kNormal);
    EXPECT_TRUE(nearPoint(out, -1, 0, 0));
    // out is both source and target, so ktedTrans must not overwrite a coordinate that it still
    // has to read.
    ASSERT_EQ(ktedTrans(out, &down, &world, 0, out), kNormal);
    EXPECT_TRUE(nearPoint(out, 1, 0, 0));

    // An entity name stands for its object system: a polyline drawn facing down.
    KtDbBlockTableRecord *space = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(ktdbGetSymbolSvc()->blockModelSpaceId(drawing.database()), space,
                               KtDb::kForWrite),
              Tavo::eOk);
    KtDbObjectId polylineId;
    auto *polyline = new KtDbPolyline;
    ASSERT_EQ(polyline->addVertexAt(0, KtGePoint2d(0, 0)), Tavo::eOk);
    ASSERT_EQ(polyline->addVertexAt(1, KtGePoint2d(1, 1)), Tavo::eOk);
    ASSERT_EQ(polyline->setNormal(KtGeVector3d(0, 0, -1)), Tavo::eOk);
    // Once appended, the polyline belongs to the database, so it is closed and not deleted. The id
    // filled in here is what the entity name is made from.
    ASSERT_EQ(space->appendKtDbEntity(polylineId, polyline), Tavo::eOk);
    (void)polyline->close();
    (void)space->close();
    resbuf entity{};
    entity.restype = RB_ENAME;
    ASSERT_EQ(ktdbGetHqsName(entity.resval.rlname, polylineId), Tavo::eOk);
    ASSERT_EQ(ktedTrans(x, &world, &entity, 0, out), kNormal);
    EXPECT_TRUE(nearPoint(out, -1, 0, 0));

    // The UCS moved: a point moves with it, a displacement does not.
    shifted.shifted.offset = KtGeVector3d(10, 0, 0);
    const double origin[3] = {0, 0, 0};
    // The UCS origin now lies at world (10,0,0), so the user origin comes out there. The fourth
    // argument of 1 in the next call marks a displacement, which ignores the offset.
    ASSERT_EQ(ktedTrans(origin, &user, &world, 0, out), kNormal);
    EXPECT_TRUE(nearPoint(out, 10, 0, 0));
    ASSERT_EQ(ktedTrans(x, &user, &world, 1, out), kNormal);
    EXPECT_TRUE(nearPoint(out, 1, 0, 0));
    ASSERT_EQ(ktedTrans(x, &user, &user, 0, out), kNormal);
    EXPECT_TRUE(nearPoint(out, 1, 0, 0)) << "the same system leaves the point";

    // Paper-space display coordinates pair only with display coordinates, and only on a
    // layout.
    EXPECT_EQ(ktedTrans(x, &paper, &world, 0, out), kNoInput);
    // Display with paper is a permitted pair, so only the missing layout refuses this one.
    EXPECT_EQ(ktedTrans(x, &display, &paper, 0, out), kNoInput) << "TILEMODE is 1";

    const resbuf unknown = sysvarTestShort(7);
    EXPECT_EQ(ktedTrans(x, &unknown, &world, 0, out), kFailed);
    EXPECT_EQ(ktedTrans(x, &world, nullptr, 0, out), kFailed);
    // This comes last because it takes the viewport away for the rest of the test, and with it the
    // UCS that a user coordinate needs.
    shifted.hasViewport = false;
    EXPECT_EQ(ktedTrans(x, &world, &user, 0, out), kFailed);
}

TEST_F(KtEdFlatConversionsTest, IntersectionsOfLinesAndOfSegments)
{
    struct Case
    {
        const char *name;
        double a[3], b[3], c[3], d[3];
        int segments;
        int status;
        double at[3];
    };

    // The first two rows share their points and differ only in the segments flag. The second line
    // is y = x + 1, which meets y = 0 at x = -1, outside the first segment, so only the unbounded
    // lines intersect. The skew pair stays one unit apart in Z.
    const Case cases[] = {
            {"lines meet beyond both segments",
             {0, 0, 0},
             {1, 0, 0},
             {0, 1, 0},
             {1, 2, 0},
             0,
             kNormal,
             {-1, 0, 0}},
            {"segments that do not reach",
             {0, 0, 0},
             {1, 0, 0},
             {0, 1, 0},
             {1, 2, 0},
             1,
             kFailed,
             {}},
            {"segments that cross",
             {0, 0, 0},
             {2, 2, 0},
             {0, 2, 0},
             {2, 0, 0},
             1,
             kNormal,
             {1, 1, 0}},
            {"parallel", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, 0, kFailed, {}},
            {"a point for a line", {0, 0, 0}, {0, 0, 0}, {0, 1, 0}, {1, 1, 0}, 0, kFailed, {}},
            {"skew in space", {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 1}, 0, kFailed, {}},
            {"meeting in space",
             {0, 0, 1},
             {1, 0, 1},
             {0, -1, 1},
             {0, 1, 1},
             0,
             kNormal,
             {0, 0, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The nines make a call that reports success without writing a point fail the comparison.
        // For refused rows only the status is checked.
        double out[3] = {9, 9, 9};
        EXPECT_EQ(ktdbInters(c.a, c.b, c.c, c.d, c.segments, out), c.status);
        if (c.status == kNormal)
            EXPECT_TRUE(nearPoint(out, c.at[0], c.at[1], c.at[2]));
    }
}

TEST_F(KtEdFlatConversionsTest, TheIntersectionToleranceFollowsTheLinearPrecision)
{
    short precision = 0;
    ASSERT_TRUE(tavoGetShortSysvar(L"LUPREC", precision));
    KtGeTol tolerance;
    ktdbInitIntersGeTol(tolerance);
    // The tolerance is ten to the minus LUPREC, so a precision of 4 gives 0.0001, and the same
    // number serves for points and vectors.
    EXPECT_DOUBLE_EQ(tolerance.pointTol(), std::pow(10.0, -precision));
    EXPECT_DOUBLE_EQ(tolerance.vectorTol(), tolerance.pointTol());
}

TEST_F(KtEdFlatConversionsTest, ArbitraryAxisOfANormal)
{
    double axis[3] = {};
    const double up[3] = {0, 0, 1};
    // For a normal along Z the axis comes from world Y: (0,1,0) crossed with (0,0,1) is (1,0,0).
    // World Z would be parallel to the normal and give a zero vector.
    EXPECT_DOUBLE_EQ(tavoArbaxis(axis, up), 1.0);
    EXPECT_TRUE(nearPoint(axis, 1, 0, 0));
    const double east[3] = {1, 0, 0};
    (void)tavoArbaxis(axis, east);
    EXPECT_TRUE(nearPoint(axis, 0, 1, 0)) << "the world Z axis crossed with the normal";
}

TEST(KtEdFlatUnitsFuzz, SeedsReplay)
{
    namespace fs = std::filesystem;
    // One drawing serves all the seeds, so whatever a seed changes in it is still there for the
    // next, and directory order is not specified.
    KtEdFlatUnitsFuzzDrawing drawing;
    int seeds = 0;
    for (const auto &entry : fs::directory_iterator(fs::path(PV_FUZZ_SEED_DIR) / "flat-units")) {
        // Binary mode keeps the seed's bytes as they are, with no line-end translation.
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string data((std::istreambuf_iterator<char>(in)), {});
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_EQ(ktedFlatUnitsFuzz(reinterpret_cast<const uint8_t *>(data.data()), data.size()),
                  0);
        ++seeds;
    }
    // Without a minimum count, an empty seed directory would pass with nothing replayed.
    EXPECT_GE(seeds, 5);
}
