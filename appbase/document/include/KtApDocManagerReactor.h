// The reactor that document events reach.
#pragma once

#include "KtDbLock.h"
#include "KtRxObject.h"
#include "PvAppBaseExport.h"
#include "TavoErrorStatus.h"

class KtApDocument;

/// Told of every document event, in registration order; every notification does nothing here.
/// Only documentLockModeChanged may be vetoed, and only when its command name does not begin
/// with "#".
class PVAPPBASE_EXPORT KtApDocManagerReactor : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtApDocManagerReactor)
public:
    KtApDocManagerReactor() = default;
    ~KtApDocManagerReactor() override;

    virtual void documentCreateStarted(KtApDocument *doc);
    virtual void documentCreated(KtApDocument *doc);
    virtual void documentToBeDestroyed(KtApDocument *doc);
    virtual void documentDestroyed(const wchar_t *fileName);
    virtual void documentCreateCanceled(KtApDocument *doc);
    virtual void documentLockModeWillChange(KtApDocument *doc, KtAp::DocLockMode myCurrentMode,
                                            KtAp::DocLockMode myNewMode,
                                            KtAp::DocLockMode currentMode,
                                            const wchar_t *globalCmdName);
    virtual void documentLockModeChangeVetoed(KtApDocument *doc, const wchar_t *globalCmdName);
    virtual void documentLockModeChanged(KtApDocument *doc, KtAp::DocLockMode myPreviousMode,
                                         KtAp::DocLockMode myCurrentMode,
                                         KtAp::DocLockMode currentMode,
                                         const wchar_t *globalCmdName);
    virtual void documentBecameCurrent(KtApDocument *doc);
    virtual void documentToBeActivated(KtApDocument *doc);
    virtual void documentToBeDeactivated(KtApDocument *doc);
    virtual void documentActivationModified(bool activation);
    virtual void documentActivated(KtApDocument *doc);

    /// From documentLockModeChanged: stops the change and the later reactors. eNotApplicable
    /// (nothing changed) at any other time; eOk when vetoed.
    Tavo::ErrorStatus veto();

private:
    friend class KtApDocImpManager;

    enum VetoFlag : unsigned char { kVetoAllowed = 0x01, kVetoed = 0x02 };

    unsigned char m_vetoFlags = 0;
};
