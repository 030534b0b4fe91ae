// The value jigs: colour, real, integer, distance, angle and point jigs asked through the
// scripted input.
#include "KtDbLine.h"
#include "PvBiCmdsExTestSupport.h"
#include "TavoRtCodes.h"

#include <gtest/gtest.h>

#include <string>

#include "UdEdAngleContainerJig.h"
#include "UdEdColorContainerJig.h"
#include "UdEdDistanceContainerJig.h"
#include "UdEdIntContainerJig.h"
#include "UdEdPointContainerJig.h"
#include "UdEdRealContainerJig.h"

namespace {

/// One question as a state asks it: context, prepare, acquire, leave.
int valueJigAsk(UdEdExtendedJig &jig, PvBiCmdsExTestContext &context)
{
    jig.setCommandContext(&context);
    int result = jig.prepareInterface();
    if (result == RTNORMAL)
        result = jig.acquire();
    // The leave handler runs for each outcome, even when prepare refused and acquire was skipped.
    jig.leaveStateHandler(result);
    return result;
}

} // namespace

TEST(UdEdColorContainerJig, ThreeValuesFromZeroTo255MakeATrueColour)
{
    struct Case
    {
        const wchar_t *typed;
        int result;
        // A red of -1 marks the rows where no colour may be stored.
        int red, green, blue;
    };

    // Each part is read as a number up to its first other character, so "9x" is 9 and "a" is 0.
    // Blanks and a sign in front are accepted, and a fourth part is ignored. Fewer than three
    // parts or a value outside 0 to 255 is refused, and 99999999999, too large for a 32-bit
    // integer, is refused as well instead of wrapping into the range.
    const Case cases[] = {
            {L"255,0,128", RTNORMAL, 255, 0, 128}, {L"1,2,3,4", RTNORMAL, 1, 2, 3},
            {L"a,b,c", RTNORMAL, 0, 0, 0},         {L" +7,-0,9x", RTNORMAL, 7, 0, 9},
            {L"256,0,0", RTREJECTED, -1, -1, -1},  {L"-1,0,0", RTREJECTED, -1, -1, -1},
            {L"10,20", RTREJECTED, -1, -1, -1},    {L"99999999999,0,0", RTREJECTED, -1, -1, -1},
            {L"", RTREJECTED, -1, -1, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::wstring(c.typed));
        PvBiCmdsExTestContext context;
        // The empty row stands for a bare Enter, which this jig refuses like a wrong text.
        if (*c.typed)
            context.io.text(c.typed);
        else
            context.io.enter();
        UdEdColorContainerJig jig;
        EXPECT_EQ(valueJigAsk(jig, context), c.result);
        if (c.red < 0) {
            EXPECT_TRUE(jig.isEmpty());
            // An empty container still answers get(), with colour index 0. Only isEmpty() tells
            // that apart from a stored colour.
            EXPECT_EQ(jig.get().colorIndex(), 0);
            continue;
        }
        ASSERT_FALSE(jig.isEmpty());
        EXPECT_EQ(jig.get().red(), c.red);
        EXPECT_EQ(jig.get().green(), c.green);
        EXPECT_EQ(jig.get().blue(), c.blue);
    }
}

TEST(UdEdColorContainerJig, RefusalShowsTheColourPromptAndCancelPassesThrough)
{
    PvBiCmdsExTestContext context;
    context.io.text(L"red").esc();
    UdEdColorContainerJig jig;
    EXPECT_EQ(valueJigAsk(jig, context), RTREJECTED);
    // The ask helper doesn't print the refusal, so the test makes this separate call before it
    // looks for the text.
    jig.printRejectMassage();
    EXPECT_NE(context.io.printed().find(L"Invalid color. Type three comma separated values from "
                                        L"0 to 255."),
              std::wstring::npos);
    EXPECT_EQ(valueJigAsk(jig, context), RTCANCEL);
    OrelString keyword(L"kept");
    // This jig yields no keyword: the call fails and leaves the caller's text as it was.
    EXPECT_EQ(jig.acquireKeyWord(keyword), RTFAILED);
    EXPECT_STREQ(keyword.WChar_str(), L"kept");
}

TEST(UdEdColorContainerJig, BookAndNameJigsStoreNothing)
{
    PvBiCmdsExTestContext context;
    context.io.text(L"PANTONE solid").text(L"Warm Red").esc();
    UdEdColorBookContainerJig book;
    UdEdColorNameContainerJig name;
    // The name jig keeps the pointer it is given, as the check below shows, so the book jig is
    // declared first and outlives it.
    name.setColorBookJig(&book);
    EXPECT_EQ(valueJigAsk(book, context), RTNORMAL);
    // RTNORMAL doesn't mean a value here: both jigs accept the text and leave their containers
    // empty.
    EXPECT_TRUE(book.isEmpty());
    EXPECT_EQ(valueJigAsk(name, context), RTNORMAL);
    EXPECT_TRUE(name.isEmpty());
    EXPECT_EQ(name.colorBookJig(), &book);
    EXPECT_EQ(valueJigAsk(name, context), RTCANCEL);
}

