// The jig and its engine on the scripted command line: one input per drag pass, the acquire
// operations inside and outside a drag, keywords, the base-point elevation, the input service's
// state around each operation and the facade's own rules.
#include "UdEdJig.h"

#include "KtDbLine.h"
#include "KtDbOpenObjectAs.h"
#include "KtRxClass.h"
#include "PvBiCmdsExTestSupport.h"
#include "PvEntityHostedTest.h"
#include "TavoRtCodes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UdEdJigImpl.h"

namespace {

constexpr double kJigTestPi = 3.14159265358979323846;

/// A jig whose sampler asks for what the test chooses and counts the calls.
class JigEngineTestJig : public UdEdJig
{
public:
    enum Ask { kPoint, kDistance, kAngle, kString };

    DragStatus sampler() override
    {
        ++samplerCalls;
        const KtGePoint3d *base = hasBase ? &basePoint : nullptr;
        DragStatus status = kDragAccepted;
        switch (ask) {
        case kPoint:
            status = acquirePoint(point, base);
            break;
        case kDistance:
            status = acquireDistance(value, base);
            break;
        case kAngle:
            status = acquireAngle(value, base, true);
            break;
        case kString:
            status = acquireString(text);
            break;
        }
        if (afterSample)
            afterSample();
        return status;
    }

    bool update() override
    {
        ++updateCalls;
        return updateAnswer;
    }

    KtDbEntity *entity() const override { return dragged; }

    Ask ask = kPoint;
    bool hasBase = false;
    KtGePoint3d basePoint;
    KtGePoint3d point;
    double value = 0.0;
    OrelString text;
    int samplerCalls = 0;
    int updateCalls = 0;
    bool updateAnswer = true;
    KtDbEntity *dragged = nullptr;
    std::function<void()> afterSample;
};

/// A jig that drags through the application's drag object.
class JigEngineAppDragJig : public JigEngineTestJig
{
public:
    bool isReadyKtEdJig() const override { return true; }
};

/// A line that tells when it is deleted.
class JigEngineWatchedLine : public KtDbLine
{
public:
    explicit JigEngineWatchedLine(bool *deleted)
        : KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0)), m_deleted(deleted)
    {}

    ~JigEngineWatchedLine() override { *m_deleted = true; }

private:
    bool *m_deleted;
};

/// A scripted line that reports a chosen coordinate display mode and records what is set.
class JigEngineDisplayIO : public PvBiCmdsExScriptedIO
{
public:
    int getCoordsDisplayMode(KtGePoint3d *) override { return mode; }

    void setCoordsDisplayMode(int value, const KtGePoint3d *) override { set.push_back(value); }

    int mode = kCoordsDefault;
    std::vector<int> set;
};

/// Variables with a UCS and a LASTPOINT, which the test variables cannot hold.
class JigEngineUcsSysvars : public PvBiCmdsExTestSysvars
{
public:
    int getVar(const wchar_t *name, KtGePoint3d &value, const KtDbDatabase *database) override
    {
        if (std::wstring(name) == L"UCSORG")
            value = origin;
        else if (std::wstring(name) == L"LASTPOINT")
            value = lastPoint;
        else
            return PvBiCmdsExTestSysvars::getVar(name, value, database);
        return RTNORM;
    }

    int getVar(const wchar_t *name, KtGeVector3d &value, const KtDbDatabase *database) override
    {
        if (std::wstring(name) == L"UCSXDIR")
            value = xAxis;
        else if (std::wstring(name) == L"UCSYDIR")
            value = yAxis;
        else
            return PvBiCmdsExTestSysvars::getVar(name, value, database);
        return RTNORM;
    }

    KtGePoint3d origin;
    KtGeVector3d xAxis = KtGeVector3d::kXAxis;
    KtGeVector3d yAxis = KtGeVector3d::kYAxis;
    KtGePoint3d lastPoint;
};

/// A context on its own input service and variables.
class JigEngineContext : public PvBiCmdsExTestContext
{
public:
    JigEngineContext(IOrelIOManager *io, IOrelSysvarManager *sysvars) : m_registry(io, sysvars) {}

    IOrelInterfaces *getIOrelInterfaces() override { return &m_registry; }

private:
    PvBiCmdsExTestInterfaces m_registry;
};

