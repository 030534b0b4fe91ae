// The extended jig on the scripted command line: controls and prompt hand-over, engine drags,
// direct distance entry, the elevation of a command, the typed-text echo, angles, and the line
// and rectangle rubber bands.
#include "UdEdExtendedJig.h"

#include "KtDbLine.h"
#include "KtGeMatrix3d.h"
#include "PvBiCmdsExTestSupport.h"
#include "PvEntityHostedTest.h"
#include "TavoRtCodes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "COrelGlobalVariablesInternal.h"
#include "COrelServicesManager.h"
#include "IOrelInterfaces.h"
#include "OrelInterfaceIID.h"
#include "UdEdRubberBand.h"

namespace {

constexpr double kExtJigTestPi = 3.14159265358979323846;

/// A services manager whose UCS is the matrix a test sets.
class ExtJigTestServices : public COrelServicesManager
{
public:
    KtGeMatrix3d ucsToWcsTransf() override { return ucsToWcs; }

    KtGeMatrix3d ucsToWcs;
};

/// The test context's registry with a services manager added.
class ExtJigTestRegistry : public IOrelInterfaces
{
public:
    ExtJigTestRegistry(IOrelInterfaces &inner, IOrelServicesManager &services)
        : m_inner(inner), m_services(services)
    {}

    void *getInterface(OrelInterfaceIID::OrelIID id) override
    {
        if (id == OrelInterfaceIID::kServicesManager)
            return &m_services;
        if (id == OrelInterfaceIID::kIOManager && io)
            return io;
        if (id == OrelInterfaceIID::kGlobalVariablesInternal)
            return globals;
        return m_inner.getInterface(id);
    }

    /// The input and output service in place of the inner registry's, when set.
    IOrelIOManager *io = nullptr;
    /// The global variables; none unless set.
    IOrelGlobalVariablesInternal *globals = nullptr;

    IOrelInternalServicesManager *internalServiceManager() override { return nullptr; }

    void deactivate() override {}

private:
    IOrelInterfaces &m_inner;
    IOrelServicesManager &m_services;
};

/// A test context that also hands out a services manager.
class ExtJigTestContext : public PvBiCmdsExTestContext
{
public:
    IOrelInterfaces *getIOrelInterfaces() override { return &registry; }

    ExtJigTestServices services;
    ExtJigTestRegistry registry{interfaces, services};
};

/// Global variables that record the dragging flags set.
class ExtJigTestGlobals : public COrelGlobalVariablesInternal
{
public:
    void setIsDragging(int value, bool) override
    {
        dragging = value;
        draggingSet.push_back(value);
    }

    int getIsDragging() override { return dragging; }

    int dragging = 0;
    std::vector<int> draggingSet;
};

/// A scripted line that reports a chosen coordinate display and records every one set.
class ExtJigDisplayIO : public PvBiCmdsExScriptedIO
{
public:
    int getCoordsDisplayMode(KtGePoint3d *base) override
    {
        if (base)
            *base = KtGePoint3d(9.0, 9.0, 9.0);
        return kCoordsDefault;
    }

    void setCoordsDisplayMode(int mode, const KtGePoint3d *base) override
    {
        modes.push_back(mode);
        bases.push_back(base ? *base : KtGePoint3d(-1.0, -1.0, -1.0));
    }

    std::vector<int> modes;
    std::vector<KtGePoint3d> bases;
};

/// An extended jig whose sampler asks for a point (or an orientation or angle) from base and
/// records what its handlers saw.
class ExtJigProbe : public UdEdExtendedJig
{
public:
    enum Ask { kAskPoint, kAskOrientation, kAskAngle };

    int getReadyForDragingHandler() override { return readyCode; }

    DragStatus samplerHandler() override
    {
        ++samples;
        if (ask == kAskOrientation)
            sampled = acquireOrientation(angle, base);
        else if (ask == kAskAngle)
            sampled = acquireAngle(angle, base);
        else
            sampled = acquirePoint(point, base);
        return sampled;
    }

