// The state of one request to open or create a drawing in a document.
#pragma once

#include "PvAppBaseExport.h"

class CTavoDwgDoc;

/// One open or new-drawing request for a document: whether it is read-only and interactive.
/// Only the request itself is kept yet.
class PVAPPBASE_EXPORT TavoOpenFileCtx
{
public:
    TavoOpenFileCtx(CTavoDwgDoc *document, bool readOnly, bool interactive)
        : m_pDocument(document), m_readOnly(readOnly), m_interactive(interactive)
    {}

    TavoOpenFileCtx(const TavoOpenFileCtx &) = delete;
    TavoOpenFileCtx &operator=(const TavoOpenFileCtx &) = delete;

    CTavoDwgDoc *document() const { return m_pDocument; }

    bool isReadOnly() const { return m_readOnly; }

    bool isInteractive() const { return m_interactive; }

private:
    CTavoDwgDoc *m_pDocument;
    bool m_readOnly;
    bool m_interactive;
};
