// The state that asks the user through an input object and routes on the answer.
#include "GUIPatternState.h"

#include "TavoRtCodes.h"

#include "OrelString.h"
#include "StateInputOutput.h"

namespace {

// Keywords are stored and looked up in upper case, so "Done" and "done" find the same entry. A
// null keyword is treated as an empty one.
OrelString guiPatternUpper(const wchar_t *keyword)
{
    OrelString upper(keyword ? keyword : L"");
    upper.tgString().makeUpper();
    return upper;
}

} // namespace

// The input object is borrowed, not owned, and has to outlive its use by this state.
GUIPatternState::GUIPatternState(StateInputOutputInterface *io) : m_io(io) {}

GUIPatternState::~GUIPatternState() = default;

StateInputOutputInterface *GUIPatternState::getStateIOInterface() const
{
    return m_io;
}

void GUIPatternState::setStateIOInterface(StateInputOutputInterface *io)
{
    m_io = io;
}

// The map finds the state for a typed word, and the transition makes that state eligible as a
// successor; both are needed. Registering a word again replaces its state in the map.
int GUIPatternState::registerNextStateForKeyword(const wchar_t *keyword, StateInterface &state)
{
    const OrelString upper = guiPatternUpper(keyword);
    m_enabledKeywords.SetAt(upper.WChar_str(), &state);
    return registerKeywordTransition(&state, upper);
}

// The route argument refers to the member that remembers the target, so this one helper serves the
// Enter, Esc and unrecognized-input routes.
int GUIPatternState::routeTo(StateInterface *&route, StateInterface &state,
                             const wchar_t *description)
{
    route = &state;
    return registerCustomTransition(&state, OrelString(description));
}

int GUIPatternState::registerNextStateForNotRecognizedInput(StateInterface &state)
{
    return routeTo(m_notRecognizedRoute, state, L"Not recognized input");
}

int GUIPatternState::registerNextStateForEnterKey(StateInterface &state)
{
    return routeTo(m_enterRoute, state, L"Enter key");
}

int GUIPatternState::registerNextStateForEscKey(StateInterface &state)
{
    return routeTo(m_escRoute, state, L"Esc key");
}

// Disabling moves the entry to the other map and leaves the transition registered, so enabling it
// later needs no new registration. A word that is not in the source map, such as one disabled
// twice, gives RTFAILED and changes nothing.
int GUIPatternState::moveKeyword(CMapStringToPtr &from, CMapStringToPtr &to, const wchar_t *keyword)
{
    const OrelString upper = guiPatternUpper(keyword);
    void *state = nullptr;
    if (!from.Lookup(upper.WChar_str(), state))
        return RTFAILED;
    from.RemoveKey(upper.WChar_str());
    to.SetAt(upper.WChar_str(), state);
    return RTNORMAL;
}

int GUIPatternState::disableNextStateForKeyword(const wchar_t *keyword)
{
    return moveKeyword(m_enabledKeywords, m_disabledKeywords, keyword);
}

int GUIPatternState::enableNextStateForKeyword(const wchar_t *keyword)
{
    return moveKeyword(m_disabledKeywords, m_enabledKeywords, keyword);
}

void GUIPatternState::setDefaultKeyword(const wchar_t *keyword)
{
    m_defaultKeyword.set(OrelString(keyword ? keyword : L""));
}

ContainerBase<OrelString> &GUIPatternState::getDefaultKeyword()
{
    return m_defaultKeyword;
}

void GUIPatternState::setDefaultKeywordMode(DefaultKeywordMode mode)
{
    m_defaultKeywordMode = mode;
}

// The message is chosen from the final code, after keywords, defaults and the unrecognized-input
// handler have had their chance to change it.
int GUIPatternState::entryToState(ITavoBuildInCommandContext *context)
{
    const int code = entryToGUIstate(context);
    printMessageAccordingErrorCode(code);
    return code;
}

