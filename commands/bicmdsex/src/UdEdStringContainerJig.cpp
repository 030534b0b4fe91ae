// The text jigs: string, name and text.
#include "UdEdStringContainerJig.h"

#include "PvBiCmdsExServices.h"
#include "TavoRtCodes.h"

#include "CommandGUITools.h"
#include "IOrelIOManager.h"

namespace {

/// Input controls that refuse an empty answer: bit 0x1 and kRejectEmpty.
constexpr int kStringJigRejectEmptyBits = 0x1 | UdEdJig::kRejectEmpty;

/// The input service's answer as a result of the question.
int stringJigResultOf(int status)
{
    return CommandGUITools::mapDragStatusToErrorCode(
            CommandGUITools::mapErrorCodeToDragStatus(status));
}

} // namespace

UdEdStringContainerJig::UdEdStringContainerJig()
{
    UdEdExtendedJig::setUserInputControls(UdEdJig::kAcceptOtherText);
}

UdEdStringContainerJig::~UdEdStringContainerJig() = default;

// A text set before the first question marks the container as preset, which lets acquireText offer
// it as the answer to empty input. Once a question has started, the mode is no longer
// kAcquireNothingYet and set only stores the text.
void UdEdStringContainerJig::set(const OrelString &text)
{
    if (m_acquisitionMode == kAcquireNothingYet)
        m_acquisitionMode = kAcquirePreset;
    // The base class is named because a plain set(text) would call this method again without end.
    ContainerBase<OrelString>::set(text);
}

void UdEdStringContainerJig::setCurrentKeyWord(const OrelString &keyword)
{
    set(keyword);
}

int UdEdStringContainerJig::acquire()
{
    return acquireText();
}

int UdEdStringContainerJig::acquireText()
{
    // This must come before the first set below, or the user's own answer would be marked as a
    // preset. A preset made earlier is kept.
    if (m_acquisitionMode == kAcquireNothingYet)
        m_acquisitionMode = kAcquireStarted;
    IOrelIOManager *io = bicmdsexIO(getCommandContext());
    if (!io)
        return RTFAILED;
    // An empty keyword list or prompt is passed as a null pointer.
    const wchar_t *keywords = m_keywordList.isEmpty() ? nullptr : m_keywordList.WChar_str();
    const wchar_t *prompt = m_promptText.get().isEmpty() ? nullptr : m_promptText.get().WChar_str();
    for (;;) {
        // The list and controls stand for this very question, whatever asked before.
        const int controls =
                m_controls.isEmpty() ? int(UdEdJig::kAcceptOtherText) : m_controls.get();
        io->setKeywords(controls, keywords);
        OrelString text;
        // The first argument is 1 when blanks may be part of the answer. The name and text jigs
        // allow that in their constructors.
        const int status = io->getString(m_spacePermission == kSpaceAllowed ? 1 : 0, prompt, text);
        if (status == RTKWORD) {
            // The input service matched a keyword itself; it hands the text out.
            text = io->getKeyword();
            // A keyword reported without its text ends the question, and the container keeps its
            // old text.
            if (text.isEmpty())
                return RTKWORD;
        } else if (status != RTNORMAL) {
            return stringJigResultOf(status);
        }
        if (text.isEmpty()) {
            // The controls as held, also while the container is empty.
            if (m_controls.get() & kStringJigRejectEmptyBits) {
                // When empty input is refused, the user sees the reject message and the same
                // question is asked again; only another kind of answer leaves the loop.
                printRejectMassage();
                prepareInterface();
                continue;
            }
            // A preset stands in for empty input only if it holds some text. It then runs through
            // the keyword search below like a typed answer. Otherwise the container is set to an
            // empty text and RTNOINPUT is returned.
            if (m_acquisitionMode == kAcquirePreset && !isEmpty() && !get().isEmpty()) {
                text = get(); // the preset answer
            } else {
                set(OrelString());
                return RTNOINPUT;
            }
        }
        OrelString keyword;
        // The index decides how the answer counts. With -1 no keyword matches: "abc" is stored as
        // typed and the result is RTNORMAL. With an index of 0 or more the text handed out in
        // keyword is stored instead, and the result is RTKWORD.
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

int UdEdStringContainerJig::acquireKeyWord(OrelString &keyword)
{
    // Nothing is asked here. acquireText has stored the matched keyword in the container, so this
    // has to be called after acquire has returned RTKWORD.
    keyword = get();
    return RTNORMAL;
}

int UdEdStringContainerJig::unRecognizedInputHandler(const OrelString &)
{
    return RTNORMAL;
}

int UdEdStringContainerJig::getReadyForDragingHandler()
{
    return RTNORMAL;
}

UdEdJig::DragStatus UdEdStringContainerJig::samplerHandler()
{
    // Text is typed, not dragged, so the sampler has nothing to deliver; acquireText does the
    // whole job.
    return kDragEmpty;
}

void UdEdStringContainerJig::updateHandler() {}

void UdEdStringContainerJig::doneHandler(int &) {}

UdEdNameContainerJig::UdEdNameContainerJig()
{
    // Without this permission acquireText would pass 0 to getString, and names with blanks in them
    // could not be entered.
    setSpacePermission(kSpaceAllowed);
}

UdEdNameContainerJig::~UdEdNameContainerJig() = default;

UdEdTextContainerJig::UdEdTextContainerJig()
{
    setSpacePermission(kSpaceAllowed);
}

UdEdTextContainerJig::~UdEdTextContainerJig() = default;
