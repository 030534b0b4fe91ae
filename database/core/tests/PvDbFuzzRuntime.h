#pragma once

// What the database's fuzz drivers start from: the runtime with the predefined classes, and
// database services that accept an instance of every class.

#include "KtDbImpDatabase.h"
#include "KtDbPredefinedClasses.h"
#include "KtRxModuleGlobal.h"

/// Database services for a driver's databases: every class instance is accepted.
struct PvDbFuzzServices : KtDbImpDatabaseServices
{
    bool addClassInstance(KtDbDatabase *, const KtRxClass *) override { return true; }

    void removeClassInstance(KtDbDatabase *, const KtRxClass *) override {}
};

/// Starts the runtime class system, once, and registers the predefined classes.
inline void pvDbFuzzStartRuntime()
{
    static bool started = false;
    if (started)
        return;
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
    started = true;
}
