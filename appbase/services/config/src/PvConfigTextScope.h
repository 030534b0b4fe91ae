// The application's string module made current for the run of a configuration dialogue.
#pragma once

#include "TavoResourceManager.h"

/// Pushes "MORVARes.dll" on the current context's resource stack and pops it at the end of the
/// scope when the push succeeded.
class PvConfigTextScope
{
public:
    PvConfigTextScope() : m_pushed(SetCurrentResourceName(L"MORVARes.dll")) {}

    ~PvConfigTextScope()
    {
        if (m_pushed)
            RestorePreviousResource();
    }

    PvConfigTextScope(const PvConfigTextScope &) = delete;
    PvConfigTextScope &operator=(const PvConfigTextScope &) = delete;

private:
    bool m_pushed;
};
