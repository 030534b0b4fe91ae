// What the user interaction writes on its document's command line: echo, prompts, printing and
// bad-input reports.

#include "ITavoCoreUserIO.h"
#include "TavoCmdLineDataSrc.h"
#include "TavoDocContext.h"
#include "TavoDocData.h"
#include "TavoDocDataContext.h"
#include "TavoMessageFormat.h"
#include "TavoScriptInput.h"
#include "TavoUserInteraction.h"

#include <cstdint>
#include <cwchar>

#include "OrelString.h"

namespace {

// Flags of a character event that keep it off the command line.
constexpr unsigned int kPromptNotEchoed = 0x8000;

// Default prompts are asked for with these values in place of a text.
bool promptIsDefault(const wchar_t *text)
{
    // Compares the address and never reads through it. Null counts as a default too, since 0, 1
    // and 2 all pass, while 3 is already taken for a real text.
    return reinterpret_cast<std::uintptr_t>(text) <= 2;
}

} // namespace

// Walks from the document context to its data context and on to the command line source, giving
// null as soon as a link is absent. The writers below test the result, so an interaction without a
// document writes nothing instead of failing.
TavoCmdLineDataSrc *TavoUserInteraction::_cmdLineDataSrc() const
{
    TavoDocDataContext *data = docContext() ? docContext()->tavoDocDataContext() : nullptr;
    return data ? data->cmdLineDataSrc() : nullptr;
}

// --- prompts ---------------------------------------------------------------------------------

void TavoUserInteraction::prompt(const wchar_t *text)
{
    // Stops null only. The values 1 and 2 that promptDefault sends go through to EditorPrompt, so
    // the text must not be read in this method.
    if (!text)
        return;
    if (TavoCmdLineDataSrc *source = _cmdLineDataSrc())
        source->EditorPrompt(text);
}

// Hands the loaded text on without formatting it, so percent signs are not read as conversions
// here; promptF with an id is the form that formats. An id that does not load leaves the prompt as
// it is.
void TavoUserInteraction::prompt(unsigned int id)
{
    OrelString text;
    if (tavoLoadMessageText(id, text))
        prompt(text.WChar_str());
}

void TavoUserInteraction::promptVS(const wchar_t *format, va_list args)
{
    // An empty format returns before EditorPrompt is reached, so the prompt already in place is
    // left alone.
    if (!format || !*format)
        return;
    wchar_t text[kTavoMessageSize];
    if (tavoFormatMessageText(text, format, args))
        prompt(text);
}

void TavoUserInteraction::promptF(const wchar_t *format, ...)
{
    // promptVS uses the list up, so each variadic wrapper starts its own and ends it once the call
    // is back.
    va_list args;
    va_start(args, format);
    promptVS(format, args);
    va_end(args);
}

void TavoUserInteraction::promptF(unsigned int id, ...)
{
    OrelString format;
    if (!tavoLoadMessageText(id, format))
        return;
    // Started only after the format has loaded, so the early return above leaves no list to end.
    va_list args;
    va_start(args, id);
    promptVS(format.WChar_str(), args);
    va_end(args);
}

void TavoUserInteraction::promptf(const wchar_t *format, ...)
{
    va_list args;
    va_start(args, format);
    promptVS(format, args);
    va_end(args);
}

void TavoUserInteraction::promptDefault(int n)
{
    // Other numbers are dropped: 0 would turn into a null text, and 3 would pass promptIsDefault
    // as the address of a real one.
    if (n == 1 || n == 2)
        prompt(reinterpret_cast<const wchar_t *>(static_cast<std::uintptr_t>(n)));
}

void TavoUserInteraction::reprompt()
{
    if (TavoCmdLineDataSrc *source = _cmdLineDataSrc())
        source->EditorReprompt();
}

// --- history lines ---------------------------------------------------------------------------

void TavoUserInteraction::print(const wchar_t *text)
{
    // The default test has to come first, because *text would otherwise read from address 0, 1 or
    // 2. A history line has no default form, so these values are dropped here, whereas prompt
    // passes 1 and 2 on.
    if (promptIsDefault(text) || !*text)
        return;
    if (TavoCmdLineDataSrc *source = _cmdLineDataSrc())
        source->HistoryPrompt(text);
}