TEST(UdEdRealContainerJig, RefusedValuePutsBackWhatWasHeld)
{
    PvBiCmdsExTestContext context;
    // The first 7.0 goes to the jig that holds 3.0. The other 7.0, the 2.5 and the Enter go to the
    // empty one.
    context.io.real(7.0).real(7.0).real(2.5).enter();
    UdEdRealContainerJig held;
    held.addNotEqualValue(7.0);
    held.set(3.0);
    EXPECT_EQ(valueJigAsk(held, context), RTREJECTED);
    EXPECT_DOUBLE_EQ(held.get(), 3.0);

    UdEdRealContainerJig empty;
    empty.addNotEqualValue(7.0);
    EXPECT_EQ(valueJigAsk(empty, context), RTREJECTED);
    // There was nothing to put back, so the container is empty again and doesn't keep the refused
    // 7.0.
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(valueJigAsk(empty, context), RTNORMAL);
    EXPECT_DOUBLE_EQ(empty.get(), 2.5);
    // Enter leaves the container as it was.
    EXPECT_EQ(valueJigAsk(empty, context), RTNOINPUT);
    EXPECT_DOUBLE_EQ(empty.get(), 2.5);
}

TEST(UdEdIntContainerJig, KeywordsAfterTheQuestionTakeTheirPlace)
{
    PvBiCmdsExTestContext context;
    context.io.integer(4).text(L"Down").text(L"sideways").integer(12);
    UdEdIntContainerJig jig;
    jig.setKeywordList(OrelString(L"Up Down"));
    // The limit of 10 lets the 4 through and refuses the 12 at the end of the script.
    jig.setMaximum(10, true);
    EXPECT_EQ(valueJigAsk(jig, context), RTNORMAL);
    EXPECT_EQ(jig.get(), 4);
    EXPECT_EQ(valueJigAsk(jig, context), RTKWORD);
    EXPECT_EQ(valueJigAsk(jig, context), RTSTR); // a text that is no keyword
    EXPECT_EQ(valueJigAsk(jig, context), RTREJECTED);
    // The keyword, the unknown text and the refused 12 have all left the first answer in place.
    EXPECT_EQ(jig.get(), 4);
}

TEST(UdEdDistanceContainerJig, RefusedDistanceStaysStored)
{
    PvBiCmdsExTestContext context;
    context.io.real(7.0);
    UdEdDistanceContainerJig jig;
    jig.addNotEqualValue(7.0);
    EXPECT_EQ(jig.rubberBand().getRubberBandMode(), RubberBandInterface::kRubberBandNone);
    EXPECT_EQ(valueJigAsk(jig, context), RTREJECTED);
    ASSERT_FALSE(jig.isEmpty());
    // Unlike the real jig, this one keeps the refused value. A caller that looks only at the
    // container would take 7.0 for an accepted distance.
    EXPECT_DOUBLE_EQ(jig.get(), 7.0);
}

TEST(UdEdDistanceContainerJig, LineBandMeasuresFromItsBasePoint)
{
    PvBiCmdsExTestContext context;
    context.io.point(KtGePoint3d(4, 3, 0));
    ContainerBase<KtGePoint3d> base;
    base.set(KtGePoint3d(0, 0, 0));
    UdEdDistanceContainerJig jig;
    // The jig gets the address of the base container, so base has to live as long as the band is
    // used.
    jig.enableLineRubberBand(&base, 3);
    EXPECT_EQ(jig.rubberBand().getRubberBandMode(), RubberBandInterface::kRubberBandLine);
    EXPECT_EQ(valueJigAsk(jig, context), RTNORMAL);
    // The picked point is turned into its distance from the base: the square root of 4*4 + 3*3 is
    // 5.
    EXPECT_NEAR(jig.get(), 5.0, 1e-12);
}

TEST(UdEdAngleContainerJig, AnswerWithoutDocumentDataTurnsIntoError)
{
    // The test context has no document: the last angle cannot be recorded.
    PvBiCmdsExTestContext context;
    context.io.real(0.5).real(0.25).esc();
    UdEdAngleContainerJig angle;
    EXPECT_EQ(valueJigAsk(angle, context), RTFAILED);
    // The angle is stored before the recording fails, so the container holds 0.5 although the
    // result is RTFAILED.
    EXPECT_NEAR(angle.get(), 0.5, 1e-12);
    UdEdAngleNoFixContainerJig noFix;
    EXPECT_EQ(valueJigAsk(noFix, context), RTFAILED);
    EXPECT_NEAR(noFix.get(), 0.25, 1e-12);
    UdEdOrientationContainerJig orientation;
    // Esc gives no angle to record, so the result stays RTCANCEL and doesn't become the error of
    // the two asks above.
    EXPECT_EQ(valueJigAsk(orientation, context), RTCANCEL);
    EXPECT_TRUE(orientation.isEmpty());
}

