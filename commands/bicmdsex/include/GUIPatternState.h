// The state that asks the user through an input object and routes on the answer.
#pragma once

#include "PvBiCmdsExApi.h"

#include "CMapStringToPtr.h"
#include "ContainerBase.h"
#include "OrelString.h"
#include "StateInterface.h"

class ITavoBuildInCommandContext;
class StateInputOutputInterface;

/// One question of a dialogue: prepares the input object, acquires the answer, turns Enter,
/// Esc, a keyword or unrecognised text into the next state, and prints the message of the
/// outcome. Keywords are filed and matched upper-cased, so routes ignore case.
class PVBICMDSEX_API_CXX GUIPatternState : public BaseState
{
public:
    enum DefaultKeywordMode {
        FixedDefaultKeyword = 0, ///< the default keyword changes only when it is set
        LastKeywordAsDefault = 1 ///< every keyword picked here becomes the default keyword
    };

    /// The input object is not owned.
    explicit GUIPatternState(StateInputOutputInterface *io);
    ~GUIPatternState();

    StateInputOutputInterface *getStateIOInterface() const;

    /// Routes the keyword (any case) to state, replacing an earlier route of it, and registers
    /// the keyword transition; answers the transition's registration code.
    int registerNextStateForKeyword(const wchar_t *keyword, StateInterface &state);
    /// The routes for unrecognised text, Enter and Esc, each with its custom transition;
    /// answer the transition's registration code.
    int registerNextStateForNotRecognizedInput(StateInterface &state);
    int registerNextStateForEnterKey(StateInterface &state);
    int registerNextStateForEscKey(StateInterface &state);
    /// Moves an enabled keyword with its state to the disabled ones: 5100; -5001 when it is
    /// not enabled.
    int disableNextStateForKeyword(const wchar_t *keyword);
    /// The reverse move, with the same answers.
    int enableNextStateForKeyword(const wchar_t *keyword);
    /// The keyword Enter answers, as given (not upper-cased).
    void setDefaultKeyword(const wchar_t *keyword);
    ContainerBase<OrelString> &getDefaultKeyword();
    void setDefaultKeywordMode(DefaultKeywordMode mode);

    int entryToState(ITavoBuildInCommandContext *context) override;
    /// Asks the question and routes on the answer; the outcome's code.
    virtual int entryToGUIstate(ITavoBuildInCommandContext *context);
    /// Enter with a default keyword, and keywords: looks the keyword up and chooses its state.
    virtual void setStateAccordingKey(int &code);
    /// The routes of unrecognised text, Esc and Enter.
    virtual void setStateAccordingErrorCode(int code);
    /// Prints the input object's message of the code.
    virtual void printMessageAccordingErrorCode(int code);
    /// Lets the input object judge text it did not recognise.
    void checkForUnrecognizedInput(int &code);

protected:
    /// For states that own their input object and hand it over once it exists.
    void setStateIOInterface(StateInputOutputInterface *io);

private:
    int routeTo(StateInterface *&route, StateInterface &state, const wchar_t *description);
    int moveKeyword(CMapStringToPtr &from, CMapStringToPtr &to, const wchar_t *keyword);
    void takeRoute(StateInterface *route);

    CMapStringToPtr m_enabledKeywords{10};
    CMapStringToPtr m_disabledKeywords{10};
    StateInterface *m_notRecognizedRoute = nullptr;
    StateInterface *m_enterRoute = nullptr;
    StateInterface *m_escRoute = nullptr;
    DefaultKeywordMode m_defaultKeywordMode = FixedDefaultKeyword;
    ContainerBase<OrelString> m_defaultKeyword;
    StateInputOutputInterface *m_io = nullptr;
};
