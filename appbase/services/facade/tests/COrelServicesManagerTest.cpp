// The services manager: type numbers, text conversions in the drawing's units, lineweights,
// colours, transforms with and without a view, and the orthogonal point of jigs.

#include "COrelServicesManager.h"

#include "KtCmColor.h"
#include "KtDbHeaderVar.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayoutManager.h"
#include "KtDbLine.h"
#include "KtDbSystemInternals.h"
#include "KtDbUCSInfo.h"
#include "PvGsTestFakes.h"
#include "PvSysvarTestSupport.h"
#include "PvSysvarValue.h"
#include "PvSysvarViewTestSupport.h"
#include "PvTestActiveDocument.h"
#include "TavoDocContext.h"
#include "TavoDynModuleManager.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "OrelString.h"
#include "TgString.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
// Absolute bound for expectPoint, per coordinate. The points compared are small numbers, so
// rounding in a transform stays far below it.
constexpr double kTol = 1e-12;

// Uses EXPECT for x, y and z separately, so one wrong coordinate doesn't hide the others and the
// calling test goes on. A failure is reported at these lines, so in a table loop the caller's
// SCOPED_TRACE is what tells the case.
void expectPoint(const KtGePoint3d &actual, const KtGePoint3d &expected)
{
    EXPECT_NEAR(actual.x, expected.x, kTol);
    EXPECT_NEAR(actual.y, expected.y, kTol);
    EXPECT_NEAR(actual.z, expected.z, kTol);
}

// Copies into a std::wstring so that EXPECT_EQ compares characters; two wchar_t pointers would be
// compared by address.
std::wstring text(const OrelString &value)
{
    return value.WChar_str();
}

// A drawing as the working database, with the system-variable name maps.
class COrelServicesManagerTest : public ::testing::Test
{
protected:
    // Members are built in this order and destroyed in reverse, so the drawing is there before
    // services is constructed and outlives it. Tests that need no working database use the plain
    // suite COrelServicesManager instead; googletest does not let TEST and TEST_F share a suite
    // name.
    PvSysvarTestDrawing drawing;
    PvSysvarMapsScope maps;
    COrelServicesManager services;
};

TEST(COrelServicesManager, TypeNumbersAreExactAndCaseSensitive)
{
    COrelServicesManager services;

    const struct
    {
        const wchar_t *name;
        // The expected answer, -1 for a name that is not known. ATTRIB and ATTRIBUTE share 112, so
        // a number does not lead back to a single name. "IMAGE " with its trailing blank is
        // unknown: names are compared untrimmed, unlike the point texts below.
        short number;
    } cases[] = {
            {L"IMAGE", 131},    {L"ATTRIB", 112}, {L"ATTRIBUTE", 112},  {L"DIMSTYLE", 194},
            {L"SURFBODY", 100}, {L"VIEW", 249},   {L"LWPOLYLINE", 177}, {L"image", -1},
            {L"Image", -1},     {L"", -1},        {L"IMAGE ", -1},      {L"NOSUCHTYPE", -1},
    };

    for (const auto &c : cases) {
        // PrintToString puts the name in quotes, so the empty name and the trailing blank can be
        // seen in a failure message.
        SCOPED_TRACE(::testing::PrintToString(std::wstring(c.name)));
        EXPECT_EQ(services.getObjectTypeAsShort(OrelString(c.name)), c.number);
    }
}

// Commas and semicolons both separate, and blanks around a component are skipped. Two components
// leave z at 0: " 1,2 " reads as (1, 2, 0). One component, four, or one that is not a number
// answer RTERROR.
TEST_F(COrelServicesManagerTest, PointTextReadsTwoOrThreeComponents)
{
    const struct
    {
        const wchar_t *text;
        int status;
        KtGePoint3d point;
    } cases[] = {
            {L" 1,2 ", RTNORM, {1, 2, 0}},    {L"1;2;3", RTNORM, {1, 2, 3}},
            {L"1,2,3   ", RTNORM, {1, 2, 3}}, {L"1, 2 ,3", RTNORM, {1, 2, 3}},
            {L"1,2,3,4", RTERROR, {0, 0, 0}}, {L"1", RTERROR, {0, 0, 0}},
            {L"1,x", RTERROR, {0, 0, 0}},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::wstring(c.text)));
        // Starts away from the origin so that the failing cases prove a write: after RTERROR the
        // point must be (0, 0, 0), not the old (7, 8, 9).
        KtGePoint3d point(7, 8, 9);
        EXPECT_EQ(services.stringTo3dPoint(TgString(c.text), 2, point), c.status);
        expectPoint(point, c.point);
    }
}