TEST(UdEdPointContainerJig, PointWithoutBandIsStored)
{
    PvBiCmdsExTestContext context;
    context.io.point(KtGePoint3d(1, 2, 3)).esc();
    UdEdPointContainerJig jig;
    EXPECT_EQ(jig.rubberBand().getRubberBandMode(), RubberBandInterface::kRubberBandOff);
    EXPECT_TRUE(jig.isReadyKtEdJig());
    EXPECT_FALSE(jig.isMulJig());
    EXPECT_EQ(valueJigAsk(jig, context), RTNORMAL);
    EXPECT_TRUE(jig.get().isEqualTo(KtGePoint3d(1, 2, 3)));
    EXPECT_EQ(valueJigAsk(jig, context), RTCANCEL);
    EXPECT_TRUE(jig.get().isEqualTo(KtGePoint3d(1, 2, 3)));
}

TEST(UdEdPointContainerJig, RectangleDragKeepsOrthoModeAndListsItsLines)
{
    PvBiCmdsExTestContext context;
    context.sysvars.defineInt(L"ORTHOMODE", 1);
    ContainerBase<KtGePoint3d> base;
    base.set(KtGePoint3d(0, 0, 0));
    UdEdPointContainerJig jig;
    jig.enableRectangleRubberBand(&base, 1);
    EXPECT_TRUE(jig.isMulJig());
    // The drag handlers reach ORTHOMODE through the context, so it has to be set before they are
    // called directly.
    jig.setCommandContext(&context);
    ASSERT_EQ(jig.getReadyForDragingHandler(), RTNORMAL);
    // Ortho is switched off for the length of the drag. doneHandler puts back the value found at
    // the start, so each successful getReadyForDragingHandler needs its doneHandler.
    EXPECT_EQ(context.sysvars.intOf(L"ORTHOMODE"), 0);
    // The array holds pointers to the rubber band's own lines, the two level ones first and then
    // the two vertical ones. The test doesn't delete them.
    const KtArray<KtDbEntity *> lines = jig.jigEntities();
    ASSERT_EQ(lines.length(), 4);
    EXPECT_EQ(lines[0], jig.rubberBand().getRubberBandLevelLineA());
    EXPECT_EQ(lines[1], jig.rubberBand().getRubberBandLevelLineB());
    EXPECT_EQ(lines[2], jig.rubberBand().getRubberBandVerticalLineA());
    EXPECT_EQ(lines[3], jig.rubberBand().getRubberBandVerticalLineB());
    int result = RTNORMAL;
    jig.doneHandler(result);
    EXPECT_EQ(result, RTNORMAL);
    EXPECT_EQ(context.sysvars.intOf(L"ORTHOMODE"), 1);
    // A second drag lists the same four lines.
    ASSERT_EQ(jig.getReadyForDragingHandler(), RTNORMAL);
    // Four and not eight: the list is made afresh for each drag.
    EXPECT_EQ(jig.jigEntities().length(), 4);
    jig.doneHandler(result);
    EXPECT_EQ(context.sysvars.intOf(L"ORTHOMODE"), 1);

    // Outside rectangle mode the drag handlers refuse.
    jig.disableRubberBand();
    // Without a rectangle there is nothing to drag, so both handlers answer with their failure
    // codes and the jig no longer counts as a multiple one.
    EXPECT_EQ(jig.getReadyForDragingHandler(), RTFAILED);
    EXPECT_EQ(jig.samplerHandler(), UdEdJig::kDragFailed);
    EXPECT_FALSE(jig.isMulJig());
}

TEST(UdEdPointContainerJig, LineBandNeedsABaseContainer)
{
    PvBiCmdsExTestContext context;
    context.io.point(KtGePoint3d(5, 5, 0));
    ContainerBase<KtGePoint3d> base;
    base.set(KtGePoint3d(1, 1, 0));
    UdEdPointContainerJig jig;
    jig.enableLineRubberBand(nullptr, 2);
    // A null base is refused and the band stays off, so the mode never says line without a point
    // to draw from.
    EXPECT_EQ(jig.rubberBand().getRubberBandMode(), RubberBandInterface::kRubberBandOff);
    jig.enableLineRubberBand(&base, 2);
    EXPECT_EQ(jig.rubberBand().getRubberBandMode(), RubberBandInterface::kRubberBandLine);
    EXPECT_EQ(jig.rubberBand().getBasePointContainer(), &base);
    EXPECT_EQ(jig.rubberBand().getRubberBandColor(), 2);
    EXPECT_EQ(valueJigAsk(jig, context), RTNORMAL);
    // The band is only drawn from the base. The answer is stored as given, (5, 5, 0), and not as
    // an offset from (1, 1, 0).
    EXPECT_TRUE(jig.get().isEqualTo(KtGePoint3d(5, 5, 0)));
}
