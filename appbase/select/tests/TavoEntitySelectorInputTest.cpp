// The selector inputs: what they ask, and what they leave in the selector and its parameter.
#include "TavoEntitySelectorInput.h"

#include "PvSelectHarness.h"
#include "TavoAcquireInput.h"
#include "TavoEntSelector.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Drives one selector input at a time on the document's fiber with simulated typing, then checks
// the answer it returned and the state it left behind. startInput makes a fresh selector and runs
// the input until it needs the user; line, enter and escape feed it, and finished tells whether
// askInput has returned. The results lie in three places: answer, the selector's status and
// points, and the selection parameter the selector owns. The graphics counters and cursor belong
// to the harness, so they run on from one input to the next within a test.
class TavoEntitySelectorInputTest : public PvSelectHarness
{
protected:
    /// Starts the input of selType on a new selector on the document's fiber; the answer lands
    /// in answer, the selector stays for the checks.
    void startInput(int selType)
    {
        start([this, selType] {
            // The new selector is constructed before reset deletes the old one, so the old
            // destructor runs last. A test that cares about what that destructor does to the
            // graphics must drop the old selector itself before calling startInput.
            selector.reset(new TavoEntSelector);
            selector->setSelType(selType);
            // The input works on raw pointers into the selector, namely its acquire input and its
            // parameter. As a local of the fiber's function it is gone before the selector can be.
            std::unique_ptr<TavoEntitySelectorInput> input(
                    TavoEntitySelectorInput::createSelectorInput(selType, selector->acquireInput(),
                                                                 &selector->entSelectParameter()));
            // Written only when askInput returns. Until then answer still holds the value of the
            // previous input, so tests check finished() before they read it.
            answer = input->askInput(selector.get());
        });
    }

    /// Types text and Enter.
    void line(const std::wstring &text)
    {
        type(text);
        enter();
    }

    const TavoEntSelectParameter &parameter() { return selector->entSelectParameter(); }

    // Copies the points into a plain vector, in the selector's order, so that a test can compare
    // the whole list with one ==.
    std::vector<KtGePoint3d> inputPoints()
    {
        std::vector<KtGePoint3d> points;
        for (const KtGePoint3d &p : selector->inputPoints())
            points.push_back(p);
        return points;
    }

    void TearDown() override
    {
        // The selector touches the graphics cursor when it is destroyed, so it has to go before
        // the harness is taken down.
        selector.reset();
        PvSelectHarness::TearDown();
    }

    std::unique_ptr<TavoEntSelector> selector;
    int answer = 0;
};

bool selInputTestContains(const std::wstring &text, const wchar_t *part)
{
    return text.find(part) != std::wstring::npos;
}

} // namespace

TEST_F(TavoEntitySelectorInputTest, EachSelectionTypeGetsItsInput)
{
    struct Case
    {
        int selType;
        const char *kind;
    };

    // The ten types from 13 to 22 appear once each, with 14, 17 and 22 sharing the dummy input.
    // The values 3, 23 and -1 lie outside that run, below and above it, and fall through to the
    // default input.
    const Case cases[] = {
            {13, "window"},   {15, "crossing"}, {16, "box"},     {18, "fence"}, {19, "wpolygon"},
            {20, "cpolygon"}, {21, "group"},    {14, "dummy"},   {17, "dummy"}, {22, "dummy"},
            {3, "default"},   {23, "default"},  {-1, "default"},
    };
    for (const Case &c : cases) {
        // Null pointers will do here because the inputs are only created and destroyed; none of
        // them is asked.
        std::unique_ptr<TavoEntitySelectorInput> input(
                TavoEntitySelectorInput::createSelectorInput(c.selType, nullptr, nullptr));
        // The first cast that succeeds names the kind, so a class derived from another one in the
        // chain would have to be tested before its base. A null input fails every cast and shows
        // up as "none".
        const std::string kind =
                dynamic_cast<TavoEntityWindowSelectorInput *>(input.get())     ? "window"
                : dynamic_cast<TavoEntityCrossSelectorInput *>(input.get())    ? "crossing"
                : dynamic_cast<TavoEntityBoxSelectorInput *>(input.get())      ? "box"
                : dynamic_cast<TavoEntityFenceSelectorInput *>(input.get())    ? "fence"
                : dynamic_cast<TavoEntityWPolygonSelectorInput *>(input.get()) ? "wpolygon"
                : dynamic_cast<TavoEntityCPolygonSelectorInput *>(input.get()) ? "cpolygon"
                : dynamic_cast<TavoEntityGroupSelectorInput *>(input.get())    ? "group"
                : dynamic_cast<TavoEntityDummySelectorInput *>(input.get())    ? "dummy"
                : dynamic_cast<TavoEntityDefaultSelectorInput *>(input.get())  ? "default"
                                                                               : "none";
        EXPECT_EQ(kind, c.kind) << c.selType;
    }

    // Last asks nothing and leaves 5100; an unknown type turns into a keyword.
    startInput(14);
    ASSERT_TRUE(finished());
    EXPECT_EQ(answer, 5100);
    EXPECT_EQ(selector->status(), 5100);
    startInput(3);
    ASSERT_TRUE(finished());
    EXPECT_EQ(answer, 5100);
    // The answer alone does not reveal the keyword case: it is 5100 for type 14 and for type 3
    // alike. The difference is in the selector, whose status becomes -5005 and whose type changes
    // from 3 to 7.
    EXPECT_EQ(selector->status(), -5005);
    EXPECT_EQ(selector->selType(), 7);
    // Nothing took the command line earlier in this test, so the check covers both inputs. It
    // holds for empty text as well as for text made of line feeds alone.
    EXPECT_EQ(takeCommandLine().find_first_not_of(L"\n"), std::wstring::npos);
}