TEST(COrelServicesManager, TextConversionsNeedAWorkingDatabase)
{
    COrelServicesManager services;
    // The precondition of the whole test. With a working database left over from another test the
    // conversions below could succeed, so the test stops here.
    ASSERT_EQ(ktdbWorkingDatabase(), nullptr);
    KtGePoint3d point(7, 8, 9);
    EXPECT_EQ(services.stringTo3dPoint(TgString(L"1,2"), 2, point), RTERROR);
    expectPoint(point, KtGePoint3d::kOrigin);
    // What a failure does to the output differs by method, so a caller cannot count on one rule.
    // realToString leaves "kept" in place and point3dToString empties the same string. Further
    // down, the distance stays 4.0 and the lineweight text stays as it was, while the point above
    // was reset to the origin.
    OrelString out(L"kept");
    EXPECT_EQ(services.realToString(1.5, 2, 2, out), RTERROR);
    EXPECT_EQ(text(out), L"kept");
    EXPECT_EQ(services.point3dToString(KtGePoint3d(1, 2, 3), 2, 2, out), RTERROR);
    EXPECT_EQ(text(out), L"");
    double distance = 4.0;
    EXPECT_EQ(services.stringToDistance(OrelString(L"2"), 2, distance), RTERROR);
    EXPECT_EQ(distance, 4.0);
    TgString weight(L"kept");
    EXPECT_EQ(services.lineWeightToString(KtDb::kLnWt025, weight), RTERROR);
    EXPECT_EQ(std::wstring(weight.c_str()), L"kept");
}

TEST_F(COrelServicesManagerTest, PointTextJoinsTheCoordinatesInTheDrawingsUnits)
{
    OrelString out;
    // The last number is the count of decimals: 2 gives "1.00" here, 1 gives "1.0" below. The
    // coordinates are joined by bare commas, without blanks.
    EXPECT_EQ(services.point3dToString(KtGePoint3d(1, 2.5, -3), 2, 2, out), RTNORM);
    EXPECT_EQ(text(out), L"1.00,2.50,-3.00");
    // A world point through the drawing's UCS: moved to (10, 0, 0).
    ASSERT_EQ(KtDbImpDatabase::of(drawing.database())->headerVar().setUcsorg(KtGePoint3d(10, 0, 0)),
              Tavo::eOk);
    EXPECT_EQ(services.point3dToString(KtGePoint3d(11, 2, 0), drawing.database(), 2, 1, out),
              RTNORM);
    // World (11, 2, 0) less the UCS origin (10, 0, 0) is (1, 2, 0). The UCS axes are not turned,
    // so the origin alone makes the difference.
    EXPECT_EQ(text(out), L"1.0,2.0,0.0");
}

