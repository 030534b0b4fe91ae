// The core input dispatcher: its request context, the input cycle with its character handler,
// line completion and caret, and the request operations, driven through the input harness.
#include "PvFakeCommand.h"
#include "PvInputHarness.h"
#include "TavoRxContext.h"
#include "TavoSelectSet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cwchar>
#include <limits>
#include <string>
#include <vector>

namespace {

using Ctx = TavoCoreUserInteractionCtx;

// A null that has the document pointer type, for contexts that belong to no document.
TavoDocContext *const kDispatchNoDocument = nullptr;

TEST(TavoCoreUserInteractionCtx, StartsWithItsDefaultsAndCopiesTheSettingsOfAnother)
{
    Ctx fresh(kDispatchNoDocument);
    std::int64_t imin = 0, imax = 0;
    fresh.getInputIntRange(imin, imax);
    EXPECT_EQ(imin, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(imax, std::numeric_limits<std::int64_t>::max());
    double rmin = 0, rmax = 0;
    fresh.getInputRealRange(rmin, rmax);
    // The lower bound is the smallest positive normal double and not the most negative one, unlike
    // the integer range above.
    EXPECT_EQ(rmin, 2.2250738585072014e-308);
    EXPECT_EQ(rmax, 1.7976931348623157e308);
    EXPECT_EQ(*fresh.eventFilter(), 7u);
    EXPECT_TRUE(fresh.anyBlankTerminates() && fresh.initialBlankTerminates());
    EXPECT_TRUE(fresh.isOsnapEnable() && fresh.isHoverHLEnabled());
    EXPECT_TRUE(fresh.doGraphicsUpdate() && fresh.isTextEvalAsLisp());
    EXPECT_FALSE(fresh.isGetZ() || fresh.noOrtho() || fresh.inputCharacterIsOk());
    // Both calls answer the flags as they are afterwards: 0x9 without 0x1 leaves 0x8.
    EXPECT_EQ(fresh.addRTFlag(0x9), 0x9u);
    EXPECT_EQ(fresh.removeRTFlag(0x1), 0x8u);
    // One common bit is enough: only 0x8 of the mask 0xC is set.
    EXPECT_TRUE(fresh.hasRTFlag(0xC));
    // The answer is the setting before the call: snap was on, so switching it off gives true, and
    // the jig mode was off, so switching it on gives false.
    EXPECT_TRUE(fresh.enableOsnap(false));
    EXPECT_FALSE(fresh.enableJigOrthoMode(true));

    // A source with a document hands over its settings; the payload is dropped.
    TavoDocContext *someDocument = reinterpret_cast<TavoDocContext *>(&fresh);
    // The address is only a non-null value that makes the source count as having a document. There
    // is no document behind it, so this context must not be used to read input.
    Ctx source(someDocument);
    source.setInputIntRange(1, 5);
    source.setRTFlag(0x43);
    source.setGetZ(true);
    source.setNoOrtho();
    (void)source.enableOsnap(false);
    source.setTextEvalAsLisp(false);
    source.setDoGraphicsUpdate(false);
    source.setAcquireType(Ctx::kAcquireAngle);

    Ctx target(kDispatchNoDocument);
    // Each setting of the target is made to differ from the source first, so that a value that was
    // copied can be told from one that was already there.
    target.setAnyBlankTerminates(false);
    target.setSelectionSet(new TavoSelectSet); // deleted by copyFrom
    target.setPickedEntity(42);
    target.setAcquireType(Ctx::kAcquireString);
    target.copyFrom(&source);
    target.getInputIntRange(imin, imax);
    EXPECT_EQ(imin, 1);
    EXPECT_EQ(imax, 5);
    EXPECT_EQ(target.rtFlag(), 0x43u);
    EXPECT_TRUE(target.isGetZ() && target.noOrtho());
    EXPECT_FALSE(target.isOsnapEnable() || target.isTextEvalAsLisp());
    // The source never set this, so its default of true replaces the target's false.
    EXPECT_TRUE(target.anyBlankTerminates());
    EXPECT_EQ(target.selectionSet(), nullptr);
    EXPECT_EQ(target.pickedEntity(), 0);
    // What copyFrom leaves alone.
    EXPECT_TRUE(target.doGraphicsUpdate());
    // The source asks for an angle, yet the target keeps its string type. The caller's kind of
    // request is not part of what is copied.
    EXPECT_EQ(target.getAcquireType(), Ctx::kAcquireString);

    // A source without document, or none, changes nothing.
    Ctx orphan(kDispatchNoDocument);
    // The orphan carries a flag different from the target's 0x43, so a copy made by mistake would
    // show.
    orphan.setRTFlag(0x1);
    target.copyFrom(&orphan);
    target.copyFrom(nullptr);
    EXPECT_EQ(target.rtFlag(), 0x43u);
}

// The scan decides whether a space typed at the caret may end the line. It reads only the text in
// front of the caret, so with the caret at 2 the text (a) counts as still open.
TEST(TavoUserInteraction, LispScanFindsOpenParenthesesAndStringsBeforeTheCaret)
{
    struct Case
    {
        const char *name;
        const wchar_t *text;
        int caret;
        bool inParentheses;
        bool inString;
        bool singleSpace;
    };

    // Closing parentheses without an opener are not counted against later ones: in the fourth case
    // the two closers would otherwise cancel the opener behind them. A parenthesis inside a string
    // does not count either. The single space flag needs exactly one space as the whole text.
    const Case cases[] = {
            {"open parenthesis", L"(setq a ", 8, true, false, false},
            {"balanced", L"(setq a 1) ", 11, false, false, false},
            {"caret before the closing one", L"(a) ", 2, true, false, false},
            {"closing without opening", L")) (", 4, true, false, false},
            {"in a string", L"(princ \"a b", 11, true, true, false},
            {"escaped quote stays in the string", L"\"a\\\" b", 6, false, true, false},
            {"parenthesis inside a string", L"\"(\" ", 4, false, false, false},
            {"one space", L" ", 1, false, false, true},
            {"two spaces", L"  ", 2, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TavoUserInteraction::LispScan scan =
                TavoUserInteraction::_scanText(c.text, int(std::wcslen(c.text)), c.caret);
        EXPECT_EQ(scan.inParentheses, c.inParentheses);
        EXPECT_EQ(scan.inString, c.inString);
        EXPECT_EQ(scan.singleSpace, c.singleSpace);
    }
}

// A string request of the harness's dispatcher with its context's settings.
class PvDispatcherTest : public PvInputHarness
{
public:
    // Filled in only when the request returns; until then it holds what it held before, so a test
    // checks finished() first.
    struct StringAnswer
    {
        int status = 0;
        std::wstring text;
    };

    // Starts getString (maxLen) with the request context set up by prepare.
    void startString(StringAnswer &answer, int maxLen = 64,
                     std::function<void(Ctx &)> prepare = nullptr)
    {
        // This returns while the request still waits, so maxLen and prepare are captured by value.
        // The answer is captured by reference and must outlive the request.
        start([this, &answer, maxLen, prepare] {
            Ctx request(context);
            if (prepare)
                prepare(request);
            // One element more than maxLen, all zero, so the text is terminated even if getString
            // writes nothing.
            std::vector<wchar_t> buffer(std::size_t(maxLen) + 1, L'\0');
            answer.status = dispatcher()->getString(buffer.data(), maxLen, &request);
            answer.text = buffer.data();
        });
    }
};

// Status 5100 is a text reply and 5000 an empty one. In the case (a b) the first space falls
// inside the open parenthesis and is kept, and the second, with the parentheses balanced, ends the
// line without being part of it.
TEST_F(PvDispatcherTest, SpacesEndTheLineOrStayLiteralAsTheContextSays)
{
    struct Case
    {
        const char *name;
        bool anyBlank;
        bool initialBlank;
        const wchar_t *keys;
        int status;
        const wchar_t *text;
    };

    const Case cases[] = {
            {"a space ends the line", true, true, L"ab ", 5100, L"ab"},
            {"spaces allowed: two spaces are literal", false, false, L"  \r", 5100, L"  "},
            {"spaces allowed: a lone space is an empty reply", false, true, L" ", 5000, L""},
            {"an open parenthesis keeps the space", true, true, L"(a b) ", 5100, L"(a b)"},
            {"balanced parentheses end on the space", true, true, L"(a) ", 5100, L"(a)"},
            {"a space in a string is literal", true, true, L"\"a b\" ", 5100, L"\"a b\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StringAnswer answer;
        startString(answer, 64, [&c](Ctx &request) {
            request.setAnyBlankTerminates(c.anyBlank);
            request.setInitialBlankTerminates(c.initialBlank);
            // Needed for the lone space: an empty reply ends a request only where null input is
            // allowed.
            request.addRTFlag(Ctx::kRTNullEnds);
            // The line is not evaluated here.
            request.setTextEvalAsLisp(false);
        });
        type(c.keys);
        ASSERT_TRUE(finished());
        EXPECT_EQ(answer.status, c.status);
        EXPECT_EQ(answer.text, c.text);
    }
}

// The limit includes the terminator: with maxLen 10, ten characters are refused and nine are
// taken. A line that is too long is not cut short; the request stays open for another try.
TEST_F(PvDispatcherTest, GetStringTakesFewerThanMaxLenCharactersAndAsksAgainForMore)
{
    StringAnswer answer;
    startString(answer, 10);
    (void)takeCommandLine();
    type(L"0123456789\r");
    EXPECT_FALSE(finished());
    const std::wstring shown = takeCommandLine();
    EXPECT_NE(shown.find(L"Please input a length of string less than 10."), std::wstring::npos)
            << shown.c_str();
    // The refused text is gone: the next line stands alone.
    EXPECT_EQ(keyboardText(), L"");
    type(L"012345678\r");
    ASSERT_TRUE(finished());
    EXPECT_EQ(answer.status, 5100);
    EXPECT_EQ(answer.text, L"012345678");

    // Bad arguments read nothing.
    wchar_t one[2] = {};
    int status = 0;
    // A length of 1 has room for the terminator only, so it is refused like a null buffer. Both
    // calls finish with no key typed, which shows that they do not wait.
    EXPECT_TRUE(run([&] {
        Ctx request(context);
        status = dispatcher()->getString(one, 1, &request);
    }));
    EXPECT_EQ(status, -5001);
    EXPECT_TRUE(run([&] { status = dispatcher()->getString(nullptr, 10, nullptr); }));
    EXPECT_EQ(status, -5001);
}

// The typed abc is lost: a cancel answers -5002 whatever the line holds.
TEST_F(PvDispatcherTest, EscapeCancelsTheRequest)
{
    StringAnswer answer;
    startString(answer);
    type(L"abc\x1b");
    ASSERT_TRUE(finished());
    EXPECT_EQ(answer.status, -5002);
    EXPECT_TRUE(dispatcher()->wasCanceled());
    // Ctrl+C cancels as well.
    startString(answer);
    type(L"\x03");
    ASSERT_TRUE(finished());
    EXPECT_EQ(answer.status, -5002);
}

TEST_F(PvDispatcherTest, APollingReadWithNothingQueuedEndsTheRequest)
{
    // A poll answers at once: waiting again would spin on the document fiber for ever.
    input->enterPolling(1);
    wchar_t text[8] = {};
    int string = 0;
    int commandPrompt = 0;
    // Both kinds of request run in one go with nothing typed. If either one waited, run would
    // answer false.
    const bool finished = run([&] {
        Ctx request(context);
        string = dispatcher()->getString(text, 8, &request);
        commandPrompt = dispatcher()->requireNextOperation();
    });
    input->leavePolling(1);
    // Polling is left before the first fatal check, so a failure cannot leave the input in polling
    // mode.
    ASSERT_TRUE(finished);
    EXPECT_EQ(string, -5001);
    EXPECT_EQ(commandPrompt, -5001);
}

// A dispatcher without a document refuses at once instead of waiting. getChar differs from the
// others: it answers 5000 and not the error -5001.
TEST_F(PvDispatcherTest, ARequestOfAnotherThanTheActiveDocumentFails)
{
    TavoUserInteraction detached(nullptr);
    double point[3] = {};
    wchar_t text[8] = {};
    EXPECT_EQ(detached.getPoint(point, nullptr), -5001);
    EXPECT_EQ(detached.getString(text, 8, nullptr), -5001);
    EXPECT_EQ(detached.getCoreInput(nullptr), -5001);
    EXPECT_EQ(detached.requireNextOperation(), -5001);
    EXPECT_EQ(detached.getChar(), 5000);
}

TEST_F(PvDispatcherTest, TheCommandPromptAnswersTextEmptyLinesCancelsAndPicks)
{
    struct Case
    {
        const char *name;
        std::function<void(PvDispatcherTest &)> input;
        int status;
    };

    const Case cases[] = {
            {"a typed line", [](PvDispatcherTest &t) { t.type(L"LINE\r"); }, 5005},
            {"a space ends the name", [](PvDispatcherTest &t) { t.type(L"LINE "); }, 5005},
            {"Enter alone", [](PvDispatcherTest &t) { t.enter(); }, 5000},
            {"a space alone", [](PvDispatcherTest &t) { t.space(); }, 5000},
            {"Escape", [](PvDispatcherTest &t) { t.escape(); }, -5002},
            {"a move waits, a press picks",
             [](PvDispatcherTest &t) {
                 // The move is sent alone first to show that it does not end the prompt; only the
                 // press does.
                 t.move(5, 6);
                 EXPECT_FALSE(t.finished());
                 t.press(7, 8);
             },
             186},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int status = 0;
        start([&] { status = dispatcher()->requireNextOperation(); });
        EXPECT_EQ(data->_messageDisplay, 1u);
        c.input(*this);
        ASSERT_TRUE(finished());
        EXPECT_EQ(status, c.status);
    }
    EXPECT_EQ(dispatcher()->screenX(), 7);
}

// A dispatcher of the harness's document whose input cycle answers scripted core input results,
// then a cancel.
class PvScriptedResultDispatcher : public TavoUserInteraction
{
public:
    // The results are played back in order, one for each event the request reads.
    PvScriptedResultDispatcher(TavoDocContext *docContext, std::vector<int> results)
        : TavoUserInteraction(docContext), m_results(std::move(results))
    {}

protected:
    // Only the reading of events is replaced, so the translation of a result into a status is the
    // dispatcher's own. The cancel after the last result keeps a request that waits past it from
    // looping for ever.
    int readNextEvent(ITavoCoreUIOContext *) override
    {
        if (m_next < m_results.size())
            return m_results[m_next++];
        return kCancelResult;
    }

private:
    std::vector<int> m_results;
    std::size_t m_next = 0;
};

TEST_F(PvDispatcherTest, CoreInputResultsBecomeTheStatusesOfEachRequest)
{
    // A result a request does not end on is waited past: the cancel behind it answers -5002.
    struct Case
    {
        int result;
        int commandPrompt;
        int point;
        int string;
    };

    // Reading a row: after a backspace the prompt and the string request go on to the cancel,
    // while the point request ends with 5000. The last three results are waited past by the prompt
    // and the string request but fail a point request with -5001.
    const Case cases[] = {
            {TavoUserInteraction::kNullResult, 5000, 5000, 5000},
            {TavoUserInteraction::kBackspaceAsInput, -5002, 5000, -5002},
            {TavoUserInteraction::kInputInterrupted, -5002, 5027, 5027},
            {TavoUserInteraction::kEntityPicked, 5006, 5006, 5006},
            {TavoUserInteraction::kSelectionSetPicked, 5007, 5007, 5007},
            {TavoUserInteraction::kKeepWaiting, -5002, -5002, -5002},
            {TavoUserInteraction::kUnhandledEvent, -5002, -5001, -5002},
            {TavoUserInteraction::kInputRestarted, -5002, -5001, -5002},
            {TavoUserInteraction::kLispExprStarted, -5002, -5001, -5002},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.result);
        // Each request gets its own dispatcher, because a script is used up as it is read.
        PvScriptedResultDispatcher prompt(context, {c.result});
        EXPECT_EQ(prompt.requireNextOperation(), c.commandPrompt);
        PvScriptedResultDispatcher point(context, {c.result});
        double xyz[3] = {};
        Ctx pointRequest(context);
        EXPECT_EQ(point.getPoint(xyz, &pointRequest), c.point);
        PvScriptedResultDispatcher string(context, {c.result});
        wchar_t text[8] = {};
        Ctx stringRequest(context);
        EXPECT_EQ(string.getString(text, 8, &stringRequest), c.string);
    }
}

TEST_F(PvDispatcherTest, TypedPointsAreTakenAndOtherTextIsRefusedOrHandedOn)
{
    struct Case
    {
        const char *name;
        bool getZ;
        std::uint32_t callerFlags;
        const wchar_t *keys;
        int status;
        bool refused; ///< "Invalid input." was drawn and the request waits
    };

    // 1,2,3 without Z is text to a point request and goes back to the caller as 5005, while abc is
    // refused and the request stays open. The number 12 is no point either, but the caller's text
    // flag lets it through.
    const Case cases[] = {
            {"2D point", false, 0, L"1,2\r", 5100, false},
            {"2D point with Z wanted", true, 0, L"1,2\r", 5100, false},
            {"3D point without Z", false, 0, L"1,2,3\r", 5005, false},
            {"3D point with Z", true, 0, L"1,2,3\r", 5100, false},
            {"a word", false, 0, L"abc\r", 0, true},
            {"a number the caller takes as text", false, Ctx::kRTTextEnds, L"12\r", 5005, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Preset to 9 so that a coordinate the request did not write can be told from one that is
        // 0.
        double point[3] = {9, 9, 9};
        int status = 0;
        start([&] {
            Ctx request(context);
            request.setGetZ(c.getZ);
            request.setRTFlag(Ctx::kRTPickEnds | c.callerFlags);
            status = dispatcher()->getPoint(point, &request);
            // The request's own text bit is taken off again.
            EXPECT_EQ(request.rtFlag(), Ctx::kRTPickEnds | c.callerFlags);
        });
        (void)takeCommandLine();
        type(c.keys);
        if (c.refused) {
            EXPECT_FALSE(finished());
            EXPECT_NE(takeCommandLine().find(L"Invalid input.\n"), std::wstring::npos);
            // The refused request is still waiting and has to be ended before the next case can
            // start.
            escape();
            ASSERT_TRUE(finished());
            EXPECT_EQ(status, -5002);
            continue;
        }
        ASSERT_TRUE(finished());
        EXPECT_EQ(status, c.status);
        if (status == 5100) {
            EXPECT_EQ(point[0], 1.0);
            EXPECT_EQ(point[1], 2.0);
            // The pointer kind marks the point as typed, so later code can tell it from a pick.
            EXPECT_TRUE(dispatcher()->pointerKind() & TavoUserInteraction::kTypedPointKind);
        }
        // Z is written only when wanted: the typed one, else the viewport's elevation (0).
        if (c.getZ)
            EXPECT_EQ(point[2], std::wstring(c.keys) == L"1,2,3\r" ? 3.0 : 0.0);
        else if (status == 5100)
            EXPECT_EQ(point[2], 9.0);
    }
}

// The move leaves the request waiting and the press ends it. The caller gets the point the
// dispatcher computed, which is also what the input cache keeps.
TEST_F(PvDispatcherTest, APickEndsAPointRequestWithThePointOfThePipeline)
{
    double point[3] = {};
    int status = 0;
    start([&] {
        Ctx request(context);
        request.setRTFlag(Ctx::kRTPickEnds);
        status = dispatcher()->getPoint(point, &request);
    });
    move(3, 4);
    EXPECT_FALSE(finished());
    press(30, 40);
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, 5100);
    EXPECT_EQ(point[0], dispatcher()->point().x);
    EXPECT_EQ(point[1], dispatcher()->point().y);
    double cached[3] = {};
    EXPECT_TRUE(dispatcher()->getInputPoint(cached));
    EXPECT_EQ(cached[0], point[0]);
    // The cache holds the raw screen position next to the point, so 30 here is the pixel and not a
    // drawing coordinate.
    EXPECT_EQ(dispatcher()->getInputCache()->screenX, 30);
}

TEST_F(PvDispatcherTest, AClickThatSwitchesViewsKeepsTheLastPointAndNeverHandsOnPixels)
{
    // A press into another view activates it: the request still ends, with the press bit
    // cleared and the point the pipeline made of the move before, not the press's pixels.
    FakeGsView other;
    double point[3] = {};
    int status = 0;
    start([&] {
        Ctx request(context);
        request.setRTFlag(Ctx::kRTPickEnds);
        status = dispatcher()->getPoint(point, &request);
    });
    move(3, 4);
    // Copied before the press, as the dispatcher's point could change with it.
    const KtGePoint3d moved = dispatcher()->point();
    graphics.viewUnderPointer = &other;
    press(300, 400);
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, 5100);
    EXPECT_EQ(graphics.activations.size(), 1u);
    // Bit 0x2 is what marks a press as a pick. With it cleared, code that runs after the request
    // does not take the click for one.
    EXPECT_EQ(dispatcher()->pointerKind() & 0x2u, 0u);
    EXPECT_EQ(point[0], moved.x);
    EXPECT_EQ(point[1], moved.y);

    // At the command prompt such a click is no pick: the prompt goes on waiting.
    start([&] { status = dispatcher()->requireNextOperation(); });
    // The other view is still reported under the pointer, so this press counts as a switch as
    // well.
    press(300, 400);
    EXPECT_FALSE(finished());
    escape();
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, -5002);

    // Without a view nothing converts the position: the screen position stands for the point.
    graphics.viewUnderPointer = nullptr;
    graphics.hasView = false;
    start([&] {
        Ctx request(context);
        request.setRTFlag(Ctx::kRTPickEnds);
        status = dispatcher()->getPoint(point, &request);
    });
    press(30, 40);
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, 5100);
    EXPECT_EQ(point[0], 30.0);
    EXPECT_EQ(point[1], 40.0);
}

