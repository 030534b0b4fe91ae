// A command that a registered application defines, by global and local name.
#pragma once

#include "KtRxObject.h"

/// Holds owned copies of both names; a null name stays null. Not a registered class: desc()
/// and isA() find nothing.
class PVRX_EXPORT TavoKrxRegCommand : public KtRxObject
{
public:
    KTRX_DECLARE_CLASS(TavoKrxRegCommand)

    TavoKrxRegCommand(const wchar_t *globalName, const wchar_t *localName);
    ~TavoKrxRegCommand() override;
    TavoKrxRegCommand(const TavoKrxRegCommand &) = delete;
    TavoKrxRegCommand &operator=(const TavoKrxRegCommand &) = delete;

    virtual const wchar_t *globalName() const;
    virtual const wchar_t *localName() const;

private:
    wchar_t *m_pGlobalName;
    wchar_t *m_pLocalName;
};