TEST_F(COrelServicesManagerTest, AngleFormsApplyTheDrawingsBaseUnlessAbsolute)
{
    // The base angle is a quarter turn for the rest of this test. angleToString takes it off, 90 -
    // 90 = 0, while angleToStringAbsolute ignores it and writes 90.
    ASSERT_EQ(KtDbImpDatabase::of(drawing.database())->headerVar().setAngbase(kTwoPi / 4),
              Tavo::eOk);
    OrelString out;
    EXPECT_EQ(services.angleToString(kTwoPi / 4, 0, 0, out), RTNORM);
    EXPECT_EQ(text(out), L"0");
    EXPECT_EQ(services.angleToStringAbsolute(kTwoPi / 4, 0, 0, out), RTNORM);
    EXPECT_EQ(text(out), L"90");
    // An eighth of a turn is 50 of the 400 grads in a circle. The difference here is -50 grads,
    // which is brought into one turn as 400 - 50 = 350 and written with the suffix g.
    EXPECT_EQ(services.angleToString(0, kTwoPi / 8, 2, 2, out), RTNORM);
    EXPECT_EQ(text(out), L"350.00g");

    double angle = 0.0;
    // 100 of 400 grads is a quarter turn. The drawing's base is still a quarter turn as well and
    // is not added to the result.
    ASSERT_EQ(services.angleToFloat(1, OrelString(L"100g"), 0, angle), RTNORM);
    EXPECT_NEAR(angle, kTwoPi / 4, 1e-12);
    // The bearing asks for 95 degrees between north and east, which are 90 apart, and is refused.
    // The check after it shows that a failed read leaves the earlier angle in place, unlike a
    // failed point read.
    EXPECT_EQ(services.stringToAngle(1, TgString(L"N95dE"), 0, angle), RTERROR);
    EXPECT_NEAR(angle, kTwoPi / 4, 1e-12);
}

// The lineweight texts come from the application string module, which the module manager
// loads at start-up and the conversion makes current by name.
class COrelServicesLineWeightTest : public COrelServicesManagerTest
{
protected:
    // Runs once, before the first test of this suite. The steps depend on each other: the Rx
    // system, then module management, then the string module. If one of the last two fails,
    // s_strings stays null and the test stops at its ASSERT_NE.
    static void SetUpTestSuite()
    {
        // Started only when there is no instance yet, as another suite in the same process may
        // already have brought it up.
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        if (InitTavoModuleManagementSystem()
            && GetTavoDynModuleManager()->loadResourceModule(L"MORVARes.dll"))
            s_strings = GetTavoDynModuleManager()->getModuleInstance(L"MORVARes.dll");
    }

    // Ends module management for the process, so the handle in s_strings is good only while this
    // suite's tests run.
    static void TearDownTestSuite() { ShutdownTavoModuleManagementSystem(); }

    // Sets the variable by name through the system-variable layer, as a user's change would, not
    // through the header. A failed ASSERT returns from this helper alone; the calling test carries
    // on with the old units.
    void setLwunits(short units)
    {
        // The braces zero the whole buffer, so its link to a next one is null. restype must match
        // the member of resval that is filled: RTSHORT goes with rint.
        resbuf value{};
        value.restype = RTSHORT;
        value.resval.rint = units;
        ASSERT_EQ(tavoSetSysvar(tavoFindSysvar(L"LWUNITS"), &value), RTNORM);
    }

    static HINSTANCE s_strings;
};

// Null means that the string module was not loaded.
HINSTANCE COrelServicesLineWeightTest::s_strings = nullptr;

TEST_F(COrelServicesLineWeightTest, WeightsReadInMillimetresOrInchesAndReservedNames)
{
    ASSERT_NE(s_strings, nullptr);
    TgString out;
    // 1 selects millimetres and 0 inches. The same weight is 0.25 mm, or 0.25 / 25.4 = 0.0098
    // inches, which three decimals round to 0.010.
    setLwunits(1);
    EXPECT_EQ(services.lineWeightToString(KtDb::kLnWt025, out), RTNORM);
    EXPECT_EQ(std::wstring(out.c_str()), L"0.25 mm");
    setLwunits(0);
    EXPECT_EQ(services.lineWeightToString(KtDb::kLnWt025, out), RTNORM);
    EXPECT_EQ(std::wstring(out.c_str()), L"0.010\"\"");

    // Asked while the units are inches: a reserved weight answers its name, not a measure. The
    // value -4 names no weight and is an error.
    EXPECT_EQ(services.lineWeightToString(KtDb::kLnWtByLwDefault, out), RTNORM);
    EXPECT_EQ(std::wstring(out.c_str()), L"Default");
    EXPECT_EQ(services.lineWeightToString(static_cast<KtDb::LineWeight>(-4), out), RTERROR);
    setLwunits(1);
}