    void updateHandler() override { ++updates; }

    void doneHandler(int &result) override
    {
        ++dones;
        doneResult = result;
    }

    using UdEdExtendedJig::m_lastInputSource;
    using UdEdExtendedJig::m_rejectPrompt;
    using UdEdExtendedJig::m_typedText;

    int readyCode = RTNORM;
    Ask ask = kAskPoint;
    const KtGePoint3d *base = nullptr;
    KtGePoint3d point;
    double angle = -1.0;
    DragStatus sampled = kDragFailed;
    int samples = 0;
    int updates = 0;
    int dones = 0;
    int doneResult = 0;
};

/// The same jig dragged by the application's drag object.
class ApplicationDragProbe : public ExtJigProbe
{
public:
    bool isReadyKtEdJig() const override { return true; }
};

class ExtendedJigTest : public PvEntityHostedTest
{
protected:
    void SetUp() override
    {
        PvEntityHostedTest::SetUp();
        context.setDatabase(db.get());
        UdEdExtendedJig::setElevationControlMode(UdEdExtendedJig::kElevationControlOff);
        UdEdExtendedJig::entryPointHandler();
        context.sysvars.defineReal(L"ELEVATION", 0.0);
        context.sysvars.defineInt(L"ISLASTCMDPT", 0);
    }

    void TearDown() override
    {
        // The elevation members are class-wide: leave them as a new command finds them.
        UdEdExtendedJig::setElevationControlMode(UdEdExtendedJig::kElevationControlOff);
        UdEdExtendedJig::entryPointHandler();
        PvEntityHostedTest::TearDown();
    }

    /// prepareInterface then acquire, as a question state runs the jig; the result code.
    int run(ExtJigProbe &jig)
    {
        jig.setCommandContext(&context);
        EXPECT_EQ(jig.prepareInterface(), RTNORM);
        return jig.acquire();
    }

    double elevation()
    {
        double value = -1.0;
        EXPECT_EQ(context.sysvars.getVar(L"ELEVATION", value, nullptr), RTNORM);
        return value;
    }

    ExtJigTestContext context;
};

void extJigExpectPoint(const KtGePoint3d &actual, const KtGePoint3d &expected)
{
    EXPECT_TRUE(actual.isEqualTo(expected)) << actual.x << "," << actual.y << "," << actual.z;
}

} // namespace

TEST_F(ExtendedJigTest, ControlsFallBackToAnyTextAndKeepAcceptOtherTextUntilReset)
{
    ExtJigProbe jig;
    jig.setCommandContext(&context);
    ASSERT_EQ(jig.prepareInterface(), RTNORM);
    EXPECT_EQ(jig.userInputControls(), UdEdJig::kAcceptOtherText);
    EXPECT_FALSE(jig.acceptOtherText());

    jig.setUserInputControls(UdEdJig::kAcceptOtherText | UdEdJig::kRejectZero);
    jig.analyzeUserInputControls();
    EXPECT_EQ(jig.userInputControls(), UdEdJig::kAcceptOtherText | UdEdJig::kRejectZero);
    EXPECT_TRUE(jig.acceptOtherText());

    // A value without 0x80 is applied at the next prepare but leaves the flag as it was.
    jig.setUserInputControls(UdEdJig::kRejectNegative);
    EXPECT_EQ(jig.userInputControls(), UdEdJig::kAcceptOtherText | UdEdJig::kRejectZero);
    ASSERT_EQ(jig.prepareInterface(), RTNORM);
    EXPECT_EQ(jig.userInputControls(), UdEdJig::kRejectNegative);
    EXPECT_TRUE(jig.acceptOtherText());

    jig.setUserInputControls(0);
    EXPECT_EQ(jig.userInputControls(), UdEdJig::kAcceptOtherText);
    EXPECT_FALSE(jig.acceptOtherText());

    jig.setUserInputControls(UdEdJig::kAcceptOtherText);
    jig.analyzeUserInputControls();
    ASSERT_TRUE(jig.acceptOtherText());
    jig.resetUserInputControls();
    EXPECT_EQ(jig.userInputControls(), UdEdJig::kAcceptOtherText);
    EXPECT_FALSE(jig.acceptOtherText());
}