class UdEdJigTest : public PvEntityHostedTest
{
protected:
    void SetUp() override
    {
        PvEntityHostedTest::SetUp();
        context.setDatabase(db.get());
        context.sysvars.defineReal(L"ELEVATION", 0.0);
        jig.setServicesContext(&context);
    }

    void TearDown() override
    {
        jig.setServicesContext(nullptr);
        PvEntityHostedTest::TearDown();
    }

    PvBiCmdsExTestContext context;
    JigEngineTestJig jig;
};

} // namespace

TEST_F(UdEdJigTest, APickOnTheLastSampleSkipsTheSamplerButAFirstPickAtTheOriginDoesNot)
{
    context.io.point({0, 0, 0}).point({3, 4, 0}).point({3, 4, 0}).point({3, 4, 0});
    UdEdJig::InputDataSource source = UdEdJig::kInputNone;

    // The engine starts at the origin; a first pick there is still sampled.
    EXPECT_EQ(jig.drag(source), UdEdJig::kDragAccepted);
    EXPECT_EQ(source, UdEdJig::kInputPointer);
    EXPECT_EQ(jig.samplerCalls, 1);
    EXPECT_EQ(jig.updateCalls, 1);

    EXPECT_EQ(jig.drag(), UdEdJig::kDragAccepted);
    EXPECT_EQ(jig.samplerCalls, 2);
    EXPECT_TRUE(jig.point.isEqualTo(KtGePoint3d(3, 4, 0)));

    // The same point again: no sampler, and without a resident entity no update either.
    EXPECT_EQ(jig.drag(), UdEdJig::kDragAccepted);
    EXPECT_EQ(jig.samplerCalls, 2);
    EXPECT_EQ(jig.updateCalls, 2);

    // A resident entity is updated; a refused update is other input.
    KtDbLine *line = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    const KtDbObjectId id = appendToModelSpace(line);
    ASSERT_FALSE(id.isNull());
    jig.dragged = line;
    jig.updateAnswer = false;
    EXPECT_EQ(jig.drag(), UdEdJig::kDragOtherInput);
    EXPECT_EQ(jig.samplerCalls, 2);
    EXPECT_EQ(jig.updateCalls, 3);
}

TEST_F(UdEdJigTest, TheSamplerAnswersFromTheTypedTextOfThePass)
{
    const struct
    {
        const wchar_t *typed;
        JigEngineTestJig::Ask ask;
        int status;
    } cases[] = {
            // A keyword: the sampler's answer, the keyword's 1-based place.
            {L"U", JigEngineTestJig::kPoint, 2},
            {L"close", JigEngineTestJig::kDistance, 1},
            {L"Undo", JigEngineTestJig::kAngle, 2},
            // Other text: no point without a comma, no distance that does not read.
            {L"abc", JigEngineTestJig::kPoint, UdEdJig::kDragRejected},
            {L"abc", JigEngineTestJig::kDistance, UdEdJig::kDragRejected},
            {L"abc", JigEngineTestJig::kString, UdEdJig::kDragAccepted},
            {L"3,4", JigEngineTestJig::kPoint, UdEdJig::kDragAccepted},
            // A direct distance is no point to the engine; the extended jig takes it up.
            {L"@5", JigEngineTestJig::kPoint, UdEdJig::kDragRejected},
    };

    for (const auto &row : cases) {
        jig.ask = row.ask;
        jig.setKeywordList(L"Close Undo");
        context.io.text(row.typed);
        UdEdJig::InputDataSource source = UdEdJig::kInputNone;
        EXPECT_EQ(jig.drag(source), row.status) << row.typed << " " << row.ask;
        EXPECT_EQ(source, UdEdJig::kInputText);
        // Every drag ends with the keyword list emptied.
        EXPECT_STREQ(jig.keywordList(), L"");
    }
    EXPECT_TRUE(jig.point.isEqualTo(KtGePoint3d(3, 4, 0)));
    EXPECT_STREQ(jig.text.WChar_str(), L"abc");
}

