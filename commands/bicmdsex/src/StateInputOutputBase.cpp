// The common part of the input objects: prompts, command context and the snap setting.
#include "ITavoBuildInCommandContext.h"
#include "PvBiCmdsExServices.h"
#include "TavoRtCodes.h"

#include <string>

#include "IOrelIOManager.h"
#include "IOrelSysvarManager.h"
#include "StateInputOutput.h"

namespace {

// The input controls of every question: arbitrary text is an answer.
constexpr int kStateIOAcceptAnyText = 128;

constexpr unsigned int kStateIORejectPromptId = 11277;
constexpr unsigned int kStateIOErrorPromptId = 11278;
constexpr const wchar_t *kStateIORejectPromptText = L"Invalid option keywords .";
constexpr const wchar_t *kStateIOErrorPromptText = L"Invalid";

} // namespace

StateInputOutputInterface::~StateInputOutputInterface() = default;

// Marks the text as explicit, which makes every later setDefault on this container a no-op.
void StateInputOutputBase::PromptContainer::set(const OrelString &text)
{
    ContainerBase<OrelString>::set(text);
    m_mode = kExplicit;
}

void StateInputOutputBase::PromptContainer::setDefault(const OrelString &text)
{
    // A default never replaces an explicit text, also not a second default after one.
    if (m_mode == kExplicit)
        return;
    // Reached while the container is unset or holds a default, so the latest default wins:
    // SelectionSetIO's text for 15403 replaces the one for 11277 set by the base constructor.
    ContainerBase<OrelString>::set(text);
    m_mode = kDefault;
}

// Only the reject and error prompts get a default here. The none, norm and cancel prompts receive
// no text, and printPrompt stays silent for an empty one.
StateInputOutputBase::StateInputOutputBase()
{
    m_rejectPrompt.setDefault(promptText(kStateIORejectPromptId, kStateIORejectPromptText));
    m_errorPrompt.setDefault(promptText(kStateIOErrorPromptId, kStateIOErrorPromptText));
}

StateInputOutputBase::~StateInputOutputBase() = default;

// Falls back in two steps: bicmdsexText uses defaultText when loading the string raises, and a
// text that is still empty becomes a visible notice. Id 11277 without any text gives "Resource
// 11277 is empty!", so the result is never empty.
OrelString StateInputOutputBase::promptText(unsigned int id, const wchar_t *defaultText)
{
    OrelString text = bicmdsexText(id, defaultText);
    if (text.isEmpty()) {
        const std::wstring missing = L"Resource " + std::to_wstring(id) + L" is empty!";
        text = missing.c_str();
    }
    return text;
}

int StateInputOutputBase::prepareInterface()
{
    int result = RTNORMAL;
    // The variable is written only if setIGNOREOSNAPTANPER stored a value; otherwise the user's
    // setting stays as it is.
    if (!m_ignoreOsnapTanPer.isEmpty()) {
        IOrelSysvarManager *sysvars = bicmdsexSysvars(m_commandContext);
        KtDbDatabase *database = m_commandContext ? m_commandContext->database() : nullptr;
        // The variable is a 16-bit integer.
        const int value = static_cast<short>(m_ignoreOsnapTanPer.get());
        // A missing variable manager counts as a failed write. The failure is only remembered, so
        // the input controls below are set in either case.
        if (!sysvars
            || sysvars->setVar(OrelString(L"IGNOREOSNAPTANPER"), value, database, false) != RTNORM)
            result = RTFAILED;
    }
    if (IOrelIOManager *io = bicmdsexIO(m_commandContext))
        io->setUserInputControls(kStateIOAcceptAnyText);
    return result;
}

// The status of getKeyword is not used: an empty text alone means failure. The caller's keyword is
// overwritten in both cases, and becomes empty when there is no IO manager.
int StateInputOutputBase::acquireKeyWord(OrelString &keyword)
{
    OrelString typed;
    if (IOrelIOManager *io = bicmdsexIO(m_commandContext))
        io->getKeyword(typed);
    keyword = typed;
    return keyword.isEmpty() ? RTFAILED : RTNORMAL;
}

// Rejects whatever was typed without looking at it.
int StateInputOutputBase::unRecognizedInputHandler(const OrelString &)
{
    return RTREJECTED;
}

// Keeps the bare pointer for later prompts and questions, so the context must outlive its use
// here. Null is accepted: the service lookups then use the getters that take no registry.
void StateInputOutputBase::setCommandContext(ITavoBuildInCommandContext *context)
{
    m_commandContext = context;
}