TEST_F(ExtendedJigTest, PromptAndKeywordsReachTheEngineAndAPromptEndsAskingWithout)
{
    ExtJigProbe jig;
    jig.setCommandContext(&context);
    ASSERT_EQ(jig.prepareInterface(), RTNORM);
    EXPECT_TRUE(jig.noPrompt());
    EXPECT_EQ(jig.dispPrompt(), nullptr);

    // Once prepared without prompt, the jig shows its prompt again when it has one.
    jig.setDispPrompt(L"\nNext point: ");
    jig.setKeywordList(L"Undo");
    context.io.point(KtGePoint3d(1.0, 2.0, 0.0));
    ASSERT_EQ(run(jig), RTNORM);
    EXPECT_FALSE(jig.noPrompt());
    ASSERT_NE(jig.dispPrompt(), nullptr);
    EXPECT_STREQ(jig.dispPrompt(), L"\nNext point: ");
    ASSERT_FALSE(context.io.prompts().empty());
    EXPECT_EQ(context.io.prompts().back(), L"\nNext point: ");
    EXPECT_EQ(context.io.initGetKeywords(), L"Undo");
    OrelString keywords;
    jig.getKeywordList(keywords);
    EXPECT_STREQ(keywords.WChar_str(), L"Undo");
}

TEST_F(ExtendedJigTest, EngineDragTakesThePickedPointAndEndsTheDrag)
{
    ExtJigProbe jig;
    context.io.point(KtGePoint3d(3.0, 4.0, 0.0));
    EXPECT_EQ(run(jig), RTNORM);
    extJigExpectPoint(jig.point, KtGePoint3d(3.0, 4.0, 0.0));
    EXPECT_EQ(jig.samples, 1);
    EXPECT_EQ(jig.updates, 1);
    EXPECT_EQ(jig.dragPhase(), 4);
    EXPECT_EQ(jig.getLastInputDataSource(), UdEdJig::kInputPointer);
    ASSERT_FALSE(jig.lastPoint().isEmpty());
    extJigExpectPoint(jig.lastPoint().get(), KtGePoint3d(3.0, 4.0, 0.0));

    // After the drag an acquisition gives up without asking.
    double distance = 0.0;
    EXPECT_EQ(jig.acquireDistance(distance), UdEdJig::kDragFailed);
    EXPECT_EQ(jig.acquireAngle(distance), UdEdJig::kDragFailed);

    int result = RTNORM;
    jig.leaveStateHandler(result);
    EXPECT_EQ(jig.dones, 1);
    EXPECT_EQ(jig.doneResult, RTNORM);
}

TEST_F(ExtendedJigTest, ReadyHandlerCodesEndTheDragBeforeAnyInput)
{
    const int codes[] = {RTCAN, RTNONE, RTERROR, RTREJ};
    context.io.point(KtGePoint3d(1.0, 1.0, 0.0));
    for (const int code : codes) {
        ExtJigProbe jig;
        jig.readyCode = code;
        EXPECT_EQ(run(jig), code);
        EXPECT_EQ(jig.samples, 0);
        EXPECT_EQ(jig.dragPhase(), 0);
    }
    EXPECT_EQ(context.io.remaining(), 1U);
}

