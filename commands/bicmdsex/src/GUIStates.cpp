// The keyword-only GUI state.
#include "GUIStates.h"

GUIAcquiringKeywordState::GUIAcquiringKeywordState() = default;

GUIAcquiringKeywordState::~GUIAcquiringKeywordState() = default;

void GUIAcquiringKeywordState::set(const OrelString &text)
{
    UdEdKeywordContainerJig::set(text);
    // Outside a question a stored text presets what Enter answers.
    if (keywordPhase() != kKeywordAcquiring)
        setDefaultKeyword(text.WChar_str());
}
