// The user interaction's printing and reading.

#include "TavoUserInteraction.h"

#include "ITavoCoreUserIO.h"
#include "PvFormat.h"
#include "TavoCmdLineDataSrc.h"
#include "TavoCoreUserInteractionCtx.h"
#include "TavoDocContext.h"

#include <cstdint>

TavoUserInteraction::~TavoUserInteraction() = default;

void TavoUserInteraction::restoreOSnapMode() {}

bool TavoUserInteraction::isShiftHolding() const
{
    return false;
}

int TavoUserInteraction::requireNextOperation()
{
    using namespace TavoCoreUIO;
    ITavoCoreUserIO *io = coreUserIO();
    if (!io)
        return -5001;
    m_hasPickPoint = false;
    m_canceled = false;
    m_nullInput = false;
    TavoCoreUserInteractionCtx request;
    for (;;) {
        const int event = getCoreInput(&request);
        TavoTextEditorBuffer *buffer = io->textBuffer();
        if (event == kNoEvent) {
            if (!waitForInput())
                return -5001;
            continue;
        }
        if (event == kPointerEvent) {
            int x = 0;
            int y = 0;
            int kind = 0;
            int modifiers = 0;
            if (io->readPointerEvent(&x, &y, &kind, &modifiers) != 0 || kind != kPointerPress)
                continue;
            m_screenX = x;
            m_screenY = y;
            m_hasPickPoint = true;
            return 186;
        }
        if (event != kCharEvent && event != kLineComplete)
            continue;
        const int character = lastCharacter();
        if (character == 27) {
            if (buffer)
                buffer->clear();
            m_canceled = true;
            return -5002;
        }
        const bool space =
                character == L' ' && buffer && buffer->length == 2 && buffer->text[0] == L' ';
        if (character != 13 && character != 10 && !space)
            continue;
        if (space)
            buffer->clear();
        if (!buffer || buffer->length <= 1) {
            m_nullInput = true;
            return 5000;
        }
        return 5005;
    }
}

bool TavoUserInteraction::getInputPoint(KtGePoint3d &point) const
{
    if (!m_hasPickPoint)
        return false;
    point.set(double(m_screenX), double(m_screenY), 0.0);
    return true;
}

bool TavoUserInteraction::wasCanceled() const
{
    return m_canceled;
}

bool TavoUserInteraction::wasNullInput() const
{
    return m_nullInput;
}

bool TavoUserInteraction::waitForInput()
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