TEST_F(ExtendedJigTest, TypedDistanceAtThePointPromptBecomesThePoint)
{
    const KtGePoint3d base(2.0, 3.0, 0.0);
    {
        ExtJigProbe jig;
        jig.base = &base;
        context.io.text(L"@5");
        EXPECT_EQ(run(jig), RTERROR); // kDragFailed: the distance is kept for the next point
        ASSERT_FALSE(jig.directDistance().isEmpty());
        EXPECT_DOUBLE_EQ(jig.directDistance().get(), 5.0);
        KtGePoint3d point(9.0, 9.0, 9.0);
        EXPECT_EQ(jig.acquirePoint(point, &base), UdEdJig::kDragAccepted);
        extJigExpectPoint(point, base);
        // Without a base point and without a last command point nothing can be given.
        EXPECT_EQ(jig.acquirePoint(point), UdEdJig::kDragRejected);
        context.sysvars.defineInt(L"ISLASTCMDPT", 1);
        // LASTCMDPT does not read here: the origin stands in for it.
        EXPECT_EQ(jig.acquirePoint(point), UdEdJig::kDragAccepted);
        extJigExpectPoint(point, KtGePoint3d::kOrigin);
    }
    {
        ExtJigProbe jig;
        jig.base = &base;
        context.io.text(L"abc");
        EXPECT_EQ(run(jig), RTREJ);
        EXPECT_TRUE(jig.directDistance().isEmpty());
    }
    {
        // A jig that accepts any text takes no direct distance.
        ExtJigProbe jig;
        jig.base = &base;
        jig.setUserInputControls(UdEdJig::kAcceptOtherText);
        context.io.text(L"@5");
        EXPECT_EQ(run(jig), RTREJ);
        EXPECT_TRUE(jig.directDistance().isEmpty());
    }
}

TEST_F(ExtendedJigTest, BasePointElevationGivesThePickedPointTheBaseZ)
{
    const KtGePoint3d base(0.0, 0.0, 5.0);
    ExtJigProbe jig;
    jig.base = &base;
    jig.setUserInputControls(UdEdJig::kBasePointElevation);
    context.io.point(KtGePoint3d(1.0, 2.0, 0.0));
    EXPECT_EQ(run(jig), RTNORM);
    extJigExpectPoint(jig.point, KtGePoint3d(1.0, 2.0, 5.0));
    EXPECT_DOUBLE_EQ(elevation(), 5.0);
}

TEST_F(ExtendedJigTest, FirstPointFixesTheCommandsElevationAndLaterPointsFollowIt)
{
    UdEdExtendedJig::setElevationControlMode(UdEdExtendedJig::kElevationControlMove);
    {
        ExtJigProbe first;
        context.io.point(KtGePoint3d(1.0, 1.0, 3.0));
        ASSERT_EQ(run(first), RTNORM);
        EXPECT_TRUE(UdEdExtendedJig::m_ElevationOfThisCommand.isEmpty());
        int result = RTNORM;
        first.leaveStateHandler(result);
        ASSERT_FALSE(UdEdExtendedJig::m_ElevationOfThisCommand.isEmpty());
        EXPECT_DOUBLE_EQ(UdEdExtendedJig::m_ElevationOfThisCommand.get(), 3.0);
        EXPECT_DOUBLE_EQ(elevation(), 3.0);

        // Moved to the command's elevation.
        ExtJigProbe second;
        context.io.point(KtGePoint3d(2.0, 2.0, 7.0));
        ASSERT_EQ(run(second), RTNORM);
        extJigExpectPoint(second.point, KtGePoint3d(2.0, 2.0, 3.0));

        // Refused off the command's elevation, with the 2D point prompt.
        UdEdExtendedJig::setElevationControlMode(UdEdExtendedJig::kElevationControlCheck);
        ExtJigProbe third;
        context.io.point(KtGePoint3d(2.0, 2.0, 7.0));
        EXPECT_EQ(run(third), RTREJ);
        EXPECT_STREQ(third.m_rejectPrompt.get().WChar_str(),
                     L"A 2D (not 3D) point is needed. Please try again:");
        ExtJigProbe fourth;
        context.io.point(KtGePoint3d(4.0, 4.0, 3.0));
        EXPECT_EQ(run(fourth), RTNORM);
    }
    // A state that did not end with a point fixes nothing.
    UdEdExtendedJig::entryPointHandler();
    ExtJigProbe cancelled;
    context.io.point(KtGePoint3d(1.0, 1.0, 9.0));
    ASSERT_EQ(run(cancelled), RTNORM);
    int result = RTCAN;
    cancelled.leaveStateHandler(result);
    EXPECT_TRUE(UdEdExtendedJig::m_ElevationOfThisCommand.isEmpty());
    EXPECT_EQ(cancelled.dones, 1);
    EXPECT_EQ(cancelled.doneResult, RTCAN);
}

