#pragma once

// Not public: the status that a failure thrown inside a filer reports to the caller.

#include "PvException.h"
#include "TavoErrorStatus.h"

/// The failure a caught exception reports: the status a PvErrorStatus carries, or fallback for
/// one that carries eOk and for any other PvException (a bit stream read past its end, say). A
/// caught failure is therefore never reported as success; fallback must not be eOk.
inline Tavo::ErrorStatus pvDbCaughtStatus(const PvException &error, Tavo::ErrorStatus fallback)
{
    const auto *status = dynamic_cast<const PvErrorStatus *>(&error);
    if (status && status->errorType() != Tavo::eOk)
        return status->errorType();
    return fallback != Tavo::eOk ? fallback : Tavo::eFilerError;
}
