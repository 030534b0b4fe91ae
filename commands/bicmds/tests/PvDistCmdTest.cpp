// DIST at the command line of a document: points and distances typed key by key on the
// document's command fiber, the report read back from the command line.

#include "PvDistCmd.h"

#include "KtEdFlatFunctions.h"
#include "PvInputHarness.h"
#include "TavoDynModuleManager.h"
#include "TavoImpBuildInCommandContext.h"
#include "TavoImpInternalServices.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class PvDistBuildInCommandTest : public PvInputHarness
{
protected:
    void SetUp() override
    {
        PvInputHarness::SetUp();
        if (HasFatalFailure())
            return;
        // The command's texts come from its string module, loaded by name and read through the
        // host's internal services; its report reaches the host's command line.
        ASSERT_TRUE(InitTavoModuleManagementSystem());
        drawing.host().internal = &internal;
        ASSERT_TRUE(pinShort(L"LUNITS", 2));
        ASSERT_TRUE(pinShort(L"LUPREC", 4));
        ASSERT_TRUE(pinShort(L"AUNITS", 0));
        ASSERT_TRUE(pinShort(L"AUPREC", 0));
        (void)takeCommandLine();
    }

    void TearDown() override
    {
        PvInputHarness::TearDown();
        drawing.host().internal = nullptr;
        ShutdownTavoModuleManagementSystem();
    }

    /// Starts DIST on the document's fiber.
    void startDist()
    {
        start([this] {
            TavoImpBuildInCommandContext commandContext(context);
            PvDistBuildInCommand dist;
            status = dist.execute(&commandContext);
        });
    }

    /// The prompts and typed text on the command line since the last look, then what the command
    /// printed there.
    std::wstring shown()
    {
        std::wstring text = takeCommandLine() + drawing.host().printed;
        drawing.host().printed.clear();
        return text;
    }

    /// What the command printed since the last look.
    std::wstring printed()
    {
        std::wstring text;
        text.swap(drawing.host().printed);
        (void)takeCommandLine();
        return text;
    }

    TavoImpInternalServices internal;
    int status = 0;
};

std::size_t count(const std::wstring &text, const std::wstring &part)
{
    std::size_t found = 0;
    for (std::size_t at = text.find(part); at != std::wstring::npos; at = text.find(part, at + 1))
        ++found;
    return found;
}

} // namespace

TEST_F(PvDistBuildInCommandTest, TwoPointsReportDistanceAnglesAndDeltas)
{
    const struct
    {
        const char *name;
        const wchar_t *first;
        const wchar_t *second;
        std::wstring report;
        double distance;
    } cases[] = {
            {"in the plane", L"0,0,0\r", L"3,4,0\r",
             L"\nDistance = 5.0000,  Angle in XY Plane = 53,  Angle from XY Plane = 0\n"
             L"Delta X = 3.0000,  Delta Y = 4.0000,  Delta Z = 0.0000",
             5.0},
            {"falling below the plane: the angle is brought into a full turn", L"0,0,0\r",
             L"5.196152422706632,0,-3\r",
             L"\nDistance = 6.0000,  Angle in XY Plane = 0,  Angle from XY Plane = 330\n"
             L"Delta X = 5.1962,  Delta Y = 0.0000,  Delta Z = -3.0000",
             6.0},
            {"straight up: no slope to measure", L"1,1,0\r", L"1,1,7\r",
             L"\nDistance = 7.0000,  Angle in XY Plane = 0,  Angle from XY Plane = 0\n"
             L"Delta X = 0.0000,  Delta Y = 0.0000,  Delta Z = 7.0000",
             7.0},
            {"just short of a full turn reads as 0 in the plane", L"0,0\r", L"100,-0.1\r",
             L"\nDistance = 100.0000,  Angle in XY Plane = 0,  Angle from XY Plane = 0\n"
             L"Delta X = 100.0000,  Delta Y = -0.1000,  Delta Z = 0.0000",
             100.00005},
            {"just short of a full turn from the plane keeps its 360", L"0,0,0\r", L"100,0,-0.1\r",
             L"\nDistance = 100.0000,  Angle in XY Plane = 0,  Angle from XY Plane = 360\n"
             L"Delta X = 100.0000,  Delta Y = 0.0000,  Delta Z = -0.1000",
             100.00005},
    };

    // Dimensions of the drawing drop trailing zeros; a measurement shows every place of LUPREC.
    resbuf dimzin{};
    dimzin.restype = RTSHORT;
    dimzin.resval.rint = 8;
    ASSERT_EQ(ktedSetVar(L"DIMZIN", &dimzin), RTNORMAL);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        data->_currentLastX().pointInputValue = -1.0;
        startDist();
        ASSERT_FALSE(finished());
        EXPECT_NE(shown().find(L"Specify the first point: "), std::wstring::npos);
        type(c.first);
        ASSERT_FALSE(finished());
        EXPECT_NE(shown().find(L"Specify the second point: "), std::wstring::npos);
        type(c.second);
        ASSERT_TRUE(finished());
        EXPECT_EQ(status, RTNORMAL);
        EXPECT_EQ(printed(), c.report);
        EXPECT_NEAR(data->_currentLastX().pointInputValue, c.distance, 1e-4);
    }
}