TEST_F(ExtendedJigTest, TypedTextIsEchoedAsTypedWhenKeyboardEventsAreObserved)
{
    const struct
    {
        UdEdExtendedJig::TypeOfObservingEvents events;
        int source;
        bool echoed;
    } cases[] = {
            {UdEdExtendedJig::kObserveKeyboard, UdEdJig::kInputKeyboard, true},
            {UdEdExtendedJig::kObserveKeyboardAndMouse, UdEdJig::kInputPointer, true},
            {UdEdExtendedJig::kObserveKeyboard, UdEdJig::kInputText, false},
            {UdEdExtendedJig::kObserveMouse, UdEdJig::kInputKeyboard, false},
    };

    for (const auto &c : cases) {
        context.io.clearPrinted();
        ExtJigProbe jig;
        jig.setCommandContext(&context);
        jig.setDraggingEvents(c.events);
        jig.m_lastInputSource.set(c.source);
        // Format directives in the text are printed, never read.
        jig.m_typedText.set(OrelString(L"100% %n %ls %d"));
        int result = RTNONE;
        jig.leaveStateHandler(result);
        EXPECT_EQ(context.io.printed(), c.echoed ? L"100% %n %ls %d" : L"") << c.source;
        EXPECT_EQ(jig.dones, 1);
    }
}

TEST_F(ExtendedJigTest, OrientationInsideADragIsMeasuredClockwiseFromTheXAxis)
{
    const KtGePoint3d base(1.0, 1.0, 0.0);

    const struct
    {
        KtGePoint3d picked;
        double angle;
    } cases[] = {
            {KtGePoint3d(2.0, 1.0, 0.0), 0.0},
            {KtGePoint3d(2.0, 2.0, 0.0), 1.75 * kExtJigTestPi},
            {KtGePoint3d(1.0, 0.0, 0.0), 0.5 * kExtJigTestPi},
    };

    for (const auto &c : cases) {
        ExtJigProbe jig;
        jig.ask = ExtJigProbe::kAskOrientation;
        jig.base = &base;
        context.io.point(c.picked);
        EXPECT_EQ(run(jig), RTNORM);
        EXPECT_NEAR(jig.angle, c.angle, 1e-12);
    }
    // Without a reference the direction has no angle.
    ExtJigProbe jig;
    jig.ask = ExtJigProbe::kAskOrientation;
    context.io.point(KtGePoint3d(2.0, 1.0, 0.0));
    EXPECT_EQ(run(jig), RTREJ);
}

TEST_F(ExtendedJigTest, AngleOfAPointStraightBelowTheBaseIsThreeQuarterTurn)
{
    const KtGePoint3d base(2.0, 2.0, 0.0);
    ExtJigProbe jig;
    jig.ask = ExtJigProbe::kAskAngle;
    jig.base = &base;
    context.io.point(KtGePoint3d(2.0, -3.0, 0.0));
    EXPECT_EQ(run(jig), RTNORM);
    EXPECT_NEAR(jig.angle, 1.5 * kExtJigTestPi, 1e-12);
}

