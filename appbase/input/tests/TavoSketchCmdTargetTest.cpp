// The sketch target: its modes and the replies it hands the running command.

#include "TavoSketchCmdTarget.h"

#include "PvInputHarness.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using SketchFlags = std::uint64_t;
// The modes are single bits that can be set together, such as pen with erase. Zero is a state of
// its own: sketching with the pen up, which is not the same as idle.
constexpr SketchFlags kSketchPen = TavoSketchCmdTarget::kPenDown;
constexpr SketchFlags kSketchIdle = TavoSketchCmdTarget::kIdle;
constexpr SketchFlags kSketchErase = TavoSketchCmdTarget::kErase;
constexpr SketchFlags kSketchConnect = TavoSketchCmdTarget::kConnect;

} // namespace

// checkInput answers whether the key is taken and changes the flags as it does so. The same key
// can be taken or refused by mode: s and e are refused while idle but accepted with the pen down.
// Lifting the pen leads to 0 and not back to idle.
TEST(TavoSketchCmdTarget, SketchKeysByMode)
{
    struct Case
    {
        const char *name;
        SketchFlags start;
        wchar_t key;
        bool accepted;
        SketchFlags after;
    };

    const Case cases[] = {
            {"p puts the pen down and leaves idle", kSketchIdle, L'p', true, kSketchPen},
            {"P lifts it again", kSketchPen, L'P', true, 0},
            {"q and x are taken as they are", kSketchIdle, L'x', true, kSketchIdle},
            {"r records outside erase mode", 0, L'r', true, 0},
            {"w is refused in erase mode", kSketchErase, L'W', false, kSketchErase},
            {"e while idle is refused", kSketchIdle, L'e', false, kSketchIdle},
            {"e while sketching erases", kSketchPen, L'E', true, kSketchPen | kSketchErase},
            {"c while sketching connects", 0, L'c', true, kSketchConnect},
            {"s while sketching changes nothing", kSketchPen, L's', true, kSketchPen},
            {"s while idle is refused", kSketchIdle, L'S', false, kSketchIdle},
            {"other keys are refused", 0, L'z', false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TavoSketchCmdTarget target;
        // The starting mode is checked before the case overwrites it.
        EXPECT_EQ(target.flags(), kSketchIdle);
        target.setFlags(c.start);
        EXPECT_EQ(target.checkInput(c.key), c.accepted);
        EXPECT_EQ(target.flags(), c.after);
    }
}

// A click acts by mode: from idle it puts the pen down, in erase mode it only ends erasing and
// leaves the pen up.
TEST(TavoSketchCmdTarget, ClicksAndFinishing)
{
    TavoSketchCmdTarget target;
    EXPECT_EQ(target.getType(), 6);
    target.LButtonDown(0, CPoint{}, nullptr);
    EXPECT_EQ(target.flags(), kSketchPen);
    // A click in erase mode ends erasing.
    target.setFlags(kSketchErase);
    target.LButtonDown(0, CPoint{}, nullptr);
    EXPECT_EQ(target.flags(), 0u);

    target.setFlags(kSketchConnect);
    target.finishConnect();
    // Ending a connection goes on drawing, so the pen is down afterwards although it was not
    // before.
    EXPECT_EQ(target.flags(), kSketchPen);
    target.setFlags(kSketchPen | kSketchErase | kSketchConnect);
    target.finishErase();
    // Ending an erase drops the pen along with the erase bit, but leaves a pending connection.
    EXPECT_EQ(target.flags(), kSketchConnect);
}

TEST_F(PvInputHarness, SketchTargetRepliesToTheCommandAndEndsSegments)
{
    TavoSketchCmdTarget target;
    target.setFlags(kSketchPen);
    // An accepted key reaches the command as a one-letter reply; a refused one not at all.
    wchar_t reply[64] = {};
    start([&] { (void)requester()->getString(reply, 64); });
    // The refused key is sent first: had it been passed on, it would stand before the s in the
    // reply.
    target.Char(L'z', 1, 0, nullptr);
    target.Char(L's', 1, 0, nullptr);
    resume();
    ASSERT_TRUE(finished());
    EXPECT_EQ(std::wstring(reply), L"s");
    EXPECT_EQ(target.flags(), kSketchPen);

    struct Case
    {
        const char *name;
        SketchFlags start;
        unsigned int key;
        SketchFlags after;
    };

    // Enter takes the pen away in both cases, but a pending connection survives it: pen with
    // connect becomes connect alone and not idle.
    const Case cases[] = {
            {"Enter ends the segment", kSketchPen, 13, kSketchIdle},
            {"Enter in connect mode stays busy", kSketchPen | kSketchConnect, 13, kSketchConnect},
            {"Escape in erase mode ends erasing", kSketchErase | kSketchPen, 27, kSketchIdle},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        target.setFlags(c.start);
        start([&] { (void)requester()->getString(reply, 64); });
        target.Char(c.key, 1, 0, nullptr);
        resume();
        // Each ending key must also release the waiting command, or the next case could not start
        // its own request.
        EXPECT_TRUE(finished());
        EXPECT_EQ(target.flags(), c.after);
    }
}
