// The real and integer jigs.
#include "PvBiCmdsExServices.h"
#include "TavoRtCodes.h"

#include "CommandGUITools.h"
#include "IOrelIOManager.h"
#include "UdEdContainerJigInput.h"
#include "UdEdIntContainerJig.h"
#include "UdEdRealContainerJig.h"

namespace {

/// Default reject prompt of the real and integer jigs.
constexpr unsigned int kNumberJigRejectId = 11259;

/// Asks for a number of type T through ask (the input service's getReal or getInt) and stores
/// it in jig, which must be a numeric container; a value the interval refuses puts back what
/// the container held before.
template <class Jig, class T, class Ask> int numberJigAcquire(Jig &jig, Ask ask)
{
    // Without an input service nothing is asked: the jig reports RTFAILED and its container keeps
    // what it held.
    IOrelIOManager *io = bicmdsexIO(jig.getCommandContext());
    if (!io)
        return RTFAILED;
    const OrelString &promptText = jig.getDispPrompt();
    // An empty prompt is handed on as a null pointer, not as an empty text.
    const wchar_t *prompt = promptText.isEmpty() ? nullptr : promptText.WChar_str();
    T value{};
    const int answer = ask(*io, prompt, value);
    OrelString keywords;
    jig.getKeywordList(keywords);
    // The input service answers with a result code, but keywords and refusals are settled as drag
    // statuses. The code is therefore translated here and translated back in the last line.
    UdEdJig::DragStatus status = CommandGUITools::mapErrorCodeToDragStatus(answer);
    status = udEdContainerJigKeywordStatus(*io, keywords, status);
    if (status == UdEdJig::kDragAccepted) {
        // Both lines must run before set, which overwrites the old number. held tells an empty
        // container from one that holds a number such as 0.
        const bool held = !jig.isEmpty();
        const T before = jig.get();
        jig.set(value);
        // The interval test looks at the number in the container, so the new number has to be
        // stored first and taken back on refusal. If the container held 5 and the interval refuses
        // 12, it goes from 5 to 12 and back to 5, and the status becomes kDragRejected.
        if (!jig.isValueBelongToInterval()) {
            if (held)
                jig.set(before);
            else
                jig.empty();
            status = UdEdJig::kDragRejected;
        }
    }
    return CommandGUITools::mapDragStatusToErrorCode(status);
}

} // namespace

UdEdRealContainerJig::UdEdRealContainerJig()
{
    setDefaultRejectPrompt(
            promptText(kNumberJigRejectId, L"A numeric value is needed. Please try again:"));
    UdEdExtendedJig::setUserInputControls(UdEdJig::kAcceptOtherText);
}

UdEdRealContainerJig::~UdEdRealContainerJig() = default;

int UdEdRealContainerJig::acquire()
{
    // The lambda ties the shared routine to getReal. The int jig differs only in the number type
    // and in calling getInt.
    return numberJigAcquire<UdEdRealContainerJig, double>(
            *this, [](IOrelIOManager &io, const wchar_t *prompt, double &value) {
                return io.getReal(prompt, value);
            });
}

int UdEdRealContainerJig::getReadyForDragingHandler()
{
    return RTNORMAL;
}

UdEdJig::DragStatus UdEdRealContainerJig::samplerHandler()
{
    // A number is typed, not dragged: acquire does all the work, so the sampler has no value to
    // offer and the other drag handlers do nothing.
    return kDragEmpty;
}

void UdEdRealContainerJig::updateHandler() {}

void UdEdRealContainerJig::doneHandler(int &) {}

UdEdIntContainerJig::UdEdIntContainerJig()
{
    setDefaultRejectPrompt(
            promptText(kNumberJigRejectId, L"A numeric value is needed. Please try again:"));
    UdEdExtendedJig::setUserInputControls(UdEdJig::kAcceptOtherText);
}

UdEdIntContainerJig::~UdEdIntContainerJig() = default;

int UdEdIntContainerJig::acquire()
{
    return numberJigAcquire<UdEdIntContainerJig, int>(
            *this, [](IOrelIOManager &io, const wchar_t *prompt, int &value) {
                return io.getInt(prompt, value);
            });
}

int UdEdIntContainerJig::getReadyForDragingHandler()
{
    return RTNORMAL;
}

UdEdJig::DragStatus UdEdIntContainerJig::samplerHandler()
{
    return kDragEmpty;
}

void UdEdIntContainerJig::updateHandler() {}

void UdEdIntContainerJig::doneHandler(int &) {}
