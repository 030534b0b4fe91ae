// Question states: keyword, Enter, Esc and unrecognised-text routes, their messages, the
// keyword state and the states that work on a command's parameters.
#include "GUIPatternState.h"

#include "PvBiCmdsExTestSupport.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"

#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "EntityParameters.h"
#include "FlowStates.h"
#include "GUIStates.h"
#include "StateInputOutput.h"
#include "StateManager.h"

namespace {

/// An input object whose answers are scripted: each acquire answers the next code, and the
/// keyword handed out afterwards is the text given with it.
class GuiScriptedInput : public StateInputOutputBase
{
public:
    // Answers are used in the order they were added, one for each acquire. Returning the object
    // lets a test chain several of them.
    GuiScriptedInput &answer(int code, const std::wstring &keyword = std::wstring())
    {
        m_answers.emplace_back(code, keyword);
        return *this;
    }

    int acquire() override
    {
        ++acquired;
        // A question asked more often than scripted is cancelled, so a wrong route that keeps
        // asking ends instead of looping. The call is still counted in acquired.
        if (m_answers.empty())
            return RTCANCEL;
        const std::pair<int, std::wstring> next = m_answers.front();
        m_answers.pop_front();
        m_keyword = next.second;
        return next.first;
    }

    int acquireKeyWord(OrelString &keyword) override
    {
        // The keyword is written in either case; only the code tells whether there was one. The
        // text stays the same until the next scripted answer replaces it.
        keyword = m_keyword.c_str();
        return m_keyword.empty() ? RTFAILED : RTNORMAL;
    }

    // Records the code and leaves it unchanged, although the reference would allow a handler to
    // replace it.
    void leaveStateHandler(int &code) override { leftWith.push_back(code); }

    void setCurrentKeyWord(const OrelString &keyword) override
    {
        // Receives the default keyword when an Enter is answered with it, so tests can check its
        // exact spelling.
        currentKeyword = keyword.WChar_str();
    }

    bool isClosingRequested() override { return closing; }

    int acquired = 0;
    std::vector<int> leftWith;
    std::wstring currentKeyword;
    bool closing = false;

private:
    std::deque<std::pair<int, std::wstring>> m_answers;
    std::wstring m_keyword;
};

using GuiScriptedState = GUIState<GuiScriptedInput>;

/// A state that only finishes with its code.
class GuiCodeState : public BaseState
{
public:
    explicit GuiCodeState(int code = RTNORMAL) : m_code(code) {}

    int entryToState(ITavoBuildInCommandContext *) override
    {
        ++runs;
        return m_code;
    }

    int runs = 0;

private:
    int m_code;
};

bool guiPrintedHas(const PvBiCmdsExTestContext &context, const wchar_t *text)
{
    // Searches all that the context has printed so far, and by substring: "Invalid" is also found
    // inside "Invalid option". Where that difference matters, both texts have to be checked.
    return context.io.printed().find(text) != std::wstring::npos;
}

} // namespace

TEST(GUIPatternState, KeywordRoutesIgnoreCase)
{
    for (const wchar_t *typed : {L"scroll", L"SCROLL", L"Scroll"}) {
        // Each spelling gets a fresh context and question, so the check for an empty print-out
        // covers this answer alone.
        PvBiCmdsExTestContext context;
        GuiScriptedState question;
        GuiCodeState target;
        EXPECT_EQ(question.registerNextStateForKeyword(L"SCroll", target), RTNORMAL);
        question.answer(RTKWORD, typed);
        // Only the question runs here. The result names the state to follow, and comparing its
        // address is enough because no manager is there to enter it.
        StateResult *result = question.executeState(&context);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->getStateErrorCode(), RTKWORD) << typed;
        EXPECT_EQ(result->getNextSate(), &target) << typed;
        EXPECT_EQ(result->getStateSignal(), StateResult::SignalNext);
        EXPECT_TRUE(context.io.printed().empty());
    }
}

TEST(GUIPatternState, EnterWithDefaultKeywordActsAsTypedKeyword)
{
    PvBiCmdsExTestContext context;
    GuiScriptedState question;
    GuiCodeState done;
    question.registerNextStateForKeyword(L"Done", done);
    question.setDefaultKeyword(L"Done");
    // Enter arrives as RTNOINPUT, but with a default keyword set the question replaces it by that
    // keyword and reports RTKWORD, so the keyword's own route is taken.
    question.answer(RTNOINPUT);
    StateResult *result = question.executeState(&context);
    EXPECT_EQ(result->getStateErrorCode(), RTKWORD);
    EXPECT_EQ(result->getNextSate(), &done);
    EXPECT_EQ(question.currentKeyword, L"Done");
    EXPECT_STREQ(question.getDefaultKeyword().get().WChar_str(), L"Done"); // not upper-cased
}

