// The interrupter a drag hands to long operations.

#include "TavoDragInterrupter.h"

#include "TavoDocContext.h"

TavoDragInterrupter::TavoDragInterrupter() = default;

TavoDragInterrupter::~TavoDragInterrupter() = default;

int TavoDragInterrupter::procControllerCall() const
{
    if (m_interrupted)
        return 1;
    TavoDocContext *context = GetTavoAppCtxActiveDocContext();
    return context && context->hasUnhandledInput() ? 1 : 0;
}
