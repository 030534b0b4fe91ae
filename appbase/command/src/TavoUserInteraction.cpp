// The user interaction's printing and reading.

#include "TavoUserInteraction.h"

#include "ITavoCoreUserIO.h"
#include "PvFormat.h"
#include "TavoCoreUserInteractionCtx.h"

TavoUserInteraction::~TavoUserInteraction() = default;

void TavoUserInteraction::printF(const wchar_t *format, ...)
{
    va_list args;
    va_start(args, format);
    printVS(format, args);
    va_end(args);
}

void TavoUserInteraction::printVS(const wchar_t *format, va_list args)
{
    if (!format)
        return;
    // One command-line message; the formatter cuts what does not fit.
    wchar_t text[kFormatWorkSize] = {};
    wchar_t *cursor = text;
    va_list copy;
    va_copy(copy, args);
    const int written = OutputWithFormat(&cursor, kFormatWorkSize, format, &copy);
    va_end(copy);
    if (written < 0)
        return;
    displayText(text, -1);
}

void TavoUserInteraction::displayText(const wchar_t *, int) {}

int TavoUserInteraction::requireNextOperation()
{
    return -5001;
}

bool TavoUserInteraction::wasCanceled() const
{
    return false;
}

bool TavoUserInteraction::wasNullInput() const
{
    return false;
}

void TavoUserInteraction::doCancel(ITavoCoreUIOContext *) {}

int TavoUserInteraction::getCoreInput(ITavoCoreUIOContext *context)
{
    return readNextEvent(context);
}

Tavo::ErrorStatus TavoUserInteraction::beginLispCmd(const wchar_t *)
{
    return Tavo::eNotImplementedYet;
}

void TavoUserInteraction::endLispCmd() {}

void TavoUserInteraction::doExecLispCmd(const wchar_t *, ITavoCoreUIOContext *) {}

ITavoCoreUserIO *TavoUserInteraction::coreUserIO() const
{
    return nullptr;
}

int TavoUserInteraction::readNextEvent(ITavoCoreUIOContext *context)
{
    ITavoCoreUserIO *io = coreUserIO();
    if (!io)
        return TavoCoreUIO::kNoEvent;
    const int event = io->waitForEvent(context);
    if (event != TavoCoreUIO::kCharEvent && event != TavoCoreUIO::kLineComplete)
        return event;
    int character = 0;
    int flags = 0;
    if (io->readCharEvent(&character, &flags) != 0)
        return event;
    // Control-C cancels as an escape does.
    setLastCharacter(character == 3 ? 27 : character);
    const auto *request = dynamic_cast<const TavoCoreUserInteractionCtx *>(context);
    if (character == 8 && request && request->inputCharacterIsOk())
        return kBackspaceAsInput;
    return event;
}
