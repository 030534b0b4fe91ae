// The selection prompt, scripted: picks, keywords, multiple mode, result lines and callbacks.
#include "TavoEntSelector.h"

#include "PvSelectHarness.h"
#include "TavoDocContext.h"
#include "TavoEntSelectorEx.h"
#include "TavoResBuf.h"
#include "TavoSelectorParamsEx.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Ids = std::vector<KtDbObjectId>;

bool entSelectorTestHas(const std::wstring &text, const std::wstring &part)
{
    return text.find(part) != std::wstring::npos;
}

} // namespace

// Plays a user at the selection prompt. startLoop() runs the loop on the command fiber and comes
// back when it waits for input or has ended; press(), typeLine(), enter() and escape() then feed
// it step by step. shown() hands out the text since its last call, so a test must read it before
// the next step if it wants to tell the steps apart. m_result and m_cancelled are valid only once
// finished() is true. startLoop() does not clear m_output, so a test that needs an empty set
// clears it between loops.
class TavoEntSelectorTest : public PvSelectHarness
{
public:
    /// Starts a whole selection loop of request on the command fiber.
    void startLoop(const TavoEntSelectorRequest &request = TavoEntSelectorRequest())
    {
        // The request is kept in a member because the loop outlives this call and its function
        // captures only this.
        m_request = request;
        start([this] {
            TavoEntSelector selector;
            // The selector lives on the fiber's stack, so the pointer may be used only while the
            // loop waits. It is reset below before the selector goes away.
            m_selector = &selector;
            m_result = selector.doMakeEntSelectSet(m_output, m_request);
            m_cancelled = selector.isUserInputCancel();
            m_selector = nullptr;
        });
    }

    /// The command line and the printed lines since the last call.
    std::wstring shown()
    {
        // Command line text comes first, then the printed lines, whatever their order on screen.
        // Tests can thus search for parts but not compare the order between the two.
        const std::wstring text = takeCommandLine() + drawing.host().printed;
        drawing.host().printed.clear();
        return text;
    }

    void typeLine(const std::wstring &text)
    {
        type(text);
        enter();
    }

    TavoEntSelectorRequest m_request;
    /// The running loop's selector while it waits for input.
    TavoEntSelector *m_selector = nullptr;
    TavoSelectSet m_output;
    // Starts at -1, so a loop that never returned is not taken for one that selected nothing and
    // returned 0.
    long m_result = -1;
    bool m_cancelled = false;
};

// The first shown() takes the prompt away, so the last one sees only what Enter caused.
TEST_F(TavoEntSelectorTest, EnterAtTheFirstPromptEndsWithNothingAndNoResultLine)
{
    (void)addLine(0, 0, 100, 0);
    startLoop();
    EXPECT_TRUE(entSelectorTestHas(shown(), L"Select objects: "));
    enter();
    ASSERT_TRUE(finished());
    EXPECT_EQ(m_result, 0);
    EXPECT_EQ(m_output.length(), 0);
    EXPECT_FALSE(entSelectorTestHas(shown(), L"found"));
}

// Multiple mode holds the picks back: the highlight and the count of 3 appear together after
// Enter.
TEST_F(TavoEntSelectorTest, MultipleGathersPicksUntilEnter)
{
    const Ids lines = {addLine(0, 0, 100, 0), addLine(0, 50, 100, 50), addLine(0, 100, 100, 100)};
    startLoop();
    typeLine(L"M");
    press(50, 0);
    press(50, 50);
    press(50, 100);
    // Nothing is highlighted or reported before Enter.
    EXPECT_TRUE(graphics.highlights.empty());
    EXPECT_FALSE(entSelectorTestHas(shown(), L"found"));
    // This Enter closes multiple mode only. A second one is needed to end the loop.
    enter();
    EXPECT_TRUE(entSelectorTestHas(shown(), L"3 selected, 3 found"));
    EXPECT_FALSE(graphics.highlights.empty());
    ASSERT_FALSE(finished()) << "the loop asks again after multiple mode";
    enter();
    ASSERT_TRUE(finished());
    EXPECT_EQ(m_result, 3);
    EXPECT_EQ(idsOf(m_output), lines);
}