TEST(GUIPatternState, EmptyDefaultKeywordCountsAsSetAndFails)
{
    PvBiCmdsExTestContext context;
    GuiScriptedState question;
    GuiCodeState enterTarget;
    // An empty text still fills the default keyword's container. Enter then goes the
    // default-keyword way, finds no keyword there and ends in RTFAILED instead of a plain
    // RTNOINPUT.
    question.setDefaultKeyword(L"");
    question.answer(RTNOINPUT);
    StateResult *result = question.executeState(&context);
    EXPECT_EQ(result->getStateErrorCode(), RTFAILED);
    EXPECT_EQ(result->getStateSignal(), StateResult::SignalFinish);
    EXPECT_TRUE(guiPrintedHas(context, L"Invalid"));
    EXPECT_FALSE(guiPrintedHas(context, L"Invalid option")); // the error, not the reject text
    ASSERT_FALSE(question.leftWith.empty());
    // Only the last recorded code is compared, so the check holds even if the handler is called
    // more than once in a run.
    EXPECT_EQ(question.leftWith.back(), RTFAILED);
}

TEST(GUIPatternState, DisabledKeywordIsRejectedUntilEnabledAgain)
{
    PvBiCmdsExTestContext context;
    GuiScriptedState question;
    GuiCodeState sort;
    question.registerNextStateForKeyword(L"Sort", sort);
    // The route is found without regard to case. The second call fails because no enabled route
    // for the keyword is left, and enabling below mirrors this.
    EXPECT_EQ(question.disableNextStateForKeyword(L"sort"), RTNORMAL);
    EXPECT_EQ(question.disableNextStateForKeyword(L"SORT"), RTFAILED);

    question.answer(RTKWORD, L"Sort");
    StateResult *result = question.executeState(&context);
    EXPECT_EQ(result->getStateErrorCode(), RTREJECTED);
    // A rejected answer makes the question its own next state. The asking is repeated by whoever
    // follows the result, not inside this call.
    EXPECT_EQ(result->getNextSate(), &question); // asked again
    EXPECT_TRUE(guiPrintedHas(context, L"Invalid option keywords ."));

    EXPECT_EQ(question.enableNextStateForKeyword(L"Sort"), RTNORMAL);
    EXPECT_EQ(question.enableNextStateForKeyword(L"Sort"), RTFAILED);
    question.answer(RTKWORD, L"sort");
    result = question.executeState(&context);
    EXPECT_EQ(result->getStateErrorCode(), RTKWORD);
    EXPECT_EQ(result->getNextSate(), &sort);
}

TEST(GUIPatternState, LastKeywordBecomesTheDefaultInModeOne)
{
    PvBiCmdsExTestContext context;
    GuiScriptedState question;
    GuiCodeState sort;
    question.registerNextStateForKeyword(L"Sort", sort);
    question.setDefaultKeywordMode(GUIPatternState::LastKeywordAsDefault);
    // The first run uses the keyword and the second the Enter, which has nothing to fall back on
    // except the keyword remembered from the first.
    question.answer(RTKWORD, L"Sort").answer(RTNOINPUT);
    EXPECT_EQ(question.executeState(&context)->getNextSate(), &sort);
    // The remembered keyword is stored in upper case, unlike one given through setDefaultKeyword.
    // The route for "Sort" is still found, since routes ignore case.
    EXPECT_STREQ(question.getDefaultKeyword().get().WChar_str(), L"SORT");
    StateResult *result = question.executeState(&context);
    EXPECT_EQ(result->getStateErrorCode(), RTKWORD);
    EXPECT_EQ(result->getNextSate(), &sort);
    EXPECT_EQ(question.currentKeyword, L"SORT");
}