TEST_F(ExtendedJigTest, RubberBandAngleRunsCounterclockwiseOverAFullTurn)
{
    ExtJigProbe jig;
    const KtGePoint3d b(2.0, 2.0, 0.0);

    const struct
    {
        KtGePoint3d a;
        double angle;
    } cases[] = {
            {KtGePoint3d(5.0, 2.0, 0.0), 0.0},
            {KtGePoint3d(2.0, 4.0, 0.0), 0.5 * kExtJigTestPi},
            {KtGePoint3d(0.0, 2.0, 0.0), kExtJigTestPi},
            {KtGePoint3d(2.0, -1.0, 0.0), 1.5 * kExtJigTestPi},
    };

    for (const auto &c : cases) {
        double angle = -1.0;
        EXPECT_EQ(jig.getRubberBandAngle(angle, c.a, b), UdEdJig::kDragAccepted);
        EXPECT_NEAR(angle, c.angle, 1e-12);
    }
    double angle = -1.0;
    EXPECT_EQ(jig.getRubberBandAngle(angle, b, b), UdEdJig::kDragRejected);
    EXPECT_EQ(angle, -1.0);
}

TEST_F(ExtendedJigTest, FixedAnswersOfTheSmallOperations)
{
    ExtJigProbe jig;
    jig.setCommandContext(&context);
    OrelString text;
    EXPECT_EQ(jig.acquireSymbol(text), UdEdJig::kDragOtherInput);
    EXPECT_EQ(jig.sendVirtualMouseEvent(), UdEdJig::kDragFailed);
    EXPECT_EQ(jig.unRecognizedInputHandler(OrelString(L"x")), RTREJ);
    EXPECT_EQ(jig.entity(), nullptr);
    EXPECT_EQ(jig.entities(), nullptr);
    EXPECT_EQ(jig.getThisDrawList(), nullptr);
    EXPECT_EQ(jig.getLastInputDataSource(), UdEdJig::kInputNone);
    extJigExpectPoint(jig.calculateDirectDistanceEntering(4.0, KtGePoint3d(1.0, 2.0, 3.0)),
                      KtGePoint3d(1.0, 2.0, 3.0));
    jig.setDraggingEvents(UdEdExtendedJig::kObserveKeyboard);
    EXPECT_EQ(jig.acquireString(text), UdEdJig::kDragEmpty);
    jig.setSpacePermission(UdEdExtendedJig::kSpaceAllowed);
    EXPECT_EQ(jig.getSpacePermission(), UdEdExtendedJig::kSpaceAllowed);
}

TEST_F(ExtendedJigTest, ApplicationDragGetsTheDisplayBaseAndTheDisplayIsGivenBack)
{
    ExtJigDisplayIO io;
    context.registry.io = &io;
    ApplicationDragProbe jig;
    jig.setCommandContext(&context);
    ContainerBase<KtGePoint3d> base;
    base.set(KtGePoint3d(1.0, 2.0, 3.0));
    jig.setCoordsDisplayMode(IOrelIOManager::kCoordsDistance, base);
    ASSERT_EQ(jig.prepareInterface(), RTNORM);
    // No document is active: the drag object ends at once, without sampling.
    EXPECT_EQ(jig.acquire(), RTCAN);
    EXPECT_EQ(jig.samples, 0);
    extJigExpectPoint(jig.getWCSBasePoint(), KtGePoint3d(1.0, 2.0, 3.0));
    EXPECT_EQ(jig.dragPhase(), 0);
    int result = RTCAN;
    jig.leaveStateHandler(result);
    const std::vector<int> modes = {IOrelIOManager::kCoordsDistance,
                                    IOrelIOManager::kCoordsDistance,
                                    IOrelIOManager::kCoordsDefault};
    EXPECT_EQ(io.modes, modes);
    ASSERT_EQ(io.bases.size(), 3U);
    extJigExpectPoint(io.bases[0], KtGePoint3d(1.0, 2.0, 3.0));
    extJigExpectPoint(io.bases[2], KtGePoint3d(9.0, 9.0, 9.0));
    EXPECT_EQ(jig.dones, 1);

    // A refusing ready handler ends the application drag before it starts.
    ApplicationDragProbe refused;
    refused.setCommandContext(&context);
    refused.readyCode = RTREJ;
    ASSERT_EQ(refused.prepareInterface(), RTNORM);
    EXPECT_EQ(refused.acquire(), RTREJ);
    context.registry.io = nullptr;
}