TEST_F(TavoEntitySelectorInputTest, CrossingPolygonKeepsItsVerticesThroughUndo)
{
    // A start value that differs from the window cursor, 6, and from the 1 a selector sets when it
    // goes, so the last check can only pass if the input itself put the cursor back.
    graphics.cursor = 3;
    startInput(20);
    line(L"0,0");
    line(L"10,0");
    line(L"10,10");
    line(L"U");
    EXPECT_FALSE(finished());
    enter();
    ASSERT_TRUE(finished());
    const std::wstring shown = takeCommandLine();
    EXPECT_TRUE(selInputTestContains(shown, L"Specify the first point of the polygon:"));
    EXPECT_TRUE(selInputTestContains(shown, L"Specify the endpoint of line or [Undo]:"));
    // The message goes to the host's display, with the vertices unchanged.
    EXPECT_TRUE(selInputTestContains(drawing.host().printed, L"Undo is not available now."));

    EXPECT_EQ(answer, 5000);
    EXPECT_EQ(parameter().selectionType, 1);
    EXPECT_EQ(parameter().selectionMode, 1);
    // Three points were typed before the U, and all three are still here: the refused undo took
    // none away and added none.
    ASSERT_EQ(parameter().points.length(), 3);
    EXPECT_EQ(parameter().points[2], KtGePoint3d(10, 10, 0));
    EXPECT_EQ(parameter().firstCorner, KtGePoint3d(0, 0, 0));
    EXPECT_EQ(parameter().secondCorner, KtGePoint3d(10, 10, 0));
    EXPECT_EQ(inputPoints(), (std::vector<KtGePoint3d>{KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0),
                                                       KtGePoint3d(10, 10, 0)}));
    // The translucent polygon ran once; the window cursor was shown and the old one is back.
    EXPECT_EQ(graphics.windowBegins, 1);
    EXPECT_EQ(graphics.windowEnds, 1);
    EXPECT_FALSE(graphics.alphaDrawing);
    EXPECT_NE(std::find(graphics.cursorTypesSet.begin(), graphics.cursorTypesSet.end(), 6u),
              graphics.cursorTypesSet.end());
    EXPECT_EQ(graphics.cursor, 3u);
}

TEST_F(TavoEntitySelectorInputTest, FenceAndPolygonEndingsAndCancel)
{
    // Enter right after the first point: a polygon of one vertex.
    startInput(19);
    line(L"4,5");
    enter();
    ASSERT_TRUE(finished());
    EXPECT_EQ(answer, 5000);
    EXPECT_EQ(parameter().selectionType, 1);
    EXPECT_EQ(parameter().selectionMode, 0);
    // One vertex is enough for a normal end: the answer is 5000, as for the polygon of three
    // vertices, so whoever uses the points must expect a single one.
    EXPECT_EQ(parameter().points.length(), 1);
    EXPECT_EQ(inputPoints(), std::vector<KtGePoint3d>{KtGePoint3d(4, 5, 0)});
    takeCommandLine();

    // The fence has its own first prompt and ends as the polygons do; a cancel is -5002.
    startInput(18);
    line(L"1,1");
    line(L"9,1");
    escape();
    ASSERT_TRUE(finished());
    EXPECT_TRUE(selInputTestContains(takeCommandLine(), L"First fence point:"));
    EXPECT_EQ(answer, -5002);
    EXPECT_EQ(parameter().selectionType, 4);
    EXPECT_EQ(parameter().selectionMode, 1);
    // A cancel does not clear the parameter. Both fence points remain, and only the answer says
    // that they are not to be used.
    EXPECT_EQ(parameter().points.length(), 2);
    // The count includes the polygon above: one end for it and one for the fence, so the cancelled
    // input closed its drawing too.
    EXPECT_EQ(graphics.windowEnds, 2);

    // A cancel at the first point draws nothing.
    startInput(20);
    escape();
    ASSERT_TRUE(finished());
    EXPECT_EQ(answer, -5002);
    EXPECT_TRUE(parameter().points.isEmpty());
    EXPECT_EQ(graphics.windowBegins, 2);
}

