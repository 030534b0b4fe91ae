// The helpers shared by the jigs and states: drag statuses and result codes, keyword places,
// the last command point and angle, the UCS and the echo mode.
#include "CommandGUITools.h"

#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "PvBiCmdsExServices.h"
#include "PvBiCmdsExTestSupport.h"
#include "PvSysvarTestSupport.h"
#include "PvTestDocShell.h"
#include "TavoDocContext.h"
#include "TavoDocData.h"
#include "TavoRtCodes.h"
#include "TavoScriptInput.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <memory>

#include "IOrelSysvarManager.h"
#include "OrelString.h"

namespace {

constexpr double kGuiToolsTestPi = 3.14159265358979323846;

TEST(CommandGUITools, DragStatusesAndResultCodesMapBothWays)
{
    struct Case
    {
        int status;
        int result;
    };

    // Each status maps to its result code, and the result code back to the status.
    const Case roundTrips[] = {{0, RTNORM}, {-1, RTNONE}, {-4, RTCAN},
                               {-3, RTSTR}, {1, RTKWORD}, {-10, RTREJ}};
    for (const Case &c : roundTrips) {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(CommandGUITools::mapDragStatusToErrorCode(
                          static_cast<UdEdJig::DragStatus>(c.status)),
                  c.result);
        EXPECT_EQ(CommandGUITools::mapErrorCodeToDragStatus(c.result), c.status);
    }

    // One way only: nothing changed is a rejection, every keyword place a keyword, the statuses
    // without a meaning an error.
    const Case oneWay[] = {{-6, RTREJ},     {2, RTKWORD},  {9, RTKWORD},   {10, RTKWORD},
                           {25, RTKWORD},   {-2, RTERROR}, {-5, RTERROR},  {-7, RTERROR},
                           {-8, RTERROR},   {-9, RTERROR}, {-11, RTERROR}, {-12, RTERROR},
                           {-5001, RTERROR}};
    for (const Case &c : oneWay) {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(CommandGUITools::mapDragStatusToErrorCode(
                          static_cast<UdEdJig::DragStatus>(c.status)),
                  c.result);
    }

    for (int result : {1234, RTERROR, 0, 1}) {
        SCOPED_TRACE(result);
        EXPECT_EQ(CommandGUITools::mapErrorCodeToDragStatus(result), UdEdJig::kDragFailed);
    }
}

TEST(CommandGUITools, DistanceIsOnlyAcknowledged)
{
    EXPECT_EQ(CommandGUITools::registerDistance(12.5), RTNORM);
}

TEST(CommandGUITools, TheWorldIsTheUcsOfAMissingOrFailingService)
{
    // The test variables hold no points or vectors: every value takes its world default.
    PvBiCmdsExTestSysvars failing;
    KtGePoint3d origin(1.0, 2.0, 3.0);
    KtGeVector3d xAxis(0.0, 0.0, 1.0);
    KtGeVector3d yAxis(0.0, 0.0, 1.0);
    EXPECT_EQ(CommandGUITools::getCurrentUcs(origin, xAxis, yAxis, &failing, nullptr), RTERROR);
    EXPECT_EQ(origin, KtGePoint3d::kOrigin);
    EXPECT_EQ(xAxis, KtGeVector3d::kXAxis);
    EXPECT_EQ(yAxis, KtGeVector3d::kYAxis);

    // Without an application there are no process-wide variables: the UCS is the world's,
    // and the unchecked reads leave zero axes without harm.
    ASSERT_EQ(bicmdsexSysvars(nullptr), nullptr);
    EXPECT_EQ(CommandGUITools::getCurrentUcs(origin, xAxis, yAxis, nullptr, nullptr), RTERROR);
    EXPECT_EQ(xAxis, KtGeVector3d::kXAxis);
    KtGeVector3d normal(1.0, 1.0, 1.0);
    EXPECT_EQ(CommandGUITools::calculateNormal(normal), RTERROR);
    EXPECT_EQ(normal, KtGeVector3d(0.0, 0.0, 0.0));
    KtGePoint3d out;
    (void)CommandGUITools::ValidatePointToBelongUcs(KtGePoint3d(1.0, 2.0, 3.0), out);
    (void)CommandGUITools::uscElevationToWcs(2.0);
    EXPECT_EQ(CommandGUITools::registerPoint(KtGePoint3d(1.0, 2.0, 3.0)), RTERROR);
    EXPECT_EQ(CommandGUITools::mapRTKWORDtoDragStatus(OrelString(L"Yes No"), OrelString(L"No")),
              UdEdJig::kDragOtherInput);
}

// A variable service whose UCS is a given one; the X axis read may fail.
class GuiToolsUcsSysvars : public PvBiCmdsExTestSysvars
{
public:
    using PvBiCmdsExTestSysvars::getVar;

