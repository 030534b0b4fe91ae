// The keyword jig: asks the user for one keyword of its list and keeps it.
#include "UdEdKeywordContainerJig.h"

#include "TavoRtCodes.h"

UdEdKeywordContainerJig::UdEdKeywordContainerJig() = default;

UdEdKeywordContainerJig::~UdEdKeywordContainerJig() = default;

UdEdKeywordContainerJig::KeywordPhase UdEdKeywordContainerJig::keywordPhase() const
{
    return m_keywordPhase;
}

int UdEdKeywordContainerJig::acquire()
{
    m_keywordPhase = kKeywordAcquiring;
    const bool held = !isEmpty();
    const OrelString setAside = get();
    int code = acquireText();
    m_keywordPhase = kKeywordDone;
    if (code == RTNORMAL) {
        // A text that is no keyword is refused; the keyword held before stays.
        code = RTREJECTED;
        // Put back as it was held: a restore is no new text, so it presets nothing.
        if (held)
            ContainerBase<OrelString>::set(setAside);
        else
            empty();
    }
    return code;
}

int UdEdKeywordContainerJig::unRecognizedInputHandler(const OrelString &)
{
    return RTREJECTED;
}