TEST_F(PvDispatcherTest, AnEmptyLineEndsOnlyWithNullInputAllowedElseItsMessageIsDrawn)
{
    struct Case
    {
        const char *name;
        std::int32_t acquireType;
        bool keywords;
        const wchar_t *message;
    };

    // The message follows from the type of value asked for and whether keywords are accepted. It
    // only explains why nothing was taken: the request is open afterwards and needs the Escape.
    const Case cases[] = {
            {"no type", Ctx::kAcquireNone, false, L"Invalid input.\n"},
            {"point", Ctx::kAcquirePoint, false, L"Need point.\n"},
            {"point or keyword", Ctx::kAcquirePoint, true, L"Need point or option keyword.\n"},
            {"distance", Ctx::kAcquireDistance, false,
             L"Needs numeric distance or second point.\n"},
            {"distance or keyword", Ctx::kAcquireDistance, true,
             L"Needs numeric distance, second point, or options keyword.\n"},
            {"angle", Ctx::kAcquireAngle, false, L"Need numeric angle or second point.\n"},
            {"angle or keyword", Ctx::kAcquireAngle, true,
             L"Need numeric angle, second point or options keyword.\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int result = 0;
        start([&] {
            Ctx request(context);
            // Text is allowed to end the request but null input is not, which is what makes the
            // empty line an error here.
            request.setRTFlag(Ctx::kRTTextEnds);
            request.setAcquireType(c.acquireType);
            request.setAcceptKeyWord(c.keywords);
            result = dispatcher()->getCoreInput(&request);
        });
        (void)takeCommandLine();
        enter();
        EXPECT_FALSE(finished());
        EXPECT_NE(takeCommandLine().find(c.message), std::wstring::npos);
        escape();
        ASSERT_TRUE(finished());
        EXPECT_EQ(result, TavoUserInteraction::kCancelResult);
    }

    // With null input allowed the empty line ends the request, and a string request shows no
    // message for it.
    int result = 0;
    EXPECT_TRUE(run(
            [&] {
                Ctx request(context);
                request.setRTFlag(Ctx::kRTNullEnds);
                result = dispatcher()->getCoreInput(&request);
            },
            L"\r"));
    EXPECT_EQ(result, TavoUserInteraction::kNullResult);
    EXPECT_TRUE(dispatcher()->wasNullInput());
}

TEST_F(PvDispatcherTest, CharactersEndTheRequestWhenAskedAndBackspaceCanBeInput)
{
    int result = 0;
    EXPECT_TRUE(run(
            [&] {
                Ctx request(context);
                // With this flag one character ends the request without an Enter, and the caller
                // reads it from lastChar.
                request.setRTFlag(Ctx::kRTCharacterEnds);
                result = dispatcher()->getCoreInput(&request);
            },
            L"x"));
    EXPECT_EQ(result, TavoUserInteraction::kCharacterResult);
    EXPECT_EQ(dispatcher()->lastChar(), int(L'x'));

    double point[3] = {};
    int status = 0;
    EXPECT_TRUE(run(
            [&] {
                Ctx request(context);
                // A backspace with nothing to delete is then handed on as input: the request
                // answers 5000 as for an empty line, and lastChar is 8, by which the caller can
                // tell the two apart.
                request.setInputCharacterIsOk(true);
                status = dispatcher()->getPoint(point, &request);
            },
            L"\b"));
    EXPECT_EQ(status, 5000);
    EXPECT_EQ(dispatcher()->lastChar(), 8);
}

TEST_F(PvDispatcherTest, CharacterZeroRunsTheTransparentProcedureNamedAfterTheApostrophe)
{
    // Static so that the lambda below can set it without a capture, and reset because a static
    // keeps its value if the test runs again.
    static bool ran = false;
    ran = false;
    auto &procs = TavoUserInteraction::transparentProcMap();
    // The name is stored in upper case, and the lines below type it as toggle and Toggle: the
    // lookup does not depend on the case typed.
    procs[KtString(L"TOGGLE")] = [] { ran = true; };
    StringAnswer answer;
    startString(answer);
    type(L"ab'toggle");
    // The string is built by count, because a literal holding only a zero would read as empty.
    type(std::wstring(1, L'\0'));
    EXPECT_TRUE(ran);
    EXPECT_FALSE(finished());
    // The apostrophe and the name are cut from the line and what stood before them stays, so the
    // request goes on with ab.
    EXPECT_EQ(keyboardText(), L"ab");
    // Without a procedure of the name the character ends the line as it stands.
    type(L"'nothing");
    type(std::wstring(1, L'\0'));
    ASSERT_TRUE(finished());
    EXPECT_EQ(answer.text, L"ab'nothing");

    // A line that is the procedure's name alone is emptied.
    startString(answer);
    ran = false;
    type(L"'Toggle");
    type(std::wstring(1, L'\0'));
    EXPECT_TRUE(ran);
    EXPECT_EQ(keyboardText(), L"");
    escape();
    // The map is reached through a static function and outlives this test, so the entry is taken
    // out again.
    procs.erase(KtString(L"TOGGLE"));
}

// Without Shift the space would end the line ab. With it the line keeps its text and the space
// goes to the graphics as one hover call that asks for cycling.
TEST_F(PvDispatcherTest, ShiftSpaceCyclesTheHighlightAndEndsNothing)
{
    ASSERT_TRUE(pinShort(L"SELECTIONCYCLING", 1));
    StringAnswer answer;
    startString(answer);
    type(L"ab");
    shiftSpace();
    EXPECT_FALSE(finished());
    EXPECT_EQ(keyboardText(), L"ab");
    ASSERT_EQ(graphics.hovers.size(), 1u);
    EXPECT_TRUE(graphics.hovers[0].cycling);
    enter();
    ASSERT_TRUE(finished());
    EXPECT_EQ(answer.text, L"ab");
}

TEST_F(PvDispatcherTest, ThePointerKindsOfTheInputObjectPostEnterOrEndTheRequest)
{
    // Kind 4 without Shift or Control and SHORTCUTMENU 0 posts an Enter, which ends the line.
    ASSERT_TRUE(pinShort(L"SHORTCUTMENU", 0));
    StringAnswer answer;
    startString(answer);
    type(L"ab");
    // Modifier bit 0x4 holds back the Enter that the same kind posts further down without it.
    pointer(4, 0, 0, 0x4);
    EXPECT_FALSE(finished());
    pointer(5, 0, 0);
    EXPECT_FALSE(finished());
    pointer(4, 0, 0);
    ASSERT_TRUE(finished());
    EXPECT_EQ(answer.text, L"ab");

    // With SHORTCUTMENU on, kind 4 posts nothing and kind 5 posts the Enter.
    ASSERT_TRUE(pinShort(L"SHORTCUTMENU", 1));
    startString(answer);
    type(L"cd");
    pointer(4, 0, 0);
    EXPECT_FALSE(finished());
    pointer(5, 0, 0);
    ASSERT_TRUE(finished());
    EXPECT_EQ(answer.text, L"cd");

    // Kind 5 ends a request that takes button events.
    int result = 0;
    start([&] {
        Ctx request(context);
        // SHORTCUTMENU is still 1, where kind 5 would post an Enter. The button flag comes first,
        // and the request ends with the pointer result instead.
        request.setRTFlag(Ctx::kRTButtonEnds);
        result = dispatcher()->getCoreInput(&request);
    });
    pointer(5, 1, 1);
    ASSERT_TRUE(finished());
    EXPECT_EQ(result, TavoUserInteraction::kPointerResult);
}

// The window is opened when the request starts, gets one update for each move, and is closed
// however the request ends. The pointer's own cursor is hidden in between and must come back.
TEST_F(PvDispatcherTest, TheOppositeCornerFollowsThePointerInTheTranslucentWindow)
{
    const double first[3] = {1, 2, 0};
    double out[3] = {};
    int status = 0;
    start([&] {
        Ctx request(context);
        status = dispatcher()->getOppositeCorner(first, out, &request);
        // The flags the request adds for itself are gone when it returns, so the caller's context
        // can be used again.
        EXPECT_EQ(request.rtFlag(), 0u);
    });
    // The request is waiting at this point, so these checks see the state in the middle of the
    // drag.
    EXPECT_TRUE(graphics.isAlphaDrawing());
    EXPECT_EQ(graphics.windowCorner.x, 1.0);
    EXPECT_FALSE(dispatcher()->cursorDisplay());
    move(50, 60);
    ASSERT_EQ(graphics.windowMoves.size(), 1u);
    EXPECT_EQ(graphics.windowMoves[0].x, 50.0);
    press(70, 80);
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, 5100);
    EXPECT_EQ(out[0], dispatcher()->point().x);
    EXPECT_FALSE(graphics.isAlphaDrawing());
    EXPECT_EQ(graphics.windowEnds, 1);
    EXPECT_TRUE(dispatcher()->cursorDisplay());

    // A typed corner; text that is no point goes back to the caller.
    EXPECT_TRUE(
            run([&] { status = dispatcher()->getOppositeCorner(first, out, nullptr); }, L"4,5\r"));
    EXPECT_EQ(status, 5100);
    EXPECT_EQ(out[1], 5.0);
    EXPECT_TRUE(run([&] { status = dispatcher()->getOppositeCorner(first, out, nullptr); },
                    L"Window\r"));
    EXPECT_EQ(status, 5005);
    // One end for each of the three requests, also for the one that handed text back instead of a
    // corner.
    EXPECT_EQ(graphics.windowEnds, 3);
}