void StateInputOutputBase::setCurrentKeyWord(const OrelString &) {}

bool StateInputOutputBase::isClosingRequested()
{
    return false;
}

// Only stores the value; prepareInterface writes it later, cut to 16 bits, so 65537 would arrive
// as 1.
void StateInputOutputBase::setIGNOREOSNAPTANPER(int value)
{
    m_ignoreOsnapTanPer.set(value);
}

// An empty prompt means "say nothing", and the result of printing is dropped: a message that
// cannot be printed does not disturb the input.
void StateInputOutputBase::printPrompt(const PromptContainer &prompt) const
{
    const OrelString &text = prompt.get();
    if (!text.isEmpty())
        bicmdsexPrint(m_commandContext, text);
}

void StateInputOutputBase::printErrorMessage()
{
    printPrompt(m_errorPrompt);
}

void StateInputOutputBase::printRejectMassage()
{
    printPrompt(m_rejectPrompt);
}

// Prints nothing until a none prompt has been set, as the constructor gives it no default; the
// norm and cancel messages behave alike.
void StateInputOutputBase::printNoneMassage()
{
    printPrompt(m_nonePrompt);
}

void StateInputOutputBase::printNormMassage()
{
    printPrompt(m_normPrompt);
}

void StateInputOutputBase::printCancelMassage()
{
    printPrompt(m_cancelPrompt);
}

// The set-by-id forms store through the text forms, so that a class overriding a text form sees
// both.

void StateInputOutputBase::setErrorPrompt(const OrelString &text)
{
    m_errorPrompt.set(text);
}

void StateInputOutputBase::setErrorPrompt(unsigned int id)
{
    setErrorPrompt(promptText(id));
}

// From here on the default setters no longer change the reject prompt, whichever order a derived
// class calls them in.
void StateInputOutputBase::setRejectPrompt(const OrelString &text)
{
    m_rejectPrompt.set(text);
}

void StateInputOutputBase::setRejectPrompt(unsigned int id)
{
    setRejectPrompt(promptText(id));
}

void StateInputOutputBase::setNonePrompt(const OrelString &text)
{
    m_nonePrompt.set(text);
}

void StateInputOutputBase::setNonePrompt(unsigned int id)
{
    setNonePrompt(promptText(id));
}

void StateInputOutputBase::setNormPrompt(const OrelString &text)
{
    m_normPrompt.set(text);
}

void StateInputOutputBase::setNormPrompt(unsigned int id)
{
    setNormPrompt(promptText(id));
}

void StateInputOutputBase::setCancelPrompt(const OrelString &text)
{
    m_cancelPrompt.set(text);
}

void StateInputOutputBase::setCancelPrompt(unsigned int id)
{
    setCancelPrompt(promptText(id));
}

// The default setters go through setDefault, so they have an effect only until an explicit text is
// stored.
void StateInputOutputBase::setDefaultErrorPrompt(const OrelString &text)
{
    m_errorPrompt.setDefault(text);
}

void StateInputOutputBase::setDefaultErrorPrompt(unsigned int id)
{
    setDefaultErrorPrompt(promptText(id));
}

void StateInputOutputBase::setDefaultRejectPrompt(const OrelString &text)
{
    m_rejectPrompt.setDefault(text);
}

void StateInputOutputBase::setDefaultRejectPrompt(unsigned int id)
{
    // The string is loaded even if an explicit prompt then makes setDefault drop it. An id without
    // a text stores the "Resource ... is empty!" notice as the default.
    setDefaultRejectPrompt(promptText(id));
}

void StateInputOutputBase::setDefaultNonePrompt(const OrelString &text)
{
    m_nonePrompt.setDefault(text);
}

void StateInputOutputBase::setDefaultNonePrompt(unsigned int id)
{
    setDefaultNonePrompt(promptText(id));
}

void StateInputOutputBase::setDefaultNormPrompt(const OrelString &text)
{
    m_normPrompt.setDefault(text);
}

void StateInputOutputBase::setDefaultNormPrompt(unsigned int id)
{
    setDefaultNormPrompt(promptText(id));
}

void StateInputOutputBase::setDefaultCancelPrompt(const OrelString &text)
{
    m_cancelPrompt.setDefault(text);
}

void StateInputOutputBase::setDefaultCancelPrompt(unsigned int id)
{
    setDefaultCancelPrompt(promptText(id));
}
