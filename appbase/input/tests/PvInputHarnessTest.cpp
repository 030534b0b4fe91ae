// The scripted input harness: records posted into a document's input object reach a request that
// runs on the document's command fiber, and what the request shows is read back.
#include "PvInputHarness.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// start() returns while the request is still waiting for input, so the test body can post records
// and look at the state between them.
TEST_F(PvInputHarness, ARequestOnTheFiberWaitsForRecordsAndEndsWithThem)
{
    ASSERT_EQ(GetTavoAppCtxActiveDocContext(), context);
    wchar_t text[16] = {};
    int status = 0;
    bool onFiber = false;
    start([&] {
        // Set before getString begins to wait, so the value can be read as soon as start()
        // returns.
        onFiber = !IsInApplicationContext();
        TavoCoreUserInteractionCtx request(context);
        status = dispatcher()->getString(text, 16, &request);
    });
    EXPECT_TRUE(onFiber);
    EXPECT_FALSE(finished());
    type(L"ab");
    EXPECT_FALSE(finished());
    EXPECT_EQ(keyboardText(), L"ab");
    // Characters alone leave getString waiting. Enter ends it, and the text then holds ab without
    // the Enter itself.
    enter();
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, 5100);
    EXPECT_EQ(std::wstring(text), L"ab");
    // The typed characters were echoed on the command line.
    EXPECT_NE(takeCommandLine().find(L"ab"), std::wstring::npos);

    // A second request runs on the same fiber.
    EXPECT_TRUE(run(
            [&] {
                TavoCoreUserInteractionCtx request(context);
                // The same buffer is used again, so cd must fully replace the ab of the first
                // request.
                status = dispatcher()->getString(text, 16, &request);
            },
            L"cd\r"));
    EXPECT_EQ(std::wstring(text), L"cd");
}

TEST_F(PvInputHarness, PointerRecordsCarryPositionKindAndModifiers)
{
    int result = 0;
    start([&] {
        TavoCoreUserInteractionCtx request(context);
        // With this flag a plain pointer move completes getCoreInput, so no button press is posted
        // below.
        request.setRTFlag(TavoCoreUserInteractionCtx::kRTMotionEnds);
        result = dispatcher()->getCoreInput(&request);
    });
    // The last argument is read back in two parts, as pointer kind 1 and as a held Shift key.
    move(30, 40, 0x3);
    ASSERT_TRUE(finished());
    EXPECT_EQ(result, TavoUserInteraction::kPointerResult);
    EXPECT_EQ(dispatcher()->screenX(), 30);
    EXPECT_EQ(dispatcher()->screenY(), 40);
    EXPECT_EQ(dispatcher()->pointerKind(), 1u);
    EXPECT_TRUE(dispatcher()->isShiftHolding());
}

TEST_F(PvInputHarness, FakeGraphicsIsTheViewsGraphicsWithAnIdentityViewport)
{
    TavoDocDataContext *dataContext = context->tavoDocDataContext();
    ASSERT_EQ(dataContext->graphics(), &graphics);
    ASSERT_EQ(dataContext->activeTavoVP(), &graphics.viewport);
    const KtGePoint3d p(1, 2, 3);
    EXPECT_TRUE(graphics.viewport.ucs2wcs(p).isEqualTo(p));
    bool inside = true;
    // Each axis is clamped on its own: x is raised from -5 to 0 and y lowered from 2000 to 1000.
    // The flag starts true, so the false must come from the call.
    const KtGePoint2d clamped = graphics.screenToView(graphics.activeGsView(), -5, 2000, inside);
    EXPECT_FALSE(inside);
    EXPECT_EQ(clamped.x, 0.0);
    EXPECT_EQ(clamped.y, 1000.0);
    graphics.setCursorType(14);
    EXPECT_EQ(graphics.cursorType(), 14u);
    EXPECT_TRUE(pinShort(L"SELECTIONCYCLING", 1));
    // The pinned value must be 1 because the variable that reads it back starts at 0.
    short value = 0;
    EXPECT_TRUE(tavoGetShortSysvar(L"SELECTIONCYCLING", value));
    EXPECT_EQ(value, 1);
}

} // namespace