TEST_F(TavoEntSelectorTest, PickingOneEntityTwiceCountsADuplicate)
{
    const KtDbObjectId line = addLine(0, 0, 100, 0);
    startLoop();
    press(50, 0);
    const std::wstring first = shown();
    EXPECT_TRUE(entSelectorTestHas(first, L"1 found"));
    EXPECT_FALSE(entSelectorTestHas(first, L"duplicate"));
    // Another point on the same line: the duplicate is judged by the entity, not by the place of
    // the pick.
    press(60, 0);
    EXPECT_TRUE(entSelectorTestHas(shown(), L"1 found (1 duplicate), 1 total"));
    enter();
    ASSERT_TRUE(finished());
    EXPECT_EQ(m_result, 1);
    EXPECT_EQ(idsOf(m_output), Ids{line});
}

// Follows the set through a change of mode: two picks make two entries, R and a pick take one
// away, A returns to adding.
TEST_F(TavoEntSelectorTest, RemoveAndAddSwitchThePrompt)
{
    const KtDbObjectId kept = addLine(0, 0, 100, 0);
    const KtDbObjectId taken = addLine(0, 50, 100, 50);
    startLoop();
    press(50, 0);
    press(50, 50);
    (void)shown();
    typeLine(L"R");
    EXPECT_TRUE(entSelectorTestHas(shown(), L"\nRemove objects: "));
    press(50, 50);
    const std::wstring removed = shown();
    EXPECT_TRUE(entSelectorTestHas(removed, L"1 removed"))
            << std::string(removed.begin(), removed.end());
    // Remove mode stays on after a pick, until A is typed.
    EXPECT_TRUE(entSelectorTestHas(removed, L"Remove objects: "));
    typeLine(L"A");
    EXPECT_TRUE(entSelectorTestHas(shown(), L"\nSelect objects: "));
    enter();
    ASSERT_TRUE(finished());
    EXPECT_EQ(idsOf(m_output), Ids{kept});
    (void)taken;
}

// U between two corners must be refused without dropping a corner, and the final selection proves
// it. The square 0..100 holds the line from (10, 10) to (20, 10). Had U taken back (100, 0), the
// triangle (0, 0), (100, 100), (0, 100) would leave the end (20, 10) outside, and the window
// polygon would not select the line.
TEST_F(TavoEntSelectorTest, UndoWhileDrawingAPolygonIsNotAvailable)
{
    const KtDbObjectId inside = addLine(10, 10, 20, 10);
    startLoop();
    typeLine(L"WP");
    press(0, 0);
    press(100, 0);
    typeLine(L"U");
    EXPECT_TRUE(entSelectorTestHas(shown(), L"\nUndo is not available now."));
    press(100, 100);
    press(0, 100);
    // Closes the polygon; the Enter after it ends the loop.
    enter();
    EXPECT_TRUE(entSelectorTestHas(shown(), L"1 found"));
    enter();
    ASSERT_TRUE(finished());
    EXPECT_EQ(idsOf(m_output), Ids{inside});
}