// Each step starts from the caret the step before it left, so their order matters.
TEST_F(PvDispatcherTest, CaretEventsMoveTheEditCaretWithinTheLine)
{
    StringAnswer answer;
    startString(answer);
    type(L"abcd");
    TavoTextEditorBuffer &edit = commandLine()->EditorLine()->buffer();
    ASSERT_EQ(commandLine()->EditorLine()->GetUserTextLength(), 4);

    struct Step
    {
        const char *name;
        int kind;
        int first;
        int second;
        int selStart;
        int selEnd;
        // Where this is not 0 the caret is first put there, beyond the line's four characters, as
        // if the line had been shortened behind it.
        int staleCaret;
    };

    // Kind 64 goes to the start, 80 to the end, 32 left, 48 right, and 16 sets a selection. A
    // caret at 300 is first brought back to the end at 4, so a step left gives 3 and a step right
    // stays at 4. A selection reaching past the line changes nothing and keeps 1 to 3.
    const Step steps[] = {
            {"to the start", 64, 0, 0, 0, 0, 0},
            {"left stops at 0", 32, 0, 0, 0, 0, 0},
            {"right", 48, 0, 0, 1, 1, 0},
            {"to the end", 80, 0, 0, 4, 4, 0},
            {"right stops at the end", 48, 0, 0, 4, 4, 0},
            {"a selection", 16, 1, 3, 1, 3, 0},
            {"a selection beyond the line is refused", 16, 1, 9, 1, 3, 0},
            {"left from a caret beyond the line", 32, 0, 0, 3, 3, 300},
            {"right from a caret beyond the line", 48, 0, 0, 4, 4, 300},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        if (s.staleCaret)
            edit.selStart = edit.selEnd = std::uint16_t(s.staleCaret);
        caret(s.kind, s.first, s.second);
        EXPECT_EQ(edit.selStart, s.selStart);
        EXPECT_EQ(edit.selEnd, s.selEnd);
    }
    EXPECT_FALSE(finished());
    escape();
}