TEST(GUIPatternState, EnterEscAndUnrecognisedRoutes)
{
    PvBiCmdsExTestContext context;
    GuiScriptedState question;
    GuiCodeState onEnter, onEsc, onOther;
    question.registerNextStateForEnterKey(onEnter);
    question.registerNextStateForEscKey(onEsc);
    question.registerNextStateForNotRecognizedInput(onOther);
    question.setNonePrompt(OrelString(L"<none>"));
    question.setCancelPrompt(OrelString(L"<cancel>"));

    // Three answers for three runs: each executeState below takes one, so the order here must
    // match the order of the checks.
    question.answer(RTNOINPUT).answer(RTCANCEL).answer(RTSTR, L"what");
    StateResult *result = question.executeState(&context);
    EXPECT_EQ(result->getStateErrorCode(), RTNOINPUT);
    EXPECT_EQ(result->getNextSate(), &onEnter);
    EXPECT_EQ(result->getStateSignal(), StateResult::SignalNext);
    EXPECT_TRUE(guiPrintedHas(context, L"<none>"));

    result = question.executeState(&context);
    EXPECT_EQ(result->getStateErrorCode(), RTCANCEL);
    EXPECT_EQ(result->getNextSate(), &onEsc);
    EXPECT_TRUE(guiPrintedHas(context, L"<cancel>"));

    // The input object rejects the text; the unrecognised route takes over.
    result = question.executeState(&context);
    EXPECT_EQ(result->getStateErrorCode(), RTREJECTED);
    EXPECT_EQ(result->getNextSate(), &onOther);
    EXPECT_EQ(result->getStateSignal(), StateResult::SignalNext);
}

TEST(GUIPatternState, EscEndsTheDialogueWhileTheApplicationCloses)
{
    PvBiCmdsExTestContext context;
    GuiScriptedState question;
    GuiCodeState onEsc;
    question.registerNextStateForEscKey(onEsc);
    // Closing outranks the registered Esc route: the same RTCANCEL that would lead to onEsc now
    // carries SignalFinish, so no further state is entered.
    question.closing = true;
    question.answer(RTCANCEL);
    StateResult *result = question.executeState(&context);
    EXPECT_EQ(result->getStateErrorCode(), RTCANCEL);
    EXPECT_EQ(result->getStateSignal(), StateResult::SignalFinish);
}

TEST(GUIPatternState, FailedPreparationAsksNothing)
{
    PvBiCmdsExTestContext context; // "IGNOREOSNAPTANPER" is not defined: the write fails
    GuiScriptedState question;
    question.setIGNOREOSNAPTANPER(1);
    // This answer must stay unused. It is scripted so that a question asked by mistake would
    // succeed and be noticed.
    question.answer(RTNORMAL);
    StateResult *result = question.executeState(&context);
    EXPECT_EQ(question.acquired, 0);
    // The leave handler runs once even though nothing was asked, and it sees the failure code of
    // the preparation.
    ASSERT_EQ(question.leftWith.size(), 1u);
    EXPECT_EQ(question.leftWith[0], RTFAILED);
    EXPECT_EQ(result->getStateErrorCode(), RTFAILED);
    EXPECT_TRUE(guiPrintedHas(context, L"Invalid"));
}

TEST(GUIPatternState, DialogueWithoutRoutesEndsWithTheCode)
{
    struct Case
    {
        int code;
        int result;
    };

    for (const Case c :
         {Case{RTNOINPUT, RTNOINPUT}, Case{RTCANCEL, RTCANCEL}, Case{RTNORMAL, RTNORMAL}}) {
        PvBiCmdsExTestContext context;
        StateManager manager(&context);
        GuiScriptedState question;
        BlankExitPoint exitPoint;
        // Only the default route exists. RTNORMAL follows it to the exit point, while Enter and
        // Esc, having no route of their own, end the run with their own codes.
        question.registerNextState(exitPoint);
        question.answer(c.code);
        // The question itself serves as the entry point, so its code is the first one the manager
        // has to deal with.
        manager.registerEntryPoint(question);
        manager.registerExitPoint(exitPoint);
        EXPECT_EQ(manager.execute(), c.result) << c.code;
    }
}

TEST(GUIAcquiringKeywordState, PresetValueAnswersEnter)
{
    PvBiCmdsExTestContext context;
    // Here the answers are scripted in the context's input and output, because this state asks
    // through the context rather than through GuiScriptedInput.
    context.io.enter();
    GUIAcquiringKeywordState question;
    GuiCodeState yes;
    question.registerNextStateForKeyword(L"Yes", yes);
    question.setKeywordList(L"Yes No");
    // A value set before the run becomes the default keyword, so the Enter below acts as "Yes" and
    // follows its route.
    question.set(OrelString(L"Yes"));
    EXPECT_STREQ(question.getDefaultKeyword().get().WChar_str(), L"Yes");
    StateResult *result = question.executeState(&context);
    EXPECT_EQ(result->getStateErrorCode(), RTKWORD);
    EXPECT_EQ(result->getNextSate(), &yes);
}