// Compares three ways to ask for everything in a drawing with one visible and one frozen line: ALL
// at the prompt, X as a mode string, and X typed at the prompt.
TEST_F(TavoEntSelectorTest, AllSkipsFrozenLayersAndXTakesThem)
{
    const KtDbObjectId visible = addLine(0, 0, 100, 0);
    const KtDbObjectId frozen = addLine(0, 50, 100, 50, L"Frozen");
    layer(L"Frozen", true);

    startLoop();
    typeLine(L"ALL");
    EXPECT_TRUE(entSelectorTestHas(shown(), L"1 found"));
    enter();
    ASSERT_TRUE(finished());
    EXPECT_EQ(idsOf(m_output), Ids{visible});

    // X is offered only to the mode string "X", which answers it without asking.
    TavoSelectorParamsEx params(nullptr, TavoSelUtil::kMarkX);
    // The literal is what gets answered in place of typed input, so the loop below finishes
    // without a key.
    params.literal = L"X";
    m_output.clear();
    startLoop(TavoEntSelectorRequest(1, 1, 0x701, nullptr, nullptr, nullptr, &params));
    ASSERT_TRUE(finished());
    EXPECT_EQ(idsOf(m_output), (Ids{visible, frozen}));

    // At the prompt X is no keyword.
    m_output.clear();
    startLoop();
    typeLine(L"X");
    EXPECT_TRUE(entSelectorTestHas(shown(), L"Invalid selection!"));
    // X left the loop waiting after its error message, so it is ended by Escape. This is reported
    // as a cancel, unlike Enter.
    escape();
    ASSERT_TRUE(finished());
    EXPECT_TRUE(m_cancelled);
    EXPECT_EQ(m_output.length(), 0);
}