TEST_F(PvDispatcherTest, TheEditLineSynchronisesIntoTheKeyboardBufferUpToItsCapacity)
{
    auto editLine = std::make_unique<TavoTextEditorBuffer>();
    auto keyboard = std::make_unique<TavoTextEditorBuffer>();
    const int full = TavoTextEditorBuffer::kCapacity; // 2047 characters and the terminator
    for (int i = 0; i < full - 1; ++i)
        editLine->text[i] = wchar_t(L'a' + i % 26);
    // The length counts the terminator, so a full line has a length equal to the capacity and one
    // character fewer.
    editLine->length = full;
    editLine->selStart = 3;
    editLine->selEnd = 7;
    editLine->modified = 1;
    // Both are set to something other than 0 so that the checks below can show the synchronisation
    // clearing them.
    dispatcher()->getInputCache()->lastChar = 27;
    dispatcher()->setSnapResult(0x1);
    dispatcher()->_syncronizeInputBuffer(keyboard.get(), editLine.get());
    EXPECT_EQ(keyboard->length, full);
    EXPECT_EQ(std::wmemcmp(keyboard->text, editLine->text, std::size_t(full)), 0);
    EXPECT_EQ(keyboard->selStart, 3);
    EXPECT_EQ(keyboard->selEnd, 7);
    EXPECT_EQ(keyboard->modified, 1);
    EXPECT_EQ(dispatcher()->lastChar(), 0);
    EXPECT_EQ(dispatcher()->snapResult(), 0u);

    // A length beyond the capacity is no length: the keyboard buffer keeps its own, terminated.
    keyboard->length = 5;
    editLine->length = full + 1;
    dispatcher()->_syncronizeInputBuffer(keyboard.get(), editLine.get());
    EXPECT_EQ(keyboard->length, 5);
    // This place held an e from the first copy, so the terminator was written anew at the length
    // the buffer kept: 5 means four characters and the zero.
    EXPECT_EQ(keyboard->text[4], L'\0');
    EXPECT_EQ(std::wstring(keyboard->text), std::wstring(editLine->text, 4));
}

