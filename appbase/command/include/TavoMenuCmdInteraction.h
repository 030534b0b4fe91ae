// Menu macros as a document's input. Only the turn in the input pump is in place; no macro is
// queued or typed yet.
#pragma once

#include "PvAppBaseExport.h"
#include "TavoMiscInteraction.h"

/// The turn of menu macros in the input pump; every operation does nothing here.
class PVAPPBASE_EXPORT TavoMenuCmdInteraction : public TavoMiscInteractionBase
{
public:
    /// Whether a menu command is marked as waiting for the request that reads it; an input
    /// request clears the mark when it ends.
    bool isPending() const { return m_pending != 0; }

    void setPending(bool pending) { m_pending = pending ? 1 : 0; }

private:
    unsigned char m_pending = 0;
};
