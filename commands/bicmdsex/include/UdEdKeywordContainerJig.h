// The keyword jig: asks the user for one keyword of its list and keeps it.
#pragma once

#include "PvBiCmdsExApi.h"

#include "ContainerBase.h"
#include "NumericContainers.h"
#include "OrelString.h"
#include "StateInputOutput.h"

/// Asks for one keyword of its keyword list (or Enter) and holds the keyword as its text.
/// acquire answers -5005 with the keyword stored, 5000 on Enter (a preset text is matched
/// instead), -5003 for a text that is no keyword (the text held before stays), and the input
/// service's cancel and error codes as they come.
///
/// It stands on the input and output base and a text container until the extended jig it
/// belongs under arrives; its operations keep the names they have there.
class PVBICMDSEX_API_CXX UdEdKeywordContainerJig : public StateInputOutputBase,
                                                   public ContainerBase<OrelString>
{
public:
    /// Where the keyword question stands.
    enum KeywordPhase { kKeywordIdle = 0, kKeywordAcquiring = 1, kKeywordDone = 2 };

    UdEdKeywordContainerJig();
    ~UdEdKeywordContainerJig() override;

    /// The keyword list, written as the input service reads it ("Scroll _Scroll").
    void setKeywordList(const wchar_t *keywords);
    const OrelString &keywordList() const;
    /// The prompt shown when asking; null or empty asks without prompt.
    void setDispPrompt(const wchar_t *prompt);
    /// The prompt, or null when there is none.
    const wchar_t *dispPrompt() const;
    /// The input controls handed to the input service; 0 means 128 (any text accepted).
    void setUserInputControls(int controls);
    int userInputControls() const;
    KeywordPhase keywordPhase() const;

    // The answer's container: every path that stores a text goes through set.
    void set(const OrelString &text) override;

    // The input object of a keyword state.
    int prepareInterface() override;
    int acquire() override;
    /// The held text; 5100.
    int acquireKeyWord(OrelString &keyword) override;
    void leaveStateHandler(int &code) override;
    /// -5003: a text that is no keyword is refused.
    int unRecognizedInputHandler(const OrelString &text) override;
    /// Stores the keyword the state took by default.
    void setCurrentKeyWord(const OrelString &keyword) override;

private:
    /// Asks for the text and matches it against the keyword list (the string question).
    int acquireString();

    OrelString m_keywordList;
    ContainerBase<OrelString> m_promptText;
    IntContainer m_controls;
    /// 0 nothing yet, 1 asked without a preset text, 2 a text was preset before the first
    /// question.
    int m_acquisitionMode = 0;
    KeywordPhase m_keywordPhase = kKeywordIdle;
};