TEST(COrelServicesManager, AnglesAreBroughtIntoOneTurn)
{
    COrelServicesManager services;

    const struct
    {
        double angle;
        // The two ends of the turn are not treated alike: a full turn forwards becomes 0, a full
        // turn backwards becomes a full turn, not 0. Code comparing normalized angles has to allow
        // for both. Otherwise whole turns are taken off or added: -0.5 becomes 2 pi - 0.5, and
        // three turns plus 1 becomes 1.
        double normalized;
    } cases[] = {{-kTwoPi, kTwoPi},
                 {kTwoPi, 0.0},
                 {-0.5, kTwoPi - 0.5},
                 {1.0, 1.0},
                 {3 * kTwoPi + 1.0, 1.0}};

    for (const auto &c : cases) {
        SCOPED_TRACE(c.angle);
        // Looser than kTol, because taking whole turns off a larger angle costs some of its last
        // digits.
        EXPECT_NEAR(services.normalizeAngle(c.angle), c.normalized, 1e-9);
    }
}

TEST(COrelServicesManager, ArbitraryAxesFollowTheDxfRule)
{
    COrelServicesManager services;
    KtGeVector3d x, y, z;
    // The normal has length 2, yet z comes back as the unit axis, so the caller need not
    // normalize. With the normal along world Z, x is Y cross Z = (1, 0, 0). A normal of zero
    // length has no direction and answers false.
    ASSERT_TRUE(services.getArbitraryAxis(KtGeVector3d(0, 0, 2), x, y, z));
    EXPECT_TRUE(x.isEqualTo(KtGeVector3d::kXAxis));
    EXPECT_TRUE(y.isEqualTo(KtGeVector3d::kYAxis));
    EXPECT_TRUE(z.isEqualTo(KtGeVector3d::kZAxis));
    EXPECT_FALSE(services.getArbitraryAxis(KtGeVector3d(0, 0, 0), x, y, z));

    // Near the world Z axis: the world Y axis crossed with the normal, (z, 0, -x) normalized.
    ASSERT_TRUE(services.getArbitraryAxis(KtGeVector3d(0.01, 0, 1), x, y, z));
    // The DXF rule calls a normal near Z when its x and y are both below 1/64 = 0.015625, and 0.01
    // is. Y cross (0.01, 0, 1) is (1, 0, -0.01), whose length is n.
    const double n = std::sqrt(1.0 + 0.01 * 0.01);
    EXPECT_NEAR(x.x, 1.0 / n, 1e-12);
    EXPECT_NEAR(x.z, -0.01 / n, 1e-12);
    EXPECT_TRUE(y.isEqualTo(z.crossProduct(x)));
    // Elsewhere the world Z axis crossed with it.
    ASSERT_TRUE(services.getArbitraryAxis(KtGeVector3d(1, 0, 0), x, y, z));
    // World Z cross (1, 0, 0) is (0, 1, 0), and the normal crossed with that gives (0, 0, 1) for
    // y.
    EXPECT_TRUE(x.isEqualTo(KtGeVector3d::kYAxis));
    EXPECT_TRUE(y.isEqualTo(KtGeVector3d::kZAxis));
}

TEST(COrelServicesManager, RecycledBufferHoldsAtMostTheMaximumLength)
{
    COrelServicesManager services;
    // Comes from new[] because the call takes over the buffer: two characters cannot hold "abc",
    // so the pointer, passed by its address, is replaced. A copy of the old pointer must not be
    // used afterwards.
    wchar_t *buffer = new wchar_t[2]{L'x', L'\0'};
    services.wcsncpy_RecycleBuffer(&buffer, L"abcdef", 3);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(std::wstring(buffer), L"abc");
    // A maximum of -1 means no limit, and the whole text is copied.
    services.wcsncpy_RecycleBuffer(&buffer, L"abcdef", -1);
    EXPECT_EQ(std::wstring(buffer), L"abcdef");
    // A null source leaves a null pointer, so the test has nothing to delete at its end. The last
    // call shows that a null address for the buffer itself is accepted.
    services.wcsncpy_RecycleBuffer(&buffer, nullptr, 3);
    EXPECT_EQ(buffer, nullptr);
    services.wcsncpy_RecycleBuffer(nullptr, L"abc", 3);
}