TEST(GUIAcquiringKeywordState, KeywordsAndPlainTexts)
{
    PvBiCmdsExTestContext context;
    context.io.keyword(L"n").text(L"maybe").esc();
    GUIAcquiringKeywordState question;
    GuiCodeState yes, no;
    question.registerNextStateForKeyword(L"Yes", yes);
    question.registerNextStateForKeyword(L"No", no);
    question.setKeywordList(L"Yes No");
    question.setDispPrompt(L"\nYes or no: ");

    StateResult *result = question.executeState(&context);
    EXPECT_EQ(result->getStateErrorCode(), RTKWORD);
    EXPECT_EQ(result->getNextSate(), &no);
    // The typed "n" is held as the full keyword "No" from the list, not as the letters that were
    // entered.
    EXPECT_STREQ(question.get().WChar_str(), L"No");
    EXPECT_EQ(question.keywordPhase(), UdEdKeywordContainerJig::kKeywordDone);
    ASSERT_FALSE(context.io.prompts().empty());
    EXPECT_EQ(context.io.prompts()[0], L"\nYes or no: ");
    EXPECT_EQ(context.io.initGetKeywords(), L"Yes No");

    // A text that is no keyword is refused and the keyword held before stays.
    result = question.executeState(&context);
    EXPECT_EQ(result->getStateErrorCode(), RTREJECTED);
    EXPECT_EQ(result->getNextSate(), &question);
    EXPECT_STREQ(question.get().WChar_str(), L"No");
    EXPECT_TRUE(guiPrintedHas(context, L"Invalid option keywords ."));
    // Putting back the keyword held before makes it no default for a later Enter.
    EXPECT_TRUE(question.getDefaultKeyword().isEmpty());

    result = question.executeState(&context);
    EXPECT_EQ(result->getStateErrorCode(), RTCANCEL);
}

TEST(GUIAcquiringKeywordState, RefusedEmptyAnswerIsAskedAgain)
{
    PvBiCmdsExTestContext context;
    context.io.enter().keyword(L"y");
    GUIAcquiringKeywordState question;
    GuiCodeState yes;
    question.registerNextStateForKeyword(L"Yes", yes);
    question.setKeywordList(L"Yes No");
    // The controls must reach the keyword initialisation unchanged, which the last check of this
    // test confirms.
    question.setUserInputControls(0x80 | 0x100);
    question.setRejectPrompt(OrelString(L"<again>"));
    StateResult *result = question.executeState(&context);
    EXPECT_EQ(result->getStateErrorCode(), RTKWORD);
    EXPECT_EQ(result->getNextSate(), &yes);
    // One executeState prompted twice: the refused Enter is asked again inside the same run and
    // does not return RTREJECTED, as an unknown text does. The second answer, "y", then gives the
    // result.
    EXPECT_EQ(context.io.prompts().size(), 2u);
    // An exact comparison, so the reject prompt was printed once and nothing else with it, neither
    // an error nor the invalid-option text.
    EXPECT_EQ(context.io.printed(), L"<again>");
    EXPECT_EQ(context.io.initGetControls(), 0x80 | 0x100);
}

TEST(GUIAcquiringKeywordState, RefusedTextLeavesAnEmptyJigEmpty)
{
    // Nothing was held before the refused text, so Enter afterwards is still a plain Enter
    // and not an empty default keyword (which would fail).
    PvBiCmdsExTestContext context;
    context.io.text(L"maybe").enter();
    GUIAcquiringKeywordState question;
    question.setKeywordList(L"Yes No");
    EXPECT_EQ(question.executeState(&context)->getStateErrorCode(), RTREJECTED);
    EXPECT_TRUE(question.isEmpty());
    EXPECT_TRUE(question.getDefaultKeyword().isEmpty());
    // The second run takes the queued Enter and must report it as such, which shows that the
    // refusal left no default keyword behind.
    EXPECT_EQ(question.executeState(&context)->getStateErrorCode(), RTNOINPUT);
}

TEST(GUIAcquiringKeywordState, EnterWithoutPresetEndsWithNone)
{
    PvBiCmdsExTestContext context;
    context.io.enter();
    GUIAcquiringKeywordState question;
    question.setKeywordList(L"Yes No");
    StateResult *result = question.executeState(&context);
    // With no value set beforehand, Enter stays RTNOINPUT although the keyword list is filled; the
    // list alone supplies no default.
    EXPECT_EQ(result->getStateErrorCode(), RTNOINPUT);
    EXPECT_TRUE(question.getDefaultKeyword().isEmpty());
}

