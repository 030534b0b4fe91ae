// The application's process-wide state that belongs to no document.
#pragma once

#include "PvAppBaseExport.h"

class KtDbUCSInfo;

/// Process-wide values of the application: here the UCS that waits for the last lock of a
/// document to end before it is applied, and whether documents may be activated.
class PVAPPBASE_EXPORT TavoGlobalVars
{
public:
    TavoGlobalVars() = default;
    ~TavoGlobalVars();
    TavoGlobalVars(const TavoGlobalVars &) = delete;
    TavoGlobalVars &operator=(const TavoGlobalVars &) = delete;

    /// The UCS to apply after the last unlock, or null. Owned here.
    const KtDbUCSInfo *ucsToApply() const { return m_pUcsToApply; }

    /// Keeps a copy of ucs; null clears it.
    void setUcsToApply(const KtDbUCSInfo *ucs);

    /// Whether documents may be activated; the document manager's activation operations keep it.
    bool multiDocumentActivation() const { return m_multiDocActivation; }

    void setMultiDocumentActivation(bool enabled) { m_multiDocActivation = enabled; }

private:
    KtDbUCSInfo *m_pUcsToApply = nullptr;
    bool m_multiDocActivation = false;
};

/// The context manager's global variables, or null without a context manager.
PVAPPBASE_EXPORT TavoGlobalVars *tavoGetGlobalVars();