TEST_F(ExtendedJigTest, KeyboardDragEndsOnTypedTextAndRaisesTheDraggingFlagMeanwhile)
{
    ExtJigTestGlobals globals;
    {
        // Without the global variables the typed text changes nothing.
        ExtJigProbe jig;
        jig.setDraggingEvents(UdEdExtendedJig::kObserveKeyboard);
        context.io.text(L"hello");
        EXPECT_EQ(run(jig), RTREJ);
        EXPECT_EQ(jig.samples, 0);
        EXPECT_EQ(jig.getLastInputDataSource(), UdEdJig::kInputText);
    }
    context.registry.globals = &globals;
    ExtJigProbe jig;
    jig.setDraggingEvents(UdEdExtendedJig::kObserveKeyboard);
    context.io.text(L"hello");
    EXPECT_EQ(run(jig), RTERROR);
    const std::vector<int> flags = {1, 0};
    EXPECT_EQ(globals.draggingSet, flags);
    EXPECT_EQ(jig.samples, 0);
    // Text asked for by a typed jig is the keyboard's own.
    OrelString text;
    EXPECT_EQ(jig.acquireString(text), UdEdJig::kDragEmpty);
    context.registry.globals = nullptr;
}

TEST_F(ExtendedJigTest, OutsideADragTheEngineAsksAndTypedTextIsNoDirectDistance)
{
    const KtGePoint3d base(1.0, 1.0, 0.0);
    ExtJigProbe jig;
    jig.setCommandContext(&context);
    ASSERT_EQ(jig.prepareInterface(), RTNORM);
    context.io.point(KtGePoint3d(4.0, 5.0, 0.0))
            .text(L"12")
            .real(7.0)
            .point(KtGePoint3d(1.0, 0.0, 0.0));
    KtGePoint3d point;
    EXPECT_EQ(jig.acquirePoint(point, &base), UdEdJig::kDragAccepted);
    extJigExpectPoint(point, KtGePoint3d(4.0, 5.0, 0.0));
    extJigExpectPoint(jig.lastPoint().get(), KtGePoint3d(4.0, 5.0, 0.0));
    // A typed number comes back as the keyword status 1, not as a distance.
    EXPECT_EQ(jig.acquirePoint(point, &base), 1);
    EXPECT_TRUE(jig.directDistance().isEmpty());
    double distance = 0.0;
    EXPECT_EQ(jig.acquireDistance(distance, &base), UdEdJig::kDragAccepted);
    EXPECT_DOUBLE_EQ(distance, 7.0);
    EXPECT_STREQ(jig.m_rejectPrompt.get().WChar_str(),
                 L"A valid distance is needed.  Please try again:");
    double angle = -1.0;
    EXPECT_EQ(jig.acquireOrientation(angle, &base), UdEdJig::kDragAccepted);
    EXPECT_STREQ(jig.m_rejectPrompt.get().WChar_str(), L"Please enter a valid angle.");
    EXPECT_EQ(jig.dragPhase(), 0);
}

// The rubber band.

TEST(ExtendedJigRubberBand, LineRunsFromTheBasePointToTheCursorInItsColour)
{
    ContainerBase<KtGePoint3d> base;
    base.set(KtGePoint3d(1.0, 1.0, 0.0));
    RubberBand band;
    EXPECT_EQ(band.getRubberBandColor(), 255);
    band.setRubberBandMode(RubberBandInterface::kRubberBandLine);
    band.setRubberBandColor(1);
    band.setBasePointContainer(&base);
    band.initializeRubberBand();
    ASSERT_NE(band.getRubberBandLine(), nullptr);
    EXPECT_EQ(band.getRubberBandLevelLineA(), nullptr);
    band.rubberBandUpdate(KtGePoint3d(5.0, 5.0, 0.0));
    extJigExpectPoint(band.getRubberBandLine()->startPoint(), KtGePoint3d(1.0, 1.0, 0.0));
    extJigExpectPoint(band.getRubberBandLine()->endPoint(), KtGePoint3d(5.0, 5.0, 0.0));
    EXPECT_EQ(band.getRubberBandLine()->colorIndex(), 1);

    // Off draws nothing and keeps the line where it was.
    band.setRubberBandMode(RubberBandInterface::kRubberBandOff);
    band.rubberBandUpdate(KtGePoint3d(7.0, 7.0, 0.0));
    extJigExpectPoint(band.getRubberBandLine()->endPoint(), KtGePoint3d(5.0, 5.0, 0.0));
}