namespace {

class GuiTestParameters : public EntityParameters
{
public:
    int acted = 0;
};

class GuiTestClient : public IOrelGUIManagerClient
{
public:
    explicit GuiTestClient(int answer, bool throws = false) : m_answer(answer), m_throws(throws) {}

    int doAction(ITavoBuildInCommandContext *, EntityParameters &parameters, int action) override
    {
        lastAction = action;
        // The cast is unchecked and holds only because these tests pass GuiTestParameters; any
        // other parameter type here would be undefined behaviour. Counting before the throw below
        // lets a failing call show up in acted too.
        static_cast<GuiTestParameters &>(parameters).acted++;
        if (m_throws)
            throw std::runtime_error("the client failed");
        return m_answer;
    }

    // Starts at -1, which no test uses as an action number, so a call that did not happen cannot
    // look like action 0.
    int lastAction = -1;

private:
    int m_answer;
    bool m_throws;
};

/// A jig-like input object that works on parameters.
class GuiTestParameterJig : public GuiScriptedInput, public UdGUIManagerServer<GuiTestParameters>
{};

} // namespace

TEST(ManagerServerState, ClientAnswersBecomeResultCodes)
{
    struct Case
    {
        int answer;
        bool throws;
        int result;
    };

    // Answers 0 and 3 both count as success, 2 becomes RTNOINPUT and 1 becomes RTFAILED. In the
    // last row the 7 is never returned: the client throws first, and the exception must end as
    // RTCANCEL instead of leaving the manager.
    for (const Case c :
         {Case{0, false, RTNORMAL}, Case{3, false, RTNORMAL}, Case{2, false, RTNOINPUT},
          Case{1, false, RTFAILED}, Case{7, true, RTCANCEL}}) {
        PvBiCmdsExTestContext context;
        GuiTestParameters parameters;
        GuiTestClient client(c.answer, c.throws);
        StateManager manager(&context);
        // The second template argument is the action number handed to doAction, checked below
        // through lastAction. The state keeps pointers to parameters and client, so both must
        // outlive it.
        ManagerServerState<GuiTestParameters, 5> handOver(parameters, client);
        BlankExitPoint exitPoint;
        handOver.registerNextState(exitPoint);
        manager.registerEntryPoint(handOver);
        manager.registerExitPoint(exitPoint);
        EXPECT_EQ(manager.execute(), c.result) << c.answer;
        EXPECT_EQ(parameters.acted, 1);
        EXPECT_EQ(client.lastAction, 5);
        EXPECT_EQ(handOver.getParameters(), &parameters);
        EXPECT_EQ(handOver.getGuiClient(), &client);
    }
}

TEST(ManagerServerState, CommandObjectIsTheClient)
{
    class GuiTestCommand : public ITavoBuildInCommand
    {
    public:
        int doAction(ITavoBuildInCommandContext *, EntityParameters &, int action) override
        {
            // Action 0 succeeds and any other fails, so the two states below, differing only in
            // their template number, must come back with different codes.
            return action == 0 ? 0 : 1;
        }

        int execute(ITavoBuildInCommandContext *) override { return RTNORMAL; }
    };

    PvBiCmdsExTestContext context;
    GuiTestParameters parameters;
    GuiTestCommand command;
    // A command can stand where a client is expected, so it may handle its own parameter actions
    // without a separate client object.
    ManagerServerState<GuiTestParameters, 0> listing(parameters, command);
    ManagerServerState<GuiTestParameters, 1> other(parameters, command);
    EXPECT_EQ(listing.entryToState(&context), RTNORMAL);
    EXPECT_EQ(other.entryToState(&context), RTFAILED);
}

TEST(GUIDragState, JigWorksOnTheCommandsParameters)
{
    GuiTestParameters parameters;
    GUIDragState<GuiTestParameterJig, GuiTestParameters> drag(parameters);
    EXPECT_EQ(drag.getParameters(), &parameters);
    EXPECT_EQ(drag.getGuiClient(), nullptr);
    // The drag state is its own input object: the interface it hands out is its own base part,
    // inherited through the jig.
    EXPECT_EQ(drag.getStateIOInterface(), static_cast<StateInputOutputInterface *>(&drag));
    EXPECT_EQ(parameters.GetListData(), nullptr);
    resbuf list{};
    // The parameters keep the bare pointer and do not copy the list. As list is declared after
    // parameters it is destroyed first, so their destructor must neither read nor free it.
    parameters.SetListData(&list);
    EXPECT_EQ(parameters.GetListData(), &list);
}
