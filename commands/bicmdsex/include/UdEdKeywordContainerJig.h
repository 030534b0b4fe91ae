// The keyword jig: asks the user for one keyword of its list and keeps it.
#pragma once

#include "PvBiCmdsExApi.h"

#include "OrelString.h"
#include "UdEdStringContainerJig.h"

/// Asks for one keyword of its keyword list (or Enter) and holds the keyword as its text.
/// acquire answers -5005 with the keyword stored, 5000 on Enter (a preset text is matched
/// instead), -5003 for a text that is no keyword (the text held before stays), and the input
/// service's cancel and error codes as they come.
class PVBICMDSEX_API_CXX UdEdKeywordContainerJig : public UdEdStringContainerJig
{
public:
    /// Where the keyword question stands.
    enum KeywordPhase { kKeywordIdle = 0, kKeywordAcquiring = 1, kKeywordDone = 2 };

    UdEdKeywordContainerJig();
    ~UdEdKeywordContainerJig() override;

    KeywordPhase keywordPhase() const;

    int acquire() override;
    /// -5003: a text that is no keyword is refused.
    int unRecognizedInputHandler(const OrelString &text) override;

private:
    KeywordPhase m_keywordPhase = kKeywordIdle;
};