TEST(ExtendedJigRubberBand, RectangleEdgesFollowTheUcsAxes)
{
    KtGeMatrix3d quarterTurn;
    quarterTurn.setCoordSystem(KtGePoint3d::kOrigin, KtGeVector3d(0.0, 1.0, 0.0),
                               KtGeVector3d(-1.0, 0.0, 0.0), KtGeVector3d::kZAxis);
    const KtGePoint3d b(0.0, 0.0, 0.0);
    const KtGePoint3d p(4.0, 3.0, 0.0);

    const struct
    {
        KtGeMatrix3d ucsToWcs;
        KtGePoint3d cornerA; // on the UCS X axis through the base point
        KtGePoint3d cornerB; // on the UCS Y axis through the base point
    } cases[] = {
            {KtGeMatrix3d::kIdentity, KtGePoint3d(4.0, 0.0, 0.0), KtGePoint3d(0.0, 3.0, 0.0)},
            {quarterTurn, KtGePoint3d(0.0, 3.0, 0.0), KtGePoint3d(4.0, 0.0, 0.0)},
    };

    for (const auto &c : cases) {
        ExtJigTestContext context;
        context.services.ucsToWcs = c.ucsToWcs;
        ContainerBase<KtGePoint3d> base;
        base.set(b);
        RubberBand band;
        band.setRubberBandMode(RubberBandInterface::kRubberBandRectangle);
        band.setBasePointContainer(&base);
        band.setCommandContext(&context);
        band.initializeRubberBand();
        ASSERT_NE(band.getRubberBandVerticalLineB(), nullptr);
        EXPECT_EQ(band.getRubberBandLine(), nullptr);
        band.rubberBandUpdate(p);
        extJigExpectPoint(band.getRubberBandLevelLineA()->startPoint(), b);
        extJigExpectPoint(band.getRubberBandLevelLineA()->endPoint(), c.cornerA);
        extJigExpectPoint(band.getRubberBandVerticalLineA()->startPoint(), b);
        extJigExpectPoint(band.getRubberBandVerticalLineA()->endPoint(), c.cornerB);
        extJigExpectPoint(band.getRubberBandLevelLineB()->startPoint(), c.cornerB);
        extJigExpectPoint(band.getRubberBandLevelLineB()->endPoint(), p);
        extJigExpectPoint(band.getRubberBandVerticalLineB()->startPoint(), p);
        extJigExpectPoint(band.getRubberBandVerticalLineB()->endPoint(), c.cornerA);
        EXPECT_EQ(band.getRubberBandLevelLineB()->colorIndex(), 255);
    }
}

TEST(ExtendedJigRubberBand, RectangleWithoutCommandContextStaysAtTheBasePoint)
{
    ContainerBase<KtGePoint3d> base;
    base.set(KtGePoint3d(1.0, 2.0, 0.0));
    RubberBand band;
    band.setRubberBandMode(RubberBandInterface::kRubberBandRectangle);
    band.setBasePointContainer(&base);
    band.initializeRubberBand();
    band.rubberBandUpdate(KtGePoint3d(4.0, 3.0, 0.0));
    extJigExpectPoint(band.getRubberBandLevelLineA()->startPoint(), KtGePoint3d(1.0, 2.0, 0.0));
    extJigExpectPoint(band.getRubberBandLevelLineA()->endPoint(), KtGePoint3d::kOrigin);
}
