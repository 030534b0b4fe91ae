// The document reactor's empty notifications and its veto.

#include "KtApDocManagerReactor.h"

#include "KtRxClass.h"

KTRX_DEFINE_CLASS(KtApDocManagerReactor, KtRxObject, L"AcApDocManagerReactor", L"VuRuVuvuvu", 0, 0,
                  0, nullptr, nullptr, nullptr)

KtApDocManagerReactor::~KtApDocManagerReactor() = default;

void KtApDocManagerReactor::documentCreateStarted(KtApDocument *) {}

void KtApDocManagerReactor::documentCreated(KtApDocument *) {}

void KtApDocManagerReactor::documentToBeDestroyed(KtApDocument *) {}

void KtApDocManagerReactor::documentDestroyed(const wchar_t *) {}

void KtApDocManagerReactor::documentCreateCanceled(KtApDocument *) {}

void KtApDocManagerReactor::documentLockModeWillChange(KtApDocument *, KtAp::DocLockMode,
                                                       KtAp::DocLockMode, KtAp::DocLockMode,
                                                       const wchar_t *)
{}

void KtApDocManagerReactor::documentLockModeChangeVetoed(KtApDocument *, const wchar_t *) {}

void KtApDocManagerReactor::documentLockModeChanged(KtApDocument *, KtAp::DocLockMode,
                                                    KtAp::DocLockMode, KtAp::DocLockMode,
                                                    const wchar_t *)
{}

void KtApDocManagerReactor::documentBecameCurrent(KtApDocument *) {}

void KtApDocManagerReactor::documentToBeActivated(KtApDocument *) {}

void KtApDocManagerReactor::documentToBeDeactivated(KtApDocument *) {}

void KtApDocManagerReactor::documentActivationModified(bool) {}

void KtApDocManagerReactor::documentActivated(KtApDocument *) {}

Tavo::ErrorStatus KtApDocManagerReactor::veto()
{
    if (!(m_vetoFlags & kVetoAllowed))
        return Tavo::eNotApplicable;
    m_vetoFlags |= kVetoed;
    return Tavo::eOk;
}