TEST_F(COrelServicesManagerTest, ColoursFromComponentsIndexesAndNames)
{
    // One colour is reused, so each successful read has to replace what the one before set. Three
    // components give a true colour; "7" and "red" give an index.
    KtCmColor color;
    ASSERT_TRUE(services.stringToColor(OrelString(L"255,0,0"), color));
    EXPECT_EQ(color.colorMethod(), KtCmEntityColor::kByColor);
    EXPECT_EQ(color.red(), 255);
    ASSERT_TRUE(services.stringToColor(OrelString(L"7"), color));
    EXPECT_EQ(color.colorIndex(), 7);
    ASSERT_TRUE(services.stringToColor(OrelString(L"red"), color));
    EXPECT_EQ(color.colorIndex(), 1);

    // A component past 255, a letter among the components, an empty text and an unknown name are
    // all refused.
    for (const wchar_t *bad : {L"256,0,0", L"1,2,a", L"", L"nocolour"}) {
        SCOPED_TRACE(::testing::PrintToString(std::wstring(bad)));
        KtCmColor untouched;
        EXPECT_FALSE(services.stringToColor(OrelString(bad), untouched));
    }
}

TEST(COrelServicesManager, SettingsGoToTheEnvironmentAndNeverToARegistry)
{
    COrelServicesManager services;
    ASSERT_EQ(services.setEnv(L"PV_SERVICES_TEST_VAR", L"abcdef"), RTNORM);
    // Filled with x and no terminator, so the one that ends "abc" must come from getEnv. The size
    // of 4 counts the terminator: three characters of "abcdef" fit, and the answer is the number
    // copied, 3.
    wchar_t buffer[4] = {L'x', L'x', L'x', L'x'};
    EXPECT_EQ(services.getEnv(L"PV_SERVICES_TEST_VAR", buffer, 4), 3);
    EXPECT_EQ(std::wstring(buffer), L"abc");
    // There is no registry on this platform: nothing is read or written.
    wchar_t kept[4] = {L'k', L'\0'};
    EXPECT_EQ(services.getCfg(L"Key", kept, 4), RTERROR);
    EXPECT_EQ(std::wstring(kept), L"k");
    EXPECT_EQ(services.setCfg(nullptr, nullptr), RTERROR);
}

// The fallbacks are not uniform. Between UCS and WCS, and from VCS to WCS, the point comes back as
// it was; from WCS to VCS and from screen to WCS it becomes the origin; a pixel taken to VCS keeps
// its numbers with z = 0. No error is signalled, so a caller that must know has to check the view
// itself.
TEST(COrelServicesManager, TransformsWithoutAViewAnswerTheirFallbacks)
{
    COrelServicesManager services;
    const KtGePoint3d p(1, 2, 3);
    KtGsDCPoint screen;
    screen.x = 4;
    screen.y = 5;
    expectPoint(services.ucsToWcsTransf(p, nullptr), p);
    expectPoint(services.wcsToUcsTransf(p, nullptr), p);
    expectPoint(services.vcsToWcsTransf(p, nullptr), p);
    expectPoint(services.wcsToVcsTransf(p, nullptr), KtGePoint3d::kOrigin);
    expectPoint(services.screenToVcsTransf(screen, nullptr), KtGePoint3d(4, 5, 0));
    expectPoint(services.screenToWcsTransf(screen, nullptr), KtGePoint3d::kOrigin);
    EXPECT_EQ(services.wcsToScreenTransf(p, nullptr).x, 0);
    EXPECT_TRUE(services.wcsToVcsTransf(KtGeVector3d(1, 0, 0), nullptr).isZeroLength());
    EXPECT_TRUE(services.ucsToWcsTransf().isEqualTo(KtGeMatrix3d::kIdentity));
}