TEST_F(PvDispatcherTest, MenuMacroAndScriptLinesEndAsTheirSourceSays)
{
    // A space between two macro characters ends the line and is remembered as a macro space.
    int status = 0;
    start([&] { status = dispatcher()->requireNextOperation(); });
    // The posted text has no Enter: the space at its end finishes the command name.
    postText(TavoCoreUIO::kMenuText, L"LINE ");
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, 5005);
    EXPECT_EQ(keyboardText(), L"LINE");
    // Both bits must be set, which is why the masked value is compared and not just tested for
    // being non-zero.
    EXPECT_EQ(data->_scriptCmdLineState & 0xCu, 0xCu);

    // The macro space that ends a word is shown even where the macro's characters are marked
    // not to be echoed.
    (void)takeCommandLine();
    start([&] { status = dispatcher()->requireNextOperation(); });
    TavoCoreUIO::InputEvent quiet;
    quiet.kind = TavoCoreUIO::kMenuText;
    quiet.modifiers = TavoCoreUIO::kCharNotEchoed;
    // The count of 5 takes in the space at the end.
    ASSERT_TRUE(input->postInputText(&quiet, L"LINE ", 5));
    resume();
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, 5005);
    EXPECT_EQ(keyboardText(), L"LINE");
    // The space shows up in the edit text only; the keyboard text checked above is the bare name.
    EXPECT_NE(editText().find(L' '), std::wstring::npos);

    // A script's text ended by a key behind it is a line-complete event; the next request
    // starts with the macro bits clear.
    StringAnswer answer;
    startString(answer);
    // The mask covers the two bits that the macro space above set, so they would show if the new
    // request did not clear them.
    EXPECT_EQ(data->_scriptCmdLineState & 0x1Cu, 0u);
    // The last argument is the key behind the text, here a carriage return, so abc is complete
    // without one typed after it.
    postText(TavoCoreUIO::kScriptText, L"abc", 13);
    ASSERT_TRUE(finished());
    EXPECT_EQ(answer.status, 5100);
    EXPECT_EQ(answer.text, L"abc");
}

