// The extended jig in a real document: its engine drag on the command line, the last command
// point it registers, and the ELEVATION it writes back when it goes.

#include "KtEdFlatFunctions.h"
#include "PvBiCmdsExDragHarness.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"

#include <gtest/gtest.h>

#include <memory>

#include "UdEdExtendedJig.h"

namespace {

/// An extended jig whose sampler asks for a point.
class ExtJigDragProbe : public UdEdExtendedJig
{
public:
    int getReadyForDragingHandler() override { return RTNORM; }

    // Each sample overwrites point, so a test reads it only once the drag has finished.
    DragStatus samplerHandler() override { return acquirePoint(point); }

    void updateHandler() override {}

    void doneHandler(int &) override {}

    KtGePoint3d point;
};

// The jig and the result are members because startQuestion returns while the drag still waits for
// input. The queued lambda goes on using both when the test later types a point, so locals of
// startQuestion would be gone by then.
class UdEdExtendedJigDragTest : public PvBiCmdsExDragHarness
{
public:
    void TearDown() override
    {
        // Destroying a jig can write ELEVATION, so it goes before the harness's own teardown.
        // After a test that has already reset it, this does nothing.
        jig.reset();
        // The mode is static: left at Move, it would carry over into later tests of the same
        // program.
        UdEdExtendedJig::setElevationControlMode(UdEdExtendedJig::kElevationControlOff);
        UdEdExtendedJig::entryPointHandler();
        PvBiCmdsExDragHarness::TearDown();
    }

    // One question of a state: prepare, acquire and leave, on the command fiber.
    void startQuestion()
    {
        result = 0;
        start([this] {
            // A failed assertion returns from this lambda only, leaving result at 0 with no drag
            // run.
            ASSERT_EQ(jig->prepareInterface(), RTNORM);
            result = jig->acquire();
            jig->leaveStateHandler(result);
        });
    }

    static double readReal(const wchar_t *name)
    {
        resbuf value{};
        EXPECT_EQ(ktedGetVar(name, &value), RTNORMAL);
        return value.resval.rreal;
    }

    static void writeReal(const wchar_t *name, double real)
    {
        resbuf value{};
        value.restype = RTREAL;
        // restype and the resval member must agree: RTREAL goes with rreal.
        value.resval.rreal = real;
        EXPECT_EQ(ktedSetVar(name, &value), RTNORMAL);
    }

    std::unique_ptr<ExtJigDragProbe> jig;
    int result = 0;
};

} // namespace

TEST_F(UdEdExtendedJigDragTest, TypedPointIsTakenShownWithThePromptAndRegistered)
{
    jig = std::make_unique<ExtJigDragProbe>();
    jig->setDispPrompt(L"\nNext point: ");
    startQuestion();
    EXPECT_EQ(lastPrompt(), L"\nNext point: ");
    type(L"3,4,0\r");
    ASSERT_TRUE(finished());
    EXPECT_EQ(result, RTNORM);
    EXPECT_TRUE(jig->point.isEqualTo(KtGePoint3d(3.0, 4.0, 0.0)));
    resbuf last{};
    ASSERT_EQ(ktedGetVar(L"ISLASTCMDPT", &last), RTNORMAL);
    EXPECT_EQ(last.resval.rint, 1);
    ASSERT_EQ(ktedGetVar(L"LASTCMDPT", &last), RTNORMAL);
    EXPECT_DOUBLE_EQ(last.resval.rpoint[0], 3.0);
    EXPECT_DOUBLE_EQ(last.resval.rpoint[1], 4.0);
}

// ELEVATION starts at 2, the typed Z of 5 replaces it while the jig lives, and destroying the jig
// brings back 2.
TEST_F(UdEdExtendedJigDragTest, TheJigThatFixedTheCommandsElevationWritesTheOldOneBack)
{
    writeReal(L"ELEVATION", 2.0);
    UdEdExtendedJig::setElevationControlMode(UdEdExtendedJig::kElevationControlMove);
    jig = std::make_unique<ExtJigDragProbe>();
    startQuestion();
    type(L"1,1,5\r");
    ASSERT_TRUE(finished());
    EXPECT_EQ(result, RTNORM);
    EXPECT_DOUBLE_EQ(readReal(L"ELEVATION"), 5.0);
    ASSERT_FALSE(UdEdExtendedJig::m_ElevationOfThisCommand.isEmpty());
    EXPECT_DOUBLE_EQ(UdEdExtendedJig::m_ElevationOfThisCommand.get(), 5.0);
    // Destroyed here rather than in TearDown, so that the value written back can still be read.
    jig.reset();
    EXPECT_DOUBLE_EQ(readReal(L"ELEVATION"), 2.0);
}