TEST_F(PvDistBuildInCommandTest, ATypedDistanceIsReportedAloneAndWordsAreAskedAgain)
{
    const struct
    {
        const char *name;
        const wchar_t *typed;
        const wchar_t *report;
    } cases[] = {
            {"a distance", L"12.5\r", L"\nDistance = 12.5000"},
            {"a negative distance is none", L"-3\r", L"\nDistance = 0.0000"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        data->_currentLastX().pointInputValue = -1.0;
        startDist();
        (void)shown();
        type(c.typed);
        ASSERT_TRUE(finished());
        EXPECT_EQ(status, RTNORMAL);
        const std::wstring text = shown();
        EXPECT_EQ(text.substr(text.find(L"\nDistance")), c.report) << "the distance alone";
        EXPECT_EQ(text.find(L"second point"), std::wstring::npos);
        // The last distance belongs to measured points only.
        EXPECT_EQ(data->_currentLastX().pointInputValue, -1.0);
    }

    startDist();
    (void)shown();
    type(L"abc\r");
    ASSERT_FALSE(finished());
    std::wstring text = shown();
    EXPECT_NE(text.find(L"\nInput a distance value or pick two points."), std::wstring::npos);
    EXPECT_EQ(count(text, L"Specify the first point: "), 1u) << "asked again";
    // Enter asks again too; Escape ends the command and prints nothing.
    enter();
    ASSERT_FALSE(finished());
    EXPECT_NE(shown().find(L"Specify the first point: "), std::wstring::npos);
    escape();
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, RTCANCEL);
    EXPECT_EQ(shown().find(L"Distance"), std::wstring::npos);
}

// A request ended from outside at the first point does not end the command: it asks again.
TEST_F(PvDistBuildInCommandTest, AnInterruptedFirstPointIsAskedAgain)
{
    startDist();
    (void)shown();
    input->requestInterrupt(true);
    resume();
    ASSERT_FALSE(finished()) << "ended with " << status;
    EXPECT_EQ(count(shown(), L"Specify the first point: "), 1u);
    type(L"0,0\r3,4\r");
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, RTNORMAL);
    EXPECT_NE(shown().find(L"\nDistance = 5.0000"), std::wstring::npos);
}

// A typed word far longer than the command's buffer is cut to it, not written past it.
TEST_F(PvDistBuildInCommandTest, ALongTypedWordIsCutToTheBuffer)
{
    startDist();
    (void)shown();
    type(std::wstring(1800, L'7') + L"x\r");
    ASSERT_FALSE(finished());
    EXPECT_NE(shown().find(L"Input a distance value or pick two points."), std::wstring::npos);
    escape();
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, RTCANCEL);
}

TEST_F(PvDistBuildInCommandTest, EscapeAtTheSecondPointEndsWithoutReport)
{
    startDist();
    type(L"1,1\r");
    ASSERT_FALSE(finished());
    // An empty answer is refused at the second point.
    enter();
    ASSERT_FALSE(finished());
    (void)shown();
    escape();
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, RTCANCEL);
    EXPECT_EQ(shown().find(L"Distance"), std::wstring::npos);
}