TEST_F(UdEdJigTest, EndingsAndMissingServicesOfADrag)
{
    context.io.enter().esc();
    EXPECT_EQ(jig.drag(), UdEdJig::kDragEmpty);
    EXPECT_EQ(jig.drag(), UdEdJig::kDragCancelled);
    // The script has run out: the service cancels.
    EXPECT_EQ(jig.drag(), UdEdJig::kDragCancelled);
    EXPECT_EQ(jig.samplerCalls, 0);

    // A sampler status other than acceptance ends the pass without an update.
    context.io.text(L"abc");
    EXPECT_EQ(jig.drag(), UdEdJig::kDragRejected);
    EXPECT_EQ(jig.updateCalls, 0);

    // Without a drawing nothing is asked.
    context.setDatabase(nullptr);
    context.io.point({1, 1, 0});
    EXPECT_EQ(jig.drag(), UdEdJig::kDragFailed);
    EXPECT_EQ(context.io.remaining(), 1u);
}

TEST_F(UdEdJigTest, PromptControlsAndDisplayAroundADrag)
{
    context.io.setUserInputControls(0x42);
    // A fresh jig stands on the input service's controls.
    EXPECT_EQ(jig.userInputControls(), 0x42);
    EXPECT_EQ(jig.dispPrompt(), nullptr);

    jig.setDispPrompt(L"\nNext point: ");
    jig.setNoPrompt(true);
    jig.setDispPrompt(L"\nIgnored: ");
    EXPECT_STREQ(jig.dispPrompt(), L"\nNext point: ");
    jig.setUserInputControls(static_cast<UdEdJig::UserInputControls>(0x100));

    context.io.point({1, 1, 0}).point({2, 2, 0});
    EXPECT_EQ(jig.drag(), UdEdJig::kDragAccepted);
    jig.setNoPrompt(false);
    EXPECT_EQ(jig.drag(), UdEdJig::kDragAccepted);
    ASSERT_EQ(context.io.prompts().size(), 2u);
    EXPECT_EQ(context.io.prompts()[0], L"");
    EXPECT_EQ(context.io.prompts()[1], L"\nNext point: ");
    // The jig's controls held during the drag only.
    EXPECT_EQ(jig.userInputControls(), 0x100);
    EXPECT_EQ(context.io.getUserInputControls(), 0x42);

    jig.setRubberBand(true, 1);
    EXPECT_FALSE(jig.isRubberBandOn());
    jig.setSpecialCursorType(UdEdJig::kCursorRectangle);
    EXPECT_EQ(jig.specialCursorType(), UdEdJig::kCursorRectangle);
    context.io.point({5, 5, 0});
    (void)jig.drag();
    EXPECT_EQ(static_cast<int>(jig.specialCursorType()), -1);
}

TEST_F(UdEdJigTest, OutsideADragTheServiceIsAskedAndANullBaseIsNone)
{
    jig.setKeywordList(L"Close Undo");
    context.io.point({2, 3, 0}).text(L"Undo").text(L"Undo").real(2.5).point({4, 4, 0});

    KtGePoint3d point;
    EXPECT_EQ(jig.acquirePoint(point), UdEdJig::kDragAccepted);
    EXPECT_TRUE(point.isEqualTo(KtGePoint3d(2, 3, 0)));
    // Every keyword is 1 for a point; the angle gives the keyword's own place.
    EXPECT_EQ(jig.acquirePoint(point), 1);
    double angle = 0.0;
    jig.setKeywordList(L"Close Undo");
    EXPECT_EQ(jig.acquireAngle(angle, nullptr, false), 2);

    double distance = 0.0;
    EXPECT_EQ(jig.acquireDistance(distance, nullptr), UdEdJig::kDragAccepted);
    EXPECT_DOUBLE_EQ(distance, 2.5);
    const KtGePoint3d base(1, 0, 0);
    EXPECT_EQ(jig.acquireDistance(distance, &base), UdEdJig::kDragAccepted);
    EXPECT_DOUBLE_EQ(distance, 5.0);
    EXPECT_EQ(jig.acquireDistance(distance, &base), UdEdJig::kDragCancelled);
    EXPECT_EQ(jig.getWCSBasePoint(), base);

    // A text given outside a drag is held for acquireString, which never asks.
    OrelString text;
    EXPECT_EQ(jig.acquireString(text), UdEdJig::kDragAccepted);
    EXPECT_STREQ(text.WChar_str(), L"Undo");
}

