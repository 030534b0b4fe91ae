// What the accessors reach through the host services: the working database and its header
// variables (not public).
#pragma once

#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtDbSystemInternals.h"
#include "KtRxModuleGlobal.h"

/// The host services' working database; null without host services or working database.
inline KtDbDatabase *pvSysvarWorkingDatabase()
{
    return s_pServices ? s_pServices->workingDatabase() : nullptr;
}

/// The header variables of db; null for a null database.
inline KtDbHeaderVar *pvSysvarHeaderOf(KtDbDatabase *db)
{
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(db);
    return imp ? &imp->headerVar() : nullptr;
}