TEST(COrelServicesManager, ScreenCoordinatesRoundHalfAwayFromZero)
{
    COrelServicesManager services;
    PvFakeGsView view;
    KtGeMatrix3d scale;
    // A scale of 2 puts the interesting values on halves: -0.25 becomes -0.5 and rounds to -1,
    // 0.25 becomes 0.5 and rounds to 1, while -0.2 becomes -0.4 and rounds to 0.
    scale.setToScaling(2.0);
    view.setWorldToDevice(scale);

    const struct
    {
        KtGePoint3d world;
        int x;
        int y;
    } cases[] = {{{1.2, 3.7, 0}, 2, 7}, {{-1.3, -0.25, 0}, -3, -1}, {{0.25, -0.2, 0}, 1, 0}};

    for (const auto &c : cases) {
        SCOPED_TRACE(c.world.x);
        const KtGsDCPoint screen = services.wcsToScreenTransf(c.world, &view);
        EXPECT_EQ(screen.x, c.x);
        EXPECT_EQ(screen.y, c.y);
    }
    KtGsDCPoint pixel;
    pixel.x = 4;
    pixel.y = -6;
    // The way back uses the inverse scale: pixel (4, -6) halves to (2, -3), at z = 0.
    expectPoint(services.screenToWcsTransf(pixel, &view), KtGePoint3d(2, -3, 0));
}

// A UCS turned a quarter about z and moved to (10, 0, 0): user x is world y, user y is world -x.
class COrelTurnedViewport : public PvSysvarTestViewport
{
public:
    // Answers by reference, so the matrix is kept in a member; a local one would be gone on
    // return. It is mutable because this method is const.
    const KtGeMatrix3d &ucs2wcsMtx() const override
    {
        m_ucs2wcs.setCoordSystem(KtGePoint3d(10, 0, 0), KtGeVector3d(0, 1, 0),
                                 KtGeVector3d(-1, 0, 0), KtGeVector3d(0, 0, 1));
        return m_ucs2wcs;
    }

    mutable KtGeMatrix3d m_ucs2wcs;
};

// The larger of the two offsets from the first point decides the axis. From (1, 1, 0) to (5, 2, 4)
// they are 4 along x and 1 along y, so x is kept and y returns to 1. The z of the result is the
// first point's, not 4.
TEST(COrelServicesManager, OrthoPointLiesOnTheNearerAxisThroughTheFirstPoint)
{
    COrelServicesManager services;
    // The world system without an active document.
    expectPoint(services.getOrthoPoint(KtGePoint3d(1, 1, 0), KtGePoint3d(5, 2, 4)),
                KtGePoint3d(5, 1, 0));
    // Offsets are compared by size without sign: -7 along y outweighs 1 along x.
    expectPoint(services.getOrthoPoint(KtGePoint3d(1, 1, 0), KtGePoint3d(2, -6, 0)),
                KtGePoint3d(1, -6, 0));

    // In the turned UCS the second point (9, 5) lies 5 along user x and 1 along user y from the
    // first: it moves onto the user x axis through it, a world vertical.
    PvTestActiveDocument doc;
    COrelTurnedViewport viewport;
    PvSysvarTestGraphics graphics;
    graphics.viewport = &viewport;
    doc.activeGraphics = &graphics;
    expectPoint(services.getOrthoPoint(KtGePoint3d(10, 0, 0), KtGePoint3d(9, 5, 0)),
                KtGePoint3d(10, 5, 0));
}

// A viewport that keeps every UCS description it is asked to apply, with what the header held
// for it at that moment, and answers a chosen status.
class COrelUcsViewport : public PvSysvarTestViewport
{
public:
    // A snapshot taken inside changeUcs. It shows whether the header was written before or after
    // the viewport was called, which the header's state at the end could not tell.
    struct Change
    {
        KtDbUCSInfo ucs;
        KtDb::OrthographicView headerOrtho;
        KtDbObjectId headerPaperName;
    };

    Tavo::ErrorStatus changeUcs(const KtDbUCSInfo &ucs) override
    {
        changes.push_back({ucs, header->ucsOrthoView(), header->pucsname()});
        return answer;
    }