TEST_F(UdEdJigTest, AnglesInsideADragRunCounterclockwiseFromTheXAxis)
{
    jig.ask = JigEngineTestJig::kAngle;
    jig.hasBase = true;
    jig.basePoint = KtGePoint3d(2, 2, 0);

    const struct
    {
        KtGePoint3d pick;
        double angle;
    } cases[] = {
            {{5, 2, 0}, 0.0},
            {{2, 5, 0}, kJigTestPi / 2},
            {{-1, 2, 0}, kJigTestPi},
            // Straight below the base: three quarters of a turn, not a negative quarter.
            {{2, -1, 0}, 3 * kJigTestPi / 2},
            // Off the base's plane: projected onto it first.
            {{3, 3, 7}, kJigTestPi / 4},
    };

    for (const auto &row : cases) {
        context.io.point(row.pick);
        EXPECT_EQ(jig.drag(), UdEdJig::kDragAccepted);
        EXPECT_NEAR(jig.value, row.angle, 1e-12) << row.pick.x << "," << row.pick.y;
    }

    // Distance without a base point: from LASTPOINT, which must be readable.
    jig.ask = JigEngineTestJig::kDistance;
    jig.hasBase = false;
    context.io.point({9, 9, 0});
    EXPECT_EQ(jig.drag(), UdEdJig::kDragFailed);
}

TEST_F(UdEdJigTest, PointsTakeTheBasePointElevationAndATypedValueRestoresIt)
{
    jig.hasBase = true;
    jig.basePoint = KtGePoint3d(0, 0, 5);
    jig.setUserInputControls(UdEdJig::kBasePointElevation);

    context.io.point({1, 1, 0});
    EXPECT_EQ(jig.drag(), UdEdJig::kDragAccepted);
    EXPECT_DOUBLE_EQ(jig.point.z, 5.0);
    double elevation = -1.0;
    ASSERT_EQ(context.sysvars.getVar(L"ELEVATION", elevation, nullptr), RTNORM);
    EXPECT_DOUBLE_EQ(elevation, 5.0);

    // Typed coordinates (a comma) are lifted too.
    context.sysvars.defineReal(L"ELEVATION", 0.0);
    context.io.text(L"3,4");
    EXPECT_EQ(jig.drag(), UdEdJig::kDragAccepted);
    EXPECT_TRUE(jig.point.isEqualTo(KtGePoint3d(3, 4, 5)));

    // A later sample of the same pass that came with a typed value puts ELEVATION back.
    context.sysvars.defineReal(L"ELEVATION", 0.0);
    UdEdJigImpl *engine = jig.impl();
    jig.afterSample = [&]() {
        ContainerBase<OrelString> typed;
        typed.set(OrelString(L"7"));
        const KtGePoint3d kept =
                engine->basePointElevationControlWCS(engine->basePoint(), KtGePoint3d(1, 1, 2),
                                                     typed, nullptr, UdEdJig::kBasePointElevation);
        EXPECT_DOUBLE_EQ(kept.z, 2.0);
    };
    context.io.point({2, 2, 0});
    EXPECT_EQ(jig.drag(), UdEdJig::kDragAccepted);
    EXPECT_DOUBLE_EQ(jig.point.z, 5.0);
    ASSERT_EQ(context.sysvars.getVar(L"ELEVATION", elevation, nullptr), RTNORM);
    EXPECT_DOUBLE_EQ(elevation, 0.0);

    // Without the control the point keeps its own Z.
    jig.afterSample = nullptr;
    jig.setUserInputControls(static_cast<UdEdJig::UserInputControls>(0));
    context.io.point({6, 6, 1});
    EXPECT_EQ(jig.drag(), UdEdJig::kDragAccepted);
    EXPECT_DOUBLE_EQ(jig.point.z, 1.0);
}

