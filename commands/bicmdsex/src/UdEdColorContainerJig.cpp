// The colour jigs: a true colour, a colour book, a colour name.
#include "UdEdColorContainerJig.h"

#include "PvBiCmdsExServices.h"
#include "TavoRtCodes.h"

#include <climits>
#include <cwctype>

#include "CommandGUITools.h"
#include "IOrelIOManager.h"
#include "UdEdContainerJigInput.h"

namespace {

/// Default reject prompts of the colour jigs.
constexpr unsigned int kColorJigRejectId = 11256;
constexpr unsigned int kColorBookJigRejectId = 11257;
constexpr unsigned int kColorNameJigRejectId = 11258;

/// A decimal integer read from text: leading blanks and a sign allowed, reading stops at the
/// first other character, no digits give 0. Values beyond the int range are held at its ends.
int colorJigReadInt(const wchar_t *text)
{
    // For example, L"  -12abc" gives -12: the blanks are skipped, the sign is noted and reading
    // stops at the a. An empty text gives 0.
    while (*text && std::iswspace(static_cast<wint_t>(*text)))
        ++text;
    bool negative = false;
    if (*text == L'+' || *text == L'-')
        negative = *text++ == L'-';
    long long value = 0;
    for (; *text >= L'0' && *text <= L'9'; ++text) {
        value = value * 10 + (*text - L'0');
        // Testing after each digit keeps value below ten times INT_MAX plus ten, so the long long
        // cannot overflow however many digits follow. The text -2147483648 also leaves here and
        // still gets its exact value, INT_MIN.
        if (value > INT_MAX)
            return negative ? INT_MIN : INT_MAX;
    }
    return static_cast<int>(negative ? -value : value);
}

/// The prompt of the jig's question: none when it is empty.
const wchar_t *colorJigPrompt(const OrelString &prompt)
{
    return prompt.isEmpty() ? nullptr : prompt.WChar_str();
}

} // namespace

UdEdColorContainerJig::UdEdColorContainerJig()
{
    setDefaultRejectPrompt(promptText(
            kColorJigRejectId, L"Invalid color. Type three comma separated values from 0 to 255."));
    UdEdExtendedJig::setUserInputControls(UdEdJig::kAcceptOtherText);
}

UdEdColorContainerJig::~UdEdColorContainerJig() = default;

bool UdEdColorContainerJig::parseTrueColor(const OrelString &text, KtCmColor &color)
{
    // Both commas must be there before any number is read. color is written only on success, so a
    // caller can keep its old colour when this returns false.
    const TgString &typed = text.tgString();
    const int first = typed.find(L',');
    if (first < 0)
        return false;
    const int second = typed.find(L',', first + 1);
    if (second < 0)
        return false;
    const wchar_t *chars = text.WChar_str();
    // Each read stops at the next comma by itself, so the text need not be split. For "10, 20,30"
    // the commas are at 2 and 6, the reads start at 0, 3 and 7, and the result is 10, 20, 30. An
    // empty component reads as 0.
    const int red = colorJigReadInt(chars);
    const int green = colorJigReadInt(chars + first + 1);
    const int blue = colorJigReadInt(chars + second + 1);
    // Because colorJigReadInt() holds huge numbers at the ends of the int range, they fail this
    // test instead of wrapping round into 0 to 255. 256 and -1 fail as well.
    for (const int component : {red, green, blue}) {
        if (component < 0 || component > 255)
            return false;
    }
    // Components in 0 to 255 always make a valid true colour.
    (void)color.setRGB(static_cast<unsigned char>(red), static_cast<unsigned char>(green),
                       static_cast<unsigned char>(blue));
    return true;
}