TEST_F(TavoEntitySelectorInputTest, GroupNameIsFoundInAnyCase)
{
    const KtDbObjectId a = addLine(0, 0, 10, 0);
    const KtDbObjectId b = addLine(0, 5, 10, 5);
    // This line is in no group; it would show up in the result if the input selected more than the
    // group's members.
    addLine(0, 9, 10, 9);
    addGroup(L"Doors", {a, b});

    startInput(21);
    line(L"windows");
    // An unknown name does not end the input; it reports the name and waits for another one.
    EXPECT_FALSE(finished());
    line(L"dOORS");
    ASSERT_TRUE(finished());
    const std::wstring shown = takeCommandLine();
    EXPECT_TRUE(selInputTestContains(shown, L"Please input a group name."));
    EXPECT_TRUE(selInputTestContains(shown, L"Invalid group name."));
    EXPECT_EQ(answer, 5100);
    EXPECT_EQ(selector->status(), 5100);
    EXPECT_EQ(parameter().selectionType, 5);
    EXPECT_EQ(parameter().selectionMode, 0);
    EXPECT_EQ(idsOf(selector->groupSSet()), (std::vector<KtDbObjectId>{a, b}));
}

TEST_F(TavoEntitySelectorInputTest, UnselectableGroupAndEnterSelectNothing)
{
    const KtDbObjectId a = addLine(0, 0, 10, 0);
    addGroup(L"Hidden", {a}, false);

    startInput(21);
    line(L"hidden");
    // Unlike an unknown name, the name of an unselectable group ends the input at once. The answer
    // is still 5100, so the empty group set is the only sign that nothing was selected.
    ASSERT_TRUE(finished());
    EXPECT_TRUE(selInputTestContains(takeCommandLine(), L"The group is not selectable."));
    EXPECT_EQ(answer, 5100);
    EXPECT_TRUE(selector->groupSSet().isEmpty());

    // Enter (and a cancel) at the name prompt end the input without a cancel.
    startInput(21);
    enter();
    ASSERT_TRUE(finished());
    EXPECT_EQ(answer, 5100);
    startInput(21);
    escape();
    ASSERT_TRUE(finished());
    EXPECT_EQ(answer, 5100);
    EXPECT_TRUE(selector->groupSSet().isEmpty());
}

TEST_F(TavoEntitySelectorInputTest, WindowInputsTakeBothCornersAsEntered)
{
    struct Case
    {
        int selType;
        int mode;
        unsigned addedFlags; ///< on the selector's requester
    };

    // The box type needs two bits: 0x2000008 is the 0x8 of the other two types plus 0x2000000.
    const Case cases[] = {{13, 0, 0x8}, {15, 1, 0x8}, {16, 3, 0x2000008}};
    for (const Case &c : cases) {
        // A selector gives the graphics cursor 1 when it goes: the old one goes first.
        selector.reset();
        graphics.cursor = 3;
        startInput(c.selType);
        // The first corner has the larger x and the smaller y, so neither point is the lower left
        // one. The points keep the order of entry, while the corners are sorted per axis: x 2 and
        // 10, y 5 and 8. For type 16 the mode stays 3 even though the points run from right to
        // left.
        line(L"10,5");
        line(L"2,8");
        ASSERT_TRUE(finished()) << c.selType;
        EXPECT_EQ(answer, 5100);
        EXPECT_EQ(selector->status(), 5100);
        EXPECT_EQ(parameter().selectionType, 2);
        EXPECT_EQ(parameter().selectionMode, c.mode);
        ASSERT_EQ(parameter().points.length(), 2);
        EXPECT_EQ(parameter().points[0], KtGePoint3d(10, 5, 0));
        EXPECT_EQ(parameter().points[1], KtGePoint3d(2, 8, 0));
        EXPECT_EQ(parameter().firstCorner, KtGePoint3d(2, 5, 0));
        EXPECT_EQ(parameter().secondCorner, KtGePoint3d(10, 8, 0));
        EXPECT_EQ(inputPoints(),
                  (std::vector<KtGePoint3d>{KtGePoint3d(10, 5, 0), KtGePoint3d(2, 8, 0)}));
        const unsigned flags = selector->acquireInput()->ctxFlags();
        // Masking first means that each expected bit must be set while other flags are ignored;
        // 0x200 alone is required to be off.
        EXPECT_EQ(flags & c.addedFlags, c.addedFlags) << c.selType;
        EXPECT_EQ(flags & 0x200u, 0u);
        // Read while the selector still exists, since its destruction would change the cursor.
        EXPECT_EQ(graphics.cursor, 3u);
        takeCommandLine();
    }

    // A cancel at the second corner is handed back.
    startInput(13);
    line(L"1,1");
    escape();
    ASSERT_TRUE(finished());
    EXPECT_EQ(answer, -5002);
    EXPECT_EQ(selector->status(), -5002);
}
