// Copy and paste events of the internal interface layer.
#pragma once

#include "PvAppBaseExport.h"

/// Receives the copy and paste events that the clipboard code raises; the services manager's
/// broadcaster passes each on to every clipboard session.
class PVAPPBASE_EXPORT IOrelClipboardEventInterface
{
public:
    virtual ~IOrelClipboardEventInterface();
    virtual void onCopyEvent() = 0;
    virtual void onPasteEvent() = 0;
};