    // Must be set before the first changeUcs, which reads through it unchecked.
    KtDbHeaderVar *header = nullptr;
    // A failure by default, so the test can tell whose status setCurrentUcs hands back, the
    // viewport's or that of the header's write.
    Tavo::ErrorStatus answer = Tavo::eInvalidInput;
    std::vector<Change> changes;
};

class COrelPaperView : public PvFakeGsView
{
public:
    int viewingSpace() const override { return 1; }
};

TEST_F(COrelServicesManagerTest, CurrentUcsIsRecordedInTheShownSpacesHeaderAndApplied)
{
    EXPECT_EQ(services.setCurrentUcs(KtDb::kFrontView, nullptr), 0); // no active viewport

    KtDbHeaderVar &header = KtDbSystemInternals::getImpDatabase(drawing.database())->headerVar();
    // Differs from the front view asked for below, so the snapshot can tell an unwritten header
    // from a written one.
    ASSERT_EQ(header._setUcsOrthoView(KtDb::kNonOrthoView), Tavo::eOk);
    PvTestActiveDocument doc;
    COrelUcsViewport viewport;
    viewport.origin = KtGePoint3d(1, 2, 3);
    viewport.header = &header;
    doc.viewport = &viewport;
    doc.header = &header;

    // An orthographic view is applied first and recorded after; the header's write answers.
    EXPECT_EQ(services.setCurrentUcs(KtDb::kFrontView, nullptr), int(Tavo::eOk));
    ASSERT_EQ(viewport.changes.size(), 1u);
    EXPECT_EQ(viewport.changes[0].ucs.m_orthoType, short(KtDb::kFrontView));
    expectPoint(viewport.changes[0].ucs.m_origin, KtGePoint3d(1, 2, 3));
    EXPECT_EQ(viewport.changes[0].headerOrtho, KtDb::kNonOrthoView);
    EXPECT_EQ(header.ucsOrthoView(), KtDb::kFrontView);

    // Origin and axes are recorded first, clearing the view and the name; the change answers.
    EXPECT_EQ(services.setCurrentUcs(KtGePoint3d(5, 0, 0), KtGeVector3d::kYAxis,
                                     -KtGeVector3d::kXAxis, nullptr),
              int(Tavo::eInvalidInput));
    ASSERT_EQ(viewport.changes.size(), 2u);
    // Refers to an element of the vector. The next changeUcs adds another and may move them all,
    // so it must not be read after that.
    const KtDbUCSInfo &moved = viewport.changes[1].ucs;
    expectPoint(moved.m_origin, KtGePoint3d(5, 0, 0));
    EXPECT_TRUE(moved.m_xAxis.isEqualTo(KtGeVector3d::kYAxis));
    EXPECT_EQ(moved.m_orthoType, short(KtDb::kNonOrthoView));
    EXPECT_TRUE(moved.m_namedUcsId.isNull());
    // The header held the front view after the first call, so this value proves that it was
    // rewritten before the viewport was asked. The viewport then refused, and the header keeps the
    // new state: a failed change is not rolled back.
    EXPECT_EQ(viewport.changes[1].headerOrtho, KtDb::kNonOrthoView);
    EXPECT_TRUE(header.ucsname().isNull());

    // A named UCS while the view shows paper space goes to the paper-space variables.
    COrelPaperView paper;
    viewport.view = &paper;
    viewport.answer = Tavo::eOk;
    // Any id that is not null will do here; it is recorded and passed on without a check that it
    // names a UCS.
    const KtDbObjectId named = drawing.database()->namedObjectsDictionaryId();
    // Gives model space a value of its own, so that the last check can show it was left alone.
    ASSERT_EQ(header._setUcsOrthoView(KtDb::kTopView), Tavo::eOk);
    EXPECT_EQ(services.setCurrentUcs(named, nullptr), int(Tavo::eOk));
    ASSERT_EQ(viewport.changes.size(), 3u);
    EXPECT_EQ(viewport.changes[2].ucs.m_namedUcsId, named);
    EXPECT_EQ(viewport.changes[2].ucs.m_orthoType, short(KtDb::kNonOrthoView));
    EXPECT_EQ(viewport.changes[2].headerPaperName, named);
    EXPECT_EQ(header.pucsOrthoView(), KtDb::kNonOrthoView);
    EXPECT_EQ(header.ucsOrthoView(), KtDb::kTopView); // model space's own stays
}