// A plug-in command with the given flags.
class PvDispatcherFlagCommand : public PvFakeCommand
{
public:
    // The flags are fixed when the command is made, so each case pushes a command of its own.
    explicit PvDispatcherFlagCommand(int flags) : PvFakeCommand(nullptr), m_flags(flags) {}

    int commandFlags() const override { return m_flags; }

private:
    int m_flags;
};

TEST_F(PvDispatcherTest, APlugInCommandOfTheInterruptKindAddsInterruptsToTheEventFilter)
{
    struct Case
    {
        const char *name;
        int flags; ///< -1: no plug-in command
        std::uint32_t filter;
    };

    // A request starts with 7 and adds 0x28 itself, which gives 0x2F. The interrupt kind adds 0x10
    // to that, making 0x3F. The kind is compared under a mask and not tested as one bit: with
    // 0x800 set as well it no longer matches, while bit 0x1 lies outside the mask and does not
    // matter.
    const Case cases[] = {
            {"no plug-in command", -1, 0x2F},
            {"the interrupt kind", 0x400000, 0x3F},
            {"other bits of the mask set too", 0x400800, 0x2F},
            {"bits outside the mask do not count", 0x400001, 0x3F},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvDispatcherFlagCommand command(c.flags);
        // The command goes on the stack before the request starts and comes off after it, so the
        // next case begins without one.
        if (c.flags >= 0)
            ASSERT_NE(context->pushNewRxCmd(&command), nullptr);
        std::uint32_t filter = 0;
        EXPECT_TRUE(run(
                [&] {
                    Ctx request(context);
                    (void)dispatcher()->getCoreInput(&request);
                    // Read after the request has returned: the added bits stay in the caller's
                    // context.
                    filter = *request.eventFilter();
                },
                L"\x1b"));
        // The context starts with 7.
        EXPECT_EQ(filter, c.filter);
        if (c.flags >= 0)
            (void)context->popRxCmd(nullptr, false);
    }
}