    int getVar(const wchar_t *name, KtGePoint3d &value, const KtDbDatabase *database) override
    {
        (void)database;
        if (std::wcscmp(name, L"UCSORG") != 0)
            return RTERROR;
        value = origin;
        return RTNORM;
    }

    int getVar(const wchar_t *name, KtGeVector3d &value, const KtDbDatabase *database) override
    {
        (void)database;
        if (std::wcscmp(name, L"UCSXDir") == 0 && withX) {
            value = xAxis;
            return RTNORM;
        }
        if (std::wcscmp(name, L"UCSYDir") == 0) {
            value = yAxis;
            return RTNORM;
        }
        return RTERROR;
    }

    KtGePoint3d origin{0.0, 0.0, 10.0};
    KtGeVector3d xAxis{0.0, 1.0, 0.0};
    KtGeVector3d yAxis{-1.0, 0.0, 0.0};
    bool withX = true;
};

TEST(CommandGUITools, CurrentUcsIsReadFromTheGivenService)
{
    GuiToolsUcsSysvars sysvars;
    KtDbDatabase *database = nullptr;
    KtGePoint3d origin;
    KtGeVector3d xAxis;
    KtGeVector3d yAxis;
    EXPECT_EQ(CommandGUITools::getCurrentUcs(origin, xAxis, yAxis, &sysvars, database), RTNORM);
    EXPECT_EQ(origin, sysvars.origin);
    EXPECT_EQ(xAxis, sysvars.xAxis);
    EXPECT_EQ(yAxis, sysvars.yAxis);

    // One failed read is defaulted and makes the whole answer an error; the rest stay read.
    sysvars.withX = false;
    EXPECT_EQ(CommandGUITools::getCurrentUcs(origin, xAxis, yAxis, &sysvars, database), RTERROR);
    EXPECT_EQ(origin, sysvars.origin);
    EXPECT_EQ(xAxis, KtGeVector3d::kXAxis);
    EXPECT_EQ(yAxis, sysvars.yAxis);
}

// An application with one open drawing, the variable table built and a test drawing as the
// working database, so the process-wide variables answer.
class CommandGUIToolsDocumentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(maps.started);
        shell = std::make_unique<PvTestAppShell>();
        doc = shell->addDocument();
        // The test drawing comes after the document, so that it is the working database the
        // variables are read from.
        drawing = std::make_unique<PvSysvarTestDrawing>();
        // The context takes the document active when it is made.
        context = std::make_unique<PvBiCmdsExTestContext>();
        ASSERT_NE(context->getDocData(), nullptr);
        ASSERT_NE(bicmdsexSysvars(nullptr), nullptr);
    }

    void TearDown() override
    {
        context.reset();
        drawing.reset();
        shell.reset();
    }

    PvSysvarMapsScope maps;
    std::unique_ptr<PvTestAppShell> shell;
    std::unique_ptr<PvSysvarTestDrawing> drawing;
    PvTestDwgDoc *doc = nullptr;
    std::unique_ptr<PvBiCmdsExTestContext> context;
};

TEST_F(CommandGUIToolsDocumentTest, LastCommandPointAndAngleReachTheVariables)
{
    IOrelSysvarManager *sysvars = bicmdsexSysvars(nullptr);
    TavoDocData *data = context->getDocData();
    ASSERT_EQ(data->_currentLastX().isLastCmdPt, 0);

    const KtGePoint3d picked(3.0, 4.0, 5.0);
    EXPECT_EQ(CommandGUITools::registerPoint(picked), RTNORM);
    KtGePoint3d last;
    ASSERT_EQ(sysvars->getVar(L"LASTCMDPT", last, nullptr), RTNORM);
    EXPECT_EQ(last, picked);
    int isLast = 0;
    ASSERT_EQ(sysvars->getVar(L"ISLASTCMDPT", isLast, nullptr), RTNORM);
    EXPECT_EQ(isLast, 1);

    EXPECT_EQ(CommandGUITools::registerAngle(kGuiToolsTestPi / 3.0, context.get()), RTNORM);
    double angle = 0.0;
    ASSERT_EQ(sysvars->getVar(L"LASTANGLE", angle, nullptr), RTNORM);
    EXPECT_NEAR(angle, kGuiToolsTestPi / 3.0, 1e-12);
    EXPECT_DOUBLE_EQ(data->_currentLastX().lastAngle, kGuiToolsTestPi / 3.0);
}