// The list names each keyword twice, before and after the underscore, and both halves must have
// their words at matching places. A keyword that is not offered becomes "dummy" instead of being
// left out, so those after it keep their positions.
TEST_F(TavoEntSelectorTest, KeywordListKeepsPlacesOfKeywordsNotOffered)
{
    struct Case
    {
        const char *name;
        // Bit 0x2 takes Window away, which turns the first word of both halves into "dummy".
        int disabled;
        // Caller keywords have two halves as well: of "Alpha Beta _ A B", Alpha and Beta end the
        // first half of the whole list, A and B the second.
        const wchar_t *caller;
        std::wstring list;
        // The message takes the words of the first half only, joined by slashes, and leaves out
        // each "dummy".
        std::wstring message;
    };

    const std::wstring operations = L"Add Remove Multiple Previous Undo AUto SIngle";
    const std::wstring tips = L"Add/Remove/Multiple/Previous/Undo/AUto/SIngle";
    const Case cases[] = {
            {"default", 1, nullptr,
             L"Window Last Crossing Box ALL Fence WPolygon CPolygon Group dummy " + operations
                     + L" _ Window Last Crossing Box ALL Fence WPolygon CPolygon Group dummy "
                     + operations,
             L"Invalid selection!\nNeeds a point or Window/Last/Crossing/Box/ALL/Fence/WPolygon/"
             L"CPolygon/Group/"
                     + tips},
            {"window disabled, caller keywords", 0x2, L"Alpha Beta _ A B",
             L"dummy Last Crossing Box ALL Fence WPolygon CPolygon Group dummy " + operations
                     + L" Alpha Beta _ dummy Last Crossing Box ALL Fence WPolygon CPolygon Group "
                       L"dummy "
                     + operations + L" A B",
             L"Invalid selection!\nNeeds a point or Last/Crossing/Box/ALL/Fence/WPolygon/"
             L"CPolygon/Group/"
                     + tips + L"/Alpha/Beta"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        startLoop(TavoEntSelectorRequest(1, c.disabled, 0x701, nullptr, nullptr, c.caller));
        // The loop is waiting at its prompt here, so the selector can be asked directly. A null
        // pointer would mean that it ended without asking.
        ASSERT_NE(m_selector, nullptr);
        EXPECT_EQ(m_selector->acquireInput()->keywordList(), c.list);
        EXPECT_EQ(std::wstring(m_selector->invalidInputMessage().kwszPtr()), c.message);
        // Ends the waiting loop, so that the next row can start its own.
        escape();
        ASSERT_TRUE(finished());
    }
}

// Two entries are equal only if the marker agrees too. The set second holds a under marker 7,
// which is not the a that append() puts into the other sets.
TEST_F(TavoEntSelectorTest, SetUtilitiesCompareEntityContainerAndMarker)
{
    const KtDbObjectId a = addLine(0, 0, 1, 0);
    const KtDbObjectId b = addLine(0, 1, 1, 1);
    TavoSelectSet first;
    first.append(a);
    first.append(b);
    TavoSelectSet second;
    second.append(b);
    second.select(a, KtDbObjectId(), 7, nullptr, nullptr); // another marker: another entry
    // first is {a, b} and second is {b, a with marker 7}, so only b is in both.
    EXPECT_EQ(ktutFindSelectSet(second, first), 1);

    TavoSelectSet target;
    target.append(a);
    // a is already in target, so of the two entries only b is new and counted.
    EXPECT_EQ(ktutAppendSelectSet(target, first), 1);
    EXPECT_EQ(idsOf(target), (Ids{a, b}));

    TavoSelectSet removed;
    // b leaves target and goes to removed. The a with marker 7 matches nothing in target, so the
    // plain a stays.
    EXPECT_EQ(ktutRemoveSelectSet(removed, target, second), 1);
    EXPECT_EQ(idsOf(target), Ids{a});
    EXPECT_EQ(idsOf(removed), Ids{b});
}

namespace {

// The callback is a plain function pointer and cannot capture anything, so the test hands it the
// next answer through this variable.
resbuf *g_entSelectorTestAnswer = nullptr;
std::wstring g_entSelectorTestTyped;

// Gives each prepared answer out once and clears it first, so a list is never returned twice. A
// call without a new answer returns null.
resbuf *entSelectorTestCallback(const wchar_t *text)
{
    // A std::wstring must not be built from a null pointer, so null text becomes empty text.
    g_entSelectorTestTyped = text ? text : L"";
    resbuf *answer = g_entSelectorTestAnswer;
    g_entSelectorTestAnswer = nullptr;
    return answer;
}

} // namespace

// Registers one callback, then changes only the list it returns. The code that comes back depends
// on the first entry: 11 for the short -1, 12 for entity names, and -1 for no answer or for the
// short 4.
TEST_F(TavoEntSelectorTest, KeywordCallbackAnswersByItsFirstResultType)
{
    const KtDbObjectId line = addLine(0, 0, 1, 0);
    ASSERT_EQ(ktedSSSetKwordCallbackPtr(entSelectorTestCallback), 5100);
    TavoSSUserCallbackFunc registered = nullptr;
    EXPECT_EQ(ktedSSGetKwordCallbackPtr(&registered), 5100);
    EXPECT_EQ(registered, &entSelectorTestCallback);
    // The getter needs a place to write to; null is refused with an error code instead of success.
    EXPECT_EQ(ktedSSGetOtherCallbackPtr(nullptr), -5001);

    auto shortAnswer = [](short value) {
        resbuf *rb = ktutNewRb(RB_SHORT);
        rb->resval.rint = value;
        return rb;
    };
    // Builds an entry that names id. When forged, some bits of the second word are flipped, so the
    // name no longer matches the entity it was made from.
    auto nameAnswer = [&](const KtDbObjectId &id, bool forged) {
        resbuf *rb = ktutNewRb(RB_ENAME);
        EXPECT_EQ(ktdbGetHqsName(rb->resval.rlname, id), Tavo::eOk);
        if (forged)
            rb->resval.rlname[1] ^= 0x5A5A;
        return rb;
    };

    TavoSelectSet set;
    EXPECT_EQ(doSsGetKwordCallbackFunc(set, false, nullptr), -1) << "no answer";
    g_entSelectorTestAnswer = shortAnswer(-1);
    EXPECT_EQ(doSsGetKwordCallbackFunc(set, false, nullptr), 11);
    g_entSelectorTestAnswer = shortAnswer(4);
    EXPECT_EQ(doSsGetKwordCallbackFunc(set, false, nullptr), -1);
    // A forged name is skipped, the walk stops at the first other type.
    g_entSelectorTestAnswer = nameAnswer(line, true);
    g_entSelectorTestAnswer->rbnext = nameAnswer(line, false);
    // The first name is the forged one, so reaching 12 with the line in the set shows that the
    // walk went on to the second.
    EXPECT_EQ(doSsGetKwordCallbackFunc(set, true, nullptr), 12) << "the keyword callback stands in";
    EXPECT_EQ(idsOf(set), Ids{line});
    (void)ktedSSSetKwordCallbackPtr(nullptr);
    EXPECT_EQ(doSsGetKwordCallbackFunc(set, false, nullptr), -1);
}

// Picks the same two corners in both directions. The window from (10, 10) to (100, 60) holds the
// short line whole, while the long one is only partly in it.
TEST_F(TavoEntSelectorTest, AnEmptyPickStartsAWindowWhoseDirectionChoosesItsMode)
{
    // A short line inside (20..40, 20) and a long one crossing x = 60.
    const KtDbObjectId inside = addLine(20, 20, 40, 20);
    // Runs from x = 50 to x = 200 and so leaves the window at its right edge, x = 100. That makes
    // it a hit for a crossing but not for an inside window.
    const KtDbObjectId crossing = addLine(50, 40, 200, 40);
    ASSERT_TRUE(pinShort(L"PICKAUTO", 1));

    startLoop();
    // No line is near (10, 10), so the pick finds nothing and becomes the first corner.
    press(10, 10);
    EXPECT_TRUE(entSelectorTestHas(shown(), L"Specify opposite corner: "));
    press(100, 60); // to the right: inside
    EXPECT_TRUE(entSelectorTestHas(shown(), L"1 found"));
    enter();
    ASSERT_TRUE(finished());
    EXPECT_EQ(idsOf(m_output), Ids{inside});

    startLoop();
    press(100, 60);
    press(10, 10); // to the left: crossing
    EXPECT_TRUE(entSelectorTestHas(shown(), L"2 found"));
    enter();
    ASSERT_TRUE(finished());
    EXPECT_EQ(idsOf(m_output), (Ids{inside, crossing}));

    // Without the automatic window an empty pick asks nothing more.
    ASSERT_TRUE(pinShort(L"PICKAUTO", 0));
    startLoop();
    press(10, 10);
    // The pick still finds nothing, but with PICKAUTO at 0 it is not used as a corner.
    EXPECT_FALSE(entSelectorTestHas(shown(), L"Specify opposite corner: "));
    enter();
    ASSERT_TRUE(finished());
    EXPECT_EQ(m_result, 0);
}

// The prompt marks without a point of their own: after an empty pick the next point is the
// opposite corner, as without parameters.
TEST_F(TavoEntSelectorTest, APromptMarkAfterAnEmptyPickAsksTheOppositeCorner)
{
    const KtDbObjectId inside = addLine(20, 20, 40, 20);
    (void)addLine(50, 40, 200, 40);
    ASSERT_TRUE(pinShort(L"PICKAUTO", 1));

    // The mark comes with its literal ":D", as the loop is given both.
    TavoSelectorParamsEx params(nullptr, TavoSelUtil::kMarkColonD);
    params.literal = L":D";
    startLoop(TavoEntSelectorRequest(1, 1, 0x701, nullptr, nullptr, nullptr, &params));
    press(10, 10);
    EXPECT_TRUE(entSelectorTestHas(shown(), L"Specify opposite corner: "));
    press(100, 60);
    // No Enter was sent: with this mark the loop ends by itself after the window has selected
    // something.
    ASSERT_TRUE(finished());
    EXPECT_EQ(idsOf(m_output), Ids{inside});
}

namespace {

// Leaves the set alone and returns a number that a loop could not reach here with one line in the
// drawing, so 7 can only come from this function.
long entSelectorTestExecutor(const TavoEntSelectorRequest &, TavoSelectSet &)
{
    return 7;
}

} // namespace

// The front end runs the selection loop unless a test installed its executor, and publishes
// what the loop selected as the document's active selection set.
TEST_F(TavoEntSelectorTest, TheFrontEndRunsTheLoopAndPublishesItsResult)
{
    const KtDbObjectId line = addLine(0, 0, 100, 0);
    // setExecutor() returns the executor it replaces, so this call both makes sure that none is
    // set and checks that none was.
    ASSERT_EQ(TavoEntSelectorEx::setExecutor(nullptr), nullptr) << "no executor by default";

    Ids activeIds;
    // The function captures locals by reference, so each loop has to finish before the test
    // returns.
    start([&] {
        TavoEntSelectorEx selector;
        m_result = selector.executeSelection(TavoEntSelectorRequest());
        // The active set is copied while the selector still exists, so the check after the loop
        // does not depend on how long the set lives.
        if (const TavoSelectSet *active = GetActiveSelectionSet())
            activeIds = idsOf(*active);
    });
    EXPECT_TRUE(entSelectorTestHas(shown(), L"Select objects: "));
    press(50, 0);
    enter();
    ASSERT_TRUE(finished());
    EXPECT_EQ(m_result, 1);
    EXPECT_EQ(activeIds, Ids{line});

    // Enter selects nothing: there is no set to hand out.
    const TavoSelectSet *published = &m_output;
    // Starts as a valid address, so the null found after the loop must have been written by it.
    start([&] {
        TavoEntSelectorEx selector;
        published = selector.executeEntSelection(TavoEntSelectorRequest());
    });
    enter();
    ASSERT_TRUE(finished());
    EXPECT_EQ(published, nullptr);
    (void)shown();

    // An installed executor answers without a prompt; removing it brings the loop back.
    EXPECT_EQ(TavoEntSelectorEx::setExecutor(entSelectorTestExecutor), nullptr);
    start([&] {
        TavoEntSelectorEx selector;
        m_result = selector.executeSelection(TavoEntSelectorRequest());
    });
    ASSERT_TRUE(finished());
    EXPECT_EQ(m_result, 7);
    EXPECT_FALSE(entSelectorTestHas(shown(), L"Select objects: "));
    // The executor is set through a static call and would stay in place for later tests, so it has
    // to be removed here.
    EXPECT_EQ(TavoEntSelectorEx::setExecutor(nullptr), entSelectorTestExecutor);
}

// Runs nearly the same picks under both settings, as the meaning of a plain pick and of a Shift
// pick depends on PICKADD.
TEST_F(TavoEntSelectorTest, PickaddAndShiftChooseTheOperation)
{
    const KtDbObjectId a = addLine(0, 0, 100, 0);
    const KtDbObjectId b = addLine(0, 50, 100, 50);
    const std::uint16_t shift = 0x3;

    // PICKADD on: picks add, a Shift pick removes.
    ASSERT_TRUE(pinShort(L"PICKADD", 2));
    startLoop();
    press(50, 0);
    press(50, 50);
    // Both lines are in the set by now, so taking a out leaves b.
    press(50, 0, shift);
    EXPECT_TRUE(entSelectorTestHas(shown(), L"1 removed"));
    enter();
    ASSERT_TRUE(finished());
    EXPECT_EQ(idsOf(m_output), Ids{b});

    // PICKADD off: a plain pick replaces, a Shift pick toggles.
    ASSERT_TRUE(pinShort(L"PICKADD", 0));
    // Empties the set that still holds b from the first loop, so the trace below starts from
    // nothing.
    m_output.clear();
    startLoop();
    // The set goes {a}, then {b} as the second pick replaces it. Shift on a adds it to give {a,
    // b}, and Shift on b takes that out again, leaving {a}.
    press(50, 0);
    press(50, 50);
    press(50, 0, shift);
    press(50, 50, shift);
    enter();
    ASSERT_TRUE(finished());
    EXPECT_EQ(idsOf(m_output), Ids{a});
}

TEST_F(TavoEntSelectorTest, SingleAndPreviousKeywords)
{
    const KtDbObjectId a = addLine(0, 0, 100, 0);
    startLoop();
    // With no earlier set P gives only a message. The loop goes on and takes the next keyword.
    typeLine(L"P");
    EXPECT_TRUE(entSelectorTestHas(shown(), L"\nNo any previous selection set."));
    typeLine(L"SI");
    press(50, 0);
    ASSERT_TRUE(finished()) << "single mode ends after the first step that selects";
    EXPECT_EQ(idsOf(m_output), Ids{a});
}

// Edits one group of a and b in two ways. The result counts the members that changed, not the size
// of the set left at the end.
TEST_F(TavoEntSelectorTest, GroupEditsCountTheMembersAddedOrRemoved)
{
    const KtDbObjectId a = addLine(0, 0, 100, 0);
    const KtDbObjectId b = addLine(0, 50, 100, 50);
    const KtDbObjectId c = addLine(0, 100, 100, 100);
    TavoSelectorParamsEx params(nullptr, TavoSelUtil::kMarkNone);
    params.group = addGroup(L"EDITED", {a, b});

    // The set starts out with the group's members a and b. Picking c makes three entries, but only
    // one was added, so the result is 1.
    startLoop(TavoEntSelectorRequest(0x40 | 1, 1, 0x701, nullptr, nullptr, nullptr, &params));
    press(50, 100);
    enter();
    ASSERT_TRUE(finished());
    EXPECT_EQ(m_result, 1);
    EXPECT_EQ(idsOf(m_output), (Ids{a, b, c}));

    m_output.clear();
    // With 0x80 in place of 0x40 the loop opens in remove mode, without R being typed.
    startLoop(TavoEntSelectorRequest(0x80 | 1, 1, 0x701, nullptr, nullptr, nullptr, &params));
    EXPECT_TRUE(entSelectorTestHas(shown(), L"Remove objects: "));
    // c is not in the edited group, so it is found but cannot be taken out.
    press(50, 100);
    EXPECT_TRUE(entSelectorTestHas(shown(), L"1 found, can't remove"));
    // A member widens to its group (PICKSTYLE 1): both members go.
    press(50, 0);
    EXPECT_TRUE(entSelectorTestHas(shown(), L", 2 removed"));
    enter();
    ASSERT_TRUE(finished());
    // Both members went, so the result is 2 although the set is now empty.
    EXPECT_EQ(m_result, 2);
    EXPECT_TRUE(m_output.isEmpty());
}

// Parameters whose mark names a keyword the prompt does not offer are answered without asking,
// the same way on every pass: the loop ends at once with an error and nothing selected, with or
// without a document.
TEST(TavoEntSelectorParameters, AMarkThePromptDoesNotOfferEndsWithAnError)
{
    struct Case
    {
        const char *name;
        TavoSelUtil::MarkEnum mark;
        const wchar_t *literal;
        // Bit 0x100 takes Last away and 0x2 takes Window away, so the first two rows ask for a
        // keyword that their own mask removes.
        int disabledMask;
    };

    const Case cases[] = {
            {"Last disabled", TavoSelUtil::kMarkLast, L"L", 0x100 | 1},
            {"Window disabled", TavoSelUtil::kMarkWindow, L"W", 0x2 | 1},
            {"X outside mode X", TavoSelUtil::kMarkGroup, L"X", 1},
            {"no literal", TavoSelUtil::kMarkGroup, L"", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TavoSelectorParamsEx params(nullptr, c.mark);
        params.literal = c.literal;
        // Each row gets its own selector and set, so a status left by one row cannot satisfy the
        // next.
        TavoEntSelector selector;
        TavoSelectSet output;
        EXPECT_EQ(selector.doMakeEntSelectSet(
                          output, TavoEntSelectorRequest(1, c.disabledMask, 0x701, nullptr, nullptr,
                                                         nullptr, &params)),
                  0);
        // A result of 0 is also what a plain Enter gives, so only the status tells this error from
        // an empty selection.
        EXPECT_EQ(selector.status(), -5001);
        EXPECT_EQ(output.length(), 0);
    }
}