int GUIPatternState::entryToGUIstate(ITavoBuildInCommandContext *context)
{
    if (!m_io)
        return RTFAILED;
    m_io->setCommandContext(context);
    int code = m_io->prepareInterface();
    if (code == RTNORMAL) {
        code = m_io->acquire();
        setStateAccordingKey(code);
        checkForUnrecognizedInput(code);
    }
    // Runs even when prepareInterface failed, so the input object is told about every outcome. The
    // keyword steps above come first because they may rewrite the code passed here.
    m_io->leaveStateHandler(code);
    setStateAccordingErrorCode(code);
    return code;
}

// Rewrites code in place. With "Done" as default, Enter arrives as RTNOINPUT, the stored keyword
// is used, "DONE" is looked up, its state becomes the successor and the code ends as RTKWORD.
void GUIPatternState::setStateAccordingKey(int &code)
{
    OrelString keyword;
    bool tookDefault = false;
    if (code == RTNOINPUT && !m_defaultKeyword.isEmpty()) {
        // Enter answers the default keyword as if it had been typed.
        code = RTKWORD;
        keyword = m_defaultKeyword.get();
        m_io->setCurrentKeyWord(keyword);
        tookDefault = true;
    }
    if (code != RTKWORD)
        return;

    // A default keyword was not typed, so there is nothing to fetch from the input object and the
    // step counts as successful.
    code = tookDefault ? RTNORMAL : m_io->acquireKeyWord(keyword);
    if (keyword.isEmpty()) {
        code = RTFAILED;
        return;
    }
    if (code != RTNORMAL)
        return;

    const OrelString upper = guiPatternUpper(keyword.WChar_str());
    void *found = nullptr;
    // A disabled keyword is missing from this map too, so it is rejected like an unknown one and
    // goes on to checkForUnrecognizedInput.
    if (!m_enabledKeywords.Lookup(upper.WChar_str(), found)) {
        code = RTREJECTED;
        return;
    }
    if (StateInterface *state = static_cast<StateInterface *>(found)) {
        choiceNextStateFromRegistered(state);
        // In this mode the word just used becomes the answer to Enter the next time the state is
        // entered.
        if (m_defaultKeywordMode == LastKeywordAsDefault)
            m_defaultKeyword.set(upper);
    }
    code = RTKWORD;
}

void GUIPatternState::checkForUnrecognizedInput(int &code)
{
    if (code != RTREJECTED && code != RTSTR)
        return;
    OrelString text;
    if (m_io->acquireKeyWord(text) != RTNORMAL && !text.isEmpty())
        return;
    code = m_io->unRecognizedInputHandler(text);
    // The handler has the first say: the route is taken only if its code still stands for
    // rejected, failed or other input.
    if (m_notRecognizedRoute && (code == RTREJECTED || code == RTFAILED || code == RTSTR))
        takeRoute(m_notRecognizedRoute);
}

void GUIPatternState::takeRoute(StateInterface *route)
{
    choiceNextStateFromRegistered(route);
    setSignal(StateResult::SignalNext);
}

// Takes at most one route. Enter with a default keyword does not get to the Enter route, because
// its code has already changed. The Esc route is skipped while closing is requested, so a cancel
// can then end the dialogue instead of leading to another state.
void GUIPatternState::setStateAccordingErrorCode(int code)
{
    if (code == RTREJECTED && m_notRecognizedRoute)
        takeRoute(m_notRecognizedRoute);
    else if (code == RTCANCEL && m_escRoute && !(m_io && m_io->isClosingRequested()))
        takeRoute(m_escRoute);
    else if (code == RTNOINPUT && m_enterRoute)
        takeRoute(m_enterRoute);
}

void GUIPatternState::printMessageAccordingErrorCode(int code)
{
    if (!m_io)
        return;
    // RTKWORD falls to the default branch and prints nothing; other input shares the message for
    // rejected input.
    switch (code) {
    case RTNORMAL:
        m_io->printNormMassage();
        break;
    case RTNOINPUT:
        m_io->printNoneMassage();
        break;
    case RTFAILED:
        m_io->printErrorMessage();
        break;
    case RTCANCEL:
        m_io->printCancelMassage();
        break;
    case RTREJECTED:
    case RTSTR:
        m_io->printRejectMassage();
        break;
    default:
        break;
    }
}