TEST_F(CommandGUIToolsDocumentTest, AngleNeedsDocumentData)
{
    TavoDocData *data = context->getDocData();
    data->_currentLastX().lastAngle = 0.25;

    // A context without document data stores nothing.
    struct NoDataContext : PvBiCmdsExTestContext
    {
        TavoDocData *getDocData() override { return nullptr; }
    } noData;

    EXPECT_EQ(CommandGUITools::registerAngle(1.0, &noData), RTERROR);
    EXPECT_EQ(CommandGUITools::registerAngle(1.0, nullptr), RTERROR);
    EXPECT_DOUBLE_EQ(data->_currentLastX().lastAngle, 0.25);
}

TEST_F(CommandGUIToolsDocumentTest, KeywordPlacesCountFromOne)
{
    const OrelString list(L"Scroll Paginate Sort");
    EXPECT_EQ(CommandGUITools::mapRTKWORDtoDragStatus(list, OrelString(L"Paginate")), 2);
    EXPECT_EQ(CommandGUITools::mapRTKWORDtoDragStatus(list, OrelString(L"Scroll")), 1);
    EXPECT_EQ(CommandGUITools::mapRTKWORDtoDragStatus(list, OrelString(L"Tracking")),
              UdEdJig::kDragOtherInput);
    EXPECT_EQ(CommandGUITools::mapRTKWORDtoDragStatus(list, OrelString(L"")),
              UdEdJig::kDragOtherInput);
}

TEST_F(CommandGUIToolsDocumentTest, WorldUcsPlaneHoldsOnlyItsOwnPoints)
{
    KtGePoint3d origin(1.0, 1.0, 1.0);
    KtGeVector3d xAxis;
    KtGeVector3d yAxis;
    EXPECT_EQ(CommandGUITools::getCurrentUcs(origin, xAxis, yAxis, nullptr, drawing->database()),
              RTNORM);
    EXPECT_EQ(origin, KtGePoint3d::kOrigin);
    EXPECT_EQ(xAxis, KtGeVector3d::kXAxis);
    EXPECT_EQ(yAxis, KtGeVector3d::kYAxis);

    KtGePoint3d out(9.0, 9.0, 9.0);
    EXPECT_FALSE(CommandGUITools::ValidatePointToBelongUcs(KtGePoint3d(2.0, 3.0, 5.0), out));
    EXPECT_EQ(out, KtGePoint3d(2.0, 3.0, 0.0));
    EXPECT_TRUE(CommandGUITools::ValidatePointToBelongUcs(KtGePoint3d(2.0, 3.0, 0.0), out));
    EXPECT_EQ(out, KtGePoint3d(2.0, 3.0, 0.0));

    EXPECT_DOUBLE_EQ(CommandGUITools::uscElevationToWcs(2.0), 2.0);
    KtGeVector3d normal;
    EXPECT_EQ(CommandGUITools::calculateNormal(normal), RTNORM);
    EXPECT_EQ(normal, KtGeVector3d(0.0, 0.0, 1.0));
}

TEST_F(CommandGUIToolsDocumentTest, TypedCommandsAlwaysEchoAScriptFollowsCmdecho)
{
    context->sysvars.defineInt(L"CMDECHO", 0);
    EXPECT_TRUE(CommandGUITools::GetEchoMode(context.get()));

    TavoScriptInput *script = doc->GetTavoDocContext()->scriptInput();
    ASSERT_NE(script, nullptr);
    ASSERT_NE(script->scriptDesc(), nullptr);
    script->scriptDesc()->setFlag(TavoScriptDesc::kStopped, false);
    ASSERT_TRUE(script->scriptWorking());
    EXPECT_FALSE(CommandGUITools::GetEchoMode(context.get()));
    context->sysvars.defineInt(L"CMDECHO", 1);
    EXPECT_TRUE(CommandGUITools::GetEchoMode(context.get()));
    script->scriptDesc()->setFlag(TavoScriptDesc::kStopped, true);

    // A plug-in command follows CMDECHO too.
    context->sysvars.defineInt(L"CMDECHO", 0);
    context->getDocData()->_pluginCommand = 1;
    EXPECT_FALSE(CommandGUITools::GetEchoMode(context.get()));
    context->getDocData()->_pluginCommand = 0;
    EXPECT_TRUE(CommandGUITools::GetEchoMode(context.get()));
}

} // namespace
