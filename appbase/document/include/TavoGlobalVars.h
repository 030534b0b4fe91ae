// The application's process-wide state that belongs to no document.
#pragma once

#include "PvAppBaseExport.h"

class KtDbUCSInfo;

/// Process-wide values of the application: here the UCS that waits for the last lock of a
/// document to end before it is applied.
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

private:
    KtDbUCSInfo *m_pUcsToApply = nullptr;
};

/// The process-wide global variables.
PVAPPBASE_EXPORT TavoGlobalVars *tavoGetGlobalVars();
