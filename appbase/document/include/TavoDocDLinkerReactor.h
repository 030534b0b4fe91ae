// Tells the modules the dynamic linker loads and unloads about one drawing document.
#pragma once

#include "KtRxDLinkerReactor.h"
#include "PvAppBaseExport.h"

class CTavoDwgDoc;
class KtApDocument;

/// Registered with the dynamic linker for the life of one shell document. A module loaded while
/// the document is current hears the load-drawing message at once, under a write lock taken for
/// it when the document is not writable; otherwise the document's message utility lists it for
/// later. A module about to be unloaded hears the unload-drawing message while the document is
/// current.
class PVAPPBASE_EXPORT TavoDocDLinkerReactor : public KtRxDLinkerReactor
{
public:
    /// Registers with the system registry's "DynamicLinker"; shellDoc is not owned.
    explicit TavoDocDLinkerReactor(CTavoDwgDoc *shellDoc);
    ~TavoDocDLinkerReactor() override;

    TavoDocDLinkerReactor(const TavoDocDLinkerReactor &) = delete;
    TavoDocDLinkerReactor &operator=(const TavoDocDLinkerReactor &) = delete;

    void rxAppLoaded(const wchar_t *moduleName) override;
    void rxAppWillBeUnloaded(const wchar_t *moduleName) override;

    /// Locks doc for write unless the current context holds it writable already; false when
    /// that lock fails, else true with locked telling whether a lock was taken.
    static bool tryToLockDocForWrite(KtApDocument *doc, bool &locked);
    /// 1 when the current context must lock doc to write it, 2 when it may write already.
    static int needLockMode(KtApDocument *doc);

    CTavoDwgDoc *shellDocument() const { return m_pShellDoc; }

private:
    CTavoDwgDoc *m_pShellDoc;
};
