// Prompts, printing and bad-input messages of the active document, and the geometric tests of
// what the user entered.

#include "TavoInputMessages.h"

#include "ITavoCoreUserIO.h"
#include "KtCmColor.h"
#include "KtString.h"
#include "TavoAcquireInput.h"
#include "TavoActiveDocument.h"
#include "TavoDocContext.h"
#include "TavoFlatUtil.h"
#include "TavoMessageFormat.h"
#include "TavoUserInteraction.h"

#include <cwchar>

#include "OrelString.h"

// --- formatting ------------------------------------------------------------------------------

bool tavoFormatMessageText(wchar_t *text, const wchar_t *format, va_list args)
{
    text[0] = L'\0';
    if (!format)
        return false;
    if (!*format)
        return true;
    // The work buffer is the formatter's own size, so that a long message is cut here rather
    // than refused.
    wchar_t work[2048];
    work[0] = L'\0';
    wchar_t *cursor = work;
    va_list copy;
    va_copy(copy, args);
    const int written = ktdbStringFormatDfVS(&cursor, 2048, format, &copy);
    va_end(copy);
    if (written < 0)
        return false;
    // 0 also answers a run of plain text that did not fit and was left out: that text is not
    // the message. Only a format of conversions alone can rightly give nothing.
    if (written == 0 && (work[0] != L'\0' || format[0] != L'%'))
        return false;
    std::size_t length = std::wcslen(work);
    if (length > std::size_t(kTavoMessageSize - 1))
        length = std::size_t(kTavoMessageSize - 1);
    std::wmemcpy(text, work, length);
    text[length] = L'\0';
    return true;
}

bool tavoLoadMessageText(unsigned int id, OrelString &text)
{
    text.loadString(id);
    return !text.isEmpty();
}

namespace {

TavoAcquireInput *messageActiveRequester()
{
    return tavoGetAcquireInput(GetTavoAppCtxActiveDocContext());
}

TavoUserInteraction *messageActiveDispatcher()
{
    return GetTavoAppCtxActiveDocContext() ? ktedGetActiveUserInteraction() : nullptr;
}

} // namespace

void tavoFormatVS(KtString &out, const wchar_t *format, va_list args)
{
    if (!format) {
        out.setEmpty();
        return;
    }
    wchar_t text[kTavoMessageSize];
    if (tavoFormatMessageText(text, format, args))
        out = text;
}

void tavoFormat(KtString &out, const wchar_t *format, ...)
{
    out.setEmpty();
    if (!format)
        return;
    va_list args;
    va_start(args, format);
    tavoFormatVS(out, format, args);
    va_end(args);
}

// --- prompts ---------------------------------------------------------------------------------

void prompt(const wchar_t *text)
{
    if (TavoAcquireInput *requester = messageActiveRequester())
        requester->prompt(text);
}

void promptvs(const wchar_t *format, va_list args)
{
    TavoAcquireInput *requester = messageActiveRequester();
    if (!requester)
        return;
    wchar_t text[kTavoMessageSize];
    if (!tavoFormatMessageText(text, format, args))
        text[0] = L'\0';
    requester->prompt(text);
}

void promptf(const wchar_t *format, ...)
{
    va_list args;
    va_start(args, format);
    promptvs(format, args);
    va_end(args);
}

void promptIBuf()
{
    TavoAcquireInput *requester = messageActiveRequester();
    if (!requester)
        return;
    const TavoDocContext *context = GetTavoAppCtxActiveDocContext();
    ITavoCoreUserIO *io = context ? context->coreUserIO() : nullptr;
    const TavoTextEditorBuffer *buffer = io ? io->textBuffer() : nullptr;
    // The stored length counts the terminator; anything out of the buffer's range is no text.
    if (!buffer || buffer->length < 1 || buffer->length > TavoTextEditorBuffer::kCapacity) {
        requester->prompt(L"");
        return;
    }
    std::wstring text(buffer->text, std::size_t(buffer->length - 1));
    requester->prompt(text.c_str());
}

void promptWithDefaultValue(const wchar_t *prompt, const wchar_t *def)
{
    if (!prompt || !*prompt)
        return;
    TavoAcquireInput *requester = messageActiveRequester();
    if (!requester)
        return;
    // Both texts are data: a "%" in them is shown, never read as a conversion.
    std::wstring text(prompt);
    if (def && *def) {
        text += L" <";
        text += def;
        text += L">:";
    } else {
        text += L":";
    }
    requester->prompt(text.c_str());
}

void promptWithDefaultValue(const wchar_t *prompt, const wchar_t *format, double value)
{
    KtString def;
    if (format && *format)
        tavoFormat(def, format, value);
    promptWithDefaultValue(prompt, def.kwszPtr());
}

void promptWithDefaultValue(const wchar_t *prompt, const wchar_t *format, int value)
{
    KtString def;
    if (format && *format)
        tavoFormat(def, format, value);
    promptWithDefaultValue(prompt, def.kwszPtr());
}

// --- bad input and printing ------------------------------------------------------------------

void badInputVS(bool reprompt, const wchar_t *format, va_list args)
{
    if (TavoUserInteraction *dispatcher = messageActiveDispatcher())
        dispatcher->badInputVS(reprompt, format, args);
}

void badInput(bool reprompt, const wchar_t *format, ...)
{
    va_list args;
    va_start(args, format);
    badInputVS(reprompt, format, args);
    va_end(args);
}

void badInput(bool reprompt, unsigned int id, ...)
{
    TavoUserInteraction *dispatcher = messageActiveDispatcher();
    OrelString format;
    if (!dispatcher || !tavoLoadMessageText(id, format))
        return;
    va_list args;
    va_start(args, id);
    dispatcher->badInputVS(reprompt, format.WChar_str(), args);
    va_end(args);
}

void zprint(const wchar_t *format, ...)
{
    TavoUserInteraction *dispatcher = messageActiveDispatcher();
    if (!dispatcher)
        return;
    va_list args;
    va_start(args, format);
    dispatcher->printVS(format, args);
    va_end(args);
}

void zprint(unsigned int id, ...)
{
    TavoUserInteraction *dispatcher = messageActiveDispatcher();
    OrelString format;
    if (!dispatcher || !tavoLoadMessageText(id, format))
        return;
    va_list args;
    va_start(args, id);
    dispatcher->printVS(format.WChar_str(), args);
    va_end(args);
}

// --- colour prompt ---------------------------------------------------------------------------

void colorPromptStringFormat(KtString &out, const wchar_t *prompt, const KtCmColor *color,
                             bool indexOnly, bool varies)
{
    (void)color;
    (void)indexOnly;
    (void)varies;
    out = prompt ? prompt : L"";
}

// --- geometric tests -------------------------------------------------------------------------

bool checkWCSPointInLimit(const double wcsPoint[3])
{
    return wcsPoint != nullptr;
}

bool checkUCSPointInLimit(const double ucsPoint[3])
{
    return ucsPoint != nullptr;
}

Tavo::ErrorStatus validateAndFixCompatibleSymbolName(KtString &name, bool, bool, KtDbDatabase *)
{
    return name.isEmpty() ? Tavo::eInvalidInput : Tavo::eOk;
}

bool normalOfEntity(const KtDbEntity *, KtGeVector3d &)
{
    return false;
}

bool ecsEqualToAcs(const KtDbEntity *entity)
{
    return entity != nullptr;
}

bool ecsEqualToAcs(KtDbObjectId)
{
    return false;
}