/// Graphics that keep the ends and colour of every line drawn into all views.
class COrelRecordingGraphics : public TavoGraphics
{
public:
    struct Drawn
    {
        KtGePoint3d start;
        KtGePoint3d end;
        short color;
    };

    // Keeps copies of the ends and the colour, so the record does not depend on how long the
    // drawables live. The cast is unchecked: these graphics suit only calls that draw lines.
    void directGenerateInAllView(const std::vector<KtGiDrawable *> &drawables, const KtGeMatrix3d *,
                                 ITavoProcInterrupter *) override
    {
        for (KtGiDrawable *drawable : drawables) {
            const auto *line = static_cast<const KtDbLine *>(drawable);
            drawn.push_back({line->startPoint(), line->endPoint(), line->colorIndex()});
        }
    }

    std::vector<Drawn> drawn;
};

TEST(COrelServicesManager, BlipIsACrossOfUnitArmsInTheGivenColour)
{
    PvSysvarTestDrawing drawing;
    PvTestActiveDocument doc;
    COrelRecordingGraphics graphics;
    doc.activeGraphics = &graphics;
    COrelServicesManager services;
    // The arms reach one unit each way: x from 4 to 6 at y = 6, then y from 5 to 7 at x = 5. The
    // point's z of 7 is dropped, and the colour -3 is drawn as 3.
    EXPECT_EQ(services.grDrawBlip(KtGePoint3d(5, 6, 7), -3), RTNORM);
    ASSERT_EQ(graphics.drawn.size(), 2u);
    expectPoint(graphics.drawn[0].start, KtGePoint3d(4, 6, 0));
    expectPoint(graphics.drawn[0].end, KtGePoint3d(6, 6, 0));
    expectPoint(graphics.drawn[1].start, KtGePoint3d(5, 5, 0));
    expectPoint(graphics.drawn[1].end, KtGePoint3d(5, 7, 0));
    EXPECT_EQ(graphics.drawn[0].color, 3);
    EXPECT_EQ(graphics.drawn[1].color, 3);
    // Colour -1 asks the system-variable manager, which there is none of here: white.
    EXPECT_EQ(services.grDrawBlip(KtGePoint3d(0, 0, 0), -1), RTNORM);
    ASSERT_EQ(graphics.drawn.size(), 4u);
    EXPECT_EQ(graphics.drawn[3].color, 7);
    // With one, CECOLOR is asked for; it is a text variable, which the colour read refuses.
    (void)TavoContextManager::InitTavoCtxMgr();
    EXPECT_EQ(services.grDrawBlip(KtGePoint3d(0, 0, 0), -1), RTNORM);
    // Taken down before the ASSERT that follows, which would otherwise leave the manager in place
    // for later tests when it fails.
    TavoContextManager::DestoryTavoCtxMgr();
    ASSERT_EQ(graphics.drawn.size(), 6u);
    EXPECT_EQ(graphics.drawn[5].color, 256);
    EXPECT_EQ(services.grClear(), RTNORM);
}

TEST(COrelServicesManager, FillDrawsNothingBelowTwoPointsAndStopsAtTheFirstFailedSegment)
{
    COrelServicesManager services;
    KtArray<KtGePoint3d> points;
    points.append(KtGePoint3d(0, 0, 0));
    // One point makes no segment, so the answer is 0 before graphics are looked for; their absence
    // would give RTERROR, as it does with three points.
    EXPECT_EQ(services.grFill(points, 0, 1, 0), 0);
    points.append(KtGePoint3d(1, 0, 0));
    points.append(KtGePoint3d(1, 1, 0));
    // Without active graphics the first segment's failure is the answer.
    EXPECT_EQ(services.grFill(points, 0, 1, 0), RTERROR);
    EXPECT_EQ(services.grClear(), RTERROR);
    EXPECT_EQ(services.grDrawBlip(KtGePoint3d(1, 1, 0), 1), RTERROR);
}

} // namespace