// The motion flag also decides where the line starts from: with it the text already in the edit
// line is taken over, without it that text is dropped.
TEST_F(PvDispatcherTest, ARequestThatKeepsTheEditTextStartsFromTheEditLine)
{
    TavoTextEditorBuffer &edit = commandLine()->EditorLine()->buffer();
    std::wcscpy(edit.text, L"12");
    // Two characters and the terminator. The caret is put behind them, so the 3 typed later is
    // appended and the line reads 123.
    edit.length = 3;
    edit.selStart = edit.selEnd = 2;
    StringAnswer answer;
    startString(answer, 64, [](Ctx &request) { request.setRTFlag(Ctx::kRTMotionEnds); });
    EXPECT_EQ(keyboardText(), L"12");
    type(L"3\r");
    ASSERT_TRUE(finished());
    EXPECT_EQ(answer.text, L"123");

    // Without the bit the request starts from an empty line.
    std::wcscpy(edit.text, L"12");
    edit.length = 3;
    startString(answer);
    EXPECT_EQ(keyboardText(), L"");
    escape();
}

// The size includes the terminator: a buffer of 4 gets abc and the answer false, since def was
// left out. A null buffer or a size of 0 answers false too. All of it is read while the request
// still waits.
TEST_F(PvDispatcherTest, InputStringCopiesAsMuchAsFitsAndSaysWhetherAllDid)
{
    StringAnswer answer;
    startString(answer);
    type(L"abcdef");
    // Filled with x so that the terminator in the last place must have been written by the call.
    wchar_t small[4] = {L'x', L'x', L'x', L'x'};
    EXPECT_FALSE(dispatcher()->getInputString(small, 4));
    EXPECT_EQ(std::wstring(small), L"abc");
    wchar_t large[16] = {};
    EXPECT_TRUE(dispatcher()->getInputString(large, 16));
    EXPECT_EQ(std::wstring(large), L"abcdef");
    EXPECT_FALSE(dispatcher()->getInputString(nullptr, 16));
    EXPECT_FALSE(dispatcher()->getInputString(large, 0));
    escape();
}

} // namespace