TEST_F(UdEdJigTest, TheCoordinateDisplayIsSetOnlyWithoutAnotherOverrideAndGivenBack)
{
    JigEngineDisplayIO io;
    PvBiCmdsExTestInterfaces registry(&io, &context.sysvars);

    struct : PvBiCmdsExTestContext
    {
        IOrelInterfaces *getIOrelInterfaces() override { return registry; }

        IOrelInterfaces *registry = nullptr;
    } recording;

    recording.registry = &registry;
    recording.setDatabase(db.get());
    jig.setServicesContext(&recording);
    jig.ask = JigEngineTestJig::kDistance;
    jig.hasBase = true;

    io.point({3, 4, 0});
    EXPECT_EQ(jig.drag(), UdEdJig::kDragAccepted);
    EXPECT_DOUBLE_EQ(jig.value, 5.0);
    // The distance display while sampling, then the display saved at the start.
    EXPECT_EQ(io.set,
              (std::vector<int>{IOrelIOManager::kCoordsDistance, IOrelIOManager::kCoordsDefault}));

    io.set.clear();
    io.mode = IOrelIOManager::kCoordsAngle;
    io.point({6, 8, 0});
    EXPECT_EQ(jig.drag(), UdEdJig::kDragAccepted);
    EXPECT_TRUE(io.set.empty());
    jig.setServicesContext(&context);
}

TEST_F(UdEdJigTest, AMoveConstraintProjectsTheSampleAndTypedNumbersRead)
{
    jig.impl()->setMoveConstraint(UdEdJigImpl::kWorldXYPlane);
    context.io.point({1, 2, 3});
    EXPECT_EQ(jig.drag(), UdEdJig::kDragAccepted);
    EXPECT_TRUE(jig.point.isEqualTo(KtGePoint3d(1, 2, 0)));
    EXPECT_TRUE(jig.isPlanarPoint());
    // No ortho correction: LASTPOINT is never written by a drag.
    for (const auto &write : context.sysvars.writes())
        EXPECT_NE(write.name, L"LASTPOINT");

    double value = 0.0;
    EXPECT_TRUE(jig.isRealNumber(L"2.5", value));
    EXPECT_DOUBLE_EQ(value, 2.5);
    EXPECT_FALSE(jig.isRealNumber(L"abc", value));
    jig.ask = JigEngineTestJig::kDistance;
    context.io.text(L"2.5");
    EXPECT_EQ(jig.drag(), UdEdJig::kDragAccepted);
    EXPECT_DOUBLE_EQ(jig.value, 2.5);
}

TEST_F(UdEdJigTest, PointsGoBetweenTheUcsAndWorldCoordinates)
{
    // The UCS: origin (10, 0, 0), its X along world Y, its Y along world -X.
    JigEngineUcsSysvars sysvars;
    sysvars.origin = KtGePoint3d(10, 0, 0);
    sysvars.xAxis = KtGeVector3d::kYAxis;
    sysvars.yAxis = -KtGeVector3d::kXAxis;
    sysvars.lastPoint = KtGePoint3d(0, 0, 0);
    JigEngineContext ucs(&context.io, &sysvars);
    ucs.setDatabase(db.get());
    jig.setServicesContext(&ucs);
    ASSERT_NE(jig.impl()->ucsToWcs(), nullptr);

    // The input service answers in the UCS; the jig hands out world points.
    context.io.point({1, 2, 0}).point({1, 0, 0});
    EXPECT_EQ(jig.drag(), UdEdJig::kDragAccepted);
    EXPECT_TRUE(jig.point.isEqualTo(KtGePoint3d(8, 1, 0)));
    KtGePoint3d point;
    EXPECT_EQ(jig.acquirePoint(point), UdEdJig::kDragAccepted);
    EXPECT_TRUE(point.isEqualTo(KtGePoint3d(10, 1, 0)));

    // Without a base point the distance runs from LASTPOINT (UCS) and the angle is the UCS's.
    jig.ask = JigEngineTestJig::kDistance;
    context.io.point({3, 4, 0});
    EXPECT_EQ(jig.drag(), UdEdJig::kDragAccepted);
    EXPECT_DOUBLE_EQ(jig.value, 5.0);
    jig.ask = JigEngineTestJig::kAngle;
    context.io.point({0, 2, 0});
    EXPECT_EQ(jig.drag(), UdEdJig::kDragAccepted);
    EXPECT_NEAR(jig.value, kJigTestPi / 2, 1e-12);
    jig.setServicesContext(&context);
    EXPECT_EQ(jig.impl()->ucsToWcs(), nullptr);
}