int UdEdColorContainerJig::acquire()
{
    // The question goes straight to the input service and not through drag(), so the handlers
    // below have no part in it.
    IOrelIOManager *io = bicmdsexIO(getCommandContext());
    if (!io)
        return RTFAILED;
    OrelString text;
    const int answer = io->getString(0, colorJigPrompt(getDispPrompt()), text);
    DragStatus status = CommandGUITools::mapErrorCodeToDragStatus(answer);
    // A positive status means a keyword and is replaced by the keyword's place in the list plus 1,
    // so place 0 gives 1. Zero and negative statuses pass unchanged, which lets the next test see
    // an accepted text.
    status = udEdContainerJigKeywordStatus(*io, m_keywordList, status);
    if (status == kDragAccepted) {
        KtCmColor color;
        if (parseTrueColor(text, color))
            set(color);
        else
            status = kDragRejected;
    }
    return CommandGUITools::mapDragStatusToErrorCode(status);
}

int UdEdColorContainerJig::acquireKeyWord(OrelString &)
{
    // acquire() has already turned a typed keyword into a status, so no text is handed out and the
    // argument stays untouched.
    return RTFAILED;
}

int UdEdColorContainerJig::getReadyForDragingHandler()
{
    return RTNORMAL;
}

UdEdJig::DragStatus UdEdColorContainerJig::samplerHandler()
{
    // acquire() starts no drag, so there is nothing to sample.
    return kDragEmpty;
}

void UdEdColorContainerJig::updateHandler() {}

void UdEdColorContainerJig::doneHandler(int &) {}

UdEdColorBookContainerJig::UdEdColorBookContainerJig()
{
    setDefaultRejectPrompt(promptText(kColorBookJigRejectId, L"Color book not found."));
}

UdEdColorBookContainerJig::~UdEdColorBookContainerJig() = default;

int UdEdColorBookContainerJig::acquire()
{
    IOrelIOManager *io = bicmdsexIO(getCommandContext());
    if (!io)
        return RTFAILED;
    OrelString text;
    const int answer = io->getString(1, colorJigPrompt(getDispPrompt()), text);
    // The service's answer is turned into a drag status and back, so that the state receives the
    // same set of codes as from the other jigs.
    return CommandGUITools::mapDragStatusToErrorCode(
            CommandGUITools::mapErrorCodeToDragStatus(answer));
}

int UdEdColorBookContainerJig::getReadyForDragingHandler()
{
    return RTNORMAL;
}

UdEdJig::DragStatus UdEdColorBookContainerJig::samplerHandler()
{
    return kDragEmpty;
}

void UdEdColorBookContainerJig::updateHandler() {}

void UdEdColorBookContainerJig::doneHandler(int &) {}

UdEdColorNameContainerJig::UdEdColorNameContainerJig()
{
    setDefaultRejectPrompt(promptText(kColorNameJigRejectId, L"Color not found."));
}

UdEdColorNameContainerJig::~UdEdColorNameContainerJig() = default;

int UdEdColorNameContainerJig::acquire()
{
    IOrelIOManager *io = bicmdsexIO(getCommandContext());
    if (!io)
        return RTFAILED;
    OrelString book;
    // The book jig is optional; without one the name is asked for all the same.
    if (m_colorBook)
        book = m_colorBook->get(); // the book the name belongs to; no lookup is made
    OrelString text;
    const int answer = io->getString(1, colorJigPrompt(getDispPrompt()), text);
    return CommandGUITools::mapDragStatusToErrorCode(
            CommandGUITools::mapErrorCodeToDragStatus(answer));
}

int UdEdColorNameContainerJig::getReadyForDragingHandler()
{
    return RTNORMAL;
}

UdEdJig::DragStatus UdEdColorNameContainerJig::samplerHandler()
{
    return kDragEmpty;
}

void UdEdColorNameContainerJig::updateHandler() {}

void UdEdColorNameContainerJig::doneHandler(int &) {}

void UdEdColorNameContainerJig::setColorBookJig(UdEdColorBookContainerJig *book)
{
    // Only the pointer is kept and acquire() reads through it, so the book jig has to outlive this
    // jig or be replaced by null first.
    m_colorBook = book;
}