void TavoUserInteraction::print(unsigned int id)
{
    OrelString text;
    if (tavoLoadMessageText(id, text))
        print(text.WChar_str());
}

void TavoUserInteraction::printVS(const wchar_t *format, va_list args)
{
    wchar_t text[kTavoMessageSize];
    if (tavoFormatMessageText(text, format, args))
        print(text);
}

void TavoUserInteraction::printF(const wchar_t *format, ...)
{
    va_list args;
    va_start(args, format);
    printVS(format, args);
    va_end(args);
}

void TavoUserInteraction::printF(unsigned int id, ...)
{
    OrelString format;
    if (!tavoLoadMessageText(id, format))
        return;
    va_list args;
    va_start(args, id);
    printVS(format.WChar_str(), args);
    va_end(args);
}

// --- echo ------------------------------------------------------------------------------------

void TavoUserInteraction::echo()
{
    ITavoCoreUserIO *io = coreUserIO();
    if (!io)
        return;
    int character = 0;
    int flags = 0;
    // Any result but 0 means there is no character to show, and the zeros set above must not be
    // echoed in its place.
    if (io->readCharEvent(&character, &flags) != 0)
        return;
    echo(static_cast<wchar_t>(character), static_cast<unsigned int>(flags));
}

void TavoUserInteraction::echo(wchar_t ch, unsigned int flags)
{
    // One bit decides: flags of 0x8001 keep the character off the line, while 0x0001 lets it
    // through with its flags handed on.
    if (flags & kPromptNotEchoed)
        return;
    if (TavoCmdLineDataSrc *source = _cmdLineDataSrc())
        (void)source->EditorAddChar(static_cast<unsigned int>(ch), flags);
}

void TavoUserInteraction::echo(wchar_t ch)
{
    if (TavoCmdLineDataSrc *source = _cmdLineDataSrc())
        (void)source->EditorAddChar(static_cast<unsigned int>(ch), 0);
}

// A negative count means up to the terminator. A positive one is an upper limit, since the loop
// also stops at the terminator: a count of 3 on "ab" adds two characters.
void TavoUserInteraction::echo(const wchar_t *text, int count)
{
    if (!text || count == 0)
        return;
    TavoCmdLineDataSrc *source = _cmdLineDataSrc();
    if (!source)
        return;
    // Nothing returns between BeginEdit and EndEdit, which keeps the pair balanced; the early
    // exits all come before it.
    source->BeginEdit();
    for (int i = 0; (count < 0 || i < count) && text[i]; ++i)
        (void)source->EditorAddChar(static_cast<unsigned int>(text[i]), 0);
    source->EndEdit();
}

// Adds character 27 to the command line, but only when the cancel is neither flagged in the
// document's script state nor met by a working script.
void TavoUserInteraction::echoCancel()
{
    TavoCmdLineDataSrc *source = _cmdLineDataSrc();
    if (!source)
        return;
    TavoDocContext *context = docContext();
    TavoDocDataContext *dataContext = context ? context->tavoDocDataContext() : nullptr;
    if (const TavoDocData *data = dataContext ? dataContext->docData() : nullptr) {
        // For example, 0x8 alone returns here, 0x18 goes on to the script test because 0x10 lifts
        // the block, and 0x19 returns again because of 0x1.
        const std::uint32_t flags = data->_scriptCmdLineState;
        // A cancel pending from outside, or one that a menu macro typed before it was complete,
        // is not the user's escape.
        if ((flags & 0x1) || ((flags & 0x8) && !(flags & 0x10)))
            return;
    }
    if (TavoScriptInput *script = tavoGetScriptInput(context))
        if (script->scriptWorking())
            return;
    (void)source->EditorAddChar(27, 0);
}

// --- display ---------------------------------------------------------------------------------

void TavoUserInteraction::displayChar(wchar_t ch)
{
    TavoCmdLineDataSrc *source = _cmdLineDataSrc();
    if (!source)
        return;
    source->BeginEdit();
    TavoEditorCmdLine *line = source->EditorLine();
    TavoTextEditorBuffer &buffer = line->buffer();
    // The caret goes to length - 1, so a length of 5 gives 4, and lengths 0 and 1 both give 0
    // instead of a negative position. Setting both ends of the selection to it leaves nothing
    // selected for the new character to replace.
    const int end = buffer.length > 1 ? buffer.length - 1 : 0;
    buffer.selStart = static_cast<std::uint16_t>(end);
    buffer.selEnd = static_cast<std::uint16_t>(end);
    (void)source->EditorAddChar(static_cast<unsigned int>(ch), 0);
    source->EndEdit();
}

