// The keyword jig: asks the user for one keyword of its list and keeps it.
#include "UdEdKeywordContainerJig.h"

#include "PvBiCmdsExServices.h"
#include "TavoRtCodes.h"

#include "IOrelIOManager.h"

namespace {

/// Any text is an answer; the jig judges it.
constexpr int kKeywordJigAcceptOtherText = 0x80;
/// Input controls that refuse an empty answer.
constexpr int kKeywordJigRejectEmptyBits = 0x1 | 0x100;

/// The input service's answer as a result of the question.
int keywordJigResultOf(int status)
{
    switch (status) {
    case RTNOINPUT:
    case RTCANCEL:
    case RTREJECTED:
    case RTKWORD:
    case RTSTR:
        return status;
    default:
        return RTFAILED;
    }
}

} // namespace

UdEdKeywordContainerJig::UdEdKeywordContainerJig()
{
    m_controls.set(kKeywordJigAcceptOtherText);
}

UdEdKeywordContainerJig::~UdEdKeywordContainerJig() = default;

void UdEdKeywordContainerJig::setKeywordList(const wchar_t *keywords)
{
    m_keywordList = keywords ? keywords : L"";
}

const OrelString &UdEdKeywordContainerJig::keywordList() const
{
    return m_keywordList;
}

void UdEdKeywordContainerJig::setDispPrompt(const wchar_t *prompt)
{
    if (prompt && *prompt)
        m_promptText.set(OrelString(prompt));
    else
        m_promptText.empty();
}

const wchar_t *UdEdKeywordContainerJig::dispPrompt() const
{
    if (m_promptText.isEmpty() || m_promptText.get().isEmpty())
        return nullptr;
    return m_promptText.get().WChar_str();
}

void UdEdKeywordContainerJig::setUserInputControls(int controls)
{
    if (controls == 0)
        m_controls.empty();
    else
        m_controls.set(controls);
}

int UdEdKeywordContainerJig::userInputControls() const
{
    return m_controls.isEmpty() ? kKeywordJigAcceptOtherText : m_controls.get();
}

UdEdKeywordContainerJig::KeywordPhase UdEdKeywordContainerJig::keywordPhase() const
{
    return m_keywordPhase;
}

void UdEdKeywordContainerJig::set(const OrelString &text)
{
    if (m_acquisitionMode == 0)
        m_acquisitionMode = 2; // a preset default
    ContainerBase<OrelString>::set(text);
}

int UdEdKeywordContainerJig::prepareInterface()
{
    return StateInputOutputBase::prepareInterface();
}

int UdEdKeywordContainerJig::acquire()
{
    m_keywordPhase = kKeywordAcquiring;
    const bool held = !isEmpty();
    const OrelString setAside = get();
    int code = acquireString();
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

int UdEdKeywordContainerJig::acquireString()
{
    if (m_acquisitionMode == 0)
        m_acquisitionMode = 1;
    IOrelIOManager *io = bicmdsexIO(getCommandContext());
    if (!io)
        return RTFAILED;
    const wchar_t *keywords = m_keywordList.isEmpty() ? nullptr : m_keywordList.WChar_str();
    for (;;) {
        io->setKeywords(userInputControls(), keywords);
        OrelString text;
        const int status = io->getString(0, dispPrompt(), text);
        if (status == RTKWORD) {
            // The input service matched a keyword itself; it hands the text out.
            text = io->getKeyword();
            if (text.isEmpty())
                return RTKWORD;
        } else if (status != RTNORMAL) {
            return keywordJigResultOf(status);
        }
        if (text.isEmpty()) {
            const int controls = m_controls.get();
            if (controls & kKeywordJigRejectEmptyBits) {
                printRejectMassage();
                prepareInterface();
                continue;
            }
            if (m_acquisitionMode == 2 && !isEmpty() && !get().isEmpty()) {
                text = get(); // the preset answer
            } else {
                set(OrelString());
                return RTNOINPUT;
            }
        }
        OrelString keyword;
        const int place = io->getKeywordIndexEx(keywords, text.WChar_str(), keyword);
        if (place == -1) {
            keyword = text;
        } else if (keyword.isEmpty()) {
            return place == RTCANCEL ? RTCANCEL : RTNORMAL;
        }
        set(keyword);
        return place >= 0 ? RTKWORD : RTNORMAL;
    }
}

int UdEdKeywordContainerJig::acquireKeyWord(OrelString &keyword)
{
    keyword = get();
    return RTNORMAL;
}

void UdEdKeywordContainerJig::leaveStateHandler(int &) {}

int UdEdKeywordContainerJig::unRecognizedInputHandler(const OrelString &)
{
    return RTREJECTED;
}

void UdEdKeywordContainerJig::setCurrentKeyWord(const OrelString &keyword)
{
    set(keyword);
}