TEST_F(UdEdJigTest, TheApplicationDragObjectDragsWithoutTheEngine)
{
    JigEngineAppDragJig appJig;
    appJig.setServicesContext(&context);
    appJig.setDispPrompt(L"\nPoint: ");
    context.io.point({1, 1, 0});
    // No document is active: the drag object ends at once, and nothing was asked.
    UdEdJig::InputDataSource source = UdEdJig::kInputKeyboard;
    EXPECT_EQ(appJig.drag(source), UdEdJig::kDragCancelled);
    EXPECT_EQ(source, UdEdJig::kInputKeyboard);
    EXPECT_EQ(context.io.remaining(), 1u);
    EXPECT_EQ(appJig.samplerCalls, 0);
    EXPECT_STREQ(appJig.dragObject()->dispPrompt(), L"\nPoint: ");
    appJig.setServicesContext(nullptr);
}

TEST_F(UdEdJigTest, AppendLeavesNothingOpenOrUnowned)
{
    // Added: resident and closed.
    auto *line = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(2, 0, 0));
    jig.dragged = line;
    EXPECT_EQ(jig.append(), Tavo::eOk);
    const KtDbObjectId id = line->objectId();
    ASSERT_FALSE(id.isNull());
    KtDbEntity *reopened = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(id, reopened, KtDb::kForWrite), Tavo::eOk);

    // Resident already (and open): refused, and closed.
    KtArray<KtDbObjectId> ids;
    EXPECT_EQ(jig.append(ids), Tavo::eAlreadyInDb);
    EXPECT_TRUE(ids.isEmpty());
    ASSERT_EQ(ktdbOpenObjectAs(id, reopened, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(reopened->close(), Tavo::eOk);

    // Not added for want of a drawing: deleted, not left behind.
    m_host.setWorkingDatabase(nullptr);
    bool deleted = false;
    jig.dragged = new JigEngineWatchedLine(&deleted);
    EXPECT_EQ(jig.append(), Tavo::eNoDatabase);
    EXPECT_TRUE(deleted);
    jig.dragged = nullptr;
    m_host.setWorkingDatabase(db.get());
}

TEST_F(UdEdJigTest, RuntimeClassAndSmallAnswers)
{
    KtRxClass *cls = UdEdJig::rxInit();
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(UdEdJig::rxInit(), cls);
    EXPECT_EQ(UdEdJig::desc(), cls);
    EXPECT_EQ(jig.isA(), cls);
    EXPECT_STREQ(cls->name(), L"UdEdJig");

    EXPECT_EQ(jig.entities(), nullptr);
    EXPECT_EQ(jig.jigEntities().length(), 0);
    EXPECT_EQ(jig.dimData(1.0), nullptr);
    EXPECT_EQ(static_cast<int>(jig.setDimValue(nullptr, 1.0)), 1);
    EXPECT_FALSE(jig.isReadyKtEdJig());
    EXPECT_FALSE(jig.isMulJig());

    double value = 0.0;
    EXPECT_FALSE(jig.isRealNumber(L"", value));
    EXPECT_FALSE(jig.isRealNumber(nullptr, value));
    jig.setShortGiDrawableHandle(reinterpret_cast<void *>(42));
    EXPECT_EQ(jig.getShortGiDrawableHandle(), reinterpret_cast<void *>(42));

    EXPECT_EQ(UdEdJigImpl::mapsErrorCodeToDragStatus(RTKWORD), 1);
    EXPECT_EQ(UdEdJigImpl::mapsErrorCodeToDragStatus(RTCAN), UdEdJig::kDragCancelled);
    EXPECT_EQ(UdEdJigImpl::mapsErrorCodeToDragStatus(RTNONE), UdEdJig::kDragEmpty);
    EXPECT_EQ(UdEdJigImpl::mapsErrorCodeToDragStatus(RTNORM), UdEdJig::kDragAccepted);
    EXPECT_EQ(UdEdJigImpl::mapsErrorCodeToDragStatus(RTERROR), UdEdJig::kDragFailed);
}