// Puts the text at the end of the line wherever the caret was, by the same caret rule as
// displayChar. A negative length shows the whole text, and a length of 0 shows nothing.
void TavoUserInteraction::displayText(const wchar_t *text, int length)
{
    if (!text || length == 0)
        return;
    TavoCmdLineDataSrc *source = _cmdLineDataSrc();
    if (!source)
        return;
    source->BeginEdit();
    TavoTextEditorBuffer &buffer = source->EditorLine()->buffer();
    const int end = buffer.length > 1 ? buffer.length - 1 : 0;
    buffer.selStart = static_cast<std::uint16_t>(end);
    buffer.selEnd = static_cast<std::uint16_t>(end);
    // Shown, not typed: accented letters that the typing table refuses stay in the message.
    source->EditorDisplayString(text, length < 0 ? -1 : length);
    source->EndEdit();
}

void TavoUserInteraction::displayText(unsigned int id)
{
    OrelString text;
    if (tavoLoadMessageText(id, text))
        displayText(text.WChar_str(), -1);
}

// Treats the loaded message as a format, whereas displayText with an id shows it as it stands.
void TavoUserInteraction::_displayTextById(unsigned int id, ...)
{
    OrelString format;
    if (!tavoLoadMessageText(id, format))
        return;
    va_list args;
    va_start(args, id);
    displayTextVS(format.WChar_str(), args);
    va_end(args);
}

void TavoUserInteraction::displayTextVS(const wchar_t *format, va_list args)
{
    wchar_t text[kTavoMessageSize];
    if (tavoFormatMessageText(text, format, args))
        displayText(text, -1);
}

void TavoUserInteraction::displayTextF(const wchar_t *format, ...)
{
    va_list args;
    va_start(args, format);
    displayTextVS(format, args);
    va_end(args);
}

// --- bad input -------------------------------------------------------------------------------

void TavoUserInteraction::badInput(bool reprompt, const wchar_t *text)
{
    // Without a reprompt the text is shown as given, with no line break added, and displayText
    // itself drops a null or empty length.
    if (!reprompt) {
        displayText(text, -1);
        return;
    }
    if (text && *text) {
        displayText(text, -1);
        // The test for an empty text above keeps wcslen(text) - 1 from wrapping below zero. "Bad"
        // gets a line break after it, "Bad\n" does not get a second one.
        const wchar_t last = text[std::wcslen(text) - 1];
        if (last != L'\n' && last != L'\r')
            displayText(L"\n", -1);
    }
    // The bool parameter hides the method of the same name, so the call needs this->. It comes
    // last so that the prompt follows the message.
    this->reprompt();
}

void TavoUserInteraction::badInput(bool reprompt, unsigned int id)
{
    OrelString text;
    if (tavoLoadMessageText(id, text))
        badInput(reprompt, text.WChar_str());
}

void TavoUserInteraction::_badInputById(bool reprompt, unsigned int id, ...)
{
    OrelString format;
    if (!tavoLoadMessageText(id, format))
        return;
    va_list args;
    va_start(args, id);
    badInputVS(reprompt, format.WChar_str(), args);
    va_end(args);
}

void TavoUserInteraction::badInputVS(bool reprompt, const wchar_t *format, va_list args)
{
    wchar_t text[kTavoMessageSize];
    if (tavoFormatMessageText(text, format, args))
        badInput(reprompt, text);
}

void TavoUserInteraction::badInputF(bool reprompt, const wchar_t *format, ...)
{
    va_list args;
    va_start(args, format);
    badInputVS(reprompt, format, args);
    va_end(args);
}

// Answers -5002 for character 27 and does not echo it. Every other character gives 5100, even when
// its flags keep it from being echoed.
int TavoUserInteraction::_handleInputCharInRNO(wchar_t ch, unsigned int flags)
{
    if (ch == 27)
        return -5002;
    echo(ch, flags);
    return 5100;
}
